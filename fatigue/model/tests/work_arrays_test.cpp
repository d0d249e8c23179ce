// fatigue/model/tests/work_arrays_test.cpp
//
// The run's work arrays: shapes and bounds, which groups a change of one count
// rebuilds (followed by the number of arrays each call allocates), the reset of
// set 2, contents that survive an unchanged call, and the failure report with its
// rebuild on the next call.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fatigue/model/run_state.hpp"
#include "fatigue/model/work_arrays.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/messages/message_module.hpp"

namespace {

using namespace fatigue;

class WorkArrays : public ::testing::Test {
protected:
    void SetUp() override {
        reset_run_state();
        reset_run_result_arrays();
        services::reset_message_module();
        TALVUN(0, 5, 2);
        services::MessageBridge bridge;
        bridge.show = [this](std::int32_t kind, std::int32_t, std::string_view text) {
            if (kind == -1) lines_.emplace_back(text);
            return kind;
        };
        bridge.queue = [](std::int32_t, std::string_view) {};
        services::bind_message_bridge(std::move(bridge));
        counts(4, 3, 10, 20, 30, 6, 2);
    }
    void TearDown() override {
        services::unbind_message_bridge();
        reset_run_state();
        reset_run_result_arrays();
    }
    // NDIR, NDIRR, NFREQ, NOMEG, NSEA, NCOMB, NPT.
    void counts(std::int32_t ndir, std::int32_t ndirr, std::int32_t nfreq, std::int32_t nomeg, std::int32_t nsea,
                std::int32_t ncomb, std::int32_t npt) {
        RunStateCommon& s = run_state();
        s.NWDIR = ndir;
        s.NPDIR = ndirr;
        s.NFREQ = nfreq;
        s.NWFREQ = nomeg;
        s.NCELL = nsea;
        s.NSPROW = ncomb;
        s.NPOS = npt;
    }
    // The routines with the arguments of one run: L 5, NCMP 2, N 7, P 1.
    struct Call {
        const char* name;
        std::function<void(std::int32_t&)> call;
    };
    std::vector<Call> routines() {
        return {{"TVALL1", [](std::int32_t& st) { TVALL1(5, st); }}, {"TVALL2", [](std::int32_t& st) { TVALL2(st); }},
                {"TVALL3", [](std::int32_t& st) { TVALL3(5, st); }}, {"TVALL4", [](std::int32_t& st) { TVALL4(st); }},
                {"TVALL5", [](std::int32_t& st) { TVALL5(2, st); }}, {"TVALL6", [](std::int32_t& st) { TVALL6(2, st); }},
                {"TVALL7", [](std::int32_t& st) { TVALL7(7, st); }}, {"TVALL8", [](std::int32_t& st) { TVALL8(1, st); }}};
    }
    // Arrays each routine allocates in one round of calls.
    std::vector<std::int64_t> round() {
        std::vector<std::int64_t> made;
        for (const Call& c : routines()) {
            const std::int64_t before = work_array_allocations();
            std::int32_t st = -1;
            c.call(st);
            EXPECT_EQ(st, 0) << c.name;
            made.push_back(work_array_allocations() - before);
        }
        return made;
    }
    std::vector<std::string> lines_;
};

}  // namespace

TEST_F(WorkArrays, ShapesFollowTheCountsWithTheirLowerBounds) {
    round();
    auto& r = run_result_arrays();
    EXPECT_EQ(r.W1A.lower(0), 0);
    EXPECT_EQ(r.W1A.upper(0), 5);
    EXPECT_EQ(r.W1D.size(), 6 * 3);
    EXPECT_EQ(r.W1E.size(), 20 * 6 * 4);
    EXPECT_EQ(r.W1F.lower(0), 0);
    EXPECT_EQ(r.W1F.size(), 5 * 6 * 4);
    EXPECT_EQ(r.W1I.size(), 5LL * 7500 * 36);  // whatever the counts
    EXPECT_EQ(r.W1M.lower(0), 0);
    EXPECT_EQ(r.W1M.upper(0), 10);
    EXPECT_EQ(r.W1N.upper(0), 3);
    EXPECT_EQ(r.W1N.upper(1), 11);
    EXPECT_EQ(r.W2A.size(), 10 * 3 * 2);
    EXPECT_EQ(r.W2E.extent(0).count, 4);  // one row more than there are run directions
    EXPECT_EQ(r.W2J.size(), 30 * 2);
    EXPECT_EQ(r.W4C.size(), 3 * 2);
    EXPECT_EQ(r.W5C.size(), 10 * 4 * 2 * 2);
    EXPECT_EQ(r.W5E.size(), 4 * 2 * 2);
    EXPECT_EQ(r.W6B.size(), 10 * 4 * 2);
    EXPECT_EQ(r.W7A.size(), 7);
    EXPECT_EQ(r.W7H.size(), 7 * 4);
    EXPECT_EQ(r.W7R.size(), 5 * 7 * 4);
    EXPECT_EQ(r.W8K.size(), 8);
    // Column-major: the first index runs fastest; every access is checked by at().
    r.W1N(2, 0) = 7.0;
    EXPECT_EQ(r.W1N.values()[2], 7.0);
    r.W1N(0, 1) = 9.0;
    EXPECT_EQ(r.W1N.values()[4], 9.0);
    EXPECT_THROW(r.W1N.at(4, 0), std::out_of_range);
    EXPECT_THROW(r.W1N.at(0, 12), std::out_of_range);
    EXPECT_THROW(r.W1A.at(-1), std::out_of_range);
}

TEST_F(WorkArrays, ExtentsBelowOneGiveEmptyArrays) {
    counts(0, 0, 0, 0, 0, 0, 0);
    std::int32_t st = -1;
    TVALL1(0, st);
    EXPECT_EQ(st, 0);
    auto& r = run_result_arrays();
    EXPECT_EQ(r.W1A.size(), 1);  // index 0 only
    EXPECT_EQ(r.W1C.size(), 1);
    EXPECT_EQ(r.W1D.size(), 0);
    EXPECT_TRUE(r.W1E.allocated());
    EXPECT_EQ(r.W1E.size(), 0);
    EXPECT_EQ(r.W1M.size(), 1);
    EXPECT_EQ(r.W1N.size(), 4 * 2);  // 0:3 by 0:NFREQ+1
    TVALL2(st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(r.W2E.size(), 0);  // NDIRR+1 rows but no point
    TVALL3(-1, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(r.W1A.size(), 0);
}

TEST_F(WorkArrays, AChangeRebuildsOnlyTheGroupsThatDependOnIt) {
    // TVALL1 TVALL2 TVALL3 TVALL4 TVALL5 TVALL6 TVALL7 TVALL8
    EXPECT_EQ(round(), (std::vector<std::int64_t>{14, 15, 0, 6, 6, 2, 18, 11}));
    EXPECT_EQ(round(), (std::vector<std::int64_t>{0, 0, 0, 0, 0, 0, 0, 0}));
    counts(4, 5, 10, 20, 30, 6, 2);  // NDIRR: groups 1a, 2a, sets 4, 5 and 7
    EXPECT_EQ(round(), (std::vector<std::int64_t>{4, 9, 0, 6, 6, 0, 18, 0}));
    counts(4, 5, 10, 20, 30, 6, 3);  // NPT: groups 2a and 2b, sets 4 and 5
    EXPECT_EQ(round(), (std::vector<std::int64_t>{0, 15, 0, 6, 6, 0, 0, 0}));
    counts(4, 5, 12, 20, 30, 6, 3);  // NFREQ: groups 1b, 1c, 2a, sets 5 and 6
    EXPECT_EQ(round(), (std::vector<std::int64_t>{10, 9, 0, 0, 6, 2, 0, 0}));
    counts(4, 5, 12, 20, 40, 6, 3);  // NSEA: group 2b, sets 4 and 5
    EXPECT_EQ(round(), (std::vector<std::int64_t>{0, 6, 0, 6, 6, 0, 0, 0}));
    EXPECT_TRUE(lines_.empty());
}

TEST_F(WorkArrays, LevelGroupIsSharedByTheTwoRoutinesThatBuildIt) {
    round();
    const std::int64_t start = work_array_allocations();
    std::int32_t st = 0;
    TVALL3(5, st);  // same L and NDIRR: untouched
    EXPECT_EQ(work_array_allocations(), start);
    TVALL3(8, st);
    EXPECT_EQ(work_array_allocations(), start + 4);
    EXPECT_EQ(run_result_arrays().W1A.upper(0), 8);
    TVALL1(5, st);  // back to the first L: rebuilt again, the rest of set 1 kept
    EXPECT_EQ(work_array_allocations(), start + 8);
    EXPECT_EQ(run_result_arrays().W1A.upper(0), 5);
}

TEST_F(WorkArrays, SetTwoResetsItsWordsOnEveryCallOtherSetsKeepTheirs) {
    round();
    auto& r = run_result_arrays();
    r.W2A(1, 1, 1) = 3.0f;
    r.W2E(4, 2) = 9;
    r.W2G(1, 1) = 9;
    r.W2M(30, 2) = 5.0f;
    r.W2N(30, 2) = 6.0f;
    r.W2O(1, 1) = 7.0f;
    r.W1E(1, 1, 1) = 8.0f;
    r.W4A(1) = 2.0f;
    round();
    EXPECT_EQ(r.W2A(1, 1, 1), 0.0f);
    for (std::int32_t v : r.W2E.values()) EXPECT_EQ(v, 1);  // the extra direction row too
    for (std::int32_t v : r.W2G.values()) EXPECT_EQ(v, 1);
    EXPECT_EQ(r.W2M(30, 2), 0.0f);
    EXPECT_EQ(r.W2N(30, 2), 6.0f);
    EXPECT_EQ(r.W2O(1, 1), 7.0f);
    EXPECT_EQ(r.W1E(1, 1, 1), 8.0f);
    EXPECT_EQ(r.W4A(1), 2.0f);
}

TEST_F(WorkArrays, FailedAllocationAnswersMinusSixAndTheGroupIsBuiltAgain) {
    round();
    counts(4, 3, 10, 20, 30, 6, 5);
    fail_work_array_allocation_after(2);  // the third array of the group
    std::int32_t st = 0;
    TVALL4(st);
    EXPECT_EQ(st, -6);
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_NE(lines_[0].find("/TVALL4/ ERROR IN MEMORY ALLOCATION"), std::string::npos);
    auto& r = run_result_arrays();
    EXPECT_TRUE(r.W4A.allocated());
    EXPECT_TRUE(r.W4B.allocated());
    EXPECT_FALSE(r.W4C.allocated());
    EXPECT_FALSE(r.W4F.allocated());
    const std::int64_t start = work_array_allocations();
    TVALL4(st);  // same counts: the record was not updated, so the whole group again
    EXPECT_EQ(st, 0);
    EXPECT_EQ(work_array_allocations(), start + 6);
    EXPECT_EQ(r.W4F.size(), 30 * 5);
}

TEST_F(WorkArrays, SizesThatCannotBeRepresentedFailLikeAllocations) {
    counts(4, 3, 10, 20, 100000, 6, 100000);
    std::int32_t st = 0;
    TVALL2(st);
    EXPECT_EQ(st, -6);
    EXPECT_NE(lines_.at(0).find("/TVALL2/ ERROR IN MEMORY ALLOCATION"), std::string::npos);
    EXPECT_TRUE(run_result_arrays().W2A.allocated());  // group 2a was built before
    EXPECT_FALSE(run_result_arrays().W2J.allocated());
    lines_.clear();
    TVALL8(-3, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(run_result_arrays().W8A.size(), 0);
}
