// fatigue/engine/long_term.hpp
//
// The long-term response of one check point over the design fatigue life: the
// cycle-weighted sum over the sea states of the narrow-band Rayleigh exceedances,
// read off at probability levels or return periods, by a Weibull fit or
// numerically (TVLongTermResponse). The inputs are the point's moments per sea
// state and the run's sea-state tables, handed in as views, so the routine holds
// no state. TVLTSP and TVLTSR give the VTF writers one long-term parameter per point
// of a block at the level of the VTF output definition; they keep the ten values of
// every point of a block between calls, so that later parameters of the same block
// are selected without computing again. Both read their level through
// TVLongTermResponse, so the long-term response file and the VTF file show one
// value for one point and level: a level beyond the computed ones is extrapolated
// from the last two, a Weibull fit of shape 0 (a failed fit) gives no amplitude,
// and a level that is no probability per cycle (outside (0, 1]) gives none either.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace engine {

struct LongTermInputs {
    std::span<const float> sea_probability;   // SeaStateProbability (NSEA)
    std::span<const std::int32_t> cell_dir;    // CellDir (NSEA)
    std::span<const float> dir_probability;    // DirProb (NWDIR)
    std::span<const std::int32_t> active_index;  // ActiveDirectionIndex (NWDIR)
    std::span<const float> m0, m2;             // the point's moments per sea state (NSEA)
    std::int32_t worst_sea_state = 0;          // v, from the extreme-sea-state table (1-based)
    std::int32_t ndirp = 0;                    // directions with probability
    std::int32_t dir = 0;                      // direction column 1..NDIRP, NDIRP+1 all
    float static_stress = 0.0f;                // LongTermStaticStress of the point
    float life = 20.0f;                        // design fatigue life (years)
    std::int32_t levels = 10;                  // NLEV
    std::span<const std::int32_t> exponents;   // probability exponents (probability mode)
    std::span<const float> real_exponents;     // when not empty: the exponents as reals, in their place
    std::span<const float> periods;            // return periods, years (return-period mode)
    bool period_mode = false;                  // "Return Periods" (else "Probability Levels")
    bool weibull_fit = true;                   // Weibull fit (else numerical)
    bool static_no = false;                    // the static stress is not added
    bool seq = false;                          // the component is the equivalent stress
};

struct LongTermOutputs {
    std::array<float, 5> AMP{}, NEX{}, RP{}, PEXP{}, SMAX{}, SMIN{}, WSC{}, WSH{}, PEAK{};
    float PMAX = 0.0f, PMIN = 0.0f, NEXMAX = 0.0f, EXPMAX = 0.0f, RPMAX = 0.0f, SCALE1 = 0.0f, SHAPE1 = 0.0f;
};

// Status 0. The lists are zeroed first; the scalars are written only when the fits
// are made. With no counted sea state, with the worst sea state without probability
// or moment, or with at most one cycle in it, the lists stay zero.
std::int32_t TVLongTermResponse(const LongTermInputs& in, LongTermOutputs& out);

// The long-term component data of the points of one block (an element's points or a
// hot spot's read-out points), as read back by the long-term GET: per point the
// moments of every sea state, the worst sea state of each direction column and the
// static stress; with the run's sea-state tables.
struct LongTermBlockInputs {
    std::span<const float> sea_probability;      // SeaStateProbability (NSEA)
    std::span<const std::int32_t> cell_dir;      // CellDir (NSEA)
    std::span<const float> dir_probability;      // DirProb (NWDIR)
    std::span<const std::int32_t> active_index;  // ActiveDirectionIndex (NWDIR)
    std::span<const float> m0, m2;               // LongTermM0/M2 (NSEA, npts), sea state fastest
    std::span<const std::int32_t> extreme;       // LongTermExtremeSeaState (NDIRP+1, npts)
    std::span<const float> static_stress;        // LongTermStaticStress (npts)
    std::int32_t ndirp = 0;                      // directions with probability
    std::int32_t levels = 10;                    // NLEV
    bool static_no = false;                      // the static stress is not added
    bool seq = false;                            // the component is the equivalent stress
};

// The parameter codes of the kept tables, in table order, and code 26 (the point of
// the largest amplitude).
inline constexpr std::array<std::int32_t, 10> kLongTermParameterCodes{4, 5, 18, 19, 20, 21, 22, 23, 24, 25};
inline constexpr std::int32_t kLargestAmplitudePoint = 26;

// Long-term values of the block's points at the level of the VTF output definition
// (run state: direction selector, probability exponent or return period, parameter
// code; setting "FATIGUE LIFE"). CALLNO <= 1 computes and keeps the ten values per
// point under BLOCK; every call puts the value of the parameter code into OUT (0 for
// a code without a table) and records the point of the largest maximum stress. The
// probability level (code 23) is the absolute value of log10 of the probability.
// TVLTSP reads the level off the fitted Weibull distribution, TVLTSR numerically off
// the exceedance curve. A point whose worst sea state has no probability, no moment
// or at most one cycle keeps zero values. STATUS 0.
void TVLTSP(const LongTermBlockInputs& in, std::int32_t npts, std::int32_t callNo, std::int32_t block,
            std::span<float> out, std::int32_t& status);
void TVLTSR(const LongTermBlockInputs& in, std::int32_t npts, std::int32_t callNo, std::int32_t block,
            std::span<float> out, std::int32_t& status);

// The point (1-based) of the largest maximum stress of the block last selected.
std::int32_t long_term_largest_maximum_point();
// Forgets the kept tables (tests, a new run).
void reset_long_term_point_values();

}  // namespace engine
