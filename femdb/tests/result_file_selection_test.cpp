// Tests of opening, selecting and closing result files, of superelements and the
// file key table, and of the copies between file forms, on the real file store.
#include <gtest/gtest.h>

#include "femdb/superelements.hpp"
#include "femdb/tests/femdb_test_support.hpp"
#include "femdb/text_records.hpp"
#include "filestore/word_transfers.hpp"

namespace femdb_test {
namespace {

// Adds nothing to LayerTest. It names the suite and is the type through which
// write_two_superelements reaches the test directory.
class SelectionTest : public LayerTest {};

// Ten units fill the slot table, so the eleventh must be refused with 7399 until a slot is given
// back.
TEST_F(SelectionTest, SlotsAreTakenFoundAndReleased) {
    for (std::int32_t u = 11; u <= 20; ++u) EXPECT_EQ(select(u, kKindFormatted, 0, kSelectDefault), 0) << u;
    ResultFileState& st = result_file_state();
    // A copy, not a reference, because st refers to the live table and would show any change on
    // both sides of the comparison.
    const auto slots_before = st.slots;
    EXPECT_EQ(select(21, kKindFormatted, 0, kSelectDefault), 7399);
    for (std::size_t k = 0; k < st.slots.size(); ++k) EXPECT_EQ(st.slots[k].file, slots_before[k].file);
    // The same kind and number again changes nothing; CURRENT tells the number.
    EXPECT_EQ(select(20, kKindFormatted, 0, kSelectDefault), 0);
    std::int32_t in = 0, out = 0, ierr = 0;
    // With kSelectCurrent the argument is an output: in goes in as 0 and comes back as the unit
    // selected last.
    SRES73(in, kSelectCurrent, out, kSelectDefault, 0, ierr);
    EXPECT_EQ(in, 20);
    // A negative number releases the slot and leaves no input selected.
    EXPECT_EQ(select(-20, kKindFormatted, 12, kKindFormatted), 0);
    EXPECT_EQ(current_input_slot(), nullptr);
    ASSERT_NE(current_output_slot(), nullptr);
    EXPECT_EQ(current_output_slot()->file, 12);
    // Unit 21 was refused while the table was full. It fits now because the slot of unit 20 is
    // free.
    EXPECT_EQ(select(21, kKindUnformatted, 0, kSelectDefault), 0);
}

// Checks the status string that comes back for a bad number, a new file, an empty old file and a
// missing file.
TEST_F(SelectionTest, OpenReportsEmptyErrorAndResults) {
    use_file_store();
    EXPECT_EQ(open73(9, "x.bxn", "NEW"), "ERROR");  // beyond the MD-files of the store
    EXPECT_NE(printed().find(" Illegal MD-file number=    9"), std::string::npos);
    EXPECT_EQ(open73(1, "e.bxn", "NEW"), "EMPTY");
    std::int32_t ierr = 0;
    CLOS73(0, ierr);
    EXPECT_EQ(ierr, 0);
    // The file exists but was closed before any result was written, so OLD gives EMPTY plus a
    // warning, whereas READ further down keeps its own status.
    EXPECT_EQ(open73(1, "e.bxn", "OLD"), "EMPTY");
    EXPECT_NE(printed().find(" Warning from OPEN73: Old file is empty."), std::string::npos);
    CLOS73(0, ierr);
    EXPECT_EQ(open73(1, "e.bxn", "READ"), "READ");  // readable, but no results on it
    CLOS73(0, ierr);
    EXPECT_EQ(open73(2, "missing.bxn", "OLD"), "ERROR");
    // The failed open must not leave the store's error flag set, or the next store call would be
    // affected by it.
    EXPECT_EQ(dhs_parameters().IERR, 0);
}

// Opens a second file under a number still in use, then reopens the first to prove that its data
// reached the disk.
TEST_F(SelectionTest, OpenClosesOnlyAFileThatIsStillOpen) {
    use_file_store();
    // A fresh number is opened without a close first: the store says nothing.
    EXPECT_EQ(open73(1, "a.bxn", "NEW"), "EMPTY");
    std::int32_t ierr = 0;
    // The first word repeats the record length, here 5, as in the other result records these tests
    // build.
    PRES73("GNODE", 5, words({5, 11, 1, 6, 111111}), 5, ierr);
    ASSERT_EQ(ierr, 0);
    PSEL73(1, ierr);
    ASSERT_EQ(ierr, 0);
    // The same number again while open: the open file is written back and closed.
    EXPECT_EQ(open73(1, "b.bxn", "NEW"), "EMPTY");
    CLOS73(0, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(printed().find("IS NOT OPEN"), std::string::npos);
    EXPECT_EQ(dhs_parameters().IERR, 0);
    // RESULTS can only come from the write-back done by the second open, as the test never closed
    // a.bxn itself.
    EXPECT_EQ(open73(1, "a.bxn", "OLD"), "RESULTS");
    CLOS73(0, ierr);
    // Reopening a file with results must print nothing, not even a warning.
    EXPECT_EQ(printed(), "");
}

// Writes two superelements with a node table and a result table each.
void write_two_superelements(SelectionTest& t, const std::string& file) {
    // OPEN73 returns its answer in the same string, so the string is blank-padded to 20 characters
    // and trimmed before the comparison. An ASSERT that fails in this helper ends only the helper;
    // the calling test goes on.
    std::string st(20, ' ');
    st.replace(0, 3, "NEW");
    OPEN73(1, t.dir_.string() + "/", file, "", st);
    ASSERT_EQ(std::string(femdb::trimmed(st)), "EMPTY");
    for (std::int32_t se = 1; se <= 2; ++se) {
        std::int32_t ierr = 0;
        for (int n = 1; n <= 3; ++n) {
            // Both superelements use nodes 1 to 3, and the second word tells them apart: node 2
            // holds 12 in the first and 22 in the second.
            PRES73("GNODE", 5, words({5, 10.0 * se + n, static_cast<double>(n), 6, 111111}), 5, ierr);
            ASSERT_EQ(ierr, 0);
        }
        const std::array<std::int32_t, 3> itab = {3, 2, 0};
        PTAB73("RVSTRESS", itab, 2, ierr);
        ASSERT_EQ(ierr, 0);
        // The keys 2 and 1 lie inside the 3 by 2 table declared above. The value is 100 or 200,
        // depending on the superelement.
        PRES73("RVSTRESS", 5, words({5, 2, 1, 100.0 * se, -1.5}), 5, ierr);
        ASSERT_EQ(ierr, 0);
        PSEL73(se, ierr);
        ASSERT_EQ(ierr, 0);
    }
    std::int32_t ierr = 0;
    // Reference 1 is already on the file, so saving under it again must give 7342. The tests that
    // use this file still expect both superelements to be readable.
    PSEL73(1, ierr);
    EXPECT_EQ(ierr, 7342);
    CLOS73(0, ierr);
    ASSERT_EQ(ierr, 0);
}

// A store error left by a read must not keep CLOS73 from releasing the file.
TEST_F(SelectionTest, CloseAfterAFailedReadStillClosesTheFile) {
    use_file_store();
    write_two_superelements(*this, "se.bxn");
    EXPECT_EQ(open73(1, "se.bxn", "READ"), "RESULTS");
    std::int32_t iref = 1, ierr = 0;
    CSEL73(iref, ierr);
    ASSERT_EQ(ierr, 0);
    // A read beyond the written data fails in the store and leaves its error flag set.
    std::int64_t ipt = 1000000;
    std::vector<std::int32_t> buf(4);
    MARS02(1, ipt, 4, buf);
    ASSERT_LT(dhs_parameters().IERR, 0);
    // The close still closes: the MD-file number is free again and the file reopens.
    CLOS73(0, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(dhs_parameters().IERR, 0);
    // Reopening under the same number works only if the close really took place. Selecting the
    // second superelement then shows that reading works again.
    EXPECT_EQ(open73(1, "se.bxn", "READ"), "RESULTS");
    iref = 2;
    CSEL73(iref, ierr);
    EXPECT_EQ(ierr, 0);
    CLOS73(0, ierr);
    EXPECT_EQ(ierr, 0);
}

// Selects each superelement in turn and reads the same keys, so data mixed up between the two
// would show as a wrong value.
TEST_F(SelectionTest, SuperelementsAreSavedAndRestored) {
    use_file_store();
    write_two_superelements(*this, "se.bxn");
    EXPECT_EQ(open73(1, "se.bxn", "READ"), "RESULTS");
    std::int32_t iref = 0, ierr = 0;
    // A reference of 0 asks for no particular superelement. The number of the one selected, here
    // 1, comes back in iref.
    CSEL73(iref, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(iref, 1);
    std::vector<Word32> buf(10);
    std::int32_t nw = 0;
    const std::array<std::int32_t, 1> node = {2};
    GRES73("GNODE", nw, node, 1, buf, 10, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_FLOAT_EQ(femdb::real_of(buf[1]), 12.0f);
    iref = 2;
    CSEL73(iref, ierr);
    EXPECT_EQ(ierr, 0);
    GRES73("GNODE", nw, node, 1, buf, 10, ierr);
    EXPECT_FLOAT_EQ(femdb::real_of(buf[1]), 22.0f);
    const std::array<std::int32_t, 2> pair = {2, 1};
    GRES73("RVSTRESS", nw, pair, 2, buf, 10, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_FLOAT_EQ(femdb::real_of(buf[3]), 200.0f);
    std::int32_t nrec = 0, nref = 0;
    std::array<std::int32_t, 3> range{};
    // One record was written to the table and its key has two parts, hence nrec = 1 and nref = 2.
    GNRC73("RVSTRESS", nrec, range, nref, ierr);
    EXPECT_EQ(nrec, 1);
    EXPECT_EQ(nref, 2);
    // A reference not on the file: 7345 and no header of the file left.
    iref = 5;
    CSEL73(iref, ierr);
    EXPECT_EQ(ierr, 7345);
    GRES73("GNODE", nw, node, 1, buf, 10, ierr);
    EXPECT_EQ(ierr, 7309);
    CLOS73(0, ierr);
    EXPECT_EQ(ierr, 0);
}

// Damages the file in two stages, first one superelement's header list and then the front of the
// file. Each must end in an error code or status and leave the store's flag at 0.
TEST_F(SelectionTest, DamagedFilesAreRefusedWithoutACrash) {
    use_file_store();
    write_two_superelements(*this, "bad.bxn");
    std::vector<char> bytes;
    {
        std::ifstream in(path("bad.bxn"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The list of header records of the first superelement: its count made absurd.
    const std::string key = "PTAB    ";
    const auto at = std::search(bytes.begin(), bytes.end(), key.begin(), key.end());
    ASSERT_NE(at, bytes.end());
    std::vector<char> damaged = bytes;
    // The offset is taken from bytes and applied to the copy, since an iterator of one vector is
    // not valid in another. Skipping 8 passes the name. The fill 0x7f has its top bit clear, so an
    // integer read from it is huge but positive.
    std::fill_n(damaged.begin() + (at - bytes.begin()) + 8, 8, '\x7f');
    {
        // The block closes the stream, so all bytes are on disk before the file is opened again.
        std::ofstream out(path("bad.bxn"), std::ios::binary | std::ios::trunc);
        out.write(damaged.data(), static_cast<std::streamsize>(damaged.size()));
    }
    EXPECT_EQ(open73(1, "bad.bxn", "READ"), "RESULTS");
    std::int32_t iref = 1, ierr = 0;
    CSEL73(iref, ierr);
    EXPECT_EQ(ierr, -7337);
    EXPECT_EQ(dhs_parameters().IERR, 0);
    iref = 2;
    // Shows that the refusal of the first superelement neither closed the file nor blocked the
    // next selection.
    CSEL73(iref, ierr);  // the second superelement is intact
    EXPECT_EQ(ierr, 0);
    CLOS73(0, ierr);
    // Packet words overwritten: refused at the open.
    std::fill_n(damaged.begin() + 48, 64, '\x7f');
    {
        std::ofstream out(path("bad.bxn"), std::ios::binary | std::ios::trunc);
        out.write(damaged.data(), static_cast<std::streamsize>(damaged.size()));
    }
    // The exact status is left open; it just must not claim results. The selection and close that
    // follow run without a usable file and need only return with the flag at 0.
    EXPECT_NE(open73(1, "bad.bxn", "READ"), "RESULTS");
    iref = 0;
    CSEL73(iref, ierr);
    EXPECT_EQ(dhs_parameters().IERR, 0);
    CLOS73(0, ierr);
}

// Copies text to a direct-access file and back, then compares line by line. The input keeps
// records of one name together, because the way back writes whole groups and would reorder mixed
// ones.
TEST_F(SelectionTest, FormattedFileCopiedToDirectAccessAndBackIsIdentical) {
    use_file_store();
    const std::vector<std::string> input = {
        "GNODE     1.00000000E+00  1.00000000E+00  6.00000000E+00  1.23456000E+05",
        "GNODE     2.00000000E+00  2.00000000E+00  6.00000000E+00  1.23456000E+05",
        "GCOORD    1.00000000E+00  5.00000000E-01 -2.50000000E-01  1.00000000E+03",
        "GCOORD    2.00000000E+00  1.50000000E+00  2.50000000E-01  1.00000000E+03",
        "GELMNT1   1.00000000E+00  1.00000000E+00  2.40000000E+01  0.00000000E+00",
        "          1.00000000E+00  2.00000000E+00  3.00000000E+00  4.00000000E+00",
        "RVSTRESS -4.00000000E+00  2.00000000E+00  2.00000000E+00  2.00000000E+00",
        "RVSTRESS  6.00000000E+00  1.00000000E+00  1.00000000E+00  1.10000000E+01",
        "          1.20000000E+01  1.30000000E+01",
        "RVSTRESS  6.00000000E+00  1.00000000E+00  2.00000000E+00  2.10000000E+01",
        "          2.20000000E+01  2.30000000E+01",
        "RVSTRESS  6.00000000E+00  2.00000000E+00  2.00000000E+00  4.10000000E+01",
        "          4.20000000E+01  4.30000000E+01",
        "TDNODE    1.10000000E+01  1.00000000E+00  1.08000000E+02  1.11000000E+02",
        "        Node one",
        "        A node text",
        "IEND      0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00",
    };
    {
        std::ofstream out(path("in.bxf"));
        for (const std::string& l : input) out << l << "\n";
    }
    open_unit(31, "in.bxf", true, platform::FileStatus::kOld);
    EXPECT_EQ(open73(1, "copy.bxn", "SCRATCH"), "EMPTY");
    // The output arguments 0 and kSelectDefault leave the output on file 1, opened just before, so
    // PRES73 in the loop writes there.
    ASSERT_EQ(select(31, kKindFormatted, 0, kSelectDefault), 0);
    std::vector<std::string> order;
    std::vector<Word32> buf(100);
    // Runs until GREC73 reports 7301. Code 7331 is accepted like 0, and that record is copied too.
    // The name is reset to blanks each time because GREC73 fills it in.
    for (;;) {
        std::string name(8, ' ');
        std::int32_t nw = 0, ierr = 0;
        GREC73(name, nw, buf, 100, ierr);
        if (ierr == 7301) break;
        ASSERT_TRUE(ierr == 0 || ierr == 7331) << ierr;
        PRES73(name, nw, buf, nw, ierr);
        ASSERT_EQ(ierr, 0) << name;
        // Keeps each name once, at its first appearance, which fixes the group order for the way
        // back.
        if (std::find(order.begin(), order.end(), name) == order.end()) order.push_back(name);
    }
    // Back to a formatted file, group by group in pointer-table order.
    open_unit(32, "out.bxf", true, platform::FileStatus::kReplace);
    ASSERT_EQ(select(1, kKindVeblan, 32, kKindFormatted), 0);
    for (const std::string& name : order) {
        std::int32_t ind = 0, nref = 0, irec = 0, ierr = 0;
        LDGR73(name, ind, nref, irec, ierr);
        ASSERT_GT(ind, 0) << name;
        // Groups with a negative dictionary code need their table sizes written ahead of the
        // records. They are read from the stored header and stand for the input line that starts
        // with RVSTRESS -4.
        if (femdb::dictionary_code(name) < 0) {
            const std::array<std::int32_t, 3> itab = {static_cast<std::int32_t>(femdb::header_word(ind, kNWALL)),
                                                      static_cast<std::int32_t>(femdb::header_word(ind, kDIM2)), 0};
            // The remainder keeps the last two digits of the stored value: 201, as used in the
            // next test, would give 1.
            PTAB73(name, itab, static_cast<std::int32_t>(femdb::header_word(ind, kNRTAB) % 100), ierr);
            ASSERT_EQ(ierr, 0);
        }
        std::int32_t type = 0;
        // Sets the group back to its first record, after which GREC73 steps through it and reports
        // 7303 at its end.
        RWND73(name, 1, type, ierr);
        for (;;) {
            std::int32_t nw = 0;
            // GREC73 gets a copy, so the group name used by the later calls cannot be changed.
            std::string n = name;
            GREC73(n, nw, buf, 100, ierr);
            if (ierr == 7303) break;
            ASSERT_EQ(ierr, 0) << name;
            PRES73(name, nw, buf, nw, ierr);
            ASSERT_EQ(ierr, 0);
        }
    }
    std::int32_t ierr = 0;
    PRES73("IEND", 4, words({0, 0, 0, 0}), 4, ierr);
    // The unit must be closed before lines_of reads the file, or buffered lines could be absent.
    platform::close_unit(32);
    const std::vector<std::string> output = lines_of("out.bxf");
    std::vector<std::string> expected = input;
    // The closing record is written with two decimals instead of an exponent, so it is the one
    // line expected to differ from the input.
    expected.back() = "IEND                0.00            0.00            0.00            0.00";
    EXPECT_EQ(output, expected);
    CLOS73(0, ierr);
}

// Compares whole records as raw words, so a change of a single bit shows even where the numbers
// would look alike.
TEST_F(SelectionTest, RecordsOnTheRealStoreReadBackIdentical) {
    use_file_store();
    EXPECT_EQ(open73(2, "real.bxn", "NEW"), "EMPTY");
    std::int32_t ierr = 0;
    std::vector<Word32> big(3000);
    // Gives each word its own bit pattern, so a shifted, repeated or lost word is noticed. The
    // first two are then replaced by the length, 3000, and the key, 1, by which the record is
    // fetched.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<Word32>(0x3f800000u + i);
    big[0] = femdb::word_of(3000.0f);
    big[1] = femdb::word_of(1.0f);
    PRES73("HIERARCH", 3000, big, 3000, ierr);
    ASSERT_EQ(ierr, 0);
    const std::array<std::int32_t, 3> itab = {4, 0, 0};
    PTAB73("RVACCEL", itab, 201, ierr);
    const std::vector<Word32> d = words({4, 3, 1.0e-20, -2.5});
    PRES73("RVACCEL", 4, d, 4, ierr);
    ASSERT_EQ(ierr, 0);
    // Reference 7 shows that numbers need not start at 1. The same number selects the superelement
    // after the reopen.
    PSEL73(7, ierr);
    ASSERT_EQ(ierr, 0);
    CLOS73(0, ierr);
    ASSERT_EQ(open73(2, "real.bxn", "OLD"), "RESULTS");
    std::int32_t iref = 7;
    CSEL73(iref, ierr);
    ASSERT_EQ(ierr, 0);
    std::vector<Word32> buf(4000);
    std::int32_t nw = 0;
    const std::array<std::int32_t, 1> one = {1};
    GRES73("HIERARCH", nw, one, 1, buf, 4000, ierr);
    EXPECT_EQ(ierr, 0);
    // Cutting the buffer to the returned count makes the comparison check the length as well as
    // the contents.
    buf.resize(static_cast<std::size_t>(nw));
    EXPECT_EQ(buf, big);
    const std::array<std::int32_t, 1> three = {3};
    std::vector<Word32> dbuf(10);
    GRES73("RVACCEL", nw, three, 1, dbuf, 10, ierr);
    dbuf.resize(static_cast<std::size_t>(nw));
    EXPECT_EQ(dbuf, d);
    CLOS73(0, ierr);
    EXPECT_EQ(ierr, 0);
}

}  // namespace
}  // namespace femdb_test
