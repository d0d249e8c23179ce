// services/datadef/data_definitions.cpp
//
// Accessors of the data-definitions module over the constant tables of
// element_tables.cpp: element-type rows, drawing lines (renumbered for the general
// solid family), face node lists and result component names.
#include "services/datadef/data_definitions.hpp"

#include <algorithm>
#include <bit>
#include <array>
#include <string>

#include "services/datadef/element_tables.hpp"
#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_trim.hpp"

namespace {

// Answers questions about an element type by finding its row in the constant tables and reading
// columns, or runs of lines and faces, from it. The row lookup is shared by the accessors, so an
// unknown type is detected in one place and reported as a status or a zero. Types 100 to 163 share
// one stored row, and their differences are computed from the bits of the type number. Line nodes
// pass through a renumbering that closes the gaps left by absent optional nodes, while face nodes
// are copied from the table or generated by rule. The functions keep no state between calls, so
// they can be called in any order.
constexpr std::int32_t kFirstGeneral = 100;
constexpr std::int32_t kLastGeneral = 163;
constexpr std::int32_t kLastSingle = 70;
// Row number of the general solid family (the rows of the single types are 1..70).
constexpr std::int32_t kGeneralRow = 71;
// Node always present after the optional nodes of the general types.
constexpr std::int32_t kLastGeneralNode = 27;

bool is_general(std::int32_t type) { return type >= kFirstGeneral && type <= kLastGeneral; }

// The row of a known type, nullptr for an unknown one.
const datadef::ElementRow* find_row(std::int32_t type) {
    // The range test comes first, so a gap number such as 85 is refused without searching the
    // table.
    if (!is_general(type) && (type < 1 || type > kLastSingle)) return nullptr;
    // Every general type is looked up under 100: type 137 finds the row stored for 100.
    const std::int32_t key = is_general(type) ? kFirstGeneral : type;
    for (const auto& row : datadef::element_rows()) {
        if (row.type == key) return &row;
    }
    // Also reached when a number in range has no row in the table, so callers must test for
    // nullptr even after a range check.
    return nullptr;
}

// Is optional node 21..26 present in general type t?
bool optional_present(std::int32_t type, std::int32_t node) {
    // Needs a general type and a node from 21 to 26, otherwise the shift count or the mask is
    // meaningless. Type 105 has mask 5 (bits 0 and 2), so nodes 21 and 23 are present.
    return ((type - kFirstGeneral) >> (node - 21)) & 1;
}

// New number of node n of general type t; 0 when the node is absent.
std::int32_t general_number(std::int32_t type, std::int32_t node) {
    // Nodes 1 to 20 are in every general type and keep their numbers; only later ones can shift.
    if (node >= 1 && node <= 20) return node;
    // Counts up over the present optional nodes, so numbers stay consecutive. For type 105, node
    // 21 stays 21, node 23 becomes 22 and node 22 gives 0.
    std::int32_t next = 21;
    for (std::int32_t optional = 21; optional <= 26; ++optional) {
        if (!optional_present(type, optional)) continue;
        if (optional == node) return next;
        ++next;
    }
    // Node 27 follows the last present optional node: 23 for type 105, 21 for type 100, which
    // equals the node count DDNODE reports.
    return node == kLastGeneralNode ? next : 0;
}

// The k-th line of the row (k from 1) and its stored node count.
const datadef::DrawingLine& line_of(const datadef::ElementRow& row, std::int32_t k,
                                    std::int32_t& stored) {
    // k counts from 1 but first_line is a zero-based index, hence the - 1. k is not checked here;
    // line_row must have accepted it first.
    const auto& line = datadef::drawing_lines()[static_cast<std::size_t>(row.first_line + k - 1)];
    stored = line.nodes[2] == 0 ? 2 : 3;
    return line;
}

// Checks type and line number for DDLSTA/DDLSTB; status 0 when the line exists.
const datadef::ElementRow* line_row(std::int32_t type, std::int32_t k, std::int32_t& status) {
    const auto* row = find_row(type);
    if (row == nullptr) {
        // The order of the tests decides the status: a type without lines reports kDdNoSuchData
        // whatever k is, and kDdOutOfRange is kept for types that do have lines.
        status = kDdUnknownType;
    } else if (row->line_count == 0) {
        status = kDdNoSuchData;
    } else if (k < 1 || k > row->line_count) {
        status = kDdOutOfRange;
    } else {
        status = 0;
        return row;
    }
    return nullptr;
}

// A count of the type's row that must be given: 0 with kDdUnknownType for an unknown
// type, 0 with kDdNoSuchData where the row has none.
template <typename Count>
std::int32_t row_count(std::int32_t type, Count datadef::ElementRow::*count, std::int32_t& status) {
    // The column arrives as a member pointer, so DDATT4 and DDFACE share the same rules for
    // unknown types and empty columns.
    const auto* row = find_row(type);
    if (row == nullptr) {
        status = kDdUnknownType;
        return 0;
    }
    if (row->*count == 0) {
        status = kDdNoSuchData;
        return 0;
    }
    status = 0;
    return row->*count;
}

}  // namespace

void DDTYPX(std::int32_t type, std::int32_t& row, std::int32_t& status) {
    row = 0;
    status = kDdUnknownType;
    if (find_row(type) == nullptr) return;
    row = is_general(type) ? kGeneralRow : type;
    status = 0;
}

void DDTYPC(std::int32_t type, std::int32_t& status) {
    status = find_row(type) != nullptr ? 0 : kDdUnknownType;
}

// An unknown type leaves table_type untouched, so the caller must set it beforehand, as ELBNSD
// does.
void DDTYPN(std::int32_t type, std::int32_t& table_type) {
    if (type >= 1 && type <= kLastSingle) {
        table_type = type;
    } else if (is_general(type)) {
        table_type = kFirstGeneral;
    }
}

void DDTYPI(std::int32_t type, std::int32_t& type_class, std::int32_t& status) {
    const auto* row = find_row(type);
    type_class = row != nullptr ? row->type_class : 0;
    status = row != nullptr ? 0 : kDdUnknownType;
}

void DDNODE(std::int32_t type, std::int32_t& nodes, std::int32_t& status) {
    const auto* row = find_row(type);
    nodes = 0;
    status = kDdUnknownType;
    if (row == nullptr) return;
    status = 0;
    nodes = row->nodes;
    // The row holds only the 21 fixed nodes; each set mask bit adds one. Type 105 gives 21 + 2 =
    // 23.
    if (is_general(type)) nodes += std::popcount(static_cast<unsigned>(type - kFirstGeneral));
}

void DDATT3(std::int32_t type, std::int32_t& dimension, std::int32_t& status) {
    const auto* row = find_row(type);
    dimension = row != nullptr ? row->dimension : 0;
    status = row != nullptr ? 0 : kDdUnknownType;
}

void DDATT4(std::int32_t type, std::int32_t& lines, std::int32_t& status) {
    lines = row_count(type, &datadef::ElementRow::lines, status);
}

// Has no status, so 0 stands both for an unknown type and for an empty column; DDFACE tells the
// two apart.
void DDATT5(std::int32_t type, std::int32_t& faces) {
    const auto* row = find_row(type);
    faces = row != nullptr ? row->faces : 0;
}

void DDFACE(std::int32_t type, std::int32_t& faces, std::int32_t& status) {
    faces = row_count(type, &datadef::ElementRow::faces, status);
}

void DDLSTA(std::int32_t type, std::int32_t k, std::int32_t& count, std::int32_t& status) {
    count = 0;
    const auto* row = line_row(type, k, status);
    if (row == nullptr) return;
    std::int32_t stored = 0;
    const auto& line = line_of(*row, k, stored);
    count = stored;
    // A three-node line loses its middle node when that optional node is absent, leaving the two
    // ends. This keeps the count equal to what DDLSTB delivers into a large enough span.
    if (is_general(type) && stored == 3 && general_number(type, line.nodes[1]) == 0) count = 2;
}

void DDLSTB(std::int32_t type, std::int32_t k, std::int32_t& count,
            std::span<std::int32_t> nodes, std::int32_t& status) {
    count = 0;
    const auto* row = line_row(type, k, status);
    if (row == nullptr) return;
    std::int32_t stored = 0;
    const auto& line = line_of(*row, k, stored);
    DDRNUM(type, line.nodes, stored, nodes, count);
}

void DDRNUM(std::int32_t type, std::span<const std::int32_t> nodes_in, std::int32_t count_in,
            std::span<std::int32_t> nodes_out, std::int32_t& count_out) {
    // A negative count_in is raised to 0 before the cast, which would otherwise turn it into a
    // huge size. The shorter span then limits the loop.
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(count_in, 0)),
                                   std::min(nodes_in.size(), nodes_out.size()));
    count_out = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!is_general(type)) {
            nodes_out[static_cast<std::size_t>(count_out++)] = nodes_in[i];
            continue;
        }
        const std::int32_t mapped = general_number(type, nodes_in[i]);
        // Writing at count_out rather than i closes the gap of a dropped node: for type 105, 20,
        // 22, 23, 27 becomes 20, 22, 23 with count 3.
        if (mapped != 0) nodes_out[static_cast<std::size_t>(count_out++)] = mapped;
    }
}

void ELBNSD(std::int32_t type, std::int32_t face, std::int32_t& count,
            std::span<std::int32_t> nodes, std::int32_t& status) {
    count = 0;
    // Preset to type so that an unknown number passes through DDTYPN unchanged and DDATT3 then
    // rejects it.
    std::int32_t table_type = type;
    DDTYPN(type, table_type);
    std::int32_t dimension = 0;
    DDATT3(table_type, dimension, status);
    if (status != 0) return;
    // Type 70 has no fixed node count (its row holds -1), so it ends here with count 0 and status
    // 0.
    if (table_type == 70) return;
    // Cannot be nullptr here, since DDATT3 has just found the same row.
    const auto* row = find_row(table_type);

    // Drops nodes that do not fit the caller's span; count is cut to match before a successful
    // return.
    auto put = [&](std::int32_t i, std::int32_t node) {
        if (static_cast<std::size_t>(i) < nodes.size()) nodes[static_cast<std::size_t>(i)] = node;
    };

    if (dimension == 3) {
        if (row->face_count == 0) {
            // The built-in tables give this solid no face list: they are inconsistent.
            MSGPUT("KOVRIN INCONSISTENT - ELEMENT TYPE $$$$$$");
            MSIINT(type);
            SYSERR("ELBNSD");
        }
        if (face < 1 || face > row->face_count) {
            status = kDdOutOfRange;
            return;
        }
        const auto& list = datadef::face_lists()[static_cast<std::size_t>(row->first_face + face - 1)];
        for (std::int32_t i = 0; i < list.count; ++i) {
            put(i, datadef::face_nodes()[static_cast<std::size_t>(list.offset + i)]);
        }
        count = std::min<std::int32_t>(list.count, static_cast<std::int32_t>(nodes.size()));
        return;
    }

    // For type 61 the last node is left out of the list.
    count = row->nodes - (table_type == 61 ? 1 : 0);
    switch (table_type) {
    case 3: case 9: case 24: case 25: case 28: case 29: case 35: case 41: case 42:
    case 59: case 60: case 61:
        for (std::int32_t i = 0; i < count; ++i) put(i, i + 1);
        break;
    // Interleaves the two halves of the node list: with 6 nodes the result is 1, 4, 2, 5, 3, 6.
    case 6: case 8: case 26: case 27: case 34: case 43: case 44: {
        const std::int32_t b = count / 2;
        for (std::int32_t i = 0; i < b; ++i) {
            put(2 * i, i + 1);
            put(2 * i + 1, b + i + 1);
        }
        break;
    }
    // Face 1 takes the first half of the nodes and any other face value the second. With 8 nodes
    // that is 1 to 4 or 5 to 8; type 58 also drops the last node of each half.
    case 56: case 57: case 58: {
        const std::int32_t h = count / 2;
        count = table_type == 58 ? h - 1 : h;
        const std::int32_t first = face == 1 ? 1 : h + 1;
        for (std::int32_t i = 0; i < count; ++i) put(i, first + i);
        break;
    }
    default:
        status = 1;
        return;
    }
    count = std::min<std::int32_t>(count, static_cast<std::int32_t>(nodes.size()));
}

void CMPNAM(std::int32_t result_type, std::int32_t count,
            std::span<const std::int32_t> components, std::span<std::array<char, 8>> names,
            std::int32_t& status) {
    status = 0;
    const auto list = datadef::component_names(result_type);
    if (list.empty()) {
        MSGPUT("SPECIFIED RESULT TYPE: $$$$$$$$ IS UNKNOWN,");
        MSIINT(result_type);
        MSGPUT("IT SHOULD BE IN THE REGION [1,$].");
        // The upper limit is a literal, so it must be kept in step with the result types
        // component_names knows.
        MSIINT(7);
        MSGPUT("REPORTED BY ROUTINE \"CMPNAM\".");
        MSGUSE(3);
        status = kDdUnknownType;
        return;
    }
    const auto size = static_cast<std::int32_t>(list.size());
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(count, 0)),
                                    components.size(), names.size()});
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t c = components[i];
        // Component numbers count from 1, so c - 1 indexes the list.
        if (c >= 1 && c <= size) {
            services::copy_padded(names[i], list[static_cast<std::size_t>(c - 1)]);
            continue;
        }
        // The made-up name is stored before the warning, which prints it from names[i]; component
        // 12 becomes COMP12.
        const std::string dummy = "COMP" + std::to_string(c);
        services::copy_padded(names[i], dummy);
        MSGPUT("KOVRIN::CMPNAM WARNING: Comp.");
        MSGINT(1, c);
        MSGADD(0, ", result type");
        MSGINT(1, result_type);
        MSGADD(1, "is out of range [1,");
        MSGINT(0, size);
        MSGADD(0, "].");
        MSGPUT("Dummy component name generated:");
        MSGADD(1, services::view_of(names[i]));
        MSGUSE(1);
        status = kDdNoSuchData;
        // Stops at the first bad component, so later ones are neither named nor reported.
        return;
    }
}
