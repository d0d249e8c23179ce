// toolkit/core/entry.hpp
//
// The program's entry into the toolkit and its start-up. The entry point lets the
// program register its command routines (the registration routine, bound by main()),
// takes the program name from "Version_0", parses the command line, initialises the
// toolkit (UxInit) and hands control to the event handler (UxStart), which never
// returns: every orderly end passes once through UxExit.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Item;

namespace toolkit {

// The program's registration routine: sets up the message module and registers
// every command routine by name.
using RegistrationRoutine = std::int32_t (*)();

// Runs the program on its command line; leaves through platform::ProgramStop with
// the exit status (an answer is returned only when a previous instance is given).
int run_program(int argc, char** argv, RegistrationRoutine registration);

// The toolkit start-up state.
struct StartupState {
    bool window = true;                 // interface kind: window (initial) or line
    bool parent_link = false;           // the link to a parent program was configured
    std::string program_name;
    std::string title;
    std::string module, version_id, version_date, subtitle, impl_update, access_time,
        computer, oper_system, installation, user_name;
    std::int32_t cpu_id = 0;
    Item* root = nullptr;
    Item* menu_bar = nullptr;
    std::string root_name;
    bool initialised = false;
    Item* exit_item = nullptr;
    bool terminated = false;
    bool window_notice_given = false;   // "no window interface" said once
    std::string help_file;              // the help file name offered last
    bool exiting_via_item = false;      // UxExitViaItem is firing the exit item
    std::int32_t exit_status = 0;       // status the exit item's firing ends the run with
};
StartupState& startup_state();
bool interface_is_window();
void reset_startup();

}  // namespace toolkit

// Initialises the toolkit in its fixed order.
void UxInit(std::vector<std::string>& argv);
// Enters the event handler; never returns.
[[noreturn]] void UxStart(std::vector<std::string>& argv);
void UxStartupInfo();
Item* UxRootNew();
void UxFileMenuSetup();
void FileMenuCbk(std::optional<std::string_view> action_text, std::int32_t& status);
// The termination routine: closes the journal, tells a parent program and ends the
// program with the exit status (0 for an orderly end). Answers 0 when termination
// had already run.
std::int32_t UxExit(std::int32_t exit_status = 0);
std::int32_t UxExitViaItem(std::int32_t exit_status = 0);
void UxSetExitItem(Item* item);

namespace toolkit {
// Puts every module of the toolkit core and buffers back to its start (tests).
void reset_toolkit();
}  // namespace toolkit
