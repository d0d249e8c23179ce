// fatigue/startup/tests/response_refusals_session_test.cpp
//
// The response-statistics commands that would make nothing, or a result of no sea
// state, in line-mode sessions with the shipped menu file on the vessel of the
// spectra example (headings 0, 90 and 180 degrees, its motions solvable, a scatter
// diagram in beam seas and an omnidirectional one), sway mirrored onto 270 degrees:
// each refused with its message and exit status 1, out of the journal, the model
// holding what it held. Beside them the sound neighbours: a direction lacking among
// several passes; a direction that a mirror or the user's values add is offered at
// once to ASSIGN, the long-term fatigue and the workability analysis of the same
// session, whose journal replays to the same model; a CHANGE WAVE-SPECTRUM names
// the results made from the spectrum before it as out of date.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "interface/hydro_generator.hpp"
#include "menu_file_session.hpp"
#include "model_session_support.hpp"
#include "response/stores/transfer_functions.hpp"

namespace {

using model_session::has;
using model_session::Session;

// The vessel of `modelgen hydro --names Vessel --speeds 0 --diagonal-matrices --scatter`.
interface::HydroOptions vessel() {
    interface::HydroOptions o;
    o.bodies.front().name = "Vessel";
    o.bodies.front().matrices = true;
    o.diagonal_matrices = true;
    o.scatters.push_back({"", "", interface::first_order_reference(o, 2, 1), true,
                          {{1.5f, 5.5f, 2}, {2.5f, 6.5f, 3}, {3.5f, 7.5f, 5}}, 3, 0});
    o.scatters.push_back({"OMNI", "Omnidirectional waves", 0, false, {{1.0f, 5.0f, 0.6f}, {2.0f, 6.0f, 0.4f}}, 3, 0});
    return o;
}

// The vessel read, its wave spectra made and sway mirrored onto 270 degrees.
constexpr char kSetUp[] =
    "SET PRINT FILE 60 24 './' 'vessel' LANDSCAPE\n"
    "RESPONSE FILE READ './' 'vessel' BXF-FORMATTED\n"
    "RESPONSE CREATE WAVE-SPECTRUM 'PM1' 'Pierson Moskowitz' PIERSON-MOSKOWITZ SINGLE 4.0 8.0\n"
    "RESPONSE CREATE WAVE-SPECTRUM 'NS' 'Series' PIERSON-MOSKOWITZ FULL-RANGE 5 12 3\n"
    "RESPONSE CHANGE RESPONSE-VARIABLE MIRROR ('SWAY')\n";

// The probabilities and wave statistics of the directions of the file.
constexpr char kWaves[] =
    "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.25\n"
    "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.25\n"
    "ASSIGN WAVE-DIRECTION-PROBABILITY 180 0.5\n"
    "ASSIGN WAVE-STATISTICS 0 SCAT1\n"
    "ASSIGN WAVE-STATISTICS 90 SCAT1\n"
    "ASSIGN WAVE-STATISTICS 180 OMNI\n";

// The sessions read their commands as a command file does (input that is not a
// terminal): a refused command is counted, and the run goes on with the next line.
class ResponseRefusals : public ::testing::Test {
protected:
    void SetUp() override {
        lmtest::terminal_session() = false;
        folder_ = fresh(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { lmtest::terminal_session() = true; }
    static std::filesystem::path fresh(const std::string& name) {
        const auto folder = model_session::folder("refusals_" + name);
        EXPECT_EQ(interface::write_hydro_bxf(vessel(), (folder / "vessel.BXF").string()), 0);
        std::filesystem::copy_file(TARVIK_MENU_FILE, folder / "tarvik.mnu",
                                   std::filesystem::copy_options::overwrite_existing);
        return folder;
    }
    static Session run(const std::filesystem::path& folder, const std::string& commands, const std::string& status) {
        return model_session::run(folder, "VES", status, commands + "FILE EXIT\n", {}, {"/MENUFILE=tarvik.mnu"});
    }
    // The commands of a journal, without its comment lines.
    static std::string commands_of(const std::string& journal) {
        std::istringstream in(journal);
        std::string out;
        for (std::string l; std::getline(in, l);)
            if (!l.empty() && l[0] != '%') out += l + "\n";
        return out;
    }
    // The journal lines of the last session.
    static std::string last_session(const Session& s) { return s.journal.substr(s.journal.rfind("%% Opened")); }
    // What the model holds of the response part: the wave directions of directory 1
    // and its temporary spectra; the function records, variables, long-term results,
    // fatigues and workability analyses of the vessel's data set; the values of the
    // variables in VALUES (name and direction) at Froude number 0.
    static std::vector<std::string> state(const std::filesystem::path& folder,
                                          const std::vector<std::pair<std::string, float>>& values = {}) {
        model_session::Database db(folder / "VES.MOD");
        std::vector<std::string> out;
        // The key of a direction is (360 + degrees) x 100.
        for (const std::int32_t r : db.records("FWD.DIR"))
            out.push_back("direction " + std::to_string(db.integer("FWD.DIR", r) / 100 - 360));
        for (const std::int32_t r : db.records("FUN.NAM")) {
            const std::string n = db.text("FUN.NAM", r, 8);
            if (n.starts_with("L_") || n.starts_with("H_")) out.push_back("temporary " + n);
        }
        db.open(2);
        db.enter(2);
        for (const char* field : {"FUN.NAM", "TRC.NAM", "LTC.NAM", "FAC.NAM", "WAC.NAM"})
            for (const std::int32_t r : db.records(field)) out.push_back(std::string(field) + " " + db.text(field, r, 8));
        for (const auto& [name, direction] : values) {
            std::vector<float> f(201), re(201), im(201);
            std::int32_t n = 0, st = 0;
            RSTRDF(name, direction, 0.0f, n, f, re, im, st);
            std::ostringstream row;
            row << name << " " << direction << " status " << st;
            for (std::int32_t k = 0; k < n; ++k) row << " " << f[k] << ":" << re[k] << "," << im[k];
            out.push_back(row.str());
        }
        return out;
    }
    std::filesystem::path folder_;
};

// Each command that would make nothing is refused: its message and exit status 1,
// nothing journalled, the model as it was. The neighbour that makes something (a
// lacking direction beside one the variable has) is done and journalled.
TEST_F(ResponseRefusals, ACommandThatMakesNothingIsRefused) {
    ASSERT_EQ(run(folder_, std::string(kSetUp) + kWaves, "NEW").exit_status, 0);
    struct Case {
        const char* command;
        std::vector<const char*> lines;
    };
    const Case cases[] = {
        {"RESPONSE RUN EQUATIONS-OF-MOTION (45) FORCE-FREQUENCIES", {"Cannot match: 45", "No wave directions selected."}},
        {"RESPONSE CREATE RESPONSE-SPECTRUM ('HEAVE') (270) ('PM1') NONE",
         {"Response variable HEAVE has no values at the wave direction 270.00.", "No response spectrum is created."}},
        {"RESPONSE CREATE RESPONSE-SPECTRUM ('HEAVE' 'PITCH') (270) ('PM1') NONE",
         {"Response variable HEAVE has no values at the wave direction 270.00.",
          "Response variable PITCH has no values at the wave direction 270.00.", "No response spectrum is created."}},
        {"RESPONSE CREATE RESPONSE-CROSS-SPECTRUM 'HEAVE' 'PITCH' (270) ('PM1') NONE",
         {"Response variables HEAVE and PITCH have no values at the wave direction 270.00.",
          "No response co spectrum is created."}},
        {"RESPONSE CREATE SHORT-TERM-RESPONSE ('HEAVE') (270) 'NS' 1 4 NONE",
         {"Response variable HEAVE has no values at the wave direction 270.00.", "No short term response is created."}},
    };
    const std::vector<std::string> before = state(folder_, {{"HEAVE", 0.0f}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const Session s = run(folder_, std::string(c.command) + "\n", "OLD");
        EXPECT_EQ(s.exit_status, 1) << s.output;
        for (const char* l : c.lines) EXPECT_TRUE(has(s.output, l)) << l << "\n" << s.output;
        EXPECT_FALSE(has(last_session(s), "RESPONSE")) << last_session(s);
        EXPECT_FALSE(has(s.output, "INPUT FILE ERROR")) << s.output;
        EXPECT_EQ(state(folder_, {{"HEAVE", 0.0f}}), before);
    }
    // A direction that the variables lack, beside one that they have, passes without a word.
    const Session s = run(folder_,
                          "RESPONSE CREATE RESPONSE-SPECTRUM ('HEAVE') (0 270) ('PM1') NONE\n"
                          "RESPONSE CREATE RESPONSE-CROSS-SPECTRUM 'HEAVE' 'PITCH' (270 0) ('PM1') NONE\n"
                          "RESPONSE CREATE SHORT-TERM-RESPONSE ('HEAVE') (270 0) 'NS' 1 4 NONE\n"
                          "RESPONSE RUN EQUATIONS-OF-MOTION (0) FORCE-FREQUENCIES\n",
                          "OLD");
    ASSERT_EQ(s.exit_status, 0) << s.output;
    EXPECT_FALSE(has(s.output, "is created.")) << s.output;
    EXPECT_FALSE(has(s.output, "no values at")) << s.output;
    for (const char* made : {"Number:     1 using: HEAVE  Dir=0  PM1", "Number:     1 using: HEAVE-PITCH  Dir=0  PM1",
                             "Number:     1 using: HEAVE  Dir=0  NS1-NS4"})
        EXPECT_TRUE(has(s.output, made)) << made;
    for (const char* line : {"RESPONSE CREATE RESPONSE-SPECTRUM", "RESPONSE CREATE RESPONSE-CROSS-SPECTRUM",
                             "RESPONSE CREATE SHORT-TERM-RESPONSE", "RESPONSE RUN EQUATIONS-OF-MOTION"})
        EXPECT_TRUE(has(last_session(s), line)) << line;
    const std::vector<std::string> after = state(folder_);
    for (const char* record : {"FUN.NAM IRS    1", "FUN.NAM IRC    1", "FUN.NAM ISR    1"})
        EXPECT_NE(std::find(after.begin(), after.end(), record), after.end()) << record;
}

// A long-term response or fatigue of no sea state is refused before anything is
// built: no probability given to any direction, or only to directions that the
// analysis does not take (270, made by the mirror); a change keeps the result it
// would replace. A direction that the variable has no values at fails the analysis
// with nothing of it kept. Nothing is journalled.
TEST_F(ResponseRefusals, ALongTermResultOfNoSeaStateIsNotStored) {
    ASSERT_EQ(run(folder_,
                  std::string(kSetUp) +
                      "ASSIGN WAVE-STATISTICS 0 SCAT1\n"
                      "ASSIGN WAVE-STATISTICS 90 SCAT1\n"
                      "ASSIGN WAVE-STATISTICS 180 OMNI\n"
                      "ASSIGN WAVE-STATISTICS 270 SCAT1\n",
                  "NEW")
                  .exit_status,
              0);
    struct Case {
        const char* name;
        const char* waves;  // the probabilities before the commands
        std::vector<const char*> commands, lines;
    };
    const Case cases[] = {
        {"no probability given", "",
         {"RESPONSE CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ('HEAVE') (0 90 180)",
          "RESPONSE CREATE LONG-TERM-RESPONSE NO-WEIBULL-FIT ('PITCH') (0 90 180)",
          "RESPONSE CREATE LONG-TERM-FATIGUE ('HEAVE') (0 90 180) 'ZRVC-I'"},
         {"Sum of wave direction probabilities is zero: no probability is assigned to",
          "the wave directions 0.00, 90.00 and 180.00 (ASSIGN WAVE-DIRECTION-PROBABILITY).",
          "No long term response is created.", "No long term fatigue is created."}},
        {"a direction without a probability", kWaves,
         {"RESPONSE CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ('SWAY') (270)",
          "RESPONSE CREATE LONG-TERM-FATIGUE ('SWAY') (270) 'ZRVC-I'"},
         {"the wave direction 270.00 (ASSIGN WAVE-DIRECTION-PROBABILITY).", "No long term response is created.",
          "No long term fatigue is created."}},
        {"a direction without values",
         "ASSIGN WAVE-DIRECTION-PROBABILITY 270 1\n",
         {"RESPONSE CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ('HEAVE') (270)",
          "RESPONSE CREATE LONG-TERM-FATIGUE ('HEAVE') (0 270) 'ZRVC-I'"},
         {"Transfer function HEAVE", "for wave direction 270."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(run(folder_, c.waves, "OLD").exit_status, 0);
        const std::vector<std::string> before = state(folder_);
        std::string commands;
        for (const char* l : c.commands) commands += std::string(l) + "\n";
        const Session s = run(folder_, commands, "OLD");
        EXPECT_EQ(s.exit_status, 1) << s.output;
        for (const char* l : c.lines) EXPECT_TRUE(has(s.output, l)) << l << "\n" << s.output;
        EXPECT_FALSE(has(last_session(s), "RESPONSE")) << last_session(s);
        EXPECT_FALSE(has(s.output, "INPUT FILE ERROR")) << s.output;
        EXPECT_EQ(state(folder_), before);
    }
    // With the probabilities of the file both are made; with them taken back to 0 a
    // change of either is refused and keeps the result.
    const Session made = run(folder_,
                             "ASSIGN WAVE-DIRECTION-PROBABILITY 270 0\n"
                             "RESPONSE CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ('HEAVE') (0 90 180)\n"
                             "RESPONSE CREATE LONG-TERM-FATIGUE ('HEAVE') (0 90 180) 'ZRVC-I'\n",
                             "OLD");
    ASSERT_EQ(made.exit_status, 0) << made.output;
    const Session zero = run(folder_,
                             "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0\n"
                             "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0\n"
                             "ASSIGN WAVE-DIRECTION-PROBABILITY 180 0\n",
                             "OLD");
    ASSERT_EQ(zero.exit_status, 0) << zero.output;
    const std::vector<std::string> kept = state(folder_);
    for (const char* record : {"LTC.NAM HEAVE", "FAC.NAM HEAVE"})
        EXPECT_NE(std::find(kept.begin(), kept.end(), record), kept.end()) << record;
    const Session change = run(folder_,
                               "RESPONSE CHANGE LONG-TERM-RESPONSE RESPONSE-VARIABLE ('HEAVE') (0 90 180)\n"
                               "RESPONSE CHANGE LONG-TERM-FATIGUE ('HEAVE') (0 90 180) 'ZRVC-I'\n",
                               "OLD");
    EXPECT_EQ(change.exit_status, 1) << change.output;
    EXPECT_TRUE(has(change.output, "No long term response is created.")) << change.output;
    EXPECT_TRUE(has(change.output, "No long term fatigue is created.")) << change.output;
    EXPECT_FALSE(has(last_session(change), "RESPONSE")) << last_session(change);
    EXPECT_EQ(state(folder_), kept);
}

// A direction that a mirror or the user's values add to the model is in the list of
// its directions at once: ASSIGN takes it, and the long-term fatigue and the
// workability analysis at it are made in the same session. The session's journal
// replays on a new model to the same model.
TEST_F(ResponseRefusals, ADirectionAddedInASessionIsOfferedInTheSameSession) {
    const std::string commands = std::string(kSetUp) + kWaves +
                                 "ASSIGN WAVE-STATISTICS 270 SCAT1\n"
                                 "ASSIGN WAVE-DIRECTION-PROBABILITY 270 0.25\n"
                                 "RESPONSE CREATE LONG-TERM-FATIGUE ('SWAY') (270) 'ZRVC-I'\n"
                                 "RESPONSE CREATE WORKABILITY-ANALYSIS 'W1' 'Sway' ('SWAY' 12) (270)\n"
                                 "RESPONSE CREATE RESPONSE-VARIABLE 'U1' 'User' USER-SPECIFIED ZERO-SPEED 0\n"
                                 "    (45 0.2 1 0 45 0.6 2 0 45 1.0 1 0)\n"
                                 "ASSIGN WAVE-STATISTICS 45 OMNI\n"
                                 "ASSIGN WAVE-DIRECTION-PROBABILITY 45 0.125\n";
    const Session s = run(folder_, commands, "NEW");
    ASSERT_EQ(s.exit_status, 0) << s.output;
    EXPECT_FALSE(has(s.output, "does not match alternative list")) << s.output;
    for (const char* line : {"WAVE STATISTICS OF DIRECTION    270.00 UPDATED",
                             "WAVE DIRECTION PROBABILITY OF     270.00 UPDATED",
                             "WAVE STATISTICS OF DIRECTION     45.00 UPDATED"})
        EXPECT_TRUE(has(s.output, line)) << line;
    for (const char* line : {"ASSIGN WAVE-STATISTICS 270.0 SCAT1", "ASSIGN WAVE-DIRECTION-PROBABILITY 270.0 0.25",
                             "RESPONSE CREATE LONG-TERM-FATIGUE", "RESPONSE CREATE WORKABILITY-ANALYSIS",
                             "ASSIGN WAVE-STATISTICS 45.0 OMNI"})
        EXPECT_TRUE(has(s.journal, line)) << line;
    const std::vector<std::string> made = state(folder_, {{"SWAY", 270.0f}, {"U1", 45.0f}});
    for (const char* record : {"FAC.NAM SWAY", "WAC.NAM W1", "direction 270", "direction 45"})
        EXPECT_NE(std::find(made.begin(), made.end(), record), made.end()) << record;
    const auto again = fresh("ADirectionAddedInASessionIsOfferedInTheSameSession_replay");
    const Session r = run(again, commands_of(s.journal), "NEW");
    ASSERT_EQ(r.exit_status, 0) << r.output;
    EXPECT_EQ(state(again, {{"SWAY", 270.0f}, {"U1", 45.0f}}), made);
}

// A value given at a frequency the variable holds already (a row that INCLUDE adds
// to those the dialog shows), or twice among the user's values, is refused naming
// it: nothing changed, nothing journalled.
TEST_F(ResponseRefusals, AFrequencyGivenTwiceIsRefused) {
    ASSERT_EQ(run(folder_,
                  std::string(kSetUp) + "RESPONSE CREATE RESPONSE-VARIABLE 'HEAVEV' 'Heave velocity' FIRST-DERIVATED 'HEAVE'\n",
                  "NEW")
                  .exit_status,
              0);
    const std::vector<std::string> before = state(folder_, {{"HEAVEV", 90.0f}});
    struct Case {
        const char* command;
        const char* line;
        const char* closing;
    };
    const Case cases[] = {
        {"RESPONSE CHANGE RESPONSE-VARIABLE VALUES 'HEAVEV' 'Edited' 90 (INCLUDE 0.4 9 0)",
         "Frequency 0.400 is given twice for the wave direction 90.00;", "The response variable is not changed."},
        {"RESPONSE CHANGE RESPONSE-VARIABLE VALUES 'HEAVEV' 'Edited' 90 (ONLY 0.2 1 0 0.6 2 0 0.2 3 0)",
         "Frequency 0.200 is given twice for the wave direction 90.00;", "The response variable is not changed."},
        {"RESPONSE CREATE RESPONSE-VARIABLE 'U2' 'User' USER-SPECIFIED ZERO-SPEED 0 (45 0.4 1 0 45 0.4 2 0)",
         "Frequency 0.400 is given twice for the wave direction 45.00;", "The variable is not stored."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const Session s = run(folder_, std::string(c.command) + "\n", "OLD");
        EXPECT_EQ(s.exit_status, 1) << s.output;
        EXPECT_TRUE(has(s.output, c.line)) << s.output;
        EXPECT_TRUE(has(s.output, c.closing)) << s.output;
        EXPECT_FALSE(has(last_session(s), "RESPONSE")) << last_session(s);
        EXPECT_FALSE(has(s.output, "INPUT FILE ERROR")) << s.output;
        EXPECT_EQ(state(folder_, {{"HEAVEV", 90.0f}}), before);
    }
    // A new frequency is taken.
    const Session s = run(folder_, "RESPONSE CHANGE RESPONSE-VARIABLE VALUES 'HEAVEV' 'Edited' 90 (INCLUDE 1.2 9 0)\n",
                          "OLD");
    ASSERT_EQ(s.exit_status, 0) << s.output;
    EXPECT_NE(state(folder_, {{"HEAVEV", 90.0f}}), before);
}

// A changed wave spectrum leaves the results made from it with its old values: the
// CHANGE names them as out of date (a series of short-term responses that holds the
// spectrum included), and the journal replays the same.
TEST_F(ResponseRefusals, AChangedWaveSpectrumNamesTheResultsMadeFromIt) {
    const std::string commands = std::string(kSetUp) +
                                 "RESPONSE CREATE RESPONSE-SPECTRUM ('HEAVE' 'PITCH') (0 90) ('PM1' 'NS1') NONE\n"
                                 "RESPONSE CREATE RESPONSE-CROSS-SPECTRUM 'HEAVE' 'PITCH' (0) ('PM1') NONE\n"
                                 "RESPONSE CREATE SHORT-TERM-RESPONSE ('HEAVE') (0 90) 'NS' 1 4 NONE\n"
                                 "RESPONSE CHANGE WAVE-SPECTRUM 'PM1' 'Pierson Moskowitz, Hs 4.5 m' 4.5 8.0\n"
                                 "RESPONSE CHANGE WAVE-SPECTRUM 'NS3' 'Changed' 1.5 11.0\n";
    const Session s = run(folder_, commands, "NEW");
    ASSERT_EQ(s.exit_status, 0) << s.output;
    for (const char* line : {"The results made from wave spectrum PM1 before this change are out of date:",
                             "VESSEL: response spectra 3-4, 7-8; response co spectrum 1",
                             "The results made from wave spectrum NS3 before this change are out of date:",
                             "VESSEL: short term responses 1-2",
                             "they keep the old values (RESPONSE DELETE and CREATE make them anew)."})
        EXPECT_TRUE(has(s.output, line)) << line << "\n" << s.output;
    EXPECT_TRUE(has(s.journal, "RESPONSE CHANGE WAVE-SPECTRUM PM1")) << s.journal;
    const auto again = fresh("AChangedWaveSpectrumNamesTheResultsMadeFromIt_replay");
    const Session r = run(again, commands_of(s.journal), "NEW");
    ASSERT_EQ(r.exit_status, 0) << r.output;
    EXPECT_TRUE(has(r.output, "VESSEL: response spectra 3-4, 7-8; response co spectrum 1")) << r.output;
    EXPECT_EQ(state(again), state(folder_));
}

}  // namespace
