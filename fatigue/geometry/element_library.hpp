// fatigue/geometry/element_library.hpp
//
// The element library of the fatigue check: the ten finite-element types of the
// results interface file that the program handles, in one constant table. Each row
// gives the type's number and name, node count, dimension and class (as the data
// definitions have them), its shape, the natural position of every node in the
// element's own node order, its corner counts, and what the run's element census
// uses: census order, block name, family and the node order of the export. The
// shape functions, the inside test, the corner weights, the model transfer and the
// census all read this one table.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace geometry {

// The geometric shape of an element type; it decides which natural coordinates
// the type uses and which inside test and corner weights apply.
enum class ElementShape : std::int8_t {
    kHexahedron,     // (xi, eta, zeta) in [-1, 1]^3
    kQuadShell,      // (xi, eta) over the mid-surface, zeta through the thickness
    kTriangleShell,  // area coordinates (L1, L2), zeta through the thickness
    kPrism,          // area coordinates (L1, L2), zeta across in [-1, 1]
    kTetrahedron,    // volume coordinates (RL1, RL2, RL3), RL4 = 1 - RL1 - RL2 - RL3
};

// The five element families of the run's census (numbered as its family flags).
enum class CensusFamily : std::int8_t {
    kSolidHexahedra = 1,
    kLinearShells = 2,
    kQuadraticShells = 3,
    kQuadraticPrismsTetrahedra = 4,
    kLinearPrismsTetrahedra = 5,
};

// Natural position of a node: (xi, eta, zeta) for hexahedra and quadrilateral
// shells, (L1, L2, zeta) for triangles and prisms, (RL1, RL2, RL3) for tetrahedra.
// Shell nodes lie on the mid-surface (zeta 0).
struct NaturalPoint {
    double a;
    double b;
    double c;
};

// One row of the element library.
struct ElementKind {
    std::int32_t type;             // element type number of the interface file
    std::string_view name;         // type name, such as "IHEX20"
    std::int32_t nodes;            // number of nodes
    std::int32_t dimension;        // 2 shells, 3 solids (as DDATT3)
    std::int32_t type_class;       // 2 shells, 5 solids (as DDTYPI)
    ElementShape shape;            // geometric shape
    std::int32_t corner_nodes;     // nodes at corners of the element
    std::int32_t volume_corners;   // corners of the element taken as a volume (shells between their surfaces)
    std::span<const NaturalPoint> positions;  // natural position of node 1 .. nodes
    std::int32_t census_order;     // place in the census, 1 .. 10
    std::string_view block_name;   // census block name (blank-padded to 20 when stored)
    CensusFamily family;           // census family
    std::span<const std::int32_t> export_order;  // export position of node 1 .. nodes
};

// All rows, in census order.
std::span<const ElementKind> element_library();

// The row of an element type; nullptr for a type outside the library.
const ElementKind* find_element_kind(std::int32_t type);

// Element type numbers of the library (for tests and tables that name them).
inline constexpr std::int32_t kIHEX20 = 20;
inline constexpr std::int32_t kLHEX21 = 21;
inline constexpr std::int32_t kFQUS24 = 24;
inline constexpr std::int32_t kFTRS25 = 25;
inline constexpr std::int32_t kSCTS26 = 26;
inline constexpr std::int32_t kSCQS28 = 28;
inline constexpr std::int32_t kIPRI30 = 30;
inline constexpr std::int32_t kITET31 = 31;
inline constexpr std::int32_t kTPRI32 = 32;
inline constexpr std::int32_t kTETR33 = 33;

}  // namespace geometry
