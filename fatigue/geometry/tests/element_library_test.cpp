// fatigue/geometry/tests/element_library_test.cpp
//
// The element library against the element-type tables of the data definitions,
// and the consistency of its node and census tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "fatigue/geometry/element_library.hpp"
#include "services/datadef/data_definitions.hpp"

namespace {

using geometry::ElementKind;

// Checks the element library in three independent ways: against the type tables of the data
// definitions, against a fixed list of expected rows, and for consistency within each row's node
// tables. The loops name the current element in a trace, and most checks are non-fatal, so one run
// can report mismatches for several elements. Fatal checks guard the sizes that later steps rely
// on.
TEST(ElementLibrary, EveryRowAgreesWithTheDataDefinitions) {
    for (const ElementKind& k : geometry::element_library()) {
        SCOPED_TRACE(std::string(k.name));
        // Start values that differ from the expected results, so the first check of each fails if
        // the call leaves its output untouched.
        std::int32_t status = 99, value = -1;
        DDTYPC(k.type, status);
        EXPECT_EQ(status, 0);
        std::int32_t table_type = -1;
        DDTYPN(k.type, table_type);
        EXPECT_EQ(table_type, k.type);
        DDNODE(k.type, value, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(value, k.nodes);
        DDTYPI(k.type, value, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(value, k.type_class);
        DDATT3(k.type, value, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(value, k.dimension);
    }
}

TEST(ElementLibrary, NamesNumbersAndCensusRowsAreThoseOfTheFamily) {
    struct Row {
        std::int32_t type;
        const char* name;
        const char* block;
        geometry::CensusFamily family;
    };
    using F = geometry::CensusFamily;
    // The order matters as well as the content: row i is compared with library entry i, and its
    // census order must be i + 1, so IHEX20 is 1 and TETR33 is 10.
    const std::vector<Row> rows = {
        {20, "IHEX20", "%HEXAHEDRONS_20", F::kSolidHexahedra},
        {21, "LHEX21", "%HEXAHEDRONS", F::kSolidHexahedra},
        {24, "FQUS24", "%QUADS", F::kLinearShells},
        {25, "FTRS25", "%TRIANGLES", F::kLinearShells},
        {26, "SCTS26", "%TRIANGLES_6", F::kQuadraticShells},
        {28, "SCQS28", "%QUADS_8", F::kQuadraticShells},
        {30, "IPRI30", "%PENTAHEDRONS_15", F::kQuadraticPrismsTetrahedra},
        {31, "ITET31", "%TETRAHEDRONS_10", F::kQuadraticPrismsTetrahedra},
        {32, "TPRI32", "%PENTAHEDRONS", F::kLinearPrismsTetrahedra},
        {33, "TETR33", "%TETRAHEDRONS", F::kLinearPrismsTetrahedra},
    };
    const auto library = geometry::element_library();
    // Fatal, because the loop below indexes the library by the row count.
    ASSERT_EQ(library.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(library[i].type, rows[i].type);
        EXPECT_EQ(library[i].name, rows[i].name);
        EXPECT_EQ(library[i].block_name, rows[i].block);
        EXPECT_LE(library[i].block_name.size(), 20u);
        EXPECT_EQ(library[i].family, rows[i].family);
        EXPECT_EQ(library[i].census_order, static_cast<std::int32_t>(i + 1));
        // Compares addresses: the lookup must return the library's own entry, not an equal copy.
        EXPECT_EQ(geometry::find_element_kind(rows[i].type), &library[i]);
    }
    // Includes gaps between used numbers, such as 22 and 29, as well as numbers beyond the last
    // type; each must give null.
    for (std::int32_t other : {0, 15, 22, 27, 29, 34, 35, 100})
        EXPECT_EQ(geometry::find_element_kind(other), nullptr) << other;
}

TEST(ElementLibrary, NodeTablesAreCompleteAndDistinct) {
    for (const ElementKind& k : geometry::element_library()) {
        SCOPED_TRACE(std::string(k.name));
        ASSERT_EQ(k.positions.size(), static_cast<std::size_t>(k.nodes));
        std::set<std::array<double, 3>> seen;
        // The set drops exact duplicates, so a repeated position makes it smaller than the table.
        for (const auto& p : k.positions) seen.insert({p.a, p.b, p.c});
        EXPECT_EQ(seen.size(), k.positions.size()) << "two nodes share a position";
        std::vector<std::int32_t> order(k.export_order.begin(), k.export_order.end());
        // After sorting, a permutation must read 1, 2, up to the node count; a missing, repeated
        // or zero-based number shows up as a difference.
        std::sort(order.begin(), order.end());
        std::vector<std::int32_t> expected(static_cast<std::size_t>(k.nodes));
        std::iota(expected.begin(), expected.end(), 1);
        EXPECT_EQ(order, expected) << "the export order is not a permutation of the nodes";
        // The corner nodes are those at extreme natural positions.
        std::int32_t corners = 0;
        for (const auto& p : k.positions) {
            const bool shell = k.dimension == 2;
            bool corner = false;
            switch (k.shape) {
                case geometry::ElementShape::kHexahedron:
                case geometry::ElementShape::kQuadShell:
                    // Mid-side nodes have a 0 among these coordinates and drop out, leaving 8 of
                    // the 20 nodes of IHEX20. Shells skip the third coordinate.
                    corner = std::abs(p.a) == 1 && std::abs(p.b) == 1 && (shell || std::abs(p.c) == 1);
                    break;
                case geometry::ElementShape::kTriangleShell:
                case geometry::ElementShape::kPrism: {
                    // The third area coordinate is not stored. A mid-side node at 0.5, 0.5 gives
                    // l3 = 0 and is no corner.
                    const double l3 = 1 - p.a - p.b;
                    corner = (p.a == 1 || p.b == 1 || l3 == 1) && (shell || std::abs(p.c) == 1);
                    break;
                }
                case geometry::ElementShape::kTetrahedron:
                    // The fourth corner has all three stored coordinates at 0, which the sum
                    // detects.
                    corner = p.a == 1 || p.b == 1 || p.c == 1 || p.a + p.b + p.c == 0;
                    break;
            }
            corners += corner ? 1 : 0;
        }
        EXPECT_EQ(corners, k.corner_nodes);
        // A shell counts its corners twice, so 4 corner nodes require 8 volume corners; a solid
        // keeps its own count.
        EXPECT_EQ(k.volume_corners, k.dimension == 2 ? 2 * k.corner_nodes : k.corner_nodes);
    }
}

}  // namespace
