// toolkit/tests/firing_test.cpp
//
// A small test definition built directly as an item tree, with test routines
// registered by name: the action texts of accept and update, the values exchanged
// through "WenLox" around each call, the answers 0, 1 and -1, chained routines,
// journal text replacement, and the refusal of an accept whose routine is missing.
#include <gtest/gtest.h>

#include "platform/stop/program_stop.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/hooks.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit_fixture.hpp"

namespace {

// What the test routines saw.
struct Calls {
    std::vector<std::string> log;      // "ROUTINE(action text)"
    std::int32_t answer = 0;           // what TESTACC answers
    std::int32_t seen_value = -1;      // the field's value as TESTACC read it
    bool chain = false;                // TESTACC asks for TVSELE next
    bool replace_journal = false;      // TESTACC gives its own journal text
};
Calls& calls() {
    static Calls c;
    return c;
}

void TESTACC(std::string_view action, std::int32_t& status) {
    calls().log.push_back("TESTACC(" + std::string(action) + ")");
    std::int32_t st = 0;
    XSGINT("Count", calls().seen_value, st);
    if (calls().chain) XSPTXT("NextCallback", "TVSELE", st);
    if (calls().replace_journal) XSPTXT("JnlTextReplace", "SELECT ELEMENTS 1", st);
    std::int32_t nout = 0;
    const std::vector<std::string> state = {"StocFatigue"};
    XSAPST("SetAppState", state, 1, nout, st);
    status = calls().answer;
}

void TESTUPD(std::string_view action, std::int32_t& status) {
    calls().log.push_back("TESTUPD(" + std::string(action) + ")");
    std::int32_t st = 0;
    XSPINT("Count", 17, st);  // the default the dialog is to show
    status = 0;
}

void TVSELE(std::string_view action, std::int32_t& status) {
    calls().log.push_back("TVSELE(" + std::string(action) + ")");
    status = 0;
}

// An input field of the test: its integer value crosses through its Ident.
struct TestField : Item {
    std::int32_t value = 0;
};
std::int32_t field_to_ai(Item& item) {
    auto& f = static_cast<TestField&>(item);
    return UxAiPutInt(f.ident.front(), f.value);
}
std::int32_t field_from_ai(Item& item) {
    auto& f = static_cast<TestField&>(item);
    return UxAiGetInt(f.ident.front(), f.value);
}

class Firing : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        calls() = Calls{};
        ASSERT_EQ(UxCbkInstall(TESTACC, "TESTACC"), 0);
        ASSERT_EQ(UxCbkInstall(TESTUPD, "TESTUPD"), 0);
        ASSERT_EQ(UxCbkInstall(TVSELE, "TVSELE"), 0);
        auto& h = toolkit::hooks();
        h.journal_write_command = [this](Item&) { ++journal_writes_; };
        h.journal_replace = [this](std::string_view t) { replaced_ = std::string(t); };
        h.journal_close = [this] { ++journal_closes_; };
        h.menu_bar_refresh = [this] { ++menu_refreshes_; };

        // Root > MainWindow > MenuBar > PullDown "Display" (Dis) > PushButton (+Sup)
        //   > DialogBox (CbkUpd TESTUPD) > InputField "Count".
        root_ = UxItemCreate(kRoot, nullptr);
        Item* main_window = UxItemCreate(kMainWindow, root_);
        Item* bar = UxItemCreate(kMenuBar, main_window);
        pulldown_ = UxItemCreate(kPullDown, bar);
        pulldown_->label = {"Display"};
        pulldown_->act_txt = "Dis";
        button_ = UxItemCreate(kPushButton, pulldown_);
        button_->label = {"Superelement"};
        button_->act_txt = "+Sup";
        button_->cbk_acc = "TESTACC";
        dialog_ = UxItemCreate(kDialogBox, button_);
        dialog_->cbk_upd = "TESTUPD";
        auto field = std::make_unique<TestField>();
        field->type = kInputField;
        field->ident = {"Count"};
        field->slots[kSlotItemToAi] = field_to_ai;
        field->slots[kSlotAiToItem] = field_from_ai;
        field_ = static_cast<TestField*>(UxItemAdopt(std::move(field), dialog_));
        toolkit::collect_tested_names(*root_);
    }

    Item* root_ = nullptr;
    Item* pulldown_ = nullptr;
    Item* button_ = nullptr;
    Item* dialog_ = nullptr;
    TestField* field_ = nullptr;
    int journal_writes_ = 0;
    int journal_closes_ = 0;
    int menu_refreshes_ = 0;
    std::string replaced_;
};

TEST_F(Firing, ActionTextsOfAcceptAndUpdate) {
    EXPECT_EQ(UxCbkActionTxt(*button_, kFireAccept), "Dis+Sup+Acc");
    EXPECT_EQ(UxCbkActionTxt(*dialog_, kFireUpdate), "Dis+Sup+Upd");
    EXPECT_EQ(UxCbkActionTxt(*root_, kFireFill), "+Fil");
    EXPECT_EQ(UxCbkActionTxt(*field_, kFirePick), "Dis+Sup+Pck");
    EXPECT_EQ(UxCbkActionTxt(*field_, kFireHelp), "Dis+Sup+Hlp");
}

TEST_F(Firing, UpdateFiresWithUpdTextAndValuesComeBackIntoItems) {
    field_->value = 3;
    EXPECT_EQ(UxCbkUpdate(1, field_), 0);
    EXPECT_EQ(calls().log, (std::vector<std::string>{"TESTUPD(Dis+Sup+Upd)"}));
    EXPECT_EQ(field_->value, 17);
}

TEST_F(Firing, AcceptSeesItemValuesAndIsJournalledOnce) {
    field_->value = 5;
    dialog_->cbk_acc = "TESTACC";  // the dialog's OK fires the dialog's accept
    toolkit::firing_state().journal_pending = true;  // as line mode sets it
    EXPECT_EQ(UxCbkAccept(1, dialog_), 0);
    EXPECT_EQ(calls().log, (std::vector<std::string>{"TESTACC(Dis+Sup+Acc)"}));
    EXPECT_EQ(calls().seen_value, 5);
    EXPECT_EQ(journal_writes_, 1);
    EXPECT_FALSE(toolkit::firing_state().journal_pending);
    // The state the routine asked for is set after the call, refreshing the menus once.
    Item probe;
    probe.if_app_state = {"StocFatigue"};
    EXPECT_EQ(UxAppStateAllows(probe), 1);
}

TEST_F(Firing, AcceptAnsweringOneIsRefusedAndNotJournalled) {
    calls().answer = 1;
    toolkit::firing_state().journal_pending = true;
    EXPECT_EQ(UxCbkAccept(1, button_), 1);
    EXPECT_EQ(journal_writes_, 0);
}

TEST_F(Firing, AcceptAnsweringMinusOneEndsWithNonZeroStatusAfterClosingJournal) {
    calls().answer = -1;
    try {
        (void)UxItemActivate(1, button_);
        FAIL() << "the program did not end";
    } catch (const platform::ProgramStop& stop) {
        EXPECT_NE(stop.exit_code(), 0);
    }
    EXPECT_EQ(journal_closes_, 1);
    // A second termination does nothing.
    EXPECT_EQ(UxExit(), 0);
}

TEST_F(Firing, ExitItemRunsItsRoutineOnceThenEndsWithZero) {
    Item* exit_button = UxItemCreate(kMenuButton, pulldown_);
    exit_button->act_txt = "+Exit";
    exit_button->cbk_acc = "TESTACC";
    exit_button->exit = true;
    UxSetExitItem(exit_button);
    toolkit::firing_state().journal_pending = true;
    try {
        (void)UxCbkAccept(1, exit_button);
        FAIL() << "the program did not end";
    } catch (const platform::ProgramStop& stop) {
        EXPECT_EQ(stop.exit_code(), 0);
    }
    EXPECT_EQ(calls().log, (std::vector<std::string>{"TESTACC(Dis+Exit+Acc)"}));
    EXPECT_EQ(journal_closes_, 1);
}

TEST_F(Firing, ExitThroughTheExitItemKeepsTheGivenStatus) {
    // An input-file error ends the run through the Exit item with status 1; the
    // item's routine must not turn that into an orderly 0.
    Item* exit_button = UxItemCreate(kMenuButton, pulldown_);
    exit_button->act_txt = "+Exit";
    exit_button->cbk_acc = "TESTACC";
    exit_button->exit = true;
    UxSetExitItem(exit_button);
    try {
        (void)UxExitViaItem(1);
        FAIL() << "the program did not end";
    } catch (const platform::ProgramStop& stop) {
        EXPECT_EQ(stop.exit_code(), 1);
    }
    EXPECT_EQ(calls().log, (std::vector<std::string>{"TESTACC(Dis+Exit+Acc)"}));
}

TEST_F(Firing, NextCallbackRunsWithTheItemsAcceptText) {
    calls().chain = true;
    EXPECT_EQ(UxCbkAccept(1, button_), 0);
    EXPECT_EQ(calls().log,
              (std::vector<std::string>{"TESTACC(Dis+Sup+Acc)", "TVSELE(Dis+Sup+Acc)"}));
}

TEST_F(Firing, JournalTextReplacementReplacesTheCommand) {
    calls().replace_journal = true;
    toolkit::firing_state().journal_pending = true;
    EXPECT_EQ(UxCbkAccept(1, button_), 0);
    EXPECT_EQ(replaced_, "SELECT ELEMENTS 1");
    EXPECT_EQ(journal_writes_, 0);
}

TEST_F(Firing, AcceptOfUnregisteredRoutineIsRefusedWithItsName) {
    button_->cbk_acc = "NOTHERE";
    toolkit::firing_state().journal_pending = true;
    EXPECT_EQ(UxCbkAccept(1, button_), 1);
    EXPECT_TRUE(toolkit::firing_state().refused);
    EXPECT_EQ(journal_writes_, 0);
    ASSERT_FALSE(issued_.empty());
    EXPECT_EQ(issued_.back(),
              std::make_pair(std::int32_t{101},
                             std::string("Unknown: NOTHERE(Dis+Sup+Acc). Not installed.\n")));
    // Other firing points of an unregistered routine do nothing.
    dialog_->cbk_upd = "NOUPDATE";
    EXPECT_EQ(UxCbkUpdate(1, field_), 0);
}

TEST_F(Firing, WindowAcceptOfDialogActiveInLineModeIsRefused) {
    toolkit::hooks().dialog_on_command_path = [](Item&) { return true; };
    EXPECT_EQ(UxItemActivate(0, field_), 1);
    EXPECT_TRUE(toolkit::firing_state().refused);
    ASSERT_FALSE(issued_.empty());
    EXPECT_EQ(issued_.back().second,
              "This dialogbox is active in linemode.\n"
              "Please go back to linemode and complete the command.\n");
    EXPECT_TRUE(calls().log.empty());
}

TEST_F(Firing, ShownLabelOfAnItemThatOpensADialog) {
    EXPECT_EQ(UxItemShownLabel(*button_), "Superelement...");
    EXPECT_EQ(UxItemShownLabel(*pulldown_), "Display");
}

void FILLFAIL(std::string_view action, std::int32_t& status) {
    calls().log.push_back("FILLFAIL(" + std::string(action) + ")");
    status = 1;
}

TEST_F(Firing, FillErrorNamesTheListAndKeepsItUndefined) {
    ASSERT_EQ(UxCbkInstall(FILLFAIL, "FILLFAIL"), 0);
    Item* list = UxItemCreate(kListBox, dialog_);
    list->label = {"Hot spots"};
    list->ident = {"HotSpots"};
    list->cbk_fil = "FILLFAIL";
    EXPECT_EQ(UxCbkFillDialog(1, field_), 1);
    EXPECT_EQ(calls().log,
              (std::vector<std::string>{"TESTUPD(Dis+Sup+Upd)", "FILLFAIL(Dis+Sup+Fil)"}));
    ASSERT_FALSE(issued_.empty());
    EXPECT_EQ(issued_.back(),
              std::make_pair(std::int32_t{102},
                             std::string("        UxCbkFill: Error returned from application call "
                                         "back : Hot spots\n")));
    EXPECT_EQ(UxValueTypeName("HotSpots").value(), "UND");
}

TEST_F(Firing, NavigationStaysInsideItsDialog) {
    Item* second = UxItemCreate(kInputField, dialog_);
    second->label = {"Second"};
    EXPECT_EQ(UxItemWalkNext(field_), second);
    EXPECT_EQ(UxItemWalkNext(second), nullptr);
    EXPECT_EQ(UxItemDialog(second), dialog_);
    EXPECT_EQ(UxItemTopmost(second), root_);
    EXPECT_TRUE(UxItemIsDescendant(second, pulldown_));
    // The walk through the menus does not enter the dialog.
    EXPECT_EQ(UxItemWalkNextInMenus(button_), nullptr);
    // A label search in a menu goes into a push button's dialog.
    EXPECT_EQ(UxItemFindByLabel(pulldown_, "Second", false), second);
    EXPECT_EQ(UxItemFindByIdent(root_, "Count"), field_);
    // The next pickable item wraps round to the start of the dialog.
    field_->cbk_pck = "TESTPCK";
    EXPECT_EQ(UxItemNextPickable(second), field_);
    Item* detached = UxItemCreateDetached(kLabel, *pulldown_);
    EXPECT_EQ(detached->parent, nullptr);
}

// ---- States and flags --------------------------------------------------------------

TEST_F(Firing, StatesDecideAvailability) {
    Item item;
    item.if_state = {"NotUsed"};
    UxSetState("None", 0);
    EXPECT_EQ(UxItemAvailable(item), 1);
    UxSetState("All", 0);
    EXPECT_EQ(UxItemAvailable(item), 0);
    const int before = menu_refreshes_;
    UxSetState("all", 1);  // the same state: nothing changes
    EXPECT_EQ(menu_refreshes_, before);

    Item stoc;
    stoc.if_app_state = {"StocFatigue"};
    stoc.if_state = {"All"};
    pulldown_->if_app_state = {"StocFatigue"};
    toolkit::collect_tested_names(*root_);
    EXPECT_EQ(UxItemAvailable(stoc), 0);
    UxAppStateSet({"StocFatigue"}, 1);
    EXPECT_EQ(UxItemAvailable(stoc), 1);
    EXPECT_EQ(menu_refreshes_, before + 1);
    UxAppStateSet({"StocFatigue"}, 1);  // already set: no refresh
    EXPECT_EQ(menu_refreshes_, before + 1);
}

TEST_F(Firing, ValidationFollowsTheValueStore) {
    Item item;
    item.validate = true;
    item.ident = {"Thickness"};
    EXPECT_EQ(UxItemValid(item), 0);
    EXPECT_EQ(item.validate_state, 0);
    (void)UxAiPutDouble("Thickness", 25.0);
    EXPECT_EQ(UxItemValid(item), 1);
    std::int32_t status = 0;
    XSPAPV("Thickness", 3, status);
    EXPECT_EQ(UxItemValid(item), 0);
    EXPECT_EQ(UxItemActive(item), 0);
}

TEST_F(Firing, ToolbarStateClearRequestedWhileSetIsListed) {
    int toolbar = 0;
    toolkit::hooks().tool_bar_refresh = [&] { ++toolbar; };
    UxAppStateSet({"NoLinemodeToolbar"}, 0);
    toolbar = 0;
    toolkit::select_wenlox();
    UxRequestSetAppState("NoLinemodeToolbar");
    UxRequestClearAppState("NoLinemodeToolbar");
    EXPECT_EQ(UxValueGiven("SetAppState"), 0);
    UxValuesTake(nullptr);
    EXPECT_EQ(toolbar, 1);
    Item item;
    item.if_app_state = {"NoLinemodeToolbar"};
    EXPECT_EQ(UxAppStateAllows(item), 0);
}

}  // namespace

// In a window, the accept of a control inside a dialog (a name checked when the field
// is left, a radio button followed) runs but completes no command: only a button of
// the dialog journals one.
TEST_F(Firing, WindowAcceptOfADialogControlJournalsNothingItsButtonJournalsOnce) {
    Item* radio_box = UxItemCreate(kRadioBox, dialog_);
    Item* radio = UxItemCreate(kRadioButton, radio_box);
    radio->cbk_acc = "TESTACC";
    Item* ok = UxItemCreate(kPushButton, dialog_);
    ok->label = {"OK"};
    ok->cbk_acc = "TESTACC";
    field_->cbk_acc = "TESTACC";
    for (Item* control : {static_cast<Item*>(field_), radio}) {
        EXPECT_EQ(UxItemActivate(0, control), 0);
        EXPECT_FALSE(toolkit::firing_state().journal_pending);
        EXPECT_EQ(journal_writes_, 0);
    }
    EXPECT_EQ(calls().log.size(), 2U);
    EXPECT_EQ(UxItemActivate(0, ok), 0);
    EXPECT_EQ(journal_writes_, 1);
    EXPECT_EQ(calls().log.size(), 3U);
}
