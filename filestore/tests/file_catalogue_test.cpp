// Tests of the file catalogue: argument checks, sector transfers, ".bak" copies and
// the byte-order detection of interface files.
#include <cstring>
#include <fstream>

#include "filestore/file_catalogue.hpp"
#include "filestore_test_support.hpp"

namespace {

using filestore::entry_index;
using filestore::word;
using filestore_test::StoreTest;

class CatalogueTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        start();
    }
    std::int64_t cat(std::int64_t f, const std::string& name, std::int64_t& istat, std::int64_t nws = 64) {
        std::int64_t mxphys = 0;
        return ICAT00(entry_index(f, 1), nws, mxphys, 20 + f, name, istat, 2);
    }
    std::string fixture(const std::string& file) {
        const std::string target = path(file);
        std::filesystem::copy_file(std::string(TARVIK_SOURCE_DIR) + "/filestore/tests/data/" + file, target);
        return target;
    }
};

TEST_F(CatalogueTest, ArgumentChecks) {
    struct Case {
        std::int64_t indu, nws, istat, iorg, iu, status;
        const char* line;
    };
    const Case cases[] = {
        {0, 64, 3, 2, 1, -1, "INDU less equal 0"},   {1, 0, 3, 2, 1, -2, "NWS less equal 0"},
        {1, 64, 4, 2, 1, -3, "Illegal ISTAT :"},     {1, 64, 3, 3, 1, -4, "Illegal IORG :"},
        {1, 64, 3, 2, -1, -5, "Negative unit number :"},
    };
    for (const Case& c : cases) {
        std::int64_t mxphys = 0, istat = c.istat;
        EXPECT_EQ(ICAT00(c.indu, c.nws, mxphys, c.iu, path("x.dat"), istat, c.iorg), c.status);
        EXPECT_NE(printed().find(c.line), std::string::npos) << c.line;
    }
    EXPECT_NE(printed().find("  ** ERROR **, ICAT00 has detected an error "), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path("x.dat")));
}

TEST_F(CatalogueTest, OpenFailureIsReported) {
    std::int64_t istat = 2;
    EXPECT_EQ(cat(1, path("missing.dat"), istat), -1);
    EXPECT_NE(printed().find("Direct access CIO OPEN failed, IOSTAT ="), std::string::npos);
    EXPECT_EQ(word(entry_index(1, 2)), 0);
}

TEST_F(CatalogueTest, EmptyOldFileHasUnknownLength) {
    std::ofstream(path("empty.dat")).close();
    std::int64_t istat = 2;
    ASSERT_EQ(cat(1, path("empty.dat"), istat), 0);
    EXPECT_EQ(istat, 0);
    EXPECT_EQ(word(entry_index(1, 1)), -1);
    ICLO00(entry_index(1, 1));
}

TEST_F(CatalogueTest, SectorTransfers) {
    std::int64_t istat = 1;
    const std::int64_t indu = entry_index(1, 1);
    ASSERT_EQ(cat(1, path("sectors.dat"), istat), 0);
    EXPECT_EQ(istat, 4);
    // 100 words are written as two sectors of 64; the pad comes from the store's own
    // buffer (the caller's vector holds exactly 100 words).
    std::vector<std::int64_t> data(100);
    for (int i = 0; i < 100; ++i) data[static_cast<std::size_t>(i)] = 1000 + i;
    EXPECT_EQ(IOUT00(indu, 100, data, 0), 128);
    EXPECT_EQ(std::filesystem::file_size(path("sectors.dat")), 128u * 8);
    EXPECT_EQ(word(indu), 128);
    // A read of 100 words at 64 is clipped to the file: 64 words.
    std::vector<std::int64_t> back(100, -1);
    EXPECT_EQ(IINP00(indu, 100, back, 64), 64);
    EXPECT_EQ(back[35], 1099);
    EXPECT_EQ(back[36], 0);
    // The end of the file, a misaligned address and a zero-word call.
    EXPECT_EQ(IINP00(indu, 64, back, 128), -3);
    EXPECT_EQ(IINP00(indu, 64, back, 3), -1);
    EXPECT_NE(printed().find("Transfer address not at start of sector : "), std::string::npos);
    EXPECT_EQ(IOUT00(indu, 0, data, 0), 0);
    EXPECT_NE(printed().find("     Warning: Called with zero words"), std::string::npos);
    // A count larger than the caller's buffer is refused.
    EXPECT_LT(IINP00(indu, 101, back, 0), 0);
    EXPECT_EQ(ICOM00(indu), 0);
    ICLO00(indu);
}

TEST_F(CatalogueTest, ShortLastSectorIsStillRead) {
    // A file of 100 words (not whole sectors): the last 36 words are data too.
    std::vector<std::int64_t> words(100);
    for (int i = 0; i < 100; ++i) words[static_cast<std::size_t>(i)] = i;
    std::ofstream(path("short.dat"), std::ios::binary).write(reinterpret_cast<const char*>(words.data()), 800);
    std::int64_t istat = 6;
    const std::int64_t indu = entry_index(1, 1);
    ASSERT_EQ(cat(1, path("short.dat"), istat), 0);
    std::vector<std::int64_t> back(64, -1);
    EXPECT_EQ(IINP00(indu, 64, back, 64), 36);
    EXPECT_EQ(back[35], 99);
    EXPECT_EQ(IINP00(indu, 64, back, 128), -3);
    ICLO00(indu);
}

TEST_F(CatalogueTest, NewFileKeepsOldOneAsBak) {
    const std::string name = path("result.bxn");
    std::ofstream(name) << "first";
    std::ofstream(name + ".bak") << "older";
    EXPECT_EQ(DAOP00(name + "  ", 1), 0);
    std::ifstream bak(name + ".bak");
    std::string text;
    bak >> text;
    EXPECT_EQ(text, "first");
    EXPECT_FALSE(std::filesystem::exists(name));
    // No old file is no error; a rename that fails is.
    EXPECT_EQ(DAOP00(name, 1), 0);
    std::filesystem::create_directories(name + ".bak.d");
    std::ofstream(path("locked.bxn")) << "x";
    std::filesystem::create_directory(path("locked.bxn.bak"));
    std::ofstream(path("locked.bxn.bak/inside")) << "x";
    EXPECT_EQ(DAOP00(path("locked.bxn"), 1), -205);
    EXPECT_NE(printed().find("DAOP00 has detected CIO Rename  error:"), std::string::npos);
}

TEST_F(CatalogueTest, SwappedInterfaceFileIsDetected) {
    const std::string name = fixture("swapped_big_endian.bxn");
    std::int64_t istat = 2;
    dhs_parameters().IPSWMD = 0;
    ASSERT_EQ(cat(2, name, istat), 0);
    EXPECT_EQ(istat, 6);
    EXPECT_EQ(CDWD01(0, 2), 2);
    std::string out = printed();
    EXPECT_NE(out.find(" File is swapped, only read access is allowed."), std::string::npos);
    EXPECT_NE(out.find(" File is swapped (autodetect)"), std::string::npos);
    ICLO00(entry_index(2, 1));
    // Opened for reading: detected, but no read-only line.
    std::filesystem::remove(path("print.txt"));
    platform::close_unit(filestore_test::kPrintUnit);
    platform::OpenSpec spec;
    spec.name = path("print.txt");
    spec.status = platform::FileStatus::kReplace;
    platform::open_unit(filestore_test::kPrintUnit, spec);
    istat = 6;
    ASSERT_EQ(cat(2, name, istat), 0);
    EXPECT_EQ(CDWD01(0, 2), 2);
    EXPECT_EQ(printed().find("only read access"), std::string::npos);
    ICLO00(entry_index(2, 1));
}

TEST_F(CatalogueTest, DetectionNeedsExtensionModeAndLargeWordZero) {
    const std::string swapped = fixture("swapped_big_endian.bxn");
    const std::string other = path("swapped.dat");
    std::filesystem::copy_file(swapped, other);
    const std::string native = fixture("native_65535.bxn");
    // The head of this store's own packet ("VEBLAN" name item, count 7), as this
    // machine writes it and as one of the other byte order does: the header unit
    // 2051 and the count reversed, the characters as they are.
    auto packet_head = [&](const std::string& name, bool foreign, std::string_view first) {
        std::string bytes(64, '\0');
        const unsigned char native_unit[4] = {3, 8, 0, 0}, foreign_unit[4] = {0, 0, 8, 3};
        std::memcpy(bytes.data(), foreign ? foreign_unit : native_unit, 4);
        std::memcpy(bytes.data() + 4, first.data(), 8);
        bytes[foreign ? 15 : 12] = 7;
        std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return name;
    };
    const std::string own_native = packet_head(path("own_native.bxn"), false, "VEBLAN  ");
    const std::string own_foreign = packet_head(path("own_foreign.bxn"), true, "VEBLAN  ");
    const std::string own_scratch = packet_head(path("own_scratch.bxn"), true, "SCRATCH ");
    const std::string not_packet = packet_head(path("not_packet.bxn"), true, "VEBLAX  ");
    struct Case {
        std::string name;
        std::int64_t mode_before;
        std::int64_t mode_after;
    };
    const Case cases[] = {
        {other, -2, -2},   // another extension
        {swapped, 0, 0},   // a mode that asks for no detection
        {native, -2, -2},  // word 0 of exactly 65,535 is native
        {swapped, 2, 2},   // 2 on entry means detect
        {own_native, -2, -2},   // the store's own packet head, native
        {own_foreign, -2, 2},   // the same head from the other byte order
        {own_scratch, -2, 2},   // another first record of the packet
        {not_packet, -2, -2},   // a reversed header unit before another name
    };
    for (const Case& c : cases) {
        CDWD01(c.mode_before == 0 ? 0 : c.mode_before, 3);
        if (c.mode_before == 0) {
            // CDWD01 cannot store 0: a fresh store with the file marked native (-1).
            start();
            CDWD01(-1, 3);
        }
        std::int64_t istat = 2;
        ASSERT_EQ(cat(3, c.name, istat), 0);
        EXPECT_EQ(CDWD01(0, 3), c.mode_before == 0 ? -1 : c.mode_after) << c.name;
        EXPECT_EQ(istat, c.mode_after == 2 ? 6 : 3) << c.name;
        ICLO00(entry_index(3, 1));
    }
}

}  // namespace
