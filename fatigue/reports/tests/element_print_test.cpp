// fatigue/reports/tests/element_print_test.cpp
//
// PRINT FATIGUE-CHECK-RESULTS of an element run through the print command: the page
// header, the rows in the order of the priority, the range filter, " PASS" and
// "*FAIL", the counts and the notes for a run without rows.
#include <gtest/gtest.h>

#include <cstdio>

#include "fatigue/reports/element_results.hpp"
#include "fatigue/reports/print_command.hpp"
#include "fatigue/reports/results_print.hpp"
#include "reports_fixture.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using reports_test::ReportsDatabase;
using reports_test::UseRow;

// Prints a small run through TVPRIU and judges the outcome by its printed lines, its messages and
// its status. SetUp stores three usage rows, dialog writes the fields an accept reads, and a test
// may overwrite single fields before it calls TVPRIU with an action text. Printed lines gather in
// screen_, so tests that print repeatedly clear it in between. The header test calls TVPRHD
// directly, and the last test also binds a positions hook.
class ElementPrint : public ReportsDatabase {
protected:
    void SetUp() override {
        ReportsDatabase::SetUp();
        add_member("11", 21, 8);
        add_member("12", 21, 8);
        add_member("13", 21, 8);
        run_ = add_run("ALPHA", "STRS-PNT", 1);
        // The values give each priority its own order: stored order is 11, 12, 13, falling usage
        // key gives 12, 13, 11 and falling sea key gives 11, 13, 12. Only element 12 has a usage
        // factor above 1.
        add_use({.member = "11", .usage = 0.25f, .key = 10, .run = run_, .position = 3, .sea_usage = 0.9f, .sea_key = 90});
        add_use({.member = "12", .usage = 1.5f, .key = 30, .run = run_, .position = 1, .sea_usage = 0.1f, .sea_key = 10});
        add_use({.member = "13", .usage = 0.6f, .key = 20, .run = run_, .position = 2, .sea_usage = 0.5f, .sea_key = 50});
    }
    // The dialog values of an accept.
    static void dialog(const std::string& run, const std::string& priority, const std::string& range,
                       const std::string& format = "Full") {
        std::int32_t st = 0;
        XSPTXT("RunNam", run, st);
        XSPALT("Print", "Element", st);
        XSPALT("ElmPriority", priority, st);
        XSPALT("Format", format, st);
        XSPALT("Range", range, st);
        // All four limits are filled in whatever the range is, and the range decides which of them
        // count. With these numbers, usage 0.25 is below, 1.5 is above, and 0.6 is both above 0.5
        // and between 0.3 and 1.0.
        XSPREA("Above", 0.5f, st);
        XSPREA("Below", 0.5f, st);
        XSPREA("Minimum", 0.3f, st);
        XSPREA("Maximum", 1.0f, st);
    }
    // The element names of the printed rows, in order.
    std::vector<std::string> rows() const {
        std::vector<std::string> names;
        for (const std::string& l : screen()) {
            if (l.size() < 8) continue;
            const std::string head = l.substr(0, 7);
            if (head == "     11" || head == "     12" || head == "     13" || head == "11     " ||
                head == "12     " || head == "13     ")
                names.push_back(l.substr(0, 7));
        }
        return names;
    }
    std::int32_t run_ = 0;
};

// Rows, order, filter and verdicts for each priority and range.
TEST_F(ElementPrint, PriorityOrdersAndRangeFilters) {
    struct Case {
        const char* priority;
        const char* range;
        std::vector<std::string> rows;  // element name and status, in printed order
        const char* printed;
        const char* failed;
    };
    // The sea-state priority filters on the sea usage and not on the usage factor: above 0.5
    // leaves only element 11 with 0.9, and element 13 with exactly 0.5 is out. Its rows have no
    // verdict, so the failed count is 0 even though element 12 has usage 1.5. The second case also
    // shows that the capitals of the priority text do not matter.
    const Case cases[] = {
        {"Worst usage factor", "Above", {"12*FAIL", "13 PASS"}, "2", "1"},
        {"Worst Usage Factor", "Below", {"11 PASS"}, "1", "0"},
        {"Worst usage factor", "Between", {"13 PASS"}, "1", "0"},
        {"Worst usage factor", "All", {"12*FAIL", "13 PASS", "11 PASS"}, "3", "1"},
        {"Selected elements", "All", {"11 PASS", "12*FAIL", "13 PASS"}, "3", "1"},
        {"Worst sea state", "All", {"11", "13", "12"}, "3", "0"},
        {"Worst sea state", "Above", {"11"}, "1", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.priority) + " " + c.range);
        screen_.clear();
        dialog("ALPHA", c.priority, c.range);
        // Starts from a value that is not a success, so the check below proves that TVPRIU set the
        // status.
        std::int32_t st = -1;
        TVPRIU("Pri+Fcf+Acc", st);
        EXPECT_EQ(st, 0);
        std::vector<std::string> got;
        for (const std::string& l : screen()) {
            // A row is recognised by the element name at its start; the length check ensures that
            // the five status characters from column 8 are there to be cut out.
            if (l.size() < 13 || (l.substr(0, 2) != "11" && l.substr(0, 2) != "12" && l.substr(0, 2) != "13")) continue;
            const std::string status = l.substr(8, 5);
            // The status keeps its leading blank or star, hence the expected "11 PASS" and
            // "12*FAIL". For the sea-state priority that column holds something else, so only the
            // name is compared.
            got.push_back(l.substr(0, 2) + (std::string(c.priority).rfind("Worst sea", 0) == 0 ? "" : status));
        }
        EXPECT_EQ(got, c.rows);
        EXPECT_TRUE(on_screen(std::string("Number of elements printed : ") + c.printed));
        EXPECT_TRUE(on_screen(std::string("Number of elements failed  : ") + c.failed));
    }
}

// A header line is left out when it has nothing to say: a blank range drops the usage factor line,
// and the unknown priority XYZ drops the priority line while the rest still prints.
TEST_F(ElementPrint, PageHeaderLines) {
    using fatigue_reports::ResultsPrintArguments;
    struct Case {
        std::string priority, range;
        // The second limit shows only for BETWEEN; ABOVE and BELOW use the first.
        std::array<float, 2> thresholds;
        bool hotspot;
        // Matters for hot spots, where 2 ends the priority line in Hot&IntPnt and 1 in Hotspots;
        // the element headers carry no such ending.
        std::int32_t sort;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"MWL", "BETWEEN", {0.2f, 0.8f}, false, 1,
         {"STOCHASTIC     ELEMENT fatigue check results", "Run: ALPHA     Superelement $NONE",
          "Priority.....: Worst Usage Factor", "Usage factor : Between  0.20  and  0.80",
          "Design Fatigue Life: 20.0   Years"}},
        {"FEL", "ABOVE  ", {0.8f, 0.0f}, false, 1,
         {"STOCHASTIC     ELEMENT fatigue check results", "Run: ALPHA     Superelement $NONE",
          "Priority.....: Selected Elements", "Usage factor : Above  0.80", "Design Fatigue Life: 20.0   Years"}},
        {"MWL", "       ", {0.0f, 0.0f}, true, 2,
         {"STOCHASTIC     HOTSPOT fatigue check results", "Run: ALPHA     Superelement $NONE",
          "Priority.....: Worst Usage Factor Hot&IntPnt", "Design Fatigue Life: 20.0   Years"}},
        {"WSS", "BELOW  ", {0.5f, 0.0f}, true, 1,
         {"STOCHASTIC     HOTSPOT fatigue check results", "Run: ALPHA     Superelement $NONE",
          "Priority.....: Worst Sea State. Hotspots", "Usage factor : Below  0.50",
          "Design Fatigue Life: 20.0   Years"}},
        {"XYZ", "       ", {0.0f, 0.0f}, false, 1,
         {"STOCHASTIC     ELEMENT fatigue check results", "Run: ALPHA     Superelement $NONE",
          "Design Fatigue Life: 20.0   Years"}},
    };
    for (const Case& c : cases) {
        ResultsPrintArguments a;
        a.priority = c.priority;
        a.range = c.range;
        a.thresholds = c.thresholds;
        a.run_name = "ALPHA";
        a.fatigue_check = "STOCHASTIC";
        a.design_life = 20.0f;
        a.sort_target = c.sort;
        std::vector<std::string> got;
        // Takes each line as a copy, because the blanks are trimmed off below.
        for (std::string l : TVPRHD(a, c.hotspot)) {
            // Checked before trimming, since the fixed width of 59 characters is part of what
            // TVPRHD delivers.
            EXPECT_EQ(l.size(), 59u);
            // On an all-blank line the search returns npos, and npos + 1 wraps to 0, so the line
            // becomes empty instead of throwing.
            l.erase(l.find_last_not_of(' ') + 1);
            got.push_back(l);
        }
        EXPECT_EQ(got, c.lines) << c.priority;
    }
}

// A run without results is not an error: the status is 0 and the notes go to the messages. The
// rows of ALPHA are in the same table and must not be taken for those of EMPTY.
TEST_F(ElementPrint, RunWithoutRowsGetsTheNoteOnly) {
    add_run("EMPTY", "STRS-PNT");
    dialog("EMPTY", "Worst usage factor", "All");
    std::int32_t st = -1;
    TVPRIU("Pri+Fcf+Acc", st);
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(said("Run EMPTY: No results exist since no elements are available."));
    EXPECT_TRUE(said("Command PRINT RUN-OVERVIEW ELEMENTS prints overview of selected elements."));
    EXPECT_FALSE(on_screen("Number of elements printed"));
}

// Between leaves out both of its limits, so with 0.6 twice even element 13, whose usage factor is
// 0.6, is not printed. Since the run does have rows, the note stands on the printout and not among
// the messages.
TEST_F(ElementPrint, EqualThresholdsLeaveNoRowAndSaySo) {
    dialog("ALPHA", "Worst usage factor", "Between");
    std::int32_t st = 0;
    // Must follow the dialog call, which has just set 0.3 and 1.0.
    XSPREA("Minimum", 0.6f, st);
    XSPREA("Maximum", 0.6f, st);
    TVPRIU("Pri+Fcf+Acc", st);
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(on_screen("No elements have usage factor within defined range for print-out"));
    EXPECT_FALSE(on_screen("Number of elements printed"));
}

// Each refusal gives status 1 and a message of its own. The messages pile up during the test, so
// every step looks for a text that the earlier steps do not produce.
TEST_F(ElementPrint, RefusalsOfTheAccept) {
    std::int32_t st = 0;
    dialog("NOSUCH", "Worst usage factor", "All");
    TVPRIU("Pri+Fcf+Acc", st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(said("The Run name NOSUCH you have given does not exist. Please try again."));
    dialog("ALPHA", "Largest", "All");
    TVPRIU("Pri+Fcf+Acc", st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(said("use option WORST-USAGE-FACTOR or SELECTED-ELEMENTS-OR-HOTSPOTS"));
    // Puts a valid selection back, so that the next refusal can come only from the action text and
    // not from the rejected priority.
    dialog("ALPHA", "Worst usage factor", "All");
    TVPRIU("Pri+Ucf+Acc", st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(said("You have requested a print of FATIGUE check results. Please use command: PRINT "
                     "FATIGUE-CHECK-RESULTS."));
    // An action with an unknown middle part is refused by name, with the full text repeated in the
    // message.
    TVPRIU("Pri+Xyz+Acc", st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(said("Callback to S/R TVPRIU is illegal. Action code: Pri+Xyz+Acc"));
}

TEST_F(ElementPrint, UpdateProposesThresholdsAndTheLastRun) {
    std::int32_t st = -1;
    TVPRIU("Pri+Fcf+Upd", st);
    EXPECT_EQ(st, 0);
    float v = 0.0f;
    XSGREA("Above", v, st);
    EXPECT_FLOAT_EQ(v, 0.8f);
    XSGREA("Maximum", v, st);
    EXPECT_FLOAT_EQ(v, 0.8f);
    XSGREA("Below", v, st);
    EXPECT_FLOAT_EQ(v, 0.5f);
    XSGREA("Minimum", v, st);
    EXPECT_FLOAT_EQ(v, 0.5f);
    // Seven blanks give the string the length of the expected answer before it is passed in to be
    // filled.
    std::string print(7, ' ');
    XSGALT("Print", print, st);
    EXPECT_EQ(print, "Element");
    // After an accepted "Between" 0.3 .. 1.0 the update puts them back.
    dialog("ALPHA", "Worst usage factor", "Between");
    TVPRIU("Pri+Fcf+Acc", st);
    // Overwrites the accepted limits, so that finding 0.3 and 1.0 afterwards proves the update
    // wrote them.
    XSPREA("Minimum", 0.0f, st);
    XSPREA("Maximum", 0.0f, st);
    XSPREA("Above", 0.1f, st);
    TVPRIU("Pri+Fcf+Upd", st);
    XSGREA("Minimum", v, st);
    EXPECT_FLOAT_EQ(v, 0.3f);
    XSGREA("Maximum", v, st);
    EXPECT_FLOAT_EQ(v, 1.0f);
    XSGREA("Above", v, st);
    EXPECT_FLOAT_EQ(v, 0.1f);
}

// The print in between walks the rows by falling key; any order it left behind would show up as a
// difference in the second stored-order print.
TEST_F(ElementPrint, TheSamePrintTwiceListsTheSameRows) {
    dialog("ALPHA", "Selected elements", "All");
    std::int32_t st = -1;
    TVPRIU("Pri+Fcf+Acc", st);
    // A copy, so it survives the clearing of the screen on the next line.
    const auto first = screen();
    screen_.clear();
    dialog("ALPHA", "Worst usage factor", "All");
    TVPRIU("Pri+Fcf+Acc", st);
    screen_.clear();
    dialog("ALPHA", "Selected elements", "All");
    TVPRIU("Pri+Fcf+Acc", st);
    EXPECT_EQ(screen(), first);
}

// The check-point coordinates come from the positions hook once per printed element,
// in the order of the internal element numbers whatever the print order, and each row
// shows its own element's point (positions 3, 1 and 2 of elements 11, 12 and 13).
TEST_F(ElementPrint, CheckPointPositionsReadInElementOrderAndShownOnTheirOwnRows) {
    std::vector<std::int32_t> calls;
    // The hook captures the local list by reference and stays bound outside the fixture, so it has
    // to be unbound before this test ends.
    fatigue_reports::bind_check_point_positions(
        [&calls](std::int32_t element, std::int32_t, const std::string&, std::int32_t, const std::string&,
                 std::vector<std::array<float, 3>>& points, std::vector<std::int32_t>& nodes) {
            calls.push_back(element);
            points.clear();
            // The X value encodes both element and position: position 1 of element 12 gives 12 *
            // 100 + 1 = 1201, printed as 1.201E+03. A row showing another element's point or
            // another position would therefore be noticed.
            for (int p = 1; p <= 8; ++p) points.push_back({static_cast<float>(element * 100 + p), 7.0f, -3.0f});
            nodes.clear();
            return true;
        });
    struct Case {
        const char* priority;
        const char* range;
        std::vector<std::int32_t> calls;
        std::vector<std::string> rows;  // element and the X of its row, in printed order
    };
    // The calls stay in rising element order even when the rows do not, and elements outside the
    // range are not asked for: above 0.5 only 12 and 13 are.
    const Case cases[] = {
        {"Worst usage factor", "All", {11, 12, 13}, {"12 1.201E+03", "13 1.302E+03", "11 1.103E+03"}},
        {"Worst sea state", "All", {11, 12, 13}, {"11 1.103E+03", "13 1.302E+03", "12 1.201E+03"}},
        {"Worst usage factor", "Above", {12, 13}, {"12 1.201E+03", "13 1.302E+03"}},
        {"Selected elements", "Below", {11}, {"11 1.103E+03"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.priority) + " " + c.range);
        screen_.clear();
        // The hook only appends, so the calls of the previous case have to be removed first.
        calls.clear();
        dialog("ALPHA", c.priority, c.range);
        std::int32_t st = -1;
        TVPRIU("Pri+Fcf+Acc", st);
        EXPECT_EQ(st, 0);
        EXPECT_EQ(calls, c.calls);
        // The X coordinate stands after the element type on the line below the element's.
        std::vector<std::string> got;
        std::string element;
        for (const std::string& l : screen()) {
            const std::size_t at = l.find("LHEX21");
            if (at == std::string::npos) {
                // Remembers the element for the line that follows; any line not starting with 1
                // forgets it, so a coordinate is never paired with an element from further up.
                element = l.size() > 2 && (l[0] == '1') ? l.substr(0, 2) : std::string();
                continue;
            }
            // The X value begins 8 characters after the start of the type name, past its 6
            // characters and 2 more, and is 9 characters wide, as in 1.201E+03.
            if (!element.empty()) got.push_back(element + " " + l.substr(at + 8, 9));
            element.clear();
        }
        EXPECT_EQ(got, c.rows);
    }
    // Passing an empty function releases the hook before the captured list goes out of scope.
    fatigue_reports::bind_check_point_positions({});
}

}  // namespace
