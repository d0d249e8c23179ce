// toolkit/tests/items_choices_test.cpp
//
// Choices that are not typed (option menus, radio boxes, toggle buttons), labels,
// text edits and the final buttons of a dialog.
#include <gtest/gtest.h>

#include "toolkit/buffers/dialog_values.hpp"
#include "items_fixture.hpp"

namespace {

using toolkit::items::ButtonItem;
using toolkit::items::TextEditItem;
using toolkit::items::ToggleItem;

using Choices = ItemsTest;

// Drives choice items, labels, text edits and final buttons as line mode does and checks what each
// input leaves behind. Typed tokens give 5 when the input is complete, 4 when the item still waits
// and 3 when it is refused. Messages to the user are read with queued(), which empties the queue,
// while reported errors gather in issued_, which a test clears before it counts them. The ItemtoAi
// and AiToItem functions carry values between an item and the application values, where the tests
// check them by name.
TEST_F(Choices, ToggleButtonInput) {
    auto* plot = as<ToggleItem>("Choices", "Plot");
    // The rows run in order on one toggle, so each state builds on the row before: the refused "o"
    // leaves the 0 set by "of", and "yes" leaves the 1 set by "ON". A unique beginning in any case
    // is enough, but "o" fits both On and Off.
    struct Case {
        std::int32_t kind;
        std::string text;
        std::int32_t result, state;
        std::string message, journal;
    } cases[] = {
        {kTokName, "on", 5, 1, "", "ON"},
        {kTokName, "of", 5, 0, "", "OFF"},
        {kTokName, "o", 3, 0, "Input: o does not match: On or Off.\nAmbiguous input: o\n", ""},
        {kTokName, "ON", 5, 1, "", "ON"},
        {kTokName, "yes", 3, 1, "Input: yes does not match: On or Off.\n", ""},
        {kTokInteger, "1", 3, 1, "Input: 1 does not match: On or Off.\n", ""},
        {kTokDefaultOne, ":", 4, 1, "", ""},
        {kTokAbort, "..", 5, 1, "", "OFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(type(plot, c.kind, c.text), c.result) << c.text;
        EXPECT_EQ(plot->state, c.state) << c.text;
        EXPECT_EQ(queued(), c.message) << c.text;
        // The journal is compared only for completed input; the empty text in the other rows is
        // not checked.
        if (c.result == 5) {
            EXPECT_EQ(last_journal_, c.journal) << c.text;
        }
    }
    // With a Default, ":" no longer waits: the default text is checked like typed input and here
    // refused with a message of its own.
    plot->default_values = {"x"};
    EXPECT_EQ(type(plot, kTokDefaultOne, ":"), 3);
    EXPECT_EQ(queued(), "Default value: x does not match: ON or OFF.\n");
    EXPECT_EQ(UxItemAlternatives(plot), (std::optional<TextList>(TextList{"ON", "OFF"})));
    EXPECT_EQ(UxMenuItemGetValueText(plot), std::optional<std::string>("On"));
    // An ambiguous text is refused with 0 and the toggle stays on, so 1 is what reaches the
    // application value.
    EXPECT_EQ(UxMenuItemSetValueText(plot, "o"), 0);
    EXPECT_EQ(ToggleBtnItemtoAi(*plot), 0);
    std::int32_t v = 0;
    EXPECT_EQ(UxAiGetInt("Plot", v), 0);
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(UxItemToggleIsOn(plot));
}

TEST_F(Choices, RadioBoxAndOptionMenuValues) {
    Item* status = at("Choices", "Status");
    Item* kind = at("Choices", "Kind");
    // Without a choice the radio box writes its Default's alternative.
    EXPECT_EQ(RadioBoxItemtoAi(*status), 0);
    std::optional<std::string> text;
    EXPECT_EQ(UxAiGetText("Status", text), 0);
    EXPECT_EQ(text, std::optional<std::string>("Old"));
    // A value that is no alternative: an error, and the first alternative is chosen.
    (void)UxAiPutText("Status", "Gone");
    issued_.clear();
    (void)RadioBoxAiToItem(*status);
    ASSERT_EQ(issued_.size(), 1u);
    EXPECT_EQ(issued_[0], (std::pair<std::int32_t, std::string>{102, "Gone isn't a legal alternative in RadioBox: Status\n"}));
    // The fallback is New and not Old, the Default that was written while nothing was chosen.
    EXPECT_EQ(status->current_child->label.front(), "New");
    // An option menu without an application value keeps no choice.
    EXPECT_EQ(OptionMenuAiToItem(*kind), 1);
    EXPECT_EQ(UxMenuItemGetValueText(kind), std::nullopt);
    // Writing back without a choice succeeds but leaves Kind without a value, where the radio box
    // above wrote its Default.
    EXPECT_EQ(OptionMenuItemtoAi(*kind), 0);
    EXPECT_EQ(UxValueGiven("Kind"), 0);
    // Alternatives are found by their command form.
    EXPECT_EQ(UxMenuItemSetValueText(kind, "bi linear"), 1);
    EXPECT_EQ(UxMenuItemGetValueText(kind), std::optional<std::string>("Bi Linear"));
    EXPECT_EQ(UxMenuItemSetValueText(kind, "Cubic"), 0);
    (void)UxAiPutText("Kind", "Cubic");
    issued_.clear();
    (void)OptionMenuAiToItem(*kind);
    ASSERT_EQ(issued_.size(), 1u);
    // The option menu only warns with 101 where the radio box reports error 102, and it goes to
    // Linear although Bi Linear was chosen before.
    EXPECT_EQ(issued_[0].first, 101);
    EXPECT_EQ(kind->current_child->label.front(), "Linear");
}

TEST_F(Choices, LabelsShowTheirValueOnlyWithAppDef) {
    Item* label = at("Choices", "Current model");
    (void)UxAiPutText("CurModel", "JACKET");
    (void)LabelAiToItem(*label);
    // The value JACKET exists, but without app_def the label keeps its own text.
    EXPECT_EQ(label->label.front(), "Current model");
    UxValueRemove("CurModel");
    (void)LabelAiToItem(*label);
    // Once the value is removed the label becomes a single blank, not an empty text.
    EXPECT_EQ(label->label.front(), " ");
    label->app_def = true;
    (void)UxAiPutText("CurModel", "JACKET");
    (void)LabelAiToItem(*label);
    EXPECT_EQ(label->label.front(), "JACKET");
}

TEST_F(Choices, TextEditLines) {
    auto* edit = as<TextEditItem>("Choices", "Comment");
    auto reset = [&] { edit->lines = {"one", "two", "three"}; };
    reset();
    EXPECT_EQ(type(edit, kTokQuoted, "first"), 5);
    // A single text outside parentheses replaces the first line and leaves the others.
    EXPECT_EQ(edit->lines, (TextList{"first", "two", "three"}));
    reset();
    // "(" opens a list of lines and ")" completes it; the list replaces the whole text, so "three"
    // is gone.
    EXPECT_EQ(words(edit, {"(", "a", "b", ")"}), (std::vector<std::int32_t>{4, 4, 4, 5}));
    EXPECT_EQ(edit->lines, (TextList{"a", "b"}));
    reset();
    edit->lines.push_back("four");
    // Inside the list ":" keeps the line at its place: "one" and "two" stay, "c" replaces "three",
    // and "four" is dropped because the list ends before it.
    EXPECT_EQ(words(edit, {"(", ":", ":", "c", ")"}), (std::vector<std::int32_t>{4, 4, 4, 4, 5}));
    EXPECT_EQ(edit->lines, (TextList{"one", "two", "c"}));
    // The second "(" is reported and ignored, and the input stays open, hence 4 again and not 3.
    EXPECT_EQ(words(edit, {"(", "("}), (std::vector<std::int32_t>{4, 4}));
    ASSERT_FALSE(issued_.empty());
    EXPECT_EQ(issued_.back().second, "Repeated use of text input start ignored: (\n");
    // While the list is open the current text is a line of the edit; after ".." has ended the
    // input it is the "(" that opens a list.
    EXPECT_EQ(UxItemCurrentText(edit), std::optional<std::string>("one"));
    EXPECT_EQ(type(edit, kTokAbort, ".."), 5);
    EXPECT_EQ(UxItemCurrentText(edit), std::optional<std::string>("("));
    EXPECT_EQ(type(edit, kTokOsCommand, "!"), 3);
    EXPECT_EQ(queued(), "! is not a proper text value\n");
    journal_.clear();
    edit->lines = {"a b"};
    EXPECT_TRUE(UxItemJournalText(edit));
    // Even one line is journaled as a list in parentheses, and it is quoted because it holds a
    // blank.
    EXPECT_EQ(journal_, (std::vector<std::string>{"(", "\n", "'a b'", "\n", ")"}));
    EXPECT_TRUE(UxItemExpectedInput(edit, std::nullopt));
    EXPECT_EQ(queued(), "     <TEXT> not longer than 132 characters.\n");
    EXPECT_EQ(TextEditItemtoAi(*edit), 0);
    // Emptied so that the line found afterwards can only have come back from the application
    // value.
    edit->lines.clear();
    EXPECT_EQ(TextEditAiToItem(*edit), 0);
    EXPECT_EQ(edit->lines, TextList{"a b"});
}

TEST_F(Choices, FinalButtons) {
    Item* fields = UxDialogFind("Fields");
    Item* buttons = nullptr;
    for (Item* c = fields->first_child; c; c = c->next)
        if (c->type == kFinalButtons) buttons = c;
    ASSERT_NE(buttons, nullptr);
    std::vector<std::string> labels;
    for (Item* b = buttons->first_child; b; b = b->next) labels.push_back(b->label.front());
    EXPECT_EQ(labels, (std::vector<std::string>{"  OK  ", " Apply ", " Cancel "}));
    auto* ok = dynamic_cast<ButtonItem*>(buttons->first_child);
    auto* apply = dynamic_cast<ButtonItem*>(ok->next);
    auto* cancel = dynamic_cast<ButtonItem*>(apply->next);
    // The flags tell the buttons apart: OK and Cancel have del set and Apply has not, and Cancel
    // has no accept callback, so it does not fire the action that OK does.
    EXPECT_TRUE(ok->ret);
    EXPECT_FALSE(apply->ret);
    EXPECT_EQ(ok->cbk_acc, std::optional<std::string>("TESTACC"));
    EXPECT_TRUE(ok->del);
    EXPECT_FALSE(apply->del);
    EXPECT_TRUE(cancel->del);
    EXPECT_FALSE(cancel->cbk_acc.has_value());
    EXPECT_EQ(ok->tip, std::optional<std::string>("Accept input data and close dialog"));
    // Accepting through OK fires the dialog's action text.
    EXPECT_EQ(UxItemActivate(1, ok), 0);
    EXPECT_EQ(items_test::data().calls.back(), "TESTACC(Tst+Fld+Acc)");
    // A name twice makes one button; a name in any case; an unknown name is an error.
    issued_.clear();
    // One unknown name makes the result 0, but the legal names in the same list still take effect:
    // Help is added, and OK is not made twice.
    EXPECT_EQ(UxMenuItemSetAction(buttons, {"ok", "help", "Save"}), 0);
    ASSERT_EQ(issued_.size(), 1u);
    EXPECT_EQ(issued_[0], (std::pair<std::int32_t, std::string>{102, "Illegal Action label: Save   in FinalBtns item\n"}));
    UxAttrValue names;
    EXPECT_EQ(UxMenuItemGetAttrib(buttons, kAttrAction, names), 1);
    // The names come without the blanks of the labels and in an order of their own: OK stands
    // between Cancel and Help here, while Help directly follows Cancel among the buttons.
    EXPECT_EQ(names.list, (TextList{"Apply", "Cancel", "OK", "Help"}));
    Item* help = cancel->next;
    EXPECT_EQ(help->label, TextList{" Help "});
    // A second item of this type in the same dialog gets an OK button of its own, and with legal
    // names only the result is 1.
    Item* more = UxMenuItemNew(fields, kFinalButtons);
    EXPECT_EQ(UxMenuItemSetAction(more, {"ok"}), 1);
    EXPECT_EQ(more->first_child->label, TextList{"  OK  "});
    // A button added later by UxMenuItemSetAction has its callback set too.
    EXPECT_EQ(help->cbk_hlp, std::optional<std::string>("TESTHLP"));
}

}  // namespace
