// response/commands/change_command.cpp
//
// PCCHAF with RSMIRR, RSCHRV and RSSPPC.
#include "response/commands/change_command.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "environment/library/function_table.hpp"
#include "environment/library/table_access.hpp"
#include "environment/library/text_helpers.hpp"
#include "response/commands/command_lists.hpp"
#include "response/commands/dialog_access.hpp"
#include "response/commands/spectrum_change.hpp"
#include "response/database/data_set_lists.hpp"
#include "response/directories/data_sets.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/statistics/derived_variables.hpp"
#include "response/stores/command_callbacks.hpp"
#include "response/stores/result_stores.hpp"
#include "response/stores/store_support.hpp"
#include "response/stores/transfer_functions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/command_status.hpp"

namespace {

using services::trim_trailing;
using response::ListPlace;
namespace dialog = response::dialog;

// Serves the CHANGE dialogs for response variables, body matrices, specific points and wave
// spectra through one entry, PCCHAF, which sorts the action strings into list fills, updates that
// show stored values, and accepts that store edited ones. Fills and updates share one static state
// with the variable, direction, Froude number and spectrum shown last, so that an action can build
// on the one before it. The accept routines here take names and values from the dialog and not
// from that state. Points and spectra are looked up in directory 1, which each routine enters
// through a bracket or, for RSSPPC, has its caller enter.
constexpr std::int32_t kValues = response::kFirstOrderValues;

// What the command showed last.
struct ChangeState {
    // Blank, at the 8 characters of a name, until an update has shown a variable.
    std::string variable = std::string(8, ' ');
    float direction = 0.0f, froude = 0.0f, froude_read = 0.0f;
    std::string spectrum = std::string(8, ' ');
};
// Built at the first call and kept between actions; the fills and updates reach the shared values
// through this reference.
ChangeState& state() {
    static ChangeState s;
    return s;
}

// The directions and Froude numbers of a variable; false when it is missing.
bool lists_of(std::string_view name, std::vector<float>& dirs, std::vector<float>& froudes) {
    // RSTRIX writes into buffers that already have their full length, and its counts tell how much
    // of them to keep.
    dirs.assign(response::kMaxEntries, 0.0f);
    froudes.assign(10000, 0.0f);
    std::int32_t nd = 0, nf = 0, status = 0;
    RSTRIX(name, nd, dirs, nf, froudes, status);
    // On this return the lists still have their full length and do not hold a variable's values,
    // so callers test the result before they look at either list.
    if (status != 0) return false;
    dirs.resize(static_cast<std::size_t>(nd));
    froudes.resize(static_cast<std::size_t>(nf));
    return true;
}

// Shows the values of the variable, direction and Froude number shown last; the
// description too when WITH_TEXT.
bool show_values(bool with_text) {
    const ChangeState& s = state();
    std::string type(16, ' '), text(3 * 72, ' ');
    std::int32_t cpx = 0, status = 0;
    float depth = 0;
    RSTRCA("GET", s.variable, type, text, cpx, depth, status);
    // Serves as the check that the variable exists even when the description is not to be shown.
    if (status != 0) return false;
    std::vector<float> f(kValues), re(kValues), im(kValues);
    std::int32_t n = 0;
    RSTRDF(s.variable, s.direction, s.froude, n, f, re, im, status);
    if (status != 0) return false;
    // Only the first n entries belong to the variable. Putting the buffers whole would show the
    // unused rest as further points.
    const std::size_t m = static_cast<std::size_t>(n);
    if (with_text && !dialog::put_text("Descr", text.substr(0, 72))) return false;
    return dialog::put_reals("Freq", std::span<const float>(f).first(m)) &&
           dialog::put_reals("RPart", std::span<const float>(re).first(m)) &&
           dialog::put_reals("IPart", std::span<const float>(im).first(m));
}

// The response-variable updates.
bool variable_update(std::string_view action, std::int32_t& status) {
    ChangeState& s = state();
    if (!response::holds_record("TRC.NAM", " ", ListPlace::kDataSet)) {
        response::refuse_two("No response variables exist", "The CHANGE command is terminated");
        status = 1;
        return true;
    }
    // The group that starts at the ninth character: "Nam" in "Cha+RVa+Nam+Upd" and "Upd" in
    // "Cha+RVa+Upd". A new direction or Froude number leaves the variable as it is, so its
    // description is not put again.
    const std::string_view third = response::action_group(action, 9);
    const bool with_text = third == "Upd" || third == "Nam";
    std::vector<float> dirs, froudes;
    bool ok = true;
    if (action == "Cha+RVa+Upd") {
        const std::vector<std::string> names = response::list_names("TRC.NAM", " ", ListPlace::kDataSet);
        s.variable = response::name_key(names.empty() ? std::string() : names.front());
        // The tests for empty lists must stand before froudes[0] is read here and dirs[0] below.
        // The Froude field gets 0 only when the single number is 0; a lone 5 or the pair 0 and 5
        // gives -1.
        ok = lists_of(s.variable, dirs, froudes) && !dirs.empty() && !froudes.empty() &&
             dialog::put_text("Name", s.variable) &&
             dialog::validate("Froud", froudes.size() > 1 || froudes[0] != 0.0f ? -1 : 0);
        if (ok) {
            s.direction = dirs[0];
            s.froude = froudes[0];
        }
    } else if (action == "Cha+RVa+Nam+Upd") {
        std::string name;
        ok = dialog::text("Name", 8, name) && lists_of(name, dirs, froudes) && !dirs.empty() && !froudes.empty();
        // The name enters the state only after its lists were found and hold something, so a
        // mistyped name leaves the variable shown last in place.
        if (ok) {
            s.variable = name;
            s.froude = froudes[0];
            s.direction = dirs[0];
            ok = dialog::put_real("Froud", s.froude) && dialog::validate("Froud", froudes.size() >= 2 ? -1 : 0) &&
                 dialog::put_real("WavDir", s.direction);
        }
    } else if (action == "Cha+RVa+Nms+Upd") {
        ok = dialog::clear({"Names"});
    } else if (action == "Cha+RVa+Fro+Upd") {
        float froude = 0.0f;
        // The variable comes from the state, not from the Name field. Its lists are needed because
        // a new Froude number starts again at the first direction.
        ok = dialog::real("Froud", froude) && lists_of(s.variable, dirs, froudes) && !dirs.empty();
        if (ok) {
            s.froude = s.froude_read = froude;
            s.direction = dirs[0];
            ok = dialog::put_real("WavDir", s.direction);
        }
    } else if (action == "Cha+RVa+Dir+Upd") {
        s.froude = s.froude_read;
        ok = dialog::real("WavDir", s.direction);
    }
    // All branches meet here, after the state has been brought up to date, since show_values works
    // from the state alone. When a branch failed nothing is shown, and the fields keep what they
    // had.
    if (ok) ok = show_values(with_text);
    if (!ok) status = 1;
    return true;
}

// The owner code of a body matrix from the dialog's body; false with the message
// when the name holds no body.
bool owner_code(bool multiple, bool accept, std::string& code) {
    // Without multiple bodies the Body field is not read, and the code depends only on whether the
    // dialog is being accepted or updated.
    if (!multiple) {
        code = accept ? "DUMMY" : " ";
        return true;
    }
    std::string body;
    if (!dialog::text("Body", 72, body)) return false;
    std::array<char, 72> c{}, first{}, second{};
    std::int32_t status = 0;
    RSBLST(body, c, first, second, status);
    if (status != 0) {
        MSGPUT("Cannot find the body named:");
        MSGADD(1, trim_trailing(body));
        MSGUSE(2);
        return false;
    }
    code = std::string(c.data(), c.size());
    return true;
}

// The position of element code e (10 row + column) in a 6 x 6 matrix stored by
// columns; -1 for a code outside 11 .. 66.
std::int32_t element_at(std::int32_t e) {
    // Code 35 gives r = 3 and c = 5, so the position is 2 + 6 * 4 = 26. Code 17 fails on its
    // column and 70 on both its row and its column.
    const std::int32_t r = e / 10, c = e % 10;
    if (r < 1 || r > 6 || c < 1 || c > 6) return -1;
    return (r - 1) + 6 * (c - 1);
}

// The 0.0f has to agree with the one matrix_accept passes to RSMADS, so that a changed matrix goes
// back to the place it was read from.
bool fetch_matrix(std::string_view code, std::string_view kind, std::array<float, 36>& m) {
    std::int32_t rows = 6, cols = 6, status = 0;
    RSMADF(code, kind, 0.0f, rows, cols, m, status);
    return status == 0;
}

// Opening the dialog empties the element and value fields and starts at the body matrix; choosing
// an element shows its stored value. An action that is neither returns false and leaves status
// alone, while a handled one returns true even when it failed, with the failure in status.
bool matrix_update(std::string_view action, bool multiple, std::int32_t& status) {
    if (action == "Cha+Mat+Upd") {
        bool ok = true;
        if (multiple) {
            std::vector<std::string> names = response::list_names("SUP.NAM", " ", ListPlace::kRoot);
            // The common area has its record in the same list as the bodies, so it is taken out
            // before the first name is proposed as the body.
            names.erase(std::remove_if(names.begin(), names.end(),
                                       [](const std::string& n) { return trim_trailing(n) == response::kCommonArea; }),
                        names.end());
            ok = dialog::validate("Body", -1) && (names.empty() || dialog::put_text("Body", names.front()));
        } else {
            ok = dialog::validate("Body", 0);
        }
        ok = ok && dialog::clear({"BElem", "RElem", "BVal", "RVal"}) && dialog::put_text("MatTyp", "Body Matrix");
        if (!ok) status = 1;
        return true;
    }
    if (action != "Cha+Mat+BEl+Upd" && action != "Cha+Mat+REl+Upd") return false;
    const bool body_matrix = action == "Cha+Mat+BEl+Upd";
    std::string code;
    std::int32_t e = 0;
    std::array<float, 36> m{};
    // The chain stops at the first failure. The test of element_at has to pass before its result
    // serves as an index into the matrix below.
    bool ok = owner_code(multiple, false, code) && dialog::integer(body_matrix ? "BElem" : "RElem", e) &&
              element_at(e) >= 0 && fetch_matrix(code, body_matrix ? response::kBodyMass : response::kRestoring, m);
    if (ok) {
        std::int32_t put = 0;
        XSPINT(body_matrix ? "BElem" : "RElem", e, put);
        // MatTyp follows the element chosen last, because matrix_accept reads it to know which
        // pair of element and value fields to store.
        ok = put == 0 &&
             dialog::put_real(body_matrix ? "BVal" : "RVal", m[static_cast<std::size_t>(element_at(e))]) &&
             dialog::put_text("MatTyp", body_matrix ? "Body Matrix" : "Restoring");
    }
    if (!ok) status = 1;
    return true;
}

// Name, description and coordinates, used by the numbers 0, 1 and 2 in point_update and RSSPPC, so
// the order here binds both. Each of them calls ensure() before it uses the table.
storage::FieldHandles& points() {
    static storage::FieldHandles h{"SPP.NAM", "SPP.TXT", "SPP.PAR"};
    return h;
}

// Clears the fields when the dialog opens and, for other actions, shows the point whose name is in
// the Name field. The bracket spans the whole function because the test for points and the reads
// all concern directory 1.
bool point_update(std::string_view action, std::int32_t& status) {
    response::DirectoryBracket bracket;
    // A directory that cannot be entered is answered like one without points.
    if (bracket.switch_to(1) != 0 || !response::holds_record("SPP.NAM", " ", ListPlace::kRoot)) {
        response::refuse_two("No specific points exist", "The CHANGE command is terminated");
        status = 1;
        return true;
    }
    bool ok = true;
    if (action == "Cha+SPP+Upd") {
        ok = dialog::clear({"Descr", "XCoor", "YCoor", "ZCoor"});
    } else {
        std::string name;
        ok = dialog::text("Name", 8, name);
        auto& h = points();
        // The record stays 0 when the handles are not ready, which is then shown like an unknown
        // name, with cleared fields. An unreadable name field leaves ok false and the fields as
        // they were.
        const std::int32_t record = ok && h.ensure() ? response::find_by_name(h.table(), h.field(0), name) : 0;
        if (ok && record != 0) {
            std::string text(72, ' ');
            response::get_text(h.table(), record, h.field(1), text);
            // Starts at zero, so a coordinate that the read does not fill shows as 0.
            std::array<float, 3> xyz{};
            std::int32_t n = 0;
            RQXRA1(storage::JGET, h.table(), record, h.field(2), xyz, 3, n);
            ok = dialog::put_text("Descr", text) && dialog::put_real("XCoor", xyz[0]) &&
                 dialog::put_real("YCoor", xyz[1]) && dialog::put_real("ZCoor", xyz[2]);
        } else if (ok) {
            // A name that names no point shows nothing of one.
            ok = dialog::clear({"Descr", "XCoor", "YCoor", "ZCoor"});
        }
    }
    if (!ok) status = 1;
    return true;
}

// The directional spectra named in directory 1.
std::vector<std::string> directional_names() { return response::list_names("DWC.NAM", "WAV-SPC", ListPlace::kRoot); }

// Settles which spectrum the dialog is about, records it in the state and leaves the showing of
// its values to RSWSFL. Opening the dialog takes the first name of the list; other actions take
// the name in the field.
bool spectrum_update(std::string_view action, std::int32_t& status) {
    response::DirectoryBracket bracket;
    if (bracket.switch_to(1) != 0) {
        status = 1;
        return true;
    }
    std::vector<std::string> names = response::list_names("FUN.NAM", "WAV-SPC", ListPlace::kRoot);
    // Directional spectra are only the fallback: as soon as one spectrum is in the function table,
    // the proposal comes from there.
    if (names.empty()) names = directional_names();
    if (names.empty()) {
        response::refuse_two("No wave spectra exist", "The CHANGE command is terminated");
        status = 1;
        return true;
    }
    std::string name;
    if (action == "Cha+WSP+Upd") {
        name = response::name_key(names.front());
        if (!dialog::put_text("Name", name)) {
            status = 1;
            return true;
        }
    } else if (!dialog::text("Name", 8, name)) {
        status = 1;
        return true;
    }
    // parameter_list later takes the name from here and does not read the field again. It is set
    // after the name is known to be readable, so a failed read keeps the previous spectrum.
    state().spectrum = name;
    RSWSFL(action, status);
    return true;
}

// "Cha+WSP+Par+Fil": the parameter names of the spectrum shown last.
void parameter_list(std::int32_t& status) {
    response::DirectoryBracket bracket;
    if (bracket.switch_to(1) != 0) {
        status = 1;
        return;
    }
    std::string type(16, ' '), text(3 * 72, ' ');
    std::array<std::int32_t, 2> scales{};
    std::array<float, 10> par{};
    std::int32_t n = 9, st = 0;
    // The directional store is asked first and the function table second, the same order as in
    // spectrum_accept, so both take the same spectrum when a name is in both.
    QVDWCC("GET", state().spectrum, type, text, scales, n, par, st);
    if (st != 0) {
        // Set again because n is handed to the calls as a variable, and the failed one may have
        // changed it.
        n = 9;
        QVFUNC("GET", state().spectrum, type, text, scales, n, par, st);
    }
    if (st != 0) {
        status = 1;
        return;
    }
    const std::string_view t = trim_trailing(type);
    // A type that matches none of the names below leaves this empty, and the empty list is put in
    // the dialog as it is.
    std::vector<std::string> names;
    if (t == "WAV-SPC-PM" || t == "WAV-SPC-US2D") names = {"Hs", "Tz"};
    else if (t == "WAV-SPC-ISSC") names = {"Hs", "T1"};
    else if (t == "WAV-SPC-JONSWAP") {
        // The tenfold parameter array holds floats, so the ninth entry is rounded before it is
        // compared. A value of 1 gives Hs, Tz, Gamma, Sigma-A and Sigma-B; otherwise Alpha and
        // Omega-p take the first two places.
        if (std::lround(par[8]) == 1) names = {"Hs", "Tz"};
        else names = {"Alpha", "Omega-p"};
        names.insert(names.end(), {"Gamma", "Sigma-A", "Sigma-B"});
    } else if (t == "WAV-SPC-GAMMA") names = {"Hs", "Tz", "L", "N"};
    else if (t == "WAV-SPC-TH") names = {"Hs", "Tp"};
    else if (t == "WAV-SPC-OCHIHUBB") names = {"HsS", "TpS", "GamS", "HsW", "TpW", "GamW"};
    else if (t == "WAV-SPC-USER") names = {"Hs", "Tz"};
    if (!dialog::put_texts("Param", names) || !dialog::put_real("Rot", 0.0f)) status = 1;
}

// True means that the action was a fill and is done with, its outcome being in status; false lets
// PCCHAF go on to the updates and accepts.
bool fill(std::string_view action, bool multiple, std::int32_t& status) {
    struct NameList {
        std::string_view action, ident, field, type;
        ListPlace place;
        std::string_view empty;
    };
    // Lists that need only a name field, a type, a place and a message for the empty case are
    // served by a row here. "Names", which the mirroring reads, is the one list that asks for
    // "BASIC" variables.
    static constexpr NameList kLists[] = {
        {"Cha+RVa+Nam+Fil", "Name", "TRC.NAM", " ", ListPlace::kDataSet, "No response variables exist"},
        {"Cha+RVa+Nms+Fil", "Names", "TRC.NAM", "BASIC", ListPlace::kDataSet, "No response variables exist"},
        {"Cha+SPP+Nam+Fil", "Name", "SPP.NAM", " ", ListPlace::kRoot, "No specific points exist"},
        {"Cha+WSP+Nam+Fil", "Name", "FUN.NAM", "WAV-SPC", ListPlace::kRoot, "No wave spectra exist"},
    };
    for (const NameList& l : kLists) {
        if (action != l.action) continue;
        response::fill_name_list(l.ident, l.field, l.type, l.place, l.empty, false, status);
        return true;
    }
    if (action == "Cha+Mat+Bdy+Fil") {
        std::vector<std::string> names = response::list_names("SUP.NAM", " ", ListPlace::kRoot);
        if (multiple) {
            // The count is taken before the resize, which lengthens the vector with blank names to
            // give RSRCOM room: 3 bodies make 3 * 3 + 3 + 1 = 13 places. Afterwards names.size()
            // is the capacity and no longer the number of bodies.
            std::int32_t n = static_cast<std::int32_t>(names.size()), overflow = 0;
            names.resize(names.size() * names.size() + names.size() + 1, std::string(72, ' '));
            RSRCOM(static_cast<std::int32_t>(names.size()), names, n, overflow);
            // Cuts the spare places off again. The std::max keeps a negative count from turning
            // into a huge size in the cast.
            names.resize(static_cast<std::size_t>(std::max(n, 0)));
        }
        if (!dialog::put_texts("Body", names)) status = 1;
        return true;
    }
    if (action == "Cha+Mat+BEl+Fil" || action == "Cha+Mat+REl+Fil") {
        std::vector<std::int32_t> codes;
        // Gives the 36 codes row by row, 11 to 16 first and 61 to 66 last, which are just the
        // codes element_at accepts.
        for (std::int32_t r = 1; r <= 6; ++r)
            for (std::int32_t c = 1; c <= 6; ++c) codes.push_back(10 * r + c);
        if (!dialog::put_integers(action == "Cha+Mat+BEl+Fil" ? "BElem" : "RElem", codes)) status = 1;
        return true;
    }
    if (action == "Cha+RVa+Dir+Fil") {
        std::vector<float> dirs, froudes;
        // The directions are those of the variable shown last, so this fill depends on an earlier
        // update having set the state.
        if (!lists_of(state().variable, dirs, froudes) || !dialog::put_reals("WavDir", dirs)) status = 1;
        return true;
    }
    if (action == "Cha+WSP+Par+Fil") {
        parameter_list(status);
        return true;
    }
    return false;
}

// "Cha+Mat" accepted.
void matrix_accept(bool multiple, std::int32_t& status) {
    // Stays at 1 on every early return and turns to 0 only after the matrix has been stored.
    status = 1;
    std::string code, kind_text;
    if (!owner_code(multiple, true, code) || !dialog::text("MatTyp", 20, kind_text)) return;
    const bool body_matrix = trim_trailing(kind_text) == "Body Matrix";
    std::int32_t e = 0;
    float value = 0.0f;
    if (!dialog::integer(body_matrix ? "BElem" : "RElem", e) || !dialog::real(body_matrix ? "BVal" : "RVal", value))
        return;
    // The element code is read from a field and may be none of those in the filled list, so it is
    // tested before it becomes an index.
    if (element_at(e) < 0) {
        MSGPUT("The matrix element code $$ is none of 11 to 66");
        MSIINT(e);
        MSGUSE(2);
        return;
    }
    const std::string_view kind = body_matrix ? response::kBodyMass : response::kRestoring;
    std::array<float, 36> m{};
    // RSMADS takes a whole matrix, so the stored one is read first, one element is replaced and
    // all 36 go back. The opposite element is not touched: a change to 35 leaves 53 as it was.
    if (!fetch_matrix(code, kind, m)) return;
    m[static_cast<std::size_t>(element_at(e))] = value;
    std::int32_t st = 0;
    RSMADS(code, kind, 0.0f, 6, 6, m, st);
    if (st == 0) status = 0;
}

// "Cha+WSP" accepted.
void spectrum_accept(std::int32_t& status) {
    status = 1;
    std::string name;
    if (!dialog::text("Name", 8, name)) return;
    std::string type(16, ' '), text(3 * 72, ' ');
    {
        // Directory 1 is needed only to find the spectrum and its type; the block closes the
        // bracket before change_spectrum runs.
        response::DirectoryBracket bracket;
        if (bracket.switch_to(1) != 0) return;
        std::array<std::int32_t, 2> scales{};
        std::array<float, 10> par{};
        std::int32_t n = 9, st = 0;
        QVDWCC("GET", name, type, text, scales, n, par, st);
        // The function table is read only when the directional read failed and a record of that
        // name exists; otherwise st keeps the failure for the message below.
        if (st != 0 && QVRCEX("FUN.NAM", " ", name) != 0) {
            n = 9;
            QVFUNC("GET", name, type, text, scales, n, par, st);
        }
        if (st != 0) {
            MSGPUT("Wave spectrum $$$$$$$$ does not exist");
            MSITXT(name);
            MSGUSE(2);
            return;
        }
    }
    std::int32_t st = 1;
    // Two answers come back: the return value tells whether the type is served at all, and st
    // whether the change worked. The message is only for the first; a served change that fails
    // passes on to the status below.
    if (!response::change_spectrum(type, st)) {
        MSGPUT("Wave spectrum $$$$$$$$ is of the type");
        MSITXT(name);
        MSGADD(1, trim_trailing(type));
        MSGADD(1, ", which CHANGE does not serve");
        MSGUSE(2);
        return;
    }
    // Results are reported as out of date only after a change that succeeded, as a failed one
    // gives no reason to.
    if (st == 0) response::report_results_out_of_date(name);
    status = st == 0 ? 0 : 1;
}

}  // namespace

namespace response {

// Assigns fresh values to the one object instead of replacing it, so references obtained from
// state() stay valid.
void reset_change_command() { state() = ChangeState{}; }

// Answers 1 for a variable that keeps its values when the wave direction is mirrored, -1 for one
// that changes sign and 0 for a name without a known rule, which RSMIRR passes over. Names are
// compared without trailing blanks but otherwise exactly, so they must come in upper case.
std::int32_t mirror_class(std::string_view name) {
    const std::string_view n = trim_trailing(name);
    static constexpr std::string_view kSymmetric[] = {"HEAVE", "PITCH", "SURGE", "FORCE1", "FORCE3", "FORCE5"};
    static constexpr std::string_view kAntisymmetric[] = {"SWAY", "ROLL", "YAW", "FORCE2", "FORCE4", "FORCE6"};
    if (std::find(std::begin(kSymmetric), std::end(kSymmetric), n) != std::end(kSymmetric)) return 1;
    if (std::find(std::begin(kAntisymmetric), std::end(kAntisymmetric), n) != std::end(kAntisymmetric)) return -1;
    // The last character decides: "SECL13" ends in 3 and gives 1, "SECL12" gives -1. Anything but
    // 1, 3 or 5 at the end counts as -1, letters included.
    if (n.starts_with("SECL")) {
        const char last = n.back();
        return last == '1' || last == '3' || last == '5' ? 1 : -1;
    }
    return 0;
}

}  // namespace response

// Stores the values of each direction h again at 360 - h, so 45 goes to 315, for all Froude
// numbers of the named variables. A failure sets STATUS to -1 and the work goes on with the next
// item, so a caller needs the count in MIRRORED to tell a partial success from none; the pointer
// may be null.
void RSMIRR(std::int32_t COUNT, std::span<const std::string> NAMES, std::int32_t& STATUS, std::int32_t* MIRRORED) {
    STATUS = 0;
    if (MIRRORED != nullptr) *MIRRORED = 0;
    float tolerance = 0.005f;
    HXGERC("TOLER DIR DEG", tolerance);
    // Holds COUNT between 0 and the number of names, so that neither a negative nor an excessive
    // count reads outside the span.
    const std::size_t count = static_cast<std::size_t>(std::clamp<std::int32_t>(COUNT, 0, static_cast<std::int32_t>(NAMES.size())));
    std::vector<float> f(kValues), re(kValues), im(kValues);
    for (std::size_t k = 0; k < count; ++k) {
        const std::string name = response::name_key(NAMES[k]);
        const std::int32_t symmetry = response::mirror_class(name);
        if (symmetry == 0) continue;
        std::vector<float> dirs, froudes;
        if (!lists_of(name, dirs, froudes)) {
            STATUS = -1;
            continue;
        }
        for (const float froude : froudes) {
            // The list was read before anything was stored, so directions that the mirroring adds
            // are not themselves visited.
            for (auto it = dirs.rbegin(); it != dirs.rend(); ++it) {
                const float h = *it;
                // Head and following directions lie on the axis of symmetry: 180 would map onto
                // itself and 0 onto 360. The tolerance lets a direction such as 180.003 count as
                // 180.
                if (std::fabs(h) < tolerance || std::fabs(h - 180.0f) < tolerance) continue;
                std::int32_t n = 0, st = 0;
                RSTRDF(name, h, froude, n, f, re, im, st);
                if (st != 0) {
                    STATUS = -1;
                    continue;
                }
                const float mirrored = 360.0f - h;
                std::array<char, 72> text{};
                std::array<char, 8> statistics{};
                float probability = 0.0f;
                // The target direction needs its own entry before values are stored for it. An
                // existing entry is left as it is; a missing one is made with a blank text,
                // probability 0 and "NONE".
                RSFWDA("GET", mirrored, text, probability, statistics, st);
                if (st != 0) {
                    services::blank(text);
                    services::copy_padded(statistics, "NONE");
                    probability = 0.0f;
                    RSFWDA("PUT", mirrored, text, probability, statistics, st);
                    if (st != 0) {
                        STATUS = -1;
                        continue;
                    }
                }
                // The sign is turned in the buffers themselves. This does not build up over the
                // loop, because RSTRDF reads them anew for every direction.
                if (symmetry < 0)
                    for (std::int32_t i = 0; i < n; ++i) {
                        re[static_cast<std::size_t>(i)] = -re[static_cast<std::size_t>(i)];
                        im[static_cast<std::size_t>(i)] = -im[static_cast<std::size_t>(i)];
                    }
                RSTRDS(name, mirrored, froude, n, f, re, im, st);
                if (st != 0) {
                    STATUS = -1;
                    continue;
                }
                // Counts stored directions and not variables: 2 Froude numbers with 3 mirrored
                // directions each add 6.
                if (MIRRORED != nullptr) ++*MIRRORED;
                MSGPUT("Response variable");
                MSGADD(1, trim_trailing(name));
                MSGADD(1, "for Froude number: $.$$$");
                MSIREA(froude);
                MSGADD(1, "and direction: $$$.$$");
                MSIREA(h);
                MSGADD(1, "is mirrored onto direction $$$.$$");
                MSIREA(mirrored);
                MSGUSE(0);
            }
        }
    }
}

// Replaces the description of an existing variable and its values at one direction and one Froude
// number. The checks on the input all come before the first store, so refused input leaves both as
// they were.
void RSCHRV(std::string_view NAME, std::string_view DESCRIPTION, std::int32_t& STATUS) {
    STATUS = 1;
    std::string type(16, ' '), text(3 * 72, ' ');
    std::int32_t cpx = 0, st = 0;
    float depth = 0;
    RSTRCA("GET", NAME, type, text, cpx, depth, st);
    if (st != 0) return;
    std::string line(DESCRIPTION.substr(0, std::min<std::size_t>(DESCRIPTION.size(), 72)));
    line.resize(72, ' ');
    // Only the first 72 characters are replaced; the other two lines of the stored text go back as
    // RSTRCA gave them.
    text.replace(0, 72, line);
    std::vector<float> dirs, froudes;
    if (!lists_of(NAME, dirs, froudes) || froudes.empty()) return;
    float froude = froudes[0], direction = 0.0f;
    // With a single Froude number the field is not read and that number is used.
    if (froudes.size() >= 2 && !dialog::real("Froud", froude)) return;
    std::vector<float> f, re, im;
    if (!dialog::real("WavDir", direction) || !dialog::reals("Freq", kValues, f) || !dialog::reals("RPart", kValues, re) ||
        !dialog::reals("IPart", kValues, im))
        return;
    if (f.empty()) {
        MSGPUT("All values of the response variable removed");
        MSGPUT("The reponse variable is not changed");
        MSGUSE(2);
        return;
    }
    // The three lists are joined by position below, so unequal lengths would pair wrong values or
    // read past an end.
    if (re.size() != f.size() || im.size() != f.size()) {
        MSGPUT("The frequencies, real and imaginary parts of the response variable");
        MSGPUT("differ in number. The reponse variable is not changed");
        MSGUSE(2);
        return;
    }
    // Sorting positions instead of values lets the three lists move together: frequencies 0.8,
    // 0.4, 0.6 give the order 1, 2, 0. The stable sort keeps equal frequencies in the order of the
    // dialog.
    std::vector<std::size_t> order(f.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return f[a] < f[b]; });
    std::vector<float> sf, sre, sim;
    for (const std::size_t i : order) {
        sf.push_back(f[i]);
        sre.push_back(re[i]);
        sim.push_back(im[i]);
    }
    // Gets the sorted list, in which equal frequencies stand next to each other. It comes before
    // the stores because a repeated frequency refuses the whole change.
    if (!response::frequencies_once(sf, direction, froude, froudes.size() >= 2,
                                    "The response variable is not changed."))
        return;
    // Type, cpx and depth go back just as they were read; the text is the only part that this call
    // is meant to change.
    RSTRCA("PUT", NAME, type, text, cpx, depth, st);
    if (st != 0) return;
    std::int32_t n = static_cast<std::int32_t>(sf.size());
    RSTRDS(NAME, direction, froude, n, sf, sre, sim, st);
    if (st == 0) STATUS = 0;
}

// Creates a point when MODE is 1 and changes an existing one otherwise. It does not switch
// directories itself, so the caller has to be in directory 1, as PCCHAF is when it calls.
void RSSPPC(std::int32_t MODE, std::string_view NAME, std::string_view DESCRIPTION, std::span<const float> XYZ,
            std::int32_t& STATUS) {
    STATUS = 1;
    auto& h = points();
    if (!h.ensure()) return;
    // One lookup serves both modes with opposite demands: a new point needs 0 here, a change needs
    // a record. From the store of the text onwards the two take the same path.
    std::int32_t record = response::find_by_name(h.table(), h.field(0), NAME);
    if (MODE == 1) {
        if (record != 0) {
            MSGPUT("Specific point named $$$$$$$$ already exist");
            MSITXT(NAME);
            MSGPUT("Creation of specific point terminated");
            MSGUSE(2);
            return;
        }
        record = response::create_named(h.table(), h.field(0), NAME);
        if (record == 0) return;
    } else if (record == 0) {
        MSGPUT("Specific point named $$$$$$$$ does not exist");
        MSITXT(NAME);
        MSGPUT("Changing the specific point is terminated");
        MSGUSE(2);
        return;
    }
    response::put_text(h.table(), record, h.field(1), DESCRIPTION, 72);
    std::array<float, 3> xyz{};
    // Fewer than three values leave the remaining coordinates at 0, and values beyond the third
    // are not used.
    std::copy_n(XYZ.begin(), std::min<std::size_t>(3, XYZ.size()), xyz.begin());
    std::int32_t three = 3;
    RQXRA1(storage::JPUT, h.table(), record, h.field(2), xyz, 3, three);
    storage::note_model_change();
    STATUS = 0;
}

// Tries the fills first, then the updates, then the accepts, and reports whatever is left as an
// illegal action. Workers answer with different codes, RSMIRR with -1 for instance, and each exit
// reduces them to 0 or 1.
void PCCHAF(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    std::int32_t multiple = 0;
    HXGEIC("MULTIPLE BODY", multiple);
    // Declared at this level so that a switch made for the accept of a point lasts through RSSPPC;
    // the other branches do not use it.
    response::DirectoryBracket bracket;
    const std::string_view action = trim_trailing(ACTION);
    // The first seven characters name the object, such as "Cha+Mat". A shorter action is taken
    // whole and then matches none of the heads.
    const std::string_view head = action.substr(0, std::min<std::size_t>(action.size(), 7));
    std::int32_t status = 0;
    if (fill(action, multiple == 1, status)) {
        STATUS = status == 0 ? 0 : 1;
        return;
    }
    if (response::fires(action, "Upd")) {
        if (head == "Cha+RVa") (void)variable_update(action, status);
        else if (head == "Cha+Mat") (void)matrix_update(action, multiple == 1, status);
        else if (head == "Cha+SPP") (void)point_update(action, status);
        else if (head == "Cha+WSP") (void)spectrum_update(action, status);
        STATUS = status == 0 ? 0 : 1;
        return;
    }
    if (response::action_group(action, 9) == "Acc") {
        // Set to failed beforehand, so that a branch which cannot read its fields and so never
        // calls its worker still answers 1.
        status = 1;
        if (head == "Cha+RVa") {
            std::string type;
            if (!dialog::text("Type", 30, type)) return void(STATUS = 1);
            if (trim_trailing(type) == "Mirror") {
                std::vector<std::string> names;
                if (!dialog::texts("Names", 99999, 72, names)) return void(STATUS = 1);
                std::int32_t made = 0;
                RSMIRR(static_cast<std::int32_t>(names.size()), names, status, &made);
                // With 5 directions mirrored and 1 failed, status is -1 and made is 5, which
                // counts as done with a failure mark. With made at 0 the failure stands and the
                // command is refused.
                if (status != 0 && made > 0) {
                    // Directions mirrored before a failure stay: journalled, failed.
                    toolkit::mark_command_failure();
                    status = 0;
                }
            } else {
                std::string name, description;
                if (!dialog::text("Name", 8, name) || !dialog::optional_text("Descr", 72, description))
                    return void(STATUS = 1);
                RSCHRV(name, description, status);
            }
        } else if (head == "Cha+Mat") {
            matrix_accept(multiple == 1, status);
        } else if (head == "Cha+SPP") {
            std::string name, description;
            std::array<float, 3> xyz{};
            // The switch to directory 1 is last in the chain, so it happens only after every field
            // has been read, and RSSPPC runs only if it succeeded.
            if (dialog::text("Name", 8, name) && dialog::optional_text("Descr", 72, description) &&
                dialog::real("XCoor", xyz[0]) && dialog::real("YCoor", xyz[1]) && dialog::real("ZCoor", xyz[2]) &&
                bracket.switch_to(1) == 0)
                RSSPPC(2, name, description, xyz, status);
        } else if (head == "Cha+WSP") {
            spectrum_accept(status);
        }
        STATUS = status == 0 ? 0 : 1;
        return;
    }
    response::report_illegal_action("PCCHAF", ACTION);
    STATUS = 1;
}
