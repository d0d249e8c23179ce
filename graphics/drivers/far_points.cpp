// graphics/drivers/far_points.cpp
//
// The square that bounds the coordinates a file driver writes: segments cut by the
// parametric (Liang-Barsky) method, which keeps each cut end on the segment's own line.
// A cut point is reached from the nearer end of the segment, with the remaining share
// of the segment computed without cancellation, so that a segment from the page to a
// point 10^30 away keeps its direction on the page.
#include "graphics/drivers/far_points.hpp"

#include <algorithm>
#include <cmath>

namespace graphics {

std::optional<BoundedSegment> bound_segment(double x0, double y0, double x1, double y1, double limit) {
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return std::nullopt;
    const double dx = x1 - x0, dy = y1 - y0;
    // Edge k keeps the points with p t <= q; the share of the segment after the
    // parameter q / p is r / p, with r = p - q written out from the end point.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 + limit, limit - x0, y0 + limit, limit - y0};
    const double r[4] = {-x1 - limit, x1 - limit, -y1 - limit, y1 - limit};
    double t0 = 0.0, u0 = 1.0;  // the start's parameter and the share after it
    double t1 = 1.0, u1 = 0.0;  // the end's
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0) return std::nullopt;  // parallel to the edge and outside it
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0 && t > t0) {
            t0 = t;
            u0 = r[k] / p[k];
        } else if (p[k] > 0.0 && t < t1) {
            t1 = t;
            u1 = r[k] / p[k];
        }
        if (t0 > t1) return std::nullopt;
    }
    auto at = [&](double t, double u, double& x, double& y) {
        x = bound_coordinate(t <= 0.5 ? x0 + t * dx : x1 - u * dx, limit);
        y = bound_coordinate(t <= 0.5 ? y0 + t * dy : y1 - u * dy, limit);
    };
    BoundedSegment s{x0, y0, x1, y1, t0 > 0.0, t1 < 1.0};
    if (s.start_moved) at(t0, u0, s.x0, s.y0);
    if (s.end_moved) at(t1, u1, s.x1, s.y1);
    return s;
}

double bound_coordinate(double v, double limit) {
    if (std::isnan(v)) return 0.0;
    return std::clamp(v, -limit, limit);
}

}  // namespace graphics
