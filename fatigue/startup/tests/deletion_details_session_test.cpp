// fatigue/startup/tests/deletion_details_session_test.cpp
//
// Sessions of DELETE HOTSPOT and DELETE WELD-NORMAL-LINE on a transferred generated
// plate of twelve 4-node shells (elements 5001 to 5012): a hot spot deleted after two
// hot-spot runs loses its usage rows in every run and no other row goes; a weld
// normal line deleted with its element and hot-spot assignments; "Delete
// Assignment" with "All", with an element selection of one and of twelve elements
// and with a hot spot named in lower case; the refusals for empty lists and for
// nothing selected; and a whole session, with long-term distributions, replayed from
// its journal to the same settings and records.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "menu_file_session.hpp"

namespace {

using model_session::Database;
using model_session::has;

// Four by three shells give elements 5001 to 5012. The selection in kLines, all_elements() and the
// "12 elements" message all depend on this size, and load number 117 in the replay test depends on
// the external load set here.
interface::ModelOptions plate() {
    interface::ModelOptions o;
    o.nx = 4;
    o.ny = 3;
    o.directions = 2;
    o.frequencies = 8;
    o.external_loads = {3};  // external load 117, after the 16 wave cases
    o.level_coordinates = true;  // the hot spots extrapolate over the stress-point levels
    return o;
}

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("deletion_detail_files");
    return f;
}

// The fixture passes this text to its base class, so tests that use run() leave it out. Tests that
// call model_session::run or run_in directly have to put it in front themselves.
const std::string kSetUp = std::string(model_session::kOpenAndTransfer) + model_session::kTwoDirectionWaves;

// Every hot spot gets the same three node and element pairs, so hot spots differ by name only, and
// a deletion that hit the wrong one would show in the names alone.
std::string hotspot(const std::string& name) {
    return "CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK INCLUDE '" + name +
           "' 'spot' NODE 1001 5001 NODE 1002 5001 NODE 1003 5002 SKIP CURRENT-SUPERELEMENT\n";
}

class DeletionDetails : public model_session::PlateSession {
protected:
    DeletionDetails() : PlateSession(files(), kSetUp) {}
    static void SetUpTestSuite() { model_session::write_results_file(files(), "plate", plate()); }
};

// What the deletions act on, by name: the usage rows per run and hot spot, the
// hot spots, the weld normal lines and the line assigned to each element and hot
// spot.
struct Snapshot {
    // Everything is held by name instead of record number, so two models compare equal even if
    // their records are numbered differently.
    std::map<std::string, std::size_t> rows;  // "run/hotspot" -> usage rows
    std::vector<std::string> runs, hotspots, lines;
    std::map<std::string, std::string> element_lines, hotspot_lines;
    // The defaulted comparison covers every member, so a field added to the struct takes part
    // without further code.
    bool operator==(const Snapshot&) const = default;
};

// Works in two passes: the first reads the names of runs, hot spots and lines by record number,
// the second uses these maps to turn references into names. The maps must be filled before any
// reference is resolved.
Snapshot snapshot(const std::filesystem::path& file) {
    Database db(file);
    db.open(2);
    Snapshot s;
    std::map<std::int32_t, std::string> runs, hots, lines;
    for (std::int32_t r : db.records("RUN.NAM")) {
        const std::string name = db.text("RUN.NAM", r, 8);
        // Run names are stored with leading blanks, so "     RH1" becomes "RH1". For an all-blank
        // name the search gives npos, on which substr would throw; min turns it into the length
        // and the result is empty.
        s.runs.push_back(runs[r] = name.substr(std::min(name.find_first_not_of(' '), name.size())));
    }
    for (std::int32_t r : db.records("HOT.NME")) s.hotspots.push_back(hots[r] = db.text("HOT.NME", r, 15));
    for (std::int32_t r : db.records("WNL.NME")) s.lines.push_back(lines[r] = db.text("WNL.NME", r, 15));
    // "-" stands for no line, and "?" for a reference to a line record that is not there. A
    // deletion that left such a dangling reference therefore fails the comparison instead of
    // passing as unassigned.
    auto line_of = [&](std::int32_t r) { return r == 0 ? std::string("-") : lines.count(r) ? lines[r] : "?"; };
    for (std::int32_t r : db.records("USE.RUN")) {
        // Rows without a hot spot are counted under "run/-", and rows that point to a deleted hot
        // spot under "run/?". A row whose run is gone gets an empty run name, as in "/H1", so
        // leftovers stay visible.
        const std::int32_t hot = db.integer("USE.HOT", r);
        ++s.rows[runs[db.integer("USE.RUN", r)] + "/" + (hot > 0 ? (hots.count(hot) ? hots[hot] : "?") : "-")];
    }
    for (std::int32_t r : db.records("MEM.NAM"))
        s.element_lines[db.text("MEM.NAM", r, 8)] = line_of(db.integer("MEM.WNL", r));
    for (std::int32_t r : db.records("HOT.NME")) s.hotspot_lines[hots[r]] = line_of(db.integer("HOT.WNL", r));
    return s;
}

std::map<std::string, std::string> all_elements(const std::string& line) {
    std::map<std::string, std::string> m;
    // Element names are read as 8 characters, right-justified, so the key needs four blanks before
    // the four digits.
    for (int e = 5001; e <= 5012; ++e) m["    " + std::to_string(e)] = line;
    return m;
}

// RH1 saves its results and RH2 does not, so the deletion meets hot-spot rows of both kinds of
// run.
const std::string kHotRuns = hotspot("H1") + hotspot("H2") + hotspot("H3") +
                             "RUN FATIGUE-CHECK RH1 'first hot run' HOTSPOT-FATIGUE-CHECK YES ALL\n"
                             "RUN FATIGUE-CHECK RH2 'second hot run' HOTSPOT-FATIGUE-CHECK NO ALL\n";

TEST_F(DeletionDetails, DeleteHotspotRemovesItsRowsOfEveryRunAndOnlyThose) {
    // A second model gets the same commands without the deletion. Its snapshot, with H1 taken out
    // by hand, is the expected result, so no row count has to be written into the test.
    const auto kept = model_session::folder("deletion_details_hot_kept");
    copy_to(kept);
    const auto before = model_session::run(kept, "PLATE", "NEW", kSetUp + kHotRuns + "FILE EXIT\n");
    ASSERT_EQ(before.exit_status, 0) << before.output;
    const auto s = run(kHotRuns + "DELETE HOTSPOT ( H1 )\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "Hotspot H1 deleted."));
    Snapshot expected = snapshot(kept / "PLATE.MOD");
    // Both runs checked every hot spot.
    ASSERT_GT(expected.rows["RH1/H1"], 0u);
    // Reading a key that is not in the map adds it with 0, but the assertion then ends the test,
    // so no such entry can reach the comparison.
    ASSERT_GT(expected.rows["RH2/H1"], 0u);
    ASSERT_GT(expected.rows["RH2/H3"], 0u);
    expected.rows.erase("RH1/H1");
    expected.rows.erase("RH2/H1");
    // H1 was created first and so heads the list, which is in record order.
    expected.hotspots.erase(expected.hotspots.begin());
    expected.hotspot_lines.erase("H1");
    EXPECT_EQ(snapshot(folder_ / "PLATE.MOD"), expected);
}

// Two lines: W1 on all twelve elements and on H1, W2 on element 5003 and on H2.
const std::string kLines = hotspot("H1") + hotspot("H2") +
                           "CREATE WELD-NORMAL-LINE INCLUDE 'W1' 'first' NODES 1001 1002 90\n"
                           "CREATE WELD-NORMAL-LINE INCLUDE 'W2' 'second' NODES 1001 1006 45\n"
                           "SELECT ELEMENTS ONLY GROUP 5001 5012 1\n"
                           "ASSIGN WELD-NORMAL-LINE ON W1 ELEMENT CURRENT\n"
                           "ASSIGN WELD-NORMAL-LINE ON W2 ELEMENT 5003\n"
                           "ASSIGN WELD-NORMAL-LINE ON W1 HOTSPOT ( H1 )\n"
                           "ASSIGN WELD-NORMAL-LINE ON W2 HOTSPOT ( H2 )\n";

TEST_F(DeletionDetails, DeleteWeldNormalLineTakesItsAssignmentsAlong) {
    // The command names W1 only. W2 must survive together with its own element and hot spot.
    const auto s = run(kLines + "DELETE WELD-NORMAL-LINE DELETE-LINE ( W1 )\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    EXPECT_TRUE(has(s.output, "Weld Normal Line W1 and its assignments deleted."));
    const Snapshot got = snapshot(folder_ / "PLATE.MOD");
    EXPECT_EQ(got.lines, std::vector<std::string>{"W2"});
    // kLines assigns W1 to all twelve elements and then W2 to 5003, which replaces W1 there.
    // Deleting W1 thus clears eleven elements and leaves 5003 alone.
    auto elements = all_elements("-");
    elements["    5003"] = "W2";
    EXPECT_EQ(got.element_lines, elements);
    EXPECT_EQ(got.hotspot_lines, (std::map<std::string, std::string>{{"H1", "-"}, {"H2", "W2"}}));
}

// Each case removes assignments only: both lines must still exist afterwards, whatever the choice.
TEST_F(DeletionDetails, DeleteAssignmentByChoice) {
    struct Case {
        const char* name;
        std::string command;
        const char* message;
        std::map<std::string, std::string> elements, hotspots;
    };
    // The state that kLines leaves: W1 everywhere except 5003, where the later assignment of W2
    // holds.
    auto assigned = all_elements("W1");
    assigned["    5003"] = "W2";
    auto one_less = assigned;
    one_less["    5002"] = "-";
    const std::map<std::string, std::string> both = {{"H1", "W1"}, {"H2", "W2"}};
    // Element choices leave the hot spots as they were, and the hot-spot choice leaves the
    // elements. The deletion by selection clears 5003 too, although it carries W2, because it goes
    // by element and not by line. The name h1 finds H1, and the message shows the stored spelling.
    const Case cases[] = {
        {"all", "DELETE WELD-NORMAL-LINE DELETE-ASSIGNMENT ALL\n",
         "All assigments of Weld Normal Line to elements and hotspots are deleted.", all_elements("-"),
         {{"H1", "-"}, {"H2", "-"}}},
        {"one element", "DELETE WELD-NORMAL-LINE DELETE-ASSIGNMENT ELEMENT 5002\n",
         "The assignment of Weld Normal Line to element 5002 is deleted.", one_less, both},
        {"twelve elements", "DELETE WELD-NORMAL-LINE DELETE-ASSIGNMENT ELEMENT CURRENT\n",
         "The assigments of Weld Normal Line to current selection of 12 elements", all_elements("-"), both},
        {"hot spot in lower case", "DELETE WELD-NORMAL-LINE DELETE-ASSIGNMENT HOTSPOT ( h1 )\n",
         "The assignment of Weld Normal Line to hotspot H1 is deleted.", assigned, {{"H1", "-"}, {"H2", "W2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder and NEW model, since a case such as "all" would leave
        // nothing for the next one to delete.
        const auto folder = model_session::folder(std::string("deletion_details_") + c.name);
        copy_to(folder);
        const auto s = model_session::run(folder, "PLATE", "NEW", kSetUp + kLines + c.command + "FILE EXIT\n");
        SCOPED_TRACE(s.output);
        EXPECT_EQ(s.exit_status, 0);
        EXPECT_TRUE(has(s.output, c.message));
        EXPECT_TRUE(has(s.journal, "DELETE WELD-NORMAL-LINE")) << s.journal;
        const Snapshot got = snapshot(folder / "PLATE.MOD");
        EXPECT_EQ(got.lines, (std::vector<std::string>{"W1", "W2"}));
        EXPECT_EQ(got.element_lines, c.elements);
        EXPECT_EQ(got.hotspot_lines, c.hotspots);
    }
}

TEST_F(DeletionDetails, EmptyListsAndNothingSelectedAreRefused) {
    struct Case {
        const char* name;
        std::string commands;
        const char* message;
    };
    // The first two cases delete from a model in which nothing of that kind was created, so the
    // message is about the empty list and not about an unknown name. The third creates a line but
    // selects no elements, so the selection is what is refused.
    const Case cases[] = {
        {"no hot spot", "DELETE HOTSPOT ( H1 )\n", "Delete Hotspot: Hotspot name list is empty"},
        {"no line", "DELETE WELD-NORMAL-LINE DELETE-LINE ( W1 )\n", "Delete Weld Normal Line: Name list is empty"},
        {"empty selection",
         "CREATE WELD-NORMAL-LINE INCLUDE 'W1' 'first' NODES 1001 1002 90\n"
         "DELETE WELD-NORMAL-LINE DELETE-ASSIGNMENT ELEMENT DEFAULT\n",
         "Current element selection is empty."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folder = model_session::folder(std::string("deletion_refusal_") + c.name);
        copy_to(folder);
        const auto s = model_session::run(folder, "PLATE", "NEW", kSetUp + c.commands + "FILE EXIT\n");
        SCOPED_TRACE(s.output);
        EXPECT_TRUE(has(s.output, c.message));
        // A refused command is not journalled.
        std::istringstream in(s.journal);
        // Only lines that begin with DELETE are ruled out; the CREATE command of the third case
        // may be in the journal.
        for (std::string line; std::getline(in, line);) EXPECT_NE(line.rfind("DELETE", 0), 0u) << line;
    }
}

// The stress-block tables and the settings that the session's definitions write.
std::vector<std::string> definitions(const std::filesystem::path& file) {
    Database db(file);
    std::vector<std::string> out;
    for (const char* key : {"DEFAULT SN CURVE", "RUN NAME"})
        out.push_back(std::string(key) + "=" + db.text_setting(key));
    // HXGERC takes no database argument, so it is called while db is in scope.
    float life = 0;
    HXGERC("FATIGUE LIFE", life);
    out.push_back("FATIGUE LIFE=" + std::to_string(life));
    // The settings above are read before this call, the tables below after it.
    db.open(2);
    for (std::int32_t r : db.records("LTD.NAM"))
        out.push_back("LTD " + db.text("LTD.NAM", r, 15) + " " + db.text("LTD.TYP", r, 15));
    for (std::int32_t r : db.records("FLO.NAM"))
        out.push_back("FLO " + db.text("FLO.NAM", r, 15) + " " + std::to_string(db.real("FLO.ACF", r)));
    // One text per row: the load case number, its LN0 value and six marks. References to FLO
    // records become "x" or "-", so the text does not depend on how a replay numbers its records.
    for (std::int32_t r : db.records("LC_SBM.NUM")) {
        std::string l = "LC_SBM " + std::to_string(db.integer("LC_SBM.NUM", r)) + " " +
                        std::to_string(db.real("LC_SBM.LN0", r));
        for (std::int32_t a : db.integers("LC_SBM.FLO", r, 6)) l += a > 0 ? " x" : " -";
        out.push_back(l);
    }
    return out;
}

TEST_F(DeletionDetails, AWholeSessionReplaysFromItsJournal) {
    // W1 names both a weld normal line and a long-term distribution; the two live in separate
    // tables, WNL and LTD. The refused NOSUCH constants come before the accepted ones, and each
    // kind of deletion follows the runs, so the journal has to keep the order as well as the
    // commands.
    const std::string commands =
        kLines +
        "RUN FATIGUE-CHECK RH1 'hot run' HOTSPOT-FATIGUE-CHECK YES ALL\n"
        "RUN FATIGUE-CHECK RE1 'element run' ELEMENT-FATIGUE-CHECK YES ALL\n"
        "RUN FATIGUE-CHECK RE2 'second element run' ELEMENT-FATIGUE-CHECK NO ALL\n"
        "DEFINE SHELL-FATIGUE-CONSTANTS 30 0.9 14 NOSUCH 3 3 3 3 3 2 2\n"
        "DEFINE SHELL-FATIGUE-CONSTANTS 25 0.5 12 ZRVC-III 2 2 2 2 2 1.5 1.25\n"
        "CREATE LONG-TERM-DISTRIBUTION W1 'weibull' WEIBULL 0.9\n"
        "CREATE LONG-TERM-DISTRIBUTION H3 'three points' HISTOGRAM ( 1 10 2 20 3 30 )\n"
        "ASSIGN LONG-TERM-DISTRIBUTION 117 A_Y W1 7.5\n"
        "ASSIGN LONG-TERM-DISTRIBUTION 117 A_Z H3 6.5\n"
        "DELETE HOTSPOT ( H2 )\n"
        "DELETE WELD-NORMAL-LINE DELETE-ASSIGNMENT ELEMENT 5002\n"
        "DELETE RUN ( RE1 )\n"
        "FILE EXIT\n";
    // The whole text, set-up and FILE EXIT included, is passed here directly instead of through
    // the fixture's run().
    const auto first = model_session::run_in(folder_, "NEW", kSetUp + commands);
    ASSERT_EQ(first.exit_status, 0) << first.output;
    // Checking the journal first names the command that was not written, which a difference
    // between two models would not tell.
    for (const char* c : {"CREATE LONG-TERM-DISTRIBUTION", "ASSIGN LONG-TERM-DISTRIBUTION", "DELETE HOTSPOT",
                          "DELETE WELD-NORMAL-LINE", "DELETE RUN", "DEFINE SHELL-FATIGUE-CONSTANTS"})
        EXPECT_TRUE(has(first.journal, c)) << c << "\n" << first.journal;
    const auto again = model_session::folder("deletion_details_replay");
    copy_to(again);
    const auto replay = model_session::run_in(again, "NEW", first.journal + "FILE EXIT\n");
    SCOPED_TRACE(replay.output);
    EXPECT_EQ(replay.exit_status, 0);
    const Snapshot a = snapshot(folder_ / "PLATE.MOD"), b = snapshot(again / "PLATE.MOD");
    // The first model is checked against fixed values: RE1 and H2 were deleted, so RH1, RE2 and H1
    // remain. Without this, two models with the same wrong content would compare equal.
    EXPECT_EQ(a.runs, (std::vector<std::string>{"RH1", "RE2"}));
    EXPECT_EQ(a.hotspots, std::vector<std::string>{"H1"});
    EXPECT_EQ(b, a);
    const auto da = definitions(folder_ / "PLATE.MOD"), db = definitions(again / "PLATE.MOD");
    // Three settings leave five table rows, which fits two distributions, two assignments and the
    // single load case 117. The count also keeps two empty lists from passing as equal.
    EXPECT_EQ(da.size(), 8u);
    // db is the replay's list of texts here, not a Database as elsewhere.
    EXPECT_EQ(db, da);
}

}  // namespace
