// numerics/beam_sections.cpp
//
// Beam cross-section properties of the bar, unsymmetric I, tube, angle, I or H,
// channel and box sections. All arithmetic is single precision.
#include "numerics/beam_sections.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// 1-based view of the input array.
class Input {
public:
    explicit Input(std::span<const float> v) : v_(v) {}
    // in(1) reads element 0. Nothing checks the range, so the caller's span must reach the highest
    // position a routine reads, for example 10 in SPUSYI.
    float operator()(int i) const { return v_[static_cast<std::size_t>(i - 1)]; }

private:
    std::span<const float> v_;
};

// 1-based access to the output array; positions left undefined by degenerate
// dimensions (NaN or infinite) become 0 when the results are settled.
class Output {
public:
    explicit Output(std::span<float> v) : v_(v) {}
    float& operator()(int i) { return v_[static_cast<std::size_t>(i - 1)]; }
    // Must run after the last assignment, because it repairs the first count positions in place.
    // The caller's span needs room for that many values: 14 in SPPIPE, 16 in the other sections.
    void settle(int count) {
        for (int i = 1; i <= count; ++i) {
            float& p = (*this)(i);
            // Catches x/0 as well as 0/0. The test relies on IEEE arithmetic; compiler options
            // that assume finite math may fold it away and let NaN through.
            if (!std::isfinite(p)) p = 0.0f;
        }
    }

private:
    std::span<float> v_;
};

float sq(float x) { return x * x; }
float cube(float x) { return x * x * x; }

}  // namespace

// Treats the trapezoid as a rectangle of width b1 plus two side triangles of base f, with heights
// measured from the b1 edge. For h = 6, b1 = 2, b2 = 4: f = 1, zc = (4/3 + 2) * 6 / 6 = 3.33 and
// the area is 18.
void SPBARM(std::span<const float> input, std::span<float> output) {
    const Input in(input);
    Output out(output);
    const float h = in(1), b1 = in(2), b2 = in(3), fy = in(4), fz = in(5);

    // Negative when b2 < b1; the triangle terms below then take material away from the rectangle
    // instead of adding it.
    const float f = (b2 - b1) / 2.0f;
    const float zc = (4.0f * f / 3.0f + b1) * h / (b1 + b2);
    // Half the width at centroid height. From it we becomes the width of an equivalent rectangle
    // for torsion, reduced for the slant of the sides and equal to b1 when b1 = b2.
    const float bc = b2 / 2.0f - (h - zc) * f / h;
    const float we = 2.0f * bc * sq(h) / (sq(h) + sq(f));

    out(1) = h * (b1 + b2) / 2.0f;
    const float iy = (sq(h / 2.0f - zc) * b1 + sq(2.0f * h / 3.0f - zc) * f) * h +
                     b1 * cube(h) / 12.0f + 2.0f * f * cube(h) / 36.0f;
    const float iz = cube(b1) * h / 12.0f + cube(f) * h / 18.0f + h * f * sq(f / 3.0f + b1 / 2.0f);
    out(3) = iy;
    out(4) = iz;

    // Near-squares may miss this exact comparison without a jump in the result: at q = 1 the
    // general branch gives c1 = (1 - 0.63 + 0.052) / 3 = 0.1407, close to 0.141. For thin strips
    // c1 tends to 1/3.
    if (h == we) {
        out(2) = 0.141f * sq(sq(h));
        out(6) = 0.208f * cube(h);
    } else {
        const float s = std::max(h, we);
        const float t = std::min(h, we);
        const float q = s / t;
        const float c1 = (1.0f - 0.63f / q + 0.052f / (sq(sq(q)) * q)) / 3.0f;
        const float c2 = c1 / (1.0f - 0.63f / (cube(q) + 1.0f));
        out(2) = c1 * s * cube(t);
        out(6) = c2 * s * sq(t);
    }

    out(5) = 0.0f;
    out(7) = iy / std::max(zc, h - zc);
    out(8) = 2.0f * iz / std::max(b1, b2);
    const float sz = (sq(b1) / 8.0f + f * (b1 / 4.0f + f / 6.0f)) * h;
    const float sy = b1 * sq(zc) / 2.0f + sq(zc) * (bc - b1 / 2.0f) / 3.0f;
    out(14) = sz;
    out(13) = sy;
    // Shear area is inertia times cut width over static moment, times the factor. A rectangle with
    // h = 6 and b1 = b2 = 2 has iz = 4 and sz = 3, so fy = 1 gives 6 * 4 / 3 = 8, two thirds of
    // the area 12.
    out(9) = h * iz * fy / sz;
    out(10) = 2.0f * bc * iy * fz / sy;
    out(11) = 0.0f;
    out(12) = 0.354f * h * (b2 - b1) / (b1 + b2) + h / 2.0f - zc;
    out(15) = b1 / 2.0f;
    out(16) = zc;
    out.settle(16);
}

void SPUSYI(std::span<const float> input, std::span<float> output) {
    const Input in(input);
    Output out(output);
    const float hh = in(1), tw = in(2), bt = in(3), ct = in(4), tt = in(5);
    const float bb = in(6), cb = in(7), tb = in(8), fy = in(9), fz = in(10);

    const float hw = hh - tt - tb;
    const float at = bt * tt;
    const float ab = bb * tb;
    const float aw = tw * hw;
    const float area = at + ab + aw;
    out(1) = area;
    const float zc = (ab * tb / 2.0f + aw * (hw / 2.0f + tb) + at * (hh - tt / 2.0f)) / area;
    const float zt = hh - tt - zc;
    // y is measured from the web centre line, so the web adds no moment here. A flange with bt =
    // 10 and ct = 7 has its middle at y = 7 - 5 = 2.
    const float yc = ((cb - bb / 2.0f) * ab + (ct - bt / 2.0f) * at) / area;
    const float ya = std::fabs(yc);
    // Negative while the centroid lies within the web thickness, for example 0.4 - 1 = -0.6 for yc
    // = 0.4 and tw = 2; otherwise the clearance beyond the web face.
    const float ym = ya - tw / 2.0f;

    const bool equal = tt == tw && tw == tb;
    float j = 0.0f;
    if (equal) {
        const float t = tt;
        j = (bt + hw + bb - 2.6f * t) * cube(t) / 3.0f;
        out(6) = j / t;
    } else {
        j = 1.1f * (cube(tt) * bt + cube(tw) * hw + cube(tb) * bb) / 3.0f;
        out(6) = j / std::max({tt, tw, tb});
    }
    out(2) = j;

    const float iy = (cube(tt) * bt + cube(hw) * tw + cube(tb) * bb) / 12.0f +
                     sq(hh - zc - tt / 2.0f) * at + sq(zc - tb / 2.0f) * ab +
                     sq(hw / 2.0f + tb - zc) * aw;
    const float iz = sq(yc) * aw + (cube(bt) * tt + cube(tw) * hw + cube(bb) * tb) / 12.0f +
                     sq(yc - ct + bt / 2.0f) * at + sq(yc - cb + bb / 2.0f) * ab;
    // The y factors are written as centroid minus part and the z factors as part minus centroid,
    // so the leading minus restores the usual sign of the product of inertia. The parts are
    // rectangles parallel to the axes and have no product term of their own.
    const float iyz = -((yc - ct + bt / 2.0f) * at * (zt + tt / 2.0f) +
                        yc * aw * (hw / 2.0f + tb - zc) +
                        ab * (tb / 2.0f - zc) * (yc - cb + bb / 2.0f));
    out(3) = iy;
    out(4) = iz;
    out(5) = iyz;
    out(7) = std::min(iy / (hh - zc), iy / zc);
    // The extreme fibre on either side may belong to either flange, hence the larger projection on
    // each side, shifted by yc to be measured from the centroid.
    out(8) = std::min(iz / (std::max(ct, cb) - yc), iz / (std::max(bt - ct, bb - cb) + yc));

    const float sy = at * (zt + tt / 2.0f) + sq(zt) * tw / 2.0f;
    float sz = (sq(ct - yc) * tt + sq(cb - yc) * tb) / 2.0f;
    if (ym < 0.0f) {
        sz = sz + hw * sq(ym) / 2.0f;
    } else if (yc < 0.0f) {
        sz = sz + aw * ym;
    }
    out(13) = sy;
    out(14) = sz;
    // A cut along the z axis direction passes through both flanges, so their thicknesses add up;
    // the cut for shear along z passes through the web alone.
    out(9) = iz * (tt + tb) * fy / sz;
    out(10) = iy * tw * fz / sy;

    // Shear centre.
    const float d = hh - (tt + tb) / 2.0f;
    const float det = iy * iz - sq(iyz);
    // Both branches equal ct - yc, the distance from the centroid to the flange's positive tip: ct
    // = 5 gives 6 for yc = -1 and 4 for yc = 1. The next line does the same for the bottom flange.
    const float pt = yc < 0.0f ? ct + ya : ct - ya;
    const float pb = yc < 0.0f ? cb + ya : cb - ya;
    out(11) = tb * (d / 2.0f) / det *
                  (((cube(cb) + cube(bb - cb)) / 3.0f - pb * sq(cb) - (bb - pb) * sq(bb - cb)) * iyz -
                   (zc - tb / 2.0f) * iz * (sq(cb) - sq(bb - cb))) -
              yc;
    // Starts at the mid-plane of the bottom flange and moves up. When both flanges are centred on
    // the web, iyz = 0 and the shift reduces to d times the top flange's share of iz, tt * bt**3 /
    // 12 / iz.
    out(12) = (tb / 2.0f - zc) -
              tt * (d / 2.0f) / det *
                  (((cube(ct) + cube(bt - ct)) / 3.0f - pt * sq(ct) - (bt - pt) * sq(bt - ct)) * iy +
                   (zt + tt / 2.0f) * iyz * (sq(ct) - sq(bt - ct)));
    out(15) = bb + yc - cb;
    out(16) = zc;
    out.settle(16);
}

// Takes the second moment as half the polar one, by symmetry. Positions 15 and 16 are neither
// written nor settled, so they keep whatever the caller had there.
void SPPIPE(std::span<const float> input, std::span<float> output) {
    const Input in(input);
    Output out(output);
    constexpr float kPi = 3.1415927f;
    const float dd = in(2), t = in(3), fy = in(4), fz = in(5);

    const float di = dd - 2.0f * t;
    out(1) = kPi * t * (dd - t);
    const float j = kPi * (sq(sq(dd)) - sq(sq(di))) / 32.0f;
    out(2) = j;
    out(3) = j / 2.0f;
    out(4) = j / 2.0f;
    out(5) = 0.0f;
    out(6) = j / (dd / 2.0f);
    out(7) = (j / 2.0f) / (dd / 2.0f);
    out(8) = out(7);
    const float s = (cube(dd) - cube(di)) / 12.0f;
    // The cut crosses two walls, hence 2 t. For D = 10 and t = 1: j / 2 = 289.8, s = (1000 - 512)
    // / 12 = 40.67 and k = 14.25, about half of the area 28.27.
    const float k = 2.0f * (j / 2.0f) * t / s;
    out(9) = fy * k;
    out(10) = fz * k;
    out(11) = 0.0f;
    out(12) = 0.0f;
    out(13) = s;
    out(14) = s;
    out.settle(14);
}

void SPLSEC(std::span<const float> input, std::span<float> output) {
    const Input in(input);
    Output out(output);
    const float hh = in(1), tw = in(2), bf = in(3), tf = in(4), fy = in(5), fz = in(6);
    const bool mirrored = in(7) >= 0.5f;
    const float r = in(8);

    const float h = hh - tf;
    const float af = bf * tf;
    const float area = tw * h + af + 0.21460181f * sq(r);  // the root fillet, (1 - pi/4) r**2
    out(1) = area;
    // yc is measured from the outer face of the vertical leg and zc from the outer face of the
    // flange. The fillet enters both through the area alone.
    const float yc = (h * sq(tw) + tf * sq(bf)) / (2.0f * area);
    const float zc = (h * (h / 2.0f + tf) * tw + af * tf / 2.0f) / area;
    const float zt = hh - zc;

    // Diameter of the circle inscribed at the root.
    const float d = 6.0f * r + 2.0f * (tw + tf - std::sqrt(4.0f * r * (2.0f * r + tw + tf) +
                                                           2.0f * tw * tf));
    // The thicker leg takes its full length and the other one the remainder, so the corner is
    // counted once. With equal thicknesses the vertical leg is the full one: tL = hh and tM = bf -
    // tw.
    const bool flange_thicker = tf > tw;
    const float tT = flange_thicker ? tf : tw;
    const float tL = flange_thicker ? bf : hh;
    const float tU = flange_thicker ? tw : tf;
    const float tM = flange_thicker ? h : bf - tw;
    const float alpha = (0.076f * r / tT + 0.07f) * tU / tT;
    // Two strips, each shortened for its end effects, plus a junction term in d**4. With r = 0 and
    // tw = tf = 1, d = 2 * (2 - sqrt(2)) = 1.17 and alpha = 0.07.
    const float j = cube(tT) * (tL - 0.63f * tT * (1.0f - sq(sq(tT / tL)) / 12.0f)) / 3.0f +
                    cube(tU) * (tM - 0.315f * tU * (1.0f - sq(sq(tU / tM)) / 192.0f)) / 3.0f +
                    alpha * sq(sq(d));
    out(2) = j;
    out(6) = j / d;

    const float iy = (cube(h) * tw + cube(tf) * bf) / 12.0f + sq(h / 2.0f + tf - zc) * tw * h +
                     sq(zc - tf / 2.0f) * af;
    const float iz = (h * cube(tw) + cube(bf) * tf) / 12.0f + tw * h * sq(yc - tw / 2.0f) +
                     af * sq(bf / 2.0f - yc);
    out(3) = iy;
    out(4) = iz;
    out(7) = iy / std::max(zc, hh - zc);
    out(8) = iz / std::max(yc, bf - yc);

    const float sy = sq(zt) * tw / 2.0f;
    const float sz = sq(bf - yc) * tf / 2.0f;
    out(13) = sy;
    out(14) = sz;
    out(9) = tf * iz * fy / sz;
    out(10) = tw * iy * fz / sy;

    // Each leg contributes its thickness times its fixed distance from one axis times the integral
    // along the other. Here h - zt equals zc - tf, the distance from the centroid down to the top
    // of the flange.
    const float iyz = (tf * (zc - tf / 2.0f) * (sq(yc) - sq(bf - yc)) -
                       tw * (yc - tw / 2.0f) * (sq(zt) - sq(h - zt))) /
                      2.0f;
    // Mirroring reverses y, so it touches positions 5, 11 and 15 and nothing else. The shear
    // centre is put where the mid-planes of the two legs cross.
    out(5) = mirrored ? -iyz : iyz;
    out(11) = mirrored ? yc - tw / 2.0f : -(yc - tw / 2.0f);
    out(12) = tf / 2.0f - zc;
    out(15) = mirrored ? bf - yc : yc;
    out(16) = zc;
    out.settle(16);
}

void SPIORH(std::span<const float> input, std::span<float> output) {
    const Input in(input);
    Output out(output);
    const float hh = in(1), tw = in(2), bt = in(3), tt = in(4), bb = in(5), tb = in(6);
    const float fy = in(7), fz = in(8);

    const float hw = hh - tt - tb;
    const float at = bt * tt;
    const float ab = bb * tb;
    const float area = tw * hw + at + ab;
    out(1) = area;
    // Measured from the bottom face, which is also the reference for the shear-centre height
    // below.
    const float zc = ((hh - tt / 2.0f) * at + tw * hw * (hw / 2.0f + tb) + ab * tb / 2.0f) / area;

    const float iy = bt * cube(tt) / 12.0f + sq(hh - tt / 2.0f - zc) * at + cube(hw) * tw / 12.0f +
                     tw * hw * sq(hw / 2.0f + tb - zc) + cube(tb) * bb / 12.0f +
                     sq(zc - tb / 2.0f) * ab;
    const float iz = (cube(tw) * hw + tb * cube(bb) + tt * cube(bt)) / 12.0f;
    out(3) = iy;
    out(4) = iz;

    const bool equal = tt == tw && tw == tb;
    float j = 0.0f;
    if (equal) {
        const float t = tt;
        j = cube(t) * (bt + hw + bb - 1.2f * t) / 3.0f;
        out(6) = j / t;
    } else {
        j = 1.3f * (bt * cube(tt) + cube(tw) * hw + cube(tb) * bb) / 3.0f;
        out(6) = j / std::max({tt, tw, tb});
    }
    out(2) = j;

    out(5) = 0.0f;
    out(7) = std::min(iy / zc, iy / (hh - zc));
    out(8) = 2.0f * iz / std::max(bb, bt);
    const float sz = (sq(bt) * tt + sq(bb) * tb + sq(tw) * hw) / 8.0f;
    // Static moments of the parts below and above the centroid, averaged; the two are equal in
    // exact arithmetic.
    const float sy = ((sq(zc - tb) + sq(hw - zc + tb)) * tw / 2.0f + ab * (zc - tb / 2.0f) +
                      at * (hh - tt / 2.0f - zc)) /
                     2.0f;
    out(14) = sz;
    out(13) = sy;
    out(9) = (tb + tt) * iz * fy / sz;
    out(10) = tw * iy * fz / sy;
    out(11) = 0.0f;
    // Mean height of the flange mid-planes weighted by t * b**3, less zc. With hh = 10, tt = tb =
    // 1, bt = 4 and bb = 2 the weights are 64 and 8, giving (608 + 4) / 72 = 8.5 from the bottom
    // face.
    out(12) = (tt * (hh - tt / 2.0f) * cube(bt) + cube(bb) * sq(tb) / 2.0f) /
                  (tt * cube(bt) + tb * cube(bb)) -
              zc;
    out(15) = bb / 2.0f;
    out(16) = zc;
    out.settle(16);
}

void SPCHAN(std::span<const float> input, std::span<float> output) {
    const Input in(input);
    Output out(output);
    const float hh = in(1), tw = in(2), bf = in(3), tf = in(4), fy = in(5), fz = in(6);
    const bool mirrored = in(8) >= 0.5f;

    const float hw = hh - 2.0f * tf;
    const float area = 2.0f * tf * bf + tw * hw;
    out(1) = area;
    // From the outer face of the web; the flanges run the full width bf and the web fills the
    // clear height hw, so no corner is counted twice.
    const float yc = (2.0f * tf * sq(bf) + hw * sq(tw)) / (2.0f * area);

    const bool equal = tf == tw;
    float j = 0.0f;
    if (equal) {
        const float t = tf;
        j = cube(t) * (2.0f * bf + hw - 2.6f * t) / 3.0f;
        out(6) = j / t;
    } else {
        j = 1.12f * (2.0f * bf * cube(tf) + cube(tw) * hw) / 3.0f;
        out(6) = j / std::max(tf, tw);
    }
    out(2) = j;

    const float iy = cube(hw) * tw / 12.0f +
                     2.0f * (cube(tf) * bf / 12.0f + sq((tf + hw) / 2.0f) * bf * tf);
    const float iz = 2.0f * (cube(bf) * tf / 12.0f + sq(bf / 2.0f - yc) * bf * tf) +
                     cube(tw) * hw / 12.0f + tw * hw * sq(yc - tw / 2.0f);
    out(3) = iy;
    out(4) = iz;
    out(5) = 0.0f;
    out(7) = 2.0f * iy / hh;
    out(8) = std::min(iz / (bf - yc), iz / yc);

    const float sz = sq(bf - yc) * tf;
    const float sy = (tf + hw) * bf * tf / 2.0f + sq(hw) * tw / 8.0f;
    out(14) = sz;
    out(13) = sy;
    out(9) = iz * 2.0f * tf * fy / sz;
    out(10) = iy * tw * fz / sy;

    // Shear centre behind the web.
    const float bp = bf - tw / 2.0f;
    // Distance from the web mid-plane to the shear centre. The second form is the first with iy
    // replaced by its thin-walled value on the mid-planes, so hh - tf cancels. With bp = 5, tf =
    // 2, tw = 1 and hh = 14 it gives 50 / (20 + 4) = 2.08.
    const float s = equal ? sq(bp) * sq(hh - tf) * tf / (4.0f * iy)
                          : sq(bp) * tf / (2.0f * bp * tf + tw * (hh - tf) / 3.0f);
    const float e = (yc - tw / 2.0f) + s;
    out(11) = mirrored ? e : -e;
    out(12) = 0.0f;
    out(15) = mirrored ? bf - yc : yc;
    out(16) = hh / 2.0f;
    out.settle(16);
}

void SPBOX(std::span<const float> input, std::span<float> output) {
    const Input in(input);
    Output out(output);
    const float hh = in(1), tw = in(2), tt = in(3), tb = in(4), bw = in(5), fy = in(6), fz = in(7);

    const float hw = hh - tt - tb;
    const float at = tt * bw;
    const float ab = tb * bw;
    const float aw = tw * hw;  // one web
    const float area = at + ab + 2.0f * aw;
    out(1) = area;
    // Measured from the top face here, unlike in SPIORH and SPUSYI, so the z distances below run
    // downwards.
    const float zc = (at * tt / 2.0f + ab * (hh - tb / 2.0f) + 2.0f * aw * (tt + hh - tb) / 2.0f) / area;

    // Closed thin-walled section between the mid-planes of flanges and webs.
    const float hm = hh - (tt + tb) / 2.0f;
    const float bm = bw - tw;
    // Four times the squared enclosed area over the sum of wall length / thickness. A wall of zero
    // thickness makes that sum infinite and j zero.
    const float j = 4.0f * sq(hm * bm) / (bm / tt + bm / tb + 2.0f * hm / tw);
    out(2) = j;
    // With one thickness t all round this reduces to 2 * hm * bm * t, the thin-walled torsion
    // modulus.
    out(6) = (hm + bm) * j / (hm * bm);

    const float iy = ((cube(tt) + cube(tb)) * bw + 2.0f * tw * cube(hw)) / 12.0f +
                     sq(zc - tt / 2.0f) * at + ab * sq(hh - tb / 2.0f - zc) +
                     2.0f * aw * sq((tt + hh - tb) / 2.0f - zc);
    const float iz = (cube(bw) * (tt + tb) + 2.0f * hw * cube(tw)) / 12.0f + sq(bm) * aw / 2.0f;
    out(3) = iy;
    out(4) = iz;
    out(5) = 0.0f;
    out(7) = std::min(iy / (hh - zc), iy / zc);
    out(8) = 2.0f * iz / bw;

    const float sy = at * (zc - tt / 2.0f) + sq(zc - tt) * tw;
    const float sz = sq(bw) * (tt + tb) / 8.0f + aw * bm / 2.0f;
    out(13) = sy;
    out(14) = sz;
    out(9) = iz * (tt + tb) * fy / sz;
    out(10) = iy * 2.0f * tw * fz / sy;
    out(11) = 0.0f;
    // Both flanges have the width bw, so their thicknesses alone weight the position between the
    // mid-planes. Equal flanges give 0.
    out(12) = hh - tb / 2.0f - zc - tt * hm / (tt + tb);
    out(15) = bw / 2.0f;
    out(16) = zc;
    out.settle(16);
}
