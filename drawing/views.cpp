// drawing/views.cpp
//
// The window-extent recorder, the eye position, the rotations, pan, frame and zoom of
// the view, and the character size of the display being drawn.
#include "drawing/views.hpp"

#include <algorithm>
#include <cmath>

#include "drawing/displays.hpp"
#include "drawing/library_messages.hpp"
#include "drawing/library_state.hpp"
#include "graphics/kernel/transformations.hpp"
#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/device_management.hpp"
#include "services/utility/text_trim.hpp"

namespace drawing {

// One recorder serves the whole program, not one per display. It is created on the first call, and
// callers change it through the reference.
KoltraExtentRecorder& extent_recorder() {
    static KoltraExtentRecorder recorder;
    return recorder;
}

KoltraCharacterSize& character_size() {
    static KoltraCharacterSize size;
    return size;
}

// Puts the recorder's counts back to -1, so ADD and CENTER need a SET or RESET again, and the
// character size back to 0, so a relative change gives 0 until an absolute one has been made.
void reset_views() {
    extent_recorder() = KoltraExtentRecorder{};
    character_size() = KoltraCharacterSize{};
}

}  // namespace drawing

using namespace drawing;

namespace {

constexpr float kDegreesPerRadian = 57.295776f;
constexpr std::array<float, 4> kFullViewport = {0.0f, 1.0f, 0.0f, 1.0f};

// The extents of the points 1..n (only the first point when n < 2).
void set_extents(std::array<float, 6>& e, std::int32_t n, std::span<const float> x, std::span<const float> y,
                 std::span<const float> z) {
    // An n of 0 or below still takes the first point, and the shortest span limits the rest: n = 5
    // with three z values uses three points. If a span is empty, the extents stay as they were.
    const std::size_t count = std::min({n < 2 ? std::size_t{1} : static_cast<std::size_t>(n), x.size(), y.size(), z.size()});
    if (count == 0) return;
    // Starting from the first point, and not from zero, keeps the origin out of the ranges unless
    // a point lies there.
    e = {x[0], x[0], y[0], y[0], z[0], z[0]};
    for (std::size_t i = 1; i < count; ++i) {
        const float p[3] = {x[i], y[i], z[i]};
        for (std::size_t a = 0; a < 3; ++a) {
            e[2 * a] = std::min(e[2 * a], p[a]);
            e[2 * a + 1] = std::max(e[2 * a + 1], p[a]);
        }
    }
}

void grow(std::array<float, 6>& e, float x, float y, float z) {
    const float p[3] = {x, y, z};
    for (std::size_t a = 0; a < 3; ++a) {
        e[2 * a] = std::min(e[2 * a], p[a]);
        e[2 * a + 1] = std::max(e[2 * a + 1], p[a]);
    }
}

// A point of the viewport (normalised device coordinates, depth 0.5) in window
// coordinates.
std::array<float, 3> window_point(float x, float y) {
    std::array<float, 3> w{};
    WNDNDC(x, y, 0.5f, w[0], w[1], w[2]);
    return w;
}

// The scaled viewport of the selected display: its relative viewport times the
// viewport factors.
std::array<float, 4> scaled_viewport(const KoltraDisplay& d) {
    // The x edges are scaled by the first factor and the y edges by the second: a relative
    // viewport of 0, 1, 0, 1 with factors 1 and 0.75 becomes 0, 1, 0, 0.75.
    const std::array<float, 2>& f = library_state().viewport_factors;
    return {d.relative_viewport[0] * f[0], d.relative_viewport[1] * f[0], d.relative_viewport[2] * f[1],
            d.relative_viewport[3] * f[1]};
}

// The refusal of the view routines: while a display is drawn or none is selected.
bool view_refused(std::string_view routine) {
    // True means the caller must return. The second check is skipped once the first has refused,
    // so one call is refused for one reason.
    return KTWCHK("Drawing DIS", true, true, routine) || KTWCHK("Selected DIS", false, true, routine);
}

// The misuse stop of the recorder.
[[noreturn]] void recorder_misuse(std::string_view before) {
    message_line({"KTWCTR must be called with the SET or RESET", before});
    SYSERR("KTWCTR");
}

}  // namespace

// The count n is input for ADD and SET but output for CENTER and FRAME, which also write their
// results into x, y and z. Trailing blanks of the option are ignored; its case is not, and an
// unknown option ends in SYSERR.
void KTWCTR(std::string_view option, std::int32_t& n, std::span<float> x, std::span<float> y,
            std::span<float> z) {
    KoltraExtentRecorder& r = extent_recorder();
    const std::array<float, 6>& active = display_table().active_window;
    const std::string_view o = services::trim_trailing(option);
    if (o == "ADD") {
        // This comes before the order check, so an ADD while recording is switched off does
        // nothing even if no SET or RESET has been made.
        if (!r.recording_enabled) return;
        if (r.points_recorded < 0) recorder_misuse("before ADD.");
        const std::size_t count =
            std::min({static_cast<std::size_t>(std::max(n, 0)), x.size(), y.size(), z.size()});
        for (std::size_t i = 0; i < count; ++i) {
            ++r.points_recorded;
            grow(r.all_extents, x[i], y[i], z[i]);
            float tx = 0.0f, ty = 0.0f, tz = 0.0f;
            // The transformed point decides whether it lies inside, by x and y alone, but the
            // untransformed coordinates are recorded. Both sets of extents are therefore in the
            // coordinates of the incoming points.
            TRFPNT(x[i], y[i], z[i], tx, ty, tz);
            if (tx >= active[0] && tx <= active[1] && ty >= active[2] && ty <= active[3]) {
                ++r.points_inside;
                grow(r.inside_extents, x[i], y[i], z[i]);
            }
        }
    } else if (o == "RESET") {
        r.points_recorded = 0;
        r.points_inside = 0;
        // The ranges are stored inverted, low end at the window's high edge, so that the first
        // point inside replaces both ends. For a window of 0 to 10 the range starts as 10, 0, and
        // a point at 4 makes it 4, 4.
        for (std::size_t a = 0; a < 3; ++a) {
            r.all_extents[2 * a] = active[2 * a + 1];
            r.all_extents[2 * a + 1] = active[2 * a];
        }
        r.inside_extents = r.all_extents;
    } else if (o == "SET") {
        r.points_recorded = n;
        // SET makes no window test: the points given count as inside, and both extents become
        // equal.
        r.points_inside = n;
        set_extents(r.all_extents, n, x, y, z);
        r.inside_extents = r.all_extents;
    } else if (o == "CENTER") {
        if (r.points_inside < 0) recorder_misuse("before CENTER.");
        if (x.empty() || y.empty() || z.empty()) return;
        // After a RESET without points the inverted range still has the window's midpoint, (10 +
        // 0) / 2 = 5, so the centre of the active window is returned.
        n = 1;
        x[0] = (r.inside_extents[0] + r.inside_extents[1]) / 2.0f;
        y[0] = (r.inside_extents[2] + r.inside_extents[3]) / 2.0f;
        z[0] = (r.inside_extents[4] + r.inside_extents[5]) / 2.0f;
    } else if (o == "FRAME") {
        const KoltraDisplay* d = selected_display();
        const std::array<float, 4>& viewport = d != nullptr ? d->relative_viewport : kFullViewport;
        const std::array<float, 6>& e = r.all_extents;
        const float dx = e[1] - e[0], dy = e[3] - e[2], dz = e[5] - e[4];
        const float diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
        // The active window is the answer when there are two points or fewer, or when the points
        // coincide and the diagonal is zero.
        std::array<float, 6> frame = active;
        if (r.points_recorded > 2 && diagonal != 0.0f) {
            // The three axes get the same length, the diagonal of the box, so the box still fits
            // when it is turned about its centre. Extents of 0..3, 0..4 and 0..0 have diagonal 5
            // and give -1..4, -0.5..4.5 and -2.5..2.5 before KTWSWI.
            for (std::size_t a = 0; a < 3; ++a) {
                const float centre = (e[2 * a] + e[2 * a + 1]) / 2.0f;
                frame[2 * a] = centre - diagonal / 2.0f;
                frame[2 * a + 1] = centre + diagonal / 2.0f;
            }
            KTWSWI(viewport, frame);
        }
        if (x.size() < 2 || y.size() < 2 || z.size() < 2) return;
        n = 2;
        x[0] = frame[0];
        x[1] = frame[1];
        y[0] = frame[2];
        y[1] = frame[3];
        z[0] = frame[4];
        z[1] = frame[5];
    } else if (o == "DISABLE") {
        r.recording_enabled = false;
    } else if (o == "ENABLE") {
        r.recording_enabled = true;
    } else {
        message_line({"KTWCTR called with illegal OPTION:", option});
        SYSERR("KTWCTR");
    }
}

void KTSPOS(std::int32_t option, std::span<const float, 3> v) {
    if (KTWCHK("Selected DIS", false, true, "KTSPOS")) return;
    if (option == 1) {
        KTWROT(2, 0.0f, 0.0f, 0.0f);
        KTWROT(1, v[0], v[1], v[2]);
    } else if (option == 2) {
        const float ex = v[0], ey = v[1], ez = v[2];
        float azimuth = 0.0f;
        // An eye straight above or below has no azimuth and keeps 0. Otherwise the angle is
        // brought into 0 to 360 and moved on by 90: eye (1, 0) gives 90, and eye (0, -1) gives
        // -90, then 270, then 360.
        if (ex != 0.0f || ey != 0.0f) {
            azimuth = std::atan2(ey, ex) * kDegreesPerRadian;
            if (azimuth < 0.0f) azimuth += 360.0f;
            azimuth += 90.0f;
        }
        const float r = std::sqrt(ex * ex + ey * ey);
        const float elevation = (ez == 0.0f && r == 0.0f) ? 0.0f : -std::atan2(ez, r) * kDegreesPerRadian;
        // The reset makes the result independent of the earlier view. The turns that follow must
        // keep this order, since each one acts on the view left by the one before and rotations do
        // not commute.
        KTWROT(2, 0.0f, 0.0f, 0.0f);
        KTWROT(1, 90.0f, 0.0f, 0.0f);
        KTWROT(1, 0.0f, azimuth, 0.0f);
        KTWROT(1, elevation, 0.0f, 0.0f);
    } else {
        MSGPUT("Error detected in KTSPOS.");
        MSGPUT("Unrecognized position option : $$$ ");
        MSIINT(option);
        MSGUSE(2);
    }
}

void KTWROT(std::int32_t mode, float rx, float ry, float rz) {
    if (KTWCHK("Drawing DIS", true, true, "KTWROT") || KTWCHK("Selected DIS", false, true, "KTWROT")) return;
    std::array<float, 6> w{};
    KTWIND("GETtemp", w);
    WINDW3(w);
    const std::array<float, 3> c = selected_display()->window_centre;
    float cx = 0.0f, cy = 0.0f, cz = 0.0f;
    // The centre's present position is taken before the transformation changes, because the
    // screen-axis branch has to bring the centre back to it.
    TRFPNT(c[0], c[1], c[2], cx, cy, cz);
    if (mode == 2) {
        IDEN();
        MODTRN(0);
    } else if (mode == 1) {
        float mx = 0.0f, my = 0.0f, mz = 0.0f;
        // INVPNT finds the point that now maps to the origin, and the translation by its distance
        // from the centre moves the centre there. The turns below then run about the window
        // centre.
        INVPNT(1, 0.0f, 0.0f, 0.0f, mx, my, mz);
        XLAT3(mx - c[0], my - c[1], mz - c[2]);
        MODTRN(1);
        // The angles are negated here, unlike in the model-axis branch: option 4 of KTSROT passes
        // -angle, which reaches ROTAD as +angle.
        ROTAD(-rx, 1);
        ROTAD(-ry, 2);
        ROTAD(-rz, 3);
        MODTRN(0);
        // With the rotation done, the same step puts the centre back at the position saved above,
        // so the picture turns in place.
        INVPNT(1, cx, cy, cz, mx, my, mz);
        XLAT3(mx - c[0], my - c[1], mz - c[2]);
    } else {
        MODTRN(0);
        XLAT3(c[0], c[1], c[2]);
        ROTAD(rx, 1);
        ROTAD(ry, 2);
        ROTAD(rz, 3);
        XLAT3(-c[0], -c[1], -c[2]);
    }
    WINDW(std::span<const float, 4>(w.data(), 4));
}

void KTSROT(std::int32_t option, float angle) {
    struct Rotation {
        std::int32_t mode;
        float rx, ry, rz;
    };
    const std::array<Rotation, 8> table = {{{0, angle, 0, 0},
                                            {0, 0, angle, 0},
                                            {0, 0, 0, angle},
                                            {1, -angle, 0, 0},
                                            {1, angle, 0, 0},
                                            {1, 0, -angle, 0},
                                            {1, 0, angle, 0},
                                            {1, 0, 0, -angle}}};
    // The check must come before the lookup: the table has eight rows, and option k reads row k -
    // 1. Option 5 with 30 degrees becomes mode 1 with rx = 30.
    if (option < 1 || option > 8) {
        MSGPUT("Error detected in KTSPOS.");
        MSGPUT("Unrecognized rotation option : $$$ ");
        MSIINT(option);
        MSGUSE(2);
        return;
    }
    const Rotation& r = table[static_cast<std::size_t>(option - 1)];
    KTWROT(r.mode, r.rx, r.ry, r.rz);
}

void KTWPAN(std::span<const float, 2> p1, std::span<const float, 2> p2) {
    if (view_refused("KTWPAN")) return;
    std::array<float, 6> w{};
    KTWIND("GETtemp", w);
    const std::array<float, 3> q1 = window_point(p1[0], p1[1]);
    const std::array<float, 3> q2 = window_point(p2[0], p2[1]);
    const float dx = q2[0] - q1[0], dy = q2[1] - q1[1];
    // The window moves against the drag so that the picture follows it. If p1 lies at x = 2 and p2
    // at x = 5, a window of 0..10 becomes -3..7, and the point at 2 appears where 5 was.
    w[0] -= dx;
    w[1] -= dx;
    w[2] -= dy;
    w[3] -= dy;
    KTWIND("PUTtemp", w);
}

void KTWFRA() {
    if (view_refused("KTWFRA")) return;
    const std::array<float, 4> v = scaled_viewport(*selected_display());
    std::array<float, 6> w{};
    KTWIND("GETframe", w);
    KTWIND("PUTtemp", w);
    // The frame window has to be set before window_point is called, since the viewport's middle is
    // wanted in the coordinates of that window.
    WINDW3(w);
    const std::array<float, 3> q = window_point((v[0] + v[1]) / 2.0f, (v[2] + v[3]) / 2.0f);
    float tx = 0.0f, ty = 0.0f, tz = 0.0f;
    TRFPNT((w[0] + w[1]) / 2.0f, (w[2] + w[3]) / 2.0f, (w[4] + w[5]) / 2.0f, tx, ty, tz);
    MODTRN(1);
    // Just a translation is added, from the transformed centre of the frame window to the middle
    // of the viewport, so the rotation of the view is kept.
    XLAT3(q[0] - tx, q[1] - ty, q[2] - tz);
    MODTRN(0);
    WINDW(std::span<const float, 4>(w.data(), 4));
}

void KTWZOM(std::int32_t option, std::span<const float, 2> p1, std::span<const float, 2> p2) {
    if (option != 1 && option != 2) {
        MSGPUT("Error detected in KTWZOM.");
        MSGPUT("Unrecognized zoom option :");
        MSGINT(1, option);
        MSGUSE(2);
        return;
    }
    if (view_refused("KTWZOM")) return;
    std::array<float, 6> w{};
    KTWIND("GETtemp", w);
    WINDW3(w);
    const std::array<float, 4> v = scaled_viewport(*selected_display());
    const float mx = (p1[0] + p2[0]) / 2.0f, my = (p1[1] + p2[1]) / 2.0f;
    const float lox = std::min(p1[0], p2[0]), loy = std::min(p1[1], p2[1]);
    const float hix = std::max(p1[0], p2[0]), hiy = std::max(p1[1], p2[1]);
    const std::array<float, 3> mw = window_point(mx, my);
    const std::array<float, 3> low = window_point(lox, loy);
    const std::array<float, 3> hiw = window_point(hix, hiy);
    const float vw = v[1] - v[0], vh = v[3] - v[2];
    // These are the box's shares of the viewport. Shares under 0.001 are refused, which also keeps
    // the divisions by sx and sy below away from zero.
    const float sx = (hix - lox) / vw, sy = (hiy - loy) / vh;
    if (sx < 0.001f || sy < 0.001f) {
        MSGPUT("Zoom points are too close to each other.");
        MSGUSE(2);
        return;
    }
    // Zooming in makes the box the new window size; zooming out makes the old window shrink into
    // the box. With a window 10 wide and a box covering a quarter of it, the new width is 2.5 or
    // 40.
    float fx = 0.0f, fy = 0.0f;
    if (option == 1) {
        fx = hiw[0] - low[0];
        fy = hiw[1] - low[1];
    } else {
        fx = (w[1] - w[0]) / sx;
        fy = (w[3] - w[2]) / sy;
    }
    // The larger size serves both directions, so the whole box fits. The edges below keep the
    // box's middle at its place in the viewport: v = 0..1, mx = 0.25, mw = 2.5 and f = 5 give 1.25
    // to 6.25.
    const float f = std::max(fx, fy);
    std::array<float, 6> n = w;
    n[0] = mw[0] - (mx - v[0]) * f / vw;
    n[1] = mw[0] + (v[1] - mx) * f / vw;
    n[2] = mw[1] - (my - v[2]) * f / vh;
    n[3] = mw[1] + (v[3] - my) * f / vh;
    KTWSWI(v, n);
    KTWIND("PUTtemp", n);
    WINDW3(n);
    MODTRN(1);
    float dx = 0.0f, dy = 0.0f, dz = 0.0f;
    if (option == 2) {
        // The new window is in force by now, so this is the box's middle in new window
        // coordinates. Zooming out moves the old window's centre there; zooming in moves the box's
        // middle to the viewport's centre.
        const std::array<float, 3> m = window_point(mx, my);
        float tx = 0.0f, ty = 0.0f, tz = 0.0f;
        TRFPNT((w[0] + w[1]) / 2.0f, (w[2] + w[3]) / 2.0f, (w[4] + w[5]) / 2.0f, tx, ty, tz);
        dx = m[0] - tx;
        dy = m[1] - ty;
        dz = m[2] - tz;
    } else {
        const std::array<float, 3> c = window_point((v[0] + v[1]) / 2.0f, (v[2] + v[3]) / 2.0f);
        dx = c[0] - mw[0];
        dy = c[1] - mw[1];
        dz = c[2] - mw[2];
    }
    XLAT3(dx, dy, dz);
    MODTRN(0);
    WINDW(std::span<const float, 4>(n.data(), 4));
}

void KTSCHS(std::string_view option, float factor) {
    if (KTWCHK("Drawing DIS", false, true, "KTSCHS")) return;
    KoltraCharacterSize& size = character_size();
    const char letter = option.empty() ? ' ' : option[0];
    float cw = 0.0f, ch = 0.0f;
    if (letter == 'A' || letter == 'a') {
        const KoltraLibraryState& s = library_state();
        selected_display()->character_size_factor = factor;
        const std::array<float, 4>& v = s.device_viewport;
        BGNTRN();
        // The device corners are measured under the identity, so the rotation of the view does not
        // enter the character size.
        IDEN();
        std::array<std::array<float, 3>, 3> corners{};
        const std::array<std::array<float, 2>, 3> at = {{{v[0], v[2]}, {v[1], v[2]}, {v[1], v[3]}}};
        for (std::size_t k = 0; k < 3; ++k) {
            const std::array<float, 3> w = window_point(at[k][0], at[k][1]);
            INVPNT(k == 0 ? 1 : 0, w[0], w[1], w[2], corners[k][0], corners[k][1], corners[k][2]);
        }
        ENDTRN();
        const std::array<float, 3>& a = corners[0];
        const std::array<float, 3>& b = corners[1];
        const std::array<float, 3>& c = corners[2];
        if (s.font_size_code == 1) {
            if (s.plot_device_flag) {
                const std::int32_t row = std::clamp(s.page_size_code, 0, 5);
                // The size in millimetres is taken as a share of the page width from the table: a
                // device 100 units wide, a 3 mm font and a table value of 300 give width 1 and
                // height 2.
                cw = (b[0] - a[0]) * s.font_millimetres /
                     static_cast<float>(s.page_size_table[static_cast<std::size_t>(row)][1]);
            } else {
                std::array<std::int32_t, 1> ints{};
                std::array<float, 4> reals{};
                DEVESC(ints, 0, reals, 4);
                cw = (b[0] - a[0]) * s.font_millimetres * 0.001f / reals[3];
            }
            ch = 2.0f * cw;
        } else {
            const float f = s.font_factor * 0.8f;
            const float ab = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                                       (b[2] - a[2]) * (b[2] - a[2]));
            const float bc = std::sqrt((c[0] - b[0]) * (c[0] - b[0]) + (c[1] - b[1]) * (c[1] - b[1]) +
                                       (c[2] - b[2]) * (c[2] - b[2]));
            // Here the size follows the device's width and height separately: with font factor 1,
            // sides of 100 and 100 give 100 * 0.8 / 80 = 1 wide and 100 * 0.8 / 40 = 2 high.
            cw = ab * f / 80.0f;
            ch = bc * f / 40.0f;
        }
    } else if (letter == 'R' || letter == 'r') {
        cw = size.width;
        ch = size.height;
    } else {
        message_line({"KTSCHS called with illegal OPTION:", option, "and factor:"});
        MSILFT(1, factor, "Pretty", 0);
        MSGUSE(5);
        return;
    }
    // The product is stored, so relative changes add up: two calls with factor 2 make the
    // characters four times as large. The display's own factor is changed by the absolute option
    // alone.
    size.width = cw * factor;
    size.height = ch * factor;
    TXPAIR(size.width, size.height);
}
