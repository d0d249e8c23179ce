// fuzz/linemode_fuzzer.cpp
//
// The line-mode tokenizer and command handling, with programming-mode expressions:
// the input is a command file that the program itself runs (its registration
// routine, the built-in definition, /COMMAND-FILE with /FORCED-EXIT), in the
// harness's own folder, every module started clean for each input. The run ends as
// the program ends, through a program stop with its exit status; anything else (a
// crash, a sanitizer report, an exception, a hang, memory blown up) is a finding.
// Operating-system commands ("!" lines) are refused, never run.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fatigue/startup/registration.hpp"
#include "fuzz/fuzz_support.hpp"
#include "platform/recio/record_io.hpp"
#include "platform/stop/program_stop.hpp"
#include "platform/sys/system.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "services/print/print_bridge.hpp"
#include "toolkit/core/entry.hpp"
#include "toolkit/core/hooks.hpp"
#include "toolkit/linemode/line_mode.hpp"
#include "toolkit/linemode/start_dialog.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_output();
    // A "!" line runs an operating-system command: here none is ever run.
    platform::set_command_runner([](std::string_view, bool) {
        platform::CommandResult refused;
        refused.error = EPERM;
        return refused;
    });
    for (const char* v : {"BREXO_WRK", "BREXO_MAIN", "BREXO_OFF"}) platform::set_env(v, fuzz::scratch().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::clear_scratch();
    const auto commands = fuzz::write_input("commands.jnl", data, size);
    const std::string folder = fuzz::scratch().string();
    if (::chdir(folder.c_str()) != 0) return 0;
    platform::close_all_units();
    toolkit::reset_toolkit();
    toolkit::hooks() = toolkit::ToolkitHooks{};
    linemode::reset_line_mode();
    services::reset_message_module();
    services::unbind_message_bridge();
    services::unbind_print_bridge();
    std::FILE* none = std::fopen("/dev/null", "r");
    linemode::set_terminal_input(none);
    std::string a0 = "tarvik", a1 = "-L", a2 = "/PREFIX=" + folder + "/", a3 = "/NAME=FUZZ", a4 = "/STATUS=NEW",
                a5 = "/COMMAND-FILE=" + commands.string(), a6 = "/FORCED-EXIT=ON";
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), a4.data(), a5.data(), a6.data(), nullptr};
    try {
        (void)toolkit::run_program(7, argv, &TVREGI);
    } catch (const platform::ProgramStop&) {
        // The program's own end, whatever its status.
    }
    linemode::set_terminal_input(nullptr);
    if (none) std::fclose(none);
    linemode::reset_line_mode();
    toolkit::reset_toolkit();
    services::unbind_message_bridge();
    services::unbind_print_bridge();
    platform::close_all_units();
    return 0;
}
