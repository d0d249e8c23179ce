// drawing/displays.cpp
//
// The display table: lookup, creation, initialisation, selection, opening and
// closing of displays, their window and viewport setters, the window access of the
// selected display, the window fitting and the axis symbol.
#include "drawing/displays.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "drawing/colours.hpp"
#include "drawing/graph_store.hpp"
#include "drawing/library_messages.hpp"
#include "drawing/library_state.hpp"
#include "drawing/model_primitives.hpp"
#include "drawing/views.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/kernel/transformations.hpp"
#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"

namespace drawing {

// Holds the one display table of the program, built at the first call. The routines below work on
// it through references, so a change made through display() is seen by the next caller at once.
// The counters, the selection and the drawing state are not in it: they live in library_state(),
// and the two have to agree for a lookup to make sense.
KoltraDisplayTable& display_table() {
    static KoltraDisplayTable table;
    return table;
}

// Overwrites the table in place with empty records, so a reference taken earlier still points at a
// valid, now blank, display. The next free numbers and the selection in library_state() are not
// touched here.
void reset_displays() { display_table() = KoltraDisplayTable{}; }

// The limit can be lower than the array size: each kind has slots for numbers up to 6, but 2D and
// 3D stop at 4. The 0 for an unknown code makes any number exceed the limit.
std::int32_t display_capacity(std::int32_t kind) {
    switch (kind) {
        case kKindGraph: return 6;
        case kKind2D:
        case kKind3D: return 4;
        default: return 0;
    }
}

// Kinds and numbers count from 1, so row 0 and column 0 are spare. The at() calls throw
// std::out_of_range beyond the array, but they do not know the capacity of a kind: number 5 of a
// 2D display passes.
KoltraDisplay& display(std::int32_t kind, std::int32_t number) {
    return display_table().displays.at(static_cast<std::size_t>(kind)).at(static_cast<std::size_t>(number));
}

// Trailing padding is dropped before the comparison, so "2D   " gives 2, while "2d" or " 2D" gives
// 0.
std::int32_t kind_code(std::string_view kind) {
    const std::string_view k = services::trim_trailing(kind);
    if (k == "GRAPH") return kKindGraph;
    if (k == "2D") return kKind2D;
    if (k == "3D") return kKind3D;
    return 0;
}

// The inverse of kind_code(). KTIDIS needs it to go back to an earlier selection, because KTSDIS
// takes the kind as text and not as a code.
std::string_view kind_text(std::int32_t kind) {
    switch (kind) {
        case kKindGraph: return "GRAPH";
        case kKind2D: return "2D";
        case kKind3D: return "3D";
        default: return "";
    }
}

// Returns a pointer into the table, not a copy. A routine that dereferences it without a test, as
// KTWIND and KTEDIS do, must have passed its KTWCHK test first.
KoltraDisplay* selected_display() {
    const KoltraLibraryState& s = library_state();
    if (s.selected_kind < 1 || s.selected_number < 1) return nullptr;
    return &display(s.selected_kind, s.selected_number);
}

}  // namespace drawing

using namespace drawing;

namespace {

// The starting windows as (low, high) pairs for x, y and z. A graph runs from 0 to 1 with its
// centre at 0.5; a model display runs from -1 to 1 with its centre at 0.
constexpr std::array<float, 6> kGraphWindow = {0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f};
constexpr std::array<float, 6> kModelWindow = {-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f};
constexpr std::array<float, 4> kFullViewport = {0.0f, 1.0f, 0.0f, 1.0f};

// The stored name is a padded character array without a terminating null, hence the explicit size.
// The view points into the record and changes with it.
std::string_view view_of(const std::array<char, kDisplayNameLength>& name) {
    return services::trim_trailing(std::string_view(name.data(), name.size()));
}

// Both parts must match, as numbers repeat between kinds: graph 2 and 3D display 2 are different
// displays. With nothing selected the stored kind is 0, which matches no real display.
bool is_selected(std::int32_t kind, std::int32_t number) {
    const KoltraLibraryState& s = library_state();
    return s.selected_kind == kind && s.selected_number == number;
}

// The messages of a lookup that failed in routine `routine`: status 4 or 2.
void report_lookup(std::int32_t status, std::string_view routine, std::string_view kind, std::string_view name) {
    // With an illegal kind the names were never searched, so the message shows the kind alone.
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
    // KTWFND writes status only on failure. The test for 0 therefore holds only if the caller came
    // in with 0: a leftover 5 would make a display that was found count as missing.
    KTWFND(kind, name, code, number, status);
    if (status == 0) return true;
    report_lookup(status, routine, kind, name);
    return false;
}

// Each pair of the window ordered (min, max).
std::array<float, 6> ordered(std::span<const float, 6> w) {
    std::array<float, 6> r{};
    // Steps over the pairs (0,1), (2,3) and (4,5): {3, 1, 0, 2, 5, 5} becomes {1, 3, 0, 2, 5, 5}.
    // A pair of equal values stays an empty range, which KTSWIN has to catch itself.
    for (std::size_t k = 0; k < 6; k += 2) {
        r[k] = std::min(w[k], w[k + 1]);
        r[k + 1] = std::max(w[k], w[k + 1]);
    }
    return r;
}

// The viewport factors of a display: (1, 1) for the reserved display.
std::array<float, 2> factors_of(std::int32_t kind, std::int32_t number) {
    const KoltraLibraryState& s = library_state();
    // The kind is tested as well as the number, because a 2D or 3D display may carry the same
    // number as the reserved graph display.
    if (kind == kKindGraph && number == s.reserved_display_number) return {1.0f, 1.0f};
    return s.viewport_factors;
}

// The recorder set to the display's window centre.
void set_recorder_centre(KoltraDisplay& d) {
    // One point is passed, as three spans of length one that point straight into the display's
    // record.
    std::int32_t n = 1;
    KTWCTR("SET", n, std::span<float>(&d.window_centre[0], 1), std::span<float>(&d.window_centre[1], 1),
           std::span<float>(&d.window_centre[2], 1));
}

// The message of an illegal window or viewport: the heading and one line per value,
// each in free format.
void report_illegal_range(std::string_view what, std::span<const float> values,
                          std::span<const std::string_view> labels) {
    message_line({what, "coordinates:"});
    // Values and labels run in parallel, and the shorter of the two lists ends the loop.
    for (std::size_t k = 0; k < values.size() && k < labels.size(); ++k) {
        MSGPUT(labels[k]);
        MSILFT(1, values[k], "Pretty", 0);
    }
    MSGUSE(2);
}

void put_default_colour(std::string_view object) {
    std::string colour = "Default";
    colour.resize(kColourNameLength, ' ');
    KTOCOL(" PUT", object, 0, colour);
}

}  // namespace

// A linear search over the displays created so far. The code is set even when the lookup fails,
// the number only on success. At most one display can match, because KTNDIS refuses a name its
// kind already has.
void KTWFND(std::string_view kind, std::string_view name, std::int32_t& code, std::int32_t& number,
            std::int32_t& status) {
    code = kind_code(kind);
    if (code == 0) {
        status = 4;
        return;
    }
    const std::string_view wanted = services::trim_trailing(name);
    // The counter holds the number the next new display will get, so the used ones lie below it:
    // with 3 the loop looks at 1 and 2, with 1 it does not run and the status becomes 2.
    const std::int32_t next = library_state().next_display_number[static_cast<std::size_t>(code)];
    for (std::int32_t n = 1; n < next; ++n) {
        if (view_of(display(code, n).name) == wanted) {
            number = n;
            return;
        }
    }
    status = 2;
}

// Uses the lookup to prove that the name is free: status 2, a failure elsewhere, is the wanted
// answer here, and 0 means a duplicate.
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
    // Clears the 2 left by the lookup, which KTIDIS would otherwise take for a failure.
    status = 0;
    KoltraLibraryState& s = library_state();
    // A reference, so that raising it below changes the library state itself.
    std::int32_t& next = s.next_display_number[static_cast<std::size_t>(code)];
    // The counter points one past the last used number: the graphs are full at 7, the 2D and 3D
    // displays at 5.
    if (next > display_capacity(code)) {
        message_line({"No more", kind, "displays available.", "Cannot initialize new display."});
        MSGUSE(2);
        status = 1;
        return;
    }
    KoltraDisplay& d = display(code, next);
    // The counter and the name must be set before KTIDIS is called, since it finds the display by
    // name and the search stops below the counter.
    ++next;
    services::copy_padded(d.name, name);
    // KTIDIS may select the new display through KTSDIS, which loads this matrix into the package,
    // so it needs a defined value first.
    G1IDNT(d.display_matrix);
    KTIDIS(kind, name, status);
}

// The package calls in the middle take no display argument, so the display is made the selected
// one while they run. The earlier selection, or none, is put back at the end.
void KTIDIS(std::string_view kind, std::string_view name, std::int32_t& status) {
    std::int32_t code = 0, number = 0;
    if (!find_for("KTIDIS", kind, name, code, number, status)) return;
    KoltraLibraryState& s = library_state();
    // While a display is being drawn, only that display may be initialised again: KTSDIS would
    // refuse to switch to another one.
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

    // Taken before the selection changes. Three cases follow: nothing was selected, this display
    // was, or another one was and must come back.
    const bool was_selected = is_selected(code, number);
    std::string remembered_kind, remembered_name;
    // Here the selection is only marked, without the loading of window and viewport that KTSDIS
    // does.
    if (s.selected_kind == 0 || was_selected) {
        s.selected_kind = code;
        s.selected_number = number;
    } else {
        // Kind and name are copied as strings because the way back goes through KTSDIS, which
        // looks the display up again.
        remembered_kind = std::string(kind_text(s.selected_kind));
        remembered_name = std::string(view_of(display(s.selected_kind, s.selected_number).name));
        std::int32_t select_status = 0;
        KTSDIS(kind, name, select_status);
    }

    // The starting transformation is built in the package and then copied into the display, so
    // SAVTRN must come last. A model display keeps what IDEN sets; a graph also gets the view
    // vector (0, 0, 1). If another display was selected, KTSDIS has already saved its matrix.
    IDEN();
    if (code == kKindGraph) KTSPOS(2, std::array<float, 3>{0.0f, 0.0f, 1.0f});
    SAVTRN(d.display_matrix);

    d.default_line_type = 1;
    d.default_polygon_mode = 1;
    d.character_size_factor = 1.0f;
    d.text_font = 0;
    // Entry 0 is skipped: KTDPOL reads entry i for edge i, counted from 1.
    std::fill(d.edge_line_types.begin() + 1, d.edge_line_types.end(), 1);

    for (std::string_view object : {"Text", "Point", "Line", "Polygon-Surface", "Polygon-Edge"})
        put_default_colour(object);
    // Undoes a binding of an object to another object's colour, such as the one KTDELE makes for
    // polygon edges.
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

    // The kind text of a selected display is not empty, so it also serves as the mark that there
    // is something to return to. The local status keeps the result of this second selection out of
    // the caller's.
    if (!remembered_kind.empty()) {
        std::int32_t select_status = 0;
        KTSDIS(remembered_kind, remembered_name, select_status);
    } else if (!was_selected) {
        s.selected_kind = 0;
        s.selected_number = 0;
    }
}

// Switches the package from one display to another: the transformation in use is saved to the old
// display, then matrix, window and viewport of the new one are loaded.
void KTSDIS(std::string_view kind, std::string_view name, std::int32_t& status) {
    std::int32_t code = 0, number = 0;
    if (!find_for("KTSDIS", kind, name, code, number, status)) return;
    KoltraLibraryState& s = library_state();
    // Selecting the display that is being drawn once more is allowed; only a change to another one
    // is refused.
    if (!is_selected(code, number) && s.drawing_state >= 1) {
        MSGPUT("Another display is currently being drawn.");
        message_line({"Cannot select", kind, "display with name:", name});
        MSGUSE(2);
        status = 3;
        return;
    }
    status = 0;
    // Must run before the selection changes, since selected_display() reads it. Otherwise the old
    // transformation would be stored in the new display and lost for the old one.
    if (KoltraDisplay* previous = selected_display()) SAVTRN(previous->display_matrix);
    s.selected_kind = code;
    s.selected_number = number;
    KoltraDisplay& d = display(code, number);
    TRAN(d.display_matrix);

    const std::array<float, 2> f = factors_of(code, number);
    // The relative viewport times the factors: {0, 0.5, 0, 1} with factors (1, 0.7) gives {0, 0.5,
    // 0, 0.7}.
    const std::array<float, 4> viewport = {d.relative_viewport[0] * f[0], d.relative_viewport[1] * f[0],
                                           d.relative_viewport[2] * f[1], d.relative_viewport[3] * f[1]};
    // Widens the current window of the display in place; the frame window keeps its values.
    // Selecting again with the same viewport finds the proportions right and changes nothing.
    KTWSWI(viewport, d.current_window);

    std::array<float, 6>& active = display_table().active_window;
    active = d.current_window;
    WINDW3(active);
    // Only the x and y ranges, the first four values, go to the flat window call.
    WINDW(std::span<const float, 4>(active.data(), 4));
    VPORT(viewport);
    set_recorder_centre(d);

    // KTSWIN cannot turn a display that is not loaded, so it leaves this flag. The eye vector is
    // applied now that the matrix is in the package, and the flag is cleared so that it happens
    // once.
    if (code != kKindGraph && d.position_pending) {
        KTSPOS(2, d.eye_vector);
        d.position_pending = false;
    }
}

void KTWIND(std::string_view action, std::span<float, 6> window) {
    const bool put = action.substr(0, 3) == "PUT";
    // Both reading and writing need a selected display; writing is also refused while one is being
    // drawn. The dereference below rests on the second test.
    if ((put && KTWCHK("Drawing DIS", true, true, "KTWIND")) || KTWCHK("Selected DIS", false, true, "KTWIND")) {
        message_line({"The window of a display cannot be changed while it", "is being drawn."});
        MSGUSE(2);
        return;
    }
    static constexpr std::array<std::string_view, 4> kActions = {"PUTframe", "GETframe", "PUTtemp", "GETtemp"};
    KoltraDisplay& d = *selected_display();
    // The case numbers are the 1-based positions in kActions, so the order of that list must not
    // change alone.
    switch (TXTFND(action, kActions, 4)) {
        case 1:
            // Setting the frame window also resets the current one. "PUTtemp" leaves the frame
            // window alone, so the caller can fetch it again with "GETframe".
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

// Example: viewport 0..1 by 0..0.5 and a window of -1..1 on all axes give tx = 0.5 and ty = 0.25.
// So x grows with t = 0.25: b = (1 / 0.25 - 2) / 2 = 1 makes it -2..2, and a = 1 does the same to
// z.
void KTWSWI(std::span<const float, 4> viewport, std::span<float, 6> window) {
    const float dvx = viewport[1] - viewport[0];
    const float dvy = viewport[3] - viewport[2];
    const float dwx = window[1] - window[0];
    const float dwy = window[3] - window[2];
    const float dwz = window[5] - window[4];
    // The divisions below need all five ranges positive. SYSERR does not come back, hence no
    // return after it.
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
    // Scales closer than 0.001 count as equal; the window, z included, then stays as it is.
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
    // The z range becomes 1 / t, the length of one viewport unit at the common scale. If it was
    // longer, a is negative and z shrinks: a range of 10 at t = 0.5 gives a = -4 and leaves 2.
    const float a = (1.0f / t - dwz) / 2.0f;
    window[axis] -= b;
    window[axis + 1] += b;
    window[4] -= a;
    window[5] += a;
}

void KTBDIS(std::string_view kind, std::string_view name, std::int32_t& status) {
    // Set in advance for both refusals of the next line.
    status = 3;
    if (KTWCHK("Drawing", false, true, "KTBDIS") || KTWCHK("Drawing DIS", true, true, "KTBDIS")) return;
    // The lookup gets its own status, starting at 0, because the 3 already in status would look
    // like a failed search.
    std::int32_t code = 0, number = 0, found = 0;
    if (!find_for("KTBDIS", kind, name, code, number, found)) {
        status = found;
        return;
    }
    status = 0;
    KTSDIS(kind, name, status);
    if (status != 0) return;
    KoltraLibraryState& s = library_state();
    // The state takes the kind code, so it is above 0 while a display is open and also tells which
    // kind it is.
    s.drawing_state = s.selected_kind;
    const bool reserved = code == kKindGraph && number == s.reserved_display_number;
    if (!reserved) {
        KTCOLN("Default", 0, {}, {});
        KTWCTB();
    }
    KoltraDisplay& d = display(code, number);
    const std::array<float, 2> f = factors_of(code, number);
    const std::array<float, 4>& v = s.device_viewport;
    std::array<float, 4>& dv = display_table().display_viewport;
    // Maps the fractions onto the device area: device {0, 2, 0, 1} and relative viewport {0.5, 1,
    // 0, 1} with factors of 1 give {1, 2, 0, 1}. This viewport replaces the one KTSDIS has just
    // loaded, so it must be set after the selection.
    dv = {v[0] + d.relative_viewport[0] * f[0] * (v[1] - v[0]), v[0] + d.relative_viewport[1] * f[0] * (v[1] - v[0]),
          v[2] + d.relative_viewport[2] * f[1] * (v[3] - v[2]), v[2] + d.relative_viewport[3] * f[1] * (v[3] - v[2])};
    VPORT(dv);
    OPNPIC(1);
    std::int32_t n = 0;
    // The recorder starts empty here, so that the frame read in KTEDIS covers what this drawing
    // adds.
    KTWCTR("RESET", n, {}, {}, {});
    KTWSCO(0, colours().table.foreground);
    KTSCHS("ABSOLUTE", d.character_size_factor);
}

void KTEDIS(std::int32_t& status) {
    status = 1;
    if (KTWCHK("Drawing DIS", false, true, "KTEDIS")) return;
    status = 0;
    KoltraLibraryState& s = library_state();
    KoltraDisplay& d = *selected_display();
    const std::array<float, 4>& dv = display_table().display_viewport;
    if (s.selected_kind == kKind2D || s.selected_kind == kKind3D) {
        // The symbol starts 5 % inside the lower left corner with arms of 3 % of the width. It is
        // drawn before CLSPIC so that it belongs to the display's segment.
        const float w = dv[1] - dv[0], h = dv[3] - dv[2];
        KTDAXS(s.selected_kind, dv[0] + 0.05f * w, dv[2] + 0.05f * h, 0.03f * w);
    }
    std::int32_t n = 1;
    KTWCTR("CENTER", n, std::span<float>(&d.window_centre[0], 1), std::span<float>(&d.window_centre[1], 1),
           std::span<float>(&d.window_centre[2], 1));
    std::array<float, 2> x{}, y{}, z{};
    n = 2;
    KTWCTR("FRAME", n, x, y, z);
    // The recorder returns two corner points; they are rearranged here into the (min, max) pairs
    // of a window. The current window is not changed.
    d.frame_window = {x[0], x[1], y[0], y[1], z[0], z[1]};
    // Keeps any change made to the transformation during the drawing for the next selection.
    SAVTRN(d.display_matrix);
    CLSPIC();
    s.drawing_state = 0;
    // The working viewport goes back to the whole device area. The display stays selected; only
    // the drawing state ends.
    display_table().display_viewport = s.device_viewport;
    VPORT(s.device_viewport);
}

void KTSWIN(std::string_view kind, std::string_view name, std::span<const float, 6> window, std::int32_t& status) {
    std::int32_t code = 0, number = 0;
    if (!find_for("KTSWIN", kind, name, code, number, status)) return;
    // The package holds a loaded copy of the selected display's window, which a change in the
    // table alone would not reach.
    if (is_selected(code, number)) {
        message_line({"Illegal attempt to change the window of", kind, "display with ID"});
        MSGINT(1, number);
        MSGADD(0, ". The window cannot be changed while the");
        MSGADD(1, "display is selected or being drawn.");
        MSGUSE(2);
        status = 3;
        return;
    }
    const std::array<float, 6> w = ordered(window);
    // After the ordering only equal values or a NaN can fail here; the negated comparison catches
    // both. The message shows the values as the caller gave them.
    if (!(w[0] < w[1]) || !(w[2] < w[3]) || !(w[4] < w[5])) {
        static constexpr std::array<std::string_view, 6> kLabels = {
            "   WIN(1) = Xlo =", "   WIN(2) = Xhi =", "   WIN(3) = Ylo =",
            "   WIN(4) = Yhi =", "   WIN(5) = Zlo =", "   WIN(6) = Zhi ="};
        report_illegal_range("Attempt to set window with illegal", window, kLabels);
        status = 5;
        return;
    }
    KoltraDisplay& d = display(code, number);
    d.frame_window = w;
    d.current_window = w;
    for (std::size_t a = 0; a < 3; ++a) d.window_centre[a] = (w[2 * a] + w[2 * a + 1]) / 2.0f;
    if (code != kKindGraph) d.position_pending = true;
}

void KTSVPT(std::string_view kind, std::string_view name, std::span<const float, 4> viewport, std::int32_t& status) {
    std::int32_t code = 0, number = 0;
    if (!find_for("KTSVPT", kind, name, code, number, status)) return;
    // Less strict than KTSWIN: a selected display that is not being drawn is accepted, and the new
    // viewport takes effect at its next selection, which KTBDIS makes anyway.
    if (library_state().drawing_state > 0 && is_selected(code, number)) {
        message_line({"Illegal attempt to change the viewport of", kind, "display with name:", name});
        MSGADD(0, ". The viewport cannot be changed while the");
        MSGADD(1, "display is being drawn.");
        MSGUSE(2);
        status = 3;
        return;
    }
    // The pairs are not ordered first, so {0.8, 0.2, 0, 1} is refused and not turned round.
    if (!(viewport[0] < viewport[1]) || !(viewport[2] < viewport[3])) {
        static constexpr std::array<std::string_view, 4> kLabels = {"   VPT(1) = Xlo =", "   VPT(2) = Xhi =",
                                                                    "   VPT(3) = Ylo =", "   VPT(4) = Yhi ="};
        report_illegal_range("Attempt to set viewport with illegal", viewport, kLabels);
        status = 5;
        return;
    }
    std::copy(viewport.begin(), viewport.end(), display(code, number).relative_viewport.begin());
}

void KTDAXS(std::int32_t kind, float x, float y, float size) {
    // Takes a viewport point at mid depth back through the window and the transformation to model
    // coordinates.
    auto model_point = [](float vx, float vy) {
        std::array<float, 3> w{}, p{};
        WNDNDC(vx, vy, 0.5f, w[0], w[1], w[2]);
        INVPNT(1, w[0], w[1], w[2], p[0], p[1], p[2]);
        return p;
    };
    const std::array<float, 3> p0 = model_point(x, y);
    const std::array<float, 3> p1 = model_point(x + size, y);
    // The model length of a horizontal stretch of the given size. Using it for each arm keeps the
    // arms equal in the model, so on the screen they show the rotation by their foreshortening.
    const float length = std::sqrt((p1[0] - p0[0]) * (p1[0] - p0[0]) + (p1[1] - p0[1]) * (p1[1] - p0[1]) +
                                   (p1[2] - p0[2]) * (p1[2] - p0[2]));
    static constexpr std::array<std::string_view, 3> kLetters = {"X", "Y", "Z"};
    const std::int32_t arms = kind == kKind3D ? 3 : 2;
    for (std::int32_t a = 0; a < arms; ++a) {
        std::array<float, 3> end = p0;
        end[static_cast<std::size_t>(a)] += length;
        // Each arm moves back to the origin with pen 0 before it draws with pen 1; the letter
        // follows at its end.
        PNTC3(p0[0], p0[1], p0[2], 0);
        PNTC3(end[0], end[1], end[2], 1);
        KT2TXT(kLetters[static_cast<std::size_t>(a)]);
    }
}
