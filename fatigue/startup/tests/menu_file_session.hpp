// fatigue/startup/tests/menu_file_session.hpp
//
// Line-mode sessions that read their menus from a menu file: the built-in text with
// the long-term distribution dialogs (which the built-in menus keep out of reach)
// made reachable, as a user's menu file offers them. Also the print-file reading of
// the session tests that compare a print with its expected file.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "plate_session_fixture.hpp"
#include "fatigue/commands/long_term_distributions.hpp"
#include "resources/builtin_definition.hpp"
#include "toolkit/core/callbacks.hpp"

namespace model_session {

// The Show button of ASSIGN LONG-TERM-DISTRIBUTION pressed.
inline void show_assignments(std::string_view, std::int32_t& status) { TVLTDAssign("Ass+Lng+Sho+Upd", status); }

// The built-in definition with the long-term distribution dialogs reachable, and
// the assignment print a line command of its own.
inline void write_menu_file(const std::filesystem::path& file) {
    std::ofstream out(file);
    for (std::string_view line : resources::builtin_definition_lines()) {
        std::string l(line);
        if (l.find("TvCreLngDst") != std::string::npos || l.find("TvAssLngDst") != std::string::npos) {
            const std::string hidden = " IfState \"NotUsed\"";
            if (const auto at = l.find(hidden); at != std::string::npos && l.find("RefCopy") != std::string::npos)
                l.erase(at, hidden.size());
        }
        out << l << '\n';
        // The Show button of the assignment dialog, which line mode does not press,
        // as a command of its own: ASSIGN LONG-TERM-PRINT.
        if (l.find("RefCopy DialogBox TvAssLngDst") != std::string::npos)
            out << "    PushButton \"Long Term Print\" ActTxt \"+LTP\" CbkAcc TvLtdShow\n";
    }
}

// A session on the model PLATE in the folder with the menu file; inspect, when
// given, runs after the program ended and before the state of the program run is
// cleared; bind, when given, runs at the start-up before the first command.
inline Session run_in(const std::filesystem::path& folder, const std::string& status, const std::string& input,
                      const std::function<void()>& inspect = {}, const std::function<void()>& bind = {}) {
    write_menu_file(folder / "menu.def");
    lmtest::write_file(folder / "input.txt", input);
    reset_program_state();
    Session s;
    const std::vector<std::string> args = {"tarvik", "-L", "/NAME=PLATE", "/STATUS=" + status, "/MENUFILE=menu.def"};
    s.exit_status = lmtest::run_toolkit(folder, args, [&] {
        (void)TVREGI();
        (void)UxCbkInstall(show_assignments, "TvLtdShow");
        if (bind) bind();
        toolkit::install_definition_hooks(toolkit::hooks());
        linemode::bind_line_mode();
    }, s.output);
    if (inspect) inspect();
    const auto journal = folder / "PLATE.JNL";
    if (std::filesystem::exists(journal)) s.journal = lmtest::read_file(journal);
    storage::bind_graphics_devices({});
    platform::close_all_units();
    reset_program_state();
    return s;
}

// The records of a print file from its first page on, the date line masked.
inline std::vector<std::string> pages(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    bool started = false;
    for (std::string l; std::getline(in, l);) {
        if (!started && l.find(" DATE: ") == std::string::npos) continue;
        started = true;
        if (l.find(" DATE: ") != std::string::npos) l = l.substr(0, 1) + "DATE LINE" + l.substr(l.find("PAGE:") - 1);
        l.erase(l.find_last_not_of(' ') + 1);
        out.push_back(l);
    }
    return out;
}

inline std::vector<std::string> expected_lines(const std::string& name) {
    std::vector<std::string> out;
    std::ifstream in(std::filesystem::path(TARVIK_SOURCE_DIR) / "fatigue/startup/tests/data" / name);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

inline void expect_print(const std::filesystem::path& file, const std::string& expected_name) {
    const auto got = pages(file);
    if (std::getenv("TARVIK_SHOW_PRINT"))
        for (const auto& l : got) std::printf("%s\n", l.c_str());
    const auto expected = expected_lines(expected_name);
    ASSERT_FALSE(expected.empty()) << expected_name;
    ASSERT_EQ(got.size(), expected.size()) << file;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << expected_name << " line " << i + 1;
}

}  // namespace model_session
