// toolkit/window/hardcopy.hpp
//
// Hardcopy: a text printed on the default printer, line by line in the fixed-pitch
// font, as many lines a page as the page's height holds. Every page is one print
// document of the layer's printer.
#pragma once
#include <cstdint>
#include <string_view>

#include "window/layer/window_system.hpp"

namespace toolkit {

struct HardcopyResult {
    std::int32_t pages = 0;          // pages printed
    std::int32_t lines_per_page = 0;
    bool complete = false;           // every line printed
};

// The lines a page of that height holds at the line height (at least 1).
std::int32_t lines_per_page(std::int32_t page_height, std::int32_t line_height);
// The font of the printed text on that page (the fixed-pitch font of 10 points at
// the page's resolution) and the lines a page holds with it.
window_layer::Font hardcopy_font(const window_layer::PageInfo& page);
std::int32_t hardcopy_lines_per_page(const window_layer::PageInfo& page);
// Prints the text on the default printer (document "Hardcopy" when the name is empty);
// without a default printer nothing is printed.
HardcopyResult hardcopy(window_layer::WindowSystem& system, std::string_view document, std::string_view text);

}  // namespace toolkit
