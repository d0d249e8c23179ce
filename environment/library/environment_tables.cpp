// environment/library/environment_tables.cpp
//
// The environment tables, each declared by the generic table definer with kind
// code 21 and its fields in the stored order.
#include "environment/library/environment_tables.hpp"

#include <initializer_list>
#include <span>
#include <string_view>

#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/table_definitions.hpp"

namespace {

using namespace storage;
using FieldDef = storage::FieldSchema;

// Declares eight tables of the model database, one per public routine, as literal lists of fields
// that pass through one local helper to the storage kernel. The helper first registers the names
// of the run-input tables, then hands name, title and fields to the generic definer, which reports
// through the caller's status. No routine reads what another declares. The type code of a field
// settles how its room is managed; the two numbers after it give the entry count, where that is
// fixed, and the characters per text.
void define_table(std::string_view table, std::string_view title, std::initializer_list<FieldDef> fields,
                  std::int32_t& status) {
    // Registration comes before the definition, so the kernel already knows which names are run
    // inputs when the table comes into being. Repeating it for each table means that no definer
    // depends on another having run first.
    environment::register_run_input_tables();
    // The span only borrows the list that the calling routine wrote in its argument, and that list
    // ends with the caller's statement. The field descriptions are valid during this call and not
    // after it.
    storage::define_table({table, title, std::span<const FieldDef>(fields.begin(), fields.size())}, status);
}

}  // namespace

namespace environment {

// Hands the kernel the same fixed list on each call. RIF, LST and RES are defined below but not
// listed, so this call does not make their writes count as model changes. A new table that a run
// reads as input needs its name here, or changes to it would go uncounted.
void register_run_input_tables() {
    // The functions, the wave statistics, the frequency-domain and deterministic wave
    // directions, the directional wave spectra with their densities, the S-N curves of
    // both tables and the earthquake data. What a run writes for itself (its record,
    // its environment, its results) lies in other tables, so a run's own writes leave
    // the count alone.
    static constexpr std::string_view kRunInputs[] = {"FUN", "WST", "FWD", "DWD", "DWC", "DWF", "SNC", "SN2", "EQD"};
    // The array is static, so the span and the names in it stay valid after this function returns.
    storage::register_run_input_tables(kRunInputs);
}

}  // namespace environment

// A results file has two key fields, its integer index and a loadset name. The name has the 16
// characters of LST.NAM, so a change of width must be made in both tables.
void QVRIFT(std::int32_t& STATUS) {
    define_table("RIF", "Results Interface file table name is RIF",
                 {{"RIF.IDX", JIKEY, 0, 0, "Results file index (JIKEY)"},
                  {"RIF.LSN", JCKEY, 0, 16, "Loadset name (JCKEY)"},
                  {"RIF.PRF", JCVAF, 0, 80, "Results Interface File prefix (JCVAF)"},
                  {"RIF.NAM", JCVAF, 0, 80, "Results Interface File name (JCVAF)"},
                  {"RIF.DAT", JCVAF, 0, 72, "Results Interface File date (JCVAF)"}},
                 STATUS);
}

// LST.REC is the one dynamic array here, so the list of loadcases can grow without a new loadset
// record. It holds record addresses, not names, so an entry is good only while the loadcase keeps
// its record.
void QVLSTT(std::int32_t& STATUS) {
    define_table("LST", "Loadset table name is LST",
                 {{"LST.NAM", JCKEY, 0, 16, "Loadset name (JCKEY)"},
                  {"LST.TXT", JCVAF, 0, 72, "Loadset text (JCVAF)"},
                  {"LST.TYP", JIVAR, 0, 0, "Loadset type (JIVAR)"},
                  {"LST.CMP", JIVAR, 0, 0, "Loadset complex flag (JIVAR)"},
                  {"LST.REC", JIARD, 0, 0, "Record addresses of loadcases within loadset JIARV"},
                  {"LST.USE", JIVAR, 0, 0, "Loadset usability flag (JIVAR)"},
                  {"LST.UTS", JIVAR, 0, 0, "Loadset units (JIVAR)"}},
                 STATUS);
}

// Basic loadcases and combinations share this layout. The name and the internal number are both
// key fields, while the external number is a plain value. For a combination the last three arrays
// run in step: entry i of RES.CNM, RES.CFC and RES.CPH is one basic loadcase with its factor and
// phase angle. With two loadcases combined, RES.CNB is 2 and the three arrays hold two entries
// each.
void QVREST(std::int32_t& STATUS) {
    define_table("RES", "Loadcase table name is RES",
                 {{"RES.NAM", JCKEY, 0, 8, "Loadcase name (JCKEY)"},
                  {"RES.TXT", JCVAF, 0, 72, "Loadcase text (JCVAF)"},
                  {"RES.RIF", JIVAR, 0, 0, "Results Interface File Index (JIVAR)"},
                  {"RES.IRS", JIKEY, 0, 0, "BREXO Internal loadcase number (JIKEY)"},
                  {"RES.ERS", JIVAR, 0, 0, "BREXO External loadcase identification number (JIVAR)"},
                  {"RES.CAL", JIVAR, 0, 0, "Loadcase type (JIVAR)"},
                  {"RES.CPX", JIVAR, 0, 0, "Loadcase complex flag (JIVAR)"},
                  {"RES.TAG", JIVAR, 0, 0, "Loadcase tag (JIVAR)"},
                  {"RES.LIM", JCVAF, 0, 6, "Loadcase factors name (JCVAF)"},
                  {"RES.FAC", JRVAR, 0, 0, "Loadcase factor (JRVAR)"},
                  {"RES.ATR", JIARV, 0, 0, "Loadcase attributes (JIARV)"},
                  {"RES.IDR", JIARV, 0, 0, "Loadcase attribute Identifications (JIARV)"},
                  {"RES.REF", JRARV, 0, 0, "Loadcase attribute reference values (JRARV)"},
                  {"RES.CNB", JIVAR, 0, 0, "Combination: Number of basic loadcases (JIVAR)"},
                  {"RES.CNM", JIARD, 0, 0, "Combination: Basic loadcase names"},
                  {"RES.CFC", JRARD, 0, 0, "Combination: Basic loadcase factors"},
                  {"RES.CPH", JRARD, 0, 0, "Combination: Basic loadcase phase angles"}},
                 STATUS);
}

// FUN.TXT and FUN.SCL have fixed counts, 3 texts of 72 characters and 2 integers. FUN.PAR gets its
// room when the record is created, so more parameters need a new record. FUN.FRQ and FUN.AMP are
// dynamic and can be replaced in place. The access routines find the fields by these names, so a
// renamed field must be renamed there too.
void QVFUNT(std::int32_t& STATUS) {
    define_table("FUN", "Function table name is FUN",
                 {{"FUN.NAM", JCKEY, 0, 8, "Function name (JCKEY)"},
                  {"FUN.TXT", JCAFF, 3, 72, "Function text (JCAFF)"},
                  {"FUN.TYP", JCVAF, 0, 16, "Function type (JCVAF)"},
                  {"FUN.SCL", JIARF, 2, 0, "Axes scale (JIARF)"},
                  {"FUN.PAR", JRARV, 0, 0, "Function parameters (JRARV)"},
                  {"FUN.FRQ", JRARD, 0, 0, "Function abscissa values (JRARD)"},
                  {"FUN.AMP", JRARD, 0, 0, "Function ordinate values (JRARD)"}},
                 STATUS);
}

// The key is an integer, so the real angle is held apart in DWD.ANG. Occurrences, case counts and
// DAFs go by wave height: entry i of each belongs to entry i of DWD.HGT. Only DWD.TIM has a fixed
// count, 15 reals.
void QVDWDT(std::int32_t& STATUS) {
    define_table("DWD", "Deterministic wave direction table name is DWD",
                 {{"DWD.DIR", JIKEY, 0, 0, "Deterministic wave direction as integer (JIKEY)"},
                  {"DWD.TXT", JCVAF, 0, 72, "Deterministic wave direction TEXT (JCVAF)"},
                  {"DWD.ANG", JRVAR, 0, 0, "Deterministic wave direction angle (JRVAR)"},
                  {"DWD.DIS", JCVAF, 0, 72, "Type of distribution of wave heights (JRARV)"},
                  {"DWD.HGT", JRARV, 0, 0, "Deterministic wave height(s) (JRARV)"},
                  {"DWD.PER", JRARV, 0, 0, "Deterministic wave period(s) (JRARV)"},
                  {"DWD.OCC", JRARV, 0, 0, "Occurrences <= each wave height (JRARV)"},
                  {"DWD.NST", JIARV, 0, 0, "Number of result cases for each wave height (JIARV)"},
                  {"DWD.RES", JIARV, 0, 0, "List of result cases (JIARV)"},
                  {"DWD.DAF", JRARV, 0, 0, "DAF for each wave height (JRARV)"},
                  {"DWD.TIM", JRARF, 15, 0, "Time series key data (JRARF)"},
                  {"DWD.OMG", JRARV, 0, 0, "List of angular frequencies (JRARV)"}},
                 STATUS);
}

// FWD.STA refers to wave statistics by name, and its 8 characters match the key WST.NAM.
void QVFWDT(std::int32_t& STATUS) {
    define_table("FWD", "Frequency wave direction table name is FWD",
                 {{"FWD.DIR", JIKEY, 0, 0, "Frequency wave direction (JIKEY)"},
                  {"FWD.TXT", JCVAF, 0, 72, "Frequency wave direction text (JCVAF)"},
                  {"FWD.ANG", JRVAR, 0, 0, "Frequency wave direction angle (JRVAR)"},
                  {"FWD.PRB", JRVAR, 0, 0, "Frequency wave direction probability (JRVAR)"},
                  {"FWD.STA", JCVAF, 0, 8, "Wave statistics (JCVAF)"},
                  {"FWD.OMG", JRARV, 0, 0, "List of angular frequencies (JRARV)"},
                  {"FWD.RES", JIARV, 0, 0, "List of result cases (JIARV)"}},
                 STATUS);
}

// No array here varies in size, so curve records all have the same shape: 2 option texts, 10
// parameters and 3 thickness values, whether or not a curve needs them all.
void QVSNCT(std::int32_t& STATUS) {
    define_table("SNC", "S-N curve table name is SNC",
                 {{"SNC.NAM", JCKEY, 0, 16, "S-N curve name (JCKEY)"},
                  {"SNC.TXT", JCVAF, 0, 72, "S-N curve text (JCVAF)"},
                  {"SNC.TYP", JCVAF, 0, 72, "S-N curve type (JCVAF)"},
                  {"SNC.OPT", JCAFF, 2, 72, "S-N curve options (JCAFF)"},
                  {"SNC.PAR", JRARF, 10, 0, "S-N curve parameters (JRARF)"},
                  {"SNC.THI", JRARF, 3, 0, "S-N thickness correction parameters (JRARF)"},
                  {"SNC.UTS", JIVAR, 0, 0, "S-N curve units index (JIVAR)"},
                  {"SNC.SLK", JRVAR, 0, 0, "Standard deviation of log(K0) (JRVAR)"}},
                 STATUS);
}

// The scatter lies in five dynamic arrays read side by side: entry i of WST.HSI, WST.TZI, WST.PRB,
// WST.SPC and WST.SPR belongs to the i-th seastate. Adding or removing a seastate must change all
// five, or later entries would pair the wrong values.
void QVWSTT(std::int32_t& STATUS) {
    define_table("WST", "Wave statistics table name is WST",
                 {{"WST.NAM", JCKEY, 0, 8, "Wave statistics name (JCKEY)"},
                  {"WST.TXT", JCVAF, 0, 72, "Wave statistics text (JCVAF)"},
                  {"WST.TYP", JCVAF, 0, 72, "Wave statistics type (JCVAF)"},
                  {"WST.PAR", JRARV, 0, 0, "Wave statistics parameters (JRARV)"},
                  {"WST.HSI", JRARD, 0, 0, "Hs value (JRARD)"},
                  {"WST.TZI", JRARD, 0, 0, "Tz value (JRARD)"},
                  {"WST.PRB", JRARD, 0, 0, "Probability of occurence of ith seastate (JRARD)"},
                  {"WST.SPC", JCARD, 0, 8, "Spectrum shape of ith seastate (JCARD)"},
                  {"WST.SPR", JCARD, 0, 8, "Spectrum shape of ith seastate (JCARD)"},
                  {"WST.ASP", JCVAF, 0, 72, "Spectrum of all parameter scatter (JCVAF)"},
                  {"WST.INP", JCVAF, 0, 72, "Input type of scatter (JCVAF)"}},
                 STATUS);
}
