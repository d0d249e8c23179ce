// interface/superelement_lists.cpp
//
// The superelement walks over the HIERARCH records.
#include "interface/superelement_lists.hpp"

#include <algorithm>
#include <vector>

#include "femdb/record_reading.hpp"
#include "interface/integer_stack.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"

namespace interface {

// There is one buffer for the whole program and each read overwrites it. Values needed after
// another read must be copied out first.
std::array<femdb::Word32, kToolkitBufferWords>& toolkit_buffer() {
    static std::array<femdb::Word32, kToolkitBufferWords> buffer{};
    return buffer;
}

// A k outside 1 to 1000 gives 0 instead of reading beyond the buffer.
std::int32_t buffer_int(std::int32_t k) {
    if (k < 1 || k > kToolkitBufferWords) return 0;
    return femdb::round_half_away32(femdb::real_of(toolkit_buffer()[static_cast<std::size_t>(k - 1)]));
}

}  // namespace interface

namespace {

constexpr std::string_view kHierarch = "HIERARCH";

// Reads the HIERARCH record of superelement s into the toolkit buffer; the words read.
std::int32_t read_hierarch(std::int32_t s, std::int32_t& status) {
    std::int32_t nw = 0;
    const std::array<std::int32_t, 1> iref{s};
    GRES73(kHierarch, nw, iref, 1, interface::toolkit_buffer(), kToolkitBufferWords, status);
    return nw;
}

void report(std::string_view text, std::int32_t value) {
    MSGPUT(text);
    MSIINT(value);
    MSGUSE(2);
}

// The subordinate count of the record in the buffer, or -1 when it does not fit.
std::int32_t subordinates(std::int32_t nw) {
    const std::int32_t n = interface::buffer_int(8);
    if (n < 0 || 8 + n > std::min(nw, kToolkitBufferWords)) return -1;
    return n;
}

}  // namespace

// Walks the tree without recursion: the integer stack keeps the place in each parent, and path
// keeps the ancestors for the cycle test.
void GESLST(std::int32_t ITOP, std::span<std::int32_t> LIST, std::int32_t& NLIST, std::int32_t& IERR) {
    IERR = 0;
    NLIST = 0;
    std::int32_t nrec = 0, nref = 0, status = 0;
    std::array<std::int32_t, 6> ranges{};
    GNRC73(kHierarch, nrec, ranges, nref, status);
    if (status != 0) return;
    // With fewer than two records there is no tree to walk, so no record is read; a single record
    // yields the list {1}.
    if (nrec < 2) {
        NLIST = std::max(nrec, 0);
        if (!LIST.empty()) LIST[0] = 1;
        return;
    }
    // Setting NLIST to 0 keeps a caller from taking a partial list for a complete one.
    auto fail = [&](std::string_view text, std::int32_t s, std::int32_t code) {
        report(text, s);
        NLIST = 0;
        IERR = code;
    };
    // Tests word 5 of the buffer, so it must run right after the record of s was read. Returns
    // false only when the list is full.
    auto append = [&](std::int32_t s) {
        if (interface::buffer_int(5) != 1) return true;
        if (NLIST >= static_cast<std::int32_t>(LIST.size())) {
            fail("ERROR IN GESLST, LIST OF SUPERELEMENTS IS FULL, IHA = $$$$$$$ ", s, kTreeListFull);
            return false;
        }
        LIST[static_cast<std::size_t>(NLIST++)] = s;
        return true;
    };

    // An empty stack ends the walk, so entries left by an earlier user must go first.
    ISCLR();
    std::vector<std::int32_t> path;  // superelements above the current one
    std::int32_t s = ITOP;
    std::int32_t nw = read_hierarch(s, status);
    if (status != 0) return fail("ERROR RETURN FROM GESLST, IHA = $$$$$$$ ", s, status);
    if (!append(s)) return;
    std::int32_t k = 1;
    for (;;) {
        const std::int32_t n = subordinates(nw);
        if (n < 0) return fail("ERROR IN GESLST, BAD NUMBER OF SUBORDINATES, IHA = $$$$$$$ ", s, kTreeBadCount);
        bool descended = false;
        for (; k <= n; ++k) {
            const std::int32_t c = interface::buffer_int(8 + k);
            if (c == 0) continue;
            // Only ancestors count as a cycle. A superelement placed under two parents is valid
            // and is visited, and possibly listed, once for each.
            if (c == s || std::find(path.begin(), path.end(), c) != path.end()) {
                return fail("ERROR IN GESLST, CYCLIC SUPERELEMENT TREE, IHA = $$$$$$$ ", c, kTreeCyclic);
            }
            if (interface::stack_count() + 2 > kIntegerStackSize) {
                return fail("ERROR IN GESLST, SUPERELEMENT TREE TOO DEEP, IHA = $$$$$$$ ", c, kTreeTooDeep);
            }
            // Two entries per level, k below s, so the climb pops s first and k second.
            IPUSH(k);
            IPUSH(s);
            path.push_back(s);
            s = c;
            nw = read_hierarch(s, status);
            if (status != 0) return fail("ERROR RETURN FROM GESLST, IHA = $$$$$$$ ", s, status);
            if (!append(s)) return;
            k = 1;
            descended = true;
            break;
        }
        if (descended) continue;
        if (ISEMP()) break;
        IPOP(s);
        IPOP(k);
        path.pop_back();
        // The buffer still holds the record of the child, so the parent must be read again before
        // its next subordinate is looked up.
        nw = read_hierarch(s, status);
        if (status != 0) return fail("ERROR RETURN FROM GESLST, IHA = $$$$$$$ ", s, status);
        ++k;
    }
}

// Climbs from ISUP towards superelement 1, with a as the lower and b as the next higher one. ISUP
// 1 gives an empty route and reads nothing.
void GRROUT(std::int32_t ISUP, std::int32_t IHIGH, std::int32_t MODE, std::span<std::int32_t> LIST,
            std::int32_t& NLIST, std::int32_t& IERR) {
    IERR = 0;
    NLIST = 0;
    std::int32_t a = ISUP;
    std::int32_t b = IHIGH != 0 ? IHIGH : ISUP;
    std::vector<std::int32_t> seen;  // superelements whose record was read
    while (a != 1) {
        if (std::find(seen.begin(), seen.end(), b) != seen.end()) {
            report("ERROR IN GRROUT, CYCLIC SUPERELEMENT TREE, IHA = $$$$$$$ ", b);
            NLIST = 0;
            IERR = kTreeCyclic;
            return;
        }
        seen.push_back(b);
        std::int32_t status = 0;
        const std::int32_t nw = read_hierarch(b, status);
        if (status != 0) {
            NLIST = 0;
            IERR = status;
            return;
        }
        // Without IHIGH the climb starts on the record of ISUP itself, whose word 7 names the next
        // higher superelement.
        if (b == a) {
            b = interface::buffer_int(7);
            continue;
        }
        const std::int32_t n = subordinates(nw);
        if (n < 0) {
            report("ERROR IN GRROUT, BAD NUMBER OF SUBORDINATES, IHA = $$$$$$$ ", b);
            NLIST = 0;
            IERR = kTreeBadCount;
            return;
        }
        std::int32_t pos = 0;
        for (std::int32_t i = 1; i <= n; ++i) {
            if (interface::buffer_int(8 + i) == a) {
                pos = i;
                break;
            }
        }
        if (pos == 0) break;
        if (NLIST >= static_cast<std::int32_t>(LIST.size())) {
            report("ERROR IN GRROUT, ROUTE LIST IS FULL, IHA = $$$$$$$ ", a);
            NLIST = 0;
            IERR = kTreeListFull;
            return;
        }
        // If 1 has subordinates {2, 3} and 3 has {4, 5}, the route of 4 is collected as positions
        // 1, 2 or as numbers 4, 3.
        LIST[static_cast<std::size_t>(NLIST++)] = MODE == 0 ? pos : a;
        a = b;
        b = interface::buffer_int(7);
    }
    // The climb collected the route from the bottom, so it is turned round: in the example {2, 1}
    // or {3, 4}. The top superelement 1 is not in the list.
    std::reverse(LIST.begin(), LIST.begin() + NLIST);
}
