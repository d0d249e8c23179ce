// graphics/kernel/tests/text_test.cpp
//
// The text generator and the stroke characters: chunks, control sequences, case,
// alignment and measuring, device characters at the window edge, the stroke output
// of the fixed-pitch and proportional characters, and every glyph of the seven
// proportional styles against the Hershey .jhf files, read here by a reader of the
// file format of our own (the generator reverses and joins strokes, so the glyphs
// are compared as sets of drawn segments).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/stroke_characters.hpp"
#include "graphics/kernel/tests/drawing_test_support.hpp"
#include "graphics/kernel/text_generator.hpp"
#include "graphics/kernel/transformations.hpp"

using namespace graphics_test;

namespace {

// Equal to 1/80, so 80 cells fill a window one unit wide.
constexpr float kW = 0.0125f;  // default cell width
constexpr float kH = 0.025f;   // default line height

// Gives the tests a text call and a view of the recorded coordinate orders. Stroked text is
// checked through the points, text sent as device characters through the 7/1 and 7/2 orders of the
// stream.
class Text : public DrawingTest {
protected:
    // The length comes from the string object, so NUL codes inside the text are counted and passed
    // on.
    void text(const std::string& t) { TXTOUT(t, static_cast<std::int32_t>(t.size())); }
    // The coordinates of the coordinate orders as (subtype, x, y).
    std::vector<std::array<float, 3>> points() const {
        std::vector<std::array<float, 3>> out;
        for (const DriverCall& c : recording_driver().calls) {
            // Kind 2 is an order call. The low four bits of its word give the order class, 5 for
            // coordinates, and the next four the subtype: 5 + 16 * 3 = 53 is a draw, 5 + 16 = 21 a
            // move.
            if (c.kind != 2 || (c.orderWord & 15) != 5) continue;
            // The coordinates travel as the bit patterns of floats in integer words, so they are
            // reinterpreted; a numeric conversion would give meaningless values.
            out.push_back({static_cast<float>((c.orderWord >> 4) & 15), std::bit_cast<float>(c.orderData[1]),
                           std::bit_cast<float>(c.orderData[2])});
        }
        return out;
    }
    void expect_points(const std::vector<std::array<float, 3>>& expected, float tolerance = 1e-4f) const {
        const auto got = points();
        // Must hold before the loop, which indexes both lists up to the same count.
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i][0], expected[i][0]) << i;
            EXPECT_NEAR(got[i][1], expected[i][1], tolerance) << i;
            EXPECT_NEAR(got[i][2], expected[i][2], tolerance) << i;
        }
    }
};

TEST_F(Text, ALongLineGoesInChunksOf80WithoutReturnMoves) {
    open_picture();
    TXFONT(0);
    PNTC2(0.0f, 0.5f, 0);
    device().calls.clear();
    // 200 characters are more than two full chunks: 80 + 80 + 40.
    text(std::string(200, 'A'));
    std::vector<std::int32_t> counts;
    // 0x17 is order 7/1, and the bits above the low byte hold the character count.
    for (const DriverCall& c : device().order_calls())
        if ((c.orderWord & 255) == 0x17) counts.push_back(c.orderWord >> 8);
    EXPECT_EQ(counts, (std::vector<std::int32_t>{80, 80, 40}));
    EXPECT_EQ(stream_of("5/1").size(), 1u);  // the move to the start only
    // The point moves on by 200 * 0.0125 = 2.5, well past a window one unit wide, and no chunk is
    // dropped for it.
    EXPECT_NEAR(graphics::zelg_state().userPoint[0], 200 * kW, 1e-5f);
}

TEST_F(Text, ControlSequences) {
    struct Case {
        const char* text;
        std::vector<std::string> texts;  // the 7/1 orders
        std::vector<std::string> moves;  // the 5/1 orders
        std::int32_t errors;
    };
    // *N returns to x = 0.1 and goes down one line, 0.5 - 0.025 = 0.475, while *C returns on the
    // same line. ** gives one asterisk and *. ends the text quietly; the unknown *X also ends it
    // but reports error 17. *L and *U switch the case, which turns [ into { as well. *P neither
    // splits the chunk nor adds a move.
    const Case cases[] = {
        {"AB*NCD", {"7/1 AB", "7/1 CD"}, {"5/1 0.1 0.5 0", "5/1 0.1 0.475 0"}, 0},
        {"AB*CCD", {"7/1 AB", "7/1 CD"}, {"5/1 0.1 0.5 0", "5/1 0.1 0.5 0"}, 0},
        {"A**B", {"7/1 A*B"}, {"5/1 0.1 0.5 0"}, 0},
        {"AB*.CD", {"7/1 AB"}, {"5/1 0.1 0.5 0"}, 0},
        {"AB*XCD", {"7/1 AB"}, {"5/1 0.1 0.5 0"}, 1},
        {"*LAB[*UAB", {"7/1 ab{AB"}, {"5/1 0.1 0.5 0"}, 0},
        {"A*PB", {"7/1 AB"}, {"5/1 0.1 0.5 0"}, 0},
        {"", {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh package for each case, so that a case switch such as *L or a moved current point
        // does not carry over into the next one.
        graphics::reset_package();
        open_picture();
        TXFONT(0);
        PNTC2(0.1f, 0.5f, 0);
        const std::size_t before = reports().size();
        device().calls.clear();
        text(c.text);
        EXPECT_EQ(stream_of("7/1"), c.texts);
        EXPECT_EQ(stream_of("5/1"), c.moves);
        EXPECT_EQ(reports().size() - before, static_cast<std::size_t>(c.errors));
        if (c.errors > 0) {
            EXPECT_EQ(reports().back()[0], 17);
            EXPECT_EQ(reports().back()[1], 2);
        }
    }
}

TEST_F(Text, ThreeNulCodesStopTheText) {
    open_picture();
    TXFONT(0);
    // The explicit length 7 is needed because a plain C string would end at the first NUL. The
    // first two NULs come out as blanks, the third stops the text, and CD is not sent.
    text(std::string("AB\0\0\0CD", 7));
    EXPECT_EQ(stream_of("7/1"), std::vector<std::string>{"7/1 AB  "});
    EXPECT_EQ(reports().back()[0], 17);
}

TEST_F(Text, AnIdentifierBracketsEvenAnEmptyText) {
    open_picture();
    graphics::zelg_state().pickId = 7;
    // No text order is sent for an empty string, yet the identifier is still set to 7 and put back
    // to 0.
    text("");
    EXPECT_EQ(stream(), (std::vector<std::string>{"3 7", "3 0"}));
}

TEST_F(Text, AlignmentCentresTheTextAndKeepsTheCurrentPoint) {
    open_picture();
    TXFONT(0);
    // Both alignment factors are one half, so the text is moved back by half its width and down by
    // half a line.
    TXTVEC(0.5f, 0.5f);
    PNTC2(0.5f, 0.5f, 0);
    device().calls.clear();
    text("ABCD");
    // The last cell counts without its empty part, 0.3 of a cell: 0.05 - 0.00375 = 0.04625. The
    // text therefore starts at x = 0.5 - 0.023125 = 0.476875 and y = 0.5 - 0.0125 = 0.4875.
    const float W = 4 * kW - 0.3f * kW;
    EXPECT_EQ(stream_of("5/1"), std::vector<std::string>{"5/1 " + real_text(0.5f - 0.5f * W) + " " +
                                                         real_text(0.5f - 0.5f * kH) + " 0"});
    float x, y, z;
    PNTINQ(x, y, z);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    // A draw after it starts at the restored point.
    device().calls.clear();
    PNTC2(0.7f, 0.5f, 1);
    // The text left the device somewhere else, so the package has to send a move to the restored
    // point before the draw. Without it the line would start at the text.
    EXPECT_EQ(stream(), (std::vector<std::string>{"5/1 0.5 0.5 0", "5/3 0.7 0.5 0"}));
}

TEST_F(Text, WithoutAlignmentTheTextEndsOneAdvancePerCharacterFurther) {
    open_picture();
    PNTC2(0.2f, 0.3f, 0);
    text("ABC");
    float x, y, z;
    PNTINQ(x, y, z);
    // Without alignment the current point moves with the text, by whole cells including the empty
    // part of the last: 0.2 + 0.0375 = 0.2375.
    EXPECT_NEAR(x, 0.2f + 3 * kW, 1e-6f);
    EXPECT_FLOAT_EQ(y, 0.3f);
}

TEST_F(Text, TextBoxMeasuresTheLongestLineLessTheEmptyCellPart) {
    float width = 0.0f;
    std::int32_t lines = 0;
    // The longest line is ABC: 3 * 0.0125 less 0.3 * 0.0125 gives 0.03375. *N counts as a line
    // break and adds nothing to the width.
    TXTBOX("ABC*ND", 6, width, lines);
    EXPECT_NEAR(width, 3 * kW - 0.3f * kW, 1e-7f);
    EXPECT_EQ(lines, 2);
    TXTBOX("", 0, width, lines);
    // An empty text is 0 wide; taking off the empty cell part here would give a negative width. It
    // still counts as one line.
    EXPECT_FLOAT_EQ(width, 0.0f);
    EXPECT_EQ(lines, 1);
}

TEST_F(Text, DeviceCharactersAcrossTheWindowEdgeSendOnlyWhollyVisibleOnes) {
    open_picture();
    TXFONT(0);
    CLICTL(1);
    // The start is 0.95625. C ends its cell at 0.99375, and the glyph of D, 0.7 of a cell wide,
    // would reach 1.0025.
    const float start = 1.0f - 3.5f * kW;  // the fourth glyph box crosses x = 1
    PNTC2(start, 0.5f, 0);
    device().calls.clear();
    text("ABCDEFGH");
    EXPECT_EQ(stream_of("7/1"), std::vector<std::string>{"7/1 ABC"});
    // The characters that were not sent still advance the point, by all eight cells, so clipping
    // does not change where later output goes.
    EXPECT_NEAR(graphics::zelg_state().userPoint[0], start + 8 * kW, 1e-6f);
}

TEST_F(Text, ADeviceThatStrokesTextItselfGetsTheCharacterMatrix) {
    open_picture(0, 0, 2);  // second reply word bit 1: the device strokes text itself
    PNTC2(0.1f, 0.2f, 0);
    device().calls.clear();
    text("ABC");
    // The matrix in 4/12 goes before the text because it carries the cell size, 0.0125 by 0.025,
    // on its diagonal. 4/14 follows the text order.
    EXPECT_EQ(stream(), (std::vector<std::string>{
                            "4/7 0.7 0.5", "5/1 0.1 0.2 0",
                            "4/12 0.0125 0 0 0 0 0.025 0 0 0 0 1 0 0 0 0 1", "7/2 ABC", "4/14"}));
    device().calls.clear();
    text("AB");  // fewer than three characters: stroked by the package
    // The same device gets strokes for two characters, so the length of the text and not just the
    // reply word decides who draws.
    EXPECT_TRUE(stream_of("7/2").empty());
    EXPECT_FALSE(stream_of("5/3").empty());
}

TEST_F(Text, TextBoxAsksADeviceThatMeasuresDeviceCharacters) {
    open_picture(0, 0, 256);  // second reply word bit 8: the device measures its text
    TXFONT(0);
    device().calls.clear();
    float width = 0.0f;
    std::int32_t lines = 0;
    TXTBOX("ABCD", 4, width, lines);
    std::vector<DriverCall> extents;
    // The remainder by 256 picks the function, whatever the higher part of the control word holds.
    for (const DriverCall& c : device().calls)
        if (c.kind == 4 && c.controlWord % 256 == 74) extents.push_back(c);
    ASSERT_EQ(extents.size(), 1u);
    // The character count is passed as a negative number.
    EXPECT_EQ(extents[0].controlData[1], -4);
    EXPECT_NEAR(std::bit_cast<float>(extents[0].controlData[2]), 4 * kW, 1e-6f);  // the baseline vector
    // The device left the vector as it was: the width is the whole advance.
    EXPECT_NEAR(width, 4 * kW, 1e-6f);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(stream_of("8/12"), std::vector<std::string>{"8/12 2"});  // the pending pair went first
}

TEST_F(Text, FixedPitchStrokesOfAPandB) {
    struct Case {
        const char* text;
        std::vector<std::array<float, 3>> points;  // (1 move or 3 draw, x, y) in grid units
    };
    const Case cases[] = {
        {"A", {{1, 0, 0}, {3, 2, 6}, {3, 4, 0}, {1, 3, 3}, {3, 1, 3}}},
        {"P", {{1, 0, 0}, {3, 0, 6}, {3, 3, 6}, {3, 4, 5}, {3, 4, 4}, {3, 3, 3}, {3, 0, 3}}},
        {"B",
         {{1, 0, 0}, {3, 0, 6}, {3, 3, 6}, {3, 4, 5}, {3, 4, 4}, {3, 3, 3}, {3, 0, 3}, {1, 3, 3}, {3, 4, 2},
          {3, 4, 1}, {3, 3, 0}, {3, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The size, window and current point of the case before must not affect this one.
        graphics::reset_package();
        open_device();
        const std::array<float, 4> w = {0, 100, 0, 100};
        WINDW(w);
        OPNPIC(1);
        // A fixed-pitch glyph is 4 units wide in 0.7 of its cell and 6 units high in half of the
        // line height, hence 4 / 0.7 and 12. The call comes after WINDW, since setting a window
        // works out a new character size.
        TXPAIR(4.0f / 0.7f, 12.0f);  // one grid unit = one user unit
        PNTC2(0, 0, 0);
        device().calls.clear();
        text(c.text);
        expect_points(c.points);
    }
}

TEST_F(Text, RotatedNinetyDegreesTheStrokesRunAlongY) {
    open_device();
    // The window reaches below zero because the turned glyph lies on the negative side of x.
    const std::array<float, 4> w = {-50, 50, -50, 50};
    WINDW(w);
    OPNPIC(1);
    TXPAIR(4.0f / 0.7f, 12.0f);
    CHROTD(90.0f);
    PNTC2(0, 0, 0);
    device().calls.clear();
    text("A");
    // A turn of 90 degrees takes (x, y) to (-y, x): the top of the A at (2, 6) goes to (-6, 2),
    // its right foot at (4, 0) to (0, 4).
    expect_points({{1, 0, 0}, {3, -6, 2}, {3, 0, 4}, {1, -3, 3}, {3, -3, 1}});
    EXPECT_NEAR(graphics::zelg_state().userPoint[0], 0.0f, 1e-5f);
    // The advance turns with the text: one cell of 4 / 0.7, about 5.71, now runs along y.
    EXPECT_NEAR(graphics::zelg_state().userPoint[1], 4.0f / 0.7f, 1e-5f);
}

TEST_F(Text, ProportionalStyleOneDrawsHersheyGlyphs) {
    struct Case {
        const char* text;
        std::vector<std::array<float, 3>> points;
        float advance;
    };
    // The advance is the width of the glyph itself, 18 for A and 20 for 1, and not the cell width
    // of 21 set below.
    const Case cases[] = {
        {"A", {{1, 1, 0}, {3, 9, 21}, {3, 17, 0}, {1, 4, 7}, {3, 14, 7}}, 18},
        {"1", {{1, 6, 17}, {3, 8, 18}, {3, 11, 21}, {3, 11, 0}}, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        graphics::reset_package();
        open_device();
        const std::array<float, 4> w = {0, 100, 0, 100};
        WINDW(w);
        OPNPIC(1);
        TXATRB(1);
        // The capitals are 21 units high and fill half of the line height, so 21 by 42 gives a
        // scale of one.
        TXPAIR(21.0f, 42.0f);  // one glyph unit = one user unit
        PNTC2(0, 0, 0);
        device().calls.clear();
        text(c.text);
        expect_points(c.points);
        EXPECT_NEAR(graphics::zelg_state().userPoint[0], c.advance, 1e-4f);
    }
}

TEST_F(Text, CodesBetweenTheCyrillicBlocksAreBlanksInStyleSix) {
    struct Case {
        std::int32_t style;
        std::vector<std::int32_t> chunk;
    };
    const std::string t = "\x82\xb4\xe0";  // 130, 180, 224
    // Style 6 keeps 130 and 224, which are letters in its two blocks, and blanks 180 between them.
    // Styles 1 and 0 blank 130 and pass the other two on.
    const Case cases[] = {{6, {130, 32, 224}}, {1, {32, 180, 224}}, {0, {32, 180, 224}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        TXATRB(c.style);
        // G1TXCH reads on from where the reader stands, so each style gets a new one at the start
        // of the text.
        graphics::TextReader reader{t, 3};
        graphics::G1TXCH(reader);
        const ZelgPackageState& s = graphics::zelg_state();
        // The characters of a chunk start at index 1 of textChunk, so the copy skips slot 0.
        std::vector<std::int32_t> chunk(s.textChunk.begin() + 1, s.textChunk.begin() + 1 + s.textChunkCount);
        EXPECT_EQ(chunk, c.chunk);
    }
}

// --- every glyph against the .jhf files ---------------------------------------------

using Segment = std::array<int, 4>;  // x0, y0, x1, y1 with the smaller end first

// Puts the two ends into a fixed order, by x and then by y, so that a stroke compares equal
// whichever way it was drawn. From (9, 21) to (1, 0) becomes {1, 0, 9, 21}.
Segment segment(int x0, int y0, int x1, int y1) {
    if (std::make_pair(x1, y1) < std::make_pair(x0, y0)) return {x1, y1, x0, y0};
    return {x0, y0, x1, y1};
}

struct JhfGlyph {
    std::multiset<Segment> segments;
    int advance = 0;
};

// Reads a .jhf file: per line the glyph number (5 columns), the pair count (3), the
// left and right bounds, then coordinate pairs as letters offset from 'R' (" R" lifts
// the pen); coordinates are shifted so the left edge is x = 0 and y = 9 - y.
std::vector<JhfGlyph> read_jhf(const std::filesystem::path& path) {
    std::vector<JhfGlyph> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // A line needs eight columns of numbers and two bounds before it can hold a glyph;
        // anything shorter, such as an empty line, is passed over.
        if (line.size() < 10) continue;
        const int count = std::stoi(line.substr(5, 3));
        const std::string body = line.substr(8);
        const int left = body[0] - 'R', right = body[1] - 'R';
        JhfGlyph g;
        g.advance = right - left;
        bool have = false;
        int px = 0, py = 0;
        // The pair count includes the bounds, which are pair 0, so the coordinates start at pair
        // 1.
        for (int i = 1; i < count; ++i) {
            const char a = body[static_cast<std::size_t>(2 * i)], b = body[static_cast<std::size_t>(2 * i + 1)];
            if (a == ' ' && b == 'R') {
                // After a pen lift the next point only starts a stroke and must not be joined to
                // the last one.
                have = false;
                continue;
            }
            // Letters later in the alphabet lie lower in the file, so y is turned over: '[' is 9
            // after 'R' and gives y = 0, the baseline, while 'F' is 12 before it and gives 21, the
            // height of a capital.
            const int x = a - 'R' - left, y = 9 - (b - 'R');
            if (have) g.segments.insert(segment(px, py, x, y));
            px = x;
            py = y;
            have = true;
        }
        out.push_back(g);
    }
    return out;
}

struct KernelGlyph {
    std::multiset<Segment> segments;
    float advance = 0.0f;
};

// Gets one glyph straight from G1PRGL, without a device or window, and turns its points into
// segments that can be compared with those of read_jhf. It writes the style, the national set and
// the size into the package state and leaves them there, so a caller that needs other values must
// set them afterwards.
KernelGlyph kernel_glyph(std::int32_t style, std::int32_t code) {
    TXFONT(1);  // the first call initialises the package (glyph ratios, rotation)
    ZelgPackageState& s = graphics::zelg_state();
    s.textAttr[19] = static_cast<float>(style);
    s.textAttr[17] = 1.0f;  // national set 1: the twelve positions keep their ASCII shapes
    // With a cell of 21 by 42, one glyph unit comes out as 1.0 and the results can be compared
    // with the whole numbers of the font file.
    s.textAttr[2] = 21.0f;
    s.textAttr[3] = 42.0f;
    std::array<float, kGlyphArraySize> xs{}, ys{};
    std::array<std::int32_t, kGlyphArraySize> pens{};
    std::int32_t count = 0;
    KernelGlyph g;
    G1PRGL(code, false, xs, ys, pens, count, g.advance);
    EXPECT_LE(count, kGlyphMaxPoints);
    // A segment needs the point before it, so the loop starts at 1. Pen 1 draws from that point to
    // this one; other values begin a new stroke.
    for (std::int32_t i = 1; i < count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (pens[k] != 1) continue;
        // Rounding to whole units removes the small float errors of the scaling, which would make
        // the exact comparison fail.
        g.segments.insert(segment(static_cast<int>(std::lround(xs[k - 1])), static_cast<int>(std::lround(ys[k - 1])),
                                  static_cast<int>(std::lround(xs[k])), static_cast<int>(std::lround(ys[k]))));
    }
    return g;
}

// The segments without zero-length ones (the .jhf files hold a few dots).
std::set<Segment> drawn(const std::multiset<Segment>& s) {
    // Being a set, the result also merges a line that is drawn twice, so a retraced stroke does
    // not count as a difference.
    std::set<Segment> out;
    for (const Segment& g : s)
        if (g[0] != g[2] || g[1] != g[3]) out.insert(g);
    return out;
}

const std::filesystem::path kFonts = "/usr/share/hershey-fonts";

TEST_F(Text, EveryProportionalGlyphEqualsItsHersheyGlyph) {
    ASSERT_TRUE(std::filesystem::exists(kFonts / "rowmans.jhf")) << "hershey-fonts-data (scripts/setup.sh)";
    struct Source {
        std::int32_t style;
        const char* file;
    };
    const Source sources[] = {{1, "rowmans.jhf"}, {2, "timesr.jhf"}, {3, "timesi.jhf"}, {4, "rowmand.jhf"},
                              {5, "greeks.jhf"},  {6, "timesr.jhf"}, {7, "mathlow.jhf"}};
    int compared = 0;
    for (const Source& src : sources) {
        const std::vector<JhfGlyph> jhf = read_jhf(kFonts / src.file);
        // Codes 32 to 127 are found at code - 32, so exactly 96 glyphs must be there before the
        // list is indexed.
        ASSERT_EQ(jhf.size(), 96u) << src.file;
        for (std::int32_t code = 32; code <= 127; ++code) {
            SCOPED_TRACE(std::string(src.file) + " " + std::to_string(code));
            std::int32_t source = code;
            // Code 65 is compared with the glyph of 97, at index 65 of the list.
            if (src.style == 7 && code >= 65 && code <= 90) source = code + 32;  // capitals give the smalls
            const JhfGlyph& expected = jhf[static_cast<std::size_t>(source - 32)];
            // The test uses the mapped code, so the five signs are met twice, through 113 to 117
            // and through the capitals 81 to 85. These ten are left out of the count.
            if (src.style == 7 && source >= 113 && source <= 117) {  // the tall signs have no glyph
                EXPECT_TRUE(kernel_glyph(7, code).segments.empty());
                continue;
            }
            const KernelGlyph got = kernel_glyph(src.style, code);
            EXPECT_EQ(drawn(got.segments), drawn(expected.segments));
            EXPECT_NEAR(got.advance, static_cast<float>(expected.advance), 1e-4f);
            ++compared;
        }
    }
    // The Cyrillic letters of style 6, on the codes of code page 866.
    const std::vector<JhfGlyph> cyr = read_jhf(kFonts / "cyrillic.jhf");
    ASSERT_EQ(cyr.size(), 96u);
    // Position i is the letter of code 128 + i, and the character there tells under which ASCII
    // code the font file keeps its glyph. The asterisk marks the one letter that has no entry of
    // its own.
    const std::string capitals = "ABVGD[HZI*KLMNOPRSTYFX`JQW]$_CU^";
    const std::string smalls = "abvgd{hzieklmnoprstyfx%jqw|&~cu}";
    for (std::size_t i = 0; i < 32; ++i) {
        // The small letters lie in two blocks: the first sixteen at 160 to 175, the others at 224
        // to 239. For i = 16 the code is 224.
        const std::int32_t small_code = i < 16 ? 160 + static_cast<std::int32_t>(i) : 224 + static_cast<std::int32_t>(i) - 16;
        for (const auto& [code, key] : {std::pair<std::int32_t, char>{128 + static_cast<std::int32_t>(i), capitals[i]},
                                        std::pair<std::int32_t, char>{small_code, smalls[i]}}) {
            SCOPED_TRACE(code);
            const KernelGlyph got = kernel_glyph(6, code);
            if (key == '*') {  // short I: I with a breve over it
                const std::set<Segment> base = drawn(cyr[static_cast<std::size_t>('I' - 32)].segments);
                const std::set<Segment> all = drawn(got.segments);
                // std::includes needs both ranges sorted, which std::set provides. All strokes of
                // the plain letter must be there, and the size check below makes sure that
                // something was added.
                EXPECT_TRUE(std::includes(all.begin(), all.end(), base.begin(), base.end()));
                EXPECT_GT(all.size(), base.size());
                continue;
            }
            EXPECT_EQ(drawn(got.segments), drawn(cyr[static_cast<std::size_t>(key - 32)].segments));
            ++compared;
        }
    }
    // Io and io: E and e with a diaeresis.
    for (const auto& [code, key] : {std::pair<std::int32_t, char>{240, '['}, std::pair<std::int32_t, char>{241, '{'}}) {
        // The keys are those of codes 133 and 165, the plain letters. The marks are not in the
        // font file, so the test asks for the base strokes and at least one more.
        const std::set<Segment> base = drawn(cyr[static_cast<std::size_t>(key - 32)].segments);
        const std::set<Segment> all = drawn(kernel_glyph(6, code).segments);
        EXPECT_TRUE(std::includes(all.begin(), all.end(), base.begin(), base.end())) << code;
        EXPECT_GT(all.size(), base.size()) << code;
    }
    // Guards against glyphs skipped unnoticed: 7 * 96 = 672, less the ten tall signs, plus 64
    // Cyrillic letters without the short I, gives 725.
    EXPECT_EQ(compared, 7 * 96 - 10 + 63);
}

TEST_F(Text, NationalPositionsOfTheProportionalStylesFollowTheCharacterSet) {
    // Set 2 draws code 91 as AE (198) and 125 as a ring (229); set 1 keeps the brackets.
    for (std::int32_t style = 1; style <= 4; ++style) {
        SCOPED_TRACE(style);
        const KernelGlyph bracket = kernel_glyph(style, 91);  // set 1
        const KernelGlyph ae = kernel_glyph(style, 198);
        // Must come after both kernel_glyph calls, because each of them puts set 1 back. For the
        // same reason G1PRGL is called directly below.
        graphics::zelg_state().textAttr[17] = 2.0f;
        std::array<float, kGlyphArraySize> xs{}, ys{};
        std::array<std::int32_t, kGlyphArraySize> pens{};
        std::int32_t count = 0;
        float advance = 0.0f;
        G1PRGL(91, false, xs, ys, pens, count, advance);
        std::multiset<Segment> set2;
        for (std::int32_t i = 1; i < count; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (pens[k] == 1)
                set2.insert(segment(static_cast<int>(std::lround(xs[k - 1])), static_cast<int>(std::lround(ys[k - 1])),
                                    static_cast<int>(std::lround(xs[k])), static_cast<int>(std::lround(ys[k]))));
        }
        // Both sides come from the same generator, so the full multisets can be compared, repeated
        // and zero-length strokes included.
        EXPECT_EQ(set2, ae.segments);
        EXPECT_FLOAT_EQ(advance, ae.advance);
        // Without this check the test would also pass if set 1 already drew AE at code 91.
        EXPECT_NE(set2, bracket.segments);
    }
}

}  // namespace
