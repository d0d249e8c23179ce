// fatigue/displays/display_command.cpp
//
// TVDISP, TVVIEW, QVCPLO and QVDSEL; the fatigue result display is drawn by TVPCCR
// (result_values.*) inside the display begun here.
#include "fatigue/displays/display_command.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "drawing/colours.hpp"
#include "drawing/device_list.hpp"
#include "drawing/displays.hpp"
#include "drawing/element_drawing.hpp"
#include "drawing/graph_store.hpp"
#include "drawing/library_state.hpp"
#include "drawing/hidden_display.hpp"
#include "drawing/picking.hpp"
#include "drawing/text_escape.hpp"
#include "drawing/views.hpp"
#include "environment/commands/command_dispatch.hpp"
#include "fatigue/commands/command_support.hpp"
#include "fatigue/commands/run_lists.hpp"
#include "fatigue/displays/model_node_check.hpp"
#include "fatigue/displays/result_values.hpp"
#include "fatigue/displays/stress_transfer_command.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/state_refusal.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"
#include "framecheck/frame/module_frame.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/datadef/data_definitions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/data_buffer.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

// Key of the 3D display in the drawing library. The search, the creation, the window setting and
// the opening in draw() pass this same name, so they work on one display.
constexpr std::string_view kDisplayName = "TVDISP";
// Value of the setting DISP DESTINA while a plot is made. TVDISP also compares the saved
// destination with it to see whether the display device must be selected again afterwards.
constexpr std::int32_t kPlotDestination = 2;
constexpr std::size_t kTitleLines = 10;
constexpr std::size_t kTitleLength = 40;

// What the display command keeps between calls.
struct DisplayState {
    // Survives the call so that a redisplay can repeat the picture. The value 6, the stress
    // transfer, makes draw() return at once, so repeating it draws nothing.
    std::int32_t last_action = -1;  // 1..8 of the action table, below 1 before any display
    // Cleared only after KTSWIN has accepted the window; a first display that fails earlier
    // computes the window again next time.
    bool first_display = true;      // until the window has been set from the node check
    // Lower and upper bound in turn for each of the three axes: elements 2i and 2i+1 belong to
    // axis i.
    std::array<float, 6> window{};
    float model_size = 0.0f;
    // Only the first letter decides how things are drawn: H or O asks for the hidden surface
    // display, anything else gives the wire frame.
    std::string presentation = "Wireframe";
    // Handed to KTSHID for a hidden display. The accepted dialog value replaces it only when it is
    // above zero.
    float resolution = 1.0f;
    // Integers because the dialog's logical routines exchange integers; nonzero means that the
    // labels are drawn.
    std::int32_t element_labels = 0, material_labels = 0, node_labels = 0;
    // Lines of the monitor box, emptied and collected anew by each draw() that gets as far as its
    // title.
    std::vector<std::string> titles;
    // The choices of the last fatigue result display.
    std::string run_name = std::string(8, ' ');
    std::string short_name = "USFmax";
    // The range as the dialog worded it, for the title only; the selection itself goes by
    // choice.range, which is in capitals.
    std::string range_text = "Above";
    fatigue_displays::ResultChoice choice;
};

// The single instance is built at the first call and shared by the functions below, so choices
// made in one command are still there in the next.
DisplayState& state() {
    static DisplayState s;
    return s;
}

// The display destination to put back while a plot runs (-1 when none): a program
// stop during the plot writes it back before the model database is closed.
std::int32_t& destination_to_restore() {
    // Set just before the destination is switched to the plot and back to -1 once it has been
    // restored, so a value of 0 or more means that a plot is under way.
    static std::int32_t d = -1;
    return d;
}

// The order is part of the logic: the position counted from 1 becomes last_action, and draw()
// tests those numbers. "Dis+Fcr+Acc" is fifth, hence the test for 5. Inserting or moving an entry
// means changing the numbers in draw() and the 6 set in TVDISP.
constexpr std::array<std::string_view, 8> kActions = {"Dis+Sup+Acc", "Dis+Mem+Acc", "Dis+Jnt+Acc", "Dis+Ccr+Acc",
                                                      "Dis+Fcr+Acc", "Dis+Str",     "Dis+Shp+Acc", "Dis+Dia+Acc"};

// Lines beyond the tenth are dropped without a message and longer ones are cut to 40 characters,
// so the count passed to KTDMON stays within kTitleLines.
void add_title(std::string line) {
    std::vector<std::string>& t = state().titles;
    if (t.size() >= kTitleLines) return;
    if (line.size() > kTitleLength) line.resize(kTitleLength);
    t.push_back(std::move(line));
}

// Reports a failed drawing or dialog routine. Its own code appears only in the message; the
// caller's status becomes 1 whatever the code was.
void error_from(std::string_view routine, std::int32_t code, std::string_view action, std::int32_t& status) {
    MSGPUT("TVDISP: Error returned from " + std::string(routine) + " = $$");
    MSIINT(code);
    MSGPUT("TVDISP: Action code = " + std::string(action));
    MSGUSE(2);
    status = 1;
}

// The superelement check in directory 2 of the model database, the current
// directory restored after it. Before a model database is open the check runs where
// the database is and gives its warning.
// A refusal is one for the model's state: the command is refused and a command-file
// run goes on.
std::int32_t superelement_check() {
    // Zero means that the check passed. Any other value goes back to the caller, which must then
    // draw nothing.
    std::int32_t check = 0;
    if (!fatigue_commands::model_directory_open()) {
        QVCHSE(check);
        fatigue::refuse_in_model_state();
        // Without an open model database the result must never be zero, even if QVCHSE finds
        // nothing to object to; a zero is turned into 1 so that the command stays refused.
        return check == 0 ? 1 : check;
    }
    response::DirectoryBracket bracket;
    check = bracket.switch_to(2);
    // The check runs only when the switch to directory 2 succeeded; otherwise the switch's own
    // code is returned as the refusal.
    if (check == 0) QVCHSE(check);
    if (check != 0) fatigue::refuse_in_model_state();
    return check;
}

// Only the beginning is compared, so "Plo+Acc" and "Fil+Plo+Acc" both count as plots. These are
// the actions for which TVDISP switches the destination.
bool is_plot_action(std::string_view a) { return a.substr(0, 3) == "Plo" || a.substr(0, 7) == "Fil+Plo"; }

// Includes the actions that is_plot_action accepts, since a plot repeats the last display on
// another destination. "Refresh" is the code that TVVIEW sends after changing the view.
bool is_redisplay(std::string_view a) {
    if (a.substr(0, 3) == "Plo") return true;
    const std::string_view head = a.substr(0, 7);
    return head == "Fil+Plo" || head == "Refresh" || head == "Dis+Ref" || head == "Ref+Acc" || head == "Dis+Plo";
}

// Asks the drawing library itself instead of trusting a remembered flag, so a display deleted
// elsewhere is created again by draw().
bool display_exists() {
    std::int32_t kind = 0, number = 0, st = 0;
    KTWFND("3D", kDisplayName, kind, number, st);
    return st == 0;
}

// The window cube of the model: the node check's, or the cube of edge 1 about the
// node when the model has no extent.
std::array<float, 6> model_window(const std::array<float, 6>& w) {
    // The first axis alone decides, which relies on the window being a cube. With bounds 2,2, 0,0,
    // 5,5 the width is zero and the result is 1.5,2.5, -0.5,0.5, 4.5,5.5, which avoids a window of
    // no width.
    std::array<float, 6> out = w;
    if (std::fabs(w[1] - w[0]) > 0.0f) return out;
    for (std::size_t i = 0; i < 3; ++i) {
        const float c = 0.5f * (w[2 * i] + w[2 * i + 1]);
        out[2 * i] = c - 0.5f;
        out[2 * i + 1] = c + 0.5f;
    }
    return out;
}

// The result parameters of the fatigue result display: dialog text, short name and
// value code (the column of the per-check-point result table).
struct ResultParameter {
    std::string_view text, short_name;
    std::int32_t code;
};
// Dialog texts are compared whole and in this spelling. "Accumulated Damage" and "Usage Factor"
// are two wordings for the same column 1. The first entry equals the values that result_parameter
// falls back on.
constexpr std::array<ResultParameter, 12> kResultParameters = {{
    {"Max Usage Factor", "USFmax", 0},
    {"Accumulated Damage", "Usage", 1},
    {"Usage Factor", "Usage", 1},
    {"Fatigue Life", "Life", 2},
    {"Cycles", "Cycles", 17},
    {"Weibull Scale q", "WeibScA", 12},
    {"Weibull Shape h", "WeibShB", 13},
    {"Weibull N", "WeibullN", 14},
    {"Thickness Correction", "ThiCor", 15},
    {"Axial Stress K-factor", "Axial-K", 6},
    {"Bending Stress K-factor", "Bending-K", 7},
    {"Shear Stress K-factor", "Shear-K", 8},
}};

// The checks of a new fatigue result display before anything is drawn: an executed
// run exists, the run is named and exists, and a hot-spot run has its hot spots.
// False (STATUS 1, reported) when the display cannot be made.
bool fatigue_display_possible(std::int32_t& STATUS) {
    // Runs before the drawing library is touched, so a refusal leaves no display half open. The
    // remembered run changes only at the very end, after the last check has passed.
    DisplayState& s = state();
    std::int32_t runs = 0, st = 0;
    TVNRUN("Exe", runs, st);
    if (st != 0 || runs <= 0) {
        MSGPUT("Display fatigue check results:");
        MSGADD(1, "Run name list is empty");
        MSGUSE(2);
        STATUS = 1;
        return false;
    }
    std::array<char, 8> name{};
    // The name is taken from the dialog; a failed read and a name of blanks are refused alike.
    XSGTXT("RunNam", name, st);
    if (st != 0 || services::trim_white(services::view_of(name)).empty()) {
        MSGPUT("Blank Run Name specified");
        MSGUSE(2);
        STATUS = 1;
        return false;
    }
    // The search key is the name pushed to the right in eight characters, so "RUN1" is looked up
    // with four blanks before it. The padded form is also what is remembered; messages and titles
    // trim it.
    const std::string key = fatigue_commands::right_adjusted(services::view_of(name), 8);
    static storage::FieldHandles h{"RUN.NAM", "RUN.FCP"};
    h.ensure();
    std::int32_t at = 0, runrec = storage::JNOADR;
    if (h.table() > 0) RQFNDC(h.table(), h.field(0), key, at, runrec);
    if (runrec <= 0) {
        MSGPUT("Run name $$$$$$$ does not exist ");
        MSITXT(services::trim_white(key));
        MSGUSE(2);
        STATUS = 1;
        return false;
    }
    // RUN.FCP is read into a blank-filled field of 15 characters, so trailing blanks have to be
    // trimmed before the comparison with "HOTSPOTS".
    std::string fcp(15, ' ');
    std::int32_t nfcp = 15;
    RQXC1(storage::JGET, h.table(), runrec, h.field(1), fcp, nfcp);
    std::int32_t hot = 0;
    static storage::FieldHandles hot_table{"HOT.NME"};
    hot_table.ensure();
    // The count stays 0 when the hot-spot table has no valid handle, so a missing table and an
    // empty one are refused in the same way.
    if (hot_table.table() > 0) RQNREC(hot_table.table(), hot);
    if (services::trim_trailing(fcp) == "HOTSPOTS" && hot == 0) {
        MSGPUT("Display of hotspot results for run");
        MSGADD(1, services::trim_white(key));
        MSGADD(0, ": Hotspot table is empty, results can not be");
        MSGADD(1, "displayed");
        MSGUSE(2);
        STATUS = 1;
        return false;
    }
    // The display's run becomes the current run.
    s.run_name = key;
    // The current run is shared with the rest of the fatigue program, not just with this display.
    fatigue::run_state().RUNNAM.assign(key);
    return true;
}

// Reads the choices of a new fatigue result display from the dialog. False when the
// dialog could not be read (STATUS 1, reported).
bool read_fatigue_choices(std::string_view action, std::int32_t& STATUS) {
    // Called for a new display only; a redisplay goes on with the choices stored here by the last
    // successful call.
    DisplayState& s = state();
    std::int32_t st = 0;
    std::array<char, 30> parameter{};
    XSGALT("ParNam", parameter, st);
    if (st != 0) {
        error_from("XSGALT", st, action, STATUS);
        return false;
    }
    const std::string text(services::trim_trailing(services::view_of(parameter)));
    // An unknown text does not stop the display: the short name and the value code are then those
    // of the largest usage factor, and the message says that the given text was ignored.
    const bool known = fatigue_displays::result_parameter(text, s.short_name, s.choice.value_code);
    if (!known) {
        MSGPUT("Given parameter is not implemented.");
        MSGPUT("Given parameter $$$$$$$$$$$$$$$$$$$$ is ignored.");
        MSITXT(text);
        MSGUSE(1);
    }
    std::array<char, 8> range{};
    services::copy_padded(range, "ABOVE");
    XSGALT("Range", range, st);
    const std::string given(services::trim_trailing(services::view_of(range)));
    // The upper limit stays 0 for "Above" and "Below", since only "Between" reads a second value.
    float lower = 1.0f, upper = 0.0f;
    if (given == "Above") {
        XSGREA("Above", lower, st);
        s.choice.range = "ABOVE";
    } else if (given == "Below") {
        // The single limit of a "Below" range goes into lower as well. Below 0.5 is stored as
        // lower 0.5, upper 0, and the title takes its "Limit" line from lower for both one-sided
        // ranges.
        XSGREA("Below", lower, st);
        s.choice.range = "BELOW";
    } else if (given == "Between") {
        XSGREA("Minimum", lower, st);
        XSGREA("Maximum", upper, st);
        s.choice.range = "BETWEEN";
    }
    s.range_text = given;
    s.choice.lower = lower;
    s.choice.upper = upper;
    return true;
}

// Draws the fatigue result display into the open display. STATUS 1 when the run
// had nothing to display or a drawing failed.
void draw_fatigue_results(std::string_view action, bool fresh, std::int32_t& STATUS) {
    // Needs the drawing and the display already open. The order is choices, drawing mode, results,
    // titles, end of the drawing mode and last the monitor box.
    DisplayState& s = state();
    if (fresh && !read_fatigue_choices(action, STATUS)) return;
    // A redisplay skips fatigue_display_possible, so the remembered run is made current here,
    // whatever run another command has selected since.
    fatigue::run_state().RUNNAM.assign(s.run_name);
    // Copied at each drawing, so label switches changed since the last display take effect on a
    // redisplay without reading the other choices again.
    s.choice.element_labels = s.element_labels != 0;
    s.choice.material_labels = s.material_labels != 0;
    s.choice.node_labels = s.node_labels != 0;
    // Hidden surface: the elements and their labels are recorded and drawn sorted by
    // depth once the run is walked, the faces in their result colours (a grey shade
    // would hide which elements failed); a hidden display that cannot be switched on
    // (its message is out) leaves the shrunk wire frame.
    std::int32_t st = 0;
    bool hidden = !s.presentation.empty() && (s.presentation[0] == 'H' || s.presentation[0] == 'O');
    struct KeptColours {
        // Tied to the scope, so the flag is still set when KTBHID runs further down and is cleared
        // on leaving the function, by whatever way.
        KeptColours() { drawing::hidden_state().keep_colours = true; }
        ~KeptColours() { drawing::hidden_state().keep_colours = false; }
    } kept;
    if (hidden) {
        KTSHID("ON", s.resolution, st);
        hidden = st == 0;
    }
    float shrink = 0.95f;
    // Elements are shrunk to 95 percent only in the wire frame, before TVPCCR draws them. The
    // factor is a setting of the drawing library, so it must go back to 1 below or later drawings
    // would be shrunk too.
    if (!hidden) KTOSRK("PUT", shrink);
    TVPCCR(s.run_name, s.choice, st);
    // A failure is noted but does not end the function: the colour bindings, the hidden mode and
    // the shrink factor must still be put back.
    if (st != 0) STATUS = 1;
    // The elements' drawing left the faces bound to the element colour: the monitor
    // box and what follows take the bindings of an ordinary element drawing again.
    if (hidden) {
        KTWCIN("Polygon-Edge", "Element-Edge");
        KTWCIN("Polygon-Surface", "Default");
    }
    // Together with the "Model" line from draw() this makes five titles, or six for a "Between"
    // range, which is within the limit of ten.
    for (std::string& line : fatigue_displays::result_titles(s.run_name, s.short_name, s.range_text, s.choice))
        add_title(std::move(line));
    if (hidden) {
        // Ends the hidden display before the monitor box is drawn, so the box is not part of what
        // is sorted by depth.
        KTBHID();
    } else {
        shrink = 1.0f;
        KTOSRK("PUT", shrink);
    }
    KTDMON(1.0f, 1.0f, static_cast<std::int32_t>(s.titles.size()), s.titles, st);
    if (st != 0) error_from("KTDMON", st, action, STATUS);
}

// Draws the remembered last display (steps of a new display or a redisplay).
void draw(std::string_view action, bool fresh, std::int32_t& STATUS, bool& drawing_open, bool& display_open) {
    // The two flags tell TVDISP what has been opened. They are set right after each successful
    // opening, so an early return at any point leaves the caller knowing exactly what to close.
    DisplayState& s = state();
    const std::int32_t what = s.last_action;
    // The stress transfer functions are written to their file; nothing is drawn.
    if (what == 6) return;
    // Only a new request checks the run and the dialog. A redisplay of action 5 comes with fresh
    // false and uses the remembered run.
    if (what == 5 && fresh && action.find("Dis+Fcr") != std::string_view::npos &&
        !fatigue_display_possible(STATUS))
        return;
    std::int32_t st = 0;
    KTRSET(st);
    if (st != 0) {
        // A refused device setting gets a message of its own that tells the user what to do; other
        // failures of KTRSET only set the status here.
        if (drawing::library_state().device_setting_refused) {
            MSGPUT("No plot device is available. Use SET PLOT.");
            MSGUSE(2);
        }
        STATUS = 1;
        return;
    }
    // The titles of the previous picture are dropped here; otherwise each redisplay would add its
    // lines to the old ones until the limit was reached.
    s.titles.clear();
    std::array<char, 29> superelement{};
    HXGETC("SUPERELEMENT", superelement);
    add_title("Model    : " + std::string(services::trim_trailing(services::view_of(superelement))));
    // The window is set only for the first display or when the display has gone. On other redraws
    // it is left alone, so a zoom or rotation made through TVVIEW is not undone.
    if (s.first_display || !display_exists()) {
        std::array<float, 6> w{};
        std::int32_t ns = 0;
        TVNODC(w, ns);
        // Result 1 of the node check is answered with a message about the missing model; other
        // nonzero results are reported as errors of TVNODC.
        if (ns == 1) {
            MSGPUT("TVDISP: Model does not exist, cannot be displayed.");
            MSGPUT("TVDISP: Action code = " + std::string(action));
            MSGUSE(2);
            STATUS = 1;
            return;
        }
        if (ns != 0) return error_from("TVNODC", ns, action, STATUS);
        s.window = model_window(w);
        s.model_size = std::fabs(s.window[1] - s.window[0]);
        // After reset_display_state the display may still exist in the drawing library, so it is
        // created only when it is really absent; the window is set in both cases.
        if (!display_exists()) {
            KTNDIS("3D", kDisplayName, st);
            if (st != 0) return error_from("KTNDIS", st, action, STATUS);
        }
        KTSWIN("3D", kDisplayName, s.window, st);
        if (st != 0) return error_from("KTSWIN", st, action, STATUS);
        s.first_display = false;
    }
    // The drawing is opened first and the display inside it; TVDISP closes them in the opposite
    // order.
    KTBDRW(st);
    if (st != 0) return error_from("KTBDRW", st, action, STATUS);
    drawing_open = true;
    KTBDIS("3D", kDisplayName, st);
    if (st != 0) return error_from("KTBDIS", st, action, STATUS);
    display_open = true;
    // Positions 1, 7 and 8 of the action table, "Dis+Sup+Acc", "Dis+Shp+Acc" and "Dis+Dia+Acc",
    // share the plain element drawing.
    if (what == 1 || what == 7 || what == 8) {
        std::int32_t ds = 0;
        QVDSEL(s.presentation, s.resolution, s.element_labels != 0, s.node_labels != 0, ds);
        add_title("Finite Elements");
        KTDMON(1.0f, 1.0f, static_cast<std::int32_t>(s.titles.size()), s.titles, st);
        if (st != 0) return error_from("KTDMON", st, action, STATUS);
    } else if (what == 5) {
        draw_fatigue_results(action, fresh, STATUS);
    }
}

}  // namespace

namespace fatigue_displays {
void reset_display_state() {
    // Replacing the whole state also sets first_display again, so the next drawing takes the
    // window from the model anew. The stress transfer dialog keeps its own values and is reset
    // separately.
    state() = DisplayState{};
    reset_stress_transfer_command();
}

// The fallback is written before the search, so the outputs are usable even when the result is
// false. "Fatigue Life" gives "Life" and code 2; a text not in the table gives "USFmax" and code
// 0.
bool result_parameter(std::string_view text, std::string& short_name, std::int32_t& code) {
    short_name = "USFmax";
    code = 0;
    for (const ResultParameter& p : kResultParameters)
        if (p.text == text) {
            short_name = std::string(p.short_name);
            code = p.code;
            return true;
        }
    return false;
}

// Builds three lines for run, parameter and range, then one limit line or two. The labels take 11
// characters, so after the cut in add_title 29 remain for the value.
std::vector<std::string> result_titles(std::string_view run, std::string_view short_name, std::string_view range_text,
                                       const ResultChoice& choice) {
    const auto limit = [](float v) {
        std::string text(16, ' ');
        std::int32_t length = 0;
        REATXT(v, "Left", "Pretty", 3, text, 16, length);
        return std::string(services::trim_trailing(text));
    };
    std::vector<std::string> lines = {"Run      : " + drawing::escaped_text(services::trim_white(run)),
                                      "Parameter: " + std::string(short_name), "Range    : " + std::string(range_text)};
    // Decided by the capitalised choice.range, not by range_text, which only supplies wording.
    if (choice.range != "BETWEEN") {
        lines.push_back("Limit    : " + limit(choice.lower));
    } else {
        lines.push_back("Above    : " + limit(choice.lower));
        lines.push_back("Below    : " + limit(choice.upper));
    }
    return lines;
}

void restore_destination_at_stop() {
    // Does nothing when no plot is under way. The value is cleared after use, so a second call
    // cannot write an outdated destination over a newer one.
    std::int32_t& d = destination_to_restore();
    if (d < 0) return;
    HXCHIC("DISP DESTINA", d);
    d = -1;
}
}  // namespace fatigue_displays

// Checks the superelement, then either repeats the last display, exchanges label or presentation
// settings with the dialog, hands over to the stress transfer, or starts a new display. What
// draw() opened is closed at the end for these branches together; only the stress transfer, which
// opens nothing here, may return before that.
void TVDISP(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    bool drawing_open = false, display_open = false;
    DisplayState& s = state();
    const std::string action(services::trim_trailing(ACTION));
    const bool plot = is_plot_action(action);
    bool destination_changed = false;
    std::int32_t saved_destination = 1;
    // The destination is put back however the call ends.
    struct Restore {
        // References to the caller's variables, so the destructor sees their values at the moment
        // of leaving. The normal ending restores the destination itself and clears the flag, which
        // makes this a no-op there.
        bool& changed;
        std::int32_t& saved;
        ~Restore() {
            if (!changed) return;
            HXCHIC("DISP DESTINA", saved);
            destination_to_restore() = -1;
        }
    } restore{destination_changed, saved_destination};

    const std::int32_t check = superelement_check();
    if (check != 0) {
        STATUS = check;
    } else if (is_redisplay(action)) {
        HXGEIC("DISP DESTINA", saved_destination);
        std::array<char, 20> origin{};
        HXGETC("DISPLAY ORIGIN", origin);
        // The last picture may have come from the environment displays; then QVCPLO repeats it and
        // handles the destination itself, so destination_changed stays false here.
        if (services::trim_trailing(services::view_of(origin)) == "OKLAV") {
            // The environment displays repeat their own last display.
            QVCPLO(plot ? "Plo+Acc" : "Dis+Ref+Acc", STATUS);
        } else if (s.last_action >= 1) {
            if (plot) {
                // Noted before the setting is changed, so a stop between the two steps still finds
                // the value to put back.
                destination_to_restore() = saved_destination;
                HXCHIC("DISP DESTINA", kPlotDestination);
                destination_changed = true;
            }
            draw(action, false, STATUS, drawing_open, display_open);
        } else {
            // Nothing to draw again: refused as RESPONSE PLOT and RESPONSE DISPLAY
            // REFRESH refuse it.
            MSGPUT("No display has been performed");
            MSGUSE(2);
            STATUS = 1;
        }
    } else if (action == "Dis+Lab+Upd") {
        std::int32_t st = 0;
        // The "+Upd" actions write the remembered values into the dialog; the matching "+Acc"
        // actions below read the user's values back.
        XSPLOG("MemFlg", s.element_labels, st);
        XSPLOG("MatFlg", s.material_labels, st);
        XSPLOG("NodFlg", s.node_labels, st);
    } else if (action == "Dis+Pre+Upd") {
        std::int32_t st = 0;
        XSPALT("PreMod", s.presentation, st);
        XSPREA("Resol", s.resolution, st);
    } else if (action == "Dis+Lab+Acc" || action == "Dis+Pre+Acc") {
        std::int32_t st = 0;
        if (action == "Dis+Lab+Acc") {
            XSGLOG("MemFlg", s.element_labels, st);
            XSGLOG("MatFlg", s.material_labels, st);
            XSGLOG("NodFlg", s.node_labels, st);
        } else {
            std::array<char, 30> mode{};
            XSGALT("PreMod", mode, st);
            if (st == 0) s.presentation = std::string(services::trim_trailing(services::view_of(mode)));
            float r = s.resolution;
            XSGREA("Resol", r, st);
            // A resolution of zero or less is ignored and the former one kept.
            if (st == 0 && r > 0.0f) s.resolution = r;
        }
        // The new settings show at once if something has been displayed; before that they are just
        // remembered for the first display.
        if (s.last_action >= 1) draw(action, false, STATUS, drawing_open, display_open);
    } else if (action.substr(0, 7) == "Dis+Str") {
        // The stress-transfer dialog: only a request that was carried out becomes the
        // last display; its updates and refusals change nothing here.
        TVDIST(action, STATUS);
        // Leaves without the common ending. Nothing has been opened and the destination is
        // untouched here, and DISPLAY ORIGIN keeps its value.
        if (STATUS != 0 || action.find("+Sel+Acc") == std::string::npos) return;
        s.last_action = 6;
    } else {
        // The result counts from 1, so anything below 1 means that the action is not in the table.
        const std::int32_t found = TXTFND(action, kActions, static_cast<std::int32_t>(kActions.size()));
        if (found < 1) {
            MSGPUT("TVDISP: Unknown action code : " + action);
            MSGUSE(2);
            STATUS = 1;
        } else {
            // Stored before drawing, so a display that fails part of the way is still the one that
            // a later redisplay tries again.
            s.last_action = found;
            draw(action, true, STATUS, drawing_open, display_open);
        }
    }

    std::int32_t st = 0;
    if (display_open) {
        KTEDIS(st);
        // A failure in closing is reported only when nothing failed before, so the first error
        // stays the one reported. KTEDRW below follows the same rule.
        if (st != 0 && STATUS == 0) error_from("KTEDIS", st, action, STATUS);
    }
    if (drawing_open) {
        KTEDRW(st);
        if (st != 0 && STATUS == 0) error_from("KTEDRW", st, action, STATUS);
    }
    if (destination_changed) {
        // Restored here and not left to the destructor because the device selection below must run
        // with the old destination in force.
        HXCHIC("DISP DESTINA", saved_destination);
        destination_changed = false;
        destination_to_restore() = -1;
        // If the plot was the destination from the start there is no display device to return to,
        // and the selection is skipped.
        if (saved_destination != kPlotDestination) {
            std::int32_t device = 0;
            HXGEIC("DISP DEVICE", device);
            KTSDEV(drawing::display_device_in_use(device), st);
        }
    }
    // Tells a later redisplay that the last picture belongs to this command and not to the
    // environment displays. A plot leaves the mark as it was.
    if (!plot) HXCHTC("DISPLAY ORIGIN", "TARVIK");
}

// Repeats an environment display by writing its stored identification back into the dialog and
// calling QVCDIS with the stored action, as if the user had asked for it again.
void QVCPLO(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    std::int32_t saved = 1;
    HXGEIC("DISP DESTINA", saved);
    const std::string action(services::trim_trailing(ACTION));
    // An unexpected code is refused before any setting is changed, so there is nothing to put back
    // on this return or on the next one.
    if (action != "Plo+Acc" && action != "Fil+Plo+Acc" && action != "Dis+Ref+Acc") {
        MSGPUT("Callback to S/R QVCPLO is illegal. Action code: " + action);
        MSGUSE(5);
        STATUS = 1;
        return;
    }
    std::array<char, 60> last{};
    HXGETC("DISPLAY ACTION", last);
    const std::string shown(services::trim_trailing(services::view_of(last)));
    if (shown.empty()) {
        MSGPUT("No display has been performed");
        MSGUSE(2);
        STATUS = 1;
        return;
    }
    // Matches "Plo+Acc" and "Fil+Plo+Acc" alike; "Dis+Ref+Acc" keeps the present destination.
    if (action.find("Plo+Acc") != std::string::npos) HXCHIC("DISP DESTINA", kPlotDestination);
    std::array<char, 8> name{};
    HXGETC("DISPLAY ID Name", name);
    float space = 0.0f;
    HXGERC("DISPLAY ID Space", space);
    std::int32_t st = 0;
    XSPTXT("Name", services::trim_trailing(services::view_of(name)), st);
    // Each dialog step runs only while the ones before it succeeded, so QVCDIS never starts from a
    // partly filled dialog.
    if (st == 0) XSPREA("Space", space, st);
    // The names of the display go back whole: S-N curve names are kept at 16
    // characters, function names at 8.
    std::vector<std::string> names(1000, std::string(16, ' '));
    std::int32_t n = 0, more = 0;
    HXGETA("DISPLAY ID Mname", 1000, 1, n, names, more);
    // The returned count is forced into 0 to 1000, the size of the list, before it is used as a
    // length.
    names.resize(static_cast<std::size_t>(std::clamp(n, 0, 1000)));
    for (std::string& m : names) m = std::string(services::trim_trailing(m));
    if (st == 0 && names.empty()) XSPTVL("MName", st);
    if (st == 0 && !names.empty()) {
        std::int32_t nout = 0;
        XSAPST("MName", names, static_cast<std::int32_t>(names.size()), nout, st);
    }
    if (st != 0) {
        STATUS = 1;
    } else {
        QVCDIS(shown, STATUS);
    }
    // Reached after success and failure alike, so the plot destination does not outlast the call.
    HXCHIC("DISP DESTINA", saved);
}

// Draws the finite elements of the model into the display that the caller has opened. It reads
// each element record, collects its node coordinates, and passes labels and shape to the drawing
// library.
void QVDSEL(std::string_view MODE, float RESOLUTION, bool ELEMENT_LABELS, bool NODE_LABELS, std::int32_t& STATUS) {
    STATUS = 0;
    std::array<std::int32_t, 6> refs{};
    std::int32_t count = 0, nref = 0, st = 0;
    GNRC73("GELMNT1", count, refs, nref, st);
    // The upper end of the element loop is the larger of the two figures, since the loop runs over
    // record references and has to reach the highest one.
    count = std::max(count, refs[0]);
    const auto monitor = [](std::string_view text) {
        const std::vector<std::string> line = {std::string(text)};
        std::int32_t ms = 0;
        KTDMON(0.35f, 0.5f, 1, line, ms);
    };
    // An empty model is shown as a text in the picture and is not an error: STATUS stays 0.
    if (st != 0 || count <= 0) {
        monitor("No elements available");
        return;
    }
    // Hidden surface: the elements are recorded and drawn sorted by depth at the end.
    // A hidden display that cannot be switched on (its message is out) leaves the
    // wire frame.
    bool hidden = !MODE.empty() && (MODE[0] == 'H' || MODE[0] == 'O');
    if (hidden) {
        std::int32_t hs = 0;
        KTSHID("ON", RESOLUTION, hs);
        hidden = hs == 0;
    }
    // Captures the flag by value, so it must be created after the outcome of KTSHID is known. It
    // runs on the normal and on the failing way out.
    const auto end_hidden = [hidden] {
        if (hidden) KTBHID();
    };
    std::vector<femdb::Word32> buffer(1100, 0), node(1100, 0);
    for (std::int32_t k = 1; k <= count; ++k) {
        const std::array<std::int32_t, 1> ref{k};
        std::int32_t nw = 0;
        GRES73("GELMNT1", nw, ref, 1, buffer, 1100, st);
        // References without a readable record are passed over and the loop goes on with the next
        // one.
        if (st != 0) continue;
        // In the element record word 1 is the label, word 3 the type and the node references begin
        // at word 5.
        const auto label = static_cast<std::int32_t>(femdb::int_of(buffer[1]));
        const auto type = static_cast<std::int32_t>(femdb::int_of(buffer[3]));
        std::int32_t nodes = 0;
        DDNODE(type, nodes, st);
        // Protects the reads below: an element of 8 nodes needs a record of at least 13 words.
        // Types with no nodes or more than 27 are left out.
        if (st != 0 || nodes < 1 || nodes > 27 || nw < 5 + nodes) continue;
        std::vector<float> xyz;
        std::vector<std::int32_t> numbers;
        std::vector<std::string> node_texts;
        bool readable = true;
        for (std::int32_t i = 0; i < nodes && readable; ++i) {
            const auto internal = static_cast<std::int32_t>(femdb::int_of(buffer[static_cast<std::size_t>(5 + i)]));
            const std::array<std::int32_t, 1> nref1{internal};
            std::int32_t nn = 0;
            GRES73("GCOORD", nn, nref1, 1, node, 1100, st);
            if (st != 0) {
                // One node without coordinates drops the whole element, since its shape would be
                // incomplete.
                readable = false;
                break;
            }
            // Copied out at once because the GNODE read below uses the same buffer and overwrites
            // the coordinates.
            for (std::size_t c = 2; c <= 4; ++c) xyz.push_back(femdb::real_of(node[c]));
            numbers.push_back(internal);
            if (NODE_LABELS) {
                GRES73("GNODE", nn, nref1, 1, node, 1100, st);
                // The label is the number held in the node record, not the internal reference. An
                // unreadable one leaves an empty text, so the position in the list still equals
                // the node's position in the element.
                node_texts.push_back(st == 0 ? std::to_string(femdb::int_of(node[1])) : std::string());
            }
        }
        if (!readable) continue;
        if (ELEMENT_LABELS) {
            const std::vector<std::string> text = {std::to_string(label)};
            // Position 0 stands for the element itself; the node labels below use positions from
            // 1. Labels are handed over before KTDELE draws the element with the same number k.
            KTDLTX(k, 0, 1, text);
        }
        for (std::size_t i = 0; i < node_texts.size(); ++i) {
            if (node_texts[i].empty()) continue;
            const std::vector<std::string> text = {node_texts[i]};
            KTDLTX(k, static_cast<std::int32_t>(i + 1), 1, text);
        }
        std::int32_t es = 0;
        KTDELE(k, static_cast<std::int32_t>(numbers.size()), numbers, xyz, type, es);
        // A drawing failure ends the whole display and not just this element, and the hidden mode
        // is closed first so that it does not stay on.
        if (es != 0) {
            if (hidden) monitor("Cannot produce hidden display.");
            end_hidden();
            STATUS = 1;
            return;
        }
    }
    end_hidden();
}

// Changes the view of the current display. The action names the dialog, the view change and a
// final "+Upd" or "+Acc"; values come from the dialog, points from picking, and a refresh through
// TVDISP shows the result.
void TVVIEW(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    // Remembered values of the actions' parameters, with their dialog identifiers.
    struct Parameter {
        std::string_view line_id, window_id;
        float value;
    };
    struct ViewAction {
        std::string_view name;
        // Number of points that the user must mark in the picture before the view can change.
        std::int32_t picks;
        std::vector<Parameter> values;
    };
    // The order must match the case numbers of the switch below. The table is static and writable
    // because the values last entered are kept in it as the next proposals.
    static std::vector<ViewAction> actions = {
        {"Zom+In", 2, {}},
        {"Zom+Out", 2, {}},
        {"Fra", 0, {}},
        {"Pan", 2, {}},
        {"Rot+Up", 0, {{"AngleU", "AngleUD", 10.0f}}},
        {"Rot+Dwn", 0, {{"AngleD", "AngleUD", 10.0f}}},
        {"Rot+Lft", 0, {{"AngleL", "AngleLR", 10.0f}}},
        {"Rot+Rgt", 0, {{"AngleR", "AngleLR", 10.0f}}},
        {"Rot+Clk", 0, {{"AngleC", "AngleC", 10.0f}}},
        {"Rot+Xax", 0, {{"AngleX", "AngleX", 10.0f}}},
        {"Rot+Yax", 0, {{"AngleY", "AngleY", 10.0f}}},
        {"Rot+Zax", 0, {{"AngleZ", "AngleZ", 10.0f}}},
        {"Rot+To", 0, {{"AngleTX", "AngleTX", -20.0f}, {"AngleTY", "AngleTY", -20.0f}, {"AngleTZ", "AngleTZ", 0.0f}}},
        {"Pos", 0, {{"Xpos", "Xpos", 1.0f}, {"Ypos", "Ypos", 1.0f}, {"Zpos", "Zpos", 1.0f}}},
    };
    const std::string action(services::trim_trailing(ACTION));
    if (!fatigue_commands::model_directory_open()) {
        MSGPUT("WARNING - The database containing the BXN file");
        MSGADD(1, "data has not been opened. Use commands");
        MSGADD(1, "FILE OPEN and FILE TRANSFER to read .BXN file.");
        MSGUSE(2);
        STATUS = 1;
        return;
    }
    // The result of the check is reduced to 1 here, unlike in TVDISP, which passes the code on.
    if (superelement_check() != 0) {
        STATUS = 1;
        return;
    }
    const auto not_recognised = [&] {
        MSGPUT("Error detected in TVVIEW");
        MSGPUT("Action code not recognized: " + action);
        MSGUSE(2);
        STATUS = 1;
    };
    // "ViG" means the window dialog and "ViL" the line dialog; they differ in the identifiers
    // under which the same parameters are stored.
    const std::string_view dialog = std::string_view(action).substr(0, 3);
    if (dialog != "ViG" && dialog != "ViL") return not_recognised();
    const bool window_dialog = dialog == "ViG";
    const std::size_t upd = action.find("+Upd"), acc = action.find("+Acc");
    // Fills the dialog with the remembered values of the whole table, not just those of one
    // action, and leaves the view untouched.
    if (upd != std::string::npos) {
        std::int32_t st = 0;
        for (const ViewAction& a : actions)
            for (const Parameter& p : a.values) XSPREA(window_dialog ? p.window_id : p.line_id, p.value, st);
        return;
    }
    // With "ViG+Acc" the position is 3, and 3 - 4 would wrap round in the unsigned length below;
    // such a code without a view name is refused here.
    if (acc == std::string::npos || acc < 4) return not_recognised();
    // "ViG+Rot+Up+Acc" has "+Acc" at position 10, so six characters from position 4 give "Rot+Up",
    // the fifth entry, which turns the view through case 5.
    const std::string name = action.substr(4, acc - 4);
    std::vector<std::string_view> names;
    for (const ViewAction& a : actions) names.push_back(a.name);
    const std::int32_t code = TXTFND(name, names, static_cast<std::int32_t>(names.size()));
    if (code < 1) return not_recognised();
    // A view is a view of a display: without one there is nothing to turn, move or
    // zoom (and no point of it to pick).
    if (KTWCHK("Selected DIS", false, false, "TVVIEW")) {
        MSGPUT("No display has been performed: VIEW changes the view of a display;");
        MSGPUT("draw one first (DISPLAY SUPERELEMENT or DISPLAY FATIGUE-CHECK-RESULTS).");
        MSGUSE(2);
        STATUS = 1;
        return;
    }
    ViewAction& a = actions[static_cast<std::size_t>(code - 1)];
    std::array<float, 3> v{};
    for (std::size_t i = 0; i < a.values.size(); ++i) {
        Parameter& p = a.values[i];
        float r = 0.0f;
        std::int32_t st = 0;
        XSGREA(window_dialog ? p.window_id : p.line_id, r, st);
        if (st == 0) {
            v[i] = r;
            // Values shared between two actions in the window dialog are kept for both.
            for (ViewAction& other : actions)
                for (Parameter& q : other.values)
                    if ((window_dialog ? q.window_id : q.line_id) == (window_dialog ? p.window_id : p.line_id))
                        q.value = r;
        }
    }
    std::array<std::array<float, 2>, 2> points{};
    for (std::int32_t i = 1; i <= a.picks; ++i) {
        MSGPUT("Mark point $ of $ within graphics display.");
        MSIINT(i);
        MSIINT(a.picks);
        MSGUSE(0);
        std::int32_t pick = 0;
        KTGPCK("None", points[static_cast<std::size_t>(i - 1)][0], points[static_cast<std::size_t>(i - 1)][1], pick);
        // Cancelling either point ends the command before the view has been touched.
        if (pick == -1) {
            MSGPUT("Command cancelled within pick sequence.");
            MSGPUT("Action code = " + action);
            MSGUSE(1);
            STATUS = 1;
            return;
        }
    }
    // The numbers are table positions. The five turns about the screen directions, cases 5 to 9,
    // use codes 4 to 8 of KTSROT; those about X, Y and Z, cases 10 to 12, use codes 1 to 3.
    switch (code) {
        case 1: KTWZOM(1, points[0], points[1]); break;
        case 2: KTWZOM(2, points[0], points[1]); break;
        case 3: KTWFRA(); break;
        case 4: KTWPAN(points[0], points[1]); break;
        case 5: KTSROT(4, v[0]); break;
        case 6: KTSROT(5, v[0]); break;
        case 7: KTSROT(6, v[0]); break;
        case 8: KTSROT(7, v[0]); break;
        case 9: KTSROT(8, v[0]); break;
        case 10: KTSROT(1, v[0]); break;
        case 11: KTSROT(2, v[0]); break;
        case 12: KTSROT(3, v[0]); break;
        case 13: KTSPOS(1, v); break;
        default: KTSPOS(2, v); break;
    }
    std::int32_t redraw = 0;
    // Repeats the last display without reading its dialog again. The refresh has a status of its
    // own, so STATUS speaks of the view change alone.
    TVDISP("Refresh", redraw);
}
