// fatigue/commands/long_term_distributions.cpp
//
// TVLTDCreate, TVLTDAssign and the external-load and fatigue-load list fills. The
// tables and their record accessors are the fatigue model's; these routines read the
// dialogs, bracket the model directory and check the names given. The external loads
// are the static component list that FILE TRANSFER leaves in memory.
#include "fatigue/commands/long_term_distributions.hpp"

#include <algorithm>
#include <string>

#include "fatigue/commands/command_support.hpp"
#include "fatigue/model/stress_block_tables.hpp"
#include "fatigue/model/wave_direction_data.hpp"
#include "services/print/print_destinations.hpp"
#include "services/print/print_table_output.hpp"
#include "services/print/print_tables.hpp"
#include "services/utility/text_routines.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace fatigue_commands {

// Links external loads to long-term distributions and fills the dialog lists for that work. The
// external loads are rebuilt from the transferred static components on each call, while the
// assignments are read and written through the model's record routines, between a dialog enter and
// a leave that must be paired. An accept stores a fatigue load that points to a distribution, then
// adds it to the external load's record; the print follows the same chain back and shows defaults
// where a link is absent.
std::vector<ExternalLoad> external_loads() {
    const auto& data = fatigue::wave_direction_data();
    // Takes the smaller of the declared count and the stored components, and treats a negative
    // count as 0: a count of 8 with 5 components gives 5 loads.
    const std::size_t count =
        std::min(data.static_components.size(), static_cast<std::size_t>(std::max(data.static_component_count, 0)));
    std::vector<ExternalLoad> loads;
    loads.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        const fatigue::StaticComponent& c = data.static_components[k];
        ExternalLoad l;
        l.number = c.identification;
        for (std::size_t s = 0; s < 6; ++s) {
            // A slot counts as present when its entry is non-zero. Reference and load case are
            // copied for absent slots as well, so test present before using them as a real load.
            l.present[s] = c.slot[s] != 0;
            l.reference[s] = c.value[s];
            l.load_case[s] = c.load_case[s];
        }
        loads.push_back(l);
    }
    return loads;
}

namespace {

constexpr std::string_view kAssignmentTable = "ELOASS";

// Returns the whole 15-character field with its blanks, not a text cut to the length reported.
std::string number_text(std::int32_t value) {
    std::string t(15, ' ');
    std::int32_t length = 0;
    INTXT2(value, "L", t, 15, length);
    return t;
}

std::string cycles_text(float value) {
    std::string t(15, ' ');
    std::int32_t length = 0;
    REATXT(value, "L", "Pretty", 4, t, 15, length);
    return t;
}

// The table of the assignments, defined afresh and opened; 0 or the failing call's status.
std::int32_t open_assignment_table(std::int32_t& table) {
    struct Column {
        std::string_view short_heading, long_heading, format;
        std::int32_t width;
    };
    static constexpr Column kColumns[] = {{"Fatigue load", "Fatigue load", "A", 16},
                                          {"Long Term Distr.", "Long term distribution", "A", 18},
                                          {"Distr. Typ", "Distribution Type", "A", 18},
                                          {"Accel. Factor", "Acceleration Factor", "F", 12}};
    std::int32_t st = 0;
    bool existed = false;
    PTRSET();
    PTDEFB(kAssignmentTable, 3, table, existed, st);
    // A table left under this name is deleted and defined afresh. If the second definition still
    // finds one, the function returns 1 even though the calls gave status 0.
    if (existed) {
        PTDELN(kAssignmentTable, st);
        if (st != 0) return st;
        PTDEFB(kAssignmentTable, 3, table, existed, st);
    }
    if (st != 0 || existed) return st != 0 ? st : 1;
    PTTITL(table, "Print of assignment to external loads", st);
    if (st == 0) PTCOLB(table, st);
    std::int32_t k = 0;
    // Columns are numbered from 1. Each step runs only while the status is 0, so the first failure
    // skips the rest and is the status returned.
    for (const Column& c : kColumns) {
        if (st != 0) break;
        ++k;
        std::string long_heading(c.long_heading);
        long_heading.resize(72, ' ');
        PTCOLD(table, 1, k, c.short_heading, long_heading, c.format, st);
        if (st == 0) PTCOLX(table, 1, k, c.width, 0, st);
    }
    if (st == 0) PTCOLE(table, st);
    if (st == 0) PTDEFE(table, st);
    if (st == 0) PTOPEN(kAssignmentTable, table, st);
    return st;
}

// The print of "Ass+Lng+Sho+Upd": every external load of the transfer with its
// number of cycles and, per present slot, the assigned distribution or the default.
// Status 0; 1 without a superelement, on a failing print call or a stopped output.
void print_assignments(std::int32_t& status) {
    status = 0;
    // Without an open model directory nothing is printed, and the status stays 0.
    if (!model_directory_open()) return;
    std::int32_t directory = 0, st = 0;
    // From here to the leave at the end there must be no return: failures set a flag and break
    // out, so the table is deleted and the dialog left on each path.
    TVLTDDialogEnter(directory, st);
    if (st != 0) {
        status = 1;
        return;
    }
    const std::vector<ExternalLoad> loads = external_loads();
    // Serves only to choose the message when no external loads are known.
    const bool stored = !records_of(field("LC_SBM.NUM")).empty();
    std::int32_t table = 0;
    bool failed = open_assignment_table(table) != 0;
    // Prints one line unless something has already failed, and remembers a bad status or a stopped
    // output. Callers can therefore print several lines in a row without testing each one.
    auto line = [&](std::string_view text) {
        if (failed) return false;
        PTLINE(table, text, st);
        failed = st != 0 || PTPEND();
        return !failed;
    };
    if (loads.empty()) {
        // External loads are named only by a transfer of this program run; stored
        // assignments of an earlier one cannot be listed without them.
        line(stored ? "* External loads are known only after FILE TRANSFER in this session; stored "
                      "assignments are not listed."
                    : "* No assignments has been made.");
    } else {
        line("Current assignments");
        line("**********************************");
        line(" ");
    }
    for (const ExternalLoad& load : loads) {
        if (failed) break;
        // The figure passed on grows with the rows to come, one per present slot, plus 4; a load
        // with three present slots gives 7.
        std::int32_t present = 0;
        for (bool p : load.present) present += p ? 1 : 0;
        PTROWT(table, present + 4, 1, st);
        if (st != 0 || PTPEND()) {
            failed = true;
            break;
        }
        std::int32_t record = -1;
        bool found = false;
        TVLCSBMFind(load.number, record, found);
        std::array<std::int32_t, 6> flo{};
        float cycles = 0.0f;
        // A find without a positive record number is treated as not found, so the defaults below
        // apply and no record is read.
        if (found && record > 0) {
            std::int32_t id = 0;
            TVLCSBMGet(record, id, flo, cycles);
        } else {
            found = false;
        }
        if (!line("External load          : " + number_text(load.number))) break;
        // A load without a record has the default number of cycles, not another load's.
        if (!line("Logarithm of number of cycles: " + (found ? cycles_text(cycles) : std::string("default")))) break;
        std::int32_t mode = 2;
        PTROWE(table, mode, st);
        if (st != 0 || PTPEND()) {
            failed = true;
            break;
        }
        for (std::size_t s = 0; s < kFatigueLoadNames.size() && !failed; ++s) {
            if (!load.present[s]) continue;
            std::string name(kFatigueLoadNames[s]), distribution = "default", type = "Weibull";
            // The defaults are the slot's own name, a Weibull distribution and the transferred
            // reference value as factor. A non-zero fatigue-load number replaces all of them: its
            // record gives name, factor and distribution number, and that number gives the
            // distribution's name and type.
            float factor = load.reference[s];
            if (found && flo[s] != 0) {
                std::string n(15, ' '), d(15, ' '), t(15, ' ');
                std::int32_t ltd = 0;
                TVFLOGet(flo[s], n, factor, ltd);
                TVLTDGetHeader(ltd, d, t);
                name = trimmed(n);
                distribution = trimmed(d);
                type = trimmed(t);
            }
            PTPCVA(table, 1, 1, name, st);
            if (st == 0) PTPCVA(table, 1, 2, distribution, st);
            if (st == 0) PTPCVA(table, 1, 3, type, st);
            if (st == 0) PTPRVA(table, 1, 4, factor, st);
            if (st == 0) PTROWB(table, st);
            failed = st != 0 || PTPEND();
        }
        line(" ");
    }
    // The deletion has its own status word, so it cannot affect the result. It runs after a failed
    // opening too, when a partly defined table may remain.
    std::int32_t removed = 0;
    PTDELN(kAssignmentTable, removed);
    TVLTDDialogLeave(directory, st);
    status = failed ? 1 : 0;
}

// The pointer leads into the caller's list and is valid only while that list lives unchanged. It
// is null when no load has the number; with duplicates the first one wins.
const ExternalLoad* find_load(const std::vector<ExternalLoad>& loads, std::int32_t number) {
    for (const ExternalLoad& l : loads)
        if (l.number == number) return &l;
    return nullptr;
}

// Cuts or fills to exactly the given length, so a name can be compared directly with a
// blank-filled dialog field.
std::string padded(std::string_view text, std::size_t length) {
    std::string t(text.substr(0, std::min(text.size(), length)));
    t.resize(length, ' ');
    return t;
}

}  // namespace
}  // namespace fatigue_commands

void TVLTDCreate(std::string_view ACTION, std::int32_t& STATUS) {
    using namespace fatigue_commands;
    const std::string action = trimmed(ACTION);
    if (action == "Cre+Lng+Upd" || action == "Cre+Lng+Wei+Acc" || action == "Cre+Lng+His+Acc") {
        std::int32_t directory = 0, st = 0;
        TVLTDDialogEnter(directory, st);
        if (st != 0) {
            STATUS = st;
            return;
        }
        // The result of the work is kept apart from the leave status because the dialog must be
        // left in either case. Failed work answers -1 and hides the leave status; a failed enter
        // returns its own status and needs no leave.
        std::int32_t work = 0;
        if (action == "Cre+Lng+Upd") {
            float shape = 0.0f;
            TVSBMWeibullShape(shape);
            XSPREA("WeibH", shape, work);
        } else {
            TVLTDCreateFromDialog(work);
        }
        std::int32_t leave = 0;
        TVLTDDialogLeave(directory, leave);
        STATUS = work != 0 ? -1 : leave;
    } else if (action == "LngTrmDst+Fil") {
        std::int32_t directory = 0, st = 0;
        TVLTDDialogEnter(directory, st);
        if (st != 0) {
            STATUS = st;
            return;
        }
        std::int32_t count = 0, put = 0;
        TVLTDCount(count);
        if (count <= 0) {
            XSPTVL("LngTrmDst", put);
            if (put == 1) put = 0;  // nothing to remove
        } else {
            // Each name gets a 15-character blank field before the call that fills them.
            std::vector<std::string> names(static_cast<std::size_t>(count), std::string(15, ' '));
            TVLTDNames(count, names);
            std::int32_t nout = 0;
            XSAPST("LngTrmDst", names, count, nout, put);
        }
        std::int32_t leave = 0;
        TVLTDDialogLeave(directory, leave);
        STATUS = put != 0 ? -1 : leave;
    }
    // Any other action text: nothing is done and the status is not set.
}

void TVFatLoadListFill(std::int32_t& STATUS) {
    using namespace fatigue_commands;
    std::int32_t number = 0;
    XSGINT("DstExtLoa", number, STATUS);
    const auto loads = external_loads();
    // Status 1 from the read selects the first external load. With no loads at all the routine
    // returns with the status of the read.
    if (STATUS == 1 && !loads.empty()) number = loads.front().number;
    if (loads.empty()) return;
    const ExternalLoad* load = find_load(loads, number);
    if (load == nullptr) {
        STATUS = -1;
        return;
    }
    std::vector<std::string> names;
    // Only slots present in this external load are offered, each name at five characters.
    for (std::size_t s = 0; s < kFatigueLoadNames.size(); ++s)
        if (load->present[s]) names.push_back(padded(kFatigueLoadNames[s], 5));
    std::int32_t nout = 0;
    XSAPST("FatLoa", names, static_cast<std::int32_t>(names.size()), nout, STATUS);
    // The number of cycles is put only after the list has gone in, so a failed list is not hidden
    // by a later good status.
    if (STATUS != 0) return;
    float cycles = 0.0f;
    TVSBMWeibullCycles(cycles);
    XSPREA("N0", cycles, STATUS);
}

void TVExtLoadListFill(std::int32_t& STATUS) {
    using namespace fatigue_commands;
    const auto loads = external_loads();
    if (loads.empty()) {
        STATUS = -1;
        return;
    }
    std::vector<std::int32_t> numbers;
    for (const ExternalLoad& l : loads) numbers.push_back(l.number);
    std::int32_t nout = 0;
    XSPIVC("ExtLoa", numbers, static_cast<std::int32_t>(numbers.size()), nout, STATUS);
}

void TVLTDAssign(std::string_view ACTION, std::int32_t& STATUS) {
    using namespace fatigue_commands;
    const std::string action = trimmed(ACTION);
    const auto loads = external_loads();
    if (action == "Ass+Lng+Upd") {
        // With no external loads the field is left alone and the action still succeeds.
        STATUS = 0;
        if (!loads.empty()) XSPINT("DstExtLoa", loads.front().number, STATUS);
    } else if (action == "Ass+Lng+ELo+Upd") {
        TVFatLoadListFill(STATUS);
    } else if (action == "Ass+Lng+Sho+Upd") {
        print_assignments(STATUS);
    } else if (action == "Ass+Lng+Acc") {
        // Each read has its own status, so a later good read cannot cover an earlier failure.
        std::int32_t number = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0;
        std::string fatigue_load(15, ' '), distribution(15, ' ');
        float cycles = 0.0f;
        XSGINT("DstExtLoa", number, s1);
        XSGTXT("DstFatLoa", fatigue_load, s2);
        XSGTXT("DstLngTrm", distribution, s3);
        XSGREA("N0", cycles, s4);
        auto refuse = [&] {
            (void)XSNEWT(1);
            STATUS = 1;
        };
        // Refused before the dialog is entered, so no leave is due here; the refusals after the
        // enter must leave first.
        if (s1 != 0 || s2 != 0 || s3 != 0 || s4 != 0) return refuse();
        std::int32_t directory = 0, st = 0;
        TVLTDDialogEnter(directory, st);
        if (st != 0) {
            STATUS = st;
            return;
        }
        // Starts as not found, and a result of 0 or less counts as such. The slot likewise starts
        // one past the last name, which marks a fatigue load that matched none.
        std::int32_t ltd = -1;
        TVLTDFind(distribution, ltd);
        std::size_t slot = kFatigueLoadNames.size();
        for (std::size_t s = 0; s < kFatigueLoadNames.size(); ++s)
            if (padded(kFatigueLoadNames[s], 15) == fatigue_load) slot = s;
        if (ltd <= 0 || slot == kFatigueLoadNames.size()) {
            TVLTDDialogLeave(directory, st);
            return refuse();
        }
        const ExternalLoad* load = find_load(loads, number);
        // The factor is the reference value of the chosen slot in the transferred load; a number
        // that matches no external load gives 0.
        const float acf = load != nullptr ? load->reference[slot] : 0.0f;
        std::int32_t flo = 0, put = 0;
        // The fatigue load comes first because its number is what the external load's record
        // receives. Slots count from 1 in that call, so the first name is passed as 1.
        TVFLOPut(fatigue_load, acf, ltd, flo, put);
        TVLCSBMAddLoad(number, flo, static_cast<std::int32_t>(slot) + 1, cycles, put);
        std::int32_t leave = 0;
        TVLTDDialogLeave(directory, leave);
        if (leave != 0) return refuse();
        STATUS = 0;
    } else {
        (void)XSNEWT(1);
        // An unknown action answers 1 here, while the create routine leaves the status as it was.
        STATUS = 1;
    }
}
