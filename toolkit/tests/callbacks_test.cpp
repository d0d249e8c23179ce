// toolkit/tests/callbacks_test.cpp
//
// The callback registry: lookup rules by kind, replacement, calls and traces.
#include <gtest/gtest.h>

#include "toolkit/core/callbacks.hpp"
#include "toolkit_fixture.hpp"

namespace {

using Callbacks = ToolkitTest;

std::string last_text;
std::size_t last_length = 0;
int which = 0;

void numeric_a(std::string_view action, std::int32_t& status) {
    last_text = std::string(action);
    last_length = action.size();
    which = 1;
    status = 0;
}
void numeric_b(std::string_view, std::int32_t& status) {
    which = 2;
    status = 3;
}
void toolkit_routine(std::optional<std::string_view> action, std::int32_t& status) {
    last_text = action ? std::string(*action) : std::string("<none>");
    which = 3;
    status = 0;
}

TEST_F(Callbacks, NumericNamesFoundInAnyCaseToolkitNamesExactly) {
    AIRGCB(1, UxRoutineOf(numeric_a), "VERSION_0     ");
    ASSERT_EQ(UxCbkInstall(toolkit_routine, "FileMenuCbk"), 0);
    EXPECT_NE(UxCbkFind("version_0"), nullptr);
    EXPECT_NE(UxCbkFind("FileMenuCbk"), nullptr);
    EXPECT_EQ(UxCbkFind("filemenucbk"), nullptr);
    EXPECT_EQ(UxCbkKindOf(UxRoutineOf(toolkit_routine)), 2);
    EXPECT_EQ(UxCbkKindOf(UxRoutineOf(numeric_b)), 0);
    EXPECT_EQ(UxCbkInstall(UxRoutineOf(numeric_a), "", 1), 1);
}

TEST_F(Callbacks, NamesEqualInTheirFirst95CharactersAreOne) {
    const std::string head(95, 'A');
    ASSERT_EQ(UxCbkInstall(numeric_a, head + "X"), 0);
    ASSERT_EQ(UxCbkInstall(numeric_b, head + "Y"), 0);
    EXPECT_EQ(toolkit::callback_count(), 1u);
    EXPECT_EQ(UxCbkFind(head + "Z"), UxRoutineOf(numeric_b));
}

TEST_F(Callbacks, SecondRegistrationReplacesTheRoutine) {
    AIRGCB(1, UxRoutineOf(numeric_a), "TVINIT");
    AIRGCB(1, UxRoutineOf(numeric_b), "TVINIT");
    EXPECT_EQ(toolkit::callback_count(), 1u);
    EXPECT_EQ(UxCallByName("TVINIT", "Initiate+Acc"), 3);
    EXPECT_EQ(which, 2);
}

TEST_F(Callbacks, CallsPassTheTextAndItsLength) {
    AIRGCB(1, UxRoutineOf(numeric_a), "TVSELE");
    ASSERT_EQ(UxCbkInstall(toolkit_routine, "UxTool"), 0);
    std::int32_t status = 9;
    EXPECT_EQ(UxCbkCall("TVSELE", std::nullopt, status), 0);
    EXPECT_EQ(last_text, " ");
    EXPECT_EQ(last_length, 1u);
    EXPECT_EQ(UxCbkCall("UxTool", std::nullopt, status), 0);
    EXPECT_EQ(last_text, "<none>");
    EXPECT_EQ(UxCbkCall("Nobody", "x", status), 1);
}

TEST_F(Callbacks, UnknownNameWarnsAndAnswersZero) {
    EXPECT_EQ(UxCallByName("TVRUNC", "Run+Fat+Acc"), 0);
    ASSERT_EQ(issued_.size(), 1u);
    EXPECT_EQ(issued_[0], std::make_pair(std::int32_t{101},
                                         std::string("Unknown: TVRUNC(Run+Fat+Acc). Not installed.\n")));
    EXPECT_EQ(UxCallByName(std::nullopt, "Run+Fat+Acc"), 0);
    EXPECT_EQ(issued_.back().second, "Unknown: (NULL)(Run+Fat+Acc). Not installed.\n");
}

TEST_F(Callbacks, TraceLevelsReportCallsAndFailures) {
    AIRGCB(1, UxRoutineOf(numeric_b), "FAILS");
    EXPECT_EQ(UxCallByName("FAILS", "A+Acc"), 3);
    EXPECT_TRUE(issued_.empty());
    UxCbkTraceLevelSet(1);
    EXPECT_EQ(UxCallByName("FAILS", "A+Acc"), 3);
    ASSERT_EQ(issued_.size(), 1u);
    EXPECT_EQ(issued_[0], std::make_pair(std::int32_t{102},
                                         std::string("Call of: FAILS(A+Acc) returned status = 3\n")));
    UxCbkTraceLevelSet(2);
    (void)UxCallByName("FAILS", "A+Acc");
    EXPECT_EQ(issued_[1], std::make_pair(std::int32_t{100}, std::string("Calling: FAILS(A+Acc)\n")));
}

}  // namespace
