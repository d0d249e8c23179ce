// fatigue/engine/exceedance.cpp
//
// The stress statistics of a check point. The Weibull fit of the long-term stress
// ranges is the long-term statistics' FITLTD, fed with ten levels.
#include "fatigue/engine/exceedance.hpp"

#include <cmath>
#include <vector>

#include "numerics/machine_constants.hpp"

namespace {

// Turns spectral moments of a narrow-band Gaussian stress into cycle counts, largest amplitudes,
// level exceedances and Weibull parameters. The moments m0 and m2 give a zero-crossing period, the
// period gives cycles over the life, and Rayleigh tails spread those cycles over stress levels. A
// Weibull scale and shape then come either from a ten-level fit summed over sea states or from a
// line through two levels. Moments describe amplitudes, so levels are doubled wherever a stress
// range is handed on. Results go to reference arguments, and most degenerate inputs yield zeros
// instead of an error.
constexpr float kSecondsPerYear = 3.1536e7f;
// The seconds of a year divided by 2 pi, so multiplying by the angular frequency sqrt(m2/m0) gives
// cycles per year directly.
constexpr float kSecondsPerRadianYear = 5019110.0f;

// Single-precision relative spacing, about 1.2e-7, fetched once and used here as an absolute floor
// for moments, periods and probabilities.
float eps() {
    static const float e = R1MACH(4);
    return e;
}

void level_message(engine::MessageList& m, const char* head, std::int32_t i, float level, float xlimit) {
    m.put(head);
    m.put("RSPLEV( $$$ ) = $$$$$$G$$$$$$");
    m.field_int(i);
    m.field_real(level);
    m.put("XLIMIT = $$$$$$G$$$$$$");
    m.field_real(xlimit);
    m.use(5);
}

}  // namespace

namespace engine {

// Sets ncyc as well as returning the amplitude sqrt(2 m0 ln ncyc). With m0 = 4 and ncyc = 2981 (ln
// = 8) the result is 8.
float most_probable_largest(float m0, float m2, float prob, float life, float& ncyc) {
    if (m0 <= 1e-30f) {
        ncyc = 0.0f;
        return 0.0f;
    }
    const float two_pi = 2.0f * 3.1415927f;
    const float tz = m2 <= eps() ? 0.0f : two_pi * std::sqrt(m0 / m2);
    ncyc = tz > eps() ? (kSecondsPerYear * life / tz) * prob : 0.0f;
    // At one cycle or fewer the logarithm is zero or negative, so the root would vanish or be
    // undefined; 0 is returned.
    return ncyc > 1.0f ? std::sqrt(2.0f * m0 * std::log(ncyc)) : 0.0f;
}

}  // namespace engine

// Only the first six characters of option count. STRESS writes out[0] alone, PROBEX writes nlev
// values, and any other option just sets ncyc.
void TVExceedance(std::string_view option, float m0, float m2, float prob, float life, std::int32_t nlev,
                  std::span<const float> lev, std::span<float> out, float& ncyc) {
    const bool stress = option.substr(0, 6) == "STRESS";
    const bool probex = option.substr(0, 6) == "PROBEX";
    if (m0 <= 1e-30f) {
        ncyc = 0.0f;
        if (stress) out[0] = 0.0f;
        if (probex)
            for (std::int32_t k = 0; k < nlev; ++k) out[static_cast<std::size_t>(k)] = 0.0f;
        return;
    }
    const float two_pi = 2.0f * 3.1415927f;
    const float tz = m2 <= eps() ? 0.0f : two_pi * std::sqrt(m0 / m2);
    ncyc = tz > eps() ? (kSecondsPerYear * life / tz) * prob : 0.0f;
    if (stress) {
        out[0] = engine::most_probable_largest(m0, m2, prob, life, ncyc);
    } else if (probex) {
        const float sigma = std::sqrt(m0);
        for (std::int32_t k = 0; k < nlev; ++k) {
            const float r = lev[static_cast<std::size_t>(k)] / sigma;
            // Rayleigh tail: a level of two sigma is exceeded by exp(-2), about 13.5 percent, of
            // the cycles.
            out[static_cast<std::size_t>(k)] = ncyc * std::exp(-(r * r) / 2.0f);
        }
    }
}

void TVWBFT(const engine::WeibullFitInputs& in, float life, float& scale, float& shape, float& sref,
            std::int32_t& flag, engine::MessageList& messages) {
    flag = 0;
    // Cleared first, so each early return below leaves zeros, which mean that nothing was fitted.
    scale = shape = sref = 0.0f;
    const float e = eps();
    const std::int32_t v = in.extreme_sea_state;
    // The sea state number counts from 1; 0 or a number past the table ends the fit.
    if (v < 1 || static_cast<std::size_t>(v) > in.probability.size()) return;
    const std::size_t vi = static_cast<std::size_t>(v - 1);
    if (in.probability[vi] <= 0.0f || in.m0[vi] <= e) return;
    const float n = kSecondsPerRadianYear * life * in.probability[vi] * std::sqrt(in.m2[vi] / in.m0[vi]);
    // At most one cycle of the worst sea state: no distribution to fit.
    if (!(n > 1.0f)) return;
    const float pmax = std::sqrt(2.0f * in.m0[vi] * std::log(n));
    float x[10], S[10] = {};
    // Ten equal steps up to the largest amplitude of the chosen sea state: pmax = 50 gives 5, 10,
    // ... 50.
    for (std::int32_t k = 0; k < 10; ++k) x[k] = static_cast<float>(k + 1) * pmax / 10.0f;
    float N = 0.0f;
    for (std::size_t j = 0; j < in.probability.size(); ++j) {
        const std::int32_t d = j < in.cell_dir.size() ? in.cell_dir[j] : 0;
        // Places beyond the environment's sea states carry no direction.
        if (d < 1 || static_cast<std::size_t>(d) > in.dir_prob.size()) continue;
        // Sea states of directions with practically no probability add neither to the level sums
        // nor to N, so both stay on the same population.
        if (in.dir_prob[static_cast<std::size_t>(d - 1)] < e) continue;
        const float m0 = in.m0[j];
        if (m0 <= e) continue;
        const float nj = kSecondsPerRadianYear * life * in.probability[j] * std::sqrt(in.m2[j] / m0);
        N += nj;
        const float sigma = std::sqrt(m0);
        for (std::int32_t k = 0; k < 10; ++k) {
            const float r = x[k] / sigma;
            const float t = nj * std::exp(-(r * r) / 2.0f);
            // Levels rise with k, so once the tail underflows to zero the higher levels would add
            // nothing either.
            if (t == 0.0f) break;
            S[k] += t;
        }
    }
    // Can still be zero here, since the direction filter may drop the very sea state that set
    // pmax; it also guards the division below.
    if (!(N > 0.0f)) return;
    float rsplev[10];
    double qlong[10];
    for (std::int32_t k = 0; k < 10; ++k) {
        rsplev[k] = 2.0f * x[k];
        // Exceedance probability over all sea states, each weighted by its own number of cycles.
        qlong[k] = static_cast<double>(S[k] / N);
    }
    float par[4] = {};
    response::fit_long_term(rsplev, qlong, 10, 0.0f, 1, par, messages);
    scale = par[0];
    shape = par[1];
    sref = rsplev[9];
}

// Solves P = exp(-(s/scale)^shape) through two points, with i and j indexing the arrays directly.
// Ranges 10 and 20 with probabilities exp(-2) and exp(-4) give r = 2, scale = 5 and shape = 1.
void TVWeibullTwoLevel(const engine::ExceedanceLevels& pex, std::int32_t i, std::int32_t j, float ntot, float& scale,
                       float& shape) {
    const float p1 = pex.exceedances[static_cast<std::size_t>(i)] / ntot;
    const float p2 = pex.exceedances[static_cast<std::size_t>(j)] / ntot;
    const float s1 = 2.0f * pex.level[static_cast<std::size_t>(i)];
    const float s2 = 2.0f * pex.level[static_cast<std::size_t>(j)];
    scale = shape = 0.0f;
    if (!(p1 > 0.0f) || !(s1 > 0.0f) || !(p2 > 0.0f) || !(s2 > 0.0f)) return;
    const float l1 = std::log(-std::log(p1));
    // A probability of 1 gives an infinite value and one above 1 gives NaN; the finite checks
    // below reject both.
    const float l2 = std::log(-std::log(p2));
    // p1 = 1/e or equal transformed values: no line through the two levels.
    if (l1 == 0.0f || !std::isfinite(l1) || !std::isfinite(l2)) return;
    const float r = l2 / l1;
    if (r == 1.0f) return;
    const float lnq = (r * std::log(s1) - std::log(s2)) / (r - 1.0f);
    scale = std::exp(lnq);
    const float den = std::log(s2) - lnq;
    shape = den != 0.0f ? l2 / den : 0.0f;
}

// Finds the stress range exceeded with probability p, and the neighbouring levels i and j = i + 1.
// Entries are used from index 1 to nlev, and the search relies on probability rising with the
// index.
void TVLevelBracket(const engine::ExceedanceLevels& pex, std::int32_t nlev, float p, float ntot, std::int32_t& i,
                    std::int32_t& j, float& srange, float& nex) {
    i = j = 0;
    srange = nex = 0.0f;
    if (p <= 0.0f || p > 1.0f || nlev < 2) return;
    const auto prob = [&](std::int32_t k) { return pex.probability[static_cast<std::size_t>(k)]; };
    std::int32_t k = 1;
    while (k <= nlev && !(p <= prob(k))) ++k;
    if (k <= nlev && p == prob(k)) {
        srange = 2.0f * pex.level[static_cast<std::size_t>(k)];
        nex = pex.exceedances[static_cast<std::size_t>(k)];
        // An exact hit needs no interpolation, but a valid pair is still returned: at the last
        // level it is nlev - 1 and nlev.
        i = k < nlev ? k : nlev - 1;
        j = i + 1;
        return;
    }
    if (k > nlev) {
        // Beyond either end of the table the nearest two levels are used, so the formula below
        // extrapolates.
        i = nlev - 1;
    } else if (k == 1) {
        i = 1;
    } else {
        i = k - 1;
    }
    j = i + 1;
    nex = ntot * p;
    const float Li = std::log(pex.level[static_cast<std::size_t>(i)]);
    const float Lj = std::log(pex.level[static_cast<std::size_t>(j)]);
    const float Ni = std::log(pex.exceedances[static_cast<std::size_t>(i)]);
    const float Nj = std::log(pex.exceedances[static_cast<std::size_t>(j)]);
    // Linear in log level against log exceedances. Levels 100 and 10 with exceedances 1 and 100
    // give, for nex = 10, a level of 31.6 and a range of 63.2.
    float y = Lj + (Li - Lj) * (Nj - std::log(nex)) / (Nj - Ni);
    // Keeps the level at 1 or more, so the returned range is never below 2.
    if (y < 0.0f) y = 0.0f;
    srange = 2.0f * std::exp(y);
}

namespace engine {

// Rescales when the last level's probability lies outside plo..phi: it estimates the level whose
// probability is midway between them and multiplies scale by its ratio to the last level. iadj =
// -1 reports a changed scale; ierr = -1 reports no usable pair, with scale set to 1.
void check_pairs(std::span<const float> RSPLEV, std::span<const double> QLONG, std::int32_t nrsp, float& XLIMIT,
                 std::int32_t& ISWLTD, float plo, float phi, float& scale, std::int32_t& iadj, std::int32_t& ierr,
                 MessageList& messages) {
    iadj = ierr = 0;
    ISWLTD = 1;
    XLIMIT = 0.0f;
    const float last = static_cast<float>(QLONG[static_cast<std::size_t>(nrsp - 1)]);
    if (last >= plo && last <= phi) return;
    std::vector<float> X, Y;
    for (std::int32_t i = 1; i <= nrsp; ++i) {
        const float level = RSPLEV[static_cast<std::size_t>(i - 1)];
        if (level <= XLIMIT) {
            level_message(messages, "ERROR IN INPUT TO S/R TVCHPR:", i, level, XLIMIT);
            continue;
        }
        const float q = static_cast<float>(QLONG[static_cast<std::size_t>(i - 1)]);
        // Only probabilities strictly between 0 and 1 have a finite ln(-ln q).
        if (!(q > 0.0f && q < 1.0f)) continue;
        X.push_back(std::log(level - XLIMIT));
        Y.push_back(static_cast<float>(std::log(-std::log(static_cast<double>(q)))));
    }
    if (X.empty()) {
        messages.put("ERROR IN INPUT TO S/R TVCHPR, NO LEGAL PAIRS");
        messages.put("OF RESPONSE AND PROBABILITY FOUND IN INPUT");
        messages.use(5);
        scale = 1.0f;
        ierr = -1;
        return;
    }
    // On this axis a smaller probability gives a larger value, so Y grows with the level when
    // probabilities fall.
    const float yt = static_cast<float>(std::log(-std::log((static_cast<double>(plo) + phi) * 0.5)));
    const std::size_t m = X.size();
    float r;
    if (yt <= Y[0]) {
        // A target outside the collected pairs is not extrapolated; half the first level or one
        // and a half times the last is taken.
        r = 0.5f * std::exp(X[0]);
    } else if (yt >= Y[m - 1]) {
        r = 1.5f * std::exp(X[m - 1]);
    } else {
        std::size_t j = 1;
        while (j < m && !(Y[j] > yt)) ++j;
        if (j >= m) j = m - 1;
        r = std::exp(X[j - 1] + (X[j] - X[j - 1]) * (yt - Y[j - 1]) / (Y[j] - Y[j - 1]));
    }
    // If the last level is 200 and the target level is 100, scale is halved.
    scale = scale * r / RSPLEV[static_cast<std::size_t>(nrsp - 1)];
    iadj = -1;
}

}  // namespace engine

void TVCHPR(std::span<const float> RSPLEV, std::span<const double> QLONG, std::int32_t nrsp, float& XLIMIT,
            std::int32_t& ISWLTD, float plo, float phi, float& scale, std::int32_t& iadj, std::int32_t& ierr) {
    // Collects the messages locally and issues them after the check, for callers without a list of
    // their own.
    engine::MessageList messages;
    engine::check_pairs(RSPLEV, QLONG, nrsp, XLIMIT, ISWLTD, plo, phi, scale, iadj, ierr, messages);
    messages.issue();
}
