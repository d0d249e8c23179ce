// interface/tests/element_data_test.cpp
//
// Element data, stress points and result definitions.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "femdb/pointer_tables.hpp"
#include "interface/element_data.hpp"
#include "interface/tests/interface_test_support.hpp"

namespace {

using interface_test::ResultFileFixture;

// Checks the queries for element property numbers, stress point grids, extrapolation factors and
// result definitions against small records built word by word. A test that needs records puts them
// first, word 1 holding the length, then calls to_input(), and asks its questions after that. The
// queries hand back status and counts through reference arguments, so a variable that goes in as a
// limit can come out as a result and has to be set again before the next call. Element 0 in a
// property query stands for the element read last, which ties some checks to the calls before
// them.
class ElementData : public ResultFileFixture {
protected:
    // GELREF1 of element el with the words 3..13 given and the per-node lists after.
    void gelref(std::int32_t el, std::vector<float> refs, std::vector<float> lists = {}) {
        // Word 1 is filled in at the end, when the length is known. With refs covering words 3 to
        // 13, MATNO is word 3 and GEONO, FIXNO, ECCNO and TRANSNO are words 10 to 13, so the lists
        // start at word 14.
        std::vector<float> v{0, float(el)};
        v.insert(v.end(), refs.begin(), refs.end());
        v.insert(v.end(), lists.begin(), lists.end());
        v[0] = float(v.size());
        ASSERT_GE(put("GELREF1", v), 0);
    }
    void gelmnt(std::int32_t el, std::int32_t type, std::int32_t nodes) {
        // Word 2 is el + 100 and word 3 is el. The two differ on purpose in value: element 17 is
        // stored as 117, 17, so a lookup through word 2 would not find it.
        std::vector<float> v{0, float(el + 100), float(el), float(type), 0};
        for (std::int32_t k = 1; k <= nodes; ++k) v.push_back(float(k));
        v[0] = float(v.size());
        ASSERT_GE(put("GELMNT1", v), 0);
    }
    std::vector<std::int32_t> ask(std::string_view option, std::int32_t el, std::int32_t mx, std::int32_t& ierr) {
        std::vector<std::int32_t> values(20, -99);
        // Neither -1 nor the -99 filling can pass for a result. A count that stays negative gives
        // an empty list.
        std::int32_t n = -1;
        BXFGF1(option, el, mx, n, values, ierr);
        values.resize(static_cast<std::size_t>(std::max(n, 0)));
        return values;
    }
};

TEST_F(ElementData, PropertyNumbersOneValueOrOnePerNode) {
    // Element 17 (4 nodes): GEONO -1 (per node), FIXNO 5, ECCNO -1 (per node), TRANSNO 0.
    gelref(17, {3, 0, 0, 0, 0, 0, 0, -1, 5, -1, 0}, {11, 12, 13, 14, 21, 22, 23, 24});
    // The lists follow in the order of the words that hold -1: GEONO has words 14 to 17 and ECCNO
    // words 18 to 21. FIXNO 5 is itself the value and takes no list.
    gelmnt(17, 24, 4);
    // Element 18 (8 nodes) with a GEONO list of 8.
    gelref(18, {1, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8});
    gelmnt(18, 28, 8);
    ASSERT_GE(to_input(), 0);
    std::int32_t ierr = -9;
    for (std::string_view spelling : {"geono", "GEO", "GEONO"}) {
        EXPECT_EQ(ask(spelling, 17, 10, ierr), (std::vector<std::int32_t>{11, 12, 13, 14})) << spelling;
        EXPECT_EQ(ierr, 0);
    }
    // Element 0 reuses element 17 from the loop above. TRANSNO 0 then gives an empty list with
    // status 0, so having no number is not a failure.
    EXPECT_EQ(ask("FIXNO", 0, 10, ierr), (std::vector<std::int32_t>{5}));
    EXPECT_EQ(ask("ECCNO", 0, 10, ierr), (std::vector<std::int32_t>{21, 22, 23, 24}));
    EXPECT_TRUE(ask("TRANSNO", 0, 10, ierr).empty());
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(ask("MATNO", 0, 1, ierr), (std::vector<std::int32_t>{3}));
    // Eight values meet room for four. The first four are still delivered, so this nonzero status
    // does not mean that the values are missing.
    EXPECT_EQ(ask("GEONO", 18, 4, ierr), (std::vector<std::int32_t>{1, 2, 3, 4}));
    EXPECT_EQ(ierr, kGf1Cut);
}

TEST_F(ElementData, PropertyNumberFailures) {
    gelref(17, {3, 0, 0, 0, 0, 0, 0, -1, 5, 0, 0}, {1, 2, 3, 4});
    gelref(19, {3, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0}, {1, 2, 3, 4});
    gelmnt(19, 999, 4);
    gelref(21, {3, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0}, {1, 2, 3, 4});
    std::vector<float> long_record(430, 0);
    long_record[0] = 430;
    long_record[1] = 23;
    ASSERT_GE(put("GELREF1", long_record), 0);
    ASSERT_GE(to_input(), 0);
    std::int32_t ierr = 0;
    // This has to be the first query of the test: element 0 is refused here because no element has
    // been read yet.
    EXPECT_TRUE(ask("GEONO", 0, 10, ierr).empty());
    EXPECT_EQ(ierr, kGf1NoElement);
    EXPECT_TRUE(shown_has("BXFGF1 called with IELNO = 0, but no data has been read. Call BXFGF1"));
    EXPECT_TRUE(ask("STRE", 17, 10, ierr).empty());
    EXPECT_EQ(ierr, kGf1BadOption);
    EXPECT_TRUE(shown_has("BXFGF1 called with illegal OPTION: STRE"));
    EXPECT_TRUE(ask("MATNO", 17, 0, ierr).empty());
    EXPECT_EQ(ierr, kGf1BadMaximum);
    EXPECT_TRUE(shown_has("BXFGF1 called with illegal value of MXVAL:       0."));
    EXPECT_TRUE(shown_has("The value must"));
    EXPECT_TRUE(ask("MATNO", 99, 1, ierr).empty());
    EXPECT_EQ(ierr, kGf1NoGelref);
    EXPECT_TRUE(ask("MATNO", 23, 1, ierr).empty());  // longer than the 420-word buffer
    EXPECT_EQ(ierr, kGf1NoGelref);
    EXPECT_TRUE(ask("GEONO", 17, 10, ierr).empty());  // no GELMNT1 record
    EXPECT_EQ(ierr, kGf1NoGelmnt);
    EXPECT_TRUE(ask("GEONO", 19, 10, ierr).empty());  // unknown element type
    EXPECT_EQ(ierr, kGf1UnknownType);
    // A single value needs no node count, so FIXNO is found for element 17 although GEONO failed
    // for want of a GELMNT1 record.
    EXPECT_EQ(ask("FIXNO", 17, 10, ierr), (std::vector<std::int32_t>{5}));
    EXPECT_EQ(ierr, 0);
}

TEST_F(ElementData, StressPointGrids) {
    const std::array<std::int32_t, 3> itab{1, 10, 0};
    std::int32_t st = 0;
    PTAB73("RDPOINTS", itab, 2, st);
    ASSERT_GE(st, 0);
    // Word 7 = 10304 (a 1, b 3, c 4): the entries with a -1 among them.
    std::vector<float> a{0, 1, 7, 11, 24, 11, 10304, 0, 9};
    std::int32_t number = 0;
    for (int e = 0; e < 12; ++e) {
        // An empty grid place takes one word instead of four and uses up no point number, so e = 2
        // becomes point 2 and e = 11 point 11. The record is 9 + 11 x 4 + 1 = 54 words long.
        if (e == 1) {
            a.push_back(-1);
            continue;
        }
        ++number;
        a.insert(a.end(), {float(number), float(e), float(10 * e), float(100 * e)});
    }
    a[0] = float(a.size());
    ASSERT_GE(put("RDPOINTS", a), 0);
    // Word 7 = 10604: b 6 exceeds the second dimension 3.
    std::vector<float> b{0, 1, 8, 0, 24, 12, 10604, 0, 0};
    for (int e = 0; e < 24; ++e) b.insert(b.end(), {float(e + 1), 0, 0, 0});
    b[0] = float(b.size());
    ASSERT_GE(put("RDPOINTS", b), 0);
    ASSERT_GE(to_input(), 0);

    std::array<std::int32_t, 4> out{};
    std::vector<std::int32_t> table(3 * 3 * 4, 0);
    std::vector<float> coord(3 * 30, 0);
    std::int32_t n1 = 3, n2 = 3, n3 = 0, ierr = -9;
    // n1 and n2 go in as the first two dimensions of the table and come back as the extents used.
    // out receives words 4, 5, 6 and 9 of the record.
    BXFDPT(7, 1, out, n1, n2, n3, table, coord, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(out, (std::array<std::int32_t, 4>{11, 24, 11, 9}));
    EXPECT_EQ(n1, 1);
    EXPECT_EQ(n2, 3);
    EXPECT_EQ(n3, 4);
    // The record runs through c fastest, then b, so place (1, 3, 4) is entry 2 x 4 + 3 = 11. The
    // table has its first index fastest, with the strides 3 and 9 of the dimensions given, not of
    // the extents returned.
    auto at = [&](int i, int j, int k) { return table[static_cast<std::size_t>((i - 1) + (j - 1) * 3 + (k - 1) * 9)]; };
    EXPECT_EQ(at(1, 1, 1), 1);
    EXPECT_EQ(at(1, 1, 2), -1);
    EXPECT_EQ(at(1, 1, 3), 2);
    EXPECT_EQ(at(1, 3, 4), 11);
    EXPECT_EQ(coord[3], 2.0f);   // the second point is entry 3 (e = 2)
    EXPECT_EQ(coord[5], 200.0f);

    std::vector<std::int32_t> t2(3 * 3 * 4, 0);
    // The call above left 1 and 3 here. This time b moves to the first index: entry 4 of the
    // record, the first with b = 2, is point 5 and appears at (2, 1, 1).
    n1 = 3;
    n2 = 3;
    BXFDPT(8, 1, out, n1, n2, n3, t2, coord, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(n1, 6);
    EXPECT_EQ(n2, 1);
    EXPECT_EQ(n3, 4);
    EXPECT_EQ(t2[0], 1);    // (1, 1, 1)
    EXPECT_EQ(t2[1], 5);    // (2, 1, 1)
    EXPECT_EQ(t2[9], 2);    // (1, 1, 2) at position 9 with the dimensions given
    n1 = 3;
    n2 = 3;
    BXFDPT(9, 1, out, n1, n2, n3, t2, coord, ierr);
    EXPECT_GT(ierr, 0);  // no such record: a positive status, no message
    EXPECT_FALSE(shown_has("ERROR IN S/R BXFDPT"));
}

TEST_F(ElementData, CountsThatDoNotFitAreDataErrors) {
    const std::array<std::int32_t, 3> itab{1, 10, 0};
    std::int32_t st = 0;
    PTAB73("RDPOINTS", itab, 2, st);
    // Word 7 promises 2 x 2 x 2 points but the record holds two.
    ASSERT_GE(put("RDPOINTS", {17, 1, 1, 0, 24, 8, 20202, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}), 0);
    std::vector<float> full{0, 1, 2, 0, 24, 8, 20202, 0, 0};
    for (int p = 1; p <= 8; ++p) full.insert(full.end(), {float(p), 0, 0, 0});
    full[0] = float(full.size());
    ASSERT_GE(put("RDPOINTS", full), 0);
    ASSERT_GE(put("RDSTRESS", {6, 1, 50, 1, 2, 4}), 0);
    ASSERT_GE(to_input(), 0);
    std::array<std::int32_t, 4> out{};
    std::vector<std::int32_t> table(27, 0);
    std::vector<float> coord(81, 0);
    std::int32_t n1 = 3, n2 = 3, n3 = 0, ierr = 0;
    // The table has room for 3 x 3 x 3 places, so the refusal comes from the record: its 17 words
    // are 9 leading words and two points of four.
    BXFDPT(1, 1, out, n1, n2, n3, table, coord, ierr);
    EXPECT_EQ(ierr, kDptBadCounts);
    EXPECT_TRUE(shown_has("ERROR IN S/R BXFDPT, STRESS POINT DEF. DOES NOT FIT."));
    std::vector<std::int32_t> small(8, 0);
    n1 = 2;
    n2 = 2;
    BXFDPT(2, 1, out, n1, n2, n3, small, coord, ierr);
    EXPECT_EQ(ierr, 0);  // 2 x 2 x 2 fits a table of 2 x 2 x 2
    std::vector<float> few(6, 0);
    n1 = 2;
    n2 = 2;
    BXFDPT(2, 1, out, n1, n2, n3, small, few, ierr);
    EXPECT_EQ(ierr, kDptBadCounts);  // room for two coordinate triples only
    std::vector<std::int32_t> codes(20, 0);
    std::int32_t ref = 1, n = 0;
    // Word 3 of the definition claims 50 codes, but three follow it and the array has 20 places.
    BXFRDC("RDSTRESS", ref, 0, codes, n, ierr);
    EXPECT_EQ(ierr, kRdcBadCount);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(shown_has("ERROR IN S/R BXFRDC, BAD NUMBER OF CODES:     50"));
}

TEST_F(ElementData, TetrahedronExtrapolationInvertsTheFourPointRule) {
    std::array<float, 16> e{};
    BXFSPC(0, 0, 0, 0, e);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(e[0]), 0x3FF6A99Cu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(e[1]), 0xBE9E377Bu);
    const double a = 0.5854102, b = 0.1381966;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double s = 0;
            // e is stored by columns, so k * 4 + i is row i, column k. The rule has a on its
            // diagonal and b elsewhere, and a diagonal product comes to 1.927051 x 0.5854102 - 3 x
            // 0.309017 x 0.1381966 = 1.
            for (int k = 0; k < 4; ++k) s += e[static_cast<std::size_t>(k * 4 + i)] * (k == j ? a : b);
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-6);
        }
    }
}

TEST_F(ElementData, ResultDefinitionsAndKeyedSearch) {
    ASSERT_GE(put("RDSTRESS", {6, 3, 3, 1, 2, 4}), 0);
    ASSERT_GE(put("RDSTRESS", {9, 5, 6, 1, 2, 3, 4, 5, 6}), 0);
    ASSERT_GE(put("GBARM", {5, 1, 0.5f, 0.1f, 0.2f}), 0);
    ASSERT_GE(put("GBARM", {5, 2, 0.7f, 0.1f, 0.2f}), 0);
    ASSERT_GE(to_input(), 0);
    std::vector<std::int32_t> codes(20, 0);
    std::int32_t ref = 5, n = 0, ierr = -9;
    BXFRDC("RDSTRESS", ref, 0, codes, n, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(codes[5], 6);
    // Reference 0 asks for the first definition, and ref comes back with its number, 3.
    ref = 0;
    BXFRDC("RDSTRESS", ref, 0, codes, n, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(ref, 3);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(codes[2], 4);
    BXFRDC("RVSTRESS", ref, 0, codes, n, ierr);
    EXPECT_EQ(ierr, -1);

    std::vector<femdb::Word32> rec(50);
    std::int32_t nw = 0, recno = -1;
    const std::vector<std::int32_t> key{2};
    BXFGIF("GBARM", nw, key, 1, rec, 50, recno, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(recno, 2);
    EXPECT_FLOAT_EQ(femdb::real_of(rec[2]), 0.7f);
    const std::vector<std::int32_t> none{9};
    // A key that matches no record gives 7306 and record number 0, while a group without records
    // gives 7309.
    BXFGIF("GBARM", nw, none, 1, rec, 50, recno, ierr);
    EXPECT_EQ(ierr, 7306);
    EXPECT_EQ(recno, 0);
    BXFGIF("GIORH", nw, none, 1, rec, 50, recno, ierr);
    EXPECT_EQ(ierr, 7309);
}

}  // namespace
