// numerics/tests/beam_sections_test.cpp
//
// Beam cross-section properties against textbook formulas for rectangles,
// trapezoids, tubes, I, channel, angle and box sections, and the defined results of
// degenerate (zero) dimensions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "numerics/beam_sections.hpp"

namespace {

using Props = std::vector<float>;
using Routine = void (*)(std::span<const float>, std::span<float>);

// Fills the 16 results with -999 before the call, so that a position the routine leaves unwritten
// can be told from a computed zero.
Props run(Routine routine, std::vector<float> input) {
    Props out(16, -999.0f);
    routine(input, out);
    return out;
}

// Property by its 1-based position.
float p(const Props& out, int position) { return out[static_cast<std::size_t>(position - 1)]; }

// The tolerance is relative to the expected value. For an expected zero the floor of 1e-30 leaves
// almost no margin, which is why zeros are compared with EXPECT_EQ or an absolute EXPECT_NEAR
// instead.
void expect_rel(float value, double expected, double tolerance, const std::string& what) {
    EXPECT_NEAR(value, expected, tolerance * std::max(std::fabs(expected), 1e-30)) << what;
}

TEST(BeamSections, SquareEdgeCaseOfTheBar) {
    // A bar of height 2 and width 1: Iy = 1 * 2^3 / 12 = 2/3 and Iz = 2 * 1^3 / 12 = 1/6. The
    // torsion value 0.45775 is a coefficient of 0.228875 times s t^3 = 2.
    const Props r = run(SPBARM, {2, 1, 1, 1, 1});
    expect_rel(p(r, 1), 2.0, 1e-6, "area");
    expect_rel(p(r, 3), 2.0 / 3.0, 1e-6, "Iy");
    expect_rel(p(r, 4), 1.0 / 6.0, 1e-6, "Iz");
    expect_rel(p(r, 16), 1.0, 1e-6, "zc");
    EXPECT_EQ(p(r, 15), 0.5f);
    expect_rel(p(r, 2), 0.45775, 1e-5, "torsion");
    expect_rel(p(r, 6), 0.4922, 1e-4, "torsion modulus");

    // With unit sides the results are the coefficients themselves: J = 0.141 a^4 and a torsion
    // modulus of 0.208 a^3.
    const Props square = run(SPBARM, {1, 1, 1, 1, 1});
    expect_rel(p(square, 2), 0.141, 1e-6, "square torsion");
    expect_rel(p(square, 6), 0.208, 1e-6, "square torsion modulus");
}

TEST(BeamSections, RectangleMatchesTextbookFormulas) {
    // The two shear factors differ on purpose, so that an exchange of positions 9 and 10 would
    // show: 1.2 * 2/3 * 0.03 = 0.024 against 0.016.
    const float h = 0.3f, b = 0.1f, fy = 1.2f, fz = 0.8f;
    const Props r = run(SPBARM, {h, b, b, fy, fz});
    const double area = h * b;
    expect_rel(p(r, 1), area, 1e-6, "A = b h");
    expect_rel(p(r, 3), b * h * h * h / 12.0, 1e-5, "Iy = b h^3 / 12");
    expect_rel(p(r, 4), h * b * b * b / 12.0, 1e-5, "Iz = h b^3 / 12");
    EXPECT_EQ(p(r, 5), 0.0f);
    expect_rel(p(r, 7), b * h * h / 6.0, 1e-5, "Wy = b h^2 / 6");
    expect_rel(p(r, 8), h * b * b / 6.0, 1e-5, "Wz = h b^2 / 6");
    expect_rel(p(r, 13), b * h * h / 8.0, 1e-5, "Sy = b h^2 / 8");
    expect_rel(p(r, 14), h * b * b / 8.0, 1e-5, "Sz = h b^2 / 8");
    // Shear areas from the peak shear stress 1.5 V / A.
    expect_rel(p(r, 9), fy * 2.0 / 3.0 * area, 1e-5, "shear area y");
    expect_rel(p(r, 10), fz * 2.0 / 3.0 * area, 1e-5, "shear area z");
    // Positions 11 and 12 hold the shear centre relative to the centroid. They coincide in a
    // rectangle, and the small absolute margin allows for rounding.
    EXPECT_NEAR(p(r, 11), 0.0f, 1e-7f);
    EXPECT_NEAR(p(r, 12), 0.0f, 1e-7f);
    expect_rel(p(r, 15), b / 2.0, 1e-6, "y centroid");
    expect_rel(p(r, 16), h / 2.0, 1e-6, "z centroid");
}

TEST(BeamSections, RectangleTorsionFollowsTheTabulatedCoefficients) {
    // J = beta s t^3 with beta of the classical table for side ratios 2, 3, 5, 10.
    struct Case {
        float ratio;
        double beta;
    };
    // The tabulated coefficients have three digits, so 0.229 alone can be off by about 0.2
    // percent. This is why the tolerance is 5e-3 and not the 1e-5 used for closed formulas.
    for (const Case c : {Case{2, 0.229}, Case{3, 0.263}, Case{5, 0.291}, Case{10, 0.312}}) {
        const float t = 0.05f, s = c.ratio * t;
        for (bool upright : {true, false}) {
            // The same rectangle is passed standing and lying. J must not depend on which side is
            // the height, so the routine has to find the shorter side itself before it cubes it.
            const Props r = upright ? run(SPBARM, {s, t, t, 1, 1}) : run(SPBARM, {t, s, s, 1, 1});
            expect_rel(p(r, 2), c.beta * s * t * t * t, 5e-3,
                       "ratio " + std::to_string(c.ratio) + (upright ? " upright" : " flat"));
        }
    }
}

TEST(BeamSections, TrapezoidMatchesTextbookFormulas) {
    // b1 is the bottom width and b2 the top width, as heights count from the bottom: the centroid
    // lies at 2 * (1 + 6) / (3 * 4) = 1.1667, above mid-height because the top is wider.
    const float h = 2.0f, b1 = 1.0f, b2 = 3.0f;
    const Props r = run(SPBARM, {h, b1, b2, 1, 1});
    expect_rel(p(r, 1), h * (b1 + b2) / 2.0, 1e-6, "area");
    expect_rel(p(r, 16), h * (b1 + 2.0 * b2) / (3.0 * (b1 + b2)), 1e-6, "centroid");
    expect_rel(p(r, 3), h * h * h * (b1 * b1 + 4.0 * b1 * b2 + b2 * b2) / (36.0 * (b1 + b2)), 1e-5,
               "Iy");
    expect_rel(p(r, 4), h * (b1 + b2) * (b1 * b1 + b2 * b2) / 48.0, 1e-5, "Iz");
    // The outermost fibre sits at half the wider edge, here b2 / 2 = 1.5, so Wz = 1.6667 / 1.5 =
    // 1.1111. The formula holds for this case because b2 is greater than b1.
    expect_rel(p(r, 8), 2.0 * p(r, 4) / b2, 1e-6, "Wz");
}

TEST(BeamSections, TubeMatchesTextbookFormulas) {
    const float d = 1.0f, t = 0.1f;
    const Props r = run(SPPIPE, {0, d, t, 1, 1});
    // The inner diameter is 0.8, which gives an area of pi * (1 - 0.64) / 4 = 0.28274.
    const double di = d - 2.0 * t;
    const double i = 3.141592653589793 * (std::pow(d, 4) - std::pow(di, 4)) / 64.0;
    EXPECT_FLOAT_EQ(p(r, 1), 0.2827433f);
    expect_rel(p(r, 1), 3.141592653589793 * (d * d - di * di) / 4.0, 1e-6, "area");
    expect_rel(p(r, 3), i, 1e-6, "I");
    // Both axes of a circular section must carry the very same number, so the comparison has no
    // tolerance; the same holds for the two section moduli below.
    EXPECT_EQ(p(r, 3), p(r, 4));
    expect_rel(p(r, 2), 2.0 * i, 1e-6, "J = 2 I");
    expect_rel(p(r, 6), 2.0 * i / (d / 2.0), 1e-6, "torsion modulus");
    expect_rel(p(r, 7), i / (d / 2.0), 1e-6, "W");
    EXPECT_EQ(p(r, 7), p(r, 8));
    // First moment of the half ring about the diameter: (1 - 0.512) / 12 = 0.040667. The shear
    // area divides by it and uses the width 2 t, as the neutral axis cuts the wall twice.
    const double q = (std::pow(d, 3) - std::pow(di, 3)) / 12.0;
    expect_rel(p(r, 13), q, 1e-6, "static moment");
    expect_rel(p(r, 9), i * 2.0 * t / q, 1e-6, "shear area");
    EXPECT_EQ(p(r, 11), 0.0f);
    EXPECT_EQ(p(r, 12), 0.0f);
    // Positions 15 and 16 are not written.
    EXPECT_EQ(p(r, 15), -999.0f);
    EXPECT_EQ(p(r, 16), -999.0f);
    // A thin tube has about half its area as shear area.
    const Props thin = run(SPPIPE, {0, 1.0f, 0.005f, 1, 1});
    // With mean radius r the thin ring has I = pi r^3 t and a first moment of 2 r^2 t, so I * 2 t
    // / q = pi r t, half of the area 2 pi r t. The 1 percent covers the finite wall.
    expect_rel(p(thin, 9), p(thin, 1) / 2.0, 1e-2, "thin tube shear area");
}

TEST(BeamSections, SymmetricISectionMatchesTextbookFormulas) {
    const float hh = 0.5f, tw = 0.01f, b = 0.2f, tf = 0.02f;
    const double hw = hh - 2.0 * tf;
    const Props r = run(SPIORH, {hh, tw, b, tf, b, tf, 1, 1});
    expect_rel(p(r, 1), 2.0 * b * tf + tw * hw, 1e-6, "area");
    expect_rel(p(r, 16), hh / 2.0, 1e-6, "centroid");
    // The enclosing rectangle less the two voids beside the web. This short form holds only while
    // both flanges are equal, since all rectangles must then share the same centre line.
    const double iy = (b * std::pow(hh, 3) - (b - tw) * std::pow(hw, 3)) / 12.0;
    expect_rel(p(r, 3), iy, 1e-5, "Iy = (b H^3 - (b - tw) hw^3) / 12");
    expect_rel(p(r, 4), (2.0 * tf * std::pow(b, 3) + hw * std::pow(tw, 3)) / 12.0, 1e-5, "Iz");
    expect_rel(p(r, 7), 2.0 * iy / hh, 1e-5, "Wy");
    // The flange acts at (hh - tf) / 2 from the centre. The upper half of the web has the area tw
    // * hw / 2 and the lever hw / 4, which gives the term with the divisor 8.
    expect_rel(p(r, 13), b * tf * (hh - tf) / 2.0 + tw * hw * hw / 8.0, 1e-5, "Sy of half section");
    expect_rel(p(r, 10), iy * tw / p(r, 13), 1e-5, "shear area z");
    EXPECT_NEAR(p(r, 12), 0.0f, 1e-6f);  // shear centre at the centroid
    // Unequal thicknesses: 1.3 times the sum of b t^3 / 3.
    expect_rel(p(r, 2), 1.3 * (2.0 * b * std::pow(tf, 3) + std::pow(tw, 3) * hw) / 3.0, 1e-5, "J");
    // The divisor is the greatest wall thickness, here the flange's 0.02 and not the web's 0.01.
    expect_rel(p(r, 6), p(r, 2) / tf, 1e-6, "torsion modulus");

    // Equal thicknesses use the factor 1.2 without the 1.3 multiplier.
    const float t = 0.015f;
    const Props e = run(SPIORH, {hh, t, b, t, b, t, 1, 1});
    // All walls share t, so t^3 / 3 multiplies a single length: 0.4 of flanges + 0.47 of web -
    // 0.018 = 0.852.
    expect_rel(p(e, 2), std::pow(t, 3) * (2.0 * b + (hh - 2.0 * t) - 1.2 * t) / 3.0, 1e-5, "J equal");
}

TEST(BeamSections, UnequalFlangesShearCentreWeighsTheFlanges) {
    // The top flange comes first in the input, then the bottom one. The heavier bottom flange
    // pulls the centroid down to about 0.211, well below the mid-height of 0.3.
    const float hh = 0.6f, tw = 0.012f, bt = 0.15f, tt = 0.015f, bb = 0.3f, tb = 0.025f;
    const Props r = run(SPIORH, {hh, tw, bt, tt, bb, tb, 1, 1});
    const double hw = hh - tt - tb;
    const double area = bt * tt + bb * tb + tw * hw;
    const double zc = (bt * tt * (hh - tt / 2.0) + bb * tb * tb / 2.0 + tw * hw * (tb + hw / 2.0)) / area;
    expect_rel(p(r, 16), zc, 1e-5, "centroid from the bottom");
    // Each flange counts by its own stiffness t b^3 / 12; the common 1/12 cancels in the quotient.
    // The bottom flange has 6.75e-4 against 5.06e-5, so the shear centre falls to about 0.053 and
    // position 12 is negative, near -0.158.
    const double itop = tt * std::pow(bt, 3), ibot = tb * std::pow(bb, 3);
    const double zs = (itop * (hh - tt / 2.0) + ibot * tb / 2.0) / (itop + ibot);
    EXPECT_NEAR(p(r, 12), zs - zc, 1e-6) << "shear centre from the centroid";
    // Parallel-axis sum of the three rectangles.
    const double iy = bt * std::pow(tt, 3) / 12.0 + bt * tt * std::pow(hh - tt / 2.0 - zc, 2) +
                      tw * std::pow(hw, 3) / 12.0 + tw * hw * std::pow(tb + hw / 2.0 - zc, 2) +
                      bb * std::pow(tb, 3) / 12.0 + bb * tb * std::pow(zc - tb / 2.0, 2);
    expect_rel(p(r, 3), iy, 1e-5, "Iy");
    // The greater edge distance governs and gives the smaller modulus. Here that is the top edge,
    // 0.6 - 0.211 = 0.389.
    expect_rel(p(r, 7), iy / std::max(zc, hh - zc), 1e-5, "smallest Wy");

    // The unsymmetric I routine with centred flanges gives the same section.
    const Props u = run(SPUSYI, {hh, tw, bt, bt / 2, tt, bb, bb / 2, tb, 1, 1});
    // Each flange of SPUSYI has one more input than in SPIORH, the distance from the web centre
    // line to its edge on the positive y side. Half the width centres the flange.
    expect_rel(p(u, 1), area, 1e-6, "SPUSYI area");
    expect_rel(p(u, 3), iy, 1e-5, "SPUSYI Iy");
    expect_rel(p(u, 4), p(r, 4), 1e-5, "SPUSYI Iz");
    EXPECT_NEAR(p(u, 5), 0.0f, 1e-9f);
    EXPECT_NEAR(p(u, 11), 0.0f, 1e-6f);
    // The shear centre is compared between the two routines with an absolute margin of 2e-4, wider
    // than the 1e-6 that SPIORH must keep against the formula above.
    EXPECT_NEAR(p(u, 12), p(r, 12), 2e-4f);
    // The y centroid counts from the negative edge of the bottom flange, so a centred section
    // gives half of the bottom width.
    expect_rel(p(u, 15), bb / 2.0, 1e-6, "SPUSYI y centroid");
}

TEST(BeamSections, UnsymmetricIWithOffsetFlangeHasAProductOfInertia) {
    // Top flange entirely on the positive side: the centroid moves to positive y and
    // the product of inertia follows from the rectangles.
    const float hh = 0.4f, tw = 0.01f, bt = 0.1f, ct = 0.1f, tt = 0.02f, bb = 0.1f, cb = 0.05f, tb = 0.02f;
    const Props r = run(SPUSYI, {hh, tw, bt, ct, tt, bb, cb, tb, 1, 1});
    const double hw = hh - tt - tb;
    const double at = bt * tt, ab = bb * tb, aw = tw * hw, area = at + ab + aw;
    // Coordinates here start at the web centre line, so yt = 0.1 - 0.05 = 0.05 and both yb and yw
    // are zero.
    const double yt = ct - bt / 2.0, yb = cb - bb / 2.0, yw = 0.0;
    const double zt = hh - tt / 2.0, zb = tb / 2.0, zw = tb + hw / 2.0;
    const double yc = (at * yt + ab * yb + aw * yw) / area;
    const double zc = (at * zt + ab * zb + aw * zw) / area;
    // The equal flange areas put zc at 0.2, the centre of the web, so the web term drops out. The
    // flanges leave 0.002 * 0.19 * (0.03684 + 0.01316) = 1.9e-5.
    const double iyz = at * (yt - yc) * (zt - zc) + ab * (yb - yc) * (zb - zc) + aw * (yw - yc) * (zw - zc);
    expect_rel(p(r, 16), zc, 1e-5, "zc");
    // Moves the origin from the web centre line to the bottom flange edge at cb - bb = -0.05:
    // 0.01316 + 0.05 = 0.06316.
    expect_rel(p(r, 15), bb + yc - cb, 1e-5, "y centroid from the bottom flange edge");
    expect_rel(p(r, 5), iyz, 1e-4, "Iyz");
    EXPECT_NE(p(r, 5), 0.0f);
    const double iz = at * std::pow(yt - yc, 2) + bt * bt * bt * tt / 12.0 + ab * std::pow(yb - yc, 2) +
                      bb * bb * bb * tb / 12.0 + aw * yc * yc + tw * tw * tw * hw / 12.0;
    expect_rel(p(r, 4), iz, 1e-5, "Iz");
    // Equal thicknesses take the factor 2.6 form.
    const Props e = run(SPUSYI, {hh, 0.02f, bt, ct, 0.02f, bb, cb, 0.02f, 1, 1});
    // The wall length 0.1 + 0.36 + 0.1 is shortened by 2.6 * 0.02 = 0.052 to 0.508, then
    // multiplied by t^3 / 3.
    expect_rel(p(e, 2), (bt + (hh - 0.04) + bb - 2.6 * 0.02) * std::pow(0.02, 3) / 3.0, 1e-5, "J equal");
}

TEST(BeamSections, ChannelMatchesTextbookFormulas) {
    const float hh = 0.3f, tw = 0.008f, bf = 0.09f, tf = 0.012f;
    const double hw = hh - 2.0 * tf;
    const Props r = run(SPCHAN, {hh, tw, bf, tf, 1, 1, 0, 0});
    const double area = 2.0 * bf * tf + hw * tw;
    expect_rel(p(r, 1), area, 1e-6, "area");
    // The flanges take the full width bf including the web corners, so the web counts only over
    // the clear height hw and no area is counted twice. The result is about 0.02428.
    const double yc = (2.0 * bf * tf * bf / 2.0 + hw * tw * tw / 2.0) / area;
    expect_rel(p(r, 15), yc, 1e-5, "centroid from the back of the web");
    expect_rel(p(r, 3), (bf * std::pow(hh, 3) - (bf - tw) * std::pow(hw, 3)) / 12.0, 1e-5, "Iy");
    expect_rel(p(r, 16), hh / 2.0, 1e-6, "z centroid");
    // Shear centre behind the web centre line at e = 3 b'^2 tf / (6 b' tf + h' tw).
    const double bp = bf - tw / 2.0, hp = hh - tf;
    const double e = 3.0 * bp * bp * tf / (6.0 * bp * tf + hp * tw);
    // Two distances add up: from the centroid to the web centre line, 0.02028, and from there
    // outwards e = 0.03134. The sign is left to the mirror test, so only the size is compared
    // here.
    expect_rel(std::fabs(p(r, 11)), (yc - tw / 2.0) + e, 1e-5, "shear centre from the centroid");
    EXPECT_EQ(p(r, 12), 0.0f);
}

TEST(BeamSections, MirrorFlagTurnsTheSignsAndTheCentroidSide) {
    const Props plain = run(SPCHAN, {0.3f, 0.008f, 0.09f, 0.012f, 1, 1, 0, 0});
    // The eighth input is the only difference between the two channels, and it turns the section
    // over in y.
    const Props mirrored = run(SPCHAN, {0.3f, 0.008f, 0.09f, 0.012f, 1, 1, 0, 1});
    EXPECT_EQ(p(plain, 11), -p(mirrored, 11));
    EXPECT_LT(p(plain, 11), 0.0f);
    // The reference edge stays on the same side while the section turns, so the two centroid
    // distances add up to the flange width: 0.02428 + 0.06572 = 0.09.
    expect_rel(p(mirrored, 15), 0.09 - p(plain, 15), 1e-5, "channel y centroid mirrored");

    const Props lp = run(SPLSEC, {0.1f, 0.01f, 0.1f, 0.01f, 1, 1, 0, 0});
    // For the angle the mirror flag is the seventh input and the root radius the eighth, so the
    // flag sits one place earlier than in the channel.
    const Props lm = run(SPLSEC, {0.1f, 0.01f, 0.1f, 0.01f, 1, 1, 1, 0});
    // Mirroring in y changes the sign of each product y z but not its size, so Iyz must be the
    // exact opposite.
    EXPECT_EQ(p(lp, 5), -p(lm, 5));
    EXPECT_NE(p(lp, 5), 0.0f);
    EXPECT_EQ(p(lp, 11), -p(lm, 11));
    expect_rel(p(lm, 15), 0.1 - p(lp, 15), 1e-5, "angle y centroid mirrored");
}

TEST(BeamSections, AngleMatchesTheRectangleDecomposition) {
    // L 100 x 100 x 10 without root radius: a web of tw x (H - tf) on a flange bf x tf.
    const float hh = 0.1f, tw = 0.01f, bf = 0.1f, tf = 0.01f;
    const Props r = run(SPLSEC, {hh, tw, bf, tf, 1, 1, 0, 0});
    const double h = hh - tf;
    const double af = bf * tf, aw = tw * h, area = af + aw;
    // The flange covers the whole width and the web starts above it, so the corner belongs to the
    // flange alone: (0.001 * 0.05 + 0.0009 * 0.005) / 0.0019 = 0.028684.
    const double yc = (af * bf / 2.0 + aw * tw / 2.0) / area;
    const double zc = (af * tf / 2.0 + aw * (tf + h / 2.0)) / area;
    expect_rel(p(r, 1), area, 1e-6, "area");
    expect_rel(p(r, 15), yc, 1e-5, "y centroid (28.68 mm)");
    expect_rel(p(r, 16), zc, 1e-5, "z centroid");
    const double iy = bf * tf * tf * tf / 12.0 + af * std::pow(tf / 2.0 - zc, 2) + tw * h * h * h / 12.0 +
                      aw * std::pow(tf + h / 2.0 - zc, 2);
    const double iz = tf * bf * bf * bf / 12.0 + af * std::pow(bf / 2.0 - yc, 2) + h * tw * tw * tw / 12.0 +
                      aw * std::pow(tw / 2.0 - yc, 2);
    // Both legs have their centres in quadrants of opposite signs about the centroid, so both
    // terms are negative and add to about -1.066e-6.
    const double iyz = af * (bf / 2.0 - yc) * (tf / 2.0 - zc) + aw * (tw / 2.0 - yc) * (tf + h / 2.0 - zc);
    expect_rel(p(r, 3), iy, 1e-5, "Iy");
    expect_rel(p(r, 4), iz, 1e-5, "Iz");
    expect_rel(p(r, 5), iyz, 1e-4, "Iyz");
    expect_rel(p(r, 7), iy / std::max(zc, hh - zc), 1e-5, "Wy");
    // The root fillet adds (1 - pi/4) r^2.
    const Props fillet = run(SPLSEC, {hh, tw, bf, tf, 1, 1, 0, 0.012f});
    // The fillet adds only 3.09e-5 to an area of 0.0019. Subtracting two nearly equal floats loses
    // leading digits, hence the tolerance of 1e-3.
    expect_rel(p(fillet, 1) - p(r, 1), (1.0 - 3.141592653589793 / 4.0) * 0.012 * 0.012, 1e-3, "fillet");
}

TEST(BeamSections, BoxMatchesTextbookFormulas) {
    const float hh = 0.4f, tw = 0.01f, t = 0.015f, bw = 0.3f;
    const Props r = run(SPBOX, {hh, tw, t, t, bw, 1, 1});
    const double hw = hh - 2.0 * t;
    expect_rel(p(r, 1), 2.0 * bw * t + 2.0 * tw * hw, 1e-6, "area");
    expect_rel(p(r, 16), hh / 2.0, 1e-6, "centroid");
    // Outer rectangle less the inner cell. The subtraction needs both on the same centre, which
    // the equal top and bottom thickness t ensures.
    expect_rel(p(r, 3), (bw * std::pow(hh, 3) - (bw - 2.0 * tw) * std::pow(hw, 3)) / 12.0, 1e-5, "Iy");
    expect_rel(p(r, 4), (hh * std::pow(bw, 3) - hw * std::pow(bw - 2.0 * tw, 3)) / 12.0, 1e-5, "Iz");
    // Bredt: J = 4 Am^2 / (sum of s / t) over the mid-line.
    const double hm = hh - t, bm = bw - tw;
    // The enclosed area is taken between wall centres, 0.385 * 0.29 = 0.11165. The sum of s / t is
    // 38.67 + 77 = 115.67, and J comes to about 4.311e-4.
    expect_rel(p(r, 2), 4.0 * hm * hm * bm * bm / (2.0 * bm / t + 2.0 * hm / tw), 1e-5, "J");
    expect_rel(p(r, 8), 2.0 * p(r, 4) / bw, 1e-6, "Wz");
    EXPECT_NEAR(p(r, 12), 0.0f, 1e-6f);
    EXPECT_EQ(p(r, 11), 0.0f);
}

TEST(BeamSections, ZeroDimensionsGiveDefinedResults) {
    struct Section {
        const char* name;
        Routine routine;
        std::vector<float> input;
        // Number of leading positions the routine writes. SPPIPE has 14, because its last two keep
        // the -999 and would fail the comparison with zero below.
        int filled;
    };
    const std::vector<Section> sections = {
        {"SPBARM", SPBARM, {2, 1, 1.5f, 1, 1}, 16},
        {"SPUSYI", SPUSYI, {0.4f, 0.01f, 0.1f, 0.06f, 0.02f, 0.12f, 0.05f, 0.02f, 1, 1}, 16},
        {"SPPIPE", SPPIPE, {0, 1, 0.1f, 1, 1}, 14},
        {"SPLSEC", SPLSEC, {0.1f, 0.01f, 0.08f, 0.012f, 1, 1, 0, 0.01f}, 16},
        {"SPIORH", SPIORH, {0.5f, 0.01f, 0.2f, 0.02f, 0.25f, 0.03f, 1, 1}, 16},
        {"SPCHAN", SPCHAN, {0.3f, 0.008f, 0.09f, 0.012f, 1, 1, 0, 1}, 16},
        {"SPBOX", SPBOX, {0.4f, 0.01f, 0.015f, 0.02f, 0.3f, 1, 1}, 16},
    };
    for (const Section& s : sections) {
        // The all-zero input must stay first, as inputs[0] is used again below. One copy of the
        // valid section follows for each input with just that entry set to zero, so SPBARM with
        // five inputs runs six sets.
        std::vector<std::vector<float>> inputs = {std::vector<float>(s.input.size(), 0.0f)};
        for (std::size_t i = 0; i < s.input.size(); ++i) {
            inputs.push_back(s.input);
            inputs.back()[i] = 0.0f;
        }
        for (std::size_t k = 0; k < inputs.size(); ++k) {
            const Props r = run(s.routine, inputs[k]);
            // A division by a vanished area, thickness or inertia would show up here as an
            // infinity or a NaN.
            for (int pos = 1; pos <= s.filled; ++pos)
                EXPECT_TRUE(std::isfinite(p(r, pos))) << s.name << " input set " << k << " position " << pos;
        }
        // All dimensions zero: nothing but zeros.
        const Props zero = run(s.routine, inputs[0]);
        for (int pos = 1; pos <= s.filled; ++pos) EXPECT_EQ(p(zero, pos), 0.0f) << s.name << " " << pos;
    }
}

}  // namespace
