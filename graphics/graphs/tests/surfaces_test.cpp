// Tests of the surface matrices (with SciPy as the independent check of the grid
// interpolation) and of the surface plots with their hidden lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <random>

#include "graphics/graphs/graph_internal.hpp"
#include "graphics/graphs/graph_module.hpp"
#include "graphics/graphs/tests/graph_test_support.hpp"
#include "graphics/kernel/transformations.hpp"

namespace {

using graph_test::GraphTest;
using graph_test::Pt;

// Height that marks an undefined node. It goes in as data to be ignored and comes back from PTSMAT
// for nodes that no point reaches, so the tests compare it exactly, without a tolerance.
constexpr float kU = 1.0e30f;

class GraphMatrices : public GraphTest {};

TEST_F(GraphMatrices, GridInterpolationOfTwoByTwo) {
    const std::array<float, 2> x = {0, 1}, y = {0, 1};
    const std::array<float, 4> z = {0, 1, 2, 3};
    std::array<float, 9> m{};
    std::array<std::int32_t, 6> work{};
    // The result has nodes at 0, 0.5 and 1 in both directions, stored with x running fastest. m[4]
    // is the centre, the mean of 0, 1, 2 and 3, and m[8] is the corner (1, 1), which must give
    // z[3] back unchanged. The work array needs mx + my = 6 entries.
    IRRMAT(x, 2, y, 2, z, m, 3, 3, work, 0, 1, 0, 1);
    EXPECT_FLOAT_EQ(m[4], 1.5f);
    EXPECT_FLOAT_EQ(m[8], 3.0f);
}

TEST_F(GraphMatrices, GridInterpolationEqualsScipy) {
    // The fixed seed repeats the same cases on each run with one standard library, so a failure
    // can be reproduced.
    std::mt19937 random(731);
    std::uniform_int_distribution<int> size(2, 9);
    std::uniform_real_distribution<float> gap(0.05f, 1.0f), height(-1.0f, 1.0f);
    const std::string path = graph_test::temp_file("grid_cases.txt");
    std::ofstream out(path);
    // Nine significant digits are enough to bring a float back exactly from text; with fewer, the
    // check would work on slightly different input.
    out.precision(9);
    for (int c = 0; c < 40; ++c) {
        const int nx = size(random), ny = size(random);
        std::vector<float> x(static_cast<std::size_t>(nx)), y(static_cast<std::size_t>(ny));
        float v = gap(random);
        // A running sum of gaps of at least 0.05 keeps the coordinates strictly increasing but
        // unevenly spaced. IRRMAT stops on equal neighbours, as a later test shows.
        for (float& e : x) e = v += gap(random);
        // Starting below zero lets the y values begin on either side of it.
        v = -gap(random);
        for (float& e : y) e = v += gap(random);
        std::vector<float> z(static_cast<std::size_t>(nx * ny));
        for (float& e : z) e = height(random);
        const int mx = 2 * nx + c % 3, my = 2 * ny;
        // Some rectangles reach past the grid, to be extrapolated.
        const float xmin = x.front() - (c % 2 ? 0.3f : 0.0f), xmax = x.back() + (c % 4 == 1 ? 0.2f : 0.0f);
        // The remainders of c mix the cases: c = 2 stays exactly on the grid, while c = 9 reaches
        // past it at both x ends and at the upper y end. The lower y end stays on the grid
        // throughout.
        const float ymin = y.front(), ymax = y.back() + (c % 3 == 0 ? 0.4f : 0.0f);
        std::vector<float> m(static_cast<std::size_t>(mx * my));
        std::vector<std::int32_t> work(static_cast<std::size_t>(mx + my));
        IRRMAT(x, nx, y, ny, z, m, mx, my, work, xmin, xmax, ymin, ymax);
        // Each case is a header with the sizes and limits, then one line each for x, y, z and the
        // result. The order is the contract with grid_check.py, so change both together.
        out << "G " << nx << ' ' << ny << ' ' << mx << ' ' << my << ' ' << xmin << ' ' << xmax << ' ' << ymin << ' '
            << ymax << '\n';
        for (const auto* list : {&x, &y, &z, &m}) {
            for (float e : *list) out << e << ' ';
            out << '\n';
        }
    }
    // Closing flushes the buffer; otherwise the script could read a file that lacks its last
    // cases.
    out.close();
    int status = 0;
    const std::string report = graph_test::run_check("grid_check.py", path, status);
    EXPECT_EQ(status, 0) << report;
    // The status alone would not reveal cases that were never read. The 40 must follow the loop
    // count above.
    EXPECT_NE(report.find("40 passed, 0 failed"), std::string::npos) << report;
}

TEST_F(GraphMatrices, SizesThatWouldDivideByZeroEndTheProgram) {
    const std::array<float, 2> x = {0, 1}, same = {1, 1}, y = {0, 1};
    const std::array<float, 4> z = {0, 1, 2, 3};
    std::array<float, 9> m{};
    std::array<std::int32_t, 8> work{};
    // The argument is the 1-based position of the parameter the report should name: mx is the 7th
    // of IRRMAT and xmin the 10th. Two equal x values are reported under their count, argument 2.
    struct Case {
        std::function<void()> call;
        std::int32_t argument;
    } cases[] = {
        {[&] { IRRMAT(x, 1, y, 2, z, m, 3, 3, work, 0, 1, 0, 1); }, 2},
        {[&] { IRRMAT(same, 2, y, 2, z, m, 3, 3, work, 0, 1, 0, 1); }, 2},
        {[&] { IRRMAT(x, 2, y, 2, z, m, 1, 3, work, 0, 1, 0, 1); }, 7},
        {[&] { IRRMAT(x, 2, y, 2, z, m, 3, 3, work, 1, 1, 0, 1); }, 10},
        {[&] { PTSMAT(x, y, z, 2, m, 3, 1, std::span<float>(m), 0, 1, 0, 1); }, 7},
        {[&] { PTSMAT(x, y, z, 2, m, 3, 3, std::span<float>(m), 0, 1, 2, 2); }, 11},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh module, so nothing left by the previous stop can affect
        // it.
        graphs::reset_graph_module();
        EXPECT_EQ(stop_status(c.call), 1);
        // This must abort the test, because back() on an empty list is undefined.
        ASSERT_FALSE(reports().empty());
        EXPECT_EQ(reports().back()[0], 11);
        EXPECT_EQ(reports().back()[1], 3);
        EXPECT_EQ(reports().back()[4], c.argument);
    }
}

TEST_F(GraphMatrices, ScatteredPointsWeightTheNodesOfTheirWindow) {
    // A 5 x 5 matrix over 0..4: nodes at the whole numbers.
    std::array<float, 25> m{}, work{};
    const std::array<float, 3> x = {1.0f, 1.3f, -0.4f}, y = {1.0f, 1.2f, 3.0f}, z = {7.0f, 3.0f, 5.0f};
    PTSMAT(x, y, z, 3, m, 5, 5, work, 0, 4, 0, 4);
    auto at = [&](int i, int j) { return m[static_cast<std::size_t>(i + 5 * j)]; };
    EXPECT_NEAR(at(1, 1), 7.0f, 1e-4f);  // a point on a node decides it
    EXPECT_EQ(at(4, 4), kU);            // no point within two nodes
    EXPECT_NEAR(at(0, 3), 5.0f, 1e-2f);  // a point left of xmin still weights its window
    // Node (2, 2) lies 1.41 from the point of height 7 and 1.06 from that of height 3. A value
    // strictly between them shows that both take part.
    EXPECT_GT(at(2, 2), 3.0f);
    EXPECT_LT(at(2, 2), 7.0f);
    // Undefined heights are ignored.
    const std::array<float, 3> zu = {kU, kU, kU};
    // The matrix still holds the heights of the first call, so finding kU everywhere also proves
    // that old results are overwritten.
    PTSMAT(x, y, zu, 3, m, 5, 5, work, 0, 4, 0, 4);
    for (float v : m) EXPECT_EQ(v, kU);
}

// --- surface plots ----------------------------------------------------------------

class GraphSurfaces : public GraphTest {
protected:
    std::int32_t n = 0;
    std::vector<float> matrix;
    // Filled by PLOMA3 and read afterwards by state() and M3GRID, so it must stay untouched
    // between the plot and those calls.
    std::vector<std::int32_t> work;

    // Fixes the page intervals and the axis limits of all three kinds, so that the view and the
    // expected positions do not depend on limits chosen from the data.
    void box(float z0, float z1, float zs) {
        for (int k = 1; k <= 3; ++k) DEFPAG(0.15f, 0.85f, k);
        DEFAX(0, 1, 0.25f, 1);
        DEFAX(0, 1, 0.25f, 2);
        DEFAX(z0, z1, zs, 3);
    }
    // Samples f over the unit square: with n = 5, node i = 2 lies at x = 0.5. The matrix and work
    // array are replaced, so changes to single nodes must come after this call. A size of 1 would
    // divide by zero.
    template <class F>
    void fill(std::int32_t size, F f) {
        n = size;
        matrix.assign(static_cast<std::size_t>(n * n), 0.0f);
        work.assign(static_cast<std::size_t>(n * n + 100), 0);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                matrix[static_cast<std::size_t>(i + n * j)] =
                    f(static_cast<float>(i) / static_cast<float>(n - 1), static_cast<float>(j) / static_cast<float>(n - 1));
    }
    // Earlier lines are dropped first, so picture() then holds this plot alone.
    void plot() {
        forget();
        PLOMA3(matrix, n, n, 0, 1, 0, 1, work, static_cast<std::int32_t>(work.size()));
    }
    // Reads what the last plot() stored for a node. The tests rely on 1 for a node seen from above
    // and 2 for one seen from below.
    std::int32_t state(int i, int j) const {
        return graphs::internal::node_state(work, static_cast<std::int64_t>(j) * n + i);
    }
    // Takes a data point to the page with the final view matrix, dividing by the fourth coordinate
    // as a perspective view requires. Call it only after a plot, which builds the matrix for the
    // current view.
    static Pt project(float x, float y, float z) {
        const auto& v = graphs::graph_state().three.final_view;
        const std::array<float, 4> p = {x, y, z, 1};
        std::array<float, 4> q{};
        G1MVEC(p, v, q);
        return {q[0] / q[3], q[1] / q[3]};
    }
    // Bilinear height of the sheet between nodes, with positions outside the unit square moved to
    // its border. The cell index stops at n - 2 so that the upper border still has a neighbour:
    // with n = 21, x = 1 gives cell 19 and u = 1.
    float height(float x, float y) const {
        const float fx = std::clamp(x, 0.0f, 1.0f) * static_cast<float>(n - 1);
        const float fy = std::clamp(y, 0.0f, 1.0f) * static_cast<float>(n - 1);
        const int i = std::min(static_cast<int>(fx), n - 2), j = std::min(static_cast<int>(fy), n - 2);
        const float u = fx - static_cast<float>(i), v = fy - static_cast<float>(j);
        auto h = [&](int a, int b) { return matrix[static_cast<std::size_t>(a + n * b)]; };
        const float a = h(i, j) + (h(i, j + 1) - h(i, j)) * v, b = h(i + 1, j) + (h(i + 1, j + 1) - h(i + 1, j)) * v;
        return a + (b - a) * u;
    }
};

TEST_F(GraphSurfaces, FlatMatrixGetsTheRangeOfItsNiceLimits) {
    fill(5, [](float, float) { return 5.0f; });
    // Only page intervals are set, not axes as in box(), because the limits have to come from
    // PLOMA3 itself.
    for (int k = 1; k <= 3; ++k) DEFPAG(0.15f, 0.85f, k);
    forget();
    PLOMA3(matrix, n, n, 0, 10, 0, 10, work, static_cast<std::int32_t>(work.size()));
    float lo = 0, hi = 0, step = 0;
    // A flat matrix has no height range of its own, so the expected limits are the nice ones for 5
    // to 5.01.
    NICLAB(5.0f, 5.01f, 5, lo, hi, step);
    EXPECT_FLOAT_EQ(graphs::graph_state().three.zlow, lo);
    EXPECT_FLOAT_EQ(graphs::graph_state().three.zhigh, hi);
    EXPECT_FLOAT_EQ(graphs::graph_state().step[3], step);
    EXPECT_FALSE(picture().lines.empty());
}

TEST_F(GraphSurfaces, BowlFromAboveShowsNoUndersideFromBelowItDoes) {
    fill(11, [](float x, float y) { return (x - 0.5f) * (x - 0.5f) + (y - 0.5f) * (y - 0.5f); });
    box(0, 0.5f, 0.1f);
    VUAND(30, 75, 0);
    plot();
    // The bowl is steepest at its corners, with slope 1.41, while the line of sight rises with tan
    // 75° = 3.73. No part can therefore hide another.
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) EXPECT_EQ(state(i, j), 1) << i << " " << j;
    // Kept now because the next plot() clears the picture.
    const std::size_t above = picture().segments().size();
    box(0, 0.5f, 0.1f);
    VUAND(30, -30, 0);
    plot();
    std::size_t underside = 0;
    // Border nodes are left out, so the count rests on the inside of the sheet.
    for (int j = 1; j < n - 1; ++j)
        for (int i = 1; i < n - 1; ++i) underside += state(i, j) == 2;
    EXPECT_GT(underside, 0u);  // the rim's underside
    EXPECT_GT(picture().segments().size(), above / 2);  // line mode 0 draws the underside
}

TEST_F(GraphSurfaces, UndefinedNodeDropsToTheFloorOnItsRowAndColumn) {
    fill(5, [](float x, float y) { return 0.5f + 0.1f * x + 0.1f * y; });
    // Index 12 is the middle node, at x = y = 0.5.
    matrix[2 + 5 * 2] = kU;
    box(0, 1, 0.25f);
    VUAND(20, 35, 0);
    plot();
    const Pt floor = project(0.5f, 0.5f, 0.0f);
    std::size_t lines_through = 0;
    for (const auto& l : picture().lines) {
        bool hit = false;
        for (const Pt& q : l.points) hit = hit || graph_test::distance(q, floor) < 1e-5f;
        // A polyline counts once however many of its points touch the floor position; the row and
        // the column should give one each.
        lines_through += hit;
    }
    EXPECT_GE(lines_through, 2u);
    // The undefined node itself is never reached at a height.
    const Pt at_height = project(0.5f, 0.5f, 0.7f);
    for (const auto& l : picture().lines)
        for (const Pt& q : l.points) EXPECT_GT(graph_test::distance(q, at_height), 1e-4f);
}

TEST_F(GraphSurfaces, TiltedPlaneIsDrawnWhole) {
    fill(9, [](float x, float y) { return 0.3f * x + 0.2f * y; });
    box(0, 0.5f, 0.1f);
    plot();
    // A plane cannot hide itself, so the drawn length must equal that of all mesh edges. Lengths
    // are compared, not counts, because the plot may join or split edges.
    double expected = 0, drawn = 0;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float x = static_cast<float>(i) / 8, y = static_cast<float>(j) / 8;
            const Pt p = project(x, y, 0.3f * x + 0.2f * y);
            // Each node adds the edges to its next neighbours in x and y, and the guards skip
            // those past the border: 2 * 9 * 8 = 144 edges, each 1/8 long in x or y.
            if (i + 1 < n) expected += graph_test::distance(p, project(x + 0.125f, y, 0.3f * (x + 0.125f) + 0.2f * y));
            if (j + 1 < n) expected += graph_test::distance(p, project(x, y + 0.125f, 0.3f * x + 0.2f * (y + 0.125f)));
        }
    for (const auto& s : picture().segments()) drawn += graph_test::distance(s[0], s[1]);
    EXPECT_NEAR(drawn, expected, 1e-4 * expected);
}

TEST_F(GraphSurfaces, DrawnPointsOfCrossingRidgesSeeTheEye) {
    auto ridges = [](float x, float y) {
        return std::exp(-std::pow((x - 0.5f) / 0.12f, 2.0f)) + std::exp(-std::pow((y - 0.4f) / 0.12f, 2.0f));
    };
    fill(21, ridges);
    box(0, 2, 0.5f);
    VUAND(35, 25, 0);
    plot();
    const auto& eye = graphs::graph_state().three.eye;  // a direction for a parallel view
    // Dividing by this length makes the march below advance in data units.
    const float dl = std::sqrt(eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2]);
    // Mesh segments with their projections, to take drawn points back to 3-D.
    struct Mesh {
        std::array<float, 3> a, b;
        Pt pa, pb;
    };
    std::vector<Mesh> mesh;
    const float h = 1.0f / 20.0f;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float x = static_cast<float>(i) * h, y = static_cast<float>(j) * h;
            const std::array<float, 3> a = {x, y, matrix[static_cast<std::size_t>(i + n * j)]};
            for (const auto& [di, dj] : {std::pair{1, 0}, std::pair{0, 1}}) {
                if (i + di >= n || j + dj >= n) continue;
                const std::array<float, 3> b = {a[0] + h * static_cast<float>(di), a[1] + h * static_cast<float>(dj),
                                                matrix[static_cast<std::size_t>(i + di + n * (j + dj))]};
                mesh.push_back({a, b, project(a[0], a[1], a[2]), project(b[0], b[1], b[2])});
            }
        }
    std::size_t checked = 0, hidden_drawn = 0;
    for (const auto& s : picture().segments()) {
        const float len = graph_test::distance(s[0], s[1]);
        if (len < 1e-4f) continue;
        for (const Mesh& m : mesh) {
            // A drawn piece belongs to a mesh edge when both its ends lie on the projected edge.
            // The first match is used, and the break at the end keeps a piece from being checked
            // twice.
            if (graph_test::segment_distance(s[0], m.pa, m.pb) > 1e-6f || graph_test::segment_distance(s[1], m.pa, m.pb) > 1e-6f)
                continue;
            const float ml = graph_test::distance(m.pa, m.pb);
            // Only the seven inner points are tried; the ends may lie just where visibility
            // changes.
            for (int k = 1; k < 8; ++k) {
                const float f = static_cast<float>(k) / 8.0f;
                const Pt q{s[0].x + (s[1].x - s[0].x) * f, s[0].y + (s[1].y - s[0].y) * f};
                // The fraction along the projected edge is also the fraction along the edge in
                // space, which holds only for a parallel view. With a perspective view this step
                // back to 3-D would be wrong.
                const float t = graph_test::distance(q, m.pa) / ml;
                std::array<float, 3> p{};
                for (std::size_t c = 0; c < 3; ++c) p[c] = m.a[c] + (m.b[c] - m.a[c]) * t;
                // March toward the eye: the ray must stay on one side of the sheet (above
                // it for a point seen from above, below it for its underside seen under
                // the border) until it leaves the box.
                bool blocked = false;
                int side = 0;
                // The steps reach almost 4, beyond the box diagonal of sqrt(1 + 1 + 4) = 2.45, so
                // the ray leaves the box before the loop runs out.
                for (int step = 1; step < 4000; ++step) {
                    const float d = 0.001f * static_cast<float>(step);
                    const float x = p[0] + d * eye[0] / dl, y = p[1] + d * eye[1] / dl, z = p[2] + d * eye[2] / dl;
                    if (x < 0 || x > 1 || y < 0 || y > 1 || z > 2) break;
                    const float gap = z - height(x, y);
                    // The ray starts on the sheet itself, so the first steps and near-zero gaps
                    // say nothing reliable about the side.
                    if (d < 0.02f || std::fabs(gap) < 0.01f) continue;
                    const int s = gap > 0 ? 1 : -1;
                    // The first clear gap fixes the side; a later change of sign means the ray has
                    // passed through the sheet.
                    if (side == 0) side = s;
                    if (s != side) {
                        blocked = true;
                        break;
                    }
                }
                ++checked;
                hidden_drawn += blocked;
            }
            break;
        }
    }
    // Without a minimum, the next check would also pass if almost no segments had been matched.
    EXPECT_GT(checked, 1000u);
    // One point in 200 may fail, to allow for the finite steps and tolerances of the march.
    EXPECT_LE(hidden_drawn, checked / 200) << hidden_drawn << " of " << checked;
}

TEST_F(GraphSurfaces, WallGridsOnAllWallsOrOnlyBehind) {
    fill(5, [](float, float) { return 0.0f; });
    box(0, 1, 0.5f);
    plot();
    // Clears the picture before each call, so the returned size counts the grid lines alone and
    // not the surface from plot().
    auto vertical_lines = [&](std::int32_t options) {
        forget();
        M3GRID(options, 1, 0, 0, 0, 0, matrix, n, work);
        return picture().lines.size();
    };
    const std::size_t all = vertical_lines(0);
    const std::size_t behind = vertical_lines(15 + 32);
    EXPECT_EQ(all, 10u);     // five x values on each of the two y walls
    EXPECT_EQ(behind, 5u);   // only the y wall behind the surface
    EXPECT_EQ(vertical_lines(15 + 64), 5u);
}

TEST_F(GraphSurfaces, LogarithmicWallSubdivisionsAtTheIntegersOfEachDecade) {
    fill(5, [](float, float) { return 1.0f; });
    for (int k = 1; k <= 3; ++k) DEFPAG(0.15f, 0.85f, k);
    DEFAX(0, 1, 0.25f, 1);
    DEFAX(0, 1, 0.25f, 2);
    DEFAX(1, 3, 1, 3);  // decades 1 to 3
    plot();
    forget();
    M3GRID(1, 0, 0, -9, 0, 0, matrix, n, work);  // the wall x = xmin only
    // On this axis z is a decade exponent, so d = 1 and m = 2 give 1.301, the position of 20. Two
    // decades of nine values plus the closing 3 make 19.
    std::vector<float> expected;
    for (int d = 1; d <= 2; ++d)
        for (int m = 1; m <= 9; ++m) expected.push_back(static_cast<float>(d) + std::log10(static_cast<float>(m)));
    expected.push_back(3.0f);
    const auto p = picture();
    for (float z : expected) {
        // Either end of the wall line will do, since the surface may hide one of them.
        const Pt a = project(0, 0, z), b = project(0, 1, z);
        bool found = false;
        for (const auto& l : p.lines)
            for (const Pt& q : l.points) found = found || graph_test::distance(q, a) < 1e-5f || graph_test::distance(q, b) < 1e-5f;
        EXPECT_TRUE(found) << z;
    }
    // Allows each of the 19 lines to be broken into up to three pieces, but no extra lines beyond
    // that.
    EXPECT_LE(p.lines.size(), 19u * 3);
}

TEST_F(GraphSurfaces, ProgrammingErrorsOfTheSurfaceEndTheProgram) {
    fill(4, [](float, float) { return 1.0f; });
    // Equal x limits leave the matrix without a width to spread over.
    EXPECT_EQ(stop_status([&] { PLOMA3(matrix, 4, 4, 1, 1, 0, 1, work, 100); }), 1);
    EXPECT_EQ(reports().back()[0], 11);
    EXPECT_EQ(reports().back()[1], 4);
    graphs::reset_graph_module();
    // Here the limits are valid and only the length of the work array, 0, is wrong, which gives a
    // different report number.
    EXPECT_EQ(stop_status([&] { PLOMA3(matrix, 4, 4, 0, 1, 0, 1, work, 0); }), 1);
    EXPECT_EQ(reports().back()[0], 71);
    EXPECT_EQ(reports().back()[1], 4);
    EXPECT_EQ(reports().back()[5], 1);
}

}  // namespace
