// The time-history branch of the element driver with a recording check bound to
// the time-history hook: the dump files it opens, their headers, the member lines
// of the time-damage dump, and what the check is handed; against expected files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fatigue/engine/drivers.hpp"
#include "fatigue/engine/element_check.hpp"
#include "fatigue/engine/tests/engine_fixture.hpp"
#include "fatigue/engine/time_history_branch.hpp"
#include "fatigue/engine/time_history_setup.hpp"
#include "fatigue/model/run_state.hpp"
#include "platform/recio/record_io.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

// Binary mode keeps the line ends as written, so the comparison covers them too. A file that
// cannot be opened reads as empty text, not as an error.
std::string read(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The source folder has to be an absolute path, because SetUp changes the current folder before
// this is called.
std::string expected(const std::string& name) {
    return read(std::filesystem::path(TARVIK_SOURCE_DIR) / "fatigue/engine/tests/data" / name);
}

// Sets up a run with one time load case and binds a hook in place of the real check. The hook
// stores each call in calls_ and returns status_, which a test changes to make the check fail.
class TimeHistoryBranchTest : public engine_test::EngineDatabase {
protected:
    void SetUp() override {
        EngineDatabase::SetUp();
        previous_ = std::filesystem::current_path();
        folder_ = std::filesystem::path(path("th"));
        std::filesystem::create_directories(folder_);
        // The branch opens its dumps by bare name, so they land in the current folder; the
        // previous one is kept for TearDown.
        std::filesystem::current_path(folder_);
        fatigue::RunStateCommon& s = fatigue::run_state();
        s.NWDIR = 1;
        s.NPOS = 2;
        s.dump_units.dump = 31;
        s.dump_units.exceedance = 89;
        s.dump.TimeDamage = fatigue::kTrueWord;
        s.dump.TimeStressDump = fatigue::kTrueWord;
        HXCHTC("DMP FIL PRFX", "AB");
        HXCHTC("DMP FIL NAME", "XYZWVUTS");
        HXCHIC("PRINT DESTIN", 3);
        HXCHIC("TIME NOF STEPS", 81);
        HXCHRC("FATIGUE LIFE", 25.0f);
        // The time key data of the one load case, a series of 81 steps of 0.5 s
        // from 0 s to 40 s: the window of steps 21 to 81 every second step, from 10 s
        // to 40 s.
        enter(1);
        const std::int32_t t = table_of("DWD.TIM");
        const std::int32_t sizes[1] = {1}, ids[1] = {field_of("DWD.RES")};
        std::int32_t rec = 0, ierr = 0;
        DEVREC(t, 1, sizes, ids, rec, ierr);
        ASSERT_EQ(ierr, 0);
        std::array<float, 15> tim{};
        // Step s lies at (s - 1) * 0.5 s, so the window's times and step numbers agree: step 21 is
        // at 10 s and step 81 at 40 s. Entry 10 is the step interval.
        tim[1] = 40.0f, tim[2] = 0.5f, tim[3] = 81.0f, tim[6] = 10.0f, tim[7] = 40.0f, tim[8] = 21.0f, tim[9] = 81.0f,
        tim[10] = 2.0f;
        std::int32_t n = 15;
        RQXRA1(storage::JPUT, t, rec, field_of("DWD.TIM"), tim, n, n);
        // Kept so that a test can read this record again and change its step interval.
        dwd_ = rec;
        enter(2);
        fatigue::TimeHistoryArrays& a = fatigue::time_history_arrays();
        // The array is shared state that outlives a test, so it is released before it is allocated
        // and again in TearDown.
        a.TimeDirAngle.release();
        ASSERT_TRUE(a.TimeDirAngle.allocate({fatigue::Extent{1, 1}}));
        a.TimeDirAngle(1) = 90.0f;
        // The call is stored before its results are filled in, so calls_ shows what the branch
        // handed over. The results grow with the call number k: the first call gives damages 0.25
        // and 0.5 with 1000 and 2000 cycles, the second twice that. Position 2 is the worst each
        // time.
        engine::bind_time_history_check([this](engine::TimeHistoryMemberCall& c) {
            calls_.push_back(c);
            const float k = static_cast<float>(calls_.size());
            const auto n = static_cast<std::int64_t>(calls_.size());
            c.point_damage = {0.25f * k, 0.5f * k};
            c.point_cycles = {1000 * n, 2000 * n};
            c.worst_damage = 0.5f * k;
            c.worst_cycles = 2000 * n;
            c.worst_position = 2;
            return status_;
        });
    }
    // The hook captures this fixture, so it is unbound before the fixture goes away. Units are
    // closed while the dump folder is still current, and the old folder is restored before the
    // base class cleans up.
    void TearDown() override {
        engine::bind_time_history_check({});
        platform::close_all_units();
        fatigue::time_history_arrays().TimeDirAngle.release();
        std::filesystem::current_path(previous_);
        EngineDatabase::TearDown();
    }
    // Record and element numbers follow the calls made so far: 40 and 5001 for the first member,
    // 41 and 5002 for the second. A failed check counts as well, since the hook stores it before
    // returning its status. The result is examined only on success.
    std::int32_t check(engine::TimeHistoryBranch& b, const char* name, std::int32_t type = 28) {
        engine::ElementUnderCheck el;
        el.member_name = name;
        el.member_record = 40 + static_cast<std::int32_t>(calls_.size());
        el.member_type = type;
        el.sn_name = "ZRVC-I          ";
        el.k_factors = {1.5f, 1.0f, 1.0f};
        const std::array<std::int32_t, 2> points{1, 2};
        engine::ElementCheckResult result;
        const std::int32_t status = b.check(el, 5001 + static_cast<std::int32_t>(calls_.size()), "STRS-PNT       ", 2,
                                            points, result);
        if (status == 0) {
            EXPECT_EQ(result.ncp, 2);
            EXPECT_EQ(result.positions.size(), 2u);
        }
        return status;
    }
    std::filesystem::path previous_, folder_;
    std::vector<engine::TimeHistoryMemberCall> calls_;
    std::int32_t status_ = 0;
    std::int32_t dwd_ = 0;
};

TEST_F(TimeHistoryBranchTest, DumpNamesTakeThePrefixBeforeTheNameFromItsSecondLetter) {
    struct Case {
        const char *prefix, *name, *dump;
    };
    // With a prefix, the name is the prefix, a D and the name from its second letter, cut to eight
    // characters: AB + D + YZWVU, losing TS. A one-letter name adds nothing, giving AD. An empty
    // or blank prefix leaves the name as it is.
    for (const Case& c : {Case{"", "TarvikDmp", "TarvikDmp"}, Case{"AB", "XYZWVUTS", "ABDYZWVU"},
                          Case{"A", "B", "AD"}, Case{"  ", "RUN1", "RUN1"}})
        EXPECT_EQ(engine::time_history_dump_name(c.prefix, c.name), c.dump) << c.prefix << "|" << c.name;
}

TEST_F(TimeHistoryBranchTest, DumpsOfTwoMembersWithTheTextAndSemicolonFiles) {
    {
        // The inner block ends the branch before its files are read back.
        engine::TimeHistoryBranch b;
        ASSERT_EQ(b.start(), 0);
        EXPECT_EQ(b.dump_name(), "ABDYZWVU");
        ASSERT_EQ(check(b, "    5001"), 0);
        ASSERT_EQ(check(b, "    5002"), 0);
        b.finish();
    }
    EXPECT_EQ(read(folder_ / "ABDYZWVU.DMP"), expected("time_history.DMP"));
    EXPECT_EQ(read(folder_ / "ABDYZWVU.TMS"), expected("time_history.TMS"));
    EXPECT_EQ(read(folder_ / "ABDYZWVU.csv"), expected("time_history.csv"));
    // What the check was handed.
    ASSERT_EQ(calls_.size(), 2u);
    const engine::TimeHistoryMemberCall& c = calls_[0];
    EXPECT_EQ(c.dump_name, "ABDYZWVU");
    EXPECT_EQ(c.member_name, "    5001");
    EXPECT_EQ(c.print_destination, 3);
    // The first record number that check() gives out, as no call had been stored yet.
    EXPECT_EQ(c.member_record, 40);
    EXPECT_EQ(c.member_positions, 2);
    EXPECT_EQ(c.hotspot_record, -1);
    EXPECT_EQ(c.check_points, "STRS-PNT       ");
    EXPECT_EQ(c.k_factors[0], 1.5f);
    EXPECT_EQ(c.constant, 20);
    EXPECT_EQ(c.result_file, 0);
    EXPECT_EQ(c.fatigue_life, 25.0f);
}

TEST_F(TimeHistoryBranchTest, TheTimeDomainIsCutToTheStoredSteps) {
    // A step interval of 0 is taken as 1. The window asks for steps 21 to 81; the run
    // holds 60, so the window ends at step 60 and its samples are counted to there (it
    // once took the count asked for, as far as the stored steps reached).
    struct Case {
        float interval;
        const char* steps;
    };
    HXCHIC("TIME NOF STEPS", 60);
    // Counted from step 21 to step 60: every step gives 60 - 21 + 1 = 40 samples, every second one
    // 20 (the last at step 59), every fourth 10 (the last at step 57).
    for (const Case& c : {Case{0.0f, "40"}, Case{2.0f, "20"}, Case{4.0f, "10"}}) {
        SCOPED_TRACE(c.interval);
        enter(1);
        const std::int32_t t = table_of("DWD.TIM");
        std::array<float, 15> tim{};
        std::int32_t n = 15;
        RQXRA1(storage::JGET, t, dwd_, field_of("DWD.TIM"), tim, n, n);
        tim[10] = c.interval;
        RQXRA1(storage::JPUT, t, dwd_, field_of("DWD.TIM"), tim, n, n);
        enter(2);
        fatigue::run_state().dump.TimeStressDump = fatigue::kFalseWord;
        HXCHIC("PRINT DESTIN", 1);
        {
            engine::TimeHistoryBranch b;
            ASSERT_EQ(b.start(), 0);
        }
        std::ifstream in(folder_ / "ABDYZWVU.DMP");
        std::string line;
        // The sample count stands at the start of the seventh line, after four blanks.
        for (int i = 0; i < 7; ++i) std::getline(in, line);
        EXPECT_EQ(line.substr(0, 4 + std::string(c.steps).size()), std::string("    ") + c.steps);
    }
}

TEST_F(TimeHistoryBranchTest, AFileThatCannotBeOpenedEndsTheDriver) {
    struct Case {
        const char* blocked;
        const char* message;
    };
    for (const Case& c : {Case{"ABDYZWVU.DMP", "Error when opening ABDYZWVU.DMP, Ensure that the file is not in use"},
                          Case{"ABDYZWVU.TMS", "Error when opening ABDYZWVU.TMS, Ensure that the file is not in use"},
                          Case{"ABDYZWVU.csv", "Error when opening ABDYZWVU.csv, Ensure that the file is not in use"}}) {
        SCOPED_TRACE(c.blocked);
        // A directory of the file's name that cannot be moved aside to a ".bak".
        const std::string blocked = c.blocked, backup = blocked + ".bak";
        // Both directories hold a subdirectory, because an empty one could be replaced or removed
        // and the file would then open after all.
        std::filesystem::create_directories(folder_ / blocked / "x");
        std::filesystem::create_directories(folder_ / backup / "x");
        {
            engine::TimeHistoryBranch b;
            EXPECT_EQ(b.start(), 1);
        }
        EXPECT_TRUE(shown(c.message));
        // Cleared in each pass, so that the next case is stopped by its own file and not by one
        // still blocked from before.
        std::filesystem::remove_all(folder_ / blocked);
        std::filesystem::remove_all(folder_ / backup);
    }
}

TEST_F(TimeHistoryBranchTest, AFailingCheckEndsTheDriverWithoutItsLine) {
    engine::TimeHistoryBranch b;
    ASSERT_EQ(b.start(), 0);
    ASSERT_EQ(check(b, "    5001"), 0);
    // The hook still fills in damages and cycles for this call, so only the status can keep the
    // member's line out of the dump.
    status_ = 3;
    EXPECT_EQ(check(b, "    5002"), 3);
    // The branch is still alive and finish() has not run, so the units are closed here to get the
    // written lines into the file before it is read.
    platform::close_all_units();
    const std::string dmp = read(folder_ / "ABDYZWVU.DMP");
    EXPECT_NE(dmp.find(" 5001"), std::string::npos);
    EXPECT_EQ(dmp.find(" 5002"), std::string::npos);
}

}  // namespace
