// fatigue/stress/check_point_stresses.cpp
//
// TVGLB with its set-up of the element kept between calls, TVCPST, and the linear
// hot-spot extrapolation TVHEXS / TVHTFX.
#include "fatigue/stress/check_point_stresses.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "fatigue/model/run_state.hpp"
#include "fatigue/stress/extraction_setup.hpp"
#include "fatigue/stress/hotspot_interpolation.hpp"
#include "fatigue/stress/stress_extrapolation.hpp"
#include "fatigue/stress/stress_point_grid.hpp"
#include "fatigue/stress/tensor_rotation.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/record_words.hpp"
#include "services/datadef/data_definitions.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"

namespace {

// Capacity of set_up's record buffer in words. A full grid takes far less: 9 header words, 27
// points of 4 words and 27 matrices of 9 make 360.
constexpr std::int32_t kRecordWords = 1100;
constexpr std::int32_t kMaxPoints = fatigue::kGridPositions;

// Lets blank- or null-padded names compare equal to the plain kind literals. The result is a view
// into the caller's characters, and an all-blank name becomes an empty view.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

using fatigue::GlbSetup;

// Not owned: the bound set-up must outlive the UseExtractionSetup that put it here. Null sends
// setup() to its own static object.
thread_local fatigue::StressExtractionSetup* t_setup = nullptr;
thread_local bool t_frozen = false;

// The element set up last: the bound set-up's, else the extraction's own.
GlbSetup& setup() {
    // The static below is one object for every thread without a binding, so threads that extract
    // at the same time each need a bound set-up.
    if (t_setup != nullptr) return t_setup->glb;
    static GlbSetup s;
    return s;
}

// The enumerators index the field list of hot_points(), so the two must stay in the same order.
enum HotField : std::size_t { kHotNme, kHotXih, kHotXii, kHotXij };
storage::FieldHandles& hot_points() {
    static storage::FieldHandles h{"HOT.NME", "HOT.XIH", "HOT.XII", "HOT.XIJ"};
    return h;
}
// Index into the field list of hot_coordinates(); the order must match there too.
enum HotCoordinate : std::size_t { kCoNme, kCoh, kCoi, kCoj };
storage::FieldHandles& hot_coordinates() {
    static storage::FieldHandles h{"HOT.NME", "HOT.COH", "HOT.COI", "HOT.COJ"};
    return h;
}

// Call it after the status has been set, since the value is printed. It returns void, so TVGLB can
// report and leave in one statement.
void glb_message(std::string_view reason, std::int32_t element, std::int32_t type, std::int32_t status) {
    MSGPUT("ERROR IN S/R TVGLB: " + std::string(reason));
    MSGPUT("INTERNAL ELEMENT NO : $$$$$$ ");
    MSIINT(element);
    MSGPUT("ELEMENT TYPE        : $$$$$$ ");
    MSIINT(type);
    MSGPUT("ERROR STATUS        : $$$$$$ ");
    MSIINT(status);
    MSGUSE(2);
}

// Reads the stress-point definition of the element; status 0 or the failure (reported).
void set_up(std::int32_t element, std::int32_t alternative, std::int32_t bufsize, std::int32_t& ElemType,
            std::int32_t& status) {
    GlbSetup& s = setup();
    // Clearing first keeps valid false until the last line of this function. A set-up that fails
    // part way is therefore never taken as held, and the next unfrozen TVGLB call reads the
    // element again.
    s = GlbSetup{};
    fatigue::forget_extrapolation_element();
    // Static, so only one thread at a time may run set_up. TVGLB keeps to this for frozen set-ups
    // by refusing an element that is not held instead of reading it.
    static std::array<femdb::Word32, kRecordWords> buf{};
    std::int32_t nw = 0;
    const std::array<std::int32_t, 2> key = {alternative, element};
    GRES73("RDPOINTS", nw, key, 2, buf, std::clamp(bufsize, 1, kRecordWords), status);
    if (status != 0) {
        // A missing record (positive status) would leave the buffer of another element.
        MSGPUT("ERROR IN S/R TVGLB WHEN READING STRESS POINT DEF.");
        MSGPUT("INTERNAL ELEMENT NO : $$$$$$ ");
        MSIINT(element);
        MSGPUT("ELEMENT TYPE        : $$$$$$ ");
        MSIINT(ElemType);
        MSGPUT("ERROR STATUS        : $$$$$$ ");
        MSIINT(status);
        MSGUSE(2);
        return;
    }
    // The record may report more words than the buffer holds; the length tests below must count
    // only words that were read.
    nw = std::min(nw, kRecordWords);
    // Word numbers here start at 1, as in the record layout, hence the w - 1. Integers are stored
    // as reals and rounded back.
    auto real = [&](std::int32_t w) { return femdb::real_of(buf[static_cast<std::size_t>(w - 1)]); };
    auto iword = [&](std::int32_t w) { return femdb::round_half_away32(real(w)); };
    // The header is nine words and the grid starts at word 10, so a shorter record has no readable
    // axis count or grid.
    if (nw < 9) {
        status = kGlbBadVector;
        glb_message("STRESS POINT DEF. TOO SHORT", element, ElemType, status);
        return;
    }
    ElemType = iword(5);
    s.type = ElemType;
    DDTYPI(s.type, s.type_class, status);
    const std::int32_t packed = iword(7), axis_count = iword(8);
    // Two decimal digits per grid direction: 30202 gives a = 3 slow levels, b = 2 middle and c = 2
    // fast.
    const std::int32_t a = packed / 10000, b = (packed % 10000) / 100, c = packed % 100;
    // A negative value has to be refused by its sign, because its quotients and remainders are
    // negative or zero and would pass the three upper limits.
    if (packed < 0 || a > fatigue::kGridLevels || b > fatigue::kGridLevels || c > fatigue::kGridLevels) {
        status = kGlbTooManyLevels;
        glb_message("MORE THAN 3 STRESS POINT LEVELS", element, s.type, status);
        return;
    }
    // Positions without a stress point keep -1, the same mark the record uses for them.
    s.grid.numbers.fill(-1);
    s.grid.slow = a;
    s.grid.middle = b;
    s.grid.fast = c;
    // Running word number. It moves through the grid entries and ends on the first word of the
    // axis matrices, which is where the code below looks for them.
    std::int32_t w = 10;
    for (std::int32_t i = 1; i <= a; ++i) {
        for (std::int32_t j = 1; j <= b; ++j) {
            for (std::int32_t k = 1; k <= c; ++k) {
                if (w > nw) {
                    status = kGlbBadVector;
                    glb_message("STRESS POINT DEF. TOO SHORT", element, s.type, status);
                    return;
                }
                const std::int32_t p = iword(w);
                // An empty position takes one word, a stress point four with its number first.
                // Starting at word 10, the entries point, empty, point move w to 14, 15 and 19.
                if (p == -1) {
                    ++w;
                    continue;
                }
                // The number is used as an index into the axes and identity tables, so it must lie
                // in 1 to kMaxPoints. The count is tested as well because a repeated number would
                // still add an entry to the list.
                if (p < 1 || p > kMaxPoints || s.nsp >= kMaxPoints) {
                    status = kGlbTooManyPoints;
                    glb_message("MORE THAN 27 STRESS POINTS", element, s.type, status);
                    return;
                }
                s.grid.at(i, j, k) = p;
                s.list[static_cast<std::size_t>(s.nsp++)] = p;
                w += 4;
            }
        }
    }
    // An element without stress points has no check point: its check would pass on
    // stresses it never had.
    if (s.nsp == 0) {
        status = kGlbNoStressPoints;
        glb_message("NO STRESS POINT IN THE STRESS POINT DEF.", element, s.type, status);
        return;
    }
    // The axis matrices follow the grid, nine values each, by stress-point number.
    std::array<float, kRecordWords> values{};
    for (std::int32_t n = 0; n < nw; ++n) values[static_cast<std::size_t>(n)] = real(n + 1);
    const std::span<const float> defined(values.data(), static_cast<std::size_t>(nw));
    s.all_identity = true;
    for (std::int32_t n = 0; n < s.nsp; ++n) {
        const std::int32_t p = s.list[static_cast<std::size_t>(n)];
        // Slots go by stress-point number and not by position in the list: point 4 owns values 27
        // to 35. The readers in TVGLB use the same offset.
        std::span<float, 9> axes(s.axes.data() + 9 * (p - 1), 9);
        std::fill(axes.begin(), axes.end(), 0.0f);
        // Without matrices in the record (axis_count below 1) the point keeps this identity and is
        // not rotated later.
        axes[0] = axes[4] = axes[8] = 1.0f;
        bool identity = true;
        if (axis_count >= 1) {
            // One matrix serves all points; with more, the matrix is picked by point number. With
            // w = 100 and point 4, the last word needed is 100 + 36 - 1 = 135.
            const std::int32_t m = axis_count == 1 ? 1 : p;
            if (w + 9 * m - 1 > nw) {
                status = kGlbBadVector;
                glb_message("STRESS POINT AXES MISSING", element, s.type, status);
                return;
            }
            std::int32_t st = 0;
            TVStressPointAxes(m, w, 0, defined, axes, st);
            // TVStressPointAxes marks an identity matrix by status -1. TVGLB uses this flag to
            // skip the rotation for the point.
            identity = st == -1;
        }
        s.identity[static_cast<std::size_t>(p - 1)] = identity;
        s.all_identity = s.all_identity && identity;
    }
    status = 0;
    // The keys TVGLB compares to decide whether this set-up still fits; valid comes last, once
    // everything it vouches for is filled.
    s.element = element;
    s.alternative = alternative;
    s.valid = true;
}

// Rotates the six components of every part of point p from `from` into `to` (which
// may be `from`: each part is gathered before it is written).
void rotate_point(std::span<const float> from, std::span<float> to, std::int32_t p, std::int32_t N,
                  std::span<const float, 9> axes) {
    for (std::int32_t v = 1; v <= N; ++v) {
        std::array<float, 6> in{}, out{};
        // Five header words come first, then blocks by point, within them by component, within
        // them by part. With N = 2, point 2, component 3, part 1 lies at index 4 + 12 + 4 + 1 =
        // 21.
        for (std::int32_t c = 1; c <= 6; ++c) in[static_cast<std::size_t>(c - 1)] = from[static_cast<std::size_t>(4 + (p - 1) * 6 * N + (c - 1) * N + v)];
        TVRotateStressTensor(in, axes, out);
        for (std::int32_t c = 1; c <= 6; ++c) to[static_cast<std::size_t>(4 + (p - 1) * 6 * N + (c - 1) * N + v)] = out[static_cast<std::size_t>(c - 1)];
    }
}

}  // namespace

namespace fatigue {
// Binds the set-up to the current thread for the life of this object. Bindings do not nest: the
// destructor clears the pointer and does not restore an earlier one.
UseExtractionSetup::UseExtractionSetup(StressExtractionSetup& setup, bool frozen) {
    t_setup = &setup;
    t_frozen = frozen;
}
UseExtractionSetup::~UseExtractionSetup() {
    t_setup = nullptr;
    t_frozen = false;
}
StressExtractionSetup* bound_extraction_setup() { return t_setup; }
// Frozen means that TVGLB may use only what is already in the bound set-up; without a binding the
// answer is false.
bool extraction_setup_frozen() { return t_setup != nullptr && t_frozen; }

// True where TVCPST passes the stress-point values straight through. Surface points count only for
// types 31 and 33; other types go through TVEXCO for that kind.
bool check_points_copy_stresses(std::string_view Kind, std::int32_t type) {
    const std::string_view kind = trimmed(Kind);
    return kind == "STRS-PNT" || kind == "MID-PLAN" || kind == "MEMBRANE" ||
           (kind == "SURF-PNT" && (type == 31 || type == 33));
}

void reset_check_point_stresses() {
    // This clears the set-up bound to the calling thread if there is one, otherwise the shared
    // static one.
    setup() = GlbSetup{};
    hot_points().reset();
    hot_coordinates().reset();
}
}  // namespace fatigue

// Checks the vectors, finds or makes the element's set-up, spreads the input components into
// blocks of six per stress point, applies the K-factors and then fills the three outputs. A
// refusal before the placing step leaves the outputs untouched; a hot spot whose fields are not
// found is reported only at the end, with the outputs filled.
void TVGLB(bool ApplyFactors, std::int32_t& ElemType, std::int32_t Counter1, std::int32_t Counter2,
           std::int32_t NCompIn, std::int32_t ComplexFlag, std::span<const std::int32_t> CompCodes,
           std::int32_t BufSize, std::int32_t NWords, std::string_view Kind, std::int32_t HotPointSel,
           std::int32_t HotRec, std::span<const float, 3> KFactors, std::span<const float> StressRec,
           std::span<float> OutGlobal, std::span<float> OutElement, std::span<float> OutUnscaled,
           std::span<float> PointAxes, std::int32_t& Status) {
    Status = 0;
    const std::string_view kind = trimmed(Kind);
    // Parts per component: 1 for a real result, 2 for a complex one. It is the innermost stride of
    // the vectors.
    const std::int32_t N = ComplexFlag + 1;
    // A record too short for its header gives zeros here, so that the refusals below can still
    // print something; the length test then stops it.
    const std::int32_t element = StressRec.size() >= 5 ? femdb::round_half_away32(StressRec[2]) : 0;
    const std::int32_t alternative = StressRec.size() >= 5 ? femdb::round_half_away32(StressRec[3]) : 0;
    const std::int32_t record_type = StressRec.size() >= 5 ? femdb::round_half_away32(StressRec[4]) : 0;
    // Refusals that the saved tables and the vectors cannot hold.
    for (std::int32_t k = 0; k < NCompIn; ++k) {
        // A code list shorter than NCompIn reads as 0 and is refused. Later loops index CompCodes
        // up to NCompIn without another test.
        const std::int32_t c = k < static_cast<std::int32_t>(CompCodes.size()) ? CompCodes[static_cast<std::size_t>(k)] : 0;
        if (c < 1 || c > 6) {
            Status = kGlbBadComponentCode;
            return glb_message("STRESS COMPONENT CODE OUTSIDE 1 TO 6", element, record_type, Status);
        }
    }
    // The smallest output sets the limit, because all three are written up to NWords. The
    // comparison is made in 64 bits so that a large span size is not narrowed.
    if (NCompIn < 1 || N < 1 || N > 2 || NWords < 5 || StressRec.size() < 5 ||
        static_cast<std::int64_t>(NWords) > static_cast<std::int64_t>(
            std::min({OutGlobal.size(), OutElement.size(), OutUnscaled.size()}))) {
        Status = kGlbBadVector;
        return glb_message("STRESS VECTOR LENGTHS DO NOT FIT", element, record_type, Status);
    }
    // Kind "HOTSPOTS": the read-out point's third natural coordinate.
    double zeta = 0.0;
    std::int32_t local = 0;
    if (kind == "HOTSPOTS") {
        fatigue::StressExtractionSetup* bound = fatigue::bound_extraction_setup();
        fatigue::HotspotSetup* held = bound != nullptr ? &bound->hotspot : nullptr;
        // The kept coordinate is reused only for the same hot-spot record and the same selector,
        // since each selector reads another field.
        if (held != nullptr && held->valid && held->record == HotRec && held->selector == HotPointSel) {
            zeta = held->zeta;
            local = held->fields_status;
        } else if (fatigue::extraction_setup_frozen()) {
            Status = kGlbNoSetup;
            return glb_message("NO HOTSPOT SET-UP OF THE READ-OUT POINT", element, record_type, Status);
        } else {
            auto& h = hot_points();
            // Selector 2 reads HOT.XII, 3 reads HOT.XIJ, and any other value falls back to
            // HOT.XIH.
            const std::size_t which = HotPointSel == 2 ? kHotXii : HotPointSel == 3 ? kHotXij : kHotXih;
            if (!h.ensure() || HotRec < 1) {
                local = kGlbHotspotFields;
            } else {
                std::array<double, 4> xi{};
                std::int32_t n = 0;
                RQXDA1(JGET, h.table(), HotRec, h.field(which), xi, 4, n);
                zeta = xi[2];
            }
            // A failed look-up is kept too, with zeta 0 and its status, so later calls and frozen
            // threads report the same failure without touching the storage.
            if (held != nullptr) {
                held->valid = true;
                held->record = HotRec;
                held->selector = HotPointSel;
                held->zeta = zeta;
                held->fields_status = local;
            }
        }
    }
    GlbSetup& s = setup();
    // The alternative is part of the key because the stress-point record is read by alternative
    // and element together.
    const bool held = s.valid && s.element == element && s.alternative == alternative;
    if (fatigue::extraction_setup_frozen()) {
        // The element was set up on the thread that reads the file.
        if (!held) {
            Status = kGlbNoSetup;
            return glb_message("NO STRESS POINT SET-UP OF THE ELEMENT", element, record_type, Status);
        }
        ElemType = s.type;
    } else if ((Counter1 == 1 && Counter2 == 1) || !held) {
        set_up(element, alternative, BufSize, ElemType, Status);
        if (Status != 0) return;
    }
    // An element type without a positive class gets no hot-spot shear factor. The -1 stays
    // internal: the final status passes on only kGlbHotspotFields.
    if (local == 0 && s.type_class <= 0) local = -1;
    // Every stress point of the grid must have its block in the input and the outputs.
    std::int32_t highest = 0;
    // The blocks are placed by point number, so the highest number sets the length needed and not
    // the count. With points 1 and 5 alone there must be room for five blocks.
    for (std::int32_t n = 0; n < s.nsp; ++n) highest = std::max(highest, s.list[static_cast<std::size_t>(n)]);
    const bool solid = s.type_class == 5;
    bool plain_copy = false;
    if (solid && NCompIn == 6) {
        plain_copy = true;
        // Only the codes 1 to 6 in that order let the solid's record be copied as it is; any other
        // order or number needs the placing loop.
        for (std::int32_t k = 0; k < 6; ++k) plain_copy = plain_copy && CompCodes[static_cast<std::size_t>(k)] == k + 1;
    }
    // With highest point 8 and N = 2 the outputs need 5 + 8 * 6 * 2 = 101 words. The input is
    // measured with its own NCompIn, except for the plain copy, which reads NWords words from it.
    if (5 + static_cast<std::int64_t>(highest) * 6 * N > NWords ||
        (!plain_copy && 5 + static_cast<std::int64_t>(highest) * NCompIn * N > static_cast<std::int64_t>(StressRec.size())) ||
        (plain_copy && static_cast<std::int64_t>(NWords) > static_cast<std::int64_t>(StressRec.size()))) {
        Status = kGlbBadVector;
        return glb_message("STRESS POINTS BEYOND THE STRESS VECTOR", element, s.type, Status);
    }
    // Header words and the placed values.
    std::fill(OutElement.begin(), OutElement.begin() + NWords, 0.0f);
    OutElement[0] = static_cast<float>(NWords);
    for (std::size_t w = 1; w < 5; ++w) OutElement[w] = StressRec[w];
    // Word 5 of a stress record on the file is its component description; the check-
    // point routines read the element type there, so the outputs carry the type.
    OutElement[4] = static_cast<float>(s.type);
    for (std::size_t w = 0; w < 5; ++w) OutUnscaled[w] = OutElement[w];
    if (plain_copy) {
        std::copy(StressRec.begin() + 5, StressRec.begin() + NWords, OutElement.begin() + 5);
    } else {
        const bool thick_surface = (s.type == 26 || s.type == 28) && (kind == "SURF-PNT" || kind == "CORN-PNT");
        const bool membrane = kind == "MEMBRANE", mid_plane = kind == "MID-PLAN", hotspots = kind == "HOTSPOTS";
        double hot_factor = 1.0;
        if (hotspots) {
            // Parabolic shear through the thickness: factor 1.5 at zeta 0, 1.125 at 0.5 and 0 at
            // the surfaces. A zeta beyond 1 in size is held at 1, which keeps the factor from
            // going negative.
            const double z = std::abs(zeta) > 1.0 ? 1.0 : zeta;
            hot_factor = 1.5 * (1.0 - z * z);
        }
        // The treatment of each input component, decided once for all points:
        // 0 kept, 1 zeroed, 2 times 1.5, 3 times the hot-spot factor.
        std::array<std::uint8_t, 32> treat{};
        for (std::int32_t k = 1; k <= NCompIn && k <= static_cast<std::int32_t>(treat.size()); ++k) {
            const std::int32_t c = CompCodes[static_cast<std::size_t>(k - 1)];
            const bool shear = c == 5 || c == 6;
            std::uint8_t t = 0;
            // Solids keep all components as read. For the others the first matching case wins, and
            // shear means codes 5 and 6; the membrane kind also drops component 3.
            if (!solid) {
                if (thick_surface && shear) t = 1;
                else if (membrane && (shear || c == 3)) t = 1;
                else if (mid_plane && shear) t = 2;
                else if (hotspots && shear && local == 0) t = 3;
            }
            treat[static_cast<std::size_t>(k - 1)] = t;
        }
        for (std::int32_t n = 0; n < s.nsp; ++n) {
            const std::int32_t p = s.list[static_cast<std::size_t>(n)];
            for (std::int32_t k = 1; k <= NCompIn; ++k) {
                const std::int32_t c = CompCodes[static_cast<std::size_t>(k - 1)];
                const std::uint8_t t = k <= static_cast<std::int32_t>(treat.size()) ? treat[static_cast<std::size_t>(k - 1)] : 0;
                for (std::int32_t v = 1; v <= N; ++v) {
                    // The input has NCompIn values per point, the output always six, placed by
                    // code. With codes 1, 2, 4, N = 1 and point 2, the third input value moves
                    // from index 10 to index 14.
                    float value = StressRec[static_cast<std::size_t>(5 + (p - 1) * NCompIn * N + (k - 1) * N + v - 1)];
                    if (t == 1) value = 0.0f;
                    else if (t == 2) value *= 1.5f;
                    else if (t == 3) value = static_cast<float>(value * hot_factor);
                    OutElement[static_cast<std::size_t>(4 + (p - 1) * 6 * N + (c - 1) * N + v)] = value;
                }
            }
        }
    }
    // The long-term copy before the K-factors, unless the run's long-term stresses
    // take them (then it is copied after them, below).
    const auto& run = fatigue::run_state();
    const bool long_term_factors = fatigue::is_on(run.long_term.ApplyScf);
    // Must run before the block below, which scales OutElement in place.
    if (!long_term_factors) std::copy(OutElement.begin() + 5, OutElement.begin() + NWords, OutUnscaled.begin() + 5);
    if (ApplyFactors) {
        const float ka = KFactors[0], kb = KFactors[1], ks = KFactors[2];
        const bool equal = ka == kb && kb == ks;
        // Separate membrane, bending and shear factors apply only to class 2. Equal factors give
        // the same result through the plain branch, and the other classes use KFactors[0] alone.
        if (s.type_class == 2 && !equal) {
            // Points are paired across the two halves of the numbering: with 8 points, point 1
            // goes with 5 and 4 with 8.
            const std::int32_t np = (NWords - 5) / (6 * N), nh = np / 2;
            auto at = [&](std::int32_t p, std::int32_t c, std::int32_t v) -> float& {
                return OutElement[static_cast<std::size_t>(4 + (p - 1) * 6 * N + (c - 1) * N + v)];
            };
            for (std::int32_t p = 1; p <= nh; ++p) {
                for (std::int32_t v = 1; v <= N; ++v) {
                    for (std::int32_t c = 1; c <= 3; ++c) {
                        const float a = at(p, c, v), b = at(p + nh, c, v);
                        // Mean and half difference of the pair are scaled apart and recombined.
                        // For a = 10, b = 30, ka = 1.5, kb = 1.2: m = 20 and d = 10 give 42 at p +
                        // nh and 18 at p. Both values must be read before either is written.
                        const float m = (a + b) * 0.5f, d = (b - a) * 0.5f;
                        at(p + nh, c, v) = ka * m + kb * d;
                        at(p, c, v) = ka * m - kb * d;
                    }
                    for (std::int32_t c = 4; c <= 6; ++c) {
                        at(p, c, v) *= ks;
                        at(p + nh, c, v) *= ks;
                    }
                }
            }
        } else {
            for (std::int32_t w = 5; w < NWords; ++w) OutElement[static_cast<std::size_t>(w)] *= ka;
        }
    }
    // Outputs.
    if (long_term_factors) std::copy(OutElement.begin() + 5, OutElement.begin() + NWords, OutUnscaled.begin() + 5);
    // OutElement must be final here. For kinds other than HOTSPOTS, OutGlobal remains this plain
    // copy.
    std::copy(OutElement.begin(), OutElement.begin() + NWords, OutGlobal.begin());
    auto point_axes = [&](std::int32_t p) { return std::span<const float, 9>(s.axes.data() + 9 * (p - 1), 9); };
    if (kind == "HOTSPOTS" && !s.all_identity) {
        for (std::int32_t n = 0; n < s.nsp; ++n) {
            const std::int32_t p = s.list[static_cast<std::size_t>(n)];
            if (!s.identity[static_cast<std::size_t>(p - 1)]) rotate_point(OutElement, OutGlobal, p, N, point_axes(p));
        }
    }
    // The long-term copy is turned in place, and only after both possible copies into it. It is
    // rotated for any kind if the run asks for the global system, or for hot spots when LTSON is
    // set.
    if (!s.all_identity && (fatigue::is_on(run.long_term.GlobalSystem) || (run.LTSON && kind == "HOTSPOTS"))) {
        // One single-precision step above 3, about 2.4e-7. A rotation matrix has trace 3 only if
        // it is the identity, so points that close are left unturned.
        const float spacing = std::nextafter(3.0f, 4.0f) - 3.0f;
        for (std::int32_t n = 0; n < s.nsp; ++n) {
            const std::int32_t p = s.list[static_cast<std::size_t>(n)];
            const auto axes = point_axes(p);
            if (std::abs(axes[0] + axes[4] + axes[8] - 3.0f) <= spacing) continue;
            rotate_point(OutUnscaled, OutUnscaled, p, N, axes);
        }
    }
    const std::size_t naxes = std::min<std::size_t>(PointAxes.size(), s.axes.size());
    std::copy_n(s.axes.begin(), naxes, PointAxes.begin());
    // The failed hot-spot look-up surfaces only now. The shear stresses were then left without the
    // hot-spot factor.
    Status = local == kGlbHotspotFields ? local : 0;
    if (Status != 0) glb_message("HOTSPOT READ-OUT POINT NOT FOUND", element, s.type, Status);
}

// Turns the stress-point values of TVGLB into check-point values, by copy or by extrapolation. In
// the copy case output starts with the first stress value, without the five header words.
void TVCPST(std::int32_t, std::int32_t Counter1, std::int32_t Counter2, std::int32_t NV, std::int32_t ComplexFlag,
            std::string_view Kind, std::int32_t HotRec, std::int32_t& face, std::int32_t HotPointSel,
            std::int32_t NWords, std::span<const float> input, std::span<float> output, std::span<float> hotOut,
            std::int32_t& Status) {
    Status = 0;
    const std::string_view kind = trimmed(Kind);
    const std::int32_t internal = input.size() >= 5 ? femdb::round_half_away32(input[2]) : 0;
    const std::int32_t type = input.size() >= 5 ? femdb::round_half_away32(input[4]) : 0;
    // Zero or negative when the input has no values behind its header; nothing is then copied.
    const std::int32_t nvalues = std::min<std::int32_t>(NWords - 5, static_cast<std::int32_t>(input.size()) - 5);
    if (fatigue::check_points_copy_stresses(kind, type)) {
        if (nvalues > 0) std::copy_n(input.begin() + 5, std::min<std::int32_t>(nvalues, static_cast<std::int32_t>(output.size())), output.begin());
        return;
    }
    std::array<std::int32_t, 8> list{};
    std::int32_t count = 0, nv = NV;
    TVEXCO(internal, nv, ComplexFlag, Kind, face, NWords, input, list, count, output, Status);
    // The hot-spot step works on what TVEXCO has just produced: the check-point list, its count,
    // the face and the values in output. It may run only after TVEXCO has succeeded.
    if (Status == 0 && kind == "HOTSPOTS") {
        TVEXHO(Counter1, Counter2, HotRec, HotPointSel, internal, NV, ComplexFlag, count, list, NWords, output, hotOut,
               face, Status);
    }
    if (Status != 0) {
        MSGPUT("ERROR IN");
        MSGADD(1, "TVEXCO");
        MSGADD(1, "WHEN EXTRAPOLATING STRESSES");
        MSGPUT("ELEMENT TYPE        : $$$$$$$$ ");
        MSIINT(type);
        MSGPUT("ELEMENT NO.         : $$$$$$$$ ");
        MSIINT(internal);
        MSGPUT("FATIGUE CHECK POINTS: $$$$$$$$ ");
        MSITXT(kind);
        MSGPUT("ERROR STATUS        : $$$$$$$$ ");
        MSIINT(Status);
        MSGUSE(2);
    }
}

namespace fatigue {

void extrapolate_to_hotspot(double dHI, double dHJ, double dIJ, std::int32_t n, std::span<const float> atI,
                            std::span<const float> atJ, std::span<float> atH) {
    // Stops at the shortest vector, so values of atH beyond it keep what they held.
    const std::int32_t m = std::min<std::int32_t>({n, static_cast<std::int32_t>(atI.size()),
                                                   static_cast<std::int32_t>(atJ.size()), static_cast<std::int32_t>(atH.size())});
    constexpr double kGuard = static_cast<double>(1.0e-5f);
    for (std::int32_t k = 0; k < m; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (dIJ < kGuard || dHI < kGuard) {
            atH[i] = atI[i];
        } else if (dHJ < kGuard) {
            atH[i] = atJ[i];
        } else {
            const double sj = atJ[i];
            atH[i] = static_cast<float>(sj + (static_cast<double>(atI[i]) - sj) * dHJ / dIJ);
        }
    }
}

}  // namespace fatigue

namespace {

// Distances between the hot spot H and its read-out points I and J.
void hotspot_distances(std::int32_t HotRec, double& dHI, double& dHJ, double& dIJ) {
    // If the fields are not found or HotRec is below 1, all points stay at the origin and the
    // three distances are 0. extrapolate_to_hotspot then returns the values at I.
    std::array<double, 3> h{}, i{}, j{};
    auto& f = hot_coordinates();
    if (f.ensure() && HotRec > 0) {
        std::int32_t n = 0;
        RQXDA3(JGET, f.table(), HotRec, f.field(kCoh), h, 3, n, f.field(kCoi), i, 3, n, f.field(kCoj), j, 3, n);
    }
    auto dist = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
        return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
    };
    dHI = dist(h, i);
    dHJ = dist(h, j);
    dIJ = dist(i, j);
}

}  // namespace

void fatigue::hotspot_extrapolation_distances(std::int32_t HotRec, double& dHI, double& dHJ, double& dIJ) {
    hotspot_distances(HotRec, dHI, dHJ, dIJ);
}

void TVHEXS(std::int32_t HotRec, std::int32_t NValues, std::span<const float> StressI, std::span<const float> StressJ,
            std::span<float> StressH) {
    if (NValues < 1) return;
    double dHI = 0, dHJ = 0, dIJ = 0;
    hotspot_distances(HotRec, dHI, dHJ, dIJ);
    fatigue::extrapolate_to_hotspot(dHI, dHJ, dIJ, NValues, StressI, StressJ, StressH);
}

// Extrapolates the twelve transfer values one by one with the same distances TVHEXS uses for
// stresses, so both follow the same line to the hot spot.
void TVHTFX(std::int32_t HotRec, std::span<const float, 12> TransferI, std::span<const float, 12> TransferJ,
            std::span<float, 12> TransferH, std::int32_t& Status) {
    double dHI = 0, dHJ = 0, dIJ = 0;
    hotspot_distances(HotRec, dHI, dHJ, dIJ);
    fatigue::extrapolate_to_hotspot(dHI, dHJ, dIJ, 12, TransferI, TransferJ, TransferH);
    Status = 0;
}
