// window/qt/qt_window_system.hpp
//
// The Qt 6 backend of the window layer. Its sources are the only files of the program
// that include Qt headers; it has no Q_OBJECT classes (lambdas, event filters and
// virtual overrides only), so the build needs no meta-object compiler.
//
// Device surfaces are widgets that paint an RGB32 backing image: drawing goes into
// the image outside the event loop and is followed by a synchronous repaint; a resize
// keeps the old drawing and fills the new area with the background colour; closing a
// surface from its title bar leaves it on screen and delivers a close request.
#pragma once
#include <memory>
#include <string>

#include "window/layer/window_system.hpp"

namespace window_qt {

// Opens the Qt window system on the display the environment names. Makes the Qt
// application object when none exists yet (tests make their own). Returns nullptr,
// with the reason, when no display can be opened; nothing is then left behind.
std::unique_ptr<window_layer::WindowSystem> open_qt_window_system(std::string& reason);

// Whether the environment names a display Qt can open (an X display, a Wayland
// display, or a platform given explicitly by QT_QPA_PLATFORM).
bool display_available();

}  // namespace window_qt
