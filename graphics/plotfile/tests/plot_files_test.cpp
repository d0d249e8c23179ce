// graphics/plotfile/tests/plot_files_test.cpp
//
// The plot-file services: whole file names, writes in pieces of 80 bytes, a write
// failure latched until the close reports it, reading plotter replies, the clock
// texts from a fixed clock, the pause rule and the word registry with its bounds.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/plotfile/plot_files.hpp"
#include "platform/stop/program_stop.hpp"
#include "platform/sys/system.hpp"
#include "services/tests/message_capture.hpp"

namespace {

// Exercises the services against real files, pipes and a device, and swaps in recording functions
// where the write sizes or pauses themselves are of interest. Text is widened to one character per
// word before it goes in and narrowed again for comparison. The recorders and the word registry
// are process-wide, so the fixture clears them around each test and puts the system calls back
// afterwards.
std::vector<std::int32_t> words_of(const std::string& text) {
    std::vector<std::int32_t> w;
    for (unsigned char c : text) w.push_back(c);
    return w;
}

// The replaceable calls are plain function pointers and cannot capture anything, so the recorders
// keep their lists in function-local statics.
std::vector<std::size_t>& write_sizes() {
    static std::vector<std::size_t> sizes;
    return sizes;
}

// Records the size and still performs the write, so a test can check the file's length too.
ssize_t recording_write(int fd, const void* data, std::size_t size) {
    write_sizes().push_back(size);
    return ::write(fd, data, size);
}

std::vector<std::int32_t>& pauses() {
    static std::vector<std::int32_t> p;
    return p;
}

void recording_sleep(std::int32_t milliseconds) { pauses().push_back(milliseconds); }

class PlotFiles : public services_test::MessageFixture {
protected:
    void SetUp() override {
        MessageFixture::SetUp();
        // Handles are positions in the registry, so an empty one makes them start at 1 again in
        // each test.
        graphics::reset_word_registry();
        write_sizes().clear();
        pauses().clear();
    }
    void TearDown() override {
        // Null selects the built-in calls; without this a recorder would stay installed for the
        // following tests.
        graphics::set_plot_write_call(nullptr);
        graphics::set_plot_sleep_call(nullptr);
        graphics::reset_word_registry();
        MessageFixture::TearDown();
    }
    std::int32_t open(const std::string& name) {
        const auto w = words_of(name);
        return ZGOPEN(w, static_cast<std::int32_t>(w.size()));
    }
};

TEST_F(PlotFiles, NamesAreUsedWhole) {
    const std::string with_blank = (dir_ / "plot file.eps").string();
    // 150 characters in the last component, longer than one 80-byte buffer but within the usual
    // 255-byte limit for a file name.
    const std::string long_name = (dir_ / std::string(150, 'p')).string();
    for (const std::string& name : {with_blank, long_name}) {
        SCOPED_TRACE(name);
        const std::int32_t h = open(name);
        ASSERT_GE(h, 0);
        EXPECT_EQ(ZGWRIT(h, words_of("ok"), 2), 2);
        EXPECT_EQ(ZGCLOS(h), 0);
        EXPECT_TRUE(std::filesystem::exists(name));
        EXPECT_EQ(std::filesystem::file_size(name), 2u);
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "plot"));  // no file cut at the blank
    // Creating a file does not create its directory, so the open itself fails here; the empty name
    // below is refused before any system call.
    EXPECT_EQ(open((dir_ / "missing" / "x.eps").string()), -1);
    EXPECT_EQ(open(""), -1);
}

TEST_F(PlotFiles, AnExistingFileIsTruncated) {
    const std::string name = (dir_ / "old.plt").string();
    // 28 bytes, so the final size of 3 can only come about when the old content is dropped at the
    // open.
    std::ofstream(name) << "an older plot that is longer";
    const std::int32_t h = open(name);
    ASSERT_GE(h, 0);
    ZGWRIT(h, words_of("new"), 3);
    ASSERT_EQ(ZGCLOS(h), 0);
    EXPECT_EQ(std::filesystem::file_size(name), 3u);
    EXPECT_EQ(std::filesystem::status(name).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::others_read);
}

TEST_F(PlotFiles, WritesGoInPiecesOf80Bytes) {
    graphics::set_plot_write_call(&recording_write);
    struct Case {
        std::int32_t count;
        std::vector<std::size_t> pieces;
    };
    // 200 splits into 80 + 80 + 40, and 81 shows a last piece of one byte. Zero and negative
    // counts must make no write call at all, not one of size 0.
    const Case cases[] = {{80, {80}}, {81, {80, 1}}, {200, {80, 80, 40}}, {0, {}}, {-3, {}}};
    const std::string name = (dir_ / "pieces.plt").string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        write_sizes().clear();
        const std::int32_t h = open(name);
        ASSERT_GE(h, 0);
        // Longer than any count in the table, so no case runs short of words and latches a failure
        // that way.
        const std::vector<std::int32_t> chars(300, 'x');
        EXPECT_EQ(ZGWRIT(h, chars, c.count), std::max(c.count, 0));
        EXPECT_EQ(write_sizes(), c.pieces);
        ASSERT_EQ(ZGCLOS(h), 0);
        EXPECT_EQ(std::filesystem::file_size(name), static_cast<std::uintmax_t>(std::max(c.count, 0)));
    }
}

TEST_F(PlotFiles, AFailedWriteIsLatchedAndTheCloseFails) {
    // A full device.
    if (std::filesystem::exists("/dev/full")) {
        // On Linux this device opens normally and refuses each write for lack of space, which
        // gives a failure without filling a disk.
        const std::int32_t h = open("/dev/full");
        ASSERT_GE(h, 0);
        EXPECT_EQ(ZGWRIT(h, words_of("lost"), 4), 4);  // the caller goes on
        EXPECT_TRUE(graphics::plot_write_failed(h));
        EXPECT_EQ(ZGWRIT(h, words_of("more"), 4), 4);
        // The two writes reported their full counts, so this is the first result that shows the
        // caller the loss.
        EXPECT_EQ(ZGCLOS(h), -1);
    }
    // A pipe closed at the far end.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    // Writing to a pipe without a reader raises SIGPIPE, which ends the process by default.
    // Ignored, the write fails with an error instead, and the old handler is put back right after.
    void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);
    // This descriptor did not come from ZGOPEN; the failed write itself creates the table entry
    // that the close then finds.
    EXPECT_EQ(ZGWRIT(fds[1], words_of("into the void"), 13), 13);
    std::signal(SIGPIPE, previous);
    EXPECT_TRUE(graphics::plot_write_failed(fds[1]));
    EXPECT_EQ(ZGCLOS(fds[1]), -1);
    // The latch belongs to the handle: a new file on the same handle starts clean.
    const std::int32_t h = open((dir_ / "clean.plt").string());
    // The system hands out the lowest free descriptor, so a number that failed earlier in this
    // test can come back here.
    ASSERT_GE(h, 0);
    EXPECT_FALSE(graphics::plot_write_failed(h));
    EXPECT_EQ(ZGCLOS(h), 0);
}

TEST_F(PlotFiles, RepliesAreReadUpToTheNewline) {
    struct Case {
        std::string input;
        std::int32_t maximum;
        std::string line;
    };
    // Covers a line cut at the maximum, text after the newline, a carriage return kept as a
    // character, and input ending without a newline. The 200 characters need several 80-byte
    // reads, and the maximum of 100 is reached inside the second.
    const Case cases[] = {
        {"12,34\n", 3, "12,"},
        {"12,34\nrest", 10, "12,34"},
        {"abc\r\n", 10, "abc\r"},
        {"no end", 10, "no end"},
        {std::string(200, 'z') + "\n", 100, std::string(100, 'z')},
        {"", 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // The whole input is written before anything reads it, which works because these few bytes
        // fit into the pipe's buffer. Closing the write end afterwards gives the unterminated
        // cases their end of input.
        ASSERT_EQ(::write(fds[1], c.input.data(), c.input.size()), static_cast<ssize_t>(c.input.size()));
        ::close(fds[1]);
        // Stored characters lie in 0..255, so -1 marks a word that was never written. With 120
        // words and at most 100 stored, the check at index n stays inside the array.
        std::vector<std::int32_t> chars(120, -1);
        const std::int32_t n = ZGREAD(fds[0], chars, c.maximum);
        ::close(fds[0]);
        std::string got;
        for (std::int32_t i = 0; i < n; ++i) got.push_back(static_cast<char>(chars[static_cast<std::size_t>(i)]));
        EXPECT_EQ(got, c.line);
        EXPECT_EQ(chars[static_cast<std::size_t>(n)], -1);  // nothing stored beyond
    }
}

TEST_F(PlotFiles, PausesFollowTheRule) {
    graphics::set_plot_sleep_call(&recording_sleep);
    // Takes both edges of the accepted range, 1 and 10000, and the first value above it. A
    // negative pause becomes the longest one, not the shortest.
    for (std::int32_t ms : {0, 1, 500, 10000, 10001, 20000, -5}) ZGSLEP(ms);
    EXPECT_EQ(pauses(), (std::vector<std::int32_t>{1000, 1, 500, 10000, 10000, 10000, 10000}));
}

TEST_F(PlotFiles, ClockTextsComeFromTheFixedClock) {
    platform::SystemFacts facts;
    // The one-digit day shows the padding: the day is filled with a blank, while hour, minute and
    // second are filled with zeros.
    facts.local_time = platform::LocalDateTime{2026, 3, 7, 9, 5, 7, 0};  // a Saturday
    platform::ScopedSystemFacts fixed(facts);
    struct Case {
        std::int32_t kind;
        std::string text;
    };
    const Case cases[] = {{3, "Sat Mar  7 2026"}, {4, "09:05:07"}, {5, "Sat Mar  7 09:05:07 2026"}, {2, ""}, {6, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::array<std::int32_t, 30> chars{};
        // Starts at -1 so that the unknown kinds 2 and 6 must actively set the length to 0.
        std::int32_t length = -1;
        ZGDATE(c.kind, chars, length);
        std::string got;
        for (std::int32_t i = 0; i < length; ++i) got.push_back(static_cast<char>(chars[static_cast<std::size_t>(i)]));
        EXPECT_EQ(got, c.text);
    }
}

TEST_F(PlotFiles, WordsMoveThroughHandlesWithinTheirBlocks) {
    std::array<std::int32_t, 8> mine{1, 2, 3, 4, 5, 6, 7, 8};
    const std::int32_t h = ZGADDR(mine);
    EXPECT_NE(h, 0);
    EXPECT_EQ(ZGADDR(mine), h);  // the same array, the same handle
    std::array<std::int32_t, 8> other{};
    // Same size but another address, so it counts as a different array.
    EXPECT_NE(ZGADDR(other), h);
    std::array<std::int32_t, 3> got{};
    ZGMOVW(h, 1, got, 3, 0);  // index 1 is the first word
    EXPECT_EQ(got, (std::array<std::int32_t, 3>{1, 2, 3}));
    std::array<std::int32_t, 2> put{70, 80};
    // Words 7 and 8 are the last two: 6 + 2 = 8 equals the size and is still allowed.
    ZGMOVW(h, 7, put, 2, 1);
    EXPECT_EQ(mine[6], 70);
    EXPECT_EQ(mine[7], 80);
    // The 8th word plus any further one would be out of bounds, but the count of 0 returns before
    // the checks.
    ZGMOVW(h, 8, got, 0, 0);  // nothing moves
    std::int32_t block = 0;
    ZGALOC(10, block);  // three words
    ASSERT_NE(block, 0);
    ZGMOVW(block, 1, put, 2, 1);
    ZGMOVW(block, 1, got, 3, 0);
    // The third word was never stored and reads 0 because new blocks are zeroed; reading it also
    // shows that 10 bytes were rounded up to three words.
    EXPECT_EQ(got, (std::array<std::int32_t, 3>{70, 80, 0}));
    ZGFREE(block);
    ZGALOC(0, block);
    EXPECT_EQ(block, 0);
}

TEST_F(PlotFiles, AWordAccessOutsideItsBlockStopsTheProgram) {
    std::array<std::int32_t, 4> mine{};
    const std::int32_t h = ZGADDR(mine);
    std::array<std::int32_t, 4> buffer{};
    // Under test a program stop arrives as an exception, so the lambda turns it into a boolean and
    // one test can try several bad accesses in a row.
    auto stops = [&](auto&& f) {
        try {
            f();
        } catch (const platform::ProgramStop&) {
            return true;
        }
        return false;
    };
    // Starts inside the array but needs 2 + 3 = 5 of 4 words, so the end is checked and not just
    // the first index.
    EXPECT_TRUE(stops([&] { ZGMOVW(h, 3, buffer, 3, 0); }));   // beyond the end
    EXPECT_TRUE(stops([&] { ZGMOVW(h, 0, buffer, 1, 1); }));   // before the start
    EXPECT_TRUE(stops([&] { ZGMOVW(99, 1, buffer, 1, 0); }));  // no such handle
    std::int32_t block = 0;
    ZGALOC(8, block);
    ZGFREE(block);
    // The number still lies within the registry; the emptied slot is what makes the lookup fail.
    EXPECT_TRUE(stops([&] { ZGMOVW(block, 1, buffer, 1, 0); }));  // freed
    EXPECT_EQ(mine, (std::array<std::int32_t, 4>{}));
}

}  // namespace
