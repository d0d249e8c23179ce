// fatigue/startup/tests/run_dump_session_test.cpp
//
// The dump files of RUN FATIGUE-CHECK without saved results on a transferred plate of
// one 4-node shell with two wave directions: DEFINE FATIGUE-RESULTS-DUMP names the
// files and turns the sections on; the run writes the DMP and PEX files, compared
// with expected files (dates and times masked); "Old" appends the next run's files after the
// first's, "New" starts them again and keeps the old ones as ".bak"; with only the
// stress ranges on no DMP file is written; the moment and sea-state tables agree
// with their own columns; the Weibull fits pass through their levels; a hot-spot run
// names its points by hot spot, read-out position and element; a file that cannot
// be opened is warned about once. A run with the VTF output on writes its VTF file and
// stores what it stores without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "plate_session_fixture.hpp"

namespace {

using model_session::Database;
using model_session::has;
using model_session::lines_with;

interface::ModelOptions one_shell() {
    interface::ModelOptions o;
    o.nx = 1;
    o.ny = 1;
    o.directions = 2;
    o.frequencies = 8;
    // The hot-spot run extrapolates with the level coordinates of the stress points.
    o.level_coordinates = true;
    return o;
}

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("run_dump_files");
    return f;
}

// The lines of a file, the date and time of the banners masked.
std::vector<std::string> read_lines(const std::filesystem::path& file) { return model_session::masked_lines(file); }

std::vector<std::string> expected(const char* name) {
    return read_lines(std::filesystem::path(TARVIK_SOURCE_DIR) / "fatigue/startup/tests/data" / name);
}

void expect_same(const std::vector<std::string>& got, const std::vector<std::string>& want, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_FALSE(want.empty());
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
}

// Sections: transfer functions, damage per direction and per position; exceedance
// probabilities and stress ranges at three levels.
constexpr char kDefineNew[] = "DEFINE FATIGUE-RESULTS-DUMP 'RES' NEW ON OFF OFF ON ON ON 3 ON 3\n";
// Once the exceedance switches are on, the dialog asks for the Weibull parameters too.
constexpr char kDefineOldAgain[] = "DEFINE FATIGUE-RESULTS-DUMP 'RES' OLD ON OFF OFF ON ON ON 3 ON 3 OFF\n";
constexpr char kDefineNewAgain[] = "DEFINE FATIGUE-RESULTS-DUMP 'RES' NEW ON OFF OFF ON ON ON 3 ON 3 OFF\n";
constexpr char kRun1[] = "RUN FATIGUE-CHECK R1 'dumped' ELEMENT-FATIGUE-CHECK NO ALL\n";
constexpr char kRun2[] = "RUN FATIGUE-CHECK R2 'dumped' ELEMENT-FATIGUE-CHECK NO ALL\n";

class RunDumpSession : public model_session::PlateSession {
protected:
    RunDumpSession()
        : PlateSession(files(), std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
                                    "SELECT ELEMENTS INCLUDE ALL\n") {}
    static void SetUpTestSuite() { model_session::write_results_file(files(), "plate", one_shell()); }
    model_session::Session dumped(const std::string& commands) { return run(commands); }
    std::vector<std::string> file(const char* name) const { return read_lines(folder_ / name); }
};

TEST_F(RunDumpSession, NewFilesAsExpected) {
    const auto s = dumped(std::string(kDefineNew) + kRun1);
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "Run R1 completed."));
    EXPECT_FALSE(has(s.output, "not available in this version"));
    EXPECT_FALSE(has(s.output, "could not be written"));
    expect_same(file("RESDmp.lis"), expected("run_dump_new.dmp"), "DMP");
    expect_same(file("RESPex.lis"), expected("run_dump_new.pex"), "PEX");
}

// A run that writes its dump files ends the dump with its completion line, once,
// between the sorting of the results and the run's own completion: one whose results
// are not saved writes them while it goes on, one that saves them (once told that
// its dump came with a later command) from its stored results at its end. The dump
// definition serves that one run, so a second run without a new definition writes
// no dump and has no such line. A run without a dump definition has none.
TEST_F(RunDumpSession, ARunThatWritesItsDumpEndsItWithTheCompletionLine) {
    constexpr char kLine[] = "Dump print of fatigue results for run R1 completed";
    struct Case {
        const char* name;
        std::string commands;
        bool line;
        const char* dmp = "run_dump_new.dmp";  // the DMP file written
    };
    const Case cases[] = {
        {"dumped, then a run without a new definition", std::string(kDefineNew) + kRun1 + kRun2, true},
        {"no dump defined", kRun1, false},
        {"results saved", std::string(kDefineNew) + "RUN FATIGUE-CHECK R1 'saved' ELEMENT-FATIGUE-CHECK YES ALL\n",
         true, "run_dump_saved.dmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const auto s = dumped(c.commands);
        SCOPED_TRACE(s.output);
        EXPECT_TRUE(has(s.output, "Run R1 completed."));
        EXPECT_TRUE(lines_with(s.output, "Dump print of fatigue results for run R2").empty());
        const auto lines = lines_with(s.output, "Dump print of fatigue results for run");
        if (!c.line) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], kLine);
        const std::size_t sorting = s.output.find("Fatigue check completed - Sorting Results"), at = s.output.find(kLine),
                          completed = s.output.find("Run R1 completed.");
        EXPECT_LT(sorting, at);
        EXPECT_LT(at, completed);
        expect_same(file("RESDmp.lis"), expected(c.dmp), "DMP");
    }
}

// "Old" appends the second run's headings and points after the first run's; "New"
// starts the files again and keeps the previous ones as ".bak".
TEST_F(RunDumpSession, OldAppendsAndNewKeepsTheOldFileAsBackup) {
    struct Case {
        const char* name;
        const char* second_define;
        bool appended;
    };
    const Case cases[] = {{"old", kDefineOldAgain, true}, {"new", kDefineNewAgain, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const auto s = dumped(std::string(kDefineNew) + kRun1 + c.second_define + kRun2);
        SCOPED_TRACE(s.output);
        EXPECT_TRUE(has(s.output, "Run R2 completed."));
        for (const char* f : {"RESDmp.lis", "RESPex.lis"}) {
            SCOPED_TRACE(f);
            const std::vector<std::string> one = read_lines(folder_ / f);
            std::vector<std::string> first = expected(std::string(f).starts_with("RESDmp") ? "run_dump_new.dmp" : "run_dump_new.pex");
            std::vector<std::string> second = first;
            for (std::string& l : second)
                if (const auto at = l.find("RUN      :       R1"); at != std::string::npos) l.replace(at, 19, "RUN      :       R2");
            std::vector<std::string> want = c.appended ? first : second;
            if (c.appended) want.insert(want.end(), second.begin(), second.end());
            EXPECT_EQ(one, want);
            if (!c.appended) {
                EXPECT_EQ(read_lines(folder_ / (std::string(f) + ".bak")), first);
            }
        }
    }
}

TEST_F(RunDumpSession, OnlyTheStressRangesWriteNoDmpFile) {
    const auto s = dumped(std::string("DEFINE FATIGUE-RESULTS-DUMP 'RES' NEW OFF OFF OFF OFF OFF OFF ON 3\n") + kRun1);
    SCOPED_TRACE(s.output);
    EXPECT_TRUE(has(s.output, "Run R1 completed."));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "RESDmp.lis"));
    const auto pex = file("RESPex.lis");
    const auto all = expected("run_dump_new.pex");
    std::string text;
    for (const auto& l : pex) text += l + "\n";
    EXPECT_TRUE(has(text, " - STRESS RANGES"));
    EXPECT_FALSE(has(text, "PROBABILITIES OF EXCEEDENCES"));
    EXPECT_FALSE(has(text, "Cycles/year"));
    // The stress-range tables are those of the full file.
    std::size_t ranges = 0;
    for (const auto& l : pex)
        if (l.find("Stress range       Exceedence") != std::string::npos) ++ranges;
    std::size_t ranges_all = 0;
    for (const auto& l : all)
        if (l.find("Stress range       Exceedence") != std::string::npos) ++ranges_all;
    EXPECT_GT(ranges, 0u);
    EXPECT_EQ(ranges, ranges_all);
}

// The moments table and the damage per sea state: one row per sea state of the
// directions with probability (two directions of "ZRV-NA"), resTz = 2 pi sqrt(m0/m2)
// and the band width sqrt(1 - m2^2 / (m0 m4)) of the row's own moments, as the
// heading writes them, and the fractions of each position summing to 1.
TEST_F(RunDumpSession, MomentsAndSeaStateDamagesAgreeWithTheirColumns) {
    const auto s = dumped(std::string("DEFINE FATIGUE-RESULTS-DUMP 'RES' NEW OFF ON ON OFF OFF OFF OFF\n") + kRun1);
    SCOPED_TRACE(s.output);
    EXPECT_TRUE(has(s.output, "Run R1 completed."));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "RESPex.lis"));
    const auto dmp = file("RESDmp.lis");
    ASSERT_FALSE(dmp.empty());
    enum class In { None, Moments, Damage } in = In::None;
    std::size_t positions = 0, moment_rows = 0, damage_rows = 0;
    double fraction = 0.0;
    std::vector<double> fractions;
    for (const auto& l : dmp) {
        if (l.find("  Sea Dir        m0") == 0) {
            in = In::Moments;
            ++positions;
            continue;
        }
        if (l.find("  Sea        Hs") == 0 || l.find("  Sea Dir         Hs") == 0) {
            in = In::Damage;
            fraction = 0.0;
            continue;
        }
        if (l.empty() || l.find_first_not_of(' ') == std::string::npos) {
            if (in == In::Damage) fractions.push_back(fraction);
            in = In::None;
            continue;
        }
        std::istringstream row(l);
        if (in == In::Moments) {
            int sea = 0, dir = 0;
            double m0 = 0, m1 = 0, m2 = 0, m4 = 0, tz = 0, ratio = 0, eps = 0;
            ASSERT_TRUE(row >> sea >> dir >> m0 >> m1 >> m2 >> m4 >> tz >> ratio >> eps) << l;
            ++moment_rows;
            if (m2 > 0) {
                EXPECT_NEAR(tz, 6.2831855 * std::sqrt(m0 / m2), 2e-3 * tz) << l;
            }
            if (m0 * m2 > 0) {
                EXPECT_NEAR(ratio, m1 / std::sqrt(m0 * m2), 2e-3 * ratio + 1e-6) << l;
            }
            // The band width as the heading writes it: eps^2 = 1 - m2 m2 / (m0 m4), within
            // what the four printed digits of each moment leave of it.
            if (m0 * m4 > 0) {
                EXPECT_NEAR(eps * eps, std::max(0.0, 1.0 - m2 * m2 / (m0 * m4)), 3e-3) << l;
            }
        } else if (in == In::Damage) {
            std::vector<double> v;
            for (double x; row >> x;) v.push_back(x);
            ASSERT_GE(v.size(), 7u) << l;
            fraction += v[5];
            ++damage_rows;
        }
    }
    if (in == In::Damage) fractions.push_back(fraction);
    ASSERT_GT(positions, 0u);
    EXPECT_EQ(std::count(dmp.begin(), dmp.end(), " - Spectral band width, resEps = sqrt(1-m2*m2/(m0*m4))"),
              static_cast<std::ptrdiff_t>(positions));
    EXPECT_EQ(moment_rows, positions * 394);
    // The same statistics on both directions: one row per scatter cell.
    EXPECT_EQ(damage_rows, positions * 197);
    ASSERT_EQ(fractions.size(), positions);
    for (double f : fractions) EXPECT_NEAR(f, 1.0, 2e-3);
}

// A DMP file that cannot be opened (a folder holds its name, and a folder that
// cannot be replaced its backup's): the run warns once and completes, the PEX file
// written as usual.
TEST_F(RunDumpSession, AFileThatCannotBeOpenedIsWarnedAboutOnce) {
    std::filesystem::create_directories(folder_ / "RESDmp.lis");
    std::filesystem::create_directories(folder_ / "RESDmp.lis.bak" / "kept");
    const auto s = dumped(std::string(kDefineNew) + kRun1);
    SCOPED_TRACE(s.output);
    EXPECT_TRUE(has(s.output, "Run R1 completed."));
    EXPECT_EQ(lines_with(s.output, "The dump print of run R1 could not be written").size(), 1u);
    EXPECT_EQ(lines_with(s.output, "The run goes on without its dump.").size(), 1u);
    expect_same(file("RESPex.lis"), expected("run_dump_new.pex"), "PEX");
}

// The VTF output switched on for the run: the run writes its VTF file, and its usage
// rows are as without it.
TEST_F(RunDumpSession, VtfOutputOnWritesItsFileAndTheSameResults) {
    auto usage = [&] {
        Database db(folder_ / "PLATE.MOD");
        db.open(2);
        std::vector<float> u;
        for (std::int32_t r : db.records("USE.MEM")) u.push_back(db.real("USE.REA", r));
        return u;
    };
    const auto plain = run(kRun1);
    ASSERT_TRUE(has(plain.output, "Run R1 completed.")) << plain.output;
    const std::vector<float> without = usage();
    SetUp();
    const auto s = model_session::run(folder_, "PLATE", "NEW",
                                      opening_ + "SELECT ELEMENTS INCLUDE ALL\n" + kRun1 + "FILE EXIT\n", [] {
                                          fatigue::run_state().vtf.vtfOn = fatigue::kTrueWord;
                                      });
    SCOPED_TRACE(s.output);
    EXPECT_TRUE(has(s.output, "Run R1 completed."));
    EXPECT_FALSE(has(s.output, "VTF output of run R1 failed"));
    std::ifstream vtf(folder_ / "Tarvik.vtf");
    std::string first;
    EXPECT_TRUE(std::getline(vtf, first));
    EXPECT_EQ(first, "*VTF-1.00");
    EXPECT_EQ(usage(), without);
    EXPECT_FALSE(has(plain.output, "VTF output"));
}

// The Weibull tables: one per position after its probabilities, each fit through two
// neighbouring levels agreeing with the levels' printed stress ranges and
// probabilities (P = exp(-(S/A)^h) through both); the least-squares line only with
// the run's Weibull option.
TEST_F(RunDumpSession, WeibullFitsPassThroughTheirTwoLevels) {
    const auto s = dumped(std::string(kDefineNew) + "DEFINE FATIGUE-RESULTS-DUMP 'RES' NEW ON OFF OFF ON ON ON 3 ON 3 ON\n" +
                          kRun1);
    SCOPED_TRACE(s.output);
    EXPECT_TRUE(has(s.output, "Run R1 completed."));
    const auto pex = file("RESPex.lis");
    std::size_t tables = 0, fits = 0;
    std::vector<std::pair<double, double>> levels;  // (stress range, probability) of levels 0..nlev
    bool in_probabilities = false;
    for (std::size_t i = 0; i < pex.size(); ++i) {
        const std::string& l = pex[i];
        EXPECT_EQ(l.find("Least square fit"), std::string::npos) << l;
        if (l.find("Stress range      probability") != std::string::npos) {
            in_probabilities = true;
            levels.clear();
            continue;
        }
        if (in_probabilities) {
            if (l.find("   All") == std::string::npos) {
                in_probabilities = false;
            } else {
                std::istringstream row(l.substr(l.find("   All") + 6));
                int level = 0;
                double range = 0, p = 0;
                ASSERT_TRUE(row >> level >> range >> p) << l;
                EXPECT_EQ(level, static_cast<int>(levels.size()));
                levels.push_back({range, p});
            }
        }
        if (l.find("Weibull parameters. Fitting two and two range levels. WavDir=All:") != std::string::npos) ++tables;
        // A fit row: 19 blanks, the lower level (I5), " - " and the upper level.
        if (l.size() > 27 && l.compare(0, 19, std::string(19, ' ')) == 0 && l.compare(24, 3, " - ") == 0) {
            std::istringstream row(l);
            int a = 0, b = 0;
            std::string dash;
            double scale = 0, shape = 0;
            ASSERT_TRUE(row >> a >> dash >> b >> scale >> shape) << l;
            ASSERT_LT(static_cast<std::size_t>(b), levels.size()) << l;
            ++fits;
            EXPECT_EQ(b, a + 1);
            if (scale > 0)
                for (int k : {a, b}) {
                    const double model = std::exp(-std::pow(levels[static_cast<std::size_t>(k)].first / scale, shape));
                    EXPECT_NEAR(model, levels[static_cast<std::size_t>(k)].second,
                                1e-3 * levels[static_cast<std::size_t>(k)].second) << l;
                }
        }
    }
    EXPECT_EQ(tables, 8u);
    EXPECT_EQ(fits, 8u * 3u);
}

// A hot-spot run: the point lines name the hot spot, its read-out position and the
// element, and the banner says hot spots.
TEST_F(RunDumpSession, HotspotPointsAreNamedByHotspotPositionAndElement) {
    const auto s = dumped(std::string("CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H1' 'a' NODE 1001 5001 "
                                      "NODE 1002 5001 NODE 1003 5001 SKIP CURRENT-SUPERELEMENT\n") +
                          kDefineNew + "RUN FATIGUE-CHECK R1 'dumped' HOTSPOT-FATIGUE-CHECK NO ALL\n");
    SCOPED_TRACE(s.output);
    EXPECT_TRUE(has(s.output, "Run R1 completed."));
    const auto dmp = file("RESDmp.lis");
    std::string text;
    for (const auto& l : dmp) text += l + "\n";
    SCOPED_TRACE(text);
    EXPECT_TRUE(has(text, "H O T S P O T S"));
    EXPECT_TRUE(has(text, "HOTSPOT STRESSES ARE USED"));
    for (const char* label : {"Hot ", "t/2 ", "3t/2"}) {
        EXPECT_TRUE(has(text, std::string(" Hotspot: H1") + std::string(10, ' ') + "  Position: " + label + "  Element:   5001"))
            << label;
        EXPECT_TRUE(has(text, std::string(" *************** HOTSPOT: H1           POSITION: ") + label)) << label;
    }
}

}  // namespace
