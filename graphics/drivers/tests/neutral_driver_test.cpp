// graphics/drivers/tests/neutral_driver_test.cpp
//
// The neutral plot file driver: the commands it stores for the package's orders
// (frames, pens, dashes, clamping, markers, texts), the record framing with filler,
// end records and a following stream on the same unit (read back by an independent
// reader written in Fortran), and the latched write failure.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/drivers/driver_table.hpp"
#include "graphics/drivers/neutral/neutral_driver.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/kernel/tests/graphics_test_support.hpp"
#include "graphics/kernel/transformations.hpp"
#include "platform/recio/record_io.hpp"

using namespace graphics_test;

namespace {

constexpr std::int32_t kUnit = 41;

struct Command {
    float x, y;
    int code;
};

// The records of a file: each a vector of its words; false when a frame is broken.
bool read_records(const std::string& path, std::vector<std::vector<float>>& records) {
    std::ifstream in(path, std::ios::binary);
    for (;;) {
        std::uint32_t head = 0, tail = 0;
        if (!in.read(reinterpret_cast<char*>(&head), 4)) return true;
        std::vector<float> words(head / 4);
        in.read(reinterpret_cast<char*>(words.data()), head);
        in.read(reinterpret_cast<char*>(&tail), 4);
        if (!in || head != tail) return false;
        records.push_back(std::move(words));
    }
}

class NeutralDriver : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        graphics::install_drivers();
        graphics::reset_neutral_driver();
        path_ = (dir_ / "plot.neu").string();
    }
    void TearDown() override {
        graphics::reset_neutral_driver();
        GraphicsTest::TearDown();
    }

    void open_file() {
        platform::OpenSpec spec;
        spec.name = path_;
        spec.status = platform::FileStatus::kReplace;
        spec.form = platform::FileForm::kUnformatted;
        ASSERT_EQ(platform::open_unit(kUnit, spec), 0);
    }

    // Opens the device on the unit with the window 0..80 (one user unit = one
    // paper unit) and opens a picture.
    void begin(bool picture = true) {
        const std::int32_t option = kUnit;
        NITOPT(std::span<const std::int32_t>(&option, 1), 1);
        NITDEV(13);
        const std::array<float, 4> window = {0.0f, 80.0f, 0.0f, 80.0f};
        WINDW(window);
        if (picture) OPNPIC(1);
    }

    void end() {
        CLSPIC();
        RLSDEV(13);
    }

    // Every command of the file (the start command included) up to the first end.
    std::vector<Command> commands() {
        platform::flush_unit(kUnit);
        std::vector<std::vector<float>> records;
        EXPECT_TRUE(read_records(path_, records));
        std::vector<float> words;
        for (const auto& r : records) words.insert(words.end(), r.begin(), r.end());
        std::vector<Command> out;
        for (std::size_t i = 0; i + 2 < words.size(); i += 3) {
            out.push_back({words[i], words[i + 1], static_cast<int>(std::lround(words[i + 2]))});
            if (out.back().code == 999) break;
        }
        return out;
    }

    // The move and draw commands after the last pen or frame command.
    std::vector<Command> strokes() {
        std::vector<Command> out;
        for (const Command& c : commands())
            if (c.code == 2 || c.code == 3) out.push_back(c);
        return out;
    }

    std::string path_;
};

TEST_F(NeutralDriver, OwedFramesAndPensAreStoredOnceBeforeTheNextDraw) {
    // Clearing the device is not allowed inside a picture: the frames come first.
    open_file();
    begin(false);
    CLRDEV(13, 0);
    CLRDEV(13, 0);  // a second new frame before anything is drawn
    OPNPIC(1);
    COLSEL(3);
    COLSEL(9);      // above 7: pen 1
    PNTC2(10, 10, 0);
    PNTC2(20, 10, 1);
    COLSEL(9);      // no change: nothing owed
    PNTC2(20, 20, 1);
    end();
    std::vector<int> codes;
    std::vector<float> pens;
    for (const Command& c : commands()) {
        codes.push_back(c.code);
        if (c.code == 12) pens.push_back(c.x);
    }
    EXPECT_EQ(codes, (std::vector<int>{6, 16, 12, 3, 2, 2, 999}));
    EXPECT_EQ(pens, (std::vector<float>{1.0f}));
    EXPECT_EQ(commands().front().y, static_cast<float>(kUnit));  // the start command names the unit
}

TEST_F(NeutralDriver, DashedLinesCarryThePatternAcrossDraws) {
    open_file();
    begin();
    PNTC2(10.0f, 10.0f, 0);
    PNTC2(10.6f, 10.0f, 4);  // 0.25 down, 0.25 up, 0.1 down (0.15 of it left)
    PNTC2(10.9f, 10.0f, 4);  // 0.15 down, then 0.15 of the 0.25 up
    end();
    const std::vector<Command> s = strokes();
    const std::vector<std::pair<int, float>> expected = {
        {3, 10.0f}, {2, 10.25f}, {3, 10.5f}, {2, 10.6f}, {2, 10.75f}, {3, 10.9f}};
    ASSERT_EQ(s.size(), expected.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].code, expected[i].first) << i;
        EXPECT_NEAR(s[i].x, expected[i].second, 1e-5) << i;
        EXPECT_FLOAT_EQ(s[i].y, 10.0f);
    }
}

TEST_F(NeutralDriver, LineTypesSolidDotAndClampedPoints) {
    open_file();
    begin();
    G1ORD3(8, 1, 0);  // line type 0 draws solid
    PNTC2(5, 5, 0);
    PNTC2(6, 5, 1);
    PNTC2(7, 5, 2);   // line type 2: a dot at the end point
    PNTC2(7, 95, 1);  // y above the paper is stored as 80
    PNTC2(-3, 40, 1); // x below 0 is stored as 0
    end();
    const std::vector<Command> s = strokes();
    ASSERT_EQ(s.size(), 6u);
    EXPECT_EQ(s[1].code, 2);
    EXPECT_FLOAT_EQ(s[1].x, 6.0f);
    EXPECT_EQ(s[2].code, 3);  // the dot: a move to the point and a draw to it
    EXPECT_EQ(s[3].code, 2);
    EXPECT_FLOAT_EQ(s[2].x, 7.0f);
    EXPECT_FLOAT_EQ(s[3].x, 7.0f);
    EXPECT_FLOAT_EQ(s[4].y, 80.0f);
    EXPECT_FLOAT_EQ(s[5].x, 0.0f);
}

TEST_F(NeutralDriver, MarkersEightAndNineAndAboveDrawFromTheStrokeTable) {
    struct Case {
        std::int32_t symbol;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {8, {3, 2, 3, 2, 3, 2, 3, 2}},  // plus and cross
        {9, {3, 2, 2, 2, 2}},           // the small square
        {200, {3, 2, 2, 2, 2}},
        {7, {3, 2, 2, 2, 2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        graphics::reset_neutral_driver();
        platform::close_unit(kUnit);
        open_file();
        begin();
        CHSIZE(0.05f);  // 0.05 x 0.5 x 80 = 2 paper units
        PNTC2(40, 40, 0);
        MRKDRW(c.symbol);
        end();
        const std::vector<Command> s = strokes();
        std::vector<int> codes;
        for (const Command& k : s) codes.push_back(k.code);
        EXPECT_EQ(codes, c.codes);
        if (c.symbol == 9) {  // small square: grid (1,1) of size 2 about (40, 40) is (39, 39)
            EXPECT_FLOAT_EQ(s[0].x, 39.0f);
            EXPECT_FLOAT_EQ(s[0].y, 39.0f);
            EXPECT_FLOAT_EQ(s[2].y, 41.0f);
        }
    }
}

TEST_F(NeutralDriver, TextsAreStrokedAlongTheBaselineWithTheKernelFont) {
    open_file();
    begin();
    TXFONT(0);
    TXPAIR(2.0f, 4.0f);
    PNTC2(10, 10, 0);
    TXTOUT("A", 1);
    end();
    // "A": draw (2,6), draw (4,0), move (3,3), draw (1,3) on a cell of 2 x 0.7 wide
    // (x = grid x * 1.4 / 4) and 4 * 0.5 high (y = grid y * 2 / 6).
    const std::vector<Command> s = strokes();
    ASSERT_EQ(s.size(), 5u);
    const float ex[] = {10.0f, 10.7f, 11.4f, 11.05f, 10.35f};
    const float ey[] = {10.0f, 12.0f, 10.0f, 11.0f, 11.0f};
    const int ec[] = {3, 2, 2, 3, 2};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(s[i].code, ec[i]) << i;
        EXPECT_NEAR(s[i].x, ex[i], 1e-5) << i;
        EXPECT_NEAR(s[i].y, ey[i], 1e-5) << i;
    }
}

TEST_F(NeutralDriver, ReleaseOnARecordBoundaryAddsNoFillerRecord) {
    open_file();
    CSTINI(0.0f, kUnit);
    for (int i = 0; i < 198; ++i) CSTPNT(1.0f, 2.0f, 3.0f);
    CSTPNT(0.0f, 0.0f, 999.0f);  // the 200th command ends at word 600
    ASSERT_EQ(platform::close_unit(kUnit), 0);
    std::vector<std::vector<float>> records;
    ASSERT_TRUE(read_records(path_, records));
    ASSERT_EQ(records.size(), 5u);
    EXPECT_FLOAT_EQ(records[2][199], 999.0f);
    for (std::size_t r = 3; r < 5; ++r) {
        ASSERT_EQ(records[r].size(), 200u);
        EXPECT_FLOAT_EQ(records[r][0], -1.0f);
        EXPECT_FLOAT_EQ(records[r][199], -200.0f);
    }
    EXPECT_EQ(graphics::neutral_write_status(), 0);
}

// Runs the Fortran reader on the file and returns its output.
std::string read_with_fortran(const std::string& path) {
    const std::string command = std::string(NEUTRAL_READER) + " '" + path + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return {};
    std::string out;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr) out += buffer.data();
    const int status = ::pclose(pipe);
    if (status != 0) out += "EXIT " + std::to_string(status);
    return out;
}

TEST_F(NeutralDriver, TwoPicturesOnOneUnitReadBackByAnIndependentReader) {
    open_file();
    begin();
    for (int i = 0; i < 60; ++i) {  // enough commands to run across record ends
        PNTC2(static_cast<float>(i), 1.0f, 0);
        PNTC2(static_cast<float>(i), 20.0f, 1);
    }
    end();
    // The second picture follows on the same unit: it continues the stream and
    // replaces the second end record.
    begin();
    PNTC2(5, 5, 0);
    PNTC2(50, 50, 1);
    end();
    ASSERT_EQ(platform::close_unit(kUnit), 0);
    EXPECT_EQ(graphics::neutral_write_status(), 0);
    const std::string out = read_with_fortran(path_);
    EXPECT_NE(out.find("STREAM 1 STARTS 1 UNIT 41 MOVES 60 DRAWS 60 PENS 1 FRAMES 0"), std::string::npos) << out;
    EXPECT_NE(out.find("STREAM 2 STARTS 0 UNIT -1 MOVES 1 DRAWS 1 PENS 1 FRAMES 0"), std::string::npos) << out;
    EXPECT_NE(out.find("ENDRECORDS 3 TRAILING 2 FILLER T BAD 0"), std::string::npos) << out;
}

TEST_F(NeutralDriver, AFailedRecordWriteIsLatchedAndTheStreamGoesOn) {
    platform::OpenSpec spec;
    spec.name = "/dev/full";
    spec.status = platform::FileStatus::kOld;
    spec.form = platform::FileForm::kUnformatted;
    if (platform::open_unit(kUnit, spec) != 0) GTEST_SKIP() << "no /dev/full here";
    begin();
    for (int i = 0; i < 200; ++i) PNTC2(static_cast<float>(i % 80), 1.0f, i % 2);
    end();
    const std::int32_t closed = platform::close_unit(kUnit);
    EXPECT_TRUE(graphics::neutral_write_status() != 0 || closed != 0);
    EXPECT_NE(graphics::neutral_write_status(), 0);
}

}  // namespace

// A dot of the stroke font (a draw back to the point moved to) is a stroke as long as
// a line is wide (0.03 units), since a plotter skips a line of no length; a line
// through the point after it goes on from the point.
TEST_F(NeutralDriver, ADotIsAStrokeAsLongAsALineIsWide) {
    open_file();
    begin();
    PNTC2(5.0f, 5.0f, 0);
    PNTC2(5.0f, 5.0f, 1);
    PNTC2(8.0f, 5.0f, 0);
    PNTC2(9.0f, 6.0f, 1);
    end();
    const std::vector<Command> s = strokes();
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].code, 3);
    EXPECT_FLOAT_EQ(s[0].x, 5.0f);
    EXPECT_EQ(s[1].code, 2);
    EXPECT_NEAR(s[1].x, 5.03f, 1e-6f);
    EXPECT_FLOAT_EQ(s[1].y, 5.0f);
    EXPECT_FLOAT_EQ(s[3].x, 9.0f);  // an ordinary line keeps its ends
}
