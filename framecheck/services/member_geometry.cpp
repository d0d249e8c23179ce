// framecheck/services/member_geometry.cpp
//
// Member geometry and beam sections.
#include "framecheck/services/member_geometry.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"
#include "numerics/beam_sections.hpp"
#include "numerics/geometry.hpp"
#include "services/datadef/data_definitions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/kernel/field_names.hpp"

namespace {

// Works out local axes of beam elements, finds the member segment holding a relative position, and
// computes section properties. The axes come from a chain of results-file reads in which one
// record supplies the reference for a later one: element, two end nodes, then unit vector. The
// segment search reads stored lengths from the current directory, and the section part copies
// dimensions into a fixed array, calls a library routine and copies the values back. The three
// services do not call each other, and each reports trouble through STATUS or a zero result.
constexpr std::int32_t kBufferWords = 1100;

// One buffer of fixed size for a results-file record; count receives the word count that GRES73
// hands back.
struct Record {
    std::vector<femdb::Word32> words = std::vector<femdb::Word32>(kBufferWords, 0);
    std::int32_t count = 0;
    // Position k from 0.
    float real(std::int32_t k) const {
        // A position outside the buffer reads as 0, so a short or odd record leads to a zero value
        // and not to an access out of bounds.
        return k >= 0 && k < kBufferWords ? femdb::real_of(words[static_cast<std::size_t>(k)]) : 0.0f;
    }
    // Integers are stored as reals in these records, so they are rounded: 11.9999 gives 12, where
    // a plain cast would give 11.
    std::int32_t integer(std::int32_t k) const { return femdb::round_half_away32(real(k)); }
};

bool read(std::string_view group, std::int32_t reference, Record& r) {
    const std::array<std::int32_t, 1> ref{reference};
    std::int32_t ierr = 0;
    // Clears what an earlier read left. QVELGM uses one Record for both end nodes, and a shorter
    // second record would otherwise show words of the first.
    std::fill(r.words.begin(), r.words.end(), 0u);
    GRES73(group, r.count, ref, 1, r.words, kBufferWords, ierr);
    return ierr == 0;
}

}  // namespace

// AXES is written only in the last step, so it is unchanged whenever STATUS comes back non-zero.
void QVELGM(std::int32_t ELEMENT, std::span<float> AXES, std::int32_t& STATUS) {
    STATUS = 0;
    float tolerance = 0.0001f;
    Record element, node, refs, vector;
    if (!read("GELMNT1", ELEMENT, element)) {
        STATUS = -1;
        return;
    }
    std::int32_t nodes = 0, dstat = 0;
    // The count starts at 0 and fewer than two nodes is refused, because the x axis needs two end
    // points.
    DDNODE(element.integer(3), nodes, dstat);
    if (nodes < 2) {
        STATUS = 1;
        return;
    }
    std::array<float, 3> p1{}, p2{}, p3{};
    // Words 5 and 6 of the element record refer to its first two nodes; a node's coordinates are
    // words 2 to 4 of its GCOORD record.
    if (!read("GCOORD", element.integer(5), node)) {
        STATUS = -1;
        return;
    }
    for (int i = 0; i < 3; ++i) p1[static_cast<std::size_t>(i)] = node.real(2 + i);
    if (!read("GCOORD", element.integer(6), node)) {
        STATUS = -1;
        return;
    }
    for (int i = 0; i < 3; ++i) p2[static_cast<std::size_t>(i)] = node.real(2 + i);
    double l2 = 0;
    for (int i = 0; i < 3; ++i) l2 += double(p2[static_cast<std::size_t>(i)] - p1[static_cast<std::size_t>(i)]) *
                                      double(p2[static_cast<std::size_t>(i)] - p1[static_cast<std::size_t>(i)]);
    const float length = static_cast<float>(std::sqrt(l2));
    if (!read("GELREF1", ELEMENT, refs)) {
        STATUS = -1;
        return;
    }
    // Word 12 has three cases: positive is the GUNIVEC reference itself, zero means there is none,
    // and negative means it must be looked for at the end of the record.
    std::int32_t reference = refs.integer(12);
    if (reference == 0) {
        STATUS = -1;
        return;
    }
    if (reference < 0) {
        reference = 0;
        // Searches the last four words from the end and takes the first positive one. With count
        // 16 it looks at positions 15, 14, 13 and 12.
        for (std::int32_t k = refs.count - 1; k >= refs.count - 4 && k >= 0; --k) {
            if (refs.integer(k) > 0) {
                reference = refs.integer(k);
                break;
            }
        }
        if (reference <= 0) {
            STATUS = -1;
            return;
        }
    }
    if (!read("GUNIVEC", reference, vector)) {
        STATUS = -1;
        return;
    }
    // The third point lies one element length from p1 along the unit vector, so the triangle given
    // to TRIVEC keeps its proportions for short and long elements.
    for (int i = 0; i < 3; ++i)
        p3[static_cast<std::size_t>(i)] = p1[static_cast<std::size_t>(i)] + length * vector.real(2 + i);
    // Scales the tolerance down for short elements: length 0.5 gives 0.00005, and length 0.00005,
    // being below the tolerance, gives 0.0001 squared. From length 1 upwards it stays 0.0001.
    if (length < 1.0f) tolerance = tolerance > length ? tolerance * tolerance : length * tolerance;
    std::array<float, 12> t{};
    std::int32_t flag = 0;
    TRIVEC(p1, p2, p3, tolerance, t, flag);
    if (flag != 0) {
        STATUS = 1;
        return;
    }
    // Rows of the rotation: e1, e2, e3 (stored by columns).
    auto row = [&](int r, int c) { return t[static_cast<std::size_t>(r + 3 * c)]; };
    // Only nine entries are filled below; the last three stay zero.
    std::array<float, 12> axes{};
    for (int c = 0; c < 3; ++c) {
        axes[static_cast<std::size_t>(c)] = row(0, c);        // x = e1
        // The minus sign keeps the axes right-handed when e1, e2, e3 are, since e1 x (-e3) = e2.
        axes[static_cast<std::size_t>(3 + c)] = -row(2, c);   // y = -e3
        axes[static_cast<std::size_t>(6 + c)] = row(1, c);    // z = e2
    }
    for (std::size_t k = 0; k < AXES.size() && k < axes.size(); ++k) AXES[k] = axes[k];
}

// Returns the number of segments even when COUNT is 0, so a caller can ask for that alone.
std::int32_t QVMLEN(std::int32_t MEMBER, std::int32_t COUNT, std::span<const float> POSITIONS,
                    std::span<std::int32_t> SEGMENTS) {
    static storage::FieldHandles mem{"MEM.LEN"};
    const std::int32_t count = std::min<std::int32_t>(
        {COUNT, static_cast<std::int32_t>(POSITIONS.size()), static_cast<std::int32_t>(SEGMENTS.size())});
    for (std::int32_t k = 0; k < count; ++k) SEGMENTS[static_cast<std::size_t>(k)] = 0;
    std::vector<float> lengths;
    if (mem.ensure() && MEMBER > 0) {
        std::int32_t alloc = 0, used = 0, salloc = 0, sused = 0;
        RQFLDL(mem.table(), MEMBER, mem.field(0), alloc, used, salloc, sused);
        if (used > 0) {
            lengths.assign(static_cast<std::size_t>(used), 0.0f);
            std::int32_t n = used;
            RQXRA1(JGET, mem.table(), MEMBER, mem.field(0), lengths, used, n);
            // The read hands back its own count in n; the clamp keeps the list within what was
            // allocated.
            lengths.resize(static_cast<std::size_t>(std::clamp(n, 0, used)));
        }
    }
    const std::int32_t segments = static_cast<std::int32_t>(lengths.size());
    double total = 0;
    // Signs of stored lengths are ignored here and in the running sum below; the two must agree
    // for the comparison to hold.
    for (float l : lengths) total += std::fabs(l);
    for (std::int32_t k = 0; k < count; ++k) {
        const double v = POSITIONS[static_cast<std::size_t>(k)];
        std::int32_t& out = SEGMENTS[static_cast<std::size_t>(k)];
        if (segments == 0) continue;
        // The two ends are settled first, within 0.0001, so that rounding cannot place a position
        // of 1 beyond the last segment.
        if (std::fabs(v) < 0.0001) {
            out = 1;
        } else if (std::fabs(v - 1.0) < 0.0001) {
            out = segments;
        } else {
            double accumulated = 0;
            for (std::int32_t j = 0; j < segments; ++j) {
                accumulated += std::fabs(lengths[static_cast<std::size_t>(j)]);
                // With lengths 2, 3, 5 the total is 10: position 0.5 gives 5, which is above 2 but
                // not above 5, so segment 2; a joint belongs to the segment before it. Position
                // 1.5 passes every sum and stays 0, while a negative or NaN position gives segment
                // 1.
                if (!(v * total > accumulated)) {
                    out = j + 1;
                    break;
                }
            }
        }
    }
    return segments;
}

void SCTPRO(std::string_view TYPE, std::span<float> DIMENSIONS, std::span<float> PROPERTIES, std::int32_t& STATUS) {
    STATUS = 0;
    // Only the first eight characters count and trailing blanks are dropped, so "GPIPE   " matches
    // GPIPE.
    const std::string_view type = services::trim_trailing(TYPE.substr(0, std::min<std::size_t>(TYPE.size(), 8)));
    // The routine's values start at the second word. The empty case is kept apart because
    // subspan(1) of an empty span is undefined.
    std::span<float> out = PROPERTIES.empty() ? PROPERTIES : PROPERTIES.subspan(1);
    std::array<float, 16> scratch{};
    // The section routines fill up to 16 values; a shorter record gets what fits.
    auto call = [&](void (*routine)(std::span<const float>, std::span<float>)) {
        // Dimensions the caller does not supply are passed as 0, so the routine gets ten values
        // whatever the record length.
        std::array<float, 10> in{};
        for (std::size_t k = 0; k < in.size() && k < DIMENSIONS.size(); ++k) in[k] = DIMENSIONS[k];
        routine(in, scratch);
        for (std::size_t k = 0; k < out.size() && k < scratch.size(); ++k) out[k] = scratch[k];
    };
    if (type == "GBOX") {
        call(SPBOX);
    } else if (type == "GCHANR" || type == "GCHAN") {
        call(SPCHAN);
    } else if (type == "GIORHR" || type == "GIORH") {
        call(SPIORH);
    } else if (type == "GLSECR" || type == "GLSEC") {
        call(SPLSEC);
    } else if (type == "GPIPE") {
        call(SPPIPE);
    } else if (type == "GUSYI") {
        call(SPUSYI);
    } else if (type == "GBARM") {
        // The bar routine takes the two widths the other way round.
        if (DIMENSIONS.size() >= 3) std::swap(DIMENSIONS[1], DIMENSIONS[2]);
        call(SPBARM);
        // Swaps back, because DIMENSIONS is the caller's own storage and must return in its
        // original order.
        if (DIMENSIONS.size() >= 3) std::swap(DIMENSIONS[1], DIMENSIONS[2]);
    } else if (type == "GBEAMG" || type == "GRINGT" || type == "GRINGF") {
        // No properties are computed.
    } else {
        // An unknown type returns before PROPERTIES is touched.
        MSGPUT("S/R SCTPRO called with illegal section type $$$$$$$$ ");
        MSITXT(TYPE);
        MSGUSE(0);
        STATUS = -1;
        return;
    }
    // Also reached by the types without properties, whose remaining words keep what the caller had
    // in them.
    if (!PROPERTIES.empty()) PROPERTIES[0] = 0.0f;
}
