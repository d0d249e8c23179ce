// storage/kernel/commit_points.hpp
//
// Commit points of the database files and the kernel's page write.
//
// The kernel keeps a directory's tables, free list and chains in its work area and
// writes them to the file when the directory is saved; pages reach the file when
// their frames are reused. Between two saves the file alone is not a consistent
// database. A commit point makes it one: the directories changed since the last
// commit are saved, the file is synced and its rollback journal emptied and synced
// (an empty journal is none; the file's close removes it). Between commit points
// every write of a record that lies inside the file as it was at the last commit is
// preceded by the journalling of the record's old contents, and no write of the file
// comes before the journal that undoes it is on the device; records beyond the
// committed end need no entry (the recovery cuts them off). So the file of the last
// commit can always be had back, after a kill or a power loss (the order of the
// writes and syncs is written at the head of commit_points.cpp; the journal's bytes
// in rollback_journal.hpp).
//
// Every record the kernel writes to a database file goes through write_pages, and
// every record it reads through read_page; nothing else writes a database file.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace storage {

// The kernel's page write: writes NREC records of 4096 words from WORDS to the file
// on UNIT from record FIRST on, journalling first what they overwrite of the file of
// the last commit. 0, or the input/output status of the failed step.
std::int32_t write_pages(std::int32_t unit, std::int32_t first, std::int32_t nrec,
                         std::span<const std::int32_t> words);
// The kernel's allocation of NREC new records of zeros from record FIRST on, as the
// file's new records or records written with zeros. New records at the end of the
// file extend it without being written: their pages are written whole before the
// next commit point, so no zero of them ever needs to reach the device. 0, or the
// input/output status of the failed step.
std::int32_t allocate_records(std::int32_t unit, std::int32_t first, std::int32_t nrec);
// The kernel's page read: one record (as a batch of pending writes will leave it).
std::int32_t read_page(std::int32_t unit, std::int32_t record, std::span<std::int32_t> words);

// The writes made while a batch lives wait in memory; the commit point of each file
// (finish_commit) journals what they overwrite, syncs the journal once and writes
// them. A batch left without its commit point drops what waits.
class PageBatch {
public:
    PageBatch();
    ~PageBatch();
    PageBatch(const PageBatch&) = delete;
    PageBatch& operator=(const PageBatch&) = delete;
};

// While an overwrite batch lives, a write of a record of the committed file that has
// no journal entry yet waits in memory (reads see it) until 64 MiB wait or the commit
// point; the waiting records are then journalled together, the journal is made lasting
// once and they are written. For a command that changes many records of the file (a
// deletion), so that its syncs do not grow with what it changes. Batches nest.
class OverwriteBatch {
public:
    OverwriteBatch();
    ~OverwriteBatch();
    OverwriteBatch(const OverwriteBatch&) = delete;
    OverwriteBatch& operator=(const OverwriteBatch&) = delete;
};

// Journals the old contents of the records of the file on UNIT that the work about to
// be done will change (those of the committed file without an entry yet), before any
// of them is written, without a sync: make_journals_lasting then makes them lasting
// with one sync for all, after which their writes need none. 0, or the input/output
// status of the failed step.
std::int32_t journal_ahead(std::int32_t unit, std::span<const std::int32_t> records);
// Makes what the journals of the files hold lasting (their entries, then their counts).
std::int32_t make_journals_lasting();

// The bookkeeping of the files (database_file.cpp): a database file was opened on
// the unit (created: it had nothing before), or is about to be closed (deleted:
// the file goes, and its journal with it; else an uncommitted journal stays).
void track_database(std::int32_t unit, std::string_view path, bool created);
void untrack_database(std::int32_t unit, bool deleted);
// The end of a commit point of the file on the unit, once its directories are
// saved: the waiting writes are made, the file is synced and its journal emptied.
std::int32_t finish_commit(std::int32_t unit);
// Undoes on the file what was written since the last commit (from the journal) and
// cuts it to its committed length; the file is then as at the last commit.
std::int32_t roll_back_uncommitted(std::int32_t unit);

// The commit point of every database file: the directories changed since the last
// commit are saved and each file brought to its commit point. 0 when every file was
// committed (or had nothing to commit), else the status of the first failure (that
// file keeps its journal and is committed at a later commit point).
std::int32_t commit_databases();
// The database file that a failed commit_databases could not commit (0 none).
std::int32_t uncommitted_unit();

// Whether any database file has work since its last commit point: a journal begun,
// a write made or waiting, a directory changed.
bool work_since_commit();

// The status of roll_back_databases when the files cannot be had back within the
// program: nothing was changed.
inline constexpr std::int32_t kRollBackRefused = -1;
// Undoes, within the program, what the work since the last commit point did to every
// database file and to the work area: what the work area holds of their directories is
// given up unwritten and their areas become the committed ones, what waits is dropped,
// each file is rolled back from its journal (roll_back_uncommitted), and the database
// epoch moves (what was read from the files before is not what they hold). Refused
// (kRollBackRefused, nothing changed) when the work area does not hold the directories
// that were open at the last commit point, or only those, or when a commit point
// failed (the work since would include a completed command's), or a batch of the
// commit point is in progress. 0 when done, else the input/output status of the failed
// roll-back of a file (which keeps its journal for the next opening).
std::int32_t roll_back_databases();

// Names the units of work begun from now in their journals by the text, in place of
// the command in progress, for as long as that command is in progress: the work a
// command does after a commit point of its own is not the work that commit point made
// lasting, and the start after an end in it says what it undid.
void name_rest_of_command(std::string text);

// Ends the database files without a commit: each file is closed as it is, its
// journal kept for the recovery at the next opening. Nothing is written, and the work
// area is left as it is (its directories can still be made current, but nothing of
// them reaches a file). For stops in the middle of a command.
void abandon_databases();
// The same for a kernel set up afresh (RQINIT), which counts the end of its files
// itself.
void abandon_databases_at_reset();

// A page of the current directory was marked changed: the file's journal is begun
// now, so that an end of the program before the next commit point is seen at the
// next opening (the page may never reach the file before).
void note_page_change();

// The current directory changes from slot `from` to slot `to` (0: none). A
// directory's area is only ever changed while it is the current one, so the commit
// point looks for changes in the areas of the directories that were current since
// the last one, and no others (RQISCD tells).
void note_directory_switch(std::int32_t from, std::int32_t to);

// The records of the area of slot s in its file (counted from 0 at its first record)
// that hold words changed since the directory's last commit point, for its save:
// all of them when the directory has not reached a commit point since it was opened
// (or its file has no journal).
std::vector<std::int32_t> area_records_to_save(std::int32_t s);

// What the journals of the process came to, for the benchmarks: the longest one a
// commit point ended (in bytes) and the entries written in all.
struct JournalFigures {
    std::int64_t longest_bytes = 0;
    std::int64_t entries = 0;
};
JournalFigures journal_figures();

// Test hook: called at the end of every commit point with the file's unit.
void set_commit_observer(std::function<void(std::int32_t unit)> observer);

}  // namespace storage
