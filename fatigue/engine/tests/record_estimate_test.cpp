// The placement of results records in the pages of a simulated directory.
#include "fatigue/engine/record_estimate.hpp"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

TEST(RecordEstimate, PlacementPins) {
    struct Case {
        const char* name;
        std::int32_t start, size, header, minimum;
        std::int32_t address;   // next free word after the record
    };
    const Case cases[] = {
        // 4097 words take two whole pages.
        {"above one page", 0, 4097, 0, 2, 8192},
        // An odd size is made even; the page rest below the record's size is taken too.
        {"odd size", 0, 2049, 0, 2, 4096},
        {"rest as large as the record", 0, 2047, 0, 2, 2048},
        {"small record", 0, 100, 0, 2, 100},
        // A record that would cross a page boundary starts on the next page.
        {"crossing", 4000, 200, 0, 2, 4096 + 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PlacementList list;
        engine::PlacementTable table;
        table.header = c.header;
        table.minimum = c.minimum;
        std::int32_t A = c.start, P = c.start, st = -1;
        engine::TVDSPA(list, 1, c.size, table, A, P, st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(A, c.address);
        EXPECT_EQ(P, A);
    }
}

TEST(RecordEstimate, APageTailIsReusedAndAnExactFitIsDropped) {
    engine::PlacementList list;
    engine::PlacementTable table;
    table.minimum = 2;
    std::int32_t A = 4000, P = 4000, st = 0;
    // 200 words do not fit the 96 left in the first page: the tail becomes a fragment.
    engine::TVDSPA(list, 1, 200, table, A, P, st);
    EXPECT_EQ(A, 4296);
    ASSERT_EQ(list.n, 1);
    EXPECT_EQ(list.free[0], 96);
    // A record of exactly the fragment's size takes it whole; the address stays.
    engine::TVDSPA(list, 0, 96, table, A, P, st);
    EXPECT_EQ(A, 4296);
    EXPECT_EQ(list.n, 0);
    EXPECT_EQ(list.free[0], -1);
    // The next record goes to the end again.
    engine::TVDSPA(list, 0, 10, table, A, P, st);
    EXPECT_EQ(A, 4306);
}

TEST(RecordEstimate, KeyIndexBlocksFollowTheRecords) {
    engine::PlacementList list;
    engine::PlacementTable table;
    table.block = 4;   // blocks of 10 words
    std::int32_t A = 0, P = 0, st = 0;
    engine::TVDSPA(list, 1, 10, table, A, P, st);
    EXPECT_EQ(A, 20);           // the record and the first block
    EXPECT_EQ(table.depth, 1);
    for (int i = 0; i < 3; ++i) engine::TVDSPA(list, 0, 10, table, A, P, st);
    EXPECT_EQ(A, 50);           // records 2-4 without blocks
    engine::TVDSPA(list, 0, 10, table, A, P, st);
    // Record 5: 5 mod 4 = 1 and 4^1 < 5: two blocks, the index gains a level.
    EXPECT_EQ(A, 80);
    EXPECT_EQ(table.depth, 2);
}

// The blocks the directory had released (the room of a deleted run) take the records
// first, the smallest that fits each, of its class, before anything goes to the end: a
// run of the size of the one deleted adds nothing at the end. A rest that could hold
// the record again stays released; a record of a page or less never takes a block of
// more than a page.
TEST(RecordEstimate, ReleasedBlocksTakeTheRecordsFirst) {
    struct Case {
        const char* name;
        std::map<std::int32_t, std::int32_t> released;  // length -> count
        std::vector<std::int32_t> sizes;                // records placed, in order
        std::int32_t address;                           // the next free word after them
        std::map<std::int32_t, std::int32_t> left;      // what stays released
        std::int64_t reused;                            // words of released blocks taken
    };
    const Case cases[] = {
        {"the room of a run of the same records", {{8192, 3}}, {5000, 5000, 5000}, 40960, {}, 3 * 8192},
        {"more records than room", {{8192, 1}}, {5000, 5000}, 40960 + 8192, {}, 8192},
        {"the smallest block that fits", {{8192, 1}, {16384, 1}}, {5000}, 40960, {{16384, 1}}, 8192},
        {"a rest that holds the record again stays", {{16384, 1}}, {5000}, 40960, {{8192, 1}}, 8192},
        {"a record of a page or less leaves the larger blocks", {{8192, 2}}, {100}, 40960 + 100, {{8192, 2}}, 0},
        {"released blocks of a page or less", {{200, 2}}, {100, 150, 150}, 40960 + 150, {{100, 1}}, 100 + 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::PlacementList list;
        list.released = c.released;
        engine::PlacementTable table;
        table.page_rest = 6;
        std::int32_t A = 40960, P = 40960, st = 0;
        bool first = true;
        for (const std::int32_t size : c.sizes) {
            engine::TVDSPA(list, first ? 1 : 0, size, table, A, P, st);
            first = false;
        }
        EXPECT_EQ(A, c.address);
        EXPECT_EQ(list.released, c.left);
        EXPECT_EQ(list.reused, c.reused);
    }
}

}  // namespace
