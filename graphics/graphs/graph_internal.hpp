// graphics/graphs/graph_internal.hpp
//
// Routines shared between the units of the graph module and not offered to the
// drawing library: the marker, bar and pie-segment engines and the axis line drawing
// (whose names the library uses for other routines), the fill routines in one
// argument form, the reading of the package's text attributes and the two-bit node
// states of the surface and contour plots.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "graphics/graphs/graph_state.hpp"

namespace graphs::internal {

// How an area is filled: hatched with GRHACH (angle in radians, spacing in page
// units, reference point) or filled by the package's polygon routine with a code.
struct Fill {
    enum class Kind { kNone, kHatch, kPolygon } kind = Kind::kNone;
    std::int32_t code = 0;
    float angle = 0.0f;
    float spacing = 0.0f;
    float reference_x = 0.0f;
    float reference_y = 0.0f;
    bool reference_first_point = false;  // the polygon's first point is the reference
};

// Fills the polygon (rings as for GRHACH) with the fill.
void fill_area(const Fill& fill, std::span<float> x, std::span<float> y, std::int32_t n,
               std::span<const std::int32_t> ring_starts, std::int32_t extra_rings);

// The marker symbol centred at the page point; a size below 0 asks for the default
// size and receives the size used (page units), never larger than the page.
void GRMARK(std::int32_t marker, float x, float y, float& size, bool blank);
// The size of a marker (page units) that the character size gives.
float marker_size();
// The bar engine of HACBAR and FILBAR (kind: the axis kind the bars stand on).
void GRBARS(std::span<const float> positions, std::span<const float> bases, std::span<const float> values,
            std::int32_t n, float width, float angle, std::int32_t kind, std::int32_t fill_code);
// One pie segment (or only its label for a negative number) with the fill.
void GRPSEG(std::int32_t segment, std::string_view label, std::int32_t length, const Fill& fill, bool colour_fill);
// The axis line and tick marks of the current 2-D axis.
void GRAXDR();

// Reads the package's ten text attributes into the module's copy.
void read_text_attributes();
// The package's current point (window coordinates).
void current_point(float& x, float& y, float& z);
// The current colour index.
std::int32_t current_colour();
// Text measurement: page width of the longest line and the line count.
void measure_text(std::string_view text, float& width, std::int32_t& lines);
// Length without trailing blanks (at least 0).
std::int32_t trimmed_length(std::string_view text, std::int32_t length);

// Two-bit node states in an integer work array (node k from 0, low bit first).
std::int32_t node_state(std::span<const std::int32_t> work, std::int64_t node);
void set_node_state(std::span<std::int32_t> work, std::int64_t node, std::int32_t value);

// Degrees to radians as the module converts them.
inline constexpr float kDegree = 0.017453292f;

}  // namespace graphs::internal
