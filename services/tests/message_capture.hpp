// services/tests/message_capture.hpp
//
// Test support of the message module: a capture of the rendered lines and their classes
// through the message bridge (shared with the tests of the modules above), and a
// fixture with the message bridge bound to that capture of the
// rendered lines and their classes, and the standard output unit re-bound to a file
// in a fresh temporary folder so that misuse frames, wind-up records and log copies
// can be read back.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/recio/record_io.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"

namespace services_test {

// One shown message: its class (kind) and its lines without trailing blanks.
struct Shown {
    std::int32_t kind = 0;
    std::vector<std::string> lines;
};

// Binds the message bridge to a capture: a queued line waits in pending until the
// message is shown, then the message goes to shown with its class. Kinds below -1 are
// answered unchanged, as the module's own queue does.
inline void bind_message_capture(std::vector<Shown>& shown, std::vector<std::string>& pending) {
    services::MessageBridge bridge;
    bridge.show = [&shown, &pending](std::int32_t kind, std::int32_t, std::string_view text) -> std::int32_t {
        if (kind < -1) return kind;
        if (kind == -1) {
            pending.push_back(services::queued_line_text(text));
            return -1;
        }
        shown.push_back(Shown{kind, pending});
        pending.clear();
        return -1;
    };
    services::bind_message_bridge(bridge);
}

// Every captured line in order: those of the shown messages, then those still queued.
inline std::vector<std::string> captured_lines(const std::vector<Shown>& shown,
                                               const std::vector<std::string>& pending) {
    std::vector<std::string> lines;
    for (const Shown& message : shown) lines.insert(lines.end(), message.lines.begin(), message.lines.end());
    lines.insert(lines.end(), pending.begin(), pending.end());
    return lines;
}

class MessageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::close_all_units();
        services::reset_message_module();
        static int counter = 0;
        dir_ = std::filesystem::path(::testing::TempDir()) /
               ("tarvik_messages_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::create_directories(dir_);
        platform::OpenSpec spec;
        spec.name = (dir_ / "unit6.txt").string();
        spec.status = platform::FileStatus::kReplace;
        ASSERT_EQ(platform::open_unit(6, spec), 0);
        if (bind_capture_) bind_capture();
        if (initialise_) {
            TALVUN(6, 5, 2);
            MSGDSU(2);
        }
    }

    void TearDown() override {
        services::unbind_message_bridge();
        platform::close_all_units();
        services::reset_message_module();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    void bind_capture() { bind_message_capture(shown_, pending_); }

    // The records written to unit 6 so far (the unit stays open when it still is).
    std::vector<std::string> unit6() {
        platform::flush_unit(6);
        std::vector<std::string> lines;
        std::ifstream in(dir_ / "unit6.txt");
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    // Whether some record of unit 6 equals the text.
    bool unit6_has(std::string_view text) {
        for (const std::string& line : unit6()) {
            if (line == text) return true;
        }
        return false;
    }

    std::filesystem::path dir_;
    std::vector<Shown> shown_;
    std::vector<std::string> pending_;
    bool bind_capture_ = true;
    bool initialise_ = true;
};

}  // namespace services_test
