// window/screen/tests/screen_environment.hpp
//
// The Qt window system of the screen tests (the shared one of the Qt test programs),
// bound as the program's running window system by the tests that draw through the
// drawing library. Without a display named the offscreen platform is used, and the
// tests that read the X server skip.
#pragma once
#include "window/qt/tests/qt_test_environment.hpp"

namespace screen_test {

using QtScreenEnvironment = window_qt_test::QtEnvironment;

}  // namespace screen_test
