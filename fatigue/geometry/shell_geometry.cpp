// fatigue/geometry/shell_geometry.cpp
//
// Local axes, shell surface functions, shell mappings and the thick-shell Jacobian.
#include "fatigue/geometry/shell_geometry.hpp"

#include <array>
#include <cmath>
#include <string>

#include "fatigue/geometry/element_library.hpp"
#include "fatigue/geometry/report_lines.hpp"
#include "fatigue/geometry/small_matrices.hpp"
#include "platform/recio/record_io.hpp"
#include "services/print/print_module.hpp"

namespace {

namespace rep = geometry::report;
using Vec3 = std::array<double, 3>;

// DIRC30 applies this to the distance between nodes 1 and 2 and to the distance of node 3 from the
// line through them, so its effect depends on the model's length unit.
constexpr double kMinimumLength = 1.0e-6;            // absolute, model length units
// A relative factor: RCOS30 multiplies it by a squared node distance, which scales with element
// size just as the length of the normal does.
constexpr double kNormalFactor = 9.999999747378752e-6;  // single-precision 1e-5
// Compared directly with the size of the Jacobian determinant, without scaling by element size.
constexpr double kZeroDeterminant = 2.220446049250313e-14;

Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double norm(const Vec3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
Vec3 node(std::span<const double> xg, std::span<const double> yg, std::span<const double> zg,
          std::size_t k) {
    return {xg[k], yg[k], zg[k]};
}

// One line through the print module, padded to the print width of 132.
void print_line(std::string_view text) {
    std::string line(text);
    // The resize fixes the length both ways: shorter texts are filled with blanks and longer ones
    // are cut at 132.
    line.resize(132, ' ');
    WRLINE(line);
}

// Index of T(n, a, b), all 1-based, in a nodal axis array of nnode nodes.
std::size_t axis_index(std::size_t n, std::size_t a, std::size_t b, std::size_t nnode) {
    // The node index runs fastest, then the axis a (3 is the normal), then the global component b.
    // With nnode = 8, T(2, 3, 1) is at 1 + 8 * 2 = 17 and T(2, 3, 2) at 41. The same nnode must be
    // used for filling and reading, or the entries are mixed up.
    return (n - 1) + nnode * (a - 1) + 3 * nnode * (b - 1);
}

// The report a shell mapping adds when its axes routine failed.
void mapping_report(std::string_view name, std::int32_t iw, std::int32_t ierr, double x, double y,
                    double z, std::int32_t ielno) {
    rep::blank(iw);
    rep::line(iw, std::string(" *** ERROR RETURN FROM ") + std::string(name));
    rep::line(iw, "     ERROR FLAG =" + rep::int_field(ierr, 5));
    rep::blank(iw);
    rep::line(iw, "     THE GLOBAL COORDINATES IN THE POINT:  X=" + rep::exp_fields({x}) +
                      "Y=" + rep::exp_fields({y}) + "Z=" + rep::exp_fields({z}));
    rep::blank(iw);
    rep::line(iw, std::string(" LEAVING ") + std::string(name) + " FOR ELEMENT NO:" +
                      rep::int_field(ielno, 4));
}

// Node-position tables of the 8-node and 6-node surfaces.
struct SurfaceTable {
    // The row is the node at which the functions are evaluated and i is the function. The stride
    // is 8 for both element types, so the rows of the 6-node triangle leave their last two entries
    // at 0.
    std::array<double, 64> d1{};  // d1[8 * node + i]
    std::array<double, 64> d2{};
    std::array<double, 64> n{};
};

// The type must be in the element library with at most 8 nodes, since the lookup result is
// dereferenced at once and the arrays are sized for 8.
SurfaceTable build_table(std::int32_t type) {
    SurfaceTable t;
    const auto p = geometry::find_element_kind(type)->positions;
    std::array<double, 8> xin{}, etn{};
    for (std::size_t i = 0; i < p.size(); ++i) {
        xin[i] = p[i].a;
        etn[i] = p[i].b;
    }
    for (std::size_t k = 0; k < p.size(); ++k) {
        const std::span<double> d1(t.d1.data() + 8 * k, p.size());
        const std::span<double> d2(t.d2.data() + 8 * k, p.size());
        const std::span<double> n(t.n.data() + 8 * k, p.size());
        // The quadrilateral functions need the nodal coordinates for their signs; the triangle
        // functions are written out per node and take only L1 and L2, held in a and b of the
        // library row.
        if (type == geometry::kSCQS28)
            ElemShapeHelper6(d1, d2, n, p[k].a, p[k].b, xin, etn);
        else
            ElemShapeHelper7(d1, d2, n, p[k].a, p[k].b);
    }
    return t;
}

// The nodal axes of a curved shell at every node, for the mappings and the location.
void curved_axes(std::int32_t type, std::span<const double> xg, std::span<const double> yg,
                 std::span<const double> zg, std::span<double> t, std::int32_t ielno,
                 std::size_t k, std::int32_t nnode, std::int32_t iw, std::int32_t ipsw,
                 std::int32_t& ierr) {
    const geometry::detail::NodeSurfaceFunctions f =
        geometry::detail::node_surface_functions(type, static_cast<std::int32_t>(k + 1));
    // RCOS30 numbers nodes from 1, hence k + 1. One call fills only this node's axes in t, so
    // every node needs its own call before t can be used as a whole.
    RCOS30(xg, yg, zg, f.d1, f.d2, f.n, t, ielno, static_cast<std::int32_t>(k + 1), nnode, 0, iw,
           ipsw, ierr);
}

// Node k's share of a curved shell point.
void add_node_share(std::size_t k, std::span<const double> n, std::span<const double> xg,
                    std::span<const double> yg, std::span<const double> zg, double ze,
                    std::span<const double> thk, std::span<const double> t, double& xgp,
                    double& ygp, double& zgp) {
    const std::size_t nnode = n.size();
    // ze = 0 gives the mid-surface and ze = +1 or -1 the two faces: with thickness 10 and ze = 1
    // the node moves 5 along its normal.
    const double h = ze * thk[k] / 2.0;
    xgp += n[k] * (xg[k] + h * t[axis_index(k + 1, 3, 1, nnode)]);
    ygp += n[k] * (yg[k] + h * t[axis_index(k + 1, 3, 2, nnode)]);
    zgp += n[k] * (zg[k] + h * t[axis_index(k + 1, 3, 3, nnode)]);
}

// XYZ206 and XYZ208: the surface functions at the point, then node by node the
// nodal normal and the node's share of the point.
void curved_point(std::string_view name, std::int32_t type, std::span<const double> n,
                  double& xgp, double& ygp, double& zgp, std::span<const double> xg,
                  std::span<const double> yg, std::span<const double> zg, double ze,
                  std::span<const double> thk, std::int32_t ielno, std::int32_t iw,
                  std::int32_t ipsw, std::int32_t& ierr) {
    const std::size_t nnode = n.size();
    // Room for nine entries at each of 8 nodes; the 6-node triangle uses the first 54.
    std::array<double, 72> t{};
    // The shares are added onto the outputs, so they must start at 0. If the axes of a node fail,
    // the outputs hold the sum over the nodes before it.
    xgp = ygp = zgp = 0.0;
    ierr = 0;
    for (std::size_t k = 0; k < nnode; ++k) {
        // The axes of node k must be in t before its share is added, because the share reads that
        // node's normal.
        curved_axes(type, xg, yg, zg, std::span<double>(t.data(), 9 * nnode), ielno, k,
                    static_cast<std::int32_t>(nnode), iw, ipsw, ierr);
        if (ierr != 0) {
            mapping_report(name, iw, ierr, xgp, ygp, zgp, ielno);
            return;
        }
        add_node_share(k, n, xg, yg, zg, ze, thk, t, xgp, ygp, zgp);
    }
}

}  // namespace

namespace geometry::detail {

NodeSurfaceFunctions node_surface_functions(std::int32_t type, std::int32_t inode) {
    // Both tables are built once, on the first call, and live until the program ends, so the
    // returned spans stay valid after the return.
    static const SurfaceTable quad8 = build_table(kSCQS28);
    static const SurfaceTable triangle6 = build_table(kSCTS26);
    const SurfaceTable& t = type == kSCQS28 ? quad8 : triangle6;
    const std::size_t count = type == kSCQS28 ? 8 : 6;
    // Node numbers start at 1 and rows are 8 apart: node 3 starts at 16. Any type other than
    // kSCQS28 reads the triangle table.
    const std::size_t at = 8 * static_cast<std::size_t>(inode - 1);
    return {std::span<const double>(t.d1.data() + at, count),
            std::span<const double>(t.d2.data() + at, count),
            std::span<const double>(t.n.data() + at, count)};
}

void curved_point_from_axes(std::span<const double> n, std::span<const double> xg,
                            std::span<const double> yg, std::span<const double> zg, double ze,
                            std::span<const double> thk, std::span<const double> t, double& xgp,
                            double& ygp, double& zgp) {
    // Takes nodal axes that are already complete for all n.size() nodes, so unlike curved_point it
    // calls no axes routine and has no failure to report.
    xgp = ygp = zgp = 0.0;
    for (std::size_t k = 0; k < n.size(); ++k) add_node_share(k, n, xg, yg, zg, ze, thk, t, xgp, ygp, zgp);
}

}  // namespace geometry::detail

void DIRC30(std::span<double> t, std::span<const double> xg, std::span<const double> yg,
            std::span<const double> zg, std::int32_t iw, std::int32_t, std::int32_t& ierr) {
    // Only the first three nodes define the axes; for a quadrilateral the fourth has no influence.
    // Local x runs from node 1 to node 2, z is normal to the plane of the three nodes, and y
    // completes the right-handed set.
    const Vec3 p1 = node(xg, yg, zg, 0), p2 = node(xg, yg, zg, 1), p3 = node(xg, yg, zg, 2);
    auto fail = [&](std::string_view second, std::string_view third) {
        // The flag is set first because the report on iw prints it. The same failure is also
        // announced through the print module.
        ierr = -3;
        (void)platform::write_line(platform::kStandardOutputUnit, "");
        print_line(" *** ERROR *** Bad element shape ");
        print_line(second);
        print_line(third);
        rep::blank(iw);
        rep::line(iw, " *** ERROR RETURN FROM DIRC30 ");
        rep::line(iw, "     ERROR FLAG =" + rep::int_field(ierr, 5));
    };
    const Vec3 u = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double lu = norm(u);
    if (lu < kMinimumLength) {
        fail("               Local X-axis cannot be defined ", "               Coinciding nodes ");
        return;
    }
    const Vec3 e1 = {u[0] / lu, u[1] / lu, u[2] / lu};
    // The x-axis is stored before the z-axis is tested, so after the second failure t holds new x
    // entries beside the caller's old y and z entries.
    for (std::size_t j = 0; j < 3; ++j) t[0 + 3 * j] = e1[j];
    // Since e1 has length 1, the length of n is the distance of node 3 from the line through nodes
    // 1 and 2. For (0,0,0), (2,0,0) and (2,3,0) n is (0,0,3), e3 is (0,0,1) and y is (0,1,0).
    const Vec3 n = cross(e1, {p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]});
    const double ln = norm(n);
    if (ln < kMinimumLength) {
        fail("               Local Z-axis cannot be defined ",
             "               Coinciding nodes or three a nodes on a straight line");
        return;
    }
    const Vec3 e3 = {n[0] / ln, n[1] / ln, n[2] / ln};
    const Vec3 y = cross(e3, e1);
    // e3 and e1 are perpendicular unit vectors, so ly differs from 1 only by rounding, which the
    // division removes.
    const double ly = norm(y);
    for (std::size_t j = 0; j < 3; ++j) {
        t[1 + 3 * j] = y[j] / ly;
        t[2 + 3 * j] = e3[j];
    }
    ierr = 0;
}

void RCOS30(std::span<const double> xg, std::span<const double> yg, std::span<const double> zg,
            std::span<const double> dndl1, std::span<const double> dndl2,
            std::span<const double> nl1l2, std::span<double> t, std::int32_t ielno,
            std::int32_t inode, std::int32_t nnode, std::int32_t, std::int32_t iw, std::int32_t,
            std::int32_t& ierr) {
    const auto nn = static_cast<std::size_t>(nnode);
    // a1 and a2 are the surface tangents along the first and second natural coordinate, obtained
    // by weighting the node coordinates with the derivatives. Their cross product is the normal,
    // so the derivatives must belong to the node inode whose axes are stored.
    Vec3 a1{}, a2{};
    for (std::size_t i = 0; i < nn; ++i) {
        a1[0] += dndl1[i] * xg[i];
        a1[1] += dndl1[i] * yg[i];
        a1[2] += dndl1[i] * zg[i];
        a2[0] += dndl2[i] * xg[i];
        a2[1] += dndl2[i] * yg[i];
        a2[2] += dndl2[i] * zg[i];
    }
    const Vec3 n = cross(a1, a2);
    const double ln = norm(n);
    // The distance from the first to the last node serves as the size measure. For an 8-node
    // square with corners at -1 and +1, reach is 1 and the normal has length 1, far above the
    // limit of about 1e-5. The <= also catches a normal of 0 when reach is 0.
    const Vec3 span = {xg[nn - 1] - xg[0], yg[nn - 1] - yg[0], zg[nn - 1] - zg[0]};
    const double reach = norm(span);
    if (ln <= kNormalFactor * reach * reach) {
        ierr = -1;
        rep::blank(iw, 3);
        rep::line(iw, " *** ERROR RETURN FROM RCOS30 ***");
        rep::blank(iw);
        rep::line(iw, "     ERROR FLAG =" + rep::int_field(ierr, 3));
        rep::blank(iw, 2);
        for (std::size_t i = 0; i < nn; ++i) {
            // A width of 1 is enough because the curved shells have at most 8 nodes.
            const std::string k = rep::int_field(static_cast<std::int64_t>(i + 1), 1);
            rep::blank(iw);
            rep::line(iw, "     XG" + k + "  = " + rep::exp_fields({xg[i]}, 12, 5));
            rep::line(iw, "     YG" + k + "  = " + rep::exp_fields({yg[i]}, 12, 5));
            rep::line(iw, "     ZG" + k + "  = " + rep::exp_fields({zg[i]}, 12, 5));
        }
        rep::blank(iw, 2);
        for (std::size_t i = 0; i < nn; ++i) {
            const std::string k = rep::int_field(static_cast<std::int64_t>(i + 1), 1);
            rep::blank(iw);
            rep::line(iw, "  DNDL1" + k + "  = " + rep::exp_fields({dndl1[i]}, 12, 5));
            rep::line(iw, "  DNDL2" + k + "  = " + rep::exp_fields({dndl2[i]}, 12, 5));
            rep::line(iw, "  NL1L2" + k + "  = " + rep::exp_fields({nl1l2[i]}, 12, 5));
        }
        rep::blank(iw);
        rep::line(iw, "     ELEMENT " + rep::int_field(ielno, 5) + "   IN ERROR");
        rep::blank(iw);
        rep::line(iw, " LEAVING RCOS30 FOR ELEMENT " + rep::int_field(ielno, 5));
        return;
    }
    const double l1 = norm(a1);
    // n x a1 is perpendicular to both, so the second axis lies in the tangent plane even when a1
    // and a2 are not at right angles. A normal that passed the test above implies a nonzero a1, so
    // neither l1 nor lb is 0.
    const Vec3 b = cross(n, a1);
    const double lb = norm(b);
    const auto k = static_cast<std::size_t>(inode);
    for (std::size_t j = 0; j < 3; ++j) {
        t[axis_index(k, 1, j + 1, nn)] = a1[j] / l1;
        t[axis_index(k, 2, j + 1, nn)] = b[j] / lb;
        t[axis_index(k, 3, j + 1, nn)] = n[j] / ln;
    }
    ierr = 0;
}

void ElemShapeHelper6(std::span<double> dndxi, std::span<double> dndet, std::span<double> n,
                      double xi, double et, std::span<const double> xin,
                      std::span<const double> etn) {
    // The case is chosen by position, so the nodes must alternate corner and mid-side from a
    // corner, as in the library row. At the centre each corner gives -0.25 and each mid-side 0.5,
    // which sums to 1.
    for (std::size_t i = 0; i < 8; ++i) {
        const double xn = xin[i], en = etn[i];
        const double a = 1.0 + xn * xi, b = 1.0 + en * et;
        switch (i + 1) {
            case 2:
            case 6:
                // Nodes 2 and 6 have xn = 0, so only the factor b tells the two sides apart; nodes
                // 4 and 8 mirror this with en = 0 and a.
                n[i] = (1.0 - xi * xi) * b / 2.0;
                dndxi[i] = -xi * b;
                dndet[i] = en * (1.0 - xi * xi) / 2.0;
                break;
            case 4:
            case 8:
                n[i] = (1.0 - et * et) * a / 2.0;
                dndxi[i] = xn * (1.0 - et * et) / 2.0;
                dndet[i] = -et * a;
                break;
            default:
                // At its own node a = b = 2 and the bracket is 1, giving 1. For node 1 at node 2,
                // (0, -1), the bracket is 0 + 1 - 1 = 0, which makes the function vanish there.
                n[i] = a * b * (xn * xi + en * et - 1.0) / 4.0;
                dndxi[i] = xn * (2.0 * xn * xi + en * et) * b / 4.0;
                dndet[i] = en * (xn * xi + 2.0 * en * et) * a / 4.0;
                break;
        }
    }
}

void ElemShapeHelper7(std::span<double> dndl1, std::span<double> dndl2, std::span<double> n,
                      double l1, double l2) {
    // L3 depends on the other two, so each derivative below includes the fall of L3. For n[5] = 4
    // L1 L3 the L1 derivative is 4 (L3 - L1), written out as 4 - 8 L1 - 4 L2. At the centroid the
    // corners give -1/9 and the mid-sides 4/9, summing to 1.
    const double l3 = 1.0 - l1 - l2;
    n[0] = l1 * (2.0 * l1 - 1.0);
    n[1] = l2 * (2.0 * l2 - 1.0);
    n[2] = l3 * (2.0 * l3 - 1.0);
    n[3] = 4.0 * l1 * l2;
    n[4] = 4.0 * l2 * l3;
    n[5] = 4.0 * l1 * l3;
    dndl1[0] = 4.0 * l1 - 1.0;
    dndl1[1] = 0.0;
    dndl1[2] = 4.0 * (l1 + l2) - 3.0;
    dndl1[3] = 4.0 * l2;
    dndl1[4] = -4.0 * l2;
    dndl1[5] = 4.0 - 8.0 * l1 - 4.0 * l2;
    dndl2[0] = 0.0;
    dndl2[1] = 4.0 * l2 - 1.0;
    dndl2[2] = 4.0 * (l1 + l2) - 3.0;
    dndl2[3] = 4.0 * l1;
    dndl2[4] = 4.0 - 4.0 * l1 - 8.0 * l2;
    dndl2[5] = -4.0 * l1;
}

void XYZ204(double& xgp, double& ygp, double& zgp, std::span<const double> xg,
            std::span<const double> yg, std::span<const double> zg, double xi, double et,
            double ze, std::span<const double> thk, std::int32_t ielno, std::int32_t iw,
            std::int32_t ipsw, std::int32_t& ierr) {
    std::array<double, 9> t{};
    // One set of axes, taken from nodes 1 to 3, serves all four nodes, so the thickness direction
    // is the same across the element. t[2], t[5] and t[8] are the components of its normal.
    DIRC30(t, xg, yg, zg, iw, ipsw, ierr);
    if (ierr != 0) {
        ierr = -3;
        mapping_report("XYZ204", iw, ierr, xgp, ygp, zgp, ielno);
        return;
    }
    const std::array<double, 4> n = {(1.0 - xi) * (1.0 - et) / 4.0, (1.0 + xi) * (1.0 - et) / 4.0,
                                     (1.0 + xi) * (1.0 + et) / 4.0, (1.0 - xi) * (1.0 + et) / 4.0};
    // Summing into locals leaves the caller's point unchanged when the axes fail. At xi = et = 0
    // each node weighs 0.25, and thickness 10 with ze = 1 puts the point 5 along the normal from
    // the average of the nodes.
    double x = 0.0, y = 0.0, z = 0.0;
    for (std::size_t i = 0; i < 4; ++i) {
        const double h = ze * thk[i] / 2.0;
        x += n[i] * (xg[i] + h * t[2]);
        y += n[i] * (yg[i] + h * t[5]);
        z += n[i] * (zg[i] + h * t[8]);
    }
    xgp = x;
    ygp = y;
    zgp = z;
}

void XYZ206(double& xgp, double& ygp, double& zgp, std::span<const double> xg,
            std::span<const double> yg, std::span<const double> zg, double l1, double l2,
            double ze, std::span<const double> thk, std::int32_t ielno, std::int32_t iw,
            std::int32_t ipsw, std::int32_t& ierr) {
    std::array<double, 6> d1{}, d2{}, n{};
    // Only n is used afterwards. The nodal normals depend on derivatives at the nodes, which
    // curved_axes takes from the tables, and not on d1 and d2 at this point.
    ElemShapeHelper7(d1, d2, n, l1, l2);
    curved_point("XYZ206", geometry::kSCTS26, n, xgp, ygp, zgp, xg, yg, zg, ze, thk, ielno, iw,
                 ipsw, ierr);
}

void XYZ208(double& xgp, double& ygp, double& zgp, std::span<const double> xg,
            std::span<const double> yg, std::span<const double> zg, double xi, double et,
            double ze, std::span<const double> thk, std::int32_t ielno, std::int32_t iw,
            std::int32_t ipsw, std::int32_t& ierr) {
    // Split once from the library row into separate xi and eta arrays, the form in which
    // ElemShapeHelper6 takes them.
    static const auto positions = [] {
        std::array<std::array<double, 8>, 2> p{};
        const auto nodes = geometry::find_element_kind(geometry::kSCQS28)->positions;
        for (std::size_t i = 0; i < 8; ++i) {
            p[0][i] = nodes[i].a;
            p[1][i] = nodes[i].b;
        }
        return p;
    }();
    std::array<double, 8> d1{}, d2{}, n{};
    ElemShapeHelper6(d1, d2, n, xi, et, positions[0], positions[1]);
    curved_point("XYZ208", geometry::kSCQS28, n, xgp, ygp, zgp, xg, yg, zg, ze, thk, ielno, iw,
                 ipsw, ierr);
}

void JACO30(std::span<double> aj, std::span<double> ajinv, double& detj,
            std::span<const double> dndxi, std::span<const double> dndet,
            std::span<const double> n, std::span<const double> xg, std::span<const double> yg,
            std::span<const double> zg, std::span<const double> thk, std::span<const double> t,
            double zeta, std::int32_t iel, std::int32_t nnode, std::int32_t iw, std::int32_t,
            std::int32_t& ierr) {
    const auto nn = static_cast<std::size_t>(nnode);
    // Rows are the derivatives along the first, second and thickness coordinate, columns are
    // global x, y and z, stored by columns. The normals in t must already be filled for all nnode
    // nodes.
    geometry::detail::Mat3 m{};
    const std::span<const double> c[3] = {xg, yg, zg};
    for (std::size_t j = 0; j < 3; ++j) {
        double r1 = 0.0, r2 = 0.0, r3 = 0.0;
        for (std::size_t i = 0; i < nn; ++i) {
            const double v3 = t[axis_index(i + 1, 3, j + 1, nn)];
            // The in-plane derivatives use the node shifted to the level zeta, while the thickness
            // row is the weighted half-thickness normal. Zero thickness at all nodes therefore
            // makes the third row 0 and leads to the zero determinant return.
            const double moved = c[j][i] + zeta * thk[i] * v3 / 2.0;
            r1 += dndxi[i] * moved;
            r2 += dndet[i] * moved;
            r3 += n[i] * thk[i] * v3 / 2.0;
        }
        m[0 + 3 * j] = r1;
        m[1 + 3 * j] = r2;
        m[2 + 3 * j] = r3;
    }
    // Copied before the determinant test, so aj is available on failure too, whereas ajinv is then
    // left as it was.
    for (std::size_t i = 0; i < 9; ++i) aj[i] = m[i];
    const double det = geometry::detail::det3(m);
    if (std::fabs(det) <= kZeroDeterminant) {
        // On failure detj keeps the sign of the determinant; on success it receives the absolute
        // value.
        detj = det;
        ierr = -3;
        rep::blank(iw, 3);
        rep::line(iw, " *** ERROR RETURN FROM JACO30 ***");
        rep::blank(iw);
        rep::line(iw, "     ERROR FLAG =" + rep::int_field(ierr, 4));
        rep::blank(iw);
        rep::line(iw, "     ELEMENT " + rep::int_field(iel, 6) + "   IN ERROR");
        rep::blank(iw);
        rep::line(iw, " LEAVING JACO30 FOR ELEMENT " + rep::int_field(iel, 6));
        return;
    }
    detj = std::fabs(det);
    // The inverse is formed with the signed determinant, since it belongs to the matrix as stored
    // in aj; using detj would flip its sign whenever det is negative.
    const geometry::detail::Mat3 inv = geometry::detail::inverse3(m, det);
    for (std::size_t i = 0; i < 9; ++i) ajinv[i] = inv[i];
    ierr = 0;
}
