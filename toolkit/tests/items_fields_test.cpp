// toolkit/tests/items_fields_test.cpp
//
// The item-type interface (creation, copies, attributes) and input fields: the
// validation codes with their exact messages, line-mode input and defaults, help and
// expected input, and the value exchange with the value store.
#include <gtest/gtest.h>

#include "toolkit/buffers/dialog_values.hpp"
#include "items_fixture.hpp"

namespace {

using toolkit::items::InputFieldItem;

using ItemInterface = ItemsTest;
using InputFields = ItemsTest;

TEST_F(ItemInterface, TypesWithoutNewGiveNoItem) {
    Item* dialog = UxDialogFind("Fields");
    for (std::int32_t type : {4, 5, 9, 21, 24, 25, 26}) {
        issued_.clear();
        EXPECT_EQ(UxMenuItemNew(dialog, type), nullptr);
        ASSERT_EQ(issued_.size(), 1u);
        EXPECT_EQ(issued_[0].first, 102);
        EXPECT_EQ(issued_[0].second, "UxMenuItemNew called with illegal menuitem type: " +
                                         std::string(UxItemTypeName(type)) + "\nParent is: DialogBox: Fields\n");
    }
    EXPECT_EQ(UxItemTypeName(30), "??????");
}

TEST_F(ItemInterface, CopiesAndAttributes) {
    issued_.clear();
    EXPECT_EQ(UxMenuItemCopy(UxDefListFind("SetList"), root_), nullptr);
    ASSERT_EQ(issued_.size(), 1u);
    EXPECT_EQ(issued_[0].second, "UxMenuItemCopy called with illegal menuitem: DefineList: Sets\n");

    // A PFListBox answers its ValueText but does not take one.
    Item* pars = at("Lists", "Parameters");
    UxAttrValue v;
    EXPECT_EQ(UxMenuItemGetAttrib(pars, kAttrValueText, v), 1);
    EXPECT_EQ(UxMenuItemSetValueText(pars, "x"), 0);

    // A matrix takes ten column types; unnamed ones are TEXT.
    Item* curve = at("Table", "Curve");
    ASSERT_EQ(UxMenuItemGetAttrib(curve, kAttrType, v), 1);
    EXPECT_EQ(v.types, (std::array<std::int32_t, 10>{2, 1, 7, 7, 7, 7, 7, 7, 7, 7}));

    // A field copy shares nothing with its source.
    auto* count = as<InputFieldItem>("Fields", "Count");
    count->value = "3";
    auto* copy = dynamic_cast<InputFieldItem*>(UxMenuItemCopy(count, root_));
    ASSERT_NE(copy, nullptr);
    copy->value = "4";
    copy->bounds->lower = 9;
    EXPECT_EQ(count->value, std::optional<std::string>("3"));
    EXPECT_EQ(count->bounds->lower, 1.0);
    EXPECT_EQ(copy->parent, root_);

    // Common attributes by the shared setter; an attribute the type lacks answers 0.
    EXPECT_EQ(UxMenuItemSetAttrib(count, kAttrTip, UxAttrValue::Text("tip")), 0);
    EXPECT_EQ(UxMenuItemSetAttrib(count, kAttrValidate, UxAttrValue::Switch()), 1);
    EXPECT_EQ(count->validate_state, -1);
    EXPECT_EQ(UxMenuItemSetAttrib(count, kAttrIfFlag, UxAttrValue::List({"Model"})), 1);
    EXPECT_EQ(toolkit::items::state().flag_names.back(), "Model");
    issued_.clear();
    Item plain;
    plain.type = kRoot;
    EXPECT_EQ(UxMenuItemSetAttrib(&plain, kAttrTip, UxAttrValue::Text("t")), 0);
    EXPECT_EQ(issued_.at(0).second, "UxMenuItemSetAttrib called with illegal menuitem: Root\n");
}

TEST_F(ItemInterface, PullDownConditionsAddUpButtonsReplace) {
    Item* pull = UxMenuItemNew(bar_, kPullDown);
    EXPECT_EQ(UxMenuItemSetAttrib(pull, kAttrIfState, UxAttrValue::List({"A", "B"})), 1);
    EXPECT_EQ(UxMenuItemSetAttrib(pull, kAttrIfState, UxAttrValue::List({"B", "C"})), 1);
    EXPECT_EQ(pull->if_state, (TextList{"A", "B", "C"}));
    Item* button = UxMenuItemNew(pull, kPushButton);
    (void)UxMenuItemSetAttrib(button, kAttrIfState, UxAttrValue::List({"A"}));
    (void)UxMenuItemSetAttrib(button, kAttrIfState, UxAttrValue::List({"C"}));
    EXPECT_EQ(button->if_state, TextList{"C"});
    // Registering a dialog under a second name keeps one pair.
    Item* fields = UxDialogFind("Fields");
    const std::size_t n = UxDialogCount();
    UxDialogRegister("Other", fields);
    EXPECT_EQ(UxDialogCount(), n);
    EXPECT_EQ(UxDialogFind("Other"), fields);
    EXPECT_EQ(UxDialogFind("Fields"), nullptr);
}

TEST_F(InputFields, ValidationMessages) {
    struct Case {
        std::string field, typed;
        std::int32_t kind, result;
        std::string message;
    } cases[] = {
        {"Count", "2.0", kTokReal, 5, ""},
        {"Count", "2.5", kTokReal, 3, "Count: 2.5 is not a whole number.\n"},
        {"Count", "0", kTokInteger, 3, "Count: 0 is too small. It must be >= 1.\n"},
        {"Factor", "1.5", kTokReal, 3, "Factor: 1.5 is too large. It must be >= 0 and <= 1.\n"},
        // A number beyond single precision, at either end, is refused as such.
        {"Factor", "1e39", kTokReal, 3, "Factor: 1e39 is beyond single precision, whose largest size is 3.40282E+38.\n"},
        {"Factor", "-1E39", kTokReal, 3, "Factor: -1E39 is beyond single precision, whose largest size is 3.40282E+38.\n"},
        {"Scale", "abc", kTokName, 3, "Scale: abc is not a numerical value.\n"},
        {"Model", "a.b", kTokWord, 3, "Model: a.b is not a name.\n"},
        {"Model", "A12", kTokName, 3, "Model: A12 matches the name of an existing Sets.\n"},
        {"Plain", "x", kTokName, 3, "Plain: x is not a whole number.\n"},
        {"Title", "any text", kTokQuoted, 5, ""},
        {"Count", "(", kTokOpen, 3, "Count: ( is not a whole number.\n"},
        // A NUL or another control character is shown, not allowed to cut the text.
        {"Scale", std::string("0.3\0x", 5), kTokName, 3, "Scale: 0.3<NUL>x is not a numerical value.\n"},
        {"Scale", std::string("0.3\x1b", 4), kTokName, 3, "Scale: 0.3<0x1B> is not a numerical value.\n"},
    };
    for (const auto& c : cases) {
        Item* f = at("Fields", c.field);
        EXPECT_EQ(type(f, c.kind, c.typed), c.result) << c.field << " " << c.typed;
        EXPECT_EQ(queued(), c.message) << c.field << " " << c.typed;
    }
    auto* title = as<InputFieldItem>("Fields", "Title");
    EXPECT_EQ(title->validate(""), -9);
    std::string blank = " ";
    as<InputFieldItem>("Fields", "Count")->report(blank, 0);
    EXPECT_EQ(queued(), "No input to: Count.\n");
    toolkit::items::new_input_field(nullptr, kValueInteger)->report(blank, 0);
    EXPECT_EQ(queued(), "No input. <WHOLE NUMBER>.\n");
}

TEST_F(InputFields, TruncationIsAWarningAndTheCutValueIsTaken) {
    auto* model = as<InputFieldItem>("Fields", "Model");
    EXPECT_EQ(type(model, kTokName, "abcdefghij"), 5);
    EXPECT_EQ(model->value, std::optional<std::string>("ABCDEFGH"));  // cut, then upper-cased
    ASSERT_EQ(issued_.size(), 1u);
    EXPECT_EQ(issued_[0].first, 101);
    EXPECT_EQ(issued_[0].second, "Model: abcdefghij has been truncated to abcdefgh (8 characters)\n");
    issued_.clear();
    auto* title = as<InputFieldItem>("Fields", "Title");
    EXPECT_EQ(type(title, kTokQuoted, std::string(90, 'x')), 5);
    EXPECT_EQ(title->value->size(), 80u);
    ASSERT_EQ(issued_.size(), 1u);
    EXPECT_NE(issued_[0].second.find("(80 characters)\n"), std::string::npos);
}

TEST_F(InputFields, DefaultMarks) {
    // No value and no Default: the field waits and stays empty.
    auto* count = as<InputFieldItem>("Fields", "Count");
    EXPECT_EQ(type(count, kTokDefaultOne, ":"), 4);
    EXPECT_FALSE(count->value.has_value());
    // A file name field journals its blank default as ' '.
    auto* file = as<InputFieldItem>("Fields", "File");
    EXPECT_EQ(type(file, kTokDefaultOne, ":"), 5);
    EXPECT_EQ(last_journal_, "' '");
    // A text field journals its value quoted when it holds a blank.
    auto* note = as<InputFieldItem>("Fields", "Note");
    note->value = "two words";
    EXPECT_EQ(type(note, kTokDefaults, ";"), 5);
    EXPECT_EQ(last_journal_, "'two words'");
    EXPECT_EQ(type(count, kTokAbort, ".."), 5);
}

// A quoted blank is the journal's form of a blank value: a field whose default is
// blank takes it as ":" does; any other field is left empty by it, as a dialog's empty
// field is (an empty text for a text, no value for a number or a name, whatever it
// held before), and journals it as ' ', so that the values after it keep their places.
TEST_F(InputFields, QuotedBlankIsTakenWhereTheDefaultIsBlank) {
    struct Case {
        std::string field;
        std::optional<std::string> left;  // the value a field without a blank default is left with
        bool as_default = false;          // taken as the default mark takes it
    } cases[] = {
        {"File", std::nullopt, true},  // Default " "
        {"Note", std::nullopt, true},  // AppDef without a value
        {"Title", ""},                 // a text without a default: an empty text
        {"Count", std::nullopt},       // a whole number (with bounds)
        {"Factor", std::nullopt},      // a real
        {"Scale", std::nullopt},       // a double
        {"Model", std::nullopt},       // a name
        {"Plain", std::nullopt},       // a whole number without a label
    };
    for (const auto& c : cases) {
        auto* f = as<InputFieldItem>("Fields", c.field);
        f->value.reset();
        if (!c.as_default) f->value = "1";  // a value before is not kept
        EXPECT_EQ(type(f, kTokQuoted, " "), 5) << c.field;
        EXPECT_EQ(queued(), "") << c.field;
        EXPECT_EQ(last_journal_, "' '") << c.field;
        if (!c.as_default) {
            EXPECT_EQ(f->value, c.left) << c.field;
            continue;
        }
        // The same value and journal text as the default mark gives.
        const auto taken = f->value;
        EXPECT_EQ(type(f, kTokDefaultOne, ":"), 5) << c.field;
        EXPECT_EQ(f->value, taken) << c.field;
        EXPECT_EQ(last_journal_, "' '") << c.field;
    }
    EXPECT_EQ(as<InputFieldItem>("Fields", "File")->value, std::optional<std::string>(" "));
    // An unquoted word is still checked: a text field says why it refuses a token that
    // is no text, a number field a word that is no number.
    EXPECT_EQ(type(at("Fields", "Title"), kTokOpen, "("), 3);
    EXPECT_EQ(queued(), "Title: ( is not a text.\n");
    EXPECT_EQ(type(at("Fields", "Count"), kTokName, "none"), 3);
    EXPECT_EQ(queued(), "Count: none is not a whole number.\n");
}

TEST_F(InputFields, ExpectedInputAndHelp) {
    struct Case {
        std::string field, line;
    } cases[] = {
        {"Count", "     <WHOLE NUMBER> >= 1.\n"},
        {"Factor", "     <NUMERICAL VALUE> >= 0 and <= 1.\n"},
        {"Model", "     <NAME> not longer than 8 characters.\n"},
        {"File", "     <FILE NAME> not longer than 80 characters.\n"},
        {"Title", "     <TEXT> not longer than 80 characters.\n"},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(UxItemExpectedInput(at("Fields", c.field), std::nullopt));
        EXPECT_EQ(queued(), c.line);
    }
    EXPECT_TRUE(UxItemHelp(at("Fields", "Count"), std::nullopt));
    const std::string help = queued();
    EXPECT_NE(help.find("Input of a whole number"), std::string::npos);
    EXPECT_NE(help.find("     The number must be >= 1.\n"), std::string::npos);
    EXPECT_NE(help.find("     The largest acceptable whole number is:   2147483647\n"), std::string::npos);
    EXPECT_EQ(help.find("smallest"), std::string::npos);
    EXPECT_TRUE(UxItemHelp(at("Fields", "Scale"), std::nullopt));
    const std::string scale = queued();
    EXPECT_NE(scale.find("The smallest acceptable double precision value is: -1.79769e+308"), std::string::npos);
    // The excluded names are listed.
    EXPECT_TRUE(UxItemHelp(at("Fields", "Model"), std::nullopt));
    const std::string model = queued();
    EXPECT_NE(model.find("     It cannot be any of:\n     A1 "), std::string::npos);
}

TEST_F(InputFields, ValueExchange) {
    auto* count = as<InputFieldItem>("Fields", "Count");
    auto* note = as<InputFieldItem>("Fields", "Note");
    toolkit::select_wenlox();
    (void)UxAiPutInt("Count", 12);
    (void)UxAiPutText("Note", "  kept as it is ");
    (void)UxAiPutText("Model", " abc ");
    EXPECT_EQ(FieldAiToItem(*count), 0);
    EXPECT_EQ(count->value, std::optional<std::string>("12"));
    EXPECT_EQ(FieldAiToItem(*note), 0);
    EXPECT_EQ(note->value, std::optional<std::string>("  kept as it is "));
    EXPECT_EQ(note->default_values, TextList{"  kept as it is "});  // AppDef
    auto* model = as<InputFieldItem>("Fields", "Model");
    EXPECT_EQ(FieldAiToItem(*model), 0);
    EXPECT_EQ(model->value, std::optional<std::string>("ABC"));
    UxValueRemove("Note");
    EXPECT_EQ(FieldAiToItem(*note), 1);
    EXPECT_FALSE(note->value.has_value());
    EXPECT_TRUE(note->default_values.empty());

    count->value = "7";
    EXPECT_EQ(FieldItemtoAi(*count), 0);
    std::int32_t v = 0;
    EXPECT_EQ(UxAiGetInt("Count", v), 0);
    EXPECT_EQ(v, 7);
    count->value = "seven";  // not a number: the store refuses it and the name is cleared
    UxXsPrintSwitchSet(1);
    issued_.clear();
    EXPECT_EQ(FieldItemtoAi(*count), -11);
    EXPECT_EQ(UxValueGiven("Count"), 0);
    ASSERT_EQ(issued_.size(), 1u);
    EXPECT_EQ(issued_[0], (std::pair<std::int32_t, std::string>{101, "Error from FieldItemtoAi\n"}));
    count->value.reset();
    (void)UxAiPutInt("Count", 1);
    EXPECT_EQ(FieldItemtoAi(*count), 0);
    EXPECT_EQ(UxValueGiven("Count"), 0);
}

TEST_F(InputFields, PickTakesValidText) {
    auto* model = as<InputFieldItem>("Fields", "Model");
    EXPECT_TRUE(model->pick("node12"));
    EXPECT_EQ(model->value, std::optional<std::string>("NODE12"));
    issued_.clear();
    EXPECT_FALSE(model->pick("a b"));
    ASSERT_EQ(issued_.size(), 1u);
    EXPECT_EQ(issued_[0].first, 101);
    EXPECT_EQ(issued_[0].second, "Model: a b is not a name.\n");
}

}  // namespace
