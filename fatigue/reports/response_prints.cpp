// fatigue/reports/response_prints.cpp
//
// TVPRIF: the prints without a dialog, the dialog updates, the list fills and the
// accepts of the response-statistics prints.
#include "fatigue/reports/response_prints.hpp"

#include <array>
#include <string>
#include <vector>

#include "environment/library/function_table.hpp"
#include "environment/library/name_lists.hpp"
#include "environment/library/text_helpers.hpp"
#include "environment/library/wave_directions.hpp"
#include "fatigue/reports/response_variable_table.hpp"
#include "response/commands/data_set_prints.hpp"
#include "response/database/data_set_lists.hpp"
#include "response/directories/data_sets.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/stores/command_callbacks.hpp"
#include "response/stores/result_stores.hpp"
#include "response/stores/transfer_functions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/print/print_destinations.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using services::trim_trailing;

// Most entries of a work list.
constexpr std::int32_t kListCapacity = 10000;

// The one set of bound prints, built empty on the first call, so a bind during start-up works
// whatever the order in which the modules initialise. bind_response_print_hooks writes it and the
// accepts read it by reference; a member that was not bound tests false, and the accept then
// answers through not_available.
fatigue_reports::ResponsePrintHooks& hooks() {
    static fatigue_reports::ResponsePrintHooks h;
    return h;
}

// The answer of an unbound print: its message and status 1.
void not_available(std::string_view what, std::int32_t& status) {
    MSGPUT(std::string(what) + " is not available in this version.");
    MSGUSE(2);
    status = 1;
}

// The refusal of an empty selection: the line, a blank line, a new try; status 1.
void refuse(std::string_view text, std::int32_t& status) {
    response::refuse_for_lack(text);
    status = 1;
}

// Names of the key field in the current directory (type blank: all).
std::vector<std::string> names_of(std::string_view field, std::string_view type) {
    // RSLNAM fills entries that exist already, so the list is made at full capacity with blank
    // 72-character texts and cut to the count afterwards. The clamp keeps the cut between 0 and
    // 10000 whatever count comes back.
    std::vector<std::string> names(kListCapacity, std::string(72, ' '));
    std::int32_t count = 0;
    RSLNAM(field, type, kListCapacity, count, names);
    names.resize(static_cast<std::size_t>(std::clamp(count, 0, kListCapacity)));
    return names;
}

// The numbers behind the three-letter prefix of the names, in list order.
std::vector<std::int32_t> numbers_of(const std::vector<std::string>& names) {
    std::vector<std::int32_t> out;
    for (const std::string& n : names) {
        std::int32_t number = 0, status = 0;
        QVNAFP(n, number, status);
        // A name whose number cannot be read is left out without a message, so the result can be
        // shorter than the list of names and must not be indexed in parallel with it.
        if (status == 0) out.push_back(number);
    }
    return out;
}

// The wave directions of the model in degrees (root directory).
std::vector<float> wave_directions() {
    response::DirectoryBracket bracket;
    std::vector<float> dirs(kListCapacity);
    std::int32_t n = 0, over = 0;
    // When the switch to directory 1 fails, n stays 0 and the caller gets an empty list, the same
    // answer as for a model without directions. The fills therefore put an empty list and do not
    // fail here.
    if (bracket.switch_to(1) == 0) QVFWDA(kListCapacity, n, dirs, over);
    dirs.resize(static_cast<std::size_t>(std::clamp(n, 0, kListCapacity)));
    return dirs;
}

// Puts a text list into the dialog field of that key. The size passed is that of the list itself,
// so an empty list goes out with length 0; nout is only needed for the call, and the outcome
// reaches the caller through status.
void put_texts(std::string_view key, const std::vector<std::string>& texts, std::int32_t& status) {
    std::int32_t nout = 0;
    XSAPST(key, texts, static_cast<std::int32_t>(texts.size()), nout, status);
}
void put_reals(std::string_view key, const std::vector<float>& values, std::int32_t& status) {
    std::int32_t nout = 0;
    XSPRVC(key, values, static_cast<std::int32_t>(values.size()), nout, status);
}
void put_integers(std::string_view key, const std::vector<std::int32_t>& values, std::int32_t& status) {
    std::int32_t nout = 0;
    XSPIVC(key, values, static_cast<std::int32_t>(values.size()), nout, status);
}

// Resets the fields; stops at the first failure.
void reset(std::initializer_list<std::string_view> keys, std::int32_t& status) {
    for (const std::string_view k : keys) {
        XSPTVL(k, status);
        // The next XSPTVL takes the same status variable, so going on could replace the code of
        // the failure.
        if (status != 0) return;
    }
}

// The matrix dialogs' update: the body list of several bodies, the full matrix.
void matrix_update(bool multiple, std::int32_t& status) {
    if (multiple) {
        XSPAPV("Body", -1, status);
        if (status != 0) return;
        // The bracket lives only in this branch: directory 1 is current for reading the body
        // names, and the caller's directory is back before the remaining fields are set.
        response::DirectoryBracket bracket;
        if (bracket.switch_to(1) != 0) {
            status = 1;
            return;
        }
        const std::vector<std::string> names = names_of("SUP.NAM", " ");
        // With no body names the field keeps what it has, and status is still 0 from XSPAPV, so
        // the steps below run all the same.
        if (!names.empty()) XSPTXT("Body", trim_trailing(names.front()), status);
    } else {
        XSPAPV("Body", 0, status);
    }
    if (status == 0) XSPALT("PreMod", "Full Matrix", status);
    if (status == 0) XSPTVL("Elem", status);
}

// The updates; true when the action is one of them.
bool update(std::string_view action, bool multiple, std::int32_t& status) {
    if (action == "Pri+Mat+AdM+Upd" || action == "Pri+Mat+Pot+Upd" || action == "Pri+Mat+Tot+Upd") {
        matrix_update(multiple, status);
    } else if (action == "Pri+Mat+AdM+Bdy+Upd" || action == "Pri+Mat+Pot+Bdy+Upd" || action == "Pri+Mat+Tot+Bdy+Upd") {
    } else if (action == "Pri+RCS+Upd" || action == "Pri+RSp+Upd") {
        XSPALT("Spec", "Spectrum Statistics", status);
        if (status == 0) XSPTVL("RefNum", status);
    } else if (action == "Pri+RVa+Upd") {
        // Clears the selections of both orders at once: Name and WavDir are read by the
        // first-order print, Nam2, WavDi1 and WavDi2 by the second-order one.
        reset({"Name", "Nam2", "WavDir", "WavDi1", "WavDi2"}, status);
    } else if (action == "Pri+2ST+Upd") {
        reset({"Prob"}, status);
    } else if (action == "Pri+STR+Upd") {
        reset({"RefNum"}, status);
    } else if (action == "Pri+STS+Upd") {
        XSPALT("Dist", "Rayleigh", status);
        if (status == 0) XSPALT("Input", "Sea State Duration", status);
        if (status == 0) reset({"Level", "RefR", "Prob", "RefP", "Durat", "RefD"}, status);
    } else if (action == "Pri+SPP+Upd" || action == "Pri+Wor+Upd") {
        reset({"Name"}, status);
    } else {
        // status is untouched on this path, which lets TVPRIF offer the same action to fill.
        return false;
    }
    // The body updates of the matrix dialogs have an empty branch and arrive here too: they change
    // no field, but count as known actions and so are not reported as illegal.
    return true;
}

// The list fills; true when the action is one of them.
bool fill(std::string_view action, bool multiple, std::int32_t& status) {
    // Position 9 counts from 1: in "Pri+Mat+AdM+Fre+Fil" the group starting there is "AdM". The
    // branches below use it to choose the matrix, the dialog key or the list.
    const std::string_view third = response::action_group(action, 9);
    if (action == "Pri+Mat+AdM+Bdy+Fil" || action == "Pri+Mat+Pot+Bdy+Fil" || action == "Pri+Mat+Tot+Bdy+Fil") {
        response::DirectoryBracket bracket;
        if (bracket.switch_to(1) != 0) {
            status = 1;
            return true;
        }
        std::vector<std::string> names = names_of("SUP.NAM", " ");
        if (multiple) {
            const std::size_t listed = names.size();
            // RSRCOM writes the body combinations into the same list, so room is made first: the
            // names listed plus their square. Three bodies give 3 * 3 + 3 = 12 entries; no body
            // still leaves one entry. n goes in as the number of names and comes back as the
            // length to keep.
            names.resize(std::max<std::size_t>(listed, 1) * std::max<std::size_t>(listed, 1) + listed,
                         std::string(72, ' '));
            std::int32_t n = static_cast<std::int32_t>(listed), overflow = 0;
            RSRCOM(kListCapacity, names, n, overflow);
            names.resize(static_cast<std::size_t>(std::max(n, 0)));
        }
        put_texts("Body", names, status);
    } else if (action == "Pri+Mat+AdM+Ele+Fil" || action == "Pri+Mat+Pot+Ele+Fil" || action == "Pri+Mat+Tot+Ele+Fil") {
        std::vector<std::int32_t> elements;
        for (std::int32_t r = 1; r <= 6; ++r)
            for (std::int32_t c = 1; c <= 6; ++c) elements.push_back(10 * r + c);
        put_integers("Elem", elements, status);
    } else if (action == "Pri+Mat+AdM+Fre+Fil" || action == "Pri+Mat+Pot+Fre+Fil" || action == "Pri+Mat+Tot+Fre+Fil") {
        std::array<char, 72> code{}, first{}, second{};
        // The code stays blank for a single body. With several bodies it is taken from the text
        // chosen in the Body field, so that field has to be set before the frequencies are filled.
        code.fill(' ');
        if (multiple) {
            std::array<char, 72> body{};
            XSGTXT("Body", body, status);
            // Returning true with the status set marks the action as recognised but failed; false
            // would send it on to the illegal-action report.
            if (status != 0) return true;
            std::int32_t st = 0;
            RSBLST(std::string_view(body.data(), body.size()), code, first, second, st);
        }
        const std::string_view kind = third == "AdM"   ? response::kAddedMass
                                      : third == "Pot" ? response::kPotentialDamping
                                      : third == "Tot" ? response::kTotalDamping
                                                       : response::kViscousDamping;
        std::vector<float> frequencies(response::kMaxMatrixFrequencies);
        std::int32_t n = response::kMaxMatrixFrequencies, st = 0;
        RSMACK(std::string_view(code.data(), code.size()), kind, n, frequencies, st);
        // A failed read of the matrix frequencies is treated as no frequencies: the field gets an
        // empty list, and status then tells only whether that put succeeded.
        frequencies.resize(static_cast<std::size_t>(st == 0 ? std::max(n, 0) : 0));
        put_reals("Freq", frequencies, status);
    } else if (action == "Pri+RSp+MNm+Fil" || action == "Pri+RSp+SNm+Fil") {
        // Both fills offer the same numbers. RefNum is read back by print_spectra as a list for
        // the statistics, SinNum as the one number of a single spectrum.
        put_integers(third == "MNm" ? "RefNum" : "SinNum", numbers_of(names_of("FUN.NAM", "RES-SPC-AUTO")), status);
    } else if (action == "Pri+RVa+Nam+Fil") {
        put_texts("Name", names_of("TRC.NAM", " "), status);
    } else if (action == "Pri+RVa+Na2+Fil") {
        put_texts("Nam2", names_of("2TC.NAM", " "), status);
    } else if (action == "Pri+RVa+Dir+Fil" || action == "Pri+RVa+Di1+Fil" || action == "Pri+RVa+Di2+Fil") {
        // The key is built from the action itself: "Dir", "Di1" and "Di2" give WavDir, WavDi1 and
        // WavDi2, the keys print_variables reads. Renaming an action group would break that link.
        put_reals("Wav" + std::string(third), wave_directions(), status);
    } else if (action == "Pri+STR+Num+Fil") {
        put_integers("RefNum", numbers_of(names_of("FUN.NAM", "SHO-TRM-RESP")), status);
    } else if (action == "Pri+2ST+For+Fil") {
        std::vector<std::string> forces;
        for (std::int32_t k = 1; k <= 6; ++k) {
            std::string f = "EXCITATIONFORCE-" + std::to_string(k);
            // "EXCITATIONFORCE-1" has 17 characters and is padded to 20, so the six texts have
            // equal length.
            f.resize(20, ' ');
            forces.push_back(f);
        }
        put_texts("Forc", forces, status);
    } else if (action == "Pri+2ST+Spc+Fil" || action == "Pri+2ST+Spr+Fil") {
        response::DirectoryBracket bracket;
        if (bracket.switch_to(1) != 0) {
            status = 1;
            return true;
        }
        const bool spectra = third == "Spc";
        std::vector<std::string> names = names_of("FUN.NAM", spectra ? "WAV-SPC" : "WAV-SPR");
        // "NONE" goes last and only in the WAV-SPR list, so that list has an entry even when the
        // model holds none. The size test keeps the total within kListCapacity.
        if (!spectra && static_cast<std::int32_t>(names.size()) < kListCapacity) names.push_back("NONE");
        put_texts(spectra ? "WavSpc" : "WavSpr", names, status);
    } else if (action == "Pri+2ST+Dir+Fil") {
        put_reals("Dir", wave_directions(), status);
    } else if (action == "Pri+STS+RfR+Fil" || action == "Pri+STS+RfP+Fil" || action == "Pri+STS+RfD+Fil") {
        const std::string key = third == "RfR" ? "RefR" : third == "RfP" ? "RefP" : "RefD";
        put_integers(key, numbers_of(names_of("FUN.NAM", "RES-SPC-AUTO")), status);
    } else if (action == "Pri+SPP+Nam+Fil") {
        response::DirectoryBracket bracket;
        // The point names are read in directory 1, the directory print_points also works in; the
        // Wor fill below reads in the directory that is current at the call.
        if (bracket.switch_to(1) != 0) {
            status = 1;
            return true;
        }
        put_texts("Name", names_of("SPP.NAM", " "), status);
    } else if (action == "Pri+Wor+Nam+Fil") {
        put_texts("Name", names_of("WAC.NAM", " "), status);
    } else {
        return false;
    }
    return true;
}

// The values a selection read delivered: none for the answer 1 (no value under the
// key: nothing is selected); false, status 1, when the read failed.
template <typename T>
bool selected(std::vector<T>& out, std::int32_t n, std::int32_t& status) {
    if (status == 1) n = 0;
    else if (status != 0) {
        status = 1;
        return false;
    }
    // An empty selection leaves here as success with an empty list. The callers rely on that:
    // false makes them return at once, while an empty list makes them give their own refusal text.
    status = 0;
    out.resize(static_cast<std::size_t>(std::clamp(n, 0, kListCapacity)));
    return true;
}

// Reads a text vector; false when the read failed (status set).
bool texts_of(std::string_view key, std::vector<std::string>& out, std::int32_t length, std::int32_t& status) {
    // The entries are created with the length the caller asks for, 8 characters for the name
    // selections, before XSGTVC fills them.
    out.assign(kListCapacity, std::string(static_cast<std::size_t>(length), ' '));
    std::int32_t n = 0;
    XSGTVC(key, out, kListCapacity, n, status);
    return selected(out, n, status);
}
bool reals_of(std::string_view key, std::vector<float>& out, std::int32_t& status) {
    out.assign(kListCapacity, 0.0f);
    std::int32_t n = 0;
    XSGRVC(key, out, kListCapacity, n, status);
    return selected(out, n, status);
}

// "Pri+RCS+Acc" and "Pri+RSp+Acc".
void print_spectra(bool cross, std::int32_t destination, std::int32_t& status) {
    std::array<char, 30> choice{};
    XSGALT("Spec", choice, status);
    if (status != 0) {
        status = 1;
        return;
    }
    // Any other choice prints one spectrum: the number from SinNum is turned into a name, and the
    // name is printed to the destination. The destination is used on this path only; the
    // statistics go through the hook.
    if (trim_trailing(std::string_view(choice.data(), choice.size())) != "Spectrum Statistics") {
        std::int32_t number = 0;
        XSGINT("SinNum", number, status);
        if (status != 0) {
            status = 1;
            return;
        }
        std::array<char, 8> name{};
        std::int32_t st = 0;
        // The code 4 for cross and 5 for response spectra must be the same in both calls, since
        // the name made by the first is looked up by the second. The print is skipped when no name
        // could be made.
        RGENAM(cross ? 4 : 5, number, name, st);
        if (st == 0) QVPRFN(cross ? 4 : 5, destination, std::string_view(name.data(), name.size()), st);
        status = st == 0 ? 0 : 1;
        return;
    }
    std::vector<std::int32_t> numbers(kListCapacity);
    std::int32_t n = 0;
    XSGIVC("RefNum", numbers, kListCapacity, n, status);
    // The same reading of the answer as in selected: 1 means that nothing is chosen and leads to
    // the refusal below, any other non-zero code is a failure without a text.
    if (status == 1) n = 0;
    else if (status != 0) {
        status = 1;
        return;
    }
    if (n <= 0) {
        refuse(cross ? "No response cross spectra selected" : "No response spectra selected", status);
        return;
    }
    auto& print = hooks().spectra;
    if (!print) {
        not_available("The print of response and cross spectra", status);
        return;
    }
    const std::int32_t kind = cross ? 2 : 1;
    std::int32_t st = 0;
    // The opening phase must succeed before a number is tried; on failure the command ends without
    // phase 3.
    print(1, kind, 0, st);
    if (st != 0) {
        status = 1;
        return;
    }
    bool any = false;
    for (std::int32_t i = 0; i < n; ++i) {
        print(2, kind, numbers[static_cast<std::size_t>(i)], st);
        // One spectrum that fails does not stop the others. Statuses 0, 1, 0 for three numbers
        // leave any true, so the print is closed and the command succeeds; it fails only when no
        // number printed.
        any = any || st == 0;
    }
    if (any) print(3, kind, 0, st);
    status = any ? 0 : 1;
}

// "Pri+RVa+Acc".
void print_variables(float tolerance, std::int32_t& status) {
    std::array<char, 12> order_text{};
    XSGALT("Order", order_text, status);
    if (status != 0) {
        status = 1;
        return;
    }
    const std::string_view order_name = trim_trailing(std::string_view(order_text.data(), order_text.size()));
    // A text that is neither of the two orders gives 0 and is reported as an illegal action,
    // before a selection is read.
    const std::int32_t order = order_name == "First Order" ? 1 : order_name == "Second Order" ? 2 : 0;
    if (order == 0) {
        response::report_illegal_action("TVPRIF", "Pri+RVa+Acc");
        status = 1;
        return;
    }
    std::vector<std::string> names;
    std::vector<float> first, second;
    if (!texts_of(order == 1 ? "Name" : "Nam2", names, 8, status)) return;
    if (names.empty()) return refuse("No response variables selected", status);
    if (!reals_of(order == 1 ? "WavDir" : "WavDi1", first, status)) return;
    if (first.empty()) return refuse("No wave directions selected", status);
    if (order == 2) {
        if (!reals_of("WavDi2", second, status)) return;
        if (second.empty()) return refuse("No wave directions selected", status);
        // The hook is looked at only after the selections, so an empty selection is refused with
        // its own text even when the print is unbound.
        auto& print = hooks().second_order;
        if (!print) return not_available("The print of second order transfer functions", status);
        std::int32_t st = 0;
        print(1, "", 0, 0, st);
        if (st != 0) {
            status = 1;
            return;
        }
        bool any = false;
        // Every name is printed for every pair of directions: 2 names, 3 first and 4 second
        // directions make 24 calls. A failing call is passed over.
        for (const std::string& name : names)
            for (const float d1 : first)
                for (const float d2 : second) {
                    print(2, name, d1, d2, st);
                    any = any || st == 0;
                }
        if (any) print(3, "", 0, 0, st);
        status = any ? 0 : 1;
        return;
    }
    std::int32_t st = 0;
    TVPRVR(1, "", 0, 0, st);
    if (st != 0) {
        status = 1;
        return;
    }
    bool any = false, stopped = false;
    // Work space reused for every variable: RSTRIX writes the variable's own directions and Froude
    // numbers into it, and only the first ndir and nfr entries belong to the current name.
    std::vector<float> dirs(360), froudes(10000);
    for (const std::string& name : names) {
        if (stopped) break;
        std::int32_t ndir = 0, nfr = 0;
        RSTRIX(name, ndir, dirs, nfr, froudes, st);
        // A variable whose directions and Froude numbers cannot be read is passed over, and the
        // next name is tried.
        if (st != 0) continue;
        for (const float wanted : first) {
            // The position counts from 1, hence the at - 1 below. The print uses the stored
            // direction, not the wanted one: with the starting tolerance of 0.005, a wanted 45.0
            // that meets a stored 45.004 is printed as 45.004, the value the transfer function is
            // then read with.
            const std::int32_t at = QVFTOL(wanted, dirs, ndir, tolerance);
            if (at < 0) {
                // Each $ field is filled by the call that follows its line, the direction by
                // MSIREA and the name by MSITXT, so the order of these calls matters. A missing
                // direction is only reported; the other directions still print.
                MSGPUT("Wave direction $$$$G$$$ is not");
                MSIREA(wanted);
                MSGADD(1, "available for response variable");
                MSGADD(1, "$$$$$$$$");
                MSITXT(name);
                MSGPUT(" ");
                MSGUSE(1);
                continue;
            }
            for (std::int32_t f = 0; f < nfr; ++f) {
                TVPRVR(2, name, dirs[static_cast<std::size_t>(at - 1)], froudes[static_cast<std::size_t>(f)], st);
                if (st == 0) any = true;
                // TVPRVR answers -1 when its table cannot take a line. Further rows are pointless
                // then, so the flag ends the loops over Froude numbers, directions and names in
                // turn. Any other non-zero status skips just this combination.
                if (st == -1) {
                    stopped = true;
                    break;
                }
            }
            if (stopped) break;
        }
    }
    // The table is closed only when something was printed, also after a stop. Rows already written
    // keep the status at 0.
    if (any) TVPRVR(3, "", 0, 0, st);
    status = any ? 0 : 1;
}

// "Pri+SPP+Acc".
void print_points(std::int32_t& status) {
    // Declared ahead of everything else so that directory 1 stays current through all the RSPSPP
    // calls, and the caller's directory returns on each early exit as well.
    response::DirectoryBracket bracket;
    if (bracket.switch_to(1) != 0) {
        status = 1;
        return;
    }
    std::vector<std::string> names;
    if (!texts_of("Name", names, 8, status)) return;
    if (names.empty()) return refuse("No specific points selected", status);
    std::int32_t st = 0;
    RSPSPP(1, "", st);
    if (st != 0) {
        status = 1;
        return;
    }
    bool any = false;
    for (const std::string& name : names) {
        RSPSPP(2, name, st);
        if (st == 0) any = true;
        // A -1 ends the loop only once a point has been printed. For the statuses -1, 0, -1 the
        // first is passed over, the second prints and the third stops.
        if (st == -1 && any) break;
    }
    if (any) RSPSPP(3, "", st);
    status = any ? 0 : 1;
}

// "Pri+Wor+Acc".
void print_workability(std::int32_t& status) {
    std::vector<std::string> names;
    if (!texts_of("Name", names, 8, status)) return;
    if (names.empty()) return refuse("No workability analysis selected", status);
    auto& print = hooks().workability;
    if (!print) return not_available("The workability print", status);
    bool any = false;
    for (const std::string& name : names) {
        // This hook has no opening or closing phase: each analysis is a print of its own, with a
        // fresh status, and one success is enough for the command.
        std::int32_t st = 0;
        print(name, st);
        any = any || st == 0;
    }
    status = any ? 0 : 1;
}

}  // namespace

namespace fatigue_reports {
// Replaces the whole set, so a second call also drops hooks bound earlier whose members are empty
// in the new one. Modules that bind separately would undo each other.
void bind_response_print_hooks(ResponsePrintHooks h) { hooks() = std::move(h); }
}  // namespace fatigue_reports

// Reads the settings, then hands the action to the first branch that knows it: overviews and data
// sets by their first seven characters, then updates, list fills and accepts by their full text.
// Each branch works on a local status, which is reduced to 0 or 1 at the end.
void TVPRIF(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    response::DirectoryBracket bracket;
    // These starting values stand unless the three setting reads below change them.
    std::int32_t destination = 1, multiple = 0;
    float tolerance = 0.005f;
    HXGEIC("PRINT DESTIN", destination);
    HXGERC("TOLER DIR DEG", tolerance);
    HXGEIC("MULTIPLE BODY", multiple);
    const std::string_view action = trim_trailing(ACTION);
    const std::string_view head = action.substr(0, std::min<std::size_t>(action.size(), 7));
    std::int32_t status = 0;
    // A print whose lines are not in the print file (a file that cannot be made or
    // written, said by the print module) fails its command, before the command is done.
    const services::PrintCommandCheck check;
    // Only actions that write print lines are held to the print-file check; updates and fills are
    // not. The size test comes first because the position size - 4 would wrap round for a shorter
    // action.
    const bool prints = head == "Pri+Ovv" || head == "Pri+Dat" || head == "Pri+Sup" ||
                        (action.size() > 4 && action.substr(action.size() - 4) == "+Acc");
    if (head == "Pri+Ovv") {
        RSPOVW(response::action_group(action, 9), status);
    } else if (head == "Pri+Dat" || head == "Pri+Sup") {
        RSPSUP(response::action_group(action, 5), status);
    } else if (update(action, multiple == 1, status) || fill(action, multiple == 1, status)) {
        // update is asked first and fill only when it declines, so one of them at most handles the
        // action.
        if (status != 0) status = 1;
    } else if (action == "Pri+RCS+Acc" || action == "Pri+RSp+Acc") {
        print_spectra(action == "Pri+RCS+Acc", destination, status);
    } else if (action == "Pri+RVa+Acc") {
        print_variables(tolerance, status);
    } else if (action == "Pri+SPP+Acc") {
        print_points(status);
    } else if (action == "Pri+Wor+Acc") {
        print_workability(status);
    } else {
        response::report_illegal_action("TVPRIF", ACTION);
        status = 1;
    }
    // Asked last, after the print has returned, and only of a print that succeeded: a print that
    // already failed keeps its failure.
    if (prints && status == 0 && !check.done()) status = 1;
    STATUS = status == 0 ? 0 : 1;
}
