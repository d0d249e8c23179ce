// fatigue/startup/tests/frame_check_session_test.cpp
//
// The frame code-check commands in line-mode sessions of the whole program with the
// shipped menu file, on a transferred generated plate: the parameter groups of
// FRAME-CHECK DEFINE round-tripped through their settings, refusals leaving every
// setting as it was, DEFINE FATIGUE-CONSTANTS of the built-in dialog, the hooks, and
// DELETE of check results on hand-made runs; each journal replayed on a fresh model.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "plate_session_fixture.hpp"
#include "fatigue/commands/load_case_definitions.hpp"
#include "drawing/model_primitives.hpp"
#include "framecheck/commands/parameter_groups.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using model_session::Database;
using model_session::has;
using model_session::Session;

// Keeps the plate small, two elements each way and eight frequencies, because the runs work on it
// in full. kFatigueRun gives probabilities and statistics to two directions, 0 and 180, so a
// change of the direction count here has to be matched there.
interface::ModelOptions plate() {
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 2;
    o.directions = 2;
    o.frequencies = 8;
    return o;
}

// The static local makes the folder once, on the first call, and every later call returns the same
// path. SetUpTestSuite writes the results file there and the constructor hands the same path to
// the base class, so both must go through this function.
const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("frame_check_files");
    return f;
}

class FrameCheckSession : public model_session::PlateSession {
protected:
    FrameCheckSession() : PlateSession(files(), model_session::kOpenAndTransfer) {}
    // GoogleTest runs this once, before the first fixture object is built. The results file is
    // therefore written a single time and shared by the tests of the suite, which must leave it as
    // it is.
    static void SetUpTestSuite() { model_session::write_results_file(files(), "plate", plate()); }
    void SetUp() override {
        // The base SetUp goes first, and the menu file is then put into folder_, where the
        // /MENUFILE option names it without a path. Without overwrite_existing, copy_file reports
        // an error when the target is already there.
        PlateSession::SetUp();
        std::filesystem::copy_file(TARVIK_MENU_FILE, folder_ / "tarvik.mnu",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // Puts opening_ before the given commands and the exit after them, so the commands must end
    // with a newline or the last one would run into FILE EXIT. Each call starts PLATE as NEW in
    // the same folder_: a test that calls this more than once has to read PLATE.MOD before the
    // next call. The bind hook lets a test replace registered routines for one session.
    Session session(const std::string& commands, const std::function<void()>& bind = {}) {
        return model_session::run(folder_, "PLATE", "NEW", opening_ + commands + "FILE EXIT\n", bind,
                                  {"/MENUFILE=tarvik.mnu"});
    }
};

// The journal's commands, continuation lines joined.
std::vector<std::string> journal_commands(const std::string& journal) {
    // Builds one string for each command, so that comparisons do not depend on where the journal
    // breaks its lines.
    std::vector<std::string> out;
    std::istringstream in(journal);
    for (std::string line; std::getline(in, line);) {
        // Blank lines and lines starting with % are dropped before the continuation test, so one
        // standing between a command and its continuation does not break the join.
        if (line.empty() || line[0] == '%') continue;
        // Four leading blanks mark a continuation. The check for an empty list protects back(): an
        // indented line before any command is kept as an entry of its own.
        if (line.starts_with("    ") && !out.empty()) {
            // The indent is replaced by a single blank: "RUN X" followed by "    YES ALL" becomes
            // "RUN X YES ALL".
            out.back() += " " + line.substr(line.find_first_not_of(' '));
            continue;
        }
        out.push_back(line);
    }
    return out;
}

// Counts by prefix from the first character of the command. Asking for "DEFINE FATIGUE-CONSTANTS"
// therefore does not count "FRAME-CHECK DEFINE FATIGUE-CONSTANTS", which lets a test tell the
// built-in dialog from the frame-check one.
std::size_t journalled(const std::string& journal, std::string_view start) {
    std::size_t n = 0;
    for (const std::string& c : journal_commands(journal)) n += c.starts_with(start) ? 1 : 0;
    return n;
}

// Every setting that the parameter groups write, as text, read from the model file.
std::vector<std::string> parameter_settings(const std::filesystem::path& file) {
    // The HX calls below name no database, so db has to be open before them and stay open until
    // the function returns, even though only the text lambda refers to it.
    Database db(file);
    std::vector<std::string> out;
    // A setting that was never stored is written as "=absent", which keeps it apart from a stored
    // zero. The stream prints six significant digits, so the float nearest to 0.8 reads "0.8" and
    // expected values can be written as short decimals.
    auto real = [](std::string_view key) {
        if (!HXEXIS("RC", key)) return std::string(key) + "=absent";
        float v = 0;
        HXGERC(key, v);
        std::ostringstream s;
        s << key << "=" << v;
        return s.str();
    };
    auto integer = [](std::string_view key) {
        if (!HXEXIS("IC", key)) return std::string(key) + "=absent";
        std::int32_t v = 0;
        HXGEIC(key, v);
        return std::string(key) + "=" + std::to_string(v);
    };
    // The text is taken as stored, leading blanks included, so a right-adjusted name shows its
    // padding and an expected value must repeat it.
    auto text = [&db](std::string_view key) {
        if (!HXEXIS("TC", key)) return std::string(key) + "=absent";
        return std::string(key) + "=" + db.text_setting(key);
    };
    // Arrays are written as the key, the count in brackets and the values, for example "MINIMUM
    // SCF(3) 2.1 2.2 2.3". The count is the one the call leaves in n, so a wrong length fails a
    // comparison as well as a wrong value. The buffer holds 60 values, well above the longest
    // array expected here, which has 23.
    auto reals = [](std::string_view key) {
        std::vector<float> v(60, 0.0f);
        std::int32_t n = 60, more = 0;
        HXGERA(key, 60, 1, n, v, more);
        std::ostringstream s;
        s << key << "(" << n << ")";
        for (std::int32_t i = 0; i < n; ++i) s << ' ' << v[static_cast<std::size_t>(i)];
        return s.str();
    };
    // A key has to stand in the list of the type it is stored under, since each lambda asks only
    // for its own type. A setting left out of all the lists is invisible to the replay
    // comparisons, so a new setting of a parameter group needs an entry here.
    for (const char* k : {"MATERIAL FACTOR", "GRAVITY", "BRACE TOLERANCE", "FREE CAN LENGTH", "MERGE FRACTION",
                          "INNER THK TP", "CONE FAB TOLER", "UNIT LEN FACTOR", "REF EMOD KSI", "FATIGUE LIFE",
                          "FATIGUE EXPOSURE", "DEFAULT FATIGUE SF", "GLOBAL FPD", "GLOBAL FAB TOL", "FAT SPLASH UP",
                          "FAT SPLASH LOW", "MARSHALL FACTOR", "SHORT CHORD FIXITY PARAMETER", "MIN BUTT CN SCF",
                          "ACTIVE BRACE FOOT", "FORCE RATIO LIMIT", "MOMENT RATIO LIMIT", "WALL THK TP N004",
                          "UB FACTOR ISO", "CCLIM ONE", "CCLIM TWO", "CCLIM THREE", "CCLIM FOUR", "CCLIM FIVE",
                          "CCLIM EIGHT", "CCLINE WIDTH", "JOINT REAC PHASE", "MEMBER RED TARGET"})
        out.push_back(real(k));
    for (const char* k : {"CRITICAL JOINT", "GROUTED JOINT", "CALC HYDRO METHOD", "INCL VMIS CHECK", "SECT CAPA CHECK",
                          "STABIL CAP CHECK", "ELAST CAPA ONLY", "BEAM SPLIT STUCT", "BEAM SPLIT SECTION",
                          "LRFD USE FC", "LRFD SCT H2", "API RP2A VERSION", "AISC VERSION", "N004 VERSION",
                          "EXTREME FIBRE", "LOAD NAME CONV", "NAMED SET READ", "SECTION OVERWRITE",
                          "GEOMETRY VALIDITY", "JOINT TYPE VER", "CONCEPT READ", "NEAR CHORD", "POSITION BOTHSIDE",
                          "ECCENTRICITY USED", "GLOBAL FAB TOL OPT", "BUTTWELD CONE SCF EQN",
                          "SHORT CHORD FIXITY OPTION", "PARAM SCF LIMITS", "RING STIFF EFF", "RNG STIFF PAR",
                          "UNSTIFF SADDLE", "SADDLE CROWN MAX", "SCF CHORD BRACE", "SCF INFLUENCE METHOD",
                          "ABS SCFs INFLUENCE METHOD", "LIMIT FORCE AND MOMENT RATIOS", "SN THICKNESS EFFECT",
                          "DAMAGE FACTORS OPTION", "AISC USE F12_1", "AISC USE G", "AISC USE LOCALMOM",
                          "N004 GROUTED JOINT", "N004 USE LOCALMOM", "N004 USE CONEFORCE", "ISO XJOINT OMAE",
                          "ISO CRITICAL JOINT", "ISO USE LOCALMOM", "STRESS TABLE PHA", "STRESS TABLE COM",
                          "STRESS TBL FORMAT", "TENSION LABEL", "LOADCASE NAME", "LABEL ALIGNMENT", "COLOR CODING",
                          "COLCOD NOFLEV", "COLCOD VALUE", "COLCOD LEGEND", "PRINT ALTERNATIVE", "PUNCH CHK DATA",
                          "RESULT MEMB PRES", "RESULT PRINT SUM", "RESULT ELEMENT PRINT", "RESULT CND PRINT",
                          "RESULT DISPL PRES", "SUPPORT REACTION PRINT", "RESULT SUM OPTION", "RESULT FORCE COMP",
                          "RESULT FORCE SEARCH", "FORCE TABLE PHA", "DIAGRAM SPLIT", "REACTION SUM OPTION",
                          "REACTION FORCE COMP", "REACTION FORCE SEARCH", "REACTION TABLE PHA", "MEMBER REDESIGN",
                          "MEMBER RED STYP", "MEMBER RED RESTORE", "MEMBER RED OPTIMIZE", "MEMBER RED ANTSEC"})
        out.push_back(integer(k));
    for (const char* k : {"MIN. GAP CONTROL", "DEFAULT SN CURVE", "ACCUMULATE FATIGUE RUN",
                          "WIDE BAND CORRECTION FACTOR", "COLOR ONE", "COLOR FOUR", "COLOR FIVE", "COLOR NINE"})
        out.push_back(text(k));
    for (const char* k : {"PHASE ANGLES", "BENDING SCF FAC", "MINIMUM SCF", "GLOBAL SCF", "MIN SCF SEPARATE",
                          "LRFD RES FACTORS", "AISC 2010 FACTORS", "ISO RES FACTORS"})
        out.push_back(reals(k));
    // The entries follow the fixed order of the lists, not the order of storage, so the results
    // for two models can be compared directly as vectors.
    return out;
}

// The key must be followed by "=" or "(", the two forms that parameter_settings writes. Otherwise
// "GLOBAL FAB TOL" could pick up the entry of "GLOBAL FAB TOL OPT".
std::string value_of(const std::vector<std::string>& settings, std::string_view key) {
    for (const std::string& s : settings)
        if (s.starts_with(std::string(key) + "=") || s.starts_with(std::string(key) + "(")) return s;
    // This text never equals an expected entry, so a misspelt or unlisted key fails the test and
    // shows its name in the message.
    return "missing " + std::string(key);
}

// Every group with a value of its own for every field: the command (without the
// leading words) and the values typed.
struct Group {
    // The name without "FRAME-CHECK DEFINE "; the test adds those words both when it types the
    // command and when it looks it up in the journal.
    const char* command;
    // The answers in the order in which the dialog asks for them, so the sequence carries meaning
    // and none may be left out.
    const char* values;
};
// GENERAL-PARAMETERS is typed separately by the test that uses this table, because its journal
// line is not compared with a second one. Values that differ between neighbouring fields, such as
// 0.51 to 0.73 for the resistance factors, make a swap of two fields visible in the stored
// settings.
const std::vector<Group>& groups() {
    static const std::vector<Group> g = {
        {"JOINT-PARAMETERS", "1.0 2.0 3.0 4.0 5.0 6.0 AUTO CRITICAL DOUBLE-SKIN 7.0"},
        {"CHORD-PARAMETERS", "0.01"},
        {"MEMBER-PARAMETERS", "1.5 29000.0 200000.0 B OFF SHEAR AUTO ON"},
        {"BEAM-SPLIT", "CAN-REINFORCED PIPE-ONLY"},
        {"LRFD-CHECK-OPTIONS", "CRITICAL INCLUDE"},
        {"DESIGN-CODE-VERSIONS", "2007 1999 2013"},
        {"EXTREME-FIBRE", "ON"},
        {"PARAMETRIC-SCF-LIMITS", "LIMITS NEGLECT LIMITS 0.5 OVERRULE OFF OFF 1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8 B ON "
                                  "LIMITS 0.7 0.9"},
        {"SN-THICKNESS-EFFECT", "OPTIONAL"},
        {"LOAD-NAME-CONVENTION", "RESULT-CASE-NAME"},
        {"NAMED-SET-READING", "ELEMENTS-ONLY"},
        {"SECTION-OVERWRITE", "ON"},
        {"GEOMETRY-VALIDITY", "ON"},
        {"JOINT-TYPE-VERIFICATION", "ON"},
        {"CONCEPT-READING", "ON"},
        {"NEAR-CHORD", "ON"},
        {"POSITIONS-BOTH-SIDES", "ON"},
        {"ECCENTRICITY", "OFF"},
        {"FATIGUE-CONSTANTS", "25.0 0.8 ZRVC-I NONE 1.1 0.2 0.3 MANUAL NORSOK-N004-1998 5.0 -5.0 0.7 0.4 LOCAL 1.1 1.2 "
                              "2.1 2.2 2.3 1.9 1.3 1.4 1.5"},
        {"DAMAGE-FACTORS", "ON"},
        {"WIDE-BAND-CORRECTION", "ON"},
        {"LRFD-RESISTANCE-FACTORS", "0.51 0.52 0.53 0.54 0.55 0.56 0.57 0.58 0.59 0.6 0.61 0.62 0.63 0.64 0.65 0.66 "
                                    "0.67 0.68 0.69 0.7 0.71 0.72 0.73"},
        {"AISC-2010-FACTORS", "1.61 1.62 1.63 1.64 1.65 0.91 0.92 0.93 0.94 0.95 NO INCLUDE OFF"},
        {"NORSOK-N004-OPTIONS", "DOUBLE-SKIN 0.03 OFF OFF"},
        {"ISO-19902-FACTORS", "1.01 1.02 1.03 1.04 1.05 1.06 1.07 1.08 1.09 1.1 1.11 1.12 1.13 1.14 1.15 1.16 OMAE "
                              "CRITICAL 1.05 OFF"},
        {"STRESS-TABLE", "ALL MAXTENSION OPTIONAL"},
        {"COLOUR-CODING", "ON SPLIT ON ON GREEN 100.0 RED 80.0 YELLOW 80.0 BLUE 50.0 NONE NONE NONE NONE WHITE 5 2.0 ON "
                          "UPPER-LEFT"},
        {"PRINT-OPTIONS", "ON BRIEF"},
        {"RESULT-PRINT", "SELECTED ALL-POSITIONS ON ON MAXCOMP 45.0 JOINTWISE"},
        {"REDESIGN-OPTIONS", "ON ON OFF ON 0.9"},
        {"MEMBER-FORCE-RESULTS", "EACH-LOAD-CASE QZ MAX-AND-MIN ALL 3"},
        {"REACTION-RESULTS", "ON FZ MINIMUM ALL"},
    };
    return g;
}

// The angles typed for GENERAL-PARAMETERS are out of order and nearly repeated on purpose. 30, 0,
// 15, 15.005 and 345 degrees come back as four sorted values in radians, 0, 0.261799, 0.523599 and
// 6.02139: 15.005 is merged with 15. The tolerance of 20 degrees is likewise stored as 0.349066.
TEST_F(FrameCheckSession, EveryGroupShowsWhatItsAcceptStoredAndTheJournalReplaysIt) {
    // Each group: accepted with chosen values, then opened again and accepted with
    // the values its update put (";" takes them all).
    std::string input = "FRAME-CHECK DEFINE GENERAL-PARAMETERS 1.2 9.7 20 ( ONLY 30 0 15 15.005 345 )\n";
    // Both commands of a group stand next to each other, so the second opens the dialog on what
    // the first has just stored, before another group can change it.
    for (const Group& g : groups())
        input += std::string("FRAME-CHECK DEFINE ") + g.command + " " + g.values + "\nFRAME-CHECK DEFINE " +
                 g.command + " ;\n";
    const Session s = session(input);
    ASSERT_EQ(s.exit_status, 0) << s.output;
    const auto commands = journal_commands(s.journal);
    for (const Group& g : groups()) {
        const std::string start = std::string("FRAME-CHECK DEFINE ") + g.command + " ";
        std::vector<std::string> mine;
        for (const auto& c : commands)
            if (c.starts_with(start)) mine.push_back(c);
        // Must stop the test on failure, because the next check indexes mine[1]. A count of one
        // would mean that one of the two commands was refused.
        ASSERT_EQ(mine.size(), 2u) << g.command << "\n" << s.journal;
        // The first line holds typed values and the second holds those the dialog put up itself,
        // so they agree only if each field is read back from where it was stored.
        EXPECT_EQ(mine[1], mine[0]) << "update does not show what accept stored";
    }
    const auto settings = parameter_settings(folder_ / "PLATE.MOD");
    // The journal comparison cannot see a field that is written to and read from the same wrong
    // setting, so the stored values are also spelled out here. For COLOUR-CODING, levels five to
    // eight are NONE and take no typed limit; the limits stored for five and eight repeat the last
    // one given, 50. Levels two and three both have 80, so equal neighbouring limits are accepted.
    const std::vector<std::string> expected = {
        "BRACE TOLERANCE=0.349066", "PHASE ANGLES(4) 0 0.261799 0.523599 6.02139",
        "MIN. GAP CONTROL=AUTO", "CRITICAL JOINT=1", "GROUTED JOINT=2", "INNER THK TP=7",
        "INCL VMIS CHECK=1", "SECT CAPA CHECK=2", "STABIL CAP CHECK=2", "ELAST CAPA ONLY=1", "BEAM SPLIT STUCT=1",
        "BEAM SPLIT SECTION=1", "API RP2A VERSION=1", "AISC VERSION=0", "N004 VERSION=1", "LOAD NAME CONV=2",
        "NAMED SET READ=2", "SECTION OVERWRITE=1", "ECCENTRICITY USED=0",
        "FATIGUE LIFE=25", "FATIGUE EXPOSURE=0.8", "DEFAULT SN CURVE=ZRVC-I", "ACCUMULATE FATIGUE RUN=NONE",
        "GLOBAL FAB TOL OPT=4", "BUTTWELD CONE SCF EQN=2", "SHORT CHORD FIXITY OPTION=1", "FAT SPLASH LOW=-5",
        "BENDING SCF FAC(2) 1.1 1.2", "MINIMUM SCF(3) 2.1 2.2 2.3", "MIN BUTT CN SCF=1.9", "GLOBAL SCF(3) 1.3 1.4 1.5",
        "PARAM SCF LIMITS=1", "RING STIFF EFF=2", "UNSTIFF SADDLE=1", "SCF INFLUENCE METHOD=1",
        "LIMIT FORCE AND MOMENT RATIOS=1", "FORCE RATIO LIMIT=0.7", "MOMENT RATIO LIMIT=0.9",
        "MIN SCF SEPARATE(8) 1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8", "SN THICKNESS EFFECT=1", "DAMAGE FACTORS OPTION=1",
        "WIDE BAND CORRECTION FACTOR=ON",
        "LRFD RES FACTORS(23) 0.51 0.52 0.53 0.54 0.55 0.56 0.57 0.58 0.59 0.6 0.61 0.62 0.63 0.64 0.65 0.66 0.67 "
        "0.68 0.69 0.7 0.71 0.72 0.73",
        "AISC 2010 FACTORS(10) 1.61 1.62 1.63 1.64 1.65 0.91 0.92 0.93 0.94 0.95", "AISC USE F12_1=1",
        "AISC USE G=1", "AISC USE LOCALMOM=1", "N004 GROUTED JOINT=2", "N004 USE CONEFORCE=1",
        "ISO RES FACTORS(16) 1.01 1.02 1.03 1.04 1.05 1.06 1.07 1.08 1.09 1.1 1.11 1.12 1.13 1.14 1.15 1.16",
        "ISO XJOINT OMAE=1", "ISO CRITICAL JOINT=1", "UB FACTOR ISO=1.05", "STRESS TABLE PHA=1",
        "STRESS TABLE COM=3", "STRESS TBL FORMAT=1", "LOADCASE NAME=2", "LABEL ALIGNMENT=1", "COLOR ONE=GREEN",
        "CCLIM ONE=100", "CCLIM TWO=80", "CCLIM FOUR=50", "COLOR FIVE=NONE", "CCLIM FIVE=50", "CCLIM EIGHT=50",
        "COLOR NINE=WHITE", "COLCOD NOFLEV=5", "COLCOD LEGEND=1", "PUNCH CHK DATA=1", "RESULT PRINT SUM=1",
        "RESULT DISPL PRES=1", "JOINT REAC PHASE=45", "SUPPORT REACTION PRINT=1", "MEMBER RED RESTORE=1",
        "MEMBER RED TARGET=0.9", "RESULT SUM OPTION=1", "RESULT FORCE COMP=3", "RESULT FORCE SEARCH=4",
        "DIAGRAM SPLIT=3", "REACTION FORCE COMP=3", "REACTION FORCE SEARCH=2", "REACTION TABLE PHA=1"};
    for (const std::string& e : expected) {
        // Cuts at whichever sign comes first, so the same line serves single values and arrays:
        // "GLOBAL SCF(3) 1.3 1.4 1.5" gives the key "GLOBAL SCF".
        const std::string key = e.substr(0, e.find_first_of("=("));
        EXPECT_EQ(value_of(settings, key), e);
    }
    // The journal on a fresh model gives the same settings.
    const auto again = model_session::folder("replay_of_frame_check_groups");
    copy_to(again);
    std::filesystem::copy_file(TARVIK_MENU_FILE, again / "tarvik.mnu", std::filesystem::copy_options::overwrite_existing);
    // The journal is sent without opening_, so it must itself hold the commands that open the
    // model and transfer the plate. Only the exit is added.
    const Session replay = model_session::run(again, "PLATE", "NEW", s.journal + "FILE EXIT\n", {},
                                              {"/MENUFILE=tarvik.mnu"});
    ASSERT_EQ(replay.exit_status, 0) << replay.output;
    // Compares the whole list, absent entries included, so a setting that the replay stores in
    // addition fails just as a lost one does.
    EXPECT_EQ(parameter_settings(again / "PLATE.MOD"), settings);
}

// Creates the run R1 that other commands refer to. The wave data and the element selection come
// before RUN, which works on them, and the two probabilities add up to 1.
const char kFatigueRun[] =
    "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\n"
    "ASSIGN WAVE-DIRECTION-PROBABILITY 180 0.5\n"
    "ASSIGN WAVE-STATISTICS 0 ZRV-NA\n"
    "ASSIGN WAVE-STATISTICS 180 ZRV-NA\n"
    "SELECT ELEMENTS INCLUDE ALL\n"
    "RUN FATIGUE-CHECK R1 'first run' ELEMENT-FATIGUE-CHECK YES ALL\n";

// The state that later commands are measured against: tests look for these values to see whether a
// command has overwritten them.
const char kConstants[] =
    "FRAME-CHECK DEFINE FATIGUE-CONSTANTS 25.0 0.8 ZRVC-I NONE 1.1 0.2 0.3 MANUAL NORSOK-N004-1998 5.0 -5.0 0.7 "
    "0.4 LOCAL 1.1 1.2 2.1 2.2 2.3 1.9 1.3 1.4 1.5\n";

TEST_F(FrameCheckSession, RefusalsChangeNothingAndTheJournalReplaysToTheSameSettings) {
    // Each FATIGUE-CONSTANTS entry has one wrong name, while nearly all its other values differ
    // from kConstants, such as a life of 30 against 25. If a refused command stored even part of
    // its fields, the settings would show it.
    const std::string refused[] = {
        // The accumulate run names no run; the S-N curve does not exist.
        "FRAME-CHECK DEFINE FATIGUE-CONSTANTS 30.0 0.5 ZRVC-I NOSUCH 1.2 0.3 0.4 0.10TS GLOBAL-AXIAL-SCF 6.0 -6.0 0.9 "
        "0.5 GLOBAL 1.0 1.0 2.5 2.5 2.5 1.0 1.0 1.0 1.0\n",
        "FRAME-CHECK DEFINE FATIGUE-CONSTANTS 30.0 0.5 NOSUCH NONE 1.2 0.3 0.4 0.10TS GLOBAL-AXIAL-SCF 6.0 -6.0 0.9 "
        "0.5 GLOBAL 1.0 1.0 2.5 2.5 2.5 1.0 1.0 1.0 1.0\n",
        // Colour limits that rise at level 2.
        "FRAME-CHECK DEFINE COLOUR-CODING ON ON ON ON RED 100.0 GREEN 120.0 NONE NONE NONE NONE NONE NONE ' ' 3 1.0 "
        "ON LOWER-LEFT\n",
        // A candidate section of a model without a section table.
        "FRAME-CHECK DEFINE REDESIGN-SECTIONS ( ONLY NOSUCH )\n",
    };
    // The run has to come first, since the last command of the input names R1 and would otherwise
    // be refused like the one naming NOSUCH.
    std::string input = std::string(kFatigueRun) + kConstants;
    for (const std::string& r : refused) input += r;
    // The existing fatigue run, typed left-adjusted, is stored right-adjusted.
    input += "FRAME-CHECK DEFINE FATIGUE-CONSTANTS 25.0 0.8 ZRVC-I R1 1.1 0.2 0.3 MANUAL NORSOK-N004-1998 5.0 -5.0 0.7 "
             "0.4 LOCAL 1.1 1.2 2.1 2.2 2.3 1.9 1.3 1.4 1.5\n";
    const Session s = session(input);
    // A refusal does not end the session: the commands after it still run and the exit status
    // stays 0.
    ASSERT_EQ(s.exit_status, 0) << s.output;
    EXPECT_TRUE(has(s.output, "total accumulated fatigue, does not")) << s.output;
    EXPECT_TRUE(has(s.output, "SN curve NOSUCH does not exist."));
    EXPECT_TRUE(has(s.output, "Limit values must be in descending order"));
    // The blanks before NOSUCH belong to the message and have to match exactly.
    EXPECT_TRUE(has(s.output, "Section   NOSUCH does not exist. (the model holds no section table)"));
    // Four such commands are typed, and the two accepted ones remain: kConstants and the one
    // naming R1. A refused command in the journal would be refused again on replay.
    EXPECT_EQ(journalled(s.journal, "FRAME-CHECK DEFINE FATIGUE-CONSTANTS"), 2u);
    EXPECT_EQ(journalled(s.journal, "FRAME-CHECK DEFINE COLOUR-CODING"), 0u);
    EXPECT_EQ(journalled(s.journal, "FRAME-CHECK DEFINE REDESIGN-SECTIONS"), 0u);
    const auto settings = parameter_settings(folder_ / "PLATE.MOD");
    // What the accepted commands stored, and nothing of the refused ones.
    for (const char* e : {"FATIGUE LIFE=25", "GLOBAL FAB TOL OPT=4", "DEFAULT SN CURVE=ZRVC-I",
                          "ACCUMULATE FATIGUE RUN=      R1", "CCLIM ONE=absent", "CCLIM TWO=absent",
                          "COLOR CODING=absent", "MEMBER RED ANTSEC=absent"}) {
        // Cutting at "=" is enough here, because none of these entries is an array. The colour
        // entries expect "absent" since no accepted command of this session sets them; even the
        // valid limit of level one, 100, must not be stored when level two is refused.
        const std::string key = std::string(e).substr(0, std::string(e).find('='));
        EXPECT_EQ(value_of(settings, key), e);
    }
    const auto again = model_session::folder("replay_of_frame_check_refusals");
    copy_to(again);
    std::filesystem::copy_file(TARVIK_MENU_FILE, again / "tarvik.mnu", std::filesystem::copy_options::overwrite_existing);
    const Session replay = model_session::run(again, "PLATE", "NEW", s.journal + "FILE EXIT\n", {},
                                              {"/MENUFILE=tarvik.mnu"});
    ASSERT_EQ(replay.exit_status, 0) << replay.output;
    EXPECT_EQ(parameter_settings(again / "PLATE.MOD"), settings);
}

TEST_F(FrameCheckSession, TheBuiltInFatigueConstantsDialogStoresItsFieldsAndLeavesTheOthers) {
    // The frame-check dialog runs first, so every field already holds a known value when the
    // built-in dialog stores its own smaller set.
    const Session s = session(std::string(kConstants) +
                              "DEFINE FATIGUE-CONSTANTS ZRVC-I 0.6 30.0 0.5 1.2 0.1 1.0 NONE 12 2.4 2.5 2.6 1.6 1.7 "
                              "1.8 0.9 0.95\n");
    ASSERT_EQ(s.exit_status, 0) << s.output;
    EXPECT_EQ(journalled(s.journal, "DEFINE FATIGUE-CONSTANTS"), 1u);
    EXPECT_TRUE(has(s.output, "FATIGUE CONSTANTS DEFINED."));
    const auto settings = parameter_settings(folder_ / "PLATE.MOD");
    // The first entries must have changed, for example the life from 25 to 30 and the bending
    // factors from 1.1 1.2 to 0.9 0.95. The rest still carry what kConstants stored, which shows
    // that the built-in dialog does not reset them.
    for (const char* e : {"MARSHALL FACTOR=0.6", "FATIGUE LIFE=30", "FATIGUE EXPOSURE=0.5", "DEFAULT FATIGUE SF=1.2",
                          "GLOBAL FPD=0.1", "ACCUMULATE FATIGUE RUN=NONE", "MINIMUM SCF(3) 2.4 2.5 2.6",
                          "GLOBAL SCF(3) 1.6 1.7 1.8", "BENDING SCF FAC(2) 0.9 0.95",
                          // The fields the built-in dialog lacks keep the earlier values.
                          "DEFAULT SN CURVE=ZRVC-I", "GLOBAL FAB TOL=0.3", "GLOBAL FAB TOL OPT=4",
                          "BUTTWELD CONE SCF EQN=2", "FAT SPLASH UP=5", "SHORT CHORD FIXITY OPTION=1",
                          "MIN BUTT CN SCF=1.9"}) {
        const std::string key = std::string(e).substr(0, std::string(e).find_first_of("=("));
        EXPECT_EQ(value_of(settings, key), e);
    }
}

TEST_F(FrameCheckSession, TheHandedOnDialogsTheUnitsReportAndTheLabelMode) {
    std::vector<std::string> handed;
    std::vector<std::int32_t> modes;
    // The same four commands are run in three sessions that differ only in their bound routines,
    // so a difference in output or journal comes from the binding.
    const char kCommands[] =
        "FRAME-CHECK DEFINE FATIGUE-DAMAGE-TO-FILE OFF\n"
        "FRAME-CHECK DEFINE UNITS M KN C\n"
        "FRAME-CHECK DEFINE COLOUR-CODING OFF OFF ON ON RED 10.0 NONE NONE NONE NONE NONE NONE NONE ' ' 1 1.0 OFF "
        "LOWER-LEFT\n"
        "FRAME-CHECK DEFINE FATIGUE-STRESS-TIME-SERIES OFF\n";
    // As registered: the damage-file texts reach the time-history check's dialog
    // routine; the stored label alignment sets the drawing library's label mode.
    // The registered setter is wrapped to see the label mode it leaves.
    std::vector<std::int32_t> label_modes;
    const Session registered = session(kCommands, [&] {
        // The registered setter has to be fetched before the wrapper is bound in its place.
        framecheck_commands::LabelModeSetter as_registered = framecheck_commands::label_mode_setter();
        ASSERT_TRUE(as_registered);
        // as_registered is captured by value, because the local variable is gone once the bind
        // hook returns, while the wrapper is called later during the session. label_modes outlives
        // the session and can be captured by reference.
        framecheck_commands::bind_label_mode_setter([&label_modes, as_registered](std::int32_t mode) {
            as_registered(mode);
            // Records the mode held by the drawing library after the call, not the argument, so
            // the check fails if the registered setter does not pass the mode on.
            label_modes.push_back(drawing::primitive_state().label_mode);
        });
    });
    ASSERT_EQ(registered.exit_status, 0) << registered.output;
    EXPECT_EQ(journalled(registered.journal, "FRAME-CHECK DEFINE FATIGUE-DAMAGE-TO-FILE OFF"), 1u);
    EXPECT_TRUE(has(registered.output, "Length unit      :  M"));
    EXPECT_TRUE(has(registered.output, "Callback to S/R FCSDEF is not implemented. Action code : Def+Uni+Acc"));
    // UNITS only reports and calls back, and it leaves no journal line, so a replay does not
    // repeat it.
    EXPECT_EQ(journalled(registered.journal, "FRAME-CHECK DEFINE UNITS"), 0u);
    EXPECT_FALSE(has(registered.output, "The label alignment takes effect"));
    // The vector comparison also fixes the number of calls: one for the whole session, with mode
    // 1.
    EXPECT_EQ(label_modes, (std::vector<std::int32_t>{1}));
    EXPECT_EQ(journalled(registered.journal, "FRAME-CHECK DEFINE COLOUR-CODING"), 1u);
    EXPECT_EQ(journalled(registered.journal, "FRAME-CHECK DEFINE FATIGUE-STRESS-TIME-SERIES OFF"), 1u);
    EXPECT_EQ(value_of(parameter_settings(folder_ / "PLATE.MOD"), "LABEL ALIGNMENT"), "LABEL ALIGNMENT=1");
    // Without the damage-file routine the texts are refused; without the label-mode
    // setter the alignment is stored with its note and the label mode stays.
    const Session unbound = session(kCommands, [] {
        // Binding an empty function stands for a routine that is not there. The two cases end
        // differently: the damage-file command is refused and not journalled, while the colour
        // command still stores its alignment and only adds a note.
        fatigue_commands::bind_damage_to_file({});
        framecheck_commands::bind_label_mode_setter({});
    });
    ASSERT_EQ(unbound.exit_status, 0) << unbound.output;
    EXPECT_TRUE(has(unbound.output, "The label alignment takes effect when the drawing displays are available."));
    EXPECT_EQ(value_of(parameter_settings(folder_ / "PLATE.MOD"), "LABEL ALIGNMENT"), "LABEL ALIGNMENT=1");
    EXPECT_TRUE(has(unbound.output, "DEFINE FATIGUE-DAMAGE-TO-FILE is not available in this version."));
    EXPECT_EQ(journalled(unbound.journal, "FRAME-CHECK DEFINE FATIGUE-DAMAGE-TO-FILE"), 0u);
    // Bound: both reach their routines.
    const Session bound = session(kCommands, [&] {
        // The action text is copied into a string, since the view need not stay valid after the
        // call. Setting status to 0 reports success, so the dialog goes on from update to accept.
        fatigue_commands::bind_damage_to_file([&](std::string_view action, std::int32_t& status) {
            handed.emplace_back(action);
            status = 0;
        });
        framecheck_commands::bind_label_mode_setter([&](std::int32_t mode) { modes.push_back(mode); });
    });
    ASSERT_EQ(bound.exit_status, 0) << bound.output;
    // The order matters: the update call comes before the accept call, and each is made once.
    EXPECT_EQ(handed, (std::vector<std::string>{"Def+THD+Upd", "Def+THD+Acc"}));
    EXPECT_EQ(modes, (std::vector<std::int32_t>{1}));
    EXPECT_FALSE(has(bound.output, "The label alignment takes effect"));
}

TEST_F(FrameCheckSession, DeletingTheResultsOfAFatigueRunRemovesEveryTraceAndReplays) {
    // Gives the baseline: the same run removed by DELETE RUN. Both sessions start with
    // kFatigueRun, so its wave assignments and selection are present in both and only the way of
    // deleting differs.
    const Session before = session(kFatigueRun + std::string("DELETE RUN ( R1 )\n"));
    ASSERT_EQ(before.exit_status, 0) << before.output;
    const auto empty = model_session::run_traces(folder_ / "PLATE.MOD");
    std::string current;
    {
        Database db(folder_ / "PLATE.MOD");
        current = db.text_setting("RUN NAME");
    }
    // The ";" takes the run that the dialog offers, yet the journal must name R1 outright, so that
    // a replay does not depend on what is offered then.
    const Session s = session(kFatigueRun + std::string("FRAME-CHECK DELETE FATIGUE-CHECK-RESULTS ;\n"));
    ASSERT_EQ(s.exit_status, 0) << s.output;
    EXPECT_EQ(journalled(s.journal, "FRAME-CHECK DELETE FATIGUE-CHECK-RESULTS R1"), 1u) << s.journal;
    const auto after = model_session::run_traces(folder_ / "PLATE.MOD");
    EXPECT_EQ(after.runs, empty.runs);
    EXPECT_EQ(after.uses, empty.uses);
    EXPECT_EQ(after.r1_sets, empty.r1_sets);
    {
        Database db(folder_ / "PLATE.MOD");
        // The current run name must end up as DELETE RUN leaves it, so the deletion may not leave
        // R1 behind as the current run.
        EXPECT_EQ(db.text_setting("RUN NAME"), current);
    }
    // A second deletion finds no run; the journal replays.
    const auto again = model_session::folder("replay_of_frame_check_deletion");
    copy_to(again);
    std::filesystem::copy_file(TARVIK_MENU_FILE, again / "tarvik.mnu", std::filesystem::copy_options::overwrite_existing);
    // The journal holds both the run and its deletion, so the fresh model has to create R1 and
    // remove it again to reach the baseline counts.
    const Session replay = model_session::run(again, "PLATE", "NEW", s.journal + "FILE EXIT\n", {},
                                              {"/MENUFILE=tarvik.mnu"});
    ASSERT_EQ(replay.exit_status, 0) << replay.output;
    const auto replayed = model_session::run_traces(again / "PLATE.MOD");
    EXPECT_EQ(replayed.runs, empty.runs);
    EXPECT_EQ(replayed.uses, empty.uses);
}

}  // namespace
