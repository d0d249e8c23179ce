// fatigue/commands/dump_definition.cpp
//
// TVDUMP. The update shows the parts of the dialog by the fatigue check type
// (application flags and states) and the stored file name; the accept gathers every
// value first and then writes the file settings, the run state's file names and the
// print words.
#include "fatigue/commands/dump_definition.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "fatigue/commands/command_support.hpp"
#include "fatigue/model/run_state.hpp"
#include "services/environment/file_helpers.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace fatigue_commands {
namespace {

// Fills the fatigue dump dialog from the stored settings and turns the user's answers back into
// settings, file names and print words. TVDUMP sends one exact action text to update and another
// to accept. Update works from the stored fatigue check type and file name, while accept collects
// the answers in a local copy of the run state's print words and commits them at the end, so its
// early returns leave the run state alone. The static count here outlives a call: accept starts
// from it and replaces it when the stress range output is on.
std::int32_t& stress_levels() {
    static std::int32_t n = 0;
    return n;
}

std::string text_setting(std::string_view key, std::size_t length) {
    std::string v(length, ' ');
    HXGETC(key, v);
    return v;
}

std::string alternative_of(std::string_view key, std::int32_t& status) {
    std::string v(40, ' ');
    XSGALT(key, v, status);
    return trimmed(v);
}

// Each name goes out twice, first as an application flag and then as an application state. An
// empty list is skipped, as happens with set when no known check type is stored.
void apply_states(const std::vector<std::string>& set, const std::vector<std::string>& clear) {
    std::int32_t nout = 0, st = 0;
    if (!set.empty()) XSAPST("SetAppFlag", set, static_cast<std::int32_t>(set.size()), nout, st);
    if (!clear.empty()) XSAPST("ClrAppFlag", clear, static_cast<std::int32_t>(clear.size()), nout, st);
    if (!set.empty()) XSAPST("SetAppState", set, static_cast<std::int32_t>(set.size()), nout, st);
    if (!clear.empty()) XSAPST("ClrAppState", clear, static_cast<std::int32_t>(clear.size()), nout, st);
}

void update() {
    const std::string check = trimmed(text_setting("FATIGUE CHECK", 20));
    std::vector<std::string> set, clear;
    // Each branch places all four names in one list or the other, so changing the check type
    // leaves nothing over from the previous one. SBM_DETERMINISTIC turns on DetFatigue as well as
    // SBMFatigue; a blank or unknown type clears all four.
    if (check == "STOCHASTIC") set = {"StocFatigue"}, clear = {"DetFatigue", "SBMFatigue", "TimFatigue"};
    else if (check == "WAVE DETERMINISTIC") set = {"DetFatigue"}, clear = {"StocFatigue", "SBMFatigue", "TimFatigue"};
    else if (check == "SBM_DETERMINISTIC") set = {"SBMFatigue", "DetFatigue"}, clear = {"StocFatigue", "TimFatigue"};
    else if (check == "TIME HISTORY") set = {"TimFatigue"}, clear = {"StocFatigue", "SBMFatigue", "DetFatigue"};
    else clear = {"StocFatigue", "DetFatigue", "SBMFatigue", "TimFatigue"};
    apply_states(set, clear);
    std::int32_t st = 0;
    if (check == "STOCHASTIC") {
        // Both choices are read before the level fields are filled and put back afterwards, so
        // filling the fields cannot change what the user had chosen. A reply other than On is put
        // back as Off.
        const bool exceedance = alternative_of("DefProExc", st) == "On";
        const bool ranges = alternative_of("DefStrRan", st) == "On";
        std::int32_t levels = 0;
        HXGEIC("EXCEEDENCE LEVELS", levels);
        XSPINT("DefExcLev", levels, st);
        XSPINT("DefStrLev", levels, st);
        XSPALT("DefProExc", exceedance ? "On" : "Off", st);
        XSPALT("DefStrRan", ranges ? "On" : "Off", st);
        const std::vector<std::string> weibull{"DefDmpWbl"};
        std::int32_t nout = 0;
        // The Weibull flag is set when at least one of the two distributions is on, the same
        // condition under which accept lets the Weibull word stay on.
        XSAPST(exceedance || ranges ? "SetAppFlag" : "ClrAppFlag", weibull, 1, nout, st);
    }
    const std::string stored = trimmed(text_setting("DMP FIL NAME", 72));
    // Takes off the three letters Dmp that accept appended: RUN1Dmp is shown as RUN1. The min
    // keeps the end iterator from moving before the start when the stored name is shorter than
    // three characters.
    const std::string name(stored.begin(), stored.end() - static_cast<std::ptrdiff_t>(std::min<std::size_t>(stored.size(), 3)));
    XSPTXT("DefDumpNam", name, st);
    XSPALT("DefDmpFil", fatigue::run_state().DumpFileNew ? "New" : "Old", st);
}

void report_error(std::int32_t status) {
    MSGPUT("TVDUMP Error from WenLox  STATUS: $$$$$$$$");
    MSIINT(status);
    MSGUSE(2);
}

// A logical item; the word keeps its value when the item has none.
void read_word(std::string_view key, std::int32_t& word, std::int32_t& status, std::int32_t& failed) {
    std::int32_t v = 0;
    XSGLOG(key, v, status);
    // The lowest bit alone decides, so 1 and -1 both count as true and 2 as false. A positive
    // status leaves the word alone without counting as a failure.
    if (status == 0) word = fatigue::logical_word((v & 1) != 0);
    // Keeps the first negative status, so a later successful read cannot hide it.
    if (status < 0 && failed == 0) failed = status;
}

void accept(std::int32_t& status) {
    auto& rs = fatigue::run_state();
    // The copy starts from the words of the last accept, so an item that gives no value keeps its
    // earlier setting.
    fatigue::DumpPrintOptions words = rs.dump;
    std::int32_t st = 0;
    std::string name(72, ' ');
    XSGTXT("DefDumpNam", name, st);
    if (st < 0) {
        report_error(st);
        status = 1;
        return;
    }
    const std::string base = trimmed(name);
    std::string dump_name = base, pex_name = base;
    dump_name.append("Dmp");
    pex_name.append("Pex");
    if (dump_name.size() > 72) dump_name.resize(72);
    if (pex_name.size() > 72) pex_name.resize(72);
    const std::string dump_ext = text_setting("DMP FIL EXT", 72), pex_ext = text_setting("PEX FIL EXT", 72);
    const bool file_new = alternative_of("DefDmpFil", st) == "New";
    const bool exceedance = alternative_of("DefProExc", st) == "On";
    const bool ranges = alternative_of("DefStrRan", st) == "On";
    words.ExceedanceProbabilities = fatigue::logical_word(exceedance);
    words.StressRangeDistribution = fatigue::logical_word(ranges);
    // Every read counts: the first negative status refuses the accept.
    std::int32_t last = 0, failed = 0;
    // Looks at last, which the next read overwrites, so it has to run directly after a read;
    // read_word does the same check itself.
    auto note = [&] {
        if (last < 0 && failed == 0) failed = last;
    };
    if (exceedance) XSGINT("DefExcLev", words.LevelCount, last), note();
    std::int32_t levels = stress_levels();
    if (ranges) XSGINT("DefStrLev", levels, last), note();
    if (failed < 0) {
        report_error(failed);
        status = 1;
        return;
    }
    // One word holds the level count for both distributions, so the larger request wins: 10
    // exceedance levels and 20 stress levels give 20.
    words.LevelCount = std::max(words.LevelCount, levels);
    // Kept apart because the time history branch reuses LevelCount for its blocks, while the
    // setting EXCEEDENCE LEVELS must still get this count.
    const std::int32_t stochastic_levels = words.LevelCount;
    read_word("DefWblPar", words.WeibullParameters, last, failed);
    // Has to follow the read, as it overrides the dialog: with neither distribution on, the
    // Weibull word is off.
    if (!exceedance && !ranges) words.WeibullParameters = fatigue::kFalseWord;
    read_word("DefHSTF", words.StressTransferFunctions, last, failed);
    read_word("DefMRS", words.SpectrumMoments, last, failed);
    read_word("DefDamSea", words.DamagePerSeaState, last, failed);
    read_word("DefDamDir", words.DamagePerDirection, last, failed);
    read_word("DefDamHot", words.DamagePerHotspot, last, failed);
    read_word("DefHSR", words.HotspotStressRange, last, failed);
    read_word("DefDamD", words.DetDamagePerDirection, last, failed);
    read_word("DefDamH", words.DetDamagePerHotspot, last, failed);
    read_word("DefSRD", words.DetStressRangeDistribution, last, failed);
    const bool time_history = trimmed(text_setting("FATIGUE CHECK", 20)) == "TIME HISTORY";
    std::int32_t stress_all = 1, sorted = 1, blocks = 0;
    if (time_history) {
        read_word("DefTimDam", words.TimeDamage, last, failed);
        const std::string series = alternative_of("DefTimStr", last);
        note();
        if (series == "Off") words.TimeStressDump = fatigue::kFalseWord, stress_all = 1;
        else if (series == "Worst Hotspot") words.TimeStressDump = fatigue::kTrueWord, stress_all = 0;
        else if (series == "All Hotspots") words.TimeStressDump = fatigue::kTrueWord, stress_all = 1;
        const std::string range = alternative_of("TimRng", last);
        note();
        if (range == "Off") words.TimeStressRanges = fatigue::kFalseWord, sorted = 1;
        else if (range == "Sorted") words.TimeStressRanges = fatigue::kTrueWord, sorted = 1;
        else if (range == "Unsorted") words.TimeStressRanges = fatigue::kTrueWord, sorted = 0;
        // For a time history LevelCount carries the number of stress range blocks: 0 without
        // blocks, otherwise the number read, with -1 as the value before the read.
        words.LevelCount = 0;
        if (alternative_of("StrRngBlck", last) == "On") {
            words.LevelCount = -1;
            XSGINT("NumRngBlck", words.LevelCount, last);
            note();
            blocks = words.LevelCount;
        }
    }
    if (failed < 0) {
        report_error(failed);
        status = 1;
        return;
    }

    // Every read succeeded: the settings, the file names and the words.
    HXCHTC("DMP FIL PRFX", " ");
    HXCHTC("DMP FIL NAME", dump_name);
    HXCHTC("DMP FIL EXT", dump_ext);
    HXCHTC("PEX FIL PRFX", " ");
    HXCHTC("PEX FIL NAME", pex_name);
    HXCHTC("PEX FIL EXT", pex_ext);
    ENVFLD(" ", dump_name, std::string(".").append(trimmed(dump_ext)), rs.DumpFileName.all());
    ENVFLD(" ", pex_name, std::string(".").append(trimmed(pex_ext)), rs.ExceedanceFileName.all());
    rs.DumpFileNew = file_new;
    if (ranges) stress_levels() = levels;
    HXCHIC("EXCEEDENCE LEVELS", stochastic_levels);
    if (time_history) {
        HXCHIC("DUMP TIME STRESS ALL", stress_all);
        HXCHIC("STRESS RANGE SORTED", sorted);
        if (blocks > 0) HXCHIC("STRESS RANGE BLOCKS", blocks);
    }
    // These twelve words decide AnyPrint. The time history words are not among them, so they turn
    // on neither AnyPrint nor DumpRequested by themselves.
    const std::array<std::int32_t, 12> printed{
        words.WeibullParameters,      words.ExceedanceProbabilities, words.StressTransferFunctions,
        words.SpectrumMoments,        words.DamagePerSeaState,       words.DamagePerHotspot,
        words.DamagePerDirection,     words.HotspotStressRange,      words.DetDamagePerDirection,
        words.DetDamagePerHotspot,    words.DetStressRangeDistribution, words.StressRangeDistribution};
    const bool any = std::any_of(printed.begin(), printed.end(), fatigue::is_on);
    words.AnyPrint = fatigue::logical_word(any);
    // Raised here but not lowered: an accept with nothing to print leaves an earlier request
    // standing.
    if (any) rs.DumpRequested = true;
    rs.dump = words;
    status = 0;
}

}  // namespace

void reset_dump_definition() { stress_levels() = 0; }

}  // namespace fatigue_commands

void TVDUMP(std::string_view ACTION, std::int32_t& STATUS) {
    using namespace fatigue_commands;
    if (!command_entry(STATUS)) return;
    // Blanks are trimmed since the text is compared whole; a longer action that merely contains
    // one of the codes is reported as illegal.
    const std::string action = trimmed(ACTION);
    if (action == "Def+Dmp+Upd") {
        update();
    } else if (action == "Def+Dmp+Acc") {
        accept(STATUS);
    } else {
        MSGPUT("Callback to TVDUMP is illegal. Action code:");
        MSGPUT(action);
        MSGUSE(3);
        STATUS = 1;
    }
}
