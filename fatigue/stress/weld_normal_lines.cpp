// fatigue/stress/weld_normal_lines.cpp
//
// TVWNLR.
#include "fatigue/stress/weld_normal_lines.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "fatigue/stress/fatigue_component.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/schema/field_handles.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

constexpr std::int32_t kMaxPositions = 10;

// Zero characters count as padding as well, since the text buffers below start out filled with
// them. The result is a view into the caller's text.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}
std::string_view stripped(std::string_view s) {
    s = trimmed(s);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

// The enumerators index the names in wnl(), so both lists must keep the same order.
enum WnlField : std::size_t { kSta, kCos, kAng, kRef };
storage::FieldHandles& wnl() {
    static storage::FieldHandles h{"WNL.STA", "WNL.COS", "WNL.ANG", "WNL.REF"};
    return h;
}
// hot() and mem() both hold the name as field 0 and the line address as field 1, which lets TVWNLR
// treat either as the owner.
storage::FieldHandles& hot() {
    static storage::FieldHandles h{"HOT.NME", "HOT.WNL"};
    return h;
}
storage::FieldHandles& mem() {
    static storage::FieldHandles h{"MEM.NAM", "MEM.WNL"};
    return h;
}

}  // namespace

namespace fatigue {
void reset_weld_normal_lines() {
    wnl().reset();
    hot().reset();
    mem().reset();
}
}  // namespace fatigue

void TVWNLR(std::int32_t NPos, std::string_view Kind, std::string_view Name, std::span<const float> PointAxes,
            std::int32_t& WnlFlag, float& SectorAngle, std::span<float> WnlDirs) {
    // Clearing comes before the first return, so every exit without a line leaves zero directions
    // and flag 0.
    std::fill(WnlDirs.begin(), WnlDirs.begin() + std::min<std::size_t>(WnlDirs.size(), 3 * kMaxPositions), 0.0f);
    WnlFlag = 0;
    std::array<float, 3> d{};
    const bool hotspots = trimmed(Kind) == "HOTSPOTS";
    auto& owner = hotspots ? hot() : mem();
    auto& line = wnl();
    if (!owner.ensure() || !line.ensure()) return;
    // The owner's record by its name: left-adjusted in 15 characters for a hot spot,
    // right-adjusted in 8 for a member.
    const std::string_view name = stripped(Name);
    std::string key;
    if (hotspots) {
        key = std::string(name.substr(0, std::min<std::size_t>(name.size(), 15)));
        key.resize(15, ' ');
    } else {
        // "B12" becomes five blanks and "B12"; a name over 8 characters keeps its first 8.
        const std::string_view n8 = name.substr(0, std::min<std::size_t>(name.size(), 8));
        key = std::string(8 - n8.size(), ' ') + std::string(n8);
    }
    std::int32_t pos = 0, record = 0;
    RQFNDC(owner.table(), owner.field(0), key, pos, record);
    if (record < 1) return;
    std::int32_t address = 0;
    RQXI1(JGET, owner.table(), record, owner.field(1), address);
    if (address < 1) return;
    std::array<char, 15> status{};
    std::array<char, 72> reference{};
    std::int32_t nchar = 0, ncos = 0;
    float angle = 0.0f;
    RQXC1(JGET, line.table(), address, line.field(kSta), status, nchar);
    RQXRA1(JGET, line.table(), address, line.field(kCos), d, 3, ncos);
    RQXR1(JGET, line.table(), address, line.field(kAng), angle);
    RQXC1(JGET, line.table(), address, line.field(kRef), reference, nchar);
    // Set before the checks below, so an inactive line still returns its angle. The earlier exits
    // leave the caller's value untouched.
    SectorAngle = angle;
    if (stripped(std::string_view(status.data(), status.size())) == "INACTIVE") return;
    if (std::abs(d[0]) < 1.0e-6f && std::abs(d[1]) < 1.0e-6f && std::abs(d[2]) < 1.0e-6f) return;
    WnlFlag = 1;
    // The method stays 0 when the setting is absent. It is shared state, and it is updated only
    // when a line applies.
    std::int32_t method = 0;
    if (HXEXIS("IC", "WELD NORMAL LINE METHOD")) HXGEIC("WELD NORMAL LINE METHOD", method);
    fatigue::set_weld_normal_method(method);
    const std::string_view ref = stripped(std::string_view(reference.data(), reference.size()));
    // A negative count becomes 0 and more than 10 becomes 10; WnlFlag is already 1 in either case.
    const std::int32_t npos = std::clamp<std::int32_t>(NPos, 0, kMaxPositions);
    for (std::int32_t i = 0; i < npos; ++i) {
        // Stops before a position whose three values would not fit: a span of 8 takes two
        // positions.
        if (static_cast<std::size_t>(3 * i + 2) >= WnlDirs.size()) break;
        const bool have_axes = static_cast<std::size_t>(9 * i + 8) < PointAxes.size();
        // The nine axis values of a position are stored column by column.
        auto A = [&](std::int32_t r, std::int32_t c) { return PointAxes[static_cast<std::size_t>(9 * i + r + 3 * c)]; };
        for (std::int32_t r = 0; r < 3; ++r) {
            float v = d[static_cast<std::size_t>(r)];
            // Members multiply by A and hot spots by its transpose: cosines (1, 0, 0) give the
            // first column of A here and its first row in the branch below. Without axes, or with
            // another reference, the stored cosines pass through unchanged.
            if (have_axes && !hotspots && (ref == "1.LevSup" || ref == "HiLevSup")) {
                v = A(r, 0) * d[0] + A(r, 1) * d[1] + A(r, 2) * d[2];
            } else if (have_axes && hotspots && ref == "CurEle") {
                v = A(0, r) * d[0] + A(1, r) * d[1] + A(2, r) * d[2];
            }
            WnlDirs[static_cast<std::size_t>(3 * i + r)] = v;
        }
    }
}
