// Tests of MD-file open and close and of the word transfers: round trips through
// every transfer kind, the control packet, refusals and damaged files.
#include <cstring>
#include <fstream>
#include <random>

#include "filestore/allocation_accounts.hpp"
#include "filestore/word_transfers.hpp"
#include "filestore_test_support.hpp"

namespace {

using filestore::entry_word;
using filestore_test::StoreTest;

// Each test opens files in a started store, moves data through the typed transfers and compares
// values, addresses and the error flag IERR. The fixture starts the store before each test, so a
// test begins at its first open. Addresses run in two scales: single transfers count 4-byte units,
// two to a word, while double and word transfers count 8-byte words. A negative IERR makes the
// transfers return at once, so a test that provokes an error sets the flag back to zero before it
// goes on. Entry word 15 serves as the open state: zero closed, negative write-protected.
class MdFileTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        start();
    }
};

// Writes a data set through every writer and checks it through every reader.
struct Pattern {
    std::vector<float> singles;
    std::vector<std::int32_t> units;
    std::vector<std::int64_t> integers;
    std::vector<double> doubles;
    std::vector<std::int64_t> words;
    // The values are chosen so that a wrong width or byte order shows. The integers leave the
    // 32-bit range from i = 1 on (34359738367), the units start negative, and the words have a
    // different value in each byte. With n = 0 the vectors stay empty, which gives a blank set to
    // read into.
    explicit Pattern(int n) {
        for (int i = 0; i < n; ++i) {
            singles.push_back(0.5f * static_cast<float>(i) - 3.0f);
            units.push_back(i * 7 - 11);
            integers.push_back((static_cast<std::int64_t>(i) << 35) - i);
            doubles.push_back(1.0 / (i + 1) - 1e9 * i);
            words.push_back(static_cast<std::int64_t>(0x0102030405060708LL) ^ i);
        }
    }
};

TEST_F(MdFileTest, EveryTransferKindReadsBackAfterReopen) {
    const std::string name = path("round.bxn");
    ASSERT_EQ(open(1, name, "NEW"), "EMPTY");
    ASSERT_EQ(dhs_parameters().IERR, 0);
    EXPECT_EQ(MDIP02(1), 2);
    const int n = 3000;  // spans several pages
    Pattern data(n);
    // The five areas are allocated before anything is written, and their addresses are kept for
    // the reads after the re-open. The two from IAMS03 count 4-byte units, the other three count
    // 8-byte words.
    const std::int64_t a_single = IAMS03(1, n);
    const std::int64_t a_odd = IAMS03(1, n);
    const std::int64_t a_int = IAMI03(1, n);
    const std::int64_t a_double = IAMD03(1, n);
    const std::int64_t a_word = IAMD03(1, n);
    ASSERT_EQ(dhs_parameters().IERR, 0);
    ASSERT_GT(a_single, 0);
    std::int64_t ipt = a_single;
    MAWS02(1, ipt, n, data.singles);
    EXPECT_EQ(ipt, a_single + n);
    ipt = a_odd + 1;  // starts on the second half of a word
    // One value fewer than allocated, because the start has moved up by one: units a_odd + 1 to
    // a_odd + n - 1 stay inside the area.
    MAWS02(1, ipt, n - 1, std::span<const std::int32_t>(data.units.data(), n - 1));
    ipt = a_int;
    MAWI02(1, ipt, n, data.integers);
    ipt = a_double;
    MAWT02(1, ipt, n, data.doubles);
    ipt = a_word;
    MAWT02(1, ipt, n, data.words);
    ASSERT_EQ(dhs_parameters().IERR, 0);
    // Closing before the reads makes them depend on what reached the file, not on pages still held
    // in buffers.
    MACL02(1);
    ASSERT_EQ(dhs_parameters().IERR, 0);

    ASSERT_EQ(open(1, name, "OLD"), "OLD");
    ASSERT_EQ(dhs_parameters().IERR, 0);
    EXPECT_EQ(MDIP02(1), 2);
    Pattern back(0);
    // The vectors need their full size before the reads, since a reader refuses a count larger
    // than the span it is given.
    back.singles.assign(n, 0);
    back.units.assign(n, 0);
    back.integers.assign(n, 0);
    back.doubles.assign(n, 0);
    back.words.assign(n, 0);
    ipt = a_single;
    MARS02(1, ipt, n, back.singles);
    ipt = a_odd + 1;
    MARS02(1, ipt, n - 1, std::span<std::int32_t>(back.units.data(), n - 1));
    ipt = a_int;
    MARI02(1, ipt, n, back.integers);
    ipt = a_double;
    MARD02(1, ipt, n, back.doubles);
    ipt = a_word;
    std::vector<double> raw(n);
    // The readers have no overload that takes raw 64-bit words, so the words come back as doubles.
    // Nothing is converted on the way, and the memcpy keeps the exact bits for the comparison.
    MARD02(1, ipt, n, raw);
    std::memcpy(back.words.data(), raw.data(), n * 8);
    ASSERT_EQ(dhs_parameters().IERR, 0);
    EXPECT_EQ(back.singles, data.singles);
    // The last element is left out on both sides because n - 1 units were written and read; its
    // place in the read buffer still holds zero.
    EXPECT_EQ(std::vector<std::int32_t>(back.units.begin(), back.units.end() - 1),
              std::vector<std::int32_t>(data.units.begin(), data.units.end() - 1));
    EXPECT_EQ(back.integers, data.integers);
    EXPECT_EQ(back.doubles, data.doubles);
    EXPECT_EQ(back.words, data.words);
    // A new allocation after the re-open does not overlap the data written before.
    EXPECT_GT(IAMD03(1, 10), a_word + n - 1);
}

TEST_F(MdFileTest, NewRenamesOldFileAndPacketRecordsWidth) {
    const std::string name = path("again.bxn");
    ASSERT_EQ(open(2, name, "NEW"), "EMPTY");
    MACL02(2);
    // The second NEW meets the file left by the first. It must come back as empty again, with the
    // earlier file moved aside under the .bak name.
    ASSERT_EQ(open(2, name, "NEW"), "EMPTY");
    MACL02(2);
    EXPECT_TRUE(std::filesystem::exists(name + ".bak"));
    // Nothing written after the packet: an old open finds the file empty.
    EXPECT_EQ(open(2, name, "OLD"), "EMPTY");
    EXPECT_EQ(MDIP02(2), 2);
    EXPECT_EQ(NWSI02(2), 1024);
    MACL02(2);
    // A closed file number reports a page length of zero, where the open one gave 1024 words.
    EXPECT_EQ(NWSI02(2), 0);
}

TEST_F(MdFileTest, FileNumbersAndOpenState) {
    const std::string name = path("num.bxn");
    // The number carries an extra 1073741824, yet the file must land in entry 3, as the checks
    // through number 3 show.
    ASSERT_EQ(open(1073741824 + 3, name, "NEW"), "EMPTY");
    EXPECT_NE(entry_word(3, 15), 0);
    // Opening an open file number is refused and leaves the file open.
    EXPECT_EQ(open(3, path("other.bxn"), "NEW"), "NEW");
    EXPECT_EQ(dhs_parameters().IERR, -208);
    dhs_parameters().IERR = 0;
    EXPECT_NE(entry_word(3, 15), 0);
    EXPECT_FALSE(std::filesystem::exists(path("other.bxn")));
    MACL02(3);
    // Closing a file that is not open is a warning.
    MACL02(3);
    // The code is positive, so it does not stop later calls: the routines test for a negative
    // flag.
    EXPECT_EQ(dhs_parameters().IERR, 209);
    EXPECT_NE(printed().find("IS NOT OPEN."), std::string::npos);
    dhs_parameters().IERR = 0;
    EXPECT_EQ(open(9, name, "OLD"), "ERROR");
    EXPECT_EQ(dhs_parameters().IERR, -202);
    dhs_parameters().IERR = 0;
    EXPECT_EQ(open(1, name, "SOMETIME"), "ERROR");
    EXPECT_LT(dhs_parameters().IERR, 0);
    dhs_parameters().IERR = 0;
    // A positive length means pages and a negative one means sectors of a direct file. Zero is
    // neither, and the open refuses it with -206.
    std::int64_t nws = 0;
    std::string st = "NEW     ";
    MAOP02(1, nws, 1, path("zero.bxn"), std::span<char>(st.data(), st.size()));
    EXPECT_EQ(dhs_parameters().IERR, -206);
    dhs_parameters().IERR = 0;
    EXPECT_EQ(open(1, path("missing.bxn"), "OLD"), "ERROR");
    EXPECT_EQ(dhs_parameters().IERR, -1);
    dhs_parameters().IERR = 0;
}

TEST_F(MdFileTest, WordTransferEdges) {
    ASSERT_EQ(open(1, path("edges.bxn"), "NEW"), "EMPTY");
    const std::int64_t a = IAMD03(1, 4);
    std::vector<std::int32_t> u = {11, 22, 33, 44};
    // Word a holds units 2a - 1 and 2a, so this address is the first half of word a and the four
    // units fill words a and a + 1.
    std::int64_t ipt = 2 * a - 1;
    MAWS02(1, ipt, 4, u);
    // The second half of the first word alone.
    std::int32_t one = 0;
    ipt = 2 * a;
    MARS02(1, ipt, 1, std::span<std::int32_t>(&one, 1));
    EXPECT_EQ(one, 22);
    EXPECT_EQ(ipt, 2 * a + 1);
    // Zero words: nothing moves, IPT stays.
    ipt = 5;
    MARS02(1, ipt, 0, std::span<std::int32_t>(&one, 1));
    EXPECT_EQ(ipt, 5);
    // Reading past the written data fails and leaves the buffer untouched.
    std::vector<double> d(4, -1.0);
    // Entry word 19 holds the last written word, so this is the first address past the data. The
    // check comes before the cache is asked, which is why the buffer keeps its -1.0.
    ipt = entry_word(1, 19) + 1;
    MARD02(1, ipt, 1, d);
    EXPECT_EQ(dhs_parameters().IERR, -3);
    EXPECT_EQ(d[0], -1.0);
    EXPECT_NE(printed().find("Attempt to read outside written data."), std::string::npos);
    dhs_parameters().IERR = 0;
    // Every routine returns at once while the error flag is negative.
    dhs_parameters().IERR = -1;
    ipt = 2 * a - 1;
    MARS02(1, ipt, 1, std::span<std::int32_t>(&one, 1));
    EXPECT_EQ(ipt, 2 * a - 1);
    dhs_parameters().IERR = 0;
    // Input errors.
    ipt = 0;
    MARD02(1, ipt, 1, d);
    EXPECT_EQ(dhs_parameters().IERR, -2);
    dhs_parameters().IERR = 0;
    ipt = 1;
    // A count of 5 against a span of 4 is turned into -1 inside the reader and is then refused as
    // an input error, the same -2 as for address 0.
    MARD02(1, ipt, 5, d);  // more than the buffer holds
    EXPECT_EQ(dhs_parameters().IERR, -2);
    dhs_parameters().IERR = 0;
    MACL02(1);
    ipt = 1;
    // After the close entry word 15 is zero, and the transfer is refused as not open.
    MAWT02(1, ipt, 1, d);
    EXPECT_EQ(dhs_parameters().IERR, -218);
    dhs_parameters().IERR = 0;
}

TEST_F(MdFileTest, AnyOnANewFileWritesNoPacket) {
    ASSERT_EQ(open(1, path("any.bxn"), "ANY"), "ANY");
    std::vector<double> d(3, 4.5);
    // Words 2000 to 2002 lie in the second page of 1024 words (1025 to 2048). The file therefore
    // ends at the end of that page, 2048 words, although three were written.
    std::int64_t ipt = 2000;
    MAWT02(1, ipt, 3, d);
    MACL02(1);
    EXPECT_EQ(dhs_parameters().IERR, 0);
    EXPECT_EQ(std::filesystem::file_size(path("any.bxn")), 2048u * 8);
    // Without a packet an old open finds no valid control record.
    EXPECT_EQ(open(1, path("any.bxn"), "OLD"), "ERROR");
    EXPECT_EQ(dhs_parameters().IERR, -204);
    dhs_parameters().IERR = 0;
}

TEST_F(MdFileTest, ReadOnlyFileRefusesWrites) {
    const std::string name = path("ro.bxn");
    ASSERT_EQ(open(1, name, "NEW"), "EMPTY");
    MACL02(1);
    open(1, name, "READ");
    ASSERT_EQ(dhs_parameters().IERR, 0);
    // The sign of entry word 15 carries the write protection. The transfer and the allocation both
    // refuse, with their own codes, and the allocation returns 0 in place of an address.
    EXPECT_LT(entry_word(1, 15), 0);
    std::vector<double> d(1, 2.0);
    std::int64_t ipt = 2000;
    MAWT02(1, ipt, 1, d);
    EXPECT_EQ(dhs_parameters().IERR, -219);
    dhs_parameters().IERR = 0;
    EXPECT_EQ(IAMD03(1, 8), 0);
    EXPECT_EQ(dhs_parameters().IERR, -319);
    dhs_parameters().IERR = 0;
}

TEST_F(MdFileTest, IntegersOfWidthOneFiles) {
    ASSERT_EQ(open(1, path("w1.bxn"), "NEW"), "EMPTY");
    // The code splits into 1001 / 1000 = 1, the integer width, and 1001 % 1000 = 1, the words per
    // value. Width 1 sends the integer transfers through a 32-bit copy.
    entry_word(1, 13) = 1001;  // 4-byte integers
    // One element more than the 1024 that a narrow transfer can convert, so that a count of 1025
    // fits the span and meets the conversion limit instead of the buffer check.
    std::vector<std::int64_t> v(1025);
    for (int i = 0; i < 1025; ++i) v[static_cast<std::size_t>(i)] = i - 512;
    const std::int64_t a = IAMI03(1, 1024);
    std::int64_t ipt = a;
    MAWI02(1, ipt, 1024, v);
    EXPECT_EQ(dhs_parameters().IERR, 0);
    EXPECT_EQ(ipt, a + 1024);
    std::vector<std::int64_t> back(1025, 0);
    ipt = a;
    MARI02(1, ipt, 1024, back);
    EXPECT_EQ(std::vector<std::int64_t>(back.begin(), back.end() - 1), std::vector<std::int64_t>(v.begin(), v.end() - 1));
    ipt = a;
    MARI02(1, ipt, 1025, back);
    EXPECT_EQ(dhs_parameters().IERR, -9);
    dhs_parameters().IERR = 0;
    // 2 to the power 40 does not fit into 32 bits. The writer refuses it with -9 instead of
    // cutting it off, and the pointer stays at a for the next call.
    std::vector<std::int64_t> big = {std::int64_t{1} << 40};
    ipt = a;
    MAWI02(1, ipt, 1, big);
    EXPECT_EQ(dhs_parameters().IERR, -9);
    dhs_parameters().IERR = 0;
    // Width code 3 is neither of the widths the writer knows nor zero, so it reports damaged
    // control information.
    entry_word(1, 13) = 3001;
    MAWI02(1, ipt, 1, big);
    EXPECT_EQ(dhs_parameters().IERR, -8);
    dhs_parameters().IERR = 0;
    // Puts width code 2 with one word per value back into the entry before the test ends with the
    // file still open.
    entry_word(1, 13) = 2001;
}

TEST_F(MdFileTest, DirectFilesUseWholeSectors) {
    const std::string name = path("direct.dat");
    // A negative length opens a direct file, here with sectors of 64 words. Each transfer must
    // then start at word 1, 65, 129 and so on.
    std::int64_t nws = -64;
    std::string st = "NEW     ";
    MAOP02(1, nws, 0, name, std::span<char>(st.data(), st.size()));
    ASSERT_EQ(dhs_parameters().IERR, 0);
    EXPECT_EQ(nws, -64);
    std::vector<double> d(100);
    for (int i = 0; i < 100; ++i) d[static_cast<std::size_t>(i)] = i * 1.5;
    std::int64_t ipt = 1;
    // 100 words do not fill two sectors, so 128 words go to the file and the last 28 of them are
    // zeros.
    MAWT02(1, ipt, 100, d);
    ASSERT_EQ(dhs_parameters().IERR, 0);
    // A later write of one sector keeps the words after it.
    std::vector<double> one(1, -9.0);
    // Word 65 starts the second sector. Writing one value there reads the sector first, replaces
    // its first word and writes 64 words back, so back[65] and back[99] must keep their old
    // values.
    ipt = 65;
    MAWT02(1, ipt, 1, one);
    std::vector<double> back(100);
    ipt = 1;
    MARD02(1, ipt, 100, back);
    EXPECT_EQ(back[64], -9.0);
    EXPECT_EQ(back[65], 65 * 1.5);
    EXPECT_EQ(back[99], 99 * 1.5);
    // Word 2 is not the start of a sector, (2 - 1) % 64 = 1, so the read is refused with -5.
    ipt = 2;
    MARD02(1, ipt, 1, back);
    EXPECT_EQ(dhs_parameters().IERR, -5);
    dhs_parameters().IERR = 0;
    MACL02(1);
    // No control packet: the first word is the first value.
    std::ifstream in(name, std::ios::binary);
    double first = -1;
    in.read(reinterpret_cast<char*>(&first), 8);
    EXPECT_EQ(first, 0.0);
}

TEST_F(MdFileTest, SwappedFileIsReadInNativeOrder) {
    const std::string name = path("swapped.bxn");
    // The test works on a copy in its own directory, so the stored data file is not opened by the
    // store.
    std::filesystem::copy_file(std::string(TARVIK_SOURCE_DIR) + "/filestore/tests/data/swapped_big_endian.bxn", name);
    std::int64_t nws = -1;
    std::string st = "OLD     ";
    MAOP02(1, nws, 0, name, std::span<char>(st.data(), st.size()));
    ASSERT_EQ(dhs_parameters().IERR, 0);
    EXPECT_TRUE(filestore::md_file_swapped(1));
    // The open was asked for OLD, not READ, yet a file in the other byte order comes up
    // write-protected.
    EXPECT_LT(entry_word(1, 15), 0);
    bool notice = false;
    for (const std::string& line : messages())
        if (line.find("Only Reading is allowed from existing file") != std::string::npos) notice = true;
    EXPECT_TRUE(notice);
    std::vector<double> d(8);
    std::int64_t ipt = 3;
    MARD02(1, ipt, 8, d);
    EXPECT_EQ(d, (std::vector<double>{1.5, -2.25, 3.0e10, 0.0, 1.0 / 3.0, -7.0, 42.0, 6.25}));
    std::vector<std::int32_t> i32(8);
    // Unit 21 is the first half of word 11, (21 - 1) / 2 + 1, just after the eight doubles in
    // words 3 to 10. The singles follow at unit 29, word 15.
    ipt = 21;
    MARS02(1, ipt, 8, i32);
    EXPECT_EQ(i32, (std::vector<std::int32_t>{1, -2, 3, 65536, 100000, -7, 8, 123456789}));
    std::vector<float> f(4);
    ipt = 29;
    MARS02(1, ipt, 4, f);
    EXPECT_EQ(f, (std::vector<float>{0.5f, -1.25f, 3.0f, 1.0e6f}));
    std::vector<std::int64_t> w(1);
    ipt = 1;
    MARI02(1, ipt, 1, w);
    EXPECT_EQ(w[0], 2);
    std::vector<double> x(1, 1.0);
    // The refusal must come from the write protection: the sign of the limit is tested before the
    // address is compared with it.
    ipt = 17;
    MAWT02(1, ipt, 1, x);
    EXPECT_EQ(dhs_parameters().IERR, -219);
    dhs_parameters().IERR = 0;
}

std::int32_t chars(const char* four);

// A 4-byte unit as a machine of the other byte order writes a number.
std::int32_t foreign(std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    // For example 2051, 0x00000803, becomes 0x03080000. The shifts work on an unsigned value, so a
    // negative number drags no sign bits along. Applying the function twice gives the number back.
    u = (u >> 24) | ((u >> 8) & 0xff00u) | ((u << 8) & 0xff0000u) | (u << 24);
    return static_cast<std::int32_t>(u);
}

TEST_F(MdFileTest, ForcedSwapReadsForeignPacketAndSingles) {
    // A paged file from a machine of the other byte order: numbers reversed in each
    // 4-byte unit, characters in their own order; four singles at word 1025.
    const std::string name = path("foreign.bxn");
    // 1026 words are the full first page of 1024 and two words more, room for the four singles at
    // words 1025 and 1026.
    std::vector<std::int32_t> units(2 * 1026, 0);
    const std::int32_t head = foreign(2051);
    const std::int32_t packet[] = {head, chars("VEBL"), chars("AN  "), foreign(7), foreign(2 * 1026), foreign(1),
                                   foreign(2), foreign(1026), 0, 0,
                                   head, chars("IEND"), chars("    "), foreign(5), 0, 0, 0, 0};
    std::copy(std::begin(packet), std::end(packet), units.begin());
    const std::vector<float> v = {1.0f, -2.0f, 0.25f, 1e-3f};
    for (std::size_t i = 0; i < v.size(); ++i) {
        std::int32_t bits;
        std::memcpy(&bits, &v[i], 4);
        // Index 2048 counts from zero and is unit 2049, the first half of word 1025; the read
        // below uses 2 * 1025 - 1, the same place.
        units[2 * 1024 + i] = foreign(bits);
    }
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(units.data()), static_cast<std::streamsize>(units.size() * 4));
    // The swap has to be forced before the open, because the open already reads the control
    // packet.
    CDWD01(1, 1);  // forced
    EXPECT_EQ(open(1, name, "OLD"), "OLD");
    ASSERT_EQ(dhs_parameters().IERR, 0);
    EXPECT_EQ(MDIP02(1), 2);
    EXPECT_EQ(entry_word(1, 19), 1026);
    std::vector<float> back(4);
    std::int64_t ipt = 2 * 1025 - 1;
    MARS02(1, ipt, 4, back);
    EXPECT_EQ(back, v);
    EXPECT_LT(entry_word(1, 15), 0);
}

// Writes raw 4-byte units at the start of a file.
void write_units_file(const std::string& name, const std::vector<std::int32_t>& units) {
    std::vector<std::int32_t> page(units);
    // Pads with zeros to 2048 units, one page of 1024 words, so a short packet is followed by
    // zeros and not by the end of the file.
    page.resize(2048, 0);
    std::ofstream(name, std::ios::binary).write(reinterpret_cast<const char*>(page.data()), static_cast<std::streamsize>(page.size() * 4));
}

std::int32_t chars(const char* four) {
    std::int32_t u;
    // Copies the four characters in memory order, so the unit looks the same on either kind of
    // machine. The argument must have at least four characters; shorter names are filled with
    // blanks.
    std::memcpy(&u, four, 4);
    return u;
}

TEST_F(MdFileTest, DamagedPacketsEndTheOpen) {
    const std::int32_t veblan_head = 2051;
    const std::vector<std::int32_t> veblan = {veblan_head, chars("VEBL"), chars("AN  "), 7, 4096, 1, 2, 2048, 0, 0};
    // Puts a further record behind an intact first one, so the damage is met by the walk through
    // the records and not at the head.
    auto with = [&](std::vector<std::int32_t> tail) {
        std::vector<std::int32_t> u = veblan;
        u.insert(u.end(), tail.begin(), tail.end());
        return u;
    };
    struct Case {
        const char* what;
        std::vector<std::int32_t> units;
    };
    const Case cases[] = {
        {"bad name header", {0, 0, 0, 0}},
        {"bad first count", {veblan_head, chars("VEBL"), chars("AN  "), 11}},
        {"unknown integer width", {veblan_head, chars("VEBL"), chars("AN  "), 7, 4096, 1, 5, 2048, 0, 0}},
        {"record length zero", with({veblan_head, chars("FILE"), chars("NAME"), 0})},
        {"IEXT loop", with({veblan_head, chars("IEXT"), chars("    "), 3, 11, 0})},
        {"end beyond the limit", {veblan_head, chars("VEBL"), chars("AN  "), 7, 0, 1, 2, 0, 0x7fffffff, 0}},
        {"no IEND: walk runs past written data", with({veblan_head, chars("FILE"), chars("NAME"), 1000})},
    };
    for (const Case& c : cases) {
        // The position in the table gives each case its own file name. It works because c refers
        // to the table element itself and is not a copy.
        const std::string name = path(std::string("damaged_") + std::to_string(&c - cases) + ".bxn");
        write_units_file(name, c.units);
        EXPECT_EQ(open(1, name, "OLD"), "ERROR") << c.what;
        EXPECT_LT(dhs_parameters().IERR, 0) << c.what;
        dhs_parameters().IERR = 0;
        // A failed open must leave number 1 closed, otherwise the next case would be refused as
        // already open.
        EXPECT_EQ(entry_word(1, 15), 0) << c.what;
    }
}

}  // namespace

// The page views of the record reads: the words of the page that holds an address,
// as written, from either half of a word, up to the page's end or the written
// data's; none for a file in the foreign byte order (its words need turning), an
// address beyond the written data or a traced store, so that the caller's own read
// takes those and reports.
TEST_F(MdFileTest, PageViewsHoldTheWrittenWordsOfOnePage) {
    const std::string name = path("views.bxn");
    ASSERT_EQ(open(1, name, "NEW"), "EMPTY");
    const int n = 5000;  // several pages of NWR words
    Pattern data(n);
    const std::int64_t at = IAMS03(1, n);
    std::int64_t ipt = at;
    MAWS02(1, ipt, n, std::span<const std::int32_t>(data.units.data(), n));
    ASSERT_EQ(dhs_parameters().IERR, 0);
    const std::int64_t page_units = 2 * dhs_parameters().NWR;
    struct Case {
        const char* name;
        std::int64_t offset;  // units from the first written one
    };
    const Case cases[] = {{"first unit", 0}, {"second half of a word", 1}, {"last unit of a page", -1},
                          {"middle", 2345}, {"last unit written", n - 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An offset of -1 is a mark for the last unit of the page that holds the first one. With
        // 2048 units to a page, a start at 2049 gives (2048 / 2048 + 1) * 2048 = 4096.
        const std::int64_t unit = c.offset >= 0 ? at + c.offset : ((at - 1) / page_units + 1) * page_units;
        std::int64_t count = 0;
        const std::int32_t* view = filestore::view_singles(1, unit, count);
        ASSERT_NE(view, nullptr);
        // No further than the page's end, nor than the words written.
        EXPECT_GE(count, 1);
        // The view may reach from the unit itself to the end of its page: with 2048 units to a
        // page, unit 2050 leaves 2048 - 1 = 2047.
        EXPECT_LE(count, page_units - (unit - 1) % page_units);
        // The written mark counts whole words, so the view may show one unit beyond the last one
        // written. The loop below stops at n for the same reason.
        EXPECT_LE(unit + count, at + n + 1);
        for (std::int64_t k = 0; k < count && unit - at + k < n; ++k)
            ASSERT_EQ(view[k], data.units[static_cast<std::size_t>(unit - at + k)]) << k;
    }
    std::int64_t count = 0;
    EXPECT_EQ(filestore::view_singles(1, at + 4 * page_units + n, count), nullptr);
    const std::int64_t quiet = dhs_parameters().IPSWMD;
    // A switch above zero turns tracing on, and the view then steps back so that the caller's read
    // writes the trace lines.
    dhs_parameters().IPSWMD = 1;
    EXPECT_EQ(filestore::view_singles(1, at, count), nullptr);
    dhs_parameters().IPSWMD = quiet;
    // A refused view is not an error, and the flag must stay zero so that the caller can go on
    // with an ordinary read.
    EXPECT_EQ(dhs_parameters().IERR, 0);
}

TEST_F(MdFileTest, AFileInTheForeignByteOrderHasNoPageViews) {
    const std::string name = path("swapped_view.bxn");
    std::filesystem::copy_file(std::string(TARVIK_SOURCE_DIR) + "/filestore/tests/data/swapped_big_endian.bxn", name);
    std::int64_t nws = -1;
    std::string st = "OLD     ";
    MAOP02(1, nws, 0, name, std::span<char>(st.data(), st.size()));
    ASSERT_EQ(dhs_parameters().IERR, 0);
    std::int64_t count = 0;
    // Both kinds of view must refuse: they point at the stored bytes, and a view has no place
    // where the bytes could be turned.
    EXPECT_EQ(filestore::view_singles(1, 21, count), nullptr);
    EXPECT_EQ(filestore::view_ints(1, 1, count), nullptr);
    EXPECT_EQ(dhs_parameters().IERR, 0);
}
