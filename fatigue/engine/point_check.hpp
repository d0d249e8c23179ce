// fatigue/engine/point_check.hpp
//
// The sea-state loop of the stochastic check at one check position: the response
// moments of the position (every heading), the moments of every sea-state cell, its
// most probable largest amplitude, its short-term damage in closed form or by
// rainflow counting of a simulated stress history, and the sums per point, sea state
// and direction, with the extreme stresses per direction; then the worst sea state
// of a check and the Weibull fit of the position.
//
// check_position is a pure function of its inputs: the run's prepared environment,
// the position's transfer functions, its S-N curve, thickness factor and static
// reduction, and the run's settings. It writes only its results and its work
// storage, and records its messages in the list handed in, so that the positions
// and elements of a run may be checked side by side with results identical to one
// after the other.
//
// Freedom taken for speed, with the same results: the spreading-weighted moment
// sums are formed once per distinct (spectrum row, spreading pair) and each cell is
// then a scaling by Hs^2; the S-N curve's exponents, Gamma(a) and the constants of
// the incomplete gamma function are formed once per curve (DamageCurve); with
// rainflow counting the stress history of each distinct (row, pair) is simulated and
// counted once and each cell's damage is that of its ranges scaled by the square
// root of the cell's spectrum factor (Hs^2 times the squared position factor).
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "environment/library/rainflow.hpp"
#include "fatigue/engine/closed_form_damage.hpp"
#include "fatigue/engine/message_list.hpp"
#include "fatigue/engine/response_moments.hpp"

namespace engine {

// The settings of the run that the check reads.
struct PointCheckSettings {
    float life = 20.0f;                  // "FATIGUE LIFE", years
    bool rainflow = false;               // "RAINFLOW OPTION" non-zero
    float rainflow_time_step = 0.5f;     // "RAINFLOW TIME STEPS"
    std::int32_t rainflow_steps = 14;    // "RAINFLOW NOF STEPS": 2^n samples
    std::int32_t rainflow_seed = 1;      // "RAINFLOW SEED"
    bool wide_band = false;              // wide-band correction factor
    bool weibull = false;                // the run's Weibull option is 1
    bool element_check = true;           // the element check (else the hot-spot check, whose
                                         // sea states without probability compete with 0)
};

// The per-position results (RunResultArrays members for position p); sea states
// 1..NCELL and directions 1..NPDIR (+1 for all directions) are at index - 1.
struct PositionResults {
    float damage = 0.0f, cycles = 0.0f;                 // PointDamage, PointCycles
    std::vector<float> sea_damage, sea_cycles;          // SeaStateDamage, SeaStateCycles
    std::vector<float> dir_damage, dir_cycles;          // DirectionDamage, DirectionCycles
    std::vector<float> dir_extreme_stress;              // DirectionExtremeStress (NPDIR+1)
    std::vector<std::int32_t> dir_extreme_sea;          // DirectionExtremeSeaState (NPDIR+1)
    std::vector<float> m0, m1, m2, m4;                  // SeaStateM0..M4
    float weibull[3] = {0.0f, 0.0f, 0.0f};              // scale, shape, reference stress range
    std::int32_t zero_moment_cells = 0;                 // cells whose m0 gave no damage (status -1)
};

// The curve of a position: its ten S-N parameters prepared for the closed form
// and for rainflow counting; `tabulate` prepares the closed form's gamma terms as a
// table too (for a curve that serves many positions, see position_curves.hpp).
struct PositionCurve {
    PositionCurve(std::span<const float> snpar, float life, bool wide_band, bool tabulate = false);
    DamageCurve closed;
    SnCurveSegments segments{};
    std::int32_t nseg = 0;
};

// Work storage of the checks of one thread, kept between positions.
struct PointWork {
    ResponseMoments moments;
    std::vector<float> spectrum, cell_spectrum;
    std::vector<float> pair_m;                  // (4, NSPROW, NPAIR) unscaled sums, NaN when not yet formed
    std::vector<std::vector<float>> ranges;     // (NSPROW x NPAIR) rainflow ranges of the unit history
    std::vector<std::uint8_t> ranges_done;
    std::vector<float> series, scaled;
};

// Checks one position. TF holds the fatigue stress's amplitudes of every heading
// (NFREQ, NWDIR); FACT the thickness correction factor; REDUCTION the static
// reduction or null. Status 0, or 1 when the rainflow damage failed or a moment, a
// damage or the sums of the position are not finite numbers (with the message naming
// OBJECT and POSITION). The results are sized and overwritten.
std::int32_t check_position(const PreparedSpectra& prepared, std::span<const float> TF, const PositionCurve& curve,
                            float FACT, const StaticReduction* REDUCTION, const PointCheckSettings& settings,
                            std::string_view object, std::int32_t position, SpectralFlags& flags,
                            PositionResults& results, PointWork& work, MessageList& messages);

// The long-term statistics of one kept stress component at a position: the
// unscaled moments m0 and m2 of every sea state (ComponentM0, ComponentM2) and the
// extreme stresses per direction with their sea states.
struct ComponentResults {
    std::vector<float> m0, m2;
    std::vector<float> extreme_stress;       // (NPDIR+1)
    std::vector<std::int32_t> extreme_sea;   // (NPDIR+1)
};

// The component loop of a position: SEL the component (1..), TF its amplitudes of
// every heading (NFREQ, NWDIR), TF_FATIGUE the fatigue stress's (for cells with
// spectra of their own). Status 0, or 1 when a moment is not a finite number (with
// the message naming OBJECT and POSITION).
std::int32_t check_component(const PreparedSpectra& prepared, std::int32_t SEL, std::span<const float> TF,
                             std::span<const float> TF_FATIGUE, float FACT, const PointCheckSettings& settings,
                             SpectralFlags& flags, PointWork& work, ComponentResults& results, MessageList& messages,
                             std::string_view object, std::int32_t position);

// The worst sea state over positions: the first sea state whose damage is strictly
// larger than the running maximum (carried in `worst`). With the same statistics in
// every main direction the cells of the directions owning cells are grouped (q cells
// a direction) and summed per group.
struct WorstSeaState {
    float damage = 0.0f, cycles = 0.0f;
    std::int32_t sea_state = 0, position = 0;
};
void update_worst_sea_state(const SpectralEnvironment& env, const PositionResults& results, std::int32_t position,
                            WorstSeaState& worst);

}  // namespace engine
