// Tests of the data-group dictionary, the look-ups and the text pieces.
#include <gtest/gtest.h>

#include "femdb/tests/femdb_test_support.hpp"

namespace femdb_test {
namespace {

// Checks the data-group dictionary, the look-ups LDGR73 and PDGR73, the text pieces of HDRD73, and
// the byte order restored by SWPC73 and TDGR73. Two small helpers gather a look-up's output
// arguments into one value, so a test can compare index, number of references, record form and
// status side by side. The look-up and swap tests need the LayerTest fixture, because their
// results depend on the selected files, the header table and the memory store; the dictionary and
// text-piece tests need no set-up.
struct Lookup {
    std::int32_t ind = 0, nref = 0, irec = 0, ierr = 0;
};
Lookup ldgr(std::string_view name) {
    Lookup l;
    LDGR73(name, l.ind, l.nref, l.irec, l.ierr);
    return l;
}
Lookup pdgr(std::string_view name) {
    Lookup l;
    PDGR73(name, l.ind, l.nref, l.irec, l.ierr);
    return l;
}

TEST(DataGroupDictionary, HoldsOneHundredFortyNamesAndTheBlankSlots) {
    int named = 0;
    for (const DataGroupEntry& e : DataGroupDictionary) named += femdb::trimmed(e.name).empty() ? 0 : 1;
    EXPECT_EQ(named, 140);
    EXPECT_EQ(DataGroupDictionary[4].name, "GNODE   ");
    EXPECT_EQ(DataGroupDictionary[4].code, 31);
    EXPECT_EQ(DataGroupDictionary[43].name, "        ");
    EXPECT_EQ(DataGroupDictionary[181].name, "TDFATDAM");
}

class LookupTest : public LayerTest {};

TEST_F(LookupTest, DictionaryNamesWithoutHeaders) {
    struct Case {
        std::string_view name;
        std::int32_t nref, irec, ierr;
    };
    // Both numbers come from the digits of the dictionary code: GNODE's 31 gives nref 1 and irec
    // 3. A known name without a header gives 7309, an unknown one 7331. Trailing blanks do not
    // matter, but a character after the eighth makes the name unknown; the empty name counts as
    // known, with zeros.
    const std::vector<Case> cases = {
        {"GNODE", 1, 3, 7309},      {"BNDISPL", 2, 5, 7309}, {"HIERARCH", 1, 0, 7309},
        {"TDNODE", 1, 4, 7309},     {"RDSTRESS", 0, 0, 7331}, {"GNODE          ", 1, 3, 7309},
        {"GNODEX", 0, 0, 7331},     {"GNODE   X", 0, 0, 7331}, {"", 0, 0, 7309},
    };
    for (const Case& c : cases) {
        const Lookup l = ldgr(c.name);
        EXPECT_EQ(l.ind, 0) << c.name;
        EXPECT_EQ(l.nref, c.nref) << c.name;
        EXPECT_EQ(l.irec, c.irec) << c.name;
        EXPECT_EQ(l.ierr, c.ierr) << c.name;
    }
}

TEST_F(LookupTest, HeadersOfTheCurrentFilesComeBeforeTheDictionary) {
    // The selection takes effect in spite of the non-zero status: the look-ups below depend on
    // file 1 being the input and file 2 the output.
    ASSERT_EQ(select(1, kKindVeblan, 2, kKindVeblan), 7341);  // MD-file 1 holds no results
    HeaderTable& t = header_table();
    t.NPTH = 3;
    // Slots count from 1 and the name array from 0. Name, file and code must all be set, since a
    // look-up matches the first two and takes nref and irec from the third.
    auto make = [&](std::int64_t slot, std::string_view name, std::int64_t file, std::int64_t code) {
        t.names[static_cast<std::size_t>(slot - 1)] = femdb::name8(name);
        femdb::header_word(femdb::header_ind(slot), kIFTAB) = file;
        femdb::header_word(femdb::header_ind(slot), kNRTAB) = code;
    };
    make(1, "GNODE", 1, 131);      // of the input file
    make(2, "RVSTRESS", 2, 102);   // of the output file
    make(3, "RVFORCES", 9, 203);   // of a third file
    Lookup l = ldgr("GNODE");
    EXPECT_EQ(l.ind, 1);
    EXPECT_EQ(l.ierr, 0);
    l = ldgr("RVSTRESS");
    // Slot 2 starts at word 19, so headers lie 18 words apart, and code 102 gives nref 2.
    EXPECT_EQ(l.ind, 19);
    EXPECT_EQ(l.nref, 2);
    l = pdgr("RVSTRESS");
    EXPECT_EQ(l.ind, 19);
    // A header of a file that is not selected gives no index in either look-up. PDGR73 still takes
    // the form from its code, 203: last digit 3, tens digit 0.
    l = ldgr("RVFORCES");
    EXPECT_EQ(l.ierr, 7331);
    l = pdgr("RVFORCES");
    EXPECT_EQ(l.ierr, 7309);
    EXPECT_EQ(l.ind, 0);
    EXPECT_EQ(l.nref, 3);
    EXPECT_EQ(l.irec, 0);
    l = pdgr("GNODE");  // the input file's header is not the output's
    EXPECT_EQ(l.ind, 0);
    EXPECT_EQ(l.ierr, 7309);
}

TEST(TextPieces, PackAndUnpack) {
    std::array<Word32, 22> w{};
    std::string gnode = "GNODE";
    std::int64_t nchar = 0, nw = 0;
    // Mode 1 packs and mode 2 unpacks. The first word is characters * 256 + words, itself
    // included: 5 * 256 + 3 = 1283.
    HDRD73(gnode, nchar, w, nw, 1);
    EXPECT_EQ(nchar, 5);
    EXPECT_EQ(nw, 3);
    EXPECT_EQ(femdb::bits_of(w[0]), 1283);
    EXPECT_EQ(w[1], 0x444f4e47u);  // "GNOD", first character in the first byte
    EXPECT_EQ(w[2], 0x20202045u);  // "E   "
    std::string empty;
    // An empty text still takes one blank word, so the first word is 0 * 256 + 2.
    HDRD73(empty, nchar, w, nw, 1);
    EXPECT_EQ(femdb::bits_of(w[0]), 2);
    EXPECT_EQ(w[1], 0x20202020u);
    std::string back(8, 'x');
    HDRD73(back, nchar, w, nw, 2);
    EXPECT_EQ(back, std::string(8, ' '));
    EXPECT_EQ(nchar, 0);
    std::string longer(100, 'a');
    // A piece is cut at 80 characters, which take 20 words plus the first: 80 * 256 + 21 = 20501.
    HDRD73(longer, nchar, w, nw, 1);
    EXPECT_EQ(nchar, 80);
    EXPECT_EQ(nw, 21);
    EXPECT_EQ(femdb::bits_of(w[0]), 20501);
}

TEST(TextPieces, InvalidPiecesUnpackToBlank) {
    std::array<Word32, 24> w{};
    w.fill(0x41414141u);
    std::string text(12, 'x');
    std::int64_t nchar = 0, nw = 0;
    w[0] = femdb::word_of_bits(8 * 256 + 3);
    HDRD73(text, nchar, w, nw, 2);
    EXPECT_EQ(text, "AAAAAAAA    ");
    EXPECT_EQ(nchar, 8);
    // Thirteen characters fit neither the three words stated, which have room for eight, nor the
    // text of twelve.
    w[0] = femdb::word_of_bits(13 * 256 + 3);
    HDRD73(text, nchar, w, nw, 2);
    EXPECT_EQ(text, std::string(12, ' '));
    EXPECT_EQ(nchar, 0);
    w[0] = femdb::word_of_bits(84 * 256 + 22);
    HDRD73(text, nchar, w, nw, 2);
    EXPECT_EQ(nchar, 0);
    // A piece longer than its words: refused, nothing read past the span.
    w[0] = femdb::word_of_bits(8 * 256 + 3);
    HDRD73(text, nchar, std::span<Word32>(w.data(), 2), nw, 2);
    EXPECT_EQ(nchar, 0);
}

class SwapTest : public LayerTest {};

TEST_F(SwapTest, CharacterWordsOfSwappedFilesAreRestored) {
    std::string st = "NEW";
    memory_.open(3, "", st);
    // The piece covers three words, so the fourth must stay as it is even when the file is
    // swapped.
    std::array<Word32, 4> w = {femdb::word_of_bits(8 * 256 + 3), 0x01020304u, 0x05060708u, 0x11111111u};
    EXPECT_EQ(SWPC73(3, w), 0);
    EXPECT_EQ(w[1], 0x01020304u);
    memory_.open_files[3].swap = 2;
    EXPECT_EQ(SWPC73(3, w), 3);
    EXPECT_EQ(w[1], 0x04030201u);
    EXPECT_EQ(w[2], 0x08070605u);
    EXPECT_EQ(w[3], 0x11111111u);
    // TDGR73: from word 5 of a code-41 group, stopping at a piece whose count is below 1.
    std::vector<Word32> rec = {0, 0, 0, 0, femdb::word_of_bits(4 * 256 + 2), 0x44434241u, 0, 0};
    TDGR73("TDNODE", 3, rec, 8);
    EXPECT_EQ(rec[5], 0x41424344u);
    std::vector<Word32> other = rec;
    // GNODE has code 31, not 41, so its words are left alone although the file is swapped.
    TDGR73("GNODE", 3, other, 8);
    EXPECT_EQ(other[5], rec[5]);
}

}  // namespace
}  // namespace femdb_test
