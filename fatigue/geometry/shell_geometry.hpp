// fatigue/geometry/shell_geometry.hpp
//
// The shell side of the element geometry: the local axes of an element from its
// first three nodes (DIRC30), the local axes at a node of a curved shell surface
// from its tangents (RCOS30), the shape functions of the 8-node and 6-node shell
// surfaces, the global point of a natural point of a shell of finite thickness
// (XYZ204, XYZ206, XYZ208) and the Jacobi matrix of a thick shell (JACO30).
//
// Axis matrix T(3, 3) of DIRC30, by columns: row i holds the global components of
// local axis i (row 3 the normal). Nodal axis array T(NNODE, 3, 3) of RCOS30, by
// columns: T(n, a, b) is component b of local axis a at node n, entry
// (n - 1) + NNODE (a - 1) + 3 NNODE (b - 1). Error flags IERR: 0 success,
// negative failure; the error reports are written whatever the print switch.
// ZE is the thickness coordinate: -1 bottom surface, +1 top surface; nodal
// thicknesses are in model length units.
//
// Other parts of the program know some of these routines by other names:
// ElemShapeDeriv1 is XYZ208, ElemShapeDeriv2 XYZ206, ElemShapeDeriv3 XYZ204 and
// ElemSurfacePoint RCOS30.
#pragma once
#include <cstdint>
#include <span>

// Local axes of the plane of nodes 1, 2, 3: X along node 1 to 2, Z the normal of
// the plane, Y = Z x X. Nodes 1 and 2 closer than 1.0e-6, or node 3 closer than
// 1.0e-6 to their line: IERR -3, an empty record on standard output, the "Bad
// element shape" lines through the print module and the report on IW.
void DIRC30(std::span<double> t, std::span<const double> xg, std::span<const double> yg,
            std::span<const double> zg, std::int32_t iw, std::int32_t ipsw, std::int32_t& ierr);

// Local axes at node INODE of a curved surface of NNODE nodes from the derivatives
// DNDL1, DNDL2 of the surface functions at that node's position: axis 1 along the
// first tangent, axis 3 the normal, axis 2 = axis 3 x axis 1. Only node INODE's
// entries of T are written. A normal too short for the element (at most
// 1e-5 |P_NNODE - P_1|^2): IERR -1 and the report. NL1L2 (the surface functions at
// the node) is used only in the report; IOPT 0 is the only form.
void RCOS30(std::span<const double> xg, std::span<const double> yg, std::span<const double> zg,
            std::span<const double> dndl1, std::span<const double> dndl2,
            std::span<const double> nl1l2, std::span<double> t, std::int32_t ielno,
            std::int32_t inode, std::int32_t nnode, std::int32_t iopt, std::int32_t iw,
            std::int32_t ipsw, std::int32_t& ierr);

// Functions N and derivatives of the 8-node shell surface at (XI, ET); XIN, ETN are
// the node positions (nodes 2 and 6 are the mid-sides with XI_i = 0, nodes 4 and 8
// those with ET_i = 0).
void ElemShapeHelper6(std::span<double> dndxi, std::span<double> dndet, std::span<double> n,
                      double xi, double et, std::span<const double> xin,
                      std::span<const double> etn);

// Functions N and derivatives of the 6-node shell surface at area coordinates
// (L1, L2), L3 = 1 - L1 - L2: corners 1 .. 3, mid-sides 1-2, 2-3, 3-1.
void ElemShapeHelper7(std::span<double> dndl1, std::span<double> dndl2, std::span<double> n,
                      double l1, double l2);

// Global point of an FQUS24 (flat 4-node shell) at (XI, ET, ZE): the bilinear
// mid-surface point moved by ZE THK / 2 along the normal of DIRC30. When DIRC30
// fails: IERR -3, the report, the point unchanged.
void XYZ204(double& xgp, double& ygp, double& zgp, std::span<const double> xg,
            std::span<const double> yg, std::span<const double> zg, double xi, double et,
            double ze, std::span<const double> thk, std::int32_t ielno, std::int32_t iw,
            std::int32_t ipsw, std::int32_t& ierr);

// Global point of an SCTS26 (6-node thick triangle) at (L1, L2, ZE): sum of
// N_k (X_k + ZE THK_k V3_k / 2) with V3_k the normal of RCOS30 at node k. When
// RCOS30 fails: IERR -1, the report, the point partly summed.
void XYZ206(double& xgp, double& ygp, double& zgp, std::span<const double> xg,
            std::span<const double> yg, std::span<const double> zg, double l1, double l2,
            double ze, std::span<const double> thk, std::int32_t ielno, std::int32_t iw,
            std::int32_t ipsw, std::int32_t& ierr);

// Global point of an SCQS28 (8-node thick quadrilateral) at (XI, ET, ZE), as XYZ206.
void XYZ208(double& xgp, double& ygp, double& zgp, std::span<const double> xg,
            std::span<const double> yg, std::span<const double> zg, double xi, double et,
            double ze, std::span<const double> thk, std::int32_t ielno, std::int32_t iw,
            std::int32_t ipsw, std::int32_t& ierr);

// Jacobi matrix of a thick shell at the surface point whose functions N and
// derivatives are given and at thickness coordinate ZETA, with the nodal normals of
// T (NNODE, 3, 3). DETJ is the determinant's magnitude; a magnitude at most
// 2.220446049250313e-14 gives DETJ the signed value, IERR -3 and the report.
void JACO30(std::span<double> aj, std::span<double> ajinv, double& detj,
            std::span<const double> dndxi, std::span<const double> dndet,
            std::span<const double> n, std::span<const double> xg, std::span<const double> yg,
            std::span<const double> zg, std::span<const double> thk, std::span<const double> t,
            double zeta, std::int32_t iel, std::int32_t nnode, std::int32_t iw, std::int32_t ipsw,
            std::int32_t& ierr);

namespace geometry::detail {

// Surface functions and derivatives of the 8-node (SCQS28) or 6-node (SCTS26)
// shell at each node's own position, as the nodal axes need them; fixed tables.
struct NodeSurfaceFunctions {
    std::span<const double> d1;  // derivatives by the first surface coordinate, by node
    std::span<const double> d2;  // by the second
    std::span<const double> n;   // function values, by node
};
NodeSurfaceFunctions node_surface_functions(std::int32_t type, std::int32_t inode);

// The point sum of XYZ206 and XYZ208 with the nodal axes T (NNODE, 3, 3) already at
// hand: sum of N_k (X_k + ZE THK_k V3_k / 2), node by node as those routines add it.
void curved_point_from_axes(std::span<const double> n, std::span<const double> xg,
                            std::span<const double> yg, std::span<const double> zg, double ze,
                            std::span<const double> thk, std::span<const double> t, double& xgp,
                            double& ygp, double& zgp);

}  // namespace geometry::detail
