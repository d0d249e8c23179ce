// fatigue/model/results_tables.cpp
//
// The results tables of checked points, one constant definition each, and the
// spectral-moment tables of the stress components built from their number.
#include "fatigue/model/results_tables.hpp"

#include <string>
#include <vector>

#include "storage/kernel/rq_common.hpp"

namespace {

using namespace storage;

// The 3 beside IDT matches the three key parts run, element or hot spot, and point. IDT, FCC and
// NSZ open each table below in this order, and the value fields follow. Principal stresses are
// split over two tables: P1 and P2 are here, P3 and P1max in FS2.
constexpr FieldSchema kFs1Fields[] = {
    {"FS1.IDT", JIAKY, 3, 0, "Stress vector identification array (JIAKY)"},
    {"FS1.FCC", JCVAF, 0, 8, "Fatigue check case of the run (JCVAF)"},
    {"FS1.NSZ", JIARF, 1, 0, "Array dimensions parameters (JIARF)"},
    {"FS1.SP1", JRARV, 0, 0, "Principal stress component P1 (JRARV)"},
    {"FS1.SP2", JRARV, 0, 0, "Principal stress component P2 (JRARV)"},
    {"FS1.SMX", JIARV, 0, 0, "Sea state of max stress amplitude indexes (JIARV)"},
};
constexpr TableSchema kFs1Table{"FS1", "Fatigue Stress Results I table name is FS1", kFs1Fields};

// FS2.STA is a field of this table and not the STA table below; the table prefix in each field
// name keeps the two apart.
constexpr FieldSchema kFs2Fields[] = {
    {"FS2.IDT", JIAKY, 3, 0, "Stress vector identification array (JIAKY)"},
    {"FS2.FCC", JCVAF, 0, 8, "Fatigue check case of the run (JCVAF)"},
    {"FS2.NSZ", JIARF, 1, 0, "Array dimensions parameters (JIARF)"},
    {"FS2.SP3", JRARV, 0, 0, "Principal stress component P3 (JRARV)"},
    {"FS2.SPM", JRARV, 0, 0, "Principal stress component P1max (JRARV)"},
    {"FS2.WBP", JRARV, 0, 0, "Weibull Parameters (JRARV)"},
    {"FS2.STA", JRARV, 0, 0, "Static stress components (JRARV)"},
};
constexpr TableSchema kFs2Table{"FS2", "Fatigue Stress Results II table name is FS2", kFs2Fields};

constexpr FieldSchema kPcsFields[] = {
    {"PCS.IDT", JIAKY, 3, 0, "Fatigue Part Cycles identification array (JIAKY)"},
    {"PCS.FCC", JCVAF, 0, 8, "Fatigue check case of the run (JCVAF)"},
    {"PCS.NSZ", JIARF, 1, 0, "Array dimensions parameters (JIARF)"},
    {"PCS.PCS", JRARV, 0, 0, "Part Cycles Sea states (JRARV)"},
};
constexpr TableSchema kPcsTable{"PCS", "Fatigue Part Cycles of Sea States table name is PCS", kPcsFields};

constexpr FieldSchema kPdsFields[] = {
    {"PDS.IDT", JIAKY, 3, 0, "Fatigue Part Damage identification array (JIAKY)"},
    {"PDS.FCC", JCVAF, 0, 8, "Fatigue check case of the run (JCVAF)"},
    {"PDS.NSZ", JIARF, 1, 0, "Array dimensions parameters (JIARF)"},
    {"PDS.PDS", JRARV, 0, 0, "Part Damage Sea states (JRARV)"},
};
constexpr TableSchema kPdsTable{"PDS", "Fatigue Part Damage of Sea Staes table name is PDS", kPdsFields};

// The four moment tables have one shape and differ in name and texts alone, so a change to the
// layout of one normally has to be made in all four. There is no table for a third moment.
constexpr FieldSchema kMm0Fields[] = {
    {"MM0.IDT", JIAKY, 3, 0, "Spectral moments M0,identification array (JIAKY)"},
    {"MM0.FCC", JCVAF, 0, 8, "Fatigue check case of the run (JCVAF)"},
    {"MM0.NSZ", JIARF, 1, 0, "Array dimensions parameters (JIARF)"},
    {"MM0.MM0", JRARV, 0, 0, "Response spectrum moment M0 (JRARV)"},
};
constexpr TableSchema kMm0Table{"MM0", "Response spectral moments M0, table name is MM0", kMm0Fields};

constexpr FieldSchema kMm1Fields[] = {
    {"MM1.IDT", JIAKY, 3, 0, "Spectral moments M1,identification array (JIAKY)"},
    {"MM1.FCC", JCVAF, 0, 8, "Fatigue check case of the run (JCVAF)"},
    {"MM1.NSZ", JIARF, 1, 0, "Array dimensions parameters (JIARF)"},
    {"MM1.MM1", JRARV, 0, 0, "Response spectrum moment M1 (JRARV)"},
};
constexpr TableSchema kMm1Table{"MM1", "Response spectral moments M1, table name is MM1", kMm1Fields};

constexpr FieldSchema kMm2Fields[] = {
    {"MM2.IDT", JIAKY, 3, 0, "Spectral moments M2,identification array (JIAKY)"},
    {"MM2.FCC", JCVAF, 0, 8, "Fatigue check case of the run (JCVAF)"},
    {"MM2.NSZ", JIARF, 1, 0, "Array dimensions parameters (JIARF)"},
    {"MM2.MM2", JRARV, 0, 0, "Response spectrum moment M2 (JRARV)"},
};
constexpr TableSchema kMm2Table{"MM2", "Response spectral moments M2, table name is MM2", kMm2Fields};

constexpr FieldSchema kMm4Fields[] = {
    {"MM4.IDT", JIAKY, 3, 0, "Spectral moments M4,identification array (JIAKY)"},
    {"MM4.FCC", JCVAF, 0, 8, "Fatigue check case of the run (JCVAF)"},
    {"MM4.NSZ", JIARF, 1, 0, "Array dimensions parameters (JIARF)"},
    {"MM4.MM4", JRARV, 0, 0, "Response spectrum moment M4 (JRARV)"},
};
constexpr TableSchema kMm4Table{"MM4", "Response spectral moments M4, table name is MM4", kMm4Fields};

// The key has four parts here, not three: the last is the position in the run's list of kept
// components, so one point can own several STA records.
constexpr FieldSchema kStaFields[] = {
    {"STA.IDT", JIAKY, 4, 0, "Static stress components,identification array (JIAKY)"},
    {"STA.FCC", JCVAF, 0, 8, "Fatigue check case of the run (JCVAF)"},
    {"STA.NSZ", JIARF, 1, 0, "Array dimensions parameters (JIARF)"},
    {"STA.STR", JRARV, 0, 0, "Static stress components (JRARV)"},
    {"STA.SMX", JIARV, 0, 0, "Sea state of max stress amplitude indexes (JIARV)"},
};
constexpr TableSchema kStaTable{"STA", "Static stress components, table name is STA", kStaFields};
// This list serves the lookup by name only; the TVD routines name their schema directly. A new
// table therefore needs an entry here as well as a definer of its own.
constexpr const TableSchema* kResultsTables[] = {&kFs1Table, &kFs2Table, &kPcsTable, &kPdsTable, &kMm0Table,
                                                 &kMm1Table, &kMm2Table, &kMm4Table, &kStaTable};

}  // namespace

namespace fatigue {
// The comparison is exact, including case and length. The returned reference is to a constant that
// lives as long as the program, so callers may keep it.
const storage::TableSchema& results_table(std::string_view name) {
    for (const TableSchema* t : kResultsTables)
        if (t->name == name) return *t;
    // An unknown name is not reported: asking for "MM3" yields the FS1 schema. A caller that must
    // tell the difference can compare the name of the returned schema with the one it asked for.
    return kFs1Table;
}
}  // namespace fatigue

// None of these nine definers chooses a directory, so the caller must make the intended one
// current before the call.
void TVDFS1(std::int32_t& status) { define_table(kFs1Table, status); }
void TVDFS2(std::int32_t& status) { define_table(kFs2Table, status); }
void TVDPCS(std::int32_t& status) { define_table(kPcsTable, status); }
void TVDPDS(std::int32_t& status) { define_table(kPdsTable, status); }
void TVDMM0(std::int32_t& status) { define_table(kMm0Table, status); }
void TVDMM1(std::int32_t& status) { define_table(kMm1Table, status); }
void TVDMM2(std::int32_t& status) { define_table(kMm2Table, status); }
void TVDMM4(std::int32_t& status) { define_table(kMm4Table, status); }
void TVDSTA(std::int32_t& status) { define_table(kStaTable, status); }

// The numbers run in pairs, M0 then M2, through the component list. With base 200, number 205
// gives k = 5, which is M0 of Sxx, and 206 gives k = 6, which is M2 of Sxx.
void TVDMXX(std::int32_t number, std::int32_t base, std::string_view name, std::int32_t& status) {
    const std::int32_t k = number - base;
    // The check must precede the component lookup: k = 0 would give index -1 and k = 21 index 10,
    // both outside the ten names.
    if (k < 1 || k > 20) {
        status = -1;
        return;
    }
    // A longer name is cut to three characters and a shorter one is taken as it is. The name "XX0"
    // leads to the fields XX0.IDT, XX0.FCC, XX0.NSZ and XX0.XX0.
    const std::string table(name.substr(0, std::min<std::size_t>(name.size(), 3)));
    const std::string moment = k % 2 == 1 ? "M0" : "M2";
    // Integer division maps both numbers of a pair to one index: k = 5 and k = 6 give 2, and k =
    // 19 and k = 20 give 9, the last name.
    const std::string component(fatigue::kStressComponentNames[static_cast<std::size_t>((k + 1) / 2 - 1)]);
    const std::string title = "Spectral moment " + moment + " of stress component " + component + ". Table " + table;
    // The schema types refer to their texts without owning them, so these strings are named locals
    // that outlive the call of define_table. A string built inside the field list would be gone
    // before the call.
    const std::string names[4] = {table + ".IDT", table + ".FCC", table + ".NSZ", table + "." + table};
    const std::string key_text = "Spectral moment " + moment + ",identification array (JIAKY)";
    const std::string moment_text = "Response spectrum moment " + moment + " (JRARV)";
    const FieldSchema fields[] = {
        {names[0], JIAKY, 4, 0, key_text},
        {names[1], JCVAF, 0, 8, "Fatigue check case of the run (JCVAF)"},
        {names[2], JIARF, 1, 0, "Array dimensions parameters (JIARF)"},
        {names[3], JRARV, 0, 0, moment_text},
    };
    define_table({table, title, fields}, status);
}
