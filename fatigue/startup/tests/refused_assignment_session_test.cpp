// fatigue/startup/tests/refused_assignment_session_test.cpp
//
// A command refused for an element name that selects nothing leaves the element
// selection as it was. On the example plate (36 elements) the main job's set-up lines,
// an element selection (all 36, or a group of 10), then ASSIGN SN-CURVE,
// SN-CURVE-SORTED, K-FACTORS, STRESS-TYPE-K-FACTORS or WELD-NORMAL-LINE on a missing
// element, element 0 or a named set that holds no element (and the commands beside them that take an element name: the
// deletion of weld normal line assignments, the dump print of an element): refused,
// not journalled, what the command would have changed left as it was,
// and the selection print and the run that follow count the elements selected before,
// as the replay of the journal does. A run whose selection holds no element is refused
// as such.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "plate_session_fixture.hpp"

namespace {

using model_session::has;
using model_session::lines_with;

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("refused_assignment_files");
    return f;
}

// The main job's set-up lines: the wave data of its four directions and its scaling.
constexpr char kSetUp[] =
    "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.25\n"
    "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.375\n"
    "ASSIGN WAVE-DIRECTION-PROBABILITY 180 0.125\n"
    "ASSIGN WAVE-DIRECTION-PROBABILITY 270 0.25\n"
    "ASSIGN WAVE-STATISTICS 0 ZRV-NA\n"
    "ASSIGN WAVE-STATISTICS 90 ZRV-NA\n"
    "ASSIGN WAVE-STATISTICS 180 ZRV-NA\n"
    "ASSIGN WAVE-STATISTICS 270 ZRV-NA\n"
    "DEFINE SHELL-FATIGUE-CONSTANTS : : : : : : : : : : 0.028\n";

class RefusedAssignmentSession : public model_session::PlateSession {
protected:
    RefusedAssignmentSession() : PlateSession(files(), std::string(model_session::kOpenAndTransfer) + kSetUp) {}
    static void SetUpTestSuite() { model_session::write_results_file(files(), "plate", model_session::example_plate()); }
    // The commands as a command file brings them (a refused command is not asked again).
    model_session::Session run_batch(const std::string& commands) {
        lmtest::terminal_session() = false;
        const auto s = run(commands);
        lmtest::terminal_session() = true;
        return s;
    }
};

// The lines of the text that hold the part, from the part on, trailing blanks cut.
std::vector<std::string> trimmed_lines_with(const std::string& text, std::string_view part) {
    std::vector<std::string> out = lines_with(text, part);
    for (std::string& l : out) l.erase(l.find_last_not_of(' ') + 1);
    return out;
}

// The last line of the text that holds the part, from the part on ("" for none).
std::string last_line_with(const std::string& text, std::string_view part) {
    const std::vector<std::string> all = lines_with(text, part);
    return all.empty() ? std::string() : all.back();
}

std::string with_element(std::string command, const std::string& element) {
    for (std::size_t at; (at = command.find('@')) != std::string::npos;) command.replace(at, 1, element);
    return command;
}

TEST_F(RefusedAssignmentSession, ARefusedCommandLeavesTheElementSelectionAsItWas) {
    struct Refused {
        const char* name;
        const char* before;   // what the command needs, after the selection
        const char* command;  // "@" stands for the element name
        const char* kept = nullptr;  // a text field of the model's first record that stays,
        const char* value = nullptr;  // and its value
    };
    const Refused refused[] = {
        {"ASSIGN SN-CURVE", "", "ASSIGN SN-CURVE @ ZRVC-II\n"},
        {"ASSIGN SN-CURVE-SORTED", "", "ASSIGN SN-CURVE-SORTED @ ZRV OLDER ZRVC-III\n"},
        {"ASSIGN K-FACTORS", "", "ASSIGN K-FACTORS @ 1 1.3 1 1 1\n"},
        {"ASSIGN STRESS-TYPE-K-FACTORS", "", "ASSIGN STRESS-TYPE-K-FACTORS @ 1 1.5 1 1 1 1.2 1 1 1 1 1 1 1 1 1\n"},
        {"ASSIGN WELD-NORMAL-LINE",
         "CREATE WELD-NORMAL-LINE INCLUDE 'W1' 'first' NODES 1001 1002 45\n"
         "ASSIGN WELD-NORMAL-LINE ON W1 ELEMENT 5003\n",
         "ASSIGN WELD-NORMAL-LINE ON W1 ELEMENT @\n", "WNL.SET", "5003"},
        {"DELETE WELD-NORMAL-LINE", "CREATE WELD-NORMAL-LINE INCLUDE 'W1' 'first' NODES 1001 1002 45\n",
         "DELETE WELD-NORMAL-LINE DELETE-ASSIGNMENT ELEMENT @\n"},
        {"PRINT FATIGUE-RESULTS-DUMP",
         "DEFINE FATIGUE-RESULTS-DUMP 'DUMP' NEW ON OFF OFF ON ON ON 3 ON 3\n"
         "RUN FATIGUE-CHECK R0 'dumped' ELEMENT-FATIGUE-CHECK YES ALL\n",
         "PRINT FATIGUE-RESULTS-DUMP R0 ELEMENT @\n"},
    };
    const struct {
        const char* select;
        const char* count;  // the elements selected, as the prints write the count
    } selections[] = {{"SELECT ELEMENTS INCLUDE ALL\n", "36"}, {"SELECT ELEMENTS ONLY GROUP 5001 5010 1\n", "10"}};
    for (const auto& c : refused) {
        for (const auto& selection : selections) {
            for (const char* element : {"9999", "0", "EMPTY"}) {
                SCOPED_TRACE(std::string(c.name) + " " + element + " after " + selection.select);
                folder_ = model_session::folder("refused_assignment");
                copy_to(folder_);
                const std::string command = with_element(c.command, element);
                // The set EMPTY is made before the selection and emptied again.
                const std::string empty_set = std::string_view(element) == "EMPTY"
                                                  ? "SELECT SET ELEMENTS 'EMPTY' INCLUDE ELEMENT 5001\n"
                                                    "SELECT SET ELEMENTS 'EMPTY' EXCLUDE ELEMENT 5001\n"
                                                  : "";
                const auto s = run_batch(empty_set + selection.select + c.before +
                                   "SET PRINT FILE 60 24 './' 'SELECTION' LANDSCAPE\n"
                                   "PRINT RUN-OVERVIEW ELEMENTS\n" +
                                   command + "PRINT RUN-OVERVIEW ELEMENTS\n"
                                   "RUN FATIGUE-CHECK R1 'after the refusal' ELEMENT-FATIGUE-CHECK YES ALL\n");
                EXPECT_EQ(s.exit_status, 1) << s.output;  // the refused command
                EXPECT_TRUE(has(s.output, "does not exist")) << s.output;
                EXPECT_FALSE(has(s.journal, command)) << s.journal;
                const std::string counted = std::string("Number of elements in selection = ") + selection.count;
                std::ifstream in(folder_ / "SELECTION.LIS");
                const std::string print((std::istreambuf_iterator<char>(in)), {});
                EXPECT_EQ(trimmed_lines_with(print, "Number of elements in selection"),
                          (std::vector<std::string>{counted, counted}));
                const std::string checked =
                    std::string("The number of elements to be checked is.........: ") + selection.count;
                EXPECT_EQ(last_line_with(s.output, "The number of elements to be checked is"), checked);
                EXPECT_TRUE(has(s.output, "Run R1 completed.")) << s.output;
                if (c.kept) {
                    model_session::Database db(folder_ / "PLATE.MOD");
                    db.open(2);
                    const auto records = db.records(c.kept);
                    ASSERT_FALSE(records.empty());
                    EXPECT_EQ(db.text(c.kept, records.front(), 15), c.value);
                }

                // The journal leaves the refused command out and replays to the same run.
                const auto again = model_session::folder("refused_assignment_replay");
                copy_to(again);
                const auto replay = model_session::run(again, "PLATE", "NEW", s.journal + "FILE EXIT\n");
                EXPECT_EQ(replay.exit_status, 0) << replay.output;
                EXPECT_EQ(last_line_with(replay.output, "The number of elements to be checked is"), checked);
            }
        }
    }
}

// A run whose element selection holds no element is refused, whatever count the last
// selection left: the next session's selection is the set DEFAULT, emptied before
// the set A of one element was made.
TEST_F(RefusedAssignmentSession, ARunOfAnEmptySelectionIsRefused) {
    ASSERT_EQ(run_batch("SELECT ELEMENTS EXCLUDE ALL\nSELECT SET ELEMENTS 'A' INCLUDE ELEMENT 5003\n").exit_status, 0);
    lmtest::terminal_session() = false;
    const auto s = model_session::run(folder_, "PLATE", "OLD",
                                      "RUN FATIGUE-CHECK R1 'nothing' ELEMENT-FATIGUE-CHECK YES ALL\nFILE EXIT\n");
    lmtest::terminal_session() = true;
    EXPECT_EQ(s.exit_status, 1);
    EXPECT_TRUE(has(s.output, "No Elements have been selected !!!")) << s.output;
    EXPECT_TRUE(has(s.output, "Run attempt R1 failed!!.")) << s.output;
    EXPECT_FALSE(has(s.output, "completed.")) << s.output;
    const model_session::RunTraces t = model_session::run_traces(folder_ / "PLATE.MOD");
    EXPECT_EQ(t.runs, 0u);
    EXPECT_EQ(t.uses, 0u);
    EXPECT_EQ(t.r1_sets, 0u);
}

}  // namespace
