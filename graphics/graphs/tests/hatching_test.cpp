// Tests of the polygon hatching, with an independent check by Shapely.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <random>
#include <set>

#include "graphics/graphs/graph_module.hpp"
#include "graphics/graphs/tests/graph_test_support.hpp"

namespace {

using graph_test::GraphTest;
using graph_test::Pt;

// Shared helpers for the hatching tests. A test hatches a polygon, then reads the drawn segments
// back from the recorded orders and checks their geometry.
class GraphHatching : public GraphTest {
protected:
    // The first vertex is also the reference point, so one hatch line of the family passes through
    // it unless it is dropped at an edge. An entry of rings is the one-based index of a further
    // ring's first point, and extra says how many such rings there are. The result is the
    // routine's own status, 0 when it ran through.
    std::int32_t hatch(std::vector<float> x, std::vector<float> y, float spacing, float angle,
                       std::vector<std::int32_t> rings = {1}, std::int32_t extra = 0) {
        return GRHACH(x, y, static_cast<std::int32_t>(x.size()), rings, extra, x[0], y[0], spacing, angle, 1);
    }
    // The heights of the drawn horizontal segments, rounded to 1e-5.
    std::vector<long> heights() const {
        // Only one end of a segment is read, so the result describes the hatching only where the
        // lines are horizontal, that is at angle 0. Sorting makes the checks independent of the
        // drawing order.
        std::vector<long> out;
        for (const auto& s : picture().segments()) out.push_back(std::lround(s[0].y * 1e5f));
        std::sort(out.begin(), out.end());
        return out;
    }
};

// With the reference at the corner (0.2, 0.2) and spacing 0.1 the candidate lines lie at 0.2, 0.3,
// 0.4, 0.5 and 0.6. The one on the lower edge is left out and the one on the upper edge is kept,
// which gives four.
TEST_F(GraphHatching, SquareAtAngle0DrawsTheUpperEdgeButNotTheLower) {
    EXPECT_EQ(hatch({0.2f, 0.6f, 0.6f, 0.2f}, {0.2f, 0.2f, 0.6f, 0.6f}, 0.1f, 0.0f), 0);
    EXPECT_EQ(heights(), (std::vector<long>{30000, 40000, 50000, 60000}));
    for (const auto& s : picture().segments()) {
        // Either end of a segment may be the left one, so the smaller and the larger x are
        // compared instead of the first and second point.
        EXPECT_NEAR(std::min(s[0].x, s[1].x), 0.2f, 1e-6f);
        EXPECT_NEAR(std::max(s[0].x, s[1].x), 0.6f, 1e-6f);
    }
    // The caller's coordinates are as they were.
    std::vector<float> x = {0.2f, 0.6f, 0.6f, 0.2f}, y = {0.2f, 0.2f, 0.6f, 0.6f};
    const std::array<std::int32_t, 1> ring = {1};
    // An oblique angle is used here because a routine that turned the points in place and failed
    // to restore them would change nothing visible at angle 0. The comparison is exact, so turning
    // them back with a rounding error would fail too.
    GRHACH(x, y, 4, ring, 0, 0.25f, 0.25f, 0.1f, 0.7f, 1);
    EXPECT_EQ(x, (std::vector<float>{0.2f, 0.6f, 0.6f, 0.2f}));
    EXPECT_EQ(y, (std::vector<float>{0.2f, 0.2f, 0.6f, 0.6f}));
}

TEST_F(GraphHatching, GroupOfThreeLinesAQuarterSpacingApart) {
    HACREP(3, 0.5f, 0, 0.0f);
    hatch({0.2f, 0.6f, 0.6f, 0.2f}, {0.2f, 0.2f, 0.6f, 0.6f}, 0.1f, 0.0f);
    const auto h = heights();
    EXPECT_EQ(h.size(), 12u);
    EXPECT_EQ(h.front(), 22500);  // 0.2 - 0.025 + 0.05 is the first inside
    EXPECT_EQ(std::count(h.begin(), h.end(), 27500L) + std::count(h.begin(), h.end(), 30000L) +
                  std::count(h.begin(), h.end(), 32500L),
              3);
}

TEST_F(GraphHatching, SecondFamilyCrossesAtRightAngles) {
    HACREP(1, 0.0f, 1, 0.0f);
    // Coordinates that binary reals hold exactly, so that the edges are met exactly.
    hatch({0.25f, 0.75f, 0.75f, 0.25f}, {0.25f, 0.25f, 0.75f, 0.75f}, 0.125f, 0.0f);
    // The side 0.5 holds four spacings of 0.125, so each direction has five candidate lines
    // including both edges. One edge is dropped in each direction, as in the single family, which
    // leaves four.
    std::size_t horizontal = 0, vertical = 0;
    for (const auto& s : picture().segments()) {
        if (std::fabs(s[0].y - s[1].y) < 1e-6f) ++horizontal;
        if (std::fabs(s[0].x - s[1].x) < 1e-6f) ++vertical;
    }
    EXPECT_EQ(horizontal, 4u);
    EXPECT_EQ(vertical, 4u);
}

// The outer ring is a sector of radius 0.4 from 0.3 to 1.5 radians with its centre as last point,
// and the box lies wholly within it. Neither ring repeats its first point at the end.
TEST_F(GraphHatching, BoxRingOfAPieSegmentStaysFree) {
    std::vector<float> x, y;
    for (int i = 0; i <= 20; ++i) {
        const float a = 0.3f + 1.2f * static_cast<float>(i) / 20.0f;
        x.push_back(0.5f + 0.4f * std::cos(a));
        y.push_back(0.5f + 0.4f * std::sin(a));
    }
    x.push_back(0.5f);
    y.push_back(0.5f);
    const auto outer = static_cast<std::int32_t>(x.size());
    const float bx0 = 0.55f, bx1 = 0.7f, by0 = 0.62f, by1 = 0.72f;
    for (const auto& [px, py] : std::vector<std::pair<float, float>>{{bx0, by0}, {bx1, by0}, {bx1, by1}, {bx0, by1}}) {
        x.push_back(px);
        y.push_back(py);
    }
    // The outer ring has 21 arc points and the centre, 22 in all, so the box ring starts at point
    // 23.
    EXPECT_EQ(hatch(x, y, 0.013f, 0.6f, {outer + 1}, 1), 0);
    std::size_t n = 0;
    for (const auto& s : picture().segments()) {
        ++n;
        // Nine inner points of each segment are sampled, because a line that crossed the box would
        // have both ends outside it. The margin of 1e-5 lets a segment end on the border of the
        // box.
        for (int k = 1; k < 10; ++k) {
            const float f = static_cast<float>(k) / 10.0f;
            const float px = s[0].x + (s[1].x - s[0].x) * f, py = s[0].y + (s[1].y - s[0].y) * f;
            EXPECT_FALSE(px > bx0 + 1e-5f && px < bx1 - 1e-5f && py > by0 + 1e-5f && py < by1 - 1e-5f);
        }
    }
    // Without a least number of segments the loop above would also pass on an empty picture.
    EXPECT_GT(n, 20u);
}

TEST_F(GraphHatching, AnglesAreTakenModuloPi) {
    const std::vector<float> x = {0.2f, 0.7f, 0.6f, 0.25f}, y = {0.2f, 0.25f, 0.7f, 0.55f};
    auto segments_at = [&](float degrees) {
        // The recorder keeps collecting orders, so without this the second set would contain the
        // segments of the first.
        forget();
        hatch(x, y, 0.05f, degrees * std::numbers::pi_v<float> / 180.0f);
        std::multiset<std::pair<long, long>> out;
        for (const auto& s : picture().segments()) {
            // The left end stands for the segment, since the same line may be drawn in opposite
            // directions at angles half a turn apart. A multiset also notices a line that is drawn
            // twice.
            const Pt a = s[0].x < s[1].x ? s[0] : s[1];
            out.insert({std::lround(a.x * 1e4f), std::lround(a.y * 1e4f)});
        }
        return out;
    };
    EXPECT_EQ(segments_at(180.0f), segments_at(0.0f));
    EXPECT_EQ(segments_at(100.0f), segments_at(-80.0f));
    // Two empty sets would compare equal, so one of them must be shown to hold segments.
    EXPECT_FALSE(segments_at(100.0f).empty());
}

// The lines start from the reference height 0.1, so those at 0.15, 0.2 and 0.25 cross only the
// solid base. The line at 0.35 is the first well inside the teeth and exceeds the limit.
TEST_F(GraphHatching, CombWithMoreThan40CrossingsStopsWithMinus1) {
    // 25 teeth between y 0.3 and 0.7: every scan line through the teeth crosses 50 edges.
    std::vector<float> x, y;
    x.push_back(0.1f), y.push_back(0.1f);
    x.push_back(0.9f), y.push_back(0.1f);
    // The teeth are added from right to left, which continues the ring from the base's right
    // corner. Each is 0.032 wide at its foot, so 25 of them fill the base from 0.1 to 0.9, and
    // each has two sloping sides.
    for (int t = 24; t >= 0; --t) {
        const float left = 0.1f + 0.032f * static_cast<float>(t);
        x.push_back(left + 0.032f), y.push_back(0.3f);
        x.push_back(left + 0.024f), y.push_back(0.7f);
        x.push_back(left + 0.008f), y.push_back(0.7f);
        x.push_back(left), y.push_back(0.3f);
    }
    x.back() = 0.1f;
    EXPECT_EQ(hatch(x, y, 0.05f, 0.0f), -1);
    // The lines below the teeth are drawn, nothing from the first failing line on.
    for (const auto& s : picture().segments()) EXPECT_LT(s[0].y, 0.3f + 1e-6f);
    EXPECT_FALSE(picture().segments().empty());
}

// A star-shaped simple polygon of n points about (cx, cy).
// With even, the angles are spread evenly with a jitter, so that no edge comes closer
// to the centre than r0 cos(0.75 x 2 pi / n).
void star(std::mt19937& random, std::int32_t n, float cx, float cy, float r0, float r1, std::vector<float>& x,
          std::vector<float>& y, bool even) {
    std::uniform_real_distribution<float> angle(0.0f, 2.0f * std::numbers::pi_v<float>), radius(r0, r1),
        jitter(0.0f, 0.5f);
    std::vector<float> a(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < a.size(); ++i)
        a[i] = even ? (static_cast<float>(i) + jitter(random)) / static_cast<float>(n) * 2.0f * std::numbers::pi_v<float>
                    : angle(random);
    // In ascending order of angle the ring runs once round the centre. The points are appended to
    // x and y, so a caller can add a further ring behind them.
    std::sort(a.begin(), a.end());
    for (float v : a) {
        const float r = radius(random);
        x.push_back(cx + r * std::cos(v));
        y.push_back(cy + r * std::sin(v));
    }
}

// Even cases are plain stars and odd ones have a hole. Polygon, hatching parameters and drawn
// segments are written to a file, which a separate script then judges.
TEST_F(GraphHatching, SegmentsArePiecesOfTheShapelyIntersections) {
    std::mt19937 random(2027);
    std::uniform_int_distribution<int> edges(3, 36);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const std::string path = graph_test::temp_file("hatch_cases.txt");
    std::ofstream out(path);
    // Nine significant digits are enough to read back the same single-precision value.
    out.precision(9);
    for (int c = 0; c < 60; ++c) {
        std::vector<float> x, y;
        const bool hole = c % 2 == 1;
        // At least eight points keep the hole inside. With n = 8 the edges stay 0.2 x cos(33.75
        // degrees) = 0.166 or more from the centre, while the farthest corner of the hole is 0.1 x
        // sqrt(2) = 0.141 away.
        const std::int32_t n = hole ? std::max(edges(random), 8) : edges(random);
        star(random, n, 0.5f, 0.5f, 0.2f, 0.4f, x, y, hole);
        if (hole) {
            // A small square hole about the centre, inside every star of radius >= 0.2.
            const float h = 0.05f + 0.05f * unit(random);
            // The hole runs clockwise and the star anticlockwise. In the pie segment test both
            // rings run the same way, so the two tests together cover both directions.
            for (const auto& [hx, hy] : std::vector<std::pair<float, float>>{{-h, -h}, {-h, h}, {h, h}, {h, -h}}) {
                x.push_back(0.5f + hx);
                y.push_back(0.5f + hy);
            }
        }
        const float spacing = 0.01f + 0.04f * unit(random);
        const float angle = (unit(random) * 2.0f - 1.0f) * std::numbers::pi_v<float>;
        // Here the reference point is independent of the vertices and may lie anywhere from 0.3 to
        // 0.7 in both directions.
        const float rx = 0.3f + 0.4f * unit(random), ry = 0.3f + 0.4f * unit(random);
        forget();
        const std::array<std::int32_t, 1> ring = {n + 1};
        ASSERT_EQ(GRHACH(x, y, static_cast<std::int32_t>(x.size()), ring, hole ? 1 : 0, rx, ry, spacing, angle, 1), 0);
        out << "P " << n;
        for (std::int32_t i = 0; i < n; ++i) out << ' ' << x[static_cast<std::size_t>(i)] << ' ' << y[static_cast<std::size_t>(i)];
        out << '\n';
        if (hole) {
            out << "H 4";
            for (std::size_t i = static_cast<std::size_t>(n); i < x.size(); ++i) out << ' ' << x[i] << ' ' << y[i];
            out << '\n';
        }
        out << "A " << angle << ' ' << spacing << ' ' << rx << ' ' << ry << '\n';
        for (const auto& s : picture().segments())
            out << "S " << s[0].x << ' ' << s[0].y << ' ' << s[1].x << ' ' << s[1].y << '\n';
        out << "E\n";
    }
    // The file must be closed before the script starts, or the last cases could still be in the
    // stream's buffer.
    out.close();
    int status = 0;
    const std::string report = graph_test::run_check("hatch_check.py", path, status);
    EXPECT_EQ(status, 0) << report;
    // The exit status alone would not show that every case was read. The number 60 must follow the
    // loop count above.
    EXPECT_NE(report.find("60 passed, 0 failed"), std::string::npos) << report;
}

}  // namespace
