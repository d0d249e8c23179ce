// tools/menujoin/menujoin.cpp
//
// Makes the shipped menu definition file: the program's built-in definition text
// (resources/menu_definition.inc, without the string-literal brackets it carries for
// the compiler) joined with the fragment resources/menu_fragment.def. The fragment
// has two sections, each headed by a comment line:
//   "% ==== Offered": menu entries, each the same as an entry of the built-in text
//     that is kept under the state "NotUsed", without that state. The built-in entry
//     is replaced by it, so the menus offer the dialog it reaches.
//   "% ==== Added": definition text appended after the built-in text: further menus
//     (in a MenuBar block of their own, which joins the menu bar) and the dialogs
//     they reach.
// Lines before the first heading are the fragment's comments and are not copied.
//
// Usage: menujoin BUILTIN FRAGMENT OUTPUT
// Exit status 1 (with a message) when a file cannot be read or written, or when an
// offered entry matches no hidden entry of the built-in text.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::string_view kHidden = " IfState \"NotUsed\"";

bool read_lines(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path);
    if (!in) return false;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return true;
}

std::string trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    const auto b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: menujoin BUILTIN FRAGMENT OUTPUT\n");
        return 1;
    }
    std::vector<std::string> text, fragment;
    if (!read_lines(argv[1], text) || !read_lines(argv[2], fragment)) {
        std::fprintf(stderr, "menujoin: cannot read %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    // The literal's brackets: R"TVMENU( before the first line, )TVMENU" as the last.
    const std::string open = "R\"TVMENU(";
    if (!text.empty() && text.front().rfind(open, 0) == 0) text.front().erase(0, open.size());
    while (!text.empty() && trimmed(text.back()).empty()) text.pop_back();
    if (!text.empty() && trimmed(text.back()) == ")TVMENU\"") text.pop_back();

    enum class Section { kNone, kOffered, kAdded } section = Section::kNone;
    std::vector<std::string> added;
    for (const std::string& line : fragment) {
        if (line.rfind("% ==== Offered", 0) == 0) {
            section = Section::kOffered;
            continue;
        }
        if (line.rfind("% ==== Added", 0) == 0) {
            section = Section::kAdded;
            continue;
        }
        if (section == Section::kAdded) {
            added.push_back(line);
        } else if (section == Section::kOffered) {
            const std::string entry = trimmed(line);
            if (entry.empty() || entry[0] == '%') continue;
            bool replaced = false;
            for (std::string& t : text) {
                const auto at = t.find(kHidden);
                if (at == std::string::npos) continue;
                std::string shown = t;
                shown.erase(at, kHidden.size());
                if (trimmed(shown) != entry) continue;
                t = shown;
                replaced = true;
            }
            if (!replaced) {
                std::fprintf(stderr, "menujoin: no hidden entry of the built-in text is: %s\n", entry.c_str());
                return 1;
            }
        }
    }
    std::ofstream out(argv[3]);
    for (const std::string& t : text) out << t << '\n';
    for (const std::string& a : added) out << a << '\n';
    out.close();
    if (!out) {
        std::fprintf(stderr, "menujoin: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
