// environment/library/time_simulation.cpp
//
// Random-phase simulation of a stress series and its pieces. The generator is the
// shuffled linear congruential generator with modulus 714025, multiplier 1366 and
// increment 150889; its arithmetic is carried in 64 bits with a non-negative
// remainder, so every value stays in 0..714024 and the shuffle index in 1..97 for
// any argument. The transform is a radix-2 Cooley-Tukey transform with per-pass
// twiddle recurrences, normalised by 1/sqrt(N) per dimension.
#include "environment/library/time_simulation.hpp"

#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/recio/record_io.hpp"
#include "platform/stop/program_stop.hpp"

namespace environment {

// One state per thread: the checks of a run simulate on several threads at once, and
// every simulation seeds the state afresh, so a thread's draws are its own.
Ran2State& ran2_state() {
    // Starts with initialised false, so the first draw on a thread builds the table even when its
    // seed is not negative.
    static thread_local Ran2State state;
    return state;
}

}  // namespace environment

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr double kTwoPiD = 6.283185307179586;
constexpr std::int64_t kM = 714025, kIA = 1366, kIC = 150889;

std::int32_t next_value(std::int64_t idum) {
    // The argument can be a full 32-bit integer, and 1366 times such a value needs 64 bits.
    std::int64_t v = (kIA * idum + kIC) % kM;
    // The C++ remainder takes the sign of the dividend, so a negative argument needs this shift
    // back into range.
    if (v < 0) v += kM;
    return static_cast<std::int32_t>(v);
}

std::size_t at(std::int64_t k) { return static_cast<std::size_t>(k); }

}  // namespace

void fd_sample(std::span<const float> XA, std::span<const float> YA, std::int32_t N, float X,
               float YLOW, float YHIGH, std::int32_t MODELOW, std::int32_t MODEHIGH, float& Y) {
    // One point allows neither interpolation nor extrapolation, so its ordinate is returned
    // whatever the modes say.
    if (N == 1) {
        Y = YA[0];
        return;
    }
    if (N < 1) {
        Y = YLOW;
        return;
    }
    std::int32_t j = 0;
    tab_locate(XA, N, X, j);
    // The index j counts from 1, so the bracket lies at j - 1 and j in the spans: abscissae (0, 1,
    // 2) and X = 1.5 give j = 2 and the points at 1 and 2. An X equal to the last abscissa gives j
    // = N and falls under MODEHIGH.
    if (j >= 1 && j < N) {
        Y = lin_interp(XA[j - 1], YA[j - 1], XA[j], YA[j], X);
    } else if (j == 0) {
        if (MODELOW == 1) Y = lin_interp(XA[0], YA[0], XA[1], YA[1], X);
        else if (MODELOW == 2) Y = YA[0];
        else Y = YLOW;
    } else {
        if (MODEHIGH == 1) Y = lin_interp(XA[N - 2], YA[N - 2], XA[N - 1], YA[N - 1], X);
        else if (MODEHIGH == 2) Y = YA[N - 1];
        else Y = YHIGH;
    }
}

void tab_locate(std::span<const float> XX, std::int32_t N, float X, std::int32_t& J) {
    if (N < 1) {
        J = 0;
        return;
    }
    const bool ascending = XX[N - 1] > XX[0];
    // The bounds 0 and N + 1 stand outside the table and are never read, since mid stays within
    // 1..N. For (0, 1, 2) and X = 1.5, mid 2 raises lower to 2, mid 3 drops upper to 3, and J is
    // 2.
    std::int32_t lower = 0, upper = N + 1;
    while (upper - lower > 1) {
        const std::int32_t mid = (lower + upper) / 2;
        const bool move_lower = ascending ? X >= XX[mid - 1] : X <= XX[mid - 1];
        if (move_lower) lower = mid;
        else upper = mid;
    }
    J = lower;
}

// X1 and X2 must differ. An interior bracket from tab_locate meets this, because X lies at or past
// one abscissa and strictly before the other. The same formula extrapolates when X is outside the
// two points.
float lin_interp(float X1, float Y1, float X2, float Y2, float X) {
    return ((X2 - X) * Y1 + (X - X1) * Y2) / (X2 - X1);
}

float RAN2(std::int32_t& IDUM) {
    auto& st = environment::ran2_state();
    if (IDUM < 0 || !st.initialised) {
        st.initialised = true;
        // Folds the seed into the generator's range; IDUM = -1 starts from 150890. The folded
        // value is written back to IDUM and is not negative, so later calls with the same variable
        // continue the sequence instead of seeding again.
        std::int64_t v = (kIC - std::int64_t{IDUM}) % kM;
        if (v < 0) v += kM;
        IDUM = static_cast<std::int32_t>(v);
        for (auto& entry : st.table) {
            IDUM = next_value(IDUM);
            entry = IDUM;
        }
        IDUM = next_value(IDUM);
        st.iy = IDUM;
    }
    // The previous output selects the slot: iy = 0 gives 1 and iy = 714024 gives 96 + 1 = 97, so a
    // value in the generator's range always lands in the table.
    const std::int64_t j = 1 + (97 * std::int64_t{st.iy}) / kM;
    if (j < 1 || j > 97) {
        platform::write_line(6, " ** Fatal error in routine RAN2 **");
        platform::stop_program(1, "RAN2 table index out of range");
    }
    // The slot's old value must be taken out before it is refilled below; that exchange is the
    // shuffle. The value also becomes iy and so selects the slot of the next call.
    st.iy = st.table[at(j - 1)];
    const float result = static_cast<float>(st.iy) * 1.4005112e-6f;
    IDUM = next_value(IDUM);
    st.table[at(j - 1)] = IDUM;
    return result;
}

float ran_range(float A, float B, std::int32_t FLAG, std::int32_t& SEED) {
    float r = 0.0f;
    if (FLAG <= 0) {
        // A positive SEED becomes negative here, which is what makes RAN2 rebuild its table. The
        // negation is done on a copy, so the caller's SEED survives, and INT32_MIN is replaced
        // because its negation does not fit in 32 bits.
        std::int32_t temp = SEED == INT32_MIN ? INT32_MAX : -SEED;
        r = RAN2(temp);
    } else {
        r = RAN2(SEED);
    }
    return A + r * (B - A);
}

void fd_phases(std::int32_t NH, std::int32_t SEED, std::span<float> PH) {
    // This seeding draw is thrown away; it serves only to rebuild the table from -SEED.
    std::int32_t seed = SEED;
    (void)ran_range(0.0f, kTwoPi, -1, seed);
    // The phases are drawn with a second variable that starts at SEED and is advanced by RAN2 at
    // each draw. With a positive SEED the table is the same each time, so equal seeds give equal
    // phases.
    std::int32_t s = SEED;
    for (std::int32_t i = 0; i < NH; ++i) PH[at(i)] = ran_range(0.0f, kTwoPi, 1, s);
}

void fd_synth(std::int32_t NH, float STEP, std::span<const float> PH, std::span<const float> SA,
              std::span<float> C) {
    if (NH < 1) return;
    // With NH = NT / 2 + 1 the bracket 2 NH - 2 equals NT, for example 1024 for NH = 513. The
    // inverse transform adds each inner coefficient to its conjugate and divides by sqrt(NT), so a
    // harmonic ends with amplitude sqrt(2 SA STEP).
    const float e = 0.5f * STEP * static_cast<float>(2 * NH - 2);
    for (std::int32_t i = 0; i < NH; ++i) {
        // A negative ordinate has no amplitude.
        const float sa = SA[at(i)] > 0.0f ? SA[at(i)] : 0.0f;
        const float a = std::sqrt(sa * e);
        // Real and imaginary parts alternate, so C needs 2 NH values, which is the NT + 2 that the
        // transform asks for.
        C[at(2 * i)] = a * std::cos(PH[at(i)]);
        C[at(2 * i + 1)] = a * std::sin(PH[at(i)]);
    }
}

void fd_invfft(std::span<float> C, std::int32_t NN, std::int32_t MODE) {
    const std::int32_t n[1] = {NN};
    // A length that is not a power of two, or a C shorter than NN + 2, makes FOUR2 print a message
    // and return with C unchanged.
    if (MODE == 1) FOUR2(C, n, 1, -1, 0);
    else FOUR2(C, n, 1, +1, -1);
}

void FOURBR(std::span<float> data, std::int64_t n, std::int64_t base, std::int64_t stride, double scale) {
    auto idx = [&](std::int64_t k) { return at(2 * (base + k * stride)); };
    // j runs through the bit-reversed values of i. Swapping only when i < j exchanges each pair
    // once: for n = 8, element 1 is swapped with 4 at i = 1, and at i = 4 nothing happens.
    std::int64_t j = 0;
    for (std::int64_t i = 0; i < n; ++i) {
        if (i < j) {
            std::swap(data[idx(i)], data[idx(j)]);
            std::swap(data[idx(i) + 1], data[idx(j) + 1]);
        }
        // Adds one to j from the top bit downwards, with the carry moving to lower bits. After the
        // last i the bit reaches 0 and the loop still ends.
        std::int64_t bit = n >> 1;
        while (bit > 0 && (j & bit)) {
            j ^= bit;
            bit >>= 1;
        }
        j |= bit;
    }
    if (scale != 1.0) {
        for (std::int64_t i = 0; i < n; ++i) {
            data[idx(i)] = static_cast<float>(data[idx(i)] * scale);
            data[idx(i) + 1] = static_cast<float>(data[idx(i) + 1] * scale);
        }
    }
}

void FOURPS(std::span<float> data, std::int64_t n, std::int64_t base, std::int64_t stride,
            std::int32_t isign) {
    auto idx = [&](std::int64_t k) { return at(2 * (base + k * stride)); };
    // Each pass joins transforms of half the length into transforms of length len, so the data
    // must already be in the order left by FOURBR. No scaling is done here.
    for (std::int64_t len = 2; len <= n; len <<= 1) {
        const double theta = isign * kTwoPiD / static_cast<double>(len);
        const double s = std::sin(0.5 * theta);
        // This is cos(theta) - 1 written as a square, which keeps its digits when theta is small
        // and the cosine is close to 1.
        const double wpr = -2.0 * s * s;
        const double wpi = std::sin(theta);
        double wr = 1.0, wi = 0.0;
        const std::int64_t half = len / 2;
        for (std::int64_t m = 0; m < half; ++m) {
            for (std::int64_t i = m; i < n; i += len) {
                const std::size_t a = idx(i), b = idx(i + half);
                const double br = data[b], bi = data[b + 1];
                const double tr = wr * br - wi * bi;
                const double ti = wr * bi + wi * br;
                const double ar = data[a], ai = data[a + 1];
                data[b] = static_cast<float>(ar - tr);
                data[b + 1] = static_cast<float>(ai - ti);
                data[a] = static_cast<float>(ar + tr);
                data[a + 1] = static_cast<float>(ai + ti);
            }
            // The old wr is needed for wi after wr has been advanced.
            const double t = wr;
            wr += wr * wpr - wi * wpi;
            wi += wi * wpr + t * wpi;
        }
    }
}

void FOURFX(std::span<float> data, std::int64_t n, std::int64_t base, std::int32_t isign, bool forward) {
    using cd = std::complex<double>;
    auto get = [&](std::int64_t k) { return cd(data[at(2 * (base + k))], data[at(2 * (base + k) + 1)]); };
    auto put = [&](std::int64_t k, cd v) {
        data[at(2 * (base + k))] = static_cast<float>(v.real());
        data[at(2 * (base + k) + 1)] = static_cast<float>(v.imag());
    };
    // The angle belongs to the real length 2n, not to the complex length n.
    const double theta = isign * kTwoPiD / static_cast<double>(2 * n);
    // Result k is formed from elements k and n - k, so writing in place would destroy input still
    // needed for a later k.
    std::vector<cd> out(static_cast<std::size_t>(n + 1));
    if (forward) {
        // Z(0..n-1) holds the transform of the even/odd packed sequence.
        for (std::int64_t k = 0; k <= n; ++k) {
            // The packed transform has period n, so index n wraps to 0; this yields the extra
            // coefficient at the end of the half spectrum.
            const cd zk = get(k % n);
            const cd zc = std::conj(get((n - k) % n));
            const cd e = 0.5 * (zk + zc);
            const cd o = (zk - zc) / cd(0.0, 2.0);
            out[at(k)] = e + std::polar(1.0, theta * static_cast<double>(k)) * o;
        }
        for (std::int64_t k = 0; k <= n; ++k) put(k, out[at(k)]);
    } else {
        // The imaginary parts of the first and last coefficient take no part.
        data[at(2 * base + 1)] = 0.0f;
        data[at(2 * (base + n) + 1)] = 0.0f;
        for (std::int64_t k = 0; k < n; ++k) {
            const cd xk = get(k);
            const cd xc = std::conj(get(n - k));
            const cd ev = xk + xc;
            const cd od = (xk - xc) * std::polar(1.0, theta * static_cast<double>(k));
            // Puts the odd-numbered samples into the imaginary parts, so that the half-length
            // transform which follows leaves the 2n real values in natural order. The sums carry
            // no factor one half; the scaling is left to FOURBR.
            out[at(k)] = ev + cd(0.0, 1.0) * od;
        }
        for (std::int64_t k = 0; k < n; ++k) put(k, out[at(k)]);
    }
}

namespace {

std::string i10(std::int32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%10d", v);
    return buf;
}

bool power_of_two(std::int32_t n) {
    if (n < 1) return false;
    // The logarithm only proposes an exponent and the integer shift decides: 12 gives 4 after
    // rounding, and 16 is not 12.
    const std::int32_t v = static_cast<std::int32_t>(std::log(static_cast<double>(n)) / 0.6931472 + 0.5);
    return v < 31 && (std::int64_t{1} << v) == n;
}

// Complex transforms along dimension d (0-based) of a complex array whose first
// dimension has complex length n0 and the others N(1..).
void complex_dimension(std::span<float> data, std::span<const std::int32_t> N, std::int32_t ndim,
                       std::int64_t n0, std::int32_t d, std::int32_t isign) {
    // The stride is the product of the lengths before d, with n0 in place of N(1) because a half
    // spectrum has its own row length. For n0 = 4, N = (4, 8, 2) and d = 1 the stride is 4 and
    // there are 64 / 32 = 2 outer blocks.
    std::int64_t stride = n0;
    for (std::int32_t k = 1; k < d; ++k) stride *= N[at(k)];
    if (d == 0) stride = 1;
    const std::int64_t n = d == 0 ? n0 : N[at(d)];
    std::int64_t total = n0;
    for (std::int32_t k = 1; k < ndim; ++k) total *= N[at(k)];
    const std::int64_t outer = total / (n * stride);
    for (std::int64_t o = 0; o < outer; ++o) {
        for (std::int64_t in = 0; in < stride; ++in) {
            const std::int64_t base = o * n * stride + in;
            FOURBR(data, n, base, stride, 1.0 / std::sqrt(static_cast<double>(n)));
            FOURPS(data, n, base, stride, isign);
        }
    }
}

}  // namespace

void FOUR2(std::span<float> DATA, std::span<const std::int32_t> N, std::int32_t NDIM,
           std::int32_t ISIGN, std::int32_t IFORM) {
    // The argument checks all come before the first write to DATA, so a refused call leaves the
    // data as they were.
    if (NDIM < 1 || (ISIGN != 1 && ISIGN != -1) || IFORM < -1 || IFORM > 1 ||
        N.size() < static_cast<std::size_t>(NDIM)) {
        platform::write_line(6, "0ERROR IN FOUR2.  EITHER NDIM =" + i10(NDIM) + " OR ISIGN =" + i10(ISIGN) +
                                    " OR IFORM =" + i10(IFORM) + " HAS AN ILLEGAL VALUE.");
        return;
    }
    for (std::int32_t d = 0; d < NDIM; ++d) {
        if (!power_of_two(N[at(d)])) {
            char dd[16];
            std::snprintf(dd, sizeof dd, "%2d", d + 1);
            platform::write_line(6, std::string("0ERROR IN FOUR2.  N(") + dd + ") = " + i10(N[at(d)]) +
                                        " IS NOT A POWER OF TWO.");
            return;
        }
    }
    const std::int64_t n1 = N[0];
    std::int64_t rows = 1;
    for (std::int32_t d = 1; d < NDIM; ++d) rows *= N[at(d)];
    // A half spectrum needs two reals more per row than the real data: N = (8, 4) takes 10 * 4 =
    // 40 values, the complex form 64.
    const std::int64_t needed = IFORM == 1 ? 2 * n1 * rows : (n1 + 2) * rows;
    if (static_cast<std::int64_t>(DATA.size()) < needed) {
        platform::write_line(6, "0ERROR IN FOUR2.  DATA HOLDS" + i10(static_cast<std::int32_t>(DATA.size())) +
                                    " VALUES, FEWER THAN THE TRANSFORM NEEDS.");
        return;
    }
    if (IFORM == 1) {
        for (std::int32_t d = 0; d < NDIM; ++d) complex_dimension(DATA, N, NDIM, n1, d, ISIGN);
        return;
    }
    const std::int64_t half = n1 / 2;  // complex length of a real row
    const std::int64_t row_complex = n1 == 1 ? 1 : half + 1;
    auto real_row = [&](std::int64_t r, bool forward) {
        const std::int64_t real_base = r * (n1 + 2);
        if (n1 == 1) {
            if (forward) DATA[at(real_base + 1)] = 0.0f;
            return;
        }
        const std::int64_t cbase = real_base / 2;  // n1 + 2 is even
        // The row is transformed at half length but scaled with the full real length n1.
        const double scale = 1.0 / std::sqrt(static_cast<double>(n1));
        if (forward) {
            FOURBR(DATA, half, cbase, 1, scale);
            FOURPS(DATA, half, cbase, 1, ISIGN);
            FOURFX(DATA, half, cbase, ISIGN, true);
        } else {
            // The order is the reverse of the forward case: the half spectrum must be repacked
            // before the half-length transform can run.
            FOURFX(DATA, half, cbase, ISIGN, false);
            FOURBR(DATA, half, cbase, 1, scale);
            FOURPS(DATA, half, cbase, 1, ISIGN);
        }
    };
    // Going forward, the rows come first because the other dimensions work on their half spectra.
    // Going back, the rows come last, since they turn the coefficients into real values.
    if (IFORM == 0) {
        for (std::int64_t r = 0; r < rows; ++r) real_row(r, true);
        for (std::int32_t d = 1; d < NDIM; ++d) complex_dimension(DATA, N, NDIM, row_complex, d, ISIGN);
    } else {
        for (std::int32_t d = NDIM - 1; d >= 1; --d) complex_dimension(DATA, N, NDIM, row_complex, d, ISIGN);
        for (std::int64_t r = 0; r < rows; ++r) real_row(r, false);
    }
}

namespace environment {

void simulate_stress_series(std::span<const float> S, std::span<const float> W, std::int32_t N,
                            std::int32_t SEED, std::int32_t NPOW, float DT, std::span<float> C,
                            std::span<float> PH, std::span<float> SA) {
    const std::int64_t nt = std::int64_t{1} << NPOW;
    // DT must be positive. NPOW = 10 and DT = 0.5 give 1024 samples, a step of 2 pi / 512, about
    // 0.01227, and 513 frequencies from zero up to half the sampling frequency.
    const float domega = kTwoPi / (static_cast<float>(nt) * DT);
    const std::int32_t nh = static_cast<std::int32_t>(nt / 2 + 1);
    for (std::int32_t i = 0; i < nh; ++i) {
        float y = 0.0f;
        // Mode 3 with zero end values makes the spectrum vanish outside the table, and also at
        // exactly the last abscissa.
        fd_sample(W, S, N, static_cast<float>(i) * domega, 0.0f, 0.0f, 3, 3, y);
        SA[at(i)] = y;
    }
    fd_phases(nh, SEED, PH);
    fd_synth(nh, domega, PH, SA, C);
    // C goes in as NT / 2 + 1 complex coefficients and comes back as the series, so the
    // coefficients are lost.
    fd_invfft(C, static_cast<std::int32_t>(nt), 0);
}

}  // namespace environment
