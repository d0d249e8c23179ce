// storage/kernel/fault_injection.hpp
//
// A test hook in the kernel's three steps that decide what a model file holds after
// a crash: the page write (one record of a database file), the journal write (the
// journal's header or one of its entries) and the sync (of a journal, of its folder
// or of a database file). Every call is counted; a test arms a cut at the N-th call
// of one of them, and the process then ends there at once with _exit, as a killed
// program would: a page or journal write is cut half-way (its first half reaches the
// file), a sync is not made. Nothing is armed unless a test arms it.
//
// The same layer simulates a power loss. A kill leaves what the program wrote, since
// the system still writes out its cache; a power loss leaves of each file only what
// its last sync made durable, and of what was written since any part, page by page,
// in any order across the files. With the simulation on, every sync is a boundary at
// which the power can go: before the sync is made, the states the model file, its
// journal, the command journal and their names in the folder can then be left in are
// built and handed to the test's check. Each file's pages written since its last sync
// are each either on the device or not (all of them, none of them, and a seeded random
// sample of the mixtures), its length is the synced one or the present one, and the
// names of the journal and of the command journal are those of the folder's last sync
// or the present ones; the files are chosen independently, so that the writes of one
// are taken out of order against the syncs of the others. After a sync the file's
// present bytes are its durable ones.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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

// One state a power loss can leave the model file, its journal and the command journal
// in.
struct PowerLossState {
    std::int64_t boundary = 0;       // the sync boundary, from 1 in the order of the syncs
    std::string choice;              // which of the states it is, for the test's messages
    std::vector<std::byte> model;
    bool journal_present = false;
    std::vector<std::byte> journal;
    bool command_journal_present = false;  // with a command journal simulated
    std::vector<std::byte> command_journal;
};
using PowerLossCheck = std::function<void(const PowerLossState&)>;

// Turns the simulation on for the model file of the path (and its journal, and the
// command journal of the path given, if one is): at every sync boundary from now on,
// `samples` random mixtures (from the seed) besides the states of all and none of the
// unsynced pages are handed to the check. The model file's bytes as they are now count
// as synced. The command journal's writer tells its syncs through note_file_synced and
// note_folder_synced; its name lasts once a sync of its folder follows its making.
void begin_power_loss_simulation(std::string model_path, std::uint64_t seed, int samples, PowerLossCheck check,
                                 std::string command_journal_path = {});
void end_power_loss_simulation();
// The boundaries met so far (0 without the simulation).
std::int64_t power_loss_boundaries();
// A boundary: the states of a power loss now are checked. Every counted sync is one;
// a test calls it for the moment after the program's end.
void power_loss_boundary();
// After the sync of the file of the path, and of the folder holding the path's name.
void note_file_synced(std::string_view path);
void note_folder_synced(std::string_view path);

}  // namespace storage
