// fatigue/startup/tests/time_history_run_session_test.cpp
//
// RUN FATIGUE-CHECK on a transferred generated plate with a time-history results
// file, with a recording routine bound to the time-history hook: every element is
// handed to it with its data, its damage becomes the element's usage row, and a run
// that asks for the damage results on file leaves the unformatted copy of the
// damage result file in place of the direct-access one.
#include <gtest/gtest.h>

#include <map>

#include "fatigue/engine/drivers.hpp"
#include "fatigue/engine/time_history_branch.hpp"
#include "filestore/filestore_startup.hpp"
#include "plate_session_fixture.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using model_session::Database;
using model_session::has;

const std::filesystem::path& files() {
    static const std::filesystem::path f = [] {
        const std::filesystem::path folder = model_session::folder("time_history_run_files");
        interface::ModelOptions o;
        o.nx = 2;
        o.ny = 2;
        o.directions = 2;
        o.frequencies = 8;
        o.time_steps = 16;
        model_session::write_results_file(folder, "thplate", o);
        return folder;
    }();
    return f;
}

class TimeHistoryRunSession : public model_session::PlateSession {
protected:
    TimeHistoryRunSession()
        : PlateSession(files(), "FILE OPEN BXN-DIRECT-ACCESS './' 'plate'\nFILE TRANSFER 1 MODEL LOADS 'None'\n") {}
    void SetUp() override {
        folder_ = model_session::folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        copy_to(folder_, "thplate");
    }
    void TearDown() override { engine::time_history_damage_to_file() = false; }
    // Runs the commands with the recording routine bound; on its first call in the
    // session it asks for the damage results on file, as the time-history file
    // dialog does, so a second run writes them.
    model_session::Session session(const std::string& commands, const std::string& extension = "bxu unformatted") {
        return model_session::run(folder_, "PLATE", "NEW", opening_ + commands + "FILE EXIT\n", [this, extension] {
            // The file store stays open from the conversion of the suite's results
            // file; the restart flag makes the session's start-up set up its array
            // registry again, as a fresh program does.
            FLGS00(1);
            engine::bind_time_history_check([this, extension](engine::TimeHistoryMemberCall& c) {
                calls_.push_back(c);
                if (calls_.size() == 1) {
                    HXCHTC("FIL THD NAME", "thdamage");
                    HXCHTC("FIL THD EXT1", extension);
                    engine::time_history_damage_to_file() = true;
                }
                const std::int32_t n = c.member_positions;
                c.point_damage.assign(static_cast<std::size_t>(n), 0.0f);
                c.point_cycles.assign(static_cast<std::size_t>(n), 100.0f);
                // Damage 0.1 times the element's index in the run, at its last position.
                c.point_damage.back() = 0.1f * static_cast<float>((calls_.size() - 1) % 4 + 1);
                c.worst_damage = c.point_damage.back();
                c.worst_cycles = 100.0f;
                c.worst_position = n;
                return 0;
            });
        });
    }
    std::vector<engine::TimeHistoryMemberCall> calls_;
};

TEST_F(TimeHistoryRunSession, EveryElementGoesToTheBoundCheck) {
    const auto s = session("SELECT ELEMENTS INCLUDE ALL\n"
                           "RUN FATIGUE-CHECK R1 'first run' ELEMENT-FATIGUE-CHECK NO ALL\n"
                           "RUN FATIGUE-CHECK R2 'second run' ELEMENT-FATIGUE-CHECK NO ALL\n");
    SCOPED_TRACE(s.output);
    EXPECT_TRUE(has(s.output, "Run R1 completed."));
    EXPECT_TRUE(has(s.output, "Run R2 completed."));
    EXPECT_FALSE(has(s.output, "failed!!."));
    // The damage result file is written without an error of the result-file library.
    EXPECT_FALSE(has(s.output, "ERROR RETURN FROM"));
    EXPECT_FALSE(has(s.output, "could not be copied"));
    ASSERT_EQ(calls_.size(), 8u);
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        const engine::TimeHistoryMemberCall& c = calls_[i];
        EXPECT_EQ(c.hotspot_record, -1);
        EXPECT_GT(c.member_record, 0);
        EXPECT_EQ(c.constant, 20);
        EXPECT_EQ(c.points.size(), static_cast<std::size_t>(c.member_positions));
        EXPECT_EQ(c.nwdir, calls_[0].nwdir);
        // The damage file exists from the second run on.
        EXPECT_EQ(c.result_file, i < 4 ? 0 : 1) << i;
    }
    // The usage rows carry the damage the check returned.
    Database db(folder_ / "PLATE.MOD");
    db.open(2);
    std::map<float, std::size_t> usages;
    for (std::int32_t r : db.records("USE.MEM")) ++usages[db.real("USE.REA", r)];
    EXPECT_EQ(usages.size(), 4u);
    for (float u : {0.1f, 0.2f, 0.3f, 0.4f}) EXPECT_EQ(usages[u], 2u) << u;
    // Only the unformatted copy of the damage results is left.
    EXPECT_TRUE(std::filesystem::exists(folder_ / "thdamage.BXU"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "thdamage.BXN"));
}

}  // namespace

namespace {

TEST_F(TimeHistoryRunSession, TheDamageFileIsCopiedAsTheExtensionAsks) {
    struct Case {
        const char* extension;
        const char* copy;     // the copy made, or none
        bool direct_kept;     // the ".BXN" file remains
    };
    for (const Case& c : {Case{"BXF FORMATTED", "thdamage.BXF", true}, Case{"  bxu unformatted", "thdamage.BXU", false},
                          Case{"BXN DIRECT ACCESS", nullptr, true}}) {
        SCOPED_TRACE(c.extension);
        SetUp();
        calls_.clear();
        const auto s = session("SELECT ELEMENTS INCLUDE ALL\n"
                               "RUN FATIGUE-CHECK R1 'first run' ELEMENT-FATIGUE-CHECK NO ALL\n"
                               "RUN FATIGUE-CHECK R2 'second run' ELEMENT-FATIGUE-CHECK NO ALL\n",
                               c.extension);
        SCOPED_TRACE(s.output);
        EXPECT_TRUE(has(s.output, "Run R2 completed."));
        EXPECT_FALSE(has(s.output, "ERROR RETURN FROM"));
        for (const char* other : {"thdamage.BXF", "thdamage.BXU"})
            EXPECT_EQ(std::filesystem::exists(folder_ / other), c.copy != nullptr && std::string(c.copy) == other) << other;
        if (c.copy) {
            EXPECT_GT(std::filesystem::file_size(folder_ / c.copy), 0u);
        }
        EXPECT_EQ(std::filesystem::exists(folder_ / "thdamage.BXN"), c.direct_kept);
        engine::time_history_damage_to_file() = false;
    }
}

}  // namespace

namespace {

// A run whose time-history check fails after the damage result file was made
// fails, and its ".BXN" file is closed on its unit: the next run of the session
// makes the file again, fills it and copies it.
TEST_F(TimeHistoryRunSession, AFailedRunClosesItsDamageFile) {
    std::size_t failing_call = 6;  // the second element of the second run
    const auto s = model_session::run(
        folder_, "PLATE", "NEW",
        opening_ +
            "SELECT ELEMENTS INCLUDE ALL\n"
            "RUN FATIGUE-CHECK R1 'first run' ELEMENT-FATIGUE-CHECK NO ALL\n"
            "RUN FATIGUE-CHECK R2 'failing run' ELEMENT-FATIGUE-CHECK NO ALL\n"
            "RUN FATIGUE-CHECK R3 'third run' ELEMENT-FATIGUE-CHECK NO ALL\n"
            "FILE EXIT\n",
        [&] {
            FLGS00(1);
            engine::bind_time_history_check([&](engine::TimeHistoryMemberCall& c) {
                calls_.push_back(c);
                if (calls_.size() == 1) {
                    HXCHTC("FIL THD NAME", "thdamage");
                    HXCHTC("FIL THD EXT1", "bxu unformatted");
                    engine::time_history_damage_to_file() = true;
                }
                const std::int32_t n = c.member_positions;
                c.point_damage.assign(static_cast<std::size_t>(n), 0.1f);
                c.point_cycles.assign(static_cast<std::size_t>(n), 100.0f);
                c.worst_damage = 0.1f;
                c.worst_cycles = 100.0f;
                c.worst_position = n;
                return calls_.size() == failing_call ? 3 : 0;
            });
        });
    SCOPED_TRACE(s.output);
    EXPECT_TRUE(has(s.output, "Run R1 completed."));
    EXPECT_TRUE(has(s.output, "Run attempt R2 failed!!."));
    EXPECT_TRUE(has(s.output, "Run R3 completed."));
    EXPECT_FALSE(has(s.output, "ERROR RETURN FROM"));
    EXPECT_FALSE(has(s.output, "could not be copied"));
    ASSERT_EQ(calls_.size(), 10u);
    EXPECT_EQ(calls_.back().result_file, 1);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "thdamage.BXU"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "thdamage.BXN"));
}

}  // namespace
