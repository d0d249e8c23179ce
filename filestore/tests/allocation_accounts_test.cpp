// Tests of the allocation accounts: allocation order, release, limits and dumps.
#include "filestore/allocation_accounts.hpp"
#include "filestore/word_transfers.hpp"
#include "filestore_test_support.hpp"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using filestore::AllocationAccount;
using filestore_test::StoreTest;

class AllocationTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        start();
        ASSERT_EQ(open(1, path("alloc.bxn"), "NEW"), "EMPTY");
    }
};

TEST_F(AllocationTest, NothingForZeroWordsOrFileZero) {
    EXPECT_EQ(IAMD03(1, 0), 0);
    EXPECT_EQ(IAMD03(0, 10), 0);
    EXPECT_EQ(dhs_parameters().IERR, 0);
    const std::int64_t a = IAMD03(1, 10);
    EXPECT_EQ(a, 1025);
    EXPECT_EQ(IAMS03(1, 3), 2 * (a + 10) - 1);  // three singles take two words
    EXPECT_EQ(IAMD03(1, 1), a + 12);
}

TEST_F(AllocationTest, ReleaseAndFirstFit) {
    const std::int64_t a = IAMD03(1, 10), b = IAMD03(1, 10), c = IAMD03(1, 20), d = IAMD03(1, 10);
    REMD03(1, a, 10);
    REMD03(1, c, 20);
    // Both free areas fit: the earlier entry is used, not the tighter one.
    EXPECT_EQ(IAMD03(1, 5), a);
    EXPECT_EQ(IAMD03(1, 5), a + 5);
    EXPECT_EQ(IAMD03(1, 5), c);
    // Releasing the last area lowers the top again.
    REMD03(1, d, 10);
    REMD03(1, c + 5, 15);
    EXPECT_EQ(IAMD03(1, 30), c + 5);
    // An area that was never allocated: a warning, the account unchanged.
    AllocationAccount before, after;
    ASSERT_TRUE(filestore::read_account(1, before));
    REMD03(1, b + 100000, 10);
    REMD03(1, a, 5);  // a is in use again, but b + 2 overlaps nothing free: fine
    ASSERT_TRUE(filestore::read_account(1, after));
    EXPECT_NE(printed().find("Attempt to release area that was not allocated."), std::string::npos);
    EXPECT_EQ(after.top, before.top);
    REMD03(1, a, 5);  // already free: refused
    AllocationAccount again;
    filestore::read_account(1, again);
    EXPECT_EQ(again.n, after.n);
    EXPECT_EQ(again.start[0], after.start[0]);
}

TEST_F(AllocationTest, AreaBelowIpluIsTakenFromItsEnd) {
    AllocationAccount a;
    ASSERT_TRUE(filestore::read_account(1, a));
    a.top = 5000;
    a.iplu = 2000;
    a.n = 1;
    a.start[0] = 1500;
    a.end[0] = 2600;
    ASSERT_TRUE(filestore::write_account(1, a));
    EXPECT_EQ(IAMD03(1, 100), 2500);
    filestore::read_account(1, a);
    EXPECT_EQ(a.start[0], 1500);
    EXPECT_EQ(a.end[0], 2500);
}

TEST_F(AllocationTest, LimitAndDumps) {
    AllocationAccount a;
    ASSERT_TRUE(filestore::read_account(1, a));
    a.ipl2 = a.top + 50;
    filestore::write_account(1, a);
    EXPECT_EQ(IAMS03(1, 200), 0);
    EXPECT_EQ(dhs_parameters().IERR, -3);
    const std::string out = printed();
    EXPECT_NE(out.find(" *** Error in DHS file area allocation."), std::string::npos);
    EXPECT_NE(out.find("Largest integer pointer is 9223372036854775807 on the current version."), std::string::npos);
    // The error flag is set before the dump is attempted.
    EXPECT_NE(out.find("Dump is prohibited by the error flag"), std::string::npos);
    dhs_parameters().IERR = 0;
    ACDU03(1);
    EXPECT_NE(printed().find("Internal free areas:   START      LENGTH    DISTANCE"), std::string::npos);
    ASSERT_TRUE(filestore::read_account(2, a));
    a.flag = 0;
    filestore::write_account(2, a);
    ACDU03(2);
    EXPECT_NE(printed().find("This is a Non-Allocation file"), std::string::npos);
}

TEST_F(AllocationTest, AccountTravelsWithTheFile) {
    const std::int64_t a = IAMD03(1, 100);
    const std::int64_t b = IAMD03(1, 100);
    REMD03(1, a, 100);
    std::vector<double> v(100, 1.0);
    std::int64_t ipt = b;
    MAWT02(1, ipt, 100, v);
    MACL02(1);
    ASSERT_EQ(open(1, path("alloc.bxn"), "OLD"), "OLD");
    EXPECT_EQ(IAMD03(1, 50), a);  // the free area came back with the ALLOCATE record
    EXPECT_EQ(IAMD03(1, 100), b + 100);
}

// An ALLOCATE record of a damaged half-word file whose position words hold the largest
// 64-bit value (the input the fuzz harness found): the value is refused as control
// information before any word position is formed from it.
TEST_F(AllocationTest, ALargestPositionOfAHalfWordFileIsRefusedBeforeItsConversion) {
    MACL02(1);
    const std::string name = path("largest.bxn");
    std::ifstream in(std::string(TARVIK_SOURCE_DIR) + "/filestore/tests/data/fuzz/raw_allocate_largest_position.bxn",
                     std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 73u);
    ASSERT_EQ(bytes.front(), 'R');  // the harness's mark of a whole file
    std::ofstream(name, std::ios::binary).write(bytes.data() + 1, static_cast<std::streamsize>(bytes.size() - 1));
    EXPECT_EQ(open(1, name, "OLD"), "ERROR");
    EXPECT_EQ(dhs_parameters().IERR, -8);
    EXPECT_NE(printed().find("Error in file control information."), std::string::npos) << printed();
    dhs_parameters().IERR = 0;
}

}  // namespace

namespace {

class ManyFilesTest : public filestore_test::StoreTest {};

TEST_F(ManyFilesTest, EveryMdFileOfTheStartUpGetsItsAccount) {
    // 99 is the most the toolkit asks for, 200 the most the start-up accepts; the
    // accounts of all of them, with their free-area tables, fit in CD-array 10.
    for (const std::int64_t nmdf : {std::int64_t{4}, std::int64_t{99}, std::int64_t{200}}) {
        start(nmdf);
        ASSERT_EQ(dhs_parameters().IERR, 0) << nmdf;
        for (const std::int64_t f : {std::int64_t{1}, nmdf}) {
            AllocationAccount a;
            ASSERT_TRUE(filestore::read_account(f, a)) << f;
            EXPECT_EQ(a.flag, 1);
        }
        // The last file's account works like the first's, and the two keep apart.
        ASSERT_EQ(open(nmdf, path("last.bxn"), "NEW"), "EMPTY");
        ASSERT_EQ(open(1, path("first.bxn"), "NEW"), "EMPTY");
        const std::int64_t last = IAMD03(nmdf, 100);
        const std::int64_t first = IAMD03(1, 10);
        EXPECT_EQ(last, 1025);
        EXPECT_EQ(first, 1025);
        REMD03(nmdf, last, 100);
        EXPECT_EQ(IAMD03(nmdf, 40), last);
        EXPECT_EQ(IAMD03(1, 10), first + 10);
        EXPECT_EQ(dhs_parameters().IERR, 0);
        MACL02(1);
        MACL02(nmdf);
        EXPECT_EQ(printed().find("ERROR"), std::string::npos) << printed();
    }
}

}  // namespace
