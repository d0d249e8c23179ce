// fatigue/engine/damage_table.hpp
//
// The gamma terms of the closed-form damage of one S-N curve, prepared once per curve
// and run as piecewise polynomials in x = (S1 / s)^2, the one variable through which
// they depend on the cell (s = 2 sqrt(2 m0), the Rayleigh scale of the cell's stress
// ranges). A two-slope curve (the second segment down to zero stress) takes
// F2 = Gamma(a2) - Gamma(a2, x) and F1 = Gamma(a1, x); a one-slope curve cut off at S1
// takes F1 alone (a = 1 + m / 2 of each segment). The damage is then summed from them
// as the direct form sums it (closed_form_damage.cpp).
//
// The functions are those the direct form computes, branch by branch (the series of
// the lower part below x = 5 with its count of terms, the Gauss-Laguerre quadrature up
// to 25, the asymptotic expansion above), so the table is cut where a branch or the
// count of terms changes; a relative 1e-10 on either side of each cut is left to the
// direct form, which decides there as it always has. On each remaining piece the
// Chebyshev interpolant of degree 9 is taken, in powers of the local variable, and kept
// only where a proof bounds its error below a relative 1e-13:
// - the interpolation error by Cauchy's estimate on discs around the piece,
//   2 M (h / 4r)^10 (M the bound of the branch's function on the discs of radius r,
//   from its closed form: |z^a| <= |z|^a, |e^-z| = e^-Re z, positive series);
// - the roundings of the values at the nodes, of the coefficients, of the local
//   variable and of the sum, each by its standard bound;
// - against the smallest value of the term on the piece (sampled, less the most the
//   derivative bound lets it fall between samples).
// The table runs from x = 2^-16 to where an incomplete value leaves the range of the
// direct form (flag 3); beyond, the answer is that value's 0, as the direct form gives
// it. For small x the direct form forms the lower part Gamma(a2) - Gamma(a2, x) as a
// difference and loses about two units of Gamma(a2) there, in the damage 5e-16 / x of
// it for slopes 3 and 5; the table holds the lower part itself, so the two forms differ
// there by that loss, not by more.
#pragma once
#include <cstdint>
#include <vector>

namespace engine {

class IncompleteGamma;

class DamageTable {
public:
    struct Curve {
        const IncompleteGamma* first = nullptr;  // Gamma(1 + m1 / 2, x)
        const IncompleteGamma* lower = nullptr;  // Gamma(1 + m2 / 2, x); null for a one-slope curve cut off at S1
        double S1 = 0.0, m1 = 0.0, m2 = 0.0, ln_a1 = 0.0, ln_a2 = 0.0;
        bool wide_band = false;
        float alpha1 = 1.0f, alpha2 = 1.0f;  // Wirsching-Light factors' alpha of the two slopes
    };
    explicit DamageTable(const Curve& curve);

    // False when the curve's gamma functions leave the table nothing to hold.
    bool usable() const { return usable_; }
    bool two_slope() const { return two_slope_; }

    enum class Answer {
        terms,         // F1 and F2 from the table
        out_of_range,  // the incomplete values are out of range (flag 3): they count as 0
        direct,        // the direct form decides
    };
    Answer lookup(double x, double& F1, double& F2) const;

    // What the table holds: its range of x, where the values leave the range, and the
    // count of pieces (polynomial and direct).
    double lower_end() const { return x_low_; }
    double upper_end() const { return x_high_; }
    double out_of_range_from() const { return x_out_; }
    std::size_t polynomial_pieces() const { return polynomial_count_; }
    std::size_t direct_pieces() const { return direct_count_; }

    static constexpr int kDegree = 9;

private:
    typedef double Pair __attribute__((vector_size(16)));
    // The pieces of a cell follow each other in x; a piece ends below `upper` (the
    // last of a cell at +inf). A piece left to the direct form has inverse_half 0.
    struct Piece {
        double upper = 0.0, centre = 0.0, inverse_half = 0.0;
        Pair a[kDegree + 1];  // powers of the local variable, (F1, F2) per power
    };
    struct Binade {
        std::int32_t first_cell = 0, shift = 0;
        std::uint64_t mask = 0;
    };
    bool usable_ = false, two_slope_ = false;
    double x_low_ = 0.0, x_high_ = 0.0, x_out_ = 0.0;
    std::int32_t first_exponent_ = 0;
    std::vector<Binade> binades_;
    std::vector<std::int32_t> cells_;  // the first piece of each cell
    std::vector<Piece> pieces_;
    std::size_t polynomial_count_ = 0, direct_count_ = 0;

    void build(const Curve& curve);
};

}  // namespace engine
