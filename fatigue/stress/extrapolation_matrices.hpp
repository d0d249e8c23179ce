// fatigue/stress/extrapolation_matrices.hpp
//
// The matrices of the stress extrapolation, per element type and stress-point
// layout: the ExtrapolationMatrix from the outermost stress points to the corner
// points (C x C, C the corner count), the 2 x 2 SurfaceMatrix from the first and
// last stress-point level of one direction to the two surfaces (natural coordinate
// -1 and +1), and the 8 x 5 CentreWeights from the stress points of two layers to
// the five centre points (0 mid-plane, 1 lower level, 2 upper level, 3 bottom
// surface, 4 top surface). Every builder fits a polynomial in the natural
// coordinates through the stress points, inverts the fit and evaluates it at the
// targets; all matrices are stored by columns, row r = target r.
//
// The stress-point grid has three directions, slow to fast: K (the first packed
// count of the stress-point definition, through the thickness for shells), J and I.
// The level coordinates of a direction come from its RDIELCOR record; only the
// first and last of each direction are used.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace fatigue {

// Sizes of the matrices.
inline constexpr std::int32_t kMaxCorners = 8;
using ExtrapolationMatrix = std::array<float, kMaxCorners * kMaxCorners>;
using SurfaceMatrix = std::array<float, 4>;
using CentreWeights = std::array<float, 8 * 5>;

// Entries within 1e-4 of 0, +-1 or +-0.5 become exactly that.
float snap_entry(float e);

// The level coordinates of one element's stress-point layout.
struct LevelCoordinates {
    std::int32_t type = 0;       // element type of RDPOINTS
    std::int32_t reference = 0;  // RDIELCOR reference (RDPOINTS word 4)
    std::array<float, 2> k{}, j{}, i{};  // first and last level of K, J, I
    bool operator==(const LevelCoordinates&) const = default;
};

// Reads RDPOINTS (alternative, element) and the RDIELCOR it names. With routine
// "TVEXTM" or "TVCNTM" the failures are reported in that routine's name; status 0,
// -1 (inconsistent NSPTRA), or the failing read's status (a missing record too).
void read_level_coordinates(std::int32_t element, std::int32_t alternative, std::int32_t nok, std::int32_t noj,
                            std::int32_t noi, std::string_view routine, LevelCoordinates& levels,
                            std::int32_t& status);

}  // namespace fatigue

// Builders: the fit through the stress points of the pairs / triples given, at
// the corners of the element (matrix C x C by columns, snapped). status 0, or the
// inversion's status (the matrix is then not defined).
void TVQuadExtrapolation(std::span<const float, 2> x, std::span<const float, 2> y, std::span<float> matrix,
                         std::int32_t& status);
// A singular fit gives a zero matrix and status 0.
void TVTriangleExtrapolation(std::span<const float, 3> p, std::span<const float, 3> q, std::span<float> matrix);
void TVHexExtrapolation(std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
                        std::span<float> matrix, std::int32_t& status);
void TVPrismExtrapolation(std::span<const float, 3> p, std::span<const float, 3> q, std::span<const float, 2> z,
                          std::span<float> matrix, std::int32_t& status);
void TVQuadCentreWeights(std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
                         std::span<float, 40> weights, std::int32_t& status);
// A singular fit gives the in-plane weights 1/3 each.
void TVTriangleCentreWeights(std::span<const float, 3> x, std::span<const float, 3> y, std::span<const float, 2> z,
                             std::span<float, 40> weights);
void TVHexCentreWeights(std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
                        std::span<float, 40> weights, std::int32_t& status);

// ExtrapolationMatrix and SurfaceMatrix of an element type of the given dimension
// and node count with NOK, NOJ, NOI levels at the pairs given (I and J triples: first,
// last, 0); face selects the thickness pair of types 20, 21, 30 and 32. A single
// in-plane point (NOI = NOJ = 1) gives column 1 all 1 and the other columns 0.
void TVEXPM(std::int32_t type, std::int32_t dimension, std::int32_t nodes, std::int32_t NOK, std::int32_t NOJ,
            std::int32_t NOI, std::span<const float, 3> I, std::span<const float, 3> J, std::span<const float, 2> K,
            std::int32_t face, std::span<float, 64> matrix, std::span<float, 4> surface, std::int32_t& status);

// CentreWeights of an element type (see TVEXPM for the arguments).
void TVCentreWeights(std::int32_t type, std::int32_t dimension, std::int32_t nodes, std::int32_t NOK,
                     std::int32_t NOJ, std::int32_t NOI, std::span<const float, 3> I, std::span<const float, 3> J,
                     std::span<const float, 3> K, std::int32_t face, std::span<float, 40> weights,
                     std::int32_t& status);

// Reads the stress-point position records of element `element`, alternative
// `alternative` (the stress record's word 4), and builds its matrices. status 0;
// 1 when the file has no RDPOINTS; -1 for an inconsistent definition; the status of
// a failing read or inversion.
void TVEXTM(std::int32_t element, std::int32_t alternative, std::int32_t face, std::int32_t NOK, std::int32_t NOJ,
            std::int32_t NOI, std::span<float, 64> matrix, std::span<float, 4> surface, std::int32_t& status);
void TVCNTM(std::int32_t element, std::int32_t alternative, std::string_view kind, std::int32_t face,
            std::int32_t NOK, std::int32_t NOJ, std::int32_t NOI, std::span<float, 40> weights,
            std::int32_t& status);
