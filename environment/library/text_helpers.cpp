// environment/library/text_helpers.cpp
//
// The text and number helpers of the environment module.
#include "environment/library/text_helpers.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

// Converts names, numbers and texts to and from fixed-width, blank-padded fields, and searches and
// sorts small arrays of reals. QVLADJ, QVJNVL and RGENAM build their result in a local string and
// copy it over the field last, because in QVLADJ and RGENAM the source text lies in the field
// being overwritten. Blank and NUL both count as padding when QVLADJ looks for the ends of a text.
// The array helpers index from 0 but report positions from 1. No state is kept between calls.
bool significant(char c) { return c != ' ' && c != '\0'; }

}  // namespace

void QVGTXR(std::string_view KEY, std::span<char> TEXT, std::int32_t& IERR) {
    XSGTXT(KEY, TEXT, IERR);
    TXTADJ(TEXT, "Right");
}

void QVLADJ(std::span<char> TEXT) {
    const std::size_t n = TEXT.size();
    std::size_t first = 0;
    while (first < n && !significant(TEXT[first])) ++first;
    // Without this return a text of padding alone would go on with an empty range.
    if (first == n) return;
    std::size_t last = n;
    while (last > first && !significant(TEXT[last - 1])) --last;
    const std::size_t keep = std::min<std::size_t>(last - first, 132);
    // The copy is needed because source and target overlap in TEXT.
    std::string part(TEXT.data() + first, keep);
    services::copy_padded(TEXT, part);
}

void QVJNVL(std::string_view NAMES, float VALUE, std::span<char> BUF) {
    std::string joined;
    std::string word(16, ' ');
    std::int32_t status = 0;
    // The word count is not known beforehand; a nonzero status from TXTWRD ends the loop.
    for (std::int32_t i = 1;; ++i) {
        TXTWRD(NAMES, i, " ", word, status);
        if (status != 0) break;
        if (i > 1) joined += '-';
        joined += services::trim_trailing(word);
    }
    // The declared lengths are compared, trailing blanks included. NAMES "A B" with VALUE 0.5 and
    // a BUF of 20 gives "A-B-0.5000".
    if (NAMES.size() < BUF.size()) {
        std::string value(20, ' ');
        std::int32_t length = 0;
        REATXT(VALUE, "Left", "(F6.4)", 0, value, static_cast<std::int32_t>(value.size()), length);
        joined += '-';
        joined += services::trim_trailing(value);
    }
    services::copy_padded(BUF, joined);
}

void QVNAFP(std::string_view NAME, std::int32_t& NUM, std::int32_t& IERR) {
    IERR = 0;
    std::int32_t status = 0;
    const std::string_view rest = NAME.size() > 3 ? NAME.substr(3) : std::string_view{};
    const std::int32_t value = TXTINN(rest, status);
    if (status != 0) {
        IERR = -1;
        // NUM keeps its earlier value when no number can be read.
        return;
    }
    NUM = value;
}

void RGENAM(std::int32_t OPT, std::int32_t NUM, std::span<char> NAME, std::int32_t& IERR) {
    IERR = 0;
    std::string prefix;
    switch (OPT) {
        case 0: {
            const std::string_view own(NAME.data(), std::min<std::size_t>(NAME.size(), 3));
            prefix.assign(own);
            break;
        }
        case 4: prefix = "IRC"; break;
        case 5: prefix = "IRS"; break;
        case 6: prefix = "ISR"; break;
        // An unlisted OPT leaves NAME as it was, with IERR 0.
        default: return;
    }
    prefix.resize(3, ' ');
    services::copy_padded(NAME, prefix);
    if (NAME.size() <= 3) return;
    std::span<char> field = NAME.subspan(3, std::min<std::size_t>(NAME.size() - 3, 5));
    if (NUM >= 1 && NUM <= 99999) {
        std::string digits = std::to_string(NUM);
        // The range test allows one to five digits, so the pad length cannot go below zero: OPT 5
        // and NUM 42 give "IRS" followed by "   42".
        std::string padded = std::string(5 - digits.size(), ' ') + digits;
        services::copy_padded(field, padded);
    } else {
        services::copy_padded(field, "*****");
        IERR = -1;
    }
}

std::int32_t QVFTOL(float VAL, std::span<const float> ARR, std::int32_t N, float TOL) {
    for (std::int32_t i = 0; i < N; ++i)
        if (std::fabs(VAL - ARR[i]) <= TOL) return i + 1;
    return -1;
}

void QVSRTP(std::int32_t IOPT, std::int32_t N, std::span<float> A, std::span<std::int32_t> IDX) {
    for (std::int32_t i = 0; i < N; ++i) IDX[i] = i + 1;
    for (std::int32_t i = 0; i + 1 < N; ++i) {
        for (std::int32_t j = i + 1; j < N; ++j) {
            // In the descending case equal values are exchanged too, so their order in IDX
            // changes. Ascending, A = (3, 1, 2) ends as (1, 2, 3) with IDX = (2, 3, 1).
            const bool swap = IOPT == 1 ? A[i] > A[j] : A[j] >= A[i];
            if (swap) {
                std::swap(A[i], A[j]);
                std::swap(IDX[i], IDX[j]);
            }
        }
    }
}

void QVRADJ(std::int32_t IVAL, std::span<char> TEXT, std::int32_t WIDTH) {
    services::blank(TEXT);
    // Keeps a negative or oversized WIDTH within TEXT.
    const std::int32_t width = std::clamp<std::int32_t>(WIDTH, 0, static_cast<std::int32_t>(TEXT.size()));
    if (width == 0) return;
    std::int32_t length = 0;
    INTXT2(IVAL, "Right", TEXT.first(static_cast<std::size_t>(width)), width, length);
}
