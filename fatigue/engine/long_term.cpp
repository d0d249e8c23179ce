// fatigue/engine/long_term.cpp
//
// TVLongTermResponse.
#include "fatigue/engine/long_term.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "fatigue/engine/exceedance.hpp"

namespace engine {
namespace {

constexpr double kYear = 3.1536e7;
constexpr double kInvTwoPi = 0.15915494;

// The Weibull scale and shape through two (level, probability) points.
void two_level(float x1, float p1, float x2, float p2, float& scale, float& shape) {
    scale = shape = 0.0f;
    if (!(p1 > 0.0f) || !(x1 > 0.0f) || !(p2 > 0.0f) || !(x2 > 0.0f)) return;
    const float l1 = std::log(-std::log(p1)), l2 = std::log(-std::log(p2));
    if (l1 == 0.0f || !std::isfinite(l1) || !std::isfinite(l2)) return;
    const float r = l2 / l1;
    if (r == 1.0f) return;
    const float lnq = (r * std::log(x1) - std::log(x2)) / (r - 1.0f);
    scale = std::exp(lnq);
    const float den = std::log(x2) - lnq;
    shape = den != 0.0f ? l2 / den : 0.0f;
}

}  // namespace

std::int32_t TVLongTermResponse(const LongTermInputs& in, LongTermOutputs& out) {
    const float eps = std::numeric_limits<float>::epsilon();
    const float tiny = std::numeric_limits<float>::min();
    for (auto* a : {&out.AMP, &out.NEX, &out.RP, &out.PEXP, &out.SMAX, &out.SMIN, &out.WSC, &out.WSH}) a->fill(0.0f);
    const std::size_t nsea = in.sea_probability.size();
    const std::int32_t nout = std::min<std::int32_t>(
        5, static_cast<std::int32_t>(in.period_mode ? in.periods.size() : in.exponents.size()));
    const std::int32_t nlev = std::max(in.levels, 2);
    const std::size_t v = static_cast<std::size_t>(in.worst_sea_state);
    bool computed = false;
    double N = 0.0, S = 0.0;
    std::vector<float> X0(static_cast<std::size_t>(nlev)), X(static_cast<std::size_t>(nlev));
    std::vector<double> E(static_cast<std::size_t>(nlev)), E0(static_cast<std::size_t>(nlev)),
        P(static_cast<std::size_t>(nlev)), P0(static_cast<std::size_t>(nlev));
    const double T = static_cast<double>(in.life) * kYear;
    if (v >= 1 && v <= nsea && in.sea_probability[v - 1] > 0.0f && in.m0[v - 1] > eps) {
        const double m0v = in.m0[v - 1], m2v = in.m2[v - 1];
        const double n = T * kInvTwoPi * in.sea_probability[v - 1] * std::sqrt(m2v / m0v);
        // At most one cycle in the worst sea state: no most probable largest amplitude.
        if (n > 1.0) {
            const float pmax = static_cast<float>(std::sqrt(2.0 * m0v * std::log(n)));
            for (std::int32_t k = 1; k <= nlev; ++k)
                X0[static_cast<std::size_t>(k - 1)] = X[static_cast<std::size_t>(k - 1)] =
                    static_cast<float>(k) * pmax / static_cast<float>(nlev);
            auto pass = [&](bool first) {
                N = S = 0.0;
                std::fill(E.begin(), E.end(), 0.0);
                if (first) std::fill(E0.begin(), E0.end(), 0.0);
                for (std::size_t j = 0; j < nsea; ++j) {
                    const std::int32_t d = in.cell_dir[j];
                    if (d < 1 || static_cast<std::size_t>(d) > in.dir_probability.size()) continue;
                    if (!(in.dir_probability[static_cast<std::size_t>(d - 1)] >= eps)) continue;
                    if (in.dir != in.ndirp + 1 && in.dir != in.active_index[static_cast<std::size_t>(d - 1)]) continue;
                    if (!(in.sea_probability[j] > 0.0f) || !(in.m0[j] > eps)) continue;
                    const double m0 = in.m0[j], m2 = in.m2[j];
                    const double nu = kInvTwoPi * std::sqrt(m2 / m0);
                    const double nj = T * in.sea_probability[j] * nu;
                    N += nj;
                    S += in.sea_probability[j] * nu;
                    const double sm = std::sqrt(m0);
                    for (std::size_t k = 0; k < X.size(); ++k) {
                        E[k] += nj * std::exp(-0.5 * (X[k] / sm) * (X[k] / sm));
                        if (first) E0[k] += nj * std::exp(-0.5 * (X0[k] / sm) * (X0[k] / sm));
                    }
                }
            };
            pass(true);
            if (N >= tiny) {
                for (std::size_t k = 0; k < X.size(); ++k) P[k] = E[k] / N, P0[k] = E0[k] / N;
                float xlimit = 0.0f, scale = 1.0f;
                std::int32_t iswltd = 1;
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
                    const double Tbar = 1.0 / S;
                    float par0[4] = {}, par[4] = {};
                    FITLTD(X0, P0, nlev, 0.0f, 1, par0);
                    FITLTD(X, P, nlev, 0.0f, 1, par);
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
                            p = in.periods[ii] > 0.0f ? Tbar / (static_cast<double>(in.periods[ii]) * kYear) : 0.0;
                            out.PEXP[ii] = p > 0.0 ? static_cast<float>(-std::log10(p)) : 0.0f;
                        } else {
                            p = std::pow(10.0, -in.exponents[ii]);
                            out.PEXP[ii] = static_cast<float>(-in.exponents[ii]);
                            out.RP[ii] = static_cast<float>(Tbar / (p * kYear));
                        }
                        if (in.weibull_fit) {
                            const double inv = h > tiny ? 1.0 / h : 0.0;
                            out.AMP[ii] = static_cast<float>(q * std::pow(-std::log(p), inv));
                            out.NEX[ii] = static_cast<float>(N * p);
                            out.WSC[ii] = q;
                            out.WSH[ii] = h;
                            continue;
                        }
                        if (!(p > 0.0 && p <= 1.0)) continue;
                        std::int32_t k = 0;
                        while (k < nlev && static_cast<float>(P[static_cast<std::size_t>(k)]) > static_cast<float>(p)) ++k;
                        std::int32_t a = 0, b = 1;   // zero-based pair
                        if (k < nlev && static_cast<float>(P[static_cast<std::size_t>(k)]) == static_cast<float>(p)) {
                            out.AMP[ii] = X[static_cast<std::size_t>(k)];
                            out.NEX[ii] = static_cast<float>(E[static_cast<std::size_t>(k)]);
                            a = k == 0 ? 0 : k - 1;
                            b = k == 0 ? 1 : k;
                        } else {
                            if (k == 0) a = 0, b = 1;
                            else if (k >= nlev) a = nlev - 2, b = nlev - 1;
                            else a = k - 1, b = k;
                            const double ea = E[static_cast<std::size_t>(a)], eb = E[static_cast<std::size_t>(b)];
                            out.NEX[ii] = static_cast<float>(N * p);
                            if (ea > 0.0 && eb > 0.0 && ea != eb)
                                out.AMP[ii] = static_cast<float>(X[static_cast<std::size_t>(a)] +
                                                                 (std::log(ea) - std::log(N * p)) *
                                                                     (X[static_cast<std::size_t>(b)] - X[static_cast<std::size_t>(a)]) /
                                                                     (std::log(ea) - std::log(eb)));
                        }
                        two_level(X[static_cast<std::size_t>(a)], static_cast<float>(E[static_cast<std::size_t>(a)] / N),
                                  X[static_cast<std::size_t>(b)], static_cast<float>(E[static_cast<std::size_t>(b)] / N),
                                  out.WSC[ii], out.WSH[ii]);
                    }
                }
            }
        }
    }
    (void)computed;
    const float st = in.static_stress;
    for (std::int32_t i = 0; i < 5; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        if (in.static_no) {
            out.SMAX[ii] = out.AMP[ii];
            out.SMIN[ii] = -out.AMP[ii];
        } else {
            out.SMAX[ii] = st + out.AMP[ii];
            out.SMIN[ii] = st - out.AMP[ii];
        }
        if (in.seq) out.SMIN[ii] = out.SMAX[ii];
    }
    for (std::int32_t i = 0; i < std::max(nout, 0); ++i) {
        const auto ii = static_cast<std::size_t>(i);
        out.PEAK[ii] = std::fabs(st) > 0.0f && out.AMP[ii] != 0.0f ? std::fabs(st) / out.AMP[ii] + 1.0f : 1.0f;
    }
    return 0;
}

}  // namespace engine
