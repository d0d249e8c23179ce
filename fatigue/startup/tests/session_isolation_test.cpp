// fatigue/startup/tests/session_isolation_test.cpp
//
// Every session of the start-up tests begins as a new program does, whatever ran in
// the process before it, so that each suite passes alone, together with the others
// and in any order: a results file is converted after a session as before the first
// one, no member selection or set of a closed model is kept, and no check bound by
// one session's test is called by the next.
#include <gtest/gtest.h>

#include "fatigue/engine/drivers.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "model_session_support.hpp"

namespace {

using model_session::Database;

interface::ModelOptions plate() {
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 2;
    o.named_sets = true;
    return o;
}

const char kSelect[] =
    "FILE OPEN BXN-DIRECT-ACCESS './' 'plate'\n"
    "FILE TRANSFER 1 MODEL LOADS 'None'\n"
    "SELECT ELEMENTS ONLY SET 'PLATE'\n"
    "FILE EXIT\n";

TEST(SessionIsolation, ASessionLeavesNothingTheNextOneMeets) {
    const auto first = model_session::folder("isolation_first");
    model_session::write_results_file(first, "plate", plate());
    bool called = false;
    ASSERT_EQ(model_session::run(first, "JACKET", "NEW", kSelect, [&] {
                  engine::bind_time_history_check([&called](engine::TimeHistoryMemberCall&) {
                      called = true;
                      return 0;
                  });
              }).exit_status,
              0);
    // The check bound for that session is gone with it.
    EXPECT_FALSE(engine::time_history_check());
    EXPECT_EQ(frame_selection_state().member.current_selection, 0);

    // A conversion after the session, as before the first one.
    const auto second = model_session::folder("isolation_second");
    model_session::write_results_file(second, "plate", plate());
    ASSERT_TRUE(std::filesystem::exists(second / "plate.BXN"));
    ASSERT_EQ(model_session::run(second, "JACKET", "NEW", kSelect).exit_status, 0);

    // The selection walk on the second model, outside a session, finds its own
    // members, not the set of the first.
    Database db(second / "JACKET.MOD");
    db.open(2);
    std::int32_t record = 0;
    QVMSBG(" ", record);
    EXPECT_NE(record, -1);
    std::int32_t count = 0;
    for (QVMSNX(record); record > 0 && count < 100; QVMSNX(record)) ++count;
    QVMSEN();
    EXPECT_EQ(count, 4);
    EXPECT_FALSE(called);
}

}  // namespace
