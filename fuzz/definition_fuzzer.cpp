// fuzz/definition_fuzzer.cpp
//
// The menu and dialog definition reader: the input is a definition text, read as the
// built-in text is (a MENUFILE goes through the same reader) into a fresh toolkit.
// The reader ends a bad definition with its error report and exit status 1; anything
// else (a crash, a sanitizer report, a hang, memory blown up) is a finding. Include
// files are looked for only in the harness's own empty folder.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.hpp"
#include "platform/stop/program_stop.hpp"
#include "platform/sys/system.hpp"
#include "services/messages/message_module.hpp"
#include "toolkit/core/entry.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/definition/definition_reader.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_standard_output();
    for (const char* v : {"BREXO_WRK", "BREXO_MAIN", "BREXO_OFF"}) platform::set_env(v, fuzz::scratch().string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::as_text(data, size);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size() && lines.size() < 20000) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    toolkit::reset_toolkit();
    toolkit::reset_definition();
    services::reset_message_module();
    toolkit::DefinitionDiagnostics quiet;
    quiet.out = [](std::string_view) {};
    quiet.err = [](std::string_view) {};
    quiet.box = [](std::string_view) {};
    toolkit::bind_definition_diagnostics(quiet);
    toolkit::set_definition_text(lines);
    Item* root = UxItemCreate(kRoot, nullptr);
    Item* main_window = UxItemCreate(kMainWindow, root);
    try {
        (void)UxDefRead(*main_window);
    } catch (const platform::ProgramStop& stop) {
        if (stop.exit_code() != 1) std::abort();
    }
    toolkit::set_definition_text(std::nullopt);
    toolkit::bind_definition_diagnostics({});
    toolkit::reset_definition();
    toolkit::reset_toolkit();
    return 0;
}
