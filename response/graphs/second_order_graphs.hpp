// response/graphs/second_order_graphs.hpp
//
// Graphs of second-order transfer functions, stored per pair of wave directions over
// a grid of frequency pairs (w1 of the first direction, w2 of the second): the
// amplitude over the whole grid as a surface or a contour graph (DISRC2), and
// amplitude curves cut from the grids with one frequency, or the sum or difference of
// the two, held fixed (DISRV2).
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The amplitude of NAME for the directions DIR1 and DIR2 (degrees) of BODY (blank:
// the current data set) as a surface (KIND beginning with "S") or a contour graph
// ("C", with the levels LOW to HIGH by STEP). STATUS 0, or -1 when nothing was drawn.
// The caller's directory is current again on return.
void DISRC2(std::string_view KIND, std::string_view BODY, std::string_view NAME, float DIR1, float DIR2, float LOW,
            float HIGH, float STEP, std::int32_t& STATUS);

// Amplitude curves of every body, name and direction pair, with IFIX held at F
// (1 w1, 2 w2, 3 w1 - w2, 4 w1 + w2) against IABSC (same codes). STATUS 0, raised by
// one for each curve refused; -1 when nothing was displayed, the drawing failed or
// the cut choice is illegal.
void DISRV2(std::int32_t BODY_COUNT, std::span<const std::string> BODIES, std::int32_t NAME_COUNT,
            std::span<const std::string> NAMES, std::int32_t COUNT1, std::span<const float> DIRS1,
            std::int32_t COUNT2, std::span<const float> DIRS2, std::int32_t IFIX, float F, std::int32_t IABSC,
            std::int32_t& STATUS);

namespace response_graphs {

// Most values of the w1 list and of the w2 list of a grid.
inline constexpr std::size_t kMostGridFrequencies = 208;
// Most curves DISRV2 draws.
inline constexpr std::int32_t kMostSecondOrderCurves = 7;

// The frequency grid of second-order entries: N1 distinct w1 values repeated in N2
// blocks, each block at one w2.
struct FrequencyGrid {
    std::vector<float> w1, w2;
    bool complete = false;
};
// Analyses the entries (w1, w2 in entry order) within the tolerance.
FrequencyGrid analyse_grid(std::span<const float> w1, std::span<const float> w2, float tolerance);

// A cut of a complete grid: abscissa and amplitude of each point. An empty optional
// when the choice (IFIX, IABSC) is illegal; FAILED set when a frequency list along
// which the cut interpolates has fewer than two values or does not rise strictly.
struct Cut {
    std::vector<float> x, y;
    bool failed = false;
};
std::optional<Cut> cut_grid(const FrequencyGrid& grid, std::span<const float> amplitudes, std::int32_t ifix,
                            float f, std::int32_t iabsc);
// The axis title suffix of a cut held by IFIX with abscissa IABSC.
std::string_view cut_suffix(std::int32_t ifix, std::int32_t iabsc);

}  // namespace response_graphs
