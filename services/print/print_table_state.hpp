// services/print/print_table_state.hpp
//
// The state of the print-table module (KELPAX), shared by its three parts: the
// destinations (print_destinations.cpp), the table definitions (print_tables.cpp) and
// the table output (print_table_output.cpp), with the identification block of PRIDNT
// (print_headings.cpp). Internal to services/print; report writers use the routines.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace services::print_detail {

inline constexpr std::int32_t kMaxDestinations = 5;
inline constexpr std::int32_t kMaxTables = 5;
inline constexpr std::int32_t kMaxRecordLines = 8;
inline constexpr std::int32_t kMaxFieldsPerLine = 36;
inline constexpr std::int32_t kMaxTitles = 10;
inline constexpr std::int32_t kMaxTextLength = 1310;   // titles and explanatory texts
inline constexpr std::int32_t kTextPiece = 131;        // one text slot of the text pool
inline constexpr std::int32_t kMaxCaption = 60;
inline constexpr std::int32_t kFieldPool = 200;        // fields over all tables, defaults included
inline constexpr std::int32_t kCaptionPool = 220;
inline constexpr std::int32_t kTextPool = 600;
inline constexpr std::int32_t kDefaultFieldsPerTable = 4;
inline constexpr std::int32_t kRowBufferWidth = 1000;

enum class DestinationKind : std::int32_t { kFile = 0, kScreen = 1, kSemicolon = 2 };

// One print destination (logical device).
struct Destination {
    std::string name;               // at most 10 characters, without trailing blanks
    std::int32_t unit = 0;          // print unit
    DestinationKind kind = DestinationKind::kFile;
    std::int32_t width = 131;       // characters per line
    std::int32_t page_length = 60;  // lines per page
    std::string prefix = "[]";      // file prefix (80 characters at most)
    std::string file_name = "KELPAX";  // file name (80 characters at most)
    std::string extension = ".LIS"; // file extension
    bool started = false;           // the print file is open and has its header page
    bool page_reset = true;         // restart the page number at the next table opened
    // The print file was written earlier in this session: the next table opened
    // appends to it, its pages numbered on from its last one.
    bool append = false;
    std::int32_t resume_page = 0;   // the last page number of the file so far
    std::int32_t last_page = 0;     // the page number of the file when another took over
    bool write_failure_said = false;  // a failed write of the file was said in this command
};

// A print file written in this session, by its full name (folder made absolute).
struct WrittenFile {
    std::string path;
    std::int32_t last_page = 0;
};

enum class FieldType : std::int32_t { kInteger, kFixed, kExponent, kText, kDoubleFixed, kDoubleExponent };

// One field of a record line, with its place in the record once it is laid out.
struct Field {
    std::string caption;            // at most 60 characters, without trailing blanks
    std::string text;               // explanatory text, without trailing blanks
    FieldType type = FieldType::kInteger;
    std::int32_t width = 0;         // 0: the default of the type
    std::int32_t decimals = 0;      // 0: the default of the type (3)
    std::int32_t method = 0;        // placement by PTCOLF: 0 none, 1..5
    std::int32_t ref_line = 0;      // reference field of the placement
    std::int32_t ref_field = 0;
    // Layout in the record (1-based columns), set by PTCOLE.
    std::int32_t slot_start = 0;    // first column of the field's slot (field or caption)
    std::int32_t slot_width = 0;    // the larger of field width and caption length
    std::int32_t start = 0;         // first column of the value
    std::int32_t value_width = 0;   // width of the value
};

enum class TableState : std::int32_t { kUnused, kDefining, kDefined };

// One print table.
struct Table {
    std::string name;               // 1 to 10 characters, without trailing blanks
    std::int32_t mode = 4;          // placement of the fields, 1..4
    TableState state = TableState::kUnused;
    bool record_open = false;       // between PTCOLB and PTCOLE
    std::int32_t line_count = 0;    // record lines, 0 until PTCOLB
    std::vector<std::string> titles;
    std::array<std::vector<Field>, kMaxRecordLines> lines;
    std::int32_t table_width = 0;   // last column used by the record
    bool page_change = true;        // the switch of PTCNT
    // Pool slots held by the table.
    std::int32_t field_slots = 0;
    std::int32_t caption_slots = 0;
    std::int32_t text_slots = 0;
};

// The identification block of PRIDNT and the identity texts for the header page.
struct IdentificationBlock {
    std::array<std::string, 6> lines;  // identification line, blank line, up to 4 extra (60 characters)
    std::int32_t count = 2;         // extra lines + 2
    std::string program_name;       // 9 characters
    std::string subtitle;           // 256
    std::string version;            // 8
    std::string impl_update;        // 8
    std::string further_text;       // 131
    std::string version_date;       // 11
};

// Place of a field of the open table on its printed line.
struct PrintedField {
    std::int32_t printed_line = 0;  // index into the printed lines
    std::int32_t slot_start = 0;    // 1-based columns on the printed line
    std::int32_t slot_width = 0;
    std::int32_t start = 0;
    std::int32_t value_width = 0;
};

// A field of the record: 0-based record line and field.
struct FieldRef {
    std::int32_t line = 0;
    std::int32_t field = 0;
};

// The table opened for output.
struct OpenTable {
    std::int32_t table = 0;         // 0: none open
    std::int32_t destination = 0;   // destination index 1..5
    bool output_started = false;    // the first-output flag: no forced new page any more
    std::array<std::vector<PrintedField>, kMaxRecordLines> fields;  // per record line
    std::vector<std::vector<FieldRef>> printed_lines;  // the fields of each printed line, left to right
    std::vector<std::string> rows;  // the row buffers, one per printed line
};

struct PrintTableState {
    std::int32_t dump_unit = 0;
    std::vector<Destination> destinations;  // at most 5; index = position + 1
    std::int32_t selected = 0;              // selected destination, 0: none
    bool sub_page_reset = false;            // PTRSET was called since the last opening
    bool interrupted = false;               // the user stopped the screen printing
    std::array<Table, kMaxTables> tables;
    std::int32_t slots_used = 0;            // table slots taken so far (1..5)
    std::int32_t last_defined = 0;          // slot of the most recently defined table
    std::int32_t defining = 0;              // table under definition, 0: none
    std::int32_t fields_used = 0;           // of the field pool
    std::int32_t captions_used = 0;         // of the caption pool
    std::int32_t texts_used = 0;            // of the text pool
    std::int32_t continuation = 0;          // option of PTSUNT
    std::int32_t failed_files = 0;          // prints refused so far (no print file, a page too short)
    std::vector<WrittenFile> written;       // the print files closed so far in this session
    std::int32_t page_destination = 0;      // the destination the print state's page number counts
    OpenTable open;
    IdentificationBlock identification;
};

// The print-table module's state.
PrintTableState& table_state();

// The destination of a 1-based index, or nullptr.
Destination* destination_at(std::int32_t index);

// The table of a 1-based table number when it is in use, or nullptr.
Table* table_at(std::int32_t number);

// The full name of a destination's print file.
std::string destination_file(const Destination& destination);

// Frees the table's pool slots and blanks it (the body of PTDELN).
void delete_table(std::int32_t number);

// Slots of the text pool a text of this length takes.
std::int32_t text_pieces(std::size_t length);

// Text helpers of the module.
std::string trimmed(std::string_view text);
bool is_blank(std::string_view text);

}  // namespace services::print_detail
