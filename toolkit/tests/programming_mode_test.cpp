// toolkit/tests/programming_mode_test.cpp
//
// Programming mode: precedence, values put into the command, show statements,
// errors and recovery, the built-in functions and the random generator.
#include <cmath>

#include "linemode_fixture.hpp"
#include "toolkit/linemode/builtins.hpp"

TEST_F(LineModeTest, ExpressionsFollowPrecedenceAndAssociativity) {
    // Powers group from the right, so 2**3**2 is 2**9 = 512, while minus and division group from
    // the left: 1-2-3 is -1-3 = -4. A power binds tighter than a leading minus, hence -2**2 is -4
    // but (-2)**2 is 4. For negative values int cuts towards zero and mod keeps the sign of its
    // first argument, yet frac measures from the whole number below: -1.25 - (-2) = 0.75. An
    // exponent may be written with D as well as E.
    const std::pair<const char*, const char*> cases[] = {
        {"1-2-3", "-4"},       {"8/2/2", "2"},         {"2**3**2", "512"},    {"-2**2", "-4"},
        {"2*-3", "-6"},        {"2**-1", "0.5"},       {"2**0.5", "1.414213562"}, {"4/2", "2"},
        {"(1+2)*3", "9"},      {"+5", "5"},            {"1e3/1D1", "100"},    {".5*4", "2"},
        {"min(3, 1, 2)", "1"}, {"max(3,7.5)", "7.5"},  {"(-2)**2", "4"},      {"(-2)**3", "-8"},
        {"0**0", "1"},         {"mod(7,3)", "1"},      {"mod(-7,3)", "-1"},   {"frac(-1.25)", "0.75"},
        {"int(-2.7)", "-2"},   {"irnd(0.9)", "-1"},    {"irnd(1)", "1"},      {"stdnorminv(0.5)", "0"},
        {"normalinv(0.5,10,2)", "10"}, {"1 2 3", "1 2 3"},
    };
    for (const auto& [text, want] : cases) {
        EXPECT_EQ(UxTtyEvaluate(text), 1) << text << take_output();
        // The whole queue is compared, so a token left over from the case before would fail this
        // one.
        EXPECT_EQ(queued_tokens(), want) << text;
    }
}

TEST_F(LineModeTest, VariablesShowAndTextStatements) {
    EXPECT_EQ(UxTtyEvaluate(" x = log(10)"), 1);
    // An assignment succeeds but puts no value into the command.
    EXPECT_EQ(queued_tokens(), "");
    EXPECT_EQ(UxTtyEvaluate(" ? x"), 1);
    EXPECT_EQ(take_output(), "  x = 2.302585093 is a variable\n");
    EXPECT_EQ(UxTtyEvaluate("show pi"), 1);
    EXPECT_EQ(take_output(), "  pi = 3.141592654 is a constant\n");
    EXPECT_EQ(UxTtyEvaluate("show sin"), 1);
    EXPECT_EQ(take_output(), "  sin(x) : sinus function at x radians\n");
    // x is kept from the earlier evaluation, so this is (2 + ln 10) / (10e) = 4.302585 /
    // 27.182818.
    EXPECT_EQ(UxTtyEvaluate("(2+x)/exp(x+1)"), 1);
    EXPECT_EQ(queued_tokens(), "0.15828326");
    EXPECT_EQ(UxTtyEvaluate("show 2.111**3"), 1);
    EXPECT_EQ(take_output(), "    9.407293631\n");
    // The outer double quotes are taken off, the inner single quotes stay, and the number follows
    // as a token of its own.
    EXPECT_EQ(UxTtyEvaluate("\"DEF 'a b'\" 3"), 1);
    EXPECT_EQ(queued_tokens(), "DEF 'a b' 3");
    EXPECT_EQ(UxTtySymSetVar("default", "Default value", 5), 1);
    EXPECT_EQ(UxTtyEvaluate("default*2"), 1);
    EXPECT_EQ(queued_tokens(), "10");
    // A variable set from code obeys the same rule as a typed assignment: a built-in constant
    // cannot be replaced.
    EXPECT_EQ(UxTtySymSetVar("pi", "", 1), -1);
}

TEST_F(LineModeTest, ErrorsAreReportedAndYieldNothing) {
    // The messages are compared whole, so their order and spacing count: an undefined name gives
    // the syntax error first and then its own line. exp(1000) is a valid call whose result
    // overflows a double, so it is caught by the same finite-value check as 1/0.
    const std::pair<const char*, const char*> cases[] = {
        {"pi = 3", "pi  is a constant\n"},
        {"sin = 3", "sin  is a builtin function\n"},
        {"y + 1", "syntax error\ny  is undefined\n"},
        {"x = 2 = 1", "syntax error\n"},
        {"2 ^ 3", "syntax error\n"},
        {"max()", "Illegal number of arguments:  max\n"},
        {"rand(1)", "Illegal number of arguments:  rand\n"},
        {"(-2)**0.5", "Illegal argument value: exponentiation\n"},
        {"mod(7, 0)", "Illegal argument value: mod\n"},
        {"gamma(0)", "Cannot calculate function: gamma\n"},
        {"gamma(-1)", "Illegal argument value: gamma\n"},
        {"sqrt(-1)", "Illegal argument value: sqrt\n"},
        {"sin(1,2", "Illegal argument in sin\n"},
        {"1/0", "Illegal value: the expression value is not a finite number\n"},
        {"exp(1000)", "Illegal value: the expression value is not a finite number\n"},
    };
    for (const auto& [text, message] : cases) {
        EXPECT_EQ(UxTtyEvaluate(text), 0) << text;
        EXPECT_EQ(take_output(), message) << text;
        // A failed evaluation must leave nothing in the queue, or half an expression would end up
        // in the command.
        EXPECT_EQ(queued_tokens(), "") << text;
    }
    // A failed assignment leaves the variable as it was; a good one still works.
    EXPECT_EQ(UxTtyEvaluate("z = 1/0"), 0);
    (void)take_output();
    EXPECT_EQ(UxTtyEvaluate("z = 4"), 1);
    EXPECT_EQ(UxTtyEvaluate("z"), 1);
    EXPECT_EQ(queued_tokens(), "4");
}

TEST_F(LineModeTest, DeepNestingAndFullSymbolTableAreRefused) {
    // The parser's stack has a limit, and 200 open parentheses must end in a message and a 0.
    EXPECT_EQ(UxTtyEvaluate(std::string(200, '(') + "1" + std::string(200, ')')), 0);
    EXPECT_NE(take_output().find("yacc stack overflow"), std::string::npos);
    std::string names;
    // The names n0 to n1000 are all different, so each needs a place of its own and the table runs
    // out. The test looks only for the start of the message.
    for (int k = 0; k < 1001; ++k) names += " n" + std::to_string(k);
    EXPECT_EQ(UxTtyEvaluate(names), 0);
    EXPECT_NE(take_output().find("Not enough room in symbol table for "), std::string::npos);
}

TEST_F(LineModeTest, BuiltinFunctionValues) {
    std::int32_t error = 0;
    const double five = 5, half = 0.975;
    // gamma(5) is 4! = 24.
    EXPECT_NEAR(linemode::builtin_function("gamma")(&five, 1, error), 24.0, 1e-5);
    EXPECT_NEAR(linemode::builtin_function("stdnorminv")(&half, 1, error), 1.96, 1e-3);
    const double two[] = {1.0, 0.0};
    EXPECT_NEAR(linemode::builtin_function("ingamma")(two, 2, error), 1.0, 1e-6);  // gamma(1)
    const double a2[] = {1.0, 2.0};
    // The second argument is the lower limit of the integral: with first argument 1 the result is
    // exp(-x), which gives 1 at x = 0 and exp(-2) at x = 2.
    EXPECT_NEAR(linemode::builtin_function("ingamma")(a2, 2, error), std::exp(-2.0), 1e-7);
    EXPECT_EQ(error, 0);
    const double zero = 0;
    EXPECT_NEAR(linemode::builtin_function("stdnormdist")(&zero, 1, error), 0.5, 0);
}

TEST_F(LineModeTest, RandomGeneratorIsDeterministicPerSeedAndInRange) {
    ASSERT_EQ(UxTtyEvaluate("setseed(7) rand() rand()"), 1);
    const std::string first = queued_tokens();
    // Seeding again with 7 must undo the advance made by the first two draws, so that the same
    // pair comes back.
    ASSERT_EQ(UxTtyEvaluate("setseed(7) rand() rand()"), 1);
    EXPECT_EQ(queued_tokens(), first);
    linemode::random_seed(12345);
    // The range includes 0 and excludes 1. ASSERT ends the test at the first bad draw instead of
    // reporting thousands.
    for (int k = 0; k < 10000; ++k) {
        const double r = linemode::random_uniform();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
    ASSERT_EQ(UxTtyEvaluate("setseed(3) irnd(6)"), 1);
    const int die = std::stoi(queued_tokens());
    EXPECT_GE(die, 1);
    EXPECT_LE(die, 6);
}
