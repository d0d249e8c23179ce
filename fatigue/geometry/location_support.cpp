// fatigue/geometry/location_support.cpp
//
// Shared pieces of the solid and the shell point location.
#include "fatigue/geometry/location_support.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

#include "fatigue/geometry/report_lines.hpp"

namespace geometry::detail {

namespace {

namespace rep = geometry::report;

// The float 0.9 widened to double lies slightly below the double 0.9, so writing a plain 0.9 here
// would change the last digits of each auxiliary divisor.
constexpr double kAuxiliaryFactor = static_cast<double>(0.9f);
constexpr double kResidualFraction = 1.0e-5;

std::string_view trim_trailing_blanks(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

bool is_auxiliary_point(std::string_view kind) { return trim_trailing_blanks(kind) == "Id-aux"; }

double auxiliary_divisor(double xi, double et, double ze) {
    return kAuxiliaryFactor * std::max({1.0, std::fabs(ze), std::fabs(et), std::fabs(xi)});
}

void clamp_unit(double& v) { v = std::clamp(v, -1.0, 1.0); }

// Works through pointers so that separate variables of the caller can be scaled in place. Values
// 0.2, 0.2 and 0.4 sum to 0.8, s is 1.25, and they become 0.25, 0.25 and 0.5.
void scale_to_sum_one(std::span<double* const> coordinates) {
    double sum = 0.0;
    for (double* c : coordinates) sum += *c;
    if (sum == 0.0) {
        for (double* c : coordinates) *c = 1.0 / static_cast<double>(coordinates.size());
        return;
    }
    const double s = 1.0 / sum;
    for (double* c : coordinates) *c *= s;
}

void move_into_triangle(double& l1, double& l2, double& l3, double m) {
    // The flags are fixed before any coordinate is written. If all three are below -m, the first
    // branch takes the case and gives the corner L3 = 1.
    const bool b1 = l1 < -m, b2 = l2 < -m, b3 = l3 < -m;
    if (b1 && b2) {
        l1 = 0.0, l2 = 0.0, l3 = 1.0;
    } else if (b1 && b3) {
        l1 = 0.0, l2 = 1.0, l3 = 0.0;
    } else if (b2 && b3) {
        l1 = 1.0, l2 = 0.0, l3 = 0.0;
    } else if (b1) {
        // For coordinates that sum to 1, l2 + l3 equals 1 - l1 and so exceeds 1 here. From (-0.2,
        // 0.5, 0.7) s is 1/1.2 and the result is about (0, 0.417, 0.583).
        const double s = 1.0 / (l2 + l3);
        l1 = 0.0, l2 *= s, l3 *= s;
    } else if (b2) {
        const double s = 1.0 / (l1 + l3);
        l2 = 0.0, l1 *= s, l3 *= s;
    } else if (b3) {
        const double s = 1.0 / (l1 + l2);
        l3 = 0.0, l1 *= s, l2 *= s;
    }
}

void move_into_tetrahedron(std::array<double, 4>& rl, double m) {
    unsigned below = 0;
    for (std::size_t i = 0; i < 4; ++i)
        if (rl[i] < -m) below |= 1u << i;
    if (below == 0) return;
    // Three or more below: the corner of the one that is not (the first rule that
    // applies when all four are below is RL1, RL2, RL3: the corner RL4 = 1).
    const int count = std::popcount(below);
    if (count >= 3) {
        // Bit i of the mask stands for rl[i], so 0b1011 leaves only rl[2] standing. The start
        // value 3 serves both 0b0111 and 0b1111.
        std::size_t keep = 3;
        if (below == 0b1011u) keep = 2;
        if (below == 0b1101u) keep = 1;
        if (below == 0b1110u) keep = 0;
        rl = {0.0, 0.0, 0.0, 0.0};
        rl[keep] = 1.0;
        return;
    }
    // One or two coordinates are below the margin at this point, so three or two pointers are
    // kept. From (-0.1, -0.2, 0.5, 0.8) the kept sum is 1.3 and the result is about (0, 0, 0.385,
    // 0.615).
    std::array<double*, 3> kept{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        if ((below & (1u << i)) != 0)
            rl[i] = 0.0;
        else
            kept[n++] = &rl[i];
    }
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) sum += *kept[i];
    const double s = 1.0 / sum;
    for (std::size_t i = 0; i < n; ++i) *kept[i] *= s;
}

bool PassConvergence::converged(double epsq, double eps, double& previous) {
    const bool apart = std::fabs(previous - epsq) > eps;
    // The memory must be updated before the early return, or the next iteration would compare with
    // an outdated size. With sizes 0.5, 0.1, 0.1, 0.1 after a start of 0 and a small eps, the
    // third raises count to 1 and the fourth converges.
    previous = epsq;
    if (apart) return false;
    ++count;
    return count >= 2;
}

NextPass next_pass(bool inside, std::int32_t code, int& restarts, bool& carry_pass,
                   std::int32_t& moved) {
    if (!inside) {
        // The count rises before it is compared, so the 50th outside result still restarts and the
        // 51st reports the limit; moved is set in both cases.
        ++restarts;
        moved = -1;
        return restarts > kMaxRestarts ? NextPass::kRestartLimit : NextPass::kRestart;
    }
    if (code > 0 && !carry_pass) {
        // The flag stays set through later restarts, so an inside result after the carry pass
        // leads to kFinish instead of a second carry pass.
        carry_pass = true;
        return NextPass::kCarryPass;
    }
    return NextPass::kFinish;
}

double box_diagonal(std::span<const double> xg, std::span<const double> yg,
                    std::span<const double> zg, std::size_t nodes,
                    std::span<const double> thickness) {
    // Starting from node 0 requires at least one node. The half thickness widens all three axes,
    // whatever the shell's direction: a flat 3 by 4 box has diagonal 5, and with thickness 1 it
    // measures 4 by 5 by 1, about 6.48.
    std::array<double, 3> lo = {xg[0], yg[0], zg[0]}, hi = lo;
    for (std::size_t k = 0; k < nodes; ++k) {
        const double h = thickness.empty() ? 0.0 : std::fabs(thickness[k]) / 2.0;
        const std::array<double, 3> p = {xg[k], yg[k], zg[k]};
        for (std::size_t j = 0; j < 3; ++j) {
            lo[j] = std::min(lo[j], p[j] - h);
            hi[j] = std::max(hi[j], p[j] + h);
        }
    }
    const double dx = hi[0] - lo[0], dy = hi[1] - lo[1], dz = hi[2] - lo[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool residual_too_large(const std::array<double, 3>& mapped, std::span<const double> target,
                        double diagonal) {
    const double dx = mapped[0] - target[0], dy = mapped[1] - target[1], dz = mapped[2] - target[2];
    const double residual = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Written as a negated <= so that a NaN residual or diagonal yields true; a plain > would let
    // it pass.
    return !(residual <= kResidualFraction * diagonal);
}

void location_heading(std::int32_t iw, std::string_view name, std::int32_t flag,
                      bool blank_after_heading) {
    rep::blank(iw, 3);
    rep::line(iw, " *** ERROR RETURN FROM " + std::string(name) + " ***");
    if (blank_after_heading) rep::blank(iw);
    rep::line(iw, "     ERROR FLAG =" + rep::int_field(flag, 4));
}

void not_found_lines(std::int32_t iw, std::string_view message, double xi, double et, double ze,
                     double x, double y, double z) {
    rep::line(iw, std::string(message) + " XI,ET,ZE:");
    rep::line(iw, "    " + rep::exp_fields({xi, et, ze}));
    rep::line(iw, "    FOR POINT WITH COORDINATES X,Y AND Z:");
    rep::line(iw, "    " + rep::exp_fields({x, y, z}));
    rep::line(iw, "    IF NODE IS FOUND LATER IN ANOTHER ELEMENT, DISREGARD THIS ERROR MESSAGE.");
}

void leaving_line(std::int32_t iw, std::string_view name, std::string_view what,
                  std::int32_t iel, std::int32_t ityp) {
    rep::blank(iw);
    rep::line(iw, " LEAVING " + std::string(name) + " FOR (" + std::string(what) +
                      ") ELEMENT NO:" + rep::int_field(iel, 6) + " OF TYPE:" + rep::int_field(ityp, 6));
}

}  // namespace geometry::detail
