// toolkit/window/menu_windows.cpp
//
// The window slots of the menu bar, its pull-downs and entries: the menu bar made
// from the item tree as the main window's menus, pull-downs filled when they are
// about to open, and the commands of the entries.
#include "platform/stop/program_stop.hpp"
#include "toolkit/core/entry.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/core/strings.hpp"
#include "toolkit/items/item_types.hpp"
#include "toolkit/window/control_windows.hpp"
#include "toolkit/window/item_windows.hpp"
#include "toolkit/window/main_window.hpp"

namespace toolkit {

namespace {

bool toggled_on(Item& item) {
    const auto value = UxMenuItemGetValueText(&item);
    if (!value) return false;
    const auto trimmed = UxStrTrim(*value);
    return trimmed && equal_no_case(*trimmed, "ON");
}

MenuHooks model_hooks() {
    return MenuHooks{
        // Active in the current state: its state, application states and flags allow it.
        [](Item& item) { return UxItemAvailable(item) != 0; },
        toggled_on,
        [](Item& item) { return UxCbkUpdate(0, &item) != 1; },
    };
}

std::int32_t menu_bar_create(Item& bar) {
    ItemWindows& w = item_windows();
    if (w.system == nullptr) return 1;
    w.menus = std::make_shared<MenuBarModel>(w.identifiers, model_hooks());
    w.menu_bar = &bar;
    w.menus->build(bar);
    bar.control = w.main_window;
    show_menu_bar();
    return 0;
}

// The pull-downs again after a change of states: each active one has its place, and
// the entries of those that were filled are made again when they open.
std::int32_t menu_bar_refresh(Item& bar) {
    ItemWindows& w = item_windows();
    if (!w.menus || w.menu_bar != &bar) return 0;
    w.menus->build(bar);
    show_menu_bar();
    return 0;
}

Item* dialog_child(Item& item) {
    for (Item* c = item.first_child; c != nullptr; c = c->next)
        if (is_dialog_level(c)) return c;
    return nullptr;
}

// Ends the program for an item with the Exit attribute.
void exit_by_item(Item& item) {
    if (!item.exit) return;
    (void)UxExit(startup_state().exit_status);
    platform::stop_program(0, "exit item");
}

}  // namespace

namespace {

// The entries as the window layer shows them, cascades with theirs.
std::vector<window_layer::WindowSystem::MenuEntrySpec> entry_specs(const std::vector<MenuEntry>& entries) {
    std::vector<window_layer::WindowSystem::MenuEntrySpec> specs;
    for (const MenuEntry& e : entries) {
        const bool toggle = e.item && e.item->type == kToggleButton;
        // A toggle's check mark follows its value.
        specs.push_back({e.id, e.label, e.separator, toggle, toggle ? toggled_on(*e.item) : e.checked, e.enabled,
                         e.cascade, e.cascade ? entry_specs(e.entries) : std::vector<window_layer::WindowSystem::MenuEntrySpec>{}});
    }
    return specs;
}

}  // namespace

void show_menu_bar() {
    ItemWindows& w = item_windows();
    if (w.system == nullptr || !w.menus) return;
    const auto& pull_downs = w.menus->pull_downs();
    for (std::size_t i = 0; i < pull_downs.size(); ++i)
        w.system->set_menu(w.main_window, static_cast<std::int32_t>(i), pull_downs[i].label, pull_downs[i].enabled,
                           entry_specs(pull_downs[i].entries));
    w.system->truncate_menus(w.main_window, static_cast<std::int32_t>(pull_downs.size()));
}

void menu_command(Item& item) {
    auto& f = firing_state();
    switch (item.type) {
        case kMenuButton:
        case kPushButton: {
            // A command that failed journals nothing, its messages included (fire_item).
            if (fire_item(item) == 1 || f.refused) return;
            exit_by_item(item);
            if (Item* dialog = dialog_child(item)) open_dialog_window(*dialog);
            if (item.type == kPushButton && item.ref_jump && is_dialog_level(item.ref_jump))
                open_dialog_window(*item.ref_jump);
            return;
        }
        case kToggleButton: {
            // A value the toggle does not take fires nothing.
            if (UxMenuItemSetValueText(&item, toggled_on(item) ? "OFF" : "ON") != 1) return;
            (void)UxItemActivate(0, &item);  // a refusal leaves nothing more to do
            return;
        }
        default:
            return;
    }
}

bool handle_menu_notice(const window_layer::Notice& notice) {
    ItemWindows& w = item_windows();
    if (!w.menus || notice.window != w.main_window) return false;
    if (notice.kind == window_layer::NoticeKind::MenuOpening) {
        if (notice.code < 0) return true;
        if (notice.control != 0) {
            // A cascade opening inside its open parent: only its own entries change.
            if (w.menus->about_to_open_cascade(notice.control))
                w.system->set_submenu(w.main_window, notice.control, entry_specs(w.menus->entry(notice.control)->entries));
            return true;
        }
        w.menus->about_to_open(static_cast<std::size_t>(notice.code));
        show_menu_bar();
        return true;
    }
    if (notice.kind != window_layer::NoticeKind::MenuCommand) return false;
    Item* item = w.menus->find(notice.control);
    if (item == nullptr) return true;
    menu_command(*item);
    if (item->type == kToggleButton) show_menu_bar();
    return true;
}

bool install_menu_window_slots(Item& item) {
    switch (item.type) {
        case kMenuBar:
            item.slots[kSlotCreateControl] = menu_bar_create;
            item.slots[kSlotSensitivity] = menu_bar_refresh;
            return true;
        default:
            return false;
    }
}

}  // namespace toolkit
