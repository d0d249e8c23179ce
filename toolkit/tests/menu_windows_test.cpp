// toolkit/tests/menu_windows_test.cpp
//
// The menu family on the recording window system: the menu bar made from the item
// tree, a pull-down's entries made when it opens, and the commands of its entries (a
// menu button opening its dialog child unless its routine refuses, a push button
// opening its jump dialog, a toggle flipping its value and its check mark).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/entry.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/items/item_types.hpp"
#include "toolkit/window/item_windows.hpp"
#include "window/layer/tests/recording_window_system.hpp"

namespace {

using window_layer::Notice;
using window_layer::NoticeKind;

std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}
void record(std::string_view action, std::int32_t& status) {
    calls().emplace_back(action);
    status = 0;
}
void refuse(std::string_view action, std::int32_t& status) {
    calls().emplace_back(action);
    status = 1;
}

// The dialogs opened: their create-control and update-sensitivity slots record them.
std::vector<std::string>& opened() {
    static std::vector<std::string> o;
    return o;
}
std::int32_t create_dialog_slot(Item& item) {
    opened().push_back("create " + item.label.front());
    item.control = 1;
    return 0;
}
std::int32_t show_dialog_slot(Item& item) {
    opened().push_back("show " + item.label.front());
    return 0;
}

class MenuWindows : public ::testing::Test {
protected:
    window_test::RecordingWindowSystem ws;
    window_layer::Handle main = 0;
    Item* bar = nullptr;
    std::vector<Item*> dialogs;

    void SetUp() override {
        toolkit::reset_toolkit();
        calls().clear();
        opened().clear();
        (void)UxCbkInstall(record, "Record");
        (void)UxCbkInstall(refuse, "Refuse");
        main = ws.create_dialog("main", {600, 350});
        toolkit::start_item_windows(ws, nullptr, main, {});
        bar = UxItemCreate(kMenuBar, nullptr);
    }
    void TearDown() override {
        toolkit::reset_item_windows();
        toolkit::reset_toolkit();
    }
    Item* add(std::int32_t type, Item* parent, const char* label, const char* act, const char* routine) {
        Item* item = UxMenuItemNew(parent, type, kValueText);
        if (item == nullptr) item = UxItemCreate(type, parent);
        item->label = {label};
        item->act_txt = act;
        if (routine) item->cbk_acc = routine;
        return item;
    }
    Item* dialog(Item* parent, const char* label) {
        Item* d = UxItemCreate(kDialogBox, parent);
        d->label = {label};
        dialogs.push_back(d);
        return d;
    }
    // The window slots of the tree, then the recording slots on the dialogs in place of
    // their window ones, so the test sees which dialogs open.
    void install_slots() {
        toolkit::install_window_slots(*bar, true);
        for (Item* d : dialogs) {
            d->slots[kSlotCreateControl] = create_dialog_slot;
            d->slots[kSlotSensitivity] = show_dialog_slot;
        }
    }
    // Opens the pull-down and chooses its entry with that label.
    void choose(std::int32_t menu, const std::string& label) {
        ASSERT_TRUE(toolkit::handle_menu_notice({.kind = NoticeKind::MenuOpening, .window = main, .code = menu}));
        for (const auto& e : ws.menus[main][static_cast<std::size_t>(menu)].entries)
            if (e.label == label) {
                ASSERT_TRUE(toolkit::handle_menu_notice({.kind = NoticeKind::MenuCommand, .window = main, .control = e.id}));
                return;
            }
        FAIL() << "no entry " << label;
    }
    const window_layer::WindowSystem::MenuEntrySpec* entry(std::int32_t menu, const std::string& label) {
        for (const auto& e : ws.menus[main][static_cast<std::size_t>(menu)].entries)
            if (e.label == label) return &e;
        return nullptr;
    }
};

}  // namespace

TEST_F(MenuWindows, EntriesFireTheirItemsAndOpenTheirDialogs) {
    Item* file = add(kPullDown, bar, "File", "Fil", nullptr);
    Item* open = add(kMenuButton, file, "Open", "+Ope", "Record");
    dialog(open, "Open dialog");
    Item* locked = add(kMenuButton, file, "Locked", "+Loc", "Refuse");
    dialog(locked, "Locked dialog");
    Item* jump = add(kPushButton, file, "Again", "+Aga", "Record");
    jump->ref_jump = dialog(bar, "Jump dialog");
    Item* grid = add(kToggleButton, file, "Grid", "+Gri", "Record");
    ASSERT_EQ(UxMenuItemSetValueText(grid, "OFF"), 1);
    install_slots();
    ASSERT_NE(bar->slots[kSlotCreateControl], nullptr);
    ASSERT_EQ(bar->slots[kSlotCreateControl](*bar), 0);
    ASSERT_EQ(ws.menus[main].size(), 1u);
    EXPECT_EQ(ws.menus[main][0].label, "File");
    EXPECT_TRUE(ws.menus[main][0].entries.empty()) << "the entries are made when the pull-down opens";

    struct Case {
        const char* entry;
        const char* call;
        std::vector<std::string> dialogs;
    };
    const Case cases[] = {
        {"Open...", "Fil+Ope+Acc", {"create Open dialog", "show Open dialog"}},
        {"Locked...", "Fil+Loc+Acc", {}},  // refused: its dialog stays closed
        {"Again...", "Fil+Aga+Acc", {"create Jump dialog", "show Jump dialog"}},
        {"Grid", "Fil+Gri+Acc", {}},
    };
    for (const Case& c : cases) {
        calls().clear();
        opened().clear();
        choose(0, c.entry);
        EXPECT_EQ(calls(), std::vector<std::string>{c.call}) << c.entry;
        EXPECT_EQ(opened(), c.dialogs) << c.entry;
    }
    EXPECT_EQ(UxMenuItemGetValueText(grid).value_or(""), "On") << "the toggle flipped";
    const auto* shown = entry(0, "Grid");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->checkable && shown->checked) << "its check mark follows the value";
    choose(0, "Grid");
    EXPECT_EQ(UxMenuItemGetValueText(grid).value_or(""), "Off");
    EXPECT_FALSE(entry(0, "Grid")->checked);
}

// A pull-down that is not active gets no pop-up; after a change of states the menu bar
// is made again with it.
TEST_F(MenuWindows, TheMenuBarFollowsTheActivePullDowns) {
    add(kPullDown, bar, "File", "Fil", nullptr);
    Item* view = add(kPullDown, bar, "View", "Vie", nullptr);
    view->if_app_state = {"Viewing"};
    toolkit::install_window_slots(*bar, true);
    ASSERT_EQ(bar->slots[kSlotCreateControl](*bar), 0);
    ASSERT_EQ(ws.menus[main].size(), 1u);
    UxAppStateSet({"Viewing"}, 0);
    ASSERT_EQ(bar->slots[kSlotSensitivity](*bar), 0);
    ASSERT_EQ(ws.menus[main].size(), 2u);
    EXPECT_EQ(ws.menus[main][1].label, "View");
    UxAppStateClear({"Viewing"}, 0);
    ASSERT_EQ(bar->slots[kSlotSensitivity](*bar), 0);
    EXPECT_EQ(ws.menus[main].size(), 1u) << "the pull-down that went inactive is removed";
}
