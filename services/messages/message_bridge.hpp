// services/messages/message_bridge.hpp
//
// The message bridges: the two routines through which the numeric code hands message
// lines to the toolkit's message-line queue (UxMsgShowF, UxMsgQueueF). The toolkit
// lies above the common services, so it binds its queue here at start-up with
// services::bind_message_bridge; tests bind their own hooks to capture the rendered
// lines and classes.
//
// Without a bound bridge the module keeps a small queue of its own: queued lines are
// collected and, when shown, copied to the message log unit (MSGLOG), which is what
// the user of the line mode reads. A bound queue does the same copy itself: after it
// has shown a message it calls MSGLOG with the whole shown text (lines separated by
// newline characters).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Kind -1 queues the text as one line (trailing white space and NULs removed);
// a kind below -1 does nothing and is returned; any other kind shows the queued lines
// on that channel (0/1/2 information/warning/error, 100/101/102/110 with a message
// box) with the answer mode in force, and returns the previous answer mode.
std::int32_t UxMsgShowF(std::int32_t kind, std::int32_t mode, std::string_view text);

// Flag below 0: nothing; 0: queue the text as one line; above 0: show the queued lines
// as information without a box.
void UxMsgQueueF(std::int32_t flag, std::string_view text);

namespace services {

// The toolkit's side of the bridge. An empty hook falls back to the built-in queue.
struct MessageBridge {
    std::function<std::int32_t(std::int32_t kind, std::int32_t mode, std::string_view text)> show;
    std::function<void(std::int32_t flag, std::string_view text)> queue;
};

// Binds the toolkit's queue (or a test's capture); replaces any earlier binding.
void bind_message_bridge(MessageBridge bridge);

// Removes the binding: the built-in queue is used again (and emptied).
void unbind_message_bridge();

// The binding in force (empty hooks while the built-in queue is used), so that a
// caller may bind its own hooks for a while and put the earlier binding back.
MessageBridge bound_message_bridge();

// The line as the queue keeps it: trailing white space and NUL characters removed.
std::string queued_line_text(std::string_view text);

}  // namespace services
