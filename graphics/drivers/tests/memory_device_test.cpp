// graphics/drivers/tests/memory_device_test.cpp
//
// The memory device: the records it writes for the segments the package keeps (its
// own format of whole and shortened orders), read back by a reader written here;
// staging and the full record; and its records beside the order store's records of
// a storing device in one buffer.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <random>
#include <vector>

#include "graphics/drivers/driver_table.hpp"
#include "graphics/drivers/memory/memory_device.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/segment_store.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/kernel/stored_segments.hpp"
#include "graphics/kernel/tests/kept_segments_support.hpp"

using namespace graphics_test;

namespace {

using Order = std::vector<std::int32_t>;  // order word and data words

class MemoryDevice : public KeptSegmentsTest {
protected:
    void SetUp() override {
        KeptSegmentsTest::SetUp();
        graphics::install_drivers();
        graphics::reset_memory_device();
    }
    void TearDown() override {
        graphics::reset_memory_device();
        KeptSegmentsTest::TearDown();
    }

    static ZelgPackageState& s() { return graphics::zelg_state(); }

    static void control(std::int32_t code, std::vector<std::int32_t> data) {
        for (std::size_t i = 0; i < data.size(); ++i) s().controlData(static_cast<std::int32_t>(i) + 1) = data[i];
        s().controlWord = static_cast<std::int32_t>(data.size()) * 256 + code;
        std::int32_t kind = 4;
        graphics::memory_device_entry(kind);
    }
    static std::int32_t send(const Order& order) {
        s().driverStatus = 0;
        s().orderWord() = order[0];
        s().orderLength = static_cast<std::int32_t>(order.size());
        for (std::size_t i = 1; i < order.size(); ++i) s().orderData(static_cast<std::int32_t>(i)) = order[i];
        std::int32_t kind = 2;
        graphics::memory_device_entry(kind);
        return s().driverStatus;
    }
    static std::int32_t bits(float v) { return std::bit_cast<std::int32_t>(v); }
    static Order point(std::int32_t subtype, float x, float y, float z) {
        return {5 + 16 * subtype, bits(x), bits(y), bits(z)};
    }
    // A record area: "B" with capacity, words used and the record's first word.
    void begin(std::vector<std::int32_t>& area, std::int32_t capacity, std::int32_t used, std::int32_t start) {
        const std::int32_t h = handle_of(area);
        control(66, {h, capacity, used, 2, h, start});
    }

    // A reader of the memory device's records, from its format alone: orders one
    // after another, a coordinate order restored from the last coordinates (which
    // start at 0 and are reset after a group-1 order).
    static std::vector<Order> read(const std::vector<std::int32_t>& area, std::int32_t first, std::int32_t last) {
        std::vector<Order> out;
        std::array<std::int32_t, 3> coordinates{};
        for (std::int32_t i = first; i <= last;) {
            const std::int32_t word = area[static_cast<std::size_t>(i - 1)];
            ++i;
            const std::int32_t group = word & 15, n = word >> 8;
            Order order{word};
            if (group == 5) {
                order[0] = word & 255;
                for (std::int32_t k = 0; k < 3; ++k) {
                    if ((n >> k) & 1) {
                        order.push_back(coordinates[static_cast<std::size_t>(k)]);
                    } else {
                        coordinates[static_cast<std::size_t>(k)] = area[static_cast<std::size_t>(i - 1)];
                        order.push_back(area[static_cast<std::size_t>(i++ - 1)]);
                    }
                }
            } else {
                const std::int32_t data = group == 4 || group == 11 ? n : group == 7 ? (n + 1) / 2 : 0;
                for (std::int32_t k = 0; k < data; ++k) order.push_back(area[static_cast<std::size_t>(i++ - 1)]);
                if (group == 1) coordinates = {0, 0, 0};
            }
            out.push_back(order);
        }
        return out;
    }
};

TEST_F(MemoryDevice, TwoMovesToOnePointShortenTheSecondToItsOrderWord) {
    NITDEV(0);
    std::vector<std::int32_t>& b = lend(500);
    OPNPIC(1);
    const std::array<float, 3> p = {0.25f, 0.5f, 0.0f};
    G1ORDD(5, 1, std::span<const float>(p), 3);
    G1ORDD(5, 1, std::span<const float>(p), 3);
    CLSPIC();
    const std::int32_t start = record_of(1, 1).start;
    EXPECT_EQ(word(b, start), 6);  // length, header, three words, one word
    EXPECT_EQ(word(b, start + 2), 21 + 1024);  // z equals the last z, 0
    EXPECT_EQ(word(b, start + 3), bits(0.25f));
    EXPECT_EQ(word(b, start + 4), bits(0.5f));
    EXPECT_EQ(word(b, start + 5), 21 + 256 + 512 + 1024);
    EXPECT_TRUE(reports().empty());
}

TEST_F(MemoryDevice, StagedWordsReachTheAreaAtPictureOrdersAndGroupOneOrders) {
    std::vector<std::int32_t>& area = new_array(200);
    begin(area, 150, 2, 1);
    send({3 + 16 * 4});
    send(point(3, 1.0f, 2.0f, 3.0f));
    control(69, {0});
    EXPECT_EQ(s().controlData(1), 2 + 5);  // "E" counts the staged words too
    EXPECT_EQ(area[2], 0);                 // but does not write them out
    send({10});                            // a picture order
    EXPECT_EQ(area[2], 3 + 16 * 4);
    EXPECT_EQ(area[3], 53);
    send({1});
    EXPECT_EQ(area[7], 1);  // written out after a group-1 order
    send(point(3, 1.0f, 2.0f, 3.0f));  // every coordinate anew after it
    send({10});
    EXPECT_EQ(area[8], 53);
    send({10});
    send(point(3, 1.0f, 2.0f, 3.0f));  // and after a picture order
    send({10});
    EXPECT_EQ(area[12], 53);
}

TEST_F(MemoryDevice, EndRightAfterBeginAnswersTheWordsUsed) {
    std::vector<std::int32_t>& area = new_array(100);
    begin(area, 80, 7, 11);
    control(69, {0});
    EXPECT_EQ(s().controlData(1), 7);
}

TEST_F(MemoryDevice, AnOrderCutByTheLimitGoesOnAfterANewBegin) {
    std::vector<std::int32_t>& area = new_array(100);
    begin(area, 30, 20, 1);  // 10 words left
    Order order{11 + 16 * 2 + 256 * 13};
    for (std::int32_t k = 1; k <= 13; ++k) order.push_back(100 + k);
    EXPECT_EQ(send(order), 1);
    for (std::int32_t k = 0; k < 10; ++k) EXPECT_EQ(area[static_cast<std::size_t>(20 + k)], order[static_cast<std::size_t>(k)]);
    EXPECT_EQ(area[30], 0);
    begin(area, 60, 30, 1);  // room again, after the words written
    EXPECT_EQ(send(order), 0);
    send({10});
    for (std::int32_t k = 0; k < 14; ++k) EXPECT_EQ(area[static_cast<std::size_t>(20 + k)], order[static_cast<std::size_t>(k)]) << k;
    control(69, {0});
    EXPECT_EQ(s().controlData(1), 34);
}

TEST_F(MemoryDevice, AReaderRestoresEveryOrderOfARandomStream) {
    std::vector<std::int32_t>& area = new_array(40000);
    begin(area, 39000, 2, 1);
    std::mt19937 rng(99);
    auto pick = [&](std::int32_t lo, std::int32_t hi) { return std::uniform_int_distribution<std::int32_t>(lo, hi)(rng); };
    const std::array<float, 4> values = {0.0f, 0.5f, -0.0f, 0.25f};
    std::vector<Order> sent, expected;
    for (int n = 0; n < 3000; ++n) {
        Order o;
        bool kept = true;
        switch (pick(0, 12)) {
            case 0:
            case 1:
            case 2:
            case 3: {
                const std::array<std::int32_t, 4> subtypes = {1, 3, 5, 9};
                o = point(subtypes[static_cast<std::size_t>(pick(0, 3))], values[static_cast<std::size_t>(pick(0, 3))],
                          values[static_cast<std::size_t>(pick(0, 3))], values[static_cast<std::size_t>(pick(0, 3))]);
                break;
            }
            case 4: o = {3 + 16 * pick(0, 4095)}; break;
            case 5: {
                const std::int32_t k = pick(1, 16);
                o = {4 + 16 * pick(4, 12) + 256 * k};
                for (std::int32_t i = 0; i < k; ++i) o.push_back(bits(static_cast<float>(pick(0, 100))));
                break;
            }
            case 6: {
                const std::int32_t chars = pick(1, 80);
                o = {7 + 16 + 256 * chars};
                for (std::int32_t i = 0; i < (chars + 1) / 2; ++i) o.push_back(pick(0, 65535));
                break;
            }
            case 7: {
                const std::int32_t sub = pick(0, 13);
                o = {8 + 16 * sub + 256 * pick(0, 255)};
                kept = sub != 10;
                break;
            }
            case 8: {
                const std::int32_t sub = pick(0, 8);
                const std::int32_t k = pick(1, 20);
                o = {11 + 16 * sub + 256 * k};
                for (std::int32_t i = 0; i < k; ++i) o.push_back(pick(0, 1000));
                kept = sub == 0 || sub == 2 || sub == 3;
                break;
            }
            case 9: o = {12 + 16 * pick(0, 3) + 256 * pick(0, 255)}; break;
            case 10: o = {2 + 16 * 3 + 256 * pick(1, 5)}; break;
            case 11: {
                const std::array<std::int32_t, 5> groups = {9, 13, 14, 15, 6};
                o = {groups[static_cast<std::size_t>(pick(0, 4))] + 16 * pick(1, 100)};
                kept = false;
                break;
            }
            default: o = {1}; break;  // every coordinate anew after it
        }
        ASSERT_EQ(send(o), 0);
        if (kept) expected.push_back(o);
    }
    send({10});
    control(69, {0});
    EXPECT_EQ(read(area, 3, s().controlData(1)), expected);
}

TEST_F(MemoryDevice, TheDescriptionIsItsOwn) {
    for (std::int32_t i = 0; i < 20; ++i) s().orderBuffer[static_cast<std::size_t>(i)] = 0;
    control(65, {2, 1, 5, 81});
    EXPECT_EQ(s().orderBuffer[7], 1);   // integer 8
    EXPECT_EQ(s().orderBuffer[15], 5);  // integer 16
    EXPECT_EQ(s().replyReal(3), 10000.0f);
    EXPECT_EQ(s().replyReal(5), 0.00001f);
    control(64, std::vector<std::int32_t>(16, 0));
    EXPECT_EQ(s().controlData(4), 1);  // every segment stored
    EXPECT_EQ(s().controlData(5), 0);
    EXPECT_EQ(s().controlData(6), 1);
}

TEST_F(MemoryDevice, AFullRecordEndsTheProgramWithError1) {
    NITDEV(0);
    lend(500);
    OPNPIC(1);
    EXPECT_EQ(stop_status([] {
                  for (std::int32_t k = 0; k < 200; ++k) PNTC2(static_cast<float>(k) / 200.0f, 0.5f, k % 2);
              }),
              1);
    EXPECT_EQ(reports().back()[0], 1);
    EXPECT_EQ(reports().back()[1], 3);
    EXPECT_EQ(reports().back()[5], 1);
}

TEST_F(MemoryDevice, ItsRecordsLieBesideTheOrderStoresAndAreNeverReplayedOrSearched) {
    NITDEV(0);  // entry 1, device kind 1
    recording_driver().device_kind = 4;
    recording_driver().input_ints = {-1};
    bind_recording(3);
    NITDEV(3);  // entry 2, device kind 4
    std::vector<std::int32_t>& b = lend(2000);
    PICATR(1);
    for (const std::int32_t type : {0, 3}) {
        SELDEV(type);
        OPNPIC(5);
        BGNGRP(8);
        PNTC2(0.0f, 0.0f, 0);
        PNTC2(1.0f, 1.0f, 1);
        ENDGRP();
        CLSPIC();
        PICCTL(5, 1);
    }
    // Whole orders in the memory device's record, halves in the order store's.
    const std::int32_t memory = record_of(1, 5).start, stored = record_of(2, 5).start;
    EXPECT_EQ(word(b, memory + 2), 3 + 16 * 8);
    EXPECT_EQ(word(b, memory + 3), 21 + 1792);  // the move to the origin, shortened
    EXPECT_EQ(word(b, memory + 4), 53 + 1024);
    EXPECT_EQ(word(b, memory + 5), bits(1.0f));
    EXPECT_EQ(halves(b, stored), (std::vector<std::int32_t>{3 + 16 * 8, 21, 0, 0, 53, 8192, 8192, 3}));

    // A pick on the storing device finds its own segment only; a removal there
    // draws its own records only.
    recording_driver().input_reals = {0.5f, 0.5f, 0.01f, 0.01f};
    std::array<std::int32_t, 10> codes{};
    std::int32_t count = 0;
    REQCHR(3, 10, codes, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(codes[0], 5);
    EXPECT_EQ(codes[1], 8);
    SELDEV(3);
    OPNPIC(6);
    CLSPIC();
    recording_driver().calls.clear();
    OPNPIC(6);  // removes the stored 6: the rest of the device's picture is drawn again
    std::int32_t lines = 0;
    for (const DriverCall& c : recording_driver().order_calls()) lines += c.orderWord == 53;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(word(b, memory + 3), 21 + 1792);  // untouched
}

}  // namespace
