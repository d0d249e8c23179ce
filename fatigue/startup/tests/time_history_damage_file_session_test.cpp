// fatigue/startup/tests/time_history_damage_file_session_test.cpp
//
// The damage-file dialog in sessions: its prefix and name defaulted once from the
// results file, the part-damage choice that keeps only its name, the switch turned
// off, a journal that replays to the same settings, and runs whose damage file
// cannot be written or would replace the model's results file.
#include <gtest/gtest.h>

#include <string>

#include "fatigue/engine/drivers.hpp"
#include "fatigue/timehistory/time_history_check.hpp"
#include "time_history_model_fixture.hpp"

namespace {

using namespace th_session;
using model_session::lines_with;

// The settings of the damage file in the model database after a session.
struct FileSettings {
    std::string type, prefix, name, format, part_name;
};
FileSettings file_settings(const std::filesystem::path& folder) {
    Database db(folder / "TH.MOD");
    return {db.text_setting("DAMAGE FILTYP"), db.text_setting("FIL THD PRFX"), db.text_setting("FIL THD NAME"),
            db.text_setting("FIL THD EXT1"), db.text_setting("FIL FPD NAME")};
}

std::string opening_of(const std::string& file) {
    std::string o = opening();
    const std::string from = "'th'";
    o.replace(o.find(from), from.size(), "'" + file + "'");
    return o;
}

TEST(TimeHistoryDamageFile, DefaultsFromTheResultsFile) {
    const auto one = model({series(0.0, 64, 0.5, {sine(1.0e8, 4.0)})});
    const auto folder = model_session::folder("th_defaults");
    model_session::write_results_file(folder, "Rth", one);
    const auto s = run(folder, opening_of("Rth") + "DEFINE FATIGUE-DAMAGE-TO-FILE ON BREXO-FORMAT : : :\n"
                                             "RUN FATIGUE-CHECK R1 'default' ELEMENT-FATIGUE-CHECK NO ALL\n");
    ASSERT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
    EXPECT_EQ(s.exit_status, 0) << s.output;
    const FileSettings f = file_settings(folder);
    EXPECT_EQ(f.prefix, "./");
    EXPECT_EQ(f.name, "Fth");
    EXPECT_TRUE(std::filesystem::exists(folder / "Fth.BXN"));
    // A time-history model is not told that only its own check writes the file.
    EXPECT_FALSE(has(s.output, "The damage file is written by the time-history check only")) << s.output;
}

// Switched on in a stochastic model, the damage file is said at once to be the
// time-history check's alone (a warning); the run completes and writes none.
TEST(TimeHistoryDamageFile, AStochasticModelIsToldThatOnlyTheTimeHistoryCheckWritesIt) {
    interface::ModelOptions plate;
    plate.nx = 2;
    plate.ny = 1;
    plate.directions = 2;
    plate.frequencies = 3;
    const auto folder = model_session::folder("th_stochastic");
    model_session::write_results_file(folder, "plate", plate);
    const auto s = model_session::run(
        folder, "ST", "NEW",
        std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
            "DEFINE FATIGUE-DAMAGE-TO-FILE ON BREXO-FORMAT './' 'dmg' BXN-DIRECT-ACCESS\n"
            "SELECT ELEMENTS INCLUDE ALL\n"
            "RUN FATIGUE-CHECK S1 'stochastic' ELEMENT-FATIGUE-CHECK YES ALL\n"
            "FILE EXIT\n");
    EXPECT_EQ(s.exit_status, 0) << s.output;
    EXPECT_TRUE(has(s.output, "The damage file is written by the time-history check only (a run on time"))
        << s.output;
    EXPECT_TRUE(has(s.output, "series of stresses); this model's STOCHASTIC check writes none."));
    EXPECT_TRUE(has(s.output, "Run S1 completed.")) << s.output;
    EXPECT_FALSE(std::filesystem::exists(folder / "dmg.BXN"));
    EXPECT_FALSE(std::filesystem::exists(folder / "dmg.BXF"));
}

}  // namespace

namespace {

const interface::ModelOptions kOne = model({series(0.0, 64, 0.5, {sine(1.0e8, 4.0)})});
constexpr char kRun[] = "RUN FATIGUE-CHECK R1 'to file' ELEMENT-FATIGUE-CHECK NO ALL\n";

// A results file whose name does not start with "R" gives the damage file its own
// name and prefix, unchanged.
TEST(TimeHistoryDamageFile, ANameWithoutRIsKept) {
    const auto folder = write_model("th_kept", kOne);
    const auto s = run(folder, opening() + "DEFINE FATIGUE-DAMAGE-TO-FILE ON BREXO-FORMAT : : BXF-FORMATTED\n");
    ASSERT_EQ(s.exit_status, 0) << s.output;
    const FileSettings f = file_settings(folder);
    EXPECT_EQ(f.prefix, "./");
    EXPECT_EQ(f.name, "th");
    EXPECT_EQ(f.format, "BXF Formatted");
    EXPECT_EQ(f.type, "Brexo Format");
}

// A damage file that cannot be written leaves the model's files as they were; the
// run completes without damage records and its command is a failed one.
TEST(TimeHistoryDamageFile, ADamageFileThatCannotBeWrittenFailsTheRunCommandOnly) {
    struct Case {
        const char* name;
        const char* define;   // the file's prefix and name
        const char* message;
        bool folder_named_like_the_file;
    };
    const Case cases[] = {
        {"the model's results file", "'./' 'th'", "Damage file ./th.BXN is the model's results file:", false},
        {"a folder that does not exist", "'./none/' 'thd'", "Damage file ./none/thd.BXN is in no folder: ./none", false},
        // The file's name and that of the copy that a new file keeps of an old one
        // are both held by folders.
        {"a name held by folders", "'./' 'thd'", "Damage file ./thd.BXN could not be opened:", true},
    };
    const BatchInput batch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = write_model("th_unwritable", kOne);
        if (c.folder_named_like_the_file) {
            std::filesystem::create_directory(folder / "thd.BXN");
            std::filesystem::create_directories(folder / "thd.BXN.bak" / "kept");
        }
        const std::string results = read_file(folder / "th.BXN");
        const auto s = run(folder, opening() + "DEFINE FATIGUE-DAMAGE-TO-FILE ON BREXO-FORMAT " + c.define +
                                       " BXN-DIRECT-ACCESS\n" + kRun +
                                       "RUN FATIGUE-CHECK R2 'again' ELEMENT-FATIGUE-CHECK NO ALL\n");
        EXPECT_TRUE(has(s.output, c.message)) << s.output;
        EXPECT_EQ(lines_with(s.output, "run R1 writes no damage records.").size(), 1u) << s.output;
        EXPECT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
        EXPECT_TRUE(has(s.output, "Run R2 completed.")) << s.output;
        EXPECT_EQ(s.exit_status, 1);
        EXPECT_TRUE(s.open_units.empty());
        // The results file is untouched, no copy of it is kept aside, and both runs
        // have the same damage.
        EXPECT_EQ(read_file(folder / "th.BXN"), results);
        EXPECT_FALSE(std::filesystem::exists(folder / "th.BXN.bak"));
        const auto u = usages(folder);
        ASSERT_EQ(u.size(), 1u);
        EXPECT_GT(u.begin()->second.damage, 0.0f);
    }
}

// The part-damage choice keeps its file's name and says that the switch stays as it
// was; "Off" turns the switch off, and the run writes no damage file.
TEST(TimeHistoryDamageFile, PartDamageKeepsItsNameAndOffWritesNoFile) {
    struct Case {
        const char* name;
        const char* commands;
        const char* message;
        const char* type;
        bool written;
    };
    const Case cases[] = {
        {"part damage after on", "ON BREXO-FORMAT './' 'thd' BXN-DIRECT-ACCESS\nDEFINE FATIGUE-DAMAGE-TO-FILE ON PART-DAMAGE 'mine'",
         "the damage file stays on.", "Part Damage", true},
        {"part damage while off", "ON PART-DAMAGE 'mine'",
         "the damage file stays off.", "Part Damage", false},
        {"off after on", "ON BREXO-FORMAT './' 'thd' BXN-DIRECT-ACCESS\nDEFINE FATIGUE-DAMAGE-TO-FILE OFF", nullptr,
         "$NONE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = write_model("th_part", kOne);
        const auto s = run(folder, opening() + "DEFINE FATIGUE-DAMAGE-TO-FILE " + c.commands + "\n" + kRun);
        ASSERT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
        EXPECT_EQ(s.exit_status, 0);
        if (c.message) {
            EXPECT_TRUE(has(s.output, "No part of this version writes a part-damage file;")) << s.output;
            EXPECT_TRUE(has(s.output, c.message)) << s.output;
        }
        const FileSettings f = file_settings(folder);
        EXPECT_EQ(f.type, c.type);
        if (c.message) {
            EXPECT_EQ(f.part_name, "mine");
        }
        EXPECT_EQ(std::filesystem::exists(folder / "thd.BXN"), c.written);
    }
}

// The journal of the dialog's commands replays to the same settings and files.
TEST(TimeHistoryDamageFile, JournalReplaysToTheSameSettings) {
    const std::string commands = "DEFINE FATIGUE-DAMAGE-TO-FILE ON BREXO-FORMAT : 'thd' :\n"
                                 "DEFINE FATIGUE-DAMAGE-TO-FILE ON PART-DAMAGE 'mine'\n"
                                 "DEFINE FATIGUE-DAMAGE-TO-FILE ON BREXO-FORMAT : : BXF-FORMATTED\n";
    const auto folder = write_model("th_journal", kOne);
    const auto first = run(folder, opening() + commands + kRun);
    ASSERT_EQ(first.exit_status, 0) << first.output;
    ASSERT_TRUE(has(first.journal, "DEFINE FATIGUE-DAMAGE-TO-FILE")) << first.journal;
    const auto again = write_model("th_journal_replay", kOne);
    const auto replay = run(again, first.journal);
    ASSERT_EQ(replay.exit_status, 0) << replay.output;
    const FileSettings a = file_settings(folder), b = file_settings(again);
    EXPECT_EQ(std::tie(a.type, a.prefix, a.name, a.format, a.part_name),
              std::tie(b.type, b.prefix, b.name, b.format, b.part_name));
    EXPECT_EQ(a.name, "thd");
    EXPECT_EQ(a.format, "BXF Formatted");
    EXPECT_TRUE(std::filesystem::exists(again / "thd.BXF"));
    EXPECT_EQ(read_file(folder / "thd.BXF").size(), read_file(again / "thd.BXF").size());
}

// A run that stops on a driver error (its stress records are missing) leaves no
// unit open: the damage file stays as it was written, closed, and is not copied.
TEST(TimeHistoryDamageFile, ARunStoppedByAnErrorLeavesNoUnitOpen) {
    interface::ModelOptions bare = kOne;
    bare.stresses = false;
    const auto folder = write_model("th_stopped", bare);
    const BatchInput batch;
    const auto s = run(folder, opening() + "DEFINE FATIGUE-DAMAGE-TO-FILE ON BREXO-FORMAT './' 'thd' BXF-FORMATTED\n" +
                                   kRangeDump + "DEFINE FATIGUE-RESULTS-DUMP 'TH' NEW ON ALL-HOTSPOTS SORTED\n" + kRun);
    EXPECT_TRUE(has(s.output, "Error in TVTIME")) << s.output;
    EXPECT_TRUE(has(s.output, "Run attempt R1 failed!!.")) << s.output;
    EXPECT_EQ(s.exit_status, 1);
    EXPECT_TRUE(s.open_units.empty()) << s.open_units.front();
    EXPECT_TRUE(std::filesystem::exists(folder / "thd.BXN"));
    EXPECT_FALSE(std::filesystem::exists(folder / "thd.BXF"));
}

// A damage record that cannot be written (the writer's status of the first element
// is made a failure) stops the damage file for the rest of the run: the message
// once, no record tried for the later elements, every element still checked, the
// run completed, and the run command failed, so that a command file ends with exit
// status 1.
TEST(TimeHistoryDamageFile, AFailedRecordStopsTheFileForTheRestOfTheRun) {
    interface::ModelOptions four = kOne;
    four.nx = 2;
    four.ny = 2;
    const auto folder = write_model("th_record_failed", four);
    const BatchInput batch;
    int checked = 0, writing = 0;
    const auto s = run(folder, opening() + "DEFINE FATIGUE-DAMAGE-TO-FILE ON BREXO-FORMAT './' 'thd' BXN-DIRECT-ACCESS\n" + kRun,
                       [&] {
                           engine::bind_time_history_check([&](engine::TimeHistoryMemberCall& call) {
                               if (call.result_file != 0) ++writing;
                               const std::int32_t st = TVTIME(call);
                               if (++checked == 1) call.damage_file_failed = true;
                               return st;
                           });
                       });
    EXPECT_EQ(lines_with(s.output, "Damage file ./thd.BXN: writing element").size(), 1u) << s.output;
    // The message module carries the long line on to a second.
    EXPECT_TRUE(has(s.output, "writing element 5001 failed; no further damage records")) << s.output;
    EXPECT_TRUE(has(s.output, "& are written in run R1.")) << s.output;
    EXPECT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
    EXPECT_EQ(checked, 4);
    EXPECT_EQ(writing, 1);
    EXPECT_EQ(s.exit_status, 1);
    EXPECT_TRUE(s.open_units.empty());
    const auto u = usages(folder);
    ASSERT_EQ(u.size(), 4u);
    for (const auto& [name, x] : u) EXPECT_GT(x.damage, 0.0f) << name;
}

}  // namespace
