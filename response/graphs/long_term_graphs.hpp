// response/graphs/long_term_graphs.hpp
//
// The long-term response graphs of the DISPLAY command: against the probability
// level (one curve per body, result, direction and Froude number), against the wave
// direction at one level (one curve per body, result and Froude number), and the
// sectional force diagram of one component at one level against the section number
// (one curve per body, direction and Froude number). They draw into the open graph
// display through the frame of graph_frame.hpp and return its status: 0, plus one
// for each curve left out, or -1 when nothing was drawn or the drawing failed.
#pragma once
#include <cstdint>
#include <span>
#include <string>

// What a long-term graph shows: slamming results (the names are specific points of
// slamming results) or response results, against the probability level (abscissa
// 1, "Log-Q") or the wave direction (2).
struct LongTermKind {
    bool slamming = false;
    std::int32_t abscissa = 1;
};

// Long-term response against -log10 of the probability of exceedance. DIRECTIONS in
// degrees; a result that holds the all-directions entry also gets its curve.
void DISLTP(const LongTermKind& KIND, std::int32_t NBODY, std::span<const std::string> BODIES, std::int32_t NNAME,
            std::span<const std::string> NAMES, std::int32_t NDIR, std::span<const float> DIRECTIONS,
            std::int32_t NFRO, std::span<const float> FROUDES, std::int32_t& STATUS);
// Long-term response at the probability level PROB against the stored directions.
void DISLTH(const LongTermKind& KIND, std::int32_t NBODY, std::span<const std::string> BODIES, std::int32_t NNAME,
            std::span<const std::string> NAMES, float PROB, std::int32_t NFRO, std::span<const float> FROUDES,
            std::int32_t& STATUS);
// Sectional force diagram of COMPONENT (1..6) at PROB for the sections LOWER..UPPER
// (0..999).
void DISLTS(std::int32_t NBODY, std::span<const std::string> BODIES, std::int32_t COMPONENT, float PROB,
            std::int32_t NDIR, std::span<const float> DIRECTIONS, std::int32_t LOWER, std::int32_t UPPER,
            std::int32_t NFRO, std::span<const float> FROUDES, std::int32_t& STATUS);
