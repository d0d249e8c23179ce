// graphics/drivers/tests/postscript_driver_test.cpp
//
// The PostScript driver's file as text: the header with the fixed clock, the set-up of
// the paper and margins, the page writers' fragments for paths, attributes, markers,
// arcs, texts, fills, patterns and images, the number formats, the bounding box and the
// trailer. The prolog itself is proved by Ghostscript (postscript_render_test.cpp).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/drivers/tests/plot_file_support.hpp"
#include "graphics/kernel/attributes.hpp"

using namespace plot_test;

namespace {

// A4 portrait with 10 mm margins: 28 points, drawable 539 x 785, psScale 2245.
const std::vector<std::int32_t> kA4Portrait = {0, 0, 1, 0, 0, 0, 10, 10};

class PostScript : public PlotFileTest {
protected:
    // Opens the A4 portrait grey device (or with other options) and picture 1.
    void begin(std::vector<std::int32_t> options = kA4Portrait) {
        open_device(90, std::move(options));
        open_picture();
    }
    // The text after the prolog (the pages and the trailer).
    static std::string pages(const std::string& file) {
        const std::size_t at = file.find("%%EndProlog\n");
        return at == std::string::npos ? file : file.substr(at + 12);
    }
};

TEST_F(PostScript, HeaderLinesAreExactWithTheClock) {
    open_device(90);
    const std::string file = finish();
    // The box of the empty drawing fills the field reserved for it (47 characters);
    // the default paper is A4 landscape.
    const std::string header =
        "%!PS-Adobe-2.0 EPSF-1.2\n"
        "%%Title: ZELG-F PostScript file\n"
        "%%Creator: BREXO(ZELG-F)\n"
        "%%CreationDate: Sat Mar  7 09:05:07 2026\n"
        "%%For: ?\n"
        "%%Pages: (atend)\n"
        "%%BoundingBox: 0 0 0 0" + std::string(40, ' ') + "\n"
        "%%Orientation: Landscape\n"
        "%%EndComments\n"
        "save/Zg$Ps exch def/Zg$Mx matrix currentmatrix def/Zg$Sta{Zg$Dict begin}def\n";
    EXPECT_EQ(file.substr(0, header.size()), header);
    EXPECT_NE(file.find("\nZg$Sta\n%%EndProlog\n%%Page: ? 1\nPgSta\n0 SlC 0 SlJ 2.613 SmL\n"), std::string::npos);
    // No empty line, no carriage return anywhere.
    EXPECT_EQ(file.find("\n\n"), std::string::npos);
    EXPECT_EQ(file.find('\r'), std::string::npos);
}

TEST_F(PostScript, A4PortraitWithTenMillimetreMarginsSetsUpTheDrawableArea) {
    open_device(90, kA4Portrait);
    std::array<std::int32_t, 30> ints{};
    std::array<float, 10> reals{};
    reals.fill(-1.0f);
    DEVESC(ints, 30, reals, 10);
    const std::array<std::int32_t, 24> description = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1,
                                                      33, 20, 1, 3, 1, 255, 1, 2, 5, 0, 1, 0};
    for (std::size_t i = 0; i < 24; ++i) EXPECT_EQ(ints[i], description[i]) << i;
    EXPECT_EQ(ints[24], 0);  // no more than 24 answered (the kernel's preset stays)
    EXPECT_FLOAT_EQ(reals[0], 1.0f);
    EXPECT_NEAR(reals[1], 1.4564f, 1e-4f);
    EXPECT_FLOAT_EQ(reals[2], 10000.0f);
    EXPECT_NEAR(reals[3], 2245.0f / 300.0f * 0.0254f, 1e-6f);
    EXPECT_NEAR(reals[4], 2.0f / 2245.1f, 1e-7f);
    EXPECT_FLOAT_EQ(reals[5], 5.0f);
    EXPECT_FLOAT_EQ(reals[7], 1.0f);  // only six reals: the kernel's preset stays
    open_picture();
    draw(1.0f, 1.0f);
    const std::string file = finish();
    EXPECT_NE(file.find("/PgSta{/zgag save def Zg$Mx setmatrix 28 28 translate 0.24 dup scale}def\n"),
              std::string::npos);
    EXPECT_NE(file.find("0 0 ZgS\n1 2245 2245 1 ZgV\n"), std::string::npos);
    // 539 x 539 points of drawing from the margin, plus half the line width.
    EXPECT_NE(file.find("%%BoundingBox: 27 27 567 567\n%%Pages: 1\n"), std::string::npos) << pages(file);
}

TEST_F(PostScript, PaperFormsAndTheLandscapeTurn) {
    struct Case {
        std::vector<std::int32_t> options;
        const char* page_start;
        bool landscape;  // the header says so, for viewers to turn the page upright
    };
    const Case cases[] = {
        // Form 5 counts as 0: A4 landscape, turned a quarter counter-clockwise, the
        // drawing's origin the margin inside the paper's right edge, 595 - 20.
        {{0, 0, 5}, "/PgSta{/zgag save def Zg$Mx setmatrix 575 25 translate 90 rotate 0.24 dup scale}def\n", true},
        // Form -1: A3 portrait (297 x 420): the default margins 20 and 25.
        {{0, 0, -1}, "/PgSta{/zgag save def Zg$Mx setmatrix 20 25 translate 0.24 dup scale}def\n", false},
        // Both paper sizes given replace the form.
        {{0, 0, 1, 0, 100, 200, 10, 10}, "/PgSta{/zgag save def Zg$Mx setmatrix 28 28 translate 0.24 dup scale}def\n",
         false},
    };
    for (const Case& c : cases) {
        graphics::reset_postscript_driver();
        open_device(90, c.options);
        const std::string file = finish();
        EXPECT_NE(file.find(c.page_start), std::string::npos) << file.substr(0, 1500);
        const std::string header = file.substr(0, file.find("%%EndComments\n"));
        EXPECT_EQ(header.find("\n%%Orientation: Landscape\n") != std::string::npos, c.landscape) << header;
    }
}

// The pages of the drawing library's paper sizes (a little smaller than the paper),
// told their ISO paper as the library tells it (option 10), in both orientations: the
// drawing's box lies at least the 20-point margin inside every edge of its own paper,
// a landscape page turned about that paper's width; and a pattern fill running far
// beyond the page is painted up to that paper's edge and no further.
TEST_F(PostScript, EveryPaperSizeHoldsItsDrawingInBothOrientations) {
    struct Case {
        const char* what;
        std::int32_t paper;                 // option 10 (the last of the list, which starts at 2)
        std::int32_t long_mm, short_mm;     // the library's page
        std::int32_t paper_short, paper_long;  // points
    };
    const Case cases[] = {
        {"A0", 10, 1128, 780, 2383, 3370}, {"A1", 1, 780, 564, 1683, 2383}, {"A2", 2, 564, 390, 1190, 1683},
        {"A3", 3, 390, 282, 841, 1190},    {"A4", 4, 282, 195, 595, 841},   {"A5", 5, 195, 141, 419, 595},
    };
    for (const Case& c : cases) {
        for (const bool landscape : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (landscape ? " landscape" : " portrait"));
            const std::vector<std::int32_t> options =
                landscape ? std::vector<std::int32_t>{0, 0, 0, 0, c.long_mm, c.short_mm, 0, 0, c.paper}
                          : std::vector<std::int32_t>{0, 0, 1, 0, c.short_mm, c.long_mm, 0, 0, c.paper};
            graphics::reset_postscript_driver();
            begin(options);
            // The drawing's square, a line's width inside its edges.
            move(0.005f, 0.005f);
            draw(0.995f, 0.995f);
            std::string file = finish();
            const std::size_t at = file.find("%%Trailer\nZg$End Zg$Ps restore\n%%BoundingBox: ");
            ASSERT_NE(at, std::string::npos);
            long long box[4] = {0, 0, 0, 0};
            ASSERT_EQ(std::sscanf(file.c_str() + file.find("%%BoundingBox: ", at),
                                  "%%%%BoundingBox: %lld %lld %lld %lld", &box[0], &box[1], &box[2], &box[3]),
                      4);
            EXPECT_GE(box[0], 20);
            EXPECT_GE(box[1], 20);
            EXPECT_LE(box[2], c.paper_short - 20);
            EXPECT_LE(box[3], c.paper_long - 20);
            // Built by append: GCC 12 warns falsely (-Wrestrict) on a literal + to_string + literal.
            std::string turn = " 20 25 translate 0.24";
            if (landscape) {
                turn = " ";
                turn.append(std::to_string(c.paper_short - 20)).append(" 25 translate 90 rotate");
            }
            EXPECT_NE(file.find(turn), std::string::npos) << file.substr(file.find("/PgSta"), 80);

            // A pattern fill from the drawing's middle to far beyond the page's right.
            graphics::reset_postscript_driver();
            begin(options);
            pen(11, 128);
            move(0.5f, 0.1f);
            draw(1000.0f, 0.1f);
            draw(1000.0f, 0.2f);
            draw(0.5f, 0.1f);
            pen(11, 0);
            file = pages(finish());
            const std::size_t cells = file.rfind("ClP ");
            ASSERT_NE(cells, std::string::npos);
            const long columns = std::stol(file.substr(cells + 4));
            // Cells of 16 units (8 dots of 2 units), 1/0.24 units a point, from x = 0.5
            // (half the drawable area's short side, the drawing's unit) to the paper's
            // edge along the drawing's x.
            const double paper_x = landscape ? c.paper_long : c.paper_short;
            const double margin = landscape ? 25.0 : 20.0;
            const double middle = 0.5 * (std::trunc(c.short_mm / 25.4 * 72.0) - 40.0);
            EXPECT_LE(columns, (paper_x - margin - middle) / 0.24 / 16.0 + 2.0);
            EXPECT_GE(columns, (paper_x - margin - middle) / 0.24 / 16.0 - 2.0);
        }
    }
}

TEST_F(PostScript, AMoveAndADrawWriteZgSAndOneZgVPiece) {
    begin();
    move(0.1f, 0.1f);
    draw(0.2f, 0.1f);
    ints(11, 0, {2});  // a colour change closes the line
    const std::string p = pages(finish());
    EXPECT_NE(p.find("0 Gv\nLt1\n1.5 SlW\n224.5 224.5 ZgS\n1 224.5 0 1 ZgV\n0.3 Gv\n"), std::string::npos) << p;
}

TEST_F(PostScript, AMoveInsideALineContinuesThePathWithZgR) {
    begin();
    move(0.1f, 0.1f);
    draw(0.2f, 0.1f);
    move(0.1f, 0.3f);
    draw(0.2f, 0.3f);
    draw(0.2f, 0.4f);
    const std::string p = pages(finish());
    EXPECT_NE(p.find("224.5 224.5 ZgS\n0 224.5 0 1 ZgV\n1 0 224.5 224.5 0 2 -224.5 449 ZgR\n"), std::string::npos)
        << p;
}

TEST_F(PostScript, AZeroLengthSolidSegmentIsOneLineWidthLong) {
    begin();
    move(0.1f, 0.1f);
    draw(0.1f, 0.1f);
    const std::string p = pages(finish());
    EXPECT_NE(p.find("223.8 224.5 ZgS\n1 1.5 0 1 ZgV\n"), std::string::npos) << p;
}

TEST_F(PostScript, ArcsContinueTheLineAndADrawContinuesTheArc) {
    begin();
    move(0.2f, 0.1f);
    point(9, 0.1f, 0.1f);  // centre
    point(5, 0.1f, 0.2f);  // end: a quarter circle
    pen(8, 0);
    draw(0.3f, 0.2f);
    point(9, 0.3f, 0.3f);
    point(5, 0.3f, 0.2f);  // the end is the start: a full circle
    pen(8, 1);
    const std::string p = pages(finish());
    // The line runs on from the quarter circle and on into the full circle, which
    // starts where the line ends: one path, stroked once.
    EXPECT_NE(p.find("224.5 224.5 224.5 0 90 0 1 GcA\n0 449 0 1 ZgV\n673.5 673.5 224.5 270 630 1 0 GcA\nZgE\n"),
              std::string::npos)
        << p;
    EXPECT_EQ(occurrences(p, "ZgS"), 0u);
}

TEST_F(PostScript, LineAttributesAreWrittenWhenTheyChange) {
    begin();
    struct Case {
        std::int32_t group, subtype, value;
        const char* expected;
    };
    const Case cases[] = {
        {8, 2, 255, "12 SlW\n"},   {8, 2, 64, "0.75 SlW\n"},  {8, 1, 6, "4 15 Ldef\n"}, {8, 1, 3, "3 30 Ldef\n"},
        {12, 3, 20, "3 60 Ldef\n"}, {8, 1, 2, "1 SlC\nLt1\n"}, {8, 1, 1, "0 SlC\n"},   {12, 2, 20, "3 SlW\n"},
    };
    std::string before = so_far();
    for (const Case& c : cases) {
        if (c.group == 8) pen(c.subtype, c.value);
        else G1ORD3(c.group, c.subtype, c.value);
        const std::string now = so_far();
        EXPECT_EQ(now.substr(before.size()), c.expected) << c.group << "/" << c.subtype << " " << c.value;
        before = now;
    }
    // The same width again writes nothing.
    G1ORD3(12, 2, 20);
    EXPECT_EQ(so_far(), before);
}

TEST_F(PostScript, ARedefinedCurrentColourIsSentAgainAtOnce) {
    begin();
    ints(11, 1, {1, 255, 0, 0});
    const std::string p = pages(so_far());
    EXPECT_NE(p.find("1.5 SlW\n0.3 Gv\n"), std::string::npos) << p;
}

TEST_F(PostScript, MarkersWidenTheBoundingBoxByTheirSizeAndLine) {
    begin();
    move(0.0f, 0.0f);
    reals(4, 6, {0.02f});  // 0.5 * 0.02 * 2245 = 22.45 units
    pen(0, 5);
    move(1.0f, 1.0f);
    pen(0, 12);  // a number above 8 draws marker 0
    const std::string p = pages(finish());
    EXPECT_NE(p.find("5 22.4 0 0 Mark\n0 22.4 2245 2245 Mark\n"), std::string::npos) << p;
    // Half size 22.45 plus half the marker's line width 1.12: 23.6 units, 5.7 points.
    EXPECT_NE(p.find("%%BoundingBox: 22 22 573 573\n"), std::string::npos) << p;
}

TEST_F(PostScript, AnEmptyDrawingHasTheEmptyBoundingBox) {
    open_device(90, kA4Portrait);
    const std::string file = finish();
    EXPECT_NE(file.find("PgEnd\n%%Trailer\nZg$End Zg$Ps restore\n%%BoundingBox: 0 0 0 0\n%%Pages: 1\n"),
              std::string::npos)
        << pages(file);
}

// The header's bounding box: in a file, the field reserved when the header is written
// holds "(atend)" until the trailer and the trailer's box after it, the file's length
// unchanged; an output that cannot be rewritten in place keeps "(atend)" in the header.
TEST_F(PostScript, TheHeaderHoldsTheBoxWhereTheOutputCanBeRewritten) {
    const std::string field_atend = "%%BoundingBox: (atend)" + std::string(40, ' ') + "\n";
    const std::string box = "%%BoundingBox: 27 27 567 567";
    // A plot file named through PLTFIL.
    begin();
    draw(1.0f, 1.0f);
    EXPECT_NE(so_far().find("\n" + field_atend + "%%EndComments\n"), std::string::npos);
    const std::string file = finish();
    EXPECT_NE(file.find("\n" + box + std::string(47 - 13, ' ') + "\n%%EndComments\n"), std::string::npos)
        << file.substr(0, 400);
    EXPECT_NE(file.find("%%Trailer\nZg$End Zg$Ps restore\n" + box + "\n%%Pages: 1\n"), std::string::npos);

    // Outputs that cannot be rewritten: a file opened for appending, a pipe.
    struct Output {
        const char* what;
        int write_end = -1, read_end = -1;
    };
    std::vector<Output> outputs;
    const std::string appended = (dir_ / "appended.ps").string();
    outputs.push_back({"a file opened for appending", ::open(appended.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644), -1});
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(ends), 0);
    outputs.push_back({"a pipe", ends[1], ends[0]});
    for (Output& o : outputs) {
        SCOPED_TRACE(o.what);
        ASSERT_GE(o.write_end, 0);
        graphics::reset_postscript_driver();
        std::vector<std::int32_t> options = {o.write_end};
        options.insert(options.end(), kA4Portrait.begin(), kA4Portrait.end());
        NITOPT(options, static_cast<std::int32_t>(options.size()));
        NITDEV(90);
        open_picture();
        draw(1.0f, 1.0f);
        CLSPIC();
        RLSDEV(90);
        EXPECT_EQ(ZGCLOS(o.write_end), 0);
        std::string written;
        if (o.read_end >= 0) {
            char chunk[4096];
            for (ssize_t n; (n = ::read(o.read_end, chunk, sizeof chunk)) > 0;) written.append(chunk, static_cast<std::size_t>(n));
            ::close(o.read_end);
        } else {
            written = read_file(appended);
        }
        EXPECT_NE(written.find("\n%%BoundingBox: (atend)\n%%EndComments\n"), std::string::npos)
            << written.substr(0, 400);
        EXPECT_NE(written.find("\n" + box + "\n%%Pages: 1\n"), std::string::npos);
    }
}

// Only a file of one drawing says it is an EPS file: the close rewrites the first line
// of a file of several (the file's length unchanged), which then states its pages; an
// output that cannot be rewritten never says it.
TEST_F(PostScript, OnlyAFileOfOneDrawingCarriesTheEpsfWord) {
    struct Case {
        std::int32_t drawings;
        std::string first_line;
    };
    const std::vector<Case> cases = {{1, "%!PS-Adobe-2.0 EPSF-1.2\n"}, {3, "%!PS-Adobe-2.0         \n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawings);
        graphics::reset_postscript_driver();
        begin();
        for (std::int32_t k = 0; k < c.drawings; ++k) {
            if (k > 0) pen(4, 0);
            move(0.1f, 0.1f);
            draw(0.5f, 0.5f);
        }
        const std::string file = finish();
        EXPECT_EQ(file.substr(0, c.first_line.size()), c.first_line) << file.substr(0, 200);
        EXPECT_EQ(file.find("EPSF") == std::string::npos, c.drawings > 1);
        EXPECT_NE(file.find("\n%%Pages: " + std::to_string(c.drawings) + "\n"), std::string::npos);
    }
    // A pipe cannot be rewritten: its one drawing is written as plain PostScript.
    graphics::reset_postscript_driver();
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(ends), 0);
    std::vector<std::int32_t> options = {ends[1]};
    options.insert(options.end(), kA4Portrait.begin(), kA4Portrait.end());
    NITOPT(options, static_cast<std::int32_t>(options.size()));
    NITDEV(90);
    open_picture();
    draw(1.0f, 1.0f);
    CLSPIC();
    RLSDEV(90);
    EXPECT_EQ(ZGCLOS(ends[1]), 0);
    std::string written;
    char chunk[4096];
    for (ssize_t n; (n = ::read(ends[0], chunk, sizeof chunk)) > 0;) written.append(chunk, static_cast<std::size_t>(n));
    ::close(ends[0]);
    EXPECT_EQ(written.substr(0, 15), "%!PS-Adobe-2.0\n") << written.substr(0, 200);
}

// Lines towards points far off the page are cut where they leave the far limit (10^7
// units about the origin) in the direction they have: the numbers of the file and the
// box stay within it, every box value fits its integer, and relative moves after the
// far excursion bring the path back where it belongs.
TEST_F(PostScript, LinesTowardsFarPointsAreCutAtTheFarLimit) {
    struct Far {
        float x, y;          // the far point, window units
        double ax, ay;       // the direction from the centre
    };
    for (const float v : {1.0e9f, 1.0e12f, 1.0e30f}) {
        SCOPED_TRACE(v);
        graphics::reset_postscript_driver();
        begin();
        const Far far[] = {{v, v, 1, 1}, {v, -v, 1, -1}, {-v, v / 2, -1, 0.5}};
        for (const Far& f : far) {
            move(0.5f, 0.5f);
            draw(f.x, f.y);
            draw(0.5f, 0.5f);
        }
        draw(0.5f, 0.4f);  // and on from the centre
        const std::string p = pages(finish());
        // Every number written lies within the limit (and is no exponent form).
        std::istringstream words(p);
        for (std::string w; words >> w;) {
            char* end = nullptr;
            const double number = std::strtod(w.c_str(), &end);
            if (end != w.c_str() && *end == '\0') { EXPECT_LE(std::fabs(number), 2.0e7 + 2245.0) << w; }
        }
        // The box: the cut ends at x = -10^7 (the third line, at y = 1122.5 + 5000561.25)
        // and at x = 10^7 on the first two, in points from the margin of 28.
        const std::vector<double> box = [&] {
            std::vector<double> b;
            std::istringstream in(p.substr(p.rfind("%%BoundingBox: ") + 15));
            double n = 0.0;
            while (b.size() < 4 && in >> n) b.push_back(n);
            return b;
        }();
        ASSERT_EQ(box.size(), 4u);
        EXPECT_NEAR(box[0], 28 - 0.24e7, 2.0);
        EXPECT_NEAR(box[2], 28 + 0.24e7, 2.0);
        EXPECT_NEAR(box[1], 28 + 0.24 * (1122.5 - (1.0e7 - 1122.5)), 2.0);
        EXPECT_NEAR(box[3], 28 + 0.24 * (1122.5 + (1.0e7 - 1122.5)), 2.0);
        EXPECT_NE(p.find("%%Pages: 1\n"), std::string::npos);
    }
}

TEST_F(PostScript, NumbersKeepAllTheirDigits) {
    begin();
    move(0.0f, 0.0f);
    draw(1000.0f, 0.0f);  // 2245000 units, far outside the page
    const std::string p = pages(finish());
    EXPECT_NE(p.find("1 2245000 0 1 ZgV\n"), std::string::npos) << p;
    EXPECT_NE(p.find("%%BoundingBox: 27 27 538829 29\n"), std::string::npos) << p;
}

TEST_F(PostScript, OrdersAfterTheTrailerAreIgnoredUntilTheNextInitialise) {
    begin();
    draw(0.5f, 0.5f);
    CLSPIC();
    CLRDEV(90, 255);  // the last page: the trailer
    OPNPIC(2);
    move(0.1f, 0.1f);
    draw(0.9f, 0.9f);
    const std::string file = finish();
    EXPECT_EQ(occurrences(file, "%%Trailer"), 1u);
    EXPECT_EQ(file.substr(file.size() - 11), "%%Pages: 1\n");
}

TEST_F(PostScript, PendingOutputIsClosedBeforeAPageChange) {
    begin();
    // The page order right after the draws, with no picture end between them.
    move(0.1f, 0.1f);
    draw(0.2f, 0.1f);
    pen(4, 0);
    const std::string p = pages(finish());
    EXPECT_NE(p.find("1 224.5 0 1 ZgV\nPgEnd\n%%Page: ? 2\n"), std::string::npos) << p;
}

TEST_F(PostScript, AHandleInOptionOneIsNeverReplacedByTheVariant) {
    // Device 390 is type 90 with variant 3: the output still goes to the handle.
    open_device(390, kA4Portrait);
    const std::string file = finish();
    EXPECT_EQ(file.substr(0, 10), "%!PS-Adobe");
}

TEST_F(PostScript, TheStatusRequestAnswersZeroAndEscapesSetCapAndJoin) {
    begin();
    ZelgPackageState& s = graphics::zelg_state();
    auto escape = [&](std::int32_t which, std::int32_t integer, std::int32_t nints, float real, std::int32_t nreals) {
        s.orderWord() = integer;
        s.setReplyReal(1, real);
        s.controlData(1) = which;
        s.controlData(2) = nints;
        s.controlData(3) = 0;
        s.controlData(4) = nreals;
        s.controlData(5) = 81;
        G1CTRL(5, 73);
        s.controlData(1) = 99;
        G1CTRL(1, 67);
        EXPECT_EQ(s.controlData(1), 0);
    };
    std::string before = so_far();
    escape(2335, 7, 1, 0.0f, 0);
    std::string now = so_far();
    EXPECT_EQ(now.substr(before.size()), "2 SlC\n");
    before = now;
    escape(2336, 1, 1, 0.0f, 0);
    now = so_far();
    EXPECT_EQ(now.substr(before.size()), "1 SlJ\n");
    before = now;
    escape(2336, 0, 0, 4.5f, 1);
    now = so_far();
    EXPECT_EQ(now.substr(before.size()), "4.5 SmL\n");
    // The next page repeats cap, join and miter limit.
    pen(4, 0);
    EXPECT_NE(so_far().find("%%Page: ? 2\nPgSta\n2 SlC 1 SlJ 4.5 SmL\n"), std::string::npos);
}

TEST_F(PostScript, TextsDefineTheirFontsAndContinueWhereTheLastEnded) {
    begin();
    move(0.1f, 0.1f);
    point(9, 0.1f, 0.12f);
    point(5, 0.3f, 0.1f);
    text("ABCD");
    point(9, 0.3f, 0.12f);
    point(5, 0.5f, 0.1f);
    text("E(F)");
    const std::string p = pages(finish());
    EXPECT_NE(p.find("/Courier /GfA 0 Cfont\n[192.54 0 0 38.51 0 0] 0 Sfont\n(ABCD) 0 224.5 224.5 GtX\n"
                     "(E\\(F\\)) 0 0 Gtx2\n"),
              std::string::npos)
        << p;
}

TEST_F(PostScript, ATextOnANewPageIsPlacedAnew) {
    begin();
    move(0.1f, 0.1f);
    point(9, 0.1f, 0.12f);
    point(5, 0.3f, 0.1f);
    text("ABCD");
    pen(4, 0);
    point(9, 0.3f, 0.12f);
    point(5, 0.5f, 0.1f);
    text("EFGH");
    const std::string p = pages(finish());
    // The end of the first text was forgotten with its page.
    EXPECT_NE(p.find("(EFGH) 0 673.5 224.5 GtX\n"), std::string::npos) << p;
    EXPECT_EQ(p.find("Gtx2"), std::string::npos) << p;
}

TEST_F(PostScript, FontsOfTheTableAndTheNationalCharacters) {
    begin();
    auto one_text = [&](std::int32_t font, std::int32_t set, const std::string& t) {
        pen(13, font);
        pen(12, set);
        move(0.1f, 0.5f);
        point(9, 0.1f, 0.52f);
        point(5, 0.3f, 0.5f);
        text(t);
    };
    std::string before = so_far();
    auto added = [&]() {
        const std::string now = so_far();
        std::string piece = now.substr(before.size());
        before = now;
        return piece;
    };
    one_text(7, 2, "[");
    std::string piece = added();
    EXPECT_EQ(piece.substr(0, 43), "/Helvetica-Bold /GfE 4 Cfont /GfH 7 4 MfO\n[") << piece;
    EXPECT_NE(piece.find("(\\306) "), std::string::npos) << piece;
    one_text(2, 0, "[\\");
    piece = added();
    EXPECT_EQ(piece.substr(0, 26), "/Times-Roman /GfC 2 Cfont\n") << piece;
    EXPECT_NE(piece.find("([\\\\) "), std::string::npos) << piece;
    one_text(18, 2, std::string("[") + static_cast<char>(200));
    piece = added();
    EXPECT_NE(piece.find("/Symbol findfont ["), std::string::npos) << piece;
    EXPECT_NE(piece.find("makefont setfont\n([\\310) "), std::string::npos) << piece;
}

TEST_F(PostScript, ALongTextContinuesInsideItsString) {
    begin();
    move(0.0f, 0.5f);
    point(9, 0.0f, 0.52f);
    point(5, 1.0f, 0.5f);
    const std::string t(100, 'x');
    text(t);
    const std::string p = pages(finish());
    EXPECT_NE(p.find("xxx\\\nxxx"), std::string::npos) << p;
    for (std::size_t at = p.find('\n'), start = 0; at != std::string::npos; start = at + 1, at = p.find('\n', start))
        EXPECT_LE(at - start, 80u);
}

TEST_F(PostScript, ATextTooSmallAndATextOfNoCharactersWriteNothingButMoveThePoint) {
    begin();
    move(0.1f, 0.1f);
    point(9, 0.1f, 0.1001f);  // under one drawing unit high
    point(5, 0.3f, 0.1f);
    text("AB");
    point(9, 0.3f, 0.12f);
    point(5, 0.4f, 0.1f);
    text("");
    pen(0, 1);
    const std::string p = pages(finish());
    EXPECT_EQ(p.find("GtX"), std::string::npos) << p;
    EXPECT_EQ(p.find("Sfont"), std::string::npos) << p;
    EXPECT_NE(p.find("1 14.7 898 224.5 Mark\n"), std::string::npos) << p;
}

TEST_F(PostScript, CentredTextIsPlacedByItsReferencePoint) {
    begin();
    reals(4, 4, {0.5f, 0.0f});
    move(0.1f, 0.1f);
    point(9, 0.1f, 0.12f);
    point(5, 0.3f, 0.1f);
    text("ABCD");
    const std::string p = pages(finish());
    // s = L - pitch + w = 449 - 112.25 + 78.58; the reference point is 0.5 s along.
    EXPECT_NE(p.find("(ABCD) 0 0.5 432.2 224.5 GtxJ\n"), std::string::npos) << p;
}

TEST_F(PostScript, GreyPatternStylesUpTo151AreAcceptedAnd152IsNot) {
    begin();
    for (std::int32_t style : {151, 152}) {
        pen(11, style);
        move(0.1f, 0.1f);
        draw(0.2f, 0.1f);
        draw(0.2f, 0.2f);
        draw(0.1f, 0.1f);
        pen(11, 0);
    }
    const std::string p = pages(finish());
    EXPECT_EQ(occurrences(p, "Fpdf"), 1u) << p;
    EXPECT_NE(p.find(" 23 "), std::string::npos);
    // Style 152 is refused: its boundary is drawn as a line.
    EXPECT_EQ(occurrences(p, "ZgV"), 1u) << p;
}

TEST_F(PostScript, ColourPatternStylesPickTheirThreeChannels) {
    begin({0, 1, 1, 0, 0, 0, 10, 10});
    struct Case {
        std::int32_t style;
        const char* channels;
    };
    // q = 0 white on black; q = 2 black on red; q = 5 red on green; 799 the last accepted.
    const Case cases[] = {{128 + 3, " 3 3 3 "}, {128 + 48 + 3, " 15 24 24 "}, {128 + 120, " 0 12 24 "},
                          {799, " 25 11 23 "}};
    for (const Case& c : cases) {
        const std::string before = so_far();
        pen(11, c.style);
        move(0.1f, 0.1f);
        draw(0.2f, 0.1f);
        draw(0.2f, 0.2f);
        draw(0.1f, 0.1f);
        pen(11, 0);
        const std::string piece = so_far().substr(before.size());
        const std::size_t at = piece.find("ClP ");
        ASSERT_NE(at, std::string::npos) << c.style << piece;
        EXPECT_NE(piece.find(c.channels, at), std::string::npos) << c.style << piece.substr(at);
    }
    pen(11, 800);  // beyond the 672 colour patterns: refused
    move(0.1f, 0.1f);
    draw(0.2f, 0.2f);
    pen(11, 0);
    EXPECT_EQ(occurrences(pages(finish()), "ClP"), 4u);
}

TEST_F(PostScript, UserPatternCellsAreRunLengthEncoded) {
    begin();
    ints(11, 1, {20, 20, 20, 20});  // grey weight 2000: the value 10
    ints(11, 2, {3, 5, 1, 20, 20, 20, 20, 20});
    pen(11, 3);
    move(0.1f, 0.1f);
    draw(0.2f, 0.1f);
    draw(0.2f, 0.2f);
    draw(0.1f, 0.1f);
    pen(11, 0);
    const std::string p = pages(finish());
    EXPECT_NE(p.find("0 <0a84> 5 UdP\n"), std::string::npos) << p;
    EXPECT_NE(p.find(" 0 5 "), std::string::npos) << p;
    EXPECT_NE(p.find("Fudf\n"), std::string::npos) << p;
}

TEST_F(PostScript, AUserPatternOfWidth300HoldsThreeRows) {
    begin();
    std::vector<std::int32_t> first = {3 + 256, 300, 9};
    for (int i = 0; i < 100; ++i) first.push_back(1);
    ints(11, 2, first);
    pen(11, 3);
    move(0.1f, 0.1f);
    draw(0.2f, 0.1f);
    draw(0.2f, 0.2f);
    pen(11, 0);
    EXPECT_NE(pages(finish()).find("> 900 UdP\n"), std::string::npos);
}

TEST_F(PostScript, AColourRowOfEqualCellsWritesEachChannelOnceAndARun) {
    begin({0, 1, 1, 0, 0, 0, 10, 10});
    ints(11, 6, {10, 20, 2, 2, 2});
    const std::string p = pages(finish());
    EXPECT_NE(p.find("PsS\n20 40 <7f0000828282> 3 PxW\nPxE\n"), std::string::npos) << p;
}

TEST_F(PostScript, AnImageRowInTwoOrdersIsOneString) {
    begin();
    ints(11, 4, {10, 20, 4, 2, 1, 1});
    ints(11, 6, {0, 0, 0, 0});
    ints(11, 6, {0, 0, 1, 1});
    ints(11, 6, {0, 0, 1, 0, 1, 0});
    ints(11, 5, {});
    const std::string p = pages(finish());
    EXPECT_NE(p.find("8 2 20 42 4 PhS\n<7f81"), std::string::npos) << p;
    EXPECT_NE(p.find("<7f810081> PhP\n<007f007f> PhP\nPxE\n"), std::string::npos) << p;
}

TEST_F(PostScript, PixelRowsBeyond10000BytesStartANewBlock) {
    begin();
    std::vector<std::int32_t> row = {0, 0};
    for (int i = 0; i < 117; ++i) row.push_back(i % 2);
    for (int y = 0; y < 100; ++y) {
        row[1] = y;
        ints(11, 6, row);
    }
    const std::string p = pages(finish());
    EXPECT_EQ(occurrences(p, "PxE PsS\n"), 1u);
    EXPECT_EQ(occurrences(p, "PsS\n"), 2u);
}

TEST_F(PostScript, PatternFillsCoverNegativeCoordinatesAndStopAtThePaper) {
    begin();
    pen(11, 128);
    move(-0.05f, 0.1f);
    draw(0.05f, 0.1f);
    draw(0.05f, 0.2f);
    draw(-0.05f, 0.1f);
    pen(11, 0);
    // A polygon far beyond the paper's right edge: its cells stop at the paper.
    pen(11, 128);
    move(0.5f, 0.1f);
    draw(1000.0f, 0.1f);
    draw(1000.0f, 0.2f);
    draw(0.5f, 0.1f);
    pen(11, 0);
    const std::string p = pages(finish());
    // The first cell column starts at or left of the polygon (-112.25 units).
    EXPECT_NE(p.find("ClP 16 -128 224 "), std::string::npos) << p;
    const std::size_t second = p.rfind("ClP ");
    ASSERT_NE(second, std::string::npos);
    const long columns = std::stol(p.substr(second + 4));
    EXPECT_GT(columns, 70);  // 2245000 units would make 140000 columns
    EXPECT_LT(columns, 90);
}

TEST_F(PostScript, AnImageBlockLeftOpenIsClosedBeforeThePageEnds) {
    begin();
    ints(11, 4, {10, 20, 4, 2, 1, 1});
    ints(11, 6, {0, 0, 0, 0});
    pen(4, 0);
    const std::string p = pages(finish());
    // Half a row written: its string is ended before the block.
    EXPECT_NE(p.find("8 2 20 42 4 PhS\n<7f81> PhP\nPxE\nPgEnd\n"), std::string::npos) << p;
}

TEST_F(PostScript, AFillPolygonIsCollectedWholeAndPaintedOnce) {
    begin();
    pen(11, 1);
    move(0.5f, 0.5f);
    for (int i = 1; i <= 250; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / 250.0;
        draw(static_cast<float>(0.5 + 0.3 * std::cos(a)), static_cast<float>(0.5 + 0.3 * std::sin(a)));
    }
    pen(11, 0);
    const std::string p = pages(finish());
    EXPECT_EQ(occurrences(p, "ZgS"), 1u) << p;
    EXPECT_EQ(occurrences(p, "ZgP"), 3u) << p;
    // Only the last piece closes and fills.
    const std::size_t last = p.rfind("ZgP");
    const std::size_t piece_start = p.rfind("ZgP", last - 1);
    EXPECT_EQ(p.substr(piece_start + 4, 2), "1 ");
    EXPECT_EQ(p.substr(p.find("ZgS\n") + 4, 2), "0 ");
}

}  // namespace
