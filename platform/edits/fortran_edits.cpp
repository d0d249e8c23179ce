// platform/edits/fortran_edits.cpp
//
// The output edits of the Fortran edit library: I, F, E, D, ES, G, L and A, by the
// rules of the Fortran standard with gfortran's choices where the standard leaves one
// (negative zero keeps its sign, an optional leading zero is written when there is
// room, NaN and infinities). Decimal digits come from the C library's correctly rounded
// conversion of the exact binary value (round to nearest, ties to even); a scale factor
// moves the decimal point in the digit string, never multiplies the value.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/edits/edit_core.hpp"
#include "platform/edits/fortran_edits.hpp"

namespace platform {
namespace edits_core {
namespace {

// A character buffer that lives on the stack for ordinary sizes and on the heap for
// very long fields (digit strings of F edits with many decimals).
class Scratch {
public:
    explicit Scratch(std::size_t n) {
        if (n > sizeof(inline_)) {
            heap_.resize(n);
            p_ = heap_.data();
            size_ = n;
        }
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    char* data() { return p_; }
    std::size_t size() const { return size_; }

private:
    char inline_[384];
    std::string heap_;
    char* p_ = inline_;
    std::size_t size_ = sizeof(inline_);
};

// A decimal digit string: the value is 0.D * 10**point when read as digits D.
struct Digits {
    char* p = nullptr;
    int n = 0;      // number of digits
    int point = 0;  // digits before the decimal point
};

// |a| (finite, non-zero) rounded to n >= 1 significant digits.
Digits sig_digits(double a, int n, Scratch& buf) {
    std::snprintf(buf.data(), buf.size(), "%.*e", n - 1, a);
    char* s = buf.data();
    // "d.ddde+xx" or "de+xx" (n = 1); the point is skipped by position.
    char* e = std::strchr(s, 'e');
    int exponent = std::atoi(e + 1);
    if (n > 1) std::memmove(s + 1, s + 2, static_cast<std::size_t>(e - (s + 2)));
    return Digits{s, n, exponent + 1};
}

// |a| (finite) rounded to nd digits after the decimal point; nd may be negative (round
// to tens, hundreds, ...). The result has point + nd digits, without leading zeros in
// the integer part.
Digits fixed_digits(double a, int nd, Scratch& buf) {
    char* s = buf.data();
    if (nd >= 0) {
        int len = std::snprintf(s, buf.size(), "%.*f", nd, a);
        // The point is found by position, so a locale's decimal comma does no harm.
        char* dot = nd > 0 ? s + (len - nd - 1) : s + len;
        int ipart = static_cast<int>(dot - s);
        if (nd > 0) std::memmove(dot, dot + 1, static_cast<std::size_t>(nd));
        int n = ipart + nd;
        if (ipart == 1 && s[0] == '0') {  // no integer part
            return Digits{s + 1, n - 1, 0};
        }
        return Digits{s, n, ipart};
    }
    // Rounding left of the decimal point: the integer part is exact, the fraction only
    // decides ties.
    double t = std::trunc(a);
    bool sticky = a != t;
    int len = std::snprintf(s, buf.size(), "%.0f", t);
    if (len == 1 && s[0] == '0') len = 0;
    int drop = -nd;
    int keep = len - drop;
    if (keep < 0) return Digits{s, 0, drop};
    char r0 = s[keep];
    bool rest_zero = !sticky;
    for (int i = keep + 1; i < len && rest_zero; ++i) rest_zero = s[i] == '0';
    bool up = r0 > '5' || (r0 == '5' && !rest_zero) ||
              (r0 == '5' && rest_zero && keep > 0 && ((s[keep - 1] - '0') % 2) == 1);
    // Keep one spare position in front for a carry.
    std::memmove(s + 1, s, static_cast<std::size_t>(keep));
    s[0] = '0';
    char* kept = s + 1;
    int n = keep;
    if (up) {
        int i = n - 1;
        while (i >= 0 && kept[i] == '9') kept[i--] = '0';
        if (i >= 0) {
            ++kept[i];
        } else {
            s[0] = '1';
            kept = s;
            ++n;
        }
    }
    return Digits{kept, n, n + drop};
}

void stars(std::span<char> field) {
    if (!field.empty()) std::fill(field.begin(), field.end(), '*');
}

// Writes the text right-justified into the field; an optional '0' may be inserted at
// zero_at when there is room. Returns false (and stars) when it does not fit.
bool place(std::span<char> field, std::string_view text, int zero_at) {
    std::size_t w = field.size();
    if (w == 0) return text.empty();
    std::size_t need = text.size() + (zero_at >= 0 ? 1 : 0);
    if (need > w) {
        need = text.size();
        zero_at = -1;
    }
    if (need > w) {
        stars(field);
        return false;
    }
    std::size_t lead = w - need;
    std::fill(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(lead), ' ');
    char* out = field.data() + lead;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (static_cast<int>(i) == zero_at) *out++ = '0';
        *out++ = text[i];
    }
    return true;
}


// NaN and infinities as gfortran writes them into a field of width w (w = 0: minimal).
std::string infnan_text(double v, std::size_t w, OutSign sign) {
    if (std::isnan(v)) return w == 0 || w >= 3 ? "NaN" : std::string();
    bool neg = std::signbit(v);
    bool signed_out = neg || sign.plus;
    char mark = neg ? '-' : '+';
    if (w == 0) return signed_out ? std::string(1, mark) + "Inf" : "Inf";
    if (w < 3 || (neg && w == 3)) return {};
    std::size_t limit = signed_out ? 8 : 7;
    std::string body = w > limit ? "Infinity" : "Inf";
    if (signed_out && w > body.size()) body.insert(body.begin(), mark);
    return body;
}

PutResult put_infnan(std::span<char> field, double v, OutSign sign) {
    std::string t = infnan_text(v, field.size(), sign);
    if (t.empty()) {
        stars(field);
        return PutResult::Overflow;
    }
    place(field, t, -1);
    return PutResult::Fit;
}

// Composes the F form of v (finite) into text; zero_at receives the position of an
// optional leading zero (-1: none).
void compose_f(std::string& text, int& zero_at, double v, int d, int scale, OutSign sign,
               Scratch& buf) {
    double a = std::fabs(v);
    Digits dg = fixed_digits(a, d + scale, buf);
    int point = dg.point + scale;
    std::string_view digits(dg.p, static_cast<std::size_t>(dg.n));
    int pad = 0;  // zeros in front of the digits (shown value below 10**-d ... 1)
    if (point < 0) {
        pad = -point;
        point = 0;
    }
    // Integer part: digits[0, point), leading zeros dropped (a scale factor may move
    // fraction zeros in front of the point).
    std::string_view ipart = digits.substr(0, static_cast<std::size_t>(point));
    while (!ipart.empty() && ipart.front() == '0') ipart.remove_prefix(1);
    text.clear();
    if (std::signbit(v)) {
        text += '-';
    } else if (sign.plus) {
        text += '+';
    }
    zero_at = -1;
    if (ipart.empty()) {
        if (d == 0) {
            text += '0';
        } else {
            zero_at = static_cast<int>(text.size());
        }
    } else {
        text += ipart;
    }
    text += '.';
    text.append(static_cast<std::size_t>(pad), '0');
    std::size_t from = static_cast<std::size_t>(point);
    if (from < digits.size()) text += digits.substr(from);
}

}  // namespace

PutResult put_i(std::span<char> field, std::int64_t value, int m, OutSign sign) {
    if (m == 0 && value == 0) {
        if (!field.empty()) std::fill(field.begin(), field.end(), ' ');
        return PutResult::Fit;
    }
    std::uint64_t mag = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                  : static_cast<std::uint64_t>(value);
    int nd = 0;
    char digits[24];
    while (mag != 0) {
        digits[nd++] = static_cast<char>('0' + mag % 10);
        mag /= 10;
    }
    if (nd == 0) digits[nd++] = '0';
    int body = std::max(m, nd);
    if (static_cast<std::size_t>(body) > field.size()) {
        stars(field);
        return PutResult::Overflow;
    }
    Scratch buf(static_cast<std::size_t>(body) + 2);
    char* out = buf.data();
    int len = 0;
    if (value < 0) {
        out[len++] = '-';
    } else if (sign.plus) {
        out[len++] = '+';
    }
    for (int i = nd; i < m; ++i) out[len++] = '0';
    for (int i = nd - 1; i >= 0; --i) out[len++] = digits[i];
    return place(field, std::string_view(out, static_cast<std::size_t>(len)), -1)
               ? PutResult::Fit
               : PutResult::Overflow;
}

void append_i0(std::string& out, std::int64_t value, int m, OutSign sign) {
    if (m == 0 && value == 0) {
        out += ' ';
        return;
    }
    std::size_t width = static_cast<std::size_t>(std::max(m, 0)) + 22;
    Scratch buf(width);
    put_i(std::span<char>(buf.data(), width), value, m, sign);
    std::string_view s(buf.data(), width);
    out += s.substr(s.find_first_not_of(' '));
}

PutResult put_f(std::span<char> field, double value, int d, int scale, OutSign sign) {
    if (d < 0) {
        stars(field);
        return PutResult::Bad;
    }
    if (!std::isfinite(value)) return put_infnan(field, value, sign);
    Scratch buf(static_cast<std::size_t>(std::abs(scale) + d) + 340);
    std::string text;
    int zero_at = -1;
    compose_f(text, zero_at, value, d, scale, sign, buf);
    return place(field, text, zero_at) ? PutResult::Fit : PutResult::Overflow;
}

void append_f0(std::string& out, double value, int d, int scale, OutSign sign) {
    if (d < 0) return;
    if (!std::isfinite(value)) {
        out += infnan_text(value, 0, sign);
        return;
    }
    Scratch buf(static_cast<std::size_t>(std::abs(scale) + d) + 340);
    std::string text;
    int zero_at = -1;
    compose_f(text, zero_at, value, d, scale, sign, buf);
    out += text;
}

PutResult put_e(std::span<char> field, double value, int d, int scale, int e, char letter,
                bool es, OutSign sign) {
    // NaN and infinities are written whatever the digits and scale factor.
    if (!std::isfinite(value)) return put_infnan(field, value, sign);
    int k = es ? 1 : scale;
    bool valid = d >= 0 && (k <= 0 ? -d < k : k < d + 2);
    if (!valid) {
        stars(field);
        return PutResult::Bad;
    }
    int n = k <= 0 ? d + k : d + 1;  // significant digits shown
    Scratch buf(static_cast<std::size_t>(n) + 40);
    double a = std::fabs(value);
    Digits dg;
    int exponent = 0;
    if (a == 0.0) {
        std::memset(buf.data(), '0', static_cast<std::size_t>(n));
        dg = Digits{buf.data(), n, 0};
    } else {
        dg = sig_digits(a, n, buf);
        exponent = dg.point - k;
    }
    std::string text;
    text.reserve(static_cast<std::size_t>(d) + 12);
    if (std::signbit(value)) {
        text += '-';
    } else if (sign.plus) {
        text += '+';
    }
    int zero_at = -1;
    std::string_view digits(dg.p, static_cast<std::size_t>(dg.n));
    if (k <= 0) {
        zero_at = static_cast<int>(text.size());
        text += '.';
        text.append(static_cast<std::size_t>(-k), '0');
        text += digits;
    } else {
        text += digits.substr(0, static_cast<std::size_t>(k));
        text += '.';
        text += digits.substr(static_cast<std::size_t>(k));
    }
    int mag = std::abs(exponent);
    char esign = exponent < 0 ? '-' : '+';
    char ebuf[16];
    if (e > 0) {
        if (e < 10) {
            int limit = 1;
            for (int i = 0; i < e; ++i) limit *= 10;
            if (mag >= limit) {
                stars(field);
                return PutResult::Overflow;
            }
        }
        std::snprintf(ebuf, sizeof ebuf, "%c%c%0*d", letter, esign, std::min(e, 9), mag);
        text += ebuf;
        if (e > 9) text.insert(text.size() - 9, static_cast<std::size_t>(e - 9), '0');
    } else if (mag <= 99) {
        std::snprintf(ebuf, sizeof ebuf, "%c%c%02d", letter, esign, mag);
        text += ebuf;
    } else if (mag <= 999) {
        std::snprintf(ebuf, sizeof ebuf, "%c%03d", esign, mag);
        text += ebuf;
    } else {
        stars(field);
        return PutResult::Overflow;
    }
    return place(field, text, zero_at) ? PutResult::Fit : PutResult::Overflow;
}

namespace {

// 10**n by repeated multiplication in the value's own precision, as the run-time's G
// range test computes it.
template <typename Real>
Real power_of_ten(int n) {
    Real r = 1;
    for (int i = 0; i < (n >= 0 ? n : -n); ++i) r *= 10;
    return n >= 0 ? r : Real(1) / r;
}

// Decimals of the F form of a G edit, or -1 for the E form. The range test runs in the
// precision of the value (float for single precision), with the limits
// 10**(s-1) * (1 - 0.5 * 10**-d) computed in that precision, as gfortran does; this
// decides the values that lie within rounding error of a limit.
template <typename Real>
int g_fixed_decimals(Real m, int d) {
    const Real r = Real(0.5);
    const Real exp_d = power_of_ten<Real>(d);
    const Real r_sc = Real(1) - r / exp_d;
    volatile Real temp = Real(0.1) * r_sc;
    if (m == 0) return d - 1;
    if (m < temp || r >= exp_d - m) return -1;
    int low = 0;
    int high = d + 1;
    int lbound = 0;
    int ubound = d + 1;
    int mid = 0;
    while (low <= high) {
        mid = (low + high) / 2;
        temp = power_of_ten<Real>(mid - 1) * r_sc;
        if (m < temp) {
            ubound = mid;
            if (ubound == lbound + 1) break;
            high = mid - 1;
        } else if (m > temp) {
            lbound = mid;
            if (ubound == lbound + 1) {
                ++mid;
                break;
            }
            low = mid + 1;
        } else {
            ++mid;
            break;
        }
    }
    return d + 1 - mid;
}

}  // namespace

PutResult put_g(std::span<char> field, double value, int d, int scale, int e, OutSign sign,
                bool single) {
    if (!std::isfinite(value)) return put_infnan(field, value, sign);
    int w = static_cast<int>(field.size());
    if (d <= 0) return put_e(field, value, d, scale, e, 'E', false, sign);
    double a = std::fabs(value);
    int fd = single ? g_fixed_decimals(static_cast<float>(a), d) : g_fixed_decimals(a, d);
    if (fd < 0) return put_e(field, value, d, scale, e, 'E', false, sign);
    int blanks = e > 0 ? e + 2 : 4;
    if (blanks >= w) blanks = w - 1;
    if (w - blanks <= 0) {
        stars(field);
        return PutResult::Overflow;
    }
    std::span<char> fpart = field.first(static_cast<std::size_t>(w - blanks));
    PutResult r = put_f(fpart, value, fd, 0, sign);
    if (r != PutResult::Fit) {
        stars(field);
        return r;
    }
    std::fill(field.begin() + (w - blanks), field.end(), ' ');
    return PutResult::Fit;
}

PutResult put_l(std::span<char> field, bool value) {
    if (field.empty()) return PutResult::Fit;
    std::fill(field.begin(), field.end() - 1, ' ');
    field.back() = value ? 'T' : 'F';
    return PutResult::Fit;
}

void put_a(std::span<char> field, std::string_view text) {
    std::size_t w = field.size();
    if (w == 0) return;
    if (text.size() >= w) {
        std::copy_n(text.begin(), w, field.begin());
        return;
    }
    std::size_t lead = w - text.size();
    std::fill_n(field.begin(), lead, ' ');
    std::copy(text.begin(), text.end(), field.begin() + static_cast<std::ptrdiff_t>(lead));
}

}  // namespace edits_core

// ---- Public output edits ---------------------------------------------------------

using edits_core::OutSign;
using edits_core::PutResult;

bool edit_i(std::span<char> field, std::int64_t value, int m) {
    return edits_core::put_i(field, value, m, OutSign{}) == PutResult::Fit;
}
bool edit_f(std::span<char> field, double value, int d, int scale) {
    return edits_core::put_f(field, value, d, scale, OutSign{}) == PutResult::Fit;
}
bool edit_e(std::span<char> field, double value, int d, int scale, int e) {
    return edits_core::put_e(field, value, d, scale, e, 'E', false, OutSign{}) == PutResult::Fit;
}
bool edit_d(std::span<char> field, double value, int d, int scale) {
    return edits_core::put_e(field, value, d, scale, 0, 'D', false, OutSign{}) == PutResult::Fit;
}
bool edit_es(std::span<char> field, double value, int d, int e) {
    return edits_core::put_e(field, value, d, 0, e, 'E', true, OutSign{}) == PutResult::Fit;
}
bool edit_g(std::span<char> field, double value, int d, int scale, int e) {
    return edits_core::put_g(field, value, d, scale, e, OutSign{}, false) == PutResult::Fit;
}
bool edit_g(std::span<char> field, float value, int d, int scale, int e) {
    return edits_core::put_g(field, value, d, scale, e, OutSign{}, true) == PutResult::Fit;
}
bool edit_l(std::span<char> field, bool value) {
    return edits_core::put_l(field, value) == PutResult::Fit;
}
bool edit_a(std::span<char> field, std::string_view text) {
    edits_core::put_a(field, text);
    return true;
}

namespace {
std::string blank_field(int w) { return std::string(static_cast<std::size_t>(std::max(w, 0)), ' '); }
}  // namespace

std::string edit_i(std::int64_t value, int w, int m) {
    if (w == 0) {
        std::string out;
        edits_core::append_i0(out, value, m, OutSign{});
        return out;
    }
    std::string s = blank_field(w);
    edit_i(std::span<char>(s), value, m);
    return s;
}
std::string edit_f(double value, int w, int d, int scale) {
    if (w == 0) {
        std::string out;
        edits_core::append_f0(out, value, d, scale, OutSign{});
        return out;
    }
    std::string s = blank_field(w);
    edit_f(std::span<char>(s), value, d, scale);
    return s;
}
std::string edit_e(double value, int w, int d, int scale, int e) {
    std::string s = blank_field(w);
    edit_e(std::span<char>(s), value, d, scale, e);
    return s;
}
std::string edit_d(double value, int w, int d, int scale) {
    std::string s = blank_field(w);
    edit_d(std::span<char>(s), value, d, scale);
    return s;
}
std::string edit_es(double value, int w, int d, int e) {
    std::string s = blank_field(w);
    edit_es(std::span<char>(s), value, d, e);
    return s;
}
std::string edit_g(double value, int w, int d, int scale, int e) {
    std::string s = blank_field(w);
    edit_g(std::span<char>(s), value, d, scale, e);
    return s;
}
std::string edit_g(float value, int w, int d, int scale, int e) {
    std::string s = blank_field(w);
    edit_g(std::span<char>(s), value, d, scale, e);
    return s;
}
std::string edit_l(bool value, int w) {
    if (w == 0) return value ? "T" : "F";
    std::string s = blank_field(w);
    edit_l(std::span<char>(s), value);
    return s;
}
std::string edit_a(std::string_view text, int w) {
    std::string s = blank_field(w);
    edit_a(std::span<char>(s), text);
    return s;
}

}  // namespace platform
