// fatigue/geometry/geometry_context.cpp
//
// The one geometry context and the constants routine.
#include "fatigue/geometry/geometry_context.hpp"

namespace geometry {

GeometryContext& geometry_context() {
    static GeometryContext context;
    return context;
}

void reset_geometry_context() { geometry_context() = GeometryContext{}; }

}  // namespace geometry

void ElemGeomConstants() { geometry::geometry_context().common = ElemGeomCommon{}; }
