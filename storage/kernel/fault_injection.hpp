// storage/kernel/fault_injection.hpp
//
// A test hook in the kernel's three steps that decide what a model file holds after
// a crash: the page write (one record of a database file), the journal write (the
// journal's header or one of its entries) and the sync (of a journal, of its folder
// or of a database file). Every call is counted; a test arms a cut at the N-th call
// of one of them, and the process then ends there at once with _exit, as a killed
// program would: a page or journal write is cut half-way (its first half reaches the
// file), a sync is not made. Nothing is armed unless a test arms it.
#pragma once
#include <cstdint>

namespace storage {

enum class FaultPoint { kPageWrite, kJournalWrite, kSync };

// The calls of each point so far.
struct FaultCounts {
    std::int64_t page_writes = 0;
    std::int64_t journal_writes = 0;
    std::int64_t syncs = 0;
};
FaultCounts fault_counts();
void reset_fault_counts();

// The exit status of a cut process.
inline constexpr int kCutExitStatus = 86;

// Arms the cut at the n-th call of the point counted from now (n <= 0: disarmed).
void arm_fault_cut(FaultPoint point, std::int64_t n);

// Counts a call of the point; true when the call is the one to cut (the caller then
// does its half and calls cut_now).
bool fault_cut_due(FaultPoint point);
// Ends the process at once with kCutExitStatus.
[[noreturn]] void cut_now();

// A disk that fills: the page writes of the database files fail with "no space left
// on device" once the given bytes more have been written (negative: no limit, the
// default).
void limit_disk_space(std::int64_t bytes);
// Counts a page write of the bytes against the limit; true when it does not fit.
bool disk_space_exhausted_by(std::int64_t bytes);

// Whether the syncs are made (the default) or only counted: tests that cut processes
// short leave the system's cache as it is, so they may spare the device the waits.
void make_syncs(bool made);
bool syncs_made();

}  // namespace storage
