// response/commands/spectrum_creation.cpp
//
// The wave-spectrum workers of CREATE: the series of a full range or of a scatter
// diagram, the evaluation of each kind, and the tabulated spectra.
#include "response/commands/spectrum_creation.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "environment/library/function_table.hpp"
#include "environment/library/sorting_and_waves.hpp"
#include "environment/library/spectrum_formulas.hpp"
#include "environment/library/spectrum_moments.hpp"
#include "environment/library/spectrum_soundness.hpp"
#include "environment/library/table_access.hpp"
#include "response/commands/dialog_access.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/statistics/data_set_settings.hpp"
#include "response/statistics/result_records.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/core/command_status.hpp"

namespace {

using services::trim_trailing;
namespace dialog = response::dialog;

// RANGE arrives in each parametric worker as one of these codes. It picks the dialog fields to
// read, how plan builds the members, and whether the creation message is printed per spectrum
// (single) or as one announcement for the series.
constexpr std::int32_t kFullRange = 1, kScatterDiagram = 2, kSingle = 3;
// Turns a peak period into a peak frequency: Tp = 10 s gives 6.2831855 / 10 = 0.628 rad/s.
constexpr float kTwoPi = 6.2831855f;
// Number of ordinates each parametric evaluator fills. The 201.0f that several workers store as
// their first parameter is this count, so the two must stay equal.
constexpr std::int32_t kGrid = response::kGridPoints;

// One spectrum to create.
struct Member {
    // For a single spectrum the name is kept as read. In a series it is the prefix with a running
    // number, padded to 8 characters.
    std::string name, text;
    // The one value that varies along a series and the argument handed to the evaluator. It is Tz,
    // T1 or Tp by type, but a peak frequency in rad/s when JONSWAP is given by Alpha and OmegaP.
    // Ochi-Hubble leaves it 0 and ignores it.
    float period = 0.0f;
};

// What a parametric worker tells the series runner.
struct Series {
    // Also decides how failures count: a taken name fails a single creation, while a series passes
    // over it.
    std::int32_t range = kSingle;
    std::string name, description;  // as read: 8 and 72 characters
    std::string kind;               // "Pierson Moskowitz", as the messages name it
    std::string type;               // "WAV-SPC-PM"
    std::string text_label;         // "Tz", "T1", "Tp", "Omega P": the members' texts
    std::string period_label;       // "(Tz =": the announcement
    bool jonswap_wording = false;   // the full-range announcement of the JONSWAP worker
    // A single spectrum carries its one period in min, which is where plan takes it from. The
    // increment matters only for a full range.
    float min = 0.0f, max = 0.0f, increment = 1.0f;
    std::string diagram;            // the scatter diagram of range 2
    // Filled by read_diagram, at most 25 values. Each becomes one member, and an empty list is
    // refused in plan.
    std::vector<float> periods;     // its period classes
};

std::string trimmed(std::string_view t) { return std::string(trim_trailing(t)); }

// A real in the messages' free form with 6 digits, appended after a blank.
void add_real(float v) { MSILFT(1, v, "Pretty", 6); }

// The settings of the worker's evaluations.
struct Settings {
    float gravity = 9.81f, tol_hs = 0.01f, tol_tz = 0.01f;
    std::array<float, kGrid> grid{};
};
// DIRECTORY is the one that was current when the worker began, not directory 1, which is current
// by the time this runs. The frequency grid is therefore that of the user's data set.
Settings read_settings(std::int32_t directory) {
    Settings s;
    HXGERC("GRAVITY", s.gravity);
    HXGERC("TOLERANCE HS", s.tol_hs);
    HXGERC("TOLERANCE TZ", s.tol_tz);
    s.grid = response::frequency_grid(directory);
    return s;
}

// The name of member k: the prefix and the number left-justified.
std::string member_name(const std::string& prefix, std::int32_t k) {
    // Prefix "NSEA" and k = 12 give "NSEA12  ". The resize would also cut a longer name, and so
    // make two members share one, which is why plan calls names_fit before any name is built.
    std::string n = prefix + std::to_string(k);
    n.resize(8, ' ');
    return n;
}

// Description "North Sea", label "Tz" and a period give "North Sea: Tz = " followed by the number.
// Only 25 characters of the description are kept, so that the period stays visible behind a long
// one. Without a description the text starts at the label.
std::string member_text(const Series& s, float period) {
    const std::string d = trimmed(s.description);
    std::string t = d.empty() ? std::string() : d.substr(0, std::min<std::size_t>(25, d.size())) + ": ";
    t.append(s.text_label).append(" =");
    t = trimmed(t);
    std::string number(16, ' ');
    std::int32_t length = 0;
    REATXT(period, "Left", "Pretty", 3, number, 16, length);
    t.append(" ").append(trimmed(number));
    return t;
}

// Looks for a record whose FUN.NAM equals the name; any non-zero answer counts as taken.
bool name_in_use(std::string_view name) { return QVRCEX("FUN.NAM", " ", name) != 0; }

// The $ field in the first line is a place for the name, which MSITXT fills. It has to follow the
// MSGPUT that holds the field.
void report_in_use(std::string_view name) {
    MSGPUT("Cannot create wave spectrum $$$$$$$$");
    MSITXT(name);
    MSGADD(2, "The name has already been used.");
    MSGUSE(2);
}

// Returns nothing, so that the void workers can refuse and leave in one statement, as in "return
// two_lines(...)". STATUS must already be 1 by then.
void two_lines(std::string_view a, std::string_view b) {
    MSGPUT(a);
    MSGPUT(b);
    MSGUSE(2);
}

// True when the running numbers of COUNT members fit behind the prefix in 8
// characters; else the refusal.
bool names_fit(const std::string& prefix, std::int64_t count) {
    // With a four-character prefix, 9999 members fit (4 + 4 = 8) and 10000 do not (4 + 5 = 9).
    // Testing the largest number is enough, since smaller ones are no longer.
    if (prefix.size() + std::to_string(count).size() <= 8) return true;
    MSGPUT("A series of $$$$$$$$$ wave spectra cannot be named by the prefix $$$$;");
    // The count is cut to nine digits to stay within the message field and a 32-bit integer.
    MSIINT(static_cast<std::int32_t>(std::min<std::int64_t>(count, 999999999)));
    MSITXT(prefix);
    MSGPUT("their running numbers do not fit in the name. No wave spectrum is created");
    MSGUSE(2);
    return false;
}

// The members of the series, or false after a refusal (nothing created).
bool plan(Series& s, std::vector<Member>& members) {
    // All refusals in here come before anything is evaluated or stored, so a false answer leaves
    // the data base as it was.
    members.clear();
    if (s.range == kSingle) {
        // A single spectrum takes the user's name and description unchanged: no number, no period
        // in the text and no announcement.
        members.push_back({s.name, trimmed(s.description), s.min});
        return true;
    }
    const std::string n = trimmed(s.name);
    // Characters five to eight of the name are dropped in a series: "NORTHSEA" gives NORT1, NORT2
    // and so on. Two series whose names share the first four characters therefore meet the same
    // member names.
    const std::string prefix = n.substr(0, std::min<std::size_t>(4, n.size()));
    std::vector<float> periods;
    if (s.range == kFullRange) {
        // With min equal to max the range has one member and the increment is not used, so it is
        // tested only when min is below max. Writing the test as a negated "greater than" refuses
        // a NaN increment too.
        if (s.min < s.max && !(s.increment > 0.0f)) {
            two_lines("The increment of a full range must be greater than 0;",
                      "no wave spectrum is created");
            return false;
        }
        // The members min, min + inc, ... up to max, which ends the series; counted first
        // (at most one more than the largest running number a name can hold).
        constexpr std::int64_t kMostMembers = 100000000;
        // Counting comes before any storage is taken, so a tiny increment cannot fill memory.
        // Range 5 to 8 with increment 2 gives 5, 7 and min(8, 9) = 8: three members, the last step
        // being shorter.
        std::int64_t count = 0;
        for (;;) {
            // Each value is computed from min and the running count, not by adding to the previous
            // one, so rounding does not build up. The list below uses the same expression and must
            // keep doing so, or count and values would disagree.
            const float t = std::min(s.max, s.min + static_cast<float>(count) * s.increment);
            ++count;
            // The member that reaches max is counted and ends the loop. The limit on the count
            // ends it when the increment is too small to get there, and names_fit then refuses the
            // nine-digit number.
            if (!(t < s.max) || count >= kMostMembers) break;
        }
        // Must stand before the list is filled, as count can be as high as kMostMembers here.
        if (!names_fit(prefix, count)) return false;
        for (std::int64_t k = 0; k < count; ++k)
            periods.push_back(std::min(s.max, s.min + static_cast<float>(k) * s.increment));
    } else {
        periods = s.periods;
        // From here on the list has at least one entry, which the front() and back() calls of the
        // announcement depend on.
        if (periods.empty()) {
            MSGPUT("The scatter diagram $$$$$$$$ holds no period classes;");
            MSITXT(s.diagram);
            MSGPUT("no wave spectrum is created");
            MSGUSE(2);
            return false;
        }
    }
    if (!names_fit(prefix, static_cast<std::int64_t>(periods.size()))) return false;
    // Numbering starts at 1 and follows the order of the periods, so a member keeps its number
    // even if an earlier one is later skipped.
    for (std::size_t k = 0; k < periods.size(); ++k)
        members.push_back({member_name(prefix, static_cast<std::int32_t>(k + 1)), member_text(s, periods[k]), periods[k]});
    // The announcement.
    const std::string first = trimmed(members.front().name), last = trimmed(members.back().name);
    // The announcement goes out before evaluation. It names the first and last planned members,
    // whether or not each of them is created in the end.
    if (s.range == kFullRange) {
        MSGPUT("Creating full range of " + s.kind + " spectra");
        // The wordings differ only in where the second line starts: at the first name for JONSWAP,
        // at "from" for the other types.
        if (s.jonswap_wording) {
            MSGADD(1, "named from");
            MSGPUT(first);
        } else {
            MSGADD(1, "named");
            MSGPUT("from");
            MSGADD(1, first);
        }
    } else {
        MSGPUT("Creating full range of " + s.kind + " spectra");
        MSGADD(1, "using the scatter diagram");
        MSGADD(1, trimmed(s.diagram));
        MSGADD(0, ". The spectra are named from");
        MSGADD(1, first);
    }
    MSGADD(1, s.period_label);
    add_real(periods.front());
    MSGADD(0, ") to");
    MSGADD(1, last);
    MSGADD(1, s.period_label);
    add_real(periods.back());
    MSGADD(0, ")");
    MSGUSE(0);
    return true;
}

// Evaluates one member: its parameters and ordinates; false when the evaluator
// refused the parameters.
using Evaluator = std::function<bool(float period, std::vector<float>& parameters, std::span<float> ordinates)>;

// Used when an evaluator answered false. The evaluators print nothing themselves, so this is where
// the user learns of it.
void report_unusable(std::string_view name) {
    MSGPUT("Wave spectrum $$$$$$$$ cannot be evaluated with the values given;");
    MSITXT(name);
    MSGPUT("it is not created");
    MSGUSE(2);
}

// Creates the members. STATUS 0 when one was created at least (the command marked
// failed when a failure ended the series); 1 when none was.
void run_series(const Series& s, const std::vector<Member>& members, const Settings& settings,
                const Evaluator& evaluate, const std::function<void(const Member&, const std::vector<float>&)>& created,
                std::int32_t& status) {
    // Each member whose name is free evaluated once: its record, or none when the
    // evaluator refused its parameters.
    std::vector<std::optional<response::SpectrumRecord>> records(members.size());
    // First pass: evaluate and check every member, store none. Storing in this loop would leave
    // the earlier members behind when a later one refuses the whole series.
    for (std::size_t k = 0; k < members.size(); ++k) {
        const Member& m = members[k];
        std::array<float, kGrid> ordinates{};
        std::vector<float> parameters;
        // Both a taken name and refused parameters leave the record empty. The second pass tells
        // them apart by asking for the name again first, which picks the right message.
        if (name_in_use(m.name) || !evaluate(m.period, parameters, ordinates)) continue;
        // The frequencies stored are those of the settings the worker handed to its evaluator, so
        // each ordinate belongs to the frequency of the same index.
        records[k] = response::SpectrumRecord{m.name, s.type, m.text, parameters,
                                              std::vector<float>(settings.grid.begin(), settings.grid.end()),
                                              std::vector<float>(ordinates.begin(), ordinates.end())};
        // A member whose numbers single precision cannot hold refuses the whole
        // series before anything is stored.
        if (response::storable_spectrum(*records[k], "created")) continue;
        // storable_spectrum has already said which spectrum is at fault. In a series the user must
        // also learn that the other members were dropped with it.
        if (s.range != kSingle) {
            MSGPUT("No wave spectrum of the series is created");
            MSGUSE(2);
        }
        status = 1;
        return;
    }
    // Second pass: store what was evaluated, in running order. "made" and "failed" are kept apart
    // because a series can have both.
    std::int32_t made = 0;
    bool failed = false;
    for (std::size_t k = 0; k < members.size(); ++k) {
        const Member& m = members[k];
        if (name_in_use(m.name)) {
            report_in_use(m.name);
            // In a series a taken name is reported but is no failure. With three members of which
            // one exists, two are made, failed stays false, and the command ends unmarked with
            // STATUS 0.
            if (s.range == kSingle) failed = true;
            continue;
        }
        if (!records[k]) {
            report_unusable(m.name);
            // Refused parameters concern this member alone, so the series goes on to the next
            // period.
            failed = true;
            continue;
        }
        const response::SpectrumRecord& r = *records[k];
        const std::vector<float>& parameters = r.parameters;
        if (!response::store_spectrum(r)) {
            failed = true;
            // A failed store ends the series, unlike the two cases above. Members stored before it
            // are kept.
            break;
        }
        ++made;
        // Empty for a series, where the announcement in plan has already named the members.
        if (created) created(m, parameters);
    }
    // STATUS 1 means that nothing was made. A partly made series answers 0, because its spectra
    // exist, and is marked as failed separately.
    status = made == 0 ? 1 : 0;
    if (made > 0 && failed && s.range != kSingle) toolkit::mark_command_failure();
}

// The common first steps of a parametric worker: name, description, the series plan.
bool read_name(Series& s) {
    return dialog::text("Name", 8, s.name) && dialog::optional_text("Descr", 72, s.description);
}

// Does not compare min with max. The callers do, since the refusal has to name their own quantity:
// Tz, T1, Tp or peak frequency.
bool read_range(Series& s, std::string_view min, std::string_view max, std::string_view increment) {
    return dialog::real(min, s.min) && dialog::real(max, s.max) && dialog::real(increment, s.increment);
}

// The period classes of the scatter diagram named by the list; false (reported) when
// there is no such wave statistics.
bool read_diagram(Series& s, std::string_view list, const Settings& settings) {
    if (!dialog::text(list, 8, s.diagram)) return false;
    // Sized for 25 Hs and 25 Tz classes, hence 25 x 25 = 625 probabilities. QVGWST needs room for
    // all of them, though only the Tz classes are used afterwards.
    std::array<float, 25> hs{}, tz{};
    std::vector<float> probabilities(625);
    std::int32_t nhs = 0, ntz = 0, status = 0;
    QVGWST(s.diagram, 25, settings.tol_hs, settings.tol_tz, nhs, hs, ntz, tz, probabilities, status, 25);
    if (status != 0) {
        MSGPUT("Wave statistics named $$$$$$$$ do not exist as a scatter diagram;");
        MSITXT(s.diagram);
        MSGPUT("no wave spectrum is created");
        MSGUSE(2);
        return false;
    }
    // The clamp keeps the end of the copied range inside tz whatever count comes back. A count of
    // 0 gives an empty list, which plan refuses.
    s.periods.assign(tz.begin(), tz.begin() + std::clamp(ntz, 0, 25));
    return true;
}

// Equal limits are accepted by the callers and give a series of one member.
void refuse_range(std::string_view period) {
    MSGPUT("Maximum " + std::string(period) + " value must be greater or");
    MSGPUT("equal to minimum " + std::string(period) + " value specified");
    MSGUSE(2);
}

// The directory brackets of every worker: directory 1, the data set's settings.
struct WorkerScope {
    // The workers never switch back themselves. They return from many places and leave that to the
    // bracket, so the scope object must live until the worker ends.
    response::DirectoryBracket bracket;
    std::int32_t directory = 0;
    bool ready = false;
    WorkerScope() {
        // Kept for read_settings, which needs the entry directory after the switch to directory 1.
        directory = bracket.saved();
        // False when directory 1 could not be made current. The workers then return at once with
        // STATUS 1.
        ready = bracket.switch_to(1) == 0;
    }
};

// A parametric worker: dialog values read by read_values (with the range plan
// made), then the series created. The single message is issued by created.
void parametric(Series& s, const std::function<bool(Series&, const Settings&)>& read_values,
                const Evaluator& evaluate, const std::function<void(const Member&, const std::vector<float>&)>& created,
                std::int32_t& status) {
    // Set before anything can fail, so that each early return below is a refusal without further
    // code.
    status = 1;
    WorkerScope scope;
    if (!scope.ready) return;
    const Settings settings = read_settings(scope.directory);
    // read_values also hands the settings to the worker's evaluator. It must run before
    // run_series, or the evaluator would work on an all-zero grid.
    if (!read_name(s) || !read_values(s, settings)) return;
    std::vector<Member> members;
    if (!plan(s, members)) return;
    // The creation message is passed on only for a single spectrum; a series gets an empty
    // function, which run_series does not call.
    run_series(s, members, settings, evaluate, s.range == kSingle ? created : nullptr, status);
}

// QVWSPC of a code on the grid; its IERR.
bool spectrum_of(std::int32_t code, const Settings& st, std::span<float> ordinates, float& hs, float& t, float& alpha,
                 float& wp, float gamma, float siga, float sigb) {
    // hs, t, alpha and wp are references that QVWSPC may change. The callers pass local copies, so
    // one member's results do not become the next member's input.
    std::int32_t ierr = 0;
    QVWSPC(code, kGrid, st.grid, ordinates, hs, t, alpha, wp, 0.0f, gamma, siga, sigb, st.gravity, ierr);
    return ierr == 0;
}

// The "Single" message: "Created <kind> spectrum NAME with A = a and B = b".
void created_message(std::string_view kind, std::string_view name, std::string_view a, float av, std::string_view b,
                     float bv) {
    MSGPUT("Created " + std::string(kind) + " spectrum");
    MSGADD(1, trim_trailing(name));
    MSGADD(1, a);
    add_real(av);
    MSGADD(1, b);
    add_real(bv);
    MSGUSE(0);
}

}  // namespace

namespace response {

// Checks in three steps: the moments implied by Hs and the period, then that every number is
// finite, then the moments of the ordinates. The first failing step prints its refusal and ends
// the check, so the user gets one reason. Nothing is stored here.
bool storable_spectrum(const SpectrumRecord& r, std::string_view outcome, SpectrumWhole whole) {
    // The rule on the moments is the environment library's, which the fatigue part's
    // spectrum shapes meet as well.
    using environment::refusal_number;
    // The name is a text of the user's: no "$" field follows it.
    auto refuse = [&](const std::string& why, const std::string& values, std::string_view last = {}) {
        MSGPUT("Wave spectrum " + trimmed(r.name) + " is not " + std::string(outcome) + ": " + why);
        MSGPUT(values);
        if (!last.empty()) MSGPUT(last);
        MSGUSE(2);
        return false;
    };
    // Relies on the layout shared by all workers: Hs in parameter 1 and the period in parameter 2,
    // counted from 0. Values that are not finite are passed over here and named by the parameter
    // check below.
    if (r.parameters.size() >= 3 && std::isfinite(r.parameters[1]) && std::isfinite(r.parameters[2])) {
        // Taken to double, so that moments beyond the range of single precision can still be
        // worked out and shown in the refusal.
        const double hs = r.parameters[1], period = r.parameters[2];
        const environment::SpectralMoments m = environment::sea_state_moments(hs, period);
        // One heading of a directional spectrum is held to moments_within only, and it also leaves
        // before the check on its ordinates at the end.
        const bool sound =
            whole == SpectrumWhole::kWhole ? environment::moments_hold(m) : environment::moments_within(m);
        if (!sound) {
            // The ISSC worker stores T1 in the period slot; the others store Tz there,
            // Torsethaugen included, whose Tp sits further back.
            const std::string label = services::trim_trailing(r.type) == "WAV-SPC-ISSC" ? "T1" : "Tz";
            const auto [values, last] = environment::moment_refusal("moments ", m);
            return refuse("with Hs = " + refusal_number(hs) + " and " + label + " = " + refusal_number(period) +
                              " its spectral",
                          values, last);
        }
    }
    // Stops at the first bad value and answers true once it is reported. Positions are given from
    // 1, so index 4 reads "its ordinate 5", and for ordinates the frequency is added where there
    // is one.
    auto non_finite = [&](std::string_view what, const std::vector<float>& values) {
        for (std::size_t k = 0; k < values.size(); ++k) {
            if (std::isfinite(values[k])) continue;
            const std::string at = what == "ordinate" && k < r.frequencies.size()
                                       ? " at " + refusal_number(r.frequencies[k]) + " rad/s"
                                       : std::string();
            refuse("its " + std::string(what) + " " + std::to_string(k + 1) + at,
                   "is " + response::not_finite_text(values[k]) +
                       ", not a finite single-precision number.");
            return true;
        }
        return false;
    };
    // The order matters: frequencies are found finite before an ordinate's refusal quotes one of
    // them.
    if (non_finite("parameter", r.parameters) || non_finite("frequency", r.frequencies) ||
        non_finite("ordinate", r.ordinates))
        return false;
    if (whole != SpectrumWhole::kWhole) return true;
    // The moments of the ordinates themselves (the trapezoid rule in double): a
    // spectrum whose ordinates single precision holds only as zeros, or whose energy
    // lies off its frequencies, has none that an analysis can use.
    const std::size_t n = std::min(r.frequencies.size(), r.ordinates.size());
    // Needed besides the first check, which sees only Hs and the period. Those can be sound while
    // the ordinates on this grid carry no usable energy.
    const environment::SpectralMoments m = environment::ordinate_moments(r.frequencies, r.ordinates);
    if (environment::moments_hold(m)) return true;
    const auto [values, last] = environment::moment_refusal("", m);
    return refuse("the spectral moments of its ordinates", "from " +
                      refusal_number(n > 0 ? r.frequencies.front() : 0.0) + " to " +
                      refusal_number(n > 0 ? r.frequencies.back() : 0.0) + " rad/s, " + values,
                  last);
}

bool store_spectrum(const SpectrumRecord& r) {
    // The text area is three lines of 72 characters, of which only the first is filled. The type
    // is padded to its 16 characters.
    std::string type = r.type, text(3 * 72, ' ');
    type.resize(16, ' ');
    // Replaces exactly as many characters as it inserts, so the area keeps its length of 216 and
    // the rest stays blank.
    text.replace(0, std::min<std::size_t>(r.text.size(), 72), r.text.substr(0, 72));
    std::array<std::int32_t, 2> scales{1, 1};
    std::vector<float> par = r.parameters;
    std::int32_t npar = static_cast<std::int32_t>(par.size()), status = 0;
    // The record comes first because QVFUNV then adds the frequencies and ordinates to it by name.
    // It is skipped when the record was not stored.
    QVFUNC("PUT", r.name, type, text, scales, npar, par, status);
    if (status == 0)
        QVFUNV(r.name, static_cast<std::int32_t>(r.frequencies.size()), r.frequencies, r.ordinates, status);
    if (status != 0) {
        MSGPUT("Wave spectrum $$$$$$$$ could not be stored");
        MSITXT(r.name);
        MSGUSE(2);
        return false;
    }
    return true;
}

// Expects the frequencies in ascending order, since the first and last are taken as the ends of
// the grid. The table is brought onto evenly spaced points between them, and Hs and Tz come from
// the moments there.
void tabulated_statistics(std::span<const float> frequencies, std::span<const float> densities, float& hs,
                          float& tz) {
    // An empty table answers 0 for both.
    hs = tz = 0.0f;
    // If the two lists differ in length, only the common part is used.
    const std::int32_t n = static_cast<std::int32_t>(std::min(frequencies.size(), densities.size()));
    if (n < 1) return;
    std::array<float, kGridPoints> grid{}, squared{}, values{}, unit{};
    // A factor of one at every frequency, so that QVRSPC works on the table's densities unscaled.
    unit.fill(1.0f);
    QVLINS(frequencies[static_cast<std::size_t>(n - 1)], frequencies[0], grid, kGridPoints);
    QVRSPC(n, frequencies, densities, kGridPoints, grid, unit, squared);
    // QVSMOM is given the square roots of what QVRSPC delivers, not the values themselves.
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = std::sqrt(squared[i]);
    float m0 = 0, m1 = 0, m2 = 0, m4 = 0, eps = 0;
    QVSMOM(kGridPoints, grid, grid, values, m0, m1, m2, m4, hs, tz, eps);
}

// Both lists must have the same length, as the densities are picked by the indices of the
// frequencies. The callers compare the sizes first.
void sort_pairs(std::vector<float>& frequencies, std::vector<float>& densities) {
    std::vector<std::size_t> order(frequencies.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Sorts indices instead of values to keep each density with its frequency: 0.8, 0.4 with 2, 5
    // gives the order 1, 0 and so 0.4, 0.8 with 5, 2. Equal frequencies stay in the order entered.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return frequencies[a] < frequencies[b]; });
    std::vector<float> f, d;
    for (const std::size_t i : order) {
        f.push_back(frequencies[i]);
        d.push_back(densities[i]);
    }
    frequencies = f;
    densities = d;
}

}  // namespace response

void RSCWPM(std::int32_t RANGE, std::int32_t& STATUS) {
    Series s;
    s.range = RANGE;
    s.kind = "Pierson Moskowitz";
    s.type = "WAV-SPC-PM";
    s.text_label = "Tz";
    s.period_label = "(Tz =";
    // Read from the dialog only for a single spectrum. Every member of a full range or scatter
    // diagram is made with Hs = 1.
    float hs = 1.0f;
    auto read = [&](Series& x, const Settings& st) {
        if (x.range == kFullRange) {
            if (!read_range(x, "PTzMin", "PTzMax", "PInc")) return false;
            // The comma runs the refusal and then returns false, which makes parametric leave with
            // STATUS 1.
            if (x.min > x.max) return refuse_range("Tz"), false;
            return true;
        }
        if (x.range == kScatterDiagram) return read_diagram(x, "PSDNam", st);
        if (!dialog::real("PHs", hs) || !dialog::real("PTz", x.min)) return false;
        x.max = x.min;
        return true;
    };
    // Filled by the wrapper passed to parametric below, before the first evaluation. The evaluator
    // captures it by reference and so sees the data set's grid.
    Settings st;
    auto evaluate = [&](float tz, std::vector<float>& p, std::span<float> ord) {
        // Fresh copies for each member, because spectrum_of may change its arguments.
        float h = hs, t = tz, alpha = 0, wp = 0;
        if (!spectrum_of(1, st, ord, h, t, alpha, wp, 0, 0, 0)) return false;
        // Layout: number of points, Hs, Tz, peak frequency. Tz is stored as requested; Hs and the
        // peak frequency are stored as the evaluation left them.
        p = {201.0f, h, tz, wp};
        return true;
    };
    auto created = [&](const Member& m, const std::vector<float>& p) {
        created_message("Pierson Moskowitz", m.name, "with Hs =", p[1], "and Tz =", p[2]);
    };
    parametric(s, [&](Series& x, const Settings& settings) { st = settings; return read(x, settings); }, evaluate,
               created, STATUS);
}

void RSCWIS(std::int32_t RANGE, std::int32_t& STATUS) {
    Series s;
    s.range = RANGE;
    s.kind = "ISSC";
    s.type = "WAV-SPC-ISSC";
    s.text_label = "T1";
    s.period_label = "(T1 =";
    // As with Pierson Moskowitz, a series is made with Hs = 1; only the single form reads a
    // height.
    float hs = 1.0f;
    Settings st;
    auto read = [&](Series& x, const Settings& settings) {
        st = settings;
        if (x.range == kFullRange) {
            if (!read_range(x, "IT1Min", "IT1Max", "IInc")) return false;
            if (x.min > x.max) return refuse_range("T1"), false;
            return true;
        }
        if (x.range == kScatterDiagram) return read_diagram(x, "ISDNam", settings);
        if (!dialog::real("IHs", hs) || !dialog::real("IT1", x.min)) return false;
        x.max = x.min;
        return true;
    };
    auto evaluate = [&](float t1, std::vector<float>& p, std::span<float> ord) {
        float h = hs, t = t1, alpha = 0, wp = 0;
        if (!spectrum_of(4, st, ord, h, t, alpha, wp, 0, 0, 0)) return false;
        // T1 takes the slot that holds Tz in other types. Readers of the record must go by the
        // type to know which period it is.
        p = {201.0f, h, t1, wp};
        return true;
    };
    auto created = [&](const Member& m, const std::vector<float>& p) {
        created_message("ISSC", m.name, "with Hs =", p[1], "and T1 =", p[2]);
    };
    parametric(s, read, evaluate, created, STATUS);
}

void RSCWGG(std::int32_t RANGE, std::int32_t& STATUS) {
    Series s;
    s.range = RANGE;
    s.kind = "General Gamma";
    s.type = "WAV-SPC-GAMMA";
    s.text_label = "Tz";
    s.period_label = "(Tz =";
    // Hs stays 1 in a series, but l and n are read in all three forms, each from its own dialog
    // fields, and hold for every member.
    float hs = 1.0f, l = 5.0f, n = 4.0f;
    auto read = [&](Series& x, const Settings& settings) {
        if (x.range == kFullRange) {
            if (!read_range(x, "GTzMin", "GTzMax", "GInc") || !dialog::real("GFL", l) || !dialog::real("GFN", n))
                return false;
            if (x.min > x.max) return refuse_range("Tz"), false;
            return true;
        }
        if (x.range == kScatterDiagram)
            return read_diagram(x, "GSDNam", settings) && dialog::real("GSDL", l) && dialog::real("GSDN", n);
        if (!dialog::real("GHs", hs) || !dialog::real("GTz", x.min) || !dialog::real("GSL", l) ||
            !dialog::real("GSN", n))
            return false;
        x.max = x.min;
        return true;
    };
    Settings st;
    auto evaluate = [&](float tz, std::vector<float>& p, std::span<float> ord) {
        std::int32_t ierr = 0;
        QVGSPC(kGrid, st.grid, hs, tz, l, n, ord, ierr);
        if (ierr != 0) return false;
        // Hs and Tz keep slots 1 and 2, where storable_spectrum and the creation message look for
        // them. The first slot and the peak frequency slot are 0, and l and n follow.
        p = {0.0f, hs, tz, 0.0f, l, n};
        return true;
    };
    auto created = [&](const Member& m, const std::vector<float>& p) {
        created_message("General Gamma", m.name, "with Hs =", p[1], "and Tz =", p[2]);
    };
    parametric(s, [&](Series& x, const Settings& settings) { st = settings; return read(x, settings); }, evaluate,
               created, STATUS);
}

void RSCWJS(std::int32_t RANGE, std::int32_t FORM, std::int32_t& STATUS) {
    Series s;
    s.range = RANGE;
    s.kind = "Jonswap";
    s.type = "WAV-SPC-JONSWAP";
    s.jonswap_wording = true;
    // A scatter diagram holds Tz classes, so FORM is ignored there and the labels are those of a
    // period.
    const bool omega = RANGE != kScatterDiagram && FORM == 2;
    s.text_label = omega ? "Omega P" : "Tz";
    s.period_label = omega ? "(OmegaP =" : "(Tz =";
    // Starting values. Hs stays 1 in a series by period and Alpha stays 1 in a full range by peak
    // frequency, since those dialogs do not ask for them.
    float hs = 1.0f, alpha = 1.0f, gamma = 3.3f, siga = 0.07f, sigb = 0.09f;
    // 1 is Hs with Tz, 2 is Alpha with OmegaP, and 0 marks a scatter diagram, which is evaluated
    // like form 1. The value is also stored with the spectrum.
    const std::int32_t form = RANGE == kScatterDiagram ? 0 : FORM;
    Settings st;
    auto read = [&](Series& x, const Settings& settings) {
        st = settings;
        // The three shape values are asked for in every form, but under different dialog names.
        auto shapes = [&](std::string_view g, std::string_view a, std::string_view b) {
            return dialog::real(g, gamma) && dialog::real(a, siga) && dialog::real(b, sigb);
        };
        if (x.range == kFullRange) {
            // form can only be 1 or 2 here, because other values are turned away at the end of the
            // worker before this is called.
            const bool ok = form == 1 ? read_range(x, "JTzMin", "JTzMax", "JTInc") && shapes("JFHGam", "JFHSiA", "JFHSiB")
                                      : read_range(x, "JOmPMin", "JOmPMax", "JAInc") &&
                                            shapes("JFAGam", "JFASiA", "JFASiB");
            if (!ok) return false;
            if (x.min > x.max) {
                if (form == 1) return refuse_range("Tz"), false;
                two_lines("Maximum peak frequency must be greater or", "equal to minimum peak frequency specified");
                return false;
            }
            return true;
        }
        if (x.range == kScatterDiagram)
            return read_diagram(x, "JSDNam", settings) && shapes("JSDGam", "JSDSiA", "JSDSiB");
        const bool ok = form == 1 ? dialog::real("JHs", hs) && dialog::real("JTz", x.min) &&
                                        shapes("JSHGam", "JSHSiA", "JSHSiB")
                                  : dialog::real("JAlp", alpha) && dialog::real("JOmP", x.min) &&
                                        shapes("JSAGam", "JSASiA", "JSASiB");
        x.max = x.min;
        return ok;
    };
    auto evaluate = [&](float period, std::vector<float>& p, std::span<float> ord) {
        float h = hs, tz = period, a = alpha, wp = period;
        // Form 0 counts as given by height too. The member's value then goes in as Tz with the
        // peak frequency 0; in form 2 it goes in as the peak frequency with Tz 0.
        const bool by_height = form != 2;
        if (by_height) wp = 0.0f;
        else tz = 0.0f;
        if (!spectrum_of(by_height ? 2 : 12, st, ord, h, tz, a, wp, gamma, siga, sigb)) return false;
        // The evaluated values are stored, so the quantities not entered are taken from what the
        // evaluation left. Slots 3 and 4 hold the peak frequency and Alpha, which the form 2
        // message reads back.
        p = {201.0f, h, tz, wp, a, gamma, siga, sigb, static_cast<float>(form)};
        return true;
    };
    auto created = [&](const Member& m, const std::vector<float>& p) {
        if (form == 2) created_message("Jonswap", m.name, "with Alpha =", p[4], "and OmegaP =", p[3]);
        else created_message("Jonswap", m.name, "with Hs =", p[1], "and Tz =", p[2]);
    };
    // Stands before parametric, so a bad FORM is refused before the directory is changed or the
    // dialog read. STATUS must be set here because parametric has not run yet.
    if (RANGE != kScatterDiagram && FORM != 1 && FORM != 2) {
        MSGPUT("The JONSWAP parameters are given as Hs and Tz or as Alpha and");
        MSGPUT("OmegaP; no wave spectrum is created");
        MSGUSE(2);
        STATUS = 1;
        return;
    }
    parametric(s, read, evaluate, created, STATUS);
}

void RSCWTH(std::int32_t RANGE, std::int32_t& STATUS) {
    // Refused before the dialog is read; the reading code below therefore knows only the full
    // range and the single form.
    if (RANGE == kScatterDiagram) {
        two_lines("Torsethaugen spectra are created for a full range of peak periods",
                  "or one at a time; the scatter diagram alternative is not available");
        STATUS = 1;
        return;
    }
    Series s;
    s.range = RANGE;
    s.kind = "Torsethaugen";
    s.type = "WAV-SPC-TH";
    s.text_label = "Tp";
    s.period_label = "(Tp =";
    float hs = 1.0f;
    std::string version;
    Settings st;
    auto read = [&](Series& x, const Settings& settings) {
        st = settings;
        // Asked for in both forms; one version holds for the whole series.
        if (!dialog::text("Version", 10, version)) return false;
        if (x.range == kFullRange) {
            if (!read_range(x, "TTpMin", "TTpMax", "TInc")) return false;
            if (x.min > x.max) return refuse_range("Tp"), false;
            return true;
        }
        if (!dialog::real("THs", hs) || !dialog::real("TTp", x.min)) return false;
        x.max = x.min;
        return true;
    };
    auto evaluate = [&](float tp, std::vector<float>& p, std::span<float> ord) {
        // Only the start of the text is compared, so trailing characters do not matter. Anything
        // not starting with "Full" takes code 5.
        const std::int32_t code = version.starts_with("Full") ? 3 : 5;
        // The test keeps a zero or negative Tp out of the division. The next line then refuses
        // such a member, which is reported as one that cannot be evaluated.
        float h = hs, tz = 0, alpha = 0, wp = tp > 0.0f ? kTwoPi / tp : 0.0f;
        if (!(tp > 0.0f) || !spectrum_of(code, st, ord, h, tz, alpha, wp, 0, 0, 0)) return false;
        // Tz comes from the evaluation, while Tp is kept as entered in slot 4. The version code
        // closes the record, so the choice can be read back.
        p = {201.0f, h, tz, kTwoPi / tp, tp, static_cast<float>(code)};
        return true;
    };
    auto created = [&](const Member& m, const std::vector<float>& p) {
        // Shows the computed Tz although the user entered Tp; the announcement of a series shows
        // Tp.
        created_message("Torsethaugen", m.name, "with Hs =", p[1], "and Tz =", p[2]);
        MSGPUT("Version is");
        MSGADD(1, trim_trailing(version));
        MSGUSE(0);
    };
    parametric(s, read, evaluate, created, STATUS);
}

void RSCWOH(std::int32_t RANGE, std::int32_t& STATUS) {
    if (RANGE != kSingle) {
        two_lines("Ochi Hubble spectra are created one at a time;",
                  "the full range and scatter diagram alternatives are not available");
        STATUS = 1;
        return;
    }
    Series s;
    s.range = kSingle;
    s.kind = "Ochi-Hubble";
    s.type = "WAV-SPC-OCHIHUBB";
    // Two groups of three, swell first and then wind, each starting with Hs and Tp. The order must
    // match the dialog names below, the QVOCHI call and the creation message.
    std::array<float, 6> v{};
    Settings st;
    auto read = [&](Series&, const Settings& settings) {
        st = settings;
        static constexpr std::string_view kIds[] = {"OHHss", "OHTps", "OHShs", "OHHsw", "OHTpw", "OHShw"};
        for (std::size_t k = 0; k < 6; ++k)
            if (!dialog::real(kIds[k], v[k])) return false;
        return true;
    };
    // The period argument is unused: all six values come from v, and the member's period is 0.
    auto evaluate = [&](float, std::vector<float>& p, std::span<float> ord) {
        // Results of QVOCHI for the combined sea, not input. They go into slots 1 and 2, so the
        // moment check applies to the total, and the six entered values follow.
        float hs = 0, tz = 0;
        std::int32_t ierr = 0;
        QVOCHI(kGrid, st.grid, v[0], v[1], v[2], v[3], v[4], v[5], hs, tz, ord, ierr);
        if (ierr != 0) return false;
        p = {201.0f, hs, tz, v[0], v[1], v[2], v[3], v[4], v[5]};
        return true;
    };
    auto created = [&](const Member& m, const std::vector<float>&) {
        MSGPUT("Created Ochi-Hubble spectrum");
        MSGADD(1, trim_trailing(m.name));
        MSGADD(1, "with Hs swell =");
        add_real(v[0]);
        MSGADD(0, ", Tp swell =");
        add_real(v[1]);
        MSGADD(0, ", Hs wind =");
        add_real(v[3]);
        MSGADD(1, "and Tp wind =");
        add_real(v[4]);
        MSGUSE(0);
    };
    parametric(s, read, evaluate, created, STATUS);
}

void RSCWUS(std::int32_t& STATUS) {
    STATUS = 1;
    WorkerScope scope;
    if (!scope.ready) return;
    std::string name, description;
    if (!dialog::text("Name", 8, name)) return;
    // Asked before the table is read, so a taken name is refused without further input.
    if (name_in_use(name)) return report_in_use(name);
    if (!dialog::optional_text("Descr", 72, description)) return;
    std::vector<float> f, d;
    if (!dialog::reals("Freq", kGrid, f) || !dialog::reals("Dens", kGrid, d)) return;
    if (d.empty()) return two_lines("No wave frequencies specified", "The wave spectrum is not stored");
    // Must come before sort_pairs, which picks densities by the indices of the frequencies.
    if (f.size() != d.size())
        return two_lines("The frequencies and densities of the wave spectrum differ in number;",
                         "The wave spectrum is not stored");
    // Must come before the statistics, which take the first and last frequencies as the ends of
    // the table.
    response::sort_pairs(f, d);
    float hs = 0, tz = 0;
    response::tabulated_statistics(f, d, hs, tz);
    // Unlike the parametric types, the user's own frequencies are stored, not the data set's grid,
    // and the first parameter is the length of the table.
    const response::SpectrumRecord r{name, "WAV-SPC-USER", trimmed(description), {static_cast<float>(d.size()), hs, tz},
                                     f, d};
    // Each of the two prints its own refusal. The store is not tried when the check fails, and
    // STATUS is still 1.
    if (!response::storable_spectrum(r, "created") || !response::store_spectrum(r)) return;
    MSGPUT("Created user defined wave spectrum:");
    MSGADD(1, trim_trailing(name));
    MSGUSE(0);
    STATUS = 0;
}

void RSCWU2(std::int32_t& STATUS) {
    STATUS = 1;
    WorkerScope scope;
    if (!scope.ready) return;
    std::string name, description;
    if (!dialog::text("Name", 8, name)) return;
    std::string type(16, ' '), text(3 * 72, ' ');
    std::array<std::int32_t, 2> scales{};
    std::array<float, 3> par{};
    std::int32_t npar = 3, exists = 0;
    // Directional spectra are looked up separately from the other names; exists is 0 when one of
    // this name was found.
    QVDWCC("GET", name, type, text, scales, npar, par, exists);
    // The name must be free in both places, or a directional and a plain spectrum could share it.
    if (name_in_use(name) || exists == 0) return report_in_use(name);
    if (!dialog::optional_text("Descr", 72, description)) return;
    // Room for 360 headings of 201 frequencies each: 360 x 201 = 72360 triples.
    constexpr std::int32_t kRoom = 72360;
    std::vector<float> h, f, d;
    if (!dialog::reals("Head", kRoom, h) || !dialog::reals("Freq-2D", kRoom, f) || !dialog::reals("Dens-2D", kRoom, d))
        return;
    if (d.empty())
        return two_lines("Density not given for any headings                  or frequencies",
                         "The wave spectrum is not stored");
    if (h.size() != d.size() || f.size() != d.size())
        return two_lines("The headings, frequencies and densities of the wave spectrum differ in number;",
                         "The wave spectrum is not stored");
    // Ordered by heading, then by frequency within one heading.
    std::vector<std::size_t> order(d.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Entries (90, 0.5), (0, 0.8), (0, 0.4) become (0, 0.4), (0, 0.8), (90, 0.5). The grouping
        // needs equal headings side by side, and the statistics need ascending frequencies.
        return h[a] != h[b] ? h[a] < h[b] : f[a] < f[b];
    });
    struct Group {
        float heading;
        std::vector<float> f, d;
        float hs = 0, tz = 0;  // the statistics of the heading's values
    };
    std::vector<Group> groups;
    for (const std::size_t i : order) {
        // A heading that differs from the last group's opens a new group. The exact comparison is
        // enough because the entries are sorted; headings that differ in the last digit form
        // separate groups.
        if (groups.empty() || groups.back().heading != h[i]) groups.push_back({h[i], {}, {}});
        groups.back().f.push_back(f[i]);
        groups.back().d.push_back(d[i]);
    }
    // The limit on the total does not cover this: one heading alone could hold 300 entries.
    for (const Group& g : groups)
        if (g.f.size() > static_cast<std::size_t>(kGrid)) {
            MSGPUT("Heading $$$$G$$$ of the wave spectrum holds more than 201 frequencies");
            MSIREA(g.heading);
            MSGPUT("The wave spectrum is not stored");
            MSGUSE(2);
            return;
        }
    // Likewise not covered by the total, since 400 headings of one frequency each are only 400
    // entries.
    if (groups.size() > 360)
        return two_lines("A directional wave spectrum holds at most 360 headings",
                         "The wave spectrum is not stored");
    // All headings are checked before the first is stored, so an unusable one leaves nothing
    // behind. Hs and Tz are kept in the group for the store loop.
    for (Group& g : groups) {
        response::tabulated_statistics(g.f, g.d, g.hs, g.tz);
        // Built for the check alone and never stored, so the text can stay empty.
        const response::SpectrumRecord r{name, "WAV-SPC-US2D", "", {static_cast<float>(g.f.size()), g.hs, g.tz}, g.f, g.d};
        if (!response::storable_spectrum(r, "created", response::SpectrumWhole::kHeading)) return;
    }
    std::string control_type = "WAV-SPC-US2D";
    control_type.resize(16, ' ');
    std::string lines(3 * 72, ' ');
    lines.replace(0, trimmed(description).size(), trimmed(description));
    for (const Group& g : groups) {
        // Made anew for each heading, so that each record is written with its own count, Hs and
        // Tz.
        std::array<float, 3> p{static_cast<float>(g.f.size()), g.hs, g.tz};
        std::array<std::int32_t, 2> s{1, 1};
        std::int32_t n3 = 3, status = 0;
        // The record is written again for each heading with that heading's statistics, and QVPDWS
        // then adds the heading's values under the same name.
        QVDWCC("PUT", name, control_type, lines, s, n3, p, status);
        if (status == 0) QVPDWS(name, static_cast<std::int32_t>(g.f.size()), g.heading, g.f, g.d, status);
        if (status != 0) {
            MSGPUT("Wave spectrum $$$$$$$$ could not be stored");
            MSITXT(name);
            MSGUSE(2);
            // The headings stored before stay with the record: the command is marked.
            if (&g != &groups.front()) {
                toolkit::mark_command_failure();
                // Some headings exist by now, so the answer is 0 with the command marked, as for a
                // partly made series. A failure at the very first heading leaves STATUS 1.
                STATUS = 0;
            }
            return;
        }
    }
    MSGPUT("Created user defined 2D wave spectrum:");
    MSGADD(1, trim_trailing(name));
    MSGUSE(0);
    STATUS = 0;
}
