// environment/commands/command_dispatch.cpp
//
// QVCASS, QVCCRE, QVCDEL, QVCDIS, QVCPRI and QVCLST with the rainflow-counting
// Define dialog, and QVSNGL, QVDWDA, QVSTOC and QVFNDN.
#include "environment/commands/command_dispatch.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "environment/commands/command_support.hpp"
#include "environment/commands/environment_handlers.hpp"
#include "environment/commands/environment_prints.hpp"
#include "environment/library/function_table.hpp"
#include "environment/library/wave_directions.hpp"
#include "fatigue/lookup/name_lookup.hpp"
#include "services/messages/message_module.hpp"
#include "services/print/print_destinations.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "services/print/print_table_output.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using namespace envcmd;

// Values kept between commands for the life of the program. The group is remembered because a
// society other than ZRV does not read the group field, yet still stores a group setting.
// reset_environment_commands puts both members back to these defaults.
struct ModuleState {
    bool stochastic = true;          // the stochastic S-N switch
    std::string last_group = "Older";  // group last read by a society dialog
};
// The single instance is built on first use, so it does not depend on the order in which other
// global objects are initialised.
ModuleState& state() {
    static ModuleState s;
    return s;
}

// The size test must come first: with a tail longer than the text the unsigned subtraction would
// wrap round and substr would throw.
bool ends_with(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Tells whether an optional field is present in the open database. QVCLST asks this before it
// lists from SN2.NAM and DWC.NAM, so a database without those fields simply adds no names.
bool field_exists(std::string_view name) {
    std::int32_t t = 0, f = 0, k = 0, st = 0;
    RQFNAM(name, t, f, k, st);
    return st == 0 && f > 0;
}

// ---- the rainflow-counting Define dialog -----------------------------------------------

void rainflow_dialog(std::string_view action, std::int32_t& status) {
    // The update actions copy the stored settings into the dialog. Each field is written only if
    // the one before it succeeded, and a nonzero code from a field routine is reported as plain 1.
    if (action == "Def+RFC+Upd" || action == "+RFC+Upd") {
        std::int32_t option = 0, steps = 0, seed = 0;
        float step = 0.0f;
        HXGEIC("RAINFLOW OPTION", option);
        HXGERC("RAINFLOW TIME STEPS", step);
        HXGEIC("RAINFLOW NOF STEPS", steps);
        HXGEIC("RAINFLOW SEED", seed);
        XSPALT("RFOpt", padded(option != 0 ? "On" : "Off", 18), status);
        if (status != 0) return void(status = 1);
        XSPREA("TimStp", step, status);
        if (status != 0) return void(status = 1);
        XSPINT("StpNum", steps, status);
        if (status != 0) return void(status = 1);
        XSPINT("Seed", seed, status);
        if (status != 0) status = 1;
        return;
    }
    if (action == "Def+RFC+Acc" || action == "+RFC+Acc") {
        const std::string option = get_alternative("RFOpt", 18, status);
        if (status != 0) return void(status = 1);
        // Every answer other than "Off" counts as on, so the comparison depends on the trailing
        // blanks of the 18-character field being trimmed first.
        const bool on = trimmed(option) != "Off";
        float step = 0.0f;
        std::int32_t steps = 0, seed = 0;
        if (on) {
            // Every value is read before any setting changes.
            XSGREA("TimStp", step, status);
            if (status != 0) return void(status = 1);
            XSGINT("StpNum", steps, status);
            if (status != 0) return void(status = 1);
            XSGINT("Seed", seed, status);
            if (status != 0) return void(status = 1);
        }
        // With the option off only this switch is stored. The time step, step count and seed keep
        // their earlier values and come back when the dialog is next updated.
        HXCHIC("RAINFLOW OPTION", on ? 1 : 0);
        if (on) {
            HXCHRC("RAINFLOW TIME STEPS", step);
            HXCHIC("RAINFLOW NOF STEPS", steps);
            HXCHIC("RAINFLOW SEED", seed);
        }
        storage::note_model_change();  // the rainflow options are inputs of a run
        return;
    }
    // The routine name is fixed here because QVCASS is the one caller. Its dispatch passes on each
    // code it does not know, so an unknown assign action is reported at this point.
    illegal_callback("QVCASS", action, status);
}

// ---- shared list pieces ------------------------------------------------------------------

// All SNC names in key order (16 characters), cut at 1000 with the message.
std::vector<std::string> all_sn_names() {
    std::int32_t t = 0, f = 0, k = 0, st = 0, n = 0;
    RQFNAM("SNC.NAM", t, f, k, st);
    // If the field lookup fails, n stays 0 and no overflow message can appear.
    if (st == 0 && t > 0) RQNREC(t, n);
    std::vector<std::string> names = list_names("SNC.NAM", " ", 16, 1000);
    // The warning compares the stored record count with the transfer limit: 1000 curves pass
    // silently, while 1001 give the message and a list cut to 1000. The names are returned in both
    // cases.
    if (n > 1000) {
        MSGPUT("Maximum number of SN-curve names which");
        MSGPUT("may be transferred are ........: $$$$$");
        MSIINT(1000);
        MSGPUT("Number of SN-curves stored are.: $$$$$");
        MSIINT(n);
        MSGUSE(2);
    }
    return names;
}

// Reads the selected names of a dialog list, each padded to the given length so that it can serve
// as a lookup key. An empty result with status 0 means nothing was selected, while a nonzero
// status means the read failed; callers must test the status first.
std::vector<std::string> names_from(std::string_view key, std::size_t length, std::int32_t& status) {
    std::vector<std::string> names(1000, std::string(length, ' '));
    std::int32_t n = 0;
    XSGTVC(key, names, 1000, n, status);
    // Status 1 is turned into an empty selection, so that callers can answer with their own "none
    // selected" message. Other nonzero codes stay errors.
    if (status == 1) status = 0, n = 0;  // nothing selected
    if (status != 0) return {};
    // The count is held within the buffer of 1000 before it is used as a size, since a negative
    // value would become a huge unsigned one.
    names.resize(static_cast<std::size_t>(std::clamp(n, 0, 1000)));
    std::vector<std::string> out;
    // Blank entries are dropped, so the result can be shorter than n, and a selection of blanks
    // only is treated as no selection.
    for (auto& s : names)
        if (!trimmed(s).empty()) out.push_back(padded(s, length));
    return out;
}

// Reports a selection that cannot be used and fails the command through status. It returns
// nothing, so callers in void routines can write it directly in a return statement.
void refuse_empty(std::string_view text, std::int32_t& status) {
    MSGPUT(text);
    MSGPUT(" ");
    MSGUSE(2);
    new_try();
    status = 1;
}

// The society dialogs: the selection item and, for "+SNG", the two settings.
std::string society_selection(bool society_dialog, std::string_view plain_item, std::int32_t& status) {
    // The plain dialogs leave here with their own list item and do not touch the society and group
    // settings.
    if (!society_dialog) return std::string(plain_item);
    std::string society = trimmed(get_alternative("SNSoc", 20, status));
    if (status != 0) return {};
    std::string group = state().last_group;
    // The group field is read for ZRV alone, with a separate status: if that read fails, the group
    // from an earlier dialog is used and the command goes on.
    if (society == "ZRV") {
        std::int32_t st = 0;
        const std::string g = trimmed(get_alternative("SNGrpZRV", 20, st));
        if (st == 0) group = g;
        state().last_group = group;
        // These two groups replace the society name, because each has its own selection list. ZRV
        // with "RP-K518-2010" gives the item "NameRP-K518-2010", while ZRV with "Older" gives
        // "NameZRV".
        if (group == "RP-K518-2010" || group == "CN-48.1-2010") society = group;
    }
    // QVSNGL reads these two settings back when it fills the "SNCurveNew" list. The society stored
    // may already be one of the two group names, which is why its table has entries for them too.
    HXCHTC("SN CURVE SOCIETY", society);
    HXCHTC("SN CURVE GROUP", group);
    return "Name" + society;
}

// ---- the environment prints --------------------------------------------------------------

void print_spectra(const std::vector<std::string>& names) {
    static const std::vector<std::string_view> types = {"WAV-SPC-PM",  "WAV-SPC-JONSWAP",  "WAV-SPC-GAMMA",
                                                        "WAV-SPC-USER", "WAV-SPC-TH",      "WAV-SPC-OCHIHUBB",
                                                        "WAV-SPC-ISSC"};
    for (const auto type : types) {
        bool opened = false;
        std::int32_t st = 0;
        for (const auto& name : names) {
            FunctionData f;
            // A name that cannot be read is passed over, so one missing function does not stop the
            // others.
            if (!get_function(name, f, 9)) continue;
            if (trimmed(f.type) != type) continue;
            // The opening call waits for the first spectrum of the type, and that same spectrum is
            // then printed by the call below. A failure in either one abandons the remaining types
            // as well.
            if (!opened) {
                QVPWSP(1, name, st);
                opened = true;
                if (st != 0) return;
            }
            QVPWSP(2, name, st);
            if (st != 0) return;
        }
        QVPWSP(3, names.empty() ? std::string(8, ' ') : names.back(), st);
    }
}

}  // namespace

// ---- the command routines ---------------------------------------------------------------

void QVCASS(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    // The bracket is a local object, so it lives until the routine returns, by whichever path. Its
    // status is tested before the action is looked at.
    ModuleBracket bracket;
    if (bracket.status() != 0) return void(STATUS = 1);
    const std::string code = object_code(ACTION);
    // The handler is chosen by the object code inside the action and then receives the whole
    // action string, so it decides for itself which dialog step is meant.
    if (code == "EqD") QVAEQD(ACTION, STATUS);
    else if (code == "EqS") QVAEQS(ACTION, STATUS);
    else if (code == "WDP") QVAWDP(ACTION, STATUS);
    else if (code == "WSS") QVAWSS(ACTION, STATUS);
    else if (code == "WSF") QVAWSF(ACTION, STATUS);
    else if (code == "WSt") QVAWST(ACTION, STATUS);
    else if (code == "IWa") QVAINW(ACTION, STATUS);
    else if (code == "SNT") QVASNT(ACTION, STATUS);
    else rainflow_dialog(ACTION, STATUS);
}

// Works as QVCASS does, except that a code without a create handler is refused right here.
void QVCCRE(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    ModuleBracket bracket;
    if (bracket.status() != 0) return void(STATUS = 1);
    const std::string code = object_code(ACTION);
    if (code == "EqD") QVCEQD(ACTION, STATUS);
    else if (code == "EqS") QVCEQS(ACTION, STATUS);
    else if (code == "WSF") QVCWSF(ACTION, STATUS);
    else if (code == "WSt") QVCWST(ACTION, STATUS);
    else if (code == "SNC") QVCSNC(ACTION, STATUS);
    else illegal_callback("QVCCRE", ACTION, STATUS);
}

// The delete commands have object codes of their own: spreading functions and wave spectra come as
// "Spr" and "WaS", not as the codes used by the other dispatchers.
void QVCDEL(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    ModuleBracket bracket;
    if (bracket.status() != 0) return void(STATUS = 1);
    const std::string code = object_code(ACTION);
    if (code == "EqD") QVDLQD(ACTION, STATUS);
    else if (code == "EqS") QVDLQS(ACTION, STATUS);
    else if (code == "Spr") QVDLSP(ACTION, STATUS);
    else if (code == "WaS") QVDLWS(ACTION, STATUS);
    else if (code == "SNC") QVDLSN(ACTION, STATUS);
    else illegal_callback("QVCDEL", ACTION, STATUS);
}

void QVCDIS(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    ModuleBracket bracket;
    if (bracket.status() != 0) return void(STATUS = 1);
    const std::string_view a = ACTION;
    // The action is checked against this list before the prepare hook runs, so an unknown action
    // has no side effects. The last branch of the chain below takes whatever is left, so an entry
    // added here without its own branch would be handled as an S-N curve display.
    static const std::vector<std::string_view> known = {
        "Dis+WSP+Upd", "Dis+EqS+Upd", "Dis+WST+Upd", "Dis+SNC+Upd", "Dis+WSF+Upd", "Dis+SNG+Upd",
        "Dis+WSF+Nam+Upd", "Dis+WSP+MNm+Fil", "Dis+EqS+MNm+Fil", "Dis+WSF+Nam+Fil", "Dis+WST+Nam+Fil",
        "Dis+SNC+MNm+Fil", "Dis+WSP+Acc", "Dis+EqS+Acc", "Dis+WSF+Acc", "Dis+WST+Acc", "Dis+SNC+Acc",
        "Dis+SNG+Acc"};
    if (std::find(known.begin(), known.end(), a) == known.end()) return illegal_callback("QVCDIS", a, STATUS);
    auto& hooks = envcmd::display_hooks();
    const bool accept = ends_with(a, "Acc");
    bool prepared = false;
    if (accept) {
        // A prepare hook that returns false stops the command before anything is opened, and
        // finish is then not called. With no prepare hook bound the command carries on and finish
        // still runs if it is bound.
        if (hooks.prepare && !hooks.prepare(a)) return void(STATUS = 1);
        prepared = true;
    }
    // Pairs with the prepare hook. Accept branches therefore report failure by setting STATUS and
    // falling through; a return inside one of them would skip this call.
    auto finish = [&] {
        if (prepared && hooks.finish) hooks.finish();
    };
    std::int32_t st = 0;
    std::vector<std::string> shown;  // the names recorded as the last display
    std::string shown_name;
    // A negative value means there is no spacing to record. Only a cosine spreading function
    // replaces it, so a spacing of zero can still be told apart from none.
    float shown_space = -1.0f;
    auto missing_spreading = [&](const std::string& name) {
        MSGPUT("There is no Wave Spreading Function called " + trimmed(name));
        MSGPUT(" ");
        MSGUSE(2);
        new_try();
        STATUS = 1;
    };
    if (a == "Dis+WSP+Upd" || a == "Dis+EqS+Upd" || a == "Dis+WST+Upd" || a == "Dis+SNC+Upd") {
        XSPTVL("MName", st);
    } else if (a == "Dis+WSF+Upd") {
        XSPTVL("MName", st);
        XSPAPV("Space", 0, st);
    } else if (a == "Dis+SNG+Upd") {
    } else if (a == "Dis+WSF+Nam+Upd") {
        const std::string name = get_text("Name", 8, st);
        if (st != 0) return void(STATUS = 1);
        FunctionData f;
        std::int32_t t = 0, fl = 0, k = 0, s2 = 0;
        RQFNAM("FUN.NAM", t, fl, k, s2);
        // The record number starts at -1, so a failed field lookup ends in the same "no such
        // function" message as a name that is not found.
        std::int32_t pos = 0, rec = -1;
        if (s2 == 0) RQFNDC(t, fl, padded(name, 8), pos, rec);
        if (rec <= 0) return missing_spreading(name);
        (void)get_function(name, f, 3);
        // The spacing field matters for the WAV-SPR-COS type only, where it is offered with 30 as
        // the starting value. The accept branch makes the same distinction and reads the field for
        // that type alone.
        if (trimmed(f.type) == "WAV-SPR-COS") {
            XSPAPV("Space", -1, st);
            XSPREA("Space", 30.0f, st);
        } else {
            XSPAPV("Space", 0, st);
        }
    } else if (a == "Dis+WSP+MNm+Fil" || a == "Dis+EqS+MNm+Fil") {
        STATUS = put_names("MName", list_names("FUN.NAM", a == "Dis+WSP+MNm+Fil" ? "WAV-SPC" : "EQU-SPC", 8)) ? 1 : 0;
    } else if (a == "Dis+WSF+Nam+Fil") {
        STATUS = put_names("Name", list_names("FUN.NAM", "WAV-SPR", 8)) ? 1 : 0;
    } else if (a == "Dis+WST+Nam+Fil") {
        STATUS = put_names("MName", list_names("WST.NAM", " ", 8)) ? 1 : 0;
    } else if (a == "Dis+SNC+MNm+Fil") {
        STATUS = put_names("MName", all_sn_names()) ? 1 : 0;
    } else if (a == "Dis+WSP+Acc" || a == "Dis+EqS+Acc") {
        auto names = names_from("MName", 8, st);
        if (st != 0) {
            STATUS = 1;
        } else if (names.empty()) {
            refuse_empty("No wave spectra are selected", STATUS);
        } else {
            // An unbound hook counts as a failed display: the result becomes -1 and STATUS is set.
            // The first argument tells the hook whether the names are earthquake spectra or wave
            // spectra.
            const std::int32_t r = hooks.spectra ? hooks.spectra(a == "Dis+EqS+Acc", names) : -1;
            if (r < 0) STATUS = 1;
            else shown = names;
        }
    } else if (a == "Dis+WSF+Acc") {
        const std::string name = get_text("Name", 8, st);
        FunctionData f;
        std::int32_t t = 0, fl = 0, k = 0, s2 = 0, pos = 0, rec = -1;
        RQFNAM("FUN.NAM", t, fl, k, s2);
        if (s2 == 0) RQFNDC(t, fl, padded(name, 8), pos, rec);
        // The read status is tested before the lookup result, so a field that could not be read
        // does not produce a message about a missing function.
        if (st != 0) {
            STATUS = 1;
        } else if (rec <= 0) {
            missing_spreading(name);
        } else {
            (void)get_function(name, f, 3);
            float spacing = 0.0f;
            const bool cosine = trimmed(f.type) == "WAV-SPR-COS";
            if (cosine) XSGREA("Space", spacing, st);
            if (st != 0) {
                STATUS = 1;
            } else {
                // For types other than cosine the hook receives a spacing of 0, as the dialog
                // field has not been read.
                const std::int32_t r = hooks.spreading ? hooks.spreading(name, spacing) : -1;
                if (r < 0) {
                    STATUS = 1;
                } else {
                    shown_name = name;
                    if (cosine) shown_space = spacing;
                }
            }
        }
    } else if (a == "Dis+WST+Acc") {
        MSGPUT("Sorry, display of wave statistics not programmed");
        MSGUSE(0);
    } else {  // "Dis+SNC+Acc", "Dis+SNG+Acc"
        // Both S-N dialogs share this branch and differ only in the list item they read: "MName"
        // for the plain one, "Name" plus the society for the other.
        const std::string item = society_selection(a == "Dis+SNG+Acc", "MName", st);
        auto names = st == 0 ? names_from(item, 16, st) : std::vector<std::string>{};
        if (st != 0) {
            STATUS = 1;
        } else if (names.empty()) {
            refuse_empty("No SN curves are selected", STATUS);
        } else {
            std::int32_t t = 0, fl = 0, k = 0, s2 = 0;
            RQFNAM("SNC.NAM", t, fl, k, s2);
            std::vector<std::string> found;
            for (const auto& n : names) {
                std::int32_t pos = 0, rec = -1;
                if (s2 == 0) RQFNDC(t, fl, n, pos, rec);
                // Selected curves that have no record are left out of what the hook receives,
                // while the selection as a whole is what gets recorded afterwards.
                if (rec > 0) found.push_back(n);
            }
            const std::int32_t r = hooks.sn_curves ? hooks.sn_curves(found) : -1;
            if (r < 0) STATUS = 1;
            else shown = names;
        }
    }
    finish();
    // The action and its names are recorded only after a successful accept, so a failed display
    // leaves the earlier record in place. The codes returned by the text array and the application
    // flag calls do not change STATUS.
    if (accept && STATUS == 0) {
        HXCHTC("DISPLAY ACTION", a);
        HXCHTC("DISPLAY ORIGIN", "OKLAV");
        if (!shown.empty()) {
            std::int32_t ps = 0;
            storage::replace_text_array("DISPLAY ID Mname", shown, ps);
        }
        if (!shown_name.empty()) HXCHTC("DISPLAY ID Name", trimmed(shown_name));
        if (shown_space >= 0.0f) HXCHRC("DISPLAY ID Space", shown_space);
        const std::vector<std::string> flag = {"AllowPlot"};
        std::int32_t nout = 0, fs = 0;
        XSAPST("SetAppFlag", flag, 1, nout, fs);
    }
}

namespace {
// Declared ahead because QVCPRI uses it before its body appears. Both unnamed namespaces in one
// source file are the same one, so this refers to the definition below.
void print_command(std::string_view ACTION, std::int32_t& STATUS);
}  // namespace

void QVCPRI(std::string_view ACTION, std::int32_t& STATUS) {
    // A print whose file could not be created or written (the print module has named
    // it) fails the command.
    const services::PrintCommandCheck check;
    // The work sits in its own function so that the module bracket inside it has ended before the
    // check is asked. The check can only turn STATUS to 1; it does not clear a failure that the
    // command has already reported.
    print_command(ACTION, STATUS);
    if (!check.done()) STATUS = 1;
}

namespace {
void print_command(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    ModuleBracket bracket;
    if (bracket.status() != 0) return void(STATUS = 1);
    std::int32_t orient = 1, destin = 1;
    float gravity = 9.81f, tolerance = 0.0f;
    HXGEIC("PRINT ORIENT", orient);
    HXGEIC("PRINT DESTIN", destin);
    HXGERC("GRAVITY", gravity);
    HXGERC("TOLERANCE HS", tolerance);
    const std::string_view a = ACTION;
    std::int32_t st = 0;
    if (a == "Pri+WSP+Upd") {
        XSPALT("Spec", "Spectrum Statistics", st);
        XSPTVL("MName", st);
    } else if (a == "Pri+WSF+Upd") {
        XSPAPV("Space", 0, st);
    } else if (a == "Pri+WSF+Nam+Upd") {
        const std::string name = get_text("Name", 8, st);
        FunctionData f;
        if (st != 0 || !get_function(name, f, 3)) return void(STATUS = 1);
        if (trimmed(f.type) == "WAV-SPR-COS") {
            XSPAPV("Space", -1, st);
            XSPREA("Space", 30.0f, st);
        } else {
            XSPAPV("Space", 0, st);
        }
    } else if (a == "Pri+EqS+Upd" || a == "Pri+EqD+Upd" || a == "Pri+WST+Upd" || a == "Pri+SNC+Upd") {
        XSPTVL("Name", st);
    } else if (a == "Pri+SNG+Upd") {
    } else if (a == "Pri+EqS+Nam+Fil" || a == "Pri+EqD+Nam+Fil") {
        STATUS = put_names("Name", list_names("FUN.NAM", a == "Pri+EqS+Nam+Fil" ? "EQU-SPC" : "EQU-DMP", 8)) ? 1 : 0;
    } else if (a == "Pri+WSP+MNm+Fil" || a == "Pri+WSP+SNm+Fil") {
        // The field name is taken from the action itself: in "Pri+WSP+SNm+Fil" the three
        // characters from index 8 are "SNm", which fills "SName", and the other action fills
        // "MName".
        STATUS = put_names(a.substr(8, 3) == "SNm" ? "SName" : "MName", list_names("FUN.NAM", "WAV-SPC", 8)) ? 1 : 0;
    } else if (a == "Pri+WSF+Nam+Fil") {
        STATUS = put_names("Name", list_names("FUN.NAM", "WAV-SPR", 8)) ? 1 : 0;
    } else if (a == "Pri+WST+Nam+Fil") {
        STATUS = put_names("Name", list_names("WST.NAM", " ", 8)) ? 1 : 0;
    } else if (a == "Pri+SNC+Nam+Fil") {
        STATUS = put_names("Name", all_sn_names()) ? 1 : 0;
    } else if (a == "Pri+EqS+Acc") {
        const auto names = names_from("Name", 8, st);
        if (st != 0) return void(STATUS = 1);
        if (names.empty()) return refuse_empty("No earthquake spectra selected", STATUS);
        for (const auto& n : names) {
            std::int32_t ierr = 0;
            QVPRFN(0, destin, n, ierr);
            // A print error ends the loop but does not set STATUS here. Whether the command fails
            // is then decided by the print check in QVCPRI.
            if (ierr != 0) break;
        }
    } else if (a == "Pri+EqD+Acc") {
        const auto names = names_from("Name", 8, st);
        if (st != 0) return void(STATUS = 1);
        if (names.empty()) return refuse_empty("No earthquake spectra selected", STATUS);
        for (const auto& n : names) {
            FunctionData f;
            if (!get_function(n, f, 20)) return void(STATUS = 1);
            std::int32_t ierr = 0;
            // Functions of type EQU-DMP-CON are printed from the text and parameters already read;
            // the others go to the general function print, which is given just the name.
            if (trimmed(f.type) == "EQU-DMP-CON") QVPEQD(destin, n, f.text(0), f.parameters, ierr);
            else QVPRFN(0, destin, n, ierr);
            if (ierr != 0) break;
        }
    } else if (a == "Pri+WSP+Acc") {
        const std::string kind = trimmed(get_alternative("Spec", 20, st));
        if (st != 0) return void(STATUS = 1);
        // The statistics print takes a list of spectra from "MName", while the other choice prints
        // the single spectrum named in "SName".
        if (kind == "Spectrum Statistics") {
            const auto names = names_from("MName", 8, st);
            if (st != 0) return void(STATUS = 1);
            if (names.empty()) return refuse_empty("No wave spectra selected", STATUS);
            print_spectra(names);
        } else {
            const std::string name = get_text("SName", 8, st);
            if (st != 0) return void(STATUS = 1);
            std::int32_t ierr = 0;
            QVPRFN(1, destin, name, ierr);
        }
    } else if (a == "Pri+WSF+Acc") {
        const std::string name = get_text("Name", 8, st);
        FunctionData f;
        if (st != 0 || !get_function(name, f, 3)) return void(STATUS = 1);
        float spacing = 0.0f;
        if (trimmed(f.type) == "WAV-SPR-COS") {
            XSGREA("Space", spacing, st);
            if (st != 0) return void(STATUS = 1);
            // The cosine-power table holds at most 360 directions over the half circle.
            if (!(spacing > kSmallestSpreadingSpacing)) {
                MSGPUT("Spacing too small. Max value is:");
                // The limit is turned into text by a lambda called on the spot. The text is cut to
                // the length returned, and a negative length gives an empty string instead of a
                // huge size.
                MSGADD(1, [] {
                    std::string t(16, ' ');
                    std::int32_t len = 0;
                    REATXT(kSmallestSpreadingSpacing, "Left", "Pretty", 6, t, 16, len);
                    return std::string(t.substr(0, static_cast<std::size_t>(std::max(len, 0))));
                }());
                MSGUSE(2);
                new_try();
                return void(STATUS = 1);
            }
        }
        QVPWSF(name, orient, spacing);
    } else if (a == "Pri+WST+Acc") {
        const auto names = names_from("Name", 8, st);
        if (st != 0) return void(STATUS = 1);
        if (names.empty()) return refuse_empty("No wave statistics selected", STATUS);
        std::int32_t t = 0, nf = 0, tf = 0, k = 0, s2 = 0;
        RQFNAM("WST.NAM", t, nf, k, s2);
        RQFNAM("WST.TYP", t, tf, k, s2);
        for (const auto& n : names) {
            std::int32_t pos = 0, rec = -1;
            RQFNDC(t, nf, n, pos, rec);
            // A name that no longer has a record is skipped and the remaining names are still
            // printed.
            if (rec <= 0) continue;
            std::string type(16, ' ');
            // The type is read into 16 characters, so a longer type name is compared in its cut
            // form. "ALL-PARAM-SCATTE" below is exactly 16 characters long, and spelling it out
            // further would stop it from matching.
            std::int32_t n16 = 16;
            RQXC1(storage::JGET, t, rec, tf, type, n16);
            const std::string ty = trimmed(type);
            std::int32_t ps = 0;
            if (ty == "NORDENSTROM") QVPNOR(n, gravity, ps);
            else if (ty == "SCATTER") QVPSCA(n, destin, tolerance, ps);
            else if (ty == "ISSC-SCATTER") QVPISC(n, destin, tolerance, ps);
            else if (ty == "ALL-PARAM-SCATTE") QVPAPS(n, destin, tolerance, ps);
            else if (ty == "HSTP-SCATTER") QVPHTP(n, destin, tolerance, ps);
            else continue;
            if (ps != 0) break;
        }
    } else if (a == "Pri+SNC+Acc" || a == "Pri+SNG+Acc") {
        const std::string item = society_selection(a == "Pri+SNG+Acc", "Name", st);
        auto names = st == 0 ? names_from(item, 16, st) : std::vector<std::string>{};
        if (st != 0) return void(STATUS = 1);
        if (names.empty()) return refuse_empty("No SN-curves selected", STATUS);
        std::int32_t ps = 0;
        // The curve print is called in steps: 1 once before the curves, 2 for each curve found,
        // and 3 once at the end. Step 3 has its own status and runs even when an earlier step
        // failed.
        QVPSNC(1, names.front(), ps);
        if (ps == 0) {
            for (const auto& n : names) {
                std::int32_t dir = 0, addr = -1, found = 0;
                TVCADR("SNC", n, dir, addr, found);
                // A selected curve without an address is skipped, so it does not end the print for
                // those after it.
                if (addr <= 0) continue;
                QVPSNC(2, n, ps);
                if (ps != 0) break;
            }
        }
        std::int32_t closing = 0;
        QVPSNC(3, names.front(), closing);
    } else {
        illegal_callback("QVCPRI", a, STATUS);
    }
}
}  // namespace

void QVCLST(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    ModuleBracket bracket;
    if (bracket.status() != 0) return void(STATUS = 1);
    const std::string_view a = ACTION;
    // Fills the list named by key and reduces the result to 0 or 1, so each branch needs to say
    // only which names belong in it.
    auto put = [&](std::string_view key, const std::vector<std::string>& names) {
        STATUS = put_names(key, names) != 0 ? 1 : 0;
    };
    if (a == "WaveSpr+Fil") {
        put("WaveSpr", list_names("FUN.NAM", "WAV-SPR", 8));
    } else if (a == "WaveSprN+Fil") {
        // "NONE" takes the first place, so at most 999 stored names are asked for and the total
        // stays within 1000.
        std::vector<std::string> names = {padded("NONE", 8)};
        for (auto& n : list_names("FUN.NAM", "WAV-SPR", 8, 999)) names.push_back(n);
        put("WaveSprN", names);
    } else if (a == "WaveStat+Fil") {
        put("WaveStat", list_names("WST.NAM", " ", 8));
    } else if (a == "WaveScat+Fil") {
        put("WaveScat", list_names("WST.NAM", "SCATTER", 8));
    } else if (a == "WaveDirec+Fil" || a == "WaveDirD+Fil") {
        std::vector<float> dirs(1000, 0.0f);
        std::int32_t n = 0, left = 0;
        if (a == "WaveDirec+Fil") QVFWDA(1000, n, dirs, left);
        else QVDWDA(1000, n, dirs, left);
        std::int32_t nout = 0, st = 0;
        // The buffer holds 1000 directions, and the count is clamped to that size before it is
        // passed on. Directions beyond the limit are not sent.
        XSPRVC(a == "WaveDirec+Fil" ? "WaveDirec" : "WaveDirD", dirs, std::clamp(n, 0, 1000), nout, st);
        STATUS = st != 0 ? 1 : 0;
    } else if (a == "SNCurve+Fil") {
        std::vector<std::string> names = list_names("SNC.NAM", " ", 16);
        // The second source gets only the room left by the first: with 300 names from SNC.NAM, at
        // most 700 are taken from SN2.NAM. Names from SNC.NAM therefore come first and have
        // priority.
        if (field_exists("SN2.NAM"))
            for (auto& n : list_names("SN2.NAM", " ", 16, 1000 - static_cast<std::int32_t>(names.size())))
                names.push_back(n);
        put("SNCurve", names);
    } else if (a == "SNCuser+Fil") {
        std::vector<std::string> names = list_names("SNC.NAM", "USER", 16);
        for (auto& n : list_names("SNC.NAM", "LOGA", 16)) names.push_back(n);
        const auto stochastic = list_names("SNC.NAM", "STOCHASTIC", 16);
        for (auto& n : stochastic) names.push_back(n);
        // The cut comes before the sort, so it is the order of joining that decides what is kept:
        // USER first, then LOGA, then STOCHASTIC. Sorting is done only when stochastic curves were
        // added.
        if (names.size() > 1000) names.resize(1000);
        if (!stochastic.empty()) std::sort(names.begin(), names.end());
        put("SNCuser", names);
    } else if (a == "EQDamp+Fil") {
        put("EQDamp", list_names("FUN.NAM", "EQU-DMP", 8));
    } else if (a == "EQSpec+Fil") {
        put("EQSpec", list_names("FUN.NAM", "EQU-SPC", 8));
    } else if (a == "WaveSpec+Fil") {
        std::vector<std::string> names = list_names("FUN.NAM", "WAV-SPC", 8);
        // Follows the same rule as the S-N curve list: names from DWC.NAM fill only what the first
        // list leaves free of the 1000 places.
        if (field_exists("DWC.NAM"))
            for (auto& n : list_names("DWC.NAM", " ", 8, 1000 - static_cast<std::int32_t>(names.size())))
                names.push_back(n);
        put("WaveSpec", names);
    } else if (a.find("SNCrv") != std::string_view::npos || a == "SNCurveNew+Fil") {
        // Drops the last four characters, so "SNCrvABS+Fil" becomes "SNCrvABS". That name selects
        // the curves in QVSNGL and is also the dialog list to fill; a name that QVSNGL does not
        // know gives an empty list, not an illegal callback.
        const std::string list(a.substr(0, a.size() >= 4 ? a.size() - 4 : 0));
        std::vector<std::string> names;
        std::int32_t count = 0;
        QVSNGL(list, 1000, count, names);
        put(list, names);
    } else {
        illegal_callback("QVCLST", a, STATUS);
    }
}

// ---- the small routines ---------------------------------------------------------------------

void QVSNGL(std::string_view LIST, std::int32_t CAPACITY, std::int32_t& COUNT, std::vector<std::string>& NAMES) {
    COUNT = 0;
    NAMES.clear();
    static const std::vector<std::pair<std::string_view, std::string_view>> lists = {
        {"SNCrvABS", "LIBRARY-ABS"},
        {"SNCrvAPI", "LIBRARY-API"},
        {"SNCrvZRVOld", "LIBRARY-ZRVOLD"},
        {"SNCrvZRV2010K518", "LIBRARY-ZRVRPK518-2010"},
        {"SNCrvZRV2010N481", "LIBRARY-ZRVCN48.1-2010"},
        {"SNCrvDOE", "LIBRARY-DOE"},
        {"SNCrvHSE", "LIBRARY-HSE"},
        {"SNCrvISO", "LIBRARY-ISO19902"},
        {"SNCrvNO", "LIBRARY-NORSOK"},
        {"SNCrvNS", "LIBRARY-NS"},
        {"SNCrvAll", " "}};
    // Used for "SNCurveNew" alone, where the society comes from the settings and not from the list
    // name. The keys must agree with those in the table above.
    static const std::vector<std::pair<std::string_view, std::string_view>> societies = {
        {"ZRV", "LIBRARY-ZRVOLD"},
        {"ABS", "LIBRARY-ABS"},
        {"API", "LIBRARY-API"},
        {"DOE", "LIBRARY-DOE"},
        {"HSE", "LIBRARY-HSE"},
        {"NS", "LIBRARY-NS"},
        {"NORSOK", "LIBRARY-NORSOK"},
        {"CN-48.1-2010", "LIBRARY-ZRVCN48.1-2010"},
        {"RP-K518-2010", "LIBRARY-ZRVRPK518-2010"},
        {"ALL", " "}};
    const std::string_view list = services::trim_trailing(LIST);
    std::string group;
    bool chosen = false;
    for (const auto& [name, key] : lists)
        if (list == name) group = key, chosen = true;
    if (list == "SNCurveNew") {
        std::string society(20, ' '), grp(20, ' ');
        HXGETC("SN CURVE SOCIETY", society);
        HXGETC("SN CURVE GROUP", grp);
        std::string soc = trimmed(society), g = trimmed(grp);
        // Blank settings fall back to ZRV and "Older", which together select LIBRARY-ZRVOLD. With
        // ZRV and "CN-48.1-2010" the group becomes the search name and selects
        // LIBRARY-ZRVCN48.1-2010.
        if (soc.empty()) soc = "ZRV";
        if (g.empty()) g = "Older";
        if (soc == "ZRV" && (g == "RP-K518-2010" || g == "CN-48.1-2010")) soc = g;
        // "User" and societies outside the table list nothing.
        for (const auto& [name, key] : societies)
            if (soc == name) group = key, chosen = true;
    }
    // A separate flag is needed because a blank key is a valid choice: "SNCrvAll" and "ALL" use it
    // to list without a restriction on type.
    if (!chosen) return;
    NAMES = list_names("SNC.NAM", group.empty() ? " " : group, 16, CAPACITY);
    COUNT = static_cast<std::int32_t>(NAMES.size());
}

// Returns the directions of the DWD table in degrees. COUNT is the number stored in DIRS and LEFT
// the number that found no room. A database without the table gives zero for both.
void QVDWDA(std::int32_t CAPACITY, std::int32_t& COUNT, std::span<float> DIRS, std::int32_t& LEFT) {
    COUNT = 0;
    LEFT = 0;
    std::int32_t t = 0, f = 0, k = 0, st = 0;
    RQFNAM("DWD.DIR", t, f, k, st);
    if (st != 0 || t <= 0) return;
    std::int32_t fa = 0;
    RQFNAM("DWD.ANG", t, fa, k, st);
    std::int32_t n = 0;
    RQNREC(t, n);
    // The smaller of the stated capacity and the real size of the span is the limit, so an
    // overstated CAPACITY cannot cause a write past the end.
    const std::int32_t room = std::min<std::int32_t>(CAPACITY, static_cast<std::int32_t>(DIRS.size()));
    for (std::int32_t i = 1; i <= n; ++i) {
        std::int32_t rec = -1;
        RQADIX(t, f, storage::JNONE, i, rec);
        // Positions without a record are passed over and count neither as stored nor as left out.
        if (rec <= 0) continue;
        // The loop goes on after the room is used up, so that LEFT is complete: with 1200
        // directions and room for 1000 it ends at 200.
        if (COUNT >= room) {
            ++LEFT;
            continue;
        }
        float ang = 0.0f;
        RQXR1(storage::JGET, t, rec, fa, ang);
        // Converts radians to degrees in steps of a hundredth. An angle of 1.5708 gives about
        // 9000.02, which is rounded to 9000; adding 36000 and dividing by 100 gives 450, and
        // taking off 360 leaves 90.
        float deg = static_cast<float>(nearest(static_cast<double>(ang) * 5729.5776) + 36000) / 100.0f - 360.0f;
        // Values this close to zero are set to exactly 0, so no tiny remainder or negative zero is
        // passed on.
        if (std::fabs(deg) < 0.001f) deg = 0.0f;
        DIRS[static_cast<std::size_t>(COUNT++)] = deg;
    }
}

// FLAG works in both directions: "GET" writes the switch into it as 1 or 0, and any other action
// sets the switch from it, with every nonzero value meaning on.
void QVSTOC(std::string_view ACTION, std::int32_t& FLAG) {
    if (services::trim_trailing(ACTION) == "GET") FLAG = state().stochastic ? 1 : 0;
    else state().stochastic = FLAG != 0;
}

// Returns the position counted from 1, or -1 if the name is absent. Trailing blanks are ignored on
// both sides, so padded and unpadded names match, and the first of several equal names wins.
std::int32_t QVFNDN(std::string_view NAME, std::span<const std::string> NAMES, std::int32_t COUNT) {
    const std::string_view name = services::trim_trailing(NAME);
    // A negative COUNT is treated as 0 and one larger than the span is cut to its size, so the
    // loop stays inside NAMES.
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(COUNT, 0)), NAMES.size());
    for (std::size_t i = 0; i < n; ++i)
        if (services::trim_trailing(NAMES[i]) == name) return static_cast<std::int32_t>(i + 1);
    return -1;
}

namespace envcmd {

// Gives access to the one shared set of hooks, which callers bind by assigning to its members.
// QVCDIS looks them up again for each command, so a new binding takes effect with the next
// display.
DisplayHooks& display_hooks() {
    static DisplayHooks h;
    return h;
}

namespace {
// The bound wave-data check; a start-up binding, kept by the resets of the module.
std::function<bool()>& wave_data_check() {
    static std::function<bool()> check;
    return check;
}
}  // namespace

void bind_wave_data_check(std::function<bool()> check) { wave_data_check() = std::move(check); }

// With no check bound the wave data counts as usable; otherwise the bound function is called
// afresh each time, as no answer is kept.
bool wave_data_usable() { return !wave_data_check() || wave_data_check()(); }

// Returns the command layer to its starting state. The display hooks are emptied too, so the
// spectrum, spreading and S-N curve displays in QVCDIS fail until they are bound again.
void reset_environment_commands() {
    state() = ModuleState{};
    display_hooks() = DisplayHooks{};
    reset_assign_handlers();
    reset_function_handlers();
    reset_delete_handlers();
    reset_wave_statistics_handler();
    reset_sn_curve_handler();
}

}  // namespace envcmd
