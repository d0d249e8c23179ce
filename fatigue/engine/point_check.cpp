// fatigue/engine/point_check.cpp
//
// The sea-state loop of a check position, in the order of the run's definition:
// moments, extreme amplitude and its maxima, damage, weighted sums.
#include "fatigue/engine/point_check.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "environment/library/spectrum_moments.hpp"
#include "fatigue/engine/exceedance.hpp"
#include "fatigue/engine/point_stresses.hpp"
#include "fatigue/engine/worst_values.hpp"
#include "numerics/machine_constants.hpp"

namespace engine {

namespace {

// This is 365 days of 86400 s, so a life of 20 years is 6.3072e8 s.
constexpr float kSecondsPerYear = 3.1536e7f;

// The static keeps the value after the first call, so the sea-state loop does not ask R1MACH
// again. It serves as an absolute threshold for m2, for periods and for direction probabilities.
float eps() {
    static const float e = R1MACH(4);
    return e;
}

// The damage rate of a counted history whose ranges are scaled by `scale`: the last
// step of the rainflow damage, on ranges counted once.
float ranges_damage(std::span<const float> ranges, std::int32_t nsamples, float dt, std::int32_t nseg,
                    const SnCurveSegments& seg, float scale, std::vector<float>& scaled) {
    // The count comes from the size of the span, so the caller must already have cut it to the
    // counted ranges. A history without ranges does no damage and returns before the segment sums.
    const std::int32_t nr = static_cast<std::int32_t>(ranges.size());
    if (nr == 0) return 0.0f;
    // The scaled copy goes to the caller's buffer. The input stays as counted, because other cells
    // reuse it with another scale.
    scaled.resize(ranges.size());
    for (std::size_t i = 0; i < ranges.size(); ++i) scaled[i] = ranges[i] * scale;
    // Ranges per second of simulated time: 16384 samples at 0.5 s last 8192 s, so 4096 ranges give
    // 0.5 per second. The result is therefore a rate, which check_position multiplies by the life
    // in seconds.
    const float f = static_cast<float>(nr) / (static_cast<float>(nsamples) * dt);
    const float sc = seg[8];
    double g = 0.0;
    if (nseg == 1) {
        double m1 = 0.0;
        rfc_dam1(scaled, nr, seg[1], sc, m1);
        // The segment constants seg[0], seg[2] and seg[5] are base-ten logarithms: a value of 12
        // divides the segment's sum by 1e12.
        g = m1 / std::pow(10.0, double(seg[0]));
    } else if (nseg == 2) {
        double m1 = 0.0, m2 = 0.0;
        rfc_dam2(scaled, nr, seg[4], seg[1], seg[3], sc, m1, m2);
        g = m1 / std::pow(10.0, double(seg[0])) + m2 / std::pow(10.0, double(seg[2]));
    } else {
        double m1 = 0.0, m2 = 0.0, m3 = 0.0;
        rfc_dam3(scaled, nr, seg[4], seg[7], seg[1], seg[3], seg[6], sc, m1, m2, m3);
        g = m1 / std::pow(10.0, double(seg[0])) + m2 / std::pow(10.0, double(seg[2])) +
            m3 / std::pow(10.0, double(seg[5]));
    }
    return static_cast<float>(f * g);
}

// Simulates and counts the history of a spectrum; false when the rainflow damage failed.
bool count_history(std::span<const float> spectrum, const SpectralEnvironment& env, const PointCheckSettings& s,
                   const PositionCurve& curve, std::vector<float>& ranges, std::vector<float>& series) {
    // The sample count is a power of two: 14 steps give 16384 samples. Both buffers get that size
    // before the call, and the ranges are cut back afterwards.
    const std::size_t nt = std::size_t{1} << s.rainflow_steps;
    series.resize(nt);
    ranges.resize(nt);
    float damage = 0.0f;
    std::int32_t nr = 0, status = 0;
    // The damage returned here is dropped. The callers want the ranges, from which ranges_damage
    // forms the damage for whatever scale a cell needs.
    fd_rfcdam(spectrum, env.wave_freq, env.nwfreq, s.rainflow_seed, s.rainflow_steps, s.rainflow_time_step,
              curve.nseg, curve.segments, 1.0f, damage, nr, 1, ranges, series, status);
    if (status != 0) return false;
    // Shrinking to nr matters because ranges_damage reads the number of ranges from the vector's
    // size; leftover entries would count as cycles.
    ranges.resize(static_cast<std::size_t>(nr));
    return true;
}

// most_probable_largest with the zero-crossing period tz that the sea-state loop has
// formed already by the same expression (0 when m2 <= eps; a NaN m2 gives 0 both ways).
float largest_of_period(float m0, float tz, float prob, float life) {
    if (m0 <= 1e-30f) return 0.0f;
    // Number of cycles the sea state sees in the whole life. With tz 8 s, probability 0.01 and 20
    // years it is 6.3072e8 / 8 * 0.01 = 788400, and with m0 = 100 the amplitude is sqrt(200 * ln
    // 788400), about 52.1.
    const float ncyc = tz > eps() ? (kSecondsPerYear * life / tz) * prob : 0.0f;
    // At one cycle or fewer the logarithm is zero or negative and the root would be zero or NaN,
    // so the amplitude is set to 0.
    return ncyc > 1.0f ? std::sqrt(2.0f * m0 * std::log(ncyc)) : 0.0f;
}

// Only records the message, with the object name cut to eight characters; the caller must still
// return 1 to stop the check.
void rainflow_failure(MessageList& messages, std::string_view object, std::int32_t position) {
    messages.put("Error fatigue checking element $$$$$$$$$$$$ position $$$");
    messages.field_text(object.substr(0, std::min<std::size_t>(8, object.size())));
    messages.field_int(position);
    messages.use(2);
}

// A number of the check that is not finite (a NaN or an overflow) fails the check
// with the reason; it never becomes a pass.
std::int32_t not_finite(MessageList& messages, std::string_view object, std::int32_t position, const std::string& reason) {
    messages.put("Error fatigue checking element $$$$$$$$$$$$ position $$$");
    messages.field_text(object.substr(0, std::min<std::size_t>(8, object.size())));
    messages.field_int(position);
    messages.put_words(reason);
    messages.use(2);
    return 1;
}

// Covers the four scaled moments that check_position uses. The unscaled m0u and m2u are tested by
// check_component itself.
bool finite_moments(const CellSums& cs) {
    return std::isfinite(cs.m0) && std::isfinite(cs.m1) && std::isfinite(cs.m2) && std::isfinite(cs.m4);
}

std::string moments_text(float m0, float m2, float m4) {
    return "(m0 " + number_text(m0) + ", m2 " + number_text(m2) + ", m4 " + number_text(m4) + ")";
}

}  // namespace

PositionCurve::PositionCurve(std::span<const float> snpar, float life, bool wide_band, bool tabulate)
    : closed(snpar, life, wide_band) {
    if (tabulate) closed.prepare();
    segments.fill(0.0f);
    QVSNSG(snpar, segments, nseg);
}

// Clears the results, forms the response moments of all headings, then takes each cell through
// moments, extreme, damage and sums in one pass. The point totals are written only after the last
// cell, so a return of 1 leaves damage and cycles at 0 while the per-cell and per-direction arrays
// may be partly filled.
std::int32_t check_position(const PreparedSpectra& prepared, std::span<const float> TF, const PositionCurve& curve,
                            float FACT, const StaticReduction* REDUCTION, const PointCheckSettings& s,
                            std::string_view object, std::int32_t position, SpectralFlags& flags,
                            PositionResults& res, PointWork& work, MessageList& messages) {
    const SpectralEnvironment& env = prepared.env();
    const std::size_t ncell = static_cast<std::size_t>(env.ncell), npdir = static_cast<std::size_t>(env.npdir),
                      unw = static_cast<std::size_t>(env.nwfreq), unr = static_cast<std::size_t>(env.nsprow),
                      unp = static_cast<std::size_t>(env.npair), und = static_cast<std::size_t>(env.nwdir);
    res.damage = res.cycles = 0.0f;
    res.sea_damage.assign(ncell, 0.0f);
    res.sea_cycles.assign(ncell, 0.0f);
    res.dir_damage.assign(npdir, 0.0f);
    res.dir_cycles.assign(npdir, 0.0f);
    // Index npdir, the last one, holds the maximum over all directions.
    res.dir_extreme_stress.assign(npdir + 1, 0.0f);
    // Sea state 1 is the starting value, so a direction in which no cell competes reports sea
    // state 1 with stress 0.
    res.dir_extreme_sea.assign(npdir + 1, 1);
    res.m0.assign(ncell, 0.0f);
    res.m1.assign(ncell, 0.0f);
    res.m2.assign(ncell, 0.0f);
    res.m4.assign(ncell, 0.0f);
    res.zero_moment_cells = 0;
    // The element check clears the fit; the hot-spot check keeps the last scale and
    // shape and clears the reference range.
    if (s.element_check) {
        res.weibull[0] = res.weibull[1] = 0.0f;
    }
    res.weibull[2] = 0.0f;

    std::int32_t st = 0;
    // Must come before the loop, which reads the moments of each row and heading from work.moments
    // and, with rainflow counting, the response spectra too. The fatigue stress is passed in both
    // places because it is the component being checked.
    TVSPMO(prepared, 0, TF, TF, s.rainflow, flags, work.moments, messages, st);
    const ResponseMoments& mom = work.moments;

    work.spectrum.resize(unw);
    // NaN marks a sum not yet formed, since 0 is a legitimate sum. The sums depend on TF, so they
    // are marked anew for each position.
    work.pair_m.assign(4 * unr * unp, std::numeric_limits<float>::quiet_NaN());
    if (s.rainflow) {
        work.ranges.resize(unr * unp);
        // A separate flag is needed because a counted history may have no ranges at all, so an
        // empty vector cannot mean "not yet counted". The inner vectors keep their memory between
        // positions.
        work.ranges_done.assign(unr * unp, 0);
    }
    const float e = eps();
    const float life_seconds = s.life * kSecondsPerYear;
    float pd = 0.0f, pc = 0.0f;
    for (std::int32_t sidx = 1; sidx <= env.ncell; ++sidx) {
        const std::size_t c = static_cast<std::size_t>(sidx - 1);
        // Row, pair and direction numbers start at 1, hence the subtraction at each use as an
        // index.
        const std::int32_t r = env.cell_row[c], q = env.cell_pair[c], dnum = env.cell_dir[c];
        const bool hsdp = env.row_hsdp[static_cast<std::size_t>(r - 1)] != 0;
        CellSums cs;
        cs.iact = env.active_index[static_cast<std::size_t>(dnum - 1)];
        float G = 0.0f;
        // Written as a negation so that a NaN probability counts as a main direction instead of
        // dropping out silently.
        bool main_dir = !(env.dir_prob[static_cast<std::size_t>(dnum - 1)] < e);
        if (hsdp || !main_dir) {
            // Cells with their own spectra (and the degenerate cells) take the cell sums as they stand.
            TVSSMO(env, mom, 0, sidx, FACT, REDUCTION, cs, work.spectrum, st);
        } else {
            // The row's moments summed with the pair's weights once, then scaled by Hs^2.
            float* pm = work.pair_m.data() + 4 * (static_cast<std::size_t>(r - 1) + unr * static_cast<std::size_t>(q - 1));
            if (std::isnan(pm[0])) {
                const float* w = env.pair_weights.data() + und * static_cast<std::size_t>(q - 1);
                float a0 = 0, a1 = 0, a2 = 0, a4 = 0;
                for (std::size_t i = 0; i < und; ++i) {
                    // Skipping a zero weight saves work and also keeps a non-finite moment of an
                    // unused heading out of the sum, since 0 times NaN or infinity is NaN.
                    if (w[i] == 0.0f) continue;
                    // Five moments are stored per row and heading, in the order of their number;
                    // entry 3 is passed over because no result uses it.
                    const float* rm = mom.resp.data() + 5 * (static_cast<std::size_t>(r - 1) + unr * i);
                    a0 += rm[0] * w[i];
                    a1 += rm[1] * w[i];
                    a2 += rm[2] * w[i];
                    a4 += rm[4] * w[i];
                }
                pm[0] = a0;
                pm[1] = a1;
                pm[2] = a2;
                // The fourth slot holds m4, not m3.
                pm[3] = a4;
            }
            const float g = env.cell_hs[c];
            // Moments grow with the square of the wave height: a height of 3 multiplies the unit
            // sums by 9. G stays 0 for the cells of the other branch, which the rainflow part has
            // to allow for.
            G = g * g;
            const float m0 = pm[0] * G, m1 = pm[1] * G, m2 = pm[2] * G, m4 = pm[3] * G;
            float rf = 1.0f;
            // The argument is twice an amplitude of the form sqrt(2 m0 ln N) used in
            // largest_of_period, with 9.2103405 = ln 10000 as the logarithm. It uses m0 before
            // FACT is applied: m0 = 100 gives about 85.8.
            if (REDUCTION != nullptr) rf = static_reduction_factor(*REDUCTION, 2.0f * std::sqrt(2.0f * 9.2103405f * m0));
            scale_cell_sums(m0, m1, m2, m4, FACT, rf, cs);
        }
        // Tested before anything is stored or compared, because every comparison with NaN is false
        // and such a cell would otherwise just lose the search for the maximum.
        if (!finite_moments(cs))
            return not_finite(messages, object, position,
                              "The response moments of sea state " + std::to_string(sidx) + " are not finite numbers " +
                                  moments_text(cs.m0, cs.m2, cs.m4) + ".");
        res.m0[c] = cs.m0;
        res.m1[c] = cs.m1;
        res.m2[c] = cs.m2;
        res.m4[c] = cs.m4;
        // Mean zero-crossing period: m0 = 100 and m2 = 61.7 give about 8 s. The value 0 stands for
        // "no period" and leads to no cycles below.
        const float tz = cs.m2 > e ? 2.0f * 3.1415927f * std::sqrt(cs.m0 / cs.m2) : 0.0f;
        const float P = env.cell_prob[c];
        // The clamp only keeps the index from wrapping when iact is 0; d is used solely under a
        // test that iact is positive.
        const std::size_t d = static_cast<std::size_t>(cs.iact > 0 ? cs.iact : 1) - 1;
        // Extreme amplitude and the maxima (ties to the later sea state).
        bool compete = true;
        float x = 0.0f;
        if (P > 0.0f) {
            if (!s.element_check || (cs.m0 > 1e-30f && cs.m2 > e)) x = largest_of_period(cs.m0, tz, P, s.life);
        } else if (s.element_check) {
            // In the element check a sea state without probability stays out entirely. In the
            // hot-spot check it competes with 0 and can still take the sea-state number while the
            // maximum is 0.
            compete = false;
        }
        if (compete) {
            // Because the maximum starts at 0 and equality wins, a run of cells that all give 0
            // ends with the number of the last one that competed.
            if (res.dir_extreme_stress[npdir] <= x) {
                res.dir_extreme_stress[npdir] = x;
                res.dir_extreme_sea[npdir] = sidx;
            }
            if (cs.iact > 0 && res.dir_extreme_stress[d] <= x) {
                res.dir_extreme_stress[d] = x;
                res.dir_extreme_sea[d] = sidx;
            }
        }
        // Short-term damage.
        float D = 0.0f;
        if (!s.rainflow) {
            std::int32_t dst = 0;
            D = curve.closed.damage(cs.m0, cs.m2, cs.m4, dst, messages);
            if (dst == -1) ++res.zero_moment_cells;
            // Status 1 passes without a message. Any other status is reported, yet the loop goes
            // on with the D that was returned.
            if (dst != 0 && dst != 1 && dst != -1) {
                messages.put("Error from TVDAMD : $$$$$");
                messages.field_int(dst);
                messages.use(2);
            }
        } else {
            float rate = 0.0f;
            // G is set only for cells that use the pair sums, so its zero means a calm sea only
            // when hsdp is false.
            if (!main_dir || (!hsdp && G == 0.0f)) {
                // No sea of its own, or a calm one: nothing to simulate.
            } else if (hsdp) {
                // The cell's own response spectrum: its own sea, or the sums as they stand.
                {
                    // The column number starts at 1; without a positive one the spectrum stays all
                    // zero.
                    const std::int32_t col = env.cell_spectrum_index[c];
                    work.cell_spectrum.assign(unw, 0.0f);
                    if (col > 0) {
                        const float* w = env.pair_weights.data() + und * static_cast<std::size_t>(q - 1);
                        for (std::size_t i = 0; i < und; ++i) {
                            if (w[i] == 0.0f) continue;
                            // Turns the transfer function of heading i into a response spectrum in
                            // the scratch buffer, which is then added with the heading's weight.
                            QVRSPC(env.nfreq, env.tf_freq, TF.subspan(static_cast<std::size_t>(env.nfreq) * i,
                                                                      static_cast<std::size_t>(env.nfreq)),
                                   env.nwfreq, env.wave_freq,
                                   env.cell_spectra.subspan(unw * static_cast<std::size_t>(col - 1), unw), work.spectrum);
                            for (std::size_t j = 0; j < unw; ++j) work.cell_spectrum[j] += work.spectrum[j] * w[i];
                        }
                    }
                }
                // The factor goes into the spectrum here, so the counted ranges are already at
                // full size and ranges_damage gets a scale of 1.
                for (float& v : work.cell_spectrum) v *= cs.f2;
                std::vector<float> ranges;
                if (!count_history(work.cell_spectrum, env, s, curve, ranges, work.series)) {
                    rainflow_failure(messages, object, position);
                    return 1;
                }
                rate = ranges_damage(ranges, 1 << s.rainflow_steps, s.rainflow_time_step, curve.nseg, curve.segments,
                                     1.0f, work.scaled);
            } else {
                // Same layout as pair_m without the factor 4: row 2 of 5 with pair 3 gives 1 + 5 *
                // 2 = 11.
                const std::size_t key = static_cast<std::size_t>(r - 1) + unr * static_cast<std::size_t>(q - 1);
                if (!work.ranges_done[key]) {
                    // The unit history of the (row, pair): the row's spectra summed with the pair's weights.
                    work.cell_spectrum.assign(unw, 0.0f);
                    const float* w = env.pair_weights.data() + und * static_cast<std::size_t>(q - 1);
                    for (std::size_t i = 0; i < und; ++i) {
                        if (w[i] == 0.0f) continue;
                        // These spectra carry neither the wave height nor the position factor,
                        // which is what lets one history serve all cells of the row and pair.
                        const float* sp = mom.spectra.data() + unw * (static_cast<std::size_t>(r - 1) + unr * i);
                        for (std::size_t j = 0; j < unw; ++j) work.cell_spectrum[j] += sp[j] * w[i];
                    }
                    if (!count_history(work.cell_spectrum, env, s, curve, work.ranges[key], work.series)) {
                        rainflow_failure(messages, object, position);
                        return 1;
                    }
                    work.ranges_done[key] = 1;
                }
                // Stress ranges follow the square root of the spectrum: a height of 3 and f2 =
                // 1.21 give sqrt(9 * 1.21) = 3.3.
                rate = ranges_damage(work.ranges[key], 1 << s.rainflow_steps, s.rainflow_time_step, curve.nseg,
                                     curve.segments, std::sqrt(G * cs.f2), work.scaled);
            }
            // Damage as if this sea state lasted the whole life; the cell probability is applied
            // below, as for the closed form.
            D = rate * life_seconds;
        }
        if (!std::isfinite(D))
            return not_finite(messages, object, position,
                              "The damage of sea state " + std::to_string(sidx) + " is not a finite number (" +
                                  number_text(D) + ").");
        const float DP = D * P;
        // Cycles are added only for periods above 1 s, a stricter limit than the one for the
        // extreme amplitude. The cell's damage counts regardless.
        const float N = tz > 1.0f ? (s.life * kSecondsPerYear / tz) * P : 0.0f;
        pd += DP;
        pc += N;
        res.sea_damage[c] += DP;
        res.sea_cycles[c] += N;
        // Cells without an active direction enter the point totals but no direction, so the
        // direction sums can be smaller than the total.
        if (cs.iact > 0) {
            res.dir_damage[d] += DP;
            res.dir_cycles[d] += N;
        }
    }
    // Finite terms can still overflow when added, so the sums get their own test before they
    // become results.
    if (!std::isfinite(pd) || !std::isfinite(pc))
        return not_finite(messages, object, position,
                          "The accumulated damage " + number_text(pd) + " or its cycles " + number_text(pc) +
                              " are not finite numbers.");
    res.damage = pd;
    res.cycles = pc;
    if (s.weibull) {
        // The fit has to follow the loop, since it takes the moments of all cells and the sea
        // state of the overall extreme.
        const WeibullFitInputs in{env.cell_prob, env.cell_dir, env.dir_prob, res.m0, res.m2,
                                  res.dir_extreme_sea[npdir]};
        float scale = 0, shape = 0, sref = 0;
        std::int32_t flag = 0;
        TVWBFT(in, s.life, scale, shape, sref, flag, messages);
        res.weibull[0] = scale;
        res.weibull[1] = shape;
        res.weibull[2] = sref;
    }
    return 0;
}

// Follows the loop of check_position without damage, static reduction or pair sums: each cell goes
// through TVSSMO and only the unscaled moments are kept. It refills work.moments, so the moments
// of an earlier check_position with the same work storage are lost.
std::int32_t check_component(const PreparedSpectra& prepared, std::int32_t SEL, std::span<const float> TF,
                             std::span<const float> TF_FATIGUE, float FACT, const PointCheckSettings& s,
                             SpectralFlags& flags, PointWork& work, ComponentResults& res, MessageList& messages,
                             std::string_view object, std::int32_t position) {
    const SpectralEnvironment& env = prepared.env();
    const std::size_t ncell = static_cast<std::size_t>(env.ncell), npdir = static_cast<std::size_t>(env.npdir);
    res.m0.assign(ncell, 0.0f);
    res.m2.assign(ncell, 0.0f);
    res.extreme_stress.assign(npdir + 1, 0.0f);
    res.extreme_sea.assign(npdir + 1, 1);
    std::int32_t st = 0;
    TVSPMO(prepared, SEL, TF, TF_FATIGUE, s.rainflow, flags, work.moments, messages, st);
    work.spectrum.resize(static_cast<std::size_t>(env.nwfreq));
    const float e = eps();
    for (std::int32_t sidx = 1; sidx <= env.ncell; ++sidx) {
        const std::size_t c = static_cast<std::size_t>(sidx - 1);
        CellSums cs;
        TVSSMO(env, work.moments, SEL, sidx, FACT, nullptr, cs, work.spectrum, st);
        if (!std::isfinite(cs.m0u) || !std::isfinite(cs.m2u))
            return not_finite(messages, object, position,
                              "The response moments of long-term component " + std::to_string(SEL) + " in sea state " +
                                  std::to_string(sidx) + " are not finite numbers (m0 " + number_text(cs.m0u) +
                                  ", m2 " + number_text(cs.m2u) + ").");
        res.m0[c] = cs.m0u;
        res.m2[c] = cs.m2u;
        const float P = env.cell_prob[c];
        float x = 0.0f;
        // Unlike the element check in check_position, a cell without probability still competes
        // here with 0, so it can set the sea-state number while the maximum is 0.
        if (P > 0.0f && (!s.element_check || (cs.m0u > 1e-30f && cs.m2u > e))) {
            float ncyc = 0.0f;
            x = most_probable_largest(cs.m0u, cs.m2u, P, s.life, ncyc);
        }
        if (res.extreme_stress[npdir] <= x) {
            res.extreme_stress[npdir] = x;
            res.extreme_sea[npdir] = sidx;
        }
        if (cs.iact > 0) {
            const std::size_t d = static_cast<std::size_t>(cs.iact - 1);
            if (res.extreme_stress[d] <= x) {
                res.extreme_stress[d] = x;
                res.extreme_sea[d] = sidx;
            }
        }
    }
    return 0;
}

// The caller carries worst from position to position, and a position replaces it only with larger
// damage. On a tie the position handed in first is kept, so the order of calls matters.
void update_worst_sea_state(const SpectralEnvironment& env, const PositionResults& res, std::int32_t position,
                            WorstSeaState& worst) {
    if (!env.samews) {
        for (std::size_t s = 0; s < res.sea_damage.size(); ++s)
            if (worse_than(res.sea_damage[s], worst.damage)) {
                worst.damage = res.sea_damage[s];
                worst.cycles = res.sea_cycles[s];
                worst.sea_state = static_cast<std::int32_t>(s) + 1;
                worst.position = position;
            }
        return;
    }
    // The same diagram in every main direction: groups of the cells of the
    // directions that own cells.
    const std::int32_t owners = std::max(env.npdir, 1);
    // Cells per direction: 24 cells over 4 directions give 6. At least one owner is assumed, which
    // avoids a division by zero.
    const std::int32_t q = env.ncell / owners;
    for (std::int32_t j = 1; j <= q; ++j) {
        float dsum = 0.0f, csum = 0.0f;
        for (std::int32_t t = 0; t < owners; ++t) {
            // Relies on the cells lying in equal blocks, one per direction, in the same order.
            // With q = 6, group 2 adds the cells at indices 1, 7, 13 and 19.
            const std::size_t s = static_cast<std::size_t>(j - 1 + t * q);
            dsum += res.sea_damage[s];
            csum += res.sea_cycles[s];
        }
        if (worse_than(dsum, worst.damage)) {
            worst.damage = dsum;
            worst.cycles = csum;
            // The number stored is the place within one direction's diagram, 1 to q, not a cell
            // number of the whole run.
            worst.sea_state = j;
            worst.position = position;
        }
    }
}

}  // namespace engine
