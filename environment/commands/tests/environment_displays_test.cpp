// environment/commands/tests/environment_displays_test.cpp
//
// DISPLAY of wave spectra, earthquake spectra, wave spreading functions and S-N curves
// on the environment graph display: what each display hands to the graph (the points
// of its curves, the parameter block, the titles), checked against closed forms
// written here (periods, deep-water wave lengths, cosine-power weights and their
// sector integrals, the S-N curve points), and the refusals of the display command.
// The drawing goes to the dummy device; the curves are read back from the graph data
// store, which the drawing leaves as it was drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "drawing/device_list.hpp"
#include "drawing/graph_store.hpp"
#include "drawing/library_state.hpp"
#include "environment/commands/environment_displays.hpp"
#include "environment/commands/tests/env_commands_fixture.hpp"
#include "environment/library/function_table.hpp"
#include "graphics/drivers/driver_table.hpp"
#include "graphics/graphs/graph_state.hpp"
#include "graphics/kernel/package_state.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/core/command_status.hpp"
#include "toolkit/core/hooks.hpp"

namespace {

using envcmd_test::EnvironmentCommands;

// One curve of the graph: its legend and points.
struct Drawn {
    std::string legend;
    // Parallel arrays: point i is (x[i], y[i]), in the order in which the graph holds them.
    std::vector<float> x, y;
    // Curve type of the graph's slot; the sector weights of a spreading function have type 2, a
    // histogram.
    std::int32_t type = 0;
};

// The graphics package and the drawing library as the initiate step starts them, the
// display device the dummy device; and their end.
void start_drawing() {
    // The state reset here is shared by the tests of one process, so it is put back before KTINIT
    // starts the library. The drivers are installed after the package reset and the display
    // routines bound after the reset of the displays; the other way round the resets would come
    // after the set-up they precede.
    graphics::reset_package();
    graphics::install_drivers();
    drawing::reset_library();
    drawing::reset_device_list();
    graphs::reset_graph_module();
    envcmd::reset_environment_displays();
    envcmd::bind_display_routines();
    std::int32_t status = 9;
    KTINIT("TARVIK", "4.0-03", "BREXO PROG VERS DATE", 18, status);
    // A failed start leaves this function before the device settings are made. The 9 set above
    // makes sure that a status never written does not pass for success.
    ASSERT_EQ(status, 0);
    // Destination 1 sends drawings to the display device, here device 1, the dummy device. A test
    // that wants the plot device sets the destination to 2.
    HXCHIC("DISP DEVICE", 1);
    HXCHIC("DISP DESTINA", 1);
}

void end_drawing() {
    // The library is ended first, while its state still exists; the resets then clear what is left
    // for the next test.
    KTEXIT();
    drawing::reset_library();
    drawing::reset_device_list();
    graphics::reset_package();
    envcmd::reset_environment_displays();
}

// Stores functions and curves straight in the database, runs one display routine between graph
// set-up and finish, and reads the result from the graph data store. The readers look at whatever
// the last display left there, so they have to be called after display() and before the next one.
class EnvDisplays : public EnvironmentCommands {
protected:
    void SetUp() override {
        EnvironmentCommands::SetUp();
        // Comes after the base SetUp because it writes settings, which need the open model
        // database.
        start_drawing();
        shown_.clear();
    }
    void TearDown() override {
        // The reverse order of SetUp: the drawing library ends while the model database is still
        // open.
        end_drawing();
        EnvironmentCommands::TearDown();
    }

    // A function of FUN with its type, parameters, texts and points.
    void function(const std::string& name, const std::string& type, const std::vector<float>& parameters,
                  const std::vector<float>& x = {}, const std::vector<float>& y = {},
                  const std::string& description = "Description", const std::string& abscissa = "Omega",
                  const std::string& ordinate = "Spectral density") {
        envcmd::FunctionData f;
        // The function table is keyed by names of 8 characters. The padded name is also what the
        // points are stored under, so both steps must use f.name.
        f.name = envcmd::padded(name, 8);
        f.type = type;
        f.parameters = parameters;
        // Text 0 becomes the second title line of a spreading display; texts 1 and 2 become the
        // titles of the abscissa and the ordinate.
        f.set_text(0, description);
        f.set_text(1, abscissa);
        f.set_text(2, ordinate);
        ASSERT_TRUE(envcmd::put_function(f));
        std::int32_t ierr = 0;
        // A function given no points is stored without any, which is how the tests get spectra
        // that "have not been calculated".
        if (!x.empty()) QVFUNV(f.name, static_cast<std::int32_t>(x.size()), x, y, ierr);
        ASSERT_EQ(ierr, 0);
    }
    // A wave spectrum of eight points with its parameter words.
    void spectrum(const std::string& name, const std::string& type, const std::vector<float>& words) {
        std::vector<float> omega, density;
        for (int i = 1; i <= 8; ++i) {
            // Omega runs from 0.2 to 1.6 in steps of 0.2 while the density runs from 1 to 8. The
            // tests that use this care about the parameter words, not the shape.
            omega.push_back(0.2f * static_cast<float>(i));
            density.push_back(static_cast<float>(i));
        }
        function(name, type, words, omega, density);
    }

    // Runs a display routine between the graph set-up and its end.
    std::int32_t display(const std::function<void(std::int32_t&)>& routine) {
        // The bracket lasts until the function returns, so set-up, drawing and finish run inside
        // it.
        envcmd::ModuleBracket bracket;
        std::int32_t status = 9;
        QVDBEG(status);
        EXPECT_EQ(status, 0);
        // The graph was not begun, so there is nothing to finish. 99 differs from the -1, 0, 1 and
        // 2 that the tests expect.
        if (status != 0) return 99;
        routine(status);
        // Finishing does not clear the data store, so curves(), block() and the titles can be read
        // afterwards.
        envcmd::finish_display();
        return status;
    }
    // The display routines for lists of names answer 0 when every name is drawn, the number of
    // names left out when some are, and -1 when no curve is drawn at all.
    std::int32_t sn(const std::vector<std::string>& names) {
        return display([&](std::int32_t& st) { QVDSNC(static_cast<std::int32_t>(names.size()), names, st); });
    }
    std::int32_t spectra(const std::vector<std::string>& names) {
        return display([&](std::int32_t& st) { QVDWSP(static_cast<std::int32_t>(names.size()), names, st); });
    }
    // The spacing is in degrees and applies to cosine-power functions; the tests pass 0 for
    // functions with points of their own.
    std::int32_t spreading(const std::string& name, float spacing) {
        return display([&](std::int32_t& st) { QVDWSF(name, spacing, st); });
    }

    // The curves of the environment graph display "OKLAV GRAPH" (graph display 2).
    std::vector<Drawn> curves() const {
        std::vector<Drawn> out;
        const drawing::KoltraGraphOptions& o = drawing::graph_state().options[2];
        // Slots count from 1. A slot does not hold the curve itself: it names the graph record
        // that has the legend and the two data sets.
        for (std::int32_t k = 1; k <= o.curve_count; ++k) {
            const drawing::KoltraCurveSlot& c = o.curves[static_cast<std::size_t>(k)];
            const drawing::KoltraGraphRecord& r = drawing::graph_state().records.records[static_cast<std::size_t>(c.graph_record)];
            Drawn d;
            d.legend = std::string(services::trim_trailing(services::view_of(r.legend)));
            d.type = c.curve_type;
            // The x and y sets are read in the same way, each into its own vector of d, so d may
            // be copied into the result only after this loop.
            for (auto [set, values] : {std::pair{r.x_set, &d.x}, std::pair{r.y_set, &d.y}}) {
                values->resize(static_cast<std::size_t>(KTGLEN(set)));
                std::int32_t n = static_cast<std::int32_t>(values->size()), st = 0;
                // An empty set is not read and leaves an empty vector.
                if (n > 0) KTGGET(set, 1, n, *values, st);
            }
            out.push_back(d);
        }
        return out;
    }
    // The parameter block placed on the graph, its lines without trailing blanks.
    std::vector<std::string> block() const {
        const drawing::KoltraGraphOptions& o = drawing::graph_state().options[2];
        std::vector<std::string> out;
        // The lines count from 1 in the store and from 0 in the result, so the heading is
        // block().front().
        for (std::int32_t k = 1; k <= o.plot_text_count; ++k)
            out.emplace_back(services::trim_trailing(services::view_of(o.plot_texts[static_cast<std::size_t>(k)])));
        return out;
    }
    // k is the index in the library's own title array; the displays put the main title at 5 and
    // the description at 6.
    std::string title(std::int32_t k) const {
        return std::string(services::trim_trailing(services::view_of(drawing::library_state().user_titles[static_cast<std::size_t>(k)])));
    }
    // Axis 0 is the abscissa and axis 1 the ordinate.
    std::string axis_title(std::size_t axis) const {
        return std::string(services::trim_trailing(services::view_of(drawing::graph_state().options[2].axes[axis].title)));
    }
    // The labels of the block's parameter lines (their first eight characters).
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        const std::vector<std::string> b = block();
        // Starts at 1 to pass over the heading: "Hs               4.5" gives "Hs". An empty block
        // gives no labels.
        for (std::size_t k = 1; k < b.size(); ++k) out.emplace_back(services::trim_trailing(b[k].substr(0, 8)));
        return out;
    }
};

// --- Wave spectra ------------------------------------------------------------------------

TEST_F(EnvDisplays, OneGammaSpectrumListsItsParameters) {
    // The first word, 201, does not appear in the block. The labels start with the second word, so
    // Hs is 4.5 and the last two, 5 and 4, carry the labels l and n of the Gamma form.
    spectrum("GAM", "WAV-SPC-GAMMA", {201, 4.5f, 8.0f, 0.9f, 5.0f, 4.0f});
    EXPECT_EQ(spectra({"GAM"}), 0);
    ASSERT_FALSE(block().empty());
    EXPECT_EQ(block().front(), "Parameter values");
    EXPECT_EQ(labels(), (std::vector<std::string>{"Hs", "Tz", "Omega-P", "l", "n"}));
    EXPECT_EQ(block()[1], "Hs               4.5");
    EXPECT_EQ(title(5), "Wave Spectrum");
    EXPECT_EQ(axis_title(0), "Omega");
    EXPECT_EQ(axis_title(1), "Spectral density");
}

TEST_F(EnvDisplays, SpectraShareTheParametersThatAreIdentical) {
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, std::vector<float>>> spectra;
        std::vector<std::string> labels;
    };
    // Words 1 to 7, counted from 0, carry the labels Hs, Tz, Omega-P, Alpha, Gamma, Sigma-A and
    // Sigma-B in this order. The cases below tell by a missing label which word was found to
    // differ.
    const std::vector<float> jonswap = {201, 3.0f, 7.0f, 0.9f, 0.01f, 3.3f, 0.07f, 0.09f};
    std::vector<float> other_hs = jonswap;
    other_hs[1] = 4.0f;
    // Four words, of which three have labels. The comparison must stop there and not read past the
    // end of the shorter vector, so the expected list ends at Omega-P.
    std::vector<float> short_one(jonswap.begin(), jonswap.begin() + 4);
    std::vector<float> close = jonswap, far = jonswap;
    close[4] = 1.0e-10f;  // against 5e-7 below: both tiny, their difference below 1e-6
    far[4] = 5.0e-7f;
    // The difference of 0.5 is far above 1e-6, but relative to a million it is 5e-7, so Tz still
    // counts as identical. 100 against 100.001 differs by 1e-5 of its size, and therefore Omega-P
    // is missing from the expected labels.
    close[2] = 1000000.0f;  // against 1000000.5: by their ratio
    far[2] = 1000000.5f;
    close[3] = 100.0f;  // against 100.001: they differ
    far[3] = 100.001f;
    const Case cases[] = {
        {"JONSWAP spectra differing in Hs",
         {{"WAV-SPC-JONSWAP", jonswap}, {"WAV-SPC-JONSWAP", other_hs}},
         {"Tz", "Omega-P", "Alpha", "Gamma", "Sigma-A", "Sigma-B"}},
        {"a Gamma spectrum first never lists words 5 and 6",
         {{"WAV-SPC-GAMMA", jonswap}, {"WAV-SPC-JONSWAP", jonswap}},
         {"Hs", "Tz", "Omega-P", "Sigma-A", "Sigma-B"}},
        {"vectors of different lengths compare over the shorter",
         {{"WAV-SPC-JONSWAP", jonswap}, {"WAV-SPC-JONSWAP", short_one}},
         {"Hs", "Tz", "Omega-P"}},
        {"tiny and large words", {{"WAV-SPC-JONSWAP", close}, {"WAV-SPC-JONSWAP", far}},
         {"Hs", "Tz", "Alpha", "Gamma", "Sigma-A", "Sigma-B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        for (std::size_t k = 0; k < c.spectra.size(); ++k) {
            // Gives S1J and S2J for the first case, S1a and S2a for the second. The first letters
            // of the case names differ, so a case never reuses the functions of another.
            const std::string name = std::string("S") + std::to_string(names.size() + 1) + c.name.substr(0, 1);
            spectrum(name, c.spectra[k].first, c.spectra[k].second);
            names.push_back(name);
        }
        EXPECT_EQ(spectra(names), 0);
        ASSERT_FALSE(block().empty());
        // With several spectra the heading changes from "Parameter values" to "Identical
        // parameters", as the block then lists just what they share.
        EXPECT_EQ(block().front(), "Identical parameters");
        EXPECT_EQ(labels(), c.labels);
    }
}

TEST_F(EnvDisplays, SpectrumWithoutPointsOrNameIsSkipped) {
    function("EMPTY", "WAV-SPC-JONSWAP", {0, 3, 7});
    // With its one spectrum left out nothing remains to draw, hence -1. In the second call GOOD is
    // drawn and the missing name alone is counted, hence 1.
    EXPECT_EQ(spectra({"EMPTY"}), -1);
    EXPECT_TRUE(shown("Wave spectrum EMPTY    has not been calculated."));
    EXPECT_TRUE(shown("No wave spectrum is displayed"));
    spectrum("GOOD", "WAV-SPC-JONSWAP", {201, 3, 7});
    shown_.clear();
    EXPECT_EQ(spectra({"NONE", "GOOD"}), 1);
    EXPECT_TRUE(shown("Wave spectrum NONE     does not exist."));
    EXPECT_EQ(curves().size(), 1u);
}

TEST_F(EnvDisplays, PeriodsAndWaveLengthsRiseAndLeaveOutZeroFrequency) {
    // Zero frequency has no finite period or wave length, so four of the five points remain.
    // Period and length fall as omega rises, so the points have to be turned round: omega 2, 1,
    // 0.5, 0.25 gives periods 3.14, 6.28, 12.57, 25.13 with densities 4, 3, 2, 1.
    const std::vector<float> omega = {0.0f, 0.25f, 0.5f, 1.0f, 2.0f}, density = {9, 1, 2, 3, 4};
    function("SPEC", "WAV-SPC-JONSWAP", {5, 3, 7}, omega, density);
    struct Case {
        std::int32_t kind;
        std::function<double(double)> abscissa;
        std::string title;
    };
    const double g = 9.81;
    // Kind 2 is the period 2 pi / w and kind 3 the deep-water wave length 2 pi g / w^2. At w = 1
    // the length is 61.6 m and at w = 0.25 it is 986 m.
    const Case cases[] = {{2, [](double w) { return 2 * std::numbers::pi / w; }, "Wave period (seconds)"},
                          {3, [g](double w) { return 2 * std::numbers::pi * g / (w * w); }, "Wave length (m)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The display takes the kind of abscissa from this setting, so it must be stored before
        // the call. It also replaces the function's own axis title "Omega".
        HXCHIC("ABSCISSA AXIS", c.kind);
        shown_.clear();
        // A point left out gives a message but is no failure: the spectrum is still drawn and the
        // status stays 0.
        EXPECT_EQ(spectra({"SPEC"}), 0);
        EXPECT_TRUE(shown("Points at zero frequency left out of wave spectrum SPEC"));
        const std::vector<Drawn> d = curves();
        ASSERT_EQ(d.size(), 1u);
        ASSERT_EQ(d[0].x.size(), 4u);
        // Rising, each with the density of its frequency.
        for (std::size_t i = 0; i < 4; ++i) {
            // The stored frequencies rise and the drawn abscissas do too, so drawn point 0 belongs
            // to omega[4] and drawn point 3 to omega[1]; omega[0] is the zero frequency.
            const std::size_t j = 4 - i;  // the point of omega[j]
            EXPECT_NEAR(d[0].x[i], c.abscissa(omega[j]), 1e-4 * c.abscissa(omega[j])) << i;
            EXPECT_EQ(d[0].y[i], density[j]) << i;
            if (i > 0) { EXPECT_GT(d[0].x[i], d[0].x[i - 1]); }
        }
        EXPECT_EQ(axis_title(0), c.title);
    }
}

// --- Earthquake spectra ------------------------------------------------------------------

TEST_F(EnvDisplays, EarthquakeSpectraOnLogarithmicAxes) {
    function("EQ1", "EQU-SPC", {3}, {0.1f, 1.0f, 10.0f}, {1, 2, 3}, "Quake", "Period (s)", "Acceleration");
    // Has a record but no points, while EQX in the list below has no record at all. Both are left
    // out with messages of their own, which makes the status 2, and EQ1 is still drawn.
    function("EQ0", "EQU-SPC", {0});
    const std::vector<std::string> names = {"EQ1", "EQ0", "EQX"};
    EXPECT_EQ(display([&](std::int32_t& st) { QVDEQS(3, names, st); }), 2);
    EXPECT_TRUE(shown("Earthquake spectrum EQ0      has not been calculated."));
    EXPECT_TRUE(shown("Earthquake spectrum EQX      does not exist."));
    const drawing::KoltraGraphOptions& o = drawing::graph_state().options[2];
    // Both axes must be logarithmic, unlike the linear frequency axis on which wave spectra are
    // checked by value; the test abscissas 0.1, 1 and 10 are one decade apart.
    EXPECT_TRUE(o.axes[0].logarithmic);
    EXPECT_TRUE(o.axes[1].logarithmic);
    EXPECT_EQ(axis_title(0), "Period (s)");
    EXPECT_EQ(title(5), "Earthquake Spectrum");
    EXPECT_EQ(curves().size(), 1u);
}

// --- Spreading functions -----------------------------------------------------------------

TEST_F(EnvDisplays, CosinePowerPointsAndSpacings) {
    struct Case {
        std::int32_t power;
        float spacing;
        std::vector<float> theta, weight;
    };
    // The weights are cos^2 at the points divided by their sum. At 45 degrees the values are 0,
    // 0.5, 1, 0.5, 0 with sum 2, which gives 0.25, 0.5, 0.25; at 90 degrees the middle point alone
    // is not zero and gets the weight 1.
    const Case cases[] = {
        {2, 90.0f, {-90, 0, 90}, {0, 1, 0}},
        {2, 45.0f, {-90, -45, 0, 45, 90}, {0, 0.25f, 0.5f, 0.25f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spacing);
        function("COS", "WAV-SPR-COS", {static_cast<float>(c.power)});
        EXPECT_EQ(spreading("COS", c.spacing), 0);
        const std::vector<Drawn> d = curves();
        // A cosine-power function gives two curves over the same directions: the normalised point
        // values first, then the sector weights.
        ASSERT_EQ(d.size(), 2u);
        EXPECT_EQ(d[0].x, c.theta);
        ASSERT_EQ(d[0].y.size(), c.weight.size());
        for (std::size_t i = 0; i < c.weight.size(); ++i) EXPECT_NEAR(d[0].y[i], c.weight[i], 1e-6) << i;
        EXPECT_EQ(d[1].type, 2);  // the sector weights as a histogram
        EXPECT_EQ(d[1].x, c.theta);
    }
    EXPECT_EQ(title(5), "Wave Spreading function: COS, Cos**2");
    EXPECT_EQ(title(6), "Description");
    EXPECT_EQ(axis_title(0), "Relative wave direction (Deg)");
    // The smallest spacing is refused; one degree gives -90, -89, ... 90.
    shown_.clear();
    // The limit itself is refused, not just spacings below it: 0.5027933 is the value that the
    // message prints as 0.502793. The next spacing tried, one degree, is accepted.
    EXPECT_EQ(spreading("COS", 0.5027933f), -1);
    EXPECT_TRUE(shown("Spacing too small. Max value is: 0.502793"));
    EXPECT_TRUE(shown("Cannot display wave spreading function: COS"));
    EXPECT_EQ(spreading("COS", 1.0f), 0);
    const std::vector<Drawn> d = curves();
    ASSERT_EQ(d[0].x.size(), 181u);
    // Compared for equality, since whole degrees are exact in a float. Directions built by
    // repeated adding of a rounded step could drift and fail here for other spacings.
    for (std::size_t i = 0; i < 181; ++i) EXPECT_EQ(d[0].x[i], -90.0f + static_cast<float>(i));
    shown_.clear();
    EXPECT_EQ(spreading("MISSING", 30.0f), -1);
    EXPECT_TRUE(shown("Wave spreading function MISSING does not exist."));
}

TEST_F(EnvDisplays, CosinePowerWeightsAgreeWithClosedFormAndSectorIntegrals) {
    for (std::int32_t power : {1, 4, 7}) {
        // 11 does not divide the half circle evenly, so the directions are taken from the drawn
        // curve and not worked out here; the weights are then computed for whatever directions the
        // display chose.
        for (float spacing : {7.5f, 11.0f, 30.0f}) {
            SCOPED_TRACE(std::to_string(power) + " at " + std::to_string(spacing));
            function("COSN", "WAV-SPR-COS", {static_cast<float>(power)});
            ASSERT_EQ(spreading("COSN", spacing), 0);
            const std::vector<Drawn> d = curves();
            ASSERT_EQ(d.size(), 2u);
            const std::vector<float>& theta = d[0].x;
            // The points: |cos t|^n normalised over the points, written out here.
            double sum = 0.0;
            // The first and last points are left out of the sum and of the comparison. Where they
            // stand at -90 and 90 degrees their cosine is zero and they would add nothing.
            for (std::size_t i = 1; i + 1 < theta.size(); ++i) sum += std::pow(std::fabs(std::cos(theta[i] * std::numbers::pi / 180.0)), power);
            for (std::size_t i = 1; i + 1 < theta.size(); ++i) {
                const double w = std::pow(std::fabs(std::cos(theta[i] * std::numbers::pi / 180.0)), power) / sum;
                EXPECT_NEAR(d[0].y[i], w, 1e-6) << theta[i];
            }
            // The histogram: the share of cos^n in each direction's sector (bounded by
            // the midpoints to its neighbours), integrated numerically.
            auto integral = [power](double a, double b) {
                // Simpson's rule with the weights 1, 4, 2, ..., 4, 1, which needs an even number
                // of steps. The result is in degrees rather than radians, but the division by the
                // total over the half circle cancels the unit.
                const int steps = 2000;
                const double h = (b - a) / steps;
                double s = 0.0;
                for (int k = 0; k <= steps; ++k) {
                    const double t = a + h * k;
                    const double f = std::pow(std::cos(t * std::numbers::pi / 180.0), power);
                    s += (k == 0 || k == steps ? 1.0 : (k % 2 == 1 ? 4.0 : 2.0)) * f;
                }
                return s * h / 3.0;
            };
            const double total = integral(-90.0, 90.0);
            for (std::size_t i = 0; i < theta.size(); ++i) {
                // The outer sectors end at -90 and 90, so the sectors cover the half circle
                // without gaps and the shares add up to 1. With spacing 30 and power 1, direction
                // 0 has the sector from -15 to 15 and the share sin 15 = 0.2588.
                const double lo = i == 0 ? -90.0 : (theta[i - 1] + theta[i]) / 2.0;
                const double hi = i + 1 == theta.size() ? 90.0 : (theta[i] + theta[i + 1]) / 2.0;
                EXPECT_NEAR(d[1].y[i], integral(lo, hi) / total, 1e-6) << theta[i];
            }
        }
    }
}

TEST_F(EnvDisplays, UserSpreadingFunctionInDegrees) {
    // User points are stored in radians and drawn in degrees, so -1 becomes -57.29578. Their
    // weights are drawn as they stand, and there is no histogram beside them.
    function("USR", "WAV-SPR-USER", {}, {-1.0f, 0.0f, 1.0f}, {0.2f, 0.6f, 0.2f});
    EXPECT_EQ(spreading("USR", 0.0f), 0);
    const std::vector<Drawn> d = curves();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_NEAR(d[0].x[0], -57.29578f, 1e-4);
    EXPECT_EQ(d[0].y, (std::vector<float>{0.2f, 0.6f, 0.2f}));
    EXPECT_EQ(title(5), "Wave Spreading function: USR");
    function("NOPTS", "WAV-SPR-USER", {});
    shown_.clear();
    // A function that exists but has no points is refused with a message of its own, different
    // from that for a missing name.
    EXPECT_EQ(spreading("NOPTS", 0.0f), -1);
    EXPECT_TRUE(shown("No points specified for wave spreading function NOPTS"));
}

// --- S-N curves --------------------------------------------------------------------------

class SnDisplays : public EnvDisplays {
protected:
    // An S-N curve record of the ten words and the standard deviation.
    void curve(const std::string& name, const std::array<float, 10>& words, float s = 0.0f) {
        const std::int32_t t = table("SNC.NAM");
        std::int32_t rec = -1, ierr = 0;
        // Makes a new record in the curve table; its number is what the three writes below need.
        RQRECN(t, rec, ierr);
        ASSERT_EQ(ierr, 0);
        std::string key = envcmd::padded(name, 16);
        std::int32_t n16 = 16, nval = 10;
        RQXC1(storage::JPUT, t, rec, field("SNC.NAM"), key, n16);
        // The record routines serve for reading and for writing through the same argument, so they
        // get a local copy and not the caller's constant words.
        std::array<float, 10> par = words;
        RQXRA1(storage::JPUT, t, rec, field("SNC.PAR"), par, 10, nval);
        RQXR1(storage::JPUT, t, rec, field("SNC.SLK"), s);
    }
    // The closed form of the points: N = 10^(logA - m log10 S) at S = 10 S0, S0, S1
    // and 0.1 S of the last segment (or the horizontal tail two decades on).
    static void check_points(const std::array<float, 10>& p, const Drawn& d, float shift = 1.0f) {
        // The ten words in order: slope, stress, log cycles and intercept of the first segment
        // (M0, S0, logN0, logA0), the same four for the second (M1, S1, logN1, logA1), then slope
        // and intercept of the third (M2, logA2). With 3, 100, 6, 12, 5, 0, 0, 16 the points are N
        // = 10^3 at S = 1000, 10^6 at 100 and 10^11 at 10.
        const double m0 = p[0], s0 = p[1], la0 = p[3], m1 = p[4], s1 = p[5], la1 = p[7], m2 = p[8], la2 = p[9];
        std::vector<std::pair<double, double>> expected = {{10 * s0, std::pow(10.0, la0 - m0 * std::log10(10 * s0))},
                                                           {s0, std::pow(10.0, la0 - m0 * std::log10(s0))}};
        // No second intersection: the curve has three points and ends after S0, either in a
        // horizontal tail or on the second branch down to a tenth of S0.
        if (s1 <= 0) {
            // The tail ends at a whole power of ten because the exponent is truncated: logN0 = 6.5
            // gives 8.5, cut to 8, so the last point lies at 10^8.
            if (m1 <= 0) expected.push_back({s0, std::pow(10.0, std::trunc(p[2] + 2.0))});
            else expected.push_back({0.1 * s0, std::pow(10.0, la1 - m1 * std::log10(0.1 * s0))});
        } else {
            // S1 lies on the second and third segments alike; the second segment's slope and
            // intercept are used for it here.
            expected.push_back({s1, std::pow(10.0, la1 - m1 * std::log10(s1))});
            if (m2 <= 0) expected.push_back({s1, std::pow(10.0, std::trunc(p[6] + 2.0))});
            else expected.push_back({0.1 * s1, std::pow(10.0, la2 - m2 * std::log10(0.1 * s1))});
        }
        // Ends the check when the number of points is wrong, as the loop below would otherwise
        // index past the shorter vector.
        ASSERT_EQ(d.x.size(), expected.size()) << d.legend;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Cycles span many decades, so their logarithms are compared; stresses are compared by
            // ratio. The shift multiplies the stresses alone: a mean curve has the same cycles as
            // the deterministic one at higher stresses.
            EXPECT_NEAR(std::log10(d.x[i]), std::log10(expected[i].second), 2e-4) << d.legend << " point " << i;
            EXPECT_NEAR(d.y[i] / (expected[i].first * shift), 1.0, 2e-5) << d.legend << " point " << i;
        }
    }
};

TEST_F(SnDisplays, PointsOfTheBranches) {
    struct Case {
        std::array<float, 10> words;
        std::vector<float> cycles, stresses;
    };
    // In the last case the cycles at S1 are the stored word, 10^7.5. The second branch evaluated
    // there would give 16 - 5 log10(50) = 7.505, more than one per cent higher and outside the
    // tolerance. Its tail ends at 10^9, since 7.5 + 2 is cut to 9.
    const Case cases[] = {
        // No second intersection: 3 points to 0.1 S0 on the second branch.
        {{3, 100, 6, 12, 5, 0, 0, 16, 0, 0}, {1000, 1.0e6f, 1.0e11f}, {1000, 100, 10}},
        // No second branch either: a horizontal piece two decades on.
        {{3, 100, 6.5f, 12.5f, 0, 0, 0, 0, 0, 0}, {std::pow(10.0f, 12.5f - 9.0f), std::pow(10.0f, 6.5f), 1.0e8f},
         {1000, 100, 100}},
        // A second intersection and a horizontal third piece.
        {{3, 100, 6, 12, 5, 50, 7.5f, 16, 0, 0}, {1000, 1.0e6f, std::pow(10.0f, 7.5f), 1.0e9f}, {1000, 100, 50, 50}},
    };
    for (const Case& c : cases) {
        std::vector<float> cycles, stresses;
        // Works on the ten words alone, without a record or a graph, so the branches can be tested
        // apart from the display.
        envcmd::sn_curve_points(c.words, cycles, stresses);
        ASSERT_EQ(cycles.size(), c.cycles.size());
        for (std::size_t i = 0; i < cycles.size(); ++i) {
            EXPECT_NEAR(cycles[i] / c.cycles[i], 1.0f, 1e-5f) << i;
            EXPECT_NEAR(stresses[i] / c.stresses[i], 1.0f, 1e-6f) << i;
        }
    }
}

TEST_F(SnDisplays, StochasticCurveAloneWithItsMeanAndBlock) {
    const std::array<float, 10> p = {3, 100, 6, 12, 5, 0, 0, 16, 0, 0};
    // With logA0 = 12 and a standard deviation of 0.2 the mean curve has logK0 = 12 + 2 * 0.2 =
    // 12.4. On a slope of 3, a rise of 0.4 in log N equals a rise of 0.4 / 3 in log S, and this
    // one factor applies to the whole curve.
    curve("STO", p, 0.2f);
    EXPECT_EQ(sn({"STO"}), 0);
    const std::vector<Drawn> d = curves();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].legend, "STO, Deterministic");
    EXPECT_EQ(d[1].legend, "STO, Stochastic mean");
    check_points(p, d[0]);
    check_points(p, d[1], std::pow(10.0f, 0.4f / 3.0f));  // about 1.359
    // Words that are zero are not listed, here S1, logN1, M2 and logA2; logK0 and S(lK0) close the
    // block.
    EXPECT_EQ(block(), (std::vector<std::string>{"Parameter values",
                                                 "M0              3.0",
                                                 "S0            100.0",
                                                 "logN0           6.0",
                                                 "logA0          12.0",
                                                 "M1              5.0",
                                                 "logA1          16.0",
                                                 "logK0          12.4",
                                                 "S(lK0)          0.2"}));
    EXPECT_EQ(axis_title(0), "Number of cycles");
    EXPECT_EQ(axis_title(1), "Stress");
    EXPECT_EQ(title(5), "SN curve");
    EXPECT_TRUE(drawing::graph_state().options[2].axes[0].logarithmic);
}

TEST_F(SnDisplays, SeveralNamesAndMissingOnes) {
    const std::array<float, 10> p = {3, 100, 6, 12, 5, 0, 0, 16, 0, 0};
    curve("A", p, 0.2f);
    curve("B", p, 0.3f);
    // Both curves have a standard deviation, yet with two names asked for there is one curve per
    // name, with the plain name as legend, no mean curve and no parameter block.
    EXPECT_EQ(sn({"A", "B"}), 0);
    std::vector<Drawn> d = curves();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].legend, "A");
    EXPECT_EQ(d[1].legend, "B");
    EXPECT_TRUE(block().empty());
    // One of two names missing: one curve, one message, and the block of the one
    // read with s = 0 (two names were asked for).
    EXPECT_EQ(sn({"A", "GONE"}), 1);
    EXPECT_TRUE(shown("SN curve GONE     does not exist."));
    d = curves();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].legend, "A");
    const std::vector<std::string> b = block();
    ASSERT_GE(b.size(), 2u);
    // Counted from the end, where these two lines always stand whatever non-zero words precede
    // them. logK0 equals logA0 = 12 because s is taken as 0; the same words displayed alone with s
    // = 0.2 give 12.4.
    EXPECT_EQ(b[b.size() - 2], "logK0          12.0");
    EXPECT_EQ(b.back(), "S(lK0)          0.0");
    shown_.clear();
    EXPECT_EQ(sn({"NONE"}), -1);
    EXPECT_TRUE(shown("No SN curve is displayed"));
}

TEST_F(SnDisplays, LibraryAndUserCurvesFollowTheClosedForm) {
    // Ten curves of the library installed with the model.
    const std::vector<std::string> library = envcmd::list_names("SNC.NAM", " ", 16);
    // Needed for the stride below: with fewer than ten names size / 10 is 0 and the first curve
    // would be tested ten times. With 204 names the stride is 20 and the indices run from 0 to
    // 180.
    ASSERT_GE(library.size(), 10u);
    for (std::size_t k = 0; k < 10; ++k) {
        const std::string name = library[k * (library.size() / 10)];
        SCOPED_TRACE(name);
        ASSERT_EQ(sn({name}), 0);
        // At most ten values come back, so the copy fits into p, and words that are not returned
        // stay 0.
        const std::vector<float> words = array_of("SNC.PAR", find("SNC.NAM", name, 16), 10);
        std::array<float, 10> p{};
        std::copy(words.begin(), words.end(), p.begin());
        const std::vector<Drawn> d = curves();
        ASSERT_FALSE(d.empty());
        // The first curve is the deterministic one; a library curve with a standard deviation may
        // have its mean curve after it, which is not checked here.
        check_points(p, d[0]);
    }
}

}  // namespace

namespace {

TEST_F(SnDisplays, DisplayCommandRefusesAPlotDeviceNoDriverOffers) {
    const std::array<float, 10> p = {3, 100, 6, 12, 5, 0, 0, 16, 0, 0};
    curve("ONE", p);
    names("MName", {"ONE"});
    // A marker that a refused display must leave in place and a successful one must replace.
    HXCHTC("DISPLAY ACTION", "before");
    // A plot device that the device list does not offer (a model made before any
    // plot device existed holds 0): nothing is drawn and nothing recorded.
    HXCHIC("DISP DESTINA", 2);
    HXCHIC("PLOT DEVICE", 0);
    EXPECT_EQ(call(QVCDIS, "Dis+SNC+Acc"), 1);
    EXPECT_TRUE(shown("WARNING: Display device setting is in error"));
    EXPECT_TRUE(shown("No plot device is available. Use SET PLOT."));
    std::string action(20, ' ');
    HXGETC("DISPLAY ACTION", action);
    EXPECT_EQ(envcmd::trimmed(action), "before");
    EXPECT_EQ(drawing::library_state().drawing_state, -1);
    // The neutral plot file is offered: the same command draws into its file.
    HXCHIC("PLOT DEVICE", 13);
    // The file name is put together from prefix, name and the ending .PLO. The prefix is the
    // test's own directory, so the plot file does not land in the working directory.
    HXCHTC("FIL PLO PRFX", path(""));
    HXCHTC("FIL PLO NAME", "ENVPLOT");
    // Cleared so that "Opened plot file:" is known to come from the second command.
    shown_.clear();
    EXPECT_EQ(call(QVCDIS, "Dis+SNC+Acc"), 0);
    EXPECT_TRUE(shown("Opened plot file:"));
    EXPECT_TRUE(std::filesystem::exists(path("ENVPLOT.PLO")));
    HXGETC("DISPLAY ACTION", action);
    EXPECT_EQ(envcmd::trimmed(action), "Dis+SNC+Acc");
}

// An end of the display that the drawing library refuses (here: a drawing begun
// without its display; a display refused before its graph begins none, and ends
// nothing) is reported and fails the command of a batch run.
TEST_F(SnDisplays, RefusedEndOfTheDisplayFailsTheCommand) {
    toolkit::ToolkitHooks& hooks = toolkit::hooks();
    // The hooks are shared by the whole process, so the old function is kept and put back at the
    // end; otherwise later tests would run as if from batch input.
    const auto saved = hooks.commands_from_batch_input;
    hooks.commands_from_batch_input = [] { return true; };
    // Starts the count at zero, so the one failure expected below is the one made here.
    toolkit::reset_command_status();
    {
        // The block ends the bracket before the checks, just as a command routine would have
        // returned by then.
        envcmd::ModuleBracket bracket;
        std::int32_t begun = 9;
        QVDBEG(begun);
        ASSERT_EQ(begun, 0);
        // Begins a drawing directly, without the display it should belong to. This is what makes
        // the library refuse the end that finish_display asks for.
        KTBDRW(begun);
        ASSERT_EQ(begun, 0);
        envcmd::finish_display();
    }
    EXPECT_TRUE(shown("The environment graph could not be closed"));
    // finish_display returns no status, so a refusal shows in the message and in this count alone.
    EXPECT_EQ(toolkit::command_failures(), 1);
    hooks.commands_from_batch_input = saved;
    toolkit::reset_command_status();
}

}  // namespace

namespace {

TEST_F(SnDisplays, UserCurvesOfTheThreeFormsFollowTheClosedForm) {
    struct Form {
        std::string name, kind;
        // What first means depends on the kind: the stress S0 for User, the intercept logA0 for
        // LogA and the mean intercept logK0 for Stochastic. sd is used for the last kind alone.
        float m0, first, logn0, sd;
    };
    const Form forms[] = {{"USER1", "User", 3, 100, 7, 0}, {"LOGA1", "LogA", 3, 12, 6, 0},
                          {"STOCH1", "Stochastic", 3, 12.6f, 7, 0.2f}};
    for (const Form& f : forms) {
        SCOPED_TRACE(f.name);
        // The same key prefixes as in the dialog: none, A or S. The three forms fill different
        // keys, so the values of one form do not reach the next.
        const std::string p = f.kind == "LogA" ? "A" : f.kind == "Stochastic" ? "S" : "";
        text("Name", f.name);
        alt("Curvtype", f.kind);
        text(f.kind == "User" ? "Descr" : f.kind == "LogA" ? "ADescr" : "SDescr", "Curve " + f.name);
        alt(p + "Dir2segm", "Default tail");
        alt(p + "Dir3segm", "Aligned with second");
        real(p + "M0", f.m0);
        real(f.kind == "LogA" ? "AlogA0" : f.kind == "Stochastic" ? "SlogK0" : "S0", f.first);
        real(p + "logN0", f.logn0);
        real(p + "M1", 0);
        real(p + "logN1", 0);
        real(p + "M2", 0);
        if (f.kind == "Stochastic") real("SSdlK0", f.sd);
        ASSERT_EQ(call(QVCCRE, "Cre+SNC+Acc"), 0);
        ASSERT_EQ(sn({f.name}), 0);
        // The expected points come from the stored words and not from the dialog values, so this
        // checks that the display follows the record; how the command turned the input into words
        // is not compared.
        const std::vector<float> words = array_of("SNC.PAR", find("SNC.NAM", f.name, 16), 10);
        std::array<float, 10> par{};
        std::copy(words.begin(), words.end(), par.begin());
        const std::vector<Drawn> d = curves();
        // A mean curve is drawn beside the deterministic one when the standard deviation is above
        // 0. For STOCH1 its stresses are higher by 10^(2 * 0.2 / 3), about 1.359.
        ASSERT_EQ(d.size(), f.sd > 0 ? 2u : 1u);
        check_points(par, d[0]);
        if (f.sd > 0) check_points(par, d[1], std::pow(10.0f, 2.0f * f.sd / par[0]));
    }
}

// A model database of an older layout: its S-N curve table has no field SNC.SLK.
class OldSnTable : public fatigue_test::ModelDatabase {
protected:
    void SetUp() override {
        // Built on the plain database fixture because EnvironmentCommands would create the curve
        // table in its present layout. Its helpers for dialog values, records and print lines are
        // therefore not available here.
        ModelDatabase::SetUp();
        envcmd::reset_environment_commands();
        create_directory(1, "Directory 1 for Common Data", true, [](std::int32_t& st) {
            HXDADM(st);
            HXDCTB(st);
            static constexpr storage::FieldSchema snc[] = {
                {"SNC.NAM", storage::JCKEY, 0, 16, "S-N curve name (JCKEY)"},
                {"SNC.TYP", storage::JCVAF, 0, 72, "S-N curve type (JCVAF)"},
                {"SNC.PAR", storage::JRARF, 10, 0, "S-N curve parameters (JRARF)"}};
            // Defined after the common tables and only if they succeeded, so an earlier error is
            // not covered up by the status of this definition.
            if (st == 0) storage::define_table({"SNC", "S-N curve table name is SNC", snc}, st);
        });
        std::string app = "TARVIK", ver = "4.0-03", title = "NONE";
        std::int32_t dbv = 1, st = 0;
        HXCADM("INIT", app, ver, dbv, title, st);
        std::int32_t dir = 1;
        HXSDIR("INSTALL", dir);
        HXINCD("", "model", "TARVIK", "4.0-03", "31-OCT-2018", "", kUnit, st);
        ASSERT_EQ(st, 0);
        enter(1);
        // Last, since it writes settings and these need the installed directory to be current.
        start_drawing();
    }
    void TearDown() override {
        // The drawing library ends before the database closes, as in EnvDisplays.
        end_drawing();
        ModelDatabase::TearDown();
    }
};

TEST_F(OldSnTable, CurveWithoutTheStandardDeviationFieldIsDeterministic) {
    const std::int32_t t = env_test::table_of("SNC.NAM");
    std::int32_t rec = -1, ierr = 0;
    RQRECN(t, rec, ierr);
    ASSERT_EQ(ierr, 0);
    std::string key = envcmd::padded("OLD", 16);
    std::int32_t n16 = 16, nval = 10;
    RQXC1(storage::JPUT, t, rec, env_test::field_of("SNC.NAM"), key, n16);
    std::array<float, 10> par = {3, 100, 6, 12, 5, 0, 0, 16, 0, 0};
    RQXRA1(storage::JPUT, t, rec, env_test::field_of("SNC.PAR"), par, 10, nval);
    // Written out here because display() belongs to EnvDisplays; the order is the same: bracket,
    // set-up, drawing, finish.
    envcmd::ModuleBracket bracket;
    std::int32_t status = 9;
    QVDBEG(status);
    ASSERT_EQ(status, 0);
    const std::vector<std::string> names = {"OLD"};
    QVDSNC(1, names, status);
    envcmd::finish_display();
    EXPECT_EQ(status, 0);
    const drawing::KoltraGraphOptions& o = drawing::graph_state().options[2];
    // One curve and not two: without the field the deviation counts as 0, so no mean curve is
    // drawn, although a single name was asked for.
    ASSERT_EQ(o.curve_count, 1);
    const drawing::KoltraGraphRecord& r = drawing::graph_state().records.records[1];
    EXPECT_EQ(services::trim_trailing(services::view_of(r.legend)), "OLD");
    // The texts count from 1, so the count is also the index of the last line. The block still
    // ends with the deviation, shown as 0.0, and the missing field causes no failure.
    EXPECT_EQ(std::string(services::trim_trailing(services::view_of(o.plot_texts[static_cast<std::size_t>(o.plot_text_count)]))),
              "S(lK0)          0.0");
}

}  // namespace
