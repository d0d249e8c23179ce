// Long-term component values of static stresses, and the phase scan of the member
// maximum.
#include "fatigue/engine/static_components.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fatigue/model/run_state.hpp"

namespace {

// Codes count from 1 into the name table: 1 is S1, while S2 and S3 are 9 and 10, after the six
// tensor components. Slot a of KeptComponents and of LTCNAM must name the same component, and a
// code outside 1 to 10 would read beyond the table.
fatigue::RunStateCommon kept(std::vector<std::int32_t> codes) {
    fatigue::RunStateCommon s;
    s.LTSON = true;
    s.SAVRES = true;
    s.NPOS = 2;
    s.NCOMP = static_cast<std::int32_t>(codes.size());
    const char* names[] = {"S1 ", "SVM", "SXX", "SYY", "SZZ", "SXY", "SXZ", "SYZ", "S2 ", "S3 "};
    for (std::size_t a = 0; a < codes.size(); ++a) {
        s.KeptComponents[a] = codes[a];
        s.LTCNAM.assign(names[codes[a] - 1], a);
    }
    return s;
}

TEST(StaticComponents, PureShearGivesPrincipalsAndVonMises) {
    const fatigue::RunStateCommon s = kept({1, 9, 10, 2, 6, 3});
    // Position 1 pure shear txy = 1; position 2 a general tensor.
    const std::vector<float> t{0, 0, 0, 1, 0, 0, 3, -1, 2, 0.5f, 0.25f, -0.75f};
    std::vector<float> out(12, -99.0f);
    std::int32_t st = 7;
    TVSTCM(s, t, out, st);
    // The status is not reset on success: the 7 put in must come back.
    EXPECT_EQ(st, 7);
    const float expected1[6] = {1.0f, 0.0f, -1.0f, std::sqrt(3.0f), 1.0f, 0.0f};
    // Results are stored position first, so slot a of position 1 is at 2 * a, with NPOS = 2 as the
    // stride. A shear of 1 has principals 1, 0 and -1 and von Mises stress sqrt(3).
    for (int a = 0; a < 6; ++a) EXPECT_NEAR(out[0 + 2 * a], expected1[a], 1e-6f) << a;
    EXPECT_FLOAT_EQ(out[1 + 2 * 5], 3.0f);  // SXX of position 2
    EXPECT_GE(out[1 + 2 * 0], out[1 + 2 * 1]);
    EXPECT_GE(out[1 + 2 * 1], out[1 + 2 * 2]);
}

TEST(StaticComponents, ElementRunStoresOnlyItsComponent) {
    fatigue::RunStateCommon s = kept({1, 2});
    s.ELMSAV = true;
    s.LTSCMP.assign("SVM");
    const std::vector<float> t{0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0};
    std::vector<float> out(4, -99.0f);
    std::int32_t st = 0;
    TVSTCM(s, t, out, st);
    EXPECT_EQ(out[0], -99.0f);
    EXPECT_NEAR(out[2], std::sqrt(3.0f), 1e-6f);
    s.LTSCMP.assign("XXX");
    std::vector<float> none(4, -99.0f);
    TVSTCM(s, t, none, st);
    for (float v : none) EXPECT_EQ(v, -99.0f);
    // SAVRES stays set here, so it must not be enough for a write once both other flags are off.
    s.LTSON = false;
    s.ELMSAV = false;
    TVSTCM(s, t, none, st);
    for (float v : none) EXPECT_EQ(v, -99.0f);
}

TEST(StaticComponents, PhaseScanFindsTheQuarterTurn) {
    EXPECT_NEAR(engine::phase_scan_amplitude(0.0f, 1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(engine::phase_scan_amplitude(-2.0f, 0.0f), 2.0f, 1e-6f);
    // Between grid phases the scan stays below the true amplitude.
    const float a = engine::phase_scan_amplitude(std::cos(0.087f), std::sin(0.087f));
    EXPECT_LE(a, 1.0f);
    // 0.087 rad is just under 5 degrees; a grid phase at 0 already gives cos(0.087) = 0.9962,
    // slightly above this bound.
    EXPECT_GT(a, 0.996f);
}

}  // namespace
