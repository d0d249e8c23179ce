// framecheck/frame/module_frame.hpp
//
// The frame of the environment-and-fatigue module (OKLAV): its version routine, the
// warning that the model database holds no superelement yet, which the fatigue and
// frame commands ask before anything else, and the switch into and out of the
// module's own database directory, which every environment command makes on entry
// and on every way out.
//
// The module directory is the settings store's directory, found at the first
// select. It belongs to the open model database: opening or closing a database
// forgets it, so a second model of one program run switches to its own directory.
// A switch that fails (the directory is not open) is reported and its status
// returned to the caller, which stops on it.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// Version texts of the module.
void VERSION_3(std::span<char> NAME, std::span<char> SUBTITLE, std::span<char> VERSION, std::span<char> UPDATE,
               std::span<char> TEXT, std::span<char> DATE);

// STATUS 0 when the database works in a superelement's directory; 1, with a
// four-line warning (severity 2), while it is still in the common data directory 1.
void QVCHSE(std::int32_t& STATUS);

// OPTION "QV" selects the module directory, "RESET" returns to the caller's
// directory, "INSTALL" sets the module directory to 0. STATUS 0 done; -1 a select
// finds no module directory; -2 another option; the kernel's status of a switch
// that failed.
void QVSDIR(std::string_view OPTION, std::int32_t& STATUS);

// State of the module-directory switch; one per run.
struct QvDirectoryState {
    std::int32_t module_directory = -1;  // directory of the module's tables; -1 not installed
    std::int32_t caller_directory = -1;  // directory current at the last select
    std::int32_t database_unit = -1;     // unit of the two directories
    bool inside = false;                 // between a select and its reset
    std::int32_t switch_status = 0;      // status of the last switch
    std::uint64_t epoch = 0;             // database epoch the state belongs to
};
QvDirectoryState& qv_directory_state();

namespace framecheck {
// Puts the switch back to its state at program start (tests).
void reset_module_directory();
}  // namespace framecheck
