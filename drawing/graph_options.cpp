// drawing/graph_options.cpp
//
// The curves of the selected graph display and the option routines of the graph
// displays: curve types, contour levels, line, marker and fill styles, the adjust
// mode, axis titles, scales and limits, the line title, the page titles, the plot
// texts and the element factors.
#include <algorithm>
#include <array>

#include "drawing/displays.hpp"
#include "drawing/graph_store.hpp"
#include "drawing/library_messages.hpp"
#include "drawing/library_state.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"

using namespace drawing;

namespace {

// An empty option reads as a blank, which matches no option letter, so an empty option ends in the
// unimplemented message instead of an out-of-range access.
char first_letter(std::string_view option) { return option.empty() ? ' ' : option[0]; }
// Options are recognised by their first letter alone, in either case: "GET", "get" and "G" are the
// same request. KTOTYP is the exception and compares the whole word.
bool is_get(std::string_view option) { return first_letter(option) == 'G' || first_letter(option) == 'g'; }
bool is_put(std::string_view option) { return first_letter(option) == 'P' || first_letter(option) == 'p'; }

// The routine's message for an option it does not know, at the level.
void unimplemented(std::string_view routine, std::string_view option, std::int32_t level) {
    // The message is built from the routine name and the option as the caller typed it, then
    // MSGUSE issues it at the given level. Callers change no stored option on this path.
    const std::string text = std::string(routine) + " called with unimplemented option:";
    message_line({text, option});
    MSGUSE(level);
}

// The options of the selected graph display.
KoltraGraphOptions& options() {
    // The index is the number of the selected display, so graph_refused has to pass before this is
    // called; the option routines below do that first. The reference stays tied to the selection
    // at the time of the call.
    return graph_state().options.at(static_cast<std::size_t>(library_state().selected_number));
}

// The first curve slot of the selected graph display that shows the record, or null.
KoltraCurveSlot* curve_of(std::int32_t record) {
    // Slots count from 1 and slot 0 is not searched. When a record stands in several slots, the
    // lowest one is found, so type and style calls keyed by record act on that slot only. The
    // second bound keeps the index within the table whatever the count says.
    KoltraGraphOptions& o = options();
    for (std::int32_t k = 1; k <= o.curve_count && k <= kMaxCurves; ++k)
        if (o.curves[static_cast<std::size_t>(k)].graph_record == record) return &o.curves[static_cast<std::size_t>(k)];
    return nullptr;
}

// The axis options of "X", "Y" or anything else (Z).
KoltraAxisOptions& axis_of(std::string_view axis) {
    // Trailing blanks are dropped before the comparison, so "X   " is the X axis. The comparison
    // is case-sensitive: a lower-case "x" falls through to index 2, the Z options.
    const std::string_view a = services::trim_trailing(axis);
    return options().axes[a == "X" ? 0 : (a == "Y" ? 1 : 2)];
}

// True means the calling routine must return at once, before it touches options(), because no
// graph display is selected.
bool graph_refused(std::string_view routine) { return KTWCHK("Selected GRA", false, true, routine); }

// A name list of KTOCTY and KTOTYP: names and their stored codes.
struct NamedCode {
    // The table entries are string literals, so the views stay valid for the whole run.
    std::string_view name;
    std::int32_t code;
};
// The codes are not the positions in the list: "Surface" is the sixth name but has code 11.
// Lookups therefore go through code_of and name_of and must not use the position as the code.
constexpr std::array<NamedCode, 7> kCurveTypes = {
    {{"Points", 1}, {"Histogram", 2}, {"Bar2D", 3}, {"Bar3D", 4}, {"Pie2D", 5}, {"Surface", 11}, {"Contour", 12}}};
// Code -1 stands for DEFAULT in the line, marker and fill lists alike. For fills it also has a
// working role: KTOCTY replaces only a fill that is still -1.
constexpr std::array<NamedCode, 7> kLineTypes = {{{"DEFAULT", -1},
                                                  {"BLANK", 0},
                                                  {"SOLID", 1},
                                                  {"END-POINTS", 2},
                                                  {"DOTTED", 3},
                                                  {"DASHED", 4},
                                                  {"DASH-DOT", 5}}};
constexpr std::array<NamedCode, 9> kMarkers = {{{"DEFAULT", -1},
                                                {"NONE", 0},
                                                {"DELTA", 1},
                                                {"NABLA", 2},
                                                {"PLUS", 3},
                                                {"CROSS", 4},
                                                {"SQUARE", 5},
                                                {"DIAMOND", 6},
                                                {"CIRCLE", 7}}};
constexpr std::array<NamedCode, 4> kFills = {{{"DEFAULT", -1}, {"HOLLOW", 0}, {"HATCHED", 1}, {"SOLID", 2}}};
constexpr std::array<NamedCode, 5> kFonts = {{{"STANDARD", 1},
                                              {"SIMPLEX-ROMAN", 2},
                                              {"COMPLEX-ROMAN", 3},
                                              {"COMPLEX-ITALIC", 4},
                                              {"DUPLEX-ITALIC", 5}}};

// The code of a name by the text finder (exact, or one unambiguous abbreviation, any
// case); false when it is not in the list.
template <std::size_t N>
bool code_of(const std::array<NamedCode, N>& list, std::string_view name, std::int32_t& code) {
    // TXTFND takes a plain list of names, so the names are copied out in table order; the position
    // it returns then indexes the same table.
    std::array<std::string_view, N> names{};
    for (std::size_t k = 0; k < N; ++k) names[k] = list[k].name;
    // The position counts from 1, and zero or less means no usable match, in which case the
    // caller's code is left unchanged. For example, "DIAMOND" in the marker list gives position 8,
    // so entry 7 is read and the code is 6.
    const std::int32_t p = TXTFND(name, names, static_cast<std::int32_t>(N));
    if (p <= 0) return false;
    code = list[static_cast<std::size_t>(p - 1)].code;
    return true;
}

// The name of a code (blank when it is not in the list).
template <std::size_t N>
void name_of(const std::array<NamedCode, N>& list, std::int32_t code, std::span<char> text) {
    // Blanking first means that an unlisted code, such as the curve type of a slot whose type was
    // never accepted, does not leave the caller's old text in place.
    services::blank(text);
    for (const NamedCode& c : list)
        if (c.code == code) services::copy_padded(text, c.name);
}

void copy_field(std::span<char> target, std::span<const char> source) {
    services::copy_padded(target, services::view_of(source));
}

}  // namespace

void KTOCUR(std::string_view option, std::int32_t record, std::string_view curve_type, std::int32_t& status) {
    // Set before the check so that an early return already reports that no graph display is
    // selected.
    status = 3;
    if (graph_refused("KTOCUR")) return;
    const KoltraGraphRecords& r = graph_state().records;
    // Valid records run from 1 to next_free - 1. With next_free at 4, records 1 to 3 are accepted
    // and 4 gives status 2.
    if (record < 1 || record >= r.next_free) {
        status = 2;
        return;
    }
    const char letter = first_letter(option);
    // Only adding is supported. Another option issues its message and returns status 0 without
    // taking a slot.
    if (letter != 'A' && letter != 'a') {
        status = 0;
        unimplemented("KTOCUR", option, 5);
        return;
    }
    KoltraGraphOptions& o = options();
    // Tested before the increment, so a full table is left as it was and the last slot used is
    // kMaxCurves.
    if (o.curve_count >= kMaxCurves) {
        status = 1;
        return;
    }
    // The count is raised first because slots start at 1: the first curve goes to slot 1. The new
    // slot is also the one KTOCON works on until the next curve is added.
    ++o.curve_count;
    o.curves[static_cast<std::size_t>(o.curve_count)].graph_record = record;
    // Status 0 means the slot was taken. An illegal curve type is reported by KTOCTY through a
    // message only, and the curve stays in the display.
    status = 0;
    // KTOCTY takes a writable span because its GET fills the text, so the read-only curve type is
    // copied into a local string first.
    std::string type(curve_type);
    // The slot must already hold the record here, since KTOCTY finds the curve by searching for
    // it.
    KTOCTY("PUT", record, type);
}

void KTOCTY(std::string_view option, std::int32_t record, std::span<char> curve_type) {
    if (graph_refused("KTOCTY")) return;
    // Looked up before the option is examined, but a missing curve matters only to PUT and GET,
    // which then return silently with the caller's text untouched.
    KoltraCurveSlot* curve = curve_of(record);
    if (is_put(option)) {
        if (curve == nullptr) return;
        std::int32_t code = 0;
        // An unknown or ambiguous name leaves both the stored type and the fill as they were.
        if (!code_of(kCurveTypes, services::view_of(curve_type), code)) {
            message_line({"KTOCTY called with illegal curve type:", services::view_of(curve_type)});
            MSGUSE(2);
            return;
        }
        curve->curve_type = code;
        // The type chooses a fill only while none has been set. Fill defaults 0, 1 and 2 serve
        // histograms, both bar types and pies; points, surfaces and contours keep -1. Once a fill
        // is stored, a later change of type does not replace it: a histogram turned into a pie
        // keeps the histogram's fill unless that default was itself -1.
        if (curve->fill == -1) {
            const std::array<std::int32_t, 3>& fills = library_state().fill_defaults;
            if (code == 2) curve->fill = fills[0];
            if (code == 3 || code == 4) curve->fill = fills[1];
            if (code == 5) curve->fill = fills[2];
        }
    } else if (is_get(option)) {
        if (curve == nullptr) return;
        name_of(kCurveTypes, curve->curve_type, curve_type);
    } else {
        unimplemented("KTOCTY", option, 2);
    }
}

void KTOCON(std::string_view option, float& minimum, float& maximum, float& step) {
    if (graph_refused("KTOCON")) return;
    KoltraGraphOptions& o = options();
    // The levels belong to the curve added last, so at least one curve must exist; otherwise index
    // 0 would be used, which is not a curve slot.
    if (o.curve_count < 1) {
        MSGPUT("KTOCON called while no curve is active.");
        MSGPUT("Setting of contour levels ignored.");
        MSGUSE(2);
        return;
    }
    std::array<float, 3>& levels = o.curves[static_cast<std::size_t>(o.curve_count)].contour_levels;
    if (is_get(option)) {
        minimum = levels[0];
        maximum = levels[1];
        step = levels[2];
    } else if (is_put(option)) {
        // The step must lead from minimum towards maximum, so descending levels are accepted as
        // well. 10, 0, -2 gives (0 - 10) * -2 = 20 and is stored; 0, 10, -2 gives -20 and is
        // refused, as are equal limits or a zero step. A NaN also fails the comparison. Refused
        // values leave the stored levels unchanged.
        if (step != 0.0f && (maximum - minimum) * step > 0.0f) {
            levels = {minimum, maximum, step};
            return;
        }
        MSGPUT("KTOCON called with unusable contour levels:");
        MSGPUT("Min:");
        MSILFT(1, minimum, "Pretty", 0);
        MSGADD(1, "Max:");
        MSILFT(1, maximum, "Pretty", 0);
        MSGADD(1, "Step:");
        MSILFT(1, step, "Pretty", 0);
        MSGPUT("This setting is ignored.");
        MSGUSE(2);
    } else {
        unimplemented("KTOCON", option, 2);
    }
}

void KTOTYP(std::string_view option, std::string_view object, std::int32_t key, std::span<char> value) {
    // This first check asks only for a selected display, because the text font can be set on
    // displays that are not graphs. The graph check follows further down, for the curve objects.
    if (KTWCHK("Drawing DIS", false, true, "KTOTYP")) return;
    static constexpr std::array<std::string_view, 4> kObjects = {"TEXT", "CURVE-LINE", "CURVE-MARKER", "CURVE-FILL"};
    // The position found, 1 to 4, selects the object for the rest of the routine, so the order of
    // kObjects must agree with the tests on found.
    const std::int32_t found = TXTFND(object, kObjects, 4);
    if (found <= 0) {
        message_line({"KTOTYP called with illegal OBJECT:", object});
        MSGUSE(2);
        return;
    }
    // Only the upper-case word "PUT", apart from trailing blanks, stores a value. Anything else is
    // treated as a read and overwrites the caller's value.
    const bool put = services::trim_trailing(option) == "PUT";
    auto report_type = [&] {
        message_line({"KTOTYP called with illegal TYPE:", services::view_of(value), "when setting", object});
        MSGUSE(2);
    };
    // The font belongs to the display itself, so key is not used here and the branch returns
    // before any curve is looked up.
    if (found == 1) {
        KoltraDisplay* d = selected_display();
        if (d == nullptr) return;
        if (put) {
            std::int32_t code = 0;
            if (!code_of(kFonts, services::view_of(value), code)) return report_type();
            d->text_font = code;
        } else {
            name_of(kFonts, d->text_font, value);
        }
        return;
    }
    if (graph_refused("KTOTYP")) return;
    KoltraCurveSlot* curve = curve_of(key);
    if (curve == nullptr) return;
    // One pointer serves both directions. Object 2 is the line type, 3 the marker and 4 the fill,
    // and the name lists below are chosen by the same number.
    std::int32_t* field = found == 2 ? &curve->line_type : (found == 3 ? &curve->marker : &curve->fill);
    std::int32_t code = 0;
    bool known = false;
    if (put) {
        if (found == 2) known = code_of(kLineTypes, services::view_of(value), code);
        if (found == 3) known = code_of(kMarkers, services::view_of(value), code);
        if (found == 4) known = code_of(kFills, services::view_of(value), code);
        // The field is written only after the name was found, so an illegal type keeps the former
        // style.
        if (!known) return report_type();
        *field = code;
    } else {
        if (found == 2) name_of(kLineTypes, *field, value);
        if (found == 3) name_of(kMarkers, *field, value);
        if (found == 4) name_of(kFills, *field, value);
    }
}

void KTOGAD(std::string_view option, std::span<char> mode) {
    if (graph_refused("KTOGAD")) return;
    KoltraGraphOptions& o = options();
    if (is_get(option)) {
        services::copy_padded(mode, o.adjust_mode == 1 ? "Adjust" : "Fixed");
    } else if (is_put(option)) {
        // Only the first letter of the mode decides, in either case, so "A" and "Adjust" are
        // equal. Other text, blank included, is reported and the mode stays as it was.
        const char letter = first_letter(services::view_of(mode));
        if (letter == 'A' || letter == 'a') {
            o.adjust_mode = 1;
        } else if (letter == 'F' || letter == 'f') {
            o.adjust_mode = 0;
        } else {
            message_line({"KTOGAD called with illegal CADJ:", services::view_of(mode)});
            MSGUSE(5);
        }
    } else {
        unimplemented("KTOGAD", option, 5);
    }
}

void KTOATI(std::string_view option, std::string_view axis, std::span<char> title) {
    if (graph_refused("KTOATI")) return;
    KoltraAxisOptions& a = axis_of(axis);
    const char letter = first_letter(option);
    if (letter == 'G' || letter == 'g') {
        copy_field(title, a.title);
    } else if (letter == 'P' || letter == 'p') {
        // A locked title ignores PUT without a message, while GET still works. A caller can thus
        // set a title, lock it with "L", and keep it through later PUT calls until "U" releases
        // it.
        if (!a.title_locked) services::copy_padded(a.title, services::view_of(title));
    } else if (letter == 'L' || letter == 'l') {
        a.title_locked = true;
    } else if (letter == 'U' || letter == 'u') {
        a.title_locked = false;
    } else {
        unimplemented("KTOATI", option, 5);
    }
}

void KTOLTI(std::string_view option, std::span<char> text) {
    if (graph_refused("KTOLTI")) return;
    KoltraGraphOptions& o = options();
    if (is_get(option)) {
        copy_field(text, o.line_title);
    } else if (is_put(option)) {
        services::copy_padded(o.line_title, services::view_of(text));
    } else {
        unimplemented("KTOLTI", option, 2);
    }
}

void KTOTIT(std::string_view option, std::int32_t number, std::span<char> text) {
    // Titles are numbered from 1. They live in the library state and not in the options of a
    // display, so no selected display is needed and all displays share them.
    const bool valid = number >= 1 && number <= kUserTitles;
    auto& titles = library_state().user_titles;
    if (is_get(option)) {
        // Blanked before the range test, so a number out of range returns a blank text. A PUT with
        // such a number is ignored silently.
        services::blank(text);
        if (valid) copy_field(text, titles[static_cast<std::size_t>(number)]);
    } else if (is_put(option)) {
        if (valid) services::copy_padded(titles[static_cast<std::size_t>(number)], services::view_of(text));
    } else {
        unimplemented("KTOTIT", option, 5);
    }
}

void KTOALM(std::string_view option, std::string_view axis, bool& fixed, float& minimum, float& maximum,
            float& step) {
    if (graph_refused("KTOALM")) return;
    KoltraAxisOptions& a = axis_of(axis);
    if (is_get(option)) {
        fixed = a.fixed_limits;
        // Without fixed limits the caller's minimum, maximum and step are left untouched, so fixed
        // has to be tested before they are used.
        if (fixed) {
            minimum = a.limits[0];
            maximum = a.limits[1];
            step = a.limits[2];
        }
    } else if (is_put(option)) {
        a.fixed_limits = fixed;
        // Turning fixed limits off keeps the stored numbers but they are no longer returned by
        // GET. The values are stored unchecked here.
        if (fixed) a.limits = {minimum, maximum, step};
    } else {
        unimplemented("KTOALM", option, 5);
    }
}

void KTOASP(std::string_view option, std::string_view axis, std::span<char> scale) {
    if (graph_refused("KTOASP")) return;
    KoltraAxisOptions& a = axis_of(axis);
    if (is_get(option)) {
        services::copy_padded(scale, a.logarithmic ? "LOG" : "LINEAR");
    } else if (is_put(option)) {
        const char second = scale.size() > 1 ? scale[1] : ' ';
        a.logarithmic = second != 'I' && second != 'i';
    } else {
        unimplemented("KTOASP", option, 5);
    }
}

void KTOPTX(std::string_view option, std::int32_t& count, std::span<std::string> texts) {
    if (graph_refused("KTOPTX")) return;
    KoltraGraphOptions& o = options();
    if (is_put(option)) {
        // The number stored is the smallest of the count, the texts supplied and kMaxPlotTexts,
        // and not below 0. A count of 5 with 3 texts stores 3; a negative count stores none and so
        // clears the plot texts.
        const std::int32_t n =
            std::clamp(std::min(count, static_cast<std::int32_t>(texts.size())), 0, kMaxPlotTexts);
        // Stored texts count from 1 and the caller's span from 0, hence the shift by one.
        for (std::int32_t k = 1; k <= n; ++k)
            services::copy_padded(o.plot_texts[static_cast<std::size_t>(k)], texts[static_cast<std::size_t>(k - 1)]);
        // Texts beyond the new count remain in their fields but are no longer returned, because
        // GET is limited by this number.
        o.plot_text_count = n;
    } else if (is_get(option)) {
        // On GET the count works both ways: it comes in as the most the caller wants and goes out
        // as the number delivered. Entries of the span beyond that keep their former contents.
        const std::int32_t n =
            std::clamp(std::min({o.plot_text_count, count, static_cast<std::int32_t>(texts.size())}), 0, kMaxPlotTexts);
        for (std::int32_t k = 1; k <= n; ++k) {
            std::string& t = texts[static_cast<std::size_t>(k - 1)];
            t.assign(services::view_of(o.plot_texts[static_cast<std::size_t>(k)]));
        }
        count = n;
    } else {
        unimplemented("KTOPTX", option, 2);
    }
}

namespace {

// The element factor of the selected display: shrink (true) or node label.
void element_factor(std::string_view routine, bool shrink, std::string_view option, float& factor) {
    const KoltraLibraryState& s = library_state();
    // Factors are kept per display kind and number, so they are not limited to graph displays, and
    // two displays with the same number but different kinds have separate factors.
    KoltraElementFactors& f = graph_state()
                                  .element_factors.at(static_cast<std::size_t>(s.selected_kind))
                                  .at(static_cast<std::size_t>(s.selected_number));
    float& value = shrink ? f.shrink : f.node_label;
    if (is_get(option)) {
        factor = value;
    } else if (is_put(option)) {
        // Values outside 0 to 1 are moved to the nearer end without a message: 1.5 is stored as 1
        // and -0.2 as 0. The caller's variable is not changed, so only a GET shows the value in
        // force.
        value = std::clamp(factor, 0.0f, 1.0f);
    } else {
        unimplemented(routine, option, 2);
    }
}

}  // namespace

void KTOSRK(std::string_view option, float& factor) { element_factor("KTOSRK", true, option, factor); }

void KTOSLP(std::string_view option, float& factor) { element_factor("KTOSLP", false, option, factor); }
