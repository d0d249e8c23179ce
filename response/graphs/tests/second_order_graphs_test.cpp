// response/graphs/tests/second_order_graphs_test.cpp
//
// The second-order graphs. The surface and contour graph: the grid's amplitudes as
// stored (scaled by 0.001 for a large surface only), the contour levels and their
// refusal, the titles, the body. The cut curves: on a complete 20 x 30 grid of a
// linear amplitude every legal cut against a closed form (linear interpolation is
// exact inside, the end value outside), the incomplete grid, the illegal cut, the
// limit of 7 curves, grids beyond the work arrays and cuts with nothing to
// interpolate along.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "response/graphs/second_order_graphs.hpp"
#include "response/graphs/tests/graphs_fixture.hpp"
#include "response/stores/transfer_functions.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using response_graphs_test::GraphsTest;

// The frequencies of the test grid: w1 0.2 .. 2.1 (20), w2 0.1 .. 3.0 (30).
float w1_of(int i) { return 0.2f + 0.1f * static_cast<float>(i); }
// The two lists differ in length and start, so a mix-up of the axes changes the number of points
// or their values.
float w2_of(int j) { return 0.1f + 0.1f * static_cast<float>(j); }
// The amplitude of the test grid, linear in both frequencies, held at the ends
// outside the grid.
float linear(float w1, float w2) {
    // The clamps put the rule for points outside the grid into the expected value: w1 = 5 counts
    // as 2.1, giving 5.2 + 3 w2. The factors 2 and 3 differ so that exchanged frequencies give
    // another amplitude.
    return 1.0f + 2.0f * std::clamp(w1, 0.2f, 2.1f) + 3.0f * std::clamp(w2, 0.1f, 3.0f);
}

// The helpers feed two routines: grid() builds the full set of frequency pairs and hands it to
// variable(), which stores it in the current data set. DISRC2 then draws it as a surface or
// contour, and DISRV2 draws curves cut through it along a fixed frequency, difference or sum.
// Tests with several cases call fresh_graph() for each, so that curves, draws and messages belong
// to one call.
class SecondOrderGraphs : public GraphsTest {
protected:
    void SetUp() override {
        GraphsTest::SetUp();
        std::int32_t st = 0;
        // The abscissa setting returns to 1, frequencies, before each test, so a test that
        // switches to periods need not switch back.
        HXCRIC("ABSCISSA AXIS", 1, "", st);
        HXCHIC("ABSCISSA AXIS", 1);
        HXCRRC("TOLERANCE FR", 0.001f, "", st);
        HXCHRC("TOLERANCE FR", 0.001f);
    }
    // A second-order variable of the current data set with the entries of one pair.
    static void variable(const std::string& name, float dir1, float dir2, std::vector<float> w1,
                         std::vector<float> w2, std::vector<float> re, std::vector<float> im, std::int32_t cpx = 1) {
        // The text has three lines of 72 characters. The label written at offset 72, the second
        // line, comes back as the title of the frequency axes.
        std::string type = "W2EXFSUM        ", text(3 * 72, ' ');
        const std::string label = "Angular frequency (rad/s)";
        text.replace(72, label.size(), label);
        float depth = 200.0f;
        // The number of entries is taken from w1 alone, so the other three lists must be as long.
        // The argument cpx is 1 for complex data; a test passes 0 to have the variable refused by
        // DISRV2.
        std::int32_t st = 0, n = static_cast<std::int32_t>(w1.size());
        RS2TCA("PUT", name, type, text, cpx, depth, st);
        ASSERT_EQ(st, 0);
        RS2TDS(name, dir1, dir2, 0.0f, n, w1, w2, re, im, st);
        ASSERT_EQ(st, 0);
    }
    // The 20 x 30 test grid of the pair, with the entry SKIP (when >= 0) left out.
    static void grid(const std::string& name, float dir1, float dir2, int skip = -1, float scale = 1.0f) {
        std::vector<float> w1, w2, re, im;
        // The first frequency runs fastest: 30 blocks of 20 entries, each block with one w2. Entry
        // 5 is thus w1 = 0.7 in the first block, and entry 599 is the very last one.
        for (int j = 0; j < 30; ++j)
            for (int i = 0; i < 20; ++i) {
                if (j * 20 + i == skip) continue;
                w1.push_back(w1_of(i));
                w2.push_back(w2_of(j));
                // Real and imaginary parts in the ratio 3 : 4 give the amplitude.
                re.push_back(0.6f * scale * linear(w1_of(i), w2_of(j)));
                im.push_back(0.8f * scale * linear(w1_of(i), w2_of(j)));
            }
        variable(name, dir1, dir2, w1, w2, re, im);
    }
    // The reset must come first. Assigning a new fake directly would build it before the old one
    // is destroyed, and the old destructor would then rebind the earlier interface, leaving the
    // new fake without any calls.
    void fresh_graph() {
        graph.reset();
        graph = std::make_unique<response_graphs_test::RecordingGraph>();
        shown_.clear();
    }
    static std::vector<std::string> names(std::initializer_list<const char*> list) {
        return std::vector<std::string>(list.begin(), list.end());
    }
};

TEST_F(SecondOrderGraphs, SurfaceOfALargeAmplitudeIsScaledAndTheContourIsNot) {
    // The four amplitudes are 2.0e6, 1, 5 (from 3 and 4) and 1000. The first makes the surface a
    // large one, and the spread shows that the scaling applies to each point.
    variable("QSUM", 0.0f, 45.0f, {0.5f, 1.0f, 0.5f, 1.0f}, {0.2f, 0.2f, 0.4f, 0.4f}, {2.0e6f, 0, 3, 0},
             {0, 1.0f, 4, 1.0e3f});
    struct Case {
        const char* kind;
        std::vector<float> z;
        const char* z_title;
        std::size_t contours;
    };
    // The surface gives 2.0e6 as 2000 and says so in its Z title, while the contour keeps the
    // stored values because its levels are in the same unit. Both calls pass contour levels, but
    // only the contour hands them on to the graph.
    const Case cases[] = {
        {"Surface", {2000.0f, 0.001f, 0.005f, 1.0f}, "Amplitude / 1000", 0},
        {"Contour", {2.0e6f, 1.0f, 5.0f, 1000.0f}, "Amplitude", 1},
    };
    for (const Case& c : cases) {
        fresh_graph();
        std::int32_t status = 7;
        DISRC2(c.kind, "", "QSUM", 0.0f, 45.0f, 0.0f, 1.0e6f, 2.0e5f, status);
        EXPECT_EQ(status, 0) << c.kind;
        ASSERT_EQ(graph->curves.size(), 1u) << c.kind;
        const auto& curve = graph->curves[0];
        EXPECT_EQ(curve.type, c.kind);
        EXPECT_EQ(curve.label, "");
        EXPECT_EQ(curve.x, (std::vector<float>{0.5f, 1.0f, 0.5f, 1.0f}));
        EXPECT_EQ(curve.y, (std::vector<float>{0.2f, 0.2f, 0.4f, 0.4f}));
        ASSERT_EQ(curve.z.size(), 4u);
        // The tolerance is relative, as the expected values run from 0.001 to 2.0e6.
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(curve.z[i], c.z[i], c.z[i] * 1e-5) << c.kind << i;
        EXPECT_EQ(graph->axis_titles["Z"], c.z_title);
        EXPECT_EQ(graph->axis_titles["X"], "Angular frequency (rad/s)");
        EXPECT_EQ(graph->axis_titles["Y"], "Angular frequency (rad/s)");
        EXPECT_EQ(graph->contour_levels.size(), c.contours);
        EXPECT_EQ(graph->title_lines[5], "Amplitude of Second order Response Variable");
        EXPECT_EQ(graph->title_lines[6], "QSUM  Dir1=0.0  Dir2=45.0");
        EXPECT_EQ(graph->draws, 1);
    }
}

TEST_F(SecondOrderGraphs, UnusableContourLevelsDrawNothing) {
    grid("QSUM", 0.0f, 0.0f);
    struct Levels {
        float low, high, step;
    };
    // A negative step, an empty range and a zero step: none of them can lead from the low level to
    // the high one. The refusal comes before the levels reach the graph, so contour_levels stays
    // empty.
    for (const Levels l : {Levels{0, 10, -1}, Levels{5, 5, 1}, Levels{0, 10, 0}}) {
        fresh_graph();
        std::int32_t status = 0;
        DISRC2("Contour", "", "QSUM", 0.0f, 0.0f, l.low, l.high, l.step, status);
        EXPECT_EQ(status, -1);
        EXPECT_EQ(graph->draws, 0);
        EXPECT_TRUE(graph->contour_levels.empty());
        EXPECT_TRUE(shown("Contour levels are unusable:"));
        EXPECT_TRUE(shown("Min:"));
    }
}

TEST_F(SecondOrderGraphs, SurfaceOfABodyOfPeriodsAndOfATinyAmplitude) {
    go(3);
    // TINY is stored in BARGE only, so the call below has to find it through the body name while
    // directory 2 is current.
    variable("TINY", 10.0f, 20.0f, {0.5f, 1.0f}, {0.5f, 0.5f}, {1.0e-5f, 0}, {0, 2.0e-5f});
    go(2);
    HXCHIC("ABSCISSA AXIS", 2);
    std::int32_t status = 0;
    DISRC2("Surface", "BARGE            ", "TINY", 10.0f, 20.0f, 0, 0, 0, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(graph->curves.size(), 1u);
    const double pi = 3.14159265358979;
    // The grid points keep their stored order: 0.5 rad/s becomes 12.57 s and stays first, although
    // the periods then fall. Curves against one abscissa are turned round instead.
    EXPECT_NEAR(graph->curves[0].x[0], 2 * pi / 0.5, 1e-4);
    EXPECT_NEAR(graph->curves[0].x[1], 2 * pi / 1.0, 1e-4);
    EXPECT_EQ(graph->axis_titles["X"], "Wave period (seconds)");
    // The largest amplitude is 2.0e-5, so the Z axis gets a fixed range up to 1 instead of one
    // fitted to values close to zero.
    EXPECT_TRUE(graph->limits["Z"].fixed);
    EXPECT_EQ(graph->limits["Z"].high, 1.0f);
    EXPECT_EQ(graph->limits["Z"].step, 0.25f);
    EXPECT_EQ(graph->title_lines[6], "BARGE:  TINY  Dir1=10.0  Dir2=20.0");
    EXPECT_EQ(current(), 2);

    fresh_graph();
    DISRC2("Surface", "TUG", "TINY", 10.0f, 20.0f, 0, 0, 0, status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(shown("Cannot find a body named: TUG"));
    // An empty body name means the current data set, and other bodies are not searched: TINY
    // exists in BARGE, yet the call fails.
    DISRC2("Surface", "", "TINY", 10.0f, 20.0f, 0, 0, 0, status);  // not in the ship
    EXPECT_EQ(status, -1);
    EXPECT_EQ(graph->draws, 0);
}

TEST_F(SecondOrderGraphs, EveryLegalCutOfACompleteGridFollowsTheClosedForm) {
    grid("Q2", 0.0f, 90.0f);
    struct Case {
        std::int32_t ifix, iabsc;
        float f;
        const char* suffix;
        const char* fixed;
        // abscissa and amplitude of a point from the grid frequency it walks
        bool along_w2_list;  // the points are the w2 list (else the w1 list)
        // Plain function pointers, so the lambdas below cannot capture; the fixed value reaches
        // them as f.
        float (*x)(float own, float f);
        float (*y)(float own, float f);
    };
    // IFIX 1 and 2 fix one direction's frequency, and the abscissa is then the other one's,
    // whether IABSC is 1 or 3. IFIX 3 fixes the difference w1 - w2 and 4 the sum. For 3/4 with
    // 0.3, the point w1 = 1.0 has w2 = 0.7, the abscissa 2 x 1.0 - 0.3 = 1.7 and the amplitude 1 +
    // 2 + 2.1 = 5.1. For 4/3 with 2.5 it has w2 = 1.5, the abscissa -0.5 and the amplitude 7.5.
    const Case cases[] = {
        {1, 1, 0.55f, " for second direction", "(First direction)", true, [](float w, float) { return w; },
         [](float w, float f) { return linear(f, w); }},
        {1, 3, 5.0f, " for second direction", "(First direction)", true, [](float w, float) { return w; },
         [](float w, float f) { return linear(f, w); }},  // beyond the w1 list: its last value
        {2, 2, 1.25f, " for first direction", "(Second direction)", false, [](float w, float) { return w; },
         [](float w, float f) { return linear(w, f); }},
        {3, 1, 0.3f, " for first direction", "(Difference)", false, [](float w, float) { return w; },
         [](float w, float f) { return linear(w, w - f); }},
        {3, 2, 0.3f, " for second direction", "(Difference)", true, [](float w, float) { return w; },
         [](float w, float f) { return linear(w + f, w); }},
        {3, 4, 0.3f, " for sum", "(Difference)", false, [](float w, float f) { return 2 * w - f; },
         [](float w, float f) { return linear(w, w - f); }},
        {4, 1, 2.5f, " for first direction", "(Sum)", false, [](float w, float) { return w; },
         [](float w, float f) { return linear(w, f - w); }},
        {4, 2, 2.5f, " for second direction", "(Sum)", true, [](float w, float) { return w; },
         [](float w, float f) { return linear(f - w, w); }},
        {4, 3, 2.5f, " for difference", "(Sum)", false, [](float w, float f) { return 2 * w - f; },
         [](float w, float f) { return linear(w, f - w); }},
    };
    const auto variables = names({"Q2"});
    const std::vector<float> d1 = {0.0f}, d2 = {90.0f};
    for (const Case& c : cases) {
        fresh_graph();
        std::int32_t status = 0;
        DISRV2(0, {}, 1, variables, 1, d1, 1, d2, c.ifix, c.f, c.iabsc, status);
        const std::string what = std::to_string(c.ifix) + "/" + std::to_string(c.iabsc);
        EXPECT_EQ(status, 0) << what;
        ASSERT_EQ(graph->curves.size(), 1u) << what;
        const auto& curve = graph->curves[0];
        EXPECT_EQ(curve.label, "Q2  Dir1=0.0  Dir2=90.0") << what;
        // The whole list is walked even where the other frequency leaves the grid. With the
        // difference 0.3, w1 = 0.2 asks for w2 = -0.1, which takes the end value at 0.1 and gives
        // 1.7.
        const int points = c.along_w2_list ? 30 : 20;
        ASSERT_EQ(curve.x.size(), static_cast<std::size_t>(points)) << what;
        for (int p = 0; p < points; ++p) {
            const float own = c.along_w2_list ? w2_of(p) : w1_of(p);
            EXPECT_NEAR(curve.x[p], c.x(own, c.f), 1e-5) << what << " point " << p;
            EXPECT_NEAR(curve.y[p], c.y(own, c.f), 2e-4 * c.y(own, c.f)) << what << " point " << p;
        }
        EXPECT_EQ(graph->axis_titles["X"], std::string("Angular frequency (rad/s)") + c.suffix) << what;
        EXPECT_EQ(graph->axis_titles["Y"], "Amplitude");
        // A search from position 0 that must find its text at 0 tests how the line begins.
        EXPECT_EQ(graph->title_lines[6].rfind("Fixed frequency: ", 0), 0u) << what;
        EXPECT_NE(graph->title_lines[6].find(c.fixed), std::string::npos) << graph->title_lines[6];
        EXPECT_EQ(graph->draws, 1);
    }
}

TEST_F(SecondOrderGraphs, IncompleteGridsAndIllegalCutsDrawNothing) {
    // Both grids hold 599 of 600 entries, but the gap shows in different places: MISSING has a
    // first block of 19, while SHORTER is regular up to its last block.
    grid("MISSING", 0.0f, 0.0f, 5);    // one entry of the first block left out
    grid("SHORTER", 0.0f, 0.0f, 599);  // the last entry left out
    const std::vector<float> d = {0.0f};
    for (const char* name : {"MISSING", "SHORTER"}) {
        fresh_graph();
        const auto variables = names({name});
        std::int32_t status = 0;
        DISRV2(0, {}, 1, variables, 1, d, 1, d, 1, 0.5f, 1, status);
        EXPECT_EQ(status, -1) << name;
        EXPECT_TRUE(shown(std::string(name) + " does not contain all frequency combinations  at Dir1 =0.0")) << name;
        EXPECT_TRUE(shown("No Second order response variable is displayed")) << name;
        EXPECT_EQ(graph->draws, 0);
    }
    grid("Q2", 0.0f, 0.0f);
    const auto variables = names({"Q2"});
    // A fixed difference cannot be its own abscissa, nor can a fixed sum, and 5 is no value of
    // IFIX. The grid is complete here, so the refusal comes from the two codes alone.
    for (const auto& [ifix, iabsc] : {std::pair{3, 3}, std::pair{4, 4}, std::pair{5, 1}}) {
        fresh_graph();
        std::int32_t status = 0;
        DISRV2(0, {}, 1, variables, 1, d, 1, d, ifix, 0.5f, iabsc, status);
        EXPECT_EQ(status, -1);
        EXPECT_TRUE(shown("DISRV2 called with illegal value of IFIX: " + std::to_string(ifix) +
                          " and/or IABSC: " + std::to_string(iabsc)));
        EXPECT_TRUE(graph->curves.empty());
        EXPECT_EQ(graph->draws, 0);
    }
}

TEST_F(SecondOrderGraphs, SevenCurvesOfBodiesAndPairsTheEighthRefused) {
    const std::vector<float> d1 = {0.0f, 45.0f}, d2 = {0.0f, 90.0f, 180.0f, 270.0f};
    // SHIP gets 2 x 4 = 8 pairs and BARGE one, nine curves in all for the seven places.
    for (const float a : d1)
        for (const float b : d2) grid("Q2", a, b);
    go(3);
    grid("Q2", 0.0f, 0.0f);
    go(2);
    // The final 0 marks the variable as not complex. It comes first in the list to show that its
    // refusal leaves the variables after it in place and adds nothing to the status.
    variable("REAL", 0.0f, 0.0f, {0.5f}, {0.5f}, {1.0f}, {0.0f}, 0);
    const auto variables = names({"REAL", "Q2", "NONE"});
    const std::vector<std::string> bodies = {"BARGE            ", "SHIP             "};
    std::int32_t status = 0;
    // Bodies are the outer loop, so BARGE takes the first place and SHIP the other six, up to the
    // pair 45/90. The pairs 45/180 and 45/270 are refused, hence the status 2. The limit of seven
    // is kept by DISRV2 itself, since the fake would take 50 curves.
    DISRV2(2, bodies, 3, variables, 2, d1, 4, d2, 2, 1.0f, 1, status);
    // One pair of the barge and eight of the ship: two over the limit.
    EXPECT_EQ(status, 2);
    ASSERT_EQ(graph->curves.size(), 7u);
    EXPECT_EQ(graph->curves[0].label, "BARGE:  Q2  Dir1=0.0  Dir2=0.0");
    EXPECT_EQ(graph->curves[1].label, "SHIP:  Q2  Dir1=0.0  Dir2=0.0");
    EXPECT_EQ(graph->curves[6].label, "SHIP:  Q2  Dir1=45.0  Dir2=90.0");
    EXPECT_TRUE(shown("REAL does not contain complex data. Graph display ignored."));
    EXPECT_TRUE(shown("Too many curves. Display of Q2  45.0 180.0 in body SHIP ignored"));
    EXPECT_EQ(current(), 2);
}

TEST_F(SecondOrderGraphs, GridsBeyondTheWorkArraysAndCutsWithNothingToInterpolateAlong) {
    std::vector<float> w1, w2, re, im;
    // The grid is complete, 2 blocks of 210 entries, so only the 210 first frequencies, two over
    // the limit, can cause the refusal.
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 210; ++i) {
            w1.push_back(0.01f * static_cast<float>(i + 1));
            w2.push_back(0.5f + static_cast<float>(j));
            re.push_back(1.0f);
            im.push_back(0.0f);
        }
    variable("WIDE", 0.0f, 0.0f, w1, w2, re, im);
    // One first frequency with three second ones. Fixing the first needs interpolation along w1,
    // where there is a single value; fixing the second at 0.3 interpolates between 0.2 and 0.4 and
    // leaves a curve.
    variable("ONEW1", 0.0f, 0.0f, {0.5f, 0.5f, 0.5f}, {0.2f, 0.4f, 0.6f}, {1, 2, 3}, {0, 0, 0});
    const std::vector<float> d = {0.0f};
    struct Case {
        const char* name;
        std::int32_t ifix;
        const char* message;
        std::size_t curves;
    };
    const Case cases[] = {
        {"WIDE", 2, "WIDE has more than 208 frequencies of one direction  at Dir1 =0.0", 0},
        {"ONEW1", 1, "ONEW1 has fewer than two or unordered frequencies to interpolate", 0},
        {"ONEW1", 2, "", 1},  // along w2 there are three
    };
    for (const Case& c : cases) {
        fresh_graph();
        const auto variables = names({c.name});
        std::int32_t status = 0;
        DISRV2(0, {}, 1, variables, 1, d, 1, d, c.ifix, 0.3f, 1, status);
        EXPECT_EQ(graph->curves.size(), c.curves) << c.name << c.ifix;
        // The expected status follows from the curve count: a call that adds no curve ends with
        // -1.
        EXPECT_EQ(status, c.curves == 0 ? -1 : 0) << c.name << c.ifix;
        if (*c.message != 0) { EXPECT_TRUE(shown(c.message)) << c.message; }
    }
}

}  // namespace
