// toolkit/items/matrix.cpp
//
// The Matrix: a table of up to ten typed columns and any number of rows, each column
// a vector in the value store under its own Ident. In line mode the table is edited
// with actions (INCLUDE, EXCLUDE, INSERT-BEFORE, OVERWRITE, ONLY, LIST), one value
// per column for each row, and numeric groups in one-column matrices; each column's
// values are typed and validated through a hidden input field of the column.
#include <algorithm>
#include <cmath>

#include "toolkit/core/output.hpp"
#include "toolkit/core/text_format.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit/items/item_classes.hpp"

namespace toolkit::items {

namespace {

// The line factor of the layout units before the window interface measures them.
constexpr float kInitialLineFactor = 0.6f;

// One bit for each attribute code a Matrix takes. accepts and answers both test this mask, so a
// new attribute needs its bit here as well as handling in set_own and get_own.
constexpr Mask kMatrixMask =
    mask(kAttrAction, kAttrActTxt, kAttrAppDef, kAttrCbkAcc, kAttrCbkHlp, kAttrDefault, kAttrHelpKey,
         kAttrIdent, kAttrIfAppState, kAttrIfFlag, kAttrIfState, kAttrJnlNewline, kAttrPosLab, kAttrPrompt,
         kAttrValidate, kAttrValidateState, kAttrBounds, kAttrLength, kAttrType, kAttrWidth, kAttrHeight,
         kAttrNoLabel, kAttrPosInp);

// The values index the name tables of upper_name and mixed_name and the kWhat sentences in help,
// so all of them must keep this order. kInitial means that no action is in effect yet: in that
// state the next value takes the default action, or an action must be chosen first when
// action_required is set.
enum : std::int32_t { kInitial = 0, kExclude = 1, kInclude = 2, kInsert = 3, kOnly = 4, kOverwrite = 5 };

// Gives the form written to the journal and offered as the default by current_text. A number
// outside 0 to 5 gives question marks rather than reading past the table.
const char* upper_name(std::int32_t a) {
    static constexpr const char* k[] = {"INITIAL", "EXCLUDE", "INCLUDE", "INSERT", "ONLY", "OVERWRITE"};
    return a >= 0 && a <= 5 ? k[a] : "???????";
}
// The same lookup for the prompt, where prompt_suffix shows the action in effect, such as
// "(Include)".
const char* mixed_name(std::int32_t a) {
    static constexpr const char* k[] = {"Initial", "Exclude", "Include", "Insert", "Only", "Overwrite"};
    return a >= 0 && a <= 5 ? k[a] : "???????";
}

// The action words at the first column, in their command forms.
const TextList& action_words() {
    // choose_action compares the chosen text, not its index, so the order here carries no meaning
    // and GROUP can be appended to a copy of the list for one-column matrices.
    static const TextList words = {"EXCLUDE", "INCLUDE", "INSERT-BEFORE", "ONLY", "OVERWRITE", "LIST"};
    return words;
}

// expected_input cuts the action word out of each line by skipping the first three characters and
// stopping at the next blank. A line must therefore keep its three leading spaces and start with
// the bare word, or filtering the help by a pattern no longer finds it.
const char* kActionLines[] = {
    "   EXCLUDE                 Exclude the next value(s).",
    "   INCLUDE                 Include the next value(s) after the last.",
    "   INSERT-BEFORE <value>   Insert the next value(s) before <value>.",
    "   OVERWRITE     <value>   Start overwriting values from <value>.",
    "   ONLY                    Clear the contents and start including.",
    "   LIST                    List the contents of the matrix.",
};

// Integer columns are left out on purpose of the test: cell_matches compares those as text, and
// only real and double columns as numbers.
bool numeric_column(std::int32_t vt) { return vt == kValueReal || vt == kValueDouble; }

}  // namespace

bool MatrixItem::accepts(std::int32_t code) const { return (kMatrixMask & bit(code)) != 0; }
// The action attribute can be set but is not reported back; get_own has no case of its own for it.
bool MatrixItem::answers(std::int32_t code) const { return accepts(code) && code != kAttrAction; }

// Returns 0 when the value has the wrong kind or holds an unknown word, and 1 when it was taken.
// Codes that are not the Matrix's own go on to set_content or set_common.
std::int32_t MatrixItem::set_own(std::int32_t code, const UxAttrValue& v) {
    switch (code) {
        case kAttrAction: {
            if (v.kind != UxAttrValue::kList) return 0;
            static const TextList kWords = {"ONLY", "INCLUDE", "EXCLUDE", "INSERT", "OVERWRITE", "REQUIRED", "NONE"};
            for (const auto& w : v.list) {
                // The case numbers are positions in kWords, so the two must change together.
                // REQUIRED keeps the default action and only demands an explicit choice, while
                // NONE also takes the default away. For example, "EXCLUDE, REQUIRED" leaves
                // kExclude as the default, which a default token can then confirm in tty_input.
                switch (UxListAbbrevChoose(kWords, w)) {
                    case 0: default_action = kOnly; break;
                    case 1: default_action = kInclude; break;
                    case 2: default_action = kExclude; break;
                    case 3: default_action = kInsert; break;
                    case 4: default_action = kOverwrite; break;
                    case 5: action_required = true; break;
                    case 6: default_action = kInitial; action_required = true; break;
                    default: return 0;
                }
            }
            return 1;
        }
        case kAttrType:
            if (v.kind != UxAttrValue::kTypes) return 0;
            column_types = v.types;
            return 1;
        case kAttrBounds:
            if (v.kind != UxAttrValue::kBounds) return 0;
            bounds = v.bounds;
            return 1;
        case kAttrLength:
            return take_integer(v, length);
        case kAttrWidth:
            return take_integer(v, width);
        case kAttrHeight: case kAttrNoLabel: case kAttrPosInp:
            return set_content(*this, content, code, v);
        default:
            return set_common(*this, code, v);
    }
}

bool MatrixItem::get_own(std::int32_t code, UxAttrValue& r) {
    switch (code) {
        case kAttrType: {
            r = UxAttrValue{};
            r.kind = UxAttrValue::kTypes;
            r.types = column_types;
            // The whole array of ten types is always reported, whatever number of columns set_up
            // ends up with.
            r.type_count = 10;
            return true;
        }
        case kAttrBounds: r = UxAttrValue::Bounds(bounds); return true;
        case kAttrLength: r = UxAttrValue::Integer(length); return true;
        case kAttrWidth: r = UxAttrValue::Integer(width); return true;
        case kAttrHeight: case kAttrNoLabel: case kAttrPosInp: return get_content(content, code, r);
        default: return get_common(*this, code, r);
    }
}

// Column fields hold the value last typed into them, so the copy needs fields of its own. The list
// is emptied first so that it does not go on pointing at the source's fields, and each copied
// field gets the new matrix as its parent. An unfinished group is not carried over.
TypedItem* MatrixItem::clone(Item* new_parent) const {
    MatrixItem* c = clone_as(*this, new_parent);
    c->column_fields.clear();
    for (InputFieldItem* f : column_fields) {
        auto* copy = static_cast<InputFieldItem*>(UxMenuItemCopy(f, nullptr));
        copy->parent = c;
        c->column_fields.push_back(copy);
    }
    c->group_state = 0;
    return c;
}

// Checks the definition and builds the hidden column fields, once. The methods that need the
// columns call it first, so the mark is set before the work and later calls return at once.
// Definition errors are gathered into a single message and do not stop the matrix from being built
// with the columns that are usable.
void MatrixItem::set_up() {
    if (set_up_done) return;
    set_up_done = true;
    const std::size_t n = ident.size(), m = label.size(), p = prompt.size();
    std::string errors;
    // Label 0 belongs to the box and label j + 1 to column j, hence one label more than there are
    // Idents.
    if (m != n + 1)
        errors += std::string("The number of Idents and Labels do not match in Matrix\n") +
                  "The first Label identifies is assigned to the box itself\n" +
                  "The remaining Labels must match Idents one for one\n";
    if (n > 10 || (m > 0 && m - 1 > 10))
        errors += std::string("Too many columns in Matrix.\n") +
                  toolkit::format_text("The maximal number of columns in a Matrix is: %d\n", 10);
    TextList prompts = prompt;
    if (p > 0 && p != n) {
        errors += std::string("Illegal number of Prompts in Matrix. ") +
                  "The number of Prompts and Idents must be equal.\n" + "The Prompts are ignored.\n";
        for (std::size_t k = 0; k < p; ++k)
            errors += toolkit::format_text("Prompt %2d :   %s\n", static_cast<int>(k), prompt[k].c_str());
        prompts.clear();
    }
    // Any error also lists the Idents and Labels, at most ten of each, so that the mismatch can be
    // seen in the message itself.
    if (!errors.empty()) {
        for (std::size_t k = 0; k < n && k < 10; ++k)
            errors += toolkit::format_text("Ident  %2d :   %s\n", static_cast<int>(k), ident[k].c_str());
        for (std::size_t k = 0; k < m && k < 10; ++k)
            errors += toolkit::format_text("Label  %2d :   %s\n", static_cast<int>(k), label[k].c_str());
        toolkit::issue_message(toolkit::kChannelError, errors);
    }
    // The column count is the smallest of labels less one, Idents and ten. With 3 Idents and 3
    // Labels it is min(2, 3, 10) = 2, so the third Ident gets no column. Without labels there are
    // no columns and tty_input refuses all input. The cap also keeps j inside the ten column types
    // and label[j + 1] inside the labels.
    std::size_t cols = m > 0 ? m - 1 : 0;
    cols = std::min({cols, n, std::size_t{10}});
    columns = static_cast<std::int32_t>(cols);
    column_fields.clear();
    for (std::size_t j = 0; j < cols; ++j) {
        // The field is created without a parent and then pointed at the matrix by hand, as clone
        // does too. It is reached through column_fields.
        InputFieldItem* f = new_input_field(nullptr, column_types[j]);
        f->parent = this;
        f->in_matrix = true;
        f->label = {label[j + 1]};
        if (!prompts.empty()) f->prompt = {prompts[j]};
        if (length > 0) f->length = length;
        if (width > 0) f->width = width;
        // Bounds are passed on only for column types in the range from kValueInteger to
        // kValueDouble, which relies on the order of those constants. Columns beyond the end of
        // the bounds list stay unbounded.
        if (j < bounds.size() && column_types[j] >= kValueInteger && column_types[j] <= kValueDouble)
            f->bounds = bounds[j];
        column_fields.push_back(f);
    }
    column_values.assign(cols, TextList{});
    place_column_fields(kInitialLineFactor);
}

// Stacks the column fields below the table, one row apart, with their inputs aligned behind the
// longest label. With the label at (1, 1), height 5, factor 0.6 and a label shown, the first row
// is 1 + 3 + 0.45 + 0.6 = 5.05 and the second 6.05; a longest label of 4 characters puts the
// inputs at 1 + 3 + 4 = 8. The factor is a parameter so that the placing can be repeated with
// another one.
void MatrixItem::place_column_fields(float line_factor) {
    std::size_t longest = 0;
    for (const InputFieldItem* f : column_fields)
        if (!f->label.empty()) longest = std::max(longest, f->label.front().size());
    const std::array<float, 2> at = pos_lab ? *pos_lab : std::array<float, 2>{1, 1};
    const float row = at[1] + static_cast<float>(content.height) * line_factor + 0.45f +
                      (content.no_label ? 0.0f : line_factor);
    for (std::size_t j = 0; j < column_fields.size(); ++j) {
        InputFieldItem* f = column_fields[j];
        f->pos_lab = std::array<float, 2>{at[0], row + static_cast<float>(j)};
        f->pos_inp = std::array<float, 2>{at[0] + 3 + static_cast<float>(longest), row + static_cast<float>(j)};
    }
}

// The position counts from 1 and the row goes in before it; 0 or a position past the last row
// appends. With 3 rows, position 2 gives index 1, between the first and second rows. The row must
// hold a value for every column, since all columns grow together and must stay as long as the row
// count.
void MatrixItem::add_row(std::int32_t position, const TextList& row) {
    const std::size_t at = position <= 0 || position > rows ? static_cast<std::size_t>(rows)
                                                            : static_cast<std::size_t>(position - 1);
    for (std::int32_t j = 0; j < columns; ++j) {
        auto& col = column_values[static_cast<std::size_t>(j)];
        col.insert(col.begin() + static_cast<std::ptrdiff_t>(at), row[static_cast<std::size_t>(j)]);
    }
    ++rows;
}

// Unlike the position of add_row, r counts from 0. It must name an existing row, as nothing is
// checked here.
void MatrixItem::remove_row(std::int32_t r) {
    for (auto& col : column_values) col.erase(col.begin() + r);
    --rows;
}

// Decides whether a typed value means a given cell. A wildcard is matched as a pattern, real and
// double columns compare by number so that 1.0 finds 1.00, and other columns compare as text
// without regard to case. A real value that cannot be read as a number matches nothing.
bool MatrixItem::cell_matches(std::int32_t column, std::string_view typed, std::string_view cell) const {
    if (UxStrHasWildcard(typed)) return UxStrMatch(typed, cell, 0) == 1;
    if (numeric_column(column_types[static_cast<std::size_t>(column)])) {
        double a = 0, b = 0;
        return UxReadDouble(typed, a) && UxReadDouble(cell, b) && a == b;
    }
    return toolkit::equal_no_case(typed, cell);
}

// Takes one complete row and either picks the target row, while selecting, or carries out the
// current action on the table. Both value_input and group_input end here, so a group behaves like
// the same values typed one after another.
std::int32_t MatrixItem::apply_row(const TextList& row) {
    auto matches = [&](std::int32_t r) {
        for (std::int32_t j = 0; j < columns; ++j)
            if (!cell_matches(j, row[static_cast<std::size_t>(j)],
                              column_values[static_cast<std::size_t>(j)][static_cast<std::size_t>(r)]))
                return false;
        return true;
    };
    if (selecting) {
        std::vector<std::int32_t> hits;
        for (std::int32_t r = 0; r < rows; ++r)
            if (matches(r)) hits.push_back(r);
        // INSERT-BEFORE and OVERWRITE need exactly one target row. On none or several the
        // selection stays open, so another row can be typed.
        if (hits.size() != 1) {
            std::string text = hits.empty() ? "Cannot match:" : "Ambiguous match:";
            for (const auto& v : row) text += "   " + v;
            toolkit::issue_message(toolkit::kChannelWarning, text + "\n");
            return kTtyRejected;
        }
        selecting = false;
        // The hits count from 0, while current_row counts from 1 because 0 stands for no current
        // row.
        current_row = hits.front() + 1;
        return kTtyWait;
    }
    switch (action) {
        case kExclude:
            // Goes from the bottom up, so that removing a row does not shift those still to be
            // tested. Every matching row goes, not just the first. A current row below the removed
            // one moves up with its data: row 4 becomes 3 when row 2 is removed.
            for (std::int32_t r = rows - 1; r >= 0; --r)
                if (matches(r)) {
                    remove_row(r);
                    if (current_row > r + 1) --current_row;
                }
            break;
        case kInsert:
            add_row(current_row, row);
            // The target row has moved down by one, so current_row follows it. Rows typed in turn
            // therefore stand before the target in the order they were typed: a and b inserted
            // before x give a, b, x.
            if (current_row > 0) ++current_row;
            break;
        case kOnly:
            while (rows > 0) remove_row(rows - 1);
            add_row(0, row);
            // The table is cleared only for the first row after ONLY; switching to INCLUDE keeps
            // the next row from clearing it again.
            action = kInclude;
            break;
        case kOverwrite:
            if (current_row == 0) {
                add_row(0, row);
            } else {
                for (std::int32_t j = 0; j < columns; ++j)
                    column_values[static_cast<std::size_t>(j)][static_cast<std::size_t>(current_row - 1)] =
                        row[static_cast<std::size_t>(j)];
                // Overwriting moves on by one row each time. Starting at row 2 of 3, it replaces
                // rows 2 and 3, then current_row becomes 0 and the action turns into INCLUDE, so
                // further rows extend the table.
                current_row = current_row < rows ? current_row + 1 : 0;
            }
            if (current_row == 0) action = kInclude;
            break;
        default:
            add_row(current_row, row);
            break;
    }
    return kTtyWait;
}

// Measures each column by its widest cell as quoted for the journal and by its label, with at
// least 6 characters for an empty column. It indexes label[j + 1], so set_up must have run.
std::vector<std::size_t> MatrixItem::widths() const {
    std::vector<std::size_t> w;
    for (std::int32_t j = 0; j < columns; ++j) {
        const auto& col = column_values[static_cast<std::size_t>(j)];
        std::size_t width_j = 0;
        for (const auto& v : col) width_j = std::max(width_j, journal_quoted(v).size());
        width_j = std::max(width_j, label[static_cast<std::size_t>(j + 1)].size());
        if (col.empty()) width_j = std::max<std::size_t>(width_j, 6);
        if (column_types[static_cast<std::size_t>(j)] == kValueText) width_j += 2;
        w.push_back(width_j);
    }
    return w;
}

// Gives one row with its cells quoted and padded to the column widths; the last column is not
// padded. Both the listing and journal_text use it, so a change of the format also changes what is
// written to the journal.
std::string MatrixItem::row_text(std::int32_t r) const {
    const auto w = widths();
    std::string text;
    for (std::int32_t j = 0; j < columns; ++j) {
        std::string v = journal_quoted(column_values[static_cast<std::size_t>(j)][static_cast<std::size_t>(r)]);
        if (j + 1 < columns) {
            // Taking the larger of the two sizes makes this pad only; a value is never cut.
            v.resize(std::max(v.size(), w[static_cast<std::size_t>(j)]), ' ');
            v += "   ";
        }
        text += v;
    }
    return text;
}

void MatrixItem::list_print() {
    if (rows == 0) {
        toolkit::issue_message(toolkit::kChannelInformation, "No values have been entered.");
        return;
    }
    const auto w = widths();
    std::string text;
    for (std::int32_t j = 0; j < columns; ++j) {
        std::string l = label[static_cast<std::size_t>(j + 1)];
        if (j + 1 < columns) {
            l.resize(std::max(l.size(), w[static_cast<std::size_t>(j)]), ' ');
            l += "   ";
        }
        text += l;
    }
    text += "\n";
    for (std::int32_t r = 0; r < rows; ++r) text += row_text(r) + "\n";
    toolkit::issue_message(toolkit::kChannelInformation, text);
}

// Resets the state of the input, not the table: the rows entered so far stay. It is reached at an
// end token and at a closing parenthesis, and leaves the matrix ready for a new entry outside
// parentheses.
std::int32_t MatrixItem::end_input() {
    row_line_started = false;
    action = kInitial;
    current_row = 0;
    group_state = 0;
    column_index = 0;
    row_texts.clear();
    selecting = false;
    single = true;
    return kTtyComplete;
}

// Tries the token as an action word, complete or shortened. Returns 0 when it is none, so that the
// caller can try it as a value; otherwise the word has been dealt with, either taken or refused
// with a message. with_group adds GROUP to the words, and also_cells is set while a target row is
// being selected.
std::int32_t MatrixItem::choose_action(UxTtyToken& token, bool with_group, bool also_cells) {
    TextList words = action_words();
    if (with_group) words.push_back("GROUP");
    const std::string& word = token.value;
    int k = UxListAbbrevChoose(words, word);
    if (also_cells && k >= 0 && UxAbbrevMatch(words[static_cast<std::size_t>(k)], word) != -1 && columns > 0) {
        // While a row is selected, a shortened keyword that is also a cell is ambiguous.
        for (const auto& cell : column_values[0])
            if (UxAbbrevMatch(cell, word) != 0) k = -1;
    }
    if (k == -1) {
        toolkit::item_queue("Ambiguous input: " + token.typed + "\n");
        return kTtyRejected;
    }
    if (k < 0) return 0;  // not an action word
    const std::string chosen = words[static_cast<std::size_t>(k)];
    const std::int32_t previous = action;
    // Used for the two actions that work on an existing row. In an empty table the earlier action
    // is put back, so a refused word changes nothing. Otherwise the next complete row typed names
    // the target instead of being stored.
    auto needs_row = [&](std::int32_t a) {
        action = a;
        if (rows == 0) {
            toolkit::item_queue("Cannot select a value, there is none available.\n");
            action = previous;
            return kTtyRejected;
        }
        selecting = true;
        return kTtyWait;
    };
    if (chosen == "LIST") {
        list_print();
        token.unlogged = true;  // a listing changes nothing to repeat
        return kTtyWait;
    }
    if (chosen == "GROUP") {
        // The default action becomes current; line mode cannot know it, so it is
        // journalled here, before the GROUP that line mode journals.
        if (action == kInitial) {
            action = default_action;
            toolkit::journal_element(upper_name(action));
        }
        group_state = 1;
        token.journal = "GROUP";
        return kTtyWait;
    }
    std::int32_t r = kTtyWait;
    // Inside parentheses a multi-column row stands on its own journal line, with the
    // action word that begins it.
    auto begin_row_line = [&] {
        // row_line_started tells value_input that the line has already been broken, so that the
        // action word and the row after it share one journal line. value_input clears the mark
        // once the row is complete.
        if (columns > 1 && !single && !row_line_started) {
            toolkit::journal_line_break();
            row_line_started = true;
        }
    };
    if (chosen == "EXCLUDE") action = kExclude;
    else if (chosen == "INCLUDE") {
        action = kInclude;
        current_row = 0;
    } else if (chosen == "ONLY") action = kOnly;
    else if (chosen == "INSERT-BEFORE") r = needs_row(kInsert);
    else if (chosen == "OVERWRITE") r = needs_row(kOverwrite);
    if (r == kTtyWait) {
        begin_row_line();
        token.journal = chosen;
    }
    return r;
}

// Takes one number for each call: group_state 1 expects FROM, 2 TO and 3 STEP. A refused token
// leaves the state as it was, so only that number has to be typed again.
std::int32_t MatrixItem::group_input(const UxTtyToken& token) {
    if (token.kind != kTokInteger && token.kind != kTokReal) {
        toolkit::item_queue(toolkit::format_text("Cannot understand: %s.", token.typed.c_str()) +
                            " Please finish the group entry.\n");
        return kTtyRejected;
    }
    const double v = token.kind == kTokInteger ? token.int_value : token.real_value;
    if (group_state == 1) {
        from = v;
    } else if (group_state == 2) {
        if (v == from) {
            toolkit::item_queue(toolkit::format_text("The group TO value: %g ", v) + "must be different from the group " +
                                toolkit::format_text(" FROM value: %g\n", from));
            return kTtyRejected;
        }
        to = v;
    } else {
        // The step must point from FROM towards TO. From 1 to 10 with step -2 gives 9 * -2 = -18
        // and is refused, as is a step of 0; from 10 to 1 the step must be negative.
        if ((to - from) * v <= 0) {
            toolkit::item_queue(toolkit::format_text("The group STEP value: %g will ", v) +
                                "create an infinite number of values\n" + toolkit::format_text("Group FROM: %g ", from) +
                                toolkit::format_text("   Group TO: %g\n", to));
            return kTtyRejected;
        }
        step = v;
    }
    if (++group_state < 4) return kTtyWait;
    // The values are entered in rising order from the smaller end, also when the group was typed
    // downwards: 10 to 1 with step -3 gives 1, 4, 7, 10.
    const double lo = std::min(from, to), hi = std::max(from, to), s = std::fabs(step);
    const bool whole = column_types[0] == kValueInteger;
    for (long k = 0;; ++k) {
        const double value = lo + static_cast<double>(k) * s;
        // Each value is computed from the start, so rounding does not add up over a long group,
        // and the small tolerance keeps an end value that rounding has pushed just past the limit.
        // From 1 to 2 by 0.5 the limit is 2.0000005 and the values are 1, 1.5 and 2. An end that
        // the step does not hit is left out: 1 to 10 by 4 gives 1, 5, 9.
        if (!(value < hi + 1e-6 * s)) break;
        (void)apply_row({whole ? UxIntText(static_cast<std::int32_t>(std::lround(value))) : UxDoubleText(value)});
    }
    group_state = 0;
    if (single) {
        action = kInitial;
        return kTtyComplete;
    }
    return kTtyWait;
}

// Takes the value of one column and, when it completes the row, hands the row to apply_row. Column
// column_index is the one being filled, and row_texts holds the values of the columns before it.
std::int32_t MatrixItem::value_input(UxTtyToken& token) {
    // A value without an action takes the default action; line mode journals only the
    // value, so the action is journalled here once the value is taken (a refused value
    // leaves the action as it was).
    const bool default_taken = action == kInitial;
    if (default_taken) action = default_action == kInitial ? kInclude : default_action;
    auto refuse = [&](std::int32_t r) {
        if (default_taken) action = kInitial;
        return r;
    };
    const std::int32_t col = column_index;
    InputFieldItem* field = column_fields[static_cast<std::size_t>(col)];
    const TextList& cells = column_values[static_cast<std::size_t>(col)];
    const std::string typed = token.kind == kTokQuoted ? token.value : token.typed;
    std::string text;
    const bool wild = UxStrHasWildcard(typed);
    // A pattern for EXCLUDE is kept as typed, past the column field, so that apply_row can remove
    // every row it matches.
    if (wild && action == kExclude && !selecting) {
        text = typed;
    } else if (wild && selecting) {
        // When selecting, the pattern is replaced by the first cell of this column that it
        // matches. The target is then looked up with that cell's text, which must still single out
        // one row.
        auto it = std::find_if(cells.begin(), cells.end(), [&](const std::string& c) { return UxStrMatch(typed, c, 0) == 1; });
        if (it == cells.end()) {
            toolkit::item_queue(token.typed + " does not match anything.\n");
            return refuse(kTtyRejected);
        }
        text = *it;
    } else {
        // The column's field checks the value and turns it into the stored text. Anything but
        // completion goes back to the caller, and no value is added to the row.
        const std::int32_t r = field->tty_input(token);
        if (r != kTtyComplete) return refuse(r);
        text = field->value ? *field->value : std::string();
        // Reports a value missing from this column at once, rather than after the whole row has
        // been typed. Whether the columns agree on one row is settled later in apply_row.
        if (selecting && std::none_of(cells.begin(), cells.end(),
                                      [&](const std::string& c) { return cell_matches(col, text, c); })) {
            toolkit::item_queue(token.typed + " does not match anything.\n");
            return refuse(kTtyRejected);
        }
    }
    // Each row of a multi-column matrix inside parentheses stands on its own journal line.
    if (col == 0 && columns > 1 && !single && !row_line_started) toolkit::journal_line_break();
    // The action is no longer kInitial after the first value, so in a row of several columns it is
    // journalled just once, before the first of them.
    if (default_taken) toolkit::journal_element(upper_name(action));
    row_texts.push_back(text);
    ++column_index;
    if (column_index < columns) return kTtyWait;
    const bool was_selecting = selecting;
    // The row is copied and the input state cleared before it is applied, so that a row refused by
    // apply_row also leaves the next token starting at the first column.
    const TextList row = row_texts;
    row_texts.clear();
    column_index = 0;
    row_line_started = false;
    const std::int32_t r = apply_row(row);
    // Outside parentheses one row completes the entry, unless that row only chose the target. In
    // "INSERT-BEFORE b a" the value b selects the row and the input goes on; a is then inserted
    // and completes it.
    if (single && !was_selecting && r != kTtyRejected) {
        action = kInitial;
        return kTtyComplete;
    }
    if (r == kTtyWait) journal_pending = true;
    return r;
}

// Line mode journals every token a matrix takes, with the journal text the matrix
// leaves in it (the full action word for an abbreviation, the closing form of a
// default); the matrix journals only what line mode cannot know: the default action
// that a value or a group starts, and the line break before a row.
std::int32_t MatrixItem::tty_input(UxTtyToken& token) {
    set_up();
    // The mark speaks of the current token alone, so it is cleared before each one; value_input
    // sets it when a complete row was taken and more input may follow.
    journal_pending = false;
    // value_input and the action words rely on at least one column, since they index the column
    // lists without a further test.
    if (columns == 0) return kTtyRejected;
    if (UxTokenIsDefault(token)) {
        if (action == kInitial && action_required && default_action != kInitial) {
            action = default_action;
            token.journal = upper_name(action);
            return kTtyWait;
        }
        // Otherwise the default ends the input: ")" inside parentheses, "( )" outside.
        // The token keeps its kind (";" goes on to the next item), and is journalled
        // in its closing form.
        UxTtyToken closing = UxTtyTokenOf(kTokClose, single ? "( )" : ")");
        const std::int32_t r = take(closing);
        token.journal = closing.journal;
        token.unlogged = closing.unlogged;
        return r;
    }
    return take(token);
}

// Sends a token to the right reader according to the state. The order of the tests matters: end
// tokens come first, then a required choice of action, an open group, a row already begun, and
// last the kind of the token.
std::int32_t MatrixItem::take(UxTtyToken& token) {
    if (UxTokenIsEnd(token)) {
        // Inside parentheses, an end token in the middle of a selection, row or group drops only
        // that unfinished part, together with its journal text, and the input goes on. A further
        // end token then closes the entry. Rows already applied stay in the table.
        if (!single && (selecting || column_index > 0 || group_state > 0)) {
            toolkit::journal_undo_operation();
            row_line_started = false;
            group_state = 0;
            column_index = 0;
            row_texts.clear();
            selecting = false;
            return kTtyWait;
        }
        return end_input();
    }
    const bool must_choose = action == kInitial && action_required;
    // Until an action has been chosen, only an opening parenthesis or an action word is taken;
    // values are refused, and GROUP is not offered because it needs an action to work with.
    if (must_choose) {
        if (token.kind == kTokOpen) {
            if (!single)
                toolkit::issue_message(toolkit::kChannelInformation, "Repeated use of selection start ignored: (\n");
            single = false;
            return kTtyWait;
        }
        const std::int32_t r = token.kind == kTokName || token.kind == kTokWord ? choose_action(token, false, false) : 0;
        if (r != 0) return r;
        toolkit::item_queue(toolkit::format_text("Cannot understand: %s.\n", token.typed.c_str()));
        return kTtyRejected;
    }
    if (group_state > 0) return group_input(token);
    // These tokens never reach the action words. A cell that reads like one, such as LIST, can
    // thus be entered by quoting it, or without quotes in any column after the first.
    if (column_index > 0 || token.kind == kTokQuoted || UxStrHasWildcard(token.value)) return value_input(token);
    switch (token.kind) {
        case kTokClose:
            return end_input();
        case kTokOpen:
            // The parenthesis must come before the action: "( INCLUDE a b )" is taken, while
            // "INCLUDE (" is refused and leaves INCLUDE in effect.
            if (action != kInitial) {
                toolkit::item_queue("Paranthesis cannot be set after first input.\n");
                return kTtyRejected;
            }
            if (!single) {
                toolkit::issue_message(toolkit::kChannelInformation, "Repeated use of selection start ignored: (\n");
                return kTtyWait;
            }
            single = false;
            return kTtyWait;
        case kTokName: case kTokWord: {
            const bool with_group = columns == 1 && !selecting && (action != kInitial || !action_required);
            const std::int32_t r = choose_action(token, with_group, selecting);
            if (r != 0) return r;
            if (selecting) {
                toolkit::item_queue(toolkit::format_text("Cannot understand: %s.\n", token.typed.c_str()));
                return kTtyRejected;
            }
            return value_input(token);
        }
        default:
            return value_input(token);
    }
}

// Lists what may be typed next: the cells of the current column while selecting, nothing in the
// middle of a row or group, and otherwise the parenthesis that fits and the action words. Every
// path returns a list, and expected_input relies on that when it reads the result without a test.
std::optional<TextList> MatrixItem::alternatives() {
    set_up();
    if (selecting && columns > 0) return column_values[static_cast<std::size_t>(column_index)];
    if (column_index > 0 || group_state > 0) return TextList{};
    TextList out;
    if (action == kInitial && single) out.push_back("(");
    if (!single) out.push_back(")");
    for (const char* w : {"EXCLUDE", "INCLUDE", "INSERT-BEFORE", "OVERWRITE", "ONLY"}) out.push_back(w);
    if (columns == 1 && (action != kInitial || !action_required)) out.push_back("GROUP");
    out.push_back("LIST");
    return out;
}

// The default shown to the user, kept in step with what tty_input does with a default token: it
// starts the default action when one must be chosen, and otherwise closes the entry. There is no
// text in the middle of a row or group, or for an empty matrix outside parentheses.
std::optional<std::string> MatrixItem::current_text() {
    set_up();
    if (action == kInitial && action_required) {
        if (default_action == kInitial) return std::nullopt;
        return std::string(upper_name(default_action));
    }
    if (selecting || column_index > 0 || group_state > 0 || (rows == 0 && single)) return std::nullopt;
    return std::string(")");
}

std::optional<std::string> MatrixItem::prompt_suffix() {
    set_up();
    std::string text;
    if (columns > 0) {
        const InputFieldItem* f = column_fields[static_cast<std::size_t>(column_index)];
        text = !f->prompt.empty() ? f->prompt.front() : label_of(*f);
    }
    if (action == kInitial && action_required) text += " (Select Action";
    else if (selecting) text += action == kInsert ? " (Insert Before" : " (Overwrite at";
    else text += std::string(" (") + mixed_name(action == kInitial ? default_action : action);
    // The text built so far has an open parenthesis, and each of these endings closes it. Without
    // a group the result is such as " (Include)", and while FROM is awaited " (Include (Group
    // From))".
    static constexpr const char* kGroup[] = {")", " (Group From))", " (Group To))", " (Group Step))"};
    text += kGroup[std::clamp(group_state, 0, 3)];
    return text;
}

// Explains what the next token may be, following the same states as take: choice of an action,
// group, selection of a row, then values. With a pattern only the action lines that match it are
// shown.
bool MatrixItem::expected_input(std::optional<std::string_view> pattern) {
    set_up();
    if (action == kInitial && action_required) {
        toolkit::item_indented(single ? "Please type ( or select between the actions:"
                                      : "Please select between the actions:");
        toolkit::item_queue("     INCLUDE  EXCLUDE  ONLY  INSERT-BEFORE  OVERWRITE  LIST\n");
        return true;
    }
    const bool whole = columns > 0 && (column_types[0] == kValueInteger || column_types[0] == kValueName);
    if (group_state > 0) {
        static constexpr const char* kHeads[] = {"Please specify the starting ", "Please specify the last ",
                                                 "Please specify the "};
        static constexpr const char* kTails[] = {"value in the group (<FROM> <to> <step>).",
                                                 "value in the group (<from> <TO> <step>).",
                                                 "step in the group (<from> <to> <STEP>)."};
        const int g = std::clamp(group_state, 1, 3) - 1;
        toolkit::item_indented(std::string(kHeads[g]) + (whole ? "integer " : "numerical ") + kTails[g]);
        return true;
    }
    const std::string col_label = columns > 0 ? label_of(*column_fields[static_cast<std::size_t>(column_index)]) : "";
    if (selecting) {
        toolkit::item_indented(toolkit::format_text("Please specify %s of value to ", col_label.c_str()) +
                               (action == kInsert ? "insert before." : "be overwritten."));
    } else if (column_index == 0) {
        if (pattern && !pattern->empty()) {
            for (const char* line : kActionLines) {
                std::string word(line + 3);
                word = word.substr(0, word.find(' '));
                if (!matching_values(pattern, {word}).empty()) toolkit::item_queue(std::string(line) + "\n");
            }
        } else {
            toolkit::item_indented("Select between:");
            TextList words = *alternatives();
            toolkit::item_columns(words);
        }
    }
    // r counts from 1 as current_row does; 0 or a row past the end gives an empty text, so the
    // message is still shown when there is no current row.
    auto row_values = [&](std::int32_t r) {
        std::string text;
        if (r >= 1 && r <= rows)
            for (std::int32_t j = 0; j < columns; ++j)
                text += "   " + column_values[static_cast<std::size_t>(j)][static_cast<std::size_t>(r - 1)];
        return text;
    };
    switch (action) {
        case kExclude: toolkit::item_queue(toolkit::format_text("Specify %s of value to exclude.\n", col_label.c_str())); break;
        case kInclude: toolkit::item_indented("Including at the bottom."); break;
        case kInsert: toolkit::item_indented("Inserting before:" + row_values(current_row)); break;
        case kOnly: toolkit::item_indented("Include only the specified row."); break;
        case kOverwrite: toolkit::item_indented("Overwriting:" + row_values(current_row)); break;
        default: toolkit::item_indented("No help for this case."); break;
    }
    // The field of the current column adds its own help on the values it takes.
    if (columns > 0) (void)column_fields[static_cast<std::size_t>(column_index)]->expected_input(pattern);
    return true;
}

bool MatrixItem::help(std::optional<std::string_view>) {
    set_up();
    auto line = [](const char* t) { toolkit::item_indented(t); };
    toolkit::item_queue("\n");
    toolkit::item_title_line(columns == 1 ? std::string("Matrix with 1 column")
                                          : toolkit::format_text("Matrix with %d columns", columns));
    line("A matrix has a fixed number of columns and any number of rows.");
    toolkit::item_queue("\n");
    line("The row(s) may be entered/changed in a single entry, or in a");
    line("series of single entries enclosed in paranthesis: ( ).");
    if (columns == 1) {
        line("A single entry is a single value or an interval of numerical");
        line("values specified as: GROUP <from> <to> <step>. Wildcards may be used");
        line("when selecting values from the matrix.");
    } else {
        line("A single entry consists of one value for each column.");
        line("Wildcards may be used when selecting values from the matrix.");
    }
    toolkit::item_queue("\n");
    line("A single entry may be prefixed by one of the following:");
    toolkit::item_queue("\n");
    for (const char* l : kActionLines) toolkit::item_queue(std::string(l) + "\n");
    toolkit::item_queue("\n");
    line("An INCLUDE, EXCLUDE, INSERT or OVERWRITE option stays in effect until");
    line("changed by another of these options.");
    toolkit::item_sub_heading("Current state");
    if (action != kInitial || !action_required) {
        std::string text = "You are currently specyfing a value to ";
        if (selecting) text += action == kInsert ? "insert before." : "be overwritten.";
        else {
            // Indexed by the action constants. The clamp keeps any other number inside the table.
            static constexpr const char* kWhat[] = {"be included at the bottom.", "be excluded.",
                                                    "be included at the bottom.", "be included before:",
                                                    "include as the only value.", "overwrite:"};
            text += kWhat[std::clamp(action == kInitial ? default_action : action, 0, 5)];
        }
        toolkit::item_indented(text);
        // The current row is shown only once a target has been chosen; before that, current_row
        // does not yet name it.
        if (!selecting && (action == kInsert || action == kOverwrite) && current_row >= 1 && current_row <= rows) {
            std::string values;
            for (std::int32_t j = 0; j < columns; ++j)
                values += (j ? "   " : "") +
                          column_values[static_cast<std::size_t>(j)][static_cast<std::size_t>(current_row - 1)];
            toolkit::item_indented(values);
        }
        if (columns > 0) column_fields[static_cast<std::size_t>(column_index)]->help_text(false, false);
    } else {
        line("One of the following actions must be selected:");
        toolkit::item_queue("     INCLUDE  EXCLUDE  ONLY  INSERT-BEFORE  OVERWRITE  LIST\n");
    }
    toolkit::item_title_line(std::nullopt);
    return true;
}

// Writes the table as one entry in parentheses that can be read back: the first row after ONLY
// replaces the old contents and the others are included after it. Each row of a matrix with
// several columns gets its own line, as in typed input.
bool MatrixItem::journal_text() {
    set_up();
    toolkit::journal_element("(");
    toolkit::journal_element("ONLY");
    for (std::int32_t r = 0; r < rows; ++r) {
        if (columns > 1) toolkit::journal_line_break();
        toolkit::journal_element(row_text(r));
    }
    toolkit::journal_element(")");
    return true;
}

}  // namespace toolkit::items

using namespace toolkit::items;

// Fills the table from the value store, one vector for each column. The result is all or nothing:
// if any column cannot be read or differs in length, the table is left empty, so the columns
// always have equal length. Without app_def the table is simply emptied. The return value is 0 in
// each case; errors are told by messages.
std::int32_t MatrixAiToItem(Item& item) {
    auto* m = dynamic_cast<MatrixItem*>(&item);
    if (!m) return 0;
    m->set_up();
    for (auto& col : m->column_values) col.clear();
    m->rows = 0;
    if (!item.app_def) return 0;
    bool ended = false;
    for (std::int32_t j = 0; j < m->columns && !ended; ++j) {
        std::int32_t count = 0, status = 0;
        std::optional<TextList> values;
        if (static_cast<std::size_t>(j) < item.ident.size())
            values = UxAiGetVecAsText(item.ident[static_cast<std::size_t>(j)], m->column_types[static_cast<std::size_t>(j)],
                                      count, status);
        else
            status = -10;
        if (status != 0) {
            // Status 1 ends the reading without a message; other failures are reported if value
            // reports are on.
            if (status != 1 && toolkit::value_reports_on())
                toolkit::issue_message(toolkit::kChannelError,
                                       toolkit::format_text("Error from MatrixAiToItem, column %d\n", j + 1));
            ended = true;
            break;
        }
        // The first column sets the row count and the others are measured against it.
        if (j == 0) {
            m->rows = count;
        } else if (count != m->rows) {
            toolkit::issue_message(toolkit::kChannelError,
                                   "Error in Matrix: " + item.label[static_cast<std::size_t>(j + 1)] +
                                       toolkit::format_text(".     Ident: %s\n",
                                                            item.ident[static_cast<std::size_t>(j)].c_str()) +
                                       "All columns in a matrix must have same length");
            ended = true;
            break;
        }
        m->column_values[static_cast<std::size_t>(j)] = *values;
    }
    if (ended) {
        for (auto& col : m->column_values) col.clear();
        m->rows = 0;
    }
    return 0;
}

// Stores each column under its own Ident, with the column's type. An empty table removes the
// Idents instead of storing vectors of length 0. The first status other than 0 is returned at
// once, and the columns after it are not written.
std::int32_t MatrixItemToAi(Item& item) {
    auto* m = dynamic_cast<MatrixItem*>(&item);
    if (!m) return 0;
    m->set_up();
    for (std::int32_t j = 0; j < m->columns; ++j) {
        if (static_cast<std::size_t>(j) >= item.ident.size()) break;
        const std::string& id = item.ident[static_cast<std::size_t>(j)];
        if (m->rows == 0) {
            UxValueRemove(id);
            continue;
        }
        const std::int32_t status =
            UxAiPutTextsAsVec(id, m->column_types[static_cast<std::size_t>(j)], m->column_values[static_cast<std::size_t>(j)]);
        if (status != 0) {
            if (toolkit::value_reports_on())
                toolkit::issue_message(toolkit::kChannelWarning,
                                       toolkit::format_text("Error from MatrixItemToAi, column %d\n", j + 1));
            return status;
        }
    }
    return 0;
}
