// The check-point builder on generated elements: the treatment of each check-point
// kind, the K-factors, component placement by code, refused inputs, and the
// pass-through and linear hot-spot extrapolation of the check-point stresses.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "fatigue/stress/tests/stress_model_fixture.hpp"

namespace {

// Stored value of point p, component c.
float stored(std::int32_t p, std::int32_t c) { return static_cast<float>(100 * p + c); }

// As on the file: word 5 is the record's component description (here 1).
std::vector<float> record(const interface::ModelElementData& e, std::span<const std::int32_t> codes) {
    // Word 1 is a placeholder until the length is known. Word 5 is deliberately not an element
    // type, so a test can tell whether the builder replaced it.
    std::vector<float> r = {0, 1, float(e.internal), 1, 1.0f};
    for (std::int32_t p = 1; p <= e.points; ++p)
        for (std::int32_t c : codes) r.push_back(stored(p, c));
    r[0] = static_cast<float>(r.size());
    return r;
}

// The three records and the axes that one TVGLB call fills. The starting status of -99 makes a
// call that never sets it fail the status checks.
struct Outputs {
    std::vector<float> global, element, unscaled;
    std::array<float, 243> axes{};
    std::int32_t type = 0, status = -99;
    // Zero-based position behind the five header words: point 2, component 1 is 4 + 6 + 1 = 11,
    // which is word 12.
    float at(std::int32_t p, std::int32_t c) const { return element[static_cast<std::size_t>(4 + (p - 1) * 6 + c)]; }
};

class CheckPoints : public stress_test::StressModel {
protected:
    // Runs TVGLB once on a generated record of e. hot and sel matter to the kind HOTSPOTS: the hot
    // spot's number and which of its three points is meant.
    Outputs build(const interface::ModelElementData& e, std::string_view kind, std::array<float, 3> k = {1, 1, 1},
                  bool factors = false, std::span<const std::int32_t> codes = kCodes, std::int32_t hot = 0,
                  std::int32_t sel = 1) {
        const std::vector<float> rec = record(e, codes);
        // The output has six components per point even when codes lists fewer, so its length does
        // not follow from that of rec.
        const auto nwords = static_cast<std::int32_t>(5 + 6 * e.points);
        Outputs o;
        // The filler -7 equals no expected value, so a word still holding it was not written.
        o.global.assign(static_cast<std::size_t>(nwords), -7.0f);
        o.element = o.unscaled = o.global;
        std::string k15(kind);
        // This helper passes the kind padded with blanks to 15 characters; the tests that call
        // TVGLB directly pass it unpadded.
        k15.resize(15, ' ');
        TVGLB(factors, o.type, 1, 1, static_cast<std::int32_t>(codes.size()), 0, codes, 1100, nwords, k15, sel, hot, k,
              rec, o.global, o.element, o.unscaled, o.axes, o.status);
        return o;
    }
    static constexpr std::array<std::int32_t, 6> kCodes = {1, 2, 3, 4, 5, 6};
};

TEST_F(CheckPoints, TreatmentOfEachKind) {
    load(stress_options());
    Hotspot h;
    // The third coordinate is the position through the thickness, 0 at mid-plane and 1 at the
    // surface. The three points lie inside, on and beyond the surface, and sel picks one of them.
    h.xi = {{{0, 0, 0.5, 0}, {0, 0, 1.0, 0}, {0, 0, 1.2, 0}}};
    const std::int32_t hot = add_hotspot(h);
    struct Case {
        const char* kind;
        std::int32_t type;
        std::int32_t sel;
        // Expected multipliers in the order xx, yy, zz, xy, xz, yz. The transverse shears of a
        // shell follow the parabola 1.5 (1 - zeta^2): 1.5 at mid-plane, 1.5 x 0.75 = 1.125 at zeta
        // = 0.5, and 0 at the surface. At zeta = 1.2 the formula would give -0.66, but 0 is
        // expected.
        std::array<float, 6> factor;
    };
    const Case cases[] = {
        {"STRS-PNT", 28, 1, {1, 1, 1, 1, 1, 1}},  {"SURF-PNT", 28, 1, {1, 1, 1, 1, 0, 0}},
        {"CORN-PNT", 28, 1, {1, 1, 1, 1, 0, 0}},  {"SURF-PNT", 24, 1, {1, 1, 1, 1, 1, 1}},
        {"SURF-PNT", 26, 1, {1, 1, 1, 1, 0, 0}},  {"CORN-PNT", 26, 1, {1, 1, 1, 1, 0, 0}},
        {"MID-PLAN", 26, 1, {1, 1, 1, 1, 1.5f, 1.5f}},
        {"MEMBRANE", 24, 1, {1, 1, 0, 1, 0, 0}},  {"MID-PLAN", 28, 1, {1, 1, 1, 1, 1.5f, 1.5f}},
        {"HOTSPOTS", 24, 1, {1, 1, 1, 1, 1.125f, 1.125f}}, {"HOTSPOTS", 24, 2, {1, 1, 1, 1, 0, 0}},
        {"HOTSPOTS", 25, 3, {1, 1, 1, 1, 0, 0}},  {"CENT-STRS", 25, 1, {1, 1, 1, 1, 1, 1}},
        {"MEMBRANE", 21, 1, {1, 1, 1, 1, 1, 1}},  // solids are never treated
    };
    // The kind and the element type together decide the treatment, so several kinds are repeated
    // for different types.
    for (const Case& c : cases) {
        const auto& e = first_of_type(c.type);
        const Outputs o = build(e, c.kind, {1, 1, 1}, false, kCodes, hot, c.sel);
        ASSERT_EQ(o.status, 0) << c.kind << " " << c.type;
        EXPECT_EQ(o.type, c.type);
        EXPECT_EQ(o.element[0], static_cast<float>(o.element.size()));
        EXPECT_EQ(o.element[2], static_cast<float>(e.internal));
        EXPECT_EQ(o.element[4], static_cast<float>(c.type));  // the type, not the description
        EXPECT_EQ(o.global[4], static_cast<float>(c.type));
        EXPECT_EQ(o.unscaled[4], static_cast<float>(c.type));
        for (std::int32_t p = 1; p <= e.points; ++p) {
            for (std::int32_t comp = 1; comp <= 6; ++comp) {
                // Without K-factors all three records must hold the same treated values, the
                // unscaled one included.
                const float want = stored(p, comp) * c.factor[static_cast<std::size_t>(comp - 1)];
                EXPECT_FLOAT_EQ(o.at(p, comp), want) << c.kind << " " << c.type << " point " << p << " comp " << comp;
                EXPECT_FLOAT_EQ(o.global[static_cast<std::size_t>(4 + (p - 1) * 6 + comp)], want);  // identity axes
                EXPECT_FLOAT_EQ(o.unscaled[static_cast<std::size_t>(4 + (p - 1) * 6 + comp)], want);
            }
        }
    }
}

TEST_F(CheckPoints, ComponentsPlacedByTheirCodes) {
    load(stress_options());
    // A solid whose codes are out of order is placed by code, untreated.
    const std::array<std::int32_t, 6> swapped = {2, 1, 3, 4, 6, 5};
    const auto& brick = first_of_type(21);
    // MEMBRANE would clear zz and the transverse shears of a shell; on a solid it must change
    // nothing, so only the placement shows.
    Outputs o = build(brick, "MEMBRANE", {1, 1, 1}, false, swapped);
    ASSERT_EQ(o.status, 0);
    for (std::int32_t p = 1; p <= brick.points; ++p) {
        // record() writes stored(p, code), so the expected value of a component does not depend on
        // the order of the codes. Here point 1 starts with 102 and then 101.
        EXPECT_FLOAT_EQ(o.at(p, 1), stored(p, 1));  // the value coded 1 came second
        EXPECT_FLOAT_EQ(o.at(p, 5), stored(p, 5));
        EXPECT_FLOAT_EQ(o.at(p, 3), stored(p, 3));
    }
    // A shell with three stored components leaves the others zero.
    const std::array<std::int32_t, 3> three = {4, 1, 2};
    const auto& shell = first_of_type(24);
    // Each point brings three values, yet the output still has six slots per point. The slots for
    // codes 3, 5 and 6 have no source.
    o = build(shell, "STRS-PNT", {1, 1, 1}, false, three);
    ASSERT_EQ(o.status, 0);
    EXPECT_FLOAT_EQ(o.at(1, 4), stored(1, 4));
    EXPECT_FLOAT_EQ(o.at(2, 2), stored(2, 2));
    // Exactly zero is required here, which also shows that the filler -7 was overwritten.
    EXPECT_EQ(o.at(1, 3), 0.0f);
    EXPECT_EQ(o.at(1, 6), 0.0f);
}

TEST_F(CheckPoints, ShellKFactorsSplitMembraneAndBending) {
    load(stress_options());
    const auto& e = first_of_type(24);
    // The factors are, in order, for the membrane part, the bending part and shear; all three
    // differ so that a mix-up would show.
    const Outputs o = build(e, "STRS-PNT", {2.0f, 3.0f, 0.5f}, true);
    ASSERT_EQ(o.status, 0);
    // The first half of the points is the bottom surface and the second half the top, so p and p +
    // nh are a pair through the thickness.
    const std::int32_t nh = e.points / 2;
    for (std::int32_t p = 1; p <= nh; ++p) {
        for (std::int32_t c = 1; c <= 3; ++c) {
            // With nh = 4, point 1 and component 1: a = 101, b = 501, m = 301, d = 200. The top
            // becomes 602 + 600 = 1202 and the bottom 602 - 600 = 2.
            const float a = stored(p, c), b = stored(p + nh, c);
            const float m = (a + b) * 0.5f, d = (b - a) * 0.5f;
            EXPECT_FLOAT_EQ(o.at(p + nh, c), 2.0f * m + 3.0f * d);  // top
            EXPECT_FLOAT_EQ(o.at(p, c), 2.0f * m - 3.0f * d);       // bottom
        }
        // The shear components are not split into membrane and bending; each surface is scaled on
        // its own.
        for (std::int32_t c = 4; c <= 6; ++c) {
            EXPECT_FLOAT_EQ(o.at(p, c), 0.5f * stored(p, c));
            EXPECT_FLOAT_EQ(o.at(p + nh, c), 0.5f * stored(p + nh, c));
        }
        EXPECT_FLOAT_EQ(o.unscaled[static_cast<std::size_t>(4 + (p - 1) * 6 + 1)], stored(p, 1));
    }
    // With equal factors the split cancels out: 2m + 2d = 2b at the top and 2m - 2d = 2a at the
    // bottom, so every component simply doubles.
    const Outputs u = build(e, "STRS-PNT", {2.0f, 2.0f, 2.0f}, true);
    for (std::int32_t p = 1; p <= e.points; ++p)
        for (std::int32_t c = 1; c <= 6; ++c) EXPECT_FLOAT_EQ(u.at(p, c), 2.0f * stored(p, c));
}

// The long-term stresses take the K-factors exactly as the fatigue stresses do when
// the run applies them (three different factors split a shell's surfaces), and none
// when it does not.
TEST_F(CheckPoints, LongTermStressesTakeTheKFactorsWhenTheRunAppliesThem) {
    load(stress_options());
    // A shell, whose surfaces are split by the factors, and a solid.
    for (const std::int32_t type : {24, 21}) {
        const auto& e = first_of_type(type);
        for (const bool apply : {false, true}) {
            SCOPED_TRACE(std::to_string(type) + (apply ? " applied" : " not applied"));
            // The switch is read from the run state and is not an argument of TVGLB, so it has to
            // be set before the call.
            fatigue::run_state().long_term.ApplyScf = fatigue::logical_word(apply);
            const Outputs o = build(e, "STRS-PNT", {1.2f, 1.7f, 2.3f}, true);
            ASSERT_EQ(o.status, 0);
            for (std::int32_t p = 1; p <= e.points; ++p)
                for (std::int32_t c = 1; c <= 6; ++c) {
                    const float lt = o.unscaled[static_cast<std::size_t>(4 + (p - 1) * 6 + c)];
                    // Compared exactly, not within a tolerance: the long-term values must be the
                    // same numbers as the factored element stresses, or the stored ones untouched.
                    EXPECT_EQ(lt, apply ? o.at(p, c) : stored(p, c)) << "point " << p << " comp " << c;
                }
        }
    }
    // The switch lives in the run state and not in the test, so it is put back to off.
    fatigue::run_state().long_term.ApplyScf = fatigue::logical_word(false);
}

TEST_F(CheckPoints, RefusedInputsBuildNothing) {
    load(stress_options());
    const auto& e = first_of_type(24);
    // Only the last code is out of range, so the five valid ones before it must not lead to a
    // partly built record.
    const std::array<std::int32_t, 6> bad = {1, 2, 3, 4, 5, 7};
    const Outputs o = build(e, "STRS-PNT", {1, 1, 1}, false, bad);
    EXPECT_EQ(o.status, kGlbBadComponentCode);
    // The first stress value still holds the filler, so nothing was placed before the refusal.
    EXPECT_EQ(o.element[5], -7.0f);
    EXPECT_TRUE(said("ERROR IN S/R TVGLB: STRESS COMPONENT CODE OUTSIDE 1 TO 6"));
    EXPECT_TRUE(said("INTERNAL ELEMENT NO :"));
    // A record of an element without a stress-point definition.
    std::vector<float> rec(11, 0.0f);
    rec[0] = 11;
    // Internal element number 999, for which the model has no stress points; the 11 words are the
    // five of the header and one point of six values.
    rec[2] = 999;
    rec[3] = 1;
    std::vector<float> g(11), el(11), un(11);
    std::array<float, 243> axes{};
    // The status starts at 0, so the nonzero value expected below can only come from the call.
    std::int32_t type = 24, st = 0;
    TVGLB(false, type, 1, 1, 6, 0, kCodes, 1100, 11, "STRS-PNT", 1, 0, std::array<float, 3>{1, 1, 1}, rec, g, el, un,
          axes, st);
    EXPECT_NE(st, 0);
    EXPECT_TRUE(said("ERROR IN S/R TVGLB WHEN READING STRESS POINT DEF."));
    // A later call for another element sets up again rather than reusing the first.
    const auto& tri = first_of_type(25);
    const std::vector<float> r2 = record(tri, kCodes);
    const auto nw = static_cast<std::int32_t>(r2.size());
    std::vector<float> g2(r2.size()), e2(r2.size()), u2(r2.size());
    TVGLB(false, type, 2, 3, 6, 0, kCodes, 1100, nw, "STRS-PNT", 1, 0, std::array<float, 3>{1, 1, 1}, r2, g2, e2, u2,
          axes, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(type, 25);
}

TEST_F(CheckPoints, PassThroughAndHotspotExtrapolation) {
    load(stress_options());
    Hotspot h;
    // H at the origin, I at 0.5, J at 1.5 along x: sigma_H = 1.5 sigma_I - 0.5 sigma_J.
    h.xyz = {{{0, 0, 0}, {0.5, 0, 0}, {1.5, 0, 0}}};
    const std::int32_t hot = add_hotspot(h);
    const std::array<float, 2> si = {100, -40}, sj = {60, 20};
    std::array<float, 2> sh{};
    // First value: 1.5 x 100 - 0.5 x 60 = 120. Second: 1.5 x (-40) - 0.5 x 20 = -70.
    TVHEXS(hot, 2, si, sj, sh);
    EXPECT_FLOAT_EQ(sh[0], 120.0f);
    EXPECT_FLOAT_EQ(sh[1], -70.0f);
    struct Degenerate {
        std::array<std::array<double, 3>, 3> xyz;
        float expected;
    };
    // sigma_I is 100 and sigma_J is 60 throughout. Coinciding points must give a stored stress and
    // not a division by zero; in the last case H lies outside the pair, so the line is continued:
    // 60 + 40 x 2 = 140.
    const Degenerate cases[] = {{{{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}}, 100},  // H on I
                                {{{{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}}, 100},  // I on J
                                {{{{1, 0, 0}, {0, 0, 0}, {1, 0, 0}}}, 60},   // H on J
                                {{{{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}}}, 140}};  // beyond I: 60 + 40 dHJ / dIJ, dHJ = 2 dIJ
    for (const Degenerate& d : cases) {
        Hotspot g;
        g.name = "D";
        g.xyz = d.xyz;
        const std::int32_t r = add_hotspot(g);
        // A count of 1 uses only the first value of each span, although they hold two.
        TVHEXS(r, 1, si, sj, sh);
        EXPECT_FLOAT_EQ(sh[0], d.expected);
    }
    std::array<float, 12> ti{}, tj{}, th{};
    for (int k = 0; k < 12; ++k) {
        ti[static_cast<std::size_t>(k)] = static_cast<float>(k);
        tj[static_cast<std::size_t>(k)] = static_cast<float>(2 * k);
    }
    std::int32_t st = -1;
    TVHTFX(hot, ti, tj, th, st);
    EXPECT_EQ(st, 0);
    for (int k = 0; k < 12; ++k) EXPECT_FLOAT_EQ(th[static_cast<std::size_t>(k)], 1.5f * k - 0.5f * 2 * k);
    // Stress points, mid-plane and membrane pass through TVCPST; so does SURF-PNT of a tetrahedron.
    const std::vector<float> in = {11, 1, 3, 1, 33, 1, 2, 3, 4, 5, 6};
    // The input is a record of one point, five header words and six values. The output carries the
    // values alone, unchanged.
    for (const char* kind : {"STRS-PNT", "MID-PLAN", "MEMBRANE", "SURF-PNT"}) {
        std::vector<float> out(6, 0.0f), hotout(6);
        std::int32_t face = 0, s = -1;
        TVCPST(3, 1, 1, 6, 0, kind, 0, face, 1, 11, in, out, hotout, s);
        EXPECT_EQ(s, 0);
        EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 4, 5, 6})) << kind;
    }
}

TEST_F(CheckPoints, FailedExtrapolationIsReportedByTheCheckPointRoutine) {
    load(stress_options());
    // Word 5 is the element type, here 15, which the extrapolation does not support.
    const std::vector<float> in = {11, 1, 3, 1, 15, 1, 2, 3, 4, 5, 6};  // a beam
    std::vector<float> out(6), hotout(6);
    std::int32_t face = 0, s = 0;
    // CORN-PNT is a kind that needs extrapolation; the pass-through kinds of the test above would
    // not reach the type check in TVEXCO.
    TVCPST(3, 1, 1, 6, 0, "CORN-PNT", 0, face, 1, 11, in, out, hotout, s);
    // The status is that of TVEXCO handed on, and both routines leave their own message.
    EXPECT_EQ(s, -2);
    EXPECT_TRUE(said("S/R TVEXCO: WRONG ELEMENT TYPE"));
    EXPECT_TRUE(said("ERROR IN TVEXCO WHEN EXTRAPOLATING STRESSES"));
    EXPECT_TRUE(said("FATIGUE CHECK POINTS: CORN-PNT"));
}

}  // namespace

namespace {

class RotatedAxes : public stress_test::StressModel {};

TEST_F(RotatedAxes, HotspotStressesInTheSuperelementSystem) {
    interface::ModelOptions o = stress_options();
    // The model holds only four-node shells, with stress-point axes that differ from the system
    // axes.
    o.element_types = {interface::ModelElement::kShell4};
    o.stress_point_axes = true;
    load(o);
    Hotspot h;
    // All three points lie on the surface, so the transverse shears of the hot-spot cases vanish
    // whichever point is selected.
    h.xi = {{{0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}}};
    const std::int32_t hot = add_hotspot(h);
    const auto& e = first_of_type(24);
    std::vector<float> rec = {0, 1, float(e.internal), 1, 24};
    for (std::int32_t p = 1; p <= e.points; ++p) {
        // Only xx varies with the point; the six components differ from one another at every
        // point, so exchanged components are noticed.
        for (float v : {10.0f * p, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f}) rec.push_back(v);
    }
    rec[0] = static_cast<float>(rec.size());
    const auto nw = static_cast<std::int32_t>(rec.size());
    const std::array<std::int32_t, 6> codes = {1, 2, 3, 4, 5, 6};
    struct Case {
        const char* kind;
        bool global_longterm;
        bool rotated_global, rotated_unscaled;
    };
    // The columns are kind, long-term stresses in the system axes, and whether the global and the
    // unscaled record come out turned. The kind decides the global record, the switch the unscaled
    // one.
    const Case cases[] = {{"HOTSPOTS", false, true, false}, {"HOTSPOTS", true, true, true},
                          {"STRS-PNT", false, false, false}, {"STRS-PNT", true, false, true}};
    for (const Case& c : cases) {
        fatigue::run_state().long_term.GlobalSystem = fatigue::logical_word(c.global_longterm);
        std::vector<float> g(rec.size()), el(rec.size()), un(rec.size());
        std::array<float, 243> axes{};
        std::int32_t type = 0, st = -1;
        // Three equal factors of 2 scale without splitting the surfaces, so the factor 2 below
        // marks the scaled records and its absence the unscaled one.
        TVGLB(true, type, 1, 1, 6, 0, codes, 1100, nw, c.kind, 1, hot, std::array<float, 3>{2, 2, 2}, rec, g, el, un,
              axes, st);
        ASSERT_EQ(st, 0) << c.kind;
        // Point axes: row n is axis n (axis 1 = y, axis 2 = -x).
        EXPECT_EQ(axes[0], 0.0f);
        // The axes are stored by columns, so entries 0, 3 and 6 form row 1 and entries 1, 4 and 7
        // row 2.
        EXPECT_EQ(axes[3], 1.0f);
        EXPECT_EQ(axes[1], -1.0f);
        for (std::int32_t p = 1; p <= e.points; ++p) {
            auto at = [&](const std::vector<float>& v, std::int32_t comp) { return v[static_cast<std::size_t>(4 + (p - 1) * 6 + comp)]; };
            const bool hotspot = std::string_view(c.kind) == "HOTSPOTS";
            const float szx = hotspot ? 0.0f : 5.0f, syz = hotspot ? 0.0f : 6.0f;  // zeta = 1: no transverse shear
            // The element record stays in the element's own axes in all four cases and is only
            // scaled.
            EXPECT_FLOAT_EQ(at(el, 1), 2 * 10.0f * p);
            EXPECT_FLOAT_EQ(at(el, 4), 2 * 4.0f);
            // The local x axis is the system's y: xx and yy change places, xy changes sign.
            EXPECT_FLOAT_EQ(at(g, 1), c.rotated_global ? 2 * 2.0f : 2 * 10.0f * p) << c.kind;
            // For STRS-PNT the global record keeps the element's axes even when the long-term
            // stresses are turned.
            EXPECT_FLOAT_EQ(at(g, 2), c.rotated_global ? 2 * 10.0f * p : 2 * 2.0f) << c.kind;
            EXPECT_FLOAT_EQ(at(g, 4), c.rotated_global ? -2 * 4.0f : 2 * 4.0f) << c.kind;
            EXPECT_FLOAT_EQ(at(un, 1), c.rotated_unscaled ? 2.0f : 10.0f * p) << c.kind;
            EXPECT_FLOAT_EQ(at(un, 4), c.rotated_unscaled ? -4.0f : 4.0f) << c.kind;
            // SZX and SYZ: (x, z) becomes (y, z) and (y, z) becomes (-x, z).
            EXPECT_FLOAT_EQ(at(un, 5), c.rotated_unscaled ? -syz : szx) << c.kind;
        }
    }
}


// Long-term stresses in the superelement system with the K-factors applied: the
// surfaces are split by the factors in the element's own system first, then the
// result is turned, as it is for a hot spot's fatigue stresses.
TEST_F(RotatedAxes, FactoredLongTermStressesAreTurnedAfterTheSplit) {
    interface::ModelOptions o = stress_options();
    o.element_types = {interface::ModelElement::kShell4};
    o.stress_point_axes = true;
    load(o);
    const auto& e = first_of_type(24);
    std::vector<float> rec = {0, 1, float(e.internal), 1, 24};
    for (std::int32_t p = 1; p <= e.points; ++p)
        for (float v : {10.0f * p, 2.0f + p, 3.0f, 4.0f * p, 5.0f, 6.0f}) rec.push_back(v);
    rec[0] = static_cast<float>(rec.size());
    const auto nw = static_cast<std::int32_t>(rec.size());
    const std::array<std::int32_t, 6> codes = {1, 2, 3, 4, 5, 6};
    // Both switches are needed: one asks for the system axes, the other for the K-factors in the
    // long-term stresses.
    fatigue::run_state().long_term.GlobalSystem = fatigue::logical_word(true);
    fatigue::run_state().long_term.ApplyScf = fatigue::logical_word(true);
    std::vector<float> g(rec.size()), el(rec.size()), un(rec.size());
    std::array<float, 243> axes{};
    std::int32_t type = 0, st = -1;
    TVGLB(true, type, 1, 1, 6, 0, codes, 1100, nw, "STRS-PNT", 1, 0, std::array<float, 3>{1.2f, 1.7f, 2.3f}, rec, g,
          el, un, axes, st);
    ASSERT_EQ(st, 0);
    const std::int32_t nh = e.points / 2;
    for (std::int32_t p = 1; p <= e.points; ++p) {
        auto at = [&](const std::vector<float>& v, std::int32_t comp) { return v[static_cast<std::size_t>(4 + (p - 1) * 6 + comp)]; };
        // The split of the fatigue stresses in the element's system.
        const std::int32_t bottom = p <= nh ? p : p - nh, top = bottom + nh;
        const float a = 10.0f * bottom, b = 10.0f * top, m = (a + b) * 0.5f, d = (b - a) * 0.5f;
        // For that pair a = 10, b = 50, m = 30 and d = 20, so the top is 36 + 34 = 70 and the
        // bottom 36 - 34 = 2.
        EXPECT_FLOAT_EQ(at(el, 1), p == top ? 1.2f * m + 1.7f * d : 1.2f * m - 1.7f * d) << p;
        EXPECT_FLOAT_EQ(at(el, 4), 2.3f * 4.0f * p) << p;
        // Turned: xx and yy change places, xy changes sign.
        EXPECT_FLOAT_EQ(at(un, 1), at(el, 2)) << p;
        // The comparison is with the element record, already checked against the split above, so
        // it covers factors and turning together.
        EXPECT_FLOAT_EQ(at(un, 2), at(el, 1)) << p;
        EXPECT_FLOAT_EQ(at(un, 4), -at(el, 4)) << p;
    }
    fatigue::run_state().long_term.GlobalSystem = fatigue::logical_word(false);
    fatigue::run_state().long_term.ApplyScf = fatigue::logical_word(false);
}

}  // namespace

namespace {

class Chain : public stress_test::StressModel {};

TEST_F(Chain, RecordAsReadThroughBuilderToCornerPoints) {
    load(stress_options());
    // Three shell types and one solid, so that the corner selection is run on different grids.
    for (std::int32_t type : {24, 25, 28, 21}) {
        const auto& e = first_of_type(type);
        const std::vector<float> rec = record(e, std::array<std::int32_t, 6>{1, 2, 3, 4, 5, 6});
        const auto nw = static_cast<std::int32_t>(rec.size());
        std::vector<float> g(rec.size()), el(rec.size()), un(rec.size()), out(rec.size()), hot(6);
        std::array<float, 243> axes{};
        const std::array<std::int32_t, 6> codes = {1, 2, 3, 4, 5, 6};
        // The status starts at -1, so the 0 from the builder must be set by the call; face is in
        // and out and needs a variable.
        std::int32_t t = 0, st = -1, face = 0;
        TVGLB(false, t, 1, 1, 6, 0, codes, 1100, nw, "CORN-PNT", 1, 0, std::array<float, 3>{1, 1, 1}, rec, g, el, un,
              axes, st);
        ASSERT_EQ(st, 0) << type;
        // The builder's global record goes in, not rec: its word 5 is the element type that the
        // extrapolation needs, where rec holds 1. Only the statuses are checked, which shows that
        // the two steps agree on the layout.
        TVCPST(e.internal, 1, 1, 6, 0, "CORN-PNT", 0, face, 1, nw, g, out, hot, st);
        EXPECT_EQ(st, 0) << type;
    }
}

}  // namespace
