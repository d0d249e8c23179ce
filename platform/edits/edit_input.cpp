// platform/edits/edit_input.cpp
//
// The input side of the Fortran edit library: integer, real and logical fields read by
// the rules of the I, F/E/D/G and L edits (blank rule BN or BZ, implicit decimal point,
// exponent forms "E+n", "D-n", "Q n" and a signed number alone, scale factor), and
// list-directed reads of values from a text. A real is converted from its decimal text
// to the target precision in one correctly rounded step.
#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/edits/edit_core.hpp"
#include "platform/edits/fortran_edits.hpp"

namespace platform {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// The field with the blank rule applied: BN drops every blank; BZ drops leading blanks
// and turns the others into zeros.
std::string apply_blanks(std::string_view field, Blanks blanks) {
    std::string out;
    out.reserve(field.size());
    bool leading = true;
    for (char c : field) {
        if (is_blank(c)) {
            if (blanks == Blanks::Zero && !leading) out += '0';
            continue;
        }
        leading = false;
        out += c;
    }
    return out;
}

bool equals_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

// A real number as text, taken apart.
// The largest exponent value a real input field may carry (a larger one is an
// input conversion error, not an overflow to infinity or zero).
constexpr long kMaxExponentValue = 9999;

struct RealText {
    enum class Kind : std::uint8_t { Number, Infinity, NaN };
    Kind kind = Kind::Number;
    bool negative = false;
    std::string digits;    // significant digits, leading zeros dropped ("" is zero)
    long exponent = 0;     // value = digits * 10**exponent
};

// Parses a real field. Leading blanks, and blanks after the sign and after the exponent
// letter or sign, are skipped; other blanks follow the blank rule (BN: ignored, BZ:
// zeros). A field of blanks, or a sign and blanks, reads as +0. An exponent value above
// 9999 is refused. d: implicit decimals when no point is typed; scale: applied when no
// exponent is typed.
bool parse_real_text(std::string_view s, int d, int scale, Blanks blanks, RealText& out) {
    out = RealText{};
    std::size_t i = 0;
    const std::size_t n = s.size();
    auto skip_blanks = [&] {
        while (i < n && is_blank(s[i])) ++i;
    };
    skip_blanks();
    if (i >= n) return true;
    // NaN and infinities, with trailing blanks.
    std::string_view rest = s.substr(i);
    while (!rest.empty() && is_blank(rest.back())) rest.remove_suffix(1);
    std::string_view body = rest;
    bool negative = false;
    if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (equals_nocase(body, "INF") || equals_nocase(body, "INFINITY")) {
        out.kind = RealText::Kind::Infinity;
        out.negative = negative;
        return true;
    }
    if (body.size() >= 3 && equals_nocase(body.substr(0, 3), "NAN")) {
        std::string_view tail = body.substr(3);
        if (tail.empty() || (tail.size() >= 2 && tail.front() == '(' && tail.back() == ')')) {
            out.kind = RealText::Kind::NaN;
            return true;
        }
        return false;
    }
    if (s[i] == '+' || s[i] == '-') {
        out.negative = s[i] == '-';
        ++i;
        skip_blanks();
        if (i >= n) {
            out.negative = false;
            return true;
        }
    }
    bool point = false;
    int frac = 0;
    auto add_digit = [&](char c) {
        if (!(out.digits.empty() && c == '0')) out.digits += c;
        if (point) ++frac;
    };
    bool exponent_follows = false;
    for (; i < n && !exponent_follows; ++i) {
        char c = s[i];
        if (is_digit(c)) {
            add_digit(c);
        } else if (is_blank(c)) {
            if (blanks == Blanks::Zero) add_digit('0');
        } else if (c == '.') {
            if (point) return false;
            point = true;
        } else if (c == '+' || c == '-') {
            exponent_follows = true;
            break;  // a signed exponent without a letter; i stays at the sign
        } else {
            char u = upper(c);
            if (u != 'E' && u != 'D' && u != 'Q') return false;
            exponent_follows = true;
        }
    }
    bool has_exponent = false;
    long exponent = 0;
    if (exponent_follows) {
        // Blanks between the exponent letter and the sign are skipped ("5E -2").
        if (i < n && !(s[i] == '+' || s[i] == '-')) skip_blanks();
        bool eneg = false;
        bool signed_exponent = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) {
            eneg = s[i] == '-';
            signed_exponent = true;
            ++i;
        }
        const std::size_t after_sign = i;
        skip_blanks();
        if (i >= n || !is_digit(s[i])) {
            // Under BZ the blanks after an exponent sign are its digits ("5+ " is 5);
            // otherwise an exponent needs a digit.
            if (!(blanks == Blanks::Zero && signed_exponent && i > after_sign && i >= n)) return false;
        }
        for (; i < n; ++i) {
            char c = s[i];
            int digit = 0;
            if (is_digit(c)) {
                digit = c - '0';
            } else if (is_blank(c)) {
                if (blanks == Blanks::Null) continue;
            } else {
                return false;
            }
            exponent = exponent * 10 + digit;
            // An exponent beyond four digits' worth is refused, as the run time does.
            if (exponent > kMaxExponentValue) return false;
        }
        has_exponent = true;
        if (eneg) exponent = -exponent;
    }
    int decimals = point ? frac : d;
    out.exponent = exponent - decimals - (has_exponent ? 0 : scale);
    return true;
}

template <typename Real>
Real to_real(const RealText& t) {
    if (t.kind == RealText::Kind::Infinity) {
        Real v = std::numeric_limits<Real>::infinity();
        return t.negative ? -v : v;
    }
    if (t.kind == RealText::Kind::NaN) return std::numeric_limits<Real>::quiet_NaN();
    Real v = 0;
    if (!t.digits.empty()) {
        long exponent = std::clamp(t.exponent, -10000000L, 10000000L);
        std::string text = t.digits + 'e' + std::to_string(exponent);
        if constexpr (std::is_same_v<Real, float>) {
            v = std::strtof(text.c_str(), nullptr);
        } else {
            v = std::strtod(text.c_str(), nullptr);
        }
    }
    return t.negative ? -v : v;
}

template <typename Int>
int parse_int_text(std::string_view s, Int& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    if (i >= s.size()) return kEditInputConversion;
    // Accumulate as a negative number so the most negative value fits.
    using Wide = long long;
    Wide limit = negative ? static_cast<Wide>(std::numeric_limits<Int>::min())
                          : -static_cast<Wide>(std::numeric_limits<Int>::max());
    Wide v = 0;
    for (; i < s.size(); ++i) {
        if (!is_digit(s[i])) return kEditInputConversion;
        int digit = s[i] - '0';
        if (v < limit / 10) return kEditInputConversion;
        v *= 10;
        if (v < limit + digit) return kEditInputConversion;
        v -= digit;
    }
    out = static_cast<Int>(negative ? v : -v);
    return kEditOk;
}

template <typename Int>
int read_int_field(std::string_view field, Int& out, Blanks blanks) {
    std::string s = apply_blanks(field, blanks);
    if (s.empty()) {
        out = 0;
        return kEditOk;
    }
    return parse_int_text(s, out);
}

template <typename Real>
int read_real_field(std::string_view field, int d, Real& out, int scale, Blanks blanks) {
    RealText t;
    if (!parse_real_text(field, d, scale, blanks, t)) return kEditInputConversion;
    out = to_real<Real>(t);
    return kEditOk;
}

// Both precisions of a field by the general parse.
int read_real_pair_general(std::string_view field, int d, float& single, double& dbl) {
    float f = 0.0f;
    double v = 0.0;
    if (read_real_field(field, d, f, 0, Blanks::Null) != kEditOk || read_real_field(field, d, v, 0, Blanks::Null) != kEditOk)
        return kEditInputConversion;
    single = f;
    dbl = v;
    return kEditOk;
}

// Logical value of a token: optional '.', then T or F; the rest is ignored.
bool parse_logical_text(std::string_view s, bool& out) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '.') ++i;
    if (i >= s.size()) return false;
    char c = upper(s[i]);
    if (c != 'T' && c != 'F') return false;
    out = c == 'T';
    return true;
}

void assign_text(std::span<char> target, std::string_view text) {
    std::size_t n = std::min(text.size(), target.size());
    std::copy_n(text.begin(), n, target.begin());
    std::fill(target.begin() + static_cast<std::ptrdiff_t>(n), target.end(), ' ');
}

// ---- List-directed input -------------------------------------------------------

bool is_separator(char c) { return is_blank(c) || c == ',' || c == '/'; }

// Converts one list-directed value (unquoted token or unquoted text) for the target.
int assign_list_value(const ReadTarget& target, std::string_view token, bool quoted) {
    using K = ReadTarget::Kind;
    if (target.kind == K::Text) {
        assign_text(target.text, token);
        return kEditOk;
    }
    if (quoted) return kEditInputConversion;
    switch (target.kind) {
        case K::Int32: {
            std::int32_t v = 0;
            if (parse_int_text(token, v) != kEditOk) return kEditInputConversion;
            *static_cast<std::int32_t*>(target.ptr) = v;
            return kEditOk;
        }
        case K::Int64: {
            std::int64_t v = 0;
            if (parse_int_text(token, v) != kEditOk) return kEditInputConversion;
            *static_cast<std::int64_t*>(target.ptr) = v;
            return kEditOk;
        }
        case K::Real:
        case K::Double: {
            RealText t;
            if (!parse_real_text(token, 0, 0, Blanks::Null, t)) return kEditInputConversion;
            if (target.kind == K::Real) {
                *static_cast<float*>(target.ptr) = to_real<float>(t);
            } else {
                *static_cast<double*>(target.ptr) = to_real<double>(t);
            }
            return kEditOk;
        }
        case K::Logical: {
            bool v = false;
            if (!parse_logical_text(token, v)) return kEditInputConversion;
            *static_cast<bool*>(target.ptr) = v;
            return kEditOk;
        }
        case K::Text:
            break;
    }
    return kEditInputConversion;
}

// A real field of the common form, taken apart: blanks, an optional sign, digits with
// one point, an optional exponent letter E or e with an optional sign and one to four
// digits, blanks. Besides its text without the blanks and a leading plus (for
// from_chars), its value as an integer of its digits times a power of ten when it has
// at most 19 digits. None for any other form (blanks inside, no point, other exponent
// forms, Inf or NaN), which the general parse reads.
struct CommonReal {
    std::string_view text;
    bool negative = false;
    bool short_digits = false;  // at most 19 digits: they fit the integer below
    std::uint64_t digits = 0;
    int exponent = 0;           // the value is digits * 10^exponent
};

// Whether the 8 characters at p are digits, and their value.
bool eight_digits(const char* p, std::uint64_t& value) {
    std::uint64_t v = 0;
    std::memcpy(&v, p, 8);
    constexpr std::uint64_t kZeros = 0x3030303030303030ULL, kHigh = 0xF0F0F0F0F0F0F0F0ULL;
    if ((v & kHigh) != kZeros || ((v + 0x0606060606060606ULL) & kHigh) != kZeros) return false;
    if constexpr (std::endian::native != std::endian::little) return false;
    v -= kZeros;
    v = (v * 10) + (v >> 8);
    v = (((v & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
        32;
    value = v;
    return true;
}

std::optional<CommonReal> common_real(std::string_view s) {
    std::size_t i = 0, n = s.size();
    while (i < n && is_blank(s[i])) ++i;
    while (n > i && is_blank(s[n - 1])) --n;
    CommonReal r;
    std::size_t start = i;
    if (i < n && s[i] == '+') {
        start = ++i;
    } else if (i < n && s[i] == '-') {
        r.negative = true;
        ++i;
    }
    std::int64_t count = 0, fraction = 0;
    for (; i < n && is_digit(s[i]); ++i, ++count) r.digits = r.digits * 10 + static_cast<std::uint64_t>(s[i] - '0');
    if (i >= n || s[i] != '.') return std::nullopt;
    ++i;
    std::uint64_t eight = 0;
    while (i + 8 <= n && count + 8 <= 19 && eight_digits(s.data() + i, eight)) {
        r.digits = r.digits * 100000000ULL + eight;
        i += 8;
        count += 8;
        fraction += 8;
    }
    for (; i < n && is_digit(s[i]); ++i, ++count, ++fraction)
        if (count < 19) r.digits = r.digits * 10 + static_cast<std::uint64_t>(s[i] - '0');
    if (count == 0) return std::nullopt;
    int exponent = 0;
    if (i < n) {
        if (s[i] != 'E' && s[i] != 'e') return std::nullopt;
        ++i;
        bool minus = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) minus = s[i++] == '-';
        const std::size_t first = i;
        // Only four digits are taken: a longer exponent is another form.
        for (; i < n && is_digit(s[i]); ++i)
            if (i - first < 4) exponent = exponent * 10 + (s[i] - '0');
        if (i == first || i - first > 4 || i != n) return std::nullopt;
        if (minus) exponent = -exponent;
    }
    r.text = s.substr(start, n - start);
    r.short_digits = count <= 19;
    // A field of more fraction digits than any number holds is another form.
    if (fraction > 100000) return std::nullopt;
    r.exponent = exponent - static_cast<int>(fraction);
    return r;
}

// The correctly rounded double of digits * 10^exponent where one IEEE operation on
// exact operands gives it (digits below 2^53, a power of ten of at most 22).
bool exact_double(const CommonReal& r, double& out) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (!r.short_digits || r.digits >= (std::uint64_t{1} << 53) || r.exponent < -22 || r.exponent > 22) return false;
    const double m = static_cast<double>(r.digits);
    const double v = r.exponent >= 0 ? m * kPowers[r.exponent] : m / kPowers[-r.exponent];
    out = r.negative ? -v : v;
    return true;
}

// The single-precision value of the decimal whose correctly rounded double is v, when
// rounding v once more cannot differ from rounding the decimal itself: v is a normal
// single-precision magnitude (or 0) and not within one double unit of a midpoint
// between two single-precision values, where the decimal may lie on the other side.
bool single_of_double(double v, float& out) {
    const double a = std::fabs(v);
    if (a == 0.0) {
        out = static_cast<float>(v);
        return true;
    }
    if (!(a >= double(std::numeric_limits<float>::min()) && a <= double(std::numeric_limits<float>::max())))
        return false;
    // The 29 bits of the double's fraction below those of a single-precision value:
    // 2^28 is a midpoint.
    const std::uint64_t low = std::bit_cast<std::uint64_t>(a) & ((std::uint64_t{1} << 29) - 1);
    const std::uint64_t midpoint = std::uint64_t{1} << 28;
    if (low + 1 >= midpoint && low <= midpoint + 1) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

int read_real_pair(std::string_view field, int d, float& single, double& dbl) {
    if (const std::optional<CommonReal> r = common_real(field)) {
        const char* begin = r->text.data();
        const char* end = begin + r->text.size();
        double v = 0.0;
        bool read = exact_double(*r, v);
        if (!read) {
            const auto [at, error] = std::from_chars(begin, end, v);
            read = error == std::errc() && at == end;
        }
        if (read) {
            float f = 0.0f;
            if (!single_of_double(v, f)) {
                const auto [at, error] = std::from_chars(begin, end, f);
                if (error != std::errc() || at != end) return read_real_pair_general(field, d, single, dbl);
            }
            single = f;
            dbl = v;
            return kEditOk;
        }
    }
    return read_real_pair_general(field, d, single, dbl);
}

int read_int(std::string_view field, std::int32_t& out, Blanks blanks) {
    return read_int_field(field, out, blanks);
}
int read_int(std::string_view field, std::int64_t& out, Blanks blanks) {
    return read_int_field(field, out, blanks);
}
int read_real(std::string_view field, int d, double& out, int scale, Blanks blanks) {
    return read_real_field(field, d, out, scale, blanks);
}
int read_real(std::string_view field, int d, float& out, int scale, Blanks blanks) {
    return read_real_field(field, d, out, scale, blanks);
}

int read_logical(std::string_view field, bool& out) {
    std::size_t i = 0;
    while (i < field.size() && is_blank(field[i])) ++i;
    bool v = false;
    if (!parse_logical_text(field.substr(i), v)) return kEditInputConversion;
    out = v;
    return kEditOk;
}

int read_list(std::string_view text, std::span<const ReadTarget> targets, int* count) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    std::size_t t = 0;
    bool after_value = false;  // a value was just read: one comma is its separator
    int status = kEditOk;
    auto finish = [&](int st) {
        if (count != nullptr) *count = static_cast<int>(t);
        return st;
    };
    std::string unquoted;  // the text of a quoted value, doubled quotes undone
    while (t < targets.size()) {
        while (i < n && is_blank(text[i])) ++i;
        if (i >= n) return finish(kEditEnd);
        char c = text[i];
        if (c == '/') return finish(kEditOk);
        if (c == ',') {
            ++i;
            if (after_value) {
                after_value = false;
            } else {
                ++t;  // null value: the target keeps its value
            }
            continue;
        }
        // Repeat count "r*".
        long repeat = 1;
        std::size_t j = i;
        while (j < n && is_digit(text[j])) ++j;
        if (j > i && j < n && text[j] == '*') {
            repeat = 0;
            for (std::size_t k = i; k < j; ++k) {
                repeat = std::min(repeat * 10 + (text[k] - '0'), 1000000000L);
            }
            if (repeat == 0) return finish(kEditListSyntax);
            i = j + 1;
            if (i >= n || is_separator(text[i])) {
                // r null values
                std::size_t left = targets.size() - t;
                t += std::min<std::size_t>(left, static_cast<std::size_t>(repeat));
                after_value = true;
                continue;
            }
        }
        // The value: quoted text or a token up to the next separator.
        std::string_view token;
        bool quoted = false;
        if (text[i] == '\'' || text[i] == '"') {
            char q = text[i++];
            unquoted.clear();
            bool closed = false;
            while (i < n) {
                if (text[i] == q) {
                    if (i + 1 < n && text[i + 1] == q) {
                        unquoted += q;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                unquoted += text[i++];
            }
            if (!closed) {
                // The text runs to the end of the record and the read wants more.
                if (targets[t].kind == ReadTarget::Kind::Text) {
                    assign_text(targets[t].text, unquoted);
                    ++t;
                }
                return finish(kEditEnd);
            }
            if (i < n && !is_separator(text[i])) return finish(kEditListSyntax);
            token = unquoted;
            quoted = true;
        } else {
            std::size_t start = i;
            while (i < n && !is_separator(text[i])) ++i;
            token = text.substr(start, i - start);
        }
        for (long r = 0; r < repeat && t < targets.size(); ++r) {
            status = assign_list_value(targets[t], token, quoted);
            if (status != kEditOk) return finish(status);
            ++t;
        }
        after_value = true;
    }
    return finish(kEditOk);
}

int read_list(std::string_view text, std::initializer_list<ReadTarget> targets, int* count) {
    return read_list(text, std::span<const ReadTarget>(targets.begin(), targets.size()), count);
}

int read_list(std::string_view text, std::span<double> values, int* count) {
    std::vector<ReadTarget> targets;
    targets.reserve(values.size());
    for (double& v : values) targets.emplace_back(v);
    return read_list(text, targets, count);
}

}  // namespace platform
