// resources/bitmaps.cpp
//
// Finding a compiled-in bitmap by name; the table is made by the build from the PNG
// files (resources/embed_bitmaps.cmake).
#include "resources/bitmaps.hpp"

#include <cctype>
#include <cstddef>

namespace resources {

struct EmbeddedBitmap {
    const char* name;
    const std::uint8_t* bytes;
    std::size_t size;
};
// The generated table.
extern const EmbeddedBitmap kEmbeddedBitmaps[];
extern const std::size_t kEmbeddedBitmapCount;

namespace {
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

std::span<const std::uint8_t> bitmap_png(std::string_view name) {
    for (std::size_t i = 0; i < kEmbeddedBitmapCount; ++i)
        if (same_name(kEmbeddedBitmaps[i].name, name)) return {kEmbeddedBitmaps[i].bytes, kEmbeddedBitmaps[i].size};
    return {};
}

}  // namespace resources
