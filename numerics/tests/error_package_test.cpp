// numerics/tests/error_package_test.cpp
//
// Machine constants and the error state of the special functions.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "numerics/error_package.hpp"
#include "numerics/machine_constants.hpp"
#include "numerics/matrix_routines.hpp"
#include "numerics/tests/numerics_test_support.hpp"

namespace {

using numerics_test::ErrorStateFixture;
using numerics_test::StopOutcome;

TEST(MachineConstants, IntegerTableKeepsItsHistoricalEntries) {
    const std::array<std::int32_t, 16> expected = {5,  6,          7, 6,  32,   4,   2,  31,
                                                   2147483647, 2, 24, -127, 127, 56, -127, 127};
    for (std::int32_t i = 1; i <= 16; ++i) EXPECT_EQ(I1MACH(i), expected[i - 1]) << "I = " << i;
}

TEST(MachineConstants, SingleConstantsHaveTheirBitPatterns) {
    // Comparing the bits makes a difference in the last place count, which a printed decimal value
    // could hide.
    const std::array<std::uint32_t, 5> bits = {0x00800001u, 0x7F000000u, 0x33800000u,
                                               0x34000000u, 0x3E9A2099u};
    for (std::int32_t i = 1; i <= 5; ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(R1MACH(i)), bits[i - 1]) << "I = " << i;
    // These three are exact powers of two, so EXPECT_EQ is justified: 0x7F000000 has the exponent
    // field 254, and 254 - 127 = 127.
    EXPECT_EQ(R1MACH(2), std::ldexp(1.0f, 127));
    EXPECT_EQ(R1MACH(3), std::ldexp(1.0f, -24));
    EXPECT_EQ(R1MACH(4), std::ldexp(1.0f, -23));
}

TEST(MachineConstants, DoubleConstantsHaveTheirBitPatterns) {
    const std::array<std::uint64_t, 5> bits = {0x00100000000F383Cull, 0x7FEFFFFFFFBE12CAull,
                                               0x3CA0000000000002ull, 0x3CB0000000000002ull,
                                               0x3FD34413509F79FFull};
    for (std::int32_t i = 1; i <= 5; ++i)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(D1MACH(i)), bits[i - 1]) << "I = " << i;
    // The margin has to be far below the value itself; with a customary 1e-16 a result of zero
    // would pass as well.
    EXPECT_NEAR(D1MACH(1), 2.225073859E-308, 1e-317);
    EXPECT_NEAR(D1MACH(5), 0.3010299956639812, 1e-16);
}

TEST(VersionRoutines, NumericalLibrariesAnswerTheirIdentification) {
    // The '?' filling shows any position that a routine fails to overwrite. The expected texts are
    // blank-padded to the full length, as in 5 letters + 15 blanks = 20.
    std::string name(20, '?'), subtitle(255, '?'), version(20, '?'), update(20, '?'),
        further(100, '?'), date(20, '?');
    VERSION_11(name, subtitle, version, update, further, date);
    EXPECT_EQ(name, "PIVEN" + std::string(15, ' '));
    EXPECT_EQ(subtitle, std::string(255, ' '));
    EXPECT_EQ(version, "5.4-06" + std::string(14, ' '));
    EXPECT_EQ(update, std::string(20, ' '));
    EXPECT_EQ(further, std::string(100, ' '));
    // DD-MON-YYYY: upper-case month between dashes.
    EXPECT_EQ(date[2], '-');
    EXPECT_EQ(date[6], '-');
    for (int i = 3; i < 6; ++i) EXPECT_TRUE(date[i] >= 'A' && date[i] <= 'Z') << date;

    // The strings still hold the answers of the first call, so this also checks that each compared
    // text is replaced.
    VERSION_12(name, subtitle, version, update, further, date);
    EXPECT_EQ(name, "KUSTEN" + std::string(14, ' '));
    EXPECT_EQ(subtitle.substr(0, 26), "ZRVS Mathematical Library ");
    EXPECT_EQ(version, "5.3-10" + std::string(14, ' '));
}

using ErrorPackage = ErrorStateFixture;

TEST_F(ErrorPackage, I1machOutOfBoundsStopsWithStatusOne) {
    // The values just outside both ends of 1..16, and a negative one.
    for (std::int32_t bad : {0, 17, -3}) {
        const auto outcome = run_expecting_stop([bad] { (void)I1MACH(bad); });
        EXPECT_TRUE(outcome.stopped);
        EXPECT_EQ(outcome.exit_code, 1);
        ASSERT_EQ(outcome.records.size(), 1u);
        EXPECT_EQ(outcome.records[0], "1ERROR    1 IN I1MACH - I OUT OF BOUNDS");
    }
}

TEST_F(ErrorPackage, FatalErrorPrintsNumberAndMessageThenStopsWithFailure) {
    // The arguments are the message, its length, the error number and the option. Option 2 makes
    // the report fatal, and 14 counts the characters of the text including both double-blank
    // positions.
    const auto outcome = run_expecting_stop([] { SETERR("DGAMMA  X IS 0", 14, 2, 2); });
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.exit_code, 1);  // a failure, never 0
    ASSERT_EQ(outcome.records.size(), 2u);
    EXPECT_EQ(outcome.records[0], " ERROR    2 IN");
    // The message begins in column 16, after "+" and 14 blanks.
    EXPECT_EQ(outcome.records[1], "+              DGAMMA  X IS 0");
}

TEST_F(ErrorPackage, RecoverableErrorStopsInRecoveryModeTwo) {
    // Option 1 is the recoverable kind. It stops here because no I8SAVE(2, 1, true) has switched
    // the recovery mode first, unlike in the tests below.
    const auto outcome = run_expecting_stop([] { SETERR("WARNING TEXT", 12, 1, 1); });
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.exit_code, 1);
    ASSERT_EQ(outcome.records.size(), 2u);
    EXPECT_EQ(outcome.records[1], "+              WARNING TEXT");
}

TEST_F(ErrorPackage, RecoverableErrorReturnsInRecoveryModeOneAndStaysPending) {
    // I8SAVE addresses two items: 1 is the pending error number and 2 the recovery mode. The last
    // argument true stores the value, false only reads.
    I8SAVE(2, 1, true);
    const auto outcome = run_expecting_stop([] {
        SETERR("FIRST", 5, 7, 1);
        EXPECT_EQ(I8SAVE(1, 0, false), 7);
        // Recovery mode one is set once more, so the stop that follows must come from the pending
        // error 7 and not from the mode.
        I8SAVE(2, 1, true);
        // A second report while the first is still pending is error 3.
        SETERR("SECOND", 6, 8, 1);
    });
    EXPECT_TRUE(outcome.stopped);
    EXPECT_EQ(outcome.exit_code, 1);
    // The order matters: the notice of error 3, then the saved earlier message with its number 7,
    // and the current one with number 8 last.
    const std::vector<std::string> expected = {
        "ERROR    3 IN SETERR - AN UNRECOVERED ERROR FOLLOWED BY ANOTHER ERROR.",
        "",
        " THE PREVIOUS AND CURRENT ERROR MESSAGES FOLLOW.",
        "",
        "",
        "",
        " ERROR    7 IN",
        "+              FIRST",
        " ERROR    8 IN",
        "+              SECOND",
    };
    EXPECT_EQ(outcome.records, expected);
}

TEST_F(ErrorPackage, ErroffClearsThePendingError) {
    I8SAVE(2, 1, true);
    SETERR("FIRST", 5, 7, 1);
    ERROFF();
    // Zero stands for no pending error, the condition under which the next report is accepted as a
    // first one.
    EXPECT_EQ(I8SAVE(1, 0, false), 0);
    SETERR("AGAIN", 5, 9, 1);  // no error 3
    EXPECT_EQ(I8SAVE(1, 0, false), 9);
    // A recoverable report in mode one is saved without printing, so neither of the two reports
    // leaves a record.
    EXPECT_TRUE(records().empty());
}

TEST_F(ErrorPackage, LongMessageIsSavedAndPrintedToSeventyTwoCharacters) {
    std::string message;
    // The running alphabet makes a lost, doubled or shifted character visible in the comparison.
    for (int i = 0; i < 100; ++i) message.push_back(static_cast<char>('A' + i % 26));
    I8SAVE(2, 1, true);
    SETERR(message, 100, 5, 1);
    // The length passed is 100, but the saved text has room for 72 characters and the rest is cut
    // off.
    const auto& saved = numerics::special_function_errors().saved_message;
    EXPECT_EQ(std::string(saved.data(), saved.size()), message.substr(0, 72));
    // Empties the records so that the count of three below covers EPRINT alone.
    clear_records();
    EPRINT();
    const std::vector<std::string> printed = records();
    ASSERT_EQ(printed.size(), 3u);  // the 87-character record continues on a second line
    EXPECT_EQ(printed[0], " ERROR    5 IN");
    EXPECT_EQ(printed[1].substr(0, 15), "+              ");
    // Joins the two lines again: 15 leading characters and 2 at the end of the first line are left
    // out (15 + 2 = 17), as are the first 2 of the second, which belong to the line break and not
    // to the message.
    const std::string shown = printed[1].substr(15, printed[1].size() - 17) + printed[2].substr(2);
    EXPECT_EQ(shown, message.substr(0, 72));
}

TEST_F(ErrorPackage, MisuseOfSeterrIsReportedAndStops) {
    struct Case {
        std::int32_t nmessg, nerr, iopt;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {0, 1, 2, {"ERROR    1 IN SETERR - MESSAGE LENGTH NOT POSITIVE."}},
        {3, 0, 2,
         {"ERROR    2 IN SETERR - CANNOT HAVE NERR=0", "", " THE CURRENT ERROR MESSAGE FOLLOWS", "",
          "", "", " ERROR    0 IN", "+              ABC"}},
        {3, 6, 3,
         {"ERROR    4 IN SETERR - BAD VALUE FOR IOPT", "", " THE CURRENT ERROR MESSAGE FOLLOWS", "",
          "", "", " ERROR    6 IN", "+              ABC"}},
    };
    for (const Case& c : cases) {
        const auto outcome = run_expecting_stop([&c] { SETERR("ABC", c.nmessg, c.nerr, c.iopt); });
        EXPECT_TRUE(outcome.stopped);
        EXPECT_EQ(outcome.exit_code, 1);
        EXPECT_EQ(outcome.records, c.expected) << "NMESSG " << c.nmessg << " NERR " << c.nerr;
    }
}

TEST_F(ErrorPackage, EprintWithoutPendingErrorWritesNothing) {
    // Saving a message does not make an error pending. EPRINT goes by the pending number, so the
    // saved text alone prints nothing.
    E9RINT("SAVED", 5, 3, true);
    EPRINT();
    EXPECT_TRUE(records().empty());
}

}  // namespace

// Where the failures are trapped, a report that would stop the program ends the
// trapped work instead: nothing is shown, its records are answered, and the error
// state is clean for the next work (no "unrecovered error" follows from it). The
// trapping nests, is kept per thread, and outside of it a report still stops.
TEST_F(ErrorPackage, TrappedWorkEndsAtAStoppingReportAndAnswersItsRecords) {
    const std::vector<std::string> no_convergence = {" ERROR    3 IN",
                                                     "+              D9LGIT  NO CONVERGENCE"};
    bool after = false;
    const auto failure = numerics::run_trapping_failures([&] {
        SETERR("D9LGIT  NO CONVERGENCE", 22, 3, 2);
        // Reached only if SETERR returned. The flag must stay false, as a trapped report leaves
        // the work at the call itself.
        after = true;
    });
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(*failure, no_convergence);
    EXPECT_FALSE(after);
    // The records travel in the returned value alone; nothing may appear in the regular output.
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(I8SAVE(1, 0, false), 0);

    // A second trapped report is a first one again; a work that ends well answers
    // nothing; the inner of two trapped works takes the report.
    EXPECT_EQ(numerics::run_trapping_failures([] { SETERR("D9LGIT  NO CONVERGENCE", 22, 3, 2); }), no_convergence);
    // An empty optional means the work ran to its end, which differs from a failure with no
    // records.
    EXPECT_FALSE(numerics::run_trapping_failures([] {}).has_value());
    std::optional<std::vector<std::string>> inner;
    const auto outer = numerics::run_trapping_failures([&] {
        // The inner result is kept outside both works, so it can be examined after the outer one
        // has ended. The outer work goes on normally, since the inner trap has used up the report.
        inner = numerics::run_trapping_failures([] { SETERR("DGAMIC  X IS NEGATIVE", 21, 2, 2); });
    });
    EXPECT_FALSE(outer.has_value());
    ASSERT_TRUE(inner.has_value());
    EXPECT_EQ(inner->back(), "+              DGAMIC  X IS NEGATIVE");

    // Another thread's work is its own: trapped there, the calling thread's state is
    // untouched.
    std::optional<std::vector<std::string>> other;
    // The thread is joined in the same statement, so its work is finished and its write to other
    // is complete before the value is read.
    std::thread([&] { other = numerics::run_trapping_failures([] { SETERR("D9LGIT  NO CONVERGENCE", 22, 3, 2); }); })
        .join();
    EXPECT_EQ(other, no_convergence);
    EXPECT_EQ(I8SAVE(1, 0, false), 0);

    // No trap is active any more, so the same report must stop the program again, with the same
    // two records as in the trapped case.
    const StopOutcome stop = run_expecting_stop([] { SETERR("D9LGIT  NO CONVERGENCE", 22, 3, 2); });
    EXPECT_TRUE(stop.stopped);
    EXPECT_EQ(stop.exit_code, 1);
    EXPECT_EQ(stop.records, no_convergence);
}
