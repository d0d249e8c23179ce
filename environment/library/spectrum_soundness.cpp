// environment/library/spectrum_soundness.cpp
//
// The rule on a spectrum's moments and its judgement of a fatigue-part spectrum
// shape at one sea state (the header says what is judged and why).
#include "environment/library/spectrum_soundness.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>

#include "environment/library/spectrum_formulas.hpp"
#include "services/utility/text_trim.hpp"

namespace environment {

namespace {

// Decides whether a wave spectrum can be used and, when it cannot, returns message lines that name
// the values; an empty vector means nothing was found. sea_state_fault tests the moments that the
// sea state stands for, then evaluates the shape's formula on a grid built from the periods, and
// last tests the moments of the ordinates or, for the general gamma shape, its coefficients. The
// early tests matter to the later steps, which divide by the periods. The JONSWAP memo is the one
// piece of shared state touched, and it is put back after the formulas have run.
constexpr double kTwoPi = 6.283185307179586;
// Points, not intervals: the grid divides by 200, so that both end frequencies are themselves grid
// points.
constexpr std::int32_t kGridPoints = 201;

// A moment that single precision holds as a normal positive number; NaN is not one.
bool normal(double v) { return v >= std::numeric_limits<float>::min() && v <= std::numeric_limits<float>::max(); }
// Written as a negated comparison so that NaN, for which every comparison is false, counts as
// beyond together with the infinities.
bool beyond(double v) { return !(std::fabs(v) <= std::numeric_limits<float>::max()); }

// The grid of a sea state: 201 equal steps from a twentieth of the lowest zero-crossing
// frequency to ten times the highest, where every shape's energy lies.
std::vector<float> sea_state_grid(float longest, float shortest) {
    // The longest period gives the low end and the shortest the high end. With 10 s for both, the
    // grid runs from about 0.0314 to 6.283 rad/s. Both periods must be above 0, which
    // sea_state_fault has made certain by then.
    const double low = 0.05 * kTwoPi / longest, high = 10.0 * kTwoPi / shortest;
    std::vector<float> w(kGridPoints);
    for (std::int32_t i = 0; i < kGridPoints; ++i)
        w[static_cast<std::size_t>(i)] = static_cast<float>(low + (high - low) * i / (kGridPoints - 1));
    return w;
}

// The limits are those of double precision: a coefficient of 1E50 passes here, though normal()
// would refuse it as a moment.
bool finite_positive(double v) { return std::isfinite(v) && v > 0.0; }

// A parameter list that is too short reads as zeros instead of being read past its end. Index 0 is
// the number of parameters, so the values start at 1.
float parameter(const SpectrumShape& s, std::size_t k) { return k < s.parameters.size() ? s.parameters[k] : 0.0f; }

}  // namespace

SpectralMoments sea_state_moments(double hs, double period) {
    SpectralMoments m;
    m.m0 = (hs / 4.0) * (hs / 4.0);
    // Hs = 4 and T = 10 give m0 = 1 and m2 = 0.395. A zero, negative or NaN period gives m2 = 0,
    // which moments_hold refuses, so such a period gets no further in sea_state_fault.
    m.m2 = period > 0.0 ? m.m0 * std::pow(kTwoPi / period, 2) : 0.0;
    return m;
}

SpectralMoments ordinate_moments(std::span<const float> frequencies, std::span<const float> ordinates) {
    // The shorter span sets the number of points. With no points both moments stay 0, which
    // moments_hold refuses.
    const std::size_t n = std::min(frequencies.size(), ordinates.size());
    SpectralMoments m;
    if (n == 1) {
        const double w = frequencies[0];
        m.m0 = ordinates[0];
        m.m2 = w * w * ordinates[0];
        return m;
    }
    for (std::size_t k = 1; k < n; ++k) {
        const double w0 = frequencies[k - 1], w1 = frequencies[k], h = w1 - w0;
        // Ordinates 2 and 4 at frequencies 1 and 2 add 0.5 * 1 * 6 = 3 to m0 and 0.5 * 1 * (1 * 2
        // + 4 * 4) = 9 to m2. Frequencies that descend make h negative and turn the sign of the
        // moments.
        m.m0 += 0.5 * h * (double(ordinates[k - 1]) + double(ordinates[k]));
        m.m2 += 0.5 * h * (w0 * w0 * ordinates[k - 1] + w1 * w1 * ordinates[k]);
    }
    return m;
}

bool moments_hold(const SpectralMoments& m) { return normal(m.m0) && normal(m.m2); }

// Wider than moments_hold: zero, negative and subnormal moments pass, while NaN and infinities do
// not.
bool moments_within(const SpectralMoments& m) { return !beyond(m.m0) && !beyond(m.m2); }

std::string refusal_number(double v) {
    char text[32];
    // Turns 3.3 into "3.3" and 123456 into "1.235E+05"; the buffer has ample room for the longest
    // such text.
    std::snprintf(text, sizeof text, "%.4G", v);
    return text;
}

std::pair<std::string, std::string> moment_refusal(std::string_view what, const SpectralMoments& m) {
    const std::string values =
        std::string(what) + "m0 = " + refusal_number(m.m0) + " and m2 = " + refusal_number(m.m2);
    // One moment beyond the range is enough for this wording. The second string is then empty, and
    // the callers leave it out of their lines.
    if (beyond(m.m0) || beyond(m.m2)) return {values + " lie beyond single precision.", std::string()};
    return {values + " are not normal positive", "single-precision numbers."};
}

std::string shape_description(const SpectrumShape& s) {
    const std::string_view type = services::trim_trailing(s.type);
    auto p = [&](std::size_t k) { return refusal_number(parameter(s, k)); };
    if (type == "WAV-SHA-JONSWAP")
        return "Jonswap (gamma " + p(1) + ", sigma A " + p(2) + ", sigma B " + p(3) + ")";
    if (type == "WAV-SHA-GAMMA") return "General Gamma (L " + p(1) + ", N " + p(2) + ")";
    if (type == "WAV-SHA-PM") return "Pierson Moskowitz";
    if (type == "WAV-SHA-ISSC") return "ISSC";
    // A Torsethaugen shape is the full form only when its version says so.
    if (type == "WAV-SHA-TORS")
        return services::trim_trailing(s.version) == "Full" ? "Torsethaugen (Full)" : "Torsethaugen (Simplified)";
    if (type == "WAV-SHA-OCHIHUBB") return "Ochi Hubble";
    // An unknown type is shown under its own name, although sea_state_fault judges it as
    // Pierson-Moskowitz.
    return std::string(type);
}

std::vector<std::string> sea_state_moment_fault(float hs, float period, std::string_view period_label) {
    const SpectralMoments m = sea_state_moments(hs, period);
    if (moments_hold(m)) return {};
    const auto [values, last] = moment_refusal("", m);
    std::vector<std::string> lines = {"the sea state Hs = " + refusal_number(hs) + ", " + std::string(period_label) +
                                          " = " + refusal_number(period) + " stands for the spectral moments",
                                      values};
    if (!last.empty()) lines.push_back(last);
    return lines;
}

std::vector<std::string> sea_state_fault(const SpectrumShape& s, float hs, float period, std::string_view period_label,
                                         float gravity) {
    // Another type is the Pierson-Moskowitz shape, which the run assumes for it.
    std::string type(services::trim_trailing(s.type));
    static const std::string_view known[] = {"WAV-SHA-ISSC", "WAV-SHA-JONSWAP", "WAV-SHA-GAMMA", "WAV-SHA-TORS",
                                             "WAV-SHA-OCHIHUBB"};
    // WAV-SHA-PM is not in the list because a type that is not found gets that name, WAV-SHA-PM
    // itself included.
    if (std::find(std::begin(known), std::end(known), type) == std::end(known)) type = "WAV-SHA-PM";
    const bool ochi = type == "WAV-SHA-OCHIHUBB";
    // A wind sea Hs of 0 means that there is no wind sea. It is then left out of the text, the
    // moments and the grid; judged as a state of its own, its m0 of 0 would refuse the whole
    // shape.
    const float wind_hs = ochi ? parameter(s, 2) : 0.0f, wind_tp = ochi ? parameter(s, 3) : 0.0f;
    auto sea = [&](float h, float t, std::string_view label) {
        return "Hs = " + refusal_number(h) + ", " + std::string(label) + " = " + refusal_number(t);
    };
    std::string state = sea(hs, period, period_label);
    if (ochi && wind_hs != 0.0f) state += " (wind sea " + sea(wind_hs, wind_tp, "Tp") + ")";

    // The moments the sea state stands for: those of the swell and of the wind sea
    // of an Ochi-Hubble cell each.
    struct State {
        float hs, period;
        std::string_view label;
    };
    std::vector<State> states = {{hs, period, period_label}};
    if (ochi && wind_hs != 0.0f) states.push_back({wind_hs, wind_tp, "Tp"});
    for (const State& st : states)
        if (std::vector<std::string> lines = sea_state_moment_fault(st.hs, st.period, st.label); !lines.empty())
            return lines;

    // The ordinates as the run forms them, on the sea state's own grid; the JONSWAP
    // integrals' memo is left as it was.
    const float longest = ochi && wind_hs != 0.0f ? std::max(period, wind_tp) : period;
    const float shortest = ochi && wind_hs != 0.0f ? std::min(period, wind_tp) : period;
    const std::vector<float> grid = sea_state_grid(longest, shortest);
    std::vector<float> ordinates(grid.size(), 0.0f);
    const auto n = static_cast<std::int32_t>(grid.size());
    float h = hs, t = period, alpha = 0.0f, wp = 0.0f;
    std::int32_t ierr = 0;
    // Copied by value before the first formula call; the returns above this line have not called a
    // formula.
    const JonswapCache memo = jonswap_cache();
    if (type == "WAV-SHA-PM") {
        QVWSPC(1, n, grid, ordinates, h, t, alpha, wp, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, ierr);
    } else if (type == "WAV-SHA-ISSC") {
        QVWSPC(4, n, grid, ordinates, h, t, alpha, wp, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, ierr);
    } else if (type == "WAV-SHA-JONSWAP") {
        QVWSPC(2, n, grid, ordinates, h, t, alpha, wp, 0.0f, parameter(s, 1), parameter(s, 2), parameter(s, 3), 1.0f,
               ierr);
    } else if (type == "WAV-SHA-TORS") {
        wp = static_cast<float>(kTwoPi / period);
        // A version other than "Full", an empty one included, takes the simplified form, as in
        // shape_description.
        const std::int32_t code = services::trim_trailing(s.version) == "Full" ? 3 : 5;
        QVWSPC(code, n, grid, ordinates, h, t, alpha, wp, 0.0f, 0.0f, 0.0f, 0.0f, gravity, ierr);
    } else if (ochi) {
        float sum_hs = 0.0f, sum_tz = 0.0f;
        QVOCHI(n, grid, hs, period, parameter(s, 1), wind_hs, wind_tp, parameter(s, 4), sum_hs, sum_tz, ordinates,
               ierr);
    } else if (type == "WAV-SHA-GAMMA") {
        QVGSPC(n, grid, hs, period, parameter(s, 1), parameter(s, 2), ordinates, ierr);
    }
    // Put back ahead of the returns below, so that each way out from here leaves the memo as it
    // was found.
    jonswap_cache() = memo;
    if (ierr == -1) return {"its formula gives no spectrum at the sea state", state + "."};
    if (type == "WAV-SHA-GAMMA") {
        // The gamma shape ends in this block: its ordinates were formed for the sake of ierr, and
        // their moments are not tested.
        double a = 0.0, b = 0.0;
        QVGPAR(period, parameter(s, 1), parameter(s, 2), a, b);
        if (finite_positive(a) && finite_positive(b)) return {};
        // NaN is spelled out because printf writes it differently from one platform to another.
        auto coefficient = [](double v) { return std::isnan(v) ? std::string("NaN") : refusal_number(v); };
        return {"at the sea state " + state + " its coefficients", "A = " + coefficient(a) + " and B = " + coefficient(b) +
                                              " are not finite positive numbers."};
    }
    const SpectralMoments m = ordinate_moments(grid, ordinates);
    if (moments_hold(m)) return {};
    const auto [values, last] = moment_refusal("", m);
    std::vector<std::string> lines = {"at the sea state " + state, "the spectral moments of its ordinates", values};
    if (!last.empty()) lines.push_back(last);
    return lines;
}

}  // namespace environment
