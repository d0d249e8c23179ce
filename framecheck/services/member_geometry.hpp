// framecheck/services/member_geometry.hpp
//
// Three small services for members: the local axes of a beam element from the
// results interface file (QVELGM; the member transfer also takes the direction
// cosines of an element without a result transformation from it), the segment of
// a member in which a relative position lies (QVMLEN, over MEM.LEN of the current
// directory) and the cross-section properties of a segment from its section record
// (SCTPRO, a dispatch to the section routines of the numerical library).
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// AXES (12 reals): the unit x, y and z axes of the element, then three zeros. STATUS
// 0; 1 fewer than two nodes or degenerate axes; -1 a record missing or no usable
// unit-vector reference.
void QVELGM(std::int32_t ELEMENT, std::span<float> AXES, std::int32_t& STATUS);

// SEGMENTS(k) := the segment of MEM.LEN of the member record in which relative
// position POSITIONS(k) lies (0 when it lies beyond the member or the member has no
// segments). Returns the number of segments.
std::int32_t QVMLEN(std::int32_t MEMBER, std::int32_t COUNT, std::span<const float> POSITIONS,
                    std::span<std::int32_t> SEGMENTS);

// Fills PROPERTIES (its first word set to 0, the section routine's values after it)
// for the section type (8 characters) and its dimensions. STATUS 0, or -1 (with a
// message) for an unknown section type.
void SCTPRO(std::string_view TYPE, std::span<float> DIMENSIONS, std::span<float> PROPERTIES, std::int32_t& STATUS);
