// response/graphs/tests/transfer_function_graphs_test.cpp
//
// The transfer function graphs against stored transfer functions and closed forms
// written here: amplitude sqrt(re^2 + im^2); phase atan2(im, re) in (-180, 180] and 0
// at zero amplitude; degrees for the rotations named exactly ROLL, PITCH and YAW;
// encounter frequency w + w^2 U cos(beta) / g; hertz w / 2 pi; periods and wave
// lengths in rising order with the ordinates following; the viewports of the two
// graphs of phase and amplitude; the sectional force diagram per frequency.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "response/graphs/tests/graphs_fixture.hpp"
#include "response/graphs/transfer_function_graphs.hpp"

namespace {

using response_graphs_test::GraphsTest;

constexpr double kPi = 3.14159265358979323846;

// SetUp stores a small set of transfer functions in which each direction, Froude number and name
// gives its own values, so a curve taken from the wrong place shows up in its ordinates. The tests
// choose the settings first and then draw through show().
class TransferGraphs : public GraphsTest {
protected:
    void SetUp() override {
        GraphsTest::SetUp();
        f_ = {0.5f, 1.0f, 2.0f};
        // The points 3+4i, 0 and -1 have the amplitudes 5, 0 and 1 and the phases 53.13, 0 and 180
        // degrees, which covers the zero amplitude and the upper end of the phase range.
        variable("HEAVE", "RIGID-MOTION", 0.0f, 0.0f, f_, {3.0f, 0.0f, -1.0f}, {4.0f, 0.0f, 0.0f});
        variable("HEAVE", "RIGID-MOTION", 90.0f, 0.0f, f_, {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f});
        // The same direction as above with forward speed: amplitude 2 here against sqrt(2) at
        // Froude number 0.
        variable("HEAVE", "RIGID-MOTION", 90.0f, 0.2f, f_, {2.0f, 2.0f, 2.0f}, {0.0f, 0.0f, 0.0f});
        // Stored for direction 0 alone, so asking for 90 degrees as well finds nothing. The -2 in
        // the imaginary part checks that amplitudes come out positive.
        variable("GR1", "GENERAL-RESPONSE", 0.0f, 0.0f, f_, {0.0f, 1.0f, 0.0f}, {-2.0f, 0.0f, 0.0f});
        // ROLL and ROLLX hold the same values, so just the name can make their curves differ.
        variable("ROLL", "RIGID-MOTION", 0.0f, 0.0f, f_, {0.1f, 0.1f, 0.1f}, {0.0f, 0.0f, 0.0f});
        variable("ROLLX", "RIGID-MOTION", 0.0f, 0.0f, f_, {0.1f, 0.1f, 0.1f}, {0.0f, 0.0f, 0.0f});
        // A real-valued one.
        std::string type = "RIGID-MOTION    ", text = stores_test::lines3("Real");
        std::int32_t cpx = 0, st = 0, n = 3;
        float depth = 0.0f;
        // The zero in cpx marks the variable as real-valued. This call creates it and has to
        // precede RSTRDS, which adds the points; imaginary parts are passed all the same, as
        // zeros.
        RSTRCA("PUT", "SURGE", type, text, cpx, depth, st);
        const std::vector<float> re = {1, 2, 3}, im = {0, 0, 0};
        RSTRDS("SURGE", 0.0f, 0.0f, n, f_, re, im, st);
        ASSERT_EQ(st, 0);
        // Drops what the storing may have shown, so that a test can require a drawing to show no
        // message.
        shown_.clear();
    }
    std::int32_t show(std::vector<std::string> names, std::vector<float> dirs, std::vector<float> froudes = {},
                      std::vector<std::string> bodies = {}) {
        // No test expects -7, so a call that leaves the status untouched is noticed.
        std::int32_t status = -7;
        DISTRF(static_cast<std::int32_t>(bodies.size()), bodies, static_cast<std::int32_t>(names.size()), names,
               static_cast<std::int32_t>(dirs.size()), dirs, static_cast<std::int32_t>(froudes.size()), froudes,
               status);
        return status;
    }
    // The settings persist between calls of show(), so a test that changes its mind must set them
    // again; leaving out units brings them back to 1.
    static void settings(std::int32_t abscissa, std::int32_t values, std::int32_t units = 1) {
        HXCHIC("ABSCISSA AXIS", abscissa);
        HXCHIC("ORDINATE VALUES", values);
        HXCHIC("ORDINATE UNITS", units);
    }
    std::vector<float> f_;
};

TEST_F(TransferGraphs, AmplitudesPerVariableDirectionAndFroudeNumber) {
    settings(1, 1);
    // NONE does not exist and GR1 has nothing at 90 degrees. Such combinations are passed over
    // without a message and without raising the status, unlike the stored curves of the short-term
    // graphs.
    EXPECT_EQ(show({"HEAVE", "GR1", "NONE"}, {0.0f, 90.0f}), 0);
    ASSERT_EQ(graph->labels(), (std::vector<std::string>{"HEAVE  Dir=0.0", "HEAVE  Dir=90.0", "Variable GR1  Dir=0.0"}));
    EXPECT_EQ(graph->curves[0].x, f_);
    EXPECT_EQ(graph->curves[0].y, (std::vector<float>{5.0f, 0.0f, 1.0f}));
    // sqrt(2) and not 2: without a list of Froude numbers, the values for Froude number 0 are
    // drawn.
    EXPECT_FLOAT_EQ(graph->curves[1].y[0], static_cast<float>(std::sqrt(2.0)));
    EXPECT_EQ(graph->curves[2].y, (std::vector<float>{2.0f, 1.0f, 0.0f}));
    EXPECT_EQ(graph->title_lines[5], "Amplitude of Response Variable");
    EXPECT_EQ(graph->axis_titles["Y"], "Amplitude");
    EXPECT_TRUE(shown_.empty());
    // With bodies and Froude numbers the labels name them.
    graph->curves.clear();
    EXPECT_EQ(show({"HEAVE"}, {90.0f}, {0.0f, 0.2f}, {"SHIP"}), 0);
    EXPECT_EQ(graph->labels(), (std::vector<std::string>{"SHIP:  HEAVE  Dir=90.0  Fro=0.00", "SHIP:  HEAVE  Dir=90.0  Fro=0.20"}));
    EXPECT_EQ(graph->curves[1].y, (std::vector<float>{2.0f, 2.0f, 2.0f}));
    EXPECT_EQ(current(), 2);
}

TEST_F(TransferGraphs, RotationsInDegreesOnlyByTheirExactNames) {
    settings(1, 1, 2);
    EXPECT_EQ(show({"ROLL", "ROLLX"}, {0.0f}), 0);
    ASSERT_EQ(graph->curves.size(), 2u);
    // 0.1 rad is 5.73 degrees. ROLLX merely begins with ROLL and must keep its 0.1.
    EXPECT_NEAR(graph->curves[0].y[0], 0.1 * 180.0 / kPi, 1e-4);
    EXPECT_FLOAT_EQ(graph->curves[1].y[0], 0.1f);
    // A variable of small amplitudes gets the range 0 to 1.
    EXPECT_TRUE(graph->limits.empty());
    graph->curves.clear();
    // The largest amplitude is 1e-5, while the 0.1 drawn above left the axis limits unset.
    variable("TINY", "RIGID-MOTION", 0.0f, 0.0f, f_, {1e-5f, 0, 0}, {0, 0, 0});
    settings(1, 1);
    EXPECT_EQ(show({"TINY"}, {0.0f}), 0);
    EXPECT_FLOAT_EQ(graph->limits["Y"].high, 1.0f);
    EXPECT_FLOAT_EQ(graph->limits["Y"].step, 0.25f);
}

TEST_F(TransferGraphs, AbscissaKinds) {
    // The speed belonging to Froude number 0.2 for a length of 100: 0.2 * sqrt(981), about 6.26
    // m/s.
    const double g = 9.81, u = 0.2 * std::sqrt(g * 100.0);
    struct Case {
        std::int32_t kind;
        const char* title;
        std::vector<double> x;
        std::vector<float> y;
    };
    // At 90 degrees the cosine vanishes, so the encounter frequencies equal the stored ones. The
    // amplitude is 2 at every point, so these cases cannot show whether ordinates follow their
    // points; the two drawings after the loop cover both gaps.
    const Case cases[] = {
        {2, "Wave period (seconds)", {2 * kPi / 2.0, 2 * kPi / 1.0, 2 * kPi / 0.5}, {2, 2, 2}},
        {4, "Angular Frequency of Encounter (rad/s)",
         {0.5 + 0.25 * u * std::cos(kPi / 2) / g, 1.0 + u * std::cos(kPi / 2) / g, 2 + 4 * u * std::cos(kPi / 2) / g},
         {2, 2, 2}},
        {5, "Frequency (Hz)", {0.5 / (2 * kPi), 1.0 / (2 * kPi), 2.0 / (2 * kPi)}, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        graph->curves.clear();
        settings(c.kind, 1);
        EXPECT_EQ(show({"HEAVE"}, {90.0f}, {0.2f}), 0) << c.kind;
        ASSERT_EQ(graph->curves.size(), 1u) << c.kind;
        for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(graph->curves[0].x[k], c.x[k], 1e-4) << c.kind << " " << k;
        EXPECT_EQ(graph->axis_titles["X"], c.title);
    }
    // Periods of an uneven curve: the amplitudes follow their points.
    graph->curves.clear();
    settings(2, 1);
    EXPECT_EQ(show({"HEAVE"}, {0.0f}), 0);
    // The stored amplitudes 5, 0, 1 reversed, because the lowest frequency has the longest period.
    EXPECT_EQ(graph->curves[0].y, (std::vector<float>{1.0f, 0.0f, 5.0f}));
    // Encounter frequencies at 0 degrees with forward speed.
    graph->curves.clear();
    settings(4, 1);
    // HEAVE has forward speed at 90 degrees alone, so a variable with Froude number 0.2 at 0
    // degrees is added.
    variable("PITCH", "RIGID-MOTION", 0.0f, 0.2f, f_, {1, 1, 1}, {0, 0, 0});
    EXPECT_EQ(show({"PITCH"}, {0.0f}, {0.2f}), 0);
    // 2 + 4 * 6.26 / 9.81, about 4.55 rad/s.
    EXPECT_NEAR(graph->curves[0].x[2], 2.0 + 4.0 * u / g, 1e-4);
}

TEST_F(TransferGraphs, PhaseAboveAmplitudeBelowTheUserTitles) {
    settings(1, 2);
    graph->title_lines[1] = "Project";
    graph->title_lines[3] = "Run 7";
    // The real-valued SURGE is passed over; only the first complex one is drawn.
    EXPECT_EQ(show({"SURGE", "HEAVE", "GR1"}, {0.0f, 90.0f}), 0);
    // The amplitude gets the lower half, ending at 0.5, and the phase the upper half, starting
    // there. The third entry restores the full area, without which a later graph would be squeezed
    // into one half.
    ASSERT_EQ(graph->viewports.size(), 3u);
    EXPECT_EQ(graph->viewports[0].first, "KAVENTOR GRAPH");
    EXPECT_EQ(graph->viewports[0].second, response_graphs::amplitude_viewport(2));
    EXPECT_FLOAT_EQ(graph->viewports[0].second[3], 0.5f);
    EXPECT_EQ(graph->viewports[1].first, "PHASE");
    EXPECT_FLOAT_EQ(graph->viewports[1].second[2], 0.5f);
    EXPECT_EQ(graph->viewports[2].second, (std::array<float, 4>{0, 1, 0, 1}));
    // One amplitude and one phase curve, for HEAVE at 0 degrees: the second direction and GR1 are
    // not drawn. The amplitude comes first.
    ASSERT_EQ(graph->curves.size(), 2u);
    EXPECT_EQ(graph->curves[0].label, "");
    EXPECT_EQ(graph->curves[0].y, (std::vector<float>{5.0f, 0.0f, 1.0f}));
    // atan2(4, 3); zero amplitude; atan2(0, -1) = 180.
    const std::vector<float>& phase = graph->curves[1].y;
    ASSERT_EQ(phase.size(), 3u);
    EXPECT_NEAR(phase[0], std::atan2(4.0, 3.0) * 180.0 / kPi, 1e-4);
    EXPECT_EQ(phase[1], 0.0f);
    EXPECT_FLOAT_EQ(phase[2], 180.0f);
    EXPECT_EQ(graph->draws, 2);
    EXPECT_EQ(graph->title_lines[1], "Project");
    EXPECT_EQ(graph->title_lines[3], "Run 7");
    EXPECT_EQ(graph->title_lines[5], "Phase and Amplitude of Response Variable: HEAVE");
    EXPECT_EQ(graph->title_lines[6], "for Direction: 0.0");
    // These limits belong to the phase graph, which is drawn last.
    EXPECT_FLOAT_EQ(graph->limits["Y"].low, -180.0f);
    EXPECT_FLOAT_EQ(graph->limits["Y"].step, 90.0f);
    EXPECT_EQ(graph->axis_titles["Y"], "Phase");
    // The amplitude graph is drawn without titles.
    const auto draw = std::find(graph->calls.begin(), graph->calls.end(), "draw");
    // The search stops at the first draw and returns it when nothing is found. Finding "title 1 "
    // before it means that the line was blanked ahead of the amplitude graph; the titles checked
    // above were therefore put back afterwards.
    EXPECT_NE(std::find(graph->calls.begin(), draw, "title 1 "), draw);
    EXPECT_NE(std::find(graph->calls.begin(), draw, "title 5 "), draw);
}

TEST_F(TransferGraphs, RealAndImaginaryPartsOfTheFirstComplexOne) {
    settings(2, 3);
    EXPECT_EQ(show({"SURGE", "HEAVE"}, {0.0f}, {0.0f}, {"SHIP"}), 0);
    ASSERT_EQ(graph->labels(), (std::vector<std::string>{"Real part", "Imaginary part"}));
    EXPECT_EQ(graph->curves[0].y, (std::vector<float>{-1.0f, 0.0f, 3.0f}));  // periods rise
    // The imaginary parts 4, 0, 0 are reversed together with the real parts.
    EXPECT_EQ(graph->curves[1].y, (std::vector<float>{0.0f, 0.0f, 4.0f}));
    EXPECT_EQ(graph->axis_titles["Y"], "Real / Imaginary part");
    EXPECT_EQ(graph->title_lines[5], "Real and Imaginary part of Response Variable: HEAVE");
    // The library keeps 60 characters of a title line.
    EXPECT_EQ(graph->title_lines[6], std::string("for Direction: 0.0 and Froude number:          0.00 and Body: SHIP").substr(0, 60));
    // Nothing complex: nothing displayed.
    graph->curves.clear();
    EXPECT_EQ(show({"SURGE"}, {0.0f}), -1);
    EXPECT_TRUE(shown("No Response variable is displayed"));
}

TEST_F(TransferGraphs, RefusedCurvesAreCounted) {
    settings(1, 1);
    // Lets the fake accept a single curve: direction 0 is taken, 90 is refused and raises the
    // status to 1.
    graph->most_curves = 1;
    EXPECT_EQ(show({"HEAVE"}, {0.0f, 90.0f}, {0.0f}, {"SHIP"}), 1);
    EXPECT_TRUE(shown("Too many curves. Display of HEAVE     90.0  0.00 in body SHIP     ignored"));
}

TEST_F(TransferGraphs, SectionalForceDiagramPerFrequency) {
    for (const char* name : {"SECL12", "SECL22", "SECL32"}) {
        // The fifth character of the name is the section number. Section a holds a, 2a and 3a at
        // the three frequencies, so both section and frequency can be read from a value.
        const float a = name[4] == '1' ? 1.0f : name[4] == '2' ? 2.0f : 3.0f;
        variable(name, "SECTIONAL-FORCE", 30.0f, 0.0f, f_, {a, 2 * a, 3 * a}, {0, 0, 0});
    }
    // Section 4 holds no value at 1.0 rad/s: a gap; section 5 has no transfer function.
    variable("SECL42", "SECTIONAL-FORCE", 30.0f, 0.0f, {0.5f, 2.0f}, {4, 4}, {0, 0});
    const std::vector<float> freqs = {0.5f, 1.0f};
    std::int32_t status = -7;
    // Force component 2, the last digit of the stored names, at 30 degrees for sections 1 to 4 and
    // without Froude numbers.
    DISTFS(0, {}, 2, freqs, 2, 30.0f, 1, 4, 0, {}, status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(graph->labels(), (std::vector<std::string>{"Freq=0.500", "Freq=1.000"}));
    EXPECT_EQ(graph->curves[0].x, (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(graph->curves[1].x, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(graph->curves[0].y, (std::vector<float>{1, 2, 3, 4}));
    // The second value of sections 1, 2 and 3. Section 4 exists but has no point at 1.0 rad/s,
    // which costs the curve one point and not the whole frequency.
    EXPECT_EQ(graph->curves[1].y, (std::vector<float>{2, 4, 6}));
    EXPECT_EQ(graph->axis_titles["Y"], "Shear force in Y direction");
    EXPECT_EQ(graph->legend_title, "Sectional Force Diagram");
    EXPECT_EQ(graph->title_lines[6], "Shear force in Y direction for Direction 30.0");
    // A section without its transfer function drops the frequency; no curve at all,
    // or sections upside down, display nothing.
    for (const auto& [lower, upper] : {std::pair{1, 5}, std::pair{4, 1}}) {
        // Cleared on each pass, so that the message must come from the current call.
        shown_.clear();
        DISTFS(0, {}, 2, freqs, 2, 30.0f, lower, upper, 0, {}, status);
        EXPECT_EQ(status, -1);
        EXPECT_TRUE(shown("No Sectional force diagram is displayed"));
    }
    // The upper section lies beyond 999, so the range is refused with a message of its own.
    DISTFS(0, {}, 2, freqs, 2, 30.0f, 998, 1001, 0, {}, status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(shown("the sections run from 0 to 999, not 998 to 1001"));
}

}  // namespace
