// window/screen/tests/example_display_test.cpp
//
// The graphics window's picture of the shipped example against the PostScript plot of
// the same picture: a session of the whole program on the example model (the shipped
// plate of 6 x 6 shells) displays its superelement in the graphics window of the Qt
// backend and plots it to a PostScript file. The window's backing image, as it stood
// at the display's last update, and the page rendered by Ghostscript agree in ink once
// each is fitted to its own ink's box (the drawing frame): what one inks, the other
// inks within two pixels, outside the texts, which each device draws in its own
// characters. Both pictures are written beside the session's files for a person to
// look at.
#include <gtest/gtest.h>

#include <QImage>
#include <QTransform>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "fatigue/startup/tests/model_session_support.hpp"
#include "graphics/drivers/screen/screen_driver.hpp"
#include "graphics/kernel/order_vocabulary.hpp"
#include "graphics/kernel/orders.hpp"
#include "window/screen/tests/screen_environment.hpp"

namespace {

using screen_test::QtScreenEnvironment;

// The backing image of window 1 as it stood at the screen driver's last control request.
QImage& shown_picture() {
    static QImage image;
    return image;
}

void keep_shown_picture() {
    window_layer::WindowSystem* ws = window_layer::active_window_system();
    const auto handle = static_cast<window_layer::Handle>(ZGWHND(1));
    if (ws == nullptr || handle == 0 || !ws->surface_exists(handle)) return;
    const window_layer::Size size = ws->client_size(handle);
    QImage image(size.width, size.height, QImage::Format_RGB32);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const window_layer::Rgb c = ws->pixel(handle, {x, y});
            image.setPixel(x, y, qRgb(c.red, c.green, c.blue));
        }
    shown_picture() = image;
}

// The screen driver, keeping the picture after each of its control requests (the
// last one before the program ends follows the display's drawing).
void watching_screen_driver(std::int32_t& kind) {
    WSDRV(kind);
    if (kind == 4) keep_shown_picture();
}

// A raster's ink and the square it is fitted to (its ink's box).
struct Fitted {
    QImage image;
    std::function<bool(QRgb)> ink;
    int x0 = 0, y0 = 0, side = 0;
    bool dark(int x, int y) const {
        return x >= 0 && y >= 0 && x < image.width() && y < image.height() && ink(image.pixel(x, y));
    }
    // The pixel of (u, v), 0..1 across and up the drawing.
    QPoint at(double u, double v) const {
        return {static_cast<int>(std::lround(x0 + u * side)), static_cast<int>(std::lround(y0 + (1.0 - v) * side))};
    }
    bool near(QPoint p) const {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (dark(p.x() + dx, p.y() + dy)) return true;
        return false;
    }
};

bool fit(Fitted& f) {
    int x0 = f.image.width(), y0 = f.image.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < f.image.height(); ++y)
        for (int x = 0; x < f.image.width(); ++x)
            if (f.dark(x, y)) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    if (x1 < 0) return false;
    f.x0 = x0;
    f.y0 = y0;
    f.side = std::max(x1 - x0, y1 - y0);
    return f.side > 0;
}

// The texts of the picture (u0, v0, u1, v1): the title line, the model's legend box
// below its right end and the axes' letters at the foot.
constexpr std::array<std::array<double, 4>, 3> kTexts = {
    {{0.0, 0.955, 1.0, 1.0}, {0.79, 0.89, 1.0, 0.96}, {0.0, 0.0, 0.12, 0.12}}};

bool in_text(double u, double v) {
    for (const auto& t : kTexts)
        if (u >= t[0] && u <= t[2] && v >= t[1] && v <= t[3]) return true;
    return false;
}

struct Overlap {
    int a_ink = 0, b_ink = 0;
    double a_in_b = 0, b_in_a = 0;
};

Overlap overlap(const Fitted& a, const Fitted& b, int steps) {
    Overlap o;
    int a_found = 0, b_found = 0;
    for (int j = 0; j <= steps; ++j)
        for (int i = 0; i <= steps; ++i) {
            const double u = 1.0 * i / steps, v = 1.0 * j / steps;
            if (in_text(u, v)) continue;
            const QPoint pa = a.at(u, v), pb = b.at(u, v);
            if (a.dark(pa.x(), pa.y())) {
                ++o.a_ink;
                a_found += b.near(pb) ? 1 : 0;
            }
            if (b.dark(pb.x(), pb.y())) {
                ++o.b_ink;
                b_found += a.near(pa) ? 1 : 0;
            }
        }
    o.a_in_b = 1.0 * a_found / std::max(o.a_ink, 1);
    o.b_in_a = 1.0 * b_found / std::max(o.b_ink, 1);
    return o;
}

TEST(ExampleDisplay, TheGraphicsWindowAgreesWithThePostScriptPlotOfTheSamePicture) {
    const std::filesystem::path folder = model_session::folder("example_display");
    // The shipped example as the run command's converter makes it (one level).
    model_session::convert_results_file(std::string(TARVIK_SOURCE_DIR) + "/examples/plate-fatigue/plate6x6.BXF",
                                        (folder / "example.BXN").string(), 1);
    if (::testing::Test::HasFatalFailure()) return;
    window_layer::bind_window_system(&QtScreenEnvironment::system());
    shown_picture() = QImage();
    const auto session = model_session::run(folder, "EXAMPLE", "NEW",
                                            "FILE OPEN BXN-DIRECT-ACCESS './' 'example'\n"
                                            "FILE TRANSFER 1 MODEL LOADS 'None'\n"
                                            "SET DISPLAY ON WINDOWS SCREEN 60 120 40 100\n"
                                            "SET PLOT OFF './' 'EXAMPLE' POSTSCRIPT A4\n"
                                            "DISPLAY SUPERELEMENT\n"
                                            "PLOT\n"
                                            "FILE EXIT\n",
                                            [] {
                                                graphics::bind_driver_entry(graphics::slot_of_type(72),
                                                                            &watching_screen_driver);
                                            });
    window_layer::bind_window_system(nullptr);
    SCOPED_TRACE(session.output);
    ASSERT_EQ(session.exit_status, 0);
    ASSERT_FALSE(shown_picture().isNull()) << "nothing was shown in the graphics window";
    ASSERT_TRUE(shown_picture().save(QString::fromStdString((folder / "window.png").string())));

    // The plot's page, rendered by Ghostscript.
    const std::filesystem::path plot = folder / "EXAMPLE.PS", page = folder / "plot.pgm";
    ASSERT_TRUE(std::filesystem::exists(plot));
    const std::string command = std::string(GHOSTSCRIPT) + " -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r72 -sOutputFile='" +
                                page.string() + "' '" + plot.string() + "' > '" + (folder / "gs.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    QImage rendered;
    ASSERT_TRUE(rendered.load(QString::fromStdString(page.string())));
    ASSERT_TRUE(rendered.save(QString::fromStdString((folder / "plot.png").string())));

    // The window inks in every colour but its background (the most common colour);
    // the paper in dark grey.
    const QImage& window = shown_picture();
    const QRgb background = window.pixel(window.width() / 2, window.height() - 2);
    Fitted shown{window, [background](QRgb c) { return (c & 0xffffff) != (background & 0xffffff); }};
    ASSERT_TRUE(fit(shown));
    // The drawing lies rotated on the landscape page: each quarter turn is tried and
    // the one that fits best is taken (a wrong picture fits in none).
    Overlap best;
    int best_turn = -1;
    for (int turn = 0; turn < 4; ++turn) {
        Fitted paper{rendered.transformed(QTransform().rotate(90.0 * turn)),
                     [](QRgb c) { return qGray(c) < 128; }};
        ASSERT_TRUE(fit(paper));
        const Overlap o = overlap(shown, paper, 400);
        if (best_turn < 0 || std::min(o.a_in_b, o.b_in_a) > std::min(best.a_in_b, best.b_in_a)) {
            best = o;
            best_turn = turn;
        }
    }
    std::printf("window ink %d found on paper %.3f; paper ink %d found in the window %.3f (quarter turns %d)\n",
                best.a_ink, best.a_in_b, best.b_ink, best.b_in_a, best_turn);
    EXPECT_GT(best.a_ink, 500);
    EXPECT_GT(best.b_ink, 500);
    EXPECT_GE(best.a_in_b, 0.85);
    EXPECT_GE(best.b_in_a, 0.85);
}

}  // namespace
