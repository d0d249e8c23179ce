// response/database/response_tables.cpp
//
// The response-statistics tables of one data set, each one constant definition in
// the stored order, declared by the generic table definer.
#include "response/database/response_tables.hpp"

#include <array>

#include "storage/kernel/rq_common.hpp"

namespace {

using namespace storage;

// Each row gives field name, type code, two figures and a description. In the tables here the
// first figure is non-zero just for JCAFF, JRARF and JIARF, and the second just for JCKEY, JCVAF
// and JCAFF. BOD.PNM and BOD.PAR both have 31, one name per parameter, so change them together.
constexpr FieldSchema kBodFields[] = {
    {"BOD.NAM", JCKEY, 0, 16, "Body characteristics name (JCKEY)"},
    {"BOD.TXT", JCVAF, 0, 72, "Body characteristics text (JCVAF)"},
    {"BOD.DAT", JCAFF, 10, 72, "Date records (JCAFF)"},
    {"BOD.TEX", JCAFF, 10, 72, "Text records (JCAFF)"},
    {"BOD.PNM", JCAFF, 31, 72, "Names of parameters (JCAFF)"},
    {"BOD.PAR", JRARF, 31, 0, "Body characteristics parameters (JRARF)"},
};
// The schema binds the fields to the table's three-character name, which is also the prefix of the
// field names; the tables that follow keep the same rule.
constexpr TableSchema kBodTable{"BOD", "Body characteristics table name is BOD", kBodFields};

// Control table of a pair. Directions and speeds are stored here, while the probabilities and
// values are in LTD records whose addresses LTC.LTD keeps.
constexpr FieldSchema kLtcFields[] = {
    {"LTC.NAM", JCKEY, 0, 8, "Long Term Response name (JCKEY)"},
    {"LTC.TXT", JCAFF, 3, 72, "Long Term Response text (JCAFF)"},
    {"LTC.TYP", JCVAF, 0, 16, "Long Term Response type (JCVAF)"},
    {"LTC.DIR", JRARD, 0, 0, "Long Term Response wave directions (JRARD)"},
    {"LTC.FWS", JRARD, 0, 0, "Long Term Response forward speeds (JRARD)"},
    {"LTC.LTD", JIARD, 0, 0, "Long Term Response data record addresses (JIARD)"},
};
constexpr TableSchema kLtcTable{"LTC", "Long Term Response table name is LTC", kLtcFields};

// LTD has no JCKEY field, so its records cannot be found by name; the addresses in LTC.LTD lead to
// them.
constexpr FieldSchema kLtdFields[] = {
    {"LTD.PAR", JRARD, 0, 0, "Long Term Response parameters (JRARD)"},
    {"LTD.QJF", JRARD, 0, 0, "Long Term Response probabilities (JRARD)"},
    {"LTD.XDM", JRARD, 0, 0, "Long Term Response values (JRARD)"},
};
constexpr TableSchema kLtdTable{"LTD", "Long Term response Data table name is LTD", kLtdFields};

// MAC.FRQ holds either frequencies or wave directions, so a reader must know which before using
// the values. The matrices are in MAD, reached by MAC.MAD.
constexpr FieldSchema kMacFields[] = {
    {"MAC.NAM", JCKEY, 0, 8, "Global matrix name (JCKEY)"},
    {"MAC.TXT", JCAFF, 2, 72, "Global matrix text (JCAFF)"},
    {"MAC.PAR", JRARF, 8, 0, "Global matrix parameters (JRARF)"},
    {"MAC.FRQ", JRARD, 0, 0, "Frequencies or wave directions (JRARD)"},
    {"MAC.MAD", JIARD, 0, 0, "Global matrix data record addresses (JIARD)"},
};
constexpr TableSchema kMacTable{"MAC", "Global matrix control data table name is MAC", kMacFields};

// MAD.DIM gives the two dimensions needed to read MAD.MAT, which has no size fixed here.
constexpr FieldSchema kMadFields[] = {
    {"MAD.DIM", JIARF, 2, 0, "Global matrices dimension (JIARF)"},
    {"MAD.MAT", JRARD, 0, 0, "Global matrix values (JRARD)"},
};
constexpr TableSchema kMadTable{"MAD", "Global matrices data table name is MAD", kMadFields};

constexpr FieldSchema kSppFields[] = {
    {"SPP.NAM", JCKEY, 0, 8, "Specific point name (JCKEY)"},
    {"SPP.TXT", JCVAF, 0, 72, "Specific point text (JCVAF)"},
    {"SPP.PAR", JRARF, 3, 0, "Specific point coordinates (JRARF)"},
};
constexpr TableSchema kSppTable{"SPP", "Specific point table name is SPP", kSppFields};

// Same layout as SPP but a table of its own, so a name here does not collide with one there.
constexpr FieldSchema kRmpFields[] = {
    {"RMP.NAM", JCKEY, 0, 8, "Specific point name (JCKEY)"},
    {"RMP.TXT", JCVAF, 0, 72, "Specific point text (JCVAF)"},
    {"RMP.PAR", JRARF, 3, 0, "Relative motion point coordinates (JRARF)"},
};
constexpr TableSchema kRmpTable{"RMP", "Specific point table name is RMP", kRmpFields};

// Integer and real control data need separate fields, as a field has one element type; neither has
// a size fixed here.
constexpr FieldSchema kTicFields[] = {
    {"TIC.NAM", JCKEY, 0, 8, "Specific point name (JCKEY)"},
    {"TIC.IAR", JIARV, 0, 0, "Time domain control integer data (JIARV)"},
    {"TIC.RAR", JRARV, 0, 0, "Time domain control real data (JRARV)"},
};
constexpr TableSchema kTicTable{"TIC", "Time domain control data table name is TIC", kTicFields};

constexpr FieldSchema kTrcFields[] = {
    {"TRC.NAM", JCKEY, 0, 8, "Transfer function name (JCKEY)"},
    {"TRC.TXT", JCAFF, 3, 72, "Transfer function text (JCAFF)"},
    {"TRC.TYP", JCVAF, 0, 16, "Transfer function type (JCVAF)"},
    {"TRC.CPX", JIVAR, 0, 0, "Transfer function complex flag (JIVAR)"},
    {"TRC.DEP", JRVAR, 0, 0, "Transfer function water depth (JRVAR)"},
    {"TRC.DIR", JRARD, 0, 0, "Transfer function wave directions (JRARD)"},
    {"TRC.FWS", JRARD, 0, 0, "Transfer function forward speeds (JRARD)"},
    {"TRC.TFD", JIARD, 0, 0, "Transfer function data record addresses (JIARD)"},
};
constexpr TableSchema kTrcTable{"TRC", "Transfer function table name is TRC", kTrcFields};

// The three arrays belong together by index: TRD.REA and TRD.IMA at one place form the complex
// value for the frequency at that place.
constexpr FieldSchema kTrdFields[] = {
    {"TRD.FRQ", JRARD, 0, 0, "Transfer function frequency (JRARD)"},
    {"TRD.REA", JRARD, 0, 0, "Transfer function real values (JRARD)"},
    {"TRD.IMA", JRARD, 0, 0, "Transfer function imaginary values (JRARD)"},
};
constexpr TableSchema kTrdTable{"TRD", "Transfer function data table name is TRD", kTrdFields};

// Like TRC, but with two direction fields, since a second order response depends on a pair of
// waves. 2TC.TFD keeps the addresses of the 2TD records.
constexpr FieldSchema kT2TCFields[] = {
    {"2TC.NAM", JCKEY, 0, 8, "Second order transfer function name (JCKEY)"},
    {"2TC.TXT", JCAFF, 3, 72, "Second order transfer function text (JCAFF)"},
    {"2TC.TYP", JCVAF, 0, 16, "Second order transfer function type (JCVAF)"},
    {"2TC.CPX", JIVAR, 0, 0, "Second order transfer function complex flag (JIVAR)"},
    {"2TC.DEP", JRVAR, 0, 0, "Second order transfer function water depth (JRVAR)"},
    {"2TC.DI1", JRARD, 0, 0, "Second order transfer function wave dir. 1 (JRARD)"},
    {"2TC.DI2", JRARD, 0, 0, "Second order transfer function wave dir. 2 (JRARD)"},
    {"2TC.FWS", JRARD, 0, 0, "Second order transfer function forward speeds (JRARD)"},
    {"2TC.TFD", JIARD, 0, 0, "Second order transfer function data rec. addr. (JIARD)"},
};
constexpr TableSchema kT2TCTable{"2TC", "Second order transfer function table name is 2TC", kT2TCFields};

// Two frequency fields go with the two directions of 2TC; the real and imaginary values belong to
// pairs of frequencies.
constexpr FieldSchema kT2TDFields[] = {
    {"2TD.FR1", JRARD, 0, 0, "Second order transfer function frequency 1 (JRARD)"},
    {"2TD.FR2", JRARD, 0, 0, "Second order transfer function frequency 2 (JRARD)"},
    {"2TD.REA", JRARD, 0, 0, "Second order transfer function real values (JRARD)"},
    {"2TD.IMA", JRARD, 0, 0, "Second order transfer function imag. values (JRARD)"},
};
constexpr TableSchema kT2TDTable{"2TD", "Second order transfer function data table name is 2TD", kT2TDFields};

// Holds the analysis RSPWOR prints. WAC.DIR, WAC.SCA and WAC.OCC go by wave direction, WAC.RVA and
// WAC.RMS by response variable. The 8 characters of WAC.NAM and 72 of WAC.TXT match the limits
// CREWOR sets when it asks for name and text, so change them together.
constexpr FieldSchema kWacFields[] = {
    {"WAC.NAM", JCKEY, 0, 8, "Workability Analysis name (JCKEY)"},
    {"WAC.TXT", JCVAF, 0, 72, "Workability Analysis text (JCVAF)"},
    {"WAC.DIR", JRARD, 0, 0, "Wave directions used (JRARD)"},
    {"WAC.SCA", JCARD, 0, 0, "Scatter diagrams assign to each directions (JCARD)"},
    {"WAC.OCC", JRARD, 0, 0, "Total nubmer of occrurencies"},
    {"WAC.RVA", JCARD, 0, 0, "Workability Analysis response variables (JCARD)"},
    {"WAC.RMS", JRARD, 0, 0, "Workability Analysis allowable level (JRARD)"},
    {"WAC.WAD", JIARD, 0, 0, "Workability Analysis data record addresses (JIARD)"},
};
constexpr TableSchema kWacTable{"WAC", "Workability Analysis table name is WAC", kWacFields};

// The values are shares of 1, which the print multiplies by 100. The records have no key and are
// reached by WAC.WAD.
constexpr FieldSchema kWadFields[] = {
    {"WAD.WAM", JRARD, 0, 0, "Workability Analysis values (JRARD)"},
};
constexpr TableSchema kWadTable{"WAD", "Workability Analysis Data table name is WAD", kWadFields};

// FAC.DIR, FAC.SCA, FAC.PRO and FAC.SDM go together by wave direction; the cell figures behind the
// damage are in FAD, reached by FAC.FAD.
constexpr FieldSchema kFacFields[] = {
    {"FAC.NAM", JCKEY, 0, 8, "Long term fatigue name (JCKEY)"},
    {"FAC.TXT", JCVAF, 0, 72, "Long term fatigue text (JCVAF)"},
    {"FAC.SNC", JCVAF, 0, 16, "SN curve used in long term fatigue (JCVAF)"},
    {"FAC.TDM", JRARD, 0, 0, "Long term fatigue total damage (JRVAR)"},
    {"FAC.DIR", JRARD, 0, 0, "Wave directions used (JRARD)"},
    {"FAC.FWS", JRARD, 0, 0, "Forwards speeds used (JRARD)"},
    {"FAC.SCA", JCARD, 0, 0, "Scatter diagrams assign to each directions (JCARD)"},
    {"FAC.PRO", JRARD, 0, 0, "Wave direction probability (JRARD)"},
    {"FAC.SDM", JRARD, 0, 0, "Damage for each wave direction (JRARD)"},
    {"FAC.FAD", JIARD, 0, 0, "Long term fatigue data record addresses (JIARD)"},
};
constexpr TableSchema kFacTable{"FAC", "Long term fatigue table name is FAC", kFacFields};

constexpr FieldSchema kFadFields[] = {
    {"FAD.HSV", JRARD, 0, 0, "Significant wave height values (JRARD)"},
    {"FAD.TZV", JRARD, 0, 0, "Zero up-crossing period values (JRARD)"},
    {"FAD.OCC", JRARD, 0, 0, "Number of occurences in each cell (JRARD)"},
    {"FAD.PDM", JRARD, 0, 0, "Long term partial fatigue damage (JRARD)"},
};
constexpr TableSchema kFadTable{"FAD", "Long term fatigue data table name is FAD", kFadFields};

// SPD and SPC each have a key and no field of record addresses, so they are not linked in the way
// of the control and data pairs above.
constexpr FieldSchema kSpdFields[] = {
    {"SPD.NAM", JCKEY, 0, 8, "Speed-reduction curve name (JCKEY)"},
    {"SPD.TXT", JCAFF, 3, 72, "Speed-reduction curve text (JCAFF)"},
    {"SPD.HS", JRARD, 0, 0, "speed-reduction curve frequency (JRARD)"},
    {"SPD.FRO", JRARD, 0, 0, "speed-reduction curve real values (JRARD)"},
};
constexpr TableSchema kSpdTable{"SPD", "speed-reduction curve data table name is SPD", kSpdFields};

constexpr FieldSchema kSpcFields[] = {
    {"SPC.NAM", JCKEY, 0, 8, "speed-reduction curve name (JCKEY)"},
    {"SPC.DIR", JRARD, 0, 0, "speed-reduction curve wave directions (JRARD)"},
};
constexpr TableSchema kSpcTable{"SPC", "speed-reduction curve table name is SPC", kSpcFields};

// The tables in the order RSDTAB defines them.
constexpr std::array<const TableSchema*, 18> kTables = {
    &kBodTable, &kLtcTable, &kLtdTable, &kMacTable, &kMadTable, &kSppTable, &kRmpTable, &kTicTable, &kTrcTable,
    &kTrdTable, &kT2TCTable, &kT2TDTable, &kWacTable, &kWadTable, &kFacTable, &kFadTable, &kSpdTable, &kSpcTable};

}  // namespace

namespace response {
// RSDTAB does not walk this list but its own row of functions, so a new table has to be entered in
// both places. The two orders agree now: 17 functions, then SPC as the eighteenth.
std::span<const storage::TableSchema* const> response_tables() { return kTables; }
}  // namespace response

// Each of these defines one table and passes on the status of define_table, so a single table can
// be defined apart from RSDTAB.
void RSDBOD(std::int32_t& STATUS) { define_table(kBodTable, STATUS); }
void RSDLTC(std::int32_t& STATUS) { define_table(kLtcTable, STATUS); }
void RSDLTD(std::int32_t& STATUS) { define_table(kLtdTable, STATUS); }
void RSDMAC(std::int32_t& STATUS) { define_table(kMacTable, STATUS); }
void RSDMAD(std::int32_t& STATUS) { define_table(kMadTable, STATUS); }
void RSDSPP(std::int32_t& STATUS) { define_table(kSppTable, STATUS); }
void RSDRMP(std::int32_t& STATUS) { define_table(kRmpTable, STATUS); }
void RSDTIC(std::int32_t& STATUS) { define_table(kTicTable, STATUS); }
void RSDTRC(std::int32_t& STATUS) { define_table(kTrcTable, STATUS); }
void RSDTRD(std::int32_t& STATUS) { define_table(kTrdTable, STATUS); }
void RSD2TC(std::int32_t& STATUS) { define_table(kT2TCTable, STATUS); }
void RSD2TD(std::int32_t& STATUS) { define_table(kT2TDTable, STATUS); }
void RSDWAC(std::int32_t& STATUS) { define_table(kWacTable, STATUS); }
void RSDWAD(std::int32_t& STATUS) { define_table(kWadTable, STATUS); }
void RSDFAC(std::int32_t& STATUS) { define_table(kFacTable, STATUS); }
void RSDFAD(std::int32_t& STATUS) { define_table(kFadTable, STATUS); }
void RSDSPD(std::int32_t& STATUS) { define_table(kSpdTable, STATUS); }

void RSDTAB(std::int32_t& STATUS) {
    using Definer = void (*)(std::int32_t&);
    constexpr Definer kDefiners[] = {RSDBOD, RSDLTC, RSDLTD, RSDMAC, RSDMAD, RSDSPP, RSDRMP, RSDTIC, RSDTRC,
                                     RSDTRD, RSD2TC, RSD2TD, RSDWAC, RSDWAD, RSDFAC, RSDFAD, RSDSPD};
    // A refused definition does not stop the others; the first failure is answered.
    STATUS = 0;
    for (Definer define : kDefiners) {
        std::int32_t status = 0;
        define(status);
        // Statuses of 0, 3 and 5 in turn leave STATUS at 3.
        if (STATUS == 0) STATUS = status;
    }
    std::int32_t status = 0;
    // SPC has no function in the row above and is defined here directly. It is tried even when an
    // earlier table failed, and its own status counts just when the others were 0.
    define_table(kSpcTable, status);
    if (STATUS == 0) STATUS = status;
}
