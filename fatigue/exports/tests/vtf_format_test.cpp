// fatigue/exports/tests/vtf_format_test.cpp
//
// The text of the VTF file: the number layouts, the geometry list, the node orders
// of the ten element types checked geometrically on elements in general position,
// and the check of a file's tail before an append.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "fatigue/exports/tests/vtf_reader.hpp"
#include "fatigue/exports/vtf_format.hpp"
#include "fatigue/geometry/element_library.hpp"

namespace {

using namespace fatigue_exports;

TEST(VtfFormat, NumberLayouts) {
    struct Case {
        std::string got, expected;
    };
    const Case cases[] = {
        {vtf_real_value_line(0.0012345), "  1.2345E-03"},
        {vtf_real_value_line(-250.0), " -2.5000E+02"},
        {vtf_real_value_line(0.0), "  0.0000E+00"},
        {vtf_real_value_line(1.0), "  1.0000E+00"},
        // Beyond two exponent digits the letter E gives way to the third digit.
        {vtf_real_value_line(1.5e120), "  1.5000+120"},
        {vtf_real_value_line(-2.0e-150), " -2.0000-150"},
        {vtf_integer_value_line(7), "   7"},
        {vtf_integer_value_line(12345), "****"},
        {vtf_node_line(1001, 12.5, 0.0, -3.0), "    1001   1.25000000E+01   0.00000000E+00  -3.00000000E+00"},
        {vtf_element_line(5001, std::vector<std::int32_t>{1, 22, 333}), "     5001        1       22      333"},
        {vtf_scalar_id_line(3), "     3"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(VtfFormat, GeometryListTenIdsALineTheLastWithoutComma) {
    EXPECT_EQ(vtf_id_list_lines(1), (std::vector<std::string>{"    1"}));
    const std::vector<std::string> eleven = vtf_id_list_lines(11);
    ASSERT_EQ(eleven.size(), 2u);
    EXPECT_EQ(eleven[0], "    1,    2,    3,    4,    5,    6,    7,    8,    9,   10,");
    EXPECT_EQ(eleven[0].size(), 60u);
    EXPECT_EQ(eleven[1], "   11");
    EXPECT_EQ(vtf_id_list_lines(10).size(), 1u);
    EXPECT_EQ(vtf_id_list_lines(10)[0].back(), '0');
}

// The viewer's convention of each keyword: the corners come first; each mid-side
// place lies between the two corner places given.
struct Convention {
    std::string keyword;
    std::int32_t corners;
    std::vector<std::pair<int, int>> mid_sides;   // places of the corners, from 1
    bool solid;
};
const std::vector<Convention>& conventions() {
    static const std::vector<Convention> c = {
        {"%QUADS", 4, {}, false},
        {"%TRIANGLES", 3, {}, false},
        {"%QUADS_8", 4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}, false},
        {"%TRIANGLES_6", 3, {{1, 2}, {2, 3}, {3, 1}}, false},
        {"%HEXAHEDRONS", 8, {}, true},
        {"%HEXAHEDRONS_20", 8,
         {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7}, {7, 8}, {8, 5}, {1, 5}, {2, 6}, {3, 7}, {4, 8}}, true},
        {"%PENTAHEDRONS", 6, {}, true},
        {"%PENTAHEDRONS_15", 6, {{1, 2}, {2, 3}, {3, 1}, {4, 5}, {5, 6}, {6, 4}, {1, 4}, {2, 5}, {3, 6}}, true},
        {"%TETRAHEDRONS", 4, {}, true},
        {"%TETRAHEDRONS_10", 4, {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 4}, {3, 4}}, true},
    };
    return c;
}

using P = std::array<double, 3>;
P sub(const P& a, const P& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
P cross(const P& a, const P& b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
double dot(const P& a, const P& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double tet(const P& a, const P& b, const P& c, const P& d) { return dot(cross(sub(b, a), sub(c, a)), sub(d, a)) / 6.0; }

// The signed volumes of the tetrahedra that split a solid of the viewer's corner
// order; an order that twists the solid gives volumes of both signs or a total that
// is not the solid's.
std::vector<double> split(const std::string& keyword, const std::vector<P>& c) {
    auto t = [&](int a, int b, int d, int e) { return tet(c[a - 1], c[b - 1], c[d - 1], c[e - 1]); };
    if (keyword.rfind("%HEXAHEDRONS", 0) == 0)
        return {t(1, 2, 4, 5), t(2, 3, 4, 7), t(2, 4, 5, 7), t(2, 5, 6, 7), t(4, 5, 7, 8)};
    if (keyword.rfind("%PENTAHEDRONS", 0) == 0) return {t(1, 2, 3, 4), t(2, 3, 4, 5), t(3, 4, 5, 6)};
    return {t(1, 2, 3, 4)};
}

// Elements of every type of the library, straight-edged in general position (an
// affine map of the type's natural node positions), written as element lines in the
// VTF node order and read back with the test's reader: every mid-side place is the
// midpoint of the corners the viewer pairs it with, and the corner order encloses
// the element without a twist (shells: a convex, untwisted outline).
TEST(VtfFormat, NodeOrdersAreGeometricallyRightForEveryType) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const std::array<double, 9> a = {1.3 + 0.2 * u(gen), 0.3 * u(gen), 0.2 * u(gen), 0.25 * u(gen), 0.9 + 0.2 * u(gen),
                                     0.3 * u(gen),      0.1 * u(gen), 0.2 * u(gen), 1.1 + 0.2 * u(gen)};
    const P shift = {3.0 * u(gen), 2.0 * u(gen), u(gen)};
    auto map = [&](const geometry::NaturalPoint& n) {
        const double x = n.a, y = n.b, z = n.c;
        return P{a[0] * x + a[1] * y + a[2] * z + shift[0], a[3] * x + a[4] * y + a[5] * z + shift[1],
                 a[6] * x + a[7] * y + a[8] * z + shift[2]};
    };
    std::vector<std::string> lines = {"*VTF-1.00", "*INTERNALSTRING 30001", "TARVIK      test", "*NODES 1", "%WITH_ID"};
    std::vector<std::string> element_lines;
    std::int32_t next_node = 1, element = 1;
    std::vector<std::vector<std::int32_t>> written;
    for (const geometry::ElementKind& k : geometry::element_library()) {
        const VtfElementType* t = vtf_element_type(k.type);
        ASSERT_NE(t, nullptr) << k.type;
        std::vector<std::int32_t> own;   // external node of each position of the element's node list
        for (const geometry::NaturalPoint& n : k.positions) {
            const P p = map(n);
            lines.push_back(vtf_node_line(next_node, p[0], p[1], p[2]));
            own.push_back(next_node++);
        }
        std::vector<std::int32_t> vtf;
        for (const std::int32_t place : t->order) vtf.push_back(own[static_cast<std::size_t>(place - 1)]);
        element_lines.push_back(std::string(t->keyword));
        element_lines.push_back(vtf_element_line(element++, vtf));
    }
    lines.insert(lines.end(), {"*ELEMENTS 1", "%NAME  \"Run T_1\"", "%DESCRIPTION  \"Elements of run T\"", "%NODES #1",
                               "%WITH_ID"});
    lines.insert(lines.end(), element_lines.begin(), element_lines.end());
    lines.insert(lines.end(), {"*GLVIEWGEOMETRY 1", "%NAME \"Superelement 1\"", "%DESCRIPTION \"Fatigue check model\"",
                               "%ELEMENTS", "    1"});
    const vtf_test::VtfFile f = vtf_test::read_vtf_lines(lines);
    ASSERT_TRUE(f.ok()) << f.report();
    ASSERT_EQ(f.element_blocks.size(), 1u);
    std::size_t checked = 0;
    for (const vtf_test::ElementGroup& g : f.element_blocks[0].groups) {
        SCOPED_TRACE(g.keyword);
        const Convention* c = nullptr;
        for (const Convention& x : conventions())
            if (x.keyword == g.keyword) c = &x;
        ASSERT_NE(c, nullptr);
        const vtf_test::Element& e = g.elements.at(0);
        std::vector<P> xyz;
        for (const std::int32_t n : e.nodes) xyz.push_back(f.nodes.at(n));
        ASSERT_EQ(xyz.size(), static_cast<std::size_t>(c->corners) + c->mid_sides.size());
        for (std::size_t m = 0; m < c->mid_sides.size(); ++m) {
            const P& p = xyz[static_cast<std::size_t>(c->corners) + m];
            const P& q = xyz[static_cast<std::size_t>(c->mid_sides[m].first - 1)];
            const P& r = xyz[static_cast<std::size_t>(c->mid_sides[m].second - 1)];
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(p[static_cast<std::size_t>(i)], 0.5 * (q[static_cast<std::size_t>(i)] + r[static_cast<std::size_t>(i)]), 1e-7) << "mid-side place " << c->corners + m + 1;
        }
        const std::vector<P> corners(xyz.begin(), xyz.begin() + c->corners);
        if (c->solid) {
            const std::vector<double> v = split(g.keyword, corners);
            double total = 0.0;
            for (const double x : v) {
                EXPECT_GT(x * v.front(), 0.0) << "the corner order twists the solid";
                total += x;
            }
            EXPECT_GT(std::fabs(total), 1e-6);
        } else {
            // The outline's fans turn one way: a convex, untwisted polygon.
            const P n0 = cross(sub(corners[1], corners[0]), sub(corners[2], corners[0]));
            for (std::size_t i = 0; i < corners.size(); ++i) {
                const P& p0 = corners[i];
                const P& p1 = corners[(i + 1) % corners.size()];
                const P& p2 = corners[(i + 2) % corners.size()];
                EXPECT_GT(dot(cross(sub(p1, p0), sub(p2, p1)), n0), 0.0) << "corner " << i + 1;
            }
        }
        ++checked;
    }
    EXPECT_EQ(checked, 10u);
}

// Both prism and brick families: the splitting volumes of a corner order that the
// test's convention rejects (a twisted brick) show the check bites.
TEST(VtfFormat, TheGeometricCheckRejectsATwistedOrder) {
    const std::vector<P> good = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    std::vector<P> twisted = good;
    std::swap(twisted[2], twisted[3]);
    auto signs_agree = [](const std::vector<double>& v) {
        for (const double x : v)
            if (x * v.front() <= 0.0) return false;
        return true;
    };
    EXPECT_TRUE(signs_agree(split("%HEXAHEDRONS", good)));
    EXPECT_FALSE(signs_agree(split("%HEXAHEDRONS", twisted)));
}

// The tail check of an append: what this program writes last is accepted with its
// counters; anything else is refused.
TEST(VtfTail, AcceptsOnlyTheGeometryBlockThisProgramWrites) {
    auto tail = [](std::int32_t results, std::int32_t n, std::string superelement = "1") {
        std::vector<std::string> l = {"*GLVIEWSCALAR " + std::to_string(results), "%NAME \"x\"", "%DESCRIPTION \"y\"",
                                      "%STEP 1", vtf_scalar_id_line(results), "*GLVIEWGEOMETRY 1",
                                      "%NAME \"Superelement " + superelement + "\"",
                                      "%DESCRIPTION \"Fatigue check model\"", "%ELEMENTS"};
        for (const std::string& line : vtf_id_list_lines(n)) l.push_back(line);
        return l;
    };
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        bool accepted;
        std::int32_t blocks, results;
    };
    std::vector<Case> cases = {
        {"one block", tail(3, 1), true, 1, 3},
        {"eleven blocks", tail(22, 11), true, 11, 22},
        {"superelement 0", tail(2, 1, "0"), true, 1, 2},
        {"twenty blocks", tail(20, 20), true, 20, 20},
    };
    {
        auto l = tail(3, 11);
        l.pop_back();  // cut after the first list line
        cases.push_back({"cut list", l, false, 0, 0});
    }
    {
        auto l = tail(3, 2);
        l.back() = "    1,    3";
        cases.push_back({"edited ids", l, false, 0, 0});
    }
    {
        auto l = tail(3, 2);
        l.back() += " ";
        cases.push_back({"trailing blank", l, false, 0, 0});
    }
    {
        auto l = tail(3, 1);
        l[4] = "3";
        cases.push_back({"scalar id not in 6 columns", l, false, 0, 0});
    }
    {
        auto l = tail(3, 1);
        l.erase(l.begin() + 7);
        cases.push_back({"description missing", l, false, 0, 0});
    }
    {
        auto l = tail(3, 1);
        l.erase(l.begin(), l.begin() + 5);
        cases.push_back({"nothing before the geometry block", l, false, 0, 0});
    }
    cases.push_back({"empty", {}, false, 0, 0});
    cases.push_back({"a curve plot's last lines", {"*GLVIEWCURVE 2", "%STEP 1", "     2"}, false, 0, 0});
    cases.push_back({"ids not from 1", {"     3", "*GLVIEWGEOMETRY 1", "%NAME \"Superelement 1\"",
                                        "%DESCRIPTION \"Fatigue check model\"", "%ELEMENTS", "    2"},
                     false, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VtfTailCheck check;
        const VtfTailCheck::Step step = check_vtf_tail(c.lines, check);
        EXPECT_EQ(step == VtfTailCheck::Step::kAccepted, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(check.element_blocks(), c.blocks);
            EXPECT_EQ(check.results_blocks(), c.results);
            // Only the tail is read: the geometry block, its list and the id line.
            EXPECT_EQ(check.lines(), (c.blocks - 1) / 10 + 6);
        }
    }
}

TEST(VtfFormat, CheckPositionTexts) {
    EXPECT_EQ(check_position_text("SURF-PNT       "), "At element surface points");
    EXPECT_EQ(check_position_text("CENT-MEMB"), "At element centroid point, membrane stresses");
    EXPECT_EQ(check_position_text("OTHER"), "");
}

}  // namespace
