// response/transfer/tests/transfer_records_test.cpp
//
// The transfers of records that need no body data set of FILE READ around them: the
// second-order transfer functions of one body, the scatter diagrams as wave
// statistics, and the global and coupling matrices.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "response/stores/result_stores.hpp"
#include "response/stores/transfer_functions.hpp"
#include "response/transfer/matrix_transfer.hpp"
#include "response/transfer/scatter_transfer.hpp"
#include "response/transfer/second_order_transfer.hpp"
#include "response/transfer/tests/hydro_fixture.hpp"
#include "storage/kernel/key_index.hpp"

namespace {

constexpr double kPi = 3.14159265358979;
// The fixture writes directions into the reference records in radians, while the calls that read
// results back take degrees: a pair stored with 90 * kRad is fetched with 90.0f.
constexpr double kRad = kPi / 180.0;

// Each test writes reference records and matching second-order records, runs RS2TRN for body 1 and
// reads the stored functions back through RS2TDF. Because a component's values scale with its
// number and with the frequencies, a fetched value shows which component, record and part it came
// from.
class SecondOrder : public hydro_test::HydroTest {
protected:
    // A second-order record of the body for the reference, components k: (k w1, -k w2).
    void record(std::string_view card, std::int32_t body, std::int32_t reference, bool complex, double w1, double w2) {
        // The third value marks the record as complex. The loop below writes both parts of a
        // component in either case, so a real record still carries nonzero numbers in its
        // imaginary places.
        std::vector<double> v{double(body), double(reference), complex ? 1.0 : 0.0};
        for (std::int32_t k = 1; k <= 6; ++k) {
            v.push_back(k * w1);
            v.push_back(-k * w2);
        }
        put(card, v);
    }
    struct Entries {
        std::int32_t status = 0, n = 0;
        std::vector<float> fr1, fr2, re, im;
    };
    // Directions are in degrees. The lists hold 50 entries and only the first n are results; the
    // rest keep the zeros set here.
    Entries fetch(std::string_view name, float d1, float d2) {
        Entries e;
        e.fr1.assign(50, 0);
        e.fr2.assign(50, 0);
        e.re.assign(50, 0);
        e.im.assign(50, 0);
        RS2TDF(name, d1, d2, 0.0f, e.n, e.fr1, e.fr2, e.re, e.im, e.status);
        return e;
    }
};

TEST_F(SecondOrder, PairsWithinTheToleranceShareAnEntryAndOtherBodiesArePassedOver) {
    pair_reference(10, 0.0, 90 * kRad, 0.4, 0.5);
    // The first direction differs from that of reference 10 by 0.002 degrees and the frequencies
    // differ too, so the two records should become two frequency points of one function, not two
    // functions.
    pair_reference(11, 0.002 * kRad, 90 * kRad, 0.5, 0.6);
    pair_reference(12, kPi, kPi, 0.3, 0.3);
    record("W2EXFSUM", 1, 10, true, 0.4, 0.5);
    record("W2EXFSUM", 1, 11, true, 0.5, 0.6);
    // Written as real on purpose: its imaginary place for component 6 holds -6 * 0.3 = -1.8, which
    // must not appear in the result.
    record("W2EXFSUM", 1, 12, false, 0.3, 0.3);
    pair_reference(13, kPi / 2, kPi / 2, 9.0, 9.0);
    // Body 2 has frequencies far above those of body 1. If its record were taken in, the highest
    // frequency would come out as 9.0 and the fetch at 90 and 90 degrees would succeed.
    record("W2EXFSUM", 2, 13, true, 9.0, 9.0);
    // The start values lie outside the expected range on either side. The results then come from
    // both frequencies of the pairs: 0.3 from reference 12, and 0.6 from the second frequency of
    // reference 11.
    float lowest = 1e8f, highest = 0.0f;
    std::int32_t st = 0;
    RS2TRN(0.0f, 1, 0.0f, lowest, highest, st);
    ASSERT_EQ(st, 0);
    EXPECT_FLOAT_EQ(lowest, 0.3f);
    EXPECT_FLOAT_EQ(highest, 0.6f);
    // The other data groups hold no record of the body: no variables of theirs.
    EXPECT_EQ(records_of("2TC"), 6);
    const Entries merged = fetch("FRCSUM2", 0.0f, 90.0f);
    ASSERT_EQ(merged.status, 0);
    ASSERT_EQ(merged.n, 2);
    EXPECT_FLOAT_EQ(merged.fr1[0], 0.4f);
    EXPECT_FLOAT_EQ(merged.fr2[1], 0.6f);
    // The 2 in the name selects component 2, and entry 1 comes from reference 11 with w1 = 0.5 and
    // w2 = 0.6. The parts are therefore 2 * 0.5 = 1.0 and -2 * 0.6 = -1.2.
    EXPECT_FLOAT_EQ(merged.re[1], 2 * 0.5f);
    EXPECT_FLOAT_EQ(merged.im[1], -2 * 0.6f);
    const Entries real = fetch("FRCSUM6", 180.0f, 180.0f);
    ASSERT_EQ(real.n, 1);
    EXPECT_FLOAT_EQ(real.re[0], 6 * 0.3f);
    EXPECT_EQ(real.im[0], 0.0f);
    EXPECT_EQ(fetch("FRCSUM1", 90.0f, 90.0f).status, -1);
    std::string type(16, ' '), text(3 * 72, ' ');
    std::int32_t cpx = -1;
    float depth = 1;
    // The text comes back as 72-character lines in one string, so the second line starts at offset
    // 72. The variable is reported as complex although one of its three records is real.
    RS2TCA("GET", "FRCSUM1", type, text, cpx, depth, st);
    EXPECT_EQ(type, "EXCIT-FOR-SUM   ");
    EXPECT_EQ(text.substr(0, 47), "2nd order excit. force at sum freq. in x-direc.");
    EXPECT_EQ(text.substr(72, 25), "Angular Frequency (rad/s)");
    EXPECT_EQ(cpx, 1);
}

TEST_F(SecondOrder, AFirstOrderReferenceOfASecondOrderRecordFailsTheTransfer) {
    // This reference has a single direction and frequency, whereas a second-order record needs a
    // pair of each. The transfer must fail and name the data group of the offending record.
    reference(1, 1, 0.0, 1, 0.5);
    record("W2MOTDIF", 1, 1, true, 0.5, 0.5);
    float lowest = 1e8f, highest = 0.0f;
    std::int32_t st = 0;
    RS2TRN(0.0f, 1, 0.0f, lowest, highest, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(shown_line("BXN file error: First order WDRESREF card"));
    EXPECT_TRUE(shown_line("variable card: W2MOTDIF"));
}

TEST_F(SecondOrder, MoreThan360PairsAreWarnedOnceAndThe360FirstTransferred) {
    std::int32_t ref = 0;
    // Nineteen by nineteen directions, one degree apart, give 361 distinct pairs, just one more
    // than the limit.
    for (std::int32_t a = 0; a < 19; ++a)
        for (std::int32_t b = 0; b < 19; ++b) {
            pair_reference(++ref, a * kRad, b * kRad, 0.4, 0.5);
            record("W2EXFDIF", 1, ref, true, 0.4, 0.5);
        }
    float lowest = 1e8f, highest = 0.0f;
    std::int32_t st = 0;
    RS2TRN(0.1f, 1, 0.0f, lowest, highest, st);
    EXPECT_EQ(st, 0);
    std::int32_t warnings = 0;
    for (const auto& l : shown_)
        if (l.find("Some directions have been skipped.") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(shown_line("Internal buffer to small to contain all direction combinations"));
    // Six components for each kept pair give 2160 records; without the limit there would be 2166.
    // The status stays 0, so skipping a pair is not a failure.
    EXPECT_EQ(records_of("2TD"), 6 * 360);
}

class ScatterDiagrams : public hydro_test::HydroTest {
protected:
    void SetUp() override {
        HydroTest::SetUp();
        // The directions must exist in the store before the transfer, since diagrams are attached
        // to them. The name NONE marks that no statistics are attached yet.
        for (const float d : {0.0f, 90.0f}) {
            std::string text(72, ' '), name = "NONE    ";
            float p = 0;
            std::int32_t st = 0;
            RSFWDA("PUT", d, text, p, name, st);
            ASSERT_EQ(st, 0);
        }
        reference(1, 1, 0.0, 1, 0.5);
        reference(2, 2, kPi / 2, 1, 0.5);
        put("WDRESREF", {9, 1, 1, 2, 1, 0.5});  // a reference without a direction
    }
    // Diagram k, part p of the rows.
    void part(std::int32_t k, std::int32_t p, std::int32_t reference, bool occurrences, std::int32_t total_rows,
              const std::vector<std::array<float, 3>>& rows, std::int32_t columns = 3) {
        // The column count goes only into the header; the rows carry three values whatever it
        // says. The total row count covers all parts of a diagram, while the next word counts the
        // rows of this part.
        std::vector<double> v{double(k), double(p), double(reference), occurrences ? 2.0 : 1.0, double(total_rows),
                              double(rows.size()), double(columns)};
        for (const auto& r : rows) v.insert(v.end(), r.begin(), r.end());
        put("WSCATTER", v);
    }
    std::int32_t transfer() {
        go(1);
        std::int32_t st = 0;
        RSTSCD(st);
        return st;
    }
    // Field of the wave-statistics record of that name.
    std::vector<float> values(const std::string& name, const std::string& field) {
        std::int32_t t = 0, f = 0, k = 0, s = 0, fn = 0, pos = 0, rec = -1;
        RQFNAM("WST.NAM", t, fn, k, s);
        RQFNAM(field, t, f, k, s);
        std::string key = name;
        key.resize(8, ' ');
        RQFNDC(t, fn, key, pos, rec);
        // An empty result means that no statistics of that name are stored, which the test uses to
        // prove that a diagram was passed over.
        if (rec <= 0) return {};
        std::vector<float> v(100);
        std::int32_t n = 0;
        if (field == "WST.PAR") {
            RQXRA1(storage::JGET, t, rec, f, v, 3, n);
        } else {
            // On entry n is the room in the list and on return the number of values, to which the
            // list is cut below.
            n = 100;
            DEDYAR(storage::JGET, t, rec, f, 1, n, v);
        }
        v.resize(static_cast<std::size_t>(std::max(n, 0)));
        return v;
    }
    std::string statistics_of(float direction) {
        std::string text(72, ' '), name(8, ' ');
        float p = 0;
        std::int32_t st = 0;
        RSFWDA("GET", direction, text, p, name, st);
        return name;
    }
};

TEST_F(ScatterDiagrams, DiagramsBecomeWaveStatisticsAndThoseOfAGlobalDirectionAreAttached) {
    part(1, 1, 0, false, 2, {{1.0f, 5.0f, 0.6f}, {1.0005f, 6.0f, 0.4f}});
    part(2, 1, 2, true, 3, {{1.5f, 5.5f, 2}, {2.5f, 6.5f, 3}, {3.5f, 7.5f, 5}});
    part(3, 1, 1, false, 1, {{1.0f, 5.0f, 1.0f}});
    // The name is given in lower case and looked up below as NORTH. Diagrams without such a text
    // are named SCAT followed by their number.
    text("TDSCATTE", 3, "north", "North sea", 8);
    // Diagrams 4 to 7 are each unacceptable for one reason: a header of four columns, occurrences
    // that sum to zero and so give no probabilities, a negative Hs, and a reference without a
    // direction. None of them may stop the transfer, which still returns 0 and goes on to diagram
    // 8.
    part(4, 1, 0, false, 1, {{1.0f, 5.0f, 1.0f}}, 4);
    part(5, 1, 0, true, 2, {{1.0f, 5.0f, 0}, {2.0f, 6.0f, 0}});
    part(6, 1, 0, false, 2, {{-3.0f, 5.0f, 0.5f}, {2.0f, 6.0f, 0.5f}});
    part(7, 1, 9, false, 1, {{1.0f, 5.0f, 1.0f}});
    part(8, 1, 0, false, 3, {{1.0f, 5.0f, 0.2f}});
    // The parts hold one and two rows, together the three that both headers announce. They must
    // end up in one record with the rows in the order of the parts.
    part(8, 2, 0, false, 3, {{2.0f, 6.0f, 0.3f}, {3.0f, 7.0f, 0.5f}});
    ASSERT_EQ(transfer(), 0);
    // Omnidirectional: Hs 1.0 and 1.0005 count as one class.
    EXPECT_EQ(values("SCAT1", "WST.PAR"), (std::vector<float>{1, 2, 1}));
    EXPECT_EQ(values("SCAT1", "WST.PRB"), (std::vector<float>{0.6f, 0.4f}));
    // Occurrences 2, 3, 5: probabilities 0.2, 0.3, 0.5.
    EXPECT_TRUE(shown_line("Total number occurencies in the scatter diagram:       10"));
    EXPECT_EQ(values("SCAT2", "WST.PRB"), (std::vector<float>{0.2f, 0.3f, 0.5f}));
    EXPECT_FLOAT_EQ(values("SCAT2", "WST.PAR")[2], 1.0f);
    EXPECT_EQ(statistics_of(90.0f), "SCAT2   ");
    // The diagram of reference 1 keeps its name and is attached to its direction.
    EXPECT_EQ(values("NORTH", "WST.PRB"), std::vector<float>{1.0f});
    // Diagrams 1 and 8 have reference 0 and so belong to no direction; they must not replace NORTH
    // here.
    EXPECT_EQ(statistics_of(0.0f), "NORTH   ");
    // Passed over, each with its message.
    for (const char* name : {"SCAT4", "SCAT5", "SCAT6", "SCAT7"}) EXPECT_TRUE(values(name, "WST.PRB").empty()) << name;
    EXPECT_TRUE(shown_line("file containts   4 columns. It shall have 3 columns,"));
    EXPECT_TRUE(shown_line("numbers of occurrences that sum to 0."));
    EXPECT_TRUE(shown_line("Hs and Tz must be above 0 and the probability from 0 to 1."));
    EXPECT_TRUE(shown_line("file refers to a wave reference without a wave direction."));
    // A diagram in two parts.
    EXPECT_EQ(values("SCAT8", "WST.HSI"), (std::vector<float>{1, 2, 3}));
    // A second run finds every diagram stored and changes nothing.
    const std::int32_t before = records_of("WST");
    // The messages of the first run are dropped so that those checked below can only come from the
    // second.
    shown_.clear();
    ASSERT_EQ(transfer(), 0);
    EXPECT_EQ(records_of("WST"), before);
    for (const char* name : {"SCAT1", "SCAT2", "NORTH", "SCAT8"})
        EXPECT_TRUE(shown_line(std::string("Wave statistics ") + name)) << name;
}

class MatrixTransfer : public hydro_test::HydroTest {
protected:
    void SetUp() override {
        HydroTest::SetUp();
        reference(1, 1, 0.0, 1, 0.2);
        reference(2, 1, 0.0, 2, 0.4);
    }
    // A W1MATRIX record: element (i, j) is code + 0.1 i + 0.01 j + extra; word 3 the
    // column body, word 4 the row body.
    void matrix(std::int32_t n, std::int32_t row, std::int32_t column, std::int32_t reference, std::int32_t code,
                double extra) {
        std::vector<double> v{double(n), double(column), double(row), double(reference), double(code)};
        // The row index runs fastest, so element (i, j) is at position (i - 1) + 6 (j - 1) of the
        // 36 values. The word numbers above count a leading size word that v leaves out, which
        // makes v[1] word 3.
        for (std::int32_t j = 1; j <= 6; ++j)
            for (std::int32_t i = 1; i <= 6; ++i) v.push_back(code + 0.1 * i + 0.01 * j + extra);
        put("W1MATRIX", v);
    }
    std::vector<float> fetch(std::string_view body, std::string_view kind, float frequency, std::int32_t& status) {
        std::vector<float> m(36);
        std::int32_t rows = 6, cols = 6;
        RSMADF(body, kind, frequency, rows, cols, m, status);
        return m;
    }
    float parameter(std::string_view body, std::string_view kind) {
        std::string text(2 * 72, ' ');
        std::array<float, 8> par{};
        std::int32_t n = 8, st = 0;
        RSMACA("GET", body, kind, text, par, n, st);
        // The value -1 stands for a matrix that is not stored. It cannot be confused with a stored
        // parameter, as the tests expect 0 or 100 there.
        return st == 0 && n > 0 ? par[0] : -1.0f;
    }
};

TEST_F(MatrixTransfer, TheBodysMatricesAndTheTotalDampingOfEachPotentialFrequency) {
    std::int32_t n = 0;
    matrix(++n, 1, 1, 0, 11, 0);
    // These two kinds depend on frequency and get a record for each reference. The added 0.2 or
    // 0.4 equals the frequency of the reference, so a matrix fetched at the wrong frequency shows
    // in its values.
    for (const std::int32_t code : {12, 21}) {
        matrix(++n, 1, 1, 1, code, 0.2);
        matrix(++n, 1, 1, 2, code, 0.4);
    }
    matrix(++n, 1, 1, 0, 22, 0);
    matrix(++n, 1, 1, 0, 31, 0);
    matrix(++n, 1, 1, 0, 32, 0);
    matrix(++n, 1, 1, 0, 99, 0);   // another kind: skipped
    matrix(++n, 3, 3, 0, 11, 50);  // another body: ignored
    std::int32_t st = 0;
    RSTMAT(" ", 1, 1, 100.0f, st);
    ASSERT_EQ(st, 0);
    // Six kinds are transferred and the total damping is derived, which makes seven. The two
    // frequencies of a kind share one record.
    EXPECT_EQ(records_of("MAC"), 7);
    const std::vector<float> potential = fetch(" ", response::kPotentialDamping, 0.4f, st);
    ASSERT_EQ(st, 0);
    const std::vector<float> viscous = fetch(" ", response::kViscousDamping, 0.0f, st);
    ASSERT_EQ(st, 0);
    // Viscous damping is written once, without a frequency, and is added to the potential damping
    // at each of its frequencies. At 0.2 the first element is 21.11 + 0.2 + 22.11 = 43.42.
    for (const float w : {0.2f, 0.4f}) {
        const std::vector<float> p = fetch(" ", response::kPotentialDamping, w, st);
        const std::vector<float> total = fetch(" ", response::kTotalDamping, w, st);
        ASSERT_EQ(st, 0) << w;
        for (std::size_t e = 0; e < 36; ++e) EXPECT_FLOAT_EQ(total[e], p[e] + viscous[e]) << w << " " << e;
    }
    // Column by column: element (row 2, column 1) is the second value.
    EXPECT_FLOAT_EQ(fetch(" ", response::kBodyMass, 0.0f, st)[1], 11.21f);
    // Position 6 is row 1 of column 2. A matrix stored row by row would have row 2 of column 1
    // there and give 21.61 instead of 21.52.
    EXPECT_FLOAT_EQ(potential[6], 21.0f + 0.1f + 0.02f + 0.4f);
    struct Case {
        std::string_view kind;
        float parameter;
    };
    // The 100 handed to RSTMAT comes back as the parameter of added mass, the dampings and
    // anchoring, while body mass and restoring keep 0.
    for (const Case& c : {Case{response::kBodyMass, 0}, Case{response::kRestoring, 0}, Case{response::kAddedMass, 100},
                          Case{response::kPotentialDamping, 100}, Case{response::kViscousDamping, 100},
                          Case{response::kAnchoring, 100}, Case{response::kTotalDamping, 100}})
        EXPECT_EQ(parameter(" ", c.kind), c.parameter) << c.kind;
}

TEST_F(MatrixTransfer, NoTotalDampingWithoutViscousDamping) {
    matrix(1, 1, 1, 1, 21, 0.2);
    std::int32_t st = 0;
    RSTMAT(" ", 1, 1, 100.0f, st);
    ASSERT_EQ(st, 0);
    // The single record is the potential damping; a total that merely repeated it would make two.
    EXPECT_EQ(records_of("MAC"), 1);
    EXPECT_EQ(parameter(" ", response::kTotalDamping), -1.0f);
}

TEST_F(MatrixTransfer, CouplingMatricesOfBothOrderedPairsLiveApartInTheCommonArea) {
    // The two records differ only in the order of the bodies and in the added 1000 or 2000. RSTMAT
    // takes the row body first, so bodies 1 and 3 must select the first record: 12 + 0.1 + 0.01 +
    // 1000 = 1012.11.
    matrix(1, 1, 3, 1, 12, 1000);
    matrix(2, 3, 1, 1, 12, 2000);
    std::int32_t st = 0;
    RSTMAT(" 1. 2", 1, 3, 100.0f, st);
    ASSERT_EQ(st, 0);
    RSTMAT(" 2. 1", 3, 1, 100.0f, st);
    ASSERT_EQ(st, 0);
    // The count is 0 where the test stands now, yet the fetches below find both matrices. They are
    // counted only after go(1), so the order of these steps matters.
    EXPECT_EQ(records_of("MAC"), 0);
    EXPECT_FLOAT_EQ(fetch(" 1. 2", response::kAddedMass, 0.2f, st)[0], 1012.11f);
    EXPECT_FLOAT_EQ(fetch(" 2. 1", response::kAddedMass, 0.2f, st)[0], 2012.11f);
    go(1);
    EXPECT_EQ(records_of("MAC"), 2);
}

}  // namespace
