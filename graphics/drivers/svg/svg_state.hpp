// graphics/drivers/svg/svg_state.hpp
//
// The one state of the SVG driver (device type 95) and the writers its two units
// share: svg_format.cpp writes characters, numbers, colours and the literals of the
// document through a line buffer of 280 characters handed to ZGWRIT;
// svg_driver.cpp interprets the kernel's orders and control requests.
//
// Device units: 8191 across the shorter paper side, y upwards; the file's
// coordinates are rounded integers with y downwards (Y = H - y).
#pragma once
#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

inline constexpr double kSvgUnits = 8191.0;
inline constexpr std::int32_t kSvgLineBuffer = 280;
inline constexpr std::int32_t kSvgBatchPoints = 100;
inline constexpr std::int32_t kSvgElementPoints = 501;
// The reach of the coordinates written, device units (over a thousand times the
// shorter paper side): lines to points beyond it are cut there and other points held
// within it, so that every integer of the file stays one that renderers hold exactly
// and relative steps keep their meaning.
inline constexpr double kSvgFarLimit = 1.0e7;

struct SvgPoint {
    double x = 0.0;
    double y = 0.0;
};

struct SvgIntPoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// The open text element, for appending a following start-aligned text.
struct SvgOpenText {
    std::int32_t angle = 0;
    double slant = 0.0;
    double ratio = 1.0;
    std::int32_t font = 0;
    double size = 0.0;
    float box_width = 0.0f;
};

struct SvgDriverState {
    // Device geometry.
    std::int32_t paper_width = 150, paper_height = 150;  // millimetres
    std::int32_t short_side = 150;
    double width_ratio = 1.0, height_ratio = 1.0;
    std::int64_t device_height = 8191;  // H, also the view box height
    double units_per_mm = kSvgUnits / 150.0;
    double base_width = 0.0, dash_unit = 0.0, tile_size = 0.0;
    std::int32_t background = -1;

    // Mapping.
    std::array<float, 4> viewport{1.0f, 0.5f, 1.0f, 0.5f};  // x extent, x centre, y extent, y centre
    std::array<float, 4> window{1.0f, 0.5f, 1.0f, 0.5f};
    double sx = kSvgUnits, sy = kSvgUnits, ox = 0.0, oy = 0.0;
    bool mapping_valid = false;

    SvgPoint current, end_point, reference;

    // Attributes: the selected values and those in force in the document.
    std::int32_t colour = 1;
    std::int32_t colour_in_force = -1;
    std::int32_t line_type = 1;
    std::int32_t line_type_in_force = 999;
    double dash_scale = 1.0;
    double dash_scale_in_force = -1.0;
    double width = 0.0;
    double width_in_force = -1.0;
    double marker_size = 0.0;
    float alignment = 0.0f;
    std::array<float, 2> character_box{0.7f, 1.0f};
    std::int32_t character_set = 2;
    std::int32_t font = 0;
    std::int32_t fill_style = 0;
    std::int32_t fill_extension = 0;
    std::int32_t line_cap = 0, line_join = 0;
    double miter_limit = 4.0;

    std::array<std::array<std::int32_t, 3>, 256> colours{};

    // Point collector and element state.
    std::vector<SvgIntPoint> points;
    std::int32_t kind = 0;           // 0 new path, 1/2 continuation or subpath, 10 boundary, 11 its continuation
    std::int32_t written_points = 0;
    std::int32_t pen_state = 0;      // 0 drawing, 1 a text element is open, 2 pen up
    SvgIntPoint last_written;
    bool path_open = false;          // an arc left its path element open
    bool text_open = false;
    bool opening_written = false;    // a path element's opening is written and not closed
    bool group_open = false;         // a picture group is open
    SvgOpenText open_text;

    // Definitions written in the current document.
    std::set<std::int32_t> hatches;
    std::set<std::int32_t> gradients;
    std::set<std::int32_t> picture_ids;

    // Output.
    std::vector<std::int32_t> line;  // the line buffer, one character per word
    std::int32_t line_length = 0;    // characters in the current line
    std::int32_t handle = 1;
    std::string file_name;
    std::string title;
    bool opened_by_name = false;
    bool document_pending = false;
    std::int32_t documents = 0;
    bool silent = false;             // no file to write to: nothing is written
    std::int32_t reply = 0;          // the reply code of the next status request
    std::int32_t close_status = 0;   // the first failed close of a named file
};

namespace svg {
// The driver state.
SvgDriverState& state();
}  // namespace svg

// ---- Writers (svg_format.cpp) ------------------------------------------------------
// Writes a literal; "^" is a conditional line break.
void SVGSTR(std::string_view literal);
// Writes an integer, with a blank after it when the flag is set.
void SVGINT(std::int64_t value, bool blank);
// Writes a real with d decimals (1 to 3), trailing zero decimals dropped.
void SVGREA(double value, std::int32_t decimals);
// Writes a colour of the colour table as a quoted "#rrggbb".
void SVGCOL(std::int32_t index);
// Writes a character as a numeric character reference.
void SVGCHR(std::int32_t code);
// Hands a non-empty line buffer to ZGWRIT.
void SVGFLU();

namespace svg {

// A colour's opening quote and "#rrggbb", without the closing quote.
void colour_value(std::int32_t index);
// One character as it goes into a text or the title: reserved and non-printing
// characters as references, codes below 32 as blanks.
void text_character(std::int32_t code);
// A line feed when the current line holds more than the limit.
void soft_break(std::int32_t limit);
// Document opening and closing.
void document_opening();
void document_closing();
// The SVG text of a number, as SVGREA writes it (for tests and the dash array).
std::string real_text(double value, std::int32_t decimals);

}  // namespace svg
