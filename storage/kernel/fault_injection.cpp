// storage/kernel/fault_injection.cpp
//
// The counters and the armed cut of the kernel's fault points.
#include "storage/kernel/fault_injection.hpp"

#include <unistd.h>

namespace storage {

namespace {

struct FaultState {
    FaultCounts counts;
    FaultPoint armed_point = FaultPoint::kPageWrite;
    std::int64_t armed_at = 0;  // the count at which the cut comes; 0: none
    bool syncs = true;          // syncs are made, not only counted
    std::int64_t space_left = -1;  // bytes the page writes may still write; < 0: no limit
};

FaultState& fault_state() {
    static FaultState s;
    return s;
}

std::int64_t& count_of(FaultCounts& c, FaultPoint p) {
    switch (p) {
        case FaultPoint::kPageWrite: return c.page_writes;
        case FaultPoint::kJournalWrite: return c.journal_writes;
        case FaultPoint::kSync: break;
    }
    return c.syncs;
}

}  // namespace

FaultCounts fault_counts() { return fault_state().counts; }
void reset_fault_counts() { fault_state().counts = FaultCounts{}; }

void arm_fault_cut(FaultPoint point, std::int64_t n) {
    FaultState& s = fault_state();
    s.armed_point = point;
    s.armed_at = n > 0 ? count_of(s.counts, point) + n : 0;
}

bool fault_cut_due(FaultPoint point) {
    FaultState& s = fault_state();
    const std::int64_t now = ++count_of(s.counts, point);
    return s.armed_at > 0 && s.armed_point == point && now == s.armed_at;
}

void cut_now() { ::_exit(kCutExitStatus); }

void limit_disk_space(std::int64_t bytes) { fault_state().space_left = bytes < 0 ? -1 : bytes; }

bool disk_space_exhausted_by(std::int64_t bytes) {
    FaultState& s = fault_state();
    if (s.space_left < 0) return false;
    if (bytes > s.space_left) {
        s.space_left = 0;
        return true;
    }
    s.space_left -= bytes;
    return false;
}

void make_syncs(bool made) { fault_state().syncs = made; }
bool syncs_made() { return fault_state().syncs; }

}  // namespace storage
