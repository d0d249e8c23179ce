// fatigue/startup/tests/journal_sync_session_test.cpp
//
// The command journal is made lasting with the model: each command that brings the
// model to a commit point has its lines synced when they are written, so that the
// journal as the device holds it after a machine goes down keeps the commands of what
// the model committed. The test keeps the journal file as it stood at each of its
// syncs, which is what a power loss right after that sync leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plate_session_fixture.hpp"
#include "toolkit/linemode/journal.hpp"

namespace {

using model_session::has;

TEST(JournalSyncSession, EachCommittedCommandIsInTheJournalAsItsSyncLeftIt) {
    const auto folder = model_session::folder("journal_sync");
    std::vector<std::string> synced;  // the journal file at each of its syncs
    const auto s = model_session::run(
        folder, "SYNCED", "NEW",
        "SET TITLE 'First' '' '' ''\nSET COMPANY-NAME 'Second'\nSET TITLE 'Third' '' '' ''\nFILE EXIT\n", [&] {
            auto& journal = linemode::journal_state();
            journal.synced = [&journal, &synced] { synced.push_back(lmtest::read_file(journal.path)); };
        });
    ASSERT_EQ(s.exit_status, 0) << s.output;
    // Each command is in the journal as one of its syncs left it, and it got there at a
    // sync of its own: the first sync that holds it holds none of the commands after it.
    const char* commands[] = {"SET TITLE 'First'", "SET COMPANY-NAME 'Second'", "SET TITLE 'Third'"};
    for (std::size_t c = 0; c < std::size(commands); ++c) {
        SCOPED_TRACE(commands[c]);
        std::size_t first = synced.size();
        for (std::size_t k = 0; k < synced.size() && first == synced.size(); ++k)
            if (has(synced[k], commands[c])) first = k;
        ASSERT_LT(first, synced.size()) << "never synced; the syncs: " << synced.size() << "\n" << s.journal;
        for (std::size_t later = c + 1; later < std::size(commands); ++later)
            EXPECT_FALSE(has(synced[first], commands[later])) << synced[first];
    }
    // The close is synced too: the last sync holds the closing lines.
    ASSERT_FALSE(synced.empty());
    EXPECT_TRUE(has(synced.back(), "%% Closed")) << synced.back();
}

}  // namespace
