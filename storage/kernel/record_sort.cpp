// storage/kernel/record_sort.cpp
//
// The sort of a key tree: entries and key rows are copied out leaf by leaf, a
// permutation is sorted, and the record addresses are written back in its order.
#include "storage/kernel/record_sort.hpp"

#include <algorithm>
#include <vector>

#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/error_handler.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/page_frames.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/kernel/schema.hpp"

using namespace storage;
using FD = RqFieldDescriptor;
using RC = RqRecordControl;

void RQIQS1(std::int32_t N, std::span<const std::int32_t> KEYW, std::span<std::int32_t> PERM) {
    RQIQSN(N, 1, KEYW, PERM);
}

void RQIQSN(std::int32_t N, std::int32_t NW, std::span<const std::int32_t> KEYW, std::span<std::int32_t> PERM) {
    if (N < 2) return;
    if (static_cast<std::int64_t>(PERM.size()) < N || static_cast<std::int64_t>(KEYW.size()) < std::int64_t{N} * NW)
        rq_fatal(-2, "RQIQSN");
    // Stable: rows of equal keys keep their order, so that sorting a sorted tree again
    // leaves it as it is (a print that sorts a table twice in a session, and again in
    // the next session, walks its equal keys in one order).
    std::stable_sort(PERM.begin(), PERM.begin() + N, [&](std::int32_t a, std::int32_t b) {
        const std::int32_t* ka = KEYW.data() + std::int64_t{a - 1} * NW;
        const std::int32_t* kb = KEYW.data() + std::int64_t{b - 1} * NW;
        return std::lexicographical_compare(ka, ka + NW, kb, kb + NW);
    });
}

void RQISRT(std::int32_t IDTAB, std::int32_t IDFLD, std::int32_t JKSIGN, std::int32_t NW) {
    auto& st = rq_common();
    // The count sizes the scratch space: it is checked against the directory first.
    const std::int32_t n = record_count(IDTAB, "RQISRT");
    if (n < 2) return;
    const bool reverse = JKSIGN == JREVER;
    const std::int32_t dir = reverse ? JREVER : JFORWD;
    const std::int32_t iofld = st.fld(IDFLD, FD::IOFLD);
    // Scratch space of the sort: key rows (in comparison order), addresses, permutation.
    std::vector<std::int32_t> keys(static_cast<std::size_t>(n) * static_cast<std::size_t>(NW));
    std::vector<std::int32_t> records(static_cast<std::size_t>(n));
    std::vector<std::int32_t> perm(static_cast<std::size_t>(n));
    std::int32_t pos = 1;
    while (pos <= n) {
        std::int32_t nf, nl, base, leaf;
        RQIKYL(IDFLD, dir, pos, nf, nl, base, leaf);
        for (; pos <= std::min(nl, n); ++pos) records[static_cast<std::size_t>(pos - 1)] = st.w(std::int64_t{base} + pos);
        RQPAGE(JPT, leaf);
    }
    // The keys are read in the order of the records' pages: in index order a table
    // larger than the work area would read a page for nearly every record.
    for (std::int32_t i = 0; i < n; ++i) perm[static_cast<std::size_t>(i)] = i;
    std::sort(perm.begin(), perm.end(), [&](std::int32_t a, std::int32_t b) {
        return records[static_cast<std::size_t>(a)] < records[static_cast<std::size_t>(b)];
    });
    for (const std::int32_t i : perm) {
        const std::int32_t rec = records[static_cast<std::size_t>(i)];
        const std::int64_t k0 = std::int64_t{stored_word_of(rec, "RQISRT", StoredBlock::kRecord, IDTAB)} + iofld;
        for (std::int32_t k = 0; k < NW; ++k)
            keys[static_cast<std::size_t>(i) * static_cast<std::size_t>(NW) + static_cast<std::size_t>(k)] =
                st.w(k0 + (reverse ? NW - 1 - k : k));
    }
    for (std::int32_t i = 0; i < n; ++i) perm[static_cast<std::size_t>(i)] = i + 1;
    RQIQSN(n, NW, keys, perm);
    pos = 1;
    while (pos <= n) {
        std::int32_t nf, nl, base, leaf;
        RQIKYL(IDFLD, dir, pos, nf, nl, base, leaf);
        for (; pos <= std::min(nl, n); ++pos)
            st.w(std::int64_t{base} + pos) = records[static_cast<std::size_t>(perm[static_cast<std::size_t>(pos - 1)] - 1)];
        mark_changed(leaf);
    }
}

void RQSORT(std::int32_t IDTAB, std::int32_t IDFLD, std::int32_t JKSIGN, std::int32_t JSORT) {
    auto& st = rq_common();
    if (st.cw(kICHCK) == 5) {
        std::int32_t ierr = 0;
        RQICTB(1, IDTAB, ierr);
        RQICFL(1, IDFLD, ierr);
        RQICKY(IDTAB, IDFLD, 0, false, 0, ierr);
        const bool two_way = is_two_way_key(st.fld(IDFLD, FD::KDFLD));
        if (two_way ? (JKSIGN != JFORWD && JKSIGN != JREVER) : JKSIGN != JNONE) rq_fatal(-90, "RQSORT", {JKSIGN});
        if (JSORT != JSTOFF && JSORT != JSTON) rq_fatal(-38, "RQSORT", {JSORT});
    }
    const std::int32_t bit = JKSIGN == JREVER ? 2 : 1;
    std::int32_t& iskey = st.rca(st.fld(IDFLD, FD::IKTAB), RC::ISKEY);
    note_key_order_change(IDTAB);
    if (JSORT == JSTOFF) {
        iskey &= ~bit;
        return;
    }
    if (iskey & bit) return;
    if (st.rca(IDTAB, RC::NOREC) > 0) RQISRT(IDTAB, IDFLD, JKSIGN, key_words(IDFLD));
    iskey |= bit;
}
