// environment/commands/environment_displays.cpp
//
// The set-up of the environment graph display, the earthquake-spectrum, wave-spectrum
// and spreading-function graphs, the type lookup and the binding of the display
// routines to the command routine.
#include "environment/commands/environment_displays.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "drawing/displays.hpp"
#include "drawing/graph_drawing.hpp"
#include "drawing/graph_store.hpp"
#include "drawing/library_state.hpp"
#include "environment/commands/command_dispatch.hpp"
#include "environment/commands/command_support.hpp"
#include "environment/commands/environment_prints.hpp"
#include "environment/library/function_table.hpp"
#include "environment/library/sorting_and_waves.hpp"
#include "environment/library/spreading.hpp"
#include "numerics/matrix_routines.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/core/command_status.hpp"

namespace envcmd {
namespace {

constexpr std::string_view kGraphDisplay = "OKLAV GRAPH";
constexpr std::string_view kPhaseDisplay = "OKLAV PHASE";
// Spectra are tabulated at 201 points; the function table holds at most as many.
constexpr std::int32_t kFunctionPoints = 201;

// What the module keeps between displays.
struct DisplayState {
    bool created = false;  // both displays exist
};
DisplayState& display_state() {
    static DisplayState s;
    return s;
}

// The handles of the three common tables are static so that they can be kept between type lookups;
// reset_environment_displays resets them. Any name other than FUN and SNC yields the WST handles,
// so callers must check the table name first, as QVGTYP does.
storage::FieldHandles& kept_handles(std::string_view table) {
    static storage::FieldHandles fun{"FUN.NAM", "FUN.TYP"};
    static storage::FieldHandles snc{"SNC.NAM", "SNC.TYP"};
    static storage::FieldHandles wst{"WST.NAM", "WST.TYP"};
    if (table == "FUN") return fun;
    if (table == "SNC") return snc;
    return wst;
}

// Whether the graph display of that name exists in the drawing library.
bool display_exists(std::string_view name) {
    std::int32_t kind = 0, number = 0, status = 0;
    KTWFND("GRAPH", name, kind, number, status);
    return status == 0;
}

}  // namespace

void finish_display() {
    // A display refused before its graph could be drawn began no drawing.
    if (!drawing::drawing_is_open()) return;
    // KTEDRW is called even when KTEDIS has failed, so both endings are attempted and one message
    // carries both results.
    std::int32_t status = 0;
    KTEDIS(status);
    std::int32_t drawing = 0;
    KTEDRW(drawing);
    if (status != 0 || drawing != 0) {
        MSGPUT("The environment graph could not be closed: KTEDIS $$$, KTEDRW $$$.");
        MSIINT(status);
        MSIINT(drawing);
        MSGUSE(2);
        // The display command has drawn, but not to its end: it failed.
        toolkit::mark_command_failure();
    }
}

// Connects the command routine to the display routines below through display_hooks(). The lambdas
// capture nothing and turn the STATUS argument of each routine into a return value. Until this has
// run, the hooks do not lead to these routines.
void bind_display_routines() {
    DisplayHooks& h = display_hooks();
    // The argument is ignored, since QVDBEG makes the same preparation for every kind of display.
    h.prepare = [](std::string_view) {
        std::int32_t status = 0;
        QVDBEG(status);
        return status == 0;
    };
    h.finish = finish_display;
    h.spectra = [](bool earthquake, const std::vector<std::string>& names) {
        std::int32_t status = 0;
        const auto count = static_cast<std::int32_t>(names.size());
        if (earthquake) QVDEQS(count, names, status);
        else QVDWSP(count, names, status);
        return status;
    };
    h.spreading = [](std::string_view name, float spacing) {
        std::int32_t status = 0;
        QVDWSF(name, spacing, status);
        return status;
    };
    h.sn_curves = [](const std::vector<std::string>& names) {
        std::int32_t status = 0;
        QVDSNC(static_cast<std::int32_t>(names.size()), names, status);
        return status;
    };
}

// Passes the caller's status through when the drawing succeeds and returns -1 when it does not.
// With two spectra skipped and the rest drawn, the result is thus 2.
std::int32_t draw_graph(std::int32_t status, const std::function<void()>& while_drawn) {
    std::int32_t drawn = 0;
    drawing::draw_graph_display(drawn, while_drawn);
    return drawn != 0 ? -1 : status;
}

// Forgets the created flag and the kept handles, so that the next display looks everything up
// again, and resets the S-N curve display with them.
void reset_environment_displays() {
    display_state() = DisplayState{};
    for (std::string_view t : {"FUN", "SNC", "WST"}) kept_handles(t).reset();
    reset_sn_curve_display();
}

}  // namespace envcmd

using namespace envcmd;

namespace {

// Adds the points as a curve of the graph labelled with the name; false when the
// graph store or the graph is full.
bool add_function_curve(std::span<const float> x, std::span<const float> y, std::string_view name) {
    std::int32_t x_set = -1, y_set = -1, record = -1, status = 0;
    KTGRPR(static_cast<std::int32_t>(x.size()), x, y, trimmed(name), "Points", x_set, y_set, record, status);
    return status == 0;
}

// "Too many curves. Display of NAME ignored." at severity 1.
void too_many_curves(std::string_view name) {
    MSGPUT("Too many curves. Display of $$$$$$$$ ignored.");
    MSITXT(trimmed(name));
    MSGUSE(1);
}

// A message of one "$" template with the name, at the severity.
void named_message(std::string_view text, std::string_view name, std::int32_t severity) {
    MSGPUT(text);
    MSITXT(trimmed(name));
    MSGUSE(severity);
}

// The axis title of the graph display.
void axis_title(std::string_view axis, std::string_view text) {
    // The title is brought to exactly 60 characters; a longer text is cut there.
    std::string t = padded(text, 60);
    KTOATI("PUT", axis, t);
}

void page_title(std::int32_t number, std::string_view text) {
    std::string t = padded(text, 60);
    KTOTIT("PUT", number, t);
}


// A parameter line: the label in the first label_width characters, the value right
// aligned in 12 characters from position value_at (1-based), the line 20 long.
std::string parameter_line(std::string_view label, float value, std::size_t value_at) {
    // With value_at 9 the label keeps columns 1 to 8 and the number fills columns 9 to 20. A
    // longer label is overwritten from column 9 on, and a value_at above 9 would make the line
    // longer than 20.
    std::string line(20, ' ');
    line.replace(0, std::min(label.size(), line.size()), label.substr(0, line.size()));
    std::string number(12, ' ');
    std::int32_t length = 0;
    REATXT(value, "Right", "Pretty", 5, number, 12, length);
    line.replace(value_at - 1, 12, number);
    return line;
}

std::int32_t put_plot_texts(std::vector<std::string>& lines) {
    auto count = static_cast<std::int32_t>(lines.size());
    KTOPTX("PUT", count, lines);
    return count;
}

// The labels of the parameter words 2, 3, ... of a wave spectrum type.
std::vector<std::string_view> spectrum_labels(std::string_view type) {
    // The order must follow the parameter vector: label j - 1 belongs to words[j], and words[0]
    // has no label. For WAV-SPC-TH and WAV-SPC-OCHIHUBB it follows the vector as QVDWSP has
    // rearranged it. Any type not named here gets the seven labels at the end.
    if (type == "WAV-SPC-GAMMA") return {"Hs", "Tz", "Omega-P", "l", "n"};
    if (type == "WAV-SPC-TH") return {"Hs", "Omega-P"};
    if (type == "WAV-SPC-OCHIHUBB") return {"Hs swell", "Tp swell", "Sh swell", "Hs wind", "Tp wind", "Sh wind"};
    if (type == "WAV-SPC-ISSC") return {"Hs", "T1", "Omega-P"};
    return {"Hs", "Tz", "Omega-P", "Alpha", "Gamma", "Sigma-A", "Sigma-B"};
}

// Two parameter words differ: by their ratio when both exceed 1e-9 in magnitude,
// otherwise by their difference.
bool differ(float r, float v) {
    // The ratio makes the tolerance relative: 100 and 100.00005 differ by 5e-7 of their size and
    // count as equal, although their difference of 5e-5 is above 1e-6. Values at or near zero take
    // the difference, which avoids dividing by zero.
    if (std::fabs(r) > 1.0e-9f && std::fabs(v) > 1.0e-9f) return std::fabs(r / v - 1.0f) > 1.0e-6f;
    return std::fabs(r - v) > 1.0e-6f;
}

}  // namespace

// STATUS is 0 when the type was found, 1 when no record has the name and -1 when the table or one
// of its two fields is missing. TYPE is blanked first, so it is blank after either failure.
void QVGTYP(std::string_view TABLE, std::string_view NAME, std::span<char> TYPE, std::int32_t& STATUS) {
    std::fill(TYPE.begin(), TYPE.end(), ' ');
    const std::string table = trimmed(TABLE);
    storage::FieldHandles other{};
    // These strings are declared at function level so that they still exist while the handles
    // built from them are in use.
    std::string nam, typ;
    storage::FieldHandles* h = nullptr;
    if (table == "FUN" || table == "SNC" || table == "WST") {
        h = &kept_handles(table);
    } else {
        nam = table + ".NAM";
        typ = table + ".TYP";
        other = storage::FieldHandles{nam, typ};
        h = &other;
    }
    if (!ready(*h)) {
        STATUS = -1;
        return;
    }
    const std::int32_t record = find_by_name(*h, 0, NAME, 8);
    if (record <= 0) {
        STATUS = 1;
        return;
    }
    const std::string type = read_text(*h, 1, record, 16);
    // Copies as many characters as both sides hold; a TYPE longer than 16 keeps its trailing
    // blanks.
    for (std::size_t i = 0; i < TYPE.size() && i < type.size(); ++i) TYPE[i] = type[i];
    STATUS = 0;
}

// Must succeed before a graph is built: it makes the displays if needed, initialises them, resets
// the device and selects the graph display. STATUS is 0 or 1, and the first failing step ends the
// routine.
void QVDBEG(std::int32_t& STATUS) {
    STATUS = 0;
    DisplayState& s = display_state();
    // The displays are made once; a start of the drawing library forgets them, so
    // their presence is what counts.
    if (!s.created || !display_exists(kGraphDisplay) || !display_exists(kPhaseDisplay)) {
        for (std::string_view name : {kGraphDisplay, kPhaseDisplay}) {
            // One of the two may have survived; only the missing one is made.
            if (display_exists(name)) continue;
            std::int32_t st = 0;
            KTNDIS("GRAPH", name, st);
            // void(STATUS = 1) stores the status and lets the routine return in the same
            // statement; the same form is used further down.
            if (st != 0) return void(STATUS = 1);
        }
        s.created = true;
    }
    // Both displays are initialised again each time, so curves and settings are added after this
    // routine and not before it.
    for (std::string_view name : {kGraphDisplay, kPhaseDisplay}) {
        KTKCUR(-1);
        KTDOBJ(-1);
        std::int32_t st = 0;
        KTIDIS("GRAPH", name, st);
        if (st != 0) return void(STATUS = 1);
    }
    std::int32_t st = 0;
    KTRSET(st);
    if (st != 0) {
        // Only a refused device setting gets this advice; any other failure of KTRSET shows in
        // STATUS alone.
        if (drawing::library_state().device_setting_refused) {
            MSGPUT("No plot device is available. Use SET PLOT.");
            MSGUSE(2);
        }
        return void(STATUS = 1);
    }
    // The drawing begins only when the graph is drawn (envcmd::draw_graph): a
    // display refused before then leaves the device and its plot file as they were.
    KTSDIS("GRAPH", kGraphDisplay, st);
    if (st != 0) return void(STATUS = 1);
    std::string adjust = "Adjust";
    KTOGAD("PUT", adjust);
}

// STATUS counts the spectra left out, each with a message of its own, while the others are still
// drawn. It becomes -1 when nothing could be added or the drawing failed. Both axes are
// logarithmic.
void QVDEQS(std::int32_t COUNT, std::span<const std::string> NAMES, std::int32_t& STATUS) {
    STATUS = 0;
    std::string log = "LOG";
    KTOASP("PUT", "X", log);
    KTOASP("PUT", "Y", log);
    std::int32_t added = 0;
    // Keeps the record of the last spectrum added, whose second and third texts become the axis
    // titles. If no record could be read, its blank default texts are used.
    FunctionData last;
    std::vector<float> x(kFunctionPoints), y(kFunctionPoints);
    // The loop ends at the smaller of COUNT and the number of names, so a COUNT that is too large
    // reads nothing beyond the span.
    for (std::int32_t k = 0; k < COUNT && static_cast<std::size_t>(k) < NAMES.size(); ++k) {
        const std::string name = padded(NAMES[static_cast<std::size_t>(k)], 8);
        std::int32_t n = 0, st = 0;
        QVFUNF(name, n, x, y, st);
        if (st != 0) {
            named_message("Earthquake spectrum $$$$$$$$ does not exist.", name, 1);
            ++STATUS;
            continue;
        }
        if (n <= 0) {
            named_message("Earthquake spectrum $$$$$$$$ has not been calculated.", name, 1);
            ++STATUS;
            continue;
        }
        // x and y are used again for the next name, so only the first points of this curve are
        // handed on; the rest may still hold values of an earlier one.
        const auto points = static_cast<std::size_t>(std::min(n, kFunctionPoints));
        if (!add_function_curve(std::span(x).first(points), std::span(y).first(points), name)) {
            too_many_curves(name);
            ++STATUS;
            continue;
        }
        ++added;
        FunctionData f;
        if (get_function(name, f, 8)) last = f;
    }
    if (added == 0) {
        MSGPUT("No Earthquake spectrum is displayed");
        MSGUSE(2);
        STATUS = -1;
        return;
    }
    axis_title("X", trimmed(last.text(1)));
    axis_title("Y", trimmed(last.text(2)));
    page_title(5, "Earthquake Spectrum");
    STATUS = draw_graph(STATUS);
}

// Works in two stages. The loop adds each spectrum as a curve and compares its parameters with
// those of the first; after it, the parameters common to all are written beside the graph. STATUS
// counts the spectra left out, or is -1 when none was added or the drawing failed.
void QVDWSP(std::int32_t COUNT, std::span<const std::string> NAMES, std::int32_t& STATUS) {
    STATUS = 0;
    // 2 plots against wave period and 3 against wave length, which both need the points converted;
    // any other value keeps the abscissa as stored.
    std::int32_t kind = 1;
    HXGEIC("ABSCISSA AXIS", kind);
    std::int32_t added = 0;
    // reference holds the parameters of the first curve, identical[j] stays true while later
    // curves agree with it in word j, and reference_length shrinks to the shortest vector met.
    std::vector<float> reference;
    std::vector<bool> identical;
    std::size_t reference_length = 0;
    bool first_gamma = false;
    FunctionData last;
    std::vector<float> last_words;
    std::vector<float> omega(kFunctionPoints), value(kFunctionPoints);
    for (std::int32_t k = 0; k < COUNT && static_cast<std::size_t>(k) < NAMES.size(); ++k) {
        const std::string name = padded(NAMES[static_cast<std::size_t>(k)], 8);
        std::int32_t n = 0, st = 0;
        QVFUNF(name, n, omega, value, st);
        if (st != 0) {
            named_message("Wave spectrum $$$$$$$$ does not exist.", name, 1);
            ++STATUS;
            continue;
        }
        if (n <= 0) {
            named_message("Wave spectrum $$$$$$$$ has not been calculated.", name, 1);
            ++STATUS;
            continue;
        }
        n = std::min(n, kFunctionPoints);
        // Copies of this spectrum's own points: the conversion changes them, while omega and value
        // serve as buffers for the next name.
        std::vector<float> x(omega.begin(), omega.begin() + n), y(value.begin(), value.begin() + n);
        if (kind == 2 || kind == 3) {
            // A point at omega <= 0 has no finite period or wave length.
            std::vector<float> kx, ky;
            for (std::size_t i = 0; i < x.size(); ++i) {
                // Written as a negation so that a NaN is dropped as well.
                if (!(x[i] > 0.0f)) continue;
                kx.push_back(x[i]);
                ky.push_back(y[i]);
            }
            const std::size_t left_out = x.size() - kx.size();
            if (left_out > 0) {
                MSGPUT("Points at zero frequency left out of wave spectrum " + trimmed(name));
                MSGPUT("Number of points left out: $$$$");
                MSIINT(static_cast<std::int32_t>(left_out));
                MSGUSE(1);
            }
            std::vector<std::int32_t> order(kx.size());
            // QVCAXR works on kx and order together, and order then tells where each ordinate came
            // from. If three points come back reversed, order is {2, 1, 0} and y[0] takes ky[2].
            // Without this step the values would stand at the wrong abscissae.
            std::iota(order.begin(), order.end(), 0);
            QVCAXR(kind, 0.0f, static_cast<std::int32_t>(kx.size()), kx, order);
            x = kx;
            y.assign(kx.size(), 0.0f);
            for (std::size_t i = 0; i < order.size(); ++i) y[i] = ky[static_cast<std::size_t>(order[i])];
        }
        if (x.empty()) {  // every point lay at zero frequency (reported above)
            ++STATUS;
            continue;
        }
        if (!add_function_curve(x, y, name)) {
            too_many_curves(name);
            ++STATUS;
            continue;
        }
        // Counted before the record is read: a curve whose record cannot be read is still drawn,
        // but takes no part in the parameter comparison.
        ++added;
        FunctionData f;
        if (!get_function(name, f, 9)) continue;
        std::vector<float> words = f.parameters;
        const std::string type = trimmed(f.type);
        // Closes the gap in the vector so that it matches the labels: words[1] stays Hs, words[2]
        // is replaced by words[3], which is Omega-P, and the vector is cut to three.
        if (type == "WAV-SPC-TH" && words.size() >= 4) {
            words[2] = words[3];
            words.resize(3);
        } else if (type == "WAV-SPC-OCHIHUBB" && words.size() >= 9) {
            // Moves words[3] to words[8] down to words[1] to words[6], matching the six labels.
            // Going upwards is essential: words[3] is read at j = 1 before it is overwritten at j
            // = 3.
            for (std::size_t j = 1; j <= 6; ++j) words[j] = words[j + 2];
            words.resize(7);
        }
        const bool gamma = type == "WAV-SPC-GAMMA";
        // Only the first curve added can become the reference; with a single curve all its words
        // stay marked identical and are all listed.
        if (reference.empty() && added == 1) {
            reference = words;
            identical.assign(words.size(), true);
            reference_length = words.size();
            first_gamma = gamma;
        } else {
            reference_length = std::min(reference_length, words.size());
            for (std::size_t j = 0; j < reference_length; ++j) {
                const std::size_t word = j + 1;  // 1-based word number
                // Words 5 and 6 are l and n for WAV-SPC-GAMMA but Alpha and Gamma in the general
                // list. When the first spectrum is of the gamma type and this one is not, equal
                // numbers there mean different things and must not be listed as common.
                if ((first_gamma && !gamma && (word == 5 || word == 6)) || differ(reference[j], words[j]))
                    identical[j] = false;
            }
        }
        last = f;
        last_words = words;
    }
    if (added == 0) {
        MSGPUT("No wave spectrum is displayed");
        MSGUSE(2);
        STATUS = -1;
        return;
    }
    // Labels and values both come from the last spectrum compared; for the words still marked
    // identical its values agree with the reference within the tolerance of differ().
    const std::vector<std::string_view> labels = spectrum_labels(trimmed(last.type));
    std::vector<std::string> block = {padded(added == 1 ? "Parameter values" : "Identical parameters", 20)};
    // Starts at 1 because words[0] has no label. The second test below skips words beyond the end
    // of the label list.
    for (std::size_t j = 1; j < reference_length && j < last_words.size(); ++j) {
        if (!identical[j] || j - 1 >= labels.size()) continue;
        block.push_back(parameter_line(labels[j - 1], last_words[j], 9));
    }
    // With nothing but the heading in the block, no text is written.
    if (block.size() > 1) (void)put_plot_texts(block);
    if (kind == 2) axis_title("X", "Wave period (seconds)");
    else if (kind == 3) axis_title("X", "Wave length (m)");
    else axis_title("X", trimmed(last.text(1)));
    axis_title("Y", trimmed(last.text(2)));
    page_title(5, "Wave Spectrum");
    STATUS = draw_graph(STATUS);
}

// Draws one spreading function. A user-defined one shows its stored points; any other is computed
// as a power of the cosine at steps of SPACING degrees, with the sector weights added as a
// histogram. STATUS is 0 or -1.
void QVDWSF(std::string_view NAME, float SPACING, std::int32_t& STATUS) {
    STATUS = 0;
    const std::string name = padded(NAME, 8);
    FunctionData f;
    // Messages are switched off around the lookup so that a missing function is reported once, by
    // the text below. The level must be switched on again before any return.
    MSGLVL("OFF", 2);
    const bool found = get_function(name, f, 1);
    MSGLVL("ON", 2);
    if (!found) {
        MSGPUT("Wave spreading function " + trimmed(name) + " does not exist.");
        MSGUSE(2);
        STATUS = -1;
        return;
    }
    const bool user = trimmed(f.type) == "WAV-SPR-USER";
    std::vector<float> theta, weight;
    std::int32_t power = 0;
    if (user) {
        std::vector<float> x(kFunctionPoints), y(kFunctionPoints);
        std::int32_t n = 0, st = 0;
        QVFUNF(name, n, x, y, st);
        if (st != 0 || n <= 0) {
            MSGPUT("No points specified for wave spreading function " + trimmed(name));
            MSGUSE(2);
            STATUS = -1;
            return;
        }
        n = std::min(n, kFunctionPoints);
        theta.assign(x.begin(), x.begin() + n);
        weight.assign(y.begin(), y.begin() + n);
        // Stored directions are in radians and the axis is in degrees.
        VSCALR(n, 57.29578f, theta, 1);
    } else {
        // The lower limit also keeps the loop below finite: with a spacing of 0, t would stay at
        // -90 and never reach 90. The negated test refuses a NaN too.
        if (!(SPACING > kSmallestSpreadingSpacing)) {
            MSGPUT("Spacing too small. Max value is:");
            MSILFT(1, kSmallestSpreadingSpacing, "Pretty", 6);
            MSGPUT("Cannot display wave spreading function: " + trimmed(name));
            MSGUSE(2);
            STATUS = -1;
            return;
        }
        power = f.parameters.empty() ? 0 : nearest(f.parameters[0]);
        constexpr float kRadiansPerDegree = 0.017453292f;
        // The end points are set by hand with weight 0 and the loop fills only the directions
        // strictly between them. SPACING 30 gives -60, -30, 0, 30 and 60, seven points in all.
        theta.push_back(-90.0f);
        weight.push_back(0.0f);
        float sum = 0.0f;
        for (std::int32_t k = 1;; ++k) {
            // Computed from k each time and not by repeated addition, so rounding errors do not
            // pile up over many steps.
            const float t = -90.0f + static_cast<float>(k) * SPACING;
            if (!(t < 90.0f)) break;
            const float w = std::pow(std::fabs(std::cos(t * kRadiansPerDegree)), static_cast<float>(power));
            theta.push_back(t);
            weight.push_back(w);
            sum += w;
        }
        // Scales the weights to a sum of 1. For SPACING 30 and power 2 the inner weights are 0.25,
        // 0.75, 1, 0.75 and 0.25 with sum 3, so the peak becomes 0.333.
        for (float& w : weight) w /= sum;
        theta.push_back(90.0f);
        weight.push_back(0.0f);
    }
    const auto n = static_cast<std::int32_t>(theta.size());
    std::int32_t x_set = -1, y_set = -1, record = -1, st = 0;
    KTGRPR(n, theta, weight, " ", "Points", x_set, y_set, record, st);
    if (st != 0) return void(STATUS = -1);
    // Stays -1 for a user-defined function, which has no histogram; the callback at the end tests
    // for this.
    std::int32_t sector_record = -1;
    if (!user) {
        // QVSPRW is given radians, so a copy is converted and theta keeps the degrees already used
        // for the curve.
        std::vector<float> radians = theta, sector(theta.size(), 0.0f);
        VSCALR(n, 0.017453292f, radians, 1);
        float total = 0.0f;
        QVSPRW(power, radians, n, sector, total);
        std::int32_t w_set = -1;
        KTGADD(w_set, n, sector, st);
        if (st != 0) return void(STATUS = -1);
        // The histogram reuses x_set from the curve above, so both share the same directions and
        // only the weights are stored as a new set.
        KTGLAB(x_set, w_set, -1, -1, " ", sector_record, st);
        if (st != 0) return void(STATUS = -1);
        KTOCUR("ADD", sector_record, "Histogram", st);
        if (st != 0) return void(STATUS = -1);
    }
    axis_title("X", "Relative wave direction (Deg)");
    axis_title("Y", "Weight");
    // The title is composed as a message but fetched with MSGGET and not issued with MSGUSE. For
    // power 2 it ends in ", Cos**2".
    MSGPUT("Wave Spreading function:");
    MSGADD(1, trimmed(name));
    if (!user) {
        MSGADD(0, ", Cos**");
        MSGINT(0, power);
    }
    std::string line(120, ' ');
    std::int32_t length = 0;
    MSGGET(line, length);
    page_title(5, length > 0 ? line.substr(0, static_cast<std::size_t>(length)) : std::string());
    page_title(6, trimmed(f.text(0)));
    // The points as a solid line without markers, the sector weights hatched.
    STATUS = draw_graph(STATUS, [&] {
        std::string solid = "Solid", none = "None", hatched = "Hatched";
        // record and sector_record come from the calls that made the curves, so each setting
        // reaches its own curve only.
        KTOTYP("PUT", "Curve-Line", record, solid);
        KTOTYP("PUT", "Curve-Marker", record, none);
        if (sector_record > 0) KTOTYP("PUT", "Curve-Fill", sector_record, hatched);
    });
}
