// fatigue/startup/tests/list_numbers_session_test.cpp
//
// Lists that hold numbers: on a model of twelve wave directions (0.0, 30.0, ...,
// 330.0) a typed number is the direction of that value, whatever its text: 30 is
// "30.0" beside "300.0", 0.00 is "0.0". A number that no entry has is refused naming
// the entries, never taken as the entry it abbreviates (15 is not "150.0"). The
// journal holds the entries and replays to the same assignments.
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

// What a refusal leaves to be looked at: the probabilities and scatter diagrams of
// the directions, and the count of the element selection.
struct ModelState {
    std::vector<float> probabilities;
    std::vector<std::string> statistics;
    std::int32_t selected = -1;
    bool operator==(const ModelState&) const = default;
};
ModelState state_of(const std::filesystem::path& model) {
    model_session::Database db(model);
    ModelState m;
    m.selected = db.setting("ELEMENTS SO FAR");
    for (std::int32_t rec : db.records("FWD.DIR")) {
        m.probabilities.push_back(db.real("FWD.PRB", rec));
        m.statistics.push_back(db.text("FWD.STA", rec, 8));
    }
    return m;
}

// In a list of numbers a word that reads as a number is matched by its value only: a
// number that no entry has is refused naming the entries, also where it abbreviates
// one entry (15 is the start of "150.0") or several (3 of "30.0", "300.0" and "330.0").
// A command file ends at the refusal, as at every word not in its list: the command
// is not journalled and the model keeps what it had. The lists: the wave directions
// of the two direction dialogs, the element thicknesses of a selection, the
// superelements of the results file.
TEST(ListNumbersSession, ANumberThatIsNoEntryIsRefusedNamingTheEntries) {
    const lmtest::BatchInput batch;
    const auto files = model_session::folder("list_numbers_refused_files");
    write_twelve_directions(files);
    interface::ModelOptions thick;
    thick.nx = 2;
    thick.ny = 2;
    thick.thickness_mode = interface::ThicknessMode::kPerElement;
    model_session::write_results_file(files, "thick", thick);
    const std::string directions = "0.0, 30.0, 60.0, ..., 330.0 (12 entries)";
    const std::string thicknesses = "0.02, 0.025, 0.03, 0.035";
    const struct {
        const char* file;      // the results file of the session
        const char* taken;     // a command whose number is an entry, and its journal line
        const char* journal;
        const char* refused;   // the command with a number that is no entry
        std::string said;      // the refusal
    } cases[] = {
        {"plate", "ASSIGN WAVE-DIRECTION-PROBABILITY 30 0.05", "ASSIGN WAVE-DIRECTION-PROBABILITY 30.0 0.05",
         "ASSIGN WAVE-DIRECTION-PROBABILITY 15 0.05", "15 is not one of the entries of Wave Direction: " + directions},
        {"plate", "ASSIGN WAVE-DIRECTION-PROBABILITY 330 0.05", "ASSIGN WAVE-DIRECTION-PROBABILITY 330.0 0.05",
         "ASSIGN WAVE-DIRECTION-PROBABILITY 3 0.05", "3 is not one of the entries of Wave Direction: " + directions},
        {"plate", "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.05", "ASSIGN WAVE-DIRECTION-PROBABILITY 90.0 0.05",
         "ASSIGN WAVE-DIRECTION-PROBABILITY 45 0.05", "45 is not one of the entries of Wave Direction: " + directions},
        {"plate", "ASSIGN WAVE-STATISTICS 3E2 ZRV-NA", "ASSIGN WAVE-STATISTICS 300.0 ZRV-NA",
         "ASSIGN WAVE-STATISTICS 33 ZRV-NA", "33 is not one of the entries of Wave Direction: " + directions},
        {"plate", "ASSIGN WAVE-STATISTICS 0 ZRV-NA", "ASSIGN WAVE-STATISTICS 0.0 ZRV-NA",
         "ASSIGN WAVE-STATISTICS 15 ZRV-NA", "15 is not one of the entries of Wave Direction: " + directions},
        {"thick", "SELECT ELEMENTS ONLY WITH-THICKNESS 2.5E-2", "SELECT ELEMENTS ONLY WITH-THICKNESS 0.025",
         "SELECT ELEMENTS ONLY WITH-THICKNESS 0.0", "0.0 is not one of the thicknesses: " + thicknesses},
        {"thick", "SELECT ELEMENTS ONLY WITH-THICKNESS 0.035", "SELECT ELEMENTS ONLY WITH-THICKNESS 0.035",
         "SELECT ELEMENTS ONLY WITH-THICKNESS 0.04", "0.04 is not one of the thicknesses: " + thicknesses},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refused);
        const auto folder = model_session::folder("list_numbers_refused");
        std::filesystem::copy_file(files / (std::string(c.file) + ".BXN"), folder / "plate.BXN");
        const std::string opening = model_session::kOpenAndTransfer;
        // The entry is taken, journalled as the entry, and the next command runs.
        const auto taken =
            model_session::run(folder, "TAKEN", "NEW", opening + c.taken + "\nSET COMPANY-NAME 'next'\nFILE EXIT\n");
        EXPECT_EQ(taken.exit_status, 0) << taken.output;
        EXPECT_TRUE(has(taken.journal, std::string(c.journal) + "\n")) << taken.journal;
        EXPECT_TRUE(has(taken.journal, "\nSET COMPANY-NAME 'next'\n")) << taken.journal;

        const auto before = model_session::run(folder, "BEFORE", "NEW", opening + "FILE EXIT\n");
        ASSERT_EQ(before.exit_status, 0) << before.output;
        const auto refused = model_session::run(folder, "REFUSED", "NEW", opening + c.refused + "\nFILE EXIT\n");
        EXPECT_EQ(refused.exit_status, 1) << refused.output;
        EXPECT_TRUE(has(refused.output, c.said + "\n")) << refused.output;
        EXPECT_TRUE(has(refused.output, "INPUT FILE ERROR")) << refused.output;
        EXPECT_FALSE(has(refused.output, "Ambiguous")) << refused.output;
        EXPECT_FALSE(has(refused.output, "UPDATED")) << refused.output;
        EXPECT_FALSE(has(refused.journal, std::string(c.refused).substr(0, 20))) << refused.journal;
        const ModelState kept = state_of(folder / "BEFORE.MOD");
        EXPECT_EQ(kept.probabilities.size(), std::string(c.file) == "plate" ? 12u : 2u);
        EXPECT_EQ(state_of(folder / "REFUSED.MOD"), kept);
    }
}

// A superelement that the results file does not hold is refused naming the one it has.
TEST(ListNumbersSession, ASuperelementThatIsNoEntryIsRefused) {
    const lmtest::BatchInput batch;
    const auto folder = model_session::folder("list_numbers_superelement");
    write_twelve_directions(folder);
    const auto s = model_session::run(folder, "PLATE", "NEW",
                                      "FILE OPEN BXN-DIRECT-ACCESS './' 'plate'\nFILE TRANSFER 11 MODEL LOADS 'None'\n"
                                      "FILE EXIT\n");
    EXPECT_EQ(s.exit_status, 1) << s.output;
    EXPECT_TRUE(has(s.output, "11 is not one of the entries of Superelements: 1\n")) << s.output;
    EXPECT_FALSE(has(s.journal, "MODEL LOADS")) << s.journal;
}

}  // namespace
