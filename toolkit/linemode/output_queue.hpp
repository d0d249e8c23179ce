// toolkit/linemode/output_queue.hpp
//
// The toolkit's message output queue: every text the toolkit shows (messages,
// hints, help texts, listings, errors) is collected piece by piece and then issued
// at once on an output channel (100 information, 101 warning, 102 error,
// 110 question, 200 echo of a command-file line). Before message boxes are enabled
// the channel picks standard output or standard error; afterwards the text goes to
// the message-box routine (display hook, no window layer here) and is copied to the
// message log, which is what the line-mode user reads. The layout routines of help
// texts and listings (title and closing lines, sub-headings, indented lines, column
// lists), the print pager and the interrupt flag live here too.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "toolkit/core/strings.hpp"

// Appends a piece to the queue; answers 1.
std::int32_t UxMsgQueueAdd(std::string_view text);
// Appends n newline characters (nothing for n < 1).
void UxMsgQueueNewline(std::int32_t n);
// Issues the queue on the channel; 1 for an empty queue, else the hook's answer (or
// the message level when no hook is installed or the level is below 0).
std::int32_t UxMsgQueueFlush(std::int32_t channel, std::intptr_t owner);
// Issues by a small code: 0 information, 1 warning, 2 error without owner; 100,
// 101, 102, 110 with the current owner window.
std::int32_t UxMsgChannel(std::int32_t code);
void UxMsgQueueClear();
void UxMsgIndented(std::string_view text);
void UxMsgLines(const TextList& list);
void UxMsgColumns(const TextList& list);
// A title line; with an empty text the closing line.
void UxMsgTitleLine(std::string_view text);
void UxMsgSubHeading(std::string_view text);
// The print module's page hook: 1 go on printing, 2 stop.
std::int32_t UxPrintPager();

void UxInterruptBegin(std::string_view text);
void UxInterruptEnd();
std::int32_t UxInterruptPending();
void UxInterruptClear();
void UxInterruptSet();

namespace linemode {

// The queue's state.
struct OutputQueue {
    std::string pieces;                 // the queued text, pieces joined in order
    std::int32_t level = -1;            // message level of the text being issued
    std::function<std::int32_t(std::int32_t level, std::string_view text)> hook;
    bool interrupt = false;
};
OutputQueue& output_queue();
void reset_output_queue();

// Queues the text and issues it on the channel with the firing owner window.
std::int32_t issue(std::int32_t channel, std::string_view text);
// Issues the queue as a message of the numeric code with its level.
std::int32_t issue_with_level(std::int32_t channel, std::int32_t level);

// Binds the queue as the toolkit's message output and as the message and print
// bridges of the common services.
void bind_output_queue();

}  // namespace linemode
