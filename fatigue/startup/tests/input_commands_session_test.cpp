// fatigue/startup/tests/input_commands_session_test.cpp
//
// Sessions of the whole program on a transferred generated plate of six 4-node
// shells (elements 5001 to 5006): SELECT ELEMENTS and SELECT SET ELEMENTS with
// their options and modes, ASSIGN K-FACTORS, ASSIGN STRESS-TYPE-K-FACTORS, ASSIGN
// SN-CURVE and CREATE FATIGUE-CHECK-POINTS ELEMENT-CHECK, with the model database
// read back, and the journal of such a session replayed on a fresh model.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "fatigue/commands/list_fills.hpp"
#include "plate_session_fixture.hpp"
#include "platform/sys/system.hpp"
#include "services/utility/text_trim.hpp"
#include "toolkit/core/callbacks.hpp"

namespace {

using model_session::Database;
using model_session::has;

interface::ModelOptions plate() {
    interface::ModelOptions o;
    o.nx = 3;
    o.ny = 2;
    o.directions = 2;
    o.frequencies = 2;
    return o;
}

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("input_commands_files");
    return f;
}

using model_session::lines_with;

class InputCommandsSession : public model_session::PlateSession {
protected:
    InputCommandsSession() : PlateSession(files(), model_session::kOpenAndTransfer) {}
    // The results file is written once per test program, before its first session.
    static void SetUpTestSuite() {
        if (std::filesystem::exists(files() / "plate.BXN")) return;
        model_session::write_results_file(files(), "plate", plate());
        interface::ModelOptions two = plate();
        two.two_level = true;
        model_session::write_results_file(files(), "two", two);
    }
};

TEST_F(InputCommandsSession, SelectElementsCountsEachSelection) {
    const auto s = run(
        "SELECT ELEMENTS INCLUDE ALL\n"
        "SELECT ELEMENTS EXCLUDE GROUP 5001 5006 2\n"
        "SELECT SET ELEMENTS 'A' INCLUDE ELEMENT 5003\n"
        "SELECT SET ELEMENTS 'A' INCLUDE ELEMENT 5004\n"
        "SELECT ELEMENTS INCLUDE SET 'A'\n"
        "SELECT ELEMENTS ONLY ELEMENT-TYPE FQUS24\n"
        "SELECT ELEMENTS EXCLUDE WITH-MATERIAL 1\n"
        "SELECT ELEMENTS INCLUDE VOLUME -1 100 -1 100 -1 1\n"
        "SELECT ELEMENTS EXCLUDE CURRENT\n"
        "SELECT ELEMENTS ONLY WITH-THICKNESS 0.02\n"
        "SELECT ELEMENTS ONLY CURRENT\n"
        "SELECT ELEMENTS EXCLUDE ALL\n"
        "SELECT SET ELEMENTS 'LONGNAME' ONLY GROUP 5002 5010 4\n"
        "SELECT ELEMENTS ONLY ELEMENT 'A'\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    // Every selection ends with its count; the colon stands in one column.
    const std::vector<std::string> expected = {
        "Number of Elements in DEFAULT selection..............: 6",   // all
        "Number of Elements in DEFAULT selection..............: 3",   // less 5001, 5003, 5005
        "Number of Elements in A selection....................: 1",
        "Number of Elements in A selection....................: 2",
        "Number of Elements in DEFAULT selection..............: 4",   // with 5003 and 5004
        "Number of Elements in DEFAULT selection..............: 6",   // every shell
        "Number of Elements in DEFAULT selection..............: 0",   // every element is of material 1
        "Number of Elements in DEFAULT selection..............: 6",   // the plate lies in the box
        "Number of Elements in DEFAULT selection..............: 0",
        "Number of Elements in DEFAULT selection..............: 6",   // the one thickness
        "Number of Elements in DEFAULT selection..............: 6",   // Only Current keeps the set
        "Number of Elements in DEFAULT selection..............: 0",
        "Number of Elements in LONGNAME selection.............: 2",   // 5002 and 5006
        "Number of Elements in DEFAULT selection..............: 2",   // the members of set A
    };
    EXPECT_EQ(lines_with(s.output, "Number of Elements in"), expected);
    Database db(folder_ / "PLATE.MOD");
    EXPECT_EQ(db.setting("ELEMENTS SO FAR"), 2);
}

// A refused selection changes nothing: the set it would edit keeps its members, a
// set it would make is not made, and the journal, which leaves the refused lines
// out, replays to the same selection.
TEST_F(InputCommandsSession, RefusedSelectionsKeepTheSelectionAndItsReplayAgrees) {
    const auto first = run(
        "SELECT ELEMENTS INCLUDE GROUP 5001 5005 1\n"
        "SELECT ELEMENTS ONLY PLANE 1001 1002 9999 0.01\n"          // unknown node
        "SELECT ELEMENTS ONLY PLANE 1001 1002 1003 0.01\n"          // collinear nodes
        "SELECT ELEMENTS ONLY CONNECTED-TO-NODE 9999\n"             // unknown joint
        "SELECT SET ELEMENTS 'NEW' ONLY PLANE 1001 1002 9999 0.01\n"  // a set not made
        "SELECT ELEMENTS INCLUDE CURRENT\n");
    SCOPED_TRACE(first.output);
    EXPECT_TRUE(has(first.output, "No node with this name: 9999"));
    EXPECT_TRUE(has(first.output, "Nodes does Not define a Plane."));
    for (const char* refused : {"PLANE", "CONNECTED-TO-NODE", "'NEW'"})
        EXPECT_FALSE(has(first.journal, refused)) << refused;
    const std::vector<std::string> counts = {
        "Number of Elements in DEFAULT selection..............: 5",
        "Number of Elements in DEFAULT selection..............: 5",
    };
    EXPECT_EQ(lines_with(first.output, "Number of Elements in"), counts);
    const auto again = model_session::folder("replay_of_refused_selections");
    copy_to(again);
    const auto replay = model_session::run(again, "PLATE", "NEW", first.journal + "FILE EXIT\n");
    SCOPED_TRACE(replay.output);
    EXPECT_EQ(replay.exit_status, 0);
    EXPECT_EQ(lines_with(replay.output, "Number of Elements in"), counts);
    Database a(folder_ / "PLATE.MOD");
    const std::int32_t so_far = a.setting("ELEMENTS SO FAR");
    a.open(2);
    const std::size_t sets = a.records("SET.NAM").size();
    EXPECT_EQ(sets, 1u);  // DEFAULT alone: the refused NEW was not left behind
    Database b(again / "PLATE.MOD");
    EXPECT_EQ(so_far, 5);
    EXPECT_EQ(b.setting("ELEMENTS SO FAR"), so_far);
    b.open(2);
    EXPECT_EQ(b.records("SET.NAM").size(), sets);
}

// The fills of the fatigue lists that a session asks for.
std::vector<std::string>& fills() {
    static std::vector<std::string> f;
    return f;
}
void counted_fill(std::string_view action, std::int32_t& status) {
    fills().emplace_back(action);
    TVCLST(action, status);
}

// An accepted direction probability or direction statistics refreshes the lists of
// the used directions and of the sea states, which both depend on them ("!mark"
// notes where the command begins).
TEST_F(InputCommandsSession, DirectionDialogsRefreshTheUsedDirectionLists) {
    for (const char* command : {"ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\n", "ASSIGN WAVE-STATISTICS 0 ZRV-NA\n"}) {
        SCOPED_TRACE(command);
        SetUp();
        fills().clear();
        const auto s = model_session::run(folder_, "PLATE", "NEW",
                                          std::string(model_session::kOpenAndTransfer) + "!mark\n" + command +
                                              "FILE EXIT\n",
                                          [] {
                                              (void)UxCbkInstall(counted_fill, "TVCLST");
                                              platform::set_command_runner([](std::string_view, bool) {
                                                  fills().emplace_back("mark");
                                                  return platform::CommandResult{};
                                              });
                                          });
        platform::set_command_runner({});
        EXPECT_EQ(s.exit_status, 0) << s.output;
        const auto mark = std::find(fills().begin(), fills().end(), "mark");
        ASSERT_NE(mark, fills().end());
        for (const char* list : {"WavDirUse+Fil", "WavDirUseSRD+Fil", "SeaStates+Fil"})
            EXPECT_NE(std::find(mark, fills().end(), list), fills().end()) << list;
    }
}

TEST_F(InputCommandsSession, KFactorsGoToTheCurrentSetAndShellsKeepThreeValues) {
    const auto s = run(
        "SELECT ELEMENTS INCLUDE GROUP 5001 5003 1\n"
        "ASSIGN K-FACTORS CURRENT 1 1.5 1 1 1\n"
        "ASSIGN STRESS-TYPE-K-FACTORS 5004 1 1.5 1 1 1 1.2 1 1 1 1 1 1 1 1 1\n"
        "ASSIGN K-FACTORS 5005 2 1 1 1 1.25\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "K-factors assigned to 3 elements."));
    EXPECT_TRUE(has(s.output, "K-factors assigned to element 5004"));
    EXPECT_TRUE(has(s.output, "K-factors assigned to element 5005"));
    Database db(folder_ / "PLATE.MOD");
    db.open(2);
    std::map<std::string, std::vector<float>> kfc;
    for (std::int32_t r : db.records("MEM.NAM")) kfc[db.text("MEM.NAM", r, 8)] = db.reals("MEM.KFC", r);
    struct Case {
        const char* element;
        std::vector<float> factors;
    };
    for (const Case& c : {Case{"    5001", {1.5f, 1.5f, 1.5f}}, Case{"    5002", {1.5f, 1.5f, 1.5f}},
                          Case{"    5003", {1.5f, 1.5f, 1.5f}}, Case{"    5004", {1.5f, 1.2f, 1.0f}},
                          Case{"    5005", {2.5f, 2.5f, 2.5f}}}) {
        SCOPED_TRACE(c.element);
        ASSERT_GE(kfc[c.element].size(), 3u);
        for (std::size_t k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(kfc[c.element][k], c.factors[k]);
    }
    // Element 5006 was never selected: it keeps what the transfer gave it.
    const auto untouched = kfc["    5006"];
    EXPECT_TRUE(untouched.empty() || untouched[0] != 2.5f);
}

TEST_F(InputCommandsSession, SnCurveCopiesThePositionRecordOnceForConsecutiveElements) {
    const auto s = run(
        "ASSIGN SN-CURVE 5002 ZRVC-III\n"
        "ASSIGN SN-CURVE ALL ZRVC-I\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "SN curve ZRVC-III assigned to element. 5002."));
    EXPECT_TRUE(has(s.output, "SN curve ZRVC-I assigned to 6 elements."));
    Database db(folder_ / "PLATE.MOD");
    db.open(2);
    std::set<std::int32_t> positions;
    std::vector<std::int32_t> of_element;
    for (std::int32_t r : db.records("MEM.NAM")) {
        const std::int32_t pos = db.integer("MEM.FCK", r);
        positions.insert(pos);
        of_element.push_back(pos);
        // Every check position of the element names the curve.
        std::int32_t table = 0, f = 0, k = 0, st = 0;
        RQFNAM("POS.SNC", table, f, k, st);
        ASSERT_EQ(st, 0);
        std::string buffer(16 * 10, ' ');
        std::int32_t nval = 0, ncent = 16;
        RQXCA1(storage::JGET, table, pos, f, storage::TextArray{buffer, 16}, 10, nval, ncent);
        ASSERT_GT(nval, 1);
        for (std::int32_t i = 0; i < nval; ++i)
            EXPECT_EQ(buffer.substr(static_cast<std::size_t>(16 * i), 16), "ZRVC-I          ");
    }
    // The transfer gave the six elements one record and the first assignment gave 5002
    // a copy of its own. The walk of all six then copies for 5001, for 5002 and for
    // 5003, whose record differs from the one copied last; 5004 to 5006 follow 5003
    // with the same record and share its copy.
    ASSERT_EQ(of_element.size(), 6u);
    EXPECT_EQ(positions.size(), 3u);
    EXPECT_NE(of_element[0], of_element[1]);
    EXPECT_NE(of_element[1], of_element[2]);
    EXPECT_EQ(of_element[3], of_element[2]);
    EXPECT_EQ(of_element[5], of_element[2]);
    // The replaced records stay in the database.
    EXPECT_GE(db.records("POS.SNC").size(), positions.size() + 1);
}

TEST_F(InputCommandsSession, SortedCurvesComeFromTheFieldOfTheirGroup) {
    const auto s = run(
        "ASSIGN SN-CURVE-SORTED ALL ZRV RP-K518-2010 ZRV2010_B1-AIR\n"
        "ASSIGN SN-CURVE-SORTED 5001 ZRV OLDER ZRVC-III\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "SN curve ZRV2010_B1-AIR assigned to 6 elements."));
    EXPECT_TRUE(has(s.output, "SN curve ZRVC-III assigned to element. 5001."));
    Database db(folder_ / "PLATE.MOD");
    db.open(2);
    std::int32_t table = 0, f = 0, k = 0, st = 0;
    RQFNAM("POS.SNC", table, f, k, st);
    for (std::int32_t r : db.records("MEM.NAM")) {
        std::string buffer(16 * 10, ' ');
        std::int32_t nval = 0, ncent = 16;
        RQXCA1(storage::JGET, table, db.integer("MEM.FCK", r), f, storage::TextArray{buffer, 16}, 10, nval, ncent);
        ASSERT_GT(nval, 0);
        const std::string expected = db.text("MEM.NAM", r, 8) == "    5001" ? "ZRVC-III" : "ZRV2010_B1-AIR";
        EXPECT_EQ(std::string(services::trim_trailing(buffer.substr(0, 16))), expected);
    }
}

// The default curve of each group of the sorted dialog is a curve of that group's
// library, so taking the default assigns it.
TEST_F(InputCommandsSession, SortedCurveDefaultsAreCurvesOfTheirGroup) {
    struct Case {
        const char* words;
        const char* curve;
    };
    for (const Case& c : {Case{"ZRV OLDER :", "ZRVC-I"}, Case{"ZRV RP-K518-2010 :", "ZRV2010_B1-AIR"},
                          Case{"ZRV CN-48.1-2010 :", "ZRV2010_ZRVC-I"}, Case{"DOE :", "DOE-E"},
                          Case{"NORSOK :", "NO-B1-S"}}) {
        SCOPED_TRACE(c.words);
        SetUp();
        const auto s = run(std::string("ASSIGN SN-CURVE-SORTED 5001 ") + c.words + "\n");
        EXPECT_EQ(s.exit_status, 0);
        EXPECT_TRUE(has(s.output, std::string("SN curve ") + c.curve + " assigned to element. 5001.")) << s.output;
    }
}

TEST_F(InputCommandsSession, ElementCheckStoresPositionSideAndReferenceSystem) {
    struct Case {
        const char* words;
        const char* position;
        const char* side;
        const char* reference;
    };
    for (const Case& c : {
             Case{"ELEMENT-CORNERS -Z-SIDE TOP-LEVEL-SUPERELEMENT", "CORN-PNT", "BOTTOM", "HIGHEST-SUPERELEMENT"},
             Case{"CENTROID-MEMBRANE CURRENT-SUPERELEMENT", "CENT-MEMB", "", "CURRENT-SUPERELEMENT"},
             Case{"ELEMENT-SURFACES +Z-SIDE CURRENT-SUPERELEMENT", "SURF-PNT", "TOP", "CURRENT-SUPERELEMENT"},
             Case{"CENTRE-STRESS-POINTS BOTH-SIDES CURRENT-SUPERELEMENT", "CENT-STRS", "BOTH",
                  "CURRENT-SUPERELEMENT"},
             Case{"ELEMENT-MIDDLE-PLANE TOP-LEVEL-SUPERELEMENT", "MID-PLAN", "", "HIGHEST-SUPERELEMENT"},
         }) {
        SCOPED_TRACE(c.words);
        SetUp();
        const auto s = run(std::string("CREATE FATIGUE-CHECK-POINTS ELEMENT-CHECK ") + c.words + "\n");
        ASSERT_EQ(s.exit_status, 0) << s.output;
        Database db(folder_ / "PLATE.MOD");
        EXPECT_EQ(db.text_setting("FATIGUE CHECK POINTS"), c.position);
        EXPECT_EQ(db.text_setting("ELEMENT CHECK POSITION"), c.position);
        EXPECT_EQ(db.text_setting("FATIGUE CHECK SIDE"), c.side);
        EXPECT_EQ(db.text_setting("COORD REF SYSTEM"), c.reference);
    }
}

TEST_F(InputCommandsSession, CommandsRefuseWithoutATransferredModel) {
    const auto s = model_session::run(folder_, "PLATE", "NEW",
                                      "SELECT ELEMENTS INCLUDE ALL\nFILE EXIT\n");
    EXPECT_TRUE(has(s.output, "WARNING - The database containing the BXN file"));
    EXPECT_TRUE(has(s.output, "FILE OPEN and FILE TRANSFER to read .BXN file."));
    EXPECT_FALSE(has(s.journal, "SELECT ELEMENTS"));
}

TEST_F(InputCommandsSession, JournalReplaysToTheSameElementsAndPositions) {
    const auto first = run(
        "SELECT ELEMENTS INCLUDE GROUP 5001 5004 1\n"
        "SELECT ELEMENTS EXCLUDE ELEMENT 5002\n"
        "ASSIGN K-FACTORS CURRENT 1 1.5 1.2 1 1\n"
        "ASSIGN SN-CURVE 5003 ZRVC-III\n"
        "CREATE FATIGUE-CHECK-POINTS ELEMENT-CHECK ELEMENT-CORNERS +Z-SIDE CURRENT-SUPERELEMENT\n");
    ASSERT_EQ(first.exit_status, 0) << first.output;
    const auto again = model_session::folder("replay_of_input_commands");
    copy_to(again);
    const auto replay = model_session::run(again, "PLATE", "NEW", first.journal + "FILE EXIT\n");
    SCOPED_TRACE(replay.output);
    EXPECT_EQ(replay.exit_status, 0);
    auto contents = [](const std::filesystem::path& file) {
        Database db(file);
        std::vector<std::string> out{db.text_setting("FATIGUE CHECK POINTS"), db.text_setting("FATIGUE CHECK SIDE"),
                                     std::to_string(db.setting("ELEMENTS SO FAR"))};
        db.open(2);
        for (std::int32_t r : db.records("MEM.NAM")) {
            std::ostringstream line;
            line << db.text("MEM.NAM", r, 8);
            for (float k : db.reals("MEM.KFC", r)) line << ' ' << k;
            line << " pos " << db.integer("MEM.FCK", r);
            out.push_back(line.str());
        }
        out.push_back("POS " + std::to_string(db.records("POS.SNC").size()));
        return out;
    };
    EXPECT_EQ(contents(again / "PLATE.MOD"), contents(folder_ / "PLATE.MOD"));
}

}  // namespace

namespace {

class HotspotSession : public InputCommandsSession {
protected:
    struct Hot {
        std::string name, state, reference, elements[3];
        std::int32_t nodes[3] = {}, surfaces[3] = {}, aux_node = 0, trn = 0, wnl = 0;
        std::vector<std::int32_t> alt;
        std::vector<double> xyz[3];
    };
    std::vector<Hot> hotspots() {
        Database db(folder_ / "PLATE.MOD");
        db.open(2);
        std::vector<Hot> out;
        std::int32_t table = 0, f = 0, k = 0, st = 0;
        for (std::int32_t r : db.records("HOT.NME")) {
            Hot h;
            h.name = db.text("HOT.NME", r, 15);
            h.state = db.text("HOT.STA", r, 15);
            h.reference = db.text("HOT.REF", r, 72);
            const char* letters[3] = {"H", "I", "J"};
            for (std::size_t p = 0; p < 3; ++p) {
                h.elements[p] = db.text(std::string("HOT.EL") + letters[p], r, 15);
                h.nodes[p] = db.integer(std::string("HOT.ND") + letters[p], r);
                h.surfaces[p] = db.integer(std::string("HOT.SU") + letters[p], r);
                RQFNAM(std::string("HOT.CO") + letters[p], table, f, k, st);
                std::vector<double> xyz(3);
                std::int32_t n = 0;
                RQXDA1(storage::JGET, table, r, f, xyz, 3, n);
                h.xyz[p] = xyz;
            }
            h.aux_node = db.integer("HOT.NDA", r);
            h.trn = db.integer("HOT.TRN", r);
            h.wnl = db.integer("HOT.WNL", r);
            h.alt = db.integers("HOT.ALT", r);
            out.push_back(h);
        }
        return out;
    }
};

TEST_F(HotspotSession, NodesCoordinatesAndElementCoordinatesMakeActiveRecords) {
    const auto s = run(
        "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H1' 'by nodes' NODE 1001 5001 NODE 1002 5001 "
        "NODE 1003 5002 SKIP CURRENT-SUPERELEMENT\n"
        "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H2' 'by coordinates' COORDINATES 0.1 0.5 0 5001 "
        "COORDINATES 0.6 0.501 0 5001 COORDINATES 1.6 0.5 0 5002 ENTER COORDINATES 1 1 1 CURRENT-SUPERELEMENT\n"
        "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H3' 'by element coordinates' ELEMENT-COORDINATES "
        "5001 QUADRILATERAL 0.5 0 0 ELEMENT-COORDINATES 5002 QUADRILATERAL -0.5 0 0 NODE 1003 5002 SKIP "
        "CURRENT-SUPERELEMENT\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_EQ(lines_with(s.output, "STATUS: INPUT ACCEPTED AND SAVED").size(), 3u);
    // The t/2 point of H2 lies 1e-3 off the line from the hot spot to 3t/2.
    EXPECT_TRUE(has(s.output, "!!! The hotspot and the interpolation points are not on a straight line."));
    EXPECT_TRUE(has(s.output, "    DP, RD      = 1.00000000000E-03"));
    EXPECT_TRUE(has(s.output, "!!! HOTSPOT is moved to surface 2 of element 5001"));
    const auto hot = hotspots();
    ASSERT_EQ(hot.size(), 3u);
    EXPECT_EQ(hot[0].name, "H1");
    EXPECT_EQ(hot[0].state, "ACTIVE");
    EXPECT_EQ(hot[0].reference, "CURRENT-SUPERELEMENT");
    EXPECT_EQ(hot[0].trn, 1);
    EXPECT_EQ(hot[0].wnl, -1);
    EXPECT_EQ(hot[0].aux_node, -1);
    EXPECT_EQ(hot[0].alt, (std::vector<std::int32_t>{1, 1, 1, 0}));
    const std::int32_t nodes[3] = {1001, 1002, 1003};
    const char* elements[3] = {"    5001", "    5001", "    5002"};
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_EQ(hot[0].nodes[p], nodes[p]);
        EXPECT_EQ(hot[0].elements[p], elements[p]);
        EXPECT_EQ(hot[0].surfaces[p], 0);
        EXPECT_DOUBLE_EQ(hot[0].xyz[p][0], static_cast<double>(p));
    }
    // H2: the points moved onto the top surface (the generator's thickness 0.02).
    EXPECT_EQ(hot[1].alt, (std::vector<std::int32_t>{2, 2, 2, 2}));
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_EQ(hot[1].surfaces[p], 2);
        EXPECT_NEAR(hot[1].xyz[p][2], 0.01, 1e-6);
        EXPECT_EQ(hot[1].nodes[p], -1);
    }
    // H3: xi 0.5 in element 5001 (x from 0 to 1) is x 0.75; xi -0.5 in 5002 is 1.25.
    EXPECT_EQ(hot[2].alt, (std::vector<std::int32_t>{3, 3, 1, 0}));
    EXPECT_NEAR(hot[2].xyz[0][0], 0.75, 1e-9);
    EXPECT_NEAR(hot[2].xyz[0][1], 0.5, 1e-9);
    EXPECT_NEAR(hot[2].xyz[1][0], 1.25, 1e-9);
    Database db(folder_ / "PLATE.MOD");
    EXPECT_EQ(db.text_setting("FATIGUE CHECK POINTS"), "HOTSPOTS");
}

TEST_F(HotspotSession, SelectionActionsOnExistingAndNewNames) {
    const std::string h1 =
        "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H1' 'a' NODE 1001 5001 NODE 1002 5001 NODE 1003 5002 "
        "SKIP CURRENT-SUPERELEMENT\n";
    const auto s = run(h1 + h1 +
                       "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK EXCLUDE 'H9' 'none' NODE 1001 5001 NODE 1002 5001 "
                       "NODE 1003 5002 SKIP CURRENT-SUPERELEMENT\n"
                       // Only with a new name and a refused point leaves H1 as it was.
                       "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK ONLY 'H2' 'b' NODE 1001 5003 NODE 1002 5001 "
                       "NODE 1003 5002 SKIP CURRENT-SUPERELEMENT\n"
                       "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK EXCLUDE 'H1' 'a' NODE 1001 5001 NODE 1002 5001 "
                       "NODE 1003 5002 SKIP CURRENT-SUPERELEMENT\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "!!! Hotspot H1 exists and is active. Change hotspot name!"));
    EXPECT_TRUE(has(s.output, "!!! No Hotspots exist. Action \"Exclude\" is ignored."));
    EXPECT_TRUE(has(s.output, "!!! Node 1001 is not a node of element 5003."));
    EXPECT_TRUE(has(s.output, "!!! Element 5001 contains node 1001. Enter element and re-enter input."));
    EXPECT_TRUE(has(s.output, "Hotspot H1 is made inactive"));
    // The refused Only deactivated nothing.
    EXPECT_TRUE(lines_with(s.output, "are made inactive").empty());
    const auto hot = hotspots();
    ASSERT_EQ(hot.size(), 1u);
    EXPECT_EQ(hot[0].state, "INACTIVE");
    // The journal holds the accepted commands only and replays to the same records.
    const auto again = model_session::folder("replay_of_hotspots");
    copy_to(again);
    const auto replay = model_session::run(again, "PLATE", "NEW", s.journal + "FILE EXIT\n");
    EXPECT_EQ(replay.exit_status, 0) << replay.output;
    const auto first_records = hotspots();
    folder_ = again;
    const auto replayed = hotspots();
    ASSERT_EQ(replayed.size(), first_records.size());
    for (std::size_t k = 0; k < replayed.size(); ++k) {
        EXPECT_EQ(replayed[k].name, first_records[k].name);
        EXPECT_EQ(replayed[k].state, first_records[k].state);
        for (std::size_t p = 0; p < 3; ++p) EXPECT_EQ(replayed[k].xyz[p], first_records[k].xyz[p]);
    }
}

}  // namespace

namespace {

// A refused hot spot leaves the check-point settings as the element check set them,
// and a refused weld normal line with Only leaves the other lines active.
TEST_F(InputCommandsSession, RefusedHotSpotsAndWeldLinesLeaveTheModelAlone) {
    const auto s = run(
        "CREATE FATIGUE-CHECK-POINTS ELEMENT-CHECK ELEMENT-CORNERS -Z-SIDE CURRENT-SUPERELEMENT\n"
        "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK ONLY 'H2' 'b' NODE 1001 5003 NODE 1002 5001 "
        "NODE 1003 5002 SKIP TOP-LEVEL-SUPERELEMENT\n"
        "CREATE WELD-NORMAL-LINE INCLUDE 'W1' 'first' NODES 1001 1002 45\n"
        "CREATE WELD-NORMAL-LINE ONLY 'W2' 'second' NODES 1001 1001 45\n");
    SCOPED_TRACE(s.output);
    EXPECT_TRUE(has(s.output, "!!! Node 1001 is not a node of element 5003."));
    EXPECT_TRUE(has(s.output, "are equal. Enter different node numbers."));
    EXPECT_TRUE(lines_with(s.output, "are made inactive").empty());
    Database db(folder_ / "PLATE.MOD");
    EXPECT_EQ(db.text_setting("FATIGUE CHECK POINTS"), "CORN-PNT");
    EXPECT_EQ(db.text_setting("COORD REF SYSTEM"), "CURRENT-SUPERELEMENT");
    db.open(2);
    const auto lines = db.records("WNL.NME");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(db.text("WNL.STA", lines[0], 15), "ACTIVE");
}

TEST_F(InputCommandsSession, WeldLineMethodIsKeptInTheModel) {
    const auto s = run("ASSIGN WELD-NORMAL-LINE-METHOD AREA-STRESS\n");
    EXPECT_EQ(s.exit_status, 0) << s.output;
    Database db(folder_ / "PLATE.MOD");
    EXPECT_EQ(db.setting("WELD NORMAL LINE METHOD"), 1);
}

TEST_F(InputCommandsSession, WeldNormalLinesAreStoredAndAssigned) {
    const auto s = run(
        "CREATE WELD-NORMAL-LINE INCLUDE 'W1' 'first' NODES 1001 1002 90\n"
        "CREATE WELD-NORMAL-LINE INCLUDE 'W2' 'second' COORDINATES CURRENT-SUPERELEMENT 0 0 0 0 2 0 0\n"
        "SELECT ELEMENTS INCLUDE GROUP 5001 5002 1\n"
        "ASSIGN WELD-NORMAL-LINE ON W1 ELEMENT CURRENT\n"
        "ASSIGN WELD-NORMAL-LINE ON W2 ELEMENT 5003\n"
        "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE 'H1' 'a' NODE 1001 5001 NODE 1002 5001 NODE 1003 5002 "
        "SKIP CURRENT-SUPERELEMENT\n"
        "ASSIGN WELD-NORMAL-LINE ON W2 HOTSPOT ( H1 )\n"
        "ASSIGN WELD-NORMAL-LINE-METHOD AREA-STRESS\n"
        "CREATE WELD-NORMAL-LINE EXCLUDE 'W1' 'x' NODES 1001 1002 45\n"
        "CREATE WELD-NORMAL-LINE INCLUDE 'W1' 'x' NODES 1001 1003 45\n"
        "ASSIGN WELD-NORMAL-LINE ON W1 ELEMENT 5002\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "W1 line assigned to 2 elements in element set CURRENT"));
    EXPECT_TRUE(has(s.output, "Assigment of W2 to element 5003"));
    EXPECT_TRUE(has(s.output, "Weld Normal Line W2 assigned to hotspot H1"));
    EXPECT_TRUE(has(s.output, "!! WN line W1 is made active again with original data:"));
    Database db(folder_ / "PLATE.MOD");
    EXPECT_EQ(db.setting("WELD NORMAL LINE METHOD"), 1);
    db.open(2);
    const auto wnl = db.records("WNL.NME");
    ASSERT_EQ(wnl.size(), 2u);
    // W1 from nodes 1001 and 1002 (internal 1 and 2) along x, at the angle 90.
    EXPECT_EQ(db.text("WNL.NME", wnl[0], 15), "W1");
    EXPECT_EQ(db.text("WNL.STA", wnl[0], 15), "ACTIVE");
    EXPECT_EQ(db.integers("WNL.NOD", wnl[0]), (std::vector<std::int32_t>{1001, 1002, 1, 2}));
    EXPECT_EQ(db.reals("WNL.COS", wnl[0]), (std::vector<float>{1.0f, 0.0f, 0.0f}));
    EXPECT_EQ(db.real("WNL.ANG", wnl[0]), 90.0f);
    EXPECT_EQ(db.text("WNL.REF", wnl[0], 72), "1.LevSup");
    // W2 from points along y at the angle 0; the include of W1 kept W1's data.
    EXPECT_EQ(db.integers("WNL.NOD", wnl[1]), (std::vector<std::int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(db.reals("WNL.CRD", wnl[1]), (std::vector<float>{0, 0, 0, 0, 2, 0}));
    EXPECT_EQ(db.reals("WNL.COS", wnl[1]), (std::vector<float>{0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(db.real("WNL.ANG", wnl[1]), 0.0f);
    // The last assignment of W1 replaced its first one: only 5002 has it.
    std::map<std::string, std::int32_t> line_of;
    for (std::int32_t r : db.records("MEM.NAM")) line_of[db.text("MEM.NAM", r, 8)] = db.integer("MEM.WNL", r);
    EXPECT_EQ(line_of["    5001"], 0);
    EXPECT_EQ(line_of["    5002"], wnl[0]);
    EXPECT_EQ(line_of["    5003"], wnl[1]);
    EXPECT_LE(line_of["    5004"], 0);  // never assigned: the transfer's "none"
    const auto hot = db.records("HOT.NME");
    ASSERT_EQ(hot.size(), 1u);
    EXPECT_EQ(db.integer("HOT.WNL", hot[0]), wnl[1]);

    // The journal replays to the same lines and assignments.
    const auto again = model_session::folder("replay_of_weld_lines");
    copy_to(again);
    const auto replay = model_session::run(again, "PLATE", "NEW", s.journal + "FILE EXIT\n");
    EXPECT_EQ(replay.exit_status, 0) << replay.output;
    auto contents = [](const std::filesystem::path& file) {
        Database d(file);
        d.open(2);
        std::vector<std::string> out;
        for (std::int32_t r : d.records("WNL.NME")) {
            std::ostringstream line;
            line << d.text("WNL.NME", r, 15) << ' ' << d.text("WNL.STA", r, 15) << ' ' << d.real("WNL.ANG", r);
            for (float c : d.reals("WNL.COS", r)) line << ' ' << c;
            out.push_back(line.str());
        }
        for (std::int32_t r : d.records("MEM.NAM")) out.push_back(std::to_string(d.integer("MEM.WNL", r) > 0));
        for (std::int32_t r : d.records("HOT.NME")) out.push_back(std::to_string(d.integer("HOT.WNL", r) > 0));
        return out;
    };
    EXPECT_EQ(contents(again / "PLATE.MOD"), contents(folder_ / "PLATE.MOD"));
}

// The weld lines and hot spots of a model, their assignments and its user S-N curves,
// a line each: "hot NAME STATE LINE", "wnl NAME STATE", "element NAME LINE" (LINE the
// name of the weld line assigned, "-" for none) and "curve NAME".
std::vector<std::string> named_contents(const std::filesystem::path& model) {
    const auto trimmed = [](const std::string& text) { return std::string(services::trim_white(text)); };
    Database db(model);
    std::vector<std::string> out;
    for (std::int32_t r : db.records("SNC.NAM"))
        if (db.text("SNC.TYP", r, 4) == "USER") out.push_back("curve " + trimmed(db.text("SNC.NAM", r, 16)));
    db.open(2);
    std::map<std::int32_t, std::string> lines;
    for (std::int32_t r : db.records("WNL.NME")) {
        lines[r] = trimmed(db.text("WNL.NME", r, 15));
        out.push_back("wnl " + lines[r] + " " + trimmed(db.text("WNL.STA", r, 15)));
    }
    auto line_of = [&](std::int32_t r) { return lines.count(r) ? lines[r] : std::string("-"); };
    for (std::int32_t r : db.records("HOT.NME"))
        out.push_back("hot " + trimmed(db.text("HOT.NME", r, 15)) + " " +
                      trimmed(db.text("HOT.STA", r, 15)) + " " + line_of(db.integer("HOT.WNL", r)));
    for (std::int32_t r : db.records("MEM.NAM"))
        out.push_back("element " + trimmed(db.text("MEM.NAM", r, 8)) + " " + line_of(db.integer("MEM.WNL", r)));
    return out;
}

// A name that a command creates, from a command file or at the prompt, is in the
// lists of the next commands at once, whether its list is filled again after the
// creation (the S-N curves) or by its next reader (the weld lines and hot spots,
// active and all): each list was read before the creations, the next command takes
// the new name by an abbreviation, "?" with the start of a name created next lists
// it, and the journal replays to the same model.
TEST_F(InputCommandsSession, ANameCreatedIsInTheListsOfTheNextCommandsAtOnce) {
    const auto hotspot = [](const std::string& name) {
        return "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE '" + name +
               "' 'a' NODE 1001 5001 NODE 1002 5001 NODE 1003 5002 SKIP CURRENT-SUPERELEMENT\n";
    };
    const auto weld_line = [](const std::string& name) {
        return "CREATE WELD-NORMAL-LINE INCLUDE '" + name + "' 'a' NODES 1001 1003 45\n";
    };
    const auto curve = [](const std::string& name) {
        return "CREATE SN-CURVE " + name + " USER 'a' 3 12 1 DEFAULT-TAIL ALIGNED-WITH-SECOND\n";
    };
    const std::string first = weld_line("FIRSTWNL") + hotspot("FIRSTHOT") + curve("FIRSTSNC");
    struct Case {
        const char* list;
        std::function<std::string(const std::string&)> create;
        const char* suffix;  // of the names created: SECOND..., THIRD...
        std::string before;  // reads the list before the creations
        std::string use;     // takes the second name by abbreviation
        std::string ask;     // "?" after the start of the third name, then ".."
        std::string made;    // a line of the model the use makes
        std::string gone;    // a line of the model the use removes
    };
    const Case cases[] = {
        {"active hot spots", hotspot, "HOT", "ASSIGN WELD-NORMAL-LINE ON FIRSTWNL HOTSPOT ( FIRSTHOT )\n",
         "ASSIGN WELD-NORMAL-LINE ON FIRSTWNL HOTSPOT ( SECO )\n", "ASSIGN WELD-NORMAL-LINE ON FIRSTWNL HOTSPOT ( THI?\n..\n",
         "hot SECONDHOT ACTIVE FIRSTWNL", "hot SECONDHOT ACTIVE -"},
        {"all hot spots", hotspot, "HOT", "DELETE HOTSPOT ?\n..\n", "DELETE HOTSPOT ( SECO )\n",
         "DELETE HOTSPOT THI?\n..\n", "hot THIRDHOT ACTIVE -", "hot SECONDHOT ACTIVE -"},
        {"active weld lines", weld_line, "WNL", "ASSIGN WELD-NORMAL-LINE ON FIRSTWNL ELEMENT 5001\n",
         "ASSIGN WELD-NORMAL-LINE ON SECO ELEMENT 5002\n", "ASSIGN WELD-NORMAL-LINE ON THI?\n..\n",
         "element 5002 SECONDWNL", "element 5002 -"},
        {"all weld lines", weld_line, "WNL", "DELETE WELD-NORMAL-LINE DELETE-LINE ?\n..\n",
         "DELETE WELD-NORMAL-LINE DELETE-LINE ( SECO )\n", "DELETE WELD-NORMAL-LINE DELETE-LINE THI?\n..\n",
         "wnl THIRDWNL ACTIVE", "wnl SECONDWNL ACTIVE"},
        {"user S-N curves", curve, "SNC", "DELETE SN-CURVE ?\n..\n", "DELETE SN-CURVE ( SECO )\n",
         "DELETE SN-CURVE THI?\n..\n", "curve THIRDSNC", "curve SECONDSNC"},
    };
    const auto holds = [](const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    for (std::size_t k = 0; k < std::size(cases) * 2; ++k) {
        const Case& c = cases[k / 2];
        const bool as_file = k % 2 == 0;
        SCOPED_TRACE(std::string(c.list) + (as_file ? " from a command file" : " at the prompt"));
        const std::string second = std::string("SECOND") + c.suffix, third = std::string("THIRD") + c.suffix;
        const std::string commands = first + c.before + c.create(second) + c.use + c.create(third) + c.ask;
        folder_ = model_session::folder("named_lists_" + std::to_string(k));
        copy_to(folder_);
        lmtest::write_file(folder_ / "commands.cmd", commands);
        const auto s = run(as_file ? std::string("@'commands.cmd'\n") : commands);
        SCOPED_TRACE(s.output);
        EXPECT_EQ(s.exit_status, 0);
        EXPECT_FALSE(has(s.output, "Cannot match"));
        EXPECT_FALSE(has(s.output, "There is no item matching or starting with"));
        // "?" lists the third name on a line of its own.
        std::vector<std::string> listed;
        std::istringstream out(s.output);
        for (std::string line; std::getline(out, line);)
            if (services::trim_white(line) == std::string_view(third)) listed.push_back(line);
        EXPECT_EQ(listed.size(), 1u);
        const auto model = named_contents(folder_ / "PLATE.MOD");
        EXPECT_TRUE(holds(model, c.made)) << c.made;
        EXPECT_FALSE(holds(model, c.gone)) << c.gone;

        const auto again = model_session::folder("named_lists_replay_" + std::to_string(k));
        copy_to(again);
        const auto replay = model_session::run(again, "PLATE", "NEW", s.journal + "FILE EXIT\n");
        EXPECT_EQ(replay.exit_status, 0) << replay.output;
        EXPECT_EQ(named_contents(again / "PLATE.MOD"), model) << s.journal;
    }
}

}  // namespace

namespace {

TEST_F(InputCommandsSession, TopLevelPointsGiveTheLineOfTheirCurrentSystemPoints) {
    copy_to(folder_, "two");
    // Two points in the top-level system and the same points in the current one.
    const std::array<double, 16> t = interface::superelement_transformation();
    const std::array<std::array<double, 3>, 2> top{{{3.0, -2.0, 5.0}, {4.0, 1.5, 5.5}}};
    std::array<std::array<double, 3>, 2> here{};
    for (std::size_t p = 0; p < 2; ++p)
        for (std::size_t i = 0; i < 3; ++i) {
            double v = t[i + 12];
            for (std::size_t k = 0; k < 3; ++k) v += t[i + 4 * k] * top[p][k];
            here[p][i] = v;
        }
    auto words = [](const std::array<std::array<double, 3>, 2>& pts) {
        std::ostringstream o;
        o.precision(9);
        for (const auto& p : pts)
            for (double v : p) o << ' ' << v;
        return o.str();
    };
    const auto s = run("CREATE WELD-NORMAL-LINE INCLUDE 'TOP' 'top' COORDINATES TOP-LEVEL-SUPERELEMENT" + words(top) +
                       " 30\nCREATE WELD-NORMAL-LINE INCLUDE 'HERE' 'here' COORDINATES CURRENT-SUPERELEMENT" +
                       words(here) + " 30\n");
    SCOPED_TRACE(s.output);
    ASSERT_EQ(s.exit_status, 0);
    Database db(folder_ / "PLATE.MOD");
    db.open(2);
    const auto wnl = db.records("WNL.NME");
    ASSERT_EQ(wnl.size(), 2u);
    EXPECT_EQ(db.text("WNL.REF", wnl[0], 72), "HiLevSup");
    EXPECT_EQ(db.text("WNL.REF", wnl[1], 72), "1.LevSup");
    const auto a = db.reals("WNL.COS", wnl[0]), b = db.reals("WNL.COS", wnl[1]);
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(b.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(a[k], b[k], 1e-6) << k;
    // The stored points are the current-system points.
    const auto crd = db.reals("WNL.CRD", wnl[0]);
    ASSERT_EQ(crd.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(crd[k], here[k / 3][k % 3], 1e-4) << k;
}

}  // namespace
