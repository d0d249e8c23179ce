// toolkit/tests/values_test.cpp
//
// Values as text with the number formats, reading numbers, names, undefined marks,
// picks and the debug menu.
#include <gtest/gtest.h>

#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit_fixture.hpp"

namespace {

using Values = ToolkitTest;

// Setting the formats leaves six significant digits for reals and fourteen for doubles, no value
// named Dummy behind, and no message line shown.
TEST_F(Values, NumberFormatsCountedThroughTheBuffer) {
    UxNumberFormatsSet();
    EXPECT_EQ(UxRealFormat(), "%.6g");
    EXPECT_EQ(UxDoubleFormat(), "%.14g");
    EXPECT_EQ(UxValueGiven("Dummy"), 0);
    EXPECT_TRUE(shown_.empty());
}

// A real or double whose formatted text has no decimal point gets ".0", so it can't be mistaken
// for an integer: 3 becomes "3.0", and 1e+06 becomes "1.0e+06" with the point before the exponent.
// 100000 still fits six digits and stays plain.
TEST_F(Values, NumberTextsAreTidied) {
    EXPECT_EQ(UxRealText(0.1f), "0.1");
    EXPECT_EQ(UxDoubleText(1.0 / 3.0), "0.33333333333333");
    EXPECT_EQ(UxIntText(7), "7");
    EXPECT_EQ(UxRealText(3.0f), "3.0");
    EXPECT_EQ(UxRealText(100000.0f), "100000.0");
    EXPECT_EQ(UxRealText(2.5f), "2.5");
    EXPECT_EQ(UxRealText(1e6f), "1.0e+06");
    EXPECT_EQ(UxDoubleText(-1.5e-7), "-1.5e-07");
}

TEST_F(Values, ReadingNumbersFromText) {
    double d = 0;
    // A "d" exponent reads like an "e" one, so 1.5d3 gives 1500.
    EXPECT_TRUE(UxReadDouble("1.5d3", d));
    EXPECT_EQ(d, 1500.0);
    EXPECT_TRUE(UxReadDouble("-.5E1  ", d));
    EXPECT_EQ(d, -5.0);
    // The whole text must be a finite decimal number. Trailing blanks pass, as above, but a
    // leading blank, hexadecimal, infinity, or an overflow such as 1e999 fails.
    for (const char* bad : {"12abc", " 1", "", "   ", "inf", "+inf", "0x10", "nan", "1e999"})
        EXPECT_FALSE(UxReadDouble(bad, d)) << bad;
    std::int32_t i = 0;
    // The largest 32-bit integer is refused although it would fit; one less is the highest value
    // read.
    EXPECT_FALSE(UxReadInt("2147483647", i));
    EXPECT_TRUE(UxReadInt("2147483646", i));
    EXPECT_EQ(i, 2147483646);
    // A decimal text reads as an integer only when its fraction is zero.
    EXPECT_FALSE(UxReadInt("1.5", i));
    EXPECT_TRUE(UxReadInt("3.0", i));
    float r = 0;
    // The range is that of a float, about 3.4e38, so 1e39 fails here though a double could hold
    // it.
    EXPECT_FALSE(UxReadReal("1e39", r));
    EXPECT_TRUE(UxReadReal("1e38", r));
}

TEST_F(Values, BoundsAndNames) {
    // This chain excludes its lower bound and includes its upper one: 0 answers -1, 10 answers 1,
    // and 10.5 answers -2. Text that is no number answers 0.
    const UxBoundsChain positive = {UxBounds{1, 4, 0.0, 10.0}};
    EXPECT_EQ(UxNumberCheck("5", positive), 1);
    EXPECT_EQ(UxNumberCheck("0", positive), -1);
    EXPECT_EQ(UxNumberCheck("10", positive), 1);
    EXPECT_EQ(UxNumberCheck("10.5", positive), -2);
    EXPECT_EQ(UxNumberCheck("x", positive), 0);
    // 2.5 lies within the bounds, but the integer check answers 0 as for unreadable text.
    EXPECT_EQ(UxNumberCheckInt("2.5", positive), 0);
    EXPECT_EQ(UxNameValid("a-b_1"), 1);
    EXPECT_EQ(UxNameValid("_ab"), 0);
    EXPECT_EQ(UxNameValid("a b"), 0);
}

TEST_F(Values, TextsAsValuesAndBack) {
    EXPECT_EQ(UxAiPutTextAsVal("I", kValueInteger, "12"), 0);
    EXPECT_EQ(UxAiPutTextAsVal("I", kValueInteger, "1.5"), -11);
    EXPECT_EQ(UxAiPutTextAsVal("N", kValueName, "bad name"), -11);
    EXPECT_EQ(UxAiPutTextAsVal("N", 9, "x"), -7);
    EXPECT_EQ(UxAiPutTextAsVal(std::nullopt, kValueText, "x"), -10);
    std::int32_t status = 0;
    // The refused "1.5" above left the earlier 12 in place.
    EXPECT_EQ(UxAiGetValAsText("I", kValueInteger, status).value(), "12");
    (void)UxAiPutText("F", "  name.jnl  ");
    EXPECT_EQ(UxAiGetValAsText("F", kValueFilename, status).value(), "name.jnl");
    (void)UxAiPutText("E", "   ");
    // An all-blank text comes back as one blank, not as an empty text.
    EXPECT_EQ(UxAiGetValAsText("E", kValueDirname, status).value(), " ");
    (void)UxAiPutText("B", " a b ");
    // A text that breaks the name rule is still returned trimmed; only the status tells that it is
    // invalid.
    EXPECT_EQ(UxAiGetValAsText("B", kValueName, status).value(), "a b");
    EXPECT_EQ(status, -11);
    EXPECT_FALSE(UxAiGetValAsText("I", 0, status).has_value());
    EXPECT_EQ(status, -7);
    EXPECT_EQ(issued_.back().second, "UxAiGetValAsText called with illegal fieldtype: 0 and Ident I");

    EXPECT_EQ(UxAiPutTextsAsVec("V", kValueDouble, TextList{"1", "2.5d0"}), 0);
    std::int32_t count = 0;
    EXPECT_EQ(UxAiGetVecAsText("V", kValueDouble, count, status).value(), (TextList{"1.0", "2.5"}));
    // One unreadable element makes the whole vector fail.
    EXPECT_EQ(UxAiPutTextsAsVec("V", kValueDouble, TextList{"1", "x"}), -11);
    EXPECT_EQ(UxAiPutTextsAsVec("U", kValueText, TextList{" "}), 0);
    // A blank text stores an undefined value, which still has a type name; after removal there is
    // none.
    EXPECT_EQ(UxValueTypeName("U").value(), "UND");
    UxValueRemove("U");
    EXPECT_FALSE(UxValueTypeName("U").has_value());
}

// ---- Picks ----------------------------------------------------------------------

struct PickSeen {
    std::string button, keyboard, mode, ident;
    std::int32_t x = 0, y = 0;
};
// The callback is a plain function and can't capture the test's locals, so it records here. The
// record outlives a test and must be cleared before use.
PickSeen& seen() {
    static PickSeen s;
    return s;
}

// Reads the pick's values while the callback runs and hands back "Node 12" as the picked value.
void TESTPCK(std::string_view action, std::int32_t& status) {
    (void)action;
    std::int32_t st = 0;
    std::string t(10, ' ');
    XSGTXT("PickButton", t, st);
    // The buffer is ten characters padded with blanks, so the word ends at the first blank.
    seen().button = t.substr(0, t.find(' '));
    XSGTXT("PickKeyboard", t, st);
    seen().keyboard = t.substr(0, t.find(' '));
    XSGTXT("PickMode", t, st);
    seen().mode = t.substr(0, t.find(' '));
    XSGINT("PickX", seen().x, st);
    XSGINT("PickY", seen().y, st);
    std::int32_t nout = 0;
    const std::vector<std::string> hit = {"Node 12"};
    XSAPST("PickHitValue", hit, 1, nout, st);
    status = 0;
}

TEST_F(Values, PickPutsButtonKeyboardAndPosition) {
    seen() = PickSeen{};
    ASSERT_EQ(UxCbkInstall(TESTPCK, "TESTPCK"), 0);
    Item* dialog = UxItemCreate(kDialogBox, nullptr);
    Item* label = UxItemCreate(kLabel, dialog);
    // The item refers to its callback by the name it was installed under.
    label->cbk_pck = "TESTPCK";
    ASSERT_TRUE(UxItemPickable(*label));
    UxPickArm(label, 0);
    UxGraPointPicked(1, 30, 40, 3, 3);
    EXPECT_EQ(seen().button, "Right");
    EXPECT_EQ(seen().keyboard, "Ctrl");
    EXPECT_EQ(seen().mode, "Graphics");
    EXPECT_EQ(seen().x, 30);
    EXPECT_EQ(seen().y, 40);
    // A label cannot take a picked value: reported, and the program goes on.
    bool reported = false;
    for (const auto& m : issued_)
        if (m.second.find("Node of type Label has been armed ,for pick, but not implemented "
                          "in UxGraPointPicked\n") != std::string::npos)
            reported = true;
    EXPECT_TRUE(reported);
    // The picked value is issued first, before the complaint about the label.
    EXPECT_EQ(issued_.front().second, "Picked: Node 12");
}

// ---- Debug menu ---------------------------------------------------------------------

TEST_F(Values, DebugCallbackSwitchesLevels) {
    std::int32_t status = 0;
    toolkit::select_wenlox();
    // The update action fills the menu's texts from the current levels.
    UxDebugCbkCbk(std::string_view("Dbg+Cbk+Upd"), status);
    std::optional<std::string> text;
    ASSERT_EQ(UxAiGetText("Header", text), 0);
    EXPECT_EQ(text.value(), "Off");
    (void)UxAiPutText("Header", "All");
    (void)UxAiPutText("XSPr", "Error");
    (void)UxAiPutText("Buffer", "Bogus");
    // Starts from a nonzero level, so the 0 below proves that the unknown word "Bogus" switched
    // the dump off rather than leaving it alone.
    UxBufferDumpSwitchSet(2);
    UxDebugCbkCbk(std::string_view("Dbg+Cbk+Acc"), status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(UxCbkTraceLevel(), 2);
    EXPECT_EQ(UxXsPrintSwitch(), 1);
    EXPECT_EQ(UxBufferDumpSwitch(), 0);
    UxDebugCbkCbk(std::nullopt, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(issued_.back().second, "UxDebugCbkCbk called with NULL Action text\n");
    UxDebugVisCbk(std::string_view("Dbg+Vis+Acc"), status);
    EXPECT_EQ(status, 1);  // no Debug pull-down
}

}  // namespace
