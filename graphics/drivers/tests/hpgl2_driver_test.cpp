// graphics/drivers/tests/hpgl2_driver_test.cpp
//
// The HP-GL/2 driver's file: the PCL 5 wrapper's bytes and page sizes, the HP-GL/2
// set-up by colour mode, the worked example of a square, the polyline encoding read
// back by a decoder written here from the encoding rule, line kinds, arcs, markers,
// labels, colours, fills and raster patterns, page ends, the number format, the clamp
// of far points and the device description.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphics/drivers/hpgl_output.hpp"
#include "graphics/drivers/tests/plot_file_support.hpp"

using namespace plot_test;

namespace {

const std::string ESC = "\x1b";

// A point of the plotter as the file takes it there, with the pen down or up.
struct Stroke {
    long long x, y;
    bool down;
    bool operator==(const Stroke&) const = default;
};

// Reads the pen positions of PA and PE commands: PE values are groups of five bits,
// low first, "?".."^" continuing and "_".."~" ending a value, the sign in the lowest
// bit; "<" lifts the pen for the next pair; pairs are relative.
std::vector<Stroke> decode_positions(const std::string& f) {
    std::vector<Stroke> out;
    long long x = 0, y = 0;
    std::size_t i = 0;
    while (i < f.size()) {
        if (f.compare(i, 2, "PA") == 0) {
            i += 2;
            std::size_t used = 0;
            x = std::stoll(f.substr(i), &used);
            i += used + 1;  // the comma
            y = std::stoll(f.substr(i), &used);
            i += used;
            out.push_back({x, y, false});
        } else if (f.compare(i, 3, "PE7") == 0) {
            i += 3;
            bool up = false;
            std::vector<long long> pair;
            while (i < f.size() && f[i] != ';') {
                const int c = static_cast<unsigned char>(f[i++]);
                if (c == '<') {
                    up = true;
                    continue;
                }
                long long u = 0, shift = 1;
                int d = c;
                while (d >= 63 && d < 95) {
                    u += (d - 63) * shift;
                    shift *= 32;
                    d = static_cast<unsigned char>(f[i++]);
                }
                u += (d - 95) * shift;
                pair.push_back((u & 1) ? -(u >> 1) : (u >> 1));
                if (pair.size() == 2) {
                    x += pair[0];
                    y += pair[1];
                    out.push_back({x, y, !up});
                    up = false;
                    pair.clear();
                }
            }
        } else {
            ++i;
        }
    }
    return out;
}

class Hpgl2 : public PlotFileTest {
protected:
    // Opens the device (options 2..; the default: the wrapper, A4, grey) with the window
    // in plotter units of the A4 drawing, and picture 1.
    void begin(std::vector<std::int32_t> options = {}, bool picture = true) {
        open_device(93, std::move(options));
        setup_ = so_far();
        if (!picture) return;
        const std::array<float, 4> window = {0.0f, 7800.0f, 0.0f, 7800.0f};
        WINDW(window);
        OPNPIC(1);
    }
    // The bytes after the set-up.
    std::string after_setup() { return so_far().substr(setup_.size()); }
    std::string setup_;
};

TEST_F(Hpgl2, TheWrapperAndTheSetUpOfEachColourMode) {
    struct Case {
        std::vector<std::int32_t> options;  // 2..8
        std::string setup;
    };
    const std::string pens =
        "PC0,255,255,255PC1,0,0,0PC2,255,0,0PC3,0,255,0PC4,0,0,255PC5,0,255,255PC6,255,0,255PC7,255,255,0";
    const Case cases[] = {
        {{0, 0, 0, 1}, ESC + "E" + ESC + "&l26a1o1h0E" + ESC + "*p0x0Y" + ESC + "*c8121x5710y0T" + ESC +
                           "%0BINNP256TR0AC;DT\x07" + pens},
        {{1, 0, 0, 0}, ESC + "E" + ESC + "&l26a1o2h0E" + ESC + "*p0x0Y" + ESC + "*c8121x5710y0T" + ESC +
                           "%0BINTR0AC;DT\x07"},
        // Turned: portrait orientation, the frame's sides exchanged.
        {{0, 0, 0, 3, 0, 0, 1}, ESC + "E" + ESC + "&l26a0o1h0E" + ESC + "*p0x0Y" + ESC + "*c5710x8121y0T" + ESC +
                                    "%0BINNP256TR0AC;DT\x07" + pens},
        // Bare HP-GL/2, turned.
        {{0, 1, 0, 0, 0, 0, 1}, "INRO90;IP;TR0AC;DT\x07"},
        {{0, 1, 3, 2}, "INNP8;DT\x07"},
        // The paper as a size: 297 by 210 mm still fits A4.
        {{0, 0, 0, 1, 297, 210}, ESC + "E" + ESC + "&l26a1o1h0E" + ESC + "*p0x0Y" + ESC + "*c8178x5710y0T" + ESC +
                                     "%0BINNP256TR0AC;DT\x07" + pens},
    };
    for (const Case& c : cases) {
        graphics::reset_hpgl2_driver();
        open_device(93, c.options);
        EXPECT_EQ(so_far(), c.setup);
        RLSDEV(93);
        ASSERT_EQ(ZGCLOS(handle_), 0);
        handle_ = -1;
    }
}

TEST_F(Hpgl2, ThePageSizeCodeOfTheWrapperFollowsTheDrawing) {
    struct Case {
        std::int32_t paper;
        std::int32_t width, height;  // options 6 and 7, mm (0: the paper code's)
        const char* page;
        const char* frame;
        bool warned;
    };
    const Case cases[] = {
        // The drawing library's A5 page (195 x 141 mm) goes on A5 paper.
        {0, 195, 141, "&l25a1o1h0E", "*c5285x3753y0T", false},
        {0, 0, 0, "&l26a1o1h0E", "*c8121x5710y0T", false},
        {3, 0, 0, "&l27a1o1h0E", "*c11524x8121y0T", false},
        {2, 0, 0, "&l27a1o1h0E", "*c16714x11042y0T", true},
        {10, 0, 0, "&l27a1o1h0E", "*c32851x23719y0T", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paper);
        graphics::reset_hpgl2_driver();
        shown_.clear();
        pending_.clear();
        open_device(93, {0, 0, c.paper, 1, c.width, c.height});
        const std::string s = so_far();
        EXPECT_NE(s.find(ESC + c.page), std::string::npos) << s;
        EXPECT_NE(s.find(ESC + c.frame), std::string::npos) << s;
        std::string said;
        for (const std::string& line : services_test::captured_lines(shown_, pending_)) said += line + " ";
        // A long message continues on a second line after " &".
        const bool warned =
            said.find("HPGL-2: the drawing is larger than the A3 page of the PCL wrapper and will be") !=
                std::string::npos &&
            said.find("& cut.") != std::string::npos;
        EXPECT_EQ(warned, c.warned) << said;
        if (c.warned) {
            EXPECT_EQ(shown_.size(), 1u);
        }
        RLSDEV(93);
        ASSERT_EQ(ZGCLOS(handle_), 0);
        handle_ = -1;
    }
}

TEST_F(Hpgl2, TheWorkedExampleOfASquare) {
    begin();
    move(780, 780);
    draw(1880, 780);
    draw(1880, 1880);
    draw(780, 1880);
    draw(780, 780);
    CLSPIC();
    EXPECT_EQ(after_setup(), "SP1LTPW.2PA780,780PE7WCa__WCaXCa__XCa;PU;");
}

TEST_F(Hpgl2, PolylineEncodingReadsBackAsTheMappedPoints) {
    begin();
    const std::vector<std::array<float, 2>> points = {
        {100, 100}, {200, 97}, {7000, 50}, {13, 6000}, {13, 6000}, {-40, -3}, {3900, 3901}};
    move(points[0][0], points[0][1]);
    for (std::size_t i = 1; i < points.size(); ++i) draw(points[i][0], points[i][1]);
    move(500, 500);
    draw(600, 600);
    CLSPIC();
    const std::string f = after_setup();
    // The mapping of the window 0..7800 onto the 7800 units of the A4 drawing, in single
    // precision as the driver maps, truncated toward zero.
    const float scale = 1.0f / 7800.0f * 7800.0f;
    const float offset = 0.5f * 7800.0f - 3900.0f * scale;
    auto mapped = [&](float v) { return static_cast<long long>(std::trunc(v * scale + offset)); };
    std::vector<Stroke> expected = {{mapped(points[0][0]), mapped(points[0][1]), false}};
    for (std::size_t i = 1; i < points.size(); ++i)
        if (i != 4) expected.push_back({mapped(points[i][0]), mapped(points[i][1]), true});
    // A pending move is a pen-up step followed by a zero step with the pen down.
    expected.push_back({mapped(500), mapped(500), false});
    expected.push_back({mapped(600), mapped(600), true});
    std::vector<Stroke> got = decode_positions(f);
    std::vector<Stroke> without_dots;
    for (std::size_t i = 0; i < got.size(); ++i)
        if (i == 0 || !(got[i].down && got[i].x == got[i - 1].x && got[i].y == got[i - 1].y)) without_dots.push_back(got[i]);
    EXPECT_EQ(without_dots, expected) << f;
}

TEST_F(Hpgl2, PenUpMoveEncodingOfTheRule) {
    begin();
    move(100, 100);
    draw(100, 101);  // the first point absolute
    move(200, 98);   // a pen-up step by 100, -3
    draw(200, 98);   // a dot: a stroke as long as the line is wide (0.2 mm, 8 units)
    CLSPIC();
    EXPECT_NE(after_setup().find("PA100,100PE7_a<Gef__o_;PU;"), std::string::npos) << after_setup();
}

TEST_F(Hpgl2, LineKindsAndWidths) {
    struct Case {
        std::int32_t code;
        const char* flush;  // what the next draw writes first
    };
    // Dots (2) and the short dashes (d = 3) round the line ends and raise the width to
    // 0.36 mm; the width requested comes back with the next other kind.
    const Case cases[] = {
        {2, "LA1,4LTPW.36PE7"}, {13, "LA1,4LT1,.5,0PE7"}, {113, "LA1,4LT-1,.5,0PE7"}, {3, "LA1,4LT1,2.5,1PE7"},
        {8, "LALT6,10.0,1PW.2PE7"}, {24, "LT2,2.0,0PE7"}, {1, "LTPE7"},
    };
    begin();
    move(100, 100);
    draw(200, 100);
    float x = 200.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::string before = so_far();
        pen(1, c.code);
        x += 100.0f;
        draw(x, 100);
        const std::string piece = so_far().substr(before.size());
        EXPECT_EQ(piece.substr(0, std::string(c.flush).size() + 1), std::string(";") + c.flush) << piece;
    }
    // A width of 4.0: 0.2 * 40 / 10 = 0.8 mm; above 5.0 mm it stops at 5.0.
    for (auto [v, text] : {std::pair{40, "PW.8"}, std::pair{255, "PW5.0"}}) {
        const std::string before = so_far();
        G1ORD3(12, 2, v);
        draw(400, 100);
        EXPECT_NE(so_far().substr(before.size()).find(text), std::string::npos) << v;
    }
}

TEST_F(Hpgl2, ArcsFullCirclesAndChordAngles) {
    struct Case {
        float radius;
        std::int32_t direction;
        bool full;
        const char* expected;
    };
    const Case cases[] = {
        {3200, 0, true, "AA3200,0,360.0,2.5;"},
        {3200, 1, true, "AA3200,0,360.0,2.5;"},
        {1600, 0, false, "AA1600,0,90.0,5.0;"},
        {1000, 1, false, "AA1000,0,-270.0,5.0;"},
        {2000, 0, false, "AA2000,0,90.0,4.0;"},
    };
    begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        move(0, 0);
        point(9, c.radius, 0);
        if (c.full) point(5, 0, 0);
        else point(5, c.radius, -c.radius);  // a quarter counter-clockwise
        const std::string before = so_far();
        pen(8, c.direction);
        EXPECT_NE(so_far().substr(before.size()).find(c.expected), std::string::npos) << so_far().substr(before.size());
    }
}

TEST_F(Hpgl2, MarkerSizeZeroDrawsAnEightyUnitSquare) {
    begin();
    reals(4, 6, {0.0f});
    move(1000, 1000);
    pen(0, 5);
    CLSPIC();
    std::vector<Stroke> got = decode_positions(after_setup());
    std::vector<std::pair<long long, long long>> corners;
    for (const Stroke& s : got) corners.emplace_back(s.x, s.y);
    const std::vector<std::pair<long long, long long>> square = {{960, 960}, {1040, 960}, {1040, 1040},
                                                                  {960, 1040}, {960, 960}};
    EXPECT_EQ(corners, square) << after_setup();
}

TEST_F(Hpgl2, MarkersTakeTheColumnAsXAndTheRowAsY) {
    begin();
    reals(4, 6, {0.0f});
    move(1000, 1000);
    pen(0, 1);  // the triangle with its apex up
    CLSPIC();
    std::vector<Stroke> got = decode_positions(after_setup());
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got[got.size() - 2].x, 1000);  // the apex above the middle of the base
    EXPECT_EQ(got[got.size() - 2].y, 1040);
}

TEST_F(Hpgl2, LabelsSizeTurnAndFontOnlyWhenTheyChange) {
    begin();
    move(1000, 1000);
    point(9, 1000, 1040);
    point(5, 1120, 1000);
    std::string before = so_far();
    text("ABC");
    EXPECT_EQ(so_far().substr(before.size()), "SP1LTPW.2PA1000,1000SD1,4,2,1,5,0,6,0,7,48SSSI.067,.05DI120.0,.0ES.045LBABC\x07");
    // The same again writes only the label; a longer baseline turns nothing but scales.
    before = so_far();
    point(9, 1120, 1040);
    point(5, 1240, 1000);
    text("DEF");
    EXPECT_EQ(so_far().substr(before.size()), "LBDEF\x07");
    before = so_far();
    move(0, 0);
    point(9, 0, 40);
    point(5, 254, 0);
    text("G");
    EXPECT_NE(so_far().substr(before.size()).find("DI127.0,.0"), std::string::npos);
    // A baseline under one unit: nothing more than the move; the point moves on.
    before = so_far();
    move(3000, 3000);
    point(9, 3000, 3040);
    point(5, 3000.5f, 3000);
    text("H");
    EXPECT_EQ(so_far().substr(before.size()), "PA3000,3000");
    // A label of no characters writes nothing and leaves the point at its end.
    before = so_far();
    point(5, 3500, 3000);
    text("");
    EXPECT_EQ(so_far().substr(before.size()), "");
    reals(4, 6, {0.0f});
    pen(0, 3);  // the plus starts at the bottom of its vertical stroke
    EXPECT_NE(so_far().find("PA3500,2960"), std::string::npos) << so_far().substr(before.size());
}

TEST_F(Hpgl2, LatinLettersOfALabelGoToTheirPlaceInTheSymbolSet) {
    // Each national symbol set holds its letters at the twelve national codes: a
    // Latin-1 letter is written there, and one the set does not hold as "?", never as
    // another letter (codes from 128 up were once written as code - 128: "Ä" as "D").
    struct Case {
        std::int32_t index;    // the symbol-set index (order 8/12)
        const char* latin1;    // the label, in Latin-1
        const char* written;   // what follows LB
    } cases[] = {
        {2, "\xC6\xD8\xC5\xE6\xF8\xE5\xAF", "[\\]{|}~"},                  // Norwegian
        {2, "\xC4\xF6", "??"},                                               // not in it
        {3, "\xC9\xC4\xD6\xC5\xDC\xE9\xE4\xF6\xE5\xFC\xA4", "@[\\]^`{|}~$"},   // Swedish
        {4, "\xA7\xC4\xD6\xDC\xE4\xF6\xFC\xDF", "@[\\]{|}~"},                // German
        {5, "\xA3\xE0\xB0\xE7\xA7\xE9\xF9\xE8\xA8", "#@[\\]{|}~"},            // French
        {6, "\xA3\xAF", "#~"},                                               // United Kingdom
        {7, "\xA3\xA7\xB0\xE7\xE9\xF9\xE0\xF2\xE8\xEC", "#@[\\]`{|}~"},       // Italian
        {8, "\xA3\xA7\xA1\xD1\xBF\xB0\xF1\xE7", "#@[\\]{|}"},                // Spanish
        {1, "\xE9", "?"},                                                    // ASCII
        {9, "\xC3\xE7", "??"},                                               // ASCII again
        {11, "\xC9\xFC", "@~"},                                              // Swedish again
        {2, "A\xA0" "b\x85", "A b?"},                                        // no-break space, C1
    };
    begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("index ") + std::to_string(c.index) + ": " + c.written);
        pen(12, c.index);
        move(1000, 1000);
        point(9, 1000, 1040);
        point(5, 1120, 1000);
        const std::string before = so_far();
        text(c.latin1);
        const std::string label = so_far().substr(before.size());
        const std::size_t lb = label.find("LB");
        ASSERT_NE(lb, std::string::npos) << label;
        EXPECT_EQ(label.substr(lb + 2), std::string(c.written) + "\x07");
    }
}

TEST_F(Hpgl2, FillsInGreyAndInColour) {
    struct Case {
        std::int32_t mode;
        std::int32_t style;
        const char* begins;  // the fill's set-up, empty when it is ignored
    };
    const Case cases[] = {
        {0, 1, "FT10,100"}, {1, 1, "FT1"}, {1, 135, "SP2FT10,2"}, {0, 135, ""}, {1, 4, "FT11,2"}, {2, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.style));
        graphics::reset_hpgl2_driver();
        begin({0, 1, 0, c.mode});
        move(100, 100);
        draw(200, 100);  // the attributes are in force
        const std::string before = so_far();
        pen(11, c.style);
        move(100, 100);
        draw(200, 100);
        draw(200, 200);
        draw(100, 100);
        pen(11, 0);
        draw(300, 300);
        const std::string piece = so_far().substr(before.size());
        if (*c.begins == '\0') {
            EXPECT_EQ(piece.find("FT"), std::string::npos) << piece;
            EXPECT_EQ(piece.find("PM"), std::string::npos) << piece;
        } else {
            EXPECT_EQ(piece.substr(0, std::string(c.begins).size() + 1), std::string(";") + c.begins) << piece;
            EXPECT_NE(piece.find("PA100,100PMPE7"), std::string::npos) << piece;
            EXPECT_NE(piece.find(";PM2FP"), std::string::npos) << piece;
        }
        if (c.style == 135 && c.mode == 1) {
            EXPECT_NE(piece.find("FPSP1"), std::string::npos) << piece;
        }
        CLSPIC();
        RLSDEV(93);
        ASSERT_EQ(ZGCLOS(handle_), 0);
        handle_ = -1;
    }
}

TEST_F(Hpgl2, ARasterPatternOverTwoOrdersIsOneCommand) {
    begin({0, 1, 0, 1});
    ints(11, 2, {3 + 256, 2, 2, 1, 0});
    ints(11, 2, {3, 2, 2, 300, 1});
    ints(11, 2, {11, 2, 2, 1, 1});  // a pattern number above 8: ignored
    EXPECT_EQ(after_setup(), "RF1,2,2,1,0,1,1;");
}

TEST_F(Hpgl2, PageEndsWithAndWithoutTheWrapper) {
    {
        begin({0, 1, 0, 0});
        move(100, 100);
        draw(200, 100);
        CLSPIC();
        const std::string bare = finish();
        // The last page: a pen-up step back to 0, 0 (by -200, -100), then SP and PG.
        const std::string tail = "PE7Ge_;PU;PE7<PkHe__;SPPG;\r\n";
        ASSERT_GE(bare.size(), tail.size());
        EXPECT_EQ(bare.substr(bare.size() - tail.size()), tail) << bare;
    }
    graphics::reset_hpgl2_driver();
    {
        begin();
        move(100, 100);
        draw(200, 100);
        // A page order while a PE command is open closes it first.
        pen(4, 0);
        draw(300, 100);
        const std::string wrapped = finish();
        // Each picture ends with its page advance, then the PCL wrapper's form feed.
        EXPECT_NE(wrapped.find("PE7Ge_;PG;" + ESC + "%0A\x0c" + ESC + "%0B\r\n"), std::string::npos) << wrapped;
        // The attributes are sent again on the new page.
        EXPECT_NE(wrapped.find("%0B\r\nSP1LTPW.2"), std::string::npos) << wrapped;
        const std::string tail = "PU;PG;" + ESC + "%0A" + ESC + "E\r\n";
        EXPECT_EQ(wrapped.substr(wrapped.size() - tail.size()), tail);
    }
}

TEST_F(Hpgl2, FarPointsAreClampedToTheRangeOfHpgl2) {
    begin({0, 1, 0, 0});
    move(3.0e9f, -5.0e9f);
    draw(100, 100);
    CLSPIC();
    const std::string f = after_setup();
    EXPECT_NE(f.find("PA1073741823,-1073741824"), std::string::npos) << f;
    const std::vector<Stroke> got = decode_positions(f);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], (Stroke{100, 100, true}));
}

TEST_F(Hpgl2, PensAboveThePenCountSelectPenOne) {
    struct Case {
        std::int32_t mode, pen;
        const char* sent;
    };
    const Case cases[] = {{0, 2, "SP1"}, {1, 200, "SP200"}, {1, 256, "SP1"}, {2, 7, "SP7"}, {2, 8, "SP1"}};
    for (const Case& c : cases) {
        graphics::reset_hpgl2_driver();
        begin({0, 1, 0, c.mode});
        ints(11, 0, {c.pen});
        move(100, 100);
        draw(200, 100);
        EXPECT_EQ(after_setup().substr(0, std::string(c.sent).size()), c.sent) << c.mode << " " << c.pen;
        CLSPIC();
        RLSDEV(93);
        ASSERT_EQ(ZGCLOS(handle_), 0);
        handle_ = -1;
    }
}

TEST_F(Hpgl2, TheDeviceDescriptionAndTheGreyLevels) {
    begin({0, 0, 0, 0, 297, 210}, false);
    std::array<std::int32_t, 30> answers{};
    answers.fill(-5);
    std::array<float, 10> extents{};
    DEVESC(answers, 30, extents, 10);
    const std::array<std::int32_t, 24> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1,
                                                   33, 8, 1, 3, 1, 1, 1, 1, 8, 0, 0, 0};
    for (std::size_t i = 0; i < 24; ++i) EXPECT_EQ(answers[i], expected[i]) << i;
    EXPECT_EQ(answers[24], 0);
    EXPECT_FLOAT_EQ(extents[0], 11280.0f / 7800.0f);
    EXPECT_FLOAT_EQ(extents[1], 1.0f);
    EXPECT_FLOAT_EQ(extents[3], 0.195f);
    EXPECT_FLOAT_EQ(extents[5], 5.0f);
    // Grey levels of the default colours: 0 100 70 41 89 30 59 11, seen in solid fills.
    const std::int32_t levels[] = {0, 100, 70, 41, 89, 30, 59, 11};
    const std::array<float, 4> window = {0.0f, 7800.0f, 0.0f, 7800.0f};
    WINDW(window);
    OPNPIC(1);
    for (std::int32_t i = 1; i < 8; ++i) {
        ints(11, 0, {i});
        const std::string before = so_far();
        pen(11, 1);
        move(100, 100);
        draw(200, 200);
        pen(11, 0);
        EXPECT_NE(so_far().substr(before.size()).find("FT10," + std::to_string(levels[i])), std::string::npos) << i;
    }
}

TEST_F(Hpgl2, CharactersPassThroughTheInputExchange) {
    begin({0, 1, 0, 0});
    move(100, 100);
    draw(200, 100);
    ZelgPackageState& s = graphics::zelg_state();
    const std::string raw = "VS10;";
    for (std::size_t i = 0; i < raw.size(); ++i) s.orderBuffer[i] = raw[i];
    s.controlData(1) = 2324;
    s.controlData(2) = static_cast<std::int32_t>(raw.size());
    G1CTRL(5, 73);
    draw(300, 100);
    const std::string f = after_setup();
    EXPECT_NE(f.find(";VS10;PUPA200,100PE7"), std::string::npos) << f;
}

TEST_F(Hpgl2, AHandleInOptionOneIsNeverReplacedByTheVariant) {
    open_device(393, {0, 1});  // type 93 with variant 3: the output still goes to the handle
    EXPECT_EQ(finish().substr(0, 2), "IN");
}

TEST(HpglNumbers, TheThousandthsForm) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {{1.0f, "1.0"},    {0.2f, ".2"},    {0.36f, ".36"}, {12.3456f, "12.346"}, {0.0f, ".0"},
                          {-2.5f, "-2.5"},  {0.0448f, ".045"}, {5.0f, "5.0"}, {1.05f, "1.05"},      {0.25f, ".25"},
                          {0.305f, ".305"}, {123456789.0f, "123456792.0"}};
    for (const Case& c : cases) {
        std::vector<char> out;
        graphics::hpgl_real_text(c.value, out);
        EXPECT_EQ(std::string(out.begin(), out.end()), c.text) << c.value;
    }
}

}  // namespace
