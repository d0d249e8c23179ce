// drawing/picking.cpp
//
// State of picking in the graphics window.
#include "drawing/picking.hpp"

namespace drawing {

KoltraPickState& pick_state() {
    static KoltraPickState state;
    return state;
}

void reset_pick_state() { pick_state() = KoltraPickState{}; }

void release_pick_buffer() {
    KoltraPickState& s = pick_state();
    s.picture_buffer.clear();
    s.picture_buffer.shrink_to_fit();
}

}  // namespace drawing
