// toolkit/linemode/picked_points.cpp
//
// Picked points read from the command input and picked points kept for the journal.
#include "toolkit/linemode/picked_points.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "toolkit/core/entry.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/output.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit/linemode/command_files.hpp"
#include "toolkit/linemode/command_handling.hpp"
#include "toolkit/linemode/journal.hpp"
#include "toolkit/linemode/output_queue.hpp"
#include "toolkit/linemode/start_dialog.hpp"

namespace linemode {

namespace {

constexpr const char kPrompt[] = "X Y? ";

// The value of a number token as a coordinate takes it.
float value_of(const UxTtyToken& t) {
    return t.kind == kTokInteger ? static_cast<float>(t.int_value) : static_cast<float>(t.real_value);
}

// Whether a line of the command input is one the point request takes: one that begins
// with a number, or with what the request answers itself (".." to cancel, a default
// mark it refuses, a "$" expression), or a blank or comment line it passes over. Any
// other line (a command's words) is not the request's. Only its first word is looked
// at, so that nothing of it (an operating-system command, a missing quote) is done or
// said twice.
bool taken_by_the_request(std::string_view line) {
    std::size_t a = 0;
    while (a < line.size() && (line[a] == ' ' || line[a] == '\t')) ++a;
    std::size_t b = a;
    while (b < line.size() && line[b] != ' ' && line[b] != '\t') ++b;
    const std::string_view word = line.substr(a, b - a);
    if (word.empty() || word.front() == '%' || word.front() == '$' || word.front() == ':' || word.front() == ';')
        return true;
    if (word == ".." || word == "<<<") return true;
    double value = 0;
    return UxReadDouble(word, value);
}

// What next_line found.
enum class Line { kGiven, kNone, kNotTheRequests };

// The next line of the command input for a prompted point: the next line of the
// command file being read (echoed as the reading echoes its lines), else, in line
// mode, the line typed after the prompt. None where no line can be had (the end of
// the file or of the input; the window interface, whose command line is typed later).
// A line that is not the request's is left to the command reader, unread.
Line next_line(std::string& line) {
    LineState& s = line_state();
    CommandFileState& files = command_file_state();
    if (s.reading_file && !files.stack.empty()) {
        CommandFile& f = files.stack.back();
        if (!next_file_line(f, line)) return Line::kNone;
        if (!taken_by_the_request(line)) {
            put_back_line(f, std::move(line));
            return Line::kNotTheRequests;
        }
        issue(toolkit::kChannelEcho, line + "\n");
        return Line::kGiven;
    }
    if (s.reading_file || toolkit::interface_is_window()) return Line::kNone;
    std::optional<std::string> typed = receive(kPrompt);
    if (!typed || *typed == end_of_input_marker()) return Line::kNone;
    if (!taken_by_the_request(*typed)) {
        s.unread_line = std::move(*typed);
        return Line::kNotTheRequests;
    }
    line = std::move(*typed);
    return Line::kGiven;
}

void refuse(const std::string& text) {
    issue(toolkit::kChannelError, text);
}

}  // namespace

std::int32_t read_picked_points(std::int32_t count, std::span<float> xy, bool device_picks) {
    LineState& s = line_state();
    const std::size_t wanted = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)) * 2, xy.size());
    TextList typed;
    std::size_t got = 0;
    while (got < wanted) {
        // Comments between the numbers of prompted lines are passed over.
        while (!s.tokens.empty() && s.tokens.front().kind == kTokComment) s.tokens.pop_front();
        if (s.tokens.empty()) {
            // Nothing given on the line: the device that takes picks is picked on.
            if (got == 0 && device_picks) return kPointsNotGiven;
            std::string line;
            const Line found = device_picks ? Line::kNone : next_line(line);
            if (found == Line::kNotTheRequests) {
                refuse("The next line holds no point: the pick is cancelled, and the line is read as the "
                       "next command.\n");
                return kPointsRefused;
            }
            if (found == Line::kNone) {
                // The window interface's command line has no later line to read: a
                // command that gave no number at all waits for the device (which picks
                // nothing where it takes no picks).
                if (got == 0 && !s.reading_file && toolkit::interface_is_window()) return kPointsNotGiven;
                refuse("The input ended before X and Y of the point were given.\n");
                return kPointsRefused;
            }
            UxTtyExpression(line);
            continue;
        }
        UxTtyToken t = std::move(s.tokens.front());
        s.tokens.pop_front();
        if (t.kind == kTokAbort || t.kind == kTokAbortLoop) return kPointsRefused;
        if (t.kind == kTokDefaultOne || t.kind == kTokDefaults) {
            refuse("A picked point has no default: give X and Y of the point, each from 0 to 1.\n");
            return kPointsRefused;
        }
        if (t.kind != kTokInteger && t.kind != kTokReal) {
            refuse("Input: " + t.typed + " is not a number: give X and Y of the point, each from 0 to 1.\n");
            return kPointsRefused;
        }
        const float v = value_of(t);
        if (!(v >= 0.0f && v <= 1.0f)) {
            refuse("Input: " + t.typed + " is outside 0 to 1: give X and Y of the point, each from 0 to 1.\n");
            return kPointsRefused;
        }
        xy[got++] = v;
        typed.push_back(t.typed);
    }
    TextList& kept = toolkit::firing_state().picked_points;
    kept.insert(kept.end(), typed.begin(), typed.end());
    return kPointsGiven;
}

std::string picked_point_text(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value));
    return text;
}

void record_picked_points(std::span<float> xy) {
    TextList& kept = toolkit::firing_state().picked_points;
    for (float& v : xy) {
        // A point on the window's edge stays within the range the command input takes.
        const std::string text = picked_point_text(std::clamp(v, 0.0f, 1.0f));
        // The value used is the one the journal's text gives when it is read back.
        std::size_t rest = 0;
        const UxTtyToken t = UxTtyTokenize(text, rest);
        if (t.kind == kTokInteger || t.kind == kTokReal) v = value_of(t);
        kept.push_back(text);
    }
}

void journal_picked_points(Item* item) {
    TextList& kept = toolkit::firing_state().picked_points;
    // The numbers follow the command's words on its line, before the messages the
    // command gave while it asked for them.
    std::vector<JournalElement>& elements = journal_state().elements;
    std::size_t at = elements.size();
    while (at > 0 && elements[at - 1].kind == kJnlComment) --at;
    std::vector<JournalElement> points;
    for (const std::string& text : kept) points.push_back(JournalElement{kJnlReal, text, item, false});
    elements.insert(elements.begin() + static_cast<std::ptrdiff_t>(at), points.begin(), points.end());
    kept.clear();
}

}  // namespace linemode
