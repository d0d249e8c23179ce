// services/utility/text_routines.cpp
//
// The text-handling routines: measuring, case and justification, keyword search,
// items and wildcards, assembling lines, numbers to text and text to numbers.
#include "services/utility/text_routines.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/edits/fortran_edits.hpp"
#include "services/environment/system_services.hpp"
#include "services/utility/text_trim.hpp"

namespace {

// Only the 26 ASCII letters change, whatever the locale; bytes above 127 pass through as they are.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool is_blank(char c) { return c == ' ' || c == '\0'; }

// A negative count becomes 0; cast directly to an unsigned type it would turn into a huge one.
std::size_t clamp_count(std::int32_t n) { return static_cast<std::size_t>(std::max(n, 0)); }

// Writes chunk into text from index at on (cut at the text's end).
void write_from(std::span<char> text, std::size_t at, std::string_view chunk) {
    // A start at or behind the end of the text writes nothing, so callers need not test for it.
    for (std::size_t i = 0; i < chunk.size() && at + i < text.size(); ++i) text[at + i] = chunk[i];
}

// Blanks the text and writes the number placed by the justification's first letter.
// Returns the length: the width for "C" and "R", the number's length otherwise.
std::int32_t place_number(std::span<char> text, std::string_view number, std::string_view justification,
                          std::int32_t width) {
    const char how = justification.empty() ? 'L' : upper(justification[0]);
    services::blank(text);
    // The filled part never exceeds the text, although the length returned for "C" and "R" is the
    // width as the caller gave it.
    const auto w = static_cast<std::int32_t>(std::min<std::size_t>(clamp_count(width), text.size()));
    const auto n = static_cast<std::int32_t>(number.size());
    if (how == 'C' || how == 'R') {
        // Centring 3 characters in 10 puts (10 - 3) / 2 = 3 blanks in front and 4 behind.
        // Right-justifying 5 characters in 4 gives -1, and the field is filled with stars.
        const std::int32_t front = how == 'C' ? (w - n) / 2 : w - n;
        if (front < 0) {
            std::fill(text.begin(), text.begin() + w, '*');
        } else {
            write_from(text.first(static_cast<std::size_t>(w)), static_cast<std::size_t>(front), number);
        }
        return width;
    }
    // Left-justified numbers do not look at the width; only the end of the text cuts them, and the
    // returned length counts what was really written.
    write_from(text, 0, number);
    return static_cast<std::int32_t>(std::min(number.size(), text.size()));
}

// Removes trailing zeros of the digits behind the point (one digit stays) and the
// zero exponents.
std::string tidy_number(std::string_view edited, bool is_double) {
    std::string s(services::trim_white(edited));
    // The edited field may hold blanks behind the number; everything from the first inner blank on
    // is dropped.
    s = s.substr(0, s.find(' '));
    const std::size_t point = s.find('.');
    if (point != std::string::npos) {
        std::size_t end = point + 1;
        while (end < s.size() && s[end] >= '0' && s[end] <= '9') ++end;
        // The bound point + 2 protects the first decimal: "3.000" becomes "3.0". In "1.2500E+03"
        // the digits end at index 6 and keep falls to 4, which gives "1.25E+03" with the exponent
        // untouched.
        std::size_t keep = end;
        while (keep > point + 2 && s[keep - 1] == '0') --keep;
        s.erase(keep, end - keep);
    }
    for (std::string_view zero : {std::string_view("E+00"), std::string_view("D+00")}) {
        if (zero[0] == 'D' && !is_double) continue;
        // The exponent goes only when it ends the text, so "2.5E+00" becomes "2.5" while "2.5E+01"
        // stays.
        const std::size_t at = s.find(zero);
        if (at != std::string::npos && at + zero.size() == s.size()) s.erase(at);
    }
    return s;
}

// Numbers to text for REATXT and DBLTXT; work is 24 (single) or 30 (double).
void real_text(double value, bool is_double, std::string_view justification, std::string_view format,
               std::int32_t digits, std::span<char> text, std::int32_t width, std::int32_t& length) {
    // The work width limits the edited field whatever the size of the caller's text.
    const std::int32_t work = is_double ? 30 : 24;
    const auto declared = static_cast<std::int32_t>(text.size());
    std::string number;
    bool ok = true;
    // Only the first character of the format chooses the way: "P" in either case for the free
    // form, "(" for an edit format; anything else, an empty format included, ends in stars.
    const char kind = format.empty() ? ' ' : upper(format[0]);
    if (kind == 'P') {
        // Zero or negative digits ask for the default, 6 for single and 11 for double precision.
        std::int32_t n = digits <= 0 ? (is_double ? 11 : 6) : std::min(digits, 35);
        const double x = std::fabs(value);
        const bool negative = std::signbit(value);
        std::int32_t w = 0;
        // In exponent form the sign, the point and the exponent take their places from the field,
        // so the digits shrink to the width less 6, or less 7 for a negative value. A text of 12
        // characters leaves a negative value at most 5 digits.
        auto exponent_case = [&] {
            w = std::min(declared, work);
            n = std::min(n, w - (negative ? 7 : 6));
        };
        // Zero takes the branch without exponent. With 6 digits, 0.05 and 1234567 go to exponent
        // form, and 1234.5 does not.
        if (x > 0.0 && (x < 0.1 || x > std::pow(10.0, n))) {
            exponent_case();
        } else {
            // G editing without an exponent leaves four blanks at the end of the field. The field
            // is therefore made wider than the text by that much, and tidy_number drops the blanks
            // again.
            const std::int32_t extra = negative ? 5 : 4;
            w = std::min(declared + extra, work);
            if (n > w - extra) n = w - extra;
            // The digits may just have been reduced, so the size is tested again. For 123456 in a
            // text of 5 characters, n falls from 6 to 5, 123456 exceeds 10 to the 5th, and the
            // exponent form then leaves n = 5 - 6 = -1, which ends in stars.
            if (x > std::pow(10.0, n)) exponent_case();
        }
        if (w <= 0 || n < 0) {
            ok = false;
        } else {
            std::string edited(static_cast<std::size_t>(w), ' ');
            ok = platform::edit_g(edited, value, n);
            if (ok) number = tidy_number(edited, is_double);
        }
    } else if (kind == '(') {
        std::string out;
        // A single-precision value is handed over as float again, so that it is edited as one and
        // not as the double it was widened to.
        const platform::EditValue item = is_double ? platform::EditValue(value)
                                                   : platform::EditValue(static_cast<float>(value));
        // Stars in the edited record mean that a field was too narrow; the whole number is then
        // refused rather than shown in part.
        ok = platform::format_record(format, {item}, out) == platform::kEditOk &&
             static_cast<std::int32_t>(out.size()) <= work && out.find('*') == std::string::npos;
        if (ok) number = std::string(services::trim_white(out));
    } else {
        ok = false;
    }
    // A failure is visible only in the text, as stars over the width; no status is returned.
    if (!ok) {
        const std::size_t w = std::min<std::size_t>(clamp_count(width), text.size());
        services::blank(text);
        std::fill(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(w), '*');
        length = width;
        return;
    }
    length = place_number(text, number, justification, width);
}

// The digit test of the text-to-number reads: a digit somewhere in the trimmed text.
bool has_digit(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Text to a real of type T: status 0, -3 without a digit, or the read error number
// (the value then 0).
template <typename T>
T text_to_real(std::string_view text, std::int32_t& status) {
    const std::string_view t = services::trim_trailing(text);
    // The digit test comes before the read, so a blank text, or a word such as "NAN", gives -3 and
    // never reaches read_real.
    if (!has_digit(t)) {
        status = -3;
        return T{0};
    }
    T value{0};
    status = platform::read_real(t, 0, value);
    // After a read error the value is 0, whatever the read left in it.
    return status == 0 ? value : T{0};
}

}  // namespace

std::int32_t TXTLEN(std::string_view text) { return services::trimmed_length(text); }

std::int32_t TXTFNB(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!is_blank(text[i])) return static_cast<std::int32_t>(i + 1);
    }
    // For a text of blanks the result lies one behind the end, and for an empty text it is 1;
    // callers must compare it with the length before using it as a position.
    return static_cast<std::int32_t>(text.size() + 1);
}

void TXTADJ(std::span<char> text, std::string_view option) {
    if (text.empty()) return;
    // The second letter serves only to tell "Lower" from "Left"; the other options are known by
    // their first. An unknown option leaves the text unchanged.
    const char a = option.size() > 0 ? upper(option[0]) : ' ';
    const char b = option.size() > 1 ? upper(option[1]) : ' ';
    const std::string_view view = services::view_of(text);
    const auto last = static_cast<std::size_t>(services::trimmed_length(view));
    const auto first = static_cast<std::size_t>(TXTFNB(view) - 1);
    // The content must be a copy: view looks into the same buffer that place blanks before
    // writing. In a blank text first is the text size and last is 0, so the content is empty.
    const std::string content = first < last ? std::string(view.substr(first, last - first)) : std::string();
    auto place = [&](std::size_t front) {
        services::blank(text);
        write_from(text, front, content);
    };
    if (a == 'U') {
        for (char& c : text) c = upper(c);
    } else if (a == 'L' && b == 'O') {
        for (char& c : text) c = lower(c);
    } else if (a == 'L' && b == 'E') {
        place(0);
    } else if (a == 'R') {
        place(text.size() - content.size());
    } else if (a == 'C') {
        // With an odd number of blanks the extra one goes behind the content.
        place((text.size() - content.size()) / 2);
    } else if (a == 'I') {
        // "Initial" works on texts without lower-case letters only: "NEW YORK" becomes "New York",
        // while a text already in mixed case keeps its spelling.
        if (std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; })) return;
        for (std::size_t i = 1; i < text.size(); ++i) {
            // Only a blank starts a new word, so "NORTH-SEA" becomes "North-sea".
            if (text[i - 1] != ' ') text[i] = lower(text[i]);
        }
    }
}

namespace {

// Whether the word (trimmed) matches the item (trimmed) by TXTFND's rule: while the
// characters agree, the item matches as soon as the last character of either has
// been compared (so keyword tables may hold keywords cut to their significant
// length); at a "-" of the word the item skips to its own next "-", so that each
// "-"-separated part of the word may abbreviate the item's part.
bool abbreviates(std::string_view word, std::string_view item) {
    // The word "LO-CA" against the item "LOAD-CASE": L and O agree, then the "-" meets "A", the
    // item skips to behind its own "-", and C and A agree. The word is used up, so the item
    // matches.
    std::size_t i = 0;  // position in the word
    std::size_t j = 0;  // position in the item
    while (true) {
        const char cw = i < word.size() ? upper(word[i]) : ' ';
        const char ci = j < item.size() ? upper(item[j]) : ' ';
        if (cw == ci) {
            ++i;
            ++j;
        } else if (cw == '-') {
            std::size_t k = j;
            while (k < item.size() && item[k] != '-' && item[k] != ' ') ++k;
            // The item has no further part for the word to go on with, so "LO-CA" does not match
            // "LOAD".
            if (k >= item.size() || item[k] != '-') return false;
            i += 1;
            j = k + 1;
        } else {
            return false;
        }
        if (i >= word.size() || j >= item.size()) return true;
    }
}

template <typename Text>
std::int32_t find_word(std::string_view word, std::span<const Text> list, std::int32_t n) {
    const std::string_view w = services::trim_trailing(word);
    // The count n may exceed the list or be negative; only items that exist are looked at.
    const std::size_t count = std::min(clamp_count(n), list.size());
    std::int32_t matches = 0;
    std::int32_t found = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::string_view item = services::trim_trailing(std::string_view(list[k]));
        // Blank items are passed over but keep their number, so results still point into the
        // caller's list. A blank word finds nothing.
        if (w.empty() || item.empty()) continue;
        if (!abbreviates(w, item)) continue;
        // A matching item of the word's own length wins at once, even after other matches. In the
        // list LOADS, LOAD the word "LOAD" gives 2, whereas "LO" matches both and gives -2.
        if (item.size() == w.size()) return static_cast<std::int32_t>(k + 1);
        ++matches;
        found = static_cast<std::int32_t>(k + 1);
    }
    if (matches == 1) return found;
    return matches == 0 ? 0 : -matches;
}

}  // namespace

std::int32_t TXTFND(std::string_view word, std::span<const std::string_view> list, std::int32_t n) {
    return find_word(word, list, n);
}

std::int32_t TXTFND(std::string_view word, std::span<const std::string> list, std::int32_t n) {
    return find_word(word, list, n);
}

void TXTWRD(std::string_view text, std::int32_t n, std::string_view separator, std::span<char> item,
            std::int32_t& status) {
    services::blank(item);
    // The status stays -1 unless the item is found, which covers a blank text and an n below 1 as
    // well.
    status = -1;
    const std::string_view t = services::trim_trailing(text);
    // An empty separator would match at every place without moving on, so it is replaced by a
    // blank.
    const std::string_view sep = separator.empty() ? std::string_view(" ") : separator;
    std::size_t at = 0;
    std::int32_t number = 0;
    // Each turn first skips a run of separators, so "A,,B" with "," has two items and no empty one
    // between them.
    while (at < t.size()) {
        while (at < t.size() && t.compare(at, sep.size(), sep) == 0) at += sep.size();
        if (at >= t.size()) break;
        std::size_t end = t.find(sep, at);
        if (end == std::string_view::npos) end = t.size();
        if (++number == n) {
            services::copy_padded(item, t.substr(at, end - at));
            status = 0;
            return;
        }
        at = end;
    }
}

bool TXTSUB(std::string_view text, std::int32_t text_length, std::string_view pattern,
            std::int32_t pattern_length) {
    // Lengths beyond the text or below zero are cut to what is there, for the pattern too.
    const std::string_view t = text.substr(0, std::min(clamp_count(text_length), text.size()));
    const std::string_view p = pattern.substr(0, std::min(clamp_count(pattern_length), pattern.size()));
    std::int32_t result = 0;
    UxStrMatchF(t, p, 1, result);
    return result == 1;
}

void TXTPAD(std::span<char> text, std::int32_t nblanks, std::string_view added) {
    const std::size_t at = clamp_count(TXTLEN(services::view_of(text))) + clamp_count(nblanks);
    // Without room for even one added character the text stays untouched; otherwise the added text
    // is cut at the end.
    if (at >= text.size()) return;
    // The tail may hold NULs, which the trimmed length does not count; they become blanks before
    // the added text goes in.
    services::copy_padded(text.subspan(clamp_count(TXTLEN(services::view_of(text)))), "");
    write_from(text, at, added);
}

void TXTAPP(std::span<char> text, std::string_view mode, std::int32_t nblanks, std::string_view added,
            std::int32_t capacity, std::int32_t& new_length) {
    std::string m(services::trim_trailing(mode));
    for (char& c : m) c = upper(c);
    // With any other mode neither the text nor new_length is changed.
    if (m != "APPEND") return;
    const auto current = clamp_count(TXTLEN(services::view_of(text)));
    const std::string_view a = services::trim_trailing(added);
    const std::size_t at = current + clamp_count(nblanks);
    // The length is set before the capacity test, so the caller learns what was needed even when
    // nothing is written: "ABC" with 2 blanks and "DE" gives 7, and a capacity of 6 leaves the
    // text as it was.
    new_length = static_cast<std::int32_t>(at + a.size());
    if (new_length > capacity) return;
    for (std::size_t i = current; i < at && i < text.size(); ++i) text[i] = ' ';
    write_from(text, at, a);
}

void TXTCLR(std::span<char> text, std::int32_t& position, std::int32_t nblanks, std::string_view added,
            std::int32_t advance) {
    // The position counts the characters that stay, so it is also the index of the first one
    // blanked.
    const std::size_t from = clamp_count(position);
    if (from < text.size()) services::blank(text.subspan(from));
    write_from(text, from + clamp_count(nblanks), added);
    // The length of the added text does not count by itself; the caller passes it in advance. From
    // position 5, 1 blank and an advance of 4 lead to 10.
    position += std::max(nblanks, 0) + advance;
}

std::int32_t TXTJUS(std::span<char> text, std::int32_t nblanks, std::int32_t value) {
    const std::int32_t former = TXTLEN(services::view_of(text));
    const std::size_t at = clamp_count(former) + clamp_count(nblanks);
    if (at >= text.size()) return former;
    const std::string digits = platform::edit_i(value, 0);
    // The gap is written out because NULs may stand there; what lies behind the digits is not
    // cleared.
    for (std::size_t i = clamp_count(former); i < at; ++i) text[i] = ' ';
    write_from(text, at, digits);
    return former;
}

void INTXT2(std::int32_t value, std::string_view justification, std::span<char> text, std::int32_t width,
            std::int32_t& length) {
    const std::string digits = platform::edit_i(value, 0);
    const char how = justification.empty() ? 'L' : upper(justification[0]);
    if (how == 'Z') {
        services::blank(text);
        const auto w = static_cast<std::int32_t>(std::min<std::size_t>(clamp_count(width), text.size()));
        // The sign is taken off the digits instead of negating the value, which would overflow for
        // -2147483648.
        const std::string magnitude = value < 0 ? digits.substr(1) : digits;
        // The sign takes one place of the width: -42 in 6 leaves 5, giving "00042" and then
        // "-00042". In a width of 2 only one place is left for two digits, so stars are written.
        const std::int32_t room = value < 0 ? w - 1 : w;
        if (static_cast<std::int32_t>(magnitude.size()) > room) {
            std::fill(text.begin(), text.begin() + w, '*');
        } else {
            std::string z = std::string(static_cast<std::size_t>(room) - magnitude.size(), '0') + magnitude;
            if (value < 0) z.insert(z.begin(), '-');
            write_from(text, 0, z);
        }
        length = width;
        return;
    }
    if (how == 'R' || how == 'C') {
        length = place_number(text, digits, justification, width);
        return;
    }
    // The text is not blanked here, unlike for the other justifications: what stood behind the
    // digits remains, and length tells where the number ends.
    write_from(text, 0, digits);
    length = static_cast<std::int32_t>(digits.size());
}

void REATXT(float value, std::string_view justification, std::string_view format, std::int32_t digits,
            std::span<char> text, std::int32_t width, std::int32_t& length) {
    // Widening to double is exact; the flag false keeps the digits and the field of single
    // precision.
    real_text(static_cast<double>(value), false, justification, format, digits, text, width, length);
}

void DBLTXT(double value, std::string_view justification, std::string_view format, std::int32_t digits,
            std::span<char> text, std::int32_t width, std::int32_t& length) {
    real_text(value, true, justification, format, digits, text, width, length);
}

float TXTREA(std::string_view text, std::int32_t& status) { return text_to_real<float>(text, status); }

double DTXREA(std::string_view text, std::int32_t& status) { return text_to_real<double>(text, status); }

std::int32_t TXTINN(std::string_view text, std::int32_t& status) {
    // A double holds every 32-bit integer exactly, so the range and fraction tests below lose
    // nothing.
    const double value = DTXREA(text, status);
    if (status != 0) return 0;
    // This must come before the range test: comparisons with NaN are false, and casting it to an
    // integer is undefined.
    if (std::isnan(value)) {
        status = platform::kEditInputConversion;
        return 0;
    }
    // The range is symmetric, so -2147483648 also gives status -1 and comes back as -2147483647.
    if (std::fabs(value) > 2147483647.0) {
        status = -1;
        return value < 0 ? -2147483647 : 2147483647;
    }
    // The fraction is cut towards zero: "-2.7" gives -2 with status -2.
    const double whole = std::trunc(value);
    status = whole != value ? -2 : 0;
    return static_cast<std::int32_t>(whole);
}

namespace services {
std::string real_as_text(float value, std::string_view format, std::int32_t digits, std::int32_t width) {
    // At least one character is kept, so a zero or negative width still gives REATXT a buffer; a
    // value that cannot be written comes back as stars.
    std::string t(static_cast<std::size_t>(std::max(width, 1)), ' ');
    std::int32_t len = 0;
    REATXT(value, "Left", format, digits, t, static_cast<std::int32_t>(t.size()), len);
    const std::size_t first = t.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return t.substr(first, t.find_last_not_of(' ') - first + 1);
}
}  // namespace services
