// graphics/drivers/far_points.hpp
//
// Far coordinates in the drivers that write numbers into a file (PostScript, SVG). The
// kernel hands its orders to a driver unclipped when clipping is off, so a point may lie
// any distance from the page. The drivers keep what they write within a large square
// about the origin, far outside any page: a line towards a far point is cut where it
// leaves the square, in double precision, so that its direction on the page is kept,
// while every number of the file stays one that the file's readers hold exactly and that
// fits the integers the drivers write.
#pragma once
#include <optional>

namespace graphics {

// The part of a segment inside the square -limit <= x, y <= limit.
struct BoundedSegment {
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    bool start_moved = false;  // the start lay outside and was moved onto the square's edge
    bool end_moved = false;    // the end likewise
};

// The part of the segment from (x0, y0) to (x1, y1) inside the square; none when no
// part of it lies inside (or a coordinate is not a number).
std::optional<BoundedSegment> bound_segment(double x0, double y0, double x1, double y1, double limit);

// The coordinate kept within -limit..limit (a value that is not a number gives 0).
double bound_coordinate(double v, double limit);

}  // namespace graphics
