// fatigue/geometry/tests/shape_functions_test.cpp
//
// Shape functions of every element of the library: the Kronecker property at the
// nodes, partition of unity, each derivative routine against central differences
// of its shape routine, derivative arrays summing to zero, the Jacobi matrices
// against central differences of the mappings, and the identity Jacobian of
// elements whose nodes sit at their natural positions.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <random>
#include <vector>

#include "fatigue/geometry/shell_geometry.hpp"
#include "fatigue/geometry/small_matrices.hpp"
#include "fatigue/geometry/solid_jacobians.hpp"
#include "fatigue/geometry/solid_shapes.hpp"
#include "geometry_test_support.hpp"

namespace {

using geometry_test::Element;
using geometry_test::Vec3;
using Natural = std::array<double, 4>;

// In a central difference the truncation error falls with the square of the step (about 1e-12
// here), while round-off grows as 1e-16 / 1e-6 = 1e-10. The tolerance of 1e-8 therefore leaves
// room above both. A much smaller step would let round-off dominate, a much larger one the
// truncation error.
constexpr double kStep = 1.0e-6;
constexpr double kDerivativeTolerance = 1.0e-8;

// Types whose mapping can be probed one node at a time by shape_values(); the flat triangle, type
// 25, is not among them. The Jacobian tests further down also leave out 33: routine_inverse() has
// no case for it and would send it to the shell branch.
const std::vector<std::int32_t> kMappedTypes = {20, 21, 24, 26, 28, 30, 31, 32, 33};

// The natural point of node k of the type, in the form map_natural() takes.
Natural node_natural(std::int32_t type, std::size_t k) {
    // k counts from 0. In the result, slot 2 holds the thickness or axial coordinate and slot 3
    // the dependent area or volume coordinate. A prism position (0, 1, -1) thus becomes (0, 1, -1,
    // 0), not (0, 1, 0, -1). Shells get zeta 0, a point on the mid-surface.
    const geometry::NaturalPoint p = geometry_test::kind_of(type).positions[k];
    switch (geometry_test::kind_of(type).shape) {
        case geometry::ElementShape::kHexahedron: return {p.a, p.b, p.c, 0.0};
        case geometry::ElementShape::kQuadShell: return {p.a, p.b, 0.0, 0.0};
        case geometry::ElementShape::kTriangleShell: return {p.a, p.b, 0.0, 1.0 - p.a - p.b};
        case geometry::ElementShape::kPrism: return {p.a, p.b, p.c, 1.0 - p.a - p.b};
        case geometry::ElementShape::kTetrahedron: return {p.a, p.b, p.c, 1.0 - p.a - p.b - p.c};
    }
    return {};
}

// The values N_1 .. N_n of the type's mapping routine at a natural point: the
// mapping of an element whose node k alone has a unit coordinate (the z coordinate
// of a flat shell of zero thickness, the x coordinate of a solid).
std::vector<double> shape_values(std::int32_t type, const Natural& n) {
    // A mapping is the sum of N_k times the node coordinates, so with a single 1 among zeros the
    // mapped coordinate is N_k itself. The element is rebuilt for each k, which keeps the unit
    // value of the previous node out of the sum.
    const auto count = static_cast<std::size_t>(geometry_test::kind_of(type).nodes);
    std::vector<double> values(count);
    for (std::size_t k = 0; k < count; ++k) {
        Element e = geometry_test::reference_element(type);
        // Shells keep their x and y, because their mappings first build local axes from the nodes
        // and fail on a collapsed surface. Raising one node in z tilts those axes, but
        // reference_element() gives thickness 0 by default, so no offset along the normal enters
        // the z that is read.
        if (geometry_test::is_shell(type)) {
            std::fill(e.z.begin(), e.z.end(), 0.0);
            e.z[k] = 1.0;
            values[k] = geometry_test::map_natural(e, n)[2];
        } else {
            // All three coordinates are cleared, which squeezes the solid onto a line. The solid
            // mappings called by map_natural() interpolate the coordinates without needing axes,
            // so this does no harm.
            std::fill(e.x.begin(), e.x.end(), 0.0);
            std::fill(e.y.begin(), e.y.end(), 0.0);
            std::fill(e.z.begin(), e.z.end(), 0.0);
            e.x[k] = 1.0;
            values[k] = geometry_test::map_natural(e, n)[0];
        }
    }
    return values;
}

// A natural point moved by h along independent coordinate d (0, 1, 2); for area and
// volume coordinates the dependent one takes up the change.
Natural moved(std::int32_t type, Natural n, int d, double h) {
    // The dependent coordinate must follow, or the difference quotient would be taken at points
    // whose coordinates no longer sum to 1. For a prism at (0.2, 0.3, 0.1, 0.5), h = 0.01 along d
    // = 0 gives (0.21, 0.3, 0.1, 0.49). Along d = 2 it gives (0.2, 0.3, 0.11, 0.5), since zeta is
    // independent of the area coordinates.
    n[static_cast<std::size_t>(d)] += h;
    const auto shape = geometry_test::kind_of(type).shape;
    if (shape == geometry::ElementShape::kTetrahedron) n[3] -= h;
    if ((shape == geometry::ElementShape::kPrism || shape == geometry::ElementShape::kTriangleShell) && d < 2)
        n[3] -= h;
    return n;
}

// Row j holds all functions at the natural point of node j, so a swapped pair of nodes shows up as
// a 0 where 1 is due and the reverse. The check also covers the argument order that map_natural()
// uses for each type.
TEST(ShapeFunctions, EachNodeFunctionIsOneAtItsNodeAndZeroAtTheOthers) {
    for (std::int32_t type : kMappedTypes) {
        const auto count = static_cast<std::size_t>(geometry_test::kind_of(type).nodes);
        for (std::size_t j = 0; j < count; ++j) {
            const std::vector<double> n = shape_values(type, node_natural(type, j));
            for (std::size_t k = 0; k < count; ++k)
                EXPECT_NEAR(n[k], j == k ? 1.0 : 0.0, 1e-14) << "type " << type << " node " << j + 1 << " function " << k + 1;
        }
    }
}

TEST(ShapeFunctions, FunctionsSumToOneAnywhere) {
    std::mt19937 rng(11);
    // The range reaches beyond -1 .. 1, because the sum must be 1 as a polynomial identity and not
    // just inside the element. The fixed seed makes a failing trial repeatable.
    std::uniform_real_distribution<double> u(-1.5, 1.5);
    for (std::int32_t type : kMappedTypes) {
        for (int trial = 0; trial < 25; ++trial) {
            // Also points outside the element: the mappings take any coordinates.
            Natural n = {u(rng), u(rng), u(rng), u(rng)};
            const auto shape = geometry_test::kind_of(type).shape;
            // The fourth draw is overwritten where that coordinate depends on the others: a
            // tetrahedron draw of (0.5, -1, 1.2) gets 1 - 0.5 + 1 - 1.2 = 0.3. For hexahedra and
            // quadrilaterals it stays random, as map_natural() does not read it there.
            if (shape == geometry::ElementShape::kTetrahedron) n[3] = 1 - n[0] - n[1] - n[2];
            if (shape == geometry::ElementShape::kPrism || shape == geometry::ElementShape::kTriangleShell)
                n[3] = 1 - n[0] - n[1];
            double sum = 0.0;
            for (double v : shape_values(type, n)) sum += v;
            EXPECT_NEAR(sum, 1.0, 1e-13) << "type " << type;
        }
    }
}

TEST(ShapeFunctions, QuadrilateralSingleNodeFunctionsHaveTheirOwnNodeOrder) {
    // Node 1 of these two routines sits at (1, 1) and node 3 at (-1, -1). The type 24 functions
    // written out in routine_inverse() start at (-1, -1) instead, so node numbers must not be
    // carried from one to the other.
    const std::vector<std::array<double, 2>> corners = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    // The four corners come first, then the midside nodes: node 5 at (0, 1) lies between corners 1
    // and 2, node 8 at (1, 0) between corners 4 and 1.
    const std::vector<std::array<double, 2>> all = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1},
                                                    {0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    // The routines count nodes from 1 and the tables from 0, hence j + 1. Comparison is exact,
    // since the coordinates are just -1, 0 and 1.
    for (std::size_t j = 0; j < 4; ++j)
        for (std::int32_t k = 1; k <= 4; ++k)
            EXPECT_EQ(ElemQuad4Shape(corners[j][0], corners[j][1], k), j + 1 == static_cast<std::size_t>(k) ? 1.0 : 0.0);
    for (std::size_t j = 0; j < 8; ++j)
        for (std::int32_t k = 1; k <= 8; ++k)
            EXPECT_EQ(ElemQuad8Shape(all[j][0], all[j][1], k), j + 1 == static_cast<std::size_t>(k) ? 1.0 : 0.0);
    // Outside the node range the value is 0.
    for (std::int32_t k : {0, 5, -1}) EXPECT_EQ(ElemQuad4Shape(0.3, 0.2, k), 0.0);
    for (std::int32_t k : {0, 9}) EXPECT_EQ(ElemQuad8Shape(0.3, 0.2, k), 0.0);
    double s4 = 0.0, s8 = 0.0;
    for (std::int32_t k = 1; k <= 4; ++k) s4 += ElemQuad4Shape(0.3, -0.7, k);
    for (std::int32_t k = 1; k <= 8; ++k) s8 += ElemQuad8Shape(0.3, -0.7, k);
    EXPECT_NEAR(s4, 1.0, 1e-15);
    EXPECT_NEAR(s8, 1.0, 1e-15);
}

// A derivative routine: the three arrays at a natural point.
using Derivatives = std::function<std::array<std::vector<double>, 3>(const Natural&)>;

// Pairs a derivative routine with the functions it must be the derivative of. For solids these
// come from the mapping through shape_values(). For the two shell helpers they are the helper's
// own third output array, so there `directions` is 2: index 2 of their result holds function
// values, not a derivative.
struct DerivativeCase {
    const char* name;
    std::int32_t type;
    int directions;  // 3 for solids, 2 for shell surfaces
    Derivatives derivatives;
    std::function<std::vector<double>(const Natural&)> values;
};

std::vector<DerivativeCase> derivative_cases() {
    auto mapped = [](std::int32_t type) { return [type](const Natural& n) { return shape_values(type, n); }; };
    const auto q8 = geometry_test::kind_of(28).positions;
    // ElemShapeHelper6 takes the natural node positions as input, so they are read from the
    // library's table. The lambda captures copies, because it outlives these local vectors inside
    // the returned cases.
    std::vector<double> xin, etn;
    for (const auto& p : q8) xin.push_back(p.a), etn.push_back(p.b);
    auto helper6 = [xin, etn](const Natural& n) {
        std::array<std::vector<double>, 3> d = {std::vector<double>(8), std::vector<double>(8), std::vector<double>(8)};
        ElemShapeHelper6(d[0], d[1], d[2], n[0], n[1], xin, etn);
        return d;
    };
    // Just two area coordinates are passed. The derivatives are thus those with the third one
    // taking up the change, which matches what moved() does.
    auto helper7 = [](const Natural& n) {
        std::array<std::vector<double>, 3> d = {std::vector<double>(6), std::vector<double>(6), std::vector<double>(6)};
        ElemShapeHelper7(d[0], d[1], d[2], n[0], n[1]);
        return d;
    };
    return {
        {"ElemHex20Deriv", 20, 3,
         [](const Natural& n) {
             std::array<std::vector<double>, 3> d = {std::vector<double>(20), std::vector<double>(20), std::vector<double>(20)};
             ElemHex20Deriv(d[0], d[1], d[2], n[0], n[1], n[2]);
             return d;
         },
         mapped(20)},
        {"ElemPrism15Deriv", 30, 3,
         [](const Natural& n) {
             std::array<std::vector<double>, 3> d = {std::vector<double>(15), std::vector<double>(15), std::vector<double>(15)};
             // The third area coordinate n[3] goes before zeta n[2], the same order in which
             // map_natural() calls XYZ15.
             ElemPrism15Deriv(d[0], d[1], d[2], n[0], n[1], n[3], n[2]);
             return d;
         },
         mapped(30)},
        {"ElemTet10Deriv", 31, 3,
         [](const Natural& n) {
             std::array<std::vector<double>, 3> d = {std::vector<double>(10), std::vector<double>(10), std::vector<double>(10)};
             ElemTet10Deriv(d[0], d[1], d[2], n[0], n[1], n[2], n[3]);
             return d;
         },
         mapped(31)},
        {"TPDE30", 32, 3,
         [](const Natural& n) {
             // TPDE30 fills one array of 18 values: six derivatives along the first coordinate,
             // six along the second, six along the third. They are cut apart here into the common
             // three-array form.
             std::vector<double> dn(18);
             TPDE30(dn, n[0], n[1], n[2], 0, 0, 0);
             return std::array<std::vector<double>, 3>{std::vector<double>(dn.begin(), dn.begin() + 6),
                                                       std::vector<double>(dn.begin() + 6, dn.begin() + 12),
                                                       std::vector<double>(dn.begin() + 12, dn.end())};
         },
         mapped(32)},
        {"ElemShapeHelper6", 28, 2, helper6, [helper6](const Natural& n) { return helper6(n)[2]; }},
        {"ElemShapeHelper7", 26, 2, helper7, [helper7](const Natural& n) { return helper7(n)[2]; }},
    };
}

TEST(ShapeFunctions, DerivativesAgreeWithCentralDifferencesAndSumToZero) {
    std::mt19937 rng(5);
    for (const DerivativeCase& c : derivative_cases()) {
        SCOPED_TRACE(c.name);
        for (int trial = 0; trial < 10; ++trial) {
            // The points lie within the element, and a step of 1e-6 across its boundary does no
            // harm because the functions are polynomials.
            const Natural n = geometry_test::random_natural(c.type, rng);
            const auto d = c.derivatives(n);
            for (int dir = 0; dir < c.directions; ++dir) {
                // Both points are evaluated for all nodes at once, so one direction costs two
                // evaluations whatever the node count.
                const std::vector<double> plus = c.values(moved(c.type, n, dir, kStep));
                const std::vector<double> minus = c.values(moved(c.type, n, dir, -kStep));
                double sum = 0.0;
                for (std::size_t k = 0; k < plus.size(); ++k) {
                    const double numeric = (plus[k] - minus[k]) / (2.0 * kStep);
                    EXPECT_NEAR(d[static_cast<std::size_t>(dir)][k], numeric, kDerivativeTolerance)
                        << "direction " << dir + 1 << " node " << k + 1;
                    sum += d[static_cast<std::size_t>(dir)][k];
                }
                // The functions sum to 1 at any point, so the sum of their derivatives must
                // vanish. No finite difference enters here, which allows a far tighter bound than
                // the one above.
                EXPECT_NEAR(sum, 0.0, 1e-13) << "direction " << dir + 1;
            }
        }
    }
}

TEST(ShapeFunctions, Tet10DerivativesSumToZeroForAnyInputs) {
    // The routine takes all four coordinates as given, also when they do not sum to 1.
    std::array<double, 10> d1{}, d2{}, d3{};
    // The coordinates sum to 3.7. With the usual quadratic functions the terms still cancel: along
    // the first direction (4 * 0.7 - 1) - (4 * 0.9 - 1) + 4 * (0.9 - 0.7) = 1.8 - 2.6 + 0.8 = 0. A
    // routine that replaced one coordinate by 1 minus the others in some terms alone would break
    // this.
    ElemTet10Deriv(d1, d2, d3, 0.7, -0.4, 2.5, 0.9);
    double s1 = 0, s2 = 0, s3 = 0;
    for (std::size_t k = 0; k < 10; ++k) s1 += d1[k], s2 += d2[k], s3 += d3[k];
    EXPECT_NEAR(s1, 0.0, 1e-14);
    EXPECT_NEAR(s2, 0.0, 1e-14);
    EXPECT_NEAR(s3, 0.0, 1e-14);
}

// The numerical Jacobi matrix AJ(i, j) = d x_j / d s_i of an element's mapping.
std::array<double, 9> numeric_jacobian(const Element& e, const Natural& n) {
    // Storage is by columns, with the natural direction i as row and the global coordinate j as
    // column: the change of y along the third direction (i = 2, j = 1) is at 2 + 3 * 1 = 5. The
    // inverse from routine_inverse() is read with the same layout.
    std::array<double, 9> aj{};
    for (int i = 0; i < 3; ++i) {
        const Vec3 p = geometry_test::map_natural(e, moved(e.type, n, i, kStep));
        const Vec3 m = geometry_test::map_natural(e, moved(e.type, n, i, -kStep));
        for (int j = 0; j < 3; ++j) aj[static_cast<std::size_t>(i + 3 * j)] = (p[j] - m[j]) / (2.0 * kStep);
    }
    return aj;
}

// The inverse Jacobi matrix that the element's Jacobian routine gives, with its
// determinant's magnitude.
std::pair<std::array<double, 9>, double> routine_inverse(const Element& e, const Natural& n) {
    std::array<double, 9> aj{}, inv{};
    // Sized for the largest element, 20 nodes; smaller types use the front of the arrays, and
    // JACI31 is told the node count.
    std::array<double, 20> d1{}, d2{}, d3{};
    double det = 0.0;
    std::int32_t ierr = 0;
    switch (e.type) {
        case 20:
            // Types 20, 30 and 31 go in two steps: the derivative routine must fill d1 to d3
            // before JACI31 combines them with the node coordinates. Type 32 has the same order
            // with TPDE30 and TPJA30, while ElemHex8Jacobian does both in one call.
            ElemHex20Deriv(d1, d2, d3, n[0], n[1], n[2]);
            JACI31(aj, inv, det, d1, d2, d3, e.x, e.y, e.z, 1, 20, 0, 0, ierr);
            break;
        case 21: ElemHex8Jacobian(inv, e.x, e.y, e.z, n[0], n[1], n[2], det, 1); break;
        case 30:
            ElemPrism15Deriv(d1, d2, d3, n[0], n[1], n[3], n[2]);
            JACI31(aj, inv, det, d1, d2, d3, e.x, e.y, e.z, 1, 15, 0, 0, ierr);
            break;
        case 31:
            ElemTet10Deriv(d1, d2, d3, n[0], n[1], n[2], n[3]);
            JACI31(aj, inv, det, d1, d2, d3, e.x, e.y, e.z, 1, 10, 0, 0, ierr);
            break;
        case 32: {
            std::array<double, 18> dn{};
            TPDE30(dn, n[0], n[1], n[2], 1, 0, 0);
            TPJA30(e.x, e.y, e.z, dn, 1, det, inv, 1, 0, 0, ierr);
            break;
        }
        default: {  // shells 24, 26, 28 through JACO30 with the nodal axes
            const auto count = static_cast<std::size_t>(e.nodes());
            // The axes are stored as T(k, a, b) with the node index running fastest: node k, axis
            // a, component b is at k + count * a + 3 * count * b.
            std::vector<double> t(9 * count), f(count), g1(count), g2(count);
            if (e.type == 24) {
                std::array<double, 9> axes{};
                // A flat quadrilateral has one set of axes, from DIRC30. JACO30 expects axes per
                // node, so the same nine values are copied to all four.
                DIRC30(axes, e.x, e.y, e.z, 0, 0, ierr);
                for (std::size_t k = 0; k < count; ++k)
                    for (std::size_t a = 0; a < 3; ++a)
                        for (std::size_t b = 0; b < 3; ++b) t[k + count * a + 3 * count * b] = axes[a + 3 * b];
                const double xi = n[0], et = n[1];
                // Bilinear functions in the node order (-1, -1), (1, -1), (1, 1), (-1, 1), with
                // derivatives along xi in g1 and along eta in g2. At the centre f is 0.25 four
                // times and g1 is -0.25, 0.25, 0.25, -0.25.
                f = {(1 - xi) * (1 - et) / 4, (1 + xi) * (1 - et) / 4, (1 + xi) * (1 + et) / 4, (1 - xi) * (1 + et) / 4};
                g1 = {-(1 - et) / 4, (1 - et) / 4, (1 + et) / 4, -(1 + et) / 4};
                g2 = {-(1 - xi) / 4, -(1 + xi) / 4, (1 + xi) / 4, (1 - xi) / 4};
            } else {
                // RCOS30 sets the axes of a single node per call, numbered from 1, from the
                // surface derivatives taken at that node. All nodes must be done before JACO30
                // reads t.
                for (std::size_t k = 0; k < count; ++k) {
                    const auto at = geometry::detail::node_surface_functions(e.type, static_cast<std::int32_t>(k + 1));
                    RCOS30(e.x, e.y, e.z, at.d1, at.d2, at.n, t, 1, static_cast<std::int32_t>(k + 1),
                           static_cast<std::int32_t>(count), 0, 0, 0, ierr);
                }
                if (e.type == 28) {
                    std::vector<double> xin, etn;
                    for (const auto& p : geometry_test::kind_of(28).positions) xin.push_back(p.a), etn.push_back(p.b);
                    // These helpers return the two derivative arrays first and the functions last,
                    // the order in which JACO30 takes them as well.
                    ElemShapeHelper6(g1, g2, f, n[0], n[1], xin, etn);
                } else {
                    ElemShapeHelper7(g1, g2, f, n[0], n[1]);
                }
            }
            JACO30(aj, inv, det, g1, g2, f, e.x, e.y, e.z, e.thk, t, n[2], 1, static_cast<std::int32_t>(count), 0, 0, ierr);
            break;
        }
    }
    // A refused element fails the test here, but the function still returns, so the comparisons of
    // the caller run too.
    EXPECT_EQ(ierr, 0);
    return {inv, std::fabs(det)};
}

TEST(ShapeFunctions, JacobianRoutinesInvertTheMappingsDerivatives) {
    std::mt19937 rng(23);
    for (std::int32_t type : {20, 21, 24, 26, 28, 30, 31, 32}) {
        SCOPED_TRACE(type);
        for (int trial = 0; trial < 6; ++trial) {
            // The generator is shared by all types and trials, so adding a type or a draw changes
            // the elements that follow it.
            const Element e = geometry_test::distorted_element(type, rng);
            const Natural n = geometry_test::random_natural(type, rng);
            const std::array<double, 9> aj = numeric_jacobian(e, n);
            const auto [inv, det] = routine_inverse(e, n);
            // The bound is relative because the random scale runs from exp(-1.5) to exp(1.5), so
            // determinants differ by factors between about 0.011 and 90. Signs are dropped on both
            // sides, as routine_inverse() gives a magnitude.
            EXPECT_NEAR(det, std::fabs(geometry::detail::det3(aj)), 1e-6 * det);
            // AJ times its inverse is the identity.
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    double s = 0.0;
                    // The length scale cancels in this product, so a fixed bound serves here. It
                    // is looser than kDerivativeTolerance because the difference errors grow with
                    // the global coordinates, shifted by up to 10, and are then multiplied by the
                    // inverse.
                    for (int l = 0; l < 3; ++l) s += aj[static_cast<std::size_t>(i + 3 * l)] * inv[static_cast<std::size_t>(l + 3 * j)];
                    EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-6) << i << "," << j;
                }
        }
    }
}

TEST(ShapeFunctions, JacobianIsTheIdentityForNodesAtTheirNaturalPositions) {
    std::mt19937 rng(3);
    for (std::int32_t type : {20, 21, 24, 26, 28, 30, 31, 32}) {
        SCOPED_TRACE(type);
        // Shells of thickness 2 span zeta -1 .. 1 as z -1 .. 1.
        const Element e = geometry_test::reference_element(type, 2.0);
        for (int trial = 0; trial < 5; ++trial) {
            const auto [inv, det] = routine_inverse(e, geometry_test::random_natural(type, rng));
            EXPECT_NEAR(det, 1.0, 1e-14);
            // Indices 0, 4 and 8, the multiples of 4, are the diagonal of the 3 by 3 matrix.
            for (std::size_t i = 0; i < 9; ++i) EXPECT_NEAR(inv[i], (i % 4 == 0) ? 1.0 : 0.0, 1e-14) << i;
        }
    }
}

}  // namespace
