// storage/kernel/commit_points.cpp
//
// The journal of each database file between its commit points, the kernel's page
// write and read, the commit points and the abandoning of the files at a stop.
#include "storage/kernel/commit_points.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/recio/io_status.hpp"
#include "platform/recio/record_io.hpp"
#include "platform/sys/system.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/fault_injection.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/page_frames.hpp"
#include "storage/kernel/rollback_journal.hpp"
#include "storage/kernel/rq_common.hpp"

namespace storage {

namespace {

constexpr std::int32_t kPage = 4096;
// Written bytes after which the system is asked to begin writing the file out, so
// that the sync of the next commit point does not wait for all of a long run.
constexpr std::int64_t kWritebackBytes = 64LL << 20;

// One journalled entry: the record and where its old bytes lie in the journal.
struct Entry {
    std::int32_t record;
    std::int64_t offset;
};

// The unit of work of a database file between two of its commit points, and the
// protocol that lets the file of the last commit point be had back however the program
// ends, a power loss included. A write is on the device only once a sync of its file
// has returned, and one sync orders nothing among the writes it makes lasting. The
// steps, in this order:
//   begin           the journal's preamble is written (the header naming the file and
//                   its committed length, both count slots at 0, the command in
//                   progress): into a new journal file made whole under another name,
//                   synced and renamed into place, or over the emptied journal;
//   journal_old     before a record of the committed file is first overwritten in the
//                   unit, its old contents are appended to the journal as an entry;
//   make_lasting    before any write of the model file, overwrite or growth: the
//                   journal is synced (its preamble and entries are durable), then the
//                   count slot naming those entries is written and synced (the count is
//                   durable, never ahead of its entries), and the folder is synced once
//                   for the journal's name (the journal is found after a power loss);
//                   the model file is then written;
//   commit          the model file is synced (the new file is durable), then the
//                   journal's magic word is cleared and the journal synced (the commit
//                   point is durable: no journal undoes it); only then is the command
//                   reported done, and only then does the next unit write the file;
//   close           the emptied journal is removed and its folder synced.
// A power loss before the commit's first sync leaves a journal, durable since
// make_lasting, that undoes every overwrite and cuts off the growth; between its two
// syncs, the new file with a journal that undoes it to the last commit point; after
// them, the new file. roll_back writes the entries back, cuts the file to its
// committed length and syncs it, and ends the unit as the commit does.
// Two ways keep the syncs of a unit that overwrites many records of the committed file
// (a deletion) few, within the same order: journal_ahead appends the old contents of
// records about to be changed before any of them is written, so that one make_lasting
// serves them all; and while an OverwriteBatch lives, a write of a record that has no
// entry yet waits in memory (the reads see it) until kDeferredBytes wait or the commit
// point, when the waiting records are journalled together, the journal made lasting
// once and they are written. A roll-back within the program (roll_back_databases)
// drops what waits and what the work area holds of the file before it writes the
// entries back, and gives the directories their committed areas again.
struct UnitOfWork {
    std::int32_t begin();
    std::int32_t journal_old(std::int32_t record, std::span<const std::int32_t> old);
    std::int32_t make_lasting();
    std::int32_t commit();
    void close(bool remove);
    std::int32_t roll_back();

    // The steps within them.
    std::int32_t create_journal_file(std::span<const std::byte> preamble);
    std::int32_t sync_entries_then_count();
    std::int32_t sync_model();
    std::int32_t end_journal();

    std::int32_t unit = 0;
    std::string path, journal_path;
    std::int64_t committed = 0;     // records of the file at the last commit
    std::int32_t committed_in_use = -1;  // the records in use its directories' slots held then (-1: none open)
    int fd = -1;                    // the journal file, -1 while there is none
    bool active = false;            // the journal holds the header of the present unit
    std::uint64_t salt = 0;
    std::int64_t journal_bytes = 0;
    std::uint64_t sync_sequence = 0;  // of the count slot written last
    std::int64_t synced_entries = 0;  // the count that slot holds
    bool unsynced = false;          // the journal holds what its device may not have yet
    bool folder_synced = false;     // the journal's name is lasting in its folder
    bool written = false;           // the file was written since the last commit
    std::int32_t failure = 0;       // the journal could not be begun: its status
    std::vector<bool> journaled;    // per record of the committed file
    std::vector<Entry> entries;
    std::int64_t unflushed = 0;     // bytes written since the last writeback request
    std::int64_t journal_unflushed = 0;  // the same of the journal
};

// The module's state: the tracked files, the waiting writes of a batch, the areas of
// the directories as at their last commit, and the commit observer of the tests.
struct CommitState {
    std::vector<UnitOfWork> files;
    bool batching = false;
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::int32_t>> waiting;
    std::unordered_map<std::uint64_t, std::vector<std::int32_t>> committed_areas;  // by slot serial
    // Per slot: the serial of the opening it holds, when the directory was current
    // since its last commit (0: not).
    std::vector<std::uint64_t> current_since_commit;
    bool creation_pending = false;  // a tracked file has no journal and may begin one
    std::string work_name;          // names the units of work of the rest of a command
    std::string work_command;       // that command
    std::int32_t deferring = 0;     // OverwriteBatch scopes alive
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::int32_t>> deferred;  // by unit and record
    std::int32_t uncommitted = 0;
    std::function<void(std::int32_t)> observer;
    JournalFigures figures;
};

CommitState& state() {
    static CommitState s;
    return s;
}

UnitOfWork* tracked(std::int32_t unit) {
    for (UnitOfWork& f : state().files)
        if (f.unit == unit) return &f;
    return nullptr;
}

void update_creation_pending() {
    bool pending = false;
    for (const UnitOfWork& f : state().files) pending = pending || (!f.active && f.failure == 0);
    state().creation_pending = pending;
}

std::int32_t status_of_errno(int error) { return platform::io_status_from_errno(error, platform::kIoWriteError); }

std::span<const std::byte> bytes_of(std::span<const std::int32_t> words) { return std::as_bytes(words); }

// Writes all of the bytes to the journal file at the offset; a cut armed here
// writes half of them.
std::int32_t journal_write_at(int fd, std::int64_t offset, std::span<const std::byte> bytes) {
    if (fault_cut_due(FaultPoint::kJournalWrite)) {
        (void)::pwrite(fd, bytes.data(), bytes.size() / 2, static_cast<off_t>(offset));
        cut_now();
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return status_of_errno(n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Appends the bytes to the journal. A long journal is given to the system to write
// out as it grows (a hint, as for the model file), so that the sync that makes it
// lasting does not wait for all of it.
std::int32_t journal_write(UnitOfWork& f, std::span<const std::byte> bytes) {
    if (const std::int32_t e = journal_write_at(f.fd, f.journal_bytes, bytes); e != 0) return e;
    f.journal_bytes += static_cast<std::int64_t>(bytes.size());
    f.unsynced = true;
    f.journal_unflushed += static_cast<std::int64_t>(bytes.size());
    if (f.journal_unflushed >= kWritebackBytes) {
        f.journal_unflushed = 0;
        (void)::sync_file_range(f.fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    return 0;
}

// Sets or clears the journal's magic word: one small write, which an end of the
// program makes either whole or not at all.
std::int32_t write_magic(UnitOfWork& f, std::span<const std::byte> magic) {
    const ssize_t n = ::pwrite(f.fd, magic.data(), magic.size(), 0);
    if (n == static_cast<ssize_t>(magic.size())) return 0;
    return status_of_errno(n < 0 ? errno : ENOSPC);
}

std::int32_t sync_descriptor(int fd, const std::string& path) {
    if (fault_cut_due(FaultPoint::kSync)) cut_now();
    int r = 0;
    while (syncs_made() && (r = ::fdatasync(fd)) != 0 && errno == EINTR) {
    }
    if (r != 0) return status_of_errno(errno);
    note_file_synced(path);
    return 0;
}

// Syncs the folder that holds the path's name, so that the name's coming or going lasts.
std::int32_t sync_folder(const std::string& path) {
    if (fault_cut_due(FaultPoint::kSync)) cut_now();
    if (syncs_made())
        if (const int error = platform::sync_folder_of(path); error != 0) return status_of_errno(error);
    note_folder_synced(path);
    return 0;
}


// Journals of more bytes than this are cut back when they are emptied, so that a
// long unit of work does not keep its space until the file is closed.
constexpr std::int64_t kKeptJournalBytes = 4LL << 20;

// Makes the journal file of the unit of work whose preamble is given: written whole
// under another name, synced, and renamed into place, so that a journal file is never
// shorter than its header.
std::int32_t UnitOfWork::create_journal_file(std::span<const std::byte> preamble) {
    UnitOfWork& f = *this;
    const std::string unfinished = journal::unfinished_journal_path(f.path);
    const int fd = ::open(unfinished.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return status_of_errno(errno);
    std::int32_t e = journal_write_at(fd, 0, preamble);
    if (e == 0) e = sync_descriptor(fd, unfinished);
    if (e == 0 && ::rename(unfinished.c_str(), f.journal_path.c_str()) != 0) e = status_of_errno(errno);
    if (e != 0) {
        ::close(fd);
        (void)::unlink(unfinished.c_str());
        return e;
    }
    f.fd = fd;
    f.folder_synced = false;
    return 0;
}

// Begins the journal of the file: its header names the file of the last commit, and
// it keeps the command in progress. The journal file is made at the first unit of work
// of the opening; at each commit point after it, it is emptied (an empty journal is
// none) and begun again in place: everything but the magic word first, then the magic
// word, so that a journal cut short while it is begun is an empty one.
std::int32_t UnitOfWork::begin() {
    UnitOfWork& f = *this;
    if (f.active) return 0;
    journal::Identity id;
    id.committed_records = f.committed;
    if (f.committed >= 1) {
        // Nothing was written since the commit: record 1 is the committed one.
        std::vector<std::int32_t> record1(kPage);
        if (const std::int32_t e = recfile::read(f.unit, 1, record1); e != 0) return e;
        id.record1 = journal::checksum(bytes_of(record1));
    } else {
        struct stat st{};
        if (::stat(f.path.c_str(), &st) != 0) return status_of_errno(errno);
        id.device = static_cast<std::uint64_t>(st.st_dev);
        id.inode = static_cast<std::uint64_t>(st.st_ino);
    }
    const std::uint64_t salt = std::random_device{}() ^ (static_cast<std::uint64_t>(std::random_device{}()) << 32) ^
                               static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const auto& command = kernel_hooks().command_in_progress;
    std::string text = command ? command() : std::string();
    // The work of a command after a commit point of its own is named as such.
    CommitState& cs = state();
    if (!cs.work_name.empty() && text != cs.work_command) cs.work_name.clear();
    if (!cs.work_name.empty()) text = cs.work_name;
    const std::vector<std::byte> preamble = journal::preamble_bytes(id, salt, text);
    std::int32_t e = 0;
    if (f.fd < 0) {
        e = f.create_journal_file(preamble);
    } else {
        e = journal_write_at(f.fd, 8, std::span<const std::byte>(preamble).subspan(8));
        if (e == 0) e = write_magic(f, std::span<const std::byte>(preamble).first(8));
    }
    if (e != 0) {
        f.close(true);
        update_creation_pending();
        return e;
    }
    f.active = true;
    f.salt = salt;
    f.journal_bytes = static_cast<std::int64_t>(journal::kPreambleBytes);
    f.unsynced = true;
    f.sync_sequence = 1;  // the preamble's slots hold the sequences 0 and 1
    f.synced_entries = 0;
    f.entries.clear();
    update_creation_pending();
    return 0;
}

// Syncs the journal, and then makes the count of its entries lasting: the count slot
// is written only once the entries it counts are on the device, and synced after it.
// One sync orders nothing among the writes it makes lasting, so a slot written before
// the sync of its entries could reach the device without them.
std::int32_t UnitOfWork::sync_entries_then_count() {
    UnitOfWork& f = *this;
    const auto entries = static_cast<std::int64_t>(f.entries.size());
    if (const std::int32_t e = sync_descriptor(f.fd, f.journal_path); e != 0) return e;
    if (entries != f.synced_entries) {
        const std::uint64_t sequence = f.sync_sequence + 1;
        const std::vector<std::byte> slot =
            journal::count_slot_bytes(sequence, static_cast<std::uint64_t>(entries), f.salt);
        if (const std::int32_t e = journal_write_at(f.fd, journal::count_slot_offset(sequence), slot); e != 0) return e;
        f.sync_sequence = sequence;
        if (const std::int32_t e = sync_descriptor(f.fd, f.journal_path); e != 0) return e;
    }
    f.synced_entries = entries;
    if (!f.folder_synced) {
        // The journal's name must last as long as its contents do.
        if (const std::int32_t e = sync_folder(f.journal_path); e != 0) return e;
        f.folder_synced = true;
    }
    f.unsynced = false;
    return 0;
}

// The old contents of a record of the committed file, appended to the journal before
// the record is first overwritten in the unit.
std::int32_t UnitOfWork::journal_old(std::int32_t record, std::span<const std::int32_t> old) {
    if (const std::int32_t e = begin(); e != 0) return e;
    const std::int64_t at = journal_bytes + 8;
    if (const std::int32_t e = journal_write(*this, journal::entry_bytes(record, bytes_of(old), salt)); e != 0) return e;
    journaled[static_cast<std::size_t>(record)] = true;
    entries.push_back({record, at});
    ++state().figures.entries;
    return 0;
}

// Before the file is written in a unit of work: the journal is begun and on the
// device, with its name and the entries of what the writes overwrite. Records beyond
// the committed end are cut off by the recovery, so the journal that says where that
// end is must last before the file grows, as the old contents of the records must
// before they are overwritten.
std::int32_t UnitOfWork::make_lasting() {
    UnitOfWork& f = *this;
    if (const std::int32_t e = f.begin(); e != 0) return e;
    return f.unsynced || !f.folder_synced ? f.sync_entries_then_count() : 0;
}

// One record to write.
struct Put {
    std::int32_t record;
    std::span<const std::int32_t> words;
};

// Writes the records, journalling first what they overwrite of the committed file.
std::int32_t put_records(UnitOfWork& f, std::span<const Put> puts);

// Records that wait in OverwriteBatch scopes, of all files, beyond which they are
// journalled and written.
constexpr std::int64_t kDeferredBytes = 64LL << 20;

bool has_deferred(std::int32_t unit) {
    const auto& d = state().deferred;
    const auto it = d.lower_bound({unit, std::numeric_limits<std::int32_t>::min()});
    return it != d.end() && it->first.first == unit;
}

// Takes the waiting records of the unit out of the map (in record order).
std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> take_deferred(std::int32_t unit) {
    CommitState& cs = state();
    std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> out;
    for (auto it = cs.deferred.lower_bound({unit, std::numeric_limits<std::int32_t>::min()});
         it != cs.deferred.end() && it->first.first == unit;) {
        out.emplace_back(it->first.second, std::move(it->second));
        it = cs.deferred.erase(it);
    }
    return out;
}

// Journals and writes the waiting records of the unit: one make_lasting for them all.
std::int32_t write_deferred(UnitOfWork& f) {
    const auto waiting = take_deferred(f.unit);
    std::vector<Put> puts;
    puts.reserve(waiting.size());
    for (const auto& [record, words] : waiting) puts.push_back({record, words});
    return put_records(f, puts);
}

// The writes of an OverwriteBatch: a record of the committed file that has no entry
// yet waits (put_records passes over it when it is written as it stands); the others
// are written now, in place of what may wait for them. Past kDeferredBytes the waiting
// records are written.
std::int32_t defer_or_put(UnitOfWork& f, std::span<const Put> puts) {
    CommitState& cs = state();
    std::vector<Put> now;
    for (const Put& p : puts) {
        const std::pair<std::int32_t, std::int32_t> key{f.unit, p.record};
        const bool needs_entry = p.record >= 1 && p.record <= f.committed && !f.journaled[static_cast<std::size_t>(p.record)];
        if (needs_entry) {
            cs.deferred[key].assign(p.words.begin(), p.words.end());
        } else {
            cs.deferred.erase(key);
            now.push_back(p);
        }
    }
    if (!now.empty())
        if (const std::int32_t e = put_records(f, now); e != 0) return e;
    // Each waiting record is a page of the file.
    if (4LL * kPage * static_cast<std::int64_t>(cs.deferred.size()) >= kDeferredBytes)
        for (UnitOfWork& g : cs.files)
            if (const std::int32_t e = write_deferred(g); e != 0) return e;
    return 0;
}

std::int32_t put_records(UnitOfWork& f, std::span<const Put> puts) {
    std::vector<bool> skip(puts.size(), false);
    std::vector<std::int32_t> old(kPage);
    for (std::size_t i = 0; i < puts.size(); ++i) {
        const std::int32_t r = puts[i].record;
        if (r < 1 || r > f.committed) continue;
        if (!f.journaled[static_cast<std::size_t>(r)]) {
            if (const std::int32_t e = recfile::read(f.unit, r, old); e != 0) return e;
            // A record written as it stands needs neither a journal entry nor a write.
            if (std::equal(old.begin(), old.end(), puts[i].words.begin())) {
                skip[i] = true;
                continue;
            }
            if (const std::int32_t e = f.journal_old(r, old); e != 0) return e;
        }
    }
    if (std::find(skip.begin(), skip.end(), false) != skip.end())
        if (const std::int32_t e = f.make_lasting(); e != 0) return e;
    for (std::size_t i = 0; i < puts.size(); ++i) {
        if (skip[i]) continue;
        if (fault_cut_due(FaultPoint::kPageWrite)) {
            (void)recfile::write(f.unit, puts[i].record, puts[i].words.first(kPage / 2));
            (void)platform::flush_unit(f.unit);
            cut_now();
        }
        if (const std::int32_t e = recfile::write(f.unit, puts[i].record, puts[i].words); e != 0) return e;
        f.written = true;
        f.unflushed += 4LL * kPage;
    }
    if (f.unflushed >= kWritebackBytes) {
        f.unflushed = 0;
        (void)platform::start_writeback(f.unit);
    }
    return 0;
}

// The words of the area of slot s as the file keeps them (its frame map left out)
// that can change: its control part and the file-page map of the pages of the used
// space. A page beyond the used space has never had a record, and its entry of the
// map is only ever written when the used space reaches it.
std::span<const std::int32_t> live_area_of(std::int32_t s) {
    auto& st = rq_common();
    const std::int32_t pages = (st.slot(kMSDIR, s) - 1) / kPage + 1;
    const std::int64_t first = st.slot(kCMDIR, s);
    const std::int32_t szdir = st.w(first + kAreaSZDIR - 1);
    const std::int32_t used = szdir <= 0 ? 0 : std::min((szdir - 1) / kPage + 1, pages);
    const std::int64_t words = std::int64_t{st.slot(kSZDDT, s)} + used;
    (void)st.w(first + words - 1);  // bounds
    return std::span<const std::int32_t>(st.iw).subspan(static_cast<std::size_t>(first - 1),
                                                        static_cast<std::size_t>(words));
}

// Whether directory slot s has changed since its last commit: a page of it marked
// changed, or its area not as it was committed. A directory that has not been the
// current one since then has not changed.
bool changed_since_commit(std::int32_t s) {
    auto& st = rq_common();
    const std::vector<std::uint64_t>& current = state().current_since_commit;
    if (st.cw(kCCDIR) != s &&
        (static_cast<std::size_t>(s) >= current.size() || current[static_cast<std::size_t>(s)] != st.slot_serial[static_cast<std::size_t>(s)]))
        return false;
    const std::int32_t mx = st.cw(kMXPAG);
    for (std::int32_t f = 0; f < mx; ++f)
        if (st.frame(kALPAG, f) == s && st.frame(kTMPAG, f) > 0 && st.frame(kCDPAG, f) == -1) return true;
    const auto it = state().committed_areas.find(st.slot_serial[static_cast<std::size_t>(s)]);
    if (it == state().committed_areas.end()) return true;
    const std::span<const std::int32_t> now = live_area_of(s);
    return !std::equal(now.begin(), now.end(), it->second.begin(), it->second.end());
}

// The slots of the directories of the unit held in the work area.
std::vector<std::int32_t> slots_of(std::int32_t unit) {
    std::vector<std::int32_t> out;
    auto& st = rq_common();
    if (!st.ready) return out;
    for (std::int32_t s = 1; s <= st.cw(kMCDIR); ++s)
        if (st.slot(kIDDIR, s) != 0 && st.slot(kUNDIR, s) == unit) out.push_back(s);
    return out;
}

// After a commit of the unit: its pages are as the file holds them, and its areas
// are the committed ones (those of the slots saved, or of all its slots when none
// are named; the others were found as committed).
void note_committed(std::int32_t unit, const std::vector<std::int32_t>* saved = nullptr) {
    auto& st = rq_common();
    auto& areas = state().committed_areas;
    const std::vector<std::int32_t> slots = slots_of(unit);
    const std::int32_t mx = st.ready ? st.cw(kMXPAG) : 0;
    for (std::int32_t f = 0; f < mx; ++f) {
        const std::int32_t owner = st.frame(kALPAG, f);
        if (owner > 0 && st.frame(kCDPAG, f) == -1 && std::find(slots.begin(), slots.end(), owner) != slots.end())
            st.frame(kCDPAG, f) = 1;
    }
    auto& current = state().current_since_commit;
    for (std::int32_t s : slots) {
        const std::uint64_t serial = st.slot_serial[static_cast<std::size_t>(s)];
        if (static_cast<std::size_t>(s) < current.size()) current[static_cast<std::size_t>(s)] = 0;
        const bool save = !saved || std::find(saved->begin(), saved->end(), s) != saved->end();
        if (!save && areas.count(serial) != 0) continue;
        const std::span<const std::int32_t> a = live_area_of(s);
        areas[serial].assign(a.begin(), a.end());
    }
    // Areas of directories released since are of no use.
    for (auto it = areas.begin(); it != areas.end();) {
        bool open = false;
        for (std::int32_t s = 1; st.ready && s <= st.cw(kMCDIR) && !open; ++s)
            open = st.slot(kIDDIR, s) != 0 && st.slot_serial[static_cast<std::size_t>(s)] == it->first;
        it = open ? std::next(it) : areas.erase(it);
    }
}

// Closes the journal file; an empty one goes, and so does a full one when asked.
void UnitOfWork::close(bool remove) {
    UnitOfWork& f = *this;
    if (f.fd < 0) return;
    ::close(f.fd);
    f.fd = -1;
    // A journal that goes after its commit point has its magic word cleared and synced:
    // should its going not last, what stays of it is no journal. So a failed sync of
    // the folder loses nothing and is not reported.
    if ((remove || !f.active) && ::unlink(f.journal_path.c_str()) == 0) (void)sync_folder(f.journal_path);
    f.active = false;
}

// The end of a unit of work in the journal: with its magic word cleared it is no
// journal (at the opening it counts as one whose header was never written). A long
// one is cut back to its header afterwards.
std::int32_t UnitOfWork::end_journal() {
    UnitOfWork& f = *this;
    if (!f.active) return 0;
    constexpr std::byte kCleared[8] = {};
    if (const std::int32_t e = write_magic(f, kCleared); e != 0) return e;
    // Until the cleared word is on the device, a power loss leaves the new file beside
    // a journal that undoes it.
    if (const std::int32_t e = sync_descriptor(f.fd, f.journal_path); e != 0) return e;
    f.active = false;
    // The commit point is complete with the magic word cleared and synced: a cut that
    // fails only keeps the space of entries that no reading takes any more.
    if (f.journal_bytes > kKeptJournalBytes) (void)::ftruncate(f.fd, static_cast<off_t>(journal::kPreambleBytes));
    f.journal_bytes = 0;
    return 0;
}

// The file's state after a commit point or a roll-back: nothing uncommitted.
void restart_from(UnitOfWork& f) {
    f.committed = std::max<std::int64_t>(platform::direct_record_count(f.unit), 0);
    f.journaled.assign(static_cast<std::size_t>(f.committed) + 1, false);
    f.entries.clear();
    f.written = false;
    f.unsynced = false;
    f.failure = 0;
    f.unflushed = 0;
    // The slots of a file's directories share its count of records in use.
    const std::vector<std::int32_t> slots = slots_of(f.unit);
    f.committed_in_use = slots.empty() ? -1 : rq_common().slot(kLSTRC, slots.front());
}

}  // namespace

PageBatch::PageBatch() {
    state().batching = true;
    state().waiting.clear();
}

PageBatch::~PageBatch() {
    state().batching = false;
    state().waiting.clear();
}

std::int32_t write_pages(std::int32_t unit, std::int32_t first, std::int32_t nrec,
                         std::span<const std::int32_t> words) {
    if (nrec < 1) return 0;
    if (words.size() < static_cast<std::size_t>(nrec) * kPage) return EINVAL;
    UnitOfWork* f = tracked(unit);
    CommitState& cs = state();
    if (f && cs.batching) {
        for (std::int32_t k = 0; k < nrec; ++k) {
            const auto w = words.subspan(static_cast<std::size_t>(k) * kPage, kPage);
            cs.waiting[{unit, first + k}].assign(w.begin(), w.end());
        }
        return 0;
    }
    if (!f) {
        // A file without a journal (a scratch database): plain writes.
        for (std::int32_t k = 0; k < nrec; ++k)
            if (const std::int32_t e = recfile::write(unit, first + k, words.subspan(static_cast<std::size_t>(k) * kPage, kPage));
                e != 0)
                return e;
        return 0;
    }
    std::vector<Put> puts;
    puts.reserve(static_cast<std::size_t>(nrec));
    for (std::int32_t k = 0; k < nrec; ++k)
        puts.push_back({first + k, words.subspan(static_cast<std::size_t>(k) * kPage, kPage)});
    return cs.deferring > 0 ? defer_or_put(*f, puts) : put_records(*f, puts);
}

std::int32_t allocate_records(std::int32_t unit, std::int32_t first, std::int32_t nrec) {
    if (nrec < 1) return 0;
    UnitOfWork* f = tracked(unit);
    const std::int64_t in_file = platform::direct_record_count(unit);
    if (state().batching || in_file < 0 || first != in_file + 1) {
        // Records inside the file, or held back by a batch: zeros are written.
        const std::vector<std::int32_t> zeros(kPage, 0);
        for (std::int32_t r = first; r < first + nrec; ++r)
            if (const std::int32_t e = write_pages(unit, r, 1, zeros); e != 0) return e;
        return 0;
    }
    if (f) {
        if (const std::int32_t e = f->make_lasting(); e != 0) return e;
        f->written = true;
    }
    return platform::extend_direct(unit, in_file + nrec);
}

std::int32_t read_page(std::int32_t unit, std::int32_t record, std::span<std::int32_t> words) {
    CommitState& cs = state();
    if (cs.batching) {
        const auto it = cs.waiting.find({unit, record});
        if (it != cs.waiting.end()) {
            std::copy_n(it->second.begin(), std::min(words.size(), it->second.size()), words.begin());
            return 0;
        }
    }
    if (!cs.deferred.empty()) {
        const auto it = cs.deferred.find({unit, record});
        if (it != cs.deferred.end()) {
            std::copy_n(it->second.begin(), std::min(words.size(), it->second.size()), words.begin());
            return 0;
        }
    }
    return recfile::read(unit, record, words);
}

OverwriteBatch::OverwriteBatch() { ++state().deferring; }
OverwriteBatch::~OverwriteBatch() { --state().deferring; }

std::int32_t journal_ahead(std::int32_t unit, std::span<const std::int32_t> records) {
    UnitOfWork* f = tracked(unit);
    if (!f) return 0;
    std::vector<std::int32_t> old(kPage);
    for (const std::int32_t r : records) {
        if (r < 1 || r > f->committed || f->journaled[static_cast<std::size_t>(r)]) continue;
        // A record without an entry has not been written in the unit: the file holds
        // its committed words.
        if (const std::int32_t e = recfile::read(unit, r, old); e != 0) return e;
        if (const std::int32_t e = f->journal_old(r, old); e != 0) return e;
    }
    return 0;
}

std::int32_t make_journals_lasting() {
    for (UnitOfWork& f : state().files)
        if (f.active && (f.unsynced || !f.folder_synced))
            if (const std::int32_t e = f.sync_entries_then_count(); e != 0) return e;
    return 0;
}

void track_database(std::int32_t unit, std::string_view path, bool created) {
    untrack_database(unit, false);
    UnitOfWork f;
    f.unit = unit;
    f.path = std::string(path);
    f.journal_path = journal::journal_path(path);
    restart_from(f);
    if (created) {
        // A new file has no committed state: what it holds goes with its journal
        // until its first commit point.
        f.committed = 0;
        f.journaled.assign(1, false);
    }
    state().files.push_back(std::move(f));
    update_creation_pending();
}

void untrack_database(std::int32_t unit, bool deleted) {
    auto& files = state().files;
    for (auto it = files.begin(); it != files.end(); ++it)
        if (it->unit == unit) {
            it->close(deleted);
            files.erase(it);
            break;
        }
    update_creation_pending();
}

namespace {

// finish_commit, the slots saved for it named (none: all of the unit's).
std::int32_t finish_commit_of(std::int32_t unit, const std::vector<std::int32_t>* saved) {
    UnitOfWork* f = tracked(unit);
    if (!f) return 0;
    CommitState& cs = state();
    if (cs.batching || has_deferred(unit)) {
        // What waits of an overwrite batch, and over it what the batch of the commit
        // point wrote since.
        const auto deferred = take_deferred(unit);
        std::map<std::int32_t, std::span<const std::int32_t>> pending;
        for (const auto& [record, words] : deferred) pending[record] = words;
        for (const auto& [key, words] : cs.waiting)
            if (key.first == unit) pending[key.second] = words;
        std::vector<Put> puts;
        for (const auto& [record, words] : pending) puts.push_back({record, words});
        const std::int32_t e = put_records(*f, puts);
        for (auto it = cs.waiting.begin(); it != cs.waiting.end();)
            it = it->first.first == unit ? cs.waiting.erase(it) : std::next(it);
        if (e != 0) return e;
    }
    if (f->active || f->written) {
        if (const std::int32_t e = f->commit(); e != 0) return e;
        // The commit is durable: the command journal may now keep the command.
        note_commit_point();
    }
    restart_from(*f);
    note_committed(unit, saved);
    update_creation_pending();
    if (cs.observer) cs.observer(unit);
    return 0;
}

// The model file's sync: what was written to it is durable.
std::int32_t UnitOfWork::sync_model() {
    if (fault_cut_due(FaultPoint::kSync)) cut_now();
    if (const std::int32_t e = syncs_made() ? platform::sync_unit(unit) : platform::flush_unit(unit); e != 0) return e;
    note_file_synced(path);
    return 0;
}

// The commit point: the file synced, then its journal emptied and synced.
std::int32_t UnitOfWork::commit() {
    if (const std::int32_t e = sync_model(); e != 0) return e;
    CommitState& cs = state();
    cs.figures.longest_bytes = std::max(cs.figures.longest_bytes, journal_bytes);
    return end_journal();
}

// The file back at its last commit point: the journalled records written back, the
// file cut to its committed length and synced, the journal emptied and synced.
std::int32_t UnitOfWork::roll_back() {
    std::vector<std::int32_t> page(kPage);
    for (const Entry& e : entries) {
        if (::pread(fd, page.data(), 4 * kPage, static_cast<off_t>(e.offset)) != 4 * kPage)
            return status_of_errno(errno != 0 ? errno : EIO);
        if (const std::int32_t s = recfile::write(unit, e.record, page); s != 0) return s;
    }
    if (const std::int32_t s = platform::truncate_direct(unit, committed); s != 0) return s;
    if (const std::int32_t s = sync_model(); s != 0) return s;
    return end_journal();
}

}  // namespace

std::int32_t finish_commit(std::int32_t unit) { return finish_commit_of(unit, nullptr); }

std::int32_t roll_back_uncommitted(std::int32_t unit) {
    UnitOfWork* f = tracked(unit);
    (void)take_deferred(unit);
    if (!f || (!f->active && !f->written)) return 0;
    if (const std::int32_t s = f->roll_back(); s != 0) return s;
    restart_from(*f);
    update_creation_pending();
    return 0;
}

std::int32_t commit_databases() {
    CommitState& cs = state();
    cs.uncommitted = 0;
    std::vector<std::int32_t> units;
    for (const UnitOfWork& f : cs.files) units.push_back(f.unit);
    for (std::int32_t unit : units) {
        UnitOfWork* f = tracked(unit);
        if (!f || !recfile::is_open(unit)) continue;
        std::vector<std::int32_t> changed;
        for (std::int32_t s : slots_of(unit))
            if (changed_since_commit(s)) changed.push_back(s);
        if (changed.empty() && !f->active && !f->written && !has_deferred(unit)) continue;
        std::int32_t e = 0;
        {
            PageBatch batch;
            auto& st = rq_common();
            for (std::int32_t s : changed) {
                RQDIRS(unit, st.slot(kIDDIR, s), 2, e);
                if (e != 0) break;
            }
            if (e == 0) e = finish_commit_of(unit, &changed);
        }
        if (e != 0) {
            cs.uncommitted = unit;
            return e;
        }
    }
    return 0;
}

std::int32_t uncommitted_unit() { return state().uncommitted; }

bool work_since_commit() {
    CommitState& cs = state();
    if (cs.batching || !cs.deferred.empty()) return true;
    for (const UnitOfWork& f : cs.files) {
        if (f.active || f.written) return true;
        for (const std::int32_t s : slots_of(f.unit))
            if (changed_since_commit(s)) return true;
    }
    return false;
}

std::int32_t roll_back_databases() {
    CommitState& cs = state();
    auto& st = rq_common();
    if (!st.ready || cs.batching || cs.uncommitted != 0) return kRollBackRefused;
    // Every directory of a tracked file that is open now was open at its file's last
    // commit point, and every one open then is open now: their committed areas are
    // the whole of what the work area must become.
    std::vector<std::int32_t> slots;
    std::size_t open_serials = 0;
    for (std::int32_t s = 1; s <= st.cw(kMCDIR); ++s) {
        if (st.slot(kIDDIR, s) == 0) continue;
        const std::uint64_t serial = st.slot_serial[static_cast<std::size_t>(s)];
        if (cs.committed_areas.count(serial) != 0) ++open_serials;
        const UnitOfWork* f = tracked(st.slot(kUNDIR, s));
        if (!f) continue;
        if (cs.committed_areas.count(serial) == 0 || f->committed_in_use < 0) return kRollBackRefused;
        slots.push_back(s);
    }
    if (open_serials != cs.committed_areas.size()) return kRollBackRefused;

    // The work area first: the frames of those directories given up unwritten, each
    // area as committed and none of its pages resident.
    const std::int32_t current = st.cw(kCCDIR);
    for (const std::int32_t s : slots) {
        // The frames of the directory's pages (owned by the slot); the frames of its
        // area, which the slot owns negated, stay.
        for (std::int32_t f = 0; f < st.cw(kMXPAG); ++f)
            if (st.frame(kALPAG, f) == s) RQIPFR(1, s, kPage * f + 1);
        const std::vector<std::int32_t>& area = cs.committed_areas.at(st.slot_serial[static_cast<std::size_t>(s)]);
        const std::int64_t first = st.slot(kCMDIR, s);
        (void)st.w(first + static_cast<std::int64_t>(area.size()) - 1);  // bounds
        std::copy(area.begin(), area.end(), st.iw.begin() + (first - 1));
        RQISCD(s);
        // The pages the work took beyond the committed used space have no record again
        // (their entries are never read until the used space reaches them).
        const std::int32_t szdir = st.area(kAreaSZDIR);
        const std::int32_t used = szdir <= 0 ? 0 : (szdir - 1) / kPage + 1;
        for (std::int32_t p = 0; p < current_page_count(); ++p) {
            st.cma(p) = kUndefined;
            if (p >= used) st.dba(p) = kUndefined;
        }
        if (static_cast<std::size_t>(s) < cs.current_since_commit.size()) cs.current_since_commit[static_cast<std::size_t>(s)] = 0;
    }
    RQISCD(current);
    // Then the files: what waits is dropped, the entries written back.
    for (auto it = cs.waiting.begin(); it != cs.waiting.end();) it = tracked(it->first.first) ? cs.waiting.erase(it) : std::next(it);
    std::vector<std::int32_t> units;
    for (const UnitOfWork& f : cs.files) units.push_back(f.unit);
    for (const std::int32_t unit : units) {
        UnitOfWork* f = tracked(unit);
        const std::int32_t in_use = f ? f->committed_in_use : -1;
        if (const std::int32_t e = roll_back_uncommitted(unit); e != 0) return e;
        for (std::int32_t s : slots)
            if (st.slot(kUNDIR, s) == unit && in_use >= 0) st.slot(kLSTRC, s) = in_use;
        if ((f = tracked(unit)) != nullptr) f->committed_in_use = in_use;
    }
    // What was read from the files before is no longer what they hold.
    note_database_opened(model_database_unit());
    return 0;
}

void name_rest_of_command(std::string text) {
    const auto& command = kernel_hooks().command_in_progress;
    state().work_command = command ? command() : std::string();
    state().work_name = std::move(text);
}

namespace {

// Closes every tracked file as it is, keeping its journal; true when there was one.
// The work area is left as it is: a stop unwinds through routines that make their
// directories current again on the way out, and nothing of it reaches a file now.
bool leave_files() {
    CommitState& cs = state();
    cs.batching = false;
    cs.waiting.clear();
    cs.deferred.clear();
    const bool any = !cs.files.empty();
    for (UnitOfWork& f : cs.files) {
        if (recfile::is_open(f.unit)) (void)recfile::close(f.unit, true);
        f.close(false);
    }
    cs.files.clear();
    cs.committed_areas.clear();
    cs.work_name.clear();
    update_creation_pending();
    return any;
}

}  // namespace

void abandon_databases() {
    if (leave_files()) note_database_closed(0);
}

void abandon_databases_at_reset() { (void)leave_files(); }

void note_page_change() {
    CommitState& cs = state();
    if (!cs.creation_pending) return;
    auto& st = rq_common();
    const std::int32_t s = st.cw(kCCDIR);
    if (s < 1) return;
    UnitOfWork* f = tracked(st.slot(kUNDIR, s));
    if (!f || f->active || f->failure != 0) return;
    // A failure here is met again, and reported, by the first write that needs it.
    f->failure = f->begin();
    update_creation_pending();
}

std::vector<std::int32_t> area_records_to_save(std::int32_t s) {
    auto& st = rq_common();
    const std::int64_t words = std::int64_t{st.slot(kSZDDT, s)} + (st.slot(kMSDIR, s) - 1) / kPage + 1;
    const auto records = static_cast<std::int32_t>((words - 1) / kPage + 1);
    std::vector<std::int32_t> out;
    const auto it = state().committed_areas.find(st.slot_serial[static_cast<std::size_t>(s)]);
    if (!tracked(st.slot(kUNDIR, s)) || it == state().committed_areas.end()) {
        for (std::int32_t k = 0; k < records; ++k) out.push_back(k);
        return out;
    }
    // The live words record by record against the committed ones; the map beyond
    // them is as committed.
    const std::span<const std::int32_t> now = live_area_of(s);
    const std::vector<std::int32_t>& then = it->second;
    for (std::int32_t k = 0; k < records; ++k) {
        const std::size_t from = static_cast<std::size_t>(k) * kPage;
        if (from >= now.size() && from >= then.size()) break;
        const std::size_t a = std::min(now.size(), from + kPage), b = std::min(then.size(), from + kPage);
        const bool same = a - std::min(a, from) == b - std::min(b, from) &&
                          std::equal(now.begin() + static_cast<std::ptrdiff_t>(std::min(a, from)),
                                     now.begin() + static_cast<std::ptrdiff_t>(a),
                                     then.begin() + static_cast<std::ptrdiff_t>(std::min(b, from)));
        if (!same) out.push_back(k);
    }
    return out;
}

void note_directory_switch(std::int32_t from, std::int32_t to) {
    auto& st = rq_common();
    auto& current = state().current_since_commit;
    for (const std::int32_t s : {from, to}) {
        if (s < 1 || static_cast<std::size_t>(s) >= st.slot_serial.size()) continue;
        if (current.size() < st.slot_serial.size()) current.resize(st.slot_serial.size(), 0);
        current[static_cast<std::size_t>(s)] = st.slot_serial[static_cast<std::size_t>(s)];
    }
}

JournalFigures journal_figures() { return state().figures; }

void set_commit_observer(std::function<void(std::int32_t unit)> observer) { state().observer = std::move(observer); }

}  // namespace storage
