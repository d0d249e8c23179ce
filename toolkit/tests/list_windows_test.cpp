// toolkit/tests/list_windows_test.cpp
//
// The list controls of dialog windows over the recording window system: lists filled
// from their named lists through a mask with the selection kept, a double click
// pressing the default button, a multiple list storing its selection once per change,
// the matrix's buttons and messages, the prompt list's Return moving down and around,
// the selection's action buttons and a text edit read back line by line. Each value a
// routine finds in the value store is the one line mode gives for the same choice.
#include <gtest/gtest.h>

#include "toolkit/window/item_windows.hpp"
#include "toolkit/window/list_windows.hpp"
#include "window/layer/tests/recording_window_system.hpp"
#include "items_fixture.hpp"

namespace {

using toolkit::items::ListBoxItem;
using toolkit::items::MatrixItem;
using toolkit::items::MListBoxItem;
using toolkit::items::PFListBoxItem;
using toolkit::items::TextEditItem;
using window_layer::Handle;
using window_layer::Notice;
using window_layer::NoticeKind;
using Rows = std::vector<std::string>;

// What the value routine found under its key, one entry per call.
std::vector<std::string>& seen() {
    static std::vector<std::string> s;
    return s;
}
std::string& seen_key() {
    static std::string k;
    return k;
}
void VALACC(std::string_view, std::int32_t& status) {
    std::int32_t count = 0, st = 0;
    auto texts = UxAiGetVecAsText(seen_key(), kValueText, count, st);
    std::string all;
    if (st == 0 && texts)
        for (const auto& t : *texts) all += (all.empty() ? "" : ",") + t;
    seen().push_back(st == 0 ? all : "(none)");
    status = 0;
}

class ListWindows : public ItemsTest {
protected:
    void SetUp() override {
        ItemsTest::SetUp();
        seen().clear();
        (void)UxCbkInstall(VALACC, "VALACC");
        toolkit::start_item_windows(ws_, nullptr, 0, toolkit::LayoutUnits{});
        ws_.set_dispatch_handler([](const Notice& n) { (void)toolkit::dispatch_dialog_notice(n); });
    }
    void TearDown() override {
        toolkit::reset_item_windows();
        ItemsTest::TearDown();
    }

    // The dialog's window with the controls of its items, shown.
    Handle open(const std::string& name) {
        Item* d = UxDialogFind(name);
        EXPECT_NE(d, nullptr) << name;
        toolkit::install_window_slots(*d, true);
        EXPECT_EQ(d->slots[kSlotCreateControl](*d), 0);
        EXPECT_EQ(d->slots[kSlotSensitivity](*d), 0);
        return static_cast<Handle>(d->control);
    }
    std::int32_t id(const Item* item) const { return static_cast<std::int32_t>(item->control); }
    Rows rows(Handle d, const Item* item) { return ws_.control(d, id(item))->items; }
    std::vector<std::int32_t> selection(Handle d, const Item* item) { return ws_.control(d, id(item))->selection; }

    // The user's acts, each delivered at once.
    void deliver(Notice n) {
        ws_.post_notice(n);
        ws_.process_pending();
    }
    void notify(Handle d, std::int32_t control, std::int32_t code) {
        deliver({.kind = NoticeKind::Control, .window = d, .control = control, .code = code});
    }
    void choose(Handle d, const Item* item, std::vector<std::int32_t> rows) {
        ws_.control(d, id(item))->selection = std::move(rows);
        notify(d, id(item), window_layer::kListSelectionChange);
    }
    void type_into(Handle d, std::int32_t field, const std::string& text) {
        ws_.set_text(d, field, text);
        ws_.focus_control(d, field);
        deliver({.kind = NoticeKind::KeyUp, .window = d, .control = field, .key = window_layer::kKeyReturn});
    }
    std::string issued_text(std::int32_t channel) const {
        std::string all;
        for (const auto& [c, t] : issued_)
            if (c == channel) all += t;
        return all;
    }

    window_test::RecordingWindowSystem ws_;
};

TEST_F(ListWindows, AListIsFilledThroughItsMaskAndKeepsAHiddenSelection) {
    auto* box = as<ListBoxItem>("Lists", "Set");
    ASSERT_EQ(UxMenuItemSetAttrib(box, kAttrFilter, UxAttrValue::Switch()), 1);
    const Handle d = open("Lists");
    const toolkit::ListControls* lc = toolkit::list_controls(*box);
    ASSERT_NE(lc, nullptr);
    ASSERT_NE(lc->filter, 0);
    EXPECT_EQ(box->content.filter_field->ident, TextList{"SetFilter"});
    EXPECT_EQ(rows(d, box), (Rows{"A1", "A2", "A12", "B7", "C1"}));
    EXPECT_EQ(selection(d, box), (std::vector<std::int32_t>{3}));  // its Default B7
    // Without a width of its own the box is as wide as its longest row.
    const toolkit::LayoutUnits units;
    EXPECT_EQ(ws_.placements[d][id(box)].size.width, 3 * units.char_width + 2 * 3 + 2);
    EXPECT_EQ((ws_.control_shown[{d, id(box)}]), true);

    // The mask field clears the default button while it has the focus.
    toolkit::item_windows().defaults->make_default(d, UxItemDialog(box), 777);
    notify(d, lc->filter, window_layer::kEditSetFocus);
    EXPECT_EQ(ws_.default_buttons[d], 0);
    type_into(d, lc->filter, "  A* ");
    EXPECT_EQ(box->content.filter_text, std::optional<std::string>("A*"));
    EXPECT_EQ(rows(d, box), (Rows{"A1", "A2", "A12"}));
    EXPECT_TRUE(selection(d, box).empty());
    EXPECT_EQ(box->value, std::optional<std::string>("B7"));  // masked out, still chosen
    ASSERT_EQ(box->slots[kSlotReadControl](*box), 0);         // and read back so
    EXPECT_EQ(box->value, std::optional<std::string>("B7"));
    notify(d, lc->filter, window_layer::kEditKillFocus);
    EXPECT_EQ(ws_.default_buttons[d], 777);
    type_into(d, lc->filter, "");
    EXPECT_EQ(selection(d, box), (std::vector<std::int32_t>{3}));

    // A list filled again without the value clears it; with LastAsDef it takes the first.
    auto* last = as<ListBoxItem>("Lists", "Last");
    items_test::data().sets = {"X1", "Y2"};
    UxValueRemove("SetList");
    (void)UxAiPutInt("SetList", 1);
    UxListsUpdate(1, *box);
    EXPECT_EQ(rows(d, box), (Rows{"X1", "Y2"}));
    EXPECT_EQ(box->value, std::nullopt);
    EXPECT_TRUE(selection(d, box).empty());
    EXPECT_EQ(last->value, std::optional<std::string>("X1"));
    EXPECT_EQ(selection(d, last), (std::vector<std::int32_t>{0}));
}

// A list the application fills when read is filled at once while a dialog that shows
// it is open, and, changed while the dialog was closed, when the dialog opens again.
TEST_F(ListWindows, AListFilledWhenReadIsCurrentInEveryDialogShown) {
    toolkit::bind_dialog_window_hooks();
    toolkit::fill_lists_when_read({"SetList"});
    Item* dialog = UxDialogFind("Lists");
    auto* box = as<ListBoxItem>("Lists", "Set");
    auto* elements = as<MListBoxItem>("Lists", "Elements");
    toolkit::install_window_slots(*dialog, true);
    toolkit::open_dialog_window(*dialog);
    const auto d = static_cast<Handle>(dialog->control);
    ASSERT_NE(d, 0);
    const auto changed = [&](const TextList& sets) {
        items_test::data().sets = sets;
        UxValueRemove("SetList");
        (void)UxAiPutInt("SetList", 1);
        UxListsUpdate(1, *box);
    };
    changed({"A1", "D9"});
    EXPECT_FALSE(toolkit::list_stale("SetList"));
    EXPECT_EQ(rows(d, box), (Rows{"A1", "D9"}));
    EXPECT_EQ(rows(d, elements), (Rows{"A1", "D9"}));
    const std::size_t fills = items_test::data().calls.size();
    toolkit::close_dialog_window(*dialog);
    changed({"A1", "D9", "E4"});
    EXPECT_TRUE(toolkit::list_stale("SetList"));
    EXPECT_EQ(items_test::data().calls.size(), fills);
    toolkit::open_dialog_window(*dialog);
    EXPECT_FALSE(toolkit::list_stale("SetList"));
    EXPECT_EQ(items_test::data().calls.size(), fills + 1);
    EXPECT_EQ(rows(d, box), (Rows{"A1", "D9", "E4"}));
    EXPECT_EQ(rows(d, elements), (Rows{"A1", "D9", "E4"}));
}

TEST_F(ListWindows, AChosenRowGivesTheRoutineWhatLineModeGives) {
    auto* box = as<ListBoxItem>("Lists", "Set");
    box->cbk_acc = "VALACC";
    seen_key() = "Set";
    const Handle d = open("Lists");
    choose(d, box, {4});
    // Line mode: the same choice typed as an abbreviation.
    EXPECT_EQ(type(box, kTokName, "C"), 5);
    EXPECT_EQ(UxItemActivate(1, box), 0);
    ASSERT_EQ(seen().size(), 2u);
    EXPECT_EQ(seen()[0], "C1");
    EXPECT_EQ(seen()[1], seen()[0]);
    // The show-value slot selects the value's row and scrolls to it.
    box->value = "B7";
    ASSERT_EQ(box->slots[kSlotShowValue](*box), 0);
    EXPECT_EQ(selection(d, box), (std::vector<std::int32_t>{3}));
    EXPECT_EQ((ws_.top_items[{d, id(box)}]), 0);  // held so that the last page stays full
}

TEST_F(ListWindows, AListThatWidensGrowsItsDialogUnlessItHasInit) {
    for (const bool init : {false, true}) {
        auto* box = as<ListBoxItem>("Lists", "Set");
        // Every list of the dialog shows the widened list.
        for (Item* c = UxDialogFind("Lists")->first_child; c != nullptr; c = c->next) c->init = init;
        const Handle d = open("Lists");
        const toolkit::WindowRect before = toolkit::item_windows().dialog_rects[d];
        items_test::data().sets = {std::string(60, 'W')};
        UxValueRemove("SetList");
        (void)UxAiPutInt("SetList", 1);
        UxListsUpdate(1, *box);
        const auto& placed = ws_.placements[d][id(box)];
        const toolkit::WindowRect after = toolkit::item_windows().dialog_rects[d];
        const toolkit::LayoutUnits u;
        EXPECT_EQ(placed.size.width, 60 * u.char_width + 2 * 3 + 2);
        if (init) {
            EXPECT_EQ(after.width, before.width);
        } else {
            EXPECT_EQ(after.width, placed.position.x + placed.size.width + u.right_margin() + 3);
            EXPECT_EQ(after.x, before.x);
            EXPECT_EQ(after.y, before.y);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(ListWindows, ADoubleClickPressesTheDefaultButton) {
    struct Case {
        bool init, ret, pressed;
    } cases[] = {{false, false, true}, {true, false, false}, {true, true, true}};
    auto* box = as<ListBoxItem>("Lists", "Set");
    const Handle d = open("Lists");
    // The default button's press, seen by a binding of its own.
    int presses = 0;
    const int marker = 0;
    toolkit::item_windows().bindings.bind(d, &marker, 555, toolkit::ControlRole::PushButton, toolkit::EventKind::Click,
                                          [&presses](toolkit::EventRecord&) { ++presses; });
    toolkit::item_windows().defaults->make_default(d, UxItemDialog(box), 555);
    for (const Case& c : cases) {
        presses = 0;
        box->init = c.init;
        box->ret = c.ret;
        notify(d, id(box), window_layer::kListDoubleClick);
        EXPECT_EQ(presses, c.pressed ? 1 : 0) << c.init << c.ret;
    }
}

TEST_F(ListWindows, AMultipleListStoresItsSelectionOncePerChange) {
    auto* box = as<MListBoxItem>("Lists", "Elements");
    box->cbk_acc = "VALACC";
    seen_key() = "Elements";
    const Handle d = open("Lists");
    EXPECT_EQ(ws_.control(d, id(box))->spec.kind, window_layer::ControlKind::ExtendedList);
    choose(d, box, {0, 2});
    choose(d, box, {0, 2});  // the same rows again: nothing to store
    choose(d, box, {3});
    ASSERT_EQ(seen().size(), 2u);
    EXPECT_EQ(seen()[0], "A1,A12");
    EXPECT_EQ(seen()[1], "B7");
    // Line mode's ONLY B7 gives the same.
    EXPECT_EQ(words(box, {"(", "ONLY", "B7", ")"}), (std::vector<std::int32_t>{4, 4, 4, 5}));
    EXPECT_EQ(UxItemActivate(1, box), 0);
    ASSERT_EQ(seen().size(), 3u);
    EXPECT_EQ(seen()[2], seen()[1]);
    // The value set elsewhere is reselected when the list is shown again.
    box->selection = {"A2", "C1"};
    ASSERT_EQ(box->slots[kSlotShowValue](*box), 0);
    EXPECT_EQ(selection(d, box), (std::vector<std::int32_t>{1, 4}));
}

TEST_F(ListWindows, MatrixButtonsAndTheirMessages) {
    auto* m = as<MatrixItem>("Table", "Curve");
    const Handle d = open("Table");
    const toolkit::ListControls* lc = toolkit::list_controls(*m);
    ASSERT_NE(lc, nullptr);
    ASSERT_EQ(lc->buttons.size(), 6u);
    ASSERT_EQ(lc->fields.size(), 2u);
    const Rows labels{"Include", "Exclude", "Overwrite", "Insert before", "Clear", "Help"};
    const Rows tips{"Include new data", "Remove selected data", "Overwrite selected data with new input",
                    "Insert new input before selected data", "Remove all data", "Provide a help message"};
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(ws_.control(d, lc->buttons[k])->spec.text, labels[k]);
        EXPECT_EQ((ws_.tooltips[{d, lc->buttons[k]}]), tips[k]);
    }
    // The second row stands one "hpb" below the first, each button after the previous label.
    const auto& inc = ws_.control(d, lc->buttons[toolkit::kMatrixInclude])->spec.position;
    const auto& exc = ws_.control(d, lc->buttons[toolkit::kMatrixExclude])->spec.position;
    const auto& ins = ws_.control(d, lc->buttons[toolkit::kMatrixInsertBefore])->spec.position;
    const toolkit::LayoutUnits u;
    EXPECT_EQ(exc.x - inc.x, toolkit::units_to_pixels(1 + 7 + 2.5, u.char_width) - inc.x);
    EXPECT_EQ(ins.x, inc.x);
    EXPECT_GT(ins.y, inc.y);

    const auto press = [&](toolkit::MatrixButton b) { notify(d, lc->buttons[b], window_layer::kButtonClicked); };
    const auto fill = [&](const std::string& a, const std::string& b) {
        ws_.set_text(d, lc->fields[0], a);
        ws_.set_text(d, lc->fields[1], b);
    };
    fill("1.5", "100");
    press(toolkit::kMatrixInclude);
    fill("22.5", "7");
    press(toolkit::kMatrixInclude);
    EXPECT_EQ(rows(d, m), (Rows{"1.5    100", "22.5   7"}));
    EXPECT_EQ(ws_.text(d, lc->fields[0]), " ");  // the fields are blanked

    ws_.control(d, id(m))->selection.clear();
    fill("3", "3");
    press(toolkit::kMatrixOverwrite);
    ws_.control(d, id(m))->selection = {0, 1};
    press(toolkit::kMatrixOverwrite);
    EXPECT_EQ(issued_text(toolkit::kChannelWarning),
              "Cannot Overwrite: No item is selected\nCannot Overwrite: More than one item is selected\n");
    EXPECT_EQ(rows(d, m), (Rows{"1.5    100", "22.5   7"}));

    // Overwrite of the last row switches Return in the last column to Include.
    ws_.control(d, id(m))->selection = {1};
    fill("9", "9");
    press(toolkit::kMatrixOverwrite);
    ws_.set_text(d, lc->fields[0], "4");
    type_into(d, lc->fields[0], "4");
    EXPECT_EQ(ws_.focused_control(d), lc->fields[1]);  // Return moves to the next column
    type_into(d, lc->fields[1], "44");
    // The columns keep the width of the overwritten 22.5.
    EXPECT_EQ(rows(d, m), (Rows{"1.5    100", "9      9", "4      44"}));
    EXPECT_EQ(ws_.focused_control(d), lc->fields[0]);
    // A rejected text in a column field adds nothing.
    ws_.set_text(d, lc->fields[0], "5");
    type_into(d, lc->fields[1], "many");
    EXPECT_EQ(rows(d, m).size(), 3u);
    EXPECT_NE(issued_text(toolkit::kChannelError).find("many"), std::string::npos);

    // A double click puts the row into the fields; the rows read back are the column values.
    ws_.control(d, id(m))->selection = {1};
    notify(d, id(m), window_layer::kListDoubleClick);
    EXPECT_EQ(ws_.text(d, lc->fields[0]), "9");
    ASSERT_EQ(m->slots[kSlotReadControl](*m), 0);
    EXPECT_EQ(m->column_values, (std::vector<TextList>{{"1.5", "9", "4"}, {"100", "9", "44"}}));
    EXPECT_EQ(MatrixItemToAi(*m), 0);
    std::vector<std::int32_t> cycles;
    EXPECT_EQ(UxAiGetIntVec("Cyc", cycles), 0);
    EXPECT_EQ(cycles, (std::vector<std::int32_t>{100, 9, 44}));
    press(toolkit::kMatrixExclude);
    EXPECT_EQ(rows(d, m), (Rows{"1.5    100", "4      44"}));
    press(toolkit::kMatrixClear);
    EXPECT_TRUE(rows(d, m).empty());
    // Shown again from the column values.
    ASSERT_EQ(m->slots[kSlotShowValue](*m), 0);
    EXPECT_EQ(rows(d, m), (Rows{"1.5   100", "9     9", "4     44"}));
}

TEST_F(ListWindows, ReturnInThePromptListStoresTheValueAndMovesDownAndAround) {
    auto* p = as<PFListBoxItem>("Lists", "Parameters");
    items_test::data().pars = {"Alpha", "Beta", "Gamma"};
    const Handle d = open("Lists");
    ASSERT_EQ(UxCbkFill(0, p), 0);
    const toolkit::ListControls* lc = toolkit::list_controls(*p);
    ASSERT_NE(lc, nullptr);
    ASSERT_EQ(lc->fields.size(), 1u);
    EXPECT_EQ(rows(d, p), (Rows{"Alpha        ", "Beta         ", "Gamma        "}));
    const std::int32_t field = lc->fields.front();
    type_into(d, field, "1.5");  // nothing selected: the first row
    EXPECT_EQ(selection(d, p), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(ws_.text(d, field), "");
    ws_.control(d, id(p))->selection = {2};
    type_into(d, field, "1234567.5");  // wider than the column: every row widens
    EXPECT_EQ(selection(d, p), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(rows(d, p), (Rows{"Alpha  1.5      ", "Beta            ", "Gamma  1234567.5"}));
    type_into(d, field, "x");  // not a number: kept out
    EXPECT_EQ(p->values[0], "1.5");
    EXPECT_NE(issued_text(toolkit::kChannelError).find("x is not a numerical value."), std::string::npos);
    // A double click puts the row's value into the field.
    ws_.control(d, id(p))->selection = {2};
    notify(d, id(p), window_layer::kListDoubleClick);
    EXPECT_EQ(ws_.text(d, field), "1234567.5");
}

TEST_F(ListWindows, ATextEditIsReadBackLineByLine) {
    auto* t = as<TextEditItem>("Choices", "Comment");
    const Handle d = open("Choices");
    t->lines = {"first", "", "third"};
    ASSERT_EQ(t->slots[kSlotShowValue](*t), 0);
    EXPECT_EQ(ws_.text(d, id(t)), "first\r\n\r\nthird\r\n");
    // Shown and read back, the lines stay as they were.
    ASSERT_EQ(t->slots[kSlotReadControl](*t), 0);
    EXPECT_EQ(t->lines, (TextList{"first", "", "third"}));
    struct Case {
        std::string typed;
        TextList lines;
    } cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\n\n", {"a", ""}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        ws_.set_text(d, id(t), c.typed);
        ASSERT_EQ(t->slots[kSlotReadControl](*t), 0);
        EXPECT_EQ(t->lines, c.lines) << c.typed;
    }
    // With UpperCase the lines are read in capitals.
    t->upper_case = true;
    ws_.set_text(d, id(t), "ab\ncd 1");
    ASSERT_EQ(t->slots[kSlotReadControl](*t), 0);
    EXPECT_EQ(t->lines, (TextList{"AB", "CD 1"}));
    // Its focus makes it the clipboard's target.
    notify(d, id(t), window_layer::kEditSetFocus);
    EXPECT_EQ(toolkit::item_windows().clipboard_control, id(t));
}

TEST_F(ListWindows, HiddenAndGreyedWithTheirItem) {
    auto* m = as<MatrixItem>("Table", "Curve");
    const Handle d = open("Table");
    const toolkit::ListControls* lc = toolkit::list_controls(*m);
    ASSERT_NE(lc, nullptr);
    m->insensitive = true;
    ASSERT_EQ(m->slots[kSlotSensitivity](*m), 0);
    for (std::int32_t b : lc->buttons) EXPECT_EQ((ws_.control_enabled[{d, b}]), false);
    EXPECT_EQ((ws_.control_enabled[{d, lc->fields[1]}]), false);
    ASSERT_EQ(m->slots[kSlotShowHide](*m), 0);
    EXPECT_EQ((ws_.control_shown[{d, id(m)}]), false);
    EXPECT_EQ((ws_.control_shown[{d, lc->label}]), false);
    EXPECT_EQ((ws_.control_shown[{d, lc->buttons[toolkit::kMatrixHelp]}]), false);
}

TEST_F(ListWindows, SelectionButtonsStandInARowAndFireTheirActions) {
    Item* s = at("Picking", "Elements");
    const Handle d = open("Picking");
    const toolkit::ListControls* lc = toolkit::list_controls(*s);
    ASSERT_NE(lc, nullptr);
    ASSERT_EQ(lc->buttons.size(), 5u);  // four actions and Help
    Rows labels;
    for (std::int32_t b : lc->buttons) labels.push_back(ws_.control(d, b)->spec.text);
    EXPECT_EQ(labels, (Rows{"Clear", "Include", "Exclude", "List", "Help"}));
    for (std::size_t k = 1; k < lc->buttons.size(); ++k)
        EXPECT_GT(ws_.control(d, lc->buttons[k])->spec.position.x, ws_.control(d, lc->buttons[k - 1])->spec.position.x);
    EXPECT_EQ(ws_.default_buttons[d], lc->buttons[1]);  // Include
    notify(d, lc->buttons[2], window_layer::kButtonClicked);
    ASSERT_FALSE(items_test::data().calls.empty());
    EXPECT_EQ(items_test::data().calls.back(), "SELACC(Tst+Exclude+Acc)");
    // Each action button follows its own sensitivity; the selection hides them all.
    lc->button_items[3]->insensitive = true;
    ASSERT_EQ(s->slots[kSlotSensitivity](*s), 0);
    EXPECT_EQ((ws_.control_enabled[{d, lc->buttons[3]}]), false);
    EXPECT_EQ((ws_.control_enabled[{d, lc->buttons[0]}]), true);
    EXPECT_EQ((ws_.control_enabled[{d, lc->buttons[4]}]), true);
    ASSERT_EQ(s->slots[kSlotShowHide](*s), 0);
    for (std::int32_t b : lc->buttons) EXPECT_EQ((ws_.control_shown[{d, b}]), false);
    EXPECT_EQ((ws_.control_shown[{d, id(s)}]), false);
}

}  // namespace
