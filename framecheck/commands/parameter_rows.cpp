// framecheck/commands/parameter_rows.cpp
//
// The plain rows of the code-check parameter groups.
#include "framecheck/commands/parameter_rows.hpp"

#include <algorithm>
#include <charconv>
#include <vector>

#include "services/utility/text_trim.hpp"

namespace framecheck_commands {
namespace {

// Degrees and radians as the groups convert them.
constexpr float kPi = 3.1415927f;

// Calls each(left, right) for the "left:right" entries of a table; stops when it
// answers true.
template <class Each>
void entries(std::string_view table, Each each) {
    // Entries are separated by '|', and the text after the last bar is still visited before the
    // loop returns.
    while (!table.empty()) {
        const std::size_t bar = table.find('|');
        const std::string_view entry = table.substr(0, bar);
        // The split is at the last colon, so the left side may itself contain colons: "A:B:3"
        // gives "A:B" and "3". An entry without a colon is passed over.
        const std::size_t colon = entry.rfind(':');
        if (colon != std::string_view::npos && each(entry.substr(0, colon), entry.substr(colon + 1))) return;
        if (bar == std::string_view::npos) return;
        table.remove_prefix(bar + 1);
    }
}

// Text that does not start with a number gives 0, as the parse result is not checked.
std::int32_t number(std::string_view text) {
    std::int32_t v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

}  // namespace

// The first matching entry wins, so "*" has to come last: with "1:YES|*:NO", code 1 gives "YES"
// and code 5 gives "NO". Without a match the text is empty.
std::string shown_text(std::string_view table, std::int32_t code) {
    std::string out;
    entries(table, [&](std::string_view left, std::string_view right) {
        if (left != "*" && number(left) != code) return false;
        out = right;
        return true;
    });
    return out;
}

// The reverse lookup, again with the first match winning. A left side ending in '*' matches by
// prefix, so "AB*:2" turns "ABC" into 2. Without a match the caller's code stays untouched.
bool taken_code(std::string_view table, std::string_view text, std::int32_t& code) {
    const std::string_view t = services::trim_trailing(text);
    bool found = false;
    entries(table, [&](std::string_view left, std::string_view right) {
        bool match = false;
        if (left == "*") match = true;
        else if (left.ends_with('*')) match = t.starts_with(left.substr(0, left.size() - 1));
        else match = t == left;
        if (match) {
            code = number(right);
            found = true;
        }
        return match;
    });
    return found;
}

void show_rows(std::span<const Row> rows, Exchanges& exchanges) {
    for (const Row& r : rows) {
        switch (r.kind) {
            case RowKind::Real: exchanges.put_real(r.field, setting_real(r.key)); break;
            case RowKind::Degrees: exchanges.put_real(r.field, setting_real(r.key) * 180.0f / kPi); break;
            case RowKind::Integer: exchanges.put_integer(r.field, setting_integer(r.key)); break;
            case RowKind::Switch: exchanges.put_logical(r.field, setting_integer(r.key) != 0); break;
            case RowKind::Choice: exchanges.put_alternative(r.field, shown_text(r.shown, setting_integer(r.key))); break;
            case RowKind::Position: {
                const std::vector<float> values = setting_reals(r.key, r.length);
                // Positions count from 1, so position 1 reads values[0]; a position of 0 would
                // index outside the array.
                exchanges.put_real(r.field, values[static_cast<std::size_t>(r.position - 1)]);
                break;
            }
        }
    }
}

// A field that the exchanges do not deliver stores nothing, so its setting is left alone. Single
// values are stored row by row, array elements only after the last row.
void take_rows(std::span<const Row> rows, Exchanges& exchanges, Stores& stores) {
    struct Array {
        std::string_view key;
        std::vector<float> values;
        bool taken = false;
    };
    std::vector<Array> arrays;
    for (const Row& r : rows) {
        const std::string_view key = r.stored_as.empty() ? r.key : r.stored_as;
        float real = 0.0f;
        std::int32_t integer = 0;
        bool on = false;
        std::string text;
        switch (r.kind) {
            case RowKind::Real:
                if (exchanges.real(r.field, real)) stores.real(key, real);
                break;
            case RowKind::Degrees:
                // Inverse of the conversion in show_rows: 180 on the dialog is stored as about
                // 3.14159.
                if (exchanges.real(r.field, real)) stores.real(key, real * kPi / 180.0f);
                break;
            case RowKind::Integer:
                if (exchanges.integer(r.field, integer)) stores.integer(key, integer);
                break;
            case RowKind::Switch:
                if (exchanges.logical(r.field, on)) stores.integer(key, on ? 1 : 0);
                break;
            case RowKind::Choice:
                // Text that matches no table entry is not stored.
                if (exchanges.text(r.field, 30, text) && taken_code(r.taken, text, integer))
                    stores.integer(key, integer);
                break;
            case RowKind::Position: {
                auto a = std::find_if(arrays.begin(), arrays.end(), [&](const Array& x) { return x.key == r.key; });
                // The first row of an array loads its current values, and later rows with the same
                // key change that copy. With rows for positions 1 and 3 of three, element 2 goes
                // back as it was read.
                if (a == arrays.end()) a = arrays.insert(arrays.end(), {r.key, setting_reals(r.key, r.length)});
                if (exchanges.real(r.field, real)) {
                    a->values[static_cast<std::size_t>(r.position - 1)] = real;
                    a->taken = true;
                }
                break;
            }
        }
    }
    // One store per array carries all its changed elements together; an array with no field taken
    // is not written.
    for (Array& a : arrays)
        if (a.taken) stores.reals(a.key, std::move(a.values));
}

}  // namespace framecheck_commands
