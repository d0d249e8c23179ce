// toolkit/window/window_start.hpp
//
// The start and the run of the window interface: the binding of the toolkit's window
// hooks to a window system opened on the display, the creation and measuring of the
// main window (WiStart), the start dialog as a modal window (UxCreateJnlDbs), the
// busy cursor around every routine call, cut, copy and paste on the clipboard target,
// and the event loop with the notices of the menus, the text windows and the dialogs.
// The window system is given (the program opens the Qt backend; the tests give the
// recording one), so the logic runs without a display.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "window/layer/window_system.hpp"

namespace toolkit {

class MainWindow;

// Opens a window system on the display; nullptr when none opens.
using WindowSystemOpener = std::function<std::unique_ptr<window_layer::WindowSystem>()>;

// Binds the hooks window_open (opens the system with the opener and binds it to the
// layer) and window_run (WiStart, then the event loop).
void bind_window_interface(WindowSystemOpener open);

// The running window interface.
struct WindowInterface {
    std::unique_ptr<window_layer::WindowSystem> owned;  // the system the opener gave
    window_layer::WindowSystem* system = nullptr;
    std::unique_ptr<MainWindow> main;
    std::string program_title;
};
WindowInterface& window_interface();
// Ends the window interface's state (tests).
void reset_window_interface();

// The hidden drop-down list the units are measured on.
inline constexpr std::int32_t kMeasureList = 998;

// Creates and measures the main window on the system, publishes "HWND" and "HINST",
// sets the message echo hook, gives the program title to the message output, makes
// the print window and fills every item's window slots.
void WiStart(window_layer::WindowSystem& system, const std::vector<std::string>& argv);
// The event loop: runs until the main window is gone (the program ends through UxExit).
void UxWindowEventLoop();
// The start dialog: 0 when the program has none, 1 when it ran.
std::int32_t UxCreateJnlDbs(std::string_view program_title);
// The notices that are not the main window's own: menus, text windows, dialogs.
void window_dispatch(const window_layer::Notice& notice);

// The wait cursor while a routine runs, the arrow again after it.
void UxBusyCursor();
void UxNormalCursor();

// Cut, copy and paste on the clipboard target: only when it exists, is shown and
// enabled; paste only when the clipboard holds text. False when nothing was sent.
bool clipboard_action(window_layer::WindowSystem::EditRequest request);

}  // namespace toolkit
