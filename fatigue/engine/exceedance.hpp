// fatigue/engine/exceedance.hpp
//
// Short- and long-term stress statistics of a check point: the cycles of a sea state
// over the fatigue life with its most probable largest amplitude or the expected
// exceedances of stress levels (Rayleigh amplitudes of a narrow-band response), the
// Weibull fit of the long-term stress-range distribution over ten levels (through
// the long-term statistics' FITLTD), the two-level Weibull parameters and level
// brackets of the exceedance dump, and the pair check before a fit. Single precision
// throughout unless said otherwise.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "fatigue/engine/message_list.hpp"
#include "response/statistics/long_term_distributions.hpp"

// Cycles NCYC of a sea state of probability PROB over LIFE years and, for "STRESS",
// OUT(1) the most probable largest amplitude, for "PROBEX" the expected exceedances
// of the NLEV levels LEV.
void TVExceedance(std::string_view option, float m0, float m2, float prob, float life, std::int32_t nlev,
                  std::span<const float> lev, std::span<float> out, float& ncyc);

namespace engine {

// TVExceedance "STRESS" alone: the most probable largest amplitude of the sea state
// (0 when it has at most one cycle), its cycles in ncyc.
float most_probable_largest(float m0, float m2, float prob, float life, float& ncyc);

// What the Weibull fit of one check position reads of the run: per sea state its
// probability, wave direction and the position's moments m0 and m2; per direction its
// probability; and the sea state whose largest amplitude is the largest (the
// all-directions entry of the position's extreme sea states).
struct WeibullFitInputs {
    std::span<const float> probability;    // SeaStateProbability(1..NSEA)
    std::span<const std::int32_t> cell_dir;  // CellDir(1..NSEA)
    std::span<const float> dir_prob;       // DirProb(1..NWDIR)
    std::span<const float> m0;             // SeaStateM0(., pos)
    std::span<const float> m2;             // SeaStateM2(., pos)
    std::int32_t extreme_sea_state = 0;    // DirectionExtremeSeaState(NPDIR+1, pos)
};

// The exceedance-dump level arrays, index 0..NLEV.
struct ExceedanceLevels {
    std::span<const float> level;        // PexLevel
    std::span<const float> exceedances;  // PexExceedances
    std::span<const float> probability;  // PexProbability
};

// TVCHPR with its messages recorded in the list.
void check_pairs(std::span<const float> RSPLEV, std::span<const double> QLONG, std::int32_t nrsp, float& XLIMIT,
                 std::int32_t& ISWLTD, float plo, float phi, float& scale, std::int32_t& iadj, std::int32_t& ierr,
                 MessageList& messages);

}  // namespace engine

// Weibull scale, shape and reference stress range of the long-term stress ranges of
// one check position over LIFE years; flag is always 0. Messages of the fit go to
// the list.
void TVWBFT(const engine::WeibullFitInputs& in, float life, float& scale, float& shape, float& sref,
            std::int32_t& flag, engine::MessageList& messages);

// Two-parameter Weibull scale and shape through the levels i and j.
void TVWeibullTwoLevel(const engine::ExceedanceLevels& pex, std::int32_t i, std::int32_t j, float ntot, float& scale,
                       float& shape);

// Bracketing levels i, j of the long-term probability p, the stress range there and
// its exceedances.
void TVLevelBracket(const engine::ExceedanceLevels& pex, std::int32_t nlev, float p, float ntot, std::int32_t& i,
                    std::int32_t& j, float& srange, float& nex);

// Check of the (level, probability) pairs before a long-term fit, with the rescaling
// of the levels; messages are issued.
void TVCHPR(std::span<const float> RSPLEV, std::span<const double> QLONG, std::int32_t nrsp, float& XLIMIT,
            std::int32_t& ISWLTD, float plo, float phi, float& scale, std::int32_t& iadj, std::int32_t& ierr);
