// Tests of the page buffers: pool set-up, hashing, stealing under a small pool,
// spanning reads and direct runs.
#include <cstring>
#include <random>

#include "filestore/allocation_accounts.hpp"
#include "filestore/page_cache.hpp"
#include "filestore/word_transfers.hpp"
#include "filestore_test_support.hpp"

namespace {

using filestore::entry_word;
using filestore::word;
using filestore_test::StoreTest;

// The pool is first set up directly with BUOP01 to check its arithmetic, then used through a
// started store with small pages and few buffers, so that ordinary traffic soon forces pages out.
// Random reads and writes are compared with a copy in memory, during the run and again after a
// re-open. Two further tests look into the buffer area itself, at the table word of colliding
// pages and at the buffer chosen for stealing. BUOP01 needs NWR, the area and its next pointer set
// beforehand.
class PageCacheTest : public StoreTest {};

TEST_F(PageCacheTest, HashingTableSizeIsTheNextPrime) {
    dhs_parameters().NWR = 64;
    reset_buffer_area(7403);  // (7403 - 4 - 199) / 72 = 100 buffers estimated
    buffer_area().next = 1;
    BUOP01();
    ASSERT_EQ(dhs_parameters().IERR, 0);
    // 307 is the first prime above 300, three times the estimated 100 buffers.
    EXPECT_EQ(buffer_area().nhash, 307);
    // The set-up moves the next free word on by the 307 table words and seven more.
    EXPECT_EQ(buffer_area().next, 1 + 7 + 307);
    EXPECT_EQ(filestore::free_buffers(), buffer_area().nbuf);
}

TEST_F(PageCacheTest, TooSmallAreaGivesNoPool) {
    dhs_parameters().NWR = 64;
    // By the same estimate 400 words give (400 - 4 - 199) / 72 = 2 buffers. The set-up refuses
    // that and leaves a pool of none.
    reset_buffer_area(400);
    buffer_area().next = 1;
    BUOP01();
    EXPECT_EQ(dhs_parameters().IERR, -5);
    EXPECT_EQ(buffer_area().nbuf, 0);
    EXPECT_NE(printed().find("Insufficient buffer area: LENGTH="), std::string::npos);
    EXPECT_NE(printed().find("LEAVING BUOP01"), std::string::npos);
}

TEST_F(PageCacheTest, ExtendedAreaNeedsThreeSlots) {
    // A slot takes 69 words, a page of 64 and five more, after two leading words. Two slots are
    // left unused and three are taken, which raises the buffer count by three.
    for (const auto& [lenext, used] : {std::pair<std::int64_t, bool>{2 + 2 * 69, false}, {2 + 3 * 69, true}}) {
        dhs_parameters().IERR = 0;
        dhs_parameters().NWR = 64;
        dhs_parameters().LENEXT = lenext;
        reset_buffer_area(7403);
        buffer_area().next = 1;
        BUOP01();
        ASSERT_EQ(dhs_parameters().IERR, 0);
        const std::int64_t main = buffer_area().nbuf_main;
        EXPECT_EQ(buffer_area().nbuf, main + (used ? 3 : 0));
        EXPECT_EQ(buffer_area().ext_first, used ? 7403 + 3 : 0);
        EXPECT_EQ(filestore::free_buffers(), buffer_area().nbuf);
    }
}

// A small store: 64-word pages and a pool of five buffers.
class SmallPoolTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        start(4, 30, 64, 1100);
        ASSERT_EQ(dhs_parameters().IERR, 0);
        // The tests below count on exactly five buffers; another size would change which pages
        // collide and which buffer is stolen.
        ASSERT_EQ(filestore::pool_buffers(), 5);
    }
};

void random_traffic(StoreTest& t, std::int64_t dirtra) {
    dhs_parameters().DIRTRA = dirtra;
    constexpr int kFiles = 3;
    constexpr std::int64_t kWords = 64 * 40;
    // Files are numbered from 1, so element 0 stays unused here and in base.
    std::vector<std::vector<std::int64_t>> shadow(kFiles + 1, std::vector<std::int64_t>(kWords, 0));
    std::vector<std::int64_t> base(kFiles + 1);
    for (int f = 1; f <= kFiles; ++f) {
        ASSERT_EQ(t.open(f, t.path("traffic" + std::to_string(f) + ".bxn"), "NEW"), "EMPTY");
        base[f] = IAMD03(f, kWords);
        ASSERT_GT(base[f], 0);
        // Fill once so that every word is written data.
        std::int64_t ipt = base[f];
        MAWT02(f, ipt, kWords, shadow[f]);
    }
    // The seed is fixed for each value of DIRTRA, so a failing step comes back on the next run.
    std::mt19937 rng(12345 + static_cast<unsigned>(dirtra));
    std::vector<std::int64_t> buf;
    for (int step = 0; step < 3000; ++step) {
        const int f = 1 + static_cast<int>(rng() % kFiles);
        // Lengths go up to 150 words and on each tenth step up to 400, so with 64-word pages a
        // transfer may stay in one page or touch several.
        const std::int64_t n = 1 + static_cast<std::int64_t>(rng() % (step % 10 == 0 ? 400 : 150));
        const std::int64_t at = static_cast<std::int64_t>(rng() % static_cast<unsigned>(kWords - n));
        buf.assign(static_cast<std::size_t>(n), 0);
        std::int64_t ipt = base[f] + at;
        if (rng() % 2) {
            // The value names its step, file and word. The word index stays below 2560 and the
            // file number starts at bit 20, so the parts do not overlap and a stale page shows
            // where it came from.
            for (std::int64_t i = 0; i < n; ++i) buf[static_cast<std::size_t>(i)] = (std::int64_t{step} << 32) + (f << 20) + at + i;
            MAWT02(f, ipt, n, buf);
            std::copy(buf.begin(), buf.end(), shadow[f].begin() + at);
        } else {
            std::vector<double> d(static_cast<std::size_t>(n));
            MARD02(f, ipt, n, d);
            std::memcpy(buf.data(), d.data(), static_cast<std::size_t>(n) * 8);
            ASSERT_TRUE(std::equal(buf.begin(), buf.end(), shadow[f].begin() + at)) << "step " << step;
        }
        ASSERT_EQ(dhs_parameters().IERR, 0) << "step " << step;
        ASSERT_EQ(ipt, base[f] + at + n);
    }
    EXPECT_EQ(HCHK02(0), 0);
    for (int f = 1; f <= kFiles; ++f) MACL02(f);
    // Closing the files must hand back every buffer, or the pool would shrink from one use to the
    // next.
    EXPECT_EQ(filestore::free_buffers(), filestore::pool_buffers());
    for (int f = 1; f <= kFiles; ++f) {
        ASSERT_EQ(t.open(f, t.path("traffic" + std::to_string(f) + ".bxn"), "OLD"), "OLD");
        std::vector<double> d(kWords);
        std::int64_t ipt = base[f];
        MARD02(f, ipt, kWords, d);
        std::vector<std::int64_t> back(kWords);
        std::memcpy(back.data(), d.data(), kWords * 8);
        EXPECT_EQ(back, shadow[f]) << "file " << f;
        MACL02(f);
    }
}

// 16000 is more than the 2560 words of the longest transfer here, while the 128 of the next test
// lies among the lengths drawn.
TEST_F(SmallPoolTest, StealingKeepsDataIntact) { random_traffic(*this, 16000); }

TEST_F(SmallPoolTest, DirectRunsAndCachedPagesAgree) { random_traffic(*this, 128); }

TEST_F(PageCacheTest, ExtendedBuffersHoldPagesToo) {
    // The extension is sized before the store starts, since the pool is laid out at the start.
    dhs_parameters().LENEXT = 2 + 4 * 69;
    start(4, 30, 64, 1300);
    ASSERT_EQ(dhs_parameters().IERR, 0);
    ASSERT_EQ(filestore::pool_buffers(), buffer_area().nbuf_main + 4);
    random_traffic(*this, 16000);
}

TEST_F(SmallPoolTest, SpanningReadAndCollisionWords) {
    ASSERT_EQ(open(1, path("span.bxn"), "NEW"), "EMPTY");
    const std::int64_t ix = 19;
    std::vector<std::int64_t> data(64 * 20);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::int64_t>(i) * 3 + 1;
    const std::int64_t base = IAMD03(1, static_cast<std::int64_t>(data.size()));
    ASSERT_EQ(base, 513);  // the first page after the packet's reserve
    std::int64_t ipt = base;
    MAWT02(1, ipt, static_cast<std::int64_t>(data.size()), data);
    // A read from the middle of a page over three pages.
    std::vector<std::int64_t> back(100, -1);
    // The read starts 40 words into a page and takes 24 words from it, 64 from the next and 12
    // from the third.
    ASSERT_EQ(IBRD02(ix, 100, back, base + 64 * 3 + 40), 0);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(back[static_cast<std::size_t>(i)], data[static_cast<std::size_t>(64 * 3 + 40 + i)]);
    // Pages 512 and 512 + 17 x 64 of the file share a table word: the word counts them.
    MACL02(1);
    ASSERT_EQ(open(1, path("span.bxn"), "OLD"), "OLD");
    const std::int64_t nhash = buffer_area().nhash;
    ASSERT_EQ(nhash, 17);
    const std::int64_t p1 = 512, p2 = 512 + 17 * 64;
    // Both pages give 4: (19 + 512) % 17 and (19 + 1600) % 17. Their distance is a multiple of the
    // table size, which makes them collide.
    const std::int64_t h = (ix + p1) % nhash;
    EXPECT_EQ((ix + p2) % nhash, h);
    std::int64_t& table_word = word(buffer_area().ihdr + 3 + h);
    const std::int64_t before = table_word;  // the packet's page may sit there too
    ASSERT_GE(before, 0);
    ASSERT_EQ(IBRD02(ix, 1, back, 1 + p2), 0);
    ASSERT_EQ(IBRD02(ix, 1, back, 1 + p1), 0);
    // A negative word is a count of the pages that share it: two, or three when a page already sat
    // there.
    EXPECT_EQ(table_word, before == 0 ? -2 : -3);
    EXPECT_EQ(back[0], data[0]);
    // The page is asked for again while the word holds a count, so it has to be found among the
    // colliding pages.
    ASSERT_EQ(IBRD02(ix, 1, back, 1 + p2), 0);
    EXPECT_EQ(back[0], data[17 * 64]);
    EXPECT_EQ(HCHK02(1), 0);
    MACL02(1);
    EXPECT_EQ(table_word, 0);
}

TEST_F(SmallPoolTest, StolenBufferIsTheOldestCandidate) {
    ASSERT_EQ(open(1, path("a.bxn"), "NEW"), "EMPTY");
    ASSERT_EQ(open(2, path("b.bxn"), "NEW"), "EMPTY");
    std::vector<std::int64_t> page(64, 5);
    // File 1 takes the whole pool; file 2's page then steals file 1's oldest buffer,
    // which is written back first.
    for (int k = 0; k < 5; ++k) ASSERT_EQ(IBWT02(19, 64, page, 1 + 64 * (k + 1)), 0);
    EXPECT_EQ(filestore::free_buffers(), 0);
    // The word two before a file's entry names its oldest buffer. It is noted before the steal,
    // because afterwards the same buffer must stand as file 2's oldest.
    const std::int64_t oldest = word(19 - 2);
    ASSERT_EQ(IBWT02(38, 64, page, 1 + 64), 0);
    EXPECT_EQ(word(38 - 2), oldest);
    EXPECT_EQ(IBTS02(19, 0, 64, 64 + 64), 0);
    EXPECT_EQ(HCHK02(0), 0);
}

}  // namespace
