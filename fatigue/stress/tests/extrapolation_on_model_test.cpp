// Extrapolation to corners, surfaces and centres on a generated model: fields of each
// element's fit basis sampled at its stress points come out exact at the corners.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "fatigue/stress/tests/stress_model_fixture.hpp"
#include "services/messages/message_module.hpp"

namespace {

using stress_test::Natural;

// Fields of the fit bases; the corners in the order of the extrapolation matrices.
double shell_field(const Natural& x, std::int32_t c) {
    // Bilinear in i and j times linear in k, so four corners in two layers fix it. The factor 2 +
    // k is 1 on the lower surface and 3 on the upper: component 1 at i = j = 1 gives 2.8 below and
    // 8.4 above, so swapped layers show up.
    return (1.0 + 0.3 * c + 2.0 * x.i - c * x.j + 0.5 * x.i * x.j) * (2.0 + x.k);
}
double triangle_field(const Natural& x, std::int32_t c) {
    // Undoes the mapping in corner(), which stores p in j and -q in i. The field has only
    // constant, p and q terms in the plane, so three points per layer determine it.
    const double p = x.j, q = -x.i;
    return (1.0 + c + 2.0 * p - 3.0 * q) * (2.0 + x.k);
}
double prism_field(const Natural& x, std::int32_t c) {
    const double p = x.j, q = -x.i, z = x.k;
    // Six terms (1, p, q, z, pz, qz) for six corners. A further term such as pq would leave the
    // basis, and the corner values would no longer be exact.
    return 2.0 + c + p - q * c + 3.0 * z + 1.5 * p * z - 2.0 * q * z;
}
double brick_field(const Natural& x, std::int32_t c) {
    // Uses all eight trilinear terms, one per corner of the brick. The factors depend on c, so
    // values mixed up between components do not match either.
    return 1.0 + c + 2.0 * x.i - x.j + 3.0 * x.k + 0.5 * x.i * x.j - c * x.j * x.k + x.i * x.k + 0.25 * x.i * x.j * x.k;
}

struct CornerCase {
    std::int32_t type;
    // Corners are counted per layer, and their product is the length expected of the point list.
    // Solids carry all their corners in a single layer, so r alone tells lower from upper there.
    std::int32_t corners, layers;
    double (*field)(const Natural&, std::int32_t);
    // Relative tolerance. The comparison multiplies it by 20 and by the larger of 1 and the
    // expected magnitude.
    double rel;
};

// Natural coordinates of corner r in layer L.
Natural corner(std::int32_t type, std::int32_t r, std::int32_t L) {
    // The braces are filled in the order k, j, i: the thickness sign first, then p as j and -q as
    // i, which is how triangle_field and prism_field read them back.
    if (type == 25 || type == 26) {
        const double p[3] = {-1, -1, 1}, q[3] = {1, -1, 0};
        return {L == 1 ? -1.0 : 1.0, p[r], -q[r]};
    }
    // The bits of r choose the signs, with bit 4 for k, bit 2 for j and bit 1 for i. Corner 5
    // (binary 101) is therefore k = 1, j = -1, i = 1. L is not used for this type.
    if (type == 21) return {(r & 4) ? 1.0 : -1.0, (r & 2) ? 1.0 : -1.0, (r & 1) ? 1.0 : -1.0};
    if (type == 30 || type == 32) {
        const double p[3] = {-1, -1, 1}, q[3] = {1, -1, 0};
        // Corners 0 to 2 lie at z = -1 and 3 to 5 at z = 1, with the triangle repeated. Corner 4
        // has p = q = -1 on the upper side.
        return {r < 3 ? -1.0 : 1.0, p[r % 3], -q[r % 3]};
    }
    // Shells with four corners: the layer gives k, and r runs through i fastest, then j.
    return {L == 1 ? -1.0 : 1.0, (r & 2) ? 1.0 : -1.0, (r & 1) ? 1.0 : -1.0};
}

class Extrapolation : public stress_test::StressModel {};

TEST_F(Extrapolation, CornerValuesOfEveryGeneratedLayout) {
    interface::ModelOptions o = stress_options();
    o.element_types.push_back(interface::ModelElement::kPrism6);
    o.element_types.push_back(interface::ModelElement::kPrism15);
    o.element_types.push_back(interface::ModelElement::kShell6);
    load(o);
    // Each type is paired with a field that its own corners can reproduce. A field with terms
    // outside that basis would fail however good the matrices are.
    const CornerCase cases[] = {{24, 4, 2, shell_field, 2e-6},    {28, 4, 2, shell_field, 2e-4},
                                {25, 3, 2, triangle_field, 2e-4}, {21, 8, 1, brick_field, 2e-6},
                                {32, 6, 1, prism_field, 2e-4},    {30, 6, 1, prism_field, 2e-4},
                                {26, 3, 2, triangle_field, 2e-4}};
    for (const CornerCase& c : cases) {
        const auto& e = first_of_type(c.type);
        const std::vector<float> rec = record_of(e, c.field);
        std::vector<float> out(rec.size(), 0.0f);
        // Eight entries hold the longest list of the table, 4 corners in 2 layers or 8 in one.
        // Shorter lists leave zeros at the end.
        std::array<std::int32_t, 8> list{};
        // The status starts at -9 so that a call that never sets it cannot pass for success.
        std::int32_t nv = 6, face = 0, count = 0, st = -9;
        // The kind is padded with blanks here and unpadded in the other tests; both forms have to
        // be accepted.
        TVEXCO(e.internal, nv, 0, "CORN-PNT       ", face, static_cast<std::int32_t>(rec.size()), rec, list, count, out, st);
        ASSERT_EQ(st, 0) << c.type;
        // Must stop the test on failure: the loops below turn list entries into indices, and an
        // unfilled entry of 0 would give an index below the start of out.
        ASSERT_EQ(count, c.corners * c.layers) << c.type;
        for (std::int32_t L = 1; L <= c.layers; ++L) {
            for (std::int32_t r = 0; r < c.corners; ++r) {
                // The list holds point numbers from 1, one layer after the other. For type 25,
                // layer 2 and r = 1 read entry 4.
                const std::int32_t p = list[static_cast<std::size_t>((L - 1) * c.corners + r)];
                for (std::int32_t comp = 1; comp <= 6; ++comp) {
                    const double want = c.field(corner(c.type, r, L), comp);
                    // The output has six values per point and no header words, so point 3,
                    // component 2 is out[13]. The floor of 1 keeps the tolerance from vanishing:
                    // triangle_field is exactly 0 at corner 0 for component 4.
                    EXPECT_NEAR(out[static_cast<std::size_t>((p - 1) * 6 + comp - 1)], want, c.rel * std::max(1.0, std::abs(want)) * 20)
                        << "type " << c.type << " layer " << L << " corner " << r << " component " << comp;
                }
            }
        }
    }
}

TEST_F(Extrapolation, SurfacesOfABrickAndTheSameLayoutBuiltOnce) {
    load(stress_options());
    std::vector<const interface::ModelElementData*> bricks;
    for (const auto& e : model_.elements)
        if (e.type == 21) bricks.push_back(&e);
    // With a single brick the build count below would say nothing about reuse.
    ASSERT_GE(bricks.size(), 2u);
    for (const auto* e : bricks) {
        const std::vector<float> rec = record_of(*e, brick_field);
        std::vector<float> out(rec.size(), 0.0f);
        std::array<std::int32_t, 8> list{};
        std::int32_t nv = 6, face = 0, count = 0, st = -9;
        TVEXCO(e->internal, nv, 0, "SURF-PNT", face, static_cast<std::int32_t>(rec.size()), rec, list, count, out, st);
        ASSERT_EQ(st, 0);
        for (std::int32_t p = 1; p <= e->points; ++p) {
            // Surface values stay under the number of the stress point they come from. Only k
            // moves to -1 or 1, while i and j remain those of the point.
            Natural x = natural_of(*e, p);
            x.k = x.k < 0 ? -1.0 : 1.0;  // moved to the surface along z
            for (std::int32_t comp = 1; comp <= 6; ++comp) {
                EXPECT_NEAR(out[static_cast<std::size_t>((p - 1) * 6 + comp - 1)], brick_field(x, comp), 2e-4 * 20);
            }
        }
    }
    // An absolute count, so it relies on the counter standing at zero when this test begins its
    // calls.
    EXPECT_EQ(fatigue::extrapolation_matrix_builds(), 1);  // one layout, one build
    // Another type rebuilds.
    const auto& shell = first_of_type(24);
    const std::vector<float> rec = record_of(shell, shell_field);
    std::vector<float> out(rec.size());
    std::array<std::int32_t, 8> list{};
    std::int32_t nv = 6, face = 0, count = 0, st = 0;
    TVEXCO(shell.internal, nv, 0, "CORN-PNT", face, static_cast<std::int32_t>(rec.size()), rec, list, count, out, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(fatigue::extrapolation_matrix_builds(), 2);
}

TEST_F(Extrapolation, EachAlternativeAndFaceGetsItsOwnMatrices) {
    interface::ModelOptions o = stress_options();
    o.element_types = {interface::ModelElement::kShell4, interface::ModelElement::kSolid8};
    o.second_alternative = true;
    load(o);
    std::vector<const interface::ModelElementData*> shells;
    for (const auto& e : model_.elements)
        if (e.type == 24) shells.push_back(&e);
    ASSERT_EQ(shells.size(), 2u);
    EXPECT_EQ(shells[0]->alternative, 1);
    EXPECT_EQ(shells[1]->alternative, 2);
    // Running total of expected builds, 4 after two passes over the two shells.
    std::int32_t builds = 0;
    // The second pass returns to alternative 1 after alternative 2 has been used, which would
    // expose matrices kept under the element type alone.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto* e : shells) {
            const std::vector<float> rec = record_of(*e, shell_field);
            std::vector<float> out(rec.size(), 0.0f);
            std::array<std::int32_t, 8> list{};
            std::int32_t nv = 6, face = 0, count = 0, st = -9;
            TVEXCO(e->internal, nv, 0, "CORN-PNT", face, static_cast<std::int32_t>(rec.size()), rec, list, count, out, st);
            ASSERT_EQ(st, 0);
            for (std::int32_t r = 0; r < 4; ++r) {
                const std::int32_t p = list[static_cast<std::size_t>(r)];
                EXPECT_NEAR(out[static_cast<std::size_t>((p - 1) * 6)], shell_field(corner(24, r, 1), 1), 1e-3)
                    << "alternative " << e->alternative << " corner " << r;
            }
            // Every call rebuilds, even in the second pass, because the two layouts alternate and
            // only the latest one is held.
            EXPECT_EQ(fatigue::extrapolation_matrix_builds(), ++builds);  // never the other layout's
        }
    }
    // The face argument of a brick selects its thickness pair: another face, other matrices.
    const auto& brick = first_of_type(21);
    const std::vector<float> rec = record_of(brick, brick_field);
    std::vector<float> out(rec.size(), 0.0f);
    std::array<std::int32_t, 8> list{};
    // Face 0 builds, face 3 builds again, and the repeated 3 finds its matrices in place: two
    // builds for three calls.
    for (std::int32_t f : {0, 3, 3}) {
        std::int32_t nv = 6, face = f, count = 0, st = -9;
        TVEXCO(brick.internal, nv, 0, "CORN-PNT", face, static_cast<std::int32_t>(rec.size()), rec, list, count, out, st);
        ASSERT_EQ(st, 0);
    }
    EXPECT_EQ(fatigue::extrapolation_matrix_builds(), builds + 2);
}

TEST_F(Extrapolation, CentrePointsOfABrick) {
    load(stress_options());
    const auto& e = first_of_type(21);
    const std::vector<float> rec = record_of(e, brick_field);
    struct Case {
        const char* kind;
        const char* side;
        std::vector<double> z;  // centre points along z, (0, 0) in plane
    };
    // The points of the two-point Gauss rule, about 0.577 from the middle.
    const double g = 1.0 / std::sqrt(3.0);
    // The side picks among the points along z, lower before upper when both are taken. With i = j
    // = 0 brick_field reduces to 1 + c + 3z, so component 1 at the top stress point is about 3.73.
    const Case cases[] = {{"CENT-MIDP", "BOTH", {0.0}}, {"CENT-STRS", "BOTH", {-g, g}}, {"CENT-STRS", "TOP", {g}},
                          {"CENT-SURF", "BOTTOM", {-1.0}}, {"CENT-SURF", "BOTH", {-1.0, 1.0}}};
    for (const Case& c : cases) {
        // The side is read from shared run state, not from an argument, and it outlasts the call.
        // Each case therefore sets its own.
        fatigue::run_state().CHKSID.assign(c.side);
        std::vector<float> out(rec.size(), -1.0f);
        std::array<std::int32_t, 8> list{};
        std::int32_t nv = 6, face = 1, count = 0, st = -9;
        TVEXCO(e.internal, nv, 0, c.kind, face, static_cast<std::int32_t>(rec.size()), rec, list, count, out, st);
        ASSERT_EQ(st, 0) << c.kind;
        EXPECT_EQ(nv, 6);
        for (std::size_t n = 0; n < c.z.size(); ++n) {
            for (std::int32_t comp = 1; comp <= 6; ++comp) {
                // Centre values are packed from the start of out in the order of the chosen
                // points. With TOP alone, the upper point's values stand in the first six places.
                EXPECT_NEAR(out[n * 6 + static_cast<std::size_t>(comp - 1)], brick_field(Natural{c.z[n], 0, 0}, comp), 1e-3)
                    << c.kind << " " << c.side << " point " << n << " component " << comp;
            }
        }
        EXPECT_EQ(out[c.z.size() * 6], -1.0f) << c.kind;  // nothing past the chosen points
    }
}

TEST_F(Extrapolation, ThickShellCentreTreatsTransverseShear) {
    load(stress_options());
    const auto& e = first_of_type(28);
    // Uniform per component: the centre weights of each layer sum to 1 whatever the
    // points the layout lists.
    auto layered = [](const Natural&, std::int32_t c) { return 20.0 * c; };
    const std::vector<float> rec = record_of(e, layered);
    std::vector<float> out(rec.size(), 0.0f);
    std::array<std::int32_t, 8> list{};
    std::int32_t nv = 6, face = 0, count = 0, st = -9;
    TVEXCO(e.internal, nv, 0, "CENT-MIDP", face, static_cast<std::int32_t>(rec.size()), rec, list, count, out, st);
    ASSERT_EQ(st, 0);
    for (std::int32_t c = 1; c <= 6; ++c) {
        const double mean = 20.0 * c;
        // Components 5 and 6 are raised by 1.5, the ratio of peak to mean shear for a parabolic
        // distribution through the thickness. Component 5 goes from 100 to 150, while component 4
        // stays at 80.
        EXPECT_NEAR(out[static_cast<std::size_t>(c - 1)], (c == 5 || c == 6) ? 1.5 * mean : mean, 1e-3) << c;
    }
    fatigue::run_state().CHKSID.assign("BOTH");
    TVEXCO(e.internal, nv, 0, "CENT-SURF", face, static_cast<std::int32_t>(rec.size()), rec, list, count, out, st);
    ASSERT_EQ(st, 0);
    // Places 4 and 5 belong to the lower surface, 10 and 11 to the upper. The first two held 150
    // and 180 after the mid-plane call, so the zeros there were written by this one.
    for (std::size_t n : {4u, 5u, 10u, 11u}) EXPECT_EQ(out[n], 0.0f);  // no transverse shear on the surfaces
    // Membrane: SZZ, SZX and SYZ of the mid-plane value are zero, SXY stays.
    TVEXCO(e.internal, nv, 0, "CENT-MEMB", face, static_cast<std::int32_t>(rec.size()), rec, list, count, out, st);
    EXPECT_EQ(out[2], 0.0f);
    // Component 4 is 20 * 4, without the factor 1.5 of the transverse shears.
    EXPECT_NEAR(out[3], 80.0f, 1e-3f);
    EXPECT_EQ(out[4], 0.0f);
}

TEST_F(Extrapolation, EveryGeneratedLayoutIsReadAndEachPointKeepsItsNumber) {
    interface::ModelOptions o = stress_options();
    using E = interface::ModelElement;
    o.element_types = {E::kShell4, E::kShell8, E::kTriangle, E::kShell6, E::kSolid8, E::kTetra4};
    load(o);
    // Type, stress points, stored components.
    struct Case {
        std::int32_t type, points, codes;
    };
    const Case cases[] = {{24, 10, 3}, {25, 8, 3}, {26, 6, 3}, {28, 8, 3}, {21, 8, 6}, {33, 4, 6}};
    for (const Case& c : cases) {
        const auto& e = first_of_type(c.type);
        ASSERT_EQ(e.points, c.points) << c.type;
        // Point p, stored component k: 100 p + k.
        std::vector<float> rec = {0, 1, float(e.internal), 1, float(e.type)};
        for (std::int32_t p = 1; p <= c.points; ++p)
            for (std::int32_t k = 1; k <= c.codes; ++k) rec.push_back(static_cast<float>(100 * p + k));
        // The first word is the record's length, known only once the values are in: 5 + 10 * 3 =
        // 35 for type 24.
        rec[0] = static_cast<float>(rec.size());
        const std::vector<std::int32_t> codes = c.codes == 3 ? std::vector<std::int32_t>{1, 2, 4}
                                                             : std::vector<std::int32_t>{1, 2, 3, 4, 5, 6};
        // The output keeps six places per point even when only three components are stored, so
        // type 24 needs 65 words against 35 read.
        const auto nwords = static_cast<std::int32_t>(5 + 6 * c.points);
        std::vector<float> og(static_cast<std::size_t>(nwords)), oe(og.size()), ou(og.size()), axes(9 * 27);
        const std::array<float, 3> k{1.0f, 1.0f, 1.0f};
        std::int32_t type = 0, st = -9;
        TVGLB(false, type, 1, 1, c.codes, 0, codes, 1100, nwords, "STRS-PNT", 1, 0, k, rec, og, oe, ou, axes, st);
        ASSERT_EQ(st, 0) << "type " << c.type;
        EXPECT_EQ(type, c.type);
        for (std::int32_t p = 1; p <= c.points; ++p) {
            for (std::size_t n = 0; n < codes.size(); ++n) {
                // Stored values are spread to the places of their component codes. For type 24,
                // point 2, the third stored value has code 4 and lands at 5 + 6 + 3 = 14, where
                // 203 is expected. Small whole numbers are exact in float, which allows the strict
                // comparison.
                const auto at = static_cast<std::size_t>(5 + (p - 1) * 6 + codes[n] - 1);
                EXPECT_EQ(oe[at], static_cast<float>(100 * p + static_cast<std::int32_t>(n) + 1))
                    << "type " << c.type << " point " << p << " component " << codes[n];
            }
        }
    }
    MSGCLR();
}

TEST_F(Extrapolation, RefusedRecordsAndTetrahedraPassThrough) {
    load(stress_options());
    // Five header words and six values for one point. The third word is the element number, 0
    // here, and the fifth the type.
    std::vector<float> rec = {11, 1, 0, 1, 24, 1, 2, 3, 4, 5, 6};
    std::vector<float> out(rec.size());
    std::array<std::int32_t, 8> list{};
    std::int32_t nv = 6, face = 0, count = 0, st = 0;
    TVEXCO(0, nv, 0, "CORN-PNT", face, 11, rec, list, count, out, st);
    EXPECT_EQ(st, -1);  // element number below 1
    // The element number becomes valid in the record and in the argument, so that only the type is
    // left to refuse.
    rec[2] = 1;
    rec[4] = 15;
    TVEXCO(1, nv, 0, "CORN-PNT", face, 11, rec, list, count, out, st);
    EXPECT_EQ(st, -2);  // not a fatigue element type
    MSGCLR();
}

TEST(CentrePoints, ThinShellCentreStressPoints) {
    // Type 24: the centre stress points are 3 (lower) and 8 (upper); no file is read.
    std::vector<float> rec = {0, 1, 7, 1, 24};
    for (std::int32_t p = 1; p <= 10; ++p)
        for (std::int32_t c = 1; c <= 6; ++c) rec.push_back(static_cast<float>(p == 3 ? 10 * c : p == 8 ? 30 * c : 999));
    rec[0] = static_cast<float>(rec.size());
    fatigue::StressPointGrid grid;
    // Each row sums to 1, so a stress constant through the thickness is unchanged. The first row
    // gives the lower surface, the second the upper.
    const std::array<float, 4> S = {1.5f, -0.5f, -0.5f, 1.5f};
    fatigue::CentrePointValues cpv{};
    std::array<std::int32_t, 8> layout{};
    std::int32_t st = -9;
    TVCNTS(7, 1, 24, "CENT-MEMB", 6, 0, 0, grid, 10, layout, static_cast<std::int32_t>(rec.size()), rec, S, cpv, st);
    ASSERT_EQ(st, 0);
    for (std::int32_t c = 1; c <= 6; ++c) {
        const auto k = static_cast<std::size_t>(c - 1);
        EXPECT_FLOAT_EQ(cpv[12 + k], 10.0f * c);
        EXPECT_FLOAT_EQ(cpv[24 + k], 30.0f * c);
        // For component 1 the lower surface is 15 - 15 = 0 and the upper, in the next block, -5 +
        // 45 = 40. Any value taken from another point would bring in 999.
        EXPECT_FLOAT_EQ(cpv[36 + k], 1.5f * 10 * c - 0.5f * 30 * c);
        EXPECT_FLOAT_EQ(cpv[48 + k], -0.5f * 10 * c + 1.5f * 30 * c);
        // The mean of 10c and 30c for the first three components. Component 4 is zeroed too,
        // unlike the type 28 result above.
        EXPECT_FLOAT_EQ(cpv[k], c >= 4 ? 0.0f : 20.0f * c);  // membrane: no bending-plane shear
    }
}

TEST(SurfaceExtrapolation, LinesWithAMissingEndKeepTheirValues) {
    fatigue::StressPointGrid g;
    // A slot of -1 means no stress point there. The slots not set below, such as (2, 1, 2), stay
    // missing.
    g.numbers.fill(-1);
    g.slow = 2;
    g.middle = 1;
    g.fast = 2;
    // Indices start at 1, and the first one runs through the thickness: points 1 and 2 form a
    // complete line.
    g.at(1, 1, 1) = 1;
    g.at(2, 1, 1) = 2;
    g.at(1, 1, 2) = 3;  // its partner through the thickness is missing
    const std::vector<float> rec = {8, 0, 1, 1, 24, 10, 20, 30};
    std::vector<float> out(3, 0.0f);
    const std::array<float, 4> S = {2.0f, -1.0f, -1.0f, 2.0f};
    std::int32_t st = -9;
    TVExtrapolateSurfaces(24, 1, 0, 0, g, S, 8, rec, out, st);
    EXPECT_EQ(st, 0);
    EXPECT_FLOAT_EQ(out[0], 2 * 10 - 20);
    EXPECT_FLOAT_EQ(out[1], -10 + 2 * 20);
    // A line with one end cannot be extrapolated, so the value is copied through unchanged instead
    // of being left at the initial 0.
    EXPECT_FLOAT_EQ(out[2], 30);
}

TEST(CornerExtrapolation, ComplexPartsExtrapolateSeparately) {
    // A triangle with two layers: complex values, two components.
    std::vector<float> values;
    for (std::int32_t p = 1; p <= 6; ++p)
        for (std::int32_t c = 1; c <= 2; ++c) {
            values.push_back(static_cast<float>(p * c));
            values.push_back(static_cast<float>(-p));
        }
    // A 3 by 3 matrix stored by columns at the front of the array. The ones stand at 3, 7 and 2, a
    // cyclic shift that makes a transposed reading give point 3 instead of point 2.
    std::array<float, 64> E{};
    for (int r = 0; r < 3; ++r) E[r + 3 * ((r + 1) % 3)] = 1.0f;  // corner r takes point r + 1
    const std::array<std::int32_t, 8> list = {1, 2, 3, 4, 5, 6, 0, 0};
    std::vector<float> out(values.size());
    std::int32_t st = -9;
    // The length passed counts five header words, although values starts directly at the first
    // stress: 24 + 5 = 29.
    TVExtrapolateCorners(25, 2, 1, 2, 6, list, E, static_cast<std::int32_t>(values.size()) + 5, values, out, st);
    EXPECT_EQ(st, 0);
    EXPECT_FLOAT_EQ(out[0], 2.0f);    // point 1, component 1, real: point 2's
    EXPECT_FLOAT_EQ(out[1], -2.0f);   // imaginary part: point 2's
    EXPECT_FLOAT_EQ(out[2], 4.0f);    // component 2, real
    // Each point takes four reals, so point 4 starts at 12. The same matrix is applied within the
    // second layer, with nothing taken from points 1 to 3.
    EXPECT_FLOAT_EQ(out[3 * 4], 5.0f);  // point 4 (second layer) takes point 5
}

}  // namespace
