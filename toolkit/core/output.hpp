// toolkit/core/output.hpp
//
// How the toolkit's own modules issue a text on an output channel (100 information,
// 101 warning, 102 error, 110 question, 200 echo). The toolkit's message output queue
// binds itself here; until it does, the text goes line by line through the message
// bridge of the common services (whose own queue copies it to the message log, which
// is what the line-mode user reads).
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

namespace toolkit {

enum : std::int32_t {
    kChannelInformation = 100,
    kChannelWarning = 101,
    kChannelError = 102,
    kChannelQuestion = 110,
    kChannelEcho = 200,
};

// The output queue's side: queue a piece, then issue the queue on a channel.
struct MessageOutput {
    std::function<void(std::string_view text)> queue;
    std::function<std::int32_t(std::int32_t channel)> issue;
};

void bind_message_output(MessageOutput output);
void unbind_message_output();

// Queues the text and issues it at once on the channel.
void issue_message(std::int32_t channel, std::string_view text);

}  // namespace toolkit
