// response/graphs/transfer_function_graphs.hpp
//
// The first-order transfer function graphs of the DISPLAY command. DISTRF draws the
// response variables of the data sets against wave frequency, period, wave length,
// frequency of encounter or frequency in hertz ("ABSCISSA AXIS" 1 to 5) as their
// amplitude, as phase and amplitude in two graphs one above the other, or as real
// and imaginary parts ("ORDINATE VALUES" 1 to 3), rotations in degrees on demand
// ("ORDINATE UNITS" 2). DISTFS draws a sectional force diagram: the amplitude of the
// sectional-force transfer functions of one component at one direction against the
// section number, one curve per frequency and Froude number.
//
// Both draw into the open graph display "KAVENTOR GRAPH" and return the status of the
// frame: 0, plus one per curve left out, or -1 when nothing was drawn or a drawing
// failed.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

// Bodies (17 characters; none: the current data set), response variable names (72),
// directions in degrees and Froude numbers (none: 0.0, not written in labels).
void DISTRF(std::int32_t NBODY, std::span<const std::string> BODIES, std::int32_t NNAME,
            std::span<const std::string> NAMES, std::int32_t NDIR, std::span<const float> DIRECTIONS,
            std::int32_t NFRO, std::span<const float> FROUDES, std::int32_t& STATUS);

// Frequencies in rad/s, COMPONENT 1..6, DIRECTION in degrees, sections LOWER..UPPER
// (0..999).
void DISTFS(std::int32_t NBODY, std::span<const std::string> BODIES, std::int32_t NFREQ,
            std::span<const float> FREQUENCIES, std::int32_t COMPONENT, float DIRECTION, std::int32_t LOWER,
            std::int32_t UPPER, std::int32_t NFRO, std::span<const float> FROUDES, std::int32_t& STATUS);

namespace response_graphs {
// The viewports of the two graphs of phase and amplitude for N user title lines:
// the amplitude graph below, the phase graph above.
std::array<float, 4> amplitude_viewport(std::int32_t n);
std::array<float, 4> phase_viewport(std::int32_t n);
}  // namespace response_graphs
