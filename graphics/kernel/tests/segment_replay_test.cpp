// graphics/kernel/tests/segment_replay_test.cpp
//
// Replay and redisplay of kept segments: a picture drawn on a plain device and on a
// storing device gives the same orders, the replay's own orders, removal with and
// without the device's own redraw of one segment, regeneration after a buffer is
// given back, the walk in priority order, and inconsistent records.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/order_store.hpp"
#include "graphics/kernel/picture_buffer.hpp"
#include "graphics/kernel/segment_replay.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/kernel/stored_segments.hpp"
#include "graphics/kernel/tests/kept_segments_support.hpp"
#include "graphics/kernel/transformations.hpp"

using namespace graphics_test;

namespace {

constexpr std::int32_t kPlainType = 2;
constexpr std::int32_t kStoringType = 3;

// Whether the order store keeps and replays the order (group orders are kept for
// picking only; windows, viewports, segment and buffer orders are not kept).
bool replayed_kind(std::int32_t word) {
    const std::int32_t g = word & 15, s = (word >> 4) & 15;
    switch (g) {
        case 4: return s == 4 || s == 6 || s == 7;
        case 5: return s <= 9;
        case 7: return s == 1;
        case 8: return s != 10;
        case 11: return s != 1;
        case 12: return s <= 3;
        default: return false;
    }
}

class SegmentReplay : public KeptSegmentsTest {
protected:
    // The orders a device of a type received, in order.
    static std::vector<DriverCall> orders_of(std::int32_t type) {
        std::vector<DriverCall> out;
        for (const DriverCall& c : recording_driver().order_calls())
            if (c.currentType == type) out.push_back(c);
        return out;
    }
    // The device-only orders of group 13 and 2 among the orders of a type, with the
    // coordinate orders as 5: the shape of a redisplay.
    static std::vector<std::int32_t> shape(const std::vector<DriverCall>& calls) {
        std::vector<std::int32_t> out;
        for (const DriverCall& c : calls) {
            const std::int32_t g = c.orderWord & 15;
            if (g == 13 || g == 2) out.push_back(c.orderWord);
            else if (g == 5) out.push_back(5);
            else if (c.orderWord == 4 + 16 * 9 + 256 * 6 || c.orderWord == 4 + 16 * 11 + 256 * 6)
                out.push_back(c.orderWord);
        }
        return out;
    }
    static float real(const DriverCall& c, std::int32_t i) { return std::bit_cast<float>(c.orderData[static_cast<std::size_t>(i)]); }

    void window(float x0, float x1, float y0, float y1) {
        const std::array<float, 4> w = {x0, x1, y0, y1};
        WINDW(w);
    }
    void viewport(float x0, float x1, float y0, float y1) {
        const std::array<float, 4> v = {x0, x1, y0, y1};
        VPORT(v);
    }
    // Segment k: a line to (k/10, k/10), so that its replay can be told apart.
    void numbered(std::int32_t k) {
        OPNPIC(k);
        PNTC2(0.0f, 0.0f, 0);
        PNTC2(static_cast<float>(k) / 10.0f, static_cast<float>(k) / 10.0f, 1);
        CLSPIC();
    }
    // The segments whose lines were replayed, in order.
    static std::vector<std::int32_t> replayed_segments(const std::vector<DriverCall>& calls) {
        std::vector<std::int32_t> out;
        for (const DriverCall& c : calls)
            if (c.orderWord == 53) out.push_back(static_cast<std::int32_t>(std::lround(real(c, 1) * 10.0f)));
        return out;
    }

    // A picture of lines, markers, texts, fills, colours and groups.
    static void picture(std::int32_t segment) {
        OPNPIC(segment);
        BGNGRP(1);
        PNTC2(0.0f, 0.0f, 0);
        PNTC2(1.0f, 1.0f, 1);
        PNTC2(2.0f, -1.0f, 1);
        ENDGRP();
        COLSEL(3);
        CHSIZE(0.02f);
        PNTC2(0.5f, 0.5f, 0);
        MRKDRW(2);
        BGNGRP(2);
        BGNGRP(3);
        TXFONT(0);
        PNTC2(-0.5f, 1.0f, 0);
        TXTOUT("Hello", 5);
        ENDGRP();
        ENDGRP();
        COLSEL(5);
        const std::array<float, 4> x = {0.0f, 1.5f, 1.5f, 0.0f};
        const std::array<float, 4> y = {-1.5f, -1.5f, -0.5f, -0.5f};
        PLYTBR(x, y, 4, 1);
        PLYTBR(x, y, 4, 6);  // hatched by the package
        LWIDTH(2.5f);
        PNTC2(-1.0f, -2.0f, 0);
        PNTC2(3.0f, 2.0f, 3);
        TXFONT(1);
        PNTC2(0.0f, 1.5f, 0);
        TXTOUT("AB", 2);  // stroked
        CLSPIC();
    }
};

TEST_F(SegmentReplay, APictureOnAStoringDeviceIsDrawnWithTheOrdersOfAPlainOne) {
    open_recording(kPlainType, 0, 0, 1);
    open_recording(kStoringType, 4, 0, 1);
    lend(4000);
    PICATR(1);
    window(-1.0f, 3.0f, -2.0f, 2.0f);
    viewport(0.1f, 0.9f, 0.2f, 0.8f);
    SELDEV(kPlainType);
    picture(1);
    SELDEV(kStoringType);
    picture(1);
    ASSERT_TRUE(reports().empty());

    std::vector<DriverCall> direct, stored;
    for (const DriverCall& c : orders_of(kPlainType))
        if (replayed_kind(c.orderWord)) direct.push_back(c);
    const std::vector<DriverCall> all = orders_of(kStoringType);
    for (const DriverCall& c : all)
        if (replayed_kind(c.orderWord)) stored.push_back(c);
    // The storing device got the window and viewport of the open picture, then the
    // replay at the close.
    ASSERT_GE(all.size(), 3u);
    EXPECT_EQ(all[0].orderWord, 4 + 16 * 9 + 256 * 6);
    EXPECT_EQ(all[1].orderWord, 4 + 16 * 11 + 256 * 6);
    EXPECT_EQ(all[2].orderWord, 13 + 16 * 1);
    EXPECT_EQ(all[2].orderLength, 0);

    ASSERT_EQ(stored.size(), direct.size());
    ASSERT_GT(direct.size(), 40u);
    const double tol_x = 4.0 / 0.8 / 8192.0 * 1.0001, tol_y = 4.0 / 0.6 / 8192.0 * 1.0001;
    std::int32_t points = 0;
    for (std::size_t i = 0; i < direct.size(); ++i) {
        SCOPED_TRACE(i);
        const DriverCall& d = direct[i];
        const DriverCall& r = stored[i];
        ASSERT_EQ(r.orderWord, d.orderWord);
        const std::int32_t g = d.orderWord & 15;
        if (g == 5) {
            ++points;
            EXPECT_EQ(r.orderLength, 4);
            EXPECT_NEAR(real(r, 1), real(d, 1), tol_x);
            EXPECT_NEAR(real(r, 2), real(d, 2), tol_y);
            EXPECT_EQ(real(r, 3), 0.0f);
        } else if (g == 4) {
            ASSERT_EQ(r.orderLength, d.orderLength);
            for (std::int32_t k = 1; k < d.orderLength; ++k) EXPECT_NEAR(real(r, k), real(d, k), 1.0 / 8192.0);
        } else {
            ASSERT_EQ(r.orderLength, d.orderLength);
            for (std::int32_t k = 1; k < d.orderLength; ++k)
                EXPECT_EQ(r.orderData[static_cast<std::size_t>(k)], d.orderData[static_cast<std::size_t>(k)]);
        }
    }
    EXPECT_GT(points, 20);
    // The picture is up to date after the replay.
    bool updated = false;
    for (const DriverCall& c : recording_driver().of_kind(4))
        if (c.currentType == kStoringType && c.controlWord == 71) updated = true;
    EXPECT_TRUE(updated);
}

TEST_F(SegmentReplay, ARecordOfOnlyItsBeginReplaysAsWindowViewportAndItsStart) {
    open_recording(kStoringType, 4);
    std::vector<std::int32_t>& b = lend(1000);
    PICATR(1);
    window(0.0f, 10.0f, 0.0f, 10.0f);
    viewport(0.0f, 1.0f, 0.0f, 1.0f);
    OPNPIC(1);
    CLSPIC();
    recording_driver().calls.clear();
    EXPECT_EQ(G2REPL(handle_of(b), record_of(1, 1).start), 1);
    EXPECT_EQ(recording_driver().orders(),
              (std::vector<std::int32_t>{4 + 16 * 9 + 256 * 6, 4 + 16 * 11 + 256 * 6, 13 + 16}));
    const DriverCall w = recording_driver().order_calls()[1];
    EXPECT_EQ(w.orderLength, 7);
    EXPECT_EQ(real(w, 1), 10.0f);
    EXPECT_EQ(real(w, 2), 5.0f);
}

TEST_F(SegmentReplay, AStoredPointReplaysInWindowUnitsWithTheDisplacement) {
    open_recording(kStoringType, 4);
    std::vector<std::int32_t>& b = lend(1000);
    PICATR(1);
    window(0.0f, 10.0f, 0.0f, 10.0f);
    OPNPIC(1);
    PNTC2(5.0f, 2.5f, 0);
    MRKDRW(1);
    CLSPIC();
    const std::int32_t start = record_of(1, 1).start;
    EXPECT_EQ(halves(b, start)[3], 4096);
    EXPECT_EQ(halves(b, start)[4], 2048);
    struct Case {
        std::int32_t dx;
        float x;
    };
    for (const Case c : {Case{0, 5.0f}, Case{4096, 10.0f}}) {
        b[static_cast<std::size_t>(start + 3)] = c.dx;  // word [5]
        recording_driver().calls.clear();
        G2REPL(handle_of(b), start);
        const auto o = recording_driver().order_calls();
        const auto move = std::find_if(o.begin(), o.end(), [](const DriverCall& d) { return d.orderWord == 21; });
        ASSERT_NE(move, o.end());
        EXPECT_FLOAT_EQ(real(*move, 1), c.x);
        EXPECT_FLOAT_EQ(real(*move, 2), 2.5f);
    }
}

TEST_F(SegmentReplay, RemovalDrawsThePictureAgainOrOnlyTheRemovedSegment) {
    struct Case {
        std::int32_t value2;
        std::vector<std::int32_t> shape;
        std::vector<std::int32_t> segments;
    };
    const Case cases[] = {
        // Without its own redraw: clear device window 1, replay every visible record
        // of value 1 but the removed one.
        {0, {13 + 16 * 0 + 256, 13 + 16, 5, 5, 13 + 16, 5, 5}, {3, 4}},
        // With it: the removed segment alone, drawn in the background colour.
        {32, {13 + 16 * 3 + 256, 13 + 16, 5, 5, 13 + 16 * 3}, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value2);
        graphics::reset_package();
        recording_driver() = RecordingDriver{};
        open_recording(kStoringType, 4, c.value2);
        lend(2000);
        PICATR(1);
        numbered(3);
        DEVVAL(2);
        numbered(6);  // another device window: never regenerated with value 1
        DEVVAL(1);
        numbered(4);
        numbered(5);
        recording_driver().calls.clear();
        const std::size_t before = reports().size();
        OPNPIC(5);  // stored already: the old copy is removed
        const auto o = orders_of(kStoringType);
        EXPECT_EQ(shape(o), c.shape);
        EXPECT_EQ(replayed_segments(o), c.segments);
        // Brought up to date for the report of error 10 and after the redisplay.
        EXPECT_EQ(requests(71).size(), 2u);
        ASSERT_EQ(reports().size(), before + 1);
        EXPECT_EQ(reports().back()[0], 10);
        CLSPIC();
    }
}

TEST_F(SegmentReplay, GivingBackABufferRegeneratesTheOthersWithTheirWindowAndViewport) {
    open_recording(kStoringType, 4);
    lend(1500);
    PICATR(1);
    viewport(0.0f, 0.5f, 0.0f, 0.5f);
    window(0.0f, 1.0f, 0.0f, 1.0f);
    numbered(1);
    numbered(2);
    std::vector<std::int32_t>& second = lend(800);
    numbered(3);
    recording_driver().calls.clear();
    RLSBUF(second);
    const auto o = orders_of(kStoringType);
    const std::int32_t vp = 4 + 16 * 9 + 256 * 6, win = 4 + 16 * 11 + 256 * 6;
    EXPECT_EQ(shape(o), (std::vector<std::int32_t>{13 + 256, vp, win, 13 + 16, 5, 5, vp, win, 13 + 16, 5, 5}));
    EXPECT_EQ(replayed_segments(o), (std::vector<std::int32_t>{1, 2}));
    // The viewport maps the stored points back: the line of segment 2 ends at 0.2.
    EXPECT_TRUE(reports().empty());
}

TEST_F(SegmentReplay, TheWalksVisitRecordsInPriorityOrder) {
    open_recording(kStoringType, 4);
    std::vector<std::int32_t>& first = lend(3000);
    PICATR(1);
    for (std::int32_t k = 1; k <= 70; ++k) {
        OPNPIC(k);
        CLSPIC();
    }
    std::vector<std::int32_t>& second = lend(3000);
    for (std::int32_t k = 71; k <= 130; ++k) {
        OPNPIC(k);
        CLSPIC();
    }
    static std::vector<std::int32_t> visited;
    auto visit = [](std::int32_t base, std::int32_t start) -> std::int32_t {
        visited.push_back(graphics::header_segment(graphics::buffer_word(base, start + 1)));
        return 1;
    };
    graphics::order_store_state().curValue = 1;

    struct Record {
        std::int32_t segment, priority, rank;
    };
    std::mt19937 rng(7);
    for (const std::int32_t spread : {0, 1, 5, 30000}) {
        SCOPED_TRACE(spread);
        std::vector<Record> records;
        std::int32_t rank = 0;
        // Directory order: the second buffer first, then ascending segment number.
        for (std::int32_t k = 71; k <= 130; ++k) records.push_back({k, 0, rank++});
        for (std::int32_t k = 1; k <= 70; ++k) records.push_back({k, 0, rank++});
        for (Record& r : records) {
            r.priority = spread == 0 ? 0 : std::uniform_int_distribution<std::int32_t>(0, spread)(rng);
            std::vector<std::int32_t>& b = r.segment > 70 ? second : first;
            b[static_cast<std::size_t>(record_of(1, r.segment).start + 2)] = r.priority;  // word [4]
        }
        // The regeneration walk: ascending priority.
        std::vector<Record> expected = records;
        std::stable_sort(expected.begin(), expected.end(),
                         [](const Record& a, const Record& b) { return a.priority < b.priority; });
        visited.clear();
        G2WALK(1, visit);
        ASSERT_EQ(visited.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(visited[i], expected[i].segment) << i;

        // The pick walk: detectable records only (every third), highest priority first.
        std::vector<Record> pickable;
        for (const Record& r : records) {
            std::vector<std::int32_t>& b = r.segment > 70 ? second : first;
            auto& header = b[static_cast<std::size_t>(record_of(1, r.segment).start)];
            header = static_cast<std::int32_t>(static_cast<std::uint32_t>(header) & 0x7FFFFFFFu);
            if (r.segment % 3 != 0) continue;
            header = static_cast<std::int32_t>(static_cast<std::uint32_t>(header) | 0x80000000u);
            pickable.push_back(r);
        }
        std::stable_sort(pickable.begin(), pickable.end(),
                         [](const Record& a, const Record& b) { return a.priority > b.priority; });
        visited.clear();
        G2PWLK(1, visit);
        ASSERT_EQ(visited.size(), pickable.size());
        for (std::size_t i = 0; i < pickable.size(); ++i) EXPECT_EQ(visited[i], pickable[i].segment) << i;
    }
}

TEST_F(SegmentReplay, ThePickWalkOfSixtyRecordsVisitsEachOnceInDirectoryOrder) {
    open_recording(kStoringType, 4);
    std::vector<std::int32_t>& b = lend(3000);
    PICATR(1);
    for (std::int32_t k = 60; k >= 1; --k) {  // stored in descending order, walked ascending
        OPNPIC(k);
        CLSPIC();
        PICCTL(k, 1);
    }
    static std::vector<std::int32_t> visited;
    static std::int32_t stop_at = 0;
    auto visit = [](std::int32_t base, std::int32_t start) -> std::int32_t {
        visited.push_back(graphics::header_segment(graphics::buffer_word(base, start + 1)));
        return visited.back() == stop_at ? -1 : 1;
    };
    graphics::order_store_state().curValue = 1;
    std::vector<std::int32_t> all(60);
    for (std::int32_t k = 0; k < 60; ++k) all[static_cast<std::size_t>(k)] = k + 1;
    for (const std::int32_t stop : {0, 55, 7}) {
        visited.clear();
        stop_at = stop;
        G2PWLK(1, visit);
        const std::size_t n = stop == 0 ? 60u : static_cast<std::size_t>(stop);
        EXPECT_EQ(visited, std::vector<std::int32_t>(all.begin(), all.begin() + static_cast<long>(n)));
    }
    (void)b;
}

TEST_F(SegmentReplay, InconsistentRecordsStopTheReplayWithError23) {
    struct Case {
        std::uint32_t order_word;  // word [7]
        std::int32_t value;
    };
    // A group-6 order word; a short point cut off after its x.
    for (const Case c : {Case{6u, 0}, Case{21u | (100u << 16), 1}, Case{4u + 16u * 2u, 0}}) {
        SCOPED_TRACE(c.order_word);
        graphics::reset_package();
        open_recording(kStoringType, 4);
        std::vector<std::int32_t>& b = lend(1000);
        PICATR(1);
        OPNPIC(1);
        CLSPIC();
        const std::int32_t start = record_of(1, 1).start;
        b[static_cast<std::size_t>(start - 1)] = 7;  // length
        b[static_cast<std::size_t>(start + 5)] = static_cast<std::int32_t>(c.order_word);
        EXPECT_EQ(stop_status([&] { G2REPL(handle_of(b), start); }), 1);
        EXPECT_EQ(reports().back()[0], 23);
        EXPECT_EQ(reports().back()[1], 3);
        EXPECT_EQ(reports().back()[5], c.value);
    }
}

}  // namespace
