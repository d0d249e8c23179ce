// services/datadef/data_definitions.hpp
//
// The data-definitions module KOVRIN: built-in knowledge of finite-element types
// (class, nodes, dimension, drawing lines, faces) and of the component names of
// result types, shared by the model transfer, the stress extraction, the fatigue
// engine, the prints and the drawing library. Element types 1 to 70 have their
// own rows; 100 to 163 are the general solid family sharing one row, t - 100
// being a mask of optional nodes 21 (bit value 1) to 26 (bit value 32).
//
// Statuses of the element accessors: 0 success, -1 unknown element type,
// -2 the type has no such data, -3 line or item number beyond the type's run.
// Outputs are 0 when the status is not 0 unless said otherwise.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

inline constexpr std::int32_t kDdUnknownType = -1;  // unknown element type
inline constexpr std::int32_t kDdNoSuchData = -2;   // the type has no such data
inline constexpr std::int32_t kDdOutOfRange = -3;   // line or item beyond the type's run

// Row of the type in the tables: the type for 1..70, row 71 (the general row) for 100..163.
void DDTYPX(std::int32_t type, std::int32_t& row, std::int32_t& status);
// Status 0 for a known type, -1 otherwise.
void DDTYPC(std::int32_t type, std::int32_t& status);
// Table type: the type for 1..70, 100 for 100..163; other values leave it unchanged.
void DDTYPN(std::int32_t type, std::int32_t& table_type);
// Class of the type (0..14).
void DDTYPI(std::int32_t type, std::int32_t& type_class, std::int32_t& status);
// Number of nodes (general types: 21 plus the set bits of t - 100).
void DDNODE(std::int32_t type, std::int32_t& nodes, std::int32_t& status);
// Dimension: 0 point, 1 line, 2 surface, 3 solid (-1 for type 70).
void DDATT3(std::int32_t type, std::int32_t& dimension, std::int32_t& status);
// Number of drawing lines; status -2 when the type has none.
void DDATT4(std::int32_t type, std::int32_t& lines, std::int32_t& status);
// The faces column; 0 for points, lines and unknown types.
void DDATT5(std::int32_t type, std::int32_t& faces);
// Faces of a solid; status -2 when the column is 0.
void DDFACE(std::int32_t type, std::int32_t& faces, std::int32_t& status);
// Number of nodes of the type's k-th drawing line (from 1).
void DDLSTA(std::int32_t type, std::int32_t k, std::int32_t& count, std::int32_t& status);
// Nodes of the k-th drawing line (renumbered for the general types); nodes must
// hold at least 3 values.
void DDLSTB(std::int32_t type, std::int32_t k, std::int32_t& count,
            std::span<std::int32_t> nodes, std::int32_t& status);
// Renumbering of node numbers of a general type (a plain copy for types up to
// 70); absent optional nodes are dropped. nodes_out holds at least count_in values.
void DDRNUM(std::int32_t type, std::span<const std::int32_t> nodes_in, std::int32_t count_in,
            std::span<std::int32_t> nodes_out, std::int32_t& count_out);
// Node list of a face of the element type; nodes must hold at least the
// type's number of nodes. Status 1 for a type without face nodes, -3 for a face
// outside a solid's list.
void ELBNSD(std::int32_t type, std::int32_t face, std::int32_t& count,
            std::span<std::int32_t> nodes, std::int32_t& status);
// Names of the given components of result type 1..7 (8 characters each);
// names holds count texts. Status -1 for an unknown result type (names unchanged),
// -2 at the first component out of range ("COMP" + number, later names unchanged).
void CMPNAM(std::int32_t result_type, std::int32_t count,
            std::span<const std::int32_t> components, std::span<std::array<char, 8>> names,
            std::int32_t& status);
