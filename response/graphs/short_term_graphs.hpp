// response/graphs/short_term_graphs.hpp
//
// Graphs of stored curves of the response module, each curve drawn as its stored
// abscissa and ordinate values: short-term responses (functions of type
// "SHO-TRM-RESP", chosen by number) and speed-reduction curves (chosen by name).
// Both draw at most 7 curves a call, in the open graph display.
#pragma once
#include <cstdint>
#include <span>
#include <string>

// Most curves one call of DISSTR or DISSPD draws.
inline constexpr std::int32_t kMostStoredCurves = 7;

// Short-term responses "ISR" + NUMBERS for each of the BODY_COUNT bodies (0: the
// current data set). STATUS 0, raised by one for each response that is missing, not
// calculated or over the limit; -1 when none was drawn or the drawing failed. The
// caller's directory is current again on return.
void DISSTR(std::int32_t BODY_COUNT, std::span<const std::string> BODIES, std::int32_t COUNT,
            std::span<const std::int32_t> NUMBERS, std::int32_t& STATUS);

// Speed-reduction curves NAMES for each of the BODY_COUNT bodies; STATUS as DISSTR.
// The directory is left to the caller.
void DISSPD(std::int32_t BODY_COUNT, std::span<const std::string> BODIES, std::span<const std::string> NAMES,
            std::int32_t COUNT, std::int32_t& STATUS);
