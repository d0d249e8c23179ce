// fatigue/model/default_positions.cpp
//
// TVDefaultPositions.
#include "fatigue/model/default_positions.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fatigue/model/element_records.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/schema/table_definitions.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using storage::TextArray;

// The values index the names in pos() and must keep their order. kPosFields is their number and
// sizes the arrays in create.
enum PosField : std::size_t { kVal, kTxt, kCod, kSnc, kScf, kFpd, kFsf, kPosFields };

// The handles are kept between calls, but ensure runs at each use, before a table or field number
// is taken from them.
storage::FieldHandles& pos() {
    static storage::FieldHandles h{"POS.VAL", "POS.TXT", "POS.COD", "POS.SNC", "POS.SCF", "POS.FPD", "POS.FSF"};
    h.ensure();
    return h;
}
storage::FieldHandles& mem() {
    static storage::FieldHandles h{"MEM.NAM", "MEM.FCK"};
    h.ensure();
    return h;
}

void put_texts(std::int32_t table, std::int32_t record, std::int32_t field, std::span<const std::string_view> texts,
               std::int32_t length) {
    // The texts lie end to end in one buffer, each padded to the given length, so text i starts at
    // i * length. A text left unpadded would shift those after it.
    std::string buffer;
    for (std::string_view t : texts) buffer += storage::padded_text(t, static_cast<std::size_t>(length));
    std::int32_t n = static_cast<std::int32_t>(texts.size()), ncent = length;
    RQXCA1(JPUT, table, record, field, TextArray{buffer, length}, n, n, ncent);
}

// Creates one record; with `all` every field present, `sized` the fields that get
// entries. The record's address (JNOADR when it cannot be made).
std::int32_t create(std::int32_t n, bool all, bool full) {
    auto& h = pos();
    std::array<std::int32_t, kPosFields> sizes{}, fields{};
    std::int32_t nvar = 0;
    for (std::size_t i = 0; i < kPosFields; ++i) {
        // Fields that the table lacks are left out. Without the full set of fields the record gets
        // its values only.
        if (!h.has(i) || (!all && i != kVal)) continue;
        fields[static_cast<std::size_t>(nvar)] = h.field(i);
        // Values, texts and codes have n entries in both kinds of record. The other fields get
        // entries only when full is set, and otherwise are created with size 0.
        sizes[static_cast<std::size_t>(nvar)] = (full || i == kVal || i == kTxt || i == kCod) ? n : 0;
        ++nvar;
    }
    std::int32_t record = JNOADR, ierr = 0;
    RQRECV(h.table(), nvar, sizes, fields, record, ierr);
    // Any error gives JNOADR, so the callers need only one test, an address above 0, before they
    // write.
    return ierr == 0 ? record : JNOADR;
}

bool is_fatigue_type(std::int32_t type) {
    for (std::int32_t t : {20, 21, 24, 25, 26, 28, 30, 31, 32, 33})
        if (t == type) return true;
    return false;
}

}  // namespace

void TVDefaultPositions(std::int32_t& status) {
    status = 0;
    auto& h = pos();
    // The position values are the least a record can hold; without that field nothing is created.
    if (!h.has(kVal)) return;
    const bool all = h.ensure();

    // The first record has three positions from 0 to 1 and no entries for curve or factor. No
    // member is pointed at it here.
    const std::int32_t first = create(3, all, false);
    if (first > 0) {
        std::array<float, 3> v{0.0f, 0.5f, 1.0f};
        std::int32_t n = 3;
        RQXRA1(JPUT, h.table(), first, h.field(kVal), v, 3, n);
        if (all) {
            constexpr std::string_view kTexts[] = {"End 1", "Midpoint", "End 2"};
            constexpr std::string_view kCodes[] = {"E1", "PO", "E2"};
            put_texts(h.table(), first, h.field(kTxt), kTexts, 16);
            put_texts(h.table(), first, h.field(kCod), kCodes, 4);
        }
    }
    const std::int32_t second = create(4, all, true);
    if (second > 0) {
        // The four values go with the texts below: chord and brace side at 0, then brace and chord
        // side at 1.
        std::array<float, 4> v{0.0f, 0.0f, 1.0f, 1.0f};
        std::int32_t n = 4;
        RQXRA1(JPUT, h.table(), second, h.field(kVal), v, 4, n);
        if (all) {
            constexpr std::string_view kTexts[] = {"CHORD-SIDE", "BRACE-SIDE", "BRACE-SIDE", "CHORD-SIDE"};
            constexpr std::string_view kCodes[] = {"C1", "B1", "B2", "C2"};
            put_texts(h.table(), second, h.field(kTxt), kTexts, 16);
            put_texts(h.table(), second, h.field(kCod), kCodes, 4);
            std::string curve(16, ' ');
            HXGETC("DEFAULT SN CURVE", curve);
            // Four views of the one string, which must stay alive until the texts have been copied
            // into the buffer.
            const std::array<std::string_view, 4> curves{curve, curve, curve, curve};
            put_texts(h.table(), second, h.field(kSnc), curves, 16);
            std::array<std::int32_t, 4> none{-1, -1, -1, -1};
            // n is handed over as a variable and is set again before each write, so no write
            // depends on what the one before left in it.
            n = 4;
            RQXIA1(JPUT, h.table(), second, h.field(kScf), none, 4, n);
            n = 4;
            RQXIA1(JPUT, h.table(), second, h.field(kFpd), none, 4, n);
            float factor = 1.0f;
            HXGERC("DEFAULT FATIGUE SF", factor);
            std::array<float, 4> factors{factor, factor, factor, factor};
            n = 4;
            RQXRA1(JPUT, h.table(), second, h.field(kFsf), factors, 4, n);
        }
    }

    std::array<std::int32_t, 6> ranges{};
    std::int32_t count = 0, nref = 0, ierr = 0;
    GNRC73("GELMNT1", count, ranges, nref, ierr);
    if (ierr != 0) {
        // Both position records exist by now, but no member has been pointed at the second one.
        status = ierr;
        return;
    }
    auto& m = mem();
    // Members can be changed only when the second record was made and both member fields exist.
    // Otherwise they keep their positions and the status stays 0.
    if (!m.has(0) || !m.has(1) || second <= 0) return;
    std::vector<femdb::Word32> buf(static_cast<std::size_t>(fatigue::detail::kReadBufferWords));
    // Every reference up to the highest one, so that no element past a gap in the
    // internal numbers is missed; a reference without a record is skipped.
    const std::int32_t last = nref >= 1 ? std::max(count, ranges[0]) : count;
    // With references 1, 2 and 5 the count is 3 and the highest reference 5. The loop tries 1 to 5
    // and passes over 3 and 4, where a loop to the count would miss 5.
    for (std::int32_t k = 1; k <= last; ++k) {
        const std::array<std::int32_t, 1> ref{k};
        std::int32_t nw = 0, st = 0;
        GRES73("GELMNT1", nw, ref, 1, buf, fatigue::detail::kReadBufferWords, st);
        // Words 1 and 3 are used below, so a record of fewer than four words is skipped along with
        // unreadable ones.
        if (st != 0 || nw < 4) continue;
        // The record holds its numbers as reals, so they are rounded to integers, not cut off.
        const std::int32_t external = femdb::round_half_away32(femdb::real_of(buf[1]));
        const std::int32_t type = femdb::round_half_away32(femdb::real_of(buf[3]));
        if (!is_fatigue_type(type)) continue;
        std::array<char, 16> name{};
        // Member names are looked up as the number right-aligned in eight characters: 123 becomes
        // five blanks and "123". The array has room for any 32-bit number with its sign and the
        // closing null.
        std::snprintf(name.data(), name.size(), "%8d", external);
        std::int32_t p = 0, rec = JNOADR;
        RQFNDC(m.table(), m.field(0), std::string_view(name.data(), 8), p, rec);
        // An element without a member record is passed over, and the loop goes on with the next.
        if (rec <= 0) continue;
        // The field routine takes a variable for both reading and writing, so it cannot be given
        // the constant itself.
        std::int32_t address = second;
        RQXI1(JPUT, m.table(), rec, m.field(1), address);
    }
}
