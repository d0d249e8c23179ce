// graphics/drivers/screen/screen_driver.hpp
//
// The screen driver (device type 72, WINDOWS): the graphics package's orders and
// control requests drawn into up to 30 device windows on the window layer
// (screen_windows.hpp). WSDRV is the entry: kind 2 interprets the order in the order
// buffer (WSORDR), kind 4 handles the control request (WSCTRL); any other kind returns.
// The driver answers the package's presence probe only while a window layer runs, so
// in line mode the device list never offers it.
//
// Device coordinates are pixels of the current window's client area, origin at the
// lower-left corner, y upwards. Polylines gather up to 200 points and are drawn when
// the pen changes, the list is full, a move intervenes or another primitive needs the
// screen; filled areas keep every vertex. Errors are kept for the package's next
// status request ('C').
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "graphics/drivers/device_geometry.hpp"
#include "graphics/drivers/screen/screen_windows.hpp"

// One entry of the driver's window table.
struct ScreenWindow {
    std::int32_t kind = 0;      // 0 not open; 1 top-level; 2 child of a device window; 3 child of an
                                // outside window; 4 an adopted outside window
    std::int64_t parent = 0;    // kind 2: parent's number; kind 3: minus the outside handle
    std::int32_t width = 0;     // highest x pixel of the client area
    std::int32_t height = 0;    // highest y pixel
    std::int32_t x_offset = 0;
    std::int32_t y_offset = 0;
    double scale = 0.0;         // min(width, height): pixels per normalised unit
    std::int32_t background = 0;
    bool clean = false;         // cleared or opened, nothing drawn since
};

struct ScreenPoint {
    double x = 0.0;
    double y = 0.0;
};

struct ScreenDriverState {
    // Drawing state.
    std::array<double, 4> window_rect{1.0, 0.5, 1.0, 0.5};    // x extent, x centre, y extent, y centre
    std::array<double, 4> viewport_rect{1.0, 0.5, 1.0, 0.5};
    bool mapping_valid = false;
    double scale = 1.0;           // m
    double vertical_scale = 1.0;  // m times the aspect factor 1
    double sx = 1.0, sy = 1.0, ox = 0.0, oy = 0.0;
    ScreenPoint last_point, current_point, end_point, reference_point;
    std::int32_t pen_state = 0;   // 0 polyline; 1 text continues; 2 next draw starts a new polyline
    std::int32_t colour = 1;
    std::int32_t line_type = 1;
    std::int32_t line_width = 0;
    std::array<std::int32_t, 200> xs{};  // the polyline being gathered
    std::array<std::int32_t, 200> ys{};
    std::int32_t count = 0;
    std::array<std::int32_t, 3> list_pen{-1, -1, -1};  // colour, line type, line width of the list
    std::vector<std::int32_t> polygon_xs;  // the filled area being gathered (every vertex)
    std::vector<std::int32_t> polygon_ys;
    std::int32_t marker_half = 0;
    double alignment = 0.0;
    std::array<double, 2> character_box{1.0, 1.0};  // width and height factors
    std::int32_t cont_x = 0, cont_y = 0;
    std::int32_t character_set = 0;
    std::int32_t font = 0;
    std::int32_t polygon_fill = 0;  // 0 none; 1 solid; from 128 an extended fill code
    std::int32_t fill_extension = 0;
    std::int32_t extended_fill_limit = 0;
    std::int32_t fill_mode = 0;     // 0 normal; 1 erase; 2 highlight
    std::int32_t highlight_colour = 0;
    std::int32_t number_of_colours = 1;
    std::int32_t picture_open = 0;
    graphics::ReplayAttributes<ScreenPoint> saved;  // kept by the replay order 13/2
    std::int32_t error = 0;

    // Windows and input.
    std::array<ScreenWindow, 31> windows{};  // [1..30]
    std::int32_t current_window = 1;
    std::int32_t mapped_window = 0;
    std::vector<std::int32_t> input_list{1};
    bool input_list_default = true;
    std::int32_t input_window = 1;
    std::int32_t inquiry_window = 0;
    std::int32_t keep_window1 = 0;
    std::int32_t screen_width = 0, screen_height = 0, screen_mm = 0;
    bool palette_kept = false;
    std::int32_t palette_size = 0;
    std::array<double, 6> description{1.0, 1.0, 10000.0, 0.0, 0.0, 0.1};
    // Pick settings.
    std::int32_t pick_echo = -1;
    bool pick_present = false;
    bool start_given = false;
    ScreenPoint start_position;
    bool cursor_mode = false;
    ScreenPoint cursor_position;
    std::int32_t polyline_echo = 0;
    bool polyline_echo_flag = false;
    ScreenPoint pick_position{0.5, 0.5};
    // Locator settings.
    std::int32_t locator_echo = 0;
    ScreenEchoSettings locator_settings;
    std::array<double, 4> locator_position{0.5, 0.5, 0.5, 0.5};
    bool sample_mode = false;
    ScreenInputEvent pick_event, locator_event;
};

// The driver's state; one for the program.
ScreenDriverState& screen_driver_state();

// The driver entry of device type 72.
void WSDRV(std::int32_t& kind);
// The order interpreter and the control-request handler.
void WSORDR();
void WSCTRL();
// Draws the gathered polyline (at least 2 points); empties it; pen state 2.
void WSPLIN();
// Window (mode 1) or viewport (mode 2) rectangle; mode 3 recomputes an invalid mapping.
void WSWNVP(double a, double b, double c, double d, std::int32_t mode);
void WSMARK(std::int32_t symbol, std::int32_t x, std::int32_t y, std::int32_t size);
// Draws (mode 1, two characters a word) or measures (mode 0, one a word) a text;
// returns width and height in device units.
std::array<double, 2> WSTEXT(std::span<const std::int32_t> words, std::int32_t n, std::int32_t mode);
void WSBPIC(std::int32_t n);
// Opens window n of the kind with the parent value.
void WSOPEN(std::int32_t n, std::int32_t kind, std::int64_t parent);
// Size of a window value: < 0 an outside window, 0 the screen, n > 0 device window n.
void WSCSZ(std::int64_t value, std::int32_t refresh, std::int32_t& width, std::int32_t& height,
           std::int32_t& x_offset, std::int32_t& y_offset);
void WSINPQ();

namespace graphics {
// Starts the driver afresh (tests).
void reset_screen_driver();
// The window orders (group 2) on window n.
void screen_window_orders(ScreenDriverState& d, std::int32_t subtype, std::int32_t n);
// Reads window n's size again and stores it with its scale.
void screen_refresh_window(ScreenDriverState& d, std::int32_t n);
// Fills the gathered polygon and ends it.
void screen_end_polygon(ScreenDriverState& d);
// The description reals and the scale from the current window.
void screen_describe_current(ScreenDriverState& d);
}  // namespace graphics
