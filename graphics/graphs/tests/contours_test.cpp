// Tests of the contour plots, with Matplotlib's contour as the independent check of
// the tracer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

#include "graphics/graphs/graph_module.hpp"
#include "graphics/graphs/tests/graph_test_support.hpp"

namespace {

using graph_test::GraphTest;
using graph_test::Pt;

// Stands for an undefined matrix element; a field holding nothing else must give no contours and
// no report.
constexpr float kU = 1.0e30f;

// One contour as the receiver got it, in page units, which is why the checker is given the grid's
// page origin and spacing.
struct Traced {
    std::vector<Pt> points;
    float level = 0;
    bool closed = false;
};

// Shared by the receiver, which has no argument for a context, and the tests. It outlives a single
// test, so SetUp empties it.
std::vector<Traced>& traced() {
    static std::vector<Traced> contours;
    return contours;
}

// Copies the points, since the spans only view storage owned by the caller; y must be at least as
// long as x.
void receive(std::span<const float> x, std::span<const float> y, float level, bool closed) {
    Traced t;
    for (std::size_t i = 0; i < x.size(); ++i) t.points.push_back({x[i], y[i]});
    t.level = level;
    t.closed = closed;
    traced().push_back(t);
}

class GraphContours : public GraphTest {
protected:
    std::int32_t nx = 0, ny = 0;
    std::vector<float> matrix;
    // Ample for the ordinary plots; the test of a short work array passes a smaller length instead
    // of resizing it.
    std::vector<std::int32_t> work = std::vector<std::int32_t>(200000);

    // The base SetUp comes first, then both plot axes get the page range 0.15..0.85. The final
    // forget keeps the set-up out of the pictures the tests inspect.
    void SetUp() override {
        GraphTest::SetUp();
        DEFPAG(0.15f, 0.85f, 1);
        DEFPAG(0.15f, 0.85f, 2);
        traced().clear();
        graphs::bind_contour_receiver(&receive);
        forget();
    }
    // Samples f over -1..1 in both directions, with the column index running fastest. With 5
    // columns, column 1 lies at 1/4 * 2 - 1 = -0.5. Both counts must be at least 2, or the
    // division by count - 1 becomes 0/0.
    void field(std::int32_t cols, std::int32_t rows, const std::function<float(float, float)>& f) {
        nx = cols;
        ny = rows;
        matrix.resize(static_cast<std::size_t>(nx * ny));
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                matrix[static_cast<std::size_t>(i + nx * j)] =
                    f(static_cast<float>(i) / static_cast<float>(nx - 1) * 2 - 1, static_cast<float>(j) / static_cast<float>(ny - 1) * 2 - 1);
    }
    void contour(float first, float last, float step, std::int32_t pen = 1) {
        PLOCON(matrix, nx, ny, first, last, step, pen, work, static_cast<std::int32_t>(work.size()));
    }
};

// Each field is written as an F line (grid), a Z line (node values), then L lines (levels) and C
// lines (contours), and an external script compares them all in one run.
TEST_F(GraphContours, TracedContoursAreMatplotlibsContours) {
    const std::string path = graph_test::temp_file("contour_cases.txt");
    std::ofstream out(path);
    // Nine significant digits carry a float through text without loss.
    out.precision(9);
    struct Field {
        std::function<float(float, float)> f;
        float first, last, step;
    } fields[] = {
        {[](float x, float y) { return x * x + 0.6f * y * y; }, 0.05f, 1.45f, 0.2f},           // a paraboloid
        {[](float x, float y) { return (x + 0.0346f) * (y - 0.046f); }, -0.5f, 0.5f, 0.2f},   // a saddle
        {[](float x, float y) {
             return std::exp(-((x - 0.3f) * (x - 0.3f) + y * y) / 0.1f) +
                    0.8f * std::exp(-((x + 0.4f) * (x + 0.4f) + (y + 0.3f) * (y + 0.3f)) / 0.05f);
         },
         0.1f, 0.9f, 0.15f},                                                                   // a sum of Gaussians
    };
    // The levels keep clear of the node heights, so that the tracer's shift of a node
    // lying within its tolerance of a level (which Matplotlib does not make) is not at play.
    for (const Field& fd : fields) {
        field(30, 30, fd.f);
        const auto [lo, hi] = std::minmax_element(matrix.begin(), matrix.end());
        // The 1e-4 slack keeps the last level in the loop although repeated addition rounds: 0.05
        // in steps of 0.2 must still reach 1.45.
        for (float level = fd.first; level <= fd.last + 1e-4f; level += fd.step)
            for (float v : matrix) ASSERT_GT(std::fabs(v - level), 2.2e-4f * (*hi - *lo)) << level;
        // Without this the contours of the previous field would be written under this one's
        // header.
        traced().clear();
        contour(fd.first, fd.last, fd.step);
        ASSERT_FALSE(traced().empty());
        // Thirty nodes across 0.7 page units leave 29 cells, hence the spacing 0.7/29.
        out << "F " << nx << ' ' << ny << " 0.15 " << 0.7f / 29 << " 0.15 " << 0.7f / 29 << "\nZ";
        for (float v : matrix) out << ' ' << v;
        out << '\n';
        // Lies below every level used, so the first contour always writes its L line; later ones
        // write it only when the level changes.
        float level = -1e30f;
        for (const Traced& t : traced()) {
            if (t.level != level) {
                level = t.level;
                out << "L " << level << '\n';
            }
            out << "C " << t.points.size() << ' ' << (t.closed ? 1 : 0);
            for (const Pt& p : t.points) out << ' ' << p.x << ' ' << p.y;
            out << '\n';
        }
    }
    // Flushes the file before the script reads it.
    out.close();
    int status = 0;
    const std::string report = graph_test::run_check("contour_check.py", path, status);
    EXPECT_EQ(status, 0) << report;
    // The count guards against a script that succeeds after checking fewer than the three fields.
    EXPECT_NE(report.find("3 passed, 0 failed"), std::string::npos) << report;
}

TEST_F(GraphContours, LevelThroughNodesGivesNoDegeneratePieces) {
    // Nodes are 0.25 apart, so the value at column i, row j is i + j - 8: column 3, row 4 gives
    // exactly -1, and every level from -2 to 2 passes through nodes.
    field(9, 9, [](float x, float y) { return std::round(4 * (x + y)); });  // whole numbers
    contour(-2, 2, 1);
    ASSERT_FALSE(traced().empty());
    for (const Traced& t : traced())
        for (std::size_t i = 1; i < t.points.size(); ++i)
            EXPECT_GT(graph_test::distance(t.points[i - 1], t.points[i]), 1e-6f);
}

TEST_F(GraphContours, TenThousandLevelsDrawNothingWithError15) {
    field(5, 5, [](float x, float y) { return x + y; });
    // A range of 10 in steps of 0.001 asks for about 10,000 levels.
    contour(0, 10, 0.001f);
    EXPECT_TRUE(picture().lines.empty());
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports().back()[0], 15);
    EXPECT_EQ(reports().back()[1], 2);
    EXPECT_EQ(reports().back()[5], 1000);
}

TEST_F(GraphContours, AllUndefinedDrawsNothing) {
    field(6, 6, [](float, float) { return kU; });
    contour(0, 1, 0.1f);
    EXPECT_TRUE(picture().lines.empty());
    EXPECT_TRUE(picture().texts.empty());
    EXPECT_TRUE(reports().empty());
}

TEST_F(GraphContours, Pen0WritesOnlyTheLabels) {
    field(30, 30, [](float x, float y) { return x * x + y * y; });
    contour(0.25f, 1.0f, 0.25f, 0);
    const auto p = picture();
    EXPECT_TRUE(p.lines.empty());
    ASSERT_FALSE(p.texts.empty());
    for (const auto& t : p.texts) EXPECT_TRUE(t.characters == "0.25" || t.characters == "0.5" || t.characters == "0.75" ||
                                              t.characters == "1" || t.characters == "0.50" || t.characters == "0.75")
        << t.characters;
    // With a pen the lines come with their labels, which interrupt them.
    forget();
    // The label count must match that of pen 0: drawing the lines may not change which contours
    // are labelled.
    contour(0.25f, 1.0f, 0.25f, 1);
    EXPECT_FALSE(picture().lines.empty());
    EXPECT_EQ(picture().texts.size(), p.texts.size());
}

TEST_F(GraphContours, ShortContourHasNoLabel) {
    // A small bump: its one contour is far shorter than its label.
    field(30, 30, [](float x, float y) { return std::exp(-(x * x + y * y) / 0.004f); });
    // Equal first and last values ask for a single level.
    contour(0.5f, 0.5f, 1);
    ASSERT_EQ(traced().size(), 1u);
    EXPECT_TRUE(traced()[0].closed);
    EXPECT_TRUE(picture().texts.empty());
    EXPECT_FALSE(picture().lines.empty());
}

TEST_F(GraphContours, MatrixOfOneColumnIsAWarningAndDrawsNothing) {
    // Built with two columns because field divides by the column count less one; the call below
    // then declares only one.
    field(2, 4, [](float x, float y) { return x + y; });
    PLOCON(matrix, 1, 4, 0, 1, 0.5f, 1, work, static_cast<std::int32_t>(work.size()));
    EXPECT_TRUE(picture().lines.empty());
    ASSERT_FALSE(reports().empty());
    EXPECT_EQ(reports().back()[0], 73);
    EXPECT_EQ(reports().back()[1], 2);
    EXPECT_EQ(reports().back()[5], 1);
}

TEST_F(GraphContours, TooSmallWorkArrayIsAWarningAndDrawsNothing) {
    field(10, 10, [](float x, float y) { return x + y; });
    // Eight elements are refused at the outset with severity 2, and the call returns.
    PLOCON(matrix, 10, 10, 0, 1, 0.5f, 1, work, 8);
    EXPECT_TRUE(picture().lines.empty());
    EXPECT_EQ(reports().back()[0], 71);
    EXPECT_EQ(reports().back()[1], 2);
    // Room for a few points only: the overflow of a contour ends the program.
    EXPECT_EQ(stop_status([&] { PLOCON(matrix, 10, 10, 0, 1, 0.5f, 1, work, 30); }), 1);
    EXPECT_EQ(reports().back()[0], 71);
    // Severity 4 marks the error that stops the program, unlike the 2 of the refusal above, though
    // both carry number 71.
    EXPECT_EQ(reports().back()[1], 4);
}

}  // namespace
