// toolkit/tests/dialog_values_test.cpp
//
// Every value type through the XS routines of the numeric code, with the statuses
// 1, -2, -3, -4, -5, -90 and -99 and the shown or silent messages.
#include <gtest/gtest.h>

#include <array>

#include "services/messages/status_records.hpp"
#include "toolkit/buffers/data_buffer.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit_fixture.hpp"

namespace {

using DialogValues = ToolkitTest;

// A blank-padded text of the numeric code.
std::string padded(std::string_view text, std::size_t width) {
    std::string s(text);
    // The resize cuts as well as pads: "HOT2" at width 20 gains 16 blanks, but a text longer than
    // the width would lose its end.
    s.resize(width, ' ');
    return s;
}

TEST_F(DialogValues, EveryScalarTypeRoundTrips) {
    // 99 is no status expected here, so the 0 checked after the first put shows that XSPINT sets
    // the status itself.
    std::int32_t status = 99;
    // Stored with trailing blanks in the key and fetched below as "NUMBER", so those blanks must
    // not count as part of the key.
    XSPINT("NUMBER  ", 42, status);
    EXPECT_EQ(status, 0);
    XSPREA("Factor", 0.25f, status);
    XSPDBL("Life", 1.0 / 3.0, status);
    XSPTXT("Name", padded("HOT2", 20), status);
    XSPLOG("Flag", -1, status);
    XSPALT("Choice", "Old", status);
    EXPECT_EQ(status, 0);

    std::int32_t i = 0, l = 0;
    float r = 0;
    double d = 0;
    // The size of the string is the caller's field width. The x fill would show through if a fetch
    // did not blank the rest: HOT2 must come back with four blanks.
    std::string t(8, 'x');
    XSGINT("NUMBER", i, status);
    EXPECT_EQ(i, 42);
    EXPECT_EQ(status, 0);
    XSGREA("Factor", r, status);
    EXPECT_EQ(r, 0.25f);
    XSGDBL("Life", d, status);
    // One third has no exact binary form, so exact equality fails if the value passes through a
    // float or a rounded text on its way.
    EXPECT_EQ(d, 1.0 / 3.0);
    XSGTXT("Name", t, status);
    EXPECT_EQ(t, "HOT2    ");
    XSGLOG("Flag", l, status);
    EXPECT_EQ(l, -1);
    XSGALT("Choice", t, status);
    EXPECT_EQ(t, "Old     ");
    EXPECT_TRUE(shown_.empty());
}

TEST_F(DialogValues, VectorsRoundTrip) {
    std::int32_t status = 0, nout = 0, n = 0;
    const std::array<std::int32_t, 4> iv = {1, 2, 3, 4};
    XSPIVC("Ids", iv, 4, nout, status);
    EXPECT_EQ(nout, 4);
    const std::array<float, 2> rv = {1.5f, -2.0f};
    XSPRVC("Vals", rv, 2, nout, status);
    // The third name is all blanks and must still count as an entry, which gives the 3 in nout.
    const std::vector<std::string> names = {padded("A", 8), padded("BB", 8), padded(" ", 8)};
    XSAPST("Names", names, 3, nout, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(nout, 3);

    std::array<std::int32_t, 4> gi{};
    XSGIVC("Ids", gi, 4, n, status);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(gi, iv);
    std::array<float, 5> gr{};
    // With a MAXN of 0 the array's own length is the limit; five places hold the two stored
    // values, so n is 2.
    XSGRVC("Vals", gr, 0, n, status);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(gr[1], -2.0f);
    std::vector<std::string> gt(3, std::string(4, 'x'));
    XSGTVC("Names", gt, 3, n, status);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(gt, (std::vector<std::string>{"A   ", "BB  ", "    "}));
    std::string one(6, 'x');
    // Entries are numbered from 1, so 2 gives BB.
    XSGTV1("Names", 2, one, status);
    EXPECT_EQ(one, "BB    ");
    std::int32_t len = 0;
    XSGNVL("Names", n, len, status);
    EXPECT_EQ(n, 3);
    // The length is that of the longest entry without its trailing blanks: BB gives 2, although it
    // was passed 8 wide.
    EXPECT_EQ(len, 2);
}

TEST_F(DialogValues, MissingKeyIsSilentStatusOneUnlessAll) {
    // v starts at 7 so that the 0 below shows a failed fetch clearing the caller's value.
    std::int32_t status = 0, v = 7;
    XSGINT("Nothing", v, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(v, 0);
    EXPECT_TRUE(shown_.empty());
    UxXsPrintSwitchSet(2);
    XSGINT("Nothing", v, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(shown_contains("Cannot find any data with key:"));
}

TEST_F(DialogValues, WrongTypeIsMinusTwo) {
    std::int32_t status = 0;
    XSPTXT("Text", "abc", status);
    float r = 5;
    XSGREA("Text", r, status);
    EXPECT_EQ(status, -2);
    EXPECT_EQ(r, 0.0f);
    EXPECT_TRUE(shown_contains("Key: Text contains TXT data, not REA data"));
    // A put is held to the type already stored under the key too, so an integer cannot replace the
    // text.
    XSPINT("Text", 1, status);
    EXPECT_EQ(status, -2);
}

TEST_F(DialogValues, CutTextIsMinusFourAndShownEvenWhenOff) {
    std::int32_t status = 0;
    XSPTXT("Long", "ABCDEFGHIJKL", status);
    std::string t(8, ' ');
    XSGTXT("Long", t, status);
    EXPECT_EQ(status, -4);
    EXPECT_EQ(t, "ABCDEFGH");
    EXPECT_TRUE(shown_contains("Long: \"ABCDEFGHIJKL\" truncated to 8 characters"));
}

TEST_F(DialogValues, CutTextsOfAVectorAreMinusFive) {
    std::int32_t status = 0, nout = 0, n = 0;
    // With 6 places SHORT fits, while the other two, of 11 and 12 characters, are cut; hence 2
    // entries in the message.
    const std::vector<std::string> names = {"SHORT", "MUCH-LONGER", "LONGER-STILL"};
    XSAPST("Vec", names, 3, nout, status);
    std::vector<std::string> got(3, std::string(6, ' '));
    XSGTVC("Vec", got, 3, n, status);
    EXPECT_EQ(status, -5);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(got[1], "MUCH-L");
    EXPECT_TRUE(shown_contains("Vec: 2 entries truncated to 6 characters"));
}

TEST_F(DialogValues, LongerVectorThanSpaceIsMinusThreeWithTwoLines) {
    std::int32_t status = 0, nout = 0, n = 0;
    const std::vector<std::string> five = {"a", "b", "c", "d", "e"};
    XSAPST("Five", five, 5, nout, status);
    std::vector<std::string> got(3, std::string(4, ' '));
    XSGTVC("Five", got, 3, n, status);
    EXPECT_EQ(status, -3);
    // n is the number of values fetched, not the 5 stored.
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(shown_contains("ERROR from XSGTVC:"));
    EXPECT_TRUE(shown_contains(
        "TXT vector with key Five truncated from 5 values (stored) to 3 values (fetched)."));
    // The caller's array bounds a MAXN of 0 too.
    std::array<std::int32_t, 2> small{};
    const std::array<std::int32_t, 4> four = {1, 2, 3, 4};
    XSPIVC("Four", four, 4, nout, status);
    XSGIVC("Four", small, 0, n, status);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(status, -3);
    std::string one(4, ' ');
    // An entry number past the end, 6 of 5, gives the same status as a vector that does not fit.
    XSGTV1("Five", 6, one, status);
    EXPECT_EQ(status, -3);
}

TEST_F(DialogValues, OtherStatusesMapToMinusNinetyAndOutOfStorageStays) {
    struct Case {
        std::int32_t code;
        std::int32_t mapped;
    };
    for (const Case c : {Case{-11, -90}, Case{7, -90}, Case{-99, -99}, Case{-3, -3}}) {
        std::int32_t status = 0, v = 0;
        // The value is stored first so that the key exists and the fetch has no failure of its
        // own; the status then comes from the record STSSET makes just before it.
        XSPINT("Have", 1, status);
        STSSET("DATABUF", "Test", c.code, 2);
        XSGINT("Have", v, status);
        EXPECT_EQ(status, c.mapped) << c.code;
    }
}

TEST_F(DialogValues, BlankTextStoresOneBlank) {
    std::int32_t status = 0;
    XSPTXT("Blank", padded("", 10), status);
    std::optional<std::string> stored;
    toolkit::select_wenlox();
    // Read straight from the buffer, because XSGTXT pads to the caller's width and could not tell
    // one stored blank from ten.
    ASSERT_EQ(BfGetTxt("Blank", stored), 0);
    EXPECT_EQ(stored.value(), " ");
    std::string t(5, 'x');
    XSGTXT("Blank", t, status);
    EXPECT_EQ(t, "     ");
}

TEST_F(DialogValues, UndefinedValuesAndTests) {
    std::int32_t status = 0;
    XSPINT("K", 3, status);
    XSPTVL("K", status);
    EXPECT_EQ(status, 0);
    // The tests answer -1 for true and 0 for false. An undefined value keeps its key, so IDENT
    // holds while INT does not.
    EXPECT_EQ(XSTSTF("IDENT", "K"), -1);
    EXPECT_EQ(XSTSTF("INT", "K"), 0);
    EXPECT_EQ(UxValueTypeName("K").value(), "UND");
    // Unlike a value of another type, an undefined one accepts the new integer and becomes INT
    // again.
    XSPINT("K", 4, status);
    EXPECT_EQ(XSTSTF("INT", "K"), -1);
    EXPECT_EQ(XSTSTF("IDENT", "Nobody"), 0);
    EXPECT_EQ(UxValueTypeName("K").value(), "INT");
    EXPECT_EQ(XSTSTF("ACC", "Run+Fat+Acc"), -1);
    EXPECT_EQ(XSTSTF("UPD", "Run+Fat+Acc"), 0);
    // Neither the case of the two texts nor trailing blanks matter to the match with the action's
    // last part.
    EXPECT_EQ(XSTSTF("accept", "Run+Fat+acc   "), -1);

    const std::array<std::int32_t, 1> none = {0};
    // nout and n start at 9 so that a count left unset cannot pass for 0. Storing no values makes
    // the later query answer 1, the status of a missing key.
    std::int32_t nout = 9, n = 9, len = 0;
    XSPIVC("Empty", none, 0, nout, status);
    XSGNVL("Empty", n, len, status);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(status, 1);

    XSPAPV("K", 2, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(UxValidateStateOf("K"), 2);
    EXPECT_EQ(XSNEWT(5), 0);
    EXPECT_EQ(UxNewTryGet(), 5);
}

TEST_F(DialogValues, FlagAndStateRequestsAndTests) {
    std::int32_t status = 0, nout = 0;
    toolkit::select_wenlox();
    const std::vector<std::string> flags = {padded("StocFatigue", 80)};
    XSAPST("SetAppFlag", flags, 1, nout, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(UxAiGetTexts("SetAppFlag"), (TextList{"StocFatigue"}));
    // Clearing takes the flag off the set list and puts it on the clear list. A list that loses
    // its last flag loses its key as well, so UxValueGiven gives 0.
    XSAPST("ClrAppFlag", flags, 1, nout, status);
    EXPECT_TRUE(UxAiGetTexts("SetAppFlag").empty());
    EXPECT_EQ(UxValueGiven("SetAppFlag"), 0);
    EXPECT_EQ(UxAiGetTexts("ClrAppFlag"), (TextList{"StocFatigue"}));
    // Clear then set within one call leaves the flag set and the clear list gone.
    XSAPST("SetAppFlag", flags, 1, nout, status);
    EXPECT_EQ(UxAiGetTexts("SetAppFlag"), (TextList{"StocFatigue"}));
    EXPECT_EQ(UxValueGiven("ClrAppFlag"), 0);

    (void)UxAiPutTexts("CurAppFlag", {"AlwaysActive", "StocFatigue"});
    // The flag is found whatever its case: stocfatigue matches StocFatigue.
    EXPECT_EQ(XSTSTF("FLAG", "stocfatigue"), -1);
    EXPECT_EQ(XSTSTF("FLAG", "Other"), 0);
    EXPECT_EQ(XSTSTF("APPSTATE", "Other"), 0);
}

}  // namespace
