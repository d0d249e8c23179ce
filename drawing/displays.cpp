// drawing/displays.cpp
//
// The display table: lookup, creation, initialisation and selection of displays, the
// window access of the selected display and the window fitting.
#include "drawing/displays.hpp"

#include <algorithm>
#include <string>

#include "drawing/colours.hpp"
#include "drawing/graph_store.hpp"
#include "drawing/library_messages.hpp"
#include "drawing/library_state.hpp"
#include "drawing/views.hpp"
#include "graphics/kernel/transformations.hpp"
#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"

namespace drawing {

KoltraDisplayTable& display_table() {
    static KoltraDisplayTable table;
    return table;
}

void reset_displays() { display_table() = KoltraDisplayTable{}; }

std::int32_t display_capacity(std::int32_t kind) {
    switch (kind) {
        case kKindGraph: return 6;
        case kKind2D:
        case kKind3D: return 4;
        default: return 0;
    }
}

KoltraDisplay& display(std::int32_t kind, std::int32_t number) {
    return display_table().displays.at(static_cast<std::size_t>(kind)).at(static_cast<std::size_t>(number));
}

std::int32_t kind_code(std::string_view kind) {
    const std::string_view k = services::trim_trailing(kind);
    if (k == "GRAPH") return kKindGraph;
    if (k == "2D") return kKind2D;
    if (k == "3D") return kKind3D;
    return 0;
}

std::string_view kind_text(std::int32_t kind) {
    switch (kind) {
        case kKindGraph: return "GRAPH";
        case kKind2D: return "2D";
        case kKind3D: return "3D";
        default: return "";
    }
}

KoltraDisplay* selected_display() {
    const KoltraLibraryState& s = library_state();
    if (s.selected_kind < 1 || s.selected_number < 1) return nullptr;
    return &display(s.selected_kind, s.selected_number);
}

}  // namespace drawing

using namespace drawing;

namespace {

constexpr std::array<float, 6> kGraphWindow = {0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f};
constexpr std::array<float, 6> kModelWindow = {-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f};
constexpr std::array<float, 4> kFullViewport = {0.0f, 1.0f, 0.0f, 1.0f};

std::string_view view_of(const std::array<char, kDisplayNameLength>& name) {
    return services::trim_trailing(std::string_view(name.data(), name.size()));
}

bool is_selected(std::int32_t kind, std::int32_t number) {
    const KoltraLibraryState& s = library_state();
    return s.selected_kind == kind && s.selected_number == number;
}

// The messages of a lookup that failed in routine `routine`: status 4 or 2.
void report_lookup(std::int32_t status, std::string_view routine, std::string_view kind, std::string_view name) {
    if (status == 4) {
        message_line({"ERROR:", routine, "called with illegal display type:", kind});
    } else {
        message_line({"There is no", kind, "display with name:", name});
        const std::string advice = "Please call KTNDIS before " + std::string(routine) + ".";
        MSGPUT(advice);
    }
    MSGUSE(2);
}

// Looks the display up for a routine; false (after the message) when it is missing.
bool find_for(std::string_view routine, std::string_view kind, std::string_view name, std::int32_t& code,
              std::int32_t& number, std::int32_t& status) {
    KTWFND(kind, name, code, number, status);
    if (status == 0) return true;
    report_lookup(status, routine, kind, name);
    return false;
}

// Each pair of the window ordered (min, max).
std::array<float, 6> ordered(std::span<const float, 6> w) {
    std::array<float, 6> r{};
    for (std::size_t k = 0; k < 6; k += 2) {
        r[k] = std::min(w[k], w[k + 1]);
        r[k + 1] = std::max(w[k], w[k + 1]);
    }
    return r;
}

// The viewport factors of a display: (1, 1) for the reserved display.
std::array<float, 2> factors_of(std::int32_t kind, std::int32_t number) {
    const KoltraLibraryState& s = library_state();
    if (kind == kKindGraph && number == s.reserved_display_number) return {1.0f, 1.0f};
    return s.viewport_factors;
}

// The recorder set to the display's window centre.
void set_recorder_centre(KoltraDisplay& d) {
    std::int32_t n = 1;
    KTWCTR("SET", n, std::span<float>(&d.window_centre[0], 1), std::span<float>(&d.window_centre[1], 1),
           std::span<float>(&d.window_centre[2], 1));
}

void put_default_colour(std::string_view object) {
    std::string colour = "Default";
    colour.resize(kColourNameLength, ' ');
    KTOCOL(" PUT", object, 0, colour);
}

}  // namespace

void KTWFND(std::string_view kind, std::string_view name, std::int32_t& code, std::int32_t& number,
            std::int32_t& status) {
    code = kind_code(kind);
    if (code == 0) {
        status = 4;
        return;
    }
    const std::string_view wanted = services::trim_trailing(name);
    const std::int32_t next = library_state().next_display_number[static_cast<std::size_t>(code)];
    for (std::int32_t n = 1; n < next; ++n) {
        if (view_of(display(code, n).name) == wanted) {
            number = n;
            return;
        }
    }
    status = 2;
}

void KTNDIS(std::string_view kind, std::string_view name, std::int32_t& status) {
    std::int32_t code = 0, number = 0;
    KTWFND(kind, name, code, number, status);
    if (status == 4) {
        message_line({"ERROR: KTNDIS called with illegal display type:", kind});
        MSGUSE(2);
        return;
    }
    if (status == 0) {
        message_line({"Cannot initialize new", kind, "display with name:", name});
        MSGPUT("There is another display with the same name.");
        MSGUSE(2);
        status = 6;
        return;
    }
    status = 0;
    KoltraLibraryState& s = library_state();
    std::int32_t& next = s.next_display_number[static_cast<std::size_t>(code)];
    if (next > display_capacity(code)) {
        message_line({"No more", kind, "displays available.", "Cannot initialize new display."});
        MSGUSE(2);
        status = 1;
        return;
    }
    KoltraDisplay& d = display(code, next);
    ++next;
    services::copy_padded(d.name, name);
    G1IDNT(d.display_matrix);
    KTIDIS(kind, name, status);
}

void KTIDIS(std::string_view kind, std::string_view name, std::int32_t& status) {
    std::int32_t code = 0, number = 0;
    if (!find_for("KTIDIS", kind, name, code, number, status)) return;
    KoltraLibraryState& s = library_state();
    if (s.drawing_state > 0 && !is_selected(code, number)) {
        MSGPUT("Programming error using KolTra routine KTIDIS");
        message_line({"Cannot initialize a display while it is being", "drawn"});
        MSGUSE(2);
        return;
    }
    KoltraDisplay& d = display(code, number);
    d.relative_viewport = kFullViewport;
    const std::array<float, 6>& window = code == kKindGraph ? kGraphWindow : kModelWindow;
    d.frame_window = window;
    d.current_window = window;
    for (std::size_t a = 0; a < 3; ++a) d.window_centre[a] = (window[2 * a] + window[2 * a + 1]) / 2.0f;
    set_recorder_centre(d);

    const bool was_selected = is_selected(code, number);
    std::string remembered_kind, remembered_name;
    if (s.selected_kind == 0 || was_selected) {
        s.selected_kind = code;
        s.selected_number = number;
    } else {
        remembered_kind = std::string(kind_text(s.selected_kind));
        remembered_name = std::string(view_of(display(s.selected_kind, s.selected_number).name));
        std::int32_t select_status = 0;
        KTSDIS(kind, name, select_status);
    }

    IDEN();
    if (code == kKindGraph) KTSPOS(2, std::array<float, 3>{0.0f, 0.0f, 1.0f});
    SAVTRN(d.display_matrix);

    d.default_line_type = 1;
    d.default_polygon_mode = 1;
    d.character_size_factor = 1.0f;
    d.text_font = 0;
    std::fill(d.edge_line_types.begin() + 1, d.edge_line_types.end(), 1);

    for (std::string_view object : {"Text", "Point", "Line", "Polygon-Surface", "Polygon-Edge"})
        put_default_colour(object);
    for (std::string_view object : {"Text", "Point", "Line", "Polygon-Surface", "Polygon-Edge"})
        KTWCIN(object, "Default");

    if (code == kKindGraph) {
        set_graph_option_defaults(number);
    } else {
        for (std::string_view object : {"Element-Centroid", "Element-Node", "Element-Edge"})
            put_default_colour(object);
        graph_state().element_factors[static_cast<std::size_t>(code)][static_cast<std::size_t>(number)] =
            KoltraElementFactors{};
    }

    if (!remembered_kind.empty()) {
        std::int32_t select_status = 0;
        KTSDIS(remembered_kind, remembered_name, select_status);
    } else if (!was_selected) {
        s.selected_kind = 0;
        s.selected_number = 0;
    }
}

void KTSDIS(std::string_view kind, std::string_view name, std::int32_t& status) {
    std::int32_t code = 0, number = 0;
    if (!find_for("KTSDIS", kind, name, code, number, status)) return;
    KoltraLibraryState& s = library_state();
    if (!is_selected(code, number) && s.drawing_state >= 1) {
        MSGPUT("Another display is currently being drawn.");
        message_line({"Cannot select", kind, "display with name:", name});
        MSGUSE(2);
        status = 3;
        return;
    }
    status = 0;
    if (KoltraDisplay* previous = selected_display()) SAVTRN(previous->display_matrix);
    s.selected_kind = code;
    s.selected_number = number;
    KoltraDisplay& d = display(code, number);
    TRAN(d.display_matrix);

    const std::array<float, 2> f = factors_of(code, number);
    const std::array<float, 4> viewport = {d.relative_viewport[0] * f[0], d.relative_viewport[1] * f[0],
                                           d.relative_viewport[2] * f[1], d.relative_viewport[3] * f[1]};
    KTWSWI(viewport, d.current_window);

    std::array<float, 6>& active = display_table().active_window;
    active = d.current_window;
    WINDW3(active);
    WINDW(std::span<const float, 4>(active.data(), 4));
    VPORT(viewport);
    set_recorder_centre(d);

    if (code != kKindGraph && d.position_pending) {
        KTSPOS(2, d.eye_vector);
        d.position_pending = false;
    }
}

void KTWIND(std::string_view action, std::span<float, 6> window) {
    const bool put = action.substr(0, 3) == "PUT";
    if ((put && KTWCHK("Drawing DIS", true, true, "KTWIND")) || KTWCHK("Selected DIS", false, true, "KTWIND")) {
        message_line({"The window of a display cannot be changed while it", "is being drawn."});
        MSGUSE(2);
        return;
    }
    static constexpr std::array<std::string_view, 4> kActions = {"PUTframe", "GETframe", "PUTtemp", "GETtemp"};
    KoltraDisplay& d = *selected_display();
    switch (TXTFND(action, kActions, 4)) {
        case 1:
            d.frame_window = ordered(window);
            d.current_window = d.frame_window;
            break;
        case 2: std::copy(d.frame_window.begin(), d.frame_window.end(), window.begin()); break;
        case 3: d.current_window = ordered(window); break;
        case 4: std::copy(d.current_window.begin(), d.current_window.end(), window.begin()); break;
        default:
            MSGPUT("Programming error detected in KTWIND.");
            MSGPUT("Action code unknown : $$$$$$$$$$$$$$");
            MSITXT(action);
            MSGUSE(2);
            break;
    }
}

void KTWSWI(std::span<const float, 4> viewport, std::span<float, 6> window) {
    const float dvx = viewport[1] - viewport[0];
    const float dvy = viewport[3] - viewport[2];
    const float dwx = window[1] - window[0];
    const float dwy = window[3] - window[2];
    const float dwz = window[5] - window[4];
    if (dvx <= 0.0f || dwx <= 0.0f || dvy <= 0.0f || dwy <= 0.0f || dwz <= 0.0f) {
        MSGPUT("KTWSWI called with illegal window or viewport");
        MSGPUT("         Window       Viewport");
        static constexpr std::array<std::string_view, 4> kRows = {
            " Xlo   $$$$$$G$$$$  $$$$$$G$$$$", " Xup   $$$$$$G$$$$  $$$$$$G$$$$",
            " Ylo   $$$$$$G$$$$  $$$$$$G$$$$", " Yup   $$$$$$G$$$$  $$$$$$G$$$$"};
        for (std::size_t k = 0; k < 4; ++k) {
            MSGPUT(kRows[k]);
            MSIREA(window[k]);
            MSIREA(viewport[k]);
        }
        MSGPUT(" Zlo   $$$$$$G$$$$");
        MSIREA(window[4]);
        MSGPUT(" Zup   $$$$$$G$$$$");
        MSIREA(window[5]);
        SYSERR("KTWSWI");
    }
    // The axis whose range is too short for the viewport grows on both sides, and z
    // with it.
    const float tx = dvx / dwx;
    const float ty = dvy / dwy;
    std::size_t axis = 0;
    float t = 0.0f, dv = 0.0f, dw = 0.0f;
    if (ty > tx + 0.001f) {
        axis = 2;
        t = tx;
        dv = dvy;
        dw = dwy;
    } else if (tx > ty + 0.001f) {
        axis = 0;
        t = ty;
        dv = dvx;
        dw = dwx;
    } else {
        return;
    }
    const float b = (dv / t - dw) / 2.0f;
    const float a = (1.0f / t - dwz) / 2.0f;
    window[axis] -= b;
    window[axis + 1] += b;
    window[4] -= a;
    window[5] += a;
}
