// fatigue/model/model_tables.cpp
//
// The member, hot-spot, weld-normal-line, usage-factor, run and stress-block head
// tables, one constant definition each in the stored order.
#include "fatigue/model/model_tables.hpp"

#include "storage/kernel/rq_common.hpp"

namespace {

using namespace storage;

// A row holds the field name, its storage type, an entry count, a character length and the
// descriptive text. MEM.JNT and MEM.ECC are fixed at 20 entries, and TVCMEM clamps an element's
// node count to the same 20, so the two limits must change together. The array fields with count
// 0, and the name lists MEM.SEC and MEM.MAT, get their size when a record is reserved: TVCMEM asks
// for 3 entries in MEM.CON, MEM.SEC, MEM.LEN and MEM.MAT and for 12 in MEM.COS.
constexpr FieldSchema kMemFields[] = {
    {"MEM.NAM", JCKEY, 0, 8, "Member external name (JCKEY)"},
    {"MEM.TXT", JCVAF, 0, 72, "Member description (JCVAF)"},
    {"MEM.TYP", JIVAR, 0, 0, "Member type (JIVAR)"},
    {"MEM.JNT", JAARF, 20, 0, "Address of joints connected to Member (JAARF)"},
    {"MEM.CON", JIARV, 0, 0, "Internal element numbers making the member (JIARV)"},
    {"MEM.SEC", JCAVF, 0, 8, "Section name referring to SEC table (JCAVF)"},
    {"MEM.LEN", JRARV, 0, 0, "Member segment length (JRARV)"},
    {"MEM.MAT", JCAVF, 0, 8, "Material name referring to MAT table (JCAVF)"},
    {"MEM.ECC", JIARF, 20, 0, "Eccentricity Vector Numbers (JIARF)"},
    {"MEM.LOC", JAVAR, 0, 0, "Address of transformation matrix (JAVAR)"},
    {"MEM.COS", JRARV, 0, 0, "Direction cosines (JRARV)"},
    {"MEM.KEY", JIVAR, 0, 0, "Member session index (JIVAR)"},
    {"MEM.FCK", JAVAR, 0, 0, "Member Fatigue check Positions record (JAVAR)"},
    {"MEM.CHK", JAVAR, 0, 0, "Member Code check Positions record (JAVAR)"},
    {"MEM.KFC", JRARF, 3, 0, "K-factors (SCFs)  (JRARF)"},
    {"MEM.NSP", JIVAR, 0, 0, "Number of element result points (JIVAR)"},
    {"MEM.WNL", JAVAR, 0, 0, "Address of weld normal line (JAVAR)"},
};
// The schema refers to the field array above, so both need static lifetime; as namespace-scope
// constants they also outlive the references that member_table() hands out.
constexpr TableSchema kMemTable{"MEM", "Member table name is MEM", kMemFields};

constexpr FieldSchema kHotFields[] = {
    {"HOT.NME", JCKEY, 0, 15, "Hotspot external name (JCKEY)"},
    {"HOT.TXT", JCVAF, 0, 72, "Hotspot description (JCVAF)"},
    {"HOT.STA", JCVAF, 0, 15, "Status of hotspot (JCVAF)"},
    {"HOT.TRN", JIVAR, 0, 0, "Flag for transformation of stresses (JIVAR)"},
    {"HOT.REF", JCVAF, 0, 72, "Coordinate reference frame (JCVAF)"},
    {"HOT.NDH", JIVAR, 0, 0, "Node containing the hotspot (JIVAR)"},
    {"HOT.ELH", JCVAF, 0, 15, "External name (number) containing the hotspot (JCVAF)"},
    {"HOT.COH", JDARF, 3, 0, "Coordinates of the hotspot (JDARF)"},
    {"HOT.SUH", JIVAR, 0, 0, "Element surface index for hotspot (JIVAR)"},
    {"HOT.NDI", JIVAR, 0, 0, "Node containing interpolation point t/2 (JIVAR)"},
    {"HOT.ELI", JCVAF, 0, 15, "External name (number) containing interpolation point t/2 (JCVAF)"},
    {"HOT.COI", JDARF, 3, 0, "Coordinates of interpolation point t/2 (JDARF)"},
    {"HOT.SUI", JIVAR, 0, 0, "Surface index for interpolation point t/2 (JIVAR)"},
    {"HOT.NDJ", JIVAR, 0, 0, "Node containing interpolation point 3t/2 (JIVAR)"},
    {"HOT.ELJ", JCVAF, 0, 15, "External name (number) containing interpolation point 3t/2 (JCVAF)"},
    {"HOT.COJ", JDARF, 3, 0, "Coordinates of interpolation point 3t/2 (JDARF)"},
    {"HOT.SUJ", JIVAR, 0, 0, "Surface index for interpolation point 3t/2 (JIVAR)"},
    {"HOT.NDA", JIVAR, 0, 0, "Node containing auxiliary (JIVAR)"},
    {"HOT.COA", JDARF, 3, 0, "Coordinates of auxiliary point (JDARF)"},
    {"HOT.XIH", JDARF, 4, 0, "Neutral element coordinates of hotspot (JDARF)"},
    {"HOT.XII", JDARF, 4, 0, "Neutral element coordinates of int. point t/2 (JDARF)"},
    {"HOT.XIJ", JDARF, 4, 0, "Neutral element oordinates of int. point 3/2 (JDARF)"},
    {"HOT.WNL", JAVAR, 0, 0, "Address of weld normal line (JAVAR)"},
    {"HOT.ALT", JIARF, 4, 0, "Radio box options saved for restart purpose (JIARF)"},
    {"HOT.IAS", JCAFF, 6, 18, "IfAppState settings of hotspot points (JCAFF)"},
};
// Hot spots are found by HOT.NME, the one key field of this table, which takes names of up to 15
// characters against 8 for members.
constexpr TableSchema kHotTable{"HOT", "Hotspot table name is HOT", kHotFields};

constexpr FieldSchema kWnlFields[] = {
    {"WNL.NME", JCKEY, 0, 15, "Weld Normal Line external name (JCKEY)"},
    {"WNL.TXT", JCVAF, 0, 132, "Weld Normal Line description (JCVAF)"},
    {"WNL.STA", JCVAF, 0, 15, "Status of Weld Normal Line (JCVAF)"},
    {"WNL.NOD", JIARF, 4, 0, "Node numbers defining Weld Normal Line (JIARF)"},
    {"WNL.CRD", JRARF, 6, 0, "Coordinates of Weld Normal Line (JRARF)"},
    {"WNL.COS", JRARF, 3, 0, "Direction cosines of Weld Normal Line (JRARF)"},
    {"WNL.ANG", JRVAR, 0, 0, "Angle defining stress sector of Weld Normal Line(JRVAR)"},
    {"WNL.REF", JCVAF, 0, 72, "Coordinate reference frame (JCVAF)"},
    {"WNL.SET", JCVAF, 0, 15, "Element / Set name assigned to Weld Normal Line (JCVAF)"},
};
// TVDefineHotspotTables defines this table together with HOT, whose HOT.WNL field holds addresses
// of its records.
constexpr TableSchema kWnlTable{"WNL", "Weld Normal Line table name is WNL", kWnlFields};

// No name serves as key here. The key fields are integers: the normalized usage factor, the
// hot-spot address, the hot-spot identifier and the sea-state usage factor. The usage factors are
// therefore kept twice, as the real value (USE.REA, USE.SSU) and as an integer key (USE.INT,
// USE.SSI), and code that writes one of a pair must write the other to keep lookups in step with
// the values.
constexpr FieldSchema kUseFields[] = {
    {"USE.JNT", JCVAF, 0, 8, "Joint name (JCVAF)"},
    {"USE.MEM", JCVAF, 0, 8, "Member name (JCVAF)"},
    {"USE.RES", JCVAF, 0, 8, "Result case name (JCVAF)"},
    {"USE.REA", JRVAR, 0, 0, "Real value of the usage factor (JRVAR)"},
    {"USE.INT", JIKEY, 0, 0, "Integer (normalized) value of the Usage factor (JIKEY)"},
    {"USE.REC", JIVAR, 0, 0, "Record address of worst result (JIVAR)"},
    {"USE.CYC", JRVAR, 0, 0, "Number of cycles related to the usage factor (JRVAR)"},
    {"USE.POS", JIVAR, 0, 0, "Element position related to the usage factor (JIVAR)"},
    {"USE.WBU", JRARF, 3, 0, "Parameters of Weibull distribution  (JRARF)"},
    {"USE.FCP", JCVAF, 0, 15, "Location of stress result points (JCVAF)"},
    {"USE.SRF", JIVAR, 0, 0, "Element surface location of fatigue check point (JIVAR)"},
    {"USE.RUN", JIVAR, 0, 0, "Record address of the run table (JIVAR)"},
    {"USE.HOT", JIKEY, 0, 0, "Record address of hotspot in hotspot table (JIKEY)"},
    {"USE.HTP", JIKEY, 0, 0, "Identifier of hotspot,integration points and hotspot number (JIKEY)"},
    {"USE.SNC", JCVAF, 0, 16, "SN curve name (JCVAF)"},
    {"USE.SCF", JRARF, 3, 0, "Axial-, bending- and shear stress K-factors (JRARF)"},
    {"USE.THC", JRARF, 10, 0, "Thickness correction factors (JRARF)"},
    {"USE.SSU", JRVAR, 0, 0, "Usage factor of worst Sea State (JRVAR)"},
    {"USE.SSC", JRVAR, 0, 0, "Number of cycles related to sea state usage factor (JRVAR)"},
    {"USE.SSI", JIKEY, 0, 0, "Integer value of worst Sea State usage factor (JIKEY)"},
    {"USE.SSM", JIVAR, 0, 0, "Sea State number of max sea state (JIVAR)"},
    {"USE.SSP", JIVAR, 0, 0, "Element position of worst Sea State (JIVAR)"},
};
// USE.RUN and USE.HOT link a result to the RUN and HOT tables by record address, so they stay
// meaningful just as long as those records keep their addresses.
constexpr TableSchema kUseTable{"USE", "Usage factor table name is USE", kUseFields};

// The lists of type JIARD and JCARD carry no size here, while the saved run state has fixed room:
// 50 reals, 150 logicals stored as 0 or 1, and 100 strings of 72 characters, which makes 7200
// characters when full. Code that saves more values than this needs larger counts in these rows
// first. RUN.IRZ keeps the sizes of the saved arrays beside them.
constexpr FieldSchema kRunFields[] = {
    {"RUN.NAM", JCKEY, 0, 8, "RUN name (JCKEY)"},
    {"RUN.TXT", JCVAF, 0, 72, "Run description (JCVAF)"},
    {"RUN.COD", JCVAF, 0, 20, "Code of practice used (JCVAF)"},
    {"RUN.TYP", JCVAF, 0, 16, "Type of check performed (JCVAF)"},
    {"RUN.LSN", JCVAF, 0, 16, "Name of Loadset used during run (JCVAF)"},
    {"RUN.RWS", JIARD, 0, 0, "Rec adr. of Worst member/joint in CHK/PCH table (JIARD)"},
    {"RUN.WST", JIARD, 0, 0, "Rec adr. of members in the CHK/PCH table (JIARD)"},
    {"RUN.BWS", JIARD, 0, 0, "Rec adr. of Worst brace /joint in CHK/PCH table (JIARD)"},
    {"RUN.WSB", JIARD, 0, 0, "Rec adr. of braces  in the CHK/PCH table (JIARD)"},
    {"RUN.RES", JIARD, 0, 0, "Run record addresses in CHK/PCH table (JIARD)"},
    {"RUN.NFL", JIVAR, 0, 0, "Number of members/joints failed (JIVAR)"},
    {"RUN.STR", JRVAR, 0, 0, "Minimum usage factor to store Results (JRVAR)"},
    {"RUN.KEY", JIVAR, 0, 0, "Session index (JIVAR)"},
    {"RUN.MSG", JCARD, 0, 0, "Message array for members not checked (JCARD)"},
    {"RUN.LCS", JIARD, 0, 0, "Rec adr. of loadcases checked (JIARD)"},
    {"RUN.MEM", JIARD, 0, 0, "Record adr. of members checked (JIARD)"},
    {"RUN.HOT", JIARD, 0, 0, "Record adr. of hotspots checked (JIARD)"},
    {"RUN.FCM", JCVAF, 0, 20, "Fatigue calculation method used (JCVAF)"},
    {"RUN.WSP", JCAFF, 4, 20, "Wave spectra used (JCAFF)"},
    {"RUN.WBL", JIVAR, 0, 0, "Option for calculation of Weibull parameters (JIVAR)"},
    {"RUN.DFL", JRVAR, 0, 0, "Design fatigue life (JRVAR)"},
    {"RUN.CRS", JCVAF, 0, 72, "Coordinate reference system (JCVAF)"},
    {"RUN.FLV", JRVAR, 0, 0, "Damage level of *FAIL* status in print table (JRVAR)"},
    {"RUN.CHK", JCVAF, 0, 8, "Fatigue check case of the run (JCVAF)"},
    {"RUN.FCP", JCVAF, 0, 15, "Fatigue check position of the run (JCVAF)"},
    {"RUN.IRS", JIARV, 0, 0, "Integers of tvresv.inc, tvunit.inc (JIARV)"},
    {"RUN.RRS", JRARF, 50, 0, "Real data of tvresu.inc, tvunit.inc (JRARF)"},
    {"RUN.LRS", JIARF, 150, 0, "Logicals of tvresv.inc, tvunit.inc saved as integer 0/1 (JIARF)"},
    {"RUN.TRS", JCAFF, 100, 72, "Character strings of tvresv.inc, tvunit.inc (JCAFF)"},
    {"RUN.IRZ", JIARF, 4, 0, "Size values of save arrays of tvresu.inc data (JIARF)"},
    {"RUN.FCS", JCVAF, 0, 8, "Fatigue check side of shell elements (JCVAF)"},
    {"RUN.SPE", JIARF, 5, 0, "Stress range Probability Exponents (JIARF)"},
};
// Runs are found by RUN.NAM, the one key field, with names of up to 8 characters.
constexpr TableSchema kRunTable{"RUN", "RUN table name is RUN", kRunFields};

// DMR.NAM is a plain text field, not a key as in MEM, HOT, WNL and RUN, so this table declares no
// key field at all.
constexpr FieldSchema kDmrFields[] = {
    {"DMR.NAM", JCVAF, 0, 15, "SBM Damage results Name (JCVAF)"},
    {"DMR.TXT", JCVAF, 0, 72, "SBM Damage results Description (JCVAF)"},
    {"DMR.AC", JIARD, 0, 0, "Active components (JIARD)"},
    {"DMR.MET", JIVAR, 0, 0, "Damage calculation method (JIVAR)"},
};
// The constant is named after the DMR prefix, while the functions that expose and define it speak
// of the stress-block table; both mean this schema.
constexpr TableSchema kDmrTable{"DMR", "SBM Damage results main table is DMR", kDmrFields};

}  // namespace

namespace fatigue {
// The accessors return references to the same constants that the define functions pass on, so a
// caller sees exactly the layout that is stored and must not expect a copy of its own.
const storage::TableSchema& member_table() { return kMemTable; }
const storage::TableSchema& hotspot_table() { return kHotTable; }
const storage::TableSchema& weld_normal_line_table() { return kWnlTable; }
const storage::TableSchema& usage_table() { return kUseTable; }
const storage::TableSchema& run_table() { return kRunTable; }
const storage::TableSchema& stress_block_table() { return kDmrTable; }
}  // namespace fatigue

// The status of define_table goes straight to the caller, as it does for the usage and run tables
// below.
void TVDefineMemberTable(std::int32_t& status) { define_table(kMemTable, status); }

// The two definitions are independent: WNL is attempted even when HOT has failed, so one failure
// does not also leave the second table undefined.
void TVDefineHotspotTables(std::int32_t& status) {
    define_table(kHotTable, status);
    // WNL gets a status of its own so that its result cannot overwrite a failure of HOT.
    std::int32_t second = 0;
    define_table(kWnlTable, second);
    // The first failure wins: HOT 5 and WNL 7 give 5, HOT 0 and WNL 7 give 7, and 0 means that
    // both succeeded.
    if (status == 0) status = second;
}

void TVDefineUsageTable(std::int32_t& status) { define_table(kUseTable, status); }
void TVDefineRunTable(std::int32_t& status) { define_table(kRunTable, status); }

// The status stays local, so a caller that must know whether DMR exists has to look for the table
// itself.
void TVDefineStressBlockTable() {
    std::int32_t status = 0;
    define_table(kDmrTable, status);
}
