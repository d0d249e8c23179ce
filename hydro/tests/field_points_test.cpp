// hydro/tests/field_points_test.cpp
//
// The field points: the coordinates of 12 points replacing what was stored, the
// pressures of 12 points x 3 headings x 5 periods (180 records with zero velocity
// words) and the velocities that fill them, every word worked by hand (the velocity
// component (a, b) stored as (-b f, a f), f = g / (Lw w)); a missing line of one
// velocity file, velocities without pressures, a frequency of zero and point numbers
// beyond the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hydro/field_points.hpp"
#include "hydro/tests/record_layouts.hpp"
#include "hydro/tests/wamit_fixture.hpp"
#include "hydro/wamit_generator.hpp"

namespace {

using wamit_test::WamitTest;

// Period index p counts from 1 in this order, and reference() relies on it: 10 s is p = 1 and 4 s
// is p = 5.
const std::vector<float> kPeriods = {10, 8, 6, 5, 4};
// The number of headings is the factor 3 in reference(): adding a heading here means changing that
// factor and the counts of 180, which are 5 periods x 3 headings x 12 points.
const std::vector<float> kHeadings = {0, 45, 90};

// Each test starts from freshly generated field-point files in dir_. The helpers run one transfer
// step each on units 36 to 38, return its status and leave its point count in points_.
class FieldPoints : public WamitTest {
protected:
    void SetUp() override {
        WamitTest::SetUp();
        // The references come from the same two lists as the generated files, so that every
        // generated line finds a reference.
        references_ = references_of(kPeriods, kHeadings);
        hydro::WamitOptions o;
        o.periods.assign(kPeriods.begin(), kPeriods.end());
        o.headings.assign(kHeadings.begin(), kHeadings.end());
        o.forces = o.motions = o.matrices = o.drift = false;
        o.field_points = 12;
        ASSERT_EQ(hydro::write_wamit_files(o, (dir_ / "field").string()), "");
    }
    std::int32_t pressures(const std::string& name = "field.6") {
        open(36, name);
        std::int32_t points = 0, status = 0;
        RWFLPR(36, "WFLUIDKN", match(), points, status);
        platform::close_unit(36);
        points_ = points;
        return status;
    }
    // Only the y file can be exchanged. The x and z files stay as generated, so a changed y file
    // is the one that disagrees with the other two.
    std::int32_t velocities(const std::string& y = "field.7y") {
        open(36, "field.7x");
        open(37, y);
        open(38, "field.7z");
        // Starting at -1 keeps a count that the reader never sets from passing as 0 or 12.
        std::int32_t points = -1, status = 0;
        RWFLVE(36, 37, 38, "WFLUIDKN", match(), points, status);
        // The units are closed after an abort as well, because a test may call this helper again
        // and open the same three units.
        for (const std::int32_t u : {36, 37, 38}) platform::close_unit(u);
        points_ = points;
        return status;
    }
    // The reference of period index p and heading index h.
    static std::int32_t reference(std::int32_t p, std::int32_t h) { return 3 * (p - 1) + h; }
    std::int32_t points_ = 0;
};

TEST_F(FieldPoints, TwelveCoordinatesReplaceTheGroupStoredBefore) {
    // Point 13 is outside the file's 1 to 12, so a transfer that merged instead of replacing would
    // leave 13 records. The words are the length 5, the point number and x, y, z.
    ASSERT_GE(hydro::write_record("WFKPOINT", std::vector<float>{5, 13, 1, 1, 1}), 0);
    open(37, "field.fpt");
    std::int32_t status = 0;
    RWFKPT(37, 0, status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(layouts::count("WFKPOINT"), 12);
    EXPECT_FALSE(layouts::field_point(13));
    for (std::int32_t k = 1; k <= 12; ++k) {
        const auto xyz = layouts::field_point(k);
        ASSERT_TRUE(xyz) << k;
        // Exact comparison works because k, -k and -0.5 k have no rounding in single precision:
        // point 3 is (3, -3, -1.5).
        EXPECT_EQ(*xyz, (std::array<float, 3>{float(k), -float(k), -0.5f * k}));
    }
}

TEST_F(FieldPoints, CoordinatesAbortOnAPointTheLibraryRefusesOrThatLiesBeyondTheFile) {
    struct Case {
        std::string text, message;
        std::int32_t records;
    };
    // The first line of each text is valid and the second is refused, so the one record left is
    // that of point 1.
    const Case cases[] = {
        {"1 0 0 0\n0 1 1 1\n", "fluid pressures from WAMIT files.", 1},  // the library refuses point 0
        {"1 0 0 0\n3 1 1 1\n", "Point number 3 on line 2 of", 1},        // two lines, point 3
        {"1 0 0 0\n1.5 1 1 1\n", "Point number 1.5 on line 2 of", 1},
    };
    for (const Case& c : cases) {
        // Messages of the case before would otherwise satisfy shown() here.
        messages_.clear();
        put(37, "points.fpt", c.text);
        std::int32_t status = 0;
        RWFKPT(37, 0, status);
        platform::close_unit(37);
        EXPECT_EQ(status, -1) << c.message;
        EXPECT_TRUE(shown(c.message)) << c.message;
        EXPECT_EQ(layouts::count("WFKPOINT"), c.records) << c.message;
    }
}

TEST_F(FieldPoints, PressuresThenVelocitiesOfEveryPointByHand) {
    // A length of 2 tells the factors apart: it halves the velocity factor and leaves the pressure
    // factor alone.
    scale(2.0f);
    ASSERT_EQ(pressures(), 0);
    EXPECT_EQ(points_, 12);
    ASSERT_EQ(layouts::count("WFLUIDKN"), 180);
    for (std::int32_t p = 1; p <= 5; ++p) {
        for (std::int32_t h = 1; h <= 3; ++h) {
            for (std::int32_t k = 1; k <= 12; ++k) {
                // For example p = 2, h = 3, k = 4 is reference 6, with the real part 4.23 x
                // 10055.25 = 42533.7 and the imaginary part -4 x 10055.25 = -40221.
                const auto f = layouts::fluid(reference(p, h), k);
                ASSERT_TRUE(f) << p << h << k;
                // The pressure factor rho g A, whatever the WAMIT length.
                EXPECT_FLOAT_EQ(f->pressure.real(), static_cast<float>((k + 0.1 * p + 0.01 * h) * 10055.25));
                EXPECT_FLOAT_EQ(f->pressure.imag(), static_cast<float>(-k * 10055.25));
                for (const auto& v : f->velocity) EXPECT_EQ(v, std::complex<float>{});
            }
        }
    }
    ASSERT_EQ(velocities(), 0);
    EXPECT_EQ(points_, 12);
    EXPECT_EQ(layouts::count("WFLUIDKN"), 180);
    for (std::int32_t p = 1; p <= 5; ++p) {
        const float w = wamit_test::omega(kPeriods[static_cast<std::size_t>(p - 1)]);
        // The factor is rounded to single precision before it multiplies, so the expected words
        // carry that rounding too. For 10 s, w is about 0.628 and f about 7.81.
        const double f = double(static_cast<float>(9.81 / (2.0 * double(w))));
        for (std::int32_t h = 1; h <= 3; ++h) {
            for (std::int32_t k = 1; k <= 12; ++k) {
                const auto rec = layouts::fluid(reference(p, h), k);
                ASSERT_TRUE(rec);
                EXPECT_FLOAT_EQ(rec->pressure.real(), static_cast<float>((k + 0.1 * p + 0.01 * h) * 10055.25));
                for (std::int32_t c = 1; c <= 3; ++c) {
                    // The stored value is i f (a + i b), which swaps the parts and negates one.
                    // With c = 2, k = 4, p = 1 and h = 3, a = 2.04 and b = 0.13 give about (-1.01,
                    // 15.93).
                    const double a = c + 0.01 * k, b = 0.1 * p + 0.01 * h;
                    const std::complex<float> v = rec->velocity[static_cast<std::size_t>(c - 1)];
                    EXPECT_FLOAT_EQ(v.real(), static_cast<float>(-b * f)) << p << h << k << c;
                    EXPECT_FLOAT_EQ(v.imag(), static_cast<float>(a * f)) << p << h << k << c;
                }
            }
        }
    }
    EXPECT_TRUE(messages_.empty());
}

TEST_F(FieldPoints, ALineMissingFromOneVelocityFileAbortsTheStepAndThePressuresStay) {
    ASSERT_EQ(pressures(), 0);
    // The ".7y" file without its fifth line.
    std::string y = wamit_test::read_text((dir_ / "field.7y").string()), cut;
    std::size_t at = 0;
    for (int line = 1; line <= 5; ++line) at = y.find('\n', at) + 1;
    cut = y.substr(0, y.rfind('\n', at - 2) + 1) + y.substr(at);
    write("short.7y", cut);
    EXPECT_EQ(velocities("short.7y"), -1);
    EXPECT_TRUE(shown("Line 5 of"));
    EXPECT_TRUE(shown("does not match line 5 of"));
    EXPECT_TRUE(shown("fluid velocities from WAMIT files."));
    EXPECT_EQ(layouts::count("WFLUIDKN"), 180);
    // The four points before the missing line have their velocities, the fifth none.
    EXPECT_NE(layouts::fluid(1, 4)->velocity[1], std::complex<float>{});
    // The x file does hold a line for point 5, yet its component is not stored either: a record
    // gets its velocity only when the three files agree.
    EXPECT_EQ(layouts::fluid(1, 5)->velocity[0], std::complex<float>{});
    EXPECT_FLOAT_EQ(layouts::fluid(1, 5)->pressure.real(), static_cast<float>((5 + 0.1 + 0.01) * 10055.25));
}

TEST_F(FieldPoints, VelocityFilesThatDoNotEndTogetherAbort) {
    ASSERT_EQ(pressures(), 0);
    const std::string y = wamit_test::read_text((dir_ / "field.7y").string());
    struct Case {
        std::string text, message;
    };
    const Case cases[] = {
        {y.substr(0, y.rfind('\n', y.size() - 2) + 1), "ends before line 180 of"},
        {y + y.substr(0, y.find('\n') + 1), "holds more lines than"},
    };
    for (const Case& c : cases) {
        messages_.clear();
        write("other.7y", c.text);
        EXPECT_EQ(velocities("other.7y"), -1) << c.message;
        EXPECT_TRUE(shown(c.message)) << c.message;
    }
}

TEST_F(FieldPoints, VelocitiesWithoutPressuresArePassedOverWithOneWarning) {
    // Missing pressure records are no error: the status stays 0 and no record is created for the
    // velocities.
    ASSERT_EQ(velocities(), 0);
    EXPECT_EQ(layouts::count("WFLUIDKN"), 0);
    const auto warned = with("180 lines of the velocity files have no field-point pressure record");
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_EQ(warned[0].stars(), 1);
    EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(FieldPoints, AVelocityOfFrequencyZeroAbortsNamingItsPeriod) {
    // Without this reference the line would have no frequency and heading to match, and the run
    // would not reach the scaling.
    references_.push_back({0.0f, 0.0f});
    // All three files get the same line, since a difference between them would abort first.
    for (const char* axis : {"x", "y", "z"})
        write(std::string("field.7") + axis, "0.0 0.0 1 1.0 0.0 1.0 0.0\n");
    EXPECT_EQ(velocities(), -1);
    EXPECT_TRUE(shown("The velocities of period 0.0 cannot be scaled: their frequency is 0."));
    EXPECT_TRUE(shown("fluid velocities from WAMIT files."));
}

// A WAMIT length of 1E-37 makes the velocity factor g / (Lw w) about 1E38: velocities
// scaled beyond single precision are damage, and their record keeps its zero words.
TEST_F(FieldPoints, VelocitiesScaledBeyondSinglePrecisionAreDamage) {
    scale(1.0f);
    ASSERT_EQ(pressures(), 0);
    // The length changes only after the pressures are stored, so the damage can come from the
    // velocities alone.
    scale(1e-37f);
    // The damage state is shared beyond one call, so it is cleared to make found speak for the
    // next step.
    hydro::wamit_damage() = {};
    EXPECT_EQ(velocities(), -1);
    EXPECT_TRUE(hydro::wamit_damage().found);
    EXPECT_TRUE(shown("The values of the WAMIT files made dimensional do not fit in single precision:"));
    EXPECT_TRUE(shown("of the WFLUIDKN record numbered 1 1 is "));
    EXPECT_TRUE(shown("fluid velocities from WAMIT files."));
    const auto first = layouts::fluid(1, 1);
    ASSERT_TRUE(first);
    // With f about 1.56E38, the x and y parts of this record still fit (2.01 f is about 3.14E38),
    // but z does not (3.01 f is about 4.7E38). One word out of range keeps the whole velocity from
    // being written.
    for (const auto& v : first->velocity) EXPECT_EQ(v, std::complex<float>{});
}

TEST_F(FieldPoints, PressuresAbortOnALineOrPointOutsideTheFile) {
    struct Case {
        std::string text, message;
        std::int32_t records;
    };
    // A point beyond the file or a short line leaves no record, not even for the valid first line,
    // while an unmatched heading leaves that line's record stored. The last two cases share one
    // text and check two parts of its message.
    const Case cases[] = {
        {"10.0 0.0 1 1 0 1 0\n10.0 0.0 5 1 0 1 0\n", "lies beyond the 2 lines of the file.", 0},
        {"10.0 0.0 1 1 0 1 0\n10.0 33.0 2 1 0 1 0\n", "No match found for direction:", 1},
        {"10.0 0.0 1 1 0 1 0\n10.0 0.0 2 1 0 1\n", "holds fewer than seven numbers.", 0},
        {"10.0 0.0 1 1 0 1 0\n10.0 0.0 2 1 0 1\n", "It lacks the imaginary part.", 0},
    };
    for (const Case& c : cases) {
        // The expected counts are absolute, so each case drops the result file and prepares the
        // fixture again. An assertion failing inside this direct call to SetUp leaves SetUp only,
        // not the test.
        store_.open_files.erase(wamit_test::kFile);
        messages_.clear();
        SetUp();
        write("bad.6", c.text);
        EXPECT_EQ(pressures("bad.6"), -1) << c.message;
        EXPECT_TRUE(shown(c.message)) << c.message;
        EXPECT_TRUE(shown("fluid pressures from WAMIT files.")) << c.message;
        EXPECT_EQ(layouts::count("WFLUIDKN"), c.records) << c.message;
    }
}

}  // namespace
