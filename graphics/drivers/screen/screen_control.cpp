// graphics/drivers/screen/screen_control.cpp
//
// The screen driver's control requests (initialisation, device inquiry, status,
// update, pick and locator input, sampling and window inquiries, input settings and
// escapes, text extents), the opening of device windows, and the window orders.
#include <algorithm>
#include <cstdio>
#include <string>

#include "graphics/drivers/screen/screen_driver.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/package_state.hpp"

namespace {

// Answers the screen driver's control requests and window orders, and opens its device windows.
// WSCTRL picks the handler from the package's control word; handlers read their arguments from the
// package state and write answers back into the same words. All share one driver state with a
// table of windows, the current window, the list of windows that take input, and an error code
// that is kept until request 3 fetches and clears it. Positions go to the package in units of a
// window's shorter side, so a window's recorded size must be up to date before they are converted.
// Settings prepare a later input or inquiry, so the order of requests matters.
constexpr std::int32_t kWindows = 30;
constexpr std::int32_t kNoWindow = 1001;
constexpr std::int32_t kWindowExists = 1011;
constexpr std::int32_t kCloseWindowOne = 1021;
constexpr std::int32_t kNoParent = 1031;
constexpr std::int32_t kBadReparent = 1041;
constexpr std::int32_t kBadWindowNumber = 1051;
constexpr std::int32_t kBadOperation = 1061;
constexpr std::int32_t kNoReferencedWindow = 1071;
constexpr std::int32_t kNoInputTool = 411;
constexpr std::int32_t kSetupFailed = 234;
constexpr std::int32_t kLocatorTextBlanks = 538976256;  // three blanks after the character of a word

// The driver loads these from colour index 2 upwards, so row 0 becomes colour 2 and row 17 colour
// 19.
constexpr std::array<std::array<std::int32_t, 3>, 18> kDefaultColours = {{
    {255, 0, 0},     {0, 255, 0},    {0, 0, 255},     {0, 255, 255},  {255, 0, 255},  {255, 255, 0},
    {219, 147, 112}, {35, 107, 142}, {255, 127, 0},   {219, 112, 219}, {204, 127, 50}, {204, 50, 50},
    {142, 35, 107},  {165, 42, 42},  {0, 0, 0},       {192, 192, 192}, {128, 128, 128}, {255, 255, 255},
}};

ZelgPackageState& package() { return graphics::zelg_state(); }

ScreenWindow& entry(ScreenDriverState& d, std::int32_t n) {
    // Clamping keeps the access inside the table but maps a wrong number to slot 0 or 30, so
    // callers that take numbers from the package need a range test first.
    return d.windows[static_cast<std::size_t>(std::clamp(n, 0, kWindows))];
}
// The range is tested before entry(), because 31 would otherwise be answered with the record of
// window 30.
bool is_open(ScreenDriverState& d, std::int32_t n) { return n >= 1 && n <= kWindows && entry(d, n).kind != 0; }

// Integer data word i (1-based) and real data word i of a control request.
std::int32_t& integer(std::int32_t i) { return package().orderBuffer.at(static_cast<std::size_t>(i - 1)); }
float real(std::int32_t i) { return package().replyReal(i); }
void set_real(std::int32_t i, double v) { package().setReplyReal(i, static_cast<float>(v)); }

// The package names a tool as class x 256 + number; the codes here are class x 100 +
// number, the sign kept.
std::int32_t function_code(std::int32_t word) { return (word / 256) * 100 + word % 256; }

void use_default_list(ScreenDriverState& d) {
    // While the program has not chosen its own list, input follows the current window. Handlers
    // call this before they use the list, as the current window may have changed since.
    if (d.input_list_default) d.input_list = {d.current_window};
}

void initialise(ScreenDriverState& d) {
    ZelgPackageState& s = package();
    const std::int32_t character_set = s.controlData(3) & 255;
    s.controlData(4) = 4;
    s.controlData(5) = 417;
    s.controlData(6) = 35;
    std::array<std::int32_t, 20> options{};
    std::array<std::int32_t, 2> lengths{};
    std::array<std::string, 2> texts;
    G1DOPT(options, 16, {}, 0, lengths, texts, 1);
    std::int64_t instance = 0;
    G1HWND(instance);
    const std::int64_t host = options[13];
    ZGWINI(static_cast<window_layer::Handle>(host), instance);
    std::array<std::int32_t, 5> screen{};
    std::int32_t status = 0;
    // The screen inquiry comes before the state is reset, and its results are copied in
    // afterwards. If it fails, the fresh state holds just the character set and the error, and no
    // window is opened.
    ZGPALC(s.controlData(16), s.controlData(15), screen, status);
    d = ScreenDriverState{};
    d.character_set = std::min(character_set, 11);
    if (status != 0) {
        d.error = kSetupFailed;
        return;
    }
    // Size and colour count must be stored before WSOPEN, which places a window by the screen size
    // and checks its background against the number of colours.
    d.screen_width = screen[0] - 1;
    d.screen_height = screen[1] - 1;
    d.screen_mm = screen[2];
    d.number_of_colours = screen[3];
    d.palette_size = screen[4];
    d.palette_kept = d.number_of_colours > 1;
    // The cap of 26 bounds the limit: 16 colours give 12 * 16 * 17 = 3264, and 26 or more give
    // 8424.
    const std::int32_t k = std::min(d.number_of_colours, 26);
    d.extended_fill_limit = 12 * k * (k + 1);
    // With this option set, window 1 is opened as kind 3 in the host window whose handle came with
    // the options; otherwise it is a window of its own on the screen.
    if (options[15] != 0) WSOPEN(1, 3, host);
    else WSOPEN(1, 1, 0);
    d.current_window = 1;
    ZGFONT();
    if (d.palette_kept) {
        // The count stops at the highest colour present: 16 gives 15 rows for indices 2 to 16, and
        // 19 or more give all 18 rows.
        const std::int32_t count = std::min(d.number_of_colours, 19) - 1;
        std::vector<std::int32_t> triples;
        for (std::int32_t i = 0; i < count; ++i)
            for (std::int32_t c : kDefaultColours[static_cast<std::size_t>(i)]) triples.push_back(c);
        ZGPALS(2, triples, count);
    }
}

void inquiry(ScreenDriverState& d) {
    ZelgPackageState& s = package();
    const std::int32_t c = d.number_of_colours;
    const std::array<std::int32_t, 27> description = {
        0, 1, 10, 0, 1, 0, 12, 4, 1, 1, 0, 1, 33, 16, 1, 2, c == 1 ? 1 : 0, c,
        c == 1 ? 0 : (d.palette_size > 0 ? 2 : 1), 2, 0, 0, 1, 4095, 0, kWindows, d.palette_size};
    // The caller says how many integers it wants; the clamp keeps the copy inside the 27 entries.
    const std::int32_t n = std::clamp(s.controlData(1), 0, 27);
    for (std::int32_t i = 1; i <= n; ++i) integer(i) = description[static_cast<std::size_t>(i - 1)];
    // The mapping is renewed when another window has become current or the mapped one is clean, as
    // its size may then be new. The refresh has to come before screen_describe_current, which
    // computes from the recorded size.
    if (d.current_window != d.mapped_window || entry(d, d.mapped_window).clean) {
        use_default_list(d);
        if (entry(d, d.current_window).clean) graphics::screen_refresh_window(d, d.current_window);
        graphics::screen_describe_current(d);
        d.mapped_window = d.current_window;
        d.mapping_valid = false;
        WSWNVP(0, 0, 0, 0, 3);
        ZGWTOP(d.current_window);
    }
    const std::int32_t m = std::clamp(s.controlData(3), 0, 6);
    for (std::int32_t i = 1; i <= m; ++i) set_real(i, d.description[static_cast<std::size_t>(i - 1)]);
}

void update(ScreenDriverState& d) {
    // An open polygon takes precedence; otherwise a collected polyline is drawn, which needs at
    // least two points.
    if (d.polygon_fill > 0) {
        graphics::screen_end_polygon(d);
    } else if (d.count >= 2) {
        WSPLIN();
    }
}

ScreenPoint normalised(ScreenDriverState& d, std::int32_t window, std::int32_t x, std::int32_t y) {
    const ScreenWindow& w = entry(d, window);
    // Without a scale there is nothing to divide by, so a default point is returned. In an 800 by
    // 600 window with scale 600, pixel (300, 150) becomes (0.5, 0.75), because y is turned to grow
    // upwards.
    if (w.scale <= 0.0) return {};
    return {x / w.scale, (w.height - y) / w.scale};
}

void input(ScreenDriverState& d) {
    ZelgPackageState& s = package();
    // With no window to take input the code becomes 0, which no branch below matches, so the
    // request ends with controlData(3) = 0 and does not wait.
    const std::int32_t code = d.input_list.empty() ? 0 : function_code(integer(1));
    // Collected lines are drawn first so that the user sees the whole picture while choosing a
    // point.
    if (d.picture_open > 0 && d.count >= 2) WSPLIN();
    use_default_list(d);
    for (std::int32_t n : d.input_list)
        if (entry(d, n).clean) graphics::screen_refresh_window(d, n);
    // A click this input takes is not the window interface's click any more.
    if (code == 3 || code == 201 || code == 211) screen_window_set().last_click = {};
    if (code == 3) {
        s.controlData(3) = 1;
        ScreenEchoSettings settings;
        settings.start_from_given = d.start_given;
        const ScreenInputResult r = ZGRUBB(d.pick_echo, settings, static_cast<float>(d.start_position.x),
                                           static_cast<float>(d.start_position.y), d.input_list);
        // The event record and window are kept even for a cancelled pick, while position and
        // pick_present stay as they were. The following inquiry can then report how the input
        // ended.
        d.pick_event = r.record;
        d.input_window = r.window;
        // A pick ended by Escape or the right button gives no point.
        if (r.cancelled) {
            s.controlData(3) = 0;
            return;
        }
        d.pick_position = normalised(d, r.window, r.x, r.y);
        d.pick_present = true;
    } else if (code == 201 || code == 211) {
        s.controlData(3) = 1;
        const ScreenInputResult r = ZGRUBB(d.locator_echo, d.locator_settings, static_cast<float>(d.locator_position[0]),
                                           static_cast<float>(d.locator_position[1]), d.input_list);
        d.locator_event = r.record;
        d.input_window = r.window;
        if (r.cancelled) {
            s.controlData(3) = 0;
            return;
        }
        const ScreenPoint end = normalised(d, r.window, r.x, r.y);
        // Two different points come back only when an echo was shown and the event is 1; otherwise
        // start and end are the same point. The end is stored first, then the start.
        const bool band = d.locator_echo > 0 && r.record.event == 1;
        const ScreenPoint start = band ? normalised(d, r.window, r.x2, r.y2) : end;
        d.locator_position = {end.x, end.y, start.x, start.y};
        // The point picked with the locator is the last pick too: the next request
        // for the pick's codes (the character tool's exchange) answers its position,
        // so that the package's search of the kept segments finds what lies there.
        if (r.window != 0) {
            d.pick_position = end;
            d.pick_present = true;
        }
        d.pen_state = 2;
    } else {
        s.controlData(3) = 0;
    }
}

void window_size_integers(ScreenDriverState& d, std::int32_t w) {
    const ScreenWindow& e = entry(d, w);
    std::int32_t pw = 0, ph = 0, xo = 0, yo = 0;
    // The height of the surroundings is needed for the vertical limits: the screen for kind 1, the
    // parent for kinds 2 and 3. A kind 3 parent is stored as a negative handle, which WSCSZ tells
    // from a window number by its sign.
    if (e.kind == 1) WSCSZ(0, 0, pw, ph, xo, yo);
    else if (e.kind == 2) WSCSZ(e.parent, 0, pw, ph, xo, yo);
    else if (e.kind == 3) WSCSZ(e.parent, 0, pw, ph, xo, yo);
    else WSCSZ(0, 0, pw, ph, xo, yo);
    integer(1) = 0;
    integer(2) = e.width;
    // The vertical limits count from the lower edge of the surroundings: a window 600 high in a
    // parent 1000 high gives 400 and 1000.
    integer(3) = ph - e.height;
    integer(4) = ph;
    const double scale = e.scale > 0.0 ? e.scale : 1.0;
    set_real(1, e.width / scale);
    set_real(2, e.height / scale);
    set_real(3, 10000.0);
    // This is the real length of one window unit: screen_mm 500 over 2000 pixels with scale 600
    // gives 150, divided by 1000 to 0.15.
    set_real(4, d.screen_width > 0 ? d.screen_mm * scale / d.screen_width / 1000.0 : 0.0);
}

void sample_and_inquire(ScreenDriverState& d) {
    ZelgPackageState& s = package();
    const std::int32_t code = function_code(s.controlData(1));
    // The limit of 79 leaves room for the window number, which is written to the word after the c2
    // integers.
    const std::int32_t c2 = std::clamp(s.controlData(2), 0, 79);
    use_default_list(d);
    std::int32_t button_state = 0;
    // Sampling is armed by an earlier settings request and holds for one inquiry: the flag is
    // cleared at the end and on the early error return.
    const bool sampling = d.sample_mode;
    if (sampling) {
        std::int32_t button = 0;
        // Codes 401 to 405 ask for buttons 1 to 5; the position tools sample with button 0.
        if (code >= 401 && code <= 405) button = code - 400;
        else if (code != 3 && code != 201 && code != 211) {
            d.error = kNoInputTool;
            d.sample_mode = false;
            return;
        }
        // In cursor mode the position was set by the program, so the pointer is not read and the
        // window from the settings stays in force.
        if (code == 3 && d.cursor_mode) {
            d.pick_position = d.cursor_position;
        } else {
            std::int32_t x = 0, y = 0, window = 0;
            ZGPUMP(x, y, window, button, button_state);
            const bool listed = std::find(d.input_list.begin(), d.input_list.end(), window) != d.input_list.end();
            // A pointer outside the listed windows is reported as window 0 with a zero position,
            // not as the last known place.
            if (window != 0 && listed) {
                d.input_window = window;
                if (entry(d, window).clean) graphics::screen_refresh_window(d, window);
                const ScreenPoint p = normalised(d, window, x, y);
                if (code == 3) d.pick_position = p;
                else if (code == 201 || code == 211) d.locator_position[0] = p.x, d.locator_position[1] = p.y;
            } else {
                d.input_window = 0;
                if (code == 3) d.pick_position = {};
                else if (code == 201 || code == 211) d.locator_position[0] = 0.0, d.locator_position[1] = 0.0;
            }
        }
    } else {
        d.error = 0;
        // A click in a listed window since the last input is the last pick when no
        // pick input was asked for (a pick in the window interface's graphics window).
        ScreenWindowSet::Click& click = screen_window_set().last_click;
        if (code == 3 && !d.pick_present && click.window != 0 &&
            std::find(d.input_list.begin(), d.input_list.end(), click.window) != d.input_list.end()) {
            d.input_window = click.window;
            if (entry(d, click.window).clean) graphics::screen_refresh_window(d, click.window);
            d.pick_position = normalised(d, click.window, click.x, click.y);
            d.pick_present = true;
        }
        if (code == 3) click = {};
    }
    if (code == 3) {
        // A pick with a position is answered by marking the integers: -1 when it lies in a window,
        // 0 when it does not. With no pick present and no sampling, the stored event record is
        // sent instead, padded with zeros.
        const std::int32_t v = d.input_window != 0 ? -1 : 0;
        if (sampling || d.pick_present) {
            for (std::int32_t i = 1; i <= c2; ++i) integer(i) = v;
        }
        if (!(sampling || d.pick_present)) {
            const std::array<std::int32_t, 4> record = {d.pick_event.value, d.pick_event.event, d.pick_event.modifiers,
                                                        d.pick_event.extra};
            for (std::int32_t i = 1; i <= c2; ++i) integer(i) = i <= 4 ? record[static_cast<std::size_t>(i - 1)] : 0;
        }
        integer(c2 + 1) = d.input_window;
        set_real(1, d.pick_position.x);
        set_real(2, d.pick_position.y);
        if (d.input_window >= 1) {
            if (d.polyline_echo >= 1 && d.polyline_echo <= 3) {
                // A polyline echo is coded as a negative number in place of a size: kinds 1, 2 and
                // 3 give -10.5, -20.5 and -30.5.
                set_real(3, -10.0 * d.polyline_echo - 0.5);
            } else if (d.start_given) {
                set_real(3, d.start_position.x);
                set_real(4, d.start_position.y);
            } else {
                const ScreenWindow& w = entry(d, d.input_window);
                const double per_unit = d.screen_width > 0 ? d.screen_mm * w.scale / d.screen_width : 0.0;
                // The default pick size is 3 divided by the length of one window unit: with
                // screen_mm 500, 2000 pixels and scale 600, per_unit is 150 and the result 0.02.
                const double r = per_unit > 0.0 ? 3.0 / per_unit : 0.0;
                set_real(3, r);
                set_real(4, r);
            }
        }
        // The pick has now been answered; without this the next inquiry would report it again as
        // new.
        d.pick_present = false;
    } else if (code == 201 || code == 211) {
        const std::array<std::int32_t, 4> record = {d.locator_event.value, d.locator_event.event,
                                                    d.locator_event.modifiers, d.locator_event.extra};
        // The blanks fill the upper three bytes and leave the lowest free, so a value of 65 gives
        // a word with that character followed by blanks. Code 211 gets the bare value.
        if (c2 >= 1) integer(1) = record[0] + (code == 201 ? kLocatorTextBlanks : 0);
        for (std::int32_t i = 2; i <= std::min(c2, 4); ++i) integer(i) = record[static_cast<std::size_t>(i - 1)];
        integer(c2 + 1) = d.input_window;
        for (std::int32_t i = 1; i <= 4; ++i) set_real(i, d.locator_position[static_cast<std::size_t>(i - 1)]);
    } else if (code >= 401 && code <= 405) {
        integer(1) = sampling && button_state != 0 ? 1 : 0;
        integer(2) = d.input_window;
    } else if (code == 811 || code == 812) {
        // The window asked about was named by an earlier setting 801, which stores the number
        // unchecked; the tests are made here. For code 812 a 0 means the whole screen.
        const std::int32_t w = d.inquiry_window;
        if (code == 812 && w == 0) {
            integer(1) = 0;
            integer(2) = d.screen_width;
            integer(3) = 0;
            integer(4) = d.screen_height;
        } else if (w > kWindows) {
            d.error = kBadWindowNumber;
        } else if (!is_open(d, w)) {
            d.error = kNoWindow;
        } else if (code == 811) {
            ScreenWindow& e = entry(d, w);
            std::int32_t width = 0, height = 0, xo = 0, yo = 0;
            WSCSZ(w, 1, width, height, xo, yo);
            // A clean window has just had its record renewed by WSCSZ, so only a drawn one can
            // differ. The answer 1 means that its real size no longer matches the size its picture
            // was made for.
            integer(2) = !e.clean && (width != e.width || height != e.height) ? 1 : 0;
            integer(1) = static_cast<std::int32_t>(ZGWHND(w));
        } else {
            if (entry(d, w).clean) graphics::screen_refresh_window(d, w);
            window_size_integers(d, w);
        }
    } else {
        d.error = kNoInputTool;
    }
    d.sample_mode = false;
}

void settings(ScreenDriverState& d) {
    ZelgPackageState& s = package();
    d.error = 0;
    const std::int32_t code = function_code(s.controlData(1));
    const std::int32_t n = std::clamp(s.controlData(2), 0, 79);
    // n and r are the numbers of integers and reals supplied. p and q fall back to 0 when absent,
    // so the branches that give 0 a meaning of its own also test n.
    const std::int32_t r = std::clamp(s.controlData(4), 0, kZelgReplyWords);
    const std::int32_t p = n >= 1 ? integer(1) : 0;
    const std::int32_t q = n >= 2 ? integer(2) : 0;
    const bool q_on = n >= 2 && q == 1;
    if (code == 3) {
        // -2 arms sampling for the next inquiry. -3 makes later values 8 to 10 select a polyline
        // echo instead of the plain one.
        if (n == 1 && p == -2) {
            d.sample_mode = true;
        } else if (n == 1 && p == -3) {
            d.polyline_echo_flag = true;
        } else if (p == 5 && n >= 1) {
            d.start_given = r > 0;
            // A single real serves as both coordinates here, while the general case below keeps
            // the old y when only one is given.
            if (r > 0) d.start_position = {real(1), r > 1 ? real(2) : real(1)};
            d.pick_echo = q_on ? -2 : -1;
        } else if (p == 31 && n >= 1) {
            d.cursor_mode = q_on;
            if (d.cursor_mode) {
                d.cursor_position = {r >= 1 ? real(1) : 0.0, r >= 2 ? real(2) : 0.0};
                if (n > 2) d.input_window = std::min(integer(3), kWindows);
            }
        } else if (p == 32 && n >= 1) {
        } else {
            if (r >= 1) d.pick_position = {real(1), r > 1 ? real(2) : d.pick_position.y};
            if (n >= 1) {
                if (p == 4) {
                    d.pick_echo = -1;
                } else if (p >= 8 && p <= 10) {
                    if (d.polyline_echo_flag) {
                        // With the flag set, values 8, 9 and 10 become polyline echoes 1, 2 and 3,
                        // the numbers from which the pick inquiry makes its coded answer.
                        d.polyline_echo = p - 7;
                        d.pick_echo = q_on ? 253 : -1;
                    } else {
                        d.polyline_echo = 0;
                        d.pick_echo = q_on ? 254 : -1;
                    }
                } else {
                    d.polyline_echo = 0;
                }
            }
        }
    } else if (code == 4) {
        ZGBEEP();
    } else if (code == 201 || code == 211) {
        if (n == 1 && p == -2) {
            d.sample_mode = true;
        } else {
            // For values 6 and 31 the reals are not a position, so the stored one is left alone.
            if (p != 6 && p != 31 && r >= 1) {
                d.locator_position[0] = real(1);
                if (r > 1) d.locator_position[1] = real(2);
            }
            if (p == 7 || p == 8) {
                d.locator_echo = p;
                d.locator_settings.start_from_given = false;
            } else if (p == 17 || p == 18) {
                // 17 and 18 choose the same echoes 7 and 8 as above, but start from the given
                // position.
                d.locator_echo = p - 10;
                d.locator_settings.start_from_given = true;
            } else if (p == 11) {
                d.locator_settings.report_presses = q_on;
            } else if (p == 31) {
                d.locator_settings.report_moves = q_on;
            } else if (p != 32) {
                // Other values turn the echo off, 32 excepted.
                d.locator_echo = 0;
            }
        }
    } else if (code >= 401 && code <= 405) {
        if (n == 1 && p == -2) d.sample_mode = true;
    } else if (code == 801) {
        d.inquiry_window = p;
    } else if (code == 802) {
        if (p == -1) {
            d.input_list = {d.current_window};
            d.input_list_default = true;
        } else if (p == 0) {
            d.input_list.clear();
            if (q != 0)
                for (std::int32_t k = 1; k <= kWindows; ++k)
                    if (is_open(d, k)) d.input_list.push_back(k);
            d.input_list_default = false;
        } else if (p > kWindows) {
            d.error = kBadWindowNumber;
        } else if (!is_open(d, p)) {
            d.error = kNoWindow;
        } else {
            // The default list is brought up to date before the flag is dropped, since the call
            // does nothing afterwards. The edit thus starts from the current window: with window 2
            // current, adding 5 gives 2 and 5.
            use_default_list(d);
            d.input_list_default = false;
            auto it = std::find(d.input_list.begin(), d.input_list.end(), p);
            if (q == 1) {
                // A window already listed is not added twice, so a single erase is enough to
                // remove it.
                if (it == d.input_list.end()) d.input_list.push_back(p);
            } else if (it != d.input_list.end()) {
                d.input_list.erase(it);
            }
        }
    } else if (code == 901) {
        if (n == 2) {
            if (p > kWindows) d.error = kBadWindowNumber;
            else if (!is_open(d, p)) d.error = kNoWindow;
            else ZGCURS(p, q);
        }
    } else if (code == 902) {
        if (n >= 1) {
            if (p < 1 || p > kWindows) d.error = kBadWindowNumber;
            else entry(d, p).clean = !(n > 1 && q == 1);
        }
    } else {
        std::vector<std::int32_t> ints;
        for (std::int32_t i = 1; i <= n; ++i) ints.push_back(integer(i));
        std::int32_t error = 0;
        ZGSCRL(code, ints, n, error);
        d.error = error;
    }
    if (d.picture_open > 0 && d.count >= 2) WSPLIN();
}

void text_extent(ScreenDriverState& d) {
    ZelgPackageState& s = package();
    // The count arrives negated: -12 asks for the extent of 12 characters, and a positive value is
    // not handled here.
    if (s.controlData(1) > 0) return;
    const std::int32_t n = -s.controlData(1);
    if (entry(d, d.current_window).clean) graphics::screen_refresh_window(d, d.current_window);
    const double scale = entry(d, d.current_window).scale;
    // WSTEXT works in pixels, so the points are scaled up before the call and the size is divided
    // by the same scale after it. The answer overwrites reals 2 and 3 of the request.
    d.end_point = {s.controlReal(2) * scale, s.controlReal(3) * scale};
    d.reference_point = {s.controlReal(4) * scale, s.controlReal(5) * scale};
    std::vector<std::int32_t> chars;
    for (std::int32_t i = 1; i <= std::min(n, 79); ++i) chars.push_back(integer(i));
    const std::array<double, 2> size = WSTEXT(chars, n, 0);
    s.setControlReal(2, static_cast<float>(scale > 0.0 ? size[0] / scale : 0.0));
    s.setControlReal(3, static_cast<float>(scale > 0.0 ? size[1] / scale : 0.0));
}

// The windows whose parent chain leads to window n.
std::vector<std::int32_t> descendants(ScreenDriverState& d, std::int32_t n) {
    std::vector<std::int32_t> found;
    std::vector<std::int32_t> queue{n};
    while (!queue.empty()) {
        const std::int32_t p = queue.back();
        queue.pop_back();
        for (std::int32_t k = 1; k <= kWindows; ++k) {
            const ScreenWindow& w = entry(d, k);
            // Only kind 2 windows are followed, because a kind 3 parent is a handle and not a
            // window number. The found list also marks visited windows, so the search ends even if
            // parents form a loop.
            if (w.kind == 2 && w.parent == p && std::find(found.begin(), found.end(), k) == found.end()) {
                found.push_back(k);
                queue.push_back(k);
            }
        }
    }
    return found;
}

void close_window(ScreenDriverState& d, std::int32_t n) {
    if (n == 1) {
        d.error = kCloseWindowOne;
        return;
    }
    ZGWCTL(1, n, entry(d, n).kind == 4 ? 0 : 1, 0);
    // Clearing the record first does not hide the children, which refer to n by number. It also
    // keeps n itself out of the search result.
    entry(d, n) = ScreenWindow{};
    std::vector<std::int32_t> closed{n};
    // The whole list is built before the first record is wiped. Clearing a child earlier would cut
    // the chain to its own children: with 3 inside 2 and 5 inside 3, closing 2 must reach both.
    for (std::int32_t k : descendants(d, n)) {
        ZGWCTL(1, k, 0, 0);
        entry(d, k) = ScreenWindow{};
        closed.push_back(k);
    }
    // Window 1 can take over because it is refused above and so never closed here.
    if (!is_open(d, d.current_window)) d.current_window = 1;
    // A default list needs no cleaning, as it is rebuilt from the current window at its next use.
    if (!d.input_list_default)
        std::erase_if(d.input_list, [&](std::int32_t k) {
            return std::find(closed.begin(), closed.end(), k) != closed.end();
        });
}

void move_window(ScreenDriverState& d, std::int32_t n, const ZelgPackageState& s) {
    ScreenWindow& w = entry(d, n);
    if (w.kind == 4) {
        d.error = kBadOperation;
        return;
    }
    std::int32_t x = s.orderData(1), y = s.orderData(2);
    const std::int32_t unit = s.orderData(3), corner = s.orderData(4);
    // Pixels measured from the upper left corner are already what ZGWCTL is given below, so no
    // sizes are needed.
    if (unit != 0 && corner == 4) {
        ZGWCTL(7, n, x, y);
        return;
    }
    std::int32_t width = 0, height = 0, pw = 0, ph = 0, xo = 0, yo = 0;
    WSCSZ(n, 0, width, height, xo, yo);
    const std::int64_t parent_value = w.kind == 1 ? 0 : w.parent;
    WSCSZ(parent_value, 0, pw, ph, xo, yo);
    if (unit == 0) {
        // Without a unit the values are per cent of the parent's shorter side, so 10 in a parent
        // of 1000 by 800 is 80 pixels in both directions.
        const std::int32_t u = std::min(pw, ph);
        x = x * u / 100;
        y = y * u / 100;
    }
    // Corners 1 and 2 measure from below, 2 and 3 from the right. With an offset of 80 both ways,
    // a window of 300 by 200 in that parent goes to y = 800 - 80 - 200 = 520 and, for corner 2, x
    // = 620.
    if (corner == 1 || corner == 2) y = ph - y - height;
    if (corner == 2 || corner == 3) x = pw - x - width;
    ZGWCTL(7, n, x, y);
}

void resize_window(ScreenDriverState& d, std::int32_t n, const ZelgPackageState& s) {
    ScreenWindow& w = entry(d, n);
    if (w.kind == 4) {
        d.error = kBadOperation;
        return;
    }
    std::int32_t width = s.orderData(1), height = s.orderData(2);
    // As for moving, 0 means per cent of the shorter side of the surroundings, so equal values
    // give a square window in a parent of any shape.
    if (s.orderData(3) == 0) {
        std::int32_t pw = 0, ph = 0, xo = 0, yo = 0;
        WSCSZ(w.kind == 1 ? 0 : w.parent, 0, pw, ph, xo, yo);
        const std::int32_t u = std::min(pw, ph);
        width = width * u / 100;
        height = height * u / 100;
    }
    ZGWCTL(8, n, width, height);
}

}  // namespace

namespace graphics {

void screen_refresh_window(ScreenDriverState& d, std::int32_t n) {
    ScreenWindow& w = entry(d, n);
    std::int32_t width = 0, height = 0, xo = 0, yo = 0;
    ZGWSIZ(1, n, 1, width, height, xo, yo);
    w.width = width;
    w.height = height;
    w.x_offset = xo;
    w.y_offset = yo;
    // The shorter side becomes one unit. The callers here refresh only clean windows, because a
    // new scale would no longer fit what is already drawn.
    w.scale = std::min(width, height);
}

void screen_describe_current(ScreenDriverState& d) {
    const ScreenWindow& w = entry(d, d.current_window);
    // A scale of 0 is replaced by 1 so that the divisions hold. An 800 by 600 window is described
    // as 1.333 by 1.0 units.
    const double m = w.scale > 0.0 ? w.scale : 1.0;
    d.description[0] = w.width / m;
    d.description[1] = w.height / m;
    d.description[2] = 10000.0;
    d.description[3] = d.screen_width > 0 ? d.screen_mm * m / d.screen_width / 1000.0 : 0.0;
    d.description[4] = 1.0 / (0.1 + m);
    d.description[5] = 0.1;
    d.scale = m;
    d.vertical_scale = m;
}

void screen_window_orders(ScreenDriverState& d, std::int32_t subtype, std::int32_t n) {
    const ZelgPackageState& s = package();
    if (n > kWindows || n < 1) {
        d.error = kBadWindowNumber;
        return;
    }
    // Opening needs a free number and all other orders an open window, so the cases below can use
    // the record without testing it again.
    if (subtype != 0 && !is_open(d, n)) {
        d.error = kNoWindow;
        return;
    }
    ScreenWindow& w = entry(d, n);
    switch (subtype) {
        case 0: {
            if (is_open(d, n)) {
                d.error = kWindowExists;
                break;
            }
            const std::int32_t kind = s.orderData(1);
            const std::int32_t parent = s.orderData(2);
            // Only a kind 2 parent is a window number and can be checked in the table; 0 and
            // negative numbers fail in is_open.
            if (kind == 2 && (parent > kWindows || !is_open(d, parent))) {
                d.error = kNoReferencedWindow;
                break;
            }
            WSOPEN(n, kind, parent);
            break;
        }
        case 1: close_window(d, n); break;
        case 2:
            // An already clean window is not cleared again. Marking it clean lets its next use
            // pick up a size changed since the last picture.
            if (!w.clean) ZGWCLR(n);
            w.clean = true;
            break;
        case 3: d.current_window = n; break;
        case 4: ZGWCTL(4, n, s.orderData(1), w.kind); break;
        case 6: ZGWCTL(6, n, s.orderData(1), 0); break;
        case 7: move_window(d, n, s); break;
        case 8: resize_window(d, n, s); break;
        case 9:
            if (w.kind == 1) {
                d.error = kBadReparent;
            } else if (s.orderData(2) == 0) {
                const std::int32_t p = s.orderData(1);
                if (!is_open(d, p)) {
                    d.error = kNoParent;
                    break;
                }
                // Kind and parent are recorded before ZGWCTL, whose arguments here carry neither
                // of them.
                w.kind = 2;
                w.parent = p;
                ZGWCTL(9, n, 0, 0);
            } else {
                w.kind = 3;
                // The sign marks a foreign handle for WSCSZ. Widening before the negation avoids
                // overflow.
                w.parent = -static_cast<std::int64_t>(s.orderData(1));
                ZGWCTL(9, n, 0, 0);
            }
            break;
        default: break;
    }
}

}  // namespace graphics

void WSCTRL() {
    ScreenDriverState& d = screen_driver_state();
    ZelgPackageState& s = package();
    // The low six bits choose the request; numbers without a case are ignored.
    switch (s.controlWord & 63) {
        case 0: initialise(d); break;
        case 1: inquiry(d); break;
        case 3:
            // Reading the error also clears it, so it is reported once.
            s.controlData(1) = d.error;
            d.error = 0;
            break;
        case 6: input(d); break;
        case 7: update(d); break;
        case 8: WSINPQ(); break;
        case 9: settings(d); break;
        case 10: text_extent(d); break;
        default: break;
    }
}

void WSINPQ() { sample_and_inquire(screen_driver_state()); }

void WSOPEN(std::int32_t n, std::int32_t kind, std::int64_t parent) {
    ScreenDriverState& d = screen_driver_state();
    std::array<std::int32_t, 20> options{};
    std::array<std::int32_t, 2> lengths{};
    std::array<std::string, 2> texts;
    ScreenWindowDescription desc;
    std::string title;
    std::int64_t parent_value = 0;
    if (kind == 4) {
        G1DOPT(options, 7, {}, 0, lengths, texts, 0);
        // A background index above the highest colour falls back to colour 0.
        desc.background = options[1] > d.number_of_colours ? 0 : options[1];
        ZGWOPN(n, 4, parent, desc, title);
    } else {
        std::int32_t bw = 0, bh = 0, xo = 0, yo = 0;
        if (kind == 1) {
            WSCSZ(0, 0, bw, bh, xo, yo);
        } else if (kind == 2) {
            // A clean parent is measured first, so that a share of its size is taken from its
            // present extent.
            if (entry(d, static_cast<std::int32_t>(parent)).clean)
                graphics::screen_refresh_window(d, static_cast<std::int32_t>(parent));
            WSCSZ(parent, 0, bw, bh, xo, yo);
            parent_value = parent;
        } else {
            // A host handle is negated here so that WSCSZ and the stored parent tell it from a
            // window number.
            parent_value = -parent;
            WSCSZ(parent_value, 0, bw, bh, xo, yo);
        }
        G1DOPT(options, 13, {}, 0, lengths, texts, 1);
        if (n == 1) d.keep_window1 = options[12];
        if (lengths[0] > 0) {
            // The title is cut to 40 characters. Without one, window 3 is called "ZELG-F 03".
            title = texts[0].substr(0, std::min<std::size_t>(40, static_cast<std::size_t>(lengths[0])));
        } else {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "ZELG-F %02d", n);
            title = buffer;
        }
        desc.background = options[1] > d.number_of_colours ? 0 : options[1];
        const std::int32_t u = std::min(bw, bh);
        std::int32_t left = options[2], right = options[3], bottom = options[4], top = options[5];
        // When the last digit of this option is 0 the four limits are per cent of the shorter
        // side, otherwise pixels.
        if (options[6] % 10 == 0) {
            left = left * u / 100;
            right = right * u / 100;
            bottom = bottom * u / 100;
            top = top * u / 100;
        }
        // An empty or reversed rectangle is replaced by a default one. On a screen of 1600 by 1000
        // a kind 1 window gets 400 to 1200 across and 0 to 600 up; in a parent of that size the
        // others get 200 to 800 and 250 to 750.
        if (!(left < right && bottom < top)) {
            if (kind == 1) {
                left = 40 * u / 100;
                right = 120 * u / 100;
                bottom = 0;
                top = 60 * u / 100;
            } else {
                left = u / 5;
                right = 80 * u / 100;
                bottom = u / 4;
                top = 75 * u / 100;
            }
        }
        desc.hidden = options[0] != 0 ? 1 : 0;
        desc.x = left;
        // The options measure from below and the description from above, so a top limit of 600 on
        // a height of 1000 gives y = 400.
        desc.y = bh - top;
        desc.width = right - left;
        desc.height = top - bottom;
        desc.backing = options[7] % 10 < 0 ? -1 : 0;
        desc.border = options[10];
        ZGWOPN(n, kind, parent, desc, title);
    }
    ScreenWindow& w = entry(d, n);
    // The record is filled after ZGWOPN, starting from defaults so that nothing remains of an
    // earlier window with this number. It is marked clean, and its size is then read from the
    // window that now exists.
    w = ScreenWindow{};
    w.kind = kind;
    w.parent = kind == 4 ? 0 : parent_value;
    w.background = desc.background;
    w.clean = true;
    d.current_window = n;
    graphics::screen_refresh_window(d, n);
}

void WSCSZ(std::int64_t value, std::int32_t refresh, std::int32_t& width, std::int32_t& height,
           std::int32_t& x_offset, std::int32_t& y_offset) {
    ScreenDriverState& d = screen_driver_state();
    x_offset = 0;
    y_offset = 0;
    // The sign of the value tells what is measured: negative is a foreign handle, 0 the screen,
    // positive a window number, with numbers above 30 taken as 30.
    if (value < 0) {
        ZGWSIZ(3, -value, 0, width, height, x_offset, y_offset);
    } else if (value == 0) {
        width = d.screen_width;
        height = d.screen_height;
    } else {
        const std::int32_t n = static_cast<std::int32_t>(std::min<std::int64_t>(value, kWindows));
        ScreenWindow& w = entry(d, n);
        // A clean window has its record renewed and answered. For a drawn one, refresh = 1 returns
        // the real size and leaves the record alone, since its picture depends on the recorded
        // scale; otherwise the recorded size is given. Offsets stay 0 when the answer comes from
        // the record.
        if (w.clean) {
            graphics::screen_refresh_window(d, n);
        } else if (refresh == 1) {
            ZGWSIZ(1, n, 0, width, height, x_offset, y_offset);
            return;
        }
        width = w.width;
        height = w.height;
    }
}
