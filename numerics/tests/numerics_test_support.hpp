// numerics/tests/numerics_test_support.hpp
//
// Test fixture of the numerical library: a clean error state of the special
// functions and the message module bound to a capture, so that a report of SETERR
// can be read back as the records it wrote and the exit status it stopped with.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "numerics/error_package.hpp"
#include "platform/stop/program_stop.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"
#include "services/tests/message_capture.hpp"

namespace numerics_test {

// The outcome of a call that is expected to stop the program.
struct StopOutcome {
    bool stopped = false;
    int exit_code = 0;
    std::vector<std::string> records;  // the records shown, trailing blanks removed
};

class ErrorStateFixture : public ::testing::Test {
protected:
    void SetUp() override {
        services::reset_message_module();
        numerics::reset_special_function_errors();
        services_test::bind_message_capture(shown_, pending_);
        TALVUN(0, 0, 0);
    }

    void TearDown() override {
        services::unbind_message_bridge();
        services::reset_message_module();
        numerics::reset_special_function_errors();
    }

    // Runs the call and reports whether it stopped the program, with what status and
    // after which records.
    StopOutcome run_expecting_stop(const std::function<void()>& call) {
        clear_records();
        StopOutcome outcome;
        try {
            call();
        } catch (const platform::ProgramStop& stop) {
            outcome.stopped = true;
            outcome.exit_code = stop.exit_code();
        }
        outcome.records = records();
        numerics::reset_special_function_errors();
        return outcome;
    }

    // The records shown or queued so far. Plain messages carry one blank in front of
    // each line (no star field); it is removed, as are trailing blanks.
    std::vector<std::string> records() const {
        std::vector<std::string> lines = services_test::captured_lines(shown_, pending_);
        for (std::string& line : lines) {
            if (!line.empty() && line.front() == ' ') line.erase(0, 1);
        }
        return lines;
    }

    void clear_records() {
        shown_.clear();
        pending_.clear();
    }

    std::vector<services_test::Shown> shown_;
    std::vector<std::string> pending_;
};

}  // namespace numerics_test
