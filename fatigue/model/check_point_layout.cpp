// fatigue/model/check_point_layout.cpp
//
// The check-point layouts of the ten element types of the fatigue check.
#include "fatigue/model/check_point_layout.hpp"

#include <algorithm>
#include <array>

#include "services/utility/text_trim.hpp"

namespace {

// Tetrahedra stand apart from the other solids because a centre check counts one point for them,
// not two. Their kind stays at the 2 set at the start.
enum class Family { kSolid, kTetrahedron, kShell };

// One row for an element type. Unused places of the index arrays are 0. For type 24 full leaves
// out points 3 and 8, the centres of the two surfaces, so 8 of its 10 points are listed.
struct Layout {
    std::int32_t type;
    Family family;
    std::int32_t total;
    std::int32_t full_count;
    std::array<std::int32_t, 8> full;
    std::int32_t half_count;           // shells: points of one surface
    std::array<std::int32_t, 8> top;   // shells: the top-surface points
    std::int32_t solid_code;           // solids: family code for the stress extraction
};

constexpr Layout kLayouts[] = {
    {20, Family::kSolid, 8, 8, {1, 2, 3, 4, 5, 6, 7, 8}, 0, {}, 6},
    {21, Family::kSolid, 8, 8, {1, 2, 3, 4, 5, 6, 7, 8}, 0, {}, 1},
    {24, Family::kShell, 10, 8, {1, 2, 4, 5, 6, 7, 9, 10}, 4, {6, 7, 9, 10}, 0},
    {25, Family::kShell, 8, 6, {1, 2, 4, 5, 6, 8}, 3, {5, 6, 8}, 0},
    {26, Family::kShell, 6, 6, {1, 2, 3, 4, 5, 6}, 3, {4, 5, 6}, 0},
    {28, Family::kShell, 8, 8, {1, 2, 3, 4, 5, 6, 7, 8}, 4, {5, 6, 7, 8}, 0},
    {30, Family::kSolid, 8, 6, {1, 2, 4, 5, 6, 8}, 0, {}, 5},
    {31, Family::kTetrahedron, 4, 4, {1, 2, 3, 4}, 0, {}, 2},
    {32, Family::kSolid, 8, 6, {1, 2, 4, 5, 6, 8}, 0, {}, 5},
    {33, Family::kTetrahedron, 4, 4, {1, 2, 3, 4}, 0, {}, 2},
};

// Callers pass blank-padded text, so trailing blanks are removed before comparing.
bool same(std::string_view text, std::string_view word) { return services::trim_trailing(text) == word; }

// Copies no more than the caller has room for, so a short span gets the first indices only.
void put_indices(std::span<std::int32_t> indices, const std::array<std::int32_t, 8>& values, std::size_t n = 8) {
    n = std::min(indices.size(), n);
    std::copy_n(values.begin(), n, indices.begin());
}

}  // namespace

void TVCheckPointLayout(std::string_view position, std::int32_t type, std::int32_t& kind, std::string_view side,
                        std::int32_t& total, std::int32_t& count, std::span<std::int32_t> indices) {
    // Set before the search, since a type without a row still gets its kind.
    kind = 2;
    const Layout* layout = nullptr;
    for (const Layout& l : kLayouts)
        if (l.type == type) layout = &l;
    if (layout == nullptr) return;

    total = layout->total;
    count = layout->full_count;
    put_indices(indices, layout->full);
    const bool centre = position.find("CENT-") != std::string_view::npos;

    switch (layout->family) {
        case Family::kSolid:
            // The general centre count comes first and the two single-point positions then lower
            // it: "CENT-STRS" gives 2, "CENT-MIDP" gives 1.
            if (centre) count = 2;
            if (same(position, "CENT-MIDP") || same(position, "CENT-MEMB")) count = 1;
            kind = layout->solid_code;
            break;
        case Family::kTetrahedron:
            if (centre) count = 1;
            break;
        case Family::kShell:
            if (centre) {
                count = same(side, "BOTH") ? 2 : 1;
            } else if (same(position, "MID-PLAN") || same(position, "MEMBRANE")) {
                // The full list stays in place. It begins with the bottom points, so for type 24
                // the first four indices are 1 2 4 5.
                count = layout->half_count;
            } else if (same(side, "BOTTOM")) {
                count = layout->half_count;
                kind = 1;
            } else if (same(side, "TOP")) {
                count = layout->half_count;
                kind = 2;
                // The top points overwrite the start of the full list, where the caller reads
                // count entries: type 24 gives 6 7 9 10. A side other than "BOTTOM" or "TOP" keeps
                // the full list and count.
                put_indices(indices, layout->top, static_cast<std::size_t>(layout->half_count));
            }
            break;
    }
}
