// drawing/tests/picking_test.cpp
//
// Picking in the graphics window: identifiers to group paths and back (a table and
// random identifiers up to 2^31 - 1, through typed records), the pick structure in
// the kept segment 101 picked through the graphics package's stored-segment search
// on a recording device that keeps segments and leaves the search to the package,
// the picture-buffer sizes and their halving by a refusing allocation check, a
// structure that does not fit, the devices that take no picks, and KTGPCK.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "drawing/element_drawing.hpp"
#include "drawing/hidden_display.hpp"
#include "drawing/library_state.hpp"
#include "drawing/model_primitives.hpp"
#include "drawing/picking.hpp"
#include "drawing/tests/model_display_support.hpp"
#include "graphics/kernel/input_requests.hpp"
#include "graphics/kernel/segment_store.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/kernel/transformations.hpp"
#include "graphics/plotfile/plot_files.hpp"

using namespace drawing_test;

namespace {

class Picking : public ModelDisplayTest {
protected:
    void SetUp() override {
        graphics::reset_word_registry();
        graphics::bind_kept_segments();
        ModelDisplayTest::SetUp();
        // A screen that keeps segments and leaves the pick search to the package.
        graphics_test::recording_driver().device_kind = 4;
        graphics_test::recording_driver().input_ints = {-1};
    }
    void TearDown() override {
        ModelDisplayTest::TearDown();
        graphics::bind_picture_buffers(nullptr);
        graphics::bind_stored_segment_search(nullptr);
        graphics::reset_word_registry();
    }
    void begin_picking() {
        begin3d();
        std::int32_t status = 9;
        KTSPIK("ON", status);
        ASSERT_EQ(status, 0);
        ASSERT_EQ(drawing::pick_state().pick_state, 1);
    }
    // A square of side 2 at (x0, y0) and depth z as object id.
    static void square(std::int32_t id, float x0, float y0, float z, std::vector<std::int32_t> iv = {}) {
        const std::vector<float> x = {x0, x0 + 2, x0 + 2, x0}, y = {y0, y0, y0 + 2, y0 + 2}, zz(4, z);
        std::int32_t status = 9;
        KTDPOL(id, static_cast<std::int32_t>(iv.size()), iv, x, y, zz, 4, 2001, status);
        EXPECT_EQ(status, 0);
    }
    // The identifier a pick at the model point answers (0 for none).
    static std::int32_t pick_at(float x, float y, float z, std::int32_t want = 1) {
        float wx = 0, wy = 0, wz = 0, nx = 0, ny = 0, nz = 0;
        TRFPNT(x, y, z, wx, wy, wz);
        NDCWND(wx, wy, wz, nx, ny, nz);
        graphics_test::recording_driver().input_reals = {nx, ny, 0.004f, 0.004f};
        std::int32_t hit = 9, id = 0;
        KTGPKL(0, 0, want, hit, id);
        EXPECT_TRUE(hit == 0 || hit == 1);
        return hit == 1 ? id : 0;
    }
};

TEST_F(Picking, PathsOfIdentifiersAndBack) {
    struct Case {
        std::int32_t id;
        std::vector<std::int32_t> path;
    };
    const std::vector<Case> cases = {{5, {1, 6}}, {3999, {2, 1}}, {15992001, {1, 1, 1}}, {0, {}}};
    for (const Case& c : cases) {
        EXPECT_EQ(drawing::group_path(c.id), c.path) << c.id;
        std::vector<std::int32_t> codes = {drawing::kPickSegment};
        codes.insert(codes.end(), c.path.begin(), c.path.end());
        EXPECT_EQ(drawing::identifier_of_pick(codes), c.id);
    }
    // Short answers and other segments.
    EXPECT_EQ(drawing::identifier_of_pick({101, 7}), 6);
    EXPECT_EQ(drawing::identifier_of_pick({101}), 0);
    EXPECT_EQ(drawing::identifier_of_pick({12, 7}), 7);
    EXPECT_EQ(drawing::identifier_of_pick({0, 7}), 0);
    EXPECT_EQ(drawing::identifier_of_pick({}), 0);
    // Random identifiers up to 2^31 - 1: every group within 1..3999, and back whole.
    std::mt19937 random(49);
    std::uniform_int_distribution<std::int32_t> any(1, INT32_MAX);
    for (int k = 0; k < 2000; ++k) {
        const std::int32_t id = k == 0 ? INT32_MAX : any(random);
        const std::vector<std::int32_t> path = drawing::group_path(id);
        for (std::int32_t g : path) ASSERT_TRUE(g >= 1 && g <= 3999) << id;
        std::vector<std::int32_t> codes = {drawing::kPickSegment};
        codes.insert(codes.end(), path.begin(), path.end());
        ASSERT_EQ(drawing::identifier_of_pick(codes), id);
    }
}

TEST_F(Picking, RecordsKeepLargeIdentifiersExactly) {
    begin_picking();
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> any(16777217, INT32_MAX);
    std::vector<std::int32_t> ids;
    for (int k = 0; k < 50; ++k) {
        ids.push_back(any(random));
        const std::array<float, 2> x = {0, 1}, y = {0, 1}, z = {0, 0};
        std::int32_t status = 9;
        KTDLIN(ids.back(), x, y, z, 1, status);
        ASSERT_EQ(status, 0);
    }
    ASSERT_EQ(drawing::store_record_count(), 50);
    for (std::size_t k = 0; k < ids.size(); ++k) EXPECT_EQ(drawing::hidden_state().records[k]->identifier, ids[k]);
    KTBPCK();
    end3d();
}

TEST_F(Picking, APickInTheKeptSegmentAnswersTheNearestObjectAndItsNodes) {
    begin_picking();
    square(5, 0, 0, -2);                            // far
    square(15992001 + 3999 * 7 + 12, 1, 1, 2);      // near, overlapping it, a three-level path
    square(40, 5, 5, 0, {0, 7, 0, 0});             // vertex 2 at (7, 5) marked as node 7
    // The node's identifier sits on the 15 % of both edges next to vertex 2.
    const drawing::KoltraHiddenState& h = drawing::hidden_state();
    std::vector<std::pair<std::int32_t, float>> pieces;  // identifier and length of each line
    for (const auto& r : h.records)
        if (r->type == 2) pieces.emplace_back(r->identifier, std::hypot(r->x[1] - r->x[0], r->y[1] - r->y[0]));
    const std::vector<std::pair<std::int32_t, float>> expected = {{40, 1.7f}, {7, 0.3f}, {7, 0.3f},
                                                                  {40, 1.7f}, {40, 2.0f}, {40, 2.0f}};
    ASSERT_EQ(pieces.size(), expected.size());
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        EXPECT_EQ(pieces[k].first, expected[k].first) << k;
        EXPECT_NEAR(pieces[k].second, expected[k].second, 1e-5) << k;
    }
    KTBPCK();
    EXPECT_EQ(drawing::pick_state().pick_state, 0);
    EXPECT_EQ(drawing::store_record_count(), 0);
    EXPECT_EQ(drawing::pick_state().picture_buffer.size(), 2000u);  // few records: the least buffer
    // Where the squares overlap (on the near one's edge) the near one answers; the
    // far one's own edge answers it; near the marked node the node, along the rest
    // of the edge the square.
    EXPECT_EQ(pick_at(1, 2, 2), 15992001 + 3999 * 7 + 12);
    EXPECT_EQ(pick_at(0, 1, -2), 5);
    EXPECT_EQ(pick_at(7, 5.1f, 0), 7);
    EXPECT_EQ(pick_at(6, 5, 0), 40);
    EXPECT_EQ(pick_at(3.5f, 8, 0), 0);
    EXPECT_EQ(pick_at(0, 1, -2, 0), 0);  // nothing wanted: never a hit
    end3d();
}

// A marked polygon of outline alone is recorded, for picking, as its outline in the
// edges' colours and then in pieces: every record of it draws in the edge colour, so
// the screen shows the colours a plot shows, never the surface colour round the edges.
TEST_F(Picking, AMarkedOutlineIsRecordedInItsEdgeColoursNotInTheSurfaceColour) {
    begin_picking();
    square(40, 5, 5, 0, {0, 7, 0, 0});
    const drawing::KoltraHiddenState& h = drawing::hidden_state();
    std::int32_t lines = 0, outlines = 0;
    std::set<std::int32_t> colours;
    for (const auto& r : h.records) {
        if (r->type == 2) {
            ++lines;
            colours.insert(r->colour);
            continue;
        }
        ++outlines;
        EXPECT_EQ(r->mode, 2001);
        EXPECT_EQ(r->identifier, 40);
        ASSERT_FALSE(r->edge_colours.empty()) << "the outline has the edges' colour";
        colours.insert(r->edge_colours.begin(), r->edge_colours.end());
    }
    EXPECT_EQ(outlines, 1);
    EXPECT_EQ(lines, 6);
    EXPECT_EQ(colours.size(), 1u) << "the outline and its pieces draw in one colour";
    KTBPCK();
    end3d();
}

std::vector<std::size_t>& asked() {
    static std::vector<std::size_t> sizes;
    return sizes;
}
bool refuse_buffers(std::size_t words) {
    if (words < 2000) return true;
    asked().push_back(words);
    return false;
}
bool refuse_all(std::size_t) { return false; }

TEST_F(Picking, TheBufferIsHalvedOnFailureUntilItIsGivenUp) {
    begin_picking();
    for (std::int32_t k = 0; k < 1000; ++k) square(k + 1, static_cast<float>(k % 8) - 4, 0, 0);
    asked().clear();
    drawing::bind_store_allocation_check(refuse_buffers);
    clear_messages();
    KTBPCK();
    drawing::bind_store_allocation_check(nullptr);
    EXPECT_EQ(asked(), (std::vector<std::size_t>{50000, 25000, 12500, 6250}));
    EXPECT_TRUE(drawing::pick_state().picture_buffer.empty());
    const std::vector<std::string> m = message_lines();
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m.back(), "Cannot allocate enough memory. Pick in graphics window disabled.");
    // The records are still drawn.
    EXPECT_EQ(segment_count(picture()), 4000u);
    end3d();
}

TEST_F(Picking, AStructureBeyondTheBuffersRoomIsGivenUpNotOverrun) {
    begin_picking();
    // Ten long outlines: a buffer of 2000 words holds not even one of them.
    std::vector<float> x, y, z;
    for (int i = 0; i < 200; ++i) {
        x.push_back(static_cast<float>(std::cos(i * 0.0314)) * 5);
        y.push_back(static_cast<float>(std::sin(i * 0.0314)) * 5);
        z.push_back(0);
    }
    for (std::int32_t k = 1; k <= 10; ++k) {
        std::int32_t status = 9;
        KTDPOL(k, 0, {}, x, y, z, 200, 2001, status);
        ASSERT_EQ(status, 0);
    }
    clear_messages();
    KTBPCK();
    EXPECT_EQ(drawing::pick_state().picture_buffer.size(), 2000u);
    std::string said;
    for (const std::string& line : message_lines()) said += line + " ";
    EXPECT_NE(said.find("The pick structure does not fit into the picture buffer."), std::string::npos) << said;
    EXPECT_EQ(segment_count(picture()), 2000u);  // every outline drawn whole
    EXPECT_EQ(pick_at(5, 0, 0), 0);              // and nothing answers for it
    end3d();
}

TEST_F(Picking, SwitchingRefusalsAndDevicesThatTakeNoPicks) {
    begin3d();
    std::int32_t status = 9;
    // The hidden display on: picking refused.
    KTSHID("ON", 1.0f, status);
    ASSERT_EQ(status, 0);
    clear_messages();
    KTSPIK("ON", status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(drawing::pick_state().pick_state, 0);
    std::string said;
    for (const std::string& line : message_lines()) said += line + " ";
    EXPECT_NE(said.find("Interactive picking in the graphics display cannot be used when hidden display is enabled."),
              std::string::npos);
    KTBHID();
    // A plot device and DUMMY take no picks: nothing changes.
    drawing::KoltraLibraryState& s = drawing::library_state();
    const std::int32_t device = s.current_device;
    for (const bool plot : {true, false}) {
        s.plot_device_flag = plot;
        s.current_device = plot ? device : 1;
        status = 9;
        KTSPIK("ON", status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(drawing::pick_state().pick_state, 0);
        EXPECT_FALSE(drawing::hidden_state().arrays_present);
        // Nor is picking refused there while the hidden display records.
        KTSHID("ON", 1.0f, status);
        ASSERT_EQ(status, 0);
        clear_messages();
        status = 9;
        KTSPIK("ON", status);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(message_lines().empty());
        KTBHID();
    }
    s.plot_device_flag = false;
    s.current_device = device;
    // The store cannot be set up: picking stays off.
    drawing::bind_store_allocation_check(refuse_all);
    clear_messages();
    KTSPIK("ON", status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(drawing::pick_state().pick_state, 0);
    EXPECT_EQ(message_lines().back(), "Cannot allocate enough memory. Pick in graphics window disabled.");
    drawing::bind_store_allocation_check(nullptr);
    // On, off with records waiting, built.
    KTSPIK("ON", status);
    EXPECT_EQ(status, 0);
    square(3, 0, 0, 0);
    KTSPIK("OFF", status);
    EXPECT_EQ(drawing::pick_state().pick_state, -1);
    square(4, 0, 0, 0);  // recorded after switching off: key 0, no identifier
    EXPECT_EQ(drawing::hidden_state().keys.back(), 0);
    EXPECT_EQ(drawing::hidden_state().records.back()->identifier, 0);
    KTBPCK();
    EXPECT_EQ(drawing::pick_state().pick_state, 0);
    end3d();
}

TEST_F(Picking, APickedPointIsMarkedAndOtherKindsAreReportedAfterThePick) {
    begin3d();
    graphics_test::RecordingDriver& d = graphics_test::recording_driver();
    // Nobody picks: -1, no cross.
    d.pick_answer = -1;
    float x = 77, y = 77;
    std::int32_t code = 9;
    KTGPCK("None", x, y, code);
    EXPECT_EQ(code, -1);
    EXPECT_EQ(x, 77);
    EXPECT_TRUE(picture().lines.empty());
    // A pick: the point in normalised device coordinates, as the view routines take
    // it, and a cross of two strokes.
    d.pick_answer = 1;
    d.input_reals = {0.25f, 0.75f};
    d.calls.clear();
    KTGPCK("None", x, y, code);
    EXPECT_EQ(code, 0);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.75f);
    EXPECT_EQ(segment_count(picture()), 2u);
    // Another kind: the request is made first, then the report.
    d.calls.clear();
    clear_messages();
    KTGPCK("Element", x, y, code);
    EXPECT_FALSE(d.of_kind(4).empty());
    std::string said;
    for (const std::string& line : message_lines()) said += line + " ";
    EXPECT_NE(said.find("Error in KTGPCK"), std::string::npos);
    EXPECT_NE(said.find("Pick of Element not implemented."), std::string::npos);
    EXPECT_TRUE(picture().lines.empty());
    end3d();
}

}  // namespace

namespace {

// The labels of a display with picking come after its edges, as on a plot: the edges
// recorded after a label are drawn before it.
TEST_F(Picking, LabelsAreDrawnAfterTheEdges) {
    begin_picking();
    square(5, 0, 0, 0);
    std::int32_t status = 9;
    const std::array<float, 3> at = {1, 1, 0};
    drawing::record_texts(at, {"1.24"}, 1, status);
    ASSERT_EQ(status, 0);
    square(6, 2, 0, 0);
    square(7, 0, 2, 1);
    graphics_test::RecordingDriver& d = graphics_test::recording_driver();
    d.calls.clear();
    KTBPCK();
    std::ptrdiff_t last_line = -1, first_text = -1;
    for (std::size_t i = 0; i < d.calls.size(); ++i) {
        const graphics_test::DriverCall& c = d.calls[i];
        if (c.kind != 2) continue;
        const std::int32_t group = c.orderWord & 15, sub = (c.orderWord >> 4) & 15;
        if (group == 5 && sub == 3) last_line = static_cast<std::ptrdiff_t>(i);
        if (group == 7 && first_text < 0) first_text = static_cast<std::ptrdiff_t>(i);
    }
    ASSERT_GE(last_line, 0);
    ASSERT_GE(first_text, 0);
    EXPECT_GT(first_text, last_line);
    end3d();
}

}  // namespace
