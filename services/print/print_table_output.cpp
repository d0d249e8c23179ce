// services/print/print_table_output.cpp
//
// Print-table output: opening a table on a destination, the row buffers and the put
// routines, printing rows, free lines and the nomenclature, page control, the screen
// pager and the status texts. See print_table_output.hpp.
#include "services/print/print_table_output.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string>

#include "platform/edits/fortran_edits.hpp"
#include "services/environment/file_helpers.hpp"
#include "services/environment/message_log.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/print/print_destinations.hpp"
#include "services/print/print_bridge.hpp"
#include "services/print/print_headings.hpp"
#include "services/print/print_module.hpp"
#include "services/print/print_table_state.hpp"
#include "services/utility/text_trim.hpp"
#include "services/utility/utility_module.hpp"

namespace {

using namespace services::print_detail;

// The stored status texts of the module.
constexpr std::array<std::string_view, 9> kNegativeTexts = {
    "Data base application is not implemented.",  // -1
    "KELPAX module ERROR detected in routine PTPIVA",  // -2
    "KELPAX module ERROR detected in routine PTPIAR",  // -3
    "KELPAX module ERROR detected in routine PTPRVA",  // -4
    "KELPAX module ERROR detected in routine PTPRAR",  // -5
    "KELPAX module ERROR detected in routine PTPCVA",  // -6
    "KELPAX module ERROR detected in routine PTPCAR",  // -7
    "PTPEND has not been called since last output of data",  // -8
    "KELPAX module ERROR detected in routine PTPFTX",  // -9
};
constexpr std::array<std::string_view, 127> kStatusTexts = {
    "Number of logical devices req. exceed number of available",  // 1
    "Requested logical device does not exist",  // 2
    "There are too many text lines specified for program heading",  // 3
    "Table name length is out of range",  // 4
    "Table mode is undefined",  // 5
    "Table name is a blank line",  // 6
    "Another table is under definition already",  // 7
    "Table is not being defined",  // 8
    "No more lines available in table header",  // 9
    "Text line is too long for text buffer",  // 10
    "No more lines available in table leading text",  // 11
    "Table can not be defined when another is in change status",  // 12
    "Table is not in change status",  // 13
    "No more lines available in nomenclature text",  // 14
    "No such logical table number exists",  // 15
    "No more text lines available in text buffer",  // 16
    "Logical table number is not the one being defined",  // 17
    "Specified line does not exist in record for current table",  // 18
    "There is not room for another group definition",  // 19
    "No group exists with specified logical number",  // 20
    "New group member is not on the same line as previous members",  // 21
    "Field sequential number is out of range",  // 22
    "Fields are not in sequential order",  // 23
    "One of the fields is already a member in a group",  // 24
    "Group name length is out of range",  // 25
    "Unknown field type",  // 26
    "Group with specified name already exists",  // 27
    "Record is already under definition",  // 28
    "Record for current table has already been defined",  // 29
    "Specified number of lines in record is out of range",  // 30
    "Width of integer field is out of range",  // 31
    "Unknown format code for real value",  // 32
    "Width of real field is out of range",  // 33
    "Width of character field is out of range",  // 34
    "Record is not under definition",  // 35
    "Illegal wrap mode specified for lines in table record",  // 36
    "Specified line number is out of range",  // 37
    "Number of lines for record has not been specified",  // 38
    "Specified line number does not exist in record",  // 39
    "Sequential field number is too large",  // 40
    "A field can not have a sequential number less than one",  // 41
    "Specified sequential field number is already defined",  // 42
    "Specified sequential field is not the next in sequence",  // 43
    "No more fields available in buffer",  // 44
    "Specified sequential field does not exist on specified line",  // 45
    "Field name has been specified previously",  // 46
    "Field name length is out of range",  // 47
    "",  // 48
    "No more name fields available in buffer",  // 49
    "",  // 50
    "",  // 51
    "",  // 52
    "Field explanatory text is to long",  // 53
    "Specified field adjustment method does not exist",  // 54
    "There is at least one line specified without any fields on",  // 55
    "Left adjustment within field can only be used for characters",  // 56
    "Centering of string can only be used for a character field",  // 57
    "Right adjustment within field can only be used for character",  // 58
    "Adjusted field can not be on the same line is ref. field",  // 59
    "Field can not be put in front of field in front of itself",  // 60
    "Field can not be put behind a field that is behind itself",  // 61
    "Device type is not screen (1) or file (0)",  // 62
    "Invalid mode given for table",  // 63
    "All fields must have an absolute location for table mode 1",  // 64
    "Fields are overlapping each other for mode 1 table",  // 65
    "The 1:st field on the first line can not have a relative loc",  // 66
    "Too many decimals for field width",  // 67
    "A chain of field dependencies can not be handled/positioned",  // 68
    "The absolute position for field is outside the table width",  // 69
    "Absolute field positioning can only be used for mode 1 table",  // 70
    "Relative positioning can only be used for a mode 1 table",  // 71
    "Logical table number is not the one being defined or changed",  // 72
    "No more logical dependencies can be specified (full buffer)",  // 73
    "Record has not been defined or is under definition",  // 74
    "Field is already member in a group",  // 75
    "New group member is not a neighbour of an old group member",  // 76
    "Field is union member and can not be a member in a group",  // 77
    "Field is already a union member",  // 78
    "Field is group member and can not be a member in a union",  // 79
    "A field can not make a union with itself",  // 80
    "Field to build union with already has a previous field",  // 81
    "Field to build union with already has a next field",  // 82
    "Additional text lines in nomenclature can not have length 0",  // 83
    "Additional text lines in nomenclature can not be blank lines",  // 84
    "The table leading text line can not have the length zero",  // 85
    "The table leading text line can not be a blank line",  // 86
    "The table name text line can not be a blank line",  // 87
    "Specified table does not exist",  // 88
    "Specified logical device does not exist",  // 89
    "Field in selected table is wider than output device width",  // 90
    "Field could not be found on line in internal routine GLINE!!",  // 91
    "Logical device name can not be of length zero",  // 92
    "Logical device name is too long",  // 93
    "Logical device name can not be a blank line",  // 94
    "Logical device already exists",  // 95
    "Requested text line is not stored in text buffer",  // 96
    "Text string in buffer is longer than supplied char. variable",  // 97
    "Call back function name length is out of range",  // 98
    "Call back function name is a blank line",  // 99
    "Action argument in call to PTSEND is out of range",  // 100
    "Specified logical table has not been activated",  // 101
    "Text line 1 in call to PTWTXT is longer than output device",  // 102
    "Text line could not be wrapped",  // 103
    "Line indentation can not be more than half the device width",  // 104
    "Routine PTPTXW can not be called with two blank lines",  // 105
    "A wrap position less or equal to zero can not be used",  // 106
    "Specified field is not of type integer",  // 107
    "Number of transferred integers to PTPIAR is less than one",  // 108
    "Number of transf. integers to PTPIAR is more than nr. int.f.",  // 109
    "Number of transferred reals to PTPRAR is less than one",  // 110
    "Number of transf. reals to PTPRAR is more than nr.of real f.",  // 111
    "Number of transf. char. strings to PTPCAR is less than one",  // 112
    "Specified field is not of type real",  // 113
    "Specified field is not of type character",  // 114
    "Numb of tran. char. strings to PTPCAR is more than nr.chr.f.",  // 115
    "No device has been activated",  // 116
    "Device file name length is equal to zero",  // 117
    "Selected device is not directed to a file",  // 118
    "Error during close of old print file",  // 119
    "Error during open of print file",  // 120
    "No table defined with specified name",  // 121
    "Error during output of BREXO header page to print file",  // 122
    "Line exists in table where no fields has been defined",  // 123
    "Logical dep. is allowed for integer & character fields only",  // 124
    "Logical device name does not exist",  // 125
    "No logical device names exist",  // 126
    "Page length is less than the table heading and one row",  // 127
};

constexpr std::size_t kStatusTextWidth = 60;

PrintTableState& ts() { return table_state(); }

Destination* open_destination() { return destination_at(ts().open.destination); }

// ---- Output dispatch ------------------------------------------------------------------

// The screen pager: asks the toolkit's page hook whether to go on.
void screen_pager() { ts().interrupted = services::ask_print_pager() == 2; }

// Page request on the open table's destination: room for n lines, heading mode 0..2.
void page_request(std::int32_t n, std::int32_t mode) {
    const Destination* destination = open_destination();
    if (destination == nullptr || ts().interrupted) return;
    if (mode < 0 || mode > 2) mode = 1;
    n = std::max(n, 0);
    if (destination->kind != DestinationKind::kScreen) {
        NEWPAG(n, mode);
        return;
    }
    if (n != 0 && LINCNT() + n < destination->page_length) {
        NEWSCR(n, mode);
        return;
    }
    screen_pager();
    if (!ts().interrupted) NEWSCR(n, mode);
}

// Line write on the open table's destination: the text without trailing blanks, or one
// blank for an empty text.
void line_write(std::string_view text) {
    const Destination* destination = open_destination();
    if (destination == nullptr) return;
    const std::string_view shown = services::trim_trailing(text);
    std::string line = shown.empty() ? std::string(1, ' ') : std::string(shown);
    if (destination->kind == DestinationKind::kScreen) {
        WRSCR(line);
        // A screen that stopped taking lines (the print window's Stop) ends the print
        // as the pager's stop does, so that the report writer sees it at once.
        if (services::screen_stopped()) ts().interrupted = true;
    } else {
        WRLINE(line);
    }
}

// First output of the opened table: a new page on file destinations, with the table
// heading when asked.
void first_output(bool with_heading) {
    OpenTable& open = ts().open;
    if (open.output_started) return;
    const Destination* destination = open_destination();
    if (destination != nullptr && destination->kind != DestinationKind::kScreen)
        page_request(0, with_heading ? 1 : 0);
    open.output_started = true;
}

// ---- Layout on the destination ----------------------------------------------------------

// Breaks the record lines of the table into printed lines of the destination width.
std::int32_t lay_out_for_destination(const Table& table, std::int32_t width, OpenTable& open) {
    open.printed_lines.clear();
    for (auto& fields : open.fields) fields.clear();
    for (std::int32_t l = 0; l < table.line_count; ++l) {
        const auto& line = table.lines[static_cast<std::size_t>(l)];
        auto& placed = open.fields[static_cast<std::size_t>(l)];
        std::int32_t offset = 0;
        open.printed_lines.emplace_back();
        for (std::size_t i = 0; i < line.size(); ++i) {
            const Field& field = line[i];
            if (field.slot_width > width) return 90;
            if (field.slot_start + field.slot_width - 1 - offset > width) {
                offset = field.slot_start - 1;
                if (!open.printed_lines.back().empty()) open.printed_lines.emplace_back();
            }
            PrintedField place;
            place.printed_line = static_cast<std::int32_t>(open.printed_lines.size() - 1);
            place.slot_start = field.slot_start - offset;
            place.slot_width = field.slot_width;
            place.start = field.start - offset;
            place.value_width = field.value_width;
            placed.push_back(place);
            open.printed_lines.back().push_back({l, static_cast<std::int32_t>(i)});
        }
    }
    return 0;
}

const PrintedField& place_of(const OpenTable& open, FieldRef ref) {
    return open.fields[static_cast<std::size_t>(ref.line)][static_cast<std::size_t>(ref.field)];
}

// Copies text into the line at the 1-based column, cut at the end of the line.
void put_at(std::string& line, std::int32_t column, std::string_view text) {
    if (column < 1) return;
    const auto start = static_cast<std::size_t>(column - 1);
    if (start >= line.size()) return;
    line.replace(start, std::min(text.size(), line.size() - start), text.substr(0, line.size() - start));
}

// Puts ";" directly after each field of the printed line but the last.
void add_separators(std::string& line, const OpenTable& open, const std::vector<FieldRef>& fields) {
    for (std::size_t i = 0; i + 1 < fields.size(); ++i) {
        const PrintedField& place = place_of(open, fields[i]);
        put_at(line, place.slot_start + place.slot_width, ";");
    }
    if (!fields.empty()) {
        const PrintedField& place = place_of(open, fields.back());
        put_at(line, place.slot_start + place.slot_width, " ");
    }
}

// The table heading: one caption line per printed line and a line of "-".
std::vector<std::string> caption_lines(const Table& table, const OpenTable& open, bool semicolons,
                                       std::int32_t width) {
    std::vector<std::string> lines;
    std::size_t longest = 0;
    for (const auto& fields : open.printed_lines) {
        std::string line(static_cast<std::size_t>(width) + 2, ' ');
        for (const FieldRef& ref : fields) {
            const Field& field = table.lines[static_cast<std::size_t>(ref.line)][static_cast<std::size_t>(ref.field)];
            const PrintedField& place = place_of(open, ref);
            const auto length = static_cast<std::int32_t>(field.caption.size());
            std::int32_t column = place.start;
            switch (field.type) {
                case FieldType::kInteger:
                    column = place.start + place.value_width - length;
                    break;
                case FieldType::kText:
                    break;
                default:
                    column = place.start + (place.value_width - length) / 2;
                    break;
            }
            // The caption stays within the field's slot.
            column = std::min(column, place.slot_start + place.slot_width - length);
            column = std::max(column, place.slot_start);
            put_at(line, column, field.caption);
            longest = std::max(longest, static_cast<std::size_t>(place.slot_start + place.slot_width - 1));
        }
        if (semicolons) add_separators(line, open, fields);
        lines.emplace_back(services::trim_trailing(line));
        longest = std::max(longest, lines.back().size());
    }
    lines.emplace_back(longest, '-');
    if (lines.size() > static_cast<std::size_t>(PrintState::kMaxTableLines))
        lines.erase(lines.begin() + PrintState::kMaxTableLines - 1, lines.end() - 1);
    return lines;
}

// Lays text lines into a heading block routine.
template <typename Routine>
void set_heading(Routine routine, const std::vector<std::string>& lines, auto... flags) {
    std::vector<std::string_view> views(lines.begin(), lines.end());
    routine(views, static_cast<std::int32_t>(views.size()), flags...);
}

// Opens the print file of a file destination and writes its header page; a file this
// session wrote before is opened at its end instead, its header page already there.
std::int32_t start_print_file(Destination& destination) {
    // The prefix "[]" names the current folder.
    const std::string prefix = destination.prefix == "[]" ? std::string{} : destination.prefix;
    const bool append = destination.append;
    destination.append = false;
    std::int32_t io = 0;
    FOPENF(destination.unit, prefix, destination.file_name, destination.extension, append ? "APPEND" : "NEW", io);
    if (io != 0) {
        // A print that cannot be made names its file and why.
        const std::string file = destination_file(destination);
        const std::string problem = services::print_file_problem(file);
        MSGPUT("The print file " + file + " cannot be created:");
        if (problem.empty()) MSGOPR(io);
        else MSGPUT(problem + ".");
        MSGUSE(2);
        ++ts().failed_files;
        return 120;
    }
    destination.started = true;
    if (append) return 0;
    const IdentificationBlock& id = ts().identification;
    BANNER(destination.unit, id.program_name, std::string_view(id.subtitle).substr(0, 255),
           id.version, id.impl_update, id.further_text, id.version_date,
           destination.width == 79 ? "NARROW" : "LONG  ");
    return 0;
}

// ---- The put routines -------------------------------------------------------------------

// The place of a field of the open table: 101, 39, 45.
std::int32_t find_place(std::int32_t table, std::int32_t line, std::int32_t field, Field*& definition,
                        PrintedField*& place) {
    OpenTable& open = ts().open;
    if (open.table == 0 || table != open.table) return 101;
    Table* entry = table_at(table);
    if (entry == nullptr) return 101;
    if (line < 1 || line > entry->line_count) return 39;
    auto& fields = entry->lines[static_cast<std::size_t>(line - 1)];
    if (field < 1 || field > static_cast<std::int32_t>(fields.size())) return 45;
    definition = &fields[static_cast<std::size_t>(field - 1)];
    auto& places = open.fields[static_cast<std::size_t>(line - 1)];
    place = static_cast<std::size_t>(field) <= places.size() ? &places[static_cast<std::size_t>(field - 1)]
                                                             : nullptr;
    return 0;
}

// The value's columns in its row buffer, or an empty span when it has no place there.
std::span<char> value_span(const PrintedField* place) {
    if (place == nullptr) return {};
    auto& rows = ts().open.rows;
    if (place->printed_line < 0 || static_cast<std::size_t>(place->printed_line) >= rows.size()) return {};
    std::string& row = rows[static_cast<std::size_t>(place->printed_line)];
    if (place->start < 1 || static_cast<std::size_t>(place->start - 1 + place->value_width) > row.size())
        return {};
    return std::span<char>(row).subspan(static_cast<std::size_t>(place->start - 1),
                                        static_cast<std::size_t>(place->value_width));
}

std::int32_t decimal_digits(std::int32_t value) {
    std::int64_t magnitude = value < 0 ? -static_cast<std::int64_t>(value) : value;
    std::int32_t digits = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

bool is_open(std::int32_t table) { return ts().open.table != 0 && table == ts().open.table; }

// Wraps a lead text and a body text onto lines of the destination width (PTWTXT).
std::int32_t write_wrapped(std::string_view lead, std::string_view body) {
    const Destination* destination = open_destination();
    if (destination == nullptr) return 0;
    const std::int32_t width = destination->width;
    const auto indent = static_cast<std::int32_t>(lead.size());
    if (indent > width) return 102;
    if (2 * indent > width) return 104;
    const auto room = static_cast<std::size_t>(width - indent);
    std::vector<std::string> lines;
    std::string prefix(lead);
    auto emit = [&](std::string_view text) {
        lines.push_back(prefix + std::string(text));
        prefix.assign(static_cast<std::size_t>(indent), ' ');
    };
    // Split the body at the markers ".BR." and ".SP." (any case).
    std::vector<std::pair<std::string, bool>> pieces;  // text, empty line after it
    {
        std::string upper(body);
        UPCASE(upper);
        std::size_t from = 0;
        while (true) {
            const std::size_t br = upper.find(".BR.", from);
            const std::size_t sp = upper.find(".SP.", from);
            const std::size_t at = std::min(br, sp);
            if (at == std::string::npos) {
                pieces.emplace_back(std::string(body.substr(from)), false);
                break;
            }
            pieces.emplace_back(std::string(body.substr(from, at - from)), at == sp);
            from = at + 4;
        }
    }
    for (const auto& [piece, space_after] : pieces) {
        std::string_view rest = piece;
        auto skip_blanks = [&] {
            const std::size_t first = rest.find_first_not_of(' ');
            rest = first == std::string_view::npos ? std::string_view{} : rest.substr(first);
        };
        skip_blanks();
        if (services::trimmed_length(rest) == 0) emit("");
        while (services::trimmed_length(rest) > 0) {
            const std::string_view text = services::trim_trailing(rest);
            if (text.size() <= room) {
                emit(text);
                break;
            }
            // Break after the last blank or hyphen that fits (a blank just past the room
            // ends the line as well).
            std::size_t cut = std::string_view::npos;
            for (std::size_t i = std::min(room, text.size() - 1) + 1; i-- > 0;) {
                const bool blank_break = text[i] == ' ' && i <= room;
                const bool hyphen_break = text[i] == '-' && i < room;
                if (blank_break || hyphen_break) {
                    cut = i + 1;
                    break;
                }
            }
            if (cut == std::string_view::npos || cut == 0) return 103;
            emit(services::trim_trailing(text.substr(0, cut)));
            rest = text.substr(cut);
            skip_blanks();
        }
        if (space_after) emit("");
    }
    for (const std::string& line : lines) {
        page_request(1, 0);
        if (ts().interrupted) break;
        line_write(line);
    }
    return 0;
}

// The columns for a value in field (line, field) of the open table: the field must be
// of one of the accepted types (else status wrong_type) and have a place in the row
// buffer (else status no_place). Answers an empty span when status is not 0.
std::span<char> value_target(std::int32_t table, std::int32_t line, std::int32_t field,
                             std::initializer_list<FieldType> accepted, std::int32_t wrong_type,
                             std::int32_t no_place, const Field*& definition, std::int32_t& status) {
    Field* found = nullptr;
    PrintedField* place = nullptr;
    status = find_place(table, line, field, found, place);
    if (status != 0) return {};
    definition = found;
    if (std::find(accepted.begin(), accepted.end(), found->type) == accepted.end()) {
        status = wrong_type;
        return {};
    }
    const std::span<char> target = value_span(place);
    if (target.empty()) status = no_place;
    return target;
}

}  // namespace

void PTSUNT(std::int32_t option) { ts().continuation = option; }

void PTOPEN(std::string_view name, std::int32_t& table, std::int32_t& status) {
    PrintTableState& state = ts();
    if (state.defining != 0) {
        status = 7;
        return;
    }
    const std::string text = trimmed(name);
    if (text.empty() || text.size() > 10) {
        status = 4;
        return;
    }
    std::int32_t number = 0;
    for (std::int32_t i = 1; i <= kMaxTables && number == 0; ++i) {
        const Table* entry = table_at(i);
        if (entry != nullptr && entry->state == TableState::kDefined && entry->name == text) number = i;
    }
    if (number == 0) {
        status = 88;
        return;
    }
    Destination* destination = destination_at(state.selected);
    if (destination == nullptr) {
        status = 116;
        return;
    }
    const Table& entry = *table_at(number);
    OpenTable open;
    status = lay_out_for_destination(entry, destination->width, open);
    if (status != 0) return;
    open.table = number;
    open.destination = state.selected;
    open.output_started = state.continuation == 1 || state.continuation == 3;
    const std::size_t row_width =
        std::max<std::size_t>(kRowBufferWidth, static_cast<std::size_t>(destination->width) + 2);
    open.rows.assign(open.printed_lines.size(), std::string(row_width, ' '));
    table = number;

    // The heading lines are cut to the room of the heading layout of this width, so that
    // a narrow destination or a long title never stops the program; a layout without
    // room leaves its heading block empty.
    const bool file = destination->kind != DestinationKind::kScreen;
    const PrintState& page = services::print_state();
    const std::int32_t w = page.width_class == 3 ? 131 : destination->width;
    const auto main_room = static_cast<std::size_t>(std::max(w == 79 ? 48 : w - 50, 0));
    const auto sub_room = static_cast<std::size_t>(std::max(w == 79 ? 44 : w - 54, 0));
    auto cut = [](std::string_view text, std::size_t room) {
        return std::string(services::trim_trailing(text.substr(0, std::min(text.size(), room))));
    };
    std::vector<std::string> main;
    if (file && main_room > 0) {
        const IdentificationBlock& id = state.identification;
        for (std::int32_t i = 0; i < id.count; ++i)
            main.push_back(cut(id.lines[static_cast<std::size_t>(i)], main_room));
    }
    std::vector<std::string> sub;
    if (file && sub_room > 0) {
        for (std::size_t i = 0; i < entry.titles.size() && i < 5; ++i)
            sub.push_back(cut(entry.titles[i], std::min<std::size_t>(sub_room, 132)));
    }
    const std::vector<std::string> captions =
        caption_lines(entry, open, destination->kind == DestinationKind::kSemicolon, destination->width);
    // A page must hold the headings (a file's page puts a blank line under the main
    // and under the sub heading) and one row of the table: a shorter page refuses the
    // table before anything is written, naming the least page length.
    const auto least = static_cast<std::int32_t>(main.size() + sub.size() + captions.size() + (main.empty() ? 0 : 1) +
                                                 (sub.empty() ? 0 : 1) + open.printed_lines.size()) +
                       1;
    if (destination->page_length < least) {
        const bool screen = destination->kind == DestinationKind::kScreen;
        MSGPUT("A page of " + std::to_string(destination->page_length) +
               " lines cannot hold the headings of this print and a row of it:");
        MSGPUT(std::string(screen ? "SET PRINT with a screen height" : "SET PRINT with a page height") +
               " of at least " + std::to_string(least) + " lines prints it.");
        MSGUSE(2);
        ++ts().failed_files;
        // No table is open for output (rows given to this table's number go nowhere).
        state.open = OpenTable{};
        status = 127;
        return;
    }

    // The table is taken: from here on the print state changes. A refused table leaves
    // the rest of it as it was (the continuation and the page numbers of the
    // destinations), so that the next table prints as if it had not been asked for.
    if (state.continuation == 2) state.continuation = 1;
    else if (state.continuation == 3) state.continuation = 0;
    // The destination printed on so far keeps the page number it has reached.
    if (Destination* previous = destination_at(state.page_destination);
        previous != nullptr && state.page_destination != state.selected)
        previous->last_page = services::print_state().page_number;
    state.page_destination = state.selected;
    state.open = std::move(open);

    // Page state of the destination: the headings of the table before are taken away
    // first, so that only this table's are measured against the page.
    INIUNI(destination->unit);
    MAIHDG({}, 0, false);
    SUBHDG({}, 0, false);
    TABHDG({}, 0);
    INIPAG(destination->page_length, destination->width, 1, false);
    // A file appended to numbers its pages on from its last one.
    const bool resume = file && destination->page_reset && destination->append;
    set_heading(MAIHDG, main, file && destination->page_reset);
    if (resume) services::print_state().page_number = destination->resume_page;
    if (file) destination->page_reset = false;
    set_heading(SUBHDG, sub, state.sub_page_reset);
    state.sub_page_reset = false;
    set_heading(TABHDG, captions);
    if (file && !destination->started) {
        status = start_print_file(*destination);
        if (status != 0) {
            // Without its print file the table is not open for output.
            state.open = OpenTable{};
            return;
        }
    }
    state.interrupted = false;
}

void PTLINE(std::int32_t table, std::string_view text, std::int32_t& status) {
    if (!is_open(table)) {
        status = 101;
        return;
    }
    status = 0;
    if (ts().interrupted) return;
    first_output(false);
    page_request(1, 0);
    if (ts().interrupted) return;
    const auto width = static_cast<std::size_t>(open_destination()->width);
    std::string_view line = services::trim_trailing(text);
    line_write(line.substr(0, std::min(line.size(), width)));
}

void PTROWT(std::int32_t table, std::int32_t n, std::int32_t mode, std::int32_t& status) {
    if (!is_open(table)) {
        status = 101;
        return;
    }
    status = 0;
    if (ts().interrupted) return;
    if (mode != 0) mode = 1;
    first_output(mode == 1);
    page_request(n, mode);
}

void PTPCVA(std::int32_t table, std::int32_t line, std::int32_t field, std::string_view text,
            std::int32_t& status) {
    if (!is_open(table)) {
        status = 101;
        return;
    }
    const std::string_view value = services::trim_trailing(text);
    status = 0;
    if (value.empty()) return;
    const Field* definition = nullptr;
    const std::span<char> target = value_target(table, line, field, {FieldType::kText}, 114, -6, definition, status);
    if (status != 0) return;
    services::blank(target);
    std::copy_n(value.begin(), std::min(value.size(), target.size()), target.begin());
}

void PTPIVA(std::int32_t table, std::int32_t line, std::int32_t field, std::int32_t value,
            std::int32_t& status) {
    const Field* definition = nullptr;
    const std::span<char> target = value_target(table, line, field, {FieldType::kInteger}, 107, -2, definition, status);
    if (status != 0) return;
    const std::int32_t needed = decimal_digits(value) + (value < 0 ? 1 : 0);
    if (needed > static_cast<std::int32_t>(target.size())) {
        std::fill(target.begin(), target.end(), '*');
        return;
    }
    if (!platform::edit_i(target, value)) status = -2;
}

void PTPRVA(std::int32_t table, std::int32_t line, std::int32_t field, float value,
            std::int32_t& status) {
    const Field* definition = nullptr;
    const std::span<char> target = value_target(table, line, field, {FieldType::kFixed, FieldType::kExponent}, 113, -4, definition, status);
    if (status != 0) return;
    const std::int32_t d = definition->decimals > 0 ? definition->decimals : 3;
    const double x = value;
    auto stars = [&] { std::fill(target.begin(), target.end(), '*'); };
    if (!std::isfinite(x)) {
        stars();
        return;
    }
    if (definition->type == FieldType::kFixed) {
        // Overflow is decided on the value rounded to d decimals, as the F edit rounds
        // it: a value of at least 0 overflows above (10^(w-1) - 1) / 10^d, a negative one
        // below (1 - 10^(w-2)) / 10^d. So a bound itself fits (99.9 in F4.1, although the
        // single-precision value lies a little above 99.9), and the F edit, which stars
        // exactly the rounded values that need more than w characters, decides it.
        (void)platform::edit_f(target, x, d);
        return;
    }
    platform::edit_e(target, x, d, 1, 2);
}

void PTPUTR(std::int32_t table, std::int32_t line, std::int32_t field, std::string_view text,
            std::int32_t& extent, std::int32_t& status) {
    Field* definition = nullptr;
    PrintedField* place = nullptr;
    status = find_place(table, line, field, definition, place);
    if (status != 0) return;
    if (extent != 1 && extent != 2) extent = 1;
    const std::string_view value = services::trim_trailing(text);
    if (value.empty()) return;
    auto& rows = ts().open.rows;
    if (place == nullptr || place->start < 1 || place->printed_line < 0 ||
        static_cast<std::size_t>(place->printed_line) >= rows.size()) {
        status = -9;
        return;
    }
    std::string& row = rows[static_cast<std::size_t>(place->printed_line)];
    const auto start = static_cast<std::size_t>(place->start - 1);
    const std::size_t end = extent == 1
                                ? start + static_cast<std::size_t>(place->value_width)
                                : static_cast<std::size_t>(open_destination()->width);
    if (start >= row.size() || end <= start) {
        status = -9;
        return;
    }
    const std::size_t room = std::min(end, row.size()) - start;
    row.replace(start, std::min(value.size(), room), value.substr(0, room));
}

void PTROWB(std::int32_t table, std::int32_t& status) {
    if (!is_open(table)) {
        status = 101;
        return;
    }
    status = 0;
    PrintTableState& state = ts();
    OpenTable& open = state.open;
    const Table* entry = table_at(table);
    const Destination* destination = open_destination();
    if (!state.interrupted) {
        first_output(entry->page_change);
        page_request(static_cast<std::int32_t>(open.printed_lines.size()), entry->page_change ? 1 : 0);
    }
    const bool semicolons = destination->kind == DestinationKind::kSemicolon;
    const auto width = static_cast<std::size_t>(destination->width);
    for (std::size_t p = 0; p < open.rows.size(); ++p) {
        std::string& row = open.rows[p];
        if (!state.interrupted) {
            if (semicolons) add_separators(row, open, open.printed_lines[p]);
            line_write(std::string_view(row).substr(0, std::min(width, row.size())));
        }
        std::fill(row.begin(), row.end(), ' ');
    }
}

void PTROWE(std::int32_t table, std::int32_t& mode, std::int32_t& status) {
    if (!is_open(table)) {
        status = 101;
        return;
    }
    status = 0;
    if (mode < 0 || mode > 2) mode = 1;
    if (ts().interrupted) return;
    const Table* entry = table_at(table);
    if (!entry->page_change) {
        if (mode == 1) page_request(0, 0);
        return;
    }
    const std::int32_t heading = services::print_state().table_count;
    if (mode == 1) page_request(0, 1);
    else page_request(heading, mode);
}

void PTNOMC(std::int32_t table, std::int32_t& status) {
    if (!is_open(table)) {
        status = 101;
        return;
    }
    status = 0;
    const Destination* destination = open_destination();
    if (destination->kind == DestinationKind::kScreen || ts().interrupted) return;
    first_output(false);
    page_request(5, 0);
    if (ts().interrupted) return;
    line_write("");
    line_write("");
    line_write("NOMENCLATURE:");
    line_write("");
    const Table* entry = table_at(table);
    std::size_t longest = 0;
    for (std::int32_t l = 0; l < entry->line_count; ++l)
        for (const Field& field : entry->lines[static_cast<std::size_t>(l)])
            longest = std::max(longest, field.caption.size());
    for (std::int32_t l = 0; l < entry->line_count; ++l) {
        for (const Field& field : entry->lines[static_cast<std::size_t>(l)]) {
            if (field.caption.empty()) continue;
            std::string lead = field.caption;
            lead.resize(longest + 5, ' ');
            status = write_wrapped(lead, field.text);
            if (status != 0) return;
        }
    }
}

bool PTPEND() { return ts().interrupted; }

void PTPFTX(std::int32_t status, std::span<char> text) {
    std::string_view message;
    std::string rendered;
    if (status >= 1 && status <= static_cast<std::int32_t>(kStatusTexts.size())) {
        message = kStatusTexts[static_cast<std::size_t>(status - 1)];
    } else if (status >= -9 && status <= -1) {
        message = kNegativeTexts[static_cast<std::size_t>(-status - 1)];
    } else {
        // The template "MESSAGE OUT OF RANGE, REQUESTED NR = $$$$$$$$$" filled with the
        // number, written here directly so that a message being built is not touched.
        rendered = "MESSAGE OUT OF RANGE, REQUESTED NR = " + platform::edit_i(status, 9);
        message = rendered;
    }
    std::string stored(kStatusTextWidth, ' ');
    services::copy_padded(stored, message);
    if (rendered.size() > stored.size()) stored = rendered;
    services::copy_padded(text, stored);
}
