// response/commands/dialog_access.cpp
//
// The dialog values of the response commands.
#include "response/commands/dialog_access.hpp"

#include <algorithm>
#include <cctype>

#include "services/utility/text_trim.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace response::dialog {

namespace {
// Wraps the toolkit's value routines so that the commands see a plain true or false instead of
// status codes. Readers size and preset the caller's buffer before the exchange, and the list
// readers then cut it down to the number of values received. Status 1, a value that is absent, is
// singled out: lists and optional texts turn it into success, while the other readers fail on it.
// Nothing is remembered between calls here.
constexpr std::int32_t kAbsent = 1;

// The string's size is the only length the toolkit is given, so it must be set before the call. An
// accepted absence blanks the string again, so the caller gets exactly the asked number of blanks
// whatever the call left in it.
bool read_text(std::string_view key, std::size_t length, std::string& out, bool absent_blank) {
    out.assign(length, ' ');
    std::int32_t status = 0;
    XSGTXT(key, out, status);
    if (status == kAbsent && absent_blank) {
        out.assign(length, ' ');
        return true;
    }
    return status == 0;
}
}  // namespace

bool text(std::string_view key, std::size_t length, std::string& out) { return read_text(key, length, out, false); }

bool optional_text(std::string_view key, std::size_t length, std::string& out) {
    return read_text(key, length, out, true);
}

// An absent number is a failure here like any other nonzero status, so callers should use out only
// after a true answer.
bool real(std::string_view key, float& out) {
    std::int32_t status = 0;
    XSGREA(key, out, status);
    return status == 0;
}

bool integer(std::string_view key, std::int32_t& out) {
    std::int32_t status = 0;
    XSGINT(key, out, status);
    return status == 0;
}

// The vector is first made as long as the capacity, because the toolkit writes into existing
// elements. With capacity 5 and three values received, five zeros are prepared and the result is
// cut to 3.
bool reals(std::string_view key, std::int32_t capacity, std::vector<float>& out) {
    out.assign(static_cast<std::size_t>(std::max(capacity, 0)), 0.0f);
    std::int32_t n = 0, status = 0;
    XSGRVC(key, out, capacity, n, status);
    // Has to precede the resize and the return: it makes a missing list an empty one and a
    // success.
    if (status == kAbsent) n = 0, status = 0;
    out.resize(static_cast<std::size_t>(std::clamp(n, 0, capacity)));
    return status == 0;
}

bool integers(std::string_view key, std::int32_t capacity, std::vector<std::int32_t>& out) {
    out.assign(static_cast<std::size_t>(std::max(capacity, 0)), 0);
    std::int32_t n = 0, status = 0;
    XSGIVC(key, out, capacity, n, status);
    if (status == kAbsent) n = 0, status = 0;
    // The clamp keeps a count beyond the capacity from growing the vector with values that were
    // never read.
    out.resize(static_cast<std::size_t>(std::clamp(n, 0, capacity)));
    return status == 0;
}

// The toolkit's walk of a dialog leaves the validation state of each item that has an
// identifier under "UxValidate_" and the identifier, also of items without a value.
bool has(std::string_view key) {
    // For "Name" this looks up "Name" and then "UxValidate_Name". The second lookup finds a field
    // that is still empty, which PCDELF relies on when choosing between "Name" and "Numb".
    return XSTSTF("IDENT", key) != 0 || XSTSTF("IDENT", "UxValidate_" + std::string(key)) != 0;
}

// Each element is preset to its full width in blanks, since no separate text length is passed to
// the toolkit.
bool texts(std::string_view key, std::int32_t capacity, std::size_t length, std::vector<std::string>& out) {
    out.assign(static_cast<std::size_t>(std::max(capacity, 0)), std::string(length, ' '));
    std::int32_t n = 0, status = 0;
    XSGTVC(key, out, capacity, n, status);
    if (status == kAbsent) n = 0, status = 0;
    out.resize(static_cast<std::size_t>(std::clamp(n, 0, capacity)));
    return status == 0;
}

// Trailing blanks are cut first, so a padded text from a reader or a setting can be passed as it
// is.
bool put_text(std::string_view key, std::string_view value) {
    std::int32_t status = 0;
    XSPTXT(key, services::trim_trailing(value), status);
    return status == 0;
}

bool put_real(std::string_view key, float value) {
    std::int32_t status = 0;
    XSPREA(key, value, status);
    return status == 0;
}

// The count handed back in nout is not examined; the answer rests on the status alone.
bool put_reals(std::string_view key, std::span<const float> values) {
    std::int32_t status = 0, nout = 0;
    XSPRVC(key, values, static_cast<std::int32_t>(values.size()), nout, status);
    return status == 0;
}

bool put_integers(std::string_view key, std::span<const std::int32_t> values) {
    std::int32_t status = 0, nout = 0;
    XSPIVC(key, values, static_cast<std::int32_t>(values.size()), nout, status);
    return status == 0;
}

// Unlike put_text, the elements are passed on untrimmed, with whatever padding they carry.
bool put_texts(std::string_view key, std::span<const std::string> values) {
    std::int32_t status = 0, nout = 0;
    XSAPST(key, values, static_cast<std::int32_t>(values.size()), nout, status);
    return status == 0;
}

// There is no rollback: if the second of three keys is refused, the first stays cleared and the
// third is not tried.
bool clear(std::initializer_list<std::string_view> keys) {
    for (const std::string_view k : keys) {
        std::int32_t status = 0;
        XSPTVL(k, status);
        if (status != 0) return false;
    }
    return true;
}

bool validate(std::string_view key, std::int32_t state) {
    std::int32_t status = 0;
    XSPAPV(key, state, status);
    return status == 0;
}

// The names are copied into strings because the toolkit routine takes those, not views. An empty
// list skips its call, and a failure in setting leaves the second list unprocessed.
bool app_states(std::initializer_list<std::string_view> set, std::initializer_list<std::string_view> cleared) {
    std::int32_t status = 0, nout = 0;
    const std::vector<std::string> on(set.begin(), set.end()), off(cleared.begin(), cleared.end());
    if (!on.empty()) XSAPST("SetAppState", on, static_cast<std::int32_t>(on.size()), nout, status);
    if (status == 0 && !off.empty()) XSAPST("ClrAppState", off, static_cast<std::int32_t>(off.size()), nout, status);
    return status == 0;
}

// For the text "TZ  " and the list "Hs", "Tz" the answer is 2. Only the text is trimmed, so a list
// item with trailing blanks would never match; among equal items the first counts.
std::int32_t position(std::string_view text, std::initializer_list<std::string_view> list) {
    const std::string_view t = services::trim_trailing(text);
    std::int32_t k = 0;
    for (const std::string_view item : list) {
        ++k;
        // Equal lengths are required before the comparison, which reads as many characters of the
        // text as the item has.
        if (item.size() != t.size()) continue;
        if (std::equal(item.begin(), item.end(), t.begin(), [](char a, char b) {
                // The cast is needed because toupper is undefined for negative values, which a
                // plain char above 127 can have.
                return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
            }))
            return k;
    }
    return 0;
}

}  // namespace response::dialog
