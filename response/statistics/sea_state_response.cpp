// response/statistics/sea_state_response.cpp
//
// RSSEAS, RSAMPL, RSFRRD, RSSRED, REDSPD and RSCTIT.
#include "response/statistics/sea_state_response.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "environment/library/spectral_statistics.hpp"
#include "environment/library/spectrum_moments.hpp"
#include "environment/library/table_access.hpp"
#include "environment/library/text_helpers.hpp"
#include "response/database/data_set_lists.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/statistics/data_set_settings.hpp"
#include "response/statistics/spectrum_kernel.hpp"
#include "response/statistics/wave_spectra.hpp"
#include "response/stores/result_stores.hpp"
#include "response/stores/store_support.hpp"
#include "response/stores/transfer_functions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using services::trim_trailing;

constexpr float kTwoPi = 6.2831855f;
// Both m0 and m2 must lie below this for a response to count as absent; statistics_of then leaves
// height and period at zero instead of dividing two rounding residues.
constexpr float kZeroMoment = 1.0e-15f;

// The moments of one evaluation.
struct Moments {
    double m0 = 0.0, m1 = 0.0, m2 = 0.0;
};

// Reads the transfer function of VARIABLE at HEADING and FROUDE into VALUES (RSTRDF);
// false when it cannot be fetched (reported by the store).
bool read_transfer(std::string_view variable, float heading, float froude, response::TransferValues& values) {
    // The buffers get their full length before RSTRDF fills them and are not shortened afterwards,
    // so later code must go by values.n and not by the vectors' size.
    values.f.resize(response::kFirstOrderValues);
    values.re.resize(response::kFirstOrderValues);
    values.im.resize(response::kFirstOrderValues);
    std::int32_t status = 0;
    RSTRDF(variable, heading, froude, values.n, values.f, values.re, values.im, status);
    return status == 0;
}

// Reads the spectrum NAME with its ordinates; false after "Cannot find wavespectrum:".
bool read_spectrum(std::string_view name, response::WaveSpectrum& spectrum) {
    return response::fetch_spectrum(name, false, spectrum) && response::fetch_ordinates(spectrum, 0.0f);
}

// The transfer function of the request's variable at the heading, from the cache or
// read into VALUES; null when it cannot be fetched (reported by the store).
response::TransferValues* transfer_of(const response::SeaStateRequest& r, float heading,
                                      response::TransferValues& values) {
    // The result points either into the cache or at the caller's VALUES, so without a cache VALUES
    // has to outlive every use of the pointer.
    if (r.cache != nullptr) return r.cache->transfer(r.variable, heading, r.froude);
    return read_transfer(r.variable, heading, r.froude, values) ? &values : nullptr;
}

// The moments of QVSMOM (M0, M1, M2) of the response spectra W(J) * A(J) * A(J) that
// QVRSPC forms for K transfer functions over their terms on the grid of one spectrum:
// for each the same operations in the same order as QVSMOM, with what depends on the
// transfer function and the heading alone taken from the terms instead of being formed
// again for every spectrum; the K sums run side by side.
template <std::size_t K>
void moments_on_grid(std::span<const float> w, const response::GridTerms* const* g, Moments* out) {
    // The grid and its half steps are read from the first entry alone, so all K terms and w must
    // belong to one frequency grid. With fewer than two frequencies there is no interval and the
    // moments stay zero.
    const std::size_t n = g[0]->frequencies.size();
    std::array<float, K> m0{}, m1{}, m2{}, sa{}, sb{};
    if (n >= 2) {
        const auto ordinate = [&](std::size_t k, std::size_t i) {
            const float a = g[k]->amplitudes[i];
            // A zero amplitude gives zero without touching w, so an infinite or undefined ordinate
            // there cannot turn the sums into NaN. The product runs from left to right; regrouping
            // it could change the last digits.
            return a != 0.0f ? w[i] * a * a : 0.0f;
        };
        for (std::size_t k = 0; k < K; ++k) sa[k] = ordinate(k, 0);
        const std::vector<float>& half = g[0]->half_step;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const float h = half[i];
            for (std::size_t k = 0; k < K; ++k) {
                sb[k] = ordinate(k, i + 1);
                const response::GridTerms& t = *g[k];
                // Trapezoidal rule: with a step of 0.1, h is 0.05, and ordinates 2 and 4 add 0.05
                // * 6 = 0.3 to m0. The step is taken in wave frequency, while the factors for m1
                // and m2 come from the encounter frequencies.
                m0[k] += h * (sa[k] + sb[k]);
                m1[k] += h * (t.magnitude[i] * sa[k] + t.magnitude[i + 1] * sb[k]);
                m2[k] += h * (t.square[i] * sa[k] + t.square[i + 1] * sb[k]);
                // The right end of this interval is the left end of the next, so each ordinate is
                // formed once per transfer function.
                sa[k] = sb[k];
            }
        }
    }
    for (std::size_t k = 0; k < K; ++k) out[k] = Moments{m0[k], m1[k], m2[k]};
}

// The moments of the headings whose terms are given (null: computed already), four at
// a time.
void moments_on_grids(std::span<const float> w, std::span<const response::GridTerms* const> g,
                      std::span<Moments> out) {
    std::array<const response::GridTerms*, 4> block{};
    // Remembers the position in OUT from which each gathered entry came, because skipped null
    // entries make block positions differ from heading positions.
    std::array<std::size_t, 4> at{};
    std::size_t filled = 0;
    const auto flush = [&] {
        std::array<Moments, 4> m{};
        // A full block goes through the four-wide kernel and a remainder one at a time: six
        // headings give one block of four and two single passes. Both paths do the same operations
        // per heading, so the grouping does not affect the method.
        if (filled == 4) moments_on_grid<4>(w, block.data(), m.data());
        for (std::size_t k = 0; filled < 4 && k < filled; ++k) moments_on_grid<1>(w, block.data() + k, m.data() + k);
        for (std::size_t k = 0; k < filled; ++k) out[at[k]] = m[k];
        filled = 0;
    };
    for (std::size_t i = 0; i < g.size(); ++i) {
        if (g[i] == nullptr) continue;
        block[filled] = g[i];
        at[filled++] = i;
        if (filled == 4) flush();
    }
    // Handles the last one to three headings; when the count was a multiple of four, nothing is
    // left and the call has no effect.
    flush();
}

// The moments of the response at one heading (degrees), or, where the analysis's
// cache holds the transfer function's terms on the spectrum's grid, those terms for
// moments_on_grids (TERMS; OUT is then left). False when the transfer function cannot
// be fetched (reported by the store).
bool heading_terms(const response::SeaStateRequest& r, const response::WaveSpectrum& spectrum, float heading,
                   const response::GridTerms*& terms, Moments& out, std::int32_t& closed_form) {
    // Cleared first, because the callers take a null pointer to mean that OUT holds the moments.
    terms = nullptr;
    response::TransferValues read;
    response::TransferValues* t = transfer_of(r, heading, read);
    if (t == nullptr) return false;
    const std::int32_t n = t->n;
    const std::vector<float>&f = t->f, &re = t->re, &im = t->im;
    const bool closed = response::closed_form_applies(spectrum, f, n);
    // The kept terms serve numerical integration with a squared amplitude, so the closed form and
    // linear responses take the long way below. The size test matters because moments_on_grid
    // indexes the ordinates by the length of the grid.
    if (r.cache != nullptr && !closed && !r.linear && spectrum.ordinates.size() == spectrum.frequencies.size()) {
        terms = &r.cache->terms(*t, spectrum, heading, r.froude);
        return true;
    }
    std::vector<float> amp(static_cast<std::size_t>(std::max(n, 1)));
    // KIND 4 yields the squared modulus for the closed form and KIND 1 the modulus; a linear
    // request gets the real part in either case. The empty spans are harmless to pass because
    // NORESAMPLE returns before they are used.
    RSAMPL(n, 0, false, r.linear, closed ? 4 : 1, true, {}, f, re, im, {}, {}, 0, amp, {});
    if (closed) {
        std::array<float, 3> mom{};
        const std::vector<float>& p = spectrum.parameters;
        QVSPST(n, f, amp, p[1], p[2], p[4], p[5], mom, closed_form);
        out = Moments{mom[0], mom[1], mom[2]};
        return true;
    }
    const std::int32_t ns = static_cast<std::int32_t>(spectrum.frequencies.size());
    std::vector<float> ordinates(static_cast<std::size_t>(ns)), encounter = spectrum.frequencies;
    if (r.linear) {
        QVRSPW(n, f, amp, ns, spectrum.frequencies, spectrum.ordinates, ordinates);
    } else {
        QVRSPC(n, f, amp, ns, spectrum.frequencies, spectrum.ordinates, ordinates);
    }
    // Overwrites the copied wave frequencies with encounter frequencies, so it must run before
    // QVSMOM. The factor turns degrees into radians: 90 becomes about 1.5708.
    RSENCF(ns, r.froude, heading * 0.017453292f, encounter);
    float m0 = 0, m1 = 0, m2 = 0, m4 = 0, hs = 0, tz = 0, eps = 0;
    QVSMOM(ns, spectrum.frequencies, encounter, ordinates, m0, m1, m2, m4, hs, tz, eps);
    // Just the three moments are passed on. The height and period that QVSMOM also returns belong
    // to a single heading and cannot stand for a sum over several, so statistics_of forms them
    // later from the total.
    out = Moments{m0, m1, m2};
    return true;
}

// The moments of the response at one heading (degrees); false as heading_terms.
bool heading_moments(const response::SeaStateRequest& r, const response::WaveSpectrum& spectrum, float heading,
                     Moments& out, std::int32_t& closed_form) {
    const response::GridTerms* terms = nullptr;
    if (!heading_terms(r, spectrum, heading, terms, out, closed_form)) return false;
    if (terms != nullptr) moments_on_grid<1>(spectrum.ordinates, &terms, &out);
    return true;
}

// Turns the summed moments into a height and a period. For m0 = 0.25 and m2 = 1 a non-linear
// response gives 4 * 0.5 = 2 and 2 pi * 0.5 = 3.14; a linear one gives 2 * m0 = 0.5 as its
// significant value.
void statistics_of(const Moments& m, bool linear, response::SeaStateResult& result) {
    result.significant = 0.0f;
    result.mean_period = 0.0f;
    if (std::fabs(m.m0) < kZeroMoment && std::fabs(m.m2) < kZeroMoment) return;
    result.significant = linear ? static_cast<float>(2.0 * m.m0) : m.m0 < 0.0 ? 0.0f : 4.0f * std::sqrt(float(m.m0));
    // The -1 marks a missing second moment, so a zero m2 and moments of opposite sign both end in
    // a period of zero, without a division by zero or the root of a negative number.
    const double ratio = m.m2 != 0.0 ? m.m0 / m.m2 : -1.0;
    result.mean_period = ratio < 0.0 ? 0.0f : kTwoPi * std::sqrt(float(ratio));
}

// The sea states above their curves already reported: the curve and the direction.
struct HeldReport {
    std::string curve;
    float direction;
};
// One list for the whole program, built at first use; it grows with each new pair of curve and
// direction until reset_speed_reduction_reports empties it.
std::vector<HeldReport>& held_reports() {
    static std::vector<HeldReport> r;
    return r;
}

}  // namespace

namespace response {
void reset_speed_reduction_reports() { held_reports().clear(); }

// Heading and Froude number are compared exactly, without a tolerance, so values that differ in
// the last digit are read and kept separately. A failed read is not stored, and the next request
// tries again.
TransferValues* SeaStateCache::transfer(std::string_view variable, float heading, float froude) {
    const auto key = std::tuple{name_key(variable), heading, froude};
    if (const auto at = transfers_.find(key); at != transfers_.end()) return &at->second;
    TransferValues v;
    if (!read_transfer(variable, heading, froude, v)) return nullptr;
    return &transfers_.emplace(key, std::move(v)).first->second;
}

const WaveSpectrum* SeaStateCache::spectrum(std::string_view name) {
    const std::string key = name_key(name);
    if (const auto at = spectra_.find(key); at != spectra_.end()) return &at->second;
    WaveSpectrum s;
    if (!read_spectrum(name, s)) return nullptr;
    return &spectra_.emplace(key, std::move(s)).first->second;
}

void SeaStateCache::keep(const WaveSpectrum& spectrum) {
    spectra_.insert_or_assign(name_key(spectrum.name), spectrum);
    // Replacing an entry can change the frequencies behind an unchanged address. Without this
    // reset grid_of would take the address as proof and return the old grid's number.
    last_spectrum_ = nullptr;
}

// Returns the running number of the spectrum's frequency grid, adding the grid when it is new.
// Spectra with exactly equal frequencies share a number, and so share the terms kept with each
// transfer function. Grids are appended here, so numbers already given out must keep their
// meaning.
std::size_t SeaStateCache::grid_of(const WaveSpectrum& spectrum) {
    // The headings of one sea state ask with one spectrum in turn.
    if (&spectrum == last_spectrum_) return last_grid_;
    std::size_t k = 0;
    while (k < grids_.size() && grids_[k] != spectrum.frequencies) ++k;
    if (k == grids_.size()) grids_.push_back(spectrum.frequencies);
    last_spectrum_ = &spectrum;
    last_grid_ = k;
    return k;
}

const GridTerms& SeaStateCache::terms(TransferValues& values, const WaveSpectrum& spectrum, float heading,
                                      float froude) {
    const std::size_t k = grid_of(spectrum);
    // The slot depends on the grid alone. That is sufficient because transfer() keeps a separate
    // VALUES per heading and Froude number; calling this with another heading for the same VALUES
    // would return the terms of the first.
    if (k < values.grids.size() && values.grids[k]) return *values.grids[k];
    GridTerms g;
    const std::vector<float>& w = spectrum.frequencies;
    const std::int32_t ns = static_cast<std::int32_t>(w.size());
    g.frequencies = w;
    std::vector<float> amplitude(static_cast<std::size_t>(std::max(values.n, 1)));
    RSAMPL(values.n, 0, false, false, 1, true, {}, values.f, values.re, values.im, {}, {}, 0, amplitude, {});
    g.amplitudes.resize(w.size());
    environment::grid_amplitudes(values.n, values.f, amplitude, ns, w, g.amplitudes);
    g.encounter = w;
    RSENCF(ns, froude, heading * 0.017453292f, g.encounter);
    for (const float q : g.encounter) {
        // An encounter frequency can be negative in following seas at speed. The first moment
        // weighs by its magnitude, so such a part adds to the sum instead of cancelling another.
        g.magnitude.push_back(std::fabs(q));
        g.square.push_back(q * q);
    }
    // Has one entry fewer than the grid. Frequencies 0.4 and 0.5 give 0.05, and the absolute value
    // gives the same for a descending grid.
    for (std::size_t i = 0; i + 1 < w.size(); ++i) g.half_step.push_back(std::fabs(w[i + 1] - w[i]) / 2.0f);
    if (values.grids.size() <= k) values.grids.resize(k + 1);
    // Held through a pointer so that the terms keep their address when the list grows; RSSEAS
    // collects such addresses over all headings before it uses them.
    values.grids[k] = std::make_unique<GridTerms>(std::move(g));
    return *values.grids[k];
}

}  // namespace response

void RSSEAS(const response::SeaStateRequest& REQUEST, response::SeaStateResult& RESULT, std::int32_t& STATUS) {
    STATUS = 0;
    RESULT = response::SeaStateResult{};
    response::WaveSpectrum read;
    const response::WaveSpectrum* fetched = REQUEST.cache != nullptr ? REQUEST.cache->spectrum(REQUEST.spectrum)
                                            : read_spectrum(REQUEST.spectrum, read) ? &read
                                                                                    : nullptr;
    if (fetched == nullptr) {
        STATUS = -1;
        return;
    }
    const response::WaveSpectrum& spectrum = *fetched;
    const bool short_crested = trim_trailing(REQUEST.spreading) != "NONE";
    Moments total;
    if (!short_crested) {
        if (!heading_moments(REQUEST, spectrum, REQUEST.main_direction, total, RESULT.closed_form)) {
            STATUS = -1;
            return;
        }
    } else {
        // A short-crested request needs the setup that RSSPRW fills, made for the same list of
        // directions, since the weights are matched to the directions by position.
        if (REQUEST.setup == nullptr) {
            STATUS = -1;
            return;
        }
        const std::int32_t n = static_cast<std::int32_t>(REQUEST.directions.size());
        const std::vector<float> e = response::direction_weights(*REQUEST.setup, n);
        // The moments of every heading that takes part, then their weighted sum in order.
        std::vector<Moments> m(e.size());
        // Null stays for directions without weight and for headings whose moments were formed
        // directly, which is how moments_on_grids knows to leave their entries in m alone.
        std::vector<const response::GridTerms*> terms(e.size(), nullptr);
        for (std::size_t i = 0; i < e.size(); ++i) {
            // Directions without weight are not fetched, so a transfer function missing there does
            // not fail the sea state.
            if (e[i] == 0.0f) continue;
            if (!heading_terms(REQUEST, spectrum, REQUEST.directions[i], terms[i], m[i], RESULT.closed_form)) {
                STATUS = -1;
                return;
            }
        }
        moments_on_grids(spectrum.ordinates, terms, m);
        for (std::size_t i = 0; i < e.size(); ++i) {
            if (e[i] == 0.0f) continue;
            // The weights apply to the moments, not to the heights. Two headings of weight 0.5
            // with m0 of 1 and 3 give m0 = 2 and a height of 5.66, whereas averaging their heights
            // of 4 and 6.93 would give 5.46.
            total.m0 += e[i] * m[i].m0;
            total.m1 += e[i] * m[i].m1;
            total.m2 += e[i] * m[i].m2;
        }
    }
    statistics_of(total, REQUEST.linear, RESULT);
}

void RSAMPL(std::int32_t N, std::int32_t NGRID, bool REVERSE, bool REALFLAG, std::int32_t KIND, bool NORESAMPLE,
            std::span<const float> GRID, std::span<const float> FREQ, std::span<const float> RE,
            std::span<const float> IM, std::span<const float> EXTRA1, std::span<const float> EXTRA2,
            std::int32_t BLOCKLEN, std::span<float> AMP, std::span<float> BLOCKS) {
    const std::size_t n = static_cast<std::size_t>(std::max(N, 0));
    for (std::size_t i = 0; i < n; ++i) {
        const double re = RE[i], im = IM[i];
        // REALFLAG takes precedence over KIND. For the parts 3 and 4 it gives 3; otherwise KIND 4
        // gives 25 and the other kinds 5. The squares are formed in double and rounded once on
        // storing.
        const double v = REALFLAG ? re : KIND == 4 ? re * re + im * im : std::sqrt(re * re + im * im);
        AMP[REVERSE ? n - 1 - i : i] = static_cast<float>(v);
    }
    if (NORESAMPLE) return;
    const std::size_t block = static_cast<std::size_t>(std::max(BLOCKLEN, 0));
    const std::array<std::span<const float>, 4> arrays{RE, IM, EXTRA1, EXTRA2};
    for (std::size_t a = 0; a < arrays.size(); ++a) {
        // BLOCKS holds four consecutive stretches of BLOCKLEN values, in the order of the array
        // list, so it needs room for four times BLOCKLEN. With a length of 50 the third array
        // starts at index 100.
        std::span<float> out = BLOCKS.subspan(a * block, block);
        if (KIND == 4) {
            for (std::size_t i = 0; i < n && i < block; ++i) out[REVERSE ? n - 1 - i : i] = arrays[a][i];
        } else {
            QVRSPL(N, FREQ, arrays[a], NGRID, GRID, out);
        }
    }
}

// Takes the first listed curve that covers the direction and reaches HS, reads a Froude number
// from it, and then finds the two neighbours in FROUDES with an interpolation weight. Hs values
// and FROUDES are searched for the first value not below the target, so both must ascend.
void RSFRRD(float MAINDIR, float HS, std::span<const float> FROUDES, std::int32_t NFROUDE,
            response::SpeedReduction& OUT, std::int32_t& STATUS) {
    STATUS = 0;
    OUT = response::SpeedReduction{};
    float tolerance = 0.005f;
    HXGERC("TOLER DIR DEG", tolerance);
    response::DirectoryBracket bracket;
    if (bracket.switch_to(1) != 0) {
        STATUS = -1;
        return;
    }
    std::vector<std::string> curves(10000, std::string(8, ' '));
    std::int32_t ncurves = 0;
    RSLNAM("SPD.NAM", " ", static_cast<std::int32_t>(curves.size()), ncurves, curves);
    std::string held;
    std::vector<float> held_hs, held_fro;
    float froude = 0.0f;
    bool found = false;
    for (std::int32_t c = 0; c < ncurves && !found; ++c) {
        const std::string& name = curves[static_cast<std::size_t>(c)];
        std::vector<float> dirs(response::kMaxEntries);
        std::int32_t n = response::kMaxEntries, st = 0;
        RSSPCF("GET", name, n, dirs, st);
        // A curve that cannot be read, or one for other directions, is passed over; failure is
        // decided after the whole list has been tried.
        if (st != 0) continue;
        if (QVFTOL(MAINDIR, dirs, n, tolerance) < 0) continue;
        std::string text(3 * 72, ' ');
        std::vector<float> hs(201), fro(201);
        std::int32_t points = 0;
        RSSPDA("GET", name, text, points, hs, fro, st);
        if (st != 0 || points < 1) continue;
        const auto at = std::find_if(hs.begin(), hs.begin() + points, [&](float h) { return h >= HS; });
        if (at == hs.begin() + points) {
            // A curve that ends below HS is just a fallback. The first such curve is kept and the
            // search goes on, because a later one for the same direction may reach HS.
            if (held.empty()) {
                held = name;
                held_hs.assign(hs.begin(), hs.begin() + points);
                held_fro.assign(fro.begin(), fro.begin() + points);
            }
            continue;
        }
        const std::size_t b = static_cast<std::size_t>(at - hs.begin());
        // Linear between the points around HS: from (4, 0.2) to (6, 0.1), an HS of 5 gives 0.15.
        // Below the first point its value holds. The divisor is positive because the search
        // stopped at b, so hs[b - 1] < HS <= hs[b].
        froude = b == 0 ? fro[0] : fro[b - 1] + (fro[b] - fro[b - 1]) * (HS - hs[b - 1]) / (hs[b] - hs[b - 1]);
        found = true;
    }
    if (!found && held.empty()) {
        MSGPUT("No speed-reduction curve is assigned to the wave direction $$$$G$$$");
        MSIREA(MAINDIR);
        MSGUSE(2);
        STATUS = -1;
        return;
    }
    if (!found) {
        // Above the curve's last Hs the speed stays that of its last point.
        froude = held_fro.back();
        OUT.held = 1;
        auto& reports = held_reports();
        // HS is not part of the comparison, so a second, higher sea state on the same curve and
        // direction gives no further message, though OUT.held is still set.
        const bool reported = std::any_of(reports.begin(), reports.end(), [&](const HeldReport& r) {
            return r.curve == held && std::fabs(r.direction - MAINDIR) <= tolerance;
        });
        if (!reported) {
            reports.push_back({held, MAINDIR});
            MSGPUT("Hs = $$$$G$$$ lies above the last Hs of speed-reduction curve $$$$$$$$");
            MSIREA(HS);
            MSITXT(held);
            MSGPUT("for wave direction $$$$G$$$: its last Froude number $$$$G$$$ is used");
            MSIREA(MAINDIR);
            MSIREA(froude);
            MSGUSE(1);
        }
    }
    const std::int32_t n = std::clamp<std::int32_t>(NFROUDE, 0, static_cast<std::int32_t>(FROUDES.size()));
    if (n < 1) return;
    const auto first_at_or_above = std::find_if(FROUDES.begin(), FROUDES.begin() + n, [&](float f) { return f >= froude; });
    // Counts from 1 and becomes n + 1 when every listed number lies below the target. For 0, 0.1,
    // 0.2 and a target of 0.15 it is 3, giving neighbours 0.1 and 0.2 and a weight of 0.5.
    const std::int32_t c = static_cast<std::int32_t>(first_at_or_above - FROUDES.begin()) + 1;
    // Outside the listed range the nearest end is used for both neighbours; nothing is
    // extrapolated.
    if (n == 1 || c == 1) {
        OUT.froude_low = OUT.froude_high = FROUDES[0];
    } else if (c > n) {
        OUT.froude_low = OUT.froude_high = FROUDES[static_cast<std::size_t>(n - 1)];
    } else {
        OUT.froude_low = FROUDES[static_cast<std::size_t>(c - 2)];
        OUT.froude_high = FROUDES[static_cast<std::size_t>(c - 1)];
        OUT.weight = (froude - OUT.froude_low) / (OUT.froude_high - OUT.froude_low);
    }
}

void RSSRED(const response::SeaStateRequest& REQUEST, float HS, std::span<const float> FROUDES,
            std::int32_t NFROUDE, response::SeaStateResult& RESULT, std::int32_t& STATUS) {
    RESULT = response::SeaStateResult{};
    response::SpeedReduction reduced;
    RSFRRD(REQUEST.main_direction, HS, FROUDES, NFROUDE, reduced, STATUS);
    if (STATUS != 0) return;
    // Works on a copy so that the Froude number can change while the caller's request stays as it
    // was; the cache pointer is copied too, so both evaluations share what has been read.
    response::SeaStateRequest at = REQUEST;
    at.froude = reduced.froude_low;
    response::SeaStateResult low, high;
    RSSEAS(at, low, STATUS);
    if (STATUS != 0) return;
    // When both neighbours are equal this saves the second evaluation, and the differences below
    // vanish whatever the weight.
    high = low;
    if (reduced.froude_high != reduced.froude_low) {
        at.froude = reduced.froude_high;
        RSSEAS(at, high, STATUS);
        if (STATUS != 0) return;
    }
    const float w = reduced.weight;
    RESULT.closed_form = low.closed_form != 0 ? low.closed_form : high.closed_form;
    // Interpolates the finished statistics, not the moments: periods of 8 and 10 with a weight of
    // 0.25 give 8.5.
    RESULT.mean_period = low.mean_period + w * (high.mean_period - low.mean_period);
    RESULT.significant = low.significant + w * (high.significant - low.significant);
}

void REDSPD(std::int32_t IHDG, std::int32_t IWPER, std::int32_t NPAR, float ACTLPP, float HSG,
            std::span<const float>, std::span<const float>, float, float, std::span<float> PARSTD, float& PERIOD) {
    for (std::size_t k = 0; k < 3 && k < PARSTD.size(); ++k) PARSTD[k] = 0.0f;
    PERIOD = 0.0f;
    MSGPUT("ERROR IN INPUT TO S/R REDSPD");
    // The chain stops at the first argument out of range, so IHDG = 0 together with IWPER = 80
    // names IHDG alone.
    if (IHDG < 1 || IHDG > 36) {
        MSGPUT("IHDG = $$$");
        MSIINT(IHDG);
    } else if (IWPER < 1 || IWPER > 75) {
        MSGPUT("IWPER = $$$");
        MSIINT(IWPER);
    } else if (NPAR < 1 || NPAR > 3) {
        MSGPUT("NPAR = $$$");
        MSIINT(NPAR);
    } else if (ACTLPP < 1.0e-4f) {
        MSGPUT("ACTLPP = $$$$$$G$$$");
        MSIREA(ACTLPP);
    } else if (HSG < 1.0e-4f) {
        MSGPUT("HSG = $$$$$$G$$$");
        MSIREA(HSG);
    } else {
        MSGPUT("SPFAC = $$$$$$G$$$");
        MSIREA(0.0f);
    }
    MSGUSE(2);
}

void RSCTIT(std::string_view TEXT1, std::string_view TEXT2, float DIR, std::string_view TEXT3,
            std::string_view TEXT4, std::string_view TEXT5, std::int32_t FROUDEINDEX, std::span<char> TITLE) {
    char direction[16], froude[16] = "";
    // Rounds to whole degrees with halves away from zero, so 22.5 appears as 23.
    std::snprintf(direction, sizeof direction, "%ld", std::lround(double(DIR)));
    // Without forward speed the text stays empty, and the layout receives no Froude index.
    if (response::has_forward_speed()) std::snprintf(froude, sizeof froude, "%d", static_cast<int>(FROUDEINDEX));
    services::copy_padded(TITLE, response::title_layout(TEXT1, TEXT2, direction, froude, TEXT3, TEXT4, TEXT5,
                                                        TITLE.size()));
}
