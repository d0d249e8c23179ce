// fatigue/engine/closed_form_damage.cpp
//
// TVDAMD and its prepared form. The order of the damage terms, the single-precision
// steps and the statuses follow the run's definition of the closed form; the
// incomplete gamma function takes the library's branches (series up to x = 5, 20-point
// Gauss-Laguerre quadrature up to 25, asymptotic expansion above).
#include "fatigue/engine/closed_form_damage.hpp"

#include <cmath>

#include "environment/library/gamma_integrals.hpp"
#include "fatigue/engine/damage_table.hpp"
#include "environment/library/gauss_rules.hpp"
#include "fatigue/model/run_state.hpp"
#include "numerics/machine_constants.hpp"

namespace engine {

// The curves pass a = 1 + m/2, so e_ is m/2 and twice_e_ is the slope m itself whenever m is
// whole. For m = 5, a is 3.5, e_ is 2.5 and twice_e_ is 5. Other exponents leave twice_e_ at its
// initial value and take the logarithmic forms.
IncompleteGamma::IncompleteGamma(double a) : a_(a), e_(a - 1.0) {
    QVGAMA(a, gamma_a_, gamma_flag_);
    const double twice = 2.0 * e_;
    if (twice >= 0.0 && twice <= 40.0 && twice == std::floor(twice)) twice_e_ = static_cast<std::int32_t>(twice);
    const auto& rule = environment::gauss_rule<6, 20>();
    double worst = -1e300;
    for (std::size_t i = 0; i < 20; ++i) {
        node_[i] = rule.node[i];
        weight_[i] = rule.weight[i];
        log_weight_[i] = std::log(rule.weight[i]);
        // The exponent of each term rises with x when e >= 0: its value at x = 25 bounds it.
        worst = std::max(worst, log_weight_[i] + e_ * std::log(node_[i] + 25.0));
    }
    // The quadrature serves X up to 25, so the bound at x = 25 covers its whole range. The margin
    // of 1 below the limit of 85 lets the product forms leave out the test of each term that the
    // logarithmic loop makes.
    quadrature_in_range_ = e_ >= 0.0 && worst <= 84.0;
    // The upper index must stay equal to the limit of 200 in the series loops, which read
    // inverse_[k] = 1/(k + a) without a check of their own.
    for (std::size_t k = 0; k <= 200; ++k) inverse_[k] = 1.0 / (static_cast<double>(k) + a);
}

namespace {

// e^-85: the range of the quadrature and of the expansion.
const double kRangeFloor = std::exp(-85.0);

// The sum of the 20 terms of the rule as four partial sums in a fixed order: the
// same value on every machine.
double rule_sum(const double* term) {
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    // The step of 4 needs a term count divisible by 4. Single and paired quadrature both sum here;
    // a different grouping in one of them would change the last bits and break their agreement.
    for (std::size_t i = 0; i < 20; i += 4) {
        s0 += term[i];
        s1 += term[i + 1];
        s2 += term[i + 2];
        s3 += term[i + 3];
    }
    return (s0 + s1) + (s2 + s3);
}

// sum of w_i (u_i + x)^(k + h/2) over the rule, for a whole k and h 0 or 1.
template <int K, bool Half>
double laguerre_sum(const std::array<double, 20>& node, const std::array<double, 20>& weight, double x) {
    // The terms element by element, then their sum.
    alignas(16) double term[20];
    for (std::size_t i = 0; i < 20; ++i) {
        const double b = node[i] + x;
        double r = 1.0;
        for (int k = 0; k < K; ++k) r *= b;
        if constexpr (Half) r *= std::sqrt(b);
        term[i] = weight[i] * r;
    }
    return rule_sum(term);
}

}  // namespace

// x^(twice_e_/2): whole powers by products, and one square root when twice_e_ is odd. With
// twice_e_ = 5 and x = 4 this is 4 * 4 * 2 = 32. The result holds only for twice_e_ >= 0, which
// the callers establish first.
double IncompleteGamma::power(double x) const {
    double r = 1.0;
    for (std::int32_t k = 0; k < twice_e_ / 2; ++k) r *= x;
    if (twice_e_ & 1) r *= std::sqrt(x);
    return r;
}

// Counts the terms that the stopping rule of operator() takes at X, for use as the terms argument
// of lower_series. For a > 0 the ratio t/s grows with X at a given k, so a count taken at the
// upper end of an interval also suffices below it. With a = 2 and X = 1 the sixth term, 0.00005,
// is the first below 1e-4 of the sum 1.4366, and the result is 6. A result of 201 means that 200
// terms did not meet the rule.
std::int32_t IncompleteGamma::series_terms(double X) const {
    double t = 1.0, s = 1.0;
    for (std::size_t k = 1; k <= 200; ++k) {
        t = t * X * inverse_[k];
        s += t;
        if (std::fabs(t) < 1e-4 * std::fabs(s) || t < 1e-35) return static_cast<std::int32_t>(k);
    }
    return 201;
}

// The lower incomplete gamma, Gamma(a) - Gamma(a, X), from a fixed number of terms instead of a
// convergence test. The second bound on k keeps a count of 201 from series_terms inside the
// inverse_ table. Unlike operator() it sets no flag, so a and X must already be positive.
double IncompleteGamma::lower_series(double X, std::int32_t terms) const {
    double t = 1.0, s = 1.0;
    for (std::int32_t k = 1; k <= terms && k <= 200; ++k) {
        t = t * X * inverse_[static_cast<std::size_t>(k)];
        s += t;
    }
    const bool small_power = quadrature_in_range_ && twice_e_ >= 0 && twice_e_ <= 9;
    const double xa = small_power ? power(X) * X : std::exp(a_ * std::log(X));
    return s * xa * std::exp(-X) / a_;
}

// The upper incomplete gamma Gamma(a, X). Flag 0 is a good value, 1 a non-positive a, 2 a
// non-positive X, 3 a magnitude outside the exponential range, and above 5 a failure of the
// complete gamma. With a flag other than 0 the value is 0, and damage_of goes on with that 0 for
// flag 3 alone.
double IncompleteGamma::operator()(double X, std::int32_t& flag) const {
    const double A = a_, e = e_;
    if (A <= 0.0) {
        flag = 1;
        return 0.0;
    }
    if (X <= 0.0) {
        flag = 2;
        return 0.0;
    }
    // Whole and half-integer exponents up to 4.5 (slopes up to 11): powers by products.
    const bool small_power = quadrature_in_range_ && twice_e_ >= 0 && twice_e_ <= 9;
    // Small X: the series gives the lower part, which is taken from the complete gamma. For a = 2
    // and X = 1 the sum is 1.4366, the lower part 1.4366 * e^-1 / 2 = 0.2642, and the result 1 -
    // 0.2642 = 0.7358.
    if (X <= 5.0) {
        double t = 1.0, s = 1.0;
        for (std::size_t k = 1; k <= 200; ++k) {
            t = t * X * inverse_[k];
            s += t;
            if (std::fabs(t) < 1e-4 * std::fabs(s) || t < 1e-35) break;
        }
        // This is the one branch that uses gamma_a_, so a failed complete gamma matters here and
        // not for larger X. The offset of 5 keeps its codes apart from 1 to 3; damage_of subtracts
        // it again for the message.
        if (gamma_flag_ != 0) {
            flag = gamma_flag_ + 5;
            return 0.0;
        }
        flag = 0;
        const double xa = small_power ? power(X) * X : std::exp(A * std::log(X));
        return gamma_a_ - s * xa * std::exp(-X) / A;
    }
    if (small_power) {
        // X^e e^-X against the range e^-85 of its logarithm X - e ln X <= 85; the
        // lower limit cannot be passed with these exponents.
        const double v = std::exp(-X) * power(X);
        // Written as a negated comparison so that a NaN also ends as flag 3. For e = 1.5 the limit
        // is passed at X of about 91.8.
        if (!(v >= kRangeFloor)) {
            flag = 3;
            return 0.0;
        }
        flag = 0;
        // The first three corrections of the expansion in 1/X. For e = 0, 1, 2 or 3 the later
        // terms vanish, so the expression is then complete apart from rounding.
        if (X > 25.0) return v * (1.0 + e / X + e * (e - 1.0) / (X * X) + e * (e - 1.0) * (e - 2.0) / (X * X * X));
        // Substituting t = u + X turns the integral of t^e e^-t from X upwards into e^-X times the
        // integral of (u + X)^e e^-u from 0, which is the form the rule takes. The switch fixes
        // the exponent at compile time: twice_e_ = 5 selects K = 2 with the square root, b^2.5.
        // The default case is 9, since small_power has excluded larger values.
        double s = 0.0;
        switch (twice_e_) {
            case 0: s = laguerre_sum<0, false>(node_, weight_, X); break;
            case 1: s = laguerre_sum<0, true>(node_, weight_, X); break;
            case 2: s = laguerre_sum<1, false>(node_, weight_, X); break;
            case 3: s = laguerre_sum<1, true>(node_, weight_, X); break;
            case 4: s = laguerre_sum<2, false>(node_, weight_, X); break;
            case 5: s = laguerre_sum<2, true>(node_, weight_, X); break;
            case 6: s = laguerre_sum<3, false>(node_, weight_, X); break;
            case 7: s = laguerre_sum<3, true>(node_, weight_, X); break;
            case 8: s = laguerre_sum<4, false>(node_, weight_, X); break;
            default: s = laguerre_sum<4, true>(node_, weight_, X); break;
        }
        return std::exp(-X) * s;
    }
    // General exponents work with logarithms: f is minus the logarithm of X^e e^-X, and testing it
    // before the exponential is taken keeps overflow and underflow out of the result.
    const double f = X - e * std::log(X);
    if (f > 85.0 || f < -85.0) {
        flag = 3;
        return 0.0;
    }
    flag = 0;
    if (X > 25.0)
        return std::exp(-f) * (1.0 + e / X + e * (e - 1.0) / (X * X) + e * (e - 1.0) * (e - 2.0) / (X * X * X));
    double s = 0.0;
    for (std::size_t i = 0; i < 20; ++i) {
        const double g = log_weight_[i] + e * std::log(node_[i] + X);
        if (g > 85.0) {
            flag = 3;
            return 0.0;
        }
        s += std::exp(g);
    }
    return std::exp(-X) * s;
}

// The quadrature branch of two functions at one x: the nodes and weights are those of
// one rule, so the shifted nodes, their square roots and e^-x are formed once; each
// sum takes the same products in the same order as a call of its own.
void IncompleteGamma::quadrature_pair(const IncompleteGamma& o, double X, double& g1, std::int32_t& f1, double& g2,
                                      std::int32_t& f2) const {
    // pair() has already made sure that both exponents are whole or half-integer and at most 4.5.
    // The row indices k1 and k2 therefore stay within 0 to 4, the five rows of pw.
    const double ex = std::exp(-X);
    const bool in1 = ex * power(X) >= kRangeFloor, in2 = ex * o.power(X) >= kRangeFloor;
    const std::int32_t k1 = twice_e_ / 2, k2 = o.twice_e_ / 2;
    const bool half1 = (twice_e_ & 1) != 0, half2 = (o.twice_e_ & 1) != 0;
    // The powers b^k, k = 0..4, by the same running products as a call of its own
    // (1 * b is b), then the two terms of each node.
    alignas(16) double pw[5][20], root[20], t1[20], t2[20];
    for (std::size_t i = 0; i < 20; ++i) {
        const double b = node_[i] + X;
        pw[0][i] = 1.0;
        pw[1][i] = b;
        pw[2][i] = pw[1][i] * b;
        pw[3][i] = pw[2][i] * b;
        pw[4][i] = pw[3][i] * b;
        root[i] = std::sqrt(b);
    }
    const double* p1 = pw[k1];
    const double* p2 = pw[k2];
    for (std::size_t i = 0; i < 20; ++i) {
        t1[i] = weight_[i] * (half1 ? p1[i] * root[i] : p1[i]);
        t2[i] = o.weight_[i] * (half2 ? p2[i] * root[i] : p2[i]);
    }
    const auto sum = [](const double* term) { return rule_sum(term); };
    f1 = in1 ? 0 : 3;
    f2 = in2 ? 0 : 3;
    g1 = in1 ? ex * sum(t1) : 0.0;
    g2 = in2 ? ex * sum(t2) : 0.0;
}

// Evaluates two functions at the same X and gives the values and flags of two separate calls. For
// 5 < X <= 25 they share the quadrature, and for 0 < X <= 5 the loop and e^-X. Other arguments,
// large or fractional slopes and, at small X, a failed complete gamma go to operator(), which sets
// the flags; the joint series below can therefore set both to 0.
void IncompleteGamma::pair(const IncompleteGamma& o, double X, double& g1, std::int32_t& f1, double& g2,
                           std::int32_t& f2) const {
    const bool small1 = quadrature_in_range_ && twice_e_ >= 0 && twice_e_ <= 9;
    const bool small2 = o.quadrature_in_range_ && o.twice_e_ >= 0 && o.twice_e_ <= 9;
    if (X > 5.0 && X <= 25.0 && a_ > 0.0 && o.a_ > 0.0 && small1 && small2) {
        quadrature_pair(o, X, g1, f1, g2, f2);
        return;
    }
    if (!(X > 0.0 && X <= 5.0 && a_ > 0.0 && o.a_ > 0.0 && small1 && small2 && gamma_flag_ == 0 && o.gamma_flag_ == 0)) {
        g1 = (*this)(X, f1);
        g2 = o(X, f2);
        return;
    }
    // The two series of the lower part, each with its own end.
    double t1 = 1.0, s1 = 1.0, t2 = 1.0, s2 = 1.0;
    bool run1 = true, run2 = true;
    for (std::size_t k = 1; k <= 200 && (run1 || run2); ++k) {
        if (run1) {
            t1 = t1 * X * inverse_[k];
            s1 += t1;
            run1 = !(std::fabs(t1) < 1e-4 * std::fabs(s1) || t1 < 1e-35);
        }
        if (run2) {
            t2 = t2 * X * o.inverse_[k];
            s2 += t2;
            run2 = !(std::fabs(t2) < 1e-4 * std::fabs(s2) || t2 < 1e-35);
        }
    }
    const double ex = std::exp(-X);
    f1 = f2 = 0;
    g1 = gamma_a_ - s1 * (power(X) * X) * ex / a_;
    g2 = o.gamma_a_ - s2 * (o.power(X) * X) * ex / o.a_;
}

namespace {

constexpr double kLn10 = 2.302585092994046;
constexpr double kInvTwoPi = 0.15915494309189535;
// A slope below this value counts as a missing segment.
constexpr double kPresent = 1e-10;

}  // namespace

// Reads p[0] to p[9], so the span needs at least ten values: slopes at 0, 4 and 8, decimal
// logarithms of the curve constants at 3, 7 and 9, intersection stresses at 1 and 5. The
// constructor has no message list; a bad curve is recorded in check_failure_ and reported by
// damage_of.
DamageCurve::DamageCurve(std::span<const float> p, float years, bool wide_band) : wide_band_(wide_band) {
    years_T_ = 3.1536e7f * years;
    ln_a_ = {kLn10 * static_cast<double>(p[3]), kLn10 * static_cast<double>(p[7]),
             kLn10 * static_cast<double>(p[9])};
    mf_ = {p[0], p[4], p[8]};
    m_ = {static_cast<double>(p[0]), static_cast<double>(p[4]), static_cast<double>(p[8])};
    S_ = {p[1], p[5]};
    for (std::size_t k = 0; k < 3; ++k) {
        // 1/a can underflow to 0 for a very large constant; damage_of tests for this and then
        // forms the term from ln_a_ instead.
        inv_a_[k] = std::exp(-ln_a_[k]);
        if (m_[k] >= 1.0 && m_[k] <= 20.0 && m_[k] == std::floor(m_[k])) int_m_[k] = static_cast<std::int32_t>(m_[k]);
    }
    // A missing slope below a nonzero stress means that the curve ends at that stress; with a
    // stress of 0 the last present segment runs down to zero. Slopes 3, 0 with S1 = 50 give one
    // segment and a cut-off, while slopes 3, 5, 0 with S2 = 0 give two segments with lowest_ = 2.
    // The stress test has to come first, because the second condition of each pair also holds for
    // a cut-off curve.
    const bool present2 = m_[1] >= kPresent, present3 = m_[2] >= kPresent;
    // Segments counted and the lower end of the curve.
    if (!present2 && S_[0] != 0.0f) {
        counted_ = 1;
        cut_off_ = true;
    } else if (m_[1] < kPresent) {
        counted_ = 1;
        lowest_ = 1;
    } else if (!present3 && S_[1] != 0.0f) {
        counted_ = 2;
        cut_off_ = true;
    } else if (m_[2] < kPresent) {
        counted_ = 2;
        lowest_ = 2;
    } else {
        counted_ = 3;
        lowest_ = 3;
    }
    // The one slope and the one intersection stress that are checked.
    const double slope = cut_off_ ? m_[static_cast<std::size_t>(counted_)] : m_[static_cast<std::size_t>(lowest_ - 1)];
    if (slope < 0.0) {
        check_failure_ = 1;
    } else if (cut_off_ ? !(S_[static_cast<std::size_t>(counted_ - 1)] > 0.0f)
                        : (lowest_ >= 2 && !(S_[static_cast<std::size_t>(lowest_ - 2)] > 0.0f))) {
        check_failure_ = 2;
    }
    for (std::size_t k = 0; k < 3; ++k) {
        gamma_[k] = IncompleteGamma(1.0 + m_[k] / 2.0);
        // Computed in double from single-precision constants and rounded back to single. For m = 3
        // this gives alpha 0.827 and beta 2.438.
        alpha_[k] = static_cast<float>(static_cast<double>(0.926f) - static_cast<double>(0.033f) * m_[k]);
        beta_[k] = static_cast<float>(static_cast<double>(1.587f) * m_[k] - static_cast<double>(2.323f));
    }
}

float DamageCurve::damage(float M0, float M2, float M4, std::int32_t& status, MessageList& messages) const {
    return static_cast<float>(damage_of(M0, M2, M4, status, messages, true));
}

double DamageCurve::damage_before_rounding(float M0, float M2, float M4, std::int32_t& status, MessageList& messages,
                                           bool tabulated) const {
    return damage_of(M0, M2, M4, status, messages, tabulated);
}

// Builds the table for the two curve forms whose gamma terms depend on x1 alone: two slopes
// without a cut-off, and one slope with a cut-off. Other curves stay with the direct form, as does
// a curve whose table is not usable, because table_ then remains empty. Repeated calls keep an
// existing table.
void DamageCurve::prepare() {
    if (table_ || check_failure_ != 0) return;
    const bool two_slope = !cut_off_ && counted_ == 2 && lowest_ == 2;
    const bool cut_one = cut_off_ && counted_ == 1;
    if (!two_slope && !cut_one) return;
    DamageTable::Curve c;
    c.first = &gamma_[0];
    c.lower = two_slope ? &gamma_[1] : nullptr;
    c.S1 = static_cast<double>(S_[0]);
    c.m1 = m_[0];
    c.m2 = m_[1];
    c.ln_a1 = ln_a_[0];
    c.ln_a2 = ln_a_[1];
    c.wide_band = wide_band_;
    c.alpha1 = alpha_[0];
    c.alpha2 = alpha_[1];
    auto table = std::make_shared<const DamageTable>(c);
    if (table->usable()) table_ = std::move(table);
}

double DamageCurve::damage_of(float M0, float M2, float M4, std::int32_t& status, MessageList& messages,
                             bool use_table) const {
    static const float eps = R1MACH(4);
    static const float ten_eps = 10.0f * eps;
    // A variance this small gives no damage: status -1 without a message, before the curve checks
    // are reported. It also protects the divisions by s and M0 below.
    if (M0 <= ten_eps) {
        status = -1;
        return 0.0;
    }
    status = 0;
    if (check_failure_ == 1) {
        messages.put("Slope of SN-curve is negative or null");
        messages.use(2);
        status = -1;
        return 0.0;
    }
    if (check_failure_ == 2) {
        messages.put("S at intersection of SN-curve segments is negative or null");
        messages.use(2);
        status = -1;
        return 0.0;
    }
    // The stress scale of the closed form; x below is (S/s)^2 = S^2/(8 M0). For M0 = 50, s is 20,
    // and an intersection at S = 40 gives x = 4, which falls in the series branch.
    const float s = 2.0f * std::sqrt(2.0f * M0);
    const double inv_s = 1.0 / static_cast<double>(s);
    std::array<float, 3> lambda{1.0f, 1.0f, 1.0f};
    if (wide_band_) {
        float e = 0.0f;
        // If M0 * M4 is negligible, or rounding makes the radicand negative, e stays 0. The factor
        // is then a + (1 - a) * 1 = 1, no correction.
        if (!(M0 * M4 <= eps)) {
            const float radicand = 1.0f - (M2 / M0) * (M2 / M4);
            if (!(radicand < 0.0f)) e = std::sqrt(radicand);
        }
        for (std::size_t k = 0; k < 3; ++k) {
            if (mf_[k] > 0.0f) {
                const float a = alpha_[k];
                lambda[k] = a + (1.0f - a) * std::pow(1.0f - e, beta_[k]);
            }
        }
    }
    // s^m / a for segment k. With s = 20, m = 3 and a = 1e12 it is 8000 / 1e12 = 8e-9. Fractional
    // slopes, and constants whose reciprocal is not a positive finite number, go through
    // logarithms.
    const auto c = [&](std::size_t k) {
        if (int_m_[k] > 0 && std::isfinite(inv_a_[k]) && inv_a_[k] > 0.0) {
            double r = 1.0;
            for (std::int32_t i = 0; i < int_m_[k]; ++i) r *= static_cast<double>(s);
            return r * inv_a_[k];
        }
        return std::exp(m_[k] * std::log(static_cast<double>(s)) - ln_a_[k]);
    };
    const auto x = [&](std::size_t k) {
        const double r = static_cast<double>(S_[k]) * inv_s;
        return r * r;
    };
    // The zero-crossing rate times the exposure times the damage per cycle.
    const auto finish = [&](double D, std::int32_t last_flag) {
        const float rate = std::sqrt(M2 / M0);
        const double damage = kInvTwoPi * static_cast<double>(rate) * static_cast<double>(years_T_) * D;
        if (last_flag == 3) status = 1;
        return damage;
    };
    if (use_table && table_) {
        // The terms as the direct form sums them, with the gamma terms from the table:
        // F2 = Gamma(a2) - Gamma(a2, x1) and F1 = Gamma(a1, x1); above the table both
        // incomplete values are out of range (flag 3) and count as 0.
        double F1 = 0.0, F2 = 0.0;
        const bool two = table_->two_slope();
        switch (table_->lookup(x(0), F1, F2)) {
            case DamageTable::Answer::terms: {
                double D = 0.0;
                if (two) {
                    D = lambda[1] * F2 * c(1);
                    D += lambda[0] * F1 * c(0);
                } else {
                    D += lambda[0] * F1 * c(0);
                }
                return finish(D, 0);
            }
            // The same sums as the direct form gives when its incomplete gamma returns 0 with flag
            // 3: the whole Gamma(a2) term for two slopes, zero damage for one slope with a
            // cut-off. Status becomes 1 in finish().
            case DamageTable::Answer::out_of_range: {
                double D = 0.0;
                if (two) {
                    D = lambda[1] * (gamma_[1].complete() - 0.0) * c(1);
                } else {
                    D += lambda[0] * 0.0 * c(0);
                }
                return finish(D, 3);
            }
            // The table leaves this x to the direct form, so control goes on to the code below.
            case DamageTable::Answer::direct:
                break;
        }
    }
    std::int32_t flag = 0;
    // Reports a failed gamma evaluation; true when the damage is abandoned.
    const auto failed = [&](std::int32_t f, bool complete) {
        if (complete) {
            if (f == 0) return false;
            messages.put("Error in gamma function IERR1=$$$");
            messages.field_int(f);
            messages.put("or in incomplete gamma IERR2=$$$");
            messages.field_int(0);
            messages.use(2);
            return true;
        }
        if (f == 0 || f == 3) return false;
        if (f == 1 || f == 2) {
            messages.put("Argument in incomplete gamma function");
            messages.put("is negative or zero");
            messages.use(2);
        }
        messages.put("Error in gamma function IERR1=$$$");
        messages.field_int(f > 5 ? f - 5 : 0);
        messages.put("or in incomplete gamma IERR2=$$$");
        messages.field_int(f);
        messages.use(2);
        return true;
    };
    double D = 0.0;
    bool stop = false;
    std::int32_t last_flag = 0;
    if (!cut_off_ && counted_ == 1) {
        if (failed(gamma_[0].complete_flag(), true)) {
            status = -1;
            return 0.0;
        }
        D = lambda[0] * gamma_[0].complete() * c(0);
    } else {
        std::int32_t top_middle = counted_;  // cut-off at S_k: middle segments 2..k
        if (!cut_off_) {
            // A single slope without a cut-off was handled above, so lowest_ is 2 or 3 here and L
            // - 1 cannot wrap below zero. The lowest segment covers stresses from zero to its
            // upper intersection, hence the complete gamma minus the upper part.
            const std::size_t L = static_cast<std::size_t>(lowest_ - 1);
            if (failed(gamma_[L].complete_flag(), true)) {
                status = -1;
                return 0.0;
            }
            double g = 0.0;
            bool first_done = false;
            double g_first = 0.0;
            std::int32_t flag_first = 0;
            if (lowest_ == 2) {
                // Both terms of a two-slope curve take the incomplete gamma at x1.
                gamma_[L].pair(gamma_[0], x(0), g, flag, g_first, flag_first);
                first_done = true;
            } else {
                g = gamma_[L](x(L - 1), flag);
            }
            if (failed(flag, false)) {
                status = -1;
                return 0.0;
            }
            last_flag = flag;
            D = lambda[L] * (gamma_[L].complete() - g) * c(L);
            // Flag 3 at the intersection leaves nothing to add from higher stresses, so the
            // remaining segments are skipped and finish() sets status 1.
            stop = flag == 3;
            top_middle = lowest_ - 1;
            if (first_done && !stop) {
                if (failed(flag_first, false)) {
                    status = -1;
                    return 0.0;
                }
                last_flag = flag_first;
                D += lambda[0] * g_first * c(0);
                stop = true;  // the first segment is counted
            }
        }
        if (!stop) {
            // Each middle segment lies between S_k and S_(k-1) and takes the difference of two
            // upper gammas of its own slope. A three-slope curve runs this once, for segment 2; a
            // curve cut off at S1 does not enter the loop and has just the first segment below.
            for (std::int32_t j = 2; j <= top_middle; ++j) {
                const std::size_t k = static_cast<std::size_t>(j - 1);
                const double g1 = gamma_[k](x(k), flag);
                if (failed(flag, false)) {
                    status = -1;
                    return 0.0;
                }
                const double g0 = gamma_[k](x(k - 1), flag);
                if (failed(flag, false)) {
                    status = -1;
                    return 0.0;
                }
                last_flag = flag;
                D += lambda[k] * (g1 - g0) * c(k);
            }
            const double g = gamma_[0](x(0), flag);
            if (failed(flag, false)) {
                status = -1;
                return 0.0;
            }
            // Only the last evaluation decides between status 0 and 1; an earlier flag 3 in the
            // middle segments is overwritten here.
            last_flag = flag;
            D += lambda[0] * g * c(0);
        }
    }
    return finish(D, last_flag);
}

}  // namespace engine

// Builds the curve anew on each call and does not call prepare(), so the direct form is used.
// Messages are collected during the evaluation and issued after DAMAGE and ISTAT are set.
void TVDAMD(float YEARS, float M0, float M2, float M4, std::string_view, std::span<const float> SNPAR,
            float& DAMAGE, std::int32_t& ISTAT) {
    const engine::DamageCurve curve(SNPAR, YEARS,
                                    fatigue::is_on(fatigue::run_state().WideBandCorrection));
    engine::MessageList messages;
    DAMAGE = curve.damage(M0, M2, M4, ISTAT, messages);
    messages.issue();
}
