// response/stores/tests/result_stores_test.cpp
//
// The result and body-data stores: long-term response values by probability level,
// long-term fatigue, workability, the speed-reduction assignments, the global matrix
// store (its statuses, its naming of coupling matrices and its refusals), and the
// wave-direction records.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "response/stores/result_stores.hpp"
#include "response/stores/tests/stores_fixture.hpp"

namespace {

using stores_test::blank;
using stores_test::lines3;

// Exercises the stores of long-term results, fatigue, workability, speed-reduction curves,
// matrices, wave directions and points by storing through the public routines and fetching back.
// Most cases first create a control record, then add data under it, then check status, values and
// messages. Counts such as n, np and npar carry the room or number wanted into a fetch and the
// number delivered out of it, so they are set again before reuse. The matrix helpers follow the
// same order: matrix_control must run before store_matrix.
class ResultStores : public stores_test::StoresTest {
protected:
    // A 6 x 6 matrix of value base + position.
    static std::vector<float> matrix(float base, std::size_t n = 36) {
        // Distinct values show which matrix and which element came back: with base 1 the last of
        // 36 elements is 36.
        std::vector<float> m(n);
        for (std::size_t i = 0; i < n; ++i) m[i] = base + float(i);
        return m;
    }
    void matrix_control(std::string_view body, std::string_view kind) {
        std::string text(2 * 72, ' ');
        std::array<float, 1> par{100.0f};
        std::int32_t npar = 1, st = 0;
        RSMACA("PUT", body, kind, text, par, npar, st);
        ASSERT_EQ(st, 0);
    }
    // The status is returned rather than asserted, so that refusals can be tested too. The matrix
    // goes under the blank body name.
    std::int32_t store_matrix(std::string_view kind, float frequency, std::int32_t rows, std::int32_t cols, float base) {
        std::int32_t st = 0;
        const std::vector<float> m = matrix(base, static_cast<std::size_t>(rows * cols));
        RSMADS(" ", kind, frequency, rows, cols, m, st);
        return st;
    }
};

TEST_F(ResultStores, LongTermValueByProbabilityLevel) {
    std::string type = "RESPONSE        ", text = lines3("long term");
    std::int32_t st = 0;
    RSLTCA("PUT", "LTR1", type, text, st);
    ASSERT_EQ(st, 0);
    // The first level lies slightly off the 0.00001 requested below, so the fetch of 5 shows that
    // levels are matched with a tolerance.
    const std::vector<float> q{0.000011f, 0.001f}, x{5.0f, 3.0f}, par{1, 2, 3, 4};
    std::int32_t np = 2, npar = 4;
    RSLTDS("LTR1", 90.0f, 0.0f, np, q, x, npar, par, st);
    ASSERT_EQ(st, 0);
    float value = 0;
    RSLTPV("LTR1", 90.0f, 0.0f, 0.00001f, value, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(value, 5.0f);
    shown_.clear();
    RSLTPV("LTR1", 90.0f, 0.0f, 0.01f, value, st);
    // The entry exists but holds no level near 0.01. That gives -2 without a message, unlike the
    // missing direction further down, which gives -1 and reports it.
    EXPECT_EQ(st, -2);
    EXPECT_TRUE(shown_.empty());
    std::vector<float> q2(10), x2(10), p2(3);
    // Four parameters are stored and three requested, so only the first three may come back.
    npar = 3;
    RSLTDF("LTR1", 90.0f, 0.0f, np, q2, x2, npar, p2, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(np, 2);
    EXPECT_EQ(npar, 3);
    EXPECT_EQ(p2, (std::vector<float>{1, 2, 3}));
    RSLTDF("LTR1", 45.0f, 0.0f, np, q2, x2, npar, p2, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(shown_line("Long term response LTR1    , for wave direction"));
}

TEST_F(ResultStores, FatigueTotalDamageAloneAndTheFirstEntryKeepsItsDirectionData) {
    std::string text = blank(72), snc = "ZRVC-I          ";
    text.replace(0, 4, "text");
    std::vector<float> tdm{0.5f, 0.25f};
    std::int32_t n = 2, st = 0;
    RSFACA("PUT", "FAT1", text, snc, n, tdm, st);
    ASSERT_EQ(st, 0);
    // TDM is given the same damages again; the fetch below must still find two values, with the
    // text and curve name intact.
    RSFACA("TDM", "FAT1", text, snc, n, tdm, st);
    ASSERT_EQ(st, 0);
    std::string t2 = blank(72), s2 = blank(16);
    std::vector<float> d2(5);
    n = 5;
    RSFACA("GET", "FAT1", t2, s2, n, d2, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(t2.substr(0, 4), "text");
    EXPECT_EQ(s2.substr(0, 6), "ZRVC-I");
    EXPECT_EQ(n, 2);
    EXPECT_EQ(d2[1], 0.25f);
    const std::vector<float> v{1.0f};
    RSFADS("FAT1", 90.0f, 0.0f, "ZRV-NA", 0.5f, 0.01f, 1, v, v, v, v, st);
    ASSERT_EQ(st, 0);
    // Direction and Froude number equal those of the previous store, so this call must use the
    // existing data record, although the name and damages differ.
    RSFADS("FAT1", 90.0f, 0.0f, "OTHER", 0.9f, 0.09f, 1, v, v, v, v, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(records_of("FAD"), 1);
    shown_.clear();
    RSFADS("NONE", 90.0f, 0.0f, "X", 0, 0, 1, v, v, v, v, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(shown_line("No long term fatigue data stored"));
}

TEST_F(ResultStores, WorkabilityKeepsTheCallersDirectionsAndFindsItsVariables) {
    std::string text = blank(72);
    std::vector<float> dirs{0.0f, 90.0f}, occ{10.0f, 20.0f};
    std::vector<std::string> scatters{"ZRV-NA  ", "ZRV-WW  "};
    std::int32_t n = 2, st = 0;
    RSWACA("PUT", "WOR1", text, n, dirs, scatters, occ, st);
    ASSERT_EQ(st, 0);
    // The store must not leave converted directions in the caller's array.
    EXPECT_EQ(dirs, (std::vector<float>{0.0f, 90.0f}));
    std::vector<float> d2(5), o2(5);
    std::vector<std::string> s2(5, blank(8));
    n = 5;
    RSWACA("GET", "WOR1", text, n, d2, s2, o2, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(n, 2);
    // A direction converted to radians and back in single precision need not return exactly, hence
    // the small margin.
    EXPECT_NEAR(d2[1], 90.0f, 1e-4);
    EXPECT_EQ(s2[1], "ZRV-WW  ");
    const std::vector<float> values{0.9f, 0.8f};
    RSWADS("WOR1", "HEAVE", 1.5f, 2, values, st);
    ASSERT_EQ(st, 0);
    float level = 0;
    std::vector<float> v2(5);
    n = 5;
    RSWADF("WOR1", "HEAVE", level, n, v2, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(level, 1.5f);
    EXPECT_EQ(n, 2);
    RSWADF("WOR1", "PITCH", level, n, v2, st);
    EXPECT_EQ(st, -1);
    // The message shows the name padded to 8 characters, so PITCH is followed by three blanks and
    // the separating one.
    EXPECT_TRUE(shown_line("variable PITCH    does not exist"));
}

TEST_F(ResultStores, AssigningADirectionTakesItFromTheOtherCurveOnly) {
    // The curves are created, assigned and read with directory 1 current.
    go(1);
    for (const char* curve : {"A", "B"}) {
        std::string text = lines3(curve);
        std::vector<float> hs{1, 2}, fro{0.1f, 0.05f};
        std::int32_t n = 2, st = 0;
        RSSPDA("PUT", curve, text, n, hs, fro, st);
        ASSERT_EQ(st, 0);
    }
    auto assign = [](std::string_view curve, float direction) {
        std::vector<float> d{direction};
        std::int32_t n = 1, st = 0;
        RSSPCF("ASSIGN", curve, n, d, st);
        return st;
    };
    auto held = [](std::string_view curve) {
        std::vector<float> d(10);
        std::int32_t n = 10, st = 0;
        RSSPCF("GET", curve, n, d, st);
        d.resize(st == 0 ? static_cast<std::size_t>(n) : 0);
        // Rounding to three decimals removes conversion noise, so the directions can be compared
        // exactly.
        for (float& x : d) x = std::round(x * 1000) / 1000;
        // A failed fetch returns -1 as its only element, which keeps it distinct from a curve with
        // an empty list.
        return st == 0 ? d : std::vector<float>{-1};
    };
    ASSERT_EQ(assign("A", 0.0f), 0);
    ASSERT_EQ(assign("A", 90.0f), 0);
    ASSERT_EQ(assign("A", 90.002f), 0);  // within the tolerance: not added again
    EXPECT_EQ(held("A"), (std::vector<float>{0.0f, 90.0f}));
    // Only direction 0 moves to B; A must keep its 90.
    ASSERT_EQ(assign("B", 0.0f), 0);
    EXPECT_EQ(held("A"), std::vector<float>{90.0f});
    EXPECT_EQ(held("B"), std::vector<float>{0.0f});
    ASSERT_EQ(assign("B", 90.0f), 0);
    EXPECT_EQ(held("A"), std::vector<float>{-1});  // no direction left: its record is gone
    EXPECT_EQ(held("B"), (std::vector<float>{0.0f, 90.0f}));
}

TEST_F(ResultStores, MatrixFetchStatusesAndRefusedStores) {
    matrix_control(" ", response::kAddedMass);
    ASSERT_EQ(store_matrix(response::kAddedMass, 0.5f, 6, 6, 1), 0);
    ASSERT_EQ(store_matrix(response::kAddedMass, 0.6f, 6, 6, 100), 0);
    std::vector<float> out(36);
    struct Case {
        float frequency;
        std::int32_t rows, cols, status;
        const char* message;
    };
    // 0.5004 lies within the default frequency tolerance of 0.001 from 0.5. 0.55 is far from both
    // 0.5 and 0.6. The last case finds its frequency, but the column count differs.
    for (const Case& c : {Case{0.5004f, 6, 6, 0, ""}, Case{0.55f, 6, 6, -2, "Added mass matrix for frequency"},
                          Case{0.5f, 6, 3, -3, "has the dimension"}}) {
        SCOPED_TRACE(c.frequency);
        shown_.clear();
        // The fetch may overwrite the dimensions, so each case passes copies.
        std::int32_t rows = c.rows, cols = c.cols, st = 0;
        RSMADF(" ", response::kAddedMass, c.frequency, rows, cols, out, st);
        EXPECT_EQ(st, c.status);
        if (c.status == 0) {
            // 36 is base 1 plus position 35; the 0.6 matrix would give 135 here.
            EXPECT_EQ(out[35], 36.0f);
        }
        if (*c.message != '\0') {
            EXPECT_TRUE(shown_line(c.message));
        }
        if (c.status == -3) {
            // On a mismatch the stored dimensions come back in place of the requested ones.
            EXPECT_EQ(rows, 6);
            EXPECT_EQ(cols, 6);
            EXPECT_TRUE(shown_line("MATRIX( 6, 6) stored. This does not match requested"));
            EXPECT_TRUE(shown_line("dimension MATRIX( 6, 3). No matrix data returned"));
        }
    }
    // A store into the 0.5 record with other dimensions changes nothing.
    shown_.clear();
    EXPECT_EQ(store_matrix(response::kAddedMass, 0.5f, 3, 3, 1000), -3);
    EXPECT_TRUE(shown_line("has the dimension"));
    std::int32_t rows = 6, cols = 6, st = 0;
    RSMADF(" ", response::kAddedMass, 0.5f, rows, cols, out, st);
    // The value is still that of the first store; the refused one would have put 1000 here.
    EXPECT_EQ(out[0], 1.0f);
    // 201 frequencies, then a refusal.
    for (std::int32_t f = 2; f < 201; ++f) ASSERT_EQ(store_matrix(response::kAddedMass, 1.0f + 0.01f * f, 6, 6, 0), 0) << f;
    std::vector<float> freqs(300);
    std::int32_t n = 300;
    RSMACK(" ", response::kAddedMass, n, freqs, st);
    EXPECT_EQ(n, 201);
    // 9.0 matches no stored frequency and would need a 202nd entry, which is refused with -4.
    EXPECT_EQ(store_matrix(response::kAddedMass, 9.0f, 6, 6, 0), -4);
    EXPECT_TRUE(shown_line("holds 201 frequencies"));
    // A kind that has no control record.
    shown_.clear();
    rows = 6;
    cols = 6;
    RSMADF(" ", response::kViscousDamping, 0.0f, rows, cols, out, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(shown_line("Viscous damping matrix does not exist"));
    EXPECT_TRUE(shown_line("No matrix data returned"));
}

TEST_F(ResultStores, CouplingMatricesLiveInTheCommonAreaUnderTheirPairCode) {
    ASSERT_EQ(current(), 2);
    // The pair name is a three-letter prefix followed by the five characters of the body code, 8
    // in all. With a blank body the kind itself is used, cut to 8.
    EXPECT_EQ(response::matrix_name(" 1. 2", response::kAddedMass), "ADD 1. 2");
    EXPECT_EQ(response::matrix_name(" ", "RESTORING"), "RESTORIN");
    matrix_control(" 1. 2", response::kAddedMass);
    EXPECT_EQ(current(), 2);
    std::int32_t st = 0;
    const std::vector<float> m = matrix(7);
    RSMADS(" 1. 2", response::kAddedMass, 0.5f, 6, 6, m, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(current(), 2);
    // Directory 2 stays without a control record although the store was called from there; the
    // record appears in directory 1, and the current directory is unchanged after each call.
    EXPECT_EQ(records_of("MAC"), 0);
    go(1);
    EXPECT_EQ(records_of("MAC"), 1);
    go(2);
    std::vector<float> out(36);
    std::int32_t rows = 6, cols = 6;
    RSMADF(" 1. 2", response::kAddedMass, 0.5f, rows, cols, out, st);
    EXPECT_EQ(st, 0);
    // Base 7 plus position 1.
    EXPECT_EQ(out[1], 8.0f);
    // The pair the other way round is another matrix.
    RSMADF(" 2. 1", response::kAddedMass, 0.5f, rows, cols, out, st);
    EXPECT_EQ(st, -1);
}

TEST_F(ResultStores, WaveDirectionRecordsAreKeyedByTheirDirection) {
    struct Case {
        float direction;
        std::int32_t key;
    };
    // The expected keys are hundredths of a degree plus 36000: -90 gives -9000 + 36000 = 27000.
    // 0.004 degrees is less than half a hundredth and falls on the key of 0.
    for (const Case& c : {Case{-90.0f, 27000}, Case{0.0f, 36000}, Case{90.0f, 45000}, Case{0.004f, 36000}})
        EXPECT_EQ(response::direction_key(c.direction), c.key) << c.direction;
    std::string text(72, ' '), name = "NONE    ";
    float prb = 0.25f;
    std::int32_t st = 0;
    RSFWDA("PUT", 0.0f, text, prb, name, st);
    ASSERT_EQ(st, 0);
    RSFWDA("PUT", -90.0f, text, prb, name, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(current(), 2);
    float got = 0;
    std::string sta(8, ' ');
    // 0.004 shares its key with 0, so this returns the record stored for direction 0.
    RSFWDA("GET", 0.004f, text, got, sta, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(got, 0.25f);
    EXPECT_EQ(sta, "NONE    ");
    shown_.clear();
    RSFWDA("GET", 45.0f, text, got, sta, st);
    EXPECT_EQ(st, -1);
    // A direction without a record gives -1 but no message.
    EXPECT_TRUE(shown_.empty());
    go(1);
    // Both records were stored while directory 2 was current, yet they are found in directory 1.
    EXPECT_EQ(records_of("FWD"), 2);
}

TEST_F(ResultStores, PointsAreMadeOnceAndFetchedByName) {
    const std::array<float, 3> xyz{1, 2, 3};
    ASSERT_TRUE(response::store_point("SPP", "FKPT1", "Fluid kinematics reference point", xyz));
    const std::array<float, 3> other{9, 9, 9};
    // Storing an existing name counts as success but changes nothing: the fetch below still gives
    // 3, not 9, and the first text.
    ASSERT_TRUE(response::store_point("SPP", "FKPT1", "another", other));
    EXPECT_EQ(records_of("SPP"), 1);
    std::string text(72, ' ');
    std::array<float, 3> got{};
    std::int32_t st = 0;
    RSSPPF("FKPT1", text, got, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(got[2], 3.0f);
    EXPECT_EQ(text.substr(0, 16), "Fluid kinematics");
    // The same name is not found through RSRMPF, so a point stored in SPP does not answer for that
    // routine.
    RSRMPF("FKPT1", text, got, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(shown_line("Specific point: FKPT1    does not exist"));
}

}  // namespace
