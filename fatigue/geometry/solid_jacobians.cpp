// fatigue/geometry/solid_jacobians.cpp
//
// Inside test, solid Jacobi matrices and the direct inversion of the 4-node tetrahedron.
#include "fatigue/geometry/solid_jacobians.hpp"

#include <cmath>
#include <string>

#include "fatigue/geometry/element_library.hpp"
#include "fatigue/geometry/report_lines.hpp"
#include "fatigue/geometry/small_matrices.hpp"

namespace {

namespace rep = geometry::report;
using geometry::detail::Mat3;
using geometry::detail::Mat4;

// Magnitude at or below which a determinant counts as zero.
constexpr double kZeroDeterminant = 2.220446049250313e-14;

// Tests natural coordinates against element domains and turns node coordinates into Jacobi
// determinants and inverses, reporting failures on a print unit. JACI31 and TPJA30 share the nodal
// sum of the jacobian helper, while ElemHex8Jacobian uses a closed form. XHZ04 instead inverts a 4
// x 4 coordinate matrix and asks CHLR30 for the handedness before it accepts the sign of the
// determinant. The sign rules differ: JACI31 accepts either sign, TPJA30 rejects negative
// determinants, and ElemHex8Jacobian leaves the decision to its caller.
bool within(double v, double lo, double hi) { return v >= lo && v <= hi; }

void put_matrix(std::span<double> out, const Mat3& m) {
    for (std::size_t i = 0; i < 9; ++i) out[i] = m[i];
}

// The input lines of the tetrahedron reports.
void tetrahedron_inputs(std::int32_t iw, const double* point, std::span<const double> xg,
                        std::span<const double> yg, std::span<const double> zg, std::int32_t iel,
                        std::int32_t ipsw) {
    rep::line(iw, "     WITH INPUT PARAMETERS:");
    // CHLR30 passes a null pointer because it tests the element alone and has no point to show.
    // The coordinate spans need at least four entries for first(4).
    if (point != nullptr) rep::values_line(iw, " XGP, YGP, ZGP: ", std::span<const double>(point, 3));
    rep::values_line(iw, "     X-COORD  : ", xg.first(4));
    rep::values_line(iw, "     Y-COORD  : ", yg.first(4));
    rep::values_line(iw, "     Z-COORD  : ", zg.first(4));
    rep::int_line(iw, "     IEL      : ", iel);
    rep::int_line(iw, "     IW       : ", iw);
    rep::int_line(iw, "     IPSW     : ", ipsw);
}

// Prints the data from which JACI31 formed its matrix, so that a failure can be recomputed by
// hand. The error flag is printed as a fixed -1 and must stay equal to the IERR that JACI31 sets
// before the call.
void jaci31_report(std::span<const double> dnxi, std::span<const double> dnet,
                   std::span<const double> dnze, std::span<const double> xg,
                   std::span<const double> yg, std::span<const double> zg, std::int32_t iel,
                   std::int32_t mek, std::int32_t iw, std::int32_t ipsw, double det) {
    const auto n = static_cast<std::size_t>(mek);
    rep::blank(iw, 3);
    rep::line(iw, "  *ENTERING*JACI31  FOR ELEMENT " + rep::int_field(iel, 6) + " :");
    rep::blank(iw, 2);
    rep::line(iw, "     NODAL POINT COORDINATES:");
    rep::line(iw, "         NODE         XG         YG         ZG    ");
    for (std::size_t k = 0; k < n; ++k)
        rep::line(iw, rep::int_field(static_cast<std::int64_t>(k + 1), 13) +
                          rep::exp_fields({xg[k], yg[k], zg[k]}, 11, 3));
    const std::span<const double> d[3] = {dnxi, dnet, dnze};
    const char* names[3] = {"TO XI (DNXI):", "TO ETTA (DNET):", "TO ZETA (DNZE):"};
    for (int i = 0; i < 3; ++i) {
        rep::blank(iw);
        rep::line(iw, std::string("     THE DERIVATIVES OF THE SHAPE FUNCTION WITH RESPECT ") + names[i]);
        // Each derivative array is printed as a matrix of MEK rows and one column.
        ElemMatrixPrint(d[i].first(n), mek, 1, iw);
    }
    rep::blank(iw, 2);
    rep::line(iw, "     NUMBER OF NODES (MEK):" + rep::int_field(mek, 5) +
                      "  PRINT SWITCH (IPSW):" + rep::int_field(ipsw, 5));
    rep::blank(iw, 3);
    rep::line(iw, " *** ERROR RETURN FROM JACI31 *** - THE DETERMINANT IS NUMERICALLY ZERO");
    rep::blank(iw);
    rep::line(iw, "     ERROR FLAG=" + rep::int_field(-1, 4));
    rep::blank(iw);
    rep::line(iw, "     ELEMENT " + rep::int_field(iel, 6) + "   IN ERROR");
    rep::blank(iw);
    rep::line(iw, "     THE DETERMINANT HAS THE VALUE (DETJ):  " + rep::exp_fields({det}));
    rep::blank(iw, 2);
    rep::line(iw, "  *LEAVING*JACI31* FOR ELEMENT:" + rep::int_field(iel, 6));
}

}  // namespace

void CHCK30(bool& lmatch, double xi, double et, double ze, double epspnd, std::int32_t ieltyp,
            std::int32_t iel, std::int32_t iw, std::int32_t, std::int32_t& ierr) {
    // Both outputs are set before the type lookup, so the error return also leaves LMATCH defined
    // as false.
    lmatch = false;
    ierr = 0;
    const double e = epspnd;
    const geometry::ElementKind* kind = geometry::find_element_kind(ieltyp);
    if (kind == nullptr) {
        ierr = -1;
        rep::blank(iw, 3);
        rep::line(iw, " *** ERROR RETURN FROM CHCK30 ***");
        rep::blank(iw);
        rep::line(iw, "     ERROR FLAG =" + rep::int_field(ierr, 4));
        rep::blank(iw);
        rep::line(iw, " LEAVING CHCK30 FOR (SOLID) ELEMENT NO:" + rep::int_field(iel, 6) +
                          " OF TYPE:" + rep::int_field(ieltyp, 6));
        rep::blank(iw);
        rep::line(iw, "      LMATCH=" + rep::int_field(0, 2));
        return;
    }
    using geometry::ElementShape;
    switch (kind->shape) {
        case ElementShape::kHexahedron:
        case ElementShape::kQuadShell:
            // The widening is doubled because these coordinates span a length of 2, against 1 for
            // area and volume coordinates. With EPSPND = 1/3 the limits are -5/3 and 5/3.
            // Comparisons with a NaN are false, so such a coordinate fails the test.
            lmatch = within(xi, -1.0 - 2.0 * e, 1.0 + 2.0 * e) &&
                     within(et, -1.0 - 2.0 * e, 1.0 + 2.0 * e) &&
                     within(ze, -1.0 - 2.0 * e, 1.0 + 2.0 * e);
            break;
        case ElementShape::kTriangleShell:
        case ElementShape::kPrism:
            // The bound on XI + ET stands in for the third area coordinate, 1 - XI - ET >=
            // -EPSPND. With EPSPND = 0.01, the pair (0.6, 0.405) has the sum 1.005 and passes,
            // while (0.6, 0.42) fails although both values are within their own limits.
            lmatch = within(xi, -e, 1.0 + e) && within(et, -e, 1.0 + e) &&
                     within(ze, -1.0 - 2.0 * e, 1.0 + 2.0 * e) && xi + et <= 1.0 + e;
            break;
        case ElementShape::kTetrahedron:
            // The sum bounds the fourth volume coordinate in the same way, from below by -EPSPND.
            lmatch = within(xi, -e, 1.0 + e) && within(et, -e, 1.0 + e) && within(ze, -e, 1.0 + e) &&
                     xi + et + ze <= 1.0 + e;
            break;
    }
}

void JACI31(std::span<double> aj, std::span<double> ajinv, double& detj,
            std::span<const double> dnxi, std::span<const double> dnet,
            std::span<const double> dnze, std::span<const double> xg, std::span<const double> yg,
            std::span<const double> zg, std::int32_t iel, std::int32_t mek, std::int32_t iw,
            std::int32_t ipsw, std::int32_t& ierr) {
    const Mat3 m = geometry::detail::jacobian(dnxi, dnet, dnze, xg, yg, zg, static_cast<std::size_t>(mek));
    // AJ is stored before the determinant is tested, so it is filled on failure too, whereas AJINV
    // is then left untouched.
    put_matrix(aj, m);
    const double det = geometry::detail::det3(m);
    // A magnitude equal to the limit also counts as zero, unlike the strict comparisons in TPJA30,
    // XHZ04 and CHLR30.
    if (std::fabs(det) - kZeroDeterminant <= 0.0) {
        detj = det;
        ierr = -1;
        jaci31_report(dnxi, dnet, dnze, xg, yg, zg, iel, mek, iw, ipsw, det);
        return;
    }
    // The inverse needs the signed determinant. Dividing by the magnitude would reverse the
    // inverse of a negatively oriented element, and with it the Newton correction in XHZ330. DETJ
    // alone gets the magnitude: -0.5 is returned as 0.5.
    put_matrix(ajinv, geometry::detail::inverse3(m, det));
    detj = std::fabs(det);
    ierr = 0;
}

void TPJA30(std::span<const double> xg, std::span<const double> yg, std::span<const double> zg,
            std::span<const double> dn, std::int32_t iopt, double& detj, std::span<double> ajinv,
            std::int32_t id, std::int32_t iwr, std::int32_t ipsw, std::int32_t& ierr) {
    // DN is stored by columns, six nodes for each natural coordinate, hence the offsets 0, 6 and
    // 12.
    const Mat3 m = geometry::detail::jacobian(dn.subspan(0, 6), dn.subspan(6, 6), dn.subspan(12, 6),
                                              xg, yg, zg, 6);
    const double det = geometry::detail::det3(m);
    // DETJ keeps its sign and is set before the test, so the caller can read the value that caused
    // a failure.
    detj = det;
    // There is no absolute value here: a determinant of -0.5 fails, while JACI31 would accept it.
    if (det < kZeroDeterminant) {
        ierr = -1;
        rep::blank(iwr);
        rep::line(iwr, " *** ERROR RETURN FROM TPJA30");
        rep::line(iwr, "     ERROR FLAG = " + rep::int_field(ierr, 3));
        rep::line(iwr, "     WITH INPUT PARAMETERS:");
        rep::values_line(iwr, "     X-COORD   : ", xg.first(6));
        rep::values_line(iwr, "     Y-COORD   : ", yg.first(6));
        rep::values_line(iwr, "     Z-COORD   : ", zg.first(6));
        rep::line(iwr, "     DERIVATIVES OF THE SHAPE FUNCTIONS : ");
        ElemMatrixPrint(dn.first(18), 6, 3, iwr);
        rep::int_line(iwr, "     IOPT      : ", iopt);
        rep::int_line(iwr, "     ID        : ", id);
        rep::int_line(iwr, "     IWR       : ", iwr);
        rep::int_line(iwr, "     IPSW      : ", ipsw);
        return;
    }
    ierr = 0;
    // With IOPT below 1 AJINV is not written at all, so its old contents remain.
    if (iopt >= 1) put_matrix(ajinv, geometry::detail::inverse3(m, det));
}

void ElemHex8Jacobian(std::span<double> ajinv, std::span<const double> xg,
                      std::span<const double> yg, std::span<const double> zg, double xi,
                      double et, double ze, double& detj, std::int32_t iopt) {
    const double xm = 1.0 - xi, xp = 1.0 + xi, em = 1.0 - et, ep = 1.0 + et, zm = 1.0 - ze,
                 zp = 1.0 + ze;
    Mat3 m{};
    const std::span<const double> c[3] = {xg, yg, zg};
    for (std::size_t j = 0; j < 3; ++j) {
        const std::span<const double> x = c[j];
        // Nodes 1 .. 8 of the LHEX21 order; x[0] is node 1.
        m[0 + 3 * j] = (((x[0] - x[1]) * zm + (x[4] - x[5]) * zp) * ep -
                        ((x[2] - x[3]) * zm + (x[6] - x[7]) * zp) * em) / 8.0;
        m[1 + 3 * j] = (((x[0] - x[3]) * zm + (x[4] - x[7]) * zp) * xp +
                        ((x[1] - x[2]) * zm + (x[5] - x[6]) * zp) * xm) / 8.0;
        m[2 + 3 * j] = ((x[4] - x[0]) * xp * ep + (x[5] - x[1]) * xm * ep +
                        (x[6] - x[2]) * xm * em + (x[7] - x[3]) * xp * em) / 8.0;
    }
    detj = geometry::detail::det3(m);
    if (iopt > 0) {
        // The zeros go in first, so a zero or negative determinant leaves a zero matrix instead of
        // stale values or a division by zero.
        for (std::size_t i = 0; i < 9; ++i) ajinv[i] = 0.0;
        if (detj > 0.0) put_matrix(ajinv, geometry::detail::inverse3(m, detj));
    }
}

void XHZ04(double& rl1, double& rl2, double& rl3, double& rl4, std::span<const double> xg,
           std::span<const double> yg, std::span<const double> zg, double xgp, double ygp,
           double zgp, std::int32_t iel, std::int32_t iw, std::int32_t ipsw, std::int32_t& ierr) {
    Mat4 a{};
    // The columns belong to the nodes. The row of ones expresses that the volume coordinates sum
    // to 1, and the other rows that they reproduce x, y and z. The system is therefore A L = (1,
    // XGP, YGP, ZGP).
    for (std::size_t j = 0; j < 4; ++j) {
        a[0 + 4 * j] = 1.0;
        a[1 + 4 * j] = xg[j];
        a[2 + 4 * j] = yg[j];
        a[3 + 4 * j] = zg[j];
    }
    const double point[3] = {xgp, ygp, zgp};
    // Sets the flag and prints the report but does not leave XHZ04, so a return must follow each
    // call. RL1 to RL4 keep the caller's values on these exits.
    auto fail = [&](std::int32_t flag) {
        ierr = flag;
        rep::blank(iw);
        rep::line(iw, " *** ERROR RETURN FROM XHZ04");
        rep::line(iw, "     ERROR FLAG = " + rep::int_field(flag, 3));
        tetrahedron_inputs(iw, point, xg, yg, zg, iel, ipsw);
        rep::blank(iw);
        rep::line(iw, " LEAVING SUBROUTINE XHZ04");
    };
    const double det = geometry::detail::det4(a);
    if (std::fabs(det) < kZeroDeterminant) {
        fail(-2);
        return;
    }
    ierr = 0;
    bool left = false;
    CHLR30(xg, yg, zg, iel, iw, ipsw, left);
    const double sign = left ? 1.0 : -1.0;
    // The determinant and the triple product of CHLR30 have the same sign in exact arithmetic, so
    // agreement makes this product negative. Nodes at the origin and at the unit points of x, y
    // and z give determinant 1 and LEFT false, hence 1 * -1 = -1, which is accepted.
    if (det * sign > 0.0) {
        fail(-1);
        return;
    }
    // For the unit tetrahedron above, the point (0.25, 0.25, 0.25) gives 0.25 for each of the four
    // coordinates.
    const std::array<double, 4> rl =
        geometry::detail::apply4(geometry::detail::inverse4(a, det), {1.0, xgp, ygp, zgp});
    rl1 = rl[0];
    rl2 = rl[1];
    rl3 = rl[2];
    rl4 = rl[3];
    // The results are already stored and IERR stays 0, so this exit differs from the normal one
    // just by the printed lines.
    if (!left) {
        rep::blank(iw);
        rep::line(iw, " LEAVING SUBROUTINE XHZ04");
        tetrahedron_inputs(iw, point, xg, yg, zg, iel, ipsw);
        rep::blank(iw);
        rep::line(iw, " *** WARNING FROM XHZ04 - ABOVE 'GLOBAL' BASIS 4-NODED TETRAHEDRON ELEMENT IS");
        rep::line(iw, std::string(26, ' ') + "DEFINED RIGHT-HANDED. THE CORRECT IS LEFT-HANDED. THIS");
        rep::line(iw, std::string(26, ' ') + "MAY BE A PROBLEM. IT MAY BE MORE ELEMENTS AS WELL.");
        rep::blank(iw, 2);
    }
}

void CHLR30(std::span<const double> xg, std::span<const double> yg, std::span<const double> zg,
            std::int32_t iel, std::int32_t iw, std::int32_t ipsw, bool& left) {
    const double ax = xg[1] - xg[0], ay = yg[1] - yg[0], az = zg[1] - zg[0];
    const double bx = xg[2] - xg[0], by = yg[2] - yg[0], bz = zg[2] - zg[0];
    const double cx = xg[3] - xg[0], cy = yg[3] - yg[0], cz = zg[3] - zg[0];
    // (a x b) . c with the three edges from node 1, which is six times the signed volume.
    // Exchanging two nodes reverses the sign.
    const double triple = (ay * bz - az * by) * cx + (az * bx - ax * bz) * cy + (ax * by - ay * bx) * cz;
    if (std::fabs(triple) < kZeroDeterminant) {
        // There is no error argument, so the -2 appears in the print alone and the caller sees
        // LEFT true.
        left = true;
        rep::blank(iw);
        rep::line(iw, " *** ERROR RETURN FROM CHLR30");
        rep::line(iw, "     ERROR FLAG = " + rep::int_field(-2, 3) + "  SCALAR PRODUCT: " +
                          rep::exp_fields({triple}));
        tetrahedron_inputs(iw, nullptr, xg, yg, zg, iel, ipsw);
        rep::blank(iw);
        rep::line(iw, " LEAVING SUBROUTINE CHLR30");
        return;
    }
    left = triple < 0.0;
}

void ElemMatrixPrint(std::span<const double> a, std::int32_t nrow, std::int32_t ncol,
                     std::int32_t iw) {
    rep::matrix(iw, a, nrow, ncol);
}
