// The placement of results records in the pages of a simulated directory.
#include "fatigue/engine/record_estimate.hpp"

#include <gtest/gtest.h>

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

}  // namespace
