// toolkit/window/list_windows.hpp
//
// The controls of the list types in dialog windows (ListBox, MListBox, Matrix,
// PFListBox), of the Selection and of the TextEdit: what each item keeps past its own
// control (Item::control, the list box, the selection's label or the edit), so that
// the slots, the handlers and the tests reach the label, the filter field, the
// matrix's buttons and column fields and the prompt list's value field.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/core/strings.hpp"
#include "toolkit/window/controls.hpp"
#include "toolkit/window/item_windows.hpp"

struct Item;

namespace toolkit {

// The matrix's six buttons, in the order they are made.
enum MatrixButton : std::int32_t {
    kMatrixInclude = 0, kMatrixExclude, kMatrixOverwrite, kMatrixInsertBefore, kMatrixClear, kMatrixHelp,
};

struct ListControls {
    window_layer::Handle dialog = 0;
    std::int32_t label = 0;            // the label control (0: none)
    std::int32_t filter = 0;           // the filter field's edit and its label
    std::int32_t filter_label = 0;
    WindowRect rect;                   // the list box or edit, dialog pixels
    bool shown = false;                // the controls were last shown (not hidden)
    // A matrix: its six buttons; a selection: its action buttons, then "Help".
    std::vector<std::int32_t> buttons;
    std::vector<Item*> button_items;   // a selection's action push buttons
    // A matrix's column fields; a prompt list's value field (one).
    std::vector<std::int32_t> fields;
    std::vector<std::int32_t> field_labels;
    std::optional<MatrixRows> matrix;  // a matrix's rows
    std::vector<std::string> shown_rows;  // the rows in the box, in order
    TextList stored;                   // a multiple list's selection as last stored
    std::size_t prompt_width = 0, value_width = 0;  // a prompt list's columns
};

// The item's list controls; none before its create-control slot ran.
ListControls* list_controls(const Item& item);

// The prompt list's row: the prompt and the value, each padded to its column.
std::string prompt_list_row(std::string_view prompt, std::string_view value, std::size_t prompt_width,
                            std::size_t value_width);

}  // namespace toolkit
