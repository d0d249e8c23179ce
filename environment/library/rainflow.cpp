// environment/library/rainflow.cpp
//
// Rainflow damage. The turning points are the first and the last sample and every
// reversal between them (a plateau is one point). The counting works on a stack of
// turning points with a moving start point; ranges whose cycle closes during the
// pass over all of TP are counted at once, and a closing pass over the points below
// the start counts the rest, so every range is a full cycle of the history taken as
// periodic: k whole periods of a sine count k cycles. Work
// storage is obtained per call, left uninitialised (every word is written before
// it is read); failure to obtain it is reported, not fatal. The damage sums raise
// each range to the slope with a multiplication chain when the slope is a whole
// number (the usual 3, 4, 5), which agrees with std::pow to rounding at a fraction
// of its cost.
#include "environment/library/rainflow.hpp"

#include <cmath>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#include "environment/library/time_simulation.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"

namespace {

std::size_t at(std::int64_t k) { return static_cast<std::size_t>(k); }

// x to the power of an S-N slope: a chain of squarings and products for a whole
// slope from 0 to 64, std::pow otherwise. r^2 of a single-precision range is exact
// in double, so slopes 2 to 4 round once, like std::pow.
class SlopePower {
public:
    explicit SlopePower(float m) : m_(static_cast<double>(m)) {
        whole_ = m >= 0.0f && m <= 64.0f && std::floor(m) == m;
        n_ = whole_ ? static_cast<unsigned>(m) : 0u;
    }
    double operator()(double x) const {
        if (!whole_) return std::pow(x, m_);
        double result = 1.0, base = x;
        for (unsigned n = n_;;) {
            if ((n & 1u) != 0u) result *= base;
            n >>= 1u;
            if (n == 0u) return result;
            base *= base;
        }
    }

private:
    double m_;
    bool whole_ = false;
    unsigned n_ = 0;
};

// Work storage of n floats, not initialised; null when it cannot be had.
std::unique_ptr<float[]> work_floats(std::size_t n) {
    try {
        return std::make_unique_for_overwrite<float[]>(n == 0 ? 1 : n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

namespace environment {

bool rainflow_seed_valid(std::int32_t seed) { return seed >= 1; }

}  // namespace environment

void QVSNSG(std::span<const float> PAR, SnCurveSegments& SEG, std::int32_t& NSEG) {
    SEG[0] = PAR[3];
    SEG[1] = PAR[0];
    if (PAR[4] < 0.001f) {
        SEG[8] = PAR[1];
        NSEG = 1;
        return;
    }
    SEG[2] = PAR[7];
    SEG[3] = PAR[4];
    SEG[4] = PAR[1];
    if (PAR[8] < 0.001f && PAR[5] > 0.001f) {
        SEG[8] = PAR[5];
        NSEG = 2;
    } else if (PAR[8] > 0.001f) {
        SEG[6] = PAR[8];
        SEG[5] = PAR[9];
        SEG[7] = PAR[5];
        NSEG = 3;
    } else {
        NSEG = 2;
    }
}

void rfc_turns(std::span<const float> X, std::int32_t N, std::span<float> TP, std::int32_t& NTP,
               std::int32_t& NPEAK, std::int32_t& NZUP) {
    NTP = NPEAK = NZUP = 0;
    if (N < 1) return;
    // The first sample starts the history and the last one ends it: both are turning
    // points. Successive equal samples are one sample, so that a plateau at a peak
    // or a trough is one turning point; a sample that goes on in the direction of the
    // last segment moves that segment's end.
    std::int32_t ntp = 1, npeak = 0, nzup = 0, dir = 0;
    TP[0] = X[0];
    for (std::int32_t j = 1; j < N; ++j) {
        const float x = X[at(j)];
        nzup += static_cast<std::int32_t>(X[at(j - 1)] < 0.0f) & static_cast<std::int32_t>(x >= 0.0f);
        const float last = TP[at(ntp - 1)];
        if (x == last) continue;
        const std::int32_t d = x > last ? 1 : -1;
        if (d == dir) {
            TP[at(ntp - 1)] = x;
            continue;
        }
        // A reversal: the end of the last segment is a peak when it rose to it (the
        // first sample is not counted).
        npeak += static_cast<std::int32_t>(dir == 1);
        TP[at(ntp++)] = x;
        dir = d;
    }
    NTP = ntp;
    NPEAK = npeak;
    NZUP = nzup;
}

void rfc_count(std::span<const float> TP, std::int32_t NTP, std::span<float> R, std::int32_t& NR) {
    NR = 0;
    if (NTP < 1) return;
    std::int32_t p = 1;  // 0-based index of the first point that differs from TP(1)
    while (p < NTP && TP[at(p)] == TP[0]) ++p;
    if (p >= NTP) return;
    // The stack never holds more than the points pushed: NTP in the main pass and at
    // most as many again in the closing pass.
    const auto stack = std::make_unique_for_overwrite<float[]>(at(2 * std::int64_t{NTP} + 2));
    auto P = [&](std::int32_t k) -> float& { return stack[at(k - 1)]; };  // 1-based
    P(1) = TP[0];
    P(2) = TP[at(p)];
    std::int32_t k = 2, j = 1;
    float e = TP[at(p)] > TP[0] ? 1.0f : -1.0f;
    auto evaluate = [&](bool start_rule) {
        for (;;) {
            if (k <= j) return;
            const float x = (P(k) - P(k - 1)) * e;
            if (x <= 0.0f) {
                P(k - 1) = P(k);
                --k;
                e = -e;
                continue;
            }
            if (k < j + 2) return;
            const float y = (P(k - 2) - P(k - 1)) * e;
            if (y > x) return;
            if (start_rule && k - 2 == j) {
                if (x > y) ++j;
                return;
            }
            R[at(NR++)] = y;
            P(k - 2) = P(k);
            k -= 2;
        }
    };
    for (std::int32_t i = p + 1; i <= NTP - 1; ++i) {
        P(++k) = TP[at(i)];
        e = -e;
        evaluate(true);
    }
    const std::int32_t start = j;
    for (std::int32_t m = 1; m <= start; ++m) {
        const float v = P(m);
        P(++k) = v;
        e = -e;
        evaluate(false);
    }
}

void rfc_dam1(std::span<const float> R, std::int32_t NR, float M1, float SC, double& MEAN1) {
    if (NR <= 0) return;
    const SlopePower p1(M1);
    double s = 0.0;
    for (std::int32_t i = 0; i < NR; ++i)
        if (R[at(i)] >= SC) s += p1(static_cast<double>(R[at(i)]));
    MEAN1 = s / NR;
}

void rfc_dam2(std::span<const float> R, std::int32_t NR, float S1, float M1, float M2, float SC,
              double& MEAN1, double& MEAN2) {
    if (NR <= 0) return;
    const SlopePower p1(M1), p2(M2);
    double s1 = 0.0, s2 = 0.0;
    for (std::int32_t i = 0; i < NR; ++i) {
        const float r = R[at(i)];
        if (r > S1) s1 += p1(double(r));
        else if (r >= SC) s2 += p2(double(r));
    }
    MEAN1 = s1 / NR;
    MEAN2 = s2 / NR;
}

void rfc_dam3(std::span<const float> R, std::int32_t NR, float S1, float S2, float M1, float M2,
              float M3, float SC, double& MEAN1, double& MEAN2, double& MEAN3) {
    if (NR <= 0) return;
    const SlopePower p1(M1), p2(M2), p3(M3);
    double s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (std::int32_t i = 0; i < NR; ++i) {
        const float r = R[at(i)];
        if (r > S1) s1 += p1(double(r));
        else if (r > S2) s2 += p2(double(r));
        else if (r >= SC) s3 += p3(double(r));
    }
    MEAN1 = s1 / NR;
    MEAN2 = s2 / NR;
    MEAN3 = s3 / NR;
}

void rfcdam(std::span<const float> X, std::int32_t N, float DT, std::int32_t NSEG,
            const SnCurveSegments& SEG, float SCALE, float& DAMAGE, std::int32_t& NR,
            std::int32_t IFLAG, std::span<float> RANGES, std::int32_t& NPEAK, std::int32_t& NZUP,
            std::int32_t& STATUS) {
    STATUS = 0;
    const std::size_t n = N > 0 ? static_cast<std::size_t>(N) : 0;
    auto no_storage = [&] {
        MSGPUT("/rfcdam/ ERROR IN MEMORY ALLOCATION");
        MSGUSE(2);
        STATUS = 1;
    };
    const std::unique_ptr<float[]> tp_words = work_floats(n), r_words = work_floats(n);
    if (tp_words == nullptr || r_words == nullptr) return no_storage();
    const std::span<float> tp(tp_words.get(), n), r(r_words.get(), n);
    DAMAGE = 0.0f;
    NR = 0;
    NPEAK = NZUP = 0;
    if (N <= 0) return;
    std::int32_t ntp = 0;
    rfc_turns(X, N, tp, ntp, NPEAK, NZUP);
    if (ntp == 0) return;
    try {
        rfc_count(tp, ntp, r, NR);
    } catch (const std::bad_alloc&) {
        NR = 0;
        return no_storage();
    }
    if (NR == 0) return;
    if (IFLAG == 1)
        for (std::int32_t i = 0; i < NR; ++i) RANGES[at(i)] = r[at(i)];
    for (std::int32_t i = 0; i < NR; ++i) r[at(i)] *= SCALE;
    const float f = static_cast<float>(NR) / (static_cast<float>(N) * DT);
    const float sc = SEG[8];
    double g = 0.0;
    if (NSEG == 1) {
        double m1 = 0.0;
        rfc_dam1(r, NR, SEG[1], sc, m1);
        g = m1 / std::pow(10.0, double(SEG[0]));
    } else if (NSEG == 2) {
        double m1 = 0.0, m2 = 0.0;
        rfc_dam2(r, NR, SEG[4], SEG[1], SEG[3], sc, m1, m2);
        g = m1 / std::pow(10.0, double(SEG[0])) + m2 / std::pow(10.0, double(SEG[2]));
    } else {
        double m1 = 0.0, m2 = 0.0, m3 = 0.0;
        rfc_dam3(r, NR, SEG[4], SEG[7], SEG[1], SEG[3], SEG[6], sc, m1, m2, m3);
        g = m1 / std::pow(10.0, double(SEG[0])) + m2 / std::pow(10.0, double(SEG[2])) +
            m3 / std::pow(10.0, double(SEG[5]));
    }
    DAMAGE = static_cast<float>(f * g);
}

void fd_rfcdam(std::span<const float> S, std::span<const float> W, std::int32_t N, std::int32_t SEED,
               std::int32_t NPOW, float DT, std::int32_t NSEG, const SnCurveSegments& SEG, float SCALE,
               float& DAMAGE, std::int32_t& NR, std::int32_t IFLAG, std::span<float> RANGES,
               std::span<float> SERIES, std::int32_t& STATUS) {
    STATUS = 0;
    // Series of more than 2^30 samples cannot be held (their count leaves 32 bits).
    const std::int64_t nt = (NPOW < 0 || NPOW > 31) ? 0 : (std::int64_t{1} << NPOW);
    std::vector<float> c, ph, sa;
    try {
        if (nt > (std::int64_t{1} << 30)) throw std::bad_alloc();
        c.assign(at(nt + 2), 0.0f);
        ph.assign(at(nt + 2), 0.0f);
        sa.assign(at(nt + 2), 0.0f);
    } catch (const std::bad_alloc&) {
        MSGPUT("/fd_rfcdam/ ERROR IN MEMORY ALLOCATION");
        MSGUSE(2);
        STATUS = 1;
        return;
    }
    DAMAGE = 0.0f;
    if (N <= 0 || NPOW <= 0) return;
    if (!environment::rainflow_seed_valid(SEED)) {
        MSGPUT("/fd_rfcdam/ RAINFLOW SEED $$$$$$$$$$$ IS NOT A POSITIVE INTEGER");
        MSIINT(SEED);
        MSGPUT("No stress series is simulated");
        MSGUSE(2);
        STATUS = 2;
        return;
    }
    environment::simulate_stress_series(S, W, N, SEED, NPOW, DT, c, ph, sa);
    for (std::int64_t i = 0; i < nt; ++i) SERIES[at(i)] = c[at(i)];
    std::int32_t npeak = 0, nzup = 0;
    rfcdam(std::span<const float>(c.data(), at(nt)), static_cast<std::int32_t>(nt), DT, NSEG, SEG, SCALE,
           DAMAGE, NR, IFLAG, RANGES, npeak, nzup, STATUS);
}
