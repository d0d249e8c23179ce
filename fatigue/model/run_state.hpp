// fatigue/model/run_state.hpp
//
// The state of the current fatigue run, RunStateCommon: one instance for the whole
// program run, read and written by the initiate step, the run command and executor,
// the drivers and point checks, the result storage, the prints, dumps and exports
// and the displays. Its output choices form three groups that the input commands
// write: DumpPrintOptions (eighteen 32-bit words), LongTermResponseParameters and
// VtfOutputOptions. A copy of the state is saved with each run record (the fields
// RUN.IRZ, RUN.IRS, RUN.RRS, RUN.LRS and RUN.TRS) through one save-slot table that
// places every saved field at its fixed slot; the saved form is packed from and
// unpacked into the state here, the record itself is written and read by the run
// engine.
//
// Logicals of the state itself are bool. The words of the three output groups keep
// their stored form: a logical word holds -1 for true and 0 for false, and readers
// test its lowest bit (is_on).
//
// Names. The run counts of the work arrays are the state's own fields: NDIR is
// NWDIR, NDIRR is NPDIR, NOMEG is NWFREQ, NSEA is NCELL, NSEA2 is NCELLA, NDSP is
// NPAIR, NCOMB is NSPROW, the ninth environment count (cells of the largest scatter
// diagram) is MAXCEL and NPT is NPOS (environment_counts gives them in the order of
// ENV.NSZ). Prose names of the input commands map onto the state's: "results saved"
// is SAVRES, the current run record CURREC, the current run name RUNNAM, the
// long-term stress switch LTSON, the Weibull calculation switch WBLOPT; the
// static-load fields are those of DEFINE STATIC-LOAD-CASE (StaticLoadCaseOn is
// STAAPP, StaticAddMethod 1 is STAADD, StaticLoadFactor STAFAC, StaticLoadCase
// STALCN).
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace fatigue {

// A logical word of the output groups: -1 true, 0 false.
using LogicalWord = std::int32_t;
inline constexpr LogicalWord kTrueWord = -1;
inline constexpr LogicalWord kFalseWord = 0;
constexpr bool is_on(LogicalWord word) { return (word & 1) != 0; }
constexpr LogicalWord logical_word(bool value) { return value ? kTrueWord : kFalseWord; }

// N blank-padded texts of L characters each, stored one after the other.
template <std::size_t L, std::size_t N = 1>
struct FixedTexts {
    static constexpr std::size_t kLength = L;
    static constexpr std::size_t kCount = N;
    std::array<char, L * N> chars = blanks();

    // Text i (from 0).
    std::span<char, L> text(std::size_t i = 0) { return std::span<char, L>(chars.data() + i * L, L); }
    std::string_view view(std::size_t i = 0) const { return std::string_view(chars.data() + i * L, L); }
    // Copies the value into text i, cut or blank-padded.
    void assign(std::string_view value, std::size_t i = 0) {
        for (std::size_t k = 0; k < L; ++k) chars[i * L + k] = k < value.size() ? value[k] : ' ';
    }
    std::span<char> all() { return chars; }

private:
    static constexpr std::array<char, L * N> blanks() {
        std::array<char, L * N> a{};
        for (char& c : a) c = ' ';
        return a;
    }
};
template <std::size_t L>
using FixedText = FixedTexts<L, 1>;

// The dump and print options of DEFINE FATIGUE-RESULTS-DUMP, words 0 to 17.
struct DumpPrintOptions {
    LogicalWord WeibullParameters = 0;           // 0 print the Weibull parameters
    LogicalWord ExceedanceProbabilities = 0;     // 1 probabilities of exceedance (exceedance file)
    LogicalWord StressTransferFunctions = 0;     // 2 stress transfer functions
    LogicalWord SpectrumMoments = 0;             // 3 moments of the response spectrum
    LogicalWord DamagePerSeaState = 0;           // 4
    LogicalWord DamagePerHotspot = 0;            // 5
    LogicalWord DamagePerDirection = 0;          // 6
    LogicalWord HotspotStressRange = 0;          // 7 deterministic part
    LogicalWord DetDamagePerDirection = 0;       // 8 deterministic part
    LogicalWord DetDamagePerHotspot = 0;         // 9 deterministic part
    LogicalWord DetStressRangeDistribution = 0;  // 10 deterministic part
    LogicalWord StressRangeDistribution = 0;     // 11 stress-range distribution (exceedance file)
    LogicalWord AnyPrint = 0;                    // 12 any of words 0 to 11 is on
    LogicalWord TimeDamage = 0;                  // 13 time-history check: fatigue damage
    LogicalWord TimeStressDump = 0;              // 14 time-history check: time-stress dump
    LogicalWord TimeStressRanges = 0;            // 15 time-history check: rainflow stress ranges
    std::int32_t LevelCount = 0;                 // 16 exceedance and stress levels, or stress-range blocks
    std::int32_t TimeCheckWord = 0;              // 17 read by the time-history check
};
static_assert(sizeof(DumpPrintOptions) == 18 * sizeof(std::int32_t));

// The three file units that the dump writers use beside the options.
struct DumpUnits {
    std::int32_t dump = 0;        // the dump file (DMP)
    std::int32_t exceedance = 0;  // the exceedance file (PEX)
    std::int32_t csv = 0;         // the third file, of comma-separated values
};

// The long-term response definition of the next run. The Weibull calculation switch
// is RunStateCommon::WBLOPT and the long-term stress switch RunStateCommon::LTSON.
struct LongTermResponseParameters {
    std::int32_t ProbabilityCount = 0;                    // 0..5 valid probability exponents
    std::int32_t ReturnPeriodCount = 0;                   // 0..5 valid return periods
    std::array<std::int32_t, 5> ProbabilityExponents{};   // levels 10^-exponent, increasing
    std::array<float, 5> ReturnPeriods{};                 // years, increasing
    FixedTexts<3, 10> LongTermComponents;                 // canonical component names
    std::int32_t LongTermComponentCount = 0;              // 0..10 entries of LongTermComponents
    std::array<std::int32_t, 10> LongTermComponentIndex{};  // position 1..10 in the component table
    std::int32_t ExceedanceLevels = 0;                    // levels of the long-term distribution
    LogicalWord StaticCaseOn = 0;                         // copy of StaticLoadCaseOn at its last accept
    LogicalWord GlobalSystem = 0;                         // stresses in the global system
    LogicalWord LongTermOn = 0;                           // by probability or by return period
    LogicalWord ProbabilityOn = 0;                        // at probability levels
    LogicalWord ReturnPeriodOn = 0;                       // at return periods
    LogicalWord ProbabilityWeibullFit = 0;                // Weibull fit (else numerical) for probabilities
    LogicalWord ReturnPeriodWeibullFit = 0;               // the same for return periods
    LogicalWord IncludeStatic = 0;                        // static stresses in the long-term stresses
    LogicalWord ApplyScf = 0;                             // K-factors on the long-term stresses
    LogicalWord MaxOverDirections = 0;                    // amplitude as the maximum over directions
    float VtfProbabilityExponent = 0.0f;                  // probability exponent of a VTF print
    float VtfReturnPeriod = 0.0f;                         // return period (years) of a VTF print
};

// The VTF output definition of DEFINE and PRINT FATIGUE-RESULTS-VTF-FILE.
struct VtfOutputOptions {
    LogicalWord vtfOn = 0;                  // results go to the VTF file
    LogicalWord elementResults = 0;         // "Element Results"
    LogicalWord pointResults = 0;           // "Element Fatigue Point Results"
    LogicalWord accumulatedDamage = 0;      // point results: accumulated damage
    LogicalWord partDamage = 0;             // point results: part damage
    LogicalWord partDamageByDirection = 0;  // part damage of one wave direction
    LogicalWord partDamageBySeaState = 0;   // part damage of one sea state
    LogicalWord longTermResponse = 0;       // "Long Term Response"
    LogicalWord newFile = 0;                // "New" (else append to an existing file)
    LogicalWord longTermByExponent = 0;     // "Probability Exponent" (else "Return Period")
    std::int32_t parameterCode = 0;         // the quantity written
    std::int32_t directionIndex = 0;        // chosen wave direction; 0 none
    std::int32_t frequencyIndex = 0;        // chosen wave frequency; 0 none
    std::int32_t seaStateNumber = 0;        // chosen sea state
    float directionDegrees = 0.0f;          // chosen direction, degrees rounded to hundredths
    float frequency = 0.0f;                 // chosen angular wave frequency
    float lifeUpperLimit = 0.0f;            // upper plot limit of fatigue life; 0 none
    std::int32_t longTermParameterCount = 0;  // chosen long-term parameters
    FixedTexts<20, 11> longTermParameters;  // their names, upper case
    std::int32_t longTermDirectionSelector = 0;  // 1 all directions; k+1 the k-th with probability
    FixedText<8> longTermDirectionText;     // "All" or the direction as entered
    FixedText<72> fileName;                 // full VTF file name
    FixedText<16> printRunName;             // the run being printed, left-adjusted
    LogicalWord definedForRun = 0;          // a Define was accepted
    LogicalWord printInProgress = 0;        // a Print is running
    FixedText<3> processKind;               // "POS" while a Print writes VTF blocks
};

// The file units of a run (the initiate step stores them on every accepted start).
struct RunUnits {
    std::int32_t screen = 0;       // standard output, 6
    std::int32_t graphics = 0;     // handed to the drawing library, 18
    std::int32_t response = 0;     // response-statistics part, 14
    std::int32_t print = 0;        // the print file (setting "FIL PRT UNIT")
    std::int32_t time_stress = 0;  // time-history stress dump, 90
    std::int32_t vtf = 0;          // VTF result file, 35
    std::int32_t vtf_second = 0;   // second VTF result file, 36
    std::int32_t long_term = 0;    // long-term response print file, 37
};

// The results directories of the current superelement: b+1 to b+8 for the per-point
// tables, b+9 for the static stresses and, again, as the base of the twenty
// component moment directories.
struct ResultsDirectories {
    std::int32_t FS1 = 0, FS2 = 0, PCS = 0, PDS = 0, MM0 = 0, MM1 = 0, MM2 = 0, MM4 = 0;
    std::int32_t STA = 0;
    std::int32_t moment_base = 0;
};

// The stress-transfer-function display as the lists of its dialog read it
// (StressTransferDisplayState): the display writes the object it shows, the stress
// component list keeps the name set it chose last. Kept for the program run, not
// saved with a run.
struct StressTransferDisplayState {
    std::int32_t object_kind = 0;    // 0 interface-file stress points, 1 element, 2 hot spot
    std::int32_t reference = 0;      // reference system: 0 local, 1 global
    std::int32_t element_type = 0;   // type of the element shown; 0 while none is known
    std::int32_t stress_points = 0;  // selectable stress points of the element shown
    std::int32_t name_set = 0;       // component name set chosen last (1, 2, 3); 0 none
};

struct RunStateCommon {
    // The run.
    FixedText<8> RUNNAM;          // name of the current run, right-adjusted
    FixedText<8> CHKKND;          // "ELEMENT " or "HOTSPOT " (RUN.CHK)
    FixedText<8> CHKSID;          // fatigue check side of shell elements (RUN.FCS)
    std::int32_t CURREC = 0;      // record of the current run in RUN
    // The RUN record whose saved state the state holds: the record it was last
    // restored from or saved to (0: none). The prints, displays and exports select
    // other runs through CURREC; FILE EXIT saves the state into this record only.
    std::int32_t saved_record = 0;
    std::int32_t NRUNS = 0;       // records of RUN
    float RUNCPU = 0.0f;          // processor time when the run was accepted
    std::int32_t WBLOPT = 0;      // option for the calculation of Weibull parameters (RUN.WBL)
    bool SAVRES = false;          // results of the run are saved for post-processing
    bool ELMSAV = false;          // set by the element driver; counts like SAVRES
    FixedText<3> PRGMOD;          // progress report: "ANA" analysis, "SOP" printing to VTF

    // The start of the program and the model.
    bool new_model = false;       // the model was created by this start
    bool hotspot_check = false;   // the current run checks hot spots (else elements)
    std::int32_t DBSUNI = 0;      // unit of the model database file
    RunUnits units;
    FixedText<11> program_name;
    FixedText<11> program_version;
    FixedText<11> program_date;
    FixedText<72> program_title;
    ResultsDirectories results_directories;

    // The wave environment of the run.
    std::int32_t NWDIR = 0;       // wave directions (FWD records)
    std::int32_t NFREQ = 0;       // wave frequencies of every wave direction
    std::int32_t NPDIR = 0;       // wave directions with nonzero probability
    std::int32_t NWFREQ = 0;      // points of the spectral frequency grid (201)
    std::int32_t NCELL = 0;       // sea-state cells summed over the wave directions
    std::int32_t NCELLA = 0;      // extent of the per-cell arrays
    std::int32_t NPAIR = 0;       // pairs of spreading function and wave direction
    std::int32_t NSPROW = 0;      // spectrum rows (pairs of period and spectrum shape)
    std::int32_t MAXCEL = 0;      // largest number of cells of one scatter diagram
    std::int32_t NSTDIR = 0;      // wave directions whose wave statistics exist
    std::int32_t NCOSDR = 0;      // wave directions with cosine spreading
    std::int32_t NBADDR = 0;      // directions whose cosine spreading is not covered symmetrically
    std::int32_t REFDIR = 0;      // direction whose frequencies make the grid
    bool COSSPR = false;          // some direction has a cosine spreading function
    bool OTHSPR = false;          // some direction has another spreading function
    bool EQFREQ = false;          // two or more transfer-function frequencies are equal
    bool EQSPAC = false;          // the directions are equally spaced around 360 degrees
    bool FWDSPD = false;          // the results have forward speed
    bool SAMEFQ = false;          // the wave-frequency grid serves as encounter frequencies
    bool SAMEWS = false;          // every direction with probability has the same statistics
    LogicalWord has_wave_references = 0;  // the results file has WDRESREF records

    // The check of the current element or hot spot.
    std::int32_t NPOS = 0;        // positions of the current check (1 for a read-out point)
    std::int32_t RDOKND = 0;      // read-out point kind of a hot-spot check: 1 H, 2 I, 3 J
    std::int32_t NRUNEL = 0;      // elements of the run (entries of RUN.MEM)
    std::int32_t NRUNHS = 0;      // hot spots of the run (entries of RUN.HOT)
    std::int32_t NRUNBK = 0;      // blocks of 5000 entries of the list of checked objects
    bool PHMAXF = false;          // the element driver runs the phase maximum first
    float PHMAXS = 0.0f;          // largest stress amplitude of that pass
    float PHMFRC = 0.0f;          // fraction of PHMAXS used by its second mode
    bool WNLON = false;           // weld normal lines are used
    // Per result point of the current member (at most 10): its S-N curve is a
    // library curve with thickness correction (set by TVResolveSNCurve).
    std::array<bool, 10> THKCRV{};

    // The element-type census of the run's selection.
    std::int32_t NELTYP = 0;                    // entries (at most 10)
    std::array<std::int32_t, 10> ELTYPE{};      // element type of each entry
    std::array<std::int32_t, 10> ELTCNT{};      // selected elements of each entry
    FixedTexts<20, 10> ELTBLK;                  // block name of each entry
    std::array<std::int32_t, 253> census_data{};  // further census words of the selection

    // Stress-range probability exponents of the run (RUN.SPE).
    bool SPEXON = false;                        // exponents are defined
    bool SPEXOK = false;                        // at least one exponent is positive
    std::int32_t NSPEXP = 0;                    // number of exponents
    std::array<std::int32_t, 5> stress_range_exponents{};

    // Long-term stress components.
    bool LTSON = false;                         // long-term stress output on
    std::int32_t NCOMP = 0;                     // count word of KeptComponents (at most 10)
    std::array<std::int32_t, 10> KeptComponents{};  // component number (1..10) of each kept entry
    FixedTexts<3, 10> LTCNAM;                   // three-character name of each component entry
    FixedText<3> LTSCMP;                        // the component of an element run

    // Static load case (DEFINE STATIC-LOAD-CASE).
    LogicalWord WideBandCorrection = 0;         // apply the wide-band correction factor
    LogicalWord StaticLoadCaseOn = 0;           // a static load case is included
    std::int32_t StaticLoadCase = 0;            // its result case reference number
    std::int32_t StaticAddMethod = 0;           // 1 add static and dynamic loads; 0 reduction factor
    float StaticLoadFactor = 0.0f;              // load factor of the static load case
    float ReductionLimitCompression = 0.0f;
    float ReductionLimitTension = 0.0f;

    // Output choices.
    LongTermResponseParameters long_term;
    bool LongTermRequested = false;             // the next run computes long-term response
    DumpPrintOptions dump;
    DumpUnits dump_units;
    FixedText<72> DumpFileName;
    FixedText<72> ExceedanceFileName;
    bool DumpFileNew = false;                   // the next dump starts new files
    bool DumpRequested = false;                 // the next run writes the dump
    bool DumpDialogSelection = false;           // the dump print command's dump is under way
    VtfOutputOptions vtf;
    bool VtfListLongTerm = false;               // the VTF dialogs show "Long Term Response" (their run lists)

    // Sizes of the saved blocks of the run last restored (RUN.IRZ).
    std::array<std::int32_t, 4> saved_sizes{};

    // The stress-transfer-function display.
    StressTransferDisplayState stress_display;
};

// The one run state of the program.
RunStateCommon& run_state();
// Sets the run state back to its state at program start (tests).
void reset_run_state();

// The nine environment counts in the order of ENV.NSZ: NDIR, NDIRR, NFREQ, NOMEG,
// NSEA, NSEA2, NDSP, NCOMB and the cells of the largest scatter diagram.
std::array<std::int32_t, 9> environment_counts(const RunStateCommon& state);

// ---- The saved form ------------------------------------------------------------------

// Capacities of the fields that hold the saved form, and the counts written.
inline constexpr std::int32_t kSavedIntegerRoom = 451;   // RUN.IRS is created with room for at least this
inline constexpr std::int32_t kSavedIntegers = 440;      // written to RUN.IRS
inline constexpr std::int32_t kSavedIntegerWork = 450;   // the integer work array
inline constexpr std::int32_t kRealCapacity = 50;        // RUN.RRS
inline constexpr std::int32_t kSavedReals = 44;
inline constexpr std::int32_t kLogicalCapacity = 150;    // RUN.LRS
inline constexpr std::int32_t kSavedLogicals = 108;
inline constexpr std::int32_t kTextCapacity = 100;       // RUN.TRS
inline constexpr std::int32_t kTextLength = 72;
inline constexpr std::int32_t kSizeWords = 4;            // RUN.IRZ

// The block of the saved form a slot lies in.
enum class SlotBlock : std::int32_t { Integer, Real, Logical, Text };

// One field of the run state and the slots that hold it. Integer slots hold words
// (integers, or logical words as they are); logical slots hold bool fields, or
// logical words (by their lowest bit), as 0 for true and 1 for false; text slots hold
// one text each, of text_length (at most 72) characters.
struct SaveSlot {
    SlotBlock block;
    std::int32_t first;       // first slot (from 1)
    std::int32_t count;       // number of slots
    std::string_view field;   // name of the field
    std::span<std::int32_t> (*words)(RunStateCommon&);
    std::span<float> (*reals)(RunStateCommon&);
    std::span<bool> (*flags)(RunStateCommon&);
    std::span<char> (*texts)(RunStateCommon&);
    std::int32_t text_length;
};

// The save-slot table: every saved field at its slot.
std::span<const SaveSlot> save_slots();
// The entry of a field by name, or nullptr.
const SaveSlot* find_save_slot(std::string_view field);

// Slots with a fixed content rather than a field.
inline constexpr std::int32_t kRunCountSlot = 2;        // NRUNEL, or NRUNHS for a hot-spot run
inline constexpr std::int32_t kLayoutSlot = 4;          // the constant 418: the second component list
inline constexpr std::int32_t kLayoutValue = 418;
inline constexpr std::int32_t kSwitchBlockSlot = 5;     // 0 when logical 16 is true, else 1
inline constexpr std::int32_t kSwitchBlockLogical = 16;
inline constexpr std::int32_t kFatigueLifeSlot = 43;    // real: "FATIGUE LIFE" at the moment of saving
inline constexpr std::int32_t kFalseLogicalSlot = 8;    // logical slot that is always false

// The saved form of a run state: the five fields of a RUN record.
struct SavedRunState {
    std::array<std::int32_t, kSizeWords> irz{};
    std::array<std::int32_t, kSavedIntegerWork> irs{};
    std::array<float, kRealCapacity> rrs{};
    std::array<std::int32_t, kLogicalCapacity> lrs{};
    std::array<char, static_cast<std::size_t>(kTextCapacity) * kTextLength> trs{};
};

// Fills the saved form from the state: 440 integers, 44 reals (fatigue_life into
// real 43), 108 logicals and the texts; slots of no field hold 0, logicals 1.
void pack_run_state(const RunStateCommon& state, float fatigue_life, SavedRunState& saved);
// Copies every listed slot of the saved form back into the state (only slots within
// the sizes of saved.irz); a logical slot holding 1 gives false, any other true.
void unpack_run_state(const SavedRunState& saved, RunStateCommon& state);

}  // namespace fatigue
