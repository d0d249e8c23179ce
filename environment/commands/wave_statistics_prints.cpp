// environment/commands/wave_statistics_prints.cpp
//
// The prints of wave statistics: the four kinds of scatter diagram as one table row
// per cell (QVPSCA, QVPISC, QVPHTP, QVPAPS) and the Nordenstroem model as four
// blocks of text lines (QVPNOR).
//
// Layout choices of the Nordenstroem heading: the description stands in the second
// heading column as it is, cut at 60 characters (the widest short heading of the
// print module); a blank description gives a column of one blank. Without an entry
// of "CHAR LENGTH" for the directory the characteristic length is 1.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "environment/commands/command_support.hpp"
#include "environment/commands/environment_prints.hpp"
#include "environment/commands/print_support.hpp"
#include "environment/library/long_term_levels.hpp"
#include "framecheck/frame/module_frame.hpp"
#include "services/print/print_tables.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using namespace envcmd;
using storage::FieldHandles;
using storage::JGET;
using storage::JNOADR;

// Prints one stored wave statistic, found by its name, through a PrintTable. The four scatter
// entry points differ only in the Kind they hand to print_scatter, which reads the cell arrays of
// the record, picks the columns for that kind and writes the cells row by row. QVPNOR reads the
// same table but uses only the description and the packed parameter array, from which it computes
// and writes its text blocks in order. Both paths share the field handles held by wst() and treat
// a true return from a PrintTable call as the signal to stop with status -1. A name without a
// record ends either path with status 0.
enum Wst : std::size_t { kNam, kTxt, kPar, kInp, kHsi, kTzi, kPrb, kSpc, kSpr };
// The handles are created once and shared by all calls. The field names must stand in the order of
// the Wst enumerators, since these serve as the field indices.
FieldHandles& wst() {
    static FieldHandles h{"WST.NAM", "WST.TXT", "WST.PAR", "WST.INP", "WST.HSI",
                          "WST.TZI", "WST.PRB", "WST.SPC", "WST.SPR"};
    return h;
}

// Upper limit handed to the readers of all five cell arrays, so they share one bound.
constexpr std::int32_t kMaxCells = 625;

// The enumerator order matters: print_scatter uses the value as index into its list of table
// names.
enum class Kind { HsTp, AllParameter, Issc, Scatter };

// Reads the packed parameter array of a record into 215 floats preset to zero. The count n that
// the read reports is not passed on, so callers index by fixed positions.
std::vector<float> parameters(std::int32_t rec) {
    auto& h = wst();
    std::vector<float> par(215, 0.0f);
    std::int32_t n = 0;
    RQXRA1(JGET, h.table(), rec, h.field(kPar), par, 215, n);
    return par;
}

void print_scatter(Kind kind, std::string_view NAME, std::int32_t destination, std::int32_t& status) {
    static const char* const table_names[] = {"PRITPS", "PRIAPS", "PRISSC", "PRISCA"};
    const std::string table_name = table_names[static_cast<int>(kind)];
    status = 0;
    auto& h = wst();
    std::int32_t st = 0;
    // The handles must be ready before the search; otherwise the name is treated as not found,
    // which deletes the print table by name and leaves status 0.
    const std::int32_t rec = ready(h) ? find_by_name(h, kNam, NAME, 8) : JNOADR;
    if (rec <= 0) {
        PTDELN(table_name, st);
        return;
    }
    const std::string name = trimmed(padded(NAME, 8));
    const std::string text = read_text(h, kTxt, rec, 72);
    const std::vector<float> par = parameters(rec);
    const std::string input = trimmed(read_text(h, kInp, rec, 20));
    const std::vector<float> hs = read_reals(h, kHsi, rec, kMaxCells), tz = read_reals(h, kTzi, rec, kMaxCells),
                             prb = read_reals(h, kPrb, rec, kMaxCells);
    const std::vector<std::string> spc = read_names(h, kSpc, rec, 8, kMaxCells),
                                   spr = read_names(h, kSpr, rec, 8, kMaxCells);
    // The probabilities decide the number of rows. Shorter companion arrays are tolerated below: a
    // missing height or period prints as 0 and a missing shape or spreading name counts as eight
    // blanks.
    const std::size_t n = prb.size();
    FunctionData first_shape;
    // The all-parameter layout has columns for the two-part Ochi-Hubble spectrum only, so the
    // shape of the first cell must exist and have that type. This is tested before the table is
    // built; later cells are not tested here but are checked by type when their row is filled.
    if (kind == Kind::AllParameter) {
        const bool ok = !spc.empty() && get_function(spc.front(), first_shape, 8);
        if (!ok || trimmed(first_shape.type) != "WAV-SHA-OCHIHUBB") {
            PTDELN(table_name, st);
            status = -1;
            return;
        }
    }
    std::vector<std::string> titles = {"Print of scatter diagram: " + name};
    if (!trimmed(text).empty()) titles.push_back(trimmed(text).substr(0, 44));
    // The stored input word must match these spellings exactly. Any other word, including a blank
    // one, selects the probability form.
    const bool occ = input == "Occurence", pct = input == "Percentage";
    const bool narrow = kind == Kind::Scatter || kind == Kind::AllParameter;
    PrintColumn value = occ   ? PrintColumn{"Occur", "Number of occurences", "I", 8, 0}
                        : pct ? PrintColumn{"Percent", "Percentage of occurence", "F", narrow ? 9 : 10, 2}
                              : PrintColumn{"Prob", "Probability of occurence", "E", narrow ? 9 : 10, 3};
    std::vector<PrintColumn> cols;
    // One-based column of the cell value. It follows height and period in three layouts, but
    // stands after the six swell and wind columns in the all-parameter layout, hence 7 there.
    std::int32_t value_column = 3;
    switch (kind) {
    case Kind::HsTp:
    case Kind::Issc:
        cols = {{"Hs", "Significant wave height", "E", 9, 3},
                kind == Kind::HsTp ? PrintColumn{"Tp", "Peak period", "F", 8, 4} : PrintColumn{"T1", "Mean period", "F", 8, 4},
                value,
                {"Type", "Type of wave spectrum shape", "A", 4, 0},
                {"WaveSpr", "Name of the spreading function if short crested", "A", 8, 0}};
        break;
    case Kind::Scatter:
        cols = {{"Hs", "Significant wave height", "E", 9, 3},
                {"Tz", "Zero upcrossing period", "F", 7, 3},
                value,
                {"Typ", "Type of wave spectrum shape", "A", 3, 0},
                {"L-param", "L-parameter in the General Gamma spectrum", "F", 6, 3},
                {"N-param", "N-parameter in the General Gamma spectrum", "F", 6, 3},
                {"Gamma", "Enhancement factor in the JONSWAP spectrum", "F", 7, 3},
                {"SigmaA", "Left width of the JONSWAP spectrum", "F", 6, 3},
                {"SigmaB", "Right width of the JONSWAP spectrum", "F", 6, 3},
                {"WaveSpr", "Name of the spreading function if short crested", "A", 8, 0}};
        break;
    case Kind::AllParameter:
        cols = {{"Hs swell", "Significant wave height, swell", "E", 9, 3},
                {"Tp swell", "Wave height period, swell", "F", 7, 3},
                {"Sh swell", "Shape factor, swell", "F", 7, 3},
                {"Hs wind", "Significant wave height, wind", "E", 9, 3},
                {"Tp wind", "Wave height period, wind", "F", 7, 3},
                {"Sh wind", "Shape factor, wind", "F", 7, 3},
                value,
                {"Typ", "Type of wave spectrum", "A", 3, 0}};
        value_column = 7;
        break;
    }
    PrintTable t(table_name, titles, cols);
    // Common exit after a failed print call: it sets the status and removes the table. It returns
    // void, so callers can write it directly in their return statement.
    auto stop = [&] {
        status = -1;
        t.remove();
    };
    if (kind == Kind::AllParameter && (t.nomenclature() || t.line(" "))) return stop();
    if (destination == 1) {
        (void)t.line(" ");
        if (t.line("Name:       " + name)) return stop();
        // The label takes 12 characters, so the cut at 72 leaves room for the first 60 characters
        // of the description.
        if (!trimmed(text).empty() && t.line(("Decription: " + trimmed(text)).substr(0, 72))) return stop();
    }
    if (t.line(" ") || t.line(" ") || t.headings()) return stop();
    // Start values that differ from ordinary names, blank ones included, so the first row looks up
    // its shape and fills its spreading column.
    std::string previous_shape = "$$$$$$$$", previous_spreading = "$$$$$$$$";
    double total = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string shape = i < spc.size() ? spc[i] : std::string(8, ' ');
        const std::string spreading = i < spr.size() ? spr[i] : std::string(8, ' ');
        t.real(1, i < hs.size() ? hs[i] : 0.0f);
        t.real(2, i < tz.size() ? tz[i] : 0.0f);
        if (occ) {
            // A count is recovered from the probability: with 0.015 in the cell and 1000 as third
            // parameter the row shows 15. Each row is rounded on its own.
            t.integer(value_column, nearest(static_cast<double>(prb[i]) * (par.size() > 2 ? par[2] : 0.0f)));
        } else {
            // Percent and probability rows are summed as printed in scale, before formatting, so
            // the total line does not collect the rounding of the columns.
            const float v = pct ? 100.0f * prb[i] : prb[i];
            total += v;
            t.real(value_column, v);
        }
        // Consecutive cells with the same shape look it up and fill the type columns only once, in
        // the first row of the run. The all-parameter print does so in every row, because there
        // the shape carries part of the sea state itself.
        if (shape != previous_shape || kind == Kind::AllParameter) {
            FunctionData f;
            if (!get_function(shape, f, 8)) {
                t.remove();
                return;
            }
            // Padding to eight values keeps the fixed indices below valid for a shape that stores
            // fewer parameters.
            f.parameters.resize(8, 0.0f);
            const std::string type = trimmed(f.type);
            const auto& p = f.parameters;
            if (kind == Kind::HsTp) {
                if (type == "WAV-SHA-TORS") t.text(4, "Tors");
                else if (type == "WAV-SHA-PM") t.text(4, "P-M");
                else if (type == "WAV-SHA-JONSWAP") t.text(4, "JON");
            } else if (kind == Kind::Issc) {
                if (type == "WAV-SHA-ISSC") t.text(4, "ISSC");
            } else if (kind == Kind::Scatter) {
                // Each type fills only its own parameter columns: 5 and 6 for the gamma spectrum,
                // 7 to 9 for JONSWAP. An unlisted type sets none of them.
                if (type == "WAV-SHA-GAMMA") {
                    t.text(4, "Gam");
                    t.real(5, p[1]);
                    t.real(6, p[2]);
                } else if (type == "WAV-SHA-PM") {
                    t.text(4, "P-M");
                } else if (type == "WAV-SHA-JONSWAP") {
                    t.text(4, "JON");
                    t.real(7, p[1]);
                    t.real(8, p[2]);
                    t.real(9, p[3]);
                }
            } else if (type == "WAV-SHA-OCHIHUBB") {
                // Columns 3 to 6 take parameters p[1] to p[4], so column 3 gets p[1] and column 6
                // gets p[4]. Columns 1 and 2 were already set from the cell's height and period.
                for (std::int32_t c = 3; c <= 6; ++c) t.real(c, p[static_cast<std::size_t>(c - 2)]);
                t.text(8, "O-H");
            }
        }
        if (kind != Kind::AllParameter && spreading != previous_spreading)
            t.text(kind == Kind::Scatter ? 10 : 5, trimmed(spreading));
        previous_shape = shape;
        previous_spreading = spreading;
        if (t.row()) return stop();
    }
    if (t.row()) return stop();
    TextLine total_line(72);
    if (occ) {
        total_line.at(1, "Total number of occurences: ");
        // The total is the stored number of observations, not the sum of the rounded rows, so the
        // two can differ slightly. The label fills columns 1 to 28 and the digits start at 29.
        std::string digits = std::to_string(nearest(par.size() > 2 ? par[2] : 0.0f));
        total_line.at(29, digits.substr(0, 8));
    } else if (pct) {
        total_line.at(1, "Total Percentage(%): ").pretty(22, static_cast<float>(total), 3, 16);
    } else {
        total_line.at(1, "Total probability: ").pretty(20, static_cast<float>(total), 3, 16);
    }
    if (t.line(trimmed(total_line.str()))) return stop();
    if (kind != Kind::AllParameter) {
        TextLine count_line(72);
        count_line.at(1, "Number of statistics points: ").at(30, std::to_string(n).substr(0, 6));
        if (t.line(trimmed(count_line.str()))) return stop();
    }
    if (t.line(" ")) return stop();
    t.remove();
}

}  // namespace

// The unnamed float argument is accepted but not used; the same holds for the three entry points
// that follow.
void QVPHTP(std::string_view NAME, std::int32_t DESTINATION, float, std::int32_t& STATUS) {
    print_scatter(Kind::HsTp, NAME, DESTINATION, STATUS);
}
void QVPAPS(std::string_view NAME, std::int32_t DESTINATION, float, std::int32_t& STATUS) {
    print_scatter(Kind::AllParameter, NAME, DESTINATION, STATUS);
}
void QVPISC(std::string_view NAME, std::int32_t DESTINATION, float, std::int32_t& STATUS) {
    print_scatter(Kind::Issc, NAME, DESTINATION, STATUS);
}
void QVPSCA(std::string_view NAME, std::int32_t DESTINATION, float, std::int32_t& STATUS) {
    print_scatter(Kind::Scatter, NAME, DESTINATION, STATUS);
}

// Writes the model in four blocks and stops at the first failing print call with STATUS -1.
// GRAVITY is a divisor in the period scaling at the end, so it must be positive.
void QVPNOR(std::string_view NAME, float GRAVITY, std::int32_t& STATUS) {
    STATUS = 0;
    // The characteristic length of the directory that is current outside the module.
    std::int32_t st = 0, unit = 0, directory = 0;
    // The order matters: the reset comes first so that RQDIRG reports the outer directory, and
    // "QV" is set again before the statistics table is searched. No return may be placed between
    // the two calls.
    QVSDIR("RESET", st);
    RQDIRG(unit, directory);
    float length = 1.0f;
    {
        std::vector<float> v(1, 0.0f);
        std::int32_t n = 1, more = 0;
        HXGERA("CHAR LENGTH", 1, std::max(directory, 1), n, v, more);
        // Only a positive entry replaces the default, which keeps the scaling factors of the last
        // block above zero.
        if (n >= 1 && more >= 0 && v[0] > 0.0f) length = v[0];
    }
    QVSDIR("QV", st);
    auto& h = wst();
    const std::int32_t rec = ready(h) ? find_by_name(h, kNam, NAME, 8) : JNOADR;
    if (rec <= 0) return;
    const std::string name = trimmed(padded(NAME, 8));
    const std::string text = trimmed(read_text(h, kTxt, rec, 72));
    const std::vector<float> par = parameters(rec);
    // Gives access by one-based position, so w(4) is par[3]; position 0 must not be used.
    auto w = [&](std::size_t k) { return par[k - 1]; };
    // The limits protect the later indexing and buffer sizes: 20 visual periods end at position
    // 115 of the 215 parameters, and at most 1000 Tz values are allocated and printed. A negative
    // count becomes 0 and gives no rows.
    const std::int32_t i1 = std::clamp(nearest(w(4)), 0, 20), i2 = nearest(w(5)), i3 = std::clamp(nearest(w(6)), 0, 1000),
                       i4 = nearest(w(7)), i5 = nearest(w(8));
    const std::string heading = text.empty() ? std::string(" ") : text.substr(0, 60);
    PrintTable t("NORMOD", {"Wave statistic using", "Nordenstroems model"},
                 {{padded(name + " :", 10), " ", "A", 10, 0},
                  {heading, " ", "A", static_cast<std::int32_t>(heading.size()), 0}});
    // Writes the lines in order and returns true at the first one that fails, so calls can be
    // chained with || and nothing after a failure is written.
    auto lines = [&](std::initializer_list<std::string_view> ls) {
        for (const auto l : ls)
            if (t.line(l)) return true;
        return false;
    };
    if (lines({" ", " "}) || t.headings() || lines({" ", " "}) || t.keep(5)) return void(STATUS = -1);
    if (lines({"Parameters of Distributions of Visual Wave Heigths (Hv):",
               "========================================================",
               " Period Tv    Prob(Tv)      H0       HC-H0      Gamma",
               "-----------  ----------  --------  ---------  ---------"}))
        return void(STATUS = -1);
    // At least one element is allocated, even when there are no visual periods.
    std::vector<float> tv(static_cast<std::size_t>(std::max(i1, 1)), 0.0f);
    for (std::int32_t r = 1; r <= i1; ++r) {
        // Each visual period owns five consecutive values after the 15 scalar ones: r = 1 reads
        // positions 16 to 20, r = 2 reads 21 to 25.
        const auto b = static_cast<std::size_t>(5 * r + 11);
        tv[static_cast<std::size_t>(r - 1)] = w(b);
        TextLine l(54);
        l.edit(3, 9, "(F7.3)", w(b));
        // Three decimals would show a probability such as 0.0004 as zero, so values up to 0.001 go
        // in exponent form, in a field widened to ten characters.
        if (w(b + 1) > 0.001f) l.edit(15, 21, "(F7.3)", w(b + 1));
        else l.edit(14, 23, "(1PE10.3)", w(b + 1));
        l.edit(26, 32, "(F7.3)", w(b + 2)).edit(37, 43, "(F7.3)", w(b + 3)).edit(48, 54, "(F7.3)", w(b + 4));
        if (t.line(trimmed(l.str()))) return void(STATUS = -1);
    }
    // The number matches the block in its longer, log-normal form: five heading lines, two formula
    // lines, three table heading lines and one value line.
    if (t.keep(11) || lines({" ", " ", "Relationship, Zero Upcrossing Period (Tz) & Visual Period (Tv):",
                             "===============================================================", " "}))
        return void(STATUS = -1);
    if (i4 != 0) {
        if (lines({"     Probability Distribution of Tz: Log-Normal", "     Standard Formula Used         : Tz = AT * Tv**BT"}))
            return void(STATUS = -1);
    } else if (lines({"     Probability Distribution of Tz is Normal"})) {
        return void(STATUS = -1);
    }
    if (lines({" ", "NumbOf Tz  NumbOf SD  Cond Coeff     AT        BT",
               "---------  ---------  ----------  --------  --------"}))
        return void(STATUS = -1);
    {
        TextLine l(51);
        // The parameters are not in printing order: the conditional coefficient is position 15,
        // while AT and BT are positions 13 and 14.
        l.centred(1, 9, i3).centred(12, 20, i5).edit(24, 30, "(F7.3)", w(15)).edit(35, 41, "(F7.3)", w(13)).edit(
            45, 51, "(F7.3)", w(14));
        if (t.line(trimmed(l.str()))) return void(STATUS = -1);
    }
    if (t.keep(10) || lines({" ", " ", "Significant Wave Heights (Hs) and Wave Height Limitation:",
                             "=========================================================", " ",
                             "     Standard Formula Used: Hs = AH * Hv**BH", " ",
                             "NumbOf Hs  Max Value  Steepness     AH        BH",
                             "---------  ---------  ---------  --------  --------"}))
        return void(STATUS = -1);
    {
        TextLine l(50);
        // Here too the order differs from storage: maximum value and steepness are positions 9 and
        // 12, AH and BH are 10 and 11.
        l.centred(1, 9, i2).edit(13, 19, "(F7.3)", w(9)).edit(24, 30, "(F7.3)", w(12)).edit(34, 40, "(F7.3)", w(10)).edit(
            44, 50, "(F7.3)", w(11));
        if (t.line(trimmed(l.str()))) return void(STATUS = -1);
    }
    std::vector<float> periods(static_cast<std::size_t>(std::max(i3, 1)), 0.0f), heights(periods.size(), 0.0f);
    float step = 0.0f;
    // Supplies the periods and limiting heights printed below. The visual periods in tv must have
    // been collected by the first block before this call; step is received but not printed.
    QVLTSH(i3, i1, i4, i5, length, w(15), w(12), GRAVITY, w(13), w(14), tv, step, periods, heights);
    // Seven heading lines plus one line per period, so 20 periods ask for 27.
    if (t.keep(i3 + 7) || lines({" ", " ", "Zero Upcrossing Periods and Limiting Sign. Wave Heigths Used:",
                                 "=============================================================", " ",
                                 "Period Tz    Limit Of Hs", "---------    -----------"}))
        return void(STATUS = -1);
    // Converts the dimensionless results to dimensional ones: periods are multiplied by
    // sqrt(length / gravity), heights by the length. With length 100 and gravity 9.81 the factor
    // is about 3.193, so a period of 3 prints as 9.578 and a height of 0.1 as 10.000.
    const double scale = std::sqrt(static_cast<double>(length) / GRAVITY);
    for (std::int32_t j = 0; j < i3; ++j) {
        TextLine l(22);
        l.edit(2, 8, "(F7.3)", static_cast<float>(scale * periods[static_cast<std::size_t>(j)]))
            .edit(16, 22, "(F7.3)", length * heights[static_cast<std::size_t>(j)]);
        if (t.line(trimmed(l.str()))) return void(STATUS = -1);
    }
}

