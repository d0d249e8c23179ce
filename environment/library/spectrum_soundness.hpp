// environment/library/spectrum_soundness.hpp
//
// The one rule by which a wave spectrum is taken for an analysis, in the response
// part as in the fatigue run: its spectral moments m0 and m2 are normal positive
// single-precision numbers (1.17549E-38 to 3.40282E+38). A spectrum whose moments
// single precision holds only as zeros, or not at all, makes every response of it
// zero or infinite, which a check would read as a pass or a failure of nothing; it is
// refused where it is made or assigned, and the message names the values.
//
// Two kinds of moments are judged, both in double precision: those that a sea
// state's significant wave height and period stand for, m0 = (Hs / 4)^2 and
// m2 = m0 (2 pi / T)^2, and those of a spectrum's ordinates by the trapezoid rule.
//
// The fatigue part's spectra are spectrum shapes (function records of the types
// WAV-SHA-...) evaluated at the sea states of a scatter diagram. sea_state_fault
// judges one shape at one sea state with the formulas the fatigue run evaluates, on a
// grid of the sea state's own frequencies (so that the judgement does not depend on
// the frequencies of the model that a run takes): the moments of the sea state, the
// formula's own refusal, and for the shapes whose ordinates the run integrates
// (JONSWAP, Torsethaugen, Ochi-Hubble, and Pierson-Moskowitz and ISSC alike) the
// moments of the ordinates; the general gamma shape, which the run integrates from
// its coefficients, needs coefficients A and B that are finite positive numbers.
// Nothing is stored and no state is changed (the JONSWAP integrals' memo included).
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace environment {

// The spectral moments of order 0 and 2.
struct SpectralMoments {
    double m0 = 0.0, m2 = 0.0;
};

// m0 = (Hs / 4)^2 and m2 = m0 (2 pi / T)^2; m2 is 0 for a period not above 0.
SpectralMoments sea_state_moments(double hs, double period);
// The moments of the ordinates over their frequencies (ascending) by the trapezoid
// rule; a single point counts as a strip of width 1.
SpectralMoments ordinate_moments(std::span<const float> frequencies, std::span<const float> ordinates);

// Both moments normal positive single-precision numbers (NaN is not one).
bool moments_hold(const SpectralMoments& m);
// Both moments within single precision (0 allowed).
bool moments_within(const SpectralMoments& m);

// The words of a refusal by the rule: "<what>m0 = A and m2 = B lie beyond single
// precision." when either is beyond it, else "<what>m0 = A and m2 = B are not normal
// positive" with the line that ends it, "single-precision numbers." (second empty
// when the first says it all).
std::pair<std::string, std::string> moment_refusal(std::string_view what, const SpectralMoments& m);
// A number as the refusals write it (four significant digits, "%.4G").
std::string refusal_number(double v);

// A spectrum shape of the fatigue part as its function record holds it: the type
// (WAV-SHA-PM, -ISSC, -JONSWAP, -GAMMA, -TORS, -OCHIHUBB), the parameters (JONSWAP:
// number, gamma, sigma A, sigma B; general gamma: number, L, N; Ochi-Hubble: number,
// shape of the swell, Hs, Tp and shape of the wind sea) and the version of a
// Torsethaugen shape ("Full" or "Simplified").
struct SpectrumShape {
    std::string type;
    std::vector<float> parameters;
    std::string version;
};

// The shape as a user reads it: "Jonswap (gamma 3.3, sigma A 0.07, sigma B 0.09)",
// "General Gamma (L 5, N 4)", "Pierson Moskowitz", ...
std::string shape_description(const SpectrumShape& shape);

// What is wrong with the moments that the sea state of significant wave height hs and
// period (period_label names it) stands for, as message lines naming the values
// ("the sea state Hs = ..., Tz = ... stands for the spectral moments", the values);
// empty when they hold.
std::vector<std::string> sea_state_moment_fault(float hs, float period, std::string_view period_label);

// What is wrong with the spectrum of the shape at the sea state of significant wave
// height hs and period (Tz, T1 of an ISSC diagram, Tp of an Hs-Tp or all-parameter
// diagram; period_label names it), as message lines naming the values; empty when
// the spectrum is sound. gravity: the acceleration the Torsethaugen form takes. A
// shape of another type is judged as the Pierson-Moskowitz shape the run assumes.
std::vector<std::string> sea_state_fault(const SpectrumShape& shape, float hs, float period,
                                         std::string_view period_label, float gravity);

}  // namespace environment
