// fatigue/geometry/shell_location.cpp
//
// Point location in shell elements.
#include "fatigue/geometry/shell_location.hpp"

#include <array>
#include <cmath>

#include "fatigue/geometry/element_library.hpp"
#include "fatigue/geometry/geometry_context.hpp"
#include "fatigue/geometry/location_support.hpp"
#include "fatigue/geometry/shell_geometry.hpp"
#include "fatigue/geometry/triangle_coordinates.hpp"
#include "fatigue/geometry/triangle_projection.hpp"

namespace {

using namespace geometry::detail;
using Vec3 = std::array<double, 3>;

// Finds the natural coordinates of a global point in a shell element and the element point that
// stands for it. FTRS25 goes straight through XHZ03. The other types repeat map, frame, JACO30 and
// a correction until the convergence test passes, then remap the result and compare it with the
// target. That target is the output argument located, which the passes rewrite, so residuals are
// not always taken against x, y, z. After each pass next_pass chooses between another pass and
// finishing. The convergence test works with a value held in the geometry context, which outlives
// the call.
constexpr std::string_view kName = "TVX230";
constexpr std::string_view kWhat = "SHELL";

// Index of T(n, a, b), all 1-based, in a nodal axis array of nnode nodes.
std::size_t axis_index(std::size_t n, std::size_t a, std::size_t b, std::size_t nnode) {
    // The node index runs fastest, then the axis, then the component. With 6 nodes, T(2, 3, 1) is
    // entry 1 + 12 + 0 = 13. The count must match the one given to RCOS30 and JACO30.
    return (n - 1) + nnode * (a - 1) + 3 * nnode * (b - 1);
}

// Surface functions and nodal axes of one Newton iteration.
struct ShellFrame {
    // Sized for the 8-node type; smaller types use the leading entries through spans cut to their
    // node count.
    std::array<double, 8> n{}, d1{}, d2{};
    std::array<double, 72> axes{};  // T(NNODE, 3, 3)
};

}  // namespace

void XHZ230(double& xi, double& et, double& ze, std::span<double> located, std::int32_t surface,
            std::span<const double> xg, std::span<const double> yg, std::span<const double> zg,
            std::span<const double> thk, double x, double y, double z, double eps, double tol,
            std::string_view kind, std::int32_t ityp, std::int32_t iel, std::int32_t,
            std::int32_t iw, std::int32_t ipsw, std::int32_t& noconv, std::span<double> natural,
            std::int32_t& moved, std::int32_t& status) {
    // Outputs are reset before the type check so that early exits return defined values. XI and ET
    // are the exception: for a rejected type they keep what the caller passed.
    status = 0;
    located[0] = x, located[1] = y, located[2] = z;
    noconv = 0;
    ze = 0.0;
    double l3 = 0.0;
    for (std::size_t i = 0; i < 4; ++i) natural[i] = 0.0;
    moved = 0;

    auto exit_trace = [&] { leaving_line(iw, kName, kWhat, iel, ityp); };
    // Reads status by reference when called, so status must be set first.
    auto error_exit = [&] {
        location_heading(iw, kName, status, false);
        exit_trace();
    };

    const geometry::ElementKind* element = geometry::find_element_kind(ityp);
    if (element == nullptr || element->dimension != 2) {
        status = -1;
        error_exit();
        return;
    }
    const bool triangle = element->shape == geometry::ElementShape::kTriangleShell;
    // Start at the element's centre: L1 = L2 = L3 = 1/3 for triangles, (0, 0) for quadrilaterals,
    // with zeta 0.
    xi = et = triangle ? 1.0 / 3.0 : 0.0;

    // FTRS25: area and thickness coordinates in one step.
    if (ityp == geometry::kFTRS25) {
        const double t = thk[0];
        l3 = 1.0 - xi - et;
        if (surface > 0) {
            std::int32_t projection = 0;
            TVLOC3(iel, surface, xg, yg, zg, t, x, y, z, located, projection);
        }
        // Takes its point from located, not x, y, z, so that a projection made by TVLOC3 takes
        // effect.
        XHZ03(xi, et, l3, ze, xg, yg, zg, t, located[0], located[1], located[2], iel, 0, iw, ipsw,
              status);
        if (status != 0) {
            error_exit();
            return;
        }
        natural[0] = xi, natural[1] = et, natural[2] = ze, natural[3] = l3;
        if (surface == -2) return;
        // This branch tests with EPS, not TOL. With EPS 0.001 an area coordinate of -0.0005 still
        // counts as inside. NATURAL is already stored, so it keeps the unclipped values.
        if (xi >= -eps && et >= -eps && l3 >= -eps && std::fabs(ze) <= 1.0 + eps) return;
        moved = -1;
        move_into_triangle(xi, et, l3, eps);
        clamp_unit(ze);
        XHZ03(xi, et, l3, ze, xg, yg, zg, t, located[0], located[1], located[2], iel, moved, iw,
              ipsw, status);
        if (status != 0) error_exit();
        return;
    }

    const std::size_t nodes = static_cast<std::size_t>(element->nodes);
    double& previous = geometry::geometry_context().shell_location.epsq;
    const bool auxiliary = is_auxiliary_point(kind);
    const double diagonal = box_diagonal(xg, yg, zg, nodes, thk);
    // Last mapped point. Passes that copy it into located before mapping come after the locating
    // pass, so it is filled by then.
    Vec3 q{};
    int restarts = 0;
    bool surface_pass = false;
    ShellFrame f;
    const std::span<double> axes(f.axes.data(), 9 * nodes);

    auto set_located = [&](const Vec3& p) { located[0] = p[0], located[1] = p[1], located[2] = p[2]; };
    // The nodal axes of a curved shell depend on its nodes only: once the first
    // mapping has formed them, later iterations reuse them.
    bool axes_ready = false;
    // Built once, on the first call that gets here, because ElemShapeHelper6 wants the two
    // coordinates in separate arrays.
    static const auto quad8_positions = [] {
        std::array<std::array<double, 8>, 2> p{};
        const auto nodes8 = geometry::find_element_kind(geometry::kSCQS28)->positions;
        for (std::size_t i = 0; i < 8; ++i) p[0][i] = nodes8[i].a, p[1][i] = nodes8[i].b;
        return p;
    }();
    auto surface_functions = [&](std::span<double> d1, std::span<double> d2, std::span<double> n) {
        if (ityp == geometry::kSCQS28)
            ElemShapeHelper6(d1, d2, n, xi, et, quad8_positions[0], quad8_positions[1]);
        else
            ElemShapeHelper7(d1, d2, n, xi, et);
    };
    // Maps the current XI, ET, ZE. FQUS24 never sets axes_ready and so keeps using XYZ204; the
    // curved types take the short path after the first frame().
    auto map = [&](std::int32_t& st) {
        Vec3 p{};
        if (axes_ready) {
            std::array<double, 8> d1{}, d2{}, n{};
            const std::span<double> values(n.data(), nodes);
            surface_functions(std::span<double>(d1.data(), nodes), std::span<double>(d2.data(), nodes), values);
            curved_point_from_axes(values, xg, yg, zg, ze, thk, axes, p[0], p[1], p[2]);
            return p;
        }
        switch (ityp) {
            case geometry::kFQUS24: XYZ204(p[0], p[1], p[2], xg, yg, zg, xi, et, ze, thk, iel, iw, ipsw, st); break;
            case geometry::kSCQS28: XYZ208(p[0], p[1], p[2], xg, yg, zg, xi, et, ze, thk, iel, iw, ipsw, st); break;
            default: XYZ206(p[0], p[1], p[2], xg, yg, zg, xi, et, ze, thk, iel, iw, ipsw, st); break;
        }
        return p;
    };
    // The surface functions at (XI, ET) and the direction cosines at every node.
    auto frame = [&]() {
        if (ityp == geometry::kFQUS24) {
            const double a = 1.0 + xi, b = 1.0 + et, c = 1.0 - et, d = 1.0 - xi;
            // Bilinear functions: at (-1, -1) c = d = 2 and a = b = 0, giving 1, 0, 0, 0, so node
            // 1 sits there.
            f.n = {d * c / 4.0, a * c / 4.0, a * b / 4.0, d * b / 4.0};
            f.d1 = {-c / 4.0, c / 4.0, b / 4.0, -b / 4.0};
            f.d2 = {-d / 4.0, -a / 4.0, a / 4.0, d / 4.0};
            std::array<double, 9> t{};
            DIRC30(t, xg, yg, zg, iw, ipsw, status);
            if (status != 0) return;
            // A flat element has one set of axes; copying it to each node lets JACO30 treat all
            // types alike.
            for (std::size_t n = 1; n <= nodes; ++n)
                for (std::size_t a1 = 1; a1 <= 3; ++a1)
                    for (std::size_t b1 = 1; b1 <= 3; ++b1)
                        axes[axis_index(n, a1, b1, nodes)] = t[(a1 - 1) + 3 * (b1 - 1)];
            return;
        }
        if (!axes_ready) {
            for (std::size_t n = 1; n <= nodes; ++n) {
                const NodeSurfaceFunctions at = node_surface_functions(ityp, static_cast<std::int32_t>(n));
                RCOS30(xg, yg, zg, at.d1, at.d2, at.n, axes, iel, static_cast<std::int32_t>(n),
                       static_cast<std::int32_t>(nodes), 0, iw, ipsw, status);
                if (status != 0) return;
            }
            // Set only after every node succeeded, since map then relies on the complete array.
            axes_ready = true;
        }
        surface_functions(std::span<double>(f.d1.data(), nodes), std::span<double>(f.d2.data(), nodes),
                          std::span<double>(f.n.data(), nodes));
    };

    for (;;) {  // one pass
        PassConvergence convergence;
        int k = 0;
        for (;;) {  // one iteration
            ++k;
            if (k > kMaxIterations) {
                status = kIterationLimitStatus;
                noconv = -1;
                return;
            }
            if (!triangle) {
                if (surface_pass) {
                    set_located(q);
                    if (surface == 1) ze = -1.0;
                    if (surface == 2) ze = 1.0;
                }
                // The first correction has been made; dividing all three coordinates by one number
                // keeps their ratios.
                if (auxiliary && k == 2) {
                    const double d = auxiliary_divisor(xi, et, ze);
                    xi /= d, et /= d, ze /= d;
                }
                if (moved != 0 && (std::fabs(xi) > 1.0 || std::fabs(et) > 1.0 || std::fabs(ze) > 1.0)) {
                    set_located(q);
                    clamp_unit(ze), clamp_unit(xi), clamp_unit(et);
                }
            } else {
                if (surface_pass) {
                    // Finish at once only on the requested surface.
                    const bool on_requested = (surface == 1 && std::fabs(ze + 1.0) < eps) ||
                                              (surface == 2 && std::fabs(ze - 1.0) < eps);
                    set_located(q);
                    if (on_requested) return;
                    if (surface == 1) ze = -1.0;
                    if (surface == 2) ze = 1.0;
                }
                if (moved != 0 || auxiliary) {
                    move_into_triangle(xi, et, l3, eps);
                    clamp_unit(ze);
                }
            }
            q = map(status);
            if (status != 0) {
                error_exit();
                return;
            }
            // Makes the mapped point the new target, so the residual and correction of this
            // iteration are zero. This is how a clipped or surface point is accepted instead of
            // being drawn back to the old target.
            if (((moved != 0 || surface_pass) && k == 1) || (auxiliary && k == 2)) set_located(q);
            frame();
            if (status != 0) {
                error_exit();
                return;
            }
            std::array<double, 9> aj{}, g{};
            double det = 0.0;
            JACO30(aj, g, det, std::span<const double>(f.d1.data(), nodes),
                   std::span<const double>(f.d2.data(), nodes), std::span<const double>(f.n.data(), nodes),
                   xg, yg, zg, thk, axes, ze, iel, static_cast<std::int32_t>(nodes), iw, ipsw, status);
            // JACO30 returns the signed determinant with -3: -1e-15 becomes status -2, while
            // +1e-15 or zero stays -3.
            if (status == -3 && det < 0.0) status = -2;
            if (status != 0) {
                error_exit();
                return;
            }
            const Vec3 r = {q[0] - located[0], q[1] - located[1], q[2] - located[2]};
            Vec3 d{};
            // Newton step: entry j + 3 i of the inverse serves as the derivative of natural
            // coordinate i by global coordinate j. The residual is mapped minus target, hence the
            // subtraction below.
            for (std::size_t i = 0; i < 3; ++i)
                d[i] = g[0 + 3 * i] * r[0] + g[1 + 3 * i] * r[1] + g[2 + 3 * i] * r[2];
            xi -= d[0], et -= d[1], ze -= d[2];
            if (triangle) l3 = 1.0 - xi - et;
            const double epsq = std::pow(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 0.5);
            if (convergence.converged(epsq, eps, previous)) break;
        }

        // The pass converged by its test; make sure it really reached its target.
        std::int32_t check = 0;
        // q predates the last correction, so the final coordinates are mapped again for the check.
        const Vec3 reached = map(check);
        if (check != 0 || residual_too_large(reached, located, diagonal)) {
            status = kIterationLimitStatus;
            noconv = -1;
            return;
        }
        // Recorded before any restart, so NATURAL keeps the position of the given point even when
        // later passes clip it.
        if (restarts == 0) {
            natural[0] = xi, natural[1] = et, natural[2] = ze, natural[3] = triangle ? l3 : 0.0;
            set_located(q);
        }
        if (surface == -2) return;
        const bool inside = triangle ? (xi >= -tol && et >= -tol && l3 >= -tol && std::fabs(ze) <= 1.0 + tol)
                                     : (std::fabs(xi) <= 1.0 + tol && std::fabs(et) <= 1.0 + tol &&
                                        std::fabs(ze) <= 1.0 + tol);
        // The restart count, surface_pass and moved change only through this call; the next pass
        // starts from the current XI, ET, ZE.
        const NextPass next = next_pass(inside, surface, restarts, surface_pass, moved);
        // Status and noconv stay 0 on this exit, unlike at the iteration limit.
        if (next == NextPass::kRestartLimit) {
            location_heading(iw, kName, 0, false);
            not_found_lines(iw, kNotConverging, xi, et, ze, x, y, z);
            exit_trace();
            return;
        }
        if (next != NextPass::kFinish) continue;
        if (surface_pass || moved != 0) set_located(q);
        return;
    }
}
