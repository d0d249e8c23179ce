// environment/commands/tests/text_vector_test.cpp
//
// The right-justified text vector of a dialog (QVRJTA), as the frame code-check
// commands read their lists of section and member names: each entry right-adjusted
// within its own length, the count and status of the fetch handed on.
#include <gtest/gtest.h>

#include "environment/commands/tests/env_commands_fixture.hpp"
#include "environment/library/table_access.hpp"

namespace {

using envcmd_test::EnvironmentCommands;

class TextVector : public EnvironmentCommands {};

TEST_F(TextVector, EntriesAreRightJustifiedWithinTheirLength) {
    names("Names", {"TUBE1", "  A", "LONGNAME", ""});
    std::vector<std::string> values(5, std::string(8, '?'));
    std::int32_t n = -1, st = -1;
    QVRJTA("Names", values, 5, n, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(values[0], "   TUBE1");
    EXPECT_EQ(values[1], "       A");
    EXPECT_EQ(values[2], "LONGNAME");
    EXPECT_EQ(values[3], std::string(8, ' '));
    EXPECT_EQ(values[4], std::string(8, '?'));  // beyond the count: untouched
    // A key the dialog does not hold: the fetch's status, nothing justified.
    std::vector<std::string> none(2, std::string(8, '?'));
    QVRJTA("NoSuchKey", none, 2, n, st);
    EXPECT_NE(st, 0);
    EXPECT_EQ(none[0], std::string(8, '?'));
}

}  // namespace
