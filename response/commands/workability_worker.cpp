// response/commands/workability_worker.cpp
//
// CREWOR.
#include "response/commands/workability_worker.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "environment/library/table_access.hpp"
#include "response/commands/create_command.hpp"
#include "response/commands/dialog_access.hpp"
#include "response/statistics/data_set_settings.hpp"
#include "response/statistics/direction_environment.hpp"
#include "response/statistics/workability.hpp"
#include "response/stores/command_callbacks.hpp"
#include "response/stores/store_support.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/core/command_status.hpp"

namespace {

using services::trim_trailing;
namespace dialog = response::dialog;

constexpr std::int32_t kListCapacity = 99999;

// Puts the name in right after the first line, whose $$$$$$$$ it fills; pass an empty name when
// that line has no such place. MSGUSE comes last, once both lines are in.
void refuse(std::string_view first, std::string_view name, std::string_view second) {
    MSGPUT(first);
    if (!name.empty()) MSITXT(name);
    MSGPUT(second);
    MSGUSE(2);
}

std::string upper(std::string s) {
    // toupper is undefined for most negative values, which a plain char can hold beyond ASCII,
    // hence the cast.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Response variables are looked up by name among the transfer functions.
bool variable_exists(std::string_view name) { return QVRCEX("TRC.NAM", " ", name) != 0; }

}  // namespace

void CREWOR(std::string_view /*ACTION*/, std::int32_t& STATUS) {
    // The returns before the analysis is tried leave this 1 in place as the answer.
    STATUS = 1;
    const float length = response::data_set_real("CHAR LENGTH", response::current_directory(), 1.0f);
    float gravity = 9.81f, tol_tz = 0.01f;
    HXGERC("GRAVITY", gravity);
    HXGERC("TOLERANCE TZ", tol_tz);
    std::string name, text;
    std::vector<std::string> entries;
    if (!dialog::text("Name", 8, name) || !dialog::optional_text("Descr", 72, text) ||
        !dialog::texts("Resp", kListCapacity, 72, entries))
        return;
    name = response::name_key(name);
    // A name in use would mix the new records with the old analysis' ones.
    if (QVRCEX("WAC.NAM", " ", name) != 0) {
        MSGPUT("Workability analysis named $$$$$$$$ already exists");
        MSITXT(name);
        MSGUSE(2);
        return;
    }
    if (entries.empty()) return response::refuse_for_lack("No response variables specified");
    std::vector<std::string> variables;
    for (const std::string& e : entries) {
        variables.push_back(upper(response::name_key(e)));
        // A name missing at this stage ends the command, unlike in the second check below, which
        // leaves the variable out.
        if (!variable_exists(variables.back()))
            return refuse("Response variable $$$$$$$$ does not exist", variables.back(), "Combination terminated");
    }
    std::vector<float> levels, dirs;
    if (!dialog::reals("Allow", kListCapacity, levels) || !dialog::reals("WavDir", kListCapacity, dirs)) return;
    if (dirs.empty()) return response::refuse_for_lack("No wave directions selected.");
    if (levels.size() < variables.size()) {
        MSGPUT("Give one allowable level for each response variable.");
        MSGPUT("No workability analysis is created");
        MSGUSE(2);
        return;
    }
    // Surplus levels are dropped: three variables with five levels keep the first three. From here
    // on levels[v] belongs to variables[v], so a removal must hit both.
    levels.resize(variables.size());
    // A variable gone since it was chosen is left out with its level.
    for (std::size_t v = variables.size(); v-- > 0;) {
        if (variable_exists(variables[v])) continue;
        refuse("Response variable $$$$$$$$ does not exist", variables[v], "This is skipped in the workability analysis");
        // Erasing while walking backwards shifts just the entries already checked, so none is
        // skipped.
        variables.erase(variables.begin() + static_cast<std::ptrdiff_t>(v));
        levels.erase(levels.begin() + static_cast<std::ptrdiff_t>(v));
    }
    if (variables.empty()) return refuse("No response variable specified exists.", "", "Workability analysis is terminated.");

    const std::int32_t ndir = static_cast<std::int32_t>(dirs.size());
    // Both lists have one place per direction; RSENVD receives them first, and RSWORK then gets
    // them together with the directions.
    std::vector<std::string> statistics(dirs.size(), std::string(8, ' '));
    std::vector<float> par3(dirs.size());
    std::int32_t st = 0;
    RSENVD(2, ndir, dirs, tol_tz, gravity, length, statistics, par3, st);
    bool failed = st != 0;
    // When the environment fails the analysis is skipped, but the deletion of temporary spectra
    // below still runs.
    if (!failed) {
        RSWORK(name, text, static_cast<std::int32_t>(variables.size()), variables, levels, ndir, dirs, statistics,
               par3, st);
        failed = st != 0;
    }
    if (!response::delete_temporary_spectra()) {
        MSGPUT("The temporary wave spectra of the analysis could not be deleted");
        MSGUSE(2);
        failed = true;
    }
    // The store is asked again because a failed RSWORK can still have left records. The name was
    // free at the start, so finding it now points to this run. Failed and stored gives 0 plus the
    // failure mark, failed and not stored gives 1, and success gives 0.
    const bool stored = QVRCEX("WAC.NAM", " ", name) != 0;
    STATUS = failed && !stored ? 1 : 0;
    if (failed && stored) toolkit::mark_command_failure();
}

namespace response {
void bind_workability_worker() {
    // Just the workability entry is set; the rest of w keeps its defaults.
    LongTermWorkers w;
    w.workability = [](std::string_view action, std::int32_t& status) { CREWOR(action, status); };
    bind_long_term_workers(std::move(w));
}
}  // namespace response
