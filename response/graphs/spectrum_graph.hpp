// response/graphs/spectrum_graph.hpp
//
// The graph of response spectra and response co-spectra (cross spectra) chosen by
// number: spectral density against wave frequency, period or wave length, with a
// block of the spectra's summary parameters beside the graph (all of them for one
// curve, those that every curve shares for several).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Spectra "IRS" (or, with CROSS, co-spectra "IRC") + NUMBERS for each of the
// BODY_COUNT bodies (0: the current data set), at most 7. STATUS 0, raised by one for
// each spectrum reported and left out; -1 when none was drawn, the drawing failed,
// or the abscissa is the frequency of encounter (nothing is drawn then). The
// caller's directory is current again on return.
void DISRSP(bool CROSS, std::int32_t BODY_COUNT, std::span<const std::string> BODIES, std::int32_t COUNT,
            std::span<const std::int32_t> NUMBERS, std::int32_t& STATUS);

namespace response_graphs {
// Most spectra one graph draws.
inline constexpr std::int32_t kMostSpectra = 7;
// True when the parameter values A (of the first curve) and B count as the same:
// relative difference within 1e-6 when both exceed 1e-9 in magnitude, otherwise
// absolute difference within 1e-6.
bool same_parameter(float a, float b);
// The lines of the parameter block of a graph of CROSS spectra: the heading for ONE
// curve or several, then each shown parameter whose slot is SHARED (slots 1..8 of
// response spectra, 1..6 of co-spectra; slot 1 is never shown). Empty when no
// parameter line would follow the heading.
std::vector<std::string> parameter_block(bool cross, bool one, std::span<const float> slots,
                                         std::span<const bool> shared);
}  // namespace response_graphs
