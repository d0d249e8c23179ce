// drawing/model_primitives.cpp
//
// State of the model drawing primitives.
#include "drawing/model_primitives.hpp"

namespace drawing {

KoltraPrimitiveState& primitive_state() {
    static KoltraPrimitiveState state;
    return state;
}

void reset_primitive_state() { primitive_state() = KoltraPrimitiveState{}; }

void reset_label_state() {
    KoltraPrimitiveState& s = primitive_state();
    s.label_angle = 0.0f;
    s.label_mode = 0;
    s.label_flag = 0;
    s.node_label_mode = 1;
}

void clear_object_texts() {
    KoltraPrimitiveState& s = primitive_state();
    s.object_text_owner = -1;
    for (KoltraObjectText& slot : s.object_texts) slot.count = 0;
}

}  // namespace drawing
