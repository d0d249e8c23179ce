// response/transfer/tests/result_references_test.cpp
//
// The hydrodynamic data groups and the result references: the declaration of the
// groups, the queries of the first-order references, the orderings, the names of
// general response variables, and the references of a first-order WAMIT file
// written as WDRESREF records, read back word by word.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "femdb/data_groups.hpp"
#include "platform/recio/record_io.hpp"
#include "response/transfer/hydro_records.hpp"
#include "response/transfer/result_references.hpp"
#include "response/transfer/tests/hydro_fixture.hpp"

namespace {

class RecordKinds : public hydro_test::HydroTest {};

TEST_F(RecordKinds, EveryGroupIsDeclaredWithItsReferenceCount) {
    ASSERT_EQ(response::hydro_groups().size(), 25u);
    for (const response::HydroGroup& g : response::hydro_groups()) {
        std::int32_t ind = 0, nref = -1, irec = -1, st = 0;
        LDGR73(g.card, ind, nref, irec, st);
        EXPECT_EQ(st, 0) << g.card;
        EXPECT_GT(ind, 0) << g.card;
        EXPECT_EQ(nref, g.references) << g.card;
        // IDENT keeps the record type of the library's dictionary.
        EXPECT_EQ(irec, g.card == "IDENT" ? 2 : 0) << g.card;
    }
    // The second-order motions come after the 23 of the interface.
    EXPECT_EQ(response::hydro_groups()[22].card, "W1RELMOT");
    EXPECT_EQ(response::hydro_groups()[23].card, "W2MOTDIF");
    EXPECT_EQ(response::hydro_groups()[24].card, "W2MOTSUM");
    // Declaring again passes over the tables that exist.
    std::int32_t st = 0;
    RSWTAB(st);
    EXPECT_EQ(st, 0);
}

// The bound of a reference value for a loop over a data group's records holds every
// record's value; a data group the file does not know gives 0.
TEST_F(RecordKinds, TheReferenceBoundHoldsEveryRecordsValue) {
    EXPECT_EQ(response::reference_bound("WNOTHING", 3), 0);
    for (const std::int32_t panel : {1, 4, 37})
        put("W1PANPRE", {1, 2, double(panel), 0, 1, 1.0, 0.5});
    const std::int32_t bound = response::reference_bound("W1PANPRE", 3);
    EXPECT_GE(bound, 37);
    EXPECT_EQ(response::group_size("W1PANPRE").highest[2], 37);
    EXPECT_GE(response::reference_bound("W1PANPRE", 2), 2);
    EXPECT_EQ(response::reference_bound("W1PANPRE", 4), 0);
}

TEST_F(RecordKinds, DirectionsOfTheFirstOrderReferencesOnceEachWithTheFirstValue) {
    reference(1, 1, 0.0, 1, 0.2);
    reference(2, 2, 1.5707964, 1, 0.2);
    reference(3, 1, 0.01, 2, 0.4);  // the index of direction 1 again with another value
    pair_reference(4, 0.0, 1.5707964, 0.2, 0.4);
    std::vector<std::int32_t> idx(10);
    std::vector<float> val(10);
    std::int32_t n = 0, st = 0;
    RSRFLS("HEAD", 10, n, idx, val, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(idx[0], 1);
    EXPECT_EQ(val[0], 0.0f);
    EXPECT_EQ(idx[1], 2);
    RSRFLS("FREQ", 10, n, idx, val, st);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(val[1], 0.4f);
    // A full list stops with status 1.
    RSRFLS("HEAD", 1, n, idx, val, st);
    EXPECT_EQ(st, 1);
    EXPECT_EQ(n, 1);
}

TEST_F(RecordKinds, ReferencesOfOneDirectionPassOverNumbersWithoutARecord) {
    reference(1, 1, 0.0, 1, 0.2);
    reference(3, 1, 0.0, 2, 0.4);
    reference(4, 2, 3.14159, 1, 0.2);
    std::vector<std::int32_t> refs(10);
    std::vector<float> omega(10);
    std::int32_t n = 0, st = 0;
    RSRFSL("HEAD", 1, 10, n, refs, omega, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(refs[0], 1);
    EXPECT_EQ(refs[1], 3);
    EXPECT_EQ(omega[1], 0.4f);
    // A reference whose other group is not of the other kind.
    put("WDRESREF", {5, 1, 2, 1, 1, 0.0, 1, 1, 0.0});
    RSRFSL("HEAD", 1, 10, n, refs, omega, st);
    EXPECT_EQ(st, -1);
}

class UndeclaredFile : public hydro_test::HydroTest {
protected:
    bool declare() const override { return false; }
};

TEST_F(UndeclaredFile, AFileWithoutReferencesGivesTheLibrarysStatus) {
    std::vector<std::int32_t> idx(10);
    std::vector<float> val(10);
    std::int32_t n = 5, st = 0;
    RSRFLS("HEAD", 10, n, idx, val, st);
    EXPECT_EQ(st, 7309);
    EXPECT_EQ(n, 0);
}

TEST(ReferenceOrderings, EqualValuesAreExchangedAsTheRuleSays) {
    struct Case {
        std::vector<float> values;
        std::vector<std::int32_t> permutation;
    };
    for (const Case& c : {Case{{3, 1, 2}, {2, 3, 1}}, Case{{1, 1}, {2, 1}}, Case{{2, 2, 2}, {3, 2, 1}}, Case{{}, {}}}) {
        std::vector<std::int32_t> p(c.values.size());
        RSSRTA(c.values, static_cast<std::int32_t>(c.values.size()), p);
        EXPECT_EQ(p, c.permutation);
    }
}

TEST(ReferenceOrderings, SecondKeysAreOrderedWithinGroupsOfNearlyEqualFirstKeys) {
    const std::vector<float> first{0.0f, 0.005f, 0.02f, 0.025f};
    std::vector<float> second{5, 4, 9, 1};
    std::vector<std::int32_t> p(4);
    RSGSRT(1, 0.01f, 4, first, second, p);
    EXPECT_EQ(second, (std::vector<float>{4, 5, 1, 9}));
    EXPECT_EQ(p, (std::vector<std::int32_t>{2, 1, 4, 3}));
    second = {5, 4, 9, 1};
    RSGSRT(2, 0.001f, 4, first, second, p);
    EXPECT_EQ(second, (std::vector<float>{5, 4, 9, 1}));
}

// The component names come from the library's component table, which reports a
// component it does not know through the message module: it is set up as a session
// sets it up.
class GeneralResponseNames : public stores_test::StoresTest {};

TEST_F(GeneralResponseNames, NamedByResultTypeComponentAndObject) {
    struct Case {
        std::int32_t type, component, object, point;
        std::string name;
    };
    for (const Case& c : {Case{1, 1, 12, 0, "Dis_X_Node_12"}, Case{4, 99, 7, 3, "Stress_Element_7_StrPt_3"},
                          Case{6, 99, 8, 2, "Force_Element_8_Section_2"}, Case{7, 99, 9, 0, "Force_Node_9"},
                          Case{12, 1, 1, 1, "General response variable"}}) {
        std::string name(72, ' ');
        RSGRVN(c.type, c.component, c.object, c.point, name);
        EXPECT_EQ(name.substr(0, name.find_last_not_of(' ') + 1), c.name) << c.type;
    }
}

// RWRREF on a first-order WAMIT file written here.
class WamitReferences : public hydro_test::HydroTest {
protected:
    struct Result {
        std::int32_t status = 0, count = 0;
        std::vector<response::ResultReference> references;
    };
    Result run(const std::string& text, std::int32_t capacity = 3600) {
        const std::string path = this->path("wamit.3");
        std::ofstream(path) << text;
        platform::OpenSpec spec;
        spec.name = path;
        spec.status = platform::FileStatus::kOld;
        spec.action = platform::FileAction::kRead;
        EXPECT_EQ(platform::open_unit(36, spec), 0);
        Result r;
        r.references.resize(3600);
        RWRREF(36, 0.005f, 0.001f, capacity, r.count, r.references, r.status);
        platform::close_unit(36);
        r.references.resize(static_cast<std::size_t>(std::max(r.count, 0)));
        return r;
    }
    // A line of seven numbers.
    static std::string line(double period, double heading, std::int32_t mode) {
        return std::to_string(period) + " " + std::to_string(heading) + " " + std::to_string(mode) +
               " 1.0 0.0 1.0 0.0\n";
    }
};

TEST_F(WamitReferences, OneReferencePerDistinctPeriodAndHeadingWrittenAsWdresref) {
    std::string text;
    for (const double period : {10.0, 5.0})
        for (const double heading : {0.0, 90.0, 0.004})  // 0.004 degrees is within 0.005 degrees of 0
            for (std::int32_t mode = 1; mode <= 6; ++mode) text += line(period, heading, mode);
    const Result r = run(text);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.count, 4);
    const double pi = 3.14159265358979;
    struct Expected {
        std::int32_t di;
        double direction;
        std::int32_t fi;
        double omega;
    };
    const Expected expected[] = {{1, 0.0, 1, 2 * pi / 10}, {2, pi / 2, 1, 2 * pi / 10}, {1, 0.0, 2, 2 * pi / 5},
                                 {2, pi / 2, 2, 2 * pi / 5}};
    for (std::int32_t n = 1; n <= 4; ++n) {
        const Expected& e = expected[n - 1];
        const std::vector<float> w = get("WDRESREF", {n});
        ASSERT_EQ(w.size(), 10u) << n;
        EXPECT_EQ(w[0], 10.0f);
        EXPECT_EQ(w[1], float(n));
        EXPECT_EQ(w[2], 1.0f);
        EXPECT_EQ(w[3], 2.0f);
        EXPECT_EQ(w[4], 1.0f);
        EXPECT_EQ(w[5], float(e.di));
        EXPECT_NEAR(w[6], e.direction, 1e-6);
        EXPECT_EQ(w[7], 2.0f);
        EXPECT_EQ(w[8], float(e.fi));
        EXPECT_NEAR(w[9], e.omega, 1e-6);
        EXPECT_NEAR(r.references[static_cast<std::size_t>(n - 1)].frequency, e.omega, 1e-6);
    }
}

// The setting "TOLER DIR DEG" is in degrees: two headings 0.2 degrees apart (0.0035
// radians, within 0.005 if it were radians) are two directions.
TEST_F(WamitReferences, TheDirectionToleranceIsInDegrees) {
    const Result r = run(line(10.0, 0.0, 1) + line(10.0, 0.2, 1) + line(10.0, 0.2049, 1) + line(10.0, 0.006, 1));
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.count, 3);
    EXPECT_NEAR(r.references[1].direction, 0.2 * 3.14159265358979 / 180, 1e-7);
    // 0.006 degrees lies beyond the tolerance of 0 degrees as well.
    EXPECT_NEAR(r.references[2].direction, 0.006 * 3.14159265358979 / 180, 1e-8);
    const std::vector<float> w = get("WDRESREF", {3});
    ASSERT_EQ(w.size(), 10u);
    EXPECT_EQ(w[5], 3.0f);
}

TEST_F(WamitReferences, ASecondBodyIsReportedOnlyOnItsFirstLinesAndAPeriodOfZeroHasFrequencyZero) {
    std::string text;
    for (const double period : {8.0, 0.0})
        for (std::int32_t mode = 1; mode <= 12; ++mode) text += line(period, 0.0, mode);
    const Result r = run(text);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.count, 2);
    EXPECT_EQ(r.references[1].frequency, 0.0f);
    std::int32_t reports = 0;
    for (const auto& l : shown_)
        if (l.find("converted. Mode number") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 6);
    for (std::int32_t mode = 7; mode <= 12; ++mode)
        EXPECT_TRUE(shown_line("converted. Mode number " + std::string(mode < 10 ? 2 : 1, ' ') + std::to_string(mode) +
                               " is skipped"))
            << mode;
}

TEST_F(WamitReferences, FilesBeyondTheListsAreRefused) {
    std::string many_directions, many_frequencies, values_over_lines;
    for (std::int32_t d = 0; d <= 360; ++d) many_directions += line(10.0, 0.5 * d, 1);
    for (std::int32_t f = 0; f <= 201; ++f) many_frequencies += line(2 * 3.14159265358979 / (0.01 * (f + 1)), 0.0, 1);
    values_over_lines = "10.0 0.0 1\n1.0 0.0\n1.0 0.0\n" + line(5.0, 0.0, 1);
    struct Case {
        std::string text;
        std::int32_t capacity, status, count;
        const char* message;
    };
    const Case cases[] = {
        {"", 3600, -1, 0, "holds no result line"},
        {"  \n\n", 3600, -1, 0, "holds no result line"},
        {line(10, 0, 1) + "10.0 zero 1 1 1 1 1\n", 3600, -1, 1, "cannot be read"},
        {many_directions, 3600, -1, 360, "more than 360 wave directions"},
        {many_frequencies, 3600, -1, 201, "more than 201 wave frequencies"},
        // The limit and the references the file holds, with its periods and headings.
        {line(10, 0, 1) + line(9, 0, 1) + line(8, 0, 1) + line(8, 90, 1), 2, -1, 2, "holds 4 result references"},
        {line(10, 0, 1) + line(9, 0, 1) + line(8, 0, 1) + line(8, 90, 1), 2, -1, 2,
         "(3 periods x 2 headings); the transfer keeps at most 2."},
        // A line of fewer than seven numbers is not continued on the next.
        {values_over_lines, 3600, -1, 0, "holds fewer than seven numbers."},
        {values_over_lines, 3600, -1, 0, "It lacks the modulus, phase, real part and imaginary part."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        shown_.clear();
        const Result r = run(c.text, c.capacity);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.count, c.count);
        if (c.status != 0) {
            EXPECT_TRUE(shown_line(c.message));
            EXPECT_TRUE(shown_line("The operation has been aborted."));
        }
    }
}

}  // namespace
