// fatigue/geometry/triangle_coordinates.cpp
//
// Area and thickness coordinates of the flat triangular shell.
#include "fatigue/geometry/triangle_coordinates.hpp"

#include <array>
#include <cmath>

#include "fatigue/geometry/report_lines.hpp"
#include "fatigue/geometry/shell_geometry.hpp"
#include "fatigue/geometry/small_matrices.hpp"

namespace {

namespace rep = geometry::report;

// Relative bound of the degeneracy test: a volume at most this times THK and the
// two edge lengths from node 1 is no volume.
constexpr double kRelativeVolume = 1.0e-10;

// Length of the edge from node 1 to the node at zero-based index k; 1 and 2 give the two edges
// used in the degeneracy bound.
double edge(std::span<const double> xg, std::span<const double> yg, std::span<const double> zg,
            std::size_t k) {
    const double dx = xg[k] - xg[0], dy = yg[k] - yg[0], dz = zg[k] - zg[0];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace

// A point is the area-weighted sum of the nodes plus ze times the half-thickness vector h. An odd
// mode evaluates this directly, an even one solves it for the coordinates. On refusal ierr is
// nonzero and no coordinate of either set is written.
void XHZ03(double& rl1, double& rl2, double& rl3, double& ze, std::span<const double> xg,
           std::span<const double> yg, std::span<const double> zg, double thk, double& xgp,
           double& ygp, double& zgp, std::int32_t iel, std::int32_t mode, std::int32_t iw,
           std::int32_t ipsw, std::int32_t& ierr) {
    ierr = 0;
    std::array<double, 9> t{};
    DIRC30(t, xg, yg, zg, iw, ipsw, ierr);
    if (ierr != 0) return;
    // Elements 2, 5 and 8 of t hold the normal. Scaling it by half the thickness puts the two
    // faces at ze = -1 and +1.
    const std::array<double, 3> h = {thk / 2.0 * t[2], thk / 2.0 * t[5], thk / 2.0 * t[8]};
    geometry::detail::Mat4 a{};
    for (std::size_t j = 0; j < 3; ++j) {
        // Each column belongs to one unknown. The row of ones makes the area coordinates sum to 1;
        // ze takes no part in that sum, hence the 0 in a[12].
        a[0 + 4 * j] = 1.0;
        a[1 + 4 * j] = xg[j];
        a[2 + 4 * j] = yg[j];
        a[3 + 4 * j] = zg[j];
    }
    a[12] = 0.0;
    a[13] = h[0];
    a[14] = h[1];
    a[15] = h[2];
    const bool to_global = (mode & 1) != 0;
    // The determinant equals area times thickness: 0.5 * 2 = 1 for a unit right triangle of
    // thickness 2.
    const double volume = geometry::detail::det4(a);
    // Scaling by the element's own size makes the test independent of the length unit.
    const double bound = kRelativeVolume * std::fabs(thk) * edge(xg, yg, zg, 1) * edge(xg, yg, zg, 2);
    if (volume < 0.0 || std::fabs(volume) <= bound) {
        // The sign decides first, so a tiny negative volume gives -1, not -2.
        ierr = volume < 0.0 ? -1 : -2;
        if (to_global || ipsw >= 0) {
            rep::blank(iw);
            rep::line(iw, " *** ERROR RETURN FROM XHZ03");
            rep::line(iw, "     ERROR FLAG = " + rep::int_field(ierr, 3));
            rep::line(iw, "     WITH INPUT PARAMETERS:");
            rep::values_line(iw, "     X-COORD  : ", xg.first(3));
            rep::values_line(iw, "     Y-COORD  : ", yg.first(3));
            rep::values_line(iw, "     Z-COORD  : ", zg.first(3));
            rep::values_line(iw, "     THK      : ", std::span<const double>(&thk, 1));
            if (to_global) {
                const double natural[4] = {rl1, rl2, rl3, ze};
                rep::values_line(iw, "     RL1-3, ZE: ", natural);
            } else {
                const double point[3] = {xgp, ygp, zgp};
                rep::values_line(iw, "     X, Y, Z  : ", point);
            }
            rep::int_line(iw, "     IEL      : ", iel);
            rep::int_line(iw, "     MODE     : ", mode);
            rep::int_line(iw, "     IW       : ", iw);
            rep::int_line(iw, "     IPSW     : ", ipsw);
            rep::blank(iw);
            rep::line(iw, " LEAVING SUBROUTINE XHZ03");
        }
        return;
    }
    // No inverse is needed here, and the area coordinates are used as given, whatever their sum.
    if (to_global) {
        xgp = rl1 * xg[0] + rl2 * xg[1] + rl3 * xg[2] + ze * h[0];
        ygp = rl1 * yg[0] + rl2 * yg[1] + rl3 * yg[2] + ze * h[1];
        zgp = rl1 * zg[0] + rl2 * zg[1] + rl3 * zg[2] + ze * h[2];
        return;
    }
    // The leading 1 is the required sum of the area coordinates. The bound test has to come first,
    // since a zero determinant has no inverse.
    const std::array<double, 4> natural =
        geometry::detail::apply4(geometry::detail::inverse4(a, volume), {1.0, xgp, ygp, zgp});
    rl1 = natural[0];
    rl2 = natural[1];
    rl3 = natural[2];
    ze = natural[3];
}
