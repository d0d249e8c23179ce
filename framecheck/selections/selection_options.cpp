// framecheck/selections/selection_options.cpp
//
// FSMSEC, QVMSJT, QVMSMJ, QVMSPK and the display hook FSMDIS.
#include "framecheck/selections/selection_options.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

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

// Whether a display is shown in the graphics window: the window interface runs and
// the graphics package's current device is the screen.
bool graphics_window_shown() {
    const ZelgPackageState& g = graphics::zelg_state();
    return window_layer::active_window_system() != nullptr && g.packageInitialised == kZelgTrue &&
           g.currentDevice != 0 && g.currentType == kScreenDevice;
}

// The rectangle the user drags in the graphics window (a rubber rectangle from where
// the button goes down to where it comes up): its two corners in normalised units.
// False, and the corners unchanged, when no rectangle was given (nothing picked, or
// a click that spans no area).
bool dragged_rectangle(std::array<float, 4>& corners) {
    MSGPUT("Drag a rectangle around the members in the graphics window.");
    MSGUSE(0);
    std::array<std::int32_t, 1> echo = {kRubberRectangle};
    G1INRQ(kControlInputTool, 1, kLocatorTool, echo, 1, {}, 0);
    std::array<float, 4> words{};
    const std::array<std::int32_t, 2> tools = {kLocatorTool, -1};
    const std::int32_t picked = G1PICK(-1.0f, tools, {}, 0, words, 4);
    // The locator's echo is plain again for the next request.
    echo = {kNoEcho};
    G1INRQ(kControlInputTool, 1, kLocatorTool, echo, 1, {}, 0);
    // A click without a drag names no rectangle: the whole drawing area counts.
    if (picked <= 0 || words[0] == words[2] || words[1] == words[3]) return false;
    corners = {words[2], words[3], words[0], words[1]};
    return true;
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
    std::int32_t ierr = 0;
    XSGREA("Tolerance", tol, ierr);
    if (ierr > 0) {
        tol = 1.0f;
    } else if (ierr < 0) {
        framecheck::report_toolkit("QVMSJT", ierr, 2);
        STATUS = 1;
        return;
    }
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
    STATUS = 0;
    if (!framecheck::graphics_window_shown()) {
        framecheck::report("Graphic display must be established.");
        STATUS = 1;
        return;
    }
    // The window in normalised units: the rectangle the user drags in the graphics
    // window, or the whole drawing area (0, 0) to (1, 1) when none is dragged.
    std::array<float, 4> corners = {0.0f, 0.0f, 1.0f, 1.0f};
    framecheck::dragged_rectangle(corners);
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
            const std::array<float, 3> p = framecheck::coordinates_of(xyz, joint);
            const std::array<float, 4> point = {p[0], p[1], p[2], 1.0f};
            // The package's transformation acts on the point as a column (as it draws
            // it); a perspective view divides by the fourth coordinate.
            std::array<float, 4> seen{};
            MXMULT(view, point, seen, 4, 4, 1);
            const float w = seen[3] != 0.0f ? seen[3] : 1.0f;
            const float x = seen[0] / w, y = seen[1] / w;
            if (!(x >= x0 && x <= x1 && y >= y0 && y <= y1)) return;
        }
        framecheck::apply_selection_action(ACTION, SET, SETDIR, SETSUB, member, true);
    });
}

void QVMSPK(std::string_view, std::int32_t, std::int32_t, std::int32_t, std::int32_t& STATUS) {
    framecheck::report("Graphic display must be established.");
    STATUS = 1;
}
