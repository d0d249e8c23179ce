// numerics/sorting.cpp
//
// Sorting permutation of a real vector and the radix sort of integer keys.
#include "numerics/sorting.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace {

// The repeated choice of the smallest value not yet chosen, the lowest index on
// ties: quadratic, but defined for every input, NaN included (a NaN is taken
// where it is the first value not yet chosen).
void choose_smallest_repeatedly(std::span<const float> x, std::size_t count, std::span<std::int32_t> iperm) {
    std::vector<char> chosen(count, 0);
    for (std::size_t k = 0; k < count; ++k) {
        std::size_t best = count;
        for (std::size_t i = 0; i < count; ++i) {
            if (chosen[i]) continue;
            if (best == count || x[i] < x[best]) best = i;
        }
        chosen[best] = 1;
        iperm[k] = static_cast<std::int32_t>(best + 1);
    }
}

}  // namespace

void IXSRTR(std::int32_t n, std::span<const float> x, std::span<std::int32_t> iperm) {
    const std::int32_t na = n < 0 ? -n : n;
    if (na == 0) return;
    const std::size_t count = static_cast<std::size_t>(na);
    const auto values = x.first(count);
    if (std::any_of(values.begin(), values.end(), [](float v) { return std::isnan(v); })) {
        choose_smallest_repeatedly(values, count, iperm);
    } else {
        // Without NaN, "<" orders the values strictly and weakly, and a stable sort of
        // the indices gives the permutation of the repeated choice (ties by the
        // lowest index) in n log n rather than n**2: the range lists sorted with it
        // hold up to millions of cycles.
        const auto perm = iperm.first(count);
        std::iota(perm.begin(), perm.end(), std::int32_t{1});
        std::stable_sort(perm.begin(), perm.end(), [&values](std::int32_t i, std::int32_t j) {
            return values[static_cast<std::size_t>(i - 1)] < values[static_cast<std::size_t>(j - 1)];
        });
    }
    if (n < 0) std::reverse(iperm.begin(), iperm.begin() + static_cast<std::ptrdiff_t>(count));
}

void RXSRTI(std::int32_t n, std::span<std::int32_t> key, std::span<std::int32_t> comp,
            std::span<std::int32_t> keyw, std::span<std::int32_t> compw, std::int32_t& istat) {
    istat = 0;
    if (n <= 0) return;
    const std::size_t count = static_cast<std::size_t>(n);
    for (std::size_t i = 0; i < count; ++i) {
        if (key[i] < 0) {
            istat = -1;
            return;
        }
    }

    // One pass: distribute from (src_key, src_comp) into (dst_key, dst_comp) by the
    // digit of weight d; returns whether any key has digits above this one.
    auto pass = [count](std::span<const std::int32_t> src_key, std::span<const std::int32_t> src_comp,
                        std::span<std::int32_t> dst_key, std::span<std::int32_t> dst_comp,
                        std::int64_t d) {
        std::array<std::size_t, 16> start{};
        bool more = false;
        for (std::size_t i = 0; i < count; ++i) {
            const std::int64_t q = static_cast<std::int64_t>(src_key[i]) / d;
            if (q >= 16) more = true;
            ++start[static_cast<std::size_t>(q % 16)];
        }
        std::size_t pos = 0;
        for (auto& s : start) {
            const std::size_t c = s;
            s = pos;
            pos += c;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const std::int64_t q = static_cast<std::int64_t>(src_key[i]) / d;
            const std::size_t p = start[static_cast<std::size_t>(q % 16)]++;
            dst_key[p] = src_key[i];
            dst_comp[p] = src_comp[i];
        }
        return more;
    };

    // Digit weights in 64 bits: the weight after the last pass of a 31-bit key
    // (2**32) does not fit a 32-bit integer.
    std::int64_t d = 1;
    for (;;) {
        if (!pass(key, comp, keyw, compw, d)) {
            std::copy_n(keyw.begin(), count, key.begin());
            std::copy_n(compw.begin(), count, comp.begin());
            return;
        }
        if (!pass(keyw, compw, key, comp, 16 * d)) return;
        d *= 256;
    }
}
