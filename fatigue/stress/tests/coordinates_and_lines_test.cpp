// Check-point coordinates against the generator's geometry, the superelement
// transformation, hot-spot interpolation on a generated shell and the weld normal
// lines of members and hot spots.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "fatigue/stress/tests/stress_model_fixture.hpp"

namespace {

using stress_test::Natural;

// Compares the coordinate, transformation, hot-spot and weld-line routines with values rebuilt
// from the generated model's own nodes, stress points and options. The coordinate tests fetch
// check points for one element and set them against the generator's grid; the weld-line tests
// first write a line record, link it to a member or hot spot, and then read its direction back.
// Each fixture test calls load before it looks anything up, because elements, nodes and records
// come from the loaded model. Some results also depend on state kept between calls, so the order
// of calls within a test matters.
class Coordinates : public stress_test::StressModel {
protected:
    struct Result {
        // Room for 27 points with x, y, z in sequence, so point n starts at 3 * n. The -99 here
        // and in status differs from a zero coordinate or a success status, which exposes an
        // output that was not written.
        std::vector<float> xyz = std::vector<float>(3 * 27, -99.0f);
        std::array<std::int32_t, 10> nodes{}, corners{};
        std::int32_t ncorner = 0, status = -99;
    };
    // Takes the element's internal number and hands the status back unchecked, so the calling test
    // decides what counts as success. A new Result per call keeps values of an earlier request out
    // of the comparison.
    Result positions(const interface::ModelElementData& e, std::string_view kind,
                     std::string_view ref = "GLOBAL") {
        Result r;
        TVCPOS(e.internal, kind, 1, ref, r.xyz, r.nodes, r.corners, r.ncorner, r.status);
        return r;
    }
    // The stress points of e in list order.
    static std::vector<interface::ModelStressPoint> points_of(const interface::ModelElementData& e) {
        std::vector<interface::ModelStressPoint> p;
        // A number of -1 marks a grid slot without a stress point. Dropping those slots lets index
        // n of the returned list match point n in the output of TVCPOS.
        for (const auto& g : e.grid)
            if (g.number != -1) p.push_back(g);
        return p;
    }
};

TEST_F(Coordinates, StressPointsMidPlaneAndSurfaces) {
    load(stress_options());
    const auto& shell = first_of_type(24);
    Result r = positions(shell, "STRS-PNT");
    ASSERT_EQ(r.status, 0);
    const auto pts = points_of(shell);
    for (std::size_t n = 0; n < pts.size(); ++n) {
        // Compared exactly: stress-point coordinates are to come through without any arithmetic
        // that could round them.
        EXPECT_EQ(r.xyz[3 * n], pts[n].x);
        EXPECT_EQ(r.xyz[3 * n + 1], pts[n].y);
        EXPECT_EQ(r.xyz[3 * n + 2], pts[n].z);
    }
    EXPECT_EQ(r.ncorner, 10);
    r = positions(shell, "MID-PLAN");
    // The list holds one surface first and then the other, so point n pairs with point n + nh
    // through the thickness; with 8 points, the first pairs with the fifth. Both members of a pair
    // must report the same mid-plane z.
    const std::size_t nh = pts.size() / 2;
    for (std::size_t n = 0; n < nh; ++n) {
        EXPECT_FLOAT_EQ(r.xyz[3 * n + 2], 0.5f * (pts[n].z + pts[n + nh].z));
        EXPECT_FLOAT_EQ(r.xyz[3 * (n + nh) + 2], r.xyz[3 * n + 2]);
        EXPECT_FLOAT_EQ(r.xyz[3 * n], pts[n].x);
    }
    // Brick surface points of stress-point alternative 1: moved along the fast grid
    // direction (x here) to the element's faces, the other coordinates kept.
    const auto& brick = first_of_type(21);
    r = positions(brick, "SURF-PNT");
    ASSERT_EQ(r.status, 0);
    const auto bp = points_of(brick);
    // The first two nodes span the element in x. Taking min and max below keeps the expectation
    // independent of which of them has the larger x.
    const double x0 = node(brick.nodes[0]).x, x1 = node(brick.nodes[1]).x;
    for (std::size_t n = 0; n < bp.size(); ++n) {
        // The half in which a point lies selects its face: between x = 0 and x = 2, a point at 0.4
        // is expected at 0 and one at 1.6 at 2.
        EXPECT_NEAR(r.xyz[3 * n], bp[n].x < 0.5 * (x0 + x1) ? std::min(x0, x1) : std::max(x0, x1), 1e-5) << n;
        EXPECT_NEAR(r.xyz[3 * n + 1], bp[n].y, 1e-6);
        EXPECT_NEAR(r.xyz[3 * n + 2], bp[n].z, 1e-6) << n;
    }
}

TEST_F(Coordinates, CornerPointsOfSolidsAndThickShells) {
    load(stress_options());
    const auto& brick = first_of_type(21);
    Result r = positions(brick, "CORN-PNT");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.ncorner, 8);
    // One-based positions in the element's node list, in the order the corners are returned: the
    // first corner is the third node, nodes[2]. A change of this order would attach corner values
    // to the wrong nodes.
    const std::array<std::int32_t, 8> table = {3, 4, 2, 1, 7, 8, 6, 5};
    for (std::size_t n = 0; n < 8; ++n) {
        EXPECT_EQ(r.corners[n], table[n]);
        const auto& nd = node(brick.nodes[static_cast<std::size_t>(table[n] - 1)]);
        EXPECT_EQ(r.xyz[3 * n], nd.x);
        EXPECT_EQ(r.xyz[3 * n + 1], nd.y);
        EXPECT_EQ(r.xyz[3 * n + 2], nd.z);
        // The node array carries internal node numbers, whereas corners carries positions within
        // the element.
        EXPECT_EQ(r.nodes[n], nd.internal);
    }
    // The 8-node shell's corners on its two surfaces.
    const auto& shell = first_of_type(28);
    r = positions(shell, "CORN-PNT");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.ncorner, 8);
    const double t = model_.options.thickness;
    for (std::size_t n = 0; n < 8; ++n) {
        // The node is looked up through the returned corner position, so this part checks that
        // position and coordinates agree, not a fixed order as for the brick.
        const auto& nd = node(shell.nodes[static_cast<std::size_t>(r.corners[n] - 1)]);
        EXPECT_NEAR(r.xyz[3 * n], nd.x, 1e-6);
        EXPECT_NEAR(r.xyz[3 * n + 1], nd.y, 1e-6);
        // Nodes lie on the mid-surface, so the corners sit half a thickness off it: the first four
        // below, the last four above. A thickness of 0.02 gives offsets of -0.01 and 0.01.
        EXPECT_NEAR(r.xyz[3 * n + 2], nd.z + (n < 4 ? -0.5 : 0.5) * t, 1e-7) << n;
    }
}

TEST_F(Coordinates, HighestSuperelementThroughTheTransformation) {
    interface::ModelOptions o = stress_options();
    o.two_level = true;
    load(o);
    const auto& shell = first_of_type(24);
    const Result local = positions(shell, "STRS-PNT");
    // Resets the coordinate routine's saved state between two requests for the same element, so
    // the second result cannot rest on what the first one left behind.
    fatigue::reset_check_point_coordinates();
    const Result top = positions(shell, "STRS-PNT", "HIGHEST-SUPERELEMENT");
    ASSERT_EQ(top.status, 0);
    const auto T = interface::superelement_transformation();
    for (std::size_t n = 0; n < 8; ++n) {
        // T takes the top-level point back to the current system.
        for (std::size_t r = 0; r < 3; ++r) {
            // T is a 4 x 4 matrix stored by columns: T[r], T[r + 4] and T[r + 8] form row r of the
            // rotation and T[r + 12] is its translation. Multiplying the top-level point by it
            // must give the local point again.
            const double back = T[r] * top.xyz[3 * n] + T[r + 4] * top.xyz[3 * n + 1] + T[r + 8] * top.xyz[3 * n + 2] + T[r + 12];
            EXPECT_NEAR(back, local.xyz[3 * n + r], 1e-4);
        }
    }
    std::array<float, 16> Tm{}, Ti{};
    std::int32_t st = -1;
    TVCTRM(Tm, Ti, st);
    EXPECT_EQ(st, 0);
    // Entry 12 is the x translation in column storage, so a transposed matrix would not show 12.5
    // here.
    EXPECT_FLOAT_EQ(Tm[12], 12.5f);
}

TEST_F(Coordinates, WithoutTransformationHighestSuperelementKeepsCoordinates) {
    load(stress_options());
    const auto& shell = first_of_type(25);
    const Result a = positions(shell, "STRS-PNT");
    const Result b = positions(shell, "STRS-PNT", "HIGHEST-SUPERELEMENT");
    EXPECT_EQ(b.status, 0);
    // Compares the whole vectors, including the entries after the last point, so both requests
    // must also fill the same number of values.
    EXPECT_EQ(a.xyz, b.xyz);
    std::array<float, 16> Tm{}, Ti{};
    std::int32_t st = -1;
    TVCTRM(Tm, Ti, st);
    EXPECT_EQ(st, 0);
    // Without a second level the inverse is the identity: 1 on the diagonal and no translation,
    // still with a success status.
    EXPECT_EQ(Ti[0], 1.0f);
    EXPECT_EQ(Ti[12], 0.0f);
    Result missing;
    TVCPOS(9999, "STRS-PNT", 1, "GLOBAL", missing.xyz, missing.nodes, missing.corners, missing.ncorner, missing.status);
    EXPECT_NE(missing.status, 0);  // a failed element read is not a success
}

// Linear in i, j and k taken one at a time, so bilinear interpolation in the surface combined with
// linear interpolation through the thickness reproduces it up to rounding. The terms in c give the
// components different values: at i = j = k = 0, component 1 is 1.3 * 2 = 2.6.
double shell_field(const Natural& x, std::int32_t c) {
    return (1.0 + 0.3 * c + 2.0 * x.i - c * x.j + 0.5 * x.i * x.j) * (2.0 + x.k);
}

TEST_F(Coordinates, HotspotPointInterpolatedFromCorners) {
    load(stress_options());
    const auto& e = first_of_type(24);
    const auto& n1 = node(e.nodes[0]);
    const auto& n3 = node(e.nodes[2]);
    const double xi = 0.2, eta = -0.4, t = model_.options.thickness;
    Hotspot h;
    // Maps natural coordinates from -1..1 onto the rectangle between two opposite nodes: xi = 0.2
    // lies 0.6 of the way along x and eta = -0.4 lies 0.3 of the way along y. This holds for sides
    // parallel to the axes.
    const double x = n1.x + 0.5 * (xi + 1) * (n3.x - n1.x), y = n1.y + 0.5 * (eta + 1) * (n3.y - n1.y);
    // All three points share one place, on the surface half a thickness below the nodes, and one
    // element, so the expected result is the field at a single known position.
    h.xyz = {{{x, y, n1.z - 0.5 * t}, {x, y, n1.z - 0.5 * t}, {x, y, n1.z - 0.5 * t}}};
    h.surface = {1, 1, 1};
    h.element = {std::to_string(e.external), std::to_string(e.external), std::to_string(e.external)};
    const std::int32_t hot = add_hotspot(h);
    const std::vector<float> rec = record_of(e, shell_field);
    const auto nw = static_cast<std::int32_t>(rec.size());
    std::vector<float> out(rec.size()), hotout(6, -1.0f);
    std::int32_t face = 0, st = -9;
    TVCPST(e.internal, 1, 1, 6, 0, "HOTSPOTS", hot, face, 2, nw, rec, out, hotout, st);
    ASSERT_EQ(st, 0) << ::testing::PrintToString(messages());
    for (std::int32_t c = 1; c <= 6; ++c) {
        EXPECT_NEAR(hotout[static_cast<std::size_t>(c - 1)], shell_field(Natural{-1.0, eta, xi}, c), 1e-3) << c;
    }
    // The count must still be 1 after the second call below, which shows that the hot spot was
    // located once and not again for the next result case.
    EXPECT_EQ(fatigue::hotspot_locations(), 1);
    // Later result cases reuse the weights, also with another element argument.
    std::vector<float> twice = rec;
    // The first five words are the record's header and must stay as they are; only stresses are
    // doubled. Interpolation is linear, so the hot-spot value doubles too, and the tolerance with
    // it.
    for (std::size_t k = 5; k < twice.size(); ++k) twice[k] *= 2.0f;
    TVCPST(e.internal, 2, 1, 6, 0, "HOTSPOTS", hot, face, 2, nw, twice, out, hotout, st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(hotout[0], 2 * shell_field(Natural{-1.0, eta, xi}, 1), 2e-3);
    EXPECT_EQ(fatigue::hotspot_locations(), 1);
}

TEST(HotspotInterpolation, WeightsOverTheListedPoints) {
    const std::array<std::int32_t, 8> list = {2, 1, 3, 4, 5, 6, 7, 8};
    std::vector<float> values(8 * 12);
    // Each word holds its own index, so an output value tells which point and component it was
    // taken from.
    for (std::size_t k = 0; k < values.size(); ++k) values[k] = static_cast<float>(k);
    std::array<float, 8> w = {1, 0, 0, 0, 0, 0, 0, 0};
    std::vector<float> out(12);
    std::int32_t st = -9;
    TVHINT(24, 12, 1, 8, list, w, values, out, st);
    EXPECT_EQ(st, 0);
    for (std::size_t k = 0; k < 12; ++k) EXPECT_EQ(out[k], values[12 + k]);  // point 2, both parts
    w = {0.25f, 0.25f, 0, 0, 0, 0, 0, 0.5f};
    TVHINT(24, 12, 1, 8, list, w, values, out, st);
    // Component 2 is word 13 of point 2, word 1 of point 1 and word 85 of point 8: 3.25 + 0.25 +
    // 42.5 = 46.
    EXPECT_FLOAT_EQ(out[1], 0.25f * 13 + 0.25f * 1 + 0.5f * 85);
    // Points count from 1, so a 0 in the list has no values to point at and the call must return
    // -1.
    const std::array<std::int32_t, 8> bad = {1, 0, 3, 4, 5, 6, 7, 8};
    TVHINT(24, 12, 1, 8, bad, w, values, out, st);
    EXPECT_EQ(st, -1);
}

class WeldLines : public stress_test::StressModel {
protected:
    // Creates one weld normal line record and returns its address, which a member or hot spot then
    // stores as its link. The texts are padded with blanks to the field lengths passed along with
    // them, 15 and 72.
    std::int32_t add_line(std::string_view status, std::array<float, 3> cosines, float angle, std::string_view ref) {
        std::int32_t t = 0;
        const std::int32_t fnme = fatigue_test::field_id("WNL.NME", &t);
        std::int32_t rec = JNOADR, ierr = 0;
        // Here rec goes in as JNOADR and comes back as the new record's address. The table number
        // t must already have been set by the field_id call above.
        RQRECV(t, 0, std::span<const std::int32_t>(), std::span<const std::int32_t>(), rec, ierr);
        EXPECT_EQ(ierr, 0);
        std::string name = "W" + std::to_string(rec % 1000), st(status), r(ref);
        name.resize(15, ' ');
        st.resize(15, ' ');
        r.resize(72, ' ');
        std::int32_t n15 = 15, n72 = 72, three = 3;
        RQXC1(JPUT, t, rec, fnme, name, n15);
        RQXC1(JPUT, t, rec, fatigue_test::field_id("WNL.STA"), st, n15);
        RQXRA1(JPUT, t, rec, fatigue_test::field_id("WNL.COS"), cosines, 3, three);
        RQXR1(JPUT, t, rec, fatigue_test::field_id("WNL.ANG"), angle);
        RQXC1(JPUT, t, rec, fatigue_test::field_id("WNL.REF"), r, n72);
        return rec;
    }
    void assign_to_member(std::int32_t member, std::int32_t line) {
        std::int32_t t = 0;
        // A statement of its own, because field_id also sets t: inside the RQXI1 call the order in
        // which the arguments are evaluated would not be fixed.
        const std::int32_t f = fatigue_test::field_id("MEM.WNL", &t);
        RQXI1(JPUT, t, member, f, line);
    }
};

TEST_F(WeldLines, DirectionsInTheStressSystemOfTheCheckPoints) {
    load(stress_options());
    // Axes of two positions: the identity, and axes 1 = y, 2 = -x, 3 = z (row n axis n),
    // in which the direction x has the components (0, -1, 0).
    std::array<float, 18> axes = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, -1, 0, 1, 0, 0, 0, 0, 1};
    const std::array<float, 3> d = {1, 0, 0};
    struct Case {
        const char* status;
        const char* ref;
        std::int32_t flag;
        std::array<float, 3> second;  // direction at the rotated position
    };
    const Case cases[] = {
        {"ACTIVE", "1.LevSup", 1, {0, -1, 0}}, {"ACTIVE", "HiLevSup", 1, {0, -1, 0}},
        {"ACTIVE", "CurEle", 1, {1, 0, 0}},   {"INACTIVE", "1.LevSup", 0, {0, 0, 0}},
    };
    const auto& e = first_of_type(24);
    const std::int32_t member = records_[static_cast<std::size_t>(e.internal - 1)];
    for (const Case& c : cases) {
        // Overwrites the member's link, so each case reads its own new line and not that of the
        // case before.
        assign_to_member(member, add_line(c.status, d, 30.0f, c.ref));
        std::int32_t flag = -1;
        float angle = 0;
        std::array<float, 30> dirs{};
        // A nonzero fill, so the zeros checked below must have been written by the call: all 30
        // for an inactive line, and those after the two positions for an active one.
        dirs.fill(9);
        TVWNLR(2, "STRS-PNT", fatigue_test::member_name(e.external), axes, flag, angle, dirs);
        EXPECT_EQ(flag, c.flag) << c.ref << " " << c.status;
        if (c.flag == 0) {
            for (float v : dirs) EXPECT_EQ(v, 0.0f);
            continue;
        }
        EXPECT_EQ(angle, 30.0f);
        EXPECT_EQ(dirs[0], 1.0f);
        // The product with d = (1, 0, 0) picks the first three words of the second matrix, 0, -1,
        // 0, which are the x components of its three axes. For "CurEle" the direction already
        // belongs to the element and stays (1, 0, 0).
        for (std::size_t k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(dirs[3 + k], c.second[k]) << c.ref;
        EXPECT_EQ(dirs[6], 0.0f);
    }
    // Cosines all below 1e-6 and an unknown member: no line.
    assign_to_member(member, add_line("ACTIVE", {1e-7f, 0, 0}, 30.0f, "1.LevSup"));
    std::int32_t flag = -1;
    float angle = 0;
    std::array<float, 30> dirs{};
    TVWNLR(2, "STRS-PNT", fatigue_test::member_name(e.external), axes, flag, angle, dirs);
    EXPECT_EQ(flag, 0);
    TVWNLR(2, "STRS-PNT", "   99999", axes, flag, angle, dirs);
    EXPECT_EQ(flag, 0);
}

TEST_F(WeldLines, HotspotLinesAndTheSameStressFromBothReferences) {
    interface::ModelOptions o = stress_options();
    o.two_level = true;
    load(o);
    const std::array<float, 3> d = {0.6f, 0.8f, 0.0f};
    std::array<float, 9> axes = {0, -1, 0, 1, 0, 0, 0, 0, 1};  // the element's x is the system's y
    float value[2] = {0, 0};
    const char* refs[2] = {"HiLevSup", "1.LevSup"};
    for (int k = 0; k < 2; ++k) {
        Hotspot h;
        h.name = std::string("HOT") + char('A' + k);
        // The link is set before add_hotspot is called, so the hot spot is stored with its line.
        // Each reference gets a hot spot of its own, HOTA and HOTB.
        h.wnl = add_line("ACTIVE", d, 45.0f, refs[k]);
        add_hotspot(h);
        std::int32_t flag = 0;
        float angle = 0;
        std::array<float, 30> dirs{};
        TVWNLR(1, "HOTSPOTS", h.name, axes, flag, angle, dirs);
        ASSERT_EQ(flag, 1);
        EXPECT_FLOAT_EQ(dirs[0], 0.6f);  // hot spots keep the line's own direction
        EXPECT_FLOAT_EQ(dirs[1], 0.8f);
        const std::array<float, 6> s = {100, 20, 0, 40, 0, 0};
        const std::array<std::int32_t, 1> n = {1};
        const std::array<float, 1> step = {0};
        std::array<float, 3> p{};
        std::array<double, 9> dd{};
        float phase = 0;
        std::int32_t index = 0, st = 0;
        TVFSTC(flag, 0, 1, n, step, angle, std::span<const float, 3>(dirs.data(), 3), s, value[k], p, dd, phase, index, st);
    }
    // Both references leave the same direction, angle and stresses, hence exact equality. The
    // check for a positive value rules out two results that merely kept their initial zero.
    EXPECT_EQ(value[0], value[1]);
    EXPECT_GT(value[0], 0.0f);
    // "CurEle" on a hot spot: the transposed axes.
    Hotspot h;
    h.name = "HOTC";
    h.wnl = add_line("ACTIVE", {1, 0, 0}, 45.0f, "CurEle");
    add_hotspot(h);
    std::int32_t flag = 0;
    float angle = 0;
    std::array<float, 30> dirs{};
    TVWNLR(1, "HOTSPOTS", "HOTC", axes, flag, angle, dirs);
    EXPECT_EQ(flag, 1);
    EXPECT_FLOAT_EQ(dirs[0], 0.0f);
    // The transposed product takes d = (1, 0, 0) to (0, 1, 0), while the plain product would give
    // (0, -1, 0), so the sign of this component tells the two apart.
    EXPECT_FLOAT_EQ(dirs[1], 1.0f);
}

}  // namespace
