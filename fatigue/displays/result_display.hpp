// fatigue/displays/result_display.hpp
//
// The drawing of one record of the usage-factor table USE in the fatigue result
// display (TVDRES): the value shown (the stored maximum usage factor, or a parameter
// of every check point of the element from the run's stored point results), its
// labels at the element's nodes or the hot spot's point, hidden outside the chosen
// range, and the element's colour: red failed, yellow inside and green outside the
// range. TVPCCR calls it once for every USE record of the displayed run.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace fatigue_displays {

// The choices of one fatigue result display.
struct ResultChoice {
    std::int32_t value_code = 0;         // 0 maximum usage factor, else a column of the point table
    bool element_labels = false, material_labels = false, node_labels = false;
    std::string range = "ABOVE";         // "ABOVE", "BELOW" or "BETWEEN"
    float lower = 0.0f, upper = 0.0f;
};

// The label text of a value: "(F4.2)" for 1 < v < 10, "(F4.1)" below 100, "(F4.0)"
// below 1000, otherwise the compact form with 2 significant digits.
std::string value_label(float v);
// Whether a value lies in the range (the limits included).
bool inside_range(const ResultChoice& choice, float v);
// The element colour of a value: "RED" failed, else "YELLOW" inside the range and
// "GREEN" outside. FAILED: the usage factor is 1 or more, or (fatigue life) the life
// is at most the design life.
std::string_view result_colour(const ResultChoice& choice, bool failed, float v);

// Forgets what the result display keeps between its calls (a new display, tests).
void begin_result_display();
// Forgets the one-time notes as well (a program start, tests).
void reset_result_display();

}  // namespace fatigue_displays

// Draws USE record USEREC (the COUNTER-th record of the table's walk) of the run of
// RUN record RUNREC. STATUS 0, or the status of the step that stopped the call.
void TVDRES(std::int32_t COUNTER, std::int32_t USEREC, std::int32_t RUNREC, const fatigue_displays::ResultChoice& CHOICE,
            std::int32_t& STATUS);
