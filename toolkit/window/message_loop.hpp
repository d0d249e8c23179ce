// toolkit/window/message_loop.hpp
//
// The event loop of the window interface: it builds the main window's contents, shows
// it, asks for the journal and the model database through the start dialog, starts the
// application, runs the COMMAND-FILE argument and a forced exit, and then hands every
// notice to the main window or, when it is not the main window's, to the dialog
// dispatch, until the main window is gone.
#pragma once
#include <functional>
#include <string>

#include "toolkit/window/main_window.hpp"
#include "window/layer/window_system.hpp"

namespace toolkit {

struct LoopSteps {
    std::string program_title;
    // The journal and database dialog; the start-dialog mark is set while it runs.
    std::function<void()> start_dialog;
    // Starts the application; false when it fails (the program then exits with status 1).
    std::function<bool()> start_application;
    // Fills the lists that depend on application flags.
    std::function<void()> fill_flag_lists;
    // The file the COMMAND-FILE argument names ("" none) and whether FORCED-EXIT is ON.
    std::string command_file;
    bool forced_exit = false;
    // Ends the program with the status (does not return in the program).
    std::function<void(int)> exit_program;
    // Notices that are not the main window's (dialogs and their controls).
    window_layer::NoticeHandler dispatch;
};

// Runs the window interface's event loop; returns when the loop has ended.
void run_main_window(window_layer::WindowSystem& system, MainWindow& main, const LoopSteps& steps);
// Whether the start dialog is open.
bool start_dialog_open();

}  // namespace toolkit
