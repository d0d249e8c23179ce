// response/statistics/direction_environment.hpp
//
// Parts of the wave environment that the long-term analyses build per wave
// direction: the grouping of a scatter diagram's sea-state cells into distinct
// (period, spectrum shape) pairs, each of which gets one unit-height spectrum, and
// the names of the temporary spectrum records, "L_" for a pair's spectrum and "H_"
// for the own spectrum of a cell of an Hs-dependent pair, so that the two kinds can
// never share a name. A parametric (Nordenstroem) model keeps its model values as
// well, from which the probability of each of its cells is computed (PRSEAS).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "response/statistics/wave_spectra.hpp"

namespace response {

class SeaStateCache;

// Capacities of the environment of one analysis.
inline constexpr std::int32_t kEnvironmentDirections = 36;
inline constexpr std::int32_t kEnvironmentCells = 625;
inline constexpr std::int32_t kEnvironmentPairs = 2500;
// The classes of a parametric model: at most 25 visual-period classes (the model
// classes), 25 Hs classes and 25 period classes.
inline constexpr std::int32_t kModelClasses = 25;

// The wave environment of one wave direction of an analysis, as RSENVD leaves it.
// Cells and pairs are numbered from 1; the vectors are indexed from 0 (cell c at
// c - 1). A direction that a long-term response skips (probability 0) keeps no cells
// and no pairs, so that no analysis loops over cells left by an earlier run.
struct DirectionTables {
    float directionProbability = 0.0f;
    std::int32_t directionKind = 0;        // 1 parametric model, 2 scatter diagram
    float maxHs = 0.0f;
    std::int32_t cellCount = 0;
    std::int32_t pairCount = 0;
    std::string directionSpreading;        // 8 characters
    // Model integers: truncated PAR(1), the long-term kind (ISWLTD) and the short-term
    // kind (ISWSTD) of the direction (both 1 for a scatter diagram), the numbers of
    // model classes, Hs classes and period classes.
    std::array<std::int32_t, 6> modelIntegers{};
    // Parametric models only: the two reals of the Hs transformation (PAR(10), PAR(11)),
    // per model class its four values (the probability of its visual period, then the
    // location, scale and exponent of its wave-height distribution), the Hs limit
    // factor of each period class (QVLTSH) and the probability of period class i
    // given visual period j at j - 1 + 25 (i - 1) (QVDINT).
    std::array<float, 2> modelReals{};
    std::array<std::array<float, 4>, kModelClasses> modelClasses{};
    std::array<float, kModelClasses> modelSummary{};
    std::array<float, kModelClasses * kModelClasses> modelCells{};
    std::vector<std::int32_t> cellPair;
    std::vector<float> cellHs, cellProbability;  // cellProbability: scatter diagrams (0 for a parametric model)
    std::vector<std::string> cellSpreading, cellSpectrum;  // cellSpectrum: cells of Hs-dependent pairs
    std::vector<std::string> pairSpectrum;                 // "HSDP" for an Hs-dependent pair
    std::vector<std::vector<std::int32_t>> pairCells;      // pairCellCount is the size of each
    std::vector<float> pairPeriod;
    std::int32_t pairCellCount(std::int32_t pair) const {
        return static_cast<std::int32_t>(pairCells[static_cast<std::size_t>(pair - 1)].size());
    }
};

// The environment of the last RSENVD call: 36 directions in the order of its list.
struct DirectionEnvironment {
    std::int32_t probabilitiesComplete = 0;  // long-term response runs only
    std::array<DirectionTables, kEnvironmentDirections> directions;
    // Names of the spectrum records stored in directory 1 by the last call, pair and
    // cell records alike, in the order stored (never "HSDP").
    std::vector<std::string> storedSpectra;
    // The records among them stored with their ordinates, as a read would give them
    // back, so that the analyses that follow need not read them; with the number of
    // function records of directory 1 and the model-change count after the call, by
    // which they are known to be still those of the database.
    std::vector<WaveSpectrum> storedRecords;
    std::int32_t functionRecords = -1;
    std::uint64_t modelChanges = 0;
    const DirectionTables& at(std::int32_t direction) const {
        return directions[static_cast<std::size_t>(direction - 1)];
    }
};

// The one environment of the module.
DirectionEnvironment& direction_environment();

// The probability of each cell of direction DIRECTION (from 1) of the environment:
// the cells' own of a scatter diagram, those that PRSEAS gives a parametric model of
// the characteristic length LENGTH.
std::vector<float> cell_probabilities(std::int32_t direction, float length);

// Hands the spectra that the last RSENVD call stored to the cache of an analysis,
// unless directory 1 has changed since (then the analysis reads them).
void keep_environment_spectra(SeaStateCache& cache);

// The marker of an Hs-dependent pair in pairSpectrum.
inline constexpr std::string_view kHsDependentPair = "HSDP";

// Deletes the spectrum records that the last RSENVD call stored (in directory 1, the
// caller's directory current again); false when a record could not be deleted.
bool delete_temporary_spectra();

// The pairs of one direction's cells: per cell its pair (from 1), per pair its period,
// shape name and cells in ascending order.
struct CellPairs {
    std::vector<std::int32_t> cellPair;
    std::vector<float> pairPeriod;
    std::vector<std::string> pairShape;
    std::vector<std::vector<std::int32_t>> pairCells;
};

// Groups the cells: a cell joins the first pair found so far whose period differs
// from its own by strictly less than tol_tz and whose shape name is its own, else it
// opens a new pair. More than kEnvironmentPairs pairs are refused with a message
// ending in closing_line; status 0 or -1.
void group_cells_into_pairs(std::span<const float> periods, std::span<const std::string> shapes, float tol_tz,
                            std::string_view closing_line, CellPairs& pairs, std::int32_t& status);

// The 8-character name of a temporary spectrum record: the letter, "_", the direction
// number, "_" and the number left-adjusted in the rest; none when the number does not
// fit (directions 10 to 36 leave three characters for it).
std::optional<std::string> temporary_spectrum_name(char letter, std::int32_t direction, std::int32_t number);
inline std::optional<std::string> pair_spectrum_name(std::int32_t direction, std::int32_t pair) {
    return temporary_spectrum_name('L', direction, pair);
}
inline std::optional<std::string> cell_spectrum_name(std::int32_t direction, std::int32_t cell) {
    return temporary_spectrum_name('H', direction, cell);
}

// How the spectrum of one pair is stored, from the type of its shape record.
enum class PairSpectrumKind {
    kPerCell,     // Hs-dependent (two-peak) shape: one evaluated record per cell
    kEvaluated,   // unit-height spectrum evaluated on the frequency grid by code
    kParameters,  // general gamma form: parameters only, evaluated later
    kNone,        // any other shape type: nothing stored
};

struct PairSpectrumPlan {
    PairSpectrumKind kind = PairSpectrumKind::kNone;
    std::int32_t code = 0;         // spectrum code of the evaluation (0 when none)
    float period = 0.0f;           // the period handed to the evaluation or stored
    std::string recordType;        // type of the stored record(s)
    std::int32_t parameterCount = 0;
};

// The plan of a pair's spectrum: shape_type is the shape record's type (an absent
// shape record is passed as "WAV-SPC-GAMMA"), shape_text its text (a two-peak shape
// whose text begins with "Full" takes the full form, code 3, else the simplified
// form, code 5), peak_periods whether the direction's statistics are "HSTP-SCATTER"
// (a Pierson-Moskowitz period is then turned from a peak into a zero up-crossing
// period, and JONSWAP takes the peak-period form, code 22).
PairSpectrumPlan plan_pair_spectrum(std::string_view shape_type, std::string_view shape_text, float period,
                                    bool peak_periods);

// Peak period to zero up-crossing period of a Pierson-Moskowitz spectrum.
inline constexpr float kPeakToZeroCrossing = 1.4077158f;

// The check of the direction probabilities of a long-term response after the last
// direction: true when they sum to 1 within 0.001; otherwise a warning (level 1)
// says that the all-directions response cannot be calculated.
bool direction_probabilities_complete(double probability_sum);

}  // namespace response

// Builds the wave environment of the NDIR directions DIRS (degrees, at most 36) for
// an analysis of KIND 1 (long-term response) or 2 (long-term fatigue, workability)
// in direction_environment(), with the period tolerance TOLTZ, GRAVITY and the data
// set's characteristic length LENGTH, and stores the pair and cell spectra in
// directory 1. NAMES and PAR3 (NDIR places each) receive per direction its wave
// statistics name (8 characters) and the statistics' third parameter. STATUS 0, or
// -1 after an error message (the directions before it stay built). The caller's
// directory is current again on return.
void RSENVD(std::int32_t KIND, std::int32_t NDIR, std::span<const float> DIRS, float TOLTZ, float GRAVITY,
            float LENGTH, std::span<std::string> NAMES, std::span<float> PAR3, std::int32_t& STATUS);
