// toolkit/tests/toolkit_fixture.hpp
//
// A clean toolkit for each test: every module reset, the message module set up as
// the program does it, and the toolkit's issued texts and the message module's
// shown lines captured.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "toolkit/core/entry.hpp"
#include "toolkit/core/output.hpp"

class ToolkitTest : public ::testing::Test {
protected:
    void SetUp() override {
        toolkit::reset_toolkit();
        services::reset_message_module();
        TALVUN(0, 5, 2);  // no log copy: the tests read the captured lines
        MSGDSU(2);
        services::MessageBridge bridge;
        bridge.show = [this](std::int32_t kind, std::int32_t, std::string_view text) {
            if (kind == -1) {
                pending_.push_back(services::queued_line_text(text));
            } else if (kind >= 0) {
                for (auto& l : pending_) shown_.emplace_back(kind, l);
                pending_.clear();
            }
            return kind;
        };
        bridge.queue = [](std::int32_t, std::string_view) {};
        services::bind_message_bridge(std::move(bridge));
        toolkit::MessageOutput out;
        out.queue = [this](std::string_view t) { queued_ += std::string(t); };
        out.issue = [this](std::int32_t channel) {
            issued_.emplace_back(channel, queued_);
            queued_.clear();
            return 1;
        };
        toolkit::bind_message_output(std::move(out));
    }

    void TearDown() override {
        toolkit::unbind_message_output();
        services::unbind_message_bridge();
        toolkit::reset_toolkit();
    }

    // Texts the toolkit issued, with their channels.
    std::vector<std::pair<std::int32_t, std::string>> issued_;
    // Lines the message module showed, with their classes.
    std::vector<std::pair<std::int32_t, std::string>> shown_;

    bool shown_contains(const std::string& part) const {
        for (const auto& s : shown_)
            if (s.second.find(part) != std::string::npos) return true;
        return false;
    }

private:
    std::string queued_;
    std::vector<std::string> pending_;
};
