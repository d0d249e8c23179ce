// toolkit/linemode/line_mode.hpp
//
// Binding line mode into the toolkit: the output queue, the journal's comment hook,
// the help file and menu, the programming-mode symbols, the command path and the
// line-mode run are put into the toolkit's hooks, so that UxInit and UxStart reach
// them. The program calls bind_line_mode() once before the toolkit starts.
#pragma once

namespace linemode {

// Sets the line-mode hooks of the toolkit (other hooks are left as they are).
void bind_line_mode();
// Puts every line-mode module back to its start (tests).
void reset_line_mode();

}  // namespace linemode
