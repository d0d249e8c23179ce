// interface/tests/typed_records_test.cpp
//
// Typed record reading and writing, and the copy between file forms.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>

#include <fstream>
#include <sstream>

#include "femdb/card_files.hpp"
#include "femdb/data_groups.hpp"
#include "femdb/pointer_tables.hpp"
#include "femdb/record_reading.hpp"
#include "interface/result_copy.hpp"
#include "interface/tests/interface_test_support.hpp"
#include "interface/typed_records.hpp"

namespace {

using femdb::Word32;
using femdb::Word64;
using interface_test::ResultFileFixture;
using filestore_test::file_lines;
using interface_test::ToolkitFixture;


// word_of picks the word size from its argument type, so a float gives a 32-bit word. These words
// suit the _R routines, and those of doubles() below the _D routines.
std::vector<Word32> singles(std::vector<float> v) {
    std::vector<Word32> w;
    for (float f : v) w.push_back(femdb::word_of(f));
    return w;
}
std::vector<Word64> doubles(std::vector<double> v) {
    std::vector<Word64> w;
    for (double d : v) w.push_back(femdb::word_of(d));
    return w;
}

// open_output() must come before any PRES73 call, because SRES73 makes unit 33 the current output
// there. close_output() closes the unit before reading, so that all lines are on disk, and it
// reads only the formatted file.
class TypedWriters : public ToolkitFixture {
protected:
    // Opens a new interface file on unit 33 as the current output file.
    void open_output(bool formatted) {
        platform::OpenSpec spec;
        spec.name = path(formatted ? "out.BXF" : "out.BXU");
        spec.status = platform::FileStatus::kReplace;
        spec.form = formatted ? platform::FileForm::kFormatted : platform::FileForm::kUnformatted;
        ASSERT_EQ(platform::open_unit(33, spec), 0);
        std::int32_t in = 0, out = 33, ierr = 0;
        SRES73(in, kSelectDefault, out, formatted ? kKindFormatted : kKindUnformatted, 0, ierr);
        ASSERT_EQ(ierr, 0);
    }
    std::vector<std::string> close_output() {
        platform::close_unit(33);
        return file_lines(path("out.BXF"));
    }
};

TEST_F(TypedWriters, ControlCardsOnAFormattedFile) {
    open_output(true);
    const auto r = singles({1, 0, 0, 0});
    const auto d = doubles({1, 0, 0, 0});
    std::int32_t ierr = -9;
    PRES73_R("IEND", 4, r, 4, ierr);
    EXPECT_EQ(ierr, 0);
    // A blank pending name shows that the card was finished and no continuation is expected.
    EXPECT_EQ(current_output_slot()->pending_name, "        ");
    PRES73_D("IEND", 4, d, 4, ierr);
    EXPECT_EQ(ierr, 0);
    const auto big = singles({123456.0f, 0, 0, 0});
    PRES73_R("FORMAT24", 1, big, 4, ierr);  // too wide for 8 columns
    EXPECT_EQ(current_output_slot()->precision, 16);  // a formatted file keeps its width
    const auto lines = close_output();
    ASSERT_EQ(lines.size(), 3u);
    // Both writers use fields of 16 columns after the 8-column name, but single precision prints 2
    // decimals and double precision 8.
    EXPECT_EQ(lines[0], "IEND                1.00            0.00            0.00            0.00");
    EXPECT_EQ(lines[1], "IEND          1.00000000      0.00000000      0.00000000      0.00000000");
    // Only one word was passed, so the card has one field. The number does not fit its 8 columns
    // and is shown as asterisks, without an error stop.
    EXPECT_EQ(lines[2], "FORMAT24        ********");
}

TEST_F(TypedWriters, FormatCardsSetTheWidthOfAnUnformattedFile) {
    open_output(false);
    std::int32_t ierr = -9;
    PRES73_R("FORMAT24", 4, singles({2, 24, 0, 0}), 4, ierr);
    EXPECT_EQ(ierr, 0);
    // The width is taken from word 2 of the card, here 24, and not from the card name.
    EXPECT_EQ(current_output_slot()->precision, 24);
    PRES73_R("FORMAT16", 1, singles({16.8f, 0, 0, 0}), 4, ierr);
    EXPECT_EQ(current_output_slot()->precision, 0);  // word 2 is 0: treated like 16
    // The two writers treat a fractional width differently: 23.6 becomes 24 in double precision
    // but 23 in single precision. Code shared between them would have to keep this difference.
    PRES73_D("FORMAT24", 4, doubles({2, 23.6, 0, 0}), 4, ierr);
    EXPECT_EQ(current_output_slot()->precision, 24);  // rounded
    PRES73_R("FORMAT24", 4, singles({2, 23.6f, 0, 0}), 4, ierr);
    EXPECT_EQ(current_output_slot()->precision, 23);  // truncated
    platform::close_unit(33);
}

class TypedReaders : public ResultFileFixture {};

TEST_F(TypedReaders, ReadDirectAccessGroupsInEitherPrecision) {
    // RVSTRESS in single precision, RVDOUBLE declared in double precision (code 201).
    std::int32_t st = 0;
    const std::array<std::int32_t, 3> one{3, 0, 0};
    // The table is declared before the first record is put, so that the group already has its
    // precision when the data arrive.
    PTAB73("RVDOUBLE", one, 201, st);
    ASSERT_GE(st, 0);
    std::vector<float> long_record(2000);
    // Most multiples of 0.1 have no exact binary form, so the words use the full float precision.
    // Words 1 and 2 are then replaced by the length and the key.
    for (std::size_t i = 0; i < long_record.size(); ++i) long_record[i] = 0.1f * float(i);
    long_record[0] = 2000;
    long_record[1] = 1;
    ASSERT_GE(put("RVSINGLE", long_record), 0);
    std::vector<Word64> dbl(10);
    // 1/3 plus a whole number cannot be held exactly in a float. The double read must return it
    // unchanged, while the single read must give the rounded value.
    for (std::size_t i = 0; i < dbl.size(); ++i) dbl[i] = femdb::word_of(1.0 / 3.0 + double(i));
    dbl[0] = femdb::word_of(10.0);
    dbl[1] = femdb::word_of(2.0);
    PRES73_D("RVDOUBLE", 10, dbl, 10, st);
    ASSERT_GE(st, 0);
    ASSERT_GE(to_input(), 0);

    std::int32_t type = 0, nw = 0, ierr = 0;
    std::string name = "RVSINGLE";
    std::vector<Word64> d(2000);
    // GREC73 reads on from the current position, so the group is rewound before each read that
    // should start at the first record.
    RWND73(name, 1, type, ierr);
    GREC73_D(name, nw, d, 2000, ierr);
    EXPECT_EQ(ierr, 0);
    ASSERT_EQ(nw, 2000);
    // Widening a float to double is exact, so the values can be compared without a tolerance.
    for (std::size_t i = 1; i < 2000; ++i) ASSERT_EQ(femdb::real_of(d[i]), double(long_record[i])) << i;
    std::vector<Word32> r(1500);
    RWND73(name, 1, type, ierr);
    GREC73_R(name, nw, r, 1500, ierr);
    // A buffer that is too short gives 7304, but it is still filled: 1500 of the 2000 words arrive
    // and nw reports 1500.
    EXPECT_EQ(ierr, 7304);
    EXPECT_EQ(nw, 1500);
    EXPECT_EQ(femdb::real_of(r[1499]), long_record[1499]);

    name = "RVDOUBLE";
    RWND73(name, 1, type, ierr);
    GREC73_D(name, nw, d, 2000, ierr);
    EXPECT_EQ(ierr, 0);
    ASSERT_EQ(nw, 10);
    EXPECT_EQ(femdb::real_of(d[5]), 1.0 / 3.0 + 5.0);
    RWND73(name, 1, type, ierr);
    GREC73_R(name, nw, r, 1500, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(femdb::real_of(r[5]), static_cast<float>(1.0 / 3.0 + 5.0));
    // There is no rewind before this read, so it finds the group used up and returns 7303.
    GREC73_R(name, nw, r, 1500, ierr);
    EXPECT_EQ(ierr, 7303);
}

// Records read by key are taken from the file store's pages in one pass: records of
// every size around the page and chunk boundaries come back word for word, whole
// or cut to a shorter buffer, wherever in a page they start.
TEST_F(TypedReaders, KeyedRecordsReadBackAcrossPagesWholeOrCut) {
    // The sizes lie just below, at and above 256, 512, 1024 and 2048, with 2 as the smallest
    // record that still holds a length and a key.
    const std::int32_t sizes[] = {2, 3, 255, 256, 257, 511, 512, 513, 1023, 1024, 1025, 2047, 2048, 2049, 4100};
    const auto record = [](std::int32_t size) {
        std::vector<float> r(static_cast<std::size_t>(size));
        // The size is added to each value, so a word taken from a neighbouring record shows up as
        // wrong. Word index 10 is 258.5 in the record of size 256 and 259.5 in that of size 257.
        for (std::size_t i = 0; i < r.size(); ++i) r[i] = 0.25f * static_cast<float>(i) + static_cast<float>(size);
        r[0] = static_cast<float>(size);   // the length
        r[1] = static_cast<float>(size);   // the key
        return r;
    };
    for (const std::int32_t size : sizes) ASSERT_GE(put("RVSTRESS", record(size)), 0) << size;
    ASSERT_GE(to_input(), 0);
    struct Case {
        const char* name;
        std::int32_t buffer;
    };
    const Case cases[] = {{"whole", 5000}, {"cut to 700 words", 700}, {"cut to 1 word", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::int32_t size : sizes) {
            SCOPED_TRACE(size);
            const std::vector<float> expected = record(size);
            // No record contains -1, so a word that is counted in nw but was not written fails the
            // comparison.
            std::vector<Word32> buf(static_cast<std::size_t>(c.buffer), femdb::word_of(-1.0f));
            const std::array<std::int32_t, 1> key{size};
            std::int32_t nw = 0, ierr = 0;
            GRES73("RVSTRESS", nw, key, 1, buf, c.buffer, ierr);
            // With the buffer of 700 words, 513 comes back whole with status 0, while 1023 is cut
            // to 700 words with 7304. With a buffer of 1 even the record of size 2 is cut.
            EXPECT_EQ(ierr, size > c.buffer ? 7304 : 0);
            ASSERT_EQ(nw, std::min(size, c.buffer));
            for (std::int32_t i = 0; i < nw; ++i)
                ASSERT_EQ(femdb::real_of(buf[static_cast<std::size_t>(i)]), expected[static_cast<std::size_t>(i)]) << i;
        }
    }
}

class ResultCopy : public ResultFileFixture {
protected:
    // SRES73 selects unit 1 as input and unit 34 as output, and MRES73 then copies between the
    // selected files. The unit is closed before returning so that the caller can read the file,
    // and kReplace lets one test copy several times.
    std::int32_t copy_to_text(bool formatted, std::int32_t iopt) {
        platform::OpenSpec spec;
        spec.name = path(formatted ? "copy.BXF" : "copy.BXU");
        spec.status = platform::FileStatus::kReplace;
        spec.form = formatted ? platform::FileForm::kFormatted : platform::FileForm::kUnformatted;
        // An ASSERT macro returns without a value and cannot be used in a function with a result,
        // so these checks are EXPECT.
        EXPECT_EQ(platform::open_unit(34, spec), 0);
        std::int32_t in = 1, out = 34, ierr = 0;
        SRES73(in, kKindVeblan, out, formatted ? kKindFormatted : kKindUnformatted, 0, ierr);
        EXPECT_GE(ierr, 0);
        MRES73(iopt, ierr);
        platform::close_unit(34);
        return ierr;
    }
    // The card names of the copied formatted file, in order.
    std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const std::string& l : file_lines(path("copy.BXF"))) {
            // A line with eight leading blanks continues the card above it and carries no name, so
            // each card counts once whatever its length.
            if (l.size() >= 8 && l.compare(0, 8, "        ") != 0) out.push_back(l.substr(0, 8));
        }
        return out;
    }
};

TEST_F(ResultCopy, ACopyOntoItselfIsRefused) {
    // Input and output are the same unit and kind, so the copy would write into the file it reads.
    // MRES73 refuses it with 7308 and prints both sides.
    std::int32_t in = 1, out = 1, ierr = 0;
    SRES73(in, kKindVeblan, out, kKindVeblan, 0, ierr);
    MRES73(0, ierr);
    EXPECT_EQ(ierr, 7308);
    EXPECT_TRUE(printed_has(" *** Impossible file type for operation."));
    EXPECT_TRUE(printed_has("     Input  file:VEBLAN      Unit   1"));
    EXPECT_TRUE(printed_has("     Output file:VEBLAN      Unit   1"));
    EXPECT_TRUE(printed_has(" *** ERROR RETURN FROM MRES73, ERROR FLAG =  7308"));
}

TEST_F(ResultCopy, OptionsChooseTheHierarchyGroups) {
    ASSERT_GE(put("HIERARCH", {9, 1, 0, 0, 1, 0, 0, 1, 2}), 0);
    ASSERT_GE(put("HIERARCH", {8, 2, 0, 0, 1, 0, 1, 0}), 0);
    ASSERT_GE(put("GELTH", {5, 1, 0.02f, 5, 0}), 0);
    ASSERT_GE(to_input(), 0);
    struct Case {
        std::int32_t iopt;
        std::vector<std::string> names;
    };
    // Options 0 and 3 copy everything, 1 leaves out HIERARCH and 2 copies nothing but HIERARCH.
    // The closing IEND card is written in each case.
    const std::vector<Case> cases = {
        {0, {"HIERARCH", "HIERARCH", "GELTH   ", "IEND    "}},
        {3, {"HIERARCH", "HIERARCH", "GELTH   ", "IEND    "}},
        {1, {"GELTH   ", "IEND    "}},
        {2, {"HIERARCH", "HIERARCH", "IEND    "}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(copy_to_text(true, c.iopt), 0) << c.iopt;
        EXPECT_EQ(names(), c.names) << c.iopt;
    }
    // An unformatted copy starts with the record size and ends with IEND.
    EXPECT_EQ(copy_to_text(false, 0), 0);
    std::ifstream in(path("copy.BXU"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The comparison starts at byte 4, past the four bytes that stand before the first name.
    EXPECT_EQ(bytes.substr(4, 8), "IRECSIZE");
    EXPECT_NE(bytes.find("IEND    "), std::string::npos);
}

TEST_F(ResultCopy, TwoReferenceGroupsGetTheirPointerTableCard) {
    std::int32_t st = 0;
    const std::array<std::int32_t, 3> itab{2, 3, 0};
    // The sizes 2 and 3 make this a group with two references, whose table the copy has to pass
    // on.
    PTAB73("RVSTRESS", itab, 2, st);
    ASSERT_GE(put("RVSTRESS", {6, 1, 1, 1, 1, 5}), 0);
    ASSERT_GE(put("RVSTRESS", {6, 2, 3, 1, 1, 7}), 0);
    ASSERT_GE(put("RDSTRESS", {4, 1, 1, 1}), 0);
    ASSERT_GE(to_input(), 0);
    EXPECT_EQ(copy_to_text(true, 0), 0);
    const auto lines = file_lines(path("copy.BXF"));
    ASSERT_GE(lines.size(), 4u);
    // The table card comes ahead of the records. Its first word is the word count 4 with a minus
    // sign, which sets it apart from a record, whose first word is its positive length. The code 2
    // and the sizes 2 and 3 fill the rest.
    EXPECT_EQ(lines[0], "RVSTRESS -4.00000000E+00  2.00000000E+00  2.00000000E+00  3.00000000E+00");
    EXPECT_EQ(lines[1].substr(0, 8), "RVSTRESS");
    // RVSTRESS appears three times, as one table card and two records, while RDSTRESS has its
    // single record and no table card.
    EXPECT_EQ(names(), (std::vector<std::string>{"RVSTRESS", "RVSTRESS", "RVSTRESS", "RDSTRESS", "IEND    "}));
}

TEST_F(ResultCopy, LongRecordsAreCopiedInBlocks) {
    std::vector<float> rec(3000);
    // Each word holds its own index, so a word lost or repeated where two blocks meet would shift
    // the numbers on the last line.
    for (std::size_t i = 0; i < rec.size(); ++i) rec[i] = float(i);
    rec[0] = 3000;
    rec[1] = 1;
    ASSERT_GE(put("RVLONG", rec), 0);
    ASSERT_GE(to_input(), 0);
    EXPECT_EQ(copy_to_text(true, 0), 0);
    const auto lines = file_lines(path("copy.BXF"));
    // 3000 words: one first line, 749 continuation lines, and IEND.
    ASSERT_EQ(lines.size(), 751u);
    EXPECT_EQ(lines[0], "RVLONG    3.00000000E+03  1.00000000E+00  2.00000000E+00  3.00000000E+00");
    EXPECT_EQ(lines[749], "          2.99600000E+03  2.99700000E+03  2.99800000E+03  2.99900000E+03");
}

TEST_F(ResultCopy, CombinationModeAndRelease) {
    std::int64_t imode = 4;
    // PUT returns false although it stores the mode, as the next call shows, so its result is no
    // sign of failure.
    EXPECT_FALSE(MODE73("PUT", "", imode));
    EXPECT_TRUE(MODE73("GET", "MATRIX", imode));
    EXPECT_EQ(imode, 4);
    // A GET that does not match may still change imode: "SUPER" sets it to 0, and "SPLIT+SUPER"
    // brings back 4. The stored mode itself survives both calls, and callers need the returned
    // truth value as well as imode.
    EXPECT_FALSE(MODE73("GET", "SUPER", imode));
    EXPECT_EQ(imode, 0);
    EXPECT_FALSE(MODE73("GET", "SPLIT+SUPER", imode));
    EXPECT_EQ(imode, 4);
    // 77 is a marker that shows LIST leaves the argument alone.
    imode = 77;
    EXPECT_FALSE(MODE73("LIST", "SPLIT", imode));
    EXPECT_EQ(imode, 77);

    ASSERT_GE(put("HIERARCH", {8, 1, 0, 0, 1, 0, 0, 0}), 0);
    ASSERT_GE(put("GELTH", {5, 1, 0.02f, 5, 0}), 0);
    // The header table counts its entries from 1 and may contain blank names, which are skipped,
    // so only groups still held are returned.
    auto held = [] {
        std::vector<std::string> names;
        const HeaderTable& t = header_table();
        for (std::int64_t k = 1; k <= t.NPTH; ++k) {
            const std::string& n = t.names[static_cast<std::size_t>(k - 1)];
            if (n != "        ") names.push_back(n);
        }
        return names;
    };
    // In mode 0 RSEL73 releases GELTH but keeps HIERARCH. The mode has to be stored first, because
    // RSEL73 does not take it as an argument.
    imode = 0;
    MODE73("PUT", "", imode);
    std::int32_t ierr = -9;
    RSEL73(ierr);
    EXPECT_GE(ierr, 0);
    EXPECT_EQ(held(), (std::vector<std::string>{"HIERARCH"}));
    // In mode 1 the HIERARCH group that survived the first call is released too, so the table ends
    // up with no names.
    imode = 1;
    MODE73("PUT", "", imode);
    RSEL73(ierr);
    EXPECT_TRUE(held().empty());
}

}  // namespace
