// toolkit/window/hardcopy.cpp
#include "toolkit/window/hardcopy.hpp"

#include <algorithm>
#include <string>

#include "toolkit/window/common_dialogs.hpp"
#include "window/layer/printer_entry.hpp"

namespace toolkit {

// The size of the printed text, points.
constexpr std::int32_t kHardcopyPoints = 10;

std::int32_t lines_per_page(std::int32_t page_height, std::int32_t line_height) {
    return line_height > 0 ? std::max(1, page_height / line_height) : 1;
}

window_layer::Font hardcopy_font(const window_layer::PageInfo& page) {
    const std::int32_t dpi =
        page.height_mm > 0 ? static_cast<std::int32_t>(page.height * 25.4 / page.height_mm + 0.5) : 300;
    window_layer::Font font;
    font.family = window_layer::FontFamily::Mono;
    font.cell_height = std::max(1, font_pixel_height(kHardcopyPoints, dpi));
    return font;
}

std::int32_t hardcopy_lines_per_page(const window_layer::PageInfo& page) {
    return lines_per_page(page.height, hardcopy_font(page).cell_height);
}

HardcopyResult hardcopy(window_layer::WindowSystem& system, std::string_view document, std::string_view text) {
    HardcopyResult result;
    const std::optional<window_layer::PrinterSpec> spec = window_layer::default_printer(system);
    if (!spec) return result;
    window_layer::PageInfo page;
    const window_layer::Handle printer = system.open_printer(*spec, page);
    if (printer == 0) return result;
    const std::string name = document.empty() ? std::string("Hardcopy") : std::string(document);
    const window_layer::Font font = hardcopy_font(page);
    const std::int32_t line_height = font.cell_height;
    result.lines_per_page = hardcopy_lines_per_page(page);

    bool open = false;  // a page (one document) is open
    std::int32_t line = 0;
    bool failed = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view piece = text.substr(start, end - start);
        if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
        start = end + 1;
        if (!open) {
            if (!system.begin_document(printer, name)) {
                failed = true;
                break;
            }
            open = true;
        }
        if (!piece.empty()) system.draw_text(printer, font, {0, line * line_height}, {0, 0, 0}, piece);
        if (++line == result.lines_per_page) {
            system.end_document(printer, true);
            ++result.pages;
            open = false;
            line = 0;
        }
    }
    if (open) {
        system.end_document(printer, true);
        ++result.pages;
    }
    result.complete = !failed;
    system.close_printer(printer);
    return result;
}

}  // namespace toolkit
