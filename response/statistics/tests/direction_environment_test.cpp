// Tests of the pair grouping of a direction's sea-state cells and of the names of
// the temporary spectrum records.
#include "response/statistics/direction_environment.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/tests/message_capture.hpp"

namespace {

// Checks how sea-state cells are grouped into pairs, how temporary spectrum records are named, how
// a pair's spectrum is planned and when direction probabilities count as complete. Most tests run
// a table of cases through one function, with a trace or a message naming the failing row. The
// fixture gathers the messages shown in shown_, which therefore has to be cleared before a further
// call whose messages are to be counted.
class DirectionEnvironment : public services_test::MessageFixture {};

TEST_F(DirectionEnvironment, CellsFormPairsByPeriodToleranceAndShape) {
    // 0.25, 6.0 and 6.25 are exact in binary, so the first case meets the limit itself without
    // rounding: a difference equal to the tolerance already starts a new pair.
    const float tol = 0.25f;
    struct Case {
        const char* what;
        std::vector<float> periods;
        std::vector<std::string> shapes;
        std::vector<std::int32_t> cell_pair;
    } cases[] = {
        {"periods exactly the tolerance apart", {6.0f, 6.25f}, {"JONS", "JONS"}, {1, 2}},
        {"periods just within the tolerance", {6.0f, 6.2499f}, {"JONS", "JONS"}, {1, 1}},
        {"equal periods, other shapes", {6.0f, 6.0f}, {"JONS", "PM"}, {1, 2}},
        {"the first fitting pair wins", {6.0f, 6.4f, 6.2f, 6.0f}, {"S", "S", "S", "S"}, {1, 2, 1, 1}},
        {"no cells", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        response::CellPairs pairs;
        // A start value that the function has to overwrite shows that success sets the status.
        std::int32_t status = -9;
        response::group_cells_into_pairs(c.periods, c.shapes, tol, "Cannot calculate long term response", pairs,
                                         status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(pairs.cellPair, c.cell_pair);
        // Every cell listed once, in ascending order, under its pair.
        std::size_t listed = 0;
        // Pairs and cells are numbered from 1 while the vectors start at 0, hence p + 1 and cell -
        // 1. The fourth case gives the lists {1, 3, 4} and {2}: its third period, 6.2, is within
        // 0.25 of both 6.0 and 6.4 and goes to the earlier pair.
        for (std::size_t p = 0; p < pairs.pairCells.size(); ++p) {
            for (std::size_t s = 0; s < pairs.pairCells[p].size(); ++s) {
                const std::int32_t cell = pairs.pairCells[p][s];
                EXPECT_EQ(c.cell_pair[static_cast<std::size_t>(cell - 1)], static_cast<std::int32_t>(p + 1));
                if (s > 0) {
                    // Strictly ascending order rules out a cell listed twice in a pair; with the
                    // pair check above and the total below, no cell can be missing either.
                    EXPECT_LT(pairs.pairCells[p][s - 1], cell);
                }
                ++listed;
            }
        }
        EXPECT_EQ(listed, c.periods.size());
    }
}

TEST_F(DirectionEnvironment, TooManyPairsAreRefused) {
    std::vector<float> periods;
    std::vector<std::string> shapes;
    // The <= makes one period more than the limit. They lie 1 apart with a tolerance of 0.5, so no
    // two share a pair.
    for (int i = 0; i <= response::kEnvironmentPairs; ++i) {
        periods.push_back(static_cast<float>(i));
        shapes.push_back("S");
    }
    response::CellPairs pairs;
    std::int32_t status = 0;
    response::group_cells_into_pairs(periods, shapes, 0.5f, "Cannot perform workability analysis", pairs, status);
    EXPECT_EQ(status, -1);
    // ASSERT stops the test here, since the next lines index the first message.
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_NE(shown_[0].lines[0].find("Total number of TZ-values/wave spectrum shape too large."), std::string::npos);
    // The caller's own text closes the message, so the user sees which analysis was given up.
    EXPECT_NE(shown_[0].lines.back().find("Cannot perform workability analysis"), std::string::npos);
    // One fewer fits.
    periods.pop_back();
    shapes.pop_back();
    shown_.clear();
    response::group_cells_into_pairs(periods, shapes, 0.5f, "x", pairs, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(pairs.pairCells.size(), static_cast<std::size_t>(response::kEnvironmentPairs));
}

// A name has exactly eight characters, filled up with blanks. L_9_2500 just fits, while L_10_1000
// would need nine and is refused rather than cut, as a cut name could equal another one.
TEST_F(DirectionEnvironment, TemporarySpectrumNames) {
    struct Case {
        char letter;
        std::int32_t direction, number;
        const char* name;  // nullptr: does not fit
    } cases[] = {
        {'L', 3, 17, "L_3_17  "},  {'L', 9, 2500, "L_9_2500"}, {'L', 10, 17, "L_10_17 "},
        {'L', 36, 999, "L_36_999"}, {'L', 10, 1000, nullptr},   {'H', 9, 625, "H_9_625 "},
        {'H', 12, 5, "H_12_5  "},   {'L', 1, 0, nullptr},
    };
    // The last row is refused for its number, not its length: L_1_0 would fit, but 0 is not
    // accepted.
    for (const Case& c : cases) {
        const auto name = response::temporary_spectrum_name(c.letter, c.direction, c.number);
        if (c.name) {
            ASSERT_TRUE(name.has_value()) << c.direction << " " << c.number;
            EXPECT_EQ(*name, c.name);
        } else {
            EXPECT_FALSE(name.has_value()) << c.direction << " " << c.number;
        }
    }
    // A pair's and a cell's spectrum of the same number never share a name.
    EXPECT_NE(response::pair_spectrum_name(4, 7), response::cell_spectrum_name(4, 7));
}

// Every row passes the period 8.0, so any other expected period comes from the plan. With peak
// periods JONSWAP keeps 8.0 and changes its code from 2 to 22, whereas PM keeps code 1 and has the
// period converted, 8 / 1.4077158 = 5.683.
TEST_F(DirectionEnvironment, PairSpectrumPlanByShapeTypeAndPeriodKind) {
    using K = response::PairSpectrumKind;
    // One PM row carries trailing blanks in its type, as a fixed-width field would, and must be
    // recognised like the unpadded one.
    struct Case {
        const char* type;
        const char* text;
        bool peak_periods;
        K kind;
        std::int32_t code;
        float period;
        const char* record_type;
        std::int32_t parameters;
    } cases[] = {
        {"WAV-SHA-JONSWAP", "", false, K::kEvaluated, 2, 8.0f, "WAV-SPC-JONSWAP", 9},
        {"WAV-SHA-JONSWAP", "", true, K::kEvaluated, 22, 8.0f, "WAV-SPC-JONSWAP", 9},
        {"WAV-SHA-PM      ", "", false, K::kEvaluated, 1, 8.0f, "WAV-SPC-PM", 4},
        {"WAV-SHA-PM", "", true, K::kEvaluated, 1, 8.0f / 1.4077158f, "WAV-SPC-PM", 4},
        {"WAV-SHA-ISSC", "", true, K::kEvaluated, 4, 8.0f, "WAV-SPC-ISSC", 4},
        {"WAV-SHA-TORS", "Full two-peak", false, K::kPerCell, 3, 8.0f, "WAV-SHA-TORS", 6},
        {"WAV-SHA-TORS", "Simplified", true, K::kPerCell, 5, 8.0f, "WAV-SHA-TORS", 6},
        {"WAV-SPC-GAMMA", "", false, K::kParameters, 0, 8.0f, "WAV-SPC-GAMMA", 6},
        // The general gamma shapes of the wave-statistics commands are of the shape type.
        {"WAV-SHA-GAMMA", "", false, K::kParameters, 0, 8.0f, "WAV-SPC-GAMMA", 6},
        {"WAV-SHA-OCHI", "", false, K::kNone, 0, 8.0f, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.peak_periods ? " peak periods" : ""));
        const auto plan = response::plan_pair_spectrum(c.type, c.text, 8.0f, c.peak_periods);
        EXPECT_EQ(plan.kind, c.kind);
        EXPECT_EQ(plan.code, c.code);
        EXPECT_FLOAT_EQ(plan.period, c.period);
        // Evaluated shapes change from a WAV-SHA to a WAV-SPC type, but the per-cell plan keeps
        // WAV-SHA-TORS.
        EXPECT_EQ(plan.recordType, c.record_type);
        EXPECT_EQ(plan.parameterCount, c.parameters);
    }
}

// The rows enclose the tolerance: sums off by 0.0005 and 0.0009 pass, one off by 0.002 does not. A
// sum of zero has a wording of its own.
TEST_F(DirectionEnvironment, DirectionProbabilitySumCheck) {
    struct Case {
        double sum;
        bool complete;
        const char* first_line;  // nullptr: no warning
    } cases[] = {
        {1.0, true, nullptr},
        {0.9995, true, nullptr},
        {1.0009, true, nullptr},
        {0.998, false, "Sum of wave direction probabilities is"},
        {1.5, false, "Sum of wave direction probabilities is"},
        {0.0, false, "Sum of wave direction probabilities is zero. Cannot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sum);
        // Messages of the row before would otherwise spoil both the empty check and the count of
        // one.
        shown_.clear();
        EXPECT_EQ(response::direction_probabilities_complete(c.sum), c.complete);
        if (!c.first_line) {
            EXPECT_TRUE(shown_.empty());
            continue;
        }
        ASSERT_EQ(shown_.size(), 1u);
        ASSERT_EQ(shown_[0].lines.size(), 2u);
        EXPECT_NE(shown_[0].lines[0].find(c.first_line), std::string::npos);
        EXPECT_NE(shown_[0].lines[1].find("calculate long term response for all directions included"),
                  std::string::npos);
    }
}

}  // namespace
