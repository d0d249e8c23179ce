// graphics/kernel/tests/segment_store_test.cpp
//
// The segment store in the picture buffer: random begins, ends, deletes, deletes of
// a whole device entry and fills that force compaction, on one and on three
// buffers, checked after every step against a map kept by the test; the buffer
// layout and its edge cases; registering buffers with NITBUF.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/picture_buffer.hpp"
#include "graphics/kernel/segment_store.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/kernel/stored_segments.hpp"
#include "graphics/kernel/tests/kept_segments_support.hpp"

using namespace graphics_test;

namespace {

// Order matters: the position in this array plus one is the device entry, so select() and CLRDEV
// index it with entry - 1. Entry 3, for example, is type 5.
constexpr std::array<std::int32_t, 4> kTypes = {2, 3, 5, 10};  // device entries 1..4

using Key = std::pair<std::int32_t, std::int32_t>;  // (device entry, segment)

// A copy of one record as it must stand in the buffer. content[0] is the length word and
// content[1] the header word, so the vector's size equals content[0].
struct OracleRecord {
    std::size_t buffer = 0;             // index of the buffer that holds it
    std::vector<std::int32_t> content;  // words [1..length]
};

// What the test expects of one buffer.
struct OracleBuffer {
    // Kept for the whole test, so the lent array must stay where it is and keep its size.
    std::vector<std::int32_t>* words = nullptr;
    std::int32_t garbage = 0;
    // Running minimum of the free count. It is lowered only in check(), so check() has to follow
    // each step or a passing low would be missed.
    std::int32_t lowest_free = 0;
    // New records go to the end and deleted ones drop out. A compaction leaves this list alone,
    // which makes check() prove that compacting keeps the records in their order.
    std::vector<Key> order;  // live records in address order
};

// A model of the store beside the real one: step() applies one operation to both, store() and
// forget() keep the model's records, garbage and order, and check() compares the two word by word.
// Code that changes the buffers without going through these methods puts the model out of step.
class SegmentStoreOracle : public KeptSegmentsTest {
protected:
    void SetUp() override {
        KeptSegmentsTest::SetUp();
        // Opened in the order of kTypes, which is what gives the devices entries 1 to 4.
        for (std::int32_t type : kTypes) open_recording(type, 1);
    }

    void add_buffer(std::int32_t n) {
        OracleBuffer b;
        b.words = &lend(n);
        // Word 9 is the top of an empty buffer and so holds its free count, the first value of the
        // running minimum.
        b.lowest_free = word(*b.words, 9);
        buffers_.push_back(b);
    }

    // Both ends are included.
    std::int32_t random(std::int32_t low, std::int32_t high) {
        return std::uniform_int_distribution<std::int32_t>(low, high)(rng_);
    }

    void select(std::int32_t entry) { SELDEV(kTypes[static_cast<std::size_t>(entry - 1)]); }

    // The last "B" that named a record.
    DriverCall last_begin() {
        const std::vector<DriverCall> b = requests(66);
        for (auto it = b.rbegin(); it != b.rend(); ++it)
            if (it->controlData[6] != 0) return *it;
        // A method that returns a value cannot use the ASSERT macros, so the failure is only
        // recorded and an empty call is handed back.
        ADD_FAILURE() << "no begin";
        return {};
    }

    // Moves a record from live to garbage in the model. The garbage belongs to the buffer that
    // holds the record, which need not be the newest one.
    void forget(const Key& key) {
        const OracleRecord& r = oracle_.at(key);
        OracleBuffer& b = buffers_[r.buffer];
        b.garbage += r.content[0];
        b.order.erase(std::find(b.order.begin(), b.order.end(), key));
        // Must come last, since r refers into the map. For the same reason key may not be a
        // reference to the map's own key; callers pass a copy.
        oracle_.erase(key);
    }

    // Begins and ends a record of a random used length; false when the block has no
    // room for it (then nothing is done).
    bool store(std::int32_t entry, std::int32_t segment) {
        const Key key{entry, segment};
        // Records always go into the buffer registered last.
        OracleBuffer& block = buffers_.back();
        graphics::SegmentStoreRoom room;
        EXPECT_TRUE(graphics::segment_store_room(*block.words, room));
        std::int32_t garbage = room.garbage, free_count = room.free_at_top;
        const auto old = oracle_.find(key);
        // A stored copy in the same buffer is deleted by the begin before room is sought, so its
        // length already counts as garbage in the forecast. A copy in another buffer frees nothing
        // here.
        if (old != oracle_.end() && old->second.buffer == buffers_.size() - 1) garbage += old->second.content[0];
        // The model's forecast of the store's rule: compact when the garbage exceeds the free
        // words. With 100 free and a reserve of 106, garbage of 60 does not compact and the store
        // is refused; garbage of 120 does, giving 220 free and 114 above the reserve.
        const bool compacts = garbage > free_count;
        if (compacts) free_count += garbage;
        // A begin with fewer than ten words to offer is fatal, so the step is given up before
        // OPNPIC is called.
        if (free_count - room.reserve < 12) return false;

        const std::size_t reports_before = reports().size();
        select(entry);
        // Leaves last_begin() only the requests of this begin.
        recording_driver().calls.clear();
        OPNPIC(segment);
        if (old != oracle_.end()) {
            EXPECT_EQ(reports().size(), reports_before + 1);
            EXPECT_EQ(reports().back()[0], 10);  // stored already: the old copy goes
            EXPECT_EQ(reports().back()[1], 2);
            // Erases the entry that old points to, so old must not be used below this line.
            forget(key);
        }
        // Has to follow forget(): the old copy's length was just added to the garbage, and the
        // compaction removes it with the rest. The other way round the model would keep that
        // length.
        if (compacts) {
            block.garbage = 0;
            ++compactions_;
        }
        const DriverCall b = last_begin();
        const std::int32_t capacity = b.controlData[2];
        const std::int32_t start = b.controlData[6];
        EXPECT_EQ(b.controlData[1], handle_of(*block.words));
        EXPECT_EQ(b.controlData[5], handle_of(*block.words));
        EXPECT_EQ(b.controlData[3], 2);
        EXPECT_GE(capacity, 10);
        // Two words, length and header, are the least a record can have.
        const std::int32_t used = random(2, std::min(capacity, max_used_));
        OracleRecord r;
        r.buffer = buffers_.size() - 1;
        r.content = {used, graphics::begun_header_word(entry, segment)};
        // The test plays the device and writes the data words itself. Word k of the record is word
        // start + k - 1 of the buffer, one less as an index: with start 9, k = 3 is word 11, right
        // after the length in word 9 and the header in word 10.
        for (std::int32_t k = 3; k <= used; ++k) {
            r.content.push_back(random(-1000000, 1000000));
            (*block.words)[static_cast<std::size_t>(start + k - 2)] = r.content.back();
        }
        // The length the device reports at the end, which becomes the record's length word. It is
        // put back to -1 afterwards so that no later end repeats it.
        recording_driver().end_answer = used;
        CLSPIC();
        recording_driver().end_answer = -1;
        oracle_[key] = r;
        block.order.push_back(key);
        return true;
    }

    // Compares each buffer and each lookup with the model. An ASSERT only leaves this method, so
    // the loops that call it also test HasFatalFailure().
    void check() {
        for (std::size_t i = 0; i < buffers_.size(); ++i) {
            SCOPED_TRACE(i);
            OracleBuffer& b = buffers_[i];
            const std::vector<std::int32_t>& w = *b.words;
            const auto n = static_cast<std::int32_t>(w.size());
            ASSERT_EQ(word(w, n), 12345);
            ASSERT_EQ(word(w, n - 1), n - 4);
            // The records from word 9 to top.
            const std::int32_t top = word(w, 2);
            std::vector<Key> live;
            std::map<std::int32_t, std::int32_t> starts;  // key -> start
            std::int32_t deleted = 0;
            for (std::int32_t pos = 9; pos < top;) {
                const std::int32_t length = word(w, pos);
                // Also guards the loop: a length of zero would never move pos on.
                ASSERT_GE(length, 2) << pos;
                const std::int32_t header = word(w, pos + 1);
                // A deleted record keeps its length and place until a compaction; only its header
                // is zero.
                if (header == 0) {
                    deleted += length;
                } else {
                    const Key key{graphics::header_entry(header), graphics::header_segment(header)};
                    live.push_back(key);
                    // Keyed like the directory, so that the map iterates in the order the
                    // directory should.
                    starts[graphics::segment_key(key.first, key.second)] = pos;
                    const auto it = oracle_.find(key);
                    ASSERT_NE(it, oracle_.end());
                    // pos counts words from 1, hence the - 1 for the iterator.
                    const std::vector<std::int32_t> stored(w.begin() + pos - 1, w.begin() + pos - 1 + length);
                    EXPECT_EQ(stored, it->second.content);
                }
                pos += length;
            }
            EXPECT_EQ(live, b.order);
            EXPECT_EQ(word(w, 5), b.garbage);
            EXPECT_EQ(deleted, b.garbage);
            const std::int32_t free_count = word(w, top);
            // Word n - 2 is the negative size of the directory, which grows down from word n - 4.
            // For a fresh buffer of 500 words: 496 - 63 - 9 = 424.
            EXPECT_EQ(free_count, n - 4 + word(w, n - 2) - top);  // up to the directory
            b.lowest_free = std::min(b.lowest_free, free_count);
            EXPECT_EQ(word(w, 4), b.lowest_free);

            const graphics::SegmentDirectory directory(handle_of(*b.words));
            EXPECT_EQ(directory.key_count(), static_cast<std::int32_t>(live.size()));
            max_height_ = std::max(max_height_, directory.height());
            // Ordered iteration from a random key.
            const std::int32_t from = graphics::segment_key(random(1, 4), random(0, 250));
            std::vector<std::pair<std::int32_t, std::int32_t>> walked, expected;
            // A cursor whose node is 0 is past the last key.
            for (auto c = directory.lower_bound(from); c.node != 0; directory.advance(c))
                walked.emplace_back(c.key, c.value);
            for (auto it = starts.lower_bound(from); it != starts.end(); ++it) expected.push_back(*it);
            EXPECT_EQ(walked, expected);
        }
        // Every lookup agrees with the map.
        for (const auto& [key, r] : oracle_) {
            graphics::StoredRecord found;
            ASSERT_TRUE(graphics::find_stored_segment(key.first, key.second, found)) << key.first << " " << key.second;
            // The lookup names no buffer, so it must find the record in whichever registered
            // buffer holds it.
            EXPECT_EQ(found.buffer, handle_of(*buffers_[r.buffer].words));
        }
        // Segments 251 to 300 are never stored by step(), so some of these probes are sure misses.
        for (int k = 0; k < 5; ++k) {
            const Key key{random(1, 4), random(1, 300)};
            graphics::StoredRecord found;
            EXPECT_EQ(graphics::find_stored_segment(key.first, key.second, found), oracle_.count(key) == 1);
        }
    }

    // One random step: a store with the given chance in percent, otherwise mostly
    // deletes.
    void step(std::int32_t stores) {
        // One number decides the whole step. With stores = 62, 0 to 61 store, 62 to 94 delete a
        // stored segment, 95 to 98 delete a missing one, and 99 clears a whole device one time in
        // three. A store refused for lack of room falls through to the other cases.
        const std::int32_t choice = random(0, 99);
        if (choice < stores || oracle_.empty()) {
            const std::int32_t entry = random(1, 4);
            // One in ten segments is very large, up to 268435455, the last number below the
            // 268435456 by which the entry is packed into the same word.
            const std::int32_t segment = random(0, 9) == 0 ? random(134217728, 268435455) : random(1, 250);
            if (store(entry, segment)) return;
        }
        if (oracle_.empty()) return;
        if (choice < 95) {
            auto it = oracle_.begin();
            std::advance(it, random(0, static_cast<std::int32_t>(oracle_.size()) - 1));
            // A copy, because forget() erases the map node that holds the original.
            const Key key = it->first;
            select(key.first);
            G1SEGS(3, key.second);
            forget(key);
        } else if (choice < 99 || random(0, 2) != 0) {
            // Outside the range that is ever stored, so error 9 is certain and the model stays as
            // it is.
            Key key{random(1, 4), random(251, 300)};
            select(key.first);
            G1SEGS(3, key.second);
            EXPECT_EQ(reports().back()[0], 9);
            EXPECT_EQ(reports().back()[1], 2);
        } else {
            const std::int32_t entry = random(1, 4);
            CLRDEV(kTypes[static_cast<std::size_t>(entry - 1)], 0);
            // The keys are gathered first, since forget() erases from the map this loop walks.
            std::vector<Key> gone;
            for (const auto& [key, r] : oracle_)
                if (key.first == entry) gone.push_back(key);
            for (const Key& key : gone) forget(key);
        }
    }

    std::int32_t max_used_ = 40;
    int compactions_ = 0;
    std::int32_t max_height_ = 0;
    // A fixed seed, so a failing run can be repeated. The height and compaction counts expected at
    // the end of the runs depend on the sequence it gives.
    std::mt19937 rng_{20240611};
    std::vector<OracleBuffer> buffers_;
    std::map<Key, OracleRecord> oracle_;
};

TEST_F(SegmentStoreOracle, OneBufferAgreesWithTheMapAfterEveryStep) {
    // Short records first, until the directory is three levels high, then longer
    // ones with as many deletes as stores.
    add_buffer(14000);
    max_used_ = 6;
    // At 96 percent stores the first 700 steps mostly add keys, which is what makes the directory
    // high; at 50 percent, 45 steps in 100 delete a stored segment.
    for (int i = 0; i < 1700 && !HasFatalFailure(); ++i) {
        if (i == 700) max_used_ = 40;
        step(i < 700 ? 96 : 50);
        check();
    }
    // The run went through a three-level directory.
    EXPECT_EQ(max_height_, 3);
}

TEST_F(SegmentStoreOracle, ThreeBuffersAgreeWithTheMapAfterEveryStep) {
    add_buffer(1200);
    for (int i = 0; i < 1800 && !HasFatalFailure(); ++i) {
        // From here on the older buffers only lose records, so their garbage can only grow; just
        // the newest is ever compacted.
        if (i == 300 || i == 700) add_buffer(1200);
        step(62);
        check();
    }
    // The small buffers were compacted many times.
    EXPECT_GE(compactions_, 20);
}

class SegmentStore : public KeptSegmentsTest {};

TEST_F(SegmentStore, AFreshBufferOf500Words) {
    open_recording(2, 1);
    const std::vector<std::int32_t>& b = lend(500);
    EXPECT_EQ(word(b, 1), 0);
    // Top is 9: words 1 to 8 are the buffer's own header and the first record will start at word
    // 9.
    EXPECT_EQ(word(b, 2), 9);
    EXPECT_EQ(word(b, 3), 500);
    EXPECT_EQ(word(b, 9), 424);  // 500 - 76
    EXPECT_EQ(word(b, 4), 424);
    EXPECT_EQ(word(b, 5), 0);
    EXPECT_EQ(word(b, 496), -9);   // the directory header
    EXPECT_EQ(word(b, 497), 0);    // no freed nodes
    EXPECT_EQ(word(b, 498), -63);  // header and one leaf
    EXPECT_EQ(word(b, 499), 496);
    EXPECT_EQ(word(b, 500), 12345);
}

TEST_F(SegmentStore, HeaderWordAndKeyOfASegmentOfTheSecondEntry) {
    open_recording(2, 1);
    open_recording(3, 1);  // entry 2
    std::vector<std::int32_t>& b = lend(500);
    OPNPIC(7);
    CLSPIC();
    EXPECT_EQ(uword(b, 10), 5u * 268435456u + 7u);
    std::int32_t start = 0;
    // The directory key packs entry and segment differently from the header word: 268435456 + 7
    // here against 5 times 268435456 + 7 there.
    EXPECT_TRUE(graphics::SegmentDirectory(handle_of(b)).find(268435456 + 7, start));
    EXPECT_EQ(start, 9);
}

TEST_F(SegmentStore, ARecordOf40WordsMovesTheTopFrom9To49) {
    open_recording(2, 1);
    std::vector<std::int32_t>& b = lend(500);
    recording_driver().end_answer = 40;
    OPNPIC(1);
    // While a record is open this holds its start; the end sets it back to 0.
    EXPECT_EQ(graphics::zelg_state().segmentStoreIndex, 9);
    CLSPIC();
    EXPECT_EQ(word(b, 2), 49);
    EXPECT_EQ(word(b, 9), 40);
    EXPECT_EQ(word(b, 49), 424 - 40);
    EXPECT_EQ(word(b, 4), 384);
    EXPECT_EQ(graphics::zelg_state().segmentStoreIndex, 0);
}

TEST_F(SegmentStore, TheTwentyFifthSegmentSplitsTheLeafInto106MoreWords) {
    open_recording(2, 1);
    std::vector<std::int32_t>& b = lend(2000);
    for (std::int32_t s = 1; s <= 24; ++s) {
        OPNPIC(s);
        CLSPIC();
    }
    EXPECT_EQ(word(b, 1998), -63);
    const std::int32_t free_before = word(b, word(b, 2));
    OPNPIC(25);
    CLSPIC();
    EXPECT_EQ(word(b, 1998), -63 - 106);
    // 106 words for the directory's growth and 2 for the record, which has only its length and
    // header.
    EXPECT_EQ(word(b, word(b, 2)), free_before - 106 - 2);
    const graphics::SegmentDirectory directory(handle_of(b));
    EXPECT_EQ(directory.height(), 2);
    for (std::int32_t s = 1; s <= 25; ++s) EXPECT_NE(record_of(1, s).start, 0) << s;
}

TEST_F(SegmentStore, ARecordThatFillsItsCapacityAfterARootSplitLeavesTheDirectoryWhole) {
    // The 25th insertion takes the whole growth reserve; a record that then used all
    // the free words it was offered would write the next free count over the lowest
    // directory node.
    open_recording(2, 1);
    // After 24 records of 20 words the top is 9 + 480 = 489, and 996 - 63 - 489 = 444 words are
    // free before the begin that splits the leaf.
    std::vector<std::int32_t>& b = lend(1000);
    for (std::int32_t s = 1; s <= 24; ++s) {
        recording_driver().end_answer = 20;
        OPNPIC(s);
        CLSPIC();
    }
    recording_driver().calls.clear();
    OPNPIC(25);
    const std::int32_t capacity = requests(66).back().controlData[2];
    recording_driver().end_answer = capacity;
    CLSPIC();
    const std::int32_t top = word(b, 2);
    EXPECT_EQ(top - (9 + 24 * 20), capacity);
    EXPECT_EQ(word(b, top), 1000 - 4 + word(b, 998) - top);
    // One word must remain, because the free count itself is stored at the top.
    EXPECT_GE(word(b, top), 1);
    for (std::int32_t s = 1; s <= 25; ++s) EXPECT_NE(record_of(1, s).start, 0) << s;
}

TEST_F(SegmentStore, DeletingAllOfEntry1LeavesTheOtherEntries) {
    for (std::int32_t type : kTypes) open_recording(type, 1);
    std::vector<std::int32_t>& b = lend(3000);
    for (std::int32_t e = 1; e <= 4; ++e) {
        SELDEV(kTypes[static_cast<std::size_t>(e - 1)]);
        for (std::int32_t s = 1; s <= 30; ++s) {
            OPNPIC(s);
            CLSPIC();
        }
    }
    recording_driver().calls.clear();
    CLRDEV(kTypes[0], 0);
    // Only the page end reaches the device: no order and no request about the records.
    EXPECT_TRUE(requests(68).empty());
    EXPECT_EQ(recording_driver().orders(), (std::vector<std::int32_t>{8 + 64 + 0}));
    for (std::int32_t s = 1; s <= 30; ++s) {
        EXPECT_EQ(record_of(1, s).start, 0);
        for (std::int32_t e = 2; e <= 4; ++e) EXPECT_NE(record_of(e, s).start, 0);
    }
    EXPECT_EQ(word(b, 5), 30 * 2);
    // Of 4 times 30 keys, the 30 of entry 1 are gone.
    EXPECT_EQ(graphics::SegmentDirectory(handle_of(b)).key_count(), 90);
}

TEST_F(SegmentStore, ASecondBeginOfOneSegmentReplacesItsStoredCopy) {
    open_recording(2, 1);
    std::vector<std::int32_t>& b = lend(500);
    // Still in force when the second begin closes the first record, so that record is 12 words
    // long, words 9 to 20, and the new one starts at 21.
    recording_driver().end_answer = 12;
    OPNPIC(5);
    recording_driver().calls.clear();
    OPNPIC(5);  // closes 5 (error 7), finds it stored (error 10) and deletes it
    const auto r = reports();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0][0], 7);
    EXPECT_EQ(r[1][0], 10);
    EXPECT_EQ(r[1][1], 2);
    EXPECT_EQ(r[1][5], 5);
    // The device was told of the deleted record and its segment.
    const auto d = requests(68);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].controlData[2], 0);
    EXPECT_EQ(d[0].controlData[4], 9);
    EXPECT_NE(std::find(recording_driver().orders().begin(), recording_driver().orders().end(), 9 + 16 * 5),
              recording_driver().orders().end());
    CLSPIC();
    EXPECT_EQ(word(b, 10), 0);            // the old record
    EXPECT_EQ(word(b, 5), 12);            // is garbage
    EXPECT_EQ(record_of(1, 5).start, 21);  // the new one follows it
}

TEST_F(SegmentStore, ARecordWhoseOrdersBypassedTheOrderStoreIsTwoWordsLong) {
    // A storing device's record ends with its length from the order store; the
    // record of a device that writes its records itself, whose "E" the device does
    // not answer, must not take that earlier length.
    open_recording(2, 4);
    open_recording(3, 1);
    std::vector<std::int32_t>& b = lend(800);
    PICATR(1);
    SELDEV(2);
    OPNPIC(1);
    PNTC2(0.25f, 0.25f, 0);
    PNTC2(0.5f, 0.5f, 1);
    CLSPIC();
    // The first record is 9 words long, so the second starts at word 18 and, with 2 words, puts
    // the top at 20.
    EXPECT_EQ(word(b, 9), 9);
    SELDEV(3);
    OPNPIC(2);
    CLSPIC();
    EXPECT_EQ(word(b, 18), 2);
    EXPECT_EQ(word(b, 2), 20);
    // Nothing was deleted or compacted, so the current free count is also the lowest so far.
    EXPECT_EQ(word(b, 20), word(b, 4));  // the free count right after it
}

TEST_F(SegmentStore, DeletingASegmentThatIsNotStoredChangesNothing) {
    open_recording(2, 1);
    std::vector<std::int32_t>& b = lend(500);
    OPNPIC(3);
    CLSPIC();
    // A copy of the whole array, so that a change to even one word shows.
    const std::vector<std::int32_t> before = b;
    recording_driver().calls.clear();
    G1SEGS(3, 4);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0][0], 9);
    EXPECT_EQ(reports()[0][1], 2);
    EXPECT_EQ(reports()[0][5], 4);
    EXPECT_EQ(b, before);
    EXPECT_TRUE(recording_driver().calls.empty());
}

TEST_F(SegmentStore, ABrokenEndMarkerIsFatal) {
    open_recording(2, 1);
    std::vector<std::int32_t>& b = lend(600);
    // Word 600, the end marker that otherwise holds 12345.
    b[599] = 0;
    EXPECT_EQ(stop_status([] { OPNPIC(1); }), 1);
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports().back()[0], 19);
    EXPECT_EQ(reports().back()[1], 4);
}

TEST_F(SegmentStore, FewerThanTenFreeWordsAtABeginIsFatal) {
    open_recording(2, 1);
    lend(500);
    // 424 free and a reserve of 106: a record of 310 leaves 114, 8 above the reserve.
    recording_driver().end_answer = 310;
    OPNPIC(1);
    CLSPIC();
    graphics::SegmentStoreRoom room;
    ASSERT_TRUE(graphics::segment_store_room(*arrays_.back(), room));
    EXPECT_EQ(room.free_at_top, 114);
    EXPECT_EQ(room.reserve, 106);
    EXPECT_EQ(room.available, 8);
    // Eight words are on offer and there is no garbage to win back, so the begin stops the
    // program.
    EXPECT_EQ(stop_status([] { OPNPIC(2); }), 1);
    EXPECT_EQ(reports().back()[0], 1);
    EXPECT_EQ(reports().back()[1], 3);
    EXPECT_EQ(reports().back()[5], 2);
}

TEST_F(SegmentStore, TheRoomInquiryKnowsOnlyRegisteredBuffers) {
    open_recording(2, 1);
    std::vector<std::int32_t>& b = lend(800);
    // Long enough but never given to NITBUF, so the inquiry must refuse it.
    std::vector<std::int32_t>& other = new_array(800);
    graphics::SegmentStoreRoom room;
    EXPECT_FALSE(graphics::segment_store_room(other, room));
    ASSERT_TRUE(graphics::segment_store_room(b, room));
    // 796 - 63 - 9 for an empty buffer of 800 words.
    EXPECT_EQ(room.free_at_top, 724);
    EXPECT_EQ(room.garbage, 0);
    EXPECT_EQ(room.available, 724 - 106);
}

TEST_F(SegmentStore, ASecondBufferIsRegisteredInFrontOfTheFirst) {
    open_recording(2, 1);
    std::vector<std::int32_t>& first = lend(500);
    std::vector<std::int32_t>& second = lend(600);
    ZelgPackageState& s = graphics::zelg_state();
    // Word 1 links to the buffer registered before; in the oldest it is 0. The root names the
    // newest.
    EXPECT_EQ(word(second, 1), handle_of(first));
    EXPECT_EQ(s.segmentStoreRoot, handle_of(second));
    EXPECT_EQ(s.segmentStoreBlock, handle_of(second));
    EXPECT_EQ(s.segmentStoreMode, 1);
    OPNPIC(1);
    CLSPIC();
    EXPECT_EQ(record_of(1, 1).buffer, handle_of(second));
    EXPECT_TRUE(reports().empty());

    // The same array again: error 2, nothing changes.
    const std::vector<std::int32_t> before = first;
    NITBUF(first, 500);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0][0], 2);
    EXPECT_EQ(reports()[0][1], 2);
    EXPECT_EQ(reports()[0][4], 1);
    EXPECT_EQ(first, before);
    EXPECT_EQ(s.segmentStoreRoot, handle_of(second));
}

TEST_F(SegmentStore, ABufferShorterThan500WordsOrThanItsArrayIsFatal) {
    struct Case {
        std::size_t size;
        std::int32_t length;
    };
    // In turn: a length below the minimum of 500, a length beyond the array, and a valid length on
    // an array that is too short.
    for (const Case c : {Case{600, 499}, Case{600, 601}, Case{400, 500}}) {
        SCOPED_TRACE(c.length);
        std::vector<std::int32_t>& b = new_array(c.size);
        EXPECT_EQ(stop_status([&] { NITBUF(b, c.length); }), 1);
        EXPECT_EQ(reports().back()[0], 11);
        EXPECT_EQ(reports().back()[4], 2);
        EXPECT_EQ(reports().back()[5], c.length);
        // The array is still all zeros: the length is checked before anything is written.
        EXPECT_EQ(std::count(b.begin(), b.end(), 0), static_cast<long>(c.size));
    }
}

TEST_F(SegmentStore, WithoutTheStartUpBindingNoBufferIsRegistered) {
    // Without the binding NITBUF only shows a message; it does not stop, and it leaves both the
    // state and the array as they were.
    graphics::bind_picture_buffers(nullptr);
    open_recording(2, 1);
    std::vector<std::int32_t>& b = new_array(600);
    NITBUF(b, 600);
    EXPECT_TRUE(message_shown("Picture buffers are not available in this version."));
    EXPECT_EQ(graphics::zelg_state().segmentStoreMode, 0);
    EXPECT_EQ(std::count(b.begin(), b.end(), 0), 600);
}

}  // namespace
