// graphics/kernel/tests/helpers_colours_input_test.cpp
//
// The number and character helpers, the colour-table definition (hue, lightness and
// saturation against Python's colorsys) and the input requests with their answers.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/colour_table.hpp"
#include "graphics/kernel/glyph_tables.hpp"
#include "graphics/kernel/input_requests.hpp"
#include "graphics/kernel/number_helpers.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/tests/drawing_test_support.hpp"

using namespace graphics_test;

namespace {

// Hands G1RTXT a string of the wanted length, which it fills in place, so the length is the field
// width. The return value of G1RTXT goes out through `first`. The '#' fill makes a position that
// was not written show up in the comparison.
std::string real_text(float value, char style, int d, int length, std::int32_t& first) {
    std::string t(static_cast<std::size_t>(length), '#');
    first = G1RTXT(value, style, d, t);
    return t;
}

// The last column is the index of the first character that is not blank, or -1 when the field is
// filled with '*'. Stars stand for a number too long for the field and for NaN and the infinities.
// -12345 with three decimals is an exact tie between 1.234 and 1.235 and must give 1.235, so ties
// go away from zero here. The exponent letter keeps the case of the style letter.
TEST(NumberHelpers, RealTexts) {
    struct Case {
        float value;
        char style;
        int decimals, length;
        const char* text;
        std::int32_t first;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {3.14159f, 'F', 2, 8, "    3.14", 4},
        {-12345.0f, 'E', 3, 12, "  -1.235E+04", 2},
        {0.0f, 'F', 3, 6, " 0.000", 1},
        {0.05f, 'F', 1, 4, " 0.1", 1},
        {-1.5f, 'E', 2, 8, "-.15E+01", 0},   // one character short: "-." form
        {0.5f, 'F', 3, 4, ".500", 0},        // no room for the leading zero
        {12345.678f, 'F', 2, 5, "*****", -1},
        {2.5e-3f, 'e', 1, 8, " 2.5e-03", 1},
        {std::nanf(""), 'F', 2, 6, "******", -1},
        {inf, 'E', 2, 10, "**********", -1},
        {-inf, 'F', 2, 10, "**********", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::int32_t first = 0;
        EXPECT_EQ(real_text(c.value, c.style, c.decimals, c.length, first), c.text);
        EXPECT_EQ(first, c.first);
    }
}

// The fixed seed keeps the sequence the same from run to run. The width of 24 is more than any of
// these values needs: the longest F text, a sign, eight digits, the point and five decimals, has
// 15 characters. A negative `first` is therefore an error here and not an overflow.
TEST(NumberHelpers, RandomRealsReadBackWithinHalfAUnitOfTheLastDecimal) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-6, 6), decimals(0, 5), sign(0, 1);
    for (int i = 0; i < 2000; ++i) {
        const float v = static_cast<float>((sign(rng) ? -1 : 1) * mantissa(rng) * std::pow(10.0, exponent(rng)));
        const int d = decimals(rng);
        for (char style : {'F', 'E'}) {
            std::int32_t first = 0;
            const std::string t = real_text(v, style, d, 24, first);
            SCOPED_TRACE(t);
            ASSERT_GE(first, 0);
            const double back = std::strtod(t.c_str() + first, nullptr);
            // The unit is the weight of the last printed decimal. For "-1.235E+04" with d = 3 it
            // is 0.001 * 10^4 = 10, and the distance to -12345 is 5, exactly half of it.
            double unit = std::pow(10.0, -d);
            if (style == 'E') unit *= std::pow(10.0, std::atoi(t.c_str() + t.find('E') + 1));  // 10^(k - d)
            // An exact tie lies on the bound itself, so the small relative terms leave room for
            // the rounding of pow and strtod.
            EXPECT_LE(std::fabs(back - v), 0.5 * unit * (1.0 + 1e-6) + 1e-12 * std::fabs(v));
        }
    }
}

// As with the reals, the result is the index of the first character that is not blank, and -1
// comes with a field of '*'. -5 in base 2 needs four characters: it fills length 4 from index 0
// and overflows length 3. Bases 1 and 17 give -2. The field then reads '#', which is also the fill
// set before the call, so the -2 is what identifies this case.
TEST(NumberHelpers, IntegerTexts) {
    struct Case {
        std::int32_t value, base, length;
        const char* text;
        std::int32_t first;
    };
    const Case cases[] = {
        {-42, 10, 5, "  -42", 2}, {255, 16, 4, "  FF", 2}, {12345, 10, 4, "****", -1},
        {0, 2, 3, "  0", 2},      {-5, 2, 4, "-101", 0},  {-5, 2, 3, "***", -1},
        {17, 17, 4, "####", -2},  {17, 1, 4, "####", -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string t(static_cast<std::size_t>(c.length), '#');
        EXPECT_EQ(G1ITXT(c.value, c.base, t), c.first);
        EXPECT_EQ(t, c.text);
    }
}

// Each row lists, for one national set, the character drawn in place of each of the twelve ASCII
// positions. The test works out the table entry of that character itself and compares it with what
// G1CWID returns for the position and the set.
TEST(NumberHelpers, StrokeFontLookupResolvesNationalPositions) {
    const std::array<std::int32_t, 12> national = {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126};
    const std::array<std::array<std::int32_t, 12>, 3> rows = {{
        {35, 36, 64, 91, 92, 93, 94, 96, 123, 124, 125, 126},        // set 1 replaces nothing
        {35, 36, 64, 198, 216, 197, 94, 96, 230, 248, 229, 175},     // set 2
        {35, 164, 201, 196, 214, 197, 220, 233, 228, 246, 229, 252},  // set 11
    }};
    const std::array<std::int32_t, 3> sets = {1, 2, 11};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t k = 0; k < national.size(); ++k) {
            SCOPED_TRACE(std::to_string(sets[r]) + " " + std::to_string(national[k]));
            const std::int32_t replacement = rows[r][k];
            // The table has no entries of its own for 128 to 159: 127 is entry 96 and 160 is entry
            // 97. Character 198, for example, is entry 135, at index 134 of the zero-based array.
            const std::int32_t entry = replacement <= 127 ? replacement - 31 : replacement - 63;
            const std::int32_t direct = graphics::glyphs::kFixedIndex[static_cast<std::size_t>(entry - 1)];
            // A position that the set leaves alone holds a negative number in the table, so G1CWID
            // cannot return it as it stands and must resolve it to a positive stroke offset.
            if (replacement == national[k]) {
                EXPECT_LT(direct, 0);  // an ASCII national position holds -k
                EXPECT_GT(G1CWID(national[k], sets[r]), 0);
            } else {
                EXPECT_EQ(G1CWID(national[k], sets[r]), direct);
            }
        }
    }
    // Sets 0 and 12 must agree with set 2 at position 36, which set 2 leaves as it is and set 11
    // replaces by 164. The check on 91 shows that the set number does matter, since set 2 draws
    // 198 there.
    EXPECT_EQ(G1CWID(36, 0), G1CWID(36, 2));
    EXPECT_EQ(G1CWID(36, 12), G1CWID(36, 2));
    EXPECT_NE(G1CWID(91, 1), G1CWID(91, 2));
    // Code 10 resolves to the same strokes as the blank.
    EXPECT_EQ(G1CWID(10, 5), G1CWID(32, 5));
    EXPECT_EQ(G1CWID(32, 2), 0);  // the blank is an immediate end
    EXPECT_EQ(G1SFNT(G1CWID(32, 2)), 0);
    // Both codes lead to entry 67: 130 - 63 and 98 - 31.
    EXPECT_EQ(G1CWID(130, 2), G1CWID(98, 2));  // 128..159 share the entries of 96..127
    // Bytes: the even one in bits 8-15 of its entry.
    const std::uint16_t e = graphics::glyphs::kFixedStrokes[3];
    // G1SFNT takes a byte offset into an array of 16-bit entries, so bytes 6 and 7 are the two
    // halves of entry 3. Offsets outside the array answer 0, the same value that ends a glyph.
    EXPECT_EQ(G1SFNT(6), e >> 8);
    EXPECT_EQ(G1SFNT(7), e & 255);
    EXPECT_EQ(G1SFNT(-1), 0);
    EXPECT_EQ(G1SFNT(1 << 20), 0);
}

// Bit 35 acts as bit 3 and gives 8, and bit 63 acts as bit 31. Setting bit 31 of 0 gives the
// smallest integer, and clearing it in -1 gives the largest, so the sign bit is handled like the
// others.
TEST(NumberHelpers, BitHelpersTakeTheBitModulo32) {
    EXPECT_EQ(G1BSET(0, 3), 8);
    EXPECT_EQ(G1BSET(0, 35), 8);
    EXPECT_EQ(G1BCLR(15, 1), 13);
    EXPECT_EQ(G1BSET(0, 31), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(G1BCLR(-1, 63), std::numeric_limits<std::int32_t>::max());
}

// --- colours ----------------------------------------------------------------------

class Colours : public DrawingTest {};

// Python's colorsys for the grid of hues, lightnesses and saturations, as lines of
// "r g b".
std::vector<std::array<double, 3>> colorsys_grid(const std::vector<std::array<double, 3>>& hls) {
    // colorsys expects the hue as a fraction of a turn, hence the division of the degrees by 360
    // in the script.
    std::ostringstream script;
    script << "import colorsys\nfor h,l,s in [";
    for (const auto& c : hls) script << "(" << c[0] << "," << c[1] << "," << c[2] << "),";
    script << "]:\n print('%.9f %.9f %.9f' % colorsys.hls_to_rgb(h/360.0, l, s))\n";
    const std::string path = ::testing::TempDir() + "/tarvik_colorsys.py";
    {
        // The inner block closes the stream, which flushes the script to disk before python3 opens
        // it.
        std::ofstream out(path);
        out << script.str();
    }
    FILE* pipe = ::popen(("python3 " + path).c_str(), "r");
    std::vector<std::array<double, 3>> out;
    // An empty result is caught by the size check of the caller. When the shell cannot find
    // python3, popen itself can still succeed, and the exit status taken from pclose reports the
    // failure.
    if (pipe == nullptr) return out;
    std::array<double, 3> rgb{};
    while (std::fscanf(pipe, "%lf %lf %lf", &rgb[0], &rgb[1], &rgb[2]) == 3) out.push_back(rgb);
    EXPECT_EQ(::pclose(pipe), 0);
    return out;
}

TEST_F(Colours, HueLightnessSaturationEqualsColorsys) {
    std::vector<std::array<double, 3>> grid;
    // The grid has 25 hues, 9 lightnesses and 5 saturations, 1125 points in all, with both 0 and
    // 360 degrees among the hues. Eighths and quarters print exactly with the six digits of the
    // stream, so both sides work from the same numbers.
    for (int h = 0; h <= 360; h += 15)
        for (int l = 0; l <= 8; ++l)
            for (int s = 0; s <= 4; ++s) grid.push_back({double(h), l / 8.0, s / 4.0});
    const auto expected = colorsys_grid(grid);
    // Must stop the test on a short answer, because the loop indexes both vectors alike.
    ASSERT_EQ(expected.size(), grid.size());
    for (std::size_t i = 0; i < grid.size(); ++i) {
        float r = static_cast<float>(grid[i][0]), g = static_cast<float>(grid[i][1]), b = static_cast<float>(grid[i][2]);
        // Works in place: hue in degrees, lightness and saturation go in, and red, green and blue
        // come back in the same three variables.
        G1HLS(r, g, b);
        SCOPED_TRACE(std::to_string(grid[i][0]) + " " + std::to_string(grid[i][1]) + " " + std::to_string(grid[i][2]));
        EXPECT_NEAR(r, expected[i][0], 1e-5);
        EXPECT_NEAR(g, expected[i][1], 1e-5);
        EXPECT_NEAR(b, expected[i][2], 1e-5);
    }
}

// Go by the arguments and not by the routine names: COLRGB is given hue, lightness and saturation,
// and COLHLS is given red, green and blue. Hue 0 at lightness 0.5 and saturation 1 is pure red,
// sent as 255 0 0.
TEST_F(Colours, DefinitionsOnADeviceWithAColourTable) {
    open_picture(1);
    const std::array<float, 1> h = {0.0f}, l = {0.5f}, s = {1.0f};
    COLRGB(20, h, l, s, 1);
    EXPECT_EQ(stream(), std::vector<std::string>{"11/1 20 255 0 0"});
    device().calls.clear();
    std::vector<float> r(100), g(100), b(100);
    for (int i = 0; i < 100; ++i) r[static_cast<std::size_t>(i)] = static_cast<float>(i) / 100.0f;
    COLHLS(5, r, g, b, 100);
    const auto calls = device().order_calls();
    ASSERT_EQ(calls.size(), 3u);
    // An order carries at most 119 data words. One word is the first index and each colour takes
    // three, so 39 colours use 118 words and a fortieth would need 121. A hundred colours
    // therefore split into 39, 39 and 22, starting at indices 5, 44 and 83.
    const std::int32_t counts[] = {39, 39, 22};
    const std::int32_t firsts[] = {5, 44, 83};
    for (std::size_t k = 0; k < 3; ++k) {
        // The group is in the low four bits, the subtype in the next four and the number of data
        // words above them. A full order is 11 + 16 + 256 * 118 = 30235.
        EXPECT_EQ(calls[k].orderWord, 11 + 16 * 1 + 256 * (1 + 3 * counts[k]));
        EXPECT_EQ(calls[k].orderData[1], firsts[k]);
    }
    // The second order starts with colour 39, whose red is 0.39. 255 * 0.39 is 99.45 and is cut to
    // 99, not rounded.
    EXPECT_EQ(calls[1].orderData[2], static_cast<std::int32_t>(255.0f * (39.0f / 100.0f)));
}

// Without the capability word the colour is turned into one number in the device's colour map and
// no order is sent. Half grey and white both give 0, and black gives 100.
TEST_F(Colours, DefinitionsOnADeviceWithoutAColourTableSetPenValues) {
    open_picture(0);
    struct Case {
        std::int32_t index;
        float r, g, b;
        std::int32_t pen;
    };
    const Case cases[] = {{3, 0, 1, 0, 30}, {4, 1, 0.5f, 0, 50}, {5, 0.5f, 0.5f, 0.5f, 0}, {6, 0, 0, 0, 100}, {7, 1, 1, 1, 0}};
    // A reference to the live map, so the loop sees each definition as soon as it is made.
    // `before` further down is a copy, which is what makes the later comparison meaningful.
    auto& map = graphics::zelg_state().deviceColourMap[1];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const std::array<float, 1> r = {c.r}, g = {c.g}, b = {c.b};
        COLHLS(c.index, r, g, b, 1);
        EXPECT_EQ(map[static_cast<std::size_t>(c.index)], c.pen);
    }
    const auto before = map;
    const std::array<float, 1> r = {0.0f}, g = {1.0f}, b = {0.0f};
    // Index 9 leaves the whole map as it was, although the same green gave 30 at index 3.
    COLHLS(9, r, g, b, 1);
    EXPECT_EQ(map, before);
    EXPECT_TRUE(stream().empty());
    // Grey: any hue at saturation 0.
    float h = 200.0f, l = 0.3f, s = 0.0f;
    G1HLS(h, l, s);
    EXPECT_EQ((std::array<float, 3>{h, l, s}), (std::array<float, 3>{0.3f, 0.3f, 0.3f}));
}

// The report names argument 2, the red array, since the index is argument 1. Its value field holds
// -9999 and not the 1.5 that was passed.
TEST_F(Colours, AComponentOutOfRangeEndsTheProgram) {
    open_picture(1);
    const std::array<float, 1> r = {1.5f}, g = {0.0f}, b = {0.0f};
    EXPECT_EQ(stop_status([&] { COLHLS(1, r, g, b, 1); }), 1);
    EXPECT_EQ(reports().back()[0], 11);
    EXPECT_EQ(reports().back()[4], 2);
    EXPECT_EQ(reports().back()[5], -9999);
}

// --- input ------------------------------------------------------------------------------

class Input : public DrawingTest {
protected:
    // The low eight bits of the control word hold the request letter: 70 is "F", the pick, and 72
    // is "H", the reading of input.
    std::vector<DriverCall> requests(std::int32_t code) const {
        std::vector<DriverCall> out;
        for (const DriverCall& c : recording_driver().calls)
            if (c.kind == 4 && c.controlWord % 256 == code) out.push_back(c);
        return out;
    }
};

TEST_F(Input, OnTheNullDeviceRequestsAnswerAtOnceWithoutInput) {
    // The null device answers nothing (its entry returns at once).
    graphics::bind_driver_entry(graphics::slot_of_type(1), &present_entry);
    NITDEV(1);
    // The nonzero start values prove that the call itself writes the zeros. Since (0, 0) could
    // also be a real point, last_pick_delivered is what tells the two apart.
    float a = 9.0f, b = 9.0f;
    REQPCK(201, a, b);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_FALSE(graphics::last_pick_delivered());
    std::array<std::int32_t, 10> codes{};
    std::int32_t count = -1;
    REQCHR(3, 10, codes, count);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(reports().empty());
}

// The answer is the position of the picked tool in the list, counted from 1. Both 0 and -1 mean
// that nothing was picked, while -5 and 2 end the program with error 19.
TEST_F(Input, PickAnswers) {
    struct Case {
        std::int32_t answer;
        float a, b;
        bool delivered;
        std::int32_t exit;  // -1: no stop
        std::int32_t error;
    };
    const Case cases[] = {
        {1, 3.0f, 4.0f, true, -1, 0},
        {-1, 0.0f, 0.0f, false, -1, 0},
        {0, 0.0f, 0.0f, false, -1, 0},
        {-5, 0.0f, 0.0f, false, 1, 19},
        {2, 0.0f, 0.0f, false, 1, 19},  // beyond the one tool of the list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Each case needs the package as before its first call, also after a case that ended in a
        // stop. Clearing the calls lets the request counts below refer to one case alone.
        graphics::reset_package();
        device().calls.clear();
        open_device();
        device().pick_answer = c.answer;
        device().input_reals = {3.0f, 4.0f};
        float a = 9.0f, b = 9.0f;
        const int exit = stop_status([&] { REQPCK(250, a, b); });
        EXPECT_EQ(exit, c.exit);
        if (c.exit == -1) {
            EXPECT_EQ(a, c.a);
            EXPECT_EQ(b, c.b);
            EXPECT_EQ(graphics::last_pick_delivered(), c.delivered);
            const auto f = requests(70);
            ASSERT_EQ(f.size(), 1u);
            // The hundreds of the tool number go into the upper byte and the rest into the lower:
            // 2 * 256 + 50 = 562.
            EXPECT_EQ(f[0].orderWord, 562);  // tool 250 in its device form
            // The point is fetched by a second request, which is made only after a successful
            // pick.
            EXPECT_EQ(requests(72).size(), c.delivered ? 1u : 0u);
        } else {
            EXPECT_EQ(reports().back()[0], c.error);
            // The stop may have closed unit 6, and the next case needs it for its reports.
            // Reopening appends, so the earlier reports stay in the file and back() finds the
            // newest.
            if (!platform::unit_is_open(6)) reopen_unit6();
        }
    }
}

// The bound point input answers a pick request before the device: points it gives
// are delivered without asking the device, a refusal delivers none, and without
// points the device is asked and what it delivers passes the input's record, which
// may change it, in the order the points are given (a rubber band's anchor first).
struct PointInputLog {
    // The value logged_read returns: 1 gives the points, 0 refuses the pick, and -1 leaves the
    // request to the device.
    std::int32_t answer = -1;
    std::vector<float> given;                 // the points the input gives
    std::vector<std::int32_t> counts;         // the points asked for, request by request
    std::vector<bool> device_picks;
    std::vector<std::vector<float>> recorded; // the points the device delivered
};
// The two bound functions have no parameter for a context, so they share this one log with the
// test, which assigns a fresh one for each case.
PointInputLog& point_log() {
    static PointInputLog log;
    return log;
}
std::int32_t logged_read(std::int32_t count, std::span<float> xy, bool device_picks) {
    PointInputLog& log = point_log();
    log.counts.push_back(count);
    log.device_picks.push_back(device_picks);
    if (log.answer == 1)
        for (std::size_t i = 0; i < xy.size() && i < log.given.size(); ++i) xy[i] = log.given[i];
    return log.answer;
}
void logged_record(std::span<float> xy) {
    // The points are copied before they are changed, so the log shows what was delivered while the
    // added 0.5 shows up in the result of the pick.
    point_log().recorded.emplace_back(xy.begin(), xy.end());
    for (float& v : xy) v += 0.5f;
}

TEST_F(Input, TheBoundPointInputAnswersBeforeTheDeviceAndRecordsWhatTheDeviceDelivers) {
    struct Case {
        std::int32_t answer;
        std::int32_t words;  // 2: REQPCK's point; 4: a rubber band's two corners
        std::vector<float> expected;
        bool device_asked;
    };
    const Case cases[] = {
        {1, 2, {0.25f, 0.5f}, false},
        {1, 4, {0.75f, 1.0f, 0.25f, 0.5f}, false},  // the words hold the end first
        {0, 2, {0.0f, 0.0f}, false},
        {0, 4, {0.0f, 0.0f, 0.0f, 0.0f}, false},
        {-1, 2, {3.5f, 4.5f}, true},               // the device's, changed by the record
        {-1, 4, {3.5f, 4.5f, 5.5f, 6.5f}, true},
    };
    // The binding outlasts reset_package: it is made once, yet it serves every case of the loop.
    // The fixture puts back only the driver entries, so the test itself must restore the earlier
    // input at the end.
    const graphics::PointInput before = graphics::bind_point_input({&logged_read, &logged_record});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.answer) + " " + std::to_string(c.words));
        graphics::reset_package();
        device().calls.clear();
        open_device();
        device().pick_answer = 1;
        device().input_reals = {3.0f, 4.0f, 5.0f, 6.0f};
        point_log() = PointInputLog{c.answer, {0.25f, 0.5f, 0.75f, 1.0f}, {}, {}, {}};
        std::vector<float> words(static_cast<std::size_t>(c.words), 9.0f);
        const std::array<std::int32_t, 2> tools = {201, -1};
        // The tool list ends with -1. The last argument counts words and not points, so 2 asks for
        // one point and 4 for the two corners of a rubber band.
        const std::int32_t picked = G1PICK(-1.0f, tools, {}, 0, words, c.words);
        EXPECT_EQ(picked, c.answer == 0 ? 0 : 1);
        if (c.answer != 0) {
            EXPECT_EQ(words, c.expected);
        }
        // One request in each case, counted in points: four words ask for two.
        EXPECT_EQ(point_log().counts, std::vector<std::int32_t>{c.words / 2});
        // The recording device is not the screen: nobody picks on it.
        EXPECT_EQ(point_log().device_picks, std::vector<bool>{false});
        EXPECT_EQ(requests(70).size(), c.device_asked ? 1u : 0u);
        if (c.device_asked) {
            // Given in the order of the points: the anchor (the words' second pair) first.
            const std::vector<float> delivered =
                c.words == 4 ? std::vector<float>{5.0f, 6.0f, 3.0f, 4.0f} : std::vector<float>{3.0f, 4.0f};
            EXPECT_EQ(point_log().recorded, std::vector<std::vector<float>>{delivered});
        } else {
            EXPECT_TRUE(point_log().recorded.empty());
        }
    }
    // REQPCK says whether its point was delivered.
    point_log() = PointInputLog{0, {}, {}, {}, {}};
    float a = 9.0f, b = 9.0f;
    REQPCK(201, a, b);
    EXPECT_FALSE(graphics::last_pick_delivered());
    point_log() = PointInputLog{1, {0.125f, 0.375f}, {}, {}, {}};
    REQPCK(201, a, b);
    EXPECT_TRUE(graphics::last_pick_delivered());
    EXPECT_EQ(a, 0.125f);
    EXPECT_EQ(b, 0.375f);
    graphics::bind_point_input(before);
}

// The default pick answer of -1 makes the good calls return 0, so the reports and the count sent
// to the device carry the test. Of 25 tools 20 are sent, with error 42 at severity 1, and the
// program goes on.
TEST_F(Input, ToolListsAreCutAfterTwentyAndAnEmptyListEndsTheProgram) {
    open_device();
    std::vector<std::int32_t> tools(25, 201);
    tools.push_back(-1);
    std::array<float, 2> words{};
    EXPECT_EQ(G1PICK(-1.0f, tools, {}, 0, words, 2), 0);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0][0], 42);
    EXPECT_EQ(reports()[0][1], 1);
    EXPECT_EQ(requests(70).back().controlData[2], 20);
    // Exactly twenty tools are still within the limit, so the number of reports stays at one.
    std::vector<std::int32_t> twenty(20, 202);
    twenty.push_back(-1);
    EXPECT_EQ(G1PICK(-1.0f, twenty, {}, 0, words, 2), 0);
    EXPECT_EQ(reports().size(), 1u);
    // A list with nothing before its terminator is an error that ends the program, unlike one that
    // is too long.
    const std::vector<std::int32_t> empty = {-1};
    EXPECT_EQ(stop_status([&] { G1PICK(-1.0f, empty, {}, 0, words, 2); }), 1);
    EXPECT_EQ(reports().back()[0], 40);
}

TEST_F(Input, ADevicePartInTheToolSelectsThatDeviceForTheRequest) {
    open_device();
    // Both device types share the one recording driver, so the currentType stored with each call
    // is what tells them apart.
    bind_recording(5);
    NITDEV(5);
    // Type 90 has to be the selected one before the request, so that the type 5 seen by the driver
    // can only come from the tool number.
    SELDEV(kType);
    device().calls.clear();
    device().pick_answer = 1;
    float a = 0.0f, b = 0.0f;
    // The device type is the multiple of 1024 in the tool number. The driver receives tool 201
    // without it, as 2 * 256 + 1 = 513, and type 90 is current again after the call.
    REQPCK(5 * 1024 + 201, a, b);
    const auto f = requests(70);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0].currentType, 5);
    EXPECT_EQ(f[0].orderWord, 2 * 256 + 1);
    EXPECT_EQ(graphics::zelg_state().currentType, kType);
}

// The recording driver writes nothing for "H" while its input lists are empty, so whatever the
// shared order buffer held would come back as input. The zeros show that words of the preceding
// colour order do not leak into the answer.
TEST_F(Input, AnInputExchangeAfterAFullOrderReturnsZeros) {
    open_picture(1);
    std::vector<float> r(39, 0.7f), g(39, 0.7f), b(39, 0.7f);
    COLHLS(0, r, g, b, 39);  // an order of 118 data words fills the buffer
    std::array<std::int32_t, 10> codes{};
    std::int32_t count = -1;
    REQCHR(3, 10, codes, count);
    EXPECT_EQ(count, 0);
    // The nines must be overwritten, which shows that the zeros are really returned and not just
    // left from the start.
    std::array<std::int32_t, 4> ints{9, 9, 9, 9};
    std::array<float, 2> reals{9.0f, 9.0f};
    G1INRQ(72, 1, 3, ints, 4, reals, 2);
    EXPECT_EQ(ints, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(reals, (std::array<float, 2>{0.0f, 0.0f}));
    EXPECT_EQ(graphics::zelg_state().inputStatus, 1);  // the word after the integers
}

TEST_F(Input, CharacterCodesAreTheNonZeroAnswers) {
    open_device();
    // The zero in second place is dropped and the later codes move up, so the fourth answer, 67,
    // ends at index 2 and the count is 3.
    device().input_ints = {65, 0, 66, 67};
    std::array<std::int32_t, 10> codes{};
    std::int32_t count = 0;
    REQCHR(3, 4, codes, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(codes[0], 65);
    EXPECT_EQ(codes[2], 67);
    EXPECT_EQ(stop_status([&] { REQCHR(4, 4, codes, count); }), 1);  // only tool 3 gives characters
    EXPECT_EQ(reports().back()[0], 11);
}

}  // namespace
