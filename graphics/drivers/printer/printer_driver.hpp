// graphics/drivers/printer/printer_driver.hpp
//
// The printer driver (device type 6, WINDOWS-PRINTER): the graphics package's orders
// printed on the default printer through the printer services
// (printer_services.hpp). Each printed page is one print document. The driver answers
// the presence probe only while a window layer runs and the default printer can be
// opened; when the printer cannot be opened at initialisation after all, it keeps error
// 23 with severity 2 for the next status request and discards the drawing's orders
// until it is initialised again, so the plot command ends with its message and the
// program goes on.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "graphics/drivers/device_geometry.hpp"

struct PrinterDriverState {
    double scale = 1.0;  // pixels per normalised unit (also the y and the text scale)
    double width_units = 1.0, height_units = 1.0;
    double metres_per_unit = 0.0;
    std::int32_t highest_colour = 1;
    std::int32_t pattern_limit = 0;
    std::array<double, 4> viewport{1.0, 0.5, 1.0, 0.5};
    std::array<double, 4> window{1.0, 0.5, 1.0, 0.5};
    graphics::DeviceMapping mapping;
    bool mapping_valid = false;
    graphics::DevicePoint point, current, end_point, reference;
    std::vector<std::int32_t> xs, ys;  // the polyline collector (up to 200) or the filled area (every vertex)
    std::array<std::int32_t, 3> attributes{-1, -1, -1};  // colour, line type, width code of the collector
    std::int32_t colour = 0;
    std::int32_t line_type = 0;
    std::int32_t width_code = 0;
    std::int32_t marker_half = 0;
    std::array<double, 2> character_box{1.0, 1.0};
    double alignment = 0.0;
    std::int32_t character_set = 0;
    std::int32_t font = 0;
    std::int32_t pen_state = 0;
    std::int32_t fill_mode = 0;  // 0 none; 1 solid area open; from 128 a pattern area
    std::int32_t fill_extension = 0;
    std::int32_t picture = 0;
    std::int32_t one_colour = 0;
    bool page_fresh = false;
    std::int32_t stored_status = 0;
    bool failed = false;  // the printer could not be opened: orders are discarded
    graphics::ReplayAttributes<graphics::DevicePoint> saved;  // kept by the replay order 13/2
    std::int32_t next_x = 0, next_y = 0;
    double last_width = 0.0;  // the last width measured by an extent inquiry
    std::array<double, 6> description_reals{};
};

PrinterDriverState& printer_driver_state();

// The order interpreter and the text of the printer.
void PRTDRV();
double PRTTXT(std::span<const std::int32_t> words, std::int32_t n, bool draw);

namespace graphics {
// The entry of device type 6.
void printer_driver_entry(std::int32_t& kind);
void reset_printer_driver();
}  // namespace graphics
