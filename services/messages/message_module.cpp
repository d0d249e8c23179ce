// services/messages/message_module.cpp
//
// The message module: its one buffer, the star levels and thresholds, building and
// issuing messages, the log copy and the misuse report.
#include "services/messages/message_module.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/edits/fortran_edits.hpp"
#include "platform/recio/record_io.hpp"
#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_internal.hpp"
#include "services/utility/numeric_utilities.hpp"
#include "services/utility/text_trim.hpp"

namespace services {
namespace {

// The never-initialised state: buffer lines and status names blank.
MsgBuffer fresh_buffer() {
    // Messages are built line by line in a buffer of at most 24 lines and handed on as a whole.
    // TALVUN must run first: it sets the star levels and marks the buffer initialised, which
    // MSGPUT, MSGADD and MSGINT check. MSGUSE turns a severity into a level, drops the message if
    // that level is switched off, or else queues the starred lines through UxMsgShowF, shows them
    // and empties the buffer. The routines find their buffer through msg_buffer(), which gives a
    // thread its own while a ThreadMessages object is bound. Misuse is reported by MSGERR,
    // straight to the fatal report unit.
    MsgBuffer b;
    for (auto& line : b.lines) line.fill(' ');
    b.status.module_name.fill(' ');
    b.status.routine_name.fill(' ');
    return b;
}

MsgBuffer& state() {
    static MsgBuffer buffer = fresh_buffer();
    return buffer;
}

// The buffer of the calling thread while a ThreadMessages binding holds one.
thread_local MsgBuffer* t_buffer = nullptr;

std::string_view line_view(const MsgBuffer& b, std::int32_t index) {
    const auto& line = b.lines[static_cast<std::size_t>(index)];
    return std::string_view(line.data(), line.size());
}

// Sets line (0-based) to the text, blank-padded to 80 characters.
void set_line(MsgBuffer& b, std::int32_t index, std::string_view text) {
    copy_padded(b.lines[static_cast<std::size_t>(index)], text);
}

// The end of the piece of a long text that starts at AT and takes at most ROOM
// characters.
std::size_t continuation_piece(std::string_view text, std::size_t at, std::size_t room) {
    // With "AB CD EF" and room 7 the seventh character is "E", so the cut moves back to 6 and the
    // piece is "AB CD ". The result is past AT whenever text and room remain, which lets the loop
    // in MSGPUT advance.
    const std::size_t end = std::min(text.size(), at + room);
    if (end == text.size()) return end;
    // After the last blank that fits, so that the blank stays with its piece and the
    // pieces joined again give the text; a piece without a blank is cut where it is full.
    for (std::size_t k = end; k > at; --k)
        if (text[k - 1] == ' ') return k;
    return end;
}

// Takes the next line of the buffer and fills it; false when all 24 are in use.
bool add_line(MsgBuffer& b, std::string_view text) {
    if (b.line_count >= MsgBuffer::kMaxLines) return false;
    set_line(b, b.line_count, text);
    ++b.line_count;
    return true;
}

}  // namespace

MsgBuffer& msg_buffer() { return t_buffer != nullptr ? *t_buffer : state(); }

// Resets the shared buffer only; a buffer bound by ThreadMessages keeps its state. TALVUN has to
// run again before lines can be built.
void reset_message_module() {
    state() = fresh_buffer();
    reset_standard_units();
}

// Copies everything but the lines, including the initialised mark, so a ThreadMessages object made
// from the result needs no TALVUN of its own if the source had one.
MsgBuffer message_settings() {
    MsgBuffer b = msg_buffer();
    for (auto& line : b.lines) line.fill(' ');
    b.line_count = 0;
    b.search_position = 1;
    return b;
}

// The thread-local pointers lead into this object, so it must stay in place while bound and be
// destroyed on the thread that created it.
ThreadMessages::ThreadMessages(const MsgBuffer& settings, MessageBridge hooks)
    : buffer_(settings), hooks_(std::make_unique<MessageBridge>(std::move(hooks))), previous_buffer_(t_buffer) {
    t_buffer = &buffer_;
    set_thread_bridge(hooks_.get());
}

ThreadMessages::~ThreadMessages() {
    t_buffer = previous_buffer_;
    set_thread_bridge(nullptr);
}

// The first call only sets report_disarmed; the second writes the report, clears the flag and
// returns instead of stopping the program. No other MSGERR call may come between them, or it would
// use up the flag.
void report_nonfatal(std::string_view routine, std::string_view text, std::int32_t value) {
    MSGERR("NO ABORT", " ", 0);
    MSGERR(routine, text, value);
}

void empty_buffer() {
    MsgBuffer& b = msg_buffer();
    b.line_count = 0;
    b.search_position = 1;
}

}  // namespace services

using services::msg_buffer;
using services::report_nonfatal;

// MSTARU is settled before NSTARS is compared with it: 12 becomes 10, and an NSTARS of 5 is then
// raised to 10. MSGUSE relies on NSTARS not being below a level when it aligns the lines.
void TALVUN(std::int32_t log_unit, std::int32_t nstars, std::int32_t mstaru) {
    if (mstaru > 10) {
        report_nonfatal("TALVUN", "MSTARU TOO LARGE. MAX VALUE USED:", 10);
        mstaru = 10;
    }
    // A negative highest level would leave no level at all; level 0 is the least.
    if (mstaru < 0) mstaru = 0;
    if (nstars < mstaru) {
        report_nonfatal("TALVUN", "NSTARS AND MSTARU INCOMPATIBLE. USING NSTARS:", mstaru);
        nstars = mstaru;
    }
    MsgBuffer& b = msg_buffer();
    b.log_unit = log_unit;
    b.nstars = nstars;
    b.mstaru = mstaru;
    b.line_count = 0;
    b.search_position = 1;
    b.lstaru = 0;
    b.level_switches.fill(0);
    // Forgetting the earlier check makes MSGLOG ask again whether the unit, which may be a new
    // one, is open.
    b.log_unit_checked = false;
    b.log_unit_open = false;
    // With these thresholds levels 0 and 1 are information, 2 and 3 warnings, and 4 upwards
    // errors.
    MSGSEV(4, 2);
    MSGICK(0);
}

// Sets the level MSGUSE takes for severities -1 and 99, and after an illegal severity. With MSTARU
// 5 a value of 8 is reported and 5 is stored.
void MSGDSU(std::int32_t lstaru) {
    MsgBuffer& b = msg_buffer();
    std::int32_t used = std::clamp(lstaru, 0, b.mstaru);
    if (used != lstaru) report_nonfatal("MSGDSU", "ILLEGAL VALUE OF LSTARU. USING:", used);
    b.lstaru = used;
}

// The switches are counters, so OFF calls nest: after two OFF calls for level 3, levels 0 to 3
// stay silent until two ON calls have been made. An illegal level is only reported, but an unknown
// option runs the fatal stop.
void MSGLVL(std::string_view option, std::int32_t level) {
    MsgBuffer& b = msg_buffer();
    const std::string_view word = services::trim_trailing(option);
    const bool on = word == "ON";
    const bool off = word == "OFF";
    if ((on || off) && (level < 0 || level > 10)) {
        report_nonfatal("MSGLVL", "ILLEGAL VALUE OF LEVEL =", level);
        return;
    }
    if (off) {
        for (std::int32_t i = 0; i <= level; ++i) ++b.level_switches[static_cast<std::size_t>(i)];
    } else if (on) {
        for (std::int32_t i = 0; i <= level; ++i) {
            auto& sw = b.level_switches[static_cast<std::size_t>(i)];
            if (sw <= 0) {
                report_nonfatal("MSGLVL", "ILLEGAL \"ON: CALL. LEVEL=", level);
                return;
            }
            --sw;
        }
    } else if (word == "RESET") {
        // Levels above MSTARU need no reset here, since MSGUSE never selects one.
        for (std::int32_t i = 0; i <= b.mstaru && i <= 10; ++i) b.level_switches[static_cast<std::size_t>(i)] = 0;
    } else {
        std::string text = "ILLEGAL VALUE OF OPTION = ";
        text.append(option);
        if (text.size() > 79) text.resize(79);
        MSGERR("MSGLVL", text, 0);
    }
}

// MSGUSE tests the error threshold first, so the warning threshold must lie below it for a warning
// to be possible. A refused pair leaves both old values in force.
void MSGSEV(std::int32_t ierr, std::int32_t iwar) {
    if (iwar >= ierr) {
        report_nonfatal("MSGSEV", "CALL IGNORED: IWAR MUST BE < IERR. IERR:", ierr);
        return;
    }
    MsgBuffer& b = msg_buffer();
    b.error_threshold = ierr;
    b.warning_threshold = iwar;
}

// Flag 0 sets the mark; other values test it. A failed test calls MSGERR without "NO ABORT" and so
// normally ends the program.
void MSGICK(std::int32_t flag) {
    MsgBuffer& b = msg_buffer();
    if (flag == 0) {
        b.initialised = true;
    } else if (!b.initialised) {
        MSGERR("MSGICK", "TALVUN HAS NOT BEEN INITIALISED", 0);
    }
}

void MSGPUT(std::string_view text) {
    MSGICK(1);
    MsgBuffer& b = msg_buffer();
    // A full buffer is reported with its contents and then cleared, so the new text becomes the
    // first line.
    if (b.line_count >= MsgBuffer::kMaxLines) {
        report_nonfatal("MSGPUT", "CLEARING BUFFER: TOO MANY LINES IN BUFFER:", b.line_count);
        services::empty_buffer();
    }
    const std::string_view t = services::trim_trailing(text);
    if (t.size() <= 80) {
        services::add_line(b, t);
        return;
    }
    // Longer texts continue on lines marked with ampersands: the first piece of at
    // most 78 characters, middle pieces of at most 76, the last of at most 78.
    std::size_t at = services::continuation_piece(t, 0, 78);
    // A text of 200 characters without blanks gives pieces of 78, 76 and 46; with their marks the
    // lines are 80, 80 and 48 long, within the 80 columns.
    services::add_line(b, std::string(t.substr(0, at)) + " &");
    while (t.size() - at > 78) {
        const std::size_t end = services::continuation_piece(t, at, 76);
        // When the buffer fills up in the middle of a text, the rest of that text is not stored.
        if (!services::add_line(b, "& " + std::string(t.substr(at, end - at)) + " &")) return;
        at = end;
    }
    services::add_line(b, "& " + std::string(t.substr(at)));
}

void MSGADD(std::int32_t nblanks, std::string_view text) {
    MSGICK(1);
    MsgBuffer& b = msg_buffer();
    std::int32_t current_end = 0;
    if (b.line_count == 0) {
        services::add_line(b, "");
    } else {
        current_end = services::trimmed_length(services::line_view(b, b.line_count - 1));
    }
    const std::string_view t = services::trim_trailing(text);
    const auto n = static_cast<std::int32_t>(t.size());
    if (n == 0) return;
    // The clamp also keeps the sum from overflowing for a huge blank count. With the line ending
    // in column 3 and one blank, the text starts in column 5.
    const std::int32_t start = current_end + std::clamp(nblanks, 0, 1000) + 1;  // column of the text
    const std::int32_t usable = 78 - b.nstars;
    auto& line = b.lines[static_cast<std::size_t>(b.line_count - 1)];
    auto write_at = [&](std::string_view chunk) {
        std::fill(line.begin() + current_end, line.end(), ' ');
        std::copy(chunk.begin(), chunk.end(), line.begin() + (start - 1));
    };
    if (start + n - 1 <= usable) {
        write_at(t);
        return;
    }
    // With room for 10 characters, "LOAD CASE NUMBER" leaves "LOAD CASE " on this line and starts
    // a new one with "NUMBER". Without a blank in the part that fits, the whole text moves to a
    // new line and the requested blanks are dropped.
    const std::int32_t room = usable - start + 1;
    if (room > 0) {
        const std::string_view head = t.substr(0, static_cast<std::size_t>(std::min(room, n)));
        const std::size_t blank_at = head.rfind(' ');
        if (blank_at != std::string_view::npos) {
            write_at(t.substr(0, blank_at + 1));
            MSGPUT(t.substr(blank_at + 1));
            return;
        }
    }
    MSGPUT(t);
}

void MSGINT(std::int32_t nblanks, std::int32_t value) {
    MSGICK(1);
    // The number is edited into a wide field and taken from its first non-blank, so only nblanks
    // sets the gap before it.
    const std::string digits = platform::edit_i(value, 20);
    const std::int32_t first = FSTNBL(digits);
    MSGADD(nblanks, first > 0 ? std::string_view(digits).substr(static_cast<std::size_t>(first - 1))
                              : std::string_view(digits));
}

void MSGCLR() { services::empty_buffer(); }

// Severities 0 to 98 are levels, 100 upwards are levels plus 100 shown with a message box, and -1
// and 99 take the default level without and with a box. With thresholds 4 and 2, severity 3 gives
// kind 1 and 104 gives kind 102, provided MSTARU is at least 4.
void MSGUSE(std::int32_t isev) {
    MsgBuffer& b = msg_buffer();
    const bool plain = isev == -100;
    std::int32_t level = 0;
    if (plain) {
        level = 0;
    } else if (isev == -1 || isev == 99) {
        level = b.lstaru;
    } else if (isev >= 0 && isev <= 98) {
        level = isev;
    } else if (isev >= 100) {
        level = isev - 100;
    } else {
        report_nonfatal("MSGUSE", "ILLEGAL VALUE OF ISEV=", isev);
        level = b.lstaru;
    }
    // Levels above MSTARU are lowered to it, and the inner clamp keeps the index within the
    // switches 0 to 10.
    level = std::clamp(level, 0, std::clamp(b.mstaru, 0, 10));
    if (b.level_switches[static_cast<std::size_t>(level)] > 0) {
        services::empty_buffer();
        return;
    }
    if (b.line_count == 0) return;
    b.search_position = level;
    for (std::int32_t i = 0; i < b.line_count; ++i) {
        std::string rendered;
        if (i == 0) {
            // With NSTARS 5 and level 2 this gives three blanks, two stars and a blank; later
            // lines get six blanks, so all texts start in column 7.
            rendered.assign(static_cast<std::size_t>(std::max(b.nstars - level, 0)), ' ');
            rendered.append(static_cast<std::size_t>(level), '*');
            rendered.push_back(' ');
        } else {
            rendered.assign(static_cast<std::size_t>(b.nstars + 1), ' ');
        }
        rendered.append(services::trim_keep_first(services::line_view(b, i)));
        rendered.resize(100, ' ');
        UxMsgShowF(-1, -1, rendered);
    }
    std::int32_t kind = 0;
    if (plain) {
        kind = 110;
    } else if (level >= b.error_threshold) {
        kind = 2;
    } else if (level >= b.warning_threshold) {
        kind = 1;
    }
    if (isev >= 99) kind += 100;
    UxMsgShowF(kind, -1, " ");
    services::empty_buffer();
}

// Mode 0 shows every message with a box, 1 only warnings and errors, 2 only errors, and 3 none; -1
// discards the buffered lines. The status is cleared in each case, so it serves for one message.
void MSGSTA(std::int32_t mode) {
    MsgBuffer& b = msg_buffer();
    if (mode == -1) {
        services::empty_buffer();
    } else {
        std::int32_t isev = 0;
        if (b.status.severity == 2) {
            isev = mode >= 3 ? b.error_threshold : b.error_threshold + 100;
        } else if (b.status.severity == 1) {
            isev = mode >= 2 ? b.warning_threshold : b.warning_threshold + 100;
        } else {
            isev = mode == 0 ? 100 : 0;
        }
        MSGUSE(isev);
    }
    b.status.code = 0;
    b.status.severity = 0;
    b.status.module_name.fill(' ');
    b.status.routine_name.fill(' ');
}

void MSGLOG(std::string_view text) {
    MsgBuffer& b = msg_buffer();
    if (b.log_unit <= 0) return;
    // The answer is kept until the next TALVUN, so a unit opened after the first check is not
    // noticed before then.
    if (!b.log_unit_checked) {
        b.log_unit_open = platform::unit_is_open(b.log_unit);
        b.log_unit_checked = true;
    }
    if (!b.log_unit_open) return;
    std::string_view rest = services::trim_trailing(text);
    while (!rest.empty()) {
        const std::size_t nl = rest.find('\n');
        const std::string_view chunk = rest.substr(0, nl);
        // Each record begins with a blank, and an empty line becomes two blanks: "A\n\nB" is
        // written as three records.
        std::string record(chunk.empty() ? 2 : 1, ' ');
        record.append(chunk);
        platform::write_line(b.log_unit, record);
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
}

// Lists the buffered lines without emptying the buffer, so a caller that continues after a
// disarmed report still has its message.
void MSGERR(std::string_view routine, std::string_view text, std::int32_t value) {
    MsgBuffer& b = msg_buffer();
    if (services::trim_trailing(routine) == "NO ABORT") {
        b.report_disarmed = true;
        return;
    }
    const std::int32_t unit = services::fatal_report_unit();
    platform::write_line(unit, "***** ILLEGAL USE OF \"TALVUN\" MODULE *****");
    platform::write_line(unit, "      SUBROUTINE: " + std::string(routine));
    platform::write_line(unit, "      " + std::string(text) + " " + platform::edit_i(value, 8));
    if (b.line_count == 0) {
        platform::write_line(unit, "      MESSAGE BUFFER IS EMPTY.");
    } else {
        platform::write_line(unit, "      CONTENTS OF MESSAGE BUFFER:");
        for (std::int32_t i = 0; i < b.line_count; ++i) {
            const std::string_view line = services::trim_trailing(services::line_view(b, i));
            platform::write_line(unit, line.empty() ? std::string(" ") : "      " + std::string(line));
        }
    }
    platform::write_line(unit, " ");
    if (b.report_disarmed) {
        b.report_disarmed = false;
        return;
    }
    services::fatal_stop_sequence();
}
