// fatigue/commands/hotspot_points.hpp
//
// The points of a hot spot: TVHPNT evaluates one point that the user gave by a node,
// by coordinates or by element (natural) coordinates: it reads the dialog values,
// reports them, checks the element, maps element coordinates to coordinates,
// converts from the top-level system, locates the point in its element (or proposes
// the elements that hold it) and, on a second evaluation, moves it onto a surface.
// TVHELD derives that surface from the auxiliary point. All results are in the
// current superelement's system.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// POINT "Id-hot", "Id-t/2", "Id-3t/2" or "Id-aux"; ALTERNATIVE "Node", "Coordinates"
// or "Element Coordinates"; SURFACE -1 first evaluation (reports), 0 no move, 1 or
// more the surface to move onto; SHAPE "Quadri", "Triang" or "Tetra" for element
// coordinates. ELEMENT_TEXT (15) receives the element's name (right-adjusted in the
// first 8 characters); NATURAL (4) the natural coordinates in the element:
// (xi, eta, zeta, -), (L1, L2, zeta, L3) or (L1, L2, L3, L4). ERROR 0 accepted, 1
// refused, or the status of a failed read.
void TVHPNT(std::string_view POINT, std::string_view ALTERNATIVE, std::int32_t& NODE, std::int32_t SURFACE,
            std::string_view SHAPE, std::span<char> ELEMENT_TEXT, std::int32_t& ELEMENT, std::int32_t& INTERNAL,
            std::span<double, 3> XYZ, std::span<double, 4> NATURAL, std::int32_t& ERROR);

// The surface code of the element nearest to the auxiliary point AUX (current
// superelement's system): shells 0 mid-plane, 1 bottom, 2 top; hexahedra and prisms
// their face codes; tetrahedra 0; -2 other types. STATUS -1 when the element record
// cannot be read (SURFACE unchanged).
void TVHELD(std::int32_t ELEMENT, std::int32_t INTERNAL, std::span<const double, 3> AUX, std::int32_t& SURFACE,
            std::int32_t& STATUS);

namespace fatigue_commands {
// The shape kind ("Quadri", "Triang", "Tetra") of an element type the hot-spot points
// accept; empty for every other type.
std::string_view hotspot_shape(std::int32_t type);
}  // namespace fatigue_commands
