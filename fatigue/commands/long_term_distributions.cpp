// fatigue/commands/long_term_distributions.cpp
//
// TVLTDCreate, TVLTDAssign and the external-load and fatigue-load list fills. The
// tables and their record accessors are the fatigue model's; these routines read the
// dialogs, bracket the model directory and check the names given.
#include "fatigue/commands/long_term_distributions.hpp"

#include <algorithm>
#include <string>

#include "fatigue/commands/command_support.hpp"
#include "fatigue/model/stress_block_tables.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace fatigue_commands {

std::vector<ExternalLoad>& external_loads() {
    static std::vector<ExternalLoad> loads;
    return loads;
}

namespace {

const ExternalLoad* find_load(std::int32_t number) {
    for (const ExternalLoad& l : external_loads())
        if (l.number == number) return &l;
    return nullptr;
}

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
    const auto& loads = external_loads();
    if (STATUS == 1 && !loads.empty()) number = loads.front().number;
    if (loads.empty()) return;
    const ExternalLoad* load = find_load(number);
    if (load == nullptr) {
        STATUS = -1;
        return;
    }
    std::vector<std::string> names;
    for (std::size_t s = 0; s < kFatigueLoadNames.size(); ++s)
        if (load->present[s]) names.push_back(padded(kFatigueLoadNames[s], 5));
    std::int32_t nout = 0;
    XSAPST("FatLoa", names, static_cast<std::int32_t>(names.size()), nout, STATUS);
    if (STATUS != 0) return;
    float cycles = 0.0f;
    TVSBMWeibullCycles(cycles);
    XSPREA("N0", cycles, STATUS);
}

void TVExtLoadListFill(std::int32_t& STATUS) {
    using namespace fatigue_commands;
    const auto& loads = external_loads();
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
    const auto& loads = external_loads();
    if (action == "Ass+Lng+Upd") {
        STATUS = 0;
        if (!loads.empty()) XSPINT("DstExtLoa", loads.front().number, STATUS);
    } else if (action == "Ass+Lng+ELo+Upd") {
        TVFatLoadListFill(STATUS);
    } else if (action == "Ass+Lng+Sho+Upd") {
        // The assignments are listed by the external loads of a transfer; without
        // them the stored assignments cannot be named.
        STATUS = 0;
        if (!model_directory_open()) return;
        std::int32_t directory = 0, st = 0;
        TVLTDDialogEnter(directory, st);
        if (st != 0) {
            STATUS = 1;
            return;
        }
        const bool stored = !records_of(field("LC_SBM.NUM")).empty();
        TVLTDDialogLeave(directory, st);
        if (loads.empty())
            say(stored ? "* External loads are known only after FILE TRANSFER in this session; stored assignments "
                         "are not listed."
                       : "* No assignments has been made.",
                -100);
    } else if (action == "Ass+Lng+Acc") {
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
        if (s1 != 0 || s2 != 0 || s3 != 0 || s4 != 0) return refuse();
        std::int32_t directory = 0, st = 0;
        TVLTDDialogEnter(directory, st);
        if (st != 0) {
            STATUS = st;
            return;
        }
        std::int32_t ltd = -1;
        TVLTDFind(distribution, ltd);
        std::size_t slot = kFatigueLoadNames.size();
        for (std::size_t s = 0; s < kFatigueLoadNames.size(); ++s)
            if (padded(kFatigueLoadNames[s], 15) == fatigue_load) slot = s;
        if (ltd <= 0 || slot == kFatigueLoadNames.size()) {
            TVLTDDialogLeave(directory, st);
            return refuse();
        }
        const ExternalLoad* load = find_load(number);
        const float acf = load != nullptr ? load->reference[slot] : 0.0f;
        std::int32_t flo = 0, put = 0;
        TVFLOPut(fatigue_load, acf, ltd, flo, put);
        TVLCSBMAddLoad(number, flo, static_cast<std::int32_t>(slot) + 1, cycles, put);
        std::int32_t leave = 0;
        TVLTDDialogLeave(directory, leave);
        if (leave != 0) return refuse();
        STATUS = 0;
    } else {
        (void)XSNEWT(1);
        STATUS = 1;
    }
}
