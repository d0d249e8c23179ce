// storage/kernel/key_index.cpp
//
// The key-index trees and the searches over them.
#include "storage/kernel/key_index.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "storage/kernel/error_handler.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/page_frames.hpp"
#include "storage/kernel/record_space.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/kernel/schema.hpp"

using namespace storage;
using TD = RqTableDescriptor;
using FD = RqFieldDescriptor;
using RC = RqRecordControl;

namespace {

// Fills the placeholder of a character key. The tilde sorts after letters and digits, so a new
// record can stand at the end of a sorted tree.
constexpr std::int32_t kTilde4 = 0x7E7E7E7E;  // "~~~~"

// A two-way key has two trees under one index table, each with its own root word but with one
// shared level count. One-way keys use the first.
std::int32_t root_word(bool reverse) { return reverse ? RC::IATB2 : RC::IATBL; }

// Word index of entry j (1..B) of the index block at address a (read from the tree).
std::int64_t block_entry(std::int32_t a, std::int32_t j) {
    // Entries follow the five head words, so entry 1 is word 5 of the block. The result is a place
    // in the work area, not an address, and is worked out afresh after steps that may bring in
    // other pages.
    return std::int64_t{stored_word_of(a, "RQIKYL")} + 4 + j;
}

// A new index block of table x with all entries -1; 0 when the allocation failed.
std::int32_t new_block(std::int32_t x, std::int32_t b, std::int32_t& ierr) {
    auto& st = rq_common();
    // Five head words, b entries and the tail: a block for 10 entries takes 16 words.
    std::int32_t n = b + 6, e = 0, a = 0;
    RQIDAL(x, n, e, a, ierr);
    if (ierr != 0) return 0;
    RQILNK(x, n, e, a);
    // The place is taken again from the address after the linking, so that it does not rest on the
    // one RQIDAL gave.
    e = word_of(a);
    for (std::int32_t j = 1; j <= b; ++j) st.w(std::int64_t{e} + 4 + j) = -1;
    mark_changed(a);
    return a;
}

// Releases an index block of table x whose address was read from the tree.
void release_block(std::int32_t x, std::int32_t a) {
    if (a <= 0) return;
    // The address came from the tree, so the block is first checked to belong to table x. It is
    // taken out of the table's links before its space is given back; the other order would leave
    // links to free space.
    std::int32_t e = stored_word_of(a, "RQIKYD", StoredBlock::kRecord, x);
    RQIRCD(x, e, a);
    e = word_of(a);
    RQIDLB(e, a);
}

// Compares key words with the stored key of a record (signed words, in the
// direction's order): -1, 0 or 1. A record whose page is not in the work area is
// compared from its page alone when its key lies there (the key fields come first in
// a record), its head checked: a search does not bring whole records in for their
// keys, and the pages of the records it passes do not count as pages read again (which
// would grow the pool with the pages written around them).
int compare_key(std::span<const std::int32_t> key, std::int32_t nw, std::int32_t record, std::int32_t iofld,
                bool reverse, HeadReader& pages) {
    auto& st = rq_common();
    std::vector<std::int32_t> from_page;
    const std::int32_t p = record > 0 ? address_page(record) : -1;
    // A negative base means that the page is not in the work area. Other records, and those whose
    // page cannot give the key, are compared through stored_word_of below.
    if (p >= 0 && p < current_page_count() && st.cma(p) < 0) {
        std::array<std::int32_t, 5> head{};
        // The key must start after the five head words and end before the tail: with a length of
        // 20 and an offset of 5, up to 14 words are accepted, since word 19 is the tail.
        if (pages.read(record, head) && head[RqRecordBlock::kHead] == record && iofld >= 5 &&
            std::int64_t{iofld} + nw <= std::int64_t{head[RqRecordBlock::kLength]} - 1) {
            from_page.resize(static_cast<std::size_t>(nw));
            // A failed read empties the copy, which is the sign for the code below to take the key
            // from the work area instead.
            if (!pages.read_words(record, iofld, from_page)) from_page.clear();
        }
    }
    const std::int64_t k0 = from_page.empty() ? std::int64_t{stored_word_of(record, "RQIFND")} + iofld : 0;
    for (std::int32_t i = 0; i < nw; ++i) {
        // The reverse order compares from the last word to the first: for three words 2, 1, 0. The
        // reverse tree is thus sorted by the end of the key, not in descending order.
        std::int32_t k = reverse ? nw - 1 - i : i;
        std::int32_t stored = from_page.empty() ? st.w(k0 + k) : from_page[static_cast<std::size_t>(k)];
        std::int32_t given = key[static_cast<std::size_t>(k)];
        if (given < stored) return -1;
        if (given > stored) return 1;
    }
    return 0;
}

// Puts a record address, or -1 for none, at position n. The tree must already have a leaf for n,
// as RQIKYL treats a missing one as damage.
void set_entry(std::int32_t idfld, bool reverse, std::int32_t n, std::int32_t value) {
    auto& st = rq_common();
    std::int32_t nf, nl, base, leaf;
    RQIKYL(idfld, reverse ? JREVER : JFORWD, n, nf, nl, base, leaf);
    st.w(std::int64_t{base} + n) = value;
    mark_changed(leaf);
}

// Bit 1 stands for the forward tree and bit 2 for the reverse one, so 3 means that both are
// sorted. A tree whose bit is off cannot be searched by halving.
bool tree_sorted(std::int32_t iskey, bool reverse) { return reverse ? (iskey & 2) != 0 : (iskey & 1) != 0; }

// One step down the tree towards position p from a block of level lev: the child's
// entry (counted from 0) that covers p, with p made relative to that child's range.
std::int64_t descend(std::int64_t& p, std::int64_t b, std::int32_t lev) {
    // With 10 entries a block, position 257 at level 3 gives child 2 and leaves 57; at level 2,
    // child 5 and leaves 7, the entry within the leaf.
    const std::int64_t big = block_power(b, lev - 1);
    const std::int64_t c = (p - 1) / big;
    p -= c * big;
    return c;
}

// One leaf of a tree at a time, held in the work area (fixed) while it is the
// cursor's: entry n is a word of it.
class LeafCursor {
public:
    LeafCursor(std::int32_t idfld, std::int32_t dir) : idfld_(idfld), dir_(dir) {}
    // Lets the leaf go on the ordinary way out as well as when an error leaves the scope by an
    // exception, so no page stays fixed.
    ~LeafCursor() { release(); }
    std::int32_t& at(std::int32_t n) {
        // A new leaf is fetched when n is outside the one held, so running through positions in
        // order costs one descent a leaf. The start values make the first call fetch.
        if (leaf_ == 0 || n < first_ || n > last_) {
            release();
            RQIKYL(idfld_, dir_, n, first_, last_, base_, leaf_);
            RQPAGE(JPF, leaf_);
            // The fix may not move the leaf: the base stays valid while it is held.
        }
        return rq_common().w(std::int64_t{base_} + n);
    }
    // Lets the leaf go, marked changed when its words were written.
    void release() {
        // Does nothing when no leaf is held, so an explicit release may be followed by the
        // destructor's. The flag is cleared with the leaf and does not carry over to the next one.
        if (leaf_ == 0) return;
        RQPAGE(changed ? JPRDT : JPRT, leaf_);
        leaf_ = 0;
        changed = false;
    }
    // Set by the caller after writing through at, while the same leaf is held. If it is left out,
    // the leaf is released as unchanged and the new entries may be lost.
    bool changed = false;

private:
    std::int32_t idfld_, dir_;
    std::int32_t first_ = 0, last_ = -1, base_ = 0, leaf_ = 0;
};

}  // namespace

namespace storage {

std::int64_t block_power(std::int64_t b, std::int32_t l) {
    std::int64_t r = 1;
    for (std::int32_t i = 0; i < l; ++i) {
        // The power stops at 2 to the 40th, far above any 32-bit position, and the test by
        // division comes before the product can overflow. For 1000 entries, four levels give 10 to
        // the 12th and five give the limit. Zero or fewer levels give 1.
        if (r > (std::int64_t{1} << 40) / std::max<std::int64_t>(b, 1)) return std::int64_t{1} << 40;
        r *= b;
    }
    return r;
}

std::int32_t record_count(std::int32_t idtab, std::string_view routine) {
    auto& st = rq_common();
    // The count is a stored word that bounds the searches and loops over the trees, so it is
    // checked before it is used.
    const std::int32_t n = st.rca(idtab, RC::NOREC);
    // Every record takes at least six words of the directory's used space.
    if (n < 0 || n > st.area(kAreaSZDIR) / 6) rq_damaged(routine, n, 0);
    return n;
}

std::int32_t key_block_length(std::int32_t idfld, std::string_view routine) {
    // Callers take remainders by this length and test for 1, which a length of 1 would never give
    // and a length of 0 would make a division by zero.
    const std::int32_t b = rq_common().fld(idfld, FD::LBLCK);
    // Index blocks hold at least two entries; a smaller length is a damaged descriptor.
    if (b < 2 || b > kMaxDirectoryWords) rq_damaged(routine, b, 0);
    return b;
}

std::int32_t next_key_field(std::int32_t idtab, std::int32_t f) {
    auto& st = rq_common();
    // Zero asks for the first key field, which the table's descriptor names. Passing each result
    // back in then runs through the keys, and 0 comes back at the end.
    if (f == 0) return st.tab(idtab, TD::IFKEY);
    std::int32_t g = st.fld(f, FD::INFLD);
    // The chain also holds fields that are no keys, which are skipped. The steps are limited by
    // the highest field number, so a damaged chain that loops comes to an end.
    for (std::int32_t steps = 0; g != 0 && steps <= st.area(kAreaMXFLD); ++steps) {
        if (is_key_kind(st.fld(g, FD::KDFLD)) && st.fld(g, FD::IDTBF) == idtab) return g;
        g = st.fld(g, FD::INFLD);
    }
    return 0;
}

// Reading an entry may bring other blocks into the work area. A caller that has worked out a place
// in another leaf must hold that leaf fixed across the call, as RQIKYM does.
std::int32_t index_entry(std::int32_t idfld, std::int32_t jksign, std::int32_t n) {
    std::int32_t nf, nl, base, leaf;
    RQIKYL(idfld, jksign, n, nf, nl, base, leaf);
    return rq_common().w(std::int64_t{base} + n);
}

// Takes many records out of the key trees in one pass a tree instead of a search and a move for
// each record. The records themselves must still exist, since the final shrinking looks into one
// of them.
void remove_index_entries(std::int32_t idtab, std::int32_t nrec, std::span<const std::int32_t> records) {
    auto& st = rq_common();
    const std::int32_t nkey = st.tab(idtab, TD::NOKEY);
    const auto gone = static_cast<std::int32_t>(records.size());
    if (nkey <= 0 || gone == 0) return;
    const std::unordered_set<std::int32_t> doomed(records.begin(), records.end());
    // A set smaller than the list shows a record given twice. It would be found once but counted
    // twice, and the trees would shrink by one too many.
    if (static_cast<std::int32_t>(doomed.size()) != gone || gone > nrec) rq_fatal(-2, "RQIKYD");
    std::int32_t f = 0;
    for (std::int32_t k = 0; k < nkey; ++k) {
        f = next_key_field(idtab, f);
        if (f == 0) break;
        const bool two_way = is_two_way_key(st.fld(f, FD::KDFLD));
        for (int t = 0; t < (two_way ? 2 : 1); ++t) {
            const bool reverse = t == 1;
            const std::int32_t dir = reverse ? JREVER : JFORWD;
            std::int32_t kept = 0, found = 0;
            // The tree's leaves are read and written in place, one leaf at a time, each
            // held in the work area while it is in use (the entries that stay move
            // towards the front: the leaf written is never after the one read).
            LeafCursor from(f, dir), to(f, dir);
            for (std::int32_t p = 1; p <= nrec; ++p) {
                const std::int32_t e = from.at(p);
                if (doomed.count(e) != 0) {
                    ++found;
                    continue;
                }
                // With six entries A to F and B and E to go, C, D and F move to places 2, 3 and 4.
                // The flag is set after at, which may release the former leaf and clear it.
                // Entries already in place are not written.
                if (++kept != p) to.at(kept) = e, to.changed = true;
            }
            to.release();
            from.release();
            // Every record of the table has an entry in each of its key trees.
            if (found != gone) rq_damaged("RQIKYD", found, records.front());
        }
    }
    // The trees lose their last entries one by one, as after each record's RQIKYD.
    // One of the records, its page held in the work area while the trees shrink.
    const std::int32_t probe = records.front();
    (void)word_of(probe);
    // RQIKYD checks the key's place in a record, so it needs one to look at. As it does not search
    // here, one record serves for all the positions dropped.
    RQPAGE(JPF, probe);
    // From the highest position down, because RQIKYD drops the entry at the count it is given:
    // with six entries and two gone, first 6, then 5.
    for (std::int32_t n = nrec; n > nrec - gone; --n) RQIKYD(false, nkey, idtab, n, probe);
    RQPAGE(JPRT, probe);
}

bool key_prefix_records(std::int32_t idtab, std::int32_t idfld, std::span<const std::int32_t> prefix,
                        std::vector<std::int32_t>& records) {
    auto& st = rq_common();
    records.clear();
    // False means that the forward tree is not sorted and the caller must find the records in
    // another way. No match gives true with an empty list.
    if (!tree_sorted(st.rca(st.fld(idfld, FD::IKTAB), RC::ISKEY), false)) return false;
    const std::int32_t n = record_count(idtab, "RQIFND");
    const auto nw = static_cast<std::int32_t>(prefix.size());
    if (n < 1 || nw < 1 || nw > key_words(idfld)) return true;
    // Mode 1 finds the first entry that begins with the prefix and mode 2 the last; since the tree
    // is sorted, the records wanted are the ones between. For keys (1,1), (1,2) and (2,0), the
    // prefix 1 gives positions 1 to 2.
    std::int32_t first = 0, last = 0, rec = -1;
    RQIFND(1, idtab, idfld, JNONE, n, nw, prefix, rec, first);
    if (rec == -1) return true;
    rec = -1;
    RQIFND(2, idtab, idfld, JNONE, n, nw, prefix, rec, last);
    // The entries between, leaf by leaf.
    for (std::int32_t p = first; p <= last;) {
        std::int32_t nf = 0, nl = 0, base = 0, leaf = 0;
        RQIKYL(idfld, JFORWD, p, nf, nl, base, leaf);
        for (; p <= std::min(nl, last); ++p) records.push_back(st.w(std::int64_t{base} + p));
    }
    return true;
}

}  // namespace storage

// Goes down from the root to the leaf that holds position I. It returns the leaf's address, the
// range of positions it covers, and a base such that the word at base plus n is entry n throughout
// that range.
void RQIKYL(std::int32_t IDFLD, std::int32_t JDIRCT, std::int32_t I, std::int32_t& NFIRST,
            std::int32_t& NLAST, std::int32_t& IBASE, std::int32_t& IALEAF) {
    auto& st = rq_common();
    const std::int32_t x = st.fld(IDFLD, FD::IKTAB);
    const std::int32_t b = key_block_length(IDFLD, "RQIKYL");
    const std::int32_t l = st.rca(x, RC::NLEVL);
    std::int32_t cur = st.rca(x, root_word(JDIRCT == JREVER));
    if (I < 1) rq_fatal(-2, "RQIKYL");
    // The tree's levels, root and blocks are stored words: a tree that cannot hold
    // position I, or a block address that leads nowhere, is a damaged file.
    if (l < 1 || l > 31) rq_damaged("RQIKYL", l, cur);
    // A tree of l levels holds b to the power l entries, so a greater position cannot be reached
    // with the levels stored.
    if (cur <= 0 || I > block_power(b, l)) rq_damaged("RQIKYL", cur, cur);
    std::int64_t p = I;
    // A tree of one level skips the loop, as its root is the leaf.
    for (std::int32_t lev = l; lev >= 2; --lev) {
        const std::int64_t c = descend(p, b, lev);
        const std::int32_t parent = cur;
        cur = st.w(block_entry(cur, static_cast<std::int32_t>(c + 1)));
        if (cur <= 0) rq_damaged("RQIKYL", cur, parent);
    }
    // What is left of p is the place within the leaf. For position 257 with 10 entries a leaf it
    // is 7, so the leaf covers 251 to 260. The range is that of the whole leaf and may go past the
    // last record, so callers cut it to their count.
    NLAST = static_cast<std::int32_t>(I - p + b);
    NFIRST = NLAST - b + 1;
    IBASE = stored_word_of(cur, "RQIKYL") - NFIRST + 5;
    IALEAF = cur;
}

void RQIKYA(std::int32_t NKEY, std::int32_t IDTAB, std::int32_t NREC, std::int32_t E, std::int32_t IAREC,
            std::int32_t& IERR) {
    auto& st = rq_common();
    IERR = 0;
    // The new record stays fixed until the end, while blocks are allocated and trees are walked.
    // Both ways out release it as changed.
    RQPAGE(JPF, IAREC);
    std::int32_t f = 0, done = 0;
    for (std::int32_t k = 0; k < NKEY; ++k) {
        f = next_key_field(IDTAB, f);
        if (f == 0) break;
        const std::int32_t kind = st.fld(f, FD::KDFLD);
        const std::int32_t x = st.fld(f, FD::IKTAB), b = key_block_length(f, "RQIKYA");
        const std::int32_t l = st.rca(x, RC::NLEVL);
        // Position NREC begins a leaf when it follows a full one: 1, 11, 21 for 10 entries. A
        // level is added when the present tree is full, as at 11 for one level and at 101 for two.
        const bool new_leaf = NREC % b == 1;
        const bool new_level = l == 0 || block_power(b, l) < NREC;
        const std::int32_t lnew = new_level ? l + 1 : l;
        const int trees = is_two_way_key(kind) ? 2 : 1;

        // Blocks needed, allocated before anything changes.
        std::vector<std::int32_t> blocks;
        if (new_leaf) {
            for (int t = 0; t < trees; ++t) {
                std::int32_t root = st.rca(x, root_word(t == 1));
                std::int32_t needed = new_level ? 1 : 0;
                // A dry run of the growth below: it follows the same path and counts the missing
                // blocks, so that all of them are at hand before the tree is altered.
                std::int32_t cur = new_level ? 0 : root;  // 0: the new root
                std::int64_t p = NREC;
                for (std::int32_t lev = lnew; lev >= 2; --lev) {
                    const std::int64_t c = descend(p, b, lev);
                    std::int32_t child = cur == 0 ? (c == 0 ? root : -1)
                                                  : st.w(block_entry(cur, static_cast<std::int32_t>(c + 1)));
                    if (child <= 0) {
                        // A missing child needs a block for each level from there to the leaf. For
                        // position 101 with 10 entries a block that is a new root, a block at
                        // level 2 and a leaf: three in all.
                        needed += lev - 1;
                        break;
                    }
                    cur = child;
                }
                for (std::int32_t i = 0; i < needed; ++i) {
                    std::int32_t a = new_block(x, b, IERR);
                    if (a == 0) {
                        // Without space the record must not stay half indexed: the blocks taken
                        // for this key are released, and the keys already done lose their last
                        // entry again. IERR tells the caller.
                        for (std::int32_t got : blocks) release_block(x, got);
                        if (done > 0) RQIKYD(false, done, IDTAB, NREC, IAREC);
                        RQPAGE(JPRDT, IAREC);
                        return;
                    }
                    blocks.push_back(a);
                }
            }
        }
        std::size_t next_block = 0;
        // Raised before the trees are filled because set_entry finds its leaf through RQIKYL,
        // which starts from this count. Both trees of a two-way key share it.
        if (new_level) st.rca(x, RC::NLEVL) = lnew;
        for (int t = 0; t < trees; ++t) {
            const bool reverse = t == 1;
            if (new_leaf) {
                if (new_level) {
                    // The old root becomes the first entry of the new one, so the positions
                    // already in the tree keep their numbers.
                    std::int32_t r = blocks[next_block++];
                    st.w(block_entry(r, 1)) = st.rca(x, root_word(reverse));
                    mark_changed(r);
                    st.rca(x, root_word(reverse)) = r;
                }
                std::int32_t cur = st.rca(x, root_word(reverse));
                std::int64_t p = NREC;
                for (std::int32_t lev = lnew; lev >= 2; --lev) {
                    const std::int64_t c = descend(p, b, lev);
                    std::int64_t w = block_entry(cur, static_cast<std::int32_t>(c + 1));
                    // The walk meets the same gaps as the count above, so it uses up exactly the
                    // blocks allocated, from the top down.
                    if (st.w(w) <= 0) {
                        std::int32_t child = blocks[next_block++];
                        w = block_entry(cur, static_cast<std::int32_t>(c + 1));
                        st.w(w) = child;
                        mark_changed(cur);
                    }
                    cur = st.w(block_entry(cur, static_cast<std::int32_t>(c + 1)));
                }
            }
            set_entry(f, reverse, NREC, IAREC);
        }
        // The placeholder key.
        const std::int64_t at = std::int64_t{word_of(IAREC)} + st.fld(f, FD::IOFLD);
        // The record was entered at the last position, so its key must not sort before those
        // already there. The placeholder is chosen by kind to keep a sorted tree in order.
        switch (kind) {
            case JIKEY: case JAKEY: {
                std::int32_t v = 1;
                if (NREC > 1) {
                    std::int32_t prev = index_entry(f, JFORWD, NREC - 1);
                    std::int32_t pk = st.w(std::int64_t{stored_word_of(prev, "RQIKYA", StoredBlock::kRecord, IDTAB)} +
                                           st.fld(f, FD::IOFLD));
                    // One more than the last key in the tree: after 41 comes 42. At the largest
                    // integer it stays there, which gives an equal key instead of an overflow.
                    v = pk == kJMXINT ? kJMXINT : pk + 1;
                }
                st.w(std::int64_t{word_of(IAREC)} + st.fld(f, FD::IOFLD)) = v;
                break;
            }
            case JCKEY: {
                std::int32_t nw = words_for_chars(st.fld(f, FD::LSFLD));
                for (std::int32_t i = 0; i < nw; ++i) st.w(at + i) = kTilde4;
                break;
            }
            default:
                for (std::int32_t i = 0; i < st.fld(f, FD::LAFLD); ++i) st.w(at + i) = kJMXINT;
                break;
        }
        // Counts the keys whose trees hold the new entry, which is what the way out on failure has
        // to undo.
        ++done;
    }
    (void)E;
    RQPAGE(JPRDT, IAREC);
}

void RQIFND(std::int32_t MODE, std::int32_t IDTAB, std::int32_t IDFLD, std::int32_t JKSIGN, std::int32_t NENT,
            std::int32_t NW, std::span<const std::int32_t> KEYW, std::int32_t& IAREC, std::int32_t& POS) {
    auto& st = rq_common();
    // IAREC is both input and output: mode 3 looks for this very record among equal keys, so it is
    // kept before the results overwrite it.
    const std::int32_t given = IAREC;
    if (NENT < 1) {
        IAREC = -1;
        POS = MODE == 3 ? 0 : 1;
        return;
    }
    if (static_cast<std::int32_t>(KEYW.size()) < NW) rq_fatal(-2, "RQIFND");
    const bool reverse = JKSIGN == JREVER;
    const std::int32_t x = st.fld(IDFLD, FD::IKTAB);
    // Halving works only on a sorted tree, so a call for an unsorted one is an error of the
    // caller; RQIKYX and RQIKYD test this before they search.
    if (!tree_sorted(st.rca(x, RC::ISKEY), reverse)) rq_fatal(-2, "RQIFND");
    const std::int32_t iofld = st.fld(IDFLD, FD::IOFLD);
    const std::int32_t dir = reverse ? JREVER : JFORWD;
    (void)IDTAB;
    HeadReader pages;
    auto probe = [&](std::int32_t n, std::int32_t& rec) {
        rec = index_entry(IDFLD, dir, n);
        return compare_key(KEYW, NW, rec, iofld, reverse, pages);
    };
    // Equal keys lie side by side, so mode 3 steps back from the last of them until it meets the
    // given record. A different key or the start of the tree means that it is not there, and POS
    // is 0.
    auto walk_back = [&](std::int32_t pos) {
        for (;;) {
            --pos;
            if (pos < 1) break;
            std::int32_t rec = 0;
            if (probe(pos, rec) != 0) break;
            if (rec == given) {
                POS = pos;
                IAREC = rec;
                return;
            }
        }
        POS = 0;
        IAREC = -1;
    };
    std::int32_t rec = 0;
    int c = 0;
    // One end is tried before the halving: the first entry for mode 1, the last for the others. A
    // key that belongs at that end is settled with one comparison.
    if (MODE == 1) {
        c = probe(1, rec);
        if (c < 0) { IAREC = -1; POS = 1; return; }
        if (c == 0) { IAREC = rec; POS = 1; return; }
    } else {
        c = probe(NENT, rec);
        if (MODE == 2) {
            if (c > 0) { IAREC = -1; POS = NENT + 1; return; }
            if (c == 0) { IAREC = rec; POS = NENT; return; }
        } else {
            if (c > 0) { IAREC = -1; POS = 0; return; }
            if (c == 0) {
                if (rec == given) { IAREC = rec; POS = NENT; return; }
                return walk_back(NENT);
            }
        }
    }
    // Both bounds start outside the entries. In mode 1 an equal key lowers hi and the search ends
    // on the first of them; otherwise it raises lo and ends on the last. For 10, 20, 20, 30 and
    // key 20, mode 1 gives 2 and mode 2 gives 3.
    std::int32_t lo = 0, hi = NENT + 1, found = -1;
    while (lo + 1 < hi) {
        std::int32_t mid = lo + (hi - lo) / 2;
        c = probe(mid, rec);
        if (c < 0) {
            hi = mid;
        } else if (c > 0) {
            lo = mid;
        } else {
            found = rec;
            (MODE == 1 ? hi : lo) = mid;
        }
    }
    if (MODE == 1) {
        // Without an equal key this is the first entry with a greater one, so 25 among 10, 20, 20,
        // 30 gives 4, with IAREC -1. Mode 2 gives the same position in that case.
        POS = hi;
        IAREC = found;
    } else if (MODE == 2) {
        if (found != -1) { POS = lo; IAREC = found; }
        else { POS = lo + 1; IAREC = -1; }
    } else {
        if (found == -1) { POS = 0; IAREC = -1; return; }
        POS = lo;
        // The last probe may have been another entry, so the record at lo is read again before it
        // is compared with the one wanted.
        IAREC = index_entry(IDFLD, dir, lo);
        if (IAREC != given) walk_back(lo);
    }
}

void RQFNDC(std::int32_t IDTAB, std::int32_t IDFLD, std::string_view CKEY, std::int32_t& POS, std::int32_t& IAREC) {
    auto& st = rq_common();
    std::int32_t ierr = 0;
    if (st.cw(kICHCK) == 5) RQICKY(IDTAB, IDFLD, 2, true, static_cast<std::int32_t>(CKEY.size()), ierr);
    const std::int32_t nw = words_for_chars(st.fld(IDFLD, FD::LSFLD));
    std::array<std::int32_t, 20> key{};
    // The key is cut to the field's length in whole words and padded with blanks, as stored keys
    // are compared in full. The array holds 80 characters; a longer field is refused by RQIFND,
    // which finds fewer words than it was told.
    pack_text(std::span<std::int32_t>(key).first(static_cast<std::size_t>(std::clamp(nw, 1, 20))),
              CKEY.substr(0, std::min<std::size_t>(CKEY.size(), 4 * static_cast<std::size_t>(nw))));
    IAREC = -1;
    RQIFND(1, IDTAB, IDFLD, JNONE, record_count(IDTAB, "RQFNDC"), nw, key, IAREC, POS);
}

void RQFNDI(std::int32_t IDTAB, std::int32_t IDFLD, std::int32_t IKEY, std::int32_t& POS, std::int32_t& IAREC) {
    auto& st = rq_common();
    std::int32_t ierr = 0;
    if (st.cw(kICHCK) == 5) RQICKY(IDTAB, IDFLD, 1, true, 1, ierr);
    const std::int32_t key[1] = {IKEY};
    IAREC = -1;
    RQIFND(1, IDTAB, IDFLD, JNONE, record_count(IDTAB, "RQFNDI"), 1, key, IAREC, POS);
}

namespace {
void check_direction(std::int32_t idfld, std::int32_t jksign) {
    auto& st = rq_common();
    // A two-way key must be asked for forward or reverse, since it has two trees, and a one-way
    // key with no direction. Anything else is fatal.
    bool two_way = is_two_way_key(st.fld(idfld, FD::KDFLD));
    bool ok = two_way ? (jksign == JFORWD || jksign == JREVER) : jksign == JNONE;
    if (!ok) rq_fatal(-90, "RQKIA1", {jksign});
}
}  // namespace

void RQKIA1(std::int32_t IDTAB, std::int32_t IDFLD, std::int32_t JKSIGN, std::span<const std::int32_t> IKEY,
            std::int32_t NKEY, std::int32_t& POS, std::int32_t& IAREC) {
    auto& st = rq_common();
    std::int32_t ierr = 0;
    if (st.cw(kICHCK) == 5) {
        RQICKY(IDTAB, IDFLD, 3, true, NKEY, ierr);
        check_direction(IDFLD, JKSIGN);
    }
    const std::int32_t nw = st.fld(IDFLD, FD::LAFLD);
    // The field's own length decides how many words are compared, so a shorter array would be read
    // past its end. NKEY is used in the full checking alone.
    if (static_cast<std::int32_t>(IKEY.size()) < nw) rq_fatal(-97, "RQKIA1", {static_cast<std::int32_t>(IKEY.size()), nw, IDTAB, IDFLD});
    IAREC = -1;
    RQIFND(1, IDTAB, IDFLD, JKSIGN, record_count(IDTAB, "RQKIA1"), nw, IKEY, IAREC, POS);
}

std::int32_t RQSCAN(std::string_view NAME, std::int32_t NKEY, std::span<const std::int32_t> IKEY,
                    std::string_view CKEY, std::int32_t& IERR) {
    IERR = 0;
    std::int32_t idtab = 0, idfld = 0, kdyn = 0, istat = 0;
    RQFNAM(NAME, idtab, idfld, kdyn, istat);
    if (istat != 0) {
        IERR = 2;
        return -1;
    }
    std::int32_t pos = 0, iarec = -1;
    // The number of key words chooses the search: 1 for an integer, less for the text in CKEY,
    // more for an integer array. In the last case CKEY carries the direction, and other texts mean
    // none.
    if (NKEY == 1) {
        RQFNDI(idtab, idfld, IKEY.empty() ? 0 : IKEY[0], pos, iarec);
    } else if (NKEY < 1) {
        RQFNDC(idtab, idfld, CKEY, pos, iarec);
    } else {
        std::string_view d = trim_trailing_blanks(CKEY);
        std::int32_t sign = d == "FORWARD" ? JFORWD : d == "REVERSE" ? JREVER : JNONE;
        RQKIA1(idtab, idfld, sign, IKEY, NKEY, pos, iarec);
    }
    // 1 says that the name was found but no record has the key; 2, above, that the name itself is
    // unknown. The result is -1 in both cases.
    if (iarec == -1) IERR = 1;
    return iarec;
}

void RQADIX(std::int32_t IDTAB, std::int32_t IDFLD, std::int32_t JKSIGN, std::int32_t IXKEY, std::int32_t& IAREC) {
    auto& st = rq_common();
    const std::int32_t level = checking_level("RQADIX");
    std::int32_t ierr = 0;
    if (level == 5) {
        RQICKY(IDTAB, IDFLD, 0, true, 0, ierr);
        check_direction(IDFLD, JKSIGN);
    }
    const std::int32_t norec = record_count(IDTAB, "RQADIX");
    // The range test depends on the checking level. Below 3 a position past the last record is not
    // caught here and may give an entry that belongs to none.
    if (level >= 3 && (IXKEY < 1 || IXKEY > norec)) rq_fatal(-91, "RQADIX", {IXKEY, norec, IDTAB});
    std::int32_t nf, nl, base, leaf;
    RQIKYL(IDFLD, JKSIGN, IXKEY, nf, nl, base, leaf);
    IAREC = st.w(std::int64_t{base} + IXKEY);
    RQPAGE(JPT, leaf);
    // The entry is a stored address: it must lead to a record of the table.
    if (level >= 2) stored_word_of(IAREC, "RQADIX", StoredBlock::kRecord, IDTAB);
}

std::vector<std::int32_t> storage::key_order_records(std::int32_t idtab, std::int32_t idfld, std::int32_t jksign) {
    auto& st = rq_common();
    const std::int32_t level = checking_level("RQADIX");
    std::int32_t ierr = 0;
    if (level == 5) {
        RQICKY(idtab, idfld, 0, true, 0, ierr);
        check_direction(idfld, jksign);
    }
    const std::int32_t norec = record_count(idtab, "RQADIX");
    std::vector<std::int32_t> out;
    out.reserve(static_cast<std::size_t>(std::max(norec, 0)));
    // Takes a whole leaf at each step, so the tree is descended once a leaf and not once a record
    // as with repeated calls of RQADIX.
    for (std::int32_t i = 1; i <= norec;) {
        std::int32_t nf, nl, base, leaf;
        RQIKYL(idfld, jksign, i, nf, nl, base, leaf);
        const std::int32_t last = std::min(nl, norec);
        st.w(std::int64_t{base} + last);  // the leaf holds the entries up to last
        for (std::int32_t k = i; k <= last; ++k) out.push_back(st.w(std::int64_t{base} + k));
        RQPAGE(JPT, leaf);
        i = last + 1;
    }
    if (level >= 2) {
        // A copy is sorted by address so that records close together in the file are checked one
        // after another, while the result keeps the order of the keys.
        std::vector<std::int32_t> by_page(out);
        std::sort(by_page.begin(), by_page.end());
        for (const std::int32_t a : by_page) stored_word_of(a, "RQADIX", StoredBlock::kRecord, idtab);
    }
    return out;
}

// Moves one entry to another position and shifts those between by one. From A B C D E, moving 2 to
// 4 gives A C D B E, and 4 to 2 gives A D B C E.
void RQIKYM(std::int32_t IDFLD, std::int32_t JKSIGN, std::int32_t IFROM, std::int32_t ITO) {
    auto& st = rq_common();
    if (IFROM == ITO) return;
    // Kept first, as the shifting overwrites this place. It is written at ITO as the last step.
    const std::int32_t saved = index_entry(IDFLD, JKSIGN, IFROM);
    std::int32_t nf, nl, base, leaf;
    if (IFROM < ITO) {
        std::int32_t n = IFROM;
        while (n < ITO) {
            RQIKYL(IDFLD, JKSIGN, n, nf, nl, base, leaf);
            const std::int32_t m = std::min(nl, ITO);
            if (m > n) {  // entries n+1 .. m move down one place within the leaf
                st.w(std::int64_t{base} + n);
                st.w(std::int64_t{base} + m);
                // The array counts from 0 and the words from 1, hence the subtraction. The target
                // lies before the source, so copying forward does not overwrite entries still to
                // be moved.
                auto* p = st.iw.data() + (std::int64_t{base} + n - 1);
                std::copy(p + 1, p + 1 + (m - n), p);
            }
            if (m < ITO) {
                // The last place of the leaf takes the first entry of the next, which may have to
                // be brought in, so this leaf is held meanwhile. Moving 8 to 13 with leaves of 10:
                // 9 and 10 shift, 11 crosses to place 10, then 12 and 13 shift.
                RQPAGE(JPF, leaf);
                std::int32_t v = index_entry(IDFLD, JKSIGN, m + 1);
                st.w(std::int64_t{base} + m) = v;
                RQPAGE(JPRDT, leaf);
            } else {
                mark_changed(leaf);
            }
            n = m == ITO ? ITO : m + 1;
        }
    } else {
        std::int32_t n = IFROM;
        while (n > ITO) {
            RQIKYL(IDFLD, JKSIGN, n, nf, nl, base, leaf);
            const std::int32_t m = std::max(nf, ITO);
            if (n > m) {  // entries m .. n-1 move up one place within the leaf
                st.w(std::int64_t{base} + m);
                st.w(std::int64_t{base} + n);
                auto* p = st.iw.data() + (std::int64_t{base} + m - 1);
                // Here the target lies after the source, so the copy runs from the end; running
                // forward would spread the first entry over the rest.
                std::copy_backward(p, p + (n - m), p + 1 + (n - m));
            }
            if (m > ITO) {
                RQPAGE(JPF, leaf);
                std::int32_t v = index_entry(IDFLD, JKSIGN, m - 1);
                st.w(std::int64_t{base} + m) = v;
                RQPAGE(JPRDT, leaf);
            } else {
                mark_changed(leaf);
            }
            n = m == ITO ? ITO : m - 1;
        }
    }
    RQIKYL(IDFLD, JKSIGN, ITO, nf, nl, base, leaf);
    st.w(std::int64_t{base} + ITO) = saved;
    mark_changed(leaf);
}

void RQIKYX(std::int32_t IDTAB, std::int32_t IAREC, std::int32_t IKLOC, std::int32_t IDFLD, std::int32_t NW,
            std::span<const std::int32_t> NEWKEY, bool LKEEP, std::int32_t& IERR) {
    auto& st = rq_common();
    IERR = 0;
    // Keeps the record in place, so that IKLOC still points at its old key. This must be called
    // before the new key is stored, since the old one is what leads to the entry.
    RQPAGE(JPF, IAREC);
    const std::int32_t x = st.fld(IDFLD, FD::IKTAB);
    const std::int32_t iskey = st.rca(x, RC::ISKEY);
    const int trees = is_two_way_key(st.fld(IDFLD, FD::KDFLD)) ? 2 : 1;
    std::vector<std::int32_t> old(static_cast<std::size_t>(NW));
    for (std::int32_t k = 0; k < NW; ++k) old[static_cast<std::size_t>(k)] = st.w(std::int64_t{IKLOC} + k);
    for (int t = 0; t < trees; ++t) {
        const bool reverse = t == 1;
        // A tree with its sorting off has no place by key, so its entries stay as they are.
        if (!tree_sorted(iskey, reverse)) continue;
        const std::int32_t dir = reverse ? JREVER : JFORWD;
        const std::int32_t nent = record_count(IDTAB, "RQIKYX");
        std::int32_t rec = IAREC, pold = 0;
        RQIFND(3, IDTAB, IDFLD, dir, nent, NW, old, rec, pold);
        // The record's stored key must lead back to it through the index.
        if (rec != IAREC || pold < 1) rq_damaged("RQIKYX", pold, IAREC);
        std::int32_t found = -1, pnew = 0;
        // A record that is last, as a new one with its placeholder is, is left out of the search.
        // Elsewhere it is still counted under its old key, which is put right below.
        RQIFND(2, IDTAB, IDFLD, dir, pold == nent ? nent - 1 : nent, NW, NEWKEY, found, pnew);
        if (found != -1) {
            // With LKEEP an equal key ends the work: the entry stays where it is, and a second
            // tree is not looked at. Without it the entry goes behind the last equal one.
            if (LKEEP) break;
            pnew += 1;
        }
        // Taking the entry out moves those after it down by one. For 10, 20, 30, 40 with 20
        // becoming 35, the place found is 4 and the entry goes to 3, between 30 and 40.
        if (pold < pnew) pnew -= 1;
        if (pnew != pold) RQIKYM(IDFLD, dir, pold, pnew);
    }
    RQPAGE(JPRDT, IAREC);
}

void RQIKYD(bool LFIND, std::int32_t NKEY, std::int32_t IDTAB, std::int32_t NREC, std::int32_t IAREC) {
    auto& st = rq_common();
    std::int32_t f = 0;
    for (std::int32_t k = 0; k < NKEY; ++k) {
        f = next_key_field(IDTAB, f);
        if (f == 0) break;
        const std::int32_t kind = st.fld(f, FD::KDFLD);
        const std::int32_t x = st.fld(f, FD::IKTAB), b = key_block_length(f, "RQIKYD");
        const std::int32_t l = st.rca(x, RC::NLEVL);
        const bool two_way = is_two_way_key(kind);
        const std::int32_t iskey = st.rca(x, RC::ISKEY);
        // The mirror of the growth in RQIKYA: with 10 entries a leaf, dropping entry 11 empties
        // the second leaf, and the 10 left fit into one level less.
        const bool leaf_empties = NREC % b == 1;
        const bool loses_level = NREC == 1 || NREC - 1 <= block_power(b, l - 1);
        const std::int32_t nw = key_words(f);
        // The key's words lie inside the record: a descriptor that says otherwise is a
        // damaged file (and must not size the copy of the key).
        {
            const std::int32_t e = word_of(IAREC);
            const std::int64_t io = st.fld(f, FD::IOFLD);
            if (nw < 1 || io < 5 || io + nw > std::int64_t{st.w(e + 4)} - 1) rq_damaged("RQIKYD", nw, IAREC);
        }
        for (int t = 0; t < (two_way ? 2 : 1); ++t) {
            const bool reverse = t == 1;
            const std::int32_t dir = reverse ? JREVER : JFORWD;
            // Without LFIND the caller vouches that the last entry is the one to drop. With it the
            // record's entry is searched for and moved to the end, so that what follows has just
            // the last position to deal with.
            if (LFIND) {
                std::vector<std::int32_t> key(static_cast<std::size_t>(nw));
                const std::int64_t k0 = std::int64_t{word_of(IAREC)} + st.fld(f, FD::IOFLD);
                for (std::int32_t i = 0; i < nw; ++i) key[static_cast<std::size_t>(i)] = st.w(k0 + i);
                std::int32_t rec = IAREC, pos = 0;
                if (tree_sorted(iskey, reverse)) {
                    RQIFND(3, IDTAB, f, dir, NREC, nw, key, rec, pos);
                } else {
                    // A tree whose sorting is off (switched off by a run, as stored in
                    // the file) holds its entries in the order the records were
                    // made: the record's entry is looked for one by one.
                    for (std::int32_t p = 1; p <= NREC && pos == 0; ++p) {
                        if (index_entry(f, dir, p) == IAREC) pos = p;
                    }
                }
                // Every record of the table has an entry in each of its key trees.
                if (rec != IAREC || pos < 1) rq_damaged("RQIKYD", pos, IAREC);
                if (pos != NREC) RQIKYM(f, dir, pos, NREC);
            }
            const std::int32_t rw = root_word(reverse);
            if (!leaf_empties) {
                // The leaf still holds other entries, so nothing but this place is cleared and the
                // shape of the tree stays.
                set_entry(f, reverse, NREC, -1);
            } else if (!loses_level) {
                std::int32_t cur = st.rca(x, rw);
                std::int64_t p = NREC;
                for (std::int32_t lev = l; lev >= 2; --lev) {
                    const std::int64_t c = descend(p, b, lev);
                    std::int64_t w = block_entry(cur, static_cast<std::int32_t>(c + 1));
                    std::int32_t child = st.w(w);
                    // The child begins with the position dropped, so it holds nothing else and
                    // goes with all that is below it. For 111 of three levels that is one leaf;
                    // for 201 it is a block of level 2 and its leaf.
                    if (p == 1) {
                        st.w(w) = -1;
                        mark_changed(cur);
                        // The child and its first descendants down to the leaf.
                        for (std::int32_t down = lev - 1; child > 0; --down) {
                            // The next block down is read before its parent is released, since
                            // afterwards the parent's words can no longer be relied on.
                            std::int32_t below = down >= 2 ? st.w(block_entry(child, 1)) : 0;
                            release_block(x, child);
                            child = below;
                        }
                        break;
                    }
                    cur = child;
                }
            } else {
                std::int32_t root = st.rca(x, rw);
                if (NREC == 1 || l <= 1) {
                    st.rca(x, rw) = -1;
                    release_block(x, root);
                } else {
                    // The first branch holds all the entries that stay and becomes the root. The
                    // second holds the dropped one alone, so it is released down to its leaf along
                    // with the old root.
                    std::int32_t first = st.w(block_entry(root, 1));
                    std::int32_t second = st.w(block_entry(root, 2));
                    st.rca(x, rw) = first;
                    release_block(x, root);
                    for (std::int32_t down = l - 1; second > 0; --down) {
                        std::int32_t below = down >= 2 ? st.w(block_entry(second, 1)) : 0;
                        release_block(x, second);
                        second = below;
                    }
                }
            }
        }
        // Lowered after both trees are done: the search in the reverse tree still starts from its
        // old root and needs the old count.
        if (leaf_empties && loses_level) st.rca(x, RC::NLEVL) = l - 1;
    }
}
