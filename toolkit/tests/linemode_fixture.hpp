// toolkit/tests/linemode_fixture.hpp
//
// A clean toolkit and line mode for each test, with message boxes enabled so that
// every text the output queue issues is captured (nothing reaches the streams or
// the message log).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "toolkit/core/entry.hpp"
#include "toolkit/core/strings.hpp"
#include "toolkit/linemode/command_handling.hpp"
#include "toolkit/linemode/line_mode.hpp"
#include "toolkit/linemode/output_queue.hpp"
#include "toolkit/linemode/programming.hpp"

class LineModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        toolkit::reset_toolkit();
        linemode::reset_line_mode();
        services::reset_message_module();
        TALVUN(0, 5, 2);
        MSGDSU(2);
        UxMsgBoxInit("tarvik", 1);
        UxMsgBoxHook([this](std::string_view text) { out_ += std::string(text); });
        linemode::install_programming_mode();
    }
    void TearDown() override {
        linemode::reset_line_mode();
        toolkit::reset_toolkit();
        services::unbind_message_bridge();
    }
    // The tokens queued so far, as typed, joined by blanks.
    std::string queued_tokens() {
        std::string s;
        for (const auto& t : linemode::line_state().tokens) {
            if (!s.empty()) s += ' ';
            s += t.typed;
        }
        linemode::line_state().tokens.clear();
        return s;
    }
    std::string take_output() {
        std::string s;
        s.swap(out_);
        return s;
    }
    std::string out_;
};
