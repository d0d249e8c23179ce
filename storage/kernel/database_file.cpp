// storage/kernel/database_file.cpp
//
// Creating, opening and closing database files, and the record primitives through
// which the kernel moves words between the work area and the file.
#include "storage/kernel/database_file.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/recio/record_io.hpp"
#include "platform/sys/system.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/error_handler.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/model_lock.hpp"
#include "storage/kernel/rollback_journal.hpp"
#include "storage/kernel/rq_common.hpp"

using namespace storage;

namespace {

constexpr std::int32_t kOldestVersion = 870123;

std::string unit_text(std::int32_t unit) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%3d", static_cast<int>(unit));
    return buf;
}

// The file word of ARRAY(j) and the transfer over records, shared by read and write.
struct Span {
    std::int64_t shift, first, last;
};

bool span_valid(std::int32_t recl, std::int32_t firstrec, const Span& s, std::size_t size) {
    if (recl < 1 || firstrec < 1 || s.first < 1 || s.last < s.first) return false;
    if (s.last > static_cast<std::int64_t>(size)) return false;
    std::int64_t fw = s.first - s.shift + 1 + std::int64_t{recl} * (firstrec - 1);
    return fw >= 1;
}

// Walks the records that words WFIRST..WLAST of the span fall in (file word = j + off):
// calls visit(record, first word j0 of the record, lo, hi) with lo..hi the span's words
// in that record, and stops at the first non-zero status, which it answers.
template <typename Visit>
std::int32_t for_each_record(std::int32_t recl, std::int32_t firstrec, const Span& s, Visit&& visit) {
    const std::int64_t off = std::int64_t{recl} * (firstrec - 1) - s.shift + 1;
    const std::int64_t r0 = (s.first + off - 1) / recl + 1;
    const std::int64_t r1 = (s.last + off - 1) / recl + 1;
    for (std::int64_t r = r0; r <= r1; ++r) {
        const std::int64_t j0 = std::int64_t{recl} * (r - 1) + 1 - off;
        const std::int64_t j1 = j0 + recl - 1;
        const std::int64_t lo = std::max(j0, s.first), hi = std::min(j1, s.last);
        const std::int32_t err = visit(static_cast<std::int32_t>(r), j0, lo, hi);
        if (err != 0) return err;
    }
    return 0;
}

// What the opening tells of a journal that it used, or could not use.
constexpr std::int32_t kJournalRefused = -20;
// A file that another process has open (its lock is held).
constexpr std::int32_t kFileInUse = -80;
// A directory table whose entries are not all unused or sound.
constexpr std::int32_t kTableDamaged = -79;
// A file of more than one hard link: its journal would be found by one name only.
constexpr std::int32_t kLinkedFile = -82;
constexpr std::int32_t kNoModel = kModelFileHoldsNoModel;

void say(const std::vector<std::string>& lines, std::int32_t severity) { kernel_hooks().message_lines(lines, severity); }

// The journal of a model file that was not closed, dealt with before the file is
// opened: the file is brought back to its last commit point. A journal that cannot
// be used keeps the file from being opened (kJournalRefused); it is left in place.
std::int32_t recover_before_open(const std::string& name, bool& recovered, std::string& command, bool& stale,
                                 bool& set_up) {
    recovered = false;
    stale = false;
    set_up = false;
    // A file that is open on a unit already is refused by its opening.
    platform::UnitInquiry in_use;
    if (platform::inquire_file(name, in_use) == 0 && in_use.opened) return 0;
    const journal::Recovery r = journal::recover(name);
    using journal::Verdict;
    stale = r.verdict == Verdict::kStale;
    if (r.verdict == Verdict::kNone || r.verdict == Verdict::kStale) return 0;
    if (r.verdict == Verdict::kHot && r.applied) {
        recovered = true;
        command = r.command;
        set_up = r.set_up;
        return 0;
    }
    std::vector<std::string> lines = {"The model file", name, "is not opened: its journal",
                                      journal::journal_path(name)};
    if (r.verdict == Verdict::kHot) {
        lines.push_back("could not be written back: " + r.reason);
        if (r.error != 0)
            lines.push_back(io_error_text(platform::io_status_from_errno(r.error, platform::kIoWriteError)));
        lines.push_back("The journal is left in place; it is written back at the next opening.");
    } else {
        lines.push_back(r.reason + ".");
        lines.push_back("The journal is left in place.");
        if (r.verdict == Verdict::kForeign)
            lines.push_back("If the model file is the one wanted, move the journal away and open it again.");
    }
    say(lines, 2);
    return kJournalRefused;
}

// The start after an end between two commit points: what was undone, naming the
// command in progress when the journal knows it.
void say_recovered(const std::string& name, const std::string& command) {
    std::vector<std::string> lines = {"The model file " + name + " was not closed;",
                                      "the changes of the command in progress were undone;"};
    if (!command.empty()) {
        lines.emplace_back("that command was:");
        std::size_t from = 0;
        while (from < command.size()) {
            const std::size_t end = std::min(command.find('\n', from), command.size());
            if (end > from) lines.emplace_back("  " + command.substr(from, end - from));
            from = end + 1;
        }
    }
    lines.emplace_back("the model is as it was after the last completed command.");
    say(lines, 1);
}

// The start of a model file that holds nothing: its set-up did not reach its commit
// point (and was undone now, when set_up_undone).
std::int32_t refuse_empty_file(const std::string& name, bool set_up_undone) {
    std::vector<std::string> lines = {"The model file " + name + " holds no model:"};
    if (set_up_undone) {
        lines.emplace_back("the program ended while the model was being set up, before its set-up");
        lines.emplace_back("was complete, and what the set-up had written was undone.");
    } else {
        lines.emplace_back("it is empty, as a set-up that did not complete leaves it.");
    }
    say(lines, 2);
    return kNoModel;
}

// The start after an end at a commit point: the journal held nothing to undo.
void say_not_closed(const std::string& name) {
    say({"The model file " + name + " was not closed;",
         "the model is as it was after the last completed command."}, 1);
}

// The answer to an attempt to lock the file: 0 when it is locked, else the refusal,
// said with the process that holds the file (nothing of the file is touched).
std::int32_t locked_or_refused(const ModelLockAttempt& lock, const std::string& name) {
    if (lock.taken) return 0;
    if (lock.error != 0) {
        // Without a lock the file cannot be guarded against a second session.
        std::vector<std::string> lines = {"The model", "  " + name, "cannot be locked for this session:"};
        if (lock.error == ENOLCK) {
            lines.push_back("its file system gives no locks (ENOLCK); on a network file system,");
            lines.push_back("the lock service of the server or of this machine is not running.");
        } else {
            lines.push_back(io_error_text(platform::io_status_from_errno(lock.error, platform::kIoOpenFailure)) + " (" +
                            std::strerror(lock.error) + ")");
        }
        lines.push_back("It is not opened; nothing of it was changed.");
        say(lines, 2);
        return kFileInUse;
    }
    const std::string who = lock.holder > 0 ? "process " + std::to_string(lock.holder) : "another process";
    say({"The model", "  " + name, "is in use by " + who + ".",
         "It is not opened; nothing of it was changed."}, 2);
    return kFileInUse;
}

// Whether the unit is open on the file that its lock holds (a file renamed into the
// name between the lock and the opening is not it).
bool unit_holds_locked_file(std::int32_t unit, const ModelLockAttempt& lock) {
    std::uint64_t device = 0, inode = 0;
    return platform::unit_file_identity(unit, device, inode) && device == lock.device && inode == lock.inode;
}

// Takes the lock of the existing file for the unit (see locked_or_refused). A file
// that is open on a unit of this process already is left to its opening, which
// refuses it; a file that does not exist has nothing to lock.
std::int32_t lock_existing(std::int32_t unit, const std::string& name, ModelLockAttempt* taken = nullptr) {
    platform::UnitInquiry in_use;
    if (platform::inquire_file(name, in_use) == 0 && in_use.opened) return 0;
    if (!platform::file_exists(name)) return 0;
    const ModelLockAttempt lock = lock_model_file(unit, name);
    if (taken) *taken = lock;
    return locked_or_refused(lock, name);
}

// A model file must have one name (its symbolic links resolve to it): the journal that
// a session leaves beside the file is found by that name, where a hard link's other
// names would not find it, and a start by one of them would write the file while its
// journal lies elsewhere. Such a file is refused before anything is read or written
// (kLinkedFile); 0 for a file of one name.
std::int32_t refuse_linked_file(const std::string& name) {
    struct stat st{};
    if (::stat(name.c_str(), &st) != 0 || st.st_nlink <= 1) return 0;
    say({"The model file", "  " + name,
         "is not opened: it has " + std::to_string(st.st_nlink) + " names (hard links), and what a session",
         "leaves to undo after a kill would be found by one of them only.",
         "Nothing of it was changed. Keep one name (remove the other links, or open a",
         "copy of the file) and start again."}, 2);
    return kLinkedFile;
}

// Every entry of the directory table of an opened file is unused (its first three
// words zero) or describes a directory: its area lies inside the file, is a directory's
// area of the entry's sizes, and its page map names records of the file only. The
// first word that does not fit (the entry's first record, its control part length or
// its largest size, or a page-map word of its area) is reported as damage (-79, its
// value and its word of the file) and answered, before anything is written to the
// file; 0 when all fit.
std::int32_t check_directory_table(std::int32_t unit, std::span<const std::int32_t, 28> h, const std::string& name,
                                   std::int32_t records) {
    const std::int32_t entries = h[26], length = h[3];
    std::vector<std::int32_t> table(static_cast<std::size_t>(length) * static_cast<std::size_t>(entries));
    std::int32_t ierr = 0;
    RQIFRD(unit, kJLNFRC, 1, 1 - std::int64_t{h[2]}, 1, static_cast<std::int64_t>(table.size()), table, ierr);
    if (ierr != 0) {
        rq_error(-13, "RQDBFO", {recfile::is_end_of_file(ierr) ? -1 : ierr}, name);
        return -13;
    }
    const auto damaged = [&](std::int32_t value, std::int64_t file_word) {
        rq_error(-79, "RQDBFO", {value, static_cast<std::int32_t>(std::min<std::int64_t>(file_word, kJMXINT))}, name);
        return kTableDamaged;
    };
    for (std::int32_t d = 0; d < entries; ++d) {
        const std::size_t at = static_cast<std::size_t>(d) * static_cast<std::size_t>(length);
        const std::int32_t dbdir = table[at], szddt = table[at + 1], msdir = table[at + 2];
        if (dbdir == 0 && szddt == 0 && msdir == 0) continue;
        const std::int64_t entry_word = std::int64_t{h[2]} + 1 + static_cast<std::int64_t>(at);
        if (!directory_entry_sound(dbdir, szddt, msdir, records)) {
            // The word that cannot be: a first record outside the file, else the largest
            // size, else a control part length that no file of these records holds, else
            // the first record of an area that runs past the end of the file.
            if (dbdir < 1 || dbdir > records) return damaged(dbdir, entry_word);
            if (msdir < 4096 || msdir > kMaxDirectoryWords || msdir % 4096 != 0) return damaged(msdir, entry_word + 2);
            if (!directory_entry_sound(1, szddt, msdir, records)) return damaged(szddt, entry_word + 1);
            return damaged(dbdir, entry_word);
        }
        // An area that cannot be read, or is no directory's, is not where the first
        // record says.
        std::int32_t bad_value = 0;
        const std::int64_t bad = unsound_directory_area(unit, dbdir, szddt, msdir, records, bad_value);
        if (bad == -2 || bad == 0) return damaged(dbdir, entry_word);
        if (bad > 0) return damaged(bad_value, 4096LL * (dbdir - 1) + bad);
    }
    return 0;
}

// Before a new file of the name is made: the journal of an earlier file of that
// name goes with it to its ".bak" copy, and a journal without a file goes.
void move_earlier_journal(const std::string& name, bool file_existed) {
    const std::string journal_name = journal::journal_path(name);
    if (!platform::file_exists(journal_name)) return;
    if (file_existed) (void)platform::rename_file(journal_name, journal::journal_path(name + ".bak"));
    else (void)platform::remove_file(journal_name);
}

}  // namespace

namespace storage {

std::string current_stamp() {
    std::string d(9, ' '), t(8, ' ');
    RQIDAT(d);
    RQITIM(t);
    return d + " " + t;
}

std::int32_t discard_opening(std::int32_t unit) {
    auto& st = rq_common();
    for (std::int32_t s = 1; st.ready && s <= st.cw(kMCDIR); ++s) {
        if (st.slot(kIDDIR, s) == 0 || st.slot(kUNDIR, s) != unit) continue;
        std::int32_t ierr = 0;
        RQDIRS(unit, st.slot(kIDDIR, s), 3, ierr);
    }
    const std::int32_t e = roll_back_uncommitted(unit);
    std::int32_t ierr = 0;
    RQIFCL(unit, kJLNFRC, "keep", ierr);
    note_database_closed(unit);
    return e != 0 ? e : ierr;
}

std::int32_t read_header(std::int32_t unit, std::span<std::int32_t, 28> header) {
    std::int32_t ierr = 0;
    RQIFRD(unit, kJLNFRC, 1, 1, 1, 28, header, ierr);
    return ierr;
}

std::int32_t write_header(std::int32_t unit, std::span<const std::int32_t, 28> header) {
    std::int32_t ierr = 0;
    RQIFWR(unit, kJLNFRC, 1, 1, 1, 28, header, ierr);
    return ierr;
}

}  // namespace storage

void RQIDAT(std::span<char> TEXT) {
    std::string d = date_text();  // DD-MON-YYYY
    services::copy_padded(TEXT, d.substr(0, 7) + d.substr(d.size() - 2));
}

void RQITIM(std::span<char> TEXT) { services::copy_padded(TEXT, time_text()); }

void RQIFOP(std::int32_t UNIT, std::string_view STATUS, std::int32_t RECL, std::string_view FNAME,
            std::int32_t& IERR) {
    auto& st = rq_common();
    IERR = recfile::open(UNIT, FNAME, STATUS, RECL);
    if (UNIT >= 0 && UNIT <= 99) st.w(std::int64_t{st.cw(kUNITB)} + UNIT) = 0;
    if (IERR != 0) rq_error(-11, "RQIFOP", {IERR}, trim_trailing_blanks(FNAME));
}

void RQIFA1(std::int32_t UNIT, std::int32_t /*RECL*/, std::int32_t FIRST, std::int32_t N,
            std::int32_t& IERR) {
    IERR = allocate_records(UNIT, FIRST, N);
    if (IERR != 0) rq_error(-12, "RQIFA1", {IERR}, unit_text(UNIT));
}

void RQIFAR(std::int32_t UNIT, std::int32_t N, std::int32_t FLAG, std::int32_t& FIRST,
            std::int32_t& IERR) {
    auto& st = rq_common();
    IERR = 0;
    std::int32_t slot_with_unit = 0;
    for (std::int32_t s = 1; s <= st.cw(kMCDIR); ++s) {
        if (st.slot(kIDDIR, s) != 0 && st.slot(kUNDIR, s) == UNIT) {
            slot_with_unit = s;
            break;
        }
    }
    std::array<std::int32_t, 28> header{};
    std::int32_t in_use = 0;
    if (slot_with_unit > 0) {
        in_use = st.slot(kLSTRC, slot_with_unit);
    } else {
        IERR = read_header(UNIT, header);
        if (IERR != 0) {
            FIRST = 0;
            return;
        }
        in_use = header[RqFileHeader::kRecordsInUse - 1];
    }
    FIRST = in_use + 1;
    if (FLAG & 1) {
        RQIFA1(UNIT, kJLNFRC, FIRST, N, IERR);
        if (IERR != 0) {
            FIRST = 0;
            return;
        }
    }
    std::int32_t last = FIRST + N - 1;
    if (slot_with_unit > 0) {
        for (std::int32_t s = 1; s <= st.cw(kMCDIR); ++s)
            if (st.slot(kIDDIR, s) != 0 && st.slot(kUNDIR, s) == UNIT) st.slot(kLSTRC, s) = last;
    } else {
        header[RqFileHeader::kRecordsInUse - 1] = last;
        IERR = write_header(UNIT, header);
    }
}

namespace {

// The record of a partly covered read or write, one buffer for the thread that is
// reused rather than allocated and cleared for every record (its words are read from
// the file before any is used).
std::span<std::int32_t> partial_record(std::int32_t recl) {
    thread_local std::vector<std::int32_t> buffer;
    const auto n = static_cast<std::size_t>(recl);
    if (buffer.size() < n) buffer.resize(n);
    return std::span<std::int32_t>(buffer).first(n);
}

}  // namespace

void RQIFRD(std::int32_t UNIT, std::int32_t RECL, std::int32_t FIRSTREC, std::int64_t SHIFT,
            std::int64_t WFIRST, std::int64_t WLAST, std::span<std::int32_t> ARRAY, std::int32_t& IERR) {
    IERR = 0;
    Span s{SHIFT, WFIRST, WLAST};
    if (!span_valid(RECL, FIRSTREC, s, ARRAY.size())) {
        IERR = EINVAL;
        return;
    }
    IERR = for_each_record(RECL, FIRSTREC, s, [&](std::int32_t r, std::int64_t j0, std::int64_t lo,
                                                   std::int64_t hi) {
        if (lo == j0 && hi == j0 + RECL - 1)
            return read_page(UNIT, r, ARRAY.subspan(static_cast<std::size_t>(j0 - 1), static_cast<std::size_t>(RECL)));
        const std::span<std::int32_t> buffer = partial_record(RECL);
        const std::int32_t err = read_page(UNIT, r, buffer);
        if (err == 0)
            std::copy(buffer.begin() + (lo - j0), buffer.begin() + (hi - j0 + 1), ARRAY.begin() + (lo - 1));
        return err;
    });
}

void RQIFWR(std::int32_t UNIT, std::int32_t RECL, std::int32_t FIRSTREC, std::int64_t SHIFT,
            std::int64_t WFIRST, std::int64_t WLAST, std::span<const std::int32_t> ARRAY,
            std::int32_t& IERR) {
    IERR = 0;
    Span s{SHIFT, WFIRST, WLAST};
    if (!span_valid(RECL, FIRSTREC, s, ARRAY.size())) {
        IERR = EINVAL;
        return;
    }
    IERR = for_each_record(RECL, FIRSTREC, s, [&](std::int32_t r, std::int64_t j0, std::int64_t lo,
                                                   std::int64_t hi) {
        if (lo == j0 && hi == j0 + RECL - 1)
            return write_pages(UNIT, r, 1, ARRAY.subspan(static_cast<std::size_t>(j0 - 1), static_cast<std::size_t>(RECL)));
        // A partly covered record: read it, change the covered words, write it back.
        const std::span<std::int32_t> buffer = partial_record(RECL);
        std::int32_t err = read_page(UNIT, r, buffer);
        if (err == 0) {
            std::copy(ARRAY.begin() + (lo - 1), ARRAY.begin() + hi, buffer.begin() + (lo - j0));
            err = write_pages(UNIT, r, 1, buffer);
        }
        return err;
    });
}

void RQIFRP(std::int32_t UNIT, std::int32_t RECL, std::int32_t FIRSTREC, std::int32_t NREC,
            std::int64_t IWORD, std::span<std::int32_t> ARRAY, std::int32_t& IERR) {
    IERR = 0;
    if (NREC < 1) return;
    if (RECL < 1 || IWORD < 1 || IWORD - 1 + std::int64_t{RECL} * NREC > static_cast<std::int64_t>(ARRAY.size())) {
        IERR = EINVAL;
        return;
    }
    for (std::int32_t k = 0; k < NREC && IERR == 0; ++k)
        IERR = read_page(UNIT, FIRSTREC + k,
                         ARRAY.subspan(static_cast<std::size_t>(IWORD - 1 + std::int64_t{RECL} * k),
                                       static_cast<std::size_t>(RECL)));
}

void RQIFWP(std::int32_t UNIT, std::int32_t RECL, std::int32_t FIRSTREC, std::int32_t NREC,
            std::int64_t IWORD, std::span<const std::int32_t> ARRAY, std::int32_t& IERR) {
    IERR = 0;
    if (NREC < 1) return;
    if (RECL < 1 || IWORD < 1 || IWORD - 1 + std::int64_t{RECL} * NREC > static_cast<std::int64_t>(ARRAY.size())) {
        IERR = EINVAL;
        return;
    }
    IERR = write_pages(UNIT, FIRSTREC, NREC,
                       ARRAY.subspan(static_cast<std::size_t>(IWORD - 1), static_cast<std::size_t>(RECL) * NREC));
}

void RQIFCL(std::int32_t UNIT, std::int32_t /*RECL*/, std::string_view STATUS, std::int32_t& IERR) {
    IERR = 0;
    // A file closed without its commit point keeps its journal for the next opening.
    untrack_database(UNIT, STATUS == "delete");
    std::int32_t status = recfile::close(UNIT, STATUS != "delete");
    if (status != 0) {
        IERR = -1;
        rq_error(-15, "RQIFCL", {status}, unit_text(UNIT));
    }
}

void RQDBFO(std::int32_t DBUNI, std::int32_t STAT, std::string_view FNAME, std::int32_t& MXDIR,
            std::int32_t& IERR) {
    if (DBUNI < 1) rq_fatal(-28, "RQDBFO", {DBUNI});
    if (recfile::is_open(DBUNI)) rq_fatal(-29, "RQDBFO", {DBUNI});
    IERR = 0;
    std::string_view status;
    if (STAT == JNEW) {
        if (MXDIR < 1) rq_fatal(-26, "RQDBFO", {MXDIR});
        status = "NEW";
    } else if (STAT == JSCR) {
        if (MXDIR < 1) rq_fatal(-26, "RQDBFO", {MXDIR});
        status = "SCRATCH";
    } else if (STAT == JOLD) {
        status = "OLD";
    } else {
        rq_fatal(-27, "RQDBFO", {STAT});
    }
    std::string name(trim_trailing_blanks(FNAME));
    std::array<std::int32_t, 28> h{};
    std::int32_t err = 0;

    if (STAT != JOLD) {
        const bool existed = STAT == JNEW && platform::file_exists(name);
        // The file of the name that a new one replaces may be another session's. Its
        // lock is held through its rename to the ".bak" copy, so that no session
        // takes it between the two.
        if (STAT == JNEW) {
            if (const std::int32_t refused = lock_existing(DBUNI, name); refused != 0) {
                IERR = refused;
                return;
            }
        }
        RQIFOP(DBUNI, status, kJLNFRC, name, IERR);
        if (IERR != 0) {
            release_model_lock(DBUNI);
            return;
        }
        if (STAT == JNEW) {
            // The new file is this session's from its creation on. A file whose lock
            // another process holds is that session's by now: it is closed as it is,
            // never deleted. Where the file system gives no locks at all, the file made
            // here goes again while its name is still its own.
            const ModelLockAttempt lock = lock_model_file(DBUNI, name);
            std::int32_t refused = locked_or_refused(lock, name);
            if (refused == 0 && !unit_holds_locked_file(DBUNI, lock)) {
                say({"The model", "  " + name, "is in use by another process: it was made anew under this",
                     "session's start. It is not opened; nothing of it was changed."}, 2);
                refused = kFileInUse;
            }
            if (refused != 0) {
                std::uint64_t device = 0, inode = 0;
                struct stat named{};
                const bool ours = lock.error != 0 && platform::unit_file_identity(DBUNI, device, inode) &&
                                  ::stat(name.c_str(), &named) == 0 && static_cast<std::uint64_t>(named.st_dev) == device &&
                                  static_cast<std::uint64_t>(named.st_ino) == inode;
                RQIFCL(DBUNI, kJLNFRC, "keep", err);
                if (ours) (void)::unlink(name.c_str());
                IERR = refused;
                return;
            }
            move_earlier_journal(name, existed);
            track_database(DBUNI, name, true);
        }
        std::int64_t records = (23LL * MXDIR + 27) / 4096 + 1;
        RQIFA1(DBUNI, kJLNFRC, 1, static_cast<std::int32_t>(records), IERR);
        if (IERR != 0) return;
        constexpr std::array<std::int32_t, 26> kLayout = {
            kJCODEW, kJRQVNO, kWDBCT, kWDBDR, 1, 0, kJLNFRC, 0, 0, 0, kJNBYIN, kJNBYRE, kJNBYDP,
            kJNALLO, kJNGBTS, kJLNPAG, kWDDCT, 16, 72, kWWTAB, 16, 72, kWWFLD, kWWRCA, kWWHED, kWWTAL};
        std::copy(kLayout.begin(), kLayout.end(), h.begin());
        h[26] = MXDIR;
        h[27] = static_cast<std::int32_t>(records);
        IERR = write_header(DBUNI, h);
        if (IERR != 0) {
            rq_error(-14, "RQDBFO", {IERR}, name);
            RQIFCL(DBUNI, kJLNFRC, "delete", err);
        } else {
            note_database_opened(DBUNI);
        }
        return;
    }

    MXDIR = 0;
    bool recovered = false, stale = false, set_up = false;
    std::string undone;
    // The lock comes first: a journal of a live session is never written back.
    ModelLockAttempt lock;
    if (const std::int32_t refused = lock_existing(DBUNI, name, &lock); refused != 0) {
        IERR = refused;
        return;
    }
    if (const std::int32_t refused = refuse_linked_file(name); refused != 0) {
        release_model_lock(DBUNI);
        IERR = refused;
        return;
    }
    if (const std::int32_t refused = recover_before_open(name, recovered, undone, stale, set_up); refused != 0) {
        release_model_lock(DBUNI);
        IERR = refused;
        return;
    }
    if (struct stat st{}; ::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) {
        release_model_lock(DBUNI);
        IERR = refuse_empty_file(name, recovered && set_up);
        return;
    }
    RQIFOP(DBUNI, status, kJLNFRC, name, IERR);
    if (IERR != 0) {
        release_model_lock(DBUNI);
        return;
    }
    // The file opened must be the one locked: one put in place of it since is another
    // session's to deal with.
    if (lock.taken && !unit_holds_locked_file(DBUNI, lock)) {
        RQIFCL(DBUNI, kJLNFRC, "keep", err);
        say({"The model", "  " + name, "was replaced by another process while it was opened.",
             "It is not opened; nothing of it was changed."}, 2);
        IERR = kFileInUse;
        return;
    }
    track_database(DBUNI, name, false);
    IERR = read_header(DBUNI, h);
    if (IERR != 0) {
        rq_error(-13, "RQDBFO", {recfile::is_end_of_file(IERR) ? -1 : IERR}, name);
        if (recovered) say_recovered(name, undone);
        RQIFCL(DBUNI, kJLNFRC, "keep", err);
        return;
    }
    const std::int32_t in_file = recfile::record_count(DBUNI);
    auto refuse = [&](std::int32_t code) {
        IERR = code;
        if (recovered) say_recovered(name, undone);
        RQIFCL(DBUNI, kJLNFRC, "keep", err);
    };
    if (h[0] != kJCODEW) {
        rq_error(-16, "RQDBFO", {}, name);
        return refuse(-16);
    }
    if (h[1] < kOldestVersion) {
        rq_error(-17, "RQDBFO", {h[1], kJRQVNO}, name);
        return refuse(-17);
    }
    constexpr std::array<std::int32_t, 6> kRequired = {4, 4, 8, 2, 3, 4096};
    if (!std::equal(kRequired.begin(), kRequired.end(), h.begin() + 10)) {
        rq_error(-18, "RQDBFO", {h[10], h[11], h[12], h[13], h[14], h[15], 4, 4, 8, 2, 3, 4096}, name);
        return refuse(-18);
    }
    // The layout words that positions are computed from must describe a table that
    // lies inside the file; anything else is not a database file of this kernel.
    std::int64_t table_words = std::int64_t{h[2]} + std::int64_t{h[3]} * h[26];
    if (h[2] < kWDBCT || h[3] < kWDBDR || h[6] != kJLNFRC || h[26] < 1 ||
        table_words > 4096LL * in_file) {
        rq_error(-16, "RQDBFO", {}, name);
        return refuse(-16);
    }
    // Nothing is written to a file whose directory table is damaged.
    if (const std::int32_t damaged = check_directory_table(DBUNI, h, name, in_file); damaged != 0)
        return refuse(damaged);
    if (h[4] != h[5]) {
        // A file that was not closed: after a recovery the journal has brought it back
        // to its last commit point, and a journal without anything to undo says it was
        // at one; only a file without a journal may be incomplete.
        if (recovered) say_recovered(name, undone);
        else if (stale) say_not_closed(name);
        else rq_error(-19, "RQDBFO", {h[4], h[5]}, name);
        h[27] = in_file;
        // From this opening on the counts are those of a file that was closed, so that
        // a session that ends in order leaves no warning for the next.
        h[5] = h[4];
    } else if (recovered) {
        say_recovered(name, undone);
    }
    // Records are handed out after the highest one in use; one that the file holds
    // beyond the recorded count may hold pages, so it is never handed out again.
    h[27] = std::max(h[27], in_file);
    h[4] = count_up(h[4]);
    IERR = write_header(DBUNI, h);
    if (IERR != 0) {
        rq_error(-14, "RQDBFO", {IERR}, name);
        RQIFCL(DBUNI, kJLNFRC, "keep", err);
        return;
    }
    MXDIR = h[26];
    note_database_opened(DBUNI);
}

void RQDBFS(std::int32_t DBUNI, std::int32_t STAT, std::int32_t& IERR) {
    auto& st = rq_common();
    if (STAT < 0 || STAT == 4 || STAT > 5) rq_fatal(-27, "RQDBFS", {STAT});
    if (DBUNI < 0 || (DBUNI == 0 && STAT != 0)) rq_fatal(-28, "RQDBFS", {DBUNI});
    IERR = 0;
    // The writes of the saves wait for the commit point of their file's close, which
    // journals what they overwrite once and syncs once.
    PageBatch batch;
    const std::int32_t mcdir = st.cw(kMCDIR);
    const std::int32_t in_memory = st.cw(kNODIR);
    std::int32_t seen = 0, handled = 0;
    // The files of the directories that a failed save left unsaved: closed without a
    // commit point, so that the next opening finds them as at their last one.
    std::vector<std::int32_t> unsaved;
    for (std::int32_t s = 1; s <= mcdir && seen < in_memory; ++s) {
        std::int32_t iddir = st.slot(kIDDIR, s);
        if (iddir == 0) continue;
        ++seen;
        std::int32_t unit = st.slot(kUNDIR, s);
        if (STAT != 0 && unit != DBUNI) continue;
        std::int32_t mode = STAT == 0 && unit == 0 ? 3 : STAT;
        RQDIRS(unit, iddir, mode, IERR);
        ++handled;
        if (IERR != 0) {
            // This directory and those after it are not saved.
            for (std::int32_t t = s; t <= mcdir; ++t)
                if (st.slot(kIDDIR, t) != 0) unsaved.push_back(st.slot(kUNDIR, t));
            break;
        }
    }
    if (STAT != 0 && handled == 0) rq_fatal(-65, "RQDBFS", {DBUNI});
    if (IERR != 0 && STAT != 0) {
        note_database_closed(DBUNI);  // its directories may have been released
        return;
    }

    std::array<std::int32_t, 28> h{};
    auto count_close = [&](std::int32_t unit) -> std::int32_t {
        std::int32_t e = 0;
        if (std::find(unsaved.begin(), unsaved.end(), unit) != unsaved.end()) {
            RQIFCL(unit, kJLNFRC, "keep", e);
            return e;
        }
        e = read_header(unit, h);
        if (e == 0) {
            h[5] = count_up(h[5]);
            e = write_header(unit, h);
        }
        if (e == 0) e = finish_commit(unit);
        std::int32_t ce = 0;
        if (e == 0) RQIFCL(unit, kJLNFRC, "keep", ce);
        return e != 0 ? e : ce;
    };
    if (STAT == 1) {
        IERR = count_close(DBUNI);
    } else if (STAT == 2) {
        IERR = finish_commit(DBUNI);
    } else if (STAT == 3) {
        // Released without saving: what reached the file since the last commit point
        // is undone first.
        IERR = roll_back_uncommitted(DBUNI);
        if (IERR == 0) IERR = count_close(DBUNI);
    } else if (STAT == 5) {
        RQIFCL(DBUNI, kJLNFRC, "delete", IERR);
    } else if (STAT == 0) {
        std::int32_t first_error = IERR;
        for (std::int32_t s = 1; s <= mcdir; ++s) {
            std::int32_t unit = st.slot(kUNDIR, s);
            if (unit == 0) continue;
            for (std::int32_t t = s; t <= mcdir; ++t)
                if (st.slot(kUNDIR, t) == unit && st.slot(kIDDIR, t) == 0) st.slot(kUNDIR, t) = 0;
            if (!recfile::is_open(unit)) continue;
            std::int32_t e = count_close(unit);
            if (first_error == 0) first_error = e;
        }
        IERR = first_error;
    }
    note_database_closed(STAT == 0 ? 0 : DBUNI);
}
