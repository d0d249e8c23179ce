// graphics/drivers/marker_strokes.hpp
//
// Driver data shared by the drivers that draw markers themselves (neutral plot
// file, screen, printer): the eight marker symbols as strokes on a 5 x 5 grid.
// Each stroke code packs the grid column in bits 3-5, the row in bits 0-2 (row 0 at
// the bottom) and "draw" in bit 6; a code below 64 moves.
//   0 small square, 1 triangle, 2 triangle pointing down, 3 plus, 4 cross,
//   5 square, 6 diamond, 7 octagon.
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace graphics {

inline constexpr std::int32_t kMarkerSymbols = 8;

// The stroke codes of a marker symbol 0..7 (empty outside).
std::span<const std::uint8_t> marker_strokes(std::int32_t symbol);

constexpr std::int32_t marker_column(std::uint8_t code) { return (code >> 3) & 7; }
constexpr std::int32_t marker_row(std::uint8_t code) { return code & 7; }
constexpr bool marker_draws(std::uint8_t code) { return (code & 64) != 0; }

}  // namespace graphics
