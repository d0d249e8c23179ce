// toolkit/tests/command_status_test.cpp
//
// The failure count of batch input: a failure marked by the program counts only when
// line mode says the commands come from batch input, and only an orderly end with 0
// is turned into 1.
#include <gtest/gtest.h>

#include "toolkit/core/command_status.hpp"
#include "toolkit/core/hooks.hpp"

namespace {

struct Case {
    const char* what;
    bool batch_bound;       // line mode has bound its answer
    bool batch;             // its answer
    int marks;              // mark_command_failure calls
    int asked;              // the status the end asks for
    int failures;           // counted
    int ends_with;          // final_exit_status
};

}  // namespace

TEST(CommandStatus, FailuresCountOnlyInBatchInputAndTurnAnOrderlyEndIntoOne) {
    const Case cases[] = {
        {"batch input, one failure", true, true, 1, 0, 1, 1},
        {"batch input, three failures", true, true, 3, 0, 3, 1},
        {"batch input, no failure", true, true, 0, 0, 0, 0},
        {"a failure end keeps its own status", true, true, 2, 2, 2, 2},
        {"interactive input", true, false, 2, 0, 0, 0},
        {"line mode not bound", false, false, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        toolkit::reset_command_status();
        toolkit::ToolkitHooks& h = toolkit::hooks();
        const auto saved = h.commands_from_batch_input;
        if (c.batch_bound) {
            const bool batch = c.batch;
            h.commands_from_batch_input = [batch] { return batch; };
        } else {
            h.commands_from_batch_input = nullptr;
        }
        for (int k = 0; k < c.marks; ++k) toolkit::mark_command_failure();
        EXPECT_EQ(toolkit::command_failures(), c.failures);
        EXPECT_EQ(toolkit::final_exit_status(c.asked), c.ends_with);
        h.commands_from_batch_input = saved;
        toolkit::reset_command_status();
    }
}
