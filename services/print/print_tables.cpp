// services/print/print_tables.cpp
//
// Print-table definitions: the definition calls, the pools their texts and fields take
// slots from, and the layout of the record's fields into columns. See print_tables.hpp.
#include "services/print/print_tables.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "services/print/print_table_state.hpp"
#include "services/utility/text_trim.hpp"

namespace services::print_detail {

// Hands the table's share of the three pools back before blanking it, because the blanked entry no
// longer knows how many slots it held. A number that table_at does not find changes nothing.
// slots_used stays as it is, so the emptied slot is a gap that PTDEFB fills first.
void delete_table(std::int32_t number) {
    PrintTableState& state = table_state();
    Table* table = table_at(number);
    if (table == nullptr) return;
    state.fields_used -= table->field_slots;
    state.captions_used -= table->caption_slots;
    state.texts_used -= table->text_slots;
    *table = Table{};
    // The open table refers to record lines and fields by index, so it must be closed together
    // with the definition those indexes point into.
    if (state.open.table == number) state.open = OpenTable{};
    if (state.defining == number) state.defining = 0;
}

}  // namespace services::print_detail

namespace {

using namespace services::print_detail;

// The table under definition for a definition call: 8 none, 17 another one.
std::int32_t check_defining(std::int32_t number, Table*& table) {
    // Only one table can be under definition in the whole module. PTDEFE clears the number, so a
    // finished table is refused here with 8 and can no longer be changed. The pointer is
    // meaningful only when the result is 0.
    const PrintTableState& state = table_state();
    if (state.defining == 0) return 8;
    if (number != state.defining) return 17;
    table = table_at(number);
    return table == nullptr ? 8 : 0;
}

// Checks for a call on the open record: 35 no record open, 38 its lines not yet given.
std::int32_t check_record(const Table& table) {
    // PTCOLE closes the record, so from then on field calls get 35 and the computed layout stays
    // as it is.
    if (!table.record_open) return 35;
    if (table.line_count < 1) return 38;
    return 0;
}

// Checks for a call on a field of the open record: 35, 38, 39 and (field given) 45.
std::int32_t check_field(const Table& table, std::int32_t line, std::int32_t field) {
    if (const std::int32_t status = check_record(table); status != 0) return status;
    if (line < 1 || line > table.line_count) return 39;
    // Counts the fields defined so far, so a field must have gone through PTCOLD before its width
    // or placement can be set.
    const auto count = static_cast<std::int32_t>(table.lines[static_cast<std::size_t>(line - 1)].size());
    if (field < 1 || field > count) return 45;
    return 0;
}

// Applies while a field's width is still 0, which means PTCOLX has not set it, as that call
// refuses widths below 1.
std::int32_t default_width(FieldType type) {
    return type == FieldType::kInteger || type == FieldType::kText ? 8 : 10;
}

// Does no range check of its own: line and field are 1-based and must have passed check_field
// first.
Field& field_of(Table& table, std::int32_t line, std::int32_t field) {
    return table.lines[static_cast<std::size_t>(line - 1)][static_cast<std::size_t>(field - 1)];
}

// Compares trimmed names exactly, upper and lower case being different, and returns the 1-based
// table number or 0. Names stay unique because PTDEFB returns the existing table instead of
// defining a second one.
std::int32_t find_table(std::string_view name) {
    const std::string text = trimmed(name);
    for (std::int32_t i = 1; i <= kMaxTables; ++i) {
        const Table* table = table_at(i);
        if (table != nullptr && table->name == text) return i;
    }
    return 0;
}

// ---- Layout of the record -------------------------------------------------------------

// The slot and value width of each field, laid out as in mode 4: field 1 of each line in
// column 1 and every further field one blank after the previous one.
void lay_out_in_sequence(Table& table) {
    for (std::int32_t l = 0; l < table.line_count; ++l) {
        std::int32_t column = 1;
        for (Field& field : table.lines[static_cast<std::size_t>(l)]) {
            field.value_width = field.width > 0 ? field.width : default_width(field.type);
            field.slot_width = std::max(field.value_width, static_cast<std::int32_t>(field.caption.size()));
            field.slot_start = column;
            column += field.slot_width + 1;
        }
    }
}

// Last column taken by the line, 0 for an empty one. It relies on the fields being stored from
// left to right.
std::int32_t line_end(const std::vector<Field>& line) {
    return line.empty() ? 0 : line.back().slot_start + line.back().slot_width - 1;
}

// Moves the slots only. The value columns are derived from them in place_values, so every shift
// has to come before that call.
void shift_line(std::vector<Field>& line, std::int32_t by) {
    for (Field& field : line) field.slot_start += by;
}

// Mode 3: columns counted from the right end of each line, each as wide as its widest
// slot; the slots take the whole column.
void lay_out_columns(Table& table) {
    std::size_t columns = 0;
    for (std::int32_t l = 0; l < table.line_count; ++l)
        columns = std::max(columns, table.lines[static_cast<std::size_t>(l)].size());
    std::vector<std::int32_t> widths(columns, 0);  // from the right
    for (std::int32_t l = 0; l < table.line_count; ++l) {
        const auto& line = table.lines[static_cast<std::size_t>(l)];
        for (std::size_t i = 0; i < line.size(); ++i) {
            const std::size_t from_right = line.size() - 1 - i;
            widths[from_right] = std::max(widths[from_right], line[i].slot_width);
        }
    }
    std::vector<std::int32_t> starts(columns, 0);  // from the right
    std::int32_t column = 1;
    // Runs from the highest index down, because that is the leftmost column and the start columns
    // add up from the left.
    for (std::size_t j = columns; j-- > 0;) {
        starts[j] = column;
        column += widths[j] + 1;
    }
    for (std::int32_t l = 0; l < table.line_count; ++l) {
        auto& line = table.lines[static_cast<std::size_t>(l)];
        for (std::size_t i = 0; i < line.size(); ++i) {
            const std::size_t from_right = line.size() - 1 - i;
            line[i].slot_start = starts[from_right];
            line[i].slot_width = widths[from_right];
        }
    }
}

// Mode 2: each line that holds a field placed against a field of another line moves as a
// whole so that the two fields line up; returns 68 when the lines depend on each other in
// a circle, 45 when a reference field does not exist.
std::int32_t lay_out_aligned(Table& table) {
    const auto lines = static_cast<std::size_t>(table.line_count);
    // The first field of a line with method 1 to 3 decides where the whole line goes; -1 marks a
    // line without one, which keeps its place from the sequence layout.
    std::vector<int> anchor(lines, -1);
    for (std::size_t l = 0; l < lines; ++l) {
        const auto& line = table.lines[l];
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i].method >= 1 && line[i].method <= 3) {
                anchor[l] = static_cast<int>(i);
                break;
            }
        }
    }
    std::vector<bool> placed(lines, false);
    for (std::size_t l = 0; l < lines; ++l) placed[l] = anchor[l] < 0;
    bool progress = true;
    while (progress) {
        progress = false;
        for (std::size_t l = 0; l < lines; ++l) {
            if (placed[l]) continue;
            Field& field = table.lines[l][static_cast<std::size_t>(anchor[l])];
            const auto ref_line = static_cast<std::size_t>(field.ref_line - 1);
            // PTCOLW may have lowered the number of lines after PTCOLF accepted the reference, so
            // the line is checked again here.
            if (ref_line >= lines) return 39;
            if (!placed[ref_line]) continue;
            const auto& reference_line = table.lines[ref_line];
            // PTCOLF accepts a reference to a field not yet defined; whether it exists is settled
            // only here.
            if (field.ref_field < 1 || static_cast<std::size_t>(field.ref_field) > reference_line.size())
                return 45;
            const Field& ref = reference_line[static_cast<std::size_t>(field.ref_field - 1)];
            // Method 1 lines up the left edges, 2 the centres and 3 the right edges. Against a
            // slot at column 10 of width 12, a slot of width 8 goes to column 10, 12 or 14. A slot
            // wider than its reference can end up left of column 1, which lay_out evens out
            // afterwards.
            std::int32_t wanted = ref.slot_start;
            if (field.method == 2) wanted = ref.slot_start + (ref.slot_width - field.slot_width) / 2;
            if (field.method == 3) wanted = ref.slot_start + ref.slot_width - field.slot_width;
            shift_line(table.lines[l], wanted - field.slot_start);
            placed[l] = true;
            progress = true;
        }
    }
    for (std::size_t l = 0; l < lines; ++l)
        if (!placed[l]) return 68;
    return 0;
}

// Places the values in their slots: right-aligned, or centred where the field is centred
// in a column or under another field.
void place_values(Table& table) {
    for (std::int32_t l = 0; l < table.line_count; ++l) {
        for (Field& field : table.lines[static_cast<std::size_t>(l)]) {
            const bool centred = table.mode == 3 || (table.mode == 2 && field.method == 2);
            // With a value 8 wide in a slot of 13 the room is 5: right-aligned, the value starts 5
            // columns into the slot, centred 2 columns in, the odd blank going to the right.
            const std::int32_t room = field.slot_width - field.value_width;
            field.start = field.slot_start + (centred ? room / 2 : room);
        }
    }
}

// Computes the slots from scratch, arranges them by mode, moves the record to column 1 and places
// the values last. Each line must hold at least one field, which PTCOLE checks first. A status
// other than 0 can leave the table partly laid out, so the caller passes a copy.
std::int32_t lay_out(Table& table) {
    if (table.mode == 1) return 64;
    if (table.mode < 2 || table.mode > 4) return 63;
    lay_out_in_sequence(table);
    if (table.mode == 2) {
        if (const std::int32_t status = lay_out_aligned(table); status != 0) return status;
    } else if (table.mode == 3) {
        lay_out_columns(table);
    } else {
        // Mode 4 makes all lines end in the same column: with line ends at 17 and 26, the first
        // line moves right by 9.
        std::int32_t longest = 0;
        for (std::int32_t l = 0; l < table.line_count; ++l)
            longest = std::max(longest, line_end(table.lines[static_cast<std::size_t>(l)]));
        for (std::int32_t l = 0; l < table.line_count; ++l) {
            auto& line = table.lines[static_cast<std::size_t>(l)];
            shift_line(line, longest - line_end(line));
        }
    }
    // Aligning can push a line left of column 1. If the leftmost slot is at -3, every line moves
    // by 4, so the record starts in column 1 and the alignment between lines is kept.
    std::int32_t leftmost = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t l = 0; l < table.line_count; ++l)
        for (const Field& field : table.lines[static_cast<std::size_t>(l)])
            leftmost = std::min(leftmost, field.slot_start);
    std::int32_t width = 0;
    for (std::int32_t l = 0; l < table.line_count; ++l) {
        auto& line = table.lines[static_cast<std::size_t>(l)];
        shift_line(line, 1 - leftmost);
        // Slots may touch but not overlap: after a slot ending in column 9 the next may start in
        // column 10, while a start in column 9 gives 65.
        for (std::size_t i = 1; i < line.size(); ++i)
            if (line[i].slot_start <= line[i - 1].slot_start + line[i - 1].slot_width - 1) return 65;
        width = std::max(width, line_end(line));
    }
    place_values(table);
    table.table_width = width;
    return 0;
}

}  // namespace

// Takes a table slot and opens it for the definition calls, which must follow in the order PTCOLB,
// PTCOLD for the fields, PTCOLE, PTDEFE. When the status is not 0, table and existed are left
// untouched.
void PTDEFB(std::string_view name, std::int32_t mode, std::int32_t& table, bool& existed,
            std::int32_t& status) {
    PrintTableState& state = table_state();
    if (state.defining != 0) {
        status = 7;
        return;
    }
    // The length is taken before trimming, so a 3-character name padded to 12 with blanks is
    // refused with 4.
    if (name.empty() || name.size() > 10) {
        status = 4;
        return;
    }
    if (mode < 1 || mode > 4) {
        status = 5;
        return;
    }
    if (is_blank(name)) {
        status = 6;
        return;
    }
    status = 0;
    // A known name gives back its table as it stands: the mode passed is ignored and no definition
    // is opened. The caller has to skip the definition calls when existed is true, as they would
    // answer 8.
    if (const std::int32_t found = find_table(name); found != 0) {
        table = found;
        existed = true;
        return;
    }
    // The first empty slot, a new slot while fewer than 5 exist, or the slot after the
    // most recently defined one.
    std::int32_t slot = 0;
    for (std::int32_t i = 1; i <= state.slots_used && slot == 0; ++i)
        if (table_at(i) == nullptr) slot = i;
    if (slot == 0 && state.slots_used < kMaxTables) slot = ++state.slots_used;
    bool replace = false;
    if (slot == 0) {
        // Goes round the five slots: after slot 2 comes 3, after slot 5 comes 1. All five are in
        // use at this point, so there is a table to replace.
        slot = state.last_defined % kMaxTables + 1;
        replace = true;
    }
    // Counts the slots the replaced table will give back before deleting it, so a refusal with 44
    // leaves the old table in place. With 198 fields used and 6 held by the old table, 198 - 6 + 4
    // = 196 fits the pool of 200.
    const std::int32_t freed = replace ? table_at(slot)->field_slots : 0;
    if (state.fields_used - freed + kDefaultFieldsPerTable > kFieldPool) {
        status = 44;
        return;
    }
    if (replace) delete_table(slot);
    Table& entry = state.tables[static_cast<std::size_t>(slot - 1)];
    entry = Table{};
    entry.name = trimmed(name);
    entry.mode = mode;
    entry.state = TableState::kDefining;
    // The default fields are only charged to the pool; no entries are made in the record lines.
    // Keeping them in field_slots lets delete_table return them too.
    entry.field_slots = kDefaultFieldsPerTable;
    state.fields_used += kDefaultFieldsPerTable;
    state.defining = slot;
    state.last_defined = slot;
    table = slot;
    existed = false;
}

// Needs only a table under definition, so titles may be given before, between or after the record
// calls; they keep the order of the calls.
void PTTITL(std::int32_t table, std::string_view title, std::int32_t& status) {
    Table* entry = nullptr;
    status = check_defining(table, entry);
    if (status != 0) return;
    if (static_cast<std::int32_t>(entry->titles.size()) >= kMaxTitles) {
        status = 9;
        return;
    }
    const std::string text = trimmed(title);
    if (text.empty()) {
        status = 6;
        return;
    }
    if (static_cast<std::int32_t>(text.size()) > kMaxTextLength) {
        status = 10;
        return;
    }
    if (is_blank(text)) {
        status = 87;
        return;
    }
    const std::int32_t pieces = text_pieces(text.size());
    PrintTableState& state = table_state();
    if (state.texts_used + pieces > kTextPool) {
        status = 16;
        return;
    }
    // The module's count and the table's own must grow by the same amount, since delete_table
    // later subtracts the table's count from the module's.
    state.texts_used += pieces;
    entry->text_slots += pieces;
    entry->titles.push_back(text);
}

void PTCOLB(std::int32_t table, std::int32_t& status) {
    Table* entry = nullptr;
    status = check_defining(table, entry);
    if (status != 0) return;
    if (entry->record_open) {
        status = 28;
        return;
    }
    // The line count stays above 0 after PTCOLE, so a table gets one record only.
    if (entry->line_count > 0) {
        status = 29;
        return;
    }
    entry->record_open = true;
    // Starts with one line, so a single-line record needs no PTCOLW.
    entry->line_count = 1;
}

void PTCOLW(std::int32_t table, std::int32_t lines, std::int32_t& status) {
    Table* entry = nullptr;
    status = check_defining(table, entry);
    if (status != 0) return;
    if (!entry->record_open) {
        status = 35;
        return;
    }
    if (lines < 1 || lines > kMaxRecordLines) {
        status = 30;
        return;
    }
    entry->line_count = lines;
}

void PTCOLD(std::int32_t table, std::int32_t line, std::int32_t field, std::string_view caption,
            std::string_view text, std::string_view type, std::int32_t& status) {
    Table* entry = nullptr;
    status = check_defining(table, entry);
    if (status != 0) return;
    status = check_record(*entry);
    if (status != 0) return;
    if (line < 1 || line > entry->line_count) {
        status = 39;
        return;
    }
    auto& fields = entry->lines[static_cast<std::size_t>(line - 1)];
    const auto count = static_cast<std::int32_t>(fields.size());
    // Tested before the order of the fields, so field 37 gives 40 however few fields the line has.
    if (field >= kMaxFieldsPerLine + 1) {
        status = 40;
        return;
    }
    if (field < 1) {
        status = 41;
        return;
    }
    // Fields must be defined in order without gaps, because their position in the vector is their
    // number. With two fields defined, only field 3 is accepted; 2 gives 42 and 4 gives 43.
    if (field <= count) {
        status = 42;
        return;
    }
    if (field != count + 1) {
        status = 43;
        return;
    }
    const std::string_view kind = services::trim_trailing(type);
    FieldType field_type;
    if (kind == "I") field_type = FieldType::kInteger;
    else if (kind == "F") field_type = FieldType::kFixed;
    else if (kind == "E") field_type = FieldType::kExponent;
    else if (kind == "A") field_type = FieldType::kText;
    else if (kind == "DF") field_type = FieldType::kDoubleFixed;
    else if (kind == "DE") field_type = FieldType::kDoubleExponent;
    else {
        status = 26;
        return;
    }
    const std::string caption_text = trimmed(caption);
    const std::string explanation = trimmed(text);
    if (static_cast<std::int32_t>(caption_text.size()) > kMaxCaption) {
        status = 47;
        return;
    }
    if (static_cast<std::int32_t>(explanation.size()) > kMaxTextLength) {
        status = 53;
        return;
    }
    PrintTableState& state = table_state();
    // A field without a caption takes no slot of the caption pool.
    const std::int32_t captions = caption_text.empty() ? 0 : 1;
    const std::int32_t pieces = text_pieces(explanation.size());
    // All three pools are checked before any count is raised, so a refused field leaves the counts
    // as they were.
    if (state.fields_used + 1 > kFieldPool) {
        status = 44;
        return;
    }
    if (state.captions_used + captions > kCaptionPool) {
        status = 49;
        return;
    }
    if (state.texts_used + pieces > kTextPool) {
        status = 16;
        return;
    }
    state.fields_used += 1;
    state.captions_used += captions;
    state.texts_used += pieces;
    entry->field_slots += 1;
    entry->caption_slots += captions;
    entry->text_slots += pieces;
    Field definition;
    definition.caption = caption_text;
    definition.text = explanation;
    definition.type = field_type;
    fields.push_back(definition);
}

void PTCOLX(std::int32_t table, std::int32_t line, std::int32_t field, std::int32_t width,
            std::int32_t decimals, std::int32_t& status) {
    Table* entry = nullptr;
    status = check_defining(table, entry);
    if (status != 0) return;
    status = check_field(*entry, line, field);
    if (status != 0) return;
    Field& target = field_of(*entry, line, field);
    switch (target.type) {
        case FieldType::kInteger:
            if (width < 1 || width > 20) status = 31;
            break;
        case FieldType::kText:
            if (width < 1 || width > 72) status = 34;
            break;
        case FieldType::kFixed:
        case FieldType::kDoubleFixed:
            // The width must exceed the decimals by at least 2: width 5 takes 3 decimals, while 4
            // decimals give 67.
            if (width < 3 || width > 20) status = 33;
            else if (decimals + 1 >= width) status = 67;
            break;
        case FieldType::kExponent:
        case FieldType::kDoubleExponent:
            if (width < 7 || width > 20) status = 33;
            break;
    }
    if (status != 0) return;
    target.width = width;
    if (target.type != FieldType::kInteger && target.type != FieldType::kText)
        target.decimals = std::max(decimals, 0);
}

// Records the placement only; the columns are worked out in PTCOLE, where mode 2 alone uses
// methods 1 to 3. A second call for the same field replaces its placement.
void PTCOLF(std::int32_t table, std::int32_t line, std::int32_t field, std::int32_t method,
            std::int32_t ref_line, std::int32_t ref_field, std::int32_t& status) {
    Table* entry = nullptr;
    status = check_defining(table, entry);
    if (status != 0) return;
    if (!entry->record_open) {
        status = 35;
        return;
    }
    if (entry->mode == 1) {
        status = 71;
        return;
    }
    status = check_field(*entry, line, field);
    if (status != 0) return;
    if (line == 1 && field == 1) {
        status = 66;
        return;
    }
    if (method < 1 || method > 5) {
        status = 54;
        return;
    }
    if (ref_line < 1 || ref_line > entry->line_count) {
        status = 39;
        return;
    }
    // Checks the range but not whether the field exists, so a field may be placed against one that
    // is defined later.
    if (ref_field < 1 || ref_field > kMaxFieldsPerLine) {
        status = 45;
        return;
    }
    // Method 4 ties a field to its right neighbour and method 5 to its left one, both on the same
    // line, while methods 1 to 3 need a field of another line.
    if (method == 4 && (ref_line != line || ref_field != field + 1)) {
        status = 60;
        return;
    }
    if (method == 5 && (ref_line != line || ref_field != field - 1)) {
        status = 61;
        return;
    }
    if (method <= 3 && ref_line == line) {
        status = 59;
        return;
    }
    // The chain of references must not lead back to the field.
    std::int32_t l = ref_line;
    std::int32_t f = ref_field;
    // Follows the references until a field is undefined or has no placement. The number of steps
    // is bounded by the 8 * 36 possible fields, so the walk ends in any case.
    for (std::int32_t steps = 0; steps <= kMaxRecordLines * kMaxFieldsPerLine; ++steps) {
        if (l == line && f == field) {
            status = 68;
            return;
        }
        const auto& fields = entry->lines[static_cast<std::size_t>(l - 1)];
        if (f > static_cast<std::int32_t>(fields.size())) break;
        const Field& next = fields[static_cast<std::size_t>(f - 1)];
        if (next.method == 0) break;
        l = next.ref_line;
        f = next.ref_field;
    }
    Field& target = field_of(*entry, line, field);
    target.method = method;
    target.ref_line = ref_line;
    target.ref_field = ref_field;
}

void PTCOLE(std::int32_t table, std::int32_t& status) {
    Table* entry = nullptr;
    status = check_defining(table, entry);
    if (status != 0) return;
    status = check_record(*entry);
    if (status != 0) return;
    for (std::int32_t l = 0; l < entry->line_count; ++l) {
        if (entry->lines[static_cast<std::size_t>(l)].empty()) {
            status = 55;
            return;
        }
    }
    // The layout works on a copy, so a failure leaves the record open and unchanged; the caller
    // can correct widths or placements and call PTCOLE again.
    Table candidate = *entry;
    status = lay_out(candidate);
    if (status != 0) return;
    candidate.record_open = false;
    *entry = candidate;
}

void PTDEFE(std::int32_t table, std::int32_t& status) {
    Table* entry = nullptr;
    status = check_defining(table, entry);
    if (status != 0) return;
    // Refuses a table whose record was never begun or is still open, so a defined table has a
    // finished layout.
    if (entry->record_open || entry->line_count < 1) {
        status = 74;
        return;
    }
    entry->state = TableState::kDefined;
    // Frees the module for the next PTDEFB, which answers 7 as long as a definition is open.
    table_state().defining = 0;
}

void PTDELN(std::string_view name, std::int32_t& status) {
    const std::int32_t found = find_table(name);
    if (found == 0) {
        status = 121;
        return;
    }
    status = 0;
    delete_table(found);
}

// Looks the table up by number rather than through check_defining, so the switch can still be
// changed after PTDEFE.
void PTCNT(std::int32_t table, bool page_change, std::int32_t& status) {
    Table* entry = table_at(table);
    if (entry == nullptr) {
        status = 15;
        return;
    }
    status = 0;
    entry->page_change = page_change;
}
