// framecheck/commands/parameter_groups.cpp
//
// The groups of the code-check parameter command that are tables of rows, and the
// groups whose items need checks or conversions of their own.
#include "framecheck/commands/parameter_groups.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "fatigue/commands/command_support.hpp"
#include "framecheck/commands/parameter_rows.hpp"
#include "environment/commands/deterministic_setup.hpp"
#include "fatigue/commands/shell_constants.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace framecheck_commands {
namespace {

using K = RowKind;

// ---- General, joint, chord and member parameters ------------------------------------

constexpr Row kGeneral[] = {
    {"MFac", K::Real, "MATERIAL FACTOR"},
    {"Gra", K::Real, "GRAVITY"},
    {"Ang", K::Degrees, "BRACE TOLERANCE"},
};

// Kept apart from kJointRest because "GMROpt", which needs its own conversion, is exchanged
// between the two tables.
constexpr Row kJointReals[] = {
    {"MFCan", K::Real, "FREE CAN LENGTH"},   {"MFStb", K::Real, "FREE STUB LENGTH"},
    {"SFrac", K::Real, "STUB FRACTION"},     {"CFrac", K::Real, "CAN FRACTION"},
    {"MFrac", K::Real, "MERGE FRACTION"},    {"MinGap", K::Real, "MINIMUM GAP LENGTH"},
};
// A Choice row carries two maps: the first turns the stored code into the dialog's text, the
// second turns the text back into a code, with * as the wildcard or the fallback. For "JGrout"
// code 2 shows as DOUBLE SKIN, and that text matches DOU* and gives 2 again.
constexpr Row kJointRest[] = {
    {"JCrit", K::Choice, "CRITICAL JOINT", "0:NON CRITICAL|*:CRITICAL", "NON*:0|*:1"},
    {"JGrout", K::Choice, "GROUTED JOINT", "0:NOT GROUTED|1:FULLY GROUTED|*:DOUBLE SKIN", "DOU*:2|FUL*:1|*:0"},
    {"InnTP", K::Real, "INNER THK TP"},
};

constexpr Row kChord[] = {{"FTole", K::Real, "CONE FAB TOLER"}};

// The two maps of a row must agree when a choice is added. In "SectCC" code 2 shows as SHEAR and
// SHEAR gives 2, while the fallback COMBINED is stored as 3.
constexpr Row kMember[] = {
    {"UniLF", K::Real, "UNIT LEN FACTOR"},
    {"RefEksi", K::Real, "REF EMOD KSI"},
    {"RefEMPa", K::Real, "REF EMOD MPA"},
    {"CalcM", K::Choice, "CALC HYDRO METHOD", "0:A|*:B", "A:0|*:1"},
    {"CvMise", K::Choice, "INCL VMIS CHECK", "0:ON|1:OFF|*:ONLY", "ON:0|OFF:1|*:2"},
    {"SectCC", K::Choice, "SECT CAPA CHECK", "0:ON|1:OFF|2:SHEAR|*:COMBINED", "ON:0|OFF:1|SHEAR:2|*:3"},
    {"StabCC", K::Choice, "STABIL CAP CHECK", "0:ON|1:OFF|*:AUTO", "ON:0|OFF:1|*:2"},
    {"ElClass", K::Choice, "ELAST CAPA ONLY", "0:OFF|*:ON", "ON:1|*:0"},
};

// In "BspStru" the fallback text ALL JOINTS is stored as 2, and NONE and CAN REINFORCED as 0 and
// 1.
constexpr Row kBeamSplit[] = {
    {"BspStru", K::Choice, "BEAM SPLIT STUCT", "0:NONE|1:CAN REINFORCED|*:ALL JOINTS", "NON*:0|CAN*:1|*:2"},
    {"BspSct", K::Choice, "BEAM SPLIT SECTION", "0:ALL|*:PIPE ONLY", "ALL*:0|*:1"},
};

// Only code 1 has a text of its own here. A stored 0 shows as YIELD or EXCLUDE, and accepting
// either text stores 0 again.
constexpr Row kLrfdOptions[] = {
    {"CmpStre", K::Choice, "LRFD USE FC", "1:CRITICAL|*:YIELD", "CRI*:1|*:0"},
    {"SectH2", K::Choice, "LRFD SCT H2", "1:INCLUDE|*:EXCLUDE", "INC*:1|*:0"},
};

// The older edition is the fallback in each row: code 1 selects the later year, and any other code
// shows the earlier one, which is stored as 0.
constexpr Row kVersions[] = {
    {"APIopt", K::Choice, "API RP2A VERSION", "1:2007|*:2002", "2007*:1|*:0"},
    {"AISCopt", K::Choice, "AISC VERSION", "1:2010|*:1999", "2010*:1|*:0"},
    {"N004opt", K::Choice, "N004 VERSION", "1:2013|*:2004", "2013*:1|*:0"},
};

constexpr Row kExtremeFibre[] = {{"ExtrLoc", K::Choice, "EXTREME FIBRE", "1:ON|*:OFF", "ON:1|*:0"}};

// These texts are matched whole, without a trailing *, so a changed dialog text that is not listed
// would be stored as 3, the external result id.
constexpr Row kLoadNames[] = {
    {"NamCon", K::Choice, "LOAD NAME CONV",
     "0:Internal Result Id|1:Load Case Name|2:Result Case Name|*:External Result Id",
     "Internal Result Id:0|Load Case Name:1|Result Case Name:2|*:3"},
};

constexpr Row kNamedSets[] = {
    {"RNamSet", K::Choice, "NAMED SET READ", "0:NONE|1:JOINTS ONLY|2:ELEMENTS ONLY|*:ALL",
     "NONE:0|JOINTS ONLY:1|ELEMENTS ONLY:2|*:3"},
};

// Each switch is a table of its own because each has its own action group, and plain_update and
// plain_accept are instantiated for one table at a time.
constexpr Row kSwitchSov[] = {{"SOve", K::Switch, "SECTION OVERWRITE"}};
constexpr Row kSwitchGvr[] = {{"GVR", K::Switch, "GEOMETRY VALIDITY"}};
constexpr Row kSwitchJtv[] = {{"JTV", K::Switch, "JOINT TYPE VER"}};
constexpr Row kSwitchRco[] = {{"RCO", K::Switch, "CONCEPT READ"}};
constexpr Row kSwitchNcr[] = {{"NChord", K::Switch, "NEAR CHORD"}};
constexpr Row kSwitchPbs[] = {{"PBsd", K::Switch, "POSITION BOTHSIDE"}};
constexpr Row kSwitchEcc[] = {{"Ecc", K::Switch, "ECCENTRICITY USED"}};

// ---- Fatigue constants and joint SCF parameters --------------------------------------

// Update order of "Def+Fat"; the accumulate run and the S-N curve sit between the
// third and the fourth row.
constexpr Row kFatigueHead[] = {
    {"Fat", K::Real, "FATIGUE LIFE"},
    {"FatExp", K::Real, "FATIGUE EXPOSURE"},
};
// The order of the rows is part of the logic: the update shows them from top to bottom, but
// fatigue_constants_accept takes them in slices by row number. A row inserted here shifts the
// later slices, so the numbers there must change with it. In a Position row the last two numbers
// are the place in a shared setting and the length of that setting: "MSipb" is value 2 of the 3 in
// MINIMUM SCF.
constexpr Row kFatigueTail[] = {
    {"FatSF", K::Real, "DEFAULT FATIGUE SF"},
    {"FPDUni", K::Real, "GLOBAL FPD"},
    {"FGFab", K::Real, "GLOBAL FAB TOL"},
    {"FABOPT", K::Choice, "GLOBAL FAB TOL OPT", "1:0.10ts|3:0.30ts|4:Manual|*:0.15ts",
     "0.10ts:1|0.15ts:2|0.30ts:3|Manual:4"},
    {"BCSEqn", K::Choice, "BUTTWELD CONE SCF EQN",
     "2:NORSOK-N004-1998 |3:Global Axial SCF |*:ZRVKT-RPK518-2014",
     "ZRVKT-RPK518-2014:1|NORSOK-N004-1998:2|Global Axial SCF:3"},
    {"FatSplUPZ", K::Real, "FAT SPLASH UP"},
    {"FatSplLOWZ", K::Real, "FAT SPLASH LOW"},
    {"Mar", K::Real, "MARSHALL FACTOR"},
    {"Scfp", K::Real, "SHORT CHORD FIXITY PARAMETER"},
    {"Scfo", K::Choice, "SHORT CHORD FIXITY OPTION", "0:Global|*:Local", "Global:0|*:1", 0, 0,
     "SHORT CHORD FIXITY PARAMETER"},
    {"BSFipb", K::Position, "BENDING SCF FAC", {}, {}, 1, 2},
    {"BSFopb", K::Position, "BENDING SCF FAC", {}, {}, 2, 2},
    {"Mpa", K::Position, "MINIMUM SCF", {}, {}, 1, 3},
    {"MSipb", K::Position, "MINIMUM SCF", {}, {}, 2, 3},
    {"MSopb", K::Position, "MINIMUM SCF", {}, {}, 3, 3},
    {"MSbwcn", K::Real, "MIN BUTT CN SCF"},
    {"GSax", K::Position, "GLOBAL SCF", {}, {}, 1, 3},
    {"GSipb", K::Position, "GLOBAL SCF", {}, {}, 2, 3},
    {"GSopb", K::Position, "GLOBAL SCF", {}, {}, 3, 3},
};

// The eight "CBS" rows share one setting of 8 values, so their positions must stay distinct and
// within 1 to 8. In the choices above them code 0 is the dialog's "Actual" or "On", and the
// fallback takes the highest code.
constexpr Row kScfLimits[] = {
    {"SCFLim", K::Choice, "PARAM SCF LIMITS", "0:Actual|1:Limits|*:Maximum", "Actual:0|Limits:1|*:2"},
    {"RNGLim", K::Choice, "RING STIFF EFF", "0:Actual|1:Limits|*:Neglect", "Actual:0|Limits:1|*:2"},
    {"RNGPar", K::Choice, "RNG STIFF PAR", "0:Actual|*:Limits", "Actual:0|*:1"},
    {"ActBF", K::Real, "ACTIVE BRACE FOOT"},
    {"SadPar", K::Choice, "UNSTIFF SADDLE", "0:On|*:Overrule", "On:0|*:1"},
    {"SadCro", K::Choice, "SADDLE CROWN MAX", "0:On|*:Off", "On:0|*:1"},
    {"CBSepar", K::Choice, "SCF CHORD BRACE", "0:On|*:Off", "On:0|*:1"},
    {"CBSCAC", K::Position, "MIN SCF SEPARATE", {}, {}, 1, 8},
    {"CBSCAS", K::Position, "MIN SCF SEPARATE", {}, {}, 2, 8},
    {"CBSCIC", K::Position, "MIN SCF SEPARATE", {}, {}, 3, 8},
    {"CBSCOS", K::Position, "MIN SCF SEPARATE", {}, {}, 4, 8},
    {"CBSBAC", K::Position, "MIN SCF SEPARATE", {}, {}, 5, 8},
    {"CBSBAS", K::Position, "MIN SCF SEPARATE", {}, {}, 6, 8},
    {"CBSBIC", K::Position, "MIN SCF SEPARATE", {}, {}, 7, 8},
    {"CBSBOS", K::Position, "MIN SCF SEPARATE", {}, {}, 8, 8},
    {"IFMethod", K::Choice, "SCF INFLUENCE METHOD", "0:C|1:B|*:A", "C:0|B:1|*:2"},
    {"AbsSCFs", K::Choice, "ABS SCFs INFLUENCE METHOD", "0:Off|*:On", "Off:0|*:1"},
};
// A table of its own because the update shows it before the ratio limits, while the accept takes
// it after them.
constexpr Row kRatioOption[] = {
    {"LimBraFrcRat", K::Choice, "LIMIT FORCE AND MOMENT RATIOS", "0:Actual|*:Limits", "Actual:0|*:1"},
};
// Taken by scf_limits_accept only under a condition, which is why these two rows are not part of
// kScfLimits.
constexpr Row kRatioLimits[] = {
    {"FxbFxa", K::Real, "FORCE RATIO LIMIT"},
    {"MobMoa", K::Real, "MOMENT RATIO LIMIT"},
};

constexpr Row kThickness[] = {{"ThkEffe", K::Choice, "SN THICKNESS EFFECT", "0:Default|*:Optional", "Default:0|*:1"}};
constexpr Row kDamageFactors[] = {{"FSF", K::Switch, "DAMAGE FACTORS OPTION"}};

// ---- Design-code resistance factors --------------------------------------------------

#define FACTOR(id, key, pos, len) {id, K::Position, key, {}, {}, pos, len}
// Update order: positions 1 to 9, 12 to 23, then 10 and 11.
constexpr Row kLrfdFactors[] = {
    FACTOR("PTens", "LRFD RES FACTORS", 1, 23),   FACTOR("PComp", "LRFD RES FACTORS", 2, 23),
    FACTOR("PBend", "LRFD RES FACTORS", 3, 23),   FACTOR("PShea", "LRFD RES FACTORS", 4, 23),
    FACTOR("PHydr", "LRFD RES FACTORS", 5, 23),   FACTOR("NTens", "LRFD RES FACTORS", 6, 23),
    FACTOR("NComp", "LRFD RES FACTORS", 7, 23),   FACTOR("NBend", "LRFD RES FACTORS", 8, 23),
    FACTOR("NShea", "LRFD RES FACTORS", 9, 23),   FACTOR("PKTens", "LRFD RES FACTORS", 12, 23),
    FACTOR("PKComp", "LRFD RES FACTORS", 13, 23), FACTOR("PKipb", "LRFD RES FACTORS", 14, 23),
    FACTOR("PKopb", "LRFD RES FACTORS", 15, 23),  FACTOR("PTYTens", "LRFD RES FACTORS", 16, 23),
    FACTOR("PTYComp", "LRFD RES FACTORS", 17, 23), FACTOR("PTYipb", "LRFD RES FACTORS", 18, 23),
    FACTOR("PTYopb", "LRFD RES FACTORS", 19, 23), FACTOR("PXTens", "LRFD RES FACTORS", 20, 23),
    FACTOR("PXComp", "LRFD RES FACTORS", 21, 23), FACTOR("PXipb", "LRFD RES FACTORS", 22, 23),
    FACTOR("PXopb", "LRFD RES FACTORS", 23, 23),  FACTOR("PYiel", "LRFD RES FACTORS", 10, 23),
    FACTOR("PWeld", "LRFD RES FACTORS", 11, 23),
};

// The first ten rows fill one setting of 10 values, the "ASD" ids at 1 to 5 and the "LRFD" ids at
// 6 to 10. In "F12_1" and "LocalB" code 1 stands for NO or OFF, so a stored 0 shows as YES or ON.
constexpr Row kAisc[] = {
    FACTOR("ASDT", "AISC 2010 FACTORS", 1, 10),  FACTOR("ASDC", "AISC 2010 FACTORS", 2, 10),
    FACTOR("ASDB", "AISC 2010 FACTORS", 3, 10),  FACTOR("ASDS", "AISC 2010 FACTORS", 4, 10),
    FACTOR("ASDO", "AISC 2010 FACTORS", 5, 10),  FACTOR("LRFDT", "AISC 2010 FACTORS", 6, 10),
    FACTOR("LRFDC", "AISC 2010 FACTORS", 7, 10), FACTOR("LRFDB", "AISC 2010 FACTORS", 8, 10),
    FACTOR("LRFDS", "AISC 2010 FACTORS", 9, 10), FACTOR("LRFDO", "AISC 2010 FACTORS", 10, 10),
    {"F12_1", K::Choice, "AISC USE F12_1", "1:NO|*:YES", "NO*:1|*:0"},
    {"TorsG", K::Choice, "AISC USE G", "1:INCLUDE|*:EXCLUDE", "INCL*:1|*:0"},
    {"LocalB", K::Choice, "AISC USE LOCALMOM", "1:OFF|*:ON", "OFF*:1|*:0"},
};

// "N004LBM" and "N004CIF" count the other way round from a plain switch: 1 is OFF and 0 is ON.
// Code that reads these settings must not take 1 as switched on.
constexpr Row kN004[] = {
    {"N004GJ", K::Choice, "N004 GROUTED JOINT", "0:NOT GROUTED|1:FULLY GROUTED|*:DOUBLE SKIN", "DOU*:2|FUL*:1|*:0"},
    {"N004TP", K::Real, "WALL THK TP N004"},
    {"N004LBM", K::Choice, "N004 USE LOCALMOM", "1:OFF|*:ON", "OFF*:1|*:0"},
    {"N004CIF", K::Choice, "N004 USE CONEFORCE", "1:OFF|*:ON", "OFF*:1|*:0"},
};

// The sixteen factors fill positions 1 to 16 of one setting in table order. "ISOLBM" stores 1 for
// OFF, as "N004LBM" does.
constexpr Row kIso[] = {
    FACTOR("ISOMT", "ISO RES FACTORS", 1, 16),   FACTOR("ISOMC", "ISO RES FACTORS", 2, 16),
    FACTOR("ISOMB", "ISO RES FACTORS", 3, 16),   FACTOR("ISOMS", "ISO RES FACTORS", 4, 16),
    FACTOR("ISOMH", "ISO RES FACTORS", 5, 16),   FACTOR("ISOTJ", "ISO RES FACTORS", 6, 16),
    FACTOR("ISOYS", "ISO RES FACTORS", 7, 16),   FACTOR("ISOBM", "ISO RES FACTORS", 8, 16),
    FACTOR("ISOYC1", "ISO RES FACTORS", 9, 16),  FACTOR("ISOXC1", "ISO RES FACTORS", 10, 16),
    FACTOR("ISOKC1", "ISO RES FACTORS", 11, 16), FACTOR("ISOMC1", "ISO RES FACTORS", 12, 16),
    FACTOR("ISOYC2", "ISO RES FACTORS", 13, 16), FACTOR("ISOXC2", "ISO RES FACTORS", 14, 16),
    FACTOR("ISOKC2", "ISO RES FACTORS", 15, 16), FACTOR("ISOMC2", "ISO RES FACTORS", 16, 16),
    {"ISOQU", K::Choice, "ISO XJOINT OMAE", "1:OMAE|*:ISO", "ISO*:0|*:1"},
    {"ISOJI", K::Choice, "ISO CRITICAL JOINT", "0:NON CRITICAL|*:CRITICAL", "NON*:0|*:1"},
    {"ISOUB", K::Real, "UB FACTOR ISO"},
    {"ISOLBM", K::Choice, "ISO USE LOCALMOM", "1:OFF|*:ON", "OFF*:1|*:0"},
};
#undef FACTOR

// ---- Result presentation and print options -------------------------------------------

constexpr Row kStressTableRest[] = {
    {"Comp", K::Choice, "STRESS TABLE COM", "0:Hotspot|1:Section|2:Active|3:MaxTension|*:MaxCompression",
     "Hotspot:0|Section:1|Active:2|MaxTension:3|*:4"},
    {"SpriFor", K::Choice, "STRESS TBL FORMAT", "0:Default|*:Optional", "Default:0|*:1"},
};

// Exchanged before the colour levels. After the accept has stored them, LABEL ALIGNMENT from this
// table is also handed to the label-mode setter.
constexpr Row kLabels[] = {
    {"TnsLab", K::Choice, "TENSION LABEL", "0:Off|*:On", "OFF:0|*:1"},
    {"Lc_Nam", K::Choice, "LOADCASE NAME", "0:Off|1:On|*:Split", "OFF:0|ON:1|*:2"},
    {"LabAlig", K::Choice, "LABEL ALIGNMENT", "0:Off|*:On", "OFF:0|*:1"},
    {"Col_Cod", K::Choice, "COLOR CODING", "0:Off|*:On", "OFF:0|*:1"},
};
// Exchanged after the colour levels, so a refused level limit ends the accept before these rows
// are read.
constexpr Row kColourTail[] = {
    {"ColLev", K::Integer, "COLCOD NOFLEV"},
    {"ColWid", K::Real, "CCLINE WIDTH"},
    {"Shw_Val", K::Choice, "COLCOD VALUE", "0:Off|*:On", "OFF:0|*:1"},
    {"Legend", K::Choice, "COLCOD LEGEND", "1:UPPER LEFT|2:LOWER LEFT|*:LOWER RIGHT", "UPPER LEFT:1|LOWER LEFT:2|*:3"},
};

constexpr Row kPrint[] = {
    {"PrtSimp", K::Choice, "PRINT ALTERNATIVE", "0:Off|*:On", "OFF:0|*:1"},
    {"PunDat", K::Choice, "PUNCH CHK DATA", "0:FULL|*:BRIEF", "FULL:0|*:1"},
};

// "SupRea" matches its first text by Load*, so any text with that beginning gives 0; the other
// choices in this table are matched whole.
constexpr Row kResults[] = {
    {"ResPre", K::Choice, "RESULT MEMB PRES", "0:All|*:Selected", "All:0|*:1"},
    {"ResSum", K::Choice, "RESULT PRINT SUM", "0:Off|1:All Positions|*:Max per Element",
     "Off:0|All Positions:1|*:2"},
    {"EleNum", K::Choice, "RESULT ELEMENT PRINT", "0:Off|*:On", "Off:0|*:1"},
    {"LoaCon", K::Choice, "RESULT CND PRINT", "0:Off|*:On", "Off:0|*:1"},
    {"DisPre", K::Choice, "RESULT DISPL PRES", "0:Off|1:Maxcomp|*:Total", "Off:0|Maxcomp:1|*:2"},
    {"PhaJR", K::Real, "JOINT REAC PHASE"},
    {"SupRea", K::Choice, "SUPPORT REACTION PRINT", "0:Loadcasewise|*:Jointwise", "Load*:0|*:1"},
};

// "ForCom" numbers the six force components 1 to 6 from PX to MZ, and "SeaOpt" its five searches 1
// to 5. Neither uses 0: a stored 0 falls to the last text, MZ or Envelop, and accepting that
// stores 6 or 5.
constexpr Row kForces[] = {
    {"SumOpt", K::Choice, "RESULT SUM OPTION", "0:Off|1:Each Load Case|*:All Load Cases",
     "Off:0|Each Load Case:1|*:2"},
    {"ForCom", K::Choice, "RESULT FORCE COMP", "1:PX|2:QY|3:QZ|4:MX|5:MY|*:MZ", "PX:1|QY:2|QZ:3|MX:4|MY:5|*:6"},
    {"SeaOpt", K::Choice, "RESULT FORCE SEARCH",
     "1:Absolute Maximum|2:Minimum|3:Maximum|4:Max and Min|*:Envelop",
     "Absolute Maximum:1|Minimum:2|Maximum:3|Max and Min:4|*:5"},
    {"FPhaAng", K::Choice, "FORCE TABLE PHA", "0:Max|*:All", "Max:0|*:1"},
    {"DiaSP", K::Integer, "DIAGRAM SPLIT"},
};

// Similar to kForces but with its own codes: here Maximum is the fallback, stored as 3, and there
// are no codes for Max and Min or Envelop. Codes from one table must not be read by the other.
constexpr Row kReactions[] = {
    {"RSumOpt", K::Choice, "REACTION SUM OPTION", "0:Off|*:On", "Off:0|*:1"},
    {"RForCom", K::Choice, "REACTION FORCE COMP", "1:FX|2:FY|3:FZ|4:MX|5:MY|*:MZ", "FX:1|FY:2|FZ:3|MX:4|MY:5|*:6"},
    {"RSeaOpt", K::Choice, "REACTION FORCE SEARCH", "1:Absolute Maximum|2:Minimum|*:Maximum",
     "Absolute Maximum:1|Minimum:2|*:3"},
    {"RPhaAng", K::Choice, "REACTION TABLE PHA", "0:Max|*:All", "Max:0|*:1"},
};

// ---- Member redesign ---------------------------------------------------------------

constexpr Row kRedesign[] = {
    {"RedMod", K::Choice, "MEMBER REDESIGN", "0:Off|*:On", "Off:0|*:1"},
    {"LocTyp", K::Choice, "MEMBER RED STYP", "0:Off|*:On", "Off:0|*:1"},
    {"AssSec", K::Choice, "MEMBER RED RESTORE", "0:On|*:Off", "Off:1|*:0"},
    {"AllOpt", K::Choice, "MEMBER RED OPTIMIZE", "0:Off|*:On", "Off:0|*:1"},
    {"TarUF", K::Real, "MEMBER RED TARGET"},
};

// ---- The routines of the groups ----------------------------------------------------

template <const auto& Rows>
void plain_update(Exchanges& ex) {
    // The table is a template argument, so each instance is an ordinary function without extra
    // parameters and fits the function pointers in kGroups.
    show_rows(Rows, ex);
}
template <const auto& Rows>
std::int32_t plain_accept() {
    // Values are first gathered in stores and handed over together by finish_accept. A routine
    // that returns before that call therefore leaves the settings as they were.
    Exchanges ex;
    Stores stores;
    take_rows(Rows, ex, stores);
    return finish_accept(ex, stores);
}

// General parameters with the phase angles.
constexpr float kToDegrees = 57.295776f;
// The inverse of kToDegrees: phase angles are in degrees in the dialog and in radians in the
// settings, so both conversions must change together.
constexpr float kToRadians = 0.017453292f;
// Limits the reading of stored angles as well as the reading from the dialog.
constexpr std::int32_t kMaxAngles = 50;

void general_update(Exchanges& ex) {
    show_rows(kGeneral, ex);
    std::vector<float> angles = stored_reals("PHASE ANGLES", kMaxAngles);
    // Turns the stored radians into degrees for the dialog: 1.5707964 becomes about 90.
    for (float& a : angles) a *= kToDegrees;
    // Remembers whether any angles were stored when the dialog was filled; general_accept
    // refreshes this after a successful store.
    parameter_state().saw_phase_angles = !angles.empty();
    ex.put_reals("Phi", angles);
}

std::int32_t general_accept() {
    Exchanges ex;
    Stores stores;
    take_rows(kGeneral, ex, stores);
    std::vector<float> angles;
    // When the list cannot be read from the dialog, the block is skipped and the stored angles are
    // neither removed nor replaced.
    if (ex.reals("Phi", kMaxAngles, angles)) {
        // Sorting first brings equal angles together, so the loop below only has to compare
        // neighbours. The angles are therefore stored in ascending order, not in the order typed.
        std::vector<float> sorted = angles;
        std::sort(sorted.begin(), sorted.end());
        std::vector<float> kept;
        // An angle is kept when it lies more than 0.01 degree above its neighbour in the sorted
        // list, kept or not. From 90, 0 and 90.005 come 0 and 90, stored as 0 and about 1.5708.
        // With 10, 10.008 and 10.016 only 10 stays, since each step is 0.008.
        for (std::size_t i = 0; i < sorted.size(); ++i)
            if (i == 0 || sorted[i] - sorted[i - 1] > 0.01f) kept.push_back(sorted[i] * kToRadians);
        // The old list is removed before the new one is set, so an empty dialog list clears the
        // setting and no old angle is left behind a shorter list.
        stores.remove_reals("PHASE ANGLES");
        if (!kept.empty()) stores.reals("PHASE ANGLES", kept);
    }
    const std::int32_t status = finish_accept(ex, stores);
    // Runs only after a successful store that included the angles, and reads them back, so the
    // flag follows what the settings now hold.
    if (status == 0 && stores.holds("PHASE ANGLES"))
        parameter_state().saw_phase_angles = !stored_reals("PHASE ANGLES", kMaxAngles).empty();
    return status;
}

// Joint parameters: "GMROpt" shown in initial capitals, stored upper-cased; a
// failing exchange of it refuses.
std::string initial_capitals(std::string text) {
    // A text that already has a lower-case letter is returned unchanged. Otherwise each capital
    // that does not follow a blank is lowered: "ABCD" becomes "Abcd" and "AB C" becomes "Ab C".
    if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return std::islower(c); })) return text;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (text[i - 1] != ' ' && std::isupper(static_cast<unsigned char>(text[i])))
            text[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    return text;
}

void joint_update(Exchanges& ex) {
    show_rows(kJointReals, ex);
    // The setting is 4 characters long. joint_accept raises the text to capitals again, so the
    // change of case does not reach the store.
    ex.put_alternative("GMROpt", initial_capitals(setting_text("MIN. GAP CONTROL", 4)));
    show_rows(kJointRest, ex);
}

std::int32_t joint_accept() {
    Exchanges ex;
    Stores stores;
    take_rows(kJointReals, ex, stores);
    std::string gap(4, ' ');
    std::int32_t st = 0;
    // Read directly rather than through ex, so any status other than 0 can be turned into a
    // refusal with answer 1. The values already gathered in stores are then dropped.
    XSGALT("GMROpt", gap, st);
    if (st != 0) {
        ex.refuse(1);
        return ex.answer();
    }
    std::transform(gap.begin(), gap.end(), gap.begin(), [](unsigned char c) { return std::toupper(c); });
    stores.text("MIN. GAP CONTROL", gap);
    take_rows(kJointRest, ex, stores);
    return finish_accept(ex, stores);
}

// Parametric SCF limits: the ratio limits are taken only when the option is not
// "Actual", and are stored before it.
void scf_limits_update(Exchanges& ex) {
    show_rows(kScfLimits, ex);
    show_rows(kRatioOption, ex);
    show_rows(kRatioLimits, ex);
}

std::int32_t scf_limits_accept() {
    Exchanges ex;
    Stores stores;
    take_rows(kScfLimits, ex, stores);
    std::string option;
    const bool got = ex.text("LimBraFrcRat", 30, option);
    // A failed read counts as not "Actual", so the ratio limits are then taken too. With "Actual"
    // they are not read, and the stored limits stay as they were.
    if (!got || fatigue_commands::trimmed(option) != "Actual") take_rows(kRatioLimits, ex, stores);
    // Reads the same field a second time, now through its row, which turns the text into the code
    // to store.
    take_rows(kRatioOption, ex, stores);
    return finish_accept(ex, stores);
}

// Stress table: a "PhaAng" outside "Max" and "All" stores what the last update read.
void stress_table_update(Exchanges& ex) {
    const std::int32_t code = setting_integer("STRESS TABLE PHA");
    // The raw code is kept because the dialog shows only two texts: a stored 2 appears as "All",
    // and an accept that finds another text in the field can still put 2 back.
    parameter_state().stress_phase_read = code;
    ex.put_alternative("PhaAng", code == 0 ? "Max" : "All");
    show_rows(kStressTableRest, ex);
}

std::int32_t stress_table_accept() {
    Exchanges ex;
    Stores stores;
    std::string text;
    if (ex.text("PhaAng", 30, text)) {
        const std::string t = fatigue_commands::trimmed(text);
        // "Max" gives 0 and "All" gives 1. Since the third case uses the code from the last
        // update, the update must have run before for that value to reflect the settings.
        stores.integer("STRESS TABLE PHA", t == "Max" ? 0 : t == "All" ? 1 : parameter_state().stress_phase_read);
    }
    take_rows(kStressTableRest, ex, stores);
    return finish_accept(ex, stores);
}

void redesign_update(Exchanges& ex) { show_rows(kRedesign, ex); }

// FCSDEF walks this table in order and needs a prefix followed by exactly "+Upd" or "+Acc", so
// distinct prefixes cannot compete even where one begins with another. A new group needs one entry
// here, with an update that fills an Exchanges object and an accept that returns the status.
const ParameterGroup kGroups[] = {
    {"Def+Def", general_update, general_accept},
    {"Def+JPm", joint_update, joint_accept},
    {"Def+CPm", plain_update<kChord>, plain_accept<kChord>},
    {"Def+MPm", plain_update<kMember>, plain_accept<kMember>},
    {"Def+BSp", plain_update<kBeamSplit>, plain_accept<kBeamSplit>},
    {"Def+LYC", plain_update<kLrfdOptions>, plain_accept<kLrfdOptions>},
    {"Def+STDVER", plain_update<kVersions>, plain_accept<kVersions>},
    {"Def+HEOL", plain_update<kExtremeFibre>, plain_accept<kExtremeFibre>},
    {"Def+PSl", scf_limits_update, scf_limits_accept},
    {"Def+FaPa", plain_update<kThickness>, plain_accept<kThickness>},
    {"Def+LNC", plain_update<kLoadNames>, plain_accept<kLoadNames>},
    {"Def+RNS", plain_update<kNamedSets>, plain_accept<kNamedSets>},
    {"Def+Sov", plain_update<kSwitchSov>, plain_accept<kSwitchSov>},
    {"Def+GVR", plain_update<kSwitchGvr>, plain_accept<kSwitchGvr>},
    {"Def+JTV", plain_update<kSwitchJtv>, plain_accept<kSwitchJtv>},
    {"Def+RCO", plain_update<kSwitchRco>, plain_accept<kSwitchRco>},
    {"Def+NCR", plain_update<kSwitchNcr>, plain_accept<kSwitchNcr>},
    {"Def+PBS", plain_update<kSwitchPbs>, plain_accept<kSwitchPbs>},
    {"Def+Ecc", plain_update<kSwitchEcc>, plain_accept<kSwitchEcc>},
    {"Def+Fat", fatigue_constants_update, fatigue_constants_accept},
    {"Def+FSF", plain_update<kDamageFactors>, plain_accept<kDamageFactors>},
    {"Def+Wid+Ban", wide_band_update, wide_band_accept},
    {"Def+RFL", plain_update<kLrfdFactors>, plain_accept<kLrfdFactors>},
    {"Def+AIS", plain_update<kAisc>, plain_accept<kAisc>},
    {"Def+N004", plain_update<kN004>, plain_accept<kN004>},
    {"Def+ISO", plain_update<kIso>, plain_accept<kIso>},
    {"Def+Pre+Str", stress_table_update, stress_table_accept},
    {"Def+Pre+CCP", colour_coding_update, colour_coding_accept},
    {"Def+Pre+Prt", plain_update<kPrint>, plain_accept<kPrint>},
    {"Def+Pre+Res", plain_update<kResults>, plain_accept<kResults>},
    {"Def+MRe+Opt", redesign_update, plain_accept<kRedesign>},
    {"Def+MRe+Sec", candidate_sections_update, candidate_sections_accept},
    {"Def+Pre+For", plain_update<kForces>, plain_accept<kForces>},
    {"Def+Pre+Rea", plain_update<kReactions>, plain_accept<kReactions>},
};

}  // namespace

// The single state object behind the parameter command, created at the first call. Updates leave
// in it what they read, accepts use it as a fallback, and FCSDEF keeps its memory-only flags
// there.
ParameterCommandState& parameter_state() {
    static ParameterCommandState state;
    return state;
}

// The span views the constant table above, so it stays valid for the whole run of the program.
std::span<const ParameterGroup> parameter_groups() { return kGroups; }

// ---- Fatigue constants ---------------------------------------------------------------

void fatigue_constants_update(Exchanges& ex) {
    show_rows(kFatigueHead, ex);
    // The S-N curve and the accumulate run are shown between the head and the tail rows. They are
    // not table rows because their accept checks them against the model.
    ex.put_text("SNCHelp", setting_text("DEFAULT SN CURVE", 16));
    ex.put_text("FatAcc", setting_text("ACCUMULATE FATIGUE RUN", 8));
    show_rows(kFatigueTail, ex);
}

// Takes the items in a different order from the update: head rows, the first seven tail rows, the
// accumulate run, the S-N curve, then the remaining rows in slices. Each early return drops
// stores, so a refused run name or curve also discards the values gathered before it.
std::int32_t fatigue_constants_accept() {
    Exchanges ex;
    Stores stores;
    take_rows(kFatigueHead, ex, stores);
    // The rows before the accumulate run, in the order the accept takes them.
    take_rows(std::span(kFatigueTail).first(7), ex, stores);

    // The accumulate run: 8 characters right-adjusted.
    std::string run(8, ' ');
    std::int32_t st = 0;
    const bool got = ex.right_adjusted_text("FatAcc", 8, run, st);
    // Tested before the name is used, so a refused exchange does not lead to a further message
    // about an unknown run.
    if (ex.refused()) return ex.answer();
    const std::string name = fatigue_commands::trimmed(run);
    if (!got) {
        // No such field in the open dialog: the setting stays.
    } else if (name.empty() || name == "NONE") {
        // An empty field and "NONE" are stored alike, as "NONE" padded to 8 characters.
        stores.text("ACCUMULATE FATIGUE RUN", "NONE    ");
    } else if (name == "Userspec" || name == "USERSPEC") {
        // This name is a keyword, not a run, so it skips the look-up below and is stored as it was
        // read.
        stores.text("ACCUMULATE FATIGUE RUN", run);
    } else {
        // The bracket belongs to this branch alone: the model directory is entered only when a run
        // has to be looked up, and before run_kind is called.
        response::DirectoryBracket bracket;
        enter_model_directory(bracket);
        std::string kind;
        // The run must exist before its kind can be judged, so the two failures get separate
        // messages. Both return 1 without storing anything.
        if (!fatigue_commands::run_kind(run, kind)) {
            fatigue_commands::report_unknown_accumulate_run(run);
            return 1;
        }
        if (fatigue_commands::trimmed(kind) != "FATIGUE") {
            fatigue_commands::report_not_fatigue_run(run, kind);
            return 1;
        }
        stores.text("ACCUMULATE FATIGUE RUN", run);
    }

    // The default S-N curve.
    std::string curve(16, ' ');
    const bool got_curve = ex.text("SNCHelp", 16, curve);
    if (ex.refused()) return ex.answer();
    bool curve_missing = false;
    if (got_curve) {
        if (fatigue_commands::trimmed(curve).empty()) {
            // Only noted here; the warning waits until the other items have been taken, so it is
            // not given for an accept that is refused on the way.
            curve_missing = true;
            // An empty curve field is stored as "$NONE" padded to the setting's 16 characters, not
            // as blanks.
            stores.text("DEFAULT SN CURVE", "$NONE           ");
        } else {
            std::int32_t address = -1, directory = 0, found = -2;
            FGCADR("SNC", curve, address, directory, found);
            // A negative result means that the curve cannot be used: -1 is reported as deleted,
            // any other negative value as not existing. The starting value -2 falls under the
            // second case.
            if (found < 0) {
                MSGPUT("SN curve");
                MSGADD(1, fatigue_commands::trimmed(curve));
                MSGADD(1, found == -1 ? "has been deleted." : "does not exist.");
                MSGUSE(1);
                return 1;
            }
            stores.text("DEFAULT SN CURVE", curve);
        }
    }
    // "Mar", "Scfp", "Scfo"; the minimum SCFs, "MSbwcn", the global SCFs and the bending
    // SCF factors.
    take_rows(std::span(kFatigueTail).subspan(7, 3), ex, stores);
    // Counting rows from 0, the slices are 0 to 6 above, then 7 to 9, 12 to 14, 15, 16 to 18 and
    // last 10 and 11. Together they take each of the 19 rows of kFatigueTail once; a row left out
    // of them would be shown but not stored.
    take_rows(std::span(kFatigueTail).subspan(12, 3), ex, stores);
    take_rows(std::span(kFatigueTail).subspan(15, 1), ex, stores);
    take_rows(std::span(kFatigueTail).subspan(16, 3), ex, stores);
    take_rows(std::span(kFatigueTail).subspan(10, 2), ex, stores);
    if (ex.refused()) return ex.answer();
    if (curve_missing) {
        MSGPUT("Warning: Default SN curve is missing!");
        MSGUSE(1);
    }
    const std::int32_t status = finish_accept(ex, stores);
    // The confirmation follows the store, so it appears only when finish_accept has answered 0.
    if (status == 0) {
        MSGPUT("FATIGUE CONSTANTS DEFINED.");
        MSGUSE(0);
    }
    return status;
}

// ---- Wide-band correction ------------------------------------------------------------

void wide_band_update(Exchanges& ex) {
    const std::string stored = setting_text("WIDE BAND CORRECTION FACTOR", 16);
    // The stored text is kept as read, since the dialog shows anything other than "ON" as "Off"
    // and so loses it.
    parameter_state().wide_band_read = stored;
    ex.put_alternative("WidBanCor", fatigue_commands::trimmed(stored) == "ON" ? "On" : "Off");
}

std::int32_t wide_band_accept() {
    Exchanges ex;
    Stores stores;
    std::string text;
    if (ex.text("WidBanCor", 30, text)) {
        const std::string t = fatigue_commands::trimmed(text);
        // "On" and "Off" are stored in capitals; any other text puts back what the last update
        // read.
        std::string value = t == "On" ? "ON" : t == "Off" ? "OFF" : parameter_state().wide_band_read;
        // Pads the value to the 16 characters of the setting. If no update has run and nothing was
        // read, an empty text becomes 16 blanks.
        value.resize(16, ' ');
        stores.text("WIDE BAND CORRECTION FACTOR", value);
    }
    return finish_accept(ex, stores);
}

// ---- Colour coding ------------------------------------------------------------------

namespace {

// Nine levels have a colour, but only the first eight have a limit, so loops over both run to 8
// and the ninth colour is handled separately.
constexpr std::array<std::string_view, 9> kLevelField{"FirLev", "SecLev", "ThrLev", "FouLev", "FivLev",
                                                      "SixLev", "SevLev", "EigLev", "NinLev"};
constexpr std::array<std::string_view, 8> kLimitPrefix{"FirLim", "SecLim", "ThrLim", "FouLim",
                                                       "FivLim", "SixLim", "SevLim", "EigLim"};
// The words build the setting keys and are indexed from 0, so level index 0 gives "COLOR ONE" and
// index 7 gives "CCLIM EIGHT".
constexpr std::array<std::string_view, 9> kNumberWord{"ONE", "TWO", "THREE", "FOUR", "FIVE",
                                                      "SIX", "SEVEN", "EIGHT", "NINE"};
// The order fixes the dialog fields: the place of a colour, counted from 1, is the suffix of its
// limit field. GREEN is fourth, so its limit at the first level is in "FirLim4". Reordering this
// list would read the limit from the wrong field.
constexpr std::array<std::string_view, 12> kColours{"RED",     "ORANGE", "YELLOW",          "GREEN",
                                                    "CYAN",    "MAGENTA", "VIOLET",         "BLUE",
                                                    "ANTI-BACKGROUND", "ABSINTHE", "REDDISH-BROWN", "DARK-GREEN"};

std::string colour_key(std::size_t level) { return "COLOR " + std::string(kNumberWord[level]); }
std::string limit_key(std::size_t level) { return "CCLIM " + std::string(kNumberWord[level]); }

// Holds the one setter inside a function, so it exists from the first use on; it is empty until
// bind_label_mode_setter fills it.
LabelModeSetter& label_setter_slot() {
    static LabelModeSetter setter;
    return setter;
}

}  // namespace

void colour_coding_update(Exchanges& ex) {
    show_rows(kLabels, ex);
    for (std::size_t k = 0; k < 8; ++k) {
        // A level without a colour yet keeps the dialog's first choice ("NONE").
        const std::string colour = setting_text(colour_key(k), 30);
        if (!fatigue_commands::trimmed(colour).empty()) ex.put_text(kLevelField[k], colour);
        const float limit = setting_real(limit_key(k));
        // Each level has twelve limit fields, one for each colour, but only one stored limit.
        // Writing it to all twelve lets the dialog show the same value whichever colour is chosen.
        for (int n = 1; n <= 12; ++n) ex.put_real(std::string(kLimitPrefix[k]) + std::to_string(n), limit);
    }
    // Unlike the levels before it, the ninth is put even when it is blank, and it has no limit to
    // show.
    ex.put_text(kLevelField[8], setting_text(colour_key(8), 30));
    show_rows(kColourTail, ex);
}

// Reads the eight levels in order, each limit checked against the one before, then the ninth
// colour and the tail rows. Everything is gathered first, so a wrong order at level 8 also drops
// levels 1 to 7.
std::int32_t colour_coding_accept() {
    Exchanges ex;
    Stores stores;
    take_rows(kLabels, ex, stores);
    float previous = 0.0f;
    for (std::size_t k = 0; k < 8; ++k) {
        std::string colour(30, ' ');
        const bool got = ex.text(kLevelField[k], 30, colour);
        if (got) stores.text(colour_key(k), colour);
        // The limit: from the field of the chosen colour; another colour keeps the
        // level before (level 1 its stored limit).
        float limit = k == 0 ? setting_real(limit_key(0)) : previous;
        const std::string name = fatigue_commands::trimmed(colour);
        // The trimmed name must equal a list entry exactly. A blank or unlisted colour is not
        // found, and the limit set above is used instead.
        const auto at = std::find(kColours.begin(), kColours.end(), name);
        if (got && at != kColours.end()) {
            // Counts from 1 to match the field names: GREEN at the second level gives n = 4 and
            // the field "SecLim4".
            const auto n = static_cast<int>(at - kColours.begin()) + 1;
            (void)ex.real(std::string(kLimitPrefix[k]) + std::to_string(n), limit);
        }
        // Checked inside the loop so that a refused limit is not also reported as being out of
        // order.
        if (ex.refused()) return ex.answer();
        // Equal limits pass; only a rise is refused. With 1.0, 0.8 and 0.9 the third level fails
        // because 0.9 > 0.8. The first level has nothing before it to compare with.
        if (k > 0 && limit > previous) {
            MSGPUT("Limit values must be in descending order");
            MSGUSE(1);
            return 1;
        }
        // The limit is stored for each level, also when it was carried over from the level before,
        // so the eight stored limits form a falling or level sequence.
        stores.real(limit_key(k), limit);
        previous = limit;
    }
    std::string nine(30, ' ');
    if (ex.text(kLevelField[8], 30, nine)) stores.text(colour_key(8), nine);
    take_rows(kColourTail, ex, stores);
    if (ex.refused()) return ex.answer();
    const std::int32_t status = finish_accept(ex, stores);
    // The setter is called only when the store succeeded and the label alignment was part of it;
    // otherwise the status is returned at once.
    if (status != 0 || !stores.holds("LABEL ALIGNMENT")) return status;
    if (const LabelModeSetter& setter = label_mode_setter()) {
        // Passes the value read back from the settings, so the drawing side gets the code that was
        // stored and not the dialog's text.
        setter(setting_integer("LABEL ALIGNMENT"));
    } else {
        // The setting is already stored at this point; without a setter only its immediate effect
        // is missing, so the status stays 0.
        MSGPUT("The label alignment takes effect when the drawing displays are available.");
        MSGUSE(1);
    }
    return status;
}

// Replaces the setter bound before. Passing an empty one unbinds it, as reset_parameter_command
// does.
void bind_label_mode_setter(LabelModeSetter setter) { label_setter_slot() = std::move(setter); }
const LabelModeSetter& label_mode_setter() { return label_setter_slot(); }

// ---- Candidate sections --------------------------------------------------------------

namespace {
// Bounds both the names read from the dialog and the stored names that the accept reads back.
constexpr std::int32_t kMaxSections = 500;
constexpr std::string_view kSectionNames = "MEMBER RED SECTIONS";
constexpr std::string_view kSectionCount = "MEMBER RED ANTSEC";

// Drops the surrounding adjustment and pads to 8 characters; a longer name is cut to 8.
std::string left_adjusted(std::string_view name) {
    std::string t = fatigue_commands::trimmed(name);
    t.resize(8, ' ');
    return t;
}
}  // namespace

void candidate_sections_update(Exchanges& ex) {
    const std::int32_t count = setting_integer(kSectionCount);
    // With no sections stored, the dialog's table is not touched at all.
    if (count <= 0) return;
    std::vector<std::string> names = setting_texts(kSectionNames, count, 8);
    // Brings the list to exactly the stored count: missing names become blank rows, so the table
    // has as many rows as the count says.
    names.resize(static_cast<std::size_t>(count), std::string(8, ' '));
    for (std::string& n : names) n = left_adjusted(n);
    ex.put_texts("MSecTab", names);
}

// Checks each name in turn and stops at the first that is not a usable section. Since stores is
// filled only after the loop, one bad name leaves the whole stored list unchanged.
std::int32_t candidate_sections_accept() {
    Exchanges ex;
    Stores stores;
    std::vector<std::string> names;
    if (!ex.right_adjusted_texts("MSecTab", kMaxSections, 8, names)) return ex.answer();
    bool table_noted = false;
    for (std::string& n : names) {
        // Done before the look-up and in place, so the capitals are used for the search, the
        // message and the stored name.
        std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::toupper(c); });
        response::DirectoryBracket bracket;
        enter_model_directory(bracket);
        std::int32_t address = -1, directory = 0, found = -2;
        FGCADR("SEC", n, address, directory, found);
        // As for the S-N curve, -1 is reported as deleted and any other negative value as not
        // existing.
        if (found < 0) {
            MSGPUT("Section $$$$$$$$");
            MSITXT(n);
            MSGADD(1, found == -1 ? "has been deleted." : "does not exist.");
            if (!table_noted && !fatigue_commands::field("SEC.NAM").exists()) {
                MSGADD(1, "(the model holds no section table)");
                table_noted = true;
            }
            MSGUSE(1);
            return 1;
        }
    }
    // Positions after the count keep their names.
    std::vector<std::string> all = setting_texts(kSectionNames, kMaxSections, 8);
    // Makes room when more names are accepted than are stored; without it the copy below would
    // write past the end.
    if (all.size() < names.size()) all.resize(names.size(), std::string(8, ' '));
    std::copy(names.begin(), names.end(), all.begin());
    if (!all.empty()) stores.texts(kSectionNames, all);
    // Names and count go into the same stores, so they change together. The update trusts the
    // count to tell how many names are in use.
    stores.integer(kSectionCount, static_cast<std::int32_t>(names.size()));
    return finish_accept(ex, stores);
}

// The bracket is passed in, so the caller decides by its scope how long it lives. The result of
// the switch is dropped; a caller learns of a failure only through its own look-up.
void enter_model_directory(response::DirectoryBracket& bracket) {
    (void)bracket.switch_to(fatigue_commands::kModelDirectory);
}

}  // namespace framecheck_commands
