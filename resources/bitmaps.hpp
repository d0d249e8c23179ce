// resources/bitmaps.hpp
//
// The program's bitmaps and icons (resources/bitmaps/*.png), compiled into the program
// as byte arrays by the build and found by name: the tool-bar pictures ("TTYINPU",
// "TTYINPD", ..., "PASTED"), the program's icon and the print window's ("PRINTWIN").
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace resources {

// The PNG bytes of the bitmap of that name (case ignored); empty when there is none.
std::span<const std::uint8_t> bitmap_png(std::string_view name);

}  // namespace resources
