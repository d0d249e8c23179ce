// hydro/tests/scaling_test.cpp
//
// The scaling unit's factors, worked by hand with rho = 1025, g = 9.81, A = 1
// (rho g = 10055.25) for a WAMIT length of 1 and of 2, the requests it does not
// answer, and the matching of directions (tolerance in degrees) and frequencies.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "hydro/tests/wamit_fixture.hpp"

namespace {

using wamit_test::WamitTest;

class Scaling : public WamitTest {};

// With rho 1025, g 9.81 and A 1, the forces are rho g Lw^2 and rho g Lw^3: at length 2, 10055.25 x
// 4 = 40221 and 10055.25 x 8 = 80442. The masses go from rho Lw^3 = 1025 x 8 = 8200 up by one
// power of Lw per slot, and the damping is the mass times the frequency. The rotation slot of the
// motions is 1 / Lw = 0.5.
TEST_F(Scaling, FactorsOfEveryQuantityByHand) {
    // A frequency other than 1 shows whether a factor multiplies or divides by it: at length 1 the
    // damping is 1025 x 0.5 = 512.5 and the velocity 9.81 / 0.5 = 19.62.
    const float w = 0.5f;
    struct Case {
        float ulen;
        std::string conversion, quantity;
        std::array<double, 3> slots;
        std::size_t given;  // slots the request fills
    };
    const Case cases[] = {
        {1, "WAMIT-TO-DIM", "FORCE", {10055.25, 10055.25, 0}, 2},
        {2, "WAMIT-TO-DIM", "FORCE", {40221.0, 80442.0, 0}, 2},
        {2, "WAMIT-TO-DIM", "ADDED-MASS", {8200.0, 16400.0, 32800.0}, 3},
        {2, "WAMIT-TO-DIM", "ADDED-DAMP", {8200.0 * 0.5, 16400.0 * 0.5, 32800.0 * 0.5}, 3},
        {1, "WAMIT-TO-DIM", "ADDED-DAMP", {512.5, 512.5, 512.5}, 3},
        {2, "WAMIT-TO-DIM", "PRESSURE", {10055.25, 0, 0}, 1},
        {2, "WAMIT-TO-DIM", "MOTION", {1.0, 0.5, 0}, 2},
        {2, "WAMIT-TO-DIM", "VELOCITY", {9.81 / (2 * 0.5), 0, 0}, 1},
        {1, "WAMIT-TO-DIM", "VELOCITY", {9.81 / 0.5, 0, 0}, 1},
        {2, "WAMIT-TO-DIM", "DRIFT", {20110.5, 40221.0, 0}, 2},
        // With L = Lw, r = 1: every slot the first.
        {2, "WAMIT-TO-TUREM", "ADDED-MASS", {8.0, 8.0, 8.0}, 3},
        {2, "WAMIT-TO-TUREM", "ADDED-DAMP", {std::sqrt(2 / 9.81) * 0.5 * 8, std::sqrt(2 / 9.81) * 0.5 * 8,
                                             std::sqrt(2 / 9.81) * 0.5 * 8}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity + " " + std::to_string(c.ulen));
        // Gives the same length as L and as Lw, so the length ratio stays 1 in this test and only
        // the next one can tell the two apart.
        scale(c.ulen);
        // A different negative number in each slot shows which slots the call wrote. FORCE fills
        // two, so the third must still hold -1 - 2 = -3.
        std::array<float, 3> f = {-1.0f, -2.0f, -3.0f};
        RWDIMF(c.conversion, c.quantity, w, f);
        for (std::size_t k = 0; k < 3; ++k) {
            if (k < c.given) {
                // The expected value is worked in double and then rounded, so it may differ from
                // the unit's result in the last bits; the untouched slots below are compared
                // exactly.
                EXPECT_FLOAT_EQ(f[k], static_cast<float>(c.slots[k])) << k;
            } else {
                EXPECT_EQ(f[k], -1.0f - float(k)) << "slot " << k << " is not written";
            }
        }
    }
    EXPECT_TRUE(messages_.empty());
}

// The first slot is Lw^3 / X = 8 / 0.5 = 16, and each next slot is multiplied by r = Lw / L = 2 /
// 4, giving 8 and 4.
TEST_F(Scaling, TheLoadProgramsFormScalesTheSlotsByTheLengthRatio) {
    // L = 4, Lw = 2, X = 0.5: r = 0.5.
    RWDIMI(1025.0f, 4.0f, 1.0f, 9.81f, 0.5f, 2.0f);
    std::array<float, 3> f{};
    // The added mass has its factor even at frequency 0, unlike the velocity in the next test.
    RWDIMF("WAMIT-TO-TUREM", "ADDED-MASS", 0.0f, f);
    EXPECT_FLOAT_EQ(f[0], 16.0f);
    EXPECT_FLOAT_EQ(f[1], 8.0f);
    EXPECT_FLOAT_EQ(f[2], 4.0f);
    RWDIMF("WAMIT-TO-TUREM", "ADDED-DAMP", 2.0f, f);
    // sqrt(L / g) times the frequency times Lw^3 / X: 0.63855 x 2 x 16 is about 20.43. The third
    // slot is that times r^2, a quarter of it.
    const float first = static_cast<float>(std::sqrt(4 / 9.81) * 2 * 8 / 0.5);
    EXPECT_FLOAT_EQ(f[0], first);
    EXPECT_FLOAT_EQ(f[2], first / 4);
}

TEST_F(Scaling, RequestsWithoutAFactorKeepThePresetOfSlotOne) {
    struct Case {
        bool initialised;
        std::string conversion, quantity;
        float omega;
        bool message;
    };
    const Case cases[] = {
        {true, "WAMIT-TO-DIM", "TORQUE", 1.0f, false},        // a quantity not in the table
        {true, "WAMIT-TO-FOO", "FORCE", 1.0f, false},         // a conversion not in the table
        {true, "WAMIT-TO-TUREM", "FORCE", 1.0f, false},       // not given in that form
        {true, "WAMIT-TO-DIM", "VELOCITY", 0.0f, false},      // no factor at frequency 0
        {false, "WAMIT-TO-DIM", "FORCE", 1.0f, true},         // before any RWDIMI
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conversion + " " + c.quantity);
        messages_.clear();
        // SetUp has already set the scaling, so without this reset the last case would find an
        // initialised unit and get a real factor.
        hydro::reset_scaling_unit();
        if (c.initialised) scale(2.0f);
        std::array<float, 3> f = {5.0f, 6.0f, 7.0f};
        RWDIMF(c.conversion, c.quantity, c.omega, f);
        // Slot one is overwritten with the preset even though no factor is found, while the
        // caller's 6 and 7 stay in the other two.
        EXPECT_EQ(f[0], hydro::kNoFactor);
        EXPECT_EQ(f[1], 6.0f);
        EXPECT_EQ(f[2], 7.0f);
        EXPECT_EQ(shown("has not been properly initialised."), c.message);
        if (c.message) {
            // An assertion that leaves the test, because the next check reads messages_[0].
            ASSERT_EQ(messages_.size(), 1u);
            EXPECT_EQ(messages_[0].stars(), 2);
            EXPECT_TRUE(shown("this entry point (RWDIMF)"));
        }
    }
}

class Matching : public WamitTest {};

TEST_F(Matching, TheFirstOfEquallyCloseReferencesAndATolerancesDistanceMatch) {
    // Directions 0 and 0.2 degrees, both 0.1 degrees from the line's 0.1 degrees.
    const float d1 = ANGCNV("D2R", 0.2f), line = ANGCNV("D2R", 0.1f);
    const std::vector<hydro::ResultReference> refs = {{0.0f, 1.0f}, {d1, 1.0f}, {line, 2.0f}};
    // Directions are held in radians and the tolerance in degrees. A distance equal to the
    // tolerance must still match, or the first case could not give reference 1.
    const float tolerance = ANGCNV("R2D", line);  // exactly the distance to 0
    struct Case {
        std::int32_t kind;
        float direction, frequency;
        std::int32_t reference;
    };
    const Case cases[] = {
        {0, line, 1.0f, 1},        // both within: the lower number
        {0, line, 1.0005f, 1},     // within the frequency tolerance
        {0, line, 2.0f, 3},        // direction and frequency of reference 3
        {1, d1, 9.0f, 2},          // the direction alone
        {2, 0.0f, 2.0f, 3},        // the frequency alone
    };
    for (const Case& c : cases) {
        // Neither preset is an expected result, so a call that left an output alone would fail.
        std::int32_t r = -1, st = -1;
        RWMTDF(c.kind, c.direction, c.frequency, refs, r, tolerance, 0.001f, st);
        EXPECT_EQ(st, 0) << c.kind << " " << c.direction;
        EXPECT_EQ(r, c.reference) << c.kind << " " << c.direction;
    }
    EXPECT_TRUE(messages_.empty());
}

// In radians 0.0035 would lie within 0.005 and match; in degrees 0.2 does not. The second call,
// 0.004 degrees away, does.
TEST_F(Matching, TheDirectionToleranceIsInDegrees) {
    // 0.2 degrees (0.0035 radians) from a reference, with the tolerance 0.005.
    const std::vector<hydro::ResultReference> refs = {{0.0f, 1.0f}};
    std::int32_t r = 0, st = 0;
    RWMTDF(1, ANGCNV("D2R", 0.2f), 1.0f, refs, r, 0.005f, 0.001f, st);
    EXPECT_EQ(st, -1);
    EXPECT_EQ(r, 0);
    RWMTDF(1, ANGCNV("D2R", 0.004f), 1.0f, refs, r, 0.005f, 0.001f, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(r, 1);
}

TEST_F(Matching, NoMatchGivesTheMessageOfItsKind) {
    const std::vector<hydro::ResultReference> refs = {{0.0f, 1.0f}};
    struct Case {
        std::int32_t kind;
        std::vector<std::string> lines;
    };
    // Kind 7, neither 0 nor 1, gets the message of the frequencies.
    const Case cases[] = {
        {0, {"Error detected when matching directions and", "frequencies. No match found for direction:"}},
        {1, {"Error detected when matching wave directions", "No match found for direction:"}},
        {7, {"Error detected when matching frequencies. No", "match found for wave frequency:"}},
    };
    for (const Case& c : cases) {
        messages_.clear();
        // Both start different from what a failed match must leave, so the call has to set the
        // status to -1 and clear the reference to 0.
        std::int32_t r = 5, st = 0;
        // One radian is about 57.3 degrees, and frequency 3 is 2 away from the reference's 1, so
        // both parts miss whichever of them the kind compares.
        RWMTDF(c.kind, 1.0f, 3.0f, refs, r, 0.005f, 0.001f, st);
        EXPECT_EQ(st, -1);
        EXPECT_EQ(r, 0);
        ASSERT_EQ(messages_.size(), 1u) << c.kind;
        EXPECT_EQ(messages_[0].stars(), 2);
        for (const std::string& l : c.lines) EXPECT_TRUE(shown(l)) << l;
    }
}

}  // namespace
