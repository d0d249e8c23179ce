// toolkit/tests/items_lists_test.cpp
//
// Lists and list boxes: filling on demand through the fill routines, the flags that
// follow the lists, single-choice input with its messages, the defaults after a
// refresh, and the prompted list box with its edit field.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "toolkit/core/items.hpp"
#include "toolkit/core/states.hpp"
#include "items_fixture.hpp"

namespace {

using toolkit::items::ListBoxItem;
using toolkit::items::PFListBoxItem;

using Lists = ItemsTest;

// The application's request to refill a list after the call: the integer 1 under its Ident.
void request_refill(const std::string& ident) {
    UxValueRemove(ident);
    (void)UxAiPutInt(ident, 1);
}

TEST_F(Lists, FilledOnceOnDemandWithTheActionText) {
    auto* box = as<ListBoxItem>("Lists", "Set");
    EXPECT_EQ(type(box, kTokName, "B"), 5);
    EXPECT_EQ(box->value, std::optional<std::string>("B7"));
    EXPECT_EQ(items_test::data().calls, std::vector<std::string>{"FILLSETS(Set+Fil)"});
    EXPECT_EQ(type(box, kTokName, "C"), 5);
    EXPECT_EQ(items_test::data().calls.size(), 1u);
    EXPECT_EQ(UxDefListValues(UxDefListFind("SetList")), (TextList{"A1", "A2", "A12", "B7", "C1"}));
    // After an accept, a list whose Ident holds the integer 1 is filled again.
    items_test::data().sets = {"Z9"};
    request_refill("SetList");
    UxListsUpdate(1, *box);
    EXPECT_EQ(UxDefListValues(UxDefListFind("SetList")), TextList{"Z9"});
    EXPECT_EQ(box->content.values, TextList{"Z9"});
}

TEST_F(Lists, ListInputMessages) {
    auto* box = as<ListBoxItem>("Lists", "Set");
    struct Case {
        std::int32_t kind;
        std::string text;
        std::int32_t result;
        std::string message;
    } cases[] = {
        {kTokName, "A", 3, "Ambiguous input: A\n"},
        {kTokName, "A1", 5, ""},  // exact wins over A12
        {kTokName, "Q", 3, "Input: Q does not match alternative list\n"},
        {kTokInteger, "7", 3, "Input: 7 does not match alternative list\n"},
        {kTokDefaultOne, ":", 5, ""},  // the Default B7
        {kTokAbort, "..", 5, ""},
        {kTokOpen, "(", 3, "Input: ( does not match alternative list\n"},  // every refusal says why
    };
    for (const auto& c : cases) {
        EXPECT_EQ(type(box, c.kind, c.text), c.result) << c.text;
        EXPECT_EQ(queued(), c.message) << c.text;
    }
    EXPECT_EQ(box->value, std::optional<std::string>("B7"));
    box->default_values = {"Q1"};
    EXPECT_EQ(type(box, kTokDefaultOne, ":"), 3);
    EXPECT_EQ(queued(), "Default value does not match alternative list\n");
    items_test::data().sets.clear();
    request_refill("SetList");
    UxListsUpdate(1, *box);
    EXPECT_EQ(type(box, kTokName, "A"), 3);
    EXPECT_EQ(queued(), "There is nothing to select.\n");
}

TEST_F(Lists, RefreshDefaults) {
    auto* last = as<ListBoxItem>("Lists", "Last");
    auto* set = as<ListBoxItem>("Lists", "Set");
    EXPECT_EQ(type(last, kTokName, "A2"), 5);
    // Without AppDef the box keeps its own choice when the application stores another.
    (void)UxAiPutText("Last", "B7");
    (void)ListBoxAiToItem(*last);
    EXPECT_EQ(last->value, std::optional<std::string>("A2"));
    // The value disappears from the list: back to the Default, when it is listed...
    items_test::data().sets = {"B7", "C1"};
    request_refill("SetList");
    UxListsUpdate(1, *last);
    EXPECT_EQ(last->value, std::optional<std::string>("C1"));
    // ... else to the first entry.
    items_test::data().sets = {"B7", "D4"};
    request_refill("SetList");
    UxListsUpdate(1, *last);
    EXPECT_EQ(last->value, std::optional<std::string>("B7"));
    // Without LastAsDef the Default is taken when it is listed.
    set->value = "D4";
    items_test::data().sets = {"B7", "D4"};
    request_refill("SetList");
    UxListsUpdate(1, *set);
    EXPECT_EQ(set->value, std::optional<std::string>("B7"));
    // With AppDef the application's value is taken and becomes the default.
    set->app_def = true;
    (void)UxAiPutText("Set", "D4");
    (void)ListBoxAiToItem(*set);
    EXPECT_EQ(set->value, std::optional<std::string>("D4"));
    EXPECT_EQ(set->default_values, TextList{"D4"});
    EXPECT_EQ(ListBoxItemToAi(*set), 0);
}

TEST_F(Lists, ListsOfTwoTypesMakeATextBox) {
    Item* dialog = UxDialogFind("Lists");
    Item* box = UxMenuItemNew(dialog, kListBox);
    EXPECT_EQ(UxMenuItemSetAttrib(box, kAttrList, UxAttrValue::List({"SetList", "NumList"})), 1);
    EXPECT_EQ(dynamic_cast<ListBoxItem*>(box)->content.value_type, kValueText);
    EXPECT_EQ(UxMenuItemSetAttrib(box, kAttrList, UxAttrValue::List({"SetList"})), 1);
    EXPECT_EQ(dynamic_cast<ListBoxItem*>(box)->content.value_type, kValueName);
}

TEST_F(Lists, FilterMakesOneHiddenMaskField) {
    auto* box = as<ListBoxItem>("Lists", "Set");
    const int children = count_children(box);
    EXPECT_EQ(UxMenuItemSetAttrib(box, kAttrFilter, UxAttrValue::Switch()), 1);
    toolkit::items::InputFieldItem* mask = box->content.filter_field;
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(UxMenuItemSetAttrib(box, kAttrFilter, UxAttrValue::Switch()), 1);
    EXPECT_EQ(box->content.filter_field, mask);
    EXPECT_EQ(mask->label, TextList{"Mask:"});
    EXPECT_EQ(mask->width, 8);
    EXPECT_EQ(count_children(box), children);  // hidden: not among the box's children
    box->content.filter_text = "A*";
    EXPECT_TRUE(toolkit::items::passes_filter(box->content, "A12"));
    EXPECT_FALSE(toolkit::items::passes_filter(box->content, "B7"));
    box->content.filter_text = "b";
    EXPECT_TRUE(toolkit::items::passes_filter(box->content, "B7"));
}

TEST_F(Lists, ListWithTheIdentOfAFlagSetsIt) {
    Item* runs = child(child(bar_, "Test"), "Runs");
    ASSERT_NE(runs, nullptr);
    items_test::data().runs = {"R1"};
    UxListsFillFlags();
    EXPECT_EQ(UxItemActive(*runs), 1);
    EXPECT_NE(UxStrArrayFind("RunList", toolkit::app_states().flags), -1);
    items_test::data().runs.clear();
    request_refill("RunList");
    UxListsUpdate(1, *runs);
    EXPECT_EQ(UxItemActive(*runs), 0);
}

// A list the application fills when read waits, after an accept that changed it, for
// its next reader, which fills it once and sees the new entry as a list filled at
// once would have shown it: each reader below was filled before the change, so that
// only the change makes it fill again.
TEST_F(Lists, AListFilledWhenReadIsFilledByItsNextReaderAndSeenAsAtOnce) {
    struct Case {
        const char* reader;
        std::function<void()> before;  // the reader's use before the change
        std::function<std::string()> read;
        std::string seen;  // what the read gives after the change
    };
    auto set = [this] { return as<ListBoxItem>("Lists", "Set"); };
    auto elements = [this] { return at("Lists", "Elements"); };
    auto model = [this] { return as<toolkit::items::InputFieldItem>("Fields", "Model"); };
    auto chosen = [this](Item* box, std::int32_t kind, const std::string& word) {
        const std::int32_t r = type(box, kind, word);
        return std::to_string(r) + " " + last_journal_ + " " + queued();
    };
    const Case cases[] = {
        {"a word typed at a list box, by abbreviation",
         [&] { (void)type(set(), kTokName, "B"); },
         [&] { return chosen(set(), kTokName, "D"); }, "5 D9 "},
        {"? at a list box",
         [&] { (void)UxItemExpectedInput(set(), std::nullopt); (void)queued(); },
         [&] {
             (void)UxItemExpectedInput(set(), std::nullopt);
             const std::string shown = queued();
             return shown.find("D9") != std::string::npos ? std::string("listed") : shown;
         },
         "listed"},
        {"the choices of a multiple list",
         [&] { (void)UxItemAlternatives(elements()); },
         [&] {
             const auto words = UxItemAlternatives(elements());
             return words && std::find(words->begin(), words->end(), "D9") != words->end() ? std::string("offered")
                                                                                            : std::string("missing");
         },
         "offered"},
        {"a name typed at a multiple list",
         [&] { (void)UxItemAlternatives(elements()); },
         [&] { return chosen(elements(), kTokName, "D9"); }, "5 D9 "},
        {"a field that takes no name of the list",
         [&] { (void)model()->validate("ZZ"); },
         [&] { return std::to_string(model()->validate("D9")); }, "-101"},
        // The box chose A1; filled again, it goes back to its Default, which is what it
        // stores even when nothing read its entries in between.
        {"the value a list box stores",
         [&] { (void)type(set(), kTokName, "A1"); },
         [&] {
             (void)ListBoxItemToAi(*set());
             std::optional<std::string> v;
             (void)UxAiGetText("Set", v);
             return v.value_or("(none)");
         },
         "B7"},
        // Filled while the dialog's values go out before its routine: what was put in
        // the buffer before, and what the firing asked for, are left as they were.
        {"the values a dialog stores for its routine",
         [&] { (void)type(set(), kTokName, "A1"); },
         [&] {
             UxValuesPut(set());
             (void)UxAiPutText("Earlier", "kept");
             toolkit::firing_state().open_dialog = "Choices";
             UxDialogWalk(1, set());
             std::optional<std::string> earlier, chosen;
             (void)UxAiGetText("Earlier", earlier);
             (void)UxAiGetText("Set", chosen);
             return earlier.value_or("(none)") + " " + toolkit::firing_state().open_dialog.value_or("(none)") + " " +
                    chosen.value_or("(none)");
         },
         "kept Choices B7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reader);
        toolkit::fill_lists_when_read({"SetList"});
        c.before();
        ASSERT_EQ(items_test::data().calls, std::vector<std::string>{"FILLSETS(Set+Fil)"});
        items_test::data().sets.push_back("D9");
        request_refill("SetList");
        UxListsUpdate(1, *set());
        EXPECT_TRUE(toolkit::list_stale("SetList"));
        EXPECT_EQ(items_test::data().calls.size(), 1u);  // not filled by the accept
        EXPECT_EQ(c.read(), c.seen);
        EXPECT_FALSE(toolkit::list_stale("SetList"));
        EXPECT_EQ(items_test::data().calls.size(), 2u);
        (void)c.read();
        EXPECT_EQ(items_test::data().calls.size(), 2u);  // once
        TearDown();
        SetUp();
    }
}

// Lists the application fills when read that must stay current are filled at once:
// one whose Ident is an IfFlag name (the flag follows it), and one the application
// did not name.
TEST_F(Lists, AFlagsListAndAListNotNamedAreFilledAtOnce) {
    toolkit::fill_lists_when_read({"RunList"});
    Item* runs = child(child(bar_, "Test"), "Runs");
    ASSERT_NE(runs, nullptr);
    items_test::data().runs = {"R1"};
    request_refill("RunList");
    UxListsUpdate(1, *runs);
    EXPECT_FALSE(toolkit::list_stale("RunList"));
    EXPECT_EQ(UxItemActive(*runs), 1);
    items_test::data().runs.clear();
    request_refill("RunList");
    UxListsUpdate(1, *runs);
    EXPECT_EQ(UxItemActive(*runs), 0);

    auto* set = as<ListBoxItem>("Lists", "Set");
    EXPECT_EQ(type(set, kTokName, "B"), 5);
    items_test::data().sets = {"Z9"};
    request_refill("SetList");
    UxListsUpdate(1, *set);
    EXPECT_FALSE(toolkit::list_stale("SetList"));
    EXPECT_EQ(items_test::data().calls.size(), 2u);
    EXPECT_EQ(set->content.values, TextList{"Z9"});
}

TEST_F(Lists, PromptedListBox) {
    auto* pars = as<PFListBoxItem>("Lists", "Parameters");
    ASSERT_EQ(UxCbkFill(1, pars), 0);
    EXPECT_EQ(pars->prompts, items_test::data().pars);
    EXPECT_EQ(pars->values, TextList(5, "      "));
    // Without Select the elements are edited in turn.
    EXPECT_EQ(words(pars, {"1.5", "2", "3", "4", "5"}), (std::vector<std::int32_t>{4, 4, 4, 4, 5}));
    EXPECT_EQ(pars->values, (TextList{"1.5", "2", "3", "4", "5"}));
    EXPECT_EQ(PFListBoxItemToAi(*pars), 0);
    std::vector<float> stored;
    EXPECT_EQ(UxAiGetRealVec("Pars", stored), 0);
    EXPECT_EQ(stored, (std::vector<float>{1.5f, 2, 3, 4, 5}));
    // With Select an element is chosen by its prompt first.
    pars->select = true;
    EXPECT_EQ(type(pars, kTokName, "G"), 4);
    EXPECT_EQ(UxItemPromptSuffix(pars), std::optional<std::string>("Gamma"));
    EXPECT_EQ(UxItemCurrentText(pars), std::optional<std::string>("3"));
    EXPECT_EQ(type(pars, kTokName, "abc"), 3);
    EXPECT_EQ(queued(), "Parameters: abc is not a numerical value.\n");
    EXPECT_EQ(type(pars, kTokReal, "9.5"), 5);
    EXPECT_EQ(pars->values[2], "9.5");
    EXPECT_EQ(type(pars, kTokName, "E"), 4);  // Epsilon
    EXPECT_EQ(type(pars, kTokAbort, ".."), 5);
    EXPECT_EQ(type(pars, kTokName, "Zeta"), 3);
    EXPECT_EQ(queued(), "Input: Zeta does not match alternative list.\n");
    // The prompts and values must match in number.
    items_test::data().pars = {"One"};
    issued_.clear();
    ASSERT_EQ(UxCbkFill(1, pars), 0);
    EXPECT_TRUE(pars->prompts.empty());
    ASSERT_FALSE(issued_.empty());
    EXPECT_EQ(issued_[0].second,
              "Error in PFListBox: Parameters.     Ident: Pars\nAll columns in a PFListBox must have same length");
}

}  // namespace
