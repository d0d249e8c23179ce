// toolkit/tests/common_dialogs_test.cpp
//
// The common dialogs, fonts, rectangles and hardcopy against the recording window
// system: filter strings, the folder part and full stop of a chosen file, the final
// "/" of a chosen folder, printer set-up writing the default-printer entry, the
// measuring fallback, the list scroll rule, and hardcopy pages at the measured lines
// per page.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "toolkit/window/common_dialogs.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "toolkit/window/hardcopy.hpp"
#include "toolkit/window/text_windows.hpp"
#include "window/layer/printer_entry.hpp"
#include "window/layer/tests/recording_window_system.hpp"

namespace {

using namespace toolkit;
using window_test::CallKind;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// The text is split at each bar and read as description, pattern, description, pattern. A
// description left without a pattern gives no pair: "A|*.a|B" yields only A with *.a, and "Lonely"
// yields nothing. A closing bar adds no empty pair.
TEST(CommonDialogs, FilterStringsGiveDescriptionAndPatternPairs) {
    struct Case {
        const char* filter;
        Pairs pairs;
    };
    const Case cases[] = {
        {"Journal files|*.JNL", {{"Journal files", "*.JNL"}}},
        {"Journals|*.JNL|All files|*.*|", {{"Journals", "*.JNL"}, {"All files", "*.*"}}},
        {"Lonely", {}},
        {"A|*.a|B", {{"A", "*.a"}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(filter_pairs(c.filter), c.pairs) << c.filter;
}

// Both numbers are zero-based positions in the path: folder is that of the last slash and stop
// that of the last full stop after it. In "/data/a.b.txt" the slash is at 5 and the stops are at 7
// and 9, so the answer is 5 and 9. Zero also stands for "none", as for the folder of "MODEL.JNL".
TEST(CommonDialogs, TheChosenFileGivesItsFolderPartAndFullStop) {
    struct Case {
        std::string chosen;
        bool chosen_any;
        std::size_t folder;
        std::size_t stop;
    };
    const Case cases[] = {
        {"/data/MODEL.JNL", true, 5, 11},
        {"MODEL.JNL", true, 0, 5},
        {"/data.d/MODEL", true, 7, 0},  // a full stop in the folder is not the extension's
        {"/data/a.b.txt", true, 5, 9},
        {"", false, 0, 0},              // cancelled
        {"/" + std::string(300, 'x'), false, 0, 0},  // longer than the path buffer
    };
    // A cancelled choice and a path that is too long look the same to the caller: no path, and
    // both positions zero.
    for (const Case& c : cases) {
        const FileAnswer a = file_answer_of(c.chosen);
        EXPECT_EQ(a.path.has_value(), c.chosen_any) << c.chosen;
        EXPECT_EQ(a.folder_length, c.folder) << c.chosen;
        EXPECT_EQ(a.extension_stop, c.stop) << c.chosen;
    }

    window_test::RecordingWindowSystem fake;
    fake.file_answer = "/data/MODEL.JNL";
    // The request goes through the same filter splitting as above before it reaches the window
    // system. It sets only must_exist, yet the choice handed on must also carry path_must_exist.
    const FileAnswer a = open_file_dialog(fake, {.owner = 3, .title = "Journal", .filter = "*.JNL|*.JNL",
                                                 .folder = "/data/", .name = "MODEL", .default_extension = "JNL",
                                                 .must_exist = true});
    EXPECT_EQ(a.path, "/data/MODEL.JNL");
    EXPECT_EQ(fake.last_file_choice.filter, (Pairs{{"*.JNL", "*.JNL"}}));
    EXPECT_TRUE(fake.last_file_choice.must_exist);
    EXPECT_TRUE(fake.last_file_choice.path_must_exist);
    EXPECT_EQ(fake.last_file_choice.default_extension, "JNL");
}

// The slash is added only where it is missing, so a folder that already ends with one does not get
// a second. At 259 characters the text comes back unchanged, without a slash, so a caller cannot
// count on the slash at that length.
TEST(CommonDialogs, AChosenFolderEndsWithASlash) {
    EXPECT_EQ(folder_result("/data/run"), "/data/run/");
    EXPECT_EQ(folder_result("/data/run/"), "/data/run/");
    EXPECT_EQ(folder_result(""), "");
    EXPECT_EQ(folder_result(std::string(259, 'f')), std::string(259, 'f'));
    window_test::RecordingWindowSystem fake;
    fake.folder_answer = "/work/models";
    EXPECT_EQ(browse_folder(fake, 0, "Folder", "/work"), "/work/models/");
    EXPECT_EQ(fake.last_folder_initial, "/work");
    // An empty answer has to stay empty: with a slash added it would name the root folder instead
    // of no choice.
    fake.folder_answer = "";
    EXPECT_EQ(browse_folder(fake, 0, "Folder", "/work"), "");
}

TEST(CommonDialogs, FontSizesByScreen) {
    struct Case {
        FontRole role;
        std::int32_t height, dpi_x, dpi_y, points;
    };
    // The rows sit on both sides of the limits. Fixed pitch drops to 7 points only in the row
    // where the screen is 1200 high and both resolutions are 120; with 96 in either direction it
    // stays at 8. The dialog font grows from 8 to 9 between the heights 1024 and 1025.
    const Case cases[] = {
        {FontRole::FixedPitch, 1024, 120, 120, 8}, {FontRole::FixedPitch, 1200, 120, 120, 7},
        {FontRole::FixedPitch, 1200, 96, 96, 8},   {FontRole::FixedPitch, 1200, 120, 96, 8},
        {FontRole::Dialog, 1024, 96, 96, 8},       {FontRole::Dialog, 1025, 96, 96, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(font_points(c.role, c.height, c.dpi_x, c.dpi_y), c.points) << c.height << " " << c.dpi_x;
    // A point is 1/72 inch, so the height is points times dots per inch divided by 72, taken to
    // the nearest pixel: 8 * 96 / 72 = 10.67 gives 11, while 9 * 96 / 72 is exactly 12.
    EXPECT_EQ(font_pixel_height(8, 96), 11);  // 10.67 rounded
    EXPECT_EQ(font_pixel_height(9, 96), 12);
    EXPECT_EQ(font_pixel_height(10, 300), 42);  // 41.67 rounded
}

TEST(CommonDialogs, MeasuringFallsBackOnTheFontsWidths) {
    // A measured sample, here 112 wide, decides the width: the result is 7 although the font's
    // average width is 5.
    EXPECT_EQ(char_size(112, {.average_width = 5, .maximum_width = 9, .height = 13}), (CharSize{7, 13}));
    // The sample unknown: the average width, enlarged when it differs from the maximum.
    EXPECT_EQ(char_size(0, {.average_width = 10, .maximum_width = 14, .height = 13, .external_leading = 2}),
              (CharSize{11, 15}));
    // Equal average and maximum widths leave the width at 7. The external leading counts in the
    // height: 13 + 1 = 14 here, and 13 + 2 = 15 in the case before.
    EXPECT_EQ(char_size(0, {.average_width = 7, .maximum_width = 7, .height = 13, .external_leading = 1}),
              (CharSize{7, 14}));
    window_test::RecordingWindowSystem fake;  // measures half the cell a character
    window_layer::Font font;
    font.cell_height = 14;
    EXPECT_EQ(measure_font(fake, font), (CharSize{7, 14}));
}

TEST(CommonDialogs, RectanglesAndTheListScrollRule) {
    const ScreenRect screen{0, 0, 1024, 768};
    struct Case {
        ScreenRect in, out;
    };
    // Rectangles are left, top, width, height. The first one ends at 1100 by 800 on a screen of
    // 1024 by 768, so it moves to 1024 - 200 = 824 and 768 - 100 = 668. The size is kept in every
    // row, even when it cannot fit.
    const Case pulls[] = {
        {{900, 700, 200, 100}, {824, 668, 200, 100}},
        {{-50, -20, 200, 100}, {0, 0, 200, 100}},
        {{10, 10, 2000, 100}, {0, 10, 2000, 100}},  // wider than the screen: the left edge shows
        {{10, 20, 30, 40}, {10, 20, 30, 40}},
    };
    for (const Case& c : pulls) EXPECT_EQ(pull_onto_screen(c.in, screen), c.out);
    EXPECT_EQ(move_to({1, 2, 30, 40}, 5, 6), (ScreenRect{5, 6, 30, 40}));
    // Centring keeps the size and halves the spare room: 100 + (300 - 100) / 2 = 200 across and
    // 100 + (150 - 50) / 2 = 150 down.
    EXPECT_EQ(centre_on({0, 0, 100, 50}, {100, 100, 300, 150}), (ScreenRect{200, 150, 100, 50}));
    window_test::RecordingWindowSystem fake;
    EXPECT_EQ(screen_rectangle(fake), screen);
    // With the screen information emptied the answer is still 1024 by 768, so callers get a usable
    // rectangle to place windows on.
    fake.screen_info = {};
    EXPECT_EQ(screen_rectangle(fake), screen);

    // The arguments are the wanted row, the row count and the visible rows. The last possible top
    // row is 10 - 5 = 5, so row 8 gives 5 and row 2 stays. Three rows in a space for five leave
    // the top at 0. A negative row or no visible rows gives no answer, which differs from row 0.
    EXPECT_EQ(list_top_row(8, 10, 5), 5);
    EXPECT_EQ(list_top_row(2, 10, 5), 2);
    EXPECT_EQ(list_top_row(1, 3, 5), 0);
    EXPECT_EQ(list_top_row(-1, 10, 5), std::nullopt);
    EXPECT_EQ(list_top_row(3, 10, 0), std::nullopt);
}

// The default-printer entry in a settings folder of the test's own.
class HardcopyTest : public ::testing::Test {
protected:
    // The variable is redirected before the default printer is reset, so the next lookup reads
    // this folder and not the user's settings. The process number in the folder's name keeps test
    // processes running side by side apart.
    void SetUp() override {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) saved_ = old;
        dir_ = std::filesystem::path(::testing::TempDir()) / ("tarvik_hardcopy_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        window_layer::reset_default_printer();
        fake.queue = "";
    }
    // A variable that was not set before is removed again, not left as an empty text. The last
    // reset drops the printer found in this folder, which would otherwise reach later tests in the
    // same process.
    void TearDown() override {
        if (saved_) setenv("XDG_CONFIG_HOME", saved_->c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        window_layer::reset_default_printer();
        std::filesystem::remove_all(dir_);
    }
    window_test::RecordingWindowSystem fake;
    std::filesystem::path dir_;
    // Empty when the variable was not set at all, which is a different state from a variable set
    // to an empty text.
    std::optional<std::string> saved_;
};

TEST_F(HardcopyTest, PagesHoldTheMeasuredLinesAndEachIsOneDocument) {
    ASSERT_TRUE(window_layer::write_printer_entry("Office PDF,PDF," + (dir_ / "out.pdf").string()));
    fake.page_info = {2480, 2520, 210, 213, 24};  // 300 dots per inch
    std::string text;
    for (int i = 1; i <= 130; ++i) text += "line " + std::to_string(i) + "\n";
    const HardcopyResult r = hardcopy(fake, "", text);
    // The 10 point font is 42 pixels high at 300 dots per inch, so a page 2520 high holds 2520 /
    // 42 = 60 lines, and 130 lines make pages of 60, 60 and 10.
    const std::int32_t per_page = lines_per_page(2520, font_pixel_height(10, 300));
    EXPECT_EQ(r.lines_per_page, per_page);
    // The literal counts and positions below hold only for 60 lines a page, so the test stops here
    // if that changes.
    ASSERT_EQ(per_page, 60);
    EXPECT_EQ(r.pages, 3);
    EXPECT_TRUE(r.complete);
    const auto begins = fake.of(CallKind::BeginDocument);
    ASSERT_EQ(begins.size(), 3u);
    // An empty title gives the document this name; the second printing below passes its own.
    EXPECT_EQ(begins[0].text, "Hardcopy");
    const auto texts = fake.of(CallKind::Text);
    ASSERT_EQ(texts.size(), 130u);
    EXPECT_EQ(texts[59].points[0].y, 59 * font_pixel_height(10, 300));
    EXPECT_EQ(texts[60].points[0], (window_layer::Point{0, 0}));
    EXPECT_EQ(texts[129].text, "line 130");
    EXPECT_EQ(fake.of(CallKind::EndDocument).size(), 3u);
    // The three documents share one opened printer, which is closed once at the end.
    EXPECT_EQ(fake.of(CallKind::ClosePrinter).size(), 1u);

    // A page that cannot be started stops the printing.
    fake.calls.clear();
    // The recording system lets this many documents begin and then refuses; -1, used further down,
    // lifts the limit.
    fake.documents_left = 1;
    const HardcopyResult cut = hardcopy(fake, "Print", text);
    EXPECT_EQ(cut.pages, 1);
    EXPECT_FALSE(cut.complete);
    EXPECT_EQ(fake.of(CallKind::BeginDocument)[0].text, "Print");
    // The printer is closed also when the printing stops early.
    EXPECT_EQ(fake.of(CallKind::ClosePrinter).size(), 1u);
}

// Print All and Print Selected of the print window say when the hardcopy printed
// nothing or stopped, and are silent when it printed whole.
TEST_F(HardcopyTest, ThePrintWindowsButtonsReportAHardcopyThatFailed) {
    services::reset_message_module();
    TALVUN(0, 5, 2);
    std::vector<std::string> said;
    services::MessageBridge bridge;
    // Only texts shown with kind -1 are collected. The function holds a reference to said, so said
    // has to outlive the binding.
    bridge.show = [&said](std::int32_t kind, std::int32_t, std::string_view text) {
        if (kind == -1) said.emplace_back(text);
        return kind;
    };
    bridge.queue = [](std::int32_t, std::string_view) {};
    services::bind_message_bridge(std::move(bridge));
    TextWindows windows(fake);
    ASSERT_EQ(windows.create_or_rename_print_window("tarvik", 7), 1);
    TextWindow& print = *windows.print_window();
    std::string text;
    for (int i = 1; i <= 130; ++i) text += "line " + std::to_string(i) + "\n";
    windows.print_text(text);
    // The button is found by its label, blanks included, and pressed through a notice with its id,
    // so the test follows the path of a real click without knowing the number.
    auto press_print_all = [&] {
        const TextButton* all = TextWindows::find_button(print, " Print All ");
        ASSERT_NE(all, nullptr);
        windows.handle_notice({.kind = window_layer::NoticeKind::Control, .window = print.frame, .control = all->id, .code = 0});
    };
    auto said_part = [&said](std::string_view part) {
        for (const std::string& line : said)
            if (line.find(part) != std::string::npos) return true;
        return false;
    };
    press_print_all();  // no entry and no system queue
    EXPECT_TRUE(said_part(kNoPrinterMessage)) << testing::PrintToString(said);
    EXPECT_TRUE(fake.of(CallKind::BeginDocument).empty());

    ASSERT_TRUE(window_layer::write_printer_entry("Office PDF,PDF," + (dir_ / "out.pdf").string()));
    // The press above has already looked for a printer and found none, so the lookup has to start
    // afresh to see the entry just written.
    window_layer::reset_default_printer();
    fake.page_info = {2480, 2520, 210, 213, 24};  // 60 lines a page
    said.clear();
    fake.documents_left = 1;
    press_print_all();
    EXPECT_TRUE(said_part("The hardcopy stopped after 1 page(s)")) << testing::PrintToString(said);

    said.clear();
    fake.documents_left = -1;
    fake.calls.clear();
    press_print_all();
    EXPECT_TRUE(said.empty()) << testing::PrintToString(said);
    EXPECT_EQ(fake.of(CallKind::BeginDocument).size(), 3u);
    EXPECT_EQ(fake.of(CallKind::BeginDocument)[0].text, "Print") << "the window's short name names the document";
    services::unbind_message_bridge();
}

TEST_F(HardcopyTest, NoPrinterWithoutAPortOrAnEntry) {
    EXPECT_EQ(hardcopy(fake, "x", "text\n").pages, 0);  // no entry, no system queue
    // An entry is device, driver and port, separated by commas. This one lacks the port, so
    // nothing is printed and the printer is not even opened.
    ASSERT_TRUE(window_layer::write_printer_entry("Office PDF,PDF"));
    window_layer::reset_default_printer();
    EXPECT_EQ(hardcopy(fake, "x", "text\n").pages, 0);
    EXPECT_TRUE(fake.of(CallKind::OpenPrinter).empty());
}

TEST_F(HardcopyTest, PrinterSetUpWritesTheEntryAndACancelKeepsIt) {
    ASSERT_TRUE(window_layer::write_printer_entry("First,PDF,/tmp/first.pdf"));
    // The recording system has no printer answer set yet, which stands for a cancelled dialog.
    // Each check below resets the default printer first, so that it reads the stored entry and not
    // one remembered from before.
    EXPECT_FALSE(printer_setup(fake, 0));  // cancelled
    window_layer::reset_default_printer();
    EXPECT_EQ(window_layer::default_printer(fake)->device, "First");
    fake.printer_answer = window_layer::PrinterSpec{"", "CUPS", ""};  // confirmed without a printer
    EXPECT_FALSE(printer_setup(fake, 0));
    window_layer::reset_default_printer();
    EXPECT_EQ(window_layer::default_printer(fake)->device, "First") << "the entry is kept";
    fake.printer_answer = window_layer::PrinterSpec{"Plot room", "CUPS", "Plot room"};
    EXPECT_TRUE(printer_setup(fake, 0));
    window_layer::reset_default_printer();
    const auto chosen = window_layer::default_printer(fake);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->device, "Plot room");
    EXPECT_EQ(chosen->driver, "CUPS");
}

}  // namespace

namespace {

TEST(ControlWrappers, ListRowsSelectionsAndScrolling) {
    window_test::RecordingWindowSystem fake;
    const window_layer::Handle d = fake.create_dialog("Lists", {200, 200});
    fake.create_control(d, {window_layer::ControlKind::ExtendedList, 10001, {}, {}, ""});
    ControlRef list(fake, d, 10001);
    for (int i = 0; i < 10; ++i) list.add("row " + std::to_string(i));
    // Adding no text adds no row, unlike adding an empty text, so the count stays at 10.
    list.add(std::nullopt);
    EXPECT_EQ(list.count(), 10);
    // The result of an insertion is the number of rows after it, not the position of the new row.
    EXPECT_EQ(list.insert(99, "last"), 11);  // out of range appends
    EXPECT_EQ(list.insert(0, "first"), 12);
    EXPECT_EQ(list.insert(0, std::nullopt), 12);
    // The rows are now "first", "row 0" to "row 9" and "last", at positions 0 to 11, so "row N"
    // stands at N + 1. The selections below depend on this shift.
    EXPECT_EQ(list.row_text(0), "first");
    EXPECT_EQ(list.row_text(11), "last");
    EXPECT_EQ(list.row_text(-1), std::nullopt);
    EXPECT_EQ(list.row_text(12), std::nullopt);

    list.set_selected(3, true);
    list.set_selected(1, true);
    EXPECT_EQ(list.selected_count(), 2);
    EXPECT_EQ(list.next_selected(2), 3);
    EXPECT_EQ(list.next_selected(4), -1);
    // The texts come in the order of the rows, although row 3 was selected before row 1.
    EXPECT_EQ(list.selected_texts(), (std::vector<std::string>{"row 0", "row 2"}));
    list.replace(1, "ROW 0");
    EXPECT_EQ(list.row_text(1), "ROW 0");
    EXPECT_FALSE(list.is_selected(1));  // the replaced row is a new row
    EXPECT_TRUE(list.is_selected(3));
    // Position -1 addresses all rows at once, here to select the 12 of them and then to clear
    // them.
    list.set_selected(-1, true);
    EXPECT_EQ(list.selected_count(), 12);
    list.set_selected(-1, false);
    EXPECT_EQ(list.current(), -1);
    list.select_text("row 4");
    EXPECT_EQ(list.current(), 5);
    list.select_text("row");  // no exact match: unchanged
    EXPECT_EQ(list.current(), 5);
    // A blank text clears the selection, whereas a text that matches no row leaves it alone.
    list.select_text("  ");
    EXPECT_EQ(list.current(), -1);
    list.set_current(2);
    EXPECT_EQ(list.current(), 2);
    list.set_current(-1);
    EXPECT_EQ(list.current(), -1);

    // Ten rows and five visible: row 8 cannot be the top row, row 5 is.
    while (list.count() > 10) list.remove(0);
    list.scroll(8);
    EXPECT_EQ((fake.top_items[{d, 10001}]), 5);
    list.scroll(2);
    EXPECT_EQ((fake.top_items[{d, 10001}]), 2);
    list.reset();
    EXPECT_EQ(list.count(), 0);

    // A missing control reads as empty.
    ControlRef none(fake, d, 4711);
    // Adding to a control that does not exist has no effect and raises no error. Texts read as no
    // value, the count as 0, and a removal reports false.
    none.add("x");
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(none.window_text(), std::nullopt);
    EXPECT_EQ(none.selected_text(), std::nullopt);
    EXPECT_FALSE(none.remove(0));
}

TEST(ControlWrappers, TextsAndChecks) {
    window_test::RecordingWindowSystem fake;
    const window_layer::Handle d = fake.create_dialog("Texts", {200, 200});
    fake.create_control(d, {window_layer::ControlKind::Edit, 10001, {}, {}, ""});
    fake.create_control(d, {window_layer::ControlKind::CheckBox, 10002, {}, {}, "On"});
    ControlRef edit(fake, d, 10001), box(fake, d, 10002);
    // An edit field that holds nothing gives no value, not an empty text, so callers have one test
    // for "nothing entered".
    EXPECT_EQ(edit.window_text(), std::nullopt);
    fake.set_text(d, 10001, "MODEL");
    EXPECT_EQ(edit.window_text(), "MODEL");
    fake.selections_text[{d, 10001}] = "DEL";
    EXPECT_EQ(edit.selected_text(), "DEL");
    // Any number other than zero checks the box, and the state reads back as a plain yes or no.
    box.set_check(7);
    EXPECT_TRUE(box.check());
    box.set_check(0);
    EXPECT_FALSE(box.check());
}

}  // namespace
