// fatigue/stress/hotspot_interpolation.hpp
//
// Interpolation of an element's corner stresses to one of a hot spot's points (the
// hot spot H or its read-out points I at t/2 and J at 3t/2): TVEXHO locates the
// point in the element on the first call for a hot spot (both counters 1) and keeps
// its corner weights; TVHINT forms the weighted sum of the corner values that the
// extrapolation left in the slots of the selected stress points.
#pragma once
#include <array>
#include <cstdint>
#include <span>

// Interpolates to point `selector` (1 H, 2 I, 3 J) of hot spot HotRec in element
// `element` (internal number). count/list: the selected stress points of the
// extrapolation; values: its output (NV values per stress point); output: NV values.
// surface: the point's surface number as stored with the hot spot (out). status 0;
// -1 a failed location or interpolation; -2 no hot spots; -3 weights summing to
// less than 0.5 (output left at zero); or a failed read of the element.
void TVEXHO(std::int32_t Counter1, std::int32_t Counter2, std::int32_t HotRec, std::int32_t selector,
            std::int32_t element, std::int32_t NV, std::int32_t complexFlag, std::int32_t count,
            std::span<const std::int32_t> list, std::int32_t NWords, std::span<const float> values,
            std::span<float> output, std::int32_t& surface, std::int32_t& status);

// output (NV values) := sum over the element type's C corners of weight l times the
// values of the stress point of list entry l. status 0, or -1 for bad counts, a list
// entry below 1 or a point beyond values.
void TVHINT(std::int32_t type, std::int32_t NV, std::int32_t complexFlag, std::int32_t count,
            std::span<const std::int32_t> list, std::span<const float> weights, std::span<const float> values,
            std::span<float> output, std::int32_t& status);

namespace fatigue {
// Forgets the kept weights (tests).
void reset_hotspot_interpolation();
// Number of point locations since the last reset (tests).
std::int32_t hotspot_locations();
}  // namespace fatigue
