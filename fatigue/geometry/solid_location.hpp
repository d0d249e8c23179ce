// fatigue/geometry/solid_location.hpp
//
// Point location in one solid element (IHEX20, LHEX21, IPRI30, ITET31, TPRI32,
// TETR33): the natural coordinates of a global point, whether they lie inside the
// element within a tolerance, and the global point of the element that stands for
// it (the located point). A point outside a brick or a prism is moved onto the
// element (a tetrahedron only reports it), and on request the point is carried onto
// a face, edge or corner. TETR33 is located directly; the other types by Newton
// iteration on the element mapping, in a locating pass, restarts after the point
// was moved into the element, and a face pass.
//
// A pass converges when two corrections (not necessarily consecutive) differ in
// size by at most EPS; the size of the last correction is kept for the first test
// of the next call (geometry_context.hpp). A pass whose final coordinates do not
// map back onto its target within 1e-5 of the element's box diagonal (an
// oscillation between two equal steps) counts as not converged.
//
// Other parts of the program call XHZ330 TVLOCS.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// Face codes of the face pass (FACE > 0); a code a type does not list leaves the
// coordinates as they are:
//   IHEX20: 1 XI = -1, 2 XI = +1, 3 ET = -1, 4 ET = +1, 5 ZE = -1, 6 ZE = +1;
//   LHEX21: 1 ZE = +1, 2 ET = +1, 3 XI = -1, 4 ET = -1, 5 XI = +1, 6 ZE = -1;
//   prisms: faces 1 L1 = 0, 2 L2 = 0, 3 L3 = 0 (the other two scaled to sum 1),
//     4 ZE = -1, 5 ZE = +1; edges 41, 42, 43, 51, 52, 53 (face b, then face a);
//     corners 412, 413, 423, 512, 513, 523 (the corner shared by the faces);
//   ITET31: 1 .. 4 RLi = 0 (the other three scaled to sum 1); TETR33: none.
// FACE -2 locates only (no inside test, no moving, no face pass); 0 and other
// negative codes locate with inside test and moving.
//
// Arguments:
//   XI, ET, ZE      out  natural coordinates of the located point
//   located         out  3 global coordinates of the located point
//   face            in   face code
//   xg, yg, zg      in   node coordinates in the element's node order
//   x, y, z         in   the point to locate
//   eps             in   convergence tolerance, also the margin for moving area and
//                        volume coordinates and for the TETR33 sign test
//   tol             in   tolerance of the final inside test
//   kind            in   point kind; "Id-aux" (an auxiliary point) changes the iteration
//   ityp, iel, nnod in   element type, element number (for messages), node count
//                        (the routine works with the library's node count of the type)
//   iw, ipsw        in   print unit of the error lines, print level (callers pass 0)
//   natural         out  4 values: (xi, eta, zeta, 0) bricks, (L1, L2, zeta, L3)
//                        prisms, (RL1 .. RL4) tetrahedra
//   moved           out  0; -1 when the point lay outside the element
//   noconv          out  0; -1 when a pass did not converge within 50 iterations
//   status          out  0; -2 negative LHEX21 determinant; -50 iteration limit;
//                        -1 for a type that is not a solid of the library;
//                        otherwise the status of a called geometry routine
void XHZ330(double& xi, double& et, double& ze, std::span<double> located, std::int32_t face,
            std::span<const double> xg, std::span<const double> yg, std::span<const double> zg,
            double x, double y, double z, double eps, double tol, std::string_view kind,
            std::int32_t ityp, std::int32_t iel, std::int32_t nnod, std::int32_t iw,
            std::int32_t ipsw, std::span<double> natural, std::int32_t& moved,
            std::int32_t& noconv, std::int32_t& status);
