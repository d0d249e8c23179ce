// drawing/tests/displays_views_test.cpp
//
// Selecting displays into the graphics package, the window fitting, the window access
// of the selected display, the eye position and rotation, and the window-extent
// recorder. Expected windows and directions are worked out here from the geometry.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "drawing/displays.hpp"
#include "drawing/library_state.hpp"
#include "drawing/tests/drawing_test_support.hpp"
#include "drawing/views.hpp"
#include "graphics/kernel/transformations.hpp"

using namespace drawing_test;

namespace {

// Fixture for the display tests. The base SetUp resets the library and device list, then KTINIT
// runs, so a test starts with only what the start itself sets up, such as the reserved graph
// display. Tests must call create before select, because selection goes by kind and name.
class Displays : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        start_library();
    }
    // ASSERT_EQ returns from this helper only. After a failure here the calling test still runs
    // on, so the first reported failure is the one to look at.
    void create(const char* kind, const char* name) {
        std::int32_t status = 0;
        KTNDIS(kind, name, status);
        ASSERT_EQ(status, 0);
    }
    void select(const char* kind, const char* name) {
        std::int32_t status = 0;
        KTSDIS(kind, name, status);
        ASSERT_EQ(status, 0);
    }
};

TEST_F(Displays, FittingWidensTheWindowToTheViewportsProportions) {
    struct Case {
        std::array<float, 4> viewport;
        std::array<float, 6> window;
        std::array<float, 6> fitted;
    };
    // The smaller of the two viewport-to-window scales rules. In the first case x gives 1/10 = 0.1
    // and y gives 0.5/10 = 0.05, so 0.05 is used and x needs 1/0.05 = 20 units. The z range is
    // sized by the viewport's width, not its height, which is why z stays at 10 in the second
    // case.
    const Case cases[] = {
        // x grows by (1 / 0.05 - 10) / 2 = 5 on each side, z likewise.
        {{0, 1, 0, 0.5f}, {0, 10, 0, 10, 0, 10}, {-5, 15, 0, 10, -5, 15}},
        // y grows by (2 / 0.1 - 10) / 2 = 5, z by (1 / 0.1 - 10) / 2 = 0.
        {{0, 1, 0, 2}, {0, 10, 0, 10, 0, 10}, {0, 10, -5, 15, 0, 10}},
        // proportions already equal.
        {{0.2f, 0.7f, 0.1f, 0.6f}, {-1, 1, -1, 1, -1, 1}, {-1, 1, -1, 1, -1, 1}},
    };
    for (const Case& c : cases) {
        // KTWSWI changes the window in place, so each case works on a copy.
        std::array<float, 6> w = c.window;
        KTWSWI(c.viewport, w);
        for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(w[k], c.fitted[k], 1e-4) << k;
    }
}

TEST_F(Displays, FittingAnEmptyViewportIsAProgrammingErrorThatStops) {
    std::array<float, 6> w = {0, 1, 0, 1, 0, 1};
    // Equal y limits give a viewport of zero height and so a scale of 0, by which no window can be
    // divided. stop_status runs the call and hands back the status it stopped with.
    EXPECT_EQ(stop_status([&] { KTWSWI(std::array<float, 4>{0, 1, 0.5f, 0.5f}, w); }), 1);
    bool framed = false, reported = false;
    for (const std::string& line : message_lines()) {
        framed = framed || line.find("SYSTEM ERROR IN ROUTINE: KTWSWI") != std::string::npos;
        reported = reported || line == "KTWSWI called with illegal window or viewport";
    }
    EXPECT_TRUE(framed);
    EXPECT_TRUE(reported);
}

TEST_F(Displays, SelectingAGraphDisplayLoadsItsFittedWindowAndScaledViewport) {
    create("GRAPH", "TARVIK GRAPH");
    select("GRAPH", "TARVIK GRAPH");
    const drawing::KoltraLibraryState& s = drawing::library_state();
    EXPECT_EQ(s.selected_kind, drawing::kKindGraph);
    // Number 1 of the graph kind is the reserved display, so the first graph display a program
    // creates gets number 2.
    EXPECT_EQ(s.selected_number, 2);
    // This is a reference to the live state: the checks after the second selection below read the
    // new values through it.
    const ZelgPackageState& p = graphics::zelg_state();
    // Viewport (0, 1, 0, 0.97): the window (0, 1) widens in x and z by (1/0.97 - 1)/2.
    const double b = (1.0 / 0.97 - 1.0) / 2.0;
    // b is about 0.0155, so x runs from -0.0155 to 1.0155 while y, the tighter direction, keeps 0
    // to 1.
    EXPECT_NEAR(p.window[0], -b, 1e-5);
    EXPECT_NEAR(p.window[1], 1 + b, 1e-5);
    EXPECT_NEAR(p.window[2], 0, 1e-6);
    EXPECT_NEAR(p.window[3], 1, 1e-6);
    EXPECT_NEAR(p.window[4], -b, 1e-5);
    EXPECT_EQ(p.windowKind, 2);
    EXPECT_NEAR(p.viewportSizeCentre[2], 0.97, 1e-6);
    EXPECT_NEAR(p.viewportSizeCentre[3], 0.485, 1e-6);
    EXPECT_EQ(p.viewportKind, 2);
    // The graph view is unrotated.
    for (std::size_t k = 0; k < 16; ++k) EXPECT_NEAR(p.transform[k], (k % 5 == 0) ? 1.0 : 0.0, 1e-6) << k;

    // The reserved display uses the whole device area.
    select("GRAPH", "KOLTRA RESERVED");
    // The 0.97 height factor is not applied here. The viewport is square, so fitting leaves the
    // window at 0 to 1.
    EXPECT_NEAR(p.viewportSizeCentre[2], 1.0, 1e-6);
    EXPECT_NEAR(p.window[0], 0.0, 1e-6);
}

TEST_F(Displays, FirstSelectionOfAModelDisplayTurnsTheEyeVectorTowardsTheViewer) {
    create("3D", "MODEL");
    select("3D", "MODEL");
    EXPECT_FALSE(drawing::display(drawing::kKind3D, 1).position_pending);
    // The eye direction (0.6, -1.0, 0.5) from the window centre ends on the screen's
    // z axis, its length kept.
    const std::array<float, 3> c = drawing::display(drawing::kKind3D, 1).window_centre;
    // a is the transformed centre and e the transformed tip of the eye vector. Subtracting them
    // cancels any translation and leaves the rotated direction alone, whose length must stay
    // sqrt(1.61), about 1.269.
    std::array<float, 3> a{}, e{};
    TRFPNT(c[0], c[1], c[2], a[0], a[1], a[2]);
    TRFPNT(c[0] + 0.6f, c[1] - 1.0f, c[2] + 0.5f, e[0], e[1], e[2]);
    EXPECT_NEAR(e[0] - a[0], 0.0, 1e-4);
    EXPECT_NEAR(e[1] - a[1], 0.0, 1e-4);
    EXPECT_NEAR(e[2] - a[2], std::sqrt(0.36 + 1.0 + 0.25), 1e-4);
    // The rotation turns about the window centre.
    EXPECT_NEAR(a[0], c[0], 1e-5);
    EXPECT_NEAR(a[2], c[2], 1e-5);
}

TEST_F(Displays, RotationModesAboutTheModelAxesAndReset) {
    create("3D", "MODEL");
    select("3D", "MODEL");
    // Mode 2 goes back to the unrotated view. It is needed first because selecting the display has
    // already turned it towards the eye position.
    KTWROT(2, 0, 0, 0);
    for (std::size_t k = 0; k < 16; ++k) EXPECT_NEAR(graphics::zelg_state().transform[k], (k % 5 == 0) ? 1.0 : 0.0, 1e-6);
    // Mode 0 with 90 degrees about z carries the point (1, 0, 0) to (0, 1, 0), which also fixes
    // the sense of a positive angle.
    KTWROT(0, 0, 0, 90);  // about the model z axis through the centre (0, 0, 0)
    std::array<float, 3> r{};
    TRFPNT(1, 0, 0, r[0], r[1], r[2]);
    EXPECT_NEAR(r[0], 0, 1e-5);
    EXPECT_NEAR(r[1], 1, 1e-5);
    clear_messages();
    KTSPOS(3, std::array<float, 3>{0, 0, 0});
    EXPECT_EQ(message_lines(),
              (std::vector<std::string>{"Error detected in KTSPOS.", "Unrecognized position option :   3"}));
}

TEST_F(Displays, ViewRoutinesWithoutASelectedDisplayAreRefused) {
    // Held by value, so that a change made by the refused rotation would show in the comparison.
    const ZelgMatrix before = graphics::zelg_state().transform;
    clear_messages();
    KTWROT(1, 10, 0, 0);
    EXPECT_EQ(graphics::zelg_state().transform, before);
    EXPECT_EQ(message_lines().back(), "No display is currently selected");
    std::array<float, 6> w{};
    KTWIND("GETtemp", w);
    EXPECT_EQ(message_lines().back(), "The window of a display cannot be changed while it is being drawn.");
}

TEST_F(Displays, WindowAccessOfTheSelectedDisplay) {
    create("2D", "PLATE");
    select("2D", "PLATE");
    drawing::KoltraDisplay& d = drawing::display(drawing::kKind2D, 1);
    // The x and z pairs are given high value first. The put orders them to (-4, 4) and (-1, 1) and
    // touches only the current window, leaving the frame window at its default.
    std::array<float, 6> w = {4, -4, 0, 2, 1, -1};
    KTWIND("PUTtemp", w);
    EXPECT_EQ(d.current_window, (std::array<float, 6>{-4, 4, 0, 2, -1, 1}));
    EXPECT_EQ(d.frame_window, (std::array<float, 6>{-1, 1, -1, 1, -1, 1}));
    KTWIND("GETframe", w);
    EXPECT_EQ(w, d.frame_window);
    // Putting the frame window replaces the current window too, so the temporary window put above
    // is lost.
    w = {0, 3, 0, 3, 0, 3};
    KTWIND("PUTframe", w);
    EXPECT_EQ(d.current_window, d.frame_window);
    EXPECT_EQ(d.current_window[1], 3.0f);
    clear_messages();
    // The action code must name its window as well: PUT alone matches neither PUTtemp nor
    // PUTframe.
    KTWIND("PUT", w);
    EXPECT_EQ(message_lines(), (std::vector<std::string>{"Programming error detected in KTWIND.",
                                                         "Action code unknown : PUT"}));
    // While a display is being drawn its window cannot be put.
    drawing::library_state().drawing_state = 2;
    clear_messages();
    KTWIND("PUTtemp", w);
    EXPECT_EQ(message_lines().back(), "The window of a display cannot be changed while it is being drawn.");
}

TEST_F(Displays, SelectingAnotherDisplayWhileOneIsDrawnIsRefused) {
    create("2D", "PLATE");
    create("2D", "OTHER");
    select("2D", "PLATE");
    // Setting the state directly stands in for KTBDRW and KTBDIS, so no device has to be opened.
    drawing::library_state().drawing_state = 2;
    std::int32_t status = 0;
    KTSDIS("2D", "OTHER", status);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(drawing::library_state().selected_number, 1);
    status = 0;
    // Selecting the display that is already selected is allowed even while drawing, since nothing
    // changes.
    KTSDIS("2D", "PLATE", status);
    EXPECT_EQ(status, 0);
    status = 0;
    KTIDIS("2D", "MISSING", status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(message_lines().back(), "Please call KTNDIS before KTIDIS.");
}

TEST_F(Displays, InitialisingAnotherDisplayKeepsTheSelection) {
    create("2D", "PLATE");
    create("3D", "MODEL");
    select("2D", "PLATE");
    std::int32_t status = 0;
    KTIDIS("3D", "MODEL", status);
    EXPECT_EQ(status, 0);
    // Displays are numbered separately within each kind, so PLATE and MODEL are both number 1. The
    // kind has to be checked along with the number to tell them apart.
    EXPECT_EQ(drawing::library_state().selected_kind, drawing::kKind2D);
    EXPECT_EQ(drawing::library_state().selected_number, 1);
}

TEST_F(Displays, ExtentRecorderFramesAndCentresWhatWasDrawn) {
    create("2D", "PLATE");
    select("2D", "PLATE");
    KTWROT(2, 0, 0, 0);  // no rotation: recorded points are window points
    std::int32_t n = 0;
    // The first three points span -0.5 to 0.5 in x and y. The fourth lies far outside the default
    // window of -1 to 1, which separates the extents of the inside points from those of all
    // points.
    std::array<float, 4> x = {0.5f, -0.5f, 0.25f, 9.0f}, y = {0.5f, 0.0f, -0.5f, 9.0f}, z = {0, 0, 0, 0};
    KTWCTR("RESET", n, x, y, z);
    n = 4;
    KTWCTR("ADD", n, x, y, z);
    const drawing::KoltraExtentRecorder& r = drawing::extent_recorder();
    EXPECT_EQ(r.points_recorded, 4);
    EXPECT_EQ(r.points_inside, 3);  // (9, 9) is outside the window
    std::array<float, 2> cx{}, cy{}, cz{};
    // CENTER uses the inside points only and gives (0, 0); with the fourth point counted it would
    // be 4.25. n is also an output: it returns how many points were filled in, so it must be set
    // again before the next ADD.
    KTWCTR("CENTER", n, cx, cy, cz);
    EXPECT_EQ(n, 1);
    EXPECT_FLOAT_EQ(cx[0], 0.0f);
    EXPECT_FLOAT_EQ(cy[0], 0.0f);
    KTWCTR("FRAME", n, cx, cy, cz);
    EXPECT_EQ(n, 2);
    // A cube of the diagonal of all points, centred on them, fitted to the viewport.
    const double dx = 9.5, dy = 9.5, diagonal = std::sqrt(dx * dx + dy * dy);
    // All four points span -0.5 to 9 in both directions, so the diagonal is about 13.435. Fitting
    // widens a pair equally on both sides, so the centre of x stays 4.25 whatever its final width.
    EXPECT_NEAR(cy[1] - cy[0], diagonal, 1e-4);
    EXPECT_NEAR((cx[0] + cx[1]) / 2, 4.25, 1e-4);
    EXPECT_NEAR(cz[1] - cz[0], diagonal, 1e-4);

    // Recording off: nothing is added.
    KTWCTR("DISABLE", n, x, y, z);
    n = 4;
    KTWCTR("ADD", n, x, y, z);
    EXPECT_EQ(r.points_recorded, 4);
    // Recording is switched on again so that the steps below do not run with it disabled.
    KTWCTR("ENABLE", n, x, y, z);

    // Fewer than three points frame the active window.
    n = 0;
    KTWCTR("SET", n, x, y, z);
    // SET replaces the recorded extents: the first entry is now x[0] = 0.5, no longer the -0.5 of
    // the earlier points.
    EXPECT_EQ(r.all_extents[0], 0.5f);
    KTWCTR("FRAME", n, cx, cy, cz);
    EXPECT_EQ(cx[0], drawing::display_table().active_window[0]);
}

TEST_F(Displays, ExtentRecorderMisuseStops) {
    // Puts the recorder back to its state before any RESET, in which adding points or asking for
    // the centre stops the program.
    drawing::reset_views();
    std::int32_t n = 1;
    std::array<float, 1> x{}, y{}, z{};
    for (const char* option : {"ADD", "CENTER", "add"}) {
        SCOPED_TRACE(option);
        // Without this, the framed line left by the previous option would satisfy the check for
        // the next one.
        clear_messages();
        EXPECT_EQ(stop_status([&] { KTWCTR(option, n, x, y, z); }), 1);
        reopen_unit6();  // the system-error stop closed every unit
        bool framed = false;
        for (const std::string& line : message_lines())
            framed = framed || line.find("SYSTEM ERROR IN ROUTINE: KTWCTR") != std::string::npos;
        EXPECT_TRUE(framed);
    }
}

}  // namespace
