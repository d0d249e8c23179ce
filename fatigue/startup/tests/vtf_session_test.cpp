// fatigue/startup/tests/vtf_session_test.cpp
//
// Sessions of the VTF export on generated models (4-node shells, 8-node shells, a
// solid, a two-level plate): DEFINE FATIGUE-RESULTS-VTF-FILE with the run that
// writes its values while it goes on, PRINT FATIGUE-RESULTS-VTF-FILE of stored
// runs, appends that continue a file and appends that are refused, the surface
// passes of every check position, the values written against the run's stored
// usage factors, the refusals and failures and their answers, and the replay of a
// session's journal. Every VTF file a test looks at is read by the test's own VTF
// reader, which checks the file's grammar.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "fatigue/exports/tests/vtf_reader.hpp"
#include "export_session_support.hpp"

namespace {

using model_session::Database;
using model_session::has;
using model_session::lines_with;

interface::ModelOptions model(std::vector<interface::ModelElement> types, std::int32_t nx, std::int32_t ny,
                              bool two_level = false) {
    interface::ModelOptions o;
    o.element_types = std::move(types);
    o.nx = nx;
    o.ny = ny;
    o.directions = 2;
    o.frequencies = 5;
    o.two_level = two_level;
    o.level_coordinates = true;  // the surface and centre points extrapolate over the stress-point levels
    return o;
}

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("vtf_files");
    return f;
}

std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using export_session::BatchInput;
using export_session::count;
using export_session::flat;

// A session with a menu file whose VTF Print offers every saved run in its run list.
model_session::Session with_every_saved_run(const std::filesystem::path& folder, const std::string& input) {
    return export_session::run_with_menu(folder, "NEW", [](std::string l) {
        if (const auto at = l.find("List \"SavedEleRuns\" ActTxt \"+Run+Lst\""); at != std::string::npos)
            l.replace(at, 19, "List \"SavedExeRuns\"");
        return l;
    }, input);
}

constexpr char kSelect[] = "SELECT ELEMENTS INCLUDE ALL\n";
constexpr char kPointsUsage[] = "ELEMENT-FATIGUE-POINT-RESULTS ACCUMULATED-DAMAGE USAGE-FACTOR";
constexpr char kLongTerm[] =
    "DEFINE LONG-TERM-PROBABILITY ON 10 ( ONLY 2 4 6 ) WEIBULL-FIT\n"
    "DEFINE LONG-TERM-STRESS ON ( Sp1 Sxx ) SCF-NO LOCAL STATIC-NO\n";

class VtfSession : public model_session::PlateSession {
protected:
    VtfSession()
        : PlateSession(files(), std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
                                    kSelect) {}
    static void SetUpTestSuite() {
        using E = interface::ModelElement;
        model_session::write_results_file(files(), "plate", model({E::kShell4}, 2, 1));
        model_session::write_results_file(files(), "shell8", model({E::kShell8}, 2, 1));
        model_session::write_results_file(files(), "solid", model({E::kSolid8}, 1, 1));
        model_session::write_results_file(files(), "twolevel", model({E::kShell4}, 2, 2, true));
        model_session::write_results_file(files(), "mixed", model({E::kShell4, E::kSolid8, E::kShell6}, 1, 1));
    }
    // A session on the model of that name, from a fresh folder.
    model_session::Session on(const char* name, const std::string& commands) {
        copy_to(folder_, name);
        return run(commands);
    }
    vtf_test::VtfFile vtf(const char* name = "RES.vtf") const { return vtf_test::read_vtf((folder_ / name).string()); }
    std::vector<std::string> masked(const char* name = "RES.vtf") const {
        return vtf_test::masked_lines((folder_ / name).string());
    }
    // The worst usage factor and cycles of each element of the run, by element name.
    std::map<std::string, std::pair<float, float>> usage_of(const char* run) {
        Database db(folder_ / "PLATE.MOD");
        db.open(2);
        std::int32_t record = 0;
        for (std::int32_t r : db.records("RUN.NAM"))
            if (db.text("RUN.NAM", r, 8).find(run) != std::string::npos) record = r;
        std::map<std::string, std::pair<float, float>> u;
        for (std::int32_t r : db.records("USE.MEM"))
            if (db.integer("USE.RUN", r) == record)
                u[std::string(services::trim_white(db.text("USE.MEM", r, 8)))] = {db.real("USE.REA", r), db.real("USE.CYC", r)};
        return u;
    }
};

// The same output two ways: written while a run without saved results goes on
// (the file and model first, each element's values during the loop, the closing
// blocks after it), and by the Print from the saved results of the same run. The
// files are the same line for line but for the header's date.
TEST_F(VtfSession, RunAndPrintOfTheSavedRunWriteTheSameBlocks) {
    struct Case {
        const char* name;
        const char* model;
        std::string definitions, kind;
    };
    const Case cases[] = {
        {"point results on both shell surfaces", "plate", "", kPointsUsage},
        {"fatigue life with an upper limit", "plate", "", "ELEMENT-RESULTS FATIGUE-LIFE 100"},
        {"8-node shells", "shell8", "", "ELEMENT-FATIGUE-POINT-RESULTS ACCUMULATED-DAMAGE STRESS-CYCLES"},
        {"solids", "solid", "", kPointsUsage},
        {"long-term maximum stress", "plate", kLongTerm,
         "LONG-TERM-RESPONSE ELEMENT-RESULTS PROBABILITY-EXPONENT 4.0 ( ONLY Sxx ) ( ALL ) ( 'Max Stress' )"},
        {"part damage of a direction", "plate", "",
         "ELEMENT-FATIGUE-POINT-RESULTS PART-DAMAGE WAVE-DIRECTION 180 DAMAGE-FRACTION"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const auto during = on(c.model, c.definitions + "DEFINE FATIGUE-RESULTS-VTF-FILE YES 'RES' NEW " + c.kind + "\n" +
                                            "RUN FATIGUE-CHECK R1 'values during the run' ELEMENT-FATIGUE-CHECK NO ALL\n");
        ASSERT_TRUE(has(during.output, "Run R1 completed.")) << during.output;
        EXPECT_EQ(during.exit_status, 0) << during.output;
        const vtf_test::VtfFile first = vtf();
        ASSERT_TRUE(first.ok()) << first.report();
        ASSERT_FALSE(first.results.empty());
        const std::vector<std::string> written = masked();
        SetUp();
        const auto printed = on(c.model, c.definitions + "RUN FATIGUE-CHECK R1 'values during the run' ELEMENT-FATIGUE-CHECK YES ALL\n" +
                                             "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'RES' NEW " + c.kind + "\n");
        ASSERT_TRUE(has(printed.output, "Print of fatigue results to VTF file for run R1 completed")) << printed.output;
        EXPECT_EQ(masked(), written);
    }
}

// A run that saves its results writes the whole output after its loop; after a
// Print of that run the next run writes only what the Define asked for: nothing
// with "No", its own model and values with "Yes".
TEST_F(VtfSession, APrintLeavesTheDefinitionOfTheNextRun) {
    const auto s = on("plate",
                      "RUN FATIGUE-CHECK R1 'first' ELEMENT-FATIGUE-CHECK YES ALL\n"
                      "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'PRINTED' NEW ELEMENT-RESULTS MAX-USAGE-FACTOR\n"
                      "RUN FATIGUE-CHECK R2 'no VTF output' ELEMENT-FATIGUE-CHECK YES ALL\n"
                      "DEFINE FATIGUE-RESULTS-VTF-FILE YES 'RES' NEW ELEMENT-RESULTS STRESS-CYCLES\n"
                      "RUN FATIGUE-CHECK R3 'its own output' ELEMENT-FATIGUE-CHECK YES ALL\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    const vtf_test::VtfFile printed = vtf("PRINTED.vtf");
    ASSERT_TRUE(printed.ok()) << printed.report();
    EXPECT_EQ(printed.element_blocks.size(), 1u);   // R2 added nothing
    EXPECT_EQ(printed.element_blocks[0].name_line, "%NAME  \"Run R1_1\"");
    const vtf_test::VtfFile own = vtf();
    ASSERT_TRUE(own.ok()) << own.report();
    ASSERT_EQ(own.element_blocks.size(), 1u);
    EXPECT_EQ(own.element_blocks[0].name_line, "%NAME  \"Run R3_1\"");
    const auto usage = usage_of("R3");
    ASSERT_EQ(own.results.size(), 1u);
    ASSERT_EQ(own.results[0].values.size(), usage.size());
    std::size_t i = 0;
    for (const vtf_test::Element& e : own.element_blocks[0].groups.at(0).elements) {
        const auto it = usage.find(std::to_string(e.number));
        ASSERT_NE(it, usage.end());
        EXPECT_NEAR(own.results[0].values[i++], it->second.second, 1e-4 * it->second.second);
    }
}

// New, then Old twice: one geometry block listing 1 to 3 and results ids that go
// on; eleven outputs give the two-line list.
TEST_F(VtfSession, AppendsContinueTheFile) {
    std::string commands = "RUN FATIGUE-CHECK R1 'first' ELEMENT-FATIGUE-CHECK YES ALL\n"
                           "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'RES' NEW ELEMENT-RESULTS MAX-USAGE-FACTOR\n";
    for (int k = 0; k < 2; ++k) commands += std::string("PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'RES' OLD ") + kPointsUsage + "\n";
    const auto three = on("plate", commands);
    SCOPED_TRACE(three.output);
    vtf_test::VtfFile f = vtf();
    ASSERT_TRUE(f.ok()) << f.report();
    EXPECT_EQ(f.element_blocks.size(), 3u);
    EXPECT_EQ(f.geometry_ids, (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_EQ(f.results.size(), 5u);   // one element block, then two of two surfaces each
    std::size_t identification = 0, nodes = 0;
    for (const std::string& l : f.lines) {
        identification += l == "*VTF-1.00";
        nodes += l.rfind("*NODES", 0) == 0;
    }
    EXPECT_EQ(identification, 1u);
    EXPECT_EQ(nodes, 1u);
    // Eight more outputs: eleven element blocks.
    std::string more;
    for (int k = 0; k < 8; ++k) more += "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'RES' OLD ELEMENT-RESULTS FATIGUE-LIFE 0.0\n";
    const auto eleven = model_session::run(folder_, "PLATE", "OLD", more + "FILE EXIT\n");
    f = vtf();
    ASSERT_TRUE(f.ok()) << f.report() << eleven.output;
    EXPECT_EQ(f.element_blocks.size(), 11u);
    ASSERT_GE(f.lines.size(), 2u);
    EXPECT_EQ(f.lines[f.lines.size() - 2], "    1,    2,    3,    4,    5,    6,    7,    8,    9,   10,");
    EXPECT_EQ(f.lines.back(), "   11");
}

// Old appends to a file that is there: a Print on a missing file is refused, naming
// it, makes no file and is not journalled; the same Print after one that made the
// file appends to it.
TEST_F(VtfSession, OldOnAMissingFileIsRefused) {
    const BatchInput batch;
    const std::string old_print = "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'FRESH' OLD ELEMENT-RESULTS MAX-USAGE-FACTOR\n";
    const auto s = on("plate", "RUN FATIGUE-CHECK R1 'first' ELEMENT-FATIGUE-CHECK YES ALL\n" + old_print);
    SCOPED_TRACE(s.output);
    EXPECT_TRUE(has(flat(s.output), "the VTF file FRESH.vtf does not exist. Old appends to an existing file; New starts one."));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "FRESH.vtf"));
    EXPECT_FALSE(has(s.journal, "PRINT FATIGUE-RESULTS-VTF-FILE")) << s.journal;
    EXPECT_EQ(s.exit_status, 1);
    SetUp();
    const auto appended = on("plate", "RUN FATIGUE-CHECK R1 'first' ELEMENT-FATIGUE-CHECK YES ALL\n"
                                      "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'FRESH' NEW ELEMENT-RESULTS MAX-USAGE-FACTOR\n" +
                                          old_print);
    EXPECT_EQ(appended.exit_status, 0) << appended.output;
    const vtf_test::VtfFile f = vtf("FRESH.vtf");
    ASSERT_TRUE(f.ok()) << f.report();
    EXPECT_EQ(f.element_blocks.size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "FRESH.vtf.bak"));
}

// A file whose tail is not what this program writes last (cut, edited, or a curve
// plot's) is refused before anything is written: the file is unchanged byte for
// byte, the command is not journalled and a command-file run ends with status 1.
TEST_F(VtfSession, AnAppendToAFileThatEndsOtherwiseIsRefusedUnchanged) {
    const auto first = on("plate", "RUN FATIGUE-CHECK R1 'first' ELEMENT-FATIGUE-CHECK YES ALL\n"
                                   "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'RES' NEW ELEMENT-RESULTS MAX-USAGE-FACTOR\n");
    ASSERT_TRUE(vtf().ok()) << first.output;
    const std::string written = read_text(folder_ / "RES.vtf");
    struct Case {
        const char* name;
        std::string text;
    };
    const std::string cut = written.substr(0, written.rfind("%ELEMENTS"));
    std::string edited = written;
    edited.replace(edited.rfind("    1"), 5, "    2");
    const Case cases[] = {
        {"cut", cut},
        {"edited", edited},
        {"curve plot", "*VTF-1.00\n*INTERNALSTRING 30001\nTARVIK      4.0\n*GLVIEWCURVE 1\n%STEP 1\n     1\n"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(folder_ / "RES.vtf", std::ios::binary) << c.text;
        const BatchInput batch;
        const auto s = model_session::run(
            folder_, "PLATE", "OLD",
            "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'RES' OLD ELEMENT-RESULTS STRESS-CYCLES\nFILE EXIT\n");
        EXPECT_TRUE(has(flat(s.output), "does not end with a geometry block written by this program")) << s.output;
        EXPECT_EQ(read_text(folder_ / "RES.vtf"), c.text);
        // Only the first session's Print is in the journal.
        EXPECT_EQ(count(s.journal, "PRINT FATIGUE-RESULTS-VTF-FILE"), 1u);
        EXPECT_EQ(s.exit_status, 1);
    }
}

// The surface passes: both shell surfaces give two results blocks, the second from
// the scratch file, and the geometry block after the second scalar block; one
// surface, the mid-plane, element results and solids give one of each. The scratch
// file leaves nothing in the folder.
TEST_F(VtfSession, SurfacePassesFollowWhatIsWritten) {
    struct Case {
        const char* name;
        const char* model;
        std::string points, kind;
        std::vector<std::string> names;
    };
    const std::string centre = "CREATE FATIGUE-CHECK-POINTS ELEMENT-CHECK CENTRE-STRESS-POINTS BOTH-SIDES CURRENT-SUPERELEMENT\n";
    const Case cases[] = {
        {"surface points, both surfaces", "plate",
         "CREATE FATIGUE-CHECK-POINTS ELEMENT-CHECK ELEMENT-SURFACES BOTH-SIDES CURRENT-SUPERELEMENT\n", kPointsUsage,
         {"AccuDam: UsgFact ShlBot Run R1_1", "AccuDam: UsgFact ShlTop Run R1_1"}},
        {"top surface", "plate",
         "CREATE FATIGUE-CHECK-POINTS ELEMENT-CHECK ELEMENT-SURFACES +Z-SIDE CURRENT-SUPERELEMENT\n", kPointsUsage,
         {"AccuDam: UsgFact ShlTop Run R1_1"}},
        {"middle plane", "plate", "CREATE FATIGUE-CHECK-POINTS ELEMENT-CHECK ELEMENT-MIDDLE-PLANE CURRENT-SUPERELEMENT\n",
         kPointsUsage, {"AccuDam: UsgFact MidPln Run R1_1"}},
        {"centre stress points, point results", "plate", centre, kPointsUsage,
         {"AccuDam: UsgFact CntStrBot Run R1_1", "AccuDam: UsgFact CntStrTop Run R1_1"}},
        {"centre stress points, element results", "plate", centre, "ELEMENT-RESULTS MAX-USAGE-FACTOR",
         {"AccuDam: MaxUsgFact Run R1_1"}},
        {"centre stress points of a solid", "solid", centre, kPointsUsage, {"AccuDam: UsgFact Run R1_1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const auto s = on(c.model, c.points + "RUN FATIGUE-CHECK R1 'first' ELEMENT-FATIGUE-CHECK YES ALL\n" +
                                       "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'RES' NEW " + c.kind + "\n");
        SCOPED_TRACE(s.output);
        const vtf_test::VtfFile f = vtf();
        ASSERT_TRUE(f.ok()) << f.report();
        std::vector<std::string> names;
        for (const auto& sc : f.scalars) names.push_back(sc.name);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(f.results.size(), c.names.size());
        EXPECT_EQ(f.geometry_blocks, 1);
        for (const auto& e : std::filesystem::directory_iterator(folder_))
            EXPECT_EQ(e.path().filename().string().find("tmp"), std::string::npos) << e.path();
    }
}

// Element results against the run's stored usage rows: the fatigue life is the
// design life over the usage factor, limited by the upper limit when one is given;
// the axial K-factor of every element is the shell K-factor 1.5 of the default
// constants.
TEST_F(VtfSession, ElementValuesAreTheRunsUsageRows) {
    const auto s = on("plate", "RUN FATIGUE-CHECK R1 'first' ELEMENT-FATIGUE-CHECK YES ALL\n"
                               "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'RES' NEW ELEMENT-RESULTS FATIGUE-LIFE 0.0\n"
                               "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'RES' OLD ELEMENT-RESULTS FATIGUE-LIFE 1.0E-3\n"
                               "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'RES' OLD ELEMENT-RESULTS AXIAL-STRESS-K-FACTOR\n");
    SCOPED_TRACE(s.output);
    const vtf_test::VtfFile f = vtf();
    ASSERT_TRUE(f.ok()) << f.report();
    ASSERT_EQ(f.results.size(), 3u);
    const auto usage = usage_of("R1");
    std::size_t i = 0;
    for (const vtf_test::Element& e : f.element_blocks[0].groups.at(0).elements) {
        const float u = usage.at(std::to_string(e.number)).first;
        ASSERT_GT(u, 0.0f);
        EXPECT_NEAR(f.results[0].values[i], 20.0 / u, 1e-4 * 20.0 / u);
        EXPECT_NEAR(f.results[1].values[i], std::min(20.0 / u, 1.0e-3), 1e-7);
        EXPECT_EQ(f.results[2].values[i], 1.5);
        ++i;
    }
    EXPECT_EQ(f.scalars[0].name, "AccuDam: FatLife Run  R1_1");
    EXPECT_EQ(f.scalars[2].name, "AccuDam: Axial K-factor Run R1_3");
}

// Point values on the nodes: on both surfaces of 4-node shells the largest value of
// an element over its two blocks is its usage factor; the mid-side nodes of 8-node
// shells take the mean of the corners they lie between.
TEST_F(VtfSession, PointValuesSpreadOntoTheNodes) {
    {
        const auto s = on("plate", "RUN FATIGUE-CHECK R1 'first' ELEMENT-FATIGUE-CHECK YES ALL\n"
                                   "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'RES' NEW " + std::string(kPointsUsage) + "\n");
        SCOPED_TRACE(s.output);
        const vtf_test::VtfFile f = vtf();
        ASSERT_TRUE(f.ok()) << f.report();
        ASSERT_EQ(f.results.size(), 2u);
        const auto usage = usage_of("R1");
        std::size_t i = 0;
        for (const vtf_test::Element& e : f.element_blocks[0].groups.at(0).elements) {
            double largest = 0.0;
            for (std::size_t k = 0; k < 4; ++k)
                largest = std::max({largest, f.results[0].values[4 * i + k], f.results[1].values[4 * i + k]});
            const double u = usage.at(std::to_string(e.number)).first;
            EXPECT_NEAR(largest, u, 1e-4 * u);
            ++i;
        }
    }
    SetUp();
    const auto s = on("shell8", "RUN FATIGUE-CHECK R1 'first' ELEMENT-FATIGUE-CHECK YES ALL\n"
                                "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'RES' NEW " + std::string(kPointsUsage) + "\n");
    SCOPED_TRACE(s.output);
    const vtf_test::VtfFile f = vtf();
    ASSERT_TRUE(f.ok()) << f.report();
    ASSERT_FALSE(f.results.empty());
    for (const vtf_test::ResultsBlock& r : f.results) {
        ASSERT_EQ(r.values.size() % 8, 0u);
        for (std::size_t e = 0; e < r.values.size(); e += 8) {
            const double* v = &r.values[e];
            for (int m = 0; m < 4; ++m) EXPECT_NEAR(v[4 + m], 0.5 * (v[m] + v[(m + 1) % 4]), 1e-4 * std::fabs(v[4 + m]) + 1e-30);
        }
    }
}

// Part damage by wave direction: the damage fractions of the two directions sum
// to 1 at every node.
TEST_F(VtfSession, DamageFractionsOfTheDirectionsSumToOne) {
    const auto s = on("plate",
                      "RUN FATIGUE-CHECK R1 'first' ELEMENT-FATIGUE-CHECK YES ALL\n"
                      "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'RES' NEW ELEMENT-FATIGUE-POINT-RESULTS PART-DAMAGE "
                      "WAVE-DIRECTION 0 DAMAGE-FRACTION\n"
                      "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'RES' OLD ELEMENT-FATIGUE-POINT-RESULTS PART-DAMAGE "
                      "WAVE-DIRECTION 180 DAMAGE-FRACTION\n");
    SCOPED_TRACE(s.output);
    const vtf_test::VtfFile f = vtf();
    ASSERT_TRUE(f.ok()) << f.report();
    ASSERT_EQ(f.results.size(), 4u);
    for (std::size_t b = 0; b < 2; ++b)
        for (std::size_t i = 0; i < f.results[b].values.size(); ++i)
            EXPECT_NEAR(f.results[b].values[i] + f.results[b + 2].values[i], 1.0, 2e-4);
    EXPECT_EQ(f.scalars[0].name, "PartDam: DamFrac ShlBot WavDir 0.0 Run R1_1");
}

// Refusals and failures: a hot-spot run in the Print; a file in a folder that does
// not exist, for the Print (answer 1, not journalled) and for a run (the run is
// kept with its results, its VTF output says it failed, a command-file run ends
// with status 1); a direction the run did not analyse cancels the Print.
TEST_F(VtfSession, RefusalsAndFailuresAnswerAsTheyMust) {
    const BatchInput batch;
    {
        // A menu file that offers every saved run: the command itself refuses the
        // hot-spot run and writes nothing.
        copy_to(folder_, "twolevel");
        const auto s = with_every_saved_run(
            folder_, opening_ +
                         "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H1' 'hot spot' NODE 1001 5001 "
                         "NODE 1002 5001 NODE 1003 5002 SKIP CURRENT-SUPERELEMENT\n"
                         "RUN FATIGUE-CHECK H 'hot spots' HOTSPOT-FATIGUE-CHECK YES ALL\n"
                         "PRINT FATIGUE-RESULTS-VTF-FILE ( H ) 'RES' NEW ELEMENT-RESULTS MAX-USAGE-FACTOR\n"
                         "FILE EXIT\n");
        EXPECT_TRUE(has(flat(s.output), "Run H is a Hotspot fatigue check run.")) << s.output;
        EXPECT_FALSE(std::filesystem::exists(folder_ / "RES.vtf"));
        EXPECT_FALSE(has(s.journal, "PRINT FATIGUE-RESULTS-VTF-FILE"));
        EXPECT_EQ(s.exit_status, 1);
    }
    {
        SetUp();
        const auto s = on("plate", "RUN FATIGUE-CHECK R1 'first' ELEMENT-FATIGUE-CHECK YES ALL\n"
                                   "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'missing/RES' NEW ELEMENT-RESULTS MAX-USAGE-FACTOR\n");
        EXPECT_TRUE(has(s.output, "Error return from OPENSQ when opening")) << s.output;
        EXPECT_TRUE(has(flat(s.output), "Print of fatigue results to VTF file for run R1 failed")) << s.output;
        // The file was never opened: it is named, and nothing is said of outputs in it.
        EXPECT_TRUE(has(flat(s.output), "failed: the VTF file missing/RES.vtf could not be opened.")) << s.output;
        EXPECT_FALSE(has(flat(s.output), "holds the outputs before it")) << s.output;
        EXPECT_FALSE(has(s.journal, "PRINT FATIGUE-RESULTS-VTF-FILE"));
        EXPECT_EQ(s.exit_status, 1);
    }
    for (const char* saved : {"YES", "NO"}) {
        SCOPED_TRACE(saved);
        SetUp();
        const auto s = on("plate", "DEFINE FATIGUE-RESULTS-VTF-FILE YES 'missing/RES' NEW ELEMENT-RESULTS MAX-USAGE-FACTOR\n"
                                   "RUN FATIGUE-CHECK R1 'first' ELEMENT-FATIGUE-CHECK " + std::string(saved) + " ALL\n");
        EXPECT_TRUE(has(flat(s.output), "VTF output of run R1 failed; the results of the run are stored")) << s.output;
        EXPECT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
        EXPECT_TRUE(has(s.journal, "RUN FATIGUE-CHECK R1"));
        EXPECT_EQ(usage_of("R1").size(), 2u);
        EXPECT_EQ(s.exit_status, 1);
    }
    {
        SetUp();
        const auto s = on("plate", "RUN FATIGUE-CHECK R1 'first' ELEMENT-FATIGUE-CHECK YES ALL\n"
                                   "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'RES' NEW ELEMENT-FATIGUE-POINT-RESULTS "
                                   "PART-DAMAGE WAVE-DIRECTION 45 USAGE-FACTOR\n"
                                   "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'RES' NEW ELEMENT-FATIGUE-POINT-RESULTS "
                                   "PART-DAMAGE WAVE-DIRECTION 0 PRINCIPAL-STRESS 0.123\n"
                                   "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'RES' NEW ELEMENT-FATIGUE-POINT-RESULTS "
                                   "PART-DAMAGE SEA-STATE 0 9999 USAGE-FACTOR\n");
        SCOPED_TRACE(s.output);
        EXPECT_TRUE(has(flat(s.output), "Direction is not valid."));
        EXPECT_TRUE(has(flat(s.output), "0.123 is not valid. Print is cancelled."));
        EXPECT_TRUE(has(flat(s.output), "Sea state number 9999 is not valid."));
        EXPECT_FALSE(std::filesystem::exists(folder_ / "RES.vtf"));
    }
}

// A session's journal replays to the same VTF file.
TEST_F(VtfSession, JournalReplaysToTheSameFile) {
    const auto first = on("plate", std::string(kLongTerm) +
                                       "DEFINE FATIGUE-RESULTS-VTF-FILE YES 'RES' NEW ELEMENT-RESULTS FATIGUE-LIFE 0.0\n"
                                       "RUN FATIGUE-CHECK R1 'first' ELEMENT-FATIGUE-CHECK YES ALL\n"
                                       "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'RES' OLD LONG-TERM-RESPONSE "
                                       "ELEMENT-FATIGUE-POINT-RESULTS PROBABILITY-EXPONENT 4.0 ( Sp1 ) ( ALL ) "
                                       "( 'Max Stress' 'Weibull Shape' )\n");
    ASSERT_EQ(first.exit_status, 0) << first.output;
    const std::vector<std::string> written = masked();
    ASSERT_TRUE(vtf().ok()) << vtf().report();
    const auto again = model_session::folder("replay_of_vtf");
    copy_to(again, "plate");
    const auto replay = model_session::run(again, "PLATE", "NEW", first.journal + "FILE EXIT\n");
    ASSERT_EQ(replay.exit_status, 0) << replay.output;
    EXPECT_EQ(vtf_test::masked_lines((again / "RES.vtf").string()), written);
}

}  // namespace
