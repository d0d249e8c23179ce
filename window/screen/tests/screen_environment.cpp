// window/screen/tests/screen_environment.cpp
//
// Registers the one Qt window system of the screen tests.
#include "window/screen/tests/screen_environment.hpp"

namespace {
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new screen_test::QtScreenEnvironment("window_screen_tests"));
}  // namespace
