// fatigue/model/tests/layout_and_reports_test.cpp
//
// The check-point layouts of every element type, position and side, the framed
// status report and the call-error report, and the stress-record helpers.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "fatigue/model/check_point_layout.hpp"
#include "fatigue/model/status_reports.hpp"
#include "storage/tests/settings_fixture.hpp"

namespace {

// One row holds the three inputs and the expected outputs, in the order in which the table below
// lists them.
struct LayoutCase {
    std::string_view position;
    std::int32_t type;
    std::string_view side;
    std::int32_t kind, total, count;
    std::vector<std::int32_t> indices;  // the first count (all 8 for the centre kinds)
};

const std::vector<LayoutCase>& layout_cases() {
    // For type 24, TOP gives {6, 7, 9, 10}, BOTTOM {1, 2, 4, 5} and BOTH the two joined; 3 and 8
    // do not appear although the total is 10. Centre positions lower only the count: CENT-SURF
    // with TOP has count 1 but still fills all eight indices. The solids keep their full index
    // list for TOP too, as the CORN-PNT row of type 21 shows.
    static const std::vector<LayoutCase> kCases = {
        // Solids: the full layout, the centre kinds reduced, the family code.
        {"STRS-PNT", 20, "BOTH", 6, 8, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"CENT-STRS", 20, "BOTH", 6, 8, 2, {1, 2}},
        {"CENT-MIDP", 20, "TOP", 6, 8, 1, {1}},
        {"CENT-MEMB", 21, "BOTTOM", 1, 8, 1, {1}},
        {"CORN-PNT", 21, "TOP", 1, 8, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"SURF-PNT", 30, "BOTH", 5, 8, 6, {1, 2, 4, 5, 6, 8}},
        {"CENT-SURF", 32, "BOTH", 5, 8, 2, {1, 2}},
        {"MID-PLAN", 32, "TOP", 5, 8, 6, {1, 2, 4, 5, 6, 8}},
        {"STRS-PNT", 31, "BOTH", 2, 4, 4, {1, 2, 3, 4}},
        {"CENT-MEMB", 33, "BOTH", 2, 4, 1, {1}},
        {"CENT-STRS", 31, "TOP", 2, 4, 1, {1}},
        // Shells by side and position.
        {"SURF-PNT", 24, "TOP", 2, 10, 4, {6, 7, 9, 10}},
        {"SURF-PNT", 24, "BOTTOM", 1, 10, 4, {1, 2, 4, 5}},
        {"SURF-PNT", 24, "BOTH", 2, 10, 8, {1, 2, 4, 5, 6, 7, 9, 10}},
        {"MID-PLAN", 24, "TOP", 2, 10, 4, {1, 2, 4, 5}},
        {"MEMBRANE", 24, "BOTTOM", 2, 10, 4, {1, 2, 4, 5}},
        {"CENT-SURF", 24, "TOP", 2, 10, 1, {1, 2, 4, 5, 6, 7, 9, 10}},
        {"CENT-SURF", 25, "BOTH", 2, 8, 2, {1, 2, 4, 5, 6, 8}},
        {"STRS-PNT", 25, "TOP", 2, 8, 3, {5, 6, 8}},
        {"CORN-PNT", 25, "BOTTOM", 1, 8, 3, {1, 2, 4}},
        {"SURF-PNT", 26, "TOP", 2, 6, 3, {4, 5, 6}},
        {"MID-PLAN", 26, "BOTH", 2, 6, 3, {1, 2, 3}},
        {"SURF-PNT", 28, "TOP", 2, 8, 4, {5, 6, 7, 8}},
        {"STRS-PNT", 28, "BOTH", 2, 8, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"CENT-MIDP", 28, "BOTTOM", 2, 8, 1, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    return kCases;
}

TEST(CheckPointLayout, EveryTypePositionAndSide) {
    for (const LayoutCase& c : layout_cases()) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.position << " " << c.side);
        // Positions and sides come blank-padded to their declared lengths.
        std::string position(c.position), side(c.side);
        // resize adds the blanks: the eight characters of STRS-PNT are followed by seven more to
        // reach 15.
        position.resize(15, ' ');
        side.resize(8, ' ');
        std::int32_t kind = -9, total = -9, count = -9;
        std::array<std::int32_t, 8> indices{};
        // -9 is not a valid index, so a place that the routine should have filled but did not will
        // differ from the table.
        indices.fill(-9);
        TVCheckPointLayout(position, c.type, kind, side, total, count, indices);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(count, c.count);
        // Compares only as many places as the row lists; what the routine leaves in later places
        // is not checked.
        for (std::size_t k = 0; k < c.indices.size(); ++k) EXPECT_EQ(indices[k], c.indices[k]) << "index " << k;
    }
}

// For these types the kind changes from 7 to 2, while total, count and indices keep the caller's
// values. A caller must therefore set them beforehand if it reads them afterwards.
TEST(CheckPointLayout, TypeWithoutALayoutSetsOnlyTheKind) {
    for (std::int32_t type : {27, 15, 0, 34}) {
        std::int32_t kind = 7, total = 11, count = 12;
        std::array<std::int32_t, 8> indices{3, 3, 3, 3, 3, 3, 3, 3};
        TVCheckPointLayout("STRS-PNT", type, kind, "BOTH", total, count, indices);
        EXPECT_EQ(kind, 2);
        EXPECT_EQ(total, 11);
        EXPECT_EQ(count, 12);
        EXPECT_EQ(indices[0], 3);
    }
}

class StatusReports : public storage_test::StoreTest {};

// Labels and values are supplied, so the empty output shows that status 0 alone suppresses the
// report.
TEST_F(StatusReports, StatusZeroPrintsNothing) {
    const std::array<std::string_view, 1> labels{"LABEL:"};
    const std::array<std::int32_t, 1> values{1};
    ReportRoutineStatus("GRES73", "TVHXYZ", "Title one", "Title two", labels, values, 1, 0);
    EXPECT_TRUE(shown_.empty());
}

// A positive status gives a warning. With a blank name for the called routine, the last line names
// only the caller and the RETURNED FROM form is not used.
TEST_F(StatusReports, WarningWithABlankCalledName) {
    const std::array<std::string_view, 2> labels{"EXTERNAL ELEMENT NO.:", "ELEMENT TYPE:"};
    const std::array<std::int32_t, 2> values{5001, 24};
    ReportRoutineStatus("      ", "TVSMEL", "Title one", "Title two", labels, values, 2, 5);
    // Fourteen blanks match the width of the heading "** WARNING ** ", so the later lines start
    // under the title.
    const std::string prefix(14, ' ');
    EXPECT_TRUE(shown("** WARNING ** Title one"));
    EXPECT_TRUE(shown(prefix + "Title two"));
    // Values are right-aligned in eight places after the label: four blanks before 5001, six
    // before 24.
    EXPECT_TRUE(shown(prefix + "EXTERNAL ELEMENT NO.:    5001"));
    EXPECT_TRUE(shown(prefix + "ELEMENT TYPE:      24"));
    EXPECT_TRUE(shown(prefix + "WARNING IN ROUTINE TVSMEL         . STATUS FLAG =        5"));
    EXPECT_FALSE(shown("RETURNED FROM"));
}

// A negative status gives an error, and naming the called routine switches to the form that lists
// both routines. Empty label and value lists are accepted with count 0.
TEST_F(StatusReports, ErrorNamesTheCalledAndTheCaller) {
    ReportRoutineStatus("RCOS30", "THILAY", "T1", "T2", {}, {}, 0, -1);
    EXPECT_TRUE(shown("*** ERROR *** T1"));
    EXPECT_TRUE(shown("ERROR STATUS RETURNED FROM ROUTINE RCOS30         ,"));
    EXPECT_TRUE(shown("CALLED FROM THILAY         . STATUS FLAG =       -1"));
}

// The result is reduced to 0 or -1, while the printed line keeps the real code: -7313 is shown,
// but the caller gets -1.
TEST_F(StatusReports, CallErrorOnlyForAFailure) {
    // Starts at 9, so the 0 expected for a good call must have been written.
    std::int32_t result = 9;
    ReportCallError(0, "GRES73", "THILAY", "layered elem. thickn./ecc", result);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(shown_.empty());
    ReportCallError(-7313, "GRES73", "THILAY", "layered elem. thickn./ecc", result);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(shown("Error occured during layered elem. thickn./ecc"));
    EXPECT_TRUE(shown("Routine THILAY        , call to GRES73        , IERR =   -7313"));
}

// Codes 7 and 12 are replaced by -1 in their places instead of being closed up, so positions still
// match the input. The count covers only the codes kept, here 1 and 3.
TEST(StressRecordHelpers, FilterKeepsTheComponentCodes) {
    const std::array<std::int32_t, 4> codes{1, 7, 3, 12};
    std::array<std::int32_t, 4> out{};
    std::int32_t count = -1, status = -1;
    FilterStressComponentCodes(codes, 4, count, out, status);
    EXPECT_EQ(out, (std::array<std::int32_t, 4>{1, -1, 3, -1}));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(status, 0);
    // With no input codes the count must go back to 0, not stay at the 2 left by the first call.
    FilterStressComponentCodes(codes, 0, count, out, status);
    EXPECT_EQ(count, 0);
}

// Each value goes to the slot given at the same position, counted from 1; a slot of 0 or below
// drops it. Slots {2, 0, 1} send a to the second place, drop b and send c to the first, giving {c,
// a, 0}.
TEST(StressRecordHelpers, ScatterPlacesValuesInTheirSlots) {
    struct Case {
        std::vector<float> values;
        std::int32_t n, count;
        std::vector<std::int32_t> slots;
        bool pairs;
        std::int32_t size;
        std::vector<float> want;
        std::int32_t status;
    };
    const float a = 1.5f, b = 2.5f, c = 3.5f;
    // With pairs set, a slot covers two neighbouring values: (a, b) goes to slot 3, (c, 4) to slot
    // 1, and (5, 6) is dropped. Slot 9 exceeds size 3 and ends the work with -3: a is already
    // placed, c no longer is. A zero n or size gives -1, and a count above n gives -2.
    const std::vector<Case> cases = {
        {{a, b, c}, 3, 3, {2, 0, 1}, false, 3, {c, a, 0}, 0},
        {{a, b, c, 4, 5, 6}, 3, 3, {3, 1, -1}, true, 3, {c, 4, 0, 0, a, b}, 0},
        {{a, b, c}, 3, 3, {1, 9, 2}, false, 3, {a, 0, 0}, -3},
        {{a, b, c}, 0, 3, {1, 2, 3}, false, 3, {7, 7, 7}, -1},
        {{a, b, c}, 3, 3, {1, 2, 3}, false, 0, {7, 7, 7}, -1},
        {{a, b, c}, 3, 4, {1, 2, 3, 1}, false, 3, {7, 7, 7}, -2},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const Case& k = cases[i];
        // Filled with 7 to tell two outcomes apart: calls refused at the start leave the 7s, while
        // the others clear the target, so unused slots read 0.
        std::vector<float> target(k.want.size(), 7.0f);
        std::int32_t status = 9;
        ScatterComponentValues(k.values, k.n, k.count, k.slots, k.pairs, k.size, target, status);
        EXPECT_EQ(status, k.status);
        EXPECT_EQ(target, k.want);
    }
}

}  // namespace
