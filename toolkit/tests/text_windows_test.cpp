// toolkit/tests/text_windows_test.cpp
//
// Text windows and the print window against the recording window system: the append
// rule with its limit, the print window's buttons, Stop until the next print job, the
// table of ten windows, and a closed window made again at its last rectangle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "toolkit/core/hooks.hpp"
#include "toolkit/core/strings.hpp"
#include "toolkit/linemode/output_queue.hpp"
#include "toolkit/window/text_windows.hpp"
#include "window/layer/tests/recording_window_system.hpp"

namespace {

using namespace toolkit;
using window_layer::Notice;
using window_layer::NoticeKind;

// Lines of ten characters (nine and a line end), `count` of them.
std::string lines(std::size_t count, char fill = 'a') {
    std::string s;
    for (std::size_t i = 0; i < count; ++i) s += std::string(9, fill) + "\n";
    return s;
}

TEST(TextWindowAppend, KeepsTheLimitByDroppingTheFirstHalfUpToALineEnd) {
    struct Case {
        const char* name;
        std::string old_text;
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    const std::string old = lines(1500, 'o');  // 15000 characters
    const std::string added = lines(2000, 'n');  // 20000 characters
    const Case cases[] = {
        {"an empty area takes the text", "", "abc\n", 30000, "abc\n"},
        {"within the limit the text is added", "ab\n", "cd\n", 10, "ab\ncd\n"},
        // 15000 + 20000 > 30000: the first line end at or after 7500 ends at 7509.
        {"over the limit the first half goes", old, added, 30000, old.substr(7510) + added},
        {"a text at least the limit replaces all", "old\n", std::string(30, 'x'), 30, std::string(30, 'x')},
        {"no trimming without a limit", old, added, 0, old + added},
        {"no line end after the middle drops all", "abcdef\nghijklmnop", "q", 17, "q"},
        {"carriage returns before line feeds go", "a\n", "b\r\nc\rd\n", 0, "a\nb\nc\rd\n"},
    };
    for (const Case& c : cases) {
        std::string content = c.old_text;
        const TextChange change = append_text(content, c.text, c.limit);
        EXPECT_EQ(content, c.expected) << c.name;
        // The change, which is all a text area is given, makes the same text of the old.
        ASSERT_LE(change.dropped, c.old_text.size()) << c.name;
        ASSERT_LE(change.added, content.size()) << c.name;
        EXPECT_EQ(c.old_text.substr(change.dropped) + content.substr(content.size() - change.added), content) << c.name;
    }
}

TEST(TextWindowLayout, ButtonsStandBelowTheTextAreaOnlyWhenFourLinesFit) {
    const CharSize font{6, 13};
    const std::vector<std::string> labels{" Clear ", " Stop "};
    // 4 lines: (h - 8 - 21) / 13 >= 4 needs h >= 81.
    TextWindowLayout tall = lay_out_text_window(400, 81, labels, font);
    EXPECT_EQ(tall.text_area, (ScreenRect{0, 0, 400, 81 - 8 - 21}));
    ASSERT_EQ(tall.buttons.size(), 2u);
    EXPECT_EQ(tall.buttons[0], (ScreenRect{4, 56, 7 * 6 + 10, 21}));
    EXPECT_EQ(tall.buttons[1], (ScreenRect{4 + 52 + 4, 56, 6 * 6 + 10, 21}));
    TextWindowLayout low = lay_out_text_window(400, 80, labels, font);
    EXPECT_EQ(low.text_area, (ScreenRect{0, 0, 400, 80}));
    EXPECT_TRUE(low.buttons.empty());
    EXPECT_EQ(lay_out_text_window(400, 300, {}, font).text_area, (ScreenRect{0, 0, 400, 300}));
}

class PrintWindowTest : public ::testing::Test {
protected:
    window_test::RecordingWindowSystem fake;
    TextWindows windows{fake};
    std::vector<std::pair<std::string, std::string>> printed;

    void SetUp() override {
        windows.hardcopy = [this](std::string_view doc, std::string_view text) {
            printed.emplace_back(std::string(doc), std::string(text));
        };
        ASSERT_EQ(windows.create_or_rename_print_window("tarvik", 7), 1);
        ASSERT_NE(windows.print_window(), nullptr);
    }
    TextWindow& print() { return *windows.print_window(); }
    void press(const char* label) {
        TextButton* b = TextWindows::find_button(print(), label);
        ASSERT_NE(b, nullptr) << label;
        EXPECT_TRUE(windows.handle_notice(
            {.kind = NoticeKind::Control, .window = print().frame, .control = b->id, .code = 0}));
    }
    std::string shown_text() { return fake.text(print().frame, kTextAreaId); }
};

TEST_F(PrintWindowTest, IsMadeWithItsFourButtonsAndRenamedLater) {
    TextWindow& w = print();
    EXPECT_EQ(w.short_name, "Print");
    EXPECT_EQ(w.caption, "tarvik");
    EXPECT_EQ(w.icon, "PRINTWIN");
    EXPECT_EQ(w.limit, kPrintTextLimit);
    EXPECT_EQ(w.columns, 80);
    EXPECT_EQ(w.rows, 24);
    ASSERT_EQ(w.buttons.size(), 4u);
    const char* labels[] = {" Clear ", " Stop ", " Print All ", " Print Selected "};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(w.buttons[i].label, labels[i]);
        EXPECT_EQ(w.buttons[i].id, 1000 + static_cast<int>(i));
        EXPECT_NE(fake.control(w.frame, w.buttons[i].id), nullptr);
    }
    EXPECT_EQ(w.buttons[1].tooltip, "Stop adding text to window");
    ASSERT_NE(fake.control(w.frame, kTextAreaId), nullptr);
    EXPECT_EQ(fake.control(w.frame, kTextAreaId)->spec.kind, window_layer::ControlKind::MultiLineEdit);
    EXPECT_FALSE(w.shown);  // hidden until the first text

    windows.print_text("one");
    EXPECT_EQ(windows.create_or_rename_print_window("model A", 0), 1);
    EXPECT_EQ(windows.count(), 1u);
    EXPECT_EQ(print().caption, "model A    Print");
    EXPECT_EQ(shown_text(), "one\n");  // the renamed frame keeps its text
    EXPECT_TRUE(TextWindows::find_button(print(), " print all ") != nullptr);
    EXPECT_EQ(TextWindows::find_button(print(), "Print"), nullptr);
}

TEST_F(PrintWindowTest, PrintTextAnswersAndAddsLineEnds) {
    windows.begin_print_output();
    EXPECT_EQ(windows.print_text(std::nullopt), 1);
    EXPECT_EQ(shown_text(), "");
    EXPECT_EQ(windows.print_text("first"), 1);
    EXPECT_EQ(windows.print_text("second\n"), 1);
    EXPECT_EQ(windows.print_text(""), 1);
    EXPECT_EQ(shown_text(), "first\nsecond\n\n");
    EXPECT_TRUE((fake.read_only[{print().frame, kTextAreaId}]));
    EXPECT_EQ((fake.last_line_shown[{print().frame, kTextAreaId}]), 3);
    EXPECT_TRUE(print().shown);
    EXPECT_TRUE(print().trimming);
    // The window opened for output leaves the keys where they were.
    EXPECT_TRUE(fake.dialog_shown[print().frame]);
    EXPECT_TRUE(fake.activations.empty());
    EXPECT_EQ(windows.query_stop(), 1);

    window_test::RecordingWindowSystem other;
    TextWindows none(other);
    EXPECT_EQ(none.create_or_rename_print_window("tarvik", 0), 1);  // no owner: no window
    EXPECT_EQ(none.print_window(), nullptr);
    EXPECT_EQ(none.print_text("lost"), 0);
    EXPECT_EQ(none.query_stop(), 0);
}

// A long print adds its lines to the text area one by one, without setting its whole
// text again; passing the limit drops the first half there too, as in the content.
TEST_F(PrintWindowTest, ALongPrintAddsItsLinesAndTrimsAtTheLimitOnly) {
    windows.begin_print_output();
    const std::string line(99, 'x');
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(windows.print_text(std::to_string(i) + line), 1);
    EXPECT_LE(print().content.size(), kPrintTextLimit);
    EXPECT_EQ(print().content.substr(print().content.size() - 103), "999" + line + "\n");
    EXPECT_EQ(shown_text(), print().content);
    const std::pair<window_layer::Handle, std::int32_t> area{print().frame, kTextAreaId};
    EXPECT_LE(fake.texts_set[area], 1) << "the whole text is set at most once, when the frame is made";
    EXPECT_GE(fake.texts_appended[area], 999);
}

TEST_F(PrintWindowTest, TheToolkitsScreenPrintLinesArriveWhenBound) {
    UxMsgLineF("before binding");
    bind_print_window(&windows);
    UxMsgLineF("report line   ");
    UxMsgLineF("second");
    bind_print_window(nullptr);
    UxMsgLineF("after unbinding");
    EXPECT_EQ(print().content, "report line\nsecond\n");
}

TEST_F(PrintWindowTest, StopHoldsUntilTheNextPrintJob) {
    windows.begin_print_output();
    windows.print_text("kept");
    press(" Stop ");
    EXPECT_EQ(windows.print_text("dropped"), 2);
    EXPECT_EQ(windows.query_stop(), 2);
    EXPECT_EQ(shown_text(), "kept\n");
    windows.begin_print_output();
    EXPECT_EQ(windows.print_text("next job"), 1);
    EXPECT_EQ(shown_text(), "kept\nnext job\n");

    // A press on Stop held by busy mode stops at once; it does not stop the next job.
    fake.begin_busy(print().frame, print().buttons[1].id);
    fake.stop = true;
    EXPECT_EQ(windows.query_stop(), 2);
    EXPECT_EQ(windows.print_text("dropped"), 2);
    windows.begin_print_output();
    EXPECT_EQ(windows.print_text("after"), 1);
    EXPECT_EQ(shown_text(), "kept\nnext job\nafter\n");
}

TEST_F(PrintWindowTest, ClearAndTheHardcopyButtons) {
    windows.print_text("0123456789 and more");
    press(" Print Selected ");  // nothing selected: nothing printed
    EXPECT_TRUE(printed.empty());
    fake.selections_text[{print().frame, kTextAreaId}] = "0123456789";
    press(" Print Selected ");
    press(" Print All ");
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0], (std::pair<std::string, std::string>{"Print", "0123456789"}));
    EXPECT_EQ(printed[1].second, "0123456789 and more\n");
    press(" Clear ");
    EXPECT_EQ(shown_text(), "");
    EXPECT_EQ(print().content, "");
}

TEST_F(PrintWindowTest, AClosedWindowComesBackAtItsLastRectangle) {
    windows.print_text("before");
    const window_layer::Handle first = print().frame;
    fake.dialog_places[first] = {{300, 200}, {500, 400}};  // the user moved it
    EXPECT_TRUE(windows.handle_notice({.kind = NoticeKind::CloseRequest, .window = first}));
    EXPECT_EQ(print().frame, 0);
    EXPECT_EQ(fake.dialogs.count(first), 0u);
    EXPECT_EQ(print().saved, (ScreenRect{300, 200, 500, 400}));

    EXPECT_EQ(windows.print_text("after"), 1);
    const window_layer::Handle again = print().frame;
    ASSERT_NE(again, 0);
    EXPECT_NE(again, first);
    EXPECT_EQ(fake.dialog_places[again], (std::pair<window_layer::Point, window_layer::Size>{{300, 200}, {500, 400}}));
    EXPECT_EQ(shown_text(), "before\nafter\n");
    EXPECT_TRUE(print().shown);
    EXPECT_EQ(fake.control(again, 1001)->spec.text, " Stop ");
}

TEST(TextWindows, TenAtMostAndTenButtonsAtMost) {
    window_test::RecordingWindowSystem fake;
    TextWindows windows(fake);
    auto nothing = [](TextWindow&) {};
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(windows.register_button("B" + std::to_string(i), "", nothing));
    EXPECT_FALSE(windows.register_button("B10", "", nothing));
    TextWindow* first = windows.make("one", "One", "", 0, 0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->buttons.size(), 10u);
    EXPECT_EQ(first->buttons.back().id, 1009);
    EXPECT_EQ(first->limit, kDefaultTextLimit);
    EXPECT_FALSE(windows.register_button("", "", nothing));
    EXPECT_FALSE(windows.register_button("No handler", "", nullptr));
    for (int i = 1; i < 10; ++i) ASSERT_NE(windows.make("w", "W", "", 80, 24, 0), nullptr);
    EXPECT_TRUE(windows.register_button("Late", "", nothing));
    EXPECT_EQ(windows.make("eleventh", "Eleventh", "", 80, 24, 0), nullptr);
    EXPECT_EQ(windows.count(), 10u);
    EXPECT_EQ(fake.dialogs.size(), 10u);
    // A notice of a window that is not a text window is not theirs.
    EXPECT_FALSE(windows.handle_notice({.kind = NoticeKind::CloseRequest, .window = 9999}));
}

TEST(TextWindows, StackingPilesThemFromTheScreensBottom) {
    window_test::RecordingWindowSystem fake;
    TextWindows windows(fake);
    TextWindow* a = windows.make("a", "A", "", 80, 24, 0);
    TextWindow* b = windows.make("b", "B", "", 40, 10, 0);
    windows.stack();
    EXPECT_EQ(a->saved.x, 0);
    EXPECT_EQ(a->saved.y + a->saved.height, 768);
    EXPECT_EQ(b->saved.y, 768 - 2 * b->saved.height);
    EXPECT_GT(a->saved.width, b->saved.width);
    EXPECT_EQ(fake.dialog_places[b->frame].first, (window_layer::Point{0, b->saved.y}));
}

// The print window is made at zero size: stacking and every later resize lay its text
// area and buttons out for the size it has then.
TEST_F(PrintWindowTest, StackingAndResizingLayTheWindowOut) {
    TextWindow& w = print();
    const window_layer::Handle frame = w.frame;
    auto text_area = [&] { return fake.placements[frame][kTextAreaId]; };
    EXPECT_TRUE(fake.control(frame, kTextAreaId)->spec.fixed_pitch) << "the print's columns line up";
    windows.stack();
    ASSERT_GT(w.saved.width, 100);
    EXPECT_EQ(text_area().size.width, w.saved.width);
    EXPECT_GT(text_area().size.height, w.saved.height / 2) << "the text area fills the window above the buttons";
    const std::int32_t first = w.buttons.front().id;
    EXPECT_EQ(fake.placements[frame][first].position.y, text_area().size.height + 4);
    EXPECT_TRUE(windows.handle_notice({.kind = NoticeKind::Resized, .window = frame, .size = {700, 400}}));
    EXPECT_EQ(text_area().size.width, 700);
    EXPECT_EQ(fake.placements[frame][first].position.y + fake.placements[frame][first].size.height + 4, 400);
}

// The running text windows route the screen prints while they run, and line mode's
// hooks and answers are back once they stop.
TEST(RunningTextWindows, RouteThePrintsWhileTheyRunAndPutLineModeBack) {
    window_test::RecordingWindowSystem fake;
    services::reset_message_module();
    TALVUN(0, 5, 2);
    std::vector<std::string> said;
    services::MessageBridge bridge;
    bridge.show = [&said](std::int32_t kind, std::int32_t, std::string_view text) {
        if (kind == -1) said.emplace_back(text);
        return kind;
    };
    bridge.queue = [](std::int32_t, std::string_view) {};
    services::bind_message_bridge(std::move(bridge));
    int begun = 0, ended = 0;
    toolkit::hooks().interrupt_begin = [&begun](std::string_view) { ++begun; };
    toolkit::hooks().interrupt_end = [&ended] { ++ended; };
    toolkit::hooks().pager_reset = {};
    const window_layer::Handle owner = fake.create_dialog("main", {600, 350});
    TextWindows& windows = start_text_windows(fake, owner, "TARVIK");
    ASSERT_EQ(running_text_windows(), &windows);
    TextWindow* print = windows.print_window();
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->caption, "TARVIK");
    EXPECT_EQ(print->saved.y + print->saved.height, 768) << "stacked at the screen's bottom";
    EXPECT_FALSE(print->shown) << "hidden until the first print";

    // Outside a command the print leaves the pending input alone (no callback is
    // entered from within a print); inside one, busy mode holds the user's input and
    // the print runs the rest between its lines.
    fake.post_notice({.kind = NoticeKind::User, .window = owner});
    UxMsgLineF("outside");
    EXPECT_EQ(fake.pending(), 1u);

    // A command: a print job begins, busy mode holds input with the Stop button.
    toolkit::hooks().pager_reset();
    toolkit::hooks().interrupt_begin("");
    EXPECT_EQ(begun, 1) << "line mode's hook still runs";
    EXPECT_TRUE(fake.busy);
    UxMsgLineF("a line");
    EXPECT_EQ(fake.pending(), 0u);
    EXPECT_EQ(print->content, "outside\na line\n");
    EXPECT_TRUE(print->shown);
    EXPECT_EQ(UxPrintPager(), 1);
    fake.stop = true;  // the press on Stop while the command runs
    EXPECT_TRUE(UxPrintWindowStopped());
    EXPECT_EQ(UxPrintPager(), 2);
    UxMsgLineF("after stop");
    EXPECT_EQ(print->content, "outside\na line\n");
    EXPECT_TRUE(said.empty());
    toolkit::hooks().interrupt_end();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(fake.busy);
    ASSERT_EQ(said.size(), 1u) << "the stopped print says so once";
    EXPECT_NE(said[0].find(kPrintStoppedMessage), std::string::npos) << said[0];
    toolkit::hooks().interrupt_begin("");
    toolkit::hooks().interrupt_end();
    EXPECT_EQ(said.size(), 1u);
    toolkit::hooks().pager_reset();  // the next command prints again
    EXPECT_FALSE(UxPrintWindowStopped());

    EXPECT_FALSE(text_window_notice({.kind = NoticeKind::CloseRequest, .window = owner}));
    EXPECT_TRUE(text_window_notice({.kind = NoticeKind::CloseRequest, .window = print->frame}));
    EXPECT_EQ(print->frame, 0);

    stop_text_windows();
    EXPECT_EQ(running_text_windows(), nullptr);
    EXPECT_FALSE(toolkit::hooks().pager_reset);
    toolkit::hooks().interrupt_begin("");
    EXPECT_EQ(begun, 3);
    EXPECT_FALSE(fake.busy);
    EXPECT_FALSE(UxPrintWindowStopped());
    EXPECT_EQ(UxPrintPager(), 1);
    UxMsgLineF("line mode");  // shown nowhere
    EXPECT_FALSE(text_window_notice({.kind = NoticeKind::CloseRequest, .window = 1}));
    toolkit::hooks() = toolkit::ToolkitHooks{};
    services::unbind_message_bridge();
}

}  // namespace
