// fatigue/model/wave_direction_grouping.cpp
//
// TVDIRL. Both passes walk every RES record once, in increasing internal number.
#include "fatigue/model/wave_direction_grouping.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "environment/library/sorting_and_waves.hpp"
#include "environment/library/text_helpers.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/wave_direction_data.hpp"
#include "femdb/record_words.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

using namespace storage;
using fatigue::kDirectionTolerance;

// One RES record as the grouping reads it.
struct Case {
    // The storage address, the internal and external case numbers, the complex flag and cal, where
    // 0 marks a static load component rather than a wave case.
    std::int32_t record = 0, irs = 0, ers = 0, cpx = 0, cal = 0;
    // Parallel lists: entry k of each describes the same attribute, so they must be cut and popped
    // together.
    std::vector<std::int32_t> codes, ids;
    std::vector<float> values;
    float extra = 0;              // value of the extra last entry
    // Flags beside the values, because 0 is a real value for an angle or a time and cannot mean
    // "absent".
    bool has_direction = false, has_frequency = false, has_height = false, has_time = false;
    // omega is read directly or derived from a period; period stays 0 when the case gave a
    // frequency instead.
    float angle = 0, omega = 0, height = 0, period = 0, time = 0;
    std::int32_t series = 0;      // identification of the direction attribute
    // Counted from 1. Static components, cases without a direction and cases of the wrong kind
    // stay at 0, and the second pass skips them.
    std::int32_t direction = 0;   // index in the direction list, 0 none
};

std::string check_text(std::string_view text) {
    std::string t(services::trim_trailing(text));
    return t;
}

// Two decimals for messages: 1.5707964 gives "90.00".
std::string degrees_text(float radians) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", double(radians) * 57.295776);
    return b;
}

}  // namespace

namespace fatigue {
// The key under which a direction is stored: hundredths of a degree, shifted by 36000 so that
// angles down to -360 degrees do not go negative. A quarter turn gives 9000 + 36000 = 45000, and
// its negative gives 27000. The record is written under this key and found by it again after
// sorting, so both places must use this function.
std::int32_t direction_key(float radians) {
    return femdb::round_half_away32(double(radians) * 57.295776 * 100.0) + 36000;
}
}  // namespace fatigue

// Groups the result cases by wave direction and stores one FWD or DWD record per direction. The
// cases are read and sorted, the first pass assigns directions and settles the check type, the
// second collects and checks the groups, and then the records are written. The stochastic check
// also fills the in-memory arrays. STATUS is 0, 1 for a refused grouping or -6 for failed memory.
// Failures do not return early: they set STATUS or stop, the later stages skip themselves, and the
// closing part still restores the directory and stores the check type.
void TVDIRL(std::int32_t& STATUS) {
    STATUS = 0;
    auto& run = fatigue::run_state();
    auto& data = fatigue::wave_direction_data();
    std::string check_buffer(16, ' ');
    // The setting steers the whole routine: "NONE" skips the grouping, "AUTO" lets the cases
    // decide, and a named type filters the cases.
    HXGETC("FATIGUE CHECK", check_buffer);
    std::string check = check_text(check_buffer);
    std::int32_t time_steps = 0, series_count = 0;
    HXGEIC("TIME NOF STEPS", time_steps);
    HXGEIC("TIME HISTORY LOAD CASES", series_count);
    response::DirectoryBracket bracket;
    std::vector<float> angles;
    std::vector<Case> cases;
    bool stop = false;
    // Cleared before the check type is tested, so that a run with "NONE" does not keep the
    // components of an earlier transfer.
    data.static_components.clear();
    data.static_component_count = 0;

    if (check != "NONE") {
        std::int32_t ierr = 0;
        RSCDIR(1, ierr);
        data.complex_frequency_cases = data.deterministic_flag_1 = data.deterministic_flag_2 = false;
        // The handles are addressed by their position in this list, for example field(8) for
        // RES.IRS and field(5) for RES.ATR. A change of order here must be carried into every
        // res.field() call.
        FieldHandles res{"RES.NAM", "RES.ERS", "RES.CPX", "RES.CAL", "RES.CNB", "RES.ATR", "RES.IDR", "RES.REF",
                         "RES.IRS"};
        std::int32_t nres = 0;
        // If the fields cannot be found nres stays 0, which takes the same path as an empty table.
        if (res.ensure()) RQNREC(res.table(), nres);
        if (nres <= 0) {
            MSGPUT("No results exists in database");
            MSGUSE(1);
            STATUS = 1;
            stop = true;
        } else {
            // Every record once, in increasing internal number.
            const std::int32_t t = res.table();
            std::int32_t rec = JNOADR;
            for (;;) {
                RQADAD(t, JALLNX, rec);
                if (rec <= 0) break;
                Case c;
                c.record = rec;
                RQXI1(JGET, t, rec, res.field(8), c.irs);
                RQXI1(JGET, t, rec, res.field(1), c.ers);
                RQXI1(JGET, t, rec, res.field(2), c.cpx);
                RQXI1(JGET, t, rec, res.field(3), c.cal);
                std::int32_t alloc = 0, used = 0, sa = 0, su = 0;
                RQFLDL(t, rec, res.field(5), alloc, used, sa, su);
                // The length sizes the three buffers below, so it must not be negative; at most 64
                // entries of a case are read.
                used = std::clamp(used, 0, 64);
                c.codes.assign(static_cast<std::size_t>(used), 0);
                c.ids.assign(static_cast<std::size_t>(used), 0);
                c.values.assign(static_cast<std::size_t>(used), 0.0f);
                std::int32_t n1 = 0, n2 = 0, n3 = 0;
                if (used > 0) {
                    RQXIA1(JGET, t, rec, res.field(5), c.codes, used, n1);
                    RQXIA1(JGET, t, rec, res.field(6), c.ids, used, n2);
                    RQXRA1(JGET, t, rec, res.field(7), c.values, used, n3);
                }
                // The three lists are used by common position, so the shortest one sets the length
                // of all. With 4, 4 and 3 entries read, three are kept.
                const std::int32_t entries = std::clamp(std::min({n1, n2, n3}), 0, used);
                c.codes.resize(static_cast<std::size_t>(entries));
                c.ids.resize(static_cast<std::size_t>(entries));
                c.values.resize(static_cast<std::size_t>(entries));
                if (entries > 0) {
                    // The extra last entry is not an attribute.
                    c.extra = c.values.back();
                    // A case that holds just the extra entry ends up with empty lists. If it is
                    // not a static component it is then counted among the cases without a
                    // direction.
                    c.codes.pop_back();
                    c.ids.pop_back();
                    c.values.pop_back();
                }
                cases.push_back(std::move(c));
            }
            // Directions are numbered by first appearance, and the steps of a time series are
            // taken in list order. Both therefore depend on this sort by internal number.
            std::stable_sort(cases.begin(), cases.end(), [](const Case& a, const Case& b) { return a.irs < b.irs; });
            for (std::size_t k = 0; k < cases.size(); ++k) {
                // The numbers should run 1, 2, 3 and so on. With 1, 2, 4 the test fails at k = 2,
                // gives one warning and ends the loop; no case is dropped.
                if (cases[k].irs != static_cast<std::int32_t>(k) + 1) {
                    MSGPUT("The internal numbers of the result cases have a gap; every case is grouped.");
                    MSGUSE(1);
                    break;
                }
            }
        }
    }

    // First pass.
    bool time_history = false;
    std::int32_t without_direction = 0;
    std::int32_t first_direction_frequencies = 0;
    float first_angle = 0;
    // Time-step cases per direction: each direction holds one time series.
    std::vector<std::int32_t> direction_steps;
    if (!stop && check != "NONE") {
        // The length of the current run of time-step cases that share one direction
        // identification, used to recognise a time history.
        std::int32_t series_key = 0, series_steps = 0;
        bool series_started = false;
        for (Case& c : cases) {
            // Static cases fill the component list and leave the loop here, so they neither open a
            // direction nor influence the check type.
            if (c.cal == 0) {
                if (!c.codes.empty() && c.codes.front() == 11) {
                    const std::int32_t slot = c.ids.front();
                    // Cases with the same external number share one node, and each fills the slot
                    // named by its attribute's identification.
                    auto node = std::find_if(data.static_components.begin(), data.static_components.end(),
                                             [&](const fatigue::StaticComponent& s) { return s.identification == c.ers; });
                    if (node == data.static_components.end()) {
                        fatigue::StaticComponent s;
                        s.identification = c.ers;
                        s.text.fill(' ');
                        data.static_components.push_back(s);
                        // The iterator is taken anew because push_back may have moved the vector's
                        // storage.
                        node = data.static_components.end() - 1;
                    }
                    // The slot number itself is stored, counted from 1, so that 0 can mean
                    // "absent" when incomplete nodes are removed below. A second case for the same
                    // slot replaces the first.
                    if (slot >= 1 && slot <= 6) {
                        node->slot[static_cast<std::size_t>(slot - 1)] = slot;
                        node->value[static_cast<std::size_t>(slot - 1)] = c.values.front();
                        node->load_case[static_cast<std::size_t>(slot - 1)] = c.irs;
                    }
                }
                continue;
            }
            // Turns the attribute list into named members. If a code occurs twice, the later entry
            // wins.
            for (std::size_t k = 0; k < c.codes.size(); ++k) {
                const float v = c.values[k];
                switch (c.codes[k]) {
                    case 2: c.has_time = true; c.time = v; break;
                    case 5: c.has_direction = true; c.angle = v; c.series = c.ids[k]; break;
                    case 6: c.has_height = true; c.height = v; break;
                    case 7: c.has_frequency = true; c.omega = v; break;
                    // A period also counts as a frequency: 8 s becomes 6.2831855 / 8 = 0.785
                    // rad/s. A period of 0 gives 0 instead of a division by zero.
                    case 21:
                        c.has_frequency = true;
                        c.period = v;
                        c.omega = v != 0 ? 6.2831855f / v : 0.0f;
                        break;
                    default: break;
                }
            }
            if (!c.has_direction) {
                // Never given the direction of the case before.
                ++without_direction;
                continue;
            }
            // Drops cases whose complex flag does not suit the check type. This must come before
            // the angle is looked up, or a dropped case could open a direction that stays empty.
            // The type may have been settled by an earlier case of this same walk; while it is
            // "AUTO" nothing is dropped.
            if ((check == "STOCHASTIC" && c.cpx == 0) ||
                ((check == "DETERMINISTIC" || check == "TIME HISTORY") && c.cpx == 1)) {
                c.direction = 0;
                c.has_direction = false;
                continue;
            }
            // The list keeps the angle of the case that opened the direction, and later cases are
            // compared with that one. A direction therefore does not drift as cases join it.
            std::int32_t index = QVFTOL(c.angle, angles, static_cast<std::int32_t>(angles.size()), kDirectionTolerance);
            if (index < 1) {
                angles.push_back(c.angle);
                index = static_cast<std::int32_t>(angles.size());
                // Equality gives the message once, at the first direction too many. The walk goes
                // on so that the full number can be reported; the refusal follows after the loop.
                if (index == fatigue::kMaxWaveDirections + 1) {
                    MSGPUT("Maximum number of wave directions");
                    MSGADD(1, "exceeded ..... :");
                    MSGINT(1, fatigue::kMaxWaveDirections);
                    MSGUSE(1);
                }
            }
            c.direction = index;
            if (index == 1 && angles.size() == 1 && first_angle == 0) first_angle = angles.front();
            // Frequency is tested before height, so under "AUTO" a case with both, such as a
            // height and a period, makes the check stochastic. The next line then no longer
            // applies.
            if (check == "AUTO" && c.has_frequency) check = "STOCHASTIC";
            if (check == "AUTO" && c.has_height) check = "DETERMINISTIC";
            if (c.has_frequency && std::fabs(c.angle - angles.front()) <= kDirectionTolerance) ++first_direction_frequencies;
            if (c.has_time) {
                // Grown when needed: a direction without time steps has either a 0 here or no
                // entry at all.
                if (direction_steps.size() < static_cast<std::size_t>(index)) direction_steps.resize(static_cast<std::size_t>(index), 0);
                ++direction_steps[static_cast<std::size_t>(index - 1)];
                // The first case of a run leaves the count at 0 and each further one adds 1. The
                // limit of 36 is thus passed at the 38th case with the same identification; a
                // change of identification starts again.
                if (!series_started || c.series != series_key) {
                    series_started = true;
                    series_key = c.series;
                    series_steps = 0;
                } else {
                    ++series_steps;
                    if (series_steps > 36) time_history = true;
                }
            }
            // "DETERMINISTIC" is included because wave heights may already have turned "AUTO" into
            // it before the series was long enough to be recognised. A stochastic check is not
            // changed.
            if (time_history && (check == "AUTO" || check == "DETERMINISTIC")) check = "TIME HISTORY";
            if (c.has_frequency && c.cpx == 1) data.complex_frequency_cases = true;
            if (c.has_frequency) data.two_frequencies = c.extra != c.omega;
        }
        first_angle = angles.empty() ? 0.0f : angles.front();
        if (without_direction > 0) {
            MSGPUT("$$$$$$ result cases have no wave direction attribute and are not grouped.");
            MSIINT(without_direction);
            MSGUSE(1);
        }
        // The static component list keeps the nodes with slots 1, 2 and 3.
        std::erase_if(data.static_components, [](const fatigue::StaticComponent& s) {
            return s.slot[0] == 0 || s.slot[1] == 0 || s.slot[2] == 0;
        });
        data.static_component_count = static_cast<std::int32_t>(data.static_components.size());

        const std::int32_t ndir = static_cast<std::int32_t>(angles.size());
        if (ndir > 0) {
            MSGPUT("Number of wave directions found ..... :");
            MSGINT(1, std::min(ndir, fatigue::kMaxWaveDirections + 1) == ndir ? ndir : ndir);
            MSGPUT("Maximum number of wave directions ... :");
            MSGINT(1, fatigue::kMaxWaveDirections);
            if (check == "TIME HISTORY") {
                // The series are those the wave-direction table stores, one per
                // direction; the step count of the longest is the run's step count.
                series_count = 0;
                time_steps = 0;
                for (std::int32_t n : direction_steps) {
                    if (n > 0) ++series_count;
                    time_steps = std::max(time_steps, n);
                }
                MSGPUT("Number of time series found ......... : $$$$$");
                MSIINT(series_count);
                MSGPUT("Time steps of longest time series ....: $$$$$");
                MSIINT(time_steps);
            }
            MSGUSE(0);
        }
        // The order of the tests matters: with no direction at all the refusal stands without the
        // message about missing frequencies. A type still at "AUTO" here means that no grouped
        // case settled it.
        if (ndir == 0) {
            STATUS = 1;
        } else if (check != "STOCHASTIC" && check != "DETERMINISTIC" && check != "TIME HISTORY") {
            MSGPUT("No wave frequencies/wave heights/");
            MSGADD(0, "time instants associated with results");
            MSGUSE(1);
            STATUS = 1;
        } else if (ndir > fatigue::kMaxWaveDirections) {
            // The run arrays hold 36 directions.
            STATUS = 1;
        }
    }

    // Second pass: one record per direction.
    const std::int32_t ndir = static_cast<std::int32_t>(angles.size());
    // The groups hold pointers into cases, so that vector must not grow or be reordered from here
    // on.
    std::vector<std::vector<const Case*>> groups(static_cast<std::size_t>(ndir));
    if (STATUS == 0 && !stop && check != "NONE") {
        for (const Case& c : cases) {
            if (c.cal == 0 || c.direction < 1) continue;
            // Takes the cases that carry the quantity of the check type. Others of the same
            // direction stay out of the group even though they helped to open the direction.
            const bool take = check == "STOCHASTIC"      ? c.has_frequency
                              : check == "DETERMINISTIC" ? c.has_height
                                                         : c.has_time;
            if (take) groups[static_cast<std::size_t>(c.direction - 1)].push_back(&c);
        }
        // These checks run over all directions before any direction record is written, so a
        // refusal here leaves the FWD and DWD tables as they were.
        for (std::int32_t k = 0; k < ndir && STATUS == 0; ++k) {
            const auto& g = groups[static_cast<std::size_t>(k)];
            if (check == "STOCHASTIC" && static_cast<std::int32_t>(g.size()) > fatigue::kMaxFrequencies) {
                MSGPUT("Max number of frequencies exceeded for");
                MSGPUT("direction :");
                MSGADD(1, degrees_text(angles[static_cast<std::size_t>(k)]));
                MSGPUT("Maximum number of wave frequencies is");
                MSGPUT(".......... :");
                MSGINT(1, fatigue::kMaxFrequencies);
                MSGUSE(2);
                STATUS = 1;
            } else if (g.empty() && check != "DETERMINISTIC") {
                MSGPUT(" ");
                MSGUSE(0);
                MSGPUT("Error reading Results Interface File:");
                MSGPUT("No results found for wave direction");
                MSGINT(1, k + 1);
                MSGUSE(2);
                STATUS = 1;
            } else if (check == "STOCHASTIC" && g.size() != groups.front().size()) {
                MSGPUT("Wave direction $$$$$$$ has $$$$ frequency cases, the first direction $$$$:");
                MSITXT(degrees_text(angles[static_cast<std::size_t>(k)]));
                MSIINT(static_cast<std::int32_t>(g.size()));
                MSIINT(static_cast<std::int32_t>(groups.front().size()));
                MSGPUT("every wave direction must have the same number of frequencies.");
                MSGUSE(2);
                STATUS = 1;
            }
        }
    }
    std::int32_t nfreq = 0;
    std::vector<std::int32_t> series_refs;  // two per time series
    if (STATUS == 0 && !stop && check != "NONE") {
        const bool stochastic = check == "STOCHASTIC";
        const std::string table_name = stochastic ? "FWD" : "DWD";
        FieldHandles fwd{"FWD.DIR", "FWD.TXT", "FWD.ANG", "FWD.RES", "FWD.PRB", "FWD.STA", "FWD.OMG"};
        FieldHandles dwd{"DWD.DIR", "DWD.TXT", "DWD.ANG", "DWD.RES", "DWD.DIS", "DWD.HGT", "DWD.PER", "DWD.OCC",
                         "DWD.NST", "DWD.DAF", "DWD.TIM"};
        // DIR, TXT, ANG and RES stand at positions 0 to 3 in both lists, which lets the code below
        // write them through h for either table. From position 4 on the lists differ.
        FieldHandles& h = stochastic ? fwd : dwd;
        h.ensure();
        const std::int32_t t = h.table();
        if (check == "TIME HISTORY") {
            // The rows of the time series and the time-step cases of each direction.
            std::size_t steps = 1;
            // The step count of the longest series gives the rows for all directions. Shorter
            // series keep the zeros set below in their remaining rows.
            for (const auto& g : groups) steps = std::max(steps, g.size());
            const bool ok = data.time_series.allocate({fatigue::upto(15), fatigue::upto(ndir)}) &&
                            data.time_cases.allocate({fatigue::upto(static_cast<std::int32_t>(steps)), fatigue::upto(ndir)});
            if (!ok) {
                MSGPUT("/TVDIRL/ ERROR IN MEMORY ALLOCATION");
                MSGPUT(" ");
                MSGUSE(2);
                STATUS = -6;
            } else {
                for (float& v : data.time_series.values()) v = 0;
                for (std::int32_t& v : data.time_cases.values()) v = 0;
            }
        }
        for (std::int32_t k = 0; k < ndir && STATUS == 0; ++k) {
            const auto& g = groups[static_cast<std::size_t>(k)];
            const float angle = angles[static_cast<std::size_t>(k)];
            std::int32_t key = fatigue::direction_key(angle), pos = 0, existing = JNOADR;
            // A hit means that the key is already stored, by an earlier transfer or by another
            // direction that rounds to the same hundredth of a degree. Records written for the
            // directions before this one remain; discard_incomplete_transfer deletes them before a
            // new attempt.
            RQFNDI(t, h.field(0), key, pos, existing);
            if (existing > 0) {
                MSGPUT("Wave direction");
                MSGADD(1, degrees_text(angle));
                MSGADD(1, "already exists");
                MSGPUT("Program execution terminated.");
                MSGUSE(2);
                STATUS = 1;
                break;
            }
            const std::int32_t m = static_cast<std::int32_t>(g.size());
            std::int32_t rec = JNOADR, ierr = 0;
            std::vector<std::int32_t> addresses;
            std::vector<float> heights, periods;
            std::vector<std::int32_t> steps;
            if (stochastic) {
                // The lengths of the variable fields are fixed when the record is made: m
                // addresses, and 2 * m values for the frequencies followed by the extra values.
                const std::int32_t sizes[2] = {m, 2 * m};
                const std::int32_t fields[2] = {h.field(3), h.field(6)};
                RQRECV(t, 2, sizes, fields, rec, ierr);
            } else if (check == "DETERMINISTIC") {
                // Heights, largest first; the cases of each height in file order.
                for (const Case* c : g) {
                    std::int32_t at = -1;
                    // Heights within 0.1 % of a listed one are the same wave: for 5 m this reaches
                    // from 4.995 to 5.005 m.
                    for (std::size_t j = 0; j < heights.size(); ++j)
                        if (std::fabs(heights[j] - c->height) <= 0.001f * std::fabs(heights[j])) at = static_cast<std::int32_t>(j);
                    if (at < 0) {
                        // Tested before the height is added, so a full list is still accepted and
                        // one more height is refused. The break leaves only the loop over the
                        // cases; the test of STATUS after it leaves the loop over the directions.
                        if (static_cast<std::int32_t>(heights.size()) >= fatigue::kMaxWaveHeights) {
                            MSGPUT("Max number of of waves exceeded for");
                            MSGPUT("direction .. :");
                            MSGADD(1, degrees_text(angle));
                            MSGPUT("Maximum number of wave heights is");
                            MSGPUT(".............. :");
                            MSGINT(1, fatigue::kMaxWaveHeights);
                            MSGUSE(1);
                            STATUS = 1;
                            break;
                        }
                        heights.push_back(c->height);
                        // The first case of a height supplies its period. Without a period it is
                        // derived from the frequency: 0.5 rad/s gives 12.57 s.
                        periods.push_back(c->period != 0 ? c->period : (c->omega != 0 ? 6.2831855f / c->omega : 0.0f));
                        steps.push_back(0);
                        at = static_cast<std::int32_t>(heights.size()) - 1;
                    }
                    // Counts first and compares afterwards, so exactly kMaxHeightSteps cases are
                    // accepted.
                    if (++steps[static_cast<std::size_t>(at)] > fatigue::kMaxHeightSteps) {
                        MSGPUT("Max number of steps exceeded for wave");
                        MSGPUT("heigth ... :");
                        MSGADD(1, degrees_text(c->height));
                        MSGPUT("direction .... :");
                        MSGADD(1, degrees_text(angle));
                        MSGPUT("Maximum number of steps is");
                        MSGPUT("..................... :");
                        MSGINT(1, fatigue::kMaxHeightSteps);
                        MSGUSE(2);
                        STATUS = 1;
                        break;
                    }
                }
                if (STATUS != 0) break;
                // Positions are sorted instead of the heights because three lists must follow the
                // same order. Heights {2, 5}, periods {8, 11} and steps {2, 1} give the order {1,
                // 0}, and so {5, 2}, {11, 8} and {1, 2}.
                std::vector<std::int32_t> order(heights.size());
                for (std::size_t j = 0; j < order.size(); ++j) order[j] = static_cast<std::int32_t>(j);
                std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
                    return heights[static_cast<std::size_t>(a)] > heights[static_cast<std::size_t>(b)];
                });
                std::vector<float> hs, ps;
                std::vector<std::int32_t> ns;
                for (std::int32_t j : order) {
                    hs.push_back(heights[static_cast<std::size_t>(j)]);
                    ps.push_back(periods[static_cast<std::size_t>(j)]);
                    ns.push_back(steps[static_cast<std::size_t>(j)]);
                    // Puts the addresses of one height together, in the order of the sorted
                    // heights, so that the step counts divide the list. The tolerance must be the
                    // one used to find the heights.
                    for (const Case* c : g)
                        if (std::fabs(heights[static_cast<std::size_t>(j)] - c->height) <=
                            0.001f * std::fabs(heights[static_cast<std::size_t>(j)]))
                            addresses.push_back(c->record);
                }
                heights = hs;
                periods = ps;
                steps = ns;
                // A case can lie within the tolerance of two heights and is then listed twice.
                // Heights 5.000 and 5.008 are separate, but 5.004 matches both, so three cases
                // give four addresses and the direction is refused.
                if (static_cast<std::int32_t>(addresses.size()) != m) {
                    MSGPUT("Number of result cases");
                    MSGINT(1, m);
                    MSGADD(1, "for wave direction :");
                    MSGADD(1, degrees_text(angle));
                    MSGADD(1, "diagrees with the number of steps");
                    MSGINT(1, static_cast<std::int32_t>(addresses.size()));
                    MSGADD(1, "for");
                    MSGADD(1, check);
                    MSGADD(1, "fatigue type.");
                    MSGPUT("Program execution terminated.");
                    MSGUSE(2);
                    STATUS = 1;
                    break;
                }
                const std::int32_t nh = static_cast<std::int32_t>(heights.size());
                // m applies to the case addresses and nh to the five fields per height. The last
                // of these, DWD.DAF, gets its length here but no values in this routine.
                const std::int32_t sizes[6] = {m, nh, nh, nh, nh, nh};
                const std::int32_t fields[6] = {h.field(3), h.field(5), h.field(6), h.field(7), h.field(8), h.field(9)};
                RQRECV(t, 6, sizes, fields, rec, ierr);
            } else {
                for (const Case* c : g) {
                    // Heights are optional for a time series, and those beyond the limit are left
                    // out without a message, unlike in the deterministic check.
                    if (!c->has_height) continue;
                    bool known = false;
                    for (float hh : heights) known = known || std::fabs(hh - c->height) <= 0.001f * std::fabs(hh);
                    if (!known && static_cast<std::int32_t>(heights.size()) < fatigue::kMaxWaveHeights)
                        heights.push_back(c->height);
                }
                // At least one entry is reserved, also for a series without any height; the write
                // below is then skipped.
                const std::int32_t nh = std::max<std::int32_t>(1, static_cast<std::int32_t>(heights.size()));
                // The record addresses of the series' time-step cases, in step order,
                // so that a run on the model opened again finds them.
                const std::int32_t sizes[2] = {m, nh};
                const std::int32_t fields[2] = {h.field(3), h.field(5)};
                RQRECV(t, 2, sizes, fields, rec, ierr);
            }
            if (ierr != 0 || rec <= 0) {
                MSGPUT("Cannot establish wave direction");
                MSGADD(1, degrees_text(angle));
                MSGADD(1, "status");
                MSGINT(1, ierr);
                MSGPUT("Program execution terminated.");
                MSGUSE(2);
                STATUS = 1;
                break;
            }
            std::int32_t dir = key;
            RQXI1(JPUT, t, rec, h.field(0), dir);
            std::string none = "NONE";
            std::int32_t n4 = 4;
            RQXC1(JPUT, t, rec, h.field(1), none, n4);
            float a = angle;
            RQXR1(JPUT, t, rec, h.field(2), a);
            if (stochastic) {
                float prb = 0;
                RQXR1(JPUT, t, rec, h.field(4), prb);
                std::string sta = "$NONE";
                std::int32_t n5 = 5;
                RQXC1(JPUT, t, rec, h.field(5), sta, n5);
                // The first half holds the frequencies and the second half the extra values, so
                // case j uses entries j and m + j. With two cases that is omega 1, omega 2, extra
                // 1, extra 2.
                std::vector<float> omg(static_cast<std::size_t>(2 * m));
                std::vector<std::int32_t> refs(static_cast<std::size_t>(m));
                for (std::int32_t j = 0; j < m; ++j) {
                    omg[static_cast<std::size_t>(j)] = g[static_cast<std::size_t>(j)]->omega;
                    omg[static_cast<std::size_t>(m + j)] = g[static_cast<std::size_t>(j)]->extra;
                    refs[static_cast<std::size_t>(j)] = g[static_cast<std::size_t>(j)]->record;
                }
                std::int32_t n = m, n2 = 2 * m;
                RQXIA1(JPUT, t, rec, h.field(3), refs, m, n);
                RQXRA1(JPUT, t, rec, h.field(6), omg, 2 * m, n2);
                // The same value for each direction, because unequal counts were refused above.
                nfreq = m;
            } else if (check == "DETERMINISTIC") {
                const std::int32_t nh = static_cast<std::int32_t>(heights.size());
                std::int32_t n = m;
                RQXIA1(JPUT, t, rec, h.field(3), addresses, m, n);
                std::string dis = "PIECEWISE";
                std::int32_t n9 = 9;
                RQXC1(JPUT, t, rec, h.field(4), dis, n9);
                // The occurrences start at zero, since the result cases say nothing about them.
                std::vector<float> occ(static_cast<std::size_t>(nh), 0.0f);
                std::int32_t a1 = nh, a2 = nh, a3 = nh, a4 = nh;
                RQXRA1(JPUT, t, rec, h.field(5), heights, nh, a1);
                RQXRA1(JPUT, t, rec, h.field(6), periods, nh, a2);
                RQXRA1(JPUT, t, rec, h.field(7), occ, nh, a3);
                RQXIA1(JPUT, t, rec, h.field(8), steps, nh, a4);
            } else {
                const std::int32_t nh = static_cast<std::int32_t>(heights.size());
                if (nh > 0) {
                    std::int32_t a1 = nh;
                    RQXRA1(JPUT, t, rec, h.field(5), heights, nh, a1);
                }
                std::vector<std::int32_t> refs(g.size());
                for (std::size_t j = 0; j < g.size(); ++j) refs[j] = g[j]->record;
                std::int32_t nrefs = m;
                RQXIA1(JPUT, t, rec, h.field(3), refs, m, nrefs);
                std::array<float, 15> tim{};
                // Start, end, step, number of steps, identification and direction number; the
                // other nine values stay 0. Times 0, 0.5, 1 and 1.5 give 0, 1.5, 0.5 and 4. The
                // step comes from the first two cases alone, so it describes the series only if
                // the spacing is even.
                tim[0] = g.front()->time;
                tim[1] = g.back()->time;
                tim[2] = g.size() > 1 ? g[1]->time - g[0]->time : 0.0f;
                tim[3] = static_cast<float>(g.size());
                tim[4] = static_cast<float>(g.front()->series);
                tim[5] = static_cast<float>(k + 1);
                std::int32_t n15 = 15;
                RQXRA1(JPUT, t, rec, h.field(10), tim, 15, n15);
                // The work arrays count from 1 while tim and g count from 0, hence the shift of
                // both indices.
                for (std::int32_t j = 0; j < 15; ++j) data.time_series(j + 1, k + 1) = tim[static_cast<std::size_t>(j)];
                for (std::size_t j = 0; j < g.size(); ++j) data.time_cases(static_cast<std::int32_t>(j) + 1, k + 1) = g[j]->record;
                const std::array<std::int32_t, 2> series = fatigue::series_references(refs);
                series_refs.insert(series_refs.end(), series.begin(), series.end());
            }
        }
    }

    // The stochastic post-processing: frequencies, references and the run state.
    if (STATUS == 0 && !stop && check == "STOCHASTIC") {
        MSGPUT("Number of wave frequencies found .... :");
        MSGINT(1, nfreq);
        MSGPUT("Maximum number of wave frequencies .. :");
        MSGINT(1, fatigue::kMaxFrequencies);
        MSGUSE(0);
        run.NWDIR = ndir;
        run.NFREQ = nfreq;
        // Starts as true with direction 1 as reference. Both stay so for a single direction or
        // when has_wave_references is on, as the comparison is then skipped.
        data.common_frequencies = true;
        run.REFDIR = 1;
        if (!fatigue::is_on(run.has_wave_references) && ndir > 1) {
            // Compares neighbouring directions position by position, still in file order. The same
            // frequencies listed in another order therefore count as different.
            for (std::int32_t k = 1; k < ndir && data.common_frequencies; ++k)
                for (std::int32_t j = 0; j < nfreq; ++j)
                    if (std::fabs(groups[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)]->omega -
                                  groups[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(j)]->omega) > 0.00001f) {
                        data.common_frequencies = false;
                        break;
                    }
            if (!data.common_frequencies) {
                // Takes the first direction in the list at 90 degrees or more as reference; if
                // there is none, direction 1 stays. The small addition matters for a right angle:
                // pi/2 as a float times 57.295776 is about 89.999997 and would miss the limit.
                for (std::int32_t k = 0; k < ndir; ++k)
                    if (double(angles[static_cast<std::size_t>(k)]) * 57.295776 + 0.00017453292 >= 90.0) {
                        run.REFDIR = k + 1;
                        break;
                    }
            }
        }
        // Sort the reference direction's frequencies and carry every direction's
        // lists in that order.
        std::vector<float> sorted(static_cast<std::size_t>(nfreq));
        std::vector<std::int32_t> order(static_cast<std::size_t>(nfreq));
        for (std::int32_t j = 0; j < nfreq; ++j)
            sorted[static_cast<std::size_t>(j)] = groups[static_cast<std::size_t>(run.REFDIR - 1)][static_cast<std::size_t>(j)]->omega;
        // order receives the positions, counted from 1, that the sorted frequencies had in the
        // reference direction.
        QVSRTP(1, nfreq, sorted, order);
        const bool ok = data.angles.allocate({fatigue::upto(ndir)}) && data.frequencies.allocate({fatigue::upto(nfreq)}) &&
                        data.references.allocate({fatigue::upto(nfreq), fatigue::upto(ndir)});
        if (!ok) {
            MSGPUT("/TVDIRL/ ERROR IN MEMORY ALLOCATION");
            MSGPUT(" ");
            MSGUSE(2);
            STATUS = -6;
            // Zero counts, so that they do not claim arrays that could not be allocated.
            data.built_directions = data.built_frequencies = 0;
        } else {
            data.built_directions = ndir;
            data.built_frequencies = nfreq;
            for (std::int32_t j = 1; j <= nfreq; ++j) data.frequencies(j) = sorted[static_cast<std::size_t>(j - 1)];
            // The second pass wrote these records in file order. They are rewritten here in sorted
            // order, so that the stored lists agree with the arrays in memory. This list is
            // shorter, so field(1) is now FWD.RES and field(2) is FWD.OMG.
            FieldHandles fwd{"FWD.DIR", "FWD.RES", "FWD.OMG"};
            fwd.ensure();
            for (std::int32_t k = 1; k <= ndir; ++k) {
                data.angles(k) = angles[static_cast<std::size_t>(k - 1)];
                const auto& g = groups[static_cast<std::size_t>(k - 1)];
                std::vector<std::int32_t> refs(static_cast<std::size_t>(nfreq));
                std::vector<float> omg(static_cast<std::size_t>(2 * nfreq));
                for (std::int32_t j = 0; j < nfreq; ++j) {
                    // The reference direction's order is used for this direction too. Row j is
                    // thus the same original position everywhere, while another direction's own
                    // frequencies need not come out sorted. The clamp keeps the index inside the
                    // group.
                    const std::int32_t from = std::clamp(order[static_cast<std::size_t>(j)], 1, nfreq) - 1;
                    const Case* c = g[static_cast<std::size_t>(from)];
                    refs[static_cast<std::size_t>(j)] = c->record;
                    omg[static_cast<std::size_t>(j)] = c->omega;
                    omg[static_cast<std::size_t>(nfreq + j)] = c->extra;
                    data.references(j + 1, k) = c->record;
                }
                std::int32_t pos = 0, rec = JNOADR;
                RQFNDI(fwd.table(), fwd.field(0), fatigue::direction_key(angles[static_cast<std::size_t>(k - 1)]), pos, rec);
                // Without a record the rewrite is skipped, but the arrays in memory are filled all
                // the same.
                if (rec > 0) {
                    std::int32_t n = nfreq, n2 = 2 * nfreq;
                    RQXIA1(JPUT, fwd.table(), rec, fwd.field(1), refs, nfreq, n);
                    RQXRA1(JPUT, fwd.table(), rec, fwd.field(2), omg, 2 * nfreq, n2);
                }
            }
            data.previous_directions = ndir;
            data.previous_frequencies = nfreq;
        }
    } else if (STATUS == 0 && !stop && check != "NONE") {
        // These check types set the number of directions but leave NFREQ as it was.
        run.NWDIR = ndir;
        if (check == "TIME HISTORY") {
            // Replaces the settings read at the start by the numbers counted from the grouped
            // series.
            HXCHIC("TIME HISTORY LOAD CASES", series_count);
            HXCHIC("TIME NOF STEPS", time_steps);
            data.time_history_series = series_refs;
        }
    }
    // The same size as the spectral arrays of the wave-direction data. It is set on every path,
    // also after a refusal.
    run.NWFREQ = 201;
    // The time-series rows belong to the transfer that made them: a later transfer
    // of another kind leaves no time-history data behind.
    if (check != "TIME HISTORY" || STATUS != 0) {
        // A time-history grouping that failed halfway gives up its rows here too, so partly filled
        // arrays are not left for a reader.
        data.time_series.release();
        data.time_cases.release();
    }

    // Must run after the last record access, since those accesses need directory 1. A failure to
    // restore counts as a refused grouping.
    std::int32_t ierr = bracket.restore();
    if (ierr != 0) STATUS = 1;
    if (STATUS != 0) {
        // The type is stored as "NONE", so a further call would group nothing until the setting is
        // changed; discard_incomplete_transfer puts it back to "AUTO".
        check = "NONE";
        MSGPUT("You may NOT perform a fatigue analysis");
        MSGUSE(1);
    }
    // Stores the type that was settled, so after a successful grouping "AUTO" has been replaced by
    // the actual check.
    HXCHTC("FATIGUE CHECK", check);
    MSGPUT("Fatigue check type is set to ........ : " + check);
    MSGUSE(0);
}
