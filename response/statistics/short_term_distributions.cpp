// response/statistics/short_term_distributions.cpp
//
// The short-term kernel. The tables hold responses per unit wave height scaled by the
// response kind; the levels and parameters here turn them into physical units of
// the sea state with Hs / L / 2.828427 (significant value to Rayleigh scale).
#include "response/statistics/short_term_distributions.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "response/statistics/sea_state_response.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"

namespace {

// The smallest positive single-precision number.
constexpr float kEps = std::numeric_limits<float>::min();
// Significant amplitude over Rayleigh scale, 2 sqrt(2).
constexpr float kSignificantToScale = 2.828427f;
// The period of a sea state in which slamming practically never occurs.
constexpr float kNoSlamming = 1e38f;

// The mean period between slams, Tz / exp(-e), kept finite.
float slamming_period(float Tz, float e) {
    // The negated test sends a NaN exponent to kNoSlamming too. Below 87, exp(-e) stays above the
    // smallest normal single-precision number (exp(-87) is about 1.6e-38), so the division below
    // does not meet a zero p.
    if (!(e < 87.0f)) return kNoSlamming;
    const float p = std::exp(-e);
    // The limit is multiplied by p because dividing first could overflow. With Tz = 10 and e = 4,
    // p is 0.0183 and the period about 546 s; with e = 86.9 the bound is about 1.8, less than Tz,
    // so the cap is returned.
    return Tz <= kNoSlamming * p ? Tz / p : kNoSlamming;
}

// ISLAM counts from 1; 0 or a number past the table gives 0. A coefficient of 0 makes PSCALE 0,
// which CDFSTD refuses with -3 for a positive level.
float slam_coefficient(const response::ShortTermInputs& in) {
    const std::size_t i = static_cast<std::size_t>(in.ISLAM - 1);
    return in.ISLAM >= 1 && i < in.slam_coef.size() ? in.slam_coef[i] : 0.0f;
}

// Same range rule as slam_coefficient. A depth of 0 drops the motion term from the slamming
// exponent and leaves only the velocity term.
float slam_depth(const response::ShortTermInputs& in) {
    const std::size_t i = static_cast<std::size_t>(in.ISLAM - 1);
    return in.ISLAM >= 1 && i < in.depths.size() ? in.depths[i] : 0.0f;
}

}  // namespace

namespace response {

// Sizes the tables through clear(), so that at() indexes existing elements from the start.
ShortTermResponseTables::ShortTermResponseTables() { clear(); }

void ShortTermResponseTables::clear() {
    const std::size_t n = static_cast<std::size_t>(kSeaStates) * kDirections;
    for (std::vector<float>* t :
         {&SigResponse, &SigResponsePrev, &MeanPeriod, &MeanPeriodPrev, &SigVelocity, &SigVelocityPrev})
        t->assign(n, 0.0f);
}

}  // namespace response

// INIRSP and STDPAR later divide the scaled response by L. A factor L here therefore cancels and
// keeps the response's own unit, while a factor 1 leaves the response over L.
void RSTYPE(std::string_view name, std::string_view type, float rho, float g, float L, std::int32_t& kind,
            float& scale) {
    const std::string_view t = services::trim_trailing(type);
    const std::string_view n = services::trim_trailing(name);
    if (t == "RIGID-MOTION") {
        const bool linear = n == "SURGE" || n == "SWAY" || n == "HEAVE";
        kind = linear ? 1 : 2;
        scale = linear ? 1.0f : L;
    } else if (t == "EXCITATION-FORCE" || t == "SECTIONAL-FORCE") {
        // The last character names the component: 1 to 3 forces, above 3 moments. A
        // name that does not end in a digit is taken as a force.
        std::int32_t status = 0;
        // An empty name gives component 0 with status 0, hence a force. A name ending in 5 gives a
        // moment.
        const std::int32_t component = n.empty() ? 0 : TXTINN(n.substr(n.size() - 1), status);
        // With L = 130, B is 20: the force factor is 1 / (rho * 2600) and the moment factor, with
        // one more L, 1 / (rho * 338000).
        const float B = L / 6.5f;
        const bool moment = status == 0 && component > 3;
        kind = moment ? 7 : 6;
        scale = moment ? 1.0f / (rho * B * L * L) : 1.0f / (rho * B * L);
    } else if (t == "GENERAL-RESPONSE") {
        kind = 3;
        scale = L;
    } else if (t == "RES-VAR-DISP") {
        kind = 1;
        scale = 1.0f;
    } else if (t == "RES-VAR-VELOCITY") {
        kind = 4;
        scale = std::sqrt(L / g);
    } else if (t == "RES-VAR-ACCEL") {
        kind = 5;
        scale = L / g;
    } else if (t.substr(0, 7) == "RES-VAR") {
        // Takes the RES-VAR types left over from the three exact names above. Testing this prefix
        // before them would give those types kind 3 and scale L as well.
        kind = 3;
        scale = L;
    } else if (t == "PANEL-PRESSURE") {
        kind = 8;
        scale = 1.0f;
    } else if (t == "SEA-SURFACE-ELEV") {
        kind = 9;
        scale = 1.0f;
    }
}

void INIRSP(const response::ShortTermResponseTables& tables, const response::ShortTermInputs& in, std::int32_t dir,
            std::int32_t ISWSTD, std::int32_t NX, float HsMax, float level_scale, std::span<float> X,
            std::int32_t& status) {
    // Sea states vary fastest in the tables, so a direction is one contiguous block: direction 3
    // starts at element 5000. Entries that were not filled are 0 and do not raise the maximum.
    const std::size_t first = response::ShortTermResponseTables::at(1, dir);
    const std::size_t count = response::ShortTermResponseTables::kSeaStates;
    const bool slamming = in.ISLAM > 0;
    // Slamming levels are pressures, which follow from the relative velocity squared, so the
    // velocity tables set their range.
    const std::vector<float>& now = slamming ? tables.SigVelocity : tables.SigResponse;
    const std::vector<float>& prev = slamming ? tables.SigVelocityPrev : tables.SigResponsePrev;
    float amax = 0.0f;
    for (std::size_t i = first; i < first + count; ++i) {
        amax = std::max(amax, now[i]);
        // The response at the previous speed may be the larger one, and the levels have to reach
        // it too.
        if (in.speed_reduction == 1) amax = std::max(amax, prev[i]);
    }
    const float L = in.char_length, g = in.gravity;
    if (ISWSTD == 1) {
        // The top level is 2 * level_scale times the Rayleigh scale that amax has at HsMax. With
        // level_scale = 1 its exceedance in such a sea state is exp(-4), about 0.018. Levels start
        // at xmax / NX, leaving out 0, where the exceedance is 1 in any case.
        const float xmax = 2.0f * (HsMax * level_scale * amax / L / kSignificantToScale);
        for (std::int32_t i = 1; i <= NX; ++i)
            X[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) * xmax / static_cast<float>(NX);
        status = 0;
    } else if (ISWSTD == 2) {
        const float k = slam_coefficient(in);
        const float c = amax * HsMax / L / kSignificantToScale;
        // Must stay the same expression as pstar in STDPAR: CDFSTD returns 1 for levels at or
        // below the threshold, so a lower start here would waste levels.
        const float pstar = 2.0f * k * in.v_threshold * in.v_threshold * L * g;
        // This is 3 * level_scale times the PSCALE that STDPAR gives for amax at HsMax, so the
        // exceedance at the last level is exp(-3 * level_scale), about 0.05 for level_scale = 1.
        const float span = 6.0f * level_scale * k * c * c * L * g;
        for (std::int32_t i = 1; i <= NX; ++i)
            X[static_cast<std::size_t>(i - 1)] = pstar + static_cast<float>(i) * span / static_cast<float>(NX);
        status = 0;
    } else {
        MSGPUT("UNKNOWN SHORT TERM DISTRIBUTION AS");
        MSGPUT("INPUT TO S/R INIRSP, ISWSTD= $$$");
        MSIINT(ISWSTD);
        MSGUSE(2);
        for (std::int32_t i = 0; i < NX; ++i) X[static_cast<std::size_t>(i)] = 0.0f;
        status = -1;
    }
}

// PARSTD needs room for three values: both kinds and the unknown-kind path write all three.
void STDPAR(const response::ShortTermResponseTables& tables, const response::ShortTermInputs& in, std::int32_t dir,
            std::int32_t sea_state, std::int32_t ISWSTD, float Hs, std::span<float> PARSTD, float& mean_period) {
    const std::size_t at = response::ShortTermResponseTables::at(sea_state, dir);
    const float L = in.char_length, g = in.gravity;
    // Turns a table value into a Rayleigh scale for this Hs. With Hs = 5, L = 100 and a table
    // value of 0.8 the scale is 0.8 * 5 / 100 / 2.828, about 0.0141.
    const float unit = Hs / L / kSignificantToScale;
    // The tables hold periods times sqrt(g / L); this factor undoes that and gives seconds.
    const float time_scale = std::sqrt(L / g);
    if (ISWSTD == 1) {
        PARSTD[0] = tables.SigResponse[at] * unit;
        PARSTD[1] = time_scale * tables.MeanPeriod[at];
        PARSTD[2] = 0.0f;
        mean_period = PARSTD[1] > kEps ? PARSTD[1] : 0.0f;
        return;
    }
    if (ISWSTD != 2) {
        MSGPUT("UNKNOWN DISTRIBUTION IN S/R STDPAR");
        MSGPUT("ISWSTD = $$$");
        MSIINT(ISWSTD);
        MSGUSE(2);
        for (std::size_t k = 0; k < 3; ++k) PARSTD[k] = 0.0f;
        mean_period = 0.0f;
        return;
    }
    const float k = slam_coefficient(in), d = slam_depth(in), vt = in.v_threshold;
    const float rt = tables.SigResponse[at] * unit;
    const float rv = tables.SigVelocity[at] * unit;
    const float Tz = time_scale * tables.MeanPeriod[at];
    const float pstar = 2.0f * g * L * vt * vt * k;
    // A relative velocity v stands for the pressure X = 2 g L k v^2. CDFSTD's exponent (X - pstar)
    // / pscale is then (v^2 - vt^2) / rv^2, the Rayleigh exponent of the velocity counted from the
    // threshold.
    float pscale = 2.0f * L * rv * rv * g * k;
    // Without relative motion or velocity the sea state never slams.
    float period = rt > kEps && rv > kEps ? slamming_period(Tz, (d / rt) * (d / rt) + (vt / rv) * (vt / rv))
                                          : kNoSlamming;
    if (in.speed_reduction == 1 && period > kEps) {
        const float now[2] = {rt, rv};
        const float prev[2] = {tables.SigResponsePrev[at] * unit, tables.SigVelocityPrev[at] * unit};
        float adjusted[3] = {};
        float reduced_period = 0.0f;
        REDSPD(dir, sea_state, 2, L, Hs, now, prev, Tz, time_scale * tables.MeanPeriodPrev[at], adjusted,
               reduced_period);
        if (adjusted[0] > kEps && adjusted[1] > kEps) {
            pscale = 2.0f * g * L * k * adjusted[1] * adjusted[1];
            const float e = (d / adjusted[0]) * (d / adjusted[0]) + (vt / adjusted[1]) * (vt / adjusted[1]);
            period = slamming_period(reduced_period, e);
        } else {
            // No parameters at the reduced speed: no scale, and no slams to count.
            pscale = 0.0f;
            period = kNoSlamming;
        }
        PARSTD[0] = pscale;
        PARSTD[1] = pstar;
        PARSTD[2] = period;
        mean_period = period;
        return;
    }
    PARSTD[0] = pscale;
    PARSTD[1] = pstar;
    PARSTD[2] = period;
    // A sea state without slams keeps its huge period and is not marked as skipped. The 0 is left
    // for a period that vanishes, as when the tabulated mean period is 0.
    mean_period = period > kEps ? period : 0.0f;
}

// Callers must test the sign before using the result as a probability. A level of 0 returns 1
// before the parameters are looked at, so bad parameters are reported only for positive levels.
float CDFSTD(float X, std::span<const float> PARSTD, std::int32_t ISWSTD) {
    const auto refuse = [](const char* text, float value, float result) {
        MSGPUT(text);
        MSIREA(value);
        MSGUSE(2);
        return result;
    };
    if (X < 0.0f) return refuse("ERROR INPUT TO S/R CDFSTD, X = $$$$$$$G$$$", X, -1.0f);
    if (X < kEps) return 1.0f;
    float e;
    if (ISWSTD == 1) {
        const float a = PARSTD[0];
        if (!(a > kEps)) return refuse("ERROR INPUT TO S/R CDFSTD, PARSTD(1) = $$$$$$$G$$$", a, -2.0f);
        // At X = 2a the exponent is 4 and the exceedance about 0.018.
        e = (X / a) * (X / a);
    } else if (ISWSTD == 2) {
        const float pscale = PARSTD[0], pstar = PARSTD[1];
        if (!(pscale > kEps)) return refuse("ERROR INPUT TO S/R CDFSTD, PSCALE = $$$$$$$G$$$", pscale, -3.0f);
        if (pstar < 0.0f) return refuse("ERROR INPUT TO S/R CDFSTD, PSTAR = $$$$$$$G$$$", pstar, -4.0f);
        // The probability is that of a slam that has occurred, and each of those exceeds the
        // threshold pressure. How often slams occur is carried by the period in PARSTD(3).
        if (!(X > pstar)) return 1.0f;
        e = (X - pstar) / pscale;
    } else {
        MSGPUT("UNKNOWN DISTRIBUTION IN S/R CDFSTD");
        MSGPUT("ISWSTD = $$$");
        MSIINT(ISWSTD);
        MSGUSE(2);
        return -5.0f;
    }
    // exp(-85) is about 1e-37, close to the end of the normal single-precision range; smaller
    // probabilities are cut to 0.
    if (e > 85.0f) return 0.0f;
    if (!(e > kEps)) return 1.0f;
    return std::exp(-e);
}
