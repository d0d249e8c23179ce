// framecheck/selections/tests/selection_options_test.cpp
//
// The member-selection options: the line between two joints with its tolerance rule,
// members with a section, the actions Include, Only and Exclude, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "framecheck/selections/selection_options.hpp"
#include "framecheck/selections/tests/selection_fixture.hpp"

namespace {

using selection_test::SelectionDatabase;

// Runs the member options on small hand-made models and checks the members left in one edited set,
// the status and the message shown. The line and section tests build their model once and then go
// through a table of cases, each of which resets the dialog values before it calls the option. The
// set is made afresh for each test but shared by its cases, so a case that expects an exact
// content relies on the set being empty when it starts. The window and pick options are called
// here without a display, so just their refusal is covered.
class SelectionOptions : public SelectionDatabase {
protected:
    void SetUp() override {
        SelectionDatabase::SetUp();
        edit = set_of("EDIT", "MEM.NAM", {});
    }
    // Sorted by record number, because the set's own order does not matter here; expected lists
    // must be sorted the same way before they are compared.
    std::vector<std::int32_t> edited() {
        std::vector<std::int32_t> v = members_of(edit, "MEM.NAM");
        std::sort(v.begin(), v.end());
        return v;
    }
    // Takes the members out but keeps the set, so the handle in edit stays valid for the next
    // case.
    void empty_edit() { DMREMT(edit, 2, 0, table_of("MEM.NAM")); }
    std::int32_t edit = 0;
};

TEST_F(SelectionOptions, LineSelectsMembersWithBothJointsNearTheSegment) {
    const std::int32_t a = joint("1", 0, 0, 0), b = joint("2", 10, 0, 0);
    // Makes a member with two joints of its own, named after it with A and B added. The member
    // name may have at most seven characters, or the joint names would not fit in eight.
    auto two = [&](std::string_view name, std::array<float, 3> p, std::array<float, 3> q, std::int32_t key = 0) {
        const std::int32_t j1 = joint(std::string(name) + "A", p[0], p[1], p[2]);
        const std::int32_t j2 = joint(std::string(name) + "B", q[0], q[1], q[2]);
        return member(name, key, {j1, j2});
    };
    const std::int32_t on = member("ON", 0, {a, b});
    // The second joint lies on the line, so the first one decides: it is 0.5 off the line, which
    // tolerance 0.6 accepts and 0.4 refuses.
    const std::int32_t off_half = two("OFF", {2, 0.5f, 0}, {5, 0, 0});
    // Here the distance is measured along the line: x = 10.5 is 0.5 past the end at x = 10.
    const std::int32_t past_end = two("PAST", {10.5f, 0, 0}, {5, 0, 0});
    // At 2 past the end, this member is outside every tolerance tried below.
    const std::int32_t far_end = two("FAR", {12, 0, 0}, {5, 0, 0});
    const std::int32_t before = two("BEFORE", {-0.5f, 0, 0}, {3, 0, 0});
    // All three joints lie on the line, so only the rule of exactly two joints keeps this member
    // out.
    const std::int32_t three = member("THREE", 0, {a, b, joint("M", 5, 0, 0)});
    const std::int32_t skipped = two("SKIP", {1, 0, 0}, {2, 0, 0}, -1);
    (void)three;
    (void)skipped;
    (void)far_end;
    struct Case {
        const char* what;
        std::optional<float> tolerance;
        std::vector<std::int32_t> selected;
    };
    std::vector<Case> cases = {
        {"tolerance 0: both joints exactly on the segment", 0.0f, {on}},
        {"tolerance 1", 1.0f, {on, off_half, past_end, before}},
        {"no tolerance given: 1.0", std::nullopt, {on, off_half, past_end, before}},
        {"tolerance 0.6: 0.5 off the line, 0.05 past an end", 0.6f, {on, off_half, past_end, before}},
        {"tolerance 0.4", 0.4f, {on}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the dialog values of the case before; without this, the case that gives no
        // tolerance would read the previous one instead of the default.
        toolkit::reset_toolkit();
        put_dialog_text("Start", "1");
        put_dialog_text("End", "2");
        if (c.tolerance) put_dialog_real("Tolerance", *c.tolerance);
        empty_edit();
        // The options answer 0 or 1, so -1 shows up a status that was never set.
        std::int32_t status = -1;
        QVMSJT("Include     ", edit, 2, 0, status);
        EXPECT_EQ(status, 0);
        std::sort(c.selected.begin(), c.selected.end());
        EXPECT_EQ(edited(), c.selected);
    }
    // Exclude takes the matches out again; another action changes nothing.
    toolkit::reset_toolkit();
    put_dialog_text("Start", "1");
    put_dialog_text("End", "2");
    put_dialog_real("Tolerance", 0.0f);
    std::int32_t status = -1;
    // The last case left ON in the set, so an action that wrongly removed or emptied something
    // would be noticed here.
    QVMSJT("Other       ", edit, 2, 0, status);
    EXPECT_EQ(edited(), (std::vector<std::int32_t>{on}));
    QVMSJT("Exclude     ", edit, 2, 0, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(edited(), std::vector<std::int32_t>{});
    // The set is empty at this point, so this shows that "Only" adds the matches; emptying the set
    // first is left to the command.
    QVMSJT("Only        ", edit, 2, 0, status);
    EXPECT_EQ(edited(), (std::vector<std::int32_t>{on}));
}

TEST_F(SelectionOptions, LineRefusalsAndUnknownJoints) {
    joint("1", 0, 0, 0);
    joint("2", 0, 0, 0);  // coincides with 1
    joint("3", 1, 0, 0);
    member("X", 0, {});
    struct Case {
        const char* what;
        const char* start;
        const char* end;
        std::int32_t status;
        const char* message;
    };
    // An unknown joint is the odd one out: it gives a message but status 0, while the other cases
    // are refused with 1.
    const Case cases[] = {
        {"no start joint", nullptr, "3", 1, "Joint name not specified."},
        {"no end joint", "1", nullptr, 1, "Joint name not specified."},
        {"unknown joint", "1", "9", 0, "No Joint with this name:        9"},
        {"the same joint twice", "3", "3", 1, "Start and End joints coincide: no line is defined."},
        {"two joints at one place", "1", "2", 1, "Start and End joints coincide: no line is defined."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        toolkit::reset_toolkit();
        if (c.start) put_dialog_text("Start", c.start);
        if (c.end) put_dialog_text("End", c.end);
        // Neighbouring cases expect the same message, so without this the second of them could
        // pass on the message of the first.
        forget_shown();
        std::int32_t status = -1;
        QVMSJT("Include     ", edit, 2, 0, status);
        EXPECT_EQ(status, c.status);
        EXPECT_TRUE(shown(c.message));
        EXPECT_EQ(edited(), std::vector<std::int32_t>{});
    }
}

TEST_F(SelectionOptions, SectionOfAnySegmentOrItsSecondSection) {
    // HE200A exists only in directory 1. The members must be made after the return to directory 2.
    go(1);
    record("SEC.NAM", "  HE200A", 8);
    go(2);
    record("SEC.NAM", "  IPE300", 8);
    const std::int32_t deleted = record("SEC.NAM", "  DELSEC", 8);
    put_int("SEC.VIS", deleted, 1);
    const std::int32_t first = member("1", 0, {}, {"  IPE300", "  HE200A"});
    const std::int32_t second = member("2", 0, {}, {"  HE200A"});
    // Neither first section matches, and the second section of segment 1 is blank; the match comes
    // from segment 2 alone.
    const std::int32_t via_se2 = member("3", 0, {}, {"  OTHER ", "  OTHER "}, {"        ", "  IPE300"});
    const std::int32_t blank_se2 = member("4", 0, {}, {"  OTHER "}, {"        "});
    member("5", -1, {}, {"  IPE300"});
    (void)blank_se2;
    struct Case {
        const char* what;
        const char* section;  // nullptr: no value
        std::int32_t status;
        std::vector<std::int32_t> selected;
        const char* message;
    };
    const Case cases[] = {
        {"a section of the superelement", "IPE300", 0, {first, via_se2}, nullptr},
        {"a section of the common data", "HE200A", 0, {first, second}, nullptr},
        {"not given", nullptr, 1, {}, "Section Name is not specified."},
        {"unknown", "NONE", 1, {}, "Section     NONE does not exist."},
        {"deleted", "DELSEC", 1, {}, "Section   DELSEC has been deleted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        toolkit::reset_toolkit();
        if (c.section) put_dialog_text("Sec", c.section);
        empty_edit();
        forget_shown();
        std::int32_t status = -1;
        FSMSEC("Include     ", edit, 2, 0, status);
        EXPECT_EQ(status, c.status);
        std::vector<std::int32_t> expected = c.selected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(edited(), expected);
        if (c.message) {
            EXPECT_TRUE(shown(c.message));
        }
        // Finding a section in directory 1 must not leave that directory current, or the following
        // cases would work on the wrong one.
        EXPECT_EQ(current(), 2);
    }
}

TEST_F(SelectionOptions, WindowAndPickNeedAGraphicDisplay) {
    member("1", 0, {joint("1", 0, 0, 0), joint("2", 1, 0, 0)});
    // Both options share one signature, so a single loop can call them in turn.
    for (auto option : {QVMSMJ, QVMSPK}) {
        forget_shown();
        std::int32_t status = -1;
        option("Include     ", edit, 2, 0, status);
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(shown("Graphic display must be established."));
        EXPECT_EQ(edited(), std::vector<std::int32_t>{});
    }
    std::int32_t status = -1;
    // The record number need not belong to a member, since the hook draws nothing.
    FSMDIS("Include     ", 5, status);
    EXPECT_EQ(status, 0);
}

}  // namespace
