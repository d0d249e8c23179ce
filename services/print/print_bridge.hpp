// services/print/print_bridge.hpp
//
// The print module's crossing to the user-interface toolkit. The toolkit lies above
// the common services, so it binds its screen print-line output (UxMsgLineF) and its
// page hook (UxPrintPager) here at start-up, and hands over the values of the
// command-line arguments PRINT-PAGESIZE and PRINT-FORMFEED that PRTSET reads.
//
// With nothing bound (line mode before the toolkit is up, and tests) a screen print
// line is written to standard output, so a report printed to the screen is seen, and
// the pager always answers 1 (go on).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// The toolkit's side of the print module.
struct PrintBridge {
    // Writes one screen print line (already without trailing blanks).
    std::function<void(std::string_view line)> screen_line;
    // The page hook after a screen page: 1 go on printing, 2 stop.
    std::function<std::int32_t()> pager;
};

// Binds the toolkit's hooks (or a test's capture); an empty hook keeps the default.
void bind_print_bridge(PrintBridge bridge);
// Removes the binding: standard output and "go on" again (and no screen stop).
void unbind_print_bridge();
// Binds the toolkit's answer whether the screen has stopped taking the lines of the
// current print (the print window's Stop); empty: it never stops.
void bind_screen_stop(std::function<bool()> stopped);

// The command-line argument values read by PRTSET, as texts; an empty optional
// means the argument was not given.
struct PrintArguments {
    std::optional<std::string> page_size;  // PRINT-PAGESIZE
    std::optional<std::string> form_feed;  // PRINT-FORMFEED
};

// The toolkit hands the parsed arguments over before PRTSET runs; replaces any
// earlier values.
void set_print_arguments(PrintArguments arguments);
// The values handed over (none given until set_print_arguments is called).
const PrintArguments& print_arguments();

// Sends one line to the screen destination through the bound hook or to standard
// output. The caller passes the line without trailing blanks.
void send_screen_line(std::string_view line);
// Writes one screen print line to standard output, after what was written there
// before: the screen of line mode, which has no print window.
void write_screen_line(std::string_view line);
// Asks the page hook whether to go on: 1 go on, 2 stop.
std::int32_t ask_print_pager();
// Whether the screen has stopped taking lines (false with nothing bound).
bool screen_stopped();

}  // namespace services
