// drawing/displays.hpp
//
// Displays, windows and viewports of the drawing library. A drawing consists of
// displays: named, independent picture areas on the device, each with its own window
// (user coordinates), relative viewport (part of the device drawing area),
// transformation and drawing options. Kinds: "GRAPH" (numbers 1..6; number 1 is the
// reserved display "KOLTRA RESERVED" that KTINIT creates), "2D" and "3D" (1..4 each),
// matched exactly, upper case and blank-padded. A display is addressed by kind and
// name; displays are never deleted, KTINIT forgets them all.
//
// Status values: 0 done; 1 no room; 2 no such display; 3 refused because of the
// drawing state; 4 illegal kind; 5 illegal viewport; 6 name already used. Callers
// pass status 0. All refusals print their message at level 2 and change nothing.
//
// A display is drawn between KTBDIS (select it, open picture segment 1) and KTEDIS
// (the axis symbol of a model display, the frame window of what was drawn, close the
// segment); one display is open at a time. KTSWIN and KTSVPT refuse an empty window
// range and an empty viewport with status 5.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "graphics/kernel/package_state.hpp"

namespace drawing {

inline constexpr std::int32_t kKindGraph = 1;
inline constexpr std::int32_t kKind2D = 2;
inline constexpr std::int32_t kKind3D = 3;
inline constexpr std::int32_t kMaxDisplays = 6;  // numbers per kind, at most
inline constexpr std::int32_t kDisplayNameLength = 40;
inline constexpr std::string_view kReservedDisplayName = "KOLTRA RESERVED";

// One display.
struct KoltraDisplay {
    std::array<char, kDisplayNameLength> name{};
    ZelgMatrix display_matrix{};             // saved and loaded transformation
    std::array<float, 4> relative_viewport{};  // rx0, rx1, ry0, ry1
    std::array<float, 6> frame_window{};      // xmin, xmax, ymin, ymax, zmin, zmax
    std::array<float, 6> current_window{};
    std::array<float, 3> window_centre{};     // centre of the rotations
    std::array<float, 3> eye_vector{};        // 2D and 3D only
    bool position_pending = false;            // 2D and 3D: the eye vector is applied at the next selection
    float character_size_factor = 1.0f;
    std::int32_t text_font = 0;
    std::int32_t default_line_type = 1;
    std::int32_t default_polygon_mode = 1;
    std::array<std::int32_t, 11> edge_line_types{};  // [1..10]
};

// The display table and the working values of the display being drawn.
struct KoltraDisplayTable {
    std::array<std::array<KoltraDisplay, kMaxDisplays + 1>, 4> displays{};  // [kind 1..3][number 1..6]
    std::array<float, 4> display_viewport{};  // device units, set when a display opens
    std::array<float, 6> active_window{};     // copy of the current window of the selected display
};

KoltraDisplayTable& display_table();
void reset_displays();

// Number of displays a kind holds (6 GRAPH, 4 2D or 3D), 0 for another code.
std::int32_t display_capacity(std::int32_t kind);
// The display of a kind code and number (both valid).
KoltraDisplay& display(std::int32_t kind, std::int32_t number);
// The kind code of a kind text (0 when it is not "GRAPH", "2D" or "3D").
std::int32_t kind_code(std::string_view kind);
// The kind text of a code.
std::string_view kind_text(std::int32_t kind);
// The selected display, or null when none is selected.
KoltraDisplay* selected_display();

}  // namespace drawing

// Finds a display: its kind code and number. Status 4 for an illegal kind, 2 when no
// display of the kind has the name; unchanged when found.
void KTWFND(std::string_view kind, std::string_view name, std::int32_t& kind_code, std::int32_t& number,
            std::int32_t& status);
// Creates a display and initialises it.
void KTNDIS(std::string_view kind, std::string_view name, std::int32_t& status);
// (Re)initialises a display to its defaults.
void KTIDIS(std::string_view kind, std::string_view name, std::int32_t& status);
// Selects a display: loads its transformation, window and viewport into the package.
void KTSDIS(std::string_view kind, std::string_view name, std::int32_t& status);
// Gets or sets the frame window or the current window of the selected display:
// "PUTframe", "GETframe", "PUTtemp", "GETtemp".
void KTWIND(std::string_view action, std::span<float, 6> window);
// Opens the display for drawing: selects it, places its viewport on the device and
// opens picture segment 1. Status 3 when no drawing is begun or a display is open.
void KTBDIS(std::string_view kind, std::string_view name, std::int32_t& status);
// Closes the open display. Status 1 when no display is open.
void KTEDIS(std::int32_t& status);
// Sets the window of a display that is not selected (each pair ordered); status 3
// for the selected display, 5 for an empty range.
void KTSWIN(std::string_view kind, std::string_view name, std::span<const float, 6> window, std::int32_t& status);
// Sets the relative viewport (fractions of the device area) of a display; status 3
// while the display is being drawn, 5 for an empty or inverted range.
void KTSVPT(std::string_view kind, std::string_view name, std::span<const float, 4> viewport, std::int32_t& status);
// Draws the axis symbol of a 2D (X, Y) or 3D (X, Y, Z) display from the viewport
// point (x, y), its arms size long in viewport units.
void KTDAXS(std::int32_t kind, float x, float y, float size);
// Widens the window to the proportions of the viewport. An empty or inverted range of
// either is a programming error: the values are shown and the program stops.
void KTWSWI(std::span<const float, 4> viewport, std::span<float, 6> window);
