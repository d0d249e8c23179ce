// fatigue/model/program_settings.cpp
//
// The default settings table of the program and TVINCO.
#include "fatigue/model/program_settings.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "environment/library/environment_settings.hpp"
#include "environment/library/scatter_diagrams.hpp"
#include "environment/library/sn_curve_library.hpp"
#include "fatigue/model/results_tables.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace fatigue {
namespace {

using K = SettingKind;
// Goes with rows such as the WORST and SO FAR results, while kKeep marks rows such as file names
// and factors. The two marks have the same length, five characters, so the creation calls get a
// mark of one width whichever row they handle.
constexpr std::string_view kReset = "RESET";
constexpr std::string_view kKeep = "     ";

// key, kind, integer value, real value, text, mark.
constexpr ProgramSetting kSettings[] = {
    {"MIN. GAP CONTROL", K::Text, 0, 0.0, "NONE", kKeep},
    {"CODE OF PRACTICE", K::Text, 0, 0.0, "API-AISC-WSD", kKeep},
    {"FATIGUE CHECK", K::Text, 0, 0.0, "AUTO", kKeep},
    {"FATIGUE CHK METH", K::Text, 0, 0.0, "NONE", kKeep},
    {"COORD REF SYSTEM", K::Text, 0, 0.0, "CURRENT-SUPERELEMENT", kKeep},
    {"EARTHQUAKE CHECK", K::Text, 0, 0.0, "CQC", kKeep},
    {"EARTHQUAKE TYPE ", K::Text, 0, 0.0, "FORCE", kKeep},
    {"EARTHQUAKE X-DIR", K::Text, 0, 0.0, "", kKeep},
    {"EARTHQUAKE Y-DIR", K::Text, 0, 0.0, "", kKeep},
    {"EARTHQUAKE Z-DIR", K::Text, 0, 0.0, "", kKeep},
    {"CHECK TYPE", K::Text, 0, 0.0, "$NONE", kKeep},
    {"FATIGUE CHECK POINTS", K::Text, 0, 0.0, "STRS-PNT", kKeep},
    {"ELEMENT CHECK POSITION", K::Text, 0, 0.0, "STRS-PNT", kKeep},
    {"FATIGUE CHECK SIDE", K::Text, 0, 0.0, "BOTH", kKeep},
    {"ACCUMULATE FATIGUE RUN", K::Text, 0, 0.0, "NONE", kKeep},
    {"DEFAULT SN CURVE", K::Text, 0, 0.0, "ZRVC-I", kKeep},
    {"SN CURVE SOCIETY ASSIGN", K::Text, 0, 0.0, "ZRV", kKeep},
    {"SN CURVE GROUP ASSIGN", K::Text, 0, 0.0, "Older", kKeep},
    {"HYDRO PRESSURE", K::Text, 0, 0.0, "INACTIVE", kKeep},
    {"WPLANE DEFINED", K::Text, 0, 0.0, "NONE", kKeep},
    {"RUN NAME", K::Text, 0, 0.0, "NONE", kKeep},
    {"RUN TEXT", K::Text, 0, 0.0, "NONE", kKeep},
    {"STRESS FILTER", K::Text, 0, 0.0, "SCAN", kKeep},
    {"LOADSET", K::Text, 0, 0.0, "$NONE", kKeep},
    {"SUPERELEMENT", K::Text, 0, 0.0, "$NONE", kKeep},
    {"WORST MEMBER", K::Text, 0, 0.0, "$NONE", kReset},
    {"WORST JOINT", K::Text, 0, 0.0, "$NONE", kReset},
    {"WORST LOADCASE", K::Text, 0, 0.0, "$NONE", kReset},
    {"INTERFACE MODE", K::Text, 0, 0.0, "Unknown", kReset},
    {"VTF FIL PRFX", K::Text, 0, 0.0, "", kKeep},
    {"VTF FIL NAME", K::Text, 0, 0.0, "Tarvik", kKeep},
    {"VTF FIL EXT", K::Text, 0, 0.0, "vtf", kKeep},
    {"VTF FIL NAME STRESS TRANSFER", K::Text, 0, 0.0, "TarvikStf", kKeep},
    {"VTF FIL NAME USAGE FACTOR", K::Text, 0, 0.0, "Tarvik", kKeep},
    {"LTR FIL PRFX", K::Text, 0, 0.0, "", kKeep},
    {"LTR FIL NAME", K::Text, 0, 0.0, "TarvikLtr", kKeep},
    {"LTR FIL EXT", K::Text, 0, 0.0, "lis", kKeep},
    {"DMP FIL PRFX", K::Text, 0, 0.0, "", kKeep},
    {"DMP FIL NAME", K::Text, 0, 0.0, "TarvikDmp", kKeep},
    {"DMP FIL EXT", K::Text, 0, 0.0, "lis", kKeep},
    {"PEX FIL PRFX", K::Text, 0, 0.0, "", kKeep},
    {"PEX FIL NAME", K::Text, 0, 0.0, "TarvikPex", kKeep},
    {"PEX FIL EXT", K::Text, 0, 0.0, "lis", kKeep},
    {"DAMAGE FILTYP", K::Text, 0, 0.0, "$NONE", kKeep},
    {"FIL FPD NAME", K::Text, 0, 0.0, "", kKeep},
    {"BRACE TOLERANCE", K::Real, 0, 0.2617994, "", kKeep},
    {"MATERIAL FACTOR", K::Real, 0, 1.15, "", kKeep},
    {"FREE CAN LENGTH", K::Real, 0, 0.0, "", kKeep},
    {"FREE STUB LENGTH", K::Real, 0, 0.0, "", kKeep},
    {"STUB FRACTION", K::Real, 0, 1.0, "", kKeep},
    {"CAN FRACTION", K::Real, 0, 0.25, "", kKeep},
    {"CONE FAB TOLER", K::Real, 0, 0.005, "", kKeep},
    {"MINIMUM GAP LENGTH", K::Real, 0, 0.0, "", kKeep},
    {"FATIGUE LIFE", K::Real, 0, 20.0, "", kKeep},
    {"DAMAGE FAILURE CRITERION", K::Real, 0, 1.0, "", kKeep},
    {"FATIGUE EXPOSURE", K::Real, 0, -1.0, "", kKeep},
    {"DURATION TIME FATIGUE DAMAGE", K::Real, 0, 1.0, "", kKeep},
    {"DEFAULT FATIGUE SF", K::Real, 0, 1.0, "", kKeep},
    {"GLOBAL FPD", K::Real, 0, 0.0, "", kKeep},
    {"UNIT LEN FACTOR", K::Real, 0, 1.0, "", kKeep},
    {"STRESS SCALING FACTOR", K::Real, 0, 1.0, "", kKeep},
    {"WATER DEPTH", K::Real, 0, 0.0, "", kKeep},
    {"WAVE HEIGHT", K::Real, 0, 0.0, "", kKeep},
    {"WAVE LENGTH", K::Real, 0, 0.0, "", kKeep},
    {"CHAR LENGTH", K::Real, 0, 1.0, "", kKeep},
    {"MARSHALL FACTOR", K::Real, 0, 0.8, "", kKeep},
    {"THRESHOLD", K::Real, 0, 0.0, "", kKeep},
    {"CONV FACTOR", K::Real, 0, 0.0, "", kKeep},
    {"WORST USAGE", K::Real, 0, 0.0, "", kReset},
    {"MAX USAGE", K::Real, 0, 0.0, "", kReset},
    {"MAX FACTOR", K::Real, 0, 0.0, "", kKeep},
    {"MAX SEA USAGE FACTOR", K::Real, 0, 0.0, "", kKeep},
    {"WEIBULL SHAPE PA", K::Real, 0, 1.0, "", kKeep},
    {"WEIBULL NUM CYCLE", K::Real, 0, 8.0, "", kKeep},
    {"ECCENTRICITY USED", K::Integer, 1, 0.0, "", kKeep},
    {"STRESS TABLE PHA", K::Integer, 0, 0.0, "", kKeep},
    {"CUR SUP DIR", K::Integer, 0, 0.0, "", kKeep},
    {"STRESS TABLE COM", K::Integer, 0, 0.0, "", kKeep},
    {"STRESS FORMAT", K::Integer, 0, 0.0, "", kKeep},
    {"FORCE FORMAT", K::Integer, 3, 0.0, "", kKeep},
    {"MOTION FORMAT", K::Integer, 3, 0.0, "", kKeep},
    {"EXCEEDENCE LEVELS", K::Integer, 11, 0.0, "", kReset},
    {"COMMON REF SYSTEM", K::Integer, 0, 0.0, "", kKeep},
    {"PRINT SEC TBL", K::Integer, 1, 0.0, "", kReset},
    {"WORST POSITION", K::Integer, 1, 0.0, "", kReset},
    {"ELEMENTS SO FAR", K::Integer, 0, 0.0, "", kReset},
    {"MEMBERS SO FAR", K::Integer, 0, 0.0, "", kReset},
    {"JOINTS SO FAR", K::Integer, 0, 0.0, "", kReset},
    {"LOADCASES SO FAR", K::Integer, 0, 0.0, "", kReset},
    {"MODES SO FAR", K::Integer, 0, 0.0, "", kReset},
    {"WAVE DIRECTIONS TIME", K::Integer, 1, 0.0, "", kReset},
    {"DAMAGE FACTORS OPTION", K::Integer, 0, 0.0, "", kReset},
    {"FATIGUE TIME OPTION", K::Integer, 0, 0.0, "", kReset},
    {"TIME STEP INTERVAL", K::Integer, 1, 0.0, "", kReset},
    {"DUMP TIME STRESS ALL", K::Integer, 1, 0.0, "", kReset},
    {"STRESS RANGE SORTED", K::Integer, 1, 0.0, "", kReset},
    {"STRESS RANGE BLOCKS", K::Integer, 20, 0.0, "", kReset},
    {"NUM STRESS BLCKS", K::Integer, 20, 0.0, "", kReset},
    {"WELD NORMAL LINE METHOD", K::Integer, 0, 0.0, "", kReset},
};

// Gives 24 angles in radians, evenly spaced by 2*pi/24 (15 degrees) and starting at 0. Entry 6 is
// pi/2, about 1.5708, and entry 23 is 345 degrees; the full circle is left out because it would
// repeat entry 0. Each angle is worked out from k in double and narrowed once, so rounding does
// not build up along the table.
constexpr std::array<float, 24> phase_angles() {
    std::array<float, 24> a{};
    for (std::size_t k = 0; k < a.size(); ++k)
        a[k] = static_cast<float>(2.0 * std::numbers::pi * static_cast<double>(k) / 24.0);
    return a;
}
// Repeats a group of six factors four times to fill the 24 places. Places 0 and 2 of each group
// are 1.5 and the rest 1.0: entry 8, for example, takes kPattern[8 % 6] = kPattern[2] = 1.5.
// Another array length that is not a multiple of six would end in a partial group.
constexpr std::array<float, 24> shell_scf() {
    constexpr float kPattern[] = {1.5f, 1.0f, 1.5f, 1.0f, 1.0f, 1.0f};
    std::array<float, 24> a{};
    for (std::size_t k = 0; k < a.size(); ++k) a[k] = kPattern[k % 6];
    return a;
}
// This array and those after it must stay at namespace scope, since kArraySettings holds spans
// onto them and not copies. A constexpr span needs an object with static storage to point to.
constexpr std::array<float, 24> kPhaseAngles = phase_angles();
// The empty braces set all four values to zero, and likewise the nine of the next array; the sizes
// still matter, because they become the stored counts.
constexpr std::array<float, 4> kWaterPlane{};
constexpr std::array<float, 9> kWaterPlaneCoordinates{};
constexpr std::array<float, 3> kMinimumScf = {2.5f, 2.5f, 2.5f};
constexpr std::array<float, 3> kGlobalScf = {1.0f, 1.0f, 1.0f};
constexpr std::array<float, 2> kBendingScf = {1.0f, 1.0f};
constexpr std::array<float, 24> kShellScf = shell_scf();

// No row states a length: the count stored with each key is the size of its span, so resizing one
// of the arrays above changes the count with it.
constexpr ProgramArraySetting kArraySettings[] = {
    {"PHASE ANGLES", kPhaseAngles},    {"WATER PLANE", kWaterPlane}, {"WPLANE COOR", kWaterPlaneCoordinates},
    {"MINIMUM SCF", kMinimumScf},      {"GLOBAL SCF", kGlobalScf},   {"BENDING SCF FAC", kBendingScf},
    {"SHELL SCF", kShellScf},
};

// The display window of the settings store that the program uses.
struct DisplaySetting {
    std::string_view key;
    std::int32_t value;
};
// Each key is twelve characters long, with the last word held to four: RIGH and BOTT are cut and
// TOP is filled with a blank. That blank is part of the key handed to the store.
constexpr DisplaySetting kDisplayWindow[] = {
    {"DISP WI LEFT", 49}, {"DISP WI RIGH", 120}, {"DISP WI BOTT", 1}, {"DISP WI TOP ", 70}};

// Entry t lies at index t - 1, so type 20 is written to index 19 and type 33 to index 32, and the
// braces leave 0 elsewhere. A lookup by type therefore answers the type itself when it is checked,
// else 0. Types must lie in 1 to kElementTableLength.
constexpr std::array<std::int32_t, kElementTableLength> element_table() {
    std::array<std::int32_t, kElementTableLength> a{};
    for (std::int32_t t : kFatigueElementTypes) a[static_cast<std::size_t>(t - 1)] = t;
    return a;
}

}  // namespace

// The span views the constant table itself, so it stays valid for the whole program run and
// callers can read the rows but not change them.
std::span<const ProgramSetting> program_settings() { return kSettings; }
std::span<const ProgramArraySetting> program_array_settings() { return kArraySettings; }

// Walks the two tables in their written order, value settings before arrays, and leaves at the
// first failure. Settings created before that point are not taken back here, so a nonzero status
// can mean a partly filled database.
void create_program_settings(std::int32_t& status) {
    status = 0;
    for (const ProgramSetting& s : kSettings) {
        // The kind alone decides which of the three values is sent; the other two in the row are
        // fillers (0, 0.0 or empty text). A number put in the wrong column would be ignored
        // without any error.
        switch (s.kind) {
            // The key goes out exactly as the table spells it, including the trailing blank of
            // "EARTHQUAKE TYPE ".
            case K::Text: HXCRTC(s.key, s.text, s.mark, status); break;
            case K::Real: HXCRRC(s.key, static_cast<float>(s.rvalue), s.mark, status); break;
            case K::Integer: HXCRIC(s.key, s.ivalue, s.mark, status); break;
        }
        // Tested after each row, because the next call is handed the same status variable and
        // could overwrite the failure.
        if (status != 0) return;
    }
    for (const ProgramArraySetting& a : kArraySettings) {
        HXPURA(a.key, static_cast<std::int32_t>(a.values.size()), a.values, 1, status);
        if (status != 0) return;
    }
}

// Writes straight into the run state it is given, replacing what those fields held, and has no way
// to fail. TVINCO can therefore call it without a status test.
void set_run_state_defaults(RunStateCommon& state) {
    LongTermResponseParameters& lt = state.long_term;
    // The count must agree with the number of values in the list below it, here five exponents;
    // the return periods follow the same rule, so change count and list together.
    lt.ProbabilityCount = 5;
    lt.ProbabilityExponents = {2, 4, 6, 7, 8};
    lt.ReturnPeriodCount = 5;
    lt.ReturnPeriods = {0.5f, 1.0f, 5.0f, 20.0f, 50.0f};
    lt.ProbabilityOn = kTrueWord;
    lt.ReturnPeriodOn = kTrueWord;
    lt.ExceedanceLevels = 10;
    lt.ApplyScf = kFalseWord;
    lt.MaxOverDirections = kFalseWord;
    lt.ProbabilityWeibullFit = kTrueWord;
    lt.ReturnPeriodWeibullFit = kTrueWord;
    // A name's index in kStressComponentNames is also its place in LTCNAM, so reordering that list
    // would move the names.
    for (std::size_t i = 0; i < kStressComponentNames.size(); ++i) state.LTCNAM.assign(kStressComponentNames[i], i);
}

void install_environment_defaults(std::int32_t& status) {
    using Installer = void (*)(std::int32_t&);
    // The installers run in this order and share one signature, so a further step needs only its
    // name added at the right place. The first nonzero status ends the loop, and the installers
    // after it are not called.
    constexpr Installer kInstallers[] = {QVISET, QVSNLA, QVSNLB, QVSNLC, QVSNLD, QVSTSD};
    for (Installer install : kInstallers) {
        install(status);
        if (status != 0) return;
    }
}

void adjust_display_settings(std::int32_t& status) {
    status = 0;
    // These calls take no status, so the one this function answers comes from the element table
    // stored below.
    for (const DisplaySetting& d : kDisplayWindow) HXCHIC(d.key, d.value);
    // Being constexpr, the table is built at compile time, and an element type outside 1 to 200
    // would index past the array and stop the build.
    constexpr std::array<std::int32_t, kElementTableLength> kElements = element_table();
    HXPUIA("TARVIK ELEMENTS", kElementTableLength, kElements, 1, status);
}

}  // namespace fatigue

// A failure while creating the settings leaves the run state untouched, but a failure in the
// environment or display step comes after the run state has been given its defaults, and nothing
// here restores it.
void TVINCO(std::int32_t& status) {
    fatigue::create_program_settings(status);
    if (status != 0) return;
    fatigue::set_run_state_defaults(fatigue::run_state());
    fatigue::install_environment_defaults(status);
    if (status != 0) return;
    fatigue::adjust_display_settings(status);
    if (status != 0) return;
    const std::string states[1] = {"Tarvik"};
    std::int32_t applied = 0;
    // Reached only when each earlier status was 0; the status of this last call is passed on as
    // the answer, so it needs no test of its own.
    XSAPST("SetAppState", states, 1, applied, status);
}
