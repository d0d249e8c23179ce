// response/commands/tests/workability_worker_test.cpp
//
// CREWOR's refusals before anything is built, each with its message and nothing
// stored: no variables, a variable that does not exist, no directions, fewer levels
// than variables, a name in use; and the worker bound as CREATE's workability worker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "environment/library/table_access.hpp"
#include "response/commands/create_command.hpp"
#include "response/commands/tests/commands_fixture.hpp"
#include "response/commands/workability_worker.hpp"
#include "response/stores/result_stores.hpp"
#include "toolkit/buffers/data_buffer.hpp"

namespace {

class WorkabilityWorker : public commands_test::CommandsTest {
protected:
    void TearDown() override {
        // The binding lasts beyond a single test object, so it is replaced by an empty set to keep
        // this worker out of later tests.
        response::bind_long_term_workers({});
        CommandsTest::TearDown();
    }
};

TEST_F(WorkabilityWorker, RefusalsStoreNothing) {
    const std::vector<float> f = {0.5f, 1.0f};
    // HEAVE has to exist, or the cases about directions, levels and the name could be refused for
    // a missing variable instead.
    variable("HEAVE", "RIGID-MOTION", 0.0f, 0.0f, f, {1, 1}, {0, 0});
    std::string description(72, ' ');
    std::vector<float> dirs{0.0f}, occ{1.0f};
    std::vector<std::string> scatters{"NS      "};
    std::int32_t n = 1, st = 0;
    RSWACA("PUT", "OLD", description, n, dirs, scatters, occ, st);
    ASSERT_EQ(st, 0);
    struct Case {
        const char* name;
        std::vector<std::string> variables;
        std::vector<float> levels, directions;
        const char* message;
    };
    // Each case breaks one rule and keeps the others. The lower-case heave is accepted as HEAVE,
    // so the message names NOSUCH, and that case has two levels to match its two variables.
    const Case cases[] = {
        {"W1", {}, {}, {0.0f}, "No response variables specified"},
        {"W1", {"heave", "NOSUCH"}, {1, 1}, {0.0f}, "Response variable NOSUCH   does not exist"},
        {"W1", {"HEAVE"}, {1}, {}, "No wave directions selected."},
        {"W1", {"HEAVE", "HEAVE"}, {1}, {0.0f}, "Give one allowable level for each response variable."},
        {"OLD", {"HEAVE"}, {1}, {0.0f}, "Workability analysis named OLD      already exists"},
    };
    // PCCREF reaches the worker through this binding, so it must come before the loop.
    response::bind_workability_worker();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Empties the parameters, so a list left empty by one case cannot pick up the values of
        // the case before.
        BfBufClear();
        shown_.clear();
        text("Name", c.name);
        text("Descr", "Refused");
        texts("Resp", c.variables);
        reals("Allow", c.levels);
        reals("WavDir", c.directions);
        std::int32_t status = -9;
        PCCREF("Cre+Wor+Acc", status);
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(shown_line(c.message));
        EXPECT_EQ(QVRCEX("WAC.NAM", " ", "W1"), 0);
    }
    // OLD was stored without shares, so no such record may exist after all the cases, whatever
    // analysis name it would carry.
    EXPECT_EQ(records_of("WAD"), 0);
}

}  // namespace
