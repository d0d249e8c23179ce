// response/commands/run_command.cpp
//
// PCRUNF and RSTROP.
#include "response/commands/run_command.hpp"

#include <string>
#include <vector>

#include "response/commands/command_lists.hpp"
#include "response/commands/dialog_access.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/statistics/equations_of_motion.hpp"
#include "response/stores/command_callbacks.hpp"
#include "services/utility/text_trim.hpp"
#include "toolkit/core/command_status.hpp"

namespace {
namespace dialog = response::dialog;
// Handles the dialog actions of the RUN command and accepts the transfer options. For PCRUNF the
// update action resets the fields, the fill action lists the directions, and the accept action
// reads the selections and hands them to RSSEQM, whose status and count of stored directions
// decide the answer. RSTROP writes to the shared transfer_options() instead and solves nothing.
constexpr std::int32_t kMostValues = 49999;
}  // namespace

void PCRUNF(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    response::DirectoryBracket bracket;
    const std::string_view action = services::trim_trailing(ACTION);
    if (action == "Run+Equ+Upd") {
        // The calls are chained, so the first field that cannot be reset ends the update with
        // status 1.
        if (!dialog::clear({"WavDir"}) || !dialog::put_text("AltFrq", "Specified Frequency") || !dialog::clear({"Freq"}))
            STATUS = 1;
        return;
    }
    if (action == "Run+Equ+Dir+Fil") {
        response::fill_direction_list("WavDir", STATUS);
        return;
    }
    if (action == "Run+Equ+Acc") {
        std::vector<float> directions, frequencies;
        std::string alternative;
        if (!dialog::reals("WavDir", kMostValues, directions) || !dialog::text("AltFrq", 30, alternative))
            return void(STATUS = 1);
        // A run that would solve nothing is refused, as the other commands of the
        // part refuse an empty list.
        if (directions.empty()) {
            response::refuse_for_lack("No wave directions selected.");
            return void(STATUS = 1);
        }
        // Option 2 goes with an empty frequency list; only the specified alternative reads Freq
        // and turns the option to 1.
        std::int32_t option = 2;
        if (services::trim_trailing(alternative) == "Specified Frequency") {
            if (!dialog::reals("Freq", kMostValues, frequencies)) return void(STATUS = 1);
            if (frequencies.empty()) {
                response::refuse_for_lack("No frequencies selected.");
                return void(STATUS = 1);
            }
            option = 1;
        }
        std::int32_t status = 0, stored = 0;
        RSSEQM(option, frequencies, static_cast<std::int32_t>(frequencies.size()), directions,
               static_cast<std::int32_t>(directions.size()), status, &stored);
        // A solution that reports success but stored no direction is refused too, otherwise the
        // command would be taken as done with no result.
        if (status == 0 && stored == 0) {
            response::refuse_for_lack("The equations of motion gave no motions; nothing is stored.");
            return void(STATUS = 1);
        }
        if (status == 0) return;
        // Stored directions remain in the data, so STATUS stays 0 here and only the failure mark
        // tells of the broken run.
        if (stored > 0) {
            toolkit::mark_command_failure();
            return;
        }
        STATUS = 1;
        return;
    }
    response::report_illegal_action("PCRUNF", ACTION);
    STATUS = 1;
}

void RSTROP(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    if (response::action_group(ACTION, 9) != "Acc") return;
    std::string kinematics;
    std::int32_t size = 0;
    if (!dialog::text("KinMatI", 3, kinematics) || !dialog::integer("StoSiz", size)) return void(STATUS = 1);
    auto& options = response::transfer_options();
    // An answer other than Yes or No leaves the option as it was. No may come padded to the three
    // characters read, hence the trim.
    if (kinematics == "Yes") options.kinematics = 1;
    else if (services::trim_trailing(kinematics) == "No") options.kinematics = 0;
    options.storage_size = size;
}
