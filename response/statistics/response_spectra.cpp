// response/statistics/response_spectra.cpp
//
// RSCRSP: the loops over Froude numbers, wave spectra and main directions, the
// contributing headings of each combination, and the stored records.
#include "response/statistics/response_spectra.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "environment/library/spectral_statistics.hpp"
#include "environment/library/spectrum_moments.hpp"
#include "environment/library/text_helpers.hpp"
#include "response/statistics/data_set_settings.hpp"
#include "response/statistics/result_records.hpp"
#include "response/statistics/sea_state_kernels.hpp"
#include "response/statistics/spectrum_kernel.hpp"
#include "response/statistics/wave_spectra.hpp"
#include "response/stores/store_support.hpp"
#include "response/stores/transfer_functions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"

namespace {

using services::trim_trailing;

constexpr double kTwoPi = 6.283185307179586;
// Serves in finish to recognise a response without energy, and in normalised_cross as the product
// of variances that must be exceeded before it is divided by.
constexpr double kZero = 1.0e-15;
constexpr float kWeightFloor = 1.0e-6f;

// A response variable: its control data and lists.
struct Variable {
    std::string name, type;
    float depth = 0.0f;
    std::vector<float> directions, froudes;
    // The type sits in a field padded with blanks to 16 characters, so it is trimmed before the
    // comparison.
    bool drift() const {
        const std::string_view t = trim_trailing(type);
        return t == "DRIFT-FORCE" || t == "MEAN-DRIFT-FORCE";
    }
};

// Reads the control data first and the lists second, and stops at the first non-zero status. The
// variable may then be partly filled, so it is usable only after a true result.
bool read_variable(std::string_view name, Variable& v) {
    v.name = response::name_key(name);
    v.type.assign(16, ' ');
    std::string text(3 * 72, ' ');
    std::int32_t cpx = 0, status = 0;
    RSTRCA("GET", v.name, v.type, text, cpx, v.depth, status);
    if (status != 0) return false;
    std::vector<float> dirs(response::kMaxEntries), froudes(10000);
    std::int32_t nd = 0, nf = 0;
    RSTRIX(v.name, nd, dirs, nf, froudes, status);
    if (status != 0) return false;
    // The buffers handed to RSTRIX have a fixed size, so just the first nd and nf entries are
    // kept. The sizes of the two lists later drive the loops and the comparison of two variables.
    v.directions.assign(dirs.begin(), dirs.begin() + nd);
    v.froudes.assign(froudes.begin(), froudes.begin() + nf);
    return true;
}

// n counts the points in use. The vectors keep the full buffer length that fetch_values gives
// them, so the last frequency is f[n - 1] and not f.back().
struct Values {
    std::vector<float> f, re, im;
    std::int32_t n = 0;
};

bool fetch_values(std::string_view name, float heading, float froude, Values& v) {
    v.f.assign(response::kFirstOrderValues, 0.0f);
    v.re = v.f;
    v.im = v.f;
    std::int32_t status = 0;
    RSTRDF(name, heading, froude, v.n, v.f, v.re, v.im, status);
    return status == 0;
}

// The statistics of positions 2 to 8 (index 0 to 6).
using Statistics = std::array<double, 7>;

// Positions 6 to 8 from m0, m1, m2 (the closed form and the short-crested sums).
void finish(Statistics& p) {
    // Worked example: m0 = 4, m1 = 4, m2 = 5 give 4 * 2 = 8 at index 4, 2 pi * sqrt(0.8) = 5.62 at
    // index 5 and sqrt(1 - 16 / 20) = 0.447 at index 6. Index 3 is left as the caller set it.
    const double m0 = p[0], m1 = p[1], m2 = p[2];
    p[4] = p[5] = p[6] = 0.0;
    // With m0 and m2 both practically zero the three derived values stay 0 instead of becoming
    // ratios of rounding noise.
    if (std::fabs(m0) < kZero && std::fabs(m2) < kZero) return;
    p[4] = m0 < 0.0 ? 0.0 : 4.0 * std::sqrt(m0);
    if (m2 != 0.0 && m0 / m2 >= 0.0) p[5] = kTwoPi * std::sqrt(m0 / m2);
    // Rounding can push r slightly below 0 for a very narrow spectrum, and the root would then be
    // NaN, which store_result_record refuses.
    if (m0 * m2 != 0.0) {
        const double r = 1.0 - m1 * m1 / (m0 * m2);
        p[6] = r < 0.0 ? 0.0 : std::sqrt(r);
    }
}

double normalised_cross(double m0xy, double m0x, double m0y) {
    // Example: variances 4 and 9 with a covariance of 3 give 3 / sqrt(36) = 0.5. If one variable
    // has no response the result is 0 rather than a division by zero.
    return m0x * m0y > kZero ? m0xy / std::sqrt(m0x * m0y) : 0.0;
}

// The moments m0, m1, m2 of a response table (F, H) of N points under the gamma
// spectrum, in closed form.
std::array<float, 3> closed_moments(const response::WaveSpectrum& s, const Values& v, std::span<const float> h) {
    std::array<float, 3> mom{};
    std::int32_t status = 0;
    const std::vector<float>& p = s.parameters;
    QVSPST(v.n, v.f, h, p[1], p[2], p[4], p[5], mom, status);
    return mom;
}

// The trapezoid moments of ordinates at the spectrum's frequencies over the encounter
// frequencies: m0, m1, m2, m4, Hs, Tz, bandwidth.
Statistics trapezoid(std::span<const float> f, std::span<const float> encounter, std::span<const float> s) {
    float m0 = 0, m1 = 0, m2 = 0, m4 = 0, hs = 0, tz = 0, eps = 0;
    QVSMOM(static_cast<std::int32_t>(f.size()), f, encounter, s, m0, m1, m2, m4, hs, tz, eps);
    return {m0, m1, m2, m4, hs, tz, eps};
}

// The trapezoid weights of headings over the full circle (degrees).
std::vector<float> circle_weights(const std::vector<float>& h) {
    const std::size_t n = h.size();
    // A list of one heading keeps the full weight 1, since it has no neighbours to measure a
    // sector from.
    std::vector<float> w(n, 1.0f);
    if (n < 2) return w;
    // Each heading owns half the gap to either neighbour, and the first and last are neighbours
    // across 360 degrees. For 0, 90, 180, 270 the first weight is (90 + 360 - 270) / 2 / 360 =
    // 0.25. The list must ascend; the weights then sum to 1.
    w[0] = (h[1] + 360.0f - h[n - 1]) * 0.5f / 360.0f;
    for (std::size_t i = 1; i + 1 < n; ++i) w[i] = (h[i + 1] - h[i - 1]) * 0.5f / 360.0f;
    w[n - 1] = (h[0] + 360.0f - h[n - 2]) * 0.5f / 360.0f;
    return w;
}

void warn_few_headings() {
    MSGPUT("WARNING: For the current response variable,");
    MSGPUT("the no. of contributing headings ");
    MSGPUT("is smaller than expected! ");
    MSGPUT("Available headings are NOT symmetrical w.r.t. the main heading of concern.");
    MSGUSE(1);
}

void warn_range(std::string_view spectrum) {
    MSGPUT("Frequency range of wavespectrum:");
    MSGADD(1, trim_trailing(spectrum));
    MSGADD(0, " is not consistent with frequency range");
    MSGPUT("of transfer function ");
    MSGUSE(1);
}

// The work of one call.
struct Call {
    // The settings and running state that one RSCRSP call shares with its combinations. The
    // counter holds the number of the last stored record and moves on only after a successful
    // store.
    std::int32_t option = 1;
    Variable first, second;
    std::string spreading;
    float tolerance = 0.005f;
    std::int32_t expected = 1;  // headings expected to contribute to a short-crested sea
    std::int32_t counter = 0;
    response::CreatedReport report{"response spectrum"};
};

// One heading's statistics and ordinates (at the spectrum's frequencies).
bool heading_result(Call& c, response::WaveSpectrum& s, float heading, float froude, bool& spectrum_found,
                    bool& range_warned, Statistics& p, std::vector<float>& ordinates, std::vector<float>& frequencies) {
    // Returning false means that transfer function values could not be read, which ends the whole
    // call. A spectrum without ordinates returns true with spectrum_found cleared, so that the
    // caller can drop just that spectrum.
    Values v1, v2;
    if (!fetch_values(c.first.name, heading, froude, v1)) return false;
    if (c.option == 2 && !fetch_values(c.second.name, heading, froude, v2)) return false;
    // A directional spectrum has ordinates of its own for each heading and is read again here.
    // Another spectrum is read once, and its ordinates stay in s for the following headings and
    // main directions.
    if ((s.directional || s.frequencies.empty()) && !response::fetch_ordinates(s, heading)) {
        spectrum_found = false;
        return true;
    }
    const std::size_t ns = s.frequencies.size();
    // A cross spectrum takes the closed form only if both variables qualify, because its three
    // moments are formed by one method and then divided by one another.
    const bool closed = response::closed_form_applies(s, v1.f, v1.n) &&
                        (c.option == 1 || response::closed_form_applies(s, v2.f, v2.n));
    // Compares the two ends of the frequency ranges with a margin of 0.01: a spectrum from 0.20 to
    // 2.00 against a transfer function from 0.25 to 2.00 gives the warning. It is issued at most
    // once per combination, and the calculation goes on.
    if (!s.gamma() && !range_warned && v1.n > 0 &&
        (std::fabs(s.frequencies.front() - v1.f.front()) > 0.01f ||
         std::fabs(s.frequencies.back() - v1.f[static_cast<std::size_t>(v1.n - 1)]) > 0.01f)) {
        warn_range(s.name);
        range_warned = true;
    }
    // The transfer functions at the spectrum's frequencies, and the kernel.
    std::vector<float> re1(ns), im1(ns), re2(ns), im2(ns), out(ns), a1(ns), a2(ns), spec = s.ordinates;
    const std::int32_t n = static_cast<std::int32_t>(ns);
    // The transfer functions are brought to the spectrum's frequencies, so the kernel can combine
    // them with the ordinates point by point.
    response::transfer_on(v1.n, v1.f, v1.re, v1.im, n, s.frequencies, re1, im1);
    if (c.option == 2) response::transfer_on(v2.n, v2.f, v2.re, v2.im, n, s.frequencies, re2, im2);
    // A user-tabulated spectrum reaches the kernel as the square roots of its ordinates.
    const std::int32_t roots = s.user() ? 1 : 0;
    // The roots are taken in the local copy, because s is used again for the next heading and a
    // second root would spoil it. Negative ordinates are raised to 0 first to avoid NaN.
    if (roots != 0)
        for (float& o : spec) o = std::sqrt(std::max(o, 0.0f));
    RSRSPK(n, c.option, 0, roots, re1, im1, re2, im2, spec, out);
    // The stored spectrum stays on the wave frequencies. Encounter frequencies serve just the
    // trapezoid moments, so Froude number and heading do not shift the record's abscissae.
    frequencies = s.frequencies;
    ordinates = out;
    std::vector<float> encounter = s.frequencies;
    // The factor turns the heading from degrees into radians, for example 90 into 1.5708.
    RSENCF(n, froude, heading * 0.017453292f, encounter);
    if (c.option == 1) {
        if (closed) {
            std::vector<float> h(static_cast<std::size_t>(v1.n));
            // The squared magnitude of the complex transfer function, at the transfer function's
            // own frequencies and not at those of the spectrum.
            for (std::size_t i = 0; i < h.size(); ++i) h[i] = v1.re[i] * v1.re[i] + v1.im[i] * v1.im[i];
            const std::array<float, 3> m = closed_moments(s, v1, h);
            // The closed form yields three moments, so the place of m4 holds 0. finish then
            // derives the last three positions from m0, m1 and m2.
            p = {m[0], m[1], m[2], 0.0, 0.0, 0.0, 0.0};
            finish(p);
        } else {
            p = trapezoid(s.frequencies, encounter, out);
        }
        return true;
    }
    // Cross spectrum: the co-spectrum's m0 and those of the two variables.
    double m0xy = 0, m0x = 0, m0y = 0;
    if (closed) {
        std::vector<float> hx(static_cast<std::size_t>(v1.n)), hy(hx.size()), hxy(hx.size());
        for (std::size_t i = 0; i < hx.size(); ++i) {
            hx[i] = v1.re[i] * v1.re[i] + v1.im[i] * v1.im[i];
            hy[i] = v2.re[i] * v2.re[i] + v2.im[i] * v2.im[i];
            // The real part of the first transfer function times the conjugate of the second: the
            // part in phase. Responses 90 degrees apart, such as (1, 0) and (0, 1), give 0.
            hxy[i] = v1.re[i] * v2.re[i] + v1.im[i] * v2.im[i];
        }
        m0x = closed_moments(s, v1, hx)[0];
        m0y = closed_moments(s, v1, hy)[0];
        m0xy = closed_moments(s, v1, hxy)[0];
    } else {
        // Passing one variable twice with option 1 gives its auto spectrum, whose m0 is the
        // variance needed to normalise the covariance.
        RSRSPK(n, 1, 0, roots, re1, im1, re1, im1, spec, a1);
        RSRSPK(n, 1, 0, roots, re2, im2, re2, im2, spec, a2);
        m0xy = trapezoid(s.frequencies, encounter, out)[0];
        m0x = trapezoid(s.frequencies, encounter, a1)[0];
        m0y = trapezoid(s.frequencies, encounter, a2)[0];
    }
    // The two variances travel along at index 2 and 3 so that combination can sum them over
    // headings and normalise again afterwards.
    p = {m0xy, normalised_cross(m0xy, m0x, m0y), m0x, m0y, 0.0, 0.0, 0.0};
    return true;
}

// kSkipped goes on with the next main direction and kNextSpectrum with the next wave spectrum.
// kFailed and kFull both end the call with STATUS -1, and kFull also pins the counter at its
// maximum.
enum class Outcome { kStored, kSkipped, kNextSpectrum, kFailed, kFull };

// One combination of Froude number, wave spectrum and main direction.
Outcome combination(Call& c, response::WaveSpectrum& s, float main, float froude) {
    // Three cases choose the headings and their weights: a directional spectrum, a spreading
    // function, or a single heading. The loop below then treats them alike.
    const bool short_crested = trim_trailing(c.spreading) != "NONE";
    const std::int32_t ndir = static_cast<std::int32_t>(c.first.directions.size());
    std::vector<float> headings, weights;
    if (s.directional) {
        // The main direction must match a listed heading, but the sum runs over the whole list
        // with circle weights. Here it otherwise enters just the description of the record.
        if (QVFTOL(main, c.first.directions, ndir, c.tolerance) < 0) return Outcome::kSkipped;
        headings = c.first.directions;
        weights = circle_weights(headings);
    } else if (short_crested) {
        response::SpreadingSetup setup;
        std::int32_t status = 0;
        RSSPRW(main, ndir, c.first.directions, c.spreading, setup, status, true);
        if (status != 0) return Outcome::kFailed;
        // The setup is passed along because a cosine spreading on a half-circle list also accepts
        // a main direction whose opposite heading is listed.
        if (!response::main_direction_covered(main, c.first.directions, ndir, c.tolerance, &setup))
            return Outcome::kSkipped;
        headings = c.first.directions;
        weights = response::direction_weights(setup, ndir);
        // Counts the headings that really contribute, mirrored ones included. Too few give a
        // warning, and the spectrum is still created.
        const auto counted = std::count_if(setup.weights.begin(), setup.weights.end(),
                                           [](float w) { return w > kWeightFloor; });
        if (counted < c.expected) warn_few_headings();
    } else {
        const std::int32_t matched = QVFTOL(main, c.first.directions, ndir, c.tolerance);
        if (matched < 0) return Outcome::kSkipped;
        // QVFTOL gives a position counted from 1. The listed heading replaces the requested one,
        // so that the later reads use the value the store knows.
        headings = {c.first.directions[static_cast<std::size_t>(matched - 1)]};
        weights = {1.0f};
    }
    const bool summed = s.directional || short_crested;
    Statistics total{};
    std::vector<float> frequencies, ordinates;
    bool found = true, range_warned = false;
    for (std::size_t i = 0; i < headings.size(); ++i) {
        // Written as a negated test so that a weight that is NaN is passed over as well as zero
        // and negative ones.
        if (!(weights[i] > 0.0f)) continue;
        Statistics p{};
        std::vector<float> f, o;
        if (!heading_result(c, s, headings[i], froude, found, range_warned, p, o, f)) return Outcome::kFailed;
        if (!found) return Outcome::kNextSpectrum;
        // The first contributing heading fixes the frequency axis of the sum. Ordinates of later
        // headings on another axis are interpolated onto it before they are added.
        if (frequencies.empty()) {
            frequencies = f;
            ordinates.assign(f.size(), 0.0f);
        }
        if (f != frequencies) {
            std::vector<float> on(frequencies.size());
            QVRSPL(static_cast<std::int32_t>(f.size()), f, o, static_cast<std::int32_t>(frequencies.size()), frequencies,
                   on);
            o = on;
        }
        for (std::size_t k = 0; k < ordinates.size(); ++k) ordinates[k] += weights[i] * o[k];
        // Just the first four positions may be added, being moments or, in a cross spectrum, the
        // variances. The derived values are not additive and are formed again from the sums.
        for (std::size_t k = 0; k < 4; ++k) total[k] += weights[i] * p[k];
        // For a single heading the statistics are taken over whole, so the values that trapezoid
        // derived at index 4 to 6 survive.
        if (!summed) total = p;
    }
    // No heading had a positive weight, so there is nothing to store and the main direction is
    // reported like one that is not covered.
    if (frequencies.empty()) return Outcome::kSkipped;
    if (summed) {
        if (c.option == 1) {
            finish(total);
        } else {
            // Replaces the weighted sum of coefficients by the coefficient of the summed moments.
            total[1] = normalised_cross(total[0], total[2], total[3]);
            total[4] = total[5] = total[6] = 0.0;
        }
    }
    // The record.
    std::array<char, 72> text{};
    RSDTXT(c.first.name, c.option == 2 ? c.second.name : "", main, s.name, "", c.spreading, froude, text);
    const std::string description(text.data(), text.size());
    // Number 99999 can still be given out. With the counter at 99999 the next number would be
    // 100000, and the combination is refused before a name is made.
    if (c.counter + 1 > response::kMaxResultRecords) {
        MSGPUT("Warning: Total number of response spectrum ");
        MSGPUT("cannot be more than 99999");
        MSGUSE(2);
        MSGPUT("Response");
        MSGADD(1, "spectrum");
        MSGADD(1, "using:");
        MSGADD(1, trim_trailing(description));
        MSGADD(1, "is not created");
        MSGUSE(0);
        return Outcome::kFull;
    }
    std::array<char, 8> name{};
    std::int32_t status = 0;
    RGENAM(c.option == 1 ? 5 : 4, c.counter + 1, name, status);
    if (status != 0) return Outcome::kFailed;
    response::ResultRecord r;
    r.name.assign(name.data(), name.size());
    r.type = c.option == 1 ? "RES-SPC-AUTO" : "RES-SPC-CROSS";
    r.text = description;
    r.x_label = "Angular Frequency (rad/s)";
    r.y_label = "Energy density ((l**2)*s)";
    r.parameters.assign(10, 0.0f);
    r.parameters[0] = static_cast<float>(frequencies.size());
    // Index 0 of the parameters is the number of frequencies, so the seven statistics move up by
    // one and fill 1 to 7, ahead of depth and Froude number.
    for (std::size_t k = 0; k < total.size(); ++k) r.parameters[k + 1] = static_cast<float>(total[k]);
    r.parameters[8] = c.first.depth;
    r.parameters[9] = froude;
    // The record holds views of these two local vectors, not copies. They must stay unchanged and
    // alive until store_result_record returns.
    r.abscissae = frequencies;
    r.ordinates = ordinates;
    // These names serve the message about numbers that are not finite. The cross list stops after
    // five, and later parameters are then named by their position. Being static, the arrays
    // outlive the view kept in the record.
    static constexpr std::string_view kAuto[] = {"frequencies", "Moment0", "Moment1", "Moment2", "Moment4",
                                                 "Response", "RespTz", "bandwidth", "depth", "Froude number"};
    static constexpr std::string_view kCross[] = {"frequencies", "CoVariance", "CorCoeff", "Moment01", "Moment02"};
    r.what = c.option == 1 ? "Response spectrum" : "Response cross spectrum";
    if (c.option == 1) r.parameter_names = kAuto;
    else r.parameter_names = kCross;
    if (!response::store_result_record(r)) return Outcome::kFailed;
    // Counted after the store has succeeded, so a failed record uses up no number.
    ++c.counter;
    c.report.add(c.counter, description);
    return Outcome::kStored;
}

// Compares the lists position by position, so the same headings in another order count as
// different. The sizes are checked first because the loops index both lists by the length of the
// first.
bool same_lists(const Variable& a, const Variable& b, float dir_tol, float froude_tol) {
    if (a.directions.size() != b.directions.size() || a.froudes.size() != b.froudes.size()) return false;
    for (std::size_t i = 0; i < a.directions.size(); ++i)
        if (std::fabs(a.directions[i] - b.directions[i]) > dir_tol) return false;
    for (std::size_t i = 0; i < a.froudes.size(); ++i)
        if (std::fabs(a.froudes[i] - b.froudes[i]) > froude_tol) return false;
    return true;
}

}  // namespace

void RSCRSP(std::int32_t OPTION, std::string_view NAME1, std::string_view NAME2, std::int32_t NDIR,
            std::int32_t NSPEC, std::span<const float> DIRS, std::span<const std::string> SPECTRA,
            std::string_view SPREADING, std::int32_t& STATUS, std::vector<float>* LACKING) {
    STATUS = 0;
    if (LACKING != nullptr) LACKING->clear();
    if (OPTION != 1 && OPTION != 2) {
        MSGPUT("RSCRSP called with illegal IOPT:");
        MSGINT(1, OPTION);
        MSGUSE(2);
        STATUS = -1;
        return;
    }
    Call c;
    c.option = OPTION;
    c.report = response::CreatedReport(OPTION == 1 ? "response spectrum" : "response co spectrum");
    const std::string_view counter_key = OPTION == 1 ? "MAX_RE_SPEC" : "MAX_CO_SPEC";
    // The directory is noted once, so that the counter is read from and written back to the same
    // place.
    const std::int32_t directory = response::current_directory();
    c.counter = response::data_set_integer(counter_key, directory, 0);
    const response::MatchTolerances tol = response::match_tolerances();
    c.tolerance = tol.direction;
    c.spreading = response::name_key(SPREADING);
    if (trim_trailing(c.spreading) != "NONE" && !response::spreading_exists(c.spreading)) {
        STATUS = -1;
        return;
    }
    if (!read_variable(NAME1, c.first)) {
        STATUS = -1;
        return;
    }
    // STATUS stays 0 here, and the return comes before the counter is touched.
    if (c.first.drift()) {
        MSGPUT("Cannot create response spectrum for drift forces");
        MSGUSE(0);
        return;
    }
    if (OPTION == 2) {
        if (!read_variable(NAME2, c.second)) {
            STATUS = -1;
            return;
        }
        if (c.second.drift()) {
            MSGPUT("Cannot create response spectrum for drift forces");
            MSGUSE(0);
            return;
        }
        // Needed because heading_result reads the second variable with the headings and Froude
        // numbers of the first.
        if (!same_lists(c.first, c.second, tol.direction, tol.froude)) {
            MSGPUT("Directions and Froude numbers must be");
            MSGPUT("identical for the two response variables.");
            MSGPUT("Cannot create response co-spectrum from");
            MSGADD(1, trim_trailing(c.first.name));
            MSGADD(1, "and");
            MSGADD(1, trim_trailing(c.second.name));
            MSGUSE(2);
            STATUS = -1;
            return;
        }
    }
    const std::vector<float>& d = c.first.directions;
    if (d.size() >= 2) {
        const float span = std::fabs(d.back() - d.front());
        // The headings expected within 90 degrees on both sides of the main direction. For 0 to
        // 180 in steps of 30, the mean step is 180 / 6 = 30 and the result 180 / 30 + 1 = 7. A
        // single heading, or a span of 0, leaves the default 1.
        if (span > 0.0f) c.expected = static_cast<std::int32_t>(std::lround(180.0f / (span / float(d.size() - 1)))) + 1;
    }
    // A negative count becomes 0 and one beyond the data is cut to its size, so the loops cannot
    // index outside the spans.
    const std::int32_t ndir = std::clamp<std::int32_t>(NDIR, 0, static_cast<std::int32_t>(DIRS.size()));
    const std::int32_t nspec = std::clamp<std::int32_t>(NSPEC, 0, static_cast<std::int32_t>(SPECTRA.size()));
    bool failed = false;
    for (std::size_t f = 0; f < c.first.froudes.size() && !failed; ++f) {
        for (std::int32_t k = 0; k < nspec && !failed; ++k) {
            // The object lives through the loop over main directions, which lets a spectrum
            // without directions keep the ordinates read for the first of them.
            response::WaveSpectrum spectrum;
            // A spectrum that cannot be fetched is passed over without setting STATUS, and the
            // next one is tried.
            if (!response::fetch_spectrum(SPECTRA[static_cast<std::size_t>(k)], true, spectrum)) continue;
            for (std::int32_t m = 0; m < ndir; ++m) {
                const float main = DIRS[static_cast<std::size_t>(m)];
                const Outcome o = combination(c, spectrum, main, c.first.froudes[f]);
                // The same direction can be skipped again for another spectrum or Froude number,
                // so it is entered once.
                if (o == Outcome::kSkipped && LACKING != nullptr &&
                    std::find(LACKING->begin(), LACKING->end(), main) == LACKING->end())
                    LACKING->push_back(main);
                if (o == Outcome::kNextSpectrum) break;
                if (o == Outcome::kFailed || o == Outcome::kFull) {
                    if (o == Outcome::kFull) c.counter = response::kMaxResultRecords;
                    failed = true;
                    break;
                }
            }
        }
    }
    // Written after a failure too: records stored before it keep their numbers, and the next call
    // must not give them out again.
    if (!response::put_data_set_integer(counter_key, directory, c.counter)) failed = true;
    // Issued after the work, so the list of created records does not mix with a message that is
    // still being put together.
    c.report.issue();
    if (failed) STATUS = -1;
}
