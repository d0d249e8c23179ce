// fatigue/geometry/shell_location.hpp
//
// Point location in one shell element (FQUS24, FTRS25, SCTS26, SCQS28), the shell
// taken as the volume between its bottom (zeta -1) and top (zeta +1) surfaces with
// the nodal thicknesses: the natural coordinates of a global point, whether it lies
// inside within a tolerance, and the global point of the element that stands for
// it. A point outside is moved onto the element's boundary; on request the point is
// carried to the bottom or the top surface. FTRS25 is located directly (area and
// thickness coordinates, with the projection onto a surface first); the others by
// Newton iteration in a locating pass, restarts and a surface pass.
//
// Convergence and the residual check are those of the solid location
// (solid_location.hpp), with their own memory of the last correction. The error
// reports name the routine TVX230.
//
// Other parts of the program call XHZ230 TVLOCP.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// Surface code: 1 carry the point to the bottom surface, 2 to the top surface; -2
// locate only (no inside test, moving or surface pass); other values locate with
// inside test and moving (a positive value other than 1 or 2 runs the surface pass
// without changing zeta). SCTS26 ends its surface pass at once when zeta is already
// within EPS of the requested surface.
//
// Arguments:
//   XI, ET, ZE      out  natural coordinates of the located point (triangles: XI = L1, ET = L2)
//   located         out  3 global coordinates of the located point
//   surface         in   surface code
//   xg, yg, zg      in   node coordinates in the element's node order
//   thk             in   nodal thicknesses (FTRS25 uses the first node's)
//   x, y, z         in   the point to locate
//   eps             in   convergence tolerance and margin for moving area coordinates
//   tol             in   inside tolerance of the Newton types
//   kind            in   point kind; "Id-aux" (an auxiliary point) changes the iteration
//   ityp, iel, nnod in   element type, element number, node count (the routine
//                        works with the library's node count of the type)
//   iw, ipsw        in   print unit of the error lines, print level (callers pass 0)
//   noconv          out  0; -1 when a pass did not converge within 50 iterations
//   natural         out  4 values: (xi, eta, zeta, 0) or (L1, L2, zeta, L3) where the
//                        given point lies, also when outside; after the surface pass
//                        of a quadrilateral that needed no restart, the surface point
//   moved           out  0; -1 when the point lay outside and the located point was moved
//   status          out  0; -2 negative near-zero Jacobian determinant; -50 iteration
//                        limit; -1 for a type that is not a shell of the library;
//                        otherwise the status of a called geometry routine
void XHZ230(double& xi, double& et, double& ze, std::span<double> located, std::int32_t surface,
            std::span<const double> xg, std::span<const double> yg, std::span<const double> zg,
            std::span<const double> thk, double x, double y, double z, double eps, double tol,
            std::string_view kind, std::int32_t ityp, std::int32_t iel, std::int32_t nnod,
            std::int32_t iw, std::int32_t ipsw, std::int32_t& noconv, std::span<double> natural,
            std::int32_t& moved, std::int32_t& status);
