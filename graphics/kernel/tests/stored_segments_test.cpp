// graphics/kernel/tests/stored_segments_test.cpp
//
// Giving picture buffers back, the retain flag, groups and the detectability of
// stored segments, on recording devices that keep their segments in the buffer
// themselves (device kind 1), through the order store (kind 4), or not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/kernel/picture_buffer.hpp"
#include "graphics/kernel/segment_store.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/kernel/stored_segments.hpp"
#include "graphics/kernel/tests/kept_segments_support.hpp"

using namespace graphics_test;

namespace {

// Extends the shared fixture so that a test can put a closed segment into a lent buffer with one
// call. A report is read as an array: entry 0 is the error number, and entry 5, where a test looks
// at it, holds a value such as the refused argument or the segment concerned.
class StoredSegments : public KeptSegmentsTest {
protected:
    // Opens and closes a segment with no drawing in between. That is enough for the package to
    // write a record, so tests can look at the chain, the headers and the notices without any
    // drawing orders in the way.
    void store(std::int32_t segment) {
        OPNPIC(segment);
        CLSPIC();
    }
    static std::int32_t count_orders(std::int32_t word) {
        const std::vector<std::int32_t> o = recording_driver().orders();
        return static_cast<std::int32_t>(std::count(o.begin(), o.end(), word));
    }
};

TEST_F(StoredSegments, GivingBackAnEmptyBufferUnlinksItAndSendsNothing) {
    open_recording(2, 1);
    std::vector<std::int32_t>& first = lend(500);
    std::vector<std::int32_t>& second = lend(500);
    // The copy is taken after lend, so it holds whatever registering wrote into the array. The
    // later comparison therefore shows that RLSBUF itself leaves the contents alone.
    const std::vector<std::int32_t> before = second;
    recording_driver().calls.clear();
    RLSBUF(second);
    EXPECT_TRUE(recording_driver().calls.empty());
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(second, before);  // the array is the application's again, unchanged
    ZelgPackageState& s = graphics::zelg_state();
    // The root names the newest buffer, so giving back the second one makes the first the root
    // again.
    EXPECT_EQ(s.segmentStoreRoot, handle_of(first));
    // The older buffer stays in the chain but does not take over as the receiving block, so the
    // handle goes to 0 rather than to first.
    EXPECT_EQ(s.segmentStoreBlock, 0);  // it received the new segments
    EXPECT_EQ(s.segmentStoreMode, 0);
    RLSBUF(second);  // not registered any more
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0][0], 2);
    EXPECT_EQ(reports()[0][1], 2);
}

TEST_F(StoredSegments, GivingBackTheMiddleOfThreeBuffersRelinksTheChain) {
    open_recording(2, 1);
    std::vector<std::int32_t>& a = lend(500);
    std::vector<std::int32_t>& b = lend(500);
    std::vector<std::int32_t>& c = lend(500);
    // Word 1 of a buffer links to the one lent before it, and the chain runs from newest to
    // oldest: c, then b, then a.
    EXPECT_EQ(word(c, 1), handle_of(b));
    RLSBUF(b);
    // Taking b out copies its link into c, so c now leads straight to a. Without that step, a
    // would be cut off from the root.
    EXPECT_EQ(word(c, 1), handle_of(a));
    EXPECT_EQ(graphics::zelg_state().segmentStoreRoot, handle_of(c));
    // Buffer c was receiving the new segments and still does, because a buffer other than the
    // receiving one was given back.
    EXPECT_EQ(graphics::zelg_state().segmentStoreBlock, handle_of(c));
    RLSBUF(a);
    // Buffer a was the end of the chain, so its link of 0 moves into c, which becomes the last
    // one.
    EXPECT_EQ(word(c, 1), 0);
    RLSBUF(c);
    EXPECT_EQ(graphics::zelg_state().segmentStoreRoot, 0);
    EXPECT_TRUE(reports().empty());
}

TEST_F(StoredSegments, GivingBackWithoutAnyBufferOrAnUnknownOneIsError2) {
    open_recording(2, 1);
    // This array is allocated but not lent. The first call meets an empty chain and the second a
    // chain of one that does not contain it; both must end in the same report.
    std::vector<std::int32_t>& other = new_array(500);
    RLSBUF(other);  // no buffer was ever registered
    lend(500);
    RLSBUF(other);
    const auto r = reports();
    ASSERT_EQ(r.size(), 2u);
    for (const auto& e : r) {
        EXPECT_EQ(e[0], 2);
        EXPECT_EQ(e[1], 2);
        EXPECT_EQ(e[4], 1);
    }
}

// One buffer holds records of two devices: segments 4 and 5 for device 2, 6 and 7 for device 3.
// Giving it back must visit both devices, skip the deleted segment 6 and come back to the device
// that was selected.
TEST_F(StoredSegments, GivingBackABufferTellsEachRecordsDeviceOfItsLiveSegments) {
    open_recording(2, 1);
    open_recording(3, 1);
    std::vector<std::int32_t>& b = lend(800);
    SELDEV(2);
    store(4);
    store(5);
    SELDEV(3);
    store(6);
    G1SEGS(3, 6);  // deleted: not told again
    store(7);
    // Device 2 is selected again before the calls are cleared. The switch to device 3 seen below
    // is then made by RLSBUF, and the last check can tell whether it switched back.
    SELDEV(2);
    recording_driver().calls.clear();
    const std::int32_t handle = handle_of(b);
    RLSBUF(b);
    struct Told {
        std::int32_t type, start, order;
    };
    std::vector<Told> told;
    const auto& calls = recording_driver().calls;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // A notice is a control call (kind 4) with word 4 * 256 + 68 = 1092. The order for the
        // same segment is the very next call, which is why i + 1 is read below.
        if (calls[i].kind != 4 || calls[i].controlWord != 4 * 256 + 68) continue;
        // Stops the test before calls[i + 1] is read past the end when a notice comes last.
        ASSERT_LT(i + 1, calls.size());
        told.push_back({calls[i].currentType, calls[i].controlData[4], calls[i + 1].orderWord});
        EXPECT_EQ(calls[i].controlData[2], 0);
        EXPECT_EQ(calls[i].controlData[1], handle);
    }
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0].type, 2);
    // The first record of a buffer starts at word 9.
    EXPECT_EQ(told[0].start, 9);
    // The order word is 9 plus 16 times the segment number: 73 for segment 4, 89 for 5 and 121 for
    // 7.
    EXPECT_EQ(told[0].order, 9 + 16 * 4);
    EXPECT_EQ(told[1].order, 9 + 16 * 5);
    EXPECT_EQ(told[2].type, 3);
    EXPECT_EQ(told[2].order, 9 + 16 * 7);
    EXPECT_EQ(graphics::zelg_state().currentType, 2);  // the current device again
}

TEST_F(StoredSegments, TheRetainFlagIsZeroOrOne) {
    open_recording(2, 4);
    PICATR(1);
    EXPECT_EQ(graphics::zelg_state().segmentRetain, 1);
    // A value other than 0 or 1 ends the program with status 1. Error 11 carries the refused value
    // 2 in entry 5.
    EXPECT_EQ(stop_status([] { PICATR(2); }), 1);
    EXPECT_EQ(reports().back()[0], 11);
    EXPECT_EQ(reports().back()[5], 2);
}

TEST_F(StoredSegments, ElevenGroupsSendTenAndReportError21Once) {
    open_recording(2, 0);
    OPNPIC(1);
    recording_driver().calls.clear();
    for (std::int32_t g = 1; g <= 11; ++g) BGNGRP(g);
    // The eleventh BGNGRP is refused before it counts, so the depth stays at 10 and no order goes
    // out for it.
    EXPECT_EQ(graphics::zelg_state().groupDepth, 10);
    const std::vector<std::int32_t> o = recording_driver().orders();
    ASSERT_EQ(o.size(), 10u);
    // Opening group g sends 3 + 16 * g, from 19 for group 1 to 163 for group 10.
    for (std::int32_t g = 1; g <= 10; ++g) EXPECT_EQ(o[static_cast<std::size_t>(g - 1)], 3 + 16 * g);
    const auto r = reports();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0], 21);
    EXPECT_EQ(r[0][1], 2);
    // Entry 5 is the depth limit 10, not the number 11 of the refused group.
    EXPECT_EQ(r[0][5], 10);
    ENDGRP();
    // The end of a group is the same order with number 0, the bare word 3. The depth falls to 9,
    // which shows that the refused group needs no ENDGRP of its own.
    EXPECT_EQ(recording_driver().orders().back(), 3);
    EXPECT_EQ(graphics::zelg_state().groupDepth, 9);
}

TEST_F(StoredSegments, EndingAGroupThatIsNotOpenIsAWarning) {
    open_recording(2, 0);
    OPNPIC(1);
    recording_driver().calls.clear();
    ENDGRP();
    EXPECT_TRUE(recording_driver().orders().empty());
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0][0], 16);
    EXPECT_EQ(reports()[0][1], 1);
    // An unmatched ENDGRP lets the program go on, but a group number of 4096 ends it with error
    // 11.
    EXPECT_EQ(stop_status([] { BGNGRP(4096); }), 1);
    EXPECT_EQ(reports().back()[0], 11);
}

TEST_F(StoredSegments, DetectabilityOfASegmentThePackageStores) {
    open_recording(2, 1);
    std::vector<std::int32_t>& b = lend(500);
    store(3);
    // Segment 7 is the second record, so PICCTL has to search past segment 3 to find it.
    store(7);
    const std::int32_t start = record_of(1, 7).start;
    const std::uint32_t header = uword(b, start + 1);
    struct Case {
        std::int32_t value;
        std::uint32_t header;
        std::int32_t data;
    };
    // The high bit of the header word marks a detectable segment, and the order data differs by
    // 512 (514 against 2). The 0 case must follow the 1 case: it then finds the bit set and shows
    // that PICCTL clears it and leaves the other bits alone.
    for (const Case c : {Case{1, header | 0x80000000u, 514}, Case{0, header, 2}}) {
        SCOPED_TRACE(c.value);
        recording_driver().calls.clear();
        PICCTL(7, c.value);
        EXPECT_EQ(uword(b, start + 1), c.header);
        const auto& calls = recording_driver().calls;
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].controlWord, 4 * 256 + 68);  // the record notice
        EXPECT_EQ(calls[0].controlData[2], 0);
        EXPECT_EQ(calls[0].controlData[4], start);
        EXPECT_EQ(calls[1].orderWord, 14 + 16 * 7);
        EXPECT_EQ(calls[1].orderLength, 2);
        EXPECT_EQ(calls[1].orderData[1], c.data);
    }
    EXPECT_TRUE(reports().empty());
}

TEST_F(StoredSegments, OnAStoringDeviceTheDetectabilityOrderStaysInTheStore) {
    open_recording(2, 4);
    std::vector<std::int32_t>& b = lend(500);
    PICATR(1);
    store(7);
    recording_driver().calls.clear();
    PICCTL(7, 1);
    EXPECT_NE(uword(b, record_of(1, 7).start + 1) & 0x80000000u, 0u);
    // The header bit changes as it does on a device of kind 1, but here the order does not reach
    // the device.
    EXPECT_TRUE(recording_driver().orders().empty());
    ZelgPackageState& s = graphics::zelg_state();
    EXPECT_FALSE(zelg_is_true(s.bufferStoring));  // the routing is restored
    EXPECT_TRUE(zelg_is_true(s.bufferAlsoDevice));
}

TEST_F(StoredSegments, TheOpenSegmentsRecordIsMadeDetectableWhileItIsWritten) {
    open_recording(2, 4);
    std::vector<std::int32_t>& b = lend(500);
    PICATR(1);
    OPNPIC(101);
    PICCTL(101, 1);
    // Word 10 is the header of the first record, which starts at word 9. The bit is set while the
    // segment is still open.
    EXPECT_NE(uword(b, 10) & 0x80000000u, 0u);
    ZelgPackageState& s = graphics::zelg_state();
    EXPECT_TRUE(zelg_is_true(s.bufferStoring));  // still writing the record
    CLSPIC();
    // Closing the segment completes the record and must not write back a header without the bit.
    EXPECT_NE(uword(b, 10) & 0x80000000u, 0u);
    EXPECT_TRUE(reports().empty());
}

TEST_F(StoredSegments, DetectabilityOfASegmentThatIsNotStoredIsError9) {
    struct Case {
        std::int32_t kind;
        bool buffer;
    };
    // A plain device keeps nothing; a storing one has not stored segment 8.
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.kind);
        // Each case starts from a fresh package, because device 2 is opened again with another
        // kind.
        graphics::reset_package();
        open_recording(2, c.kind);
        if (c.buffer) {
            lend(500);
            store(7);
        }
        recording_driver().calls.clear();
        // Counting from here keeps earlier reports out of the comparison.
        const std::size_t before = reports().size();
        PICCTL(8, 1);
        ASSERT_EQ(reports().size(), before + 1);
        EXPECT_EQ(reports().back()[0], 9);
        EXPECT_EQ(reports().back()[1], 2);
        EXPECT_EQ(reports().back()[5], 8);
        EXPECT_TRUE(recording_driver().calls.empty());
    }
}

TEST_F(StoredSegments, ADeviceThatKeepsItsSegmentsAnswersTheDetectabilityItself) {
    open_recording(2, 2);
    recording_driver().status_answer = 152;
    PICCTL(9, 1);
    const auto& calls = recording_driver().calls;
    ASSERT_GE(calls.size(), 2u);
    // The order goes out first and the status is asked for afterwards with control word 256 + 67,
    // so the two are the last calls in that order. The non-zero answer becomes error 15 with the
    // segment number in entry 5.
    EXPECT_EQ(calls[calls.size() - 2].orderWord, 14 + 16 * 9);
    EXPECT_EQ(calls[calls.size() - 2].orderData[1], 514);
    EXPECT_EQ(calls.back().controlWord, 256 + 67);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0][0], 15);
    EXPECT_EQ(reports()[0][1], 2);
    EXPECT_EQ(reports()[0][5], 9);
}

}  // namespace
