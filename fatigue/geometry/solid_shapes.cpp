// fatigue/geometry/solid_shapes.cpp
//
// Shape functions, mappings and derivatives of the solid elements.
#include "fatigue/geometry/solid_shapes.hpp"

#include <array>

#include "fatigue/geometry/element_library.hpp"

namespace {

// Turns natural coordinates into global points for the solid elements and supplies the matching
// derivatives, plus single-node quadrilateral values. Each mapping fills an array with one weight
// per node and hands it to map_point, which loops over the array's N weights, so each coordinate
// span needs at least N entries. The bricks take their signs from the library's node positions,
// while tetrahedra and prisms have the node order written into the sequence of their terms. The
// derivative routines follow the same order, so a changed function or node order must be carried
// through both.
template <std::size_t N>
void map_point(const std::array<double, N>& n, std::span<const double> xg,
               std::span<const double> yg, std::span<const double> zg, double& x, double& y,
               double& z) {
    // The sums are built in locals and stored after the loop, so an output that refers to an entry
    // of xg, yg or zg cannot disturb them.
    double sx = 0.0, sy = 0.0, sz = 0.0;
    for (std::size_t i = 0; i < N; ++i) {
        sx += n[i] * xg[i];
        sy += n[i] * yg[i];
        sz += n[i] * zg[i];
    }
    x = sx;
    y = sy;
    z = sz;
}

// The type must have a row in the element library, because the lookup result is dereferenced
// directly. The callers here pass only kLHEX21 and kIHEX20.
std::span<const geometry::NaturalPoint> positions(std::int32_t type) {
    return geometry::find_element_kind(type)->positions;
}

// Kinds of IHEX20 nodes, by node number.
enum class Hex20Node { kCorner, kMidXi, kMidEta, kMidZeta };

// Numbers 13 to 20 repeat the pattern of 1 to 8 shifted by 12, so 2 and 14 are the same kind.
// XYZ20 and ElemHex20Deriv both branch on this result, which keeps each function paired with its
// derivative.
Hex20Node hex20_node(std::size_t i) {  // i 0-based
    switch (i + 1) {
        case 2: case 6: case 14: case 18: return Hex20Node::kMidXi;
        case 4: case 8: case 16: case 20: return Hex20Node::kMidEta;
        case 9: case 10: case 11: case 12: return Hex20Node::kMidZeta;
        default: return Hex20Node::kCorner;
    }
}

// IPRI30 corner functions of an area coordinate L on the bottom and top faces.
double prism_bottom(double l, double ze) { return l * (ze + ze * ze) / 2.0 + l * l - l - ze * l * l; }
// Mirror image of the bottom function: prism_top(l, ze) equals prism_bottom(l, -ze). At l = 1 it
// gives 1 for ze = 1 and 0 for ze = 0 and ze = -1.
double prism_top(double l, double ze) { return l * (ze * ze - ze) / 2.0 + l * l - l + ze * l * l; }
// Treats l as the free variable with ze fixed. L3 falls as L1 or L2 rises, so ElemPrism15Deriv
// negates this value for the L3 nodes.
double prism_bottom_dl(double l, double ze) { return (ze + ze * ze) / 2.0 + 2.0 * l - 1.0 - 2.0 * ze * l; }
double prism_top_dl(double l, double ze) { return (ze * ze - ze) / 2.0 + 2.0 * l - 1.0 + 2.0 * ze * l; }
// The area coordinates stay fixed here, so this one is used for L3 without a change of sign.
double prism_bottom_dze(double l, double ze) { return l / 2.0 + l * ze - l * l; }
// Mirroring ze also flips the sign: at l = 1, ze = 1 this gives 1.5, and prism_bottom_dze at l =
// 1, ze = -1 gives -1.5.
double prism_top_dze(double l, double ze) { return l * ze - l / 2.0 + l * l; }

}  // namespace

void XYZ04(double& xgp, double& ygp, double& zgp, std::span<const double> xg,
           std::span<const double> yg, std::span<const double> zg, double rl1, double rl2,
           double rl3, std::int32_t, std::int32_t, std::int32_t) {
    // The fourth weight is derived, so the weights sum to 1: 0.2, 0.3 and 0.4 leave 0.1. Outside
    // the element a weight turns negative and the mapping extrapolates.
    const std::array<double, 4> n = {rl1, rl2, rl3, 1.0 - rl1 - rl2 - rl3};
    map_point(n, xg, yg, zg, xgp, ygp, zgp);
}

void XYZ06(double& xgp, double& ygp, double& zgp, std::span<const double> xg,
           std::span<const double> yg, std::span<const double> zg, double rl1, double rl2,
           double& rl3, double ze, std::int32_t, std::int32_t, std::int32_t) {
    // Must be set before the weights, which read it; the value passed in is ignored.
    rl3 = 1.0 - rl1 - rl2;
    // Linear blend between the two triangular faces: ze = 0.5 gives b = 0.25 and t = 0.75.
    const double b = (1.0 - ze) / 2.0;
    const double t = (1.0 + ze) / 2.0;
    const std::array<double, 6> n = {b * rl1, b * rl2, b * rl3, t * rl1, t * rl2, t * rl3};
    map_point(n, xg, yg, zg, xgp, ygp, zgp);
}

void XYZ10(double& xgp, double& ygp, double& zgp, std::span<const double> xg,
           std::span<const double> yg, std::span<const double> zg, double rl1, double rl2,
           double rl3, double rl4, std::int32_t, std::int32_t, std::int32_t) {
    // The weights sum to 2 S * S - S, where S is the sum of the four inputs, so the caller must
    // keep S = 1. With S = 1.1 they would sum to 1.32 and the point would shift.
    const std::array<double, 10> n = {
        (2.0 * rl1 - 1.0) * rl1, 4.0 * rl1 * rl2, (2.0 * rl2 - 1.0) * rl2, 4.0 * rl2 * rl3,
        (2.0 * rl3 - 1.0) * rl3, 4.0 * rl1 * rl3, 4.0 * rl1 * rl4,        4.0 * rl2 * rl4,
        4.0 * rl3 * rl4,         (2.0 * rl4 - 1.0) * rl4,
    };
    map_point(n, xg, yg, zg, xgp, ygp, zgp);
}

void XYZ15(double& xgp, double& ygp, double& zgp, std::span<const double> xg,
           std::span<const double> yg, std::span<const double> zg, double rl1, double rl2,
           double rl3, double ze, std::int32_t, std::int32_t, std::int32_t) {
    // Not halved as in XYZ06; the factor 2 in the mid-side terms allows for it. At rl1 = rl2 =
    // 0.5, ze = -1 the second weight is 2 * 0.25 * 2 = 1.
    const double b = 1.0 - ze;
    const double t = 1.0 + ze;
    // Is 1 at mid-height and 0 on both end faces, so nodes 7 to 9 have no influence there.
    const double v = 1.0 - ze * ze;
    const std::array<double, 15> n = {
        prism_bottom(rl1, ze), 2.0 * rl1 * rl2 * b, prism_bottom(rl2, ze), 2.0 * rl2 * rl3 * b,
        prism_bottom(rl3, ze), 2.0 * rl1 * rl3 * b, rl1 * v,               rl2 * v,
        rl3 * v,               prism_top(rl1, ze),  2.0 * rl1 * rl2 * t,   prism_top(rl2, ze),
        2.0 * rl2 * rl3 * t,   prism_top(rl3, ze),  2.0 * rl1 * rl3 * t,
    };
    map_point(n, xg, yg, zg, xgp, ygp, zgp);
}

void XYZ08(double& xgp, double& ygp, double& zgp, std::span<const double> xg,
           std::span<const double> yg, std::span<const double> zg, double xi, double et,
           double ze, std::int32_t, std::int32_t, std::int32_t) {
    const auto p = positions(geometry::kLHEX21);
    std::array<double, 8> n{};
    // At a node's own position each factor is 2, giving 8 / 8 = 1; at any other corner at least
    // one factor is 0.
    for (std::size_t i = 0; i < 8; ++i)
        n[i] = (1.0 + p[i].a * xi) * (1.0 + p[i].b * et) * (1.0 + p[i].c * ze) / 8.0;
    map_point(n, xg, yg, zg, xgp, ygp, zgp);
}

void XYZ20(double& xgp, double& ygp, double& zgp, std::span<const double> xg,
           std::span<const double> yg, std::span<const double> zg, double xi, double et,
           double ze, std::int32_t, std::int32_t, std::int32_t) {
    const auto p = positions(geometry::kIHEX20);
    std::array<double, 20> n{};
    for (std::size_t i = 0; i < 20; ++i) {
        const double a = 1.0 + p[i].a * xi, b = 1.0 + p[i].b * et, c = 1.0 + p[i].c * ze;
        switch (hex20_node(i)) {
            case Hex20Node::kCorner:
                // At its own corner the product is 8 and the bracket 3 - 2 = 1, giving 1. At the
                // middle of an adjoining edge the bracket is 2 - 2 = 0, which removes the corner's
                // influence there.
                n[i] = a * b * c * (p[i].a * xi + p[i].b * et + p[i].c * ze - 2.0) / 8.0;
                break;
            case Hex20Node::kMidXi: n[i] = (1.0 - xi * xi) * b * c / 4.0; break;
            case Hex20Node::kMidEta: n[i] = (1.0 - et * et) * a * c / 4.0; break;
            case Hex20Node::kMidZeta: n[i] = (1.0 - ze * ze) * a * b / 4.0; break;
        }
    }
    map_point(n, xg, yg, zg, xgp, ygp, zgp);
}

void ElemTet10Deriv(std::span<double> dn1, std::span<double> dn2, std::span<double> dn3,
                    double rl1, double rl2, double rl3, double rl4) {
    // RL4 falls by as much as RL1 rises, so terms with RL4 get a second, negative part: 4 RL1 RL4
    // becomes 4 (RL4 - RL1). The other two arrays treat RL2 and RL3 the same way.
    const std::array<double, 10> d1 = {4.0 * rl1 - 1.0, 4.0 * rl2, 0.0, 0.0, 0.0, 4.0 * rl3,
                                       4.0 * (rl4 - rl1), -4.0 * rl2, -4.0 * rl3, 1.0 - 4.0 * rl4};
    const std::array<double, 10> d2 = {0.0, 4.0 * rl1, 4.0 * rl2 - 1.0, 4.0 * rl3, 0.0, 0.0,
                                       -4.0 * rl1, 4.0 * (rl4 - rl2), -4.0 * rl3, 1.0 - 4.0 * rl4};
    const std::array<double, 10> d3 = {0.0, 0.0, 0.0, 4.0 * rl2, 4.0 * rl3 - 1.0, 4.0 * rl1,
                                       -4.0 * rl1, -4.0 * rl2, 4.0 * (rl4 - rl3), 1.0 - 4.0 * rl4};
    for (std::size_t i = 0; i < 10; ++i) {
        dn1[i] = d1[i];
        dn2[i] = d2[i];
        dn3[i] = d3[i];
    }
}

// The formulas assume l3 = 1 - l1 - l2; it is neither computed nor checked here, unlike in TPDE30.
void ElemPrism15Deriv(std::span<double> dn1, std::span<double> dn2, std::span<double> dn3,
                      double l1, double l2, double l3, double ze) {
    const double b = 1.0 - ze, t = 1.0 + ze, v = 1.0 - ze * ze;
    // Bottom face: nodes 1 .. 6.
    dn1[0] = prism_bottom_dl(l1, ze);  dn2[0] = 0.0;                     dn3[0] = prism_bottom_dze(l1, ze);
    dn1[1] = 2.0 * l2 * b;             dn2[1] = 2.0 * l1 * b;            dn3[1] = -2.0 * l1 * l2;
    dn1[2] = 0.0;                      dn2[2] = prism_bottom_dl(l2, ze); dn3[2] = prism_bottom_dze(l2, ze);
    dn1[3] = -2.0 * l2 * b;            dn2[3] = 2.0 * (l3 - l2) * b;     dn3[3] = -2.0 * l2 * l3;
    dn1[4] = -prism_bottom_dl(l3, ze); dn2[4] = -prism_bottom_dl(l3, ze); dn3[4] = prism_bottom_dze(l3, ze);
    // Both factors of 2 L1 L3 b depend on L1, hence the difference; with L2 as the variable only
    // L3 changes, which leaves -2 L1 b.
    dn1[5] = 2.0 * (l3 - l1) * b;      dn2[5] = -2.0 * l1 * b;           dn3[5] = -2.0 * l1 * l3;
    // Mid-height nodes 7 .. 9.
    dn1[6] = v;   dn2[6] = 0.0; dn3[6] = -2.0 * ze * l1;
    dn1[7] = 0.0; dn2[7] = v;   dn3[7] = -2.0 * ze * l2;
    // L3 loses what either free coordinate gains, so both area derivatives are -v.
    dn1[8] = -v;  dn2[8] = -v;  dn3[8] = -2.0 * ze * l3;
    // Top face: nodes 10 .. 15.
    dn1[9] = prism_top_dl(l1, ze);    dn2[9] = 0.0;                     dn3[9] = prism_top_dze(l1, ze);
    dn1[10] = 2.0 * l2 * t;           dn2[10] = 2.0 * l1 * t;           dn3[10] = 2.0 * l1 * l2;
    dn1[11] = 0.0;                    dn2[11] = prism_top_dl(l2, ze);   dn3[11] = prism_top_dze(l2, ze);
    dn1[12] = -2.0 * l2 * t;          dn2[12] = 2.0 * (l3 - l2) * t;    dn3[12] = 2.0 * l2 * l3;
    dn1[13] = -prism_top_dl(l3, ze);  dn2[13] = -prism_top_dl(l3, ze);  dn3[13] = prism_top_dze(l3, ze);
    dn1[14] = 2.0 * (l3 - l1) * t;    dn2[14] = -2.0 * l1 * t;          dn3[14] = 2.0 * l1 * l3;
}

void TPDE30(std::span<double> dn, double al1, double al2, double zet, std::int32_t,
            std::int32_t, std::int32_t) {
    const double al3 = 1.0 - al1 - al2;
    const double b = (1.0 - zet) / 2.0, t = (1.0 + zet) / 2.0;
    // Stored by columns, so node i (from 0) has its three derivatives at i, i + 6 and i + 12. The
    // third node's are at 2, 8 and 14.
    const std::array<double, 18> d = {
        b,          0.0,        -b,         t,         0.0,       -t,         // d/dL1
        0.0,        b,          -b,         0.0,       t,         -t,         // d/dL2
        -al1 / 2.0, -al2 / 2.0, -al3 / 2.0, al1 / 2.0, al2 / 2.0, al3 / 2.0,  // d/dZE
    };
    for (std::size_t i = 0; i < d.size(); ++i) dn[i] = d[i];
}

void ElemHex20Deriv(std::span<double> dnxi, std::span<double> dnet, std::span<double> dnze,
                    double xi, double et, double ze) {
    const auto p = positions(geometry::kIHEX20);
    for (std::size_t i = 0; i < 20; ++i) {
        const double xn = p[i].a, en = p[i].b, zn = p[i].c;
        const double a = 1.0 + xn * xi, b = 1.0 + en * et, c = 1.0 + zn * ze;
        switch (hex20_node(i)) {
            case Hex20Node::kCorner:
                // Product rule: the factor a and the bracket of the corner function both depend on
                // xi. Together they give 2 xn xi and turn the -2 into -1.
                dnxi[i] = xn * b * c * (2.0 * xn * xi + en * et + zn * ze - 1.0) / 8.0;
                dnet[i] = en * a * c * (xn * xi + 2.0 * en * et + zn * ze - 1.0) / 8.0;
                dnze[i] = zn * a * b * (xn * xi + en * et + 2.0 * zn * ze - 1.0) / 8.0;
                break;
            case Hex20Node::kMidXi:
                // Only the factor 1 - xi * xi depends on xi; its derivative -2 xi over 4 gives the
                // half.
                dnxi[i] = -xi * b * c / 2.0;
                dnet[i] = en * (1.0 - xi * xi) * c / 4.0;
                dnze[i] = zn * (1.0 - xi * xi) * b / 4.0;
                break;
            case Hex20Node::kMidEta:
                dnxi[i] = xn * (1.0 - et * et) * c / 4.0;
                dnet[i] = -et * a * c / 2.0;
                dnze[i] = zn * (1.0 - et * et) * a / 4.0;
                break;
            case Hex20Node::kMidZeta:
                dnxi[i] = xn * (1.0 - ze * ze) * b / 4.0;
                dnet[i] = en * (1.0 - ze * ze) * a / 4.0;
                dnze[i] = -ze * a * b / 2.0;
                break;
        }
    }
}

namespace {

// Node positions of the single-node quadrilateral functions: corners 1 .. 4, then
// the mid-sides 5 .. 8.
constexpr std::array<double, 8> kQuadXi = {1, -1, -1, 1, 0, -1, 0, 1};
// Read with kQuadXi at the same index; both quadrilateral functions share the tables, and
// ElemQuad4Shape uses the first four entries.
constexpr std::array<double, 8> kQuadEt = {1, 1, -1, -1, 1, 0, -1, 0};

}  // namespace

double ElemQuad4Shape(double xi, double et, std::int32_t inode) {
    // Must come before the index is formed: inode 0 would become a huge unsigned index.
    if (inode < 1 || inode > 4) return 0.0;
    const auto i = static_cast<std::size_t>(inode - 1);
    return (1.0 + kQuadXi[i] * xi) * (1.0 + kQuadEt[i] * et) / 4.0;
}

double ElemQuad8Shape(double xi, double et, std::int32_t inode) {
    if (inode < 1 || inode > 8) return 0.0;
    const auto i = static_cast<std::size_t>(inode - 1);
    const double xn = kQuadXi[i], en = kQuadEt[i];
    // The last factor makes the corner function vanish at the mid-sides: for node 1 at (0, 1) it
    // is 0 + 1 - 1 = 0.
    if (inode <= 4) return (1.0 + xn * xi) * (1.0 + en * et) * (xn * xi + en * et - 1.0) / 4.0;
    // Nodes 5 and 7 lie on the edges et = +1 and et = -1, so the parabola runs along xi; for 6 and
    // 8 it runs along et.
    if (inode == 5 || inode == 7) return (1.0 - xi * xi) * (1.0 + en * et) / 2.0;
    return (1.0 - et * et) * (1.0 + xn * xi) / 2.0;
}
