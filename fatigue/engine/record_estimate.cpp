// fatigue/engine/record_estimate.cpp
//
// TVDSPA.
#include "fatigue/engine/record_estimate.hpp"

#include <algorithm>
#include <functional>

namespace engine {
namespace {

constexpr std::int32_t kPage = 4096;

void clear(PlacementList& l) {
    l.free.fill(-1);
    l.n = 0;
    l.L = -1;
    l.F = -1;
}

void sort_list(PlacementList& l) { std::sort(l.free.begin(), l.free.end(), std::greater<>()); }

// An even size, and whole pages above one page.
std::int32_t padded(std::int32_t u) {
    if (u % 2 != 0) ++u;
    if (u > kPage) u = (u + kPage - 1) / kPage * kPage;
    return u;
}

// A block the directory had released takes the u words: the smallest that fits, of
// their class; its rest stays released where the kernel would keep it apart (a rest
// that could hold the record again). False when none fits.
bool take_released(PlacementList& l, std::int32_t u, const PlacementTable& t) {
    const auto it = l.released.lower_bound(u);
    if (it == l.released.end() || (u <= kPage && it->first > kPage)) return false;
    const std::int32_t length = it->first, rest = length - u;
    const bool rest_kept = rest >= std::max(t.page_rest, 6) && rest >= u;
    l.reused += rest_kept ? u : length;
    if (--it->second == 0) l.released.erase(it);
    if (rest_kept) ++l.released[rest];
    return true;
}

// Places u words (steps 3 to 6); A and P move when the record goes to the end.
void place(PlacementList& l, std::int32_t u, const PlacementTable& t, std::int32_t& A, std::int32_t& P) {
    if (take_released(l, u, t)) return;
    const std::int32_t m = t.minimum;
    bool at_end = false;
    if (l.L < m) {
        clear(l);
        at_end = true;
    } else if (l.F < 1 || l.L < u) {
        at_end = true;
    } else if (l.n < 1) {
        l.L = -1;
        at_end = true;
    } else {
        std::int32_t hit = -1;
        for (std::int32_t i = l.n - 1; i >= 0; --i) {
            const std::int32_t h = l.free[static_cast<std::size_t>(i)];
            if (h >= u && (h <= kPage || u > kPage)) {
                hit = i;
                break;
            }
        }
        if (hit < 0) {
            at_end = true;
        } else {
            std::int32_t& h = l.free[static_cast<std::size_t>(hit)];
            h = h - u < m ? -1 : h - u;
            sort_list(l);
            if (l.free[0] < m) {
                clear(l);
            } else {
                const auto it = std::find(l.free.begin(), l.free.end(), -1);
                if (it != l.free.end()) l.n = static_cast<std::int32_t>(it - l.free.begin());
                l.L = l.F = l.n > 0 ? l.free[0] : -1;
            }
            return;
        }
    }
    if (!at_end) return;
    // At the end of the directory.
    const std::int32_t offset = A % kPage;
    std::int32_t start = A;
    if (!(offset + u <= kPage || offset == 0) || (u > kPage && offset != 0)) {
        const std::int32_t tail = kPage - offset;
        start = A + tail;
        if (tail >= m && tail < u) {
            if (l.n < 200) {
                l.free[static_cast<std::size_t>(l.n)] = tail;
                ++l.n;
            } else {
                l.free[199] = std::max(l.free[199], tail);
            }
            sort_list(l);
            l.L = l.F = l.free[0];
        }
    }
    std::int32_t last = start + u - 1;
    if (u <= kPage) {
        const std::int32_t rest = kPage - 1 - (last % kPage);
        if (rest < t.page_rest || rest < u) last += rest;
    }
    A = P = last + 1;
}

}  // namespace

void TVDSPA(PlacementList& list, std::int32_t FIRST, std::int32_t SIZE, PlacementTable& table, std::int32_t& A,
            std::int32_t& P, std::int32_t& STATUS) {
    STATUS = 0;
    if (FIRST == 1) {
        clear(list);
        list.L = kPage - P % kPage;
    }
    place(list, padded(SIZE + table.header), table, A, P);
    // The key-index blocks that follow the record.
    if (table.block <= 0) return;
    ++table.records;
    std::int32_t blocks = 0;
    if (table.depth == 0) {
        blocks = 1;
        table.depth = 1;
    } else if (table.records % table.block == 1) {
        std::int64_t power = 1;
        for (std::int32_t i = 0; i < table.depth; ++i) power *= table.block;
        blocks = power < table.records ? 2 : 1;
        if (blocks == 2) ++table.depth;
    }
    for (std::int32_t b = 0; b < blocks; ++b) place(list, padded(table.block + 6), table, A, P);
}

}  // namespace engine
