// fatigue/reports/print_command.hpp
//
// TVPRIU, the command routine of the fatigue print commands: PRINT
// FATIGUE-CHECK-RESULTS (dialog PrintFatigue), the update events of the display
// dialog DisplayFatigue, PRINT RUN, the run overviews and the Show buttons of the
// input dialogs. It checks the model, reads the dialog and hands over to the results
// print TVPRTB, the overview print TVPROW or the runs table TVPRRN. The values of an
// accepted print are remembered for the next update of the print and display dialogs.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace fatigue_reports {

// What TVPRIU keeps from one call to the next.
struct PrintDialogMemory {
    std::string range = std::string(7, ' ');       // "ABOVE  ", "BELOW  ", "BETWEEN" or as read
    std::array<float, 2> thresholds{};
    std::string priority = std::string(32, ' ');   // "MWL", "FEL", "WSS", blank-padded to 32
    std::string format = std::string(7, ' ');
    std::string kind = "   ";                      // "HOT" or "ELM"
    std::string run_name = std::string(8, ' ');
    std::string check_points = std::string(15, ' ');
    std::int32_t sort_target = 1;
};
PrintDialogMemory& print_dialog_memory();
// Forgets the remembered values (program start, tests).
void reset_print_command();

}  // namespace fatigue_reports

void TVPRIU(std::string_view ACTION, std::int32_t& STATUS);
