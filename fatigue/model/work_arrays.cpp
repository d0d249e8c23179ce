// fatigue/model/work_arrays.cpp
//
// The store of the run's work arrays and TVALL1 to TVALL8.
#include "fatigue/model/work_arrays.hpp"

#include <cstdio>
#include <string>

#include "fatigue/model/run_state.hpp"
#include "services/messages/message_module.hpp"

namespace fatigue {
namespace {

// The countdown of allocations that may still succeed before one is refused. A negative value, as
// at the start, means no limit. Returning a reference lets allocation_allowed,
// reset_run_result_arrays and fail_work_array_allocation_after change the same value.
std::int32_t& allocations_until_failure() {
    static std::int32_t remaining = -1;
    return remaining;
}

std::int64_t& allocations_tried() {
    static std::int64_t count = 0;
    return count;
}

// The counts of the run state under the names of the work arrays.
struct Counts {
    // counts() fills these by position from the run state, and all have the same type. A swapped
    // pair would still compile and would give arrays the wrong extents, so change this order and
    // the list in counts() together.
    std::int32_t ndir, ndirr, nfreq, nomeg, nsea, ncomb, npt;
};
Counts counts() {
    const RunStateCommon& s = run_state();
    return {s.NWDIR, s.NPDIR, s.NFREQ, s.NWFREQ, s.NCELL, s.NSPROW, s.NPOS};
}

// Rebuilds the group when it has no record or its counts changed. build releases
// and allocates the group's arrays in order and answers false at the first failure.
template <std::size_t K, class Build>
bool rebuild(BuildRecord<K>& record, const std::array<std::int32_t, K>& group_counts, Build&& build,
             std::string_view routine, std::int32_t& status) {
    // A match leaves the group's memory and contents untouched, with no clearing. For instance,
    // TVALL6 with NCMP 6, nfreq 20 and ndir 8 compares {6, 20, 8}; a second call with the same
    // counts returns here, while NCMP 7 rebuilds W6A as well as W6B. Each count that sets an
    // extent must therefore be in the record.
    if (record && *record == group_counts) return true;
    if (!build()) {
        char text[48];
        // The string copy supplies the terminating null that a string_view need not have. With six
        // characters of routine name the message takes 35 characters and fits the buffer.
        std::snprintf(text, sizeof text, "/%.6s/ ERROR IN MEMORY ALLOCATION", std::string(routine).c_str());
        MSGPUT(text);
        MSGPUT(" ");
        MSGUSE(2);
        status = -6;
        return false;
    }
    record = group_counts;
    return true;
}

// Releases from left to right. The builders call this before their first allocation, so the old
// and new storage of a group are not held at the same time.
template <class... A>
void release_all(A&... arrays) {
    (arrays.release(), ...);
}

// The && chain stops at the first refused array, so the later ones are not tried and rebuild sees
// false.
bool build_1a(std::int32_t l, std::int32_t ndirr) {
    auto& r = run_result_arrays();
    release_all(r.W1A, r.W1B, r.W1C, r.W1D);
    const Extent levels = range(0, l);
    return r.W1A.allocate({levels}) && r.W1B.allocate({levels}) && r.W1C.allocate({levels}) &&
           r.W1D.allocate({levels, upto(ndirr)});
}

// TVALL1 and TVALL3 both come through here and share one record, so the second of them finds the
// arrays in place when L and ndirr agree. The routine name serves only the error message.
bool group_1a(std::int32_t l, std::string_view routine, std::int32_t& status) {
    const std::int32_t ndirr = counts().ndirr;
    return rebuild(run_result_arrays().built_1a, {l, ndirr}, [&] { return build_1a(l, ndirr); }, routine, status);
}

// T is deduced from the array and from the value, and both must agree exactly. That is why callers
// write Word4{0} for some arrays and a plain 1 for others.
template <class T, std::size_t R>
void fill(WorkArray<T, R>& a, T value) {
    for (T& v : a.values()) v = value;
}

}  // namespace

namespace detail {
// Counts each request, refused ones included. After fail_work_array_allocation_after(2) two
// requests pass, the third is refused, and the countdown goes to -1, so that later requests pass
// again.
bool allocation_allowed() {
    ++allocations_tried();
    std::int32_t& remaining = allocations_until_failure();
    if (remaining < 0) return true;
    if (remaining == 0) {
        remaining = -1;
        return false;
    }
    --remaining;
    return true;
}
}  // namespace detail

// The store is created at the first call. References to it stay valid across a reset, which
// assigns to the same object.
RunResultArrays& run_result_arrays() {
    static RunResultArrays store;
    return store;
}

// Replaces arrays and build records together, so that no record can vouch for arrays that are
// gone. It also cancels a pending refusal, but the count of tried allocations runs on.
void reset_run_result_arrays() {
    run_result_arrays() = RunResultArrays{};
    allocations_until_failure() = -1;
}

// With 0 the very next allocation is refused; a negative number removes the limit.
void fail_work_array_allocation_after(std::int32_t allowed) { allocations_until_failure() = allowed; }

// The total since program start; to measure one call, take the difference of the values before and
// after it.
std::int64_t work_array_allocations() { return allocations_tried(); }

}  // namespace fatigue

using namespace fatigue;

// Builds three groups in turn, each with its own record, so a change of ncomb alone rebuilds only
// the second. A failure ends the call with status -6 and leaves the groups already built in place.
void TVALL1(std::int32_t L, std::int32_t& status) {
    status = 0;
    auto& r = run_result_arrays();
    const Counts c = counts();
    if (!group_1a(L, "TVALL1", status)) return;
    // W1I has constant extents, so nothing in the record stands for it; it is still renewed
    // whenever the group is.
    const auto build_1b = [&] {
        release_all(r.W1E, r.W1F, r.W1G, r.W1H, r.W1I);
        return r.W1E.allocate({upto(c.nomeg), upto(c.ncomb), upto(c.ndir)}) &&
               r.W1F.allocate({range(0, 4), upto(c.ncomb), upto(c.ndir)}) &&
               r.W1G.allocate({upto(12), upto(c.nfreq), upto(c.ndir)}) &&
               r.W1H.allocate({upto(12), upto(c.nfreq), upto(c.ndir)}) &&
               r.W1I.allocate({range(0, 4), upto(kMaxSeaStates), upto(kW1IDirections)});
    };
    if (!rebuild(r.built_1b, {c.ncomb, c.nomeg, c.nfreq, c.ndir}, build_1b, "TVALL1", status)) return;
    const auto build_1c = [&] {
        release_all(r.W1J, r.W1K, r.W1L, r.W1M, r.W1N);
        return r.W1J.allocate({upto(c.nomeg)}) && r.W1K.allocate({upto(c.nfreq)}) &&
               r.W1L.allocate({upto(c.nomeg)}) && r.W1M.allocate({range(0, c.nfreq)}) &&
               r.W1N.allocate({range(0, 3), range(0, c.nfreq + 1)});
    };
    (void)rebuild(r.built_1c, {c.nfreq, c.nomeg}, build_1c, "TVALL1", status);
}

// Unlike the other routines, this one also resets contents, even when both groups kept their
// memory. A failure in either group returns before the reset.
void TVALL2(std::int32_t& status) {
    status = 0;
    auto& r = run_result_arrays();
    const Counts c = counts();
    const auto build_2a = [&] {
        release_all(r.W2A, r.W2B, r.W2C, r.W2D, r.W2E, r.W2F, r.W2G, r.W2H, r.W2I);
        const std::array<Extent, 3> per_frequency = {upto(c.nfreq), upto(c.ndirr), upto(c.npt)};
        // One more than ndirr; the record holds ndirr itself, which is enough to detect a change.
        const std::array<Extent, 2> per_direction = {upto(c.ndirr + 1), upto(c.npt)};
        return r.W2A.allocate(per_frequency) && r.W2B.allocate(per_frequency) && r.W2C.allocate(per_frequency) &&
               r.W2D.allocate(per_frequency) && r.W2E.allocate(per_direction) && r.W2F.allocate(per_direction) &&
               r.W2G.allocate(per_direction) && r.W2H.allocate({upto(3), upto(c.npt)}) &&
               r.W2I.allocate({upto(c.npt)});
    };
    // No extent of this group uses ndir, yet its place in the record means that a change of ndir
    // alone rebuilds the arrays.
    if (!rebuild(r.built_2a, {c.npt, c.ndirr, c.nfreq, c.ndir}, build_2a, "TVALL2", status)) return;
    const auto build_2b = [&] {
        release_all(r.W2J, r.W2K, r.W2L, r.W2M, r.W2N, r.W2O);
        const std::array<Extent, 2> per_sea_state = {upto(c.nsea), upto(c.npt)};
        return r.W2J.allocate(per_sea_state) && r.W2K.allocate(per_sea_state) && r.W2L.allocate(per_sea_state) &&
               r.W2M.allocate(per_sea_state) && r.W2N.allocate(per_sea_state) && r.W2O.allocate(per_sea_state);
    };
    if (!rebuild(r.built_2b, {c.npt, c.nsea}, build_2b, "TVALL2", status)) return;
    // The reset of every successful call; W2N and W2O keep their contents.
    for (auto* a : {&r.W2A, &r.W2B, &r.W2C, &r.W2D}) fill(*a, Word4{0});
    fill(r.W2E, 1);
    fill(r.W2F, Word4{0});
    fill(r.W2G, 1);
    fill(r.W2H, Word4{0});
    fill(r.W2I, Word4{0});
    for (auto* a : {&r.W2J, &r.W2K, &r.W2L, &r.W2M}) fill(*a, Word4{0});
}

// Works on the same arrays as the first group of TVALL1. A different L here releases them, and the
// values stored in them are lost.
void TVALL3(std::int32_t L, std::int32_t& status) {
    status = 0;
    (void)group_1a(L, "TVALL3", status);
}

// Does not clear anything: with unchanged counts the values of the previous call are still there.
void TVALL4(std::int32_t& status) {
    status = 0;
    auto& r = run_result_arrays();
    const Counts c = counts();
    const auto build = [&] {
        release_all(r.W4A, r.W4B, r.W4C, r.W4D, r.W4E, r.W4F);
        const std::array<Extent, 2> per_direction = {upto(c.ndirr), upto(c.npt)};
        const std::array<Extent, 2> per_sea_state = {upto(c.nsea), upto(c.npt)};
        return r.W4A.allocate({upto(c.npt)}) && r.W4B.allocate({upto(c.npt)}) && r.W4C.allocate(per_direction) &&
               r.W4D.allocate(per_direction) && r.W4E.allocate(per_sea_state) && r.W4F.allocate(per_sea_state);
    };
    (void)rebuild(r.built_4, {c.npt, c.nsea, c.ndirr}, build, "TVALL4", status);
}

// NCMP comes from the caller and not from the run state, so it is recorded beside the counts. Both
// ndir and ndirr are needed, since W5C is sized by the first and W5E and W5F by the second.
void TVALL5(std::int32_t NCMP, std::int32_t& status) {
    status = 0;
    auto& r = run_result_arrays();
    const Counts c = counts();
    const auto build = [&] {
        release_all(r.W5A, r.W5B, r.W5C, r.W5D, r.W5E, r.W5F);
        const std::array<Extent, 3> per_sea_state = {upto(c.nsea), upto(c.npt), upto(NCMP)};
        const std::array<Extent, 3> per_direction = {upto(c.ndirr + 1), upto(c.npt), upto(NCMP)};
        return r.W5A.allocate(per_sea_state) && r.W5B.allocate(per_sea_state) &&
               r.W5C.allocate({upto(c.nfreq), upto(c.ndir), upto(c.npt), upto(NCMP)}) &&
               r.W5D.allocate({upto(c.npt), upto(NCMP)}) && r.W5E.allocate(per_direction) &&
               r.W5F.allocate(per_direction);
    };
    (void)rebuild(r.built_5, {NCMP, c.nfreq, c.ndirr, c.ndir, c.npt, c.nsea}, build, "TVALL5", status);
}

void TVALL6(std::int32_t NCMP, std::int32_t& status) {
    status = 0;
    auto& r = run_result_arrays();
    const Counts c = counts();
    const auto build = [&] {
        release_all(r.W6A, r.W6B);
        return r.W6A.allocate({upto(c.nfreq), upto(c.ndir)}) &&
               r.W6B.allocate({upto(c.nfreq), upto(c.ndir), upto(NCMP)});
    };
    (void)rebuild(r.built_6, {NCMP, c.nfreq, c.ndir}, build, "TVALL6", status);
}

void TVALL7(std::int32_t N, std::int32_t& status) {
    status = 0;
    auto& r = run_result_arrays();
    const Counts c = counts();
    const auto build = [&] {
        release_all(r.W7A, r.W7B, r.W7C, r.W7D, r.W7E, r.W7F, r.W7G, r.W7H, r.W7I, r.W7J, r.W7K, r.W7L, r.W7M,
                    r.W7N, r.W7O, r.W7P, r.W7Q, r.W7R);
        if (!r.W7A.allocate({upto(N)})) return false;
        // The pointers in one braced list must have the same type, so the arrays with two extents
        // and those with three need separate loops. The return inside leaves the whole builder at
        // the first refusal.
        for (auto* a : {&r.W7B, &r.W7C, &r.W7D, &r.W7E, &r.W7F, &r.W7G, &r.W7H})
            if (!a->allocate({upto(N), upto(c.ndirr + 1)})) return false;
        for (auto* a : {&r.W7I, &r.W7J, &r.W7K, &r.W7L, &r.W7M, &r.W7N, &r.W7O, &r.W7P, &r.W7Q, &r.W7R})
            if (!a->allocate({upto(5), upto(N), upto(c.ndirr + 1)})) return false;
        return true;
    };
    (void)rebuild(r.built_7, {N, c.ndirr}, build, "TVALL7", status);
}

// Depends on P alone, so changes in the run state never rebuild this group.
void TVALL8(std::int32_t P, std::int32_t& status) {
    status = 0;
    auto& r = run_result_arrays();
    const auto build = [&] {
        release_all(r.W8A, r.W8B, r.W8C, r.W8D, r.W8E, r.W8F, r.W8G, r.W8H, r.W8I, r.W8J, r.W8K);
        const std::array<Extent, 2> columns = {upto(8), upto(P)};
        return r.W8A.allocate(columns) && r.W8B.allocate(columns) && r.W8C.allocate(columns) &&
               r.W8D.allocate(columns) && r.W8E.allocate(columns) && r.W8F.allocate(columns) &&
               r.W8G.allocate(columns) && r.W8H.allocate(columns) && r.W8I.allocate(columns) &&
               r.W8J.allocate(columns) && r.W8K.allocate(columns);
    };
    (void)rebuild(r.built_8, {P}, build, "TVALL8", status);
}
