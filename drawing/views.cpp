// drawing/views.cpp
//
// The window-extent recorder, the eye position and the rotation of the view.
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
#include "services/utility/text_trim.hpp"

namespace drawing {

KoltraExtentRecorder& extent_recorder() {
    static KoltraExtentRecorder recorder;
    return recorder;
}

void reset_views() { extent_recorder() = KoltraExtentRecorder{}; }

}  // namespace drawing

using namespace drawing;

namespace {

constexpr float kDegreesPerRadian = 57.295776f;
constexpr std::array<float, 4> kFullViewport = {0.0f, 1.0f, 0.0f, 1.0f};

// The extents of the points 1..n (only the first point when n < 2).
void set_extents(std::array<float, 6>& e, std::int32_t n, std::span<const float> x, std::span<const float> y,
                 std::span<const float> z) {
    const std::size_t count = std::min({n < 2 ? std::size_t{1} : static_cast<std::size_t>(n), x.size(), y.size(), z.size()});
    if (count == 0) return;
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

// The misuse stop of the recorder.
[[noreturn]] void recorder_misuse(std::string_view before) {
    message_line({"KTWCTR must be called with the SET or RESET", before});
    SYSERR("KTWCTR");
}

}  // namespace

void KTWCTR(std::string_view option, std::int32_t& n, std::span<float> x, std::span<float> y,
            std::span<float> z) {
    KoltraExtentRecorder& r = extent_recorder();
    const std::array<float, 6>& active = display_table().active_window;
    const std::string_view o = services::trim_trailing(option);
    if (o == "ADD") {
        if (!r.recording_enabled) return;
        if (r.points_recorded < 0) recorder_misuse("before ADD.");
        const std::size_t count =
            std::min({static_cast<std::size_t>(std::max(n, 0)), x.size(), y.size(), z.size()});
        for (std::size_t i = 0; i < count; ++i) {
            ++r.points_recorded;
            grow(r.all_extents, x[i], y[i], z[i]);
            float tx = 0.0f, ty = 0.0f, tz = 0.0f;
            TRFPNT(x[i], y[i], z[i], tx, ty, tz);
            if (tx >= active[0] && tx <= active[1] && ty >= active[2] && ty <= active[3]) {
                ++r.points_inside;
                grow(r.inside_extents, x[i], y[i], z[i]);
            }
        }
    } else if (o == "RESET") {
        r.points_recorded = 0;
        r.points_inside = 0;
        for (std::size_t a = 0; a < 3; ++a) {
            r.all_extents[2 * a] = active[2 * a + 1];
            r.all_extents[2 * a + 1] = active[2 * a];
        }
        r.inside_extents = r.all_extents;
    } else if (o == "SET") {
        r.points_recorded = n;
        r.points_inside = n;
        set_extents(r.all_extents, n, x, y, z);
        r.inside_extents = r.all_extents;
    } else if (o == "CENTER") {
        if (r.points_inside < 0) recorder_misuse("before CENTER.");
        if (x.empty() || y.empty() || z.empty()) return;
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
        std::array<float, 6> frame = active;
        if (r.points_recorded > 2 && diagonal != 0.0f) {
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
        if (ex != 0.0f || ey != 0.0f) {
            azimuth = std::atan2(ey, ex) * kDegreesPerRadian;
            if (azimuth < 0.0f) azimuth += 360.0f;
            azimuth += 90.0f;
        }
        const float r = std::sqrt(ex * ex + ey * ey);
        const float elevation = (ez == 0.0f && r == 0.0f) ? 0.0f : -std::atan2(ez, r) * kDegreesPerRadian;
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
    TRFPNT(c[0], c[1], c[2], cx, cy, cz);
    if (mode == 2) {
        IDEN();
        MODTRN(0);
    } else if (mode == 1) {
        float mx = 0.0f, my = 0.0f, mz = 0.0f;
        INVPNT(1, 0.0f, 0.0f, 0.0f, mx, my, mz);
        XLAT3(mx - c[0], my - c[1], mz - c[2]);
        MODTRN(1);
        ROTAD(-rx, 1);
        ROTAD(-ry, 2);
        ROTAD(-rz, 3);
        MODTRN(0);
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
