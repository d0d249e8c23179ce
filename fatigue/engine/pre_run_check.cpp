// fatigue/engine/pre_run_check.cpp
//
// The pre-run check of the wave environment (TVENVP, which the environment's file
// defines on the environment's arrays): before a stochastic run, checks that the wave
// environment of the model can carry a fatigue analysis and counts what the
// environment of the run will hold.
#include "fatigue/engine/pre_run_check.hpp"

#include <cmath>

#include "fatigue/engine/run_environment_reads.hpp"
#include "fatigue/engine/wave_environment_rules.hpp"
#include "fatigue/model/run_state.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"

namespace fatigue {
PreRunLists& pre_run_lists() {
    static PreRunLists lists;
    return lists;
}
}  // namespace fatigue

namespace {

using namespace fatigue::envread;
constexpr float kToDegrees = 57.29578f;
constexpr std::int32_t kMaxStatisticsCells = 10000;

// Whether a pair of the spreading and the angle is in the spreadings; last, the pair
// that the cell before matched or added, is tried first and becomes the pair found.
bool known_spreading(const std::vector<fatigue::PreRunLists::SpreadingEntry>& spreadings, const std::string& spread,
                     float angle, std::size_t& last) {
    const auto matches = [&](const fatigue::PreRunLists::SpreadingEntry& s) {
        return std::fabs(s.angle - angle) < fatigue::kDirectionTolerance && s.name == spread;
    };
    if (last < spreadings.size() && matches(spreadings[last])) return true;
    for (std::size_t k = 0; k < spreadings.size(); ++k)
        if (matches(spreadings[k])) {
            last = k;
            return true;
        }
    return false;
}

}  // namespace

void fatigue::pre_run_check(std::int32_t SWITCH, std::int32_t& STATUS, envread::StatisticsReads& diagrams,
                            MainDirectionArrays main_dirs) {
    auto& state = fatigue::run_state();
    auto& lists = fatigue::pre_run_lists();
    const bool report = (SWITCH & 1) != 0;
    STATUS = 0;
    state.NWDIR = state.NPDIR = state.NCELL = state.NCELLA = state.NSPROW = 0;
    state.NPAIR = 0;
    lists.spectra.clear();
    lists.spreadings.clear();

    response::DirectoryBracket bracket;
    bracket.switch_to(1);
    auto& fw = fwd();
    auto& ws = wst();
    fw.ensure();
    ws.ensure();

    const std::vector<std::int32_t> directions = records_of(fw.table());
    state.NWDIR = static_cast<std::int32_t>(directions.size());
    if (state.NWDIR == 0) {
        MSGPUT("No frequency wave directions found");
        MSGPUT("Cannot perform a fatigue analysis");
        MSGUSE(2);
        STATUS = -1;
        return;
    }
    if (state.NWDIR != lists.last_nwdir || !main_dirs.angle.allocated() || !main_dirs.probability.allocated()) {
        lists.last_nwdir = -1;
        const bool ok = main_dirs.angle.allocate({fatigue::range(0, state.NWDIR)}) &&
                        main_dirs.probability.allocate({fatigue::range(0, state.NWDIR)});
        if (!ok) {
            main_dirs.angle.release();
            main_dirs.probability.release();
            MSGPUT(" ");
            MSGUSE(0);
            MSGPUT("Error in dynamic allocation of arrays. Subroutine");
            piece("Tvenvp");
            MSGUSE(2);
            STATUS = 2;
            return;
        }
        lists.last_nwdir = state.NWDIR;
        for (float& v : main_dirs.angle.values()) v = 0.0f;
        for (float& v : main_dirs.probability.values()) v = 0.0f;
    }

    state.SAMEWS = true;
    std::int32_t reference_count = -1;
    std::string previous_name;
    for (const std::int32_t rec : directions) {
        const float angle = real_of(fw, kFwdAng, rec);
        const float probability = real_of(fw, kFwdPrb, rec);
        const std::string degrees = degrees_f72(angle * kToDegrees);
        const bool is_main = fatigue::is_main_direction(probability);
        if (!is_main && report) {
            MSGPUT("Zero probability.");
            piece("Fatigue check not performed for wave");
            piece("direction");
            piece(degrees);
            MSGUSE(2);
        }
        const auto count = static_cast<std::int32_t>(direction_frequencies(rec).size());
        if (reference_count < 0) {
            reference_count = count;
            state.NFREQ = count;
            state.NWFREQ = fatigue::kWaveGridPoints;
        } else if (count != reference_count) {
            MSGPUT("Number of wave frequencies must be the");
            piece("same for all wave directions,");
            piece("but is varying,");
            MSGINT(1, count);
            piece("for direction");
            piece(degrees);
            piece("degrees and");
            MSGINT(1, reference_count);
            piece("for previous");
            MSGUSE(2);
            STATUS = -1;
            return;
        }
        const std::string name = text_of(fw, kFwdSta, rec, 8);
        if (!is_main) continue;
        state.NPDIR += 1;
        main_dirs.angle(state.NPDIR) = angle;
        main_dirs.probability(state.NPDIR) = probability;
        if (is_none(name)) {
            if (report) {
                MSGPUT("Wave statistics have not been assigned to");
                piece("wave direction");
                piece(degrees);
                piece("Cannot perform a fatigue analysis");
                MSGUSE(2);
            }
            STATUS = -1;
            return;
        }
        const std::int32_t stat = find_by_name(ws, kWstNam, name, 8);
        if (stat == 0) {
            if (report) {
                MSGPUT("Wave statistics with name");
                piece(trimmed(name));
                piece("does not exist, but is referred from");
                piece("direction");
                piece(degrees);
                piece(". Cannot perform a fatigue analysis.");
                MSGUSE(2);
            }
            STATUS = -1;
            return;
        }
        const std::string type = text_of(ws, kWstTyp, stat, 16);
        const std::string head = type.substr(0, 4);
        if (head != "SCAT" && head != "ISSC" && head != "ALL-" && head != "HSTP") {
            if (report) {
                MSGPUT("Wave statistics with name");
                piece(trimmed(name));
                piece("is referred from direction");
                real_piece(angle * kToDegrees, 7);
                piece("and is type");
                piece(trimmed(type));
                piece("but must be SCATTER for fatigue.");
                MSGPUT("Cannot perform a fatigue analysis.");
                MSGUSE(2);
            }
            STATUS = -1;
            return;
        }
        if (state.NPDIR > 1 && name != previous_name) state.SAMEWS = false;
        previous_name = name;
        const std::vector<float>& periods = diagrams.reals(kWstTzi, stat, kMaxStatisticsCells);
        const auto ntz = static_cast<std::int32_t>(periods.size());
        const std::vector<std::string>& spectra = diagrams.texts(kWstSpc, stat, ntz, 8);
        const std::vector<std::string>& spreads = diagrams.texts(kWstSpr, stat, ntz, 8);
        auto entry = [](const std::vector<std::string>& v, std::int32_t j) {
            return j < static_cast<std::int32_t>(v.size()) ? v[static_cast<std::size_t>(j)] : std::string(8, ' ');
        };
        for (std::int32_t j = 0; j < ntz; ++j) {
            state.NCELL += 1;
            state.NCELLA += 1;
            lists.spectra.push_back({entry(spectra, j), periods[static_cast<std::size_t>(j)]});
            state.NSPROW += 1;
        }
        std::size_t last = 0;  // the pair that the cell before matched or added, first tried
        for (std::int32_t j = 0; j < ntz; ++j) {
            state.NCELL += 1;
            state.NCELLA += 1;
            const std::string spread = entry(spreads, j);
            if (!known_spreading(lists.spreadings, spread, angle, last)) {
                lists.spreadings.push_back({spread, angle});
                state.NPAIR += 1;
                last = lists.spreadings.size() - 1;
            }
        }
    }
    if (report) {
        if (state.NPDIR == 0) {
            MSGPUT("No wave directions with assigned probability.");
            MSGUSE(2);
            STATUS = -1;
        } else if (state.NCELL == 0) {
            MSGPUT("No wave statistics assigned.");
            MSGUSE(2);
            STATUS = -1;
        }
    }
}
