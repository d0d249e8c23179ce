// graphics/drivers/screen/screen_windows.cpp
//
// The device windows of the screen driver on the window layer: creation, control,
// drawing with the colour table, texts, the notices of the windows, and input with
// rubber-band echo.
#include "graphics/drivers/screen/screen_windows.hpp"

#include "graphics/drivers/device_geometry.hpp"

#include <algorithm>
#include <cmath>

namespace {

using window_layer::Handle;
using window_layer::Notice;
using window_layer::NoticeKind;
using window_layer::Point;
using window_layer::Rgb;

constexpr std::int32_t kWindows = 30;
constexpr std::int32_t kPaletteSize = 235;
constexpr std::int32_t kNewWindowMessage = window_layer::kHandOverMessage;
constexpr std::int32_t kCloseMessage = 1122;
constexpr std::int32_t kDestroyMessage = 1123;
constexpr std::int32_t kPasteCharacter = 22;
constexpr std::size_t kEventLimit = 4096;  // unexamined events kept; older ones are dropped

window_layer::WindowSystem* layer() { return window_layer::active_window_system(); }

ScreenWindowSlot* slot(std::int32_t n) {
    if (n < 1 || n > kWindows) return nullptr;
    return &screen_window_set().windows[static_cast<std::size_t>(n)];
}

// The window number of a handle, 0 for none.
std::int32_t number_of(Handle h) {
    if (h == 0) return 0;
    ScreenWindowSet& set = screen_window_set();
    for (std::int32_t n = 1; n <= kWindows; ++n)
        if (set.windows[static_cast<std::size_t>(n)].handle == h) return n;
    return 0;
}

// The drawing colour of an index: the highlight while it is set.
Rgb drawing_colour(std::int32_t index) {
    const ScreenWindowSet& set = screen_window_set();
    return graphics::screen_colour(set.highlight >= 0 ? set.highlight : index);
}

// The current window's handle and highest y, or nothing when it has no window.
struct Target {
    Handle handle = 0;
    std::int32_t highest_y = 0;
};
Target target() {
    const ScreenWindowSlot* w = slot(screen_window_set().current);
    if (w == nullptr || w->handle == 0 || layer() == nullptr) return {};
    return {w->handle, w->highest_y};
}

std::vector<Point> window_points(std::span<const std::int32_t> xs, std::span<const std::int32_t> ys,
                                 std::int32_t count, std::int32_t highest_y) {
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(count, 0)), xs.size(), ys.size()});
    std::vector<Point> points(n);
    for (std::size_t i = 0; i < n; ++i) points[i] = {xs[i], highest_y - ys[i]};
    return points;
}

void push_event(std::int32_t event, std::int32_t value, std::int32_t window) {
    ScreenWindowSet& set = screen_window_set();
    set.event = event;
    set.event_value = value;
    set.event_window = window;
    if (set.events.size() >= kEventLimit) set.events.erase(set.events.begin());
    set.events.push_back({event, value, window, set.mouse_x, set.mouse_y});
}

void mouse(const Notice& n, std::int32_t window) {
    ScreenWindowSet& set = screen_window_set();
    set.mouse_x = static_cast<std::int16_t>(n.position.x);
    set.mouse_y = static_cast<std::int16_t>(n.position.y);
    set.mouse_window = window;
}

}  // namespace

ScreenWindowSet& screen_window_set() {
    static ScreenWindowSet set;
    return set;
}

namespace graphics {

Rgb screen_colour(std::int32_t index) {
    const ScreenWindowSet& set = screen_window_set();
    if (index < 0) return set.fixed[static_cast<std::size_t>(std::min(-index, 3) - 1)];
    return set.colours[static_cast<std::size_t>(std::min(index, 256))];
}

void reset_screen_windows() { screen_window_set() = ScreenWindowSet{}; }

void screen_window_notice(const Notice& n) {
    ScreenWindowSet& set = screen_window_set();
    const std::int32_t number = number_of(n.window);
    ScreenWindowSlot* w = slot(number);
    switch (n.kind) {
        case NoticeKind::Resized: {
            if (w == nullptr) break;
            const bool differs = n.size.width != w->bitmap_width || n.size.height != w->bitmap_height;
            if (differs || n.maximised) w->change_note = w->change_note >= 10 ? 11 : 1;
            // The layer keeps the larger image: the old drawing and a new area in the background.
            w->bitmap_width = std::max(w->bitmap_width, n.size.width);
            w->bitmap_height = std::max(w->bitmap_height, n.size.height);
            break;
        }
        case NoticeKind::CloseRequest:
            if (w == nullptr || w->change_note >= 10) break;
            w->change_note += 10;
            if (layer() != nullptr)
                layer()->post_notice({.kind = NoticeKind::User, .window = n.window, .control = 98,
                                      .code = kCloseMessage, .key = number});
            break;
        case NoticeKind::Destroyed:
            // A window the driver destroyed has left the set already; one that went
            // otherwise (with its parent, or from outside) leaves it now and is reported.
            if (w != nullptr) {
                w->handle = 0;
                w->backing = false;
                push_event(99, number, number);
            }
            break;
        case NoticeKind::User:
            if (n.code == kCloseMessage || n.code == kDestroyMessage) push_event(n.control, n.key, n.key);
            break;
        case NoticeKind::KeyDown:
            if (n.key >= window_layer::kKeyF1 && n.key <= window_layer::kKeyF16) push_event(9, n.key - 111, number);
            else if (n.key >= 33 && n.key <= 47) push_event(10, n.key, number);
            break;
        case NoticeKind::Character:
            if (n.key == kPasteCharacter && layer() != nullptr) {
                for (unsigned char c : layer()->clipboard_text()) {
                    if (c == 0) break;
                    layer()->post_notice({.kind = NoticeKind::Character, .window = n.window, .key = c});
                }
            } else {
                push_event(7, n.key, number);
            }
            break;
        case NoticeKind::MouseMove:
            mouse(n, number);
            set.left_down = n.left_down;
            set.right_down = n.right_down;
            if (set.input_waits) push_event(5, 0, number);
            break;
        case NoticeKind::MousePress:
        case NoticeKind::MouseRelease: {
            mouse(n, number);
            const bool down = n.kind == NoticeKind::MousePress;
            if (n.button == 1) set.left_down = down;
            if (n.button == 2) set.right_down = down;
            if (!down && n.button == 1 && number != 0) set.last_click = {number, set.mouse_x, set.mouse_y};
            if (set.input_waits) push_event(down ? 3 : 4, n.button, number);
            break;
        }
        default:
            break;
    }
}

}  // namespace graphics

void ZGWINI(Handle host, std::int64_t instance) {
    ScreenWindowSet& set = screen_window_set();
    set.host = host;
    set.instance = instance;
    set.highlight = -1;
}

void ZGPALC(std::int32_t palette_switch, std::int32_t colour_mode, std::array<std::int32_t, 5>& results,
            std::int32_t& status) {
    window_layer::WindowSystem* ws = layer();
    if (ws == nullptr) {
        status = 1;
        return;
    }
    const window_layer::ScreenInfo screen = ws->screen();
    const std::int32_t bits = std::clamp(screen.bits_per_pixel, 1, 8);
    const std::int32_t colours = 1 << bits;
    ScreenWindowSet& set = screen_window_set();
    const window_layer::Handle host = set.host;
    const std::int64_t instance = set.instance;
    set = ScreenWindowSet{};
    set.host = host;
    set.instance = instance;
    set.inverse = 1;
    if ((colours < 3 && (colour_mode == 0 || colour_mode == 3)) || (colours >= 3 && (colour_mode == 1 || colour_mode == 2)))
        set.inverse = 0;
    set.palette = !(palette_switch < 0 || colours < 3);
    set.colours.fill(Rgb{0, 0, 0});
    set.colours[0] = set.inverse == 1 ? Rgb{0, 0, 0} : Rgb{255, 255, 255};
    set.colours[1] = set.inverse == 1 ? Rgb{255, 255, 255} : Rgb{0, 0, 0};
    ws->set_surface_handler(&graphics::screen_window_notice);
    results = {screen.width, screen.height, screen.width_mm, colours - 1, kPaletteSize};
    status = 0;
}

void ZGWOPN(std::int32_t n, std::int32_t kind, std::int64_t parent, const ScreenWindowDescription& d,
            const std::string& title) {
    ScreenWindowSlot* w = slot(n);
    window_layer::WindowSystem* ws = layer();
    if (w == nullptr || ws == nullptr) return;
    ScreenWindowSet& set = screen_window_set();
    *w = ScreenWindowSlot{};
    w->background = std::clamp(d.background, -3, 256);
    if (kind == 4) {
        w->handle = static_cast<Handle>(parent);
        w->adopted = true;
        const window_layer::Size size = ws->client_size(w->handle);
        w->backing = true;
        w->bitmap_width = size.width;
        w->bitmap_height = size.height;
        ws->set_background(w->handle, graphics::screen_colour(w->background));
        return;
    }
    window_layer::SurfaceSpec spec;
    if (kind == 2) {
        const ScreenWindowSlot* p = slot(static_cast<std::int32_t>(parent));
        spec.parent = p == nullptr ? 0 : p->handle;
    } else if (kind == 3) {
        spec.parent = static_cast<Handle>(parent);
    }
    spec.position = {d.x, d.y};
    spec.size = {std::max(d.width, 1), std::max(d.height, 1)};
    spec.hidden = d.hidden != 0;
    spec.border = d.border != 0;
    spec.background = graphics::screen_colour(w->background);
    spec.title = title;
    // A device window that changes size (the main window's graphics area in and out of
    // command mode, a window resized by the user) shows its whole picture fitted into
    // its new size until the next picture is drawn at that size.
    spec.fit_drawing = true;
    w->handle = ws->create_surface(spec);
    w->backing = d.backing >= 0;
    w->bitmap_width = spec.size.width;
    w->bitmap_height = spec.size.height;
    w->highest_x = spec.size.width - 1;
    w->highest_y = spec.size.height - 1;
    if (kind == 1) set.current = n;
    // The new-window notice is sent, not posted: the receiver (the main window taking
    // the window over as its graphics area) lays it out before the driver reads its
    // size, so the first drawing has the window's final size.
    const Handle receiver = kind == 1 ? set.host : spec.parent;
    if (receiver != 0)
        ws->deliver({.kind = NoticeKind::User, .window = receiver, .control = w->handle, .code = kNewWindowMessage});
}

void ZGWSIZ(std::int32_t mode, std::int64_t n, std::int32_t store, std::int32_t& width, std::int32_t& height,
            std::int32_t& x_offset, std::int32_t& y_offset) {
    x_offset = 0;
    y_offset = 0;
    window_layer::WindowSystem* ws = layer();
    ScreenWindowSlot* w = mode == 3 ? nullptr : slot(static_cast<std::int32_t>(n));
    const Handle h = mode == 3 ? static_cast<Handle>(n) : (w == nullptr ? 0 : w->handle);
    window_layer::Size size = (ws == nullptr || h == 0) ? window_layer::Size{} : ws->client_size(h);
    // An outside window that is no device surface (the main window, a dialog window
    // of the layer) answers its size as a dialog's client area.
    if (mode == 3 && ws != nullptr && h != 0 && !ws->surface_exists(h)) {
        window_layer::Point top_left;
        if (!ws->dialog_place(h, top_left, size)) size = {};
    }
    width = size.width - 1;
    height = size.height - 1;
    if (store == 1 && w != nullptr) {
        w->highest_x = width;
        w->highest_y = height;
    }
}

std::int64_t ZGWHND(std::int32_t n) {
    const ScreenWindowSlot* w = slot(n);
    return w == nullptr ? 0 : w->handle;
}

void ZGWTOP(std::int32_t n) {
    ScreenWindowSlot* w = slot(n);
    if (w == nullptr) return;
    screen_window_set().current = n;
    if (w->handle != 0 && layer() != nullptr) layer()->raise_surface(w->handle);
}

void ZGWCLR(std::int32_t n) {
    ScreenWindowSlot* w = slot(n);
    if (w == nullptr || w->handle == 0 || layer() == nullptr) return;
    layer()->clear_surface(w->handle, graphics::screen_colour(w->background));
    if (w->change_note == 2) w->change_note = 0;
    if (w->change_note == 12) w->change_note = 10;
}

void ZGWCTL(std::int32_t code, std::int32_t n, std::int32_t a, std::int32_t b) {
    ScreenWindowSlot* w = slot(n);
    window_layer::WindowSystem* ws = layer();
    if (w == nullptr || w->handle == 0 || ws == nullptr) return;
    auto settle = [w] { w->change_note = w->change_note < 10 ? 0 : 10; };
    switch (code) {
        case 1:
            if (a != 0 && !w->adopted) {
                ws->destroy_surface(w->handle);
                *w = ScreenWindowSlot{};
            } else if (w->adopted) {
                *w = ScreenWindowSlot{};  // the outside window stays; it is no device window any more
            } else {
                w->backing = false;  // the window goes with its parent; the slot is freed when it is gone
            }
            break;
        case 4:
            if (a != 0) ws->show_surface(w->handle, true, false);
            else ws->show_surface(w->handle, false, b == 1);
            settle();
            break;
        case 6:
            if (a != 0) ws->raise_surface(w->handle);
            break;
        case 7:
            ws->move_surface(w->handle, {a, b});
            settle();
            break;
        case 8:
            ws->resize_surface(w->handle, {std::max(a, 1), std::max(b, 1)});
            settle();
            break;
        default:
            break;
    }
}

void ZGPLIN(std::span<const std::int32_t> xs, std::span<const std::int32_t> ys, std::int32_t count,
            std::int32_t colour, std::int32_t line_type, std::int32_t width) {
    const Target t = target();
    if (t.handle == 0 || count < 1 || line_type == 0) return;
    std::vector<Point> points = window_points(xs, ys, count, t.highest_y);
    if (points.empty()) return;
    if (line_type == 2) points = {points.back(), points.back()};
    window_layer::Pen pen;
    pen.colour = drawing_colour(colour);
    pen.width = std::max(width, 1);
    pen.style = line_type == 3   ? window_layer::LineStyle::Dotted
                : line_type == 4 ? window_layer::LineStyle::Dashed
                : line_type == 5 ? window_layer::LineStyle::DashDot
                                 : window_layer::LineStyle::Solid;
    layer()->draw_polyline(t.handle, points, pen);
}

void ZGPOLY(std::span<const std::int32_t> xs, std::span<const std::int32_t> ys, std::int32_t count,
            std::int32_t colour, std::int32_t fill) {
    const Target t = target();
    if (t.handle == 0 || count < 1) return;
    const ScreenWindowSet& set = screen_window_set();
    const std::int32_t a = set.highlight >= 0 ? set.highlight : colour;
    const std::int32_t edge = fill == 1 ? a : 0;
    const std::vector<Point> points = window_points(xs, ys, count, t.highest_y);
    layer()->fill_polygon(t.handle, points, graphics::screen_colour(a), graphics::screen_colour(edge));
}

void ZGBMAP(std::int32_t x, std::int32_t y, std::span<const std::int32_t> cells, std::int32_t count) {
    const Target t = target();
    if (t.handle == 0) return;
    const std::size_t n = std::min({static_cast<std::size_t>(std::clamp(count, 0, 200)), cells.size()});
    std::vector<Rgb> row(n);
    for (std::size_t i = 0; i < n; ++i) row[i] = graphics::screen_colour(cells[i] & 255);
    layer()->draw_pixels(t.handle, {x, t.highest_y - y}, row);
}

std::int32_t ZGTEXT(std::span<const std::int32_t> chars, std::int32_t count, const ScreenTextRecord& text,
                    std::int32_t escapement, std::int32_t mode) {
    window_layer::WindowSystem* ws = layer();
    if (ws == nullptr) return 0;
    ScreenWindowSet& set = screen_window_set();
    const std::int32_t cell = 2 * text.height;
    if (!set.font_made || set.font_number != text.font || set.font_cell != cell || set.font_slant != text.slant ||
        set.font_escapement != escapement) {
        set.font_number = text.font;
        set.font_cell = cell;
        set.font_slant = text.slant;
        set.font_escapement = escapement;
        set.font_made = true;
    }
    const window_layer::Font font = graphics::text_font(text.font, cell, escapement);
    std::string latin1;
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(count, 0)), chars.size());
    for (std::size_t i = 0; i < n; ++i) latin1.push_back(static_cast<char>(chars[i] & 255));
    const window_layer::TextMetrics m = ws->measure_text(font, latin1);
    if (mode != 1) return m.width;
    const Target t = target();
    if (t.handle == 0) return m.width;
    std::int32_t x = text.x - m.width * text.alignment / 1000;
    std::int32_t y = t.highest_y - text.y - m.ascent;
    if (escapement != 0) {
        const double degrees = escapement / 10;
        const double r = degrees * 3.14159265358979323846 / 180.0;
        x -= static_cast<std::int32_t>(std::sin(r) * m.ascent);
        y += m.ascent - static_cast<std::int32_t>(std::cos(r) * m.ascent);
    }
    ws->draw_text(t.handle, font, {x, y}, drawing_colour(text.colour), latin1);
    return m.width;
}

void ZGFONT() {
    ScreenWindowSet& set = screen_window_set();
    set.font_number = 0;
    set.font_cell = 15;
    set.font_slant = 0;
    set.font_escapement = 0;
    set.font_made = true;
}

void ZGDELO() { screen_window_set().font_made = false; }

void ZGPALS(std::int32_t first, std::span<const std::int32_t> triples, std::int32_t count) {
    ScreenWindowSet& set = screen_window_set();
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t index = first + i;
        const std::size_t k = static_cast<std::size_t>(3 * i);
        if (k + 2 >= triples.size()) break;
        if (index < 0 || index > 256) continue;
        set.colours[static_cast<std::size_t>(index)] = {static_cast<std::uint8_t>(std::clamp(triples[k], 0, 255)),
                                                        static_cast<std::uint8_t>(std::clamp(triples[k + 1], 0, 255)),
                                                        static_cast<std::uint8_t>(std::clamp(triples[k + 2], 0, 255))};
    }
}

void ZGFCOL(std::int32_t mode, std::int32_t colour) { screen_window_set().highlight = mode == 2 ? colour : -1; }

void ZGCURS(std::int32_t n, std::int32_t shape) {
    ScreenWindowSlot* w = slot(n);
    if (w == nullptr || w->handle == 0 || layer() == nullptr) return;
    if (shape >= 0 && shape <= 16) {
        if (shape != w->cursor_shape) {
            layer()->set_cursor(w->handle, shape);
            w->cursor_shape = shape;
        }
    } else if (shape == -1) {
        if (w->cursor_shape == 0) {
            w->cursor_shape = -1;
        } else {
            layer()->set_cursor(w->handle, 0);
            w->cursor_shape = 0;
        }
    }
}

namespace {

// The automatic cursor of the listed windows whose shape is automatic.
void list_cursor(std::span<const std::int32_t> windows, std::int32_t shape) {
    for (std::int32_t n : windows) {
        const ScreenWindowSlot* w = slot(n);
        if (w != nullptr && w->handle != 0 && w->cursor_shape == -1) layer()->set_cursor(w->handle, shape);
    }
}

bool listed(std::span<const std::int32_t> windows, std::int32_t n) {
    return n != 0 && std::find(windows.begin(), windows.end(), n) != windows.end();
}

std::int32_t modifier_bits() {
    const window_layer::Modifiers m = layer()->modifiers();
    return (m.shift ? 1 : 0) + (m.caps_lock ? 2 : 0) + (m.control ? 4 : 0) + (m.alt ? 8 : 0);
}

// A rubber line or rectangle from the anchor to the end, drawn or erased (XOR).
void band(std::int32_t echo, std::int32_t window, Point anchor, Point end) {
    const ScreenWindowSlot* w = slot(window);
    if (w == nullptr || w->handle == 0) return;
    if (echo == 7) layer()->invert_line(w->handle, anchor, end);
    else layer()->invert_rectangle(w->handle, anchor, end);
}

}  // namespace

ScreenInputResult ZGRUBB(std::int32_t echo, const ScreenEchoSettings& settings, float given_x, float given_y,
                         std::span<const std::int32_t> windows) {
    ScreenInputResult r;
    window_layer::WindowSystem* ws = layer();
    if (ws == nullptr) return r;
    ScreenWindowSet& set = screen_window_set();
    list_cursor(windows, echo > 0 ? 1 : (echo == 0 ? 14 : 3));
    // The listed windows take the mouse while the input waits, and Escape pressed
    // anywhere in the program comes to the first of them.
    struct InputSurface {
        window_layer::WindowSystem* ws;
        ScreenWindowSet& set;
        ~InputSurface() {
            ws->set_input_surface(0);
            set.input_waits = false;
        }
    } input_surface{ws, set};
    set.input_waits = true;
    for (const std::int32_t n : windows)
        if (const ScreenWindowSlot* w = slot(n); w != nullptr && w->handle != 0) {
            ws->set_input_surface(w->handle);
            break;
        }
    const bool rubber = echo == 7 || echo == 8;
    bool banding = false;
    std::int32_t band_window = 0;
    Point anchor, end;
    bool done = false;
    // The input ends with the event's record and the position it came at.
    auto finish = [&](std::int32_t event, std::int32_t value, std::int32_t extra, std::int32_t window, Point at) {
        r.record = {value, event, 0, extra};
        r.window = window;
        r.x = at.x;
        r.y = at.y;
        done = true;
    };
    // A position in the band's window, its edges included.
    auto inside = [](std::int32_t window, Point p) {
        const ScreenWindowSlot* w = slot(window);
        return Point{std::clamp(p.x, 0, w->highest_x), std::clamp(p.y, 0, w->highest_y)};
    };
    // Events left by an earlier input stay: they were queued and not yet examined.
    while (!done) {
        ws->process_pending();
        std::size_t next = 0;
        for (; next < set.events.size() && !done; ++next) {
            const ScreenWindowSet::Event e = set.events[next];
            const Point at{e.x, e.y};
            if (e.event == 98 || e.event == 99) {
                if (set.events_enabled && !banding) finish(13, e.value, 0, e.value, at);
                continue;
            }
            const std::int32_t window = banding ? band_window : e.window;
            if (!listed(windows, window)) continue;
            switch (e.event) {
                case 3:
                    if (echo == 0 && settings.report_presses) {
                        finish(1, e.value, 1, window, at);
                    } else if (rubber && !banding && e.value == kLeftButton) {
                        const ScreenWindowSlot* w = slot(window);
                        anchor = at;
                        if (settings.start_from_given) {
                            const std::int32_t m = std::min(w->highest_x, w->highest_y);
                            anchor = {static_cast<std::int32_t>(m * given_x),
                                      static_cast<std::int32_t>(w->highest_y - given_y * m)};
                        }
                        end = at;
                        banding = true;
                        band_window = window;
                        band(echo, window, anchor, end);
                    }
                    break;
                case 4:
                    if (e.value == kRightButton && !(echo == 0 && settings.report_presses)) {
                        // The right button ends a pick or a rubber band without a point.
                        if (banding) band(echo, window, anchor, end);
                        finish(1, e.value, 0, window, at);
                        r.cancelled = true;
                    } else if (echo <= 0) {
                        finish(1, e.value, 0, window, at);
                    } else if (rubber && banding) {
                        // The band ends where the button came up.
                        band(echo, window, anchor, end);
                        end = inside(window, at);
                        finish(1, e.value, 0, window, end);
                        r.x2 = anchor.x;
                        r.y2 = anchor.y;
                    }
                    break;
                case 5:
                    if (banding) {
                        band(echo, window, anchor, end);
                        end = inside(window, at);
                        band(echo, window, anchor, end);
                    } else if (settings.report_moves) {
                        finish(5, 0, 0, window, at);
                    }
                    break;
                case 7:
                    if (banding && e.value == kEscapeCharacter) {
                        band(echo, window, anchor, end);
                        finish(2, e.value, 0, window, at);
                        r.cancelled = true;
                    } else if (!banding) {
                        finish(2, e.value, 0, window, at);
                        r.cancelled = e.value == kEscapeCharacter;
                    }
                    break;
                case 9:
                    if (!banding) finish(3, e.value, 0, window, at);
                    break;
                case 10:
                    if (!banding) finish(4, (set.left_down ? 1 : 0) + (set.right_down ? 2 : 0), e.value, window, at);
                    break;
                default:
                    break;
            }
        }
        set.events.erase(set.events.begin(), set.events.begin() + static_cast<std::ptrdiff_t>(next));
        if (done) break;
        if (set.events_enabled && !banding) {
            for (std::int32_t n = 1; n <= kWindows && !done; ++n) {
                ScreenWindowSlot& w = set.windows[static_cast<std::size_t>(n)];
                if (w.handle == 0 || w.change_note <= 0) continue;
                const Point now{set.mouse_x, set.mouse_y};
                if (w.change_note >= 10) {
                    finish(13, n, 0, n, now);
                } else {
                    finish(10 + w.change_note, n, 0, n, now);
                    w.change_note = 0;
                }
            }
            if (done) break;
        }
        if (!ws->wait_for_notice()) break;  // no input can come: the input ends empty
    }
    list_cursor(windows, 0);
    r.record.modifiers = modifier_bits();
    return r;
}

void ZGPUMP(std::int32_t& x, std::int32_t& y, std::int32_t& window, std::int32_t button, std::int32_t& state) {
    ScreenWindowSet& set = screen_window_set();
    if (layer() != nullptr) layer()->process_pending();
    set.events.clear();
    x = set.mouse_x;
    y = set.mouse_y;
    window = set.mouse_window;
    state = button == 1 ? (set.left_down ? 1 : 0) : (button == 2 ? (set.right_down ? 1 : 0) : 0);
}

void ZGSCRL(std::int32_t code, std::span<const std::int32_t> ints, std::int32_t n, std::int32_t& error) {
    auto value = [&](std::size_t i) { return static_cast<std::int32_t>(i) < n && i < ints.size() ? ints[i] : 0; };
    ScreenWindowSet& set = screen_window_set();
    error = 0;
    if (code == 911) {
        set.events_enabled = value(0) != 0;
    } else if (code == 912) {
        ScreenWindowSlot* w = slot(value(0));
        if (w != nullptr && w->handle != 0 && layer() != nullptr) {
            layer()->scroll_surface(w->handle, value(1));
            w->change_note = 0;
        }
    } else {
        error = 411;
    }
}

void ZGBEEP() {
    if (layer() != nullptr) layer()->beep();
}
