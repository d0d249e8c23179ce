// graphics/drivers/printer/printer_services.hpp
//
// The printer services of the printer driver (device type 6, WINDOWS-PRINTER): the
// default printer opened through the window layer, print documents of one page each,
// the conversion of the driver's printer pixels (origin lower left, y up) into page
// pixels with the orientation and a margin of one millimetre, and polylines, filled
// polygons, pixel rows and texts with the colour table.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "window/layer/window_system.hpp"

struct PrinterServicesState {
    window_layer::Handle printer = 0;  // 0: closed
    bool document_open = false;
    bool page_dirty = false;           // something drawn since the page began
    std::int32_t extent_x = 0, extent_y = 0;  // page extents along the drawing's axes
    std::int32_t margin_x = 0, margin_y = 0;  // one millimetre in pixels
    std::int32_t size_x_mm = 0, size_y_mm = 0;
    std::int32_t orientation = 0;      // 0 upright; 1 a quarter turn anticlockwise; -1 clockwise
    std::int32_t colours = 2;
    std::int32_t pen_unit = 1;         // 0.15 mm in pixels
    std::array<window_layer::Rgb, 256> colour_table{};
    std::array<window_layer::Rgb, 3> special{{{0, 0, 0}, {255, 255, 255}, {192, 192, 192}}};
    bool palette = false;
    std::int32_t font_index = -1, font_height = -1, font_escapement = -1;
    std::int32_t text_colour = -1;
};

PrinterServicesState& printer_services_state();

// Forgets the printer.
void ZGPINI(std::int32_t, std::int32_t);
// Opens the default printer and starts the first document: results usable width and
// height in pixels, width in mm - 2, highest colour index twice; status 0 or -1.
void ZGPRST(std::int32_t colour_option, std::int32_t orientation_option, std::array<std::int32_t, 5>& results,
            std::int32_t& status);
void ZGPPAG(std::int32_t);
void ZGPEND(std::int32_t);
void ZGPLNP(std::span<const std::int32_t> xs, std::span<const std::int32_t> ys, std::int32_t count,
            std::int32_t colour, std::int32_t line_type, std::int32_t width);
void ZGPPLY(std::span<const std::int32_t> xs, std::span<const std::int32_t> ys, std::int32_t count,
            std::int32_t colour, std::int32_t fill);
void ZGPBMP(std::int32_t x, std::int32_t y, std::span<const std::int32_t> cells, std::int32_t count);
void ZGPPAL(std::int32_t first, std::span<const std::int32_t> triples, std::int32_t count);
void ZGPFNT();
// The text record: x, y, colour index, font, height, a flag, alignment x 1000.
std::int32_t ZGPTXT(std::span<const std::int32_t> chars, std::int32_t count, const std::array<std::int32_t, 7>& record,
                    std::int32_t escapement, std::int32_t draw);
