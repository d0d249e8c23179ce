// response/commands/create_command.cpp
//
// PCCREF: the name checks, the list fills, the dialog preparations and the accepts.
#include "response/commands/create_command.hpp"

#include <array>
#include <string>
#include <vector>

#include "environment/library/table_access.hpp"
#include "response/commands/analysis_workers.hpp"
#include "response/commands/change_command.hpp"
#include "response/commands/command_lists.hpp"
#include "response/commands/dialog_access.hpp"
#include "response/commands/spectrum_creation.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/stores/command_callbacks.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using services::trim_trailing;
using response::ListPlace;
namespace dialog = response::dialog;

// The one set of workers, made on the first call and shared by accept, bind_long_term_workers and
// reset_long_term_workers. It is returned by reference, so what is bound here is what later
// accepts call.
response::LongTermWorkers& workers() {
    static response::LongTermWorkers w;
    return w;
}

// "Nam" in 9-11: a typed name checked against its table.
bool name_check(std::string_view action, std::int32_t& status) {
    struct Check {
        std::string_view action, field;
        ListPlace place;
        std::string_view message;
    };
    // The whole action is compared, not only its third group, so a new object needs its own row.
    // The place decides whether the name is looked up in the current directory or in directory 1.
    static constexpr Check kChecks[] = {
        {"Cre+RVa+Nam+Acc", "TRC.NAM", ListPlace::kDataSet, "Response variable $$$$$$$$ already exists"},
        {"Cre+SPP+Nam+Acc", "SPP.NAM", ListPlace::kRoot, "Specific point $$$$$$$$ already exists"},
        {"Cre+SPR+Nam+Acc", "SPD.NAM", ListPlace::kRoot, "Curve $$$$$$$$ already exists"},
        {"Cre+WSP+Nam+Acc", "FUN.NAM", ListPlace::kRoot, "The name $$$$$$$$ is already in use"},
        {"Cre+Wor+Nam+Acc", "WAC.NAM", ListPlace::kDataSet, "Workability analysis named $$$$$$$$ already exists"},
    };
    for (const Check& c : kChecks) {
        if (action != c.action) continue;
        std::string name;
        // The comma expression sets the status and returns true: the action has been handled,
        // although it was refused.
        if (!dialog::text("Name", 8, name)) return status = 1, true;
        // Opened only after the name has been read from the dialog, so the switch to directory 1
        // covers just the lookup and its message.
        response::DirectoryBracket bracket;
        if (c.place == ListPlace::kRoot && bracket.switch_to(1) != 0) return status = 1, true;
        // Zero means that no record bears the name. The name is then free and the status stays 0.
        if (QVRCEX(c.field, " ", name) == 0) return true;
        MSGPUT(c.message);
        MSITXT(name);
        MSGUSE(2);
        (void)XSNEWT(1);
        status = 1;
        return true;
    }
    // An object without a table of names to check: the name is free.
    return true;
}

// The return value tells whether the action was a list fill at all; whether the fill succeeded is
// in the status. PCCREF relies on this difference: false sends it on to the "Upd" and "Acc"
// branches, while a refused fill returns true with status 1 and ends the search.
bool list_fill(std::string_view action, std::int32_t& status) {
    struct List {
        std::string_view action, ident, field, type;
        ListPlace place;
        std::string_view empty;
        // Set in the three "WAV-SPR" rows. They get the entry "NONE" after the names, so their
        // lists cannot be empty and their message is left blank. It matches the "NONE" that update
        // puts in "WavSpr" as the starting choice.
        bool none = false;
    };
    // One row for each action, matched in full. Change and create actions of the long-term dialogs
    // have separate rows even where the rest is equal. A type of " " takes all records of the
    // field, while "WAV-SPC" or "SCATTER" narrows the list to records whose type begins so.
    static constexpr List kLists[] = {
        {"Cha+LTF+RNm+Fil", "ResNam", "TRC.NAM", " ", ListPlace::kDataSet, "No Fatigue-computation is created"},
        {"Cre+LTF+RNm+Fil", "ResNam", "TRC.NAM", " ", ListPlace::kDataSet, "No Fatigue-computation is created"},
        {"Cha+LTR+RNm+Fil", "ResNam", "TRC.NAM", " ", ListPlace::kDataSet, "No response variables exist"},
        {"Cre+LTR+RNm+Fil", "ResNam", "TRC.NAM", " ", ListPlace::kDataSet, "No response variables exist"},
        {"Cre+LTR+RNW+Fil", "ResNamNW", "TRC.NAM", " ", ListPlace::kDataSet, "No response variables exist"},
        {"Cha+LTR+RNW+Fil", "ResNamNW", "TRC.NAM", " ", ListPlace::kDataSet, "No response variables exist"},
        {"Cha+LTR+PNm+Fil", "PoiNam", "SPP.NAM", " ", ListPlace::kRoot, "No specific points exist"},
        {"Cre+LTR+PNm+Fil", "PoiNam", "SPP.NAM", " ", ListPlace::kRoot, "No specific points exist"},
        {"Cre+RCS+R1N+Fil", "Resp1", "TRC.NAM", " ", ListPlace::kDataSet, "No response variables exist"},
        {"Cre+RCS+R2N+Fil", "Resp2", "TRC.NAM", " ", ListPlace::kDataSet, "No response variables exist"},
        {"Cre+RCS+Spc+Fil", "WavSpc", "FUN.NAM", "WAV-SPC", ListPlace::kRoot, "No wave spectra exist"},
        {"Cre+RSp+Spc+Fil", "WavSpc", "FUN.NAM", "WAV-SPC", ListPlace::kRoot, "No wave spectra exist"},
        {"Cre+RCS+Spr+Fil", "WavSpr", "FUN.NAM", "WAV-SPR", ListPlace::kRoot, "", true},
        {"Cre+RSp+Spr+Fil", "WavSpr", "FUN.NAM", "WAV-SPR", ListPlace::kRoot, "", true},
        {"Cre+STR+Spr+Fil", "WavSpr", "FUN.NAM", "WAV-SPR", ListPlace::kRoot, "", true},
        {"Cre+RSp+RNm+Fil", "ResNam", "TRC.NAM", " ", ListPlace::kDataSet, "No response variables exist"},
        {"Cre+STR+RNm+Fil", "ResNam", "TRC.NAM", " ", ListPlace::kDataSet, "No response variables exist"},
        {"Cre+RVa+PNm+Fil", "PoiNam", "SPP.NAM", " ", ListPlace::kRoot, "No specfic points exist"},
        {"Cre+RVa+RCN+Fil", "ResNam", "TRC.NAM", "RIGID-MOTION", ListPlace::kDataSet, "No motion response variables exist"},
        {"Cre+RVa+RFN+Fil", "FirNam", "TRC.NAM", " ", ListPlace::kDataSet, "No response variables exist"},
        {"Cre+RVa+RSN+Fil", "SecNam", "TRC.NAM", " ", ListPlace::kDataSet, "No response variables exist"},
        {"Cre+WSP+GNm+Fil", "GSDNam", "WST.NAM", "SCATTER", ListPlace::kRoot, "No wave statistics exist"},
        {"Cre+WSP+JNm+Fil", "JSDNam", "WST.NAM", "SCATTER", ListPlace::kRoot, "No wave statistics exist"},
        {"Cre+WSP+PNm+Fil", "PSDNam", "WST.NAM", "SCATTER", ListPlace::kRoot, "No wave statistics exist"},
        {"Cre+WSP+INm+Fil", "ISDNam", "WST.NAM", "SCATTER", ListPlace::kRoot, "No wave statistics exist"},
    };
    for (const List& l : kLists) {
        if (action != l.action) continue;
        response::fill_name_list(l.ident, l.field, l.type, l.place, l.empty, l.none, status);
        return true;
    }
    struct Directions {
        std::string_view action, ident;
    };
    // These lists hold numbers instead of names, so they go through fill_direction_list, which has
    // no refusal message: a model without directions gives an empty list.
    static constexpr Directions kDirections[] = {
        {"Cha+LTR+Di1+Fil", "WavDi1"}, {"Cha+LTF+Di1+Fil", "WavDi1"}, {"Cre+LTF+Di1+Fil", "WavDi1"},
        {"Cre+LTR+Di1+Fil", "WavDi1"}, {"Cha+LTR+Di2+Fil", "WavDi2"}, {"Cre+LTR+Di2+Fil", "WavDi2"},
        {"Cre+RCS+Dir+Fil", "WavDir"}, {"Cre+RSp+Dir+Fil", "WavDir"}, {"Cre+STR+Dir+Fil", "WavDir"},
        {"Cre+Wor+Dir+Fil", "WavDir"},
        // The directions of a long-term response without a fit.
        {"Cre+LTR+D1N+Fil", "WavDi1NW"}, {"Cha+LTR+D1N+Fil", "WavDi1NW"},
    };
    for (const Directions& d : kDirections) {
        if (action != d.action) continue;
        response::fill_direction_list(d.ident, status);
        return true;
    }
    return false;
}

// Turns the result of a chain of dialog puts into the status. It only raises the status to 1 and
// does not clear an earlier refusal. The constant true lets update return it directly.
bool ok_or(bool ok, std::int32_t& status) {
    if (!ok) status = 1;
    return true;
}

// "Upd" in 9-11: the dialogs prepared before they are shown.
bool update(std::string_view head, std::int32_t& status) {
    // Looked up before the head is examined because several dialogs below depend on it: both
    // long-term ones and the response variable.
    const bool variables = response::holds_record("TRC.NAM", " ", ListPlace::kDataSet);
    if (head == "Cha+LTF" || head == "Cre+LTF") {
        if (!variables) {
            response::refuse_two("No response variable exist.", "Cannot create long term fatigue.");
            status = 1;
            return true;
        }
        // In this and the following chains && stops at the first failing put. Values put before it
        // stay in the dialog, later ones are not written, and the status becomes 1.
        return ok_or(dialog::clear({"ResNam", "WavDi1"}), status);
    }
    if (head == "Cha+LTR" || head == "Cre+LTR") {
        const bool points = response::holds_record("SPP.NAM", " ", ListPlace::kRoot);
        // One kind is enough here, since the response can rest on a variable or on a specific
        // point. With points but no variables the dialog is still prepared, with "SlamBtn" and
        // "PoiNam" enabled and the variable fields disabled.
        if (!points && !variables) {
            response::refuse_two("No response variable or specific point exist.", "Cannot create long term response.");
            status = 1;
            return true;
        }
        // The lists of a disabled kind are disabled with it, so that they are not filled.
        return ok_or(dialog::validate("RVarBtn", variables ? -1 : 1) && dialog::validate("RVNWBtn", variables ? -1 : 1) &&
                         dialog::validate("SlamBtn", points ? -1 : 1) && dialog::validate("ResNam", variables ? -1 : 1) &&
                         dialog::validate("ResNamNW", variables ? -1 : 1) && dialog::validate("PoiNam", points ? -1 : 1) &&
                         dialog::put_text("LTRTyp", "Response Variable") &&
                         dialog::clear({"ResNam", "ResNamNW", "WavDi1", "WavDi1NW"}) && dialog::put_real("Slam", 1.0f) &&
                         dialog::put_real("Thres", 0.15f) && dialog::clear({"WavDi2"}),
                     status);
    }
    if (head == "Cre+RCS")
        return ok_or(dialog::clear({"WavDir", "WavSpc"}) && dialog::put_text("WavSpr", "NONE"), status);
    if (head == "Cre+RSp")
        return ok_or(dialog::clear({"ResNam", "WavDir", "WavSpc"}) && dialog::put_text("WavSpr", "NONE"), status);
    if (head == "Cre+STR")
        return ok_or(dialog::clear({"ResNam", "WavDir"}) && dialog::put_text("WavSpr", "NONE"), status);
    if (head == "Cre+RVa") {
        const bool p = response::holds_record("SPP.NAM", " ", ListPlace::kRoot);
        const bool t = variables;
        const bool m = response::holds_record("TRC.NAM", "RIGID-MOTION", ListPlace::kDataSet);
        // Combined motion needs both a specific point and a rigid-motion variable; either one
        // alone does not enable it.
        const bool pm = p && m;
        // The starting type is the first one that the stored data can serve. With variables but no
        // specific point, pm is false and t is true, which gives "General Combination"; with no
        // variables at all it is "User Specified".
        const std::string_view type = pm ? "Combined Motion" : !t ? "User Specified" : "General Combination";
        bool ok = dialog::put_text("RType", type) && dialog::validate("CombMot", pm ? -1 : 1) &&
                  dialog::validate("FirstDer", t ? -1 : 1) && dialog::validate("GenComb", t ? -1 : 1) &&
                  dialog::validate("SecondDer", t ? -1 : 1) && dialog::validate("PoiNam", pm ? -1 : 0);
        // "ResNam" is cleared only when combined motion is possible; otherwise it is just set to 0
        // and its content is left alone.
        ok = ok && (pm ? dialog::validate("ResNam", -1) && dialog::clear({"ResNam"}) : dialog::validate("ResNam", 0));
        ok = ok && dialog::put_text("MType", "Displacement") && dialog::put_text("RelAbs", "Absolute") &&
             dialog::put_text("RMode", "Z") && dialog::put_text("AMode", "Z") && dialog::validate("FirNam", t ? -1 : 0);
        // The combination's lists follow the same pattern, but depend on whether there are any
        // variables, not on pm.
        ok = ok && (t ? dialog::validate("GResp", -1) && dialog::clear({"GResp"}) && dialog::validate("Fact", -1) &&
                            dialog::clear({"Fact"})
                      : dialog::validate("GResp", 0) && dialog::validate("Fact", 0));
        ok = ok && dialog::validate("SecNam", t ? -1 : 0) && dialog::clear({"Fronu", "UDir", "UFreq", "Real", "Imag"});
        return ok_or(ok, status);
    }
    if (head == "Cre+WSP") {
        const bool scatter = response::holds_record("WST.NAM", "SCATTER", ListPlace::kRoot);
        // ok carries the first failure through the whole preparation: the loops below still run to
        // their end, but each ok && then skips its put.
        bool ok = dialog::put_text("SpcTyp", "Pierson Moskowitz") && dialog::put_text("GSFR", "Single");
        for (const std::string_view k : {"GFL", "GSDL", "GSL"}) ok = ok && dialog::put_real(k, 5.0f);
        for (const std::string_view k : {"GFN", "GSDN", "GSN"}) ok = ok && dialog::put_real(k, 4.0f);
        ok = ok && dialog::put_text("JSFR", "Single") && dialog::put_text("FHsAl", "Hs Tz");
        for (const std::string_view k : {"JFHGam", "JFAGam"}) ok = ok && dialog::put_real(k, 3.3f);
        for (const std::string_view k : {"JFHSiA", "JFASiA"}) ok = ok && dialog::put_real(k, 0.07f);
        for (const std::string_view k : {"JFHSiB", "JFASiB"}) ok = ok && dialog::put_real(k, 0.09f);
        // The scatter alternatives are offered only when directory 1 holds a scatter diagram;
        // without one the three get 1 instead of -1.
        for (const std::string_view k : {"GSDVal", "JSDVal", "PSDVal"}) ok = ok && dialog::validate(k, scatter ? -1 : 1);
        // The starting values of the scatter alternative are written only when that alternative is
        // enabled.
        if (scatter)
            ok = ok && dialog::put_real("JSDGam", 3.3f) && dialog::put_real("JSDSiA", 0.07f) &&
                 dialog::put_real("JSDSiB", 0.09f);
        ok = ok && dialog::put_text("SHsAl", "Hs Tz");
        for (const std::string_view k : {"JSHGam", "JSAGam"}) ok = ok && dialog::put_real(k, 3.3f);
        for (const std::string_view k : {"JSHSiA", "JSASiA"}) ok = ok && dialog::put_real(k, 0.07f);
        for (const std::string_view k : {"JSHSiB", "JSASiB"}) ok = ok && dialog::put_real(k, 0.09f);
        for (const std::string_view k : {"PSFR", "TSFR", "ISFR"}) ok = ok && dialog::put_text(k, "Single");
        // "Head" is the heading list of the two-dimensional spectrum, cleared with the rest.
        ok = ok && dialog::clear({"Freq", "Dens", "Head", "Head-2D", "Freq-2D", "Dens-2D"});
        return ok_or(ok, status);
    }
    if (head == "Cre+Wor") return ok_or(dialog::clear({"Resp", "Allow", "WavDir"}), status);
    // Reached for a head that has nothing to prepare, such as "Cre+SPP"; the status stays as it
    // was.
    return true;
}

// The answer for a long-term or workability accept whose worker has not been bound. The status is
// set so that PCCREF reports a refusal.
void not_available(std::string_view what, std::int32_t& status) {
    MSGPUT(std::string(what) + " is not available in this version.");
    MSGUSE(2);
    status = 1;
}

// The range alternative of a kind: its position in "Full Range", "Scatter Diagram",
// "Single"; 0 (refused with a message) for another text.
bool range_of(std::string_view ident, std::int32_t& range) {
    std::string text;
    // A failed read returns without a message from here; the two lines below are for a text that
    // was read but is none of the three. Callers must not use range after false.
    if (!dialog::text(ident, 20, text)) return false;
    range = dialog::position(text, {"Full Range", "Scatter Diagram", "Single"});
    if (range != 0) return true;
    MSGPUT("The range of the wave spectrum is to be Full Range, Scatter Diagram");
    MSGPUT("or Single. No wave spectrum is created");
    MSGUSE(2);
    return false;
}

void spectrum_accept(std::int32_t& status) {
    // Refused until a creation routine says otherwise. Each early return, a failed range_of and
    // the default case therefore leave 1 without setting it again.
    status = 1;
    std::string kind;
    if (!dialog::text("SpcTyp", 20, kind)) return;
    // The position in this list, counted from 1, is the case number below: "JONSWAP" is second and
    // runs case 2. A kind inserted in the middle shifts all later cases.
    const std::int32_t k = dialog::position(kind, {"General Gamma", "JONSWAP", "Pierson Moskowitz", "User Specified",
                                                   "Torsethaugen", "Ochi Hubble", "2D User Specified", "ISSC"});
    std::int32_t range = 0;
    switch (k) {
        case 1: if (range_of("GSFR", range)) RSCWGG(range, status); break;
        case 2: {
            if (!range_of("JSFR", range)) return;
            std::int32_t form = 0;
            // Range 2, the scatter diagram, has no choice of form, so form stays 0. The other two
            // read different fields: "Single" with "Alpha OmegaP" reads "SHsAl" and ends in
            // RSCWJS(3, 2, status).
            if (range != 2) {
                std::string text;
                if (!dialog::text(range == 1 ? "FHsAl" : "SHsAl", 20, text)) return;
                form = dialog::position(text, {"Hs Tz", "Alpha OmegaP"});
            }
            RSCWJS(range, form, status);
            break;
        }
        case 3: if (range_of("PSFR", range)) RSCWPM(range, status); break;
        // The user-specified kinds, here and in case 7, have no range to choose and go straight to
        // their routine.
        case 4: RSCWUS(status); break;
        case 5: if (range_of("TSFR", range)) RSCWTH(range, status); break;
        case 6: if (range_of("OHFR", range)) RSCWOH(range, status); break;
        case 7: RSCWU2(status); break;
        case 8: if (range_of("ISFR", range)) RSCWIS(range, status); break;
        default: break;
    }
}

// Chooses the routine by the seven-character head. Routines given the whole action can tell apart
// the heads that share them, such as "Cha+LTR" from "Cre+LTR", or "Cre+RCS" from "Cre+RSp".
void accept(std::string_view action, std::string_view head, std::int32_t& status) {
    auto& w = workers();
    if (head == "Cha+LTF" || head == "Cre+LTF") {
        // Tested before the call because workers are bound from outside and may be absent; an
        // unbound one is answered with a message.
        if (!w.fatigue) return not_available("The long-term fatigue analysis", status);
        return w.fatigue(action, status);
    }
    if (head == "Cha+LTR" || head == "Cre+LTR") {
        if (!w.response) return not_available("The long-term response analysis", status);
        return w.response(action, status);
    }
    if (head == "Cre+Wor") {
        if (!w.workability) return not_available("The workability analysis", status);
        return w.workability(action, status);
    }
    if (head == "Cre+RCS" || head == "Cre+RSp") return CRERSP(action, status);
    if (head == "Cre+RVa") return CRERVA(action, status);
    if (head == "Cre+STR") return CRESTR(action, status);
    if (head == "Cre+SPP") {
        // Set first, so that a missing name or coordinate or a failed switch refuses the command.
        // Only RSSPPC can turn it into 0.
        status = 1;
        std::string name, text;
        std::array<float, 3> xyz{};
        if (!dialog::text("Name", 8, name) || !dialog::optional_text("Descr", 72, text) ||
            !dialog::real("XCoor", xyz[0]) || !dialog::real("YCoor", xyz[1]) || !dialog::real("ZCoor", xyz[2]))
            return;
        // RSSPPC stores in the current directory, and specific points belong to directory 1, where
        // name_check and the lists look for them. The switch must therefore succeed before the
        // call. It comes after the dialog has been read.
        response::DirectoryBracket bracket;
        if (bracket.switch_to(1) == 0) RSSPPC(1, name, text, xyz, status);
        return;
    }
    if (head == "Cre+SPR") {
        // As for the specific point: refused unless CRESPR is reached and reports success.
        status = 1;
        std::string name, text;
        if (!dialog::text("Name", 8, name) || !dialog::optional_text("Descr", 72, text)) return;
        return CRESPR(name, text, status);
    }
    if (head == "Cre+WSP") return spectrum_accept(status);
}

}  // namespace

namespace response {
// Replaces the whole set by an empty one. This is the way to unbind a worker, as
// bind_long_term_workers ignores empty members.
void reset_long_term_workers() { workers() = LongTermWorkers{}; }
// Merges instead of replacing: only the workers that are set are taken over, so separate calls can
// each bind one without undoing the others.
void bind_long_term_workers(LongTermWorkers w) {
    if (w.fatigue) workers().fatigue = std::move(w.fatigue);
    if (w.response) workers().response = std::move(w.response);
    if (w.workability) workers().workability = std::move(w.workability);
}
}  // namespace response

void PCCREF(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    // Spans the whole command; the helpers open further brackets of their own inside it wherever
    // they need directory 1.
    response::DirectoryBracket bracket;
    // Trailing blanks must go first, because the tables compare the action for exact equality and
    // a padded action would match no row.
    const std::string_view action = trim_trailing(ACTION);
    const std::string_view head = action.substr(0, std::min<std::size_t>(action.size(), 7));
    // Position 9 counts from 1: in "Cre+RVa+Nam+Acc" the head is "Cre+RVa" and the third group is
    // "Nam". An action such as "Cre+RSp+Acc" has "Acc" there.
    const std::string_view third = response::action_group(action, 9);
    std::int32_t status = 0;
    // The order matters for the list fills: their third groups vary ("RNm", "Dir", "Spc"), so they
    // are recognised by table before the fixed words "Upd" and "Acc" are tried. What matches none
    // of these is reported as illegal.
    if (third == "Nam") {
        (void)name_check(action, status);
    } else if (list_fill(action, status)) {
    } else if (third == "Upd") {
        (void)update(head, status);
    } else if (third == "Acc") {
        accept(action, head, status);
    } else {
        response::report_illegal_action("PCCREF", ACTION);
        status = 1;
    }
    // The routines called may leave other values than 0 and 1; each nonzero one, such as -1, is
    // answered as 1.
    STATUS = status == 0 ? 0 : 1;
}
