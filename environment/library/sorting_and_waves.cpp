// environment/library/sorting_and_waves.cpp
//
// Sorting, spacing, abscissa conversion and the wave number.
#include "environment/library/sorting_and_waves.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <utility>

#include "environment/library/environment_settings.hpp"
#include "services/utility/text_routines.hpp"

namespace {

// Sorts arrays in place and converts frequency axes. The three real-valued sorts run through
// exchange_sort, and QVGRPV adds a second pass inside groups of neighbouring values. QVSRTN
// instead rewrites the names so that plain text order follows their numbers, then restores their
// form. For the axes, QVCAXR calls QVCABS for every value, and QVCABS calls QVWNUM when a wave
// length in finite depth is wanted. The gravity QVCABS uses is kept between calls until it is
// reset.
constexpr float kTwoPi = 6.2831855f;

std::size_t at(std::int32_t k) { return static_cast<std::size_t>(k); }

// Equal values stay in place when ascending but are exchanged when descending: {2, 2} gives IDX
// {1, 2} in the first case and {2, 1} in the second.
bool out_of_order(std::int32_t iopt, float a, float b) { return iopt == 1 ? a > b : a <= b; }

// The exchange sort of X (ascending for IOPT 1, else descending) that the sorting
// routines share: IDX receives the original positions 1..N, and each companion array
// travels with X.
template <typename... Companions>
void exchange_sort(std::int32_t iopt, std::int32_t n, std::span<float> x, std::span<std::int32_t> idx,
                   Companions... companions) {
    // Whatever IDX held on entry is overwritten.
    for (std::int32_t i = 0; i < n; ++i) idx[at(i)] = i + 1;
    // After pass i, position i holds its final value. Ascending, {3, 1, 2} becomes {1, 3, 2} and
    // then {1, 2, 3}, with IDX {2, 3, 1}. The work grows with the square of n: 100 values take
    // 4950 comparisons.
    for (std::int32_t i = 0; i + 1 < n; ++i)
        for (std::int32_t j = i + 1; j < n; ++j)
            if (out_of_order(iopt, x[at(i)], x[at(j)])) {
                std::swap(x[at(i)], x[at(j)]);
                (std::swap(companions[at(i)], companions[at(j)]), ...);
                std::swap(idx[at(i)], idx[at(j)]);
            }
}

std::optional<float>& abscissa_gravity() {
    static std::optional<float> g;
    return g;
}

}  // namespace

namespace environment {
void reset_abscissa_gravity() { abscissa_gravity().reset(); }
}  // namespace environment

void QVSRT2(std::int32_t IOPT, std::int32_t N, std::span<float> X, std::span<std::int32_t> C1,
            std::span<std::int32_t> C2, std::span<std::int32_t> IDX) {
    exchange_sort(IOPT, N, X, IDX, C1, C2);
}

void QVSRTI(std::int32_t IOPT, std::int32_t N, std::span<float> X, std::span<std::int32_t> IC,
            std::span<std::int32_t> IDX) {
    exchange_sort(IOPT, N, X, IDX, IC);
}

void QVGRPV(std::int32_t IOPT, float TOL, std::int32_t N, std::span<float> X, std::span<float> C1,
            std::span<std::int32_t> C2, std::span<std::int32_t> IDX) {
    // The companions travel with X: C1 (reals) and C2 as 4-byte words.
    exchange_sort(IOPT, N, X, IDX, C1, C2);
    auto sort_group = [&](std::int32_t first, std::int32_t last) {  // 0-based, inclusive
        for (std::int32_t i = first; i < last; ++i)
            for (std::int32_t j = i + 1; j <= last; ++j)
                if (out_of_order(IOPT, C1[at(i)], C1[at(j)])) {
                    std::swap(C1[at(i)], C1[at(j)]);
                    std::swap(C2[at(i)], C2[at(j)]);
                    std::swap(IDX[at(i)], IDX[at(j)]);
                }
    };
    std::int32_t start = 0;
    for (std::int32_t j = 1; j < N; ++j) {
        // Each value is compared with its neighbour, not with the start of the group, so a group
        // can be wider than TOL: 1.0, 1.08 and 1.16 form one group for TOL 0.1.
        const float d = std::fabs(X[at(j)] - X[at(j - 1)]);
        // A gap of exactly TOL joins two values, except before the last one, where the gap must be
        // smaller.
        const bool same = j == N - 1 ? d < TOL : d <= TOL;
        if (!same) {
            if (j - 1 > start) sort_group(start, j - 1);
            start = j;
        }
    }
    // No later gap closes the last group, so it is sorted after the loop.
    if (N - 1 > start) sort_group(start, N - 1);
}

void QVSRTN(std::int32_t N, std::span<std::string> NAMES) {
    bool changed = false;
    for (std::int32_t i = 0; i < N; ++i) {
        std::string& name = NAMES[at(i)];
        const std::size_t len = name.size();
        std::size_t trimmed = len;
        while (trimmed > 0 && (name[trimmed - 1] == ' ' || name[trimmed - 1] == '\0')) --trimmed;
        // Blank names are skipped, and so are names that fill their length, whose last character
        // is already at the right edge.
        if (trimmed == 0 || trimmed >= len) continue;
        std::size_t first = trimmed;
        while (first > 0 && std::isdigit(static_cast<unsigned char>(name[first - 1]))) --first;
        if (first == trimmed) continue;
        // The field takes in the trailing blanks, so the number moves to the end of the name: "A7
        // " becomes "A  7" and "A10 " becomes "A 10". A blank sorts before a digit, which puts 7
        // ahead of 10.
        const std::string field = name.substr(first);
        std::int32_t status = 0;
        const std::int32_t value = TXTINN(field, status);
        if (status != 0) continue;
        std::string digits = std::to_string(value);
        if (digits.size() > field.size()) continue;
        name.replace(first, field.size(), std::string(field.size() - digits.size(), ' ') + digits);
        changed = true;
    }
    // After step d, the first d + 1 names are in order.
    for (std::int32_t d = 1; d < N; ++d)
        for (std::int32_t e = 0; e < d; ++e)
            if (NAMES[at(e)] > NAMES[at(d)]) std::swap(NAMES[at(e)], NAMES[at(d)]);
    if (!changed) return;
    // Moves the number back against the text, "A  7" to "A7  ", and pads to the old length.
    for (std::int32_t i = 0; i < N; ++i) {
        std::string& name = NAMES[at(i)];
        const std::size_t blank = name.find(' ');
        if (blank == std::string::npos) continue;
        const std::string rest = name.substr(blank);
        if (rest.find_first_not_of(' ') == std::string::npos) continue;
        std::int32_t status = 0;
        const std::int32_t value = TXTINN(rest, status);
        if (status != 0) continue;
        std::string compact = name.substr(0, blank) + std::to_string(value);
        compact.resize(name.size(), ' ');
        name = compact;
    }
}

void QVLINS(float XLAST, float XFIRST, std::span<float> X, std::int32_t N) {
    if (N < 1) return;
    // A single point would otherwise divide by N - 1 = 0.
    if (N == 1) {
        X[0] = XFIRST;
        return;
    }
    for (std::int32_t i = 0; i < N; ++i)
        X[at(i)] = XFIRST + (static_cast<float>(i) / static_cast<float>(N - 1)) * (XLAST - XFIRST);
}

float QVCABS(std::int32_t KIND, float OMEGA, float DEPTH) {
    if (KIND == 2) return kTwoPi / OMEGA;
    if (KIND != 3) return OMEGA;
    auto& g = abscissa_gravity();
    // Read once, so a later change of the setting has no effect until reset_abscissa_gravity is
    // called.
    if (!g) g = environment::setting_real("GRAVITY", 9.81f);
    float k = 0.0f;
    // A depth of zero or less stands for deep water: omega 1 and gravity 9.81 give k = 0.102 and a
    // length of about 61.6.
    if (DEPTH <= 0.0f) {
        k = OMEGA * OMEGA / *g;
    } else {
        std::int32_t iter = 0;
        QVWNUM(OMEGA, k, *g, DEPTH, 0.0f, iter);
    }
    return kTwoPi / k;
}

// Period and length fall as omega rises, so reversing keeps an ascending axis ascending: {0.5, 1,
// 2} becomes the periods {3.14, 6.28, 12.57}. Pairs are converted from both ends inward.
void QVCAXR(std::int32_t KIND, float DEPTH, std::int32_t N, std::span<float> X,
            std::span<std::int32_t> IDX) {
    if (KIND != 2 && KIND != 3) return;
    for (std::int32_t i = 0; i < N / 2; ++i) {
        const std::size_t a = at(i), b = at(N - 1 - i);
        const float xa = QVCABS(KIND, X[a], DEPTH);
        const float xb = QVCABS(KIND, X[b], DEPTH);
        X[a] = xb;
        X[b] = xa;
        std::swap(IDX[a], IDX[b]);
    }
    // The middle value of an odd count has no partner and keeps its IDX.
    if (N % 2 == 1) X[at(N / 2)] = QVCABS(KIND, X[at(N / 2)], DEPTH);
}

void QVWNUM(float OMEGA, float& K, float G, float DEPTH, float TOL, std::int32_t& ITER) {
    const double tau = std::max(double(TOL), 1e-5);
    // There is no wave to solve for; ITER 1000 lies above the 200 steps of the loop and so marks
    // this case.
    if (OMEGA == 0.0f || G <= 0.0f) {
        K = 0.0f;
        ITER = 1000;
        return;
    }
    const double k0 = double(OMEGA) * OMEGA / G;
    // From a product of 20 on, tanh equals 1 in double precision, so the deep-water value is
    // already the solution.
    if (DEPTH <= 0.0f || k0 * DEPTH >= 20.0) {
        K = static_cast<float>(k0);
        ITER = 0;
        return;
    }
    double k = k0;
    ITER = 0;
    // Newton steps on k0/k - tanh(k DEPTH). The function falls and is convex, and k0 lies below
    // the root, so the steps climb towards it and the test needs no absolute value. For omega 1,
    // gravity 9.81 and depth 10, the first step goes from 0.1019 to 0.1185.
    for (std::int32_t step = 1; step <= 200; ++step) {
        const double t = std::tanh(k * DEPTH);
        const double m = k0 / k;
        const double delta = (m - t) / ((1.0 - t * t) * DEPTH + m * m / k0);
        k += delta;
        ITER = step;
        if (delta / k <= tau) break;
    }
    K = static_cast<float>(k);
}
