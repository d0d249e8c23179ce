// response/stores/result_stores.cpp
//
// The result and body-data stores on LTC/LTD, FAC/FAD, WAC/WAD, SPD/SPC, SPP/RMP,
// MAC/MAD and FWD.
#include "response/stores/result_stores.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "environment/library/text_helpers.hpp"
#include "response/database/data_set_lists.hpp"
#include "response/directories/directory_bracket.hpp"
#include "response/stores/store_support.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

using response::EntryFields;
using response::EntryLists;
using response::name_key;
using services::trim_trailing;
using storage::FieldHandles;

// Limits handed to read_entry_lists: the fetching routines pass the first, the storing ones the
// second.
constexpr std::int32_t kFroudeFetch = 10000;
constexpr std::int32_t kFroudeStore = 99999;
// Probability levels and values of a long-term entry as they are fetched.
constexpr std::int32_t kLevels = 10;
// Largest difference at which RSLTPV takes a stored probability level for the requested one.
constexpr float kLevelTolerance = 0.0001f;

// The enumerators are positions in the FieldHandles list of the same prefix below, so both must
// change together. If a field were inserted in one of them only, field(kLtcDir) would address a
// different database field without any error. The name field stays at position 0, because find()
// looks names up in field(0).
enum Ltc : std::size_t { kLtcNam, kLtcTxt, kLtcTyp, kLtcDir, kLtcFws, kLtcLtd };
enum Ltd : std::size_t { kLtdPar, kLtdQjf, kLtdXdm };
enum Fac : std::size_t { kFacNam, kFacTxt, kFacSnc, kFacTdm, kFacDir, kFacFws, kFacSca, kFacPro, kFacSdm, kFacFad };
enum Fad : std::size_t { kFadHsv, kFadTzv, kFadOcc, kFadPdm };
enum Wac : std::size_t { kWacNam, kWacTxt, kWacDir, kWacSca, kWacOcc, kWacRva, kWacRms, kWacWad };
enum Spd : std::size_t { kSpdNam, kSpdTxt, kSpdHs, kSpdFro };
enum Spc : std::size_t { kSpcNam, kSpcDir };
// Shared by the SPP and RMP handles, which list their three fields in the same order; this lets
// store_point and fetch_point serve both tables.
enum Point : std::size_t { kPtNam, kPtTxt, kPtPar };
enum Mac : std::size_t { kMacNam, kMacTxt, kMacPar, kMacFrq, kMacMad };
enum Mad : std::size_t { kMadDim, kMadMat };
enum Fwd : std::size_t { kFwdDir, kFwdAng, kFwdPrb, kFwdTxt, kFwdSta, kFwdOmg, kFwdRes };

// The field handles of the stores, resolved per directory.
struct ResultStoreHandles {
    FieldHandles ltc{"LTC.NAM", "LTC.TXT", "LTC.TYP", "LTC.DIR", "LTC.FWS", "LTC.LTD"};
    FieldHandles ltd{"LTD.PAR", "LTD.QJF", "LTD.XDM"};
    FieldHandles fac{"FAC.NAM", "FAC.TXT", "FAC.SNC", "FAC.TDM", "FAC.DIR",
                     "FAC.FWS", "FAC.SCA", "FAC.PRO", "FAC.SDM", "FAC.FAD"};
    FieldHandles fad{"FAD.HSV", "FAD.TZV", "FAD.OCC", "FAD.PDM"};
    FieldHandles wac{"WAC.NAM", "WAC.TXT", "WAC.DIR", "WAC.SCA", "WAC.OCC", "WAC.RVA", "WAC.RMS", "WAC.WAD"};
    // WAD has a single field, so it has no enumeration and is addressed as field(0).
    FieldHandles wad{"WAD.WAM"};
    FieldHandles spc{"SPC.NAM", "SPC.DIR"};
    FieldHandles spp{"SPP.NAM", "SPP.TXT", "SPP.PAR"};
    FieldHandles rmp{"RMP.NAM", "RMP.TXT", "RMP.PAR"};
    FieldHandles mac{"MAC.NAM", "MAC.TXT", "MAC.PAR", "MAC.FRQ", "MAC.MAD"};
    FieldHandles mad{"MAD.DIM", "MAD.MAT"};
    FieldHandles fwd{"FWD.DIR", "FWD.ANG", "FWD.PRB", "FWD.TXT", "FWD.STA", "FWD.OMG", "FWD.RES"};
};
ResultStoreHandles& handles() {
    // One set for the whole program, built at the first call. The table and field numbers are
    // usable only after ensure(), which the routines reach mostly through find().
    static ResultStoreHandles h;
    return h;
}

// A message whose first line holds the name in its field, and the further lines.
void report(std::string_view first, std::string_view name, std::initializer_list<std::string_view> more = {}) {
    // The line with the $ field is put first and the name filled in after it; the further lines
    // come last, so they cannot take the name.
    MSGPUT(first);
    MSITXT(name_key(name));
    for (const std::string_view l : more) MSGPUT(l);
    MSGUSE(2);
}

// "<Kind> $$$$$$$$, for wave direction ..." of a missing entry.
void report_no_entry(std::string_view kind, std::string_view name, float direction, float froude,
                     std::string_view last) {
    // Each fill call follows the line that holds its field, and within a line the calls keep the
    // order of the fields: name, then direction, and the Froude number after the second line.
    // Swapping them would put values into the wrong places.
    MSGPUT(std::string(kind) + " $$$$$$$$, for wave direction $$$$G$$$");
    MSITXT(name_key(name));
    MSIREA(direction);
    MSGPUT("and Froude number $$$$G$$$ does not exist.");
    MSIREA(froude);
    MSGPUT(last);
    MSGUSE(2);
}

// Takes the numbers from the handles without calling ensure(). The callers therefore run find()
// first: a record other than 0 proves that the LTC handles are resolved in the current directory.
EntryFields ltc_fields() {
    auto& c = handles().ltc;
    return EntryFields{c.table(), {c.field(kLtcDir)}, c.field(kLtcFws), c.field(kLtcLtd)};
}
// As for LTC, a successful find() on the FAC handles has to come before this.
EntryFields fac_fields() {
    auto& c = handles().fac;
    return EntryFields{c.table(), {c.field(kFacDir)}, c.field(kFacFws), c.field(kFacFad)};
}

// Gives 0 both when the table cannot be resolved and when it holds no such name. Callers that go
// on to create a record therefore ask ensure() again before they use table().
std::int32_t find(FieldHandles& h, std::string_view name) {
    return h.ensure() ? response::find_by_name(h.table(), h.field(0), name) : 0;
}

// The count of the caller's list, bounded by what its arrays hold.
std::size_t bounded(std::int32_t n, std::initializer_list<std::size_t> sizes) {
    // A negative count becomes 0 before the conversion to an unsigned size. A count of 12 with
    // arrays of 10 and 8 gives 8, so one result can cut several parallel arrays to the same
    // length.
    std::size_t m = static_cast<std::size_t>(std::max(n, 0));
    for (const std::size_t s : sizes) m = std::min(m, s);
    return m;
}

// Copies a read list into the caller's array; its count.
std::int32_t deliver(const std::vector<float>& from, std::span<float> to) {
    // The count returned is what was copied, not what was read: 10 values into an array of 6 give
    // 6, and the rest is dropped without a message.
    const std::size_t n = std::min(from.size(), to.size());
    std::copy_n(from.begin(), n, to.begin());
    return static_cast<std::int32_t>(n);
}

// ---- Matrices -------------------------------------------------------------------------

bool is_pair(std::string_view body) { return body.size() >= 3 && body[2] == '.'; }

// The one-line message of a missing matrix, by the kind.
void report_missing_matrix_control(std::string_view kind, std::string_view name) {
    struct Text {
        std::string_view kind, text;
    };
    static constexpr Text kTexts[] = {
        {"ADDMASS", "Added mass matrix"},          {"POTENTIA", "Potential damping matrix"},
        {"DAMPING", "Total damping matrix"},       {"VISCOUS", "Viscous damping matrix"},
        {"BODYMASS", "Body mass matrix"},          {"RESTORIN", "Hydrostatic restoring matrix"},
        {"ANCHORIN", "Anchoring restoring matrix"}};
    // The kind may arrive blank padded or longer than the keys, so it is cut to 8 characters and
    // trimmed before the comparison: "DAMPING " matches "DAMPING".
    const std::string_view k = trim_trailing(kind.substr(0, std::min<std::size_t>(kind.size(), 8)));
    for (const Text& t : kTexts) {
        if (k == t.kind) {
            MSGPUT(t.text);
            MSGADD(1, "does not exist");
            MSGUSE(2);
            return;
        }
    }
    // Kinds outside the table are reported by the matrix name instead of a description.
    MSGPUT("Matrix named");
    MSGADD(1, trim_trailing(name));
    MSGADD(1, "does not exist");
    MSGUSE(2);
}

// The message of a missing matrix by the kind's first three letters (RSMACK, RSMADF).
void report_missing_matrix(std::string_view kind, std::string_view name, bool data_line) {
    struct Text {
        std::string_view stem, text;
    };
    static constexpr Text kTexts[] = {{"ADD", "Added mass matrix does not exist"},
                                      {"ANC", "Anchoring matrix does not exist"},
                                      {"BOD", "Body mass matrix does not exist"},
                                      {"DAM", "Total damping matrix does not exist"},
                                      {"POT", "Potential damping matrix does not exist"},
                                      {"RES", "Restoring matrix does not exist"},
                                      {"VIS", "Viscous damping matrix does not exist"}};
    // Three letters are enough here, so "RESTORIN" and "RES" give the same message. The comparison
    // is by exact case.
    const std::string_view stem = kind.substr(0, std::min<std::size_t>(kind.size(), 3));
    bool known = false;
    for (const Text& t : kTexts) {
        if (stem == t.stem) {
            MSGPUT(t.text);
            known = true;
        }
    }
    if (!known) {
        MSGPUT("Matrix named $$$$$$$$ does not exist");
        MSITXT(name_key(name));
    }
    // RSMADF asks for this line because its caller expects matrix values; RSMACK, which delivers
    // frequencies, leaves it out.
    if (data_line) MSGPUT("No matrix data returned");
    MSGUSE(2);
}

// The first pair of numbers is the stored dimension and the second the requested one. The calls
// below depend on that order, since each pair fills the two fields of the line put just before it.
void report_dimensions(std::string_view name, float frequency, std::int32_t srow, std::int32_t scol, std::int32_t row,
                       std::int32_t col) {
    MSGPUT("Matrix $$$$$$$$, for frequency $$$$G$$$ has the dimension");
    MSITXT(name_key(name));
    MSIREA(frequency);
    MSGPUT("MATRIX($$,$$) stored. This does not match requested");
    MSIINT(srow);
    MSIINT(scol);
    MSGPUT("dimension MATRIX($$,$$). No matrix data returned");
    MSIINT(row);
    MSIINT(col);
    MSGUSE(2);
}

// The matrix's control record in the directory that holds it (the bracket switches
// to directory 1 for a pair code); 0 when absent or the switch failed.
std::int32_t matrix_record(response::DirectoryBracket& bracket, std::string_view body, std::string_view name) {
    // The switch is attempted only for a pair code, and before find(), so that the handles are
    // resolved in the directory that is searched. The bracket belongs to the caller, which goes on
    // reading or writing the record after this returns.
    if (is_pair(body) && bracket.switch_to(1) != 0) return 0;
    return find(handles().mac, name);
}

// The matrix's control record (0 when absent or the data table is not there) with its
// frequencies (at most room) and the addresses of their data records.
struct MatrixLists {
    // Stays 0 unless both tables are there, so callers test this one value before they use the
    // lists.
    std::int32_t record = 0;
    std::vector<float> frequencies;
    std::vector<std::int32_t> addresses;
};
MatrixLists matrix_lists(response::DirectoryBracket& bracket, std::string_view body, std::string_view name,
                         std::int32_t room) {
    MatrixLists m;
    // The order matters: matrix_record may change the directory, and the MAD handles must be
    // resolved after that to belong to the same directory as the control record.
    const std::int32_t found = matrix_record(bracket, body, name);
    if (found == 0 || !handles().mad.ensure()) return m;
    auto& h = handles().mac;
    m.record = found;
    // Entry i of the frequencies belongs to entry i of the addresses. The two are read with
    // different limits, so users of a position still check it against the length of the address
    // list.
    m.frequencies = response::read_reals(h.table(), found, h.field(kMacFrq), room);
    m.addresses = response::read_integers(h.table(), found, h.field(kMacMad), 10000);
    return m;
}

// The position (0-based) of the stored frequency within the tolerance; -1 when none.
std::int32_t frequency_position(const std::vector<float>& frequencies, float frequency) {
    // The first frequency within the tolerance wins, not the nearest one; a difference equal to
    // the tolerance still matches.
    const float tol = response::frequency_tolerance();
    for (std::size_t i = 0; i < frequencies.size(); ++i)
        if (std::fabs(frequencies[i] - frequency) <= tol) return static_cast<std::int32_t>(i);
    return -1;
}

// The record of the speed-reduction assignment that holds the direction within the
// tolerance (another curve than name), with the position of the direction.
struct Holder {
    std::int32_t record = 0;
    std::int32_t position = -1;
};

}  // namespace

namespace response {

std::string matrix_name(std::string_view body, std::string_view kind) {
    // A pair code has a point as its third character. Its name is three letters of the kind and up
    // to five characters of the code: body "01.02" with kind "ADDMASS" gives "ADD01.02", which
    // fills the 8 characters exactly. For other bodies the kind alone is the name and the body
    // does not enter it.
    if (is_pair(body)) return name_key(std::string(kind.substr(0, std::min<std::size_t>(kind.size(), 3))) +
                                       std::string(body.substr(0, std::min<std::size_t>(body.size(), 5))));
    return name_key(kind);
}

bool store_point(std::string_view table, std::string_view name, std::string_view text,
                 std::span<const float> coordinates) {
    // Every table name other than "RMP" leads to the specific points.
    FieldHandles& h = table == "RMP" ? handles().rmp : handles().spp;
    if (!h.ensure()) return false;
    // A point that already exists counts as success and keeps its stored text and coordinates;
    // this routine does not update.
    if (find_by_name(h.table(), h.field(kPtNam), name) != 0) return true;
    const std::int32_t record = create_named(h.table(), h.field(kPtNam), name);
    if (record == 0) return false;
    put_text(h.table(), record, h.field(kPtTxt), text, 72);
    // Coordinates that the caller does not give are stored as 0, and those beyond the third are
    // ignored.
    std::array<float, 3> xyz{};
    std::copy_n(coordinates.begin(), std::min<std::size_t>(3, coordinates.size()), xyz.begin());
    std::int32_t three = 3;
    RQXRA1(JPUT, h.table(), record, h.field(kPtPar), xyz, 3, three);
    return true;
}

std::int32_t direction_key(float degrees) {
    // Hundredths of a degree, shifted by a full turn so that directions above -360 have positive
    // keys: 45 gives 40500 and -90 gives 27000. Rounding makes directions that differ by float
    // noise share a key. There is no reduction to one turn, so 0 (36000) and 360 (72000) are
    // different keys.
    return static_cast<std::int32_t>(std::lround((360.0 + double(degrees)) * 100.0));
}

}  // namespace response

// ---- Long-term response ----------------------------------------------------------------

void RSLTCA(std::string_view OPERATION, std::string_view NAME, std::span<char> TYPE, std::span<char> TEXT,
            std::int32_t& STATUS) {
    STATUS = 0;
    auto& h = handles().ltc;
    // Every operation other than "PUT" is treated as a read, and a read does not create a record.
    const bool put = trim_trailing(OPERATION) == "PUT";
    std::int32_t record = find(h, NAME);
    // find() also answers 0 when the table cannot be resolved, hence the second ensure() before
    // the table number is used.
    if (record == 0 && put && h.ensure()) record = response::create_named(h.table(), h.field(kLtcNam), NAME);
    if (record == 0) {
        report("Long term response named $$$$$$$$ does not exist", NAME, {"No long term response control data returned"});
        STATUS = -1;
        return;
    }
    if (put) {
        response::put_text(h.table(), record, h.field(kLtcTyp), services::view_of(TYPE), 16);
        response::put_lines(h.table(), record, h.field(kLtcTxt), services::view_of(TEXT), 3, 72);
    } else {
        // The span is cut to the field's 16 characters, so a longer array of the caller is not
        // touched beyond them.
        response::get_text(h.table(), record, h.field(kLtcTyp), TYPE.first(std::min<std::size_t>(TYPE.size(), 16)));
        response::get_lines(h.table(), record, h.field(kLtcTxt), TEXT, 3, 72);
    }
}

void RSLTIX(std::string_view NAME, std::int32_t& NDIR, std::span<float> DIRS, std::int32_t& NFR,
            std::span<float> FROUDES, std::int32_t& STATUS) {
    STATUS = 0;
    // Zeroed before the search, because the counts tell QVFTOL how much of the caller's arrays is
    // filled; old contents must not be taken for matches.
    NDIR = 0;
    NFR = 0;
    const std::int32_t record = find(handles().ltc, NAME);
    if (record == 0) {
        report("Long term response named $$$$$$$$ does not exist", NAME);
        STATUS = -1;
        return;
    }
    const response::MatchTolerances tol = response::match_tolerances();
    const EntryLists lists = response::read_entry_lists(ltc_fields(), record, kFroudeFetch, true);
    // The entries are pairs of direction and Froude number, and each list receives its distinct
    // values in order of first appearance. The entries (0, 0), (0, 0.2) and (90, 0) give the
    // directions 0, 90 and the Froude numbers 0, 0.2. Values that find no room in the caller's
    // arrays are left out and STATUS stays 0.
    for (std::int32_t i = 0; i < lists.count; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        if (QVFTOL(lists.directions[0][k], DIRS, NDIR, tol.direction) < 0 && NDIR < static_cast<std::int32_t>(DIRS.size()))
            DIRS[static_cast<std::size_t>(NDIR++)] = lists.directions[0][k];
        if (QVFTOL(lists.froude[k], FROUDES, NFR, tol.froude) < 0 && NFR < static_cast<std::int32_t>(FROUDES.size()))
            FROUDES[static_cast<std::size_t>(NFR++)] = lists.froude[k];
    }
}

void RSLTDS(std::string_view NAME, float DIRECTION, float FROUDE, std::int32_t& NPROB, std::span<const float> QJF,
            std::span<const float> XDM, std::int32_t& NPAR, std::span<const float> PAR, std::int32_t& STATUS) {
    STATUS = 0;
    auto& d = handles().ltd;
    // Both tables must be there before anything is written; a missing data table is reported like
    // a missing response.
    const std::int32_t record = d.ensure() ? find(handles().ltc, NAME) : 0;
    if (record == 0) {
        report("Long term response named $$$$$$$$ does not exist", NAME, {"No long term response data stored"});
        NPROB = 0;
        STATUS = -1;
        return;
    }
    const EntryFields f = ltc_fields();
    const EntryLists lists = response::read_entry_lists(f, record, kFroudeStore, false);
    const float dirs[1] = {DIRECTION};
    const std::int32_t i = response::match_entry(lists, dirs, FROUDE, response::match_tolerances());
    // A matching entry is reused, so storing the same direction and Froude number again overwrites
    // its data record. Without a match the address stays 0 and an entry is appended together with
    // a new data record.
    std::int32_t data = i >= 0 ? lists.addresses[static_cast<std::size_t>(i)] : 0;
    if (data == 0) data = response::append_entry(f, record, lists, d.table(), dirs, FROUDE);
    // Still 0 means that append_entry made no entry, which is reported as a full list.
    if (data == 0) {
        response::report_entries_full("Long term response", NAME);
        NPROB = 0;
        STATUS = -1;
        return;
    }
    response::write_reals(d.table(), data, d.field(kLtdPar), PAR.first(bounded(NPAR, {PAR.size()})));
    // Levels and values are cut to the same length, because RSLTPV later pairs them by position.
    const std::size_t n = bounded(NPROB, {QJF.size(), XDM.size()});
    response::write_reals(d.table(), data, d.field(kLtdQjf), QJF.first(n));
    response::write_reals(d.table(), data, d.field(kLtdXdm), XDM.first(n));
}

namespace {
// The data record of the matching long-term entry; 0 with the message when absent.
std::int32_t long_term_entry(std::string_view name, float direction, float froude) {
    // Looks in two steps so that the message can tell a missing response from a missing
    // combination of direction and Froude number. Callers see 0 in both cases and need not report
    // again.
    const std::int32_t record = handles().ltd.ensure() ? find(handles().ltc, name) : 0;
    if (record == 0) {
        report("long term response named $$$$$$$$ does not exist", name, {"No long term response data returned"});
        return 0;
    }
    const EntryLists lists = response::read_entry_lists(ltc_fields(), record, kFroudeFetch, true);
    const float dirs[1] = {direction};
    const std::int32_t i = response::match_entry(lists, dirs, froude, response::match_tolerances());
    if (i < 0) {
        report_no_entry("Long term response", name, direction, froude, "No long term response data returned");
        return 0;
    }
    return lists.addresses[static_cast<std::size_t>(i)];
}
}  // namespace

void RSLTDF(std::string_view NAME, float DIRECTION, float FROUDE, std::int32_t& NPROB, std::span<float> QJF,
            std::span<float> XDM, std::int32_t& NPAR, std::span<float> PAR, std::int32_t& STATUS) {
    STATUS = 0;
    const std::int32_t data = long_term_entry(NAME, DIRECTION, FROUDE);
    if (data == 0) {
        NPROB = 0;
        NPAR = 0;
        STATUS = -1;
        return;
    }
    auto& d = handles().ltd;
    // NPAR is the room on entry and the number delivered on return. With NPAR 2 and five stored
    // parameters, two are delivered.
    NPAR = deliver(response::read_reals(d.table(), data, d.field(kLtdPar), static_cast<std::int32_t>(bounded(NPAR, {PAR.size()}))), PAR);
    // The incoming NPROB is not used as a limit: up to kLevels values are fetched, as far as QJF
    // has room, so the caller must size its arrays accordingly.
    NPROB = deliver(response::read_reals(d.table(), data, d.field(kLtdQjf), kLevels), QJF);
    (void)deliver(response::read_reals(d.table(), data, d.field(kLtdXdm), kLevels), XDM);
}

void RSLTPV(std::string_view NAME, float DIRECTION, float FROUDE, float PROB, float& VALUE, std::int32_t& STATUS) {
    STATUS = 0;
    // A missing entry has been reported by the time this returns, while a missing level further
    // down sets -2 without a message. VALUE is left unchanged in both cases.
    const std::int32_t data = long_term_entry(NAME, DIRECTION, FROUDE);
    if (data == 0) {
        STATUS = -1;
        return;
    }
    auto& d = handles().ltd;
    const std::vector<float> levels = response::read_reals(d.table(), data, d.field(kLtdQjf), kLevels);
    // A stored level has to match; nothing is interpolated between levels. A request of 0.95 finds
    // a stored 0.95005, but not 0.951. The first match in stored order is taken.
    const auto at = std::find_if(levels.begin(), levels.end(),
                                 [&](float q) { return std::fabs(q - PROB) <= kLevelTolerance; });
    if (at == levels.end()) {
        STATUS = -2;
        return;
    }
    const std::vector<float> values = response::read_reals(d.table(), data, d.field(kLtdXdm), kLevels);
    const std::size_t k = static_cast<std::size_t>(at - levels.begin());
    // The value sits at the same position as its level; a value list shorter than the level list
    // gives 0.
    VALUE = k < values.size() ? values[k] : 0.0f;
}

// ---- Long-term fatigue ------------------------------------------------------------------

void RSFACA(std::string_view OPERATION, std::string_view NAME, std::span<char> TEXT, std::span<char> SNC,
            std::int32_t& N, std::span<float> TDM, std::int32_t& STATUS) {
    STATUS = 0;
    auto& h = handles().fac;
    const std::string_view op = trim_trailing(OPERATION);
    std::int32_t record = find(h, NAME);
    // Every operation except "GET" may create the record, including "TDM".
    if (record == 0 && op != "GET" && h.ensure()) record = response::create_named(h.table(), h.field(kFacNam), NAME);
    if (record == 0) {
        report("Long term fatigue named $$$$$$$$ does not exist", NAME, {"No long term fatigue control data returned"});
        N = 0;
        STATUS = -1;
        return;
    }
    // Three branches: "GET" reads everything, "TDM" replaces only that list, and any other
    // operation writes the two texts and leaves the list alone. Storing a complete control record
    // therefore takes two calls.
    if (op == "GET") {
        response::get_text(h.table(), record, h.field(kFacTxt), TEXT.first(std::min<std::size_t>(TEXT.size(), 72)));
        response::get_text(h.table(), record, h.field(kFacSnc), SNC.first(std::min<std::size_t>(SNC.size(), 16)));
        // N gives the room on entry and the number of values delivered on return.
        N = deliver(response::read_reals(h.table(), record, h.field(kFacTdm), static_cast<std::int32_t>(bounded(N, {TDM.size()}))), TDM);
    } else if (op == "TDM") {
        response::write_reals(h.table(), record, h.field(kFacTdm), TDM.first(bounded(N, {TDM.size()})));
    } else {
        response::put_text(h.table(), record, h.field(kFacTxt), services::view_of(TEXT), 72);
        response::put_text(h.table(), record, h.field(kFacSnc), services::view_of(SNC), 16);
    }
}

void RSFADS(std::string_view NAME, float DIRECTION, float FROUDE, std::string_view SCATTER, float PROBABILITY,
            float DAMAGE, std::int32_t N, std::span<const float> HSV, std::span<const float> TZV,
            std::span<const float> OCC, std::span<const float> PDM, std::int32_t& STATUS) {
    STATUS = 0;
    auto& c = handles().fac;
    auto& d = handles().fad;
    // The data table is resolved first, so that no entry is begun that could not get a data
    // record.
    const std::int32_t record = d.ensure() ? find(c, NAME) : 0;
    if (record == 0) {
        report("Long term fatigue named $$$$$$$$ does not exist", NAME, {"No long term fatigue data stored"});
        STATUS = -1;
        return;
    }
    const EntryFields f = fac_fields();
    const EntryLists lists = response::read_entry_lists(f, record, kFroudeStore, false);
    const float dirs[1] = {DIRECTION};
    const std::int32_t i = response::match_entry(lists, dirs, FROUDE, response::match_tolerances());
    std::int32_t data = i >= 0 ? lists.addresses[static_cast<std::size_t>(i)] : 0;
    if (data == 0) {
        data = response::append_entry(f, record, lists, d.table(), dirs, FROUDE);
        if (data == 0) {
            response::report_entries_full("Long term fatigue", NAME);
            STATUS = -1;
            return;
        }
        // Scatter diagram, probability and damage are kept in lists of the control record beside
        // the direction and Froude lists. They are appended once for each new entry, which keeps
        // position i of every list on the same entry; appending them for a matched entry would
        // shift the lists against each other.
        response::append_text(c.table(), record, c.field(kFacSca), SCATTER, 8);
        response::append_real(c.table(), record, c.field(kFacPro), PROBABILITY);
        response::append_real(c.table(), record, c.field(kFacSdm), DAMAGE);
    }
    // One common length for the four lists, so that position i describes the same item in each. N
    // 50 with one array of 40 stores 40 values of all four.
    const std::size_t n = bounded(N, {HSV.size(), TZV.size(), OCC.size(), PDM.size()});
    response::write_reals(d.table(), data, d.field(kFadHsv), HSV.first(n));
    response::write_reals(d.table(), data, d.field(kFadTzv), TZV.first(n));
    response::write_reals(d.table(), data, d.field(kFadOcc), OCC.first(n));
    response::write_reals(d.table(), data, d.field(kFadPdm), PDM.first(n));
}

// ---- Workability ------------------------------------------------------------------------

void RSWACA(std::string_view OPERATION, std::string_view NAME, std::span<char> TEXT, std::int32_t& N,
            std::span<float> DIRS, std::span<std::string> SCATTERS, std::span<float> OCC, std::int32_t& STATUS) {
    STATUS = 0;
    auto& h = handles().wac;
    const bool put = trim_trailing(OPERATION) == "PUT";
    std::int32_t record = find(h, NAME);
    if (record == 0 && put && h.ensure()) record = response::create_named(h.table(), h.field(kWacNam), NAME);
    if (record == 0) {
        report("Workability analysis named $$$$$$$$ does not exist", NAME,
               {"No workability analysis control data returned"});
        N = 0;
        STATUS = -1;
        return;
    }
    const std::int32_t t = h.table();
    if (put) {
        // Directions, scatter diagrams and occurrences describe the same entries, so all three are
        // cut to the shortest.
        const std::size_t n = bounded(N, {DIRS.size(), SCATTERS.size(), OCC.size()});
        response::put_text(t, record, h.field(kWacTxt), services::view_of(TEXT), 72);
        // Directions are stored in radians while callers work in degrees: 90 is stored as about
        // 1.5708. The conversion runs on a copy, which leaves the caller's DIRS as they were.
        std::vector<float> radians(DIRS.begin(), DIRS.begin() + static_cast<std::ptrdiff_t>(n));
        for (float& r : radians) r *= response::kDegreesToRadians;
        response::write_reals(t, record, h.field(kWacDir), radians);
        // The names are appended one by one below, so the old list has to go first; otherwise a
        // second PUT would add its names behind those of the first.
        if (response::stored_count(t, record, h.field(kWacSca)) > 0) DEDYRL(t, record, h.field(kWacSca));
        for (std::size_t k = 0; k < n; ++k) response::append_text(t, record, h.field(kWacSca), SCATTERS[k], 8);
        response::write_reals(t, record, h.field(kWacOcc), OCC.first(n));
        return;
    }
    response::get_text(t, record, h.field(kWacTxt), TEXT.first(std::min<std::size_t>(TEXT.size(), 72)));
    // On a read, the sizes of the caller's arrays are the limits; the incoming N is not used.
    std::vector<float> dirs = response::read_reals(t, record, h.field(kWacDir), static_cast<std::int32_t>(DIRS.size()));
    for (float& d : dirs) d *= response::kRadiansToDegrees;
    (void)deliver(dirs, DIRS);
    const auto names = response::read_texts(t, record, h.field(kWacSca), static_cast<std::int32_t>(SCATTERS.size()), 8);
    for (std::size_t k = 0; k < names.size(); ++k) {
        // Each string keeps the width the caller gave it and an empty one becomes 8 wide, so
        // callers can prepare fixed-width names.
        const std::size_t size = SCATTERS[k].size();
        SCATTERS[k] = name_key(names[k], size == 0 ? 8 : size);
    }
    // The count returned is that of the occurrences, which a PUT stores with the same length as
    // the directions and names.
    N = deliver(response::read_reals(t, record, h.field(kWacOcc), static_cast<std::int32_t>(OCC.size())), OCC);
}

void RSWARV(std::string_view NAME, std::int32_t& N, std::span<std::string> RVNAMES, std::int32_t& STATUS) {
    STATUS = 0;
    auto& h = handles().wac;
    const std::int32_t record = find(h, NAME);
    if (record == 0) {
        report("Workability analysis named $$$$$$$$ does not exist", NAME);
        N = 0;
        STATUS = -1;
        return;
    }
    // N limits how many names are read and then returns how many were delivered, again at the
    // caller's string widths.
    const auto names = response::read_texts(h.table(), record, h.field(kWacRva),
                                            static_cast<std::int32_t>(bounded(N, {RVNAMES.size()})), 8);
    for (std::size_t k = 0; k < names.size(); ++k) {
        const std::size_t size = RVNAMES[k].size();
        RVNAMES[k] = name_key(names[k], size == 0 ? 8 : size);
    }
    N = static_cast<std::int32_t>(names.size());
}

namespace {
// The position (0-based) of the response variable in the analysis; -1 when absent.
std::int32_t variable_position(std::int32_t record, std::string_view rvname) {
    // The position found here also indexes the level and data-address lists, because RSWADS
    // appends to all three together. Duplicate names would resolve to the first.
    auto& h = handles().wac;
    const auto names = response::read_texts(h.table(), record, h.field(kWacRva), 99999, 8);
    const std::string key = name_key(rvname);
    for (std::size_t k = 0; k < names.size(); ++k)
        if (names[k] == key) return static_cast<std::int32_t>(k);
    return -1;
}
}  // namespace

void RSWADS(std::string_view NAME, std::string_view RVNAME, float LEVEL, std::int32_t N,
            std::span<const float> VALUES, std::int32_t& STATUS) {
    STATUS = 0;
    auto& h = handles().wac;
    auto& d = handles().wad;
    const std::int32_t record = d.ensure() ? find(h, NAME) : 0;
    if (record == 0) {
        report("Workability analysis named $$$$$$$$ does not exist", NAME, {"No workability analysis data stored"});
        STATUS = -1;
        return;
    }
    const std::int32_t t = h.table();
    const std::int32_t k = variable_position(record, RVNAME);
    std::int32_t data = 0;
    if (k >= 0) {
        const auto addresses = response::read_integers(t, record, h.field(kWacWad), 99999);
        // A position beyond the address list leaves data at 0, which leads to the branch for a new
        // variable.
        if (static_cast<std::size_t>(k) < addresses.size()) data = addresses[static_cast<std::size_t>(k)];
    }
    // The data record is obtained before any list grows. If DEVFND fails, the control record is
    // still as it was, without a name that lacks its address.
    if (data == 0) {
        std::int32_t status = 0;
        DEVFND(d.table(), data, status);
        if (status != 0 || data <= 0) {
            STATUS = -1;
            return;
        }
        // These three appends belong together: name, level and address of a variable share one
        // position, and RSWADF relies on it.
        response::append_text(t, record, h.field(kWacRva), RVNAME, 8);
        response::append_real(t, record, h.field(kWacRms), LEVEL);
        response::append_integer(t, record, h.field(kWacWad), data);
    }
    // Reached for new and known variables alike; for a known one the values replace those in its
    // existing data record.
    response::write_reals(d.table(), data, d.field(0), VALUES.first(bounded(N, {VALUES.size()})));
}

void RSWADF(std::string_view NAME, std::string_view RVNAME, float& LEVEL, std::int32_t& N, std::span<float> VALUES,
            std::int32_t& STATUS) {
    STATUS = 0;
    auto& h = handles().wac;
    auto& d = handles().wad;
    const std::int32_t record = d.ensure() ? find(h, NAME) : 0;
    if (record == 0) {
        report("Workability analysis named $$$$$$$$ does not exist", NAME, {"No workability analysis data returned"});
        N = 0;
        STATUS = -1;
        return;
    }
    // Both lookups are made before the test, because a variable counts as present only when it has
    // a name and an address at the same position.
    const std::int32_t k = variable_position(record, RVNAME);
    const auto addresses = response::read_integers(h.table(), record, h.field(kWacWad), 99999);
    if (k < 0 || static_cast<std::size_t>(k) >= addresses.size()) {
        MSGPUT("Workability analysis named $$$$$$$$ for response");
        MSITXT(name_key(NAME));
        MSGPUT("variable $$$$$$$$ does not exist");
        MSITXT(name_key(RVNAME));
        MSGPUT("No workability analysis data returned");
        MSGUSE(2);
        N = 0;
        STATUS = -1;
        return;
    }
    // Reading k + 1 levels is enough to reach position k; the third variable (k = 2) needs three.
    // A shorter level list gives 0.
    const auto levels = response::read_reals(h.table(), record, h.field(kWacRms), k + 1);
    LEVEL = static_cast<std::size_t>(k) < levels.size() ? levels[static_cast<std::size_t>(k)] : 0.0f;
    N = deliver(response::read_reals(d.table(), addresses[static_cast<std::size_t>(k)], d.field(0),
                                     static_cast<std::int32_t>(bounded(N, {VALUES.size()}))),
                VALUES);
}

// ---- Speed-reduction curves -------------------------------------------------------------

void RSSPDA(std::string_view OPERATION, std::string_view NAME, std::span<char> TEXT, std::int32_t& N,
            std::span<float> HS, std::span<float> FRO, std::int32_t& STATUS) {
    STATUS = 0;
    response::DirectoryBracket bracket;
    // The switch comes before the handles are built and resolved, so that they refer to the tables
    // of directory 1.
    if (bracket.switch_to(1) != 0) {
        STATUS = -1;
        return;
    }
    // Resolved on every call: the curves live in the root directory only.
    FieldHandles h{"SPD.NAM", "SPD.TXT", "SPD.HS", "SPD.FRO"};
    const bool get = trim_trailing(OPERATION) == "GET";
    std::int32_t record = h.ensure() ? response::find_by_name(h.table(), h.field(kSpdNam), NAME) : 0;
    // Every operation other than "GET" creates the curve when it is missing and then overwrites
    // its text and both lists.
    if (record == 0 && !get && h.ensure()) record = response::create_named(h.table(), h.field(kSpdNam), NAME);
    if (record == 0) {
        report("Speed-reduction curve named $$$$$$$$ does not exist", NAME, {"No speed reduction data returned"});
        N = 0;
        STATUS = -1;
        return;
    }
    if (get) {
        response::get_lines(h.table(), record, h.field(kSpdTxt), TEXT, 3, 72);
        // N reports the number of wave heights delivered. The Froude numbers are read separately,
        // up to the room in FRO, and their count is not returned.
        N = deliver(response::read_reals(h.table(), record, h.field(kSpdHs), static_cast<std::int32_t>(HS.size())), HS);
        (void)deliver(response::read_reals(h.table(), record, h.field(kSpdFro), static_cast<std::int32_t>(FRO.size())), FRO);
        return;
    }
    // Each wave height belongs to the Froude number at the same position, so both lists are cut to
    // one length.
    const std::size_t n = bounded(N, {HS.size(), FRO.size()});
    response::put_lines(h.table(), record, h.field(kSpdTxt), services::view_of(TEXT), 3, 72);
    response::write_reals(h.table(), record, h.field(kSpdHs), HS.first(n));
    response::write_reals(h.table(), record, h.field(kSpdFro), FRO.first(n));
}

void RSSPCF(std::string_view OPERATION, std::string_view NAME, std::int32_t& N, std::span<float> DIRS,
            std::int32_t& STATUS) {
    STATUS = 0;
    auto& h = handles().spc;
    if (!h.ensure()) {
        STATUS = -1;
        return;
    }
    const std::int32_t t = h.table();
    const std::int32_t record = response::find_by_name(t, h.field(kSpcNam), NAME);
    if (trim_trailing(OPERATION) == "GET") {
        // A curve without assigned directions is an ordinary case for the caller to handle, so -1
        // is set without a message.
        if (record == 0) {
            N = 0;
            STATUS = -1;
            return;
        }
        std::vector<float> dirs = response::read_reals(t, record, h.field(kSpcDir), static_cast<std::int32_t>(bounded(N, {DIRS.size()})));
        for (float& d : dirs) d *= response::kRadiansToDegrees;
        N = deliver(dirs, DIRS);
        return;
    }
    // When storing, N is not a count but the 1-based position of the one direction to assign: N =
    // 3 assigns DIRS[2] and ignores the others. Values outside the array are refused before
    // anything is changed.
    if (N < 1 || static_cast<std::size_t>(N) > DIRS.size()) {
        STATUS = -1;
        return;
    }
    const float direction = DIRS[static_cast<std::size_t>(N - 1)];
    const float tol = response::match_tolerances().direction;
    // The curves of the model (kept in the root directory).
    std::vector<std::string> curves(10000, std::string(8, ' '));
    std::int32_t ncurves = 0;
    {
        // The inner braces end the bracket's life straight after the list is read: the names come
        // from directory 1, but the assignments below belong to the directory the caller was in.
        response::DirectoryBracket bracket;
        if (bracket.switch_to(1) == 0) RSLNAM("SPD.NAM", " ", static_cast<std::int32_t>(curves.size()), ncurves, curves);
    }
    // The directory changed in between, so the handles are resolved again before the assignment
    // table is used.
    h.ensure();
    // A direction belongs to one curve: another curve that holds it loses it; its
    // record goes only when no direction is left to it.
    for (std::int32_t c = 0; c < ncurves; ++c) {
        const std::string& other = curves[static_cast<std::size_t>(c)];
        // The curve itself is skipped, so the record found at the start cannot be deleted by this
        // loop and is still valid below.
        if (name_key(other) == name_key(NAME)) continue;
        const std::int32_t holder = response::find_by_name(t, h.field(kSpcNam), other);
        if (holder == 0) continue;
        std::vector<float> dirs = response::read_reals(t, holder, h.field(kSpcDir), response::kMaxEntries);
        std::vector<float> kept;
        // Comparison is in degrees, where the tolerance applies, but the stored radians are kept.
        // The remaining directions are thus written back exactly as they were, without rounding
        // from a double conversion.
        for (const float r : dirs)
            if (std::fabs(r * response::kRadiansToDegrees - direction) > tol) kept.push_back(r);
        // Equal sizes mean that this curve did not hold the direction, so its record is not
        // rewritten.
        if (kept.size() == dirs.size()) continue;
        if (kept.empty()) {
            DEDELV(t, holder);
        } else {
            response::write_reals(t, holder, h.field(kSpcDir), kept);
        }
    }
    // A direction that the curve already holds within the tolerance is not added again, so
    // repeating an assignment changes nothing.
    if (record != 0) {
        const std::vector<float> dirs = response::read_reals(t, record, h.field(kSpcDir), response::kMaxEntries);
        for (const float r : dirs)
            if (std::fabs(r * response::kRadiansToDegrees - direction) <= tol) return;
        response::append_real(t, record, h.field(kSpcDir), direction * response::kDegreesToRadians);
        return;
    }
    // The first direction of a curve creates its assignment record; GET tells an unassigned curve
    // by the absence of that record.
    const std::int32_t fresh = response::create_named(t, h.field(kSpcNam), NAME);
    if (fresh == 0) {
        STATUS = -1;
        return;
    }
    response::append_real(t, fresh, h.field(kSpcDir), direction * response::kDegreesToRadians);
}

// ---- Points -------------------------------------------------------------------------------

namespace {
// Common body of RSSPPF and RSRMPF. Both tables have the same layout, so only the handles differ;
// the message speaks of a specific point for either.
void fetch_point(FieldHandles& h, std::string_view name, std::span<char> text, std::span<float> xyz,
                 std::int32_t& status) {
    status = 0;
    const std::int32_t record = find(h, name);
    if (record == 0) {
        report("Specific point: $$$$$$$$ does not exist", name);
        status = -1;
        return;
    }
    response::get_text(h.table(), record, h.field(kPtTxt), text.first(std::min<std::size_t>(text.size(), 72)));
    // Starts at zero and is read whole, then copied as far as the caller's array reaches, so an
    // array of two receives the first two coordinates.
    std::array<float, 3> v{};
    std::int32_t n = 0;
    RQXRA1(JGET, h.table(), record, h.field(kPtPar), v, 3, n);
    std::copy_n(v.begin(), std::min<std::size_t>(3, xyz.size()), xyz.begin());
}
}  // namespace

void RSSPPF(std::string_view NAME, std::span<char> TEXT, std::span<float> COORDINATES, std::int32_t& STATUS) {
    fetch_point(handles().spp, NAME, TEXT, COORDINATES, STATUS);
}

void RSRMPF(std::string_view NAME, std::span<char> TEXT, std::span<float> COORDINATES, std::int32_t& STATUS) {
    fetch_point(handles().rmp, NAME, TEXT, COORDINATES, STATUS);
}

// ---- Global matrices ----------------------------------------------------------------------

void RSMACA(std::string_view OPERATION, std::string_view BODY, std::string_view KIND, std::span<char> TEXT,
            std::span<float> PAR, std::int32_t& NPAR, std::int32_t& STATUS) {
    STATUS = 0;
    // Declared before the lookup and alive to the end of the routine: for a pair code, the reads
    // and writes below must take place in the directory that matrix_record switched to.
    response::DirectoryBracket bracket;
    const std::string name = response::matrix_name(BODY, KIND);
    const bool put = trim_trailing(OPERATION) == "PUT";
    auto& h = handles().mac;
    std::int32_t record = matrix_record(bracket, BODY, name);
    // Only a PUT creates the control record. RSMADS does not, so the control data of a matrix have
    // to be stored before its values.
    if (record == 0 && put && h.ensure()) record = response::create_named(h.table(), h.field(kMacNam), name);
    if (record == 0) {
        report_missing_matrix_control(KIND, name);
        NPAR = 0;
        STATUS = -1;
        return;
    }
    if (put) {
        response::put_lines(h.table(), record, h.field(kMacTxt), services::view_of(TEXT), 2, 72);
        std::array<float, 8> par{};
        // At most 8 parameters are stored, whatever NPAR says; NPAR 12 with a large enough array
        // stores the first 8.
        const std::size_t n = bounded(NPAR, {PAR.size(), 8});
        std::copy_n(PAR.begin(), n, par.begin());
        std::int32_t count = static_cast<std::int32_t>(n);
        // With no parameters the call is skipped and those already stored stay.
        if (count > 0) RQXRA1(JPUT, h.table(), record, h.field(kMacPar), par, count, count);
        storage::note_model_change();
        return;
    }
    response::get_lines(h.table(), record, h.field(kMacTxt), TEXT, 2, 72);
    std::array<float, 8> par{};
    std::int32_t count = 0;
    RQXRA1(JGET, h.table(), record, h.field(kMacPar), par, 8, count);
    // The stored count is forced into 0 to 8 before it serves as a length, and then cut to the
    // caller's room; the copy below therefore stays inside both arrays.
    NPAR = static_cast<std::int32_t>(std::min<std::size_t>(static_cast<std::size_t>(std::clamp(count, 0, 8)), PAR.size()));
    std::copy_n(par.begin(), NPAR, PAR.begin());
}

void RSMACK(std::string_view BODY, std::string_view KIND, std::int32_t& N, std::span<float> FREQUENCIES,
            std::int32_t& STATUS) {
    STATUS = 0;
    response::DirectoryBracket bracket;
    const std::string name = response::matrix_name(BODY, KIND);
    auto& h = handles().mac;
    const std::int32_t record = matrix_record(bracket, BODY, name);
    if (record == 0) {
        report_missing_matrix(KIND, name, false);
        N = 0;
        STATUS = -1;
        return;
    }
    // The smallest of the caller's N, the array and the limit per matrix. N must hold the room on
    // entry and returns the number of frequencies delivered, so a caller that passes 0 gets none.
    const std::int32_t room = static_cast<std::int32_t>(
        std::min<std::size_t>(bounded(N, {FREQUENCIES.size()}), response::kMaxMatrixFrequencies));
    N = deliver(response::read_reals(h.table(), record, h.field(kMacFrq), room), FREQUENCIES);
}

void RSMADS(std::string_view BODY, std::string_view KIND, float FREQUENCY, std::int32_t NROW, std::int32_t NCOL,
            std::span<const float> MATRIX, std::int32_t& STATUS) {
    STATUS = 0;
    response::DirectoryBracket bracket;
    const std::string name = response::matrix_name(BODY, KIND);
    auto& h = handles().mac;
    auto& d = handles().mad;
    // Asks for one frequency more than a matrix may hold; the limit is tested further down.
    const MatrixLists m = matrix_lists(bracket, BODY, name, response::kMaxMatrixFrequencies + 1);
    if (m.record == 0) {
        report("Matrix named $$$$$$$$ does not exist", name, {"No matrix data stored"});
        STATUS = -1;
        return;
    }
    const std::int32_t t = h.table(), record = m.record;
    const std::vector<float>& frequencies = m.frequencies;
    const std::vector<std::int32_t>& addresses = m.addresses;
    const std::int32_t k = frequency_position(frequencies, FREQUENCY);
    // Stays 0 for a new frequency, and also for a position that the address list does not reach;
    // both take the branch that makes a data record.
    std::int32_t data = k >= 0 && static_cast<std::size_t>(k) < addresses.size() ? addresses[static_cast<std::size_t>(k)] : 0;
    const std::int32_t values = std::max(NROW, 0) * std::max(NCOL, 0);
    // The shape is checked before anything is written: 6 by 6 needs at least 36 values in MATRIX.
    // Longer arrays are accepted and only the first NROW * NCOL values are stored.
    if (static_cast<std::size_t>(values) > MATRIX.size() || NROW < 1 || NCOL < 1) {
        STATUS = -3;
        return;
    }
    if (data != 0) {
        std::array<std::int32_t, 2> dim{};
        std::int32_t n = 0;
        RQXIA1(JGET, d.table(), data, d.field(kMadDim), dim, 2, n);
        // The dimension is fixed by the first store at a frequency. Later stores may replace the
        // values but not the shape, so the stored dimension always fits the values beside it.
        if (dim[0] != NROW || dim[1] != NCOL) {
            report_dimensions(name, FREQUENCY, dim[0], dim[1], NROW, NCOL);
            STATUS = -3;
            return;
        }
    } else {
        // Applies to new frequencies only; a matrix that has reached the limit can still have the
        // values of its existing frequencies replaced.
        if (static_cast<std::int32_t>(frequencies.size()) >= response::kMaxMatrixFrequencies) {
            MSGPUT("Matrix $$$$$$$$ holds 201 frequencies; frequency $$$$G$$$");
            MSITXT(name_key(name));
            MSIREA(FREQUENCY);
            MSGPUT("cannot be stored. No matrix data stored");
            MSGUSE(2);
            STATUS = -4;
            return;
        }
        std::int32_t status = 0;
        // The record comes first and the list entries after it, so a failure here leaves the
        // frequency list without an entry that has no data.
        DEVFND(d.table(), data, status);
        if (status != 0 || data <= 0) {
            STATUS = -1;
            return;
        }
        // Frequency and address are appended as a pair; leaving out either would shift every later
        // frequency to the wrong data record.
        response::append_real(t, record, h.field(kMacFrq), FREQUENCY);
        response::append_integer(t, record, h.field(kMacMad), data);
        std::array<std::int32_t, 2> dim{NROW, NCOL};
        std::int32_t two = 2;
        RQXIA1(JPUT, d.table(), data, d.field(kMadDim), dim, 2, two);
    }
    response::write_reals(d.table(), data, d.field(kMadMat), MATRIX.first(static_cast<std::size_t>(values)));
    storage::note_model_change();
}

void RSMADF(std::string_view BODY, std::string_view KIND, float FREQUENCY, std::int32_t& NROW, std::int32_t& NCOL,
            std::span<float> MATRIX, std::int32_t& STATUS) {
    STATUS = 0;
    response::DirectoryBracket bracket;
    const std::string name = response::matrix_name(BODY, KIND);
    auto& d = handles().mad;
    const MatrixLists m = matrix_lists(bracket, BODY, name, response::kMaxMatrixFrequencies);
    if (m.record == 0) {
        report_missing_matrix(KIND, name, true);
        STATUS = -1;
        return;
    }
    const std::vector<float>& frequencies = m.frequencies;
    const std::vector<std::int32_t>& addresses = m.addresses;
    // Frequencies match within the tolerance, so the values returned may belong to a stored
    // frequency that is slightly different from the one asked for.
    const std::int32_t k = frequency_position(frequencies, FREQUENCY);
    if (k < 0 || static_cast<std::size_t>(k) >= addresses.size()) {
        const std::string_view stem = KIND.substr(0, std::min<std::size_t>(KIND.size(), 3));
        // Only these three stems have a text. For other kinds the caller gets -2 and no message,
        // so it has to act on the status.
        const std::string_view text = stem == "ADD"   ? "Added mass matrix for frequency $$$$G$$$ does not exist."
                                      : stem == "DAM" ? "Total damping matrix for frequency $$$$G$$$ does not exist."
                                      : stem == "POT" ? "Potential damping for frequency $$$$G$$$ does not exist."
                                                      : std::string_view{};
        if (!text.empty()) {
            MSGPUT(text);
            MSIREA(FREQUENCY);
            MSGUSE(1);
        }
        STATUS = -2;
        return;
    }
    const std::int32_t data = addresses[static_cast<std::size_t>(k)];
    std::array<std::int32_t, 2> dim{};
    std::int32_t n = 0;
    RQXIA1(JGET, d.table(), data, d.field(kMadDim), dim, 2, n);
    // NROW and NCOL carry the expected dimension on entry. If 6 by 6 is asked for and 3 by 3 is
    // stored, no values are delivered, but both arguments return 3, so the caller can see the real
    // shape and ask again.
    if (dim[0] != NROW || dim[1] != NCOL) {
        report_dimensions(name, FREQUENCY, dim[0], dim[1], NROW, NCOL);
        NROW = dim[0];
        NCOL = dim[1];
        STATUS = -3;
        return;
    }
    const std::vector<float> values = response::read_reals(d.table(), data, d.field(kMadMat), 10000);
    (void)deliver(values, MATRIX);
}

// ---- Wave directions ----------------------------------------------------------------------

void RSFWDA(std::string_view OPERATION, float DIRECTION, std::span<char> TEXT, float& PRB, std::span<char> NAME,
            std::int32_t& STATUS) {
    STATUS = 0;
    response::DirectoryBracket bracket;
    auto& h = handles().fwd;
    // The switch is evaluated first and ensure() only after it succeeds, which resolves the
    // handles in directory 1.
    if (bracket.switch_to(1) != 0 || !h.ensure()) {
        STATUS = -1;
        return;
    }
    const std::int32_t t = h.table();
    // The lookup uses the integer key, not the angle, so two directions that round to the same
    // hundredth of a degree share one record.
    std::int32_t key = response::direction_key(DIRECTION), pos = 0, record = JNOADR;
    RQFNDI(t, h.field(kFwdDir), key, pos, record);
    if (trim_trailing(OPERATION) == "GET") {
        if (record <= 0) {
            STATUS = -1;
            return;
        }
        RQXR1(JGET, t, record, h.field(kFwdPrb), PRB);
        response::get_text(t, record, h.field(kFwdTxt), TEXT.first(std::min<std::size_t>(TEXT.size(), 72)));
        response::get_text(t, record, h.field(kFwdSta), NAME.first(std::min<std::size_t>(NAME.size(), 8)));
        return;
    }
    if (record <= 0) {
        // The new record is requested with room for one value in each of these two fields, which
        // this routine does not fill.
        const std::int32_t sizes[2] = {1, 1}, fields[2] = {h.field(kFwdOmg), h.field(kFwdRes)};
        std::int32_t status = 0;
        record = JNOADR;
        RQRECV(t, 2, sizes, fields, record, status);
        if (status != 0 || record <= 0) {
            STATUS = -1;
            return;
        }
        // The key has to be written into the new record, since it is what RQFNDI searches for;
        // without it the next call would not find the direction and would make another record.
        RQXI1(JPUT, t, record, h.field(kFwdDir), key);
        // The angle is also stored in radians, 90 degrees as about 1.5708, computed in double and
        // rounded once. It is written with the key at creation only.
        float angle = static_cast<float>(double(DIRECTION) * 3.1415927 / 180.0);
        RQXR1(JPUT, t, record, h.field(kFwdAng), angle);
    }
    // Probability and both texts are written for new and existing records, so storing a direction
    // again updates them in place.
    RQXR1(JPUT, t, record, h.field(kFwdPrb), PRB);
    response::put_text(t, record, h.field(kFwdTxt), services::view_of(TEXT), 72);
    response::put_text(t, record, h.field(kFwdSta), services::view_of(NAME), 8);
}
