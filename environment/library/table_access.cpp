// environment/library/table_access.cpp
//
// The access routines of the environment tables (table_access.hpp).
#include "environment/library/table_access.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "environment/library/environment_settings.hpp"
#include "environment/library/table_handles.hpp"
#include "environment/library/text_helpers.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/kernel/directory_switch.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/variables/named_variables.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using namespace storage;
using environment::FieldHandles;
using environment::padded_text;

// Gives access by name to the wave statistics, SN-curve, member and directional spectrum tables,
// and holds a few key, dialog and text helpers. Most routines ready a set of field handles with
// ensure, find the record through find_key and copy its fields to or from the caller's spans. A
// directional spectrum has two levels: a DWC record keeps parallel lists of directions and DWF
// record addresses, and each DWF record keeps the frequencies and densities of one direction. The
// handles and the stress series settings last between calls until reset_table_access resets them.
std::string trimmed(std::string_view t) { return std::string(services::trim_trailing(t)); }

// True only when the status is 0 and both numbers are positive, so a caller that tests the result
// need not look at the codes.
bool resolve(std::string_view name, std::int32_t& table, std::int32_t& field) {
    std::int32_t k = 0, st = 0;
    RQFNAM(name, table, field, k, st);
    return st == 0 && table > 0 && field > 0;
}

// The name is cut or blank-padded to the key length before the search. An address that is not
// positive is turned into JNOADR, and the callers test for rec <= 0.
std::int32_t find_key(std::int32_t table, std::int32_t field, std::string_view name, std::size_t length) {
    std::int32_t pos = 0, rec = JNOADR;
    RQFNDC(table, field, padded_text(name.substr(0, std::min(name.size(), length)), length), pos, rec);
    return rec > 0 ? rec : JNOADR;
}

std::int32_t entries(std::int32_t table, std::int32_t rec, std::int32_t field) {
    std::int32_t a = 0, u = 0, s1 = 0, s2 = 0;
    DEVLKP(table, rec, field, a, u, s1, s2);
    // A negative count becomes 0, so that dynamic can use it as a vector size.
    return std::max(u, 0);
}

// Reads at most cap values from the start of the array; the result has just as many elements as
// were asked for, and an empty array is not read at all.
std::vector<float> dynamic(std::int32_t table, std::int32_t rec, std::int32_t field, std::int32_t cap) {
    std::int32_t n = std::min(entries(table, rec, field), cap);
    std::vector<float> v(static_cast<std::size_t>(n), 0.0f);
    if (n > 0) DEDYAR(JGET, table, rec, field, 1, n, v);
    return v;
}

// The type-field name of a key field: "WST.NAM" gives "WST.TYP".
std::string type_field(std::string_view key_field) { return std::string(key_field.substr(0, 4)) + "TYP"; }

// The enumerators are positions in the name list given to the handles below, so a field must be
// added at the same place in both. The same holds for the three pairs that follow.
enum Wst : std::size_t { kWstNam, kWstHsi, kWstTzi, kWstPrb };
FieldHandles& wst() {
    static FieldHandles h{"WST.NAM", "WST.HSI", "WST.TZI", "WST.PRB"};
    return h;
}
enum Snc : std::size_t { kSncNam, kSncTyp, kSncTxt, kSncOpt, kSncPar, kSncThi, kSncUts };
FieldHandles& snc() {
    static FieldHandles h{"SNC.NAM", "SNC.TYP", "SNC.TXT", "SNC.OPT", "SNC.PAR", "SNC.THI", "SNC.UTS"};
    return h;
}
enum Mem : std::size_t { kMemNam, kMemSta, kMemKey };
FieldHandles& mem() {
    static FieldHandles h{"MEM.NAM", "MEM.STA", "MEM.KEY"};
    return h;
}
// The last two names belong to the DWF table. h.table() goes with the DWC fields only; the DWF
// fields are used with the table number that resolve finds for "DWF.FRQ".
enum Dwc : std::size_t { kDwcNam, kDwcTyp, kDwcTxt, kDwcScl, kDwcPar, kDwcDir, kDwcWfd, kDwfFrq, kDwfDns };
FieldHandles& dwc() {
    static FieldHandles h{"DWC.NAM", "DWC.TYP", "DWC.TXT", "DWC.SCL", "DWC.PAR",
                          "DWC.DIR", "DWC.WFD", "DWF.FRQ", "DWF.DNS"};
    return h;
}

void missing_spectrum(std::string_view name, std::string_view what) {
    MSGPUT("Directional wave spectrum named $$$$$$$$ does not exist");
    MSITXT(trimmed(name));
    MSGPUT(what);
    MSGUSE(2);
}

// The DWC record of the named directional spectrum; JNOADR, reported with the closing
// line not_done, where there is none.
std::int32_t spectrum_record(std::string_view name, std::string_view not_done) {
    auto& h = dwc();
    h.ensure(true);
    const std::int32_t rec = h.table() > 0 ? find_key(h.table(), h.field(kDwcNam), name, 8) : JNOADR;
    if (rec <= 0) missing_spectrum(name, not_done);
    return rec;
}

// The directions (degrees) and DWF records of a directional spectrum.
void directions_of(std::int32_t rec, std::vector<float>& degrees, std::vector<std::int32_t>& records) {
    auto& h = dwc();
    records.assign(360, 0);
    std::int32_t n = 0;
    RQXIA1(JGET, h.table(), rec, h.field(kDwcWfd), records, 360, n);
    // The count is clamped before it is used as a size, so a negative or too large one cannot
    // upset the resize.
    records.resize(static_cast<std::size_t>(std::clamp(n, 0, 360)));
    // The room for 360 directions is made with the record; the entries in use are
    // those that hold a record address.
    const auto used = std::find_if(records.begin(), records.end(), [](std::int32_t r) { return r <= 0; });
    // The list ends at the first address that is not positive. With 360 slots of which three are
    // filled, three records remain.
    records.erase(used, records.end());
    degrees.assign(360, 0.0f);
    std::int32_t nd = 0;
    if (!records.empty()) RQXRA1(JGET, h.table(), rec, h.field(kDwcDir), degrees, 360, nd);
    // Cut to the number of records, because the callers pair degrees[k] with records[k].
    degrees.resize(std::min(static_cast<std::size_t>(std::clamp(nd, 0, 360)), records.size()));
    // The table holds radians, while the callers compare in degrees.
    for (auto& d : degrees) d *= 57.29578f;
}

}  // namespace

// Answers -1 when a matching record exists and 0 when not, also when a field name cannot be
// resolved. Blank TYPE or NAME means that this condition does not count.
std::int32_t QVRCEX(std::string_view KEYFLD, std::string_view TYPE, std::string_view NAME) {
    std::int32_t t = 0, f = 0, tt = 0, tf = 0;
    if (!resolve(services::trim_trailing(KEYFLD), t, f)) return 0;
    const std::string type = trimmed(TYPE).substr(0, 16);
    // The type field is looked up only when a type is given. Without one, tt and tf stay 0, and
    // type_matches is not called.
    if (!type.empty() && !resolve(type_field(KEYFLD), tt, tf)) return 0;
    const std::string name = trimmed(NAME);
    auto type_matches = [&](std::int32_t rec) {
        std::string typ(72, ' ');
        std::int32_t n = 72;
        RQXC1(JGET, tt, rec, tf, typ, n);
        // Compares over the length of the wanted type only, so "WAV-SHA" also matches a record of
        // type "WAV-SHA-PM".
        return typ.compare(0, type.size(), type) == 0;
    };
    // With neither condition given, one record of whatever kind in the table is enough.
    if (type.empty() && name.empty()) {
        std::int32_t n = 0;
        RQNREC(t, n);
        return n > 0 ? -1 : 0;
    }
    if (!name.empty()) {
        std::int32_t len = 0, kind = 0;
        (void)kind;
        // The key length of the field: read one record's key to learn it.
        std::int32_t n = 0;
        RQNREC(t, n);
        // An empty table has no key to learn the length from, and no match either.
        if (n <= 0) return 0;
        std::int32_t rec0 = JNOADR;
        RQADIX(t, f, JNONE, 1, rec0);
        std::string probe(80, ' ');
        len = 80;
        RQXC1(JGET, t, rec0, f, probe, len);
        // The length just learned sets the padding of the search key; the lower limit of 1 keeps
        // that key from being empty.
        const std::int32_t rec = find_key(t, f, name, static_cast<std::size_t>(std::max(len, 1)));
        if (rec <= 0) return 0;
        // Only the record found under the name is tested: if its type differs the answer is 0,
        // without a search for another.
        return type.empty() || type_matches(rec) ? -1 : 0;
    }
    std::int32_t n = 0;
    RQNREC(t, n);
    // With a type alone there is no key to search by, so the records are tried one by one up to
    // the first match.
    for (std::int32_t i = 1; i <= n; ++i) {
        std::int32_t rec = JNOADR;
        RQADIX(t, f, JNONE, i, rec);
        if (rec > 0 && type_matches(rec)) return -1;
    }
    return 0;
}

// Turns the stored list of (Hs, Tz, probability) entries into sorted class values and a matrix.
// PRB is stored with the height class running fastest and LDP places per period class. STATUS is
// -1 when the record is not found and 1 when the classes do not fit; NHS and NTZ are 0 in both
// cases.
void QVGWST(std::string_view NAME, std::int32_t LDP, float TOLHS, float TOLTZ, std::int32_t& NHS, std::span<float> HS,
            std::int32_t& NTZ, std::span<float> TZ, std::span<float> PRB, std::int32_t& STATUS, std::int32_t MTZ) {
    STATUS = 0;
    NHS = NTZ = 0;
    auto& h = wst();
    h.ensure(false);
    const std::int32_t rec = h.table() > 0 ? find_key(h.table(), h.field(kWstNam), NAME, 8) : JNOADR;
    if (rec <= 0) {
        STATUS = -1;
        return;
    }
    const auto tzi = dynamic(h.table(), rec, h.field(kWstTzi), 625);
    const auto hsi = dynamic(h.table(), rec, h.field(kWstHsi), 625);
    const auto prb = dynamic(h.table(), rec, h.field(kWstPrb), 625);
    // Entry i is made up of element i of all three arrays, so the shortest one sets how many
    // entries are complete.
    const std::size_t n = std::min({prb.size(), hsi.size(), tzi.size()});
    std::vector<float> hs, tz;
    for (std::size_t i = 0; i < n; ++i) {
        // A value opens a class only if no class so far lies within the tolerance, and the first
        // value met stands for its class. With TOLHS = 0.1, the heights 1.0, 1.05 and 2.0 give the
        // classes 1.0 and 2.0.
        if (std::none_of(hs.begin(), hs.end(), [&](float v) { return std::fabs(v - hsi[i]) <= TOLHS; }))
            hs.push_back(hsi[i]);
        if (std::none_of(tz.begin(), tz.end(), [&](float v) { return std::fabs(v - tzi[i]) <= TOLTZ; }))
            tz.push_back(tzi[i]);
    }
    const auto ldp = static_cast<std::size_t>(std::max(LDP, 0));
    const auto mtz = static_cast<std::size_t>(std::max(MTZ, 0));
    // Classes beyond the caller's matrix would be written outside it.
    if (hs.size() > ldp || tz.size() > mtz || hs.size() > HS.size() || tz.size() > TZ.size() ||
        ldp * std::max<std::size_t>(tz.size(), 1) > PRB.size()) {
        // This is reached before HS, TZ or PRB is written, so a refused call leaves all three as
        // they were.
        MSGPUT("Wave statistics $$$$$$$$ has more classes than the scatter matrix holds");
        MSITXT(trimmed(NAME));
        MSGPUT("Height classes: $$$$$ (room $$$$$), period classes: $$$$$ (room $$$$$)");
        MSIINT(static_cast<std::int32_t>(hs.size()));
        MSIINT(LDP);
        MSIINT(static_cast<std::int32_t>(tz.size()));
        MSIINT(MTZ);
        MSGUSE(2);
        STATUS = 1;
        return;
    }
    // The sort wants room for a permutation, which is not used afterwards. The extra element keeps
    // the vector from being empty.
    std::vector<std::int32_t> idx(std::max(hs.size(), tz.size()) + 1, 0);
    if (!hs.empty()) QVSRTP(1, static_cast<std::int32_t>(hs.size()), hs, idx);
    if (!tz.empty()) QVSRTP(1, static_cast<std::int32_t>(tz.size()), tz, idx);
    NHS = static_cast<std::int32_t>(hs.size());
    NTZ = static_cast<std::int32_t>(tz.size());
    std::copy(hs.begin(), hs.end(), HS.begin());
    std::copy(tz.begin(), tz.end(), TZ.begin());
    // Clears full columns of LDP places, so that pairs of classes without an entry, and the places
    // beyond the last height class, read as 0.
    std::fill(PRB.begin(), PRB.begin() + static_cast<std::ptrdiff_t>(ldp * tz.size()), 0.0f);
    // The classes are looked up again by value, because the sort has changed their positions. With
    // LDP = 20, height class 2 and period class 3, both counted from 0, go to element 3 * 20 + 2 =
    // 62.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t c = 0; c < hs.size(); ++c)
            for (std::size_t t = 0; t < tz.size(); ++t)
                if (std::fabs(hs[c] - hsi[i]) <= TOLHS && std::fabs(tz[t] - tzi[i]) <= TOLTZ) PRB[t * ldp + c] = prb[i];
}

// NPAR goes in as the room for parameters and comes back as the number fetched; at 0 or below no
// parameters are read. A curve that is not found gives a message and STATUS -1, with the output
// spans untouched.
void QVGSNC(std::string_view NAME, std::span<char> TYP, std::span<char> TXT, std::span<char> OPT,
            std::span<float> PAR, std::int32_t& NPAR, std::span<float> THI, std::int32_t& STATUS) {
    STATUS = 0;
    auto& h = snc();
    h.ensure(false);
    const std::int32_t rec = h.table() > 0 ? find_key(h.table(), h.field(kSncNam), NAME, 16) : JNOADR;
    if (rec <= 0) {
        MSGPUT("SN-curve named " + trimmed(services::trim_white(NAME)) + " does not exist. Cannot get SN-curve data");
        MSGUSE(2);
        STATUS = -1;
        return;
    }
    // Fetches a text of 72 characters and fits it to the caller's span: a shorter span cuts it, a
    // longer one is filled with blanks.
    auto text72 = [&](std::size_t f, std::span<char> out) {
        std::string v(72, ' ');
        std::int32_t n = 72;
        RQXC1(JGET, h.table(), rec, h.field(f), v, n);
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = i < v.size() ? v[i] : ' ';
    };
    text72(kSncTyp, TYP);
    text72(kSncTxt, TXT);
    std::string opt(2 * 72, ' ');
    std::int32_t nval = 0, ncent = 72;
    RQXCA1(JGET, h.table(), rec, h.field(kSncOpt), TextArray{opt, 72}, 2, nval, ncent);
    // OPT is taken as two texts of equal length end to end, so a span of 20 characters gets the
    // first 10 of each option.
    const std::size_t each = OPT.size() / 2;
    for (std::size_t k = 0; k < 2; ++k)
        for (std::size_t i = 0; i < each; ++i) OPT[k * each + i] = i < 72 ? opt[k * 72 + i] : ' ';
    if (NPAR > 0) {
        // The room is the smaller of NPAR and the span, so a caller's count that is too high does
        // not lead to writing past PAR.
        const std::int32_t cap = std::min<std::int32_t>(NPAR, static_cast<std::int32_t>(PAR.size()));
        std::int32_t n = 0;
        RQXRA1(JGET, h.table(), rec, h.field(kSncPar), PAR.first(static_cast<std::size_t>(cap)), cap, n);
        NPAR = std::min(n, cap);
    }
    std::vector<float> thi(3, 0.0f);
    std::int32_t n3 = 0;
    RQXRA1(JGET, h.table(), rec, h.field(kSncThi), thi, 3, n3);
    // Up to three values are passed on, fewer if THI is shorter.
    for (std::size_t i = 0; i < 3 && i < THI.size(); ++i) THI[i] = thi[i];
}

// A blank NAME is the only sign of failure, so the span is blanked first and each early return
// leaves it so.
void QVGMEM(std::int32_t ADDR, std::string_view KIND, std::span<char> NAME) {
    std::fill(NAME.begin(), NAME.end(), ' ');
    auto& h = mem();
    // The status codes are optional: the members of a fatigue model have none (both
    // codes then count as 0), and their names must still be found.
    h.ensure(false);
    // The presence of the name and key fields is tested before they are used, and the address must
    // belong to the member table.
    if (h.table() <= 0 || !h.has(kMemNam) || !h.has(kMemKey) || !RQVADR(ADDR, h.table())) return;
    std::int32_t key = -1;
    RQXI1(JGET, h.table(), ADDR, h.field(kMemKey), key);
    // key starts at -1, so a member whose key is negative, or was not set by the read, gets no
    // name.
    if (key < 0) return;
    std::vector<std::int32_t> sta(2, 0);
    std::int32_t n = 0;
    if (h.has(kMemSta)) RQXIA1(JGET, h.table(), ADDR, h.field(kMemSta), sta, 2, n);
    const char k = KIND.empty() ? ' ' : KIND.front();
    // KIND 'C' needs a code of at least 1 and refuses the pair (2, 2); 'B' needs a code of at
    // least 2. So (1, 2) gives a name for both, (1, 1) only for 'C' and (2, 2) only for 'B'.
    // Another KIND is not filtered, and that is how members without codes get their names.
    if (k == 'C' && ((sta[0] < 1 && sta[1] < 1) || (sta[0] == 2 && sta[1] == 2))) return;
    if (k == 'B' && sta[0] < 2 && sta[1] < 2) return;
    std::string name(8, ' ');
    std::int32_t n8 = 8;
    RQXC1(JGET, h.table(), ADDR, h.field(kMemNam), name, n8);
    for (std::size_t i = 0; i < NAME.size(); ++i) NAME[i] = i < 8 ? name[i] : ' ';
}

// One body serves both directions: jop makes the same field calls store or fetch, so the spans are
// input for "PUT" and output for every other OP. STATUS is 1 when there is no table, when a record
// to be fetched is not found, or when a new one cannot be made.
void QVDWCC(std::string_view OP, std::string_view NAME, std::span<char> TYP, std::span<char> TXT,
            std::span<std::int32_t> SCL, std::int32_t& NPAR, std::span<float> PAR, std::int32_t& STATUS) {
    STATUS = 0;
    const bool put = services::trim_trailing(OP) == "PUT";
    const std::int32_t jop = put ? JPUT : JGET;
    auto& h = dwc();
    h.ensure(true);
    if (h.table() <= 0) {
        STATUS = 1;
        return;
    }
    std::int32_t rec = find_key(h.table(), h.field(kDwcNam), NAME, 8);
    if (rec <= 0) {
        // Only a put may create the record; a put on an existing name writes over its fields.
        if (!put) {
            STATUS = 1;
            return;
        }
        // Room for the parameters and for the 360 directions a spectrum may hold.
        const std::int32_t sizes[3] = {std::max(NPAR, 0), 360, 360},
                           fields[3] = {h.field(kDwcPar), h.field(kDwcDir), h.field(kDwcWfd)};
        std::int32_t ierr = 0;
        DEVREC(h.table(), 3, sizes, fields, rec, ierr);
        if (ierr != 0 || rec <= 0) {
            STATUS = 1;
            return;
        }
        std::string key = padded_text(NAME.substr(0, std::min<std::size_t>(NAME.size(), 8)), 8);
        std::int32_t n8 = 8;
        // The key is stored as soon as the record exists, padded the way find_key pads its search
        // text, so that later calls find it.
        RQXC1(JPUT, h.table(), rec, h.field(kDwcNam), key, n8);
    }
    std::int32_t nt = static_cast<std::int32_t>(TYP.size());
    RQXC1(jop, h.table(), rec, h.field(kDwcTyp), TYP, nt);
    // TXT is taken as three lines of equal length end to end; a span of fewer than 3 characters
    // gives a length of 0, and the texts are skipped.
    const std::int32_t entry = static_cast<std::int32_t>(TXT.size() / 3);
    std::int32_t ntxt = 3, ncent = entry;
    if (entry > 0) RQXCA1(jop, h.table(), rec, h.field(kDwcTxt), TextArray{TXT, entry}, 3, ntxt, ncent);
    std::int32_t nscl = 2;
    RQXIA1(jop, h.table(), rec, h.field(kDwcScl), SCL, 2, nscl);
    const std::int32_t want = std::clamp<std::int32_t>(NPAR, 0, static_cast<std::int32_t>(PAR.size()));
    std::int32_t got = want;
    RQXRA1(jop, h.table(), rec, h.field(kDwcPar), PAR, want, got);
    // After a fetch NPAR is the number of parameters read, never more than the caller asked for. A
    // put leaves it alone.
    if (!put) NPAR = std::min(want, got);
}

// Stores the frequencies and densities of one direction, DIR in degrees, in a spectrum whose DWC
// record must already exist. A direction within the tolerance of a stored one has its arrays
// replaced, and another is added at the end of the list. The DWF record is made before the DWC
// lists refer to it.
void QVPDWS(std::string_view NAME, std::int32_t NF, float DIR, std::span<const float> FRQ,
            std::span<const float> DNS, std::int32_t& STATUS) {
    STATUS = 0;
    const float tolerance = environment::setting_real("TOLER DIR DEG", 0.01f);
    auto& h = dwc();
    const std::int32_t rec = spectrum_record(NAME, "No Directional wave spectrum data stored");
    if (rec <= 0) {
        STATUS = -1;
        return;
    }
    std::vector<float> degrees;
    std::vector<std::int32_t> records;
    directions_of(rec, degrees, records);
    std::int32_t target = JNOADR;
    for (std::size_t k = 0; k < degrees.size() && k < records.size(); ++k)
        if (std::fabs(DIR - degrees[k]) <= tolerance) {
            // The first stored direction within the tolerance is taken, as in QVGDWS, so that both
            // reach the same record.
            target = records[k];
            break;
        }
    const std::int32_t dwf = std::max(h.table(), 0);
    std::int32_t tf = 0, ff = 0;
    (void)resolve("DWF.FRQ", tf, ff);
    bool fresh = false;
    if (target <= 0) {
        // A 361st direction would run past the stored direction list.
        if (records.size() >= 360) {
            MSGPUT("Directional wave spectrum $$$$$$$$ holds 360 directions already");
            MSITXT(trimmed(NAME));
            MSGPUT("No Directional wave spectrum data stored");
            MSGUSE(2);
            STATUS = -1;
            return;
        }
        // DWF has growable fields only: a fixed record whose two arrays are set up.
        std::int32_t ierr = 0;
        RQRECN(tf, target, ierr);
        if (ierr != 0 || target <= 0) {
            STATUS = -1;
            return;
        }
        // Both arrays must be set up before the DEDYAR calls below can put values into them.
        DEDYIF(tf, h.field(kDwfFrq), target, JRARD);
        DEDYIF(tf, h.field(kDwfDns), target, JRARD);
        fresh = true;
        std::vector<float> radians;
        // directions_of has turned the stored angles into degrees, so they go back to radians
        // before the whole list is written again with the new one at its end.
        for (const float d : degrees) radians.push_back(d / 57.29578f);
        radians.push_back(DIR * 0.017453292f);
        // The address takes the same place in its list as the direction in the other, which is
        // what pairs the two.
        records.push_back(target);
        std::int32_t n = static_cast<std::int32_t>(radians.size());
        RQXRA1(JPUT, h.table(), rec, h.field(kDwcDir), radians, n, n);
        n = static_cast<std::int32_t>(records.size());
        RQXIA1(JPUT, h.table(), rec, h.field(kDwcWfd), records, n, n);
    }
    (void)dwf;
    // NF is held to the shorter of the two spans, so frequencies and densities are stored in equal
    // number.
    const std::int32_t n = std::clamp<std::int32_t>(NF, 0, static_cast<std::int32_t>(std::min(FRQ.size(), DNS.size())));
    std::vector<float> f(FRQ.begin(), FRQ.begin() + n), d(DNS.begin(), DNS.begin() + n);
    constexpr std::int32_t kReplace = 5;  // empty the stored array, then append
    std::int32_t count = n;
    // A new record is simply filled, while an existing one is emptied first; a plain put would
    // leave its old values in the array. With n = 0 nothing is written, so an existing direction
    // keeps its values.
    if (n > 0) DEDYAR(fresh ? JPUT : kReplace, tf, target, h.field(kDwfFrq), 1, count, f);
    count = n;
    if (n > 0) DEDYAR(fresh ? JPUT : kReplace, tf, target, h.field(kDwfDns), 1, count, d);
}

// Fetches the arrays of the first stored direction within the tolerance of DIR, in degrees. A
// spectrum without that direction gives NF = 0 with STATUS 0; a spectrum that is not found gives
// STATUS -1 and leaves NF as it came in.
void QVGDWS(std::string_view NAME, float DIR, std::int32_t& NF, std::span<float> FRQ, std::span<float> DNS,
            std::int32_t& STATUS) {
    STATUS = 0;
    const float tolerance = environment::setting_real("TOLER DIR DEG", 0.01f);
    auto& h = dwc();
    const std::int32_t rec = spectrum_record(NAME, "No Directional wave spectrum data fetched");
    if (rec <= 0) {
        STATUS = -1;
        return;
    }
    std::vector<float> degrees;
    std::vector<std::int32_t> records;
    directions_of(rec, degrees, records);
    NF = 0;
    std::int32_t tf = 0, ff = 0;
    (void)resolve("DWF.FRQ", tf, ff);
    for (std::size_t k = 0; k < degrees.size() && k < records.size(); ++k) {
        if (std::fabs(DIR - degrees[k]) > tolerance) continue;
        std::int32_t n = 0;
        RQGW5(tf, records[k], h.field(kDwfFrq), n);
        // The count comes from the frequency array and is cut to the shorter output span; the same
        // count then serves for the densities.
        n = std::clamp<std::int32_t>(n, 0, static_cast<std::int32_t>(std::min(FRQ.size(), DNS.size())));
        std::int32_t count = n;
        if (n > 0) DEDYAR(JGET, tf, records[k], h.field(kDwfFrq), 1, count, FRQ);
        count = n;
        if (n > 0) DEDYAR(JGET, tf, records[k], h.field(kDwfDns), 1, count, DNS);
        NF = n;
        return;
    }
}

void QVRJTA(std::string_view KEY, std::span<std::string> VALUES, std::int32_t MAXN, std::int32_t& N,
            std::int32_t& STATUS) {
    XSGTVC(KEY, VALUES, MAXN, N, STATUS);
    // N is held between 0 and the size of VALUES before it is used as a loop limit.
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(N, 0)), VALUES.size());
    for (std::size_t i = 0; i < n; ++i) TXTADJ(VALUES[i], "Right");
}

// Packs a name of up to 8 characters into two integers, four characters to each with the first in
// the highest byte: "ABCD" gives 0x41424344 in KEY[0] and 0 in KEY[1].
void QVTKEY(std::int32_t DIR, std::int32_t, std::int32_t TABLE, std::int32_t ADDR, std::int32_t FIELD,
            std::span<std::int32_t> KEY) {
    std::int32_t unit = 0, current = 0;
    RQDIRG(unit, current);
    // The directory is changed only for a positive DIR that is not the current one. No return lies
    // between the two switches, so the caller's directory is current again at the end.
    const bool other = DIR != current && DIR > 0;
    if (other) (void)storage::switch_directory(unit, DIR);
    KEY[0] = KEY[1] = 0;
    std::string text(8, ' ');
    std::int32_t len = 8;
    RQXC1(JGET, TABLE, ADDR, FIELD, text, len);
    len = std::clamp(len, 0, 8);
    for (std::int32_t i = 0; i < len; ++i) {
        std::int32_t c = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        // Moves 'a' (97) to 'A' (65), so that names differing only in case get the same key. Other
        // codes from 96 up are moved as well.
        if (c >= 96) c -= 32;
        std::int32_t& word = KEY[static_cast<std::size_t>(i / 4)];
        // The shift by one byte is done in unsigned arithmetic, because a fourth character can
        // carry into the sign bit, where signed overflow would be undefined.
        word = static_cast<std::int32_t>(static_cast<std::uint32_t>(word) * 256u + static_cast<std::uint32_t>(c));
    }
    if (other) (void)storage::switch_directory(unit, current);
}

// "Def+FST+Upd" puts the kept settings into the dialog and "Def+FST+Acc" takes the user's entries
// back into them. Another action returns with STATUS unchanged.
void QVDFST(std::string_view ACTION, std::int32_t& STATUS) {
    auto& f = environment::stress_series_file();
    const std::string_view a = services::trim_trailing(ACTION);
    if (a == "Def+FST+Upd") {
        if (!f.initialised) {
            // The defaults are filled in only while the settings are not marked as initialised, so
            // entries accepted after that are shown again. The values follow the member order of
            // StressSeriesFile.
            f = environment::StressSeriesFile{true, "Gantelvik", "FST", ".txt", "Read", false, true};
        }
        XSPTXT("Prefix", f.prefix, STATUS);
        // Each later value is sent only if the one before it succeeded, so STATUS keeps the first
        // failure.
        if (STATUS == 0) XSPTXT("Name", f.name, STATUS);
        if (STATUS == 0) XSPALT("FilForm", f.form, STATUS);
        if (STATUS == 0) XSPALT("FatStrTimSer", f.mode, STATUS);
        return;
    }
    if (a != "Def+FST+Acc") return;
    std::string on(3, ' ');
    XSGALT("FSTOnFile", on, STATUS);
    if (STATUS != 0) return;
    // Switching the file off leaves the name, form and mode as they were, ready for when it is
    // switched on again.
    if (trimmed(on) == "Off") {
        f.on_file = false;
        return;
    }
    f.on_file = true;
    std::string prefix(80, ' '), name(80, ' '), form(3, ' '), mode(72, ' ');
    // Each entry is stored as soon as it has been read, so a failure part of the way leaves the
    // earlier ones new and the later ones old.
    XSGTXT("Prefix", prefix, STATUS);
    if (STATUS != 0) return;
    f.prefix = trimmed(prefix);
    XSGTXT("Name", name, STATUS);
    if (STATUS != 0) return;
    f.name = trimmed(name);
    XSGALT("FilForm", form, STATUS);
    if (STATUS != 0) return;
    // The dialog gives the form without its dot, and the dot is added here: "txt" is kept as
    // ".txt", like the default.
    f.form = "." + form;
    XSGALT("FatStrTimSer", mode, STATUS);
    if (STATUS != 0) return;
    f.mode = trimmed(mode);
    // Every mode other than "Write" counts as reading.
    f.read = f.mode != "Write";
}

namespace environment {
// Returns a reference to the one instance, so changes made through it are seen by all later
// callers.
StressSeriesFile& stress_series_file() {
    static StressSeriesFile f;
    return f;
}
// Clears what this code keeps between calls: the stress series settings and the four sets of
// handles. A new set of handles must be added here too, or it would outlive the reset.
void reset_table_access() {
    stress_series_file() = StressSeriesFile{};
    wst().reset();
    snc().reset();
    mem().reset();
    dwc().reset();
}
}  // namespace environment
