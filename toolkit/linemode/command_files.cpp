// toolkit/linemode/command_files.cpp
//
// Opening, reading, nesting and closing command input files.
#include "toolkit/linemode/command_files.hpp"

#include "toolkit/core/command_status.hpp"
#include "toolkit/core/output.hpp"
#include "toolkit/core/strings.hpp"
#include "toolkit/core/text_format.hpp"
#include "toolkit/linemode/command_handling.hpp"
#include "toolkit/linemode/output_queue.hpp"
#include "toolkit/linemode/start_dialog.hpp"

namespace linemode {

// Feeds command files line by line into the same reader that handles typed input. UxCmdFileRead
// takes a file name and line count from its token, opens or restarts the file on a shared stack,
// then loops over next_file_line, an echo and UxTtyReadLine. A line can itself start another file,
// so UxCmdFileRead may be entered again from its own loop; the stack, the line limit and the
// reading flag are therefore shared state that can change during any line.
CommandFileState& command_file_state() {
    static CommandFileState s;
    return s;
}

void reset_command_files() {
    auto& s = command_file_state();
    // The files are closed first, because assigning a fresh state drops the FILE pointers without
    // closing them.
    for (auto& f : s.stack)
        if (f.file) std::fclose(f.file);
    s = CommandFileState{};
}

// The result tells whether any character was read, not whether the line has text: an empty line
// gives true with an empty string, and a last line without a newline still counts. A trailing
// carriage return is removed.
bool read_whole_line(std::FILE* file, std::string& line) {
    line.clear();
    if (!file) return false;
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n') break;
        line += static_cast<char>(c);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

bool next_file_line(CommandFile& f, std::string& line) {
    if (f.unread) {
        line = std::move(*f.unread);
        f.unread.reset();
    } else if (!read_whole_line(f.file, line)) {
        return false;
    }
    // Counted for a put-back line as well, which balances the decrement in put_back_line: reading
    // moves 5 to 6, putting back returns it to 5, reading again gives 6.
    ++f.line_number;
    return true;
}

// There is room for one line only; a second call before the next read replaces the first line.
void put_back_line(CommandFile& f, std::string line) {
    f.unread = std::move(line);
    --f.line_number;
}

void show_command_files() {
    auto& s = command_file_state();
    if (s.stack.empty()) {
        issue(toolkit::kChannelInformation, "No input file is open.\n");
        return;
    }
    std::string text;
    const auto& inner = s.stack.back();
    text += "Reading command input from " + inner.name +
            toolkit::format_text(" at line %d\n", static_cast<int>(inner.line_number));
    for (std::size_t k = s.stack.size() - 1; k > 0; --k) {
        const auto& f = s.stack[k - 1];
        text += "Opened from " + f.name + toolkit::format_text(" at line %d\n", static_cast<int>(f.line_number - 1));
    }
    issue(toolkit::kChannelInformation, text);
}

void close_innermost_file() {
    auto& s = command_file_state();
    if (s.stack.empty()) {
        issue(toolkit::kChannelInformation, "Cannot close a command input file. No file is open.\n");
        return;
    }
    issue(toolkit::kChannelInformation, "Closing input file: " + s.stack.back().name + "\n");
    if (s.stack.back().file) std::fclose(s.stack.back().file);
    s.stack.pop_back();
}

}  // namespace linemode

std::int32_t UxCmdFileRead(const UxTtyToken& token) {
    using namespace linemode;
    auto& s = command_file_state();
    auto& ls = line_state();
    // Remembers whether this call is nested inside another reading, so the flag can be put back at
    // the end.
    const bool already_reading = ls.reading_file;
    std::size_t rest = 0;
    UxTtyToken t = UxTtyTokenize(token.value, rest);
    bool named = false;
    if (t.kind == kTokQuoted || t.kind == kTokName || t.kind == kTokWord || t.kind == kTokReal) {
        named = true;
        std::string name = t.kind == kTokQuoted ? t.value : t.typed;
        // Added before the search of the stack, since open files are stored and compared under the
        // completed name.
        if (UxExtensionPos(name) < 0) name += journal_extension();
        long found = -1;
        for (std::size_t k = 0; k < s.stack.size(); ++k)
            if (s.stack[k].name == name) found = static_cast<long>(k);
        // A file that asks for itself while it is being read would restart without end:
        // that is refused like any other recursive reading. Asked for from outside
        // (typed, or after its reading stopped), the innermost file starts again.
        if (found >= 0 && static_cast<std::size_t>(found) + 1 == s.stack.size() && !already_reading) {
            auto& f = s.stack.back();
            std::rewind(f.file);
            f.line_number = 1;
            // A line still held back would otherwise come out ahead of the first line of the
            // rewound file.
            f.unread.reset();
            f.opened_now = true;
            issue(toolkit::kChannelInformation, "Reading from start of file: " + name + "\n");
        } else if (found >= 0) {
            issue(toolkit::kChannelWarning, name + "  is already in use as an input file\n" +
                                                "It is not possible to read recursively " + "from the same file.\n");
            return 3;
        } else {
            std::FILE* file = std::fopen(name.c_str(), "r");
            if (!file) {
                issue(toolkit::kChannelWarning, "Cannot open file: " + name + "\n");
                return 3;
            }
            issue(toolkit::kChannelInformation, "Reading from file: " + name + "\n");
            s.stack.push_back(CommandFile{name, file, 1, true, std::nullopt});
        }
        t = UxTtyTokenize(token.value, rest);
    }
    if (t.kind != kTokEndOfLine) {
        if (t.kind != kTokInteger) {
            issue(toolkit::kChannelWarning, "Cannot understand input:   " + t.typed + "\n" +
                                                "Please use HELP COMMAND-INPUT-FILE to get more" + " information.\n");
            return 3;
        }
        if (t.int_value < 1) {
            issue(toolkit::kChannelWarning,
                  std::string("Please specify a positive number of lines ") + "to read.\n");
            return 3;
        }
        s.lines_to_read = t.int_value;
    }
    // A bare "@" inside a running file asks for nothing new, as the outer loop is already reading.
    if (!named && t.kind == kTokEndOfLine && already_reading) return 5;
    if (s.stack.empty()) {
        issue(toolkit::kChannelWarning, "No input file is open.\n");
        s.lines_to_read = 0;
        return 5;
    }
    ls.reading_file = true;
    std::int32_t read = 0;
    std::string line;
    // Handling a line may clear reading_file, set abort or close files, so all of these are tested
    // again before the next read. A limit of 0 means no limit.
    while (!ls.abort && (s.lines_to_read == 0 || read < s.lines_to_read) && ls.reading_file &&
           !UxInterruptPending() && !s.stack.empty()) {
        // Fetched anew each round: a line that opens or closes a file changes the vector, and an
        // older reference could dangle.
        auto& f = s.stack.back();
        if (next_file_line(f, line)) {
            issue(toolkit::kChannelEcho, line + "\n");
            // A nested "@" line runs its file to the end inside; reading goes on here
            // unless it was stopped.
            (void)UxTtyReadLine(line);
            ++read;
            continue;
        }
        issue(toolkit::kChannelInformation, "Closing input file: " + f.name + "\n");
        std::fclose(f.file);
        s.stack.pop_back();
        // Reading carries on with the enclosing file only if it was opened during the present
        // reading; one left open from before keeps its place.
        if (s.stack.empty() || !s.stack.back().opened_now) break;
    }
    // An interrupt that stopped the reading leaves the rest of the file unread: said
    // once, by the outermost reading, and counted as a failed command, so that a batch
    // run so cut short never ends as a success.
    if (!already_reading && !ls.abort && !s.stack.empty() && UxInterruptPending()) {
        const auto& f = s.stack.back();
        issue(toolkit::kChannelError, "The reading of the command input file " + f.name +
                                          " was interrupted after line " + std::to_string(f.line_number - 1) +
                                          ":\nthe lines after it are not read.\n");
        toolkit::mark_command_failure();
        s.interrupted = true;
    }
    // Restored, not cleared, because a nested call would otherwise end the loop of the reading
    // around it.
    ls.reading_file = already_reading;
    s.lines_to_read = 0;
    // Files still open now count as left over when the next reading starts.
    for (auto& f : s.stack) f.opened_now = false;
    return ls.abort ? 3 : 5;
}
