// hydro/tests/drift_test.cpp
//
// The mean drift files worked by hand: the horizontal drift of two periods with the
// heading pairs (0, 0) and (0, 90) (two records, the pairs of two headings passed
// over), a file ending inside a block, a block with a line missing and a block met
// twice; the drift in six degrees of freedom of two bodies, with a mode the file
// does not give, lines passed over, and modes outside the store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hydro/drift.hpp"
#include "hydro/tests/record_layouts.hpp"
#include "hydro/tests/wamit_fixture.hpp"

namespace {

using wamit_test::WamitTest;

constexpr std::int32_t kUnit = 36;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        out.push_back(text.substr(at, end - at + 1));
        at = end + 1;
    }
    return out;
}

class Drift : public WamitTest {
protected:
    std::int32_t horizontal(const std::string& name, const std::string& text = {}) {
        if (text.empty()) fixture(kUnit, name);
        else put(kUnit, name, text);
        std::int32_t status = 0;
        RW2HDR(kUnit, "W2HDRIFT", match(), status);
        platform::close_unit(kUnit);
        return status;
    }
    std::int32_t six(const std::string& name, const std::string& text = {}) {
        if (text.empty()) fixture(kUnit, name);
        else put(kUnit, name, text);
        std::int32_t status = 0;
        RW2MDR(kUnit, "W2MDRIFT", match(), bodies_, status);
        platform::close_unit(kUnit);
        return status;
    }
    std::string joined(const std::vector<std::string>& l, std::vector<std::size_t> take) {
        std::string t;
        for (const std::size_t k : take) t += l[k];
        return t;
    }
    std::int32_t bodies_ = 0;
};

TEST_F(Drift, HorizontalDriftOfTheUnidirectionalBlocksByHand) {
    scale(2.0f);
    ASSERT_EQ(horizontal("barge.8"), 0);
    EXPECT_EQ(layouts::count("W2HDRIFT"), 2);
    // Heading 0 at 10 s and at 5 s: references 1 and 3. Translational rho g A^2 Lw,
    // rotational rho g A^2 Lw^2.
    for (std::int32_t p = 1; p <= 2; ++p) {
        const auto d = layouts::horizontal_drift(p == 1 ? 1 : 3);
        ASSERT_TRUE(d) << p;
        EXPECT_FLOAT_EQ((*d)[0], static_cast<float>((10 * 1 + p + 0.1) * 20110.5));
        EXPECT_FLOAT_EQ((*d)[1], static_cast<float>((10 * 2 + p + 0.1) * 20110.5));
        EXPECT_FLOAT_EQ((*d)[2], static_cast<float>((10 * 6 + p + 0.1) * 40221.0));
    }
    EXPECT_FALSE(layouts::horizontal_drift(2));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(Drift, AFileEndingInsideABlockGivesNoRecordForItAndAWarning) {
    const std::vector<std::string> l = lines_of(wamit_test::read_text(wamit_test::data_file("barge.8")));
    ASSERT_EQ(l.size(), 12u);
    ASSERT_EQ(horizontal("cut.8", joined(l, {0, 1, 2, 3, 4, 5, 6, 7})), 0);
    EXPECT_EQ(layouts::count("W2HDRIFT"), 1);
    EXPECT_TRUE(layouts::horizontal_drift(1));
    const auto warned = with("ends inside the block");
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_EQ(warned[0].stars(), 1);
    EXPECT_TRUE(shown("that begins on line 7: the block is not transferred."));
}

TEST_F(Drift, ABrokenBlockOrABlockMetAgainAborts) {
    const std::vector<std::string> l = lines_of(wamit_test::read_text(wamit_test::data_file("barge.8")));
    struct Case {
        std::string name, text;
        std::int32_t records;
        std::vector<std::string> message;
    };
    const Case cases[] = {
        // The line of mode 2 of the second unidirectional block is missing.
        {"missing", joined(l, {0, 1, 2, 3, 4, 5, 6, 8, 9}), 1,
         {"Line 8 of", "is not the line of mode 2", "of the block of modes 1, 2 and 6 that begins on line 7."}},
        {"headless", joined(l, {1, 2, 3}), 0, {"Line 1 of", "does not begin a block of modes 1, 2 and 6."}},
        // A line of mode 6 of another period in the block.
        {"mixed", joined(l, {0, 1, 8}), 0, {"Line 3 of", "is not the line of mode 6"}},
        {"again", joined(l, {0, 1, 2, 0, 1, 2}), 1,
         {"Period 10.0 and heading 0.0 met again:", "lines are not grouped by period and heading."}},
        {"word", joined(l, {0, 1}) + "10.0 0.0 0.0 six 1 0 1 0\n", 0, {"Line 3 of", "cannot be read as numbers."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_.open_files.erase(wamit_test::kFile);
        messages_.clear();
        SetUp();
        EXPECT_EQ(horizontal(c.name + ".8", c.text), -1);
        EXPECT_EQ(layouts::count("W2HDRIFT"), c.records);
        EXPECT_TRUE(shown("horisontal drift from WAMIT files."));
        for (const std::string& m : c.message) EXPECT_TRUE(shown(m)) << m;
    }
}

TEST_F(Drift, TwoBodiesGiveTwoRecordsPerReferenceTheSecondWithModesSevenToTwelve) {
    scale(2.0f);
    ASSERT_EQ(six("twobody.9"), 0);
    EXPECT_EQ(bodies_, 2);
    EXPECT_EQ(layouts::count("W2MDRIFT"), 8);
    for (std::int32_t p = 1; p <= 2; ++p) {
        for (std::int32_t h = 1; h <= 2; ++h) {
            for (std::int32_t b = 1; b <= 2; ++b) {
                const auto d = layouts::drift(b, 2 * (p - 1) + h);
                ASSERT_TRUE(d) << p << h << b;
                for (std::int32_t j = 1; j <= 6; ++j) {
                    const std::int32_t m = 6 * (b - 1) + j;
                    const double f = j <= 3 ? 20110.5 : 40221.0;
                    EXPECT_FLOAT_EQ((*d)[static_cast<std::size_t>(j - 1)],
                                    static_cast<float>((20 + m + 0.1 * p + 0.01 * h) * f))
                        << m;
                }
            }
        }
    }
}

TEST_F(Drift, LinesOfTwoHeadingsOrNegativeModesArePassedOverAndMissingModesAreZero) {
    const std::string text =
        "10.0 0.0 90.0 1 1 0 5.0\n"     // two headings
        "10.0 0.0 0.0 -3 1 0 5.0\n"     // a negative mode
        "10.0 0.0 0.0 4 1 0 2.0 7.0\n"  // the imaginary part is dropped
        "10.0 90.0 90.0 2 1 0 3.0\n";
    ASSERT_EQ(six("some.9", text), 0);
    EXPECT_EQ(layouts::count("W2MDRIFT"), 2);
    EXPECT_EQ(*layouts::drift(1, 1), (std::array<float, 6>{0, 0, 0, 2.0f * 10055.25f, 0, 0}));
    EXPECT_EQ(*layouts::drift(1, 2), (std::array<float, 6>{0, 3.0f * 10055.25f, 0, 0, 0, 0}));
    // A file of no line to use writes nothing.
    store_.open_files.erase(wamit_test::kFile);
    SetUp();
    EXPECT_EQ(six("none.9", "10.0 0.0 90.0 1 1 0 5.0\n"), 0);
    EXPECT_EQ(bodies_, 0);
    EXPECT_EQ(layouts::count("W2MDRIFT"), 0);
}

TEST_F(Drift, ModesOutsideTheStoreAbort) {
    for (const std::string mode : {"0", "301", "1.5"}) {
        messages_.clear();
        EXPECT_EQ(six("mode.9", "10.0 0.0 0.0 1 1 0 5.0\n10.0 0.0 0.0 " + mode + " 1 0 5.0\n"), -1) << mode;
        EXPECT_TRUE(shown("Mode number " + mode + " on line 2 of")) << mode;
        EXPECT_TRUE(shown("6 d.o.f drift from WAMIT files.")) << mode;
        EXPECT_TRUE(shown("The values of period 10.0 and heading 0.0 are not written.")) << mode;
    }
    EXPECT_EQ(layouts::count("W2MDRIFT"), 0);
}

}  // namespace
