// fatigue/exports/long_term_print.cpp
//
// TVDLTR, TVDLH and TVDLE: the dialog's updates, the checks of an accept, the
// header and the tables of the long-term response file.
#include "fatigue/exports/long_term_print.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "fatigue/commands/long_term_definitions.hpp"
#include "fatigue/commands/run_lists.hpp"
#include "fatigue/engine/long_term.hpp"
#include "fatigue/engine/results_storage.hpp"
#include "fatigue/engine/run_environment.hpp"
#include "fatigue/engine/run_record.hpp"
#include "fatigue/exports/dialog_support.hpp"
#include "fatigue/exports/vtf_file.hpp"
#include "fatigue/exports/vtf_format.hpp"
#include "fatigue/model/check_point_layout.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/reports/report_support.hpp"
#include "platform/edits/fortran_edits.hpp"
#include "platform/recio/record_io.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/environment/file_helpers.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/utility_module.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/records.hpp"
#include "storage/variables/named_variables.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using fatigue_exports::set_app_names;
using fatigue_exports::upper_text;
using fatigue::is_on;
using fatigue_reports::Field;
using fatigue_reports::field;
using fatigue_reports::padded;
using fatigue_reports::right_adjusted;
using fatigue_reports::rtrim;
using fatigue_reports::trim;

// The long-term response parameters: table name, row label (its first 12 are
// printed) and the meaning shown in the header.
struct Parameter {
    std::string_view name, label, meaning;
};
constexpr Parameter kParameters[] = {
    {"MAX STRESS", "MaxStress", "    (= static + stress amplitude)"},
    {"MIN STRESS", "MinStress", "    (= static - stress amplitude)"},
    {"STRESS AMPLITUDE", "StrAmplitude", ""},
    {"PEAK FACTOR", "PeakFactor", "   (PeakAmplification=1+|static|/amplitude"},
    {"RETURN PERIOD", "ReturnPeriod", " (= in years)"},
    {"PROBABILITY LEVEL", "ProbLevel", ""},
    {"EXCEEDANCE", "Exceedance", ""},
    {"WEIBULL SCALE", "WeibullScale", ""},
    {"WEIBULL SHAPE", "WeibullShape", ""},
    {"STATIC STRESS", "StaticStress", ""},
};
enum ParameterIndex : std::size_t { kMax, kMin, kAmp, kPeak, kPeriod, kLevel, kExceed, kScale, kShape, kStatic };

constexpr std::string_view kHotLabels[] = {"Hotspot", "Interpolation point t/2", "Interpolation point 3t/2"};

std::string text_setting(std::string_view key, std::size_t n) {
    std::string s(n, ' ');
    HXGETC(key, s);
    return s;
}
// The record text of its columns: the text placed from column `at` (from 1).
void place(std::string& line, std::size_t at, std::string_view text) {
    if (line.size() < at - 1 + text.size()) line.resize(at - 1 + text.size(), ' ');
    line.replace(at - 1, text.size(), text);
}
std::string e_field(double v, int width, int digits) { return platform::edit_e(v, width, digits, 1); }
std::string pretty(float value, std::int32_t width) {
    std::string t(static_cast<std::size_t>(width), ' ');
    std::int32_t n = 0;
    REATXT(value, "Left", "Pretty", 0, t, width, n);
    return t;
}

// What the print keeps between calls: the append switch of the file and the run
// kind of the last update.
struct PrintState {
    bool append = false;
    std::string run_kind = "Ele";
};
PrintState& print_state() {
    static PrintState p;
    return p;
}

// The choices of an accept.
struct Selection {
    bool hot = false;                  // the hot-spot page
    bool points = false;               // "Element Fatigue Point Results"
    bool periods = false;              // "Return Periods" (else "Probability Levels")
    std::string file_name, name, extension;
    bool append = false;
    std::vector<std::string> runs;
    std::vector<std::string> components;
    std::vector<std::size_t> parameters;  // indexes into kParameters, in selection order
    bool all_directions = true;
    std::int32_t direction = 1;           // position: 1 all, k + 1 the k-th direction with probability
    std::string direction_text = "All";
    std::vector<std::string> direction_texts;  // as entered, for the header
};

// The long-term response file and its records; a failed write is latched.
class LtrFile {
public:
    explicit LtrFile(std::int32_t unit) : unit_(unit) {}
    ~LtrFile() { (void)close(); }
    std::int32_t open(const Selection& s) {
        std::int32_t st = 0;
        if (!s.append) FCLOSE(unit_, st);
        st = 0;
        FOPENX(unit_, "", s.name, "." + s.extension, s.append ? "APPEND" : "NEW", "FORMATTED", st);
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
        open_ = true;
        return 0;
    }
    void line(std::string_view text) { write(rtrim(text)); }
    // A record written whole (the heading lines of the second table).
    void full(std::string_view text) { write(padded(text, 132)); }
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
        if (st != 0 && status_ == 0) status_ = st;
    }
    std::int32_t unit_;
    bool open_ = false;
    std::int32_t status_ = 0;
};

// The values of a dynamic integer list of a run record (RUN.MEM, RUN.HOT).
std::vector<std::int32_t> run_list(const Field& f, std::int32_t record) {
    std::vector<std::int32_t> values;
    if (!f.exists() || record <= 0) return values;
    const std::int32_t n = TVIntArrayLength(f.table, record, f.id);
    values.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
    std::int32_t count = n;
    if (n > 0) DEDYIA(storage::JGET, f.table, record, f.id, 1, count, values);
    return values;
}

// The kept long-term components of a run, as saved with its run record.
std::vector<std::string> kept_components(std::int32_t run) {
    std::vector<std::string> names;
    const Field irz = field("RUN.IRZ"), irs = field("RUN.IRS"), trs = field("RUN.TRS");
    if (run <= 0 || !irz.exists()) return names;
    auto saved = std::make_unique<fatigue::SavedRunState>();
    auto copy = std::make_unique<fatigue::RunStateCommon>(fatigue::run_state());
    std::int32_t n = fatigue::kSizeWords;
    RQXIA1(storage::JGET, irz.table, run, irz.id, saved->irz, n, n);
    n = std::clamp(saved->irz[0], 0, fatigue::kSavedIntegerWork);
    if (n > 0) RQXIA1(storage::JGET, irs.table, run, irs.id, saved->irs, n, n);
    const std::int32_t texts = std::clamp(saved->irz[3], 0, fatigue::kTextCapacity);
    std::int32_t m = texts, length = fatigue::kTextLength;
    if (texts > 0) RQXCA1(storage::JGET, trs.table, run, trs.id, storage::TextArray{saved->trs, fatigue::kTextLength}, texts, m, length);
    saved->irz = {n, 0, 0, texts};
    fatigue::unpack_run_state(*saved, *copy);
    for (std::int32_t c = 0; c < std::clamp(copy->NCOMP, 0, 10); ++c)
        names.push_back(trim(copy->LTCNAM.view(static_cast<std::size_t>(c))));
    return names;
}

std::string component_line(const std::string& c, bool global) {
    const std::string head = "# Stress component      : ";
    if (c == "Sp1") return head + "Sp1 - Maximum principal stress";
    if (c == "Seq") return head + "Seq - Equivalent stress";
    if (c == "Sp2") return head + "Sp2 - Intermediate principal stress";
    if (c == "Sp3") return head + "Sp3 - Minimum principal stress";
    return head + c + (global ? " - in global (superelement) coordinate system" : " - in local (BXN file) coordinate system");
}

std::string static_line(const std::string& c, bool global, bool hot) {
    const std::string head = "# Static stress         : ";
    if (c == "Sp1" || c == "Sp2" || c == "Sp3" || c == "Seq") return head + c + (hot ? " - Static included" : " - Static stress included");
    if (hot) return head + c + (global ? " - static in global system included" : " - static in local system included");
    return head + c + (global ? " - static stress in global system included" : " - static stress in local system included");
}

// The print of one kind of run (hot spots or elements) for one accepted selection.
class Print {
public:
    Print(const Selection& s, LtrFile& file) : s_(s), file_(file) {}
    // Status 0, or 1 when the print ended on an error.
    std::int32_t run();

private:
    void header(const std::string& run, const std::string& component, std::string_view position);
    bool check_component(const std::string& run, std::int32_t record, const std::string& component);
    // The long-term values of one point of a component for each direction of the range.
    std::vector<engine::LongTermOutputs> point_values(const engine::StoredComponent& c, std::size_t point);
    void table(const std::vector<std::vector<engine::LongTermOutputs>>& values, const std::vector<float>& statics,
               const std::vector<std::int32_t>& point_numbers, bool hot_run);
    void second_table(const std::vector<std::vector<engine::LongTermOutputs>>& values,
                      const std::vector<std::int32_t>& point_numbers, bool hot_run, bool weibull);
    std::int32_t hot_run(const std::string& run, std::int32_t record);
    std::int32_t element_run(const std::string& run, std::int32_t record);

    const Selection& s_;
    LtrFile& file_;
    float life_ = 20.0f;
    std::string check_position_;
    std::vector<std::int32_t> range_;            // direction columns 1..NPDIR+1 printed
    std::vector<std::string> labels_;            // label of each direction column
};

void Print::header(const std::string& run, const std::string& component, std::string_view position) {
    const fatigue::RunStateCommon& rs = fatigue::run_state();
    const auto& lt = rs.long_term;
    LtrFile& f = file_;
    f.line("#");
    f.line("#");
    f.line("# Long Term Responses");
    f.line("# ===================");
    f.line("# Program               : " + padded(rs.program_name.view(), 11) + "  " + std::string(rs.program_title.view()));
    f.line("# Program id            : " + std::string(rs.program_version.view()));
    std::string date(rs.program_date.view());
    if (!date.empty() && date[0] == ' ') date[0] = '0';
    f.line("# Release date          : " + date);
    f.line("# Run name              : " + padded(run, 16));
    std::string today(11, ' '), now(8, ' ');
    DATSTR(today);
    TIMSTR(now);
    f.line("# Run date              : " + padded(trim(today), 11) + "  " + now);
    f.line("# Fatigue points        : " + std::string(fatigue_exports::check_position_text(position)));
    f.line("#");
    f.line("# Input:");
    const bool fit = is_on(s_.periods ? lt.ReturnPeriodWeibullFit : lt.ProbabilityWeibullFit);
    f.line(std::string("# Curve fitting method  : ") + (fit ? "Weibull fit" : "Numerical fit"));
    if (!s_.periods) {
        std::string l = "# Probability exponents : ";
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
    place(scaled, 25, ": Stress amplitude scaled to input probability levels");
    f.line(scaled);
    f.line(std::string("# Stress amplitude      : ") + (is_on(lt.MaxOverDirections)
                                                          ? "Max amplitude of all wave directions applied"
                                                          : "Amplitude of indiviual wave directions applied"));
    f.line("# Exceedance levels     : " + std::to_string(lt.ExceedanceLevels));
    {
        // The first text after the label, the second after one blank, each further one
        // after two; a text that would reach column 80 starts a continuation record.
        std::string l = "# Wave directions       : ";
        for (std::size_t i = 0; i < s_.direction_texts.size(); ++i) {
            const std::string& t = s_.direction_texts[i];
            const std::string gap = i == 0 ? "" : i == 1 ? " " : "  ";
            if (i > 0 && l.size() + gap.size() + t.size() >= 80) {
                file_.line(l);
                l.assign(23, ' ');
                l[21] = ':';
                l += t;
                continue;
            }
            l += gap + t;
        }
        f.line(l);
    }
    for (std::size_t i = 0; i < s_.parameters.size(); ++i) {
        const Parameter& p = kParameters[s_.parameters[i]];
        f.line(std::string(i == 0 ? "# Parameters printed    : " : "#                       : ") + std::string(p.name) +
               std::string(p.meaning));
    }
    const bool global = is_on(lt.GlobalSystem);
    f.line(component_line(component, global));
    f.line(is_on(lt.IncludeStatic) ? static_line(component, global, s_.hot) : "# Static stress         : Not included");
    f.line(std::string("# SCF factors           : ") + (is_on(lt.ApplyScf) ? "Applied" : "Not applied"));
    if (s_.hot) {
        f.line("# Results printed for   : Hotspot Results");
    } else if (s_.points) {
        f.line("# Results printed for   : Element Fatigue Point Results");
    } else {
        f.line("# Results printed for   : Element Results");
        f.line("#                       : at point (Pnt) of max stress of rightmost level");
    }
    f.line("#");
    f.line("#" + std::string(78, '-'));
    f.line("#");
    f.line(" ");
}

bool Print::check_component(const std::string& run, std::int32_t record, const std::string& component) {
    const fatigue::RunStateCommon& rs = fatigue::run_state();
    if (!is_on(rs.long_term.LongTermOn)) {
        MSGPUT("Print long term response: Long term");
        MSGADD(1, "fatigue option is turned off for run");
        MSGADD(1, run);
        MSGADD(0, ". Results can not be printed.");
        MSGUSE(2);
        return false;
    }
    const std::vector<std::string> kept = kept_components(record);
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

std::vector<engine::LongTermOutputs> Print::point_values(const engine::StoredComponent& c, std::size_t point) {
    const fatigue::RunStateCommon& rs = fatigue::run_state();
    fatigue::RunEnvironment& env = fatigue::run_environment();
    const auto& lt = rs.long_term;
    const std::size_t ncell = static_cast<std::size_t>(std::max(rs.NCELL, 0));
    const std::size_t nwdir = static_cast<std::size_t>(std::max(rs.NWDIR, 0));
    const std::size_t ncol = static_cast<std::size_t>(std::max(rs.NPDIR, 0)) + 1;
    std::vector<std::int32_t> exponents(lt.ProbabilityExponents.begin(),
                                        lt.ProbabilityExponents.begin() + std::clamp(lt.ProbabilityCount, 0, 5));
    std::vector<float> periods(lt.ReturnPeriods.begin(), lt.ReturnPeriods.begin() + std::clamp(lt.ReturnPeriodCount, 0, 5));
    std::vector<engine::LongTermOutputs> out;
    for (std::int32_t dir = 1; dir <= static_cast<std::int32_t>(ncol); ++dir) {
        engine::LongTermInputs in;
        if (env.SeaStateProbability.allocated()) in.sea_probability = env.SeaStateProbability.values().first(ncell);
        if (env.CellDir.allocated()) in.cell_dir = env.CellDir.values().first(ncell);
        if (env.DirProb.allocated()) in.dir_probability = env.DirProb.values().first(nwdir);
        if (env.ActiveDirectionIndex.allocated()) in.active_index = env.ActiveDirectionIndex.values().first(nwdir);
        if (c.m0.size() >= (point + 1) * ncell) in.m0 = std::span<const float>(c.m0).subspan(point * ncell, ncell);
        if (c.m2.size() >= (point + 1) * ncell) in.m2 = std::span<const float>(c.m2).subspan(point * ncell, ncell);
        const std::size_t column = is_on(lt.MaxOverDirections) ? ncol - 1 : static_cast<std::size_t>(dir - 1);
        const std::size_t at = point * ncol + column;
        in.worst_sea_state = at < c.extreme.size() ? c.extreme[at] : 0;
        in.ndirp = rs.NPDIR;
        in.dir = dir;
        in.static_stress = point < c.static_stress.size() ? c.static_stress[point] : 0.0f;
        in.life = life_;
        in.levels = lt.ExceedanceLevels > 0 ? lt.ExceedanceLevels : 10;
        in.exponents = exponents;
        in.periods = periods;
        in.period_mode = s_.periods;
        in.weibull_fit = is_on(s_.periods ? lt.ReturnPeriodWeibullFit : lt.ProbabilityWeibullFit);
        in.static_no = !is_on(lt.IncludeStatic);
        in.seq = trim(c.name) == "Seq";
        engine::LongTermOutputs o;
        if (in.m0.empty() || in.m2.empty()) in.worst_sea_state = 0;
        engine::TVLongTermResponse(in, o);
        out.push_back(o);
    }
    return out;
}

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
    const std::int32_t nout = std::clamp(s_.periods ? lt.ReturnPeriodCount : lt.ProbabilityCount, 0, 5);
    std::string heading = "Parameter   Pnt Heading";
    for (std::int32_t i = 0; i < nout; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        std::string v = s_.periods ? e_field(lt.ReturnPeriods[ii], 11, 4)
                                   : "-Log(Q)=" + std::to_string(lt.ProbabilityExponents[ii]);
        v = std::string(std::max<std::size_t>(11, v.size()) - v.size(), ' ') + v;
        place(heading, 25 + 11 * static_cast<std::size_t>(i), v);
    }
    file_.line(heading);
    file_.line(std::string(rtrim(heading).size(), '-'));
    const std::size_t ncol = values.empty() ? 0 : values.front().size();
    // The point of a row of "Element Results": the largest maximum stress at the
    // rightmost level for the row's direction, the lowest point on ties.
    auto governing = [&](std::size_t column) {
        std::size_t best = 0;
        for (std::size_t p = 1; p < values.size(); ++p)
            if (nout > 0 && values[p][column].SMAX[static_cast<std::size_t>(nout - 1)] >
                                values[best][column].SMAX[static_cast<std::size_t>(nout - 1)])
                best = p;
        return best;
    };
    auto row = [&](std::string_view label, std::size_t p, std::string_view direction, auto value) {
        std::string l = padded(std::string(label).substr(0, std::min<std::size_t>(label.size(), 12)), 12);
        if (!hot_run && p < point_numbers.size()) place(l, 13, platform::edit_i(point_numbers[p], 3));
        place(l, 17, padded(direction, 7));
        for (std::int32_t i = 0; i < nout; ++i) place(l, 25 + 11 * static_cast<std::size_t>(i), e_field(value(i), 11, 4));
        file_.line(l);
    };
    const bool one_direction = range_.size() == 1;
    const std::size_t point_blocks = s_.points && !s_.hot ? values.size() : 1;
    for (std::size_t block = 0; block < point_blocks; ++block) {
        for (const std::size_t param : s_.parameters) {
            const Parameter& par = kParameters[param];
            const bool blank_label = s_.points && block > 0 && s_.parameters.size() == 1 && one_direction;
            const std::string label = blank_label ? std::string() : std::string(par.label);
            if (param == kStatic) {
                if (s_.hot) {
                    for (const std::int32_t column : range_)
                        row(label, 0, labels_[static_cast<std::size_t>(column - 1)], [&](std::int32_t) { return statics[0]; });
                } else {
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
                    if (c >= ncol || p >= values.size()) continue;
                    const std::array<float, 5>& a = parameter_array(values[p][c], param);
                    row(label, p, labels_[c], [&](std::int32_t i) { return a[static_cast<std::size_t>(i)]; });
                }
            }
            if (one_direction && s_.parameters.size() > 1) file_.line("");
        }
    }
}

void Print::second_table(const std::vector<std::vector<engine::LongTermOutputs>>& values,
                         const std::vector<std::int32_t>& point_numbers, bool hot_run, bool weibull) {
    std::string title = "Original stress amplitude.  Max level values:";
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
    auto point_of = [&](std::size_t c) {
        std::size_t best = 0;
        for (std::size_t p = 1; p < values.size(); ++p)
            if (values[p][c].PMAX > values[best][c].PMAX) best = p;
        return best;
    };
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
    if (hots.empty()) {
        MSGPUT("Print of long term responses for run " + run + ": No hotspots found");
        MSGUSE(2);
        return 1;
    }
    const bool weibull = fatigue_reports::integer_of(wbl, record) > 0;
    for (const std::string& component : s_.components) {
        if (!check_component(run, record, component)) return 1;
        header(run, component, check_position_);
        for (const std::int32_t hot : hots) {
            if (hot <= 0 || trim(fatigue_reports::text_of(hot_sta, hot, 15)) != "ACTIVE") continue;
            const std::string name = trim(fatigue_reports::text_of(hot_nme, hot, 15));
            for (std::int32_t pos = 1; pos <= 3; ++pos) {
                engine::StoredComponent c;
                const std::int32_t st =
                    engine::long_term_component_get(engine::ResultsKey{record, hot, pos}, component, true, c);
                if (st != 0 || !c.found) return 1;
                const std::string element = trim(fatigue_reports::text_of(elements[pos - 1], hot, 15));
                const std::int32_t node = fatigue_reports::integer_of(nodes[pos - 1], hot);
                const std::string first = "HOTSPOT: " + name + " - Position: " + std::string(kHotLabels[pos - 1]);
                const std::size_t lead = std::string("HOTSPOT: " + name + " - Position:").size() - 9;
                std::string second = std::string(lead, ' ') + "Location: " + "at element " + element;
                if (node > 0) second += " at Node " + std::to_string(node);
                file_.line(first);
                file_.line(second);
                file_.line(std::string(std::max(rtrim(first).size(), rtrim(second).size()), '='));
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
    for (const std::string& component : s_.components) {
        if (!check_component(run, record, component)) return 1;
        header(run, component, check_position_);
        for (const std::int32_t member : members) {
            if (member <= 0) continue;
            const std::string name = fatigue_reports::text_of(mem_nam, member, 8);
            const std::int32_t type = fatigue_reports::integer_of(mem_typ, member);
            std::int32_t code = 2, total = 0, npoints = -1;
            std::array<std::int32_t, fatigue::kLayoutIndices> indices{};
            TVCheckPointLayout(check_position_, type, code, side, total, npoints, indices);
            if (npoints < 0) {
                fatigue_exports::say_words("Element " + trim(name) + " of type " + std::to_string(type) +
                                               " has no check-point layout; it is not printed.",
                                           1);
                continue;
            }
            std::int32_t nst = 0;
            const std::int32_t number = TXTINN(trim(name), nst);
            const std::string heading = "ELEMENT: " + padded(name, 8);
            file_.line(heading);
            std::string rule(heading.size(), '=');
            if (s_.periods) place(rule, 25, "Return Periods in years:");
            file_.line(rule);
            engine::StoredComponent c;
            const std::int32_t st =
                engine::long_term_component_get(engine::ResultsKey{record, member, number}, component, true, c);
            if (st != 0 || !c.found) return 1;
            std::vector<std::vector<engine::LongTermOutputs>> values;
            std::vector<float> statics;
            std::vector<std::int32_t> points;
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
        RQFNDC(run_nam.table, run_nam.id, right_adjusted(run, 8), pos, record);
        if (record <= 0) return 1;
        check_position_ = padded(fatigue_reports::text_of(run_fcp, record, 15), 15);
        life_ = fatigue_reports::real_of(run_dfl, record);
        // The run's wave environment: its directions label the rows.
        const auto saved = rs.RUNNAM;
        rs.RUNNAM.assign(right_adjusted(run, 8));
        std::int32_t enverr = 0, st = 0;
        TVGENV("GET", 0, enverr, st);
        rs.RUNNAM = saved;
        if (st != 0) return 1;
        fatigue::RunEnvironment& env = fatigue::run_environment();
        labels_.clear();
        for (std::int32_t k = 1; k <= rs.NPDIR; ++k) labels_.push_back(trim(pretty(env.ProbDirAngle(k) * 57.295776f, 8)));
        labels_.push_back("All");
        range_.clear();
        if (s_.all_directions || s_.direction < 1 || s_.direction > rs.NPDIR + 1) {
            for (std::int32_t c = 1; c <= rs.NPDIR + 1; ++c) range_.push_back(c);
        } else {
            range_.push_back(s_.direction);
        }
        const std::int32_t status = s_.hot ? hot_run(trim(run), record) : element_run(trim(run), record);
        if (status != 0) return status;
        last = trim(run);
    }
    MSGPUT("Print of long term response for run " + last + " completed.");
    MSGUSE(0);
    return 0;
}

// ---- The command -----------------------------------------------------------------------

// The input-case flags and the switches they follow.
struct Cases {
    bool probabilities = false, periods = false;
};
Cases input_cases() {
    const auto& lt = fatigue::run_state().long_term;
    Cases c;
    if (!is_on(lt.LongTermOn)) return c;
    for (std::int32_t i = 0; i < std::clamp(lt.ProbabilityCount, 0, 5); ++i)
        if (lt.ProbabilityExponents[static_cast<std::size_t>(i)] > 0) c.probabilities = is_on(lt.ProbabilityOn);
    for (std::int32_t i = 0; i < std::clamp(lt.ReturnPeriodCount, 0, 5); ++i)
        if (lt.ReturnPeriods[static_cast<std::size_t>(i)] > 0.0f) c.periods = is_on(lt.ReturnPeriodOn);
    return c;
}

std::string case_for(const Cases& c, std::string_view current) {
    if (current == "Probability Levels" && !(!c.probabilities && c.periods)) return "Probability Levels";
    if (current == "Return Periods" && !(!c.periods && c.probabilities)) return "Return Periods";
    return c.probabilities ? "Probability Levels" : c.periods ? "Return Periods" : "Probability Levels";
}

void toolkit_error(std::int32_t st) {
    XSNEWT(1);
    MSGPUT("TVDLTR Error from WenLox  STATUS: $$$$$$$$");
    MSIINT(st);
    MSGUSE(2);
}

// The update of the dialog: the run, the file, the run kind and the input case.
std::int32_t update(std::string_view action) {
    fatigue::RunStateCommon& rs = fatigue::run_state();
    const Cases cases = input_cases();
    std::int32_t st = 0, count = 0;
    if (action == "Pri+Ltr+Upd" || action == "Pri+Ltr+Lst+Upd" || action == "Pri+Ltr+Ele+Upd" ||
        action == "Pri+Ltr+Hot+Upd") {
        TVNRUN("SEx", count, st);
        if (count < 1) return 0;
        const Field run_nam = field("RUN.NAM");
        std::vector<std::string> names(static_cast<std::size_t>(fatigue_reports::record_count(run_nam)) + 1,
                                       std::string(8, ' '));
        std::int32_t n = 0;
        XSGTVC("PriLtrRunNam", names, static_cast<std::int32_t>(names.size()), n, st);
        std::string name = (st == 0 || st == -5) && n > 0 ? trim(names[static_cast<std::size_t>(n - 1)])
                                                          : trim(rs.RUNNAM.view());
        std::int32_t record = 0, pos = 0;
        if (name.empty()) {
            const std::vector<std::int32_t> records = fatigue_reports::records_of(run_nam);
            if (records.empty()) return 1;
            record = records.back();
            name = trim(fatigue_reports::text_of(run_nam, record, 8));
        } else {
            RQFNDC(run_nam.table, run_nam.id, right_adjusted(name, 8), pos, record);
        }
        rs.RUNNAM.assign(right_adjusted(name, 8));
        if (record > 0) rs.CURREC = record;
    }
    std::string file = trim(text_setting("LTR FIL NAME", 72));
    if (file.empty()) file = "Tarvik";
    XSPTXT("PriLtrFilNam", file, st);
    if (st != 0) {
        MSGPUT("No file name entered  or");
        MSGADD(1, "erroneous name.");
        MSGUSE(2);
        toolkit_error(st);
        return 1;
    }
    XSPALT("PriLtrFilApp", print_state().append ? "Old" : "New", st);
    const Field run_fcp = field("RUN.FCP");
    const bool hot = rs.CURREC > 0 && trim(fatigue_reports::text_of(run_fcp, rs.CURREC, 15)) == "HOTSPOTS";
    print_state().run_kind = hot ? "Hot" : "Ele";
    set_app_names("SetAppFlag", {hot ? "HotRun" : "EleRun"});
    set_app_names("ClrAppFlag", {hot ? "EleRun" : "HotRun"});
    XSPALT("PriLtr", hot ? "Hotspot" : "Element", st);
    std::string t(40, ' ');
    if (hot) {
        XSPALT("PriLtrHotInp", case_for(cases, ""), st);
        return 0;
    }
    XSGALT("PriLtrEleRes", t, st);
    std::string res = trim(t);
    if (res != "Element Results" && res != "Element Fatigue Point Results") {
        res = "Element Results";
        XSPALT("PriLtrEleRes", res, st);
    }
    const std::string key = res == "Element Results" ? "PriLtrEleInpEle" : "PriLtrEleInpPnt";
    t.assign(40, ' ');
    XSGALT(key, t, st);
    const std::string chosen = case_for(cases, trim(t));
    if (chosen != trim(t)) XSPALT(key, chosen, st);
    return 0;
}

// The accept of a page: every choice read and checked, then the file opened and
// written. Status 0, or 1 (the print refused or ended on an error).
std::int32_t accept(bool hot) {
    fatigue::RunStateCommon& rs = fatigue::run_state();
    Selection s;
    s.hot = hot;
    std::int32_t st = 0;
    // The file.
    std::string name(72, ' ');
    XSGTXT("PriLtrFilNam", name, st);
    if (st != 0 || trim(name).empty()) {
        MSGPUT("Print long term response:");
        MSGADD(1, "No file name selected  or erroneous name.");
        MSGUSE(2);
        toolkit_error(st != 0 ? st : 1);
        return 1;
    }
    s.name = trim(name);
    s.extension = trim(text_setting("LTR FIL EXT", 11));
    {
        std::array<char, 255> full{};
        ENVFLD("", s.name, "." + s.extension, full);
        s.file_name = trim(std::string_view(full.data(), full.size()));
    }
    std::string t(40, ' ');
    XSGALT("PriLtrFilApp", t, st);
    s.append = trim(t) != "New";
    // The runs.
    std::int32_t count = 0;
    TVNRUN(hot ? "SHo" : "SEl", count, st);
    if (count < 1) {
        MSGPUT("Print long term response:");
        MSGADD(1, "Run name list is empty.");
        MSGADD(1, "Note! Hotspot runs not yet implemented.");
        MSGUSE(2);
        return 1;
    }
    const Field run_nam = field("RUN.NAM"), run_chk = field("RUN.CHK");
    {
        std::vector<std::string> names(static_cast<std::size_t>(fatigue_reports::record_count(run_nam)) + 1,
                                       std::string(8, ' '));
        std::int32_t n = 0;
        XSGTVC("PriLtrRunNam", names, static_cast<std::int32_t>(names.size()), n, st);
        if ((st != 0 && st != -5) || n < 1) {
            MSGPUT("Print long term response:");
            MSGADD(1, "No run name selected or erroneous name.");
            MSGUSE(2);
            XSNEWT(1);
            return 1;
        }
        for (std::int32_t i = 0; i < n; ++i) {
            const std::string run = trim(names[static_cast<std::size_t>(i)]);
            const std::int32_t record = fatigue_exports::existing_run_record(run);
            if (record <= 0) return 1;
            const std::string kind = trim(fatigue_reports::text_of(run_chk, record, 8));
            rs.CHKKND.assign(kind);
            if (!hot && kind == "HOTSPOT") {
                MSGPUT(" ");
                MSGUSE(0);
                MSGPUT("Print long term response:");
                MSGPUT("Run " + run + " is a Hotspot fatigue check run.");
                MSGADD(1, "Print of long term responses of");
                MSGADD(1, "hotspots are not yet implemented.");
                MSGUSE(1);
                return 1;
            }
            if (hot && kind != "HOTSPOT") {
                fatigue_exports::say_words("Run " + run + " is an element fatigue check run. Use the element page.", 1);
                return 1;
            }
            s.runs.push_back(run);
        }
    }
    // The wave environment of the first run: its directions are those of the choice.
    {
        const auto saved = rs.RUNNAM;
        rs.RUNNAM.assign(right_adjusted(s.runs.front(), 8));
        std::int32_t enverr = 0, est = 0;
        TVGENV("GET", 0, enverr, est);
        rs.RUNNAM = saved;
    }
    // The page and the input case.
    std::string label;
    if (!hot) {
        t.assign(40, ' ');
        XSGALT("PriLtrEleRes", t, st);
        s.points = trim(t) == "Element Fatigue Point Results";
        label = s.points ? "Pnt" : "Ele";
    }
    const std::string kind = hot ? "Hot" : "Ele";
    t.assign(40, ' ');
    XSGALT("PriLtr" + kind + "Inp" + label, t, st);
    s.periods = trim(t) == "Return Periods";
    const std::string input = s.periods ? "Rtn" : "Prb";
    // The stress components.
    {
        std::vector<std::string> names(10, std::string(3, ' '));
        std::int32_t n = 0;
        XSGTVC("PriLtr" + kind + input + "StrCmp" + label, names, 10, n, st);
        if ((st != 0 && st != -5) || n < 1) {
            MSGPUT("Print long term response: Erroneous or no");
            MSGADD(1, "stress component selected");
            MSGUSE(2);
            return 1;
        }
        bool bad = false;
        for (std::int32_t i = 0; i < n; ++i) {
            const std::string c = fatigue_exports::component_case(names[static_cast<std::size_t>(i)]);
            std::string canonical;
            for (const fatigue_commands::ComponentName& cn : fatigue_commands::kComponentTable)
                if (c == cn.canonical || c == cn.alternative) canonical = std::string(cn.canonical);
            if (canonical.empty()) {
                MSGPUT("Print long term response: Stress");
                MSGADD(1, "component");
                MSGADD(1, trim(names[static_cast<std::size_t>(i)]));
                MSGADD(0, "is illegal. Check input and");
                MSGADD(1, "try again.");
                MSGUSE(2);
                bad = true;
                continue;
            }
            s.components.push_back(canonical);
        }
        if (bad) return 1;
    }
    // The wave direction: a heading in degrees, unrounded, within 0.01.
    {
        fatigue::RunEnvironment& env = fatigue::run_environment();
        std::vector<std::string> names(static_cast<std::size_t>(std::max(rs.NWDIR, 0)) + 1, std::string(8, ' '));
        std::int32_t n = 0;
        XSGTVC("PriLtr" + kind + input + "Wav" + label, names, static_cast<std::int32_t>(names.size()), n, st);
        if ((st != 0 && st != -5) || n < 1) {
            MSGPUT("Print long term response: ALL wave");
            MSGADD(1, "directions assumed");
            MSGUSE(0);
            s.direction_texts = {"All"};
        } else {
            for (std::int32_t i = 0; i < n; ++i) {
                const std::string entry = trim(names[static_cast<std::size_t>(i)]);
                s.direction_texts.push_back(entry);
                if (upper_text(entry) == "ALL") {
                    s.all_directions = true;
                    s.direction = 1;
                    s.direction_text = "All";
                    continue;
                }
                std::int32_t rst = 0;
                const float value = TXTREA(entry, rst);
                bool found = false;
                for (std::int32_t k = 1; k <= rs.NPDIR && rst == 0 && env.valid; ++k) {
                    if (std::fabs(static_cast<double>(env.ProbDirAngle(k)) * 57.295776 - value) <= 0.01) {
                        s.all_directions = false;
                        s.direction = k;
                        s.direction_text = entry;
                        found = true;
                        break;
                    }
                }
                if (!found) {
                    fatigue_exports::say_words("Print long term response: wave direction " + entry +
                                                   " is not a direction of run " + s.runs.front() +
                                                   "; ALL wave directions assumed",
                                               1);
                    s.all_directions = true;
                    s.direction = 1;
                    s.direction_text = "All";
                }
            }
        }
    }
    // The parameters.
    {
        std::vector<std::string> names(10, std::string(20, ' '));
        std::int32_t n = 0;
        XSGTVC("PriLtr" + kind + input + "Par" + label, names, 10, n, st);
        if ((st != 0 && st != -5) || n < 1) {
            MSGPUT("Print long term response: No parameters");
            MSGADD(1, "selected");
            MSGUSE(2);
            return 1;
        }
        bool bad = false;
        for (std::int32_t i = 0; i < n; ++i) {
            const std::string u = trim(upper_text(names[static_cast<std::size_t>(i)]));
            std::size_t at = std::size(kParameters);
            for (std::size_t k = 0; k < std::size(kParameters); ++k)
                if (kParameters[k].name == u) at = k;
            if (at == std::size(kParameters)) {
                MSGPUT("Print long term response: Parameter '");
                MSGADD(0, trim(names[static_cast<std::size_t>(i)]));
                MSGADD(0, "' is illegal. Check input and");
                MSGADD(1, "try again.");
                MSGUSE(2);
                bad = true;
                continue;
            }
            s.parameters.push_back(at);
        }
        if (bad) return 1;
    }
    // The choice has passed: the file settings and the append switch are recorded.
    HXCHTC("LTR FIL PRFX", " ");
    HXCHTC("LTR FIL NAME", s.name);
    HXCHTC("LTR FIL EXT", s.extension);
    print_state().append = s.append;
    const std::int32_t unit = rs.units.long_term > 0 ? rs.units.long_term : 37;
    LtrFile file(unit);
    if (const std::int32_t ost = file.open(s); ost != 0) return ost;
    Print print(s, file);
    const std::int32_t status = print.run();
    const std::int32_t cst = file.close();
    if (status != 0) return 1;
    if (cst != 0) {
        fatigue_exports::say_words("The long term response file " + s.file_name + " could not be written; file status " +
                                       std::to_string(cst),
                                   2);
        return 1;
    }
    return 0;
}

// The common start of the three routines; false with the status when the command
// cannot go on.
bool entry(std::int32_t& status) { return fatigue_reports::print_entry(status); }

void page(std::string_view action, std::int32_t& status, bool hot) {
    response::DirectoryBracket bracket;
    if (!entry(status)) return;
    const std::string a = trim(action);
    if (a.find("+Upd") != std::string::npos) {
        status = update(a);
        return;
    }
    if (a.find("+Acc") != std::string::npos) {
        status = accept(hot);
        return;
    }
    MSGPUT("Callback to SDLTR is illegal. Action code:");
    MSGPUT(a);
    MSGUSE(3);
    status = 1;
}

}  // namespace

void TVDLH(std::string_view ACTION, std::int32_t& STATUS) { page(ACTION, STATUS, true); }

void TVDLE(std::string_view ACTION, std::int32_t& STATUS) { page(ACTION, STATUS, false); }

void TVDLTR(std::string_view ACTION, std::int32_t& STATUS) {
    STATUS = 0;
    {
        response::DirectoryBracket bracket;
        if (!entry(STATUS)) return;
    }
    const Cases cases = input_cases();
    set_app_names(cases.probabilities ? "SetAppFlag" : "ClrAppFlag", {"PriLtrPrb"});
    set_app_names(cases.periods ? "SetAppFlag" : "ClrAppFlag", {"PriLtrRtn"});
    if (!cases.probabilities && !cases.periods) {
        MSGPUT("Print Long Term Response: Property turned off.");
        MSGADD(1, "Turn on property and enter probabilities or");
        MSGADD(1, "return periods by commands DEFINE LONG-TERM");
        MSGADD(1, "-PROBABILITY and DEFINE LONG-TERM-RETURN-");
        MSGADD(1, "PERIODS");
        MSGUSE(1);
    }
    // The hot-spot page: its own action texts, or an accept of the dialog with the page
    // chosen.
    const std::string a = trim(ACTION);
    bool hot = a.find("Pri+Ltr+Hot") != std::string::npos;
    if (!hot && a.find("+Acc") != std::string::npos) {
        std::string page(20, ' ');
        std::int32_t st = 0;
        XSGALT("PriLtr", page, st);
        hot = st == 0 && trim(page) == "Hotspot";
    }
    if (hot) TVDLH(ACTION, STATUS);
    else TVDLE(ACTION, STATUS);
}
