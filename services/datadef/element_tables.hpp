// services/datadef/element_tables.hpp
//
// The constant tables behind the data-definitions accessors (element_tables.cpp):
// element-type rows, drawing lines, face lists and result component names.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace datadef {

// One element-type row. The general solid family 100..163 shares the row of type 100.
struct ElementRow {
    std::int32_t type;            // element type number (100 for the general row)
    std::int32_t type_class;      // class grouping types treated alike, 0..14
    std::int32_t nodes;           // number of nodes (-1 for type 70; 21 fixed nodes of the general row)
    std::int32_t dimension;       // 0 point, 1 line, 2 surface, 3 solid (-1 for type 70)
    std::int32_t lines;           // number of drawing lines
    std::int32_t max_line_nodes;  // nodes per line at most (0 without lines)
    std::int32_t faces;           // faces column (0 when empty)
    std::int32_t first_line;      // index of the type's first line in drawing_lines()
    std::int32_t line_count;      // number of lines in its run
    std::int32_t first_face;      // index of the type's first face in face_lists()
    std::int32_t face_count;      // number of face lists (0: the type has none)
};

// One drawing line: 2 or 3 node numbers in order; a third node of 0 marks a 2-node line.
struct DrawingLine {
    std::array<std::int32_t, 3> nodes;
};

// One face: its nodes are face_nodes()[offset .. offset + count).
struct FaceList {
    std::int32_t offset;
    std::int32_t count;
};

std::span<const ElementRow> element_rows();
std::span<const DrawingLine> drawing_lines();
std::span<const FaceList> face_lists();
std::span<const std::int32_t> face_nodes();
// Component names of result type 1..7; empty for any other result type.
std::span<const std::string_view> component_names(std::int32_t result_type);

}  // namespace datadef
