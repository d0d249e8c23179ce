// Tests of the start-up: banner, identification, count checks and set-up errors.
#include "filestore/page_cache.hpp"
#include "filestore_test_support.hpp"

namespace {

using filestore_test::StoreTest;

class StartupTest : public StoreTest {};

TEST_F(StartupTest, BannerAndIdentification) {
    std::array<char, 30> ident{};
    LVER00(ident);
    // The length is passed explicitly because the array need not end in a null character.
    const std::string id(ident.data(), ident.size());
    // The version in 7 characters, the date in 11.
    EXPECT_EQ(id.substr(0, 15), "VEBLAN 8.4-02 /");
    // Offset 26 is the 15 characters checked above plus the 11 of the date, whose value is not
    // checked.
    EXPECT_EQ(id.substr(26, 3), "/DP");
    // The final false keeps the print switches at their reset values; a quiet start sets them to
    // -1.
    start(4, 30, 0, 1000000, {10, 11}, false);
    EXPECT_EQ(dhs_parameters().IERR, 0);
    const std::string out = printed();
    EXPECT_NE(out.find("    CONTROL INFORMATION FROM VEBLAN DATA HANDLING SYSTEM."), std::string::npos);
    EXPECT_NE(out.find("     " + std::string(53, '*')), std::string::npos);
    EXPECT_NE(out.find("     Subroutine library version : " + id), std::string::npos);
    EXPECT_NE(out.find("MASTER-FILE AND CD-FILE OPENED ON UNITS  10 AND  11 FOR   30 CD-ARRAYS"), std::string::npos);
    std::int64_t v = 0;
    IDHS00("NMDF", v, 2);
    EXPECT_EQ(v, 4);
    IDHS00("NCDF", v, 2);
    EXPECT_EQ(v, 2);
}

TEST_F(StartupTest, CountsOutOfRangeStopTheStartUp) {
    struct Case {
        std::int64_t nmdf, nsf, code;
    };
    for (const Case& c : {Case{201, 0, -2}, Case{-1, 0, -2}, Case{4, 26, -3}}) {
        dhs_parameters().IPSWAL = -1;
        std::int64_t nwr = 0;
        std::vector<std::int64_t> none;
        const std::array<std::int64_t, 2> cd = {10, 11};
        // OPEN00 is called directly because start() sizes its vectors from nmdf, where -1 would
        // become a huge length, and always passes 0 for nsf.
        OPEN00(30, c.nmdf, nwr, c.nsf, none, none, none, none, cd);
        EXPECT_EQ(dhs_parameters().IERR, c.code);
        // A refused count must leave no page buffers behind.
        EXPECT_EQ(filestore::pool_buffers(), 0);
    }
    EXPECT_NE(printed().find(" *** ERROR RETURN FROM OPEN00 ***"), std::string::npos);
}

TEST_F(StartupTest, SmallWorkAreaFailsWithoutAPool) {
    start(4, 30, 64, 600);
    EXPECT_LT(dhs_parameters().IERR, 0);
    EXPECT_EQ(filestore::pool_buffers(), 0);
}

TEST_F(StartupTest, MdFilesWithUnitsAreCatalogued) {
    DhsParameters& p = dhs_parameters();
    p.IPSWCD = p.IPSWMD = p.IPSWAL = p.IPSWSA = -1;
    std::int64_t nwr = 0;
    const std::vector<std::int64_t> mnws = {1, 1}, units = {12, 13};
    const std::array<std::int64_t, 2> cd = {10, 11};
    // The units are nonzero here, unlike in start(), so the start-up itself opens units 12 and 13.
    OPEN00(30, 2, nwr, 0, mnws, {}, {}, units, cd);
    ASSERT_EQ(p.IERR, 0);
    // A page size of 0 on entry is replaced by 1024, returned through the argument.
    EXPECT_EQ(nwr, 1024);
    EXPECT_EQ(filestore::entry_word(2, 2), 1);   // unit open
    EXPECT_EQ(filestore::entry_word(2, 3), 13);  // on its unit
    EXPECT_EQ(filestore::entry_word(2, 15), 0);  // the MD-file itself closed
    EXPECT_EQ(filestore::md_file_size_entry(2), 1);
    // The status argument is also an output: NEW goes in and EMPTY comes back, with the blank
    // padding removed by the helper.
    EXPECT_EQ(open(2, path("named.bxn"), "NEW"), "EMPTY");
    EXPECT_EQ(p.IERR, 0);
    const std::int64_t before = OPNG00();
    OPNC00();
    // Only the difference is compared, so the test does not depend on what the opens above did to
    // the counter.
    EXPECT_EQ(OPNG00(), before + 1);
    EXPECT_EQ(FLGG00(), 0);
}

}  // namespace
