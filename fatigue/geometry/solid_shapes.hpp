// fatigue/geometry/solid_shapes.hpp
//
// Shape functions of the solid elements of the element library, the mappings of
// their natural coordinates to global coordinates, and the derivatives of their
// shape functions for the Jacobi matrices (solid_jacobians.hpp). Node arrays hold
// one value per node in the element's node order (element_library.hpp). The
// mappings x = sum N_i X_i check neither that the natural coordinates lie inside
// the element nor that the element is well shaped. The element number, print unit
// and print switch of the mappings are for diagnostics only: with the print switch
// 0 that every caller passes nothing is written. Double precision throughout;
// nothing is kept between calls.
//
// Other parts of the program know some of these routines by other names:
// ElemMapPoint3 is XYZ04, ElemMapFourNode XYZ06, ElemMapPoint4 XYZ10,
// ElemMapPoint6 XYZ15, ElemMapPoint8 XYZ08 and ElemMapPoint9 XYZ20.
#pragma once
#include <cstdint>
#include <span>

// Global point of a TETR33 (4-node tetrahedron) at volume coordinates RL1, RL2,
// RL3 (RL4 = 1 - RL1 - RL2 - RL3).
void XYZ04(double& xgp, double& ygp, double& zgp, std::span<const double> xg,
           std::span<const double> yg, std::span<const double> zg, double rl1, double rl2,
           double rl3, std::int32_t ielno, std::int32_t iw, std::int32_t ipsw);

// Global point of a TPRI32 (6-node prism) at area coordinates RL1, RL2 and ZE;
// RL3 receives 1 - RL1 - RL2, also when that is negative.
void XYZ06(double& xgp, double& ygp, double& zgp, std::span<const double> xg,
           std::span<const double> yg, std::span<const double> zg, double rl1, double rl2,
           double& rl3, double ze, std::int32_t ielno, std::int32_t iw, std::int32_t ipsw);

// Global point of an ITET31 (10-node tetrahedron); all four volume coordinates are inputs.
void XYZ10(double& xgp, double& ygp, double& zgp, std::span<const double> xg,
           std::span<const double> yg, std::span<const double> zg, double rl1, double rl2,
           double rl3, double rl4, std::int32_t ielno, std::int32_t iw, std::int32_t ipsw);

// Global point of an IPRI30 (15-node prism); all three area coordinates are inputs.
void XYZ15(double& xgp, double& ygp, double& zgp, std::span<const double> xg,
           std::span<const double> yg, std::span<const double> zg, double rl1, double rl2,
           double rl3, double ze, std::int32_t ielno, std::int32_t iw, std::int32_t ipsw);

// Global point of an LHEX21 (8-node brick).
void XYZ08(double& xgp, double& ygp, double& zgp, std::span<const double> xg,
           std::span<const double> yg, std::span<const double> zg, double xi, double et,
           double ze, std::int32_t ielno, std::int32_t iw, std::int32_t ipsw);

// Global point of an IHEX20 (20-node brick).
void XYZ20(double& xgp, double& ygp, double& zgp, std::span<const double> xg,
           std::span<const double> yg, std::span<const double> zg, double xi, double et,
           double ze, std::int32_t ielno, std::int32_t iw, std::int32_t ipsw);

// Derivatives of the ITET31 functions with respect to RL1, RL2 and RL3 (RL4
// dependent; all four are inputs). Each array holds 10 values.
void ElemTet10Deriv(std::span<double> dn1, std::span<double> dn2, std::span<double> dn3,
                    double rl1, double rl2, double rl3, double rl4);

// Derivatives of the IPRI30 functions with respect to L1, L2 (L3 dependent,
// passed in) and ZE. Each array holds 15 values.
void ElemPrism15Deriv(std::span<double> dn1, std::span<double> dn2, std::span<double> dn3,
                      double l1, double l2, double l3, double ze);

// Derivatives DN(6, 3) (by columns) of the TPRI32 functions: column 1 with respect
// to L1, column 2 to L2 (L3 = 1 - AL1 - AL2), column 3 to ZE. ID, IWR and IPSW are
// for diagnostics only.
void TPDE30(std::span<double> dn, double al1, double al2, double zet, std::int32_t id,
            std::int32_t iwr, std::int32_t ipsw);

// Derivatives of the IHEX20 functions with respect to XI, ET and ZE (20 values each).
void ElemHex20Deriv(std::span<double> dnxi, std::span<double> dnet, std::span<double> dnze,
                    double xi, double et, double ze);

// Value of the 4-node quadrilateral function of node INODE at (XI, ET), in the node
// order 1 (+1, +1), 2 (-1, +1), 3 (-1, -1), 4 (+1, -1); 0 for INODE outside 1 to 4.
double ElemQuad4Shape(double xi, double et, std::int32_t inode);

// Value of the 8-node quadrilateral function of node INODE at (XI, ET): corners as
// ElemQuad4Shape, mid-sides 5 (0, +1), 6 (-1, 0), 7 (0, -1), 8 (+1, 0); 0 for
// INODE outside 1 to 8.
double ElemQuad8Shape(double xi, double et, std::int32_t inode);
