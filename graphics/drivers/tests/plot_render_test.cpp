// graphics/drivers/tests/plot_render_test.cpp
//
// The plot files in the hands of independent programs. Ghostscript runs every variant
// of the PostScript prolog with a drawing of every kind of order and reports no error;
// its dictionaries hold every name defined in them; its bounding-box device finds the
// ink within the trailer's box; its rasters show the default colours in colour and grey,
// the standard patterns bit for bit, a user pattern's cell spacing, texts where they
// belong and turned, and a landscape page turned; ps2pdf and pdfinfo place the EPS file
// on a page of its bounding box. A decoder written here from the description of the
// prolog's UnP reads the cells back from the hexadecimal strings. hp2xx renders the
// bare HP-GL/2 and the HP-GL files, which are probed at chosen pixels.
//
// The renderings were looked at by a person when these probes were fixed; the probes
// check places and tolerances, never bytes of a tool's output.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <tuple>
#include <string>
#include <vector>

#include "graphics/drivers/tests/plot_file_support.hpp"
#include "graphics/kernel/attributes.hpp"

using namespace plot_test;

namespace {

// Ghostscript as a user runs it: without -q, so that its warnings are seen.
const std::string kGs = std::string(GHOSTSCRIPT) + " -dSAFER -dBATCH -dNOPAUSE";

// The drawable square of the test paper: 215 x 215 mm with 10 mm margins is 553 points
// from 28 points on, psScale 2304.
const std::vector<std::int32_t> kSquarePaper = {0, 0, 1, 0, 215, 215, 10, 10};
constexpr double kMargin = 28.0;
constexpr double kPaper = 609.0;  // points
constexpr double kUnit = 2304.0 * 0.24;  // points of the window's unit

class Render : public PlotFileTest {
protected:
    // Opens the PostScript device with the options and picture 1 on the window 0..1.
    void begin(std::vector<std::int32_t> options) {
        open_device(90, std::move(options));
        open_picture();
    }
    // Runs Ghostscript on the file on a device; the command's text after the device.
    ToolRun gs(const std::string& device, const std::string& file, const std::string& extra = "") {
        return run_tool(kGs + " -sDEVICE=" + device + " " + extra + " " + file, file + "." + device);
    }
    // The raster of the file as it is (its pages end with showpage) at the resolution,
    // on a page of the size in points (the square test paper by default); Ghostscript
    // must end with status 0 and say nothing on its error stream.
    Raster raster(const std::string& file, int resolution, int width = 609, int height = 609) {
        const std::string ppm = file + ".ppm";
        const std::string media = "-r" + std::to_string(resolution) + " -dDEVICEWIDTHPOINTS=" + std::to_string(width) +
                                  " -dDEVICEHEIGHTPOINTS=" + std::to_string(height) + " -dFIXEDMEDIA";
        const ToolRun r = gs("ppmraw", file, media + " -sOutputFile=" + ppm);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_EQ(r.err, "");
        if (const char* keep = std::getenv("TARVIK_KEEP_RENDERS")) {
            const std::string name = std::string(keep) + "/" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
            (void)gs("png16m", file, media + " -sOutputFile=" + name);
        }
        return read_pnm(ppm);
    }
    // The test's file made a PDF by ps2pdf (with the options; the PDF's path into pdf)
    // and its first page rendered by pdftoppm at one pixel a point, without smoothing.
    Raster pdf_page(const std::string& options, std::string& pdf) {
        pdf = path_ + ".pdf";
        const ToolRun made = run_tool(std::string(PS2PDF) + " " + options + " " + path_ + " " + pdf, pdf);
        EXPECT_EQ(made.status, 0) << made.err;
        const std::string stem = path_ + ".pdfpage";
        const ToolRun raster = run_tool(std::string(PDFTOPPM) + " -mono -r 72 -aa no -aaVector no -singlefile " + pdf +
                                            " " + stem,
                                        stem);
        EXPECT_EQ(raster.status, 0) << raster.err;
        return read_pnm(stem + ".pbm");
    }
    // The pixel of a point of the window on the square paper at the resolution.
    static std::pair<int, int> pixel(double u, double v, int resolution) {
        const double k = resolution / 72.0;
        return {static_cast<int>(std::floor((kMargin + u * kUnit) * k)),
                static_cast<int>(std::floor((kPaper - kMargin - v * kUnit) * k))};
    }
    // A text at (x, y) of height h: the reference (up) and end points of the baseline.
    static void text_at(float x, float y, float h, float length, const std::string& t, float angle = 0.0f) {
        const float c = std::cos(angle), s = std::sin(angle);
        move(x, y);
        point(9, x - s * h, y + c * h);
        point(5, x + c * length, y + s * length);
        text(t);
    }
};

// A drawing with every kind of order the driver knows.
void draw_everything(bool second_page) {
    for (std::int32_t t = 1; t <= 9; ++t) {
        pen(1, t);
        G1ORD3(12, 2, 5 * t);
        move(0.05f, 0.95f - 0.03f * t);
        draw(0.4f, 0.95f - 0.03f * t);
        draw(0.45f, 0.97f - 0.03f * t);
    }
    G1ORD3(12, 3, 25);
    pen(1, 5);
    move(0.05f, 0.6f);
    draw(0.45f, 0.6f);
    // The shortest dashes of a line wider than their gaps.
    G1ORD3(12, 3, 1);
    pen(2, 255);
    for (std::int32_t t : {3, 5, 7, 8, 9}) {
        pen(1, t);
        move(0.05f, 0.58f);
        draw(0.45f, 0.58f);
    }
    pen(2, 128);
    G1ORD3(12, 3, 0);
    pen(1, 1);
    pen(2, 200);
    reals(4, 6, {0.03f});
    for (std::int32_t m = 0; m <= 9; ++m) {
        move(0.55f + 0.04f * m, 0.9f);
        pen(0, m);
    }
    move(0.7f, 0.7f);
    point(9, 0.6f, 0.7f);
    point(5, 0.6f, 0.8f);
    pen(8, 0);
    point(9, 0.8f, 0.7f);
    point(5, 0.6f, 0.7f);
    pen(8, 1);
    draw(0.9f, 0.6f);
    // Texts in every font, national sets, codes above 128, justified and spaced.
    for (std::int32_t f = 0; f <= 19; ++f) {
        pen(13, f);
        pen(12, f % 12);
        const float y = 0.55f - 0.02f * static_cast<float>(f);
        move(0.05f, y);
        point(9, 0.05f, y + 0.015f);
        point(5, 0.45f, y);
        text(std::string("Az[\\]{|}~#$@^`() \\") + static_cast<char>(200) + static_cast<char>(233));
    }
    reals(4, 7, {0.5f, 0.6f});
    reals(4, 4, {0.5f, 0.0f});
    move(0.7f, 0.5f);
    point(9, 0.7f, 0.52f);
    point(5, 0.9f, 0.52f);
    text("centred and spaced");
    reals(4, 4, {0.0f, 0.0f});
    reals(4, 7, {0.7f, 0.5f});
    // Fills: solid, standard patterns, the extension, user patterns.
    for (std::int32_t style : {1, 128, 140, 151, 3, 4}) {
        if (style == 3) ints(11, 2, {3, 4, 2, 1, 0, 2, 3, 0, 1, 2, 1});
        if (style == 4) {
            std::vector<std::int32_t> cells = {4 + 256, 20, 20};
            for (int i = 0; i < 116; ++i) cells.push_back(i % 7);
            ints(11, 2, cells);
            cells = {4, 20, 20};
            for (int i = 0; i < 284; ++i) cells.push_back(i % 5);
            ints(11, 2, cells);
        }
        const float x = 0.5f + 0.07f * static_cast<float>(style % 7);
        pen(11, style);
        move(x, 0.05f);
        draw(x + 0.06f, 0.05f);
        draw(x + 0.06f, 0.25f);
        draw(x + 0.03f, 0.15f);
        draw(x, 0.25f);
        draw(x, 0.05f);
        pen(11, 0);
    }
    G1ORD3(12, 1, 4);  // the extension 1: style 128 + 128
    pen(11, 128);
    move(0.05f, 0.05f);
    draw(0.1f, 0.05f);
    draw(0.1f, 0.1f);
    pen(11, 0);
    G1ORD3(12, 1, 0);
    // A colour table change, an image block and pixel rows.
    ints(11, 1, {16, 10, 200, 30, 250, 120, 0});
    ints(11, 4, {100, 100, 6, 3, 2, 2});
    for (int r = 0; r < 3; ++r) {
        ints(11, 6, {0, 0, 16, 17, 1});
        ints(11, 6, {0, 0, 16, 16, 0});
    }
    ints(11, 5, {});
    std::vector<std::int32_t> row = {50, 400};
    for (int i = 0; i < 100; ++i) row.push_back(i % 3 == 0 ? 16 : 2);
    ints(11, 6, row);
    if (second_page) {
        ints(11, 4, {300, 300, 2, 2, 1, 1});  // left open: the page end closes it
        ints(11, 6, {0, 0, 1, 0});
        pen(4, 0);
        pen(13, 7);
        move(0.1f, 0.5f);
        point(9, 0.1f, 0.55f);
        point(5, 0.8f, 0.5f);
        text("second page");
        pen(13, 16);
        text("continued");
    }
}

TEST_F(Render, EveryPrologVariantRunsWithoutErrorAndItsDictionariesHoldTheirNames) {
    for (std::int32_t showpage : {0, 1})
        for (std::int32_t colour : {0, 1})
            for (std::int32_t form : {0, 1}) {
                SCOPED_TRACE(std::to_string(showpage) + std::to_string(colour) + std::to_string(form));
                graphics::reset_postscript_driver();
                begin({showpage, colour, form, 0, 0, 0, 10, 10});
                draw_everything(true);
                const std::string file = finish();
                const ToolRun run = gs("nullpage", path_);
                EXPECT_EQ(run.status, 0);
                EXPECT_EQ(run.err, "");
                // The dictionaries on the last page, before its restore.
                const std::size_t end = file.rfind("PgEnd\n%%Trailer");
                ASSERT_NE(end, std::string::npos);
                const std::string probe =
                    file.substr(0, end) +
                    "Zg$Dict length 52 le Zg$Dict maxlength 52 eq and Fdict length 20 le and Fdict maxlength 20 eq "
                    "and Pdict length 32 le and Pdict maxlength 32 eq and {(HOLD) print}{(GROWN) print Zg$Dict "
                    "length == Fdict length == Pdict length ==}ifelse\n" +
                    file.substr(end);
                const std::string probe_path = path_ + ".dicts.ps";
                write_file(probe_path, probe);
                const ToolRun dicts = gs("nullpage", probe_path);
                if (const char* keep = std::getenv("TARVIK_KEEP_RENDERS"))
                    write_file(std::string(keep) + "/everything" + std::to_string(showpage) + std::to_string(colour) +
                                   std::to_string(form) + ".eps",
                               file);
                EXPECT_NE(dicts.out.find("HOLD"), std::string::npos) << dicts.out << dicts.err;
                EXPECT_EQ(dicts.out.find("GROWN"), std::string::npos) << dicts.out;
            }
}

// The value of a "Name: value" line of a tool's report, empty when there is none.
std::string report_value(const std::string& report, const std::string& name) {
    const std::size_t at = report.find(name + ":");
    if (at == std::string::npos) return "";
    std::size_t start = report.find_first_not_of(' ', at + name.size() + 1);
    const std::size_t end = report.find('\n', at);
    return start == std::string::npos ? "" : report.substr(start, end - start);
}

// The characters between "<" and "> " of the hexadecimal string that the text after it
// ends, empty when there is none.
std::string hex_string_before(const std::string& file, const std::string& after) {
    const std::size_t end = file.find("> " + after);
    if (end == std::string::npos) return "";
    const std::size_t start = file.rfind('<', end);
    return start == std::string::npos ? "" : file.substr(start + 1, end - start - 1);
}

// The text without the escape sequences that start with the prefix (escape, then the
// prefix's characters) and end with the first of the enders after it (no enders: the
// sequence is the escape and the prefix).
std::string without_escapes(const std::string& text, const std::string& prefix, const std::string& enders = "") {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\x1b' && text.compare(i + 1, prefix.size(), prefix) == 0) {
            std::size_t j = i + prefix.size();
            if (!enders.empty()) {
                ++j;
                while (j < text.size() && enders.find(text[j]) == std::string::npos) ++j;
            }
            i = j;
            continue;
        }
        out.push_back(text[i]);
    }
    return out;
}

// The numbers after the last occurrence of a label.
std::vector<double> numbers_after(const std::string& text, const std::string& label) {
    std::vector<double> out;
    const std::size_t at = text.rfind(label);
    if (at == std::string::npos) return out;
    std::istringstream in(text.substr(at + label.size()));
    double v = 0.0;
    while (out.size() < 4 && in >> v) out.push_back(v);
    return out;
}

// The ink of the drawing lies within the trailer's box, and the box within the ink
// widened by one point and half the widest line.
void expect_box_holds_ink(const std::string& file, const ToolRun& bbox, double widest_half) {
    const std::vector<double> ink = numbers_after(bbox.err, "%%HiResBoundingBox:");
    const std::vector<double> box = numbers_after(file, "%%BoundingBox: ");
    ASSERT_EQ(ink.size(), 4u) << bbox.err;
    ASSERT_EQ(box.size(), 4u);
    const double slack = 1.0 + widest_half;
    EXPECT_GE(ink[0], box[0]);
    EXPECT_GE(ink[1], box[1]);
    EXPECT_LE(ink[2], box[2]);
    EXPECT_LE(ink[3], box[3]);
    EXPECT_LE(box[0], ink[0]) << "box";
    EXPECT_GE(box[0], ink[0] - slack);
    EXPECT_GE(box[1], ink[1] - slack);
    EXPECT_LE(box[2], ink[2] + slack);
    EXPECT_LE(box[3], ink[3] + slack);
}

TEST_F(Render, TheBoundingBoxHoldsMarkersAndThickLinesAtTheEdges) {
    for (std::int32_t form : {1, 0}) {
        SCOPED_TRACE(form);
        graphics::reset_postscript_driver();
        begin({1, form == 0 ? 1 : 0, form, 0, 0, 0, 10, 10});
        pen(2, 255);  // 12 units wide: 1.44 points on each side
        move(0.0f, 0.0f);
        draw(1.0f, 0.0f);
        draw(1.0f, 1.0f);
        draw(0.0f, 1.0f);
        draw(0.0f, 0.0f);
        // A mitered point of 60 degrees above the top edge: its tip reaches twice the
        // half width above the vertex.
        move(0.4423f, 0.9f);
        draw(0.5f, 1.02f);
        draw(0.5577f, 0.9f);
        // Markers of 0.05 at the corners and beyond the right edge.
        reals(4, 6, {0.05f});
        for (auto [x, y, m] : {std::tuple{0.0f, 0.0f, 5}, std::tuple{1.0f, 1.0f, 7}, std::tuple{1.03f, 0.5f, 1}}) {
            move(x, y);
            pen(0, m);
        }
        pen(2, 0);
        move(0.5f, -0.02f);
        point(9, 0.5f, 0.1f);
        point(5, 0.5f, -0.02f);
        pen(8, 0);  // a circle below the bottom edge
        const std::string file = finish();
        const ToolRun bbox = gs("bbox", path_);
        EXPECT_EQ(bbox.status, 0);
        expect_box_holds_ink(file, bbox, 12.0 * 0.24 / 2.0);
    }
}

TEST_F(Render, AnEmptyDrawingHasAnEmptyBox) {
    open_device(90, {1, 0, 1});
    const std::string file = finish();
    const ToolRun bbox = gs("bbox", path_);
    EXPECT_EQ(bbox.status, 0);
    EXPECT_NE(bbox.err.find("%%BoundingBox: 0 0 0 0"), std::string::npos) << bbox.err;
    EXPECT_NE(file.find("%%BoundingBox: 0 0 0 0\n"), std::string::npos);
}

TEST_F(Render, APlacedFileKeepsItsInkWithinItsBoundingBox) {
    begin({1, 1, 1, 0, 0, 0, 10, 10});
    reals(4, 6, {0.04f});
    move(0.2f, 0.3f);
    pen(0, 5);
    draw(0.7f, 0.9f);
    const std::string file = finish();
    const std::vector<double> box = numbers_after(file, "%%BoundingBox: ");
    ASSERT_EQ(box.size(), 4u);
    // ps2pdf places the file on an A4 page; pdftoppm rasterises that page.
    std::string pdf;
    const Raster r = pdf_page("-sPAPERSIZE=a4", pdf);
    const ToolRun info = run_tool(std::string(PDFINFO) + " " + pdf, pdf + ".info");
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(report_value(info.out, "Pages"), "1") << info.out;
    EXPECT_EQ(report_value(info.out, "Page size").substr(0, 3), "595") << info.out;
    ASSERT_EQ(r.height, 842);
    int llx = r.width, lly = r.height, urx = -1, ury = -1;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            if (r.at(x, y) < 128) {
                llx = std::min(llx, x);
                urx = std::max(urx, x + 1);
                lly = std::min(lly, 842 - y - 1);
                ury = std::max(ury, 842 - y);
            }
    ASSERT_GE(urx, 0);
    EXPECT_GE(llx, box[0]);
    EXPECT_GE(lly, box[1]);
    EXPECT_LE(urx, box[2]);
    EXPECT_LE(ury, box[3]);
    EXPECT_LE(box[0], llx + 2);
    EXPECT_GE(box[2], urx - 2);
}

// The box of the header and of the trailer (the first and the last box line).
std::pair<std::vector<double>, std::vector<double>> header_and_trailer_boxes(const std::string& file) {
    const std::size_t first = file.find("%%BoundingBox: ");
    const std::vector<double> header =
        first == std::string::npos ? std::vector<double>{} : numbers_after(file.substr(0, first + 60), "%%BoundingBox: ");
    return {header, numbers_after(file, "%%BoundingBox: ")};
}

TEST_F(Render, AFileOfOneDrawingPlacesAsAnEps) {
    begin({1, 0, 1, 0, 0, 0, 10, 10});
    pen(2, 200);
    move(0.2f, 0.3f);
    draw(0.6f, 0.3f);
    draw(0.6f, 0.5f);
    draw(0.2f, 0.5f);
    draw(0.2f, 0.3f);
    const std::string file = finish();
    const auto [header, box] = header_and_trailer_boxes(file);
    ASSERT_EQ(box.size(), 4u);
    EXPECT_EQ(header, box);
    const int width = static_cast<int>(box[2] - box[0]), height = static_cast<int>(box[3] - box[1]);
    // Ghostscript with -dEPSCrop makes the page the box, the rectangle at its edges.
    const std::string crop = path_ + ".crop.pbm";
    const ToolRun cropped = gs("pbmraw", path_, "-dEPSCrop -r72 -sOutputFile=" + crop);
    EXPECT_EQ(cropped.status, 0) << cropped.err;
    EXPECT_EQ(cropped.err, "");
    const Raster c = read_pnm(crop);
    EXPECT_EQ(c.width, width);
    EXPECT_EQ(c.height, height);
    EXPECT_GT(c.ink(1, height / 2, 1), 0.3);
    EXPECT_GT(c.ink(width - 2, height / 2, 1), 0.3);
    EXPECT_EQ(c.ink(width / 2, height / 2, 5), 0.0);
    // ps2pdf with -dEPSCrop makes one PDF page of the box.
    const std::string pdf = path_ + ".pdf";
    const ToolRun made = run_tool(std::string(PS2PDF) + " -dEPSCrop " + path_ + " " + pdf, pdf);
    ASSERT_EQ(made.status, 0) << made.err;
    const ToolRun info = run_tool(std::string(PDFINFO) + " " + pdf, pdf + ".info");
    EXPECT_EQ(report_value(info.out, "Pages"), "1") << info.out;
    EXPECT_EQ(report_value(info.out, "Page size").substr(0, 9), std::to_string(width) + " x " + std::to_string(height))
        << info.out;
    // A document places the file twice, as importers do: showpage disabled, the file
    // run inside a save with the placement's translation and scale. Both copies are
    // drawn where they are placed, and the document's own page end shows them.
    auto placed = [&](double x, double y, double scale) {
        std::ostringstream o;
        o << "save /showpage {} def " << x << " " << y << " translate " << scale << " dup scale " << -box[0] << " "
          << -box[1] << " translate\n%%BeginDocument: plot.eps\n"
          << file << "%%EndDocument\nrestore\n";
        return o.str();
    };
    const std::string document = "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n" + placed(20, 20, 0.5) +
                                 placed(300, 400, 1.0) + "showpage\n%%EOF\n";
    const std::string doc_path = path_ + ".document.ps";
    write_file(doc_path, document);
    const Raster d = raster(doc_path, 72, 612, 792);
    auto row = [&](double y) { return 792 - static_cast<int>(y); };
    EXPECT_GT(d.ink(static_cast<int>(20 + 0.5), row(20 + 0.5 * height / 2), 1), 0.3);  // left edge, small copy
    EXPECT_GT(d.ink(static_cast<int>(20 + 0.5 * width - 1), row(20 + 0.5 * height / 2), 1), 0.3);
    EXPECT_GT(d.ink(301, row(400 + height / 2.0), 1), 0.3);  // left edge, full copy
    EXPECT_GT(d.ink(300 + width - 2, row(400 + height / 2.0), 1), 0.3);
    EXPECT_EQ(d.ink(static_cast<int>(box[0]) + 1, row(box[1] + height / 2.0), 2), 0.0);  // not where it was drawn
}

TEST_F(Render, EveryPageOfAFileOfSeveralDrawingsIsAPageOfItsOwn) {
    // Three drawings: a bar at the bottom, in the middle and at the top of the window.
    begin({1, 0, 1, 0, 0, 0, 10, 10});
    pen(2, 255);
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            CLSPIC();
            CLRDEV(90, 0);
            OPNPIC(k + 1);
        }
        move(0.0f, 0.0f);  // the frame's corners, the same on every page
        draw(0.0f, 0.02f);
        move(1.0f, 1.0f);
        draw(1.0f, 0.98f);
        move(0.2f, 0.1f + 0.4f * static_cast<float>(k));
        draw(0.8f, 0.1f + 0.4f * static_cast<float>(k));
    }
    const std::string file = finish();
    const auto [header, box] = header_and_trailer_boxes(file);
    ASSERT_EQ(box.size(), 4u);
    EXPECT_EQ(header, box);
    EXPECT_NE(file.find("%%Pages: 3\n"), std::string::npos);
    const double unit = 2245 * 0.24;
    // Ghostscript shows three pages, each with its own bar only. A file of several
    // drawings is no EPS file: with -dEPSCrop its pages keep the paper, each with its
    // bar at the same place.
    for (const bool crop : {false, true}) {
        SCOPED_TRACE(crop ? "-dEPSCrop" : "the paper");
        const std::string pages = path_ + (crop ? ".crop" : ".page");
        const ToolRun run = gs("pbmraw", path_, std::string(crop ? "-dEPSCrop " : "-sPAPERSIZE=a4 ") + "-r72 -sOutputFile=" +
                                                    pages + "%d.pbm");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_FALSE(std::filesystem::exists(pages + "4.pbm"));
        for (int k = 0; k < 3; ++k) {
            const Raster r = read_pnm(pages + std::to_string(k + 1) + ".pbm");
            ASSERT_GT(r.height, 0) << k;
            if (crop) {
                EXPECT_EQ(r.width, 595) << k;
                EXPECT_EQ(r.height, 842) << k;
            }
            const double x0 = 0.0, y0 = 0.0;
            for (int j = 0; j < 3; ++j) {
                const int x = static_cast<int>(x0 + 28 + 0.5 * unit);
                const int y = r.height - static_cast<int>(y0 + 28 + (0.1 + 0.4 * j) * unit);
                if (j == k) EXPECT_GT(r.ink(x, y, 1), 0.3) << k << " " << j;
                else EXPECT_EQ(r.ink(x, y, 2), 0.0) << k << " " << j;
            }
        }
    }
    // ps2pdf makes three pages of the file as it is.
    const std::string pdf = path_ + ".pdf";
    const ToolRun made = run_tool(std::string(PS2PDF) + " " + path_ + " " + pdf, pdf);
    ASSERT_EQ(made.status, 0) << made.err;
    const ToolRun info = run_tool(std::string(PDFINFO) + " " + pdf, pdf + ".info");
    EXPECT_EQ(report_value(info.out, "Pages"), "3") << info.out;
}

// Lines towards points far off the page, as the kernel sends them with clipping off,
// keep their direction on the page, and a line drawn after them lies where it belongs:
// cut in double precision at the driver's far limit, not held coordinate by coordinate
// (which turns a line to (-V, V/2) onto the diagonal) nor wrapped.
TEST_F(Render, LinesTowardsFarPointsKeepTheirDirectionOnThePage) {
    for (const float v : {1.0e9f, 1.0e12f, 1.0e30f}) {
        SCOPED_TRACE(v);
        graphics::reset_postscript_driver();
        begin({1, 0, 1, 0, 215, 215, 10, 10});
        pen(2, 200);
        for (const auto& [x, y] : {std::pair{v, v}, std::pair{v, -v}, std::pair{-v, v / 2}}) {
            move(0.5f, 0.5f);
            draw(x, y);
            draw(0.5f, 0.5f);
        }
        move(0.4f, 0.2f);
        draw(0.6f, 0.2f);
        finish();
        const Raster r = raster(path_, 72);
        for (const double t : {0.1, 0.3}) {
            const auto [ax, ay] = pixel(0.5 + t, 0.5 + t, 72);
            const auto [bx, by] = pixel(0.5 + t, 0.5 - t, 72);
            const auto [cx, cy] = pixel(0.5 - t, 0.5 + t / 2, 72);
            EXPECT_GT(r.ink(ax, ay, 1), 0.1) << t;
            EXPECT_GT(r.ink(bx, by, 1), 0.1) << t;
            EXPECT_GT(r.ink(cx, cy, 1), 0.1) << t;
            const auto [dx, dy] = pixel(0.5 - t, 0.5 + t, 72);  // the diagonal: no line there
            EXPECT_EQ(r.ink(dx, dy, 1), 0.0) << t;
        }
        const auto [ex, ey] = pixel(0.5, 0.2, 72);
        EXPECT_GT(r.ink(ex, ey, 1), 0.1);
    }
}

TEST_F(Render, TheDefaultColoursInColourAndInGrey) {
    static constexpr std::array<std::array<int, 3>, 16> kTable = {{
        {255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 255, 255}, {255, 0, 255},
        {255, 255, 0}, {219, 147, 112}, {35, 107, 142}, {255, 127, 0}, {219, 112, 219}, {204, 127, 50},
        {204, 50, 50}, {142, 35, 107}, {165, 42, 42}}};
    for (std::int32_t colour : {1, 0}) {
        SCOPED_TRACE(colour);
        graphics::reset_postscript_driver();
        begin({1, colour, 1, 0, 215, 215, 10, 10});
        for (std::int32_t c = 0; c < 16; ++c) {
            const float x = 0.05f + 0.055f * static_cast<float>(c);
            ints(11, 0, {c});
            pen(11, 1);
            move(x, 0.4f);
            draw(x + 0.04f, 0.4f);
            draw(x + 0.04f, 0.6f);
            draw(x, 0.6f);
            draw(x, 0.4f);
            pen(11, 0);
        }
        finish();
        const Raster r = raster(path_, 72);
        for (std::int32_t c = 0; c < 16; ++c) {
            const auto [px, py] = pixel(0.07f + 0.055f * static_cast<float>(c), 0.5f, 72);
            const auto got = r.colour(px, py);
            const auto& want = kTable[static_cast<std::size_t>(c)];
            if (colour == 1) {
                for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 3) << c << " channel " << k;
            } else {
                const double grey = std::round((30.0 * want[0] + 59.0 * want[1] + 11.0 * want[2]) / 255.0) / 100.0;
                for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[k], 255.0 * grey, 3.0) << c;
            }
        }
    }
}

// Whether the raster's pixels from (x, y) on repeat the bits of an 8 x 8 pattern (one
// bit a pixel, a 0 bit black), at some phase, the rows upright or reversed.
bool shows_pattern(const Raster& r, int x, int y, const std::array<int, 8>& rows, int channel = -1) {
    auto bit = [&](int row, int column) { return ((rows[static_cast<std::size_t>(row & 7)] >> (7 - (column & 7))) & 1) != 0; };
    for (int flip = 0; flip < 2; ++flip)
        for (int oy = 0; oy < 8; ++oy)
            for (int ox = 0; ox < 8; ++ox) {
                bool all = true;
                for (int j = 0; j < 16 && all; ++j)
                    for (int i = 0; i < 16 && all; ++i) {
                        const int value = channel < 0 ? r.at(x + i, y + j) : r.colour(x + i, y + j)[static_cast<std::size_t>(channel)];
                        const int row = flip ? 7 - ((j + oy) & 7) : (j + oy);
                        all = (value > 127) == bit(row, i + ox);
                    }
                if (all) return true;
            }
    return false;
}

std::array<int, 8> pattern_rows(std::string_view hex) {
    std::array<int, 8> rows{};
    for (std::size_t k = 0; k < 8; ++k) rows[k] = std::stoi(std::string(hex.substr(2 * k, 2)), nullptr, 16);
    return rows;
}

TEST_F(Render, TheStandardPatternsBitForBit) {
    static constexpr std::array<std::string_view, 26> kPatterns = {
        "77afddaf77ffddff", "0777777707fffdff", "efd7bb6dbbd7effe", "70afdfaf70777777", "f7f7c1dd1cddc1f7",
        "e3ddbe7f7f7fbedd", "e7dbbd7ee7dbbd7e", "77bbddeeeeddbb77", "e0eeeeee0eeeeeee", "007f7f7f00f7f7f7",
        "eef5fbf7efdfbf5f", "77afdfeff7fbfdfa", "8850225088002200", "f8888888f8000200", "1028449244281001",
        "8f5020508f888888", "08083e22e3223e08", "1c22418080804122", "1824428118244281", "8844221111224488",
        "1f111111f1111111", "ff808080ff080808", "110a0408102040a0", "8850201008040205", "0000000000000000",
        "ffffffffffffffff"};
    // The 24 grey patterns, each in a square of its own; one dot is one pixel at 150 dpi.
    begin({1, 0, 1, 150, 215, 215, 10, 10});
    for (std::int32_t i = 0; i < 24; ++i) {
        const float x = 0.02f + 0.16f * static_cast<float>(i % 6), y = 0.02f + 0.16f * static_cast<float>(i / 6);
        pen(11, 128 + i);
        move(x, y);
        draw(x + 0.14f, y);
        draw(x + 0.14f, y + 0.14f);
        draw(x, y + 0.14f);
        draw(x, y);
        pen(11, 0);
    }
    // In colour, black on red: red is the inverse of pattern 0, green and blue the empty
    // pattern 24; white on red (q = 1): red is the full pattern 25, green pattern 3.
    finish();
    const Raster r = raster(path_, 150);
    for (std::int32_t i = 0; i < 24; ++i) {
        const auto [px, py] = pixel(0.07f + 0.16f * static_cast<float>(i % 6), 0.1f + 0.16f * static_cast<float>(i / 6), 150);
        EXPECT_TRUE(shows_pattern(r, px, py, pattern_rows(kPatterns[static_cast<std::size_t>(i)]))) << i;
    }
    graphics::reset_postscript_driver();
    begin({1, 1, 1, 150, 215, 215, 10, 10});
    for (auto [style, x] : {std::pair{128 + 48, 0.1f}, std::pair{128 + 24 + 3, 0.5f}}) {
        pen(11, style);
        move(x, 0.1f);
        draw(x + 0.2f, 0.1f);
        draw(x + 0.2f, 0.3f);
        draw(x, 0.3f);
        draw(x, 0.1f);
        pen(11, 0);
    }
    finish();
    const Raster c = raster(path_, 150);
    const auto [ax, ay] = pixel(0.15f, 0.2f, 150);
    EXPECT_TRUE(shows_pattern(c, ax, ay, pattern_rows(kPatterns[12]), 0));
    EXPECT_TRUE(shows_pattern(c, ax, ay, pattern_rows(kPatterns[24]), 1));
    EXPECT_TRUE(shows_pattern(c, ax, ay, pattern_rows(kPatterns[24]), 2));
    const auto [bx, by] = pixel(0.55f, 0.2f, 150);
    EXPECT_TRUE(shows_pattern(c, bx, by, pattern_rows(kPatterns[25]), 0));
    EXPECT_TRUE(shows_pattern(c, bx, by, pattern_rows(kPatterns[3]), 1));
    EXPECT_TRUE(shows_pattern(c, bx, by, pattern_rows(kPatterns[3]), 2));
}

TEST_F(Render, AUserPatternRepeatsAtItsCellSpacing) {
    // Three columns by two rows, one dot a cell: black, white, white over white, black,
    // black.
    begin({1, 0, 1, 150, 215, 215, 10, 10});
    ints(11, 2, {5, 3, 2, 1, 0, 0, 0, 1, 1});
    pen(11, 5);
    move(0.1f, 0.1f);
    draw(0.6f, 0.1f);
    draw(0.6f, 0.6f);
    draw(0.1f, 0.6f);
    draw(0.1f, 0.1f);
    pen(11, 0);
    finish();
    const Raster r = raster(path_, 150);
    const auto [x0, y0] = pixel(0.3f, 0.3f, 150);
    int columns_dark = 0;
    for (int j = 0; j < 30; ++j)
        for (int i = 0; i < 30; ++i) {
            const bool dark = r.at(x0 + i, y0 + j) < 128;
            EXPECT_EQ(dark, r.at(x0 + i + 3, y0 + j) < 128) << i << " " << j;  // across: every 3 pixels
            EXPECT_EQ(dark, r.at(x0 + i, y0 + j + 2) < 128) << i << " " << j;  // down: every 2 pixels
            columns_dark += dark;
        }
    EXPECT_EQ(columns_dark, 30 * 30 / 2);  // half the cells black
    // Neighbouring columns differ: the spacing is the pattern's, not a finer one.
    bool differ = false;
    for (int i = 0; i < 3; ++i) differ = differ || (r.at(x0 + i, y0) < 128) != (r.at(x0 + i + 1, y0) < 128);
    EXPECT_TRUE(differ);
    // Outside the polygon nothing is painted.
    const auto [ox, oy] = pixel(0.8f, 0.8f, 150);
    EXPECT_EQ(r.ink(ox, oy, 10), 0.0);
}

TEST_F(Render, TextsArePlacedAndTurned) {
    begin({1, 0, 1, 0, 215, 215, 10, 10});
    text_at(0.2f, 0.5f, 0.05f, 0.3f, "HHHHHH");
    text_at(0.8f, 0.2f, 0.05f, 0.3f, "HHHHHH", 3.14159265f / 2.0f);
    finish();
    const Raster r = raster(path_, 100);
    auto ink_in = [&](float u0, float v0, float u1, float v1) {
        const auto [x0, y1] = pixel(u0, v0, 100);
        const auto [x1, y0] = pixel(u1, v1, 100);
        int dark = 0, total = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                ++total;
                dark += r.at(x, y) < 128;
            }
        return static_cast<double>(dark) / std::max(total, 1);
    };
    // Along the baseline, under the up point; nothing beyond its ends or above it.
    EXPECT_GT(ink_in(0.21f, 0.505f, 0.49f, 0.545f), 0.05);
    EXPECT_EQ(ink_in(0.52f, 0.49f, 0.7f, 0.56f), 0.0);
    EXPECT_EQ(ink_in(0.2f, 0.58f, 0.5f, 0.7f), 0.0);
    EXPECT_EQ(ink_in(0.05f, 0.49f, 0.18f, 0.56f), 0.0);
    // Turned by 90 degrees: up the page, the letters to the left of the baseline.
    EXPECT_GT(ink_in(0.755f, 0.21f, 0.795f, 0.49f), 0.05);
    EXPECT_EQ(ink_in(0.81f, 0.2f, 0.9f, 0.5f), 0.0);
    EXPECT_EQ(ink_in(0.74f, 0.52f, 0.8f, 0.7f), 0.0);
}

TEST_F(Render, ALandscapePageIsTurnedAndViewersShowItUpright) {
    // A4 landscape: the drawing's up is the portrait paper's left, so its x runs up the
    // paper from the bottom margin; the header says the page is landscape.
    begin({1, 0, 0, 0, 0, 0, 10, 10});
    pen(2, 255);
    move(0.0f, 0.1f);
    draw(1.0f, 0.1f);
    const std::string file = finish();
    EXPECT_NE(file.find("\n%%Orientation: Landscape\n%%EndComments\n"), std::string::npos);
    const Raster r = raster(path_, 72, 595, 842);
    ASSERT_EQ(r.width, 595);
    ASSERT_EQ(r.height, 842);
    // Drawing (x, 0.1) is the page point (28 + 539 - 0.1 * 539, 28 + x * 539).
    const double unit = 2245 * 0.24;
    for (double x : {0.1, 0.5, 0.9}) {
        const int column = static_cast<int>(567 - 0.1 * unit);
        const int row = 842 - static_cast<int>(28 + x * unit);
        EXPECT_GT(r.ink(column, row, 1), 0.3) << x;
        EXPECT_EQ(r.ink(column - 20, row, 1), 0.0) << x;
    }
    EXPECT_EQ(r.ink(300, 842 - 28 - 5, 3), 0.0);  // no horizontal bar at the bottom
    // A viewer turns the page by the header: ps2pdf gives the PDF page a quarter turn,
    // and pdftoppm shows it wide, the drawing upright: its line low across the page.
    std::string pdf;
    const Raster v = pdf_page("-sPAPERSIZE=a4", pdf);
    ASSERT_EQ(v.width, 842);
    ASSERT_EQ(v.height, 595);
    for (double x : {0.1, 0.5, 0.9}) {
        const int column = static_cast<int>(28 + x * unit);
        const int row = static_cast<int>(567 - 0.1 * unit);
        EXPECT_GT(v.ink(column, row, 1), 0.3) << x;
        EXPECT_EQ(v.ink(column, row - 20, 1), 0.0) << x;
    }
}

// The cells of the run-length hexadecimal strings, decoded as the prolog's UnP does: a
// byte up to 128 is the value v of the sample 2v (plus 1 above 128); in grey a value
// is stored once and a count byte b stores the last sample b - 128 more times; in
// colour each channel of each sample reads a byte when its counter is 1 (a count sets
// the counter, a value the channel's last value), else counts down, and stores the
// channel's last value.
std::vector<int> decode_samples(const std::string& hex, bool colour, int samples) {
    std::vector<int> bytes;
    for (std::size_t i = 0; i + 1 < hex.size();) {
        if (std::isspace(static_cast<unsigned char>(hex[i]))) {
            ++i;
            continue;
        }
        bytes.push_back(std::stoi(hex.substr(i, 2), nullptr, 16));
        i += 2;
    }
    auto sample = [](int v) { return 2 * v > 128 ? 2 * v + 1 : 2 * v; };
    std::vector<int> out;
    if (!colour) {
        int last = 0;
        for (int b : bytes) {
            if (b > 128) {
                for (int k = 0; k < b - 128; ++k) out.push_back(last);
            } else {
                last = sample(b);
                out.push_back(last);
            }
        }
        return out;
    }
    std::array<int, 3> counter{1, 1, 1}, last{0, 0, 0};
    std::size_t at = 0;
    for (int s = 0; s < samples; ++s)
        for (std::size_t c = 0; c < 3; ++c) {
            if (counter[c] == 1) {
                const int b = at < bytes.size() ? bytes[at++] : 0;
                if (b > 128) counter[c] = b - 128;
                else last[c] = sample(b);
            } else {
                --counter[c];
            }
            out.push_back(last[c]);
        }
    return out;
}

TEST_F(Render, TheRunLengthStringsDecodeToTheCells) {
    std::vector<std::int32_t> cells;
    for (int i = 0; i < 110; ++i) cells.push_back(i < 40 ? 2 : (i < 60 ? i % 3 : 4));
    for (std::int32_t colour : {0, 1}) {
        SCOPED_TRACE(colour);
        graphics::reset_postscript_driver();
        begin({0, colour, 1, 0, 0, 0, 10, 10});
        std::vector<std::int32_t> row = {10, 10};
        row.insert(row.end(), cells.begin(), cells.end());
        ints(11, 6, row);
        std::vector<std::int32_t> pattern = {6, 10, 11};
        pattern.insert(pattern.end(), cells.begin(), cells.end());
        ints(11, 2, pattern);
        pen(11, 6);
        move(0.1f, 0.1f);
        draw(0.2f, 0.1f);
        draw(0.2f, 0.2f);
        pen(11, 0);
        const std::string file = finish();
        // The colours as the driver's table holds them: weights in grey, components in colour.
        static constexpr std::array<std::array<int, 3>, 5> kColours = {
            {{255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}}};
        std::vector<int> expected;
        for (std::int32_t c : cells) {
            const auto& k = kColours[static_cast<std::size_t>(c)];
            auto sample = [](int v) { return 2 * v > 128 ? 2 * v + 1 : 2 * v; };
            if (colour == 0) {
                expected.push_back(sample((30 * k[0] + 59 * k[1] + 11 * k[2]) / 200));
            } else {
                for (int v : k) expected.push_back(sample(v / 2));
            }
        }
        const std::string row_hex = hex_string_before(file, "110 PxW");
        ASSERT_FALSE(row_hex.empty()) << file;
        EXPECT_EQ(decode_samples(row_hex, colour == 1, 110), expected);
        const std::string pattern_hex = hex_string_before(file, "110 UdP");
        ASSERT_FALSE(pattern_hex.empty()) << file;
        EXPECT_NE(file.find("3 <" + pattern_hex + "> 110 UdP"), std::string::npos);
        EXPECT_EQ(decode_samples(pattern_hex, colour == 1, 110), expected);
        // Ghostscript runs the decoder of the prolog on them.
        const ToolRun run = gs("nullpage", path_);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
    }
}

// hp2xx renders a square, a circle, a thick line and markers at the expected pixels.
class HpglRender : public PlotFileTest {
protected:
    // The drawing in plotter units of a window of 0..7600 (7800 for HP-GL/2).
    static void drawing(float unit) {
        move(0.1f * unit, 0.1f * unit);
        draw(0.9f * unit, 0.1f * unit);
        draw(0.9f * unit, 0.9f * unit);
        draw(0.1f * unit, 0.9f * unit);
        draw(0.1f * unit, 0.1f * unit);
        move(0.5f * unit, 0.3f * unit);
        point(9, 0.5f * unit, 0.5f * unit);
        point(5, 0.5f * unit, 0.3f * unit);
        pen(8, 0);
        reals(4, 6, {0.04f});
        move(0.25f * unit, 0.75f * unit);
        pen(0, 5);
    }
    Raster render(const std::string& file, float unit) {
        const std::string pbm = file + ".pbm";
        const std::string range = " -x 0 -X " + std::to_string(static_cast<int>(unit)) + " -y 0 -Y " +
                                  std::to_string(static_cast<int>(unit));
        const ToolRun r = run_tool(std::string(HP2XX) + " -q -m pbm -w 190 -h 190 -d 50" + range + " -f " + pbm +
                                       " " + file,
                                   pbm);
        EXPECT_EQ(r.status, 0) << r.err;
        if (const char* keep = std::getenv("TARVIK_KEEP_RENDERS"))
            (void)run_tool(std::string(HP2XX) + " -q -m png -w 190 -h 190 -d 50" + range + " -f " + keep + "/" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png " + file,
                           pbm + ".png");
        return read_pnm(pbm);
    }
    // The marker is probed when it is stroked; a pen plotter's label symbol is drawn by
    // the renderer's own font.
    static void expect_drawing(const Raster& r, bool stroked_marker = true) {
        // The picture is square; a bitmap row is padded to whole bytes.
        ASSERT_GT(r.height, 300);
        const double k = static_cast<double>(r.height);
        auto at = [&](double u, double v) { return std::pair<int, int>{static_cast<int>(u * k), static_cast<int>((1.0 - v) * k)}; };
        for (auto [u, v] : {std::pair{0.5, 0.1}, std::pair{0.9, 0.5}, std::pair{0.5, 0.9}, std::pair{0.1, 0.5},
                            std::pair{0.5, 0.3}, std::pair{0.5, 0.7}, std::pair{0.3, 0.5}, std::pair{0.7, 0.5}}) {
            const auto [x, y] = at(u, v);
            EXPECT_GT(r.ink(x, y, 2), 0.0) << u << " " << v;
        }
        for (auto [u, v] : {std::pair{0.5, 0.5}, std::pair{0.2, 0.2}, std::pair{0.95, 0.95}, std::pair{0.25, 0.75}}) {
            if (!stroked_marker && u == 0.25) continue;
            const auto [x, y] = at(u, v);
            EXPECT_EQ(r.ink(x, y, 2), 0.0) << u << " " << v;
        }
        // The square marker about (0.25, 0.75), 0.04 wide.
        const auto [mx, my] = at(0.27, 0.75);
        EXPECT_GT(r.ink(mx, my, 2), 0.0);
    }
};

TEST_F(HpglRender, BareHpgl2AndTheWrappedFileWithoutItsWrapper) {
    for (std::int32_t wrapper : {1, 0}) {
        SCOPED_TRACE(wrapper);
        graphics::reset_hpgl2_driver();
        open_device(93, {0, wrapper == 0 ? 1 : 0, 0, 0});
        const std::array<float, 4> window = {0.0f, 7800.0f, 0.0f, 7800.0f};
        WINDW(window);
        OPNPIC(1);
        drawing(7800.0f);
        std::string file = finish();
        // The PCL wrapper's escapes are taken out: what is left is the HP-GL/2.
        file = without_escapes(file, "&l", "E");
        file = without_escapes(file, "*p", "Y");
        file = without_escapes(file, "*c", "T");
        file = without_escapes(file, "%0B");
        file = without_escapes(file, "%0A");
        file = without_escapes(file, "E");
        EXPECT_EQ(file.find('\x1b'), std::string::npos);
        write_file(path_ + ".hpgl", file);
        expect_drawing(render(path_ + ".hpgl", 7800.0f));
    }
}

TEST_F(HpglRender, ThePenPlotterFile) {
    open_device(80, {0, 1});
    const std::array<float, 4> window = {0.0f, 7600.0f, 0.0f, 7600.0f};
    WINDW(window);
    OPNPIC(1);
    drawing(7600.0f);
    std::string file = finish();
    // The device-control sequences are for the plotter's port, not for the picture.
    file = without_escapes(file, ".", ":()LO");
    EXPECT_EQ(file.find('\x1b'), std::string::npos);
    write_file(path_ + ".hpgl", file);
    expect_drawing(render(path_ + ".hpgl", 7600.0f), false);
}

}  // namespace
