// platform/recio/record_io.cpp
//
// The unit table and the record operations of the record I/O layer. Files are
// stdio streams over descriptors opened with the flags each open status needs;
// units 5 and 6 fall back to the process's standard input and output.
#include "platform/recio/record_io.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform {
namespace {

// One connected unit.
struct Unit {
    // Owned by the unit unless standard is set; release closes it.
    std::FILE* file = nullptr;
    bool standard = false;        // bound to standard input or output (not closed by us)
    bool scratch = false;
    std::string name;             // as opened; empty for scratch and standard streams
    // Stays false for scratch and standard units, so the duplicate test in open_unit passes over
    // them.
    bool has_id = false;          // dev/ino of the file are known
    dev_t dev = 0;
    ino_t ino = 0;
    FileAccess access = FileAccess::kSequential;
    FileForm form = FileForm::kFormatted;
    bool can_read = true;
    bool can_write = true;
    // Bytes per direct record; open_unit requires more than 0 for direct access, so the divisions
    // and offsets made with it are valid.
    std::int32_t record_length = 0;

    // Sequential state.
    enum class LastOp { kNone, kRead, kWrite };
    // kNone after an open, rewind or backspace: switch_to then adds no positioning call of its
    // own.
    LastOp last = LastOp::kNone;
    // Once set, further reads answer kIoEnd without touching the stream, until a write, rewind or
    // backspace clears it.
    bool met_end = false;         // the last read met the end of the file
    bool maybe_before_end = false;  // position may lie before the end: a write cuts the file
    // The position may follow a last record without its line end (after an append
    // open or a read): the next formatted write ends that record first.
    bool check_line_end = false;

    // Direct-access state.
    std::int64_t records_at_open = 0;   // records in the file when opened (all count as written)
    std::int64_t records_in_file = 0;   // records the file holds now
    // Index 0 stands for record records_at_open + 1. With 10 records at open, record 13 has index
    // 2, and a false entry marks a gap.
    std::vector<bool> written_after;    // written in this connection, records beyond records_at_open

    // Buffer of read_line.
    char* line = nullptr;
    // getline allocates and enlarges the buffer and keeps its size here; release frees it.
    std::size_t line_capacity = 0;
};

// The unit table: one for the program, never destroyed, so that units stay usable
// to the very end of the run; the C library flushes and closes the streams at exit.
struct UnitTable {
    // A std::map leaves its elements in place, so a Unit pointer from find_unit stays valid while
    // other units are opened or closed, until its own entry is erased.
    std::map<std::int32_t, Unit> units;
};

// What is not set here keeps its default: a standard unit is sequential and formatted, with no
// name and no dev/ino.
Unit standard_unit(std::int32_t number) {
    Unit u;
    u.standard = true;
    u.file = number == kStandardInputUnit ? stdin : stdout;
    u.can_read = number == kStandardInputUnit;
    u.can_write = number == kStandardOutputUnit;
    return u;
}

UnitTable& table() {
    // Filled on first use, so units 5 and 6 are present before any lookup reaches the map.
    static UnitTable* t = [] {
        auto* created = new UnitTable;
        created->units.emplace(kStandardInputUnit, standard_unit(kStandardInputUnit));
        created->units.emplace(kStandardOutputUnit, standard_unit(kStandardOutputUnit));
        return created;
    }();
    return *t;
}

bool valid_unit(std::int32_t unit) { return unit >= 0 && unit <= kMaxUnit; }
bool is_standard_number(std::int32_t unit) {
    return unit == kStandardInputUnit || unit == kStandardOutputUnit;
}

Unit* find_unit(std::int32_t unit) {
    auto& units = table().units;
    auto it = units.find(unit);
    return it == units.end() ? nullptr : &it->second;
}

// Looks up an open unit for an operation; status for a missing or invalid one.
std::int32_t lookup(std::int32_t unit, Unit*& u) {
    // Cleared first, so a failed lookup leaves the caller with a null pointer and not an older
    // unit.
    u = nullptr;
    if (!valid_unit(unit)) return kIoInvalidUnit;
    u = find_unit(unit);
    return u ? kIoOk : kIoNotOpen;
}

std::string trim_trailing_blanks(std::string_view text) {
    // Only blanks at the end are cut, not tabs or leading blanks; a text made of blanks alone
    // becomes empty.
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// Releases the stream of a unit (not the standard streams).
std::int32_t release(Unit& u, bool remove_file) {
    std::int32_t status = kIoOk;
    // The buffer comes from getline and so belongs to free, which accepts the null pointer of a
    // unit that never read a line.
    std::free(u.line);
    u.line = nullptr;
    if (u.standard) {
        std::fflush(u.file);
        return status;
    }
    // fclose writes out what is still buffered, so a full disk may show up only here. The stream
    // is gone even after a failure, hence the pointer is cleared in both cases.
    if (std::fclose(u.file) != 0) status = kIoCloseError;
    u.file = nullptr;
    // A scratch file comes from tmpfile and disappears with its stream, so there is no name to
    // remove.
    if (remove_file && !u.scratch && !u.name.empty() && std::remove(u.name.c_str()) != 0) {
        status = kIoCloseError;
    }
    return status;
}

// stdio needs a positioning call between reading and writing on one stream.
void switch_to(Unit& u, Unit::LastOp next) {
    if (!u.standard && u.last != Unit::LastOp::kNone && u.last != next) {
        // A move by 0 keeps the place and still counts as the positioning call.
        fseeko(u.file, 0, SEEK_CUR);
    }
    u.last = next;
}

// A sequential write makes its record the last one: cut the file at the position.
std::int32_t prepare_sequential_write(Unit& u) {
    if (!u.can_write) return kIoWriteReadOnly;
    switch_to(u, Unit::LastOp::kWrite);
    // The file gets a new end with this write, so a later read has to ask the stream again.
    u.met_end = false;
    if (u.maybe_before_end && !u.standard) {
        // fstat does not see bytes still held in the stdio buffer; they have to reach the file
        // before size and position are compared.
        std::fflush(u.file);
        const off_t position = ftello(u.file);
        struct stat st{};
        // After three 10-byte lines are read from a 100-byte file the position is 30, and the
        // write drops the 70 bytes behind it. At the very end both values agree and nothing is
        // cut.
        if (position >= 0 && fstat(fileno(u.file), &st) == 0 && st.st_size > position) {
            if (ftruncate(fileno(u.file), position) != 0) {
                return io_status_from_errno(errno, kIoWriteError);
            }
        }
    }
    // Writes that follow directly start at the end of the file and skip the test, until a read,
    // rewind or backspace sets the flag again.
    u.maybe_before_end = false;
    return kIoOk;
}

// A formatted write at the end of a file whose last byte is not a line end would join
// its record to that last line: the last line is ended first.
std::int32_t end_last_line(Unit& u) {
    if (!u.check_line_end) return kIoOk;
    // Cleared before the outcome is known: one look is enough, since each record written from here
    // on brings its own line end.
    u.check_line_end = false;
    if (u.standard) return kIoOk;
    std::fflush(u.file);
    const off_t position = ftello(u.file);
    struct stat st{};
    // At position 0 there is no earlier line, and when size and position differ the write does not
    // start at the end of the file.
    if (position <= 0 || fstat(fileno(u.file), &st) != 0 || st.st_size != position) return kIoOk;
    char last = '\n';
    // pread takes its own offset and does not move the file position that the stream relies on.
    if (pread(fileno(u.file), &last, 1, position - 1) != 1 || last == '\n') return kIoOk;
    errno = 0;
    if (std::fputc('\n', u.file) == EOF) {
        std::clearerr(u.file);
        return io_status_from_errno(errno, kIoWriteError);
    }
    return kIoOk;
}

std::int32_t prepare_sequential_read(Unit& u) {
    if (!u.can_read) return kIoNotForReading;
    switch_to(u, Unit::LastOp::kRead);
    // Set before anything is read, because a read may stop at any record and the next write must
    // then cut what lies behind it.
    u.maybe_before_end = true;
    if (u.met_end) return kIoEnd;
    return kIoOk;
}

// Access and form are fixed by the open; an operation of the other kind is refused before it can
// move or change anything.
std::int32_t check_kind(const Unit& u, FileAccess access, FileForm form) {
    if (u.access != access || u.form != form) return kIoMixedAccess;
    return kIoOk;
}

std::int32_t write_status() { return io_status_from_errno(errno, kIoWriteError); }

// Steps back over one formatted record ending at the position.
std::int32_t backspace_formatted(Unit& u) {
    // The search below reads through the descriptor and bypasses the stdio buffer, so pending
    // output has to be in the file first.
    std::fflush(u.file);
    const off_t position = ftello(u.file);
    if (position < 0) return kIoBackspaceError;
    if (position == 0) return kIoOk;
    const int fd = fileno(u.file);
    // The byte before the position ends the previous record (unless the file's
    // last line has no line end); look for the line end before that one.
    off_t scan = position;
    char last = 0;
    if (pread(fd, &last, 1, position - 1) != 1) return kIoBackspaceError;
    // With the content "ab", line end, "cd", line end and position 6, byte 5 is the record's own
    // line end. The search then covers bytes 0 to 4, finds the line end at 2 and gives start 3.
    if (last == '\n') --scan;
    // Stays 0 when no earlier line end turns up: the record is then the first of the file.
    off_t start = 0;
    char chunk[4096];
    while (scan > 0) {
        // Pieces are taken from the back, so a short record costs one read however large the file
        // is; the lower bound of 0 shortens the last piece.
        const off_t from = std::max<off_t>(0, scan - static_cast<off_t>(sizeof chunk));
        const auto want = static_cast<std::size_t>(scan - from);
        if (pread(fd, chunk, want, from) != static_cast<ssize_t>(want)) return kIoBackspaceError;
        // memrchr finds the last match in the piece, which is the line end nearest to the record.
        const void* hit = memrchr(chunk, '\n', want);
        if (hit) {
            start = from + (static_cast<const char*>(hit) - chunk) + 1;
            break;
        }
        // The next piece ends where this one began, so the pieces neither overlap nor leave bytes
        // out.
        scan = from;
    }
    if (fseeko(u.file, start, SEEK_SET) != 0) return kIoBackspaceError;
    return kIoOk;
}

std::int32_t direct_position(Unit& u, std::int64_t record, std::size_t bytes, bool writing) {
    // All refusals come before switch_to and the seek, so a rejected request leaves the stream
    // where it was.
    if (record < 1) return kIoRecordNumber;
    if (bytes > static_cast<std::size_t>(u.record_length)) {
        return writing ? kIoRecordOverflow : kIoTooMuchData;
    }
    if (writing && !u.can_write) return kIoWriteReadOnly;
    if (!writing) {
        // Past the highest record is the end of the file; a gap below it is a missing record. With
        // 10 records at open and only record 13 written since, reading 14 gives kIoEnd and reading
        // 12 gives kIoNonExistentRecord.
        if (record > u.records_in_file) return kIoEnd;
        if (record > u.records_at_open) {
            const auto index = static_cast<std::size_t>(record - u.records_at_open - 1);
            if (index >= u.written_after.size() || !u.written_after[index]) return kIoNonExistentRecord;
        }
    }
    switch_to(u, writing ? Unit::LastOp::kWrite : Unit::LastOp::kRead);
    // Records count from 1: record 3 of length 80 starts at byte 160.
    const off_t offset = static_cast<off_t>(record - 1) * static_cast<off_t>(u.record_length);
    if (fseeko(u.file, offset, SEEK_SET) != 0) return writing ? kIoWriteError : kIoReadError;
    return kIoOk;
}

void mark_written(Unit& u, std::int64_t record) {
    u.records_in_file = std::max(u.records_in_file, record);
    // Records that were there at open need no mark, as direct_position accepts them without
    // looking one up.
    if (record > u.records_at_open) {
        const auto index = static_cast<std::size_t>(record - u.records_at_open - 1);
        // Numbers skipped on the way get false entries, which keeps them apart from records really
        // written.
        if (u.written_after.size() <= index) u.written_after.resize(index + 1, false);
        u.written_after[index] = true;
    }
}

std::int32_t write_direct_bytes(std::int32_t unit, std::int64_t record, std::span<const std::byte> data,
                                FileForm form) {
    Unit* u = nullptr;
    if (std::int32_t s = lookup(unit, u); s != kIoOk) return s;
    if (std::int32_t s = check_kind(*u, FileAccess::kDirect, form); s != kIoOk) return s;
    if (std::int32_t s = direct_position(*u, record, data.size(), true); s != kIoOk) return s;
    // Keeps an older error number from being reported as the cause of a failed write below.
    errno = 0;
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), u->file) != data.size()) {
        return write_status();
    }
    // Cannot go below zero, because direct_position has refused data longer than the record. 50
    // bytes in an 80-byte record leave 30 to fill.
    const std::size_t pad = static_cast<std::size_t>(u->record_length) - data.size();
    if (pad > 0) {
        // Filling up to the full length overwrites what a longer earlier version of the record
        // left behind, and gives the last record of the file its whole size.
        const std::vector<char> fill(pad, form == FileForm::kFormatted ? ' ' : '\0');
        if (std::fwrite(fill.data(), 1, pad, u->file) != pad) return write_status();
    }
    // Comes last, so a record whose write reported a failure is not entered as written.
    mark_written(*u, record);
    return kIoOk;
}

std::int32_t read_direct_bytes(std::int32_t unit, std::int64_t record, std::span<std::byte> data,
                               FileForm form) {
    Unit* u = nullptr;
    if (std::int32_t s = lookup(unit, u); s != kIoOk) return s;
    if (std::int32_t s = check_kind(*u, FileAccess::kDirect, form); s != kIoOk) return s;
    if (!u->can_read) return kIoNotForReading;
    if (std::int32_t s = direct_position(*u, record, data.size(), false); s != kIoOk) return s;
    // Fewer bytes than the record holds may be asked for; the rest is passed over, as each direct
    // operation seeks to its own record.
    const std::size_t got = std::fread(data.data(), 1, data.size(), u->file);
    if (got != data.size()) {
        if (std::ferror(u->file)) {
            // The error mark stays on a stream until cleared and would make a later short read
            // look like a device error.
            std::clearerr(u->file);
            return kIoReadError;
        }
        // A last record cut short by the end of the file.
        std::clearerr(u->file);
        // With 200 bytes and a record length of 80, record 3 has only 40 bytes; the remaining 40
        // of a full read are set to zero so that no old buffer content shows through.
        std::fill(data.begin() + static_cast<std::ptrdiff_t>(got), data.end(), std::byte{0});
        return kIoEndDuringRead;
    }
    return kIoOk;
}

}  // namespace

std::optional<FileStatus> file_status_from_text(std::string_view text) {
    // The comparison is exact: "OLD  " is accepted, while "old" or a leading blank gives nullopt.
    // The two functions below work the same way.
    const std::string word = trim_trailing_blanks(text);
    if (word == "OLD") return FileStatus::kOld;
    if (word == "NEW") return FileStatus::kNew;
    if (word == "SCRATCH") return FileStatus::kScratch;
    if (word == "UNKNOWN") return FileStatus::kUnknown;
    if (word == "REPLACE") return FileStatus::kReplace;
    return std::nullopt;
}

std::optional<FileAccess> file_access_from_text(std::string_view text) {
    const std::string word = trim_trailing_blanks(text);
    if (word == "SEQUENTIAL") return FileAccess::kSequential;
    if (word == "DIRECT") return FileAccess::kDirect;
    return std::nullopt;
}

std::optional<FileForm> file_form_from_text(std::string_view text) {
    const std::string word = trim_trailing_blanks(text);
    if (word == "FORMATTED") return FileForm::kFormatted;
    if (word == "UNFORMATTED") return FileForm::kUnformatted;
    return std::nullopt;
}

// Checks the request, opens the file, and enters the unit in the table as the last step. An open
// that fails therefore leaves the table as it was, and unit 5 or 6 keeps its standard stream.
std::int32_t open_unit(std::int32_t unit, const OpenSpec& spec) {
    if (!valid_unit(unit)) return kIoInvalidUnit;
    auto& units = table().units;
    if (auto it = units.find(unit); it != units.end()) {
        // Units 5 and 6 may leave their standard stream for a file; an open unit
        // is never re-bound.
        if (!(it->second.standard && is_standard_number(unit))) return kIoUnitAlreadyOpen;
    }
    const bool read_only = spec.action == FileAction::kRead;
    const bool scratch = spec.status == FileStatus::kScratch;
    // These three statuses create or empty a file, which a unit that only reads cannot do.
    if (read_only && (scratch || spec.status == FileStatus::kNew || spec.status == FileStatus::kReplace)) {
        return kIoInconsistentOpen;
    }
    if (spec.access == FileAccess::kDirect) {
        if (spec.position == FilePosition::kAppend) return kIoInconsistentOpen;
        if (spec.record_length <= 0) return kIoRecordLength;
    }
    // Reached with 0 only for sequential access, where a length is not required.
    if (spec.record_length < 0) return kIoRecordLength;
    // Trailing blanks of a file name are not part of it (names come from
    // blank-padded fields).
    const std::string file_name = trim_trailing_blanks(spec.name);
    // One test for two errors: a scratch unit with a name, and any other unit without one.
    if (scratch != file_name.empty()) return kIoFileName;

    Unit u;
    u.scratch = scratch;
    u.access = spec.access;
    u.form = spec.form;
    u.can_read = true;
    u.can_write = !read_only;
    u.record_length = spec.record_length;

    int fd = -1;
    if (scratch) {
        std::FILE* f = std::tmpfile();
        if (!f) return io_status_from_errno(errno, kIoOpenFailure);
        u.file = f;
        fd = fileno(f);
        // Programs started by the run do not inherit the unit's file.
        fcntl(fd, F_SETFD, fcntl(fd, F_GETFD) | FD_CLOEXEC);
    } else {
        u.name = file_name;
        // A file is connected to one unit at most: refuse before anything is created
        // or cut.
        struct stat st{};
        // Comparing dev and ino finds the same file under another path or link as well. If stat
        // fails, for instance because the file does not exist yet, the decision is left to open.
        if (::stat(file_name.c_str(), &st) == 0) {
            for (const auto& [number, other] : units) {
                if (other.has_id && other.dev == st.st_dev && other.ino == st.st_ino) return kIoDuplicateFile;
            }
        }
        // Any unit that may write is opened for reading too, because end_last_line and
        // backspace_unit look at bytes already in the file.
        int flags = O_CLOEXEC | (read_only ? O_RDONLY : O_RDWR);
        switch (spec.status) {
            case FileStatus::kOld: break;
            // O_EXCL joins the existence test and the creation in one step; an existing file gives
            // EEXIST and so kIoFileExists.
            case FileStatus::kNew: flags |= O_CREAT | O_EXCL; break;
            // A read-only open creates nothing, so a missing file is reported as kIoFileNotFound
            // instead of appearing empty.
            case FileStatus::kUnknown: flags |= read_only ? 0 : O_CREAT; break;
            case FileStatus::kReplace: flags |= O_CREAT | O_TRUNC; break;
            case FileStatus::kScratch: break;
        }
        do {
            fd = ::open(file_name.c_str(), flags, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) return io_status_from_errno(errno, kIoOpenFailure);
        // Asks the descriptor again, so that dev and ino belong to the file really opened. A
        // directory can be opened for reading without an error and needs its own test.
        if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
            ::close(fd);
            return kIoFileName;
        }
        u.has_id = true;
        u.dev = st.st_dev;
        u.ino = st.st_ino;
        // Neither mode creates or empties the file; the open flags have already settled that.
        u.file = fdopen(fd, read_only ? "rb" : "r+b");
        if (!u.file) {
            // Saved first, because close may change errno.
            const int error = errno;
            ::close(fd);
            return io_status_from_errno(error, kIoOpenFailure);
        }
    }

    struct stat st{};
    const off_t size = fstat(fd, &st) == 0 ? st.st_size : 0;
    if (spec.access == FileAccess::kDirect) {
        // Rounds up so that a short last record counts: 200 bytes at length 80 give (200 + 79) /
        // 80 = 3 records.
        u.records_at_open = (size + spec.record_length - 1) / spec.record_length;
        u.records_in_file = u.records_at_open;
    } else if (spec.position == FilePosition::kAppend) {
        fseeko(u.file, 0, SEEK_END);
        u.check_line_end = size > 0 && spec.form == FileForm::kFormatted;
    } else {
        // The position is the start of a file with content, so a write before any read replaces
        // all of it.
        u.maybe_before_end = size > 0;
    }
    // Overwrites the standard entry when unit 5 or 6 moves to a file, and adds a new entry
    // otherwise.
    units.insert_or_assign(unit, std::move(u));
    return kIoOk;
}

std::int32_t close_unit(std::int32_t unit, CloseDisposition disposition) {
    if (!valid_unit(unit)) return kIoInvalidUnit;
    auto& units = table().units;
    auto it = units.find(unit);
    // Closing a unit that is not open counts as success.
    if (it == units.end()) return kIoOk;
    Unit& u = it->second;
    if (u.standard) {
        std::fflush(u.file);
        return kIoOk;
    }
    std::int32_t status = kIoOk;
    // A scratch file cannot be kept. The status says so, but the unit is closed all the same.
    if (u.scratch && disposition == CloseDisposition::kKeep) status = kIoInconsistentOpen;
    const std::int32_t released = release(u, disposition == CloseDisposition::kDelete);
    // The earlier error wins; the result of the release counts only when there was none.
    if (status == kIoOk) status = released;
    units.erase(it);
    // Units 5 and 6 return to their standard streams, so their numbers are always found in the
    // table.
    if (is_standard_number(unit)) units.emplace(unit, standard_unit(unit));
    return status;
}

void close_all_units() {
    auto& units = table().units;
    // Statuses are dropped here, so one failing close does not stop the others. Named files are
    // kept.
    for (auto& [number, u] : units) release(u, false);
    units.clear();
    units.emplace(kStandardInputUnit, standard_unit(kStandardInputUnit));
    units.emplace(kStandardOutputUnit, standard_unit(kStandardOutputUnit));
}

std::int32_t find_free_unit(std::int32_t first, std::int32_t last) {
    // The range is cut to valid numbers: -5 to 3 searches 0 to 3, and a range left empty gives -1.
    // Units 5 and 6 are never offered, as they are always in the table.
    first = std::max<std::int32_t>(first, 0);
    last = std::min<std::int32_t>(last, kMaxUnit);
    for (std::int32_t unit = first; unit <= last; ++unit) {
        if (!find_unit(unit)) return unit;
    }
    return -1;
}

bool unit_is_open(std::int32_t unit) { return valid_unit(unit) && find_unit(unit) != nullptr; }

bool unit_file_identity(std::int32_t unit, std::uint64_t& device, std::uint64_t& inode) {
    const Unit* u = valid_unit(unit) ? find_unit(unit) : nullptr;
    // On false the two output values stay as the caller set them.
    if (!u || !u->has_id) return false;
    device = static_cast<std::uint64_t>(u->dev);
    inode = static_cast<std::uint64_t>(u->ino);
    return true;
}

namespace {

void describe(std::int32_t number, const Unit& u, UnitInquiry& answer) {
    answer.opened = true;
    answer.unit = number;
    answer.name = u.name;
    answer.access = u.access == FileAccess::kDirect ? "DIRECT" : "SEQUENTIAL";
    answer.form = u.form == FileForm::kUnformatted ? "UNFORMATTED" : "FORMATTED";
    answer.action = u.can_read && u.can_write ? "READWRITE" : u.can_read ? "READ" : "WRITE";
    answer.record_length = u.record_length;
    answer.standard_stream = u.standard;
}

}  // namespace

std::int32_t inquire_unit(std::int32_t unit, UnitInquiry& answer) {
    answer = UnitInquiry{};
    if (!valid_unit(unit)) return kIoInvalidUnit;
    // For a unit, exists only says that the number is valid; opened tells whether something is
    // connected to it.
    answer.exists = true;
    if (const Unit* u = find_unit(unit)) describe(unit, *u, answer);
    return kIoOk;
}

std::int32_t inquire_file(std::string_view name, UnitInquiry& answer) {
    answer = UnitInquiry{};
    const std::string file = trim_trailing_blanks(name);
    if (file.empty()) return kIoFileName;
    struct stat st{};
    answer.exists = ::stat(file.c_str(), &st) == 0;
    for (const auto& [number, u] : table().units) {
        // An existing file is matched by identity, whatever path opened it. A file removed while
        // still connected has no identity to compare, so the name given at open decides.
        const bool same = answer.exists ? (u.has_id && u.dev == st.st_dev && u.ino == st.st_ino)
                                        : (!u.name.empty() && u.name == file);
        if (same) {
            describe(number, u, answer);
            break;
        }
    }
    return kIoOk;
}

std::int32_t write_line(std::int32_t unit, std::string_view text) {
    Unit* u = nullptr;
    if (std::int32_t s = lookup(unit, u); s != kIoOk) return s;
    if (std::int32_t s = check_kind(*u, FileAccess::kSequential, FileForm::kFormatted); s != kIoOk) return s;
    if (std::int32_t s = prepare_sequential_write(*u); s != kIoOk) return s;
    // Has to follow prepare_sequential_write, which may cut the file: only then is the position
    // the end that this check looks at.
    if (std::int32_t s = end_last_line(*u); s != kIoOk) return s;
    errno = 0;
    if ((!text.empty() && std::fwrite(text.data(), 1, text.size(), u->file) != text.size()) ||
        std::fputc('\n', u->file) == EOF) {
        std::clearerr(u->file);
        return write_status();
    }
    // Standard output is shared with other writers (prompts, child programs):
    // each record goes out at once.
    if (u->standard) std::fflush(u->file);
    return kIoOk;
}

std::int32_t read_line(std::int32_t unit, std::string& text) {
    text.clear();
    Unit* u = nullptr;
    if (std::int32_t s = lookup(unit, u); s != kIoOk) return s;
    if (std::int32_t s = check_kind(*u, FileAccess::kSequential, FileForm::kFormatted); s != kIoOk) return s;
    if (std::int32_t s = prepare_sequential_read(*u); s != kIoOk) return s;
    errno = 0;
    // The count includes the line end and any zero bytes within the line, so the text is later
    // taken by length and not up to a terminator.
    const ssize_t n = getline(&u->line, &u->line_capacity, u->file);
    if (n < 0) {
        const bool error = std::ferror(u->file) != 0;
        // The end mark is removed as well, so that reading can go on after a backspace or rewind;
        // met_end remembers the end instead.
        std::clearerr(u->file);
        if (error) return io_status_from_errno(errno, kIoReadError);
        u->met_end = true;
        return kIoEnd;
    }
    std::size_t length = static_cast<std::size_t>(n);
    if (length > 0 && u->line[length - 1] == '\n') {
        --length;
        // A carriage return goes only together with the line feed after it; on an unfinished last
        // line it stays in the text.
        if (length > 0 && u->line[length - 1] == '\r') --length;
    } else {
        u->check_line_end = true;  // the file's last line, without its line end
    }
    text.assign(u->line, length);
    return kIoOk;
}

std::int32_t write_record(std::int32_t unit, std::span<const std::byte> data) {
    Unit* u = nullptr;
    if (std::int32_t s = lookup(unit, u); s != kIoOk) return s;
    if (std::int32_t s = check_kind(*u, FileAccess::kSequential, FileForm::kUnformatted); s != kIoOk) return s;
    // Tested before prepare_sequential_write, which may cut the file: a record that is refused
    // must not cost the records behind the position.
    if (data.size() > kMaxFramedRecordBytes) return kIoRecordOverflow;
    if (std::int32_t s = prepare_sequential_write(*u); s != kIoOk) return s;
    const std::int32_t status = write_framed_record(u->file, data);
    if (status != kIoOk) std::clearerr(u->file);
    return status;
}

std::int32_t read_record(std::int32_t unit, std::vector<std::byte>& data) {
    data.clear();
    Unit* u = nullptr;
    if (std::int32_t s = lookup(unit, u); s != kIoOk) return s;
    if (std::int32_t s = check_kind(*u, FileAccess::kSequential, FileForm::kUnformatted); s != kIoOk) return s;
    if (std::int32_t s = prepare_sequential_read(*u); s != kIoOk) return s;
    const std::int32_t status = read_framed_record(u->file, data);
    // Only an end between records counts; a record cut short gives kIoEndDuringRead and leaves
    // met_end unset.
    if (status == kIoEnd) u->met_end = true;
    if (status != kIoOk) std::clearerr(u->file);
    return status;
}

std::int32_t read_record(std::int32_t unit, std::span<std::byte> items, std::size_t* record_length) {
    std::vector<std::byte> record;
    const std::int32_t status = read_record(unit, record);
    // Set even on failure, when it holds the number of data bytes that did arrive.
    if (record_length) *record_length = record.size();
    if (status != kIoOk) return status;
    const std::size_t n = std::min(items.size(), record.size());
    std::copy_n(record.begin(), n, items.begin());
    // Asking for less than the record holds is fine and skips the rest. Asking for 60 bytes of a
    // 40-byte record copies 40, leaves the other 20 items unchanged and gives kIoTooMuchData.
    return record.size() < items.size() ? kIoTooMuchData : kIoOk;
}

std::int32_t write_direct(std::int32_t unit, std::int64_t record, std::span<const std::byte> data) {
    return write_direct_bytes(unit, record, data, FileForm::kUnformatted);
}

std::int32_t read_direct(std::int32_t unit, std::int64_t record, std::span<std::byte> data) {
    return read_direct_bytes(unit, record, data, FileForm::kUnformatted);
}

std::int32_t write_direct_text(std::int32_t unit, std::int64_t record, std::string_view text) {
    return write_direct_bytes(unit, record, std::as_bytes(std::span(text.data(), text.size())),
                              FileForm::kFormatted);
}

std::int32_t read_direct_text(std::int32_t unit, std::int64_t record, std::string& text) {
    text.clear();
    Unit* u = nullptr;
    if (std::int32_t s = lookup(unit, u); s != kIoOk) return s;
    // Gives the read a target of one full record. A unit of another access or form gets this far
    // too and is refused in read_direct_bytes.
    text.assign(static_cast<std::size_t>(std::max<std::int32_t>(u->record_length, 0)), ' ');
    const std::int32_t status = read_direct_bytes(
        unit, record, std::as_writable_bytes(std::span(text.data(), text.size())), FileForm::kFormatted);
    // A short last record keeps its text at full record length, with zero bytes for the missing
    // part.
    if (status != kIoOk && status != kIoEndDuringRead) text.clear();
    return status;
}

std::int32_t rewind_unit(std::int32_t unit) {
    Unit* u = nullptr;
    if (std::int32_t s = lookup(unit, u); s != kIoOk) return s;
    // Direct operations name their record and standard streams are not repositioned, so both
    // succeed with nothing done.
    if (u->standard || u->access == FileAccess::kDirect) return kIoOk;
    std::fflush(u->file);
    if (fseeko(u->file, 0, SEEK_SET) != 0) return kIoReadError;
    std::clearerr(u->file);
    u->last = Unit::LastOp::kNone;
    u->met_end = false;
    u->maybe_before_end = true;
    return kIoOk;
}

std::int32_t backspace_unit(std::int32_t unit) {
    Unit* u = nullptr;
    if (std::int32_t s = lookup(unit, u); s != kIoOk) return s;
    if (u->access == FileAccess::kDirect) return kIoMixedAccess;
    if (u->standard) return kIoBackspaceError;
    std::fflush(u->file);
    u->last = Unit::LastOp::kNone;
    u->maybe_before_end = true;
    // Having met the end counts as one step: the first backspace only takes that back, and the
    // next one moves over the last record.
    if (u->met_end) {
        u->met_end = false;
        return kIoOk;
    }
    std::clearerr(u->file);
    return u->form == FileForm::kFormatted ? backspace_formatted(*u) : backspace_framed_record(u->file);
}

std::int32_t flush_unit(std::int32_t unit) {
    Unit* u = nullptr;
    if (std::int32_t s = lookup(unit, u); s != kIoOk) return s;
    if (std::fflush(u->file) != 0) return write_status();
    return kIoOk;
}

std::int32_t sync_unit(std::int32_t unit) {
    Unit* u = nullptr;
    if (std::int32_t s = lookup(unit, u); s != kIoOk) return s;
    // fflush only hands the data to the system; the fdatasync below waits until the device has it.
    if (std::fflush(u->file) != 0) return write_status();
    if (u->standard) return kIoOk;
    int result = 0;
    do {
        result = ::fdatasync(fileno(u->file));
    } while (result != 0 && errno == EINTR);
    return result == 0 ? kIoOk : write_status();
}

std::int32_t start_writeback(std::int32_t unit) {
    Unit* u = nullptr;
    if (std::int32_t s = lookup(unit, u); s != kIoOk) return s;
    if (std::fflush(u->file) != 0) return write_status();
    if (u->standard) return kIoOk;
    // Only a hint: where the system cannot start the writing early, the later sync
    // does all of it.
    (void)::sync_file_range(fileno(u->file), 0, 0, SYNC_FILE_RANGE_WRITE);
    return kIoOk;
}

std::int64_t direct_record_count(std::int32_t unit) {
    Unit* u = nullptr;
    // -1 stands for a unit that is not open or not direct, which leaves 0 free for an empty file.
    if (lookup(unit, u) != kIoOk || u->access != FileAccess::kDirect) return -1;
    // This is the highest record number, so gaps below it are counted too.
    return u->records_in_file;
}

std::int32_t truncate_direct(std::int32_t unit, std::int64_t records) {
    Unit* u = nullptr;
    if (std::int32_t s = lookup(unit, u); s != kIoOk) return s;
    if (u->access != FileAccess::kDirect || u->standard) return kIoMixedAccess;
    if (records < 0) return kIoRecordNumber;
    if (records >= u->records_in_file) return kIoOk;
    // Output still buffered would be written after the cut and could lengthen the file again.
    if (std::fflush(u->file) != 0) return write_status();
    if (::ftruncate(fileno(u->file), static_cast<off_t>(records) * u->record_length) != 0) return write_status();
    u->records_in_file = records;
    // With 10 records at open and 15 now, a cut to 12 keeps the marks of 11 and 12. A cut to 8
    // makes 8 the new base, so a later write of record 10 leaves 9 marked as missing.
    if (records < u->records_at_open) {
        u->records_at_open = records;
        u->written_after.clear();
    } else {
        u->written_after.resize(static_cast<std::size_t>(records - u->records_at_open));
    }
    u->last = Unit::LastOp::kNone;
    return kIoOk;
}

std::int32_t extend_direct(std::int32_t unit, std::int64_t records) {
    Unit* u = nullptr;
    if (std::int32_t s = lookup(unit, u); s != kIoOk) return s;
    if (u->access != FileAccess::kDirect || u->standard) return kIoMixedAccess;
    if (!u->can_write) return kIoWriteReadOnly;
    // This call only lengthens, as truncate_direct only shortens; a smaller or equal count
    // succeeds without a change.
    if (records <= u->records_in_file) return kIoOk;
    if (std::fflush(u->file) != 0) return write_status();
    if (::ftruncate(fileno(u->file), static_cast<off_t>(records) * u->record_length) != 0) return write_status();
    // The added records read as zero bytes and count as written. Gaps below the old end keep their
    // false marks.
    for (std::int64_t r = u->records_in_file + 1; r <= records; ++r) mark_written(*u, r);
    u->last = Unit::LastOp::kNone;
    return kIoOk;
}

}  // namespace platform
