// drawing/tests/drawings_test.cpp
//
// The begin and end of a drawing (its refusals, the device options and viewport, the
// drawing frame with its title line and date), opening and closing displays, their
// window and viewport setters, the axis symbol, the views (zoom, pan, frame, the
// one-axis rotation), the character size and the colour index of a setting.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "drawing/colours.hpp"
#include "drawing/displays.hpp"
#include "drawing/library_state.hpp"
#include "drawing/model_primitives.hpp"
#include "drawing/plot_files.hpp"
#include "drawing/tests/graph_display_support.hpp"
#include "drawing/views.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/transformations.hpp"
#include "platform/sys/system.hpp"

using namespace drawing_test;

namespace {

using Drawings = GraphDisplayTest;
using Brackets = DrawingTest;

TEST_F(Brackets, BeginAndEndOfADrawingRefuseTheWrongState) {
    // Before the start.
    std::int32_t status = 9;
    KTBDRW(status);
    EXPECT_EQ(status, -2);
    EXPECT_EQ(message_lines(), (std::vector<std::string>{"Programming error using KolTra routine: KTBDRW",
                                                         "KolTra has not been initialized"}));
    graphics_test::bind_recording(72);
    start_library();
    KTSDEV(72, status);
    KTNDIS("GRAPH", "G", status);
    clear_messages();
    KTBDRW(status);
    ASSERT_EQ(status, 0);
    // A second begin without an end.
    KTBDRW(status);
    EXPECT_EQ(status, -2);
    EXPECT_EQ(message_lines(), (std::vector<std::string>{"Programming error using KolTra routine: KTBDRW",
                                                         "KTBDRW has already been called"}));
    // The end while a display is open leaves the drawing and the display open.
    KTBDIS("GRAPH", "G", status);
    ASSERT_EQ(status, 0);
    clear_messages();
    KTEDRW(status);
    EXPECT_EQ(status, -2);
    EXPECT_EQ(message_lines(), (std::vector<std::string>{"Programming error using KolTra routine: KTEDRW",
                                                         "A display is currently being drawn"}));
    EXPECT_EQ(drawing::library_state().drawing_state, drawing::kKindGraph);
    KTEDIS(status);
    EXPECT_EQ(status, 0);
    KTEDRW(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(drawing::library_state().drawing_state, -1);
    KTEDRW(status);
    EXPECT_EQ(status, -1);
}

TEST_F(Brackets, InitialisationOptionsOfEachDeviceType) {
    start_library();
    drawing::library_state().plot_colour_mode = 1;
    drawing::plot_file().file_handle = 7;
    struct Case {
        std::int32_t device;
        std::vector<std::int32_t> options;
    };
    // Page-size code 4: A4, 282 x 195 mm.
    const Case cases[] = {
        {13, {7}},
        {335, {7, 1, 3, 0, 0, 28, 19, 1}},
        {35, {7, 1, 2, 0, 0, 28, 19, 1}},
        {9, {7, 0, 1}},
        {87, {7, 0, 1}},
        {72, {0, 0, 50, 120, 30, 100, 0, 1, 0, 15}},
        {80, {7, 0, 1, 4}},
        // Every page ends with showpage; the page lies on ISO A4 paper.
        {90, {7, 1, 1, 0, 0, 282, 195, 0, 0, 4}},
        {93, {7, 0, 0, 0, 1, 282, 195, 0}},
        {1, {}},
        {6, {}},
    };
    for (const Case& c : cases) {
        std::array<std::int32_t, 50> options;
        options.fill(-5);
        std::int32_t n = -1;
        KTWNIO(c.device, 50, options, n);
        EXPECT_EQ(n, static_cast<std::int32_t>(c.options.size())) << c.device;
        for (std::size_t k = 0; k < 50; ++k)
            EXPECT_EQ(options[k], k < c.options.size() ? c.options[k] : 0) << c.device << " option " << k + 1;
    }
    // Each page-size code takes its own row of the table and its own paper, A5 too:
    // a page made for A4 would not fit A5 paper.
    struct Size {
        std::int32_t code, long_side, short_side, paper;
    };
    for (const Size& z : {Size{1, 780, 564, 1}, Size{2, 564, 390, 2}, Size{3, 390, 282, 3}, Size{4, 282, 195, 4},
                          Size{5, 195, 141, 5}}) {
        std::int32_t code = z.code;
        KTOPSC("PUT", code);
        std::array<std::int32_t, 50> options{};
        std::int32_t n = 0;
        KTWNIO(90, 50, options, n);
        EXPECT_EQ(options[5], z.long_side) << z.code;
        EXPECT_EQ(options[6], z.short_side) << z.code;
        EXPECT_EQ(options[9], z.paper) << z.code;
        KTWNIO(93, 50, options, n);
        EXPECT_EQ(options[5], z.long_side) << z.code;
        EXPECT_EQ(options[6], z.short_side) << z.code;
        KTWNIO(335, 50, options, n);
        EXPECT_EQ(options[5], z.long_side / 10) << z.code;
    }
    std::int32_t n = 0;
    // A short array takes the first options.
    std::array<std::int32_t, 3> few{};
    KTWNIO(90, 3, few, n);
    EXPECT_EQ(n, 3);
}

TEST_F(Brackets, DeviceViewportOfScreenDummyAndPlotDevices) {
    graphics_test::bind_recording(90);
    graphics_test::bind_recording(13);
    start_library();
    graphics_test::recording_driver().description = {0.5f, 0.3f, 0.0f, 0.25f};
    std::array<float, 4> v{};
    KTWDVP(72, v);
    EXPECT_EQ(v, (std::array<float, 4>{0, 1, 0, 1}));
    std::int32_t status = 0;
    KTSDEV(90, status);
    NITDEV(90);
    // Page-size code 5 gives the short side 141 mm of row 5 here: g = 0.141.
    std::int32_t code = 5;
    KTOPSC("PUT", code);
    KTWDVP(90, v);
    const float g = 0.141f, s = 0.25f, c = 0.25f, half = 0.455f;
    EXPECT_NEAR(v[0], (c - half) * g / s, 1e-6);
    EXPECT_NEAR(v[1], (c + half) * g / s, 1e-6);
    EXPECT_NEAR(v[2], 0.03f * g / s, 1e-6);
    EXPECT_NEAR(v[3], 0.94f * g / s, 1e-6);
    RLSDEV(90);
    // The neutral plot file: the width is held to 1.3 times the height, the top and
    // bottom fractions are 1 and 0.
    KTSDEV(13, status);
    NITDEV(13);
    KTWDVP(13, v);
    EXPECT_NEAR(v[0], (0.39f / 2.0f - 0.5f) * g / s, 1e-6);
    EXPECT_NEAR(v[3], 1.0f * g / s, 1e-6);
}

TEST_F(Drawings, FrameWithTimeOnlyWritesDateAndMinutesAtTheRight) {
    platform::SystemFacts facts;
    facts.local_time = platform::LocalDateTime{2026, 3, 7, 9, 5, 31, 0};
    platform::ScopedSystemFacts fixed(facts);
    std::int32_t status = 0;
    KTEXIT();
    KTINIT("TARVIK", "1.0-01", "TIME", 18, status);
    drawing::library_state().character_font = 0;
    KTSDEV(72, status);
    KTNDIS("GRAPH", "G", status);
    begin();
    std::int32_t st = 0;
    KTEDIS(st);
    graphics_test::recording_driver().calls.clear();
    KTEDRW(st);
    ASSERT_EQ(st, 0);
    const graph_test::Picture p = picture();
    ASSERT_EQ(p.texts.size(), 1u);
    EXPECT_EQ(p.texts[0].characters, "07 MAR 2026 09:05");
    // At the right: it ends one character width short of the window's edge 1.
    const float w = drawing::character_size().width;
    EXPECT_NEAR(p.texts[0].start.x, 1.0f - 18.0f * w, 1e-5);
    // The border of the page and the line under the title line.
    EXPECT_GE(p.lines.size(), 2u);
}

TEST_F(Drawings, FrameTitleLineNamesProgramAndVersionAndTheCompany) {
    platform::SystemFacts facts;
    facts.local_time = platform::LocalDateTime{2026, 3, 7, 9, 5, 31, 0};
    platform::ScopedSystemFacts fixed(facts);
    services::copy_padded(drawing::library_state().company_name, "Acme @N Offshore");
    begin();
    std::int32_t st = 0;
    KTEDIS(st);
    graphics_test::recording_driver().calls.clear();
    KTEDRW(st);
    const graph_test::Picture p = picture();
    // The company name is the user's text: its control character reaches the
    // generator doubled, so it is drawn as typed.
    EXPECT_EQ(p.all_text(), "BREXO TARVIK 1.0-01|07 MAR 2026|Acme @N Offshore");
}

TEST_F(Drawings, ReservedDisplayLeavesRoomForTheTitleLine) {
    std::int32_t status = 0;
    KTBDRW(status);
    ASSERT_EQ(status, 0);
    // fy = 1 - 1.5 h / (window height) of the reserved display.
    const drawing::KoltraDisplay& reserved = drawing::display(drawing::kKindGraph, 1);
    const float h = drawing::character_size().height;
    EXPECT_NEAR(drawing::library_state().viewport_factors[1],
                1.0f - 1.5f * h / (reserved.current_window[3] - reserved.current_window[2]), 1e-6);
    EXPECT_LT(drawing::library_state().viewport_factors[1], 1.0f);
    KTEDRW(status);
    // Without frame keywords and company name the whole height is the displays'.
    KTEXIT();
    KTINIT("TARVIK", "1.0-01", " ", 18, status);
    KTSDEV(72, status);
    KTBDRW(status);
    EXPECT_EQ(drawing::library_state().viewport_factors[1], 1.0f);
    KTEDRW(status);
}

TEST_F(Drawings, EmptyWindowAndViewportAreRefused) {
    std::int32_t status = 0;
    KTNDIS("2D", "M", status);
    clear_messages();
    const std::array<float, 4> flat = {0.0f, 1.0f, 0.5f, 0.5f};
    status = 0;
    KTSVPT("2D", "M", flat, status);
    EXPECT_EQ(status, 5);
    EXPECT_EQ(message_lines(), (std::vector<std::string>{"Attempt to set viewport with illegal coordinates:",
                                                         "VPT(1) = Xlo = 0.0", "VPT(2) = Xhi = 1.0",
                                                         "VPT(3) = Ylo = 0.5", "VPT(4) = Yhi = 0.5"}));
    clear_messages();
    const std::array<float, 6> window = {3.0f, -1.0f, 2.0f, 2.0f, 0.0f, 1.0f};
    status = 0;
    KTSWIN("2D", "M", window, status);
    EXPECT_EQ(status, 5);
    ASSERT_FALSE(message_lines().empty());
    EXPECT_EQ(message_lines().front(), "Attempt to set window with illegal coordinates:");
    EXPECT_EQ(message_lines().size(), 7u);
    // Nothing changed: the display can be selected and drawn.
    EXPECT_EQ(drawing::display(drawing::kKind2D, 1).relative_viewport, (std::array<float, 4>{0, 1, 0, 1}));
    EXPECT_EQ(drawing::display(drawing::kKind2D, 1).frame_window, (std::array<float, 6>{-1, 1, -1, 1, -1, 1}));
    // A good window is taken with its pairs ordered.
    const std::array<float, 6> good = {3.0f, -1.0f, 2.0f, 4.0f, 1.0f, 0.0f};
    status = 0;
    KTSWIN("2D", "M", good, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(drawing::display(drawing::kKind2D, 1).frame_window, (std::array<float, 6>{-1, 3, 2, 4, 0, 1}));
    EXPECT_TRUE(drawing::display(drawing::kKind2D, 1).position_pending);
}

TEST_F(Drawings, AxisSymbolOfAModelDisplayAtItsEnd) {
    std::int32_t status = 0;
    KTNDIS("3D", "M", status);
    KTBDRW(status);
    KTBDIS("3D", "M", status);
    ASSERT_EQ(status, 0);
    graphics_test::recording_driver().calls.clear();
    KTEDIS(status);
    const graph_test::Picture p = picture();
    EXPECT_EQ(p.all_text(), "X|Y|Z");
    EXPECT_EQ(p.lines.size(), 3u);
    KTEDRW(status);
}

TEST_F(Drawings, ZoomOutWithAHalfViewportBoxDoublesTheWindow) {
    // A square viewport: the window of the graph display stays 0..1 in both.
    drawing::library_state().viewport_factors = {1.0f, 1.0f};
    std::int32_t status = 0;
    KTSDIS("GRAPH", "G", status);
    std::array<float, 6> before{};
    KTWIND("GETtemp", before);
    const std::array<float, 4> v = {0.0f, 1.0f, 0.0f, 1.0f};
    const float qx = (v[1] - v[0]) / 4.0f, qy = (v[3] - v[2]) / 4.0f;
    const std::array<float, 2> p1 = {v[0] + qx, v[2] + qy}, p2 = {v[1] - qx, v[3] - qy};
    KTWZOM(2, p1, p2);
    std::array<float, 6> after{};
    KTWIND("GETtemp", after);
    EXPECT_NEAR(after[1] - after[0], 2.0f * (before[1] - before[0]), 1e-4);
    EXPECT_NEAR(after[3] - after[2], 2.0f * (before[3] - before[2]), 1e-4);
    // Zoom in with the same box halves it again; a frame view returns to the frame.
    KTWZOM(1, p1, p2);
    KTWIND("GETtemp", after);
    EXPECT_NEAR(after[1] - after[0], before[1] - before[0], 1e-4);
    clear_messages();
    KTWZOM(2, p1, p1);
    EXPECT_EQ(message_lines(), std::vector<std::string>{"Zoom points are too close to each other."});
    KTWZOM(3, p1, p2);
    EXPECT_EQ(message_lines().back(), "Unrecognized zoom option : 3");
    const std::array<float, 2> from = {0.5f, 0.5f}, to = {0.6f, 0.5f};
    KTWPAN(from, to);
    KTWFRA();
    std::array<float, 6> frame{}, current{};
    KTWIND("GETframe", frame);
    KTWIND("GETtemp", current);
    EXPECT_EQ(frame, current);
}

TEST_F(Drawings, OneAxisRotationsFollowTheirTable) {
    std::int32_t status = 0;
    KTNDIS("3D", "M", status);
    KTSDIS("3D", "M", status);
    ZelgMatrix direct{}, table{};
    KTWROT(1, 0.0f, 30.0f, 0.0f);
    SAVTRN(direct);
    KTWROT(1, 0.0f, -30.0f, 0.0f);
    KTSROT(7, 30.0f);
    SAVTRN(table);
    for (std::size_t k = 0; k < 16; ++k) EXPECT_NEAR(table[k], direct[k], 1e-5) << k;
    clear_messages();
    KTSROT(9, 30.0f);
    EXPECT_EQ(message_lines().back(), "Unrecognized rotation option :   9");
}

TEST_F(Drawings, CharacterSizeRelativeDoublesAndAbsoluteRestores) {
    begin();
    const drawing::KoltraCharacterSize base = drawing::character_size();
    ASSERT_GT(base.width, 0.0f);
    KTSCHS("RELATIVE", 2.0f);
    EXPECT_FLOAT_EQ(drawing::character_size().width, 2.0f * base.width);
    EXPECT_FLOAT_EQ(drawing::character_size().height, 2.0f * base.height);
    KTSCHS("ABSOLUTE", 1.0f);
    EXPECT_FLOAT_EQ(drawing::character_size().width, base.width);
    EXPECT_FLOAT_EQ(drawing::character_size().height, base.height);
    // The default size: 1/100 of the device width and 1/50 of its height, times 0.8.
    const std::array<float, 6>& w = drawing::display_table().active_window;
    EXPECT_NEAR(base.width, (w[1] - w[0]) * 0.8f / 80.0f, 1e-6);
    clear_messages();
    KTSCHS("X", 1.5f);
    EXPECT_EQ(message_lines(), std::vector<std::string>{"KTSCHS called with illegal OPTION: X and factor: 1.5"});
    end();
    // No display open: refused.
    clear_messages();
    KTSCHS("A", 1.0f);
    EXPECT_EQ(message_lines().back(), "A display is not being drawn");
}

TEST_F(Drawings, ColourIndexOfASetting) {
    struct Case {
        std::int32_t object, setting, index;
    };
    const Case cases[] = {
        {-1, -1, 7}, {-13, -1, 13}, {-14, -1, 7}, {1, -1, 1}, {5, -1, 7}, {6, -1, 5}, {7, -1, 2}, {8, -1, 1},
        {2, 9, 9},
    };
    for (const Case& c : cases) EXPECT_EQ(KTWGCO(c.object, c.setting), c.index) << c.object;
    EXPECT_TRUE(message_lines().empty());
    EXPECT_EQ(KTWGCO(0, -1), 1);
    EXPECT_EQ(message_lines(),
              (std::vector<std::string>{"Illegal use of KTWGCO: Trying to get a default colour for an unknown",
                                        "object number: 0"}));
    // Without colour drawing everything but the background is the foreground.
    drawing::library_state().colour_drawing = false;
    EXPECT_EQ(KTWGCO(-3, -1), 1);
    EXPECT_EQ(KTWGCO(2, 9), 1);
    EXPECT_EQ(KTWGCO(2, 0), 0);
}

}  // namespace
