// fatigue/displays/display_command.hpp
//
// The model displays of the fatigue program: DISPLAY SUPERELEMENT (the finite-element
// model of the current superelement as a wire frame, optionally with element and node
// numbers), DISPLAY LABEL and DISPLAY PRESENTATION (the choices the next display and
// every redisplay take), DISPLAY REFRESH and PLOT (the last display again, on the
// display device or on the plot device), handing refresh and plot to the environment
// displays when they made the last display. VIEW changes the view of the display and
// redraws it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fatigue/displays/result_display.hpp"

// Command routine of the display commands. STATUS 0 done, 1 refused.
void TVDISP(std::string_view ACTION, std::int32_t& STATUS);
// Command routine of VIEW (dialogs "ViL" and "ViG"). STATUS 0 done, 1 refused.
void TVVIEW(std::string_view ACTION, std::int32_t& STATUS);
// Repeats the last environment display ("Plo+Acc", "Fil+Plo+Acc" on the plot device,
// "Dis+Ref+Acc" on the current destination). STATUS 0 repeated, 1 otherwise.
void QVCPLO(std::string_view ACTION, std::int32_t& STATUS);
// Draws the finite-element model of the current superelement into the open 3-D
// display (mode "Wireframe" or "Hidden Surface"; the hidden surface is drawn as a
// wire frame). STATUS 0, 1 when a drawing failed.
void QVDSEL(std::string_view MODE, float RESOLUTION, bool ELEMENT_LABELS, bool NODE_LABELS, std::int32_t& STATUS);

namespace fatigue_displays {
// The short name and value code of a result parameter of the fatigue result display
// ("Max Usage Factor" gives "USFmax" and 0); false for a text that names none (the
// maximum usage factor is shown then).
bool result_parameter(std::string_view text, std::string& short_name, std::int32_t& code);
// The title lines that the fatigue result display adds to the monitor box.
std::vector<std::string> result_titles(std::string_view run, std::string_view short_name, std::string_view range_text,
                                       const ResultChoice& choice);
// The display state of a program start (tests).
void reset_display_state();
// Puts the display destination back when a program stop comes during a plot (the
// stop's wind-up, ahead of the close of the model database).
void restore_destination_at_stop();
}  // namespace fatigue_displays
