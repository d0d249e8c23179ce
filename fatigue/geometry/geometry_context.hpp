// fatigue/geometry/geometry_context.hpp
//
// The state that the element geometry keeps between calls, in one context: the
// shared constants of the module, the convergence memory of the solid and of the
// shell point location (each remembers the size of its last Newton correction,
// which the first convergence test of its next call compares against), and the
// inverted corner-basis matrix of the corner weights. One instance for the
// program run, reached from one thread; reset_geometry_context() starts it afresh
// (for tests and for a new run of the point location).
#pragma once
#include <array>
#include <cstdint>

// The shared numeric constants of the element geometry.
struct ElemGeomCommon {
    double zero = 0.0;
    double one = 1.0;
    double two = 2.0;
    double half = 0.5;
    double third = 1.0 / 3.0;
    double quarter = 0.25;
    double tolerance5 = 1.0e-5;  // distance tolerance 1e-5
    double tolerance6 = 1.0e-6;  // distance tolerance 1e-6
};

// Fills the shared constants of the element geometry.
void ElemGeomConstants();

namespace geometry {

// What one point-location routine carries from one call to the next.
struct LocationMemory {
    double epsq = 0.0;  // size of the last Newton correction; 0 before the first call
};

// The inverse of the 8 x 8 corner-basis matrix of the trilinear corner weights,
// built on first use.
struct CornerBasisCache {
    bool built = false;
    std::array<double, 64> inverse{};  // by columns
};

// Everything the element geometry keeps between calls.
struct GeometryContext {
    ElemGeomCommon common;
    LocationMemory solid_location;  // of XHZ330
    LocationMemory shell_location;  // of XHZ230
    CornerBasisCache corner_basis;  // of TVSHPT
};

// The one context.
GeometryContext& geometry_context();

// Sets the context to its start values.
void reset_geometry_context();

}  // namespace geometry
