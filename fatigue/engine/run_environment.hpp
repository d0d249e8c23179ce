// fatigue/engine/run_environment.hpp
//
// The wave environment of a fatigue run: what TVGENV builds from the wave data of
// the model database (wave directions FWD, wave statistics WST, functions FUN) and
// what the point checks sum over. TVENVP is the pre-run check that sizes it.
//
// Vocabulary. A sea-state cell is one cell of the scatter diagram of one main wave
// direction; a spectrum row is one pair of cell period and spectrum-shape name,
// whose ordinates are formed for a significant wave height of 1 and scaled by the
// square of the cell's Hs (except the rows named "HSDP", see CellSpectra); a
// spreading pair is one pair of spreading-function name and main-direction angle,
// with a weight per wave direction.
//
// Main directions. A wave direction is a main direction, one that carries sea
// states of its own, when its probability is greater than 2^-23 (the single
// precision epsilon, is_main_direction in wave_environment_rules.hpp). Every direction keeps its response
// references (DirResponseRef) and its weight in every spreading pair (PairWeights),
// so that a spread sea from a main direction sends its response through every
// heading, main or not.
//
// Arrays are WorkArrays: column-major (first index fastest), 1-based unless a lower
// bound is given, valid after a successful TVGENV until the next call. Sizes are the
// run-state counts NWDIR, NPDIR, NFREQ, NWFREQ (201), NCELL (= NCELLA), NPAIR and
// NSPROW (RunStateCommon).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "fatigue/engine/wave_environment_rules.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/work_arrays.hpp"

namespace fatigue {

inline constexpr std::int32_t kMaxCells = 7500;              // sea-state cells over all directions
inline constexpr std::int32_t kMaxSpectrumRows = 2000;       // rows of SeaStateTables
inline constexpr std::int32_t kMaxCellsPerRow = 1800;        // cells of one row of SeaStateTables
inline constexpr std::int32_t kMaxSpreadingPairs = 72;       // spreading pairs
inline constexpr std::int32_t kMaxDiagramCells = 625;        // cells read from one scatter diagram
inline constexpr std::int32_t kMaxUserSpreadPoints = 36;     // points of a user spreading function
inline constexpr std::int32_t kGammaMoments = 4;             // highest moment order of the gamma tables
inline constexpr std::int32_t kGammaDegrees = 3;             // highest interpolation degree they hold
inline constexpr std::int32_t kGammaIntervalRows = 8;        // rows of GamInterval (row 8 unused)
using Name8 = FixedText<8>;

// The cells of each spectrum row. Capacities 2000 rows, 1800 cells a row and 7500
// cells in all are limits that TVGENV enforces; the arrays themselves are sized to
// the environment built (NSPROW rows by the largest RowCount).
struct SeaStateTables {
    WorkArray<std::int32_t, 1> RowCount;   // (NSPROW) number of cells of row r
    WorkArray<Name8, 1> RowName;           // (NSPROW) "HSDP" for a row whose cells have spectra of their own
                                           // (Torsethaugen rows), blank otherwise
    WorkArray<float, 2> RowCellHs;         // (NSPROW, max RowCount) Hs of the w-th cell of row r
    WorkArray<std::int32_t, 2> RowCells;   // (NSPROW, max RowCount) cell number of the w-th cell of row r
    WorkArray<Name8, 1> CellFunction;      // (NCELL) generated name of a Torsethaugen cell's spectrum
                                           // ("L" + (NWDIR + 1) + "_" + cell), blank for other cells
};

// The environment arrays of the run.
struct RunEnvironment {
    // Per wave direction d = 1 .. NWDIR (FWD records in table order).
    WorkArray<float, 1> DirAngle;                // radians (FWD.ANG)
    WorkArray<float, 1> DirAngleDeg;             // degrees (radians x 57.295776)
    WorkArray<float, 1> DirProb;                 // probability; 0 unless a main direction
    WorkArray<std::int32_t, 1> ActiveDirectionIndex;  // k of the direction among the main directions, 0 none
    WorkArray<Name8, 1> DirStatName;             // wave-statistics name (FWD.STA)
    WorkArray<float, 1> CoverageFaultAngle;      // angle (rad) of a badly covered cosine spreading, else 0
    WorkArray<float, 1> SpreadWeights;           // work
    WorkArray<std::int32_t, 2> DirResponseRef;   // (NFREQ, NWDIR) FWD.RES: result-case reference per frequency
    WorkArray<float, 2> DirSpreadMatrix;         // (NWDIR, NWDIR) column m: weight of each direction for
                                                 // main direction m from its diagram's spreading (-1: no statistics)
    WorkArray<std::int32_t, 2> DirCoverage;      // (5, NWDIR) cosine coverage words of main direction m:
                                                 // 1 badly covered, 2 a direction at -90 deg, 3 one at +90 deg,
                                                 // 4 count in the left half (-90..0), 5 count in the right half (0..90)

    // Per main direction k = 1 .. NPDIR.
    WorkArray<std::int32_t, 1> ActiveDirectionNumber;  // direction number d of the k-th main direction
    WorkArray<float, 1> ProbDirAngle;            // (0:NWDIR) angle (rad) of the k-th main direction
    WorkArray<float, 1> ProbDirProb;             // (0:NWDIR) its probability

    // Per spreading pair q = 1 .. NPAIR.
    WorkArray<float, 1> PairAngle;               // main-direction angle (rad)
    WorkArray<Name8, 1> PairSpreadName;          // spreading-function name ("NONE"/"$NONE": long-crested)
    WorkArray<float, 2> PairWeights;             // (NWDIR, NPAIR) weight of every direction f for pair q;
                                                 // the weights of a pair sum to 1 over the headings

    // Per spectrum row r = 1 .. NSPROW.
    WorkArray<float, 1> RowPeriod;               // period T of the row (s)
    WorkArray<float, 1> RowHs;                   // Hs of the first cell of the row (m, scaled)
    WorkArray<Name8, 1> RowShape;                // spectrum-shape (FUN) name
    WorkArray<float, 2> WaveSpectra;             // (201, NSPROW) ordinates on WaveFreq for Hs = 1 (m^2 s);
                                                 // unused (0) for "HSDP" rows
    WorkArray<double, 1> GamExpL;                // exponent l of A w^-l exp(-B w^-n); 0 when not gamma form
    WorkArray<double, 1> GamExpN;                // exponent n; 0 when not gamma form ("trapezoid" rows)
    WorkArray<double, 1> GamCoefA;               // factor A for Hs = 1
    WorkArray<double, 1> GamCoefB;               // factor B
    WorkArray<double, 3> GamTailUpper;           // (0:4, 0:3, NSPROW) complete gamma values (TVGAMF upper)
    WorkArray<double, 3> GamTailLower;           // (0:4, 0:3, NSPROW) incomplete gamma at the last frequency
    WorkArray<double, 3> GamInterval;            // (8, NFREQ, NSPROW) incomplete gamma at every frequency

    // Per sea-state cell i = 1 .. NCELL (in the order read: main direction, then cell).
    WorkArray<std::int32_t, 1> CellRow;          // spectrum row of the cell
    WorkArray<std::int32_t, 1> CellPair;         // spreading pair of the cell
    WorkArray<std::int32_t, 1> CellDir;          // wave direction d of the cell
    WorkArray<float, 1> CellHs;                  // Hs of the cell (m, scaled by "UNIT LEN FACTOR" for ZRV-*)
    WorkArray<float, 1> SeaStateProbability;     // direction probability x cell probability
    WorkArray<std::int32_t, 1> CellSpectrumIndex;  // column of the cell in CellSpectra, 0 none
    WorkArray<float, 2> CellSpectra;             // (201, spectra of "HSDP" rows) Torsethaugen spectrum of
                                                 // the cell itself on WaveFreq, for the cell's own Hs (not
                                                 // to be scaled again); cells of one row with the same Hs
                                                 // share a column

    // Scatter work arrays (cells of the diagram being read, at most 625).
    WorkArray<float, 1> ScatterHs, ScatterPeriod, ScatterProb;
    // User spreading points (at most 36).
    WorkArray<float, 1> SpreadUserAngle, SpreadUserWeight;

    // Frequencies.
    WorkArray<float, 1> TFFreq;                  // (NFREQ) wave frequencies of the transfer functions (rad/s)
    WorkArray<double, 1> TFFreqD;                // (0:NFREQ) the same in double, element 0 = 0
    WorkArray<float, 1> WaveFreq;                // (201) equidistant grid from the first to the last frequency

    // The cells, rows and pairs of the last build and the key it was built for
    // (operation, run name of a "GET", model-change count, settings); valid false when the
    // arrays describe no environment.
    bool valid = false;
    std::string cached_operation;
    std::string cached_run;
    std::uint64_t cached_change = 0;
    std::string cached_settings;                 // "UNIT LEN FACTOR", "GRAVITY" and "RUN NAME" of the build
    std::int64_t builds = 0;                     // complete builds since program start (tests)
};

// The one environment of the program, and its cell tables.
RunEnvironment& run_environment();
SeaStateTables& sea_state_tables();
// Releases every array and forgets the cache (tests and a new model).
void reset_run_environment();

}  // namespace fatigue

// Pre-run check of the wave environment. SWITCH bit 0: print the messages. STATUS 0
// passed, -1 refused, 2 the direction lists could not be allocated. Sets NWDIR,
// NPDIR, NFREQ, NWFREQ, NCELL, NCELLA, NSPROW, NPAIR, SAMEWS and fills ProbDirAngle
// and ProbDirProb.
void TVENVP(std::int32_t SWITCH, std::int32_t& STATUS);

// Builds the wave environment of the run. OPER "PUT" (the run: builds, checks the
// directions and stores the ENV record of the run RUNNAM), "GET" (rebuilds the
// environment of the run named by RUNNAM from its ENV record; a run without one is
// built as "NON") or "NON" (from the current wave data, nothing stored). REPORT bit
// 0: report the faults of the wave statistics. ENVERR is set to 1 when the call
// fails on the wave data, else 0. STATUS 0, -1 a fault of the wave data, -6 an
// allocation failed; TVENVP's status when that check fails. "GET" and "NON" write
// nothing to the model database; an unchanged model answers them from the cache.
void TVGENV(std::string_view OPER, std::int32_t REPORT, std::int32_t& ENVERR, std::int32_t& STATUS);
