// fatigue/startup/tests/input_commands_session_test.cpp
//
// Sessions of the whole program on a transferred generated plate of six 4-node
// shells (elements 5001 to 5006): SELECT ELEMENTS and SELECT SET ELEMENTS with
// their options and modes, ASSIGN K-FACTORS, ASSIGN STRESS-TYPE-K-FACTORS, ASSIGN
// SN-CURVE and CREATE FATIGUE-CHECK-POINTS ELEMENT-CHECK, with the model database
// read back, and the journal of such a session replayed on a fresh model.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "model_session_support.hpp"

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

const char kTransfer[] =
    "FILE OPEN BXN-DIRECT-ACCESS './' 'plate'\n"
    "FILE TRANSFER 1 MODEL LOADS 'None'\n";

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("input_commands_files");
    return f;
}

// The lines of the output that hold the text, in order.
std::vector<std::string> lines_with(const std::string& output, std::string_view part) {
    std::vector<std::string> out;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        const std::size_t at = line.find(part);
        if (at != std::string::npos) out.push_back(line.substr(at));
    }
    return out;
}

class InputCommandsSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() { model_session::write_results_file(files(), "plate", plate()); }
    void SetUp() override {
        folder_ = model_session::folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        copy_to(folder_);
    }
    static void copy_to(const std::filesystem::path& folder) {
        std::filesystem::copy_file(files() / "plate.BXN", folder / "plate.BXN",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    model_session::Session run(const std::string& commands) {
        return model_session::run(folder_, "PLATE", "NEW", std::string(kTransfer) + commands + "FILE EXIT\n");
    }
    std::filesystem::path folder_;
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
