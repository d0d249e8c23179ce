// fatigue/engine/response_moments.hpp
//
// Response spectra and spectral moments of one check position (TVSPMO) and their
// sums per sea-state cell (TVSSMO). Every wave heading carries its transfer function
// into the moments, whether or not it is a main direction: a spread sea from a main
// direction sends its response through every heading, and the cell sums weight
// every heading with the cell's spreading pair.
//
// The computation is split for speed without changing what it gives:
// - SpectralEnvironment: views of what the run's wave environment holds (built once
//   per run);
// - PreparedSpectra: what depends only on the environment (the gamma rows'
//   factors, their tail powers and the basis matrices of incomplete gamma values
//   times powers of B^(1/n)), formed once per run;
// - ResponseMoments: the moments of one position; the interval polynomials of every
//   heading are formed once and the moments of all gamma rows, orders and headings
//   are one matrix product (BLAS dgemm) of the polynomial coefficients with the
//   basis; rows of other form, and all rows when rainflow counting is on, are
//   integrated on the wave-frequency grid.
// Nothing here writes global state: warnings are recorded in the caller's message
// list and the once-per-program flag of the negative-moment warning is the caller's.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "fatigue/engine/message_list.hpp"

namespace fatigue {
struct RunEnvironment;
struct SeaStateTables;
struct RunStateCommon;
}  // namespace fatigue

namespace engine {

// The BLAS works in the threads that call it: the products of a position are small,
// and the checks themselves run side by side, each on its own thread. A threaded
// OpenBLAS starts a pool of helper threads when it loads, before the program's first
// line, that spin on every core while they wait: this sets it to one thread and ends
// its pool. The program calls it first thing at start-up (the moments of a run call
// it again, which changes nothing then). No other thread may use the BLAS meanwhile.
void keep_blas_in_calling_threads();

// What the moments and the cell sums read of the run's wave environment. Spans are
// column-major, first index fastest, as in the run environment.
struct SpectralEnvironment {
    std::int32_t nwdir = 0, nfreq = 0, nwfreq = 0, nsprow = 0, ncell = 0, npair = 0, npdir = 0;
    bool fwdspd = false;  // the results have forward speed
    bool samefq = false;  // the wave-frequency grid serves as encounter frequencies
    bool eqfreq = false;  // two or more transfer-function frequencies are equal
    bool samews = false;  // every main direction has the same wave statistics
    std::span<const float> dir_prob;                   // (NWDIR)
    std::span<const std::int32_t> active_index;        // (NWDIR) 0 for a direction without probability
    std::span<const float> tf_freq;                    // (NFREQ)
    std::span<const double> tf_freq_d;                 // (0:NFREQ)
    std::span<const float> wave_freq;                  // (NWFREQ)
    std::span<const float> enc_freq_tf;                // (NFREQ, NWDIR); empty without forward speed
    std::span<const float> wave_spectra;               // (NWFREQ, NSPROW)
    std::span<const double> gam_l, gam_n, gam_a, gam_b;  // (NSPROW)
    std::span<const double> gam_upper, gam_lower;      // (0:4, 0:3, NSPROW)
    std::span<const double> gam_interval;              // (8, NFREQ, NSPROW)
    std::vector<std::uint8_t> row_hsdp;                // (NSPROW) 1 for a row named "HSDP"
    std::span<const std::int32_t> cell_row, cell_pair, cell_dir;  // (NCELL)
    std::span<const float> cell_hs, cell_prob;         // (NCELL)
    std::span<const std::int32_t> cell_spectrum_index; // (NCELL) column in cell_spectra, 0 none
    std::span<const float> cell_spectra;               // (NWFREQ, HSDP cells)
    std::span<const float> pair_weights;               // (NWDIR, NPAIR)
};

// The views of the run's environment as TVGENV left it, and the run's counts.
SpectralEnvironment spectral_environment(const fatigue::RunEnvironment& env, const fatigue::SeaStateTables& tables,
                                         const fatigue::RunStateCommon& state);

struct SpectralFlags;

// What depends only on the environment, formed once per run.
class PreparedSpectra {
public:
    explicit PreparedSpectra(const SpectralEnvironment& env);
    const SpectralEnvironment& env() const { return *env_; }

    struct GammaRow {
        std::int32_t row = 0;          // spectrum row (1-based)
        double l = 0, n = 0, A = 0, B = 0;
        double pref[5] = {};           // A (1/n) B^((K+1-l)/n) for K = 0..4
        double tail[5][3] = {};        // (GTU - GTL)(K, j) B^-j
        double wn_pow = 0, u1 = 0, u2 = 0;  // W(N)^n, 1/W(N-1)^n, 1/W(N)^n
    };
    const std::vector<GammaRow>& gamma_rows() const { return rows_; }
    // Basis of the quadratic interval polynomials: (3 N, 4 G) column-major, column
    // 4g + k for the moment order kOrders[k] of gamma row g, row j N + i - 1 holding
    // B^(j/n) GI(K+j+1, i).
    std::span<const double> basis() const { return basis_; }
    static constexpr std::int32_t kOrders[4] = {0, 1, 2, 4};
    // Per heading (NWDIR), 1 when no cell reads its moments: a heading without
    // probability (so no layout of the main directions holds it) that no cell's
    // spreading pair weights (the cell sums pass over a weight of 0), in an
    // environment without "HSDP" rows (whose cells sum every heading). Such a heading's
    // transfer functions change no result; only its moments can still give the
    // negative-moment warning (see silent_headings_skippable).
    std::span<const std::uint8_t> silent_headings() const { return silent_; }
    // Whether a check may leave the transfer functions of the silent headings at 0:
    // when its moments have no gamma rows (rainflow counting, forward speed or no row
    // of gamma form), or when the negative-moment warning, the one output those
    // headings could still give, has been given.
    bool silent_headings_skippable(bool rainflow, const SpectralFlags& flags) const;
    // The headings that a check may leave at 0: the silent headings when they are
    // skippable, else none (empty).
    std::span<const std::uint8_t> skippable_headings(bool rainflow, const SpectralFlags& flags) const {
        return silent_headings_skippable(rainflow, flags) ? silent_headings() : std::span<const std::uint8_t>();
    }

private:
    const SpectralEnvironment* env_;
    std::vector<GammaRow> rows_;
    std::vector<double> basis_;
    std::vector<std::uint8_t> silent_;
};

// Flags of the caller that TVSPMO sets.
struct SpectralFlags {
    bool warned_forward_speed = false;     // WARNED: the forward-speed warning has been given
    bool negative_warning_printed = false;  // the negative-moment table has been printed (once per program)
};

// The moments of one position for every row and heading, and its work storage
// (kept between positions, so that no position allocates).
struct ResponseMoments {
    std::vector<float> resp;     // RespMoments (0:4, NSPROW, NWDIR)
    std::vector<float> spectra;  // RespSpectra (NWFREQ, NSPROW, NWDIR), rows of the tabulated path
    std::vector<float> cell;     // CellMoments (0:4, NCELL, NWDIR), cells of "HSDP" rows
    std::vector<std::uint8_t> tabulated;  // (NSPROW) the row took the tabulated path in the last call
    // Work.
    std::vector<double> coef, product, y, c, w;
    std::vector<float> amp, enc, work_spectrum;
};

// TVSPMO: the moments of the position whose transfer-function amplitudes of every
// heading are TF (NFREQ, NWDIR). SEL 0 the fatigue stress (all orders), > 0 a
// long-term component (gamma rows form m0 and m2 only); TF_FATIGUE is the fatigue
// stress's amplitudes, which the "HSDP" cell pass always uses. RAINFL sends every row
// to the tabulated path. ISTAT is 0.
void TVSPMO(const PreparedSpectra& prepared, std::int32_t SEL, std::span<const float> TF,
            std::span<const float> TF_FATIGUE, bool RAINFL, SpectralFlags& flags, ResponseMoments& out,
            MessageList& messages, std::int32_t& ISTAT);

// The static reduction of a cell's stress range: the principal static stress of
// largest magnitude at the position and the two limit factors.
struct StaticReduction {
    float sigma = 0.0f;
    float factor_compression = 0.6f;  // FacLimCom
    float factor_tension = 1.0f;      // FacLimTen
};
// The reduction factor (FacLimTen T + FacLimCom C)/(T + C) of a cycle of range S about
// sigma; 1 when T + C is not positive.
float static_reduction_factor(const StaticReduction& r, float range);

// What TVSSMO gives for one cell.
struct CellSums {
    std::int32_t iact = 0;  // active index of the cell's main direction
    float m0 = 0, m1 = 0, m2 = 0, m4 = 0;
    float m0u = 0, m2u = 0;  // before the position factor and the static reduction
    float f2 = 0, rf = 0;    // (FACT RF)^2 and RF
};

// TVSSMO: the moments of cell ICELL (1-based) at a position with thickness factor
// FACT; REDUCTION is the static reduction when it applies (null otherwise, and for
// SEL > 0 it is not used). SPECTRUM (NWFREQ) receives the cell's response spectrum
// before the factors. ISTAT is 0.
void TVSSMO(const SpectralEnvironment& env, const ResponseMoments& moments, std::int32_t SEL, std::int32_t ICELL,
            float FACT, const StaticReduction* REDUCTION, CellSums& out, std::span<float> SPECTRUM,
            std::int32_t& ISTAT);

// Fills the cell's sums from its moments before the factors: (FACT rf)^2 on each
// moment, formed in double, m0 and m2 capped at 1e18 (a moment that is no number or
// infinite stays so); the moments before the factors are kept as well.
void scale_cell_sums(float m0, float m1, float m2, float m4, float FACT, float rf, CellSums& out);

}  // namespace engine
