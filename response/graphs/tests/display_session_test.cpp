// response/graphs/tests/display_session_test.cpp
//
// DISPLAY and PLOT of the long-term, matrix and transfer function graphs through
// their callbacks, with the recording fake behind the graph routines: each display
// stores the values it used and PLOT, after the dialog buffer was emptied, gives the
// same call stream with the plot device as destination while it draws and the
// destination restored after, also when the replay fails. Also the refusals of the
// accept, the stored vectors replaced as a whole, and the fills.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "drawing/device_list.hpp"
#include "drawing/displays.hpp"
#include "drawing/library_state.hpp"
#include "graphics/drivers/driver_table.hpp"
#include "graphics/graphs/graph_state.hpp"
#include "graphics/kernel/package_state.hpp"
#include "storage/settings/default_settings.hpp"
#include "environment/commands/environment_displays.hpp"
#include "environment/library/function_table.hpp"
#include "response/stores/transfer_functions.hpp"
#include "response/graphs/display_commands.hpp"
#include "response/graphs/tests/graphs_fixture.hpp"
#include "response/stores/result_stores.hpp"
#include "services/utility/text_trim.hpp"
#include "toolkit/buffers/data_buffer.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using response_graphs_test::GraphsTest;

// Dialog values as the toolkit hands them to the callbacks.
void texts(const std::string& key, const std::vector<std::string>& v) {
    // A failed ASSERT leaves only this helper and the calling test runs on without the value, so a
    // failure reported here comes before, and may explain, the later ones. The same holds for the
    // helpers below.
    std::int32_t st = 0, n = 0;
    XSAPST(key, v, static_cast<std::int32_t>(v.size()), n, st);
    ASSERT_EQ(st, 0) << key;
}
void reals(const std::string& key, const std::vector<float>& v) {
    std::int32_t st = 0, n = 0;
    // An empty list goes through XSPTVL, which gets the key and no values. The refusal cases that
    // give "MWavDir" or "MWavDi5" as {} come this way and expect the "No Wave direction has been
    // selected" message.
    if (v.empty()) XSPTVL(key, st);
    else XSPRVC(key, v, static_cast<std::int32_t>(v.size()), n, st);
    ASSERT_EQ(st, 0) << key;
}
// Unlike the list of reals there is no branch for an empty list: each caller passes at least one
// number, and the cases without a selection leave the key out of the dialog.
void integers(const std::string& key, const std::vector<std::int32_t>& v) {
    std::int32_t st = 0, n = 0;
    XSPIVC(key, v, static_cast<std::int32_t>(v.size()), n, st);
    ASSERT_EQ(st, 0) << key;
}
void integer(const std::string& key, std::int32_t v) {
    std::int32_t st = 0;
    XSPINT(key, v, st);
    ASSERT_EQ(st, 0) << key;
}
void real(const std::string& key, float v) {
    std::int32_t st = 0;
    XSPREA(key, v, st);
    ASSERT_EQ(st, 0) << key;
}
void alt(const std::string& key, const std::string& v) {
    std::int32_t st = 0;
    XSPALT(key, v, st);
    ASSERT_EQ(st, 0) << key;
}
void text(const std::string& key, const std::string& v) {
    std::int32_t st = 0;
    XSPTXT(key, v, st);
    ASSERT_EQ(st, 0) << key;
}
// A function record of the current data set (a response spectrum, co-spectrum or
// short-term response) with three points.
void stored_function(const std::string& name, const std::string& type, std::vector<float> par) {
    std::string t = type, texts = stores_test::lines3(name);
    // The type is brought to exactly 16 characters: "RES-SPC-AUTO" gets 4 blanks after its 12
    // letters. A longer type would be cut here without notice.
    t.resize(16, ' ');
    std::array<std::int32_t, 2> scales{1, 1};
    std::int32_t n = static_cast<std::int32_t>(par.size()), st = 0;
    QVFUNC("PUT", name, t, texts, scales, n, par, st);
    ASSERT_EQ(st, 0);
    const std::vector<float> x = {0.5f, 1.0f, 2.0f}, y = {1.0f, 3.0f, 2.0f};
    // The points are given under the name of the record put just above, so the record has to exist
    // first. All the functions made here share one curve, which is enough for tests that count
    // curves and compare call streams.
    QVFUNV(name, 3, x, y, st);
    ASSERT_EQ(st, 0);
}
std::vector<std::string> get_texts(const std::string& key) {
    // Room for 100 texts of 72 characters, blank to begin with.
    std::vector<std::string> v(100, std::string(72, ' '));
    std::int32_t st = 0, n = 0;
    XSGTVC(key, v, 100, n, st);
    // A status other than 0 gives an empty list, so a key without values fails the comparison of
    // names and not an assertion in here.
    v.resize(static_cast<std::size_t>(st == 0 ? n : 0));
    for (auto& t : v) t = std::string(services::trim_trailing(t));
    return v;
}

// Fixture of a session with data set 2 current, one small object or more of each kind the displays
// need, and a recording fake in place of the graph routines. Tests fill the dialog buffer, call
// PCDISF or PCPLOT and then read the fake, the stored values and the messages in shown_.
class DisplaySession : public GraphsTest {
protected:
    // The settings are made with data set 1 current and the results with data set 2, so the go()
    // calls between the blocks matter. Data set 2 is current at the end, and the tests check that
    // a display leaves it so.
    void SetUp() override {
        GraphsTest::SetUp();
        std::int32_t st = 0;
        go(1);
        // The program's own settings, as a new model has them (some exist already).
        HXINCD("", "stores", "TARVIK", "4.0-03", "31-OCT-2018", "", 21, st);
        // 1 is the destination outside PLOT: the replay test expects 2 while PLOT draws and 1
        // again afterwards.
        HXCHIC("DISP DESTINA", 1);
        // The graphics package and the drawing library as the initiate step starts
        // them, the display device the dummy device.
        graphics::reset_package();
        graphics::install_drivers();
        drawing::reset_library();
        drawing::reset_device_list();
        graphs::reset_graph_module();
        // Runs only after the package, driver, library and device list steps above, so that the
        // library starts without displays left from an earlier test.
        KTINIT("TARVIK", "4.0-03", "BREXO PROG VERS DATE", 18, st);
        ASSERT_EQ(st, 0);
        HXCHIC("DISP DEVICE", 1);
        HXCHIC("PLOT DEVICE", 1);  // PLOT draws on the dummy device too
        go(2);
        const std::vector<float> f = {0.5f, 1.0f, 2.0f};
        // HEAVE is stored for directions 0 and 90, as is LTR1 below, so a display of one name with
        // both directions gives two curves.
        variable("HEAVE", "RIGID-MOTION", 0.0f, 0.0f, f, {3, 2, 1}, {4, 0, 0});
        variable("HEAVE", "RIGID-MOTION", 90.0f, 0.0f, f, {1, 1, 1}, {0, 0, 0});
        // The sectional display of the replay test asks for "DoF" 5 with "LSeq" 1 and "USeq" 2,
        // which matches the digits 15 and 25 at the end of these names. Both sections are stored
        // for direction 90 only, the "WavDir" that display uses.
        variable("SECL15", "SECTIONAL-FORCE", 90.0f, 0.0f, f, {1, 2, 3}, {0, 0, 0});
        variable("SECL25", "SECTIONAL-FORCE", 90.0f, 0.0f, f, {2, 3, 4}, {0, 0, 0});
        long_term("LTR1", "RESPONSE", 0.0f, 0.0f, {1, 2, 3}, {1, 2, 3});
        long_term("LTR1", "RESPONSE", 90.0f, 0.0f, {1, 2, 3}, {2, 3, 4});
        // The only sectional long-term result: of sections 1 to 3 with "DoF" 3, just 23 is
        // present.
        long_term("SECL23", "RESPONSE", 0.0f, 0.0f, {1, 2}, {1, 7});
        long_term("SLM1", "SLAMMING", 0.0f, 0.0f, {1, 2}, {5, 6});
        std::string text = stores_test::lines3("added mass");
        std::vector<float> par = {0.0f};
        std::int32_t npar = 1;
        // The span takes 144 characters from the text without a check of its own, so lines3 must
        // return at least that many.
        RSMACA("PUT", "SHIP", response::kAddedMass, std::span<char>(text.data(), 144), par, npar, st);
        ASSERT_EQ(st, 0);
        for (const float w : f) {
            // All 36 elements of the 6 by 6 matrix equal the frequency, so whichever elements a
            // test picks, each has the values 0.5, 1 and 2. The tests can tell elements apart by
            // the number of curves, not by their values.
            std::vector<float> m(36, w);
            RSMADS("SHIP", response::kAddedMass, w, 6, 6, m, st);
            ASSERT_EQ(st, 0);
        }
        // The specific points are stored while data set 1 is current, but the tests display them
        // with data set 2 current.
        go(1);
        const std::array<float, 3> at = {5.0f, -3.0f, 12.0f};
        ASSERT_TRUE(response::store_point("SPP", "P1", "Bow point", at));
        const std::array<float, 3> stern = {-4.0f, 1.0f, 2.0f};
        ASSERT_TRUE(response::store_point("SPP", "P2", "Stern point", stern));
        go(2);
        // Spectra, a short-term response, a speed-reduction curve and a complete 2 x 2
        // second-order grid.
        stored_function("IRS    1", "RES-SPC-AUTO", {1, 2, 3, 4, 5, 6, 7, 8, 100, 0});
        stored_function("IRC    1", "RES-SPC-CROSS", {1, 2, 3, 4, 5, 6, 7, 8, 100, 0});
        stored_function("ISR    1", "SHO-TRM-RESP", {1});
        std::string curve = stores_test::lines3("Slowing down");
        std::vector<float> hs = {1, 3, 6}, fro = {0.1f, 0.08f, 0.05f};
        std::int32_t points = 3;
        RSSPDA("PUT", "SLOW", curve, points, hs, fro, st);
        ASSERT_EQ(st, 0);
        std::string type2 = "W2EXFSUM        ", text2 = stores_test::lines3("Sum force");
        std::int32_t cpx = 1, entries = 4;
        float depth = 0.0f;
        RS2TCA("PUT", "Q2", type2, text2, cpx, depth, st);
        ASSERT_EQ(st, 0);
        // The four entries are the pairs (0.5, 0.5), (1, 0.5), (0.5, 1) and (1, 1): the first
        // frequency runs fastest, and the values 1 to 4 follow that order. The four vectors must
        // stay the same length as the entries count.
        std::vector<float> w1 = {0.5f, 1.0f, 0.5f, 1.0f}, w2 = {0.5f, 0.5f, 1.0f, 1.0f}, re = {1, 2, 3, 4},
                           im = {0, 0, 0, 0};
        RS2TDS("Q2", 0.0f, 0.0f, 0.0f, entries, w1, w2, re, im, st);
        ASSERT_EQ(st, 0);
        // Messages shown while the data was stored must not count as messages of the test.
        shown_.clear();
    }
    void TearDown() override {
        // Goes against the order of SetUp: the library is ended before its state and the package
        // are reset, and the base fixture goes last.
        KTEXIT();
        drawing::reset_library();
        drawing::reset_device_list();
        graphics::reset_package();
        GraphsTest::TearDown();
    }
    // A new fake behind the graph routines (the old one unbinds itself first).
    void fresh_graph() {
        // Assigning the new fake directly would build it while the old one is still bound, and the
        // old one would then unbind after the new one had bound itself.
        graph.reset();
        graph = std::make_unique<response_graphs_test::RecordingGraph>();
    }
    static std::int32_t destination() {
        // Starts at -1, a value no test expects, so a setting that could not be read shows up as a
        // failure.
        std::int32_t d = -1;
        HXGEIC("DISP DESTINA", d);
        return d;
    }
    static std::string stored_text(const std::string& key) {
        std::array<char, 80> t{};
        HXGETC(key, t);
        return std::string(services::trim_trailing(services::view_of(t)));
    }
    static std::vector<float> stored_reals(const std::string& key) {
        std::vector<float> v(100);
        std::int32_t n = 0, more = 0;
        HXGERA(key, 100, 1, n, v, more);
        // A negative count becomes an empty list; cast as it is, it would turn into a huge size.
        // At most 100 values are read and the rest flag is ignored, which is ample for the short
        // lists stored here.
        v.resize(static_cast<std::size_t>(std::max(n, 0)));
        return v;
    }
    static std::vector<std::int32_t> stored_integers(const std::string& key) {
        std::vector<std::int32_t> v(100);
        std::int32_t n = 0, more = 0;
        HXGEIA(key, 100, 1, n, v, more);
        v.resize(static_cast<std::size_t>(std::max(n, 0)));
        return v;
    }
};

struct Display {
    const char* action;
    // A function and not a list of values, because the values have to enter the buffer after it
    // was emptied for this case, whereas the table is built before the loop.
    std::function<void()> dialog;  // the dialog's values
    std::size_t curves;
};

TEST_F(DisplaySession, EachDisplayIsStoredAndPlotRepeatsItsCallsOnThePlotDevice) {
    const Display displays[] = {
        {"Dis+LTR+RVa+Acc",
         [] {
             texts("RVar", {"LTR1"});
             alt("Absc", "Log-Q");
             reals("MWavDir", {0.0f, 90.0f});
         },
         2},
        {"Dis+LTR+RVa+Acc",
         [] {
             texts("RVar", {"LTR1"});
             alt("Absc", "Wave Direction");
             real("Prob", 2.0f);
             reals("MWavDir", {0.0f});
         },
         1},
        {"Dis+LTR+Sla+Acc",
         [] {
             texts("Spec", {"SLM1"});
             alt("Absc", "Log-Q");
             reals("MWavDir", {0.0f});
         },
         1},
        {"Dis+LTR+SFD+Acc",
         [] {
             // Sections 1 to 3 are asked for and only SECL23 is stored, yet the display is
             // expected to succeed with one curve: a missing section is no reason to refuse.
             integer("DoF", 3);
             real("Prob", 2.0f);
             integer("LSeq", 1);
             integer("USeq", 3);
             reals("MWavDir", {0.0f});
         },
         1},
        {"Dis+Mat+AdM+Acc", [] { integers("Elem", {11, 22}); }, 2},
        {"Dis+RVa+Acc",
         [] {
             alt("Order", "First Order");
             texts("RVar", {"HEAVE"});
             reals("MWavDir", {0.0f, 90.0f});
         },
         2},
        {"Dis+SFD+Acc",
         [] {
             reals("Freq", {0.5f, 2.0f});
             integer("DoF", 5);
             real("WavDir", 90.0f);
             integer("LSeq", 1);
             integer("USeq", 2);
         },
         2},
        {"Dis+SPP+Acc",
         [] {
             texts("Spec", {"P1"});
             alt("Plane", "XZ Plane");
         },
         1},
        {"Dis+RSp+Acc", [] { integers("RSpec", {1}); }, 1},
        {"Dis+RCS+Acc", [] { integers("RCSp", {1}); }, 1},
        {"Dis+STR+Acc", [] { integers("STR", {1}); }, 1},
        {"Dis+SPC+Acc", [] { texts("SPC", {"SLOW"}); }, 1},
        {"Dis+RVa+Acc",
         [] {
             // The three second-order forms read different keys: "RVaS" with "WavDi1" and "WavDi2"
             // for the surface, "RVaC" with "WavDi3" and "WavDi4" for the contour, and "RVaG" with
             // the lists "MWavDi5" and "MWavDi6" for the graph.
             alt("Order", "Second Order");
             alt("2ndType", "Surface");
             text("RVaS", "Q2");
             real("WavDi1", 0.0f);
             real("WavDi2", 0.0f);
         },
         1},
        {"Dis+RVa+Acc",
         [] {
             alt("Order", "Second Order");
             alt("2ndType", "Contour");
             text("RVaC", "Q2");
             real("WavDi3", 0.0f);
             real("WavDi4", 0.0f);
         },
         1},
        {"Dis+RVa+Acc",
         [] {
             alt("Order", "Second Order");
             alt("2ndType", "Graph");
             texts("RVaG", {"Q2"});
             reals("MWavDi5", {0.0f});
             reals("MWavDi6", {0.0f});
             // Lies halfway between the grid frequencies 0.5 and 1.0, so the display is asked for
             // a value that no stored entry holds.
             real("Fixval", 0.75f);
         },
         1},
    };
    for (const Display& d : displays) {
        SCOPED_TRACE(d.action);
        fresh_graph();
        BfBufClear();
        d.dialog();
        // Neither 0 nor 1, the values the tests expect, so a callback that leaves the status
        // untouched cannot pass.
        std::int32_t status = -7;
        PCDISF(d.action, status);
        // Stops the whole test: after a failed display PLOT would have nothing of this case to
        // repeat, and the comparison would mislead.
        ASSERT_EQ(status, 0);
        EXPECT_EQ(graph->curves.size(), d.curves);
        EXPECT_EQ(stored_text("DISPLAY ACTION"), d.action);
        EXPECT_EQ(stored_text("DISPLAY ORIGIN"), "KAVENTOR FREQ");
        EXPECT_EQ(current(), 2);
        // A copy, since the next line destroys the fake that holds the calls.
        const std::vector<std::string> shown = graph->calls;

        fresh_graph();
        std::vector<std::int32_t> during;
        // Reads the setting at the moment of drawing, which a check after the call could not see.
        // The callback refers to a vector of this pass, so the fake must be replaced before
        // anything draws in the next pass or after the loop.
        graph->on_draw = [&] { during.push_back(destination()); };
        BfBufClear();
        shown_.clear();
        PCPLOT("Plo+Acc", status);
        EXPECT_EQ(status, 0) << (shown_.empty() ? std::string("none") : shown_.front());
        EXPECT_EQ(graph->calls, shown);
        // Without this the loop below would pass even if the replay had drawn nothing.
        EXPECT_FALSE(during.empty());
        for (const std::int32_t v : during) EXPECT_EQ(v, 2);
        EXPECT_EQ(destination(), 1);
    }
    // A replay whose graph now fails still gives the destination back.
    fresh_graph();
    // The display repeated is the last of the table, the second-order graph. The fake now reports
    // failure, and PCPLOT has to pass that on as status 1.
    graph->draw_status = 1;
    std::int32_t status = -7;
    PCPLOT("Fil+Plo+Acc", status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(destination(), 1);
}

TEST_F(DisplaySession, OneSpecificPointIsFramedAroundItsCoordinates) {
    BfBufClear();
    texts("Spec", {"P1"});
    alt("Plane", "XZ Plane");
    std::int32_t status = -7;
    PCDISF("Dis+SPP+Acc", status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(graph->curves.size(), 1u);
    EXPECT_EQ(graph->curves[0].x, std::vector<float>{5.0f});
    EXPECT_EQ(graph->curves[0].y, std::vector<float>{12.0f});
    const response_graphs::AxisLimits x = graph->limits["X"], y = graph->limits["Y"];
    EXPECT_TRUE(x.fixed && y.fixed);
    // A single point has no range to derive limits from, so each axis runs 10 to either side of
    // the coordinate in steps of 2: X is 5, giving -5 to 15, and Z is 12, giving 2 to 22.
    EXPECT_EQ((std::array<float, 3>{x.low, x.high, x.step}), (std::array<float, 3>{-5.0f, 15.0f, 2.0f}));
    EXPECT_EQ((std::array<float, 3>{y.low, y.high, y.step}), (std::array<float, 3>{2.0f, 22.0f, 2.0f}));
    EXPECT_EQ(graph->title_lines[6], "Bow point");
    EXPECT_EQ(graph->axis_titles["X"], "X");
    EXPECT_EQ(graph->axis_titles["Y"], "Z");
    // Three texts go with a single point; the test with several points expects none.
    EXPECT_EQ(graph->plot_texts.size(), 3u);
}

TEST_F(DisplaySession, SeveralSpecificPointsLieInsideTheirAxesWithRoomForTheMarkers) {
    // P1 (5, -3, 12) and P2 (-4, 1, 2) in the XZ plane: the graph's own limits would
    // end on the extreme coordinates (P2 on the corner of the axes, P1 on the top
    // border); the limits leave a tenth of the range and more on each side, rounded
    // to a round step, unless the user fixed them.
    struct Case {
        std::vector<std::string> points;
        // For P1 and P2, X runs from -4 to 5; a tenth of that range, 0.9, on each side gives -4.9
        // to 5.9, and rounding outward to the step 2 gives -6 to 6. Z runs from 2 to 12, widened
        // to 1 and 13, then to 0 and 14.
        std::array<float, 3> x, y;  // low, high, step
    } cases[] = {
        {{"P1", "P2"}, {-6.0f, 6.0f, 2.0f}, {0.0f, 14.0f, 2.0f}},
        // Two points at one Z: that axis is framed as for one point.
        {{"P1", "P1"}, {-5.0f, 15.0f, 2.0f}, {2.0f, 22.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points.size());
        fresh_graph();
        BfBufClear();
        texts("Spec", c.points);
        alt("Plane", "XZ Plane");
        std::int32_t status = -7;
        PCDISF("Dis+SPP+Acc", status);
        ASSERT_EQ(status, 0);
        const response_graphs::AxisLimits x = graph->limits["X"], y = graph->limits["Y"];
        EXPECT_TRUE(x.fixed && y.fixed);
        EXPECT_EQ((std::array<float, 3>{x.low, x.high, x.step}), c.x);
        EXPECT_EQ((std::array<float, 3>{y.low, y.high, y.step}), c.y);
        EXPECT_TRUE(graph->plot_texts.empty());
    }
    // Limits the user fixed stay.
    fresh_graph();
    // Set after fresh_graph, which would otherwise discard it with the old fake. Only X is fixed,
    // so Y must still get its derived lower limit of 0.
    graph->limits["X"] = {true, -100.0f, 100.0f, 50.0f};
    BfBufClear();
    texts("Spec", {"P1", "P2"});
    alt("Plane", "XZ Plane");
    std::int32_t status = -7;
    PCDISF("Dis+SPP+Acc", status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(graph->limits["X"].low, -100.0f);
    EXPECT_EQ(graph->limits["Y"].low, 0.0f);
}

TEST_F(DisplaySession, StoredValuesOfADisplayReplaceThoseOfTheOneBefore) {
    std::int32_t status = -7;
    BfBufClear();
    integers("Elem", {11, 22, 33, 44});
    PCDISF("Dis+Mat+AdM+Acc", status);
    ASSERT_EQ(status, 0);
    BfBufClear();
    // Were only the first value overwritten, the stored list would read 55, 22, 33, 44.
    integers("Elem", {55});
    PCDISF("Dis+Mat+AdM+Acc", status);
    ASSERT_EQ(status, 0);
    // The shorter selection leaves none of the longer one behind it.
    EXPECT_EQ(stored_integers("DISPLAY ID Elem"), std::vector<std::int32_t>{55});
    // Directions of a display with a direction list go when a display without one
    // follows, so that PLOT does not hand them to it.
    BfBufClear();
    alt("Order", "First Order");
    texts("RVar", {"HEAVE"});
    reals("MWavDir", {0.0f, 90.0f});
    PCDISF("Dis+RVa+Acc", status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(stored_reals("DISPLAY ID MWavDir"), (std::vector<float>{0.0f, 90.0f}));
    BfBufClear();
    reals("Freq", {0.5f});
    integer("DoF", 5);
    real("WavDir", 90.0f);
    integer("LSeq", 1);
    integer("USeq", 2);
    PCDISF("Dis+SFD+Acc", status);
    ASSERT_EQ(status, 0);
    // The sectional display takes its one direction from "WavDir", so the vector must be gone
    // altogether, not merely left with other values.
    EXPECT_FALSE(HXEXIS("RA", "DISPLAY ID MWavDir"));
}

TEST_F(DisplaySession, RefusedDisplaysStoreNothing) {
    struct Refusal {
        const char* action;
        std::function<void()> dialog;
        const char* message;
    };
    // The messages keep two situations apart: "has been selected" when the dialog gave no choice,
    // and "is displayed" when the choice names nothing that is stored, such as NOTHERE or number
    // 7.
    const Refusal refusals[] = {
        {"Dis+Mat+Xyz+Acc", [] { integers("Elem", {11}); }, "does not recognise the alternative"},
        {"Dis+Mat+AdM+Acc", [] {}, "No Matrix element has been selected"},
        {"Dis+RVa+Acc", [] { alt("Order", "First Order"); }, "No Response variable has been selected"},
        {"Dis+RVa+Acc",
         [] {
             alt("Order", "First Order");
             texts("RVar", {"HEAVE"});
             reals("MWavDir", {});
         },
         "No Wave direction has been selected"},
        {"Dis+LTR+RVa+Acc",
         [] {
             texts("RVar", {"LTR1"});
             alt("Absc", "Log-R");
         },
         "does not recognise the alternative"},
        {"Dis+SFD+Acc", [] { integer("DoF", 5); }, "No Frequency has been selected"},
        {"Dis+RVa+Acc",
         [] {
             alt("Order", "First Order");
             texts("RVar", {"NOTHERE"});
             reals("MWavDir", {0.0f});
         },
         "No Response variable is displayed"},
        {"Dis+RSp+Acc", [] {}, "No Response spectrum has been selected"},
        {"Dis+RCS+Acc", [] { integers("RCSp", {7}); }, "No Response Co spectrum is displayed"},
        {"Dis+STR+Acc", [] { integers("STR", {7}); }, "No short term response is displayed"},
        {"Dis+SPC+Acc", [] {}, "No speed-reduction curve has been selected"},
        {"Dis+RVa+Acc",
         [] {
             alt("Order", "Second Order");
             alt("2ndType", "Graph");
             texts("RVaG", {"Q2"});
             reals("MWavDi5", {});
         },
         "No Wave direction has been selected"},
        {"Dis+RVa+Acc",
         [] {
             alt("Order", "Second Order");
             alt("2ndType", "Surface");
             text("RVaS", "NOTHERE");
             real("WavDi1", 0.0f);
             real("WavDi2", 0.0f);
         },
         "does not exist"},
        // Spectra against the frequency of encounter draw nothing, so that the display
        // before stays the one PLOT repeats.
        {"Dis+RSp+Acc",
         [] {
             // This changes a stored setting, which emptying the dialog buffer does not undo, so
             // the case has to stay last in the table. Spectrum 1 exists, so the refusal comes
             // from the abscissa alone.
             HXCHIC("ABSCISSA AXIS", 4);
             integers("RSpec", {1});
         },
         "Display of response-spectra is not available"},
    };
    // A marker that none of the refused actions equals: if a refused display stored its action,
    // the check in the loop would see it change.
    HXCHTC("DISPLAY ACTION", "Dis+SPP+Acc");
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.action);
        // Several cases expect the same message, so one left by an earlier case must not satisfy a
        // later one.
        shown_.clear();
        BfBufClear();
        r.dialog();
        std::int32_t status = -7;
        PCDISF(r.action, status);
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(shown(r.message)) << r.message << " / " << (shown_.empty() ? std::string("none") : shown_.back());
        EXPECT_EQ(stored_text("DISPLAY ACTION"), "Dis+SPP+Acc");
        EXPECT_EQ(current(), 2);
    }
}

TEST_F(DisplaySession, ListsOfTheDatabase) {
    struct Fill {
        const char* action;
        const char* ident;
        // Must be in alphabetical order, since the list received is sorted before the comparison.
        // A name stored for two directions, such as HEAVE, is expected once.
        std::vector<std::string> names;
    };
    const Fill fills[] = {
        {"Dis+RVa+RVa+Fil", "RVar", {"HEAVE", "SECL15", "SECL25"}},
        {"Dis+LTR+RVa+RVL+Fil", "RVar", {"LTR1", "SECL23"}},
        {"Dis+LTR+Sla+SPL+Fil", "Spec", {"SLM1"}},
        {"Dis+RVa+RVS+Fil", "RVaS", {"Q2"}},
        {"Dis+RVa+RVG+Fil", "RVaG", {"Q2"}},
        {"Dis+SPC+SPC+Fil", "SPC", {"SLOW"}},
    };
    for (const Fill& f : fills) {
        SCOPED_TRACE(f.action);
        BfBufClear();
        std::int32_t status = -7;
        PCDISF(f.action, status);
        EXPECT_EQ(status, 0);
        std::vector<std::string> got = get_texts(f.ident);
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, f.names);
    }
    // Functions by number: the number after the name's prefix.
    for (const auto& [action, ident] : {std::pair{"Dis+STR+STR+Fil", "STR"}, std::pair{"Dis+RSp+RSp+Fil", "RSpec"},
                                        std::pair{"Dis+RCS+RCS+Fil", "RCSp"}}) {
        BfBufClear();
        std::int32_t status = -7;
        PCDISF(action, status);
        EXPECT_EQ(status, 0) << action;
        std::vector<std::int32_t> numbers(10, 0);
        std::int32_t n = 0, st = 0;
        XSGIVC(ident, numbers, 10, n, st);
        EXPECT_EQ(st, 0) << action;
        numbers.resize(static_cast<std::size_t>(std::max(n, 0)));
        // The name "IRS    1" comes back as the number 1, as do those with the other two prefixes.
        EXPECT_EQ(numbers, std::vector<std::int32_t>{1}) << action;
    }
    // Lists without objects: the barge holds none.
    go(3);
    for (const char* action : {"Dis+RVa+RVS+Fil", "Dis+STR+STR+Fil"}) {
        BfBufClear();
        std::int32_t status = -7;
        PCDISF(action, status);
        // An empty list counts as a failure with a message. Messages are not cleared between the
        // two actions, so both can be checked after the loop.
        EXPECT_EQ(status, 1) << action;
    }
    EXPECT_TRUE(shown("No Second order response variable exist"));
    EXPECT_TRUE(shown("No Short term response exist"));
    go(2);
}

}  // namespace

namespace {

// The GRAPH displays after an initiate: "KOLTRA RESERVED", "TARVIK GRAPH" and
// "PHASE"; the first response display adds "KAVENTOR GRAPH", the first environment
// display "OKLAV GRAPH" and "OKLAV PHASE". Either order of first use fits in the six
// that the drawing library holds, displays of both kinds go on working, and a
// seventh GRAPH display is refused.
TEST_F(DisplaySession, ResponseAndEnvironmentDisplaysShareTheSixGraphDisplays) {
    // Needs only one matrix element: the point is whether the display opens, and the status is
    // returned for the caller to judge.
    const auto response_display = [] {
        BfBufClear();
        integers("Elem", {11});
        std::int32_t status = -7;
        PCDISF("Dis+Mat+AdM+Acc", status);
        return status;
    };
    const auto environment_display = [] {
        std::int32_t status = -7;
        QVDBEG(status);
        // Finished only when it was begun, so that a refused start leaves nothing to close.
        if (status == 0) envcmd::finish_display();
        return status;
    };
    for (const bool response_first : {true, false}) {
        SCOPED_TRACE(response_first ? "response first" : "environment first");
        KTEXIT();
        drawing::reset_library();
        // The environment side is reset along with the library so that the second pass is again a
        // first use for it; otherwise the order of first use would not really be reversed.
        envcmd::reset_environment_displays();
        std::int32_t st = 0;
        KTINIT("TARVIK", "4.0-03", "BREXO PROG VERS DATE", 18, st);
        ASSERT_EQ(st, 0);
        // Added by hand, as is "PHASE", to stand at three displays before the first use: 3, then 1
        // from the response side and 2 from the environment side, make 6.
        KTNDIS("GRAPH", "TARVIK GRAPH", st);
        ASSERT_EQ(st, 0);
        KTNDIS("GRAPH", "PHASE", st);
        ASSERT_EQ(st, 0);
        go(2);
        if (response_first) {
            EXPECT_EQ(response_display(), 0);
            EXPECT_EQ(environment_display(), 0);
        } else {
            EXPECT_EQ(environment_display(), 0);
            EXPECT_EQ(response_display(), 0);
        }
        // The second round has to reuse the displays of the first. With all six places taken, a
        // side that tried to create its display again would be refused.
        EXPECT_EQ(response_display(), 0);
        EXPECT_EQ(environment_display(), 0);
        KTNDIS("GRAPH", "SEVENTH GRAPH", st);
        // The refusal shows that the six places are really full, so the successes above were not
        // due to spare room.
        EXPECT_NE(st, 0);
    }
}

}  // namespace
