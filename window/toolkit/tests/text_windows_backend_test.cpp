// window/toolkit/tests/text_windows_backend_test.cpp
//
// The toolkit's text windows, hardcopy and fonts on the Qt backend: the print window's
// Print All and Print Selected clicked, their hardcopies written through the
// default-printer entry as PDF files (one file a page), counted by pdfinfo, read by
// pdftotext and looked at through pdftoppm; the interface fonts measured on the named
// Liberation faces. Expected numbers come from the backend's own measures. One Qt
// application per process, made only when the tests run; without a display named the
// offscreen platform is used.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "services/messages/message_module.hpp"
#include "toolkit/core/hooks.hpp"
#include "toolkit/core/strings.hpp"
#include "toolkit/window/common_dialogs.hpp"
#include "toolkit/window/hardcopy.hpp"
#include "toolkit/window/text_windows.hpp"
#include "window/layer/printer_entry.hpp"
#include "window/qt/qt_window_system.hpp"
#include "window/qt/tests/qt_test_environment.hpp"

namespace {

using namespace window_layer;
using namespace toolkit;

using window_qt_test::QtEnvironment;

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment("window_toolkit_tests"));

std::string command_output(const std::string& command) {
    std::string out;
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    return ::pclose(pipe) == 0 ? out : std::string();
}

// The print window on the backend, with a default-printer entry that prints to PDF
// files in a folder of its own.
class QtPrintWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_ = old;
        dir = std::filesystem::path(::testing::TempDir()) / ("tarvik_print_window_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        reset_default_printer();
        // A failed hardcopy is reported through the message module.
        services::reset_message_module();
        TALVUN(0, 5, 2);
        owner = ws().create_dialog("TARVIK", {600, 350});
        windows = std::make_unique<TextWindows>(ws());
        ASSERT_EQ(windows->create_or_rename_print_window("TARVIK", owner), 1);
        ASSERT_NE(windows->print_window(), nullptr);
        ws().set_dispatch_handler([this](const Notice& n) { (void)windows->handle_notice(n); });
    }
    void TearDown() override {
        ws().set_dispatch_handler({});
        windows.reset();
        ws().destroy_dialog(owner);
        ws().process_pending();
        if (saved_) setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        reset_default_printer();
        std::filesystem::remove_all(dir);
    }
    static WindowSystem& ws() { return QtEnvironment::system(); }
    TextWindow& print() { return *windows->print_window(); }
    QWidget* frame() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QString::number(windows->print_window()->frame)) return w;
        return nullptr;
    }
    // Clicks the print window's button of that label.
    void click(const char* label) {
        const TextButton* b = TextWindows::find_button(print(), label);
        ASSERT_NE(b, nullptr) << label;
        ASSERT_NE(frame(), nullptr);
        auto* button = frame()->findChild<QPushButton*>(QString::number(b->id));
        ASSERT_NE(button, nullptr) << label;
        QTest::mouseClick(button, Qt::LeftButton);
        ws().process_pending();
    }
    // Prints to PDF files "<base>-001.pdf", ... in the folder.
    PrinterSpec pdf_entry(const std::string& base) {
        const std::string entry = "Office PDF,PDF," + (dir / (base + ".pdf")).string();
        EXPECT_TRUE(write_printer_entry(entry));
        reset_default_printer();
        return {"Office PDF", "PDF", (dir / (base + ".pdf")).string()};
    }
    // The PDF files of the base, in page order.
    std::vector<std::filesystem::path> pages_of(const std::string& base) const {
        std::vector<std::filesystem::path> out;
        for (int k = 1;; ++k) {
            char suffix[16];
            std::snprintf(suffix, sizeof suffix, "-%03d.pdf", k);
            const auto file = dir / (base + suffix);
            if (!std::filesystem::exists(file)) break;
            out.push_back(file);
        }
        return out;
    }

    std::filesystem::path dir;
    Handle owner = 0;
    std::unique_ptr<TextWindows> windows;

private:
    std::optional<std::string> saved_;
};

TEST_F(QtPrintWindow, PrintAllWritesTheTextAtTheMeasuredLinesPerPageOneFileAPage) {
    const PrinterSpec spec = pdf_entry("all");
    // The page the printer gives, measured before the print.
    PageInfo page;
    const Handle probe = ws().open_printer(spec, page);
    ASSERT_NE(probe, 0);
    ws().close_printer(probe);
    const std::int32_t per_page = hardcopy_lines_per_page(page);
    ASSERT_GT(per_page, 10);
    ASSERT_LT(per_page, 130);
    const int expected_pages = (130 + per_page - 1) / per_page;

    windows->begin_print_output();
    for (int i = 1; i <= 130; ++i) ASSERT_EQ(windows->print_text("line " + std::to_string(i)), 1);
    click(" Print All ");

    const auto files = pages_of("all");
    ASSERT_EQ(static_cast<int>(files.size()), expected_pages) << per_page << " lines a page";
    for (const auto& file : files) {
        const std::string info = command_output(std::string(PDFINFO) + " " + file.string());
        EXPECT_NE(info.find("Pages:           1"), std::string::npos) << file << "\n" << info;
    }
    // The first page begins with line 1 and ends with the page's last line; the last
    // page holds the rest, ending with line 130.
    const std::string first = command_output(std::string(PDFTOTEXT) + " -layout " + files.front().string() + " -");
    EXPECT_NE(first.find("line 1\n"), std::string::npos) << first;
    EXPECT_NE(first.find("line " + std::to_string(per_page) + "\n"), std::string::npos) << first;
    EXPECT_EQ(first.find("line " + std::to_string(per_page + 1) + "\n"), std::string::npos) << first;
    const std::string last = command_output(std::string(PDFTOTEXT) + " -layout " + files.back().string() + " -");
    EXPECT_NE(last.find("line 130"), std::string::npos) << last;
    EXPECT_NE(last.find("line " + std::to_string((expected_pages - 1) * per_page + 1) + "\n"), std::string::npos)
        << last;

    // Looked at: the first page is inked from its top to its bottom at the left, the
    // last one only as far down as its lines go.
    auto render = [this](const std::filesystem::path& file, const char* name) {
        const std::string png = (dir / name).string();
        EXPECT_FALSE(command_output(std::string(PDFTOPPM) + " -r 30 -png -singlefile " + file.string() + " " + png +
                                    " && echo ok")
                         .empty());
        return QImage(QString::fromStdString(png + ".png"));
    };
    auto inked_rows = [](const QImage& image, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < image.width() / 3; ++x)
                if (qGray(image.pixel(x, y)) < 128) return true;
        return false;
    };
    const QImage one = render(files.front(), "first");
    ASSERT_FALSE(one.isNull());
    const int h = one.height();
    EXPECT_TRUE(inked_rows(one, 0, h / 10)) << "the first lines stand at the top";
    EXPECT_TRUE(inked_rows(one, h * 9 / 10, h)) << "a full page is inked to its bottom";
    const QImage end = render(files.back(), "last");
    ASSERT_FALSE(end.isNull());
    const int rest = 130 - (expected_pages - 1) * per_page;
    const int below = end.height() * (rest + 2) / per_page;
    if (below < end.height()) { EXPECT_FALSE(inked_rows(end, below, end.height())) << "nothing below the last line"; }
}

TEST_F(QtPrintWindow, PrintSelectedPrintsTheSelectedLinesOnlyAndNothingWithoutASelection) {
    (void)pdf_entry("selected");
    windows->begin_print_output();
    for (int i = 1; i <= 20; ++i) ASSERT_EQ(windows->print_text("row " + std::to_string(i)), 1);
    click(" Print Selected ");
    EXPECT_TRUE(pages_of("selected").empty()) << "an empty selection prints nothing";

    auto* area = frame()->findChild<QPlainTextEdit*>(QString::number(kTextAreaId));
    ASSERT_NE(area, nullptr);
    const QString text = area->toPlainText();
    const int from = text.indexOf(QStringLiteral("row 3\n"));
    const int to = text.indexOf(QStringLiteral("row 12\n")) + 6;
    ASSERT_GE(from, 0);
    QTextCursor cursor = area->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    area->setTextCursor(cursor);
    click(" Print Selected ");
    const auto files = pages_of("selected");
    ASSERT_EQ(files.size(), 1u);
    const std::string printed = command_output(std::string(PDFTOTEXT) + " -layout " + files.front().string() + " -");
    EXPECT_NE(printed.find("row 3\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("row 12"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("row 2\n"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("row 13"), std::string::npos) << printed;
}

// While a command runs, a click on the print window's Stop button is seen at once and
// stops the print; a click elsewhere waits until the command has ended.
TEST(QtRunningPrintWindow, AClickOnStopWhileACommandRunsStopsThePrint) {
    WindowSystem& ws = QtEnvironment::system();
    services::reset_message_module();
    TALVUN(0, 5, 2);
    const Handle owner = ws.create_dialog("TARVIK", {600, 350});
    ASSERT_TRUE(ws.create_control(owner, {ControlKind::PushButton, 10001, {10, 10}, {80, 26}, "Other"}));
    ws.show_dialog(owner, true);
    std::vector<Notice> others;
    TextWindows& windows = start_text_windows(ws, owner, "TARVIK");
    ws.set_dispatch_handler([&others](const Notice& n) {
        if (!text_window_notice(n)) others.push_back(n);
    });
    toolkit::hooks().pager_reset();
    toolkit::hooks().interrupt_begin("");
    UxMsgLineF("first line");
    ASSERT_NE(windows.print_window(), nullptr);
    QWidget* frame = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QString::number(windows.print_window()->frame)) frame = w;
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible()) << "shown by its first line";
    QWidget* main = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QString::number(owner)) main = w;
    ASSERT_NE(main, nullptr);
    const TextButton* stop = TextWindows::find_button(*windows.print_window(), " Stop ");
    ASSERT_NE(stop, nullptr);
    auto* stop_button = frame->findChild<QPushButton*>(QString::number(stop->id));
    auto* other = main->findChild<QPushButton*>(QStringLiteral("10001"));
    ASSERT_NE(stop_button, nullptr);
    ASSERT_NE(other, nullptr);
    QTest::mouseClick(other, Qt::LeftButton);
    UxMsgLineF("second line");
    EXPECT_TRUE(others.empty()) << "held while the command runs";
    EXPECT_FALSE(UxPrintWindowStopped());
    QTest::mouseClick(stop_button, Qt::LeftButton);
    EXPECT_TRUE(UxPrintWindowStopped());
    UxMsgLineF("not shown");
    toolkit::hooks().interrupt_end();
    ws.process_pending();
    EXPECT_EQ(windows.print_window()->content, "first line\nsecond line\n");
    ASSERT_EQ(others.size(), 1u) << "the other click comes when the command has ended";
    EXPECT_EQ(others[0].control, 10001);
    ws.set_dispatch_handler({});
    stop_text_windows();
    toolkit::hooks() = toolkit::ToolkitHooks{};
    ws.destroy_dialog(owner);
    ws.process_pending();
}

// The interface fonts are the named Liberation faces, never a fallback, and the
// measuring rule gives their character cells; the fallback rule (average width, x 1.1
// for a proportional face) comes near the measured width.
TEST(QtFonts, TheInterfaceFontsAreTheNamedLiberationFacesAndMeasureAsTheirCells) {
    WindowSystem& ws = QtEnvironment::system();
    const ScreenInfo screen = ws.screen();
    struct Face {
        FontFamily family;
        const char* name;
    };
    for (const Face& face : {Face{FontFamily::Mono, "Liberation Mono"}, Face{FontFamily::Sans, "Liberation Sans"},
                             Face{FontFamily::Serif, "Liberation Serif"}}) {
        SCOPED_TRACE(face.name);
        QFont named{QString::fromLatin1(face.name)};
        named.setStyleStrategy(QFont::NoFontMerging);
        EXPECT_EQ(QFontInfo(named).family(), QString::fromLatin1(face.name)) << "the face is installed";
        Font font;
        font.family = face.family;
        font.cell_height = 40;
        named.setPixelSize(40);
        const QString sample = QString::fromLatin1(kMeasureSample.data(), static_cast<int>(kMeasureSample.size()));
        // The backend may shrink the pixel size so that the line height is the cell:
        // the widths of the face at its size agree within the rounding of that step.
        const int backend = ws.measure_text(font, kMeasureSample).width;
        const int qt = QFontMetrics(named).horizontalAdvance(sample);
        EXPECT_NEAR(backend, qt, qt * 0.15) << "measured in the named face";
    }
    const Font fixed = interface_font(FontRole::FixedPitch, screen);
    const CharSize cell = measure_font(ws, fixed);
    EXPECT_EQ(cell.width, ws.measure_text(fixed, "M").width) << "a fixed-pitch cell is one character's advance";
    EXPECT_EQ(cell.height, fixed.cell_height);
    EXPECT_EQ(char_size(0, {ws.measure_text(fixed, "x").width, ws.measure_text(fixed, "W").width, fixed.cell_height, 0}),
              cell)
        << "the fallback of a fixed-pitch face is its cell";
    const Font dialog = interface_font(FontRole::Dialog, screen);
    const CharSize measured = measure_font(ws, dialog);
    const CharSize fallback =
        char_size(0, {ws.measure_text(dialog, "x").width, ws.measure_text(dialog, "W").width, dialog.cell_height, 0});
    EXPECT_NE(ws.measure_text(dialog, "iiii").width, ws.measure_text(dialog, "WWWW").width) << "a proportional face";
    EXPECT_NEAR(fallback.width, measured.width, 2);
    EXPECT_EQ(fallback.height, measured.height);
}

}  // namespace
