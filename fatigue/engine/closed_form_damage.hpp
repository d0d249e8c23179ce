// fatigue/engine/closed_form_damage.hpp
//
// Closed-form short-term fatigue damage of one sea-state cell: Rayleigh stress ranges
// of scale 2 sqrt(2 m0) at the zero-crossing rate sqrt(m2/m0)/(2 pi), over an S-N curve
// of up to three straight segments in log-log scale; the damage of each segment is a
// complete or incomplete gamma function of 1 + m/2, optionally multiplied by the
// Wirsching-Light wide-band factor of its slope.
//
// TVDAMD is the routine of the run; DamageCurve is the same computation split into
// what depends only on the curve (the segments counted, the checks, the exponents,
// Gamma(a) and the constants of the incomplete gamma function, formed once per curve
// and run) and what each cell adds, for the point checks' sea-state loop; a curve
// that serves many cells may tabulate its gamma terms (prepare, damage_table.hpp).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "fatigue/engine/message_list.hpp"

// Damage of a sea state of YEARS years with moments M0, M2, M4 over the curve of the
// ten S-N parameters SNPAR. ISTAT 0 formed, 1 formed while an incomplete-gamma value
// was out of range, -1 nothing formed. Reads the run's wide-band correction switch;
// messages are issued through the message module.
void TVDAMD(float YEARS, float M0, float M2, float M4, std::string_view SNNAME, std::span<const float> SNPAR,
            float& DAMAGE, std::int32_t& ISTAT);

namespace engine {

// Upper incomplete gamma function Gamma(a, x) for one fixed a, with what depends on
// a alone formed once. Same branches, flags and values as the library routine
// QVGAMI (the weights' logarithms held; integer and half-integer exponents of the
// quadrature formed by products and one square root).
class IncompleteGamma {
public:
    IncompleteGamma() = default;
    explicit IncompleteGamma(double a);
    // Gamma(a, x); flag as QVGAMI (0, 1, 2, 3, 6, 7).
    double operator()(double x, std::int32_t& flag) const;
    // Gamma(a, x) of this function and of `other` at the same x, the two series of
    // the small arguments run side by side; the values and flags of two calls.
    void pair(const IncompleteGamma& other, double x, double& g1, std::int32_t& f1, double& g2,
              std::int32_t& f2) const;
    double complete() const { return gamma_a_; }
    std::int32_t complete_flag() const { return gamma_flag_; }
    double a() const { return a_; }
    // The terms the series of the lower part takes at x (<= 5), as operator() counts them.
    std::int32_t series_terms(double x) const;
    // The lower part of the series with `terms` terms: Gamma(a) - Gamma(a, x) for x <= 5.
    double lower_series(double x, std::int32_t terms) const;
    // Whether the quadrature's terms stay in range up to x = 25 (every exponent of a
    // slope up to 20 does), so that only the test on x^(a-1) e^-x can give flag 3.
    bool quadrature_in_range() const { return quadrature_in_range_; }
    // The Gauss-Laguerre rule of the quadrature.
    const std::array<double, 20>& nodes() const { return node_; }
    const std::array<double, 20>& weights() const { return weight_; }

private:
    double a_ = 0.0, e_ = 0.0, gamma_a_ = 0.0;
    std::int32_t gamma_flag_ = 0;
    std::int32_t twice_e_ = -1;  // 2e when it is a whole number 0..40, else -1
    bool quadrature_in_range_ = false;  // the range test of the quadrature cannot fail up to x = 25
    std::array<double, 20> node_{}, weight_{}, log_weight_{};
    std::array<double, 201> inverse_{};  // 1 / (k + a), k = 0..200, for the series
    double power(double x) const;        // x^e for a whole or half-integer e
    void quadrature_pair(const IncompleteGamma& other, double x, double& g1, std::int32_t& f1, double& g2,
                         std::int32_t& f2) const;
};

class DamageTable;

// An S-N curve prepared for the closed-form damage.
class DamageCurve {
public:
    // Prepares the curve of the ten parameters for an exposure of `years` years, with
    // the wide-band correction switch.
    DamageCurve(std::span<const float> snpar, float years, bool wide_band);
    // TVDAMD's damage and status for the moments; messages go to the list. The values
    // are those of TVDAMD.
    float damage(float m0, float m2, float m4, std::int32_t& status, MessageList& messages) const;
    // Prepares the damage of a two-slope curve, or of a one-slope curve cut off at its
    // intersection stress, as a table of its gamma terms (damage_table.hpp), for a
    // curve that checks the damage of many cells; damage() then gives the same values
    // within a relative 1e-12. Other curves keep the direct form.
    void prepare();
    bool prepared() const { return table_ != nullptr; }
    // The damage before its rounding to single precision, from the table (when prepared)
    // or in the direct form.
    double damage_before_rounding(float m0, float m2, float m4, std::int32_t& status, MessageList& messages,
                                  bool tabulated) const;
    const DamageTable* table() const { return table_.get(); }

private:
    double damage_of(float m0, float m2, float m4, std::int32_t& status, MessageList& messages, bool use_table) const;
    std::shared_ptr<const DamageTable> table_;
    bool wide_band_ = false;
    float years_T_ = 0.0f;            // exposure in seconds
    std::int32_t counted_ = 0;         // segments that carry damage
    bool cut_off_ = false;             // the lowest counted segment ends at its stress
    std::int32_t lowest_ = 0;          // L: the segment that reaches zero stress, 0 for a cut-off
    std::int32_t check_failure_ = 0;   // 0 none, 1 slope message, 2 intersection message
    std::array<double, 3> ln_a_{}, m_{}, inv_a_{};
    std::array<std::int32_t, 3> int_m_{};  // the slope when it is a whole number 1..20, else 0
    std::array<float, 3> mf_{};
    std::array<float, 2> S_{};
    std::array<IncompleteGamma, 3> gamma_;
    std::array<float, 3> alpha_{}, beta_{};
};

}  // namespace engine
