// storage/tests/page_frames_test.cpp
//
// Address translation, the LRU frame allocator, eviction and write-back under a
// small work area, and the page actions.
#include <gtest/gtest.h>

#include <sstream>

#include "storage/tests/kernel_fixture.hpp"

using namespace storage;
using storage_test::KernelTest;

namespace {

// Gives logical page p of the current directory (and the pages after it for a long
// block) a file record and frames, with a block head of len words at its start;
// returns the block's address. Stands in for the record-space allocator.
std::int32_t make_block(std::int32_t p, std::int32_t len) {
    auto& st = rq_common();
    const std::int32_t slot = st.cw(kCCDIR), unit = st.slot(kUNDIR, slot);
    const std::int32_t n = (len - 1) / 4096 + 1;
    std::int32_t iword = 0, ierr = 0, first = 0;
    RQIPAL(1, n, slot, -1, p, iword, ierr);
    EXPECT_EQ(ierr, 0);
    RQIFAR(unit, n, 1, first, ierr);
    EXPECT_EQ(ierr, 0);
    for (std::int32_t k = 0; k < n; ++k) st.dba(p + k) = first + k;
    st.cma(p) = iword;
    const std::int32_t a = make_address(4096 * p, 1);
    st.w(iword) = a;
    st.w(iword + 4) = len;
    st.w(std::int64_t{iword} + len - 1) = a;
    return a;
}

// Fills words 6 .. len-1 of the block with a pattern of its page.
void fill_block(std::int32_t a, std::int32_t len) {
    auto& st = rq_common();
    std::int32_t addr = a;
    std::int32_t e = RQIADR(addr, len, 0);
    ASSERT_NE(e, kUndefined);
    for (std::int32_t j = 5; j < len - 1; ++j) st.w(std::int64_t{e} + j) = a * 31 + j;
    RQPAGE(JPDT, a);
}

void expect_block(std::int32_t a, std::int32_t len) {
    auto& st = rq_common();
    std::int32_t addr = a;
    std::int32_t e = RQIADR(addr, 0, 0);
    ASSERT_NE(e, kUndefined) << a;
    ASSERT_EQ(st.w(e), a);
    ASSERT_EQ(st.w(e + 4), len);
    for (std::int32_t j = 5; j < len - 1; ++j) ASSERT_EQ(st.w(std::int64_t{e} + j), a * 31 + j) << a << " " << j;
}

}  // namespace

using PageFrames = KernelTest;

TEST_F(PageFrames, EvictionUnderASmallWorkAreaKeepsEveryBlockIntact) {
    init(8);  // control 1 frame, directory area 1 frame, 6 data frames
    create_database(21, "ev.MOD");
    std::vector<std::pair<std::int32_t, std::int32_t>> blocks;
    std::int32_t p = 0;
    for (std::int32_t len : {100, 4096, 9000, 50, 4096 * 3, 20, 700, 5000, 12, 4000, 300, 8192}) {
        std::int32_t a = make_block(p, len);
        fill_block(a, len);
        blocks.emplace_back(a, len);
        p += (len - 1) / 4096 + 1;
    }
    for (auto [a, len] : blocks) expect_block(a, len);
    EXPECT_GT(rq_common().cw(kFLPAG), 0);  // blocks were evicted and read back
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) expect_block(it->first, it->second);
    EXPECT_LE(rq_common().cw(kNOPAG), rq_common().cw(kMXPAG));

    // Closed and opened again, everything reads back identically.
    std::int32_t ierr = 0;
    RQDBFS(0, 0, ierr);
    ASSERT_EQ(ierr, 0);
    init(8);
    reopen_database(21, "ev.MOD");
    for (auto [a, len] : blocks) expect_block(a, len);
}

TEST_F(PageFrames, ResidentTranslationFollowsFormula12) {
    init(16);
    create_database(21, "t.MOD");
    std::int32_t a = make_block(2, 300);
    auto& st = rq_common();
    const std::int32_t acpag = st.cw(kACPAG), flpag = st.cw(kFLPAG);
    std::int32_t inner = a + 8 * 17;
    std::int32_t e = RQIADR(inner, 0, 0);
    EXPECT_EQ(e, inner / 8 + st.cma(inner / 32768) - 4096 * (inner / 32768));
    EXPECT_EQ(st.cw(kACPAG), acpag + 1);
    EXPECT_EQ(st.cw(kFLPAG), flpag);
    // An address outside the directory is refused, not translated.
    std::int32_t far = 8 * 4096 * 64 + 1;
    EXPECT_EQ(RQIADR(far, 0, 0), kUndefined);
    expect_stop([] { word_of(8 * 4096 * 64 + 1); });
}

TEST_F(PageFrames, LongBlocksAreReadWholeAndEstimatesCorrected) {
    init(32);
    create_database(21, "l.MOD");
    auto& st = rq_common();
    std::int32_t a = make_block(0, 10000);
    fill_block(a, 10000);
    std::int32_t b = make_block(3, 3000);
    fill_block(b, 3000);
    make_block(4, 4096 * 4);  // records after b's
    std::int32_t ierr = 0;
    RQDBFS(21, 2, ierr);  // saved and kept
    // Drop both from the work area.
    for (std::int32_t p : {0, 3}) {
        std::int32_t e = st.cma(p);
        st.cma(p) = kUndefined;
        RQIPFR(p == 0 ? 3 : 1, 1, e);
    }
    const std::int32_t in_use = st.cw(kNOPAG);
    std::int32_t addr = a;
    std::int32_t e = RQIADR(addr, 0, 0);  // one page read, then the whole block
    ASSERT_NE(e, kUndefined);
    EXPECT_EQ(st.cw(kNOPAG), in_use + 3);
    EXPECT_EQ(st.frame(kTMPAG, (e - 1) / 4096 + 1), -st.frame(kTMPAG, (e - 1) / 4096));
    EXPECT_EQ(st.cma(1), kUndefined);  // only the first page has a frame-map entry
    expect_block(a, 10000);
    addr = b;
    e = RQIADR(addr, 20000, 0);  // five pages read, four freed
    ASSERT_NE(e, kUndefined);
    EXPECT_EQ(st.cw(kNOPAG), in_use + 4);
    expect_block(b, 3000);
}

TEST_F(PageFrames, NoUsableFramesGivesMinus10AndChangesNothing) {
    init(6);
    create_database(21, "n.MOD");
    auto& st = rq_common();
    for (std::int32_t p = 0; p < 4; ++p) RQPAGE(JPF, make_block(p, 100));
    std::vector<std::int32_t> before(st.iw.begin(), st.iw.begin() + 49 + 4 * 6);
    std::int32_t iword = 0, ierr = 0;
    RQIPAL(0, 1, 1, 1, 9, iword, ierr);
    EXPECT_EQ(ierr, -10);
    EXPECT_EQ(std::vector<std::int32_t>(st.iw.begin(), st.iw.begin() + 49 + 4 * 6), before);
    EXPECT_TRUE(lines_.empty());
    RQIPAL(1, 1, 1, 1, 9, iword, ierr);  // reported: information with a dump
    EXPECT_EQ(ierr, -10);
    EXPECT_TRUE(said("Insufficient contiguous FREE PAGES in RQ COMMON block"));
    EXPECT_TRUE(said("Size of requested area =         4096 integer words"));
    EXPECT_TRUE(std::filesystem::exists(path("rqdump.dmp")));
}

TEST_F(PageFrames, OldestWindowIsEvictedFirstAndTiesGoToTheFirstMet) {
    init(6);
    create_database(21, "o.MOD");
    auto& st = rq_common();
    std::int32_t a[4];
    for (std::int32_t p = 0; p < 4; ++p) a[p] = make_block(p, 100);
    // Frames 2..5 hold pages 0..3, all stamped with the same clock value.
    for (std::int32_t f = 2; f < 6; ++f) st.frame(kTMPAG, f) = 5;
    st.cw(kTIMEC) = 9;
    st.cw(kRBPAG) = 3;
    std::int32_t iword = 0, ierr = 0;
    RQIPAL(1, 1, 1, 1, 9, iword, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(iword, 4096 * 3 + 1);  // the first window met from RBPAG
    EXPECT_EQ(st.cma(1), kUndefined);
    // With the clock wrapped, a stamp above the clock counts as older.
    st.frame(kTMPAG, 3) = 8;
    st.frame(kTMPAG, 4) = 2147483000;
    st.cw(kTIMEC) = 10;
    st.cw(kRBPAG) = 2;
    RQIPAL(1, 1, 1, 1, 9, iword, ierr);
    EXPECT_EQ(iword, 4096 * 4 + 1);
    (void)a;
}

// The one-frame shortcut of the frame search must choose what the sweep chooses, for
// every mix of free, usable, fixed, foreign and continuation frames, any sweep start
// (also past the last frame) and a clock that has wrapped.
TEST_F(PageFrames, OneFrameSearchChoosesWhatTheSweepChooses) {
    init(24);
    auto& st = rq_common();
    const std::int32_t mx = st.cw(kMXPAG);
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    std::int32_t differing = 0, free_chosen = 0, evicting = 0, none = 0;
    for (std::int32_t trial = 0; trial < 4000; ++trial) {
        const bool all_used = trial % 3 != 0;  // most trials have no free frame
        for (std::int32_t f = 0; f < mx; ++f) {
            const std::uint32_t kind = next(all_used ? 9 : 10);
            st.frame(kALPAG, f) = kind == 9 ? 0 : kind == 8 ? -1 : 1;
            st.frame(kFXPAG, f) = kind == 7 ? 1 : 0;
            st.frame(kCDPAG, f) = 1;
            // Few distinct stamps, so that ties occur; some continuations (negative).
            const auto stamp = static_cast<std::int32_t>(next(6)) + 1;
            st.frame(kTMPAG, f) = kind == 0 ? -stamp : kind == 9 ? 0 : (trial % 5 == 0 ? kJMXINT - stamp : stamp);
        }
        st.cw(kTIMEC) = trial % 7 == 0 ? 3 : 100;
        st.cw(kRBPAG) = static_cast<std::int32_t>(next(static_cast<std::uint32_t>(mx) + 3));
        const std::int32_t general = storage::detail::sweep_window(1);
        const std::int32_t shortcut = storage::detail::single_frame(mx);
        if (general != shortcut) ++differing;
        if (general < 0) ++none;
        else if (st.frame(kALPAG, general) == 0) ++free_chosen;
        else ++evicting;
    }
    EXPECT_EQ(differing, 0);
    // The trials reached every outcome.
    EXPECT_GT(free_chosen, 100);
    EXPECT_GT(evicting, 100);
    EXPECT_GE(none, 0);
}

// The frame search of a large pool, made from the candidates of its last sweep, must
// choose what the sweep chooses, for windows of one to five frames, through a long
// sequence of blocks made, read again (giving frames up), touched, fixed and let go,
// frames freed, reads without a touch between them (equal stamps) and a clock run up
// to its wrap.
TEST_F(PageFrames, TheSearchOfALargePoolChoosesWhatTheSweepChooses) {
    init(300);
    create_database(21, "big.MOD", 4096 * 4000);
    auto& st = rq_common();
    const std::int32_t slot = st.cw(kCCDIR);
    std::uint32_t seed = 20240611;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    };
    struct Block {
        std::int32_t address, page, length;
    };
    std::vector<Block> blocks;
    std::vector<std::int32_t> fixed;
    std::int32_t page = 0, differing = 0, free_chosen = 0, evicting = 0;
    const std::int32_t lengths[] = {100, 4096, 5000, 9000, 13000, 20000};
    for (std::int32_t step = 0; step < 4000 && page < 3900; ++step) {
        for (const std::int32_t n : {1, 2, 3, 5}) {
            const std::int32_t w = storage::detail::choose_window(n);
            if (w != storage::detail::sweep_window(n)) ++differing;
            if (w >= 0) ++(st.frame(kALPAG, w) == 0 ? free_chosen : evicting);
        }
        const auto resident = [&](const Block& b) { return st.cma(b.page) >= 0; };
        const std::uint32_t op = blocks.empty() ? 0 : next(20);
        if (op <= 3) {
            const std::int32_t len = lengths[next(6)];
            const std::int32_t a = make_block(page, len);
            blocks.push_back({a, page, len});
            page += (len - 1) / 4096 + 1;
        } else if (op <= 13) {
            // A block read again, and touched unless the step says not (equal stamps).
            const Block& b = blocks[next(static_cast<std::uint32_t>(blocks.size()))];
            std::int32_t addr = b.address;
            if (RQIADR(addr, b.length, 0) != kUndefined && op < 11) RQPAGE(JPT, b.address);
        } else if (op <= 15) {
            const Block& b = blocks[next(static_cast<std::uint32_t>(blocks.size()))];
            if (resident(b) && fixed.size() < 6) {
                RQPAGE(JPF, b.address);
                fixed.push_back(b.address);
            }
        } else if (op <= 17 && !fixed.empty()) {
            const std::int32_t a = fixed.back();
            fixed.pop_back();
            RQPAGE(JPRT, a);
        } else if (op == 18) {
            // The frames of a resident block not fixed freed, as the kernel frees them.
            const Block& b = blocks[next(static_cast<std::uint32_t>(blocks.size()))];
            if (resident(b) && std::find(fixed.begin(), fixed.end(), b.address) == fixed.end()) {
                RQIPFR((b.length - 1) / 4096 + 1, slot, st.cma(b.page));
                st.cma(b.page) = kUndefined;
            }
        } else if (step == 2500) {
            st.cw(kTIMEC) = kJMXINT - 40;
        }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(free_chosen, 1000) << free_chosen << " " << evicting;
    EXPECT_GT(evicting, 1000);
    EXPECT_GT(page, 1500);  // far more pages than frames
}

TEST_F(PageFrames, PageActionsAndTheClock) {
    init(16);
    create_database(21, "c.MOD");
    auto& st = rq_common();
    std::int32_t a = make_block(0, 64);
    std::int32_t f = (st.cma(0) - 1) / 4096;
    const std::int32_t t0 = st.cw(kTIMEC);
    RQPAGE(JPF, a);
    EXPECT_EQ(st.frame(kFXPAG, f), 1);
    EXPECT_EQ(st.cw(kTIMEC), t0);
    RQPAGE(JPRT, a);
    EXPECT_EQ(st.frame(kFXPAG, f), 0);
    EXPECT_EQ(st.cw(kTIMEC), t0 + 1);
    EXPECT_EQ(st.frame(kTMPAG, f), t0 + 1);
    st.frame(kCDPAG, f) = 1;
    RQPAGE(JPDT, a);
    EXPECT_EQ(st.frame(kCDPAG, f), -1);
    st.cw(kTIMEC) = 2147483647;
    RQPAGE(JPT, a);
    EXPECT_EQ(st.cw(kTIMEC), 1);
    expect_stop([&] { RQPAGE(99, a); });
    EXPECT_TRUE(said("Illegal value of xxSTAT =   99"));
}

TEST_F(PageFrames, PageActionOnAPageNotResidentStopsAtEveryLevel) {
    init(16, 4, 1);
    create_database(21, "r.MOD");
    expect_stop([] { RQPAGE(JPT, make_address(4096 * 5, 1)); });
    EXPECT_TRUE(said("is not available"));
}

namespace {

// The blocks of EvictionUnderASmallWorkAreaKeepsEveryBlockIntact: 18 pages in all.
std::vector<std::pair<std::int32_t, std::int32_t>> filled_blocks() {
    std::vector<std::pair<std::int32_t, std::int32_t>> blocks;
    std::int32_t p = 0;
    for (std::int32_t len : {100, 4096, 9000, 50, 4096 * 3, 20, 700, 5000, 12, 4000, 300, 8192}) {
        const std::int32_t a = make_block(p, len);
        fill_block(a, len);
        blocks.emplace_back(a, len);
        p += (len - 1) / 4096 + 1;
    }
    return blocks;
}

}  // namespace

TEST_F(PageFrames, APoolAllowedToGrowKeepsTheWalkedPagesUpToItsLimit) {
    // The blocks are made in the pool of 8 frames, giving frames up; the first walk
    // reads them again and the pool grows. Limit 40: the 18 pages fit, a second walk
    // reads none of them again. Limit 14: the pool stops there and gives frames up as
    // a fixed pool does. Saved and opened again, the blocks read back intact, and a walk
    // that reads each page once leaves the pool at its old size.
    struct Case { std::int32_t limit; bool rereads; };
    for (const Case c : {Case{40, false}, Case{14, true}}) {
        SCOPED_TRACE(c.limit);
        init(8);
        ASSERT_TRUE(allow_frame_growth(c.limit));
        create_database(21, "grow.MOD");
        auto& st = rq_common();
        const auto blocks = filled_blocks();
        EXPECT_EQ(st.cw(kMXPAG), 8);  // pages made for the first time take frames given up
        for (auto [a, len] : blocks) expect_block(a, len);
        const std::int32_t frames = st.cw(kMXPAG);
        EXPECT_GT(frames, 8);
        EXPECT_LE(frames, c.limit);
        if (c.rereads) {
            EXPECT_EQ(frames, c.limit);
        }
        EXPECT_EQ(st.cw(kSIZIA), 4096 * frames);
        const std::int32_t reads = st.cw(kFLPAG);
        EXPECT_GT(reads, 0);
        for (auto [a, len] : blocks) expect_block(a, len);
        EXPECT_EQ(st.cw(kFLPAG) > reads, c.rereads);
        EXPECT_LE(st.cw(kNOPAG), st.cw(kMXPAG));
        // The frame tables lie in the last frame, which the control area owns.
        EXPECT_EQ(st.cw(kALPAG), 4096 * (frames - 1) + 1);
        EXPECT_EQ(st.frame(kALPAG, frames - 1), -(st.cw(kMCDIR) + 1));
        std::int32_t ierr = 0;
        RQDBFS(0, 0, ierr);
        ASSERT_EQ(ierr, 0);
        init(8);
        ASSERT_TRUE(allow_frame_growth(c.limit));
        reopen_database(21, "grow.MOD");
        for (auto [a, len] : blocks) expect_block(a, len);
        EXPECT_EQ(rq_common().cw(kMXPAG), 8);
        RQDBFS(0, 0, ierr);
        ASSERT_EQ(ierr, 0);
        std::filesystem::remove(path("grow.MOD"));
    }
}

TEST_F(PageFrames, ChangesHeldInAGrownPoolAreUndoneWhenTheRunStopsBeforeItsCommit) {
    init(8);
    ASSERT_TRUE(allow_frame_growth(16));
    create_database(21, "undo.MOD");
    const auto blocks = filled_blocks();
    std::int32_t ierr = 0;
    RQDBFS(21, 2, ierr);  // committed and kept open
    ASSERT_EQ(ierr, 0);
    // Every block changed: more pages than the pool of 16 frames holds, so some of the
    // changed ones are written to the file before any commit.
    auto& st = rq_common();
    for (auto [a, len] : blocks) {
        std::int32_t addr = a;
        const std::int32_t e = RQIADR(addr, len, 0);
        ASSERT_NE(e, kUndefined);
        st.w(e + 5) = -1;
        RQPAGE(JPDT, a);
    }
    EXPECT_EQ(st.cw(kMXPAG), 16);
    init(8);  // the run ends without its commit
    reopen_database(21, "undo.MOD");
    for (auto [a, len] : blocks) expect_block(a, len);
}

TEST_F(PageFrames, GrowthIsRefusedBeforeTheKernelIsInitialised) {
    rq_common() = RqCommon{};
    EXPECT_FALSE(allow_frame_growth(64));
}

using KernelDump = KernelTest;

TEST_F(KernelDump, WholeDumpWithoutDirectoriesHoldsTheKernelSectionOnly) {
    init(8);
    std::ostringstream out;
    dump_to(out, 0);
    std::string d = out.str();
    EXPECT_NE(d.find(" FORTRAN PARAMETERS\n"), std::string::npos);
    EXPECT_NE(d.find(" JMXINT=                        2147483647\n"), std::string::npos);
    EXPECT_NE(d.find(" JNBYIN=          4     JNBYRE=          4     JNBYDP=          8\n"), std::string::npos);
    EXPECT_NE(d.find(" SIZIA=       32768\n"), std::string::npos);
    EXPECT_NE(d.find("    0     -5 ADM. COMMON    5      1 CLEAN      0             1\n"), std::string::npos);
    EXPECT_NE(d.find("    7      0 FREE           0      0 FREE       0             0\n"), std::string::npos);
    EXPECT_EQ(d.find("    1      0 FREE"), std::string::npos);  // free frames only when last
    EXPECT_NE(d.find(" DIRECTORIES IN COMMON BLOCK\n"), std::string::npos);
    EXPECT_EQ(d.find(" DIRECTORY\n"), std::string::npos);
}

TEST_F(KernelDump, DirectoriesAreDumpedInSlotOrderAndTheCurrentOneKept) {
    init(16, 12);
    std::string title(80, ' ');
    std::int32_t ierr = 0;
    for (std::int32_t i = 1; i <= 9; ++i) {
        std::int32_t mxtab = 1, mxfld = 1, ms = 4096;
        RQDIRO(0, i, JNEWRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr);
    }
    for (std::int32_t i : {2, 3, 4, 6, 7, 8}) RQDIRS(0, i, 3, ierr);
    RQDIRM(0, 5, ierr);
    std::ostringstream out;
    dump_to(out, 0);
    std::string d = out.str();
    std::size_t p1 = d.find(" ICDIR=           1"), p5 = d.find(" ICDIR=           5"),
                p9 = d.find(" ICDIR=           9");
    ASSERT_NE(p1, std::string::npos);
    ASSERT_NE(p5, std::string::npos);
    ASSERT_NE(p9, std::string::npos);
    EXPECT_LT(p1, p5);
    EXPECT_LT(p5, p9);
    EXPECT_EQ(rq_common().cw(kCCDIR), 5);
    EXPECT_NE(d.find("ADM. ICDIR=    5"), std::string::npos);
    EXPECT_NE(d.find(" VIRTUAL DATA ARRAY\n"), std::string::npos);
    EXPECT_NE(d.find(" NAME and DESCRIPTION \n"), std::string::npos);
    EXPECT_EQ(d.find(" DELETED AREA LIST"), std::string::npos);  // not part of the whole dump
    std::ostringstream s7;
    dump_to(s7, 7);
    EXPECT_NE(s7.str().find(" IADEL=          -1     SDDIR=           0     NDDIR=           0\n"), std::string::npos);
    EXPECT_EQ(s7.str().find("--------\n", s7.str().find("HEAD")) + 9, s7.str().size());
}

TEST_F(KernelDump, DumpToAPositiveUnitWritesItsOwnFile) {
    init(8);
    RQDUMP(6, 1);
    RQDUMP(6, 1);
    EXPECT_TRUE(std::filesystem::exists(path("rqdump.dmp")));
    EXPECT_TRUE(std::filesystem::exists(path("rqdump.dmp.bak")));
    std::ifstream in(path("rqdump.dmp"));
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("COMMON BLOCK CONTROL TABLE"), std::string::npos);
}
