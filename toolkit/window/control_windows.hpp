// toolkit/window/control_windows.hpp
//
// The helpers the dialog and control families of the item tree's windows share among
// themselves (the routines other families call are declared in item_windows.hpp).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/window/item_windows.hpp"

namespace toolkit {

// The dialog font (measuring labels) and the extent of a text in it.
window_layer::Font dialog_font();
std::int32_t text_extent(std::string_view text);
// The larger of a label's extent and its length in characters.
std::int32_t label_width(std::string_view label);
std::string first_label(const Item& item);
bool in_dialog_or_tool_bar(const Item& item);

// A control of the item's dialog with the next identifier, hidden until shown; 0 when
// it could not be made.
std::int32_t make_control(Item& item, window_layer::ControlKind kind, window_layer::Point at,
                          window_layer::Size size, std::string_view text);
std::int32_t make_control(Item& item, const window_layer::ControlSpec& spec);
// Feeds the size tracker with the control's rectangle on the screen.
void track_control(window_layer::Handle dialog, std::int32_t id);
// Enabled by its sensitivity and not disabled by an attached box.
bool item_sensitive(Item& item);

// The item's firing in the window interface (answers as UxItemActivate); a command
// that failed leaves none of its messages for the journal.
std::int32_t fire_item(Item& item);
// The item's slots.
void refresh_item(Item& item);
void hide_item(Item& item);
void show_item_value(Item& item);
// The show slot of the dialog box that owns the item.
void refresh_dialog_of(Item& item);
// The radio button becomes its box's current alternative, as a click does.
void select_radio_button(Item& button);
// Opens an attached dialog box inside its dialog.
void open_attached_box(Item& box);

void install_field_window_slots(Item& field);

}  // namespace toolkit
