// graphics/drivers/marker_strokes.cpp
//
// The marker stroke table.
#include "graphics/drivers/marker_strokes.hpp"

namespace graphics {
namespace {

// Builds the stroke lists of the marker symbols at compile time and hands them out by symbol
// number. M packs a move and D a draw to a grid point, and marker_strokes returns a view of the
// constant list, so callers own nothing and the view stays valid.
constexpr std::uint8_t M(int column, int row) { return static_cast<std::uint8_t>(column * 8 + row); }
// D(2, 4) is 64 + 16 + 4 = 84, which the header's helpers unpack to column 2, row 4, draw.
constexpr std::uint8_t D(int column, int row) { return static_cast<std::uint8_t>(64 + column * 8 + row); }

constexpr std::uint8_t kSmallSquare[] = {M(1, 1), D(1, 3), D(3, 3), D(3, 1), D(1, 1)};
constexpr std::uint8_t kTriangle[] = {M(0, 0), D(4, 0), D(2, 4), D(0, 0)};
constexpr std::uint8_t kTriangleDown[] = {M(2, 0), D(4, 4), D(0, 4), D(2, 0)};
constexpr std::uint8_t kPlus[] = {M(2, 0), D(2, 4), M(0, 2), D(4, 2)};
constexpr std::uint8_t kCross[] = {M(0, 0), D(4, 4), M(0, 4), D(4, 0)};
constexpr std::uint8_t kSquare[] = {M(0, 0), D(4, 0), D(4, 4), D(0, 4), D(0, 0)};
constexpr std::uint8_t kDiamond[] = {M(2, 0), D(4, 2), D(2, 4), D(0, 2), D(2, 0)};
constexpr std::uint8_t kOctagon[] = {M(1, 0), D(3, 0), D(4, 1), D(4, 3), D(3, 4),
                                     D(1, 4), D(0, 3), D(0, 1), D(1, 0)};

// The position in this table is the symbol number, so the order must not change.
constexpr std::array<std::span<const std::uint8_t>, kMarkerSymbols> kMarkers = {
    kSmallSquare, kTriangle, kTriangleDown, kPlus, kCross, kSquare, kDiamond, kOctagon};

}  // namespace

std::span<const std::uint8_t> marker_strokes(std::int32_t symbol) {
    if (symbol < 0 || symbol >= kMarkerSymbols) return {};
    return kMarkers[static_cast<std::size_t>(symbol)];
}

}  // namespace graphics
