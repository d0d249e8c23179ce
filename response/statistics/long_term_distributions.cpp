// response/statistics/long_term_distributions.cpp
//
// The long-term kernel. The Weibull fit transforms the pairs to ln(-ln Q) against
// ln(level - XLIMIT) and fits a line through LSFIT's weighted sums; the combination
// over directions weights each direction by its probability over its mean response
// period (its share of the response cycles).
#include "response/statistics/long_term_distributions.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "response/statistics/least_squares_fit.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"

namespace {

// The smallest positive single-precision number.
constexpr float kEps = std::numeric_limits<float>::min();

// The sink is either a recorded MessageList, for the fit, or Direct, for CHCKPR, so both give the
// same text. Every field follows the text line whose placeholders it fills.
template <class Sink>
void level_message(Sink& m, const char* head, std::int32_t i, float level, float xlimit) {
    m.put(head);
    m.put("RSPLEV( $$$ ) = $$$$$$G$$$$$$");
    m.field_int(i);
    m.field_real(level);
    m.put("XLIMIT = $$$$$$G$$$$$$");
    m.field_real(xlimit);
    m.use(5);
}

// The message routines themselves, in the shape of a recorded list.
struct Direct {
    void put(std::string_view t) { MSGPUT(t); }
    void field_int(std::int32_t v) { MSIINT(v); }
    void field_real(float v) { MSIREA(v); }
    void use(std::int32_t s) { MSGUSE(s); }
};

void two_lines(const char* a, const char* b, std::int32_t severity) {
    MSGPUT(a);
    MSGPUT(b);
    MSGUSE(severity);
}

// Linear through (x1, y1), (x2, y2) at t; a vertical pair gives y1.
float line_at(float x1, float y1, float x2, float y2, float t) {
    // t may lie outside x1..x2; the same formula then extrapolates, which RSTINT relies on at the
    // table ends.
    const float dx = x2 - x1;
    return dx != 0.0f ? y1 + (y2 - y1) * (t - x1) / dx : y1;
}

}  // namespace

namespace response {

void fit_long_term(std::span<const float> RSPLEV, std::span<const double> QLONG, std::int32_t nrsp, float XLIMIT,
                   std::int32_t ISWLTD, std::span<float> par, services::MessageList& messages) {
    if (ISWLTD != 1 && ISWLTD != 2) {
        messages.put("ERROR IN INPUT TO S/R FITLTD:");
        messages.put("ISWLTD = $$$");
        messages.field_int(ISWLTD);
        messages.use(5);
        for (std::size_t k = 0; k < 4; ++k) par[k] = 0.0f;
        return;
    }
    // The sum of the squares 1..nrsp, 385 for ten levels, so the weights i*i/385 add up to 1 when
    // no pair is skipped.
    const std::int32_t sum_sq = nrsp * (nrsp + 1) * (2 * nrsp + 1) / 6;
    const float w0 = 1.0f / static_cast<float>(sum_sq);
    std::vector<float> X, Y, W;
    X.reserve(static_cast<std::size_t>(nrsp));
    Y.reserve(static_cast<std::size_t>(nrsp));
    W.reserve(static_cast<std::size_t>(nrsp));
    for (std::int32_t i = 1; i <= nrsp; ++i) {
        const float d = RSPLEV[static_cast<std::size_t>(i - 1)] - XLIMIT;
        // The logarithm below needs a positive distance from XLIMIT. A refused pair is reported
        // and skipped, and the fit goes on with the rest.
        if (d <= 0.0f) {
            level_message(messages, "ERROR IN INPUT TO S/R FITLTD:", i, RSPLEV[static_cast<std::size_t>(i - 1)], XLIMIT);
            continue;
        }
        const double q = QLONG[static_cast<std::size_t>(i - 1)];
        // ln(-ln Q) is not finite for Q of 1 or more: such a pair is refused like Q <= 0.
        if (q <= 0.0 || q >= 1.0) {
            messages.put("ERROR IN INPUT TO S/R FITLTD:");
            messages.put("QLONG( $$$ ) = $$$$$$G$$$$$$");
            messages.field_int(i);
            messages.field_real(static_cast<float>(q));
            messages.use(5);
            continue;
        }
        // Q = exp(-(d / A)^B) becomes the straight line ln(-ln Q) = B ln d - B ln A, so the slope
        // is B and the intercept -B ln A.
        X.push_back(std::log(d));
        // Both logarithms are taken in double precision, because a very small Q would become zero
        // if it were narrowed first.
        Y.push_back(static_cast<float>(std::log(-std::log(q))));
        // The weight follows the level's own index, not its place among the accepted pairs, so
        // skipping a pair leaves the other weights unchanged.
        W.push_back(static_cast<float>(i * i) * w0);
    }
    const std::int32_t accepted = static_cast<std::int32_t>(X.size());
    if (accepted < 3) {
        messages.put("WARNING FROM S/R FITLTD: INSUFFICIENT DATA");
        messages.put("POINTS TO FIT DISTRIBUTION, NRSPXX = $$$");
        messages.field_int(accepted);
        messages.put("DUMMY DISTRIBUTION PARAMETERS RETURN");
        messages.use(2);
        par[0] = 1.0f;
        par[1] = 1.0f;
        par[2] = 0.0f;
        return;
    }
    float b = 0.0f, a = 0.0f, sd = 0.0f;
    std::int32_t status = 0;
    // The solver returns the slope first, here b, then the intercept a. The scale follows as
    // exp(-a / b): a slope of 2 and an intercept of -2.197 give exp(1.0986), or 3.
    least_squares_fit(X, Y, W, 1, accepted, b, a, sd, status);
    // The version without messages is used so that these lines enter the list in their proper
    // order. Status 2 passes without a message and shows only as a negative residual.
    if (status == 1) {
        messages.put(kLsfitDivisorLines[0]);
        messages.put(kLsfitDivisorLines[1]);
        messages.use(kLsfitSeverity);
        messages.put("ERROR IN S/R FITLTD: LEAST SQUARES FIT OF");
        messages.put("WEIBULL DISTRIBUTION HAS FAILED");
        messages.use(5);
    }
    // A failed fit leaves a zero slope: no scale can be derived from it.
    par[0] = b != 0.0f ? std::exp(-a / b) : 0.0f;
    // The slope sits in par[1] for the two-parameter form but in par[2] for the other, where
    // par[1] holds the location. CDFLTD and GETRSP read the same layout.
    if (ISWLTD == 1) {
        par[1] = b;
        par[2] = sd;
    } else {
        par[1] = XLIMIT;
        par[2] = b;
        par[3] = sd;
    }
}

}  // namespace response

void FITLTD(std::span<const float> RSPLEV, std::span<const double> QLONG, std::int32_t nrsp, float XLIMIT,
            std::int32_t ISWLTD, std::span<float> par) {
    services::MessageList messages;
    response::fit_long_term(RSPLEV, QLONG, nrsp, XLIMIT, ISWLTD, par, messages);
    messages.issue();
}

void CHCKPR(std::span<const float> RSPLEV, std::span<const double> QLONG, std::int32_t nrsp, float XLIMIT,
            std::int32_t ISWLTD, float QLOW, float QHIGH, float& level_scale, bool& redo, std::int32_t& status) {
    redo = false;
    status = 0;
    const float last = static_cast<float>(QLONG[static_cast<std::size_t>(nrsp - 1)]);
    // Both limits count as inside the band. On this return level_scale is unchanged and redo stays
    // false.
    if (last >= QLOW && last <= QHIGH) return;
    if (ISWLTD != 1 && ISWLTD != 2) {
        MSGPUT("ERROR IN INPUT TO S/R CHCKPR: ISWLTD = $$$");
        MSIINT(ISWLTD);
        MSGUSE(5);
        status = -2;
        return;
    }
    Direct direct;
    std::vector<float> u, v;
    for (std::int32_t j = 1; j <= nrsp; ++j) {
        const float level = RSPLEV[static_cast<std::size_t>(j - 1)];
        if (level <= XLIMIT) {
            level_message(direct, "ERROR IN INPUT TO S/R CHCKPR:", j, level, XLIMIT);
            continue;
        }
        const double q = QLONG[static_cast<std::size_t>(j - 1)];
        // Pairs whose double logarithm would not be finite are passed over here without a message,
        // unlike the illegal levels above.
        if (!(q > 0.0 && q < 1.0)) continue;
        u.push_back(std::log(level - XLIMIT));
        v.push_back(static_cast<float>(std::log(-std::log(q))));
    }
    if (u.empty()) {
        two_lines("ERROR IN INPUT TO S/R CHCKPR, NO LEGAL PAIRS", "OF RESPONSE AND PROBABILITY FOUND IN INPUT", 5);
        level_scale = 1.0f;
        status = -1;
        return;
    }
    // The band's middle in the transformed coordinate, which grows as the probability falls. For
    // limits 0.01 and 0.03 the middle is 0.02, -ln of it is 3.912, and vt is 1.364.
    const float vt = static_cast<float>(std::log(-std::log(0.5 * (static_cast<double>(QLOW) + QHIGH))));
    const std::size_t M = u.size();
    float xt;
    // The first legal level is already as rare as the target or rarer, so the aim is half its
    // distance from XLIMIT.
    if (v[0] >= vt) {
        xt = 0.5f * std::exp(u[0]);
    } else if (vt >= v[M - 1]) {
        // Even the last legal level is not rarer than the target, so the aim is one and a half
        // times its distance.
        xt = 1.5f * std::exp(u[M - 1]);
    } else {
        // The target now lies strictly between the first and last v, so the search stops with v[j
        // - 1] <= vt < v[j] and the divisor is positive. Interpolating in these coordinates is
        // exact for a Weibull curve, which is a straight line there.
        std::size_t j = 1;
        while (j < M - 1 && !(v[j] > vt)) ++j;
        xt = std::exp(u[j - 1] + (u[j] - u[j - 1]) * (vt - v[j - 1]) / (v[j] - v[j - 1]));
    }
    // With XLIMIT 0, a last level of 200 and xt of 300 raise the scale by a factor of 1.5. Levels
    // and probabilities are not recomputed here; redo reports that the scale has moved.
    level_scale = xt * level_scale / RSPLEV[static_cast<std::size_t>(nrsp - 1)];
    redo = true;
}

float CDFLTD(float X, std::span<const float> DSTPAR, std::int32_t ISWDST) {
    float e;
    float A, B, x0 = 0.0f;
    if (ISWDST == 1) {
        if (X < -kEps) {
            MSGPUT("ERROR IN INPUT TO ROUTINE CDFLTD,");
            MSGPUT("ILLEGAL ARGUMENT: X= $$$$$$G$$$");
            MSIREA(X);
            MSGUSE(2);
            return 0.0f;
        }
        if (X <= kEps) return 1.0f;
        A = DSTPAR[0];
        B = DSTPAR[1];
    } else if (ISWDST == 2) {
        x0 = DSTPAR[1];
        // At or below the location the exceedance is certain, and no message is issued.
        if (X <= x0) return 1.0f;
        A = DSTPAR[0];
        B = DSTPAR[2];
    } else {
        MSGPUT("ERROR IN INPUT TO ROUTINE CDFLTD, ISWDST= $$$$$$");
        MSIINT(ISWDST);
        MSGUSE(2);
        return 0.0f;
    }
    // The scale is a divisor below, so zero and negative values are refused first. The zero scale
    // left by a failed fit ends here too.
    if (A < kEps) {
        MSGPUT("ERROR IN INPUT TO ROUTINE CDFLTD, ILLEGAL");
        MSGPUT("WEIBULL SCALE PARAMETER, DSTPAR(1)= $$$$$$G$$$");
        MSIREA(A);
        MSGUSE(2);
        return 0.0f;
    }
    if (B < kEps) {
        MSGPUT("ERROR IN INPUT TO ROUTINE CDFLTD, ILLEGAL");
        MSGPUT("WEIBULL SLOPE PARAMETER: $$$$$$G$$$");
        MSIREA(B);
        MSGUSE(2);
        return 0.0f;
    }
    // With location 0, A = 2 and B = 2, X = 4 gives e = 4 and an exceedance of exp(-4), about
    // 0.018.
    e = std::pow((X - x0) / A, B);
    // exp(-87) is about 1.6e-38, close to the smallest normal single-precision number, so larger
    // exponents count as probability zero.
    if (e > 87.0f) return 0.0f;
    if (e <= kEps) return 1.0f;
    return std::exp(-e);
}

void RSLTAL(std::span<const float> DSTPARrows, std::span<const float> T, std::span<const float> P, std::int32_t NDIR,
            float XMAX, std::int32_t N, std::int32_t ISWDST, std::int32_t ISWLTD, std::span<float> DSTPARall,
            float& Tall) {
    const auto row = [&](std::int32_t k) { return DSTPARrows.subspan(static_cast<std::size_t>(k) * 4, 4); };
    float x0 = 0.0f;
    // The combined levels start from the smallest location, so that no direction's range is cut
    // off. With locations 5 and 8, x0 is 5, and the second direction contributes exceedance 1 up
    // to 8.
    if (ISWDST == 2 && NDIR > 0) {
        x0 = row(0)[1];
        for (std::int32_t k = 1; k < NDIR; ++k) x0 = std::min(x0, row(k)[1]);
    }
    std::vector<float> X(static_cast<std::size_t>(N));
    std::vector<double> Q(static_cast<std::size_t>(N), 0.0);
    // Counting from j = 1 keeps x0 itself out, whose distance of zero the fit would refuse. With
    // x0 = 5, XMAX = 25 and N = 10 the levels are 7, 9, ..., 25.
    for (std::int32_t j = 1; j <= N; ++j)
        X[static_cast<std::size_t>(j - 1)] = x0 + static_cast<float>(j) * (XMAX - x0) / static_cast<float>(N);
    double S = 0.0;
    for (std::int32_t k = 0; k < NDIR; ++k) {
        const float tk = T[static_cast<std::size_t>(k)];
        if (!(tk > kEps)) continue;
        // Probability over period is the direction's rate of cycles. Probabilities 0.6 and 0.4
        // with periods 10 and 8 give 0.06 and 0.05; their sum 0.11 makes the combined period 9.09.
        const double w = static_cast<double>(P[static_cast<std::size_t>(k)]) / tk;
        for (std::size_t j = 0; j < X.size(); ++j) Q[j] += static_cast<double>(CDFLTD(X[j], row(k), ISWDST)) * w;
        S += w;
    }
    if (S < kEps) {
        Tall = 0.0f;
        return;
    }
    for (double& q : Q) q /= S;
    Tall = static_cast<float>(1.0 / S);
    // The common location is passed as XLIMIT, so a three-parameter result carries x0 as its own
    // location.
    FITLTD(X, Q, N, x0, ISWLTD, DSTPARall);
}

void RSTINT(std::span<const float> x_table, std::span<const float> y_table, std::int32_t n,
            std::span<const float> targets, std::span<float> out, std::int32_t m, std::int32_t& status) {
    if (n < 2) {
        MSGPUT("ERROR IN INPUT TO S/R RSTINT: FEWER THAN TWO");
        MSGPUT("TABLE ENTRIES, N = $$$");
        MSIINT(n);
        MSGUSE(2);
        status = -1;
        return;
    }
    const auto x = [&](std::int32_t i) { return x_table[static_cast<std::size_t>(i - 1)]; };
    const auto y = [&](std::int32_t i) { return y_table[static_cast<std::size_t>(i - 1)]; };
    for (std::int32_t i = 0; i < m; ++i) {
        const float t = targets[static_cast<std::size_t>(i)];
        // The whole table is scanned for the entry nearest to the target; the strict comparison
        // keeps the first of equally near ones.
        std::int32_t b = 1;
        for (std::int32_t j = 2; j <= n; ++j)
            if (std::fabs(x(j) - t) < std::fabs(x(b) - t)) b = j;
        // The sign of d tells on which side of the target the nearest entry lies, given x values
        // in rising order. For x = 1, 2, 4 and t = 2.5 the nearest is entry 2 with d = -0.5, so
        // entries 2 and 3 are used; t = 5 extrapolates from entries 2 and 3.
        const float d = x(b) - t;
        float r;
        if (d < -1e-6f && b == n) {
            r = line_at(x(n - 1), y(n - 1), x(n), y(n), t);
        } else if (d > 1e-6f && b == 1) {
            r = line_at(x(1), y(1), x(2), y(2), t);
        } else if (d < -1e-6f) {
            r = line_at(x(b), y(b), x(b + 1), y(b + 1), t);
        } else if (d > 1e-6f) {
            r = line_at(x(b - 1), y(b - 1), x(b), y(b), t);
        } else {
            r = y(b);
        }
        out[static_cast<std::size_t>(i)] = r;
    }
    status = 0;
}

void RSLTCB(std::span<float> level_rows, std::span<const float> exp_rows, std::span<const float> T,
            std::span<const float> P, std::int32_t NDIR, float XMAX, std::int32_t N,
            std::span<const std::int32_t> exponents, std::span<const float> targets2, std::int32_t m, float& Tall,
            std::int32_t& status) {
    status = 0;
    const std::size_t n = static_cast<std::size_t>(N);
    std::vector<float> X(n), y(n);
    std::vector<double> acc(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) X[i] = static_cast<float>(i + 1) * XMAX / static_cast<float>(N);
    double S = 0.0;
    for (std::int32_t k = 0; k < NDIR; ++k) {
        const float tk = T[static_cast<std::size_t>(k)];
        if (!(tk > kEps)) continue;
        const std::size_t at = static_cast<std::size_t>(k) * n;
        // The directions have level tables of their own, so their curves are first read at the
        // common levels X; only then can they be added point by point.
        RSTINT(std::span<const float>(level_rows).subspan(at, n), exp_rows.subspan(at, n), N, X, y, N, status);
        if (status != 0) return;
        const double w = static_cast<double>(P[static_cast<std::size_t>(k)]) / tk;
        // The average is taken over probabilities, not exponents. Exponents 2 and 4 with equal
        // weights give 0.00505, or exponent 2.30, not 3.
        for (std::size_t i = 0; i < n; ++i) acc[i] += std::pow(10.0, -static_cast<double>(y[i])) * w;
        S += w;
    }
    if (S < kEps) {
        Tall = 0.0f;
        return;
    }
    std::vector<float> Y(n);
    for (std::size_t i = 0; i < n; ++i) Y[i] = static_cast<float>(-std::log10(acc[i] / S));
    Tall = static_cast<float>(1.0 / S);
    std::vector<float> wanted(static_cast<std::size_t>(m));
    for (std::size_t i = 0; i < wanted.size(); ++i) wanted[i] = static_cast<float>(exponents[i]);
    // The result row starts right after the NDIR direction rows and uses ten entries, five for
    // each set of targets, so N must leave room for them.
    const std::span<float> combined = level_rows.subspan(static_cast<std::size_t>(NDIR) * n, 10);
    // The table is used in reverse, exponents as abscissa and levels as ordinate, to find the
    // level for a wanted exceedance.
    RSTINT(Y, X, N, wanted, combined.subspan(0, 5), m, status);
    if (status != 0) return;
    RSTINT(Y, X, N, targets2, combined.subspan(5, 5), m, status);
}

void GETRSP(std::span<const float> DSTPARrows, std::span<const float> T, std::int32_t NDIR,
            std::span<const float> input, std::int32_t NP, std::int32_t ISWXR,
            std::span<const std::int32_t> ISWLTDrows, float scale, std::span<float> levels) {
    if (ISWXR != 1 && ISWXR != 2) {
        MSGPUT("ERROR INPUT TO ROUTINE GETRSP ISWXR= $$$");
        MSIINT(ISWXR);
        MSGUSE(2);
        return;
    }
    for (std::int32_t k = 0; k < NDIR; ++k) {
        const std::span<const float> row = DSTPARrows.subspan(static_cast<std::size_t>(k) * 4, 4);
        const std::int32_t kind = ISWLTDrows[static_cast<std::size_t>(k)];
        if (kind != 1 && kind != 2) {
            MSGPUT("Error input to routine GETRSP ISWLTD= $$$");
            MSIINT(kind);
            MSGUSE(2);
            return;
        }
        const float A = row[0];
        const float B = kind == 1 ? row[1] : row[2];
        const float x0 = kind == 1 ? 0.0f : row[1];
        const float tk = T[static_cast<std::size_t>(k)];
        for (std::int32_t c = 0; c < NP; ++c) {
            const float v = input[static_cast<std::size_t>(c)];
            double lnq;
            if (ISWXR == 1) {
                lnq = v;
            } else {
                // The return-period exceedance is one over the number of cycles in v years. A
                // period of 10 s and 100 years give 10 / 3.1536e9, about 3.2e-9, and ln Q of
                // -19.57. Without a positive period or input, lnq stays 0 and the level becomes 0.
                lnq = tk > kEps && v > 0.0f
                          ? std::log(static_cast<double>(tk) / v / static_cast<double>(response::kSecondsPerYear))
                          : 0.0;
            }
            float level = 0.0f;
            // lnq of 0 or more would mean an exceedance of at least 1, which has no level above
            // the location; the test on B guards the division 1 / B.
            if (lnq < 0.0 && B > kEps) {
                // The inverse of the formula in CDFLTD: A = 2, B = 2 and ln Q = -4 give 2 * 4^0.5
                // = 4. The scale then multiplies the location as well.
                const float base = A * static_cast<float>(std::pow(-lnq, 1.0 / static_cast<double>(B)));
                level = scale * (base + x0);
            }
            // Directions are ten entries apart whatever NP is, so NP must not exceed ten.
            levels[static_cast<std::size_t>(k) * 10 + static_cast<std::size_t>(c)] = level;
        }
    }
}
