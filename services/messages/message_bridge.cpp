// services/messages/message_bridge.cpp
//
// The message bridges and the built-in queue used while no toolkit queue is bound.
#include "services/messages/message_bridge.hpp"

#include <utility>

#include "services/messages/message_internal.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"

namespace services {
namespace {

struct BridgeState {
    MessageBridge bound;
    std::string queued;  // lines of the built-in queue, each ended by "\n"
};

BridgeState& bridge() {
    static BridgeState state;
    return state;
}

// A thread's own hooks (ThreadMessages), used in place of the binding.
thread_local const MessageBridge* t_hooks = nullptr;

// Shows the built-in queue: the text goes to the message log unit.
void show_builtin() {
    BridgeState& s = bridge();
    std::string text;
    text.swap(s.queued);
    if (!text.empty()) MSGLOG(text);
}

}  // namespace

void set_thread_bridge(const MessageBridge* hooks) { t_hooks = hooks; }

void bind_message_bridge(MessageBridge b) {
    bridge().bound = std::move(b);
    bridge().queued.clear();
}

void unbind_message_bridge() {
    bridge().bound = MessageBridge{};
    bridge().queued.clear();
}

MessageBridge bound_message_bridge() { return bridge().bound; }

std::string queued_line_text(std::string_view text) { return std::string(trim_trailing_white(text)); }

}  // namespace services

std::int32_t UxMsgShowF(std::int32_t kind, std::int32_t mode, std::string_view text) {
    if (const services::MessageBridge* h = services::t_hooks; h != nullptr && h->show) return h->show(kind, mode, text);
    auto& s = services::bridge();
    if (s.bound.show) return s.bound.show(kind, mode, text);
    if (kind < -1) return kind;
    if (kind == -1) {
        s.queued += services::queued_line_text(text);
        s.queued += '\n';
        return -1;
    }
    services::show_builtin();
    return -1;
}

void UxMsgQueueF(std::int32_t flag, std::string_view text) {
    if (const services::MessageBridge* h = services::t_hooks; h != nullptr && h->queue) {
        h->queue(flag, text);
        return;
    }
    auto& s = services::bridge();
    if (s.bound.queue) {
        s.bound.queue(flag, text);
        return;
    }
    if (flag < 0) return;
    if (flag == 0) {
        s.queued += services::queued_line_text(text);
        s.queued += '\n';
        return;
    }
    services::show_builtin();
}
