// response/stores/store_support.cpp
//
// The shared access of the response stores to dynamic arrays, texts, tolerances and
// entry lists.
#include "response/stores/store_support.hpp"

#include <algorithm>
#include <cmath>

#include "numerics/matrix_routines.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/variables/named_variables.hpp"

namespace response {

namespace {
// Capacity of the address lists as the stores read them.
constexpr std::int32_t kAddressCapacity = 10000;
}  // namespace

// Turns the storage kernel's array, text and record calls into vectors, strings and record numbers
// for the response stores. stored_count limits the reads and selects the write operation, and
// name_key gives names and texts their fixed width before they are searched or stored. An entry is
// one position across parallel lists, so the usual path is to read the lists of a control record,
// search them, and append when the search gives -1. Directions are degrees in memory and radians
// in storage. Lookups and creations that yield no record return 0.
std::int32_t stored_count(std::int32_t table, std::int32_t record, std::int32_t field) {
    // A failed lookup gives record 0, which can be passed on here and simply counts as an empty
    // field; the kernel is not called.
    if (table <= 0 || record <= 0 || field <= 0) return 0;
    std::int32_t laalc = 0, lause = 0, lsalc = 0, lsuse = 0;
    DEVLKP(table, record, field, laalc, lause, lsalc, lsuse);
    // A negative count is taken as empty, because the readers cast the result to an unsigned size.
    return std::max(lause, 0);
}

std::vector<float> read_reals(std::int32_t table, std::int32_t record, std::int32_t field, std::int32_t capacity) {
    // The smaller of stored and wanted counts: 12 stored with capacity 10 reads 10, and a negative
    // capacity reads none.
    const std::int32_t n = std::min(stored_count(table, record, field), std::max(capacity, 0));
    std::vector<float> v(static_cast<std::size_t>(n));
    if (n == 0) return v;
    std::int32_t got = n;
    DEDYAR(JGET, table, record, field, 1, got, v);
    // The count left by the call is clamped first, so a value above n cannot lengthen the result
    // with zeros and a negative one cannot wrap in the cast.
    v.resize(static_cast<std::size_t>(std::clamp(got, 0, n)));
    return v;
}

std::vector<std::int32_t> read_integers(std::int32_t table, std::int32_t record, std::int32_t field,
                                        std::int32_t capacity) {
    const std::int32_t n = std::min(stored_count(table, record, field), std::max(capacity, 0));
    std::vector<std::int32_t> v(static_cast<std::size_t>(n));
    if (n == 0) return v;
    std::int32_t got = n;
    DEDYIA(JGET, table, record, field, 1, got, v);
    v.resize(static_cast<std::size_t>(std::clamp(got, 0, n)));
    return v;
}

std::vector<std::string> read_texts(std::int32_t table, std::int32_t record, std::int32_t field,
                                    std::int32_t capacity, std::int32_t length) {
    const std::int32_t n = std::min(stored_count(table, record, field), std::max(capacity, 0));
    std::vector<std::string> out;
    // A length below 1 would give entries without characters, so it ends here before the buffer is
    // sized.
    if (n == 0 || length < 1) return out;
    // All entries share one flat buffer. With length 8, entry 2 occupies characters 16 to 23, and
    // each entry keeps its trailing blanks.
    std::string all(static_cast<std::size_t>(n) * static_cast<std::size_t>(length), ' ');
    std::int32_t got = n;
    DEDYAC(JGET, table, record, field, 1, got, storage::TextArray{all, length});
    got = std::clamp(got, 0, n);
    for (std::int32_t i = 0; i < got; ++i)
        out.push_back(all.substr(static_cast<std::size_t>(i) * static_cast<std::size_t>(length),
                                 static_cast<std::size_t>(length)));
    return out;
}

namespace {
// Writes the values from position 1 (stored ones replaced, an empty list releasing
// them), or appends them after the stored ones; one slice call.
template <typename T, typename Slice>
void put_values(std::int32_t table, std::int32_t record, std::int32_t field, std::span<const T> values, Slice slice,
                bool append) {
    std::int32_t operation = JAPP;
    if (!append) {
        // The operation depends on what is stored before the write: existing values need the
        // replace code, a field without values needs JPUT.
        const std::int32_t stored = stored_count(table, record, field);
        if (values.empty() && stored > 0) DEDYRL(table, record, field);
        operation = stored > 0 ? kReplaceValues : JPUT;
    }
    // This follows the release above, so an empty write has already cleared the field, while an
    // empty append leaves it untouched.
    if (values.empty()) return;
    // The slice routine takes a writable span, so it works on a copy and the caller's values stay
    // constant.
    std::vector<T> copy(values.begin(), values.end());
    std::int32_t n = static_cast<std::int32_t>(copy.size());
    // An append takes no position: the values go after the stored ones.
    slice(operation, table, record, field, 1, n, std::span<T>(copy));
}
}  // namespace

void write_reals(std::int32_t table, std::int32_t record, std::int32_t field, std::span<const float> values) {
    put_values<float>(table, record, field, values, DEDYAR, false);
}

void write_integers(std::int32_t table, std::int32_t record, std::int32_t field,
                    std::span<const std::int32_t> values) {
    put_values<std::int32_t>(table, record, field, values, DEDYIA, false);
}

void append_reals(std::int32_t table, std::int32_t record, std::int32_t field, std::span<const float> values) {
    put_values<float>(table, record, field, values, DEDYAR, true);
}

void append_integers(std::int32_t table, std::int32_t record, std::int32_t field,
                     std::span<const std::int32_t> values) {
    put_values<std::int32_t>(table, record, field, values, DEDYIA, true);
}

void append_real(std::int32_t table, std::int32_t record, std::int32_t field, float value) {
    const float v[1] = {value};
    append_reals(table, record, field, v);
}

void append_integer(std::int32_t table, std::int32_t record, std::int32_t field, std::int32_t value) {
    const std::int32_t v[1] = {value};
    append_integers(table, record, field, v);
}

void append_text(std::int32_t table, std::int32_t record, std::int32_t field, std::string_view text,
                 std::int32_t length) {
    // At least one character is stored, so a length of 0 gives a text of one blank.
    std::string v = name_key(text, static_cast<std::size_t>(std::max(length, 1)));
    std::int32_t n = 1;
    // The position handed over is the one after the last stored text: with 3 stored it is 4.
    DEDYAC(JAPP, table, record, field, stored_count(table, record, field) + 1, n,
           storage::TextArray{v, static_cast<std::int32_t>(v.size())});
}

std::string name_key(std::string_view name, std::size_t n) {
    // Names that agree in their first n characters give the same key: with n = 8, RESTORING
    // becomes RESTORIN, and HEAVE gets three blanks.
    std::string key(name.substr(0, std::min(name.size(), n)));
    key.resize(n, ' ');
    return key;
}

std::int32_t find_by_name(std::int32_t table, std::int32_t key_field, std::string_view name, std::int32_t length) {
    if (table <= 0 || key_field <= 0) return 0;
    std::int32_t pos = 0, record = JNOADR;
    RQFNDC(table, key_field, name_key(name, static_cast<std::size_t>(length)), pos, record);
    // Any non-positive record, the JNOADR starting value included, becomes 0, so callers need only
    // one test.
    return record > 0 ? record : 0;
}

std::int32_t create_named(std::int32_t table, std::int32_t key_field, std::string_view name, std::int32_t length) {
    std::int32_t record = JNOADR, status = 0;
    // No search for an existing record of this name is made; a caller that needs unique names must
    // call find_by_name first.
    DEVFND(table, record, status);
    if (status != 0 || record <= 0) return 0;
    std::string key = name_key(name, static_cast<std::size_t>(length));
    std::int32_t nchar = length;
    RQXC1(JPUT, table, record, key_field, key, nchar);
    return record;
}

void put_text(std::int32_t table, std::int32_t record, std::int32_t field, std::string_view text,
              std::int32_t length) {
    // Padding to the full length overwrites the tail of a longer text stored earlier. The length
    // must not be negative, as it is cast to an unsigned size.
    std::string v = name_key(text, static_cast<std::size_t>(length));
    std::int32_t nchar = length;
    RQXC1(JPUT, table, record, field, v, nchar);
}

void get_text(std::int32_t table, std::int32_t record, std::int32_t field, std::span<char> text) {
    // Blanking comes first, so the buffer has defined contents even if the read delivers nothing.
    services::blank(text);
    std::int32_t nchar = static_cast<std::int32_t>(text.size());
    if (nchar > 0) RQXC1(JGET, table, record, field, text, nchar);
}

void put_lines(std::int32_t table, std::int32_t record, std::int32_t field, std::string_view lines,
               std::int32_t count, std::int32_t length) {
    // The block is padded as a whole: 3 lines of 72 make 216 characters, and lines not supplied
    // are stored blank.
    std::string v = name_key(lines, static_cast<std::size_t>(count) * static_cast<std::size_t>(length));
    std::int32_t nval = count, ncent = length;
    RQXCA1(JPUT, table, record, field, storage::TextArray{v, length}, count, nval, ncent);
}

void get_lines(std::int32_t table, std::int32_t record, std::int32_t field, std::span<char> lines,
               std::int32_t count, std::int32_t length) {
    services::blank(lines);
    // The read needs room for every line, so it goes to a local block; a shorter caller's buffer
    // then receives only what fits, and a longer one keeps blanks at its end.
    std::string v(static_cast<std::size_t>(count) * static_cast<std::size_t>(length), ' ');
    std::int32_t nval = count, ncent = length;
    RQXCA1(JGET, table, record, field, storage::TextArray{v, length}, count, nval, ncent);
    std::copy_n(v.begin(), std::min(v.size(), lines.size()), lines.begin());
}

MatchTolerances match_tolerances() {
    MatchTolerances t;
    HXGERC("TOLER DIR DEG", t.direction);
    HXGERC("TOLER FROUDE", t.froude);
    return t;
}

float frequency_tolerance() {
    float t = 0.001f;
    HXGERC("TOLERANCE FR", t);
    return t;
}

EntryLists read_entry_lists(const EntryFields& f, std::int32_t record, std::int32_t froude_capacity,
                            bool count_by_froude) {
    EntryLists lists;
    for (const std::int32_t d : f.directions) {
        std::vector<float> deg = read_reals(f.table, record, d, kMaxEntries);
        if (!deg.empty()) VSCALR(static_cast<std::int32_t>(deg.size()), kRadiansToDegrees, deg, 1);
        // A list is added even when empty, so that list d always belongs to direction field d, the
        // pairing match_entry compares by.
        lists.directions.push_back(std::move(deg));
    }
    lists.froude = read_reals(f.table, record, f.froude, froude_capacity);
    lists.addresses = read_integers(f.table, record, f.addresses, kAddressCapacity);
    std::size_t n = count_by_froude ? lists.froude.size() : lists.addresses.size();
    // An entry is searched only where every parallel list holds it.
    n = std::min({n, lists.froude.size(), lists.addresses.size()});
    // The shortest list decides: with 5 addresses, 5 directions and 4 Froude numbers the count is
    // 4, and match_entry can index every list without a check.
    for (const auto& d : lists.directions) n = std::min(n, d.size());
    lists.count = static_cast<std::int32_t>(n);
    return lists;
}

std::int32_t match_entry(const EntryLists& lists, std::span<const float> directions, float froude,
                         const MatchTolerances& tol) {
    // The first entry within tolerance wins, not the nearest one, so the stored order matters.
    for (std::int32_t i = 0; i < lists.count; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        // The limit itself still matches. A NaN on either side fails the comparison and so never
        // matches.
        bool ok = tol.froude >= std::fabs(froude - lists.froude[k]);
        // Differences are taken as they stand, without wrapping at a full circle: 0 and 360
        // degrees are different directions. Only directions present on both sides are compared.
        for (std::size_t d = 0; ok && d < lists.directions.size() && d < directions.size(); ++d)
            ok = tol.direction >= std::fabs(directions[d] - lists.directions[d][k]);
        if (ok) return i;
    }
    return -1;
}

std::int32_t new_entry_record(std::int32_t entries, std::int32_t data_table) {
    // The limit is tested before a record is requested, so a full control record leaves no unused
    // data record behind. 359 entries still allow one more, 360 do not.
    if (entries >= kMaxEntries) return 0;
    std::int32_t data = JNOADR, status = 0;
    DEVFND(data_table, data, status);
    return status != 0 || data <= 0 ? 0 : data;
}

std::int32_t append_entry(const EntryFields& f, std::int32_t record, const EntryLists& lists,
                          std::int32_t data_table, std::span<const float> directions, float froude) {
    // The stored addresses are counted here, not lists.count. The lists are not updated by the
    // append, so read them again before another search or append.
    const std::int32_t data = new_entry_record(static_cast<std::int32_t>(lists.addresses.size()), data_table);
    if (data == 0) return 0;
    // The caller must give one value per direction field; a list left out would fall behind and
    // hold down the searchable count. 90 degrees is stored as about 1.5708.
    for (std::size_t d = 0; d < f.directions.size() && d < directions.size(); ++d)
        append_real(f.table, record, f.directions[d], directions[d] * kDegreesToRadians);
    append_real(f.table, record, f.froude, froude);
    append_integer(f.table, record, f.addresses, data);
    return data;
}

void report_entries_full(std::string_view kind, std::string_view name) {
    MSGPUT(kind);
    MSGADD(1, services::trim_trailing(name));
    // The number in this text is written out and must be changed together with kMaxEntries.
    MSGADD(1, "holds 360 entries of wave direction and Froude number;");
    MSGPUT("no further entry can be stored. Nothing is stored.");
    MSGUSE(2);
}

}  // namespace response
