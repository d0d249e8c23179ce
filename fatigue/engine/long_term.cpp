// fatigue/engine/long_term.cpp
//
// TVLongTermResponse, and TVLTSP/TVLTSR with the long-term values they keep per block.
#include "fatigue/engine/long_term.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "fatigue/engine/exceedance.hpp"
#include "fatigue/model/run_state.hpp"
#include "storage/settings/settings_access.hpp"

namespace engine {
namespace {

// Turns sea-state moments into long-term stress amplitudes: each sea state contributes its cycles
// over the design life, spread over stress levels by a Rayleigh law, and the summed curve is read
// at the wanted probability or return period. TVLongTermResponse does this for one point and keeps
// nothing between calls. TVLTSP and TVLTSR both go through long_term_values, which on a computing
// call runs point_values per point and keeps ten results per block in point_state, then on every
// call copies out the one that the parameter code selects. A block therefore needs a call with
// callNo of 1 or less before later calls find values.
constexpr double kYear = 3.1536e7;
constexpr double kInvTwoPi = 0.15915494;

// The Weibull scale and shape through two (level, probability) points.
void two_level(float x1, float p1, float x2, float p2, float& scale, float& shape) {
    // Zero scale and shape mean no fit, which is what every early return leaves behind. With P(x)
    // = exp(-(x/scale)^shape), ln(-ln P) is a straight line in ln x, so two points fix both
    // parameters. Example: x 0.5 with P = exp(-0.25) and x 2 with P = exp(-4) give l1 = -1.386, l2
    // = 1.386, r = -1, hence scale 1 and shape 2.
    scale = shape = 0.0f;
    if (!(p1 > 0.0f) || !(x1 > 0.0f) || !(p2 > 0.0f) || !(x2 > 0.0f)) return;
    const float l1 = std::log(-std::log(p1)), l2 = std::log(-std::log(p2));
    // A probability of exactly 1 makes the inner logarithm 0 and the outer one infinite, and one
    // above 1 gives NaN; both stop here. l1 is the divisor of the next step, so 0 (p1 = 1/e) stops
    // too.
    if (l1 == 0.0f || !std::isfinite(l1) || !std::isfinite(l2)) return;
    const float r = l2 / l1;
    if (r == 1.0f) return;
    const float lnq = (r * std::log(x1) - std::log(x2)) / (r - 1.0f);
    scale = std::exp(lnq);
    const float den = std::log(x2) - lnq;
    shape = den != 0.0f ? l2 / den : 0.0f;
}

// The Weibull fit of FITLTD through the levels taken relative to the largest
// amplitude PMAX, the scale given back in the unit of the levels. The logarithms of
// levels of the size of stresses (1e7 and more) would leave the fit's single-
// precision sums with little but the rounding of their squares, and the long-term
// values would depend on the unit and the K-factors of the stresses. FITLTD's dummy
// parameters (fewer than three levels with a probability inside (0, 1)) are no
// scale of the levels and stay as they are.
void fit_relative(const std::vector<float>& X, const std::vector<double>& P, std::int32_t nlev, float pmax,
                  float (&par)[4]) {
    std::vector<float> x(X.size());
    for (std::size_t k = 0; k < X.size(); ++k) x[k] = X[k] / pmax;
    FITLTD(x, P, nlev, 0.0f, 1, par);
    std::int32_t usable = 0;
    for (const double p : P) usable += p > 0.0 && p < 1.0 ? 1 : 0;
    // Only the scale carries the unit of the levels; the shape depends on ratios of levels and
    // needs no conversion.
    if (usable >= 3) par[0] *= pmax;
}

}  // namespace

std::int32_t TVLongTermResponse(const LongTermInputs& in, LongTermOutputs& out) {
    const float eps = std::numeric_limits<float>::epsilon();
    const float tiny = std::numeric_limits<float>::min();
    for (auto* a : {&out.AMP, &out.NEX, &out.RP, &out.PEXP, &out.SMAX, &out.SMIN, &out.WSC, &out.WSH}) a->fill(0.0f);
    const std::size_t nsea = in.sea_probability.size();
    const bool real_levels = !in.real_exponents.empty();
    // The output lists hold five entries, so further requested levels are dropped. The list that
    // counts is the periods in period mode, else the real exponents when there are some, else the
    // integer ones.
    const std::int32_t nout = std::min<std::int32_t>(
        5, static_cast<std::int32_t>(in.period_mode ? in.periods.size()
                                                    : (real_levels ? in.real_exponents.size() : in.exponents.size())));
    // The numerical reading works on a pair of neighbouring levels, so there must be at least two.
    const std::int32_t nlev = std::max(in.levels, 2);
    // The index is 1-based and 0 stands for none. A negative value becomes a huge unsigned one, so
    // the range test below rejects it as well.
    const std::size_t v = static_cast<std::size_t>(in.worst_sea_state);
    bool computed = false;
    double N = 0.0, S = 0.0;
    std::vector<float> X0(static_cast<std::size_t>(nlev)), X(static_cast<std::size_t>(nlev));
    std::vector<double> E(static_cast<std::size_t>(nlev)), E0(static_cast<std::size_t>(nlev)),
        P(static_cast<std::size_t>(nlev)), P0(static_cast<std::size_t>(nlev));
    const double T = static_cast<double>(in.life) * kYear;
    if (v >= 1 && v <= nsea && in.sea_probability[v - 1] > 0.0f && in.m0[v - 1] > eps) {
        const double m0v = in.m0[v - 1], m2v = in.m2[v - 1];
        // Cycles spent in the worst sea state over the whole life. Example: 20 years are 6.3072e8
        // s; with m2/m0 = 1 and a sea-state probability of 0.01, n is about 1.004e6, and the
        // largest amplitude below becomes sqrt(2 ln n) = 5.26 times sqrt(m0).
        const double n = T * kInvTwoPi * in.sea_probability[v - 1] * std::sqrt(m2v / m0v);
        // At most one cycle in the worst sea state: no most probable largest amplitude.
        if (n > 1.0) {
            const float pmax = static_cast<float>(std::sqrt(2.0 * m0v * std::log(n)));
            // Evenly spaced levels with the top one at pmax: 10 levels and pmax 50 give 5, 10, ...
            // 50. X may be rescaled later, while X0 keeps these values for the results that refer
            // to PMAX.
            for (std::int32_t k = 1; k <= nlev; ++k)
                X0[static_cast<std::size_t>(k - 1)] = X[static_cast<std::size_t>(k - 1)] =
                    static_cast<float>(k) * pmax / static_cast<float>(nlev);
            // Sums over the counted sea states: N the cycles in the life, S the cycles per second,
            // E the cycles exceeding each level of X. The first pass also fills E0 for X0, which
            // does not change afterwards. N and S do not depend on the levels, so a repeated pass
            // gives them the same values.
            auto pass = [&](bool first) {
                N = S = 0.0;
                std::fill(E.begin(), E.end(), 0.0);
                if (first) std::fill(E0.begin(), E0.end(), 0.0);
                for (std::size_t j = 0; j < nsea; ++j) {
                    const std::int32_t d = in.cell_dir[j];
                    if (d < 1 || static_cast<std::size_t>(d) > in.dir_probability.size()) continue;
                    if (!(in.dir_probability[static_cast<std::size_t>(d - 1)] >= eps)) continue;
                    // Column ndirp + 1 takes all directions together; any other column takes only
                    // the sea states whose direction maps to it through active_index.
                    if (in.dir != in.ndirp + 1 && in.dir != in.active_index[static_cast<std::size_t>(d - 1)]) continue;
                    if (!(in.sea_probability[j] > 0.0f) || !(in.m0[j] > eps)) continue;
                    const double m0 = in.m0[j], m2 = in.m2[j];
                    const double nu = kInvTwoPi * std::sqrt(m2 / m0);
                    const double nj = T * in.sea_probability[j] * nu;
                    N += nj;
                    S += in.sea_probability[j] * nu;
                    const double sm = std::sqrt(m0);
                    // The levels rise, so once a term is exactly zero the higher ones
                    // are too: they would add nothing.
                    for (std::size_t k = 0; k < X.size(); ++k) {
                        // The Rayleigh chance that a cycle's amplitude exceeds the level, exp(-x^2
                        // / (2 m0)), times the cycles of this sea state.
                        const double term = nj * std::exp(-0.5 * (X[k] / sm) * (X[k] / sm));
                        if (term == 0.0) break;
                        E[k] += term;
                    }
                    if (first)
                        for (std::size_t k = 0; k < X0.size(); ++k) {
                            const double term = nj * std::exp(-0.5 * (X0[k] / sm) * (X0[k] / sm));
                            if (term == 0.0) break;
                            E0[k] += term;
                        }
                }
            };
            pass(true);
            // The direction filter can leave no sea state at all; N is then 0 and the divisions by
            // N and S must not be reached.
            if (N >= tiny) {
                for (std::size_t k = 0; k < X.size(); ++k) P[k] = E[k] / N, P0[k] = E0[k] / N;
                float xlimit = 0.0f, scale = 1.0f;
                std::int32_t iswltd = 1;
                // TVCHPR judges the probabilities and may ask for other levels through iadj and
                // scale. The loop ends when no change is asked for, or after five checks. The new
                // levels come from X0, not from X, so successive scales do not multiply up. E and
                // P must be recomputed after each change to keep matching X.
                for (int check = 0; check < 5; ++check) {
                    std::int32_t iadj = 0, ierr = 0;
                    TVCHPR(X, P, nlev, xlimit, iswltd, 1e-10f, 1e-8f, scale, iadj, ierr);
                    if (iadj == 0) break;
                    for (std::size_t k = 0; k < X.size(); ++k) X[k] = X0[k] * scale;
                    pass(false);
                    if (N < tiny) break;
                    for (std::size_t k = 0; k < X.size(); ++k) P[k] = E[k] / N;
                }
                if (N >= tiny) {
                    computed = true;
                    // Mean time between cycles in seconds. It links the two ways of asking: return
                    // period = Tbar / (p * kYear). With Tbar = 6.283 s, p = 1e-8 corresponds to
                    // 19.9 years.
                    const double Tbar = 1.0 / S;
                    float par0[4] = {}, par[4] = {};
                    // Two fits: the one through the unadjusted levels is only reported, as SCALE1
                    // and SHAPE1; the one through the adjusted levels is used for the amplitudes.
                    fit_relative(X0, P0, nlev, pmax, par0);
                    fit_relative(X, P, nlev, pmax, par);
                    out.SCALE1 = par0[0];
                    out.SHAPE1 = par0[1];
                    const float q = par[0], h = par[1];
                    out.PMAX = pmax;
                    out.PMIN = -pmax;
                    out.NEXMAX = static_cast<float>(E0.back());
                    out.EXPMAX = P0.back() > 0.0 ? static_cast<float>(-std::log10(P0.back())) : 0.0f;
                    out.RPMAX = P0.back() > 0.0 ? static_cast<float>(Tbar / (P0.back() * kYear)) : 0.0f;
                    for (std::int32_t i = 0; i < nout; ++i) {
                        const auto ii = static_cast<std::size_t>(i);
                        double p = 0.0;
                        if (in.period_mode) {
                            out.RP[ii] = in.periods[ii];
                            // A period of zero or less gives p = 0, and one shorter than Tbar
                            // gives p above 1. Both are passed over below, with the period still
                            // reported and the amplitude left at 0.
                            p = in.periods[ii] > 0.0f ? Tbar / (static_cast<double>(in.periods[ii]) * kYear) : 0.0;
                            out.PEXP[ii] = p > 0.0 ? static_cast<float>(-std::log10(p)) : 0.0f;
                        } else {
                            const double e = real_levels ? static_cast<double>(in.real_exponents[ii])
                                                         : static_cast<double>(in.exponents[ii]);
                            p = std::pow(10.0, -e);
                            out.PEXP[ii] = static_cast<float>(-e);
                            out.RP[ii] = static_cast<float>(Tbar / (p * kYear));
                        }
                        // A level outside (0, 1] is no probability per cycle: nothing to read off.
                        if (!(p > 0.0 && p <= 1.0)) continue;
                        // The fitted distribution is solved for the level, x = q * (-ln p)^(1/h).
                        // With q = 10, h = 1 and p = 1e-8 this is 10 * 18.42 = 184.2.
                        if (in.weibull_fit) {
                            // A shape of 0 is a failed fit (FITLTD has said so): no amplitude.
                            out.AMP[ii] = h > tiny ? static_cast<float>(q * std::pow(-std::log(p), 1.0 / h)) : 0.0f;
                            out.NEX[ii] = static_cast<float>(N * p);
                            out.WSC[ii] = q;
                            out.WSH[ii] = h;
                            continue;
                        }
                        // Probabilities fall as the levels rise, so k stops at the first level
                        // whose probability is no longer above p, or at nlev when all are. Both
                        // sides are compared in single precision so that a level meant to coincide
                        // with p is recognised as equal.
                        std::int32_t k = 0;
                        while (k < nlev && static_cast<float>(P[static_cast<std::size_t>(k)]) > static_cast<float>(p)) ++k;
                        std::int32_t a = 0, b = 1;   // zero-based pair
                        // An exact hit takes the level and its cycles directly. The pair a, b is
                        // then needed only for the two-point Weibull parameters.
                        if (k < nlev && static_cast<float>(P[static_cast<std::size_t>(k)]) == static_cast<float>(p)) {
                            out.AMP[ii] = X[static_cast<std::size_t>(k)];
                            out.NEX[ii] = static_cast<float>(E[static_cast<std::size_t>(k)]);
                            a = k == 0 ? 0 : k - 1;
                            b = k == 0 ? 1 : k;
                        } else {
                            // Outside the computed range the nearest pair is used and its line
                            // extended: the first two levels when p lies above all probabilities,
                            // the last two when it lies below them, which for 10 levels is a = 8,
                            // b = 9.
                            if (k == 0) a = 0, b = 1;
                            else if (k >= nlev) a = nlev - 2, b = nlev - 1;
                            else a = k - 1, b = k;
                            const double ea = E[static_cast<std::size_t>(a)], eb = E[static_cast<std::size_t>(b)];
                            out.NEX[ii] = static_cast<float>(N * p);
                            // Linear in the logarithm of the cycles. Example: 1000 cycles at level
                            // 40 and 10 at level 50 with N * p = 100 give 40 + 2.303 * 10 / 4.605
                            // = 45. A zero count has no logarithm and equal counts would divide by
                            // zero, so the amplitude then stays 0.
                            if (ea > 0.0 && eb > 0.0 && ea != eb)
                                out.AMP[ii] = static_cast<float>(X[static_cast<std::size_t>(a)] +
                                                                 (std::log(ea) - std::log(N * p)) *
                                                                     (X[static_cast<std::size_t>(b)] - X[static_cast<std::size_t>(a)]) /
                                                                     (std::log(ea) - std::log(eb)));
                        }
                        // Through the levels relative to PMAX, as the Weibull fit.
                        two_level(X[static_cast<std::size_t>(a)] / pmax, static_cast<float>(E[static_cast<std::size_t>(a)] / N),
                                  X[static_cast<std::size_t>(b)] / pmax, static_cast<float>(E[static_cast<std::size_t>(b)] / N),
                                  out.WSC[ii], out.WSH[ii]);
                        out.WSC[ii] *= pmax;
                    }
                }
            }
        }
    }
    (void)computed;
    const float st = in.static_stress;
    // All five entries are filled, even when nothing was computed: an entry without amplitude gets
    // the static stress as both maximum and minimum, or 0 with static_no.
    for (std::int32_t i = 0; i < 5; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        if (in.static_no) {
            out.SMAX[ii] = out.AMP[ii];
            out.SMIN[ii] = -out.AMP[ii];
        } else {
            out.SMAX[ii] = st + out.AMP[ii];
            out.SMIN[ii] = st - out.AMP[ii];
        }
        // For the equivalent stress the minimum is set equal to the maximum, so this must follow
        // both branches above.
        if (in.seq) out.SMIN[ii] = out.SMAX[ii];
    }
    for (std::int32_t i = 0; i < std::max(nout, 0); ++i) {
        const auto ii = static_cast<std::size_t>(i);
        // Static stress relative to the amplitude, plus one: static -30 with amplitude 60 gives
        // 1.5. Without static stress or amplitude the factor is 1, which also avoids the division
        // by zero.
        out.PEAK[ii] = std::fabs(st) > 0.0f && out.AMP[ii] != 0.0f ? std::fabs(st) / out.AMP[ii] + 1.0f : 1.0f;
    }
    return 0;
}

namespace {

// The ten kept values of one point, in the order of kLongTermParameterCodes.
using PointValues = std::array<float, 10>;
// These positions index PointValues and must stay in step with kLongTermParameterCodes: code 20 is
// at position 4 there, which is kAmp. Changing one order alone would hand out the wrong parameter.
enum : std::size_t { kScale, kShape, kMax, kMin, kAmp, kPeak, kPeriod, kLevel, kExceed, kStatic };

// LongTermPointValues: the kept values per block and point, and per block the point
// of the largest amplitude.
struct KeptBlock {
    std::vector<PointValues> points;
    std::int32_t largest_amplitude = 1;
};
struct LongTermPointState {
    std::map<std::int32_t, KeptBlock> blocks;
    std::int32_t largest_maximum = 1;
};
LongTermPointState& point_state() {
    // One instance serves both TVLTSP and TVLTSR, so computing a block through one replaces what
    // the other kept under the same block number.
    static LongTermPointState s;
    return s;
}

// The values of one point at the level of the VTF output definition (computing
// call), read through TVLongTermResponse at the worst sea state of the direction
// column D; WEIBULL selects the fitted reading (TVLTSP), else the numerical one.
PointValues point_values(const LongTermBlockInputs& in, std::size_t pt, std::int32_t D, float life, bool period_mode,
                         float exponent, float period, bool weibull) {
    PointValues val{};
    const std::size_t nsea = in.sea_probability.size();
    const float st = pt < in.static_stress.size() ? in.static_stress[pt] : 0.0f;
    const std::size_t ncol = static_cast<std::size_t>(in.ndirp) + 1;
    // The extreme table holds ndirp + 1 columns per point, column running fastest. With ndirp = 8,
    // the third point (pt = 2) and D = 9 are at 2 * 9 + 8 = 26.
    const std::size_t at = pt * ncol + static_cast<std::size_t>(D - 1);
    // The inputs are views, so these one-element arrays must live until TVLongTermResponse
    // returns.
    const std::array<float, 1> exponents{exponent}, periods{period};
    LongTermInputs li;
    li.sea_probability = in.sea_probability;
    li.cell_dir = in.cell_dir;
    li.dir_probability = in.dir_probability;
    li.active_index = in.active_index;
    // The moments are stored point after point. subspan does not check its range, so the caller
    // must have made sure that both tables cover this point.
    li.m0 = in.m0.subspan(pt * nsea, nsea);
    li.m2 = in.m2.subspan(pt * nsea, nsea);
    // A point outside the table gets worst sea state 0, which yields no amplitude.
    li.worst_sea_state = at < in.extreme.size() ? in.extreme[at] : 0;
    li.ndirp = in.ndirp;
    li.dir = D;
    li.static_stress = st;
    li.life = life;
    li.levels = in.levels;
    li.real_exponents = exponents;
    li.periods = periods;
    li.period_mode = period_mode;
    li.weibull_fit = weibull;
    li.static_no = in.static_no;
    li.seq = in.seq;
    LongTermOutputs o;
    TVLongTermResponse(li, o);
    val[kScale] = o.WSC[0];
    val[kShape] = o.WSH[0];
    val[kMax] = o.SMAX[0];
    val[kMin] = o.SMIN[0];
    val[kAmp] = o.AMP[0];
    val[kPeak] = o.PEAK[0];
    val[kPeriod] = o.RP[0];
    // PEXP is -e in exponent mode but -log10(p) in period mode; the absolute value gives 8 for a
    // probability of 1e-8 in both.
    val[kLevel] = std::fabs(o.PEXP[0]);
    val[kExceed] = o.NEX[0];
    val[kStatic] = st;
    return val;
}

void long_term_values(const LongTermBlockInputs& in, std::int32_t npts, std::int32_t callNo, std::int32_t block,
                      std::span<float> out, std::int32_t& status, bool weibull) {
    status = 0;
    fatigue::RunStateCommon& s = fatigue::run_state();
    LongTermPointState& ps = point_state();
    const std::size_t n = static_cast<std::size_t>(std::max(npts, 0));
    // Only this branch reads the direction, the level and the weibull flag. Changing them between
    // calls has no effect on a block until it is computed again.
    if (callNo <= 1) {
        float life = 0.0f;
        HXGERC("FATIGUE LIFE", life);
        const std::int32_t choice = s.vtf.longTermDirectionSelector;
        // Selectors below 2 mean all directions; from 2 on they are the column plus one, capped at
        // the all-directions column. With ndirp = 8, selector 2 gives column 1, 9 gives 8, and 10
        // or more gives 9.
        const std::int32_t D = choice < 2 ? in.ndirp + 1 : std::min(choice - 1, in.ndirp + 1);
        const bool period_mode = s.vtf.longTermByExponent == 0;
        KeptBlock& kb = ps.blocks[block];
        // Old values of the block are wiped first, so points that are not computed read as zero
        // rather than as leftovers.
        kb.points.assign(n, PointValues{});
        const std::size_t nsea = in.sea_probability.size();
        const bool sized = in.m0.size() >= n * nsea && in.m2.size() >= n * nsea;
        float best = 0.0f;
        kb.largest_amplitude = 1;
        for (std::size_t pt = 0; pt < n && sized; ++pt) {
            kb.points[pt] = point_values(in, pt, D, life, period_mode, s.long_term.VtfProbabilityExponent,
                                         s.long_term.VtfReturnPeriod, weibull);
            // Strictly greater, so the first of equal points wins, and point 1 remains when no
            // amplitude is above 0.
            if (kb.points[pt][kAmp] > best) {
                best = kb.points[pt][kAmp];
                kb.largest_amplitude = static_cast<std::int32_t>(pt) + 1;
            }
        }
    }
    // A lookup that does not create the block: one never computed gives a null v below and zeros
    // in the output.
    const auto it = ps.blocks.find(block);
    const std::int32_t code = s.vtf.parameterCode;
    const auto slot = std::find(kLongTermParameterCodes.begin(), kLongTermParameterCodes.end(), code);
    float best = 0.0f;
    ps.largest_maximum = 1;
    for (std::size_t pt = 0; pt < n && pt < out.size(); ++pt) {
        const PointValues* v = it != ps.blocks.end() && pt < it->second.points.size() ? &it->second.points[pt] : nullptr;
        float x = 0.0f;
        if (v && slot != kLongTermParameterCodes.end())
            x = (*v)[static_cast<std::size_t>(slot - kLongTermParameterCodes.begin())];
        else if (v && code == kLargestAmplitudePoint)
            x = static_cast<float>(it->second.largest_amplitude);
        out[pt] = x;
        // The first point always sets the starting value, so a block with only negative maxima is
        // ranked correctly: -5 and -3 give point 2. This runs for every parameter code, not just
        // that of the maximum.
        if (v && (pt == 0 || (*v)[kMax] > best)) {
            best = (*v)[kMax];
            ps.largest_maximum = static_cast<std::int32_t>(pt) + 1;
        }
    }
}

}  // namespace

void TVLTSP(const LongTermBlockInputs& in, std::int32_t npts, std::int32_t callNo, std::int32_t block,
            std::span<float> out, std::int32_t& status) {
    long_term_values(in, npts, callNo, block, out, status, true);
}

void TVLTSR(const LongTermBlockInputs& in, std::int32_t npts, std::int32_t callNo, std::int32_t block,
            std::span<float> out, std::int32_t& status) {
    long_term_values(in, npts, callNo, block, out, status, false);
}

std::int32_t long_term_largest_maximum_point() { return point_state().largest_maximum; }

// After this, a block must be computed again with callNo of 1 or less; until then its values read
// as 0.
void reset_long_term_point_values() { point_state() = LongTermPointState{}; }

}  // namespace engine
