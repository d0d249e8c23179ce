// fatigue/engine/point_stresses.cpp
//
// The stress extraction of one record with every status examined, and the reading
// of an element's stress records.
#include "fatigue/engine/point_stresses.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "fatigue/engine/element_transfer_functions.hpp"
#include "fatigue/engine/result_case_attributes.hpp"
#include "fatigue/stress/check_point_stresses.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"

namespace engine {

namespace {

// Check points of a layout that the output buffers have room for.
constexpr std::size_t kPointRoom = 64;

// Clears what the extraction will not overwrite: everything for the kinds that
// extrapolate, only the words beyond those copied last for the kinds that copy.
void prepare_points(std::vector<float>& buf, std::size_t& dirty, std::size_t size, bool copies, std::size_t extent) {
    if (!copies || buf.size() != size) {
        buf.assign(size, 0.0f);
    } else if (dirty > extent) {
        std::fill(buf.begin() + static_cast<std::ptrdiff_t>(extent), buf.begin() + static_cast<std::ptrdiff_t>(dirty),
                  0.0f);
    }
    dirty = copies ? extent : size;
}

// Whether every value is a finite number: from the bits of the exponent, without a
// branch per value, so that the test of a record costs little beside its use.
bool all_finite(std::span<const float> v) {
    constexpr std::uint32_t kExponent = 0x7f800000u;
    std::uint32_t bad = 0;
    for (const float x : v) bad |= static_cast<std::uint32_t>((std::bit_cast<std::uint32_t>(x) & kExponent) == kExponent);
    return bad == 0;
}

}  // namespace

std::string element_object(std::string_view member_name, std::int32_t element) {
    const std::string_view name = services::trim_white(member_name);
    return "element " + (name.empty() ? std::to_string(element) : std::string(name));
}

std::string number_text(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Inf" : "-Inf";
    std::string text(24, ' ');
    std::int32_t length = 0;
    DBLTXT(value, "Left", "Pretty", 6, text, static_cast<std::int32_t>(text.size()), length);
    text.resize(static_cast<std::size_t>(std::clamp(length, 0, static_cast<std::int32_t>(text.size()))));
    return text;
}

std::int32_t extract_point_stresses(const StressPointRequest& q, std::span<const float> raw, std::int32_t result_case,
                                    std::int32_t c, std::span<const std::int32_t> codes, std::int32_t counter1,
                                    std::int32_t counter2, PointStresses& out, std::string& reason) {
    // What the messages call the record; built only when one is given.
    const auto where = [&] { return "result case " + std::to_string(result_case) + " and " + std::string(q.object); };
    const std::int32_t ncodes = static_cast<std::int32_t>(codes.size());
    if (raw.empty() || ncodes < 1) {
        reason = "The RVSTRESS record of " + where() + " holds no stresses.";
        return 1;
    }
    const std::int32_t NW = std::min(femdb::round_half_away32(raw[0]), static_cast<std::int32_t>(raw.size()));
    // A word that is no number is damage on the file; it never reaches a check.
    if (NW > 5 && !all_finite(raw.subspan(5, static_cast<std::size_t>(NW - 5))))
        for (std::int32_t w = 6; w <= NW; ++w)
            if (!std::isfinite(raw[static_cast<std::size_t>(w - 1)])) {
                reason = "The RVSTRESS record of " + where() + " holds a stress that is not a finite number (word " +
                         std::to_string(w) + ": " + number_text(raw[static_cast<std::size_t>(w - 1)]) + ").";
                return 1;
            }
    out.complex = c != 0 ? 1 : 0;
    out.NV = 6 * (out.complex + 1);
    // The scaled record; a factor of 1 leaves every (finite) word as it is, so the
    // record is then used where it lies.
    std::span<const float> scaled = raw;
    if (q.scaling != 1.0f) {
        out.record.assign(raw.begin(), raw.end());
        for (std::int32_t w = 6; w <= NW; ++w) out.record[static_cast<std::size_t>(w - 1)] *= q.scaling;
        scaled = out.record;
    }
    // Five header words and six components (six pairs when complex) per stress point.
    const std::int32_t L = ((NW - 5) * 6 * (out.complex + 1)) / (ncodes * (out.complex + 1)) + 5;
    // The extraction writes the words 1..L of its outputs and all the axes; the
    // buffers are cleared again only when L or their size changes, so that every
    // record sees the zeros beyond L it would see in fresh buffers.
    const std::size_t room = static_cast<std::size_t>(std::max(L, NW) + 16);
    if (L != out.last_L || room != out.last_room) {
        out.out_global.assign(room, 0.0f);
        out.out_element.assign(room, 0.0f);
        out.out_unscaled.assign(room, 0.0f);
        out.last_L = L;
        out.last_room = room;
    }
    if (q.axes) out.axes.assign(9 * 27, 0.0f);
    std::int32_t type = q.member_type, st = 0;
    TVGLB(true, type, counter1, counter2, ncodes, out.complex, codes, static_cast<std::int32_t>(room), L, q.kind,
          q.read_out, q.record, std::span<const float, 3>(q.k_factors), scaled, out.out_global, out.out_element,
          out.out_unscaled, q.axes ? std::span<float>(out.axes) : std::span<float>(), st);
    if (st != 0) {
        reason = "The stress extraction refused " + std::string(q.object) + " in result case " +
                 std::to_string(result_case) + ", status " + std::to_string(st) + ".";
        return 1;
    }
    // The scaling and the K-factors may take finite stresses out of range; the check
    // points are formed from these words, so they are what must be finite.
    const std::size_t placed = static_cast<std::size_t>(std::max(L, 5));
    const auto overflowed = [&](const std::vector<float>& v) {
        return !all_finite(std::span<const float>(v).subspan(5, std::min(placed, v.size()) - 5));
    };
    if (overflowed(out.out_global) || (q.long_term && overflowed(out.out_unscaled))) {
        reason = "The stresses of " + where() + " are not finite numbers after the stress scaling factor " +
                 number_text(q.scaling) + " and the K-factors " + number_text(q.k_factors[0]) + ", " +
                 number_text(q.k_factors[1]) + ", " + number_text(q.k_factors[2]) + ".";
        return 1;
    }
    const std::size_t psize = static_cast<std::size_t>(out.NV) * kPointRoom;
    const bool copies = fatigue::check_points_copy_stresses(q.kind, femdb::round_half_away32(out.out_global[4]));
    const std::int32_t copied = std::min<std::int32_t>(L - 5, static_cast<std::int32_t>(out.out_global.size()) - 5);
    const std::size_t extent = copied > 0 ? std::min(static_cast<std::size_t>(copied), psize) : 0;
    const auto at_points = [&](const std::vector<float>& from, std::vector<float>& to, std::size_t& dirty,
                               std::vector<float>& hot) {
        prepare_points(to, dirty, psize, copies, extent);
        hot.assign(12, 0.0f);
        std::int32_t face = 0, status = 0;
        TVCPST(q.element, counter1, counter2, out.NV, out.complex, q.kind, q.record, face, q.read_out, L, from, to, hot,
               status);
        return status;
    };
    st = at_points(out.out_global, out.points, out.points_dirty, out.hot);
    if (st == 0 && q.long_term) st = at_points(out.out_unscaled, out.long_term, out.long_term_dirty, out.hot_long_term);
    if (st != 0) {
        reason = "The stresses of " + std::string(q.object) + " could not be taken to its check points in result case " +
                 std::to_string(result_case) + ", status " + std::to_string(st) + ".";
        return 1;
    }
    return 0;
}

std::int32_t StressRecordReader::read(const ResultCase& rc, std::int32_t element, const StressRecordStore* ahead,
                                      std::string_view object, std::string& reason) {
    if (ahead == nullptr || !ahead->find(rc.number, element, view_)) {
        std::string error;
        const std::array<std::int32_t, 2> keys{rc.number, element};
        view_ = {};
        if (read_stress_record(keys, words_, record_, error) != 0) {
            reason = error;
            return 1;
        }
        view_ = record_;
    }
    return describe(view_, object, reason);
}

std::int32_t StressRecordReader::describe(std::span<const float> record, std::string_view object, std::string& reason) {
    const std::int32_t description = femdb::round_half_away32(record.size() > 4 ? record[4] : 0.0f);
    if (first_ || description != last_description_) {
        const std::int32_t count = read_component_codes(description, codes_);
        if (count < 1 || count > static_cast<std::int32_t>(codes_.size())) {
            reason = "The stress-component description " + std::to_string(description) + " of " + std::string(object) +
                     " has " + std::to_string(count) + " codes (1 to 20 are read).";
            return 1;
        }
        ncodes_ = count;
        last_description_ = description;
        first_ = false;
    }
    return 0;
}

}  // namespace engine
