// drawing/hidden_display.cpp
//
// State of the hidden display and the primitive store.
#include "drawing/hidden_display.hpp"

namespace drawing {

KoltraHiddenState& hidden_state() {
    static KoltraHiddenState state;
    return state;
}

void reset_hidden_state() { hidden_state() = KoltraHiddenState{}; }

void clear_hidden_store() {
    KoltraHiddenState& s = hidden_state();
    s.hidden_state = 0;
    s.record_count = 0;
    s.key_array = 0;
    s.record_array = 0;
    s.capacity = 0;
}

}  // namespace drawing
