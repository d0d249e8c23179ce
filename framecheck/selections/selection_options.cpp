// framecheck/selections/selection_options.cpp
//
// FSMSEC, QVMSJT, QVMSMJ, QVMSPK and the display hook FSMDIS.
#include "framecheck/selections/selection_options.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "environment/library/table_access.hpp"
#include "environment/library/text_helpers.hpp"
#include "fatigue/lookup/name_lookup.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "framecheck/selections/record_fields.hpp"
#include "graphics/kernel/input_requests.hpp"
#include "graphics/kernel/order_vocabulary.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/transformations.hpp"
#include "numerics/geometry.hpp"
#include "numerics/matrix_routines.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/sets/set_operations.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "window/layer/window_system.hpp"

namespace framecheck {

namespace {

constexpr std::int32_t kScreenDevice = 72;     // the graphics window's device type
constexpr std::int32_t kLocatorTool = 201;
constexpr std::int32_t kRubberRectangle = 8;  // the locator's echo kind
constexpr std::int32_t kNoEcho = 6;

void report(std::string_view text) {
    MSGPUT(text);
    MSGUSE(1);
}
void report_text(std::string_view templ, std::string_view value) {
    MSGPUT(templ);
    MSITXT(value);
    MSGUSE(1);
}
void report_toolkit(std::string_view routine, std::int32_t status, std::int32_t severity) {
    MSGPUT(std::string(routine) + " Error from WenLox  ISTAT: $$$$$$$$");
    MSIINT(status);
    MSGUSE(severity);
}

// Reads the real under the key into tol, which keeps its value (the default) when the
// dialog gives none. False, after the toolkit's status is reported for the routine and
// status set to 1, when the value cannot be read.
bool tolerance_read(std::string_view key, std::string_view routine, float& tol, std::int32_t& status) {
    const float given = tol;
    std::int32_t ierr = 0;
    XSGREA(key, tol, ierr);
    if (ierr > 0) tol = given;
    if (ierr >= 0) return true;
    report_toolkit(routine, ierr, 2);
    status = 1;
    return false;
}

// The joint records of a member: the record addresses that MEM.JNT holds (a fixed
// array, whose unused entries are -1 or 0).
std::vector<std::int32_t> joints_of(const Field& f, std::int32_t record) {
    std::array<std::int32_t, 20> joints{};
    joints.fill(-1);
    std::int32_t nval = 0;
    if (f.exists()) RQXIA1(JGET, f.table, record, f.id, joints, 20, nval);
    std::vector<std::int32_t> out;
    for (std::int32_t i = 0; i < std::clamp(nval, 0, 20); ++i) {
        if (joints[static_cast<std::size_t>(i)] > 0) out.push_back(joints[static_cast<std::size_t>(i)]);
    }
    return out;
}

std::array<float, 3> coordinates_of(const Field& xyz, std::int32_t joint) {
    std::array<float, 3> p{};
    std::int32_t nval = 0;
    RQXRA1(JGET, xyz.table, joint, xyz.id, p, 3, nval);
    return p;
}

// Every member with a non-negative session index, in storage order.
template <class Visit>
void for_each_member(Visit&& visit) {
    const std::int32_t table = member_table();
    for (std::int32_t r = next_record(table, "MEM.KEY", -1); r > 0; r = next_record(table, "MEM.KEY", r)) visit(r);
}

// Whether a display is established: the graphics package has a current device, and
// in the window interface that device is the screen (the graphics window). In line
// mode the window session's displays are drawn on the device DUMMY, and the points
// are given as numbers in the command input (see picked_points below).
bool display_established() {
    const ZelgPackageState& g = graphics::zelg_state();
    if (g.packageInitialised != kZelgTrue || g.currentDevice == 0) return false;
    return window_layer::active_window_system() == nullptr || g.currentType == kScreenDevice;
}

// The answers of a pick request. Picked: the points; Cancelled: the pick ended
// without a point (Escape or the right button in the window, ".." or a refused number
// in the command input); Failed: the device answered another tool than the locator.
enum class PickAnswer { Picked, Cancelled, Failed };

// Asks the locator for one point (words 2) or for the two corners of a rubber
// rectangle (words 4, with the given echo), in normalised units; the graphics
// package takes them from the command's line when it gives them, and journals the
// points picked in the window.
PickAnswer picked_points(std::int32_t echo_kind, std::span<float> words) {
    std::array<std::int32_t, 1> echo = {echo_kind};
    G1INRQ(kControlInputTool, 1, kLocatorTool, echo, 1, {}, 0);
    const std::array<std::int32_t, 2> tools = {kLocatorTool, -1};
    const std::int32_t picked = G1PICK(-1.0f, tools, {}, 0, words, static_cast<std::int32_t>(words.size()));
    // The locator's echo is plain again for the next request.
    echo = {kNoEcho};
    G1INRQ(kControlInputTool, 1, kLocatorTool, echo, 1, {}, 0);
    if (picked == 0) return PickAnswer::Cancelled;
    if (picked != 1) return PickAnswer::Failed;
    for (float w : words)
        if (!std::isfinite(w)) return PickAnswer::Failed;
    return PickAnswer::Picked;
}

// False, after "Graphic display must be established." and status 1, without a
// display to pick on; status 0 otherwise.
bool display_ready(std::int32_t& status) {
    status = 0;
    if (display_established()) return true;
    report("Graphic display must be established.");
    status = 1;
    return false;
}

void report_pick_end(PickAnswer answer, std::int32_t& status) {
    report(answer == PickAnswer::Cancelled ? "Command cancelled within pick sequence." : "Error picking point.");
    status = 1;
}

// Where a joint shows in the window: its coordinates through the current viewing
// transformation (acting on the point as a column, as the package draws it; a
// perspective view divides by the fourth coordinate).
std::array<float, 2> seen_in_window(const ZelgMatrix& view, const std::array<float, 3>& p) {
    const std::array<float, 4> point = {p[0], p[1], p[2], 1.0f};
    std::array<float, 4> seen{};
    MXMULT(view, point, seen, 4, 4, 1);
    const float w = seen[3] != 0.0f ? seen[3] : 1.0f;
    return {seen[0] / w, seen[1] / w};
}

// The distance of the point p from the segment a-b (from a when both are one point).
float distance_to_segment(const std::array<float, 2>& p, const std::array<float, 2>& a,
                          const std::array<float, 2>& b) {
    std::array<float, 2> q{};
    float dist = 0.0f, t = 0.0f;
    LNCLSP(p, a, b, 2, q, dist, t);
    if (t >= 0.0f && t <= 1.0f && !(a[0] == b[0] && a[1] == b[1])) return dist;
    const std::array<float, 2>& end = t > 1.0f ? b : a;
    return std::hypot(p[0] - end[0], p[1] - end[1]);
}

// The distance of the point p from what an element draws, its joints as they show:
// the line of a two-node member; for an element of more joints the area they span
// (their convex hull), 0 inside it.
float distance_to_drawn(const std::array<float, 2>& p, std::vector<std::array<float, 2>> shown) {
    if (shown.size() == 1) return std::hypot(p[0] - shown[0][0], p[1] - shown[0][1]);
    if (shown.size() == 2) return distance_to_segment(p, shown[0], shown[1]);
    // The hull, counter-clockwise (monotone chain).
    std::sort(shown.begin(), shown.end());
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    const auto cross = [](const std::array<float, 2>& o, const std::array<float, 2>& a, const std::array<float, 2>& b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    };
    std::vector<std::array<float, 2>> hull(2 * shown.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], shown[i]) <= 0.0f) --k;
        hull[k++] = shown[i];
    }
    for (std::size_t i = shown.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], shown[i]) <= 0.0f) --k;
        hull[k++] = shown[i];
    }
    hull.resize(k > 1 ? k - 1 : k);
    if (hull.size() < 3) return hull.size() == 2 ? distance_to_segment(p, hull[0], hull[1])
                                                 : std::hypot(p[0] - hull[0][0], p[1] - hull[0][1]);
    bool inside = true;
    float nearest = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const std::array<float, 2>& a = hull[i];
        const std::array<float, 2>& b = hull[(i + 1) % hull.size()];
        if (cross(a, b, p) < 0.0f) inside = false;
        nearest = std::min(nearest, distance_to_segment(p, a, b));
    }
    return inside ? 0.0f : nearest;
}

}  // namespace

void apply_selection_action(std::string_view action, std::int32_t set, std::int32_t setdir, std::int32_t setsub,
                            std::int32_t record, bool display) {
    const std::string_view a = services::trim_trailing(action);
    const std::int32_t table = member_table();
    if (a == "Include" || a == "Only") {
        DMREMO(set, setdir, setsub, table, record);  // adds the member
    } else if (a == "Exclude") {
        DMADDO(set, setdir, setsub, table, record);  // removes the member
    }
    if (display) {
        std::int32_t status = 0;
        FSMDIS(action, record, status);
    }
}

std::int32_t element_shown_near(const std::array<float, 2>& point, float tol) {
    const Field xyz = resolve("JNT.XYZ"), mjnt = resolve("MEM.JNT");
    if (!xyz.exists() || !display_established()) return 0;
    ZelgMatrix view{};
    SAVTRN(view);
    std::int32_t found = 0;
    const std::int32_t table = member_table();
    for (std::int32_t r = next_record(table, "MEM.KEY", -1); r > 0 && found == 0; r = next_record(table, "MEM.KEY", r)) {
        const std::vector<std::int32_t> joints = joints_of(mjnt, r);
        if (joints.empty()) continue;
        std::vector<std::array<float, 2>> shown;
        for (std::int32_t joint : joints) {
            const auto [wx, wy] = seen_in_window(view, coordinates_of(xyz, joint));
            float x = 0, y = 0, z = 0;
            NDCWND(wx, wy, 0.0f, x, y, z);
            shown.push_back({x, y});
        }
        if (distance_to_drawn(point, std::move(shown)) <= tol) found = r;
    }
    return found;
}

}  // namespace framecheck

void FSMDIS(std::string_view, std::int32_t, std::int32_t& STATUS) { STATUS = 0; }

void FSMSEC(std::string_view ACTION, std::int32_t SET, std::int32_t SETDIR, std::int32_t SETSUB, std::int32_t& STATUS) {
    STATUS = 0;
    std::string name(8, ' ');
    std::int32_t ierr = 0;
    QVGTXR("Sec", name, ierr);
    if (ierr > 0) {
        framecheck::report("Section Name is not specified.");
        STATUS = 1;
        return;
    }
    if (ierr < 0) {
        framecheck::report_toolkit("FSMSEC", ierr, 1);
        STATUS = 1;
        return;
    }
    std::int32_t directory = 0, address = 0, found = 0;
    TVCADR("SEC", name, directory, address, found);
    if (found == kNameNotFound) {
        framecheck::report_text("Section $$$$$$$$ does not exist.", name);
        STATUS = 1;
        return;
    }
    if (found == kNameDeleted) {
        framecheck::report_text("Section $$$$$$$$ has been deleted.", name);
        STATUS = 1;
        return;
    }
    const framecheck::Field sec = framecheck::resolve("MEM.SEC"), se2 = framecheck::resolve("MEM.SE2");
    framecheck::for_each_member([&](std::int32_t member) {
        const std::vector<std::string> first = framecheck::texts_of(sec, member, 8);
        const std::vector<std::string> second = framecheck::texts_of(se2, member, 8);
        bool match = false;
        for (std::size_t i = 0; i < first.size() && !match; ++i) {
            match = first[i] == name;
            if (!match && i < second.size() && services::trimmed_length(second[i]) > 0) match = second[i] == name;
        }
        if (match) framecheck::apply_selection_action(ACTION, SET, SETDIR, SETSUB, member, true);
    });
}

void QVMSJT(std::string_view ACTION, std::int32_t SET, std::int32_t SETDIR, std::int32_t SETSUB, std::int32_t& STATUS) {
    STATUS = 0;
    const framecheck::Field jnam = framecheck::resolve("JNT.NAM"), xyz = framecheck::resolve("JNT.XYZ");
    std::array<std::int32_t, 2> ends{};
    const std::array<std::string_view, 2> keys{"Start", "End"};
    for (std::size_t k = 0; k < 2; ++k) {
        std::string name(8, ' ');
        std::int32_t ierr = 0;
        QVGTXR(keys[k], name, ierr);
        if (ierr > 0) {
            framecheck::report("Joint name not specified.");
            STATUS = 1;
            return;
        }
        if (ierr < 0) {
            framecheck::report_toolkit("QVMSJT", ierr, 2);
            STATUS = 1;
            return;
        }
        std::int32_t pos = 0, record = -1;
        if (jnam.exists()) RQFNDC(jnam.table, jnam.id, name, pos, record);
        if (record <= 0 || !xyz.exists()) {
            framecheck::report_text("No Joint with this name: $$$$$$$$", name);
            return;
        }
        ends[k] = record;
    }
    float tol = 1.0f;
    if (!framecheck::tolerance_read("Tolerance", "QVMSJT", tol, STATUS)) return;
    const std::array<float, 3> a = framecheck::coordinates_of(xyz, ends[0]);
    const std::array<float, 3> b = framecheck::coordinates_of(xyz, ends[1]);
    const float length = VDISTN(3, a, b);
    if (!(length > 0.0f)) {
        // The tolerance along the line is a fraction of its length: no line, no test.
        framecheck::report("Start and End joints coincide: no line is defined.");
        STATUS = 1;
        return;
    }
    const float along = tol / length;
    const framecheck::Field mjnt = framecheck::resolve("MEM.JNT");
    framecheck::for_each_member([&](std::int32_t member) {
        const std::vector<std::int32_t> joints = framecheck::joints_of(mjnt, member);
        if (joints.size() != 2) return;
        for (std::int32_t joint : joints) {
            const std::array<float, 3> p = framecheck::coordinates_of(xyz, joint);
            std::array<float, 3> q{};
            float dist = 0.0f, t = 0.0f;
            LNCLSP(p, a, b, 3, q, dist, t);
            if (!(dist <= tol) || t < -along || t > 1.0f + along) return;
        }
        framecheck::apply_selection_action(ACTION, SET, SETDIR, SETSUB, member, true);
    });
}

void QVMSMJ(std::string_view ACTION, std::int32_t SET, std::int32_t SETDIR, std::int32_t SETSUB, std::int32_t& STATUS) {
    if (!framecheck::display_ready(STATUS)) return;
    // The window in normalised units: the rectangle the user drags in the graphics
    // window (a rubber rectangle from where the button goes down to where it comes
    // up), or the whole drawing area (0, 0) to (1, 1) for a click that spans no area.
    MSGPUT("Drag a rectangle around the members in the graphics window.");
    MSGUSE(0);
    std::array<float, 4> words{};
    if (const framecheck::PickAnswer answer = framecheck::picked_points(framecheck::kRubberRectangle, words);
        answer != framecheck::PickAnswer::Picked)
        return framecheck::report_pick_end(answer, STATUS);
    std::array<float, 4> corners = {0.0f, 0.0f, 1.0f, 1.0f};
    if (words[0] != words[2] && words[1] != words[3]) corners = {words[2], words[3], words[0], words[1]};
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, z = 0;
    WNDNDC(corners[0], corners[1], 0.0f, x0, y0, z);
    WNDNDC(corners[2], corners[3], 0.0f, x1, y1, z);
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    ZelgMatrix view{};
    SAVTRN(view);
    const framecheck::Field xyz = framecheck::resolve("JNT.XYZ"), mjnt = framecheck::resolve("MEM.JNT");
    if (!xyz.exists()) return;
    // The elements of this program's models are shells of three to eight nodes as well
    // as two-node members: an element is inside when all its joints are.
    framecheck::for_each_member([&](std::int32_t member) {
        const std::vector<std::int32_t> joints = framecheck::joints_of(mjnt, member);
        if (joints.empty()) return;
        for (std::int32_t joint : joints) {
            const auto [x, y] = framecheck::seen_in_window(view, framecheck::coordinates_of(xyz, joint));
            if (!(x >= x0 && x <= x1 && y >= y0 && y <= y1)) return;
        }
        framecheck::apply_selection_action(ACTION, SET, SETDIR, SETSUB, member, true);
    });
}

void QVMSPK(std::string_view ACTION, std::int32_t SET, std::int32_t SETDIR, std::int32_t SETSUB, std::int32_t& STATUS) {
    if (!framecheck::display_ready(STATUS)) return;
    float tol = 0.005f;
    if (!framecheck::tolerance_read("PckTol", "QVMSPK", tol, STATUS)) return;
    MSGPUT("Mark a point within graphic display.");
    MSGPUT("Double click when completed.");
    MSGUSE(0);
    // A double click gives the same point twice in a row: that ends the picking.
    constexpr float kSamePoint = 0.002f;
    std::optional<std::array<float, 2>> last;
    for (;;) {
        std::array<float, 2> point{};
        if (const framecheck::PickAnswer answer = framecheck::picked_points(framecheck::kNoEcho, point);
            answer != framecheck::PickAnswer::Picked)
            return framecheck::report_pick_end(answer, STATUS);
        if (last && std::hypot(point[0] - (*last)[0], point[1] - (*last)[1]) <= kSamePoint) return;
        last = point;
        const std::int32_t member = framecheck::element_shown_near(point, tol);
        if (member <= 0) continue;
        framecheck::apply_selection_action(ACTION, SET, SETDIR, SETSUB, member, true);
        std::array<char, 8> name{};
        QVGMEM(member, " ", name);
        MSGPUT("Member $$$$$$$$  selected.");
        MSITXT(services::view_of(name));
        MSGUSE(0);
    }
}
