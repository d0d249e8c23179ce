// toolkit/window/dialog_windows.cpp
//
// Dialog boxes and attached dialog boxes as windows of the item tree: a dialog box is
// made at its first opening from the empty general template, placed at its global
// position and pulled onto the screen, sized to the controls shown in it, hidden when
// closed and shown again at the next opening. An attached box lives in its dialog's
// window and disables the controls before it while it is open. Here too: the default
// push button of each dialog level, the dispatch of the dialogs' notices through the
// binding table, the dialogs named by the firing's requests, and the help key.
#include <algorithm>

#include "toolkit/core/hooks.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/output.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit/items/item_classes.hpp"
#include "toolkit/window/control_windows.hpp"
#include "toolkit/window/item_windows.hpp"
#include "toolkit/window/main_window.hpp"

namespace toolkit {

using window_layer::Handle;
using window_layer::Notice;
using window_layer::NoticeKind;

namespace {


// The general template's place and size (dialog units: a quarter character wide, an
// eighth of the font's height high) in pixels.
WindowRect template_rect() {
    const LayoutUnits& u = item_windows().units;
    // The font's height is taken as five eighths of a row, in whole pixels: a row of 24 gives 15.
    // The floor of 1 matters for a row of 0 or 1 pixels, where the division gives 0 and the
    // template would lose its height.
    const std::int32_t text_height = std::max(u.row_height * 5 / 8, 1);
    // Each product is formed before its division, so the fraction is cut once, at the end: 5 units
    // at a character width of 6 give 30 / 4 = 7 pixels, where 5 / 4 * 6 would give 6.
    return WindowRect{kGeneralDialog.x * u.char_width / 4, kGeneralDialog.y * text_height / 8,
                      kGeneralDialog.width * u.char_width / 4, kGeneralDialog.height * text_height / 8};
}

// Remembers the rectangle in dialog_rects and gives it to the window. The two must change
// together, because current_rect later asks the window for its corner alone and takes the size
// from this table. Callers have checked that the window system exists.
void place(Handle dialog, const WindowRect& rect) {
    ItemWindows& w = item_windows();
    w.dialog_rects[dialog] = rect;
    w.system->place_dialog(dialog, {rect.x, rect.y}, {rect.width, rect.height});
}

// The dialog's rectangle as it stands now: its size as last given, its top-left corner
// where the window is (the person may have moved it), so that a dialog whose controls
// change, or that is opened again, stays where it is.
WindowRect& current_rect(Handle dialog) {
    ItemWindows& w = item_windows();
    // The lookup makes an empty entry for a handle not yet in the table, so grow_dialog and
    // control_rectangle test for the entry before they come here. The result refers to the entry
    // itself: the corner read below is remembered even when no placing follows.
    WindowRect& rect = w.dialog_rects[dialog];
    window_layer::Point corner;
    window_layer::Size client;
    if (w.system != nullptr && w.system->dialog_place(dialog, corner, client)) {
        rect.x = corner.x;
        rect.y = corner.y;
    }
    return rect;
}

std::string dialog_title(const Item& item) {
    if (const auto* d = dynamic_cast<const items::DialogItem*>(&item); d != nullptr && d->top_label)
        return *d->top_label;
    return first_label(item);
}

// The attached boxes below the dialog that are open now.
std::vector<Item*> open_attached_boxes(const Item& dialog) {
    // A box counts as open when it is a key of disabled_by, where open_attached_box also enters a
    // box that disables nothing. The result is a separate list, so a caller may run enable_again,
    // which erases entries, while walking it.
    std::vector<Item*> out;
    for (const auto& [box, disabled] : item_windows().disabled_by)
        if (UxItemIsDescendant(box, &dialog)) out.push_back(const_cast<Item*>(box));
    return out;
}

// item.control doubles as the mark that the window exists: a second call returns at once, and
// after a failed creation it is still 0, so a later opening tries again. The result is 0 either
// way; callers look at item.control.
std::int32_t dialog_create(Item& item) {
    ItemWindows& w = item_windows();
    if (item.control != 0 || w.system == nullptr) return 0;
    const std::string title = dialog_title(item);
    WindowRect rect = template_rect();
    const Handle dialog = w.system->create_dialog(title, {rect.width, rect.height});
    if (dialog == 0) return 0;
    // A dialog of the main window stays above it, so that a click in the drawing (an
    // element picked for one of its fields) leaves it in view.
    if (w.main_window != 0) w.system->set_dialog_owner(dialog, w.main_window);
    // The handle must be stored before the children's create slots run: attached_create, for one,
    // copies it from its dialog and gives up when it is 0. dialog_items is the way back, from the
    // window named in a close request to its item.
    item.control = dialog;
    w.dialog_items[dialog] = &item;
    if (const auto* d = dynamic_cast<const items::DialogItem*>(&item))
        rect = place_at_global(rect, d->pos_glob[0], d->pos_glob[1], w.system->screen());
    place(dialog, rect);
    w.open_dialogs.add(dialog);
    w.system->set_dialog_title(dialog, title);
    UxItemChildrenSlot(item, kSlotCreateControl);
    // A default button may be on record before the window exists. It is handed over after the
    // controls are made; 0 means that none is recorded.
    if (w.defaults)
        if (const std::int32_t button = w.defaults->recorded(&item); button != 0) w.defaults->set(dialog, button);
    return 0;
}

std::int32_t dialog_show(Item& item) {
    ItemWindows& w = item_windows();
    const auto dialog = static_cast<Handle>(item.control);
    if (dialog == 0 || w.system == nullptr) return 0;
    // A dialog that is not available is closed instead of shown, so a refresh can also make an
    // open dialog disappear.
    if (UxItemAvailable(item) == 0) {
        close_dialog_window(item);
        return 0;
    }
    // The controls are measured from where the dialog stands now.
    WindowRect& rect = current_rect(dialog);
    // The reset, the two refreshing steps and the fit must keep this order. Without the reset,
    // extents of another dialog or of controls no longer shown would count; a fit made too early
    // would find the tracker empty and keep the old size.
    w.tracker.reset();
    UxItemChildrenSlot(item, kSlotSensitivity);
    for (Item* box : open_attached_boxes(item)) refresh_item(*box);
    place(dialog, fit_to_contents(rect, w.tracker, w.units, w.system->screen()));
    // The window becomes visible after it has its final place and size, so it does not jump on the
    // screen. Adding the handle again is harmless, since the open list holds no duplicates.
    w.system->show_dialog(dialog, true);
    w.system->enable_dialog(dialog, true);
    w.open_dialogs.add(dialog);
    return 0;
}

std::int32_t dialog_close(Item& item) {
    close_dialog_window(item);
    return 0;
}

std::int32_t attached_create(Item& box) {
    Item* owner = UxItemDialogBox(box.parent);
    // Without the dialog's window the box's control stays 0, and open_attached_box tries again at
    // its next opening.
    if (owner == nullptr || owner->control == 0) return 0;
    // An attached box has no window of its own. Its control is the dialog's handle, shared, so
    // closing the box must hide its children and leave the window alone.
    box.control = owner->control;
    UxItemChildrenSlot(box, kSlotCreateControl);
    return 0;
}

std::int32_t attached_show(Item& box) {
    UxItemChildrenSlot(box, kSlotSensitivity);
    return 0;
}

std::int32_t attached_hide(Item& box) {
    UxItemChildrenSlot(box, kSlotShowHide);
    return 0;
}

// Gives the controls back that the attached box disabled.
void enable_again(Item& box) {
    ItemWindows& w = item_windows();
    auto it = w.disabled_by.find(&box);
    // A box without an entry has disabled nothing or is closed already, so close_dialog_window can
    // call this for each level it leaves.
    if (it == w.disabled_by.end()) return;
    const std::vector<Item*> items = it->second;
    w.disabled_by.erase(it);
    for (Item* i : items) {
        control_window(*i).disabled = false;
        const Handle dialog = dialog_window_of(*i);
        // Each control gets the state that item_sensitive reports now instead of plainly being
        // enabled, so an item that is insensitive for a reason of its own stays that way.
        for (std::int32_t id : own_controls(*i))
            if (dialog != 0) w.system->enable_control(dialog, id, item_sensitive(*i));
    }
}

// The items of the parent level before the attached box that it disables.
std::vector<Item*> items_before(Item& level, Item& box) {
    // Copies the level's items into plain nodes, depth first, and leaves the choice to
    // controls_before_attached, which knows nothing of items.
    std::vector<Item*> items;
    std::vector<ControlNode> nodes;
    std::vector<Item*> order;
    auto collect = [&](auto&& self, Item& parent) -> void {
        for (Item* c = parent.first_child; c != nullptr; c = c->next) {
            order.push_back(c);
            self(self, *c);
        }
    };
    collect(collect, level);
    // Sized once, before pointers to the nodes are taken; growing the vector later would leave
    // those pointers dangling. The extra last node stands for the level itself.
    nodes.resize(order.size() + 1);
    auto index_of = [&](const Item* i) {
        return i == &level ? order.size()
                           : static_cast<std::size_t>(std::find(order.begin(), order.end(), i) - order.begin());
    };
    for (std::size_t k = 0; k < order.size(); ++k) {
        // This is the item's position plus 1, not a control id: the walk skips nodes whose control
        // is 0, which would lose the first item. The loop below subtracts the 1 again.
        nodes[k].control = static_cast<std::int32_t>(k + 1);
        nodes[k].dialog_level = is_dialog_level(order[k]);
        nodes[index_of(order[k]->parent)].children.push_back(&nodes[k]);
    }
    // With A, a group G holding B, the box, and then C in the level, the numbers are A 1, G 2, B 3
    // and the box 4. The walk returns 1, 2, 3, so A, G and B are disabled and C stays usable.
    for (std::int32_t n : controls_before_attached(nodes[order.size()], &nodes[index_of(&box)]))
        items.push_back(order[static_cast<std::size_t>(n - 1)]);
    return items;
}

}  // namespace

void open_attached_box(Item& box) {
    ItemWindows& w = item_windows();
    Item* owner = UxItemDialogBox(box.parent);
    if (w.system == nullptr || owner == nullptr) return;
    // The box lives in the dialog's window, so the dialog is opened first. That opening can fail
    // or be refused, hence the second test of the handle.
    if (owner->control == 0) open_dialog_window(*owner);
    if (owner->control == 0) return;
    const auto dialog = static_cast<Handle>(owner->control);
    if (box.control == 0) (void)attached_create(box);
    // The firing comes before the default button and the other controls are touched, so a failed
    // or refused one leaves nothing to undo beyond hiding the box.
    if (fire_item(box) != 0 || firing_state().refused) {
        (void)attached_hide(box);
        return;
    }
    if (w.defaults) {
        std::int32_t button = w.defaults->recorded(&box);
        // A box without a default button of its own uses the one recorded for the whole dialog.
        if (button == 0) button = w.defaults->recorded(owner);
        if (button != 0) w.defaults->set(dialog, button);
    }
    Item* level = UxItemDialog(box.parent);
    // A box that is open already keeps its first list; enable_again depends on that list to give
    // back exactly what was disabled.
    if (level != nullptr && !w.disabled_by.count(&box)) {
        std::vector<Item*> disabled = items_before(*level, box);
        for (Item* i : disabled) {
            control_window(*i).disabled = true;
            for (std::int32_t id : own_controls(*i)) w.system->enable_control(dialog, id, false);
        }
        // Stored even when the list is empty, because the entry is also what marks the box as
        // open.
        w.disabled_by[&box] = std::move(disabled);
    }
    if (level != nullptr) refresh_item(*level);
    (void)attached_show(box);
}

void open_dialog_window(Item& dialog) {
    ItemWindows& w = item_windows();
    if (w.system == nullptr) return;
    if (dialog.type == kAttDialogBox) {
        open_attached_box(dialog);
        return;
    }
    if (dialog.type != kDialogBox) return;
    // A dialog made earlier goes back on the open list before the firing, since the item_shown
    // hook answers from that list. A new one is put there by its create slot.
    if (dialog.control != 0) w.open_dialogs.add(static_cast<Handle>(dialog.control));
    else if (ItemSlot s = dialog.slots[kSlotCreateControl]) (void)s(dialog);
    // The dialog's update routine; on success the firing shows it (its show slot).
    if (fire_item(dialog) != 0 || firing_state().refused || dialog.control == 0) return;
    // The dialog chosen comes to the front with the keys, also when it was open.
    const auto shown = static_cast<Handle>(dialog.control);
    // The firing may have closed the dialog again, as dialog_show does for an item that is not
    // available; then there is nothing to bring forward.
    if (w.open_dialogs.contains(shown)) w.system->activate_dialog(shown);
}

// Takes the dialog, an attached box or an item inside either. The nearest dialog level decides: if
// it is the dialog itself the window is hidden, otherwise the boxes are left and the dialog stays
// open.
void close_dialog_window(Item& item) {
    ItemWindows& w = item_windows();
    Item* owner = UxItemDialogBox(&item);
    Item* level = UxItemDialog(&item);
    if (w.system == nullptr || owner == nullptr || owner->control == 0) return;
    const auto dialog = static_cast<Handle>(owner->control);
    // This runs the children's slots and not the dialog's own, which is dialog_close and would
    // call this function again.
    UxItemChildrenSlot(*owner, kSlotShowHide);
    if (level == owner) {
        for (Item* box : open_attached_boxes(*owner)) {
            enable_again(*box);
            (void)attached_hide(*box);
        }
        // The keys of a dialog closed go back to the main window (its command input
        // line), so that the next command is typed at once.
        const bool had_keys = w.system->active_dialog() == dialog;
        // Whether the dialog had the keys was read before this line because hiding the window can
        // change which one is active. The window is hidden, not destroyed, so its handle and its
        // controls serve the next opening.
        w.system->show_dialog(dialog, false);
        w.open_dialogs.remove(dialog);
        if (had_keys && w.main != nullptr) w.main->take_keys();
        // A field of the closed dialog takes no more picks.
        if (Item* armed = toolkit::pick_state().armed; armed != nullptr && UxItemDialogBox(armed) == owner)
            UxPickRearm(0);
        return;
    }
    // Leaving an attached box: each level up to the dialog is closed.
    for (Item* l = level; l != nullptr && l != owner; l = UxItemDialog(l->parent)) {
        enable_again(*l);
        (void)attached_hide(*l);
    }
    (void)dialog_show(*owner);
    // The box's default button may still be set in the shared window; the dialog's recorded one
    // takes its place.
    restore_or_clear_default(*owner, true);
}

void open_dialog_named(std::string_view name) {
    if (Item* dialog = UxDialogFind(name)) open_dialog_window(*dialog);
}

void update_dialog_named(std::string_view name) {
    ItemWindows& w = item_windows();
    Item* dialog = UxDialogFind(name);
    // A closed dialog is passed over: its firing at the next opening runs the update routine
    // anyway.
    if (dialog == nullptr || dialog->control == 0 || UxItemAvailable(*dialog) == 0 ||
        !w.open_dialogs.contains(static_cast<Handle>(dialog->control)))
        return;
    if (UxCbkUpdate(0, dialog) == 0) refresh_item(*dialog);
}

void bind_dialog_window_hooks() {
    ToolkitHooks& h = hooks();
    h.open_dialog = [](std::string_view name) { open_dialog_named(name); };
    h.update_dialog = [](std::string_view name) { update_dialog_named(name); };
    // The answer concerns the dialog's window as a whole, not the visibility of the single
    // control.
    h.item_shown = [](const Item& item) {
        const Handle dialog = dialog_window_of(item);
        return dialog != 0 && item_windows().open_dialogs.contains(dialog);
    };
    h.journal_write_command = [](Item& item) { log_window_action(item); };
}

void grow_dialog(Item& item, std::int32_t width, std::int32_t height) {
    ItemWindows& w = item_windows();
    const Handle dialog = dialog_window_of(item);
    // The entry is tested first because current_rect would make an empty one for an unknown
    // handle.
    if (w.system == nullptr || w.dialog_rects.count(dialog) == 0) return;
    WindowRect rect = current_rect(dialog);
    // The dialog grows and does not shrink here: 300 by 200 asked for 250 by 260 becomes 300 by
    // 260. A larger size may push an edge off the screen, so the corner is pulled in again.
    if (rect.width >= width && rect.height >= height) return;
    rect.width = std::max(rect.width, width);
    rect.height = std::max(rect.height, height);
    place(dialog, pull_onto_screen(rect, w.system->screen()));
}

WindowRect control_rectangle(const Item& item) {
    ItemWindows& w = item_windows();
    const Handle dialog = dialog_window_of(item);
    auto it = w.dialog_rects.find(dialog);
    // An empty rectangle is the answer whenever the place cannot be found, so callers must expect
    // a width and height of 0.
    if (w.system == nullptr || it == w.dialog_rects.end()) return {};
    if (item.type == kDialogBox) return current_rect(dialog);
    window_layer::Point at;
    window_layer::Size size;
    if (item.control == 0 || !w.system->control_place(dialog, static_cast<std::int32_t>(item.control), at, size))
        return {};
    return WindowRect{at.x, at.y, size.width, size.height};
}

// ---- Default push buttons -------------------------------------------------------------------

void make_default_button(Item& button) {
    ItemWindows& w = item_windows();
    Item* level = UxItemDialog(&button);
    const Handle dialog = dialog_window_of(button);
    if (!w.defaults || level == nullptr || dialog == 0 || button.control == 0) return;
    // The record is kept under the nearest dialog level, so an attached box and its dialog each
    // remember their own button although they share one window.
    w.defaults->make_default(dialog, level, static_cast<std::int32_t>(button.control));
}

void restore_or_clear_default(Item& item, bool on) {
    ItemWindows& w = item_windows();
    Item* level = UxItemDialog(&item);
    const Handle dialog = dialog_window_of(item);
    if (!w.defaults || level == nullptr || dialog == 0) return;
    // Clearing affects the window alone. The level's record stays, and a later call with `on`
    // brings the button back.
    if (!on) {
        w.defaults->set(dialog, 0);
        return;
    }
    std::int32_t button = w.defaults->recorded(level);
    if (button == 0)
        if (Item* owner = UxItemDialogBox(&item)) button = w.defaults->recorded(owner);
    if (button != 0) w.defaults->set(dialog, button);
}

void press_default_button(Item& item) {
    ItemWindows& w = item_windows();
    const Handle dialog = dialog_window_of(item);
    if (!w.defaults || dialog == 0) return;
    // The click is sent through the same dispatch as a real one, so the button's bound handler
    // runs the same way. A dialog without a current default gives no notice.
    if (const std::optional<Notice> click = w.defaults->press(dialog)) (void)dispatch_dialog_notice(*click);
}

// ---- Dispatch -------------------------------------------------------------------------------

std::int32_t dispatch_dialog_notice(const Notice& notice) {
    ItemWindows& w = item_windows();
    if (w.system == nullptr) return 0;
    switch (notice.kind) {
        case NoticeKind::CloseRequest: {
            // A close request names a window, not an item. One that belongs to no dialog made here
            // is answered with 0, as not handled.
            auto it = w.dialog_items.find(notice.window);
            if (it == w.dialog_items.end()) return 0;
            close_dialog_window(*it->second);
            return 1;
        }
        case NoticeKind::Control:
        case NoticeKind::KeyUp:
        case NoticeKind::User:
            // The focused control goes along because the help and return keys count only when they
            // come from the control that has the focus.
            return w.bindings.dispatch(notice, w.system->focused_control(notice.window));
        default:
            return 0;
    }
}

// ---- Help key -------------------------------------------------------------------------------

namespace {

void queue_help_lines(const std::vector<std::string>& lines, bool heading) {
    // These must match, letter for letter, the lines in masking_help and list_help; a line
    // reworded there alone would be printed as ordinary indented text.
    static const std::vector<std::string> kSubHeadings{"Masking out values", "Making an initial selection",
                                                       "Modifying a selection"};
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        if (k == 0 && heading) item_title_line(line);
        else if (std::find(kSubHeadings.begin(), kSubHeadings.end(), line) != kSubHeadings.end()) item_sub_heading(line);
        else if (line.empty()) item_queue("\n");
        else item_indented(line);
    }
}

bool inside(const Item& item, std::int32_t type) {
    // The search starts at the parent and ends before the nearest dialog level, so neither the
    // item itself nor a container outside its dialog level is found.
    for (const Item* p = item.parent; p != nullptr && !is_dialog_level(p); p = p->parent)
        if (p->type == type) return true;
    return false;
}

std::int32_t matrix_columns(const Item& item) {
    const auto* m = dynamic_cast<const items::MatrixItem*>(&item);
    return m == nullptr ? 1 : std::max(m->columns, 1);
}

bool has_filter(const Item& item) {
    if (const auto* l = dynamic_cast<const items::ListBoxItem*>(&item)) return l->content.filter_field != nullptr;
    if (const auto* m = dynamic_cast<const items::MListBoxItem*>(&item)) return m->content.filter_field != nullptr;
    return false;
}

void field_help(items::InputFieldItem& field) {
    // A field inside a list box is taken to be its mask field and gets the masking text alone.
    if (inside(field, kListBox) || inside(field, kMListBox)) {
        queue_help_lines(masking_help(), false);
        return;
    }
    const bool prompt_list = inside(field, kPFListBox);
    const bool matrix = field.in_matrix || inside(field, kMatrix);
    field.help_text(!prompt_list, false);
    queue_help_lines(field_window_help(prompt_list, matrix), false);
}

// Queues the built-in help of the item's type; false when the type has none.
bool built_in_help(Item& item) {
    switch (item.type) {
        case kInputField:
            if (auto* f = dynamic_cast<items::InputFieldItem*>(&item)) field_help(*f);
            return true;
        case kListBox:
        case kMListBox:
            queue_help_lines(list_help(item.type == kMListBox, has_filter(item)), true);
            return true;
        case kMatrix:
            queue_help_lines(matrix_help(matrix_columns(item)), true);
            return true;
        case kPFListBox: {
            std::vector<std::string> lines{"Giving values to a list of items"};
            const std::vector<std::string> more = prompt_list_help();
            lines.insert(lines.end(), more.begin(), more.end());
            queue_help_lines(lines, true);
            if (auto* p = dynamic_cast<items::PFListBoxItem*>(&item); p != nullptr && p->edit_field != nullptr)
                field_help(*p->edit_field);
            return true;
        }
        case kSelection: {
            // The first line becomes the title, so the label must stay in front. Buttons without a
            // tip are left out, and just the direct children are looked at.
            std::vector<std::string> lines{first_label(item),
                                           "Click on one of the action buttons to modify your selection or to get",
                                           "information about the status of the selection.", ""};
            for (Item* c = item.first_child; c != nullptr; c = c->next)
                if (c->type == kPushButton && c->tip) lines.push_back(first_label(*c) + "  " + *c->tip);
            lines.emplace_back("Help                 Show this text.");
            queue_help_lines(lines, true);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace

void help_for_item(Item& item) {
    Item* target = &item;
    // The help of a push button is that of the selection or matrix it serves. Another button stays
    // its own target and has no built-in text.
    if (item.type == kPushButton) {
        if (Item* selection = UxItemSelection(&item)) target = selection;
        else if (item.parent != nullptr && item.parent->type == kMatrix) target = item.parent;
    }
    // A result of -1 from the item's help routine ends the matter here; any other result goes on
    // to the built-in text.
    if (UxCbkHelp(0, target) == -1) return;
    item_queue_clear();
    if (!built_in_help(*target)) return;
    FiringState& f = firing_state();
    // The owner belongs to the shared firing state, so it is changed for the flush alone and then
    // put back for the firing that may be going on.
    const std::intptr_t owner = f.owner;
    f.owner = target->type == kSelection ? 1 : dialog_window_of(*target);
    (void)item_flush(kChannelQuestion);
    f.owner = owner;
}

// The sensitivity slot is the one that shows and the show/hide slot the one that hides; the
// functions above rely on this pairing when they run their children's slots. For other types
// nothing is changed and the answer is false.
bool install_dialog_window_slots(Item& item) {
    switch (item.type) {
        case kDialogBox:
            item.slots[kSlotCreateControl] = dialog_create;
            item.slots[kSlotSensitivity] = dialog_show;
            item.slots[kSlotShowHide] = dialog_close;
            return true;
        case kAttDialogBox:
            item.slots[kSlotCreateControl] = attached_create;
            item.slots[kSlotSensitivity] = attached_show;
            item.slots[kSlotShowHide] = attached_hide;
            return true;
        default:
            return false;
    }
}

}  // namespace toolkit
