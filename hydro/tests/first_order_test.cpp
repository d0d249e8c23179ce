// hydro/tests/first_order_test.cpp
//
// The excitation forces and motions of the hand-written fixtures (two periods, two
// headings, six modes in a mixed order; two bodies), every word worked by hand from
// the scaling table, once with a WAMIT length of 1 and once of 2; the aborts (a line
// out of tolerance, a reference met again, a mode outside the stores, a word) with
// the records before them kept and the open group not written.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "hydro/first_order.hpp"
#include "hydro/tests/record_layouts.hpp"
#include "hydro/tests/wamit_fixture.hpp"

namespace {

using wamit_test::WamitTest;

constexpr std::int32_t kUnit = 36;

// The fixtures' reference of period index p and heading index h.
std::int32_t reference(std::int32_t p, std::int32_t h) { return 2 * (p - 1) + h; }

class FirstOrder : public WamitTest {
protected:
    struct Run {
        std::int32_t status = 0, bodies = 0;
    };
    Run forces(const std::string& name, const std::string& text = {}) {
        if (text.empty()) fixture(kUnit, name);
        else put(kUnit, name, text);
        Run r;
        RW1FRC(kUnit, "W1EXFORC", match(), r.bodies, r.status);
        platform::close_unit(kUnit);
        return r;
    }
    // Lines of the fixture barge.3 (each with its line end).
    static std::vector<std::string> lines(const std::string& name) {
        std::vector<std::string> out;
        std::string all = wamit_test::read_text(wamit_test::data_file(name));
        for (std::size_t at = 0; at < all.size();) {
            const std::size_t end = all.find('\n', at);
            out.push_back(all.substr(at, end - at + 1));
            at = end + 1;
        }
        return out;
    }
};

TEST_F(FirstOrder, ExcitationForcesByHandForWamitLengthsOneAndTwo) {
    // Translational and rotational factor: rho g A Lw^2, rho g A Lw^3.
    struct Case {
        float ulen;
        double translation, rotation;
    };
    for (const Case& c : {Case{1, 10055.25, 10055.25}, Case{2, 40221.0, 80442.0}}) {
        SCOPED_TRACE(c.ulen);
        store_.open_files.erase(wamit_test::kFile);
        SetUp();
        scale(c.ulen);
        const Run r = forces("barge.3");
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.bodies, 1);
        EXPECT_EQ(layouts::count("W1EXFORC"), 4);
        for (std::int32_t p = 1; p <= 2; ++p) {
            for (std::int32_t h = 1; h <= 2; ++h) {
                const auto rec = layouts::first_order("W1EXFORC", 1, reference(p, h));
                ASSERT_TRUE(rec) << p << " " << h;
                for (std::int32_t m = 1; m <= 6; ++m) {
                    const double f = m <= 3 ? c.translation : c.rotation;
                    const double re = m + 0.1 * p + 0.01 * h, im = -0.5 * m;
                    EXPECT_FLOAT_EQ(rec->value[m - 1].real(), static_cast<float>(re * f)) << m;
                    EXPECT_FLOAT_EQ(rec->value[m - 1].imag(), static_cast<float>(im * f)) << m;
                }
            }
        }
        EXPECT_TRUE(messages_.empty());
    }
}

TEST_F(FirstOrder, TwoBodiesGiveTwoRecordsPerReferenceTheSecondWithModesSevenToTwelve) {
    scale(2.0f);
    fixture(kUnit, "twobody.4");
    std::int32_t status = 0, bodies = 0;
    RW1MOT(kUnit, "W1MOTION", match(), bodies, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(bodies, 2);
    EXPECT_EQ(layouts::count("W1MOTION"), 8);
    for (std::int32_t p = 1; p <= 2; ++p) {
        for (std::int32_t h = 1; h <= 2; ++h) {
            for (std::int32_t b = 1; b <= 2; ++b) {
                const auto rec = layouts::first_order("W1MOTION", b, reference(p, h));
                ASSERT_TRUE(rec) << p << h << b;
                for (std::int32_t j = 1; j <= 6; ++j) {
                    const std::int32_t m = 6 * (b - 1) + j;
                    // The motion factors with Lw = 2: A for translations, A / Lw for rotations.
                    const double f = j <= 3 ? 1.0 : 0.5;
                    EXPECT_FLOAT_EQ(rec->value[j - 1].real(), static_cast<float>((0.1 * m + p) * f)) << m;
                    EXPECT_FLOAT_EQ(rec->value[j - 1].imag(), static_cast<float>(0.01 * h * f)) << m;
                }
            }
        }
    }
}

TEST_F(FirstOrder, ModesTheFileDoesNotGiveAreZero) {
    const Run r = forces("some.3", "10.0 0.0 5 1 0 2.0 3.0\n10.0 0.0 1 1 0 4.0 -1.0\n");
    ASSERT_EQ(r.status, 0);
    const auto rec = layouts::first_order("W1EXFORC", 1, 1);
    ASSERT_TRUE(rec);
    const std::array<std::complex<float>, 6> expected = {
        std::complex<float>(4.0f * 10055.25f, -10055.25f), {}, {}, {}, {2.0f * 10055.25f, 3.0f * 10055.25f}, {}};
    EXPECT_EQ(rec->value, expected);
}

TEST_F(FirstOrder, AnEmptyFileWritesNothing) {
    const Run r = forces("empty.3", "\n\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.bodies, 0);
    EXPECT_EQ(layouts::count("W1EXFORC"), 0);
    EXPECT_TRUE(messages_.empty());
}

// Each abort keeps the records of the references before it; the group open at the
// abort is not written and the message names it.
TEST_F(FirstOrder, AbortsKeepTheEarlierRecordsAndNameTheOpenGroup) {
    const std::vector<std::string> l = lines("barge.3");
    ASSERT_EQ(l.size(), 24u);
    auto joined = [&](std::size_t from, std::size_t to) {
        std::string t;
        for (std::size_t k = from; k < to; ++k) t += l[k];
        return t;
    };
    struct Case {
        std::string name, text;
        std::vector<std::int32_t> written;
        std::vector<std::string> message;
    };
    const Case cases[] = {
        // The fourth group's heading 90.5 matches no reference: the third group, open
        // when its first line comes, is not written either.
        {"tolerance",
         joined(0, 18) + "  5.00   90.5   1    1.0   0.0   1.0   0.0\n",
         {1, 2},
         {"frequencies. No match found for direction:", "excitation forces from WAMIT files.",
          "The values of period 5.0 and heading 0.0 are not written."}},
        // The first group again after the fourth.
        {"regrouped",
         joined(0, 24) + l[0],
         {1, 2, 3},
         {"Period 10.0 and heading 0.0 met again:", "lines are not grouped by period and heading.",
          "The values of period 5.0 and heading 90.0 are not written."}},
        {"mode zero", joined(0, 7) + " 10.00   90.0   0    1.0   0.0   1.0   0.0\n", {1},
         {"Mode number 0 on line 8 of", "lies outside 1 to 300."}},
        {"mode 301", joined(0, 7) + " 10.00   90.0 301    1.0   0.0   1.0   0.0\n", {1},
         {"Mode number 301 on line 8 of"}},
        {"fraction", joined(0, 7) + " 10.00   90.0 2.5    1.0   0.0   1.0   0.0\n", {1}, {"Mode number 2.5 on"}},
        {"word", joined(0, 7) + " 10.00   ninety 2    1.0   0.0   1.0   0.0\n", {1},
         {"Line 8 of", "cannot be read as numbers."}},
        // A line cut short by the end of the file: it names what it lacks.
        {"cut", joined(0, 7) + " 10.00   90.0 2    1.0", {1},
         {"Line 8 of", "holds fewer than seven numbers.", "It lacks the phase, real part and imaginary part."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_.open_files.erase(wamit_test::kFile);
        messages_.clear();
        SetUp();
        const Run r = forces(c.name + ".3", c.text);
        EXPECT_EQ(r.status, -1);
        for (std::int32_t n = 1; n <= 4; ++n) {
            const bool kept = std::find(c.written.begin(), c.written.end(), n) != c.written.end();
            EXPECT_EQ(layouts::first_order("W1EXFORC", 1, n).has_value(), kept) << n;
        }
        EXPECT_TRUE(shown("Error detected when transferring"));
        EXPECT_TRUE(shown("The operation has been aborted."));
        for (const std::string& m : c.message) EXPECT_TRUE(shown(m)) << m;
        for (const wamit_test::Message& m : with("Error detected when transferring")) EXPECT_EQ(m.stars(), 2);
    }
}

TEST_F(FirstOrder, ASecondTransferOfTheFileLeavesTheFirstRecords) {
    scale(1.0f);
    ASSERT_EQ(forces("barge.3").status, 0);
    const auto first = layouts::first_order("W1EXFORC", 1, 3);
    scale(2.0f);
    EXPECT_EQ(forces("barge.3").status, 0);
    EXPECT_EQ(layouts::count("W1EXFORC"), 4);
    const auto again = layouts::first_order("W1EXFORC", 1, 3);
    ASSERT_TRUE(first && again);
    EXPECT_EQ(again->value, first->value);
}

TEST_F(FirstOrder, AReaderBeforeTheScalingUnitIsSetUpAborts) {
    hydro::reset_scaling_unit();
    const Run r = forces("barge.3");
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(shown("has not been properly initialised."));
    EXPECT_TRUE(shown("excitation forces from WAMIT files."));
    EXPECT_EQ(layouts::count("W1EXFORC"), 0);
}

}  // namespace
