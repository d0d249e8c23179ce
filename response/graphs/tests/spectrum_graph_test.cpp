// response/graphs/tests/spectrum_graph_test.cpp
//
// The response-spectrum graph: the curves are the stored spectra (converted to
// rising periods with their values), the parameter block lists every parameter of
// one curve and only the shared ones of several (the water depth standing in the
// last slot), the comparison rule near zero, the limit of 7, quadrature spectra left
// out, co-spectra with their own texts, and the frequency-of-encounter refusal.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "environment/library/function_table.hpp"
#include "response/graphs/spectrum_graph.hpp"
#include "response/graphs/tests/graphs_fixture.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using response_graphs_test::GraphsTest;

// The tests store spectra with known parameters, draw them on the recording fake, and read the
// parameter block back from its plot texts. The data sets stay filled when the fake is replaced,
// so one test can draw the same spectrum several times.
class SpectrumGraph : public GraphsTest {
protected:
    void SetUp() override {
        GraphsTest::SetUp();
        std::int32_t st = 0;
        // Choice 1 plots against the stored frequencies, so tests that leave it alone can compare
        // x with 0.5, 1.0 and 2.0 directly.
        HXCRIC("ABSCISSA AXIS", 1, "", st);
        HXCHIC("ABSCISSA AXIS", 1);
    }
    // Spectrum NUMBER ("IRS", or "IRC" for a co-spectrum) of the current data set with
    // the ten record parameters and values at 0.5, 1.0, 2.0 rad/s.
    static void spectrum(bool cross, std::int32_t number, const std::vector<float>& par,
                         const std::string& type = "", bool values = true) {
        const std::string digits = std::to_string(number);
        // Three letters and the number right-aligned in five characters, as in "IRS    3"; the
        // number may have at most five digits.
        const std::string name = std::string(cross ? "IRC" : "IRS") + std::string(5 - digits.size(), ' ') + digits;
        // An explicit type overrides the one that follows from cross, which is how a quadrature
        // spectrum gets stored under an "IRS" name. The type is then padded to 16 characters.
        std::string t = type.empty() ? (cross ? "RES-SPC-CROSS" : "RES-SPC-AUTO") : type;
        t.resize(16, ' ');
        std::string text(3 * 72, ' ');
        const std::string d = "Spectrum " + digits, x = "Frequency (rad/s)", y = "Density (m^2 s)";
        text.replace(0, d.size(), d);
        text.replace(72, x.size(), x);
        text.replace(144, y.size(), y);
        std::array<std::int32_t, 2> scales{1, 1};
        std::vector<float> p = par;
        std::int32_t n = static_cast<std::int32_t>(p.size()), st = 0;
        QVFUNC("PUT", name, t, text, scales, n, p, st);
        ASSERT_EQ(st, 0);
        // Leaves a record that has parameters but no values, to be reported as not calculated.
        if (!values) return;
        // The ordinates are multiples of the number, so spectrum 3 holds 3, 6 and 9 and cannot be
        // confused with another.
        const std::vector<float> f = {0.5f, 1.0f, 2.0f}, s = {1.0f * number, 2.0f * number, 3.0f * number};
        QVFUNV(name, 3, f, s, st);
        ASSERT_EQ(st, 0);
    }
    // A new recording fake (the old one unbinds itself first).
    void fresh_graph() {
        // The reset has to come before the new fake is made. A plain assignment would construct
        // the new one first and destroy the old one afterwards, and its unbinding could then undo
        // the new binding.
        graph.reset();
        graph = std::make_unique<response_graphs_test::RecordingGraph>();
        // Otherwise a message from an earlier case could satisfy a later check.
        shown_.clear();
    }
    // Parameters: slot 1, m0, m1, m2, m4, Hs, Tz, parameter 8, depth.
    static std::vector<float> params(float m0, float m1, float hs, float p8 = 7.0f) {
        // Just m0, m1, Hs and parameter 8 can vary. The fixed 0.75, 0.125, 8.5 and 150 make m2,
        // m4, Tz and the depth shared between any two spectra built here. The depth is the ninth
        // value; the tenth is a zero that no test expects to see listed.
        return {201.0f, m0, m1, 0.75f, 0.125f, hs, 8.5f, p8, 150.0f, 0.0f};
    }
    // The shown name and value of a block line (name in 8, value in 12 characters).
    static std::pair<std::string, float> line(const std::string& l) {
        // EXPECT and not ASSERT, because this function returns a value. A line shorter than 8
        // characters would still fail the test, through the exception thrown by substr(8).
        EXPECT_EQ(l.size(), 20u) << l;
        std::string name = l.substr(0, 8);
        // For a name of blanks the search returns npos, and adding 1 gives 0, so the whole name is
        // erased.
        name.erase(name.find_last_not_of(' ') + 1);
        return {name, std::stof(l.substr(8))};
    }
    std::vector<std::string> block_names() const {
        std::vector<std::string> names;
        // Starts at 1 to pass over the heading. Without a block there are no texts, the loop does
        // not run and the list is empty.
        for (std::size_t i = 1; i < graph->plot_texts.size(); ++i) names.push_back(line(graph->plot_texts[i]).first);
        return names;
    }
};

TEST_F(SpectrumGraph, OneSpectrumShowsAllItsParametersAndItsValues) {
    spectrum(false, 3, params(2.5f, 1.25f, 4.0f));
    const std::vector<std::int32_t> numbers = {3};
    std::int32_t status = 0;
    DISRSP(false, 0, {}, 1, numbers, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(graph->curves.size(), 1u);
    EXPECT_EQ(graph->curves[0].label, "3:  Spectrum 3");
    EXPECT_EQ(graph->curves[0].x, (std::vector<float>{0.5f, 1.0f, 2.0f}));
    EXPECT_EQ(graph->curves[0].y, (std::vector<float>{3.0f, 6.0f, 9.0f}));
    // The heading and seven parameters. Slot 1 and parameter 8 are not listed even for a single
    // spectrum, and the depth from the ninth slot follows directly after Tz.
    ASSERT_EQ(graph->plot_texts.size(), 8u);
    EXPECT_EQ(graph->plot_texts[0], "Parameter values");
    const std::pair<std::string, float> expected[] = {{"m0", 2.5f},   {"m1", 1.25f}, {"m2", 0.75f},  {"m4", 0.125f},
                                                      {"Hs", 4.0f},   {"Tz", 8.5f},  {"Depth", 150.0f}};
    for (std::size_t i = 0; i < 7; ++i) {
        const auto [name, value] = line(graph->plot_texts[i + 1]);
        EXPECT_EQ(name, expected[i].first);
        EXPECT_FLOAT_EQ(value, expected[i].second) << name;
    }
    EXPECT_EQ(graph->axis_titles["X"], "Frequency (rad/s)");
    EXPECT_EQ(graph->axis_titles["Y"], "Density (m^2 s)");
    EXPECT_EQ(graph->title_lines[5], "Response Spectrum");
    EXPECT_EQ(graph->draws, 1);
}

TEST_F(SpectrumGraph, SeveralSpectraShowOnlyTheParametersTheyShare) {
    struct Case {
        const char* what;
        std::vector<float> second;
        std::vector<std::string> shown;  // empty: no block at all
    };
    // In the first case m0 (2.5 and 3.0) and m1 (1.25 and 1.5) differ, which leaves five names. In
    // the second, m0 differs by about 4e-7 of its value, below the 1e-6 that separates two
    // parameters. In the third the two records still agree in the tenth value, 0, but that alone
    // must not produce a block.
    const Case cases[] = {
        // Same sea state and depth, other response: parameter 8 differs but is not shown.
        {"same sea", params(3.0f, 1.5f, 4.0f, 9.0f), {"m2", "m4", "Hs", "Tz", "Depth"}},
        {"within 1e-6", params(2.5f * (1 + 4e-7f), 1.25f, 4.0f), {"m0", "m1", "m2", "m4", "Hs", "Tz", "Depth"}},
        {"nothing shared", {1.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 0.0f}, {}},
    };
    // The number runs on through the cases, which use 1 and 2, 3 and 4, then 5 and 6. Each case so
    // stores fresh spectra and does not write over those of the case before.
    std::int32_t number = 0;
    for (const Case& c : cases) {
        fresh_graph();
        spectrum(false, ++number, params(2.5f, 1.25f, 4.0f));
        spectrum(false, ++number, c.second);
        const std::vector<std::int32_t> numbers = {number - 1, number};
        std::int32_t status = 0;
        DISRSP(false, 0, {}, 2, numbers, status);
        EXPECT_EQ(status, 0) << c.what;
        EXPECT_EQ(graph->curves.size(), 2u) << c.what;
        if (c.shown.empty()) {
            // With nothing shared even the heading is left out.
            EXPECT_TRUE(graph->plot_texts.empty()) << c.what;
        } else {
            ASSERT_FALSE(graph->plot_texts.empty()) << c.what;
            EXPECT_EQ(graph->plot_texts[0], "Identical parameters") << c.what;
            EXPECT_EQ(block_names(), c.shown) << c.what;
        }
    }
}

TEST_F(SpectrumGraph, ParametersNearZeroCompareByTheirDifference) {
    struct Case {
        float a, b;
        bool same;
    };
    // Near zero the difference itself decides: 1.0e-9 and 1.5e-9 are the same although one is half
    // as large again. Away from zero the difference is taken relative to the value: 2.0e-3 and a
    // value larger by 2e-6 of it count as different, although they lie just 4e-9 apart. The pair
    // -3 and 3 guards against comparing magnitudes.
    const Case cases[] = {{0.0f, 5.0e-7f, true},  {0.0f, 2.0e-6f, false},    {1.0f, 1.0000005f, true},
                          {1.0f, 1.00001f, false}, {1.0e-10f, 9.0e-7f, true}, {-3.0f, 3.0f, false},
                          {1.0e-9f, 1.0e-9f * 1.5f, true}, {2.0e-3f, 2.0e-3f * (1 + 2e-6f), false}};
    for (const Case& c : cases) EXPECT_EQ(response_graphs::same_parameter(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST_F(SpectrumGraph, EightChosenSevenDrawnQuadratureAndMissingOnesReported) {
    // Numbers 1 to 8 can be drawn, 9 has the quadrature type, 10 has no values, and 11 in the list
    // below is not stored at all.
    for (std::int32_t k = 1; k <= 8; ++k) spectrum(false, k, params(1.0f, 1.0f, 2.0f));
    spectrum(false, 9, params(1.0f, 1.0f, 2.0f), "RES-SPC-QUADR");
    spectrum(false, 10, params(1.0f, 1.0f, 2.0f), "", false);
    // 9, 11 and 10 stand ahead of some drawable spectra. If any of them used up a place, 7 would
    // be refused as well as 8.
    const std::vector<std::int32_t> numbers = {9, 1, 2, 11, 3, 4, 10, 5, 6, 7, 8};
    std::int32_t status = 0;
    DISRSP(false, 0, {}, static_cast<std::int32_t>(numbers.size()), numbers, status);
    // Numbers 9, 11, 10 and 8, one for each reason a spectrum can be left out.
    EXPECT_EQ(status, 4);
    EXPECT_EQ(graph->curves.size(), 7u);
    EXPECT_EQ(graph->curve("8:  Spectrum 8"), nullptr);
    EXPECT_TRUE(shown("Response spectrum        9 RES-SPC-QUADR is of type and will not be"));
    EXPECT_TRUE(shown("Response spectrum       11 does not exist"));
    EXPECT_TRUE(shown("Response spectrum       10 has not been calculated."));
    EXPECT_TRUE(shown("Too many curves. Display of response spectrum        8 ignored"));
    EXPECT_EQ(graph->plot_texts[0], "Identical parameters");
}

TEST_F(SpectrumGraph, CoSpectraOfTwoBodiesWithTheirOwnTexts) {
    spectrum(true, 4, {1.0f, 0.5f, 0.9f, 0.25f, 0.125f, 6.0f, 7.0f, 8.0f, 75.0f, 0.0f});
    go(3);
    // The same number in data set 3, differing from the first record in the third and fifth values
    // alone. The sixth to eighth agree as well, but the block expected below has just three names:
    // equal values that have no name for a co-spectrum stay out of it.
    spectrum(true, 4, {1.0f, 0.5f, 0.8f, 0.25f, 0.5f, 6.0f, 7.0f, 8.0f, 75.0f, 0.0f});
    go(2);
    const std::vector<std::string> bodies = {"SHIP             ", "BARGE            "};
    const std::vector<std::int32_t> numbers = {4, 5};
    std::int32_t status = 0;
    DISRSP(true, 2, bodies, 2, numbers, status);
    // Number 5 is missing in both bodies and is counted once for each.
    EXPECT_EQ(status, 2);
    EXPECT_EQ(graph->labels(), (std::vector<std::string>{"SHIP:  4:  Spectrum 4", "BARGE:  4:  Spectrum 4"}));
    EXPECT_TRUE(shown("Response Co spectrum        5 does not exist in body SHIP"));
    EXPECT_EQ(graph->plot_texts[0], "Identical parameters");
    EXPECT_EQ(block_names(), (std::vector<std::string>{"m0", "m01", "Depth"}));
    EXPECT_EQ(graph->title_lines[5], "Response Co Spectrum");
    EXPECT_EQ(current(), 2);

    // Starts from an empty record, so that the check for no drawing covers the second call alone.
    fresh_graph();
    const std::vector<std::int32_t> missing = {5};
    std::int32_t none = 0;
    DISRSP(true, 0, {}, 1, missing, none);
    EXPECT_EQ(none, -1);
    EXPECT_TRUE(shown("No Response Co spectrum is displayed"));
    EXPECT_EQ(graph->draws, 0);
}

TEST_F(SpectrumGraph, AbscissaKinds) {
    spectrum(false, 1, params(1.0f, 1.0f, 2.0f));
    const std::vector<std::int32_t> numbers = {1};
    const double pi = 3.14159265358979;
    struct Case {
        std::int32_t kind;
        std::vector<float> x, y;
        std::string x_title;
        std::int32_t status;
    };
    // Kind 2 turns 0.5, 1.0 and 2.0 rad/s into periods of 12.57, 6.28 and 3.14 s. Rising order
    // reverses them, and the ordinates go along as 3, 2, 1 without being rescaled. Kind 5 keeps
    // the stored frequencies and their title, unlike the transfer function graphs, which convert
    // to hertz. Kind 4 is refused.
    const Case cases[] = {
        {2, {float(2 * pi / 2.0), float(2 * pi / 1.0), float(2 * pi / 0.5)}, {3, 2, 1}, "Wave period (seconds)", 0},
        {5, {0.5f, 1.0f, 2.0f}, {1, 2, 3}, "Frequency (rad/s)", 0},
        {4, {}, {}, "", -1},
    };
    for (const Case& c : cases) {
        fresh_graph();
        // Set anew for each case, since the setting outlives the fake. The spectrum itself was
        // stored once, before the loop.
        HXCHIC("ABSCISSA AXIS", c.kind);
        std::int32_t status = 0;
        DISRSP(false, 0, {}, 1, numbers, status);
        EXPECT_EQ(status, c.status) << c.kind;
        // An empty x marks the refused kind. The continue is needed because the checks below
        // require a curve.
        if (c.x.empty()) {
            EXPECT_TRUE(graph->curves.empty());
            EXPECT_EQ(graph->draws, 0);
            EXPECT_TRUE(shown("Display of response-spectra is not available versus frequency of"));
            continue;
        }
        ASSERT_EQ(graph->curves.size(), 1u) << c.kind;
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(graph->curves[0].x[i], c.x[i], 1e-4) << c.kind;
        EXPECT_EQ(graph->curves[0].y, c.y) << c.kind;
        EXPECT_EQ(graph->axis_titles["X"], c.x_title);
    }
}

}  // namespace
