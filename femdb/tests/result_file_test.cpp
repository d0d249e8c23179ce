// Tests of the direct-access result file: pointer tables, records by key,
// sequential reading, completion of temporary tables, extension, deletion.
#include <gtest/gtest.h>

#include "femdb/record_access.hpp"
#include "femdb/record_deletion.hpp"
#include "femdb/tests/femdb_test_support.hpp"
#include "femdb/text_records.hpp"

namespace femdb_test {
namespace {

constexpr std::int32_t kFile = 3;

class ResultFileTest : public LayerTest {
protected:
    void SetUp() override {
        LayerTest::SetUp();
        std::string st = "NEW";
        memory_.open(kFile, path("r.bxn"), st);
        select(kFile, kKindVeblan, kFile, kKindVeblan);
    }
    std::int32_t put(std::string_view name, const std::vector<Word32>& rec, std::int32_t lbuf = -1) {
        std::int32_t ierr = 0;
        const std::int32_t nw = static_cast<std::int32_t>(rec.size());
        PRES73(name, nw, rec, lbuf < 0 ? nw : lbuf, ierr);
        return ierr;
    }
    std::int32_t ptab(std::string_view name, std::array<std::int32_t, 3> itab, std::int32_t code) {
        std::int32_t ierr = 0;
        PTAB73(name, itab, code, ierr);
        return ierr;
    }
    std::pair<std::int32_t, std::vector<Word32>> get(std::string_view name, std::vector<std::int32_t> refs,
                                                     std::int32_t nwmax = 100) {
        std::vector<Word32> buf(static_cast<std::size_t>(nwmax));
        std::int32_t nw = 0, ierr = 0;
        GRES73(name, nw, refs, static_cast<std::int32_t>(refs.size()), buf, nwmax, ierr);
        buf.resize(static_cast<std::size_t>(std::max(nw, 0)));
        return {ierr, buf};
    }
    std::int64_t hw(std::string_view name, int j) {
        std::int32_t ind = 0, nref = 0, irec = 0, ierr = 0;
        LDGR73(name, ind, nref, irec, ierr);
        return ind > 0 ? femdb::header_word(ind, j) : -999;
    }
    std::int32_t complete(std::string_view name) {
        std::int32_t ierr = 0;
        PTCL73(name, ierr);
        return ierr;
    }
};

TEST_F(ResultFileTest, UndeclaredGroupGetsATemporaryTableAndReadsBack) {
    const std::vector<Word32> n1 = words({5, 11, 1, 6, 123}), n2 = words({5, 12, 2, 6, 123});
    EXPECT_EQ(put("GNODE", n1), 0);
    EXPECT_EQ(put("GNODE", n2), 0);
    EXPECT_EQ(hw("GNODE", kNWALL), -1);
    EXPECT_GT(hw("GNODE", kIATAB), 0);
    auto [e1, r1] = get("GNODE", {1});
    EXPECT_EQ(e1, 0);
    EXPECT_EQ(r1, n1);
    EXPECT_EQ(complete("GNODE"), 0);
    EXPECT_EQ(hw("GNODE", kNWALL), 2);
    EXPECT_EQ(hw("GNODE", kIATAB), 0);
    EXPECT_GT(hw("GNODE", kHREC), 0);
    auto [e2, r2] = get("GNODE", {2});
    EXPECT_EQ(e2, 0);
    EXPECT_EQ(r2, n2);
    EXPECT_EQ(get("GNODE", {3}).first, 7305);
    EXPECT_EQ(get("GNODE", {0}).first, 7305);
    EXPECT_EQ(get("GCOORD", {1}).first, 7309);
    std::int32_t nrec = 0, nref = 0, ierr = 0;
    std::array<std::int32_t, 3> range{};
    GNRC73("GCOORD", nrec, range, nref, ierr);
    EXPECT_EQ(ierr, 7309);
    GNRC73("GNODE", nrec, range, nref, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nrec, 2);
    EXPECT_EQ(range[0], 2);
}

TEST_F(ResultFileTest, RecordsCloseToAChunkInSizeGetSpaceOfTheirOwn) {
    // Records of single words come from chunks of 2 x NWR words; a fresh chunk gives
    // back the words that align its end, so a record of nearly a chunk's size may not
    // fit a fresh one either (asking for chunk after chunk never ended). Records of
    // every size around half and a whole chunk are written and read back.
    // A declared table first, so that the chunks do not start on a chunk boundary.
    ASSERT_EQ(ptab("GCOORD", {333, 0, 0}, 21), 0);
    ASSERT_EQ(put("GCOORD", words({5, 1, 0, 0, 0})), 0);
    for (const std::int32_t size : {1000, 1025, 1026, 1500, 2040, 2046, 2047, 2048, 2049}) {
        std::vector<Word32> rec = words({static_cast<double>(size), static_cast<double>(size)});
        rec.resize(static_cast<std::size_t>(size), femdb::word_of(0.5f));
        ASSERT_EQ(put("RVSTRESS", rec), 0) << size;
        std::int32_t nw = 0, ierr = 0;
        std::vector<Word32> back(static_cast<std::size_t>(size));
        const std::array<std::int32_t, 1> ref{size};
        GRES73("RVSTRESS", nw, ref, 1, back, size, ierr);
        EXPECT_EQ(ierr, 0) << size;
        EXPECT_EQ(back, rec) << size;
    }
}

TEST_F(ResultFileTest, SelectingTheOutputAsInputCompletesItsTemporaryTables) {
    std::string st = "NEW";
    memory_.open(4, path("other.bxn"), st);
    ASSERT_EQ(select(0, kSelectDefault, 4, kKindVeblan), 0);
    EXPECT_EQ(put("GNODE", words({5, 1, 1, 6, 0})), 0);
    EXPECT_EQ(put("GNODE", words({5, 2, 3, 6, 0})), 0);
    ASSERT_EQ(select(4, kKindVeblan, 0, kSelectDefault), 0);
    EXPECT_EQ(hw("GNODE", kNWALL), 3);
    EXPECT_EQ(hw("GNODE", kIATAB), 0);
    EXPECT_EQ(get("GNODE", {3}).second, words({5, 2, 3, 6, 0}));
    EXPECT_EQ(get("GNODE", {2}).first, 7306);
}

// The count GNRC73 gives of a data group: its table walked once while the tables stay
// as they are, and the count right after every kind of change of a table: a record
// added, one chained behind another, one deleted, the table extended, the file closed
// and another one taken under its number.
TEST_F(ResultFileTest, CountsAreWalkedOnceAndFollowEveryChangeOfTheirTable) {
    struct Count {
        std::int32_t status = 0, records = 0, nref = 0;
        std::array<std::int32_t, 3> limits{};
        bool operator==(const Count&) const = default;
    };
    const auto count = [](std::string_view name) {
        Count c;
        GNRC73(name, c.records, c.limits, c.nref, c.status);
        return c;
    };
    ASSERT_EQ(ptab("RVSTRESS", {3, 4, 0}, 2), 0);
    ASSERT_EQ(put("RVSTRESS", words({4, 1, 2, 10})), 0);
    ASSERT_EQ(put("RVSTRESS", words({4, 3, 1, 11})), 0);
    EXPECT_EQ(count("RVSTRESS"), (Count{0, 2, 2, {3, 2, 0}}));
    const std::int64_t reads = memory_.int_reads;
    for (int again = 0; again < 3; ++again) EXPECT_EQ(count("RVSTRESS"), (Count{0, 2, 2, {3, 2, 0}}));
    EXPECT_EQ(memory_.int_reads, reads);

    ASSERT_EQ(put("RVSTRESS", words({4, 2, 4, 12})), 0);
    EXPECT_EQ(count("RVSTRESS"), (Count{0, 3, 2, {3, 4, 0}}));
    std::int32_t nw = 0, ierr = 0;
    const std::array<std::int32_t, 2> gone = {3, 1};
    DREC73("RVSTRESS", nw, gone, 2, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(count("RVSTRESS"), (Count{0, 2, 2, {2, 4, 0}}));
    ASSERT_EQ(ptab("RVSTRESS", {6, 4, 0}, 2), 0);
    EXPECT_EQ(count("RVSTRESS"), (Count{0, 2, 2, {2, 4, 0}}));
    ASSERT_EQ(put("RVSTRESS", words({4, 6, 1, 13})), 0);
    EXPECT_EQ(count("RVSTRESS"), (Count{0, 3, 2, {6, 4, 0}}));

    // A record of a chained group behind the first of its key: only a link is written.
    ASSERT_EQ(ptab("BNDISPL", {4, 4, 0}, 52), 0);
    ASSERT_EQ(put("BNDISPL", words({7, 2, 0, 0, 0, 3, 1.5})), 0);
    EXPECT_EQ(count("BNDISPL"), (Count{0, 1, 2, {2, 3, 0}}));
    ASSERT_EQ(put("BNDISPL", words({7, 2, 0, 0, 0, 3, 2.5})), 0);
    EXPECT_EQ(count("BNDISPL"), (Count{0, 2, 2, {2, 3, 0}}));

    // The file closed and another one taken under its number.
    CLOS73(0, ierr);
    ASSERT_EQ(ierr, 0);
    std::string st = "NEW";
    memory_.open(kFile, path("second.bxn"), st);
    ASSERT_EQ(select(kFile, kKindVeblan, kFile, kKindVeblan), 0);
    ASSERT_EQ(ptab("RVSTRESS", {3, 4, 0}, 2), 0);
    ASSERT_EQ(put("RVSTRESS", words({4, 1, 1, 10})), 0);
    EXPECT_EQ(count("RVSTRESS"), (Count{0, 1, 2, {1, 1, 0}}));
    EXPECT_EQ(count("BNDISPL").status, 7309);
}

TEST_F(ResultFileTest, DuplicatesAreRefusedExceptInChainedGroups) {
    const std::vector<Word32> a = words({5, 11, 1, 6, 1}), b = words({5, 99, 1, 6, 2});
    EXPECT_EQ(put("GNODE", a), 0);
    EXPECT_EQ(put("GNODE", b), 7307);
    EXPECT_EQ(get("GNODE", {1}).second, a);
    EXPECT_NE(printed().find("     Record is already established. IDGR:GNODE"), std::string::npos);
    // Type digit 5, two references (words 2 and 6): chained behind the first.
    EXPECT_EQ(ptab("BNDISPL", {4, 4, 0}, 52), 0);
    const std::vector<Word32> d1 = words({7, 2, 0, 0, 0, 3, 1.5}), d2 = words({7, 2, 0, 0, 0, 3, 2.5});
    EXPECT_EQ(put("BNDISPL", d1), 0);
    EXPECT_EQ(put("BNDISPL", d2), 0);
    auto [e, r] = get("BNDISPL", {2, 3});
    EXPECT_EQ(e, 7351);
    EXPECT_EQ(r, d1);
    std::int32_t nrec = 0, nref = 0, ierr = 0;
    std::array<std::int32_t, 3> range{};
    GNRC73("BNDISPL", nrec, range, nref, ierr);
    EXPECT_EQ(nrec, 2);
    EXPECT_EQ(nref, 2);
    // Sequential reading follows the chain.
    std::int32_t type = 0;
    RWND73("BNDISPL", 1, type, ierr);
    EXPECT_EQ(type, 5);
    std::vector<Word32> buf(20);
    std::string name = "BNDISPL ";
    std::int32_t nw = 0;
    GREC73(name, nw, buf, 20, ierr);
    EXPECT_EQ(ierr, 7351);
    GREC73(name, nw, buf, 20, ierr);
    EXPECT_EQ(ierr, 7352);
    EXPECT_FLOAT_EQ(femdb::real_of(buf[6]), 2.5f);
    GREC73(name, nw, buf, 20, ierr);
    EXPECT_EQ(ierr, 7303);
}

TEST_F(ResultFileTest, FixedTablesAreExtendedNeverReduced) {
    EXPECT_EQ(ptab("RVSTRESS", {3, 2, 0}, 2), 0);
    EXPECT_EQ(ptab("RVSTRESS", {3, 2, 0}, 2), 7310);
    EXPECT_EQ(ptab("RVSTRESS", {2, 5, 0}, 2), 7333);
    EXPECT_NE(printed().find("     Attempt to reduce pointer table size is ignored."), std::string::npos);
    const std::vector<Word32> rec = words({6, 3, 2, 1.25, 2.5, 5.0});
    EXPECT_EQ(put("RVSTRESS", rec), 0);
    const std::int64_t old_base = hw("RVSTRESS", kIPTAB);
    EXPECT_EQ(ptab("RVSTRESS", {5, 4, 0}, 2), 0);
    EXPECT_NE(hw("RVSTRESS", kIPTAB), old_base);
    EXPECT_EQ(hw("RVSTRESS", kDIM2), 4);
    EXPECT_EQ(get("RVSTRESS", {3, 2}).second, rec);
    // A reference one above the maximum extends the table and is stored.
    const std::vector<Word32> beyond = words({6, 6, 1, 9, 9, 9});
    EXPECT_EQ(put("RVSTRESS", beyond), 7305);
    EXPECT_EQ(get("RVSTRESS", {6, 1}).second, beyond);
    EXPECT_EQ(get("RVSTRESS", {3, 2}).second, rec);
    EXPECT_EQ(hw("RVSTRESS", kNWALL), 6);
    // A reference of zero is refused.
    EXPECT_EQ(put("RVSTRESS", words({6, 0, 1, 9, 9, 9})), -7336);
}

TEST_F(ResultFileTest, TableSizeAndHeaderLimits) {
    EXPECT_EQ(ptab("RVBIG", {2147300001, 0, 0}, 1), -7335);
    EXPECT_EQ(ptab("RVBIG", {46341, 46341, 0}, 2), -7335);
    for (int k = 1; k <= 200; ++k) ASSERT_EQ(ptab("RV" + std::to_string(k), {2, 0, 0}, 1), 0) << k;
    EXPECT_EQ(ptab("RV201", {2, 0, 0}, 1), -7334);
    EXPECT_NE(printed().find("     Too many pointer tables. IDGR: RV201"), std::string::npos);
    EXPECT_EQ(put("RV200", words({3, 2, 7})), 0);
    EXPECT_EQ(get("RV200", {2}).second, words({3, 2, 7}));
}

TEST_F(ResultFileTest, ShortBuffersAndDoublePrecision) {
    EXPECT_EQ(ptab("RVDISP", {4, 0, 0}, 1), 0);
    const std::vector<Word32> rec = words({8, 1, 2, 3, 4, 5, 6, 7});
    EXPECT_EQ(put("RVDISP", rec, 5), 7304);
    auto [e, r] = get("RVDISP", {1}, 3);
    EXPECT_EQ(e, 7304);
    EXPECT_EQ(r, words({8, 1, 2}));
    const std::vector<Word32> stored = get("RVDISP", {1}).second;
    ASSERT_EQ(stored.size(), 8u);
    EXPECT_EQ(std::vector<Word32>(stored.begin(), stored.begin() + 5), words({8, 1, 2, 3, 4}));
    // Precision digit 2: stored in 8-byte words, read back equal.
    EXPECT_EQ(ptab("RVACCEL", {4, 0, 0}, 201), 0);
    const std::vector<Word32> d = words({5, 2, 1.0e-30, 3.14159274, -7.5});
    EXPECT_EQ(put("RVACCEL", d), 0);
    EXPECT_EQ(get("RVACCEL", {2}).second, d);
    std::vector<Word64> wide(5);
    std::int32_t nw = 0, nwr = 5, ierr = 0;
    const std::array<std::int32_t, 1> ref = {2};
    GREM73_D("RVACCEL", nw, ref, 1, 1, wide, nwr, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_DOUBLE_EQ(femdb::real_of(wide[3]), static_cast<double>(3.14159274f));
}

TEST_F(ResultFileTest, TwoReferenceTemporaryTableIsCompleted) {
    EXPECT_EQ(ptab("RVSTRESS", {-1, 0, 0}, 2), 0);
    const std::vector<Word32> a = words({4, 2, 1, 10}), b = words({4, 1, 3, 20}), c = words({4, 2, 2, 30});
    EXPECT_EQ(put("RVSTRESS", a), 0);
    EXPECT_EQ(put("RVSTRESS", b), 0);
    EXPECT_EQ(put("RVSTRESS", c), 0);
    EXPECT_EQ(get("RVSTRESS", {2, 1}).first, 7321);
    EXPECT_EQ(complete("RVSTRESS"), 0);
    EXPECT_EQ(hw("RVSTRESS", kNWALL), 2);
    EXPECT_EQ(hw("RVSTRESS", kDIM2), 3);
    EXPECT_EQ(hw("RVSTRESS", kIDSEQ), 0);
    EXPECT_EQ(get("RVSTRESS", {2, 1}).second, a);
    EXPECT_EQ(get("RVSTRESS", {1, 3}).second, b);
    EXPECT_EQ(get("RVSTRESS", {2, 2}).second, c);
    EXPECT_EQ(get("RVSTRESS", {1, 1}).first, 7306);
    // Completing again does nothing.
    EXPECT_EQ(complete("RVSTRESS"), 0);
    // Sequential reading returns the filled entries in table order, then 7303, then starts again.
    std::vector<Word32> buf(10);
    std::string name = "RVSTRESS";
    std::int32_t nw = 0, ierr = 0, type = 0;
    RWND73(name, 1, type, ierr);
    std::vector<float> seen;
    for (;;) {
        GREC73(name, nw, buf, 10, ierr);
        if (ierr != 0) break;
        seen.push_back(femdb::real_of(buf[3]));
    }
    EXPECT_EQ(ierr, 7303);
    EXPECT_EQ(seen, (std::vector<float>{20, 10, 30}));
    GREC73(name, nw, buf, 10, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_FLOAT_EQ(femdb::real_of(buf[3]), 20.0f);
}

TEST_F(ResultFileTest, TypeDigitThreeKeysFromWordThreeEverywhere) {
    // Records of type digit 3 carry their reference values from word 3 on (word 2
    // is data, as the external number of GNODE is): the writer of a fixed table,
    // the completion of a temporary table and the reader all take them there.
    const std::vector<Word32> a = words({5, 901, 2, 1, 10}), b = words({5, 902, 1, 3, 20}),
                              c = words({5, 903, 2, 2, 30});
    for (const std::string_view name : {"RVTYPE3A", "RVTYPE3B"}) {
        const bool temporary = name == "RVTYPE3A";
        EXPECT_EQ(ptab(name, temporary ? std::array<std::int32_t, 3>{-1, 0, 0} : std::array<std::int32_t, 3>{2, 3, 0},
                       32),
                  0);
        EXPECT_EQ(put(name, a), 0);
        EXPECT_EQ(put(name, b), 0);
        EXPECT_EQ(put(name, c), 0);
        if (temporary) {
            EXPECT_EQ(complete(name), 0);
        }
        EXPECT_EQ(get(name, {2, 1}).second, a) << name;
        EXPECT_EQ(get(name, {1, 3}).second, b) << name;
        EXPECT_EQ(get(name, {2, 2}).second, c) << name;
        EXPECT_EQ(get(name, {1, 1}).first, 7306) << name;
    }
    // One reference value (GNODE, code 31): the internal number in word 3 is the key.
    EXPECT_EQ(put("GNODE", words({5, 1001, 1, 6, 123456})), 0);
    EXPECT_EQ(put("GNODE", words({5, 1007, 2, 6, 123456})), 0);
    EXPECT_EQ(get("GNODE", {2}).second, words({5, 1007, 2, 6, 123456}));
    EXPECT_EQ(get("GNODE", {1001}).first, 7305);
}

TEST_F(ResultFileTest, CompletionReportsDuplicatesAndChains) {
    EXPECT_EQ(select(0, kSelectDefault, 0, kSelectDefault, 1), 0);  // trace level 1
    EXPECT_EQ(ptab("RVSTRESS", {-1, 0, 0}, 2), 0);
    EXPECT_EQ(put("RVSTRESS", words({4, 1, 1, 10})), 0);
    EXPECT_EQ(put("RVSTRESS", words({4, 1, 1, 11})), 0);
    EXPECT_EQ(complete("RVSTRESS"), 7307);
    EXPECT_NE(printed().find("     Record is already established. IDGR:RVSTRESS"), std::string::npos);
    EXPECT_EQ(get("RVSTRESS", {1, 1}).second, words({4, 1, 1, 10}));
    // Type digit 5 with two references: the second record is linked behind the first.
    EXPECT_EQ(ptab("BNDISPL", {-1, 0, 0}, 52), 0);
    EXPECT_EQ(put("BNDISPL", words({6, 1, 0, 0, 0, 2})), 0);
    EXPECT_EQ(put("BNDISPL", words({7, 1, 0, 0, 0, 2, 5})), 0);
    EXPECT_EQ(complete("BNDISPL"), 0);
    std::int32_t nrec = 0, nref = 0, ierr = 0;
    std::array<std::int32_t, 3> range{};
    GNRC73("BNDISPL", nrec, range, nref, ierr);
    EXPECT_EQ(nrec, 2);
    EXPECT_EQ(get("BNDISPL", {1, 2}).first, 7351);
}

TEST_F(ResultFileTest, RecordsReadAndWrittenInBlocks) {
    EXPECT_EQ(ptab("HIERARCH", {3, 0, 0}, 1), 0);
    std::vector<Word32> rec(50);
    for (std::size_t i = 0; i < rec.size(); ++i) rec[i] = femdb::word_of(static_cast<float>(i + 1));
    rec[0] = femdb::word_of(50.0f);
    rec[1] = femdb::word_of(2.0f);
    EXPECT_EQ(put("HIERARCH", rec), 0);
    const std::array<std::int32_t, 1> ref = {2};
    std::vector<Word32> part(20);
    std::int32_t nw = 0, nwr = 20, ierr = 0;
    GREM73("HIERARCH", nw, ref, 1, 11, part, nwr, ierr);
    EXPECT_EQ(ierr, 7304);
    EXPECT_EQ(nw, 20);
    EXPECT_EQ(part[0], rec[10]);
    GREM73("HIERARCH", nw, ref, 1, 50, part, nwr, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nw, 1);
    GREM73("HIERARCH", nw, ref, 1, 51, part, nwr, ierr);
    EXPECT_EQ(ierr, 7332);
    EXPECT_EQ(nw, 50);
    GREM73("HIERARCH", nw, ref, 0, 1, part, nwr, ierr);  // no references given: as one
    EXPECT_EQ(ierr, 7304);
    // Growing a record moves it: word 1 becomes the new length, the old words follow.
    const std::int64_t released_before = memory_.released_single_units;
    std::vector<Word32> more = words({100, 101, 102});
    nwr = 3;
    PREM73("HIERARCH", 53, ref, 1, 51, more, nwr, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(memory_.released_single_units - released_before, 50);
    auto [e, r] = get("HIERARCH", {2});
    EXPECT_EQ(e, 0);
    ASSERT_EQ(r.size(), 53u);
    EXPECT_EQ(femdb::int_of(r[0]), 53);
    EXPECT_EQ(r[1], rec[1]);
    EXPECT_EQ(r[49], rec[49]);
    EXPECT_EQ(r[52], more[2]);
    // A chained group cannot grow.
    EXPECT_EQ(ptab("BNDISPL", {2, 2, 0}, 52), 0);
    EXPECT_EQ(put("BNDISPL", words({6, 1, 0, 0, 0, 1})), 0);
    const std::array<std::int32_t, 2> refs2 = {1, 1};
    PREM73("BNDISPL", 9, refs2, 2, 7, more, nwr, ierr);
    EXPECT_EQ(ierr, -7353);
}

TEST_F(ResultFileTest, DeletingGroupsAndRecords) {
    EXPECT_EQ(ptab("RVDISP", {5, 0, 0}, 1), 0);
    for (const int k : {1, 3, 5}) EXPECT_EQ(put("RVDISP", words({4, static_cast<double>(k), 1, 2})), 0);
    const std::int64_t before = memory_.released_single_units;
    std::int32_t ierr = 0;
    DTAB73("RVDISP", ierr);
    EXPECT_EQ(ierr, 7306);
    EXPECT_EQ(memory_.released_single_units - before, 12);
    EXPECT_EQ(get("RVDISP", {1}).first, 7309);
    // The hierarchy is never deleted.
    EXPECT_EQ(put("HIERARCH", words({3, 1, 1})), 0);
    DTAB73("HIERARCH", ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(get("HIERARCH", {1}).first, 0);
    // One record: the last in use lowers the used part; deleting it again is 7306.
    EXPECT_EQ(ptab("RVDISP", {5, 0, 0}, 1), 0);
    for (const int k : {1, 2, 3}) EXPECT_EQ(put("RVDISP", words({4, static_cast<double>(k), 1, 2})), 0);
    std::int32_t nw = 0;
    const std::array<std::int32_t, 1> three = {3};
    DREC73("RVDISP", nw, three, 1, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nw, 4);
    EXPECT_EQ(hw("RVDISP", kNWTAB), 2);
    DREC73("RVDISP", nw, three, 1, ierr);
    EXPECT_EQ(ierr, 7305);  // now beyond the used part
    const std::array<std::int32_t, 1> one = {1};
    DREC73("RVDISP", nw, one, 1, ierr);
    EXPECT_EQ(ierr, 0);
    DREC73("RVDISP", nw, one, 1, ierr);
    EXPECT_EQ(ierr, 7306);
    EXPECT_EQ(get("RVDISP", {2}).first, 0);
    // A chain of three records is released whole.
    EXPECT_EQ(ptab("BNDISPL", {2, 2, 0}, 52), 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(put("BNDISPL", words({6, 1, 0, 0, 0, 1})), 0);
    const std::int64_t chain_before = memory_.released_single_units;
    DTAB73("BNDISPL", ierr);
    EXPECT_EQ(memory_.released_single_units - chain_before, 3 * 8);
}

TEST_F(ResultFileTest, TextRecordsByReference) {
    const std::vector<std::string> names = {std::string("Long name of node ") + std::string(62, '*')};
    const std::vector<std::string> texts = {"line one", "line two", "line three"};
    std::int32_t ierr = 0;
    const std::array<std::int32_t, 2> ref = {4, 0};
    PTXT73("TDNODE", ref, 1, names, 1, texts, 3, ierr);
    EXPECT_EQ(ierr, 0);
    auto [e, r] = get("TDNODE", {4}, 200);
    EXPECT_EQ(e, 0);
    EXPECT_EQ(femdb::int_of(r[2]), 164);  // 80 characters declared, 64 stored
    std::string name(80, ' ');
    std::vector<std::string> out(2, std::string(10, ' '));
    std::int32_t nname = 0, ntext = 0;
    GTXT73("TDNODE", ref, 1, name, nname, 2, out, ntext, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nname, 1);
    EXPECT_EQ(name.substr(0, 64), names[0].substr(0, 64));
    EXPECT_EQ(name.substr(64), std::string(16, ' '));
    EXPECT_EQ(ntext, 2);
    EXPECT_EQ(out[1], "line two  ");
    // A name the dictionary does not know is a one-reference text group.
    PTXT73("TDMYNAME", ref, 1, names, 1, texts, 1, ierr);
    EXPECT_EQ(ierr, 0);
    GTXT73("TDMYNAME", ref, 1, name, nname, 2, out, ntext, ierr);
    EXPECT_EQ(ntext, 1);
    EXPECT_EQ(out[0], "line one  ");
    // TEXT: three lines of 72 into an array of two.
    const std::vector<std::string> lines = {std::string(72, 'a'), std::string(72, 'b'), std::string(72, 'c')};
    const std::array<std::int32_t, 2> ids = {1, 0};
    PTXT73("TEXT", ids, 1, {}, 0, lines, 3, ierr);
    EXPECT_EQ(ierr, 0);
    std::vector<std::string> two(2);
    GTXT73("TEXT", ids, 1, name, nname, 2, two, ntext, ierr);
    EXPECT_EQ(ntext, 2);
    EXPECT_EQ(two[1], lines[1]);
}

TEST_F(ResultFileTest, DamagedRecordsAreRefused) {
    EXPECT_EQ(ptab("RVDISP", {5, 0, 0}, 1), 0);
    EXPECT_EQ(put("RVDISP", words({4, 2, 1, 2})), 0);
    // Point the entry at words that hold another reference value.
    std::int32_t ind = 0, nref = 0, irec = 0, ierr = 0;
    LDGR73("RVDISP", ind, nref, irec, ierr);
    const std::int64_t base = femdb::header_word(ind, kIPTAB);
    std::vector<Word32> bogus = words({4, 9, 9, 9});
    std::int64_t addr = memory_.allocate_singles(kFile, 4);
    std::int64_t ipt = addr;
    memory_.write_singles(kFile, ipt, bogus);
    femdb::write_entry(ind, base + 1, addr);
    EXPECT_EQ(get("RVDISP", {1}).first, 0);  // a long-record group carries no reference check
    EXPECT_EQ(ptab("GCOORD", {5, 0, 0}, 21), 0);
    EXPECT_EQ(put("GCOORD", words({5, 1, 1, 2, 3})), 0);
    LDGR73("GCOORD", ind, nref, irec, ierr);
    femdb::write_entry(ind, femdb::header_word(ind, kIPTAB) + 1, addr);
    EXPECT_EQ(get("GCOORD", {1}).first, -7356);
    // A length word of zero.
    std::vector<Word32> zero = words({0, 2});
    ipt = addr;
    memory_.write_singles(kFile, ipt, zero);
    EXPECT_EQ(get("GCOORD", {1}).first, -7356);
    // An address beyond the file.
    femdb::write_entry(ind, femdb::header_word(ind, kIPTAB) + 1, 1 << 28);
    EXPECT_EQ(get("GCOORD", {1}).first, -7325);
    EXPECT_EQ(dhs_parameters().IERR, -3);
    dhs_parameters().IERR = 0;
    EXPECT_NE(printed().find(" *** ERROR RETURN FROM GRES73, ERROR FLAG = -7325"), std::string::npos);
}

TEST_F(ResultFileTest, StoredHeaderRecordForms) {
    // One reference value: the compatible form in front of the table.
    const std::int64_t a = memory_.open_files[kFile].next;
    EXPECT_EQ(ptab("GNODE", {1000, 0, 0}, 131), 0);
    EXPECT_EQ(memory_.open_files[kFile].next - a, 3 + 5 + 1000 + 1);
    EXPECT_EQ(hw("GNODE", kHREC), a);
    EXPECT_EQ(hw("GNODE", kIPTAB), a + 8);
    std::vector<std::int64_t> rec(8);
    std::int64_t ipt = a;
    memory_.read_ints(kFile, ipt, rec);
    EXPECT_EQ(rec[0], 5 * 256 + 3);
    EXPECT_EQ(std::vector<std::int64_t>(rec.begin() + 3, rec.end()), (std::vector<std::int64_t>{5, 31, a + 8, 0, 1000}));
    // Two and three reference values: compatible up to the limits, expanded beyond.
    struct Case {
        std::int32_t nref;
        std::int64_t nwall, d2, d3;
        std::int64_t l;
    };
    const std::vector<Case> cases = {{2, 21473, 99999, 0, 5}, {2, 21474, 1, 0, 7}, {2, 3, 100000, 0, 7},
                                     {3, 2147, 999, 999, 5}, {3, 2148, 1, 1, 9}, {3, 1, 1, 1000, 9}};
    HeaderTable& t = header_table();
    for (const Case& c : cases) {
        const std::int64_t slot = t.NPTH + 1;
        const std::int64_t ind = femdb::header_ind(slot);
        t.NPTH = slot;
        t.names[static_cast<std::size_t>(slot - 1)] = "RVTEST  ";
        femdb::header_word(ind, kIFTAB) = kFile;
        femdb::header_word(ind, kNRTAB) = 200 + c.nref;
        femdb::header_word(ind, kNWALL) = c.nwall;
        femdb::header_word(ind, kDIM2) = c.d2;
        femdb::header_word(ind, kDIM3) = c.d3;
        femdb::header_word(ind, kNWTAB) = 1;
        std::int32_t ierr = 0;
        PHED73("RVTEST", static_cast<std::int32_t>(ind), c.nref, ierr);
        EXPECT_EQ(ierr, 0);
        const std::int64_t w10 = femdb::header_word(ind, kHREC);
        std::vector<std::int64_t> h(5);
        ipt = w10;
        memory_.read_ints(kFile, ipt, h);
        EXPECT_EQ(h[3], c.l) << c.nwall;
        EXPECT_EQ(h[4], 200 + c.nref);
        EXPECT_EQ(femdb::header_word(ind, kIPTAB), w10 + 3 + c.l);
        t.names[static_cast<std::size_t>(slot - 1)] = "        ";
        for (int j = 1; j <= 18; ++j) femdb::header_word(ind, j) = 0;
    }
    // Updating: the used extent is rewritten in place; a wrong name is refused.
    EXPECT_EQ(put("GNODE", words({5, 1, 7, 6, 0})), 0);
    ipt = a + 6;
    std::int64_t nwtab = 0;
    memory_.read_ints(kFile, ipt, std::span<std::int64_t>(&nwtab, 1));
    EXPECT_EQ(nwtab, 7);
    std::int32_t ind = 0, nref = 0, irec = 0, ierr = 0;
    LDGR73("GNODE", ind, nref, irec, ierr);
    PHED73("GCOORD", ind, 1, ierr);
    EXPECT_EQ(ierr, -7337);
    EXPECT_NE(printed().find("         NRTAB       131"), std::string::npos);
    // A one-reference record whose L is not 5.
    const std::int64_t seven = 7;
    ipt = a + 3;
    memory_.write_ints(kFile, ipt, std::span<const std::int64_t>(&seven, 1));
    PHED73("GNODE", ind, 1, ierr);
    EXPECT_EQ(ierr, -7399);
    EXPECT_EQ(dhs_parameters().IERR, 0);
}

TEST_F(ResultFileTest, CompletionCopiesLongTablesInBlocks) {
    for (int k = 1; k <= 650; ++k) ASSERT_EQ(put("GCOORD", words({5, static_cast<double>(k), 1, 2, 3})), 0);
    EXPECT_EQ(complete("GCOORD"), 0);
    EXPECT_EQ(hw("GCOORD", kNWALL), 650);
    for (const int k : {1, 300, 301, 600, 601, 650}) {
        auto [e, r] = get("GCOORD", {k});
        EXPECT_EQ(e, 0) << k;
        EXPECT_EQ(femdb::int_of(r[1]), k);
    }
}

TEST_F(ResultFileTest, RecordSpaceComesFromChunks) {
    std::int64_t a1 = 0, a2 = 0, a3 = 0;
    std::int32_t ierr = 0;
    CHNK73("RVDISP", 1, 0, kFile, a1, 3, ierr);
    CHNK73("RVDISP", 1, 0, kFile, a2, 3, ierr);
    EXPECT_EQ(a2 - a1, 4);
    CHNK73("RVDISP", 1, 0, kFile, a3, 2048, ierr);  // a whole chunk or more: a separate area
    EXPECT_GT(a3, a2);
    CHNK73("RVDISP", 0, 0, 0, a3, 0, ierr);
    EXPECT_EQ(ierr, 0);
    // No pool: a close only clears.
    CHNK73("RVDISP", 0, 0, 0, a3, 0, ierr);
    EXPECT_EQ(ierr, 0);
    // More than 50 streams share the 50 chunks in order.
    std::int64_t s1 = 0, s60 = 0, s59 = 0;
    CHNK73("RVDISP", 60, 0, kFile, s60, 2, ierr);
    CHNK73("RVDISP", 1, 0, kFile, s1, 2, ierr);
    CHNK73("RVDISP", 60, 0, kFile, s59, 2, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(s59 - s60, 2);  // stream 60 of 60 fills chunk (50 x 60 - 50) / 60 + 1 = 50
    EXPECT_NE(s1, s60);
    // A refused allocation.
    CHNK73("RVDISP", 0, 0, 0, a3, 0, ierr);
    memory_.fail_allocation_after = 0;
    CHNK73("RVDISP", 1, 0, kFile, a3, 2, ierr);
    EXPECT_EQ(ierr, -7318);
    EXPECT_NE(printed().find("     Error in allocation of result file record."), std::string::npos);
    dhs_parameters().IERR = 0;
}

}  // namespace
}  // namespace femdb_test
