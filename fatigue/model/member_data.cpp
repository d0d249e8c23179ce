// fatigue/model/member_data.cpp
//
// TVMemberInfo, TVTMRM, TVResolveSNCurve and TVELTH2, and the one instance of
// CurrentMemberData.
#include "fatigue/model/member_data.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fatigue/geometry/shell_thickness.hpp"
#include "fatigue/model/element_lookup.hpp"
#include "fatigue/model/element_records.hpp"
#include "fatigue/model/run_state.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/schema/table_definitions.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using services::trim_trailing;
using storage::FieldHandles;
using storage::TextArray;

constexpr std::int32_t kMaxConnectivity = 10;
// Bounds both the segment lengths and the material names read for one member, since a segment
// number indexes both lists.
constexpr std::int32_t kMaxSegments = 150;
constexpr std::int32_t kMaterialNameLength = 8;
// The modulus at which a library curve is used as stored: a material with exactly this value gives
// a scale factor of 1.
constexpr double kLibrarySteelModulus = 2.1e11;

// Positions in the name list of mem(), so the order of both must stay the same.
enum MemField : std::size_t { kMemCon, kMemTyp, kMemNsp, kMemMat, kMemLen, kMemNam };
FieldHandles& mem() {
    static FieldHandles h{"MEM.CON", "MEM.TYP", "MEM.NSP", "MEM.MAT", "MEM.LEN", "MEM.NAM"};
    // Called on each access, so the handles are looked up again after reset_member_data has reset
    // them.
    h.ensure();
    return h;
}
FieldHandles& mat() {
    static FieldHandles h{"MAT.NAM", "MAT.PRO"};
    h.ensure();
    return h;
}
// The member's curve sources; each may be missing from an older schema.
FieldHandles& mem_fck() {
    static FieldHandles h{"MEM.FCK"};
    h.ensure();
    return h;
}
FieldHandles& mem_snc() {
    static FieldHandles h{"MEM.SNC"};
    h.ensure();
    return h;
}
FieldHandles& pos_snc() {
    static FieldHandles h{"POS.SNC"};
    h.ensure();
    return h;
}
// TVResolveSNCurve picks these fields by plain number, 0 for the name to 3 for SNC.THI, so their
// order must not change.
FieldHandles& snc() {
    static FieldHandles h{"SNC.NAM", "SNC.TYP", "SNC.PAR", "SNC.THI"};
    h.ensure();
    return h;
}

// The segment (from 1) of each relative position along the member: 1 within 1e-4
// of 0, the last within 1e-4 of 1, else the first whose cumulative length reaches
// position times the total length; 1 for a position in no segment.
void segments_of(std::int32_t member, std::int32_t npoints, std::span<const float> positions,
                 std::vector<std::int32_t>& segment) {
    auto& h = mem();
    std::vector<float> length(kMaxSegments, 0.0f);
    std::int32_t nlen = 0;
    if (h.has(kMemLen)) RQXRA1(JGET, h.table(), member, h.field(kMemLen), length, kMaxSegments, nlen);
    nlen = std::clamp(nlen, 0, kMaxSegments);
    double total = 0.0;
    // Lengths count by their size, so a negative one cannot make the running sum fall.
    for (std::int32_t s = 0; s < nlen; ++s) total += std::abs(static_cast<double>(length[static_cast<std::size_t>(s)]));
    segment.assign(static_cast<std::size_t>(npoints), 1);
    for (std::int32_t k = 0; k < npoints; ++k) {
        // A point without a given position is treated as lying at 0 and so gets segment 1.
        const double x = k < static_cast<std::int32_t>(positions.size()) ? positions[static_cast<std::size_t>(k)] : 0.0;
        std::int32_t seg = 0;
        if (std::abs(x) < 1.0e-4) {
            seg = 1;
        } else if (std::abs(x - 1.0) < 1.0e-4) {
            seg = nlen;
        } else {
            double sum = 0.0;
            // With lengths 2, 3 and 5 the total is 10. Position 0.4 asks for 4, which the sum
            // first reaches in segment 2 (2, then 5); position 0.5 falls on the end of segment 2
            // and still belongs to it.
            for (std::int32_t s = 0; s < nlen && seg == 0; ++s) {
                sum += std::abs(static_cast<double>(length[static_cast<std::size_t>(s)]));
                if (sum >= x * total) seg = s + 1;
            }
        }
        // Also covers a member without lengths, where position 1 would give segment 0.
        segment[static_cast<std::size_t>(k)] = seg >= 1 ? seg : 1;
    }
}

// Only reports; the caller sets its own status and returns.
void capacity_message(std::string_view routine, std::string_view what, std::int32_t count, std::int32_t room) {
    MSGPUT(std::string(routine) + ": too many " + std::string(what) + " for one member.");
    MSGPUT("Found $$$$$, room for $$$$$.");
    MSIINT(count);
    MSIINT(room);
    MSGUSE(2);
}


}  // namespace

namespace fatigue {
// The one instance shared by the routines on the current member: TVNXEL stores the number of
// result points in it and TVTMRM the material values.
CurrentMemberData& current_member_data() {
    static CurrentMemberData data;
    return data;
}
// Puts the shared data back to its initial values and drops the field lookups, which each accessor
// renews on its next call.
void reset_member_data() {
    current_member_data() = CurrentMemberData{};
    mem().reset();
    mat().reset();
    mem_fck().reset();
    mem_snc().reset();
    pos_snc().reset();
    snc().reset();
}
}  // namespace fatigue

// Reads in whatever directory is current, as it opens no bracket. The member's first element
// serves all its result points; with NSP below 1 elementPerPoint is left untouched, and a shorter
// span is filled only to its end.
void TVMemberInfo(std::int32_t member, std::int32_t& NSP, std::int32_t& TYP, std::span<std::int32_t> elementPerPoint) {
    auto& h = mem();
    std::array<std::int32_t, kMaxConnectivity> con{};
    std::int32_t ncon = 0;
    RQXIA1(JGET, h.table(), member, h.field(kMemCon), con, kMaxConnectivity, ncon);
    RQXI1(JGET, h.table(), member, h.field(kMemTyp), TYP);
    RQXI1(JGET, h.table(), member, h.field(kMemNsp), NSP);
    if (NSP < 1) return;
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(NSP), elementPerPoint.size());
    std::fill_n(elementPerPoint.begin(), n, con[0]);
}

// Finds the segment of each point, takes that segment's material name and copies the material's
// values into the point's row. On entry count is the row length of properties, on return the
// number of values read for the last point. A failure stops at that point, with the rows before it
// already filled.
void TVTMRM(std::string_view option, std::int32_t member, std::string_view elementName, std::int32_t npoints,
            std::span<const float> positions, std::int32_t& count, std::span<float> properties,
            std::int32_t& status) {
    response::DirectoryBracket bracket;
    status = 0;
    if (trim_trailing(option) != "MAT") {
        MSGPUT("Programming error. Sorry!");
        MSGPUT("Routine FGTMRM with a $$$ argument.");
        MSITXT(option.substr(0, std::min<std::size_t>(option.size(), 3)));
        MSGPUT("Program deliberetly crashed for traceback");
        MSGPUT("Please contact your BREXO representative");
        SYSERR("TVTMRM");
    }
    if (npoints < 1) return;
    if (npoints > fatigue::kMaxResultPoints) {
        capacity_message("TVTMRM", "result points", npoints, fatigue::kMaxResultPoints);
        status = fatigue::kMemberDataCapacity;
        return;
    }
    // Kept because count is overwritten inside the loop, while the row length must stay the same
    // for all points.
    const std::int32_t dim = count;
    std::vector<std::int32_t> segment;
    segments_of(member, npoints, positions, segment);
    auto& h = mem();
    // Eight characters per segment, one after the other: the name of segment 3 starts at character
    // 16.
    std::string names(static_cast<std::size_t>(kMaxSegments * kMaterialNameLength), ' ');
    std::int32_t nmat = 0, ncent = kMaterialNameLength;
    RQXCA1(JGET, h.table(), member, h.field(kMemMat), TextArray{names, kMaterialNameLength}, kMaxSegments, nmat,
           ncent);
    auto& m = mat();
    for (std::int32_t k = 0; k < npoints; ++k) {
        const std::int32_t s = std::clamp(segment[static_cast<std::size_t>(k)], 1, kMaxSegments);
        const std::string name = names.substr(static_cast<std::size_t>((s - 1) * kMaterialNameLength),
                                              static_cast<std::size_t>(kMaterialNameLength));
        std::int32_t pos = 0, rec = JNOADR;
        // A segment beyond the names read is not looked up, and so ends in the "not found" report
        // below.
        if (m.has(0) && s <= nmat) RQFNDC(m.table(), m.field(0), name, pos, rec);
        if (rec <= 0) {
            MSGPUT("Material reference number " + std::string(services::trim_white(name)) + " for element " +
                   std::string(services::trim_white(elementName)) + " is not found!!");
            MSGPUT("Note that Tarvik reads only the MISOSEL material records on the BXN file, i.e. linear elastic "
                   "isotropic materials. NO OTHER material types can be applied in Tarvik.");
            MSGUSE(3);
            status = fatigue::kMemberDataMissing;
            return;
        }
        std::int32_t allocated = 0, used = 0, salc = 0, suse = 0;
        // The stored length is fetched first so that a list longer than a row is refused rather
        // than cut. The span must hold the row too: the second point with rows of 4 needs 8
        // places.
        RQFLDL(m.table(), rec, m.field(1), allocated, used, salc, suse);
        if (used > dim || dim > fatigue::kMaxMaterialValues ||
            properties.size() < static_cast<std::size_t>((k + 1) * dim)) {
            capacity_message("TVTMRM", "material values", used, std::min(dim, fatigue::kMaxMaterialValues));
            status = fatigue::kMemberDataCapacity;
            return;
        }
        std::int32_t nval = 0;
        RQXRA1(JGET, m.table(), rec, m.field(1), properties.subspan(static_cast<std::size_t>(k * dim),
                                                                     static_cast<std::size_t>(dim)),
               dim, nval);
        count = nval;
        auto& cm = fatigue::current_member_data();
        // The shared copy has rows of kMaxMaterialValues whatever the caller uses: with dim 4 the
        // second point is read from offset 4 but written at offset kMaxMaterialValues.
        std::copy_n(properties.begin() + k * dim, std::min(dim, fatigue::kMaxMaterialValues),
                    cm.material.begin() + k * fatigue::kMaxMaterialValues);
    }
}

// Works in two steps: the curve name is read in the caller's directory and written to names for
// each point, then each name is looked up in directory 1. On entry paramCount is the row length of
// parameters, on return the number of values read for the last curve found. The properties must
// have rows of kMaxMaterialValues, the modulus first.
void TVResolveSNCurve(std::int32_t member, std::int32_t npoints, std::span<const float> properties,
                      std::int32_t& paramCount, std::span<char> names, std::int32_t nameLength,
                      std::span<float> parameters, std::span<float> thickness, std::int32_t& status) {
    response::DirectoryBracket bracket;
    status = 0;
    if (npoints < 1) return;
    // The flags belong to the run state, so they stay set after the return for later use.
    auto& flags = fatigue::run_state().THKCRV;
    const std::int32_t dim = paramCount;
    // All sizes are settled before anything is written: a name, a row of dim parameters and three
    // thickness values per point.
    if (npoints > fatigue::kMaxCurvePoints || dim < fatigue::kCurveParameters || nameLength < 1 ||
        names.size() < static_cast<std::size_t>(npoints * nameLength) ||
        parameters.size() < static_cast<std::size_t>(npoints * dim) ||
        thickness.size() < static_cast<std::size_t>(npoints * 3)) {
        capacity_message("TVResolveSNCurve", "result points", npoints, fatigue::kMaxCurvePoints);
        status = fatigue::kMemberDataCapacity;
        return;
    }

    // One curve name for all points of the member, read in the current directory.
    std::string curve(static_cast<std::size_t>(fatigue::kCurveNameLength), ' ');
    auto& fck = mem_fck();
    bool named = false;
    // MEM.FCK goes first. Where the schema has it, MEM.SNC is not looked at even if the member has
    // no address there, and the default curve is used.
    if (fck.has(0)) {
        std::int32_t address = 0;
        RQXI1(JGET, fck.table(), member, fck.field(0), address);
        auto& ps = pos_snc();
        if (ps.has(0) && address >= 1) {
            std::string list(static_cast<std::size_t>(10 * fatigue::kCurveNameLength), ' ');
            std::int32_t n = 0, ncent = fatigue::kCurveNameLength;
            RQXCA1(JGET, ps.table(), address, ps.field(0), TextArray{list, fatigue::kCurveNameLength}, 10, n, ncent);
            // Up to ten names are read, but only the first is used.
            curve = list.substr(0, curve.size());
            named = true;
        }
    } else if (auto& ms = mem_snc(); ms.has(0)) {
        std::string list(static_cast<std::size_t>(10 * fatigue::kCurveNameLength), ' ');
        std::int32_t n = 0, ncent = fatigue::kCurveNameLength;
        RQXCA1(JGET, ms.table(), member, ms.field(0), TextArray{list, fatigue::kCurveNameLength}, 10, n, ncent);
        curve = list.substr(0, curve.size());
        named = true;
    }
    if (!named) HXGETC("DEFAULT SN CURVE", curve);
    for (std::int32_t k = 0; k < npoints; ++k) {
        const auto name = names.subspan(static_cast<std::size_t>(k * nameLength), static_cast<std::size_t>(nameLength));
        // Blanked first, so that a curve name shorter than nameLength is padded; a longer one is
        // cut.
        services::blank(name);
        std::copy_n(curve.begin(), std::min<std::size_t>(curve.size(), name.size()), name.begin());
    }

    // The curves live in directory 1.
    if (const std::int32_t st = bracket.switch_to(1); st != 0) {
        status = st;
        return;
    }
    auto& h = snc();
    for (std::int32_t k = 0; k < npoints; ++k) {
        const auto ku = static_cast<std::size_t>(k);
        auto par = parameters.subspan(ku * static_cast<std::size_t>(dim), static_cast<std::size_t>(dim));
        auto thk = thickness.subspan(ku * 3, 3);
        // Cleared for each point before the lookup, so that a point whose curve is missing does
        // not keep the flag or thickness values of an earlier member.
        flags[ku] = false;
        std::fill(thk.begin(), thk.end(), 0.0f);
        std::string name(static_cast<std::size_t>(fatigue::kCurveNameLength), ' ');
        const auto given = names.subspan(ku * static_cast<std::size_t>(nameLength), static_cast<std::size_t>(nameLength));
        std::copy_n(given.begin(), std::min(name.size(), given.size()), name.begin());
        std::int32_t pos = 0, rec = JNOADR;
        if (h.has(0)) RQFNDC(h.table(), h.field(0), name, pos, rec);
        if (rec <= 0) {
            MSGPUT("Cannot find SN curve $$$$$$$$$$$$$$$");
            MSITXT(trim_trailing(name));
            MSGUSE(2);
            std::fill(par.begin(), par.end(), 0.0f);
            status = fatigue::kMemberDataMissing;
            // A missing curve leaves zero parameters and a status but does not stop the other
            // points.
            continue;
        }
        std::string type(72, ' ');
        std::int32_t ntype = 72;
        RQXC1(JGET, h.table(), rec, h.field(1), type, ntype);
        std::fill(par.begin(), par.end(), 0.0f);
        std::int32_t npar = 0;
        // Reads at most kCurveParameters values; the rest of a longer row keeps the zeros set just
        // above.
        RQXRA1(JGET, h.table(), rec, h.field(2), par.first(static_cast<std::size_t>(fatigue::kCurveParameters)),
               fatigue::kCurveParameters, npar);
        paramCount = npar;
        if (type.compare(0, 7, "LIBRARY") == 0) {
            flags[ku] = type.find("_THCK") != std::string::npos;
            // The first value of the point's material row. With too few properties it is 0, and
            // the curve is left unscaled.
            const double e = properties.size() > ku * fatigue::kMaxMaterialValues
                                 ? properties[ku * fatigue::kMaxMaterialValues]
                                 : 0.0;
            const double f = e / kLibrarySteelModulus;
            if (f > 0.0) {
                const double m1 = par[0], m2 = par[4], m3 = par[8];
                // The stress at the end of the first branch scales with the modulus, and its
                // constant is computed anew to keep par[2] there. With m1 = 3, par[2] = 7, a
                // stored stress of 1e8 and f = 0.5, s1 is 5e7 and loga1 is 7 + 3 * 7.699 = 30.097.
                double s1 = par[1] * f;
                double loga1 = par[2] + m1 * std::log10(s1);
                par[1] = static_cast<float>(s1);
                par[3] = static_cast<float>(loga1);
                if (m2 > 0.0 && s1 > 0.0) {
                    const double s2 = par[5] * f;
                    // Makes the second branch meet the first at s1. Going on with m2 = 5: 30.097 +
                    // 2 * 7.699 = 45.495, and 45.495 - 5 * 7.699 gives 7 again. The third branch
                    // is joined to the second at s2 in the same way; a slope of 0 means that there
                    // is no such branch.
                    const double loga2 = loga1 + (m2 - m1) * std::log10(s1);
                    par[5] = static_cast<float>(s2);
                    par[7] = static_cast<float>(loga2);
                    if (m3 > 0.0 && s2 > 0.0) par[9] = static_cast<float>(loga2 + (m3 - m2) * std::log10(s2));
                }
            }
        }
        std::int32_t nthi = 0;
        RQXRA1(JGET, h.table(), rec, h.field(3), thk, 3, nthi);
    }
    // Restored by hand so that a failure to return to the caller's directory reaches status,
    // though it does not replace an earlier one.
    if (const std::int32_t st = bracket.restore(); st != 0 && status == 0) status = st;
}

// Turns nodal thicknesses into one thickness per result point. TVELCH gives the element's type,
// nodes and number of points n, read_thicknesses the nodal values and the number of references,
// and these choose between a uniform fill, a fixed table and TVGTHK.
void TVELTH2(std::int32_t element, std::span<float> thickness, float& meanThickness, std::int32_t& status) {
    response::DirectoryBracket bracket;
    status = 0;
    meanThickness = 0.0f;
    std::int32_t external = 0, internal = 0, type = 0, type_class = 0, nodes = 0, dimension = 0, n = 0;
    TVELCH(element, external, internal, type, type_class, nodes, dimension, n, status);
    if (status != 0) {
        // Other nonzero codes are passed back in status without a message.
        if (status == kElchNotFatigue || status == kElchNotFound || status == kElchReadError) {
            MSGPUT("Error from TVELCH in TVELTH2:");
            if (status == kElchNotFatigue) {
                MSGPUT("Element");
                MSGINT(1, internal);
                MSGADD(1, "is not a Tarvik element.");
            } else if (status == kElchNotFound) {
                MSGPUT("Element");
                MSGINT(1, element);
                MSGADD(1, "is not found in current model.");
            } else {
                MSGPUT("Error reading element data. Element");
                MSGINT(1, element);
            }
            MSGUSE(2);
        }
        return;
    }
    fatigue::detail::ElementRecord e;
    e.external = external;
    e.internal = internal;
    e.type = type;
    e.type_class = type_class;
    e.nodes = std::min(nodes, fatigue::detail::kMaxElementNodes);
    fatigue::detail::ElementNodes nd;
    std::int32_t refs = 0;
    if (fatigue::detail::read_thicknesses(e, nd, refs) != 0) {
        MSGPUT("Error return from BXFGF1 in TVELTH2: Could not find nodal thicknesses for shell element in global");
        MSGPUT("model");
        MSGPUT("EXTERNAL ELEMENT NO.: $$$$$$$$");
        MSIINT(external);
        MSGPUT("INTERNAL ELEMENT NO.: $$$$$$$$");
        MSIINT(internal);
        MSGPUT("ELEMENT TYPE        : $$$$$$$$");
        MSIINT(type);
        MSGUSE(2);
        return;
    }
    double sum = 0.0;
    bool equal = true;
    for (std::int32_t k = 0; k < e.nodes; ++k) {
        sum += nd.thickness[static_cast<std::size_t>(k)];
        equal = equal && nd.thickness[static_cast<std::size_t>(k)] == nd.thickness[0];
    }
    const double mean = e.nodes > 0 ? sum / e.nodes : 0.0;
    // Set before the cases below, so the mean is available even when the point values are left
    // alone.
    meanThickness = static_cast<float>(mean);
    const auto out = std::min<std::size_t>(static_cast<std::size_t>(std::max(n, 0)), thickness.size());
    // One reference for the whole element, or one per node with the same value throughout, means a
    // uniform thickness, and the first n points all get it.
    if (refs == 1 || (refs == e.nodes && equal)) {
        std::fill_n(thickness.begin(), out, static_cast<float>(nd.thickness[0]));
        return;
    }
    // With another number of references the values cannot be matched to nodes, so thickness is
    // left as the caller had it.
    if (refs != e.nodes) return;
    // Result point numbers, from 1, that belong to each corner node on the bottom and top side,
    // with the centre point of each side; 0 stands for a node the type does not have.
    struct Points {
        std::int32_t type;
        std::array<std::int32_t, 4> bottom;
        std::int32_t centre_bottom;
        std::array<std::int32_t, 4> top;
        std::int32_t centre_top;
    };
    // For type 24 the third node fills points 5 and 10, and the mean goes to the centre points 3
    // and 8.
    constexpr Points kPoints[] = {{24, {1, 2, 5, 4}, 3, {6, 7, 10, 9}, 8}, {25, {1, 2, 4, 0}, 3, {5, 6, 8, 0}, 7}};
    for (const Points& p : kPoints) {
        if (p.type != type) continue;
        auto put = [&](std::int32_t point, double value) {
            // Skips the table's 0 entries and points beyond the caller's span.
            if (point >= 1 && static_cast<std::size_t>(point) <= thickness.size())
                thickness[static_cast<std::size_t>(point - 1)] = static_cast<float>(value);
        };
        for (std::int32_t k = 0; k < e.nodes && k < 4; ++k) {
            put(p.bottom[static_cast<std::size_t>(k)], nd.thickness[static_cast<std::size_t>(k)]);
            put(p.top[static_cast<std::size_t>(k)], nd.thickness[static_cast<std::size_t>(k)]);
        }
        put(p.centre_bottom, mean);
        put(p.centre_top, mean);
        return;
    }
    if (type == 26 || type == 28) {
        std::array<float, fatigue::kThicknessValues> nodal{}, result{};
        for (std::int32_t k = 0; k < e.nodes && k < fatigue::kThicknessValues; ++k)
            nodal[static_cast<std::size_t>(k)] = static_cast<float>(nd.thickness[static_cast<std::size_t>(k)]);
        // Mode 2 is for an element with a thickness at all its nodes, 6 for type 26 and 8 for type
        // 28; otherwise it is 1.
        std::int32_t mode = (type == 26 && refs == 6) || (type == 28 && refs == 8) ? 2 : 1;
        TVGTHK(type, mode, std::span<const float>(nodal.data(), static_cast<std::size_t>(e.nodes)), result);
        std::copy_n(result.begin(), std::min<std::size_t>(result.size(), thickness.size()), thickness.begin());
    }
}
