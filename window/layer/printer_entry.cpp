// window/layer/printer_entry.cpp
//
// Reading, splitting and writing the default-printer entry.
#include "window/layer/printer_entry.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace window_layer {
namespace {

// Section and key names are compared through same_word, so "[Windows]" and "Device" match too; the
// spelling here is what write_printer_entry puts in a new line.
constexpr std::string_view kSection = "windows";
constexpr std::string_view kSectionLine = "[windows]";
constexpr std::string_view kKey = "device";
// Stands for "no entry" between printer_entry_of and default_printer, which compares against it to
// decide whether to ask the system.
constexpr std::string_view kNoEntry = ",,,";
constexpr std::size_t kEntryLimit = 120;

// The flag is kept apart from the queue name so that an empty answer from the system also counts
// as read and is not asked for again.
struct DefaultPrinterState {
    bool queue_read = false;
    std::string queue;
};

DefaultPrinterState& printer_state() {
    static DefaultPrinterState state;
    return state;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// The size check comes first because std::equal is given no end for b and would otherwise read
// past a shorter one.
bool same_word(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// A part ended by "," or " " (or the end of the entry); the rest after the ending.
std::string_view next_part(std::string_view& rest) {
    // From "PDF,/tmp/x" this takes "PDF" and leaves "/tmp/x". Just one ending character is
    // consumed, so in "PDF, x" the next part is empty.
    const std::size_t end = rest.find_first_of(", ");
    const std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return part;
}

// The section name of a "[name]" line, or nothing.
std::optional<std::string_view> section_of(std::string_view line) {
    line = trim(line);
    // The size test keeps a lone "[" from reaching substr, where size() - 2 would wrap around.
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return std::nullopt;
    return trim(line.substr(1, line.size() - 2));
}

// The key of a "key=value" line and its value.
std::optional<std::pair<std::string_view, std::string_view>> key_of(std::string_view line) {
    // The first "=" splits the line, so a value may itself hold "=". Both views point into the
    // caller's line and must not outlive it.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return std::make_pair(trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
}

std::vector<std::string> lines_of(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A final newline makes no extra empty line: "a\n\nb\n" gives "a", "" and "b". Blank lines
    // inside the text are kept, so a rewrite preserves them.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as empty text, so callers treat a missing settings file
    // like one without entries.
    if (!in) return {};
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::optional<PrinterSpec> parse_printer_entry(std::string_view entry) {
    const std::size_t comma = entry.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    PrinterSpec spec;
    spec.device = std::string(entry.substr(0, comma));
    std::string_view rest = entry.substr(comma + 1);
    spec.driver = std::string(next_part(rest));
    spec.port = std::string(next_part(rest));
    // ",,," fails here because its parts are empty. Text after the port's ending is ignored:
    // "a,b,c d" gives port "c".
    if (spec.device.empty() || spec.driver.empty() || spec.port.empty()) return std::nullopt;
    return spec;
}

std::string printer_entry_of(std::string_view settings_text) {
    bool in_section = false;
    for (const std::string& line : lines_of(settings_text)) {
        if (const auto section = section_of(line)) {
            // Each section line sets the flag anew, so keys after a following "[other]" are no
            // longer looked at.
            in_section = same_word(*section, kSection);
            continue;
        }
        if (!in_section) continue;
        // The first matching key wins. The value is copied out because the view belongs to a line
        // of the temporary vector.
        if (const auto kv = key_of(line); kv && same_word(kv->first, kKey))
            return std::string(kv->second.substr(0, kEntryLimit));
    }
    return std::string(kNoEntry);
}

std::filesystem::path layer_settings_file() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    // A relative or empty value is passed over in favour of HOME. The environment is read on each
    // call, so a change takes effect at once.
    if (config != nullptr && *config == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home != nullptr && *home != '\0' ? home : "/tmp") / ".config";
    }
    return base / "tarvik" / "window.ini";
}

std::optional<PrinterSpec> default_printer(WindowSystem& system) {
    const std::string entry = printer_entry_of(read_file(layer_settings_file()));
    // An entry other than the placeholder settles the answer, even if it does not split; the
    // system queue is not consulted then.
    if (entry != kNoEntry) return parse_printer_entry(entry);
    DefaultPrinterState& state = printer_state();
    if (!state.queue_read) {
        state.queue = system.default_print_queue();
        state.queue_read = true;
    }
    // The name also serves as the port, and a port in an entry ends at a comma or blank, so a name
    // holding either is turned down.
    if (state.queue.empty() || state.queue.find_first_of(", ") != std::string::npos) return std::nullopt;
    return PrinterSpec{state.queue, "CUPS", state.queue};
}

bool write_printer_entry(std::string_view entry) {
    const std::filesystem::path path = layer_settings_file();
    std::vector<std::string> lines = lines_of(read_file(path));
    const std::string value = std::string(kKey) + "=" + std::string(entry.substr(0, kEntryLimit));
    bool in_section = false, written = false;
    // Where a new key line goes if none is replaced: the index of the line after the section. For
    // "[windows]", "a=1", "[x]" it becomes 2, just before "[x]".
    std::size_t section_end = lines.size();
    bool section_found = false;
    for (std::size_t i = 0; i < lines.size() && !written; ++i) {
        if (const auto section = section_of(lines[i])) {
            if (in_section) section_end = i;
            in_section = same_word(*section, kSection);
            if (in_section) {
                section_found = true;
                // Until another section line follows, the section runs to the end of the file.
                section_end = lines.size();
            }
            continue;
        }
        if (in_section) {
            if (const auto kv = key_of(lines[i]); kv && same_word(kv->first, kKey)) {
                lines[i] = value;
                written = true;
            }
        }
    }
    if (!written) {
        if (!section_found) {
            lines.emplace_back(kSectionLine);
            section_end = lines.size();
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(section_end), value);
    }
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    // The new text goes to a neighbouring file and is renamed over the old one, so a failed write
    // leaves the existing settings as they were.
    const std::filesystem::path temporary = path.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        for (const std::string& line : lines) out << line << '\n';
        // Flushing before the check brings out errors of buffered output; the scope then closes
        // the file ahead of the rename.
        out.flush();
        if (!out) return false;
    }
    std::filesystem::rename(temporary, path, error);
    return !error;
}

void reset_default_printer() { printer_state() = DefaultPrinterState{}; }

}  // namespace window_layer
