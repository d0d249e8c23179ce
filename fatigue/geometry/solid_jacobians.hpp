// fatigue/geometry/solid_jacobians.hpp
//
// The pieces of the point location that belong to the solids, and the shared
// inside test: CHCK30 tells whether natural coordinates lie inside an element of
// any type of the element library; JACI31, TPJA30 and ElemHex8Jacobian form Jacobi
// matrices with determinant and inverse; XHZ04 inverts the linear mapping of the
// 4-node tetrahedron directly, with the handedness test CHLR30; ElemMatrixPrint
// prints a matrix in the error reports.
//
// Jacobi matrices are stored by columns with AJ(i, j) = d x_j / d s_i, s_1 .. s_3
// the element's independent natural coordinates and x_1 .. x_3 the global x, y, z;
// AJINV is its inverse, also by columns. Error flags IERR: 0 success, negative
// failure. The error reports and the handedness warning go to the print unit IW
// (IWR) whatever the print switch; with the print switch 0 that every caller passes
// nothing else is written.
//
// Other parts of the program call CHCK30 ElemPointInside.
#pragma once
#include <cstdint>
#include <span>

// LMATCH true when (XI, ET, ZE) lies in the natural domain of type IELTYP widened
// by EPSPND (2 EPSPND on coordinates running from -1 to 1); a coordinate that is
// not a number is outside. A type outside the library: IERR -1 and the report.
void CHCK30(bool& lmatch, double xi, double et, double ze, double epspnd, std::int32_t ieltyp,
            std::int32_t iel, std::int32_t iw, std::int32_t ipsw, std::int32_t& ierr);

// Jacobi matrix of a solid from the derivatives of its MEK shape functions, its
// determinant's magnitude and its inverse (cofactors over the signed determinant).
// A vanishing determinant (magnitude at most 2.220446049250313e-14): DETJ the
// signed value, IERR -1 and the report.
void JACI31(std::span<double> aj, std::span<double> ajinv, double& detj,
            std::span<const double> dnxi, std::span<const double> dnet,
            std::span<const double> dnze, std::span<const double> xg, std::span<const double> yg,
            std::span<const double> zg, std::int32_t iel, std::int32_t mek, std::int32_t iw,
            std::int32_t ipsw, std::int32_t& ierr);

// Determinant and, when IOPT is 1 or more, inverse of the Jacobi matrix of a TPRI32
// from the derivatives DN(6, 3) of TPDE30. A determinant below 2.220446049250313e-14
// (a negative one included): IERR -1 and the report.
void TPJA30(std::span<const double> xg, std::span<const double> yg, std::span<const double> zg,
            std::span<const double> dn, std::int32_t iopt, double& detj, std::span<double> ajinv,
            std::int32_t id, std::int32_t iwr, std::int32_t ipsw, std::int32_t& ierr);

// Jacobi determinant of an LHEX21 at (XI, ET, ZE) in closed form; with IOPT
// positive AJINV is set to zero and, when the determinant is positive, to the
// inverse. Nothing is reported: the caller tests DETJ.
void ElemHex8Jacobian(std::span<double> ajinv, std::span<const double> xg,
                      std::span<const double> yg, std::span<const double> zg, double xi,
                      double et, double ze, double& detj, std::int32_t iopt);

// Volume coordinates of the point (XGP, YGP, ZGP) in a TETR33. IERR -2 for a
// vanishing determinant, -1 when its sign disagrees with the handedness; a
// right-handed element gives valid results and the handedness warning.
void XHZ04(double& rl1, double& rl2, double& rl3, double& rl4, std::span<const double> xg,
           std::span<const double> yg, std::span<const double> zg, double xgp, double ygp,
           double zgp, std::int32_t iel, std::int32_t iw, std::int32_t ipsw, std::int32_t& ierr);

// LEFT true when the tetrahedron of the nodes 1 to 4 is left-handed (negative triple
// product, the family's convention); a vanishing triple product gives true and the report.
void CHLR30(std::span<const double> xg, std::span<const double> yg, std::span<const double> zg,
            std::int32_t iel, std::int32_t iw, std::int32_t ipsw, bool& left);

// Prints the NROW x NCOL matrix A (stored by columns) on unit IW.
void ElemMatrixPrint(std::span<const double> a, std::int32_t nrow, std::int32_t ncol,
                     std::int32_t iw);
