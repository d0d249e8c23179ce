// fatigue/model/state_refusal.hpp
//
// The refusal of a command that the model's state does not allow yet: no results file
// opened, no superelement transferred. The command's routine has said what to do
// first; the command is then refused as a command whose routine refused it, so that a
// command-file run goes on with the next command and ends with exit status 1, as it
// does for a command that the menu states do not allow ("presently not valid"). Left
// alone, a dialog that refuses to open would end a command-file run as an input-file
// error.
#pragma once

namespace fatigue {

// Marks the command under way as refused for the model's state.
void refuse_in_model_state();

}  // namespace fatigue
