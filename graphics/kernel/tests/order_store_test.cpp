// graphics/kernel/tests/order_store_test.cpp
//
// The order store: the 16-bit halves it packs into a record for the orders of a
// segment on a storing device (device kind 4), the coordinate scale, the long form,
// points left of and below the normalised square and negative text alignments, the
// write blocks, the answer to "E", and the removal order outside a record.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <vector>

#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/order_store.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/picture_buffer.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/kernel/stored_segments.hpp"
#include "graphics/kernel/tests/kept_segments_support.hpp"
#include "graphics/kernel/transformations.hpp"

using namespace graphics_test;

namespace {

class OrderStore : public KeptSegmentsTest {
protected:
    void SetUp() override {
        KeptSegmentsTest::SetUp();
        open_recording(2, 4);
        buffer_ = &lend(3000);
        PICATR(1);
    }
    void window(float xmax, float ymax) {
        const std::array<float, 4> w = {0.0f, xmax, 0.0f, ymax};
        WINDW(w);
    }
    // The halves of segment s of entry 1.
    std::vector<std::int32_t> stored(std::int32_t segment) {
        return halves(*buffer_, record_of(1, segment).start);
    }
    // The coordinate orders the device was given by the replays.
    std::vector<std::array<float, 2>> replayed_points() {
        std::vector<std::array<float, 2>> out;
        for (const DriverCall& c : recording_driver().order_calls())
            if ((c.orderWord & 15) == 5)
                out.push_back({std::bit_cast<float>(c.orderData[1]), std::bit_cast<float>(c.orderData[2])});
        return out;
    }
    std::vector<std::int32_t>* buffer_ = nullptr;
};

TEST_F(OrderStore, PointsAreStoredIn8192ndsOfTheSquare) {
    window(10.0f, 10.0f);
    OPNPIC(1);
    PNTC2(5.0f, 5.0f, 0);
    PNTC2(10.0f, 10.0f, 1);
    CLSPIC();
    EXPECT_EQ(stored(1), (std::vector<std::int32_t>{21, 4096, 4096, 53, 8192, 8192}));
}

TEST_F(OrderStore, ACoordinateBeyond32767TakesTheLongForm) {
    OPNPIC(1);
    PNTC2(40000.0f / 8192.0f, 0.5f, 0);
    MRKDRW(1);
    CLSPIC();
    const std::vector<std::int32_t> h = stored(1);
    // The marker size first, then the move in the long form, then the marker.
    ASSERT_EQ(h.size(), 8u);
    EXPECT_EQ(h[0], 4 + 16 * 6 + 256);
    EXPECT_EQ((std::vector<std::int32_t>(h.begin() + 2, h.begin() + 8)),
              (std::vector<std::int32_t>{21 + 1024, 2, 7232, 0, 4096, 8 + 256}));
}

TEST_F(OrderStore, TwoOrderWordsShareOneRecordWord) {
    OPNPIC(1);
    BGNGRP(7);
    G1ORD3(8, 1, 1);
    ENDGRP();
    CLSPIC();
    const std::vector<std::int32_t>& b = *buffer_;
    const std::int32_t start = record_of(1, 1).start;
    EXPECT_EQ(word(b, start), 8);  // words [1] to [6], then the three order words
    EXPECT_EQ(uword(b, start + 6), 115u | (280u << 16));
    EXPECT_EQ(uword(b, start + 7), 3u);  // the group end and an empty second half
}

TEST_F(OrderStore, RecordsAroundTheWriteBlockOf50Words) {
    // 8/12 orders are one half each: 100 halves fill exactly 50 words.
    for (const std::int32_t n : {99, 100, 101, 102, 250}) {
        SCOPED_TRACE(n);
        OPNPIC(n);
        std::vector<std::int32_t> expected;
        for (std::int32_t i = 0; i < n; ++i) {
            G1ORD3(8, 12, i % 200);
            expected.push_back(8 + 16 * 12 + 256 * (i % 200));
        }
        CLSPIC();
        const std::int32_t start = record_of(1, n).start;
        EXPECT_EQ(word(*buffer_, start), 6 + (n + 1) / 2);
        std::vector<std::int32_t> h = stored(n);
        if (n % 2 == 1) {
            EXPECT_EQ(h.back(), 0);  // the unused second half
            h.pop_back();
        }
        EXPECT_EQ(h, expected);
    }
}

TEST_F(OrderStore, EndAfterARecordThatHoldsOnlyItsBeginAnswers6) {
    OPNPIC(4);
    recording_driver().calls.clear();
    CLSPIC();
    const auto e = requests(69);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].controlData[1], 6);
    const std::int32_t start = record_of(1, 4).start;
    EXPECT_EQ(word(*buffer_, start), 6);
    EXPECT_EQ(word(*buffer_, start + 2), 1);  // the device value
    EXPECT_EQ(word(*buffer_, start + 3), 0);  // priority
    EXPECT_EQ(word(*buffer_, start + 4), 0);  // displacement
    EXPECT_EQ(word(*buffer_, start + 5), 0);
}

TEST_F(OrderStore, OutsideARecordOnlyTheRemovalActs) {
    OPNPIC(3);
    PNTC2(0.25f, 0.25f, 0);
    PNTC2(0.5f, 0.5f, 1);
    CLSPIC();
    const std::int32_t start = record_of(1, 3).start;
    std::vector<std::int32_t>& b = *buffer_;
    b[static_cast<std::size_t>(start)] |= static_cast<std::int32_t>(0x80000000u);  // detectable
    const std::vector<std::int32_t> before = b;
    ZelgPackageState& s = graphics::zelg_state();
    s.bufferStoring = kZelgTrue;  // routed to the store between records
    s.bufferAlsoDevice = kZelgFalse;
    const std::array<float, 3> p = {0.75f, 0.75f, 0.0f};
    G1ORDD(5, 3, std::span<const float>(p), 3);
    EXPECT_EQ(b, before);
    s.controlData(1) = handle_of(b);
    s.controlData(2) = 0;
    s.controlData(3) = handle_of(b);
    s.controlData(4) = start;
    G1CTRL(4, 68);
    G1ORDR(9, 3);
    EXPECT_EQ(uword(b, start + 1), uword(before, start + 1) & 0x3FFFFFFFu);
    b[static_cast<std::size_t>(start)] = before[static_cast<std::size_t>(start)];
    EXPECT_EQ(b, before);  // nothing else changed
}

TEST_F(OrderStore, PointsLeftOfOrBelowTheSquareSurviveTheStore) {
    struct Case {
        float x, y;
        std::vector<std::int32_t> halves;  // after the order word
    };
    const Case cases[] = {
        {-0.3f, 0.5f, {65535, 16384 - 2458, 0, 4096}},      // X = -2458
        {-2.0f, -2.0f, {65535, 0, 65535, 0}},               // two windows to the left and below
        {0.5f, -0.0001f, {0, 4096, 65535, 16383}},          // Y = -1
        {1.0e9f, 0.5f, {32767, 16383, 0, 4096}},            // clamped to 2^29 - 1
    };
    std::int32_t segment = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        ++segment;
        recording_driver().calls.clear();
        OPNPIC(segment);
        PNTC2(c.x, c.y, 0);
        MRKDRW(1);
        CLSPIC();
        const std::vector<std::int32_t> h = stored(segment);
        ASSERT_GE(h.size(), 7u);
        EXPECT_EQ(h[2], 21 + 1024);
        EXPECT_EQ((std::vector<std::int32_t>(h.begin() + 3, h.begin() + 7)), c.halves);
        // The replay when the segment closed gives the point back within one unit.
        const auto points = replayed_points();
        ASSERT_EQ(points.size(), 1u);
        const double limit = 536870911.0 / 8192.0;
        EXPECT_NEAR(points[0][0], std::min(static_cast<double>(c.x), limit), 1.0 / 8192.0);
        EXPECT_NEAR(points[0][1], c.y, 1.0 / 8192.0);
    }
}

TEST_F(OrderStore, ANegativeTextAlignmentSurvivesTheStore) {
    TXFONT(0);  // the device's own font
    OPNPIC(1);
    TXTVEC(0.5f, -0.3f);
    PNTC2(0.5f, 0.5f, 0);
    TXTOUT("AB", 2);
    CLSPIC();
    bool found = false;
    for (const DriverCall& c : recording_driver().order_calls()) {
        if (c.orderWord != 4 + 16 * 4 + 256 * 2) continue;
        found = true;
        EXPECT_NEAR(std::bit_cast<float>(c.orderData[1]), 0.5f, 1.0 / 8192.0);
        EXPECT_NEAR(std::bit_cast<float>(c.orderData[2]), -0.3f, 1.0 / 8192.0);
    }
    EXPECT_TRUE(found);
}

TEST_F(OrderStore, ASegmentNumberAbove2To27IsStoredAndEnded) {
    OPNPIC(268435455);
    PNTC2(0.25f, 0.25f, 0);
    PNTC2(0.5f, 0.5f, 1);
    CLSPIC();
    const std::int32_t start = record_of(1, 268435455).start;
    ASSERT_NE(start, 0);
    EXPECT_EQ(word(*buffer_, start), 6 + 3);  // the end order closed the record
    EXPECT_EQ(uword(*buffer_, start + 1) & 0x0FFFFFFFu, 268435455u);
    EXPECT_EQ(replayed_points().size(), 2u);
}

}  // namespace
