// toolkit/window/main_window_layout.hpp
//
// The arithmetic of the window interface's main window, apart from any window system:
// its first size and place by the screen, the layout units measured from the fonts,
// the identifier counter of the controls made from the item tree, the layout of the
// tool-bar row, text area, graphics area and command panel, the room the main window
// makes when the graphics window is handed over, the pick rule of the graphics window,
// and the small rules of the command panel (execution on a line feed, the separator of
// the command list, the tooltip of the status-list button). The main window itself
// lays its controls out with these results.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

struct WindowRect {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

// Layout units (pixels, the factor a ratio); the values in force when measuring fails.
struct LayoutUnits {
    std::int32_t char_width = 7;
    std::int32_t row_height = 21;
    double line_factor = 0.6;
    std::int32_t right_margin() const { return char_width + 3; }
    std::int32_t bottom_margin() const { return row_height + 3; }
};

// One font's measure on the hidden drop-down list: character width and text height
// of the font (the width of "abcdefghIJKLMNOP" / 16), and the list's client height.
struct FontMeasure {
    std::int32_t char_width = 0;
    std::int32_t text_height = 0;
    std::int32_t client_height = 0;
};

inline constexpr std::int32_t kControlPadding = 3;
inline constexpr std::int32_t kExtraButtonWidth = 10;
inline constexpr std::int32_t kMarginH = 7;
inline constexpr std::int32_t kMarginV = 7;
inline constexpr std::int32_t kCommandListChars = 12;
inline constexpr std::string_view kCommandListSeparator = "- - - - - -";

// The main window's first rectangle on a screen of that width (1024 when unknown).
WindowRect main_window_placement(std::int32_t screen_width);
// The units from the measures with the dialog font and the fixed-pitch font; a
// measure that failed (a zero) leaves the initial units.
LayoutUnits measure_units(const FontMeasure& dialog_font, const FontMeasure& fixed_font);
// A position in units (x character widths or y row heights) in pixels: truncated, at least 1.
std::int32_t units_to_pixels(double units, std::int32_t unit);

// Identifiers of the controls and menu entries made from the item tree: 10001, 10002, ...
class ControlIdentifiers {
public:
    std::int32_t next() { return ++last_; }
    std::int32_t last() const { return last_; }

private:
    std::int32_t last_ = 10000;
};

// The fixed identifiers of the main window's own controls.
inline constexpr std::int32_t kCommandModeToggle = 979;
inline constexpr std::int32_t kStatusListButton = 980;
inline constexpr std::int32_t kReadCommandFile = 981;
inline constexpr std::int32_t kCloseCommandFile = 982;
inline constexpr std::int32_t kFirstCommandButton = 983;  // ".." "#" "//" ";" "?" "??" "@" "@1": 983-990
inline constexpr std::int32_t kPromptLabel = 991;
inline constexpr std::int32_t kCommandInput = 992;
inline constexpr std::int32_t kCut = 993, kCopy = 994, kPaste = 995;

// What the layout depends on.
struct MainLayoutInput {
    WindowRect client;               // the client rectangle
    LayoutUnits units;
    std::int32_t bitmap_width = 24;  // size of the tool-bar bitmaps
    std::int32_t bitmap_height = 22;
    bool status_button = true;       // made unless the program is STATUS
    bool no_linemode_toolbar = false;
    bool no_clipboard_toolbar = false;
    bool command_file_open = false;
    bool command_mode = false;
    bool graphics = false;           // a graphics window has been handed over
    std::int32_t command_list_needs = 0;  // the width the command list's longest line needs (0: none)
    // The push buttons of each ToolBar item: their identifiers and whether each is
    // active in the current state and sensitive.
    struct ToolBarButton {
        std::int32_t id = 0;
        bool shown = true;
    };
    std::vector<std::vector<ToolBarButton>> toolbars;
};

struct PlacedControl {
    std::int32_t id = 0;
    bool shown = false;
    WindowRect rect;
};

struct MainLayout {
    std::vector<PlacedControl> toolbar;  // every tool-bar button, shown or hidden, in row order
    WindowRect text_area;
    WindowRect graphics_area;            // zero size without a graphics window
    // Command mode only (all hidden otherwise):
    bool panel_shown = false;
    WindowRect prompt_label;
    WindowRect input_line;
    std::vector<PlacedControl> panel_buttons;  // 983-990
    WindowRect command_list;
};

MainLayout lay_out_main_window(const MainLayoutInput& in);

// The room the main window needs beside the graphics area (horizontal, vertical).
struct HandOverSpace {
    std::int32_t width = 0;
    std::int32_t height = 0;
};
HandOverSpace hand_over_space(const LayoutUnits& units, bool command_mode, std::int32_t command_list_needs = 0);
// The main window's new outer rectangle when the graphics window is handed over: from
// the current client rectangle, the screen rectangle and the needed space.
WindowRect hand_over_window(const WindowRect& client, const WindowRect& screen, const HandOverSpace& space);

// Whether a left press and release in the graphics window count as a pick: the same
// key state (1 plain, 2 Shift, 3 Ctrl), within 2 pixels across and under 3 pixels down.
bool counts_as_pick(std::int32_t press_x, std::int32_t press_y, std::int32_t press_keys, std::int32_t release_x,
                    std::int32_t release_y, std::int32_t release_keys);
// Whether the text of the command input line is to be executed now (it ends with a line feed).
bool executes_now(std::string_view input_text);
// The lines of the command list for the prompt's alternatives: an alternative
// beginning with "EXIT" moves to the end behind the separator line.
std::vector<std::string> command_list_lines(const std::vector<std::string>& alternatives);
// Whether a chosen line of the command list may be executed (the separator may not).
bool executable_list_line(std::string_view line);
// The tooltip of the status-list button for the program name.
std::string status_list_tooltip(std::string_view program_name);

}  // namespace toolkit
