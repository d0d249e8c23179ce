// environment/library/long_term_levels.cpp
//
// Tz levels and conditional level probabilities of a Tz-Tv relation.
#include "environment/library/long_term_levels.hpp"

#include <cmath>

#include "numerics/machine_constants.hpp"

namespace {

// Lays out period levels evenly spaced on a log scale and works out how probable each level is for
// given values of TV. QVLTSH comes first, since its levels and log step are input to QVDINT, which
// treats a level as the middle of an interval one step wide. MODE should be the same in both: up
// to 0 it means a normal scatter, above 0 a lognormal one, with V as the coefficient of variation.
constexpr float kTwoPi = 6.2831855f;
constexpr float kSqrt2 = 1.4142135f;
constexpr float kSqrtTwoPi = 2.5066283f;

std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k); }

}  // namespace

void QVLTSH(std::int32_t NLEV, std::int32_t NV, std::int32_t MODE, std::int32_t NSD, float B, float V,
            float W, float A, float AT, float BT, std::span<const float> TV, float& STEP,
            std::span<float> LEV, std::span<float> HLIM) {
    if (NLEV < 1 || NV < 1) {
        STEP = 0.0f;
        return;
    }
    const float s = std::sqrt(A / B);
    const float t1 = AT * std::pow(TV[0], BT) * s;
    const float t2 = AT * std::pow(TV[at(NV - 1)], BT) * s;
    float fminus = 0.0f, fplus = 0.0f;
    // An exponential stays above zero, so it can stand in where the normal bound fails. With NSD 3
    // and V 0.4 that bound is 1 - 1.2 = -0.2, and about 0.31 is used instead; the upper factor
    // remains 2.2.
    const float lognormal_minus = std::exp(-static_cast<float>(NSD) * std::sqrt(std::log(1.0f + V * V)));
    if (MODE <= 0) {
        fminus = 1.0f - static_cast<float>(NSD) * V;
        fplus = 2.0f - fminus;
        if (!(fminus > 0.0f)) fminus = lognormal_minus;
    } else {
        fminus = lognormal_minus;
        fplus = 1.0f / fminus;
    }
    LEV[0] = t1 * fminus;
    if (NLEV < 2) {
        STEP = 0.0f;
    } else {
        LEV[at(NLEV - 1)] = t2 * fplus;
        // Equal log steps mean equal ratios: from 4 to 16 with 3 levels, STEP is ln(4) / 2 and the
        // middle level is 8.
        STEP = std::log(LEV[at(NLEV - 1)] / LEV[0]) / static_cast<float>(NLEV - 1);
        const float l1 = std::log(LEV[0]);
        for (std::int32_t i = 1; i < NLEV; ++i) LEV[at(i)] = std::exp(l1 + static_cast<float>(i) * STEP);
    }
    for (std::int32_t i = 0; i < NLEV; ++i) HLIM[at(i)] = W * LEV[at(i)] * LEV[at(i)] / kTwoPi;
}

void QVDINT(std::span<const float> LEV, float STEP, std::int32_t NLEV, std::span<const float> TV,
            std::int32_t NV, float AT, float BT, float V, float A, std::int32_t MODE, float B,
            float PZERO, std::span<float> P) {
    // The stride is fixed at 25, so NV must not exceed 25, or periods would run into the next
    // level's column.
    auto p = [&](std::int32_t j, std::int32_t i) -> float& { return P[at(j + 25 * i)]; };  // 0-based
    // The interval around a level has the width of the level times this difference; density times
    // width gives the probability.
    const float c = (std::exp(STEP / 2.0f) - std::exp(-STEP / 2.0f)) / kSqrtTwoPi;
    const float sigma = std::sqrt(std::log(1.0f + V * V));
    const float s = std::sqrt(A / B);
    for (std::int32_t j = 0; j < NV; ++j) {
        const float f = s / (AT * std::pow(TV[at(j)], BT));
        if (!(V > 0.0f)) {
            // No scatter (the densities would divide by V = 0): all of the period's
            // probability goes to the level nearest to the relation's value (r = 1),
            // on the log scale of the levels; of two equally near, the lower.
            std::int32_t best = -1;
            float best_distance = 0.0f;
            for (std::int32_t i = 0; i < NLEV; ++i) {
                p(j, i) = 0.0f;
                const float d = std::fabs(std::log(LEV[at(i)] * f));
                if (best < 0 || d < best_distance) {
                    best = i;
                    best_distance = d;
                }
            }
            if (best >= 0) p(j, best) = 1.0f;
            continue;
        }
        for (std::int32_t i = 0; i < NLEV; ++i) {
            const float r = LEV[at(i)] * f;
            if (MODE <= 0) {
                const float z = (r - 1.0f) / (kSqrt2 * V);
                // The interval width grows with r, hence the last factor. In the lognormal branch
                // it cancels against 1/r in the density.
                p(j, i) = std::exp(-z * z) * (c / V) * r;
            } else {
                const float z = std::log(r) / (kSqrt2 * sigma);
                p(j, i) = std::exp(-z * z) * (c / sigma);
            }
        }
    }
    // The machine spacing, about 1.2e-7 in single precision, serves as an absolute tolerance for
    // equality with PZERO.
    const float eps = R1MACH(4);
    for (std::int32_t j = 1; j < NV; ++j)
        for (std::int32_t i = 0; i < NLEV; ++i)
            if (std::fabs(p(j, i) - PZERO) <= eps) p(j, i) = 0.0f;
}
