// window/qt/tests/qt_backend_test.cpp
//
// The Qt backend in process: drawing into a device surface's backing image read back
// by pixel probes, the XOR rubber band, resizing, and the surface's events turned into
// notices. One Qt application per process, made only when the tests run (listing them
// needs no display); without a display named the offscreen platform is used.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTextCursor>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/stop/program_stop.hpp"
#include "window/qt/qt_window_system.hpp"
#include "window/qt/tests/qt_test_environment.hpp"

namespace {

using namespace window_layer;

using window_qt_test::QtEnvironment;

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment("window_qt_tests"));

// Brings in the X server's answers to the moves and resizes asked so far, then
// processes events until the condition holds or five seconds have passed; whether it
// holds. Qt keeps a window's size as the server last answered: on a loaded machine
// one round of events may not yet hold the answer, and an answer that comes in after
// the next request would take the window back to an older size, or make Qt drop a
// request for the size it then believes the window has.
bool settles(const std::function<bool()>& holds) {
    QGuiApplication::sync();
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QApplication::processEvents();
        if (holds()) return true;
        if (clock.elapsed() > 5000) return false;
        QTest::qWait(10);
    }
}

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

// A shown top-level surface of 200 x 150 pixels on white, destroyed afterwards.
class QtSurface : public ::testing::Test {
protected:
    void SetUp() override {
        SurfaceSpec spec;
        spec.size = {200, 150};
        spec.background = kWhite;
        spec.title = "probe";
        surface = ws().create_surface(spec);
        ws().set_surface_handler([this](const Notice& n) { notices.push_back(n); });
    }
    void TearDown() override {
        ws().destroy_surface(surface);
        ws().process_pending();
        ws().set_surface_handler({});
    }
    static WindowSystem& ws() { return QtEnvironment::system(); }
    QWidget* widget() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QString::number(surface)) return w;
        return nullptr;
    }

    Handle surface = 0;
    std::vector<Notice> notices;
};

TEST_F(QtSurface, PolylineAndFilledPolygonAreReadBackFromTheBackingImage) {
    const std::vector<Point> line = {{10, 10}, {60, 10}, {60, 40}};
    ws().draw_polyline(surface, line, Pen{kRed, LineStyle::Solid, 1});
    EXPECT_EQ(ws().pixel(surface, {35, 10}), kRed);
    EXPECT_EQ(ws().pixel(surface, {60, 25}), kRed);
    EXPECT_EQ(ws().pixel(surface, {35, 25}), kWhite);

    const std::vector<Point> square = {{100, 100}, {140, 100}, {140, 140}, {100, 140}};
    ws().fill_polygon(surface, square, kBlue, kBlack);
    EXPECT_EQ(ws().pixel(surface, {120, 120}), kBlue);
    EXPECT_EQ(ws().pixel(surface, {100, 120}), kBlack);  // the edge
    EXPECT_EQ(ws().pixel(surface, {150, 120}), kWhite);
}

// Strokes reach both their end points and no further than the pen's half width: a
// stroke of no length is a dot, a short one and every leg of a polyline keep their
// last pixels (the strokes of a drawn character: a decimal point, the crossbar of an
// "A"), in the thinnest pen and a wider one, in every line style.
TEST_F(QtSurface, AStrokeOfNoLengthIsADotAndEveryStrokeReachesItsEndPoints) {
    struct Case {
        const char* name;
        std::vector<Point> points;
        std::vector<Point> inked;   // pixels that must be drawn
        std::vector<Point> clear;   // pixels that must stay background
        std::int32_t width;
        LineStyle style;
    };
    const Case cases[] = {
        {"dot", {{10, 10}, {10, 10}}, {{10, 10}}, {{12, 10}, {10, 12}}, 1, LineStyle::Solid},
        {"one pixel long", {{20, 10}, {21, 10}}, {{20, 10}, {21, 10}}, {{23, 10}, {18, 10}}, 1, LineStyle::Solid},
        {"short stroke", {{30, 10}, {34, 10}}, {{30, 10}, {34, 10}}, {{36, 10}, {28, 10}}, 1, LineStyle::Solid},
        {"vertical stroke", {{40, 10}, {40, 13}}, {{40, 10}, {40, 13}}, {{40, 15}, {40, 8}}, 1, LineStyle::Solid},
        {"two legs", {{50, 10}, {50, 14}, {54, 14}}, {{50, 10}, {50, 14}, {54, 14}}, {{56, 14}}, 1, LineStyle::Solid},
        {"slanted", {{60, 10}, {63, 13}}, {{60, 10}, {63, 13}}, {{65, 15}}, 1, LineStyle::Solid},
        {"dotted dot", {{70, 10}, {70, 10}}, {{70, 10}}, {}, 1, LineStyle::Dotted},
        {"wide dot", {{80, 30}, {80, 30}}, {{80, 30}, {79, 30}, {81, 30}, {80, 29}, {80, 31}}, {{83, 30}, {80, 33}}, 3,
         LineStyle::Solid},
        {"wide stroke", {{90, 30}, {96, 30}}, {{90, 30}, {96, 30}}, {{99, 30}, {87, 30}}, 3, LineStyle::Solid},
    };
    for (const Case& c : cases) {
        ws().draw_polyline(surface, c.points, Pen{kRed, c.style, c.width});
        for (const Point& p : c.inked) EXPECT_EQ(ws().pixel(surface, p), kRed) << c.name << " at " << p.x << "," << p.y;
        for (const Point& p : c.clear) EXPECT_EQ(ws().pixel(surface, p), kWhite) << c.name << " at " << p.x << "," << p.y;
    }
}

TEST_F(QtSurface, LineStyleNoneDrawsNothingAndAPixelRowLandsWhereAsked) {
    const std::vector<Point> line = {{0, 5}, {199, 5}};
    ws().draw_polyline(surface, line, Pen{kRed, LineStyle::None, 1});
    EXPECT_EQ(ws().pixel(surface, {100, 5}), kWhite);
    const std::vector<Rgb> row = {kRed, kBlue, kBlack};
    ws().draw_pixels(surface, {20, 70}, row);
    EXPECT_EQ(ws().pixel(surface, {20, 70}), kRed);
    EXPECT_EQ(ws().pixel(surface, {21, 70}), kBlue);
    EXPECT_EQ(ws().pixel(surface, {22, 70}), kBlack);
    EXPECT_EQ(ws().pixel(surface, {23, 70}), kWhite);
}

// Whether any pixel of the rectangle is of the colour.
bool inked(WindowSystem& ws, Handle s, int x0, int y0, int x1, int y1, Rgb colour) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (ws.pixel(s, {x, y}) == colour) return true;
    return false;
}

TEST_F(QtSurface, RotatedTextRisesFromItsAnchor) {
    Font font;
    font.family = FontFamily::Sans;
    font.cell_height = 20;
    const TextMetrics m = ws().measure_text(font, "HHHH");
    ASSERT_GT(m.width, 20);
    ASSERT_GT(m.ascent, 5);
    ws().draw_text(surface, font, {10, 10}, kBlack, "HHHH");
    EXPECT_TRUE(inked(ws(), surface, 10, 10, 10 + m.width, 10 + m.ascent, kBlack));
    ws().clear_surface(surface, kWhite);
    // A quarter turn anticlockwise: the text runs upwards from its anchor.
    font.escapement = 900;
    ws().draw_text(surface, font, {50, 140}, kBlack, "HHHH");
    EXPECT_TRUE(inked(ws(), surface, 50, 140 - m.width, 50 + m.ascent, 140, kBlack));
    EXPECT_FALSE(inked(ws(), surface, 50 + m.ascent + 8, 0, 199, 149, kBlack));  // nothing to its right
    EXPECT_FALSE(inked(ws(), surface, 0, 0, 199, 30, kBlack));  // nothing left of the first text
}

TEST_F(QtSurface, RubberBandDrawnTwiceRestoresTheDrawingExactly) {
    const std::vector<Point> square = {{30, 30}, {90, 30}, {90, 90}, {30, 90}};
    ws().fill_polygon(surface, square, kBlue, kBlue);
    const std::vector<Point> line = {{0, 60}, {199, 60}};
    ws().draw_polyline(surface, line, Pen{kRed, LineStyle::Solid, 1});
    std::vector<Rgb> before;
    for (int y = 0; y < 150; y += 3)
        for (int x = 0; x < 200; x += 3) before.push_back(ws().pixel(surface, {x, y}));
    ws().invert_rectangle(surface, {10, 20}, {120, 110});
    ws().invert_line(surface, {5, 5}, {180, 140});
    EXPECT_EQ(ws().pixel(surface, {10, 50}), kBlack);  // white inverted on the band's edge
    EXPECT_EQ(ws().pixel(surface, {60, 20}), kBlack);
    ws().invert_line(surface, {5, 5}, {180, 140});
    ws().invert_rectangle(surface, {10, 20}, {120, 110});
    std::vector<Rgb> after;
    for (int y = 0; y < 150; y += 3)
        for (int x = 0; x < 200; x += 3) after.push_back(ws().pixel(surface, {x, y}));
    EXPECT_EQ(before, after);
}

TEST_F(QtSurface, ResizingKeepsTheDrawingAndFillsTheNewAreaWithTheBackground) {
    const std::vector<Point> line = {{190, 140}, {199, 149}};
    ws().draw_polyline(surface, line, Pen{kRed, LineStyle::Solid, 1});
    ws().set_background(surface, kBlue);
    ws().resize_surface(surface, {300, 250});
    ws().process_pending();
    EXPECT_EQ(ws().client_size(surface), (Size{300, 250}));
    EXPECT_EQ(ws().pixel(surface, {195, 145}), kRed);
    EXPECT_EQ(ws().pixel(surface, {250, 200}), kBlue);
    EXPECT_EQ(ws().pixel(surface, {10, 10}), kWhite);
    bool resized = false;
    for (const Notice& n : notices)
        if (n.kind == NoticeKind::Resized && n.size == Size{300, 250}) resized = true;
    EXPECT_TRUE(resized);
}

// A surface whose drawing follows its size: resized before anything is drawn it just
// takes the new size; resized after, it shows the whole drawing fitted into the new
// area (its shape kept, at the lower-left corner), with its size, pixels and mouse
// positions those of the drawing, until it is cleared and takes the area's size.
TEST_F(QtSurface, ADrawingThatFollowsItsWindowIsShownFittedAfterAResize) {
    SurfaceSpec spec;
    spec.size = {200, 150};
    spec.background = kWhite;
    spec.title = "fitted";
    spec.fit_drawing = true;
    const Handle fitted = ws().create_surface(spec);
    QWidget* w = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == QString::number(fitted)) w = t;
    ASSERT_NE(w, nullptr);
    ws().resize_surface(fitted, {300, 200});
    EXPECT_EQ(ws().client_size(fitted), (Size{300, 200})) << "nothing drawn yet: the new size is taken";

    // A red frame round the drawing and a blue block in its top-right quarter.
    const std::vector<Point> frame = {{0, 0}, {299, 0}, {299, 199}, {0, 199}, {0, 0}};
    ws().draw_polyline(fitted, frame, Pen{kRed, LineStyle::Solid, 2});
    const std::vector<Point> block = {{200, 20}, {280, 20}, {280, 80}, {200, 80}};
    ws().fill_polygon(fitted, block, kBlue, kBlue);
    ws().resize_surface(fitted, {150, 160});  // half as wide, and taller than the drawing's shape
    ws().process_pending();
    EXPECT_EQ(ws().client_size(fitted), (Size{300, 200})) << "the drawing keeps its size";
    EXPECT_EQ(ws().pixel(fitted, {240, 50}), kBlue);
    // On the screen: the drawing at half size, standing at the bottom (160 - 100 = 60).
    const QImage shown = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(150, 160));
    const auto colour = [&](int x, int y) {
        const QRgb v = shown.pixel(x, y);
        return Rgb{static_cast<std::uint8_t>(qRed(v)), static_cast<std::uint8_t>(qGreen(v)),
                   static_cast<std::uint8_t>(qBlue(v))};
    };
    EXPECT_EQ(colour(120, 60 + 25), kBlue) << "the block in the top-right quarter of the fitted drawing";
    EXPECT_EQ(colour(40, 60 + 75), kWhite);
    EXPECT_EQ(colour(75, 30), kWhite) << "above the fitted drawing: the background";
    bool red_left = false, red_bottom = false;
    for (int d = 0; d < 3; ++d) {
        red_left = red_left || qRed(shown.pixel(d, 110)) > 150;
        red_bottom = red_bottom || qRed(shown.pixel(75, 159 - d)) > 150;
    }
    EXPECT_TRUE(red_left && red_bottom) << "the frame's left and bottom sides stand at the edges";
    // A click is told in the drawing's pixels.
    ws().set_surface_handler([this](const Notice& n) { notices.push_back(n); });
    notices.clear();
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(120, 60 + 25));
    ws().process_pending();
    ASSERT_FALSE(notices.empty());
    EXPECT_NEAR(notices.back().position.x, 240, 1);
    EXPECT_NEAR(notices.back().position.y, 50, 1);
    // Cleared, the drawing takes the client area's size.
    ws().clear_surface(fitted, kWhite);
    EXPECT_EQ(ws().client_size(fitted), (Size{150, 160}));
    EXPECT_EQ(ws().pixel(fitted, {120, 85}), kWhite);
    ws().destroy_surface(fitted);
    ws().process_pending();
}

TEST_F(QtSurface, CloseFromTheTitleBarLeavesTheSurfaceAndDeliversACloseRequest) {
    QWidget* w = widget();
    ASSERT_NE(w, nullptr);
    w->close();
    ws().process_pending();
    EXPECT_TRUE(ws().surface_exists(surface));
    EXPECT_TRUE(w->isVisible());
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back().kind, NoticeKind::CloseRequest);
    EXPECT_EQ(notices.back().window, surface);
}

TEST_F(QtSurface, MouseAndKeysBecomeNotices) {
    QWidget* w = widget();
    ASSERT_NE(w, nullptr);
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(40, 30));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(42, 31));
    QTest::mousePress(w, Qt::RightButton, Qt::NoModifier, QPoint(5, 6));
    QTest::keyClick(w, Qt::Key_F3);
    QTest::keyClick(w, 'q');
    ws().process_pending();
    std::vector<std::tuple<NoticeKind, int, int, int, int>> seen;
    for (const Notice& n : notices)
        if (n.kind != NoticeKind::MouseMove && n.kind != NoticeKind::Resized)
            seen.emplace_back(n.kind, n.button, n.key, n.position.x, n.position.y);
    const std::vector<std::tuple<NoticeKind, int, int, int, int>> expected = {
        {NoticeKind::MousePress, 1, 0, 40, 30},  {NoticeKind::MouseRelease, 1, 0, 42, 31},
        {NoticeKind::MousePress, 2, 0, 5, 6},    {NoticeKind::KeyDown, 0, 114, 0, 0},
        {NoticeKind::Character, 0, 'q', 0, 0}};
    EXPECT_EQ(seen, expected);
}

TEST_F(QtSurface, DestroyingASurfacePostsItsDestroyedNoticeAfterItIsGone) {
    SurfaceSpec spec;
    spec.parent = surface;
    spec.size = {50, 40};
    const Handle child = ws().create_surface(spec);
    ws().destroy_surface(surface);
    EXPECT_FALSE(ws().surface_exists(surface));
    EXPECT_FALSE(ws().surface_exists(child));
    ws().process_pending();
    std::vector<Handle> gone;
    for (const Notice& n : notices)
        if (n.kind == NoticeKind::Destroyed) gone.push_back(n.window);
    EXPECT_EQ(gone, (std::vector<Handle>{child, surface}));
}

// The output of a command, or "" when it fails.
std::string command_output(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    return pclose(pipe) == 0 ? out : std::string();
}

// A window system taken down with a dialog open and a control focused (the program
// ending from its start dialog) delivers nothing more: the focus moving away and the
// windows hiding are not notices of a system that is going.
TEST(QtTeardown, AWindowSystemTakenDownWithADialogOpenDeliversNothingMore) {
    std::string reason;
    std::unique_ptr<WindowSystem> second = window_qt::open_qt_window_system(reason);
    ASSERT_NE(second, nullptr) << reason;
    const Handle dialog = second->create_dialog("going", {200, 100});
    ASSERT_TRUE(second->create_control(dialog, {ControlKind::Edit, 10001, {10, 10}, {100, 24}, ""}));
    second->show_dialog(dialog, true);
    second->focus_control(dialog, 10001);
    QApplication::processEvents();
    bool ending = false;
    std::vector<Notice> after;
    second->set_dispatch_handler([&](const Notice& n) {
        if (ending) after.push_back(n);
    });
    ending = true;
    second.reset();
    EXPECT_TRUE(after.empty()) << after.size() << " notices while the system went";
}

TEST(QtPrinter, EveryDocumentIsOnePdfFileNamedWithItsNumberAndAnEmptyOneIsDropped) {
    WindowSystem& ws = QtEnvironment::system();
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / ("tarvik_qt_print_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const PrinterSpec spec{"pdf printer", "PDF", (dir / "plot.pdf").string()};
    ASSERT_TRUE(ws.printer_available(spec));
    PageInfo page;
    const Handle printer = ws.open_printer(spec, page);
    ASSERT_NE(printer, 0);
    ASSERT_GT(page.width, 1000);
    ASSERT_GT(page.height, 1000);
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(ws.begin_document(printer, "ZELG Printer"));
        const std::vector<Point> block = {{page.width / 4, page.height / 4},
                                          {page.width * 3 / 4, page.height / 4},
                                          {page.width * 3 / 4, page.height * 3 / 4},
                                          {page.width / 4, page.height * 3 / 4}};
        ws.fill_polygon(printer, block, kBlack, kBlack);
        ws.end_document(printer, true);
    }
    ASSERT_TRUE(ws.begin_document(printer, "ZELG Printer"));
    ws.end_document(printer, false);
    ws.close_printer(printer);

    EXPECT_TRUE(std::filesystem::exists(dir / "plot-001.pdf"));
    EXPECT_TRUE(std::filesystem::exists(dir / "plot-002.pdf"));
    EXPECT_FALSE(std::filesystem::exists(dir / "plot-003.pdf"));
    const std::string info = command_output(std::string(PDFINFO) + " " + (dir / "plot-002.pdf").string());
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;

    // The page rendered: the middle is inked, the corner is paper.
    const std::string png = (dir / "page").string();
    ASSERT_FALSE(command_output(std::string(PDFTOPPM) + " -r 20 -png -singlefile " + (dir / "plot-001.pdf").string() +
                                " " + png + " && echo ok")
                     .empty());
    const QImage rendered(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(rendered.isNull());
    EXPECT_LT(qGray(rendered.pixel(rendered.width() / 2, rendered.height() / 2)), 60);
    EXPECT_GT(qGray(rendered.pixel(2, 2)), 200);
    std::filesystem::remove_all(dir);
}

// A shown dialog with one control of each kind the tests drive, found by identifier.
class QtDialog : public ::testing::Test {
protected:
    void SetUp() override {
        dialog = ws().create_dialog("probe dialog", {400, 300});
        const ControlSpec specs[] = {
            {ControlKind::ExtendedList, 10001, {10, 10}, {150, 120}, ""},
            {ControlKind::Edit, 10002, {170, 10}, {150, 24}, ""},
            {ControlKind::PushButton, 10003, {170, 40}, {80, 26}, "OK"},
            {ControlKind::RadioButton, 10004, {170, 70}, {120, 24}, "Radio"},
            {ControlKind::ComboBox, 10005, {170, 100}, {120, 24}, ""},
            {ControlKind::PushButton, 10006, {170, 130}, {80, 26}, "Stop"},
            {ControlKind::PushButton, 10007, {170, 160}, {80, 26}, "Other"},
        };
        for (const ControlSpec& spec : specs) ASSERT_TRUE(ws().create_control(dialog, spec));
        for (const char* item : {"A1", "A2", "A3", "A4"}) ws().add_item(dialog, 10001, item);
        for (const char* item : {"ONE", "TWO", "THREE"}) ws().add_item(dialog, 10005, item);
        ws().show_dialog(dialog, true);
        ws().set_dispatch_handler([this](const Notice& n) { notices.push_back(n); });
        window = find_window();
        ASSERT_NE(window, nullptr);
        QApplication::setActiveWindow(window);
        notices.clear();
    }
    void TearDown() override {
        ws().set_dispatch_handler({});
        ws().destroy_dialog(dialog);
    }
    static WindowSystem& ws() { return QtEnvironment::system(); }
    QWidget* find_window() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QString::number(dialog)) return w;
        return nullptr;
    }
    template <typename W>
    W* control(std::int32_t id) const {
        return window->findChild<W*>(QString::number(id));
    }
    // The (control, code) pairs of the control notices so far.
    std::vector<std::pair<std::int32_t, std::int32_t>> codes(NoticeKind kind = NoticeKind::Control) const {
        std::vector<std::pair<std::int32_t, std::int32_t>> out;
        for (const Notice& n : notices)
            if (n.kind == kind) out.emplace_back(n.control, kind == NoticeKind::KeyUp ? n.key : n.code);
        return out;
    }
    std::size_t count(std::int32_t id, std::int32_t code) const {
        std::size_t k = 0;
        for (const Notice& n : notices) k += n.kind == NoticeKind::Control && n.control == id && n.code == code;
        return k;
    }

    Handle dialog = 0;
    QWidget* window = nullptr;
    std::vector<Notice> notices;
};

TEST_F(QtDialog, ClicksExtendTheSelectionOfAnExtendedListAndADoubleClickNotifies) {
    auto* list = control<QListWidget>(10001);
    ASSERT_NE(list, nullptr);
    auto at = [list](int row) { return list->visualItemRect(list->item(row)).center(); };
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, at(2));
    EXPECT_EQ(ws().selection(dialog, 10001), (std::vector<std::int32_t>{0, 2}));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(3));
    EXPECT_EQ(ws().selection(dialog, 10001), (std::vector<std::int32_t>{0, 2, 3}));
    EXPECT_GE(count(10001, kListSelectionChange), 3u);
    // Qt sends only the double-click event on the second press: a click first.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at(1));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at(1));
    EXPECT_EQ(count(10001, kListDoubleClick), 1u);
    EXPECT_EQ(ws().selection(dialog, 10001), (std::vector<std::int32_t>{1}));
}

TEST_F(QtDialog, TypingNotifiesChangesAndReturnPressesTheDefaultButtonOnlyWhileItIsSet) {
    auto* edit = control<QLineEdit>(10002);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClicks(edit, "MODEL");
    EXPECT_EQ(ws().text(dialog, 10002), "MODEL");
    EXPECT_EQ(count(10002, kEditChange), 5u);
    ws().set_default_button(dialog, 10003);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(count(10003, kButtonClicked), 1u);
    ws().set_default_button(dialog, 0);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(count(10003, kButtonClicked), 1u);
    // The key-ups of Return and F1 are forwarded with the control they happened in.
    QTest::keyClick(edit, Qt::Key_F1);
    const auto ups = codes(NoticeKind::KeyUp);
    ASSERT_EQ(ups.size(), 3u);
    EXPECT_EQ(ups[0], (std::pair<std::int32_t, std::int32_t>{10002, kKeyReturn}));
    EXPECT_EQ(ups[2], (std::pair<std::int32_t, std::int32_t>{10002, kKeyF1}));
}

TEST_F(QtDialog, OnlyTheLayerChecksARadioButton) {
    auto* radio = control<QRadioButton>(10004);
    ASSERT_NE(radio, nullptr);
    QTest::mouseClick(radio, Qt::LeftButton, Qt::NoModifier, QPoint(radio->width() - 3, radio->height() / 2));
    EXPECT_EQ(count(10004, kButtonClicked), 1u);
    EXPECT_FALSE(ws().checked(dialog, 10004));
    ws().set_check(dialog, 10004, true);
    EXPECT_TRUE(ws().checked(dialog, 10004));
    QTest::mouseClick(radio, Qt::LeftButton);
    EXPECT_TRUE(ws().checked(dialog, 10004));  // a click does not uncheck it either
    EXPECT_EQ(count(10004, kButtonClicked), 2u);
}

TEST_F(QtDialog, AnOptionMenuIsChosenByKeyboard) {
    auto* combo = control<QComboBox>(10005);
    ASSERT_NE(combo, nullptr);
    ws().set_selection(dialog, 10005, {0});
    notices.clear();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(ws().selection(dialog, 10005), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(ws().text(dialog, 10005), "TWO");
    EXPECT_EQ(count(10005, kComboSelectionChange), 1u);
}

TEST_F(QtDialog, EscapeAsksToCloseAndLeavesTheDialog) {
    QTest::keyClick(window, Qt::Key_Escape);
    window->close();
    EXPECT_TRUE(window->isVisible());
    std::size_t requests = 0;
    for (const Notice& n : notices) requests += n.kind == NoticeKind::CloseRequest && n.window == dialog;
    EXPECT_EQ(requests, 2u);
}

TEST_F(QtDialog, BusyModeSetsTheStopFlagAtOnceAndDeliversOtherClicksAfterwards) {
    auto* stop = control<QPushButton>(10006);
    auto* other = control<QPushButton>(10007);
    ASSERT_NE(stop, nullptr);
    ASSERT_NE(other, nullptr);
    ws().begin_busy(dialog, 10006);
    QTest::mouseClick(other, Qt::LeftButton);
    QTest::mouseClick(stop, Qt::LeftButton);
    EXPECT_TRUE(ws().stop_pressed());
    EXPECT_EQ(count(10007, kButtonClicked), 0u);
    EXPECT_EQ(count(10006, kButtonClicked), 0u);
    ws().end_busy();
    QApplication::processEvents();
    EXPECT_EQ(count(10007, kButtonClicked), 1u);
    EXPECT_EQ(count(10006, kButtonClicked), 0u);
}

TEST_F(QtDialog, ListRowsEditSelectionAndPlacementAreReadBack) {
    // Rows inserted, removed and read back; a row out of range appends.
    ws().insert_item(dialog, 10001, 0, "A0");
    ws().insert_item(dialog, 10001, 99, "A5");
    EXPECT_EQ(ws().item_count(dialog, 10001), 6);
    EXPECT_EQ(ws().item_text(dialog, 10001, 0), "A0");
    EXPECT_EQ(ws().item_text(dialog, 10001, 5), "A5");
    EXPECT_TRUE(ws().remove_item(dialog, 10001, 1));
    EXPECT_FALSE(ws().remove_item(dialog, 10001, 7));
    EXPECT_EQ(ws().item_text(dialog, 10001, 1), "A2");
    EXPECT_EQ(ws().item_text(dialog, 10001, 9), "");
    EXPECT_GT(ws().visible_items(dialog, 10001), 0);
    ws().clear_items(dialog, 10005);
    EXPECT_EQ(ws().item_count(dialog, 10005), 0);

    // The selected text of a text area, its line ends as line feeds.
    ASSERT_TRUE(ws().create_control(dialog, {ControlKind::MultiLineEdit, 10008, {10, 140}, {150, 80}, ""}));
    ws().set_text(dialog, 10008, "first line\nsecond line\n");
    auto* area = control<QPlainTextEdit>(10008);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(ws().selected_text(dialog, 10008), "");
    QTextCursor cursor = area->textCursor();
    cursor.setPosition(6);
    cursor.setPosition(17, QTextCursor::KeepAnchor);
    area->setTextCursor(cursor);
    EXPECT_EQ(ws().selected_text(dialog, 10008), "line\nsecond");

    // Lines shown with carriage return and line feed read back as lines ended by line
    // feeds, the empty line kept and no line added.
    ws().set_text(dialog, 10008, "first\r\n\r\nthird\r\n");
    EXPECT_EQ(ws().text(dialog, 10008), "first\n\nthird\n");

    ws().place_dialog(dialog, {120, 80}, {420, 310});
    Point at;
    Size size;
    ASSERT_TRUE(ws().dialog_place(dialog, at, size));
    EXPECT_EQ(size, (Size{420, 310}));
    EXPECT_EQ(at, (Point{120, 80}));
}

// A window placed past an edge of the screen moves onto it with its frame; one larger
// than the screen is made as large as the screen holds with its frame. The point is
// the frame's.
TEST_F(QtDialog, APlacedWindowStaysOnTheScreenWithItsFrame) {
    const window_layer::ScreenInfo screen = ws().screen();
    QApplication::processEvents();
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    const std::int32_t fw = frame.width(), fh = frame.height();
    struct Case {
        Point asked;
        Size client;
        Point at;
        Size got;
    };
    const std::vector<Case> cases = {
        {{120, 80}, {420, 310}, {120, 80}, {420, 310}},  // inside
        {{screen.width - 100, screen.height - 50}, {420, 310},
         {screen.width - 420 - fw, screen.height - 310 - fh}, {420, 310}},  // past the right and the bottom
        {{-50, -30}, {420, 310}, {0, 0}, {420, 310}},                        // past the left and the top
        {{10, 10}, {screen.width + 200, screen.height + 100}, {0, 0},
         {screen.width - fw, screen.height - fh}},  // larger than the screen
    };
    for (const Case& c : cases) {
        ws().place_dialog(dialog, c.asked, c.client);
        Point at;
        Size size;
        ASSERT_TRUE(ws().dialog_place(dialog, at, size));
        EXPECT_EQ(at, c.at) << c.asked.x << "," << c.asked.y;
        EXPECT_EQ(size, c.got) << c.asked.x << "," << c.asked.y;
    }
}

// A dialog of an owner window stays above it (the owner is its transient parent) and
// keeps the size it is placed with: larger than the screen, the window is made as
// large as the screen holds and the controls scroll in it, at their places; placed
// smaller again, it shows them all without a scroll bar.
TEST_F(QtDialog, ADialogOfAnOwnerKeepsItsSizeAndItsControlsScrollWhereTheScreenIsSmaller) {
    const Handle owner = ws().create_dialog("owner", {600, 400});
    ws().show_dialog(owner, true);
    ws().set_dialog_owner(dialog, owner);
    QWidget* owner_window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QString::number(owner)) owner_window = w;
    ASSERT_NE(owner_window, nullptr);
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->transientParent(), owner_window->windowHandle());
    auto* scroller = window->findChild<QScrollArea*>("scroller");
    ASSERT_NE(scroller, nullptr);
    auto* ok = control<QPushButton>(10003);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->parentWidget(), scroller->widget()) << "the controls stand in the scrolled client";
    EXPECT_EQ(ok->geometry(), QRect(170, 40, 80, 26));

    const window_layer::ScreenInfo screen = ws().screen();
    const Size tall{500, screen.height + 200};
    ws().place_dialog(dialog, {10, 10}, tall);
    (void)settles([&] {
        return window->frameGeometry().bottom() <= screen.height - 1 && scroller->verticalScrollBar()->isVisible();
    });
    Point at;
    Size client;
    ASSERT_TRUE(ws().dialog_place(dialog, at, client));
    EXPECT_EQ(client, tall) << "the dialog's client area is that of its controls";
    EXPECT_LE(window->frameGeometry().bottom(), screen.height - 1) << "the window is no higher than the screen";
    EXPECT_EQ(at.y, 0);
    EXPECT_TRUE(scroller->verticalScrollBar()->isVisible());
    EXPECT_FALSE(scroller->horizontalScrollBar()->isVisible()) << "the window is wider by the scroll bar";
    EXPECT_EQ(scroller->verticalScrollBar()->maximum(), tall.height - scroller->viewport()->height());
    EXPECT_EQ(ok->geometry(), QRect(170, 40, 80, 26));

    ws().place_dialog(dialog, {10, 10}, {400, 300});
    (void)settles([&] { return window->size() == QSize(400, 300) && !scroller->verticalScrollBar()->isVisible(); });
    ASSERT_TRUE(ws().dialog_place(dialog, at, client));
    EXPECT_EQ(client, (Size{400, 300}));
    EXPECT_EQ(window->size(), QSize(400, 300));
    EXPECT_FALSE(scroller->verticalScrollBar()->isVisible());
    ws().destroy_dialog(owner);
}

// Text added to a text area: read back at once, shown at the next processing of
// events as one piece, its front trimmed by what the program dropped; a text set
// replaces what waits.
TEST_F(QtDialog, TextAddedToATextAreaIsReadBackAtOnceAndItsFrontTrimmed) {
    ASSERT_TRUE(ws().create_control(dialog, {ControlKind::MultiLineEdit, 10010, {10, 140}, {150, 100}, ""}));
    ws().set_read_only(dialog, 10010);
    auto* edit = control<QPlainTextEdit>(10010);
    ASSERT_NE(edit, nullptr);
    ws().set_text(dialog, 10010, "one\ntwo\n");
    ws().append_text(dialog, 10010, "three\n", 0);
    ws().append_text(dialog, 10010, "four\n", 0);
    EXPECT_EQ(edit->toPlainText(), "one\ntwo\n") << "the lines added wait for the next processing";
    QApplication::processEvents();
    EXPECT_EQ(edit->toPlainText(), "one\ntwo\nthree\nfour\n");
    ws().append_text(dialog, 10010, "five\n", 8);
    EXPECT_EQ(ws().text(dialog, 10010), "three\nfour\nfive\n");
    ws().append_text(dialog, 10010, "six\n", 0);
    ws().set_text(dialog, 10010, "new\n");
    QApplication::processEvents();
    EXPECT_EQ(ws().text(dialog, 10010), "new\n") << "a text set drops what waited";
    EXPECT_FALSE(edit->document()->isUndoAvailable()) << "a read-only area keeps no history";
}

// While the windows are painted for a command that runs, a size change reaches the
// program at once and a close request waits for the next processing.
TEST_F(QtDialog, OnlySizeChangesArriveWhileTheWindowsArePaintedForACommand) {
    QCoreApplication::postEvent(window, new QCloseEvent);
    QCoreApplication::postEvent(window, new QResizeEvent(QSize(420, 320), window->size()));
    ws().paint_pending();
    EXPECT_EQ(codes(NoticeKind::Resized).size(), 1u);
    EXPECT_TRUE(codes(NoticeKind::CloseRequest).empty()) << "the close waits";
    ws().process_pending();
    EXPECT_EQ(codes(NoticeKind::CloseRequest).size(), 1u);
}

TEST_F(QtDialog, EditStylesGiveCapitalsALimitAndTheFixedPitchFontOnALightGreyDialog) {
    ControlSpec spec{ControlKind::Edit, 10009, {10, 230}, {150, 24}, ""};
    spec.upper_case = true;
    spec.limit = 5;
    spec.fixed_pitch = true;
    ASSERT_TRUE(ws().create_control(dialog, spec));
    auto* edit = control<QLineEdit>(10009);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClicks(edit, "hull12");
    EXPECT_EQ(ws().text(dialog, 10009), "HULL1");
    EXPECT_EQ(edit->font().family(), QStringLiteral("Liberation Mono"));
    // The change notices report the text already in capitals.
    EXPECT_EQ(count(10009, kEditChange), 5u);
    // A plain edit takes any length as typed.
    auto* plain = control<QLineEdit>(10002);
    plain->setFocus();
    QTest::keyClicks(plain, "a much longer text than five");
    EXPECT_EQ(ws().text(dialog, 10002), "a much longer text than five");
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(192, 192, 192));
}

// Drives the next modal dialog as a user would: a repeating timer finds it, lets the
// test look at it once, types the name into its name field (or, for a dialog without
// one, only the key) and presses the key, round after round until the dialog has
// gone; a single shot could come before the dialog is up. A dialog still there after
// many rounds is cancelled, so a test fails instead of hanging.
class ModalDriver {
public:
    explicit ModalDriver(QString name, Qt::Key key = Qt::Key_Return, std::function<void(QDialog&)> look = {})
        : name_(std::move(name)), key_(key), look_(std::move(look)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { round(); });
        timer_.start(30);
    }
    ~ModalDriver() { timer_.stop(); }
    bool seen() const { return seen_; }
    bool gave_up() const { return gave_up_; }

private:
    void round() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        if (!seen_) {
            seen_ = true;
            if (look_) look_(*dialog);
        }
        if (++rounds_ > 200) {
            gave_up_ = true;
            dialog->reject();
            return;
        }
        QWidget* target = dialog;
        if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            if (!name_.isEmpty()) edit->setText(name_);
            target = edit;
        }
        QTest::keyClick(target, key_);
    }

    QString name_;
    Qt::Key key_;
    std::function<void(QDialog&)> look_;
    QTimer timer_;
    bool seen_ = false;
    bool gave_up_ = false;
    int rounds_ = 0;
};

// A fresh folder of the common-dialog tests.
std::filesystem::path chooser_folder(const char* name) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                      ("tarvik_qt_" + std::string(name) + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(QtCommonDialogs, TheFileDialogTakesTheFiltersAndTheDefaultExtensionAndAnswersTheTypedName) {
    WindowSystem& ws = QtEnvironment::system();
    const std::filesystem::path dir = chooser_folder("file_dialog");
    std::ofstream(dir / "wave.jnl") << "FILE EXIT\n";
    WindowSystem::FileChoice choice;
    choice.title = "Command Input File";
    choice.filter = {{"Journal file", "*.jnl"}, {"Model files", "*.MOD;*.mod"}, {"All files", "*.*"}};
    choice.folder = dir.string();
    choice.default_extension = "jnl";
    choice.must_exist = true;
    choice.path_must_exist = true;
    QStringList filters;
    QString suffix, title;
    std::string chosen;
    {
        ModalDriver user(QString::fromStdString((dir / "wave.jnl").string()), Qt::Key_Return, [&](QDialog& d) {
            auto* files = qobject_cast<QFileDialog*>(&d);
            ASSERT_NE(files, nullptr);
            filters = files->nameFilters();
            suffix = files->defaultSuffix();
            title = files->windowTitle();
        });
        chosen = ws.choose_file(choice);
        EXPECT_TRUE(user.seen());
        EXPECT_FALSE(user.gave_up());
    }
    EXPECT_EQ(chosen, (dir / "wave.jnl").string());
    EXPECT_EQ(filters, (QStringList{"Journal file (*.jnl)", "Model files (*.MOD *.mod)", "All files (*)"}));
    EXPECT_EQ(suffix, QStringLiteral("jnl"));
    EXPECT_EQ(title, QStringLiteral("Command Input File"));

    // Escape cancels: no name.
    {
        ModalDriver user(QString(), Qt::Key_Escape);
        EXPECT_EQ(ws.choose_file(choice), "");
        EXPECT_TRUE(user.seen());
    }
    std::filesystem::remove_all(dir);
}

TEST(QtCommonDialogs, TheFolderBrowserAnswersTheTypedFolderAndNothingWhenCancelled) {
    WindowSystem& ws = QtEnvironment::system();
    const std::filesystem::path dir = chooser_folder("folder_dialog");
    std::filesystem::create_directories(dir / "runs");
    std::string chosen;
    {
        ModalDriver user(QString::fromStdString((dir / "runs").string()));
        chosen = ws.choose_folder(0, "Model folder", dir.string());
        EXPECT_TRUE(user.seen());
        EXPECT_FALSE(user.gave_up());
    }
    EXPECT_EQ(std::filesystem::path(chosen), dir / "runs");
    {
        ModalDriver user(QString(), Qt::Key_Escape);
        EXPECT_EQ(ws.choose_folder(0, "Model folder", dir.string()), "");
        EXPECT_TRUE(user.seen());
    }
    std::filesystem::remove_all(dir);
}

// Escape cancels the printer set-up; Return confirms it, which chooses the dialog's
// printer, and nothing when the system has no printer (the dialog then confirms a
// printer without a name, which must not replace the default printer's entry).
TEST(QtCommonDialogs, ThePrinterSetUpChoosesANamedPrinterOrNothing) {
    WindowSystem& ws = QtEnvironment::system();
    {
        PrinterSpec chosen{"kept", "kept", "kept"};
        ModalDriver user(QString(), Qt::Key_Escape);
        EXPECT_FALSE(ws.choose_printer(0, chosen));
        EXPECT_TRUE(user.seen());
        EXPECT_EQ(chosen.device, "kept");
    }
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    PrinterSpec chosen{"kept", "kept", "kept"};
    ModalDriver user(QString(), Qt::Key_Return);
    const bool confirmed = ws.choose_printer(0, chosen);
    EXPECT_TRUE(user.seen());
    EXPECT_FALSE(user.gave_up());
    if (printers.isEmpty()) {
        EXPECT_FALSE(confirmed);
        EXPECT_EQ(chosen.device, "kept");
    } else {
        ASSERT_TRUE(confirmed);
        EXPECT_TRUE(printers.contains(QString::fromStdString(chosen.device))) << chosen.device;
        EXPECT_EQ(chosen.driver, "CUPS");
        EXPECT_EQ(chosen.port, chosen.device);
    }
}

}  // namespace

// ---- The main window's needs: menus, edit requests, preferred sizes, the wait cursor ----

// A pull-down made empty gets its entries when it is about to open (the notice comes
// before it opens); a chosen entry names its identifier; the controls keep their
// places below the new menu bar.
TEST_F(QtDialog, ALazyPullDownIsFilledWhenItOpensAndItsEntriesNotifyTheirIdentifiers) {
    auto* list = control<QListWidget>(10001);
    ASSERT_NE(list, nullptr);
    const QPoint list_place = list->pos();
    std::vector<std::int32_t> opened;
    ws().set_dispatch_handler([this, &opened](const Notice& n) {
        notices.push_back(n);
        if (n.kind != NoticeKind::MenuOpening) return;
        opened.push_back(n.code);
        ws().set_menu(dialog, n.code, "Define", true,
                      {{20001, "Point", false, false, false, true, false, {}},
                       {0, "", true, false, false, true, false, {}},
                       {20002, "Grid", false, true, true, true, false, {}},
                       {20003, "Greyed", false, false, false, false, false, {}}});
    });
    ws().set_menu(dialog, 0, "File", true, {{20000, "Open", false, false, false, true, false, {}}});
    ws().set_menu(dialog, 1, "Define", true, {});
    ws().set_menu(dialog, 2, "Gone", true, {});
    ws().truncate_menus(dialog, 2);
    auto* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 2);
    EXPECT_EQ(list->pos(), list_place) << "the controls keep their places in the client area";
    EXPECT_GE(list->mapTo(window, QPoint(0, 0)).y(), bar->height()) << "the menu bar stands above the controls";

    QMenu* define = bar->actions()[1]->menu();
    ASSERT_NE(define, nullptr);
    EXPECT_TRUE(define->actions().isEmpty());
    define->popup(window->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(opened, std::vector<std::int32_t>{1});
    const QList<QAction*> entries = define->actions();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_TRUE(entries[1]->isSeparator());
    EXPECT_TRUE(entries[2]->isCheckable() && entries[2]->isChecked());
    EXPECT_FALSE(entries[3]->isEnabled());
    entries[0]->trigger();
    define->hide();
    EXPECT_EQ(codes(NoticeKind::MenuCommand), (std::vector<std::pair<std::int32_t, std::int32_t>>{{20001, 0}}));
}

// A cascade inside a pull-down opens beside it and is filled when it is about to open
// (its notice names its entry and the pull-down's position), without touching the
// open pull-down's own entries; a greyed cascade is shown greyed, and the cascade's
// entries notify their identifiers.
TEST_F(QtDialog, ACascadeIsFilledWhenItOpensAndLeavesItsOpenPullDownAsItIs) {
    using Entry = WindowSystem::MenuEntrySpec;
    std::vector<std::pair<std::int32_t, std::int32_t>> opened;  // position, cascade
    ws().set_dispatch_handler([this, &opened](const Notice& n) {
        notices.push_back(n);
        if (n.kind != NoticeKind::MenuOpening) return;
        opened.emplace_back(n.code, n.control);
        if (n.control == 30001)
            ws().set_submenu(dialog, 30001,
                             {Entry{30011, "Wave Spectrum", false, false, false, true, false, {}},
                              Entry{30012, "Deeper", false, false, false, true, true, {}}});
        if (n.control == 30012)
            ws().set_submenu(dialog, 30012, {Entry{30021, "Bottom", false, false, false, true, false, {}}});
    });
    ws().set_menu(dialog, 0, "File", true, {Entry{20000, "Open", false, false, false, true, false, {}}});
    ws().set_menu(dialog, 1, "Response", true,
                  {Entry{30000, "Read", false, false, false, true, false, {}},
                   Entry{30001, "Create", false, false, false, true, true, {}},
                   Entry{30002, "Greyed", false, false, false, false, true, {}}});
    auto* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QMenu* response = bar->actions()[1]->menu();
    ASSERT_NE(response, nullptr);
    response->popup(window->mapToGlobal(QPoint(0, 0)));
    const QList<QAction*> entries = response->actions();
    ASSERT_EQ(entries.size(), 3);
    ASSERT_NE(entries[1]->menu(), nullptr) << "a cascade is a sub-menu";
    EXPECT_EQ(entries[1]->text(), QStringLiteral("Create"));
    EXPECT_TRUE(entries[1]->menu()->actions().isEmpty()) << "a cascade is filled only when it opens";
    EXPECT_FALSE(entries[2]->isEnabled());
    QMenu* create = entries[1]->menu();
    create->popup(response->mapToGlobal(QPoint(response->width(), 0)));
    EXPECT_EQ(opened, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 0}, {1, 30001}}));
    EXPECT_EQ(response->actions(), entries) << "the open pull-down keeps its entries";
    ASSERT_EQ(create->actions().size(), 2);
    EXPECT_TRUE(create->isVisible());
    QMenu* deeper = create->actions()[1]->menu();
    ASSERT_NE(deeper, nullptr);
    deeper->popup(create->mapToGlobal(QPoint(create->width(), 0)));
    EXPECT_EQ(opened.back(), (std::pair<std::int32_t, std::int32_t>{1, 30012})) << "a cascade in a cascade";
    ASSERT_EQ(deeper->actions().size(), 1);
    deeper->actions()[0]->trigger();
    create->actions()[0]->trigger();
    deeper->hide();
    create->hide();
    response->hide();
    EXPECT_EQ(codes(NoticeKind::MenuCommand), (std::vector<std::pair<std::int32_t, std::int32_t>>{{30021, 0}, {30011, 0}}));
}

// The pop-ups made again (a menu-bar refresh) while the removed cascades still wait
// for their deletion: the entries given to a cascade go to the one the pull-down shows.
TEST_F(QtDialog, ACascadeMadeAgainGetsItsEntriesBeforeTheOldOneIsDeleted) {
    using Entry = WindowSystem::MenuEntrySpec;
    const std::vector<Entry> pull_down{Entry{30000, "Read", false, false, false, true, false, {}},
                                       Entry{30001, "Create", false, false, false, true, true, {}}};
    ws().set_menu(dialog, 0, "Response", true, pull_down);
    ws().set_menu(dialog, 0, "Response", true, pull_down);
    ws().set_submenu(dialog, 30001, {Entry{30011, "Wave Spectrum", false, false, false, true, false, {}}});
    auto* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QMenu* response = bar->actions()[0]->menu();
    ASSERT_NE(response, nullptr);
    ASSERT_EQ(response->actions().size(), 2);
    QMenu* create = response->actions()[1]->menu();
    ASSERT_NE(create, nullptr);
    ASSERT_EQ(create->actions().size(), 1);
    EXPECT_EQ(create->actions()[0]->text(), QStringLiteral("Wave Spectrum"));
    QApplication::processEvents();
}

// A device surface inside a window with a menu bar stands in its client area, with the
// controls, whether it was made before the bar or after it; the window's place and size
// are those of its client area, the bar not counted.
TEST_F(QtDialog, SurfacesAndThePlaceOfAWindowWithAMenuBarAreThoseOfItsClientArea) {
    SurfaceSpec spec;
    spec.parent = dialog;
    spec.position = {5, 6};
    spec.size = {40, 30};
    const Handle before = ws().create_surface(spec);
    ws().set_menu(dialog, 0, "File", true, {{20000, "Open", false, false, false, true, false, {}}});
    spec.position = {50, 60};
    const Handle after = ws().create_surface(spec);
    QApplication::processEvents();
    auto* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    auto* list = control<QListWidget>(10001);
    ASSERT_NE(list, nullptr);
    for (const auto& [h, place] : {std::pair{before, QPoint(5, 6)}, std::pair{after, QPoint(50, 60)}}) {
        QWidget* surface = window->findChild<QWidget*>(QString::number(h));
        ASSERT_NE(surface, nullptr) << h;
        EXPECT_EQ(surface->parentWidget(), list->parentWidget()) << "in the client area with the controls";
        EXPECT_EQ(surface->pos(), place);
        EXPECT_EQ(surface->mapTo(window, QPoint(0, 0)).y(), bar->height() + place.y()) << "below the menu bar";
    }
    ws().place_dialog(dialog, {30, 40}, {500, 320});
    QApplication::processEvents();
    window_layer::Point top_left;
    Size client;
    ASSERT_TRUE(ws().dialog_place(dialog, top_left, client));
    EXPECT_EQ(client.width, 500);
    EXPECT_EQ(client.height, 320);
    EXPECT_EQ(window->height(), 320 + bar->sizeHint().height());
    ws().destroy_surface(after);
    ws().destroy_surface(before);
}

// A radio button or check box given less width than its indicator and text need is
// as wide as they need, so its label is never cut.
TEST_F(QtDialog, ARadioButtonOrCheckBoxIsNeverNarrowerThanItsText) {
    for (const auto& [id, kind] : {std::pair{10020, ControlKind::RadioButton}, std::pair{10021, ControlKind::CheckBox}}) {
        ASSERT_TRUE(ws().create_control(dialog, {kind, id, {10, 200}, {20, 24}, "Worst usage factor"}));
        auto* b = control<QAbstractButton>(id);
        ASSERT_NE(b, nullptr);
        EXPECT_GE(b->width(), b->sizeHint().width()) << id;
        ws().place_control(dialog, id, {10, 200}, {30, 24}, true);
        EXPECT_GE(b->width(), b->sizeHint().width()) << id;
    }
}

TEST_F(QtDialog, EditRequestsPreferredSizesAndTheWaitCursor) {
    auto* edit = control<QLineEdit>(10002);
    ASSERT_NE(edit, nullptr);
    ws().set_text(dialog, 10002, "MODEL");
    edit->selectAll();
    EXPECT_TRUE(ws().edit_request(dialog, 10002, WindowSystem::EditRequest::Cut));
    EXPECT_EQ(ws().text(dialog, 10002), "");
    EXPECT_EQ(ws().clipboard_text(), "MODEL");
    EXPECT_TRUE(ws().edit_request(dialog, 10002, WindowSystem::EditRequest::Paste));
    EXPECT_TRUE(ws().edit_request(dialog, 10002, WindowSystem::EditRequest::Paste));
    EXPECT_EQ(ws().text(dialog, 10002), "MODELMODEL");
    EXPECT_FALSE(ws().edit_request(dialog, 10003, WindowSystem::EditRequest::Copy)) << "a push button is no edit";
    EXPECT_TRUE(ws().control_usable(dialog, 10002));
    ws().enable_control(dialog, 10002, false);
    EXPECT_FALSE(ws().control_usable(dialog, 10002));
    EXPECT_FALSE(ws().control_usable(dialog, 10099));

    const Size combo = ws().preferred_size(dialog, 10005);
    EXPECT_GT(combo.height, 10);
    EXPECT_EQ(ws().preferred_size(dialog, 10099), Size{});

    ws().set_wait_cursor(true);
    ws().set_wait_cursor(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ws().set_wait_cursor(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "setting it twice is taken back by one call";
}

namespace {
// A one-colour PNG picture of the size.
std::vector<std::uint8_t> png_of(QColor colour, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {bytes.begin(), bytes.end()};
}
}  // namespace

// An owner-drawn button shows its picture and the pressed one while it is down, and
// is as large as the picture; a button without a readable picture keeps its look.
TEST_F(QtDialog, ABitmapButtonShowsItsPressedPictureWhileItIsDown) {
    auto* button = control<QPushButton>(10007);
    ASSERT_NE(button, nullptr);
    Size size;
    const std::vector<std::uint8_t> none;
    EXPECT_FALSE(ws().set_button_pictures(dialog, 10007, none, none, size));
    ASSERT_TRUE(ws().set_button_pictures(dialog, 10007, png_of(Qt::red, 24, 22), png_of(Qt::blue, 24, 22), size));
    EXPECT_EQ(size, (Size{24, 22}));
    EXPECT_EQ(button->size(), QSize(24, 22));
    EXPECT_EQ(button->grab().toImage().pixelColor(12, 11), QColor(Qt::red));
    button->setDown(true);
    EXPECT_EQ(button->grab().toImage().pixelColor(12, 11), QColor(Qt::blue));
    button->setDown(false);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(count(10007, kButtonClicked), 1u) << "it still clicks";
    EXPECT_TRUE(ws().set_window_icon(dialog, png_of(Qt::green, 32, 32)));
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_FALSE(ws().set_window_icon(dialog, none));
}

// A program stop thrown while a dialog is open ends the event loop and is thrown again
// after it, although the dialog refuses to close (its close goes to the program).
TEST_F(QtDialog, AProgramStopInAHandlerEndsTheLoopWhileADialogIsOpen) {
    ws().set_dispatch_handler([](const Notice& n) {
        if (n.kind == NoticeKind::Control && n.control == 10007 && n.code == kButtonClicked)
            platform::stop_program(0, "test");
    });
    auto* button = control<QPushButton>(10007);
    ASSERT_NE(button, nullptr);
    QTimer::singleShot(0, button, [button] { button->click(); });
    // A loop that does not end is ended by this guard, and the test fails.
    bool guard_fired = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&guard_fired] {
        guard_fired = true;
        QCoreApplication::exit(1);
    });
    guard.start(10000);
    EXPECT_THROW(ws().run_loop(), platform::ProgramStop);
    EXPECT_FALSE(guard_fired) << "the loop did not end on the program stop";
    EXPECT_NE(find_window(), nullptr) << "the dialog is still there";
}
