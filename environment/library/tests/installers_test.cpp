// environment/library/tests/installers_test.cpp
//
// The built-in S-N curve library and the standard scatter diagrams installed into a
// fresh model database, and the installers' refusal to store over existing entries.
#include <gtest/gtest.h>

#include "environment/library/tests/env_db_fixture.hpp"

namespace {

using Installers = env_test::EnvironmentDatabase;

// The four installers run in the order of the record groups, because the walk below compares the
// stored records one by one with the full list from sn_library_records(0).
TEST_F(Installers, LibraryInstallsTwoHundredAndOneCurvesInOrder) {
    std::int32_t st = 5;
    QVSNLA(st);
    EXPECT_EQ(st, 0);
    QVSNLB(st);
    EXPECT_EQ(st, 0);
    QVSNLC(st);
    EXPECT_EQ(st, 0);
    QVSNLD(st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(count("SNC.NAM"), 201);
    const auto expect = environment::sn_library_records(0);
    std::int32_t rec = -1;
    const std::int32_t t = table("SNC.NAM");
    for (std::size_t i = 0; i < expect.size(); ++i) {
        // Each call moves rec on to the next stored record, so rec must carry over between passes
        // of the loop.
        RQADAD(t, storage::JALLNX, rec);
        ASSERT_GT(rec, 0);
        // The text read back can be shorter than the field, so it is filled up with blanks to 16
        // before it is compared with the fixed-width name.
        EXPECT_EQ(text("SNC.NAM", rec, 16) + std::string(16 - text("SNC.NAM", rec, 16).size(), ' '), expect[i].name);
    }
    const std::int32_t r = find("SNC.NAM", "ZRVC-I", 16);
    ASSERT_GT(r, 0);
    const auto par = reals("SNC.PAR", r, 10);
    ASSERT_EQ(par.size(), 10u);
    EXPECT_NEAR(par[1], 7.64423e7, 100.0);
    EXPECT_NEAR(par[3], 30.65, 1e-5);
    EXPECT_EQ(text("SNC.TYP", r, 72), "LIBRARY-ZRVOLD_NONE");
    const std::int32_t x = find("SNC.NAM", "ZRV-X", 16);
    float slk = 0;
    RQXR1(storage::JGET, table("SNC.SLK"), x, field("SNC.SLK"), slk);
    EXPECT_NEAR(slk, 0.4f, 1e-7);
    // Two texts of 20 characters lie end to end in this buffer: the tail option at offset 0 and
    // the alignment option at offset 20.
    std::string opt(40, ' ');
    std::int32_t nval = 0, ncent = 20;
    RQXCA1(storage::JGET, t, r, field("SNC.OPT"), storage::TextArray{opt, 20}, 2, nval, ncent);
    EXPECT_EQ(opt.substr(0, 20), "Arbitrary tail      ");
    EXPECT_EQ(opt.substr(20, 20), "Aligned with second ");
}

// Each installer gives -1 on meeting a curve that is already there, and the count stays at 201, so
// a repeated run adds no duplicates.
TEST_F(Installers, SecondRunStopsEachInstallerAtItsFirstCurve) {
    std::int32_t st = 0;
    QVSNLA(st);
    QVSNLB(st);
    QVSNLC(st);
    QVSNLD(st);
    // Messages from the first run are dropped, so that the checks below can only be met by the
    // second.
    shown_.clear();
    for (auto installer : {QVSNLA, QVSNLB, QVSNLC, QVSNLD}) {
        st = 0;
        installer(st);
        EXPECT_EQ(st, -1);
    }
    EXPECT_EQ(count("SNC.NAM"), 201);
    // The four names reported are the first of each group, at positions 0, 6, 145 and 148 of the
    // full list.
    EXPECT_TRUE(shown("SN-curve ZRVC-I   already exists"));
    EXPECT_TRUE(shown("of type: LIBRARY-ZRVOLD_NONE"));
    EXPECT_TRUE(shown("SN-curve ZRV-X        already exists"));
    EXPECT_TRUE(shown("of type: LIBRARY-ZRVOLD_NONE"));
    EXPECT_TRUE(shown("SN-curve ZRV2010_ZRVC-I already exists of type:"));
    EXPECT_TRUE(shown("LIBRARY-ZRVCN48.1-2010_NONE"));
    EXPECT_TRUE(shown("SN-curve ZRV2010_B1-AIR already exists of type:"));
}

// Each diagram is stored as parallel arrays with one entry per cell, 197 for ZRV-NA and 142 for
// ZRV-WW. The read buffers are larger than that, so n shows the stored length and not the buffer
// size.
TEST_F(Installers, ScatterDiagramsAndTheirShape) {
    std::int32_t st = 5;
    QVSTSD(st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(count("WST.NAM"), 2);
    const std::int32_t na = find("WST.NAM", "ZRV-NA", 8);
    ASSERT_GT(na, 0);
    const std::int32_t t = table("WST.NAM");
    std::vector<float> hs(300);
    std::int32_t n = 0;
    DEDYAR(storage::JGET, t, na, field("WST.HSI"), 1, n, hs);
    EXPECT_EQ(n, 197);
    // The three parameters are the number of Hs values, the number of Tz values and the total
    // probability.
    const auto par = reals("WST.PAR", na, 3);
    ASSERT_EQ(par.size(), 3u);
    EXPECT_EQ(par[0], 17.0f);
    EXPECT_EQ(par[1], 16.0f);
    EXPECT_NEAR(par[2], 1.000003, 2e-6);
    std::string spc(8 * 200, ' ');
    n = 0;
    DEDYAC(storage::JGET, t, na, field("WST.SPC"), 1, n, storage::TextArray{spc, 8});
    EXPECT_EQ(n, 197);
    // Offset 8 * 196 is the 197th and last entry, so the spectrum name is filled in right to the
    // end of the array.
    EXPECT_EQ(spc.substr(8 * 196, 8), "PDPM1   ");
    const std::int32_t ww = find("WST.NAM", "ZRV-WW", 8);
    std::vector<float> prb(300);
    n = 0;
    DEDYAR(storage::JGET, t, ww, field("WST.PRB"), 1, n, prb);
    EXPECT_EQ(n, 142);
    // The name stored with the cells must also exist as a function record, since the cells refer
    // to the wave shape by name.
    const std::int32_t shape = find("FUN.NAM", "PDPM1", 8);
    ASSERT_GT(shape, 0);
    EXPECT_EQ(text("FUN.TYP", shape, 16), "WAV-SHA-PM");
    EXPECT_TRUE(shown("Total probability of the scatter diagram is:"));
    // A second run returns 1 here, unlike the -1 of the curve installers, and it must not add the
    // shape function again.
    st = 0;
    QVSTSD(st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(shown("Wave statistics ZRV-NA"));
    EXPECT_EQ(count("FUN.NAM"), 1);
}

}  // namespace
