// fatigue/engine/long_term.hpp
//
// The long-term response of one check point over the design fatigue life: the
// cycle-weighted sum over the sea states of the narrow-band Rayleigh exceedances,
// read off at probability levels or return periods, by a Weibull fit or
// numerically (TVLongTermResponse). The inputs are the point's moments per sea
// state and the run's sea-state tables, handed in as views, so the routine holds
// no state.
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

}  // namespace engine
