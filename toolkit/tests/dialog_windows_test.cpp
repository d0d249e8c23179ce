// toolkit/tests/dialog_windows_test.cpp
//
// Dialog boxes and the value controls made from small item trees, against the
// recording window system: where a dialog and its controls appear, its size from the
// controls, closing and opening again, typed values reaching the accept routine,
// rejected fields refusing the accept, radio boxes and option menus, attached boxes,
// the default button per level, the browse button and the help key.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "definition_fixture.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/definition/definition_reader.hpp"
#include "toolkit/core/hooks.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit/items/item_classes.hpp"
#include "toolkit/window/item_windows.hpp"
#include "window/layer/tests/recording_window_system.hpp"

namespace {

using toolkit::kChannelError;
using toolkit::kChannelQuestion;
using toolkit::kChannelWarning;
using window_layer::Handle;
using window_layer::Notice;
using window_layer::NoticeKind;

// What the accept routine saw: the action text and the values of the fields.
struct Seen {
    std::vector<std::string> actions;
    std::vector<std::string> values;
    std::int32_t answer = 0;
};
Seen& seen() {
    static Seen s;
    return s;
}

void record_values(std::string_view action, std::int32_t& status) {
    seen().actions.emplace_back(action);
    for (const char* key : {"Count", "Model", "Title"}) {
        std::int32_t s = 0;
        const auto v = UxAiGetValAsText(key, key[0] == 'C' ? kValueInteger : key[0] == 'M' ? kValueName : kValueText, s);
        seen().values.push_back(s == 0 && v ? *v : std::string("<none>"));
    }
    status = seen().answer;
}

class DialogWindows : public DefinitionTest {
protected:
    void SetUp() override {
        DefinitionTest::SetUp();
        seen() = Seen{};
        toolkit::reset_item_windows();
        main_window_ = fake_.create_dialog("main", {600, 350});
        toolkit::start_item_windows(fake_, nullptr, main_window_, toolkit::LayoutUnits{});
        toolkit::bind_dialog_window_hooks();
        (void)UxCbkInstall(record_values, "RECORD");
    }
    void TearDown() override {
        toolkit::reset_item_windows();
        DefinitionTest::TearDown();
    }

    // Reads the dialogs (one pull-down holding them) and fills the window slots.
    void load(const std::vector<std::string>& dialogs) {
        std::vector<std::string> lines{"T:", "MenuBar \"# \" SetState \"All\" { PullDownMenu \"Test\" {"};
        lines.insert(lines.end(), dialogs.begin(), dialogs.end());
        lines.emplace_back("} }");
        Item* bar = nullptr;
        try {
            bar = read(lines);
        } catch (const platform::ProgramStop&) {
            std::string all;
            for (const auto& b : boxes_) all += b;
            FAIL() << "the definition does not read: " << all << err_ << out_;
        }
        ASSERT_NE(bar, nullptr) << err_;
        toolkit::install_window_slots(*root_, true);
    }
    // The dialog box with that label.
    Item* dialog_named(const std::string& name) {
        auto walk = [&](auto&& self, Item* parent) -> Item* {
            for (Item* c = parent->first_child; c != nullptr; c = c->next) {
                if (c->type == kDialogBox && !c->label.empty() && c->label.front() == name) return c;
                if (Item* below = self(self, c)) return below;
            }
            return nullptr;
        };
        return walk(walk, root_);
    }
    Item* open(const std::string& name) {
        Item* d = dialog_named(name);
        EXPECT_NE(d, nullptr) << name;
        if (d != nullptr) toolkit::open_dialog_window(*d);
        return d;
    }
    static Item* find(Item* parent, const std::string& label) {
        for (Item* c = parent->first_child; c != nullptr; c = c->next) {
            if (!c->label.empty() && UxStrTrim(c->label.front()).value_or("") == label) return c;
            if (Item* below = find(c, label)) return below;
        }
        return nullptr;
    }
    Item* at(Item* dialog, const std::string& label) {
        Item* i = find(dialog, label);
        EXPECT_NE(i, nullptr) << label;
        return i;
    }
    static Handle window_of(const Item* item) { return toolkit::dialog_window_of(*item); }
    static std::int32_t id(const Item* item) { return static_cast<std::int32_t>(item->control); }

    std::int32_t send(const Item* item, std::int32_t code) {
        Notice n;
        n.kind = NoticeKind::Control;
        n.window = window_of(item);
        n.control = id(item);
        n.code = code;
        return toolkit::dispatch_dialog_notice(n);
    }
    void click(const Item* item) { (void)send(item, window_layer::kButtonClicked); }
    void type(const Item* field, const std::string& text) {
        fake_.set_text(window_of(field), id(field), text);
        (void)send(field, window_layer::kEditChange);
    }
    std::int32_t key_up(const Item* item, std::int32_t key, bool focused = true) {
        fake_.focused[window_of(item)] = focused ? id(item) : 0;
        Notice n;
        n.kind = NoticeKind::KeyUp;
        n.window = window_of(item);
        n.control = id(item);
        n.key = key;
        return toolkit::dispatch_dialog_notice(n);
    }
    bool enabled(const Item* item) { return fake_.control_enabled[{window_of(item), id(item)}]; }
    bool shown(const Item* item) { return fake_.control_shown[{window_of(item), id(item)}]; }
    bool is_open(const Item* dialog) { return toolkit::item_windows().open_dialogs.contains(window_of(dialog)); }
    // The texts issued on a channel, joined.
    std::string issued_on(std::int32_t channel) const {
        std::string all;
        for (const auto& [c, text] : issued_)
            if (c == channel) all += text;
        return all;
    }

    window_test::RecordingWindowSystem fake_;
    Handle main_window_ = 0;
};

const std::vector<std::string> kFields{
    "PushButton \"Fields...\" { DialogBox \"Fields\" PosGlob (-50, 20) {",
    "  Integer \"Count\" Ident \"Count\" PosLab (1, 1) Width 10 Bounds [1:*",
    "  Name \"Model\" Ident \"Model\" PosLab (1, 2) Length 8 UpperCase",
    "  Text \"Title\" Ident \"Title\" PosLab (1, 3) Width 10 Length 80",
    "  FinalButtons PosLab (1, 5) CbkAcc RECORD Action (\"OK\", \"Apply\", \"Cancel\")",
    "} }"};

TEST_F(DialogWindows, ADialogOpensAtItsPlaceSizedToItsControlsAndIsOpenedAgainInTheSameWindow) {
    load(kFields);
    Item* dialog = open("Fields");
    const Handle h = window_of(dialog);
    ASSERT_NE(h, 0);
    EXPECT_EQ(fake_.dialog_titles[h], "Fields");
    EXPECT_TRUE(is_open(dialog));
    const toolkit::LayoutUnits u;
    // The label at its label position, the edit right of it by the label's length + 3.
    Item* count = at(dialog, "Count");
    const auto& label = fake_.control(h, toolkit::control_window(*count).label)->spec;
    EXPECT_EQ(label.position, (window_layer::Point{u.char_width, u.row_height}));
    EXPECT_EQ(label.text, "Count");
    const auto& edit = fake_.control(h, id(count))->spec;
    const toolkit::FieldGeometry g = toolkit::field_geometry(1 + 5 + 3, 1, 10, 80, u);
    EXPECT_EQ(edit.position, (window_layer::Point{g.rect.x, g.rect.y}));
    EXPECT_EQ(edit.size, (window_layer::Size{g.rect.width, g.rect.height}));
    EXPECT_EQ(edit.kind, window_layer::ControlKind::Edit);
    EXPECT_TRUE(edit.fixed_pitch);
    // Width 10 of 80 typed characters scrolls; Model (8 of 20 shown) takes at most 8.
    EXPECT_EQ(edit.limit, 0);
    EXPECT_EQ(fake_.control(h, id(at(dialog, "Model")))->spec.limit, 8);
    EXPECT_TRUE(fake_.control(h, id(at(dialog, "Model")))->spec.upper_case);
    EXPECT_TRUE(shown(count));
    EXPECT_TRUE(enabled(count));
    // Identifiers come from the one counter, from 10001 on.
    EXPECT_EQ(toolkit::control_window(*count).label, 10001);
    EXPECT_EQ(id(count), 10002);

    // PosGlob (-50, 20): the left edge at the screen's; sized to the controls shown.
    const auto& [corner, client] = fake_.dialog_places[h];
    EXPECT_EQ(corner, (window_layer::Point{0, 20}));
    std::int32_t right = 0, bottom = 0;
    for (const auto& [cid, c] : fake_.dialogs[h]) {
        if (!fake_.control_shown[{h, cid}]) continue;
        right = std::max(right, corner.x + c.spec.position.x + c.spec.size.width);
        bottom = std::max(bottom, corner.y + c.spec.position.y + c.spec.size.height);
    }
    EXPECT_EQ(corner.x + client.width, right + u.right_margin() + 3);
    EXPECT_EQ(corner.y + client.height, bottom + u.bottom_margin() + 3);

    // A list that grows makes the dialog larger, never smaller; the rectangles of
    // the dialog and of a control.
    const window_layer::Size fitted = client;
    toolkit::grow_dialog(*count, fitted.width + 40, 10);
    EXPECT_EQ(fake_.dialog_places[h].second, (window_layer::Size{fitted.width + 40, fitted.height}));
    EXPECT_EQ(toolkit::control_rectangle(*dialog), (toolkit::WindowRect{0, 20, fitted.width + 40, fitted.height}));
    EXPECT_EQ(toolkit::control_rectangle(*count), (toolkit::WindowRect{g.rect.x, g.rect.y, g.rect.width, g.rect.height}));

    // Closed from its title bar: hidden, off the list, its controls hidden; opened
    // again in the same window with the same controls.
    Notice close;
    close.kind = NoticeKind::CloseRequest;
    close.window = h;
    EXPECT_EQ(toolkit::dispatch_dialog_notice(close), 1);
    EXPECT_FALSE(is_open(dialog));
    EXPECT_FALSE(shown(count));
    const std::size_t windows = fake_.dialogs.size();
    const std::size_t controls = fake_.dialogs[h].size();
    open("Fields");
    EXPECT_EQ(window_of(dialog), h);
    EXPECT_EQ(fake_.dialogs.size(), windows);
    EXPECT_EQ(fake_.dialogs[h].size(), controls);
    EXPECT_TRUE(is_open(dialog));
    EXPECT_TRUE(shown(count));
}

// A dialog is the main window's (it stays above it), and the one chosen comes to the
// front with the keys: when it opens, and when it is chosen again while it is open
// and the keys are elsewhere (a click in the main window took them).
TEST_F(DialogWindows, ADialogIsTheMainWindowsAndTakesTheKeysEachTimeItIsChosen) {
    load(kFields);
    Item* dialog = open("Fields");
    const Handle h = window_of(dialog);
    ASSERT_NE(h, 0);
    EXPECT_EQ(fake_.owners[h], main_window_);
    EXPECT_EQ(fake_.activations, std::vector<Handle>{h});
    fake_.activate_dialog(main_window_);
    open("Fields");
    EXPECT_EQ(window_of(dialog), h);
    EXPECT_EQ(fake_.active, h);
    EXPECT_EQ(fake_.activations, (std::vector<Handle>{h, main_window_, h}));
    // A radio button or a field changed refreshes the dialog without taking the keys.
    fake_.activate_dialog(main_window_);
    type(at(dialog, "Count"), "7");
    EXPECT_EQ(fake_.active, main_window_);
}

TEST_F(DialogWindows, TypedValuesReachTheAcceptRoutineAsLineModeGivesThem) {
    load(kFields);
    Item* dialog = open("Fields");
    type(at(dialog, "Count"), " 42 ");
    type(at(dialog, "Model"), "hull");
    type(at(dialog, "Title"), "  Load case 1");
    click(at(dialog, "OK"));
    // The accept routine gets the values line mode gives for 42, hull and
    // '  Load case 1': the number trimmed, the name in capitals, the text as typed.
    ASSERT_EQ(seen().actions.size(), 1u);
    EXPECT_EQ(seen().actions[0].substr(seen().actions[0].size() - 4), "+Acc");
    EXPECT_EQ(seen().values, (std::vector<std::string>{"42", "HULL", "  Load case 1"}));
    EXPECT_EQ(dynamic_cast<toolkit::items::InputFieldItem*>(at(dialog, "Model"))->value, "HULL");
    // OK closes the dialog; Apply leaves it open.
    EXPECT_FALSE(is_open(dialog));
    open("Fields");
    click(at(dialog, "Apply"));
    EXPECT_EQ(seen().actions.size(), 2u);
    EXPECT_TRUE(is_open(dialog));
    // A refusing routine keeps the dialog open after OK.
    seen().answer = 1;
    click(at(dialog, "OK"));
    EXPECT_EQ(seen().actions.size(), 3u);
    EXPECT_TRUE(is_open(dialog));
}

TEST_F(DialogWindows, ARejectedFieldRefusesTheAcceptWithItsMessage) {
    load(kFields);
    Item* dialog = open("Fields");
    Item* count = at(dialog, "Count");
    type(count, "0");
    EXPECT_EQ(key_up(count, window_layer::kKeyReturn), 1);
    EXPECT_NE(issued_on(kChannelError).find("Count: 0 is too small. It must be >= 1."), std::string::npos)
        << issued_on(kChannelError);
    EXPECT_TRUE(toolkit::item_windows().field_error);
    click(at(dialog, "OK"));
    EXPECT_TRUE(seen().actions.empty());
    EXPECT_TRUE(is_open(dialog));
    // The focus went back to the rejected field.
    EXPECT_EQ(fake_.focused[window_of(count)], id(count));
    // A text refused by the accept's reading is not reported again by the key-up of
    // the Return that pressed the default button.
    type(count, "-4");
    click(at(dialog, "OK"));
    const std::string refused = issued_on(kChannelError);
    EXPECT_NE(refused.find("Count: -4 is too small."), std::string::npos) << refused;
    (void)key_up(count, window_layer::kKeyReturn);
    EXPECT_EQ(issued_on(kChannelError), refused);
    // Corrected, the same OK is taken.
    type(count, "3");
    click(at(dialog, "OK"));
    ASSERT_EQ(seen().actions.size(), 1u);
    EXPECT_EQ(seen().values[0], "3");
    // Text that is no number is refused too; an emptied field gives no value, which
    // the routine judges (as when line mode leaves a field without a value).
    open("Fields");
    type(count, "many");
    click(at(dialog, "OK"));
    EXPECT_EQ(seen().actions.size(), 1u);
    EXPECT_NE(issued_on(kChannelError).find("many is not a whole number."), std::string::npos);
    type(count, "");
    click(at(dialog, "OK"));
    ASSERT_EQ(seen().actions.size(), 2u);
    EXPECT_EQ(seen().values[3], "<none>");
}

TEST_F(DialogWindows, FocusLostChecksAnEditedFieldButDoesNotReportABlankOne) {
    load(kFields);
    Item* dialog = open("Fields");
    Item* count = at(dialog, "Count");
    type(count, "   ");
    (void)send(count, window_layer::kEditKillFocus);
    EXPECT_EQ(issued_on(kChannelError), "");
    type(count, "x1");
    (void)send(count, window_layer::kEditKillFocus);
    EXPECT_NE(issued_on(kChannelError).find("x1 is not a whole number."), std::string::npos);
    // Focus gained clears the mark; an unedited field is not checked again.
    (void)send(count, window_layer::kEditSetFocus);
    EXPECT_FALSE(toolkit::item_windows().field_error);
    // The focused field is the target of cut, copy and paste.
    EXPECT_EQ(toolkit::item_windows().clipboard_dialog, window_of(count));
    EXPECT_EQ(toolkit::item_windows().clipboard_control, id(count));
    issued_.clear();
    (void)send(count, window_layer::kEditKillFocus);
    EXPECT_EQ(issued_on(kChannelError), "");
}

// A pick routine that names one element, as the member pick does.
void NAMEPCK(std::string_view, std::int32_t& status) {
    const std::vector<std::string> names = {"5002"}, descriptions = {"Member: 5002"};
    std::int32_t nout = 0, st = 0;
    XSAPST("PickHitValue", names, 1, nout, st);
    XSAPST("PickHitDesc", descriptions, 1, nout, st);
    status = 0;
}

TEST_F(DialogWindows, AFieldWithAPickRoutineTakesAPointPickedWhileItHasTheFocus) {
    ASSERT_EQ(UxCbkInstall(NAMEPCK, "NAMEPCK"), 0);
    // The picked value reaches a field through the definition's hook, as at start-up.
    toolkit::install_definition_hooks(toolkit::hooks());
    load({"PushButton \"Pick...\" { DialogBox \"Pick\" PosGlob (-50, 20) {",
          "  Name \"Element Name\" Ident \"MemNam\" PosLab (1, 1) Width 8 CbkPck NAMEPCK",
          "  Integer \"Count\" Ident \"Count\" PosLab (1, 2) Width 10",
          "  FinalButtons PosLab (1, 4) CbkAcc RECORD Action (\"OK\", \"Cancel\")",
          "} }"});
    Item* dialog = open("Pick");
    Item* name = at(dialog, "Element Name");
    // The field without a pick routine arms nothing.
    (void)send(at(dialog, "Count"), window_layer::kEditSetFocus);
    EXPECT_EQ(toolkit::pick_state().armed, nullptr);
    (void)send(name, window_layer::kEditSetFocus);
    EXPECT_EQ(toolkit::pick_state().armed, name);
    UxGraPointPicked(1, 120, 80, 1, 1);
    EXPECT_EQ(dynamic_cast<toolkit::items::InputFieldItem*>(name)->value, "5002");
    // Closed, the dialog's field takes no more picks.
    click(at(dialog, "Cancel"));
    EXPECT_FALSE(is_open(dialog));
    EXPECT_EQ(toolkit::pick_state().armed, nullptr);
}

TEST_F(DialogWindows, RadioChecksFollowClicksOnlyThroughTheLayer) {
    load({"PushButton \"Choices...\" { DialogBox \"Choices\" {",
          "  RadioBox \"Status\" Ident \"Status\" Default \"Old\" { RadioButton \"New\" RadioButton \"Old\" }",
          "  ToggleButton \"Plot\" Ident \"Plot\" PosLab (1, 5)",
          "} }"});
    Item* dialog = open("Choices");
    Item* box = at(dialog, "Status");
    Item* fresh = at(dialog, "New");
    Item* old = at(dialog, "Old");
    const Handle h = window_of(dialog);
    EXPECT_EQ(box->current_child, old);
    EXPECT_TRUE(fake_.checked(h, id(old)));
    EXPECT_FALSE(fake_.checked(h, id(fresh)));
    // The buttons stand below each other at the box's input place.
    const auto& first = fake_.control(h, id(fresh))->spec.position;
    const auto& second = fake_.control(h, id(old))->spec.position;
    EXPECT_EQ(first.x, second.x);
    EXPECT_GT(second.y, first.y);
    click(fresh);
    EXPECT_EQ(box->current_child, fresh);
    EXPECT_TRUE(fake_.checked(h, id(fresh)));
    EXPECT_FALSE(fake_.checked(h, id(old)));
    // Read back before a firing: the checked button is the current alternative.
    fake_.set_check(h, id(fresh), false);
    fake_.set_check(h, id(old), true);
    UxDialogWalk(0, dialog);
    EXPECT_EQ(box->current_child, old);
    // A toggle checks itself on a click, and its state follows.
    Item* plot = at(dialog, "Plot");
    click(plot);
    EXPECT_TRUE(fake_.checked(h, id(plot)));
    EXPECT_EQ(dynamic_cast<toolkit::items::ToggleItem*>(plot)->state, 1);
    click(plot);
    EXPECT_EQ(dynamic_cast<toolkit::items::ToggleItem*>(plot)->state, 0);
}

// A dialog stays where the person has put it when its controls change (a radio
// button pressed shows another alternative's field, a list grows the dialog) and when
// it is opened again: only its first opening places it.
TEST_F(DialogWindows, ADialogMovedStaysWhereItIsWhenARadioButtonIsPressed) {
    load({"PushButton \"Options...\" { DialogBox \"Options\" PosGlob (40, 30) {",
          "  RadioBox \"Option\" Ident \"Opt\" Default \"Plain\" {",
          "    RadioButton \"Plain\"",
          "    RadioButton \"Picked\" { Real \"Tolerance\" Ident \"Tol\" PosLab (5, 4) PosInp (21, 4) }",
          "  }",
          "  FinalButtons PosLab (1, 6) CbkAcc RECORD Action (\"OK\", \"Cancel\")",
          "} }"});
    Item* dialog = open("Options");
    const Handle h = window_of(dialog);
    ASSERT_NE(h, 0);
    EXPECT_EQ(fake_.dialog_places[h].first, (window_layer::Point{40, 30})) << "the first opening places it";
    const window_layer::Size plain = fake_.dialog_places[h].second;
    // The person moves it.
    const window_layer::Point moved{300, 200};
    fake_.dialog_places[h].first = moved;
    click(at(dialog, "Picked"));
    ASSERT_EQ(at(dialog, "Option")->current_child, at(dialog, "Picked"));
    EXPECT_TRUE(shown(at(dialog, "Tolerance")));
    EXPECT_EQ(fake_.dialog_places[h].first, moved) << "pressing Picked";
    click(at(dialog, "Plain"));
    EXPECT_EQ(fake_.dialog_places[h].first, moved) << "pressing Plain";
    EXPECT_EQ(fake_.dialog_places[h].second, plain) << "sized to its controls where it stands";
    toolkit::grow_dialog(*at(dialog, "Plain"), fake_.dialog_places[h].second.width + 40, 10);
    EXPECT_EQ(fake_.dialog_places[h].first, moved) << "grown";
    EXPECT_EQ(toolkit::control_rectangle(*dialog).x, moved.x);
    // Closed and opened again: where it was.
    click(at(dialog, "Cancel"));
    EXPECT_FALSE(is_open(dialog));
    open("Options");
    EXPECT_EQ(fake_.dialog_places[h].first, moved) << "opened again";
}

TEST_F(DialogWindows, ALabelShowsItsNewTextMeasuredAgainAtItsPlace) {
    load({"PushButton \"Info...\" { DialogBox \"Info\" { Label \"Model\" Ident \"CurModel\" PosLab (2, 1) } }"});
    Item* dialog = open("Info");
    Item* label = at(dialog, "Model");
    const Handle h = window_of(dialog);
    EXPECT_EQ(fake_.text(h, id(label)), "Model");
    label->label = {"Current model: HULL"};
    label->slots[kSlotShowValue](*label);
    EXPECT_EQ(fake_.text(h, id(label)), "Current model: HULL");
    window_layer::Point place;
    window_layer::Size size;
    ASSERT_TRUE(fake_.control_place(h, id(label), place, size));
    const toolkit::LayoutUnits u;
    EXPECT_EQ(place, (window_layer::Point{2 * u.char_width, u.row_height}));
    EXPECT_EQ(size.width, 19 * u.char_width);
}

TEST_F(DialogWindows, AnOptionMenusSelectionMakesItsAlternativeCurrentAndOpensItsDialog) {
    load({"PushButton \"Kinds...\" { DialogBox \"Kinds\" {",
          "  OptionMenu \"Kind\" Ident \"Kind\" { OptionButton \"Linear\"",
          "    OptionButton \"Special\" { DialogBox \"Special\" { Real \"Factor\" Ident \"Factor\" } } }",
          "} }"});
    Item* dialog = open("Kinds");
    Item* menu = at(dialog, "Kind");
    const Handle h = window_of(dialog);
    EXPECT_EQ(fake_.control(h, id(menu))->items, (std::vector<std::string>{"Linear", "Special..."}));
    EXPECT_EQ(fake_.selection(h, id(menu)), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(menu->current_child, at(dialog, "Linear"));
    fake_.set_selection(h, id(menu), {1});
    // A selection change alone (code 1) is not the option menu's choice; code 9 is.
    EXPECT_EQ(send(menu, window_layer::kComboSelectionChange), 0);
    EXPECT_EQ(menu->current_child, at(dialog, "Linear"));
    EXPECT_EQ(send(menu, window_layer::kComboSelectionEnd), 1);
    Item* special = at(dialog, "Special");
    EXPECT_EQ(menu->current_child, special);
    Item* sub = dialog_named("Special");
    ASSERT_NE(sub, nullptr);
    EXPECT_NE(sub->control, 0);
    EXPECT_NE(sub->control, h);
    EXPECT_TRUE(is_open(sub));
}

TEST_F(DialogWindows, AFieldOfATransparentAlternativeChoosesItAndIsCheckedOnlyWhileInEffect) {
    load({"PushButton \"Source...\" { DialogBox \"Source\" {",
          "  RadioBox \"Source\" Ident \"Src\" Default \"None\" {",
          "    RadioButton \"From\" Transparent { Integer \"Step\" Ident \"Step\" PosLab (20, 2) }",
          "    RadioButton \"None\" }",
          "  FinalButtons PosLab (1, 5) CbkAcc RECORD Action (\"OK\")",
          "} }"});
    Item* dialog = open("Source");
    Item* box = at(dialog, "Source");
    Item* step = at(dialog, "Step");
    EXPECT_EQ(box->current_child, at(dialog, "None"));
    EXPECT_FALSE(toolkit::item_in_effect(*step));
    // Not in effect: a bad text is not reported and does not refuse the accept.
    fake_.set_text(window_of(step), id(step), "x");
    click(at(dialog, "OK"));
    EXPECT_EQ(seen().actions.size(), 1u);
    EXPECT_EQ(issued_on(kChannelError), "");
    // Focus in the field makes its transparent alternative current (as a click would);
    // now the field is in effect and its bad text refuses the accept.
    open("Source");
    (void)send(step, window_layer::kEditSetFocus);
    EXPECT_EQ(box->current_child, at(dialog, "From"));
    EXPECT_TRUE(fake_.checked(window_of(box), id(at(dialog, "From"))));
    EXPECT_TRUE(toolkit::item_in_effect(*step));
    click(at(dialog, "OK"));
    EXPECT_EQ(seen().actions.size(), 1u);
    EXPECT_NE(issued_on(kChannelError).find("x is not a whole number."), std::string::npos);
}

const std::vector<std::string> kAttached{
    "PushButton \"Outer...\" { DialogBox \"Outer\" {",
    "  Integer \"First\" Ident \"First\" PosLab (1, 1)",
    "  PushButton \"More\" PosLab (1, 2) { AttDialogBox {",
    "    Integer \"Inner\" Ident \"Inner\" PosLab (1, 6)",
    "    PushButton \"Done\" PosLab (1, 7) Return",
    "    PushButton \"Back\" PosLab (10, 7) Delete } }",
    "  Integer \"Last\" Ident \"Last\" PosLab (1, 3)",
    "  FinalButtons PosLab (1, 4) CbkAcc RECORD Action (\"OK\", \"Cancel\")",
    "} }"};

TEST_F(DialogWindows, AnAttachedBoxDisablesTheControlsBeforeItUntilItIsLeft) {
    load(kAttached);
    Item* dialog = open("Outer");
    Item* first = at(dialog, "First");
    Item* more = at(dialog, "More");
    Item* last = at(dialog, "Last");
    Item* ok = at(dialog, "OK");
    const Handle h = window_of(dialog);
    EXPECT_EQ(fake_.default_buttons[h], id(ok));
    click(more);
    Item* box = more->first_child;
    ASSERT_EQ(box->type, kAttDialogBox);
    Item* inner = at(box, "Inner");
    EXPECT_EQ(window_of(inner), h);  // in the dialog's own window
    EXPECT_TRUE(shown(inner));
    EXPECT_TRUE(enabled(inner));
    EXPECT_FALSE(enabled(first));
    EXPECT_FALSE(enabled(more));
    EXPECT_TRUE(enabled(last));
    // The box's own default while it is open.
    EXPECT_EQ(fake_.default_buttons[h], id(at(box, "Done")));
    // The dialog grew to hold the box's controls.
    const auto& [corner, client] = fake_.dialog_places[h];
    const auto& back = fake_.control(h, id(at(box, "Back")))->spec;
    EXPECT_GE(corner.y + client.height, corner.y + back.position.y + back.size.height);
    click(at(box, "Back"));
    EXPECT_TRUE(enabled(first));
    EXPECT_TRUE(enabled(more));
    EXPECT_FALSE(shown(inner));
    EXPECT_TRUE(shown(first));
    EXPECT_TRUE(is_open(dialog));
    EXPECT_EQ(fake_.default_buttons[h], id(ok));
}

TEST_F(DialogWindows, TheDefaultButtonIsClearedAndRestoredForAFieldAndPressedOnRequest) {
    load(kFields);
    Item* dialog = open("Fields");
    Item* count = at(dialog, "Count");
    Item* ok = at(dialog, "OK");
    const Handle h = window_of(dialog);
    EXPECT_EQ(fake_.default_buttons[h], id(ok));
    EXPECT_EQ((fake_.tooltips[{h, id(ok)}]), "Accept input data and close dialog");
    toolkit::restore_or_clear_default(*count, false);
    EXPECT_EQ(fake_.default_buttons[h], 0);
    toolkit::press_default_button(*count);  // none: nothing happens
    EXPECT_TRUE(seen().actions.empty());
    toolkit::restore_or_clear_default(*count, true);
    EXPECT_EQ(fake_.default_buttons[h], id(ok));
    type(count, "7");
    toolkit::press_default_button(*count);
    ASSERT_EQ(seen().actions.size(), 1u);
    EXPECT_EQ(seen().values[0], "7");
}

TEST_F(DialogWindows, TheBrowseButtonFillsTheFieldAndItsCompanionDirectory) {
    load({"PushButton \"Open...\" { DialogBox \"Open\" {",
          "  Dirname \"Folder\" Ident \"Dir\" PosLab (1, 1) Width 30",
          "  Filename \"Journal\" Ident (\"Jnl\", \"Dir\") PosLab (1, 2) Width 20 Select",
          "    Type (\"OLD\", \"*.JNL\", \"Journal files\") TopLabel \"Open journal\"",
          "} }"});
    Item* dialog = open("Open");
    Item* journal = at(dialog, "Journal");
    Item* folder = at(dialog, "Folder");
    const Handle h = window_of(dialog);
    const std::int32_t browse = toolkit::control_window(*journal).browse;
    ASSERT_NE(browse, 0);
    EXPECT_EQ(fake_.control(h, browse)->spec.text, "...");
    EXPECT_EQ((fake_.tooltips[{h, browse}]), "Browse for file");
    EXPECT_EQ(toolkit::control_window(*folder).browse, 0);  // no Select
    fake_.set_text(h, id(folder), "/old/");
    fake_.set_text(h, id(journal), "RUN.JNL");
    fake_.file_answer = "/data/MODEL.JNL";
    Notice n;
    n.kind = NoticeKind::Control;
    n.window = h;
    n.control = browse;
    n.code = window_layer::kButtonClicked;
    EXPECT_EQ(toolkit::dispatch_dialog_notice(n), 1);
    const auto& choice = fake_.last_file_choice;
    EXPECT_EQ(choice.title, "Open journal");
    EXPECT_EQ(choice.folder, "/old/");
    EXPECT_EQ(choice.name, "RUN");
    EXPECT_TRUE(choice.must_exist);
    EXPECT_EQ(choice.default_extension, "JNL");
    EXPECT_EQ(fake_.text(h, id(folder)), "/data/");
    EXPECT_EQ(fake_.text(h, id(journal)), "MODEL");
    // Cancelled: both keep what they have.
    fake_.file_answer.clear();
    EXPECT_EQ(toolkit::dispatch_dialog_notice(n), 1);
    EXPECT_EQ(fake_.text(h, id(folder)), "/data/");
    EXPECT_EQ(fake_.text(h, id(journal)), "MODEL");
}

TEST_F(DialogWindows, TheHelpKeyGivesTheBuiltInHelpOfTheControlAsAQuestion) {
    load(kFields);
    Item* dialog = open("Fields");
    Item* count = at(dialog, "Count");
    // Not focused: a key-up of another control is not this field's.
    EXPECT_EQ(key_up(count, window_layer::kKeyF1, false), 0);
    EXPECT_EQ(issued_on(kChannelQuestion), "");
    EXPECT_EQ(key_up(count, window_layer::kKeyF1), 1);
    const std::string help = issued_on(kChannelQuestion);
    EXPECT_NE(help.find("Input of a whole number"), std::string::npos) << help;
    EXPECT_NE(help.find("If you type <Return>, you will activate the default pushbutton."), std::string::npos);
    // F1 on a push button of a selection gives the selection's help (a stand-in
    // button under the selection, whose own controls are the list family's).
    issued_.clear();
    load({"PushButton \"Pick...\" { DialogBox \"Pick\" {",
          "  Selection \"Elements\" Action (\"Clear\", \"Include\")", "} }"});
    Item* pick = open("Pick");
    Item* selection = at(pick, "Elements");
    Item* button = UxItemCreate(kPushButton, selection);
    button->label = {"Include"};
    toolkit::install_window_slots(*button, false);
    ASSERT_NE(button->slots[kSlotCreateControl], nullptr);
    (void)button->slots[kSlotCreateControl](*button);
    ASSERT_NE(button->control, 0);
    EXPECT_EQ(key_up(button, window_layer::kKeyF1), 1);
    const std::string selection_help = issued_on(kChannelQuestion);
    EXPECT_EQ(selection_help.find("Elements"), selection_help.find_first_not_of("\n -"));
    EXPECT_NE(selection_help.find("Help                 Show this text."), std::string::npos) << selection_help;
    EXPECT_EQ(selection_help.find("Input of"), std::string::npos);
}

TEST_F(DialogWindows, AButtonWithoutLabelIsWarnedAboutAndLabelled) {
    load({"PushButton \"Odd...\" { DialogBox \"Odd\" { Integer \"Count\" } }"});
    Item* dialog = dialog_named("Odd");
    // The reader refuses such a button; one made by the program gets the warning.
    Item* button = UxItemCreate(kPushButton, dialog);
    toolkit::install_window_slots(*button, false);
    open("Odd");
    ASSERT_NE(button->control, 0);
    EXPECT_EQ(fake_.control(window_of(dialog), id(button))->spec.text, "?Label?");
    EXPECT_NE(issued_on(kChannelWarning).find("WARNING: PushButton has no label. Parent is: Odd"), std::string::npos)
        << issued_on(kChannelWarning);
}

TEST_F(DialogWindows, AToolBarButtonIsMadeInTheMainWindowWithItsTipAndFiresOnAClick) {
    ASSERT_NE(read({"T:", "MenuBar \"# \" SetState \"All\" { PullDownMenu \"P\" { PushButton \"X\" } }",
                    "ToolBar \"Tools\" { PushButton \"Save\" Tip \"Save the model\" CbkAcc RECORD }"}),
              nullptr);
    toolkit::install_window_slots(*root_, true);
    Item* save = find(main_, "Save");
    ASSERT_NE(save, nullptr);
    // The pull-down's own button is the menu family's, not a dialog control.
    EXPECT_EQ(find(main_, "X")->slots[kSlotCreateControl], nullptr);
    ASSERT_NE(save->slots[kSlotCreateControl], nullptr);
    (void)save->slots[kSlotCreateControl](*save);
    ASSERT_NE(save->control, 0);
    EXPECT_EQ(window_of(save), main_window_);
    const auto& spec = fake_.control(main_window_, id(save))->spec;
    EXPECT_EQ(spec.position, (window_layer::Point{0, 0}));  // the main window's layout places it
    EXPECT_EQ((fake_.tooltips[{main_window_, id(save)}]), "Save the model");
    click(save);
    ASSERT_EQ(seen().actions.size(), 1u);
}

}  // namespace

// Every dialog of the shipped definition, opened with the controls its current
// alternatives show: no two of its shown controls lie on top of each other (a radio
// button may touch the next, 0.95 rows below it; a drop-down list counts one row
// high, its list being open only while it is chosen from).
TEST_F(DialogWindows, EveryDialogOfTheShippedDefinitionShowsItsControlsApart) {
    std::vector<std::string> lines;
    std::ifstream in(TARVIK_MENU_FILE);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_FALSE(lines.empty());
    ASSERT_NE(read(lines), nullptr) << err_;
    toolkit::install_window_slots(*root_, true);
    const toolkit::LayoutUnits u;
    std::vector<Item*> dialogs;
    auto walk = [&](auto&& self, Item* parent) -> void {
        for (Item* c = parent->first_child; c != nullptr; c = c->next) {
            if (c->type == kDialogBox) dialogs.push_back(c);
            self(self, c);
        }
    };
    walk(walk, root_);
    ASSERT_GT(dialogs.size(), 200u);
    std::size_t checked = 0;
    for (Item* dialog : dialogs) {
        ASSERT_EQ(dialog->slots[kSlotCreateControl](*dialog), 0);
        ASSERT_EQ(dialog->slots[kSlotSensitivity](*dialog), 0);
        const Handle h = window_of(dialog);
        ASSERT_NE(h, 0);
        struct Shown {
            std::int32_t id;
            window_layer::Point at;
            window_layer::Size size;
            std::string text;
        };
        std::vector<Shown> shown;
        for (const auto& [cid, c] : fake_.dialogs[h]) {
            if (!fake_.control_shown[{h, cid}]) continue;
            Shown s{cid, c.spec.position, c.spec.size, c.spec.text};
            if (auto p = fake_.placements[h].find(cid); p != fake_.placements[h].end()) {
                s.at = p->second.position;
                s.size = p->second.size;
            }
            if (c.spec.kind == window_layer::ControlKind::ComboBox) s.size.height = u.row_height + 6;
            shown.push_back(s);
        }
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const Shown& a = shown[i];
                const Shown& b = shown[j];
                const std::int32_t wide = std::min(a.at.x + a.size.width, b.at.x + b.size.width) - std::max(a.at.x, b.at.x);
                const std::int32_t high = std::min(a.at.y + a.size.height, b.at.y + b.size.height) - std::max(a.at.y, b.at.y);
                EXPECT_FALSE(wide > 2 && high > u.row_height / 4)
                    << "dialog \"" << dialog->label.front() << "\": \"" << a.text << "\" (" << a.id << ") and \""
                    << b.text << "\" (" << b.id << ") overlap";
            }
        ++checked;
    }
    EXPECT_EQ(checked, dialogs.size());
}

