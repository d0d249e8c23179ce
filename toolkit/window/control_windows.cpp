// toolkit/window/control_windows.cpp
//
// The window slots of labels, push buttons, toggles, radio boxes, option menus, final
// buttons and separators in dialogs, and the common behaviour every control of the
// item types shares: the label control, the identifiers from the one counter, update
// sensitivity feeding the size tracker, show or hide, the bindings and forwarded
// keys, radio follow, in effect and the clipboard target. Input fields are in
// field_windows.cpp, dialog boxes in dialog_windows.cpp.
#include <algorithm>

#include "toolkit/core/entry.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/output.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/items/item_classes.hpp"
#include "toolkit/linemode/journal.hpp"
#include "toolkit/window/control_windows.hpp"
#include "toolkit/window/item_windows.hpp"

namespace toolkit {

using window_layer::ControlKind;
using window_layer::ControlSpec;
using window_layer::Handle;
using window_layer::Point;
using window_layer::Size;

// ---- Common behaviour ---------------------------------------------------------------

namespace {


// An alternative counts here when it is both available and active, so an insensitive one is passed
// over. Null when no child qualifies, which callers store as "no current child".
Item* first_available_child(Item& item) {
    for (Item* c = item.first_child; c != nullptr; c = c->next)
        if (UxItemAvailable(*c) != 0 && UxItemActive(*c) != 0) return c;
    return nullptr;
}

// The search starts at the parent, so a tool bar is not inside itself.
bool in_tool_bar(const Item& item) {
    for (const Item* p = item.parent; p != nullptr; p = p->parent)
        if (p->type == kToolBar) return true;
    return false;
}

}  // namespace

window_layer::Font dialog_font() { return item_windows().dialog_font; }

// Without a window system the extent is 0; label_width then falls back on its count of characters.
std::int32_t text_extent(std::string_view text) {
    window_layer::WindowSystem* ws = item_windows().system;
    return ws == nullptr ? 0 : ws->measure_text(dialog_font(), text).width;
}

std::string first_label(const Item& item) { return item.label.empty() ? std::string() : item.label.front(); }

// The walk starts at the item itself, so a dialog box yields its own window, and the nearest
// dialog level or tool bar decides. Items of a tool bar live in the main window. The result is 0
// when there is no such ancestor or the dialog has no window yet; make_control, refresh_controls
// and hide_controls then do nothing.
Handle dialog_window_of(const Item& item) {
    for (const Item* p = &item; p != nullptr; p = p->parent) {
        if (is_dialog_level(p)) return static_cast<Handle>(p->control);
        if (p->type == kToolBar) return item_windows().main_window;
    }
    return 0;
}

// Unlike dialog_window_of, this looks at the ancestors alone and asks whether one exists, not
// whether its window has been created.
bool in_dialog_or_tool_bar(const Item& item) {
    for (const Item* p = item.parent; p != nullptr; p = p->parent)
        if (is_dialog_level(p) || p->type == kToolBar) return true;
    return false;
}

// The record is keyed by the item's address and is added empty on first use. Code that merely asks
// whether an item has a record uses find instead, so that asking adds none.
ItemWindows::ControlWindow& control_window(const Item& item) { return item_windows().control_windows[&item]; }

Point unit_point(double x, double y) {
    const LayoutUnits& u = item_windows().units;
    return Point{units_to_pixels(x, u.char_width), units_to_pixels(y, u.row_height)};
}

// The place is in layout units, not pixels; an item without a position of its own goes to 1, 1.
UnitPoint label_place(const Item& item) {
    if (item.pos_lab) return UnitPoint{(*item.pos_lab)[0], (*item.pos_lab)[1]};
    return UnitPoint{1, 1};
}

// The window is tested before an identifier is drawn, so a call made before the dialog exists uses
// up no number. The result is the new control's identifier, or 0 on failure, and the caller must
// store it: item.control is not set here.
std::int32_t make_control(Item& item, ControlKind kind, Point at, Size size, std::string_view text) {
    ItemWindows& w = item_windows();
    const Handle dialog = dialog_window_of(item);
    if (w.system == nullptr || dialog == 0) return 0;
    ControlSpec spec;
    spec.kind = kind;
    spec.id = w.identifiers.next();
    spec.position = at;
    spec.size = size;
    spec.text = std::string(text);
    return make_control(item, spec);
}

std::int32_t make_control(Item& item, const ControlSpec& spec) {
    ItemWindows& w = item_windows();
    const Handle dialog = dialog_window_of(item);
    if (w.system == nullptr || dialog == 0) return 0;
    if (!w.system->create_control(dialog, spec)) return 0;
    // Every control is hidden until its item's update sensitivity shows it.
    w.system->show_control(dialog, spec.id, false);
    // The dialog is recorded after the creation has succeeded, so a failed attempt leaves no
    // record behind.
    control_window(item).dialog = dialog;
    return spec.id;
}

// The larger of the measured width and the character count times the unit width. With a unit of 8
// pixels, a label of 5 characters gets at least 40; if it measures 46, it gets 46.
std::int32_t label_width(std::string_view label) {
    const LayoutUnits& u = item_windows().units;
    return std::max(text_extent(label), static_cast<std::int32_t>(label.size()) * u.char_width);
}

// The identifier goes into the item's window record and not into item.control, because a radio box
// or option menu has a label beside its main control. label_create copies it into item.control as
// well, since there the label is the main control.
std::int32_t create_label_control(Item& item, UnitPoint at) {
    const std::string label = first_label(item);
    const std::int32_t id = make_control(item, ControlKind::Label, unit_point(at.x, at.y),
                                         Size{label_width(label), item_windows().units.row_height}, label);
    if (id != 0) control_window(item).label = id;
    return id;
}

// Lists the main control, the label and the browse button, leaving out those not created. A label
// item holds the same identifier in both places, so the comparison keeps it from being listed
// twice.
std::vector<std::int32_t> own_controls(const Item& item) {
    std::vector<std::int32_t> out;
    const auto& windows = item_windows().control_windows;
    if (item.control != 0) out.push_back(static_cast<std::int32_t>(item.control));
    if (auto it = windows.find(&item); it != windows.end()) {
        if (it->second.label != 0 && it->second.label != item.control) out.push_back(it->second.label);
        if (it->second.browse != 0) out.push_back(it->second.browse);
    }
    return out;
}

// A control's place is relative to its dialog, while the tracker is fed with the dialog's origin
// added: a control at 10, 20 in a dialog at 100, 50 is tracked at 110, 70. An unrecorded dialog
// counts as lying at 0, 0. The window system is used without a test, so it must exist before the
// call.
void track_control(Handle dialog, std::int32_t id) {
    ItemWindows& w = item_windows();
    Point at;
    Size size;
    if (!w.system->control_place(dialog, id, at, size)) return;
    const auto r = w.dialog_rects.find(dialog);
    const Point origin = r == w.dialog_rects.end() ? Point{} : Point{r->second.x, r->second.y};
    w.tracker.track(WindowRect{origin.x + at.x, origin.y + at.y, size.width, size.height});
}

// Two conditions are joined: the item's own active state and the disabled mark in its window
// record. The mark can grey a control while the item itself stays active, which is why
// button_sensitivity asks UxItemActive directly.
bool item_sensitive(Item& item) {
    auto it = item_windows().control_windows.find(&item);
    const bool disabled = it != item_windows().control_windows.end() && it->second.disabled;
    return UxItemActive(item) != 0 && !disabled;
}

// An unavailable item is hidden; an available but insensitive one stays visible and is greyed.
// True therefore means "shown", not "enabled", and false means hidden or without a window.
bool refresh_controls(Item& item, const std::vector<std::int32_t>& controls) {
    ItemWindows& w = item_windows();
    const Handle dialog = dialog_window_of(item);
    if (w.system == nullptr || dialog == 0) return false;
    if (UxItemAvailable(item) == 0) {
        hide_controls(item, controls);
        return false;
    }
    const bool enabled = item_sensitive(item);
    for (std::int32_t id : controls) {
        if (id == 0) continue;
        w.system->show_control(dialog, id, true);
        w.system->enable_control(dialog, id, enabled);
        // Tracking happens for shown controls, after the early return for unavailable items, so
        // hidden ones do not add to the tracked extent.
        track_control(dialog, id);
    }
    return true;
}

// Identifiers of 0 are skipped, so lists with controls that were not created may be passed.
void hide_controls(Item& item, const std::vector<std::int32_t>& controls) {
    ItemWindows& w = item_windows();
    const Handle dialog = dialog_window_of(item);
    if (w.system == nullptr || dialog == 0) return;
    for (std::int32_t id : controls)
        if (id != 0) w.system->show_control(dialog, id, false);
}

// The binding keeps a pointer to the item, so the item must outlive it. Without a window or
// control nothing is bound, which lets callers pass on a failed creation.
void bind_item_event(Item& item, std::int32_t control, ControlRole role, EventKind kind, ItemHandler handler) {
    const Handle dialog = dialog_window_of(item);
    if (dialog == 0 || control == 0) return;
    Item* target = &item;
    item_windows().bindings.bind(dialog, &item, control, role, kind,
                                 [target, handler](EventRecord& event) { handler(*target, event); });
}

// The help handler and the forwarding of keys belong together: the role decides which keys the
// control passes on.
void bind_help_key(Item& item, std::int32_t control, ControlRole role) {
    const Handle dialog = dialog_window_of(item);
    if (dialog == 0 || control == 0) return;
    bind_item_event(item, control, role, EventKind::HelpKey, [](Item& i, EventRecord&) { help_for_item(i); });
    item_windows().bindings.forward_keys(dialog, control, forwarded_keys(role));
}

std::int32_t fire_item(Item& item) {
    std::vector<linemode::JournalElement>& journal = linemode::journal_state().elements;
    // The journal's length before the command marks how far the clean-up below may go. With 4
    // elements before and two unwritten comments added, the list shrinks from 6 back to 4. The
    // loop stops at the first element from the end that is written or is not a comment, so
    // anything before that stays.
    const std::size_t pending = journal.size();
    const std::int32_t answer = UxItemActivate(0, &item);
    // A command that failed journals nothing, the messages it gave included (those of
    // a pick cancelled by Escape among them), as line mode drops them.
    if ((answer == 1 || firing_state().refused) && firing_state().accept_refused)
        while (journal.size() > pending && journal.back().kind == kJnlComment && !journal.back().written)
            journal.pop_back();
    // The answer is handed on unchanged, and callers read it differently: button_click and
    // option_select stop at 1, select_radio_button at anything but 0. A refusal is reported apart
    // from it, in firing_state().
    return answer;
}

// Every radio box or option menu between the item and its dialog must have the branch leading to
// the item as its current child. A button under the second alternative is thus not in effect while
// the first is chosen, even if it is available itself.
bool item_in_effect(Item& item) {
    if (UxItemAvailable(item) == 0) return false;
    for (Item* c = &item; c->parent != nullptr && !is_dialog_level(c); c = c->parent) {
        Item* p = c->parent;
        if ((p->type == kRadioBox || p->type == kOptionMenu) && p->current_child != c) return false;
    }
    return true;
}

// An item type may leave a slot empty; this and the two functions below then do nothing. The
// slot's result is dropped.
void refresh_item(Item& item) {
    if (ItemSlot s = item.slots[kSlotSensitivity]) (void)s(item);
}

void hide_item(Item& item) {
    if (ItemSlot s = item.slots[kSlotShowHide]) (void)s(item);
}

void show_item_value(Item& item) {
    if (ItemSlot s = item.slots[kSlotShowValue]) (void)s(item);
}

// The whole box is refreshed rather than the one item, because a choice in one item can change the
// state of others in the same dialog.
void refresh_dialog_of(Item& item) {
    if (Item* box = UxItemDialogBox(&item)) refresh_item(*box);
}

// Working inside a transparent radio button selects that button. The nearest transparent one
// within the dialog is taken, and radio buttons that are not transparent are passed over.
// select_radio_button calls back here for its box, so nested boxes follow from the inside out;
// each round starts higher up, which ends the recursion.
void radio_follow(Item& item) {
    Item* button = nullptr;
    for (Item* p = item.parent; p != nullptr && !is_dialog_level(p); p = p->parent)
        if (p->type == kRadioButton && p->transparent) {
            button = p;
            break;
        }
    // A button that is already current is left alone; otherwise each use of an inner item would
    // fire its command again.
    if (button == nullptr || button->parent == nullptr || button->parent->current_child == button) return;
    select_radio_button(*button);
}

// The window and control identifiers are stored, not the item, so the target has to be set again
// if the control is created anew.
void set_clipboard_target(Item& item) {
    ItemWindows& w = item_windows();
    w.clipboard_dialog = dialog_window_of(item);
    w.clipboard_control = static_cast<std::int32_t>(item.control);
}

// ---- Label ----------------------------------------------------------------------------------

namespace {

// The test on item.control makes a repeated call harmless to an existing label and lets a failed
// creation be tried again. The children are asked in either case.
std::int32_t label_create(Item& item) {
    if (item.control == 0) item.control = create_label_control(item, label_place(item));
    UxItemChildrenSlot(item, kSlotCreateControl);
    return 0;
}

// The children are refreshed before the label and are asked even when the label is unavailable;
// each then decides by its own slot.
std::int32_t label_sensitivity(Item& item) {
    UxItemChildrenSlot(item, kSlotSensitivity);
    (void)refresh_controls(item, own_controls(item));
    return 0;
}

std::int32_t children_and_own_hide(Item& item) {
    UxItemChildrenSlot(item, kSlotShowHide);
    hide_controls(item, own_controls(item));
    return 0;
}

std::int32_t label_show_value(Item& item) {
    ItemWindows& w = item_windows();
    const Handle dialog = dialog_window_of(item);
    if (w.system == nullptr || dialog == 0 || item.control == 0) return 0;
    const auto id = static_cast<std::int32_t>(item.control);
    const std::string label = first_label(item);
    const UnitPoint at = label_place(item);
    // The text is emptied first and set again after the move, so the new label is not put into a
    // control that still has the old width.
    w.system->set_text(dialog, id, "");
    w.system->place_control(dialog, id, unit_point(at.x, at.y), Size{label_width(label), w.units.row_height},
                            UxItemAvailable(item) != 0);
    w.system->set_text(dialog, id, label);
    return 0;
}

// ---- Push buttons ----------------------------------------------------------------------------

void button_click(Item& button, EventRecord&);

// A control is created once; later calls return at once. In a tool bar the button is created at 0,
// 0 and its label position is not used.
std::int32_t button_create(Item& item) {
    if (item.control != 0) return 0;
    ItemWindows& w = item_windows();
    const bool tool_bar = in_tool_bar(item);
    const ButtonLabel label =
        push_button_label(first_label(item), item.parent ? first_label(*item.parent) : std::string(), tool_bar);
    if (!label.warning.empty()) issue_message(kChannelWarning, label.warning);
    // The label worked out for an unlabelled button is kept in the item, so later readers of
    // first_label see the text on the button. Tool-bar buttons keep their empty label.
    if (!tool_bar && item.label.empty()) item.label = {label.label};
    const UnitPoint at = label_place(item);
    const Point place = tool_bar ? Point{0, 0} : unit_point(at.x, at.y);
    const std::int32_t id = make_control(item, ControlKind::PushButton, place,
                                         Size{label_width(label.label) + kExtraButtonWidth, w.units.row_height},
                                         label.label);
    if (id == 0) return 0;
    item.control = id;
    bind_item_event(item, id, ControlRole::PushButton, EventKind::Click, button_click);
    bind_help_key(item, id, ControlRole::PushButton);
    if (item.tip) w.system->set_tooltip(dialog_window_of(item), id, *item.tip);
    // A button inside an alternative that is not chosen must not take the Return key, hence the
    // test for being in effect. button_sensitivity repeats it, since the choice may change later.
    if (UxMenuItemGetReturn(&item) == 1 && item_in_effect(item)) make_default_button(item);
    return 0;
}

// The first child alone is looked at, and its type selects the way of opening; a child of another
// type opens nothing.
void open_child_dialog(Item& item) {
    Item* child = item.first_child;
    if (child == nullptr) return;
    if (child->type == kAttDialogBox) open_attached_box(*child);
    else if (child->type == kDialogBox) open_dialog_window(*child);
}

// The mark exists in two item classes, so the cast finds which one this is; other items do not
// delete their dialog.
bool deletes(const Item& item) {
    if (const auto* b = dynamic_cast<const items::ButtonItem*>(&item)) return b->del;
    if (const auto* a = dynamic_cast<const items::AlternativeItem*>(&item)) return a->del;
    return false;
}

// A failed or refused command stops everything after it, so the dialog stays open for another try.
// Otherwise the order is exit, child dialog, closing, jump. The jump comes last, so its dialog
// opens after this one has been closed.
void button_click(Item& button, EventRecord&) {
    ItemWindows& w = item_windows();
    if (fire_item(button) == 1 || firing_state().refused) return;
    if (button.exit) (void)UxExitViaItem();
    open_child_dialog(button);
    if (deletes(button) && !w.modal_start_dialog) close_dialog_window(button);
    if (button.ref_jump != nullptr) open_dialog_window(*button.ref_jump);
}

std::int32_t button_sensitivity(Item& item) {
    // False means the button is hidden or has no window, so it can neither be the default button
    // nor need the checks below.
    if (!refresh_controls(item, own_controls(item))) return 0;
    // Insensitive by its own state (not merely disabled while an attached box is open).
    if (UxItemActive(item) == 0) {
        if (item.first_child != nullptr && is_dialog_level(item.first_child)) close_dialog_window(*item.first_child);
    } else if (UxMenuItemGetReturn(&item) == 1 && item_in_effect(item)) {
        make_default_button(item);
    }
    return 0;
}

std::int32_t button_hide(Item& item) {
    hide_controls(item, own_controls(item));
    Item* child = item.first_child;
    // Hiding the button does not by itself close the dialog under it; that dialog closes when it
    // is unavailable too.
    if (child != nullptr && is_dialog_level(child) && UxItemAvailable(*child) == 0) close_dialog_window(*child);
    return 0;
}

// ---- Final buttons --------------------------------------------------------------------------

std::int32_t final_buttons_create(Item& item) {
    // The places must be set before the children's create slots run, because button_create reads
    // pos_lab.
    UnitPoint row = label_place(item);
    // The row of buttons sits a fifth of a row below the group's own place: a group at row 10 has
    // its buttons at 10.2.
    row.y += 0.2;
    std::vector<std::int32_t> lengths;
    std::vector<Item*> placed;
    for (Item* c = item.first_child; c != nullptr; c = c->next) {
        // Automatic placing covers the leading push buttons without a position and ends at the
        // first other child. On a repeated call the first button already has its place, so nothing
        // is moved.
        if (c->pos_lab || c->type != kPushButton) break;
        placed.push_back(c);
        lengths.push_back(static_cast<std::int32_t>(first_label(*c).size()));
    }
    const std::vector<UnitPoint> places = final_button_row(row, lengths);
    for (std::size_t k = 0; k < placed.size() && k < places.size(); ++k)
        placed[k]->pos_lab = std::array<float, 2>{static_cast<float>(places[k].x), static_cast<float>(places[k].y)};
    UxItemChildrenSlot(item, kSlotCreateControl);
    return 0;
}

// The group has no control of its own; it passes its state down and refreshes each child. If it is
// unavailable, the children are hidden and their states stay as they were.
std::int32_t final_buttons_sensitivity(Item& item) {
    if (UxItemAvailable(item) == 0) {
        UxItemChildrenSlot(item, kSlotShowHide);
        return 0;
    }
    for (Item* c = item.first_child; c != nullptr; c = c->next) {
        // The group's sensitivity replaces the child's own setting, whereas the state condition
        // replaces the child's condition only if the group has one.
        c->insensitive = item.insensitive;
        c->if_state = item.if_state.empty() ? c->if_state : item.if_state;
        refresh_item(*c);
    }
    return 0;
}

std::int32_t children_hide(Item& item) {
    UxItemChildrenSlot(item, kSlotShowHide);
    return 0;
}

// ---- Toggle buttons -------------------------------------------------------------------------

void toggle_click(Item& item, EventRecord&) {
    ItemWindows& w = item_windows();
    const Handle dialog = dialog_window_of(item);
    const auto id = static_cast<std::int32_t>(item.control);
    // The check box checks itself, as its style says; the layer leaves that to us.
    w.system->set_check(dialog, id, !w.system->checked(dialog, id));
    // The state is read back from the control, so item and screen agree, and it is set before
    // firing so that the command finds the new value.
    if (auto* t = dynamic_cast<items::ToggleItem*>(&item)) t->state = w.system->checked(dialog, id) ? 1 : 0;
    (void)fire_item(item);
    // The outcome of the command is not consulted: after a refusal the toggle keeps its new state
    // and the enclosing radio button still follows.
    radio_follow(item);
}

std::int32_t toggle_show_value(Item& item);

std::int32_t toggle_create(Item& item) {
    if (item.control != 0) return 0;
    const LayoutUnits& u = item_windows().units;
    const UnitPoint at = label_place(item);
    const std::string label = first_label(item);
    // The control is three unit widths wider than its label, leaving room for the check box: with
    // a unit of 8 pixels and a label of 40 the width is 64.
    const std::int32_t id = make_control(item, ControlKind::CheckBox, unit_point(at.x, at.y),
                                         Size{label_width(label) + 3 * u.char_width, u.row_height}, label);
    if (id == 0) return 0;
    item.control = id;
    bind_item_event(item, id, ControlRole::Toggle, EventKind::Click, toggle_click);
    bind_help_key(item, id, ControlRole::Toggle);
    (void)toggle_show_value(item);
    return 0;
}

std::int32_t toggle_show_value(Item& item) {
    auto* t = dynamic_cast<items::ToggleItem*>(&item);
    const Handle dialog = dialog_window_of(item);
    if (t == nullptr || dialog == 0 || item.control == 0) return 0;
    // A state of 1 checks the box; any other value shows as unchecked.
    item_windows().system->set_check(dialog, static_cast<std::int32_t>(item.control), t->state == 1);
    return 0;
}

// Without a control there is nothing to read, and the item's state is left as it is.
std::int32_t toggle_read(Item& item) {
    auto* t = dynamic_cast<items::ToggleItem*>(&item);
    const Handle dialog = dialog_window_of(item);
    if (t == nullptr || dialog == 0 || item.control == 0) return 0;
    t->state = item_windows().system->checked(dialog, static_cast<std::int32_t>(item.control)) ? 1 : 0;
    return 0;
}

// For items whose children take no part: this and own_hide treat the item's own controls alone.
std::int32_t own_refresh(Item& item) {
    (void)refresh_controls(item, own_controls(item));
    return 0;
}

std::int32_t own_hide(Item& item) {
    hide_controls(item, own_controls(item));
    return 0;
}

// ---- Radio boxes ----------------------------------------------------------------------------

UnitPoint choice_input(const Item& box, double dx, double dy) {
    // A given input position wins. Otherwise the offset is added to the label's place: a radio box
    // labelled at 1, 1 with offsets 2 and 1 starts its buttons at 3, 2.
    if (const auto* c = dynamic_cast<const items::ChoiceItem*>(&box); c != nullptr && c->pos_inp)
        return UnitPoint{(*c->pos_inp)[0], (*c->pos_inp)[1]};
    const UnitPoint at = label_place(box);
    return UnitPoint{at.x + dx, at.y + dy};
}

// Each button is set explicitly, checked or not, so the previous choice is cleared in the same
// pass. With no current child all of them end up unchecked.
void set_radio_checks(Item& box) {
    ItemWindows& w = item_windows();
    const Handle dialog = dialog_window_of(box);
    if (w.system == nullptr || dialog == 0) return;
    for (Item* c = box.first_child; c != nullptr; c = c->next)
        if (c->control != 0) w.system->set_check(dialog, static_cast<std::int32_t>(c->control), c == box.current_child);
}

std::int32_t radio_box_create(Item& box) {
    // The label's identifier in the window record serves as the guard against a second creation,
    // since the box gets no item.control here.
    if (control_window(box).label == 0) (void)create_label_control(box, label_place(box));
    // The buttons must exist before the default is chosen and shown, because set_radio_checks
    // skips children without a control.
    UxItemChildrenSlot(box, kSlotCreateControl);
    // An available current child is kept, and app_def leaves the choice untouched. Otherwise
    // last_as_def takes the first available child, or else the first default value is looked up; a
    // value that matches nothing changes nothing.
    const bool current_active = box.current_child != nullptr && UxItemAvailable(*box.current_child) != 0;
    if (!current_active && !box.app_def) {
        if (box.last_as_def) {
            box.current_child = first_available_child(box);
        } else if (!box.default_values.empty()) {
            if (Item* alt = items::find_alternative(box, box.default_values.front())) box.current_child = alt;
        }
    }
    set_radio_checks(box);
    return 0;
}

// The choice is rebuilt from the screen: if no available button is checked, the box is left
// without a current child. option_menu_read differs, keeping the old choice when nothing is
// selected.
std::int32_t radio_box_read(Item& box) {
    ItemWindows& w = item_windows();
    const Handle dialog = dialog_window_of(box);
    if (w.system == nullptr || dialog == 0) return 0;
    box.current_child = nullptr;
    for (Item* c = box.first_child; c != nullptr; c = c->next)
        if (c->control != 0 && UxItemAvailable(*c) != 0 &&
            w.system->checked(dialog, static_cast<std::int32_t>(c->control))) {
            box.current_child = c;
            break;
        }
    return 0;
}

std::int32_t radio_box_show_value(Item& box) {
    set_radio_checks(box);
    return 0;
}

std::int32_t choice_sensitivity(Item& box) {
    UxItemChildrenSlot(box, kSlotSensitivity);
    (void)refresh_controls(box, own_controls(box));
    return 0;
}

void radio_click(Item& button, EventRecord&) { select_radio_button(button); }

std::int32_t radio_button_create(Item& button) {
    if (button.control == 0 && button.parent != nullptr) {
        const LayoutUnits& u = item_windows().units;
        std::int32_t index = 0;
        // All earlier siblings are counted, including unavailable ones, so a button keeps its
        // place when others are hidden or shown.
        for (Item* c = button.parent->first_child; c != nullptr && c != &button; c = c->next) ++index;
        const UnitPoint at = radio_button_place(choice_input(*button.parent, 2, 1), index);
        std::string label = first_label(button);
        // An unlabelled button that jumps to a dialog borrows that dialog's label.
        if (label.empty() && button.ref_jump != nullptr) label = first_label(*button.ref_jump);
        const std::int32_t id = make_control(button, ControlKind::RadioButton, unit_point(at.x, at.y),
                                             Size{label_width(label) + 3 * u.char_width, u.row_height}, label);
        if (id != 0) {
            button.control = id;
            bind_item_event(button, id, ControlRole::Radio, EventKind::Click, radio_click);
            bind_help_key(button, id, ControlRole::Radio);
            if (button.tip) item_windows().system->set_tooltip(dialog_window_of(button), id, *button.tip);
        }
    }
    UxItemChildrenSlot(button, kSlotCreateControl);
    return 0;
}

// The button and the items under it are handled apart. The children are live only while the
// alternative is current and both it and its box are sensitive; the button itself stays visible as
// long as both are available.
std::int32_t alternative_sensitivity(Item& alt) {
    Item* box = alt.parent;
    const bool controls = alt.control != 0;
    if (box == nullptr || UxItemAvailable(*box) == 0 || UxItemAvailable(alt) == 0) {
        UxItemChildrenSlot(alt, kSlotShowHide);
        if (controls) hide_controls(alt, own_controls(alt));
        return 0;
    }
    const bool sensitive = item_sensitive(*box) && item_sensitive(alt);
    if (sensitive && box->current_child == &alt) UxItemChildrenSlot(alt, kSlotSensitivity);
    else UxItemChildrenSlot(alt, kSlotShowHide);
    // refresh_controls is not used for the button, because it would enable it by the alternative's
    // state alone; here an insensitive box greys its buttons as well.
    if (controls) {
        ItemWindows& w = item_windows();
        const Handle dialog = dialog_window_of(alt);
        const auto id = static_cast<std::int32_t>(alt.control);
        w.system->show_control(dialog, id, true);
        w.system->enable_control(dialog, id, sensitive);
        track_control(dialog, id);
    }
    return 0;
}

std::int32_t alternative_hide(Item& alt) {
    UxItemChildrenSlot(alt, kSlotShowHide);
    if (alt.control != 0) hide_controls(alt, own_controls(alt));
    return 0;
}

// ---- Option menus ---------------------------------------------------------------------------

inline constexpr std::int32_t kArrowWidth = 17;

// True when some alternative carries a validation or a condition, so the set of entries may change
// while the dialog is open and the list has to be filled again at each refresh.
bool dynamic_alternatives(const Item& menu) {
    for (const Item* c = menu.first_child; c != nullptr; c = c->next)
        if (c->validate || !c->if_app_state.empty() || !c->if_flag.empty() || !c->if_state.empty()) return true;
    return false;
}

// The order of preference is the current child if still available, then the first default value,
// then the first child that can be chosen. The result is null when none of these exists.
Item* current_alternative(Item& menu) {
    if (menu.current_child != nullptr && UxItemAvailable(*menu.current_child) != 0) return menu.current_child;
    if (!menu.default_values.empty())
        if (Item* alt = items::find_alternative(menu, menu.default_values.front())) return alt;
    return first_available_child(menu);
}

void option_select(Item& menu, EventRecord&);

void fill_option_entries(Item& menu);

std::int32_t option_menu_create(Item& menu) {
    if (menu.control != 0) return 0;
    const LayoutUnits& u = item_windows().units;
    const UnitPoint at = label_place(menu);
    (void)create_label_control(menu, at);
    const std::int32_t label_length = static_cast<std::int32_t>(first_label(menu).size());
    // The input starts one unit after the label: a label of 5 characters at column 1 puts it at
    // column 7, unless a position is given.
    const UnitPoint input = choice_input(menu, label_length + 1, 0);
    std::vector<Alternative> alternatives;
    for (Item* c = menu.first_child; c != nullptr; c = c->next) {
        const std::string label = first_label(*c);
        // Unavailable alternatives are measured too, so the control is wide and high enough if
        // they appear later.
        alternatives.push_back(Alternative{static_cast<std::int32_t>(label.size()), text_extent(label),
                                           c->first_child != nullptr && is_dialog_level(c->first_child)});
    }
    const std::int32_t width = option_menu_width(alternatives, kArrowWidth, u);
    // The height covers the closed field and the opened list. With rows of 20 pixels, a line
    // factor of 1 and 3 alternatives, the list adds 60 to the field's 20, the padding and the
    // final 2. Fractions are cut off.
    const auto height = static_cast<std::int32_t>(u.row_height + 2 * kControlPadding +
                                                  static_cast<double>(alternatives.size()) * u.line_factor * u.row_height + 2);
    const std::int32_t id =
        make_control(menu, ControlKind::ComboBox, unit_point(input.x, input.y), Size{width, height}, "");
    if (id == 0) return 0;
    // The identifier must be stored before fill_option_entries runs, which returns at once for a
    // menu without a control.
    menu.control = id;
    menu.current_child = current_alternative(menu);
    bind_item_event(menu, id, ControlRole::OptionMenu, EventKind::Selection, option_select);
    bind_help_key(menu, id, ControlRole::OptionMenu);
    fill_option_entries(menu);
    UxItemChildrenSlot(menu, kSlotCreateControl);
    return 0;
}

// The entries from the active alternatives' labels (again when they depend on states
// or flags, or when there are none yet), the current alternative selected.
void fill_option_entries(Item& menu) {
    ItemWindows& w = item_windows();
    const Handle dialog = dialog_window_of(menu);
    if (w.system == nullptr || dialog == 0 || menu.control == 0) return;
    const auto id = static_cast<std::int32_t>(menu.control);
    ItemWindows::ControlWindow& cw = control_window(menu);
    if (dynamic_alternatives(menu) || cw.alternative_items.empty()) {
        w.system->clear_items(dialog, id);
        cw.alternatives.clear();
        cw.alternative_items.clear();
        for (Item* c = menu.first_child; c != nullptr; c = c->next) {
            // Unavailable alternatives are skipped, so a row number is not a child number. With A,
            // B and C where B is unavailable, row 1 is C. The list alternative_items keeps the
            // item of each row in step with the control and leads back from a selection to its
            // item.
            if (UxItemAvailable(*c) == 0) continue;
            cw.alternatives.push_back(UxItemShownLabel(*c));
            cw.alternative_items.push_back(c);
            w.system->add_item(dialog, id, cw.alternatives.back());
        }
    }
    // The current child is worked out again, as the old one may have become unavailable. If the
    // result has no row, the control's selection is left as it is.
    menu.current_child = current_alternative(menu);
    const auto at = std::find(cw.alternative_items.begin(), cw.alternative_items.end(), menu.current_child);
    if (at != cw.alternative_items.end())
        w.system->set_selection(dialog, id, {static_cast<std::int32_t>(at - cw.alternative_items.begin())});
}

std::int32_t option_menu_show_value(Item& menu) {
    fill_option_entries(menu);
    (void)choice_sensitivity(menu);
    return 0;
}

// A menu with fixed alternatives keeps the entries it was filled with; the refresh then concerns
// its children and its own controls.
std::int32_t option_menu_sensitivity(Item& menu) {
    if (dynamic_alternatives(menu)) fill_option_entries(menu);
    return choice_sensitivity(menu);
}

// The selected row is translated through alternative_items. Null stands for no selection, a row
// outside the list, or a menu without a window or control.
Item* selected_alternative(Item& menu) {
    ItemWindows& w = item_windows();
    const Handle dialog = dialog_window_of(menu);
    if (w.system == nullptr || dialog == 0 || menu.control == 0) return nullptr;
    const std::vector<std::int32_t> selected = w.system->selection(dialog, static_cast<std::int32_t>(menu.control));
    const ItemWindows::ControlWindow& cw = control_window(menu);
    if (selected.empty() || selected.front() < 0 ||
        static_cast<std::size_t>(selected.front()) >= cw.alternative_items.size())
        return nullptr;
    return cw.alternative_items[static_cast<std::size_t>(selected.front())];
}

void option_select(Item& menu, EventRecord&) {
    Item* alt = selected_alternative(menu);
    if (alt == nullptr) return;
    // The choice is recorded before the command fires, and it remains in place if the command
    // fails or is refused; the steps after the firing are then left out.
    menu.current_child = alt;
    if (fire_item(*alt) == 1 || firing_state().refused) return;
    // One of three things follows: the alternative's dialog opens, the menu's dialog closes, or
    // the dialog is refreshed to match the new choice. An alternative marked init skips that
    // refresh.
    if (alt->first_child != nullptr && is_dialog_level(alt->first_child)) {
        open_child_dialog(*alt);
    } else if (deletes(*alt)) {
        close_dialog_window(menu);
    } else if (!alt->init) {
        refresh_dialog_of(menu);
    }
    if (alt->ref_jump != nullptr) open_dialog_window(*alt->ref_jump);
    radio_follow(menu);
}

std::int32_t option_menu_read(Item& menu) {
    if (Item* alt = selected_alternative(menu)) menu.current_child = alt;
    return 0;
}

// An option button is a row of the menu's control and gets no control of its own; the items under
// it do.
std::int32_t option_button_create(Item& alt) {
    UxItemChildrenSlot(alt, kSlotCreateControl);
    return 0;
}

// The items under an alternative are shown while it is the menu's current one, sensitive and
// available; in any other case they are hidden.
std::int32_t option_button_sensitivity(Item& alt) {
    if (alt.parent != nullptr && alt.parent->current_child == &alt && item_sensitive(alt) &&
        UxItemAvailable(alt) != 0)
        UxItemChildrenSlot(alt, kSlotSensitivity);
    else
        UxItemChildrenSlot(alt, kSlotShowHide);
    return 0;
}

// All five slots are written on each call. Those left out become null, which clears an earlier
// entry and makes the matching request do nothing.
void set_slots(Item& item, ItemSlot create, ItemSlot sensitivity, ItemSlot hide, ItemSlot read = nullptr,
               ItemSlot show = nullptr) {
    item.slots[kSlotCreateControl] = create;
    item.slots[kSlotSensitivity] = sensitivity;
    item.slots[kSlotShowHide] = hide;
    item.slots[kSlotReadControl] = read;
    item.slots[kSlotShowValue] = show;
}

}  // namespace

// Shared by a click on the button and by radio_follow, so a button selected from within behaves
// like a clicked one, its command included.
void select_radio_button(Item& button) {
    Item* box = button.parent;
    if (box == nullptr) return;
    if (box->current_child != &button) {
        // The current child is changed first, since the checks, the children's slots and the
        // dialog refresh below all read it.
        box->current_child = &button;
        set_radio_checks(*box);
        // The items under the other buttons are hidden before those under the new one are
        // refreshed, so that two alternatives do not show their items together.
        for (Item* c = box->first_child; c != nullptr; c = c->next)
            if (c != &button) UxItemChildrenSlot(*c, kSlotShowHide);
        UxItemChildrenSlot(button, kSlotSensitivity);
        if (!button.init) refresh_dialog_of(button);
    }
    // This is reached even if the button was already current, so clicking it again fires the
    // command again. On a non-zero answer or a refusal the new selection stays, but neither the
    // jump nor the enclosing button follows.
    if (fire_item(button) != 0 || firing_state().refused) return;
    if (button.ref_jump != nullptr) open_dialog_window(*button.ref_jump);
    radio_follow(*box);
}

// True means the item's window behaviour is settled here, which for a separator involves no slots
// at all. False leaves the item untouched for the caller to deal with.
bool install_control_window_slots(Item& item) {
    switch (item.type) {
        case kInputField:
            install_field_window_slots(item);
            return true;
        case kLabel:
            set_slots(item, label_create, label_sensitivity, children_and_own_hide, nullptr, label_show_value);
            return true;
        case kFinalButtons:
            set_slots(item, final_buttons_create, final_buttons_sensitivity, children_hide);
            return true;
        case kPushButton:
            // Outside a dialog or tool bar a push button gets no control slots; the same test
            // guards toggles below.
            if (!in_dialog_or_tool_bar(item)) return false;
            set_slots(item, button_create, button_sensitivity, button_hide);
            return true;
        case kToggleButton:
            if (!in_dialog_or_tool_bar(item)) return false;
            set_slots(item, toggle_create, own_refresh, own_hide, toggle_read, toggle_show_value);
            return true;
        case kRadioBox:
            set_slots(item, radio_box_create, choice_sensitivity, children_and_own_hide, radio_box_read,
                      radio_box_show_value);
            return true;
        case kRadioButton:
            set_slots(item, radio_button_create, alternative_sensitivity, alternative_hide);
            return true;
        case kOptionMenu:
            set_slots(item, option_menu_create, option_menu_sensitivity, children_and_own_hide, option_menu_read,
                      option_menu_show_value);
            return true;
        case kOptionButton:
            set_slots(item, option_button_create, option_button_sensitivity, children_hide);
            return true;
        case kSeparator:
            // In a dialog a separator has no control; in a menu it is an entry.
            return in_dialog_or_tool_bar(item);
        default:
            return false;
    }
}

}  // namespace toolkit
