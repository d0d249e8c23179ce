// drawing/colours.hpp
//
// Colours of the drawing library: its own named colour table (KTCOLN), the colour of
// each object kind per display (KTOCOL) and the binding of drawing primitives to the
// colour of a high-level object kind (KTWCIN). Colour k of the table is package colour
// index k - 1: colour 1 the background (index 0), colour 2 the foreground (index 1).
// Colour values are hue (degrees, blue 0, red 120, green 240), lightness and
// saturation (0..100).
//
// KTWCTB loads the table into the graphics package (colours 3.. as package indices
// 2..; indices 0 and 1 are left to the device), KTWGCO resolves a colour setting into
// a package colour index with the automatic colours, and KTWSCO selects it.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace drawing {

inline constexpr std::int32_t kMaxColours = 258;   // 256 ramp colours + the two first
inline constexpr std::int32_t kColourNameLength = 20;
inline constexpr std::int32_t kEdgeCount = 10;
inline constexpr std::int32_t kNoColour = -101;    // the "none" answer of a reading
inline constexpr std::int32_t kAutomaticColour = -1;

// The colour table (program-wide).
struct KoltraColourTable {
    std::int32_t count = 0;   // colours in the table; "Colour Init" is count > 0
    std::array<std::array<char, kColourNameLength>, kMaxColours + 1> names{};  // [1..258], upper case
    std::array<std::array<float, 3>, kMaxColours + 1> values{};  // [1..258]: hue, lightness, saturation
    std::int32_t foreground = 1;
    std::int32_t background = 0;
    std::array<std::int32_t, 2> extra_indices{-1, -1};  // count + 1 and + 2 when count < 256
};

// Colour settings of one display (-1 automatic, otherwise a package colour index).
struct KoltraObjectColours {
    std::int32_t point = kAutomaticColour;
    std::int32_t line = kAutomaticColour;
    std::int32_t polygon_surface = kAutomaticColour;
    std::int32_t text = kAutomaticColour;
    std::array<std::int32_t, kEdgeCount + 1> polygon_edge{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // [1..10]
    std::int32_t element_centroid = kAutomaticColour;
    std::int32_t element_node = kAutomaticColour;
    std::int32_t element_edge = kAutomaticColour;
};

// Colour state of the library: the table, the settings of every display
// ([kind 1..3][number 1..6]) and the primitive bindings ([primitive code 1..8]
// [display number 1..6]: -1 DEFAULT, 5, 6, 7 the element object kinds).
struct KoltraColours {
    KoltraColourTable table{};
    std::array<std::array<KoltraObjectColours, 7>, 4> settings{};
    std::array<std::array<std::int32_t, 7>, 9> bindings{};
};

KoltraColours& colours();
void reset_colours();

// The colour setting that a primitive of the selected display takes: the setting of
// the high-level object kind it is bound to, or its own. Primitive codes: 1 POINT,
// 2 LINE, 3 POLYGON-SURFACE, 4 POLYGON-EDGE (edge 1), 8 TEXT.
std::int32_t primitive_colour(std::int32_t primitive);

}  // namespace drawing

// Builds the colour table: "Default" (34 named colours), the Mono sets ("Mono-Grey",
// "Mono-Red", "Mono-Green", "Mono-Blue"; another word a grey ramp) with n ramp
// colours, or "Specified" with n names and (hue, lightness, saturation) triples.
// n is used as min(n, 256).
void KTCOLN(std::string_view set, std::int32_t n, std::span<const std::string> names,
            std::span<const float> values);
// Reads ("GET") or writes (any other option) the colour of an object kind of the
// selected display; the key selects a polygon edge or a curve.
void KTOCOL(std::string_view option, std::string_view object, std::int32_t key, std::span<char> colour);
// Binds a primitive of the selected display to the colour of a high-level object kind.
void KTWCIN(std::string_view primitive, std::string_view object);
// Loads the colour table into the graphics package, with the maker's-block colours
// at the two extra indices; refused while the table is empty.
void KTWCTB();
// The package colour index of a colour setting (-1 automatic) of an object number
// (1..8, or -k for the k-th curve or pie segment).
std::int32_t KTWGCO(std::int32_t object, std::int32_t setting);
// Selects in the package the colour index KTWGCO gives.
void KTWSCO(std::int32_t object, std::int32_t setting);
