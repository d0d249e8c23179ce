// framecheck/commands/code_check_parameters.cpp
//
// FCSDEF: the dispatch on the action text.
#include "framecheck/commands/code_check_parameters.hpp"

#include <array>
#include <string>

#include "environment/library/table_access.hpp"
#include "fatigue/commands/command_support.hpp"
#include "fatigue/commands/load_case_definitions.hpp"
#include "framecheck/commands/parameter_groups.hpp"
#include "services/messages/message_module.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace framecheck_commands {
namespace {

// An all-blank text gives an empty view. The result points into the caller's text and must not
// outlive it.
std::string_view without_trailing_blanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// "<text> Action code : <action>" at the severity.
void report_action(std::string_view text, std::string_view action, std::int32_t severity) {
    MSGPUT(text);
    MSGADD(1, "Action code :");
    MSGADD(1, action);
    MSGUSE(severity);
}

// The memory-only flags: "Def+Pfi", "Def+Bdu", "Def+MCd".
bool* memory_flag(std::string_view action) {
    ParameterCommandState& s = parameter_state();
    // The length test fixes the form: 4 characters of "Def+", a 3-character id and a 4-character
    // suffix make 11. The suffix itself is checked by FCSDEF.
    if (action.size() != 11 || !action.starts_with("Def+")) return nullptr;
    const std::string_view id = action.substr(4, 3);
    if (id == "Pfi") return &s.pfi;
    if (id == "Bdu") return &s.bdu;
    if (id == "MCd") return &s.mcd;
    return nullptr;
}

// Each value goes into the shared state only if the status is 0 after its own exchange; otherwise
// the value held before stays.
void print_values_accept(std::int32_t& status) {
    ParameterCommandState& s = parameter_state();
    std::string phase(8, ' ');
    XSGALT("Phase", phase, status);
    if (status == 0) s.phase = phase;
    float v = 0.0f;
    XSGREA("Max", v, status);
    if (status == 0) s.max = v;
    XSGREA("Min", v, status);
    if (status == 0) s.min = v;
}

// Shows the three units as the dialog holds them and stores none of them.
void units_report(std::string_view action, std::int32_t& status) {
    std::array<std::string, 3> unit{std::string(16, ' '), std::string(16, ' '), std::string(16, ' ')};
    constexpr std::array<std::string_view, 3> kIds{"Length", "Force", "Temp"};
    for (std::size_t i = 0; i < kIds.size(); ++i) XSGALT(kIds[i], unit[i], status);
    MSGPUT("Length unit      :");
    MSGADD(2, unit[0]);
    MSGPUT("Force unit       :");
    MSGADD(2, unit[1]);
    MSGPUT("Temperature unit :");
    MSGADD(2, unit[2]);
    MSGUSE(0);
    report_action("Callback to S/R FCSDEF is not implemented.", action, 5);
    // Nothing was done: the command must not be journalled as done.
    status = 1;
}

}  // namespace

void reset_parameter_command() {
    // Assigning a fresh object resets every field to its default, so a field added to the state is
    // covered without a change here.
    parameter_state() = ParameterCommandState{};
    bind_label_mode_setter({});
}

}  // namespace framecheck_commands

void FCSDEF(std::string_view ACTION, std::int32_t& STATUS) {
    using namespace framecheck_commands;
    STATUS = 0;
    const std::string_view action = without_trailing_blanks(ACTION);

    // The group table is tried first. A prefix match alone is not enough: the rest must be exactly
    // "+Upd" or "+Acc". So "Def+Pre+Str+Upd" reaches the group "Def+Pre+Str", while an unknown
    // suffix moves on to the next group and then to the tests below.
    for (const ParameterGroup& g : parameter_groups()) {
        if (!action.starts_with(g.action)) continue;
        const std::string_view rest = action.substr(g.action.size());
        if (rest == "+Upd") {
            // An update routine returns nothing; its outcome gathers in the Exchanges object, and
            // answer() turns it into the status.
            Exchanges ex;
            g.update(ex);
            STATUS = ex.answer();
            return;
        }
        if (rest == "+Acc") {
            STATUS = g.accept();
            return;
        }
    }
    if (action.starts_with("Def+THD")) {
        fatigue_commands::damage_to_file(action, STATUS);
        return;
    }
    // These actions are accepted with nothing to do, and STATUS stays 0.
    if (action.starts_with("Def+FET") || action == "TimRng+Fil") return;
    // This text may stand anywhere in the action, unlike the prefix tests above, so the test must
    // come before the illegal-action report.
    if (action.find("Def+FST") != std::string_view::npos) {
        QVDFST(action, STATUS);
        return;
    }
    if (action == "Def+Pri+Acc") {
        print_values_accept(STATUS);
        return;
    }
    if (action == "Def+Uni+Acc") {
        units_report(action, STATUS);
        return;
    }
    // A null pointer means that the action is not one of the three flags. With a flag but neither
    // suffix, control falls through to the illegal-action report.
    if (bool* flag = memory_flag(action)) {
        const std::string id(action.substr(4, 3));
        if (action.ends_with("+Upd")) {
            XSPLOG(id, *flag ? 1 : 0, STATUS);
            return;
        }
        if (action.ends_with("+Acc")) {
            std::int32_t on = 0;
            XSGLOG(id, on, STATUS);
            *flag = STATUS == 0 && on != 0;
            return;
        }
    }
    report_action("Callback to S/R FCSDEF is illegal.", action, 5);
    STATUS = 1;
}
