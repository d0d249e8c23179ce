// fatigue/engine/held_messages.hpp
//
// Messages held for later: the message-bridge calls made while a run's reader is
// ahead of its committer (or while a worker thread checks), issued again in the same
// order when the committer reaches their element or hot spot.
#pragma once
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"

namespace engine {

// The message-bridge calls made while the reader is ahead of the committer, issued
// again in the same order when the committer reaches the element.
class HeldMessages {
public:
    void replay() {
        for (const Call& c : calls_) {
            if (c.show)
                UxMsgShowF(c.code, c.mode, c.text);
            else
                UxMsgQueueF(c.code, c.text);
        }
        calls_.clear();
    }
    void show(std::int32_t kind, std::int32_t mode, std::string_view text) {
        calls_.push_back({true, kind, mode, std::string(text)});
    }
    void queue(std::int32_t flag, std::string_view text) { calls_.push_back({false, flag, 0, std::string(text)}); }
    // Moves the calls held here to the end of to's.
    void move_into(HeldMessages& to) {
        to.calls_.insert(to.calls_.end(), std::make_move_iterator(calls_.begin()), std::make_move_iterator(calls_.end()));
        calls_.clear();
    }

private:
    struct Call {
        bool show;
        std::int32_t code, mode;
        std::string text;
    };
    std::vector<Call> calls_;
};

// Holds the messages issued during its lifetime in held (when held is given).
class HoldMessages {
public:
    explicit HoldMessages(HeldMessages* held) : active_(held != nullptr) {
        if (!active_) return;
        previous_ = services::bound_message_bridge();
        services::MessageBridge b;
        b.show = [held](std::int32_t kind, std::int32_t mode, std::string_view text) {
            held->show(kind, mode, text);
            return std::int32_t{-1};
        };
        b.queue = [held](std::int32_t flag, std::string_view text) { held->queue(flag, text); };
        services::bind_message_bridge(std::move(b));
    }
    ~HoldMessages() {
        if (active_) services::bind_message_bridge(std::move(previous_));
    }
    HoldMessages(const HoldMessages&) = delete;
    HoldMessages& operator=(const HoldMessages&) = delete;

private:
    bool active_;
    services::MessageBridge previous_;
};

// For a worker thread's lifetime: the messages that its own message module issues
// go to the HeldMessages that hold() names (and nowhere while none is named), so
// that the committer issues them in its order. settings: services::message_settings()
// taken on the thread that owns the module.
class WorkerMessages {
public:
    explicit WorkerMessages(const MsgBuffer& settings) : binding_(settings, hooks()) {}
    void hold(HeldMessages* held) { held_ = held; }
    WorkerMessages(const WorkerMessages&) = delete;
    WorkerMessages& operator=(const WorkerMessages&) = delete;

private:
    services::MessageBridge hooks() {
        services::MessageBridge b;
        b.show = [this](std::int32_t kind, std::int32_t mode, std::string_view text) {
            if (held_ != nullptr) held_->show(kind, mode, text);
            return std::int32_t{-1};
        };
        b.queue = [this](std::int32_t flag, std::string_view text) {
            if (held_ != nullptr) held_->queue(flag, text);
        };
        return b;
    }
    HeldMessages* held_ = nullptr;
    services::ThreadMessages binding_;
};

}  // namespace engine
