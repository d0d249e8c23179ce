// response/statistics/sea_state_kernels.cpp
//
// PRSEAS with its kept table, RSSPRW and RSDAMS.
#include "response/statistics/sea_state_kernels.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "environment/library/function_table.hpp"
#include "environment/library/spreading.hpp"
#include "environment/library/text_helpers.hpp"
#include "numerics/incomplete_gamma.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using services::trim_trailing;

constexpr double kPi = 3.14159265358979323846;
constexpr float kDegToRad = 0.017453292f;

// The table of PRSEAS and what it was computed for.
struct SeaStateTable {
    // False until the first calculation, so the default key below cannot be mistaken for a
    // computed table.
    bool valid = false;
    std::int32_t direction = 0;
    float length = 0.0f;
    response::ParametricSeaModel model;
    std::array<double, response::kSeaStateCells> cells{};
};
// One table is shared by all calls of PRSEAS. A call for another direction, length or model
// overwrites it, so loops run fastest with the sea state innermost.
SeaStateTable& sea_state_table() {
    static SeaStateTable t;
    return t;
}

void compute_table(SeaStateTable& t, float length, const response::ParametricSeaModel& m) {
    t.cells.fill(0.0);
    // The local accumulator holds 25 classes and the model's table h is addressed with a stride of
    // 25, so larger counts are cut. A count of 0 leaves its loop empty.
    const std::int32_t nh = std::clamp(m.nh, 0, 25), nt = std::clamp(m.nt, 0, 25), nc = std::clamp(m.nc, 0, 25);
    // The width of a height class. With hs_max = 10 and nh = 20 it is 0.5, and class 3 reaches
    // from 1.0 to 1.5 with its middle at 1.25.
    const double b = nh > 0 ? double(m.hs_max) / nh : 0.0;
    for (std::int32_t i = 1; i <= nt; ++i) {
        std::array<double, 25> acc{};
        const double limit = double(m.c[static_cast<std::size_t>(i - 1)]) * length;
        for (std::int32_t k = 1; k <= nc; ++k) {
            const std::size_t kk = static_cast<std::size_t>(k - 1);
            // The exceedance is 1 at the location parameter, which is where the differences
            // between classes start.
            double q_prev = 1.0, x_prev = m.d[kk];
            const double weight = double(m.w[kk]) * m.h[static_cast<std::size_t>((i - 1) + 25 * (k - 1))];
            for (std::int32_t l = 1; l <= nh; ++l) {
                // The upper bound of class l, carried back to the visual height by inverting
                // height = alpha * x^beta.
                const double x = std::pow(l * b / m.alpha, 1.0 / m.beta);
                // The class counts as a whole or not at all, judged by its middle. With a limit of
                // 1.25 the class from 1.0 to 1.5 is still admitted.
                const double admitted = (l - 0.5) * b <= limit ? 1.0 : 0.0;
                double h = 0.0;
                // Classes wholly below the location get 0 and leave q_prev at 1, so the first
                // class above it takes the full probability from the location up to its bound.
                // q_prev also moves on for classes that are not admitted, because the next
                // difference needs it.
                if (x > x_prev) {
                    // The visual wave height of a component is a three-parameter
                    // Weibull: location d, scale s, shape nu; q is its exceedance at x.
                    const double q = std::exp(-std::pow((x - m.d[kk]) / m.s[kk], double(m.nu[kk])));
                    h = q_prev - q;
                    q_prev = q;
                    x_prev = x;
                }
                acc[static_cast<std::size_t>(l - 1)] += weight * admitted * h;
            }
        }
        // The height class runs fastest and the stride is the actual nh, not 25. PRSEAS counts its
        // sea states in this order.
        for (std::int32_t l = 1; l <= nh; ++l)
            t.cells[static_cast<std::size_t>((i - 1) * nh + l - 1)] = acc[static_cast<std::size_t>(l - 1)];
    }
    double sum = 0.0;
    for (const double c : t.cells) sum += c;
    // The cells are probabilities, so a low sum means that much of the distribution lies beyond
    // the height classes or the limit. The table is used all the same, and the warning comes when
    // it is computed, not at each lookup.
    if (sum < 0.99) {
        MSGPUT("Warning from routine PRSEAS, sum of scatter diagram");
        MSGPUT("is low: DPRSUM = $$$$$$G$$$");
        MSIREA(static_cast<float>(sum));
        MSGUSE(2);
    }
}

// Radians in [0, 2 pi).
double normalised(double r) {
    // fmod keeps the sign of its argument, so a negative angle needs one more turn: -90 degrees
    // becomes 270.
    double v = std::fmod(r, 2.0 * kPi);
    if (v < 0.0) v += 2.0 * kPi;
    return v;
}

// The angle from the main direction folded into (-pi, pi].
double relative(double theta, double main) {
    // Example in degrees: 350 seen from 10 is first 340 and then -20.
    double r = normalised(theta - main);
    if (r > kPi) r -= 2.0 * kPi;
    return r;
}

// Whether the heading theta (in [0, 2 pi)) lies within 90 degrees of the main
// direction (in [0, 2 pi)), the window's ends included. A main direction beyond
// 270 degrees takes the headings past 0 into its window too.
bool within_window(double theta, double main, double tol) {
    const double half = kPi / 2.0;
    if (main >= half) {
        if (theta >= main - half - tol && theta <= main + half + tol) return true;
        // Example in degrees: for main 300 the window ends at 390, which is 30 past zero, so a
        // heading of 20 belongs to it.
        return main > 3.0 * half + tol && theta <= main + half - 2.0 * kPi + tol;
    }
    // Here the window starts below zero. For main 30 it holds the headings up to 120 and those
    // from 300 on.
    return theta <= main + half + tol || theta >= main + 3.0 * half - tol;
}

}  // namespace

namespace response {

// The fresh table is marked as not valid, which forces PRSEAS to compute again at its next call.
void reset_sea_state_table() { sea_state_table() = SeaStateTable{}; }

bool main_direction_covered(float main, std::span<const float> dirs, std::int32_t ndir, float tolerance,
                            const SpreadingSetup* setup) {
    if (QVFTOL(main, dirs, ndir, tolerance) >= 1) return true;
    // Without a setup, or for a spreading that is not mirrored, the direction itself must be
    // listed. In the mirrored case a main direction of 210 is also covered by a listed 30.
    if (setup == nullptr || !setup->half_plane_cosine) return false;
    const float opposite = main < 180.0f ? main + 180.0f : main - 180.0f;
    return QVFTOL(opposite, dirs, ndir, tolerance) >= 1;
}

std::vector<float> direction_weights(const SpreadingSetup& setup, std::int32_t n) {
    std::vector<float> e(static_cast<std::size_t>(std::max(n, 0)), 0.0f);
    // selected holds positions in weights counted from 1, with 0 for a heading that was left out,
    // which therefore weighs 0.
    auto weight = [&](std::size_t listed) {
        if (listed >= setup.selected.size()) return 0.0f;
        const std::int32_t r = setup.selected[listed];
        return r >= 1 && static_cast<std::size_t>(r) <= setup.weights.size() ? setup.weights[static_cast<std::size_t>(r - 1)]
                                                                             : 0.0f;
    };
    // n must be the number of directions given to RSSPRW, because the mirrored headings start at
    // that offset in selected. For 0 to 180 in steps of 30 and main direction 0, the entry of 90
    // receives its own weight plus that of its mirror image 270.
    for (std::size_t i = 0; i < e.size(); ++i) {
        e[i] = weight(i);
        if (setup.half_plane_cosine && i < setup.mirrored.size() && setup.mirrored[i] == 1)
            e[i] += weight(e.size() + i);
    }
    return e;
}

}  // namespace response

float PRSEAS(std::int32_t DIR, std::int32_t SEASTATE, float LENGTH, const response::ParametricSeaModel& MODEL) {
    if (MODEL.variant != 1) {
        MSGPUT("Unknown wave statistics, ISWSEA = $$$");
        MSIINT(MODEL.variant);
        MSGUSE(2);
        return 0.0f;
    }
    SeaStateTable& t = sea_state_table();
    // The length is compared exactly, so the smallest change leads to a new table. The key is
    // stored after the calculation and describes what the cells hold.
    if (!t.valid || t.direction != DIR || t.length != LENGTH || !(t.model == MODEL)) {
        compute_table(t, LENGTH, MODEL);
        t.valid = true;
        t.direction = DIR;
        t.length = LENGTH;
        t.model = MODEL;
    }
    // Sea states are counted from 1. A number outside the table has probability 0 and is not an
    // error.
    if (SEASTATE < 1 || SEASTATE > response::kSeaStateCells) return 0.0f;
    return static_cast<float>(t.cells[static_cast<std::size_t>(SEASTATE - 1)]);
}

std::int32_t RSSPRW(float MAINDIR, std::int32_t NDIR, std::span<const float> DIRS, std::string_view SPREADING,
                    response::SpreadingSetup& SETUP, std::int32_t& STATUS, bool DROP_EQUAL) {
    STATUS = 0;
    // Clears what an earlier call may have left, so an early return hands back an empty setup.
    SETUP = response::SpreadingSetup{};
    const std::size_t n = static_cast<std::size_t>(std::max(NDIR, 0));
    float tolerance = 0.005f;
    HXGERC("TOLER DIR DEG", tolerance);
    // The spreading function of directory 1.
    std::string type(16, ' '), text(3 * 72, ' ');
    std::array<std::int32_t, 2> scales{};
    std::array<float, 10> par{};
    std::int32_t npar = 10;
    std::vector<float> x(201, 0.0f), y(201, 0.0f);
    std::int32_t points = 0;
    {
        // The block ends the bracket's life as soon as both reads are done, before the spreading
        // is evaluated.
        response::DirectoryBracket bracket;
        if (bracket.switch_to(1) != 0) {
            STATUS = -1;
            return 0;
        }
        QVFUNC("GET", SPREADING, type, text, scales, npar, par, STATUS);
        if (STATUS != 0) {
            STATUS = -1;
            return 0;
        }
        // Just a user-defined spreading has tabulated points to read. The cosine form is described
        // by its exponent in the first parameter.
        if (trim_trailing(type) == "WAV-SPR-USER") {
            QVFUNF(SPREADING, points, x, y, STATUS);
            if (STATUS != 0) {
                STATUS = -1;
                return 0;
            }
        }
    }
    SETUP.type = type;
    const std::string_view kind = trim_trailing(type);
    const bool cosine = kind == "WAV-SPR-COS";
    if (!cosine && kind != "WAV-SPR-USER") {
        MSGPUT("Wave spreading function $$$$$$$$ is of the unknown type");
        MSITXT(SPREADING);
        MSGADD(1, kind);
        MSGUSE(2);
        STATUS = -1;
        return 0;
    }
    // The exponent is stored as a real number and rounded, since a plain conversion would turn
    // 3.9999998 into 3.
    const std::int32_t power = cosine ? static_cast<std::int32_t>(std::lround(par[0])) : 0;
    const double main = normalised(double(MAINDIR) * kPi / 180.0);
    const double tol = double(tolerance) * kPi / 180.0;
    // The list counts as a half circle if its first and last headings lie at most 180 degrees
    // apart, plus the tolerance: 0 to 180 does, 0 to 330 does not.
    const bool half_plane = n > 0 && std::fabs(double(DIRS[n - 1]) - DIRS[0]) <= 180.0 + tolerance;
    std::vector<float> taking;
    if (half_plane && cosine) {
        SETUP.half_plane_cosine = true;
        SETUP.selected.assign(2 * n, 0);
        SETUP.mirrored.assign(n, 0);
        std::vector<double> listed(2 * n);
        // The first n places hold the listed headings and the next n their opposites, so place n +
        // i always belongs to heading i.
        for (std::size_t i = 0; i < n; ++i) {
            const double theta = normalised(double(DIRS[i]) * kPi / 180.0);
            listed[i] = theta;
            listed[n + i] = theta < kPi ? theta + kPi : theta - kPi;
        }
        for (std::size_t c = 0; c < 2 * n; ++c) {
            if (c >= n && DROP_EQUAL) {
                // In a list from 0 to 180 the opposite of 0 is 180, which is already listed. With
                // DROP_EQUAL it is left out, so that this direction does not enter twice.
                const bool equal = std::any_of(listed.begin(), listed.begin() + static_cast<std::ptrdiff_t>(n),
                                               [&](double g) { return std::fabs(relative(listed[c], g)) <= tol; });
                if (equal) continue;
            }
            if (!within_window(listed[c], main, tol)) continue;
            taking.push_back(static_cast<float>(listed[c]));
            // The size after the append is the position counted from 1, which keeps 0 free to mean
            // not taken.
            SETUP.selected[c] = static_cast<std::int32_t>(taking.size());
            if (c >= n) SETUP.mirrored[c - n] = 1;
        }
    } else {
        // A full circle or a user-defined spreading hands over the headings as listed, without
        // window or mirror images, so positions and headings correspond one to one.
        SETUP.selected.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            taking.push_back(static_cast<float>(normalised(double(DIRS[i]) * kPi / 180.0)));
            SETUP.selected[i] = static_cast<std::int32_t>(i + 1);
        }
    }
    SETUP.count = static_cast<std::int32_t>(taking.size());
    SETUP.weights.assign(taking.size(), 0.0f);
    // With no heading in the window the count is 0 while STATUS stays 0, so a caller must look at
    // both.
    if (taking.empty()) return 0;
    if (points < 1) {
        x.assign(1, 0.0f);
        y.assign(1, 0.0f);
    }
    std::int32_t ierr = 0;
    // The weights come back in the order of taking, the order that selected refers to.
    QVMRDR(cosine ? 0 : points, power, x, y, SETUP.count, taking, static_cast<float>(main), static_cast<float>(tol),
           SETUP.weights, ierr);
    if (ierr != 0) STATUS = -1;
    return SETUP.count;
}

void RSDAMS(float A, float B, float CYCLES, std::span<const float> SNPAR, std::string_view TAIL1,
            std::string_view TAIL2, double& DAMAGE, std::int32_t& STATUS) {
    STATUS = 0;
    DAMAGE = 0.0;
    // A scale of zero or less means no stress ranges, hence no damage and no error. NaN fails this
    // test and is refused further down.
    if (A <= 0.0f) return;
    // The tail names are told apart by their first three characters, with upper and lower case
    // distinguished.
    const std::string_view first = TAIL1.substr(0, std::min<std::size_t>(TAIL1.size(), 3));
    const std::string_view second = TAIL2.substr(0, std::min<std::size_t>(TAIL2.size(), 3));
    enum class Kind { kOneSlope, kHorizontalTail, kTwoSlopes } kind;
    if (first == "Ali" && second == "Ali") {
        kind = Kind::kOneSlope;
    } else if (first == "Hor" && second == "Ali") {
        kind = Kind::kHorizontalTail;
    } else if (first == "Ali" || second == "Ali") {
        kind = Kind::kTwoSlopes;
    } else {
        STATUS = 1;
        return;
    }
    const double m1 = SNPAR[0], s1 = SNPAR[1], m2 = SNPAR[4];
    // The curve constants are given as logarithms to base 10 and 2.302585 is ln 10, so a value of
    // 12 becomes 27.63.
    const double ln_a1 = 2.302585 * SNPAR[3], ln_a2 = 2.302585 * SNPAR[7];
    // The incomplete gamma function is called only where it is defined and finite: a
    // shape above 0, slopes not below 0 with 1 + m / B at most 170, an intersection
    // stress not below 0 (another argument would end the program there).
    auto refuse = [&](std::string_view what, float value) {
        MSGPUT("ERROR IN INPUT TO S/R RSDAMS");
        MSGPUT(std::string(what) + " = $$$$$$G$$$");
        MSIREA(value);
        MSGUSE(2);
        STATUS = 2;
    };
    constexpr double kLargestExponent = 170.0;
    // The negated comparison also catches NaN.
    if (!(B > 0.0f) || !std::isfinite(B)) return refuse("WEIBULL SHAPE", B);
    if (!std::isfinite(A)) return refuse("WEIBULL SCALE", A);
    // Example: slope 3 with shape 1 gives 4 and passes, while slope 5 with shape 0.02 gives 251
    // and is refused.
    auto usable = [&](double m) { return m >= 0.0 && std::isfinite(m) && 1.0 + m / B <= kLargestExponent; };
    if (!usable(m1)) return refuse("SN SLOPE M1", SNPAR[0]);
    // The second slope and the intersection stress are checked just for the kinds of curve that
    // use them, so unused entries may hold anything.
    if (kind == Kind::kTwoSlopes && !usable(m2)) return refuse("SN SLOPE M2", SNPAR[4]);
    if (kind != Kind::kOneSlope && (!(s1 >= 0.0) || !std::isfinite(s1))) return refuse("SN STRESS S1", SNPAR[1]);
    const double a = A, b = B;
    // A^m / a through logarithms: A^m alone overflows for stress ranges in N/m^2.
    auto term = [&](double m, double ln_a) { return std::exp(m * std::log(a) - ln_a); };
    // Gamma(s, x) for s <= 170: beyond x = 1e4 it is below the smallest double.
    auto upper = [](double s, double x) { return x > 1.0e4 ? 0.0 : DGAMIC(s, x); };
    // The intersection stress in the variable of the gamma function. It separates the stress
    // ranges above s1 from those below.
    const double x = kind == Kind::kOneSlope ? 0.0 : std::pow(s1 / a, b);
    double damage = 0.0;
    switch (kind) {
        // The mean of S^m over a Weibull distribution is A^m * Gamma(1 + m / B). With A = 10, m =
        // 3, B = 1 and a = 1e12 that is 1000 * 6 / 1e12 = 6e-9 per cycle.
        case Kind::kOneSlope: damage = term(m1, ln_a1) * DGAMIC(1.0 + m1 / b, 0.0); break;
        // Ranges below s1 do no damage, so just the upper part of the integral remains.
        case Kind::kHorizontalTail: damage = term(m1, ln_a1) * upper(1.0 + m1 / b, x); break;
        case Kind::kTwoSlopes:
            // Ranges above s1 follow the first slope and those below it the second. The lower part
            // is the complete gamma function less its upper part.
            damage = term(m1, ln_a1) * upper(1.0 + m1 / b, x) +
                     term(m2, ln_a2) * (DGAMIC(1.0 + m2 / b, 0.0) - upper(1.0 + m2 / b, x));
            break;
    }
    damage *= CYCLES;
    // Also catches a number of cycles that is not finite, which is not tested earlier, and an
    // overflow of the product.
    if (!std::isfinite(damage)) {
        MSGPUT("ERROR IN INPUT TO S/R RSDAMS");
        MSGPUT("THE DAMAGE IS NOT A FINITE NUMBER");
        MSGUSE(2);
        STATUS = 2;
        return;
    }
    DAMAGE = damage;
}
