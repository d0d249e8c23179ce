// fatigue/reports/overview_environment.cpp
//
// The overviews of the wave data, the long-term probability settings, the material
// data of the selected elements and the load cases of the interface file (its
// RDRESREF and WDRESREF cards).
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "fatigue/engine/run_environment.hpp"
#include "fatigue/model/member_data.hpp"
#include "fatigue/model/model_transfer.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/reports/overview_support.hpp"
#include "fatigue/reports/report_support.hpp"
#include "femdb/card_files.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "response/directories/directory_bracket.hpp"
#include "fatigue/model/element_selection.hpp"

namespace fatigue_reports::overview {
namespace {

// The first and last sea-state cell of wave direction d in the environment built;
// 0 and 0 when it has none.
std::pair<std::int32_t, std::int32_t> sea_states_of(std::int32_t d) {
    auto& env = fatigue::run_environment();
    // An environment that is not valid gives no cells, so the loop does not run and both results
    // stay 0, which the caller takes as no sea states to print.
    const std::int32_t ncell = env.valid ? fatigue::run_state().NCELL : 0;
    std::int32_t first = 0, last = 0;
    for (std::int32_t i = 1; i <= ncell; ++i)
        if (env.CellDir(i) == d) {
            // Cells count from 1, so 0 can stand for none found. The result is the lowest and
            // highest matching cell: matches at 4, 5 and 6 give 4 and 6. A cell of another
            // direction lying between them would not show.
            if (first == 0) first = i;
            last = i;
        }
    return {first, last};
}

// The spreading function that the environment pairs with the direction's angle.
std::string spreading_of(std::int32_t d) {
    auto& env = fatigue::run_environment();
    const auto& rs = fatigue::run_state();
    // The first pair within the tolerance wins. Both angles are compared as stored, before any
    // change to degrees and without wrapping round a full turn; with no match the text is empty.
    for (std::int32_t q = 1; q <= rs.NPAIR; ++q)
        if (std::fabs(env.PairAngle(q) - env.DirAngle(d)) <= fatigue::kDirectionTolerance)
            return std::string(env.PairSpreadName(q).view());
    return {};
}

// One line per direction of the environment built; the first line of the lot carries
// the label; only directions of positive probability when positive_only.
void direction_lines(Context& c, const std::string& label, bool positive_only) {
    auto& env = fatigue::run_environment();
    const auto& rs = fatigue::run_state();
    bool first = true;
    for (std::int32_t d = 1; d <= rs.NWDIR && !c.stopped; ++d) {
        const float p = env.DirProb(d);
        // Written as a negated test so that a probability that is not a number is skipped too. The
        // skip comes before the label is used, so the label lands on the first line that is really
        // printed.
        if (positive_only && !(p > 0.0f)) continue;
        Columns row(79);
        if (first) row.at(1, label);
        first = false;
        row.at(10, padded(digits(d), 2));
        // The environment keeps its angles in radians and the print shows degrees: 0.7854 becomes
        // about 45.
        row.at(14, compact(env.DirAngle(d) * 57.295776f));
        row.at(23, compact(p));
        // A direction without probability still gets its line when positive_only is false, but its
        // statistics and spreading cells stay blank.
        if (p > 0.0f) {
            row.at(35, padded(trim(env.DirStatName(d).view()), 8));
            row.at(47, padded(trim(spreading_of(d)), 8));
        }
        const auto [s1, s2] = sea_states_of(d);
        if (s1 > 0) {
            row.right(57, 60, digits(s1));
            row.at(62, "-");
            row.at(64, digits(s2));
        }
        // The mark columns fall in the gaps between the cells. A cell that is moved or widened
        // needs its mark checked against it.
        row.marks(c.csv, {9, 13, 22, 34, 46, 56, 68});
        c.line(row.str());
    }
}

}  // namespace

// Prints the present setting first, then each executed run, with the same line layout. Three
// checks come before any row: direction records exist, one of them has a positive probability, and
// an environment with sea-state cells can be built. Each failed check prints its own message and
// ends the overview.
void wave_directions_overview(Context& c) {
    c.line(" ");
    c.heading("Current setting of wave direction data");
    {
        // The directory switch is confined to this block, so the bracket is gone before the
        // environment is built below.
        response::DirectoryBracket bracket;
        bracket.switch_to(1);
        const Field prb = field("FWD.PRB");
        const auto directions = records_of(prb);
        bool any = false;
        // One positive probability is enough; once found, the short circuit spares reading the
        // field of the remaining records.
        for (const std::int32_t r : directions) any = any || real_of(prb, r) > 0.0f;
        if (directions.empty()) {
            c.line(" ");
            c.line("* No environmental data present");
            return;
        }
        if (!any) {
            c.line(" ");
            c.line("* No wave directions with assigned probability");
            return;
        }
    }
    auto& rs = fatigue::run_state();
    std::int32_t enverr = 0, st = 0;
    // Fills the shared environment that direction_lines reads, so it must come before the first
    // row. The status, the valid flag and the cell count are all tested, since a table without sea
    // states would have nothing to show.
    TVGENV("NON", 0, enverr, st);
    if (st != 0 || !fatigue::run_environment().valid || rs.NCELL <= 0) {
        c.line(" ");
        c.line("* No wave directions with assigned wave statistics");
        return;
    }
    c.line(c.csv ? "        ;Dir;Angle   ;Probability;Statistics; WaveSpread;SeaStates;"
                 : "Name     Dir Angle    Probability Statistics  WaveSpread SeaStates");
    direction_lines(c, "Current", false);

    const Field run_nam = field("RUN.NAM");
    const auto runs = records_of(run_nam);
    if (runs.empty()) return;
    c.line(" ");
    c.heading("Wave direction data of executed Runs:");
    c.line(c.csv ? "RunName ;Dir;Angle   ;Probability;Statistics; Spreading;SeaStates;"
                 : "RunName  Dir Angle    Probability Statistics  WaveSpread SeaStates");
    // The run name in the shared run state is borrowed for the loop below. It is copied here
    // because the loop overwrites it.
    const std::string saved_name(rs.RUNNAM.view());
    bool first = true;
    for (const std::int32_t run : runs) {
        // Leaves by break and not by return, so that the saved run name is put back after the loop
        // even when the print is stopped.
        if (c.stopped) break;
        if (!first) c.line(" ");
        first = false;
        const std::string name = text_of(run_nam, run, 8);
        // TVGENV is not passed a run name, so the name has to be in the run state before the call.
        // Each pass replaces the shared environment with that of the next run.
        rs.RUNNAM.assign(name);
        TVGENV("GET", 0, enverr, st);
        if (st != 0 || !fatigue::run_environment().valid) continue;
        // Runs list just the directions with positive probability, while the current setting above
        // lists every direction.
        direction_lines(c, padded(trim(name), 8), true);
    }
    rs.RUNNAM.assign(saved_name);
}

// The upper table is read from the stored record of each run; the lower part, under "Current
// settings:", is read from the live run state. The two can therefore differ.
void long_term_overview(Context& c) {
    c.line(" ");
    c.heading("Long Term Probability Data of Executed Runs:");
    const Field run_nam = field("RUN.NAM"), run_chk = field("RUN.CHK"), run_lrs = field("RUN.LRS"),
                run_irz = field("RUN.IRZ"), run_spe = field("RUN.SPE"), run_wbl = field("RUN.WBL");
    const auto runs = records_of(run_nam);
    if (runs.empty()) {
        c.line("* No runs are executed or all runs are deleted.");
    } else {
        c.line("             Status  Curve fit  Probability    Print of Weibull parameters");
        c.line("RunName      On/Off  method     exponents      in fatigue results table");
        c.line(std::string(74, '-'));
        // The saved logical of the long-term probability switch (stored inverted).
        constexpr std::int32_t kProbabilitySwitch = 85;
        for (const std::int32_t run : runs) {
            if (c.stopped) return;
            // Hot-spot runs are left out of this table. When no other runs exist, the column
            // headings stand without rows.
            if (trim(text_of(run_chk, run, 8)) == "HOTSPOT") continue;
            const auto sizes = integers_of(run_irz, run, 4);
            // The third count of RUN.IRZ is the number of logicals stored for the run. The clamp
            // keeps a negative or too large count from being used as a read length.
            const std::int32_t nlog = std::clamp(sizes[2], 0, fatigue::kLogicalCapacity);
            // The length test must stay first: it guards the index. A run that stored 84 logicals
            // or fewer has no entry 85 and shows Off; with 85 or more, entry 85 is read at index
            // 84 and 0 means On.
            const bool on = nlog >= kProbabilitySwitch &&
                            integers_of(run_lrs, run, nlog)[static_cast<std::size_t>(kProbabilitySwitch - 1)] == 0;
            Columns row(79);
            row.at(1, padded(trim(text_of(run_nam, run, 8)), 12));
            row.at(14, on ? "On" : "Off");
            if (on) {
                const bool weibull = integer_of(run_wbl, run) == 1;
                row.at(22, weibull ? "Weibull" : "Numerical");
                std::string exponents;
                // The list ends at the first value that is not positive, so 3, 5, 0, 0, 0 prints
                // as "3 5". The current exponents further down follow the same rule.
                for (const std::int32_t e : integers_of(run_spe, run, 5)) {
                    if (e <= 0) break;
                    if (!exponents.empty()) exponents += ' ';
                    exponents += digits(e);
                }
                row.at(33, exponents);
                row.at(48, weibull ? "Yes" : "No");
            } else {
                row.at(48, "No");
            }
            c.line(row.str());
        }
    }
    c.line(" ");
    c.heading("Current settings:", '-');
    const auto& rs = fatigue::run_state();
    // With the switch off, the method and exponents are not printed, as they have no effect on the
    // status shown.
    if (!rs.SPEXON) {
        c.line("Status On/Off     : Off");
        return;
    }
    const bool weibull = rs.WBLOPT == 1;
    c.line("Status On/Off        : On");
    c.line(weibull ? "Curve fit method     : Weibull" : "Curve fit method     : Numerical");
    Columns exponents(79);
    exponents.at(1, "Probability exponents:");
    std::string list;
    for (const std::int32_t e : rs.stress_range_exponents) {
        if (e <= 0) break;
        if (!list.empty()) list += ' ';
        list += digits(e);
    }
    exponents.at(24, list);
    c.line(exponents.str());
    c.line(weibull ? "Weibull parameters   : Will be printed in the fatigue results table"
                   : "Weibull parameters   : Will not be printed in the fatigue results table");
}

// Prints one line per element when its positions agree, otherwise one line per position. Elements
// whose material cannot be read are passed over and do not enter the closing count.
void materials_overview(Context& c) {
    QVMSEN();
    std::int32_t member = 0;
    TVSelectSetArg(" ", member);
    c.line(" ");
    c.line(" ");
    c.heading("Material Data of current selection of elements");
    if (c.so_far == 0) {
        c.line("* No elements have been selected");
        return;
    }
    c.line(" ");
    c.line(" Element Pos      E-Modulus        Density   PoissonRatio    TermalCoeff");
    c.line(std::string(72, '-'));
    const Field mem_nam = field("MEM.NAM"), mem_nsp = field("MEM.NSP");
    const std::vector<std::int32_t> records = selection_records();
    std::int32_t printed = 0;
    constexpr std::int32_t kRoom = fatigue::kMaxMaterialValues;
    for (const std::int32_t m : records) {
        if (c.stopped) return;
        const std::string name = text_of(mem_nam, m, 8);
        // At least one position is always asked for, so the arrays below are never empty and
        // value(0, 0) exists; more than 10 are cut to 10.
        const std::int32_t npos = std::clamp(integer_of(mem_nsp, m), 1, 10);
        std::vector<float> positions(static_cast<std::size_t>(npos), 0.0f);
        std::vector<float> pro(static_cast<std::size_t>(kRoom * npos), 0.0f);
        // Set anew for each element, because the call receives this variable and could change it;
        // it starts as the room per position.
        std::int32_t count = kRoom, st = 0;
        TVTMRM("MAT", m, name, npos, positions, count, pro, st);
        if (st != 0) continue;
        ++printed;
        // The values lie position by position, kRoom apart: value 2 of the third position (pos 2)
        // is at 2 * kRoom + 2. Both arguments count from 0.
        auto value = [&](std::int32_t k, std::int32_t pos) { return pro[static_cast<std::size_t>(pos * kRoom + k)]; };
        bool same = true;
        // The first value, the E-modulus, decides alone whether the element gets a single line
        // marked "All". With one position the loop does not run and the line is "All" as well.
        for (std::int32_t p = 1; p < npos; ++p) same = same && value(0, p) == value(0, 0);
        const std::int32_t lines = same ? 1 : npos;
        for (std::int32_t p = 0; p < lines; ++p) {
            Columns row(79);
            row.right(1, 8, trim(name));
            if (same) row.at(10, "All");
            else row.right(10, 12, digits(p + 1));
            row.right(15, 29, edited_single(value(0, p), "(1PE13.6)"));
            // The print order is not the storage order: density is value 2 and the Poisson ratio
            // value 1, so they change places to match the headings. Value 3 is not printed.
            row.right(30, 44, edited_single(value(2, p), "(1PE13.6)"));
            row.right(45, 59, edited_single(value(1, p), "(1PE13.6)"));
            row.right(60, 74, edited_single(value(4, p), "(1PE13.6)"));
            c.line(row.str());
        }
    }
    if (printed > 0) c.line("Number of elements in selection = " + padded(digits(printed), 8));
}

// The code is the index in the table: 0 gives "Static Linear" and 9 "Linear Buckling". Negative
// codes give "Unknown", and all codes from 10 up share the last text. A text may have at most 32
// characters to fit its column in the load case rows.
const char* analysis_type(std::int32_t icalty) {
    static constexpr const char* kTexts[] = {"Static Linear",
                                             "Free Harmonic Eigenvalue",
                                             "Forced Linear Harmonic Frequency",
                                             "Forced Linear Arbitrary  Time",
                                             "Static Non-Linear",
                                             "Forced Non-Linear Arbitrary Time",
                                             "Quasi-Static Linear",
                                             "Forced LinearNon-Harm. Frequency",
                                             "Axissymetric",
                                             "Linear Buckling",
                                             "Combined Result Case"};
    if (icalty < 0) return "Unknown";
    return kTexts[std::min(icalty, 10)];
}

namespace {
// Here k counts from 1, as card positions do, and a position outside the record reads as 0. Short
// records thus need no checks in the callers. The values are reals, so whole numbers are recovered
// by rounding, halves away from zero.
std::int32_t whole(const std::vector<double>& v, std::size_t k) {
    return k >= 1 && k <= v.size() ? femdb::round_half_away32(v[k - 1]) : 0;
}
double value_at(const std::vector<double>& v, std::size_t k) { return k >= 1 && k <= v.size() ? v[k - 1] : 0.0; }
constexpr double kDegrees = 180.0 / 3.1415927;
}  // namespace

// Turns one RDRESREF record into a row. Values 2 to 5 are fixed, value 7 is the number of groups,
// and each group is a code, an identification number and a value. Fields whose code does not occur
// keep the defaults of LoadCaseRow.
LoadCaseRow rdresref_row(const std::vector<double>& v) {
    LoadCaseRow x;
    x.ilc = whole(v, 2);
    x.rno = whole(v, 3);
    x.elc = whole(v, 4);
    x.icalty = whole(v, 5);
    // The groups of three from value 8, no more than the record holds.
    const std::int32_t room = std::max<std::int32_t>(0, (static_cast<std::int32_t>(v.size()) - 7) / 3);
    const std::int32_t groups = std::clamp(whole(v, 7), 0, room);
    for (std::int32_t g = 0; g < groups; ++g) {
        const std::size_t at = 8 + 3 * static_cast<std::size_t>(g);
        const std::int32_t code = whole(v, at), id = whole(v, at + 1);
        const double value = value_at(v, at + 2);
        // The analysis type decides which codes count: 5 and 7 from type 1 up, 10 below that. A
        // group 5, 2, 1.5708 gives reference 2 and a direction of about 90 degrees. Other codes
        // are ignored, and a repeated code overwrites the earlier one.
        if (x.icalty >= 1 && code == 5) {
            x.iref = id;
            x.direction = value * kDegrees;
        } else if (x.icalty >= 1 && code == 7) {
            x.frequency_id = id;
            x.frequency = value;
        } else if (x.icalty < 1 && code == 10) {
            x.iref = id;
        }
    }
    return x;
}

// The same group layout as in rdresref_row, but starting at value 5 with the count in value 4, and
// with other codes. No analysis type is read here, so the codes alone decide.
LoadCaseRow wdresref_row(const std::vector<double>& v) {
    LoadCaseRow x;
    x.ilc = whole(v, 2);
    // The groups of three from value 5, no more than the record holds.
    const std::int32_t room = std::max<std::int32_t>(0, (static_cast<std::int32_t>(v.size()) - 4) / 3);
    const std::int32_t groups = std::clamp(whole(v, 4), 0, room);
    for (std::int32_t g = 0; g < groups; ++g) {
        const std::size_t at = 5 + 3 * static_cast<std::size_t>(g);
        const std::int32_t code = whole(v, at), id = whole(v, at + 1);
        const double value = value_at(v, at + 2);
        if (code == 1) {
            x.direction = value * kDegrees;
            x.iref = id;
        } else if (code == 2) {
            x.frequency = value;
            x.frequency_id = id;
        } else if (code == 3 && id > 0) {
            x.time = value;
            x.iref = id;
        } else if (code == 4) {
            x.encounter = value;
            x.encounter_id = id;
        }
    }
    return x;
}

namespace {

// Reads the records of one card kind: calls row(values, count) for each, up to the
// count of the kind; false when the kind is absent.
template <class Row>
bool each_card(std::string_view name, Row&& row, std::int32_t& last_ilc) {
    std::array<std::int32_t, 10> refs{};
    std::int32_t nrec = 0, nref = 0, ierr = 0;
    GNRC73(name, nrec, refs, nref, ierr);
    if (ierr != 0 || nrec < 1) return false;
    std::int32_t type = 0;
    RWND73(name, 0, type, ierr);
    // This one status ends the reading as an absent kind. Any other status is passed over here,
    // and the first read then shows whether cards can be had.
    if (ierr == 7309) return false;
    std::vector<femdb::Word32> buffer(fatigue::kRecordBufferWords, 0);
    bool started = false;
    for (std::int32_t k = 0; k < nrec; ++k) {
        // The name goes in as the wanted kind and is compared as an answer after the call, so it
        // is filled afresh on each pass, padded with blanks to eight characters.
        std::string got(8, ' ');
        got.replace(0, std::min<std::size_t>(8, name.size()), name.substr(0, 8));
        std::int32_t nw = 0;
        GREC73(got, nw, buffer, fatigue::kRecordBufferWords, ierr);
        if (ierr != 0) break;
        if (rtrim(got) != rtrim(name)) break;  // the cards of the kind have ended
        // The word count is cut to the size of the buffer, so the copy below cannot read past its
        // end.
        const std::int32_t n = std::clamp(nw, 0, fatigue::kRecordBufferWords);
        std::vector<double> values(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) values[static_cast<std::size_t>(i)] = femdb::real_of(buffer[static_cast<std::size_t>(i)]);
        if (!started) started = true;
        row(values);
        // Value 2 is the internal load case number. It is kept here and not in the row callback,
        // so it is still updated when the callback prints nothing. Records of fewer than two
        // values leave it as it was.
        if (values.size() >= 2) last_ilc = femdb::round_half_away32(values[1]);
    }
    return started;
}

}  // namespace

// Returns the internal load case number of the last card read, or 0 when none gave one. Both kinds
// write to the same variable, so a WDRESREF card, read second, replaces the number left by
// RDRESREF.
std::int32_t load_cases_overview(Context& c) {
    response::DirectoryBracket bracket;
    bracket.switch_to(kModelDirectory);
    std::int32_t last_ilc = 0;

    // RDRESREF cards.
    {
        bool announced = false;
        int kind = 0;  // 0 none yet, 1 short rows, 2 long rows
        auto row = [&](const std::vector<double>& v) {
            // A stopped print silences the rows but does not end the reading, so the returned load
            // case number still comes from the last card.
            if (c.stopped) return;
            // The heading waits for the first card, so a file without cards of this kind prints
            // neither heading nor explanations.
            if (!announced) {
                announced = true;
                c.line(" ");
                c.heading("Load cases on BXN file RDRESREF cards:");
                c.line("ILC : Internal Load Case Number");
                c.line("ELC : External Load Case Number");
                c.line("RNO : Run Number (separates results from different analysis)");
                c.line("IREF: Identification number of Value/Direction");
            }
            const LoadCaseRow x = rdresref_row(v);
            const std::int32_t ilc = x.ilc, rno = x.rno, elc = x.elc, icalty = x.icalty, iref = x.iref,
                               freq_id = x.frequency_id;
            const double direction = x.direction, frequency = x.frequency;
            const bool long_row = freq_id >= 1;
            // The column headings are repeated whenever the row form changes: frequency numbers 1,
            // 2, 0 give the long heading once, then the short one before the third row.
            if (kind == 0 || (long_row ? 2 : 1) != kind) {
                c.line(" ");
                c.line(long_row ? "ILC  ELC  RNO IREF WaveDir. WaveFrequency  Analysis Type (ICALTY)"
                                : "ILC  ELC  RNO IREF                         Analysis Type (ICALTY)");
                c.line(std::string(78, '-'));
                kind = long_row ? 2 : 1;
            }
            Columns r(79);
            r.at(1, padded(digits(ilc), 4)).at(6, padded(digits(elc), 4)).at(11, padded(digits(rno), 4));
            r.at(15, padded(digits(iref), 4));
            if (long_row) {
                r.right(18, 26, edited(direction, "(F9.3)"));
                r.at(29, padded(digits(freq_id), 3));
                r.right(32, 42, edited(frequency, "(1PE10.3)"));
            }
            r.at(44, padded(digits(icalty), 3));
            r.at(47, padded(analysis_type(icalty), 32));
            c.line(r.str());
        };
        if (each_card("RDRESREF", row, last_ilc)) c.line(" ");
    }
    // WDRESREF cards.
    {
        bool announced = false;
        int kind = 0;  // 1 time rows, 2 frequency rows
        auto row = [&](const std::vector<double>& v) {
            if (c.stopped) return;
            if (!announced) {
                announced = true;
                c.line(" ");
                c.heading("Load cases of BXN file WDRESREF cards:");
                c.line("ILC : Internal Load Case Number");
                c.line(" ");
                c.line("NOTE! WDRESREF data replace RDRESREF data of same type.");
            }
            const LoadCaseRow x = wdresref_row(v);
            const std::int32_t ilc = x.ilc, iref = x.iref, freq_id = x.frequency_id, enc_id = x.encounter_id;
            const double direction = x.direction, frequency = x.frequency, encounter = x.encounter, time = x.time;
            const bool frequency_row = freq_id >= 1;
            // Since kind starts at 0, which neither form uses, the first row always brings its
            // heading; later ones come only on a change between time and frequency rows.
            if ((frequency_row ? 2 : 1) != kind) {
                kind = frequency_row ? 2 : 1;
                c.line(" ");
                if (frequency_row) {
                    c.line("ILC   Wave Direction   Wave Frequency   Encounter Frequency");
                    c.line(std::string(59, '-'));
                } else {
                    c.line("INT   Step Time Instant");
                    c.line(std::string(18, '-'));
                }
            }
            Columns r(79);
            // The reference number is printed in both forms: it belongs to the direction in a
            // frequency row and to the time instant in a time row.
            r.at(1, padded(digits(ilc), 4)).at(7, padded(digits(iref), 4));
            if (frequency_row) {
                r.right(11, 20, edited(direction, "(F10.3)"));
                r.at(24, padded(digits(freq_id), 4));
                r.right(27, 37, edited(frequency, "(1PE11.4)"));
                r.at(41, padded(digits(enc_id), 4));
                r.right(49, 59, edited(encounter, "(1PE11.4)"));
            } else {
                r.right(11, 23, edited(time, "(F10.3)"));
            }
            c.line(r.str());
        };
        if (each_card("WDRESREF", row, last_ilc)) c.line(" ");
    }
    // The directory is put back before the closing lines, which need nothing more from the model
    // file and are written even when neither kind of card was found.
    bracket.restore();
    c.line(" ");
    c.line("Print of BXN file load cases completed.");
    return last_ilc;
}

}  // namespace fatigue_reports::overview
