// toolkit/window/controls.hpp
//
// The rules of the item types' controls in the window interface, apart from the
// window system: the size and place of an input field's edit control, the browse
// button's dialog request and how its answer is put into the field and its companion
// directory field, the rows of a matrix with its Include, Insert before, Overwrite,
// Exclude and Clear buttons, the prompt list's move to the next row, and the lines of
// a text edit read back from its control.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/window/main_window_layout.hpp"

namespace toolkit {

// The edit control of an input field, in pixels.
struct FieldGeometry {
    WindowRect rect;
    bool scrolls = false;  // automatic horizontal scrolling (fewer shown than typed characters)
};
// `width` and `length` are the field's shown and typed characters; the input position
// is in units (characters, rows).
FieldGeometry field_geometry(double input_x, double input_y, std::int32_t width, std::int32_t length,
                             const LayoutUnits& units);
// The input position's x by default: right of the label by its length + 3 characters.
double default_input_x(double label_x, std::int32_t label_length);

// The browse button's request, from the field's texts and attributes.
struct BrowseRequest {
    bool folder = false;               // a folder browser (a directory field) rather than the file dialog
    std::string title;
    std::string initial_folder;        // empty: the current folder
    std::string proposed_name;         // the base name, up to its first full stop
    std::string filter;                // "description|pattern|description|pattern"
    std::string default_extension;     // from a first pattern "*.X" of 1 to 3 characters
    bool must_exist = false;           // the type list began with "OLD"
    bool path_must_exist = true;
};
struct BrowseField {
    bool directory = false;            // a DIRNAME field, else FILENAME
    std::string text;                  // the field's text
    std::optional<std::string> companion;  // the companion directory field's text, when there is one
    std::string top_label, label;
    std::vector<std::string> types;    // the field's Type list
    bool upper_case = false;
};
BrowseRequest browse_request(const BrowseField& field);

// What the browse answer puts into the field and its companion. A cancelled dialog
// (no answer) changes neither.
struct BrowseResult {
    std::string field;
    std::optional<std::string> companion;
};
// `chosen` is the chosen path, `current` the current folder (both with "/").
BrowseResult browse_result(const BrowseField& field, const std::string& chosen, const std::string& current);

// The start dialog's file status for a chosen file: "Old" when it can be opened for
// reading and writing, else "New".
std::string start_file_status(const std::string& path);

// The rows of a matrix: column values padded to the column widths and joined by the
// separator's blanks, with the list's selection.
class MatrixRows {
public:
    enum class Insertion { Include, InsertBefore, Overwrite };

    MatrixRows(std::int32_t columns, std::int32_t separator);

    // The buttons. Each takes the column fields' texts; the text returned is a warning
    // to issue (owned by the list), empty when none.
    void include(const std::vector<std::string>& fields);
    void insert_before(const std::vector<std::string>& fields);
    std::string overwrite(const std::vector<std::string>& fields);
    void exclude();
    void clear();
    // Return in the last column field: the last used of Include, Insert before and Overwrite.
    std::string apply_last(const std::vector<std::string>& fields);

    void select(std::vector<std::int32_t> rows);
    const std::vector<std::int32_t>& selected() const { return selected_; }
    Insertion last() const { return last_; }
    std::int32_t count() const { return static_cast<std::int32_t>(values_.size()); }
    // The shown rows.
    std::vector<std::string> rows() const;
    // A row's column values (a double click puts them into the column fields).
    const std::vector<std::string>& values(std::int32_t row) const { return values_.at(static_cast<std::size_t>(row)); }
    // Every row's column values, and the rows replaced by others (the columns as wide
    // as their widest value; the selection emptied).
    const std::vector<std::vector<std::string>>& all_values() const { return values_; }
    void assign(const std::vector<std::vector<std::string>>& rows);
    // Whether the fields were cleared after the last button (the caller blanks them).
    bool fields_cleared() const { return cleared_; }

private:
    bool add_at(std::size_t at, const std::vector<std::string>& fields);
    bool usable(const std::vector<std::string>& fields) const;
    void widen(const std::vector<std::string>& fields);

    std::int32_t separator_;
    std::vector<std::int32_t> widths_;
    std::vector<std::vector<std::string>> values_;
    std::vector<std::int32_t> selected_;
    Insertion last_ = Insertion::Include;
    Insertion last_insertion_ = Insertion::Include;
    bool cleared_ = false;
};

// A list box's fill: the entries that pass the filter, the box's width when the list
// has no width of its own (the longest shown entry, padding and border, and the
// scroll bar once the rows fill the box or for a matrix), and the rows of the shown
// entries that are in the selection (a masked-out selected value stays selected
// without being shown).
struct ListFill {
    std::vector<std::string> shown;
    std::int32_t width = 0;
    std::vector<std::int32_t> selected_rows;
};
ListFill fill_list(const std::vector<std::string>& entries, const std::function<bool(std::string_view)>& passes,
                   const std::vector<std::string>& selection, std::int32_t visible_rows, bool matrix,
                   std::int32_t scroll_bar_width, const LayoutUnits& units);
// The top row when scrolling to a row: one above it when more than one row is
// visible, held so that the last page stays full.
std::int32_t scroll_top_row(std::int32_t row, std::int32_t rows, std::int32_t visible_rows);
// The list box's height for its visible rows.
std::int32_t list_height(std::int32_t visible_rows, const LayoutUnits& units);

// A push button's label, and the warning to issue when it has none ("?Label?" then,
// except on a tool bar, which shows its bitmap).
struct ButtonLabel {
    std::string label;
    std::string warning;
};
ButtonLabel push_button_label(std::string_view label, std::string_view parent_label, bool tool_bar);

// Places in units. A row of final buttons starts at the row's position (by default
// (1, 1)) with y + 0.2, each next button its label's length + 6 characters further;
// a radio button stands at the box's input position, 0.95 rows per sibling lower.
struct UnitPoint {
    double x = 0, y = 0;
    friend bool operator==(const UnitPoint&, const UnitPoint&) = default;
};
std::vector<UnitPoint> final_button_row(UnitPoint row, const std::vector<std::int32_t>& label_lengths);
UnitPoint radio_button_place(UnitPoint box_input, std::int32_t index);
// An option menu's combo-box width (pixels) from its alternatives' label lengths and
// text extents, those that open a dialog counting 3 characters more.
struct Alternative {
    std::int32_t length = 0;
    std::int32_t extent = 0;
    bool opens_dialog = false;
};
std::int32_t option_menu_width(const std::vector<Alternative>& alternatives, std::int32_t arrow_width,
                               const LayoutUnits& units);

// The prompt list's row after a value was stored by Return: the next one, after the
// last the first; -1 as the selection means row 0 was stored.
std::int32_t prompt_list_next_row(std::int32_t selected, std::int32_t rows);

// A text edit's text split into lines at carriage returns and line feeds (a carriage
// return followed by a line feed is one break; empty lines are kept).
std::vector<std::string> text_edit_lines(std::string_view text);

}  // namespace toolkit
