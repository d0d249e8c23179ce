// toolkit/linemode/output_queue.cpp
//
// The output queue, the layout routines, the pager and the interrupt flag.
#include "toolkit/linemode/output_queue.hpp"

#include <cstdio>

#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "platform/sys/stop_signals.hpp"
#include "services/print/print_bridge.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/output.hpp"

namespace linemode {

OutputQueue& output_queue() {
    static OutputQueue q;
    return q;
}

void reset_output_queue() { output_queue() = OutputQueue{}; }

std::int32_t issue(std::int32_t channel, std::string_view text) {
    (void)UxMsgQueueAdd(text);
    return UxMsgQueueFlush(channel, toolkit::firing_state().owner);
}

std::int32_t issue_with_level(std::int32_t channel, std::int32_t level) {
    auto& q = output_queue();
    const std::int32_t previous = q.level;
    q.level = level;
    const std::int32_t answer = UxMsgQueueFlush(channel, toolkit::firing_state().owner);
    q.level = previous;
    return answer;
}

namespace {

// Lines queued through the message bridge by the numeric code, shown together.
std::string& bridge_lines() {
    static std::string lines;
    return lines;
}

// The numeric code's messages reach the journal as comments of this level.
constexpr std::int32_t kNumericMessageLevel = 1;

void add_bridge_line(std::string_view text) {
    auto& lines = bridge_lines();
    lines += services::queued_line_text(text);
    lines += '\n';
}

std::int32_t bridge_show(std::int32_t kind, std::int32_t mode, std::string_view text) {
    (void)mode;
    if (kind < -1) return kind;
    if (kind == -1) {
        add_bridge_line(text);
        return -1;
    }
    std::string shown;
    shown.swap(bridge_lines());
    if (shown.empty()) return -1;
    (void)UxMsgQueueAdd(shown);
    std::int32_t channel = toolkit::kChannelInformation;
    switch (kind % 100) {
        case 1: channel = toolkit::kChannelWarning; break;
        case 2: channel = toolkit::kChannelError; break;
        case 10: channel = kind >= 100 ? toolkit::kChannelQuestion : toolkit::kChannelInformation; break;
        default: break;
    }
    (void)issue_with_level(channel, kNumericMessageLevel);
    return -1;
}

void bridge_queue(std::int32_t flag, std::string_view text) {
    if (flag < 0) return;
    if (flag == 0) {
        add_bridge_line(text);
        return;
    }
    (void)bridge_show(0, -1, " ");
}

}  // namespace

void bind_output_queue() {
    toolkit::MessageOutput out;
    out.queue = [](std::string_view text) { (void)UxMsgQueueAdd(text); };
    out.issue = [](std::int32_t channel) {
        return UxMsgQueueFlush(channel, toolkit::firing_state().owner);
    };
    toolkit::bind_message_output(std::move(out));
    bridge_lines().clear();
    services::MessageBridge bridge;
    bridge.show = bridge_show;
    bridge.queue = bridge_queue;
    services::bind_message_bridge(std::move(bridge));
    services::PrintBridge print;
    // The print module's screen lines go to the print window; line mode has none, and
    // its screen is standard output, page after page as the screen destination lays
    // them out.
    print.screen_line = [](std::string_view line) {
        if (UxPrintWindowBound()) UxMsgLineF(line);
        else services::write_screen_line(line);
    };
    print.pager = [] { return UxPrintPager(); };
    services::bind_print_bridge(std::move(print));
    services::bind_screen_stop([] { return UxPrintWindowStopped(); });
}

}  // namespace linemode

std::int32_t UxMsgQueueAdd(std::string_view text) {
    linemode::output_queue().pieces.append(text);
    return 1;
}

void UxMsgQueueNewline(std::int32_t n) {
    if (n < 1) return;
    linemode::output_queue().pieces.append(static_cast<std::size_t>(n), '\n');
}

std::int32_t UxMsgQueueFlush(std::int32_t channel, std::intptr_t owner) {
    auto& q = linemode::output_queue();
    if (q.pieces.empty()) return 1;
    std::string text;
    text.swap(q.pieces);
    auto& firing = toolkit::firing_state();
    if (firing.noting_missing && (channel == toolkit::kChannelWarning || channel == toolkit::kChannelError))
        ++firing.refusals_said;
    // With message boxes enabled the message-box routine takes the text (display
    // hook; no window layer here) and the message log copy is what the user reads.
    // Before that the channel decides between the standard streams.
    if (UxMsgBox(channel, owner, text) == 0) {
        std::FILE* stream = channel == toolkit::kChannelError ? stderr : stdout;
        std::fflush(stdout);
        std::fwrite(text.data(), 1, text.size(), stream);
        std::fflush(stream);
    } else {
        MSGLOG(text);
    }
    if (q.level >= 0 && q.hook) return q.hook(q.level, text);
    return q.level;
}

std::int32_t UxMsgChannel(std::int32_t code) {
    switch (code) {
        case 0: return UxMsgQueueFlush(toolkit::kChannelInformation, 1);
        case 1: return UxMsgQueueFlush(toolkit::kChannelWarning, 1);
        case 2: return UxMsgQueueFlush(toolkit::kChannelError, 1);
        case 100:
        case 101:
        case 102:
        case 110: return UxMsgQueueFlush(code, toolkit::firing_state().owner);
        default: return UxMsgQueueFlush(toolkit::kChannelInformation, 1);
    }
}

void UxMsgQueueClear() { linemode::output_queue().pieces.clear(); }

void UxMsgIndented(std::string_view text) {
    (void)UxMsgQueueAdd("     ");
    (void)UxMsgQueueAdd(text);
    UxMsgQueueNewline(1);
}

void UxMsgLines(const TextList& list) {
    for (const auto& t : list) UxMsgIndented(t);
}

void UxMsgColumns(const TextList& list) {
    if (list.empty()) return;
    std::size_t width = 0;
    for (const auto& t : list) width = std::max(width, t.size());
    std::size_t columns = (79 - 3 - 5) / (width + 3);
    if (columns < 1) columns = 1;
    std::string line;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const std::size_t column = k % columns;
        if (column == 0) line = "     ";
        else line += "   ";
        line += list[k];
        const bool last = column + 1 == columns || k + 1 == list.size();
        if (!last) line.append(width - list[k].size(), ' ');
        if (last) {
            (void)UxMsgQueueAdd(line);
            UxMsgQueueNewline(1);
        }
    }
}

void UxMsgTitleLine(std::string_view text) {
    if (text.empty()) {
        UxMsgQueueNewline(1);
        (void)UxMsgQueueAdd("     ");
        (void)UxMsgQueueAdd(std::string(70, '-'));
        UxMsgQueueNewline(1);
        return;
    }
    std::string line = "     ";
    const long dashes = (68 - static_cast<long>(text.size())) / 2;
    std::string body;
    if (dashes >= 1) body.append(static_cast<std::size_t>(dashes), '-');
    body += ' ';
    body += text;
    body += ' ';
    if (body.size() < 70) body.append(70 - body.size(), '-');
    line += body;
    (void)UxMsgQueueAdd(line);
    UxMsgQueueNewline(2);
}

void UxMsgSubHeading(std::string_view text) {
    UxMsgQueueNewline(1);
    (void)UxMsgQueueAdd("     ----  ");
    (void)UxMsgQueueAdd(text);
    UxMsgQueueNewline(2);
}

// The print window's Stop (window interface only) stops the printing as a pending
// interrupt does.
std::int32_t UxPrintPager() { return UxPrintWindowStopped() || UxInterruptPending() ? 2 : 1; }

void UxInterruptBegin(std::string_view text) {
    (void)text;  // the interrupt dialog is never shown
    linemode::output_queue().interrupt = false;
}
void UxInterruptEnd() {}
std::int32_t UxInterruptPending() {
    auto& q = linemode::output_queue();
    // The Stop button, and SIGINT or SIGTERM of a line-mode run. A termination stays
    // pending once received: no operation that begins after it (and clears the flag)
    // may run on, whichever poll took its signal first.
    if (UxStopPoll() || platform::take_interrupt_signal() || platform::termination_signal() != 0)
        q.interrupt = true;
    return q.interrupt ? 1 : 0;
}
void UxInterruptClear() { linemode::output_queue().interrupt = false; }
void UxInterruptSet() { linemode::output_queue().interrupt = true; }
