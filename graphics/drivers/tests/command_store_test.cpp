// graphics/drivers/tests/command_store_test.cpp
//
// The command-store file: two pictures read back by an independent reader written
// in Fortran and compared with the orders the driver was sent; the coordinate
// trimming, records across the 280-word boundary, the empty picture, the zeros after
// the last order, the whole file name, a run that is not interactive and has no
// name, and a write that fails.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/drivers/command_store/command_store_driver.hpp"
#include "graphics/drivers/driver_table.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/kernel/stored_segments.hpp"
#include "graphics/kernel/tests/graphics_test_support.hpp"
#include "graphics/kernel/transformations.hpp"
#include "platform/sys/system.hpp"

using namespace graphics_test;

namespace {

constexpr std::int32_t kType = 8;
// One marker word and 279 words of orders, which is why the tests below divide and cut at 279.
constexpr std::int32_t kRecordWords = 280;
// The letters are packed from the low byte up, so on a little-endian machine the record starts
// with the bytes S, Z, E, L.
constexpr std::int32_t kMarker = 'S' | ('Z' << 8) | ('E' << 16) | ('L' << 24);

using Order = std::vector<std::int32_t>;

// The orders the driver is sent, kept by an entry that hands everything on.
std::vector<Order>& sent() {
    // The driver entry is a plain function with no object to keep state in, so the list is a
    // static that SetUp() clears for each test.
    static std::vector<Order> orders;
    return orders;
}

// Takes the place of the driver's entry in the driver table. Only requests of kind 2 with a
// nonzero order word are noted, and every request is passed on.
void teeing_entry(std::int32_t& kind) {
    const ZelgPackageState& s = graphics::zelg_state();
    if (kind == 2 && s.orderWord() != 0) {
        Order o{s.orderWord()};
        // orderLength counts the order word itself, so a length of 4 means the word and three data
        // words. The copy is made before the driver sees the request.
        for (std::int32_t i = 1; i < s.orderLength; ++i) o.push_back(s.orderData(i));
        sent().push_back(o);
    }
    graphics::command_store_entry(kind);
}

// The records of a file, each its 280 words; false when a frame is broken.
bool read_records(const std::string& path, std::vector<std::vector<std::int32_t>>& records) {
    std::ifstream in(path, std::ios::binary);
    for (;;) {
        std::uint32_t head = 0, tail = 0;
        // The file ending where a record would start is the regular end. A file that cannot be
        // opened also gives true with no records, so the tests check the count as well.
        if (!in.read(reinterpret_cast<char*>(&head), 4)) return true;
        // Each record is framed by its byte length, 4 * 280 = 1120, once before and once after the
        // words.
        if (head != 4 * kRecordWords) return false;
        std::vector<std::int32_t> words(kRecordWords);
        in.read(reinterpret_cast<char*>(words.data()), head);
        in.read(reinterpret_cast<char*>(&tail), 4);
        if (!in || head != tail) return false;
        records.push_back(std::move(words));
    }
}

std::string read_with_fortran(const std::string& path) {
    // The single quotes keep a path with blanks together as one argument for the shell.
    const std::string command = std::string(COMMAND_STORE_READER) + " '" + path + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string out;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) out += buffer.data();
    const int status = ::pclose(pipe);
    // A reader that fails leaves its status in the text, so the comparison with the expected
    // listing cannot pass.
    if (status != 0) out += "EXIT " + std::to_string(status);
    return out;
}

class CommandStore : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        graphics::install_drivers();
        graphics::reset_command_store();
        // Bound after install_drivers(), so the slot of type 8 leads to the recording entry for
        // the whole test.
        graphics::bind_driver_entry(graphics::slot_of_type(kType), &teeing_entry);
        sent().clear();
        path_ = (dir_ / "picture.cmds").string();
    }
    void TearDown() override {
        graphics::reset_command_store();
        GraphicsTest::TearDown();
    }

    void open_device(std::int32_t trim_option = 0) {
        // With zero NITOPT is not called at all, which leaves the driver to its default; otherwise
        // only the third option is set.
        if (trim_option != 0) {
            const std::array<std::int32_t, 3> options = {0, 0, trim_option};
            NITOPT(options, 3);
        }
        // The file name has to be given before NITDEV, which opens the device.
        ASSERT_EQ(PLTFIL(kType, path_), 99);
        NITDEV(kType);
    }

    // The order stream of the file: words 2 to 280 of every record.
    std::vector<std::int32_t> stream() {
        std::vector<std::vector<std::int32_t>> records;
        EXPECT_TRUE(read_records(path_, records));
        std::vector<std::int32_t> out;
        for (const auto& r : records) {
            EXPECT_EQ(r[0], kMarker);
            out.insert(out.end(), r.begin() + 1, r.end());
        }
        return out;
    }

    std::string path_;
};

TEST_F(CommandStore, TwoPicturesReadBackByAnIndependentReaderAreTheOrdersSent) {
    open_device();
    const std::array<float, 4> window = {0.0f, 10.0f, 0.0f, 10.0f};
    WINDW(window);
    for (std::int32_t picture = 1; picture <= 2; ++picture) {
        OPNPIC(picture);
        BGNGRP(3);
        COLSEL(picture + 1);
        // Sixty pairs of positions, 120 orders of three stored words for each picture, are about
        // 720 words in all. That passes the 558 words of two records, so the file must run into a
        // third.
        for (int i = 0; i < 60; ++i) {
            PNTC2(static_cast<float>(i) / 6.0f, 1.0f, 0);
            PNTC2(static_cast<float>(i) / 6.0f, 9.0f, 1);
        }
        TXFONT(0);
        PNTC2(2.0f, 5.0f, 0);
        TXTOUT("Picture with a text", 19);
        MRKDRW(3);
        const std::array<float, 3> x = {1.0f, 4.0f, 2.0f}, y = {1.0f, 1.0f, 3.0f};
        PLYTBR(x, y, 3, 1);
        ENDGRP();
        CLSPIC();
    }
    RLSDEV(kType);
    ASSERT_TRUE(reports().empty());
    EXPECT_EQ(graphics::command_store_write_status(), 0);

    std::ostringstream expected;
    std::int32_t words = 0;
    // Takes each order by value, because the trimming below changes it and sent() should stay as
    // recorded.
    for (Order o : sent()) {
        // The low four bits of the order word are its first number, and 5 marks a coordinate
        // order. 53 becomes 53 + 1024 = 1077, and its four words shrink to three.
        if ((o[0] & 15) == 5) {  // trimmed: bit 10 set, no z
            o[0] += 1024;
            o.pop_back();
        }
        words += static_cast<std::int32_t>(o.size());
        expected << "ORDER " << o[0] << ' ' << o.size() - 1;
        for (std::size_t i = 1; i < o.size(); ++i) expected << ' ' << o[i];
        expected << '\n';
    }
    // Full records are written as they fill; the release writes the one being
    // filled, even when it holds only the marker.
    const std::int32_t records = words / 279 + 1;
    // Guards the test itself: with fewer records it would hardly exercise the boundaries. By the
    // formula, 557 words give 2 records and 558 give 3, the last with only its marker.
    ASSERT_GE(records, 3);
    expected << "RECORDS " << records << " MARKERS " << records << '\n';
    EXPECT_EQ(read_with_fortran(path_), expected.str());
}

TEST_F(CommandStore, ACoordinateOrderIsTrimmedUnlessTheThirdOptionIsOne) {
    struct Case {
        std::int32_t option;
        Order stored;
    };
    // The stream holds integers, so the reals are compared by their bit patterns, with no rounding
    // involved.
    const std::int32_t x = std::bit_cast<std::int32_t>(0.25f), y = std::bit_cast<std::int32_t>(0.75f),
                       z = std::bit_cast<std::int32_t>(0.5f);
    // 53 is 5 + 3 * 16, the order (5, 3) sent below. Trimming adds 1024 and drops z.
    for (const Case& c : {Case{0, {53 + 1024, x, y}}, Case{1, {53, x, y, z}}}) {
        SCOPED_TRACE(c.option);
        // Both cases run in one test, so the package and the store are reset to keep the first
        // case's options and open file out of the second.
        graphics::reset_package();
        graphics::reset_command_store();
        open_device(c.option);
        OPNPIC(1);
        const std::array<float, 3> p = {0.25f, 0.75f, 0.5f};
        G1ORDD(5, 3, std::span<const float>(p), 3);
        CLSPIC();
        RLSDEV(kType);
        const std::vector<std::int32_t> s = stream();
        // The picture begins with its order (10, 1) and "B" is no order.
        ASSERT_GE(s.size(), 1 + c.stored.size());
        // 10 + 1 * 16 = 26, the order that opens the picture; the coordinate order must follow it
        // directly.
        EXPECT_EQ(s[0], 10 + 16);
        EXPECT_EQ(Order(s.begin() + 1, s.begin() + 1 + static_cast<long>(c.stored.size())), c.stored);
    }
}

TEST_F(CommandStore, OrdersRunOnAcrossTheRecordBoundaryAndTheLastRecordEndsInZeros) {
    open_device();
    OPNPIC(1);
    // 10/1, then draws of four words (trimmed to three) across the first record's end.
    for (int i = 0; i < 150; ++i) PNTC2(static_cast<float>(i % 10) / 10.0f, 0.5f, 1);
    CLSPIC();
    RLSDEV(kType);
    std::vector<std::vector<std::int32_t>> records;
    ASSERT_TRUE(read_records(path_, records));
    // 1 + 3 + 150 * 3 + 1 + 1 = 456 words lie between 279 and 558. After the first word and 92
    // orders of three, 277 words are used, so the next order has two words in the first record and
    // one in the second.
    ASSERT_EQ(records.size(), 2u);
    // The stream: 10/1, the first move and the draws, 10/0, the page end 8/4/255.
    std::vector<std::int32_t> expected{26};
    // Starts at 1 because the first order sent is the 26 already in the list.
    for (std::size_t i = 1; i < sent().size(); ++i) {
        Order o = sent()[i];
        if ((o[0] & 15) == 5) {
            o[0] += 1024;
            o.pop_back();
        }
        expected.insert(expected.end(), o.begin(), o.end());
    }
    ASSERT_GT(expected.size(), 279u);
    const std::vector<std::int32_t> first(records[0].begin() + 1, records[0].end());
    EXPECT_EQ(first, std::vector<std::int32_t>(expected.begin(), expected.begin() + 279));
    const std::vector<std::int32_t> rest(expected.begin() + 279, expected.end());
    EXPECT_EQ(records[1][0], kMarker);
    EXPECT_EQ(std::vector<std::int32_t>(records[1].begin() + 1, records[1].begin() + 1 + static_cast<long>(rest.size())), rest);
    // The marker and the remaining words come first; everything after them up to word 280 must be
    // zero.
    for (std::size_t i = 1 + rest.size(); i < 280; ++i) EXPECT_EQ(records[1][i], 0) << i;
    // An order of three words crosses the boundary somewhere: no order was cut short.
    EXPECT_EQ(sent().back()[0], 8 + 64 + 255 * 256);
}

TEST_F(CommandStore, AnEmptyPictureStreamGivesOneRecord) {
    open_device();
    RLSDEV(kType);
    std::vector<std::vector<std::int32_t>> records;
    ASSERT_TRUE(read_records(path_, records));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][0], kMarker);
    // 8 + 4 * 16 + 255 * 256 = 65352, directly behind the marker. Even a run without pictures
    // sends this order, so its record is not all zeros.
    EXPECT_EQ(records[0][1], 8 + 64 + 255 * 256);  // the last page end
    for (std::size_t i = 2; i < 280; ++i) EXPECT_EQ(records[0][i], 0);
}

TEST_F(CommandStore, TheWholeNameIsTheFile) {
    const std::filesystem::path folder = dir_ / "a folder with a name well beyond fifty characters in all";
    std::filesystem::create_directories(folder);
    path_ = (folder / "picture file.cmds").string();
    // Makes sure the path is long enough for a shortened name to show up as a different file.
    ASSERT_GT(path_.size(), 100u);
    open_device();
    RLSDEV(kType);
    EXPECT_TRUE(std::filesystem::exists(path_));
    // One record: 280 words of 4 bytes are 1120, plus the two length words of 4 bytes around them.
    EXPECT_EQ(std::filesystem::file_size(path_), 1128u);
}

TEST_F(CommandStore, WithoutANameARunThatIsNotInteractiveReadsNoInputAndGivesTheDeviceUp) {
    platform::SystemFacts facts;
    facts.terminal_input = false;
    platform::ScopedSystemFacts fixed(facts);
    // Standard input holds a line that must stay unread.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string line = (dir_ / "typed.cmds").string() + "\n";
    // The whole line fits into the pipe's buffer, so this write does not wait for a reader.
    ASSERT_EQ(::write(fds[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
    ::close(fds[1]);
    // Keeps the real standard input so that it can be put back after the check. The write end is
    // already closed, so the read below meets an end of file instead of waiting if the line has
    // been consumed.
    const int saved = ::dup(0);
    ::dup2(fds[0], 0);
    ::close(fds[0]);
    const int status = stop_status([] { NITDEV(kType); });
    std::string left(line.size(), '\0');
    // Reads what the driver left behind: the full line must still be there, which shows that none
    // of it was taken.
    const ssize_t n = ::read(0, left.data(), left.size());
    ::dup2(saved, 0);
    ::close(saved);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(n, static_cast<ssize_t>(line.size()));
    EXPECT_EQ(left, line);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "typed.cmds"));
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports().back()[0], 13);
    EXPECT_EQ(reports().back()[1], 3);
}

TEST_F(CommandStore, AFileThatCannotBeOpenedGivesTheDeviceUp) {
    path_ = (dir_ / "no such folder" / "picture.cmds").string();
    // PLTFIL accepts the name without complaint; the missing folder shows only when NITDEV opens
    // the device.
    ASSERT_EQ(PLTFIL(kType, path_), 99);
    EXPECT_EQ(stop_status([] { NITDEV(kType); }), 1);
    EXPECT_EQ(reports().back()[0], 13);
    EXPECT_EQ(reports().back()[1], 3);
}

TEST_F(CommandStore, ARecordThatCannotBeWrittenDropsTheOrderAndEndsTheProgram) {
    // /dev/full can be opened but fails each write for lack of space. It is a Linux device, hence
    // the skip elsewhere.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    path_ = "/dev/full";
    open_device();
    OPNPIC(1);
    const int status = stop_status([] {
        // 200 draws of three words are about 600, well over the 279 a record holds, so a full
        // record has to be written inside the loop and the failure falls within stop_status().
        for (int i = 0; i < 200; ++i) PNTC2(static_cast<float>(i % 10) / 10.0f, 0.5f, 1);
    });
    EXPECT_EQ(status, 1);
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports().back()[0], 23);
    EXPECT_EQ(reports().back()[5], -1);
    // The status remains set after the stop, so the caller can still ask for the cause.
    EXPECT_NE(graphics::command_store_write_status(), 0);
}

}  // namespace
