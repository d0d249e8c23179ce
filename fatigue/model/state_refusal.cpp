// fatigue/model/state_refusal.cpp
//
// The refusal of a command for the model's state, through the toolkit's firing state.
#include "fatigue/model/state_refusal.hpp"

#include "toolkit/core/items.hpp"

namespace fatigue {

void refuse_in_model_state() { toolkit::firing_state().accept_refused = true; }

}  // namespace fatigue
