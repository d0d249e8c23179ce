// Tests of the formatted and unformatted interface files: cards written and read
// back, the control cards, the pointer-table cards and damaged files.
#include <gtest/gtest.h>

#include "femdb/tests/femdb_test_support.hpp"
#include "femdb/record_deletion.hpp"
#include "femdb/superelements.hpp"
#include "femdb/text_records.hpp"

namespace femdb_test {
namespace {

// Writes and reads interface files through the public routines, in both the formatted and the
// unformatted form. A typical test opens a file as output, puts records on it, ends it with an
// IEND card, reopens it as input and compares the cards that come back. Others write the text of a
// formatted file by hand to reach control cards, cut records and damage. The tests share one unit
// number, so a file must be closed before the next is opened, and the layer is reset where a test
// goes through both forms.
constexpr std::int32_t kUnit = 31;

// One result of GREC73. The words are cut to the count delivered, so their size can be compared
// directly with the record that was written.
struct Card {
    std::string name;
    std::int32_t nw = 0;
    std::int32_t ierr = 0;
    std::vector<Word32> words;
};

class InterfaceFileTest : public LayerTest {
protected:
    void write_file(const std::string& name, bool formatted) {
        open_unit(kUnit, name, formatted, platform::FileStatus::kReplace);
        ASSERT_EQ(select(0, kSelectDefault, kUnit, formatted ? kKindFormatted : kKindUnformatted), 0);
    }
    // Reopens the file at its first card and makes it the input. The calls with the negative unit
    // cover both roles and both forms, because the helper does not know how the unit was used
    // before; their statuses are ignored for the same reason. The final selection must come after
    // them.
    void read_file(const std::string& name, bool formatted) {
        platform::close_unit(kUnit);
        open_unit(kUnit, name, formatted, platform::FileStatus::kOld);
        const std::string_view kind = formatted ? kKindFormatted : kKindUnformatted;
        select(0, kSelectDefault, -kUnit, kKindFormatted);
        select(0, kSelectDefault, -kUnit, kKindUnformatted);
        select(-kUnit, kKindFormatted, 0, kSelectDefault);
        select(-kUnit, kKindUnformatted, 0, kSelectDefault);
        ASSERT_EQ(select(kUnit, kind, 0, kSelectDefault), 0);
    }
    // Gives the record's size both as its full length and as the number of words supplied, so the
    // record is written in a single call.
    std::int32_t put(std::string_view name, const std::vector<Word32>& rec) {
        std::int32_t ierr = 0;
        PRES73(name, static_cast<std::int32_t>(rec.size()), rec, static_cast<std::int32_t>(rec.size()), ierr);
        return ierr;
    }
    // The buffer has at least one word even for a zero maxbuf. The count is clamped before the
    // resize, since a failed read may leave a value outside the buffer's range.
    Card get(std::int32_t maxbuf = 4000) {
        Card c;
        std::string name(8, ' ');
        c.words.assign(static_cast<std::size_t>(std::max(maxbuf, 1)), 0);
        GREC73(name, c.nw, c.words, maxbuf, c.ierr);
        c.name = std::string(femdb::trimmed(name));
        c.words.resize(static_cast<std::size_t>(std::clamp(c.nw, 0, maxbuf)));
        return c;
    }
    void write_lines(const std::string& name, const std::vector<std::string>& lines) {
        // The stream closes when the helper returns, so the lines are on the file before it is
        // opened for reading.
        std::ofstream out(path(name));
        for (const std::string& l : lines) out << l << "\n";
    }
};

// Records of several kinds, as the readers return them.
std::vector<std::pair<std::string, std::vector<Word32>>> sample_records() {
    std::vector<std::pair<std::string, std::vector<Word32>>> r;
    // In these records the first word equals the number of words. That matters for groups such as
    // GCOORD, whose card leaves the length out: the reader puts the count back, and another value
    // would not compare equal.
    r.push_back({"GNODE", words({5, 11, 1, 6, 123456})});
    r.push_back({"GCOORD", words({5, 1, 0.5, -2.25e-7, 1.0e12})});
    r.push_back({"GELMNT1", words({9, 3, 1, 24, 0, 1, 2, 3, 4})});
    std::vector<Word32> long_record = words({10, 1, 2, 3.5, 4, 5, 6, 7, 8, 9.75});
    r.push_back({"HIERARCH", long_record});
    r.push_back({"RVSTRESS", words({6, 1, 2, 100.5, -3.0, 7.0})});
    return r;
}

// Compares bit patterns rather than reals, so NaN patterns can be compared too. The size check
// leaves this helper early, which keeps the loop inside both vectors; the calling test goes on.
void expect_same_words(const std::vector<Word32>& got, const std::vector<Word32>& want, const std::string& what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << what << " word " << i + 1;
}

TEST_F(InterfaceFileTest, FormattedCardsHaveTheirLayout) {
    write_file("a.bxf", true);
    EXPECT_EQ(put("GCOORD", words({5, 1, 0.5, -2.25e-7, 1.0e12})), 0);
    EXPECT_EQ(put("HIERARCH", words({6, 1, 2, 3, 4, 5})), 0);
    EXPECT_EQ(put("IEND", words({1})), 0);
    std::int32_t ierr = 0;
    // The code 2 ends in 2, so two sizes are used and the third entry stays off the card.
    const std::array<std::int32_t, 3> itab = {40, 3, 0};
    PTAB73("RVSTRESS", itab, 2, ierr);
    EXPECT_EQ(ierr, 0);
    // The unit is closed first so that its last lines are on the file when they are counted.
    platform::close_unit(kUnit);
    const std::vector<std::string> lines = lines_of("a.bxf");
    ASSERT_EQ(lines.size(), 5u);
    // The name takes 8 columns and a value 16, four to a line. The leading length 5 is left out,
    // and -2.25e-7 shows its single-precision rounding.
    EXPECT_EQ(lines[0], "GCOORD    1.00000000E+00  5.00000000E-01 -2.24999994E-07  9.99999996E+11");
    // HIERARCH keeps its length word, so six values need a second line, whose name field is blank.
    EXPECT_EQ(lines[1], "HIERARCH  6.00000000E+00  1.00000000E+00  2.00000000E+00  3.00000000E+00");
    EXPECT_EQ(lines[2], "          4.00000000E+00  5.00000000E+00");
    EXPECT_EQ(lines[3], "IEND                1.00");
    // A negative first value marks a pointer-table card and gives its length: -4 stands for four
    // values, namely itself, the code 2 and the sizes 40 and 3.
    EXPECT_EQ(lines[4], "RVSTRESS -4.00000000E+00  2.00000000E+00  4.00000000E+01  3.00000000E+00");
}

TEST_F(InterfaceFileTest, RecordsOfEveryFormReadBackIdentical) {
    for (const bool formatted : {true, false}) {
        // Without the reset, the selection made for the formatted file would carry over into the
        // unformatted round.
        femdb::reset_result_interface();
        const std::string name = formatted ? "round.bxf" : "round.bxu";
        write_file(name, formatted);
        std::int32_t ierr = 0;
        const std::array<std::int32_t, 3> itab = {2, 3, 0};
        PTAB73("RVSTRESS", itab, 2, ierr);
        ASSERT_EQ(ierr, 0);
        for (const auto& [n, rec] : sample_records()) ASSERT_EQ(put(n, rec), 0) << n;
        ASSERT_EQ(put("IEND", words({0})), 0);
        read_file(name, formatted);
        for (const auto& [n, rec] : sample_records()) {
            // The pointer-table card stands first on the file, yet the first call returns GNODE:
            // the reader takes the table in without delivering it.
            const Card c = get();
            EXPECT_EQ(c.name, n);
            // RVSTRESS gives the unknown-name status 7331, but its words are still delivered in
            // full.
            EXPECT_EQ(c.ierr, n == "RVSTRESS" ? 7331 : 0) << n;
            expect_same_words(c.words, rec, n + (formatted ? " formatted" : " unformatted"));
        }
        EXPECT_EQ(get().ierr, 7301);
        platform::close_unit(kUnit);
    }
}

TEST_F(InterfaceFileTest, LongUnformattedRecordsAreSplitAndJoined) {
    write_file("long.bxu", false);
    std::vector<Word32> rec(3000);
    for (std::size_t i = 0; i < rec.size(); ++i) rec[i] = femdb::word_of(static_cast<float>(i) * 0.5f);
    // The first word must hold the true length, 3000, as the reader relies on it to join the
    // pieces.
    rec[0] = femdb::word_of(3000.0f);
    rec[1] = 0x7fa00001u;  // a signalling NaN pattern (as packed text may hold) passes unchanged
    ASSERT_EQ(put("HIERARCH", rec), 0);
    ASSERT_EQ(put("IEND", words({0})), 0);
    read_file("long.bxu", false);
    const Card c = get(4000);
    EXPECT_EQ(c.ierr, 0);
    expect_same_words(c.words, rec, "long");
    // Cut: the first call delivers whole pieces, the rest comes with GREM73.
    read_file("long.bxu", false);
    Card first = get(1500);
    EXPECT_EQ(first.ierr, 7304);
    // 1028 words are delivered although 1500 would fit, because the next piece is larger than the
    // 472 words left. The remainder is 3000 - 1028 = 1972.
    EXPECT_EQ(first.nw, 1028);
    std::vector<Word32> rest(3000);
    std::int32_t nw = 0, nwr = 3000, ierr = 0;
    // Word numbers count from 1, so the continuation starts at 1029, which is index 1028 of the
    // record.
    GREM73("HIERARCH", nw, {}, 0, first.nw + 1, rest, nwr, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nw, 1972);
    for (std::size_t i = 0; i < 1972; ++i) ASSERT_EQ(rest[i], rec[1028 + i]);
    // GREM73 has used up the record, so the next read meets the IEND card and not a leftover
    // piece.
    EXPECT_EQ(get().ierr, 7301);
}

TEST_F(InterfaceFileTest, DoublePrecisionGroupsSwitchTheFileToWideNumbers) {
    for (const bool formatted : {true, false}) {
        femdb::reset_result_interface();
        const std::string name = formatted ? "w.bxf" : "w.bxu";
        write_file(name, formatted);
        std::int32_t ierr = 0;
        const std::array<std::int32_t, 3> itab = {4, 0, 0};
        // Code 201 makes the file switch to wide numbers, where the other tests with code 2 stay
        // at the normal width.
        PTAB73("RVACCEL", itab, 201, ierr);
        ASSERT_EQ(ierr, 0);
        EXPECT_EQ(current_output_slot()->precision, 24);
        const std::vector<Word32> rec = words({5, 2, 1.0e-30, 3.14159274, -7.5});
        ASSERT_EQ(put("RVACCEL", rec), 0);
        ASSERT_EQ(put("FORMAT16", words({1, 0, 0, 0})), 0);
        ASSERT_EQ(put("HIERARCH", words({3, 1, 2})), 0);
        ASSERT_EQ(put("IEND", words({0})), 0);
        if (formatted) {
            // The unit is still open for writing here, so its lines must be flushed before they
            // are read through a second stream.
            platform::flush_unit(kUnit);
            const std::vector<std::string> lines = lines_of(name);
            ASSERT_GE(lines.size(), 3u);
            EXPECT_EQ(lines[1], "FORMAT24            2.00           24.16            0.00            0.00");
            // The length word is left out, so four values of 24 columns follow the 8 of the name:
            // 104 in total.
            EXPECT_EQ(lines[2].size(), 8u + 4 * 24);
        }
        read_file(name, formatted);
        Card c = get();
        // The change to wide numbers is reported as a call of its own, with status 7354, before
        // the record that uses them.
        EXPECT_EQ(c.ierr, 7354);
        c = get();
        EXPECT_EQ(c.name, "RVACCEL");
        expect_same_words(c.words, rec, name);
        // The FORMAT16 card in between is not reported; the reader changes the width and goes on
        // to HIERARCH.
        c = get();
        EXPECT_EQ(c.name, "HIERARCH");
        expect_same_words(c.words, words({3, 1, 2}), name);
        EXPECT_EQ(get().ierr, 7301);
        platform::close_unit(kUnit);
    }
}

TEST_F(InterfaceFileTest, ControlCardsSteerTheReader) {
    write_lines("ctl.bxf", {
        "IEND                3.00",
        "IEND                1.00",
        "FORMAT24            2.00           24.16",
        "HIERARCH  6.0000000000000000E+00  1.0000000000000000E+00  2.0000000000000000E+00  3.0000000000000000E+00",
        "          4.0000000000000000E+00  5.1234567890123456E+00",
        "FORMAT16            1.00",
        "HIERARCH               1",
        "IEND                0.00",
    });
    // The value on an IEND card decides its effect: 3 is delivered like an ordinary card, 1 gives
    // status 7302 and 0 ends the data with 7301.
    read_file("ctl.bxf", true);
    Card c = get();
    EXPECT_EQ(c.ierr, 0);
    EXPECT_EQ(c.name, "IEND");
    EXPECT_EQ(c.nw, 3);
    EXPECT_EQ(get().ierr, 7302);
    c = get();
    EXPECT_EQ(c.ierr, 7354);
    EXPECT_EQ(c.nw, 0);
    c = get();
    EXPECT_EQ(c.ierr, 0);
    ASSERT_EQ(c.nw, 6);
    // The file holds more digits than a single-precision word can, so the value is compared after
    // rounding to float.
    EXPECT_FLOAT_EQ(femdb::real_of(c.words[5]), 5.1234567890123456f);
    c = get();
    EXPECT_EQ(c.name, "HIERARCH");
    // The field implies eight decimals, so a bare 1 is read as 0.00000001.
    EXPECT_FLOAT_EQ(femdb::real_of(c.words[0]), 1.0e-8f);  // a field without a point is scaled
    EXPECT_EQ(get().ierr, 7301);
}

TEST_F(InterfaceFileTest, CardsOfLinesAndCutRecords) {
    write_lines("lines.bxf", {
        "BEWALO1   1.00000000E+00  2.00000000E+00  2.00000000E+00  3.00000000E+00",
        "          6.00000000E+00  7.00000000E+00  8.00000000E+00  9.00000000E+00",
        "          1.00000000E+01  1.10000000E+01  1.20000000E+01  1.30000000E+01",
        "          1.40000000E+01  1.50000000E+01  1.60000000E+01  1.70000000E+01",
        "          1.80000000E+01  1.90000000E+01  2.00000000E+01  2.10000000E+01",
        "          2.20000000E+01  2.30000000E+01  2.40000000E+01  2.50000000E+01",
        "          2.60000000E+01  2.70000000E+01  2.80000000E+01  2.90000000E+01",
        "          3.00000000E+01  3.10000000E+01  3.20000000E+01  3.30000000E+01",
        "          3.40000000E+01  3.50000000E+01  3.60000000E+01",
        "HIERARCH  1.00000000E+01  2.00000000E+00  3.00000000E+00  4.00000000E+00",
        "          5.00000000E+00  6.00000000E+00  7.00000000E+00  8.00000000E+00",
        "          9.00000000E+00  1.00000000E+01",
        "GCOORD    1.00000000E+00  2.00000000E+00  3.00000000E+00  4.00000000E+00",
        "          5.00000000E+00  6.00000000E+00  7.00000000E+00  8.00000000E+00",
        "IEND      0.00000000E+00",
    });
    read_file("lines.bxf", true);
    Card c = get();
    EXPECT_EQ(c.name, "BEWALO1");
    // The card holds 35 values: four on the first line, 28 on the next seven and three on the
    // last. The length put in front makes 36, so the value 36 lands in the last word.
    ASSERT_EQ(c.nw, 36);
    EXPECT_FLOAT_EQ(femdb::real_of(c.words[35]), 36.0f);
    // A long record cut to the buffer: whole lines, the rest skipped by the next call.
    c = get(7);
    EXPECT_EQ(c.ierr, 7304);
    // With room for seven words one line of four fits and a second does not. The other six words
    // of the record are passed over by the next read.
    EXPECT_EQ(c.nw, 4);
    c = get();
    EXPECT_EQ(c.name, "GCOORD");
    // Eight values follow the name, and the length 9 is put in front of them.
    ASSERT_EQ(c.nw, 9);
    EXPECT_FLOAT_EQ(femdb::real_of(c.words[0]), 9.0f);
    EXPECT_FLOAT_EQ(femdb::real_of(c.words[1]), 1.0f);
    EXPECT_FLOAT_EQ(femdb::real_of(c.words[8]), 8.0f);
    EXPECT_EQ(get().ierr, 7301);
    // The same long record continued with GREM73.
    read_file("lines.bxf", true);
    get();
    c = get(4);
    EXPECT_EQ(c.ierr, 7304);
    std::vector<Word32> rest(10);
    // Three words cannot take a line of four. The refused call uses up nothing, so the next one
    // can start at word 5 again.
    std::int32_t nw = 0, nwr = 3, ierr = 0;
    GREM73("HIERARCH", nw, {}, 0, 5, rest, nwr, ierr);
    EXPECT_EQ(ierr, -7304);  // fewer than four words of room on a formatted file
    nwr = 4;
    GREM73("HIERARCH", nw, {}, 0, 5, rest, nwr, ierr);
    EXPECT_EQ(ierr, 7304);
    EXPECT_EQ(nw, 4);
    // Words 1 to 4 came from GREC73 and 5 to 8 from the call before; this one brings the last two
    // and ends with status 0.
    GREM73("HIERARCH", nw, {}, 0, 9, rest, nwr, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nw, 2);
    EXPECT_FLOAT_EQ(femdb::real_of(rest[1]), 10.0f);
    EXPECT_EQ(get().name, "GCOORD");
}

TEST_F(InterfaceFileTest, DamagedFilesAreRefused) {
    write_lines("bad.bxf", {"HIERARCH 3.00000000E+00 1.0000x000E+00"});
    read_file("bad.bxf", true);
    // The letter inside the second number makes the field unreadable, which gives the damaged-file
    // status of the formatted reader.
    EXPECT_EQ(get().ierr, -7326);
    // An unformatted file cut inside a record.
    {
        std::ofstream out(path("bad.bxu"), std::ios::binary);
        // The first four bytes announce a record of 24 bytes, but only four more follow. The file
        // is opened as binary so that the bytes are written unchanged.
        const char bytes[] = {24, 0, 0, 0, 'H', 'I', 'E', 'R'};
        out.write(bytes, sizeof(bytes));
    }
    read_file("bad.bxu", false);
    EXPECT_EQ(get().ierr, -7327);
    // A record count that claims more pieces than the file holds.
    write_lines("short.bxf", {"HIERARCH  9.00000000E+00  1.00000000E+00  2.00000000E+00  3.00000000E+00"});
    read_file("short.bxf", true);
    // The length claims nine words and the file has four, so the end comes inside the record. The
    // negative status sets this apart from the regular end, 7301.
    EXPECT_EQ(get().ierr, -7301);
    // A pointer-table card with an absurd length (the largest would ask for 16 GB if
    // anything were sized by it before the check).
    for (const std::string length : {"-9.00000000E+05", "-2.14748365E+09", "-9.99999999E+30"}) {
        write_lines("ptab.bxf", {"RVSTRESS " + length + "  2.00000000E+00  4.00000000E+01  3.00000000E+00"});
        read_file("ptab.bxf", true);
        EXPECT_LT(get().ierr, 0) << length;
        EXPECT_NE(printed().find(" *** ERROR RETURN FROM GREC73, ERROR FLAG ="), std::string::npos);
    }
    // A pointer-table card with a negative code: its precision word is not looked for
    // outside the card (the sanitizer build sees a stray read).
    write_lines("code.bxf", {"RVSTRESS -5.00000000E+00 -9.00000000E+00  4.00000000E+01  3.00000000E+00",
                             "          1.00000000E+00"});
    read_file("code.bxf", true);
    EXPECT_EQ(get().ierr, -7301);  // the card is consumed; the file ends
}

TEST_F(InterfaceFileTest, ReferencesAndTablesBeyondWhatTheFileCanHoldAreDamage) {
    // One card of a small file: a reference or a declared table of more entries than
    // max(2^20, the file's bytes / 8) would size a pointer table of gigabytes in the
    // copy; the reader refuses the card with its damaged-file status before that.
    struct Case {
        // A null reason marks a card within the limit, for which no message is looked for.
        std::string card;
        std::int32_t status;
        const char* reason;
    };
    // These files are tiny, so the limit is 2^20 = 1048576 entries. Reference 1048577 is refused
    // and 1048576 accepted. For tables the product of the sizes counts: 50000 * 50000 is far
    // beyond it, while 1000 * 1000 = 1000000 passes, and the read then fails at the missing end
    // card.
    const Case cases[] = {
        {"GCOORD    1.00000000E+09  0.00000000E+00  0.00000000E+00  0.00000000E+00", -7326, "Reference beyond"},
        {"GNODE     1.00000000E+00  2.00000000E+09  6.00000000E+00  1.23456000E+05", -7326, "Reference beyond"},
        {"GELREF1   1.04857700E+06  1.00000000E+00  0.00000000E+00  0.00000000E+00", -7326, "Reference beyond"},
        {"RVSTRESS -4.00000000E+00  1.20000000E+01  2.00000000E+09  3.00000000E+00", -7326, "Pointer table beyond"},
        {"RVSTRESS -4.00000000E+00  1.02000000E+02  5.00000000E+04  5.00000000E+04", -7326, "Pointer table beyond"},
        // Within the smallest limit every file has: read as before.
        {"GCOORD    1.04857600E+06  0.00000000E+00  0.00000000E+00  0.00000000E+00", 0, nullptr},
        {"RVSTRESS -4.00000000E+00  1.02000000E+02  1.00000000E+03  1.00000000E+03", -7301, nullptr},
    };
    for (const Case& c : cases) {
        write_lines("refs.bxf", {c.card});
        read_file("refs.bxf", true);
        const Card got = get();
        EXPECT_EQ(got.ierr, c.status) << c.card;
        if (c.reason != nullptr) {
            EXPECT_NE(printed().find(c.reason), std::string::npos) << c.card;
            EXPECT_NE(printed().find("Error reading formatted results file."), std::string::npos);
        }
    }
    // The same on an unformatted file, with the unformatted reader's status.
    platform::close_unit(kUnit);
    write_file("refs.bxu", false);
    // This write succeeds, so the oversized reference does reach the file and the refusal below
    // comes from the reader.
    ASSERT_EQ(put("GCOORD", words({5, 1.0e9, 0, 0, 0})), 0);
    read_file("refs.bxu", false);
    EXPECT_EQ(get().ierr, -7327);
}

TEST_F(InterfaceFileTest, TablesOfACopyAreBoundedByTheInputFile) {
    // The writer side of a copy from a small interface file into a direct-access file:
    // a reference or a declared size beyond what the input can hold is refused before
    // a table is sized by it, so the output stays small.
    write_lines("small.bxf", {"GCOORD    1.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00"});
    // The input must be selected before the writes, because the limit on the output's tables is
    // derived from the size of the input file.
    read_file("small.bxf", true);
    std::string st = "NEW";
    memory_.open(3, path("copy.bxn"), st);
    ASSERT_EQ(select(kUnit, kKindFormatted, 3, kKindVeblan), 0);
    EXPECT_EQ(femdb::table_entry_limit(), femdb::kMinTableLimit);
    // Reference 5.0e8 lies beyond 2^20 and is refused. The next write shows that the refusal
    // leaves the group usable for a valid reference.
    EXPECT_EQ(put("GCOORD", words({5, 5.0e8, 0, 0, 0})), -7335);
    EXPECT_EQ(put("GCOORD", words({5, 2, 0, 0, 0})), 0);
    std::int32_t ierr = 0;
    // Neither size is too large alone, but 30000 * 30000 = 900000000 entries is.
    const std::array<std::int32_t, 3> huge{30000, 30000, 0};
    PTAB73("RVSTRESS", huge, 102, ierr);
    EXPECT_EQ(ierr, -7335);
    PTCL73("GCOORD", ierr);
    EXPECT_GE(ierr, 0);
    // A table sized by the refused reference would have needed hundreds of millions of entries, so
    // this bound would expose one that had been set up before the check.
    EXPECT_LT(memory_.open_files[3].words.size(), 100000u);
}

TEST_F(InterfaceFileTest, DirectAccessOnlyRoutinesRefuseInterfaceFiles) {
    write_file("p.bxf", true);
    std::int32_t ierr = 0;
    PHED73("GNODE", 1, 1, ierr);
    EXPECT_EQ(ierr, -7308);
    EXPECT_NE(printed().find(" *** ERROR RETURN FROM PHED73, ERROR FLAG = -7308"), std::string::npos);
    DTAB73("GNODE", ierr);
    EXPECT_EQ(ierr, -7308);
    PTCL73("GNODE", ierr);  // nothing to complete: the status is left as it was
    EXPECT_EQ(ierr, -7308);
    std::int32_t iref = 0;
    CSEL73(iref, ierr);
    // The variable still held -7308 from before, so the zero shows that CSEL73 sets the status
    // itself even where it has nothing to do.
    EXPECT_EQ(ierr, 0);
    PSEL73(1, ierr);
    EXPECT_EQ(ierr, 0);
    platform::flush_unit(kUnit);
    // After the flush, a card written by one of these calls would be visible in the file.
    EXPECT_TRUE(lines_of("p.bxf").empty());
}

TEST_F(InterfaceFileTest, ReadingByKeyFromAnInterfaceFileIsImpossible) {
    write_lines("k.bxf", {"IEND                0.00"});
    read_file("k.bxf", true);
    std::vector<Word32> buf(10);
    std::int32_t nw = 0, ierr = 0;
    const std::array<std::int32_t, 1> ref = {1};
    GRES73("GNODE", nw, ref, 1, buf, 10, ierr);
    // An interface file is read in sequence, so a read by reference is refused with -7309 although
    // the file is the selected input.
    EXPECT_EQ(ierr, -7308);
}

TEST_F(InterfaceFileTest, TextRecordsOnInterfaceFiles) {
    for (const bool formatted : {true, false}) {
        femdb::reset_result_interface();
        const std::string name = formatted ? "t.bxf" : "t.bxu";
        write_file(name, formatted);
        const std::vector<std::string> names = {"Node one"};
        const std::vector<std::string> texts = {"first line of text", "second line       "};
        std::int32_t ierr = 0;
        const std::array<std::int32_t, 2> ref = {7, 0};
        // One reference, one name and two text lines go into the record; the second entry of the
        // reference array lies beyond the count of 1 passed with it.
        PTXT73("TDNODE", ref, 1, names, 1, texts, 2, ierr);
        EXPECT_EQ(ierr, 0);
        const std::vector<std::string> tlines = {std::string(72, 'a'), "short"};
        const std::array<std::int32_t, 2> ids = {1, 2};
        PTXT73("TEXT", ids, 2, {}, 0, tlines, 2, ierr);
        EXPECT_EQ(ierr, 0);
        PRES73("IEND", 1, words({0}), 1, ierr);
        read_file(name, formatted);
        Card c = get();
        EXPECT_EQ(c.name, "TDNODE");
        ASSERT_GE(c.nw, 4);
        EXPECT_EQ(femdb::int_of(c.words[1]), 7);
        // These words are integers, not reals, and pack count * 100 + length: one name of 8
        // characters gives 108, two lines of 18 give 218.
        EXPECT_EQ(femdb::int_of(c.words[2]), 108);
        EXPECT_EQ(femdb::int_of(c.words[3]), 218);
        std::string t;
        std::int64_t nc = 0;
        // The name's text piece starts at word 5, after the length, the reference and the two
        // packed counts.
        femdb::unpack_text(std::span<const Word32>(c.words).subspan(4), t, nc);
        EXPECT_EQ(t, "Node one");
        c = get();
        EXPECT_EQ(c.name, "TEXT");
        // With two identifiers the line count moves to word 4. The longest line, 72 characters,
        // has a word to itself, and the text starts at word 6.
        EXPECT_EQ(femdb::int_of(c.words[3]), 2);
        EXPECT_EQ(femdb::int_of(c.words[4]), 72);
        femdb::unpack_text(std::span<const Word32>(c.words).subspan(5), t, nc);
        EXPECT_EQ(t, std::string(72, 'a'));
        EXPECT_EQ(get().ierr, 7301);
        platform::close_unit(kUnit);
    }
}

TEST_F(InterfaceFileTest, RecordWrittenInPiecesEqualsOneWrite) {
    const std::vector<Word32> rec = words({10, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    write_file("one.bxf", true);
    ASSERT_EQ(put("HIERARCH", rec), 0);
    platform::close_unit(kUnit);
    // The second file must start from a fresh layer, so that a difference between the files can
    // come only from the way the record was written.
    femdb::reset_result_interface();
    write_file("two.bxf", true);
    std::int32_t ierr = 0;
    // The full length 10 is announced but four words are supplied, so status 7304 reports the
    // record as unfinished. Those four fill one line exactly.
    PRES73("HIERARCH", 10, rec, 4, ierr);
    EXPECT_EQ(ierr, 7304);
    std::int32_t nwr = 8;
    // The six remaining words start at word 5, which is index 4. The room of 8 exceeds what is
    // left, so this call completes the record.
    PREM73("HIERARCH", 6, {}, 0, 5, std::span<const Word32>(rec).subspan(4), nwr, ierr);
    EXPECT_EQ(ierr, 0);
    platform::close_unit(kUnit);
    EXPECT_EQ(lines_of("one.bxf"), lines_of("two.bxf"));
}

}  // namespace
}  // namespace femdb_test
