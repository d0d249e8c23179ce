// response/statistics/sea_state_kernels.hpp
//
// Three environment routines of the response analyses:
//  - PRSEAS, the probability of a sea-state cell of a parametric wave statistics
//    (a sum of components, each a three-parameter Weibull distribution of the
//    visual wave height x = (Hs / alpha)^(1 / beta), exceeded with probability
//    exp(-((x - d) / s)^nu), weighted per period class), kept as a table per direction;
//  - RSSPRW, the directions that take part in a short-crested sea around one main
//    direction and their spreading weights;
//  - RSDAMS, the closed-form fatigue damage of one sea state for a Weibull
//    distribution of stress ranges against a one- or two-slope S-N curve.
// The long-term, short-term, spectrum and workability analyses call them. Angles are
// handed over in degrees; the probabilities are summed and the damage is formed in
// double precision.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace response {

// A parametric wave statistics of one direction, as the environment of an analysis
// prepares it.
struct ParametricSeaModel {
    std::string name;                 // the wave statistics (8 characters)
    std::int32_t variant = 1;         // ISWSEA: 1 the only model known
    std::int32_t nh = 0;              // Hs classes, at most 25
    float hs_max = 0.0f;              // upper Hs of the class grid; class width hs_max / nh
    float alpha = 1.0f, beta = 1.0f;  // the Hs transformation x = (h / alpha)^(1 / beta)
    std::int32_t nt = 0;              // period classes, at most 25
    std::array<float, 25> c{};        // Hs limit factor of each period class
    std::int32_t nc = 0;              // components, at most 25
    std::array<float, 25> w{}, d{}, s{}, nu{};  // weight, location, scale, exponent of each component
    std::array<float, 625> h{};       // weight of period class i in component k at (i - 1) + 25 (k - 1)
    bool operator==(const ParametricSeaModel&) const = default;
};

// Cells of the probability table: 25 period classes of 25 Hs classes.
inline constexpr std::int32_t kSeaStateCells = 625;

// Forgets the table that PRSEAS keeps (the start of a program or a test).
void reset_sea_state_table();

// The spreading of one main direction, as RSSPRW sets it up and the statistics of a
// sea state read it.
struct SpreadingSetup {
    std::string type;                     // the spreading function's type (16 characters)
    bool half_plane_cosine = false;       // the directions and their opposites take part
    std::int32_t count = 0;               // directions that take part
    std::vector<std::int32_t> selected;   // per listed direction (2n or n): its running number, 0 when out
    std::vector<std::int32_t> mirrored;   // per given direction: 1 when its opposite takes part
    std::vector<float> weights;           // per taking-part direction, by running number
};

// True when the main direction (degrees) takes the values of the NDIR directions:
// it is one of them within the tolerance, or, for a short-crested sea set up with the
// opposites of a half plane, its opposite is.
bool main_direction_covered(float main, std::span<const float> dirs, std::int32_t ndir, float tolerance,
                            const SpreadingSetup* setup);

// The weight of each of the N given directions: its own weight plus, with the
// opposites of a half plane, the weight of its opposite.
std::vector<float> direction_weights(const SpreadingSetup& setup, std::int32_t n);

}  // namespace response

// The probability of sea state SEASTATE (period class i, Hs class l at (i - 1) NH + l)
// of the model for the direction index DIR and the length factor LENGTH. The table
// is computed again unless the previous call had the same direction index, model and
// length. An unknown variant gives 0 with a message; a table summing below 0.99 is
// reported once when computed.
float PRSEAS(std::int32_t DIR, std::int32_t SEASTATE, float LENGTH, const response::ParametricSeaModel& MODEL);

// The directions that take part for the main direction MAINDIR (degrees) among the
// NDIR directions DIRS (degrees) of a transfer function, with the spreading function
// SPREADING of directory 1, and their weights. Directions that cover a half plane
// (last - first at most 180 degrees and the tolerance) with cosine spreading take
// their opposites along; DROP_EQUAL drops an opposite that equals a given direction
// (its weight stays with the given one). Returns the number of directions that take
// part. STATUS 0; -1 when the spreading function is missing or the weighting failed
// (reported).
std::int32_t RSSPRW(float MAINDIR, std::int32_t NDIR, std::span<const float> DIRS, std::string_view SPREADING,
                    response::SpreadingSetup& SETUP, std::int32_t& STATUS, bool DROP_EQUAL = false);

// The damage per unit time of CYCLES cycles whose stress ranges follow the Weibull
// distribution of scale A and shape B, against the S-N curve SNPAR (m1, S1, -,
// log10 a1, m2, -, -, log10 a2) and its two tail options (20 characters each).
// DAMAGE 0 for A <= 0. STATUS 0; 1 an unusable tail option (not computed); 2 a shape,
// slope or intersection stress for which the damage is undefined, or a damage that
// is not a finite number (reported, DAMAGE 0).
void RSDAMS(float A, float B, float CYCLES, std::span<const float> SNPAR, std::string_view TAIL1,
            std::string_view TAIL2, double& DAMAGE, std::int32_t& STATUS);
