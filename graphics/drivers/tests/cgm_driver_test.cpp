// graphics/drivers/tests/cgm_driver_test.cpp
//
// The CGM driver: byte vectors of the encodings worked by hand, the elements of the
// metafile frame, the order interpreter's point lists, attributes, fills, patterns,
// cell rows, circles, arcs and texts, the clamping of values out of range, the
// partitions of long point lists, and one picture that decodes to the same elements
// in the binary, character and clear-text encodings.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graphics/drivers/cgm/cgm_driver.hpp"
#include "graphics/drivers/cgm/cgm_state.hpp"
#include "graphics/drivers/driver_table.hpp"
#include "graphics/drivers/tests/cgm_test_support.hpp"
#include "graphics/kernel/tests/graphics_test_support.hpp"
#include "platform/sys/system.hpp"

using namespace cgm_test;

namespace {

// Checks the CGM driver by driving it and reading its output back. Most tests start the device on
// a file through the harness h_, send orders, finish the file and decode it into elements of
// class, id and values, which are compared with lists worked out by hand; a few call the encoders
// directly and look at the bytes in the output buffer. The driver keeps one shared state, so tests
// that run several cases reset it before a case that depends on a fresh start. The third option of
// the arrays below chooses the encoding.
constexpr std::array<std::int32_t, 10> kBinary = {0, 0, 3, 0, 0, 0, 0, 0, 0, 0};
constexpr std::array<std::int32_t, 10> kCharacter = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
constexpr std::array<std::int32_t, 10> kListing = {0, 0, 4, 0, 0, 0, 0, 0, 0, 0};

// Strings are passed over, so for a text element this gives its three numbers, while the
// characters have to be read from values[3].
std::vector<double> numbers(const Element& e) {
    std::vector<double> out;
    for (const Value& v : e.values)
        if (std::holds_alternative<double>(v)) out.push_back(std::get<double>(v));
    return out;
}

// The elements of class and id, in order.
std::vector<Element> of(const std::vector<Element>& all, int cls, int id) {
    std::vector<Element> out;
    for (const Element& e : all)
        if (e.cls == cls && e.id == id) out.push_back(e);
    return out;
}

// The (class, id) sequence.
std::vector<std::pair<int, int>> sequence(const std::vector<Element>& all) {
    std::vector<std::pair<int, int>> out;
    for (const Element& e : all) out.emplace_back(e.cls, e.id);
    return out;
}

// The tolerance is absolute. A wrong count ends only this helper, not the calling test, which goes
// on with its next check.
void expect_near_all(const std::vector<double>& got, const std::vector<double>& want, double tolerance) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "value " << i;
}

// Gives a test a fresh driver, a fixed clock and a file path of its own. The reset both before and
// after a test keeps open pictures, attributes in force and the latched clamp message from
// reaching the next one.
class CgmDriver : public graphics_test::GraphicsTest {
protected:
    // The base set-up comes first because dir_ is used below. The clock is fixed because the
    // metafile's identifier holds the date and time, which two tests compare as text.
    void SetUp() override {
        GraphicsTest::SetUp();
        platform::SystemFacts facts;
        facts.local_time = platform::LocalDateTime{2026, 3, 7, 9, 5, 7, 0};  // a Saturday
        clock_.emplace(facts);
        graphics::reset_cgm_driver();
        file_ = dir_ / "plot.cgm";
    }
    // Undoes SetUp in reverse: the driver is reset while the fixed clock is still in place, and
    // the base class goes last.
    void TearDown() override {
        graphics::reset_cgm_driver();
        clock_.reset();
        GraphicsTest::TearDown();
    }
    // Starts the device and opens its first picture of the kernel.
    void start(std::array<std::int32_t, 10> options, std::int32_t variant = 0, std::int32_t set = 2) {
        h_.start(file_, options, variant, set);
        // This does not add a picture to the metafile: after h_.start alone the file already holds
        // PICTURE 001, and a test that uses this helper and asks for one new frame finds two
        // pictures.
        h_.picture(1);
    }
    // The binary elements of the picture part.
    std::vector<Element> picture_elements() { return from_first_picture(read_binary_elements(h_.finish())); }
    // The elements between BEGIN PICTURE BODY and END PICTURE of the first picture.
    std::vector<Element> body() {
        // Stops at the first END PICTURE, so later pictures are ignored. The flag is raised after
        // the element has been looked at, which keeps BEGIN PICTURE BODY itself out of the result.
        std::vector<Element> all = picture_elements();
        std::vector<Element> out;
        bool on = false;
        for (const Element& e : all) {
            if (e.cls == 0 && e.id == 5) break;
            if (on) out.push_back(e);
            on = on || (e.cls == 0 && e.id == 4);
        }
        return out;
    }
    // Counts lines in the messages gathered so far. A test that runs several cases clears shown_
    // first, or the cases before would be counted again.
    std::size_t clamp_messages() {
        std::size_t n = 0;
        for (const auto& m : shown_)
            for (const std::string& line : m.lines)
                n += line.find("CGM: values outside the metafile's range were clamped.") != std::string::npos;
        return n;
    }

    // Optional, so that it can be built during SetUp from the facts put together there and ended
    // in TearDown before the base class.
    std::optional<platform::ScopedSystemFacts> clock_;
    std::filesystem::path file_;
    CgmHarness h_;
};

// ---- The encodings, byte by byte -------------------------------------------------------

TEST_F(CgmDriver, NumbersHaveTheBytesOfTheirEncoding) {
    struct Case {
        std::int32_t encoding;
        bool real;
        double value;
        std::string bytes;
    };
    // In the character encoding a byte starts from 40, 20 more means that another byte follows,
    // and 10 more in the first byte is the sign. The first byte holds 4 bits and the later ones 5:
    // 16 is 0 and then 16, "60 50". Reals count 65536ths: 1.0 is 65536, or 2 times 32 cubed, "62
    // 60 60 40". Binary reals are a signed whole part and a fraction: -0.25 is -1 plus C000/10000,
    // "FF FF C0 00".
    const Case cases[] = {
        {kCgmCharacter, false, 0, "40"},          {kCgmCharacter, false, -1, "51"},
        {kCgmCharacter, false, 16, "60 50"},      {kCgmCharacter, false, 15, "4F"},
        {kCgmCharacter, false, 32767, "60 7F 7F 5F"}, {kCgmCharacter, true, 1.0, "62 60 60 40"},
        {kCgmCharacter, true, -1.0, "72 60 60 40"}, {kCgmCharacter, true, 0.0, "40"},
        {kCgmBinary, true, -0.25, "FF FF C0 00"}, {kCgmBinary, true, 1.5, "00 01 80 00"},
        {kCgmBinary, false, -2, "FF FE"},         {kCgmBinary, false, 300, "01 2C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.encoding) + " " + std::to_string(c.value));
        // The encoders append to this buffer, so the case needs no started device and no file.
        // Without the clear, the bytes of the case before would still stand in front.
        CgmOutputState& o = cgm::state().out;
        o.encoding = c.encoding;
        o.buffer.clear();
        if (c.real) {
            CGNUMB(static_cast<float>(c.value));
        } else {
            // The table holds its values as doubles for both kinds; the integer cases are whole
            // numbers, so nothing is lost here.
            const std::int32_t v = static_cast<std::int32_t>(c.value);
            CGINTS(&v, 1);
        }
        const Bytes got(o.buffer.begin(), o.buffer.end());
        EXPECT_EQ(got, hex(c.bytes));
    }
}

// A binary header word is the class times 4096, the id times 32 and the length: 5, 3 and 30 give
// 507E. Length 31 in that field marks the long form, whose real length follows in a word of its
// own. The NO-OP word before a short header makes both heads four bytes long.
TEST_F(CgmDriver, BinaryElementsTakeTheShortOrLongFormByLength) {
    struct Case {
        int parameter_bytes;
        std::string head;   // the bytes before the parameters
        std::size_t total;  // bytes of the element with its padding
    };
    // (class 5, id 3): header bytes 0x50 0x60.
    const Case cases[] = {
        {30, "00 00 50 7E", 34},  // NO-OP word, then the short header with length 30
        {31, "50 7F 00 1F", 36},  // long form, length 31, one pad byte
        {3, "00 00 50 63", 8},    // odd length: a pad byte not counted in the length
        {0, "00 00 50 60", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter_bytes);
        CgmOutputState& o = cgm::state().out;
        o.encoding = kCgmBinary;
        o.buffer.clear();
        o.written = 0;
        CGHEAD(5, 3);
        // CGHEAD is not told the length, so the form can be settled only when the parameters are
        // in. The filler AA differs from a pad byte of 0, which the last check relies on.
        for (int i = 0; i < c.parameter_bytes; ++i) cgm::put_byte(0xAA);
        CGENDE();
        const Bytes got(o.buffer.begin(), o.buffer.end());
        // For 31 parameter bytes the total is 4 + 31 + 1 = 36, for 3 it is 4 + 3 + 1 = 8; an
        // element with its padding ends on an even byte.
        ASSERT_EQ(got.size(), c.total);
        EXPECT_EQ(Bytes(got.begin(), got.begin() + 4), hex(c.head));
        if (c.parameter_bytes % 2 == 1) {
            EXPECT_EQ(got.back(), 0);
        }
    }
}

// A point takes 8 bytes, two reals of 4. Three points are 24 bytes and fit the short form; four
// are 32, past its limit of 30.
TEST_F(CgmDriver, PolylineOfFourPointsTakesTheLongForm) {
    for (int n : {3, 4}) {
        SCOPED_TRACE(n);
        graphics::reset_cgm_driver();
        start(kBinary);
        h_.move(0.0f, 0.0f);
        // The move gives the first point, so n points need n - 1 draws.
        for (int i = 1; i < n; ++i) h_.draw(0.1f * static_cast<float>(i), 0.5f);
        const std::vector<Element> lines = of(picture_elements(), 4, 1);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].length, 8u * static_cast<std::size_t>(n));
        EXPECT_EQ(lines[0].long_form, n >= 4);
        EXPECT_EQ(lines[0].after_noop, n < 4);
    }
}

// ---- The metafile frame -----------------------------------------------------------

TEST_F(CgmDriver, DefaultOptionsWriteTheDescriptorAndTheFirstPicture) {
    // The kernel's picture is not opened here: the descriptor, the first picture and its empty
    // body come from starting and finishing alone.
    h_.start(file_, kBinary);
    EXPECT_EQ(h_.capabilities(), 1067);
    EXPECT_EQ(h_.status(), 0);
    std::vector<Bytes> raw;
    const std::vector<Element> all = read_binary_elements(h_.finish(), &raw);
    // The character set list (1, 14) stands before the defaults replacement (1, 12), so the ids do
    // not rise throughout and the order is part of the check.
    const std::vector<std::pair<int, int>> want = {{0, 1},  {1, 1},  {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7},
                                                   {1, 8},  {1, 9},  {1, 10}, {1, 11}, {1, 14}, {1, 12}, {0, 3}, {2, 7},
                                                   {0, 4},  {0, 5},  {0, 2}};
    ASSERT_EQ(sequence(all), want);
    EXPECT_EQ(str(all[0].values[0]), "CGM Sat Mar  7 09:05:07 2026");
    EXPECT_EQ(str(all[2].values[0]), "ZELG-F: CGM driver 1994-06");
    const std::vector<std::vector<double>> descriptor = {
        {1}, {1}, {16}, {1, 16, 16}, {16}, {8}, {16}, {255}, {0, 0, 0, 255, 255, 255}, {1, -1, 1}};
    // The rows belong to elements 1 and 3 to 11. Element 2 is the description string, which holds
    // no numbers and is checked above; hence row 0 reads all[1] and row i reads all[i + 2].
    for (std::size_t i = 0; i < descriptor.size(); ++i) EXPECT_EQ(numbers(all[i == 0 ? 1 : i + 2]), descriptor[i]) << i;
    // The character set list: eleven 94-character sets.
    const Element& sets = all[12];
    // The 22 values are eleven pairs of a set type, 0 throughout, and a designation string. The
    // designations are joined so that one comparison covers both their text and their order.
    ASSERT_EQ(sets.values.size(), 22u);
    std::string designations;
    for (std::size_t i = 0; i < 22; i += 2) {
        EXPECT_EQ(num(sets.values[i]), 0.0);
        designations += str(sets.values[i + 1]);
    }
    EXPECT_EQ(designations, "B`GKfAYZL`H");
    // The defaults replacement: its length covers every nested element with its NO-OP.
    const Element& defaults = all[13];
    EXPECT_EQ(defaults.length, raw[13].size());
    // The parameters of the defaults replacement are whole elements themselves, so its raw bytes
    // go through the same decoder again.
    const std::vector<Element> nested = read_binary_elements(raw[13]);
    const std::vector<std::pair<int, int>> inner = {{3, 2}, {2, 4}, {2, 6}, {5, 11}, {5, 19}, {5, 34}};
    ASSERT_EQ(sequence(nested), inner);
    EXPECT_EQ(numbers(nested[0]), (std::vector<double>{1, 16, 16}));
    EXPECT_EQ(numbers(nested[1]), (std::vector<double>{0}));
    // The plot area of 1.42 x 1 widened to 16:9.
    expect_near_all(numbers(nested[2]), {0, 0, 16.0 / 9.0, 1}, 1e-4);
    EXPECT_EQ(numbers(nested[3]), (std::vector<double>{2}));
    EXPECT_EQ(numbers(nested[4]), (std::vector<double>{2}));
    // The first number is the index where the table starts, 0; the other 24 are eight colours,
    // black for index 0 and white for index 1.
    EXPECT_EQ(numbers(nested[5]), (std::vector<double>{0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255,
                                                       0, 255, 255, 255, 0, 255, 255, 255, 0}));
    EXPECT_EQ(str(all[14].values[0]), "PICTURE 001");
    EXPECT_EQ(numbers(all[15]), (std::vector<double>{0, 0, 0}));
}

TEST_F(CgmDriver, DescriptorElementsFollowTheOptions) {
    struct Case {
        std::string what;
        std::array<std::int32_t, 10> options;
        std::int32_t set;
        bool extent;
        std::vector<double> extent_values;
        bool scaling;
        std::vector<double> background;
        bool set_index;
        double factor;  // of the metric scaling
    };
    // The extent is the plot area widened to 16:9, its height kept (a page of 16:9 shows
    // it whole from its top); the metric factor keeps the plot's width in millimetres.
    const double wide = 16.0 / 9.0;
    // The default page is 19 high, widened to 19 * 16 / 9 = 33.78, which gives a factor of 270 /
    // 33.78 = 7.99. A page of 40 by 20 has the ratio 2, above 16:9, and keeps its width. With a
    // negative height no extent is written, but the scaling still is.
    const Case cases[] = {
        {"metric, default page", {0, 1, 3, 0, 0, 0, 0, 0, 0, 0}, 2, true, {0, 0, 19 * wide, 19}, true, {0, 0, 0}, true,
         270 / (19 * wide)},
        {"metric, a page wider than 16:9", {0, 1, 3, 0, 0, 40, 20, 0, 0, 0}, 2, true, {0, 0, 40, 20}, true, {0, 0, 0},
         true, 10},
        {"metric, negative height", {0, 1, 3, 0, 0, 30, -21, 0, 0, 0}, 2, false, {}, true, {0, 0, 0}, true, 10},
        {"page in hundredths", {0, 0, 3, 0, 0, 200, 150, 0, 0, 0}, 2, true, {0, 0, 1.5 * wide, 1.5}, false, {0, 0, 0},
         true, 0},
        {"inverted colours", {0, 0, 3, 0, 0, 0, 0, 1, 0, 0}, 2, true, {0, 0, wide, 1}, false, {255, 255, 255}, true, 0},
        {"character set 1", {0, 0, 3, 0, 0, 0, 0, 0, 0, 0}, 1, true, {0, 0, wide, 1}, false, {0, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        graphics::reset_cgm_driver();
        h_.start(file_, c.options, 0, c.set);
        const Bytes file = h_.finish();
        std::vector<Bytes> raw;
        const std::vector<Element> all = read_binary_elements(file, &raw);
        // Finds the defaults replacement by class and id, because its place in the file is not the
        // subject here. The assertion after the search keeps raw[k] inside the list.
        std::size_t k = 0;
        while (k < all.size() && !(all[k].cls == 1 && all[k].id == 12)) ++k;
        ASSERT_LT(k, all.size());
        const std::vector<Element> nested = read_binary_elements(raw[k]);
        const std::vector<Element> extent = of(nested, 2, 6);
        ASSERT_EQ(extent.size(), c.extent ? 1u : 0u);
        if (c.extent) expect_near_all(numbers(extent[0]), c.extent_values, 1e-4);
        // The character set index is written among the defaults except when the device is started
        // with character set 1.
        EXPECT_EQ(of(nested, 5, 19).size(), c.set_index ? 1u : 0u);
        const std::vector<Element> scaling = of(all, 2, 1);
        ASSERT_EQ(scaling.size(), c.scaling ? 1u : 0u);
        if (c.scaling) {
            const std::vector<double> mode = numbers(scaling[0]);
            ASSERT_EQ(mode.size(), 2u);
            EXPECT_EQ(mode[0], 1);
            EXPECT_NEAR(mode[1], c.factor, 1e-5);
            // The factor as a 32-bit floating-point number, after the NO-OP word.
            const auto bits = std::bit_cast<std::uint32_t>(static_cast<float>(c.factor));
            // 2026 is the header of class 2, id 1 with length 6: two bytes for the mode, 1, and
            // four for the factor. The decoder would also accept other layouts of the number, so
            // the bytes themselves are searched for.
            Bytes element = hex("20 26 00 01");
            // Appends the highest byte first, the byte order of the binary encoding.
            for (int shift = 24; shift >= 0; shift -= 8) element.push_back(static_cast<std::uint8_t>(bits >> shift));
            EXPECT_NE(std::search(file.begin(), file.end(), element.begin(), element.end()), file.end());
        }
        EXPECT_EQ(numbers(of(all, 2, 7).at(0)), c.background);
    }
}

TEST_F(CgmDriver, EndingTheMetafileClosesTheOpenPictureFirst) {
    h_.start(file_, kBinary);
    h_.pen(4, 0);    // a new frame: picture 2
    h_.pen(4, 255);  // END PICTURE, END METAFILE
    // The order before has already ended the metafile, so the file is taken with close() and not
    // with finish(), as in the tests that leave the end to the harness.
    const std::vector<Element> all = from_first_picture(read_binary_elements(h_.close()));
    const std::vector<std::pair<int, int>> want = {{0, 3}, {2, 7}, {0, 4}, {0, 5}, {0, 3}, {2, 7},
                                                   {0, 4}, {0, 5}, {0, 2}};
    EXPECT_EQ(sequence(all), want);
    EXPECT_EQ(str(all[4].values[0]), "PICTURE 002");
}

TEST_F(CgmDriver, PictureIdentifiersWidenPastNineHundredAndNinetyNine) {
    h_.start(file_, kBinary);
    // The start has opened picture 1, so 999 new frames make 1000 pictures. The number is padded
    // to three digits and grows to four after 999; it does not start again.
    for (int i = 0; i < 999; ++i) h_.pen(4, 0);
    const std::vector<Element> pictures = of(read_binary_elements(h_.finish()), 0, 3);
    ASSERT_EQ(pictures.size(), 1000u);
    EXPECT_EQ(str(pictures[998].values[0]), "PICTURE 999");
    EXPECT_EQ(str(pictures[999].values[0]), "PICTURE 1000");
}

// A binary coordinate reaches from -32768 to 32767 + 65535/65536. The character encoding writes
// steps between points, here limited to just under 524288 (2 to the power 19).
TEST_F(CgmDriver, ValuesOutOfRangeAreClampedAndReportedOncePerMetafile) {
    struct Case {
        std::string what;
        std::array<std::int32_t, 10> options;
        float far;
        double expected;
        double second;  // where the second far point is read
    };
    // With the default mapping the window units are VDC.
    const Case cases[] = {
        {"binary coordinate", kBinary, 40000.0f, 32767.0 + 65535.0 / 65536.0, 32767.0 + 65535.0 / 65536.0},
        {"binary negative coordinate", kBinary, -40000.0f, -32768.0, -32768.0},
        // Incremental points: the step that does not fit is clamped, the next one
        // starts from where the reader is, so the points after it do not drift.
        {"character coordinate", kCharacter, 600000.0f, 524288.0 - 1.0 / 65536.0, 600000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown_.clear();
        graphics::reset_cgm_driver();
        start(c.options);
        h_.move(0.0f, 0.0f);
        h_.draw(c.far, 0.5f);
        h_.draw(c.far, 0.25f);
        // The second picture clamps again but must not add a message: the count below stays at 1
        // for the whole metafile.
        h_.pen(4, 0);  // the next picture of the same metafile
        h_.move(0.0f, 0.0f);
        h_.draw(c.far, 0.5f);
        const Bytes file = h_.finish();
        EXPECT_EQ(clamp_messages(), 1u);
        const std::vector<Element> all =
            c.options[2] == kCgmBinary ? read_binary_elements(file) : read_character_elements(file);
        const std::vector<Element> lines = of(all, 4, 1);
        ASSERT_EQ(lines.size(), 2u);
        // The values are x and y in turns: index 2 is the x of the first far point, 4 the x of the
        // second and 5 its y, which must come through unharmed beside a clamped x.
        const std::vector<double> v = numbers(lines[0]);
        ASSERT_EQ(v.size(), 6u);
        EXPECT_NEAR(v[2], c.expected, 1e-9);
        EXPECT_NEAR(v[4], c.second, 1e-9);
        EXPECT_NEAR(v[5], 0.25, 1e-4);
    }
    // A new metafile reports again.
    shown_.clear();
    // The reset makes the driver forget that it has reported, as the new metafile needs.
    graphics::reset_cgm_driver();
    start(kBinary);
    const std::int32_t big = 70000;
    h_.order(11 + 256, {big});  // colour 70000 selects colour 1: no clamp
    h_.move(0.0f, 0.0f);
    h_.draw(50000.0f, 0.0f);
    h_.finish();
    EXPECT_EQ(clamp_messages(), 1u);
}

// Binary integers have 16 bits in two's complement, so the low end is -32768. The character
// encoding keeps sign and magnitude apart, which makes its range symmetric: -32768 is already too
// low and becomes -32767, "70 7F 7F 5F".
TEST_F(CgmDriver, IntegersBeyondTheirPrecisionAreClamped) {
    struct Case {
        std::int32_t encoding;
        std::int32_t value;
        std::string bytes;
    };
    const Case cases[] = {{kCgmBinary, 40000, "7F FF"}, {kCgmBinary, -40000, "80 00"},
                          {kCgmCharacter, 40000, "60 7F 7F 5F"}, {kCgmCharacter, -32768, "70 7F 7F 5F"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Both resets are needed in each case: the list, or the count would grow, and the driver,
        // or the second clamp would raise no message.
        shown_.clear();
        graphics::reset_cgm_driver();
        CgmOutputState& o = cgm::state().out;
        o.encoding = c.encoding;
        // No metafile is open, so the message must come from the encoder at the moment it clamps.
        CGINTS(&c.value, 1);
        EXPECT_EQ(Bytes(o.buffer.begin(), o.buffer.end()), hex(c.bytes));
        EXPECT_EQ(clamp_messages(), 1u);
    }
}

// ---- Point lists and the interpreter --------------------------------------------------------

TEST_F(CgmDriver, AGatheredPolylineIsWrittenWhenSomethingEndsIt) {
    // Draws gather points and write nothing until something ends the line. Each case ends the same
    // four-point line in another way and names the element that must directly follow it.
    struct Case {
        std::string what;
        std::function<void(CgmHarness&)> ender;
        std::pair<int, int> next;  // the element after the polyline
    };
    const Case cases[] = {
        {"marker", [](CgmHarness& h) { h.pen(0, 3); }, {5, 6}},
        {"new colour", [](CgmHarness& h) { h.colour(3); h.draw(0.9f, 0.9f); }, {5, 4}},
        {"fill area", [](CgmHarness& h) { h.pen(11, 1); }, {5, 22}},
        {"end of picture", [](CgmHarness& h) { h.picture(0); }, {0, 5}},
        {"update request", [](CgmHarness& h) { h.control(0, 71); h.pen(4, 255); }, {0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        graphics::reset_cgm_driver();
        start(kBinary);
        h_.move(0.1f, 0.1f);
        h_.draw(0.2f, 0.1f);
        h_.draw(0.2f, 0.2f);
        h_.draw(0.1f, 0.2f);
        // Four gathered points show that the line has not been written yet; otherwise the case
        // would pass without its ender doing anything.
        EXPECT_EQ(cgm::state().points.count(), 4u);
        c.ender(h_);
        std::vector<Element> all = from_first_picture(read_binary_elements(h_.finish()));
        std::size_t k = 0;
        while (k < all.size() && !(all[k].cls == 4 && all[k].id == 1)) ++k;
        // Asks for k + 1 and not just k, because the element after the polyline is read too.
        ASSERT_LT(k + 1, all.size());
        expect_near_all(numbers(all[k]), {0.1, 0.1, 0.2, 0.1, 0.2, 0.2, 0.1, 0.2}, 2e-5);
        EXPECT_EQ(std::make_pair(all[k + 1].cls, all[k + 1].id), c.next);
    }
}

TEST_F(CgmDriver, LongPolylinesContinueAcrossTheBuffer) {
    start(kBinary);
    h_.move(0.0f, 0.0f);
    // The move and 130 draws give 131 points. Steps of 1/256 are exact in floats and in the file's
    // 65536ths, so the checks below can ask for equality.
    for (int i = 1; i <= 130; ++i) h_.draw(static_cast<float>(i) / 256.0f, 0.5f);
    const std::vector<Element> lines = of(picture_elements(), 4, 1);
    // The first element holds 128 points, 256 numbers. The second repeats the 128th so that the
    // line has no gap, then adds the last three: 4 points, 8 numbers.
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<double> first = numbers(lines[0]), second = numbers(lines[1]);
    ASSERT_EQ(first.size(), 256u);
    ASSERT_EQ(second.size(), 8u);
    EXPECT_DOUBLE_EQ(second[0], first[254]);  // starts at the 128th point
    EXPECT_DOUBLE_EQ(second[6], 130.0 / 256.0);
}

// An attribute element goes out when a line needs a value that differs from the one in force. The
// line before is closed first, and the next one begins at the pen position, so the drawing stays
// connected.
TEST_F(CgmDriver, AttributeChangesStartNewPolylines) {
    start(kBinary);
    h_.move(0.1f, 0.1f);
    h_.draw(0.2f, 0.1f);
    h_.colour(3);
    h_.draw(0.3f, 0.1f);
    h_.pen(1, 2);  // line type 2: a polyline of two equal points at each draw
    h_.draw(0.4f, 0.1f);
    h_.draw(0.5f, 0.1f);
    // This order carries no data words; the line type is the multiple of 256 in the code itself.
    // It appears in the file as type 2 (b[7]).
    h_.order(8 + 16 + 256 * 4);  // line type 4: dashed
    h_.draw(0.6f, 0.1f);
    h_.colour(300);  // out of range: colour 1
    h_.draw(0.7f, 0.1f);
    const std::vector<Element> b = body();
    // The picture's first line writes its colour and its width, the nominal ones too.
    const std::vector<std::pair<int, int>> want = {{5, 4}, {5, 3}, {4, 1}, {5, 4}, {4, 1}, {4, 1}, {4, 1},
                                                   {5, 2}, {4, 1}, {5, 4}, {4, 1}};
    // The two lines of equal points have no line type element in front of them; the first one
    // appears with the dashed line.
    ASSERT_EQ(sequence(b), want);
    EXPECT_EQ(numbers(b[0]), (std::vector<double>{1}));
    EXPECT_EQ(numbers(b[1]), (std::vector<double>{1}));
    EXPECT_EQ(numbers(b[3]), (std::vector<double>{3}));
    expect_near_all(numbers(b[4]), {0.2, 0.1, 0.3, 0.1}, 2e-5);  // starts at the pen position
    expect_near_all(numbers(b[5]), {0.4, 0.1, 0.4, 0.1}, 2e-5);
    expect_near_all(numbers(b[6]), {0.5, 0.1, 0.5, 0.1}, 2e-5);
    EXPECT_EQ(numbers(b[7]), (std::vector<double>{2}));
    EXPECT_EQ(numbers(b[9]), (std::vector<double>{1}));
}

// The vertices come from the draws. The point of the move is not written, so the four draws make
// four vertices and the last of them brings the outline back to its start.
TEST_F(CgmDriver, FillAreasBecomePolygonsOfEveryVertex) {
    start(kBinary);
    h_.pen(11, 1);
    h_.move(0.1f, 0.1f);
    h_.draw(0.2f, 0.1f);
    h_.draw(0.2f, 0.2f);
    h_.draw(0.1f, 0.2f);
    h_.draw(0.1f, 0.1f);
    h_.pen(11, 0);
    const std::vector<Element> b = body();
    const std::vector<std::pair<int, int>> want = {{5, 22}, {5, 23}, {4, 7}};
    ASSERT_EQ(sequence(b), want);
    EXPECT_EQ(numbers(b[0]), (std::vector<double>{1}));  // solid
    EXPECT_EQ(numbers(b[1]), (std::vector<double>{1}));
    // Begins with the first draw, (0.2, 0.1), and ends with (0.1, 0.1).
    expect_near_all(numbers(b[2]), {0.2, 0.1, 0.2, 0.2, 0.1, 0.2, 0.1, 0.1}, 2e-5);
}

TEST_F(CgmDriver, PolygonsOfThousandsOfVerticesArePartitioned) {
    start(kBinary);
    constexpr int kVertices = 5000;
    h_.pen(11, 1);
    // The centre is a point no vertex lies on. The length below is exactly 5000 points of 8 bytes,
    // which shows that the move adds no vertex.
    h_.move(0.5f, 0.5f);
    for (int i = 1; i <= kVertices; ++i) {
        const double a = 2.0 * 3.141592653589793 * i / kVertices;
        h_.draw(static_cast<float>(0.5 + 0.4 * std::cos(a)), static_cast<float>(0.5 + 0.4 * std::sin(a)));
    }
    h_.pen(11, 0);
    std::string error;
    const std::vector<Element> all = read_binary_elements(h_.finish(), nullptr, &error);
    EXPECT_EQ(error, "");
    const std::vector<Element> polygons = of(all, 4, 7);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_TRUE(polygons[0].long_form);
    // 40000 bytes do not fit one partition, whose 15-bit length ends at 32767, but they fit two.
    EXPECT_EQ(polygons[0].partitions, 2);
    EXPECT_EQ(polygons[0].length, 8u * kVertices);
    const std::vector<double> v = numbers(polygons[0]);
    ASSERT_EQ(v.size(), 2u * kVertices);
    // Vertex 4096 ends at byte 32768, so 4095 and 4096 lie where the list is split, and a byte
    // lost or added there would show. The first and last vertices check both ends.
    for (int i : {1, 4095, 4096, 5000}) {
        const double a = 2.0 * 3.141592653589793 * i / kVertices;
        EXPECT_NEAR(v[2 * (i - 1)], 0.5 + 0.4 * std::cos(a), 3e-5) << i;
        EXPECT_NEAR(v[2 * (i - 1) + 1], 0.5 + 0.4 * std::sin(a), 3e-5) << i;
    }
    // The elements after it are found where they should be.
    EXPECT_EQ(sequence(all).back(), (std::pair<int, int>{0, 2}));
}

// The frame order must write the gathered polygon with its attributes into the picture it belongs
// to, before that picture ends. The second picture stays empty.
TEST_F(CgmDriver, ANewFrameEndsAnOpenPolygonFirst) {
    start(kBinary);
    h_.pen(11, 1);
    h_.move(0.1f, 0.1f);
    h_.draw(0.2f, 0.1f);
    h_.draw(0.2f, 0.2f);
    h_.pen(4, 0);  // no end of the fill area before the frame
    const std::vector<Element> all = picture_elements();
    const std::vector<std::pair<int, int>> want = {{0, 3}, {2, 7}, {0, 4}, {5, 22}, {5, 23}, {4, 7}, {0, 5},
                                                   {0, 3}, {2, 7}, {0, 4}, {0, 5}, {0, 2}};
    EXPECT_EQ(sequence(all), want);
}

TEST_F(CgmDriver, MarkersAndTheirAttributes) {
    start(kBinary);
    h_.reals(4, 6, {0.01f});  // 0.01 normalised units: VDC 0.01
    h_.move(0.3f, 0.4f);
    h_.pen(0, 5);
    h_.move(0.5f, 0.4f);
    h_.pen(0, 9);  // above 8: type 1
    const std::vector<Element> b = body();
    // The second marker writes its type and position alone, since size and colour are still in
    // force. Marker 5 goes out as type -5.
    const std::vector<std::pair<int, int>> want = {{5, 6}, {5, 8}, {5, 7}, {4, 3}, {5, 6}, {4, 3}};
    ASSERT_EQ(sequence(b), want);
    EXPECT_EQ(numbers(b[0]), (std::vector<double>{-5}));
    expect_near_all(numbers(b[2]), {0.01}, 2e-5);
    expect_near_all(numbers(b[3]), {0.3, 0.4}, 2e-5);
    EXPECT_EQ(numbers(b[4]), (std::vector<double>{1}));
}

TEST_F(CgmDriver, ColourTablesOfDefineColoursOrders) {
    start(kBinary);
    // Ten colours from index 250 would run to 259. The table ends at 255, so six of them are kept.
    std::vector<std::int32_t> ten = {250};
    for (int i = 0; i < 10; ++i) ten.insert(ten.end(), {i, 2 * i, 3 * i});
    // The multiple of 256 is the number of data words here: the first index and ten colours of
    // three parts make 31.
    h_.order(11 + 16 + 256 * 31, ten);
    h_.order(11 + 16 + 256 * 4, {256, 1, 2, 3});    // nothing
    h_.order(11 + 16 + 256 * 4, {1, 9, 9, 9});      // not the background
    h_.order(11 + 16 + 256 * 4, {0, 10, 20, 30});   // the next picture's background
    h_.pen(4, 0);
    const std::vector<Element> all = picture_elements();
    const std::vector<Element> tables = of(all, 5, 34);
    ASSERT_EQ(tables.size(), 3u);
    // The index takes 2 bytes and six colours take 18. The order for index 256 leaves no table, so
    // three of the four orders are found.
    EXPECT_EQ(tables[0].length, 20u);
    EXPECT_TRUE(tables[0].after_noop);
    EXPECT_EQ(numbers(tables[0]), (std::vector<double>{250, 0, 0, 0, 1, 2, 3, 2, 4, 6, 3, 6, 9, 4, 8, 12, 5, 10, 15}));
    const std::vector<Element> backgrounds = of(all, 2, 7);
    // The new colour 0 reaches the background of the second picture; the first had its background
    // written before the order came.
    ASSERT_EQ(backgrounds.size(), 2u);
    EXPECT_EQ(numbers(backgrounds[0]), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(numbers(backgrounds[1]), (std::vector<double>{10, 20, 30}));
}

TEST_F(CgmDriver, APatternOfThreeOrdersIsOnePatternTable) {
    start(kBinary);
    std::vector<std::int32_t> cells(256);
    // Rows are 16 cells long and 7 does not divide 16, so neighbouring rows differ and a swapped
    // or shifted part would show.
    for (int i = 0; i < 256; ++i) cells[static_cast<std::size_t>(i)] = i % 7;
    // Sends a run of cells behind three leading words: the code and the two dimensions, repeated
    // in every part.
    auto send = [&](std::int32_t code, int from, int count) {
        std::vector<std::int32_t> data = {code, 16, 16};
        data.insert(data.end(), cells.begin() + from, cells.begin() + from + count);
        h_.order(11 + 32 + 256 * static_cast<std::int32_t>(data.size()), data);
    };
    // The code is pattern 5 plus a mark for more parts to come: 512 on the first, 256 on the
    // middle and none on the last. The parts add up to 116 + 116 + 24 = 256 cells, and one table
    // must come of them.
    send(5 + 512, 0, 116);
    send(5 + 256, 116, 116);
    send(5, 232, 24);
    h_.order(11 + 32 + 256 * 4, {11, 1, 1, 1});  // pattern 11: ignored
    const std::vector<Element> tables = of(body(), 5, 32);
    ASSERT_EQ(tables.size(), 1u);
    // Four leading integers and 256 cells of 2 bytes each make 520 bytes. Pattern 5 is found under
    // table index 3.
    EXPECT_EQ(tables[0].length, 520u);
    EXPECT_TRUE(tables[0].long_form);
    const std::vector<double> v = numbers(tables[0]);
    ASSERT_EQ(v.size(), 260u);
    EXPECT_EQ((std::vector<double>(v.begin(), v.begin() + 4)), (std::vector<double>{3, 16, 16, 0}));
    for (int i = 0; i < 256; ++i) EXPECT_EQ(v[static_cast<std::size_t>(4 + i)], i % 7) << i;
}

TEST_F(CgmDriver, ACellRowIsACellArrayOneUnitHigh) {
    start({0, 0, 3, 0, 0, 512, 512, 0, 0, 0});  // S = 5.12: raster units of 0.01
    // The first two words are the start in raster units, (10, 20), and five cells follow. They
    // cover x from 0.10 to 0.15 and reach one unit down, from 0.20 to 0.19.
    h_.order(11 + 96 + 256 * 7, {10, 20, 1, 2, 3, 4, 5});
    const std::vector<Element> cells = of(body(), 4, 9);
    ASSERT_EQ(cells.size(), 1u);
    // Three corners take 24 bytes, five cells 10 and four integers 8. The decoded list shows two
    // of those integers, the counts 5 and 1.
    EXPECT_EQ(cells[0].length, 42u);
    expect_near_all(numbers(cells[0]), {0.1, 0.2, 0.15, 0.19, 0.15, 0.2, 5, 1, 1, 2, 3, 4, 5}, 2e-5);
}

TEST_F(CgmDriver, CirclesAndArcs) {
    struct Case {
        std::string what;
        std::array<float, 6> pen_reference_end;
        std::int32_t direction;
        std::pair<int, int> element;
        std::vector<double> values;
    };
    // The pen is the start of the arc and the reference its centre. An end equal to the start, or
    // within a few millionths of it, gives a full circle. The arc element holds the centre, the
    // start and end vectors and the radius; for direction 1 the two vectors change places, (0,
    // 0.1) before (0.1, 0).
    const Case cases[] = {
        {"full circle", {0.6f, 0.5f, 0.5f, 0.5f, 0.6f, 0.5f}, 0, {4, 12}, {0.5, 0.5, 0.1}},
        {"nearly closed", {0.6f, 0.5f, 0.5f, 0.5f, 0.600005f, 0.500005f}, 0, {4, 12}, {0.5, 0.5, 0.1}},
        {"quarter, direction 0", {0.6f, 0.5f, 0.5f, 0.5f, 0.5f, 0.6f}, 0, {4, 15}, {0.5, 0.5, 0.1, 0, 0, 0.1, 0.1}},
        {"quarter, direction 1", {0.6f, 0.5f, 0.5f, 0.5f, 0.5f, 0.6f}, 1, {4, 15}, {0.5, 0.5, 0, 0.1, 0.1, 0, 0.1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        graphics::reset_cgm_driver();
        start(kBinary);
        const auto& p = c.pen_reference_end;
        h_.move(p[0], p[1]);
        h_.reference(p[2], p[3]);
        h_.end_point(p[4], p[5]);
        h_.pen(8, c.direction);
        h_.draw(0.9f, 0.9f);  // a new polyline from the arc's end point
        const std::vector<Element> b = body();
        std::size_t k = 0;
        while (k < b.size() && std::make_pair(b[k].cls, b[k].id) != c.element) ++k;
        ASSERT_LT(k, b.size());
        expect_near_all(numbers(b[k]), c.values, 3e-5);
        // A circle is a filled element and takes the fill colour; an arc is a line and takes the
        // line colour. The polyline drawn after the arc finds that colour in force, so it is
        // written once.
        if (c.element == std::pair<int, int>{4, 12}) {
            EXPECT_EQ(of(b, 5, 22).size(), 0u);  // hollow is the start value
            EXPECT_EQ(of(b, 5, 23).size(), 1u);
        } else {
            EXPECT_EQ(of(b, 5, 4).size(), 1u);
        }
        const std::vector<Element> lines = of(b, 4, 1);
        ASSERT_EQ(lines.size(), 1u);
        // The pen must stand at the arc's end point, or the polyline would begin elsewhere.
        expect_near_all(numbers(lines[0]), {p[4], p[5], 0.9, 0.9}, 2e-5);
    }
}

TEST_F(CgmDriver, BuiltInPatternsAreLoadedOncePerSlot) {
    start(kBinary);
    h_.order(12 + 16 + 256 * 2);  // fill mode pattern, high part 0
    // Styles 128 and 152 share table index 9, and 140 uses 21. Loading 152 replaces what 128 had
    // put there, so the table is sent again; the second 152 finds its own cells in place.
    for (std::int32_t style : {128, 128 + 12, 152, 152}) {
        h_.pen(11, style);
        h_.move(0.1f, 0.1f);
        h_.draw(0.2f, 0.1f);
        h_.draw(0.2f, 0.2f);
        h_.pen(11, 0);
    }
    const std::vector<Element> b = body();
    const std::vector<Element> tables = of(b, 5, 32);
    ASSERT_EQ(tables.size(), 3u);  // 152 the second time reuses its entry
    // Each row is the index, the size of 8 by 8, a precision of 0 and the first eight cells. Rows
    // 0 and 2 have the same index but different cells, 1 against 2.
    const std::vector<std::vector<double>> first_rows = {
        {9, 8, 8, 0, 1, 0, 0, 0, 1, 0, 0, 0}, {21, 8, 8, 0, 0, 1, 1, 1, 0, 1, 1, 1}, {9, 8, 8, 0, 2, 0, 0, 0, 2, 0, 0, 0}};
    for (std::size_t t = 0; t < 3; ++t) {
        SCOPED_TRACE(t);
        // Four integers and 64 cells of 2 bytes each: 136 bytes.
        EXPECT_EQ(tables[t].length, 136u);
        EXPECT_TRUE(tables[t].long_form);
        const std::vector<double> v = numbers(tables[t]);
        ASSERT_EQ(v.size(), 68u);
        EXPECT_EQ((std::vector<double>(v.begin(), v.begin() + 12)), first_rows[t]);
    }
    const std::vector<Element> indexes = of(b, 5, 25);
    ASSERT_EQ(indexes.size(), 3u);  // 9, 21, 9 (the fourth fill keeps it)
    EXPECT_EQ(numbers(indexes[0]), (std::vector<double>{9}));
    EXPECT_EQ(numbers(indexes[1]), (std::vector<double>{21}));
    EXPECT_EQ(numbers(indexes[2]), (std::vector<double>{9}));
    const std::vector<Element> sizes = of(b, 5, 33);
    ASSERT_EQ(sizes.size(), 1u);  // 8 by 8 only once
    // The two vectors give the pattern's height and width, 8 raster units of 1/512 each.
    expect_near_all(numbers(sizes[0]), {0, 8.0 / 512, 8.0 / 512, 0}, 2e-5);
    EXPECT_EQ(numbers(of(b, 5, 22).at(0)), (std::vector<double>{2}));  // pattern
}

TEST_F(CgmDriver, TextsWriteTheAttributesThatChanged) {
    struct Text {
        std::array<float, 6> pen_end_reference;
        std::string characters;
        std::vector<std::pair<int, int>> elements;
    };
    start(kBinary);
    h_.reals(4, 7, {0.7f, 1.0f});
    // The coordinates are the pen, the end of the base line and the reference. The first text is
    // 0.1 high, the distance from pen to reference. The third runs upwards and so writes a new
    // orientation. A base of length 0 leaves the orientation as it was, but when the reference
    // falls on the pen too, a new height is written.
    const Text texts[] = {
        {{0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.1f}, "ABCDEFGHIJ", {{5, 15}, {5, 14}, {4, 4}}},
        {{0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.1f}, "ABCDEFGHIJ", {{4, 4}}},
        {{0.0f, 0.0f, 0.0f, 1.0f, -0.1f, 0.0f}, "ABCDEFGHIJ", {{5, 16}, {4, 4}}},
        {{0.0f, 0.0f, 0.0f, 1.0f, -0.1f, 0.0f}, "", {{4, 4}}},                // no characters
        {{0.0f, 0.0f, 0.0f, 0.0f, -0.1f, 0.0f}, "AB", {{4, 4}}},              // base of length 0
        {{0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f}, "AB", {{5, 15}, {4, 4}}},       // both of length 0
    };
    for (const Text& t : texts) {
        const auto& p = t.pen_end_reference;
        h_.move(p[0], p[1]);
        // The reference stands last in the table but is sent before the end point.
        h_.reference(p[4], p[5]);
        h_.end_point(p[2], p[3]);
        h_.text(t.characters);
    }
    const std::vector<Element> b = body();
    std::vector<std::pair<int, int>> want;
    // The expected sequence is joined from the rows, so an element written too early or too late
    // shows up just as a missing one does.
    for (const Text& t : texts) want.insert(want.end(), t.elements.begin(), t.elements.end());
    ASSERT_EQ(sequence(b), want);
    expect_near_all(numbers(b[0]), {0.1}, 2e-5);
    EXPECT_EQ(numbers(b[1]), (std::vector<double>{1}));
    EXPECT_EQ(numbers(b[2]), (std::vector<double>{0, 0, 1}));
    EXPECT_EQ(str(b[2].values[3]), "ABCDEFGHIJ");
    // The up vector (-1, 0) and the base vector (0, 1) are the text turned by 90 degrees.
    expect_near_all(numbers(b[4]), {-1, 0, 0, 1}, 2e-5);
    EXPECT_EQ(str(b[6].values[3]), "");
    // The position takes 8 bytes, the flag 2 and the count of the string 1, so an empty text still
    // has 11.
    EXPECT_EQ(b[6].length, 11u);
}

TEST_F(CgmDriver, TextCharactersAreCutAndTakenModulo128) {
    start(kBinary);
    h_.reals(4, 7, {0.7f, 1.0f});
    h_.move(0.0f, 0.0f);
    h_.reference(0.0f, 0.1f);
    h_.end_point(0.5f, 0.0f);
    // C1 is 193, and 193 - 128 = 65, the letter A; C2 becomes B in the same way.
    h_.text("\xC1\xC2x");
    h_.text("abc");
    // Longer than an order holds: the writer itself cuts at 254.
    std::vector<std::int32_t> words(150, 'x' * 256 + 'y');
    std::int32_t n = 300;
    // Calls the writer directly with 300 characters, packed two to a word with the first in the
    // high byte. It returns the shortened count through n. In the binary encoding a count byte of
    // 255 would announce a long string, so 254 is the most that fits the short one.
    CGTSTR(words.data(), n);
    EXPECT_EQ(n, 254);
    const std::vector<Element> texts = of(body(), 4, 4);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(str(texts[0].values[3]), "ABx");
    // 11 bytes without characters, and 3 for "abc".
    EXPECT_EQ(texts[1].length, 14u);
    EXPECT_TRUE(texts[1].after_noop);
    const std::string cut = str(texts[2].values[3]);
    ASSERT_EQ(cut.size(), 254u);
    EXPECT_EQ(cut.substr(0, 4), "xyxy");
}

TEST_F(CgmDriver, EscapeInquiryAnswersTheSurface) {
    struct Case {
        std::array<std::int32_t, 10> options;
        std::int32_t integers, reals;
        std::int32_t integers_answered;
        std::vector<float> answer;
    };
    // The surface is the extent declared: the plot area widened to 16:9.
    const float wide = 16.0f / 9.0f;
    // Each case asks for a number of integers and reals. Asking for 30 gets the 24 there are;
    // asking for fewer gets that many. The fifth real follows the resolution in option 4: 300
    // gives 1/300.1, and 0 gives 1/512.1.
    const Case cases[] = {
        {kBinary, 30, 0, 24, {wide, 1.0f, 10000.0f, 1.0f, 1.0f / 512.1f, 10.0f, 1.0f / 512.1f}},
        {{0, 1, 3, 0, 300, 0, 0, 0, 0, 0}, 4, 4, 4, {wide, 1.0f, 10000.0f, 0.19f}},  // option 5 alone: 512
        {{0, 0, 3, 300, 0, 0, 0, 0, 0, 0}, 0, 7, 0, {wide, 1.0f, 10000.0f, 1.0f, 1.0f / 300.1f, 10.0f, 1.0f / 300.1f}},
        {{0, 1, 3, 0, 0, 40, 20, 0, 0, 0}, 0, 2, 0, {2.0f, 1.0f}},  // wider than 16:9: as it is
    };
    for (const Case& c : cases) {
        graphics::reset_cgm_driver();
        h_.start(file_, c.options);
        ZelgPackageState& s = graphics::zelg_state();
        // -7 occurs in no expected answer, so a word that still holds it was not written.
        s.orderBuffer.fill(-7);
        // The first control word is the number of integers wanted and the third the number of
        // reals; both must be set before the request below.
        s.controlData(1) = c.integers;
        s.controlData(2) = 1;
        s.controlData(3) = c.reals;
        s.controlData(4) = 81;
        h_.control(4, 65);
        // Runs one word past the 24 integers, to see that the answer stops there.
        for (std::int32_t i = 0; i < 25; ++i) {
            const std::int32_t want = i < c.integers_answered ? std::array<std::int32_t, 24>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 33, 1, 1, 4, 0, 255, 1, 2, 8, 0, 1, 0}[static_cast<std::size_t>(i)] : -7;
            EXPECT_EQ(s.orderBuffer[static_cast<std::size_t>(i)], want) << i;
        }
        for (std::size_t i = 0; i < c.answer.size(); ++i)
            EXPECT_NEAR(s.replyReal(static_cast<std::int32_t>(i) + 1), c.answer[i], 1e-6) << i;
        h_.finish();
    }
}

TEST_F(CgmDriver, AViewportOrderTakesEffectAtTheNextWindowOrPicture) {
    start(kBinary);
    // Extents and centres alternate for x, y and z: a viewport half as wide and high, centred at
    // 0.25. Nothing moves until the window order below.
    h_.reals(4, 9, {0.5f, 0.25f, 0.5f, 0.25f, 1.0f, 0.5f});
    h_.move(1.0f, 1.0f);  // the old mapping
    h_.draw(0.5f, 1.0f);
    h_.reals(4, 11, {1.0f, 0.5f, 1.0f, 0.5f, 1.0f, 0.5f});
    h_.move(1.0f, 1.0f);  // the new one: the window's corner at the viewport's
    h_.draw(0.5f, 1.0f);
    const std::vector<Element> lines = of(body(), 4, 1);
    ASSERT_EQ(lines.size(), 2u);
    expect_near_all(numbers(lines[0]), {1.0, 1.0, 0.5, 1.0}, 2e-5);
    // With the new mapping the window's corner (1, 1) goes to 0.25 + 0.25 = 0.5, and x = 0.5, the
    // window's centre, goes to 0.25.
    expect_near_all(numbers(lines[1]), {0.5, 0.5, 0.25, 0.5}, 2e-5);
}

TEST_F(CgmDriver, AHandleInOptionOneIsNeverReplacedByTheVariant) {
    h_.start(file_, kBinary, 90);  // variant 90 is larger than any handle the test has
    const std::vector<Element> all = read_binary_elements(h_.finish());
    ASSERT_FALSE(all.empty());
    // A metafile at the start of this file shows that the output went to the handle given in
    // option 1.
    EXPECT_EQ(sequence(all).front(), (std::pair<int, int>{0, 1}));
}

TEST_F(CgmDriver, AFailedListingWriteIsLatched) {
    start(kListing);
    EXPECT_EQ(graphics::cgm_listing_write_status(), 0);
    ASSERT_EQ(platform::close_unit(h_.channel()), 0);  // the unit is gone behind the driver
    h_.move(0.1f, 0.1f);
    h_.draw(0.2f, 0.2f);
    // Ending the picture forces the gathered line out to the closed unit. The failure is kept for
    // the caller to ask for; the orders themselves report nothing here.
    h_.picture(0);
    EXPECT_NE(graphics::cgm_listing_write_status(), 0);
}

// ---- One picture in three encodings -----------------------------------------------------

// Draws a picture of every kind of element.
void draw_picture(CgmHarness& h) {
    // Touches the element kinds that the comparison below insists on, in one fixed order, so that
    // the three files can be compared element by element.
    h.picture(1);
    h.order(11 + 16 + 256 * 7, {8, 10, 20, 30, 200, 100, 50});  // a colour table
    h.move(0.1f, 0.1f);
    h.draw(0.3f, 0.1f);
    h.draw(0.3f, 0.25f);
    h.colour(2);
    h.order(8 + 32 + 256 * 64);  // half the line width
    h.draw(0.1f, 0.25f);
    h.pen(11, 1);
    h.move(0.4f, 0.4f);
    h.draw(0.6f, 0.4f);
    h.draw(0.5f, 0.55f);
    h.draw(0.4f, 0.4f);
    h.pen(11, 0);
    h.reals(4, 6, {0.02f});
    h.move(0.7f, 0.7f);
    h.pen(0, 4);
    h.move(0.8f, 0.5f);
    h.reference(0.7f, 0.5f);
    // The end point equals the pen, so this is a full circle; the arc further down ends elsewhere.
    h.end_point(0.8f, 0.5f);
    h.pen(8, 0);
    h.move(0.8f, 0.3f);
    h.end_point(0.7f, 0.4f);
    h.pen(8, 1);
    h.reals(4, 7, {0.6f, 0.9f});
    h.order(8 + 13 * 16 + 256 * 2);  // text font 3
    h.move(0.1f, 0.8f);
    h.reference(0.1f, 0.85f);
    h.end_point(0.5f, 0.8f);
    h.text("Plate 12");
    // Switches fills to patterns, so that style 130 adds a pattern table. The fill before it stays
    // solid because it came first.
    h.order(12 + 16 + 256 * 2);
    h.pen(11, 130);
    h.move(0.1f, 0.5f);
    h.draw(0.2f, 0.5f);
    h.draw(0.15f, 0.6f);
    h.pen(11, 0);
    h.order(11 + 96 + 256 * 12, {100, 300, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    h.picture(0);
}

std::vector<Element> normalised(std::vector<Element> all, bool listing) {
    // The listing's cell array has one value more than the binary one, right after the corners and
    // the two counts, at index 8. It is dropped so that the lists pair up.
    for (Element& e : all)
        if (listing && e.cls == 4 && e.id == 9 && e.values.size() > 8) e.values.erase(e.values.begin() + 8);
    return all;
}

TEST_F(CgmDriver, OnePictureDecodesAlikeInTheThreeEncodings) {
    std::vector<std::vector<Element>> decoded;
    for (const auto& options : {kBinary, kCharacter, kListing}) {
        // The same path is used for the three files, so a file is finished and read before the
        // next start.
        graphics::reset_cgm_driver();
        h_.start(file_, options);
        draw_picture(h_);
        const Bytes file = h_.finish();
        if (options[2] == kCgmBinary) decoded.push_back(from_first_picture(read_binary_elements(file)));
        else if (options[2] == kCgmCharacter) decoded.push_back(from_first_picture(read_character_elements(file)));
        else decoded.push_back(normalised(from_first_picture(read_listing_elements(as_text(file))), true));
    }
    const std::vector<Element>& binary = decoded[0];
    const std::vector<std::pair<int, int>> kinds = sequence(binary);
    // Makes sure that the kinds of interest are there at all; three files lacking the same element
    // would otherwise agree.
    for (auto kind : {std::pair<int, int>{4, 1}, {4, 7}, {4, 3}, {4, 12}, {4, 15}, {4, 4}, {5, 32}, {4, 9}, {5, 34}})
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind.first << "/" << kind.second;
    for (std::size_t k = 1; k < 3; ++k) {
        SCOPED_TRACE(k == 1 ? "character" : "listing");
        const std::vector<Element>& other = decoded[k];
        // Stops here on a different sequence, since the loop below pairs elements by position.
        ASSERT_EQ(sequence(other), kinds);
        for (std::size_t i = 0; i < binary.size(); ++i) {
            SCOPED_TRACE(std::to_string(binary[i].cls) + "/" + std::to_string(binary[i].id));
            ASSERT_EQ(other[i].values.size(), binary[i].values.size());
            for (std::size_t j = 0; j < binary[i].values.size(); ++j) {
                const Value& a = binary[i].values[j];
                const Value& b = other[i].values[j];
                // A number must meet a number and a string a string, or reading the value would
                // throw. Index 1 is the string. The listing prints four decimals, so small numbers
                // are compared within 1e-4 and larger ones in proportion.
                ASSERT_EQ(a.index(), b.index());
                if (a.index() == 1) EXPECT_EQ(str(a), str(b));
                else EXPECT_NEAR(num(a), num(b), 1e-4 * std::max(1.0, std::fabs(num(a))));
            }
        }
    }
}

TEST_F(CgmDriver, TheListingWritesOneItemALine) {
    start(kListing);
    h_.move(0.0f, 0.0f);
    h_.draw(1.0f, 0.0f);
    h_.draw(1.0f, 1.0f);
    h_.pen(4, 255);
    const std::string text = as_text(h_.close());
    // The first 36 characters end just before the year. This and the searches below compare blanks
    // and line feeds too, so a change of column width in the listing fails here.
    EXPECT_EQ(text.substr(0, 36), " Beg_MF\n    \"CGM Sat Mar  7 09:05:07");
    EXPECT_NE(text.find(" MF_Version\n         1\n ;\n"), std::string::npos);
    EXPECT_NE(text.find(" BegMF_Defaults ;\n VDC_RealPrec\n    -32767.    \n     32767.    \n         5\n ;\n"),
              std::string::npos);
    EXPECT_NE(text.find(" INTEGER_Prec\n    -32767   32767\n ;\n"), std::string::npos);
    EXPECT_NE(text.find(" ColrValueExt\n      0,  0,  0\n    255,255,255\n ;\n"), std::string::npos);
    EXPECT_NE(text.find(" MarkerSizeMode\n    ABSOLUTE\n ;\n"), std::string::npos);
    EXPECT_NE(text.find(" EndMF_Defaults\n ;\n"), std::string::npos);
    EXPECT_NE(text.find(" Line\n    ( 0.0000    , 0.0000    )\n    ( 1.0000    , 0.0000    )\n"
                        "    ( 1.0000    , 1.0000    )\n ;\n"),
              std::string::npos);
    EXPECT_NE(text.find(" EndPic\n ;\n End_MF\n ;\n"), std::string::npos);
}

TEST_F(CgmDriver, CharacterPointListsAreIncremental) {
    start(kCharacter);
    h_.move(0.0f, 0.0f);
    h_.draw(1.0f, 0.0f);
    h_.draw(1.0f, 1.0f);
    const Bytes file = h_.finish();
    // POLYLINE: (0,0), then the displacements (1,0) and (0,1).
    const Bytes line = hex("20 40 40 62 60 60 40 40 40 62 60 60 40 0A");
    EXPECT_NE(std::search(file.begin(), file.end(), line.begin(), line.end()), file.end());
}

}  // namespace
