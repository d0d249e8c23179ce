// fatigue/geometry/location_support.hpp
//
// What the solid and the shell point location share: the auxiliary-point kind,
// moving area and volume coordinates into the element, the pass convergence test
// on the sizes of two Newton corrections, the residual check of a converged pass
// and the lines of the "not possible to find" reports.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace geometry::detail {

// Iterations of one pass and restarts of one call at the most.
inline constexpr int kMaxIterations = 50;
inline constexpr int kMaxRestarts = 50;
// The status of the iteration limit: 1 minus the iteration count that hit it.
inline constexpr std::int32_t kIterationLimitStatus = 1 - (kMaxIterations + 1);

// The point kind of a hotspot's auxiliary point, "Id-aux" (trailing blanks ignored).
bool is_auxiliary_point(std::string_view kind);

// The factor that pushes an auxiliary point outward at the second iteration:
// 0.9 (single precision) times the largest of 1, |xi|, |eta|, |zeta|.
double auxiliary_divisor(double xi, double et, double ze);

// Clamps a coordinate to [-1, 1].
void clamp_unit(double& v);

// Multiplies the coordinates by 1 over their sum, so that they sum to 1 (an even
// split when they sum to exactly 0).
void scale_to_sum_one(std::span<double* const> coordinates);

// Moves area coordinates (L1, L2, L3) into the triangle with margin m: a
// coordinate below -m becomes 0 and the others are scaled to sum 1; two below give
// the corner of the third.
void move_into_triangle(double& l1, double& l2, double& l3, double m);

// The same for the volume coordinates of a tetrahedron.
void move_into_tetrahedron(std::array<double, 4>& rl, double m);

// The convergence test of one pass: a pass converges at the second iteration (not
// necessarily consecutive) whose correction size differs from the size before it
// by at most eps. previous is the memory of the routine (it carries across passes
// and calls) and receives epsq.
struct PassConvergence {
    int count = 0;
    bool converged(double epsq, double eps, double& previous);
};

// What follows a converged pass, once its natural coordinates have been tested.
enum class NextPass {
    kRestart,       // outside: the point was moved, a new pass of the same kind starts
    kRestartLimit,  // outside after the last restart allowed
    kCarryPass,     // inside, and the face or surface pass is asked for
    kFinish,        // inside and done
};

// The decision after a converged pass: an outside point counts a restart and sets
// the moved flag; an inside one starts the face or surface pass when the code is
// positive and it has not run yet (carry_pass is then set).
NextPass next_pass(bool inside, std::int32_t code, int& restarts, bool& carry_pass,
                   std::int32_t& moved);

// Length of the diagonal of the bounding box of the nodes, widened at each node by
// half its thickness when thicknesses are given.
double box_diagonal(std::span<const double> xg, std::span<const double> yg,
                    std::span<const double> zg, std::size_t nodes,
                    std::span<const double> thickness = {});

// True when the point mapped from the final natural coordinates lies farther than
// 1e-5 box diagonals from the target, or cannot be compared: the pass only looked
// converged (two equal steps of an oscillation).
bool residual_too_large(const std::array<double, 3>& mapped, std::span<const double> target,
                        double diagonal);

// The " *** ERROR RETURN FROM name ***" block of the point location: empty lines,
// the heading, the error flag line (with an empty line between them when
// blank_after_heading).
void location_heading(std::int32_t iw, std::string_view name, std::int32_t flag,
                      bool blank_after_heading);

// The lines that say the point was not found: the message with " XI,ET,ZE:", the
// coordinates, the point, and the line telling to disregard the message if the
// point is found in another element.
void not_found_lines(std::int32_t iw, std::string_view message, double xi, double et, double ze,
                     double x, double y, double z);

// The closing line " LEAVING name FOR (what) ELEMENT NO: ... OF TYPE: ...".
void leaving_line(std::int32_t iw, std::string_view name, std::string_view what,
                  std::int32_t iel, std::int32_t ityp);

inline constexpr std::string_view kDeterminantZero =
    "    NOT POSSIBLE TO FIND XI, ET AND ZE. DETERMINANT= ZERO.";
inline constexpr std::string_view kNotConverging =
    "    NOT POSSIBLE TO FIND XI, ET AND ZE. VALUES NOT CONVERGING.";

}  // namespace geometry::detail
