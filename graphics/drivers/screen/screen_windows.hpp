// graphics/drivers/screen/screen_windows.hpp
//
// The device windows of the screen driver: up to 30 windows on the window layer, each
// with its backing image, background colour, cursor shape and change note; the colour
// table that stands for the 256-entry palette (plain RGB values, with the fixed colours
// -1 black, -2 white, -3 light grey); the text font and its cache keys; and the input
// state that the surfaces' notices leave. The screen driver's order and control
// handling calls these operations; they reach the desktop only through the window
// layer, so the logic runs over the recording fake in the tests.
//
// Coordinates handed in are device pixels with the origin at the lower-left corner of
// the current window's client area and y upwards; they become window pixels
// (x, highest y - y) here.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "window/layer/window_system.hpp"

// One device window.
struct ScreenWindowSlot {
    window_layer::Handle handle = 0;  // 0: no window
    bool adopted = false;             // an outside window used as device window
    bool backing = false;             // has a backing image (always kept by the layer)
    std::int32_t bitmap_width = 0;
    std::int32_t bitmap_height = 0;
    std::int32_t highest_x = 0;       // client width - 1, as last stored
    std::int32_t highest_y = 0;       // client height - 1, as last stored
    std::int32_t background = 0;      // colour index -3..256
    std::int32_t cursor_shape = -1;   // -1 automatic, 0-16 fixed
    std::int32_t change_note = 0;     // 0 none, 1 resized, 2 contents lost; +10 close asked
};

// The event record of one input: value, event code, modifier bits, extra.
struct ScreenInputEvent {
    std::int32_t value = 0;
    std::int32_t event = 0;
    std::int32_t modifiers = 0;
    std::int32_t extra = 0;
};

// The window set: the windows, the current drawing target, colours, font and input.
struct ScreenWindowSet {
    std::array<ScreenWindowSlot, 31> windows{};  // [1..30]
    std::int32_t current = 0;                    // window drawing goes to
    window_layer::Handle host = 0;               // receiver of the new-window notices
    std::int64_t instance = 0;
    std::array<window_layer::Rgb, 257> colours{};  // colour table, indices 0..256
    std::array<window_layer::Rgb, 3> fixed{{{0, 0, 0}, {255, 255, 255}, {192, 192, 192}}};
    bool palette = false;
    std::int32_t inverse = 1;
    std::int32_t highlight = -1;                 // colour index replacing every drawing colour; -1 off
    // Font cache keys and the last text colour set.
    std::int32_t font_number = -1;
    std::int32_t font_cell = 0;
    std::int32_t font_slant = 0;
    std::int32_t font_escapement = 0;
    bool font_made = false;
    // Input state left by the notices.
    std::int32_t mouse_x = 0;
    std::int32_t mouse_y = 0;
    std::int32_t mouse_window = 0;               // window number of the last mouse notice; 0 none
    bool left_down = false;
    bool right_down = false;
    std::int32_t event = 0;
    std::int32_t event_value = 0;
    std::int32_t event_window = 0;
    bool events_enabled = false;
    // Events of the notices not yet examined by an input, in order, each with the
    // mouse position of its notice: an input examines events that came in a burst
    // (a press, the moves of a drag and the release handled at one go on a busy
    // machine), and each must count where it happened, not where the mouse is now.
    struct Event {
        std::int32_t event = 0, value = 0, window = 0;
        std::int32_t x = 0, y = 0;
    };
    std::vector<Event> events;
    // Whether an input waits for the device windows (ZGRUBB). The mouse events of the
    // device windows are kept for an input only from then on: a click made while
    // nothing waited (the window interface's own pick, say) is never the point of a
    // later request. Those that come between two inputs of one command (the second
    // click of a double click) reach the driver at the next wait and are kept.
    bool input_waits = false;
    // The last left-button release in a device window: the click that a pick in the
    // window interface reads when no pick input was asked for (cleared once read).
    struct Click {
        std::int32_t window = 0, x = 0, y = 0;  // window 0: none
    } last_click;
};

// The window set of the screen driver; one for the program.
ScreenWindowSet& screen_window_set();

// Buttons and the character that ends an input with echo without a point.
constexpr std::int32_t kLeftButton = 1;
constexpr std::int32_t kRightButton = 2;
constexpr std::int32_t kEscapeCharacter = 27;

// Settings of an input with echo.
struct ScreenEchoSettings {
    bool start_from_given = false;
    bool report_moves = false;
    bool report_presses = false;
};

// The result of an input with echo.
struct ScreenInputResult {
    std::int32_t x = 0, y = 0;    // client pixels of the input window, y downwards
    std::int32_t x2 = 0, y2 = 0;  // anchor of a rubber band
    ScreenInputEvent record;
    std::int32_t window = 0;      // number of the window the input came from; 0 none
    // A pick or a rubber band ended by Escape or the right button: no point given.
    bool cancelled = false;
};

// Stores the host window and instance; highlight off.
void ZGWINI(window_layer::Handle host, std::int64_t instance);
// Reads the screen and sets up the colours. Results: screen width and height in
// pixels, width in millimetres, highest colour index, palette size; status 0, or 1
// without a window layer.
void ZGPALC(std::int32_t palette_switch, std::int32_t colour_mode, std::array<std::int32_t, 5>& results,
            std::int32_t& status);

// The description of a window to be opened.
struct ScreenWindowDescription {
    std::int32_t hidden = 0;
    std::int32_t background = 0;
    std::int32_t x = 0, y = 0, width = 0, height = 0;  // y: top edge on the base area
    std::int32_t backing = 0;                          // negative: none
    std::int32_t border = 0;
};
// Creates (kinds 1-3) or adopts (kind 4) window n.
void ZGWOPN(std::int32_t n, std::int32_t kind, std::int64_t parent, const ScreenWindowDescription& d,
            const std::string& title);
// Client size of window n (mode 3: of the outside window with handle n): highest x and
// y, offsets 0; with store set kept as the window's highest x and y.
void ZGWSIZ(std::int32_t mode, std::int64_t n, std::int32_t store, std::int32_t& width, std::int32_t& height,
            std::int32_t& x_offset, std::int32_t& y_offset);
std::int64_t ZGWHND(std::int32_t n);
void ZGWTOP(std::int32_t n);
void ZGWCLR(std::int32_t n);
void ZGWCTL(std::int32_t code, std::int32_t n, std::int32_t a, std::int32_t b);
void ZGPLIN(std::span<const std::int32_t> xs, std::span<const std::int32_t> ys, std::int32_t count,
            std::int32_t colour, std::int32_t line_type, std::int32_t width);
void ZGPOLY(std::span<const std::int32_t> xs, std::span<const std::int32_t> ys, std::int32_t count,
            std::int32_t colour, std::int32_t fill);
void ZGBMAP(std::int32_t x, std::int32_t y, std::span<const std::int32_t> cells, std::int32_t count);

// The text record: anchor (device pixels), colour index, font number, character
// height h, slant flag, alignment x 1000.
struct ScreenTextRecord {
    std::int32_t x = 0, y = 0, colour = 1, font = 0, height = 0, slant = 0, alignment = 0;
};
// Draws (mode 1) or measures (mode 0) the characters (one per word); returns the width.
std::int32_t ZGTEXT(std::span<const std::int32_t> chars, std::int32_t count, const ScreenTextRecord& text,
                    std::int32_t escapement, std::int32_t mode);
void ZGFONT();
void ZGDELO();
void ZGPALS(std::int32_t first, std::span<const std::int32_t> triples, std::int32_t count);
void ZGFCOL(std::int32_t mode, std::int32_t colour);
void ZGCURS(std::int32_t n, std::int32_t shape);
// Input with echo in the listed windows.
ScreenInputResult ZGRUBB(std::int32_t echo, const ScreenEchoSettings& settings, float given_x, float given_y,
                         std::span<const std::int32_t> windows);
// Dispatches pending notices; last mouse position and window; the button's state.
void ZGPUMP(std::int32_t& x, std::int32_t& y, std::int32_t& window, std::int32_t button, std::int32_t& state);
void ZGSCRL(std::int32_t code, std::span<const std::int32_t> ints, std::int32_t n, std::int32_t& error);
void ZGBEEP();

namespace graphics {
// The colour of an index (fixed colours for -1..-3).
window_layer::Rgb screen_colour(std::int32_t index);
// Handles one notice of a device window (the window procedure).
void screen_window_notice(const window_layer::Notice& notice);
// Empties the window set (a new screen set-up).
void reset_screen_windows();
}  // namespace graphics
