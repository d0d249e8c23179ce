// drawing/model_primitives.hpp
//
// State of the model drawing primitives: the object texts drawn with an element
// (slot 0 for the element centroid, slots 1 to 20 for the element's nodes) and the
// label state; and the primitives that the drawing frame and the axis symbol use: a
// line segment (KTDLIN, drawn at once by KTPLIN), texts at a 3-D point (KTDMRK) and
// screen-aligned text (KT2TXT), with the visibility test KTWVIS. Every segment first
// widens the display's window extents and is dropped when it lies wholly beyond one
// side of the window. The primitive store of the hidden display and of picking does
// not record yet, so every primitive is drawn at once.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drawing {

inline constexpr std::int32_t kObjectTextSlots = 21;  // slots 0..20
inline constexpr std::int32_t kObjectTextLength = 72;
inline constexpr std::int32_t kObjectTextsPerSlot = 3;

// One object-text slot: up to three texts (number, material name and value of a
// result display).
struct KoltraObjectText {
    std::int32_t count = 0;  // 0..3
    std::array<std::array<char, kObjectTextLength>, kObjectTextsPerSlot> texts{};
};

// State of the model drawing primitives.
struct KoltraPrimitiveState {
    std::int32_t object_text_owner = -1;  // -1 when none
    std::array<KoltraObjectText, kObjectTextSlots> object_texts{};
    std::int32_t label_mode = 0;       // 0 or 1
    std::int32_t node_label_mode = 1;  // 0 or 1
    std::int32_t label_flag = 0;
    float label_angle = 0.0f;          // degrees
};

KoltraPrimitiveState& primitive_state();
void reset_primitive_state();
// The label state of a start: angle 0, label mode 0, label flag 0, node-label mode 1.
void reset_label_state();
// No owner of the object texts and every slot empty.
void clear_object_texts();
// Writes the text lines at the point as KTDMRK lays them out, in the colour (the
// label state as it stands).
void write_point_texts(std::span<const float, 3> p, std::span<const std::string> lines, std::int32_t colour);
// KT2TXT in the given colour (kDisplayTextColour: the display's text colour).
inline constexpr std::int32_t kDisplayTextColour = -999;
void write_screen_text(std::string_view text, std::int32_t colour);

}  // namespace drawing

// Draws the segment from point 1 to point 2 as object id with the line type (-1: the
// display's default). Status -1 when no display is being drawn, else 0 (untouched when
// the segment lies beyond the window).
void KTDLIN(std::int32_t id, std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z,
            std::int32_t line_type, std::int32_t& status);
// Draws the segment at once in the colour and line type.
void KTPLIN(std::span<const float, 2> x, std::span<const float, 2> y, std::span<const float, 2> z, std::int32_t colour,
            std::int32_t line_type);
// -1 when all n points lie beyond one side of the selected display's current window
// (mapped through the current transformation when itrf is not 0), else 0.
std::int32_t KTWVIS(std::int32_t itrf, std::int32_t n, std::span<const float> x, std::span<const float> y,
                    std::span<const float> z);
// Writes the texts, one line each, at the 3-D point p (blank texts are skipped).
// Status -1 when there are none.
void KTDMRK(std::int32_t id, std::span<const float, 3> p, std::span<const std::string> texts, std::int32_t count,
            std::int32_t& status);
// Writes the text at the current point, upright on the screen whatever the view's
// rotation, in the display's text colour and font.
void KT2TXT(std::string_view text);
