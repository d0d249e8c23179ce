// fatigue/commands/long_term_definitions.cpp
//
// TVDFPA: entry, dispatch and the five long-term dialogs. The probability and
// return-period lists are validated (cut to five, equal values removed, sorted)
// before any switch, flag or count is changed, so that a refused accept leaves the
// definition as it was.
#include "fatigue/commands/long_term_definitions.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "fatigue/commands/command_support.hpp"
#include "fatigue/commands/load_case_definitions.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/state_refusal.hpp"
#include "framecheck/frame/module_frame.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace fatigue_commands {
namespace {

// Moves the long-term response settings between the dialog fields and the run state, with an
// update and an accept for each dialog, and keeps the application flags in step with them. The
// entry routine refuses every action while the model directory is closed, then picks a handler by
// the action text. Both list dialogs share one accept: it reads the fields, has the list
// validated, stores the definition and calls the export command last, because without a bound
// command the flags follow the switch just stored.
VtfExportCommand& vtf_export() {
    static VtfExportCommand c;
    return c;
}

// Reads a choice into a 40-character blank field and trims it, so that callers can compare it with
// plain literals; the longest one compared here, "Individual wave directions", takes 26. The
// accepts go by the text, not by the status: a text that matches no choice leaves the setting
// alone.
std::string alternative_of(std::string_view key, std::int32_t& status) {
    std::string v(40, ' ');
    XSGALT(key, v, status);
    return trimmed(v);
}

void put_alternative(std::string_view key, std::string_view value) {
    std::int32_t st = 0;
    XSPALT(key, value, st);
}

using fatigue::is_on;
using fatigue::logical_word;

// ---- Weibull parameters --------------------------------------------------------------

void weibull_update() {
    put_alternative("WeiPar", fatigue::run_state().WBLOPT == 1 ? "On" : "Off");
}

void weibull_accept() {
    std::int32_t st = 0;
    const std::string v = alternative_of("WeiPar", st);
    // WBLOPT is a plain 1 or 0, not one of the logical words that is_on and logical_word handle.
    if (v == "On") fatigue::run_state().WBLOPT = 1;
    else if (v == "Off") fatigue::run_state().WBLOPT = 0;
}

// ---- The list validation ---------------------------------------------------------------

struct ListKind {
    bool probabilities;        // exponents (integers) or return periods (reals)
    std::string_view heading, noun, input_text, valid_text;
    std::initializer_list<std::string_view> flags;
};

const ListKind kProbabilities{true, "Long Term Probabilities:", "The probability exponents",
                              "Input probability exponents:", "Valid probability exponents:",
                              {"DefLtrPrb", "PriLtrPrb"}};
const ListKind kReturnPeriods{false, "Long Term Return Periods:", "The return periods", "Input return periods:",
                              "Valid return periods:", {"DefLtrRtn", "PriLtrRtn"}};

void add_value(const ListKind& kind, double v) {
    if (kind.probabilities) MSGINT(1, static_cast<std::int32_t>(v));
    else MSILFT(1, static_cast<float>(v), "Pretty", 6);
}

bool equal(const ListKind& kind, double a, double b) {
    return kind.probabilities ? a == b : std::fabs(a - b) < 0.001;
}

// The outcome of a validation: status 0 or 1, the list and its count.
struct Validated {
    std::int32_t status = 0;
    bool empty = false;        // no value given: the switch goes off
    std::int32_t count = 0;
    std::array<double, 5> values{};
};

// Works on a copy and touches no run state, only the message output, so the caller can still
// refuse. It returns early for an empty list or a failed read; otherwise it cuts, sorts and thins
// the list, then reports what was entered and what was kept.
Validated validate(const ListKind& kind, std::int32_t read_status, std::vector<double> values) {
    Validated out;
    std::int32_t n = static_cast<std::int32_t>(values.size());
    const std::int32_t read = n;
    bool changed = false;
    // Status -3 only adds its message here. It is still non-zero at the general status test
    // further down, so the accept ends refused, unlike a list of more than five values read with
    // status 0, which is cut.
    if (read_status == -3) {
        MSGPUT(kind.heading);
        MSGADD(1, "Too many values specified.");
        MSGINT(1, 5);
        MSGADD(1, "values allowed.");
        MSGUSE(1);
    }
    // No input is not an error: the status stays 0, and the empty mark tells the caller to switch
    // this list off. This test must precede the general one, which would refuse status 1.
    if (read_status == 1) {
        MSGPUT(kind.heading);
        MSGADD(1, "No values have been specified.");
        MSGUSE(0);
        out.empty = true;
        return out;
    }
    if (n > 5) {
        MSGPUT(kind.heading);
        MSGADD(1, "Too many values specified.");
        MSGINT(1, 5);
        MSGADD(1, "values allowed. Exceeding values");
        MSGADD(1, "are discarded.");
        MSGUSE(0);
        changed = true;
    }
    if (read_status != 0 || n <= 0) {
        MSGPUT("TVDFPA Error from WenLox  STATUS: $$$$$$$$");
        MSIINT(read_status);
        MSGUSE(2);
        out.status = 1;
        return out;
    }
    n = std::min(n, 5);
    std::array<double, 5> v{};
    for (std::int32_t k = 0; k < n; ++k) v[static_cast<std::size_t>(k)] = values[static_cast<std::size_t>(k)];
    bool equal_reported = false, swapped = false;
    // An insertion sort that also drops duplicates. Each removal shortens the list and restarts
    // the pass. For 8, 3, 8 the first two swap to 3, 8, 8; the last then equals the second and is
    // removed, n becomes 2, and the next pass finds 3, 8 in order.
    for (bool again = true; again;) {
        again = false;
        // Cleared on each restart, so it reports swaps of the last pass only. After a removal the
        // changed flag is already set, which still brings out the comparison of input and valid
        // values.
        swapped = false;
        for (std::int32_t i = 1; i < n && !again; ++i) {
            for (std::int32_t k = 0; k < i; ++k) {
                auto& vk = v[static_cast<std::size_t>(k)];
                auto& vi = v[static_cast<std::size_t>(i)];
                if (equal(kind, vk, vi)) {
                    // Closes the gap and puts zero in the last place, so places past n hold zero
                    // and all five can be copied into the definition later.
                    for (std::int32_t m = i; m + 1 < 5; ++m) v[static_cast<std::size_t>(m)] = v[static_cast<std::size_t>(m + 1)];
                    v[4] = 0.0;
                    --n;
                    if (!equal_reported) {
                        MSGPUT(kind.heading);
                        MSGADD(1, kind.noun);
                        MSGADD(1, "must be different. Equal");
                        MSGADD(1, "values are discarded");
                        MSGUSE(0);
                        equal_reported = true;
                    }
                    changed = true;
                    // With one value left there is nothing more to compare, and the loop ends.
                    again = n >= 2;
                    break;
                }
                if (vk > vi) {
                    std::swap(vk, vi);
                    swapped = true;
                }
            }
        }
    }
    if (swapped) {
        MSGPUT(kind.heading);
        MSGADD(1, std::string(kind.noun) + " have");
        MSGADD(1, "been sorted in increasing order.");
        MSGUSE(0);
        changed = true;
    }
    out.values = v;
    // The list is in increasing order, so a zero or negative value stands first. The result is
    // then a count of 0 with status 0, and no value list is printed: 0, 3 gives count 0, not 1.
    if (v[0] <= 0.0) {
        out.count = 0;
        return out;
    }
    std::int32_t count = 0;
    while (count < n && v[static_cast<std::size_t>(count)] > 0.0) ++count;
    out.count = count;
    MSGPUT(kind.heading);
    // The entered values are listed beside the kept ones only when they differ. They come from the
    // untouched argument up to the original count, so discarded values and the original order are
    // shown.
    if (count < read || changed) {
        MSGADD(1, kind.input_text);
        for (std::int32_t k = 0; k < read; ++k) add_value(kind, values[static_cast<std::size_t>(k)]);
        MSGPUT(" ");
        MSGADD(kind.probabilities ? 25 : 26, kind.valid_text);
    } else {
        MSGADD(1, kind.valid_text);
    }
    for (std::int32_t k = 0; k < count; ++k) add_value(kind, v[static_cast<std::size_t>(k)]);
    MSGUSE(0);
    return out;
}

// ---- Probability levels and return periods --------------------------------------------

void probability_update() {
    auto& lt = fatigue::run_state().long_term;
    const bool on = is_on(lt.ProbabilityOn);
    put_alternative("LTPPar", on ? "On" : "Off");
    // The flags need both the switch and a stored value; the shared accept applies the same rule.
    set_flags({"DefLtrPrb", "PriLtrPrb"}, on && lt.ProbabilityCount != 0);
    std::int32_t st = 0, nout = 0;
    if (lt.ProbabilityCount == 0) {
        XSPTVL("Prob", st);
    } else {
        // The clamp keeps a stored count outside 0 to 5 from reading past the five stored
        // exponents.
        XSPIVC("Prob", lt.ProbabilityExponents, std::clamp(lt.ProbabilityCount, 0, 5), nout, st);
    }
    put_alternative("LTPFitMtd", is_on(lt.ProbabilityWeibullFit) ? "Weibull fit" : "Numerical fit");
}

void return_period_update() {
    auto& lt = fatigue::run_state().long_term;
    const bool on = is_on(lt.ReturnPeriodOn);
    put_alternative("LTRPar", on ? "On" : "Off");
    set_flags({"DefLtrRtn", "PriLtrRtn"}, on && lt.ReturnPeriodCount != 0);
    std::int32_t st = 0, nout = 0;
    // Unlike the exponents, an empty list makes no call here, so the RetPrd field is not touched.
    if (lt.ReturnPeriodCount != 0) XSPRVC("RetPrd", lt.ReturnPeriods, std::clamp(lt.ReturnPeriodCount, 0, 5), nout, st);
    put_alternative("LTRFitMtd", is_on(lt.ReturnPeriodWeibullFit) ? "Weibull fit" : "Numerical fit");
}

// The accept of either list dialog.
void list_accept(const ListKind& kind, std::string_view action, std::int32_t& status) {
    auto& rs = fatigue::run_state();
    auto& lt = rs.long_term;
    std::int32_t st = 0;
    const std::string onoff = alternative_of(kind.probabilities ? "LTPPar" : "LTRPar", st);
    // The references choose the members of this dialog once; the other dialog's switch is needed
    // because both share LongTermOn.
    auto& this_on = kind.probabilities ? lt.ProbabilityOn : lt.ReturnPeriodOn;
    auto& other_on = kind.probabilities ? lt.ReturnPeriodOn : lt.ProbabilityOn;
    auto& fit = kind.probabilities ? lt.ProbabilityWeibullFit : lt.ReturnPeriodWeibullFit;
    auto& count = kind.probabilities ? lt.ProbabilityCount : lt.ReturnPeriodCount;
    if (onoff == "Off") {
        rs.LongTermRequested = false;
        this_on = fatigue::kFalseWord;
        // LongTermOn falls only when neither list is on. The stored values, count and fit method
        // are kept, so switching on again can show them.
        if (!is_on(other_on)) lt.LongTermOn = fatigue::kFalseWord;
        set_flags(kind.flags, false);
        call_vtf_export(action);
        return;
    }
    if (onoff != "On") return;

    // Everything is read and validated before the definition changes.
    const std::string method = alternative_of(kind.probabilities ? "LTPFitMtd" : "LTRFitMtd", st);
    // Levels wait in a local until the list is accepted, so a refusal further down does not change
    // the stored figure. A failed read puts 10 in its place and the accept goes on.
    std::int32_t levels = lt.ExceedanceLevels;
    if (kind.probabilities) {
        std::int32_t v = 0;
        XSGINT("DefLtrExcLev", v, st);
        if (st == 0) {
            levels = v;
        } else {
            MSGPUT("Long Term Exceedance levels:");
            MSGADD(1, "Erroneous input value: ");
            MSGINT(0, v);
            MSGADD(0, " . Default value = 10 is applied.");
            MSGUSE(0);
            levels = 10;
        }
    }
    std::vector<double> values;
    std::int32_t n = 0, read_status = 0;
    if (kind.probabilities) {
        std::vector<std::int32_t> area(100, 0);
        XSGIVC("Prob", area, 100, n, read_status);
        // The returned count is held to the size of the buffer before it is used as an index
        // limit. The values go into doubles, which hold 32-bit integers and floats exactly, so
        // both kinds share one validation.
        n = std::clamp(n, 0, 100);
        for (std::int32_t k = 0; k < n; ++k) values.push_back(area[static_cast<std::size_t>(k)]);
    } else {
        std::vector<float> area(1100, 0.0f);
        XSGRVC("RetPrd", area, 1100, n, read_status);
        n = std::clamp(n, 0, 1100);
        for (std::int32_t k = 0; k < n; ++k) values.push_back(area[static_cast<std::size_t>(k)]);
    }
    // Nothing in the run state has changed on this path yet. Keep new assignments below the
    // refusal, or a refused accept would leave a half-changed definition.
    const Validated v = validate(kind, read_status, values);
    if (v.status != 0) {
        status = 1;
        return;
    }
    // The definition.
    fit = logical_word(method == "Weibull fit");
    if (kind.probabilities) lt.ExceedanceLevels = levels;
    if (v.empty) {
        count = 0;
        rs.LongTermRequested = false;
        this_on = fatigue::kFalseWord;
        // The fit method just stored survives an empty list only while the other list is on.
        if (!is_on(other_on)) {
            lt.LongTermOn = fatigue::kFalseWord;
            fit = fatigue::kFalseWord;
        }
        set_flags(kind.flags, false);
        call_vtf_export(action);
        return;
    }
    rs.LongTermRequested = true;
    lt.LongTermOn = fatigue::kTrueWord;
    this_on = fatigue::kTrueWord;
    // All five places are written, not just the counted ones, so older values past the new count
    // are overwritten with zero.
    for (std::size_t k = 0; k < 5; ++k) {
        if (kind.probabilities) lt.ProbabilityExponents[k] = static_cast<std::int32_t>(v.values[k]);
        else lt.ReturnPeriods[k] = static_cast<float>(v.values[k]);
    }
    count = v.count;
    // A list can be on with a count of 0, when its smallest value was not positive; the flags are
    // then cleared although the switch is on.
    set_flags(kind.flags, v.count > 0);
    call_vtf_export(action);
}

// ---- Long-term stress components and amplitudes ---------------------------------------

void stress_update() {
    auto& rs = fatigue::run_state();
    auto& lt = rs.long_term;
    put_alternative("LTSPar", rs.LTSON ? "On" : "Off");
    put_alternative("DefLngTrmStrScf", is_on(lt.ApplyScf) ? "Scf Yes" : "Scf No");
    put_alternative("DefLngTrmStrSys", is_on(lt.GlobalSystem) ? "Global" : "Local");
    // Static stress shows as included only while the static load case is on too, since that case
    // can be switched off after this setting was stored.
    put_alternative("DefLngTrmStrSta",
                    is_on(lt.IncludeStatic) && is_on(rs.StaticLoadCaseOn) ? "Static Yes" : "Static No");
}

void stress_accept() {
    auto& rs = fatigue::run_state();
    auto& lt = rs.long_term;
    std::int32_t st = 0;
    const std::string onoff = alternative_of("LTSPar", st);
    if (onoff == "Off") {
        // Only the switch and the component count are reset; the SCF, system and static choices
        // stay for the next time.
        rs.LTSON = false;
        lt.LongTermComponentCount = 0;
        return;
    }
    if (onoff != "On") return;
    const std::string scf = alternative_of("DefLngTrmStrScf", st);
    if (scf == "Scf No") lt.ApplyScf = fatigue::kFalseWord;
    else if (scf == "Scf Yes") lt.ApplyScf = fatigue::kTrueWord;
    const std::string sys = alternative_of("DefLngTrmStrSys", st);
    if (sys == "Global") lt.GlobalSystem = fatigue::kTrueWord;
    else if (sys == "Local") lt.GlobalSystem = fatigue::kFalseWord;
    const std::string sta = alternative_of("DefLngTrmStrSta", st);
    if (sta == "Static Yes") {
        if (is_on(rs.StaticLoadCaseOn)) {
            lt.IncludeStatic = fatigue::kTrueWord;
        } else {
            lt.IncludeStatic = fatigue::kFalseWord;
            // The request cannot be met without a static load case, so the field is set back to
            // show what was stored.
            put_alternative("DefLngTrmStrSta", "Static No");
        }
    } else if (sta == "Static No") {
        lt.IncludeStatic = fatigue::kFalseWord;
    }
    rs.LTSON = true;

    std::vector<std::string> texts(10, std::string(3, ' '));
    std::int32_t n = 0;
    XSGTVC("DefLngTrmStrInp", texts, 10, n, st);
    // Status -5 is accepted like 0 as long as at least one text came back. Otherwise Sp1 is stored
    // with index 1, so switched-on long-term stress has at least one component.
    if ((st != 0 && st != -5) || n <= 0) {
        MSGPUT("Define Long Term Stress:");
        MSGADD(1, "No stress component is selected.");
        MSGADD(1, "Default component Sp1 is applied.");
        MSGUSE(0);
        lt.LongTermComponentCount = 1;
        lt.LongTermComponents.assign("Sp1", 0);
        lt.LongTermComponentIndex[0] = 1;
        return;
    }
    n = std::min(n, 10);
    lt.LongTermComponentCount = n;
    for (std::int32_t k = 0; k < n; ++k) {
        std::string t = texts[static_cast<std::size_t>(k)];
        t.resize(3, ' ');
        // Brings the text to the table's spelling, one capital and two small letters. The casts
        // matter because toupper and tolower are undefined for negative char values.
        t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
        t[1] = static_cast<char>(std::tolower(static_cast<unsigned char>(t[1])));
        t[2] = static_cast<char>(std::tolower(static_cast<unsigned char>(t[2])));
        for (std::int32_t p = 0; p < 10; ++p) {
            const ComponentName& c = kComponentTable[p];
            if (t == c.canonical || t == c.alternative) {
                // The index counts from 1. An alternative is replaced by its canonical name before
                // storing: "SYX" becomes "Syx", matches the sixth entry and is stored as "Sxy"
                // with index 6.
                lt.LongTermComponentIndex[static_cast<std::size_t>(k)] = p + 1;
                if (t == c.alternative) t = std::string(c.canonical);
                break;
            }
        }
        lt.LongTermComponents.assign(t, static_cast<std::size_t>(k));
    }
}

void amplitude_update() {
    put_alternative("DefLngTrmStrAmp", is_on(fatigue::run_state().long_term.MaxOverDirections)
                                           ? "Max all wave directions"
                                           : "Individual wave directions");
}

void amplitude_accept() {
    std::int32_t st = 0;
    const std::string v = alternative_of("DefLngTrmStrAmp", st);
    auto& lt = fatigue::run_state().long_term;
    if (v == "Individual wave directions") lt.MaxOverDirections = fatigue::kFalseWord;
    else if (v == "Max all wave directions") lt.MaxOverDirections = fatigue::kTrueWord;
}

}  // namespace

// One call carries the whole list, and the direction lies in the list name. The status is dropped,
// so a failure does not reach the accept.
void set_flags(std::initializer_list<std::string_view> flags, bool on) {
    std::vector<std::string> texts;
    for (std::string_view f : flags) texts.emplace_back(f);
    std::int32_t nout = 0, st = 0;
    XSAPST(on ? "SetAppFlag" : "ClrAppFlag", texts, static_cast<std::int32_t>(texts.size()), nout, st);
}

// Replaces the command held so far. Binding an empty function brings back the plain flag setting,
// since the call tests for a target.
void bind_vtf_export(VtfExportCommand command) { vtf_export() = std::move(command); }

void call_vtf_export(std::string_view action) {
    // The command's status ends here: a failing export does not change the status of the accept
    // that called it.
    std::int32_t own = 0;
    if (vtf_export()) {
        vtf_export()(action, own);
        return;
    }
    set_flags({"DefVtfLtr", "PriVtfLtr"}, fatigue::is_on(fatigue::run_state().long_term.LongTermOn));
}

}  // namespace fatigue_commands

void TVDFPA(std::string_view ACTION, std::int32_t& STATUS) {
    using namespace fatigue_commands;
    STATUS = 0;
    if (!model_directory_open()) {
        MSGPUT("WARNING - The database containing the BXN file");
        MSGADD(1, "data has not been opened. Use commands");
        MSGADD(1, "FILE OPEN and FILE TRANSFER to read .BXN file.");
        MSGUSE(2);
        fatigue::refuse_in_model_state();
        STATUS = 1;
        return;
    }
    {
        // The superelement check only reports: the definitions go on.
        response::DirectoryBracket bracket;
        if (bracket.switch_to(kModelDirectory) == 0) {
            std::int32_t check = 0;
            QVCHSE(check);
        }
    }
    // Action texts are compared without surrounding blanks. Only the two list accepts and the
    // Def+THD and Def+FET branches receive STATUS; after the others it keeps the 0 set at entry.
    // Those two branches match on the first seven characters and leave the rest of the text to
    // their handlers.
    const std::string action = trimmed(ACTION);
    if (action == "Def+Wei+Par+Upd") weibull_update();
    else if (action == "Def+LTP+Par+Upd") probability_update();
    else if (action == "Def+LTR+Par+Upd") return_period_update();
    else if (action == "Def+LTS+Par+Upd") stress_update();
    else if (action == "Def+LTA+Par+Upd") amplitude_update();
    else if (action == "Def+Wid+Ban+Upd") wide_band_update();
    else if (action == "Def+Sta+Str+Upd") static_case_update();
    else if (action == "Def+Wei+Par+Acc") weibull_accept();
    else if (action == "Def+LTP+Par+Acc") list_accept(kProbabilities, ACTION, STATUS);
    else if (action == "Def+LTR+Par+Acc") list_accept(kReturnPeriods, ACTION, STATUS);
    else if (action == "Def+LTS+Par+Acc") stress_accept();
    else if (action == "Def+LTA+Par+Acc") amplitude_accept();
    else if (action == "Def+Wid+Ban+Acc") wide_band_accept();
    else if (action == "Def+Sta+Str+Acc") static_case_accept();
    else if (action.substr(0, 7) == "Def+THD") damage_to_file(ACTION, STATUS);
    else if (action.substr(0, 7) == "Def+FET") fatigue_time(action, STATUS);
    else {
        MSGPUT("Callback to TVDFPA is illegal. Action code:");
        MSGPUT(action);
        MSGUSE(3);
        STATUS = 1;
    }
}
