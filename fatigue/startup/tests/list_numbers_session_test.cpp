// fatigue/startup/tests/list_numbers_session_test.cpp
//
// Lists that hold numbers: on a model of twelve wave directions (0.0, 30.0, ...,
// 330.0) a typed number is the direction of that value, whatever its text: 30 is
// "30.0" beside "300.0", 0.00 is "0.0". A word that is no value of the list is still
// an abbreviation of its entries, so 3 (no direction, the start of "30.0" and
// "300.0") stays ambiguous. The journal holds the entries and replays to the same
// assignments.
#include <gtest/gtest.h>

#include "plate_session_fixture.hpp"

namespace {

using model_session::has;

void write_twelve_directions(const std::filesystem::path& folder) {
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 1;
    o.directions = 12;
    o.frequencies = 3;
    model_session::write_results_file(folder, "plate", o);
}

TEST(ListNumbersSession, ATypedNumberIsTheEntryOfItsValue) {
    const struct {
        const char* typed;    // the command as typed
        const char* journal;  // as the journal holds it
    } cases[] = {
        {"ASSIGN WAVE-DIRECTION-PROBABILITY 30 0.05", "ASSIGN WAVE-DIRECTION-PROBABILITY 30.0 0.05"},
        {"ASSIGN WAVE-DIRECTION-PROBABILITY 0.00 0.1", "ASSIGN WAVE-DIRECTION-PROBABILITY 0.0 0.1"},
        {"ASSIGN WAVE-DIRECTION-PROBABILITY 300 0.2", "ASSIGN WAVE-DIRECTION-PROBABILITY 300.0 0.2"},
        {"ASSIGN WAVE-DIRECTION-PROBABILITY 3.3E2 0.15", "ASSIGN WAVE-DIRECTION-PROBABILITY 330.0 0.15"},
        {"ASSIGN WAVE-DIRECTION-PROBABILITY 270.0 0.5", "ASSIGN WAVE-DIRECTION-PROBABILITY 270.0 0.5"},
        {"ASSIGN WAVE-STATISTICS 30 ZRV-NA", "ASSIGN WAVE-STATISTICS 30.0 ZRV-NA"},
        {"ASSIGN WAVE-STATISTICS 3E2 ZRV-NA", "ASSIGN WAVE-STATISTICS 300.0 ZRV-NA"},
    };
    const auto folder = model_session::folder("list_numbers");
    write_twelve_directions(folder);
    std::string input = model_session::kOpenAndTransfer;
    for (const auto& c : cases) input += std::string(c.typed) + "\n";
    const auto s = model_session::run(folder, "PLATE", "NEW", input + "FILE EXIT\n");
    SCOPED_TRACE(s.output);
    ASSERT_EQ(s.exit_status, 0);
    EXPECT_FALSE(has(s.output, "Ambiguous")) << s.output;
    for (const auto& c : cases) EXPECT_TRUE(has(s.journal, c.journal)) << c.journal << "\n" << s.journal;

    // The journal replays on a fresh model to the same journal.
    const auto again = model_session::folder("list_numbers_replay");
    write_twelve_directions(again);
    const auto replay = model_session::run(again, "PLATE", "NEW", s.journal + "FILE EXIT\n");
    EXPECT_EQ(replay.exit_status, 0) << replay.output;
    for (const auto& c : cases) EXPECT_TRUE(has(replay.journal, c.journal)) << c.journal;
}

TEST(ListNumbersSession, AWordThatIsNoValueIsStillAnAbbreviation) {
    const auto folder = model_session::folder("list_numbers_abbreviation");
    write_twelve_directions(folder);
    const auto s = model_session::run(folder, "PLATE", "NEW",
                                      std::string(model_session::kOpenAndTransfer) +
                                          "ASSIGN WAVE-DIRECTION-PROBABILITY 3 0.05\nFILE EXIT\n");
    EXPECT_EQ(s.exit_status, 1) << s.output;
    EXPECT_TRUE(has(s.output, "Ambiguous input: 3")) << s.output;
    EXPECT_FALSE(has(s.journal, "ASSIGN WAVE-DIRECTION-PROBABILITY 3")) << s.journal;
}

}  // namespace
