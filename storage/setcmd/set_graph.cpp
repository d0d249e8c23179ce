// storage/setcmd/set_graph.cpp
//
// The graph sub-handlers of the SET command: histogram, line options, pie chart and
// the three axes. A dependent field is taken only when the choice that governs it
// is set; the line options keep one line type and one marker type per graph line
// in integer array settings and remember the last choices for the rest of the run.
#include <array>
#include <string>

#include "services/messages/message_module.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/setcmd/set_command.hpp"
#include "storage/setcmd/set_handlers.hpp"
#include "storage/settings/dialog_fields.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

using namespace storage;
using namespace storage::setcmd;

namespace {

// Shared by the histogram and the pie chart, which both pass 2, 3 with it; the 3 is the number of
// entries and has to follow a change of the array.
constexpr std::array<std::string_view, 3> kFillings = {"Hollow", "Solid", "Hatched"};
// Line types in position order; code = position - 2.
constexpr std::array<std::string_view, 7> kLineTypes = {"Default", "Blank",  "Solid",   "End Point",
                                                        "Dotted",  "Dashed", "Dash Dot"};
// Marker types in position order; position 1 codes -1, 8 codes 8, any other p - 1.
constexpr std::array<std::string_view, 8> kMarkerTypes = {"Default", "Delta",  "Nabla",   "Plus",
                                                          "Cross",   "Square", "Diamond", "Star"};
// Position 2, Segment Name, is the one that makes HXCSGP read the segment name on accept.
constexpr std::array<std::string_view, 2> kExploded = {"Off", "Segment Name"};
// The four label arrays are counted through size() in HXCSGP, so no separate literal has to follow
// a change in their length.
constexpr std::array<std::string_view, 2> kLabelVisible = {"Hide", "Show"};
constexpr std::array<std::string_view, 2> kLabelOrientation = {"Horizontal", "Rotated"};
constexpr std::array<std::string_view, 2> kLabelValue = {"Off", "On"};
constexpr std::array<std::string_view, 3> kLabelPosition = {"Outside", "Automatic", "Inside"};
constexpr std::array<std::string_view, 4> kFormats = {"General", "Integer", "Fixed", "Exponential"};
// axis_handler tests for position 2, Fixed, before it takes the minimum and maximum, so the order
// of the two entries must stay.
constexpr std::array<std::string_view, 2> kLimits = {"Free", "Fixed"};
constexpr std::array<std::string_view, 2> kSpacings = {"Linear", "Logarithmic"};
// Position 2, Specified, is what lets axis_handler take the title text.
constexpr std::array<std::string_view, 2> kTitleTypes = {"Default", "Specified"};

// Positions 2 to 7 give 1 to 6, so Plus at position 4 becomes 3. Star skips a value and becomes 8,
// which is why it needs its own case; 0 and 7 are not produced for positions 1 to 8.
std::int32_t marker_code(std::int32_t position) {
    if (position == 1) return -1;
    if (position == 8) return 8;
    return position - 1;
}

// Reads a graph line number; outside 1..20 it is reported and refused.
bool read_line_number(std::string_view ident, std::int32_t& remembered) {
    // A skipped field leaves the remembered line as it was, and the type read afterwards is then
    // stored for that earlier line.
    if (XSTSTF("IDENT", ident) == 0) return true;
    std::int32_t line = 0, st = 0;
    XSGINT(ident, line, st);
    if (st != 0) return false;
    // The line later serves as an element number in the array settings, so it is checked before it
    // is remembered. Given 21, the user gets the message and the previous line number stays.
    if (line < kFirstGraphLine || line > kLastGraphLine) {
        MSGPUT("Graph line number must be from 1 to 20. Given:");
        MSGINT(1, line);
        MSGUSE(2);
        return false;
    }
    remembered = line;
    return true;
}

// Reads a type choice and stores its code as element `line` of the array setting.
template <std::size_t N>
bool read_type(std::string_view ident, std::size_t length, const std::array<std::string_view, N>& types,
               std::int32_t& remembered, std::string_view key, std::int32_t line, bool markers) {
    // Skipping the field leaves both the remembered position and the array setting alone.
    if (XSTSTF("IDENT", ident) == 0) return true;
    std::string chosen(length, ' ');
    std::int32_t st = 0;
    XSGALT(ident, chosen, st);
    if (st != 0) return false;
    const std::int32_t p = TXTFND(chosen, std::span<const std::string_view>(types), static_cast<std::int32_t>(N));
    // A text that is not among the types refuses the dialog before the memory or the setting is
    // touched.
    if (p < 1) return false;
    // The position is remembered, not the code, because HXCSGL uses it to index the array of texts
    // when the dialog is shown again.
    remembered = p;
    // The same position codes differently: Dotted, line type 5, gives 3, while Cross, marker 5,
    // gives 4. Default gives -1 in both.
    const std::int32_t code[1] = {markers ? marker_code(p) : p - 2};
    // Passes a single value for the one graph line, so the types chosen earlier for other lines
    // are kept.
    HXPUIA(key, 1, code, line, st);
    return true;
}

// Shows a value held in memory instead of a setting. Any nonzero status refuses here, unlike the
// settings-based calls, where only a positive one does.
bool show_int(std::string_view ident, std::int32_t value) {
    if (XSTSTF("IDENT", ident) == 0) return true;
    std::int32_t st = 0;
    XSPINT(ident, value, st);
    return st == 0;
}

// The counterpart of show_int for a choice field; the caller supplies the text itself, looked up
// from a remembered position.
bool show_choice(std::string_view ident, std::string_view text) {
    if (XSTSTF("IDENT", ident) == 0) return true;
    std::int32_t st = 0;
    XSPALT(ident, text, st);
    return st == 0;
}

// Takes a double field into the double setting and, when read, the real one too.
bool take_double(std::string_view ident, std::string_view key) {
    double value = 0.0;
    std::int32_t st = 0;
    HXFRDC(ident, key, value, st);
    if (st > 0) return false;
    // The real setting under the same key follows the double one, narrowed to float, so that both
    // agree. With a negative status there is no value to copy, and the call still succeeds.
    if (st == 0) HXCHRC(key, static_cast<float>(value));
    return true;
}

// The axis sub-handler for the axis letter ('X', 'Y' or 'Z').
void axis_handler(char axis, std::string_view routine, std::string_view action, std::int32_t& status) {
    status = 0;
    const std::string a(services::trim_trailing(action));
    const std::string x(1, axis);
    // The axis letter is the only difference between the three dialogs. For 'Y' this gives the key
    // "GRA Y MIN", the field "Ymin" and the action "Set+Gra+Yax+Acc".
    const std::string key_limits = "GRA " + x + " FIX/FR", key_min = "GRA " + x + " MIN",
                      key_max = "GRA " + x + " MAX", key_spacing = "GRA " + x + " LOGLIN",
                      key_title = "GRA " + x + " TITLE", key_format = "GRA " + x + " DEC-FO";
    const std::string id_min = x + "min", id_max = x + "max";
    const std::string prefix = "Set+Gra+" + x + "ax+";
    std::int32_t st = 0, position = 0;
    auto refuse = [&] { status = 1; };
    if (a == prefix + "Upd") {
        HXPALT("Limit", key_limits, 1, 2, kLimits, st);
        if (st > 0) return refuse();
        HXTODC(id_min, key_min, st);
        if (st > 0) return refuse();
        HXTODC(id_max, key_max, st);
        if (st > 0) return refuse();
        HXPALT("Spac", key_spacing, 0, 2, kSpacings, st);
        if (st > 0) return refuse();
        // key_title serves two fields: here the choice between Default and Specified, and below
        // the title text itself.
        HXPALT("TitTyp", key_title, 0, 2, kTitleTypes, st);
        if (st > 0) return refuse();
        HXTOTC("Title", key_title, st);
        if (st > 0) return refuse();
        HXPALT("Format", key_format, 1, 4, kFormats, st);
        if (st > 0) return refuse();
    } else if (a == prefix + "Acc") {
        HXFRAL("Limit", key_limits, 1, 2, kLimits, position, st);
        if (st > 0) return refuse();
        // The limits count only when the choice was really read and is Fixed. With Free the fields
        // are not read, so the stored minimum and maximum survive for a later change back.
        if (st == 0 && position == 2) {
            if (!take_double(id_min, key_min)) return refuse();
            if (!take_double(id_max, key_max)) return refuse();
        }
        HXFRAL("Spac", key_spacing, 0, 2, kSpacings, position, st);
        if (st > 0) return refuse();
        HXFRAL("TitTyp", key_title, 0, 2, kTitleTypes, position, st);
        if (st > 0) return refuse();
        // The status is tested as well as the position, because position could still hold the
        // result of the spacing choice if this field gave none.
        if (st == 0 && position == 2) {
            std::string text(80, ' ');
            HXFRTC("Title", key_title, text, st);
            if (st > 0) return refuse();
        }
        // Taken whatever the limit and title choices were, since no other field governs it.
        HXFRAL("Format", key_format, 1, 4, kFormats, position, st);
        if (st > 0) return refuse();
    } else {
        report_illegal(routine, action);
    }
}

}  // namespace

// Handles just two independent fields, so nothing is conditional on another choice.
void HXCSGH(std::string_view action, std::int32_t& status) {
    status = 0;
    const std::string_view a = services::trim_trailing(action);
    std::int32_t st = 0, value = 0, position = 0;
    if (a == "Set+Gra+His+Upd") {
        HXTOIC("Col", "GRA HIS COLU", st);
        // The cast to void lets the assignment stand in a return statement of a function that
        // returns nothing.
        if (st > 0) return void(status = 1);
        HXPALT("Fill", "GRA HIS FILL", 2, 3, kFillings, st);
        if (st > 0) status = 1;
    } else if (a == "Set+Gra+His+Acc") {
        HXFRIC("Col", "GRA HIS COLU", value, st);
        if (st > 0) return void(status = 1);
        HXFRAL("Fill", "GRA HIS FILL", 2, 3, kFillings, position, st);
        if (st > 0) status = 1;
    } else {
        report_illegal("HXCSGH", action);
    }
}

void HXCSGL(std::string_view action, std::int32_t& status) {
    status = 0;
    // A reference to the memory that outlives the call: accept writes it and the next update shows
    // it, so the dialog reopens with the last line numbers and types.
    auto& mem = set_command_state();
    const std::string_view a = services::trim_trailing(action);
    std::int32_t st = 0, value = 0;
    auto refuse = [&] { status = 1; };
    if (a == "Set+Gra+LOp+Upd") {
        HXTOLC("Marker", "GRA LIN MARK", st);
        if (st > 0) return refuse();
        HXTODC("MSiz", "GRA LIN M-SI", st);
        if (st > 0) return refuse();
        if (!show_int("LLiNo", mem.line_type_line)) return refuse();
        // Positions count from 1, hence the subtraction. The index is valid because the memory
        // starts at 1 and read_type stores only positions found in the array.
        if (!show_choice("LType", kLineTypes[static_cast<std::size_t>(mem.line_type_position - 1)])) return refuse();
        if (!show_int("MLiNo", mem.marker_line)) return refuse();
        if (!show_choice("MType", kMarkerTypes[static_cast<std::size_t>(mem.marker_position - 1)])) return refuse();
    } else if (a == "Set+Gra+LOp+Acc") {
        HXFRLC("Marker", "GRA LIN MARK", value, st);
        if (st > 0) return refuse();
        if (!take_double("MSiz", "GRA LIN M-SI")) return refuse();
        if (!read_line_number("LLiNo", mem.line_type_line)) return refuse();
        // The length 9 is that of the longest line type, End Point; a longer new name would need a
        // larger value.
        if (!read_type("LType", 9, kLineTypes, mem.line_type_position, "GRA LIN L-TY", mem.line_type_line, false))
            return refuse();
        if (!read_line_number("MLiNo", mem.marker_line)) return refuse();
        if (!read_type("MType", 9, kMarkerTypes, mem.marker_position, "GRA LIN M-TY", mem.marker_line, true))
            return refuse();
    } else {
        report_illegal("HXCSGL", action);
    }
}

void HXCSGP(std::string_view action, std::int32_t& status) {
    status = 0;
    const std::string_view a = services::trim_trailing(action);
    std::int32_t st = 0, position = 0;
    auto refuse = [&] { status = 1; };
    // Holds views only; the texts live in the constant arrays above, so building the table on each
    // call copies no strings.
    struct Label { std::string_view ident, key; std::span<const std::string_view> alternatives; };
    const std::array<Label, 4> labels = {{{"LabVis", "GRA PIE LAB VIS", kLabelVisible},
                                          {"LabOri", "GRA PIE LAB ORI", kLabelOrientation},
                                          {"LabVal", "GRA PIE LAB VAL", kLabelValue},
                                          {"LabPos", "GRA PIE LAB POS", kLabelPosition}}};
    if (a == "Set+Gra+Pie+Upd") {
        HXPALT("Fill", "GRA PIE FILL", 2, 3, kFillings, st);
        if (st > 0) return refuse();
        HXPALT("Expl", "GRA PIE EXPL", 0, 2, kExploded, st);
        if (st > 0) return refuse();
        // The name and number fields share one key: one shows its text value, the other its
        // integer value.
        HXTOTC("SegNam", "GRA PIE SEGM", st);
        if (st > 0) return refuse();
        HXTOIC("SegNum", "GRA PIE SEGM", st);
        if (st > 0) return refuse();
        for (const Label& l : labels) {
            HXPALT(l.ident, l.key, 0, static_cast<std::int32_t>(l.alternatives.size()), l.alternatives, st);
            if (st > 0) return refuse();
        }
    } else if (a == "Set+Gra+Pie+Acc") {
        HXFRAL("Fill", "GRA PIE FILL", 2, 3, kFillings, position, st);
        if (st > 0) return refuse();
        HXFRAL("Expl", "GRA PIE EXPL", 0, 2, kExploded, position, st);
        if (st > 0) return refuse();
        // The segment name is read only when Segment Name was chosen in this accept. With Off the
        // stored name is left alone.
        if (st == 0 && position == 2) {
            std::string text(80, ' ');
            HXFRTC("SegNam", "GRA PIE SEGM", text, st);
            if (st > 0) return refuse();
        }
        // The labels do not depend on the explode choice and are taken in table order; the first
        // refusal ends the event.
        for (const Label& l : labels) {
            HXFRAL(l.ident, l.key, 0, static_cast<std::int32_t>(l.alternatives.size()), l.alternatives, position, st);
            if (st > 0) return refuse();
        }
    } else {
        report_illegal("HXCSGP", action);
    }
}

// Each entry point adds only its axis letter and its own name, which appears in the report of an
// illegal action. A change to axis_handler therefore affects all three axes.
void HXCSGX(std::string_view action, std::int32_t& status) { axis_handler('X', "HXCSGX", action, status); }
void HXCSGY(std::string_view action, std::int32_t& status) { axis_handler('Y', "HXCSGY", action, status); }
void HXCSGZ(std::string_view action, std::int32_t& status) { axis_handler('Z', "HXCSGZ", action, status); }
