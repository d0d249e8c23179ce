// fatigue/stress/weld_normal_lines.hpp
//
// TVWNLR finds the weld normal line assigned to a hot spot or a member and gives its
// direction in the stress system of the check points: the superelement system for
// hot spots, the stress-point axes for element check points. The run engine calls it
// once per member or hot spot, at its first result case and wave direction.
//
// A line stored with the reference "HiLevSup" already holds its cosines in the
// current superelement's system (the weld-line command maps them when it stores the
// line), so it is used like a "1.LevSup" line. An "INACTIVE" line, a name that is
// not found and cosines all below 1e-6 mean that no line applies.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// NPos positions (at most 10); Name the hot-spot name (Kind "HOTSPOTS") or the
// member name; PointAxes the axes of TVGLB (9 values per position). Out: WnlFlag 1
// when a line applies, else 0; SectorAngle (degrees); WnlDirs 3 values per position
// (30 cleared first).
void TVWNLR(std::int32_t NPos, std::string_view Kind, std::string_view Name, std::span<const float> PointAxes,
            std::int32_t& WnlFlag, float& SectorAngle, std::span<float> WnlDirs);

namespace fatigue {
// Forgets the resolved fields (tests).
void reset_weld_normal_lines();
}  // namespace fatigue
