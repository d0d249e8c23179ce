// fatigue/engine/damage_table.cpp
//
// Building and reading the table of the gamma terms of a curve's damage (see the
// header for what it holds and why its error is below 1e-13).
#include "fatigue/engine/damage_table.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

#include "fatigue/engine/closed_form_damage.hpp"

namespace engine {

namespace {

constexpr double kUnit = 0x1p-53;          // unit roundoff of double precision
constexpr double kTarget = 1.0e-13;        // relative error allowed to a piece
constexpr double kCutGuard = 1.0e-10;      // left to the direct form on either side of a cut
constexpr double kRangeGuard = 1.0e-9;     // and of the point where the values leave the range
constexpr int kLowestExponent = -16;       // the table starts at x = 2^-16
constexpr int kNodes = DamageTable::kDegree + 1;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Cells per binade [2^e, 2^(e+1)): a sixteenth of the binade below x = 2, width 1/8 up
// to 8 (where the series takes its most terms), width 1/2 above.
int cell_bits(int e) { return e <= 0 ? 4 : e <= 2 ? e + 3 : e + 1; }

// The Chebyshev points of the pieces (cos theta_j on [-1, 1]) and cos(k theta_j), formed
// once in long double.
struct ChebyshevPoints {
    long double node[kNodes], cosine[kNodes][kNodes];
    ChebyshevPoints() {
        const long double pi = std::numbers::pi_v<long double>;
        for (int j = 0; j < kNodes; ++j) {
            const long double theta = pi * (static_cast<long double>(j) + 0.5L) / kNodes;
            node[j] = std::cos(theta);
            for (int k = 0; k < kNodes; ++k) cosine[k][j] = std::cos(static_cast<long double>(k) * theta);
        }
    }
};
const ChebyshevPoints kPoints;

enum class Branch { series, quadrature, expansion };

Branch branch_of(double x) { return x <= 5.0 ? Branch::series : x <= 25.0 ? Branch::quadrature : Branch::expansion; }

// The bound of the varying part of the direct form's function (the lower series, or
// the incomplete value) on the discs of radius r around [u0, u1]: the term's
// derivatives are that part's.
double disc_bound(const IncompleteGamma& g, Branch b, std::int32_t terms, double u0, double u1, double r) {
    const double a = g.a(), e = a - 1.0;
    const double far = u1 + r, decay = std::exp(r - u0);
    switch (b) {
        case Branch::series: {
            double t = 1.0, s = 1.0;
            for (std::int32_t k = 1; k <= terms && k <= 200; ++k) {
                t *= far / (static_cast<double>(k) + a);
                s += t;
            }
            return s * std::pow(far, a) * decay / a;
        }
        case Branch::quadrature: {
            double s = 0.0;
            for (std::size_t i = 0; i < 20; ++i) {
                const double base = e >= 0.0 ? g.nodes()[i] + far : g.nodes()[i] + u0 - r;
                s += g.weights()[i] * std::pow(base, e);
            }
            return decay * s;
        }
        case Branch::expansion: {
            const double rho = u0 - r;
            const double ae = std::abs(e), ae1 = std::abs(e * (e - 1.0)), ae2 = std::abs(e * (e - 1.0) * (e - 2.0));
            return std::pow(e >= 0.0 ? far : rho, e) * decay * (1.0 + ae / rho + ae1 / (rho * rho) + ae2 / (rho * rho * rho));
        }
    }
    return kInf;
}

// Cauchy's bound of the Chebyshev interpolation error of a function whose varying
// part is bounded by disc_bound, the best of three radii: the largest the branch
// allows (0.9 u0: the discs keep off x = 0), and the radii near the best for the
// exponential factor, whose growth e^r against (h / 4r)^10 is least near r = 10.
double interpolation_bound(const IncompleteGamma& g, Branch b, std::int32_t terms, double u0, double u1) {
    const double h = u1 - u0;
    double best = kInf;
    for (double r : {0.9 * u0, 10.0, 4.0}) {
        r = std::min(r, 0.9 * u0);
        if (!(r > 0.5 * h)) continue;
        const double M = disc_bound(g, b, terms, u0, u1, r);
        best = std::min(best, 2.0 * M * std::pow(h / (4.0 * r), kNodes));
    }
    return best;
}

// The two terms at x as the direct form computes them on a piece of the branch
// (terms: the series' count there).
struct Terms {
    double F1 = 0.0, F2 = 0.0;
    bool ok = true;
};
Terms terms_at(const DamageTable::Curve& c, Branch b, std::int32_t terms1, std::int32_t terms2, double x) {
    Terms t;
    std::int32_t flag = 0;
    if (b == Branch::series) {
        t.F1 = c.first->complete() - c.first->lower_series(x, terms1);
        if (c.lower) t.F2 = c.lower->lower_series(x, terms2);
        // The direct form's own value of F1 (the same operations).
        const double direct = (*c.first)(x, flag);
        t.ok = flag == 0 && direct == t.F1;
        return t;
    }
    t.F1 = (*c.first)(x, flag);
    t.ok = flag == 0;
    if (c.lower) {
        const double G = (*c.lower)(x, flag);
        t.F2 = c.lower->complete() - G;
        t.ok = t.ok && flag == 0;
    }
    return t;
}

}  // namespace

DamageTable::DamageTable(const Curve& curve) { build(curve); }

void DamageTable::build(const Curve& c) {
    two_slope_ = c.lower != nullptr;
    const IncompleteGamma* fns[2] = {c.first, c.lower};
    for (const IncompleteGamma* g : fns) {
        if (g == nullptr) continue;
        if (!(g->a() >= 1.0) || g->complete_flag() != 0 || !g->quadrature_in_range()) return;
    }
    if (c.first == nullptr || !(c.S1 > 0.0)) return;

    // Where each incomplete value leaves the range (flag 3 from there on).
    auto out_from = [](const IncompleteGamma& g) {
        std::int32_t flag = 0;
        double lo = 5.0, hi = 4096.0;
        g(hi, flag);
        if (flag != 3) return kInf;
        for (int i = 0; i < 200 && hi - lo > 1e-12 * hi; ++i) {
            const double mid = 0.5 * (lo + hi);
            g(mid, flag);
            (flag == 3 ? hi : lo) = mid;
        }
        return hi;
    };
    const double out1 = out_from(*c.first), out2 = two_slope_ ? out_from(*c.lower) : kInf;
    const double out_low = std::min(out1, out2);
    if (!(out_low > 30.0) || !std::isfinite(out_low)) return;
    x_high_ = out_low * (1.0 - kRangeGuard);
    x_out_ = out_low * (1.0 + kRangeGuard);
    if (two_slope_ && out1 < out2) {
        // Between the two points the lower segment's term is complete - G with G far
        // below a unit of complete: the answer is that of flag 3 only where it is so.
        std::int32_t flag = 0;
        const double G = (*c.lower)(x_out_, flag);
        if (!(flag == 0 && c.lower->complete() - G == c.lower->complete())) x_out_ = out2 * (1.0 + kRangeGuard);
    }
    x_low_ = std::ldexp(1.0, kLowestExponent);

    // The cuts: the branch changes and the changes of the series' count of terms.
    std::vector<double> cuts = {5.0, 25.0};
    for (const IncompleteGamma* g : fns) {
        if (g == nullptr) continue;
        const std::int32_t k0 = g->series_terms(x_low_), k5 = g->series_terms(5.0);
        for (std::int32_t k = k0; k < k5; ++k) {
            double lo = x_low_, hi = 5.0;
            if (g->series_terms(lo) > k) continue;
            for (int i = 0; i < 200 && hi - lo > 4.0 * kUnit * hi; ++i) {
                const double mid = 0.5 * (lo + hi);
                (g->series_terms(mid) > k ? hi : lo) = mid;
            }
            cuts.push_back(hi);
        }
    }
    std::sort(cuts.begin(), cuts.end());

    // Certifies the piece [u0, u1) and forms its polynomial; false when the proof fails.
    auto fit = [&](double u0, double u1, Piece& piece) -> bool {
        const double mid = 0.5 * (u0 + u1), h = u1 - u0;
        const Branch b = branch_of(mid);
        if (branch_of(u0) != b || branch_of(std::nextafter(u1, 0.0)) != b) return false;
        std::int32_t t1 = 0, t2 = 0;
        if (b == Branch::series) {
            t1 = c.first->series_terms(mid);
            if (c.first->series_terms(u0) != t1 || c.first->series_terms(std::nextafter(u1, 0.0)) != t1) return false;
            if (two_slope_) {
                t2 = c.lower->series_terms(mid);
                if (c.lower->series_terms(u0) != t2 || c.lower->series_terms(std::nextafter(u1, 0.0)) != t2) return false;
            }
        }
        // Values at the Chebyshev points and the coefficients, in long double.
        long double v1[kNodes], v2[kNodes];
        double max1 = 0.0, max2 = 0.0;
        for (int j = 0; j < kNodes; ++j) {
            const double x = mid + 0.5 * h * static_cast<double>(kPoints.node[j]);
            const Terms t = terms_at(c, b, t1, t2, x);
            if (!t.ok || !std::isfinite(t.F1) || !std::isfinite(t.F2)) return false;
            v1[j] = t.F1;
            v2[j] = t.F2;
            max1 = std::max(max1, std::abs(t.F1));
            max2 = std::max(max2, std::abs(t.F2));
        }
        long double ch1[kNodes], ch2[kNodes];
        for (int k = 0; k < kNodes; ++k) {
            long double s1 = 0.0L, s2 = 0.0L;
            for (int j = 0; j < kNodes; ++j) {
                const long double w = kPoints.cosine[k][j];
                s1 += v1[j] * w;
                s2 += v2[j] * w;
            }
            const long double f = (k == 0 ? 1.0L : 2.0L) / kNodes;
            ch1[k] = s1 * f;
            ch2[k] = s2 * f;
        }
        // Powers of the local variable t: T_k = 2 t T_(k-1) - T_(k-2).
        long double p1[kNodes] = {}, p2[kNodes] = {}, T0[kNodes] = {1.0L}, T1[kNodes] = {0.0L, 1.0L};
        for (int i = 0; i < kNodes; ++i) {
            p1[i] = ch1[0] * T0[i] + ch1[1] * T1[i];
            p2[i] = ch2[0] * T0[i] + ch2[1] * T1[i];
        }
        for (int k = 2; k < kNodes; ++k) {
            long double T2[kNodes] = {};
            for (int i = 0; i < kNodes; ++i) T2[i] = (i > 0 ? 2.0L * T1[i - 1] : 0.0L) - T0[i];
            for (int i = 0; i < kNodes; ++i) {
                p1[i] += ch1[k] * T2[i];
                p2[i] += ch2[k] * T2[i];
                T0[i] = T1[i];
                T1[i] = T2[i];
            }
        }
        // The error bound of each term against its least value on the piece.
        auto certified = [&](const IncompleteGamma& g, std::int32_t terms, const long double* p, double vmax,
                             bool lower_term) {
            double sum = 0.0, weighted = 0.0;
            for (int i = 0; i < kNodes; ++i) {
                sum += std::abs(static_cast<double>(p[i]));
                weighted += i * std::abs(static_cast<double>(p[i]));
            }
            const double lebesgue = 1.0 + 2.0 / std::numbers::pi * std::log(static_cast<double>(kNodes));
            const double error = interpolation_bound(g, b, terms, u0, u1) + lebesgue * 64.0 * kUnit * vmax +
                                 17.0 * kUnit * sum + 3.0 * kUnit * weighted;
            // The least value: samples, less what the slope (Cauchy with radius r') lets
            // the term fall between them.
            constexpr int kSamples = 9;
            const double r = std::min(0.9 * u0, std::max(h, 0.25));
            const double slope = disc_bound(g, b, terms, u0, u1, r) / r;
            double least = kInf;
            for (int i = 0; i < kSamples; ++i) {
                const double x = u0 + h * i / (kSamples - 1);
                const Terms t = terms_at(c, b, t1, t2, x);
                least = std::min(least, lower_term ? t.F2 : t.F1);
            }
            least -= 0.5 * h / (kSamples - 1) * slope;
            return least > 0.0 && error <= kTarget * least;
        };
        if (!certified(*c.first, t1, p1, max1, false)) return false;
        if (two_slope_ && !certified(*c.lower, t2, p2, max2, true)) return false;
        piece.upper = u1;
        piece.centre = mid;
        piece.inverse_half = 2.0 / h;
        for (int i = 0; i < kNodes; ++i) piece.a[i] = Pair{static_cast<double>(p1[i]), static_cast<double>(p2[i])};
        return true;
    };

    // The cells, binade by binade, up to the end of the table.
    first_exponent_ = kLowestExponent;
    const int last_exponent = std::ilogb(x_high_);
    for (int e = kLowestExponent; e <= last_exponent; ++e) {
        const int k = cell_bits(e);
        Binade bin;
        bin.first_cell = static_cast<std::int32_t>(cells_.size());
        bin.shift = 52 - k;
        bin.mask = (std::uint64_t{1} << k) - 1;
        binades_.push_back(bin);
        const double start = std::ldexp(1.0, e), width = std::ldexp(1.0, e - k);
        for (std::uint64_t j = 0; j <= bin.mask; ++j) {
            const double lo = start + static_cast<double>(j) * width, hi = lo + width;
            // The cut points within the cell: the guards of each cut, the end of the table.
            std::vector<double> points;
            points.push_back(lo);
            auto inside = [&](double v) { return v > lo && v < hi; };
            struct Span {
                double from, to;
            };
            std::vector<Span> direct;
            for (double cut : cuts) direct.push_back({cut * (1.0 - kCutGuard), cut * (1.0 + kCutGuard)});
            direct.push_back({x_high_, kInf});
            for (const Span& d : direct) {
                if (inside(d.from)) points.push_back(d.from);
                if (inside(d.to)) points.push_back(d.to);
            }
            points.push_back(hi);
            std::sort(points.begin(), points.end());
            points.erase(std::unique(points.begin(), points.end()), points.end());
            // Each piece: direct, or fitted (halved where the proof fails).
            cells_.push_back(static_cast<std::int32_t>(pieces_.size()));
            auto add_direct = [&](double upper) {
                Piece d;
                d.upper = upper;
                pieces_.push_back(d);
                ++direct_count_;
            };
            for (std::size_t i = 0; i + 1 < points.size(); ++i) {
                const double u0 = points[i], u1 = points[i + 1];
                const double m = 0.5 * (u0 + u1);
                bool is_direct = false;
                for (const Span& d : direct) is_direct = is_direct || (m >= d.from && m < d.to);
                Piece piece;
                if (is_direct) {
                    add_direct(u1);
                } else if (fit(u0, u1, piece)) {
                    pieces_.push_back(piece);
                    ++polynomial_count_;
                } else {
                    const double half = 0.5 * (u0 + u1);
                    for (const auto& [p0, p1] : {std::pair{u0, half}, std::pair{half, u1}}) {
                        if (fit(p0, p1, piece)) {
                            pieces_.push_back(piece);
                            ++polynomial_count_;
                        } else {
                            add_direct(p1);
                        }
                    }
                }
            }
            pieces_.back().upper = kInf;
        }
    }
    usable_ = polynomial_count_ > 0;
}

DamageTable::Answer DamageTable::lookup(double x, double& F1, double& F2) const {
    if (x >= x_out_) return Answer::out_of_range;
    if (!(x >= x_low_) || !(x <= x_high_)) return Answer::direct;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const int e = static_cast<int>(bits >> 52) - 1023;
    const std::size_t b = static_cast<std::size_t>(e - first_exponent_);
    if (b >= binades_.size()) return Answer::direct;
    const Binade& bin = binades_[b];
    const Piece* piece = &pieces_[static_cast<std::size_t>(cells_[static_cast<std::size_t>(bin.first_cell) + ((bits >> bin.shift) & bin.mask)])];
    while (!(x < piece->upper)) ++piece;
    if (piece->inverse_half == 0.0) return Answer::direct;
    const Piece& p = *piece;
    const double t = (x - p.centre) * p.inverse_half;
    const double t2 = t * t, t4 = t2 * t2, t8 = t4 * t4;
    const Pair* a = p.a;
    const Pair q0 = a[0] + a[1] * t, q1 = a[2] + a[3] * t, q2 = a[4] + a[5] * t, q3 = a[6] + a[7] * t,
               q4 = a[8] + a[9] * t;
    const Pair r0 = q0 + q1 * t2, r1 = q2 + q3 * t2;
    const Pair v = (r0 + r1 * t4) + q4 * t8;
    F1 = v[0];
    F2 = v[1];
    return Answer::terms;
}

static_assert(DamageTable::kDegree == 9, "lookup sums ten powers");

}  // namespace engine
