// drawing/hidden_display.cpp
//
// State of the hidden display and the primitive store.
#include "drawing/hidden_display.hpp"

#include "services/environment/system_services.hpp"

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

void free_hidden_store_arrays() {
    KoltraHiddenState& s = hidden_state();
    if (s.key_array != 0) UxFreeWords(s.key_array);
    if (s.record_array != 0) UxFreeWords(s.record_array);
}

}  // namespace drawing
