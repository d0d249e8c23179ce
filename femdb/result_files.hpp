// femdb/result_files.hpp
//
// The entry of the result-file interface: the ten file slots of the files the
// layer knows, the current input and output slot, the trace level, and the
// routines that open a direct-access result file (OPEN73), select the current
// input and output files (SRES73) and close them (CLOS73). A file is of one kind
// (FileKindName): "VEBLAN" (a direct-access result file, an MD-file of the file
// store), "FORMATTED" or "UNFORMATTED" (a sequential interface file on a record-I/O
// unit). The same level-73 calls work on all three kinds.
#pragma once
#include <array>
#include <functional>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "femdb/layer_internal.hpp"
#include "femdb/record_words.hpp"

// Kinds of a known file and the selection words of SRES73.
inline constexpr std::string_view kKindVeblan = "VEBLAN";
inline constexpr std::string_view kKindFormatted = "FORMATTED";
inline constexpr std::string_view kKindUnformatted = "UNFORMATTED";
inline constexpr std::string_view kSelectDefault = "DEFAULT";
inline constexpr std::string_view kSelectCurrent = "CURRENT";

// A kind of a file slot as an 11-character text (blank = free).
using FileKindName = std::string;

// One of the ten file slots.
struct ResultFileSlot {
    std::int64_t file = 0;                        // MD-file number or unit; 0 when free
    FileKindName kind = std::string(11, ' ');     // blank when free
    std::string pending_name = std::string(8, ' ');  // card name read ahead
    std::array<Word32, 4> pending{};              // its four values (single precision)
    std::array<Word64, 4> pending_double{};       // the same in double precision
    std::int64_t superelement = -1;               // selected superelement; -1 none
    std::int64_t ptab_address = 0;                // the selected superelement's "PTAB" record
    std::int64_t record_size = 0;                 // unformatted record size (IRECSIZE)
    std::int64_t precision = 16;                  // number width of an interface file
    std::int64_t remaining = 0;                   // words of a long record not yet delivered
    std::int64_t next_line = 0;                   // next text line of a text record
    std::int64_t last_line = 0;                   // last text line of a text record
    std::int64_t format_version = 2;              // control-record format of a direct file
    bool skip_continuation = false;               // blank-named lines of a cut card are skipped
    std::int64_t byte_size = -1;                  // size of an interface file in bytes; -1 not yet known, 0 unknown
    bool is(std::string_view k) const { return femdb::same_name(kind, k); }
    bool free() const;
};

inline constexpr std::int64_t kResultFileSlotCount = 10;

// What GNRC73 counted in the pointer table of a data group: the header words that
// place the table (so that a moved, grown or other table is not taken for it), its
// record count and its highest reference values.
struct GroupCount {
    std::array<std::int64_t, 9> table{};     // IND, HSEQ, IFTAB, IPTAB, IATAB, NWTAB, NWALL, DIM2, DIM3
    std::int32_t records = 0;
    std::array<std::int32_t, 3> limits{};
};

// State of the result-file interface.
struct ResultFileState {
    std::array<ResultFileSlot, kResultFileSlotCount> slots;  // slots 1..10
    std::int64_t input = 0;        // current input slot, 0 none
    std::int64_t output = 0;       // current output slot, 0 none
    std::int64_t trace = 0;        // the last print switch given to SRES73
    bool first_use = true;         // the first SRES73 frees all slots
    std::int64_t header_limit = 0; // set on the first "VEBLAN" selection of the run
    std::string last_name = std::string(512, ' ');  // file name of the last OPEN73
    std::int32_t quiet = 0;        // open QuietReads scopes: the library prints nothing
    // The counts of GNRC73 while the files' tables stay as they are: forgotten at
    // every open and close, and at every write of a pointer-table entry, a record link
    // or a table's layout, so that a count is made once per data group of an opened file.
    std::vector<GroupCount> group_counts;
};
// The one state of the interface (inline: every record call asks for it).
inline ResultFileState& result_file_state() {
    static ResultFileState state;
    return state;
}
namespace femdb {
// Forgets the counts GNRC73 keeps (a table or the selection of the files changes).
inline void forget_group_counts() {
    std::vector<GroupCount>& c = result_file_state().group_counts;
    if (!c.empty()) c.clear();
}
}  // namespace femdb
// The current input / output slot, nullptr when none is selected.
inline ResultFileSlot* current_input_slot() {
    ResultFileState& st = result_file_state();
    if (st.input < 1 || st.input > kResultFileSlotCount) return nullptr;
    return &st.slots[static_cast<std::size_t>(st.input - 1)];
}
inline ResultFileSlot* current_output_slot() {
    ResultFileState& st = result_file_state();
    if (st.output < 1 || st.output > kResultFileSlotCount) return nullptr;
    return &st.slots[static_cast<std::size_t>(st.output - 1)];
}

// Opens MD-file IFILE on the file PREFIX + NAME + EXT with the open status STATUS
// ("NEW", "OLD", "READ", "UNKNOWN", "SCRATCH", ...) and selects it (input for
// "OLD"/"READ", else output). STATUS returns "RESULTS", "EMPTY", "ERROR" or what
// the store left in it.
void OPEN73(std::int32_t IFILE, std::string_view PREFIX, std::string_view NAME, std::string_view EXT,
            std::span<char> STATUS);
// Selects the current input and output files and sets the trace level.
void SRES73(std::int32_t& IFIN, std::string_view CKIN, std::int32_t& IFOUT, std::string_view CKOUT,
            std::int32_t IPRINT, std::int32_t& IERR);
// Closes the current files and releases their data groups.
void CLOS73(std::int32_t IFLAG, std::int32_t& IERR);

namespace femdb {
// Sets the whole layer afresh: slots, headers, scratch arrays, record-space pool,
// timing (for tests and a new run).
void reset_result_interface();
// Walks the control records of a direct-access file from address 1 and calls
// visit(name, head words, address of the record, address of the next record) for
// each; the walk follows "IEXT" and stops at "IEND", at an unreadable record or
// when visit returns false. Returns the address of the "IEND" record (0 when none
// was met) and sets version to the file's format version.
struct ControlRecord {
    std::string name;               // 8 characters
    std::int64_t address = 0;       // half-word address of the record
    std::int64_t count = 0;         // its count word
    std::int64_t name_words = 0;    // units of the name item
    std::array<Word32, 8> head{};   // the first units of the record
};
enum class WalkEnd { kIend, kStopped, kBadRecord, kReadError, kTooLong };
WalkEnd walk_control_records(std::int64_t file, std::int64_t& version,
                             const std::function<bool(const ControlRecord&)>& visit,
                             std::int64_t* iend_address = nullptr);
}  // namespace femdb
