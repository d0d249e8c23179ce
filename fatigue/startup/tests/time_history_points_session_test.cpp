// fatigue/startup/tests/time_history_points_session_test.cpp
//
// The time-history check on generated time-domain files, point by point and load
// case by load case: the ranges of seeded random histories against an independent
// four-point rainflow counter; the check points of the centre, top-side, middle-plane
// and stress-point positions with their reported points; a window cut to the stored
// steps and a run without a window; two load cases whose larger damage is reported
// in either order, with the warning once per run and one damage record per load case
// read back with the result-file library.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "fatigue/commands/load_case_definitions.hpp"
#include "femdb/record_reading.hpp"
#include "femdb/result_files.hpp"
#include "femdb/superelements.hpp"
#include "femdb/text_records.hpp"
#include "interface/bxf_conversion.hpp"
#include "time_history_model_fixture.hpp"

namespace {

using namespace th_session;
using model_session::lines_with;

// Rainflow counting of a periodic history by the four-point rule, written apart from
// the program's counter: the reversals of the history (equal neighbours merged),
// rotated to start and end at the absolute maximum, every inner range not larger
// than both its neighbours counted and removed, and the residue counted in pairs.
std::vector<float> four_point_ranges(const std::vector<float>& history) {
    std::vector<float> v;
    for (float x : history)
        if (v.empty() || x != v.back()) v.push_back(x);
    std::vector<float> reversals;
    for (std::size_t j = 0; j < v.size(); ++j)
        if (j == 0 || j + 1 == v.size() || (v[j] - v[j - 1]) * (v[j + 1] - v[j]) < 0) reversals.push_back(v[j]);
    const auto top = std::max_element(reversals.begin(), reversals.end(),
                                      [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    // The absolute maximum of a history of both signs may be a trough: the rotation
    // starts the periodic history at it either way.
    std::rotate(reversals.begin(), top, reversals.end());
    reversals.push_back(reversals.front());
    std::vector<float> h;
    for (float x : reversals) {
        if (!h.empty() && x == h.back()) continue;
        if (h.size() >= 2 && (h.back() - h[h.size() - 2]) * (x - h.back()) > 0) {
            h.back() = x;
            continue;
        }
        h.push_back(x);
    }
    std::vector<float> stack, ranges;
    for (float x : h) {
        stack.push_back(x);
        while (stack.size() >= 4) {
            const std::size_t n = stack.size();
            const float r1 = std::fabs(stack[n - 3] - stack[n - 4]), r2 = std::fabs(stack[n - 2] - stack[n - 3]),
                        r3 = std::fabs(stack[n - 1] - stack[n - 2]);
            if (!(r2 <= r1 && r2 <= r3)) break;
            ranges.push_back(r2);
            stack.erase(stack.end() - 3, stack.end() - 1);
        }
    }
    for (std::size_t i = 0; i + 2 < stack.size(); i += 2) ranges.push_back(std::fabs(stack[i + 1] - stack[i]));
    return ranges;
}

TEST(TimeHistoryRainflow, RandomHistoriesAgreeWithAFourPointCounter) {
    for (std::uint64_t seed : {3u, 41u, 2027u}) {
        SCOPED_TRACE(seed);
        const interface::TimeSeries load_case = series(0.0, 400, 0.25, {constant(2.0e7), random(1.0e8, seed)});
        const auto folder = write_model("th_random", model({load_case}));
        const auto s = run(folder, opening() + kRangeDump + "RUN FATIGUE-CHECK R1 'random' ELEMENT-FATIGUE-CHECK NO ALL\n");
        ASSERT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
        // The stress of the file is the history in single precision.
        std::vector<float> history;
        for (std::int32_t k = 1; k <= load_case.steps; ++k)
            history.push_back(static_cast<float>(interface::history_value(load_case, k)));
        std::vector<float> want = four_point_ranges(history);
        std::sort(want.rbegin(), want.rend());
        const auto b = blocks(folder / "THDmp.TMS");
        ASSERT_FALSE(b.empty());
        ASSERT_EQ(b.front().ranges.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(b.front().ranges[i], want[i], 2e-8 * std::fabs(want[i]) + 1e-3) << i;
        EXPECT_EQ(b.front().cycles, static_cast<std::int64_t>(want.size()));
    }
}

// A sine of 100 MPa, eight whole periods, with stresses growing by 10 % per stress
// point: each check point's damage is that of its own stress.
constexpr double kA = 1.0e8;
constexpr double kGain = 0.1;
double damage_at(double factor) { return 8.0 * std::pow(2.0 * kA * factor, 3.0) / 1.0e12 / 32.0; }

TEST(TimeHistoryCheckPoints, ReportedPointsOfThePositions) {
    struct Case {
        const char* name;
        interface::ModelElement type;
        const char* points;       // CREATE FATIGUE-CHECK-POINTS ELEMENT-CHECK ...
        double factor;            // of the worst check point's stress
        std::int32_t position;    // the worst point as reported in the usage row
        std::size_t blocks_with_ranges;
    };
    // The 4-node shell's stress points 1 2 (3) 4 5 on the bottom, 6 7 (8) 9 10 on the
    // top, each centre the mean of its corners: 1 + 2 g and 1 + 7 g.
    const Case cases[] = {
        {"stress points", interface::ModelElement::kShell4,
         "ELEMENT-STRESS-POINTS BOTH-SIDES", 1 + 9 * kGain, 10, 8},
        {"centres of both sides", interface::ModelElement::kShell4,
         "CENTRE-STRESS-POINTS BOTH-SIDES", 1 + 7 * kGain, 8, 2},
        {"centre of the top side", interface::ModelElement::kShell4,
         "CENTRE-STRESS-POINTS +Z-SIDE", 1 + 7 * kGain, 8, 1},
        {"centre of the bottom side", interface::ModelElement::kShell4,
         "CENTRE-STRESS-POINTS -Z-SIDE", 1 + 2 * kGain, 3, 1},
        // The triangle: 1 2 (3) 4 on the bottom, 5 6 (7) 8 on the top.
        {"triangle centre of the top side", interface::ModelElement::kTriangle,
         "CENTRE-STRESS-POINTS +Z-SIDE", 1 + (4 + 5 + 7) * kGain / 3, 7, 1},
        // The 8-node shell's middle plane: the mean of points p and p + 4.
        {"middle plane", interface::ModelElement::kShell8, "ELEMENT-MIDDLE-PLANE", 1 + 5 * kGain, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        interface::ModelOptions o = model({series(0.0, 64, 0.5, {sine(kA, 4.0)})});
        o.element_types = {c.type};
        o.point_gain = kGain;
        // The centres are extrapolated with the level coordinates of the stress points.
        o.level_coordinates = true;
        const auto folder = write_model("th_points", o);
        const auto s = run(folder, opening() + kRangeDump + "CREATE FATIGUE-CHECK-POINTS ELEMENT-CHECK " + c.points +
                                       " CURRENT-SUPERELEMENT\nDEFINE TIME-HISTORY-FATIGUE-TIME UNIT-TIME 0 31.5 1\n" +
                                       "RUN FATIGUE-CHECK R1 'points' ELEMENT-FATIGUE-CHECK NO ALL\n");
        ASSERT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
        // (The triangles are two to a cell, alike.)
        const auto u = usages(folder);
        ASSERT_FALSE(u.empty());
        for (const auto& [name, x] : u) {
            EXPECT_NEAR(x.damage, damage_at(c.factor), 2e-5 * damage_at(c.factor)) << name;
            EXPECT_EQ(x.position, c.position) << name;
        }
        // One block per result point; those of the check points hold the ranges.
        const auto b = blocks(folder / "THDmp.TMS");
        std::size_t with = 0;
        for (const Block& x : b) with += x.ranges.empty() ? 0 : 1;
        EXPECT_EQ(with, c.blocks_with_ranges * u.size());
    }
}

TEST(TimeHistoryCheckPoints, ConstantStressesGiveNoDamageAtPointOne) {
    const auto folder = write_model("th_constant", model({series(0.0, 64, 0.5, {constant(2.0e8)})}));
    const auto s = run(folder, opening() + "DEFINE FATIGUE-RESULTS-DUMP 'TH' NEW ON OFF OFF\n"
                                           "RUN FATIGUE-CHECK R1 'flat' ELEMENT-FATIGUE-CHECK NO ALL\n");
    ASSERT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
    const auto u = usages(folder);
    ASSERT_EQ(u.size(), 1u);
    EXPECT_EQ(u.begin()->second.damage, 0.0f);
    EXPECT_EQ(u.begin()->second.position, 1);
    // The member's line of the time-damage dump: the worst of eight points is point 1.
    const std::string dmp = read_file(folder / "THDmp.DMP");
    EXPECT_TRUE(has(dmp, " 5001           1        0.0000000E+00   0 ")) << dmp;
}

// The window lands on each series' own grid: a load case of ten steps of 1 s beside
// one of 40 steps of 0.25 s, the window 0 to 9 s, counts 10 samples of the first and
// 37 of the second, 10 s and 9.25 s long. (The steps of the second series' grid were
// once taken for both, so that the first was cut to its tenth step and a series of
// the shorter step lost the end of the window.) Rows that ask for steps past the
// stored ones (written here into the rows before each check) are cut to them, with
// the message once per run.
TEST(TimeHistoryWindow, EachSeriesOnItsOwnGridAndAWindowCutToTheStoredSteps) {
    const auto folder = write_model("th_window", model({series(0.0, 10, 1.0, {sine(kA, 4.0)}),
                                                        series(90.0, 40, 0.25, {sine(kA, 1.0)})}));
    const auto s = run(folder, opening() + kRangeDump + "DEFINE TIME-HISTORY-FATIGUE-TIME UNIT-TIME 0 9 1\n"
                                           "RUN FATIGUE-CHECK R1 'own grids' ELEMENT-FATIGUE-CHECK NO ALL\n");
    ASSERT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
    EXPECT_FALSE(has(s.output, "cut to steps")) << s.output;
    EXPECT_FALSE(has(s.output, "is outside range of time series")) << s.output;
    const auto b = blocks(folder / "THDmp.TMS");
    ASSERT_EQ(b.size(), 20u);
    EXPECT_NEAR(b[0].length, 10.0, 1e-6);
    EXPECT_NEAR(b[10].length, 9.25, 1e-6);

    const auto cut = write_model("th_window_cut", model({series(0.0, 10, 1.0, {sine(kA, 4.0)}),
                                                         series(90.0, 40, 0.25, {sine(kA, 1.0)})}));
    const auto c = run(cut, opening() + "DEFINE TIME-HISTORY-FATIGUE-TIME UNIT-TIME 0 9 1\n"
                                        "RUN FATIGUE-CHECK R1 'cut' ELEMENT-FATIGUE-CHECK NO ALL\n"
                                        "RUN FATIGUE-CHECK R2 'cut again' ELEMENT-FATIGUE-CHECK NO ALL\n",
                       [] {
                           engine::bind_time_history_check([](engine::TimeHistoryMemberCall& call) {
                               const std::span<float> rows = fatigue_commands::time_history_cases();
                               for (std::size_t l = 0; l + 15 <= rows.size(); l += 15) rows[l + 9] = 99.0f;
                               return TVTIME(call);
                           });
                       });
    ASSERT_TRUE(has(c.output, "Run R2 completed.")) << c.output;
    EXPECT_EQ(lines_with(c.output, "Time window of run R1 cut to steps 1 to 10 of the stored series.").size(), 1u);
    EXPECT_EQ(lines_with(c.output, "Time window of run R2 cut to steps 1 to 10 of the stored series.").size(), 1u);
    // Without a window: the whole series, said once per run.
    const auto whole = write_model("th_no_window", model({series(0.0, 64, 0.5, {sine(kA, 4.0)})}));
    const auto t = run(whole, opening() + "RUN FATIGUE-CHECK R1 'whole' ELEMENT-FATIGUE-CHECK NO ALL\n");
    ASSERT_TRUE(has(t.output, "Run R1 completed.")) << t.output;
    EXPECT_EQ(lines_with(t.output, "No time window is defined for run R1").size(), 1u);
    // The exposure of the transfer is the window's length: eight cycles.
    const auto u = usages(whole);
    ASSERT_EQ(u.size(), 1u);
    EXPECT_NEAR(u.begin()->second.damage, damage_at(1.0) * 32.0, 2e-5 * damage_at(1.0) * 32.0);
    EXPECT_NEAR(u.begin()->second.cycles, 8.0, 1e-4);
}

// The damage records of a damage file, read back: RVFATDAM by (result case,
// element) and TDFATDAM by element.
struct DamageRecord {
    std::vector<float> words;
    std::vector<std::string> lines;
    std::string heading;
};
DamageRecord damage_record(const std::filesystem::path& bxn, std::int32_t result_case, std::int32_t element) {
    DamageRecord r;
    EXPECT_EQ(interface::ensure_toolkit_started(), 0);
    std::string open = "READ";
    open.resize(20, ' ');
    OPEN73(2, "", bxn.string(), "", open);
    EXPECT_EQ(open.substr(0, 7), "RESULTS");
    std::int32_t ierr = 0, ref = 1;
    CSEL73(ref, ierr);
    EXPECT_EQ(ierr, 0);
    std::vector<femdb::Word32> buf(4000);
    std::int32_t nw = 0;
    const std::array<std::int32_t, 2> keys{result_case, element};
    GRES73("RVFATDAM", nw, keys, 2, buf, 4000, ierr);
    EXPECT_EQ(ierr, 0) << "RVFATDAM " << result_case << " " << element;
    for (std::int32_t i = 0; i < nw && ierr == 0; ++i) r.words.push_back(femdb::real_of(buf[static_cast<std::size_t>(i)]));
    std::string heading(8, ' ');
    std::vector<std::string> lines(20, std::string(5, ' '));
    std::int32_t nname = 0, ntext = 0;
    const std::array<std::int32_t, 1> key{element};
    GTXT73("TDFATDAM", key, 1, heading, nname, 20, lines, ntext, ierr);
    EXPECT_EQ(ierr, 0) << "TDFATDAM " << element;
    r.heading = heading;
    lines.resize(static_cast<std::size_t>(std::clamp(ntext, 0, 20)));
    r.lines = lines;
    CLOS73(0, ierr);
    femdb::reset_result_interface();
    return r;
}

// Two load cases of amplitudes A and 2A (and in the other order): every check point
// reports the larger damage with its cycles; the warning names both once per run;
// each load case's record carries its own damage and direction.
TEST(TimeHistoryLoadCases, TheLargerDamageIsReportedAndEachRecordKeepsItsOwn) {
    for (const bool larger_first : {false, true}) {
        SCOPED_TRACE(larger_first ? "larger first" : "smaller first");
        const double a1 = larger_first ? 2 * kA : kA, a2 = larger_first ? kA : 2 * kA;
        // Four 4-node shells; the two load cases of 64 steps in the directions 0 and 90.
        interface::ModelOptions o =
            model({series(0.0, 64, 0.5, {sine(a1, 4.0)}), series(90.0, 64, 0.5, {sine(a2, 4.0)})});
        o.nx = 2;
        o.ny = 2;
        const auto folder = write_model("th_cases", o);
        const auto s = run(folder, opening() +
                                       "DEFINE FATIGUE-DAMAGE-TO-FILE ON BREXO-FORMAT './' 'thd' BXN-DIRECT-ACCESS\n"
                                       "DEFINE TIME-HISTORY-FATIGUE-TIME UNIT-TIME 0 31.5 1\n"
                                       "RUN FATIGUE-CHECK R1 'two cases' ELEMENT-FATIGUE-CHECK NO ALL\n");
        ASSERT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
        EXPECT_EQ(s.exit_status, 0);
        const auto warning =
            lines_with(s.output, "Run R1: 2 time-history load cases (1 at 0.0\u00b0, 2 at 90.0\u00b0); each check");
        EXPECT_EQ(warning.size(), 1u) << s.output;
        const double d1 = damage_at(a1 / kA), d2 = damage_at(a2 / kA);
        const auto u = usages(folder);
        ASSERT_EQ(u.size(), 4u);
        for (const auto& [name, x] : u) EXPECT_NEAR(x.damage, std::max(d1, d2), 2e-5 * std::max(d1, d2)) << name;
        // The records of element 5001: load case 1 from result case 1, load case 2 from 65.
        for (const auto& [result_case, damage, direction] :
             {std::tuple<std::int32_t, double, float>{1, d1, 0.0f}, {65, d2, 90.0f}}) {
            SCOPED_TRACE(result_case);
            const DamageRecord r = damage_record(folder / "thd.BXN", result_case, 5001);
            // 9 words, six header pairs and 7 words for each of the 10 result points.
            ASSERT_EQ(r.words.size(), static_cast<std::size_t>(9 + 12 + 7 * 10));
            EXPECT_EQ(r.words[0], 91.0f);
            EXPECT_EQ(r.words[1], static_cast<float>(result_case));
            EXPECT_EQ(r.words[2], 5001.0f);
            EXPECT_EQ(r.words[5], 3.0f);
            EXPECT_EQ(r.words[6], 24.0f);
            EXPECT_EQ(r.words[7], 10.0f);
            EXPECT_EQ(r.words[8], 6.0f);
            const std::vector<float> header(r.words.begin() + 9, r.words.begin() + 21);
            EXPECT_EQ(header, (std::vector<float>{1, 64, 2, 0.5f, 3, 0, 4, direction, 6, 0, 7, 1}));
            // Point 1: code 1, two zero words, count 1, point 1, damage, cycles.
            EXPECT_EQ(r.words[21], 1.0f);
            EXPECT_EQ(r.words[22], 0.0f);
            EXPECT_EQ(r.words[24], 1.0f);
            EXPECT_EQ(r.words[25], 1.0f);
            EXPECT_NEAR(r.words[26], damage, 2e-5 * damage);
            // Point 3, the centre, is no check point: code 4 of the list, no damage.
            EXPECT_EQ(r.words[21 + 14], 4.0f);
            EXPECT_EQ(r.words[21 + 14 + 5], 0.0f);
            EXPECT_EQ(r.heading.substr(0, 4), "5001");
            EXPECT_EQ(r.lines, std::vector<std::string>(10, "joint"));
        }
    }
}

}  // namespace

namespace {

// The formatted and unformatted copies of the damage file hold its records (they
// once held the end card alone: the copy did not select the file's superelement).
TEST(TimeHistoryLoadCases, CopiesOfTheDamageFileHoldItsRecords) {
    for (const char* format : {"BXF-FORMATTED", "BXU-UNFORMATTED"}) {
        SCOPED_TRACE(format);
        const auto folder = write_model("th_copies", model({series(0.0, 64, 0.5, {sine(kA, 4.0)}),
                                                            series(90.0, 64, 0.5, {sine(2 * kA, 4.0)})}));
        const auto s = run(folder, opening() + "DEFINE FATIGUE-DAMAGE-TO-FILE ON BREXO-FORMAT './' 'thd' " + format +
                                       "\nRUN FATIGUE-CHECK R1 'copied' ELEMENT-FATIGUE-CHECK NO ALL\n");
        ASSERT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
        EXPECT_FALSE(has(s.output, "could not be copied")) << s.output;
        if (std::string(format) == "BXF-FORMATTED") {
            const std::string bxf = read_file(folder / "thd.BXF");
            std::size_t real = 0, text = 0;
            for (std::size_t at = bxf.find("RVFATDAM"); at != std::string::npos; at = bxf.find("RVFATDAM", at + 1)) ++real;
            for (std::size_t at = bxf.find("TDFATDAM"); at != std::string::npos; at = bxf.find("TDFATDAM", at + 1)) ++text;
            EXPECT_EQ(real, 2u);  // one per load case
            EXPECT_EQ(text, 1u);  // one for the element
            EXPECT_TRUE(std::filesystem::exists(folder / "thd.BXN"));
        } else {
            // The unformatted copy replaces the direct-access file and holds more than
            // its end card: two records of 31 words and the text record at least.
            EXPECT_FALSE(std::filesystem::exists(folder / "thd.BXN"));
            ASSERT_TRUE(std::filesystem::exists(folder / "thd.BXU"));
            EXPECT_GT(std::filesystem::file_size(folder / "thd.BXU"), 2u * 31u * 4u);
        }
    }
}

}  // namespace
