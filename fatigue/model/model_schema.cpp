// fatigue/model/model_schema.cpp
//
// TVINTB and TVIUST, with the tables they define themselves: ENV in directory 1 and
// the stress-block damage tables DMD and DMDH of a superelement directory.
#include "fatigue/model/model_schema.hpp"

#include "environment/library/environment_tables.hpp"
#include "environment/library/member_tables.hpp"
#include "fatigue/model/model_tables.hpp"
#include "fatigue/model/stress_block_tables.hpp"
#include "response/database/response_tables.hpp"
#include "response/directories/data_sets.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/sets/set_tables.hpp"

namespace {

using namespace storage;

// Describes tables as constant data and registers them through two routines, one for directory 1
// and one for a superelement directory. Both walk a fixed list of definers and pass each one
// through the same check, which turns a returned status or a rise in the kernel's count of refused
// declarations into one status. The first failure ends the walk, and tables defined before it are
// not taken back. The current directory must therefore be the intended one before either routine
// is called.
constexpr FieldSchema kEnvFields[] = {
    {"ENV.NAM", JCKEY, 0, 8, "RUN name (JCKEY)"},
    {"ENV.NSZ", JIARF, 9, 0, "Array dimensions parameters (JIARF)"},
    {"ENV.PRD", JRARV, 0, 0, "Wave direction probabilities (JRARV)"},
    {"ENV.ANG", JRARV, 0, 0, "Wave directions of run (JRARV)"},
    {"ENV.SPR", JCAVF, 0, 8, "Wave spreading functions (JCAVF)"},
    {"ENV.SPC", JCAVF, 0, 8, "Wave spectrum shapes (JCAVF)"},
    {"ENV.TZC", JRARV, 0, 0, "Combinations of upcrossing periods (JRARV)"},
    {"ENV.HSC", JRARV, 0, 0, "Combinations of wave heights (JRARV)"},
    {"ENV.KTZ", JIARV, 0, 0, "Combinations number of TZ for seastates (JIARV)"},
    {"ENV.KDI", JIARV, 0, 0, "Combinations number of HS for seastates (JIARV)"},
    {"ENV.KMW", JIARV, 0, 0, "Wave direction number of seastates (JIARV)"},
    {"ENV.HSS", JRARV, 0, 0, "Wave heights of the seastates (JRARV)"},
    {"ENV.PRS", JRARV, 0, 0, "Wave direction probabilities of the seastates (JRARV)"},
    {"ENV.WDS", JCAVF, 0, 8, "Wave direction statistics names(JCAVF)"},
};
constexpr TableSchema kEnvTable{"ENV", "Table identifying environmental data of a run", kEnvFields};

// The earthquake functions of the three global directions, and the directional wave
// spectra with one record of frequencies and densities per direction.
constexpr FieldSchema kEqdFields[] = {
    {"EQD.NAM", JCKEY, 0, 8, "Global direction X, Y or Z (JCKEY)"},
    {"EQD.DMP", JCVAF, 0, 8, "Earthquake damping function (JCVAF)"},
    {"EQD.SPC", JCVAF, 0, 8, "Earthquake spectrum (JCVAF)"},
    {"EQD.SCL", JRVAR, 0, 0, "Scale factor of the earthquake spectrum (JRVAR)"},
};
constexpr TableSchema kEqdTable{"EQD", "Earthquake data table name is EQD", kEqdFields};
// DWC.WFD ties this table to DWF: for each direction it holds the record with that direction's
// frequencies and densities, so the entries of DWC.WFD and DWC.DIR must stay in the same order.
constexpr FieldSchema kDwcFields[] = {
    {"DWC.NAM", JCKEY, 0, 8, "Directional wave spectrum name (JCKEY)"},
    {"DWC.TYP", JCVAF, 0, 16, "Directional wave spectrum type (JCVAF)"},
    {"DWC.TXT", JCAFF, 3, 72, "Directional wave spectrum text (JCAFF)"},
    {"DWC.SCL", JIARF, 2, 0, "Axes scale (JIARF)"},
    {"DWC.PAR", JRARV, 0, 0, "Directional wave spectrum parameters (JRARV)"},
    {"DWC.DIR", JRARV, 0, 0, "Wave directions in radians (JRARV)"},
    {"DWC.WFD", JIARV, 0, 0, "Record of the spectrum of each direction (JIARV)"},
};
constexpr TableSchema kDwcTable{"DWC", "Directional wave spectrum table name is DWC", kDwcFields};
constexpr FieldSchema kDwfFields[] = {
    {"DWF.FRQ", JRARD, 0, 0, "Frequencies of one direction (JRARD)"},
    {"DWF.DNS", JRARD, 0, 0, "Spectral densities of one direction (JRARD)"},
};
constexpr TableSchema kDwfTable{"DWF", "Directional wave spectrum density table name is DWF", kDwfFields};

// The key is a pair of integers, element number and position, so one element can have several
// records. DMD.POS is the sum of DMD.SBD over the wave directions; code that changes one must keep
// the other in step.
constexpr FieldSchema kDmdFields[] = {
    {"DMD.KEY", JIAKY, 2, 0, "Keys: Element no, Position, (JIAKY)"},
    {"DMD.SBD", JRARD, 0, 0, "Damage per stress block and wave direction"},
    {"DMD.POS", JRARD, 0, 0, "Damage per stress block summed over wave directions"},
};
constexpr TableSchema kDmdTable{"DMD", "SBM Damage results data table is DMD", kDmdFields};

// Same split of damage as in DMD, but the key is a single integer, the hot spot number.
constexpr FieldSchema kDmdhFields[] = {
    {"DMDH.KEY", JIAKY, 1, 0, "Key: Hotspot no. (JIAKY)"},
    {"DMDH.SBD", JRARD, 0, 0, "Damage per stress block and wave direction"},
    {"DMDH.HSP", JRARD, 0, 0, "Damage per stress block summed over wave directions"},
};
constexpr TableSchema kDmdhTable{"DMDH", "SBM Damage results data table is DMDH", kDmdhFields};

// Runs one table definition. Its status is the definer's, or, for a definer that
// answers none, the negated number of declarations the kernel refused meanwhile.
template <class Define>
bool defined(Define&& define, std::int32_t& status) {
    // The kernel's count is not reset here, so only the difference counts: refusals from earlier
    // work do not fail this definition.
    const std::int32_t before = description_errors();
    std::int32_t answer = 0;
    define(answer);
    const std::int32_t refused = description_errors() - before;
    // A definer's own non-zero answer wins over the count. With an answer of 0 and a count going
    // from 3 to 5, the status is -2; with no refusal it is 0 and the result is true.
    status = answer != 0 ? answer : -refused;
    return status == 0;
}

// Adapts a definer without a status argument to the common signature. The 0 set here does not hide
// a failure, since the caller still compares the refusal count.
void no_status(void (*define)(), std::int32_t& status) {
    define();
    status = 0;
}

}  // namespace

namespace fatigue {
// These return references to constants of static storage, so callers may keep them for the whole
// run.
const storage::TableSchema& environment_table() { return kEnvTable; }
const storage::TableSchema& element_damage_table() { return kDmdTable; }
const storage::TableSchema& hotspot_damage_table() { return kDmdhTable; }
}  // namespace fatigue

// On success status is 0, set by the last definition; on failure it belongs to the table that
// stopped the routine, and later tables are not attempted.
void TVINTB(std::int32_t& status) {
    using Definer = void (*)(std::int32_t&);
    constexpr Definer kDefiners[] = {RSDSUP, QVRIFT, QVLSTT, RSDTAB, QVREST, QVFUNT, QVDWDT, QVFWDT, QVSNCT, QVWSTT};
    for (Definer define : kDefiners)
        if (!defined(define, status)) return;
    if (!defined([](std::int32_t& s) { define_table(kEnvTable, s); }, status)) return;
    // This lambda captures the table pointer and so cannot convert to a plain function pointer
    // like the entries of kDefiners; it is passed straight to the checking template instead.
    for (const TableSchema* t : {&kEqdTable, &kDwcTable, &kDwfTable})
        if (!defined([t](std::int32_t& s) { define_table(*t, s); }, status)) return;
}

void TVIUST(std::int32_t& status) {
    using Definer = void (*)(std::int32_t&);
    // Entries must be plain functions or lambdas without captures to fit the Definer type. DMDEFT
    // and DMDEFB take an argument and give no status, hence the nested wrapping; a refusal inside
    // them shows up as a negative status.
    constexpr Definer kDefiners[] = {
        QVMATT,
        TVDefineMemberTable,
        QVJNTT,
        QVPOST,
        [](std::int32_t& s) { no_status([] { DMDEFT("INIT"); }, s); },
        [](std::int32_t& s) { no_status([] { DMDEFB("INIT"); }, s); },
        TVDefineUsageTable,
        TVDefineHotspotTables,
        TVDefineRunTable,
        TVLTDDefine,
        TVFLODefine,
        TVLCSBMDefine,
        [](std::int32_t& s) { no_status(TVDefineStressBlockTable, s); },
        [](std::int32_t& s) { define_table(kDmdTable, s); },
        [](std::int32_t& s) { define_table(kDmdhTable, s); },
    };
    for (Definer define : kDefiners)
        if (!defined(define, status)) return;
}
