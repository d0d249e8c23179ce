// platform/recio/record_io.hpp
//
// Record I/O by unit number, in place of the numeric run-time library's file I/O.
// A unit number names one open file or one standard stream; every operation answers
// a status (io_status.hpp): 0, -1 at end of file, or an error number that the I/O
// error text table explains.
//
// What it does:
// - one unit table for the whole program: a unit is open at most once, and opening
//   an open unit is refused with kIoUnitAlreadyOpen, never silently re-bound;
//   a file is open on at most one unit (kIoDuplicateFile);
// - units 5 and 6 start bound to standard input and output. Opening 5 or 6 on a
//   file re-binds it (allowed only while it is bound to its standard stream);
//   closing it binds the standard stream again;
// - open statuses OLD, NEW, SCRATCH, UNKNOWN and REPLACE, sequential or direct
//   access, formatted or unformatted form, a read-only action, APPEND position;
// - formatted sequential files: one write is one record, a line ended by "\n"
//   (a "\r" before the "\n" is dropped on reading; a last line without "\n" is
//   still a record, and a write at the end of the file after it, by APPEND or after
//   reading, ends that line first);
// - unformatted sequential files: records framed by 4-byte little-endian counts
//   (record_framing.hpp);
// - direct-access files: fixed record length in bytes, record n at byte
//   (n - 1) * length; a short write is padded (blanks for formatted, zero bytes
//   for unformatted); reading past the last record is end of file (-1), reading a
//   record that lies inside the file but was never written in this connection is
//   kIoNonExistentRecord. (Records that exist in the file when it is opened count
//   as written: the file holds no mark of which of them were written.)
// - sequential writes make the written record the last one of the file (a write
//   after a rewind, backspace or read cuts the file there), as the run time does;
// - rewind, backspace, close with keep or delete, inquiry by unit and by name;
// - files still open when the process ends are flushed and closed by the C
//   library's exit; close_all_units() is the orderly end of the run.
//
// What it does not do: list-directed or namelist I/O, formats (numbers become
// texts through the edit library, platform/edits), ENDFILE, asynchronous I/O,
// enforcing the record length of sequential files (it is kept and reported only),
// records longer than 2^31 - 1 bytes. One thread only.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/recio/io_status.hpp"
#include "platform/recio/record_framing.hpp"

namespace platform {

inline constexpr std::int32_t kStandardInputUnit = 5;
inline constexpr std::int32_t kStandardOutputUnit = 6;
inline constexpr std::int32_t kMaxUnit = 99999;  // valid units are 0..kMaxUnit

enum class FileStatus { kOld, kNew, kScratch, kUnknown, kReplace };
enum class FileAccess { kSequential, kDirect };
enum class FileForm { kFormatted, kUnformatted };
enum class FileAction { kReadWrite, kRead };
enum class FilePosition { kRewind, kAppend };
enum class CloseDisposition { kDefault, kKeep, kDelete };  // default: delete scratch, keep others

// What an open asks for.
struct OpenSpec {
    std::string name;                       // file name (trailing blanks ignored); blank for kScratch
    FileStatus status = FileStatus::kUnknown;
    FileAccess access = FileAccess::kSequential;
    FileForm form = FileForm::kFormatted;
    FileAction action = FileAction::kReadWrite;
    FilePosition position = FilePosition::kRewind;
    std::int32_t record_length = 0;         // bytes; required > 0 for direct access
};

// The answer of an inquiry. Texts are the run time's keywords.
struct UnitInquiry {
    bool exists = false;         // by unit: the number is a valid unit; by name: the file exists
    bool opened = false;         // a unit is connected (by name: to this file)
    std::int32_t unit = -1;      // the connected unit, -1 when none
    std::string name;            // file name as opened; empty for scratch and standard streams
    std::string access;          // "SEQUENTIAL" or "DIRECT"; empty when not opened
    std::string form;            // "FORMATTED" or "UNFORMATTED"; empty when not opened
    std::string action;          // "READ", "WRITE" (standard output) or "READWRITE"; empty when not opened
    std::int32_t record_length = 0;  // as opened, 0 when none
    bool standard_stream = false;    // bound to standard input or output
};

// Keyword texts ("OLD", "SEQUENTIAL", ...) to the enums: exact upper-case words,
// trailing blanks ignored. std::nullopt for an unknown word (callers answer
// kIoKeywordValue).
std::optional<FileStatus> file_status_from_text(std::string_view text);
std::optional<FileAccess> file_access_from_text(std::string_view text);
std::optional<FileForm> file_form_from_text(std::string_view text);

// Opens unit on a file. 0, or kIoInvalidUnit, kIoUnitAlreadyOpen, kIoDuplicateFile,
// kIoFileNotFound (OLD, or a read-only open of a missing file), kIoFileExists (NEW),
// kIoFileName (blank name, or a name with SCRATCH), kIoRecordLength (direct
// without a record length), kIoInconsistentOpen (read-only with NEW, REPLACE or
// SCRATCH; APPEND with direct access), or the status of an operating-system
// failure (io_status_from_errno: kIoAccessDenied, kIoTooManyFiles, ...; else
// kIoOpenFailure). A failed open leaves the unit as it was.
std::int32_t open_unit(std::int32_t unit, const OpenSpec& spec);

// Closes the unit. Closing a unit that is not open does nothing and answers 0.
// Units 5 and 6 go back to their standard streams (closing them while they are
// bound to the standard stream does nothing). kIoInconsistentOpen for keep on a
// scratch unit (the file is deleted anyway); kIoCloseError when the file cannot be
// closed or deleted.
std::int32_t close_unit(std::int32_t unit, CloseDisposition disposition = CloseDisposition::kDefault);

// Closes every unit and binds 5 and 6 to the standard streams again: the orderly
// end of the run, and a clean start for tests.
void close_all_units();

// A unit number from first to last (inclusive) that is not open; -1 when none is free.
std::int32_t find_free_unit(std::int32_t first = 10, std::int32_t last = 99);

// Is the unit open (standard bindings included)?
bool unit_is_open(std::int32_t unit);
// The device and file number of the named file connected to the unit; false for a
// unit that is not open on a named file.
bool unit_file_identity(std::int32_t unit, std::uint64_t& device, std::uint64_t& inode);

// Inquiry by unit. 0, or kIoInvalidUnit (then exists is false).
std::int32_t inquire_unit(std::int32_t unit, UnitInquiry& answer);
// Inquiry by file name (trailing blanks ignored): exists on disk, and the unit it
// is open on, if any (the same file under another spelling of its name is found
// too). 0, or kIoFileName for a blank name.
std::int32_t inquire_file(std::string_view name, UnitInquiry& answer);

// Formatted sequential: one call, one record. write_line writes text and "\n";
// read_line gives the next record without its line end.
std::int32_t write_line(std::int32_t unit, std::string_view text);
std::int32_t read_line(std::int32_t unit, std::string& text);

// Unformatted sequential: one call, one framed record.
std::int32_t write_record(std::int32_t unit, std::span<const std::byte> data);
// Reads the next record whole.
std::int32_t read_record(std::int32_t unit, std::vector<std::byte>& data);
// Reads the next record into items: the first items.size() bytes of the record;
// the rest of the record is skipped. kIoTooMuchData when the record is shorter
// than items (the record is still passed). record_length, when given, receives the
// record's length in bytes.
std::int32_t read_record(std::int32_t unit, std::span<std::byte> items,
                         std::size_t* record_length = nullptr);

// Direct access: record numbers from 1. A write of more bytes than the record
// length is kIoRecordOverflow (nothing written); fewer are padded. A read of more
// bytes than the record length is kIoTooMuchData.
std::int32_t write_direct(std::int32_t unit, std::int64_t record, std::span<const std::byte> data);
std::int32_t read_direct(std::int32_t unit, std::int64_t record, std::span<std::byte> data);
// Formatted direct access: the record as text of the record length.
std::int32_t write_direct_text(std::int32_t unit, std::int64_t record, std::string_view text);
std::int32_t read_direct_text(std::int32_t unit, std::int64_t record, std::string& text);

// Sequential positioning. Rewind of a direct unit or a standard stream does
// nothing and answers 0; backspace of either is kIoMixedAccess / kIoBackspaceError.
// Backspace at the start of a file does nothing. After a read that met the end
// of file, a backspace steps back over that end only (the next read meets the
// end again); a second backspace steps back over the last record.
std::int32_t rewind_unit(std::int32_t unit);
std::int32_t backspace_unit(std::int32_t unit);

// Writes buffered records of the unit out to its file or stream.
std::int32_t flush_unit(std::int32_t unit);

// Writes buffered records of the unit out and waits until the file's data are on
// its device (the operating system's data sync). Standard streams are flushed only.
std::int32_t sync_unit(std::int32_t unit);
// Writes buffered records of the unit out and lets the operating system begin to
// write the file's cached data to its device, without waiting: a later sync_unit
// then has less left to wait for. Standard streams are flushed only.
std::int32_t start_writeback(std::int32_t unit);
// The number of records a direct-access unit's file holds now; -1 when the unit is
// not open for direct access.
std::int64_t direct_record_count(std::int32_t unit);
// Cuts a direct-access unit's file to its first RECORDS records (a longer file only).
std::int32_t truncate_direct(std::int32_t unit, std::int64_t records);
// Makes a direct-access unit's file RECORDS records long (a shorter file only): the
// new records read as zero bytes, as if they had been written so, without their
// bytes being written (the system fills them in when they are).
std::int32_t extend_direct(std::int32_t unit, std::int64_t records);

}  // namespace platform
