// environment/commands/tests/table_access_test.cpp
//
// The access routines of the environment tables on a new model database: the
// scatter matrix of wave statistics and its capacities, an S-N curve, the existence
// test, the directional spectra, the sort key of a record, the record of a named
// object with its fall-back to directory 1, the deterministic wave set-up and the
// fatigue-stress time-series file dialog.
#include <gtest/gtest.h>

#include "environment/commands/deterministic_setup.hpp"
#include "environment/commands/tests/env_commands_fixture.hpp"
#include "environment/library/table_access.hpp"
#include "fatigue/model/run_state.hpp"
#include "platform/stop/program_stop.hpp"
#include "response/directories/directory_bracket.hpp"

namespace {

using envcmd_test::EnvironmentCommands;

// Runs the access routines against records made in two ways: by the CREATE command, as scatter()
// does, or by direct writes to the tables where a test needs exact contents.
class TableAccess : public EnvironmentCommands {
protected:
    bool with_test_tables() const override { return true; }
    // The access routines keep state between calls; it is reset before the base fixture tears
    // down, so that the next test does not start with it.
    void TearDown() override {
        environment::reset_table_access();
        EnvironmentCommands::TearDown();
    }
    // The three lists are parallel columns: cell i has height hs[i], period tz[i] and probability
    // p[i]. A failed ASSERT here leaves only this helper, and the calling test runs on.
    void scatter(const std::string& name, const std::vector<float>& hs, const std::vector<float>& tz,
                 const std::vector<float>& p) {
        text("Name", name);
        text("Descr", " ");
        alt("Type", "Scatter Diagram");
        alt("Input", "Probability");
        reals("ProHs", hs);
        reals("ProTz", tz);
        reals("Prob", p);
        ASSERT_EQ(call(QVCCRE, "Cre+WSt+Acc"), 0);
    }
};

TEST_F(TableAccess, ScatterMatrixOfWaveStatistics) {
    // The cells are given out of order on purpose: (2,7), (1,5), (2,5), (1,7). The routine has to
    // find the two distinct heights and periods and sort both upwards.
    scatter("TWO", {2, 1, 2, 1}, {7, 5, 5, 7}, {0.4f, 0.1f, 0.3f, 0.2f});
    // The -1 fill shows which elements the routine writes.
    std::vector<float> hs(10), tz(10), prb(10 * 10, -1.0f);
    std::int32_t nhs = 0, ntz = 0, st = 5;
    QVGWST("TWO", 10, 0.01f, 0.01f, nhs, hs, ntz, tz, prb, st, 10);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(nhs, 2);
    ASSERT_EQ(ntz, 2);
    EXPECT_EQ(hs[0], 1.0f);
    EXPECT_EQ(hs[1], 2.0f);
    EXPECT_EQ(tz[0], 5.0f);
    EXPECT_EQ(tz[1], 7.0f);
    // PRB(height, period), first index fastest, leading dimension 10.
    EXPECT_FLOAT_EQ(prb[0 + 0 * 10], 0.1f);
    // Height index 0 and period index 1 give element 10, the cell Hs 1, Tz 7.
    EXPECT_FLOAT_EQ(prb[0 + 1 * 10], 0.2f);
    EXPECT_FLOAT_EQ(prb[1 + 0 * 10], 0.3f);
    EXPECT_FLOAT_EQ(prb[1 + 1 * 10], 0.4f);
    EXPECT_EQ(prb[2], 0.0f);  // cleared, not stale
    // Too many classes for the caller's matrix: refused before anything is written.
    for (const auto& [ldp, mtz] : {std::pair{1, 10}, std::pair{10, 1}}) {
        std::vector<float> small(20, -1.0f);
        QVGWST("TWO", ldp, 0.01f, 0.01f, nhs, hs, ntz, tz, small, st, mtz);
        EXPECT_EQ(st, 1) << ldp << " " << mtz;
        EXPECT_EQ(small[0], -1.0f);
    }
    // An unknown name gives -1, apart from the 1 of a matrix that is too small.
    QVGWST("NONE", 10, 0.01f, 0.01f, nhs, hs, ntz, tz, prb, st, 10);
    EXPECT_EQ(st, -1);
}

TEST_F(TableAccess, SnCurveAndExistence) {
    std::string typ(72, ' '), txt(72, ' '), opt(40, ' ');
    std::vector<float> par(10), thi(3);
    std::int32_t npar = 10, st = 5;
    QVGSNC("ZRVC-I", typ, txt, opt, par, npar, thi, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(npar, 10);
    EXPECT_EQ(par[0], 3.0f);
    EXPECT_EQ(typ.substr(0, 7), "LIBRARY");
    QVGSNC("NOSUCH", typ, txt, opt, par, npar, thi, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(shown("SN-curve named NOSUCH does not exist. Cannot get SN-curve data"));
    // QVRCEX answers -1 for a match and 0 for none. A blank type or name matches anything, so two
    // blanks ask whether the table holds a record at all. ZRV-NA is found as SCATTER but not as
    // ISSC, and an unknown table counts as no match.
    struct Case {
        const char *field, *type, *name;
        std::int32_t expected;
    };
    for (const Case& c : {Case{"WST.NAM", " ", " ", -1}, Case{"WST.NAM", "SCATTER", "ZRV-NA", -1},
                          Case{"WST.NAM", "ISSC", "ZRV-NA", 0}, Case{"WST.NAM", "SCATTER", " ", -1},
                          Case{"WST.NAM", " ", "NOPE", 0}, Case{"DWD.DIR", " ", " ", 0},
                          Case{"XYZ.NAM", " ", " ", 0}})
        EXPECT_EQ(QVRCEX(c.field, c.type, c.name), c.expected) << c.field << " " << c.type << " " << c.name;
}

TEST_F(TableAccess, DirectionalSpectraKeepOneRecordPerDirection) {
    std::string typ = "WAV-SPC-USER    ", txt(3 * 72, ' ');
    std::vector<std::int32_t> scl = {1, 1};
    std::vector<float> par = {0};
    std::int32_t npar = 1, st = 0;
    // The function DIRSPC is stored first; the directions are then put under its name.
    QVDWCC("PUT", "DIRSPC", typ, txt, scl, npar, par, st);
    ASSERT_EQ(st, 0);
    const std::vector<float> f = {0.1f, 0.2f, 0.3f}, d = {1, 2, 3};
    QVPDWS("DIRSPC", 3, 30.0f, f, d, st);
    ASSERT_EQ(st, 0);
    const std::vector<float> d2 = {4, 5, 6};
    QVPDWS("DIRSPC", 3, 30.004f, f, d2, st);  // within the tolerance: the same direction
    QVPDWS("DIRSPC", 2, 31.0f, f, d, st);
    std::vector<float> fo(10), dn(10);
    std::int32_t nf = 0;
    QVGDWS("DIRSPC", 30.0f, nf, fo, dn, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(nf, 3);
    // The value 4 comes from the second put, which replaced the record at 30 degrees instead of
    // adding one at 30.004.
    EXPECT_EQ(dn[0], 4.0f);
    QVGDWS("DIRSPC", 31.0f, nf, fo, dn, st);
    EXPECT_EQ(nf, 2);
    // A known spectrum without this direction gives no frequencies, while an unknown spectrum
    // gives status -1.
    QVGDWS("DIRSPC", 45.0f, nf, fo, dn, st);
    EXPECT_EQ(nf, 0);
    QVGDWS("NOSPC", 45.0f, nf, fo, dn, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(shown("No Directional wave spectrum data fetched"));
    std::string t2(16, ' ');
    QVDWCC("GET", "NOSPC", t2, txt, scl, npar, par, st);
    EXPECT_EQ(st, 1);
    // 360 directions fit; a 361st is refused with a message and nothing is stored.
    for (int k = 2; k < 360; ++k) {
        // These 358 directions, 42 to 399, join 30 and 31 to make 360. Directions are not folded
        // by full turns: 390 and 391 count apart from 30 and 31, or there would still be room for
        // another.
        QVPDWS("DIRSPC", 3, 40.0f + static_cast<float>(k), f, d, st);
        ASSERT_EQ(st, 0) << k;
    }
    QVPDWS("DIRSPC", 3, -100.0f, f, d, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(shown("holds 360 directions already"));
    QVGDWS("DIRSPC", -100.0f, nf, fo, dn, st);
    EXPECT_EQ(nf, 0);
}

TEST_F(TableAccess, SortKeyFoldsLowerCase) {
    const std::int32_t t = table("WST.NAM"), f = field("WST.NAM");
    std::vector<std::int32_t> a(2), b(2);
    scatter("ab", {1}, {5}, {1});
    const std::int32_t rec = find("WST.NAM", "ab", 8);
    std::string lower = "ab      ";
    std::int32_t n8 = 8;
    // Written directly, so the key is taken from known lower-case text whatever case the command
    // stored.
    RQXC1(storage::JPUT, t, rec, f, lower, n8);
    QVTKEY(1, 0, t, rec, f, a);
    std::string upper_name = "AB      ";
    RQXC1(storage::JPUT, t, rec, f, upper_name, n8);
    QVTKEY(1, 0, t, rec, f, b);
    EXPECT_EQ(a, b);
    // Four characters are packed into each integer, the first in the highest byte, so comparing
    // integers orders the names. "AB  " gives 1094852640, and the eight characters fill two
    // integers.
    EXPECT_EQ(b[0], ((('A' * 256 + 'B') * 256 + ' ') * 256 + ' '));
}

TEST_F(TableAccess, RecordOfANamedObjectFallsBackToTheCommonDirectory) {
    // A section held only in directory 1, seen from a superelement directory.
    std::int32_t rec = -1, ierr = 0;
    // Made before the superelement directory exists, so the section belongs to directory 1.
    RQRECN(table("SEC.NAM"), rec, ierr);
    std::string name = "TUBE1   ";
    std::int32_t n8 = 8;
    RQXC1(storage::JPUT, table("SEC.NAM"), rec, field("SEC.NAM"), name, n8);
    create_superelement_directory(2);
    enter(2);
    std::int32_t addr = 0, dir = 0, st = 0;
    FGCADR("SEC", "TUBE1", addr, dir, st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(dir, 1);
    EXPECT_EQ(addr, rec);
    std::int32_t current = 0;
    RSGDIR(current);
    // The search may look into directory 1 but must leave the caller's directory current.
    EXPECT_EQ(current, 2);
    FGCADR("SNC", "ZRVC-I    ", addr, dir, st);
    EXPECT_EQ(st, 1);
    FGCADR("JNT", "NOJOINT", addr, dir, st);
    // A known kind with an unknown name is an ordinary result, -2 with address -1; an unknown kind
    // stops the program.
    EXPECT_EQ(st, -2);
    EXPECT_EQ(addr, -1);
    EXPECT_THROW(FGCADR("XYZ", "A", addr, dir, st), platform::ProgramStop);
    EXPECT_TRUE(shown("Routine FGCADR with a XYZ argument."));
}

TEST_F(TableAccess, DeterministicWaveSetUp) {
    const std::int32_t t = table("DWD.DIR");
    auto direction = [&](float degrees, std::vector<float> occ) {
        // Adds one direction record with three arrays of equal length, one element for each wave;
        // height and factor are all 1.
        std::int32_t rec = -1, ierr = 0;
        const std::int32_t len = static_cast<std::int32_t>(occ.size());
        const std::int32_t sizes[] = {len, len, len}, ids[] = {field("DWD.OCC"), field("DWD.HGT"), field("DWD.DAF")};
        DEVREC(t, 3, sizes, ids, rec, ierr);
        // Hundredths of a degree shifted by 360 degrees, so directions down to -360 give no
        // negative key: 0 becomes 36000 and 90 becomes 45000.
        std::int32_t key = static_cast<std::int32_t>(std::lround(degrees * 100)) + 36000;
        RQXI1(storage::JPUT, t, rec, field("DWD.DIR"), key);
        float ang = degrees / 57.29578f;
        RQXR1(storage::JPUT, t, rec, field("DWD.ANG"), ang);
        std::int32_t n = static_cast<std::int32_t>(occ.size());
        std::vector<float> hgt(occ.size(), 1.0f), daf(occ.size(), 1.0f);
        RQXRA1(storage::JPUT, t, rec, field("DWD.OCC"), occ, n, n);
        RQXRA1(storage::JPUT, t, rec, field("DWD.HGT"), hgt, n, n);
        RQXRA1(storage::JPUT, t, rec, field("DWD.DAF"), daf, n, n);
    };
    std::int32_t nwdir = 0, st = 5;
    QVDETF(nwdir, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(shown("No deterministic wave directions found"));
    // Occurrences of 0.05 and 0.01 count as zero, so a direction on record is still refused.
    direction(0, {0.05f, 0.01f});
    QVDETF(nwdir, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(shown("Sum of wave occurrences over all wave directions is zero"));
    direction(90, {1000, 10, 1});
    shown_.clear();
    QVDETF(nwdir, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(nwdir, 2);
    EXPECT_EQ(fatigue::run_state().NWDIR, 2);
    const auto& w = envcmd::deterministic_wave_tables();
    EXPECT_EQ(w.DetDirOccurrence[0], 0.0f);
    // The direction's occurrence is its first entry, 1000, and not the sum 1011.
    EXPECT_EQ(w.DetDirOccurrence[1], 1000.0f);
    EXPECT_EQ(w.DetDirWaveCount[1], 3);
    // This message accompanies status 0: the set-up is complete all the same.
    EXPECT_TRUE(shown("Number of individual waves have not been defined"));
}

TEST_F(TableAccess, StressSeriesFileDialog) {
    std::int32_t st = 0;
    // The first fill supplies the defaults.
    QVDFST("Def+FST+Upd", st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(get_alt("FilForm"), ".txt");
    EXPECT_EQ(get_alt("FatStrTimSer"), "Read");
    alt("FSTOnFile", "Off");
    QVDFST("Def+FST+Acc", st);
    EXPECT_FALSE(environment::stress_series_file().on_file);
    alt("FSTOnFile", "On");
    text("Prefix", "run/");
    text("Name", "SERIES");
    // Typed without its dot; the stored form and the next fill both have it.
    alt("FilForm", "csv");
    alt("FatStrTimSer", "Write");
    QVDFST("Def+FST+Acc", st);
    ASSERT_EQ(st, 0);
    const auto& f = environment::stress_series_file();
    EXPECT_TRUE(f.on_file);
    EXPECT_FALSE(f.read);
    EXPECT_EQ(f.form, ".csv");
    EXPECT_EQ(f.name, "SERIES");
    // This fill shows the accepted settings instead of the defaults seen at first.
    QVDFST("Def+FST+Upd", st);
    EXPECT_EQ(get_alt("FilForm"), ".csv");
}

}  // namespace
