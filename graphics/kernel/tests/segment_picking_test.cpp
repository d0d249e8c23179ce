// graphics/kernel/tests/segment_picking_test.cpp
//
// Picking in kept segments through REQCHR on a storing device that leaves the
// picking to the package: random scenes of segments with nested groups, lines,
// markers, filled areas and texts against a brute-force geometric test written
// here, and the rules of the search (groups, priorities, detectability, the orders
// that end it, the aperture size, the count asked).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/input_requests.hpp"
#include "graphics/kernel/order_store.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/kernel/stored_segments.hpp"
#include "graphics/kernel/tests/kept_segments_support.hpp"

using namespace graphics_test;

namespace {

constexpr std::int32_t kType = 3;
// Being a power of two, this factor turns the whole units used here into floats without rounding;
// 4096 units are exactly 0.5.
constexpr float kUnit = 1.0f / 8192.0f;
constexpr std::int32_t kCell = 64;   // character width in 1/8192 units
constexpr std::int32_t kLine = 96;   // character height
// The driver and the text case of judge must use the same factor: 5 characters take 0.75 * 64 * 5
// = 240 units, although their cells span 320.
constexpr float kExtent = 0.75f;     // the device's text is this part of its cell advance

struct P {
    std::int64_t x = 0, y = 0;
};

// A primitive of a scene, in 1/8192 units of the square.
struct Primitive {
    // The order matters to random_primitive, which casts 0 to 3 to a kind. Inside this struct
    // kLine is the enumerator and hides the character height of the same name.
    enum Kind { kLine, kMarker, kArea, kText } kind = kLine;
    std::vector<P> points;           // line ends, marker, area vertices, text start
    std::int32_t characters = 0;
    // With an empty path the primitive is still drawn but can never be the expected answer.
    std::vector<std::int32_t> path;  // group identifiers, outermost first
};

struct Scene {
    struct Segment {
        std::int32_t number = 0;
        // When false, draw leaves out the PICCTL call after closing the segment.
        bool detectable = true;
        std::vector<Primitive> primitives;
    };
    std::vector<Segment> first, second;  // stored in the first and in the second buffer
};

// Centre and half sizes in the same units; the edges belong to the box.
struct Box {
    std::int64_t cx, cy, hw, hh;
};

// The segment P-Q meets the box grown by g (closed), by clipping.
bool segment_meets(P p, P q, const Box& b, double g) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = static_cast<double>(q.x - p.x), dy = static_cast<double>(q.y - p.y);
    const double lo[2] = {b.cx - b.hw - g, b.cy - b.hh - g}, hi[2] = {b.cx + b.hw + g, b.cy + b.hh + g};
    const double start[2] = {static_cast<double>(p.x), static_cast<double>(p.y)}, d[2] = {dx, dy};
    for (int k = 0; k < 2; ++k) {
        // Parallel to this pair of sides the division below would be by zero, so the position
        // alone decides. If P equals Q, both axes come here and it becomes a point test.
        if (d[k] == 0.0) {
            if (start[k] < lo[k] || start[k] > hi[k]) return false;
            continue;
        }
        double a = (lo[k] - start[k]) / d[k], c = (hi[k] - start[k]) / d[k];
        // Going towards smaller coordinates, the high side is reached first; the swap keeps a as
        // entry and c as exit.
        if (a > c) std::swap(a, c);
        t0 = std::max(t0, a);
        t1 = std::min(t1, c);
        // Equality goes on, so touching only a corner still counts as meeting.
        if (t0 > t1) return false;
    }
    return true;
}

// Even-odd inside test of a point in a polygon (real coordinates).
bool inside_polygon(const std::vector<std::array<double, 2>>& v, double x, double y) {
    bool in = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        // The strict comparison on both ends counts a vertex at height y for one side only, and
        // drops horizontal edges, which would divide by zero below.
        if ((v[i][1] > y) != (v[j][1] > y)) {
            const double xc = v[j][0] + (y - v[j][1]) / (v[i][1] - v[j][1]) * (v[i][0] - v[j][0]);
            if (xc < x) in = !in;
        }
    }
    return in;
}

// Distance from a point to the segment a-b.
double distance(std::array<double, 2> a, std::array<double, 2> b, double x, double y) {
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double len = dx * dx + dy * dy;
    // Two equal ends would give 0/0; t = 0 measures to that single point.
    double t = len == 0.0 ? 0.0 : ((x - a[0]) * dx + (y - a[1]) * dy) / len;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a[0] + t * dx - x, a[1] + t * dy - y);
}

enum class Verdict { kMiss, kHit, kUnsure };

// The brute force: whether a primitive is hit by the box. Borderline cases, where a
// unit of rounding could decide, are unsure.
Verdict judge(const Primitive& pr, const Box& b) {
    // The first argument is the result for the box shrunk by 2 units, the second for the box grown
    // by 2. With a box from 90 to 110 in x, a vertical line at 109 misses 92..108 but meets
    // 88..112 and is unsure.
    auto two = [](bool near, bool far) { return near ? Verdict::kHit : far ? Verdict::kUnsure : Verdict::kMiss; };
    switch (pr.kind) {
        case Primitive::kMarker: {
            const P p = pr.points[0];
            // Marker and box are whole units, so the comparison is exact and needs no unsure band;
            // a marker on the edge is a hit.
            return std::llabs(p.x - b.cx) <= b.hw && std::llabs(p.y - b.cy) <= b.hh ? Verdict::kHit : Verdict::kMiss;
        }
        case Primitive::kLine:
            return two(segment_meets(pr.points[0], pr.points[1], b, -2.0), segment_meets(pr.points[0], pr.points[1], b, 2.0));
        case Primitive::kArea: {
            bool sure = false, maybe = false;
            std::vector<std::array<double, 2>> v;
            for (std::size_t i = 0; i < pr.points.size(); ++i) {
                // The modulo joins the last vertex to the first, since the outline is stored
                // without repeating its start.
                const P a = pr.points[i], c = pr.points[(i + 1) % pr.points.size()];
                sure = sure || segment_meets(a, c, b, -2.0);
                maybe = maybe || segment_meets(a, c, b, 2.0);
                v.push_back({static_cast<double>(a.x), static_cast<double>(a.y)});
            }
            // A box lying wholly inside the area meets no edge, so the centre has to be tested
            // too. No margin is needed: a centre within 2 units of an edge already has that edge
            // in its shrunk box.
            if (inside_polygon(v, static_cast<double>(b.cx), static_cast<double>(b.cy))) sure = true;
            return two(sure, maybe);
        }
        case Primitive::kText: {
            const P p = pr.points[0];
            const double w = kExtent * kCell * pr.characters;
            const std::vector<std::array<double, 2>> q = {{static_cast<double>(p.x), static_cast<double>(p.y)},
                                                          {p.x + w, static_cast<double>(p.y)},
                                                          {p.x + w, static_cast<double>(p.y + kLine)},
                                                          {static_cast<double>(p.x), static_cast<double>(p.y + kLine)}};
            const double cx = static_cast<double>(b.cx), cy = static_cast<double>(b.cy);
            double nearest = 1e300;
            // Texts are judged by the centre of the box alone, its size plays no part; the only
            // doubtful centres are those within 2 units of the outline.
            for (std::size_t i = 0; i < 4; ++i) nearest = std::min(nearest, distance(q[i], q[(i + 1) % 4], cx, cy));
            if (nearest < 2.0) return Verdict::kUnsure;
            return inside_polygon(q, cx, cy) ? Verdict::kHit : Verdict::kMiss;
        }
    }
    return Verdict::kMiss;
}

class SegmentPicking : public KeptSegmentsTest {
protected:
    // A storing device that leaves the picking to the package and measures texts.
    void open_picking_device() {
        open_recording(kType, 4);
        recording_driver().extent_scale = kExtent;
        recording_driver().input_ints = {-1};
        PICATR(1);
        TXFONT(0);
        TXPAIR(kCell * kUnit, kLine * kUnit);
    }

    static float at(std::int64_t v) { return static_cast<float>(v) * kUnit; }

    static void draw(const Primitive& pr) {
        // Groups are opened outermost first, and the loop at the end closes as many, so each
        // primitive leaves the group nesting as it found it.
        for (std::int32_t g : pr.path) BGNGRP(g);
        switch (pr.kind) {
            case Primitive::kLine:
                PNTC2(at(pr.points[0].x), at(pr.points[0].y), 0);
                PNTC2(at(pr.points[1].x), at(pr.points[1].y), 1);
                break;
            case Primitive::kMarker:
                PNTC2(at(pr.points[0].x), at(pr.points[0].y), 0);
                MRKDRW(1);
                break;
            case Primitive::kArea: {
                std::vector<float> x, y;
                for (const P& p : pr.points) {
                    x.push_back(at(p.x));
                    y.push_back(at(p.y));
                }
                PLYTBR(x, y, static_cast<std::int32_t>(x.size()), 1);
                break;
            }
            case Primitive::kText:
                PNTC2(at(pr.points[0].x), at(pr.points[0].y), 0);
                TXTOUT(std::string(static_cast<std::size_t>(pr.characters), 'W'), pr.characters);
                break;
        }
        for (std::size_t i = 0; i < pr.path.size(); ++i) ENDGRP();
    }

    // The overload for a whole segment makes it detectable only after CLSPIC, when its record is
    // complete.
    static void draw(const Scene::Segment& s) {
        OPNPIC(s.number);
        for (const Primitive& pr : s.primitives) draw(pr);
        CLSPIC();
        if (s.detectable) PICCTL(s.number, 1);
    }

    // The codes a pick with the aperture gives (REQCHR with a count of wanted).
    static std::vector<std::int32_t> pick(float x, float y, float w, float h, std::int32_t wanted = 10) {
        // The recording driver hands these four reals to the request: the point, then the full
        // width and height of the aperture. The answer is the segment number followed by group
        // identifiers, and wanted must not exceed the 10 places of codes.
        recording_driver().input_reals = {x, y, w, h};
        std::array<std::int32_t, 10> codes{};
        std::int32_t count = -1;
        REQCHR(3, wanted, codes, count);
        return std::vector<std::int32_t>(codes.begin(), codes.begin() + count);
    }
    static std::vector<std::int32_t> pick(const Box& b) {
        // The box holds half sizes while the request takes full ones, hence the doubling.
        return pick(at(b.cx), at(b.cy), 2.0f * at(b.hw), 2.0f * at(b.hh));
    }

    // Both bounds can come up. The distribution is made anew each time, so rng_ is the only state
    // carried between calls.
    std::int64_t random(std::int64_t lo, std::int64_t hi) {
        return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng_);
    }

    Primitive random_primitive() {
        Primitive pr;
        pr.kind = static_cast<Primitive::Kind>(random(0, 3));
        // The range reaches beyond the square of 0 to 8192 on all sides, so negative and partly
        // outside primitives occur. The braces fix the order of the two draws, x before y.
        auto point = [&] { return P{random(-1500, 9500), random(-1500, 9500)}; };
        switch (pr.kind) {
            case Primitive::kLine: pr.points = {point(), point()}; break;
            case Primitive::kMarker: pr.points = {point()}; break;
            case Primitive::kArea: {
                const P c = point();
                const std::int64_t n = random(3, 6);
                const double r = static_cast<double>(random(200, 2500));
                const double turn = static_cast<double>(random(0, 628)) / 100.0;
                for (std::int64_t i = 0; i < n; ++i) {
                    // The vertices go once round c in equal angles and only their radius varies,
                    // from half of r to all of it. The outline may be concave but never crosses
                    // itself.
                    const double a = turn + 2.0 * 3.14159265 * static_cast<double>(i) / static_cast<double>(n);
                    const double rr = r * static_cast<double>(random(50, 100)) / 100.0;
                    pr.points.push_back({c.x + std::llround(rr * std::cos(a)), c.y + std::llround(rr * std::sin(a))});
                }
                break;
            }
            case Primitive::kText:
                pr.points = {point()};
                pr.characters = static_cast<std::int32_t>(random(1, 12));
                break;
        }
        // One primitive in five gets no group; the others get one to three.
        const std::int64_t depth = random(0, 4) == 0 ? 0 : random(1, 3);
        for (std::int64_t d = 0; d < depth; ++d) pr.path.push_back(static_cast<std::int32_t>(random(1, 4095)));
        return pr;
    }

    // A small box near a primitive of the scene: inside a text's cell or beside it,
    // at a marker, on a line, around an area's first vertex.
    Box near_a_primitive(const Scene& scene) {
        // The first list must not be empty, nor any segment's primitives; random_scene makes at
        // least three segments in each list and one primitive in each segment.
        const auto& list = random(0, 1) == 0 || scene.second.empty() ? scene.first : scene.second;
        const Scene::Segment& s = list[static_cast<std::size_t>(random(0, static_cast<std::int64_t>(list.size()) - 1))];
        const Primitive& pr =
            s.primitives[static_cast<std::size_t>(random(0, static_cast<std::int64_t>(s.primitives.size()) - 1))];
        const P p = pr.points[0];
        const std::int64_t half = random(5, 40);
        switch (pr.kind) {
            case Primitive::kText: {
                // This is the full cell width, not the narrower measured one, so centres also fall
                // just right of the text: for 5 characters the offset runs from -64 to 384, while
                // the text ends at 240.
                const std::int64_t w = kCell * pr.characters;
                return {p.x + random(-w / 5, w + w / 5), p.y + random(-20, kLine + 20), half, half};
            }
            case Primitive::kLine: {
                const P q = pr.points[1];
                const double t = static_cast<double>(random(0, 1000)) / 1000.0;
                // An offset of up to 60 against half sizes of 5 to 40 gives both hits and near
                // misses.
                return {p.x + std::llround(t * static_cast<double>(q.x - p.x)) + random(-60, 60),
                        p.y + std::llround(t * static_cast<double>(q.y - p.y)) + random(-60, 60), half, half};
            }
            default: return {p.x + random(-300, 300), p.y + random(-300, 300), half, half};
        }
    }

    Scene random_scene() {
        Scene scene;
        // Shared by both lists: a number stored a second time would replace the earlier segment
        // and be reported, which the random test does not allow.
        std::set<std::int32_t> used;
        for (auto* list : {&scene.first, &scene.second}) {
            const std::int64_t n = random(3, 8);
            for (std::int64_t k = 0; k < n; ++k) {
                Scene::Segment s;
                do s.number = static_cast<std::int32_t>(random(1, 400));
                while (!used.insert(s.number).second);
                s.detectable = random(0, 4) != 0;
                const std::int64_t m = random(1, 6);
                for (std::int64_t i = 0; i < m; ++i) s.primitives.push_back(random_primitive());
                list->push_back(s);
            }
        }
        return scene;
    }

    // The expected answer: segments in the walk's order (the most recently lent
    // buffer first, ascending segment numbers), the first hit inside a group wins.
    // Nothing when a borderline primitive comes first.
    static std::optional<std::vector<std::int32_t>> expected(const Scene& scene, const Box& box) {
        std::vector<Scene::Segment> order;
        for (const auto* list : {&scene.second, &scene.first}) {
            std::vector<Scene::Segment> sorted = *list;
            // Segments are drawn in random number order but searched in ascending order. With 7, 3
            // in the first buffer and 9, 5 in the second, the order is 5, 9, 3, 7.
            std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.number < b.number; });
            order.insert(order.end(), sorted.begin(), sorted.end());
        }
        for (const Scene::Segment& s : order) {
            if (!s.detectable) continue;
            for (const Primitive& pr : s.primitives) {
                // Skipped before judging, so that a borderline primitive without a group does not
                // throw the case away.
                if (pr.path.empty()) continue;
                const Verdict v = judge(pr, box);
                // Whatever follows, the answer now hangs on this primitive. Borderline ones after
                // a certain hit do no harm, because the hit has already returned.
                if (v == Verdict::kUnsure) return std::nullopt;
                if (v == Verdict::kHit) {
                    std::vector<std::int32_t> answer{s.number};
                    answer.insert(answer.end(), pr.path.begin(), pr.path.end());
                    return answer;
                }
            }
        }
        // An empty list is a definite miss, unlike nullopt, which means undecided.
        return std::vector<std::int32_t>{};
    }

    // The fixed seed repeats the same run each time; the state goes on through the rounds, so
    // their scenes differ.
    std::mt19937_64 rng_{4711};
};

TEST_F(SegmentPicking, RandomScenesAgreeWithABruteForceTest) {
    // Each of the 25 * 40 = 1000 boxes adds to judged or to unsure, so the limit of 50 unsure ones
    // at the end implies more than 950 judged.
    std::int32_t judged = 0, hits = 0, unsure = 0;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE(round);
        graphics::reset_package();
        // Must come before open_picking_device, which sets the text factor and the input values on
        // this driver.
        recording_driver() = RecordingDriver{};
        open_picking_device();
        const Scene scene = random_scene();
        // Each list is drawn right after its own buffer is lent; expected relies on the second
        // being the most recent.
        lend(20000);
        for (const auto& s : scene.first) draw(s);
        lend(20000);
        for (const auto& s : scene.second) draw(s);
        // A report here would mean that the stored scene may differ from the one that expected
        // judges.
        ASSERT_TRUE(reports().empty());
        for (int k = 0; k < 40; ++k) {
            // Even cases put a box of any size anywhere in the square; odd ones aim a small box at
            // a primitive, where hits would otherwise be rare.
            const Box box = k % 2 == 0 ? Box{random(0, 8191), random(0, 8191), random(5, 700), random(5, 700)}
                                       : near_a_primitive(scene);
            const auto want = expected(scene, box);
            if (!want) {
                ++unsure;
                continue;
            }
            recording_driver().calls.clear();
            EXPECT_EQ(pick(box), *want) << box.cx << " " << box.cy << " " << box.hw << " " << box.hh;
            ++judged;
            if (!want->empty()) ++hits;
        }
    }
    // Enough cases were decided, with hits and misses both.
    EXPECT_GT(judged, 900);
    EXPECT_GT(hits, 200);
    EXPECT_GT(judged - hits, 100);
    EXPECT_LT(unsure, 50);
}

class PickRules : public SegmentPicking {
protected:
    void SetUp() override {
        SegmentPicking::SetUp();
        open_picking_device();
        lend(5000);
    }
    // The diagonal of the square passes through (0.5, 0.5), so geometry never separates these
    // segments in a pick there; only the rules of the search do.
    void line_segment(std::int32_t number, std::vector<std::int32_t> path) {
        Scene::Segment s;
        s.number = number;
        Primitive pr;
        pr.points = {{0, 0}, {8192, 8192}};
        pr.path = std::move(path);
        s.primitives = {pr};
        draw(s);
    }
};

TEST_F(PickRules, ALineInAGroupIsFoundOutsideAnyGroupNot) {
    line_segment(12, {5});
    EXPECT_EQ(pick(0.5f, 0.5f, 200.0f * kUnit, 200.0f * kUnit), (std::vector<std::int32_t>{12, 5}));
    // The segment number and one group identifier make two codes.
    EXPECT_EQ(graphics::order_store_state().pickCount, 2);
    line_segment(3, {});  // first in the walk, but not in a group
    EXPECT_EQ(pick(0.5f, 0.5f, 200.0f * kUnit, 200.0f * kUnit), (std::vector<std::int32_t>{12, 5}));
}

TEST_F(PickRules, AMarkerInNestedGroupsAnswersTheirPath) {
    Scene::Segment s;
    s.number = 8;
    Primitive pr;
    pr.kind = Primitive::kMarker;
    pr.points = {{4096, 4096}};
    pr.path = {1, 2};
    s.primitives = {pr};
    draw(s);
    EXPECT_EQ(pick(0.5f, 0.5f, 0.01f, 0.01f), (std::vector<std::int32_t>{8, 1, 2}));
    EXPECT_EQ(pick(0.5f, 0.5f, 0.01f, 0.01f, 2), (std::vector<std::int32_t>{8, 1}));  // cut to the count asked
}

TEST_F(PickRules, TheApertureIsHalfTheInputAroundThePoint) {
    // 0.002 of the square gives half sizes of 8 units.
    Scene::Segment s;
    s.number = 4;
    // The group identifier equals the distance from the point, so the answer tells which marker
    // was found: 8 lies on the closed edge, 9 just outside.
    for (const std::int64_t d : {8, 9}) {
        Primitive pr;
        pr.kind = Primitive::kMarker;
        pr.points = {{4096 + d, 4096}};
        pr.path = {static_cast<std::int32_t>(d)};
        s.primitives.push_back(pr);
    }
    // With 8 first, an aperture that is too wide would go unnoticed; in this order it would answer
    // 9.
    std::reverse(s.primitives.begin(), s.primitives.end());  // the marker at 9 first
    draw(s);
    EXPECT_EQ(pick(0.5f, 0.5f, 0.002f, 0.002f), (std::vector<std::int32_t>{4, 8}));
    EXPECT_EQ(graphics::order_store_state().pickHalfSize, (std::array<std::int32_t, 2>{8, 8}));
}

TEST_F(PickRules, TheHigherPriorityWinsAndNonDetectableSegmentsAreNotSearched) {
    line_segment(2, {20});
    line_segment(3, {30});
    line_segment(1, {10});
    PICCTL(1, 0);  // segment 1 would come first
    const auto hit = [] { return pick(0.5f, 0.5f, 0.02f, 0.02f); };
    EXPECT_EQ(hit(), (std::vector<std::int32_t>{2, 20}));
    std::vector<std::int32_t>& b = *arrays_.back();
    // Word 2 after the record's start holds the priority, written straight into the buffer lent in
    // SetUp. With 5, segment 3 goes ahead of segment 2 despite its higher number.
    b[static_cast<std::size_t>(record_of(1, 3).start + 2)] = 5;  // priority of segment 3
    EXPECT_EQ(hit(), (std::vector<std::int32_t>{3, 30}));
}

TEST_F(PickRules, AnOrderTheSearchDoesNotKnowEndsItWithoutAResult) {
    OPNPIC(1);
    BGNGRP(6);
    // Stored ahead of the line, so the search meets this order before anything it could hit.
    G1ORD3(8, 4, 0);  // a page end stored in the segment
    PNTC2(0.0f, 0.0f, 0);
    PNTC2(1.0f, 1.0f, 1);
    ENDGRP();
    CLSPIC();
    PICCTL(1, 1);
    line_segment(2, {7});  // would be hit, but comes after segment 1
    EXPECT_TRUE(pick(0.5f, 0.5f, 0.02f, 0.02f).empty());
}

TEST_F(PickRules, APolygonApertureFindsNothing) {
    line_segment(2, {7});
    EXPECT_TRUE(pick(0.5f, 0.5f, -11.0f, 0.02f).empty());
    // The same segment is found with an ordinary aperture, so the empty answer came from the
    // negative width and leaves nothing behind.
    EXPECT_EQ(pick(0.5f, 0.5f, 0.02f, 0.02f), (std::vector<std::int32_t>{2, 7}));
}

TEST_F(PickRules, AMarkerLeftOfTheSquareIsFoundWhereItIs) {
    Scene::Segment s;
    s.number = 9;
    Primitive pr;
    pr.kind = Primitive::kMarker;
    // -2458 / 8192 is about -0.30005, within 8 units of the pick. Its low 16 bits read unsigned
    // are 63078, or about 7.7, where the last pick looks.
    pr.points = {{-2458, 4096}};  // x -0.3
    pr.path = {3};
    s.primitives = {pr};
    draw(s);
    EXPECT_EQ(pick(-0.3f, 0.5f, 0.002f, 0.002f), (std::vector<std::int32_t>{9, 3}));
    // Not where its low 16 bits read unsigned would put it.
    EXPECT_TRUE(pick((65536.0f - 2458.0f) * kUnit, 0.5f, 0.002f, 0.002f).empty());
}

TEST_F(PickRules, ASearchOfAnotherDeviceWindowShowsItAndComesBack) {
    line_segment(2, {7});
    recording_driver().calls.clear();
    recording_driver().input_ints = {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};  // device window 2
    EXPECT_TRUE(pick(0.5f, 0.5f, 0.02f, 0.02f).empty());  // segment 2 is in window 1
    const std::vector<std::int32_t> o = recording_driver().orders();
    // Both words are group 2, kind 3, and differ in the part above the low eight bits: 2 for the
    // window searched, then 1 for the one to come back to.
    EXPECT_EQ(o, (std::vector<std::int32_t>{2 + 48 + 512, 2 + 48 + 256}));
}

}  // namespace
