// fatigue/model/element_records.cpp
//
// The element, node, thickness and eccentricity reads of the element lookups.
#include "fatigue/model/element_records.hpp"

#include <algorithm>

#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"
#include "interface/element_data.hpp"
#include "services/datadef/data_definitions.hpp"

namespace fatigue::detail {

namespace {

using femdb::Word32;

// Converts the single-precision word at index k to the nearest integer. An index past the end
// gives 0, so a short record reads as zeros instead of running off the span.
std::int32_t int_word(std::span<const Word32> buf, std::size_t k) {
    return k < buf.size() ? femdb::round_half_away32(femdb::real_of(buf[k])) : 0;
}
double real_word(std::span<const Word32> buf, std::size_t k) {
    return k < buf.size() ? static_cast<double>(femdb::real_of(buf[k])) : 0.0;
}

// Reads one keyed record into buf; the status of GRES73.
std::int32_t read_keyed(std::string_view group, std::int32_t key, std::array<Word32, kReadBufferWords>& buf,
                        std::int32_t& nw) {
    const std::array<std::int32_t, 1> ref{key};
    std::int32_t ierr = 0;
    nw = 0;
    GRES73(group, nw, ref, 1, buf, kReadBufferWords, ierr);
    return ierr;
}

// The GEONO or ECCNO references of the element; the status of BXFGF1.
std::int32_t references(std::string_view option, const ElementRecord& element,
                        std::array<std::int32_t, kMaxElementNodes>& refs, std::int32_t& count) {
    // The kGf1Cut status is turned into success, so callers go on with the count and references
    // that were delivered; any other nonzero status is passed up.
    std::int32_t ierr = 0;
    count = 0;
    BXFGF1(option, element.internal, kMaxElementNodes, count, refs, ierr);
    if (ierr == kGf1Cut) ierr = 0;
    return ierr;
}

}  // namespace

// Fills element from one GELMNT1 record. A failed read returns before element is touched, whereas
// the -1 for a short record comes after it has been overwritten.
std::int32_t read_element(std::int32_t internal, ElementRecord& element) {
    std::array<Word32, kReadBufferWords> buf{};
    std::int32_t nw = 0;
    const std::int32_t ierr = read_keyed("GELMNT1", internal, buf, nw);
    if (ierr != 0) return ierr;
    // The clamp keeps a negative word count from becoming a huge size and a large one from
    // reaching past buf.
    const std::span<const Word32> rec(buf.data(), static_cast<std::size_t>(std::clamp(nw, 0, kReadBufferWords)));
    element = ElementRecord{};
    element.external = int_word(rec, 1);
    element.internal = int_word(rec, 2);
    element.type = int_word(rec, 3);
    std::int32_t st = 0;
    DDTYPI(element.type, element.type_class, st);
    DDNODE(element.type, element.nodes, st);
    // Without a known node count the element is given none, so the loops over its nodes do
    // nothing.
    if (st != 0) element.nodes = 0;
    element.nodes = std::clamp(element.nodes, 0, kMaxElementNodes);
    // Node numbers start at index 5, so a 4-node element uses indices 5 to 8 and needs at least 9
    // words.
    if (static_cast<std::int32_t>(rec.size()) < 5 + element.nodes) return -1;
    for (std::int32_t n = 0; n < element.nodes; ++n)
        element.node[static_cast<std::size_t>(n)] = int_word(rec, static_cast<std::size_t>(5 + n));
    return 0;
}

// Stops at the first node that cannot be read and returns that read's status; nodes before it
// already hold their coordinates.
std::int32_t read_coordinates(const ElementRecord& element, ElementNodes& nodes) {
    std::array<Word32, kReadBufferWords> buf{};
    for (std::int32_t n = 0; n < element.nodes; ++n) {
        std::int32_t nw = 0;
        const std::int32_t ierr = read_keyed("GCOORD", element.node[static_cast<std::size_t>(n)], buf, nw);
        if (ierr != 0) return ierr;
        const std::span<const Word32> rec(buf.data(), static_cast<std::size_t>(std::clamp(nw, 0, kReadBufferWords)));
        const auto i = static_cast<std::size_t>(n);
        nodes.x[i] = real_word(rec, 2);
        nodes.y[i] = real_word(rec, 3);
        nodes.z[i] = real_word(rec, 4);
    }
    return 0;
}

// Returns 1 when the element has no thickness references and 2 when a GELTH record cannot be read.
std::int32_t read_thicknesses(const ElementRecord& element, ElementNodes& nodes, std::int32_t& count) {
    std::array<std::int32_t, kMaxElementNodes> refs{};
    if (references("GEONO", element, refs, count) != 0 || count < 1) return 1;
    std::array<Word32, kReadBufferWords> buf{};
    // With 8 nodes, 8 references mean one record per node; any other count, such as 1 or 3, reads
    // only the first and spreads its thickness over all nodes.
    const bool per_node = count == element.nodes;
    for (std::int32_t n = 0; n < (per_node ? element.nodes : 1); ++n) {
        std::int32_t nw = 0;
        if (read_keyed("GELTH", refs[static_cast<std::size_t>(n)], buf, nw) != 0) return 2;
        const std::span<const Word32> rec(buf.data(), static_cast<std::size_t>(std::clamp(nw, 0, kReadBufferWords)));
        nodes.thickness[static_cast<std::size_t>(n)] = real_word(rec, 2);
    }
    if (!per_node) std::fill_n(nodes.thickness.begin(), element.nodes, nodes.thickness[0]);
    return 0;
}

// Adds the offsets to the coordinates in place, so it must follow read_coordinates and run once
// per set; a second call would move the nodes again.
std::int32_t add_eccentricities(const ElementRecord& element, ElementNodes& nodes) {
    std::array<std::int32_t, kMaxElementNodes> refs{};
    std::int32_t count = 0;
    if (references("ECCNO", element, refs, count) != 0) return 1;
    // Having no eccentricity references is a normal case here, unlike missing thicknesses, and
    // leaves the nodes where they are.
    if (count < 1) return 0;
    std::array<Word32, kReadBufferWords> buf{};
    const bool per_node = count == element.nodes;
    // Declared outside the loop so that a single shared offset, read at node 0, still applies to
    // the later nodes.
    std::array<double, 3> e{};
    for (std::int32_t n = 0; n < element.nodes; ++n) {
        const auto i = static_cast<std::size_t>(n);
        if (per_node || n == 0) {
            const std::int32_t ref = refs[per_node ? i : 0];
            // Reference 0 means no offset. Clearing e matters with one reference per node: for 5,
            // 0 the second node would otherwise inherit the first one's offset.
            if (ref == 0) {
                e = {};
            } else {
                std::int32_t nw = 0;
                if (read_keyed("GECCEN", ref, buf, nw) != 0) return 2;
                const std::span<const Word32> rec(buf.data(),
                                                  static_cast<std::size_t>(std::clamp(nw, 0, kReadBufferWords)));
                e = {real_word(rec, 2), real_word(rec, 3), real_word(rec, 4)};
            }
        }
        nodes.x[i] += e[0];
        nodes.y[i] += e[1];
        nodes.z[i] += e[2];
    }
    return 0;
}

}  // namespace fatigue::detail
