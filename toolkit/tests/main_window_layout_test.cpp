// toolkit/tests/main_window_layout_test.cpp
//
// The main window's arithmetic from given units: its first place by the screen, the
// units measured from two fonts, the identifier counter, the tool-bar row with its
// groups and gaps, the text area, the command panel, the graphics hand-over and the
// rules of the command panel and of picking.
#include <gtest/gtest.h>

#include <ostream>

#include "toolkit/window/main_window_layout.hpp"

namespace toolkit {
inline void PrintTo(const WindowRect& r, std::ostream* os) {
    *os << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}
}  // namespace toolkit

namespace {

using namespace toolkit;

TEST(MainWindowLayout, FirstPlaceFollowsTheScreenWidth) {
    struct Case {
        std::int32_t screen;
        WindowRect rect;
    };
    const Case cases[] = {
        {1280, {204, 0, 600, 350}}, {1024, {204, 0, 600, 350}}, {1023, {154, 0, 600, 350}},
        {800, {154, 0, 600, 350}},  {640, {104, 0, 536, 300}},  {0, {204, 0, 600, 350}},
    };
    for (const Case& c : cases) EXPECT_EQ(main_window_placement(c.screen), c.rect) << c.screen;
}

TEST(MainWindowLayout, UnitsComeFromTheLargerMeasureOrStayInitial) {
    const LayoutUnits u = measure_units({8, 16, 23}, {9, 15, 21});
    EXPECT_EQ(u.char_width, 9);
    EXPECT_EQ(u.row_height, 24);
    EXPECT_DOUBLE_EQ(u.line_factor, 18.0 / 24.0);
    EXPECT_EQ(u.right_margin(), 12);
    EXPECT_EQ(u.bottom_margin(), 27);
    const LayoutUnits failed = measure_units({0, 0, 0}, {9, 15, 21});
    EXPECT_EQ(failed.char_width, 7);
    EXPECT_EQ(failed.row_height, 21);
    EXPECT_DOUBLE_EQ(failed.line_factor, 0.6);
    EXPECT_EQ(units_to_pixels(2.5, 7), 17);
    EXPECT_EQ(units_to_pixels(0.01, 7), 1);
    ControlIdentifiers ids;
    EXPECT_EQ(ids.next(), 10001);
    EXPECT_EQ(ids.next(), 10002);
}

MainLayoutInput window_600_by_350() {
    MainLayoutInput in;
    in.client = {0, 0, 600, 350};
    in.bitmap_width = 24;
    in.bitmap_height = 22;
    in.toolbars = {{{10001, true}, {10002, false}, {10003, true}}};
    return in;
}

std::vector<std::pair<std::int32_t, std::int32_t>> shown_x(const MainLayout& l) {
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (const PlacedControl& p : l.toolbar)
        if (p.shown) out.emplace_back(p.id, p.rect.x);
    return out;
}

TEST(MainWindowLayout, ToolBarGroupsAreSeparatedByGapsAndHiddenButtonsTakeNoRoom) {
    MainLayoutInput in = window_600_by_350();
    const MainLayout l = lay_out_main_window(in);
    using V = std::vector<std::pair<std::int32_t, std::int32_t>>;
    EXPECT_EQ(shown_x(l), (V{{980, 7}, {979, 38}, {981, 62}, {993, 93}, {994, 117}, {995, 141}, {10001, 172},
                             {10003, 196}}));
    // Without the clipboard buttons the tool bar's buttons move left by their room.
    in.no_clipboard_toolbar = true;
    EXPECT_EQ(shown_x(lay_out_main_window(in)), (V{{980, 7}, {979, 38}, {981, 62}, {10001, 93}, {10003, 117}}));
    // The close button only while a command input file is open.
    in.command_file_open = true;
    EXPECT_EQ(shown_x(lay_out_main_window(in))[3], (std::pair<std::int32_t, std::int32_t>{982, 86}));
    // A button that would pass the text area's right edge is hidden.
    in.client.width = 130;
    const MainLayout narrow = lay_out_main_window(in);
    std::size_t hidden_for_room = 0;
    for (const PlacedControl& p : narrow.toolbar) {
        if (p.shown) {
            EXPECT_LE(p.rect.x + p.rect.width, 7 + narrow.text_area.width) << p.id;
        } else if (p.id == 10001) {
            ++hidden_for_room;
        }
    }
    EXPECT_EQ(hidden_for_room, 1u);
}

TEST(MainWindowLayout, TextAreaAndCommandPanel) {
    MainLayoutInput in = window_600_by_350();
    EXPECT_EQ(lay_out_main_window(in).text_area, (WindowRect{7, 35, 586, 308}));
    in.command_mode = true;
    const MainLayout l = lay_out_main_window(in);
    // Panel: buttons 24 wide, the list 87 wide, the label 13 and the input line 21 high.
    EXPECT_EQ(l.text_area, (WindowRect{7, 35, 430, 274}));
    EXPECT_EQ(l.prompt_label, (WindowRect{7, 316, 430, 13}));
    EXPECT_EQ(l.input_line, (WindowRect{7, 329, 430, 21}));
    ASSERT_EQ(l.panel_buttons.size(), 8u);
    EXPECT_EQ(l.panel_buttons[0].rect, (WindowRect{444, 7, 24, 21}));
    EXPECT_EQ(l.panel_buttons[5].rect, (WindowRect{475, 63, 24, 21}));
    EXPECT_FALSE(l.panel_buttons[6].shown);  // "@" and "@1" only with a command input file
    EXPECT_EQ(l.command_list, (WindowRect{506, 7, 87, 343}));
    in.command_file_open = true;
    EXPECT_TRUE(lay_out_main_window(in).panel_buttons[7].shown);
    // A list whose longest line needs more than 12 characters is as wide as it needs,
    // the text area giving the room; one that needs less keeps its 12 characters.
    in.command_list_needs = 120;
    const MainLayout wide = lay_out_main_window(in);
    EXPECT_EQ(wide.command_list, (WindowRect{473, 7, 120, 343}));
    EXPECT_EQ(wide.text_area.width, 430 - 33);
    EXPECT_EQ(wide.panel_buttons[0].rect.x, 444 - 33);
    in.command_list_needs = 40;
    EXPECT_EQ(lay_out_main_window(in).command_list.width, 87);
    EXPECT_EQ(hand_over_space({}, true, 120).width, hand_over_space({}, true).width + 33);
}

TEST(MainWindowLayout, TheGraphicsAreaIsSquareAboveThreeRowsOfText) {
    MainLayoutInput in = window_600_by_350();
    in.graphics = true;
    in.client = {0, 0, 800, 700};
    const MainLayout l = lay_out_main_window(in);
    // 800 - 14 wide, 700 - 28 - 63 - 28 high: cut to a square of 581.
    EXPECT_EQ(l.graphics_area, (WindowRect{7, 35, 581, 581}));
    EXPECT_EQ(l.text_area, (WindowRect{7, 623, 786, 63}));
    in.client = {0, 0, 500, 900};  // higher than wide: the difference goes to the text
    const MainLayout tall = lay_out_main_window(in);
    EXPECT_EQ(tall.graphics_area, (WindowRect{7, 35, 486, 486}));
    EXPECT_EQ(tall.text_area.height, 63 + (900 - 28 - 63 - 28) - 486);
}

TEST(MainWindowLayout, HandOverMakesRoomForTheGraphicsOnTheScreen) {
    const LayoutUnits u;
    const HandOverSpace plain = hand_over_space(u, false);
    EXPECT_EQ(plain.width, 14);
    EXPECT_EQ(plain.height, 109);
    const HandOverSpace panel = hand_over_space(u, true);
    EXPECT_EQ(panel.width, 156);
    EXPECT_EQ(panel.height, 109 + 21 + 13 + 7);
    // 0.7 of the screen's height bounds the side: 716 on 1280 x 1024.
    EXPECT_EQ(hand_over_window({204, 30, 600, 350}, {0, 0, 1280, 1024}, plain), (WindowRect{10, 10, 730, 825}));
    // 640 x 480: the side is 0.7 of the height (336); the window stays 10 pixels inside.
    EXPECT_EQ(hand_over_window({104, 0, 536, 300}, {0, 0, 640, 480}, plain), (WindowRect{10, 10, 536, 445}));
}

TEST(MainWindowLayout, PickWobbleAndCommandPanelRules) {
    struct Pick {
        std::int32_t dx, dy, press_keys, release_keys;
        bool pick;
    };
    for (const Pick& p : {Pick{0, 0, 1, 1, true}, Pick{2, 2, 2, 2, true}, Pick{-2, -2, 3, 3, true},
                          Pick{3, 0, 1, 1, false}, Pick{0, 3, 1, 1, false}, Pick{0, 0, 1, 2, false}})
        EXPECT_EQ(counts_as_pick(100, 100, p.press_keys, 100 + p.dx, 100 + p.dy, p.release_keys), p.pick)
            << p.dx << " " << p.dy;
    EXPECT_TRUE(executes_now("DISPLAY MODEL\n"));
    EXPECT_FALSE(executes_now("DISPLAY MODEL"));
    EXPECT_FALSE(executes_now(""));
    EXPECT_EQ(command_list_lines({"ASSIGN", "exit", "PRINT"}),
              (std::vector<std::string>{"ASSIGN", "PRINT", "- - - - - -", "exit"}));
    EXPECT_EQ(command_list_lines({"ASSIGN", "EX"}), (std::vector<std::string>{"ASSIGN", "EX"}));
    EXPECT_FALSE(executable_list_line("- - - - - -"));
    EXPECT_TRUE(executable_list_line("PRINT"));
    EXPECT_EQ(status_list_tooltip("TARVIK"), "Status List for TARVIK");
    EXPECT_EQ(status_list_tooltip("brexo manager"), "BREXO Status Lists");
    EXPECT_EQ(status_list_tooltip(""), "BREXO Status Lists");
}

}  // namespace
