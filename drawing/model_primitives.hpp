// drawing/model_primitives.hpp
//
// State of the model drawing primitives: the object texts drawn with an element
// (slot 0 for the element centroid, slots 1 to 20 for the element's nodes) and the
// label state. The drawing primitives themselves are still to come.
#pragma once
#include <array>
#include <cstdint>

namespace drawing {

inline constexpr std::int32_t kObjectTextSlots = 21;  // slots 0..20
inline constexpr std::int32_t kObjectTextLength = 30;

// One object-text slot: up to two texts.
struct KoltraObjectText {
    std::int32_t count = 0;  // 0..2
    std::array<std::array<char, kObjectTextLength>, 2> texts{};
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

}  // namespace drawing
