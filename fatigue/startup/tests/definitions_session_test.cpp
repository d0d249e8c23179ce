// fatigue/startup/tests/definitions_session_test.cpp
//
// Sessions of the whole program on a transferred generated plate with a static case
// (reference 5): DEFINE SHELL-FATIGUE-CONSTANTS with its refusals leaving every
// setting as it was, the long-term definitions with their validation messages,
// DEFINE STATIC-LOAD-CASE with a static, a dynamic and a missing case (all
// journalled), DEFINE WIDE-BAND-CORRECTION-FACTOR and DEFINE FATIGUE-RESULTS-DUMP
// with the settings read back, and the journal replayed on a fresh model.
#include <gtest/gtest.h>

#include <sstream>

#include "plate_session_fixture.hpp"

namespace {

using model_session::Database;
using model_session::has;

// Two directions times two frequencies give four wave cases, so the static case follows them as
// reference 5. The static-load-case test names 5, 1 and 99 on that basis; other counts here would
// shift the number.
interface::ModelOptions plate() {
    interface::ModelOptions o;
    o.nx = 3;
    o.ny = 2;
    o.directions = 2;
    o.frequencies = 2;
    o.static_case = true;
    return o;
}

// The local static is set up on the first call, so the suite set-up that writes the results file
// and the fixture constructor that reads from the folder share one path.
const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("definitions_files");
    return f;
}

// The search resumes one character after the last hit, so overlapping hits count too: "aa" occurs
// twice in "aaa".
std::size_t count_of(const std::string& text, std::string_view part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The journal's command lines that begin with the text.
std::size_t commands(const std::string& journal, std::string_view start) {
    // rfind with position 0 tries the start of the line only, which makes it a prefix test. A
    // short prefix also counts longer commands: "DEFINE LONG-TERM-STRESS" would match the
    // "-AMPLITUDE" command as well.
    std::istringstream in(journal);
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0) ++n;
    return n;
}

// The settings that the definitions write, as text.
std::vector<std::string> definition_settings(const std::filesystem::path& file) {
    // HXGERC and HXGERA below take no database argument, so they are called while this object is
    // still in scope.
    Database db(file);
    std::vector<std::string> out;
    // The order of the keys matters: the shell-constants test picks the two file names out of the
    // result by index, 2 and 3.
    for (const char* key : {"DEFAULT SN CURVE", "ACCUMULATE FATIGUE RUN", "DMP FIL NAME", "PEX FIL NAME"})
        out.push_back(std::string(key) + "=" + db.text_setting(key));
    for (const char* key : {"EXCEEDENCE LEVELS"}) out.push_back(std::string(key) + "=" + std::to_string(db.setting(key)));
    for (const char* key : {"FATIGUE LIFE", "DAMAGE FAILURE CRITERION", "UNIT LEN FACTOR", "STRESS SCALING FACTOR"}) {
        // If the call leaves v untouched, the text shows -1, which none of the expected values
        // equals. The stream prints 25 as "25" and 1.25 as "1.25"; std::to_string would add zeros
        // and break the expected strings.
        float v = -1;
        HXGERC(key, v);
        std::ostringstream s;
        s << key << "=" << v;
        out.push_back(s.str());
    }
    // The array starts at zero and is printed in full whatever n says, so a short read shows both
    // in the bracketed count and in the values.
    std::array<float, 24> scf{};
    std::int32_t n = 0, more = 0;
    HXGERA("SHELL SCF", 24, 1, n, scf, more);
    std::ostringstream s;
    s << "SHELL SCF(" << n << ")";
    for (float v : scf) s << ' ' << v;
    out.push_back(s.str());
    return out;
}

// The suite writes the generated results file once, before the first fixture object exists; each
// test then runs its own session on it.
class DefinitionsSession : public model_session::PlateSession {
protected:
    DefinitionsSession() : PlateSession(files(), model_session::kOpenAndTransfer) {}
    static void SetUpTestSuite() { model_session::write_results_file(files(), "plate", plate()); }
};

TEST_F(DefinitionsSession, ShellConstantsAreStoredAndARefusalChangesNothing) {
    // The second command differs from the first in every value, so even a partly stored refusal
    // would show in the settings read back.
    const auto s = run(
        "DEFINE SHELL-FATIGUE-CONSTANTS 25 0.5 12 ZRVC-III 2 2 2 2 2 1.5 1.25\n"
        "DEFINE SHELL-FATIGUE-CONSTANTS 30 0.9 14 NOSUCH 3 3 3 3 3 2 2\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "Default SN curve set to: ZRVC-III"));
    EXPECT_TRUE(has(s.output, "SN curve NOSUCH does not exist."));
    // The refused command is not journalled.
    EXPECT_EQ(commands(s.journal, "DEFINE SHELL-FATIGUE-CONSTANTS"), 1u);
    const auto settings = definition_settings(folder_ / "PLATE.MOD");
    // substr(13) drops "DMP FIL NAME=" or "PEX FIL NAME=", 13 characters each. Both names come
    // from the read-back itself, so the comparison bears on the other eight entries. The 24
    // factors are four groups of six, each 32 followed by the five 2s of the command.
    const std::vector<std::string> expected = {
        "DEFAULT SN CURVE=ZRVC-III",
        "ACCUMULATE FATIGUE RUN=NONE",
        "DMP FIL NAME=" + settings[2].substr(13),
        "PEX FIL NAME=" + settings[3].substr(13),
        "EXCEEDENCE LEVELS=12",
        "FATIGUE LIFE=25",
        "DAMAGE FAILURE CRITERION=0.5",
        "UNIT LEN FACTOR=1.5",
        "STRESS SCALING FACTOR=1.25",
        "SHELL SCF(24) 32 2 2 2 2 2 32 2 2 2 2 2 32 2 2 2 2 2 32 2 2 2 2 2",
    };
    EXPECT_EQ(settings, expected);
}

TEST_F(DefinitionsSession, LongTermListsAreValidatedWithTheirMessages) {
    // Unsorted or repeated input is corrected rather than refused: 6 2 4 becomes 2 4 6, 3 3
    // becomes 3, and 1.0 1.0005 20 keeps only 1.0 and 20.0.
    const auto s = run(
        "DEFINE LONG-TERM-PROBABILITY ON 10 ( ONLY 6 2 4 ) WEIBULL-FIT\n"
        "DEFINE LONG-TERM-PROBABILITY ON 10 ( ONLY 3 3 ) NUMERICAL-FIT\n"
        "DEFINE LONG-TERM-RETURN-PERIOD ON ( ONLY 1.0 1.0005 20 ) NUMERICAL-FIT\n"
        "DEFINE LONG-TERM-STRESS ON ( Sp1 Sxy ) SCF-YES GLOBAL STATIC-NO\n"
        "DEFINE LONG-TERM-STRESS-AMPLITUDE MAX-ALL-WAVE-DIRECTIONS\n"
        "DEFINE WEIBULL-PARAMETERS ON\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "Long Term Probabilities: The probability exponents have been sorted in"));
    EXPECT_TRUE(has(s.output, "Long Term Probabilities: Input probability exponents: 6 2 4"));
    EXPECT_TRUE(has(s.output, "Valid probability exponents: 2 4 6"));
    EXPECT_TRUE(has(s.output, "The probability exponents must be different."));
    // The newline pins the end of the list; without it "3 3" would pass too.
    EXPECT_TRUE(has(s.output, "Valid probability exponents: 3\n"));
    EXPECT_TRUE(has(s.output, "Valid return periods: 1.0 20.0"));
    // The "ON" after LONG-TERM-STRESS keeps the amplitude command out of that count. Both
    // probability commands are expected, as corrected input is still journalled.
    for (const char* command : {"DEFINE LONG-TERM-PROBABILITY", "DEFINE LONG-TERM-RETURN-PERIOD",
                                "DEFINE LONG-TERM-STRESS ON", "DEFINE LONG-TERM-STRESS-AMPLITUDE",
                                "DEFINE WEIBULL-PARAMETERS"})
        EXPECT_EQ(commands(s.journal, command), command == std::string("DEFINE LONG-TERM-PROBABILITY") ? 2u : 1u)
            << command;
}

TEST_F(DefinitionsSession, StaticLoadCaseRefusalsAreJournalled) {
    // Reference 5 is the static case, 1 is a wave case and 99 does not exist, so the second and
    // third commands are refused for different reasons.
    const auto s = run(
        "DEFINE STATIC-LOAD-CASE ON 5 1.0 0.6 1.0\n"
        "DEFINE STATIC-LOAD-CASE ON 1 1.0 0.6 1.0\n"
        "DEFINE STATIC-LOAD-CASE ON 99 1.0 0.6 1.0\n"
        "DEFINE STATIC-LOAD-CASE OFF\n"
        "DEFINE WIDE-BAND-CORRECTION-FACTOR ON\n"
        "DEFINE WIDE-BAND-CORRECTION-FACTOR OFF\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "The result case reference number 1 is\n"));
    EXPECT_TRUE(has(s.output, "not a static load case."));
    EXPECT_TRUE(has(s.output, "not found on the interface file."));
    // Two listings for two refusals, 1 and 99; the accepted command adds none.
    EXPECT_EQ(count_of(s.output, "Reference numbers of static load cases: 5"), 2u);
    // All four commands count, the refused ones included, unlike the refused shell constants.
    EXPECT_EQ(commands(s.journal, "DEFINE STATIC-LOAD-CASE"), 4u);
    EXPECT_EQ(commands(s.journal, "DEFINE WIDE-BAND-CORRECTION-FACTOR"), 2u);
}

TEST_F(DefinitionsSession, ResultsDumpNamesTheFilesAndKeepsTheLargerLevelCount) {
    // The two level counts are 20 and 30, and the single setting must end at 30. The name RES is
    // extended to RESDmp and RESPex.
    const auto s = run("DEFINE FATIGUE-RESULTS-DUMP 'RES' NEW OFF OFF OFF OFF OFF ON 20 ON 30\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    Database db(folder_ / "PLATE.MOD");
    EXPECT_EQ(db.text_setting("DMP FIL NAME"), "RESDmp");
    EXPECT_EQ(db.text_setting("PEX FIL NAME"), "RESPex");
    EXPECT_EQ(db.setting("EXCEEDENCE LEVELS"), 30);
}

TEST_F(DefinitionsSession, JournalReplaysToTheSameSettings) {
    // The session mixes both kinds of refusal: the NOSUCH command is absent from the journal,
    // while the static load case 1 is in it and is refused again on replay.
    const auto first = run(
        "DEFINE SHELL-FATIGUE-CONSTANTS 25 0.5 12 ZRVC-III 2 2 2 2 2 1.5 1.25\n"
        "DEFINE SHELL-FATIGUE-CONSTANTS 30 0.9 14 NOSUCH 3 3 3 3 3 2 2\n"
        "DEFINE LONG-TERM-PROBABILITY ON 10 ( ONLY 6 2 4 ) WEIBULL-FIT\n"
        "DEFINE STATIC-LOAD-CASE ON 1 1.0 0.6 1.0\n"
        "DEFINE FATIGUE-RESULTS-DUMP 'RES' NEW OFF OFF OFF OFF OFF ON 20 ON 30\n");
    ASSERT_EQ(first.exit_status, 0) << first.output;
    const auto again = model_session::folder("replay_of_definitions");
    copy_to(again);
    // The replay starts a NEW model in its own folder and gets nothing but the journal, so the
    // journal has to carry the opening and transfer commands as well.
    const auto replay = model_session::run(again, "PLATE", "NEW", first.journal + "FILE EXIT\n");
    SCOPED_TRACE(replay.output);
    EXPECT_EQ(replay.exit_status, 0);
    EXPECT_EQ(definition_settings(folder_ / "PLATE.MOD"), definition_settings(again / "PLATE.MOD"));
}

}  // namespace
