// response/graphs/display_commands.cpp
//
// PCDISF and PCPLOT.
#include "response/graphs/display_commands.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "environment/library/wave_directions.hpp"
#include "drawing/displays.hpp"
#include "drawing/library_state.hpp"
#include "drawing/graph_drawing.hpp"
#include "drawing/graph_store.hpp"
#include "fatigue/displays/display_command.hpp"
#include "response/graphs/graph_frame.hpp"
#include "response/graphs/long_term_graphs.hpp"
#include "response/graphs/matrix_graph.hpp"
#include "response/graphs/point_plot.hpp"
#include "response/graphs/second_order_graphs.hpp"
#include "response/graphs/short_term_graphs.hpp"
#include "response/graphs/spectrum_graph.hpp"
#include "response/graphs/transfer_function_graphs.hpp"
#include "response/stores/result_stores.hpp"
#include "response/commands/dialog_access.hpp"
#include "environment/library/text_helpers.hpp"
#include "response/database/data_set_lists.hpp"
#include "response/directories/data_sets.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/data_buffer.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace response_graphs {

using enum ValueKind;
// The dialog fields PCPLOT puts back, in this order. The kind decides which setting type put_back
// reads, so it must agree with the StoredValues method that wrote the field: Froude is RVC here
// and is stored with reals(), Absc is ALT and is stored with text(). A field missing from this
// table is stored but not replayed.
const std::array<DisplayValue, 31> kDisplayValues = {{
    {"Spec", TVC},    {"RVar", TVC},    {"Absc", ALT},    {"Prob", REA},    {"DoF", INT},
    {"LSeq", INT},    {"USeq", INT},    {"RCSp", IVC},    {"RSpec", IVC},   {"STR", IVC},
    {"Froude", RVC},  {"WavDir", REA},  {"Plane", ALT},   {"MBody", TVC},   {"MWavDir", RVC},
    {"Body", TXT},    {"Freq", RVC},    {"Elem", IVC},    {"RVaS", TXT},    {"RVaC", TXT},
    {"RVaG", TVC},    {"WavDi1", REA},  {"WavDi2", REA},  {"WavDi3", REA},  {"WavDi4", REA},
    {"MWavDi5", RVC}, {"MWavDi6", RVC}, {"Fixval", REA},  {"Order", ALT},   {"2ndType", ALT},
    {"SPC", TVC},
}};

// Chooses the graph routine from parts of the action text; the first match wins, so the order of
// the tests matters. "Dis+LTR+RVa+Acc" also contains "+RVa+Acc", and a long-term SFD action also
// contains "SFD+Acc", so the LTR tests must stay ahead of both. An action without a match gives an
// empty name, which PCDISF reports as illegal.
std::string_view graph_of(std::string_view action, std::string_view order, std::string_view second_type,
                          std::string_view abscissa) {
    const auto has = [&](std::string_view part) { return action.find(part) != std::string_view::npos; };
    if (has("LTR+RVa+Acc") || has("LTR+Sla+Acc")) return abscissa == "Wave Direction" ? "DISLTH" : "DISLTP";
    if (has("LTR+SFD+Acc")) return "DISLTS";
    if (has("+Mat")) return "DISMAT";
    if (has("+RCS+Acc") || has("+RSp+Acc")) return "DISRSP";
    if (has("+STR+Acc")) return "DISSTR";
    if (has("+SPC+Acc")) return "DISSPD";
    if (has("+RVa+Acc")) {
        // Anything but the exact text "First Order" counts as second order, also the empty text
        // alternative() returns when the field cannot be read. Surface and Contour share one
        // routine; other types go to the cut curves.
        if (order == "First Order") return "DISTRF";
        return second_type == "Surface" || second_type == "Contour" ? "DISRC2" : "DISRV2";
    }
    if (has("SFD+Acc")) return "DISTFS";
    if (has("+SPP+Acc")) return "DISSPP";
    return {};
}

}  // namespace response_graphs

namespace {

constexpr std::int32_t kPlotDestination = 2;

// Reports an action code the routine does not handle. It only sets the status and returns, so the
// caller must leave by itself.
void illegal(std::string_view routine, std::string_view action, std::int32_t& status) {
    MSGPUT("Callback to S/R " + std::string(routine) + " is illegal. Action code: " + std::string(action));
    MSGUSE(5);
    status = 1;
}

// Reads the chosen alternative of a dialog field, at most 20 characters. A failed read gives an
// empty text instead of an error, because PCDISF asks for Order, 2ndType and Absc on every accept,
// whichever graph it is for.
std::string alternative(std::string_view ident) {
    std::array<char, 20> text{};
    std::int32_t st = 0;
    XSGALT(ident, text, st);
    if (st != 0) return {};
    return std::string(services::trim_trailing(services::view_of(text)));
}

// The setting key of a stored display value: Froude becomes "DISPLAY ID Froude". StoredValues
// writes under these keys and put_back reads them, so both must build the key here.
std::string key_of(std::string_view ident) { return "DISPLAY ID " + std::string(ident); }

// Puts one stored display value back into the dialog buffer; false when the put
// failed or the kind cannot be transferred.
bool put_back(const response_graphs::DisplayValue& v) {
    using response_graphs::ValueKind;
    constexpr std::int32_t kMost = 99999;
    const std::string key = key_of(v.ident);
    std::int32_t st = 0, n = 0, more = 0, nout = 0;
    switch (v.kind) {
        case ValueKind::TVC: {
            // A value that was not stored is no failure: the field is left as it is and the replay
            // goes on. The same holds for the other kinds below.
            if (!HXEXIS("TA", key)) return true;
            std::vector<std::string> texts(1000, std::string(72, ' '));
            HXGETA(key, static_cast<std::int32_t>(texts.size()), 1, n, texts, more);
            // The count comes from the store, so it is held between 0 and the buffer size before
            // it is used as a length.
            texts.resize(static_cast<std::size_t>(std::clamp(n, 0, static_cast<std::int32_t>(texts.size()))));
            for (std::string& t : texts) t = std::string(services::trim_trailing(t));
            // An empty list goes through XSPTVL instead of the vector call, here and for the
            // integer and real vectors.
            if (texts.empty()) XSPTVL(v.ident, st);
            else XSAPST(v.ident, texts, static_cast<std::int32_t>(texts.size()), nout, st);
            break;
        }
        case ValueKind::IVC: {
            if (!HXEXIS("IA", key)) return true;
            std::vector<std::int32_t> values(kMost, 0);
            HXGEIA(key, kMost, 1, n, values, more);
            values.resize(static_cast<std::size_t>(std::clamp(n, 0, kMost)));
            if (values.empty()) XSPTVL(v.ident, st);
            else XSPIVC(v.ident, values, static_cast<std::int32_t>(values.size()), nout, st);
            break;
        }
        case ValueKind::RVC: {
            if (!HXEXIS("RA", key)) return true;
            std::vector<float> values(kMost, 0.0f);
            HXGERA(key, kMost, 1, n, values, more);
            values.resize(static_cast<std::size_t>(std::clamp(n, 0, kMost)));
            if (values.empty()) XSPTVL(v.ident, st);
            else XSPRVC(v.ident, values, static_cast<std::int32_t>(values.size()), nout, st);
            break;
        }
        case ValueKind::ALT:
        case ValueKind::TXT: {
            if (!HXEXIS("TC", key)) return true;
            std::array<char, 80> text{};
            HXGETC(key, text);
            // ALT and TXT are stored alike as a single text and differ only in the call that puts
            // them into the dialog.
            const std::string_view t = services::trim_trailing(services::view_of(text));
            if (v.kind == ValueKind::ALT) XSPALT(v.ident, t, st);
            else XSPTXT(v.ident, t, st);
            break;
        }
        case ValueKind::INT: {
            if (!HXEXIS("IC", key)) return true;
            std::int32_t value = 0;
            HXGEIC(key, value);
            XSPINT(v.ident, value, st);
            break;
        }
        case ValueKind::REA: {
            if (!HXEXIS("RC", key)) return true;
            float value = 0.0f;
            HXGERC(key, value);
            XSPREA(v.ident, value, st);
            break;
        }
    }
    // Reached only after a put was tried, so this is the status of that put; a failure makes
    // PCPLOT give up the replay.
    return st == 0;
}

}  // namespace

namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }
bool dialog_has(std::string_view ident) { return XSTSTF("Ident", ident) != 0; }

// What every entry of PCDISF reads: several bodies on one plot, and whether the
// current data set has forward speed.
struct EntryState {
    // For a matrix display MULTIPLE BODY = 1 is enough; otherwise, and for the other displays,
    // BODY ON PLOT = 2 decides.
    bool several_bodies = false;
    bool forward_speed = false;
};

// DIRECTORY must be the caller's own data set, so PCDISF builds this before a fill or a graph
// switches directories.
EntryState entry_state(std::string_view action, std::int32_t directory) {
    EntryState e;
    std::int32_t multiple = 0, on_plot = 0;
    if (contains(action, "+Mat")) {
        HXGEIC("MULTIPLE BODY", multiple);
        e.several_bodies = multiple == 1;
    }
    if (!e.several_bodies) {
        HXGEIC("BODY ON PLOT", on_plot);
        e.several_bodies = on_plot == 2;
    }
    std::vector<std::int32_t> speeds(50, 0);
    std::int32_t n = 0, more = 0;
    HXGEIA("FORWARD SPEED", 50, 1, n, speeds, more);
    // FORWARD SPEED holds one entry per directory, counted from 1: directory 3 reads speeds[2],
    // and a value above 0 means forward speed. A directory beyond the stored entries counts as
    // having none, which also keeps the index inside the vector.
    e.forward_speed = directory >= 1 && directory <= n && speeds[static_cast<std::size_t>(directory - 1)] > 0;
    return e;
}

// A body field is offered only with several bodies, and then starts empty. The
// validation switch is set whether the field holds a value or not: an empty list
// has none.
bool prepare_switched(std::string_view ident, bool offered) {
    // 0 switches the field off and -1 switches it on. A field that is switched off keeps its
    // content; one that is switched on is cleared, provided the dialog has it.
    if (!offered) return response::dialog::validate(ident, 0);
    return response::dialog::validate(ident, -1) && (!dialog_has(ident) || response::dialog::clear({ident}));
}

// Clears those of the fields that the open dialog contains. A missing field is passed over, so one
// list can serve the dialogs of different graphs; the first clear that fails ends the loop.
bool clear_present(std::initializer_list<std::string_view> idents) {
    for (const std::string_view id : idents)
        if (dialog_has(id) && !response::dialog::clear({id})) return false;
    return true;
}

// Prepares the dialog for a new selection: it switches the optional fields on or off and empties
// the lists the user is to choose from. The first call that fails returns false, which PCDISF
// turns into status 1, and the fields after it stay untouched.
bool update(std::string_view action, const EntryState& e) {
    // Second order is offered only when the data set holds second-order transfer functions.
    if (contains(action, "+RVa") && !contains(action, "+LTR")) {
        std::int32_t count = 0;
        // An empty type matches each record, so this counts the second-order transfer functions of
        // the current data set. A count that stays 0 switches the ten second-order fields off.
        RSNTYP("2TC.NAM", "", count);
        for (const std::string_view id : {"Second", "RVaS", "WavDi1", "WavDi2", "RVaC", "WavDi3", "WavDi4", "RVaG",
                                          "MWavDi5", "MWavDi6"})
            if (!response::dialog::validate(id, count > 0 ? -1 : 0)) return false;
    }
    if (!prepare_switched("MBody", e.several_bodies)) return false;
    if (!clear_present({"RVar", "RVaG", "SPC", "MWavDir", "MWavDi5", "MWavDi6", "Spec"})) return false;
    if (!prepare_switched("Body", e.several_bodies)) return false;
    if (!clear_present({"RCSp", "RSpec", "STR"})) return false;
    std::vector<std::int32_t> reduct(1, 0);
    std::int32_t n = 0, more = 0;
    HXGEIA("SPEED_REDUCT", 1, 1, n, reduct, more);
    // Speed reduction takes the Froude choice away from long-term displays. read_selection tests
    // the same condition; if the two differed, the accept would ask for a Froude number from a
    // field that was switched off here.
    const bool reduced = n >= 1 && reduct[0] == 1 && contains(action, "Dis+LTR");
    if (!prepare_switched("Froude", e.forward_speed && !reduced)) return false;
    return clear_present({"WavDir", "Freq", "Elem"});
}

// The identifier a direction list goes to.
std::string direction_ident(std::string_view action) {
    // A sectional display takes a single direction, so its list goes to WavDir: in
    // "Dis+SFD+Dir+Fil" the seven characters from position 4 are "SFD+Dir". The length test comes
    // first because substr throws when its start lies beyond the end.
    if (action.size() >= 11 && action.substr(4, 7) == "SFD+Dir") return "WavDir";
    const std::size_t at = action.find("+Di");
    const std::string letters(action.substr(at + 1, 3));
    // Builds the identifier from the three letters after the plus sign: "+Dir" gives MWavDir,
    // "+Di5" gives MWavDi5 and "+Di1" gives WavDi1. Dir, Di5 and Di6 are the fields that take
    // several directions. The caller has already made sure that the action contains one of these
    // parts.
    const char c = letters.size() == 3 ? letters[2] : ' ';
    return (c == 'r' || c == '5' || c == '6' ? "MWav" : "Wav") + letters;
}

// A list of names of the database for a fill action.
struct NameList {
    std::string_view part;     // the part of the action text
    bool root;                 // listed in the root directory, else the current one
    std::string_view field;    // key field
    std::string_view type;     // type the names must begin with (blank: all)
    std::string_view ident;    // the dialog field filled
    std::string_view words;    // the object of "No ... exist"
    bool numbers;              // the names' numbers (after the three-letter prefix)
};

// fill_from_database takes the first row whose part occurs in the action, so a new row must not
// have a part that an earlier row already matches. The type column divides a shared table:
// RES-SPC-CROSS, RES-SPC-AUTO and SHO-TRM-RESP select different records of FUN, RESPONSE and
// SLAMMING different records of LTC.
constexpr NameList kNameLists[] = {
    {"+RVa+Fil", false, "TRC.NAM", "", "RVar", "Response variable", false},
    {"+RVS+Fil", false, "2TC.NAM", "", "RVaS", "Second order response variable", false},
    {"+RVC+Fil", false, "2TC.NAM", "", "RVaC", "Second order response variable", false},
    {"+RVG+Fil", false, "2TC.NAM", "", "RVaG", "Second order response variable", false},
    {"+RVL+Fil", false, "LTC.NAM", "RESPONSE", "RVar", "Response variable", false},
    {"+SPL+Fil", false, "LTC.NAM", "SLAMMING", "Spec", "Slamming stations", false},
    {"+SPP+Fil", true, "SPP.NAM", "", "Spec", "specific points", false},
    {"+RCS+Fil", false, "FUN.NAM", "RES-SPC-CROSS", "RCSp", "Response Co spectrum", true},
    {"+RSp+Fil", false, "FUN.NAM", "RES-SPC-AUTO", "RSpec", "Response spectrum", true},
    {"+STR+Fil", false, "FUN.NAM", "SHO-TRM-RESP", "STR", "Short term response", true},
    {"+SPC+Fil", true, "SPD.NAM", "", "SPC", "Speed-reduction curve", false},
};

constexpr std::int32_t kListCapacity = 5000;

// Lists the names of the current directory, so the caller must have switched to the right one
// first. The buffer is filled with blank texts of the field's length before the call and cut to
// the clamped count after it; an empty result means that there are no such names.
std::vector<std::string> listed_names(std::string_view field, std::string_view type, std::size_t length) {
    std::vector<std::string> names(static_cast<std::size_t>(kListCapacity), std::string(length, ' '));
    std::int32_t count = 0;
    RSLNAM(field, type, kListCapacity, count, names);
    names.resize(static_cast<std::size_t>(std::clamp(count, 0, kListCapacity)));
    for (std::string& n : names) n = std::string(services::trim_trailing(n));
    return names;
}

// Writes the message and leaves the status alone, because one caller treats an empty list as
// acceptable. That caller passes severity 1, the others 2.
void none_exist(std::string_view words, std::int32_t severity) {
    MSGPUT("No " + std::string(words) + " exist");
    MSGUSE(severity);
}

// The body list: the data sets of the model (without the common area for a matrix
// display, with the pairs of bodies when several bodies are on); nothing is offered
// without several bodies on one plot.
bool fill_bodies(std::string_view action, const EntryState& e, std::int32_t& status) {
    // Having nothing to offer is not an error here, so the status stays 0 and the field is left
    // untouched.
    if (!e.several_bodies) return true;
    response::DirectoryBracket bracket;
    // The assignment yields 1, so !(status = 1) sets the failure status and returns false in one
    // expression. The same form is used by the read and prepare functions below.
    if (bracket.switch_to(1) != 0) return !(status = 1);
    std::vector<std::string> names(static_cast<std::size_t>(kListCapacity), std::string(17, ' '));
    std::int32_t count = 0, overflow = 0;
    RSLNAM("SUP.NAM", "", kListCapacity, count, names);
    // Takes COMMON out and, with MULTIPLE BODY = 1, adds the ordered pairs: SHIP and BARGE become
    // SHIP, BARGE, SHIP-BARGE and BARGE-SHIP. The count changes with it, so the vector is cut to
    // size afterwards.
    if (contains(action, "+Mat")) RSRCOM(kListCapacity, names, count, overflow);
    names.resize(static_cast<std::size_t>(std::clamp(count, 0, kListCapacity)));
    for (std::string& n : names) n = std::string(services::trim_trailing(n));
    if (names.empty()) {
        none_exist("Body", 2);
        return !(status = 1);
    }
    // A dialog with a multiple-choice field gets the list there; otherwise it goes to the single
    // field Body.
    if (!response::dialog::put_texts(dialog_has("MBody") ? "MBody" : "Body", names)) status = 1;
    return true;
}

// The fills of the database's lists; false when ACTION is none of them.
bool fill_from_database(std::string_view action, const EntryState& e, std::int32_t& status) {
    // The comma discards the result of fill_bodies: the action was recognised, so true is
    // returned, and success or failure travels in the status.
    if (contains(action, "+Bdy+Fil")) return fill_bodies(action, e, status), true;
    for (const NameList& l : kNameLists) {
        if (!contains(action, l.part)) continue;
        // The bracket returns to the caller's directory on each way out of this block. Rows not
        // marked root are listed where the caller stands.
        response::DirectoryBracket bracket;
        if (l.root && bracket.switch_to(1) != 0) return status = 1, true;
        const std::vector<std::string> names = listed_names(l.field, l.type, l.field == "SUP.NAM" ? 17 : 72);
        if (names.empty()) {
            // A data set with second-order functions alone is no error: the user gets a mild
            // message and the status stays 0, so that the dialog remains usable for second order.
            if (l.part == "+RVa+Fil" && !listed_names("2TC.NAM", "", 72).empty()) {
                none_exist("first order response variable", 1);  // only second order ones
                return true;
            }
            none_exist(l.words, 2);
            status = 1;
            return true;
        }
        if (!l.numbers) {
            if (!response::dialog::put_texts(l.ident, names)) status = 1;
            return true;
        }
        std::vector<std::int32_t> numbers;
        for (const std::string& n : names) {
            std::int32_t number = 0, err = 0;
            // The number is read out of the name; a name without a readable number is left out and
            // the others are still offered.
            QVNAFP(n, number, err);
            if (err == 0) numbers.push_back(number);
        }
        if (!response::dialog::put_integers(l.ident, numbers)) status = 1;
        return true;
    }
    return false;
}

// Finds the list an action asks for. Matrix elements and wave directions are handled first because
// they are not in the name table; an action that matches none of the three groups is reported as
// illegal.
void fill(std::string_view action, const EntryState& e, std::int32_t& status) {
    if (contains(action, "+Ele+Fil")) {
        std::vector<std::int32_t> elements;
        // The 36 elements of a 6 by 6 matrix, coded as row times ten plus column: 11 to 16, then
        // 21 and so on up to 66. Row 2, column 3 is 23.
        for (std::int32_t row = 1; row <= 6; ++row)
            for (std::int32_t col = 1; col <= 6; ++col) elements.push_back(10 * row + col);
        if (!response::dialog::put_integers("Elem", elements)) status = 1;
        return;
    }
    const bool directions = contains(action, "+Dir+Fil") ||
                            [&] {
                                for (char d = '1'; d <= '6'; ++d)
                                    if (contains(action, std::string("+Di") + d + "+Fil")) return true;
                                return false;
                            }();
    if (directions) {
        response::DirectoryBracket bracket;
        std::int32_t st = 0;
        // The directions are taken with directory 1 current; the bracket above goes back to the
        // caller's directory, also when this switch fails.
        RSCDIR(1, st);
        if (st != 0) {
            status = 1;
            return;
        }
        std::vector<float> dirs(360, 0.0f);
        std::int32_t n = 0, over = 0;
        QVFWDA(360, n, dirs, over);
        // Too many directions give a warning only: those that were delivered are still offered
        // below.
        if (over > 0) {
            MSGPUT("Internal storage restriction hit.");
            MSGPUT("Status = " + std::to_string(over));
            MSGPUT("wave directions not available.");
            MSGUSE(1);
        }
        if (n <= 0) {
            MSGPUT("No Wave direction exist");
            MSGUSE(2);
            status = 1;
            return;
        }
        dirs.resize(static_cast<std::size_t>(n));
        if (!response::dialog::put_reals(direction_ident(action), dirs)) status = 1;
        return;
    }
    if (fill_from_database(action, e, status)) return;
    illegal("PCDISF", action, status);
}

using response_graphs::kGraphDisplay;

bool graph_display_exists() {
    std::int32_t kind = 0, number = 0, status = 0;
    KTWFND("GRAPH", kGraphDisplay, kind, number, status);
    return status == 0;
}

// A missing selection is the user's to put right, so it gets severity 2. unrecognised below and
// illegal above report program errors with severity 5.
void none_selected(std::string_view object, std::int32_t& status) {
    MSGPUT("No " + std::string(object) + " has been selected");
    MSGUSE(2);
    status = 1;
}

void unrecognised(std::string_view value, std::string_view action, std::string_view ident, std::int32_t& status) {
    MSGPUT("Programming error: PCDISF does not recognise the alternative: " + std::string(value) +
           " Action code: " + std::string(action) + " Ident: " + std::string(ident));
    MSGUSE(5);
    status = 1;
}

// ---- Stored display values ---------------------------------------------------------

// The dialog values a display used, written under their display identification keys
// only after the graph succeeded, "DISPLAY ACTION" last. A failed write blanks
// "DISPLAY ACTION", so that PLOT never replays the old action with some of the new
// values. Vectors are written whole, so that no value of an earlier, longer selection
// stays behind them, and only when they changed.
class StoredValues {
public:
    // The identifier is kept as a view, so it must outlive this object; the callers pass string
    // literals. The value itself is moved in and owned here.
    void texts(std::string_view ident, std::vector<std::string> v) { texts_.emplace_back(ident, std::move(v)); }
    void reals(std::string_view ident, std::vector<float> v) { reals_.emplace_back(ident, std::move(v)); }
    void integers(std::string_view ident, std::vector<std::int32_t> v) { integers_.emplace_back(ident, std::move(v)); }
    void text(std::string_view ident, std::string v) { text_.emplace_back(ident, std::move(v)); }
    void integer(std::string_view ident, std::int32_t v) { integer_.emplace_back(ident, v); }
    void real(std::string_view ident, float v) { real_.emplace_back(ident, v); }
    // A vector this display did not use: its stored values go, so that PLOT does
    // not hand an earlier display's values to this one.
    void forget_reals(std::string_view ident) { forget_reals_.emplace_back(ident); }

    // Returns false if a write failed. The array writes go on after a failure, while the single
    // values are skipped once ok is false. Either way the stored set may then be a mixture, which
    // is why accept blanks the action on false.
    bool write() const {
        bool ok = true;
        std::int32_t st = 0;
        for (const auto& [ident, v] : texts_) {
            storage::replace_text_array(key_of(ident), v, st);
            ok = ok && st == 0;
        }
        for (const auto& [ident, v] : reals_) {
            storage::replace_real_array(key_of(ident), v, st);
            ok = ok && st == 0;
        }
        for (const auto& [ident, v] : integers_) {
            storage::replace_integer_array(key_of(ident), v, st);
            ok = ok && st == 0;
        }
        for (const std::string_view ident : forget_reals_) {
            storage::replace_real_array(key_of(ident), {}, st);
            ok = ok && st == 0;
        }
        for (const auto& [ident, v] : text_) ok = ok && put_setting_text(key_of(ident), v);
        for (const auto& [ident, v] : integer_) ok = ok && put_setting_integer(key_of(ident), v);
        for (const auto& [ident, v] : real_) ok = ok && put_setting_real(key_of(ident), v);
        return ok;
    }

private:
    static bool put_setting_text(const std::string& key, const std::string& v) {
        // An existing setting is changed and a missing one is created, so the first display that
        // uses a field makes its key. The integer and real versions work in the same way.
        if (HXEXIS("TC", key)) {
            HXCHTC(key, v);
            return true;
        }
        std::int32_t st = 0;
        HXCRTC(key, v, "", st);
        return st == 0;
    }
    static bool put_setting_integer(const std::string& key, std::int32_t v) {
        if (HXEXIS("IC", key)) {
            HXCHIC(key, v);
            return true;
        }
        std::int32_t st = 0;
        HXCRIC(key, v, "", st);
        return st == 0;
    }
    static bool put_setting_real(const std::string& key, float v) {
        if (HXEXIS("RC", key)) {
            HXCHRC(key, v);
            return true;
        }
        std::int32_t st = 0;
        HXCRRC(key, v, "", st);
        return st == 0;
    }

    // One list per kind, because each kind goes to its own type of setting. Nothing reaches the
    // store until write(), so a display that is refused can simply drop the object.
    std::vector<std::pair<std::string_view, std::vector<std::string>>> texts_;
    std::vector<std::pair<std::string_view, std::vector<float>>> reals_;
    std::vector<std::pair<std::string_view, std::vector<std::int32_t>>> integers_;
    std::vector<std::pair<std::string_view, std::string>> text_;
    std::vector<std::pair<std::string_view, std::int32_t>> integer_;
    std::vector<std::pair<std::string_view, float>> real_;
    std::vector<std::string_view> forget_reals_;
};

// ---- The accept ---------------------------------------------------------------------

constexpr std::int32_t kMostBodies = 50;
// The most values read from a dialog list; put_back reads integer and real vectors back with the
// same limit.
constexpr std::int32_t kMostNames = 99999;

// The selection every graph takes: bodies, directions and Froude numbers.
struct Selection {
    std::vector<std::string> bodies;  // 17 characters each; none: the current data set
    // These flags say whether the dialog has the field at all. An empty list therefore means
    // either that the graph has no such field or, for Froude numbers, that no choice applies; a
    // field that should hold a choice and does not is refused earlier.
    bool directions_field = false;
    std::vector<float> directions;
    bool froude_field = false;
    bool froudes_read = false;
    std::vector<float> froudes;
};

std::int32_t count_of(std::size_t n) { return static_cast<std::int32_t>(n); }

bool read_names(std::string_view ident, std::string_view object, std::vector<std::string>& names,
                std::int32_t& status) {
    // A read that fails sets the status without a message from here; an empty list is refused with
    // one. On true there is at least one name, without trailing blanks.
    if (!response::dialog::texts(ident, kMostNames, 72, names)) return !(status = 1);
    for (std::string& n : names) n = std::string(services::trim_trailing(n));
    if (names.empty()) {
        none_selected(object, status);
        return false;
    }
    return true;
}

bool read_integers(std::string_view ident, std::vector<std::int32_t>& values) {
    values.assign(static_cast<std::size_t>(kMostNames), 0);
    std::int32_t n = 0, st = 0;
    XSGIVC(ident, values, kMostNames, n, st);
    // A field the dialog does not have is treated as an empty list, so that the caller answers
    // with its "has been selected" message. A field that exists but cannot be read still fails.
    if (st != 0 && !dialog_has(ident)) n = 0, st = 0;
    values.resize(static_cast<std::size_t>(std::clamp(n, 0, kMostNames)));
    return st == 0;
}

bool read_integer(std::string_view ident, std::int32_t& value, std::int32_t& status) {
    if (!response::dialog::integer(ident, value)) return !(status = 1);
    return true;
}

bool read_real(std::string_view ident, float& value, std::int32_t& status) {
    if (!response::dialog::real(ident, value)) return !(status = 1);
    return true;
}

bool read_alternative(std::string_view ident, std::size_t length, std::string& value, std::int32_t& status) {
    if (!response::dialog::optional_text(ident, length, value)) return !(status = 1);
    // An empty text is accepted at this point; callers that need a value test it afterwards.
    value = std::string(services::trim_trailing(value));
    return true;
}

// Reads the bodies, directions and Froude numbers (steps before the display begins).
bool read_selection(std::string_view action, const EntryState& e, Selection& s, std::int32_t& status) {
    // Without several bodies the list stays empty, which the graph routines get as a count of 0
    // and which stands for the current data set.
    if (e.several_bodies) {
        if (dialog_has("MBody")) {
            if (!response::dialog::texts("MBody", kMostBodies, 17, s.bodies)) return !(status = 1);
        } else {
            std::string body;
            if (!response::dialog::optional_text("Body", 17, body)) return !(status = 1);
            // A blank Body field is not added, so it meets the same refusal as an empty MBody
            // list. The body keeps its blanks here and is trimmed when it is stored.
            if (!services::trim_trailing(body).empty()) s.bodies.push_back(body);
        }
        if (s.bodies.empty()) {
            none_selected("Body", status);
            return false;
        }
    }
    s.directions_field = dialog_has("MWavDir");
    if (s.directions_field) {
        if (!response::dialog::reals("MWavDir", kMostNames, s.directions)) return !(status = 1);
        if (s.directions.empty()) {
            none_selected("Wave direction", status);
            return false;
        }
    }
    std::vector<std::int32_t> reduct(1, 0);
    std::int32_t n = 0, more = 0;
    HXGEIA("SPEED_REDUCT", 1, 1, n, reduct, more);
    const bool reduced = n >= 1 && reduct[0] == 1 && contains(action, "Dis+LTR");
    s.froude_field = dialog_has("Froude");
    // Without forward speed, or with speed reduction on a long-term display, Froude numbers are
    // not asked for: the list stays empty and the graph receives a count of 0.
    if (s.froude_field && e.forward_speed && !reduced) {
        if (!response::dialog::reals("Froude", response_graphs::kMaxFroudes, s.froudes)) return !(status = 1);
        if (s.froudes.empty()) {
            none_selected("Froude number", status);
            return false;
        }
        s.froudes_read = true;
    }
    return true;
}

// The values of the selection itself that a display keeps.
void store_selection(const EntryState& e, const Selection& s, StoredValues& stored) {
    if (e.several_bodies && !s.bodies.empty()) {
        std::vector<std::string> names;
        for (const std::string& b : s.bodies) names.emplace_back(services::trim_trailing(b));
        // Both body fields are stored, so that a replay finds its choice whichever of them it
        // reads. The first name must be taken before the list is moved away on the next line.
        stored.text("Body", names.front());
        stored.texts("MBody", std::move(names));
    }
    // A field this display lacks has its stored values removed, since they would otherwise come
    // from an earlier display and be put back with this one's.
    if (s.directions_field) stored.reals("MWavDir", s.directions);
    else stored.forget_reals("MWavDir");
    if (e.forward_speed && s.froude_field) stored.reals("Froude", s.froudes);
    else stored.forget_reals("Froude");
}

// What the accept of one graph reads and runs. PREPARE reads the graph's own dialog
// values (false: refused, status 1) and leaves RUN to draw them.
struct GraphPlan {
    // Draws the graph and sets its argument to a negative number on failure. Most of the closures
    // refer to the Selection instead of copying it, so run must be called while that object
    // exists; accept keeps both in the same scope.
    std::function<void(std::int32_t&)> run;
};

using Prepare = bool (*)(std::string_view action, const Selection& s, StoredValues& stored, GraphPlan& plan,
                         std::int32_t& status);

std::int32_t body_count(const Selection& s) { return count_of(s.bodies.size()); }

bool prepare_long_term(std::string_view action, const Selection& s, StoredValues& stored, GraphPlan& plan,
                       std::int32_t& status) {
    const bool slamming = contains(action, "Sla");
    std::string absc;
    if (!read_alternative("Absc", 20, absc, status)) return false;
    // position() gives the place in the list counted from 1, and 0 for a text that is not in it:
    // Log-Q is 1 and Wave Direction is 2. graph_of looked at the same field to choose between
    // DISLTP and DISLTH.
    const std::int32_t abscissa = response::dialog::position(absc, {"Log-Q", "Wave Direction"});
    if (abscissa == 0) {
        unrecognised(absc, action, "Absc", status);
        return false;
    }
    float prob = 0.0f;
    // The probability level is read and stored for the wave-direction axis alone; a Log-Q dialog
    // is not asked for it.
    if (abscissa == 2 && !read_real("Prob", prob, status)) return false;
    std::vector<std::string> names;
    const std::string_view ident = slamming ? "Spec" : "RVar";
    if (!read_names(ident, slamming ? "Specific point" : "Response variable", names, status)) return false;
    stored.texts(ident, names);
    stored.text("Absc", absc);
    if (abscissa == 2) stored.real("Prob", prob);
    plan.run = [&s, names, prob, kind = LongTermKind{slamming, abscissa}](std::int32_t& graph) {
        // Over Log-Q the chosen directions are passed to the graph; with wave direction as the
        // abscissa the probability level takes their place.
        if (kind.abscissa == 1)
            DISLTP(kind, body_count(s), s.bodies, count_of(names.size()), names, count_of(s.directions.size()),
                   s.directions, count_of(s.froudes.size()), s.froudes, graph);
        else
            DISLTH(kind, body_count(s), s.bodies, count_of(names.size()), names, prob, count_of(s.froudes.size()),
                   s.froudes, graph);
    };
    return true;
}

// The component and the section range of the sectional diagrams.
struct Sections {
    std::int32_t component = 0, lower = 0, upper = 0;
};

bool read_sections(Sections& c, StoredValues& stored, std::int32_t& status) {
    // Stops at the first field that fails, and nothing is stored until the three have been read.
    if (!read_integer("DoF", c.component, status) || !read_integer("LSeq", c.lower, status) ||
        !read_integer("USeq", c.upper, status))
        return false;
    stored.integer("DoF", c.component);
    stored.integer("LSeq", c.lower);
    stored.integer("USeq", c.upper);
    return true;
}

bool prepare_long_term_sections(std::string_view, const Selection& s, StoredValues& stored, GraphPlan& plan,
                                std::int32_t& status) {
    Sections c;
    float prob = 0.0f;
    // The sections are already noted in STORED if Prob then fails. That does no harm, because
    // accept returns without writing when a prepare function refuses.
    if (!read_sections(c, stored, status) || !read_real("Prob", prob, status)) return false;
    stored.real("Prob", prob);
    plan.run = [&s, c, prob](std::int32_t& graph) {
        DISLTS(body_count(s), s.bodies, c.component, prob, count_of(s.directions.size()), s.directions, c.lower,
               c.upper, count_of(s.froudes.size()), s.froudes, graph);
    };
    return true;
}

bool prepare_matrix(std::string_view action, const Selection& s, StoredValues& stored, GraphPlan& plan,
                    std::int32_t& status) {
    std::string_view kind;
    // The matrix is chosen by the action text itself, not by a dialog field. An action with "+Mat"
    // but none of the three parts is a program error.
    if (contains(action, "+AdM")) kind = response::kAddedMass;
    else if (contains(action, "+Pot")) kind = response::kPotentialDamping;
    else if (contains(action, "+Tot")) kind = response::kTotalDamping;
    if (kind.empty()) {
        unrecognised(action, action, "Mat", status);
        return false;
    }
    std::vector<std::int32_t> elements;
    // The elements come in the row-and-column coding of the fill, such as 23 for row 2, column 3,
    // and are handed on and stored unchanged.
    if (!read_integers("Elem", elements)) return !(status = 1);
    if (elements.empty()) {
        none_selected("Matrix element", status);
        return false;
    }
    stored.integers("Elem", elements);
    plan.run = [&s, kind, elements](std::int32_t& graph) {
        DISMAT(body_count(s), s.bodies, kind, count_of(elements.size()), elements, graph);
    };
    return true;
}

bool prepare_transfer_functions(std::string_view, const Selection& s, StoredValues& stored, GraphPlan& plan,
                                std::int32_t& status) {
    std::vector<std::string> names;
    if (!read_names("RVar", "Response variable", names, status)) return false;
    stored.texts("RVar", names);
    // The exact text graph_of compares with. Stored this way, a replay arrives at DISTRF again
    // even if the last display before it was a second-order one.
    stored.text("Order", "First Order");
    plan.run = [&s, names](std::int32_t& graph) {
        DISTRF(body_count(s), s.bodies, count_of(names.size()), names, count_of(s.directions.size()), s.directions,
               count_of(s.froudes.size()), s.froudes, graph);
    };
    return true;
}

bool prepare_sectional_transfer(std::string_view, const Selection& s, StoredValues& stored, GraphPlan& plan,
                                std::int32_t& status) {
    std::vector<float> frequencies;
    if (!response::dialog::reals("Freq", kMostNames, frequencies)) return !(status = 1);
    if (frequencies.empty()) {
        none_selected("Frequency", status);
        return false;
    }
    Sections c;
    // This graph is drawn for one direction, read from WavDir; the direction list of the common
    // selection is not passed on.
    float direction = 0.0f;
    if (!read_sections(c, stored, status) || !read_real("WavDir", direction, status)) return false;
    stored.reals("Freq", frequencies);
    stored.real("WavDir", direction);
    plan.run = [&s, c, direction, frequencies](std::int32_t& graph) {
        DISTFS(body_count(s), s.bodies, count_of(frequencies.size()), frequencies, c.component, direction, c.lower,
               c.upper, count_of(s.froudes.size()), s.froudes, graph);
    };
    return true;
}

// The selection has no name because accept does not read one for this graph: bodies, directions
// and Froude numbers play no part in it.
bool prepare_points(std::string_view action, const Selection&, StoredValues& stored, GraphPlan& plan,
                    std::int32_t& status) {
    std::vector<std::string> names;
    if (!response::dialog::texts("Spec", kMostNames, 72, names)) return !(status = 1);
    for (std::string& n : names) n = std::string(services::trim_trailing(n));
    std::string plane;
    if (!read_alternative("Plane", 20, plane, status)) return false;
    if (response::dialog::position(plane, {"XY Plane", "XZ Plane", "YZ Plane"}) == 0) {
        unrecognised(plane, action, "Plane", status);
        return false;
    }
    if (names.empty()) {
        none_selected("Specific point", status);
        return false;
    }
    stored.texts("Spec", names);
    stored.text("Plane", plane);
    plan.run = [names, plane](std::int32_t& graph) {
        // The specific points are kept with the model's first data set.
        response::DirectoryBracket root;
        // A negative result is how a plan reports failure, and accept turns it into status 1. The
        // switch is made here and not while preparing, so that it lasts for the drawing alone.
        if (root.switch_to(1) != 0) {
            graph = -1;
            return;
        }
        // The graph receives the two axis letters: "XZ Plane" becomes "XZ".
        DISSPP(count_of(names.size()), names, plane.substr(0, 2), graph);
    };
    return true;
}

// The response spectra or co-spectra, the short-term responses and the
// speed-reduction curves, chosen by number or name.
bool prepare_spectra(std::string_view action, const Selection& s, StoredValues& stored, GraphPlan& plan,
                     std::int32_t& status) {
    // Co-spectra and spectra share this function and DISRSP; the flag picks the dialog field, the
    // message and the kind of graph.
    const bool cross = contains(action, "+RCS+Acc");
    const std::string_view ident = cross ? "RCSp" : "RSpec";
    std::vector<std::int32_t> numbers;
    if (!read_integers(ident, numbers)) return !(status = 1);
    if (numbers.empty()) {
        none_selected(cross ? "Response Co spectrum" : "Response spectrum", status);
        return false;
    }
    stored.integers(ident, numbers);
    plan.run = [&s, cross, numbers](std::int32_t& graph) {
        DISRSP(cross, body_count(s), s.bodies, count_of(numbers.size()), numbers, graph);
    };
    return true;
}

bool prepare_short_term(std::string_view, const Selection& s, StoredValues& stored, GraphPlan& plan,
                        std::int32_t& status) {
    std::vector<std::int32_t> numbers;
    if (!read_integers("STR", numbers)) return !(status = 1);
    if (numbers.empty()) {
        none_selected("Short term response", status);
        return false;
    }
    stored.integers("STR", numbers);
    plan.run = [&s, numbers](std::int32_t& graph) {
        DISSTR(body_count(s), s.bodies, count_of(numbers.size()), numbers, graph);
    };
    return true;
}

bool prepare_speed_curves(std::string_view, const Selection& s, StoredValues& stored, GraphPlan& plan,
                          std::int32_t& status) {
    std::vector<std::string> names;
    if (!read_names("SPC", "speed-reduction curve", names, status)) return false;
    // Kept so that PLOT can draw the same curves again.
    stored.texts("SPC", names);
    plan.run = [&s, names](std::int32_t& graph) {
        DISSPD(body_count(s), s.bodies, names, count_of(names.size()), graph);
    };
    return true;
}

// Second order: the surface or contour graph of one variable and direction pair, or
// the cut curves of several.
bool prepare_second_order(std::string_view, const Selection& s, StoredValues& stored, GraphPlan& plan,
                          std::int32_t& status) {
    std::string order, type;
    if (!read_alternative("Order", 20, order, status) || !read_alternative("2ndType", 20, type, status))
        return false;
    stored.text("Order", order);
    stored.text("2ndType", type);
    // Graph gives 3 and an unknown text gives 0, and both go on to the cut curves. This agrees
    // with graph_of, which chooses DISRC2 for Surface and Contour and DISRV2 for the rest.
    const std::int32_t kind = response::dialog::position(type, {"Surface", "Contour", "Graph"});
    if (kind == 1 || kind == 2) {
        const bool surface = kind == 1;
        const std::string_view name_ident = surface ? "RVaS" : "RVaC";
        const std::string_view first_ident = surface ? "WavDi1" : "WavDi3";
        const std::string_view second_ident = surface ? "WavDi2" : "WavDi4";
        std::string name;
        if (!read_alternative(name_ident, 72, name, status)) return false;
        if (name.empty()) {
            none_selected("Second order response variable", status);
            return false;
        }
        float first = 0.0f, second = 0.0f;
        if (!read_real(first_ident, first, status) || !read_real(second_ident, second, status)) return false;
        float low = 0.0f, high = 0.0f, step = 0.0f;
        // The contour levels come from settings and not from the dialog, so they are not stored
        // with the display: a replay uses the settings as they are then. A surface passes zeros.
        if (!surface) {
            HXGERC("RVAR CONTOUR LOW", low);
            HXGERC("RVAR CONTOUR HIGH", high);
            HXGERC("RVAR CONTOUR STEP", step);
        }
        stored.text(name_ident, name);
        stored.real(first_ident, first);
        stored.real(second_ident, second);
        // A surface or contour shows one body, so the first of the selection is taken; an empty
        // text is passed when no bodies were chosen.
        const std::string body = s.bodies.empty() ? std::string() : s.bodies.front();
        const std::string graph_kind = surface ? "Surface" : "Contour";
        plan.run = [graph_kind, body, name, first, second, low, high, step](std::int32_t& graph) {
            DISRC2(graph_kind, body, name, first, second, low, high, step, graph);
        };
        return true;
    }
    std::vector<std::string> names;
    if (!read_names("RVaG", "Second order response variable", names, status)) return false;
    // A dialog without a direction list passes no directions: the graph then says
    // that nothing is displayed.
    std::vector<float> firsts, seconds;
    for (const auto& [ident, list] : {std::pair<std::string_view, std::vector<float>*>{"MWavDi5", &firsts},
                                      std::pair<std::string_view, std::vector<float>*>{"MWavDi6", &seconds}}) {
        // The two direction lists are checked alike: a field that is present must hold a choice,
        // and a missing one leaves its list empty.
        if (!dialog_has(ident)) continue;
        if (!response::dialog::reals(ident, 360, *list)) return !(status = 1);
        if (list->empty()) {
            none_selected("Wave direction", status);
            return false;
        }
    }
    float fixed_value = 0.0f;
    if (!read_real("Fixval", fixed_value, status)) return false;
    const std::int32_t fixed = response_graphs::integer_setting("SECOND ORDER FIXED");
    // What is held fixed decides what can run along the axis: 1 gives abscissa 2 and 2 gives
    // abscissa 1. For 3 the user's setting SECOND ORDER DIFX decides, and for other values SECOND
    // ORDER SUMX.
    const std::int32_t abscissa = fixed == 1   ? 2
                                  : fixed == 2 ? 1
                                  : fixed == 3 ? response_graphs::integer_setting("SECOND ORDER DIFX")
                                               : response_graphs::integer_setting("SECOND ORDER SUMX");
    stored.texts("RVaG", names);
    stored.reals("MWavDi5", firsts);
    stored.reals("MWavDi6", seconds);
    stored.real("Fixval", fixed_value);
    plan.run = [&s, names, firsts, seconds, fixed, fixed_value, abscissa](std::int32_t& graph) {
        DISRV2(body_count(s), s.bodies, count_of(names.size()), names, count_of(firsts.size()), firsts,
               count_of(seconds.size()), seconds, fixed, fixed_value, abscissa, graph);
    };
    return true;
}

// The graph routine of each graph the accept runs.
Prepare prepare_of(std::string_view graph) {
    // Takes the names graph_of returns; a name added there needs a line here as well. nullptr
    // makes accept refuse the display with a message.
    if (graph == "DISLTP" || graph == "DISLTH") return prepare_long_term;
    if (graph == "DISLTS") return prepare_long_term_sections;
    if (graph == "DISMAT") return prepare_matrix;
    if (graph == "DISTRF") return prepare_transfer_functions;
    if (graph == "DISTFS") return prepare_sectional_transfer;
    if (graph == "DISSPP") return prepare_points;
    if (graph == "DISRSP") return prepare_spectra;
    if (graph == "DISSTR") return prepare_short_term;
    if (graph == "DISSPD") return prepare_speed_curves;
    if (graph == "DISRC2" || graph == "DISRV2") return prepare_second_order;
    return nullptr;
}

// Readies the graph display in a fixed order: create it if it does not exist, initialise it, then
// reset. The first failing step sets the status, and the accept ends before a dialog value is
// read.
bool begin_graph_display(std::int32_t& status) {
    std::int32_t st = 0;
    KTKCUR(-1);
    KTDOBJ(-1);
    // The display is made at the first display after each initiate.
    if (!graph_display_exists()) {
        KTNDIS("GRAPH", kGraphDisplay, st);
        if (st != 0) return !(status = 1);
    }
    KTIDIS("GRAPH", kGraphDisplay, st);
    if (st != 0) return !(status = 1);
    KTRSET(st);
    if (st != 0) return !(status = 1);
    return true;
}

void accept(std::string_view action, std::string_view graph, const EntryState& e, std::int32_t& status) {
    const Prepare prepare = prepare_of(graph);
    if (prepare == nullptr) {
        // Not built yet: the display is refused and the last stored display stays
        // the one PLOT repeats.
        MSGPUT("The response-statistics graph " + std::string(graph) + " is not available in this version.");
        MSGUSE(2);
        status = 1;
        return;
    }
    if (!begin_graph_display(status)) return;
    Selection s;
    // The specific points need no body, direction or Froude number, so a dialog without these
    // fields must not be refused for them.
    if (graph != "DISSPP" && !read_selection(action, e, s, status)) return;
    StoredValues stored;
    GraphPlan plan;
    // The dialog values are read and checked before anything is drawn, so a bad selection ends
    // here with the stored values of the last display intact.
    if (!prepare(action, s, stored, plan, status)) return;
    // The drawing begins only when the graph routine draws a graph that can be drawn
    // (the graph interface's draw): a display refused before then leaves the device
    // and its plot file as they were.
    std::int32_t st = 0;
    KTSDIS("GRAPH", kGraphDisplay, st);
    if (st != 0) return void(status = 1);
    std::string adjust = "Adjust";
    KTOGAD("PUT", adjust);
    std::int32_t result = 0;
    plan.run(result);
    if (result < 0) status = 1;
    // The routine may have opened a drawing and then failed, so an open one is closed before the
    // status is looked at. If it opened none, there is nothing to end.
    if (drawing::drawing_is_open()) {
        std::int32_t end = 0;
        KTEDIS(end);
        if (end != 0) status = 1;
        KTEDRW(end);
        if (end != 0) status = 1;
    }
    // After a failed graph nothing is written, so PLOT still repeats the last display that
    // succeeded.
    if (status != 0) return;
    if (graph != "DISSPP") store_selection(e, s, stored);
    if (!stored.write()) {
        // With a blank action PCPLOT answers that no display has been performed, instead of
        // replaying a mixture of old and new values.
        HXCHTC("DISPLAY ACTION", "");
        status = 1;
        return;
    }
    // The origin tells PCPLOT whose replay to run: OKLAV goes to QVCPLO, other texts to PCDISF.
    HXCHTC("DISPLAY ORIGIN", "KAVENTOR FREQ");
    HXCHTC("DISPLAY ACTION", action);
}

}  // namespace

void PCDISF(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    const std::string action(services::trim_trailing(ACTION));
    response::DirectoryBracket bracket;  // every exit makes the caller's directory current again
    std::int32_t directory = 0;
    // The caller's directory is read before anything can switch it; the forward-speed test in
    // entry_state depends on it.
    RSGDIR(directory);
    const EntryState e = entry_state(action, directory);
    // The three groups are tried in turn: update prepares fields, fill offers lists, accept draws.
    // An action in none of them is illegal.
    if (XSTSTF("Upd", action) != 0) {
        if (!update(action, e)) STATUS = 1;
        return;
    }
    if (XSTSTF("Fil", action) != 0) {
        fill(action, e, STATUS);
        return;
    }
    if (XSTSTF("Acc", action) == 0) {
        illegal("PCDISF", action, STATUS);
        return;
    }
    const std::string_view graph =
        response_graphs::graph_of(action, alternative("Order"), alternative("2ndType"), alternative("Absc"));
    if (graph.empty()) {
        illegal("PCDISF", action, STATUS);
        return;
    }
    accept(action, graph, e, STATUS);
}

void PCPLOT(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    std::int32_t saved = 1;
    // Read before the first change, with 1 as the starting value, because this is what the guard
    // below writes back.
    HXGEIC("DISP DESTINA", saved);
    const std::string action(services::trim_trailing(ACTION));
    if (action != "Plo+Acc" && action != "Fil+Plo+Acc" && action != "Dis+Ref+Acc") {
        illegal("PCPLOT", action, STATUS);
        return;
    }
    // The destination goes back however the replay ends.
    struct Restore {
        std::int32_t value;
        ~Restore() { HXCHIC("DISP DESTINA", value); }
    } restore{saved};

    std::array<char, 20> origin{};
    HXGETC("DISPLAY ORIGIN", origin);
    if (services::trim_trailing(services::view_of(origin)) == "OKLAV") {
        QVCPLO(action, STATUS);
        STATUS = STATUS == 0 ? 0 : 1;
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
    // "Plo+Acc" and "Fil+Plo+Acc" send the replay to the plot destination; "Dis+Ref+Acc" does not
    // contain "Plo+Acc" and redraws on the destination already set.
    if (action.find("Plo+Acc") != std::string::npos) HXCHIC("DISP DESTINA", kPlotDestination);
    // The buffer is emptied first, so that a field without a stored value does not keep what
    // another dialog left in it.
    BfBufClear();
    for (const response_graphs::DisplayValue& v : response_graphs::kDisplayValues) {
        // One value that cannot be put back ends the replay before drawing, since the graph would
        // otherwise be made from an incomplete selection.
        if (!put_back(v)) {
            STATUS = 1;
            return;
        }
    }
    // The stored action is run as an ordinary accept on the values just put back. It is passed
    // from the local copy, because a successful accept writes the DISPLAY ACTION setting again;
    // PCDISF trims the trailing blanks of the 60 characters.
    PCDISF(std::string_view(last.data(), last.size()), STATUS);
    STATUS = STATUS == 0 ? 0 : 1;
}
