// fatigue/stress/hotspot_interpolation.cpp
//
// TVEXHO and TVHINT, with the corner weights of the current hot-spot point kept
// between calls.
#include "fatigue/stress/hotspot_interpolation.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "fatigue/model/element_lookup.hpp"
#include "fatigue/stress/extraction_setup.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/messages/status_records.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using KeptWeights = fatigue::HotspotSetup;

// The weights of the point set up last: the bound set-up's, else the module's own.
KeptWeights& kept() {
    // The caller gets a reference, so writes to the weights, type and counts go straight into the
    // bound set-up. The static set serves only while nothing is bound.
    if (fatigue::StressExtractionSetup* bound = fatigue::bound_extraction_setup()) return bound->hotspot;
    static KeptWeights k;
    return k;
}

// Positions in the name lists of fields(); a reordering here must be repeated in all three lists.
enum HotField : std::size_t { kNme, kRef, kNd, kEl, kCo, kSu };
// The three sets share the name and reference fields and differ in the node, element, coordinate
// and surface fields: kCo is HOT.COJ for selector 3. A selector other than 2 or 3 gets the H set.
storage::FieldHandles& fields(std::int32_t selector) {
    static storage::FieldHandles h{"HOT.NME", "HOT.REF", "HOT.NDH", "HOT.ELH", "HOT.COH", "HOT.SUH"};
    static storage::FieldHandles i{"HOT.NME", "HOT.REF", "HOT.NDI", "HOT.ELI", "HOT.COI", "HOT.SUI"};
    static storage::FieldHandles j{"HOT.NME", "HOT.REF", "HOT.NDJ", "HOT.ELJ", "HOT.COJ", "HOT.SUJ"};
    return selector == 2 ? i : selector == 3 ? j : h;
}

// Only writes the message and sets no status, so callers set theirs before returning through it.
void failure(std::string_view routine, std::int32_t element, std::int32_t type) {
    MSGPUT("ERROR RETURN FROM $$$$$$$$.");
    MSITXT(routine);
    MSGPUT("INTERPOLATION OF CORNER STRESSES TO POINT IS NOT PERFORMED.");
    MSGPUT("ELEMENT NUMBER : $$$$$$");
    MSIINT(element);
    MSGPUT("ELEMENT TYPE   : $$$$$$");
    MSIINT(type);
    MSGUSE(2);
}

// A type not listed gives 0, which TVHINT turns into status -1.
std::int32_t corner_count(std::int32_t type) {
    switch (type) {
        case 20: case 21: case 24: case 28: return 8;
        case 25: case 26: case 30: case 32: return 6;
        case 31: case 33: return 4;
        default: return 0;
    }
}

}  // namespace

namespace fatigue {
// Clears whichever set kept() yields at the time of the call: with a set-up bound, the module's
// own weights stay as they are.
void reset_hotspot_interpolation() {
    kept() = KeptWeights{};
    for (std::int32_t s = 1; s <= 3; ++s) fields(s).reset();
}
std::int32_t hotspot_locations() { return kept().locations; }
}  // namespace fatigue

void TVHINT(std::int32_t type, std::int32_t NV, std::int32_t complexFlag, std::int32_t count,
            std::span<const std::int32_t> list, std::span<const float> weights, std::span<const float> values,
            std::span<float> output, std::int32_t& status) {
    // NP is the number of parts per component, NC the number of components: NV = 12 with
    // complexFlag = 1 gives 2 and 6.
    const std::int32_t NP = complexFlag + 1, NC = NP > 0 ? NV / NP : 0;
    status = -1;
    if (NP < 1 || NC < 1) return;
    const std::int32_t C = corner_count(type);
    if (C < 1 || C > static_cast<std::int32_t>(weights.size()) || std::max(count, C) > static_cast<std::int32_t>(list.size()) ||
        NV > static_cast<std::int32_t>(output.size()))
        return;
    // Entries past the corners are checked too when count exceeds C. The product is taken in 64
    // bits since a large point number times NV can pass the 32-bit range. Every check comes before
    // the first write, so a refused call leaves output untouched.
    for (std::int32_t l = 0; l < std::max(count, C); ++l) {
        const std::int32_t p = list[static_cast<std::size_t>(l)];
        if (p < 1 || static_cast<std::int64_t>(p) * NV > static_cast<std::int64_t>(values.size())) return;
    }
    status = 0;
    for (std::int32_t p = 1; p <= NP; ++p) {
        for (std::int32_t c = 1; c <= NC; ++c) {
            // Parts of a component lie side by side: c = 3, p = 2 with NP = 2 gives k = 5, and for
            // stress point 4 with NV = 12 the value read is at 3 * 12 + 5 = 41.
            const std::int32_t k = (c - 1) * NP + p - 1;
            float sum = 0.0f;
            for (std::int32_t l = 0; l < C; ++l) {
                const std::int32_t s = list[static_cast<std::size_t>(l)];
                sum += weights[static_cast<std::size_t>(l)] * values[static_cast<std::size_t>((s - 1) * NV + k)];
            }
            output[static_cast<std::size_t>(k)] = sum;
        }
    }
}

void TVEXHO(std::int32_t Counter1, std::int32_t Counter2, std::int32_t HotRec, std::int32_t selector,
            std::int32_t element, std::int32_t NV, std::int32_t complexFlag, std::int32_t count,
            std::span<const std::int32_t> list, std::int32_t, std::span<const float> values,
            std::span<float> output, std::int32_t& surface, std::int32_t& status) {
    status = 0;
    // Cleared before anything can fail, so that every error return leaves zeros. The clamp keeps a
    // negative or too large NV inside output.
    std::fill(output.begin(), output.begin() + std::clamp<std::int32_t>(NV, 0, static_cast<std::int32_t>(output.size())), 0.0f);
    std::string label = selector == 2 ? "Id-t/2" : selector == 3 ? "Id-3t/2" : "Id-hot";
    label.resize(12, ' ');
    KeptWeights& k = kept();
    const bool frozen = fatigue::extraction_setup_frozen();
    std::int32_t nrec = 0;
    // A frozen set-up is used without touching the database: weights and hot spot count must
    // already be in it, and surface is left as it came.
    if (frozen) {
        // Set up on the thread that reads the model database.
        if (!k.weights_valid) {
            status = -1;
            return failure("TVEXHO", element, k.type);
        }
        nrec = k.hotspots;
    } else {
        auto& h = fields(selector);
        // If the fields cannot be resolved nrec stays 0 and the call ends with status -2.
        if (h.ensure()) RQNREC(h.table(), nrec);
        k.hotspots = nrec;
    }
    if (nrec < 1) {
        status = -2;
        MSGPUT("ERRROR RETURN FROM S/R TVEXCO:");
        MSGADD(1, "No hotspots exist in data base");
        return;
    }
    // Later calls reuse the kept weights without comparing HotRec, selector or element with them,
    // so a new point needs a call with both counters 1 first.
    if (Counter1 == 1 && Counter2 == 1 && !frozen) {
        auto& h = fields(selector);
        // Set again only after the last check, so a location that stops midway is refused by a
        // later frozen call.
        k.weights_valid = false;
        std::array<char, 72> ref{};
        std::array<char, 15> elem{};
        std::int32_t nchar = 0, nval = 0, node = 0;
        std::array<double, 3> point{};
        RQXC1(JGET, h.table(), HotRec, h.field(kRef), ref, nchar);
        HXCHTC("COORD REF SYSTEM", std::string_view(ref.data(), ref.size()));
        RQXI2(JGET, h.table(), HotRec, h.field(kNd), node, h.field(kSu), surface);
        RQXC1(JGET, h.table(), HotRec, h.field(kEl), elem, nchar);
        RQXDA1(JGET, h.table(), HotRec, h.field(kCo), point, 3, nval);
        static std::array<femdb::Word32, 1100> buf{};
        std::int32_t nw = 0, st = 0;
        const std::array<std::int32_t, 1> key = {element};
        GRES73("GELMNT1", nw, key, 1, buf, 1100, st);
        if (st != 0) {
            TVStatusMessage("GRES73", "TVEXHO", std::string_view(elem.data(), elem.size()), st);
            status = st;
            return;
        }
        // The record holds its numbers as reals: the third word is the element number, the fourth
        // the type. The type is kept before the check so that the failure message can show it.
        k.type = nw >= 4 ? femdb::round_half_away32(femdb::real_of(buf[3])) : 0;
        if (nw < 4 || femdb::round_half_away32(femdb::real_of(buf[2])) != element) {
            status = -1;
            return failure("TVEXHO", element, k.type);
        }
        std::vector<std::int32_t> found;
        std::array<double, 4> natural{}, raw{};
        std::array<double, 3> projected{};
        std::array<double, 8> shape{};
        std::array<double, fatigue::kBestEntries> best{};
        std::int32_t fa = 0, fb = 0;
        TVSMEL(label, 0.001, point, element, 1, surface, found, natural, raw, projected, shape, best, fa, fb, st);
        // Counts attempts, including those rejected below.
        ++k.locations;
        for (std::size_t n = 0; n < 8; ++n) k.weights[n] = static_cast<float>(shape[n]);
        float sum = 0.0f;
        // Only the first count weights enter, at most 8: with eight weights of 0.125, count = 3
        // sums to 0.375 and is rejected, while count = 4 gives 0.5 and passes.
        for (std::int32_t n = 0; n < std::min(count, 8); ++n) sum += k.weights[static_cast<std::size_t>(n)];
        // Tested ahead of the status of TVSMEL, so a failed location with low weights reports -3,
        // without a message.
        if (sum < 0.5f) {
            status = -3;
            return;
        }
        if (st != 0 || found.empty()) {
            status = -1;
            return failure("TVSMEL", element, k.type);
        }
        k.weights_valid = true;
    }
    std::int32_t st = 0;
    // Takes its own status variable, as TVHINT starts by setting it to -1.
    TVHINT(k.type, NV, complexFlag, count, list, k.weights, values, output, st);
    if (st < 0) {
        status = -1;
        failure("TVHINT", element, k.type);
    }
}
