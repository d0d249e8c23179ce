// storage/kernel/field_access.cpp
//
// The master field-access routine and the 73 entries generated from the entry table.
#include "storage/kernel/field_access.hpp"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "services/utility/text_trim.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/error_handler.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/page_frames.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/kernel/schema.hpp"

using namespace storage;
using TD = RqTableDescriptor;
using FD = RqFieldDescriptor;
using RC = RqRecordControl;

namespace {

// Fills one table row at compile time. Slots past the row's field count keep kind -2 and ordinal
// 0. A field's ordinal is its place among the row's fields of the same kind: kinds 1, 1, 4 give
// ordinals 1, 2, 1.
constexpr RqEntryRow make_row(std::int32_t number, std::int32_t fields, std::array<std::int32_t, 6> kinds) {
    RqEntryRow r{number, fields, {-2, -2, -2, -2, -2, -2}, {0, 0, 0, 0, 0, 0}};
    for (std::int32_t j = 0; j < fields; ++j) {
        r.kinds[j] = kinds[static_cast<std::size_t>(j)];
        std::int32_t ordinal = 1;
        for (std::int32_t i = 0; i < j; ++i)
            if (r.kinds[i] == r.kinds[j]) ++ordinal;
        r.ordinals[j] = ordinal;
    }
    return r;
}

// The count is pasted into the name RQ_MAP##cnt, so the entry list must give it as a plain number,
// not as an expression.
#define RQ_ROW(name, num, cnt, ...) make_row(num, cnt, {RQ_MAP##cnt(RQ_K, __VA_ARGS__)}),
constexpr RqEntryRow kEntryTable[] = {RQ_FIELD_ENTRIES(RQ_ROW)};
#undef RQ_ROW

// RQXXXX finds a row as kEntryTable[ENTRY - 1] and does not compare the row's own number, so a row
// out of place would give an entry the fields of another.
constexpr bool numbered_in_order() {
    for (std::size_t i = 0; i < std::size(kEntryTable); ++i)
        if (kEntryTable[i].number != static_cast<std::int32_t>(i) + 1) return false;
    return true;
}
// RQXXXX tests ENTRY against the same 73; if the table changes its length, both have to change
// together.
static_assert(std::size(kEntryTable) == 73, "73 field-access entries");
static_assert(numbered_in_order(), "entries are numbered 1 to 73 in table order");

// Rounds halves away from zero (2.5 to 3, -2.5 to -3) and holds the result within plus or minus
// 2000000000, so that it fits 32 bits. The negated comparison also catches a NaN, which gives
// 2000000000.
std::int32_t round_half_away(double v) {
    if (!(std::abs(v) < 2.0e9)) return v < 0 ? -2000000000 : 2000000000;
    return static_cast<std::int32_t>(std::lround(v));
}

// The data words of the record at c (head at c): words c+5 .. c+N-2. A field whose
// words would lie outside them is a field of another table (the caller's fault) or,
// when the field belongs to the record's table, a damaged record: its stored length
// or the header of a variable field does not hold.
struct Record {
    // Numbers in this struct are words of the work area, counted from 1; n is the record's length
    // as read from word c+4.
    std::int64_t c;
    std::int32_t n;
    std::int32_t iarec;
    std::int32_t idtab;
    // Takes an inclusive range of words. With c = 101 and n = 20 the range must lie in 106 to 119;
    // word 120 is the tail that repeats the head. It guards the record's bounds only, not those of
    // the neighbouring fields, so callers must hold their lengths to the field's capacity
    // themselves.
    void check(std::int64_t first, std::int64_t last, std::int32_t idfld) const {
        // An empty range touches no word and passes wherever it starts.
        if (last < first) return;
        if (first >= c + 5 && last <= c + n - 2) return;
        // The field's table is asked only once the range has failed, which keeps the usual path
        // short. The field id must already be known to lie in the schema; RQXXXX tests that before
        // it uses the field.
        if (rq_common().fld(idfld, FD::IDTBF) != idtab) rq_fatal(-84, "RQXXXX", {idfld, idtab});
        // The value reported is the offending end relative to the head: with c = 101, a range
        // starting at word 104 reports 3.
        rq_damaged("RQXXXX", first < c + 5 ? first - c : last - c, iarec);
    }
};

// The magnitude of a stored capacity in 64 bits (the most negative word has none in 32).
std::int64_t magnitude(std::int32_t capacity) { return std::abs(std::int64_t{capacity}); }
// A bound of a range message, which holds 32-bit values.
std::int32_t bound32(std::int64_t v) { return static_cast<std::int32_t>(std::min<std::int64_t>(v, kJMXINT)); }

// The extent of a field's values. The capacity keeps the sign it was stored with, so users take
// its magnitude or cut it at 0.
struct Header {
    std::int32_t capacity, used;
    std::int64_t data;  // word (or double unit) of the first element
};

// A variable field begins with three numbers: capacity, count in use, and the distance from the
// header to the first element. They are stored in the field's own number form, hence the rounding
// for JRARV and JDARV. With f = 110 and a distance of 3 the data begins at word 113. The distance
// is taken as found; callers pass the resulting span to Record::check before they touch the data.
Header read_header(RqCommon& st, std::int32_t kind, std::int64_t f, std::int64_t u) {
    Header h{};
    if (kind == JRARV) {
        h.capacity = round_half_away(st.real(f));
        h.used = round_half_away(st.real(f + 1));
        h.data = f + round_half_away(st.real(f + 2));
    } else if (kind == JDARV) {
        h.capacity = round_half_away(st.dbl(u));
        h.used = round_half_away(st.dbl(u + 1));
        h.data = u + round_half_away(st.dbl(u + 2));
    } else {
        h.capacity = st.w(f);
        h.used = st.w(f + 1);
        h.data = f + st.w(f + 2);
    }
    return h;
}

// The values of a field: a fixed field has all of its declared length in use and its
// data at fixed_data; a variable field has its header in front (a negative count in
// use means all of its capacity).
Header value_extent(RqCommon& st, std::int32_t kind, std::int64_t f, std::int64_t u, bool fixed,
                    std::int32_t fixed_length, std::int64_t fixed_data) {
    if (fixed) return Header{fixed_length, fixed_length, fixed_data};
    Header h = read_header(st, kind, f, u);
    // A stored count of -1 with capacity 10 is thus handed on as 10.
    if (h.used < 0) h.used = h.capacity;
    return h;
}

// Writes the second header number in the same form in which read_header reads it; a plain integer
// word in a JRARV or JDARV header would be read back as a different number.
void write_used(RqCommon& st, std::int32_t kind, std::int64_t f, std::int64_t u, std::int32_t used) {
    if (kind == JRARV) st.set_real(f + 1, static_cast<float>(used));
    else if (kind == JDARV) st.set_dbl(u + 1, used);
    else st.w(f + 1) = used;
}

// The kinds listed have no header, so their data starts at the field itself. The key arrays belong
// here too, which lets put_key take the field's first word as the key's.
bool is_fixed_array(std::int32_t kind) {
    switch (kind) {
        case JIARF: case JIAKY: case JIAK2: case JAARF: case JAAKY: case JAAK2: case JRARF: case JDARF: return true;
        default: return false;
    }
}

// The IKTAB test comes first because its value is then used as a table number.
bool index_in_use(RqCommon& st, std::int32_t field) {
    std::int32_t x = st.fld(field, FD::IKTAB);
    return x >= 1 && st.rca(x, RC::ISKEY) > 0;
}

// Stores a key of nw words at f, moving the record in the index when it changed.
void put_key(RqCommon& st, std::int32_t idtab, std::int32_t iarec, std::int32_t field, std::int64_t f,
             std::span<const std::int32_t> key) {
    const auto nw = static_cast<std::int32_t>(key.size());
    // The comparison and RQIKYX both run while the work area still holds the old key; storing the
    // new words first would make every key look unchanged and leave the index on the old value. An
    // unchanged key returns with neither the index nor the record touched.
    if (index_in_use(st, field)) {
        bool same = true;
        for (std::int32_t k = 0; k < nw && same; ++k) same = st.w(f + k) == key[static_cast<std::size_t>(k)];
        if (same) return;
        std::int32_t ierr = 0;
        RQIKYX(idtab, iarec, static_cast<std::int32_t>(f), field, nw, key, false, ierr);
    }
    for (std::int32_t k = 0; k < nw; ++k) st.w(f + k) = key[static_cast<std::size_t>(k)];
}

// Does not return, since rq_fatal ends the program; code after a call may rely on the value being
// in range.
void range_error(std::int32_t number, std::int32_t value, std::int32_t lo, std::int32_t hi, std::int32_t idtab,
                 std::int32_t idfld) {
    rq_fatal(number, "RQXXXX", {value, lo, hi, idtab, idfld});
}

// Copies n values between the caller's array and the words of the work area from
// word `first` on, byte for byte as the words hold them (a real in one word, a double
// in two, low word first). The span lies in the record, which the caller checked.
template <class T>
void copy_values(RqCommon& st, bool put, std::span<T> caller, std::int64_t first, std::int64_t n) {
    // Values are counted in whole words, so an element type must fill one or more of them exactly.
    static_assert(sizeof(T) % sizeof(std::int32_t) == 0);
    // Needs n of at least 1: with 0 the second bounds probe would look at the word before the
    // span. Three doubles from word 113 are 6 words, 113 to 118, and 24 bytes.
    const std::int64_t words = n * static_cast<std::int64_t>(sizeof(T) / sizeof(std::int32_t));
    (void)st.w(first);
    (void)st.w(first + words - 1);  // bounds
    // Words count from 1, the vector from 0.
    std::int32_t* area = st.iw.data() + (first - 1);
    const std::size_t bytes = static_cast<std::size_t>(words) * sizeof(std::int32_t);
    if (put) std::memcpy(area, caller.data(), bytes);
    else std::memcpy(caller.data(), area, bytes);
}

// Moves an array field. A get copies what fits the caller and reports the full stored count; a put
// checks the count, stores it in the header of a variable field and then copies the values. Key
// arrays leave early through put_key.
void access_array(RqCommon& st, const FieldArg& g, bool put, std::int32_t idtab, std::int32_t iarec,
                  const Record& rec, std::int32_t level) {
    const std::int32_t f_id = g.idfld;
    const std::int32_t kind = st.fld(f_id, FD::KDFLD);
    const std::int64_t f = rec.c + st.fld(f_id, FD::IOFLD);
    // Unit u covers words 2u-1 and 2u, and for a double field IOFLD counts such units. With c =
    // 101 and IOFLD 3, u is 50 + 3 + 1 = 54, which is words 107 and 108.
    const std::int64_t u = (rec.c - 1) / 2 + st.fld(f_id, FD::IOFLD) + 1;  // double units
    const bool doubles = g.kind == kArgDA;
    const bool fixed = is_fixed_array(kind);
    // For JDARF and JDARV the data position is a double unit, for the other kinds a word; every
    // later use of it has to keep the two apart.
    const Header extent = value_extent(st, kind, f, u, fixed, st.fld(f_id, FD::LAFLD), kind == JDARF ? u : f);
    std::int32_t capacity = extent.capacity, used = extent.used;
    std::int64_t data = extent.data;
    auto check_span = [&](std::int64_t count) {
        // Turns elements into words for the check: three doubles from unit 54 are words 107 to
        // 112.
        if (count <= 0) return;
        if (doubles) rec.check(2 * data - 1, 2 * (data + count) - 2, f_id);
        else rec.check(data, data + count - 1, f_id);
    };
    std::int32_t& nval = *g.count;
    const auto caller_size = static_cast<std::int64_t>(
        g.kind == kArgIA ? g.iarray.size() : g.kind == kArgRA ? g.rarray.size() : g.darray.size());
    if (!put) {
        // A stored count above the capacity is cut here, so a get does not run past the field's
        // own elements into the next field.
        const std::int32_t stored = std::min(used, std::max(capacity, 0));
        const std::int64_t n = std::min<std::int64_t>({g.ndim, stored, caller_size});
        if (n > 0) {
            check_span(n);
            if (g.kind == kArgIA) copy_values(st, false, g.iarray, data, n);
            else if (g.kind == kArgRA) copy_values(st, false, g.rarray, data, n);
            else copy_values(st, false, g.darray, 2 * data - 1, n);
        }
        // The count reported is the stored one, not the number copied: with 8 stored and room for
        // 5, five values arrive and the count says 8, which tells the caller that some are left.
        nval = used;
        return;
    }
    // A variable array may be put with no values; a fixed one has no count to store, so it needs
    // at least one.
    const std::int32_t lo = fixed ? 1 : 0;
    const std::int32_t hi = fixed ? capacity : bound32(magnitude(capacity));
    // Below level 3 the count is not tested here, and the minimum taken further down is what
    // limits the copy.
    if (level >= 3 && (nval < lo || nval > hi)) range_error(-104, nval, lo, hi, idtab, f_id);
    // A key is compared and stored whole, so the caller's array must supply the full capacity
    // whatever its count says. This is tested at every level.
    if (kind == JIAKY || kind == JIAK2 || kind == JAAKY || kind == JAAK2) {
        if (g.kind != kArgIA || caller_size < capacity) range_error(-104, static_cast<std::int32_t>(caller_size), 1, capacity, idtab, f_id);
        check_span(capacity);
        put_key(st, idtab, iarec, f_id, f, g.iarray.first(static_cast<std::size_t>(capacity)));
        return;
    }
    // The count is stored before the early return below, so a put of 0 values empties a variable
    // array; the old elements stay in their words but are no longer in use.
    if (!fixed) write_used(st, kind, f, u, nval);
    const std::int64_t n = std::min<std::int64_t>({g.ndim, nval, caller_size, std::max(capacity, 0)});
    if (n <= 0) return;
    check_span(n);
    if (g.kind == kArgIA) copy_values(st, true, g.iarray, data, n);
    else if (g.kind == kArgRA) copy_values(st, true, g.rarray, data, n);
    else copy_values(st, true, g.darray, 2 * data - 1, n);
}

// Moves one text. Counts are in characters and the storage is in words of four, so a capacity of
// 10 owns (10 - 1) / 4 + 1 = 3 words.
void access_text(RqCommon& st, const FieldArg& g, bool put, std::int32_t idtab, std::int32_t iarec,
                 const Record& rec, std::int32_t level) {
    const std::int32_t f_id = g.idfld;
    const std::int32_t kind = st.fld(f_id, FD::KDFLD);
    const std::int64_t f = rec.c + st.fld(f_id, FD::IOFLD);
    const bool fixed = kind == JCVAF || kind == JCKEY;
    // The unit argument is 0 because read_header uses it for JDARV alone.
    const Header extent = value_extent(st, kind, f, 0, fixed, st.fld(f_id, FD::LSFLD), f);
    std::int32_t capacity = extent.capacity, used = extent.used;
    std::int64_t data = extent.data;
    // Words the field owns for its text (at least one).
    const std::int32_t field_words =
        static_cast<std::int32_t>(std::max<std::int64_t>(1, (std::max<std::int64_t>(magnitude(capacity), 1) - 1) / 4 + 1));
    std::int32_t& nchar = *g.count;
    if (!put) {
        // An empty text still reads one word, and a stored length beyond the field is cut to the
        // words the field owns.
        std::int32_t words = std::min(used > 0 ? words_for_chars(used) : 1, field_words);
        rec.check(data, data + words - 1, f_id);
        unpack_text(g.cvalue, std::span<const std::int32_t>(st.iw).subspan(static_cast<std::size_t>(data - 1),
                                                                           static_cast<std::size_t>(words)));
        // The last word can carry characters beyond the length in use: a text of 6 sits in 2
        // words, and characters 7 and 8 must be blanked for the caller.
        if (used >= 0 && static_cast<std::size_t>(used) < g.cvalue.size())
            std::fill(g.cvalue.begin() + used, g.cvalue.end(), ' ');
        nchar = used;
        return;
    }
    const std::int32_t lo = fixed ? 1 : 0;
    const std::int32_t hi = bound32(magnitude(capacity));
    if (level >= 3 && (nchar < lo || nchar > hi)) range_error(-106, nchar, lo, hi, idtab, f_id);
    // Keeps the view inside the caller's buffer at the levels where the length was not tested.
    const std::int32_t n = std::clamp(nchar, 0, static_cast<std::int32_t>(g.cvalue.size()));
    std::string_view text(g.cvalue.data(), static_cast<std::size_t>(n));
    if (kind == JCKEY) {
        // The blank buffer lets a key be longer than the caller's text: a length of 12 over a
        // buffer of 8 gives the 8 characters and 4 blanks.
        std::string buf(static_cast<std::size_t>(kJMXCKY), ' ');
        services::copy_padded(buf, text);
        std::array<std::int32_t, 20> key{};
        // The local key has room for 20 words, so a wider field takes part with its first 20 only.
        const std::int32_t nw = std::min(field_words, 20);
        pack_text(std::span<std::int32_t>(key).first(static_cast<std::size_t>(nw)),
                  std::string_view(buf).substr(0, static_cast<std::size_t>(std::clamp(nchar, 0, kJMXCKY))));
        // Must come before put_key, which reads and writes the words without a check of its own.
        rec.check(f, f + nw - 1, f_id);
        put_key(st, idtab, iarec, f_id, f, std::span<const std::int32_t>(key).first(static_cast<std::size_t>(nw)));
        return;
    }
    if (!fixed) st.w(f + 1) = nchar;
    // The limit to the field's own words matters because Record::check would let an overlong text
    // run into the next field of the same record.
    const std::int32_t words = std::min(nchar > 0 ? words_for_chars(nchar) : 1, field_words);
    rec.check(data, data + words - 1, f_id);
    pack_text(std::span<std::int32_t>(st.iw).subspan(static_cast<std::size_t>(data - 1), static_cast<std::size_t>(words)),
              text);
}

// Moves an array of texts. In the record each text has a slot of whole words, in the caller's
// array entry_length characters; the two strides are independent. With LSFLD 10 a slot is 3 words,
// so the third text starts 6 words after the first.
void access_texts(RqCommon& st, const FieldArg& g, bool put, std::int32_t idtab, const Record& rec,
                  std::int32_t level) {
    const std::int32_t f_id = g.idfld;
    const std::int32_t kind = st.fld(f_id, FD::KDFLD);
    const std::int64_t f = rec.c + st.fld(f_id, FD::IOFLD);
    const std::int32_t lsfld = st.fld(f_id, FD::LSFLD);
    const std::int32_t slot = words_for_chars(std::max(lsfld, 1));
    const Header extent = value_extent(st, kind, f, 0, kind == JCAFF, st.fld(f_id, FD::LAFLD), f);
    std::int32_t capacity = extent.capacity, used = extent.used;
    std::int64_t data = extent.data;
    // At least 1, as it is the divisor of the next step. A remainder shorter than an entry is not
    // counted: 25 characters in entries of 10 are 2 entries.
    const std::int32_t entry = std::max(g.carray.entry_length, 1);
    const auto entries = static_cast<std::int64_t>(g.carray.text.size() / static_cast<std::size_t>(entry));
    std::int32_t& nval = *g.count;
    if (!put) {
        const std::int64_t n = std::min<std::int64_t>({g.ndim, std::min<std::int64_t>(used, magnitude(capacity)), entries});
        // One check covers the whole loop below.
        if (n > 0) rec.check(data, data + n * slot - 1, f_id);
        for (std::int64_t i = 0; i < n; ++i)
            unpack_text(g.carray.text.subspan(static_cast<std::size_t>(i * entry), static_cast<std::size_t>(entry)),
                        std::span<const std::int32_t>(st.iw).subspan(static_cast<std::size_t>(data - 1 + i * slot),
                                                                     static_cast<std::size_t>(slot)));
        *g.ncent = lsfld;
        nval = used;
        return;
    }
    std::int32_t& ncent = *g.ncent;
    if (level >= 3) {
        if (ncent < 1 || ncent > lsfld) range_error(-106, ncent, 1, lsfld, idtab, f_id);
        const std::int32_t lo = kind == JCAFF ? 1 : 0;
        const std::int32_t hi = bound32(magnitude(capacity));
        if (nval < lo || nval > hi) range_error(-104, nval, lo, hi, idtab, f_id);
    }
    // Only JCAVF has a header; in a JCAFF field this word belongs to the texts.
    if (kind == JCAVF) st.w(f + 1) = nval;
    // Also cut to the caller's entry length, so that a text does not take in characters of the
    // entry after it.
    const std::int32_t chars = std::clamp(std::min(ncent, lsfld), 0, entry);
    const std::int32_t words = std::min(chars > 0 ? words_for_chars(chars) : 1, slot);
    const std::int64_t n = std::min<std::int64_t>({g.ndim, nval, entries, magnitude(capacity)});
    // The last slot counts only with the words written: 4 texts in slots of 3 words, 2 of them
    // used, reach from data to data + 10.
    if (n > 0) rec.check(data, data + (n - 1) * slot + words - 1, f_id);
    for (std::int64_t i = 0; i < n; ++i) {
        std::string_view t(g.carray.text.data() + i * entry, static_cast<std::size_t>(chars));
        pack_text(std::span<std::int32_t>(st.iw).subspan(static_cast<std::size_t>(data - 1 + i * slot),
                                                         static_cast<std::size_t>(words)),
                  t);
    }
}

}  // namespace

namespace storage {

std::span<const RqEntryRow> entry_table() { return kEntryTable; }

// The numbers returned must be those used in the entry rows, since level 5 of RQXXXX compares the
// two. Kinds of the JI and JA families share numbers 1 to 3; a kind outside the list gives 0.
std::int32_t argument_kind_of(std::int32_t field_kind) {
    switch (field_kind) {
        case JIVAR: case JIKEY: case JAVAR: case JAKEY: return 1;
        case JIARF: case JIARV: case JIAKY: case JIAK2: case JAARF: case JAARV: case JAAKY: case JAAK2: return 2;
        case JIARD: case JAARD: return 3;
        case JRVAR: return 4;
        case JRARF: case JRARV: return 5;
        case JRARD: return 6;
        case JDVAR: return 7;
        case JDARF: case JDARV: return 8;
        case JDARD: return 9;
        case JCVAF: case JCVAV: case JCKEY: return 10;
        case JCAFF: case JCAVF: return 11;
        default: return 0;
    }
}

}  // namespace storage

// Carries out each of the field entries: tests the call as far as the checking level asks, brings
// in the record's page, proves the record's length, then moves the groups one by one in the
// entry's order.
void RQXXXX(std::int32_t ENTRY, std::int32_t JXXX, std::int32_t IDTAB, std::int32_t IAREC,
            std::span<const FieldArg> GROUPS) {
    auto& st = rq_common();
    if (ENTRY < 1 || ENTRY > 73) rq_fatal(-2, "RQXXXX");
    const RqEntryRow& row = kEntryTable[ENTRY - 1];
    // The loops below read the groups and the row's kinds side by side, so their counts must
    // agree.
    if (static_cast<std::int32_t>(GROUPS.size()) != row.fields) rq_fatal(-2, "RQXXXX");
    const std::int32_t level = st.cw(kICHCK);
    std::int32_t ierr = 0;
    switch (level) {
        case 1: break;
        case 2: case 3: RQICAD(IDTAB, IAREC, ierr); break;
        case 4:
            st.rca(IDTAB, RC::NAREC) = count_up(st.rca(IDTAB, RC::NAREC));
            RQICAD(IDTAB, IAREC, ierr);
            break;
        // Tests every group before the page is asked for, so at this level a wrong third field
        // stops the call before the first two have been stored. At lower levels the groups are
        // tested only as they are reached.
        case 5: {
            if (JXXX != JPUT && JXXX != JGET) rq_fatal(-102, "RQXXXX", {ENTRY, JXXX});
            RQICTB(1, IDTAB, ierr);
            const std::int32_t mxfld = st.area(kAreaMXFLD);
            for (std::int32_t j = 0; j < row.fields; ++j) {
                const std::int32_t f = GROUPS[static_cast<std::size_t>(j)].idfld;
                // A group without a field is passed over, and the caller's variables for it keep
                // their values.
                if (f == JNONE) continue;
                if (f < 1 || f > mxfld) rq_fatal(-41, "RQXXXX", {f, mxfld});
                const std::int32_t kind = st.fld(f, FD::KDFLD);
                if (kind < JIVAR || kind > JCKEY) rq_fatal(-42, "RQXXXX", {f});
                if (argument_kind_of(kind) != row.kinds[j]) rq_fatal(-103, "RQXXXX", {ENTRY, f});
                if (st.fld(f, FD::IDTBF) != IDTAB) rq_fatal(-84, "RQXXXX", {f, IDTAB});
            }
            st.rca(IDTAB, RC::NAREC) = count_up(st.rca(IDTAB, RC::NAREC));
            RQICAD(IDTAB, IAREC, ierr);
            break;
        }
        default: rq_fatal(-2, "RQXXXX");
    }
    const bool put = JXXX == JPUT;
    const std::int32_t c = word_of(IAREC);
    // Has to precede every read of the record's words, including its length; a put asks with JPDT
    // in place of JPT.
    RQPAGE(put ? JPDT : JPT, IAREC);
    if (put) note_table_change(IDTAB);
    // The parts of the test below depend on their order: the tail word is read only after the
    // length is known to end inside the work area. With c = 101 and n = 20, word 120 must equal
    // word 101. The least length, 6, leaves no data words.
    const Record rec{c, st.w(c + 4), IAREC, IDTAB};
    // The record's own length must keep it inside the work area and end at its tail.
    if (rec.n < 6 || std::int64_t{c} + rec.n - 1 > st.cw(kSIZIA) || st.w(std::int64_t{c} + rec.n - 1) != st.w(c))
        rq_damaged("RQXXXX", rec.n, IAREC);
    const std::int32_t mxfld = st.area(kAreaMXFLD);
    for (std::int32_t j = 0; j < row.fields; ++j) {
        const FieldArg& g = GROUPS[static_cast<std::size_t>(j)];
        if (g.idfld == JNONE) continue;
        // Compares the argument passed with the entry's row at every level; whether the field's
        // own kind suits the entry is tested at level 5 alone.
        if (g.kind != row.kinds[j]) rq_fatal(-2, "RQXXXX");
        // A field id outside the schema cannot be read even unchecked.
        if (g.idfld < 1 || g.idfld > mxfld) rq_fatal(-41, "RQXXXX", {g.idfld, mxfld});
        const std::int32_t kind = st.fld(g.idfld, FD::KDFLD);
        const std::int64_t f = std::int64_t{c} + st.fld(g.idfld, FD::IOFLD);
        switch (g.kind) {
            case kArgI:
                rec.check(f, f, g.idfld);
                if (!put) {
                    *g.ivalue = st.w(f);
                } else if ((kind == JIKEY || kind == JAKEY)) {
                    // A key of one word goes through put_key like the longer ones, so that an
                    // index in use follows the change.
                    const std::int32_t key[1] = {*g.ivalue};
                    put_key(st, IDTAB, IAREC, g.idfld, f, key);
                } else {
                    st.w(f) = *g.ivalue;
                }
                break;
            case kArgR:
                rec.check(f, f, g.idfld);
                if (put) st.set_real(f, *g.rvalue);
                else *g.rvalue = st.real(f);
                break;
            case kArgD: {
                // The same unit arithmetic as in access_array: the double takes words 2u-1 and 2u,
                // and both are checked.
                const std::int64_t u = (std::int64_t{c} - 1) / 2 + st.fld(g.idfld, FD::IOFLD) + 1;
                rec.check(2 * u - 1, 2 * u, g.idfld);
                if (put) st.set_dbl(u, *g.dvalue);
                else *g.dvalue = st.dbl(u);
                break;
            }
            case kArgIA: case kArgRA: case kArgDA: access_array(st, g, put, IDTAB, IAREC, rec, level); break;
            case kArgC: access_text(st, g, put, IDTAB, IAREC, rec, level); break;
            case kArgCA: access_texts(st, g, put, IDTAB, rec, level); break;
            default: rq_fatal(-2, "RQXXXX");
        }
    }
}

// Defines one public entry: it packs its arguments into groups that live for the length of the
// call and passes its number. The table rows come from the same list, so the number, the group
// count and the kinds agree with the row that RQXXXX looks up.
#define RQ_DEFINE_ENTRY(name, num, cnt, ...)                                                   \
    void name(std::int32_t JXXX, std::int32_t IDTAB, std::int32_t IAREC, RQ_MAP##cnt(RQ_P, __VA_ARGS__)) { \
        const storage::FieldArg groups[] = {RQ_MAP##cnt(RQ_A, __VA_ARGS__)};                   \
        RQXXXX(num, JXXX, IDTAB, IAREC, groups);                                               \
    }
RQ_FIELD_ENTRIES(RQ_DEFINE_ENTRY)
#undef RQ_DEFINE_ENTRY
