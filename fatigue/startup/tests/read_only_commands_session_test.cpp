// fatigue/startup/tests/read_only_commands_session_test.cpp
//
// A print or a display only reads the model: the model file after it and FILE EXIT is
// byte for byte the file after FILE EXIT alone. The model of the table holds what
// the prints and displays show (runs of elements and hot spots with their dumps and
// long-term responses, named element sets, hot spots, a weld normal line, K-factors
// and S-N curves assigned); each command file of the table is given in a session of
// its own on a copy of it. A display remembers itself as the last display, which
// PLOT and DISPLAY REFRESH draw again, and the long-term response print the name of
// its file, which its next dialog proposes; the journal restores both. Such a
// command is tried on a model where it was given once already, and then changes
// nothing more. The response part's prints and displays are tried the same way.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "interface/hydro_generator.hpp"
#include "plate_session_fixture.hpp"

namespace {

using model_session::has;

interface::ModelOptions plate() {
    interface::ModelOptions o = model_session::plate_options(3, 3, 2, 4);
    o.named_sets = true;
    o.level_coordinates = true;  // the hot spots extrapolate over the stress-point levels
    return o;
}

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("read_only_commands_files");
    return f;
}

// What the prints and displays show: sets, assignments, hot spots, a weld normal
// line, the long-term definitions and two saved runs with their dumps.
constexpr char kModel[] =
    "SELECT SET ELEMENTS 'A' INCLUDE GROUP 5001 5004 1\n"
    "SELECT SET ELEMENTS 'B' INCLUDE GROUP 5006 5009 3\n"
    "SELECT ELEMENTS INCLUDE ALL\n"
    "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H1' 'first' NODE 1001 5001 NODE 1002 5001 NODE 1003 5002 "
    "SKIP CURRENT-SUPERELEMENT\n"
    "CREATE WELD-NORMAL-LINE INCLUDE 'W1' 'first' NODES 1001 1002 45\n"
    "ASSIGN WELD-NORMAL-LINE ON W1 ELEMENT 5003\n"
    "ASSIGN WELD-NORMAL-LINE ON W1 HOTSPOT ( H1 )\n"
    "ASSIGN K-FACTORS 5004 1 1.3 1 1 1\n"
    "ASSIGN SN-CURVE 5005 ZRVC-II\n"
    "CREATE WAVE-SPREADING-FUNCTION COS2 'Cosine squared' COSINE-POWER 2\n"
    "DEFINE FATIGUE-RESULTS-DUMP 'DUMP' NEW ON ON ON ON ON ON 3 ON 3\n"
    "DEFINE LONG-TERM-PROBABILITY ON 10 ( ONLY 2 4 6 ) WEIBULL-FIT\n"
    "DEFINE LONG-TERM-STRESS ON ( ONLY Sp1 Sxx ) SCF-NO LOCAL STATIC-NO\n"
    "RUN FATIGUE-CHECK R1 'elements' ELEMENT-FATIGUE-CHECK YES ALL\n"
    "RUN FATIGUE-CHECK RH 'hot spots' HOTSPOT-FATIGUE-CHECK YES ALL\n";

std::string file_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The offsets of the first bytes where two files differ (and a size that differs).
std::string first_differences(const std::string& a, const std::string& b) {
    std::string out;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()) && shown < 8; ++i)
        if (a[i] != b[i]) {
            out += std::to_string(i) + " ";
            ++shown;
        }
    if (a.size() != b.size()) out += "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    return out;
}

// The command's first two words.
std::string first_words(std::string_view command) {
    const std::size_t second = command.find(' ', command.find(' ') + 1);
    return std::string(command.substr(0, std::min(second, command.find('\n'))));
}

class ReadOnlyCommandSession : public model_session::PlateSession {
protected:
    ReadOnlyCommandSession()
        : PlateSession(files(), std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves) {}
    static void SetUpTestSuite() { model_session::write_results_file(files(), "plate", plate()); }
    // The commands as a command file brings them: a mistake ends the session.
    void SetUp() override {
        PlateSession::SetUp();
        lmtest::terminal_session() = false;
    }
    void TearDown() override { lmtest::terminal_session() = true; }
    // A session on the model of the folder, ended by FILE EXIT.
    static model_session::Session old_session(const std::filesystem::path& folder, const std::string& commands) {
        return model_session::run(folder, "PLATE", "OLD", commands + "FILE EXIT\n");
    }
};

TEST_F(ReadOnlyCommandSession, APrintOrADisplayLeavesTheModelFileByteForByte) {
    struct ReadCase {
        const char* command;
        bool remembers;  // the command remembers what it was given: given once already
    };
    const ReadCase reads[] = {
        {"PRINT RUN-OVERVIEW RUNS\n", false},
        {"PRINT RUN-OVERVIEW HOTSPOTS\n", false},
        {"PRINT RUN-OVERVIEW ELEMENT-MATERIAL-DATA\n", false},
        {"PRINT RUN-OVERVIEW ELEMENTS\n", false},
        {"PRINT RUN-OVERVIEW NAMED-ELEMENT-SETS\n", false},
        {"PRINT RUN-OVERVIEW WELD-NORMAL-LINES\n", false},
        {"PRINT RUN-OVERVIEW APPLIED-K-FACTORS\n", false},
        {"PRINT RUN-OVERVIEW WAVE-DIRECTION-DATA\n", false},
        {"PRINT RUN-OVERVIEW LONG-TERM-PROBABILITIES\n", false},
        {"PRINT RUN-OVERVIEW ALL\n", false},
        {"PRINT SUPERELEMENT\n", false},
        {"PRINT RUN\n", false},
        {"PRINT BXN-FILE-LOAD-CASES\n", false},
        {"PRINT SN-CURVE ( ONLY ZRVC-I ZRVC-II )\n", false},
        {"PRINT SN-CURVE-LIBRARY ZRV OLDER ( ONLY ZRVC-I )\n", false},
        {"PRINT WAVE-STATISTICS ( ONLY ZRV-NA )\n", false},
        {"PRINT WAVE-SPREADING-FUNCTION COS2 30\n", false},
        {"PRINT FATIGUE-CHECK-RESULTS R1 ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :\n", false},
        {"PRINT FATIGUE-CHECK-RESULTS R1 ELEMENT SELECTED-ELEMENTS FULL ABOVE 0.0 : : :\n", false},
        {"PRINT FATIGUE-CHECK-RESULTS RH HOTSPOT WORST-USAGE-FACTOR HOTSPOTS-AND-INTERPOLATION-POINTS FULL "
         "ABOVE 0 : : :\n",
         false},
        {"PRINT FATIGUE-RESULTS-VTF-FILE ( R1 ) 'READ' NEW ELEMENT-RESULTS MAX-USAGE-FACTOR\n", false},
        {"PRINT FATIGUE-RESULTS-DUMP R1 ELEMENT DEFAULT\n", false},
        {"PRINT FATIGUE-RESULTS-DUMP RH HOTSPOT ( H1 )\n", false},
        {"PRINT LONG-TERM-RESPONSE 'READ' NEW ( R1 ) ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS ( ALL ) ( ALL ) "
         "( 'Max Stress' )\n",
         true},
        {"DISPLAY SUPERELEMENT\n", true},
        {"DISPLAY FATIGUE-CHECK-RESULTS R1 MAX-USAGE-FACTOR ABOVE 0 : : :\n", true},
        {"DISPLAY SN-CURVE ( ONLY ZRVC-I ZRVC-II )\n", true},
        {"DISPLAY SN-CURVE-LIBRARY ZRV OLDER ( ONLY ZRVC-III )\n", true},
        {"DISPLAY WAVE-SPREADING-FUNCTION COS2 30\n", true},
        {"DISPLAY STRESS-TRANSFER-FUNCTION ORVIDA 'STF' NEW ANGULAR-FREQUENCY BXN-FILE 5001 ( 1 2 ) SELECTION "
         "( SxxRe SxxIm ) ( 0 180 )\n",
         true},
    };
    const auto made = run(kModel);
    ASSERT_EQ(made.exit_status, 0) << made.output;
    const std::filesystem::path model = folder_ / "PLATE.MOD";
    // The print file of every session is chosen alike, so that its setting is the same.
    const std::string print_file = "SET PRINT FILE 60 24 './' 'READ' LANDSCAPE\n";
    for (const ReadCase& c : reads) {
        SCOPED_TRACE(c.command);
        const auto base = model_session::folder("read_only_commands_base");
        copy_to(base);
        std::filesystem::copy_file(model, base / "PLATE.MOD");
        if (c.remembers) {
            ASSERT_EQ(old_session(base, print_file + c.command).exit_status, 0);
        }
        const auto read = model_session::folder("read_only_commands_read");
        const auto exit = model_session::folder("read_only_commands_exit");
        for (const auto& f : {read, exit}) {
            copy_to(f);
            std::filesystem::copy_file(base / "PLATE.MOD", f / "PLATE.MOD");
        }
        const auto s = old_session(read, print_file + c.command);
        EXPECT_EQ(s.exit_status, 0) << s.output;
        EXPECT_TRUE(has(s.journal, "\n" + first_words(c.command))) << s.journal << s.output;
        ASSERT_EQ(old_session(exit, print_file).exit_status, 0);
        const std::string after = file_bytes(read / "PLATE.MOD"), alone = file_bytes(exit / "PLATE.MOD");
        EXPECT_TRUE(after == alone) << "the model files differ at " << first_differences(after, alone);
    }
}

// The same of the response part (a model of hydrodynamic results, with the shipped
// menu file): its prints, and its displays given once already.
TEST(ReadOnlyResponseCommandSession, AResponsePrintOrDisplayLeavesTheModelFileByteForByte) {
    const lmtest::BatchInput batch;
    const auto made = model_session::folder("read_only_response_model");
    ASSERT_EQ(interface::write_hydro_bxf(interface::HydroOptions{}, (made / "vessel.BXF").string()), 0);
    std::filesystem::copy_file(TARVIK_MENU_FILE, made / "tarvik.mnu",
                               std::filesystem::copy_options::overwrite_existing);
    const std::vector<std::string> menu{"/MENUFILE=tarvik.mnu"};
    const auto model = model_session::run(
        made, "VESSEL", "NEW",
        "RESPONSE FILE READ './' 'vessel' BXF-FORMATTED\n"
        "RESPONSE CREATE WAVE-SPECTRUM 'PM1' 'Pierson Moskowitz' PIERSON-MOSKOWITZ SINGLE 4.0 8.0\n"
        "RESPONSE CREATE RESPONSE-SPECTRUM ('HEAVE') (0) ('PM1') NONE\n"
        "FILE EXIT\n",
        {}, menu);
    ASSERT_EQ(model.exit_status, 0) << model.output;
    const struct {
        const char* command;
        bool remembers;
    } reads[] = {
        {"RESPONSE PRINT DATA-SETS\n", false},
        {"RESPONSE PRINT OVERVIEW ALL\n", false},
        {"RESPONSE PRINT RESPONSE-VARIABLES FIRST-ORDER 'HEAVE' 0\n", false},
        {"RESPONSE PRINT RESPONSE-SPECTRA SPECTRUM-STATISTICS 1\n", false},
        {"RESPONSE DISPLAY RESPONSE-VARIABLES FIRST-ORDER ('HEAVE') (0)\n", true},
        {"RESPONSE DISPLAY RESPONSE-SPECTRA ( ONLY 1 )\n", true},
    };
    const std::string print_file = "SET PRINT FILE 60 24 './' 'READ' LANDSCAPE\n";
    for (const auto& c : reads) {
        SCOPED_TRACE(c.command);
        const auto base = model_session::folder("read_only_response_base");
        for (const char* f : {"VESSEL.MOD", "tarvik.mnu"}) std::filesystem::copy_file(made / f, base / f);
        auto session = [&](const std::filesystem::path& folder, const std::string& commands) {
            return model_session::run(folder, "VESSEL", "OLD", commands + "FILE EXIT\n", {}, menu);
        };
        if (c.remembers) {
            ASSERT_EQ(session(base, print_file + c.command).exit_status, 0);
        }
        const auto read = model_session::folder("read_only_response_read");
        const auto exit = model_session::folder("read_only_response_exit");
        for (const auto& f : {read, exit})
            for (const char* file : {"VESSEL.MOD", "tarvik.mnu"}) std::filesystem::copy_file(base / file, f / file);
        const auto s = session(read, print_file + c.command);
        EXPECT_EQ(s.exit_status, 0) << s.output;
        EXPECT_TRUE(has(s.journal, "\n" + first_words(c.command))) << s.journal;
        ASSERT_EQ(session(exit, print_file).exit_status, 0);
        const std::string after = file_bytes(read / "VESSEL.MOD"), alone = file_bytes(exit / "VESSEL.MOD");
        EXPECT_TRUE(after == alone) << "the model files differ at " << first_differences(after, alone);
    }
}

}  // namespace
