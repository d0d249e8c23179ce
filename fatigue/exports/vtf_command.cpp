// fatigue/exports/vtf_command.cpp
//
// TVDVTF: the dialog updates, the Define and the Print of the VTF output.
#include "fatigue/exports/vtf_command.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "fatigue/commands/command_support.hpp"
#include "fatigue/commands/list_fills.hpp"
#include "fatigue/commands/run_lists.hpp"
#include "fatigue/engine/run_environment.hpp"
#include "fatigue/engine/run_record.hpp"
#include "fatigue/engine/run_state_keeper.hpp"
#include "fatigue/exports/vtf_driver.hpp"
#include "fatigue/exports/dialog_support.hpp"
#include "fatigue/exports/vtf_file.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/reports/add_fatigues.hpp"
#include "fatigue/reports/report_support.hpp"
#include "platform/sys/system.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/environment/file_helpers.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using fatigue_exports::set_app_names;
using fatigue_exports::upper_text;
using fatigue::is_on;
using fatigue::logical_word;
using fatigue_reports::Field;
using fatigue_reports::field;
using fatigue_reports::padded;
using fatigue_reports::right_adjusted;
using fatigue_reports::rtrim;
using fatigue_reports::trim;

// The entries pair by index with kLongTermCodes, so a new name needs its code at the same place:
// WEIBULL SCALE is at index 7 and gets code 4. The parameter list read in long_term has room for
// these eleven names.
constexpr std::string_view kLongTermNames[] = {"MAX STRESS",        "MIN STRESS",    "STRESS AMPLITUDE",
                                               "PEAK FACTOR",       "RETURN PERIOD", "PROBABILITY LEVEL",
                                               "EXCEEDANCE",        "WEIBULL SCALE", "WEIBULL SHAPE",
                                               "STATIC STRESS",     "MAX AMPLITUDE POINT"};
constexpr std::int32_t kLongTermCodes[] = {18, 19, 20, 21, 22, 23, 24, 4, 5, 25, 26};

// Compares without regard to case or outer blanks. The result 0 means that the name is unknown,
// and callers test for it, so 0 must not become the code of a parameter.
std::int32_t parameter_code(std::string_view name) {
    const std::string u = trim(upper_text(name));
    for (std::size_t i = 0; i < std::size(kLongTermNames); ++i)
        if (kLongTermNames[i] == u) return kLongTermCodes[i];
    return 0;
}

// The choice of an accept, recorded only when the accept is not refused.
struct Choice {
    // A working copy of the recorded options. The steps of an accept change it freely, and the run
    // state sees the changes only through record().
    fatigue::VtfOutputOptions v;
    fatigue::FixedText<3> component;      // the run state's current long-term component
    float exponent = 0.0f, period = 0.0f; // the VTF probability exponent and return period
    std::vector<std::string> components;  // the long-term components of a Print
    std::vector<std::string> runs;        // the runs of a Print
    bool file = false;                    // the VTF file settings are set
    std::string name, extension;
};

// Starts from what is recorded, so options that an accept does not touch keep their earlier
// values. The component and run lists begin empty and file begins false.
Choice current_choice() {
    const fatigue::RunStateCommon& s = fatigue::run_state();
    Choice c;
    c.v = s.vtf;
    c.component = s.LTSCMP;
    c.exponent = s.long_term.VtfProbabilityExponent;
    c.period = s.long_term.VtfReturnPeriod;
    return c;
}

void record(const Choice& c) {
    fatigue::RunStateCommon& s = fatigue::run_state();
    s.vtf = c.v;
    s.LTSCMP = c.component;
    s.long_term.VtfProbabilityExponent = c.exponent;
    s.long_term.VtfReturnPeriod = c.period;
    // Skipped unless read_file filled in the name, so recording a switched-off or restored choice
    // leaves the stored file settings alone. The name goes to two settings; print_update fills the
    // dialog from the usage factor one.
    if (c.file) {
        HXCHTC("VTF FIL PRFX", " ");
        HXCHTC("VTF FIL NAME", c.name);
        HXCHTC("VTF FIL EXT ", c.extension);
        HXCHTC("VTF FIL NAME USAGE FACTOR", c.name);
    }
}

// Clears the seven kind flags and nothing else: the output switch, the parameter code and the
// direction keep their values, and callers reset those themselves where needed.
void clear_kinds(fatigue::VtfOutputOptions& v) {
    v.elementResults = v.pointResults = v.accumulatedDamage = v.partDamage = v.partDamageByDirection =
        v.partDamageBySeaState = v.longTermResponse = logical_word(false);
}

// How a step of an accept ends: the accept goes on, it is refused (status 1, nothing
// recorded), or the choice is cancelled with a message (status 0: a Define records
// the cleared choice, a Print writes nothing).
enum class Outcome { kGo, kRefused, kCancelled };

// One call of the routine: the dialog, its prefix and the direction list it offers.
class Call {
public:
    // status_ refers to the caller's variable, so a step that refuses sets it directly and then
    // only has to return.
    Call(std::string_view action, std::int32_t& status) : action_(action), status_(status) {}
    void run();

private:
    // A plain substring test. Since several parts can match the same action, the order of the
    // tests in run() decides which branch it takes.
    bool has(std::string_view part) const { return action_.find(part) != std::string::npos; }
    // Reads an alternative of the current dialog by suffix: "Res" becomes DefVtfRes or PriVtfRes.
    // An empty suffix reads the field named by the prefix alone.
    std::string alt(std::string_view suffix, std::int32_t& st) const {
        std::string t(40, ' ');
        XSGALT(prefix_ + std::string(suffix), t, st);
        return trim(t);
    }
    // The status report: the pending lines at severity 2, a new try, the toolkit
    // error with its status; the accept is refused.
    void report(std::initializer_list<std::string_view> lines, std::int32_t st) {
        // The first line opens the message and the others continue it. With an empty list only the
        // status error is issued, which suits a caller that has already put its own messages.
        bool first = true;
        for (std::string_view l : lines) {
            if (first) MSGPUT(l);
            else MSGADD(1, l);
            first = false;
        }
        if (!first) MSGUSE(2);
        XSNEWT(1);
        MSGPUT("TVDVTF Error from WenLox  STATUS: $$$$$$$$");
        MSIINT(st);
        MSGUSE(2);
        status_ = 1;
    }
    void environment_for_choice();
    void direction_list(std::vector<float>& radians, std::vector<float>& probabilities) const;
    void direction_branch();
    void dialog_update();
    void run_list_update();
    void print_update();
    void accept();
    bool read_runs(Choice& c);
    bool read_file(Choice& c);
    void element_results(Choice& c);
    bool long_term(Choice& c);
    Outcome point_results(Choice& c);
    Outcome part_by_direction(Choice& c);
    Outcome part_by_sea_state(Choice& c);
    void direction_not_valid(bool accept, float given, std::initializer_list<const char*> reason);
    bool empty_lists(bool sea_states);
    void print_loop(const Choice& c);

    std::string action_;
    std::int32_t& status_;
    bool define_ = true;
    std::string prefix_ = "DefVtf";
    std::string run_;   // the run of a Print (first of its list)
};

// The wave environment the choice is checked against: the Print's run, or the
// model's wave data for a Define.
void Call::environment_for_choice() {
    fatigue::RunStateCommon& s = fatigue::run_state();
    std::int32_t enverr = 0, st = 0;
    if (define_) {
        TVGENV("NON", 0, enverr, st);
        return;
    }
    // The Print's run is made current only for this call and the old name is put back at once, so
    // the rest of the accept sees the run state's own run name. run_ must already hold the first
    // chosen run, which read_runs takes care of.
    const auto saved = s.RUNNAM;
    s.RUNNAM.assign(right_adjusted(run_, 8));
    TVGENV("GET", 0, enverr, st);
    s.RUNNAM = saved;
}

// The direction list of a choice: the run's directions with probability (Print) or
// every direction of the wave environment with its probability (Define).
void Call::direction_list(std::vector<float>& radians, std::vector<float>& probabilities) const {
    const fatigue::RunStateCommon& s = fatigue::run_state();
    fatigue::RunEnvironment& env = fatigue::run_environment();
    radians.clear();
    probabilities.clear();
    // An environment that is not valid leaves both lists empty; callers have to cope with that.
    if (!env.valid) return;
    if (define_) {
        // Both loops count from 1, and list entry k - 1 belongs to number k. The numbers mean
        // different things: a Define counts every direction of the wave environment, zero
        // probability included, while a Print counts the NPDIR directions of the run.
        for (std::int32_t d = 1; d <= s.NWDIR; ++d) {
            radians.push_back(env.DirAngle(d));
            probabilities.push_back(env.DirProb(d));
        }
    } else {
        for (std::int32_t k = 1; k <= s.NPDIR; ++k) {
            radians.push_back(env.ProbDirAngle(k));
            probabilities.push_back(env.ProbDirProb(k));
        }
    }
}

// The empty-list check of the part damages: no directions with probability or no
// wave statistics. True (and the accept refused) when either is missing.
bool Call::empty_lists(bool sea_states) {
    const fatigue::RunStateCommon& s = fatigue::run_state();
    const bool directions = s.NPDIR > 0, statistics = s.NCELL > 0;
    if (directions && statistics) return false;
    // Three cases share the message: no directions, no statistics, or neither. sea_states changes
    // the wording only; the test is the same for both part damages.
    MSGPUT(define_ ? "Define" : "Print");
    MSGADD(1, "part damage to VTF file:");
    MSGADD(1, sea_states ? "Empty wave direction and sea state lists" : "Empty wave direction list");
    if (!directions && statistics) {
        MSGPUT("No wave probabilities");
        MSGADD(1, "assigned");
    } else if (!directions) {
        MSGPUT("No wave probabilities and");
        MSGADD(1, sea_states ? "wave statistics assig ned" : "wave statistics assigned");
    } else {
        MSGPUT("No wave statistics assigned");
    }
    MSGUSE(2);
    status_ = 1;
    return true;
}

void Call::run() {
    // The status starts at 0 for each call, so a branch that returns without touching it reports
    // success.
    status_ = 0;
    response::DirectoryBracket bracket;
    if (!fatigue_reports::print_entry(status_)) return;
    // These two actions are compared in full and handled before the dialog is determined, because
    // they carry neither Def+Vtf nor Pri+Vtf and would be rejected as illegal below.
    if (action_ == "Def+LTP+Par+Acc" || action_ == "Def+LTR+Par+Acc") {
        // The long-term choice of both dialogs follows the long-term definitions.
        set_app_names(is_on(fatigue::run_state().long_term.LongTermOn) ? "SetAppFlag" : "ClrAppFlag", {"DefVtfLtr", "PriVtfLtr"});
        return;
    }
    define_ = has("Def+Vtf");
    if (!define_ && !has("Pri+Vtf")) {
        MSGPUT("Callback to TVDVTF is illegal. Action code:");
        MSGPUT(action_);
        MSGUSE(3);
        status_ = 1;
        return;
    }
    prefix_ = define_ ? "DefVtf" : "PriVtf";
    // The run of the call: RUN NAME for a Define, the Print's first listed run.
    std::string name(8, ' ');
    // Serves as the fallback: a Print replaces it when its list returns a name that is not blank.
    HXGETC("RUN NAME", name);
    run_ = trim(name);
    const Field run_nam = field("RUN.NAM");
    if (!define_) {
        // One entry more than there are runs, so the buffer is never empty even when no run
        // exists.
        std::vector<std::string> names(static_cast<std::size_t>(fatigue_reports::record_count(run_nam)) + 1,
                                       std::string(8, ' '));
        std::int32_t n = 0, st = 0;
        XSGTVC("PriVtfRunNam", names, static_cast<std::int32_t>(names.size()), n, st);
        if ((st == 0 || st == -5) && n > 0 && !trim(names[0]).empty()) run_ = trim(names[0]);
        // Without a run table a Print ends here with the status unchanged, before any application
        // flag is set.
        if (run_nam.table <= 0) return;
    }
    set_app_names("SetAppFlag", {"VtfDamagPnt"});
    // A Print's accept reads the runs it names: the run state is as before it. (Its
    // run list makes the run chosen the current run, for the lists that follow, and
    // the wave direction of its sea-state list is kept for that list.)
    std::optional<engine::RunStateKeeper> keep;
    // Held in an optional declared at function level, so the keeper made here lives until run()
    // returns and covers the whole accept. The two exceptions are left out because their effect
    // has to outlast the call.
    if (!define_ && has("+Acc") && !has("+Wav+")) keep.emplace();
    // The wave actions are tested first within both the update and the accept, since they have
    // their own routine. An action with both +Upd and +Acc counts as an update.
    if (has("+Upd")) {
        if (has("+Wav+Upd") || has("+Wav+Apply+Upd")) {
            direction_branch();
            return;
        }
        // Pri+Vtf+Upd passes this test and the one for print_update below, so a Print dialog gets
        // the common update first and its own afterwards. Pri+Vtf+Run+Lst+Upd does not contain
        // Vtf+Upd and gets the run list update alone.
        if (has("Vtf+Upd")) dialog_update();
        if (action_ == "Pri+Vtf+Run+Lst+Upd") run_list_update();
        else if (action_ == "Pri+Vtf+Upd") print_update();
        return;
    }
    if (has("+Acc")) {
        if (has("+Wav+Acc") || has("+Wav+Apply+Acc")) direction_branch();
        else accept();
        return;
    }
    MSGPUT("Callback to TVDVTF is illegal. Action code:");
    MSGPUT(action_);
    MSGUSE(3);
    status_ = 1;
}

// The wave direction of the sea-state list: the update keeps the direction for the
// list of its sea states, the accept checks it.
void Call::direction_branch() {
    fatigue::RunStateCommon& s = fatigue::run_state();
    const bool update = has("+Upd");
    float given = 0.0f;
    std::int32_t st = 0;
    XSGREA(prefix_ + "SeaStaWav", given, st);
    if (st != 0) {
        // While the dialog is being updated an unreadable direction is passed over in silence;
        // only an accept reports it.
        if (update) return;
        report({"No wave direction selected  or", "erroneous value."}, st);
        return;
    }
    environment_for_choice();
    // This check has to follow environment_for_choice, which fetches the wave data for the counts
    // it tests. An update skips it and records a direction index of 0 if nothing matches.
    if (!update && empty_lists(true)) return;
    std::vector<float> radians, probabilities;
    direction_list(radians, probabilities);
    const fatigue_reports::DirectionMatch m = fatigue_reports::match_direction(given, radians, probabilities);
    fatigue::RunEnvironment& env = fatigue::run_environment();
    auto position = [&](std::int32_t k, bool last) {
        // In a Print the direction's place among the run's directions.
        if (define_ || !env.ActiveDirectionIndex.allocated()) return k;
        std::int32_t at = k;
        // Turns place k in the run's list back into a direction number. With index values 0, 1, 0,
        // 2 for directions 1 to 4, place 2 gives direction 4. If several directions share the
        // place, an update takes the last and an accept the first; if none has it, k itself is
        // returned.
        for (std::int32_t d = 1; d <= s.NWDIR; ++d)
            if (env.ActiveDirectionIndex(d) == k) {
                at = d;
                if (!last) break;
            }
        return at;
    };
    Choice c = current_choice();
    if (m.position > 0) {
        c.v.directionDegrees = m.degrees;
        c.v.directionIndex = position(m.position, update);
        record(c);
        return;
    }
    if (update) {
        // An update without a match records the cleared direction and parameter but gives no
        // message.
        c.v.directionIndex = 0;
        c.v.parameterCode = 0;
        record(c);
        return;
    }
    // Position -2 is the one failure with a reason to show: in a Define the missing probability,
    // in a Print a direction outside the run's analysis. Other failures get the general message
    // alone.
    if (m.position != -2) direction_not_valid(false, given, {});
    else if (define_)
        direction_not_valid(false, given,
                            {"Probability must be assigned to", "the wave direction."});
    else direction_not_valid(false, given, {"The direction is not analysed in", "the run."});
    // The failed accept still records its result: output off, no kind, no direction. It does not
    // set status 1, so this is a cancellation and not a refusal.
    c.v.vtfOn = logical_word(false);
    clear_kinds(c.v);
    c.v.parameterCode = 0;
    c.v.directionIndex = 0;
    record(c);
}

void Call::dialog_update() {
    fatigue::RunStateCommon& s = fatigue::run_state();
    auto& lt = s.long_term;
    lt.StaticCaseOn = s.StaticLoadCaseOn;
    std::int32_t st = 0;
    s.VtfListLongTerm = alt("Res", st) == "Long Term Response";
    // The long-term kinds count their leading positive entries.
    auto trim_count = [](fatigue::LogicalWord& on, std::int32_t& count, auto positive) {
        // Works only on a kind that is on. A count below 1 switches the kind off, which is why the
        // flags are read again after both calls.
        if (!is_on(on)) return;
        if (count < 1) {
            count = 0;
            on = logical_word(false);
            return;
        }
        // When the very first entry is not positive the count is left as it is, so a switched-on
        // kind does not end up with a count of 0 here.
        if (!positive(0)) return;
        // Counts up to the first entry that is not positive, at most five. A count of 4 over the
        // values 8, 6, 0, 3 becomes 2, so the 3 after the gap is dropped.
        std::int32_t n = 0;
        while (n < count && n < 5 && positive(n)) ++n;
        count = n;
    };
    trim_count(lt.ProbabilityOn, lt.ProbabilityCount,
               [&](std::int32_t i) { return lt.ProbabilityExponents[static_cast<std::size_t>(i)] > 0; });
    trim_count(lt.ReturnPeriodOn, lt.ReturnPeriodCount,
               [&](std::int32_t i) { return lt.ReturnPeriods[static_cast<std::size_t>(i)] > 0.0f; });
    const bool prb = is_on(lt.ProbabilityOn), rtn = is_on(lt.ReturnPeriodOn);
    const std::string p3 = prefix_.substr(0, 3);
    // With neither kind left there is nothing to choose from: the long-term switch goes off, the
    // dialog's flag is cleared and the alternatives below are not touched.
    if (!prb && !rtn) {
        lt.LongTermOn = logical_word(false);
        set_app_names("ClrAppFlag", {prefix_ + "Ltr"});
        return;
    }
    lt.LongTermOn = logical_word(true);
    set_app_names("SetAppFlag", {prefix_ + "Ltr"});
    // These flag names take only the first three letters of the prefix, giving DefLtrPrb or
    // PriLtrPrb.
    set_app_names(prb ? "SetAppFlag" : "ClrAppFlag", {p3 + "LtrPrb"});
    set_app_names(rtn ? "SetAppFlag" : "ClrAppFlag", {p3 + "LtrRtn"});
    std::string res = alt("LtrRes", st);
    // A selection that is neither of the two texts is replaced and written back, so the key built
    // next agrees with what the dialog shows.
    if (res != "Element Results" && res != "Element Fatigue Point Results") {
        res = "Element Results";
        XSPALT(prefix_ + "LtrRes", res, st);
    }
    const std::string key = prefix_ + "LtrInp" + (res == "Element Results" ? "Ele" : "Pnt");
    std::string t(40, ' ');
    XSGALT(key, t, st);
    const std::string input = trim(t);
    // The chosen input must name a kind that is still on. Otherwise the dialog is moved to one
    // that is, the probability exponent going first when both are on.
    const bool valid = (input == "Probability Exponent" && prb) || (input == "Return Period" && rtn);
    if (!valid) XSPALT(key, prb ? "Probability Exponent" : rtn ? "Return Period" : "Probability Exponent", st);
}

void Call::run_list_update() {
    fatigue::RunStateCommon& s = fatigue::run_state();
    const Field run_nam = field("RUN.NAM");
    std::vector<std::string> names(static_cast<std::size_t>(fatigue_reports::record_count(run_nam)) + 1,
                                   std::string(8, ' '));
    std::int32_t n = 0, st = 0;
    XSGTVC("PriVtfRunNam", names, static_cast<std::int32_t>(names.size()), n, st);
    // The last name returned counts here, whereas run() and the accept take the first as the run
    // of the call. With no usable selection the name falls to the first run record.
    std::string name = (st == 0 || st == -5) && n > 0 ? trim(names[static_cast<std::size_t>(n - 1)]) : std::string();
    const std::vector<std::int32_t> records = fatigue_reports::records_of(run_nam);
    if (name.empty()) {
        if (records.empty()) {
            status_ = 1;
            return;
        }
        name = trim(fatigue_reports::text_of(run_nam, records.front(), 8));
    }
    std::int32_t pos = 0, rec = 0;
    RQFNDC(run_nam.table, run_nam.id, right_adjusted(name, 8), pos, rec);
    // A name without a record changes nothing: the long-term flag and the dialog's lists stay as
    // they were.
    if (rec > 0) {
        // The list flags from the run's own state: its saved long-term stress choice.
        const Field lrs = field("RUN.LRS");
        const std::vector<std::int32_t> saved = fatigue_reports::integers_of(lrs, rec, 100);
        // Slots count from 1, and a saved value other than 1 means true. A slot beyond the saved
        // values reads as false, so a run with a shorter record is treated as having no long-term
        // choice.
        auto saved_true = [&](std::size_t slot) { return slot <= saved.size() && saved[slot - 1] != 1; };
        const fatigue::SaveSlot* lts = fatigue::find_save_slot("LTSON");
        s.VtfListLongTerm = lts != nullptr && saved_true(static_cast<std::size_t>(lts->first));
        // The run chosen is the run of the dialog's lists, which follow it: its
        // long-term stress components and its directions are filled again from it
        // after this update. The run state is left as it is (the print only reads).
        fatigue_commands::choose_list_run(name);
        fatigue_exports::refill_after_update({"LngTrmStrVtfRun", "WavDirRunSRD"});
    }
}

void Call::print_update() {
    const fatigue::RunStateCommon& s = fatigue::run_state();
    // The lists are those of the current run until the run list chooses one, and the
    // dialog opens with no run selected (the run list keeps the value the application
    // gives it, so that its own update does not lose the selection).
    fatigue_commands::choose_list_run("");
    {
        std::int32_t cleared = 0;
        XSPTVL("PriVtfRunNam", cleared);
    }
    set_app_names("SetAppFlag", {"VtfFileName", "VtfDamagEle"});
    if (is_on(s.long_term.LongTermOn)) set_app_names("SetAppFlag", {"PriVtfLtr"});
    std::string name(72, ' ');
    HXGETC("VTF FIL NAME USAGE FACTOR", name);
    std::int32_t st = 0;
    // The proposed name is the one stored by the last recorded choice. If the dialog does not take
    // it, the status is reported and the New/Old alternative is not set.
    XSPTXT("PriVtfFilNam", rtrim(name), st);
    if (st != 0) {
        report({"No file name entered  or", "erroneous name."}, st);
        return;
    }
    XSPALT("PriVtfFilApp", is_on(s.vtf.newFile) ? "New" : "Old", st);
}

bool Call::read_runs(Choice& c) {
    const Field run_nam = field("RUN.NAM"), run_chk = field("RUN.CHK");
    std::vector<std::string> names(static_cast<std::size_t>(fatigue_reports::record_count(run_nam)) + 1,
                                   std::string(8, ' '));
    std::int32_t n = 0, st = 0;
    XSGTVC("PriVtfRunNam", names, static_cast<std::int32_t>(names.size()), n, st);
    // Status -5 is accepted beside 0 as long as at least one name came back; the same pair is
    // tested at the other list reads.
    if ((st != 0 && st != -5) || n < 1) {
        MSGPUT("Print fatigue check results to VTF file:");
        MSGADD(1, "No run name selected or erroneous name.");
        // The runs the list leaves out because their results are not saved, by name.
        std::string unsaved;
        // Hotspot runs are left out of this list because they are refused for a different reason
        // further down.
        for (const std::int32_t rec : fatigue_reports::records_of(run_nam))
            if (trim(fatigue_reports::text_of(run_chk, rec, 8)) != "HOTSPOT" && !fatigue_commands::run_results_saved(rec))
                unsaved += (unsaved.empty() ? "" : ", ") + trim(fatigue_reports::text_of(run_nam, rec, 8));
        if (!unsaved.empty()) {
            MSGPUT("Only runs with saved results are written to a VTF file; the results of");
            MSGADD(1, unsaved);
            MSGADD(1, "are not saved.");
        }
        MSGUSE(2);
        XSNEWT(1);
        // The refusal must give a status other than 0, so a 0 or -5 that came with an empty list
        // is turned into 1.
        status_ = st != 0 && st != -5 ? st : 1;
        return false;
    }
    // One run that does not exist or is a Hotspot run refuses the whole Print, before any output
    // is written.
    for (std::int32_t i = 0; i < n; ++i) {
        const std::string name = trim(names[static_cast<std::size_t>(i)]);
        const std::int32_t rec = fatigue_exports::existing_run_record(name);
        if (rec <= 0) {
            status_ = 1;
            return false;
        }
        if (trim(fatigue_reports::text_of(run_chk, rec, 8)) == "HOTSPOT") {
            MSGPUT(" ");
            MSGUSE(0);
            MSGPUT("Print of fatigue results to VTF file:");
            MSGADD(1, "Run " + name + " is a Hotspot fatigue check run.");
            MSGADD(1, "Results are not printed to the VTF");
            MSGADD(1, "file since they can not be displayed");
            MSGADD(1, "in Orvida.");
            MSGUSE(1);
            status_ = 1;
            return false;
        }
        c.runs.push_back(name);
    }
    // From here on run_ is the first run of the accepted list. environment_for_choice and the
    // direction messages use it, so read_runs has to come before them.
    run_ = c.runs.front();
    c.v.printRunName.assign(padded(run_, 16));
    return true;
}

bool Call::read_file(Choice& c) {
    std::string name(72, ' ');
    std::int32_t st = 0;
    XSGTXT(prefix_ + "FilNam", name, st);
    if (st != 0 || trim(name).empty()) {
        // An empty name can come with status 0; it is then reported as status 1 so that the
        // message does not show a status of success.
        report({"No file name selected  or", "erroneous name."}, st != 0 ? st : 1);
        return false;
    }
    std::string ext(11, ' ');
    HXGETC("VTF FIL EXT ", ext);
    // Marks the choice so that record() stores the name and extension as well. Nothing is stored
    // yet, and a later refusal leaves the settings as they were.
    c.file = true;
    c.name = trim(name);
    c.extension = trim(ext);
    std::array<char, 72> full{};
    ENVFLD("", c.name, "." + c.extension, full);
    c.v.fileName.assign(std::string_view(full.data(), full.size()));
    // Anything but "New" means appending, which for a Print makes the existence test below apply.
    // A Define skips that test and may name a file that is not there yet.
    c.v.newFile = logical_word(alt("FilApp", st) == "New");
    // A Print appends to a file that is there; it never makes one in place of a file
    // the user meant to continue.
    const std::string file = trim(c.v.fileName.view());
    if (!define_ && !is_on(c.v.newFile) && !platform::file_exists(file)) {
        fatigue_exports::say_words("Print of fatigue results to VTF file: the VTF file " + file +
                                       " does not exist. Old appends to an existing file; New starts one.",
                                   2);
        status_ = 1;
        return false;
    }
    return true;
}

void Call::element_results(Choice& c) {
    std::int32_t st = 0;
    c.v.elementResults = logical_word(true);
    const std::string p = alt("ResEle", st);
    struct Row {
        std::string_view name;
        std::int32_t code;
    };
    constexpr Row kRows[] = {{"Max Usage Factor", 1},       {"Fatigue Life", 2},           {"Thickness Correction", 7},
                             {"Axial Stress K-factor", 8},  {"Bending Stress K-factor", 9}, {"Shear Stress K-factor", 10},
                             {"Stress Cycles", 3}};
    // A text that matches no row leaves the parameter code carried over from the recorded choice.
    for (const Row& r : kRows)
        if (r.name == p) c.v.parameterCode = r.code;
    // The upper limit belongs to Fatigue Life, code 2. For other parameters the dialog field is
    // not read and the recorded limit stays.
    if (c.v.parameterCode == 2) XSGREA(prefix_ + "LifUppLevEle", c.v.lifeUpperLimit, st);
    c.v.longTermParameterCount = 1;
}

bool Call::long_term(Choice& c) {
    fatigue::RunStateCommon& s = fatigue::run_state();
    std::int32_t st = 0;
    c.v.longTermResponse = logical_word(true);
    const bool points = alt("LtrRes", st) == "Element Fatigue Point Results";
    (points ? c.v.pointResults : c.v.elementResults) = logical_word(true);
    const std::string S = points ? "Pnt" : "Ele";
    const bool by_period = alt("LtrInp" + S, st) == "Return Period";
    c.v.longTermByExponent = logical_word(!by_period);
    // S and L complete the names of the dialog fields, which exist once per input kind and result
    // kind. For a Print by return period on points the fields are PriVtfLtrRtnPerPnt,
    // PriVtfLtrRtnStrCmpPnt, PriVtfLtrRtnWavPnt and PriVtfLtrRtnParPnt.
    const std::string L = by_period ? "LtrRtn" : "LtrPrb";
    float level = 0.0f;
    XSGREA(prefix_ + (by_period ? "LtrRtnPer" : "LtrPrbExp") + S, level, st);
    // A level that cannot be read is not an error: the exponent or period recorded earlier stays
    // in force.
    if (st == 0) (by_period ? c.period : c.exponent) = level;
    // The stress components, by their canonical names only.
    static const fatigue_exports::ComponentCheckTexts kTexts{
        {{0, "Print long term response to"}, {1, "VTF file: Erroneous or no"}, {1, "stress component selected"}},
        {{0, "Print long term response to"},
         {1, "VTF file: Stress component"},
         {0, {}, true},
         {1, "is illegal. Check input and"},
         {1, "try again."}},
        false};
    if (!fatigue_exports::read_chosen_components(prefix_ + L + "StrCmp" + S, kTexts, c.components)) {
        status_ = 1;
        return false;
    }
    // The run state has room for one component, so the first is kept there; a Print goes through
    // the whole list later.
    c.component.assign(c.components.front());
    // The wave directions.
    std::vector<std::string> dirs(static_cast<std::size_t>(std::max(s.NWDIR, 0)) + 1, std::string(8, ' '));
    std::int32_t n = 0;
    XSGTVC(prefix_ + L + "Wav" + S, dirs, static_cast<std::int32_t>(dirs.size()), n, st);
    fatigue::RunEnvironment& env = fatigue::run_environment();
    std::vector<float> radians, probabilities;
    direction_list(radians, probabilities);
    // Used only when the list returns no selection. If some direction has a probability, all
    // directions are assumed and the accept goes on; if none has, it is refused.
    const bool any_direction =
        std::any_of(probabilities.begin(), probabilities.end(), [](float p) { return p > 0.0f; });
    (void)env;
    c.v.longTermDirectionSelector = 0;
    if ((st != 0 && st != -5) || n < 1) {
        if (!any_direction) {
            MSGPUT("Print long term response");
            MSGADD(1, "parameters to VTF file.");
            MSGADD(1, "Wave direction list is empty");
            MSGUSE(2);
            status_ = 1;
            return false;
        }
        MSGPUT("Print long term response");
        MSGADD(1, "parameters to VTF file: ALL wave");
        MSGADD(1, "directions assumed");
        MSGUSE(0);
        c.v.longTermDirectionSelector = 1;
        c.v.longTermDirectionText.assign("All");
    } else {
        // The selector holds one choice: 1 for all directions, otherwise the place among
        // directions with positive probability plus 1. With probabilities 0.2, 0 and 0.3 at 0, 30
        // and 60 degrees, the entry 60 is the second that counts and gives selector 3.
        for (std::int32_t i = 0; i < n; ++i) {
            const std::string entry = trim(dirs[static_cast<std::size_t>(i)]);
            if (upper_text(entry) == "ALL") {
                c.v.longTermDirectionSelector = 1;
                c.v.longTermDirectionText.assign("All");
                continue;
            }
            std::int32_t rst = 0;
            const float value = TXTREA(entry, rst);
            std::int32_t counted = 0;
            bool found = false;
            // An entry that is not a number has rst set, so the search does not start and the
            // entry counts as not found.
            for (std::size_t k = 0; k < radians.size() && rst == 0; ++k) {
                if (!(probabilities[k] > 0.0f)) continue;
                ++counted;
                // The list is in radians and the entry in degrees, so the angle is converted
                // first; a difference below 0.01 degrees is a match.
                if (std::fabs(static_cast<double>(radians[k]) * 57.2957763671875 - value) < 0.01) {
                    c.v.longTermDirectionText.assign(entry);
                    c.v.longTermDirectionSelector = counted + 1;
                    found = true;
                    break;
                }
            }
            // Falls back to all directions only while nothing has been chosen, so an unmatched
            // entry does not undo an earlier match. A later match does replace an earlier one.
            if (!found && c.v.longTermDirectionSelector < 1) {
                c.v.longTermDirectionSelector = 1;
                c.v.longTermDirectionText.assign("All");
            }
        }
    }
    // The parameters.
    std::vector<std::string> params(11, std::string(20, ' '));
    XSGTVC(prefix_ + L + "Par" + S, params, 11, n, st);
    if ((st != 0 && st != -5) || n < 1) {
        report({"Print long term response", "parameters to VTF file: No parameters", "selected"}, st != 0 ? st : 1);
        return false;
    }
    // The loop goes on after an illegal name so that each one gets its message; the refusal comes
    // after the last. The places skipped in the parameter list do no harm, because the choice is
    // then dropped.
    bool bad = false;
    c.v.longTermParameters = {};
    for (std::int32_t i = 0; i < n; ++i) {
        const std::string name = trim(upper_text(params[static_cast<std::size_t>(i)]));
        if (parameter_code(name) == 0) {
            MSGPUT("Print long term response");
            MSGADD(1, "parameters to VTF file:");
            MSGADD(1, "Parameter '");
            MSGADD(0, trim(params[static_cast<std::size_t>(i)]));
            MSGADD(1, "is illegal. Check input and");
            MSGADD(1, "try again.");
            MSGUSE(2);
            bad = true;
            continue;
        }
        c.v.longTermParameters.assign(name, static_cast<std::size_t>(i));
    }
    if (bad) {
        // The reasons have been given above, so this adds just the status error and sets the
        // refused status.
        report({}, 1);
        return false;
    }
    c.v.longTermParameterCount = n;
    // The first parameter stands as the code of the choice. print_loop sets the code again for
    // each parameter it writes.
    c.v.parameterCode = parameter_code(c.v.longTermParameters.view(0));
    return true;
}

Outcome Call::point_results(Choice& c) {
    std::int32_t st = 0;
    c.v.pointResults = logical_word(true);
    c.v.longTermParameterCount = 1;
    const std::string kind = alt("ResPnt", st);
    if (kind == "Accumulated Damage") {
        c.v.accumulatedDamage = logical_word(true);
        const std::string p = alt("AccDam", st);
        // A text outside the three names gives code 0.
        c.v.parameterCode = p == "Usage Factor" ? 1 : p == "Fatigue Life" ? 2 : p == "Stress Cycles" ? 3 : 0;
        if (c.v.parameterCode == 2) XSGREA(prefix_ + "LifUppLevPnt", c.v.lifeUpperLimit, st);
        return Outcome::kGo;
    }
    // Any other text is let through with the point flag set and no damage kind chosen.
    if (kind != "Part Damage") return Outcome::kGo;
    c.v.partDamage = logical_word(true);
    const std::string by = alt("PartDam", st);
    if (by == "Wave Direction") return part_by_direction(c);
    if (by == "Sea State") return part_by_sea_state(c);
    return Outcome::kGo;
}

// The refusal of a wave direction of a part damage, with the reason when there is one;
// ACCEPT: the refusal of an accept (else of the dialog's direction update).
void Call::direction_not_valid(bool accept, float given, std::initializer_list<const char*> reason) {
    MSGPUT(" ");
    MSGUSE(0);
    if (accept) {
        MSGPUT("Print of part damage to VTF");
        MSGADD(1, "file.");
    } else {
        MSGPUT("Print of part damage to VTF file");
    }
    // Only a Print has a run to name. This routine just puts the messages; clearing the choice and
    // setting its outcome is left to the caller.
    if (!define_) {
        MSGADD(1, "Run " + run_);
        MSGADD(0, ".");
    }
    MSGADD(1, "Wave direction");
    MSILFT(1, given, "Pretty", 0);
    MSGADD(0, ":");
    MSGPUT("Direction is not valid.");
    for (const char* r : reason) MSGADD(1, r);
    MSGADD(1, "Print is cancelled.");
    MSGPUT(" ");
    MSGUSE(1);
}

Outcome Call::part_by_direction(Choice& c) {
    std::int32_t st = 0;
    c.v.partDamageByDirection = logical_word(true);
    float given = 0.0f;
    XSGREA(prefix_ + "WavDir", given, st);
    // Tested before the read status so that missing wave data is reported as such, and not as a
    // wrong selection in a list that has nothing to offer.
    if (empty_lists(false)) return Outcome::kRefused;
    if (st != 0) {
        report({"No wave direction selected  or", "erroneous value."}, st);
        return Outcome::kRefused;
    }
    std::vector<float> radians, probabilities;
    direction_list(radians, probabilities);
    const fatigue_reports::DirectionMatch m = fatigue_reports::match_direction(given, radians, probabilities);
    if (m.position <= 0) {
        if (m.position != -2) direction_not_valid(true, given, {});
        else if (define_) direction_not_valid(true, given, {"Probability must be", "assigned to the wave", "direction."});
        else direction_not_valid(true, given, {"The direction is not", "analysed in the run."});
        clear_kinds(c.v);
        c.v.parameterCode = 0;
        c.v.directionIndex = 0;
        return Outcome::kCancelled;
    }
    c.v.directionIndex = m.position;
    c.v.directionDegrees = m.degrees;
    const std::string p = alt("PartDamWav", st);
    c.v.parameterCode = p == "Usage Factor"      ? 11
                        : p == "Damage Fraction" ? 12
                        : p == "Stress Cycles"   ? 13
                        : p == "Principal Stress" ? 17
                                                  : 0;
    // Principal stress, code 17, is the one parameter here that depends on a frequency. The others
    // are complete at this point.
    if (c.v.parameterCode != 17) return Outcome::kGo;
    float f = 0.0f;
    XSGREA(prefix_ + "WavFrq", f, st);
    if (st != 0) {
        report({"No frequency selected  or", "erroneous value."}, st);
        return Outcome::kRefused;
    }
    c.v.frequency = f;
    const fatigue::RunStateCommon& s = fatigue::run_state();
    fatigue::RunEnvironment& env = fatigue::run_environment();
    c.v.frequencyIndex = 0;
    for (std::int32_t k = 1; k <= s.NFREQ && env.valid; ++k) {
        const float w = env.TFFreq(k);
        // The comparison is relative, to 1 part in 10000: for 0.5 a value of 0.50004 matches and
        // 0.5001 does not. Below 0.0001 the quotient would be unreliable or divide by zero, so
        // there the listed frequency only has to be below 0.0001 as well.
        const bool match = f >= 0.0001f ? std::fabs(1.0f - w / f) < 0.0001f : w < 0.0001f;
        if (match) {
            c.v.frequencyIndex = k;
            break;
        }
    }
    // Index 0 means no match, because the frequencies count from 1. It also covers an environment
    // that is not valid, for which the loop does not run.
    if (c.v.frequencyIndex == 0) {
        MSGPUT(" ");
        MSGUSE(0);
        MSGPUT("Print of part damage to VTF");
        MSGADD(1, "file: Frequency");
        MSILFT(1, f, "Pretty", 0);
        MSGADD(1, "is not valid.");
        MSGADD(1, "Print is cancelled.");
        MSGPUT(" ");
        MSGUSE(1);
        c.v.vtfOn = logical_word(false);
        clear_kinds(c.v);
        c.v.parameterCode = 0;
        return Outcome::kCancelled;
    }
    return Outcome::kGo;
}

Outcome Call::part_by_sea_state(Choice& c) {
    const fatigue::RunStateCommon& s = fatigue::run_state();
    fatigue::RunEnvironment& env = fatigue::run_environment();
    std::int32_t st = 0, ist = 0;
    c.v.partDamageBySeaState = logical_word(true);
    float given = 0.0f;
    std::int32_t sea = 0;
    XSGREA(prefix_ + "SeaStaWav", given, st);
    // The direction and the sea state keep separate statuses, so each gets its own message once
    // the empty lists have been ruled out.
    XSGINT(prefix_ + "SeaSta", sea, ist);
    if (empty_lists(true)) return Outcome::kRefused;
    if (st != 0) {
        report({"No wave direction selected  or", "erroneous value."}, st);
        return Outcome::kRefused;
    }
    if (ist != 0) {
        report({"No sea state selected  or", "erroneous value."}, ist);
        return Outcome::kRefused;
    }
    std::vector<float> radians, probabilities;
    direction_list(radians, probabilities);
    const fatigue_reports::DirectionMatch m = fatigue_reports::match_direction(given, radians, probabilities);
    if (m.position <= 0) {
        direction_not_valid(true, given, {});
        c.v.vtfOn = logical_word(false);
        clear_kinds(c.v);
        c.v.parameterCode = 0;
        c.v.directionIndex = 0;
        return Outcome::kCancelled;
    }
    c.v.directionIndex = m.position;
    c.v.directionDegrees = m.degrees;
    // When the directions share one scatter diagram, a sea state is numbered within that diagram
    // and not over all cells: 480 cells for 8 directions leave the numbers 1 to 60. The test of
    // NPDIR guards the division.
    const std::int32_t points = s.SAMEWS && s.NPDIR > 0 ? s.NCELL / s.NPDIR : s.NCELL;
    if (sea < 1 || sea > points) {
        MSGPUT(" ");
        MSGUSE(0);
        MSGPUT("Print of part damage to VTF");
        MSGADD(1, "file: Sea state number");
        MSGINT(1, sea);
        MSGADD(1, "is not valid. Value must be in");
        MSGADD(1, "range from 1 to");
        MSGINT(1, points);
        MSGPUT(" ");
        MSGUSE(1);
        clear_kinds(c.v);
        c.v.parameterCode = 0;
        c.v.seaStateNumber = 0;
        return Outcome::kCancelled;
    }
    c.v.seaStateNumber = sea;
    // Which point of which scatter diagram the sea state is.
    const std::int32_t dir = env.CellDir(sea);
    std::int32_t point = sea;
    std::string where;
    MSGPUT(" ");
    MSGUSE(0);
    if (s.SAMEWS) {
        MSGPUT("All wave directions have same");
        MSGADD(1, "scatter diagram. Seea state");
        MSGADD(1, "damage is taken as the sum");
        MSGADD(1, "over corresponding sea states");
        MSGADD(1, "of all active wave directions.");
        MSGADD(1, "Selected sea state");
        MSGINT(1, sea);
        MSGADD(1, "corresponds to wave statistics");
        MSGADD(1, "point");
        MSGINT(1, point);
        MSGADD(1, "of the wave directions");
    } else {
        // Walks back to the first cell of the same direction, which relies on a direction's cells
        // standing together. If that cell is 121, sea state 130 is point 130 - 120 = 10.
        std::int32_t first = sea;
        while (first > 1 && env.CellDir(first - 1) == dir) --first;
        point = sea - (first - 1);
        MSGPUT("Selected sea state");
        MSGINT(1, sea);
        MSGADD(1, "corresponds to wave statistics");
        MSGADD(1, "point");
        MSGINT(1, point);
        MSGADD(1, "of wave direction");
        MSILFT(1, dir >= 1 && dir <= s.NWDIR ? env.DirAngleDeg(dir) : 0.0f, "Pretty", 0);
    }
    MSGADD(0, ": Hs =");
    MSILFT(1, env.CellHs(sea), "Pretty", 0);
    // The row is checked against the row count before it is used as an index. Outside the range
    // the period is shown as 0 and the spectrum name is left out.
    const std::int32_t row = env.CellRow(sea);
    MSGADD(0, ", Tz =");
    MSILFT(1, row >= 1 && row <= s.NSPROW ? env.RowPeriod(row) : 0.0f, "Pretty", 0);
    MSGADD(0, ", Wave spectrum =");
    struct Kind {
        std::string_view code, name;
    };
    constexpr Kind kKinds[] = {{"PDPM", "Pierson Moskowitz"}, {"PDJO", "Jonswap"},     {"PDGM", "General Gamma"},
                               {"PDIS", "ISSC"},              {"PDOH", "Ochi Hubble"}, {"PDTS", "Torsethaugen"}};
    const std::string shape = row >= 1 && row <= s.NSPROW ? std::string(env.RowShape(row).view()).substr(0, 4) : "";
    for (const Kind& k : kKinds)
        if (k.code == shape) MSGADD(1, k.name);
    MSGUSE(0);
    const std::string p = alt("PartDamSea", st);
    // The codes agree with those for a wave direction, but principal stress is not offered for a
    // sea state.
    c.v.parameterCode = p == "Usage Factor" ? 11 : p == "Damage Fraction" ? 12 : p == "Stress Cycles" ? 13 : 0;
    return Outcome::kGo;
}

void Call::accept() {
    Choice c = current_choice();
    if (!define_ && !read_runs(c)) return;
    std::int32_t st = 0;
    // A Define answered with "No" is recorded at once with output and kinds off. The file fields
    // are not read, so the stored file settings survive.
    if (define_ && alt("", st) == "No") {
        c.v.vtfOn = c.v.newFile = logical_word(false);
        clear_kinds(c.v);
        record(c);
        return;
    }
    c.v.vtfOn = logical_word(true);
    // The kinds are cleared before the dialog is read, so the steps below only ever set flags and
    // no kind from an earlier choice remains.
    clear_kinds(c.v);
    c.v.newFile = logical_word(false);
    if (!read_file(c)) return;
    // Has to precede the result steps, whose direction, frequency and sea state checks read the
    // environment loaded here.
    environment_for_choice();
    const std::string kind = alt("Res", st);
    Outcome outcome = Outcome::kGo;
    if (kind == "Element Results") element_results(c);
    else if (kind == "Long Term Response") outcome = long_term(c) ? Outcome::kGo : Outcome::kRefused;
    else if (kind == "Element Fatigue Point Results") outcome = point_results(c);
    // The step has already set the status and given its message, and dropping c is all that a
    // refusal needs.
    if (outcome == Outcome::kRefused) return;
    if (outcome == Outcome::kCancelled) {
        // A Define records the cancelled choice; a Print writes nothing and leaves the
        // Define's choice as it was.
        if (define_) record(c);
        return;
    }
    if (define_) {
        c.v.definedForRun = logical_word(true);
        record(c);
        return;
    }
    print_loop(c);
}

// The Print: one output per run, or per run, component and parameter, each after
// the first appended to the file the first made. The output choice of the Define
// and its file settings are as before once the Print ends.
void Call::print_loop(const Choice& c) {
    fatigue::RunStateCommon& s = fatigue::run_state();
    // Taken before record(c) overwrites the run state. Its file flag is false, so recording it
    // later does not restore the file settings; they are saved separately below.
    const Choice before = current_choice();
    std::string before_prefix(72, ' '), before_name(72, ' '), before_ext(11, ' '), before_usage(72, ' ');
    HXGETC("VTF FIL PRFX", before_prefix);
    HXGETC("VTF FIL NAME", before_name);
    HXGETC("VTF FIL EXT ", before_ext);
    HXGETC("VTF FIL NAME USAGE FACTOR", before_usage);
    record(c);
    // A reference into the run state, not a copy: what is set through it during the loop is what
    // the run state holds when TVVTFF is called.
    fatigue::VtfOutputOptions& v = s.vtf;
    v.printInProgress = logical_word(true);
    v.longTermParameterCount = std::max(v.longTermParameterCount, 1);
    v.processKind.assign("POS");
    // The block number runs on over all runs, components and parameters and does not restart with
    // a new run.
    std::int32_t block = 0, last = 0;
    std::int32_t failed = 0, written = 0;
    std::string failed_run;
    bool not_opened = false;
    // The first failed output ends all three loops, so later runs are not tried.
    for (std::size_t r = 0; r < c.runs.size() && failed == 0; ++r) {
        const std::string& run = c.runs[r];
        v.printRunName.assign(padded(run, 16));
        const bool last_run = r + 1 == c.runs.size();
        auto output = [&](std::int32_t component, std::int32_t parameter) {
            ++block;
            std::int32_t st = 0;
            // Cleared before each call so that the value read afterwards tells about this output
            // and not an earlier one.
            fatigue_exports::vtf_writer_state().open_failed = false;
            TVVTFF(block, 0, component, parameter, last, st);
            // Cleared after the first output even if it failed, so a Print starts at most one new
            // file and later outputs append to it.
            v.newFile = logical_word(false);
            if (st != 0) {
                failed = st;
                failed_run = run;
                not_opened = fatigue_exports::vtf_writer_state().open_failed;
            } else {
                ++written;
            }
        };
        if (is_on(v.longTermResponse)) {
            for (std::size_t k = 0; k < c.components.size() && failed == 0; ++k) {
                const std::string& name = c.components[k];
                // Sp1 is accepted without a look at the ten component names in the run state. Any
                // other unknown name is skipped with a message and does not count as a failure.
                bool known = name == "Sp1";
                for (std::size_t j = 0; j < 10 && !known; ++j) known = trim(s.LTCNAM.view(j)) == name;
                if (!known) {
                    MSGPUT("Invalid name of stress component");
                    MSGADD(1, name);
                    MSGADD(0, ". Stress component is skipped.");
                    MSGUSE(2);
                    continue;
                }
                s.LTSCMP.assign(name);
                for (std::int32_t m = 1; m <= v.longTermParameterCount && failed == 0; ++m) {
                    v.parameterCode = parameter_code(v.longTermParameters.view(static_cast<std::size_t>(m - 1)));
                    // A parameter without a known code is written as code 18, the maximum stress.
                    if (v.parameterCode == 0) v.parameterCode = 18;
                    if (last_run && m == v.longTermParameterCount) last = -1;
                    output(static_cast<std::int32_t>(k) + 1, m);
                }
            }
        } else {
            // Outside the long-term response there is one output per run, and the last run's call
            // gets -1 in place of 0.
            if (last_run) last = -1;
            output(1, 1);
        }
    }
    // Copied first because the next step overwrites the whole option set, including this name.
    const fatigue::FixedText<16> printed = v.printRunName;
    // The Define's choice and file settings again; the last run printed is kept.
    record(before);
    s.vtf.printRunName = printed;
    // Written by hand because record() leaves the file settings alone for a choice without a file.
    // An empty prefix is stored as one blank, as record() does.
    HXCHTC("VTF FIL PRFX", trim(before_prefix).empty() ? " " : trim(before_prefix));
    HXCHTC("VTF FIL NAME", trim(before_name));
    HXCHTC("VTF FIL EXT ", trim(before_ext));
    HXCHTC("VTF FIL NAME USAGE FACTOR", trim(before_usage));
    if (failed != 0) {
        const std::string head = "Print of fatigue results to VTF file for run " + failed_run + " failed";
        const std::string& file = fatigue_exports::vtf_writer_state().file_name;
        // Three endings are told apart: an output that failed in an opened file, a file that could
        // not be opened at all, and one that could not be opened again after earlier outputs were
        // written to it.
        if (!not_opened)
            fatigue_exports::say_words(head + "; the file holds the outputs before it.", 2);
        else if (written == 0)
            fatigue_exports::say_words(head + ": the VTF file " + file + " could not be opened.", 2);
        else
            fatigue_exports::say_words(head + ": the VTF file " + file +
                                           " could not be opened again; it holds the outputs before it.",
                                       2);
        status_ = 1;
    }
}

}  // namespace

void TVDVTF(std::string_view ACTION, std::int32_t& STATUS) {
    // The action is trimmed because run() compares some actions in full, and trailing blanks would
    // make those comparisons fail.
    Call call(trim(ACTION), STATUS);
    call.run();
}
