// toolkit/window/main_window_layout.cpp
//
// Placement, units, layout, graphics hand-over and the command-panel rules of the
// main window.
#include "toolkit/window/main_window_layout.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace toolkit {
namespace {

// Computes rectangles, sizes, texts and yes/no answers from the arguments alone; no call touches a
// window or leaves state behind for the next. Font measures become LayoutUnits, which panel_sizes
// turns into the panel's dimensions for both the layout and the hand-over space, so the two follow
// the same numbers. The result of hand_over_space is meant for hand_over_window, which sizes the
// outer window around a square graphics area. The command list's rules meet in the separator line:
// one function inserts it and another refuses to execute it.
constexpr std::string_view kStatusTooltip = "Status List for ";
constexpr std::string_view kFamilyStatusTooltip = "BREXO Status Lists";
constexpr std::string_view kFamilyManager = "BREXO MANAGER";
constexpr std::string_view kExitWord = "EXIT";

bool same_letters(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // toupper is undefined for negative values other than EOF, hence the cast of a
               // possibly signed char.
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

std::int32_t truncated(double v) { return static_cast<std::int32_t>(v); }

// The command panel's sizes from the units.
struct PanelSizes {
    std::int32_t button_width, button_height, list_width, prompt_height, input_height;
};
// The command list is 12 characters wide, or as wide as its longest line needs.
PanelSizes panel_sizes(const LayoutUnits& u, std::int32_t list_needs = 0) {
    return {2 * u.char_width + kExtraButtonWidth, u.row_height,
            std::max(kCommandListChars * u.char_width + kControlPadding, list_needs),
            truncated(u.row_height * u.line_factor + 1), truncated(2 * kControlPadding + u.row_height * u.line_factor + 3)};
}

}  // namespace

WindowRect main_window_placement(std::int32_t screen_width) {
    if (screen_width <= 0) screen_width = 1024;
    if (screen_width >= 1024) return {204, 0, 600, 350};
    if (screen_width >= 800) return {154, 0, 600, 350};
    // A 640 pixel screen gives min(536, 600) = 536, so the window ends at the screen's right edge.
    return {104, 0, std::min(screen_width - 104, 600), 300};
}

LayoutUnits measure_units(const FontMeasure& dialog_font, const FontMeasure& fixed_font) {
    LayoutUnits u;
    const bool measured = dialog_font.char_width > 0 && fixed_font.char_width > 0 && dialog_font.client_height > 0 &&
                          fixed_font.client_height > 0;
    // One failed measure discards the others too, so units from different sources never mix; it
    // also keeps the divisor below above zero.
    if (!measured) return u;
    u.char_width = std::max(dialog_font.char_width, fixed_font.char_width);
    u.row_height = std::max(dialog_font.client_height, fixed_font.client_height) + 1;
    // The 2.0 makes this a floating-point division. Text height 13 and client height 20 give 15 /
    // 21, about 0.71.
    u.line_factor = (std::max(dialog_font.text_height, fixed_font.text_height) + 2.0) / u.row_height;
    return u;
}

std::int32_t units_to_pixels(double units, std::int32_t unit) { return std::max(truncated(units * unit), 1); }

MainLayout lay_out_main_window(const MainLayoutInput& in) {
    MainLayout out;
    const LayoutUnits& u = in.units;
    const PanelSizes p = panel_sizes(u, in.command_list_needs);
    const WindowRect& c = in.client;
    // Two button columns, the list and three gaps: 48 + 21 + 87 = 156 with the initial units.
    const std::int32_t panel_width = in.command_mode ? 2 * p.button_width + 3 * kMarginH + p.list_width : 0;
    const std::int32_t panel_rows = in.command_mode ? p.prompt_height + p.input_height : 0;

    // The tool-bar row: groups of buttons, each followed by a gap when it shows any.
    struct Slot {
        std::int32_t id;
        bool shown;
    };
    std::vector<std::vector<Slot>> groups;
    if (in.status_button) groups.push_back({{kStatusListButton, true}});
    const bool linemode = !in.no_linemode_toolbar;
    groups.push_back({{kCommandModeToggle, linemode},
                      {kReadCommandFile, linemode},
                      {kCloseCommandFile, linemode && in.command_file_open}});
    const bool clipboard = !in.no_clipboard_toolbar;
    groups.push_back({{kCut, clipboard}, {kCopy, clipboard}, {kPaste, clipboard}});
    for (const auto& bar : in.toolbars) {
        std::vector<Slot> group;
        for (const auto& b : bar) group.push_back({b.id, b.shown});
        groups.push_back(std::move(group));
    }
    // Decided before the width test further down, so the row keeps its height even if none of its
    // buttons fits.
    bool row = false;
    for (const auto& group : groups)
        for (const Slot& slot : group) row = row || slot.shown;

    // The text area (and the graphics area) below the row.
    const std::int32_t top = c.y + kMarginV + (row ? p.button_height + kMarginV : 0);
    const std::int32_t row_height = row ? p.button_height + kMarginV : 0;
    std::int32_t list_width = p.list_width;
    if (!in.graphics) {
        // For a 600 by 350 client with command mode and a tool-bar row, the text area is 430 by
        // 274 at y 35; prompt and input line then end exactly at 350.
        out.text_area = {c.x + kMarginH, top, c.width - 2 * kMarginH - panel_width,
                         c.height - 2 * kMarginV - row_height - panel_rows};
    } else {
        std::int32_t gw = c.width - 2 * kMarginH - panel_width;
        // Three text rows stay reserved below the graphics area.
        std::int32_t gh = c.height - 4 * kMarginV - 3 * u.row_height - row_height - panel_rows;
        std::int32_t extra = 0;
        // The graphics area is kept square by cutting the longer side. Spare height goes to the
        // text area, spare width to the command list, or stays empty without command mode. A 430
        // by 197 space becomes 197 by 197 and the list grows by 233.
        if (gh > gw) {
            extra = gh - gw;
            gh = gw;
        } else if (gw > gh) {
            if (in.command_mode) list_width += gw - gh;
            gw = gh;
        }
        out.graphics_area = {c.x + kMarginH, top, gw, gh};
        out.text_area = {c.x + kMarginH, top + gh + kMarginV, c.width - 2 * kMarginH, 3 * u.row_height + extra};
    }

    // Place the row's buttons; one that would pass the text area's width is hidden.
    std::int32_t x = c.x + kMarginH;
    const std::int32_t right = c.x + kMarginH + out.text_area.width;
    for (const auto& group : groups) {
        bool any = false;
        for (const Slot& slot : group) {
            PlacedControl placed{slot.id, slot.shown, {x, c.y + kMarginV, in.bitmap_width, in.bitmap_height}};
            // A hidden button does not advance x, so it leaves no hole. As x never shrinks and the
            // buttons are equally wide, once one fails to fit, no later one does.
            if (placed.shown && x + in.bitmap_width > right) placed.shown = false;
            if (placed.shown) x += in.bitmap_width;
            any = any || placed.shown;
            out.toolbar.push_back(placed);
        }
        if (any) x += kMarginH;
    }

    // The command panel.
    out.panel_shown = in.command_mode;
    const WindowRect& beside = in.graphics ? out.graphics_area : out.text_area;
    out.prompt_label = {out.text_area.x, out.text_area.y + out.text_area.height + kMarginV, out.text_area.width,
                        p.prompt_height};
    out.input_line = {out.text_area.x, out.prompt_label.y + p.prompt_height, out.text_area.width, p.input_height};
    // The columns start beside the graphics area if there is one, otherwise beside the text area.
    const std::int32_t first_column = beside.width + 2 * kMarginH;
    const std::int32_t second_column = first_column + p.button_width + kMarginH;
    for (std::int32_t k = 0; k < 8; ++k) {
        const std::int32_t rowno = k / 2;
        // The fourth row (k = 6 and 7) appears only while a command file is open; hidden buttons
        // still get an entry and a rectangle.
        const bool shown = in.command_mode && (rowno < 3 || in.command_file_open);
        out.panel_buttons.push_back({kFirstCommandButton + k, shown,
                                     {k % 2 == 0 ? first_column : second_column,
                                      c.y + kMarginV + rowno * (p.button_height + kMarginH), p.button_width,
                                      p.button_height}});
    }
    const std::int32_t list_top = c.y + kMarginV;
    const std::int32_t list_height = in.graphics ? out.graphics_area.height : c.y + c.height - list_top;
    out.command_list = {second_column + p.button_width + kMarginH, list_top, list_width, list_height};
    return out;
}

HandOverSpace hand_over_space(const LayoutUnits& units, bool command_mode, std::int32_t command_list_needs) {
    const PanelSizes p = panel_sizes(units, command_list_needs);
    HandOverSpace s;
    s.width = command_mode ? p.list_width + 2 * p.button_width + 3 * kMarginH : 2 * kMarginH;
    // With the initial units 88.2 + 21 truncates to 109; command mode adds 21 + 13 + 7, making
    // 150.
    s.height = truncated(4.2 * units.row_height + 3 * kMarginV);
    if (command_mode) s.height += p.input_height + p.prompt_height + kMarginV;
    return s;
}

WindowRect hand_over_window(const WindowRect& client, const WindowRect& screen, const HandOverSpace& space) {
    // h is the side of the square: what the screen leaves after the needed space and 20 pixels,
    // but at most 0.7 of either screen side. A 1920 by 1080 screen with space 14 by 109 gives
    // min(951, 1344, 756) = 756.
    std::int32_t h = std::min(screen.width - space.width, screen.height - space.height) - 20;
    h = std::min({h, truncated(0.7 * screen.width), truncated(0.7 * screen.height)});
    h = std::max(h, 0);
    WindowRect r;
    r.width = std::max(client.width, space.width + h);
    r.height = space.height + h;
    // Moves left by half the growth, then keeps 10 pixels from the screen edges. The right and
    // bottom limits are applied last, so they win when the window is too large for both.
    r.x = std::min(std::max(client.x - h / 2, screen.x + 10), screen.x + screen.width - r.width - 10);
    r.y = std::min(std::max(client.y - h / 2, screen.y + 10), screen.y + screen.height - r.height - 10);
    return r;
}

bool counts_as_pick(std::int32_t press_x, std::int32_t press_y, std::int32_t press_keys, std::int32_t release_x,
                    std::int32_t release_y, std::int32_t release_keys) {
    // Coordinates are whole pixels, so both tests accept a shift of up to 2 and reject 3.
    return press_keys == release_keys && std::abs(release_x - press_x) <= 2 && std::abs(release_y - press_y) < 3;
}

// The empty test must come first, since back() on an empty view is undefined.
bool executes_now(std::string_view input_text) { return !input_text.empty() && input_text.back() == '\n'; }

std::vector<std::string> command_list_lines(const std::vector<std::string>& alternatives) {
    std::vector<std::string> lines;
    std::string exit_line;
    bool exit_found = false;
    for (const std::string& a : alternatives) {
        // Compares just the first four letters, in either case, and moves only the first match.
        // "Exit", "OPEN", "EXIT ALL" become "OPEN", "EXIT ALL", the separator, "Exit".
        if (!exit_found && a.size() >= kExitWord.size() && same_letters(std::string_view(a).substr(0, 4), kExitWord)) {
            exit_line = a;
            exit_found = true;
            continue;
        }
        lines.push_back(a);
    }
    if (exit_found) {
        lines.emplace_back(kCommandListSeparator);
        lines.push_back(exit_line);
    }
    return lines;
}

// An exact comparison, so an alternative spelled just like the separator would be refused as well.
bool executable_list_line(std::string_view line) { return line != kCommandListSeparator; }

std::string status_list_tooltip(std::string_view program_name) {
    // The manager's name matches in any letter case, but only as a whole.
    if (program_name.empty() || same_letters(program_name, kFamilyManager)) return std::string(kFamilyStatusTooltip);
    return std::string(kStatusTooltip) + std::string(program_name);
}

}  // namespace toolkit
