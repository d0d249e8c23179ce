// fatigue/startup/tests/export_session_support.hpp
//
// What the sessions of the exports share: the output's messages with their wrapped
// lines joined, input that counts as batch input (a failed command makes the exit
// status 1), and sessions on a menu file: the shipped one, or one made from the
// built-in text with some of its lines changed, as a user's menu file may change them.
#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "plate_session_fixture.hpp"
#include "resources/builtin_definition.hpp"

namespace export_session {

// The output with its message lines joined: the severity marks, the continuation
// marks of wrapped lines and the line breaks between them become single blanks.
inline std::string flat(const std::string& output) {
    std::string out;
    std::istringstream in(output);
    for (std::string l; std::getline(in, l);) {
        std::string t(services::trim_white(l));
        if (t.rfind("*", 0) == 0) {
            const auto text = t.find_first_not_of('*');
            t = text == std::string::npos ? std::string() : std::string(services::trim_white(t.substr(text)));
        }
        if (t.size() >= 2 && t.substr(t.size() - 2) == " &") t.resize(t.size() - 2);
        if (t.rfind("& ", 0) == 0) {
            t = t.substr(2);
            if (!out.empty() && out.back() == ' ') out.pop_back();
        }
        out += t + " ";
    }
    return out;
}

// Sessions whose input counts as batch input while the object lives.
struct BatchInput {
    BatchInput() { lmtest::terminal_session() = false; }
    ~BatchInput() { lmtest::terminal_session() = true; }
};

// A session on the model PLATE (status NEW or OLD) with the menu file menu.def of the
// folder, written before.
inline model_session::Session run_with_menu_file(const std::filesystem::path& folder, const std::string& status,
                                                 const std::string& input) {
    lmtest::write_file(folder / "input.txt", input);
    model_session::reset_program_state();
    model_session::Session s;
    s.exit_status = lmtest::run_toolkit(folder, {"tarvik", "-L", "/NAME=PLATE", "/STATUS=" + status, "/MENUFILE=menu.def"}, [] {
        (void)TVREGI();
        toolkit::install_definition_hooks(toolkit::hooks());
        linemode::bind_line_mode();
    }, s.output);
    if (std::filesystem::exists(folder / "PLATE.JNL")) s.journal = lmtest::read_file(folder / "PLATE.JNL");
    storage::bind_graphics_devices({});
    platform::close_all_units();
    model_session::reset_program_state();
    return s;
}

// The same with menu.def made from the built-in text with each line passed through
// edit.
inline model_session::Session run_with_menu(const std::filesystem::path& folder, const std::string& status,
                                            const std::function<std::string(std::string)>& edit,
                                            const std::string& input) {
    {
        std::ofstream out(folder / "menu.def");
        for (std::string_view line : resources::builtin_definition_lines()) out << edit(std::string(line)) << '\n';
    }
    return run_with_menu_file(folder, status, input);
}

#ifdef TARVIK_MENU_FILE
// The same with the shipped menu definition file as menu.def.
inline model_session::Session run_with_shipped_menu(const std::filesystem::path& folder, const std::string& status,
                                                    const std::string& input) {
    std::filesystem::copy_file(TARVIK_MENU_FILE, folder / "menu.def", std::filesystem::copy_options::overwrite_existing);
    return run_with_menu_file(folder, status, input);
}
#endif

// The occurrences of a text in another.
inline std::size_t count(const std::string& text, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

}  // namespace export_session
