// storage/kernel/rollback_journal.hpp
//
// The rollback journal of a model database file: "<model file>-journal" beside it
// (beside the file that a symbolic link names, when the model is opened by a link).
// Between two commit points the kernel appends to it, before it overwrites a record
// of the file as the file was at the last commit, that record's old contents; a
// commit empties it and the close of the file removes it. A journal with a header,
// found at the next opening, means the program ended between two commit points:
// writing its records back and cutting the file to its committed length gives the
// file of the last commit again, byte for byte.
//
// The file (little-endian):
//   header  "TVRBJNL1", format 2, record bytes 16384, the committed length in
//           records, a random salt, the identity (the checksum of record 1 as
//           committed; for a file without a committed record, the device and file
//           number of the file itself) and the checksum of the header's bytes
//           before it, 64 bytes in all;
//   counts  two slots of 32 bytes, written in turn each time the count grows, and
//           only after the entries they count were synced (the slot is synced in its
//           turn: one sync orders nothing among the writes it makes lasting): the
//           sequence number of the sync, the number of entries synced, a zero word
//           and the checksum of the salt and the slot's words. The valid slot of the
//           higher sequence holds the count; a slot cut short leaves the other, whose
//           count the journal still holds;
//   command the text of the command in progress when the journal was begun: its
//           length, a zero word, 1008 bytes of text and the checksum of the salt and
//           the block, 1024 bytes in all;
//   entries the record number, a zero word, the 16384 old bytes and the checksum
//           of the salt, the number and the bytes, one after the other.
// Each part carries its own check: the header's covers its words, a slot's the salt
// and the slot's words, the command block's the salt and the block, and an entry's
// the salt, its record number and its page; no check covers another part.
// The header, the counts and the command are written together when a unit of work
// begins its journal. A journal file is made whole under another name and renamed
// into place, so it is never shorter than its header; emptied at a commit point, its
// magic word becomes zero (a journal never begun) and is synced before the commit
// point is complete. An entry below the synced count that is missing or fails its
// checksum is damage; the first entry after it that is cut short or fails its
// checksum, and those after it, were appended after the last sync: their records had
// not been overwritten yet, so they are ignored. A journal shorter than its header
// beside a model file that was closed is stale (nothing was written to the file after
// it); beside one that was not closed it is damage, as is anything else that does not
// fit. A journal made for a file without a committed record (a model being set up)
// names the file by its device and number, which a copy does not keep: it is the
// journal of a file still being set up (opened once, never closed) whatever its
// number, and stale beside a file that was closed. A journal of format 1 (without
// counts and command) has no synced count: one
// cut at the end of an entry cannot be told from a whole one, so every such journal
// is refused, and left in place.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace storage::journal {

inline constexpr std::int64_t kRecordBytes = 16384;  // one record of the model file
inline constexpr std::size_t kHeaderBytes = 64;
inline constexpr std::size_t kSlotBytes = 32;        // one count slot
inline constexpr std::size_t kCommandBytes = 1024;   // the command block
inline constexpr std::size_t kCommandText = kCommandBytes - 16;  // its room for text
// Where the entries of a journal of the present format begin.
inline constexpr std::size_t kPreambleBytes = kHeaderBytes + 2 * kSlotBytes + kCommandBytes;
inline constexpr std::size_t kEntryBytes = 8 + kRecordBytes + 8;

// The journal file name of a model file, and the name under which a journal file
// is made before it is renamed into place. The journal lies beside the file itself:
// the name is that of the path with its symbolic links resolved, so that every name
// by which the file is opened finds the same journal. (A file of more than one hard
// link has names that no path resolves to one another; the opening refuses it.)
std::string journal_path(std::string_view model_path);
std::string unfinished_journal_path(std::string_view model_path);

// The checksum of a record's bytes, seeded.
std::uint64_t checksum(std::span<const std::byte> bytes, std::uint64_t seed = 0);

// Who the journal belongs to: the file's record 1 as committed, or (when the file
// had no committed record) the device and number of the file itself.
struct Identity {
    std::int64_t committed_records = 0;
    std::uint64_t record1 = 0;          // checksum of record 1; 0 with no committed record
    std::uint64_t device = 0, inode = 0; // only with no committed record
};

// The bytes of a journal header.
std::vector<std::byte> header_bytes(const Identity& identity, std::uint64_t salt);
// The bytes a unit of work begins its journal with: the header, both count slots at
// zero and the command in progress (cut to the room there is).
std::vector<std::byte> preamble_bytes(const Identity& identity, std::uint64_t salt, std::string_view command);
// The count slot of a sync (its sequence number from 1), and where it is written.
std::vector<std::byte> count_slot_bytes(std::uint64_t sequence, std::uint64_t synced, std::uint64_t salt);
std::int64_t count_slot_offset(std::uint64_t sequence);
// The bytes of one entry: the record's number and old contents.
std::vector<std::byte> entry_bytes(std::int64_t record, std::span<const std::byte> old_contents,
                                   std::uint64_t salt);

// What a journal file says.
enum class Verdict {
    kNone,      // there is no journal
    kStale,     // its header was never completed: nothing to undo
    kHot,       // sound: its records are to be written back
    kForeign,   // it belongs to another file
    kDamaged,   // it cannot be read as a journal
};

// A journal read and checked against its model file (nothing is changed).
struct Reading {
    Verdict verdict = Verdict::kNone;
    std::string reason;                  // for kDamaged and kForeign: what did not fit
    Identity identity;
    std::vector<std::int64_t> records;   // the records to write back, in journal order
    std::vector<std::int64_t> offsets;   // where each one's bytes lie in the journal
    bool torn_tail = false;              // a last entry cut short or unreadable was ignored
    std::int64_t synced_entries = 0;     // the count of entries synced that it holds
    std::string command;                 // the command in progress (empty: not known)
};

// Where a reading takes its bytes from: fills the span from the offset; false when
// the source cannot give them all.
using ByteSource = std::function<bool(std::int64_t offset, std::span<std::byte> bytes)>;

// The model file as the reading sees it.
struct ModelFile {
    std::int64_t bytes = 0;                   // its present length
    std::vector<std::byte> record1;           // its present record 1 (empty when it has none)
    std::uint64_t device = 0, inode = 0;
};
// Whether the model file's header counts as many closes as openings.
bool model_closed(const ModelFile& model);
// Whether the model file is one being set up: without a whole header (shorter than it,
// or not yet a model file's), or opened once and never closed.
bool in_set_up(const ModelFile& model);

// Reads a journal of the given length from the source and checks it against the
// model file (nothing is changed).
Reading read_journal(const ByteSource& journal, std::int64_t journal_bytes, const ModelFile& model);

// What the recovery at an opening did.
struct Recovery {
    Verdict verdict = Verdict::kNone;
    std::string reason;    // why a journal was refused or could not be applied
    bool applied = false;  // the file is back at its last commit and the journal is gone
    std::int32_t error = 0;  // the operating-system error of a failed step (errno), 0 none
    std::string command;   // with applied: the command whose changes were undone, if known
    bool set_up = false;   // with applied: the journal was that of a set-up that never
                           // reached its commit point, and the file is now empty
};

// Recovers the model file from its journal, if it has one: a hot journal is written
// back, the file cut to its committed length and synced, and the journal deleted; a
// stale one is deleted; a foreign or damaged one is left in place and reported, the
// model file untouched. A journal file left unfinished (never renamed into place)
// is deleted.
Recovery recover(std::string_view model_path);

}  // namespace storage::journal
