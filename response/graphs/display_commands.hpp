// response/graphs/display_commands.hpp
//
// DISPLAY and PLOT of the response-statistics module. PCDISF serves the DISPLAY
// dialogs (firing points "Upd", "Fil" and "Acc"); PCPLOT repeats the last display,
// of this module or of the environment displays, on the plot device or on the
// current destination.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

// DISPLAY callback. STATUS 0 done, 1 refused.
void PCDISF(std::string_view ACTION, std::int32_t& STATUS);
// PLOT callback: "Plo+Acc", "Fil+Plo+Acc" (plot device) and "Dis+Ref+Acc" (current
// destination). STATUS 0 repeated, 1 otherwise.
void PCPLOT(std::string_view ACTION, std::int32_t& STATUS);

namespace response_graphs {
// Kinds of the stored display values: text vector, integer vector, real vector,
// chosen alternative, text, integer, real.
enum class ValueKind { TVC, IVC, RVC, ALT, TXT, INT, REA };
struct DisplayValue {
    std::string_view ident;
    ValueKind kind;
};
// The dialog values a display stores under "DISPLAY ID " and the identifier, in the
// order PLOT puts them back. The last, the speed-reduction curves, lets PLOT repeat
// a speed-reduction display as well.
extern const std::array<DisplayValue, 31> kDisplayValues;
// The graph routine the accept of ACTION runs (by the order of the dispatch table),
// or empty when ACTION names none. ORDER, SECOND_TYPE and ABSCISSA are the dialog's
// choices ("Order", "2ndType", "Absc").
std::string_view graph_of(std::string_view action, std::string_view order, std::string_view second_type,
                          std::string_view abscissa);
}  // namespace response_graphs
