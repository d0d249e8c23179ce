// fatigue/model/layered_shells.cpp
//
// THILAY: nodal thicknesses and eccentricities of a layered shell from its layers.
#include "fatigue/model/layered_shells.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "fatigue/geometry/shell_geometry.hpp"
#include "fatigue/model/element_records.hpp"
#include "fatigue/model/status_reports.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"
#include "interface/element_data.hpp"
#include "services/messages/fatal_stops.hpp"

namespace {

using femdb::Word32;

// Sizes the fixed per-node arrays of THILAY; the node count there is 6 or 8, so it must not fall
// below the larger element.
constexpr std::int32_t kMaxNodes = 8;
constexpr std::string_view kActivity = "layered elem. thickn./ecc";
constexpr std::string_view kLabelExternal = "EXTERNAL ELEMENT NO.:";
constexpr std::string_view kLabelInternal = "INTERNAL ELEMENT NO.:";
constexpr std::string_view kLabelType = "ELEMENT TYPE:";
constexpr std::string_view kLabelSuper = "SUPERELEMENT REF. TO SUPEREL. IN GLOB. MODEL.:";

// Natural node positions of the layered quadrilateral (type 35).
constexpr std::array<double, 8> kQuadXi{-1, 0, 1, 1, 1, 0, -1, -1};
// The nodes run round the edge with corners and midsides alternating: (-1,-1), (0,-1), (1,-1),
// (1,0) and so on. The triangle tables below list the three corners first and then the midsides,
// so the two orders can't be exchanged.
constexpr std::array<double, 8> kQuadEta{-1, -1, -1, 0, 1, 1, 1, 0};
// Area coordinates (L1, L2) of the nodes of the layered triangle (type 34).
constexpr std::array<double, 6> kTriL1{1, 0, 0, 0.5, 0, 0.5};
// The third area coordinate is 1 - L1 - L2, so node 3 is (0,0) here, and node 4 at (0.5,0.5) lies
// midway between nodes 1 and 2.
constexpr std::array<double, 6> kTriL2{0, 1, 0, 0.5, 0.5, 0};

struct Context {
    std::int32_t external, internal, type, super;
};

// The failure report: the framed report naming the failed call, the call-error
// lines, status -1.
void fail(const Context& c, std::string_view callee, std::int32_t call_status, std::string_view title1,
          std::string_view title2, std::span<const std::string_view> labels, std::span<const std::int32_t> values,
          std::int32_t& status) {
    // A failure found by a check may arrive with status 0, such as a GBARM record that was read
    // but is too short; it is reported as -1 so that the report can't show success.
    const std::int32_t st = call_status != 0 ? call_status : -1;
    // The number of values is taken from the labels, so both spans must have the same length and
    // order.
    ReportRoutineStatus(callee, "THILAY", title1, title2, labels, values, static_cast<std::int32_t>(labels.size()),
                        st);
    std::int32_t result = 0;
    ReportCallError(st, callee, "THILAY", kActivity, result);
    (void)c;
    // The caller sees -1 whatever the callee returned; the callee's own status appears in the
    // report alone.
    status = -1;
}

// Integers are stored in the records as reals, so the value is rounded to the nearest integer. A
// position outside the record gives 0, which lets the callers test counts without first checking
// the record length.
std::int32_t word(std::span<const Word32> rec, std::size_t w) {  // w from 1
    return w >= 1 && w <= rec.size() ? femdb::round_half_away32(femdb::real_of(rec[w - 1])) : 0;
}
double real(std::span<const Word32> rec, std::size_t w) {
    return w >= 1 && w <= rec.size() ? static_cast<double>(femdb::real_of(rec[w - 1])) : 0.0;
}

// Reads one record by its reference number. The result in rec is a view into buf, not a copy, so
// the next read into the same buffer overwrites it; whatever is needed later must be copied out
// first. The word count is clamped to the buffer, so the view can't run past its end.
std::int32_t read(std::string_view group, std::int32_t key, std::vector<Word32>& buf, std::span<const Word32>& rec) {
    const std::array<std::int32_t, 1> ref{key};
    std::int32_t nw = 0, ierr = 0;
    GRES73(group, nw, ref, 1, buf, static_cast<std::int32_t>(buf.size()), ierr);
    rec = std::span<const Word32>(buf.data(), static_cast<std::size_t>(std::clamp(nw, 0, static_cast<std::int32_t>(buf.size()))));
    return ierr;
}

}  // namespace

// Finds the lowest and highest face of all layers at each node, and takes their distance as the
// thickness and their midpoint as the offset along the surface normal. The thickness, offset and
// eccentricity arrays are written after the last check, so a failure leaves them as the caller
// passed them, with status -1.
void THILAY(std::int32_t external, std::int32_t internal, std::int32_t type, std::int32_t layerRef,
            std::int32_t superRef, std::int32_t nodeCount, std::span<const double> xg, std::span<const double> yg,
            std::span<const double> zg, std::int32_t& eccCount, std::span<double> thickness,
            std::span<double> offsets, std::span<double> eccentricity, std::int32_t& status) {
    status = 0;
    const Context c{external, internal, type, superRef};
    // Any type other than 34 gets 8 here; the check below then rejects whatever is not 34 or 35.
    const std::int32_t nn = type == 34 ? 6 : 8;
    const std::array<std::string_view, 4> base_labels{kLabelExternal, kLabelInternal, kLabelType, kLabelSuper};
    const std::array<std::int32_t, 4> base_values{external, internal, type, superRef};
    // The spans are indexed without further checks below, so their sizes are settled here;
    // eccentricity needs three components per node.
    if ((type != 34 && type != 35) || nodeCount != nn || xg.size() < static_cast<std::size_t>(nn) ||
        yg.size() < static_cast<std::size_t>(nn) || zg.size() < static_cast<std::size_t>(nn) ||
        thickness.size() < static_cast<std::size_t>(nn) || offsets.size() < static_cast<std::size_t>(nn) ||
        eccentricity.size() < static_cast<std::size_t>(3 * nn)) {
        fail(c, "THILAY", -1, "Not possible to calc. nodal direction cosines in nodal",
             "surface of layered shell element in global model", base_labels, base_values, status);
        return;
    }

    // Step 1: the unit normal at every node from the surface functions there.
    std::int32_t iw = 6, second = 6;
    STDUNT(2, iw, second);
    std::array<double, 3 * 3 * kMaxNodes> axes{};
    std::array<std::array<double, 3>, kMaxNodes> normal{};
    // The surface functions and their two derivatives are evaluated at the node's own natural
    // position, so that the axes from RCOS30 belong to that node. The arrays are cut to nn entries
    // since a triangle uses 6 of the 8.
    for (std::int32_t k = 0; k < nn; ++k) {
        std::array<double, kMaxNodes> d1{}, d2{}, n{};
        const auto u = static_cast<std::size_t>(nn);
        if (type == 35) {
            ElemShapeHelper6(std::span<double>(d1.data(), u), std::span<double>(d2.data(), u), std::span<double>(n.data(), u),
                             kQuadXi[static_cast<std::size_t>(k)], kQuadEta[static_cast<std::size_t>(k)], kQuadXi, kQuadEta);
        } else {
            ElemShapeHelper7(std::span<double>(d1.data(), u), std::span<double>(d2.data(), u), std::span<double>(n.data(), u),
                             kTriL1[static_cast<std::size_t>(k)], kTriL2[static_cast<std::size_t>(k)]);
        }
        std::int32_t ierr = 0;
        RCOS30(xg.first(u), yg.first(u), zg.first(u), std::span<const double>(d1.data(), u),
               std::span<const double>(d2.data(), u), std::span<const double>(n.data(), u),
               std::span<double>(axes.data(), 9 * u), internal, k + 1, nn, 0, iw, 0, ierr);
        if (ierr != 0) {
            fail(c, "RCOS30", ierr, "Not possible to calc. nodal direction cosines in nodal",
                 "surface of layered shell element in global model", base_labels, base_values, status);
            return;
        }
        // Picks the third axis of node k out of an array laid out nn by 3 by 3 with the node index
        // running fastest. For nn = 6, k = 1 and b = 2 the index is 1 + 12 + 36 = 49. The stride
        // is nn, not kMaxNodes.
        for (std::size_t b = 0; b < 3; ++b)
            normal[static_cast<std::size_t>(k)][b] = axes[static_cast<std::size_t>(k) + u * 2 + 3 * u * b];
    }

    // Step 2: the layer record.
    std::vector<Word32> buf(fatigue::detail::kReadBufferWords);
    std::span<const Word32> rec;
    // Reports a record that could not be read or is too short. Layer 0 stands for the layer record
    // itself, before any single layer is known.
    auto missing = [&](std::string_view group, std::int32_t ref, std::int32_t layer, std::int32_t st) {
        const std::string record_label = "RECORD TYPE: " + std::string(group) + ", WITH REFERENCE NO.:";
        const std::array<std::string_view, 6> labels{kLabelExternal, kLabelInternal, kLabelType, kLabelSuper,
                                                     record_label, "LAYER NO.:"};
        const std::array<std::int32_t, 6> values{external, internal, type, superRef, ref, layer};
        fail(c, "GRES73", st, "Could not find element record for layered shell element",
             "on Results File for global model.", labels, values, status);
    };
    if (const std::int32_t st = read("GSLAYER", layerRef, buf, rec); st != 0) {
        missing("GSLAYER", layerRef, 0, st);
        return;
    }
    // Word 3 holds the number of layers and their references follow from word 4, so 4 layers need
    // a record of at least 7 words.
    const std::int32_t layers = word(rec, 3);
    if (layers > fatigue::kMaxLayers || layers < 0 || static_cast<std::size_t>(3 + std::max(layers, 0)) > rec.size()) {
        const std::array<std::string_view, 6> labels{kLabelExternal, kLabelType, kLabelSuper,
                                                     "RECORD TYPE: GSLAYER, WITH REF. NO.:", "NO. OF LAYERS:",
                                                     "MAX. NO. OF LAYERS:"};
        const std::array<std::int32_t, 6> values{external, type, superRef, layerRef, layers, fatigue::kMaxLayers};
        fail(c, "THILAY", -1, "No. of layers in a layered shell element in the global model",
             "is greater than max no. of layers in layered elements.", labels, values, status);
        return;
    }
    // Copied out because the first layer read below reuses the buffer behind rec.
    std::vector<std::int32_t> refs(static_cast<std::size_t>(layers));
    for (std::int32_t l = 0; l < layers; ++l) refs[static_cast<std::size_t>(l)] = word(rec, static_cast<std::size_t>(4 + l));

    // Start values beyond any real face, so the first layer replaces both; the order of the layers
    // then has no effect on the result.
    std::array<double, kMaxNodes> lo{}, hi{};
    lo.fill(1.0e30);
    hi.fill(-1.0e30);
    bool any_eccentricity = false;
    for (std::int32_t l = 0; l < layers; ++l) {
        const std::int32_t ref = refs[static_cast<std::size_t>(l)];
        bool plate = true;
        std::int32_t st = read("GSLPLATE", ref, buf, rec);
        // Just these two statuses lead to a second try, as a stiffener layer; any other non-zero
        // status is a failure of the plate record. The plate flag also decides which record name
        // is reported.
        if (st == 7305 || st == 7306) {
            plate = false;
            st = read("GSLSTIFF", ref, buf, rec);
        }
        if (st != 0) {
            missing(plate ? "GSLPLATE" : "GSLSTIFF", ref, l + 1, st);
            return;
        }
        // Word 4 counts the thickness or cross-section references, word 5 the eccentricity
        // references.
        const std::int32_t nt = word(rec, 4), ne = word(rec, 5);
        if (plate && nt != 1 && nt != nn) {
            const std::array<std::string_view, 7> labels{kLabelExternal, kLabelInternal, kLabelType, kLabelSuper,
                                                         "LAYER NO.:", "NO. OF THICKNESSES:", "NO. OF ELEM. NODES:"};
            const std::array<std::int32_t, 7> values{external, internal, type, superRef, l + 1, nt, nn};
            fail(c, "THILAY", -1, "No. of thickn. for a layer in a layered shell element in",
                 "the global model is not 1 or number ofelem. nodes.", std::span(labels).first(6),
                 std::span(values).first(6), status);
            return;
        }
        if (!plate && nt != 1) {
            const std::array<std::string_view, 6> labels{kLabelExternal, kLabelInternal, kLabelType, kLabelSuper,
                                                         "LAYER NO.:", "NO. OF CROSS SECTIONS:"};
            const std::array<std::int32_t, 6> values{external, internal, type, superRef, l + 1, nt};
            fail(c, "THILAY", -1, "Only one cross sect. allowed for stiffener of layered",
                 "shell elem. Problem in the global model Results File.", labels, values, status);
            return;
        }
        // Zero means no eccentricity for the layer, one is shared by all nodes, and nn gives one
        // for each node.
        if (ne != 0 && ne != 1 && ne != nn) {
            const std::array<std::string_view, 6> labels{kLabelExternal, kLabelInternal, kLabelType,
                                                         "LAYER NO.:", "NO. OF ECCENTRICITIES:", "NO. OF ELEM. NODES:"};
            const std::array<std::int32_t, 6> values{external, internal, type, l + 1, ne, nn};
            fail(c, "THILAY", -1, "No. of eccentr. for a layer in a layered shell element in",
                 "the global model is not 1 or number ofelem. nodes.", labels, values, status);
            return;
        }
        // The thickness references start at word 6 and the eccentricity references follow
        // directly. With nt = 1 and ne = 8 the latter are words 7 to 14, so 14 words are needed.
        // The count checks above keep this sum positive.
        if (static_cast<std::size_t>(5 + nt + ne) > rec.size()) {
            missing(plate ? "GSLPLATE" : "GSLSTIFF", ref, l + 1, -1);
            return;
        }
        // Both lists are taken before the GELTH, GBARM and GECC reads, which overwrite the layer
        // record in the buffer.
        std::vector<std::int32_t> thick_refs, ecc_refs;
        for (std::int32_t k = 0; k < nt; ++k) thick_refs.push_back(word(rec, static_cast<std::size_t>(6 + k)));
        for (std::int32_t k = 0; k < ne; ++k) ecc_refs.push_back(word(rec, static_cast<std::size_t>(6 + nt + k)));

        // Thickness per node.
        std::array<double, kMaxNodes> t{};
        if (plate) {
            for (std::int32_t k = 0; k < nt; ++k) {
                if (const std::int32_t s = read("GELTH", thick_refs[static_cast<std::size_t>(k)], buf, rec); s != 0) {
                    missing("GELTH", thick_refs[static_cast<std::size_t>(k)], l + 1, s);
                    return;
                }
                t[static_cast<std::size_t>(k)] = real(rec, 3);
            }
        } else {
            // For a stiffener the third word of its one cross section serves as the layer's
            // thickness.
            const std::array<std::int32_t, 1> key{thick_refs[0]};
            std::int32_t nw = 0, recno = 0, s = 0;
            BXFGIF("GBARM", nw, key, 1, buf, static_cast<std::int32_t>(buf.size()), recno, s);
            if (s != 0 || nw < 3) {
                missing("GBARM", thick_refs[0], l + 1, s);
                return;
            }
            t[0] = static_cast<double>(femdb::real_of(buf[2]));
        }
        // A single value holds for the whole layer, so it is spread over the nodes.
        if (nt == 1) std::fill(t.begin(), t.end(), t[0]);

        // Offset per node along the local z axis.
        std::array<double, kMaxNodes> e{};
        for (std::int32_t k = 0; k < ne; ++k) {
            const std::int32_t number = ecc_refs[static_cast<std::size_t>(k)];
            // Reference 0 means no eccentricity at this node: the offset stays 0 and no record is
            // read.
            if (number == 0) continue;
            any_eccentricity = true;
            if (const std::int32_t s = read("GECC", number, buf, rec); s != 0) {
                missing("GECC", number, l + 1, s);
                return;
            }
            // Offsets are summed up along the normal alone, so an eccentricity record of any other
            // kind than 1 stops the calculation.
            if (word(rec, 3) != 1) {
                const std::array<std::string_view, 6> labels{kLabelExternal, kLabelInternal, kLabelType, kLabelSuper,
                                                             "NO. OF LAYERS:", "LAYER NO.:"};
                const std::array<std::int32_t, 6> values{external, internal, type, superRef, layers, l + 1};
                fail(c, "THILAY", -1, "Eccentricities only in local Z-dir. impl. for layered",
                     "shell elem. Problem in the global model Results File.", labels, values, status);
                return;
            }
            e[static_cast<std::size_t>(k)] = real(rec, 4);
        }
        if (ne == 1) std::fill(e.begin(), e.end(), e[0]);
        // The layer's faces lie half a thickness either side of its offset. Layers with t = 10, e
        // = 5 and t = 4, e = 12 cover 0 to 10 and 10 to 14, giving lo = 0 and hi = 14. This is an
        // envelope and not a sum: a gap between layers counts as thickness, and overlapping layers
        // count once.
        for (std::int32_t k = 0; k < nn; ++k) {
            const auto i = static_cast<std::size_t>(k);
            lo[i] = std::min(lo[i], e[i] - 0.5 * t[i]);
            hi[i] = std::max(hi[i], e[i] + 0.5 * t[i]);
        }
    }
    // Set when some layer has a non-zero eccentricity reference, even if the offsets cancel out;
    // otherwise the caller's value is kept, so it must be set before the call.
    if (any_eccentricity) eccCount = nn;
    for (std::int32_t k = 0; k < nn; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Without layers the start values are still in place and hi - lo would be -2e30, so zeros
        // are returned instead.
        const bool none = layers == 0;
        thickness[i] = none ? 0.0 : hi[i] - lo[i];
        // Faces at 0 and 14 give a thickness of 14 and an offset of 7. If no layer has an
        // eccentricity, all are centred on the surface and the offset is 0.
        offsets[i] = none ? 0.0 : 0.5 * (hi[i] + lo[i]);
        // Turns the offset into a global vector along the unit normal, three components per node
        // in sequence: offset 7 with normal (0,0,1) gives (0,0,7).
        for (std::size_t b = 0; b < 3; ++b) eccentricity[3 * i + b] = offsets[i] * normal[i][b];
    }
}
