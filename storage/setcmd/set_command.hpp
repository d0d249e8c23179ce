// storage/setcmd/set_command.hpp
//
// The SET command: one callback, HXCSET, that the toolkit calls by name for every
// event of the "Set" pull-down and its dialogs (title, company name, print, display,
// drawing, plot and the graph dialogs). It validates the pull-down items from the
// validation settings and hands each dialog event to its sub-handler, which moves
// values between the dialog's fields and the settings store. Status 0: done (the
// toolkit shows the dialog, or takes the values and journals the command); 1: refused.
#pragma once
#include <cstdint>
#include <string_view>

// Installs HXCSET in the toolkit's callback registry.
void HXBIND();
// The callback of the SET command.
void HXCSET(std::string_view action, std::int32_t& status);

// Sub-handlers (called by HXCSET with the whole action text).
void HXCSTX(std::string_view action, std::int32_t& status);  // Title, Company Name
void HXCSPR(std::string_view action, std::int32_t& status);  // Print
void HXCSDI(std::string_view action, std::int32_t& status);  // Display
void HXCSDR(std::string_view action, std::int32_t& status);  // Drawing
void HXCSPL(std::string_view action, std::int32_t& status);  // Plot
void HXCSGH(std::string_view action, std::int32_t& status);  // Histogram
void HXCSGL(std::string_view action, std::int32_t& status);  // Line options
void HXCSGP(std::string_view action, std::int32_t& status);  // Pie chart
void HXCSGX(std::string_view action, std::int32_t& status);  // X axis
void HXCSGY(std::string_view action, std::int32_t& status);  // Y axis
void HXCSGZ(std::string_view action, std::int32_t& status);  // Z axis

// What the SET command keeps between calls (program lifetime, not stored).
struct SetCommandState {
    // Print: the destination code (2 File, 3 Csv File) for which a print file was
    // last set up, and the values of the last accept.
    std::int32_t print_file_code = 0;
    std::int32_t destination = 0;
    std::int32_t orientation = 0;
    std::int32_t screen_height = 0;
    std::int32_t page_height = 0;
    // Line options: the line numbers and the positions of the last accepted types.
    std::int32_t line_type_line = 1;
    std::int32_t marker_line = 1;
    std::int32_t line_type_position = 1;
    std::int32_t marker_position = 1;
};
SetCommandState& set_command_state();

namespace storage {
// Graph line numbers of the line options.
inline constexpr std::int32_t kFirstGraphLine = 1;
inline constexpr std::int32_t kLastGraphLine = 20;
// Puts the SET command's memory back to its start (tests).
void reset_set_command();
// The print destinations were defined afresh (a model started): no print file of the
// SET command's memory is set up any longer, so the next SET PRINT FILE names its file
// to the print module even when it is the one the model's settings hold.
void forget_print_file();
}  // namespace storage
