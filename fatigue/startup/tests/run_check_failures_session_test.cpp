// fatigue/startup/tests/run_check_failures_session_test.cpp
//
// RUN FATIGUE-CHECK on check points whose numbers cannot be formed, on a transferred
// plate of four 4-node shells: every such run fails with the message that names the
// point and leaves no trace (no run record, no usage row, no element set of the
// run, nothing journalled), where it used to pass with zero or lowered damage:
// - check points that are extrapolated from the stress points (corners, surfaces,
//   centres, a hot spot) on a file without the level coordinates of the stress
//   points, against the same runs on a file with them, which complete;
// - stress words that are no number, infinite or so large that the K-factors take
//   them out of range, met in the results file during the run (the file is changed
//   after the transfer, as a file damaged or replaced since); the same in the static
//   load case alone; stress scaling factors that take the moments or the stresses
//   out of range.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "fatigue/commands/element_selection_command.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "plate_session_fixture.hpp"
#include "storage/sets/set_operations.hpp"

namespace {

using model_session::Database;
using model_session::has;

interface::ModelOptions plate(bool level_coordinates, bool static_case = false) {
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 2;
    o.directions = 2;
    o.frequencies = 8;
    o.level_coordinates = level_coordinates;
    o.static_case = static_case;
    return o;
}

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("run_check_failures_files");
    return f;
}

std::string read_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Word 6 (the first stress) of the RVSTRESS record of the result case and element 1
// in the formatted file of the options.
float first_stress(const interface::ModelOptions& options, std::int32_t result_case) {
    std::istringstream in(interface::bxf_text(interface::generate_model(options)));
    std::vector<double> values;
    bool in_record = false;
    for (std::string line; std::getline(in, line);) {
        const bool named = !line.empty() && line[0] != ' ';
        if (named) {
            if (in_record && values.size() >= 6 && values[1] == result_case && values[2] == 1) break;
            in_record = line.rfind("RVSTRESS", 0) == 0;
            values.clear();
        }
        if (!in_record) continue;
        std::istringstream words(named ? line.substr(8) : line);
        for (double v; words >> v;) values.push_back(v);
    }
    EXPECT_GE(values.size(), 6u);
    return values.size() >= 6 ? static_cast<float>(values[5]) : 0.0f;
}

// A copy of the results file NAME.BXN as TO.BXN whose stress word of value `from`
// (which occurs once in the file) holds the bits of `to`.
void write_damaged(const std::string& name, const std::string& to_name, float from, std::uint32_t to_bits) {
    std::string bytes = read_bytes(files() / (name + ".BXN"));
    char pattern[4], replacement[4];
    std::memcpy(pattern, &from, 4);
    std::memcpy(replacement, &to_bits, 4);
    const std::size_t at = bytes.find(std::string(pattern, 4));
    ASSERT_NE(at, std::string::npos) << name;
    ASSERT_EQ(bytes.find(std::string(pattern, 4), at + 1), std::string::npos) << name;
    bytes.replace(at, 4, replacement, 4);
    std::ofstream(files() / (to_name + ".BXN"), std::ios::binary) << bytes;
}

std::uint32_t bits_of(float v) {
    std::uint32_t b = 0;
    std::memcpy(&b, &v, 4);
    return b;
}
constexpr std::uint32_t kNaNBits = 0x7fc00000u, kInfinityBits = 0x7f800000u;

// The output with the lines of each message joined and every run of blanks made
// one, so that a text that the message module wraps or pads is found whole.
std::string joined(const std::string& output) {
    std::string out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const std::size_t first = line.find_first_not_of(" *#");
        if (first == std::string::npos) continue;
        if (!out.empty() && out.back() != ' ') out += ' ';
        for (std::size_t k = first; k < line.size(); ++k)
            if (line[k] != ' ' || out.empty() || out.back() != ' ') out += line[k];
    }
    return out;
}

constexpr char kSelect[] = "SELECT ELEMENTS INCLUDE ALL\n";
constexpr char kElementRun[] = "RUN FATIGUE-CHECK R1 'failing' ELEMENT-FATIGUE-CHECK YES ALL\n";
constexpr char kHotspotRun[] = "RUN FATIGUE-CHECK R1 'failing' HOTSPOT-FATIGUE-CHECK YES ALL\n";
constexpr char kHotspot[] =
    "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H1' 'hot spot' COORDINATES 0.9 0.5 0 5001 "
    "COORDINATES 0.65 0.5 0 5001 COORDINATES 0.4 0.5 0 5001 ENTER COORDINATES 1 1 1 CURRENT-SUPERELEMENT\n";

class RunCheckFailuresSession : public model_session::PlateSession {
protected:
    RunCheckFailuresSession()
        : PlateSession(files(), std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves) {}
    static void SetUpTestSuite() {
        model_session::write_results_file(files(), "plate", plate(false));
        model_session::write_results_file(files(), "levels", plate(true));
        model_session::write_results_file(files(), "static", plate(true, true));
        const float wave = first_stress(plate(false), 1);
        write_damaged("plate", "nan", wave, kNaNBits);
        write_damaged("plate", "infinite", wave, kInfinityBits);
        write_damaged("plate", "huge", wave, bits_of(3.0e38f));
        write_damaged("levels", "levels_nan", first_stress(plate(true), 1), kNaNBits);
        write_damaged("static", "static_nan", first_stress(plate(true, true), static_reference()), kNaNBits);
    }
    // The sessions read their commands as a command file does, so that a failed
    // command ends them with exit status 1.
    void SetUp() override {
        lmtest::terminal_session() = false;
        PlateSession::SetUp();
    }
    void TearDown() override { lmtest::terminal_session() = true; }
    static std::int32_t static_reference() {
        for (const interface::ModelCase& c : interface::generate_model(plate(true, true)).cases)
            if (c.type == 0) return c.reference;
        return 0;
    }
    using Traces = model_session::RunTraces;
    Traces traces() { return model_session::run_traces(folder_ / "PLATE.MOD"); }
    // A failed run: its messages, exit status 1, no pass, no trace, not journalled.
    void expect_failed(const model_session::Session& s, const std::vector<std::string_view>& texts) {
        const std::string text = joined(s.output);
        EXPECT_EQ(s.exit_status, 1);
        for (std::string_view t : texts) EXPECT_TRUE(has(text, t)) << t;
        EXPECT_TRUE(has(s.output, "Run attempt R1 failed!!."));
        EXPECT_FALSE(has(s.output, "Run R1 completed."));
        EXPECT_FALSE(has(s.output, "have passed without fatigue failure"));
        EXPECT_FALSE(has(s.journal, "RUN FATIGUE-CHECK")) << s.journal;
        const Traces t = traces();
        EXPECT_EQ(t.runs, 0u);
        EXPECT_EQ(t.uses, 0u);
        EXPECT_EQ(t.r1_sets, 0u);
    }
    // A session starts with no selection and no open set kept from an earlier
    // session in this process, as a new program does.
    static void fresh_selections() {
        framecheck::reset_selections();
        fatigue_commands::reset_element_selection();
        dm_slot_table() = DmSlotTable{};
    }
    model_session::Session run(const std::string& commands) {
        fresh_selections();
        return PlateSession::run(commands);
    }
    // The transfer from the sound file, then the commands and the run in a new
    // session on the file `name` put in its place.
    model_session::Session run_on(const char* name, const std::string& before, const std::string& run_line) {
        const auto set_up = run("");
        EXPECT_EQ(set_up.exit_status, 0) << set_up.output;
        copy_to(folder_, name);
        fresh_selections();
        return model_session::run(folder_, "PLATE", "OLD", kSelect + before + run_line + "FILE EXIT\n");
    }
};

// Check points that lie off the stress points need the level coordinates of the
// stress points for their extrapolation: without them every such run is refused
// before it starts, saying what the results file lacks and for which check points
// (never with the extraction's internal messages); with them it completes.
TEST_F(RunCheckFailuresSession, ExtrapolatedCheckPointsNeedTheLevelCoordinates) {
    struct Case {
        const char* name;
        std::string commands;
        const char* refused;  // the check refused
        const char* where;    // the check points the stresses cannot be taken to
        std::size_t rows;     // usage rows of the completed run
    };
    const Case cases[] = {
        {"corners", std::string(kSelect) +
                        "CREATE FATIGUE-CHECK-POINTS ELEMENT-CHECK ELEMENT-CORNERS BOTH-SIDES CURRENT-SUPERELEMENT\n" +
                        kElementRun,
         "Cannot Execute Element Fatigue Check.", "to the element corner points.", 4},
        {"surfaces", std::string(kSelect) +
                         "CREATE FATIGUE-CHECK-POINTS ELEMENT-CHECK ELEMENT-SURFACES +Z-SIDE CURRENT-SUPERELEMENT\n" +
                         kElementRun,
         "Cannot Execute Element Fatigue Check.", "to the element surface points.", 4},
        {"centre stress points",
         std::string(kSelect) +
             "CREATE FATIGUE-CHECK-POINTS ELEMENT-CHECK CENTRE-STRESS-POINTS BOTH-SIDES CURRENT-SUPERELEMENT\n" +
             kElementRun,
         "Cannot Execute Element Fatigue Check.", "to the element center stress points.", 4},
        {"hot spot", std::string(kHotspot) + kHotspotRun, "Cannot Execute Hotspot Fatigue Check.", "to the hot spots.",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const auto failed = run(c.commands);
        SCOPED_TRACE(failed.output);
        expect_failed(failed, {c.refused, "holds no coordinates of the stress-point levels (RDIELCOR records)", c.where});
        EXPECT_FALSE(has(failed.output, "ERROR IN TVEXCO"));
        EXPECT_FALSE(has(failed.output, "ERROR READING RDIELCOR"));
        SetUp();
        copy_to(folder_, "levels");
        const auto passed = run(c.commands);
        EXPECT_EQ(passed.exit_status, 0) << passed.output;
        EXPECT_TRUE(has(passed.output, "Run R1 completed.")) << passed.output;
        EXPECT_FALSE(has(passed.output, "ERROR IN TVEXCO"));
        EXPECT_EQ(traces().uses, c.rows);
    }
}

// Numbers out of range that reach the run fail it with the message naming the
// record, the case and the element (or the point and its sea state), never a pass.
TEST_F(RunCheckFailuresSession, NumbersOutOfRangeFailTheRun) {
    struct Case {
        const char* name;
        const char* file;             // the results file of the run
        std::string before;           // commands of the transfer session
        const char* run;
        std::vector<std::string_view> texts;
    };
    const Case cases[] = {
        {"a stress that is no number", "nan", "", kElementRun,
         {"Error in TVSTOM", "The RVSTRESS record of result case 1 and element 5001 holds a stress that is not a finite "
                             "number (word 6: NaN)."}},
        {"an infinite stress", "infinite", "", kElementRun,
         {"The RVSTRESS record of result case 1 and element 5001 holds a stress that is not a finite number (word 6: "
          "Inf)."}},
        {"a stress of 3e38", "huge", "", kElementRun,
         {"The stresses of result case 1 and element 5001 are not finite numbers after the stress scaling factor 1.0 "
          "and the K-factors 1.5, 1.5, 1.5."}},
        {"a stress that is no number at a hot spot", "levels_nan", kHotspot, kHotspotRun,
         {"Error in TVSTOC", "The RVSTRESS record of result case 1 and element 5001 of hot spot H1 holds a stress that "
                             "is not a finite number (word 6: NaN)."}},
        {"a stress that is no number in the static case alone", "static_nan",
         "DEFINE STATIC-LOAD-CASE ON " + std::to_string(static_reference()) + " 1.0 0.6 1.0\n", kElementRun,
         {"Error in TVSTAR", "holds a stress that is not a finite number (word 6: NaN)."}},
        {"a scaling factor of 1e13", "plate", "DEFINE SHELL-FATIGUE-CONSTANTS : : : : : : : : : : 1e13\n", kElementRun,
         {"Error fatigue checking element 5001 position 1",
          "The response moments of sea state 1 are not finite numbers (m0 NaN"}},
        {"a scaling factor of 1e30", "plate", "DEFINE SHELL-FATIGUE-CONSTANTS : : : : : : : : : : 1e30\n", kElementRun,
         {"are not finite numbers after the stress scaling factor 0.1E+31 and the K-factors 1.5, 1.5, 1.5."}},
        {"a scaling factor of 1e38", "plate", "DEFINE SHELL-FATIGUE-CONSTANTS : : : : : : : : : : 1e38\n", kElementRun,
         {"The stresses of result case 1 and element 5001 are not finite numbers after the stress scaling factor "
          "0.1E+39"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (std::string_view(c.file).starts_with("levels")) copy_to(folder_, "levels");
        if (std::string_view(c.file).starts_with("static")) copy_to(folder_, "static");
        const auto s = run_on(c.file, c.before, c.run);
        SCOPED_TRACE(s.output);
        expect_failed(s, c.texts);
    }
}

}  // namespace
