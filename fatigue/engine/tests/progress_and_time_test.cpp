// fatigue/engine/tests/progress_and_time_test.cpp
//
// The progress table of a long loop, and the time axes of a time-history run.
#include <gtest/gtest.h>

#include "fatigue/engine/progress_report.hpp"
#include "fatigue/engine/tests/engine_fixture.hpp"
#include "fatigue/engine/time_history_setup.hpp"
#include "platform/sys/system.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

// Drives the reporter one item at a time and notes the items at which it prints, so the tests can
// compare report points without matching whole tables.
class ProgressReport : public engine_test::EngineDatabase {
protected:
    // Runs the loop of n items and answers the items at which a line was printed.
    std::vector<std::int32_t> run(const char* mode, std::int32_t n) {
        fatigue::run_state().PRGMOD.assign(mode);
        std::vector<std::int32_t> at;
        for (std::int32_t done = 1; done <= n; ++done) {
            // Only lines added by this call count; shown_ still holds those of earlier items and
            // runs.
            const std::size_t before = shown_.size();
            // The 3 comes back in the SOP heading, "Printing case 3 to the VTF file:".
            TVProgressReport(3, done, n);
            for (std::size_t i = before; i < shown_.size(); ++i)
                if (shown_[i].find("%)") != std::string::npos) at.push_back(done);
        }
        return at;
    }
};

TEST_F(ProgressReport, PrintsAtTheReportPointsOfItsMode) {
    EXPECT_EQ(run("ANA", 15), (std::vector<std::int32_t>{15}));
    EXPECT_TRUE(said("Fatigue analysis process:"));
    EXPECT_TRUE(said("Increment/  Estimate  /  Accumlated"));
    shown_.clear();
    EXPECT_EQ(run("SOP", 150), (std::vector<std::int32_t>{75, 150}));
    EXPECT_TRUE(said("Printing case 3 to the VTF file:"));
    // 7499 does not divide evenly by its 25 report points, yet the last line must still fall on
    // the last item.
    const std::vector<std::int32_t> at = run("SOP", 7499);
    EXPECT_EQ(at.size(), 25u);
    EXPECT_EQ(at.back(), 7499);
    struct Case {
        const char* mode;
        std::int32_t n, points;
    };
    // Neighbouring counts pin the limits where the number of points changes: 19 items give 1 point
    // and 20 give 2 for ANA, 7499 give 25 and 7500 give 50 for SOP.
    const Case cases[] = {{"ANA", 19, 1},  {"ANA", 20, 2},    {"ANA", 99, 4},    {"ANA", 4999, 25}, {"ANA", 10000, 100},
                          {"SOP", 199, 2}, {"SOP", 7499, 25}, {"SOP", 7500, 50}, {"SOP", 12500, 100}};
    for (const Case& c : cases) EXPECT_EQ(fatigue::progress_report_points(c.mode, c.n), c.points) << c.mode << c.n;
}

TEST_F(ProgressReport, EstimatesTheTotalFromTheProcessorTime) {
    auto& s = fatigue::run_state();
    s.PRGMOD.assign("ANA");
    s.RUNCPU = 0.0f;
    // Replaces the processor clock by a fixed reading, so the printed times are exact.
    auto at_cpu = [](double seconds) {
        platform::SystemFacts f;
        f.processor_seconds = seconds;
        platform::set_system_facts(f);
    };
    // The clock must stand at zero before the first item, or the first increment would not be 10
    // s.
    at_cpu(0.0);
    // 60 items: 4 report points at 15, 30, 45, 60.
    const double cpu[] = {10.0, 20.0, 40.0, 50.0};
    std::vector<std::string> lines;
    for (std::int32_t done = 1; done <= 60; ++done) {
        // The reading is set before the report call of the same item: item 15 takes cpu[0], item
        // 60 takes cpu[3].
        if (done % 15 == 0) at_cpu(cpu[done / 15 - 1]);
        const std::size_t before = shown_.size();
        TVProgressReport(0, done, 60);
        for (std::size_t i = before; i < shown_.size(); ++i)
            if (shown_[i].find("%)") != std::string::npos) lines.push_back(shown_[i]);
    }
    // Cleared before the assertion below, which leaves the test when it fails and would leave the
    // fixed clock to later tests.
    platform::clear_system_facts();
    ASSERT_EQ(lines.size(), 4u) << ::testing::PrintToString(lines);
    // The first three: the items left at the mean time per item so far.
    EXPECT_NE(lines[0].find("  15/  60 ( 25%)  0:00:10.0 / 0:00:40.0 / 0:00:10.0"), std::string::npos) << lines[0];
    // The increment is 40 - 20 = 20 s, and the estimate is 40 + 15 * 40 / 45 = 53.3 s.
    EXPECT_NE(lines[2].find("  45/  60 ( 75%)  0:00:20.0 / 0:00:53.3 / 0:00:40.0"), std::string::npos) << lines[2];
    // From the fourth report on: the accumulated time plus the mean of the last four
    // increments per item over the items left (none here).
    EXPECT_NE(lines[3].find("  60/  60 (100%)  0:00:10.0 / 0:00:50.0 / 0:00:50.0"), std::string::npos) << lines[3];
    // 3723.45 s is 1 h, 2 min and 3.45 s; the tenths are rounded, not cut.
    EXPECT_EQ(fatigue::progress_time(3723.45), "1:02:03.5");
}

class TimeHistorySetup : public engine_test::EngineDatabase {
protected:
    // Writes one direction's record: the fields are sized first, then filled. The number of refs
    // is independent of steps.
    void add_series(float degrees, float start, float step, float steps, std::vector<std::int32_t> refs) {
        enter(1);
        const std::int32_t t = table_of("DWD.DIR");
        const auto n = static_cast<std::int32_t>(refs.size());
        std::vector<std::int32_t> sizes, ids;
        for (const char* f : {"DWD.HGT", "DWD.PER", "DWD.OCC", "DWD.NST", "DWD.RES", "DWD.DAF", "DWD.OMG"}) {
            // DWD.RES takes one entry per load case, the other fields one each.
            sizes.push_back(std::string(f) == "DWD.RES" ? n : 1);
            ids.push_back(field_of(f));
        }
        std::int32_t rec = 0, ierr = 0;
        DEVREC(t, static_cast<std::int32_t>(ids.size()), sizes, ids, rec, ierr);
        ASSERT_EQ(ierr, 0);
        // The direction key is in hundredths of a degree, shifted by 36000: 90 degrees gives
        // 45000.
        std::int32_t key = static_cast<std::int32_t>(degrees * 100) + 36000;
        RQXI1(storage::JPUT, t, rec, field_of("DWD.DIR"), key);
        float angle = degrees * engine_test::kRad;
        RQXR1(storage::JPUT, t, rec, field_of("DWD.ANG"), angle);
        std::vector<float> tim(15, 0.0f);
        tim[0] = start;
        // The end time counts intervals, not steps: start 1.0, step 0.5 and 8 steps end at 4.5.
        tim[1] = start + step * (steps - 1);
        tim[2] = step;
        tim[3] = steps;
        std::int32_t nv = 15;
        RQXRA1(storage::JPUT, t, rec, field_of("DWD.TIM"), tim, 15, nv);
        // nv still holds the length of DWD.TIM and must be set to that of the load cases; an empty
        // list is not written at all.
        nv = n;
        if (n > 0) RQXIA1(storage::JPUT, t, rec, field_of("DWD.RES"), refs, n, nv);
    }
};

TEST_F(TimeHistorySetup, FillsTheTimeAxesOfEveryDirection) {
    add_series(0.0f, 1.0f, 0.5f, 8.0f, {11, 12, 13, 14, 15, 16, 17, 18});
    add_series(90.0f, 0.0f, 0.25f, 3.0f, {21, 22, 23});
    HXCHIC("TIME NOF STEPS", 5);
    HXCHIC("TIME HISTORY LOAD CASES", 2);
    // The status starts at 7, so a 0 afterwards shows that FTGTIM has set it.
    std::int32_t nwdir = 0, nstep = 0, st = 7;
    FTGTIM(nwdir, nstep, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(nwdir, 2);
    EXPECT_EQ(nstep, 5);
    EXPECT_EQ(fatigue::run_state().NWDIR, 2);
    auto& a = fatigue::time_history_arrays();
    for (std::int32_t i = 1; i <= 5; ++i) {
        EXPECT_FLOAT_EQ(a.TimeAxis(i, 1), 1.0f + 0.5f * static_cast<float>(i - 1));  // more steps than NSTEP: NSTEP
        EXPECT_FLOAT_EQ(a.TimeAxis(i, 2), i <= 3 ? 0.25f * static_cast<float>(i - 1) : 0.0f);  // fewer: tail 0
        EXPECT_EQ(a.TimeLoadCases(i, 1), 10 + i);
        EXPECT_EQ(a.TimeLoadCases(i, 2), i <= 3 ? 20 + i : 0);
        EXPECT_EQ(a.TimeWork(i, 2), 0.0f);
    }
    // The angle was stored in radians and is answered in degrees.
    EXPECT_FLOAT_EQ(a.TimeDirAngle(2), 90.0f);
    // Without time-history load cases the run has one direction.
    HXCHIC("TIME HISTORY LOAD CASES", 0);
    // Both series are still stored, so the single direction comes from the setting alone.
    FTGTIM(nwdir, nstep, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(nwdir, 1);
}

TEST_F(TimeHistorySetup, RefusesARunWithoutTimeSteps) {
    HXCHIC("TIME NOF STEPS", 0);
    HXCHIC("TIME HISTORY LOAD CASES", 4);
    std::int32_t nwdir = 0, nstep = 0, st = 0;
    FTGTIM(nwdir, nstep, st);
    EXPECT_EQ(st, 1);
    // The direction count is answered even though the run is refused.
    EXPECT_EQ(nwdir, 4);
    EXPECT_FALSE(said("No time steps"));  // waits for the failure message of the run
    MSGPUT("Run failed");
    // This call brings out the waiting text and the new piece as one line, the refusal first.
    MSGUSE(2);
    EXPECT_TRUE(said("No time steps. Time fatigue check aborted Run failed"));
}

}  // namespace
