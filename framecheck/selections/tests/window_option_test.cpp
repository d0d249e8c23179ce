// framecheck/selections/tests/window_option_test.cpp
//
// The "Window" and "Graphic Pick" member options. Window: with a display shown on the
// screen device, members whose joints all lie inside the rectangle the user drags
// (the locator's rubber rectangle, answered here by a recording device), or inside
// the whole drawing area for a click that spans no area, through the current viewing
// transformation; a drag ended without a point is cancelled. Graphic Pick: the first
// member shown within the pick tolerance of each point, until the same point comes
// twice; Escape cancels. Both take their points from the command input when it gives
// them (line mode, a display drawn on another device), and refuse without a display.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "framecheck/selections/selection_options.hpp"
#include "framecheck/selections/tests/selection_fixture.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/input_requests.hpp"
#include "graphics/kernel/tests/graphics_test_support.hpp"
#include "graphics/kernel/transformations.hpp"
#include "window/layer/tests/recording_window_system.hpp"

namespace {

using selection_test::SelectionDatabase;

constexpr std::int32_t kScreen = 72;

class WindowOption : public SelectionDatabase {
protected:
    void SetUp() override {
        SelectionDatabase::SetUp();
        edit = set_of("EDIT", "MEM.NAM", {});
        for (std::int32_t slot = 1; slot <= kZelgDeviceTypeCount; ++slot)
            saved_[static_cast<std::size_t>(slot)] = graphics::bind_driver_entry(slot, nullptr);
        graphics::reset_package();
        graphics_test::recording_driver() = graphics_test::RecordingDriver{};
        window_layer::bind_window_system(&ws);
    }
    void TearDown() override {
        graphics::bind_point_input({});
        window_layer::bind_window_system(nullptr);
        graphics::reset_package();
        graphics_test::recording_driver() = graphics_test::RecordingDriver{};
        for (std::int32_t slot = 1; slot <= kZelgDeviceTypeCount; ++slot)
            graphics::bind_driver_entry(slot, saved_[static_cast<std::size_t>(slot)]);
        SelectionDatabase::TearDown();
    }
    // The screen device current, as after a display drawn in the graphics window.
    static void show_display(std::int32_t type = kScreen) {
        graphics_test::bind_recording(type);
        NITDEV(type);
        SELDEV(type);
        IDEN();
    }
    // The user's answer to the rubber rectangle: from the press at (x0, y0) to the
    // release at (x1, y1), normalised units; none at all when picked is false.
    static void drag(bool picked, float x0 = 0, float y0 = 0, float x1 = 0, float y1 = 0) {
        graphics_test::recording_driver().pick_answer = picked ? 1 : 0;
        graphics_test::recording_driver().input_reals = {x1, y1, x0, y0};
    }
    std::int32_t two(std::string_view name, std::array<float, 2> p, std::array<float, 2> q, std::int32_t key = 0) {
        const std::int32_t a = joint(std::string(name) + "A", p[0], p[1], 0.0f);
        const std::int32_t b = joint(std::string(name) + "B", q[0], q[1], 0.0f);
        return member(name, key, {a, b});
    }
    std::vector<std::int32_t> select(std::string_view action, std::int32_t expected_status = 0) {
        std::int32_t status = -1;
        QVMSMJ(action, edit, 2, 0, status);
        EXPECT_EQ(status, expected_status);
        std::vector<std::int32_t> v = members_of(edit, "MEM.NAM");
        std::sort(v.begin(), v.end());
        return v;
    }
    void empty_edit() { DMREMT(edit, 2, 0, table_of("MEM.NAM")); }

    window_test::RecordingWindowSystem ws;
    std::int32_t edit = 0;
    std::array<ZelgDriverEntry, kZelgDeviceTypeCount + 1> saved_{};
};

TEST_F(WindowOption, MembersInsideTheDraggedRectangleOrTheWholeAreaAreSelected) {
    const std::int32_t inside = two("IN", {0.3f, 0.3f}, {0.5f, 0.5f});
    const std::int32_t half = two("HALF", {0.3f, 0.3f}, {0.7f, 0.5f});
    const std::int32_t edge = two("EDGE", {0.2f, 0.2f}, {0.6f, 0.6f});  // on the rectangle's corners
    const std::int32_t outside = two("OUT", {1.5f, 0.5f}, {0.5f, 0.5f});
    // A shell of four nodes inside, one with a node outside, a member without joints.
    const std::int32_t shell = member("SHELL", 0, {joint("S1", 0.4f, 0.4f, 0), joint("S2", 0.5f, 0.4f, 0),
                                                   joint("S3", 0.5f, 0.5f, 0), joint("S4", 0.4f, 0.5f, 0)});
    const std::int32_t wide = member("WIDE", 0, {joint("W1", 0.3f, 0.3f, 0), joint("W2", 0.7f, 0.3f, 0),
                                                 joint("W3", 0.7f, 0.5f, 0), joint("W4", 0.3f, 0.5f, 0)});
    member("NONE", 0, {});
    two("SKIP", {0.4f, 0.4f}, {0.5f, 0.5f}, -1);  // a member the walk skips
    (void)outside;
    show_display();
    struct Case {
        const char* what;
        bool picked;
        std::array<float, 4> rectangle;  // press x, y, release x, y
        std::vector<std::int32_t> selected;
    };
    const std::vector<Case> cases = {
        {"a dragged rectangle", true, {0.2f, 0.2f, 0.6f, 0.6f}, {inside, edge, shell}},
        {"dragged the other way round", true, {0.6f, 0.6f, 0.2f, 0.2f}, {inside, edge, shell}},
        {"a click spans no area: the whole area", true, {0.4f, 0.4f, 0.4f, 0.4f}, {inside, half, edge, shell, wide}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        empty_edit();
        drag(c.picked, c.rectangle[0], c.rectangle[1], c.rectangle[2], c.rectangle[3]);
        std::vector<std::int32_t> expected = c.selected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(select("Include     "), expected);
    }
    // Exclude takes the members inside out again.
    drag(true, 0.2f, 0.2f, 0.6f, 0.6f);
    std::vector<std::int32_t> left = {half, wide};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(select("Exclude     "), left);
}

TEST_F(WindowOption, ADragEndedWithoutAPointIsCancelled) {
    two("IN", {0.3f, 0.3f}, {0.5f, 0.5f});
    show_display();
    drag(false);
    EXPECT_EQ(select("Include     ", 1), std::vector<std::int32_t>{});
    EXPECT_TRUE(shown("Command cancelled within pick sequence."));
}

TEST_F(WindowOption, TheJointsAreSeenThroughTheViewingTransformation) {
    // Turned a quarter about z, a member along x stands along y in the window.
    const std::int32_t along_x = two("X", {0.1f, 0.0f}, {0.3f, 0.0f});
    const std::int32_t along_y = two("Y", {0.0f, 0.1f}, {0.0f, 0.3f});
    show_display();
    ROTAD(90.0f, 3);
    std::array<float, 3> seen{};
    TRFPNT(0.3f, 0.0f, 0.0f, seen[0], seen[1], seen[2]);
    ASSERT_NEAR(std::abs(seen[0]), 0.0f, 1e-6f);
    ASSERT_NEAR(std::abs(seen[1]), 0.3f, 1e-6f);
    // A thin rectangle around the window's y axis from 0.05 to 0.35 (the side the
    // turn put the member on).
    const float y0 = seen[1] > 0 ? 0.05f : -0.35f, y1 = seen[1] > 0 ? 0.35f : -0.05f;
    drag(true, -0.02f, y0, 0.02f, y1);
    EXPECT_EQ(select("Include     "), (std::vector<std::int32_t>{along_x}));
    (void)along_y;
}

TEST_F(WindowOption, WithoutADisplayItRefuses) {
    two("IN", {0.3f, 0.3f}, {0.5f, 0.5f});
    drag(true, 0.2f, 0.2f, 0.6f, 0.6f);
    for (auto option : {QVMSMJ, QVMSPK}) {
        // The window interface runs, but no display was drawn yet.
        graphics::reset_package();
        forget_shown();
        std::int32_t status = -1;
        option("Include     ", edit, 2, 0, status);
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(shown("Graphic display must be established."));
        // The current device is a plot device, not the graphics window.
        show_display(55);
        forget_shown();
        status = -1;
        option("Include     ", edit, 2, 0, status);
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(shown("Graphic display must be established."));
        EXPECT_EQ(members_of(edit, "MEM.NAM"), std::vector<std::int32_t>{});
    }
    // Nothing asked the device for input.
    for (const auto& call : graphics_test::recording_driver().calls) EXPECT_NE(call.controlWord % 256, 70);
}

// The points of the command input (the numbers of the command's line, or what line
// mode prompts for): a queue of points, then a refusal (".." or a word) when empty.
std::deque<std::array<float, 2>>& typed_points() {
    static std::deque<std::array<float, 2>> points;
    return points;
}
std::int32_t read_typed(std::int32_t count, std::span<float> xy, bool) {
    for (std::int32_t i = 0; i < count; ++i) {
        if (typed_points().empty()) return 0;
        xy[static_cast<std::size_t>(2 * i)] = typed_points().front()[0];
        xy[static_cast<std::size_t>(2 * i + 1)] = typed_points().front()[1];
        typed_points().pop_front();
    }
    return 1;
}

TEST_F(WindowOption, InLineModeTheRectangleIsTakenFromTheCommandInput) {
    const std::int32_t inside = two("IN", {0.3f, 0.3f}, {0.5f, 0.5f});
    two("OUT", {0.7f, 0.7f}, {0.9f, 0.5f});
    // Line mode: no window system; the display is drawn on another device (DUMMY).
    window_layer::bind_window_system(nullptr);
    show_display(55);
    graphics::bind_point_input({read_typed, nullptr});
    typed_points() = {{0.2f, 0.2f}, {0.6f, 0.6f}};  // the anchor first
    EXPECT_EQ(select("Include     "), std::vector<std::int32_t>{inside});
    // A refused number gives no rectangle: the command is cancelled.
    empty_edit();
    typed_points().clear();
    EXPECT_EQ(select("Include     ", 1), std::vector<std::int32_t>{});
    EXPECT_TRUE(shown("Command cancelled within pick sequence."));
}

class GraphicPick : public WindowOption {
protected:
    // Picks the points given in turn (as the window or the command input gives them).
    std::vector<std::int32_t> pick(std::string_view action, std::deque<std::array<float, 2>> points,
                                   std::int32_t expected_status = 0) {
        typed_points() = std::move(points);
        std::int32_t status = -1;
        QVMSPK(action, edit, 2, 0, status);
        EXPECT_EQ(status, expected_status);
        std::vector<std::int32_t> v = members_of(edit, "MEM.NAM");
        std::sort(v.begin(), v.end());
        return v;
    }
    void SetUp() override {
        WindowOption::SetUp();
        graphics::bind_point_input({read_typed, nullptr});
        show_display();
    }
};

TEST_F(GraphicPick, EachPointPicksTheFirstMemberShownNearItUntilTheSamePointComesTwice) {
    const std::int32_t low = two("LOW", {0.1f, 0.1f}, {0.5f, 0.1f});
    const std::int32_t high = two("HIGH", {0.1f, 0.5f}, {0.5f, 0.5f});
    // A four-node shell is picked by a point inside it.
    const std::int32_t shell = member("SHELL", 0, {joint("S1", 0.6f, 0.6f, 0), joint("S2", 0.9f, 0.6f, 0),
                                                   joint("S3", 0.9f, 0.9f, 0), joint("S4", 0.6f, 0.9f, 0)});
    two("SKIP", {0.1f, 0.3f}, {0.5f, 0.3f}, -1);  // a member the walk skips
    const std::vector<std::int32_t> both = [&] {
        std::vector<std::int32_t> v = {low, shell};
        std::sort(v.begin(), v.end());
        return v;
    }();
    struct Case {
        const char* what;
        std::deque<std::array<float, 2>> points;
        std::vector<std::int32_t> selected;
    };
    const std::vector<Case> cases = {
        {"on a member's line", {{0.3f, 0.1f}, {0.3f, 0.1f}}, {low}},
        {"within the default tolerance 0.005 of it", {{0.3f, 0.104f}, {0.3f, 0.104f}}, {low}},
        {"beyond it", {{0.3f, 0.11f}, {0.3f, 0.11f}}, {}},
        {"beyond the member's end", {{0.51f, 0.1f}, {0.51f, 0.1f}}, {}},
        {"on a skipped member only", {{0.3f, 0.3f}, {0.3f, 0.3f}}, {}},
        {"inside a shell, then on a line", {{0.75f, 0.75f}, {0.2f, 0.1f}, {0.2f, 0.1f}}, both},
        // A point within 0.002 of the one before is the second click of a double click.
        {"a double click ends before the third point", {{0.3f, 0.1f}, {0.3012f, 0.1f}, {0.3f, 0.5f}}, {low}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        empty_edit();
        forget_shown();
        std::vector<std::int32_t> expected = c.selected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(pick("Include     ", c.points), expected);
        EXPECT_TRUE(shown("Mark a point within graphic display."));
        EXPECT_TRUE(shown("Double click when completed."));
        if (!expected.empty()) {
            EXPECT_TRUE(shown("Member      LOW  selected.") || shown("Member    SHELL  selected."));
        }
    }
    // The tolerance of the dialog; Exclude takes the member out again.
    empty_edit();
    put_dialog_real("PckTol", 0.02f);
    EXPECT_EQ(pick("Include     ", {{0.3f, 0.115f}, {0.3f, 0.115f}}), std::vector<std::int32_t>{low});
    EXPECT_EQ(pick("Include     ", {{0.3f, 0.515f}, {0.3f, 0.515f}}).size(), 2u);
    EXPECT_EQ(pick("Exclude     ", {{0.3f, 0.115f}, {0.3f, 0.115f}}), std::vector<std::int32_t>{high});
}

TEST_F(GraphicPick, APickEndedWithoutAPointIsCancelled) {
    const std::int32_t low = two("LOW", {0.1f, 0.1f}, {0.5f, 0.1f});
    // Escape after a point (the point input has no more: the request gives no point).
    forget_shown();
    EXPECT_EQ(pick("Include     ", {{0.3f, 0.1f}}, 1), std::vector<std::int32_t>{low});
    EXPECT_TRUE(shown("Member      LOW  selected."));
    EXPECT_TRUE(shown("Command cancelled within pick sequence."));
    // From the device: Escape or the right button gives no pick either.
    graphics::bind_point_input({});
    empty_edit();
    forget_shown();
    drag(false);
    EXPECT_EQ(pick("Include     ", {}, 1), std::vector<std::int32_t>{});
    EXPECT_TRUE(shown("Command cancelled within pick sequence."));
}

}  // namespace
