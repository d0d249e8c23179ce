// fatigue/startup/tests/long_term_print_session_test.cpp
//
// PRINT LONG-TERM-RESPONSE on generated plates: the long-term response file of
// element runs compared with its expected file (probability levels and return
// periods, "Element Results" and "Element Fatigue Point Results", all directions
// and one, a static stress that makes the minimum stress negative), "Old" that
// appends and "New" that keeps the old file as ".bak"; the headings of a run of
// sixteen directions selected in degrees and one that matches none; a run of 36
// directions; the hot-spot page and its refusals; and the values of a point with
// one sea state against the closed forms of its stored moments; and the K-factors
// of a shell applied to its long-term stresses, against a file whose stresses hold
// them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <regex>
#include <sstream>

#include "bxf_cards.hpp"
#include "export_session_support.hpp"

namespace {

using model_session::Database;
using model_session::has;

interface::ModelOptions plate(std::int32_t directions, bool two_level = false) {
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = two_level ? 2 : 1;
    o.directions = directions;
    o.frequencies = 5;
    o.static_case = !two_level;
    o.two_level = two_level;
    o.level_coordinates = two_level;
    return o;
}

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("long_term_print_files");
    return f;
}

// Wave statistics ZRV-NA and even probabilities for the n directions of the model.
std::string waves(std::int32_t n) {
    std::ostringstream c;
    for (std::int32_t d = 0; d < n; ++d) {
        const double deg = 360.0 * d / n;
        c << std::fixed << std::setprecision(1) << "ASSIGN WAVE-DIRECTION-PROBABILITY " << deg << " "
          << std::setprecision(6) << 1.0 / n << "\n";
        c << std::setprecision(1) << "ASSIGN WAVE-STATISTICS " << deg << " ZRV-NA\n";
    }
    return c.str();
}

// The lines of a file, the run date and the release date (the program's build date)
// masked.
std::vector<std::string> lines_of(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("# Run date", 0) == 0) l = "# Run date (masked)";
        if (l.rfind("# Release date", 0) == 0) l = "# Release date (masked)";
        out.push_back(l);
    }
    return out;
}

void compare_with_expected(const std::filesystem::path& file, const std::string& name) {
    const std::vector<std::string> got = lines_of(file);
    if (const char* show = std::getenv("TARVIK_SHOW_PRINT")) {
        std::ofstream out(std::filesystem::path(show) / name);
        for (const auto& l : got) out << l << "\n";
    }
    const std::vector<std::string> want =
        lines_of(std::filesystem::path(TARVIK_SOURCE_DIR) / "fatigue/startup/tests/data" / name);
    ASSERT_FALSE(want.empty()) << name;
    ASSERT_EQ(got.size(), want.size()) << name;
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << name << " line " << i + 1;
}

using export_session::BatchInput;
using export_session::flat;

constexpr char kDefinitions[] =
    "DEFINE STATIC-LOAD-CASE ON 11 1.0 0.6 1.0\n"
    "DEFINE LONG-TERM-PROBABILITY ON 10 ( ONLY 2 4 6 ) WEIBULL-FIT\n"
    "DEFINE LONG-TERM-RETURN-PERIOD ON ( ONLY 1.0 20.0 ) NUMERICAL-FIT\n"
    "DEFINE LONG-TERM-STRESS ON ( ONLY Sp1 Sxx ) SCF-NO LOCAL STATIC-YES\n";

constexpr char kWithoutStatic[] =
    "DEFINE LONG-TERM-PROBABILITY ON 10 ( ONLY 2 4 6 ) WEIBULL-FIT\n"
    "DEFINE LONG-TERM-STRESS ON ( ONLY Sp1 ) SCF-NO LOCAL STATIC-NO\n";

class LongTermPrintSession : public model_session::PlateSession {
protected:
    LongTermPrintSession()
        : PlateSession(files(), std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves +
                                    "SELECT ELEMENTS INCLUDE ALL\n") {}
    static void SetUpTestSuite() {
        model_session::write_results_file(files(), "plate", plate(2));
        model_session::write_results_file(files(), "sixteen", plate(16));
        model_session::write_results_file(files(), "thirtysix", plate(36));
        model_session::write_results_file(files(), "twolevel", plate(2, true));
        model_session::write_results_file(files(), "factored", plate(2), [](const std::filesystem::path& bxf) {
            bxf_cards::change(bxf, "RVSTRESS", apply_factors_to_first_element);
        });
    }
    // The K-factors of the shell split test, axial, bending and shear.
    static constexpr double kAxial = 1.2, kBending = 1.7, kShear = 2.3;
    // The stresses of element 5001 (internal 1) as TVGLB scales them: ten stress
    // points, the second surface's five after the first's, the stored components
    // SXX, SYY and SXY, real or real and imaginary parts.
    static void apply_factors_to_first_element(std::vector<double>& w) {
        if (w.size() < 6 || w[2] != 1.0) return;
        const std::size_t values = w.size() - 5, points = 10, parts = values / (3 * points), half = points / 2;
        ASSERT_EQ(values, points * 3 * parts);
        auto at = [&](std::size_t p, std::size_t c, std::size_t v) -> double& { return w[5 + (p * 3 + c) * parts + v]; };
        for (std::size_t p = 0; p < half; ++p)
            for (std::size_t v = 0; v < parts; ++v) {
                for (std::size_t c = 0; c < 2; ++c) {
                    const double a = at(p, c, v), b = at(p + half, c, v), m = (a + b) / 2, d = (b - a) / 2;
                    at(p + half, c, v) = kAxial * m + kBending * d;
                    at(p, c, v) = kAxial * m - kBending * d;
                }
                at(p, 2, v) *= kShear;
                at(p + half, 2, v) *= kShear;
            }
    }
    model_session::Session on(const char* model, const std::string& opening, const std::string& commands) {
        copy_to(folder_, model);
        return model_session::run(folder_, "PLATE", "NEW", opening + commands + "FILE EXIT\n");
    }
};

// "Old" appends to a long-term response file that is there: on a missing file the
// print is refused, naming the file, and makes none; after a print that made it, it
// appends.
TEST_F(LongTermPrintSession, OldOnAMissingFileIsRefused) {
    const std::string old_print =
        "PRINT LONG-TERM-RESPONSE 'LTR' OLD ( R1 ) ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS ( ALL ) "
        "( ONLY Sp1 Sxx ) ( 'Max Stress' )\n";
    const std::string run = std::string(kDefinitions) + "RUN FATIGUE-CHECK R1 'long term' ELEMENT-FATIGUE-CHECK YES ALL\n";
    lmtest::terminal_session() = false;
    const auto s = on("plate", opening_, run + old_print);
    const auto appended = [&] {
        SetUp();
        return on("plate", opening_, run + "PRINT LONG-TERM-RESPONSE 'LTR' NEW ( R1 ) ELEMENT ELEMENT-RESULTS "
                                           "PROBABILITY-LEVELS ( ALL ) ( ONLY Sp1 Sxx ) ( 'Max Stress' )\n" +
                                           old_print);
    }();
    lmtest::terminal_session() = true;
    EXPECT_EQ(s.exit_status, 1) << s.output;
    EXPECT_TRUE(has(export_session::flat(s.output),
                    "the long term response file LTR.lis does not exist. Old appends to an existing file; New "
                    "starts one."))
        << s.output;
    EXPECT_FALSE(has(s.output, "Print of long term response for run R1 completed.")) << s.output;
    EXPECT_FALSE(has(s.journal, "PRINT LONG-TERM-RESPONSE")) << s.journal;
    EXPECT_EQ(appended.exit_status, 0) << appended.output;
    // The same report twice: the one of New, and the one Old appended to it.
    const std::vector<std::string> lines = lines_of(folder_ / "LTR.lis");
    ASSERT_EQ(lines.size() % 2, 0u);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(lines.size() / 2)),
              std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(lines.size() / 2), lines.end()));
    EXPECT_EQ(model_session::lines_with(appended.output, "Print of long term response for run R1 completed.").size(),
              2u);
}

// The element print against its expected file: probability levels for all
// directions at the most stressed point (Element Results), then appended ("Old")
// return periods of one direction at every point; a third print with "New" keeps the
// two reports as ".bak".
TEST_F(LongTermPrintSession, ElementPrintsAsExpected) {
    const auto s = on("plate", opening_,
                      std::string(kDefinitions) +
                          "RUN FATIGUE-CHECK R1 'long term' ELEMENT-FATIGUE-CHECK YES ALL\n"
                          "PRINT LONG-TERM-RESPONSE 'LTR' NEW ( R1 ) ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS ( ALL ) "
                          "( ONLY Sp1 Sxx ) ( 'Max Stress' 'Min Stress' 'Static Stress' )\n"
                          "PRINT LONG-TERM-RESPONSE 'LTR' OLD ( R1 ) ELEMENT ELEMENT-FATIGUE-POINT-RESULTS RETURN-PERIODS "
                          "( ONLY 180.0 ) ( ONLY Sxx ) ( ONLY 'Stress Amplitude' 'Weibull Shape' )\n");
    SCOPED_TRACE(s.output);
    ASSERT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "Print of long term response for run R1 completed."));
    compare_with_expected(folder_ / "LTR.lis", "long_term_elements.lis");
    EXPECT_TRUE(has(s.journal, "PRINT LONG-TERM-RESPONSE 'LTR' OLD"));
    const auto again = model_session::run(
        folder_, "PLATE", "OLD",
        "PRINT LONG-TERM-RESPONSE 'LTR' NEW ( R1 ) ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS ( ALL ) ( ONLY Sp1 ) "
        "( ONLY 'Max Stress' )\nFILE EXIT\n");
    SCOPED_TRACE(again.output);
    compare_with_expected(folder_ / "LTR.lis.bak", "long_term_elements.lis");
    const std::vector<std::string> fresh = lines_of(folder_ / "LTR.lis");
    ASSERT_GT(fresh.size(), 10u);
    EXPECT_EQ(std::count(fresh.begin(), fresh.end(), "# Long Term Responses"), 1);
}

// A run of sixteen directions: a heading of 22.5 degrees is selected by "22.5"; "23"
// matches none: it is said so, and every direction is printed, "All" last.
TEST_F(LongTermPrintSession, HeadingsAreMatchedInDegreesUnrounded) {
    const std::string opening = std::string(model_session::kOpenAndTransfer) + waves(16) + "SELECT ELEMENTS INCLUDE ALL\n";
    const auto s = on("sixteen", opening,
                      std::string(kWithoutStatic) +
                          "RUN FATIGUE-CHECK R1 'sixteen' ELEMENT-FATIGUE-CHECK YES ALL\n"
                          "PRINT LONG-TERM-RESPONSE 'ONE' NEW ( R1 ) ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS "
                          "( ONLY 22.5 ) ( ONLY Sp1 ) ( ONLY 'Max Stress' )\n");
    SCOPED_TRACE(s.output);
    std::size_t rows = 0;
    for (const std::string& l : lines_of(folder_ / "ONE.lis"))
        if (l.rfind("MaxStress", 0) == 0) {
            ++rows;
            EXPECT_EQ(l.substr(16, 7), "22.5   ");
        }
    EXPECT_EQ(rows, 2u);  // one row for each of the two elements
    // "23" is no heading of the run: all directions, with the message. The built-in
    // list offers the run's headings only; a menu file whose list takes any text
    // reaches the command with it.
    const auto t = export_session::run_with_menu(
        folder_, "OLD",
        [](std::string l) {
            if (l.find("Ident \"PriLtrElePrbWavEle\"") != std::string::npos)
                l = l.substr(0, l.find("MListBox")) + "Text \"Wave direction\" Ident \"PriLtrElePrbWavEle\" Width 8";
            return l;
        },
        "PRINT LONG-TERM-RESPONSE 'ALL' NEW ( R1 ) ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS '23' ( ONLY Sp1 ) "
        "( ONLY 'Max Stress' )\nFILE EXIT\n");
    EXPECT_TRUE(has(flat(t.output), "wave direction 23 is not a direction of run R1; ALL wave directions assumed"))
        << t.output;
    std::vector<std::string> labels;
    for (const std::string& l : lines_of(folder_ / "ALL.lis"))
        if (l.rfind("MaxStress", 0) == 0) labels.push_back(std::string(services::trim_white(l.substr(16, 7))));
    ASSERT_EQ(labels.size(), 2u * 17u);
    EXPECT_EQ(labels[1], "22.5");
    EXPECT_EQ(labels[16], "All");
}

// A run of 36 directions prints 37 rows per parameter, "All" last.
TEST_F(LongTermPrintSession, ThirtySixDirectionsGiveThirtySevenRows) {
    const std::string opening = std::string(model_session::kOpenAndTransfer) + waves(36) + "SELECT ELEMENTS INCLUDE ALL\n";
    const auto s = on("thirtysix", opening,
                      std::string(kWithoutStatic) +
                          "RUN FATIGUE-CHECK R1 'thirty-six' ELEMENT-FATIGUE-CHECK YES ALL\n"
                          "PRINT LONG-TERM-RESPONSE 'LTR' NEW ( R1 ) ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS "
                          "( ALL ) ( ONLY Sp1 ) ( ONLY 'Max Stress' )\n");
    SCOPED_TRACE(s.output);
    std::vector<std::string> labels;
    for (const std::string& l : lines_of(folder_ / "LTR.lis"))
        if (l.rfind("MaxStress", 0) == 0) labels.push_back(std::string(services::trim_white(l.substr(16, 7))));
    ASSERT_EQ(labels.size(), 2u * 37u);
    EXPECT_EQ(labels[35], "350.0");
    EXPECT_EQ(labels[36], "All");
}

// The hot-spot page: the active hot spots of a hot-spot run with their three
// positions (an inactive one has no block); an element run on the hot-spot page and
// a hot-spot run among element runs are refused before the file is opened.
TEST_F(LongTermPrintSession, HotspotPageAndItsRefusals) {
    const BatchInput batch;
    const std::string hot =
        "DEFINE LONG-TERM-PROBABILITY ON 10 ( ONLY 2 4 6 ) WEIBULL-FIT\n"
        "DEFINE LONG-TERM-STRESS ON ( ONLY Sp1 ) SCF-NO LOCAL STATIC-NO\n"
        "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H1' 'first' NODE 1001 5001 NODE 1002 5001 "
        "NODE 1003 5002 SKIP CURRENT-SUPERELEMENT\n"
        "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H2' 'second' NODE 1007 5003 NODE 1008 5003 "
        "NODE 1009 5004 SKIP CURRENT-SUPERELEMENT\n"
        "RUN FATIGUE-CHECK E1 'elements' ELEMENT-FATIGUE-CHECK YES ALL\n"
        "RUN FATIGUE-CHECK H1 'hot spots' HOTSPOT-FATIGUE-CHECK YES ALL\n";
    const auto s = on("twolevel", opening_,
                      hot + "PRINT LONG-TERM-RESPONSE 'HOT' NEW ( H1 ) HOTSPOT PROBABILITY-LEVELS ( ALL ) ( ONLY Sp1 ) "
                            "( ONLY 'Max Stress' )\n");
    SCOPED_TRACE(s.output);
    const std::vector<std::string> lines = lines_of(folder_ / "HOT.lis");
    std::size_t blocks = 0;
    for (const std::string& l : lines) blocks += l.rfind("HOTSPOT: ", 0) == 0;
    EXPECT_EQ(blocks, 6u);  // two hot spots of three positions
    EXPECT_NE(std::find(lines.begin(), lines.end(), "# Results printed for   : Hotspot Results"), lines.end());
    ASSERT_NE(std::find(lines.begin(), lines.end(), "HOTSPOT: H1 - Position: Interpolation point t/2"), lines.end());
    // H2 made inactive after the run: it has no block.
    const auto u = model_session::run(
        folder_, "PLATE", "OLD",
        "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK EXCLUDE 'H2' 'second' NODE 1007 5003 NODE 1008 5003 "
        "NODE 1009 5004 SKIP CURRENT-SUPERELEMENT\n"
        "PRINT LONG-TERM-RESPONSE 'HOT' NEW ( H1 ) HOTSPOT PROBABILITY-LEVELS ( ALL ) ( ONLY Sp1 ) "
        "( ONLY 'Max Stress' )\nFILE EXIT\n");
    SCOPED_TRACE(u.output);
    blocks = 0;
    for (const std::string& l : lines_of(folder_ / "HOT.lis")) blocks += l.rfind("HOTSPOT: ", 0) == 0;
    EXPECT_EQ(blocks, 3u);
    // The two refusals. The built-in dialog offers one page, that of the kind of the
    // current run; a menu file that offers both reaches the command's own refusals.
    auto both_pages = [](std::string l) {
        for (const char* flag : {" IfFlag \"HotRun\"", " IfFlag \"EleRun\""})
            if (const auto at = l.find(flag); at != std::string::npos) l.erase(at, 16);
        return l;
    };
    const auto r = export_session::run_with_menu(
        folder_, "OLD", both_pages,
        "PRINT LONG-TERM-RESPONSE 'REF' NEW ( E1 ) HOTSPOT PROBABILITY-LEVELS ( ALL ) ( ONLY Sp1 ) "
        "( ONLY 'Max Stress' )\nFILE EXIT\n");
    EXPECT_TRUE(has(flat(r.output), "Run E1 is an element fatigue check run. Use the element page.")) << r.output;
    EXPECT_FALSE(std::filesystem::exists(folder_ / "REF.lis"));
    EXPECT_EQ(r.exit_status, 1);
    const auto t = export_session::run_with_menu(
        folder_, "OLD", both_pages,
        "PRINT LONG-TERM-RESPONSE 'ELE' NEW ( E1 H1 ) ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS ( ALL ) ( ONLY Sp1 ) "
        "( ONLY 'Max Stress' )\nFILE EXIT\n");
    EXPECT_TRUE(has(flat(t.output), "Run H1 is a Hotspot fatigue check run.")) << t.output;
    EXPECT_FALSE(std::filesystem::exists(folder_ / "ELE.lis"));
    EXPECT_EQ(t.exit_status, 1);
}

// A chosen stress component that names none of the ten, entered through a menu file
// whose component lists take any text: the long-term print and the VTF print refuse
// it with their own messages and write nothing; the long-term print takes the
// alternative forms of the names ("S1p"), the VTF print only the names themselves.
TEST_F(LongTermPrintSession, ChosenComponentsAreCheckedByEachPrint) {
    const auto s = on("plate", opening_,
                      std::string(kWithoutStatic) + "RUN FATIGUE-CHECK R1 'components' ELEMENT-FATIGUE-CHECK YES ALL\n");
    ASSERT_EQ(s.exit_status, 0) << s.output;
    const auto any_text = [](std::string l) {
        for (const char* ident : {"PriLtrElePrbStrCmpEle", "PriVtfLtrPrbStrCmpEle"})
            if (l.find(std::string("Ident \"") + ident + "\"") != std::string::npos)
                l = l.substr(0, l.find("MListBox")) + "Text \"Stress component\" Ident \"" + ident + "\" Width 3";
        return l;
    };
    struct Case {
        const char* command;
        const char* file;
        bool written;
        const char* said;
    };
    const Case cases[] = {
        {"PRINT LONG-TERM-RESPONSE 'LTR' NEW ( R1 ) ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS ( ALL ) 'Sq1' "
         "( ONLY 'Max Stress' )",
         "LTR.lis", false, "Print long term response: Stress component Sq1is illegal. Check input and try again."},
        {"PRINT LONG-TERM-RESPONSE 'LTR' NEW ( R1 ) ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS ( ALL ) 's1p' "
         "( ONLY 'Max Stress' )",
         "LTR.lis", true, "Print of long term response for run R1 completed."},
        {"PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'RES' NEW LONG-TERM-RESPONSE ELEMENT-RESULTS PROBABILITY-EXPONENT 4.0 "
         "'Sq1' ( ALL ) ( 'Max Stress' )",
         "RES.vtf", false,
         "Print long term response to VTF file: Stress componentSq1 is illegal. Check input and try again."},
        {"PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'RES' NEW LONG-TERM-RESPONSE ELEMENT-RESULTS PROBABILITY-EXPONENT 4.0 "
         "'S1p' ( ALL ) ( 'Max Stress' )",
         "RES.vtf", false,
         "Print long term response to VTF file: Stress componentS1p is illegal. Check input and try again."},
    };
    const BatchInput batch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::filesystem::remove(folder_ / c.file);
        const auto t = export_session::run_with_menu(folder_, "OLD", any_text, std::string(c.command) + "\nFILE EXIT\n");
        EXPECT_TRUE(has(flat(t.output), c.said)) << t.output;
        EXPECT_EQ(std::filesystem::exists(folder_ / c.file), c.written);
        EXPECT_EQ(t.exit_status, c.written ? 0 : 1);
    }
}

// A shell with three different K-factors and long-term stresses with them ("SCF
// Yes"): the long-term response file is that of the same run on a file whose
// stresses of that shell were scaled as the fatigue stresses are (the surfaces split
// into membrane and bending parts by the axial and bending factors, the shear by its
// own), without them ("SCF No"). The files are read whole; they differ in the SCF
// line and, within the rounding of the print, nowhere else.
TEST_F(LongTermPrintSession, ThreeKFactorsOfAShellSplitItsLongTermStresses) {
    const std::string run =
        "DEFINE LONG-TERM-PROBABILITY ON 10 ( ONLY 2 4 6 ) WEIBULL-FIT\n"
        "ASSIGN K-FACTORS ALL 1 1 1 1 1\n"
        "RUN FATIGUE-CHECK R1 'three K-factors' ELEMENT-FATIGUE-CHECK YES ALL\n"
        "PRINT LONG-TERM-RESPONSE 'LTR' NEW ( R1 ) ELEMENT ELEMENT-FATIGUE-POINT-RESULTS PROBABILITY-LEVELS ( ALL ) "
        "( ONLY Sxx Syy Sxy Sp1 ) ( 'Max Stress' 'Weibull Scale' 'Weibull Shape' 'Static Stress' )\n";
    std::ostringstream factors;
    factors << "ASSIGN STRESS-TYPE-K-FACTORS 5001 " << kAxial << " 1 1 1 1 " << kBending << " 1 1 1 1 " << kShear
            << " 1 1 1 1\n";
    const auto with = on("plate", opening_,
                         "DEFINE STATIC-LOAD-CASE ON 11 1.0 0.6 1.0\n"
                         "DEFINE LONG-TERM-STRESS ON ( ONLY Sxx Syy Sxy Sp1 ) SCF-YES LOCAL STATIC-YES\n" +
                             std::string(run).insert(run.find("RUN "), factors.str()));
    ASSERT_EQ(with.exit_status, 0) << with.output;
    const std::vector<std::string> factored_run = lines_of(folder_ / "LTR.lis");
    const auto without = on("factored", opening_,
                            "DEFINE STATIC-LOAD-CASE ON 11 1.0 0.6 1.0\n"
                            "DEFINE LONG-TERM-STRESS ON ( ONLY Sxx Syy Sxy Sp1 ) SCF-NO LOCAL STATIC-YES\n" + run);
    ASSERT_EQ(without.exit_status, 0) << without.output;
    const std::vector<std::string> factored_file = lines_of(folder_ / "LTR.lis");
    ASSERT_EQ(factored_run.size(), factored_file.size());
    ASSERT_GT(factored_run.size(), 100u);
    std::size_t compared = 0;
    for (std::size_t i = 0; i < factored_run.size(); ++i) {
        const std::string& a = factored_run[i];
        const std::string& b = factored_file[i];
        SCOPED_TRACE("line " + std::to_string(i + 1) + "\n" + a + "\n" + b);
        if (a.rfind("# SCF factors", 0) == 0) {
            EXPECT_EQ(a, "# SCF factors           : Applied");
            EXPECT_EQ(b, "# SCF factors           : Not applied");
            continue;
        }
        // The same texts around the numbers, and the numbers within the print's five
        // digits.
        static const std::regex number(R"([-+]?[0-9]+\.[0-9]+E[-+][0-9]+|[-+]?[0-9]+\.[0-9]+|[-+]?[0-9]+)");
        EXPECT_EQ(std::regex_replace(a, number, "#"), std::regex_replace(b, number, "#"));
        std::vector<double> u, v;
        for (auto it = std::sregex_iterator(a.begin(), a.end(), number); it != std::sregex_iterator(); ++it)
            u.push_back(std::stod(it->str()));
        for (auto it = std::sregex_iterator(b.begin(), b.end(), number); it != std::sregex_iterator(); ++it)
            v.push_back(std::stod(it->str()));
        ASSERT_EQ(u.size(), v.size());
        for (std::size_t k = 0; k < u.size(); ++k) EXPECT_NEAR(u[k], v[k], 1.2e-4 * std::fabs(v[k]));
        compared += u.size();
    }
    EXPECT_GT(compared, 500u);
}

// The system that a run turned its long-term stresses to is the run's: a stored run
// of global components printed after the definition was changed to local still says
// "global" in the long-term response file and in the VTF file.
TEST_F(LongTermPrintSession, AStoredRunIsDescribedInTheSystemItRanWith) {
    const auto s = on("plate", opening_,
                      "DEFINE LONG-TERM-PROBABILITY ON 10 ( ONLY 2 4 6 ) WEIBULL-FIT\n"
                      "DEFINE LONG-TERM-STRESS ON ( ONLY Sxx ) SCF-NO GLOBAL STATIC-NO\n"
                      "RUN FATIGUE-CHECK R1 'global' ELEMENT-FATIGUE-CHECK YES ALL\n");
    ASSERT_EQ(s.exit_status, 0) << s.output;
    const auto t = export_session::run_with_menu(
        folder_, "OLD", [](std::string l) { return l; },
        "DEFINE LONG-TERM-STRESS ON ( ONLY Sxx ) SCF-NO LOCAL STATIC-NO\n"
        "PRINT LONG-TERM-RESPONSE 'LTR' NEW ( R1 ) ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS ( ALL ) 'Sxx' "
        "( ONLY 'Max Stress' )\n"
        "PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'RES' NEW LONG-TERM-RESPONSE ELEMENT-RESULTS PROBABILITY-EXPONENT 4.0 "
        "'Sxx' ( ALL ) ( 'Max Stress' )\n"
        "FILE EXIT\n");
    ASSERT_EQ(t.exit_status, 0) << t.output;
    const auto holds = [](const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(holds(lines_of(folder_ / "LTR.lis"),
                      "# Stress component      : Sxx - in global (superelement) coordinate system"));
    EXPECT_TRUE(holds(lines_of(folder_ / "RES.vtf"), "# Stress component           : Sxx - global (superelement system)"));
}

// One sea state of probability 1 on one direction: the long-term distribution is the
// sea state's Rayleigh distribution. The printed maximum stress at -log Q = e is
// sqrt(2 m0 e ln 10), the return period Tbar / (Q 3.1536e7) with Tbar = 2 pi
// sqrt(m0 / m2), the Weibull shape 2 and scale sqrt(2 m0), from the moments stored
// for the point.
TEST_F(LongTermPrintSession, OneSeaStateGivesTheClosedFormsOfItsMoments) {
    const std::string opening = std::string(model_session::kOpenAndTransfer) +
                                "CREATE WAVE-STATISTICS ONE 'one cell' SCATTER-DIAGRAM PROBABILITY ( INCLUDE 2.0 8.0 1.0 )\n"
                                "ASSIGN WAVE-DIRECTION-PROBABILITY 0 1.0\n"
                                "ASSIGN WAVE-DIRECTION-PROBABILITY 180 0.0\n"
                                "ASSIGN WAVE-STATISTICS 0 ONE\n"
                                "SELECT ELEMENTS INCLUDE ALL\n";
    const auto s = on("plate", opening,
                      "DEFINE LONG-TERM-PROBABILITY ON 10 ( ONLY 2 4 6 ) WEIBULL-FIT\n"
                      "DEFINE LONG-TERM-STRESS ON ( ONLY Sp1 ) SCF-NO LOCAL STATIC-NO\n"
                      "RUN FATIGUE-CHECK R1 'one sea state' ELEMENT-FATIGUE-CHECK YES ALL\n"
                      "PRINT LONG-TERM-RESPONSE 'LTR' NEW ( R1 ) ELEMENT ELEMENT-FATIGUE-POINT-RESULTS "
                      "PROBABILITY-LEVELS ( ALL ) ( ONLY Sp1 ) ( 'Max Stress' 'Return Period' 'Weibull Shape' "
                      "'Weibull Scale' )\n");
    SCOPED_TRACE(s.output);
    // The moments of the component Sp1 as stored for the first element's points.
    std::vector<float> m0, m2;
    {
        Database db(folder_ / "PLATE.MOD");
        for (std::int32_t d = 3; d < 40 && (m0.empty() || m2.empty()); ++d) {
            std::int32_t t = 0, f = 0, k = 0, st = 0;
            db.open(d);
            RQFNAM("P10.P10", t, f, k, st);
            if (st == 0 && m0.empty()) {
                const auto records = db.records("P10.P10");
                if (!records.empty()) m0 = db.reals("P10.P10", records.front());
            }
            RQFNAM("P12.P12", t, f, k, st);
            if (st == 0 && m2.empty()) {
                const auto records = db.records("P12.P12");
                if (!records.empty()) m2 = db.reals("P12.P12", records.front());
            }
        }
    }
    ASSERT_FALSE(m0.empty());
    ASSERT_EQ(m0.size(), m2.size());
    // The rows of the first point, direction "All": values at -log Q = 2, 4, 6.
    std::map<std::string, std::vector<double>> rows;
    bool first_element = false;
    for (const std::string& l : lines_of(folder_ / "LTR.lis")) {
        if (l.rfind("ELEMENT:", 0) == 0) {
            if (first_element) break;
            first_element = true;
        }
        if (l.size() < 57 || l.substr(12, 3) != "  1" || services::trim_white(l.substr(16, 7)) != "All") continue;
        std::vector<double> v;
        for (std::size_t c = 24; c + 11 <= l.size() + 1; c += 11) v.push_back(std::stod(l.substr(c, 11)));
        rows[std::string(services::trim_white(l.substr(0, 12)))] = v;
    }
    ASSERT_EQ(rows.size(), 4u);
    const double M0 = m0[0], M2 = m2[0], tbar = 2.0 * 3.141592653589793 * std::sqrt(M0 / M2);
    for (std::size_t i = 0; i < 3; ++i) {
        const double e = 2.0 * static_cast<double>(i + 1), q = std::pow(10.0, -e);
        EXPECT_NEAR(rows["MaxStress"][i], std::sqrt(2.0 * M0 * e * std::log(10.0)), 2e-3 * std::sqrt(2.0 * M0 * e * std::log(10.0)));
        EXPECT_NEAR(rows["ReturnPeriod"][i], tbar / (q * 3.1536e7), 2e-4 * tbar / (q * 3.1536e7));
        EXPECT_NEAR(rows["WeibullShape"][i], 2.0, 2e-3);
        EXPECT_NEAR(rows["WeibullScale"][i], std::sqrt(2.0 * M0), 2e-3 * std::sqrt(2.0 * M0));
    }
}

// The lists of the print follow the run chosen, not the last run: an earlier run's
// stress components and wave directions are offered in a later session, by a
// command file and by the replay of its journal. R1 kept Sp1 and Sxx of both
// directions; R2, made after it with 180 degrees given no probability, kept Syy of
// direction 0 alone. A component or direction of the other run is not the chosen
// run's: said, and the print refused (ONLY of nothing selects nothing). The VTF
// print's lists follow its run the same way.
TEST_F(LongTermPrintSession, TheListsOfAnEarlierRunAreThatRunsInALaterSession) {
    const auto made = on("plate", opening_,
                         "DEFINE LONG-TERM-PROBABILITY ON 10 ( ONLY 2 4 6 ) WEIBULL-FIT\n"
                         "DEFINE LONG-TERM-STRESS ON ( ONLY Sp1 Sxx ) SCF-NO LOCAL STATIC-NO\n"
                         "RUN FATIGUE-CHECK R1 'first' ELEMENT-FATIGUE-CHECK YES ALL\n"
                         "ASSIGN WAVE-DIRECTION-PROBABILITY 0 1.0\n"
                         "ASSIGN WAVE-DIRECTION-PROBABILITY 180 0.0\n"
                         "DEFINE LONG-TERM-STRESS ON ( ONLY Syy ) SCF-NO LOCAL STATIC-NO\n"
                         "RUN FATIGUE-CHECK R2 'second' ELEMENT-FATIGUE-CHECK YES ALL\n");
    ASSERT_EQ(made.exit_status, 0) << made.output;
    const auto before = model_session::folder("long_term_lists_before");
    std::filesystem::copy_file(folder_ / "PLATE.MOD", before / "PLATE.MOD");
    std::filesystem::copy_file(folder_ / "plate.BXN", before / "plate.BXN");
    const struct {
        const char* command;
        const char* file;  // written, or nullptr: refused
        const char* said;
    } prints[] = {
        {"PRINT LONG-TERM-RESPONSE 'E1' NEW ( R1 ) ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS ( ONLY 180 ) "
         "( ONLY Sxx ) ( ONLY 'Max Stress' )",
         "E1.lis", "Print of long term response for run R1 completed."},
        {"PRINT LONG-TERM-RESPONSE 'E2' NEW ( R2 ) ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS ( ONLY 0 ) "
         "( ONLY Syy ) ( ONLY 'Max Stress' )",
         "E2.lis", "Print of long term response for run R2 completed."},
        {"PRINT LONG-TERM-RESPONSE 'E3' NEW ( R1 ) ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS ( ALL ) "
         "( ONLY Syy ) ( ONLY 'Max Stress' )",
         nullptr, "Stress component: Cannot match: Syy"},
        {"PRINT LONG-TERM-RESPONSE 'E4' NEW ( R2 ) ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS ( ALL ) "
         "( ONLY Sxx ) ( ONLY 'Max Stress' )",
         nullptr, "Stress component: Cannot match: Sxx"},
        {"PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'V1' NEW LONG-TERM-RESPONSE ELEMENT-RESULTS PROBABILITY-EXPONENT "
         "4.0 ( ONLY Sxx ) ( ONLY 180 ) ( 'Max Stress' )",
         "V1.vtf", "Print of fatigue results to VTF file for run R1 completed"},
    };
    std::string commands;
    for (const auto& p : prints) commands += std::string(p.command) + "\n";
    lmtest::write_file(folder_ / "later.cmd", commands + "FILE EXIT\n");
    const BatchInput batch;
    const auto later = model_session::run(folder_, "PLATE", "OLD", "", {}, {"/COMMAND-FILE=later.cmd"});
    EXPECT_EQ(later.exit_status, 1) << later.output;  // the two refused prints
    const std::string said = flat(later.output);
    for (const auto& p : prints) {
        SCOPED_TRACE(p.command);
        EXPECT_TRUE(has(said, p.said)) << later.output;
        EXPECT_EQ(std::filesystem::exists(folder_ / (p.file ? p.file : "none")), p.file != nullptr);
        const std::string name = std::string(p.command).substr(std::string(p.command).find('\''), 4);
        EXPECT_EQ(has(later.journal, name), p.file != nullptr) << later.journal;
    }
    EXPECT_TRUE(has(said, "Print long term response: Erroneous or no stress component selected")) << later.output;
    // Each file: the run's component, and a row of the direction chosen for each element.
    const auto described = [](const std::filesystem::path& file) {
        std::vector<std::string> out;
        for (const std::string& l : lines_of(file)) {
            if (l.rfind("# Stress component", 0) == 0 || l.rfind("# Wave directions", 0) == 0) out.push_back(l);
            if (l.rfind("MaxStress", 0) == 0) out.push_back(std::string(services::trim_white(l.substr(16, 7))));
        }
        return out;
    };
    EXPECT_EQ(described(folder_ / "E1.lis"),
              (std::vector<std::string>{"# Wave directions       : 180.0",
                                        "# Stress component      : Sxx - in local (BXN file) coordinate system",
                                        "180.0", "180.0"}));
    EXPECT_EQ(described(folder_ / "E2.lis"),
              (std::vector<std::string>{"# Wave directions       : 0.0",
                                        "# Stress component      : Syy - in local (BXN file) coordinate system", "0.0",
                                        "0.0"}));

    // The journal of the later session, replayed on the model as it was before it,
    // prints the same files.
    const std::string journal = later.journal.substr(later.journal.rfind('\n', later.journal.rfind("Opened")) + 1);
    const auto replay = model_session::run(before, "PLATE", "OLD", journal);
    EXPECT_EQ(replay.exit_status, 0) << replay.output << journal;
    for (const char* file : {"E1.lis", "E2.lis"}) EXPECT_EQ(lines_of(before / file), lines_of(folder_ / file)) << file;
    EXPECT_TRUE(std::filesystem::exists(before / "V1.vtf"));
}

}  // namespace
