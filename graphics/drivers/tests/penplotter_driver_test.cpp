// graphics/drivers/tests/penplotter_driver_test.cpp
//
// The HP-GL pen-plotter driver: the instructions of its orders on a plot file (one-way,
// since a file cannot answer), and its dialogue with a fake plotter on a socket pair
// that answers the queries as a plotter does, and with a silent plotter, whose every
// wait ends within the bound on a clock of the test.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "graphics/drivers/penplotter/plotter_replies.hpp"
#include "graphics/drivers/tests/plot_file_support.hpp"
#include "graphics/kernel/attributes.hpp"

using namespace plot_test;

namespace {

const std::string ESC = "\x1b";

// The clock of the waits: virtual milliseconds that pauses and unanswered waits
// advance at once.
std::int64_t& virtual_time() {
    static std::int64_t t = 0;
    return t;
}
std::int32_t& pauses() {
    static std::int32_t n = 0;
    return n;
}
std::int64_t virtual_now() { return virtual_time(); }
bool virtual_wait(int fd, std::int32_t milliseconds) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) > 0) return true;
    virtual_time() += milliseconds;
    return false;
}
void counted_pause(std::int32_t milliseconds) {
    ++pauses();
    virtual_time() += milliseconds;
}

// A plotter on the other end of a socket pair: it reads what the driver sends and
// answers each query with the next of its answers (the last one repeats).
class FakePlotter {
public:
    explicit FakePlotter(std::map<std::string, std::vector<std::string>> answers) : answers_(std::move(answers)) {
        int fds[2] = {-1, -1};
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
        driver_ = fds[0];
        peer_ = fds[1];
        thread_ = std::thread([this] { serve(); });
    }
    FakePlotter(const FakePlotter&) = delete;
    FakePlotter& operator=(const FakePlotter&) = delete;
    ~FakePlotter() {
        stop();
        ::close(driver_);
    }
    int driver_fd() const { return driver_; }
    void stop() {
        if (!thread_.joinable()) return;
        done_ = true;
        thread_.join();
        ::close(peer_);
    }
    std::string received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }
    // The queries answered, in order.
    std::vector<std::string> asked() {
        std::lock_guard<std::mutex> lock(mutex_);
        return asked_;
    }

private:
    void serve() {
        std::size_t scanned = 0;
        for (;;) {
            // Everything the driver wrote is read before the plotter stops.
            pollfd p{peer_, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0) {
                if (done_) return;
                continue;
            }
            char piece[256];
            const ssize_t got = ::read(peer_, piece, sizeof piece);
            if (got <= 0) return;
            std::lock_guard<std::mutex> lock(mutex_);
            received_.append(piece, static_cast<std::size_t>(got));
            for (;;) {
                std::size_t best = std::string::npos;
                std::string key;
                for (const auto& [query, replies] : answers_) {
                    const std::size_t at = received_.find(query, scanned);
                    if (at != std::string::npos && at < best) {
                        best = at;
                        key = query;
                    }
                }
                if (best == std::string::npos) break;
                scanned = best + key.size();
                auto& replies = answers_[key];
                std::size_t& next = next_[key];
                const std::string reply = replies[std::min(next, replies.size() - 1)] + "\r\n";
                ++next;
                asked_.push_back(key);
                (void)!::write(peer_, reply.data(), reply.size());
            }
        }
    }

    std::map<std::string, std::vector<std::string>> answers_;
    std::map<std::string, std::size_t> next_;
    int driver_ = -1, peer_ = -1;
    std::thread thread_;
    std::atomic<bool> done_{false};
    std::mutex mutex_;
    std::string received_;
    std::vector<std::string> asked_;
};

class PenPlotter : public PlotFileTest {
protected:
    void SetUp() override {
        PlotFileTest::SetUp();
        virtual_time() = 0;
        pauses() = 0;
        previous_sleep_ = graphics::set_plot_sleep_call(&counted_pause);
    }
    void TearDown() override {
        graphics::set_plot_sleep_call(previous_sleep_);
        graphics::set_plotter_clock({});
        PlotFileTest::TearDown();
    }
    // Opens the plotter on the plot file (option 3 as given, 2.. in options) with the
    // window in plotter units (one unit per plotter unit when the limits are 7600
    // high), and picture 1.
    void begin(std::int32_t type, std::vector<std::int32_t> options = {}, float window_size = 7600.0f) {
        open_device(type, std::move(options));
        setup_ = read_file(path_);
        const std::array<float, 4> window = {0.0f, window_size, 0.0f, window_size};
        WINDW(window);
        OPNPIC(1);
    }
    // Opens the plotter on the driver's end of a fake plotter's socket pair.
    void begin_on(FakePlotter& plotter, std::int32_t type, std::vector<std::int32_t> options = {}) {
        options.insert(options.begin(), plotter.driver_fd());
        NITOPT(options, static_cast<std::int32_t>(options.size()));
        NITDEV(type);
        device_ = type;
    }
    std::string after_setup() {
        UPDAT(0);
        return read_file(path_).substr(setup_.size());
    }
    graphics::PlotSleepCall previous_sleep_ = nullptr;
    std::string setup_;
};

TEST_F(PenPlotter, OneWaySetUpWritesNoPauseAndNoQuery) {
    for (std::int32_t option3 : {1, 0}) {  // a file is one-way whatever option 3 says
        SCOPED_TRACE(option3);
        graphics::reset_penplotter_driver();
        open_device(80, {0, option3});
        const std::string setup = read_file(path_);
        EXPECT_EQ(setup, ESC + ".(" + ESC + ".I30;;17:" + ESC + ".N;19;:" + ESC + ".M;0;10:DFAP7CA5DT\x07VS;CV0;");
        EXPECT_EQ(pauses(), 0);
        EXPECT_TRUE(graphics::penplotter_one_way());
        RLSDEV(80);
        ASSERT_EQ(ZGCLOS(handle_), 0);
        handle_ = -1;
    }
}

TEST_F(PenPlotter, APolylineIsOneAbsolutePointAndOneRelativeList) {
    begin(80);
    move(100, 100);
    draw(200, 100);
    draw(200, 300);
    draw(150, 250);
    EXPECT_EQ(after_setup(), "SP1PUPA100,100PDPR100,0,0,200,-50,-50");
}

TEST_F(PenPlotter, ALineTypeChangeRestartsTheRelativeList) {
    begin(80, {0, 0, 0, 0, 1});  // option 6: the base dash length 2.0
    move(100, 100);
    draw(200, 100);
    pen(1, 14);
    draw(300, 100);
    pen(1, 104);
    draw(400, 100);
    pen(1, 5);
    G1ORD3(12, 3, 20);  // dash scale 2.0
    draw(500, 100);
    EXPECT_EQ(after_setup(), "SP1PUPA100,100PDPR100,0LT2,1.0PR100,0LT-2,2.0PR100,0LT5,4.0PR100,0");
}

TEST_F(PenPlotter, MarkersOnA7550AreLabelsAndSelectTheAlternateSetOnce) {
    begin(80);
    reals(4, 6, {0.01f});  // 0.01 x 100 x 0.19 m: 0.19 cm
    move(100, 100);
    pen(0, 1);
    move(300, 100);
    pen(0, 20);
    const std::string f = after_setup();
    EXPECT_EQ(occurrences(f, "SA"), 1u) << f;
    EXPECT_NE(f.find("SP1PUPA100,100SASI.19,.253LBC\x07"), std::string::npos) << f;
    EXPECT_NE(f.find("PA300,100LBO\x07"), std::string::npos) << f;
}

TEST_F(PenPlotter, MarkersOfA7470AreStrokedWithTheColumnAsX) {
    begin(9, {}, 7649.0f);
    reals(4, 6, {0.0f});  // 80 plotter units
    move(1000, 1000);
    pen(0, 1);
    const std::string f = after_setup();
    // From the lower left corner to the right, up to the apex above the base's middle,
    // and back down.
    EXPECT_NE(f.find("PR960,960PDPR80,0,-40,80,-40,-80"), std::string::npos) << f;
}

TEST_F(PenPlotter, NoArcOnA7470AndTheArcOfA7550) {
    for (std::int32_t type : {9, 80}) {
        SCOPED_TRACE(type);
        graphics::reset_penplotter_driver();
        begin(type, {}, type == 9 ? 7649.0f : 7600.0f);
        move(1000, 1000);
        draw(2000, 1000);
        point(9, 2000, 2000);  // centre
        point(5, 3000, 2000);  // a quarter circle counter-clockwise
        pen(8, 0);
        draw(3000, 3000);
        const std::string f = after_setup();
        if (type == 9) {
            EXPECT_EQ(f.find("AA"), std::string::npos) << f;
            // The pen stands at the arc's end: the next line starts there.
            EXPECT_NE(f.find("PUPR1000,1000PDPR0,1000"), std::string::npos) << f;
        } else {
            EXPECT_NE(f.find("AA2000,2000,90.0,5.0;"), std::string::npos) << f;
        }
        CLSPIC();
        RLSDEV(type);
        ASSERT_EQ(ZGCLOS(handle_), 0);
        handle_ = -1;
    }
}

TEST_F(PenPlotter, LabelsWithSizeDirectionSpacingAndTheNationalSet) {
    begin(80);
    pen(12, 3);  // German: "[" is A-umlaut, drawn by the plotter's ISO set 33
    move(1000, 1000);
    point(9, 1000, 1400);
    point(5, 1400, 1000);
    text("[AB");
    const std::string f = after_setup();
    EXPECT_NE(f.find("CS33PUPA1000,1000SI.223,1.0DI127.0,.0ES-.005,-.5LB[AB\x07"), std::string::npos) << f;
}

TEST_F(PenPlotter, OlderPlottersComposeTheNationalLetters) {
    begin(9, {}, 7649.0f);
    pen(12, 3);
    move(1000, 1000);
    point(9, 1000, 1400);
    point(5, 1400, 1000);
    text("[~");
    const std::string f = after_setup();
    EXPECT_NE(f.find("CS2"), std::string::npos) << f;
    EXPECT_NE(f.find("LBA\x08\"s\x07"), std::string::npos) << f;
}

TEST_F(PenPlotter, ALabelOfNoCharactersWritesNothingAndMovesThePoint) {
    begin(80);
    move(1000, 1000);
    draw(1100, 1000);
    point(5, 1500, 1000);
    text("");
    draw(1500, 1500);
    EXPECT_EQ(after_setup(), "SP1PUPA1000,1000PDPR100,0PUPR400,0PDPR0,500");
}

TEST_F(PenPlotter, FarPointsAreClampedToEightDigits) {
    begin(80);
    move(0, 0);
    draw(5.0e9f, -5.0e9f);
    // A step of more than eight digits between two clamped points goes absolute.
    draw(-5.0e9f, -5.0e9f);
    draw(-5.0e9f, 0.0f);
    EXPECT_EQ(after_setup(), "SP1PUPA0,0PDPR99999999,-99999999PA-99999999,-99999999PR0,99999999");
}

TEST_F(PenPlotter, TheReleaseOfA7550) {
    open_device(80, {0, 1});
    const std::size_t setup = read_file(path_).size();
    RLSDEV(80);
    ASSERT_EQ(ZGCLOS(handle_), 0);
    handle_ = -1;
    EXPECT_EQ(read_file(path_).substr(setup), "SPPG;" + ESC + ".)");
}

TEST_F(PenPlotter, AHandleInOptionOneIsNeverReplacedByTheVariant) {
    open_device(380, {0, 1});  // type 80 with variant 3: the output still goes to the handle
    EXPECT_EQ(read_file(path_).substr(0, 3), ESC + ".(");
}

TEST_F(PenPlotter, TheDeviceDescriptionOfA7470) {
    open_device(9);
    std::array<std::int32_t, 24> answers{};
    std::array<float, 6> extents{};
    DEVESC(answers, 24, extents, 6);
    EXPECT_EQ(answers[17], 2);
    EXPECT_EQ(answers[14], 0);
    EXPECT_EQ(answers[12], 33);
    EXPECT_FLOAT_EQ(extents[0], 1.424f);
    EXPECT_FLOAT_EQ(extents[3], 0.19125f);
}

TEST_F(PenPlotter, A7440ThatAnswersWithOneInTheNinthPlaceDrawsArcs) {
    for (const char* answer : {"00000000100", "00000000000"}) {
        SCOPED_TRACE(answer);
        graphics::reset_penplotter_driver();
        FakePlotter plotter(std::map<std::string, std::vector<std::string>>{{"OO;", {std::string(answer)}}});
        begin_on(plotter, 83);
        const std::array<float, 4> window = {0.0f, 7649.0f, 0.0f, 7649.0f};
        WINDW(window);
        OPNPIC(1);
        move(1000, 1000);
        point(9, 2000, 1000);
        point(5, 3000, 1000);
        pen(8, 0);
        CLSPIC();
        RLSDEV(83);
        plotter.stop();
        const std::string f = plotter.received();
        // The 7440 is never switched on or off by device control.
        EXPECT_EQ(f.find(ESC + ".("), std::string::npos) << f;
        EXPECT_EQ(f.find(ESC + ".)"), std::string::npos) << f;
        EXPECT_EQ(f.find("AA") != std::string::npos, answer[8] == '1') << f;
        EXPECT_FALSE(graphics::penplotter_one_way());
    }
}

TEST_F(PenPlotter, TheDialogueAsksLimitsStatusAndADigitisedPoint) {
    FakePlotter plotter({{"OH;", {"-100,50,10100,7650"}},
                         {"OS;", {"8", "0", "12"}},  // the digitise key on the third time
                         {"OD;", {"1234,567,1"}}});
    begin_on(plotter, 4);
    ZelgPackageState& s = graphics::zelg_state();
    // The locator: the digitise tool among the words of the request.
    s.orderBuffer[0] = 7;
    s.orderBuffer[1] = 513;
    s.controlData(1) = 0;
    s.controlData(2) = 2;
    s.controlData(3) = 1;
    G1CTRL(5, 70);
    EXPECT_EQ(s.controlData(3), 2);
    // The point read back, in normalised units of the plotting area (7600 units high).
    s.controlData(1) = 513;
    G1CTRL(5, 72);
    EXPECT_FLOAT_EQ(s.replyReal(1), 1234.0f / 7600.0f);
    EXPECT_FLOAT_EQ(s.replyReal(2), 567.0f / 7600.0f);
    EXPECT_EQ(s.orderWord(), 1);
    std::array<std::int32_t, 24> answers{};
    std::array<float, 6> extents{};
    DEVESC(answers, 24, extents, 6);
    EXPECT_FLOAT_EQ(extents[0], 10200.0f / 7600.0f);
    EXPECT_NEAR(extents[3], 7600.0f * 0.000024875622f, 1e-6f);
    RLSDEV(4);
    plotter.stop();
    const std::vector<std::string> asked = plotter.asked();
    EXPECT_EQ(asked, (std::vector<std::string>{"OH;", "OS;", "OS;", "OS;", "OD;"}));
    EXPECT_NE(plotter.received().find("DP;OS;"), std::string::npos);
    // Three in the set-up (device control on, after each handshake), two between polls.
    EXPECT_EQ(pauses(), 5);
    EXPECT_FALSE(graphics::penplotter_one_way());
}

TEST_F(PenPlotter, TheSheetFeederIsAskedAndAwaited) {
    FakePlotter plotter({{ESC + ".O", {"1", "0", "0", "4"}}, {ESC + ".L", {"1024"}}});
    begin_on(plotter, 18, {0, 0, 0, 7586});
    const std::array<float, 4> window = {0.0f, 1.0f, 0.0f, 1.0f};
    WINDW(window);
    OPNPIC(1);
    move(0.1f, 0.1f);
    draw(0.2f, 0.2f);
    CLSPIC();
    CLRDEV(18, 0);
    OPNPIC(2);
    move(0.1f, 0.1f);
    draw(0.2f, 0.2f);
    CLSPIC();
    RLSDEV(18);
    plotter.stop();
    const std::string f = plotter.received();
    // The feeder's bit 0 at the set-up; after the page order the sheet is fed and the
    // status polled until its bit 2 shows the sheet in place.
    EXPECT_NE(f.find("PG;" + ESC + ".O"), std::string::npos) << f;
    EXPECT_GE(plotter.asked().size(), 6u);
    EXPECT_FALSE(graphics::penplotter_one_way());
    EXPECT_NE(f.rfind("SPPG;"), std::string::npos) << f;
}

TEST_F(PenPlotter, ASilentPlotterEndsEveryWaitWithinTheBound) {
    graphics::set_plotter_clock({&virtual_now, &virtual_wait});
    int fds[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    const std::vector<std::int32_t> options = {fds[0]};
    NITOPT(options, 1);
    NITDEV(4);  // the 7475 asks for its limits at once
    device_ = 4;
    EXPECT_TRUE(graphics::penplotter_one_way());
    const std::int64_t waited = virtual_time();
    EXPECT_GE(waited, 60000);
    EXPECT_LE(waited, 62000);
    std::string said;
    for (const std::string& line : services_test::captured_lines(shown_, pending_)) said += line;
    EXPECT_NE(said.find("Pen plotter does not answer; continuing without replies."), std::string::npos) << said;
    // From now on nothing waits: a digitise, a page change, the release.
    ZelgPackageState& s = graphics::zelg_state();
    s.orderBuffer[0] = 513;
    s.controlData(2) = 1;
    s.controlData(3) = 1;
    G1CTRL(5, 70);
    EXPECT_EQ(s.controlData(3), 1);  // the kernel's preset: no input taken
    CLRDEV(4, 0);
    RLSDEV(4);
    EXPECT_EQ(virtual_time(), waited);
    EXPECT_EQ(shown_.size(), 1u);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST_F(PenPlotter, APlotterThatHangsUpIsGivenUpAtOnce) {
    graphics::set_plotter_clock({&virtual_now, &virtual_wait});
    int fds[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    ::shutdown(fds[1], SHUT_WR);  // the plotter will never say anything more
    const std::vector<std::int32_t> options = {fds[0]};
    NITOPT(options, 1);
    NITDEV(18);
    device_ = 18;
    EXPECT_TRUE(graphics::penplotter_one_way());
    EXPECT_LT(virtual_time(), 2000);
    RLSDEV(18);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST(PlotterReplies, NumbersOfAReply) {
    struct Case {
        std::string reply;
        std::vector<std::int32_t> numbers;
    };
    const Case cases[] = {
        {"-100,50,10100,7650", {-100, 50, 10100, 7650}},
        {"\x06" "12", {12}},
        {"1234,567,1\r", {1234, 567, 1}},
        {"", {}},
        {"abc", {}},
        {"3-4", {3, -4}},
        {"99999999999999999999", {2147483647}},
        {"-99999999999999999999", {-2147483647 - 1}},
        {std::string("\xb1\xb2", 2), {12}},  // characters are taken modulo 128
        {"1,2,3,4,5,6,7,8,9,10", {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        std::vector<std::int32_t> chars;
        for (char ch : c.reply) chars.push_back(static_cast<unsigned char>(ch));
        const auto n = graphics::parse_plotter_reply(chars, static_cast<std::int32_t>(chars.size()));
        std::vector<std::int32_t> got(n.value.begin(), n.value.begin() + n.count);
        EXPECT_EQ(got, c.numbers) << c.reply;
    }
}

TEST(PlotterReplies, ALineIsReadWithinItsDeadlineAndTheRestKept) {
    int fds[2] = {-1, -1};
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    const std::string sent = "12,34\nfirst of the next line is longer than the reply buffer of eighty characters"
                             " by a good many characters\n7";
    ASSERT_EQ(::write(fds[1], sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
    ::shutdown(fds[1], SHUT_WR);
    graphics::ReplyChannel channel;
    channel.open(fds[0]);
    const std::int64_t deadline = graphics::plotter_now() + 5000;
    ASSERT_EQ(channel.read_line(deadline), graphics::ReplyChannel::Result::kLine);
    EXPECT_EQ(channel.length(), 5);
    ASSERT_EQ(channel.read_line(deadline), graphics::ReplyChannel::Result::kLine);
    EXPECT_EQ(channel.length(), graphics::kReplyBufferLength);
    ASSERT_EQ(channel.read_line(deadline), graphics::ReplyChannel::Result::kLine);  // cut short by the hang-up
    EXPECT_EQ(channel.length(), 1);
    EXPECT_EQ(channel.read_line(deadline), graphics::ReplyChannel::Result::kHungUp);
    ::close(fds[0]);
    ::close(fds[1]);
}

}  // namespace

// A dot of the stroke font (a draw back to the point moved to) is a stroke as long as
// a pen is wide (12 units, 0.3 mm), since a reader skips a line of no length.
TEST_F(PenPlotter, ADotIsAStrokeAsLongAsAPenIsWide) {
    begin(80);
    move(100, 100);
    draw(100, 100);
    move(300, 100);
    draw(400, 100);
    // The next move goes on from the end of the dot.
    EXPECT_EQ(after_setup(), "SP1PUPA100,100PDPR12,0PUPR188,0PDPR100,0");
}
