// graphics/drivers/tests/svg_driver_test.cpp
//
// The SVG driver: the exact text of its elements (paths, dashes, dots, arcs, texts,
// titles, fills with their pattern and gradient definitions), the number formats,
// the document names of a run of frames, and the output that cannot be opened.
// Every document a test writes is checked against the SVG 1.1 document type
// definition by xmllint, with the local catalogue and no network.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/drivers/svg/svg_driver.hpp"
#include "graphics/drivers/svg/svg_state.hpp"
#include "graphics/drivers/tests/driver_request_support.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/tests/graphics_test_support.hpp"
#include "graphics/plotfile/plot_files.hpp"

namespace {

constexpr double kUnit = 1.0 / 8191.0;  // one device unit in window units (default mapping)

// Reads the bytes as they stand, with no translation of line ends. A file that cannot be opened
// gives an empty string and no error, so a test that expects a text to be absent should also check
// that the document exists or is valid.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether xmllint finds the document valid against the SVG 1.1 DTD (no network).
bool valid_svg(const std::filesystem::path& path) {
    // The single quotes keep a path with blanks one argument, and 2>&1 sends the messages of
    // xmllint to the output of the test run. --noout suppresses the copy of the document, so what
    // appears there is the complaint alone.
    const std::string command = std::string(XMLLINT) + " --valid --nonet --noout '" + path.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    return status == 0;
}

// The search resumes one character after the start of a match, not after its end, so overlapping
// matches count: "aa" is found twice in "aaa".
std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Sends raw driver requests and compares the document that results. The usual order is start(),
// picture(n), drawing requests, picture(0) and finish(). Tests that let the driver open files by
// name send pen(4, 255) themselves and read those files, because finish() looks at file_ alone.
class SvgDriver : public graphics_test::GraphicsTest {
protected:
    // The base class comes first, since dir_ is needed for the file name. The driver keeps its
    // state outside the fixture, so it is reset here and again in TearDown(), and neither the
    // previous nor the next test sees a document that was left open.
    void SetUp() override {
        GraphicsTest::SetUp();
        graphics::reset_svg_driver();
        file_ = dir_ / "sheet.svg";
    }
    void TearDown() override {
        graphics::reset_svg_driver();
        GraphicsTest::TearDown();
    }

    // Starts the device. With a handle the document goes to file_; otherwise the
    // names are stored as the device-option texts.
    void start(bool handle, std::array<std::int32_t, 10> options = {}, std::vector<std::string> names = {},
               std::int32_t set = 2) {
        if (handle) {
            const std::string text = file_.string();
            std::vector<std::int32_t> name(text.begin(), text.end());
            // The name is handed over as one integer per character, followed by its length.
            handle_ = ZGOPEN(name, static_cast<std::int32_t>(name.size()));
            // Handles up to 1 are refused here because finish() closes a handle only when it is
            // above 1. A failing ASSERT leaves start() but not the test, which then goes on with
            // the old status_.
            ASSERT_GT(handle_, 1);
            options[0] = handle_;
        }
        // The lengths of the option texts outlive a driver request, so they are cleared before
        // each start; otherwise a start without names would find those of an earlier case.
        graphics::zelg_state().optionTextLength.fill(0);
        if (!names.empty()) {
            const std::array<std::int32_t, 1> none{};
            // The two zero counts mean that no integer options are passed, just the texts: the
            // first is the file name without its extension, the second the document title.
            DEVOPT(none, 0, none, 0, names, static_cast<std::int32_t>(names.size()));
        }
        ZelgPackageState& s = graphics::zelg_state();
        s.controlData(1) = 0;
        // With the default set 2 this word is 95 * 256 + 2 = 24322.
        s.controlData(3) = 95 * 256 + set;
        // The ten options fill control words 7 to 16, which is why the request below is sent with
        // the count 16. Option 0, the handle, lands in word 7.
        for (std::int32_t i = 0; i < 10; ++i) s.controlData(7 + i) = options[static_cast<std::size_t>(i)];
        control(16, 64);
        // Read before reply(), which changes the control words and sends a request of its own.
        capabilities_ = s.controlData(6);
        status_ = reply();
    }
    // Asks for the pending status with request 67. The word is zeroed first, so 0 means that
    // nothing was reported. Asking uses the answer up: after a failed start the first call gives
    // 232 and the next one 0.
    std::int32_t reply() {
        graphics::zelg_state().controlData(1) = 0;
        control(1, 67);
        return graphics::zelg_state().controlData(1);
    }
    void control(std::int32_t count, std::int32_t code) { requests_.control(count, code); }
    void order(std::int32_t word, const std::vector<std::int32_t>& data = {}) { requests_.order(word, data); }
    void reals(std::int32_t group, std::int32_t subtype, const std::vector<float>& values) {
        requests_.reals(group, subtype, values);
    }
    // Points in device units.
    void point(std::int32_t subtype, double x, double y) {
        // Device units are turned into window units here: 1000 becomes 1000 / 8191, about 0.1221.
        // The y axis points up in these calls and down in the document, so a point at y = 1000
        // appears there as 8191 - 1000 = 7191.
        reals(5, subtype, {static_cast<float>(x * kUnit), static_cast<float>(y * kUnit), 0.0f});
    }
    void move(double x, double y) { point(1, x, y); }
    void draw(double x, double y) { point(3, x, y); }
    void pen(std::int32_t subtype, std::int32_t parameter) { requests_.pen(subtype, parameter); }
    void picture(std::int32_t n) { requests_.picture(n); }
    void text(const std::vector<std::int32_t>& codes) { requests_.text(codes); }
    // The cast through unsigned char keeps bytes above 127 as codes 128 to 255; a plain char may
    // be signed and would give negative codes.
    void text(const std::string& t) {
        std::vector<std::int32_t> codes;
        for (char c : t) codes.push_back(static_cast<unsigned char>(c));
        text(codes);
    }
    // A text from the current point: the end point dx to the right, the reference point
    // dy above, alignment f.
    // (A third of a unit is added, so that truncated origins do not depend on the
    // last bit of a window coordinate.)
    void placed_text(double x, double y, double dx, double dy, float f, const std::string& t) {
        reals(4, 4, {f, 0.0f});
        reals(4, 7, {0.7f, 1.0f});
        x += 0.3;
        y += 0.3;
        // The move sets the start of the baseline, subtype 5 its end and subtype 9 the point above
        // it. All three must be in place before the text request, which takes its position,
        // direction and size from them. The arc test uses the same subtypes 5 and 9 for the end
        // and the centre of an arc.
        move(x, y);
        point(5, x + dx, y);
        point(9, x, y + dy);
        text(t);
    }
    // The final frame, the file closed; its text, checked against the DTD.
    std::string finish() {
        // The final frame must come before the handle is closed, because the driver still writes
        // the closing tags to it. The document is checked and read after the close, when all of it
        // is in the file.
        pen(4, 255);
        if (handle_ > 1) {
            EXPECT_EQ(ZGCLOS(handle_), 0);
        }
        // Marks the handle as closed, so a later finish() does not close it a second time.
        handle_ = -1;
        EXPECT_TRUE(valid_svg(file_)) << read_file(file_);
        return read_file(file_);
    }

    driver_test::DriverRequests requests_{&graphics::svg_driver_entry};
    std::filesystem::path file_;
    // -1 stands for no open handle, and for a status not asked for yet in status_ below; a test
    // that expects 0 cannot pass on the initial value.
    std::int32_t handle_ = -1;
    std::int32_t capabilities_ = 0;
    std::int32_t status_ = -1;
};

// The shorter side of the paper has 8191 units and the longer one grows in proportion: 300 by 150
// mm gives 8191 * 300 / 150 = 16382 units across. A size of zero or below is replaced by 150 mm,
// as the first and third cases show.
TEST_F(SvgDriver, ThePaperGivesTheRootAndItsViewBox) {
    struct Case {
        std::int32_t width, height;
        std::string root;
    };
    const Case cases[] = {
        {0, 0, "<svg width=\"150mm\" height=\"150mm\" version=\"1.1\"\n     viewBox=\"0 0 8191 8191\""},
        {300, 150, "<svg width=\"300mm\" height=\"150mm\" version=\"1.1\"\n     viewBox=\"0 0 16382 8191\""},
        {150, -5, "<svg width=\"150mm\" height=\"150mm\""},
        {100, 200, "<svg width=\"100mm\" height=\"200mm\" version=\"1.1\"\n     viewBox=\"0 0 8191 16382\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        graphics::reset_svg_driver();
        // Width and height are options 5 and 6 counted from zero, that is control words 12 and 13.
        start(true, {0, 0, 0, 0, 0, c.width, c.height, 0, 0, 0});
        EXPECT_EQ(capabilities_, 33);
        EXPECT_EQ(status_, 0);
        // An empty picture is enough to make the driver write the head of the document; without a
        // picture the file would stay empty and finish() would find it invalid.
        picture(1);
        picture(0);
        const std::string doc = finish();
        EXPECT_EQ(doc.find("<?xml version=\"1.0\" standalone=\"no\"?>\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\"\n"
                           "  \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"),
                  0u);
        EXPECT_NE(doc.find(c.root), std::string::npos) << doc;
        EXPECT_NE(doc.find("<title>ZELG-F SVG</title>\n"), std::string::npos);
        // Option 2 is 0: the background rectangle in colour 0.
        EXPECT_NE(doc.find("<rect x=\"0\" y=\"0\" width=\""), std::string::npos);
        EXPECT_NE(doc.find("fill=\"#ffffff\" />\n"), std::string::npos);
    }
}

// The group of the picture carries the base width 10.9, so a path names a width of its own just
// when it differs, as the wide line does with 11.5. A change of line type or width ends the
// current element and starts another at the current point.
TEST_F(SvgDriver, PathsOfTheBaseWidthLeaveTheWidthToTheGroup) {
    start(true, {0, -1, 0, 0, 0, 0, 0, 0, 0, 0});  // no background rectangle
    picture(1);
    move(1000, 1000);
    draw(2000, 1000);
    draw(2000, 1500);
    draw(2500, 2000);
    move(3000, 3000);
    // The move and the draw meet in one point, for which a plain segment would have no length. The
    // expected data widen it to 10 units around x = 3000: from 2500 the step m495 leads to 2995,
    // and h10 ends at 3005.
    draw(3000, 3000);  // a dot: a segment of the dot width
    pen(1, 4);
    // There is no move before this line, so the dashed element has to open with an M at the point
    // the previous element reached, 3000 and 8191 - 3000 = 5191.
    draw(4000, 3000);
    pen(1, 1);
    order(8 + 32 + 256 * 200);  // a wide line
    draw(5000, 3000);
    picture(0);
    const std::string doc = finish();
    // The steps are relative and use the short forms h and v where one coordinate stays the same.
    // Going up by 500 units is v-500, since y points down in the file.
    EXPECT_NE(doc.find("<g id=\"picture1\" stroke-width=\"10.9\">\n"
                       "<path fill=\"none\" stroke=\"#000000\" d=\"M1000 7191h1000v-500l500 -500\n"
                       "m495 -1000h10\" />\n"),
              std::string::npos)
        << doc;
    // The dash array, then a break: the line holds more than 60 characters.
    EXPECT_NE(doc.find("<path fill=\"none\" stroke=\"#000000\" stroke-dasharray=\"109,109\"\n d=\"M3000 5191h1000\" />"),
              std::string::npos)
        << doc;
    // The break before the closing quote comes from the limit on the line length. White space at
    // the end of path data has no effect on the path.
    EXPECT_NE(doc.find("<path fill=\"none\" stroke=\"#000000\" stroke-width=\"11.5\" d=\"M4000 5191h1000\n\" />"),
              std::string::npos)
        << doc;
}

// The dash is 10 units wide and centred on its vertex. For the vertex at 2000 it runs from 1995 to
// 2005; the step m990 -200 then leads to 2995 and to y = 8191 - 1200 = 6991, and the second dash
// ends at 3005.
TEST_F(SvgDriver, LineTypeTwoDrawsADashAtEveryVertexButTheFirst) {
    start(true);
    picture(1);
    pen(1, 2);
    move(1000, 1000);
    draw(2000, 1000);
    draw(3000, 1200);
    picture(0);
    const std::string doc = finish();
    EXPECT_NE(doc.find("d=\"M1995 7191h10m990 -200h10\" />"), std::string::npos) << doc;
}

TEST_F(SvgDriver, LongPolylinesAreBatchedIntoFewElements) {
    start(true);
    picture(1);
    move(0, 0);
    // With the move this makes 250 points, the last at x = 2490. The zigzag in y prevents steps
    // that could be written as h alone. The jump back to x = 0 must therefore show up as m-2490 in
    // the same element.
    for (int i = 1; i < 250; ++i) draw(10.0 * i, (i % 2) * 20.0);
    move(0, 100);
    draw(100, 100);  // a subpath of the same element
    picture(0);
    std::string doc = finish();
    EXPECT_EQ(count_of(doc, "<path"), 1u);
    EXPECT_EQ(count_of(doc, " d=\"M"), 1u) << doc;
    EXPECT_NE(doc.find("m-2490 "), std::string::npos);
    // Walks from one line break to the next and checks that no line is longer than 80 characters,
    // which holds when the path data are wrapped as well as the tags.
    for (std::size_t at = 0, next = 0; (next = doc.find('\n', at)) != std::string::npos; at = next + 1)
        EXPECT_LE(next - at, 80u);

    graphics::reset_svg_driver();
    start(true);
    picture(1);
    move(0, 0);
    // 600 points are more than one element takes, yet the whole drawing must fit into two elements
    // rather than one per segment.
    for (int i = 1; i < 600; ++i) draw(10.0 * i, (i % 2) * 20.0);
    move(0, 100);
    draw(100, 100);  // after 501 written points: a new element
    picture(0);
    doc = finish();
    EXPECT_EQ(count_of(doc, "<path"), 2u);
}

TEST_F(SvgDriver, RealsDropTrailingZeroDecimals) {
    struct Case {
        double value;
        std::int32_t decimals;
        std::string text;
    };
    // The value is rounded first and trimmed afterwards: 1.997 with two decimals becomes 2.00 and
    // then 2. The sign survives a rounding to zero, so -0.04 gives -0, and large values are
    // written without an exponent.
    const Case cases[] = {{12.0, 1, "12"}, {0.25, 2, "0.25"}, {-0.04, 1, "-0"}, {10.92, 1, "10.9"},
                          {1.997, 2, "2"},  {-3.25, 3, "-3.25"}, {0.0, 1, "0"},   {123456789.0, 1, "123456789"}};
    for (const Case& c : cases) EXPECT_EQ(svg::real_text(c.value, c.decimals), c.text) << c.value;
}

TEST_F(SvgDriver, IntegersKeepAllTheirDigits) {
    start(true, {0, -1, 0, 0, 0, 0, 0, 0, 0, 0});
    picture(1);
    move(0, 0);
    draw(2000000, 0);  // far outside the paper: clipping is off
    picture(0);
    const std::string doc = finish();
    // All seven digits must be there, with no exponent and no cut at the right edge of the paper,
    // 8191 units away.
    EXPECT_NE(doc.find("d=\"M0 8191h2000000\""), std::string::npos) << doc;
}

TEST_F(SvgDriver, TextsArePlacedByATransform) {
    start(true);
    picture(1);
    placed_text(1000, 1000, 300, 100, 0.0f, "abc");
    placed_text(1000, 2000, 300, 100, 0.5f, "abc");
    placed_text(1000, 3000, 300, 100, 0.0f, "<>&\"");
    // These codes are sent as numbers because two of them lie outside ASCII. In the expected
    // document 128 and 200 keep their numbers, the bracket comes out as character 198, and x stays
    // a plain letter.
    std::vector<std::int32_t> codes = {128, 200, '[', 'x'};
    order(8 + 12 * 16 + 256 * 2);
    reals(4, 4, {0.0f, 0.0f});
    move(1000, 4000);
    point(5, 1400, 4000);
    point(9, 1000, 4100);
    text(codes);
    reals(4, 4, {0.0f, 0.0f});
    move(1000.3, 5000.3);
    // The end point lies straight above the start, so the baseline runs upwards. That is
    // rotate(-90) in the file, where positive angles turn clockwise, about the origin 1000 and
    // 8191 - 5000 = 3191.
    point(5, 1000.3, 5300.3);  // rotated by 90 degrees
    point(9, 900.3, 5000.3);
    text("up");
    picture(0);
    const std::string doc = finish();
    EXPECT_NE(doc.find("<g transform=\"translate(1000 7191)\" >\n<text x=\"0\" y=\"0\" font-family=\"Courier New, "
                       "Courier\"\nfont-size=\"164\"\nfill=\"#000000\" >\nabc"),
              std::string::npos)
        << doc;
    EXPECT_NE(doc.find("text-anchor=\"middle\"\nfill=\"#000000\" >\nabc\n</text>\n</g>\n"), std::string::npos) << doc;
    // Characters with a meaning in XML are written as numeric references, which leaves the
    // document well formed whatever the text holds.
    EXPECT_NE(doc.find(">\n&#60;&#62;&#38;&#34;"), std::string::npos) << doc;
    EXPECT_NE(doc.find(">\n&#128;&#200;&#198;x"), std::string::npos) << doc;
    EXPECT_NE(doc.find("translate(1000 3191) rotate(-90)"), std::string::npos) << doc;
}

// Three characters share a baseline of 2 units, two thirds of a unit each. The request is dropped
// as a whole, so not even an empty text element remains in the document.
TEST_F(SvgDriver, ATextTooSmallWritesNothing) {
    start(true);
    picture(1);
    placed_text(1000, 1000, 2, 100, 0.0f, "abc");  // characters below one unit wide
    picture(0);
    const std::string doc = finish();
    EXPECT_EQ(doc.find("<text"), std::string::npos);
}

TEST_F(SvgDriver, TheTitleIsTextOfTheDocument) {
    // The first text, the file name, is empty because the document goes to the handle; the second
    // is the title. A ^ in it becomes a line break and the markup characters become numeric
    // references. Without a title the driver writes the default seen in the test of the paper
    // sizes.
    start(true, {}, {"", "Plate & Frame^<draft>"});
    picture(1);
    picture(0);
    const std::string doc = finish();
    EXPECT_NE(doc.find("<title>Plate &#38; Frame\n&#60;draft&#62;</title>"), std::string::npos) << doc;
}

TEST_F(SvgDriver, HatchAndGradientFillsAreDefinedOncePerDocument) {
    start(false, {}, {(dir_ / "fills1").string()});
    // Fills one closed triangle: pen(11, code) opens the area, the points that follow form its
    // outline, and pen(11, 0) ends it. The extension has to be set by the order word before the
    // area is opened.
    auto area = [&](std::int32_t extension, std::int32_t code) {
        order(12 + 16 + 1024 * extension);
        pen(11, code);
        move(1000, 1000);
        draw(2000, 1000);
        draw(2000, 2000);
        draw(1000, 1000);
        pen(11, 0);
    };
    picture(1);
    area(0, 130);
    area(0, 130);
    area(0, 142);
    area(7, 146);   // 1042: linear, colours 1 to 2
    area(47, 146);  // 6162: kind 6, radial
    area(55, 146);  // 7186: kind 7, radial as well, and a code of its own
    area(0, 1);
    picture(0);
    // Ends the frame, so picture 2 goes to the next document, fills2.svg, the successor of the
    // name fills1.
    pen(4, 0);
    picture(2);
    area(0, 130);
    picture(0);
    pen(4, 255);
    // Both files are read after the final frame above, when neither is still being written.
    const std::string doc = read_file(dir_ / "fills1.svg");
    const std::string next = read_file(dir_ / "fills2.svg");
    EXPECT_TRUE(valid_svg(dir_ / "fills1.svg")) << doc;
    EXPECT_TRUE(valid_svg(dir_ / "fills2.svg")) << next;
    EXPECT_EQ(count_of(doc, "<pattern id=\"p130\""), 1u);
    EXPECT_EQ(count_of(next, "<pattern id=\"p130\""), 1u);  // a new document defines it again
    // Two areas with code 130 in the first document refer to one and the same definition.
    EXPECT_EQ(count_of(doc, "url(#p130)"), 2u);
    // The tile is 137 device units wide and drawn in a box of 8 by 8, so one unit of the box
    // covers about 17 device units. A white square lies under the two diagonals and hides what is
    // behind the hatch.
    EXPECT_NE(doc.find("<defs><pattern id=\"p130\" patternUnits=\"userSpaceOnUse\" stroke-width=\"1\"\n"
                       "x=\"0\" y=\"0\" width=\"137\" height=\"137\" viewBox=\"0 0 8 8\" >\n"
                       "<path fill=\"#ffffff\" d=\"M0 0h8v8h-8z\" />\n"
                       "<path fill=\"none\" stroke=\"#000000\" d=\"M0 0l8 8m-8 0l8 -8\" />\n</pattern></defs>\n"),
              std::string::npos)
        << doc;
    EXPECT_NE(doc.find("<path fill=\"none\" stroke=\"#ff0000\" d=\"M0 0l8 8m-8 0l8 -8\" />"), std::string::npos);
    EXPECT_NE(doc.find("<defs><linearGradient id=\"lg1042\">\n<stop offset=\"5%\" stop-color=\"#000000\" />\n"
                       "<stop offset=\"95%\" stop-color=\"#ff0000\" />\n</linearGradient></defs>\n"),
              std::string::npos)
        << doc;
    // Code 1 is a plain fill and needs no definition. Its outline is written from the second point
    // on, 2000 and 8191 - 1000.
    EXPECT_NE(doc.find("<path fill=\"#000000\" stroke=\"#000000\" d=\"M2000 7191"), std::string::npos);
    // Every reference names a definition of the document, also for two gradient
    // codes that differ only in bits the definition does not use.
    std::set<std::string> ids, references;
    // The pattern for identifiers also matches those of the pictures, such as picture1. This does
    // no harm, as the check below asks whether each reference is among the identifiers and not the
    // reverse.
    const std::regex id("id=\"([a-z]+[0-9]+)\""), reference("url\\(#([a-z]+[0-9]+)\\)");
    for (auto it = std::sregex_iterator(doc.begin(), doc.end(), id); it != std::sregex_iterator(); ++it)
        ids.insert((*it)[1]);
    for (auto it = std::sregex_iterator(doc.begin(), doc.end(), reference); it != std::sregex_iterator(); ++it)
        references.insert((*it)[1]);
    // 6162 is 6 * 1024 + 18 and 7186 is 7 * 1024 + 18: both are radial, but each must have a
    // definition under its own number.
    EXPECT_EQ(references, (std::set<std::string>{"p130", "p142", "lg1042", "rg6162", "rg7186"}));
    for (const std::string& r : references) EXPECT_TRUE(ids.count(r)) << r;
}

// The arc starts at the current point (5000, 4000), 1000 units right of its centre. Direction 0
// runs counterclockwise as seen on the paper, which is sweep flag 0 in the file; direction 1 gives
// flag 1.
TEST_F(SvgDriver, ArcsAndCircles) {
    struct Case {
        std::string what;
        std::array<double, 2> end;
        std::int32_t direction;
        std::string command;
    };
    // An SVG arc whose two ends coincide is not drawn, so the full circle is split into a quarter
    // and a large arc of three quarters. A half is split into two quarters. The quote at the end
    // of the one-part cases proves that no second part follows.
    const Case cases[] = {
        {"full circle", {5000, 4000}, 0, "M5000 4191 A1000 1000 0 0 0 4000 3191 1000 1000 0 1 0 5000 4191"},
        {"quarter", {4000, 5000}, 0, "M5000 4191 A1000 1000 0 0 0 4000 3191\""},
        {"half, two parts", {3000, 4000}, 0, "M5000 4191 A1000 1000 0 0 0 4000 3191 1000 1000 0 0 0 3000 4191"},
        {"half, direction 1", {3000, 4000}, 1, "M5000 4191 A1000 1000 0 0 1 4000 5191 1000 1000 0 0 1 3000 4191"},
        {"three quarters", {4000, 3000}, 0, "M5000 4191 A1000 1000 0 1 0 4000 5191\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        graphics::reset_svg_driver();
        start(true);
        picture(1);
        move(5000, 4000);
        // Centre and end are stored first; the request pen(8, direction) then draws the arc from
        // them and the current point.
        point(9, 4000, 4000);
        point(5, c.end[0], c.end[1]);
        pen(8, c.direction);
        picture(0);
        const std::string doc = finish();
        EXPECT_NE(doc.find(c.command), std::string::npos) << doc;
    }
}

TEST_F(SvgDriver, LineEndsAndJoins) {
    start(true);
    picture(1);
    // Sends one setting with request 73: its number in control word 1, the value in the order
    // buffer and, for a limit above zero, one real, whose presence is told by control word 4.
    auto request = [&](std::int32_t what, std::int32_t value, float limit) {
        ZelgPackageState& s = graphics::zelg_state();
        s.orderBuffer[0] = value;
        s.setReplyReal(1, limit);
        s.controlData(1) = what;
        s.controlData(2) = 1;
        s.controlData(4) = limit > 0.0f ? 1 : 0;
        control(5, 73);
    };
    request(2336, 0, 2.5f);  // miter join, limit 2.5
    move(1000, 1000);
    draw(2000, 1000);
    request(2335, 1, 0.0f);  // round caps
    request(2336, 2, 0.0f);  // bevel joins
    move(1000, 2000);
    draw(2000, 2000);
    picture(0);
    const std::string doc = finish();
    // Miter is the default join of SVG, so the limit is written but no stroke-linejoin.
    EXPECT_NE(doc.find("stroke=\"#000000\" stroke-miterlimit=\"2.5\" d=\"M1000 7191h1000\n\" />"), std::string::npos) << doc;
    // Caps and joins set between two lines force a new element, since they are attributes of the
    // path and hold for the whole of it.
    EXPECT_NE(doc.find("stroke=\"#000000\" stroke-linecap=\"round\" stroke-linejoin=\"bevel\"\n d=\"M1000 6191h1000\""),
              std::string::npos)
        << doc;
}

TEST_F(SvgDriver, SymbolsAreCirclesOrScaledOutlines) {
    start(true);
    picture(1);
    // The size 0.01 is 81.91 device units. The circle has two thirds of it as radius, 54.6, and
    // the square outline, 4 units wide, is scaled by 81.91 / 4 = 20.5.
    reals(4, 6, {0.01f});
    move(1000, 1000);
    pen(0, 0);
    move(2000, 1000);
    pen(0, 5);
    move(3000, 1000);
    pen(0, 12);  // above 8: the circle
    picture(0);
    const std::string doc = finish();
    EXPECT_NE(doc.find("<circle cx=\"1000\" cy=\"7191\" r=\"54.6\" stroke=\"none\" fill=\"#000000\" />"),
              std::string::npos)
        << doc;
    // The transform scales the line width too, so the width is given small: 0.5 times 20.5 is
    // close to the base width 10.9.
    EXPECT_NE(doc.find("<g transform=\"translate(2000 7191) scale(20.5)\" >\n<path fill=\"none\" stroke=\"#000000\" "
                       "stroke-width=\"0.5\" d=\"m-2 -2h4v4h-4z\" />\n</g>"),
              std::string::npos)
        << doc;
    EXPECT_NE(doc.find("<circle cx=\"3000\""), std::string::npos);
}

TEST_F(SvgDriver, DocumentNamesAdvanceWithoutRepeating) {
    struct Case {
        std::string name, next;
    };
    // The last character before the extension steps through the digits, then A to Z, then a to z.
    // After z a new 0 is appended, and likewise after a character that is neither digit nor
    // letter, such as - or _.
    const Case cases[] = {{"plot1.svg", "plot2.svg"}, {"plot9.svg", "plotA.svg"}, {"plotZ.svg", "plota.svg"},
                          {"plotz.svg", "plotz0.svg"}, {"plotz0.svg", "plotz1.svg"}, {"plot-.svg", "plot-0.svg"},
                          {"plot_.svg", "plot_0.svg"}, {"plot.svg", "plou.svg"}};
    for (const Case& c : cases) EXPECT_EQ(graphics::next_svg_name(c.name), c.next) << c.name;
}

TEST_F(SvgDriver, EveryFrameByNameGoesToAFileOfItsOwn) {
    const std::string stem = (dir_ / "plot1").string();
    start(false, {}, {stem});
    EXPECT_EQ(status_, 0);
    // The count is large enough to lengthen the name twice: plot1 to plotz are 61 names, plotz0 to
    // plotzz another 62, and the last 7 run from plotzz0 to plotzz6.
    constexpr int kDocuments = 130;
    for (int i = 0; i < kDocuments; ++i) {
        picture(1);
        move(1000, 1000);
        // The end point shifts by one unit per frame, which makes the documents distinguishable:
        // the second one, plot2.svg, must hold the step l1 -1000.
        draw(1000 + i, 2000);
        picture(0);
        pen(4, 0);
    }
    // The last frame has already ended, so this request must not begin another document; the count
    // of 130 files below would show it.
    pen(4, 255);
    EXPECT_EQ(graphics::svg_close_status(), 0);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        if (entry.path().extension() == ".svg") names.insert(entry.path().filename().string());
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kDocuments));
    EXPECT_TRUE(names.count("plot1.svg"));
    EXPECT_TRUE(names.count("plot2.svg"));
    EXPECT_TRUE(names.count("plotz.svg"));
    EXPECT_TRUE(names.count("plotz0.svg"));
    // Each holds its own frame.
    EXPECT_NE(read_file(dir_ / "plot2.svg").find("l1 -1000"), std::string::npos);
    for (const char* name : {"plot1.svg", "plot2.svg", "plotz0.svg"}) EXPECT_TRUE(valid_svg(dir_ / name)) << name;
}

// Frames written to a handle the driver did not open (it has no name to advance) stay
// in one document, each frame's pictures groups of it with their own identifiers and
// the definitions written once: xmllint finds the file valid SVG 1.1 and rsvg-convert
// renders it without a word.
TEST_F(SvgDriver, FramesWithoutAFileOfTheirOwnAreGroupsOfOneDocument) {
    start(true);
    for (int frame = 0; frame < 3; ++frame) {
        picture(1);
        order(12 + 16);
        pen(11, 130);  // the same hatch in every frame
        move(1000, 1000);
        // The three outlines differ while the hatch code stays the same, so the document needs one
        // pattern and three references to it.
        draw(2000 + 1000 * frame, 1000);
        draw(2000, 2000);
        draw(1000, 1000);
        pen(11, 0);
        picture(0);
        pen(4, 0);
    }
    const std::string doc = finish();  // valid against the DTD
    EXPECT_EQ(count_of(doc, "<?xml"), 1u);
    EXPECT_EQ(count_of(doc, "<svg "), 1u);
    EXPECT_EQ(count_of(doc, "</svg>"), 1u);
    EXPECT_EQ(count_of(doc, "<pattern id=\"p130\""), 1u);
    EXPECT_EQ(count_of(doc, "url(#p130)"), 3u);
    for (const char* id : {"<g id=\"picture1\" ", "<g id=\"picture1_2\" ", "<g id=\"picture1_3\" "})
        EXPECT_EQ(count_of(doc, id), 1u) << id;
    const std::string png = (dir_ / "sheet.png").string(), said = (dir_ / "rsvg.txt").string();
    // Both output streams of the converter go into one file, and an empty file means that it gave
    // no warning. The exit status alone would not show this.
    const std::string command =
        std::string(RSVG_CONVERT) + " '" + file_.string() + "' -o '" + png + "' > '" + said + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(read_file(said), "");
}

// The path data as absolute points: "M x y" and "m dx dy" start a subpath, "l", "h"
// and "v" steps continue it (y down, as the file writes it).
std::vector<std::vector<std::array<double, 2>>> subpaths(const std::string& d) {
    std::vector<std::vector<std::array<double, 2>>> out;
    std::array<double, 2> at{0.0, 0.0};
    // Blanks are put around the command letters because the writer sets none: h1000v-500 would
    // otherwise be read as one word.
    std::istringstream in(std::regex_replace(d, std::regex("([MmlhvA])"), " $1 "));
    std::string word;
    char command = ' ';
    // Reads the second number of a pair. The first one has already been taken as the word in the
    // loop, since it has to be told apart from a command letter.
    auto number = [&] {
        double v = 0.0;
        in >> v;
        return v;
    };
    while (in >> word) {
        if (word.size() == 1 && std::string("Mmlhv").find(word[0]) != std::string::npos) {
            command = word[0];
            continue;
        }
        const double a = std::stod(word);
        if (command == 'M') at = {a, number()};
        else if (command == 'm') at = {at[0] + a, at[1] + number()};
        else if (command == 'l') at = {at[0] + a, at[1] + number()};
        else if (command == 'h') at[0] += a;
        else if (command == 'v') at[1] += a;
        // The path data have to begin with M or m, because that is what creates the subpath to
        // which the points are added.
        if (command == 'M' || command == 'm') out.emplace_back();
        out.back().push_back(at);
        if (command == 'M' || command == 'm') command = command == 'M' ? 'l' : 'l';
    }
    return out;
}

// Lines towards points far off the paper are cut where they leave the far limit (10^7
// device units) in their own direction: no integer of the file comes near 2^63, the
// steps after the far excursion bring the path back to the centre, and the line drawn
// after it lies where it belongs.
TEST_F(SvgDriver, LinesTowardsFarPointsAreCutKeepingTheirDirection) {
    // The three sizes go from beyond a 32-bit integer to beyond a 64-bit one, so a conversion
    // without the cut could not pass.
    for (const double v : {1.0e9, 1.0e12, 1.0e30}) {
        SCOPED_TRACE(v);
        graphics::reset_svg_driver();
        start(true);
        picture(1);
        // The targets lie up to the right, down to the right and to the left at half the slope, so
        // the cut happens at different sides of the limit.
        const std::array<std::array<double, 2>, 3> far = {{{v, v}, {v, -v}, {-v, v / 2}}};
        for (const auto& f : far) {
            move(4000, 4000);
            draw(f[0], f[1]);
            draw(4000, 4000);
        }
        move(4000, 3000);
        draw(5000, 3000);
        picture(0);
        const std::string doc = finish();
        // The match holds iterators into doc, so doc must stay alive and unchanged while m is
        // used. The first path is enough: all lines have the same attributes and share one
        // element.
        const std::smatch m = [&] {
            std::smatch found;
            std::regex_search(doc, found, std::regex(" d=\"([^\"]*)\""));
            return found;
        }();
        ASSERT_FALSE(m.empty()) << doc;
        const auto paths = subpaths(m[1].str());
        double farthest = 0.0;
        for (const auto& path : paths)
            for (const auto& p : path) farthest = std::max({farthest, std::fabs(p[0]), std::fabs(p[1])});
        // The margin of 8191 is needed because y is turned over in the file: a point at -10^7 is
        // written as 8191 + 10^7.
        EXPECT_LE(farthest, 1.0e7 + 8191.0);
        // Each far line leaves the centre (4000, 8191 - 4000 in the file) in its direction,
        // and comes back to it from the limit along the same line.
        std::size_t rays = 0;
        const std::array<double, 2> centre = {4000.0, 4191.0};
        for (const auto& path : paths)
            for (std::size_t i = 1; i < path.size(); ++i) {
                // The exact comparison is possible because the coordinates in the file are
                // integers, which a double holds without error.
                const bool out = path[i - 1] == centre, back = path[i] == centre;
                const auto& a = out ? path[i - 1] : path[i];
                const auto& b = out ? path[i] : path[i - 1];
                // Skips segments that do not touch the centre as well as short ones, so what
                // remains are the far lines and their way back.
                if (!(out || back) || std::hypot(b[0] - a[0], b[1] - a[1]) < 1.0e6) continue;
                // The sign of dy is reversed to compare with the targets, which are given with y
                // pointing up.
                const double dx = b[0] - a[0], dy = -(b[1] - a[1]);
                const bool along = std::any_of(far.begin(), far.end(), [&](const auto& f) {
                    const double fx = f[0] - 4000.0, fy = f[1] - 4000.0;
                    // The cross product, relative to both lengths, allows an angle of about one
                    // millionth, enough for end points rounded to whole units at a distance of
                    // 10^7. The positive dot product rules out the opposite direction.
                    return std::fabs(dx * fy - dy * fx) <= 1e-6 * std::hypot(dx, dy) * std::hypot(fx, fy) &&
                           dx * fx + dy * fy > 0.0;
                });
                EXPECT_TRUE(along) << dx << " " << dy;
                ++rays;
            }
        // Three targets, each with one line out and one line back.
        EXPECT_EQ(rays, 6u) << m[1].str();
        // The last subpath is the line from (4000, 3000) to (5000, 3000).
        ASSERT_FALSE(paths.empty());
        ASSERT_GE(paths.back().size(), 2u);
        EXPECT_EQ(paths.back().front(), (std::array<double, 2>{4000.0, 5191.0}));
        EXPECT_EQ(paths.back().back(), (std::array<double, 2>{5000.0, 5191.0}));
    }
}

TEST_F(SvgDriver, ALongFileNameIsUsedWhole) {
    const std::filesystem::path folder = dir_ / "a folder name with blanks that is long";
    std::filesystem::create_directories(folder);
    const std::string stem = (folder / "displacement plot of the hull girder").string();
    // Makes sure that the path is really longer than 80 characters, whatever the test folder is
    // called; a shorter one would prove nothing here.
    ASSERT_GT(stem.size(), 80u);
    start(false, {}, {stem});
    EXPECT_EQ(status_, 0);
    picture(1);
    picture(0);
    pen(4, 255);
    EXPECT_TRUE(valid_svg(stem + ".svg"));
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_)) files += entry.is_regular_file();
    EXPECT_EQ(files, 2u);  // the document and the fatal-report unit's file
}

TEST_F(SvgDriver, AFrameThatEndsInsideAPictureIsStillAWholeDocument) {
    start(true);
    picture(1);
    move(1000, 1000);
    draw(2000, 2000);
    placed_text(1000, 3000, 300, 100, 0.0f, "open");
    const std::string doc = finish();  // the final frame without the picture's end
    // The driver has to close, in this order, the text, the group of its transform, the group of
    // the picture and the root.
    EXPECT_NE(doc.find("open\n</text>\n</g>\n</g>\n</svg>\n"), std::string::npos) << doc;
}

TEST_F(SvgDriver, PicturesOfOneNumberHaveDistinctIdentifiers) {
    start(true);
    for (int i = 0; i < 3; ++i) {
        picture(1);
        picture(0);
    }
    const std::string doc = finish();  // the DTD refuses an identifier twice
    EXPECT_NE(doc.find("<g id=\"picture1\" "), std::string::npos);
    EXPECT_NE(doc.find("<g id=\"picture1_2\" "), std::string::npos);
    EXPECT_NE(doc.find("<g id=\"picture1_3\" "), std::string::npos);
}

// The file exists from the opening on, but the head of the document waits for the first picture,
// so the size stays zero.
TEST_F(SvgDriver, AFinalFrameBeforeAnyPictureWritesNothing) {
    const std::string stem = (dir_ / "empty").string();
    start(false, {}, {stem});
    pen(4, 255);
    EXPECT_TRUE(std::filesystem::exists(dir_ / "empty.svg"));
    EXPECT_EQ(std::filesystem::file_size(dir_ / "empty.svg"), 0u);
}

TEST_F(SvgDriver, AnOutputThatCannotBeOpenedWritesNothingAndAnswersError23) {
    struct Case {
        std::string what;
        std::vector<std::string> names;
        std::string message;
    };
    const Case cases[] = {
        {"no such folder", {(dir_ / "missing" / "plot").string()}, "SVG: cannot open " + (dir_ / "missing" / "plot").string() + ".svg."},
        {"no name", {}, "SVG: no file name given; nothing is written."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The messages of the first case must go, or the second case could find a text that it did
        // not cause.
        shown_.clear();
        graphics::reset_svg_driver();
        // Standard output is watched: nothing of the document may reach it.
        const std::filesystem::path watched = dir_ / "stdout.txt";
        // Empties the buffer into the real output before descriptor 1 is redirected, so earlier
        // text of the test run does not end up in the watched file.
        std::fflush(stdout);
        const int saved = ::dup(1);
        FILE* f = std::fopen(watched.c_str(), "w");
        ASSERT_NE(f, nullptr);
        ::dup2(::fileno(f), 1);
        start(false, {}, c.names);
        // Two frames with a drawing follow the failed start: the driver has to swallow these
        // requests too, not just the first one.
        picture(1);
        move(1000, 1000);
        draw(2000, 2000);
        picture(0);
        pen(4, 0);
        picture(2);
        pen(4, 255);
        // Pushes out what the driver may have left in the buffer while descriptor 1 still leads to
        // the watched file; after the next step it would escape the check.
        std::fflush(stdout);
        ::dup2(saved, 1);
        ::close(saved);
        std::fclose(f);
        EXPECT_EQ(std::filesystem::file_size(watched), 0u);
        EXPECT_EQ(status_, 232);
        EXPECT_EQ(reply(), 0);  // answered once
        bool found = false;
        for (const auto& m : shown_)
            for (const std::string& line : m.lines) found = found || line.find(c.message) != std::string::npos;
        // Joins the reported lines for the failure message alone; the result depends on found.
        std::string all;
        for (const auto& m : shown_)
            for (const std::string& line : m.lines) all += line + "|";
        EXPECT_TRUE(found) << c.message << " in " << all;
    }
}

// Behaves like a write on a full disk: errno is ENOSPC and the result -1, for each call and
// whatever the size.
ssize_t failing_write(int, const void*, std::size_t) {
    errno = ENOSPC;
    return -1;
}

TEST_F(SvgDriver, AFailedWriteOfANamedFileIsReportedAtItsClose) {
    const std::string stem = (dir_ / "full").string();
    start(false, {}, {stem});
    // Installed after start(), so that the opening succeeds and the writing fails. The earlier
    // call is put back before the checks, because the setting belongs to the process and would
    // affect later tests.
    const graphics::PlotWriteCall previous = graphics::set_plot_write_call(&failing_write);
    picture(1);
    move(1000, 1000);
    draw(2000, 2000);
    picture(0);
    pen(4, 255);
    graphics::set_plot_write_call(previous);
    EXPECT_NE(graphics::svg_close_status(), 0);
    bool found = false;
    for (const auto& m : shown_)
        for (const std::string& line : m.lines) found = found || line.find("SVG: writing ") != std::string::npos;
    EXPECT_TRUE(found);
}

TEST_F(SvgDriver, InquiryAndTextExtentAnswers) {
    start(true, {0, 0, 0, 0, 0, 300, 150, 0, 0, 0});
    ZelgPackageState& s = graphics::zelg_state();
    // The buffer is filled with a marker, so that the -7 still found in element 24 shows a place
    // the inquiry leaves alone.
    s.orderBuffer.fill(-7);
    s.controlData(1) = 30;
    s.controlData(3) = 9;
    control(4, 65);
    EXPECT_EQ(s.orderBuffer[13], 20);
    EXPECT_EQ(s.orderBuffer[17], 255);
    EXPECT_EQ(s.orderBuffer[24], -7);
    // The first two values are the sides of the window for 300 by 150 mm paper, the shorter one
    // being 1. In the fifth the factor 8191 cancels out: 2.5 / 150 * 0.125 is about 0.00208.
    const std::array<float, 6> want = {2.0f, 1.0f, 10000.0f, 0.15f, 2.5f * 8191.0f / 150.0f * 0.125f / 8191.0f, 50.0f};
    for (std::int32_t i = 0; i < 6; ++i) EXPECT_NEAR(s.replyReal(i + 1), want[static_cast<std::size_t>(i)], 1e-6) << i;
    order(8 + 13 * 16 + 256 * 1);  // font 1: width factor 0.791
    s.setControlReal(2, 10.0f);
    s.setControlReal(3, 20.0f);
    // Both extents are scaled by the width factor of the font: 10 becomes 7.91 and 20 becomes
    // 15.82.
    control(5, 74);
    EXPECT_NEAR(s.controlReal(2), 7.91f, 1e-5);
    EXPECT_NEAR(s.controlReal(3), 15.82f, 1e-5);
    // Gives the document a head and a root, without which the check in finish() would fail on an
    // empty file.
    picture(1);
    picture(0);
    finish();
}

}  // namespace
