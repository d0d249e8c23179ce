// environment/library/member_tables.cpp
//
// Tables MAT, JNT, POS and the default positions.
#include "environment/library/member_tables.hpp"

#include <array>
#include <string>

#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using namespace storage;

// Holds the schemas of three tables as constants, passes them to define_table, and writes two
// default records into the position table. QVDPOS resolves the position field ids once and passes
// them to write_positions, which creates a record with a size per field and then fills it field by
// field. The position table has to be defined before QVDPOS runs, since otherwise no id resolves
// and nothing is written.
constexpr FieldSchema kMatFields[] = {
    {"MAT.NAM", JCKEY, 0, 8, "Material name (JCKEY)"},
    {"MAT.IDX", JIKEY, 0, 0, "Material index (JIKEY)"},
    {"MAT.TXT", JCVAF, 0, 72, "Material text (JCVAF)"},
    {"MAT.TYP", JCVAF, 0, 72, "Material type (JCVAF)"},
    {"MAT.PRO", JRARV, 0, 0, "Material properties (JRARV)"},
    {"MAT.VIS", JIVAR, 0, 0, "Material visibility (JIVAR)"},
    {"MAT.KEY", JIVAR, 0, 0, "Material session index (JIVAR)"},
    {"MAT.UTS", JIVAR, 0, 0, "Material units index (JIVAR)"},
};
constexpr TableSchema kMatTable{"MAT", "Material table name is MAT", kMatFields};

constexpr FieldSchema kJntFields[] = {
    {"JNT.NAM", JCKEY, 0, 8, "Joint external name (JCKEY)"},
    {"JNT.INT", JIKEY, 0, 0, "Joint internal number (JIKEY)"},
    {"JNT.TXT", JCVAF, 0, 72, "Joint text (JCVAF)"},
    {"JNT.TYP", JIVAR, 0, 0, "Joint type (JIVAR)"},
    {"JNT.XYZ", JRARF, 3, 0, "Joint coordinates (JRARF)"},
    {"JNT.BCO", JRARF, 6, 0, "Boundary conditions (JRARF)"},
    {"JNT.TRA", JAVAR, 0, 0, "Record address of transformation matrix (JAVAR)"},
    {"JNT.MEM", JAARV, 0, 0, "Address of members connected to joint (JAARV)"},
    {"JNT.ME2", JAARV, 0, 0, "Address of basic memb connected to joint (JAARV)"},
    {"JNT.CHO", JIARF, 2, 0, "Address of Chord & Aligned member (JIARF)"},
    {"JNT.CH2", JIARF, 2, 0, "Address of Chord & Aligned member (JIARF)"},
    {"JNT.KEY", JIVAR, 0, 0, "Joint session index (JIVAR)"},
};
constexpr TableSchema kJntTable{"JNT", "Joint table name is JNT", kJntFields};

// The order must match PosField: resolve_pos stores the id of entry i at index i, and
// write_positions picks ids by enumerator. The text lengths 16, 4 and 16 are repeated as literals
// in the put_texts calls, so a change here has to be made there too.
constexpr FieldSchema kPosFields[] = {
    {"POS.VAL", JRARV, 0, 0, "Position values (JRARV)"},
    {"POS.TXT", JCAVF, 0, 16, "Position text array. (JCAVF)"},
    {"POS.COD", JCAVF, 0, 4, "Position code flag. (JCAVF)"},
    {"POS.SNC", JCAVF, 0, 16, "SN Curve Name array. (JCAVF)"},
    {"POS.SCF", JAARV, 0, 0, "Stress Concentration Factor record adresses. (JAARV)"},
    {"POS.FPD", JAARV, 0, 0, "Fatigue Part Damage record adresses. (JAARV)"},
    {"POS.FSF", JRARV, 0, 0, "Position values of Fatigue Safety Factors (JRARV)"},
};
constexpr TableSchema kPosTable{"POS", "Position table name is POS", kPosFields};

// kPosFieldCount comes last so that it equals the number of fields and sizes the id arrays. A new
// field needs an entry here and one in kPosFields at the same place.
enum PosField : std::size_t { kVal, kTxt, kCod, kSnc, kScf, kFpd, kFsf, kPosFieldCount };

// The ids of the POS fields; 0 for one that does not resolve.
std::array<std::int32_t, kPosFieldCount> resolve_pos(std::int32_t& table) {
    std::array<std::int32_t, kPosFieldCount> ids{};
    table = 0;
    for (std::size_t i = 0; i < kPosFieldCount; ++i) {
        std::int32_t t = 0, f = 0, kdyn = 0, istat = 0;
        RQFNAM(kPosFields[i].name, t, f, kdyn, istat);
        // Only positive ids are stored, so 0 is free to mean "not resolved". The table number is
        // taken from whichever field resolves, and stays 0 when none does.
        if (istat == 0 && f > 0) {
            ids[i] = f;
            table = t;
        }
    }
    return ids;
}

// Writes n texts of the given length into a text-array field.
void put_texts(std::int32_t table, std::int32_t record, std::int32_t field, std::span<const std::string_view> texts,
               std::int32_t length) {
    // The texts lie end to end in one block, text i starting at i * length: "E1", "PO", "E2" with
    // length 4 take 12 characters, "PO" starting at offset 4.
    std::string buffer;
    for (std::string_view t : texts) buffer += padded_text(t, static_cast<std::size_t>(length));
    std::int32_t n = static_cast<std::int32_t>(texts.size()), ncent = length;
    RQXCA1(JPUT, table, record, field, TextArray{buffer, length}, n, n, ncent);
}

// One default position record; `full` writes the S-N curves, K-factor and damage
// addresses and safety factors as well.
void write_positions(std::int32_t table, const std::array<std::int32_t, kPosFieldCount>& ids, bool all_fields,
                     std::span<const float> values, std::span<const std::string_view> texts,
                     std::span<const std::string_view> codes, bool full) {
    const auto n = static_cast<std::int32_t>(values.size());
    std::array<std::int32_t, kPosFieldCount> sizes{};
    std::array<std::int32_t, kPosFieldCount> fields{};
    std::int32_t nvar = 0;
    for (std::size_t i = 0; i < kPosFieldCount; ++i) {
        // Skipped fields leave no gap, because nvar moves only for fields that are kept; fields
        // and sizes stay parallel in their first nvar entries.
        if (ids[i] == 0 || (!all_fields && i != kVal)) continue;
        // In the short record the last four fields are still listed, but with size 0: three
        // positions give the sizes 3, 3, 3, 0, 0, 0, 0. In the full record each field gets n
        // entries.
        const bool sized = full || i == kVal || i == kTxt || i == kCod;
        fields[static_cast<std::size_t>(nvar)] = ids[i];
        sizes[static_cast<std::size_t>(nvar)] = sized ? n : 0;
        ++nvar;
    }
    std::int32_t record = JNOADR, ierr = 0;
    RQRECV(table, nvar, sizes, fields, record, ierr);
    if (ierr != 0 || record <= 0) return;
    // The values arrive as a span of const, so the transfer gets a modifiable copy.
    std::vector<float> v(values.begin(), values.end());
    std::int32_t nval = n;
    RQXRA1(JPUT, table, record, ids[kVal], v, n, nval);
    // Beyond this point ids may be 0 when a field did not resolve, so only the positions may be
    // written in that case.
    if (!all_fields) return;
    put_texts(table, record, ids[kTxt], texts, 16);
    put_texts(table, record, ids[kCod], codes, 4);
    if (!full) return;
    // Sixteen blanks give the buffer the width of a POS.SNC entry before the setting is read into
    // it. The four views below refer to this string, so it must stay alive and unchanged until
    // put_texts has copied them.
    std::string curve(16, ' ');
    HXGETC("DEFAULT SN CURVE", curve);
    const std::array<std::string_view, 4> curves = {curve, curve, curve, curve};
    put_texts(table, record, ids[kSnc], curves, 16);
    // From here on the arrays have four fixed entries, so a full record must be called with
    // exactly four positions to agree with the sizes given at creation.
    std::array<std::int32_t, 4> none = {-1, -1, -1, -1};
    std::int32_t nnone = 4;
    RQXIA1(JPUT, table, record, ids[kScf], none, 4, nnone);
    // Set again so that the second transfer does not depend on what the first one left in the
    // count.
    nnone = 4;
    RQXIA1(JPUT, table, record, ids[kFpd], none, 4, nnone);
    float factor = 1.0f;
    HXGERC("DEFAULT FATIGUE SF", factor);
    std::array<float, 4> factors = {factor, factor, factor, factor};
    std::int32_t nf = 4;
    RQXRA1(JPUT, table, record, ids[kFsf], factors, 4, nf);
}

}  // namespace

namespace environment {
const storage::TableSchema& material_table() { return kMatTable; }
const storage::TableSchema& joint_table() { return kJntTable; }
const storage::TableSchema& position_table() { return kPosTable; }
}  // namespace environment

void QVMATT(std::int32_t& STATUS) { define_table(kMatTable, STATUS); }
void QVJNTT(std::int32_t& STATUS) { define_table(kJntTable, STATUS); }
void QVPOST(std::int32_t& STATUS) { define_table(kPosTable, STATUS); }

// POS.VAL alone decides whether the table counts as present. There is no search for existing
// default records, so a repeated call asks for two further ones.
void QVDPOS(std::int32_t& STATUS) {
    STATUS = 0;
    std::int32_t table = 0;
    const auto ids = resolve_pos(table);
    if (ids[kVal] == 0) {
        STATUS = -1;
        return;
    }
    // A field that does not resolve leaves both records with the positions only.
    bool all_fields = true;
    for (std::int32_t id : ids) all_fields = all_fields && id != 0;
    // Values, texts and codes are parallel by index: entry 1 is 0.5, "Midpoint", "PO".
    constexpr float kEnds[] = {0.0f, 0.5f, 1.0f};
    constexpr std::string_view kEndTexts[] = {"End 1", "Midpoint", "End 2"};
    constexpr std::string_view kEndCodes[] = {"E1", "PO", "E2"};
    write_positions(table, ids, all_fields, kEnds, kEndTexts, kEndCodes, false);
    // Two entries share each end value, so a position value alone does not identify a side; the
    // code or text at the same index does.
    constexpr float kSides[] = {0.0f, 0.0f, 1.0f, 1.0f};
    constexpr std::string_view kSideTexts[] = {"CHORD-SIDE", "BRACE-SIDE", "BRACE-SIDE", "CHORD-SIDE"};
    constexpr std::string_view kSideCodes[] = {"C1", "B1", "B2", "C2"};
    write_positions(table, ids, all_fields, kSides, kSideTexts, kSideCodes, true);
}
