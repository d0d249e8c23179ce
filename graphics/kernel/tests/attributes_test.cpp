// graphics/kernel/tests/attributes_test.cpp
//
// Points, markers, colours, attributes and inquiries; opening and closing picture
// segments by device kind, as order and control-request streams on the recording
// device.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/segment_closing.hpp"
#include "graphics/kernel/tests/drawing_test_support.hpp"
#include "graphics/kernel/transformations.hpp"

using namespace graphics_test;

namespace {

// Tests run against a recording device: they open a picture or device, clear the recorded calls
// where the opening's own traffic would get in the way, make the call in question, then compare
// stream(), controls(), reports() or the package state. The two helpers read back what those do
// not cover, control requests and message lines.
class Attributes : public DrawingTest {
protected:
    // Control requests since the last clear: code and data words 1..6.
    std::vector<std::array<std::int32_t, 7>> controls() const {
        // The low byte of the control word is the code. A word of 4 * 256 + 65 becomes 65 here, so
        // comparisons do not depend on the upper part.
        std::vector<std::array<std::int32_t, 7>> out;
        for (const DriverCall& c : recording_driver().calls) {
            if (c.kind != 4) continue;
            std::array<std::int32_t, 7> r{};
            r[0] = c.controlWord % 256;
            // Data words count from 1 and keep their number, because r[0] holds the code; r[4] is
            // data word 4.
            for (std::size_t i = 1; i <= 6; ++i) r[i] = c.controlData[i];
            out.push_back(r);
        }
        return out;
    }
    // A substring is enough, so the text may stand anywhere in a captured line.
    bool message_shown(const std::string& text) {
        for (const std::string& line : services_test::captured_lines(shown_, pending_))
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(Attributes, ColourSelectionByColourTable) {
    struct Case {
        std::int32_t caps;
        std::int32_t index;
        std::string order;
        std::int32_t inquired;
    };
    const Case cases[] = {
        {0, 12, "8/3 0", 1},   // no colour table: index above 7 becomes 1 (pen value 0)
        {0, 3, "8/3 30", 3},
        {1, 12, "11/0 12", 12},
    };
    // The reset drops the picture and colour of the previous case, so each caps value meets a
    // fresh package.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        graphics::reset_package();
        open_picture(c.caps);
        COLSEL(c.index);
        // Comparing the whole stream also proves that the selection sends no second order.
        EXPECT_EQ(stream(), std::vector<std::string>{c.order});
        std::array<std::int32_t, 5> ints{};
        std::array<float, 2> reals{};
        LINQ(ints, 5, reals, 2);
        // The inquiry gives the index in effect, not the one asked for: 12 comes back as 1 with
        // caps 0, but as 12 with caps 1.
        EXPECT_EQ(ints[4], c.inquired);
        EXPECT_FLOAT_EQ(reals[1], 1.0f);  // the width a segment starts with
    }
}

TEST_F(Attributes, LineWidthInTenths) {
    open_picture();
    // 0.34 is 3.4 tenths and is stored and sent as the whole number 3.
    LWIDTH(0.34f);
    EXPECT_EQ(stream(), std::vector<std::string>{"12/2 3"});
    EXPECT_EQ(graphics::zelg_state().lineWidth, 3);
    // 25.6 is 256 tenths, which is refused: the program ends with status 1, and the report carries
    // the converted 256 in word 5, not the width as passed.
    EXPECT_EQ(stop_status([] { LWIDTH(25.6f); }), 1);
    EXPECT_EQ(reports().back()[0], 11);
    EXPECT_EQ(reports().back()[5], 256);
}

TEST_F(Attributes, MarkerRightAfterOpeningSendsSizeMoveAndSymbol) {
    open_device();
    // The size is set before a segment is open. It is held in the package until a marker needs it,
    // so it appears in the stream after the clear below.
    CHSIZE(0.02f);
    OPNPIC(1);
    device().calls.clear();
    MRKDRW(4);
    // The move is not repeated either: the second marker adds nothing but its symbol order, "8/0
    // 5".
    MRKDRW(5);  // the size went with the first marker only
    EXPECT_EQ(stream(), (std::vector<std::string>{"4/6 0.02", "5/1 0 0 0", "8/0 4", "8/0 5"}));
}

TEST_F(Attributes, MarkerOutsideTheClippedWindowSendsNothing) {
    open_picture();
    CLICTL(1);
    // x = 1.5 is outside the window while clipping is on. The empty stream covers both calls:
    // neither a move to the point nor the symbol goes out.
    PNTC2(1.5f, 0.5f, 0);
    MRKDRW(1);
    EXPECT_TRUE(stream().empty());
}

TEST_F(Attributes, TextAttributeAndInquiries) {
    // The value decides which entry it lands in: 9 goes to entry 18 and leaves 19 at 0, while 5
    // goes to entry 19.
    TXATRB(9);
    EXPECT_EQ(graphics::zelg_state().textAttr[18], 9.0f);
    EXPECT_EQ(graphics::zelg_state().textAttr[19], 0.0f);
    TXATRB(5);
    EXPECT_EQ(graphics::zelg_state().textAttr[19], 5.0f);
    // The rotation is kept as sine and cosine, so 90 degrees gives 1 and 0. The cosine needs a
    // tolerance because a right angle in radians is not exact in floating point.
    CHROTD(90.0f);
    EXPECT_FLOAT_EQ(graphics::zelg_state().textAttr[6], 1.0f);
    EXPECT_NEAR(graphics::zelg_state().textAttr[7], 0.0f, 1e-6f);
    TXTVEC(0.5f, -0.3f);
    // The -7 filler shows which elements the inquiry writes; with a count of 2 the third must
    // still hold it.
    std::array<std::int32_t, 4> ints{-7, -7, -7, -7};
    std::array<float, 10> reals{};
    TXTINQ(ints, 2, reals, 10);
    EXPECT_EQ(ints[0], 1);                 // stroke characters
    // Four characters share one integer, the first in the lowest byte: 0x2A is the star, and the
    // three 0x20 bytes above it are blanks.
    EXPECT_EQ(ints[1], 0x2020202A);        // "*" and three blanks
    EXPECT_EQ(ints[2], -7);                // only two integers asked for
    EXPECT_FLOAT_EQ(reals[0], 0.0125f);    // character width
    EXPECT_FLOAT_EQ(reals[2], 0.7f);
    // The angle comes back in radians although CHROTD takes degrees: 90 becomes pi / 2.
    EXPECT_NEAR(reals[7], 1.5707963f, 1e-6f);  // the angle, then the alignment pair
    EXPECT_FLOAT_EQ(reals[8], 0.5f);
    EXPECT_FLOAT_EQ(reals[9], -0.3f);
}

TEST_F(Attributes, NegativeMarkerSizeIsAWarningAndKeepsTheSize) {
    CHSIZE(0.03f);
    // The refused size must leave 0.03 in place, and the program carries on, unlike with the width
    // of 25.6 above.
    CHSIZE(-1.0f);
    float size = 0.0f;
    CHSINQ(size);
    EXPECT_FLOAT_EQ(size, 0.03f);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0][0], 11);
    EXPECT_EQ(reports()[0][1], 2);
}

TEST_F(Attributes, PointInquiryWithoutASegmentIsZero) {
    open_picture();
    PNTC3(0.25f, 0.5f, 0.75f, 1);
    float x, y, z;
    PNTINQ(x, y, z);
    EXPECT_EQ((std::array<float, 3>{x, y, z}), (std::array<float, 3>{0.25f, 0.5f, 0.75f}));
    // The same inquiry gives the last point while the segment is open and zeros once it is closed,
    // so a caller must ask before closing.
    CLSPIC();
    PNTINQ(x, y, z);
    EXPECT_EQ((std::array<float, 3>{x, y, z}), (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
}

TEST_F(Attributes, OpeningSendsTheWindowAndViewportThatWereGiven) {
    open_device();
    OPNPIC(1);
    // A window and viewport that nobody has set are not sent on opening.
    EXPECT_TRUE(stream_of("4/11").empty());
    EXPECT_TRUE(stream_of("4/9").empty());
    CLSPIC();
    const std::array<float, 4> w = {0, 2, 0, 4};
    // The window is set between two segments, so it has to be remembered until the next opening.
    // Clearing the calls afterwards makes sure that the order found comes from OPNPIC(2).
    WINDW(w);
    device().calls.clear();
    OPNPIC(2);
    EXPECT_EQ(stream_of("4/11"), std::vector<std::string>{"4/11 2 1 4 2 1 0.5"});
    EXPECT_TRUE(stream_of("4/9").empty());
}

TEST_F(Attributes, SegmentsOnAPlainDevice) {
    open_device();
    device().calls.clear();
    OPNPIC(5);
    OPNPIC(5);  // closes segment 5 (warning 7) and opens it again
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0][0], 7);
    EXPECT_EQ(reports()[0][1], 2);
    // "B" to begin; the warning brings the device up to date ("G"); "B" after the
    // close and "B" to begin again, all with six zero words.
    std::vector<std::int32_t> codes;
    // The codes are character codes, 66 for "B" and 71 for "G". Data words are compared for "B"
    // alone.
    for (const auto& r : controls()) {
        codes.push_back(r[0]);
        if (r[0] == 66) {
            EXPECT_EQ(r, (std::array<std::int32_t, 7>{66, 0, 0, 0, 0, 0, 0}));
        }
    }
    EXPECT_EQ(codes, (std::vector<std::int32_t>{66, 71, 66, 66}));
    // "10 5" begins segment 5 and "10 0" ends one, so the end must stand between the two
    // beginnings.
    EXPECT_EQ(stream(), (std::vector<std::string>{"10 5", "10 0", "10 5"}));
    EXPECT_EQ(graphics::zelg_state().openSegment, 5);
}

TEST_F(Attributes, ClosingWithOpenGroupsEndsThemWithOneWarning) {
    open_picture();
    // The depth is set directly instead of opening groups. The close sends one "3 0" per level,
    // two here, before "10 0" ends the segment, and reports the depth in word 5.
    graphics::zelg_state().groupDepth = 2;
    CLSPIC();
    EXPECT_EQ(stream(), (std::vector<std::string>{"3 0", "3 0", "10 0"}));
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0][0], 16);
    EXPECT_EQ(reports()[0][1], 1);
    EXPECT_EQ(reports()[0][5], 2);
    // The next drawing call without a segment is reported again (warning 8), once.
    PNTC2(0.5f, 0.5f, 1);
    PNTC2(0.6f, 0.5f, 1);
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(reports()[1][0], 8);
}

TEST_F(Attributes, ClosingByDeviceKindAndRetention) {
    struct Case {
        std::int32_t kind;
        std::int32_t retain;
        std::int32_t background;
        std::vector<std::int32_t> codes;  // control requests of the close
    };
    const Case cases[] = {
        {0, 1, 0, {66}},
        {3, 0, -1, {66}},      // not retained: nothing is finished in a store
        {2, 1, -1, {66}},      // kind 2 keeps it only with a background device
        {2, 1, 0, {69, 66}},
    };
    for (const Case& c : cases) {
        // The trace number is kind and retention as two digits. Both cases of kind 2 show 21 and
        // differ only in the background value.
        SCOPED_TRACE(c.kind * 10 + c.retain);
        graphics::reset_package();
        open_device(0, c.kind);
        // Retention has to be set before the segment is opened, whereas the background type is set
        // after it, so that its value bears on the close alone.
        graphics::zelg_state().segmentRetain = c.retain;
        OPNPIC(1);
        graphics::zelg_state().backgroundType = c.background;
        device().calls.clear();
        CLSPIC();
        std::vector<std::int32_t> codes;
        for (const auto& r : controls()) codes.push_back(r[0]);
        // The order counts: where the segment is kept, 69 comes before the closing 66.
        EXPECT_EQ(codes, c.codes);
    }
}

TEST_F(Attributes, ARetainedSegmentOnAKindTwoDeviceAsksForItsStatus) {
    open_device(0, 2);
    graphics::zelg_state().segmentRetain = 1;
    device().calls.clear();
    OPNPIC(3);
    const auto c = controls();
    ASSERT_EQ(c.size(), 2u);
    // Data word 4 of the opening "B" is 2 here, where a plain device gets six zeros; request 67
    // follows it.
    EXPECT_EQ(c[0], (std::array<std::int32_t, 7>{66, 0, 0, 0, 2, 0, 0}));
    EXPECT_EQ(c[1][0], 67);
}

TEST_F(Attributes, AStoringDeviceWithoutAPictureBufferEndsTheProgram) {
    // Opening the device itself succeeds. The stop comes from OPNPIC, the only call inside
    // stop_status.
    open_device(0, 1);
    EXPECT_EQ(stop_status([] { OPNPIC(1); }), 1);
    EXPECT_EQ(reports().back()[0], 5);
    EXPECT_EQ(reports().back()[5], 1);
}

TEST_F(Attributes, PictureBuffersAreNotAvailableYet) {
    open_device();
    std::vector<std::int32_t> buffer(600, 0);
    // The call returns after its message, and the store mode stays 0.
    NITBUF(buffer, 600);
    EXPECT_TRUE(message_shown("Picture buffers are not available in this version."));
    EXPECT_EQ(graphics::zelg_state().segmentStoreMode, 0);
}

TEST_F(Attributes, OpeningResetsTheSegmentAttributes) {
    open_picture();
    LWIDTH(3.0f);
    COLSEL(4);
    CLSPIC();
    // Width 3.0 and colour 4 belonged to the closed segment; the new one starts again with colour
    // 1 and width 1.0.
    OPNPIC(2);
    std::array<std::int32_t, 5> ints{};
    std::array<float, 2> reals{};
    LINQ(ints, 5, reals, 2);
    EXPECT_EQ(ints[4], 1);
    EXPECT_FLOAT_EQ(reals[1], 1.0f);
}

}  // namespace
