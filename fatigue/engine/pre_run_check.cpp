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

// One pre-run check: its steps are the methods, in the order run() takes them; a
// step answers false when the check ends there (its status set).
class PreRunCheck {
public:
    PreRunCheck(bool report, std::int32_t& status, StatisticsReads& diagrams, fatigue::MainDirectionArrays main_dirs)
        : report_(report), status_(status), diagrams_(diagrams), main_dirs_(main_dirs) {}

    void run() {
        status_ = 0;
        state_.NWDIR = state_.NPDIR = state_.NCELL = state_.NCELLA = state_.NSPROW = 0;
        state_.NPAIR = 0;
        lists_.spectra.clear();
        lists_.spreadings.clear();
        response::DirectoryBracket bracket;
        bracket.switch_to(1);
        fw_.ensure();
        ws_.ensure();
        const std::vector<std::int32_t> directions = records_of(fw_.table());
        state_.NWDIR = static_cast<std::int32_t>(directions.size());
        if (state_.NWDIR == 0) {
            MSGPUT("No frequency wave directions found");
            MSGPUT("Cannot perform a fatigue analysis");
            MSGUSE(2);
            status_ = -1;
            return;
        }
        if (!allocate_main_directions()) return;
        state_.SAMEWS = true;
        for (const std::int32_t rec : directions)
            if (!check_direction(rec)) return;
        report_totals();
    }

private:
    // The arrays of the main directions, (re)allocated when the number of
    // directions changed.
    bool allocate_main_directions() {
        auto& main = main_dirs_;
        if (state_.NWDIR == lists_.last_nwdir && main.angle.allocated() && main.probability.allocated()) return true;
        lists_.last_nwdir = -1;
        const bool ok = main.angle.allocate({fatigue::range(0, state_.NWDIR)}) &&
                        main.probability.allocate({fatigue::range(0, state_.NWDIR)});
        if (!ok) {
            main.angle.release();
            main.probability.release();
            MSGPUT(" ");
            MSGUSE(0);
            MSGPUT("Error in dynamic allocation of arrays. Subroutine");
            piece("Tvenvp");
            MSGUSE(2);
            status_ = 2;
            return false;
        }
        lists_.last_nwdir = state_.NWDIR;
        for (float& v : main.angle.values()) v = 0.0f;
        for (float& v : main.probability.values()) v = 0.0f;
        return true;
    }

    // One wave direction: its frequencies, and when it is a main direction its
    // statistics and the rows and pairs of their cells.
    bool check_direction(std::int32_t rec) {
        const float angle = real_of(fw_, kFwdAng, rec);
        const float probability = real_of(fw_, kFwdPrb, rec);
        const std::string degrees = degrees_f72(angle * kToDegrees);
        const bool is_main = fatigue::is_main_direction(probability);
        if (!is_main && report_) {
            MSGPUT("Zero probability.");
            piece("Fatigue check not performed for wave");
            piece("direction");
            piece(degrees);
            MSGUSE(2);
        }
        const auto count = static_cast<std::int32_t>(direction_frequencies(rec).size());
        if (reference_count_ < 0) {
            reference_count_ = count;
            state_.NFREQ = count;
            state_.NWFREQ = fatigue::kWaveGridPoints;
        } else if (count != reference_count_) {
            MSGPUT("Number of wave frequencies must be the");
            piece("same for all wave directions,");
            piece("but is varying,");
            MSGINT(1, count);
            piece("for direction");
            piece(degrees);
            piece("degrees and");
            MSGINT(1, reference_count_);
            piece("for previous");
            MSGUSE(2);
            status_ = -1;
            return false;
        }
        const std::string name = text_of(fw_, kFwdSta, rec, 8);
        if (!is_main) return true;
        state_.NPDIR += 1;
        main_dirs_.angle(state_.NPDIR) = angle;
        main_dirs_.probability(state_.NPDIR) = probability;
        const std::int32_t stat = statistics_of(name, angle, degrees);
        if (stat == 0) {
            status_ = -1;
            return false;
        }
        if (state_.NPDIR > 1 && name != previous_name_) state_.SAMEWS = false;
        previous_name_ = name;
        count_cells(stat, angle);
        return true;
    }

    // The scatter-diagram record of the statistics a main direction names; 0
    // (reported when asked) when it names none, a missing one or one of another type.
    std::int32_t statistics_of(const std::string& name, float angle, const std::string& degrees) {
        if (is_none(name)) {
            if (report_) {
                MSGPUT("Wave statistics have not been assigned to");
                piece("wave direction");
                piece(degrees);
                piece("Cannot perform a fatigue analysis");
                MSGUSE(2);
            }
            return 0;
        }
        const std::int32_t stat = find_by_name(ws_, kWstNam, name, 8);
        if (stat == 0) {
            if (report_) {
                MSGPUT("Wave statistics with name");
                piece(trimmed(name));
                piece("does not exist, but is referred from");
                piece("direction");
                piece(degrees);
                piece(". Cannot perform a fatigue analysis.");
                MSGUSE(2);
            }
            return 0;
        }
        const std::string type = text_of(ws_, kWstTyp, stat, 16);
        const std::string head = type.substr(0, 4);
        if (head != "SCAT" && head != "ISSC" && head != "ALL-" && head != "HSTP") {
            if (report_) {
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
            return 0;
        }
        return stat;
    }

    // The cells of the diagram: a spectrum entry for each, and the distinct pairs of
    // spreading and direction angle.
    void count_cells(std::int32_t stat, float angle) {
        const std::vector<float>& periods = diagrams_.reals(kWstTzi, stat, kMaxStatisticsCells);
        const auto ntz = static_cast<std::int32_t>(periods.size());
        const std::vector<std::string>& spectra = diagrams_.texts(kWstSpc, stat, ntz, 8);
        const std::vector<std::string>& spreads = diagrams_.texts(kWstSpr, stat, ntz, 8);
        auto entry = [](const std::vector<std::string>& v, std::int32_t j) {
            return j < static_cast<std::int32_t>(v.size()) ? v[static_cast<std::size_t>(j)] : std::string(8, ' ');
        };
        for (std::int32_t j = 0; j < ntz; ++j) {
            state_.NCELL += 1;
            state_.NCELLA += 1;
            lists_.spectra.push_back({entry(spectra, j), periods[static_cast<std::size_t>(j)]});
            state_.NSPROW += 1;
        }
        std::size_t last = 0;  // the pair that the cell before matched or added, first tried
        for (std::int32_t j = 0; j < ntz; ++j) {
            state_.NCELL += 1;
            state_.NCELLA += 1;
            const std::string spread = entry(spreads, j);
            if (!known_spreading(lists_.spreadings, spread, angle, last)) {
                lists_.spreadings.push_back({spread, angle});
                state_.NPAIR += 1;
                last = lists_.spreadings.size() - 1;
            }
        }
    }

    void report_totals() {
        if (!report_) return;
        if (state_.NPDIR == 0) {
            MSGPUT("No wave directions with assigned probability.");
            MSGUSE(2);
            status_ = -1;
        } else if (state_.NCELL == 0) {
            MSGPUT("No wave statistics assigned.");
            MSGUSE(2);
            status_ = -1;
        }
    }

    const bool report_;
    std::int32_t& status_;
    StatisticsReads& diagrams_;
    fatigue::MainDirectionArrays main_dirs_;
    fatigue::RunStateCommon& state_ = fatigue::run_state();
    fatigue::PreRunLists& lists_ = fatigue::pre_run_lists();
    storage::FieldHandles& fw_ = fwd();
    storage::FieldHandles& ws_ = wst();
    std::int32_t reference_count_ = -1;  // the frequencies of the first direction
    std::string previous_name_;          // the statistics of the main direction before
};

}  // namespace

void fatigue::pre_run_check(std::int32_t SWITCH, std::int32_t& STATUS, envread::StatisticsReads& diagrams,
                            MainDirectionArrays main_dirs) {
    PreRunCheck((SWITCH & 1) != 0, STATUS, diagrams, main_dirs).run();
}
