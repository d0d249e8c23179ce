// storage/kernel/record_space.cpp
//
// Allocation and release of blocks of the record space.
#include "storage/kernel/record_space.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>

#include "storage/kernel/database_file.hpp"
#include "storage/kernel/error_handler.hpp"
#include "storage/kernel/page_frames.hpp"
#include "storage/kernel/rq_common.hpp"

using namespace storage;

namespace {

constexpr std::int32_t kPage = 4096;

std::int32_t next_guard(std::int32_t address) {
    std::int32_t g = address % 8;
    return g >= 7 ? 1 : g + 1;
}

// The smallest block worth keeping apart; never below a head and a tail.
std::int32_t min_block() { return std::max(rq_common().area(kAreaSZMIN), 6); }

// Word index of a released block whose address was read from the free list.
std::int32_t translate(std::int32_t address) { return stored_word_of(address, "RQIDAL", StoredBlock::kReleased); }

// A stored link of the free list made positive; the most negative word has no
// positive counterpart and is damage.
std::int32_t link_address(std::int32_t link, std::int32_t where) {
    if (link == std::numeric_limits<std::int32_t>::min()) rq_damaged("RQIDAL", link, where);
    return std::abs(link);
}

// Word index of an address whose block has no head yet (its page only). The address
// lies at the end of the used space that the directory area holds: a page that the
// file does not have is a damaged area, one that cannot be read in is said as such.
std::int32_t page_word(std::int32_t address) { return stored_page_word_of(address, "RQIDAL"); }

// Takes the released block b (word index eb) out of the free list.
// Its neighbours in the list take the new links; one of more than a page out of the
// work area takes it in the page of its head.
void unlink_free(std::int32_t b, std::int32_t eb) {
    auto& st = rq_common();
    std::int32_t prev = st.w(eb + 1), next = st.w(eb + 2);
    std::int32_t& iadel = st.area(kAreaIADEL);
    if (next == b || prev == b) {
        iadel = -1;
        return;
    }
    if (!write_head_word_in_page(prev, RqFreeBlock::kNext, next, StoredBlock::kReleased)) {
        std::int32_t ep = translate(prev);
        st.w(ep + 2) = next;
        mark_changed(prev);
    }
    if (!write_head_word_in_page(next, RqFreeBlock::kPrevious, prev, StoredBlock::kReleased)) {
        std::int32_t en = translate(next);
        st.w(en + 1) = prev;
        mark_changed(next);
    }
    if (iadel == b) iadel = prev;
}

}  // namespace

void RQIDAL(std::int32_t /*IDTAB*/, std::int32_t& NW, std::int32_t& E, std::int32_t& IAREC, std::int32_t& IERR) {
    auto& st = rq_common();
    E = kUndefined;
    IAREC = JNOADR;
    IERR = 0;
    if (NW < 6) NW = 6;
    if (NW & 1) NW += 1;
    if (NW > kPage) NW = static_cast<std::int32_t>((std::int64_t{NW} + kPage - 1) / kPage * kPage);
    const std::int32_t slot = st.cw(kCCDIR);
    const std::int32_t szmin = min_block();

    // Next fit on the free list. A block out of the work area is looked at by its head
    // alone, read from its page: only the block taken is brought in (a long list of the
    // room of deleted runs is walked without reading every block it passes whole).
    std::int32_t iadel = st.area(kAreaIADEL);
    if (iadel != -1 && NW <= st.area(kAreaMXDEL)) {
        std::int32_t b = iadel, largest = 0;
        const std::int32_t nddir = st.area(kAreaNDDIR);
        HeadReader heads;
        for (std::int32_t visited = 0; visited <= nddir; ++visited) {
            std::int32_t eb = kUndefined, len = 0, next = 0;
            std::array<std::int32_t, 5> h{};
            const std::int32_t p = address_page(b);
            if (p < current_page_count() && st.cma(p) < 0 && heads.read(b, h) && h[RqFreeBlock::kHead] == -b &&
                h[RqFreeBlock::kLength] >= 6) {
                len = h[RqFreeBlock::kLength];
                next = h[RqFreeBlock::kNext];
            } else {
                eb = translate(b);
                len = st.w(eb + 4);
                next = st.w(eb + 2);
            }
            largest = std::max(largest, len);
            if (len >= NW && (len <= kPage || NW > kPage)) {
                if (eb == kUndefined) eb = translate(b);
                const std::int32_t rem = len - NW;
                const std::int32_t off = address_offset(b);
                if (rem >= szmin && rem >= NW) {
                    RQPAGE(JPF, b);
                    st.w(eb + 4) = rem;
                    st.w(std::int64_t{eb} + rem - 1) = -b;
                    st.area(kAreaIADEL) = b;
                    st.area(kAreaSDDIR) -= NW;
                    IAREC = make_address(off + rem, next_guard(b));
                    E = eb + rem;
                    if (rem >= kPage) {
                        if (rem % kPage != 0 || off % kPage != 0) rq_damaged("RQIDAL", rem, b);
                        const std::int32_t pb = address_page(b), pn = pb + rem / kPage;
                        std::int32_t rec = st.dba(pb);
                        st.dba(pn) = rec >= 1 ? rec + rem / kPage : kUndefined;
                        st.cma(pn) = E;
                        std::int32_t f = (E - 1) / kPage;
                        st.frame(kTMPAG, f) = st.cw(kTIMEC);
                    }
                    RQPAGE(JPRDT, b);
                } else {
                    RQPAGE(JPF, b);
                    if (st.w(eb + 2) == b) {
                        st.area(kAreaIADEL) = -1;
                        st.area(kAreaSDDIR) = 0;
                        st.area(kAreaNDDIR) = 0;
                        st.area(kAreaMXDEL) = 0;
                    } else {
                        unlink_free(b, eb);
                        st.area(kAreaIADEL) = st.w(eb + 2);
                        st.area(kAreaSDDIR) -= len;
                        st.area(kAreaNDDIR) -= 1;
                    }
                    RQPAGE(JPRDT, b);
                    NW = len;
                    IAREC = make_address(off, next_guard(b));
                    E = eb;
                }
                return;
            }
            b = link_address(next, b);
            if (b == iadel) break;
        }
        st.area(kAreaMXDEL) = largest;
    }

    // Extend the used space.
    std::int32_t& szdir = st.area(kAreaSZDIR);
    if (szdir & 1) rq_damaged("RQIDAL", szdir, 0);
    std::int64_t first = szdir, last = first + NW - 1;
    const bool new_pages = last / kPage != first / kPage || first % kPage == 0 || NW > kPage;
    if (new_pages) {
        if (first % kPage != 0) {
            // The rest of the current page becomes a released block.
            std::int32_t rest = static_cast<std::int32_t>(kPage - first % kPage);
            std::int32_t a = make_address(static_cast<std::int32_t>(first), 1);
            std::int32_t e = page_word(a);
            szdir = static_cast<std::int32_t>((first / kPage + 1) * kPage);
            st.w(e) = a;
            st.w(e + 3) = 0;
            st.w(e + 4) = rest;
            st.w(std::int64_t{e} + rest - 1) = a;
            mark_changed(a);
            RQIDLB(e, a);
            first = szdir;
            last = first + NW - 1;
        }
        const std::int32_t msdir = st.slot(kMSDIR, slot);
        if (last >= msdir) {
            IERR = -9;
            rq_error(-9, "RQIDAL", {NW, msdir});
            return;
        }
        const std::int32_t n = (NW - 1) / kPage + 1;
        const std::int32_t unit = st.slot(kUNDIR, slot);
        std::int32_t iword = 0;
        RQIPAL(1, n, unit > 0 ? slot : -slot, -1, static_cast<std::int32_t>(first / kPage), iword, IERR);
        if (IERR != 0) return;
        std::fill(st.iw.begin() + (iword - 1), st.iw.begin() + (iword - 1) + std::int64_t{n} * kPage, kUndefined);
        std::int32_t rec = kUndefined;
        if (unit > 0) {
            RQIFAR(unit, n, 1, rec, IERR);
            if (IERR != 0) {
                RQIPFR(n, slot, iword);
                return;
            }
        }
        const std::int32_t p = static_cast<std::int32_t>(first / kPage);
        st.dba(p) = rec;
        st.cma(p) = iword;
    }
    if (NW <= kPage) {
        std::int32_t rest = static_cast<std::int32_t>(kPage - 1 - last % kPage);
        if (rest < szmin || rest < NW) {
            NW += rest;
            last += rest;
        }
    }
    szdir = static_cast<std::int32_t>(last + 1);
    IAREC = make_address(static_cast<std::int32_t>(first), 1);
    E = page_word(IAREC);
}

void RQIDLB(std::int32_t E, std::int32_t IAREC) {
    auto& st = rq_common();
    RQPAGE(JPF, IAREC);
    const std::int32_t len = st.w(E + 4);
    std::int32_t a = IAREC, e = E, merged = len, count = 1;
    const std::int32_t szdir = st.area(kAreaSZDIR);
    auto finish = [&] { RQPAGE(JPRDT, IAREC); };
    if (len <= kPage) {
        // The block before, through its tail word.
        if (address_offset(a) % kPage != 0) {
            std::int32_t tail = st.w(e - 1);
            // The tail of the block before leads back to its head on the same page;
            // anything else is a damaged record space.
            std::int32_t pa = tail == std::numeric_limits<std::int32_t>::min() ? 0 : std::abs(tail);
            std::int32_t po = address_offset(pa);
            std::int32_t dist = address_offset(a) - po;
            bool same_page = po / kPage == address_offset(a) / kPage && dist > 0;
            if (!same_page || st.w(e - dist) != tail) rq_damaged("RQIDLB", tail, a);
            if (tail < 0) {
                std::int32_t ep = e - dist;
                unlink_free(pa, ep);
                st.w(ep + 4) += merged;
                st.w(e) = -a;
                a = pa;
                e = ep;
                merged = st.w(ep + 4);
                count = 0;
            }
        }
        // The block after.
        std::int32_t next_off = address_offset(a) + merged;
        if (next_off % kPage != 0 && next_off < szdir) {
            std::int32_t head = st.w(std::int64_t{e} + merged);
            const std::int64_t head_address = std::abs(std::int64_t{head});
            if (head_address / 8 != next_off) rq_damaged("RQIDLB", head, a);
            if (head < 0) {
                std::int32_t es = e + merged;
                unlink_free(static_cast<std::int32_t>(head_address), es);
                merged += st.w(es + 4);
                count -= 1;
            }
        }
    }
    std::int32_t& iadel = st.area(kAreaIADEL);
    if (iadel == -1) {
        iadel = a;
        st.w(e + 1) = a;
        st.w(e + 2) = a;
    } else {
        std::int32_t ei = stored_word_of(iadel, "RQIDLB", StoredBlock::kReleased);
        std::int32_t old_next = st.w(ei + 2);
        st.w(ei + 2) = a;
        mark_changed(iadel);
        std::int32_t en = stored_word_of(old_next, "RQIDLB", StoredBlock::kReleased);
        st.w(en + 1) = a;
        mark_changed(old_next);
        st.w(e + 1) = iadel;
        st.w(e + 2) = old_next;
        iadel = a;
    }
    st.w(e + 4) = merged;
    st.w(e) = -a;
    st.w(std::int64_t{e} + merged - 1) = -a;
    st.area(kAreaSDDIR) += len;
    st.area(kAreaNDDIR) += count;
    st.area(kAreaMXDEL) = std::max(st.area(kAreaMXDEL), merged);
    finish();
}

std::vector<std::int32_t> storage::released_block_lengths() {
    auto& st = rq_common();
    std::vector<std::int32_t> lengths;
    if (st.cw(kCCDIR) < 1) return lengths;
    const std::int32_t iadel = st.area(kAreaIADEL);
    const std::int32_t count = st.area(kAreaNDDIR);
    HeadReader heads;
    std::array<std::int32_t, 5> h{};
    for (std::int32_t b = iadel; b > 0 && static_cast<std::int32_t>(lengths.size()) <= count;) {
        if (!heads.read(b, h) || h[RqFreeBlock::kHead] != -b || h[RqFreeBlock::kLength] < 6) break;
        lengths.push_back(h[RqFreeBlock::kLength]);
        const std::int32_t next = h[RqFreeBlock::kNext];
        if (next == std::numeric_limits<std::int32_t>::min()) break;
        b = std::abs(next);
        if (b == iadel) break;
    }
    return lengths;
}
