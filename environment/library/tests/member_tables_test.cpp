// environment/library/tests/member_tables_test.cpp
//
// The default position records of a new superelement directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "environment/library/member_tables.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/records.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/settings/settings_tables.hpp"
#include "storage/tests/settings_fixture.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

using namespace storage;

class DefaultPositions : public storage_test::StoreTest {
protected:
    // The store comes first, then the table definitions, then DEDCID, and the settings last. The
    // default curve and safety factor must exist before a test calls QVDPOS, which copies them
    // into the second record.
    void SetUp() override {
        StoreTest::SetUp();
        reset_settings_directory();
        reset_settings_access();
        std::int32_t st = 0;
        DEDIDT(st);
        DEDYDT(st);
        HXDADM(st);
        HXDCTB(st);
        for (auto define : {QVMATT, QVJNTT, QVPOST}) {
            define(st);
            // A fatal failure in SetUp keeps the test body from running, so no test works on a
            // half-defined directory.
            ASSERT_EQ(st, 0);
        }
        DEDCID(st);
        std::int32_t dir = 1;
        HXSDIR("INSTALL", dir);
        HXCRTC("DEFAULT SN CURVE", "ZRVC-I", "     ", st);
        HXCRRC("DEFAULT FATIGUE SF", 1.0f, "     ", st);
    }
    // Settings state is reset before the base class takes the store down, the reverse of the order
    // in SetUp.
    void TearDown() override {
        reset_settings_directory();
        reset_settings_access();
        StoreTest::TearDown();
    }
    // Returns the field number and, when a pointer is given, the table number too. The readers
    // below need both from this one lookup before they can address a record.
    std::int32_t id(const std::string& name, std::int32_t* table = nullptr) {
        std::int32_t t = 0, f = 0, k = 0, st = 0;
        RQFNAM(name, t, f, k, st);
        if (table) *table = t;
        return f;
    }
    std::vector<std::string> texts(std::int32_t record, const std::string& field, std::int32_t length) {
        std::int32_t t = 0;
        const std::int32_t f = id(field, &t);
        // There is room for four texts, the most that a default record holds. Only the n texts
        // reported by the read are cut out, so an unset field gives an empty vector.
        std::string buffer(static_cast<std::size_t>(4 * length), ' ');
        std::int32_t n = 0, ncent = length;
        RQXCA1(JGET, t, record, f, TextArray{buffer, length}, 4, n, ncent);
        std::vector<std::string> out;
        for (std::int32_t i = 0; i < n; ++i) out.push_back(buffer.substr(static_cast<std::size_t>(i * length), static_cast<std::size_t>(length)));
        return out;
    }
    std::vector<float> reals(std::int32_t record, const std::string& field) {
        std::int32_t t = 0;
        const std::int32_t f = id(field, &t);
        // Eight is more than any field read here holds, and the vector is then cut to the number
        // read. Comparing whole vectors therefore checks the length as well as the values.
        std::vector<float> v(8, -1.0f);
        std::int32_t n = 0;
        RQXRA1(JGET, t, record, f, v, 8, n);
        v.resize(static_cast<std::size_t>(n));
        return v;
    }
    std::vector<std::int32_t> addresses(std::int32_t record, const std::string& field) {
        std::int32_t t = 0;
        const std::int32_t f = id(field, &t);
        // The buffer starts at 0, so an address of -1 found by a test was really read from the
        // record.
        std::vector<std::int32_t> v(8, 0);
        std::int32_t n = 0;
        RQXIA1(JGET, t, record, f, v, 8, n);
        v.resize(static_cast<std::size_t>(n));
        return v;
    }
};

}  // namespace

TEST_F(DefaultPositions, TwoRecordsTheSecondWithTheDefaultCurveAndFactor) {
    std::int32_t st = -1;
    QVDPOS(st);
    EXPECT_EQ(st, 0);
    std::int32_t t = 0;
    // Only the table number is wanted here; the returned field number is ignored.
    id("POS.VAL", &t);
    std::int32_t n = 0;
    RQNREC(t, n);
    ASSERT_EQ(n, 2);
    std::int32_t first = JNOADR, second = JNOADR;
    // Starting from JNOADR the first call gives the first record. Copying that address into second
    // makes the next call continue from there.
    RQADAD(t, JALLNX, first);
    second = first;
    RQADAD(t, JALLNX, second);

    // The positions are fractions of the length: 0 at end 1, 0.5 at the midpoint and 1 at end 2.
    EXPECT_EQ(reals(first, "POS.VAL"), (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(texts(first, "POS.TXT", 16), (std::vector<std::string>{padded_text("End 1", 16),
                                                                     padded_text("Midpoint", 16),
                                                                     padded_text("End 2", 16)}));
    EXPECT_EQ(texts(first, "POS.COD", 4), (std::vector<std::string>{"E1  ", "PO  ", "E2  "}));
    // The first record carries no curve and no safety factor; these fields are unset rather than
    // filled with blanks or zeros.
    EXPECT_TRUE(texts(first, "POS.SNC", 16).empty());
    EXPECT_TRUE(reals(first, "POS.FSF").empty());

    // Each end appears twice, once for the chord side and once for the brace side. The order is
    // mirrored at the second end (C1, B1, B2, C2), and values, texts and codes must keep the same
    // order because they are matched by index.
    EXPECT_EQ(reals(second, "POS.VAL"), (std::vector<float>{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(texts(second, "POS.TXT", 16),
              (std::vector<std::string>{padded_text("CHORD-SIDE", 16), padded_text("BRACE-SIDE", 16),
                                        padded_text("BRACE-SIDE", 16), padded_text("CHORD-SIDE", 16)}));
    EXPECT_EQ(texts(second, "POS.COD", 4), (std::vector<std::string>{"C1  ", "B1  ", "B2  ", "C2  "}));
    // The default curve and the factor 1.0 from SetUp are repeated for each of the four positions,
    // while the SCF and FPD addresses are all -1.
    EXPECT_EQ(texts(second, "POS.SNC", 16), std::vector<std::string>(4, padded_text("ZRVC-I", 16)));
    EXPECT_EQ(addresses(second, "POS.SCF"), std::vector<std::int32_t>(4, -1));
    EXPECT_EQ(addresses(second, "POS.FPD"), std::vector<std::int32_t>(4, -1));
    EXPECT_EQ(reals(second, "POS.FSF"), std::vector<float>(4, 1.0f));

    // A later change of the default curve leaves the stored records alone.
    HXCHTC("DEFAULT SN CURVE", "NS-B");
    // The record holds a copy of the curve name taken when QVDPOS ran, not a link to the setting.
    EXPECT_EQ(texts(second, "POS.SNC", 16), std::vector<std::string>(4, padded_text("ZRVC-I", 16)));
    EXPECT_TRUE(shown_.empty());
}

// A second directory is opened and initialised without calling QVPOST, so the position table is
// not defined in it and QVDPOS returns -1.
TEST_F(DefaultPositions, WithoutThePositionTableNothingIsWritten) {
    std::string title(80, ' ');
    std::int32_t mxtab = 8, mxfld = 16, ms = 4096 * 16, ierr = 0;
    RQDIRO(21, 2, JNEWRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr);
    ASSERT_EQ(ierr, 0);
    std::int32_t st = 0;
    DEDIDT(st);
    DEDCID(st);
    QVDPOS(st);
    EXPECT_EQ(st, -1);
}
