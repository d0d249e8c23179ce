// fatigue/exports/vtf_format.cpp
//
// Line layouts, element types and the tail check of the VTF file.
#include "fatigue/exports/vtf_format.hpp"

#include <algorithm>
#include <map>

#include "fatigue/geometry/element_library.hpp"
#include "platform/edits/fortran_edits.hpp"

namespace fatigue_exports {
namespace {

// A field of the edit library: Iw, or Ew.d with one digit before the point.
std::string int_field(std::int64_t value, int width) { return platform::edit_i(value, width); }
std::string e_field(double value, int width, int digits) { return platform::edit_e(value, width, digits, 1); }

// A positive decimal integer of at most nine digits and nothing else; 0 otherwise.
std::int32_t positive_integer(std::string_view text) {
    if (text.empty() || text.size() > 9) return 0;
    std::int32_t v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
    }
    return v;
}

// The list line holding the ids first to last, the last followed by a comma unless
// it is the very last id of the list.
std::string id_line(std::int32_t first, std::int32_t last, bool final_line) {
    std::string line;
    for (std::int32_t id = first; id <= last; ++id) {
        line += int_field(id, 5);
        if (!(final_line && id == last)) line += ',';
    }
    return line;
}

struct TypeTable {
    std::map<std::int32_t, VtfElementType> types;
    TypeTable() {
        for (const geometry::ElementKind& k : geometry::element_library()) {
            VtfElementType t;
            t.type = k.type;
            t.keyword = k.block_name;
            t.nodes = k.nodes;
            t.order = k.export_order;
            t.shell = k.type_class == 2;
            // A mid-side node is the midpoint of two nodes; the corners are the nodes
            // that are no midpoint. Each mid-side node lies between two corners.
            const auto& p = k.positions;
            const std::size_t n = p.size();
            auto is_mid_of = [&](std::size_t m, std::size_t a, std::size_t b) {
                return p[a].a + p[b].a == 2 * p[m].a && p[a].b + p[b].b == 2 * p[m].b && p[a].c + p[b].c == 2 * p[m].c;
            };
            std::vector<bool> corner(n, true);
            for (std::size_t m = 0; m < n; ++m)
                for (std::size_t a = 0; a < n && corner[m]; ++a)
                    for (std::size_t b = a + 1; b < n && corner[m]; ++b)
                        if (a != m && b != m && is_mid_of(m, a, b)) corner[m] = false;
            for (std::size_t m = 0; m < n; ++m) {
                if (corner[m]) continue;
                for (std::size_t a = 0; a < n; ++a)
                    for (std::size_t b = a + 1; b < n; ++b)
                        if (corner[a] && corner[b] && is_mid_of(m, a, b))
                            t.mid_sides.push_back({static_cast<std::int32_t>(a + 1), static_cast<std::int32_t>(m + 1),
                                                   static_cast<std::int32_t>(b + 1)});
            }
            types.emplace(k.type, std::move(t));
        }
    }
};

}  // namespace

std::string vtf_trimmed(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string vtf_node_line(std::int32_t external, double x, double y, double z) {
    std::string line = int_field(external, 8);
    for (const double v : {x, y, z}) {
        line += ' ';
        line += e_field(v, 16, 8);
    }
    return vtf_trimmed(line);
}

std::string vtf_element_line(std::int32_t external, std::span<const std::int32_t> nodes) {
    std::string line(1, ' ');
    line += int_field(external, 8);
    for (const std::int32_t n : nodes) {
        line += ' ';
        line += int_field(n, 8);
    }
    return vtf_trimmed(line);
}

std::string vtf_real_value_line(double value) { return vtf_trimmed(e_field(value, 12, 4)); }

std::string vtf_integer_value_line(std::int32_t value) { return vtf_trimmed(int_field(value, 4)); }

std::vector<std::string> vtf_id_list_lines(std::int32_t n) {
    std::vector<std::string> lines;
    for (std::int32_t first = 1; first <= n; first += 10) {
        const std::int32_t last = std::min(first + 9, n);
        lines.push_back(id_line(first, last, last == n));
    }
    return lines;
}

std::string vtf_scalar_id_line(std::int32_t id) { return int_field(id, 6); }

std::string_view check_position_text(std::string_view position) {
    struct Row {
        std::string_view position, text;
    };
    static constexpr Row kRows[] = {
        {"STRS-PNT", "At element stress points"},
        {"SURF-PNT", "At element surface points"},
        {"CORN-PNT", "At element corner points"},
        {"MID-PLAN", "At shell element middle plane points"},
        {"MEMBRANE", "At shell element middle plane, membrane stresses"},
        {"HOTSPOTS", "At user specified hotspots"},
        {"CENT-STRS", "At element centre stress points"},
        {"CENT-SURF", "At element centre surface points"},
        {"CENT-MIDP", "At element centroid point"},
        {"CENT-MEMB", "At element centroid point, membrane stresses"},
    };
    const std::string p = vtf_trimmed(position);
    for (const Row& r : kRows)
        if (r.position == p) return r.text;
    return {};
}

const VtfElementType* vtf_element_type(std::int32_t type) {
    static const TypeTable table;
    const auto it = table.types.find(type);
    return it == table.types.end() ? nullptr : &it->second;
}

VtfTailCheck::Step VtfTailCheck::feed(std::string_view line) {
    ++fed_;
    auto refuse = [&] {
        stage_ = Stage::kDone;
        return Step::kRefused;
    };
    switch (stage_) {
        case Stage::kLastList: {
            const auto comma = line.rfind(',');
            const std::string_view last = comma == std::string_view::npos ? line : line.substr(comma + 1);
            const auto first = last.find_first_not_of(' ');
            count_ = first == std::string_view::npos ? 0 : positive_integer(last.substr(first));
            if (count_ < 1) return refuse();
            const std::int32_t lines = (count_ - 1) / 10 + 1;
            if (line != id_line(10 * (lines - 1) + 1, count_, true)) return refuse();
            list_line_ = lines - 1;
            stage_ = list_line_ > 0 ? Stage::kList : Stage::kElements;
            return Step::kMore;
        }
        case Stage::kList:
            if (line != id_line(10 * (list_line_ - 1) + 1, 10 * list_line_, false)) return refuse();
            if (--list_line_ == 0) stage_ = Stage::kElements;
            return Step::kMore;
        case Stage::kElements:
            if (line != "%ELEMENTS") return refuse();
            stage_ = Stage::kDescription;
            return Step::kMore;
        case Stage::kDescription:
            if (line != "%DESCRIPTION \"Fatigue check model\"") return refuse();
            stage_ = Stage::kName;
            return Step::kMore;
        case Stage::kName: {
            constexpr std::string_view head = "%NAME \"Superelement ";
            if (line.size() < head.size() + 2 || line.substr(0, head.size()) != head || line.back() != '"')
                return refuse();
            const std::string_view id = line.substr(head.size(), line.size() - head.size() - 1);
            node_block_ = id == "0" ? 0 : positive_integer(id);
            if (node_block_ < 1 && id != "0") return refuse();
            stage_ = Stage::kGeometry;
            return Step::kMore;
        }
        case Stage::kGeometry:
            if (line != "*GLVIEWGEOMETRY 1") return refuse();
            stage_ = Stage::kScalarId;
            return Step::kMore;
        case Stage::kScalarId: {
            if (line.size() != 6) return refuse();
            const auto first = line.find_first_not_of(' ');
            results_ = first == std::string_view::npos ? 0 : positive_integer(line.substr(first));
            if (results_ < 1 || line != vtf_scalar_id_line(results_)) return refuse();
            stage_ = Stage::kDone;
            return Step::kAccepted;
        }
        case Stage::kDone: break;
    }
    return Step::kRefused;
}

VtfTailCheck::Step check_vtf_tail(std::span<const std::string> lines, VtfTailCheck& check) {
    VtfTailCheck::Step step = VtfTailCheck::Step::kMore;
    for (auto it = lines.rbegin(); it != lines.rend() && step == VtfTailCheck::Step::kMore; ++it) step = check.feed(*it);
    return step == VtfTailCheck::Step::kMore ? VtfTailCheck::Step::kRefused : step;
}

}  // namespace fatigue_exports
