// response/commands/define_command.cpp
//
// PCDEFF: the fourteen actions of the DEFINE objects.
#include "response/commands/define_command.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "response/commands/dialog_access.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/stores/command_callbacks.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/dialog_fields.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

namespace dialog = response::dialog;

// Most entries read of an array setting, and most levels or periods kept.
constexpr std::int32_t kArrayRead = 50;
// Fixed length of the lists of probability levels and return periods as stored; a shorter list is
// filled up with zeros.
constexpr std::int32_t kMostLevels = 5;

// A real setting shown in and taken from one dialog field.
struct RealRow {
    // The dialog field, the setting it shows and the name used in messages. Only constants_acc
    // reads the label, so the contour rows leave it empty.
    std::string_view ident, key, label;
};
constexpr std::array<RealRow, 5> kConstants = {{
    {"Grav", "GRAVITY", "Gravity"},
    {"Dens", "WATER DENSITY", "Water density"},
    {"HsTol", "TOLERANCE HS", "Tolerance of Hs"},
    {"TzTol", "TOLERANCE TZ", "Tolerance of Tz"},
    {"FrTol", "TOLERANCE FR", "Tolerance of frequency"},
}};
constexpr std::array<RealRow, 3> kContours = {{
    {"ConLow", "RVAR CONTOUR LOW", ""},
    {"ConHigh", "RVAR CONTOUR HIGH", ""},
    {"ConStep", "RVAR CONTOUR STEP", ""},
}};

// The position in each of these lists, counted from 1, is what the setting holds: 1 is "Single"
// and 2 "All". New alternatives go at the end, since a changed order would give stored settings
// another meaning.
constexpr std::array<std::string_view, 2> kBodies = {"Single", "All"};
constexpr std::array<std::string_view, 5> kAbscissae = {"Angular Frequency", "Period", "Wave Length",
                                                        "Encounter Frequency", "Ordinary Frequency"};
constexpr std::array<std::string_view, 3> kOrdinates = {"Amplitude", "Phase Amplitude", "Real Imaginary"};
constexpr std::array<std::string_view, 2> kUnits = {"Radians", "Degrees"};
constexpr std::array<std::string_view, 4> kSecondOrder = {"First Direction", "Second Direction", "Difference",
                                                          "Sum"};

// An integer setting that holds the position of the chosen alternative.
struct AlternativeRow {
    std::string_view ident, key;
    std::span<const std::string_view> alternatives;
};
// The body choice must stay first: presentation_acc takes element 0 on its own, to decide which
// body field applies, and loops over the rest from element 1.
const std::array<AlternativeRow, 7> kAlternatives = {{
    {"SimBod", "BODY ON PLOT", kBodies},
    {"AbsAxi", "ABSCISSA AXIS", kAbscissae},
    {"OrdVal", "ORDINATE VALUES", kOrdinates},
    {"OrdUni", "ORDINATE UNITS", kUnits},
    {"SOFixed", "SECOND ORDER FIXED", kSecondOrder},
    {"SOSumX", "SECOND ORDER SUMX", kSecondOrder},
    {"SODifX", "SECOND ORDER DIFX", kSecondOrder},
}};

// True when the setting exists; for a missing one the read of its kind issues the
// settings store's report.
bool setting_exists(std::string_view code, std::string_view key) {
    // The codes used are "RC" and "IC" for a single real or integer and "RA" and "IA" for arrays.
    // The values read below are thrown away; the reads are made only for the report they cause,
    // and the answer is false whatever they return.
    if (HXEXIS(code, key)) return true;
    std::int32_t n = 1, more = 0, integer = 0;
    float real = 0.0f;
    std::array<std::int32_t, 1> integers{};
    std::array<float, 1> reals{};
    if (code == "RC") HXGERC(key, real);
    else if (code == "IC") HXGEIC(key, integer);
    else if (code == "IA") HXGEIA(key, 1, 1, n, integers, more);
    else HXGERA(key, 1, 1, n, reals, more);
    return false;
}

// The update shows a value in a field whether or not the dialog's walk put one
// there before (a field without a default holds nothing when the update runs): the
// field is made empty first, so that the transfer finds it.
bool show_real(const RealRow& r) {
    // Existence is tested before the field is emptied, so a setting that does not exist leaves the
    // field as it was.
    if (!setting_exists("RC", r.key) || !dialog::clear({r.ident})) return false;
    std::int32_t st = 0;
    HXTORC(r.ident, r.key, st);
    return st == 0;
}

// Reads a real field that the dialog must hold.
bool read_real(std::string_view ident, float& value) { return dialog::has(ident) && dialog::real(ident, value); }

bool constants_upd() {
    // Stops at the first field that fails; the fields after it are not filled.
    return std::all_of(kConstants.begin(), kConstants.end(), show_real);
}

// Every constant read and checked before the first is stored.
bool constants_acc() {
    // Works in three passes: read all, check all, store all. A zero water density beside a valid
    // gravity therefore leaves both settings unchanged.
    std::array<float, kConstants.size()> values{};
    for (std::size_t i = 0; i < kConstants.size(); ++i) {
        if (!read_real(kConstants[i].ident, values[i]) || !setting_exists("RC", kConstants[i].key)) return false;
    }
    for (std::size_t i = 0; i < kConstants.size(); ++i) {
        // Written as a test for what is accepted, so zero, negative values and a value that is not
        // a number all fall through to the message. Only the first such constant is reported.
        if (values[i] > 0.0f) continue;
        MSGPUT(std::string(kConstants[i].label) + " must be above zero; $$$$G$$$ is not.");
        // The number fills the place kept in the line just put, so it must come before the next
        // line of text.
        MSIREA(values[i]);
        MSGPUT("No constant is changed.");
        MSGUSE(2);
        return false;
    }
    for (std::size_t i = 0; i < kConstants.size(); ++i) HXCHRC(kConstants[i].key, values[i]);
    return true;
}

// The number answered here is also the position of the directory's entry in the two frequency
// arrays, counted from 1.
std::int32_t current_directory() {
    std::int32_t d = 0;
    RSGDIR(d);
    return d;
}

bool frequencies_upd() {
    const std::int32_t d = current_directory();
    // The arrays are read into room for 50 entries, so a directory number outside 1 to 50 has no
    // entry to show.
    if (d < 1 || d > kArrayRead) return false;
    for (const auto& [key, ident] : {std::pair<std::string_view, std::string_view>{"LOWER FREQ", "Low"},
                                     {"UPPER FREQ", "Upp"}}) {
        if (!setting_exists("RA", key)) return false;
        std::vector<float> values(kArrayRead, 0.0f);
        std::int32_t n = kArrayRead, more = 0;
        HXGERA(key, kArrayRead, 1, n, values, more);
        // Directory 3 shows values[2]. When the setting holds fewer than d entries there is no
        // value for this directory and the update is refused.
        if (n < d || !dialog::put_real(ident, values[static_cast<std::size_t>(d - 1)])) return false;
    }
    return true;
}

bool frequencies_acc() {
    const std::int32_t d = current_directory();
    float low = 0.0f, upp = 0.0f;
    if (d < 1 || !read_real("Low", low) || !read_real("Upp", upp) || !setting_exists("RA", "LOWER FREQ") ||
        !setting_exists("RA", "UPPER FREQ"))
        return false;
    // Equal limits are refused too: 0.5 and 0.5 is no range. The negated form also catches values
    // that are not numbers.
    if (!(low < upp)) {
        MSGPUT("The lower frequency $$$$G$$$ is to be below the upper frequency $$$$G$$$");
        MSIREA(low);
        MSIREA(upp);
        MSGPUT("The frequency range is not changed.");
        MSGUSE(2);
        return false;
    }
    std::int32_t st = 0;
    // The write call takes arrays, so each limit is wrapped in an array of one. It is written from
    // position d, which leaves the limits of the other directories alone.
    const std::array<float, 1> l = {low}, u = {upp};
    HXPURA("LOWER FREQ", 1, l, d, st);
    if (st != 0) return false;
    HXPURA("UPPER FREQ", 1, u, d, st);
    return st == 0;
}

// The list before its first zero.
template <class T>
std::vector<T> until_zero(std::vector<T> values) {
    // A list 2, 5, 0, 7 becomes 2, 5. Without a zero the search ends at the end of the list and
    // nothing is removed.
    const auto zero = std::find(values.begin(), values.end(), T{0});
    values.erase(zero, values.end());
    return values;
}

bool levels_upd() {
    if (!setting_exists("IA", "L_T_PROBABILITY")) return false;
    std::vector<std::int32_t> values(kArrayRead, 0);
    std::int32_t n = kArrayRead, more = 0;
    HXGEIA("L_T_PROBABILITY", kArrayRead, 1, n, values, more);
    // The count answered by the read is held within 0 to 50 before it is used as a size. Cutting
    // at the first zero then removes the filling that keep_five stored.
    values.resize(static_cast<std::size_t>(std::clamp(n, 0, kArrayRead)));
    values = until_zero(std::move(values));
    // An empty list is shown by emptying the field, so that levels from an earlier update do not
    // stay in it.
    return values.empty() ? dialog::clear({"Prob"}) : dialog::put_integers("Prob", values);
}

bool periods_upd() {
    if (!setting_exists("RA", "RETURN PERIOD")) return false;
    std::vector<float> values(kArrayRead, 0.0f);
    std::int32_t n = kArrayRead, more = 0;
    HXGERA("RETURN PERIOD", kArrayRead, 1, n, values, more);
    values.resize(static_cast<std::size_t>(std::clamp(n, 0, kArrayRead)));
    values = until_zero(std::move(values));
    return values.empty() ? dialog::clear({"Period"}) : dialog::put_reals("Period", values);
}

// More than five given: the message, and the first five are kept.
template <class T>
void keep_five(std::vector<T>& values, std::string_view what, std::string_view use) {
    if (values.size() > static_cast<std::size_t>(kMostLevels)) {
        MSGPUT(std::string("The user may only define 5 ") + std::string(what) + " which");
        MSGPUT(std::string("will be used in ") + std::string(use));
        MSGUSE(2);
    }
    // Shortens or lengthens to exactly five: 10, 20 becomes 10, 20, 0, 0, 0. Storing the zeros
    // overwrites entries left from a longer list, and the update stops at the first of them. Too
    // many values are therefore cut with a message, not refused.
    values.resize(kMostLevels, T{0});
}

bool levels_acc() {
    std::vector<std::int32_t> values;
    if (!dialog::has("Prob") || !dialog::integers("Prob", 99999, values) ||
        !setting_exists("IA", "L_T_PROBABILITY"))
        return false;
    keep_five(values, "probability levels", "calculation of long term probabilities");
    std::int32_t st = 0;
    // All five positions are written from the first one on, so keep_five must have run before this
    // call.
    HXPUIA("L_T_PROBABILITY", kMostLevels, values, 1, st);
    return st == 0;
}

bool periods_acc() {
    std::vector<float> values;
    if (!dialog::has("Period") || !dialog::reals("Period", 99999, values) || !setting_exists("RA", "RETURN PERIOD"))
        return false;
    keep_five(values, "return periods", "the print of long term probabilities");
    std::int32_t st = 0;
    HXPURA("RETURN PERIOD", kMostLevels, values, 1, st);
    return st == 0;
}

bool show_alternative(const AlternativeRow& r) {
    // The field is emptied before the transfer for the same reason as in show_real.
    if (!setting_exists("IC", r.key) || !dialog::clear({r.ident})) return false;
    std::int32_t st = 0;
    HXPALT(r.ident, r.key, 0, static_cast<std::int32_t>(r.alternatives.size()), r.alternatives, st);
    return st == 0;
}

// Returns the position of the chosen alternative as well; only the body choice makes use of it.
bool take_alternative(const AlternativeRow& r, std::int32_t& position) {
    if (!setting_exists("IC", r.key)) return false;
    std::int32_t st = 0;
    HXFRAL(r.ident, r.key, 0, static_cast<std::int32_t>(r.alternatives.size()), r.alternatives, position, st);
    return st == 0;
}

bool presentation_upd() {
    return std::all_of(kAlternatives.begin(), kAlternatives.end(), show_alternative) &&
           std::all_of(kContours.begin(), kContours.end(), show_real);
}

bool presentation_acc() {
    std::int32_t position = 0;
    if (!take_alternative(kAlternatives[0], position)) return false;
    const bool single = position == 1;
    // The two body fields change places with the choice: "Single" names SBody first and MBody
    // second, "All" the other way round.
    if (!(single ? dialog::app_states({"SBody"}, {"MBody"}) : dialog::app_states({"MBody"}, {"SBody"}))) return false;
    for (std::size_t i = 1; i < kAlternatives.size(); ++i)
        if (!take_alternative(kAlternatives[i], position)) return false;
    // The contour values are handled one after another, with no check of low against high. A
    // failure ends the accept at that row, and nothing here takes back the rows before it.
    for (const RealRow& r : kContours) {
        if (!setting_exists("RC", r.key)) return false;
        float v = 0.0f;
        std::int32_t st = 0;
        HXFRRC(r.ident, r.key, v, st);
        if (st != 0) return false;
    }
    return true;
}

bool speed_reduction_acc() {
    if (!dialog::has("SpRed") || !setting_exists("IA", "SPEED_REDUCT")) return false;
    std::int32_t on = 0, st = 0;
    XSGLOG("SpRed", on, st);
    if (st != 0) return false;
    // The switch is kept as the first element of an integer array, and any non-zero answer is
    // stored as 1.
    const std::array<std::int32_t, 1> value = {on != 0 ? 1 : 0};
    HXPUIA("SPEED_REDUCT", 1, value, 1, st);
    return st == 0;
}

bool orientation_upd() { return show_real({"StrOri", "STRUCT ORIENT", ""}); }

bool orientation_acc() {
    // No range is checked here: zero and negative orientations are stored as read.
    float v = 0.0f;
    if (!read_real("StrOri", v) || !setting_exists("RC", "STRUCT ORIENT")) return false;
    HXCHRC("STRUCT ORIENT", v);
    return true;
}

// A plain function pointer is enough because the actions take no arguments and reach their values
// through the dialog and settings calls. A function without captures, as in the speed-reduction
// row, converts to it.
struct Action {
    std::string_view text;
    bool (*run)();
};
// An action is found by its full text, capitals included. The speed-reduction update has nothing
// to transfer and answers success, so that it is not reported as illegal.
constexpr std::array<Action, 14> kActions = {{
    {"Def+Con+Upd", constants_upd},
    {"Def+Con+Acc", constants_acc},
    {"Def+Frq+Upd", frequencies_upd},
    {"Def+Frq+Acc", frequencies_acc},
    {"Def+LTP+Upd", levels_upd},
    {"Def+LTP+Acc", levels_acc},
    {"Def+Pre+Upd", presentation_upd},
    {"Def+Pre+Acc", presentation_acc},
    {"Def+ReP+Upd", periods_upd},
    {"Def+ReP+Acc", periods_acc},
    {"Def+SpR+Upd", [] { return true; }},
    {"Def+SpR+Acc", speed_reduction_acc},
    {"Def+SOr+Upd", orientation_upd},
    {"Def+SOr+Acc", orientation_acc},
}};

}  // namespace

void PCDEFF(std::string_view ACTION, std::int32_t& STATUS) {
    // Trailing blanks are dropped because callers may pass a padded text; the comparison after
    // that is exact.
    const std::string_view action = services::trim_trailing(ACTION);
    for (const Action& a : kActions) {
        if (a.text != action) continue;
        // The functions answer true for done, which becomes STATUS 0; every refusal, whatever its
        // cause, becomes 1.
        STATUS = a.run() ? 0 : 1;
        return;
    }
    response::report_illegal_action("PCDEFF", ACTION);
    STATUS = 1;
}
