// response/commands/long_term_workers.cpp
//
// CRELTR and CRELTF.
#include "response/commands/long_term_workers.hpp"

#include <array>
#include <string>
#include <vector>

#include "environment/library/table_access.hpp"
#include "response/commands/command_lists.hpp"
#include "response/commands/create_command.hpp"
#include "response/commands/dialog_access.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/statistics/data_set_settings.hpp"
#include "response/statistics/direction_environment.hpp"
#include "response/statistics/long_term_fatigue.hpp"
#include "response/statistics/long_term_response.hpp"
#include "response/statistics/point_motion.hpp"
#include "response/stores/command_callbacks.hpp"
#include "response/stores/named_deletion.hpp"
#include "response/stores/result_stores.hpp"
#include "response/stores/store_support.hpp"
#include "response/stores/transfer_functions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"
#include "toolkit/core/command_status.hpp"

namespace {

using services::trim_trailing;
namespace dialog = response::dialog;

constexpr std::int32_t kListCapacity = 99999;

// The settings that the workers read.
struct WorkerSettings {
    float length = 1.0f, rho = 1025.0f, gravity = 9.81f, tol_tz = 0.01f;
    std::int32_t speed_reduction = 0;
};

WorkerSettings read_settings() {
    WorkerSettings s;
    s.length = response::data_set_real("CHAR LENGTH", response::current_directory(), 1.0f);
    HXGERC("WATER DENSITY", s.rho);
    HXGERC("GRAVITY", s.gravity);
    HXGERC("TOLERANCE TZ", s.tol_tz);
    std::array<std::int32_t, 1> v{};
    std::int32_t n = 1, more = 0;
    HXGEIA("SPEED_REDUCT", 1, 1, n, v, more);
    if (n >= 1) s.speed_reduction = v[0];
    return s;
}

// A named result of the current data set with its data records.
struct ResultKind {
    std::string_view what;       // "Long term response", "Long term fatigue", "Long term slamming"
    std::string_view preposition;  // "for" or "in"
    std::string_view key;        // the key field of the control table
    std::string_view noun;       // what, within a sentence
};
constexpr ResultKind kResponse{"Long term response", "for", "LTC.NAM", "long term response"};
constexpr ResultKind kSlamming{"Long term slamming", "in", "LTC.NAM", "long term slamming"};
constexpr ResultKind kFatigue{"Long term fatigue", "for", "FAC.NAM", "long term fatigue"};

bool result_exists(const ResultKind& k, std::string_view name) { return QVRCEX(k.key, " ", name) != 0; }

// Deletes the result NAME with its data records (LTC with LTD, FAC with FAD).
bool delete_result(const ResultKind& k, std::string_view name) {
    std::int32_t st = 0;
    RSDELF(k.key == kFatigue.key ? "FAT-CALC" : "RESPONSE", name, st);
    return st == 0 || st == 1;
}

// The check of one result name against the command: a create refuses an existing
// result, a change a missing one (both with their two lines); false when the name
// is to be skipped.
bool wanted(const ResultKind& k, bool change, std::string_view name) {
    const bool exists = result_exists(k, name);
    if (exists == change) return true;
    MSGPUT(std::string(k.what) + (exists ? " already exist " : " does not exist ") + std::string(k.preposition) +
           " $$$$$$$$ ");
    MSITXT(name);
    MSGPUT(exists ? "It can be modified by use of the CHANGE command" : "It can be created by use of the CREATE command");
    MSGUSE(2);
    return false;
}

// The names of the list that the command will analyse, each checked by wanted().
std::vector<std::string> wanted_names(const ResultKind& k, bool change, const std::vector<std::string>& list) {
    std::vector<std::string> out;
    for (const std::string& n : list) {
        const std::string name = response::name_key(n);
        if (wanted(k, change, name)) out.push_back(name);
    }
    return out;
}

// A change deletes the old result before the analysis stores the new one.
bool replace_old(const ResultKind& k, bool change, std::string_view name) {
    if (!change || delete_result(k, name)) return true;
    MSGPUT(std::string(k.what) + " " + std::string(k.preposition) + " $$$$$$$$ could not be deleted");
    MSITXT(name);
    MSGUSE(2);
    return false;
}

// The answer of a worker: 0 when nothing failed; after a failure 0 with the command
// marked failed when results were stored, else 1.
void answer(bool failed, bool stored, std::int32_t& status) {
    status = failed && !stored ? 1 : 0;
    if (failed && stored) toolkit::mark_command_failure();
}

bool is_change(std::string_view action) { return action.substr(0, 3) == "Cha"; }

// True when one of the directions has a probability above 0. Otherwise a result
// would be made of no sea state (a long-term response skips a direction that never
// occurs, a long-term fatigue weighs each direction by its probability): the
// refusal names the directions, and nothing is built or stored.
bool some_direction_occurs(const ResultKind& k, const std::vector<float>& dirs) {
    {
        response::DirectoryBracket bracket;
        if (bracket.switch_to(1) != 0) return false;
        for (const float d : dirs) {
            std::array<char, 72> text{};
            std::array<char, 8> statistics{};
            float probability = 0.0f;
            std::int32_t st = 0;
            RSFWDA("GET", d, text, probability, statistics, st);
            // A direction that does not exist is refused by the environment's build.
            if (st != 0 || probability > 0.0f) return true;
        }
    }
    MSGPUT("Sum of wave direction probabilities is zero: no probability is assigned to");
    MSGPUT("the wave direction" + std::string(dirs.size() > 1 ? "s " : " ") + response::direction_texts(dirs) +
           " (ASSIGN WAVE-DIRECTION-PROBABILITY).");
    response::refuse_for_lack("No " + std::string(k.noun) + " is created.");
    return false;
}

// The environment of the directions; false (after RSENVD's message) when it fails.
bool build_environment(std::int32_t kind, const std::vector<float>& dirs, const WorkerSettings& s,
                       std::vector<std::string>& names) {
    names.assign(dirs.size(), std::string(8, ' '));
    std::vector<float> par3(dirs.size());
    std::int32_t st = 0;
    RSENVD(kind, static_cast<std::int32_t>(dirs.size()), dirs, s.tol_tz, s.gravity, s.length, names, par3, st);
    return st == 0;
}

// Removes the temporary spectra; a failure is reported and counts as a failure.
void remove_spectra(bool& failed) {
    if (response::delete_temporary_spectra()) return;
    MSGPUT("The temporary wave spectra of the analysis could not be deleted");
    MSGUSE(2);
    failed = true;
}

// Long-term slamming in the point (step 4 of CRELTR).
void slamming(bool change, std::string point, float coefficient, float threshold, const std::vector<float>& dirs,
              const WorkerSettings& s, bool& failed, bool& stored) {
    point = response::name_key(point);
    if (!replace_old(kSlamming, change, point)) return void(failed = true);
    static const std::array<std::string, 6> kMotions = {"SURGE   ", "SWAY    ", "HEAVE   ",
                                                        "ROLL    ", "PITCH   ", "YAW     "};
    const std::string rm_text = "Internal relative motion in point: " + std::string(trim_trailing(point));
    const std::string rv_text = "Internal relative velocity in point: " + std::string(trim_trailing(point));
    float z = 0.0f;
    std::int32_t st = 0;
    for (const auto& [name, text, kind] :
         {std::tuple{"SLAM__RM", rm_text, response::kDisplacement}, {"SLAM__RV", rv_text, response::kVelocity}}) {
        response::PointMotionRequest r;
        r.name = name;
        r.text = text;
        r.point = point;
        r.motions = kMotions;
        r.kind = kind;
        r.reference = response::kRelative;
        r.component = 3;
        r.centre_line = 1;
        CREPMV(r, z, st);
        if (st != 0) break;
    }
    if (st == 0) {
        MSGPUT("Creating long term slamming in station $$$$$$$$ ");
        MSITXT(point);
        MSGUSE(0);
        const std::array<float, 1> coefficients{coefficient}, level{-(z / s.length)};
        response::LongTermRequest q;
        q.name = point;
        q.slamming = 1;
        q.speed_reduction = 0;
        q.rho = s.rho;
        q.gravity = s.gravity;
        q.char_length = s.length;
        q.threshold = threshold;
        q.directions = dirs;
        q.slamming_coefficients = coefficients;
        q.point_values = level;
        RSLTRE(q, st);
        stored = stored || result_exists(kSlamming, point);
    }
    if (st != 0) failed = true;
    // The internal variables never stay behind.
    for (const std::string_view name : {"SLAM__RM", "SLAM__RV"}) (void)response::delete_transfer_function(name);
}

}  // namespace

void CRELTR(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 1;
    const bool change = is_change(ACTION);
    const WorkerSettings s = read_settings();
    std::string type;
    if (!dialog::text("LTRTyp", 20, type)) return;
    const std::int32_t kind = dialog::position(type, {"Response Variable", "No Weibull-fit"});
    std::vector<float> dirs;
    if (!dialog::reals(kind == 1 ? "WavDi1" : kind == 2 ? "WavDi1NW" : "WavDi2", kListCapacity, dirs)) return;
    if (dirs.empty()) return response::refuse_for_lack("No wave directions selected.");
    // What is to be analysed, checked before the environment is built: a command
    // that has nothing to do is refused and changes nothing.
    std::vector<std::string> names;
    std::string point;
    float coefficient = 0.0f, threshold = 0.0f;
    if (kind != 0) {
        std::vector<std::string> list;
        if (!dialog::texts(kind == 1 ? "ResNam" : "ResNamNW", kListCapacity, 72, list)) return;
        if (list.empty()) return response::refuse_for_lack("No response variable is selected.");
        names = wanted_names(kResponse, change, list);
        if (names.empty()) return;
    } else {
        if (!dialog::text("PoiNam", 8, point) || !dialog::real("Slam", coefficient) ||
            !dialog::real("Thres", threshold))
            return;
        point = response::name_key(point);
        if (!wanted(kSlamming, change, point)) return;
    }
    if (!some_direction_occurs(kind == 0 ? kSlamming : kResponse, dirs)) return;
    std::vector<std::string> statistics;
    bool failed = !build_environment(1, dirs, s, statistics), stored = false;
    // A change that reached its analysis has deleted the old result.
    bool touched = !failed && change;
    if (!failed && kind == 0) slamming(change, point, coefficient, threshold, dirs, s, failed, stored);
    for (std::size_t v = 0; !failed && v < names.size(); ++v) {
        const std::string& name = names[v];
        if (!replace_old(kResponse, change, name)) {
            failed = true;
            break;
        }
        MSGPUT("Creating long term response for variable $$$$$$$$ ");
        MSITXT(name);
        MSGUSE(0);
        response::LongTermRequest q;
        q.name = name;
        q.speed_reduction = s.speed_reduction;
        q.rho = s.rho;
        q.gravity = s.gravity;
        q.char_length = s.length;
        q.directions = dirs;
        std::int32_t st = 0;
        if (kind == 1) RSLTRE(q, st);
        else RSLTRS(q, st);
        stored = stored || result_exists(kResponse, name);
        failed = st != 0;
    }
    remove_spectra(failed);
    answer(failed, stored || touched, STATUS);
}

void CRELTF(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 1;
    const bool change = is_change(ACTION);
    const WorkerSettings s = read_settings();
    std::vector<float> dirs;
    std::vector<std::string> list;
    std::string curve;
    if (!dialog::reals("WavDi1", kListCapacity, dirs)) return;
    if (dirs.empty()) return response::refuse_for_lack("No wave directions selected.");
    if (!dialog::texts("ResNam", kListCapacity, 72, list)) return;
    if (list.empty()) return response::refuse_for_lack("No response variable is selected.");
    if (!dialog::text("SncD", 16, curve)) return;
    const std::vector<std::string> names = wanted_names(kFatigue, change, list);
    if (names.empty()) return;
    if (!some_direction_occurs(kFatigue, dirs)) return;
    std::vector<std::string> statistics;
    bool failed = !build_environment(2, dirs, s, statistics), stored = false;
    const bool touched = !failed && change;
    for (std::size_t v = 0; !failed && v < names.size(); ++v) {
        const std::string& name = names[v];
        if (!replace_old(kFatigue, change, name)) {
            failed = true;
            break;
        }
        MSGPUT("Creating long term fatigue for variable $$$$$$$$ ");
        MSITXT(name);
        MSGUSE(0);
        std::int32_t st = 0;
        RSLTFA("", name, curve, static_cast<std::int32_t>(dirs.size()), dirs, statistics, s.speed_reduction, st);
        stored = stored || result_exists(kFatigue, name);
        failed = st != 0;
    }
    // The spectra stay with a stored result (its graphs show them).
    if (!stored) remove_spectra(failed);
    answer(failed, stored || touched, STATUS);
}

namespace response {
void bind_long_term_analysis_workers() {
    LongTermWorkers w;
    w.fatigue = [](std::string_view action, std::int32_t& status) { CRELTF(action, status); };
    w.response = [](std::string_view action, std::int32_t& status) { CRELTR(action, status); };
    bind_long_term_workers(std::move(w));
}
}  // namespace response
