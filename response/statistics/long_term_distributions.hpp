// response/statistics/long_term_distributions.hpp
//
// The long-term kernel: after the short-term kernel has given, per wave direction,
// the long-term exceedance probabilities of a set of response levels, these routines
// check that the levels reach the wanted probability band (CHCKPR), fit a two- or
// three-parameter Weibull distribution to the (level, probability) pairs (FITLTD,
// also the fit of the fatigue run's long-term stress ranges), evaluate a fitted
// distribution (CDFLTD), combine the directions (RSLTAL with fits, RSLTCB on tables),
// interpolate tables (RSTINT) and read the levels of given probabilities or return
// periods (GETRSP).
//
// Levels are single precision, exceedance probabilities double precision; at most
// ten levels a fit. DSTPAR holds for a two-parameter fit (scale A, slope B, residual)
// and for a three-parameter fit (A, location, B, residual); the exceedance of x is
// exp(-((x - location) / A)^B).
#pragma once
#include <cstdint>
#include <span>

#include "services/messages/message_list.hpp"

namespace response {

// FITLTD with its messages recorded in the list (the threaded fatigue run issues
// them in element order). Pairs with Q <= 0 or Q >= 1 are skipped with a message;
// a failed line fit leaves scale and slope 0.
void fit_long_term(std::span<const float> RSPLEV, std::span<const double> QLONG, std::int32_t nrsp, float XLIMIT,
                   std::int32_t ISWLTD, std::span<float> par, services::MessageList& messages);

// Seconds in a year of the return periods.
inline constexpr float kSecondsPerYear = 3.1536e7f;

}  // namespace response

// Weighted least-squares Weibull fit of the pairs (weights growing with the square of
// the level's index); ISWLTD 1 two-parameter, 2 three-parameter with location XLIMIT.
// Messages are issued.
void FITLTD(std::span<const float> RSPLEV, std::span<const double> QLONG, std::int32_t nrsp, float XLIMIT,
            std::int32_t ISWLTD, std::span<float> par);

// Checks that the last level's probability lies in [QLOW, QHIGH]; when not, moves the
// level scale so that the levels reach the band's middle and sets redo. status 0,
// -1 no legal pair, -2 unknown ISWLTD.
void CHCKPR(std::span<const float> RSPLEV, std::span<const double> QLONG, std::int32_t nrsp, float XLIMIT,
            std::int32_t ISWLTD, float QLOW, float QHIGH, float& level_scale, bool& redo, std::int32_t& status);

// Exceedance probability of X under the fitted distribution; 0 or 1 with a message
// on bad input.
float CDFLTD(float X, std::span<const float> DSTPAR, std::int32_t ISWDST);

// Combination of the directions' fits, weighted by probability over mean period, into
// one fit over N levels up to XMAX; Tall is the combined mean period (0: no
// combination, DSTPARall left as it was). DSTPARrows holds four values a direction.
void RSLTAL(std::span<const float> DSTPARrows, std::span<const float> T, std::span<const float> P, std::int32_t NDIR,
            float XMAX, std::int32_t N, std::int32_t ISWDST, std::int32_t ISWLTD, std::span<float> DSTPARall,
            float& Tall);

// Linear interpolation (and extrapolation beyond the ends) of the table at the m
// targets; status 0, or -1 with a message for a table of fewer than two entries.
void RSTINT(std::span<const float> x_table, std::span<const float> y_table, std::int32_t n,
            std::span<const float> targets, std::span<float> out, std::int32_t m, std::int32_t& status);

// Combination of the directions' exceedance curves without a fit (the speed-reduction
// analyses). level_rows and exp_rows hold N values a direction (levels, -log10 of
// the exceedance) for NDIR + 1 rows; row NDIR + 1 of level_rows receives the levels
// at the exceedances 10^-exponents(i) from entry 1 and at the values of targets2
// (-log10 exceedance of the return periods) from entry 6; m is at most 5. Tall is the
// combined mean period, 0 when no direction counts. status as RSTINT's.
void RSLTCB(std::span<float> level_rows, std::span<const float> exp_rows, std::span<const float> T,
            std::span<const float> P, std::int32_t NDIR, float XMAX, std::int32_t N,
            std::span<const std::int32_t> exponents, std::span<const float> targets2, std::int32_t m, float& Tall,
            std::int32_t& status);

// The levels of the NP input values (ISWXR 1: ln Q; 2: return periods in years) per
// direction from its fit, times scale: level c of direction k at (k - 1) * 10 + c.
void GETRSP(std::span<const float> DSTPARrows, std::span<const float> T, std::int32_t NDIR,
            std::span<const float> input, std::int32_t NP, std::int32_t ISWXR,
            std::span<const std::int32_t> ISWLTDrows, float scale, std::span<float> levels);
