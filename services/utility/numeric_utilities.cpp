// services/utility/numeric_utilities.cpp
//
// Packing texts into words, the insertion sort with a companion, integer columns,
// processor time and the one-liners.
#include "services/utility/numeric_utilities.hpp"

#include <algorithm>
#include <cmath>

#include "platform/edits/fortran_edits.hpp"
#include "platform/sys/system.hpp"

// Moves characters between texts and 32-bit words, sorts integers with an optional companion
// table, writes numbers into columns and measures processor time. TXTINT and INTTXT are
// counterparts, four characters to a word with the first in the highest byte; TXTINT keeps seven
// bits of each, so only ASCII text comes back unchanged. Counts are limited to the spans passed
// in, and nothing is remembered between calls.
void TXTINT(std::span<std::int32_t> words, std::string_view text, std::int32_t count) {
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), words.size());
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t at = 4 * i + k;
            const auto c = static_cast<unsigned char>(at < text.size() ? text[at] : ' ');
            word = (word << 8) | (c & 0x7Fu);
        }
        words[i] = static_cast<std::int32_t>(word);
    }
}

void INTTXT(std::span<char> text, std::span<const std::int32_t> words, std::int32_t count) {
    std::fill(text.begin(), text.end(), ' ');
    // An empty text must leave here, as size() - 1 below would wrap around.
    if (text.empty() || count <= 0) return;
    // Rounds up to whole words: 7 characters give 6 / 4 + 1 = 2.
    const std::size_t n = std::min({static_cast<std::size_t>(count), (text.size() - 1) / 4 + 1, words.size()});
    for (std::size_t i = 0; i < n; ++i) {
        const auto word = static_cast<std::uint32_t>(words[i]);
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t at = 4 * i + k;
            if (at < text.size()) text[at] = static_cast<char>((word >> (8 * (3 - k))) & 0xFFu);
        }
    }
}

void IVPAIR(std::span<std::int32_t> values, std::span<std::int32_t> companion, std::int32_t n,
            std::int32_t order, std::int32_t carry) {
    if (n < 2) return;
    const auto count = std::min<std::size_t>(static_cast<std::size_t>(n), values.size());
    const bool ascending = (order & 1) != 0;
    // A companion shorter than the sorted range is left untouched, and the values are sorted
    // without it.
    const bool with_companion = (carry & 1) != 0 && companion.size() >= count;
    for (std::size_t i = 1; i < count; ++i) {
        const std::int32_t v = values[i];
        const std::int32_t c = with_companion ? companion[i] : 0;
        std::size_t at = 0;  // insertion point: just after the first j (from i-1 down) that v may follow
        for (std::size_t j = i; j-- > 0;) {
            // Equality also ends the scan, so a value goes behind its equals and their order is
            // kept in both directions.
            if (ascending ? v >= values[j] : values[j] >= v) {
                at = j + 1;
                break;
            }
        }
        // Shifts from the top down, so no element is overwritten before it has been moved.
        for (std::size_t k = i; k > at; --k) {
            values[k] = values[k - 1];
            if (with_companion) companion[k] = companion[k - 1];
        }
        values[at] = v;
        if (with_companion) companion[at] = c;
    }
}

void STARLN(std::span<char> text, std::int32_t first, std::int32_t last, std::int32_t value) {
    if (last < first || first < 1) return;
    const auto begin = static_cast<std::size_t>(first - 1);
    // Columns past the end of the text are cut off, which narrows the field the number must fit.
    const auto end = std::min(static_cast<std::size_t>(last), text.size());
    if (begin >= end) return;
    const std::span<char> field = text.subspan(begin, end - begin);
    // The width as requested decides here, not the part that lies within the text.
    if (last - first + 1 >= 100) {
        std::fill(field.begin(), field.end(), '*');  // the edit's width has two digits at most
        return;
    }
    platform::edit_i(field, value);
}

void CPUSEC(std::int32_t& t) {
    const double hundredths = std::floor(platform::processor_seconds() * 100.0);
    // On entry t holds an earlier reading or 0, on return the hundredths since then. The earlier
    // reading is overwritten, so a caller who needs it must keep a copy.
    t = static_cast<std::int32_t>(static_cast<std::int64_t>(hundredths) - t);
}

void CLRINT(std::int32_t& i) { i = 0; }

std::int32_t FSTNBL(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ' && text[i] != '\0') return static_cast<std::int32_t>(i + 1);
    }
    return -1;
}

void NOOP01() {}
