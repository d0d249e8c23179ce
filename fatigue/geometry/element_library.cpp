// fatigue/geometry/element_library.cpp
//
// The constant rows of the element library and their node tables.
#include "fatigue/geometry/element_library.hpp"

namespace geometry {

namespace {

using P = NaturalPoint;

// 20-node brick: face zeta = -1 counter-clockwise from (-1, -1), the four
// mid-height nodes, then face zeta = +1 as the first face.
constexpr std::array<P, 20> kHex20 = {{
    {-1, -1, -1}, {0, -1, -1}, {1, -1, -1}, {1, 0, -1}, {1, 1, -1}, {0, 1, -1}, {-1, 1, -1}, {-1, 0, -1},
    {-1, -1, 0},  {1, -1, 0},  {1, 1, 0},   {-1, 1, 0},
    {-1, -1, 1},  {0, -1, 1},  {1, -1, 1},  {1, 0, 1},  {1, 1, 1},  {0, 1, 1},  {-1, 1, 1},  {-1, 0, 1},
}};

// 8-node brick: node 1 is the (+1, +1) corner, counter-clockwise on each face.
constexpr std::array<P, 8> kHex8 = {{
    {1, 1, -1}, {-1, 1, -1}, {-1, -1, -1}, {1, -1, -1},
    {1, 1, 1},  {-1, 1, 1},  {-1, -1, 1},  {1, -1, 1},
}};

constexpr std::array<P, 4> kQuad4 = {{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}};

constexpr std::array<P, 3> kTriangle3 = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 0}}};

// 6-node triangle: corners, then the mid-sides 1-2, 2-3, 3-1.
constexpr std::array<P, 6> kTriangle6 = {{
    {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0.5, 0.5, 0}, {0, 0.5, 0}, {0.5, 0, 0},
}};

// 8-node quadrilateral: counter-clockwise from (-1, -1), corners and mid-sides alternating.
constexpr std::array<P, 8> kQuad8 = {{
    {-1, -1, 0}, {0, -1, 0}, {1, -1, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}, {-1, 0, 0},
}};

// 15-node prism: face zeta = -1 (L1 corner, mid L1-L2, L2 corner, mid L2-L3, L3
// corner, mid L3-L1), the mid-height nodes under the three corners, face zeta = +1.
constexpr std::array<P, 15> kPrism15 = {{
    {1, 0, -1}, {0.5, 0.5, -1}, {0, 1, -1}, {0, 0.5, -1}, {0, 0, -1}, {0.5, 0, -1},
    {1, 0, 0},  {0, 1, 0},      {0, 0, 0},
    {1, 0, 1},  {0.5, 0.5, 1},  {0, 1, 1},  {0, 0.5, 1},  {0, 0, 1},  {0.5, 0, 1},
}};

// 10-node tetrahedron: corners 1, 3, 5, 10 (RL1 .. RL4 = 1), mid-edges 2 (1-3),
// 4 (3-5), 6 (5-1), 7 (1-10), 8 (3-10), 9 (5-10).
constexpr std::array<P, 10> kTet10 = {{
    {1, 0, 0}, {0.5, 0.5, 0}, {0, 1, 0}, {0, 0.5, 0.5}, {0, 0, 1},
    {0.5, 0, 0.5}, {0.5, 0, 0}, {0, 0.5, 0}, {0, 0, 0.5}, {0, 0, 0},
}};

constexpr std::array<P, 6> kPrism6 = {{
    {1, 0, -1}, {0, 1, -1}, {0, 0, -1}, {1, 0, 1}, {0, 1, 1}, {0, 0, 1},
}};

constexpr std::array<P, 4> kTet4 = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}};

// Node orders of the export, per census row.
constexpr std::array<std::int32_t, 20> kOrderHex20 = {1, 3, 5, 7, 13, 15, 17, 19, 2, 4,
                                                      6, 8, 14, 16, 18, 20, 9, 10, 11, 12};
constexpr std::array<std::int32_t, 8> kOrderHex8 = {1, 2, 3, 4, 5, 6, 7, 8};
constexpr std::array<std::int32_t, 4> kOrderQuad4 = {1, 2, 3, 4};
constexpr std::array<std::int32_t, 3> kOrderTriangle3 = {1, 2, 3};
constexpr std::array<std::int32_t, 6> kOrderTriangle6 = {1, 2, 3, 4, 5, 6};
constexpr std::array<std::int32_t, 8> kOrderQuad8 = {1, 3, 5, 7, 2, 4, 6, 8};
constexpr std::array<std::int32_t, 15> kOrderPrism15 = {1, 3, 5, 10, 12, 14, 2, 4,
                                                        6, 11, 13, 15, 7, 8, 9};
constexpr std::array<std::int32_t, 10> kOrderTet10 = {1, 3, 5, 10, 2, 4, 6, 7, 8, 9};
constexpr std::array<std::int32_t, 6> kOrderPrism6 = {1, 2, 3, 4, 5, 6};
constexpr std::array<std::int32_t, 4> kOrderTet4 = {1, 2, 3, 4};

using S = ElementShape;
using F = CensusFamily;

constexpr std::array<ElementKind, 10> kLibrary = {{
    {20, "IHEX20", 20, 3, 5, S::kHexahedron, 8, 8, kHex20, 1, "%HEXAHEDRONS_20", F::kSolidHexahedra, kOrderHex20},
    {21, "LHEX21", 8, 3, 5, S::kHexahedron, 8, 8, kHex8, 2, "%HEXAHEDRONS", F::kSolidHexahedra, kOrderHex8},
    {24, "FQUS24", 4, 2, 2, S::kQuadShell, 4, 8, kQuad4, 3, "%QUADS", F::kLinearShells, kOrderQuad4},
    {25, "FTRS25", 3, 2, 2, S::kTriangleShell, 3, 6, kTriangle3, 4, "%TRIANGLES", F::kLinearShells, kOrderTriangle3},
    {26, "SCTS26", 6, 2, 2, S::kTriangleShell, 3, 6, kTriangle6, 5, "%TRIANGLES_6", F::kQuadraticShells, kOrderTriangle6},
    {28, "SCQS28", 8, 2, 2, S::kQuadShell, 4, 8, kQuad8, 6, "%QUADS_8", F::kQuadraticShells, kOrderQuad8},
    {30, "IPRI30", 15, 3, 5, S::kPrism, 6, 6, kPrism15, 7, "%PENTAHEDRONS_15", F::kQuadraticPrismsTetrahedra, kOrderPrism15},
    {31, "ITET31", 10, 3, 5, S::kTetrahedron, 4, 4, kTet10, 8, "%TETRAHEDRONS_10", F::kQuadraticPrismsTetrahedra, kOrderTet10},
    {32, "TPRI32", 6, 3, 5, S::kPrism, 6, 6, kPrism6, 9, "%PENTAHEDRONS", F::kLinearPrismsTetrahedra, kOrderPrism6},
    {33, "TETR33", 4, 3, 5, S::kTetrahedron, 4, 4, kTet4, 10, "%TETRAHEDRONS", F::kLinearPrismsTetrahedra, kOrderTet4},
}};

// find_element_kind() looks rows up by position: keep the rows in this order.
constexpr bool rows_in_census_order() {
    constexpr std::array<std::int32_t, 10> types = {20, 21, 24, 25, 26, 28, 30, 31, 32, 33};
    for (std::size_t i = 0; i < kLibrary.size(); ++i) {
        if (kLibrary[i].type != types[i] || kLibrary[i].census_order != static_cast<std::int32_t>(i + 1) ||
            kLibrary[i].positions.size() != static_cast<std::size_t>(kLibrary[i].nodes) ||
            kLibrary[i].export_order.size() != static_cast<std::size_t>(kLibrary[i].nodes))
            return false;
    }
    return true;
}
static_assert(rows_in_census_order());

}  // namespace

std::span<const ElementKind> element_library() { return kLibrary; }

const ElementKind* find_element_kind(std::int32_t type) {
    switch (type) {
        case 20: return &kLibrary[0];
        case 21: return &kLibrary[1];
        case 24: return &kLibrary[2];
        case 25: return &kLibrary[3];
        case 26: return &kLibrary[4];
        case 28: return &kLibrary[5];
        case 30: return &kLibrary[6];
        case 31: return &kLibrary[7];
        case 32: return &kLibrary[8];
        case 33: return &kLibrary[9];
        default: return nullptr;
    }
}

}  // namespace geometry
