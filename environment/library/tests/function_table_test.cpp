// environment/library/tests/function_table_test.cpp
//
// The function table access, the wave-direction list, the usage-table sorting switch
// and the stored form of the environment tables, on a fresh model database.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "environment/library/function_table.hpp"
#include "environment/library/tests/env_db_fixture.hpp"
#include "environment/library/wave_directions.hpp"
#include "storage/kernel/record_sort.hpp"
#include "storage/kernel/schema.hpp"

namespace {

// Exercises the function table routines, the wave-direction list, the stored field descriptions
// and the usage-table sorting switch against a new database. Most tests write through one routine
// or directly through the field access, then read back through another and compare. Outputs are
// often preset to odd values, which shows whether a call wrote them or left them alone.
class FunctionTable : public env_test::EnvironmentDatabase {
protected:
    void SetUp() override {
        EnvironmentDatabase::SetUp();
        environment::reset_wave_direction_handles();
    }
    // Writes control data only; points are added separately with QVFUNV. The parameter count
    // follows the vector's length, which lets a test store the same name again with more
    // parameters.
    void put(const std::string& name, std::vector<float> par) {
        std::string typ = "WAV-SPR-COS     ", txt(3 * 72, ' ');
        txt.replace(0, 9, "Full form");
        std::vector<std::int32_t> scl = {1, 2};
        std::int32_t npar = static_cast<std::int32_t>(par.size()), ierr = 9;
        QVFUNC("PUT", name, typ, txt, scl, npar, par, ierr);
        ASSERT_EQ(ierr, 0);
    }
};

TEST_F(FunctionTable, ControlDataRoundTripAndParameterCounts) {
    put("COS2", {2.0f, 7.0f, 8.0f});
    // Filled with question marks so the comparisons also prove that the blank padding is written.
    std::string typ(16, '?'), txt(3 * 72, '?');
    std::vector<std::int32_t> scl(2);
    std::vector<float> par(10, -1.0f);
    // On input npar is the room in par, on output the number read: 10 goes in and 3 comes back.
    std::int32_t npar = 10, ierr = 5;
    QVFUNC("GET", "COS2", typ, txt, scl, npar, par, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(typ, "WAV-SPR-COS     ");
    EXPECT_EQ(txt.substr(0, 12), "Full form   ");
    EXPECT_EQ(scl, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(npar, 3);
    EXPECT_EQ(par[2], 8.0f);
    // Room for two of the three stored parameters, so the count returned is capped at 2.
    npar = 2;
    QVFUNC("GET", "COS2", typ, txt, scl, npar, par, ierr);
    EXPECT_EQ(npar, 2);
    // A PUT of more parameters than the record has room for keeps all of them.
    put("COS2", {1, 2, 3, 4, 5, 6});
    npar = 10;
    QVFUNC("GET", "COS2", typ, txt, scl, npar, par, ierr);
    EXPECT_EQ(npar, 6);
    EXPECT_EQ(par[5], 6.0f);
    // The second PUT under the same name updated the existing record instead of adding one.
    EXPECT_EQ(count("FUN.NAM"), 1);
}

TEST_F(FunctionTable, MissingFunctionIsReported) {
    std::string typ(16, ' '), txt(3 * 72, ' ');
    std::vector<std::int32_t> scl(2);
    std::vector<float> par(4, 7.0f);
    std::int32_t npar = 4, ierr = 0;
    QVFUNC("GET", "NOSUCH", typ, txt, scl, npar, par, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(npar, 0);
    // A failed GET sets the count to zero but leaves the parameter values as the caller had them.
    EXPECT_EQ(par[0], 7.0f);
    EXPECT_TRUE(shown("Function named NOSUCH   does not exist"));
    EXPECT_TRUE(shown("No function control data return"));
    std::vector<float> f(3, 1.0f);
    QVFUNV("NOSUCH", 3, f, f, ierr);
    EXPECT_EQ(ierr, -1);
    std::int32_t n = 77, st = 0;
    QVFUNF("NOSUCH", n, f, f, st);
    EXPECT_EQ(st, -1);
    // Unlike the control data GET, QVFUNF leaves the caller's count untouched when the function is
    // missing.
    EXPECT_EQ(n, 77);
}

TEST_F(FunctionTable, ValuesAreReplacedNotAppended) {
    put("SPEC", {50.0f});
    std::vector<float> f(50), a(50);
    for (int i = 0; i < 50; ++i) {
        f[i] = 0.1f * (i + 1);
        a[i] = float(i);
    }
    std::int32_t ierr = 5;
    QVFUNV("SPEC", 50, f, a, ierr);
    EXPECT_EQ(ierr, 0);
    // Storing 30 points over 50 must leave 30; appending would give 80, and a leftover tail would
    // give 50.
    QVFUNV("SPEC", 30, f, a, ierr);
    // Larger than the 250 points stored later, so the limit seen at the end is not set by these
    // buffers.
    std::vector<float> rf(300), ra(300);
    std::int32_t n = 0, st = 5;
    QVFUNF("SPEC", n, rf, ra, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(n, 30);
    EXPECT_EQ(rf[29], f[29]);
    EXPECT_EQ(ra[29], 29.0f);
    std::vector<float> big(250);
    for (int i = 0; i < 250; ++i) big[i] = float(i);
    QVFUNV("SPEC", 250, big, big, ierr);
    QVFUNF("SPEC", n, rf, ra, st);
    // Of 250 points given, 201 come back: the point count is limited between storing and fetching.
    EXPECT_EQ(n, 201);
}

TEST_F(FunctionTable, WaveDirectionsInDegreesInKeyOrder) {
    const std::int32_t t = table("FWD.DIR");
    const double d2r = std::numbers::pi / 180;
    // Pairs of key and angle in radians, entered out of key order so that the sorted result cannot
    // be an accident of insertion.
    const std::vector<std::pair<std::int32_t, float>> dirs = {
        {3, float(90 * d2r)}, {1, -1e-5f}, {5, float(180 * d2r)}, {2, float(45.004 * d2r)}, {4, float(270 * d2r)}};
    for (auto [k, a] : dirs) {
        std::int32_t rec = 0, ierr = 0;
        // One element each is reserved for the two array fields, which this test leaves unfilled.
        const std::int32_t sizes[2] = {1, 1}, fields[2] = {field("FWD.OMG"), field("FWD.RES")};
        DEVREC(t, 2, sizes, fields, rec, ierr);
        ASSERT_EQ(ierr, 0);
        std::int32_t key = k;
        RQXI1(storage::JPUT, t, rec, field("FWD.DIR"), key);
        float angle = a;
        RQXR1(storage::JPUT, t, rec, field("FWD.ANG"), angle);
    }
    std::vector<float> out(3);
    std::int32_t n = 0, over = -1;
    QVFWDA(3, n, out, over);
    EXPECT_EQ(n, 3);
    // Five directions with room for three: the two that do not fit are counted in over.
    EXPECT_EQ(over, 2);
    // Key 1 holds -1e-5 rad, about -0.0006 degrees, which must come back as exactly zero.
    EXPECT_EQ(out[0], 0.0f);
    // Key 2 was stored as 45.004 degrees; the tolerance of 1e-5 passes only if the small excess is
    // rounded away.
    EXPECT_NEAR(out[1], 45.0f, 1e-5);
    EXPECT_NEAR(out[2], 90.0f, 1e-5);
}

TEST_F(FunctionTable, DescriptionsAreStoredExactly) {
    auto description = [&](const std::string& name) {
        std::int32_t t = 0, f = 0, k = 0, st = 0;
        RQFNAM(name, t, f, k, st);
        EXPECT_EQ(st, 0) << name;
        auto& rq = storage::rq_common();
        std::vector<std::int32_t> words(18);
        // The description lies in 18 consecutive descriptor words of four characters each, 72 in
        // all.
        for (int i = 0; i < 18; ++i) words[i] = rq.fld(f, RqFieldDescriptor::TXFLD + i);
        return storage::unpack_text(words, 72);
    };
    EXPECT_EQ(description("LST.REC").substr(0, 50), "Record addresses of loadcases within loadset JIARV");
    EXPECT_EQ(description("DWD.DIS").substr(0, 44), "Type of distribution of wave heights (JRARV)");
    EXPECT_EQ(description("WST.SPC"), description("WST.SPR"));
    EXPECT_EQ(description("WST.PRB").substr(0, 48), "Probability of occurence of ith seastate (JRARD)");
}

TEST_F(FunctionTable, UsageSortingSwitchedOff) {
    std::int32_t idtab = 0, idfld = 0, iktab = 0;
    RQTAB(idtab, "USE", storage::JINIT, "Usage table");
    RQFLD(idfld, "USE.INT", storage::JIKEY, iktab, 1000, storage::JNONE, storage::JNONE, "sort key (JIKEY)");
    std::int32_t st = 0;
    // Run again because the usage table was added after the fixture made its catalogue entries.
    DEDCID(st);
    auto& rq = storage::rq_common();
    const std::int32_t f = field("USE.INT");
    ASSERT_GT(f, 0);
    // The sorting state is kept with the key's index table, not with the usage table itself.
    const std::int32_t index_table = rq.fld(f, RqFieldDescriptor::IKTAB);
    // Sorting is switched on and confirmed first, so the cleared bit at the end can only come from
    // QVMUSE.
    RQSORT(table("USE.INT"), f, storage::JNONE, storage::JSTON);
    // Only the lowest bit is tested; the word may carry other flags.
    EXPECT_EQ(rq.rca(index_table, RqRecordControl::ISKEY) & 1, 1);
    QVMUSE("MEMBER", "OFF");
    EXPECT_EQ(rq.rca(index_table, RqRecordControl::ISKEY) & 1, 0);
}

}  // namespace
