// interface/tests/superelement_lists_test.cpp
//
// Superelement lists, routes and the integer stack.
#include <gtest/gtest.h>

#include "interface/integer_stack.hpp"
#include "interface/superelement_lists.hpp"
#include "interface/tests/interface_test_support.hpp"
#include "platform/stop/program_stop.hpp"

namespace {

using interface_test::ResultFileFixture;
using interface_test::ToolkitFixture;

// Each test puts HIERARCH records with hierarch(), calls to_input() once they are all written, and
// then runs GESLST through list() or GRROUT through route(). Both helpers hand the status back in
// ierr and return just the entries that were counted.
class SuperelementLists : public ResultFileFixture {
protected:
    // A HIERARCH record of superelement s: flag (word 5), parent (word 7) and subordinates.
    void hierarch(std::int32_t s, std::int32_t flag, std::int32_t parent, std::vector<std::int32_t> subs) {
        // Word 1 is the record length, which is known only after the subordinates are appended, so
        // it starts as 0 and is set last. Superelement 1 with subordinates 2 and 3 becomes {10, 1,
        // 0, 0, 0, 0, 0, 2, 2, 3}.
        std::vector<float> v{0, float(s), 0, 0, float(flag), 0, float(parent), float(subs.size())};
        for (std::int32_t c : subs) v.push_back(float(c));
        v[0] = float(v.size());
        ASSERT_GE(put("HIERARCH", v), 0);
    }
    // The tree 1 -> (2, 3), 2 -> (4, 5), 3 -> (6), with flag 1 in 4, 5, 6 (and 2 when asked).
    void sample_tree(bool flag2 = false, bool zero_entry = false) {
        // With zero_entry the count in word 8 is 3 although only two subordinates are real, so the
        // walk has to pass over the 0 in the middle.
        hierarch(1, 0, 0, zero_entry ? std::vector<std::int32_t>{2, 0, 3} : std::vector<std::int32_t>{2, 3});
        hierarch(2, flag2 ? 1 : 0, 1, {4, 5});
        hierarch(3, 0, 1, {6});
        hierarch(4, 1, 2, {});
        hierarch(5, 1, 2, {});
        hierarch(6, 1, 3, {});
        ASSERT_GE(to_input(), 0);
    }
    std::vector<std::int32_t> list(std::int32_t top, std::int32_t& ierr) {
        std::vector<std::int32_t> l(50, 0);
        std::int32_t n = 0;
        GESLST(top, l, n, ierr);
        // A negative n would turn into a huge size when cast to size_t, so it is raised to 0
        // first.
        l.resize(static_cast<std::size_t>(std::max(n, 0)));
        return l;
    }
    // Mode 0 gives the position of each step in its parent's subordinate list, mode 1 the
    // superelement numbers.
    std::vector<std::int32_t> route(std::int32_t s, std::int32_t high, std::int32_t mode, std::int32_t& ierr) {
        std::vector<std::int32_t> l(50, 0);
        std::int32_t n = 0;
        GRROUT(s, high, mode, l, n, ierr);
        l.resize(static_cast<std::size_t>(std::max(n, 0)));
        return l;
    }
};

TEST_F(SuperelementLists, ListsDepthFirstTheFlaggedSuperelements) {
    sample_tree();
    std::int32_t ierr = -9;
    EXPECT_EQ(list(1, ierr), (std::vector<std::int32_t>{4, 5, 6}));
    EXPECT_EQ(ierr, 0);
    // The integer stack is shared state, so GESLST has to leave it empty for the next user.
    EXPECT_TRUE(ISEMP());
    EXPECT_EQ(list(2, ierr), (std::vector<std::int32_t>{4, 5}));
}

TEST_F(SuperelementLists, AFlaggedParentComesBeforeItsSubordinatesAndZeroEntriesAreSkipped) {
    sample_tree(true, true);
    std::int32_t ierr = -9;
    // Superelement 2 now carries flag 1 and is listed ahead of 4 and 5, while 1 and 3 have flag 0
    // and stay out.
    EXPECT_EQ(list(1, ierr), (std::vector<std::int32_t>{2, 4, 5, 6}));
    EXPECT_EQ(ierr, 0);
}

TEST_F(SuperelementLists, OneRecordOrNoneGivesTheTopOnly) {
    std::int32_t ierr = -9;
    ASSERT_GE(to_input(), 0);
    EXPECT_TRUE(list(1, ierr).empty());
    EXPECT_EQ(ierr, 0);
}

TEST_F(SuperelementLists, OneRecordGivesCountOneFromAnyTop) {
    hierarch(1, 0, 0, {});
    ASSERT_GE(to_input(), 0);
    std::int32_t ierr = -9;
    // The only record is superelement 1 with flag 0, yet a call with top 7 still gives one entry,
    // 1.
    EXPECT_EQ(list(7, ierr), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(ierr, 0);
}

TEST_F(SuperelementLists, RoutesByPositionOrNumber) {
    sample_tree();
    std::int32_t ierr = -9;
    // 2 is the first subordinate of 1, and 5 is the second subordinate of 2, hence {1, 2}.
    EXPECT_EQ(route(5, 0, 0, ierr), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(route(5, 0, 1, ierr), (std::vector<std::int32_t>{2, 5}));
    // The superelement given as high is itself part of the route, whereas high 0 leaves out the
    // top 1, so both calls give {2, 5}.
    EXPECT_EQ(route(5, 2, 1, ierr), (std::vector<std::int32_t>{2, 5}));
    EXPECT_EQ(route(6, 0, 0, ierr), (std::vector<std::int32_t>{2, 1}));
    EXPECT_TRUE(route(1, 0, 0, ierr).empty());
    EXPECT_EQ(ierr, 0);
}

TEST_F(SuperelementLists, AMissingRecordEndsTheWalkWithItsStatus) {
    // Superelement 3 is named as a subordinate but gets no record. The flagged 2 is not returned
    // either: a failed walk gives no partial list.
    hierarch(1, 0, 0, {2, 3});
    hierarch(2, 1, 1, {});
    ASSERT_GE(to_input(), 0);
    std::int32_t ierr = 0;
    EXPECT_TRUE(list(1, ierr).empty());
    EXPECT_NE(ierr, 0);
    EXPECT_TRUE(shown_has("ERROR RETURN FROM GESLST, IHA =       3"));
    EXPECT_TRUE(route(3, 0, 0, ierr).empty());
    EXPECT_NE(ierr, 0);
}

TEST_F(SuperelementLists, ACyclicTreeIsADataErrorNotAStop) {
    // Going down, 2 leads to 3 and 3 back to 2, so the walk would never end by itself. The status
    // must come back normally, since a thrown ProgramStop would fail the test.
    hierarch(1, 0, 0, {2});
    hierarch(2, 1, 3, {3});
    hierarch(3, 1, 2, {2});
    ASSERT_GE(to_input(), 0);
    std::int32_t ierr = 0;
    EXPECT_TRUE(list(1, ierr).empty());
    EXPECT_EQ(ierr, kTreeCyclic);
    EXPECT_TRUE(shown_has("ERROR IN GESLST, CYCLIC SUPERELEMENT TREE"));
    // The parent chain 2 -> 3 -> 2 never reaches the top.
    EXPECT_TRUE(route(2, 0, 1, ierr).empty());
    EXPECT_EQ(ierr, kTreeCyclic);
}

TEST_F(SuperelementLists, ATreeDeeperThanTheStackIsADataError) {
    // A chain 1 -> 2 -> ... -> 102: 101 levels below the top.
    for (std::int32_t s = 1; s <= 102; ++s) {
        // The parent s - 1 is 0 for superelement 1, which makes it the top, and 102 ends the chain
        // without subordinates.
        hierarch(s, 1, s - 1, s < 102 ? std::vector<std::int32_t>{s + 1} : std::vector<std::int32_t>{});
    }
    ASSERT_GE(to_input(), 0);
    // GESLST is called directly here because the 50 entries in list() are too few for the 100
    // expected below.
    std::vector<std::int32_t> l(200, 0);
    std::int32_t n = 0, ierr = 0;
    GESLST(1, l, n, ierr);
    EXPECT_EQ(ierr, kTreeTooDeep);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(shown_has("SUPERELEMENT TREE TOO DEEP"));
    // From superelement 3 the chain is 99 levels deep and fits.
    GESLST(3, l, n, ierr);
    EXPECT_EQ(ierr, 0);
    // Flag 1 is set everywhere, so the list holds 3 to 102, the top included.
    EXPECT_EQ(n, 100);
}

TEST_F(SuperelementLists, ASubordinateCountBeyondTheRecordIsADataError) {
    hierarch(1, 0, 0, {2});
    // This record is written by hand because hierarch() takes the count from the list it is given.
    // Word 8 claims 40 subordinates, but the record ends at word 9.
    ASSERT_GE(put("HIERARCH", {9, 2, 0, 0, 1, 0, 1, 40, 3}), 0);
    hierarch(3, 1, 2, {});
    ASSERT_GE(to_input(), 0);
    std::int32_t ierr = 0;
    EXPECT_TRUE(list(1, ierr).empty());
    EXPECT_EQ(ierr, kTreeBadCount);
}

class IntegerStack : public ToolkitFixture {};

TEST_F(IntegerStack, PushesAndPopsInReverseOrder) {
    ISCLR();
    EXPECT_TRUE(ISEMP());
    for (std::int32_t v = 1; v <= 200; ++v) IPUSH(v);
    EXPECT_FALSE(ISEMP());
    for (std::int32_t v = 200; v >= 1; --v) {
        std::int32_t got = 0;
        IPOP(got);
        EXPECT_EQ(got, v);
    }
    EXPECT_TRUE(ISEMP());
}

TEST_F(IntegerStack, OverflowAndUnderflowAreFatal) {
    ISCLR();
    // 200 values fill the stack exactly, so the next push is the first one to fail.
    for (std::int32_t v = 1; v <= 200; ++v) IPUSH(v);
    EXPECT_THROW(IPUSH(201), platform::ProgramStop);
    EXPECT_TRUE(shown_has("ERROR RETURN FROM IPUSH, ERROR FLAG=    -2"));
    // The 200 values are still on the stack, and without this call IPOP would return one of them
    // instead of failing.
    ISCLR();
    std::int32_t v = 0;
    EXPECT_THROW(IPOP(v), platform::ProgramStop);
    EXPECT_TRUE(shown_has("ERROR RETURN FROM IPOP, ERROR FLAG=    -1"));
}

}  // namespace
