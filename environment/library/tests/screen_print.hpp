// environment/library/tests/screen_print.hpp
//
// The print module of the environment tests: set up afresh with its screen
// destination, the screen lines captured through the print bridge, and set back at
// the end.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "services/print/print_bridge.hpp"
#include "services/print/print_destinations.hpp"
#include "services/print/print_module.hpp"

namespace env_test {

// Starts the print module with the screen as its destination; the printed lines go
// to lines, which must outlive the capture.
inline void start_screen_print(std::vector<std::string>& lines) {
    services::bind_print_bridge({[&lines](std::string_view line) { lines.emplace_back(line); }, [] { return 1; }});
    services::reset_print_module();
    PRTSET();
    std::int32_t st = 0, index = 0;
    PTINIT(0, st);
    PRDDST("SCREEN", 6, 1, index, st);
    PRSDST("SCREEN", index, st);
}

// Ends the capture and sets the print module back.
inline void stop_screen_print() {
    services::unbind_print_bridge();
    services::reset_print_module();
    std::int32_t st = 0;
    PTINIT(0, st);
}

}  // namespace env_test
