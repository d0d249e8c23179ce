// toolkit/core/output.cpp
//
// Issuing toolkit texts: through the bound output queue, or line by line through
// the message bridge.
#include "toolkit/core/output.hpp"

#include <string>

#include "services/messages/message_bridge.hpp"

namespace toolkit {
namespace {
MessageOutput& bound() {
    static MessageOutput output;
    return output;
}
}  // namespace

void bind_message_output(MessageOutput output) { bound() = std::move(output); }
void unbind_message_output() { bound() = MessageOutput{}; }

void issue_message(std::int32_t channel, std::string_view text) {
    auto& out = bound();
    if (out.queue && out.issue) {
        out.queue(text);
        (void)out.issue(channel);
        return;
    }
    // Line by line through the bridge; the bridge's kinds 0, 1, 2 are the classes
    // without a message box.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        (void)UxMsgShowF(-1, -1, text.substr(start, end - start));
        start = end + 1;
    }
    const std::int32_t kind = channel == kChannelError ? 2 : (channel == kChannelWarning ? 1 : 0);
    (void)UxMsgShowF(kind, -1, " ");
}

}  // namespace toolkit
