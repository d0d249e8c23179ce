// fatigue/engine/dump_sections.cpp
//
// The headings and the point sections of the dump files, in the Fortran edits of
// the dump files: I, F, E (scaled: one digit before the point) and A fields, through
// the edit library.
#include "fatigue/engine/dump_sections.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fatigue/engine/exceedance.hpp"
#include "fatigue/engine/run_environment.hpp"
#include "fatigue/model/setting_texts.hpp"
#include "numerics/machine_constants.hpp"
#include "platform/edits/fortran_edits.hpp"
#include "platform/recio/record_io.hpp"
#include "platform/sys/system.hpp"
#include "services/environment/file_helpers.hpp"
#include "storage/settings/settings_access.hpp"

namespace engine {
namespace {

using fatigue::is_on;

using fatigue::texts::trim;
using fatigue::texts::text_setting;

// Field edits.
std::string I(std::int64_t v, int w) { return platform::edit_i(v, w); }
// Fixed-point field of w characters with d decimals.
std::string F(double v, int w, int d) { return platform::edit_f(v, w, d); }
std::string ES(double v, int w, int d) { return platform::edit_e(v, w, d, 1); }  // scaled
// With scale factor 0 the mantissa starts at 0., so 0.5 prints as 0.50000000E+00 where ES prints
// 5.00000000E-01. The hotspot row of damage and cycles per year uses this form.
std::string E0(double v, int w, int d) { return platform::edit_e(v, w, d, 0); }
// Cuts t to w characters or pads it with blanks on the right, so the result is exactly w long and
// the columns after it keep their place. w must not be negative, as the cast would turn it into a
// huge length.
std::string A(std::string_view t, int w) {
    std::string s(t.substr(0, std::min<std::size_t>(t.size(), static_cast<std::size_t>(w))));
    s.resize(static_cast<std::size_t>(w), ' ');
    return s;
}
// a followed by b (appended, a form the compiler's overlap check reads right).
std::string join(std::string_view a, std::string_view b) {
    std::string r;
    r.reserve(a.size() + b.size());
    r.append(a);
    r.append(b);
    return r;
}
// n blanks; n must not be negative, for the same reason as the width of A.
std::string X(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
// A rule of the character after one blank, as the headings underline their titles.
std::string rule(char c, int n) {
    // The string is n + 1 long with the blank first: rule('*', 63) is 64 characters, the width of
    // a banner row (blank, 2 stars, 59 inside, 2 stars).
    std::string r(static_cast<std::size_t>(n) + 1, c);
    r[0] = ' ';
    return r;
}

// Degrees per radian. The digits left out change a full turn by about 0.00002 degrees, well below
// the three decimals that angles are printed with at most.
constexpr double kDegrees = 57.295776;
// The stored form's threshold of a probability or a damage that counts.
constexpr float kStoredThreshold = 1.0e-20f;

// Gives the heading line for a check points kind, after trimming the blanks around it. An unknown
// kind gives an empty string, and both headings then leave the line out.
std::string stress_kind_line(std::string_view kind) {
    const std::string k = trim(kind);
    if (k == "STRS-PNT") return "STRESSES OF ELEMENT STRESS POINTS ARE USED";
    if (k == "SURF-PNT") return "STRESSES OF ELEMENT SURFACE POINTS ARE USED";
    if (k == "CORN-PNT") return "STRESSES OF ELEMENT CORNER POINTS ARE USED";
    if (k == "MID-PLAN") return "SHELL ELEMENT MIDDLE PLANE STRESSES ARE USED";
    if (k == "MEMBRANE") return "SHELL ELEMENT MEMBRANE STRESSES ARE USED";
    if (k == "HOTSPOTS") return "HOTSPOT STRESSES ARE USED";
    return {};
}

void banner(DumpOut& o, bool hotspot, std::string_view run, std::string_view stamp) {
    // Each row between the bars must fill 59 characters or the right bar moves. The run row, for
    // instance, is 10 + 11 + 8 + 30 = 59, so a wider field needs as many blanks fewer beside it.
    const std::string box = " **" + X(59) + "**";
    o.empty();
    o.empty();
    o.line(rule('*', 63));
    o.line(box);
    o.line(" **" + X(24) + "T A R V I K" + X(24) + "**");
    o.line(box);
    o.line(" **" + X(10) + "F A T I G U E  C H E C K  R E S U L T S" + X(10) + "**");
    o.line(" **" + X(28) + "O F" + X(28) + "**");
    o.line(" **" + X(22) + (hotspot ? "H O T S P O T S" : "E L E M E N T S") + X(22) + "**");
    o.line(box);
    o.line(" **" + X(10) + "RUN      : " + A(run, 8) + X(30) + "**");
    o.line(" **" + X(10) + "DATE/TIME: " + A(stamp, 19) + X(19) + "**");
    o.line(box);
    o.line(rule('*', 63));
    o.empty();
}

// The exceedance work of one position: levels 0..nlev of the position and of each
// main direction.
struct Exceedances {
    // Number of levels above level 0. The arrays hold nlev + 1 entries, level 1 being the largest
    // stress and level nlev the smallest.
    std::int32_t nlev = 1;
    std::vector<float> level, total, probability;     // (0:nlev)
    std::vector<std::vector<float>> direction;        // [main direction][0:nlev]
    // Sum of the cycles of the sea states over the design life; the exceedances are divided by it
    // to give probabilities.
    float cycles = 0.0f;
    // Passes on the three arrays of the whole position. The arrays per direction stay out, so the
    // fits and the bracketing work on the totals.
    ExceedanceLevels view() const { return {level, total, probability}; }
};

// A hotspot is identified by its name and position label, and index is then not used; an element
// is identified by its number and index, and label is then not used.
std::string point_line(const DumpPoint& pt, std::int32_t index, std::string_view label) {
    if (pt.hotspot)
        return " Hotspot: " + A(pt.name, 12) + X(2) + "Position: " + A(label, 4) + "  Element:" + I(pt.element, 7);
    return " Element:" + I(pt.element, 8) + " Position: " + I(index, 2);
}

// Level 0 of the stored form: the largest amplitude over the N cycles through a
// two-level Weibull fit of levels 1 and 2, refitted through levels 0 and 1. A fit
// that would take the logarithm of a value not above 0 or divide by zero gives no
// level 0: S(0) and n(0) stay 0.
void stored_level_zero(Exceedances& ex) {
    // The reads fall back to 0 when level 1 does not exist, and the next test then returns.
    const float N = ex.cycles, E1 = ex.total.size() > 1 ? ex.total[1] : 0.0f, S1 = ex.level.size() > 1 ? ex.level[1] : 0.0f;
    // With one exceedance or less at level 1, the stress expected once is not above level 1. The
    // negated comparison also turns back a NaN. Two levels are needed because the fit uses levels
    // 1 and 2.
    if (!(E1 > 1.0f) || ex.nlev < 2) return;
    float scale = 0.0f, B = 0.0f;
    TVWeibullTwoLevel(ex.view(), 1, 2, N, scale, B);
    const double lnN = std::log(static_cast<double>(N));
    const double ratio = static_cast<double>(N) / E1;
    // N > E1 keeps log(ratio) positive, lnN > 1 keeps log(lnN) positive for the division below,
    // and B must not be 0 because 1/B is the exponent. The negated tests reject a NaN as well.
    if (!(B != 0.0f) || !(N > E1) || !(lnN > 1.0) || !(ratio > 1.0) || !(S1 > 0.0f)) return;
    // For a Weibull curve n(S) = N exp(-(S/A)^B), n = 1 and n = E1 give S0/S1 = (ln N /
    // ln(N/E1))^(1/B). With N = 1e8 and E1 = 1e2, q is 8/6 = 1.333, so B = 1 puts S0 a third above
    // S1.
    const double q = lnN / std::log(ratio);
    const double S0 = S1 * std::pow(q, 1.0 / B);
    const double P1 = E1 / static_cast<double>(N);
    // Ratio of ln(-ln P) at level 1 to that at level 0, where P = 1/N and so -ln P = ln N. It ties
    // the two levels together when the scale is eliminated in the next steps.
    const double l = std::log(-std::log(P1)) / std::log(lnN);
    // l = 1 would mean that both levels have the same probability, and the next line would divide
    // by l - 1 = 0.
    if (!std::isfinite(S0) || !(S0 > 0.0) || !std::isfinite(l) || l == 1.0) return;
    // Solves the Weibull line ln(-ln P) = B (ln 2S - ln A) through levels 0 and 1 for ln A. The
    // factor 2 turns amplitudes into stress ranges.
    const double lnA = (l * std::log(2.0 * S0) - std::log(2.0 * S1)) / (l - 1.0);
    const double den = std::log(2.0 * S1) - lnA;
    if (!std::isfinite(lnA) || den == 0.0) return;
    // Slope of the same line at level 1. As S0 was placed on a curve through level 1 with shape B,
    // Bp equals B except for rounding, and S0p stays close to S0.
    const double Bp = std::log(-std::log(P1)) / den;
    if (!std::isfinite(Bp) || Bp == 0.0) return;
    const double S0p = S1 * std::pow(q, 1.0 / Bp);
    if (!std::isfinite(S0p)) return;
    // Nothing is stored before this point, so each return above leaves level 0 untouched in all
    // the arrays.
    ex.level[0] = static_cast<float>(S0p);
    // Level 0 is by definition the stress exceeded once in the N cycles.
    ex.total[0] = 1.0f;
    // The single exceedance is shared out by each direction's part of level 1: a direction with 30
    // of the 100 exceedances at level 1 gets 0.3 at level 0.
    for (auto& dv : ex.direction) dv[0] = dv[1] / E1;
}

// Level 0 while a run goes on (kept as it has been written).
void run_level_zero(Exceedances& ex, std::int32_t nlev) {
    // Works in single precision throughout, unlike stored_level_zero, so the last printed digits
    // of the two forms can differ.
    const float N = ex.cycles, E1 = nlev >= 1 ? ex.total[1] : 0.0f, S1 = ex.level.size() > 1 ? ex.level[1] : 0.0f;
    // N > E1 keeps log(N / E1) positive. Returning here leaves level 0 at the stress of level 1
    // with an exceedance of 0, as the caller has set it up.
    if (!(E1 > 1.0f && nlev >= 2 && N > E1)) return;
    float scale = 0.0f, h = 0.0f;
    TVWeibullTwoLevel(ex.view(), 1, 2, N, scale, h);
    if (!(h > 0.0f)) return;
    // Set as soon as the shape is usable, before the stress itself is worked out.
    ex.total[0] = 1.0f;
    const float q = std::log(N) / std::log(N / E1);
    // The same relation as in stored_level_zero: the stress exceeded once follows from level 1 and
    // the fitted shape.
    float S0 = S1 * std::pow(q, 1.0f / h);
    const float rr = std::log(-std::log(E1 / N)) / std::log(std::log(N));
    const float Aw = std::exp((rr * std::log(2.0f * S0) - std::log(2.0f * S1)) / (rr - 1.0f));
    const float h2 = std::log(-std::log(E1 / N)) / std::log(2.0f * S1 / Aw);
    // Refines S0 with the shape refitted through levels 0 and 1. If that shape is not finite or is
    // 0, the S0 of the first fit stands.
    if (std::isfinite(h2) && h2 != 0.0f) S0 = S1 * std::pow(q, 1.0f / h2);
    ex.level[0] = S0;
    for (auto& dv : ex.direction) dv[0] = dv[1] / E1;
}

}  // namespace

void DumpOut::line(std::string_view text) {
    // Lines for a file that is not open are dropped without an error, so the section writer need
    // not ask before each line.
    if (!open_) return;
    const std::int32_t st = platform::write_line(unit_, text);
    // Keeps the first failure. Later lines are still tried, but their status neither replaces nor
    // clears it.
    if (st != 0 && status_ == 0) status_ = st;
}

// A blank and then the text in a field of 72; anything longer is cut.
void DumpOut::text(std::string_view t) { line(join(" ", A(t, 72))); }

// Gives yyyy-mm-dd hh:mm:ss, where the third argument of edit_i fills with zeros (07, not a blank
// and 7). The 19 characters match the date field of the banner exactly.
std::string dump_stamp() {
    const platform::LocalDateTime t = platform::local_date_time();
    return I(t.year, 4) + "-" + platform::edit_i(t.month, 2, 2) + "-" + platform::edit_i(t.day, 2, 2) + " " +
           platform::edit_i(t.hour, 2, 2) + ":" + platform::edit_i(t.minute, 2, 2) + ":" +
           platform::edit_i(t.second, 2, 2);
}

// Returns the status of the last open, 0 on success. The name parts come from the settings under
// the three keys, and full_name receives the composed name for the caller.
std::int32_t open_dump_file(std::int32_t unit, std::string_view prefix_key, std::string_view name_key,
                            std::string_view ext_key, bool file_new, std::span<char> full_name) {
    const std::string prefix = text_setting(prefix_key, 72), name = text_setting(name_key, 72);
    const std::string ext = join(".", trim(text_setting(ext_key, 72)));
    ENVFLD(prefix, name, ext, full_name);
    std::int32_t st = 0;
    if (file_new) {
        // Frees the unit before it is opened again. The status of the close is cleared, so a close
        // that fails does not count as a failed opening.
        FCLOSE(unit, st);
        st = 0;
        FOPENX(unit, prefix, name, ext, "NEW", "FORMATTED", st);
        return st;
    }
    FOPENX(unit, prefix, name, ext, "APPEND", "FORMATTED", st);
    // Any failure to append leads to the attempt with a new file, and the status of that second
    // attempt is the one returned.
    if (st != 0) {
        st = 0;
        FOPENX(unit, prefix, name, ext, "NEW", "FORMATTED", st);
    }
    return st;
}

void write_dmp_heading(DumpOut& o, const fatigue::DumpPrintOptions& d, bool hotspot, std::string_view kind,
                       std::string_view run, std::string_view stamp) {
    banner(o, hotspot, run, stamp);
    o.text("PRINT OF:");
    if (is_on(d.StressTransferFunctions)) o.text("- STRESS TRANSFER FUNCTIONS (BXN FILE STRESSES)");
    if (is_on(d.SpectrumMoments)) o.text("- MOMENTS OF RESPONSE SPECTRUM");
    // One heading line stands for the three damage sections, so it appears once however many of
    // them are on.
    if (is_on(d.DamagePerSeaState) || is_on(d.DamagePerHotspot) || is_on(d.DamagePerDirection)) o.text("- DAMAGES");
    if (const std::string k = stress_kind_line(kind); !k.empty()) o.text(k);
    o.text("MOMENTS ARE SCALED WITH THICKNESS AND STATIC REDUCTION FACTORS");
    o.text("(NOTE! WAVE DIRECTIONS WITH NON-ZERO PROBABILITY ARE PRINTED)");
    o.line(rule('*', 63));
}

void write_pex_heading(DumpOut& o, const fatigue::DumpPrintOptions& d, bool hotspot, std::string_view kind,
                       std::string_view run, std::string_view stamp) {
    banner(o, hotspot, run, stamp);
    o.text("PRINT OF:");
    if (is_on(d.StressRangeDistribution)) o.text("- STRESS RANGES");
    if (is_on(d.ExceedanceProbabilities)) o.text("- PROBABILITIES OF EXCEEDENCES");
    if (const std::string k = stress_kind_line(kind); !k.empty()) o.text(k);
    o.text("SPECTRAL MOMENTS APPLIED IN FATIGUE DAMAGE CALCULATION ARE USED");
    o.text("(NOTE! WAVE DIRECTIONS WITH NON-ZERO PROBABILITY ARE PRINTED)");
    o.line(rule('*', 63));
}

// Writes the sections of one point, position by position. Within a position the order matters: the
// stress levels are set first, the sea state loop counts their exceedances, level 0 is fitted from
// those sums, and the PEX tables then read the result. The DMP sections are written in between
// from the same loop over sea states.
void write_point_sections(const DumpSectionInputs& in, DumpOut& dmp, DumpOut& pex) {
    const bool stored = in.form == DumpForm::kStored;
    const fatigue::DumpPrintOptions& d = *in.options;
    const DumpPoint& pt = *in.point;
    const ElementCheckResult& result = *in.result;
    const SpectralEnvironment& env = *in.env;
    fatigue::RunEnvironment& renv = fatigue::run_environment();
    const float life = in.life;
    // At least one level, so that level 1 and the first value of the exceedance output exist in
    // the arrays below.
    const std::int32_t nlev = std::max(in.nlev, 1);
    const bool hot = pt.hotspot;
    const float eps = R1MACH(4);
    // Directions and damages that count: above the machine epsilon while a run goes
    // on, from 1e-20 for stored results.
    const float counts = stored ? kStoredThreshold : eps;
    const std::int32_t npos = std::max(result.ncp, 0);
    const std::string name12 = A(pt.name, 12);
    static constexpr const char* kLabels[] = {"Hot ", "t/2 ", "3t/2"};
    // A readout kind outside 1 to 3 takes the nearest label: 0 gives "Hot " and 5 gives "3t/2".
    // Each label is 4 characters wide, as the table rows expect.
    const std::string label = kLabels[std::clamp(pt.readout_kind, 1, 3) - 1];
    const std::int32_t nwdir = env.nwdir, nfreq = env.nfreq, ncell = env.ncell, npdir = env.npdir;
    // Directions, sea states and positions are numbered from 1 here; these helpers take off the 1
    // for the arrays. They do not check the range, so callers must stay within it.
    auto dir_angle = [&](std::int32_t dir) { return static_cast<double>(renv.DirAngle(dir)) * kDegrees; };
    auto dir_prob = [&](std::int32_t dir) { return env.dir_prob[static_cast<std::size_t>(dir - 1)]; };
    // Place of a direction in the position's results per direction; 0 or less means that it has
    // none.
    auto active = [&](std::int32_t dir) { return env.active_index[static_cast<std::size_t>(dir - 1)]; };
    auto cell_dir = [&](std::int32_t c) { return env.cell_dir[static_cast<std::size_t>(c - 1)]; };
    auto cell_prob = [&](std::int32_t c) { return env.cell_prob[static_cast<std::size_t>(c - 1)]; };
    auto cell_hs = [&](std::int32_t c) { return env.cell_hs[static_cast<std::size_t>(c - 1)]; };
    // The period is looked up through the row of the sea state, in the run environment and not in
    // env.
    auto cell_tz = [&](std::int32_t c) { return renv.RowPeriod(env.cell_row[static_cast<std::size_t>(c - 1)]); };
    // Directions with probability, in order.
    std::vector<std::int32_t> probable;
    // The limit is eps in both forms, whereas the sea state loop uses counts. In the stored form a
    // direction of probability 1e-9 thus has its moments printed and its exceedances added to the
    // totals, but no place in this list, so a search of the list can fail.
    for (std::int32_t dir = 1; dir <= nwdir; ++dir)
        if (dir_prob(dir) >= eps) probable.push_back(dir);

    if (in.pex) {
        pex.empty();
        pex.empty();
        pex.line(std::string(" ") + (hot ? "Hotspot      Positions    " : "Element      Positions    ") +
                 "Exceedence levels   Design fatigue life");
        // For hotspots the number of positions is printed as a fixed 3, matching the three labels,
        // and not taken from npos.
        if (hot)
            pex.line(" " + name12 + X(9) + "3" + X(17) + I(nlev, 4) + X(10) + F(life, 6, 2) + " Years");
        else
            pex.line(" " + name12 + X(4) + I(npos, 6) + X(17) + I(nlev, 4) + X(10) + F(life, 6, 2) + " Years");
        pex.line(rule('-', 65));
    }

    for (std::int32_t p = 1; p <= npos; ++p) {
        const PositionResults& r = result.positions[static_cast<std::size_t>(p - 1)];
        // For elements the position number comes from the first 8 entries of points; a position
        // beyond the eighth shows the number of the eighth.
        const std::int32_t index = hot ? 1 : result.points[static_cast<std::size_t>(std::min(p, 8) - 1)];
        const std::string pline = point_line(pt, index, label);
        // Reads a result by its number from 1 and gives 0 outside the vector, so results that were
        // not filled print as 0 and are not read past the end.
        auto at = [](const std::vector<float>& v, std::int32_t i) {
            return i >= 1 && static_cast<std::size_t>(i) <= v.size() ? v[static_cast<std::size_t>(i - 1)] : 0.0f;
        };

        // Stress transfer functions.
        if (is_on(d.StressTransferFunctions)) {
            // The frequencies do not depend on the position, so the table is written once per
            // point, with the first position.
            if (p == 1 && (env.fwdspd || !env.samefq)) {
                dmp.empty();
                dmp.empty();
                dmp.line(" Angular Frequencies");
                dmp.line(rule('-', 19));
                dmp.line(" Omega   Wave Direction");
                // All directions are listed here, not just the probable ones: 12 to a line and at
                // most 4 lines, so 20 directions give lines of 12 and 8.
                for (std::int32_t a = 0, lines = 0; a < nwdir && lines < 4; ++lines) {
                    std::string l = join(" ", X(6));
                    for (std::int32_t k = 0; k < 12 && a < nwdir; ++k, ++a) l += F(dir_angle(a + 1), 8, 2);
                    dmp.line(l);
                }
                dmp.line(" Wave    Encounter Frequency");
                for (std::int32_t f = 1; f <= nfreq; ++f) {
                    auto enc = [&](std::int32_t dir) {
                        // The frequency runs fastest, then the direction: with nfreq = 30,
                        // frequency 3 of direction 2 is at index 2 + 30 = 32. Beyond the end of
                        // the table the wave frequency itself is used.
                        const std::size_t i = static_cast<std::size_t>(f - 1) +
                                              static_cast<std::size_t>(nfreq) * static_cast<std::size_t>(dir - 1);
                        return i < env.enc_freq_tf.size() ? env.enc_freq_tf[i]
                                                          : env.tf_freq[static_cast<std::size_t>(f - 1)];
                    };
                    std::string l = join(" ", F(env.tf_freq[static_cast<std::size_t>(f - 1)], 6, 4));
                    std::int32_t a = 0;
                    for (std::int32_t k = 0; k < 12 && a < nwdir; ++k, ++a) l += F(enc(a + 1), 8, 4);
                    dmp.line(l);
                    // Continuation lines start with blanks as wide as the frequency field, which
                    // keeps the values under their directions.
                    for (std::int32_t lines = 0; a < nwdir && lines < 4; ++lines) {
                        l = join(" ", X(6));
                        for (std::int32_t k = 0; k < 12 && a < nwdir; ++k, ++a) l += F(enc(a + 1), 8, 4);
                        dmp.line(l);
                    }
                }
            }
            auto title = [&] {
                dmp.empty();
                dmp.empty();
                dmp.line(" Stress Transfer Function (Maximum Principal Stress)");
                dmp.line(rule('-', 51));
            };
            if (hot) {
                title();
                dmp.empty();
                dmp.empty();
                dmp.line(rule('*', 15) + " HOTSPOT: " + name12 + " POSITION: " + label + rule('*', 16));
                dmp.empty();
            } else {
                // The line with the element number is written once, before the first position; the
                // title below it is repeated for each position.
                if (p == 1) {
                    dmp.empty();
                    dmp.empty();
                    dmp.line(rule('*', 23) + " Element" + I(pt.element, 8) + rule('*', 23));
                }
                title();
            }
            dmp.line(pline);
            dmp.empty();
            dmp.line(" Omega   Wave Direction");
            // Six probable directions to a line, in the order of the list; the value rows below
            // walk the same list, so column and direction agree.
            for (std::size_t a = 0, lines = 0; a < probable.size() && lines < 6; ++lines) {
                std::string l = join(" ", X(6));
                for (std::int32_t k = 0; k < 6 && a < probable.size(); ++k, ++a) l += F(dir_angle(probable[a]), 11, 3);
                dmp.line(l);
            }
            const std::vector<float>& tf = result.transfer.tf;
            for (std::int32_t f = 1; f <= nfreq; ++f) {
                auto value = [&](std::int32_t dir) {
                    // The frequency runs fastest, then the direction, then the position. With
                    // nfreq = 30 and nwdir = 12, frequency 1, direction 2, position 2 is at 0 + 30
                    // * (1 + 12) = 390.
                    const std::size_t i = static_cast<std::size_t>(f - 1) +
                                          static_cast<std::size_t>(nfreq) *
                                              (static_cast<std::size_t>(dir - 1) +
                                               static_cast<std::size_t>(nwdir) * static_cast<std::size_t>(p - 1));
                    return i < tf.size() ? tf[i] : 0.0f;
                };
                std::string l = join(" ", F(env.tf_freq[static_cast<std::size_t>(f - 1)], 6, 4));
                std::size_t a = 0;
                for (std::int32_t k = 0; k < 6 && a < probable.size(); ++k, ++a) l += ES(value(probable[a]), 11, 3);
                dmp.line(l);
                while (a < probable.size()) {
                    l = join(" ", X(6));
                    for (std::int32_t k = 0; k < 6 && a < probable.size(); ++k, ++a) l += ES(value(probable[a]), 11, 3);
                    dmp.line(l);
                }
            }
        }

        // The exceedance levels of the position: S(k) = (nlev - k + 1) Smax / nlev
        // from the largest amplitude of the sea state of the position's largest
        // stress; all 0 when that sea state has no probability. While a run goes on
        // level 0 starts as level 1, for stored results at 0.
        Exceedances ex;
        ex.nlev = nlev;
        // One more than nlev, for level 0.
        const std::size_t nl = static_cast<std::size_t>(nlev) + 1;
        ex.level.assign(nl, 0.0f);
        ex.total.assign(nl, 0.0f);
        ex.probability.assign(nl, 0.0f);
        // The first index is the place in the list of probable directions, not the direction
        // number.
        ex.direction.assign(probable.size(), std::vector<float>(nl, 0.0f));
        std::vector<float> out(static_cast<std::size_t>(nlev), 0.0f);
        if (in.pex) {
            // The entry that follows those of the npdir directions holds the sea state of the
            // largest stress over all of them. A missing entry gives 0, which the next test
            // rejects.
            const std::int32_t v = r.dir_extreme_sea.size() > static_cast<std::size_t>(npdir)
                                       ? r.dir_extreme_sea[static_cast<std::size_t>(npdir)]
                                       : 0;
            if (v >= 1 && v <= ncell && cell_prob(v) > 0.0f) {
                float nc = 0.0f;
                TVExceedance("STRESS", at(r.m0, v), at(r.m2, v), cell_prob(v), life, nlev, ex.level, out, nc);
                // Only the first value is used, as the largest amplitude; the other levels are
                // spaced evenly from it. A value that is not finite counts as 0 and makes all
                // levels 0.
                const float s1 = std::isfinite(out[0]) ? out[0] : 0.0f;
                // With nlev = 10 and s1 = 200, level 1 is 200, level 2 is 180 and level 10 is 20.
                for (std::int32_t k = 1; k <= nlev; ++k)
                    ex.level[static_cast<std::size_t>(k)] = static_cast<float>(nlev - k + 1) * s1 / static_cast<float>(nlev);
                // This is the value that stays if run_level_zero finds no usable fit.
                if (!stored) ex.level[0] = ex.level[1];
            }
        }

        // Moments of the response spectrum, and the exceedances of the sea states.
        if (is_on(d.SpectrumMoments)) {
            dmp.empty();
            dmp.line(" - Moments of response spectrum m0, m1, m2");
            if (stored) dmp.line(" - Mean zero up-crossing period, resTz = 2*pi*sqrt(m0/m2)");
            dmp.line(" - Mean zero up-crossing period / mean wave period, resTz/T1 = m1/sqrt(m0*m2)");
            dmp.line(" - Spectral band width, resEps = sqrt(1-m2*m2/(m0*m4))");
            dmp.line(rule('-', 76));
            dmp.line(pline);
            dmp.empty();
            dmp.line(std::string(" ") + " Sea" + " Dir" + "        m0" + "        m1" + "        m2" + "        m4" +
                     "     resTz" + "  resTz/T1" + "    resEps");
        }
        // The loop serves both files: the exceedances have to be summed here even when the moments
        // are not printed.
        for (std::int32_t c = 1; c <= ncell; ++c) {
            const std::int32_t dir = cell_dir(c);
            if (dir < 1 || dir > nwdir || dir_prob(dir) < counts) continue;
            if (is_on(d.SpectrumMoments)) {
                const float m0 = at(r.m0, c), m1 = at(r.m1, c), m2 = at(r.m2, c), m4 = at(r.m4, c);
                // Moments and products up to this limit print 0 for the derived value, which keeps
                // the divisions below away from 0.
                const float limit = stored ? kStoredThreshold : eps;
                // With m0 = 4 and m2 = 1 the period is 2 * pi * 2 = 12.57.
                const float tz = m2 <= limit ? 0.0f : 6.2831855f * std::sqrt(m0 / m2);
                const float tt = m0 * m2 <= limit ? 0.0f : m1 / std::sqrt(m0 * m2);
                float be = 0.0f;
                if (m0 * m4 > limit) {
                    // Two quotients are multiplied so that m2 need not be squared in single
                    // precision. With m0 = 4, m2 = 1 and m4 = 1, u is 0.75 and the width 0.866.
                    // Rounding can take u slightly below 0 for a narrow spectrum, and the width is
                    // then 0.
                    const float u = 1.0f - (m2 / m0) * (m2 / m4);
                    be = u < 0.0f ? 0.0f : std::sqrt(u);
                }
                dmp.line(join(" ", I(c, 4)) + I(dir, 4) + ES(m0, 10, 3) + ES(m1, 10, 3) + ES(m2, 10, 3) + ES(m4, 10, 3) +
                         ES(tz, 10, 3) + ES(tt, 10, 3) + ES(be, 10, 3));
            }
            if (in.pex && cell_prob(c) > 0.0f) {
                float nc = 0.0f;
                // subspan(1) leaves out level 0, which is not known yet, so out[k - 1] belongs to
                // level k.
                TVExceedance("PROBEX", at(r.m0, c), at(r.m2, c), cell_prob(c), life, nlev,
                             std::span<const float>(ex.level).subspan(1), out, nc);
                // If the direction is not in the list, the index equals the size of the list; the
                // sea state then counts in the totals and in no direction.
                const auto a = std::find(probable.begin(), probable.end(), dir) - probable.begin();
                for (std::int32_t k = 1; k <= nlev; ++k) {
                    const float e = out[static_cast<std::size_t>(k - 1)];
                    ex.total[static_cast<std::size_t>(k)] += e;
                    if (static_cast<std::size_t>(a) < probable.size())
                        ex.direction[static_cast<std::size_t>(a)][static_cast<std::size_t>(k)] += e;
                }
                ex.cycles += nc;
            }
        }

        // Level 0: the largest stress expected once, through a two-level Weibull fit.
        if (in.pex) {
            // Can only follow the loop, since the fit needs the exceedances and cycles summed over
            // all the sea states.
            if (stored) stored_level_zero(ex);
            else run_level_zero(ex, nlev);
        }
        // Stays 0 when in.pex is off, because cycles are summed only with it.
        const float N = ex.cycles;

        // Also protects the fractions below, which divide by r.damage; a NaN damage fails the test
        // too.
        const bool some_damage = r.damage > (stored ? kStoredThreshold : eps);
        const char* const small =
            stored ? " Damage is less than 1.E-12 for this position" : " Damage is zero for this position";
        // Damage per sea state.
        if (is_on(d.DamagePerSeaState)) {
            dmp.empty();
            dmp.line(" Damage per seastate");
            dmp.line(rule('-', 19));
            dmp.line(pline);
            dmp.empty();
            if (!some_damage) {
                dmp.line(small);
                dmp.empty();
            } else if (env.samews) {
                std::int32_t n = 0;
                for (std::int32_t dir = 1; dir <= nwdir; ++dir)
                    if (dir_prob(dir) > 0.0f) ++n;
                // Sea states per direction, as the same set is repeated for the n directions: 120
                // sea states over 12 directions give q = 10. Without a probable direction the
                // stored form writes no rows, while a run going on writes ncell rows with sums of
                // 0.
                const std::int32_t q = n > 0 ? ncell / n : (stored ? 0 : ncell);
                dmp.line(std::string(" ") + " Sea" + "        Hs" + "         Tz" + "       Prob" + "     Damage" +
                         "   Fraction" + "     Cycles");
                for (std::int32_t k = 1; k <= q; ++k) {
                    float prob = 0.0f, dmg = 0.0f, cyc = 0.0f;
                    for (std::int32_t j = 0; j < n; ++j) {
                        // The same sea state in the block of the j-th direction: with q = 10, sea
                        // state 3 sums entries 3, 13, 23 and so on. This needs the blocks to
                        // follow one another with the same order inside; the integer division
                        // keeps c within ncell.
                        const std::int32_t c = k + j * q;
                        prob += cell_prob(c);
                        dmg += at(r.sea_damage, c);
                        cyc += at(r.sea_cycles, c);
                    }
                    // Height and period are read from the first block, as they are the same in the
                    // others.
                    dmp.line(join(" ", I(k, 4)) + ES(cell_hs(k), 10, 3) + ES(cell_tz(k), 11, 3) + ES(prob, 11, 3) +
                             ES(dmg, 11, 3) + ES(dmg / r.damage, 11, 3) + ES(cyc, 11, 3));
                }
            } else {
                dmp.line(std::string(" ") + " Sea" + " Dir " + "        Hs" + "        Tz" + "    Angle" + "      Prob" +
                         "    Damage" + "  Fraction" + "    Cycles");
                for (std::int32_t c = 1; c <= ncell; ++c) {
                    const std::int32_t dir = cell_dir(c);
                    // Each sea state has its own row here. The direction is checked before its
                    // probability is read, since the helper does not check the range.
                    if (dir < 1 || dir > nwdir || dir_prob(dir) == 0.0f) continue;
                    const float dmg = at(r.sea_damage, c);
                    dmp.line(" " + I(c, 4) + I(dir, 4) + ES(cell_hs(c), 10, 3) + ES(cell_tz(c), 10, 3) +
                             F(dir_angle(dir), 10, 2) + ES(cell_prob(c), 10, 3) + ES(dmg, 10, 3) +
                             ES(dmg / r.damage, 10, 3) + ES(at(r.sea_cycles, c), 10, 3));
                }
            }
        }

        // Damage per direction.
        if (is_on(d.DamagePerDirection)) {
            dmp.empty();
            dmp.line(" Damage per direction");
            dmp.line(rule('-', 20));
            dmp.line(pline);
            dmp.empty();
            if (!some_damage) {
                dmp.line(small);
                dmp.empty();
            } else {
                dmp.line(" " + std::string("  Dir       Angle        Prob      Damage    Fraction      Cycles"));
                for (std::int32_t dir = 1; dir <= nwdir; ++dir) {
                    // The results are stored by the packed index k, but the row shows the
                    // direction's own number. Directions without an index are left out.
                    const std::int32_t k = active(dir);
                    if (k <= 0 || dir_prob(dir) <= 0.0f) continue;
                    const float dmg = at(r.dir_damage, k);
                    dmp.line(" " + I(dir, 5) + F(dir_angle(dir), 12, 3) + ES(dir_prob(dir), 12, 3) + ES(dmg, 12, 3) +
                             ES(dmg / r.damage, 12, 3) + ES(at(r.dir_cycles, k), 12, 3));
                }
            }
        }

        // The rows of the PEX tables.
        auto all_row = [&](std::int32_t l, float a, float b) {
            // Label and index take 7 characters in both forms (1 + 4 + 2 and 4 + 3), so the
            // columns after them line up for hotspots and elements alike.
            if (hot) return " " + name12 + " " + label + X(2) + "   All" + I(l, 6) + ES(a, 17, 8) + ES(b, 17, 8);
            return " " + name12 + I(index, 4) + X(3) + "   All" + I(l, 6) + ES(a, 17, 8) + ES(b, 17, 8);
        };
        // The levels of the range tables: from 0 for stored results.
        const std::int32_t first_level = stored ? 0 : 1;

        // Stress ranges.
        if (is_on(d.StressRangeDistribution)) {
            // The numbers come from ex, which is filled only when in.pex is on.
            pex.empty();
            pex.line(std::string(" ") + (hot ? "Hotspot " : "Element ") + X(4) + " Pos" + X(2) + "WaveDir Level  " + X(3) +
                     "Stress range       Exceedence");
            std::int32_t previous = 0;
            for (std::int32_t c = 1; c <= ncell; ++c) {
                const std::int32_t dir = cell_dir(c);
                // Writes one block for each run of sea states with the same direction. Sea states
                // must be grouped by direction, or a direction that comes back later would get a
                // second block.
                if (dir == previous) continue;
                previous = dir;
                const auto a = std::find(probable.begin(), probable.end(), dir) - probable.begin();
                if (static_cast<std::size_t>(a) >= probable.size()) continue;
                for (std::int32_t l = first_level; l <= nlev; ++l) {
                    // The levels are amplitudes and the tables show ranges, so an amplitude of 100
                    // prints as 200.
                    const float range = 2.0f * ex.level[static_cast<std::size_t>(l)];
                    const float e = ex.direction[static_cast<std::size_t>(a)][static_cast<std::size_t>(l)];
                    if (hot)
                        pex.line(" " + name12 + " " + label + F(dir_angle(dir), 8, 2) + I(l, 6) + ES(range, 17, 8) +
                                 ES(e, 17, 8));
                    else
                        pex.line(" " + name12 + I(index, 4) + F(dir_angle(dir), 9, 2) + I(l, 6) + ES(range, 17, 8) +
                                 ES(e, 17, 8));
                }
                if (stored) pex.line(" ");
            }
            if (!stored) pex.line(" ");
            pex.line(X(55) + "Accumulated");
            pex.line(X(37) + "Stress range" + X(7) + "exceedence");
            for (std::int32_t l = first_level; l <= nlev; ++l)
                pex.line(all_row(l, 2.0f * ex.level[static_cast<std::size_t>(l)], ex.total[static_cast<std::size_t>(l)]));
        }

        // Probabilities of exceedance.
        if (is_on(d.ExceedanceProbabilities)) {
            pex.line(X(56) + "Exceedence");
            pex.line(" " + X(6) + X(2) + X(2) + X(26) + "Stress range" + X(6) + "probability");
            for (std::int32_t l = 0; l <= nlev; ++l) {
                // With N = 1e8 cycles, 100 exceedances give a probability of 1e-6. Without cycles
                // the probability is 0 and there is no division.
                const float P = N < 1.0e-6f ? 0.0f : ex.total[static_cast<std::size_t>(l)] / N;
                // The bracketing below receives this array through view(), so it has to be
                // complete before the first TVLevelBracket call.
                ex.probability[static_cast<std::size_t>(l)] = P;
                pex.line(all_row(l, 2.0f * ex.level[static_cast<std::size_t>(l)], P));
            }
            pex.line(X(22) + "Exceedence" + X(23) + "Accumulated");
            pex.line(X(21) + "probability" + X(5) + "Stress range" + X(6) + "exceedences");
            auto bracket_row = [&](float prob, float range, float nex) {
                return " " + name12 + (hot ? label : I(index, 4)) + ES(prob, 15, 6) + ES(range, 17, 8) + ES(nex, 17, 8);
            };
            // One row for each probability from 1e-8 to 1e-1, with the range and exceedances that
            // TVLevelBracket finds for it from the levels.
            for (std::int32_t e = -8; e <= -1; ++e) {
                const float prob = static_cast<float>(std::pow(10.0, e));
                std::int32_t i = 0, j = 0;
                float range = 0.0f, nex = 0.0f;
                TVLevelBracket(ex.view(), nlev, prob, N, i, j, range, nex);
                if (stored && (!std::isfinite(range) || !std::isfinite(nex))) range = nex = 0.0f;
                pex.line(bracket_row(prob, range, nex));
            }
            // The closing row needs no bracketing: a range of 0 is exceeded by all N cycles, so
            // its probability is 1.
            pex.line(bracket_row(1.0f, 0.0f, N));
            pex.line(X(43) + "Damage" + X(6) + "Cycles/year");
            // The cycles cover the design life in years: 1e8 cycles over 20 years give 5e6 per
            // year. A life near 0 gives 0.
            const float per_year = life < 1.0e-6f ? 0.0f : N / life;
            if (hot)
                pex.line(" " + name12 + " " + label + X(14) + E0(r.damage, 17, 8) + E0(per_year, 17, 8));
            else
                pex.line(" " + name12 + I(index, 4) + X(15) + ES(r.damage, 17, 8) + ES(per_year, 17, 8));
            pex.empty();
            // Nested in the section on probabilities of exceedance, so the Weibull switch has no
            // effect when that section is off.
            if (is_on(d.WeibullParameters)) {
                // The least square values are taken as the check left them, scale first and then
                // shape; nothing is fitted here.
                if (in.weibull_fit) {
                    pex.line(" Weibull parameters. Least square fit. 10 range levels. WavDir=All:");
                    pex.line(X(44) + "Scale" + X(12) + "Shape");
                    pex.line(X(32) + ES(r.weibull[0], 17, 8) + F(r.weibull[1], 17, 8));
                }
                pex.line(" Weibull parameters. Fitting two and two range levels. WavDir=All:");
                pex.line(X(20) + "Fit levels" + X(14) + "Scale" + X(12) + "Shape");
                // Without a stress at level 0 the whole table stays empty, not just its first row.
                if (ex.level[0] > 0.0f)
                    for (std::int32_t l = 0; l < nlev; ++l) {
                        float scale = 0.0f, shape = 0.0f;
                        // Each row fits two neighbouring levels: with nlev = 10 the pairs run from
                        // 0 - 1 to 9 - 10, so l + 1 never passes the last entry.
                        TVWeibullTwoLevel(ex.view(), l, l + 1, N, scale, shape);
                        if (stored && (!std::isfinite(scale) || !std::isfinite(shape))) scale = shape = 0.0f;
                        pex.line(X(19) + I(l, 5) + " - " + A(std::to_string(l + 1), 4) + " " + ES(scale, 17, 8) +
                                 F(shape, 17, 8));
                    }
            }
        }

        // Damage per position.
        if (is_on(d.DamagePerHotspot)) {
            // There is no threshold here: a damage of 0 is printed as a number, unlike in the
            // sections per sea state and per direction.
            dmp.empty();
            dmp.line(" Damage per position");
            dmp.line(rule('-', 19));
            // The hotspot name is cut to 8 characters on this line, where the other lines give it
            // 12.
            if (hot)
                dmp.line(" Hotspot: " + A(pt.name, 8) + X(2) + "Position: " + label + X(2) + "Element: " + I(pt.element, 6));
            else
                dmp.line(" Element: " + I(pt.element, 8) + "  Position: " + I(index, 2));
            dmp.empty();
            dmp.line(X(7) + "Damage" + "       Cycles");
            // The cycles are those of the damage calculation in the check, not the sum N of the
            // exceedance work, so they are printed without in.pex as well.
            dmp.line(ES(r.damage, 13, 5) + ES(r.cycles, 13, 5));
        }
    }
}

}  // namespace engine
