// graphics/kernel/number_helpers.cpp
//
// Number texts, stroke-font access and bit helpers.
#include "graphics/kernel/number_helpers.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "graphics/kernel/glyph_tables.hpp"

namespace {

// Turns reals and integers into right-aligned text of a fixed length, finds stroke data in the
// fixed-pitch font, and sets or clears single bits. Both text writers blank the field first and
// leave through one shared exit when a number does not fit, which fills the field with stars and
// returns -1. A real is scaled to one digit before the point and a power of ten, rounded once, and
// then written digit by digit. Nothing is kept between calls.
void fill(std::span<char> text, char c) { std::fill(text.begin(), text.end(), c); }

std::int32_t no_fit(std::span<char> text) {
    fill(text, '*');
    return -1;
}

// Writes count digits of v from position p on (v keeps the rest).
std::int32_t put_digits(std::span<char> text, std::int32_t p, std::int32_t count, double& v) {
    // v holds the next digit before its point, so a second call carries on where the first
    // stopped. The clamp keeps rounding drift from giving a character outside 0-9. There is no
    // bounds check here: the caller must have proved that the digits fit.
    for (std::int32_t i = 0; i < count; ++i) {
        const int digit = std::clamp(static_cast<int>(v), 0, 9);
        text[static_cast<std::size_t>(p++)] = static_cast<char>('0' + digit);
        v = (v - digit) * 10.0;
    }
    return p;
}

std::int32_t put_char(std::span<char> text, std::int32_t p, char c) {
    text[static_cast<std::size_t>(p)] = c;
    return p + 1;
}

}  // namespace

std::int32_t G1RTXT(float value, char style, std::int32_t decimals, std::span<char> text) {
    fill(text, ' ');
    const auto L = static_cast<std::int32_t>(text.size());
    const std::int32_t d = std::max(decimals, 0);
    if (!std::isfinite(value)) return no_fit(text);
    const bool neg = value < 0.0f;
    const bool e_style = style == 'E' || style == 'e';
    double v = std::fabs(static_cast<double>(value));
    std::int32_t k = 0;
    // Magnitudes up to 1.0e-30 print as zero. Others are scaled until 1 <= v < 10, with the value
    // equal to v times 10 to the power k.
    if (v > 1.0e-30) {
        while (v >= 10.0) {
            ++k;
            v *= 0.1;
        }
        while (v < 1.0) {
            --k;
            v *= 10.0;
        }
        // r is the number of digits kept after the first. 123.456 with 2 decimals has k = 2 and r
        // = 4, so 0.00005 is added to 1.23456 and the digits give 123.46.
        const std::int32_t r = e_style ? d : k + d;
        double half = 0.5000001;
        for (std::int32_t i = 0; i < r; ++i) half *= 0.1;
        for (std::int32_t i = 0; i < -r; ++i) half *= 10.0;
        v += half;
        // Rounding can carry into a new digit: 0.96 with 1 decimal becomes 10.1, hence k = 0 and v
        // = 1.01, which the branch for k >= 0 prints as 1.0.
        if (v >= 10.0) {
            ++k;
            v *= 0.1;
        }
    } else {
        v = 0.0;
        k = e_style ? 0 : -1;
    }
    const std::int32_t sign = neg ? 1 : 0;
    if (e_style) {
        // The unsigned form takes d + 6 characters: first digit, point, d decimals, style,
        // exponent sign and two exponent digits.
        if (L - d - 6 < 0) return no_fit(text);
        std::int32_t p = L - sign - d - 6;
        const std::int32_t first = std::max(p, 0);
        std::int32_t exponent = k;
        std::int32_t q = first;
        // With 8 characters and 2 decimals, -12.34 gives p = -1 and is written as -.12E+02.
        if (p == -1) {  // one character too long: "-.ddd" with the exponent raised by one
            q = put_char(text, q, '-');
            q = put_char(text, q, '.');
            q = put_digits(text, q, d, v);
            exponent = k + 1;
        } else if (p < -1) {
            return no_fit(text);
        } else {
            if (neg) q = put_char(text, q, '-');
            q = put_digits(text, q, 1, v);
            q = put_char(text, q, '.');
            q = put_digits(text, q, d, v);
        }
        if (std::abs(exponent) > 99) return no_fit(text);
        q = put_char(text, q, style);
        q = put_char(text, q, exponent < 0 ? '-' : '+');
        const std::int32_t e = std::abs(exponent);
        q = put_char(text, q, static_cast<char>('0' + e / 10));
        put_char(text, q, static_cast<char>('0' + e % 10));
        return first;
    }
    if (k >= 0) {
        const std::int32_t p = L - sign - k - d - 2;
        if (p < 0) return no_fit(text);
        std::int32_t q = p;
        if (neg) q = put_char(text, q, '-');
        q = put_digits(text, q, k + 1, v);
        q = put_char(text, q, '.');
        put_digits(text, q, d, v);
        return p;
    }
    std::int32_t p = L - sign - d;
    // p = 1 means there is room for the point but not for a zero before it: 0.25 with 2 decimals
    // fills 3 characters as .25, and 4 characters as 0.25.
    const bool leading_zero = p != 1;
    if (leading_zero) p -= 2;
    else p = 0;
    if (p < 0) return no_fit(text);
    std::int32_t q = p;
    if (neg) q = put_char(text, q, '-');
    if (leading_zero) q = put_char(text, q, '0');
    q = put_char(text, q, '.');
    // Zeros between the point and the first digit of v, at most d of them: 0.0123 has k = -2 and
    // so gets one.
    const std::int32_t zeros = std::min(d, -k - 1);
    for (std::int32_t i = 0; i < zeros; ++i) q = put_char(text, q, '0');
    put_digits(text, q, d - zeros, v);
    return p;
}

std::int32_t G1ITXT(std::int32_t value, std::int32_t base, std::span<char> text) {
    if (base < 2 || base > 16) return -2;
    fill(text, ' ');
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Widened to 64 bits first, because the magnitude of the lowest 32-bit integer does not fit in
    // 32 bits.
    std::int64_t v = std::llabs(static_cast<std::int64_t>(value));
    auto p = static_cast<std::int32_t>(text.size());
    // The test comes after the first digit, so that 0 is written as one digit.
    do {
        if (p == 0) return no_fit(text);
        text[static_cast<std::size_t>(--p)] = kDigits[v % base];
        v /= base;
    } while (v > 0);
    if (value < 0) {
        if (p == 0) return no_fit(text);
        text[static_cast<std::size_t>(--p)] = '-';
    }
    return p;
}

std::int32_t G1CWID(std::int32_t code, std::int32_t set) {
    const std::int32_t c = std::clamp(code, 32, 255);
    // Codes 32..127 use entries 1..96 and codes 128..255 entries 65..192, so 128..159 share the
    // entries of 96..127.
    const std::int32_t entry = c <= 127 ? c - 31 : c - 63;
    const std::int32_t start = graphics::glyphs::kFixedIndex[static_cast<std::size_t>(entry - 1)];
    // A negative index -n stands for column n of the national table, whose row is the character
    // set.
    if (start >= 0) return start;
    const std::int32_t row = (set >= 1 && set <= 11) ? set : 2;
    return graphics::glyphs::kFixedNational[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(-start - 1)];
}

std::int32_t G1SFNT(std::int32_t b) {
    const auto& data = graphics::glyphs::kFixedStrokes;
    if (b < 0 || static_cast<std::size_t>(b / 2) >= data.size()) return 0;
    const std::uint16_t entry = data[static_cast<std::size_t>(b / 2)];
    // Two bytes share a 16-bit entry, the even-numbered one in the high half.
    return (b % 2 == 0) ? (entry >> 8) & 255 : entry & 255;
}

std::int32_t G1BCLR(std::int32_t word, std::int32_t bit) {
    const auto mask = static_cast<std::uint32_t>(1) << (static_cast<std::uint32_t>(bit) & 31u);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(word) & ~mask);
}

std::int32_t G1BSET(std::int32_t word, std::int32_t bit) {
    const auto mask = static_cast<std::uint32_t>(1) << (static_cast<std::uint32_t>(bit) & 31u);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(word) | mask);
}
