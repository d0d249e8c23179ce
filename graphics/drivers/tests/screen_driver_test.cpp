// graphics/drivers/tests/screen_driver_test.cpp
//
// The screen driver as an order interpreter over the recording window system: the
// orders and control requests go straight into the driver entry, and the calls that
// reach the window layer are checked. Window 1 is 401 x 301 pixels (highest x 400,
// highest y 300), so a normalised point (x, y) lands on device pixel
// (300 x + 0.5, 300 y + 0.5), truncated, and window row 300 - y.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/drivers/screen/screen_driver.hpp"
#include "graphics/drivers/tests/driver_request_support.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/input_requests.hpp"
#include "graphics/kernel/tests/graphics_test_support.hpp"
#include "window/layer/tests/recording_window_system.hpp"

namespace {

using namespace window_test;
using window_layer::Point;

constexpr std::int32_t kInitialise = 0, kInquiry = 1, kStatus = 3, kPick = 6, kUpdate = 7, kSample = 8,
                       kSettings = 9;

class ScreenDriver : public graphics_test::GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        graphics::reset_screen_driver();
        window_layer::bind_window_system(&ws);
    }
    void TearDown() override {
        window_layer::bind_window_system(nullptr);
        graphics::reset_screen_driver();
        GraphicsTest::TearDown();
    }

    ZelgPackageState& s() { return graphics::zelg_state(); }
    // Device options 1-16 for the next window (pixels when `pixels`), and its title.
    void options(std::int32_t left, std::int32_t right, std::int32_t bottom, std::int32_t top, bool pixels,
                 std::int32_t keep = 0) {
        const std::array<std::int32_t, 16> o = {0, 0, left, right, bottom, top, pixels ? 1 : 0, 1, 0, 15, 0, 0, keep};
        for (std::size_t i = 0; i < o.size(); ++i) s().initOptions[i + 1] = o[i];
        s().optionTextLength[1] = 0;
    }
    void initialise(std::int32_t character_set = 0) {
        options(0, 401, 0, 301, true);
        s().controlData(3) = character_set;
        requests.control(16, kInitialise);
    }
    std::int32_t status() {
        requests.control(1, kStatus);
        return s().controlData(1);
    }
    void begin() { requests.picture(1); }
    void end() { requests.picture(0); }
    void move(float x, float y) { requests.reals(5, 1, {x, y}); }
    void draw(float x, float y) { requests.reals(5, 3, {x, y}); }
    void colour(std::int32_t c) { requests.order(11, {c}); }
    void window_order(std::int32_t subtype, std::int32_t n, const std::vector<std::int32_t>& data = {}) {
        requests.order(2 + 16 * subtype + 256 * n, data);
    }
    // An 'I' or 'H' request with the function code and the integers.
    void request(std::int32_t code, std::int32_t function, const std::vector<std::int32_t>& ints,
                 std::int32_t reals = 0) {
        s().orderBuffer.fill(0);
        for (std::size_t i = 0; i < ints.size(); ++i) s().orderBuffer[i] = ints[i];
        s().controlData(1) = (function / 100) * 256 + function % 100;  // as the package names the tool
        s().controlData(2) = static_cast<std::int32_t>(ints.size());
        s().controlData(3) = 1;
        s().controlData(4) = reals;
        requests.control(5, code);
    }
    std::vector<Call> lines() const { return ws.of(CallKind::Polyline); }
    // The package's device 72 started on this driver, and a left click at (x, y) of
    // window 1 waiting to be delivered.
    void start_and_click(std::int32_t x, std::int32_t y) {
        graphics::bind_driver_entry(graphics::slot_of_type(72), &WSDRV);
        options(0, 401, 0, 301, true);
        NITDEV(72);
        const window_layer::Handle one = static_cast<window_layer::Handle>(ZGWHND(1));
        ws.post_notice({.kind = NoticeKind::MousePress, .window = one, .position = {x, y}, .button = 1});
        ws.post_notice({.kind = NoticeKind::MouseRelease, .window = one, .position = {x, y}, .button = 1});
    }

    RecordingWindowSystem ws;
    driver_test::DriverRequests requests{&WSDRV};
};

TEST_F(ScreenDriver, AnswersThePresenceProbeOnlyWhileAWindowLayerRuns) {
    graphics::bind_driver_entry(graphics::slot_of_type(72), &WSDRV);
    std::int32_t present = 0;
    INQDRV(72, present);
    EXPECT_EQ(present, 1);
    window_layer::bind_window_system(nullptr);
    INQDRV(72, present);
    EXPECT_EQ(present, -1);
}

TEST_F(ScreenDriver, InitialisationWithoutAWindowLayerReportsTheSetUpFailure) {
    window_layer::bind_window_system(nullptr);
    initialise();
    EXPECT_EQ(status(), 234);
    EXPECT_TRUE(ws.calls.empty());
}

TEST_F(ScreenDriver, InitialisationOpensWindowOneAndAnswersTheCapabilities) {
    initialise(4);
    EXPECT_EQ(s().controlData(4), 4);
    EXPECT_EQ(s().controlData(5), 417);
    EXPECT_EQ(s().controlData(6), 35);
    const std::vector<Call> made = ws.of(CallKind::CreateSurface);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].spec.title, "ZELG-F 01");
    EXPECT_EQ(made[0].spec.size, (window_layer::Size{401, 301}));
    EXPECT_EQ(made[0].spec.position, (Point{0, 767 - 301}));
    EXPECT_TRUE(made[0].spec.fit_drawing) << "a device window shows its picture fitted when it changes size";
    EXPECT_EQ(screen_driver_state().character_set, 4);
    EXPECT_EQ(screen_driver_state().number_of_colours, 255);
    EXPECT_EQ(status(), 0);
}

// With a host window named (option 14, the main window) and option 16 set, window 1
// is made inside the host and handed over to it; with no host it stays a top-level
// window and nothing is handed over.
TEST_F(ScreenDriver, WindowOneIsMadeInsideTheHostAndHandedOverToIt) {
    std::vector<window_layer::Notice> handed;
    ws.set_dispatch_handler([&](const window_layer::Notice& n) { handed.push_back(n); });
    const window_layer::Handle host = ws.create_dialog("main", {700, 800});
    ws.place_dialog(host, {10, 10}, {700, 800});
    for (const window_layer::Handle named : {host, window_layer::Handle{0}}) {
        graphics::reset_screen_driver();
        ws.calls.clear();
        handed.clear();
        options(0, 401, 0, 301, true);
        s().initOptions[14] = named;
        s().initOptions[16] = 1;
        requests.control(16, kInitialise);
        // Sent at once: handed over before the initialisation returns.
        if (named != 0) { EXPECT_EQ(handed.size(), 1u); }
        EXPECT_EQ(status(), 0);
        const std::vector<Call> made = ws.of(CallKind::CreateSurface);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].spec.parent, named);
        const window_layer::Handle one = static_cast<window_layer::Handle>(ZGWHND(1));
        if (named != 0) {
            EXPECT_EQ(screen_driver_state().windows[1].kind, 3);
            // Placed on the host's client area (800 high, highest y 799), not the screen.
            EXPECT_EQ(made[0].spec.position, (Point{0, 799 - 301}));
            ASSERT_EQ(handed.size(), 1u);
            EXPECT_EQ(handed[0].kind, window_layer::NoticeKind::User);
            EXPECT_EQ(handed[0].window, host);
            EXPECT_EQ(handed[0].code, window_layer::kHandOverMessage);
            EXPECT_EQ(handed[0].control, one);
        } else {
            EXPECT_TRUE(handed.empty());
        }
    }
    ws.set_dispatch_handler({});
}

TEST_F(ScreenDriver, AMoveAndThreeDrawsGiveOnePolylineDrawnOnlyWhenTheListEnds) {
    initialise();
    begin();
    move(0.1f, 0.1f);
    draw(0.2f, 0.1f);
    draw(0.2f, 0.2f);
    draw(0.1f, 0.2f);
    EXPECT_TRUE(lines().empty());
    end();
    const std::vector<Call> l = lines();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].points, (std::vector<Point>{{30, 270}, {60, 270}, {60, 240}, {30, 240}}));
    EXPECT_EQ(l[0].pen.colour, (window_layer::Rgb{255, 255, 255}));  // colour 1 of a fresh picture
}

TEST_F(ScreenDriver, TheListIsDrawnAtTheUpdateAndAtAPenChange) {
    initialise();
    begin();
    move(0.1f, 0.1f);
    draw(0.2f, 0.1f);
    requests.control(0, kUpdate);
    ASSERT_EQ(lines().size(), 1u);
    draw(0.3f, 0.1f);
    colour(2);
    draw(0.4f, 0.1f);
    end();
    const std::vector<Call> l = lines();
    ASSERT_EQ(l.size(), 3u);
    // The update ends the list: the next draw starts a new one at the current point.
    EXPECT_EQ(l[1].points, (std::vector<Point>{{60, 270}, {90, 270}}));
    // The colour change splits the line; the second part starts at the current point.
    EXPECT_EQ(l[2].points, (std::vector<Point>{{90, 270}, {120, 270}}));
    EXPECT_EQ(l[2].pen.colour, (window_layer::Rgb{255, 0, 0}));
}

// The replay's keep (13/2 with 1) and put-back (13/2 with another parameter): what the
// picture changed in between (the point, the colour, the line type) is as it was kept.
TEST_F(ScreenDriver, AReplayPutsBackTheAttributesItKept) {
    initialise();
    begin();
    colour(2);
    requests.pen(1, 4);  // dashed
    move(0.1f, 0.1f);
    requests.order(13 + 16 * 2 + 256 * 1);
    colour(3);
    requests.pen(1, 1);
    move(0.3f, 0.3f);
    requests.order(13 + 16 * 2);
    draw(0.2f, 0.1f);
    end();
    const std::vector<Call> l = lines();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].points, (std::vector<Point>{{30, 270}, {60, 270}}));
    EXPECT_EQ(l[0].pen.colour, (window_layer::Rgb{255, 0, 0}));
    EXPECT_EQ(l[0].pen.style, window_layer::LineStyle::Dashed);
}

TEST_F(ScreenDriver, TwoHundredAndFiftyDrawsGiveTwoHundredPointsAndASecondLineFromThe200th) {
    initialise();
    begin();
    move(0.0f, 0.5f);
    for (int i = 1; i <= 250; ++i) draw(i / 300.0f, 0.5f);
    end();
    const std::vector<Call> l = lines();
    ASSERT_EQ(l.size(), 2u);
    ASSERT_EQ(l[0].points.size(), 200u);
    EXPECT_EQ(l[1].points.size(), 52u);
    EXPECT_EQ(l[1].points.front(), l[0].points.back());
}

TEST_F(ScreenDriver, FilledAreasKeepEveryVertexAndHatchesAreDrawnAsOutlines) {
    initialise();
    begin();
    colour(3);
    requests.pen(11, 1);
    move(0.1f, 0.1f);
    draw(0.3f, 0.1f);
    draw(0.3f, 0.3f);
    draw(0.1f, 0.3f);
    draw(0.1f, 0.1f);
    EXPECT_TRUE(ws.of(CallKind::Polygon).empty());
    requests.pen(11, 0);
    std::vector<Call> p = ws.of(CallKind::Polygon);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].points, (std::vector<Point>{{90, 270}, {90, 210}, {30, 210}, {30, 270}}));
    EXPECT_EQ(p[0].colour, (window_layer::Rgb{0, 255, 0}));
    EXPECT_EQ(p[0].edge, p[0].colour);

    // 300 vertices stay 300: the shape is not cut at 200.
    requests.pen(11, 1);
    for (int i = 0; i < 300; ++i) draw(0.5f + 0.001f * (i % 7), i / 300.0f);
    requests.pen(11, 0);
    p = ws.of(CallKind::Polygon);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].points.size(), 300u);

    // Fill style 5 (a hatch) fills nothing: the boundary is drawn as lines.
    requests.pen(11, 5);
    move(0.1f, 0.1f);
    draw(0.3f, 0.1f);
    draw(0.3f, 0.3f);
    requests.pen(11, 0);
    end();
    EXPECT_EQ(ws.of(CallKind::Polygon).size(), 2u);
    ASSERT_FALSE(lines().empty());
    EXPECT_EQ(lines().back().points.size(), 3u);
}

TEST_F(ScreenDriver, MarkersAreStrokesOfTheirSymbolAndSmallSizesBecomeTwoAndAHalfMillimetres) {
    initialise();
    begin();
    const ScreenDriverState& d = screen_driver_state();
    // Metres per normalised unit: 320 mm x 300 / 1023 / 1000.
    const double pixel = d.description[3];
    ASSERT_GT(pixel, 0.0);
    requests.reals(4, 6, {static_cast<float>(0.0004 / pixel)});  // 0.4 mm: below 0.5 mm
    const std::int32_t small = static_cast<std::int32_t>(2.5 / (1000.0 * pixel) * 300.0) / 2;
    EXPECT_EQ(d.marker_half, small);
    requests.reals(4, 6, {static_cast<float>(0.004 / pixel)});  // 4 mm is kept
    const std::int32_t four = static_cast<std::int32_t>(4.0 / (1000.0 * pixel) * 300.0) / 2;
    EXPECT_EQ(d.marker_half, four);
    ASSERT_GE(four, 2);

    move(0.5f, 0.5f);
    requests.pen(0, 9);  // 9: a plus and a cross on top of each other
    const std::vector<Call> l = lines();
    ASSERT_EQ(l.size(), 4u);
    const std::int32_t h = four / 2;
    const Point c{150, 150};
    EXPECT_EQ(l[0].points, (std::vector<Point>{{c.x, c.y + 2 * h}, {c.x, c.y - 2 * h}}));
    EXPECT_EQ(l[1].points, (std::vector<Point>{{c.x - 2 * h, c.y}, {c.x + 2 * h, c.y}}));
    EXPECT_EQ(l[2].points, (std::vector<Point>{{c.x - 2 * h, c.y + 2 * h}, {c.x + 2 * h, c.y - 2 * h}}));
    EXPECT_EQ(l[3].points, (std::vector<Point>{{c.x - 2 * h, c.y - 2 * h}, {c.x + 2 * h, c.y + 2 * h}}));
}

TEST_F(ScreenDriver, TextsContinueOnOneBaselineAndUseTheNationalCharacterSet) {
    initialise();
    begin();
    requests.pen(12, 4);
    move(0.1f, 0.1f);
    requests.reals(5, 5, {0.3f, 0.1f});
    requests.reals(5, 9, {0.1f, 0.15f});
    requests.text({'[', '~'});
    requests.reals(5, 5, {0.5f, 0.1f});
    requests.reals(5, 9, {0.3f, 0.15f});
    requests.text({'A', 'B'});
    const std::vector<Call> t = ws.of(CallKind::Text);
    ASSERT_EQ(t.size(), 2u);
    // Height 15 (cross product 900 over the baseline 60): a cell of 30, ascent 24, and
    // texts 2 x 15 wide in the fake's metrics.
    EXPECT_EQ(t[0].font.cell_height, 30);
    EXPECT_EQ(t[0].points[0], (Point{30, 300 - 30 - 24}));
    EXPECT_EQ(t[1].points[0], (Point{60, 300 - 30 - 24}));
    EXPECT_EQ(t[0].text, std::string({static_cast<char>(196), static_cast<char>(223)}));
    EXPECT_EQ(t[1].text, "AB");
    // Set 2 gives other codes for the same characters.
    requests.pen(12, 2);
    requests.reals(5, 1, {0.1f, 0.5f});
    requests.reals(5, 5, {0.3f, 0.5f});
    requests.reals(5, 9, {0.1f, 0.55f});
    requests.text({'[', '~'});
    EXPECT_EQ(ws.of(CallKind::Text).back().text, std::string({static_cast<char>(198), static_cast<char>(175)}));
}

TEST_F(ScreenDriver, ASubPixelTextAndAnArcDrawNothingButMoveThePoint) {
    initialise();
    begin();
    move(0.1f, 0.1f);
    requests.reals(5, 5, {0.3f, 0.1f});
    requests.reals(5, 9, {0.3f, 0.1f});  // no height
    requests.text({'A'});
    draw(0.3f, 0.3f);
    requests.reals(5, 5, {0.5f, 0.5f});
    requests.pen(8, 0);  // an arc to the end point
    draw(0.6f, 0.5f);
    end();
    EXPECT_TRUE(ws.of(CallKind::Text).empty());
    const std::vector<Call> l = lines();
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0].points.front(), (Point{90, 270}));   // from the text's end point
    EXPECT_EQ(l[1].points.front(), (Point{150, 150}));  // from the arc's end point
}

TEST_F(ScreenDriver, WindowOrdersKeepTheTableAndReportTheirErrors) {
    initialise();
    struct Case {
        std::int32_t subtype, window;
        std::vector<std::int32_t> data;
        std::int32_t error;
    };
    options(0, 0, 0, 0, false);
    const Case cases[] = {
        {1, 1, {}, 1021},      // window 1 cannot be closed
        {2, 4, {}, 1001},      // not open
        {0, 31, {1, 0}, 1051}, // beyond 30
        {0, 1, {1, 0}, 1011},  // open already
        {0, 4, {2, 9}, 1071},  // child of a window that is not open
        {9, 1, {2, 0}, 1041},  // a top-level window cannot be reparented
        {7, 1, {0, 0, 1, 4}, 0},
    };
    for (const Case& c : cases) {
        window_order(c.subtype, c.window, c.data);
        EXPECT_EQ(status(), c.error) << c.subtype << " " << c.window;
    }
    EXPECT_NE(screen_driver_state().windows[1].kind, 0);
}

TEST_F(ScreenDriver, ClosingAWindowClosesItsChildrenAndTheirChildren) {
    initialise();
    options(0, 0, 0, 0, false);
    window_order(0, 3, {1, 0});
    window_order(0, 5, {2, 3});
    window_order(0, 7, {2, 5});
    window_order(3, 5);
    ASSERT_EQ(status(), 0);
    const window_layer::Handle three = static_cast<window_layer::Handle>(ZGWHND(3));
    window_order(1, 3);
    EXPECT_EQ(status(), 0);
    const ScreenDriverState& d = screen_driver_state();
    EXPECT_EQ(d.windows[3].kind, 0);
    EXPECT_EQ(d.windows[5].kind, 0);
    EXPECT_EQ(d.windows[7].kind, 0);
    EXPECT_EQ(d.current_window, 1);
    const std::vector<Call> gone = ws.of(CallKind::DestroySurface);
    ASSERT_EQ(gone.size(), 1u);  // the children go with their parent
    EXPECT_EQ(gone[0].surface, three);
}

TEST_F(ScreenDriver, WindowGeometryFromPercentagesDefaultsAndTitles) {
    s().optionTextLength[1] = 0;
    options(0, 1001, 0, 801, true);
    requests.control(16, kInitialise);
    // 60, 120, 40, 100 per cent of u = 800 on a parent of 1001 x 801 pixels.
    options(60, 120, 40, 100, false);
    window_order(0, 2, {2, 1});
    const std::vector<Call> made = ws.of(CallKind::CreateSurface);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1].spec.position, (Point{480, 0}));
    EXPECT_EQ(made[1].spec.size, (window_layer::Size{480, 480}));
    EXPECT_EQ(made[1].spec.parent, made[0].surface);
    EXPECT_EQ(made[1].spec.title, "ZELG-F 02");
    // Left not below right: the default of a child, u / 5 ... 80 %, u / 4 ... 75 %.
    options(50, 50, 10, 20, false);
    window_order(0, 7, {2, 1});
    const Call seven = ws.of(CallKind::CreateSurface).back();
    EXPECT_EQ(seven.spec.position, (Point{160, 800 - 600}));
    EXPECT_EQ(seven.spec.size, (window_layer::Size{480, 400}));
    EXPECT_EQ(seven.spec.title, "ZELG-F 07");
}

TEST_F(ScreenDriver, InquiriesAnswerTheDescriptionAndTheWindowSizes) {
    initialise();
    s().orderBuffer.fill(-7);
    s().controlData(1) = 30;
    s().controlData(3) = 6;
    requests.control(3, kInquiry);
    EXPECT_EQ(s().orderBuffer[0], 0);
    EXPECT_EQ(s().orderBuffer[12], 33);
    EXPECT_EQ(s().orderBuffer[17], 255);
    EXPECT_EQ(s().orderBuffer[25], 30);
    EXPECT_EQ(s().orderBuffer[26], 235);
    EXPECT_EQ(s().orderBuffer[27], -7);  // only 27 integers
    EXPECT_FLOAT_EQ(s().replyReal(1), 400.0f / 300.0f);
    EXPECT_FLOAT_EQ(s().replyReal(2), 1.0f);

    // 812 on the top-level window 1: 0, width, screen height - height, screen height.
    request(kSettings, 801, {1});
    request(kSample, 812, {0, 0, 0, 0}, 4);
    EXPECT_EQ(s().orderBuffer[0], 0);
    EXPECT_EQ(s().orderBuffer[1], 400);
    EXPECT_EQ(s().orderBuffer[2], 767 - 300);
    EXPECT_EQ(s().orderBuffer[3], 767);
    EXPECT_EQ(status(), 0);
}

TEST_F(ScreenDriver, TheInputListAndUnknownEscapes) {
    initialise();
    options(0, 0, 0, 0, false);
    window_order(0, 4, {1, 0});
    window_order(0, 9, {1, 0});
    window_order(3, 1);
    request(kSettings, 802, {0, 1});
    EXPECT_EQ(screen_driver_state().input_list, (std::vector<std::int32_t>{1, 4, 9}));
    request(kSettings, 802, {4, 0});
    EXPECT_EQ(screen_driver_state().input_list, (std::vector<std::int32_t>{1, 9}));
    request(kSettings, 802, {5, 1});
    EXPECT_EQ(status(), 1001);
    request(kSettings, 999, {1});
    EXPECT_EQ(status(), 411);
    request(kSample, 999, {0});
    EXPECT_EQ(status(), 411);
}

TEST_F(ScreenDriver, APickReportsItsPositionAndACloseRequestEndsTheInputWithItsWindow) {
    initialise();
    const window_layer::Handle one = static_cast<window_layer::Handle>(ZGWHND(1));
    ws.post_notice({.kind = NoticeKind::MousePress, .window = one, .position = {150, 100}, .button = 1});
    ws.post_notice({.kind = NoticeKind::MouseRelease, .window = one, .position = {150, 100}, .button = 1});
    s().orderBuffer[0] = 3;
    requests.control(5, kPick);
    EXPECT_EQ(s().controlData(3), 1);
    const ScreenDriverState& d = screen_driver_state();
    EXPECT_DOUBLE_EQ(d.pick_position.x, 0.5);
    EXPECT_DOUBLE_EQ(d.pick_position.y, 200.0 / 300.0);
    EXPECT_EQ(d.pick_event.event, 1);
    EXPECT_EQ(d.pick_event.value, 1);
    EXPECT_EQ(d.input_window, 1);

    // With window events on, the system menu's close leaves the window and ends the
    // next input with event 13 and the window number; a second request adds nothing.
    request(kSettings, 911, {1});
    ws.post_notice({.kind = NoticeKind::CloseRequest, .window = one});
    ws.post_notice({.kind = NoticeKind::CloseRequest, .window = one});
    s().orderBuffer[0] = 3;
    requests.control(5, kPick);
    EXPECT_EQ(d.pick_event.event, 13);
    EXPECT_EQ(d.pick_event.value, 1);
    EXPECT_TRUE(ws.surface_exists(one));
    EXPECT_EQ(screen_window_set().windows[1].change_note, 10);
    EXPECT_TRUE(ws.of(CallKind::DestroySurface).empty());
}

// On a busy machine the notices of a drag (the press, the moves and the release) or
// of a click followed by a move reach the driver together, before the input looks at
// any of them: each still counts where it happened. The rubber rectangle runs from
// the press to the release, and a pick is where the button came up, not where the
// mouse went afterwards.
TEST_F(ScreenDriver, EventsHandledAtOneGoCountWhereEachHappened) {
    initialise();
    const window_layer::Handle one = static_cast<window_layer::Handle>(ZGWHND(1));
    const std::vector<std::int32_t> windows = {1};
    // drag(echo, press, moves, release): the notices of a drag posted at once, then the
    // rubber input (7 a line, 8 a rectangle); its anchor and end.
    auto drag = [&](std::int32_t echo, Point press, std::vector<Point> moves, Point release) {
        ws.post_notice({.kind = NoticeKind::MousePress, .window = one, .position = press, .button = 1});
        for (const Point p : moves)
            ws.post_notice({.kind = NoticeKind::MouseMove, .window = one, .position = p, .left_down = true});
        ws.post_notice({.kind = NoticeKind::MouseRelease, .window = one, .position = release, .button = 1});
        const ScreenInputResult r = ZGRUBB(echo, ScreenEchoSettings{}, 0.0f, 0.0f, windows);
        EXPECT_FALSE(r.cancelled);
        return std::vector<std::int32_t>({r.x2, r.y2, r.x, r.y});
    };
    EXPECT_EQ(drag(8, {40, 50}, {{100, 90}, {180, 140}}, {220, 160}), std::vector<std::int32_t>({40, 50, 220, 160}));
    EXPECT_EQ(drag(7, {60, 70}, {{90, 80}}, {120, 30}), std::vector<std::int32_t>({60, 70, 120, 30}));
    // A release beyond the window's edge ends the band on the edge.
    EXPECT_EQ(drag(8, {300, 200}, {{350, 250}}, {500, 310}), std::vector<std::int32_t>({300, 200, 400, 300}));

    ws.post_notice({.kind = NoticeKind::MousePress, .window = one, .position = {150, 100}, .button = 1});
    ws.post_notice({.kind = NoticeKind::MouseRelease, .window = one, .position = {150, 100}, .button = 1});
    ws.post_notice({.kind = NoticeKind::MouseMove, .window = one, .position = {300, 250}});
    const ScreenInputResult pick = ZGRUBB(-1, ScreenEchoSettings{}, 0.0f, 0.0f, windows);
    EXPECT_EQ(pick.record.event, 1);
    EXPECT_EQ(std::vector<std::int32_t>({pick.x, pick.y}), std::vector<std::int32_t>({150, 100}));
}

TEST_F(ScreenDriver, APasteGivesOneCharacterAnInputAndAResizeIsReportedWithEventsOn) {
    initialise();
    const window_layer::Handle one = static_cast<window_layer::Handle>(ZGWHND(1));
    ws.clipboard = "xy";
    ws.post_notice({.kind = NoticeKind::Character, .window = one, .key = 22});
    const ScreenDriverState& d = screen_driver_state();
    for (const char expected : {'x', 'y'}) {
        s().orderBuffer[0] = 3;
        requests.control(5, kPick);
        EXPECT_EQ(d.pick_event.event, 2);
        EXPECT_EQ(d.pick_event.value, expected);
    }
    request(kSettings, 911, {1});
    ws.post_notice({.kind = NoticeKind::Resized, .window = one, .size = {500, 400}});
    s().orderBuffer[0] = 3;
    requests.control(5, kPick);
    EXPECT_EQ(d.pick_event.event, 11);
    EXPECT_EQ(d.pick_event.value, 1);
    EXPECT_EQ(screen_window_set().windows[1].change_note, 0);
}

TEST_F(ScreenDriver, TheFinalFrameKeepsWindowOneWhenAsked) {
    options(0, 401, 0, 301, true, 1);
    requests.control(16, kInitialise);
    options(0, 0, 0, 0, false);
    window_order(0, 2, {1, 0});
    const window_layer::Handle one = static_cast<window_layer::Handle>(ZGWHND(1));
    const window_layer::Handle two = static_cast<window_layer::Handle>(ZGWHND(2));
    requests.pen(4, 255);
    EXPECT_TRUE(ws.surface_exists(one));
    EXPECT_FALSE(ws.surface_exists(two));
    EXPECT_EQ(screen_driver_state().windows[1].kind, 0);
}

// Through the package: REQPCK with the locator tool hands on the position the driver
// answers, in normalised units of the window the button went up in.
TEST_F(ScreenDriver, APickThroughThePackageGivesThePositionInNormalisedUnits) {
    graphics::bind_driver_entry(graphics::slot_of_type(72), &WSDRV);
    options(0, 401, 0, 301, true);
    NITDEV(72);
    const window_layer::Handle one = static_cast<window_layer::Handle>(ZGWHND(1));
    ASSERT_NE(one, 0);
    ws.post_notice({.kind = NoticeKind::MousePress, .window = one, .position = {150, 100}, .button = 1});
    ws.post_notice({.kind = NoticeKind::MouseRelease, .window = one, .position = {150, 100}, .button = 1});
    float a = 0.0f, b = 0.0f;
    REQPCK(201, a, b);
    EXPECT_TRUE(graphics::last_pick_delivered());
    // The package opened window 1 with the default geometry: its own size and scale.
    const ScreenWindow& w = screen_driver_state().windows[1];
    ASSERT_GT(w.scale, 0.0);
    EXPECT_FLOAT_EQ(a, static_cast<float>(150.0 / w.scale));
    EXPECT_FLOAT_EQ(b, static_cast<float>((w.height - 100) / w.scale));
}

// The point picked through REQPCK is the last pick: the character tool's exchange
// that follows (KTGPKL's request for the pick's codes) leaves the search to the
// package with that position and the 3 mm aperture, once; then it has no pick.
TEST_F(ScreenDriver, ThePointPickedThroughThePackageIsTheLastPickForTheSearch) {
    start_and_click(150, 100);
    float a = 0.0f, b = 0.0f;
    REQPCK(201, a, b);
    ASSERT_TRUE(graphics::last_pick_delivered());
    for (const bool first : {true, false}) {
        request(kSample, 3, {0, 0, 0, 0}, 4);
        EXPECT_EQ(s().orderBuffer[0], first ? -1 : 0) << first;
        EXPECT_EQ(s().orderBuffer[4], 1);  // the input window
        if (!first) continue;
        EXPECT_FLOAT_EQ(s().replyReal(1), a);
        EXPECT_FLOAT_EQ(s().replyReal(2), b);
        EXPECT_GT(s().replyReal(3), 0.0f);
    }
}

// A click in window 1 while no input was asked for (the window interface's pick in
// its graphics window) is the last pick: the character tool's exchange answers its
// position once; a click taken by an input is not answered again.
TEST_F(ScreenDriver, AClickWithoutAPickRequestIsTheLastPickOnce) {
    start_and_click(150, 100);
    ws.process_pending();
    const window_layer::Handle one = static_cast<window_layer::Handle>(ZGWHND(1));
    const ScreenWindow& w = screen_driver_state().windows[1];
    for (const bool first : {true, false}) {
        request(kSample, 3, {0, 0, 0, 0}, 4);
        EXPECT_EQ(s().orderBuffer[0], first ? -1 : 0) << first;
        if (!first) continue;
        EXPECT_FLOAT_EQ(s().replyReal(1), static_cast<float>(150 / w.scale));
        EXPECT_FLOAT_EQ(s().replyReal(2), static_cast<float>((w.height - 100) / w.scale));
    }
    // The right button is no pick.
    ws.post_notice({.kind = NoticeKind::MouseRelease, .window = one, .position = {10, 10}, .button = 2});
    ws.process_pending();
    request(kSample, 3, {0, 0, 0, 0}, 4);
    EXPECT_EQ(s().orderBuffer[0], 0);
}

}  // namespace
