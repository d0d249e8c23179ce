// femdb/record_words.hpp
//
// Record words of the result-file interface. A record is a run of 32-bit (single
// precision) or 64-bit (double precision) words that hold reals, integers stored as
// reals, and packed text. The words are kept as raw bit patterns; a word is looked
// at as a real or as an integer through std::bit_cast views, so that packed text
// never passes through a floating-point conversion.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace femdb {

using Word32 = std::uint32_t;  // a word of a single-precision record
using Word64 = std::uint64_t;  // a word of a double-precision record

// The one rounding rule of the layer: nearest integer, halves away from zero,
// clamped to the 64-bit range (a NaN gives 0).
inline std::int64_t round_half_away(double value) {
    if (std::isnan(value)) return 0;
    const double r = std::round(value);  // std::round rounds halves away from zero
    if (r >= 9.2e18) return std::numeric_limits<std::int64_t>::max();
    if (r <= -9.2e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}
// The same, clamped to the 32-bit range.
inline std::int32_t round_half_away32(double value) {
    const std::int64_t v = round_half_away(value);
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// Views of a single-precision word.
inline float real_of(Word32 w) { return std::bit_cast<float>(w); }
inline Word32 word_of(float f) { return std::bit_cast<Word32>(f); }
inline std::int32_t bits_of(Word32 w) { return std::bit_cast<std::int32_t>(w); }
inline Word32 word_of_bits(std::int32_t i) { return std::bit_cast<Word32>(i); }
// Views of a double-precision word.
inline double real_of(Word64 w) { return std::bit_cast<double>(w); }
inline Word64 word_of(double d) { return std::bit_cast<Word64>(d); }

// An integer quantity stored as a real (record length, reference value, count).
inline Word32 word_of_int32(std::int64_t value) { return word_of(static_cast<float>(value)); }
inline Word64 word_of_int64(std::int64_t value) { return word_of(static_cast<double>(value)); }
inline std::int64_t int_of(Word32 w) { return round_half_away(real_of(w)); }
inline std::int64_t int_of(Word64 w) { return round_half_away(real_of(w)); }

// Word conversion between the two precisions: single to double is exact; double
// to single rounds to nearest.
template <typename To, typename From>
inline To convert_word(From w) {
    if constexpr (sizeof(To) == sizeof(From)) {
        return w;
    } else if constexpr (sizeof(To) == 4) {
        return word_of(static_cast<float>(real_of(w)));
    } else {
        return word_of(static_cast<double>(real_of(w)));
    }
}

// A word of either precision made from a real value.
template <typename W>
inline W word_from_real(double value) {
    if constexpr (sizeof(W) == 4) {
        return word_of(static_cast<float>(value));
    } else {
        return word_of(value);
    }
}

}  // namespace femdb

// The word types at global scope, for the level-73 routines that take them.
using femdb::Word32;
using femdb::Word64;
