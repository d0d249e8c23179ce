// fatigue/exports/long_term_file.cpp
//
// The writing of the long-term response file: the file and its records, the header
// of a run and component, the tables of a point, and the walk over the runs, their
// hot spots or elements.
#include "fatigue/exports/long_term_file.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "fatigue/engine/long_term.hpp"
#include "fatigue/engine/results_storage.hpp"
#include "fatigue/engine/run_environment.hpp"
#include "fatigue/engine/run_record.hpp"
#include "fatigue/exports/saved_long_term.hpp"
#include "fatigue/exports/vtf_file.hpp"
#include "fatigue/exports/vtf_format.hpp"
#include "fatigue/model/check_point_layout.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/reports/report_support.hpp"
#include "platform/edits/fortran_edits.hpp"
#include "platform/recio/record_io.hpp"
#include "services/environment/file_helpers.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/utility_module.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/variables/named_variables.hpp"

namespace fatigue_exports {
namespace {

using fatigue::is_on;
using fatigue_reports::Field;
using fatigue_reports::field;
using fatigue_reports::padded;
using fatigue_reports::right_adjusted;
using fatigue_reports::rtrim;
using fatigue_reports::trim;
using Selection = LongTermSelection;

// The values index kLongTermParameters, since the selection's parameter numbers are looked up
// there and compared with these names as well. The order here and the order of that table must
// therefore change together.
enum ParameterIndex : std::size_t { kMax, kMin, kAmp, kPeak, kPeriod, kLevel, kExceed, kScale, kShape, kStatic };

constexpr std::string_view kHotLabels[] = {"Hotspot", "Interpolation point t/2", "Interpolation point 3t/2"};

// The record text of its columns: the text placed from column `at` (from 1).
void place(std::string& line, std::size_t at, std::string_view text) {
    // The line grows with blanks up to the last column needed and is not shortened. A text of 11
    // characters at column 25 needs 35 columns, so an empty line becomes 35 long with 24 blanks in
    // front of the text.
    if (line.size() < at - 1 + text.size()) line.resize(at - 1 + text.size(), ' ');
    // Overwrites as many columns as the text has, so a later text wins where two overlap and the
    // columns behind it keep their content.
    line.replace(at - 1, text.size(), text);
}
std::string e_field(double v, int width, int digits) { return platform::edit_e(v, width, digits, 1); }
std::string pretty(float value, std::int32_t width) {
    // The text has its full width before the call that fills it. The result can carry blanks,
    // which the caller trims.
    std::string t(static_cast<std::size_t>(width), ' ');
    std::int32_t n = 0;
    REATXT(value, "Left", "Pretty", 0, t, width, n);
    return t;
}

// The long-term response file and its records; a failed write is latched.
class LtrFile {
public:
    explicit LtrFile(std::int32_t unit) : unit_(unit) {}
    // Covers the early returns, where nobody asks for the status. After an explicit close this
    // does nothing, because close clears open_.
    ~LtrFile() { (void)close(); }
    std::int32_t open(const Selection& s) {
        std::int32_t st = 0;
        // A new file starts from a closed unit. The status of this closing does not count, which
        // is why st is set back to 0 before the opening.
        if (!s.append) FCLOSE(unit_, st);
        st = 0;
        FOPENX(unit_, "", s.name, "." + s.extension, s.append ? "APPEND" : "NEW", "FORMATTED", st);
        // A failed first opening is not reported. The same file is tried again as UNKNOWN, and the
        // message and the returned status are those of the second attempt.
        if (st != 0) {
            const std::int32_t first = st;
            st = 0;
            FOPENX(unit_, "", s.name, "." + s.extension, "UNKNOWN", "FORMATTED", st);
            if (st != 0) {
                MSGPUT("Error return from OPENSQ when opening");
                MSGADD(1, "file");
                MSGADD(1, s.file_name);
                MSGPUT("IOSTAT =");
                MSGINT(1, st);
                MSGUSE(2);
                (void)first;
                return st;
            }
        }
        // Set only after a successful opening. Until then write drops its records and close
        // returns 0 without touching the unit.
        open_ = true;
        return 0;
    }
    // Trailing blanks are cut, so records differ in length and a text of blanks becomes an empty
    // record. Callers can therefore pad a line freely.
    void line(std::string_view text) { write(rtrim(text)); }
    // A record written whole (the heading lines of the second table).
    void full(std::string_view text) { write(padded(text, 132)); }
    // Reports the first failed write in preference to the status of the closing itself. The status
    // is given once: a second call finds the file closed and returns 0, so the caller must keep
    // the result of the first.
    std::int32_t close() {
        if (!open_) return 0;
        std::int32_t st = 0;
        FCLOSE(unit_, st);
        open_ = false;
        return status_ != 0 ? status_ : st;
    }

private:
    void write(std::string_view text) {
        if (!open_) return;
        const std::int32_t st = platform::write_line(unit_, text);
        // Later records are still attempted after a failure, but the first status is the one kept.
        // The print runs on and learns of the failure at close.
        if (st != 0 && status_ == 0) status_ = st;
    }
    std::int32_t unit_;
    bool open_ = false;
    std::int32_t status_ = 0;
};

// The values of a dynamic integer list of a run record (RUN.MEM, RUN.HOT).
std::vector<std::int32_t> run_list(const Field& f, std::int32_t record) {
    std::vector<std::int32_t> values;
    // A missing field, a missing record and an empty list all give an empty vector, which the
    // callers report as a run without hot spots or elements.
    if (!f.exists() || record <= 0) return values;
    const std::int32_t n = TVIntArrayLength(f.table, record, f.id);
    // A negative length counts as none. The entries start as 0, a record number that both callers
    // pass over, so an entry the read does not fill is not taken for a hot spot or an element.
    values.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
    std::int32_t count = n;
    if (n > 0) DEDYIA(storage::JGET, f.table, record, f.id, 1, count, values);
    return values;
}

// Principal and equivalent stresses do not depend on the axes, so for these four names the
// coordinate system is left out. Any other name is taken for a component in the global or local
// system.
std::string component_line(const std::string& c, bool global) {
    const std::string head = "# Stress component      : ";
    if (c == "Sp1") return head + "Sp1 - Maximum principal stress";
    if (c == "Seq") return head + "Seq - Equivalent stress";
    if (c == "Sp2") return head + "Sp2 - Intermediate principal stress";
    if (c == "Sp3") return head + "Sp3 - Minimum principal stress";
    return head + c + (global ? " - in global (superelement) coordinate system" : " - in local (BXN file) coordinate system");
}

// Follows the same split as component_line. The caller uses it only when static stress is
// included, and hot spots and elements differ just in the wording.
std::string static_line(const std::string& c, bool global, bool hot) {
    const std::string head = "# Static stress         : ";
    if (c == "Sp1" || c == "Sp2" || c == "Sp3" || c == "Seq") return head + c + (hot ? " - Static included" : " - Static stress included");
    if (hot) return head + c + (global ? " - static in global system included" : " - static in local system included");
    return head + c + (global ? " - static stress in global system included" : " - static stress in local system included");
}

// The print of one kind of run (hot spots or elements) for one accepted selection.
class Print {
public:
    // Both arguments are held by reference, so the selection and the file must outlive the print.
    Print(const Selection& s, LtrFile& file) : s_(s), file_(file) {}
    // Status 0, or 1 when the print ended on an error.
    std::int32_t run();

private:
    void header(const std::string& run, const std::string& component, const SavedLongTerm& kept);
    void identification(const std::string& run);
    void input_lines();
    void contents_lines(const std::string& component, const SavedLongTerm& kept);
    bool check_component(const std::string& run, const SavedLongTerm& saved, const std::string& component);
    // The long-term values of one point of a component for each direction of the range.
    std::vector<engine::LongTermOutputs> point_values(const engine::StoredComponent& c, std::size_t point);
    // The outer index of values is the point and the inner one the direction column from 0.
    // statics and point_numbers run parallel to the points; for a hot spot point_numbers is empty
    // and there is one point.
    void table(const std::vector<std::vector<engine::LongTermOutputs>>& values, const std::vector<float>& statics,
               const std::vector<std::int32_t>& point_numbers, bool hot_run);
    void second_table(const std::vector<std::vector<engine::LongTermOutputs>>& values,
                      const std::vector<std::int32_t>& point_numbers, bool hot_run, bool weibull);
    // Both walks return 1 at the first result they cannot read and leave in the file what was
    // written before it.
    std::int32_t hot_run(const std::string& run, std::int32_t record);
    std::int32_t element_run(const std::string& run, std::int32_t record);

    const Selection& s_;
    LtrFile& file_;
    // Replaced by the run's own value from RUN.DFL before any point is calculated.
    float life_ = 20.0f;
    // Set for each run from RUN.FCP and padded to 15. The header prints its text, and element_run
    // uses it to find the layout of the check points.
    std::string check_position_;
    std::vector<std::int32_t> range_;            // direction columns 1..NPDIR+1 printed
    // One angle for each of the NPDIR directions and then "All". Column k of range_ has its label
    // at k - 1, so the two must be rebuilt together for each run.
    std::vector<std::string> labels_;            // label of each direction column
};

// The header of a run and component: what wrote the file, the run, the input of
// the long-term response and what the tables hold.
void Print::header(const std::string& run, const std::string& component, const SavedLongTerm& kept) {
    identification(run);
    input_lines();
    contents_lines(component, kept);
}

void Print::identification(const std::string& run) {
    const fatigue::RunStateCommon& rs = fatigue::run_state();
    LtrFile& f = file_;
    f.line("#");
    f.line("#");
    f.line("# Long Term Responses");
    f.line("# ===================");
    f.line("# Program               : " + padded(rs.program_name.view(), 11) + "  " + std::string(rs.program_title.view()));
    f.line("# Program id            : " + std::string(rs.program_version.view()));
    std::string date(rs.program_date.view());
    // A one-digit day comes with a leading blank, which becomes a zero, so that " 7" prints as
    // "07".
    if (!date.empty() && date[0] == ' ') date[0] = '0';
    f.line("# Release date          : " + date);
    f.line("# Run name              : " + padded(run, 16));
    std::string today(11, ' '), now(8, ' ');
    DATSTR(today);
    TIMSTR(now);
    f.line("# Run date              : " + padded(trim(today), 11) + "  " + now);
    f.line("# Fatigue points        : " + std::string(check_position_text(check_position_)));
    f.line("#");
}

void Print::input_lines() {
    const auto& lt = fatigue::run_state().long_term;
    LtrFile& f = file_;
    f.line("# Input:");
    // Each mode has its own fit setting. point_values makes the same choice, so the header names
    // the method that the tables were calculated with.
    const bool fit = is_on(s_.periods ? lt.ReturnPeriodWeibullFit : lt.ProbabilityWeibullFit);
    f.line(std::string("# Curve fitting method  : ") + (fit ? "Weibull fit" : "Numerical fit"));
    if (!s_.periods) {
        std::string l = "# Probability exponents : ";
        // The count is limited to the five entries the tables have room for, and a negative count
        // prints none. The same limit is used wherever the levels are read.
        for (std::int32_t i = 0; i < std::clamp(lt.ProbabilityCount, 0, 5); ++i)
            l += std::to_string(lt.ProbabilityExponents[static_cast<std::size_t>(i)]) + " ";
        f.line(l);
    } else {
        std::string l = "# Return periods (years): ";
        for (std::int32_t i = 0; i < std::clamp(lt.ReturnPeriodCount, 0, 5); ++i)
            l += e_field(lt.ReturnPeriods[static_cast<std::size_t>(i)], 10, 3);
        f.line(l);
    }
    std::string scaled = "#";
    // Column 25 is where the colon of the labelled lines stands, so this unlabelled line falls in
    // with them.
    place(scaled, 25, ": Stress amplitude scaled to input probability levels");
    f.line(scaled);
    f.line(std::string("# Stress amplitude      : ") + (is_on(lt.MaxOverDirections)
                                                          ? "Max amplitude of all wave directions applied"
                                                          : "Amplitude of indiviual wave directions applied"));
    f.line("# Exceedance levels     : " + std::to_string(lt.ExceedanceLevels));
    // The first text after the label, the second after one blank, each further one
    // after two; a text that would reach column 80 starts a continuation record.
    std::string l = "# Wave directions       : ";
    for (std::size_t i = 0; i < s_.direction_texts.size(); ++i) {
        const std::string& t = s_.direction_texts[i];
        const std::string gap = i == 0 ? "" : i == 1 ? " " : "  ";
        // The first text stays on the label's line however long it is. For a later one the gap
        // counts too: a line of 70 characters, a gap of 2 and a text of 8 make 80, so the text
        // goes to a new record.
        if (i > 0 && l.size() + gap.size() + t.size() >= 80) {
            f.line(l);
            l.assign(23, ' ');
            l[21] = ':';
            l += t;
            continue;
        }
        l += gap + t;
    }
    // The record being built is still unwritten when the loop ends, also when there are no
    // direction texts at all.
    f.line(l);
}

// The parameters, the component, the static stress and the K-factors of the run's
// numbers, and whose results the tables hold.
void Print::contents_lines(const std::string& component, const SavedLongTerm& kept) {
    const auto& lt = fatigue::run_state().long_term;
    LtrFile& f = file_;
    for (std::size_t i = 0; i < s_.parameters.size(); ++i) {
        const LongTermParameter& p = kLongTermParameters[s_.parameters[i]];
        f.line(std::string(i == 0 ? "# Parameters printed    : " : "#                       : ") + std::string(p.name) +
               std::string(p.meaning));
    }
    // The coordinate system and the K-factors come from what was saved with the run, not from the
    // present settings, so the header describes the stored numbers.
    const bool global = kept.global;
    f.line(component_line(component, global));
    f.line(is_on(lt.IncludeStatic) ? static_line(component, global, s_.hot) : "# Static stress         : Not included");
    f.line(std::string("# SCF factors           : ") + (kept.factors ? "Applied" : "Not applied"));
    // Hot spots are tested first, so the choice between point results and element results matters
    // for elements only.
    if (s_.hot) {
        f.line("# Results printed for   : Hotspot Results");
    } else if (s_.points) {
        f.line("# Results printed for   : Element Fatigue Point Results");
    } else {
        f.line("# Results printed for   : Element Results");
        f.line("#                       : at point (Pnt) of max stress of rightmost level");
    }
    f.line("#");
    f.line(std::string("#").append(78, '-'));
    f.line("#");
    f.line(" ");
}

bool Print::check_component(const std::string& run, const SavedLongTerm& saved, const std::string& component) {
    const fatigue::RunStateCommon& rs = fatigue::run_state();
    // The option is tested before the component, so a run without long-term results gets this
    // message and not one about a missing component. Either refusal makes the caller end the whole
    // print with status 1.
    if (!is_on(rs.long_term.LongTermOn)) {
        MSGPUT("Print long term response: Long term");
        MSGADD(1, "fatigue option is turned off for run");
        MSGADD(1, run);
        MSGADD(0, ". Results can not be printed.");
        MSGUSE(2);
        return false;
    }
    const std::vector<std::string>& kept = saved.components;
    // A run that saved Sp1 is taken to hold every component, so any requested name passes here. If
    // one is missing after all, the read of the stored component in hot_run or element_run ends
    // the print.
    const bool all = std::find(kept.begin(), kept.end(), "Sp1") != kept.end();
    if (all || std::find(kept.begin(), kept.end(), component) != kept.end()) return true;
    MSGPUT("Print long term response: Long term");
    MSGADD(1, "fatigue has not been calculated");
    MSGADD(1, "for stress component");
    MSGADD(1, component);
    MSGADD(1, "in run");
    MSGADD(1, run);
    MSGADD(0, ". Results can not be printed.");
    MSGUSE(2);
    return false;
}

// Gives one result for each of the NPDIR + 1 direction columns, also when a single direction is
// printed. The tables can then use a column number as index whatever range_ holds.
std::vector<engine::LongTermOutputs> Print::point_values(const engine::StoredComponent& c, std::size_t point) {
    const fatigue::RunStateCommon& rs = fatigue::run_state();
    fatigue::RunEnvironment& env = fatigue::run_environment();
    const auto& lt = rs.long_term;
    const std::size_t ncell = static_cast<std::size_t>(std::max(rs.NCELL, 0));
    const std::size_t nwdir = static_cast<std::size_t>(std::max(rs.NWDIR, 0));
    // The extra column after the NPDIR directions is the one for all directions together, labelled
    // "All" in the tables.
    const std::size_t ncol = static_cast<std::size_t>(std::max(rs.NPDIR, 0)) + 1;
    std::vector<std::int32_t> exponents(lt.ProbabilityExponents.begin(),
                                        lt.ProbabilityExponents.begin() + std::clamp(lt.ProbabilityCount, 0, 5));
    std::vector<float> periods(lt.ReturnPeriods.begin(), lt.ReturnPeriods.begin() + std::clamp(lt.ReturnPeriodCount, 0, 5));
    std::vector<engine::LongTermOutputs> out;
    for (std::int32_t dir = 1; dir <= static_cast<std::int32_t>(ncol); ++dir) {
        engine::LongTermInputs in;
        // first() requires an array of at least ncell values, and of nwdir values for the two
        // direction arrays below. The environment must therefore be the one that was read together
        // with NCELL and NWDIR. An array that is not allocated leaves its input as it was
        // constructed.
        if (env.SeaStateProbability.allocated()) in.sea_probability = env.SeaStateProbability.values().first(ncell);
        if (env.CellDir.allocated()) in.cell_dir = env.CellDir.values().first(ncell);
        if (env.DirProb.allocated()) in.dir_probability = env.DirProb.values().first(nwdir);
        if (env.ActiveDirectionIndex.allocated()) in.active_index = env.ActiveDirectionIndex.values().first(nwdir);
        // The moments lie point after point, ncell values each. With 100 cells point 2 takes
        // values 200 to 299 and needs at least 300 stored; with fewer the input stays empty and is
        // dealt with before the calculation.
        if (c.m0.size() >= (point + 1) * ncell) in.m0 = std::span<const float>(c.m0).subspan(point * ncell, ncell);
        if (c.m2.size() >= (point + 1) * ncell) in.m2 = std::span<const float>(c.m2).subspan(point * ncell, ncell);
        // With the maximum over directions applied, every direction uses the worst sea state of
        // the "All" column. For NPDIR 8, point 2 and direction 3 the index is 2*9 + 2 = 20 without
        // the option and 2*9 + 8 = 26 with it.
        const std::size_t column = is_on(lt.MaxOverDirections) ? ncol - 1 : static_cast<std::size_t>(dir - 1);
        const std::size_t at = point * ncol + column;
        in.worst_sea_state = at < c.extreme.size() ? c.extreme[at] : 0;
        in.ndirp = rs.NPDIR;
        in.dir = dir;
        in.static_stress = point < c.static_stress.size() ? c.static_stress[point] : 0.0f;
        in.life = life_;
        // A level count of zero or less is replaced by 10 for the calculation.
        in.levels = lt.ExceedanceLevels > 0 ? lt.ExceedanceLevels : 10;
        in.exponents = exponents;
        in.periods = periods;
        in.period_mode = s_.periods;
        in.weibull_fit = is_on(s_.periods ? lt.ReturnPeriodWeibullFit : lt.ProbabilityWeibullFit);
        in.static_no = !is_on(lt.IncludeStatic);
        in.seq = trim(c.name) == "Seq";
        engine::LongTermOutputs o;
        // Without both moments there is no response to go with the stored sea state, so its number
        // is withdrawn before the calculation is called.
        if (in.m0.empty() || in.m2.empty()) in.worst_sea_state = 0;
        engine::TVLongTermResponse(in, o);
        out.push_back(o);
    }
    return out;
}

// kStatic has no array here, because static stress does not vary with the level; table writes it
// before it would come to this function. The shape parameter is served by the default case.
const std::array<float, 5>& parameter_array(const engine::LongTermOutputs& o, std::size_t p) {
    switch (p) {
        case kMax: return o.SMAX;
        case kMin: return o.SMIN;
        case kAmp: return o.AMP;
        case kPeak: return o.PEAK;
        case kPeriod: return o.RP;
        case kLevel: return o.PEXP;
        case kExceed: return o.NEX;
        case kScale: return o.WSC;
        default: return o.WSH;
    }
}

// values[point][direction column]; statics[point].
void Print::table(const std::vector<std::vector<engine::LongTermOutputs>>& values, const std::vector<float>& statics,
                  const std::vector<std::int32_t>& point_numbers, bool hot_run) {
    const auto& lt = fatigue::run_state().long_term;
    // The number of value columns. Each is 11 wide from column 25, so five of them end in column
    // 79.
    const std::int32_t nout = std::clamp(s_.periods ? lt.ReturnPeriodCount : lt.ProbabilityCount, 0, 5);
    std::string heading = "Parameter   Pnt Heading";
    for (std::int32_t i = 0; i < nout; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        std::string v = s_.periods ? e_field(lt.ReturnPeriods[ii], 11, 4)
                                   : "-Log(Q)=" + std::to_string(lt.ProbabilityExponents[ii]);
        // Right-adjusts the heading over its values: "-Log(Q)=8" has 9 characters and gets two
        // blanks in front. A text longer than 11 is left whole, as the difference is then zero.
        v = std::string(std::max<std::size_t>(11, v.size()) - v.size(), ' ') + v;
        place(heading, 25 + 11 * static_cast<std::size_t>(i), v);
    }
    file_.line(heading);
    file_.line(std::string(rtrim(heading).size(), '-'));
    const std::size_t ncol = values.empty() ? 0 : values.front().size();
    // The point of a row of "Element Results": the largest maximum stress at the
    // rightmost level for the row's direction, the lowest point on ties.
    auto governing = [&](std::size_t column) {
        // Chosen separately for each direction, so rows of different directions can name different
        // points. All parameters of one direction use the same point and so belong together.
        // Without any level point 0 is taken.
        std::size_t best = 0;
        for (std::size_t p = 1; p < values.size(); ++p)
            if (nout > 0 && values[p][column].SMAX[static_cast<std::size_t>(nout - 1)] >
                                values[best][column].SMAX[static_cast<std::size_t>(nout - 1)])
                best = p;
        return best;
    };
    // The label is cut to columns 1 to 12, the point number stands in 13 to 15, the direction in
    // 17 to 23 and the values from 25. The value is passed as a function of the level, so that
    // static stress can repeat one number in each column.
    auto row = [&](std::string_view label, std::size_t p, std::string_view direction, auto value) {
        std::string l = padded(std::string(label).substr(0, std::min<std::size_t>(label.size(), 12)), 12);
        if (!hot_run && p < point_numbers.size()) place(l, 13, platform::edit_i(point_numbers[p], 3));
        place(l, 17, padded(direction, 7));
        for (std::int32_t i = 0; i < nout; ++i) place(l, 25 + 11 * static_cast<std::size_t>(i), e_field(value(i), 11, 4));
        file_.line(l);
    };
    const bool one_direction = range_.size() == 1;
    // Point results get a block for each point. Hot spots and element results get a single block,
    // in which the point is fixed or looked up for each row.
    const std::size_t point_blocks = s_.points && !s_.hot ? values.size() : 1;
    for (std::size_t block = 0; block < point_blocks; ++block) {
        for (const std::size_t param : s_.parameters) {
            const LongTermParameter& par = kLongTermParameters[param];
            // With one parameter and one direction each point is a single row. The label then
            // stands on the first row only, and the table reads as one list of points.
            const bool blank_label = s_.points && block > 0 && s_.parameters.size() == 1 && one_direction;
            const std::string label = blank_label ? std::string() : std::string(par.label);
            if (param == kStatic) {
                if (s_.hot) {
                    // For a hot spot the static stress is repeated for each direction and level,
                    // so its rows have the shape of the others. statics must hold a value here,
                    // which hot_run provides even when none is stored.
                    for (const std::int32_t column : range_)
                        row(label, 0, labels_[static_cast<std::size_t>(column - 1)], [&](std::int32_t) { return statics[0]; });
                } else {
                    // An element gets one static row without a direction and with its value in the
                    // first column only. In element results it belongs to the point that governs
                    // the last printed direction, which is "All" when every direction is printed.
                    const std::size_t p = s_.points ? block : governing(range_.back() - 1);
                    std::string l = padded(label.substr(0, std::min<std::size_t>(label.size(), 12)), 12);
                    if (p < point_numbers.size()) place(l, 13, platform::edit_i(point_numbers[p], 3));
                    place(l, 25, e_field(p < statics.size() ? statics[p] : 0.0f, 11, 4));
                    file_.line(l);
                }
            } else {
                for (const std::int32_t column : range_) {
                    const std::size_t c = static_cast<std::size_t>(column - 1);
                    const std::size_t p = s_.hot ? 0 : s_.points ? block : governing(c);
                    // An element whose layout has no points leaves values empty and writes no rows
                    // here; governing returns 0 in that case without reading anything.
                    if (c >= ncol || p >= values.size()) continue;
                    const std::array<float, 5>& a = parameter_array(values[p][c], param);
                    row(label, p, labels_[c], [&](std::int32_t i) { return a[static_cast<std::size_t>(i)]; });
                }
            }
            // Parameters are set apart by an empty record only when each has a single row. With
            // several directions the rows of a parameter already form a group.
            if (one_direction && s_.parameters.size() > 1) file_.line("");
        }
    }
}

void Print::second_table(const std::vector<std::vector<engine::LongTermOutputs>>& values,
                         const std::vector<std::int32_t>& point_numbers, bool hot_run, bool weibull) {
    std::string title = "Original stress amplitude.  Max level values:";
    // Column 58 is where the two Weibull columns of the rows below begin.
    if (weibull) place(title, 58, "WeibullCurveFitMethod");
    file_.full(title);
    if (weibull) {
        file_.full("Pnt Heading  StressAmpl  Exceedance -log(Q)    ReturnPrd  WeibScale  WeibShape");
        file_.line(std::string(78, '-'));
    } else {
        file_.full("Pnt Heading  StressAmpl  Exceedance -log(Q)    ReturnPrd");
        file_.line(std::string(56, '-'));
    }
    const std::size_t ncol = values.empty() ? 0 : values.front().size();
    // Chooses by the largest PMAX, not by the stress at the rightmost level as the first table
    // does. The two tables can therefore name different points for the same element and direction.
    auto point_of = [&](std::size_t c) {
        std::size_t best = 0;
        for (std::size_t p = 1; p < values.size(); ++p)
            if (values[p][c].PMAX > values[best][c].PMAX) best = p;
        return best;
    };
    // The blocks follow the same rule as in the first table, so the points appear in the same
    // order in both.
    const std::size_t blocks = s_.points && !s_.hot ? values.size() : 1;
    for (std::size_t block = 0; block < blocks; ++block) {
        for (const std::int32_t column : range_) {
            const std::size_t c = static_cast<std::size_t>(column - 1);
            const std::size_t p = s_.hot ? 0 : s_.points ? block : point_of(c);
            if (c >= ncol || p >= values.size()) continue;
            const engine::LongTermOutputs& o = values[p][c];
            std::string l;
            if (!hot_run && p < point_numbers.size()) place(l, 1, platform::edit_i(point_numbers[p], 3));
            place(l, 5, padded(labels_[c], 7));
            place(l, 13, e_field(o.PMAX, 11, 4));
            place(l, 25, e_field(o.NEXMAX, 11, 4));
            place(l, 36, e_field(o.EXPMAX, 11, 4));
            place(l, 47, e_field(o.RPMAX, 11, 4));
            if (weibull) {
                place(l, 58, e_field(o.SCALE1, 11, 4));
                place(l, 69, e_field(o.SHAPE1, 11, 4));
            }
            file_.line(l);
        }
        file_.line("");
    }
}

std::int32_t Print::hot_run(const std::string& run, std::int32_t record) {
    const Field run_hot = field("RUN.HOT"), hot_nme = field("HOT.NME"), hot_sta = field("HOT.STA");
    const Field elements[3] = {field("HOT.ELH"), field("HOT.ELI"), field("HOT.ELJ")};
    const Field nodes[3] = {field("HOT.NDH"), field("HOT.NDI"), field("HOT.NDJ")};
    const Field wbl = field("RUN.WBL");
    const std::vector<std::int32_t> hots = run_list(run_hot, record);
    // A run without hot spots ends the print, and the runs after it in the selection are not
    // printed.
    if (hots.empty()) {
        MSGPUT("Print of long term responses for run " + run + ": No hotspots found");
        MSGUSE(2);
        return 1;
    }
    // Taken from the run's record. It adds the scale and shape columns to the second table and is
    // separate from the fit setting named in the header.
    const bool weibull = fatigue_reports::integer_of(wbl, record) > 0;
    const SavedLongTerm kept = saved_long_term(record);
    for (const std::string& component : s_.components) {
        // Tested before the header is written, so a refused component leaves no header of its own
        // in the file.
        if (!check_component(run, kept, component)) return 1;
        header(run, component, kept);
        for (const std::int32_t hot : hots) {
            // Empty entries and hot spots that are not active are passed over without a message.
            if (hot <= 0 || trim(fatigue_reports::text_of(hot_sta, hot, 15)) != "ACTIVE") continue;
            const std::string name = trim(fatigue_reports::text_of(hot_nme, hot, 15));
            // Each position is stored under its own key of run, hot spot and position, and
            // therefore holds one point, number 0 in the calls below.
            for (std::int32_t pos = 1; pos <= 3; ++pos) {
                engine::StoredComponent c;
                const std::int32_t st =
                    engine::long_term_component_get(engine::ResultsKey{record, hot, pos}, component, true, c);
                // A position without stored results ends the print; it is not skipped like an
                // inactive hot spot.
                if (st != 0 || !c.found) return 1;
                const std::string element = trim(fatigue_reports::text_of(elements[pos - 1], hot, 15));
                const std::int32_t node = fatigue_reports::integer_of(nodes[pos - 1], hot);
                const std::string first = "HOTSPOT: " + name + " - Position: " + std::string(kHotLabels[pos - 1]);
                // Puts the colon of "Location:" under the one of "Position:". For a name of 3
                // characters the first text is 9 + 3 + 12 = 24 long, so 15 blanks go before the 9
                // characters of "Location:" and both end in column 24.
                const std::size_t lead = std::string("HOTSPOT: " + name + " - Position:").size() - 9;
                std::string second = std::string(lead, ' ') + "Location: " + "at element " + element;
                // A node number of zero or less means that no node is named, and the location ends
                // with the element.
                if (node > 0) second += " at Node " + std::to_string(node);
                file_.line(first);
                file_.line(second);
                file_.line(std::string(std::max(rtrim(first).size(), rtrim(second).size()), '='));
                // The 24 blanks bring the text to column 25, above the first value column of the
                // table.
                if (s_.periods) file_.line(std::string(24, ' ') + "Return Periods in years:");
                const std::vector<std::vector<engine::LongTermOutputs>> values{point_values(c, 0)};
                const std::vector<float> statics{c.static_stress.empty() ? 0.0f : c.static_stress[0]};
                table(values, statics, {}, true);
                second_table(values, {}, true, weibull);
            }
        }
    }
    return 0;
}

std::int32_t Print::element_run(const std::string& run, std::int32_t record) {
    const Field run_mem = field("RUN.MEM"), run_fcs = field("RUN.FCS"), wbl = field("RUN.WBL");
    const Field mem_nam = field("MEM.NAM"), mem_typ = field("MEM.TYP");
    const std::vector<std::int32_t> members = run_list(run_mem, record);
    if (members.empty()) {
        MSGPUT("Print of long term responses for run " + run + ": No elements found");
        MSGUSE(2);
        return 1;
    }
    const std::string side = padded(fatigue_reports::text_of(run_fcs, record, 8), 8);
    const bool weibull = fatigue_reports::integer_of(wbl, record) > 0;
    const SavedLongTerm kept = saved_long_term(record);
    for (const std::string& component : s_.components) {
        if (!check_component(run, kept, component)) return 1;
        header(run, component, kept);
        for (const std::int32_t member : members) {
            if (member <= 0) continue;
            const std::string name = fatigue_reports::text_of(mem_nam, member, 8);
            const std::int32_t type = fatigue_reports::integer_of(mem_typ, member);
            // The point count starts at -1, so a layout call that sets none is recognised below.
            // Zero is a valid count and does not skip the element.
            std::int32_t code = 2, total = 0, npoints = -1;
            std::array<std::int32_t, fatigue::kLayoutIndices> indices{};
            TVCheckPointLayout(check_position_, type, code, side, total, npoints, indices);
            // Tested before the heading, so an element without a layout leaves nothing in the
            // file. It is reported and the walk goes on, while missing results further down end
            // the print.
            if (npoints < 0) {
                say_words("Element " + trim(name) + " of type " + std::to_string(type) +
                                  " has no check-point layout; it is not printed.",
                              1);
                continue;
            }
            std::int32_t nst = 0;
            // The stored results are keyed by the number read from the element's name, together
            // with the run and element records.
            const std::int32_t number = TXTINN(trim(name), nst);
            const std::string heading = "ELEMENT: " + padded(name, 8);
            file_.line(heading);
            std::string rule(heading.size(), '=');
            // The heading is 9 + 8 = 17 characters long. The rule keeps these 17 signs, and the
            // text starts above the value columns after 7 blanks.
            if (s_.periods) place(rule, 25, "Return Periods in years:");
            file_.line(rule);
            engine::StoredComponent c;
            const std::int32_t st =
                engine::long_term_component_get(engine::ResultsKey{record, member, number}, component, true, c);
            if (st != 0 || !c.found) return 1;
            std::vector<std::vector<engine::LongTermOutputs>> values;
            std::vector<float> statics;
            std::vector<std::int32_t> points;
            // The stored results are addressed by the position p in the layout, while the tables
            // print the point number indices[p]. The three lists are filled in step, and all
            // points are calculated because element results need them to find the governing one.
            for (std::int32_t p = 0; p < npoints; ++p) {
                values.push_back(point_values(c, static_cast<std::size_t>(p)));
                statics.push_back(static_cast<std::size_t>(p) < c.static_stress.size() ? c.static_stress[static_cast<std::size_t>(p)] : 0.0f);
                points.push_back(indices[static_cast<std::size_t>(p)]);
            }
            table(values, statics, points, false);
            second_table(values, points, false, weibull);
        }
    }
    return 0;
}

std::int32_t Print::run() {
    fatigue::RunStateCommon& rs = fatigue::run_state();
    const Field run_nam = field("RUN.NAM"), run_fcp = field("RUN.FCP"), run_dfl = field("RUN.DFL");
    std::string last;
    for (const std::string& run : s_.runs) {
        std::int32_t pos = 0, record = 0;
        // Run names are kept right-adjusted in 8 characters, so the key must have that form to be
        // found. An unknown name ends the print with status 1.
        RQFNDC(run_nam.table, run_nam.id, right_adjusted(run, 8), pos, record);
        if (record <= 0) return 1;
        check_position_ = padded(fatigue_reports::text_of(run_fcp, record, 15), 15);
        life_ = fatigue_reports::real_of(run_dfl, record);
        // The run's wave environment: its directions label the rows.
        const auto saved = rs.RUNNAM;
        // The environment is read for the run named in the run state, so the name is lent to the
        // call and put back right after it.
        rs.RUNNAM.assign(right_adjusted(run, 8));
        std::int32_t enverr = 0, st = 0;
        TVGENV("GET", 0, enverr, st);
        // Restored before the status is tested, so that a failed read also leaves the caller's run
        // name in place.
        rs.RUNNAM = saved;
        if (st != 0) return 1;
        fatigue::RunEnvironment& env = fatigue::run_environment();
        labels_.clear();
        // The angles are in radians and the factor turns them into degrees, 0.7854 becoming about
        // 45. The labels depend on NPDIR and the angles of this run, so they can be made only
        // after its environment is read.
        for (std::int32_t k = 1; k <= rs.NPDIR; ++k) labels_.push_back(trim(pretty(env.ProbDirAngle(k) * 57.295776f, 8)));
        labels_.push_back("All");
        range_.clear();
        // A direction number outside the run's columns prints all of them. With NPDIR 8 the
        // numbers 1 to 8 select a direction and 9 the "All" column, while 0 or 10 gives all nine.
        // The test is repeated for each run because NPDIR can differ.
        if (s_.all_directions || s_.direction < 1 || s_.direction > rs.NPDIR + 1) {
            for (std::int32_t c = 1; c <= rs.NPDIR + 1; ++c) range_.push_back(c);
        } else {
            range_.push_back(s_.direction);
        }
        const std::int32_t status = s_.hot ? hot_run(trim(run), record) : element_run(trim(run), record);
        if (status != 0) return status;
        last = trim(run);
    }
    // Issued once, after the last run, and names that run only. Any earlier failure returns
    // without it.
    MSGPUT("Print of long term response for run " + last + " completed.");
    MSGUSE(0);
    return 0;
}

}  // namespace

std::int32_t write_long_term_file(const LongTermSelection& s, std::int32_t unit) {
    LtrFile file(unit);
    // A failed opening returns its own file status, already reported by open. Later failures
    // return 1.
    if (const std::int32_t ost = file.open(s); ost != 0) return ost;
    Print print(s, file);
    const std::int32_t status = print.run();
    // Closed before either status is looked at, so the file is complete on disk also when the
    // print broke off, and failed writes come to light here. A broken-off print takes precedence,
    // and the message below is then not issued.
    const std::int32_t cst = file.close();
    if (status != 0) return 1;
    if (cst != 0) {
        say_words("The long term response file " + s.file_name + " could not be written; file status " +
                      std::to_string(cst),
                  2);
        return 1;
    }
    return 0;
}

}  // namespace fatigue_exports
