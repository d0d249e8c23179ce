// response/directories/tests/data_sets_test.cpp
//
// Data sets and the directory bracket: switching by number and by data-set name,
// restoring on every way out, the SUP records, the count by type, the data-set name
// list without the COMMON area, and the module's version texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "response/directories/data_sets.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/versions/version_registry.hpp"
#include "storage/kernel/directory_switch.hpp"
#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "services/utility/text_trim.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/settings/settings_tables.hpp"
#include "storage/tests/settings_fixture.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

using namespace storage;

// Directory 1 of the store with SUP and the settings tables; directories 2 and 3
// open beside it; the data sets COMMON (1), SHIP (2) and BARGE (3).
class DataSets : public storage_test::StoreTest {
protected:
    // The order matters: the tables are defined between DEDIDT and DEDCID, and directories 2 and 3
    // are opened before a SUP record names them. go(1) comes before RSCSUP because that call needs
    // the SUP table in the current directory and answers -1 where it is not found.
    void SetUp() override {
        StoreTest::SetUp();
        reset_settings_directory();
        reset_settings_access();
        std::int32_t st = 0;
        DEDIDT(st);
        DEDYDT(st);
        HXDADM(st);
        HXDCTB(st);
        RSDSUP(st);
        ASSERT_EQ(st, 0);
        DEDCID(st);
        std::int32_t dir = 1;
        HXSDIR("INSTALL", dir);
        for (std::int32_t d : {2, 3}) {
            std::string title = "data set " + std::to_string(d);
            title.resize(80, ' ');
            std::int32_t mxtab = 8, mxfld = 16, ms = 4096 * 16, ierr = 0;
            RQDIRO(21, d, JNEWRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr);
            ASSERT_EQ(ierr, 0);
        }
        go(1);
        RSCSUP("COMMON", 0, 0, "Directory 1 for Common Data", 0, 1, "31-OCT-2018", 0, st);
        ASSERT_EQ(st, 0);
        // The sixth argument is the directory of the data set: SHIP goes to 2 and BARGE to 3,
        // which is what RSBDIR and the SUP.DDS field give back later.
        RSCSUP("SHIP", -1, -1, "Body", -1, 2, "01-JAN-2020", 0, st);
        RSCSUP("BARGE", -1, -1, "Body", -1, 3, "01-JAN-2020", 0, st);
        ASSERT_EQ(st, 0);
    }
    void TearDown() override {
        reset_settings_directory();
        reset_settings_access();
        StoreTest::TearDown();
    }
    void go(std::int32_t d) {
        std::int32_t st = 0;
        RSCDIR(d, st);
        ASSERT_EQ(st, 0);
    }
    std::int32_t current() {
        // -1 is no directory of this fixture, so a lookup that writes nothing cannot pass for a
        // directory number.
        std::int32_t d = -1;
        RSGDIR(d);
        return d;
    }
};

}  // namespace

TEST_F(DataSets, BracketRestoresTheCallersDirectoryOnEveryWayOut) {
    go(2);
    {
        response::DirectoryBracket outer;
        EXPECT_EQ(outer.saved(), 2);
        EXPECT_EQ(outer.switch_to(1), 0);
        {
            response::DirectoryBracket inner;
            EXPECT_EQ(inner.saved(), 1);
            EXPECT_EQ(inner.switch_to(3), 0);
            EXPECT_EQ(current(), 3);
            // A second switch does not move the saved directory: inner still goes back to 1, where
            // it was built, and not to 3.
            EXPECT_EQ(inner.switch_to(2), 0);
        }
        EXPECT_EQ(current(), 1);
        // A failed switch leaves the directory where it was and is reported.
        EXPECT_EQ(outer.switch_to(9), kDirectoryNotOpen);
        EXPECT_TRUE(shown("DIRECTORY is NOT OPEN"));
        EXPECT_EQ(current(), 1);
    }
    EXPECT_EQ(current(), 2);
    {
        response::DirectoryBracket guard;
        guard.switch_to(3);
        // After an explicit restore the destructor must leave the directory alone. go(1) makes
        // this visible: a second restore at the end of the scope would bring 2 back.
        EXPECT_EQ(guard.restore(), 0);
        EXPECT_EQ(current(), 2);
        go(1);
    }
    EXPECT_EQ(current(), 1);  // restored once, explicitly
}

TEST_F(DataSets, DataSetsAreFoundByName) {
    struct Case {
        const char* name;
        std::int32_t status;
        std::int32_t directory;  // current after the call
    };
    const Case cases[] = {{"COMMON", 0, 1}, {"SHIP", 0, 2}, {"BARGE", 0, 3}, {"TUG", 1, 2}};
    for (const Case& c : cases) {
        // Starting each case from 2 shows that COMMON and BARGE really move the directory and that
        // TUG, which has no SUP record, leaves it at 2 with status 1. The -9 exposes a call that
        // sets no status.
        go(2);
        std::int32_t st = -9;
        RSBDIR(c.name, st);
        EXPECT_EQ(st, c.status) << c.name;
        EXPECT_EQ(current(), c.directory) << c.name;
    }
    // A data set whose directory is not open: the switch's status, caller restored.
    std::int32_t st = 0;
    go(1);
    // Directory 7 is recorded but not opened by SetUp, so the name is found and the switch then
    // fails. The search starts from 3 to see that the caller's directory is kept.
    RSCSUP("RAFT", -1, -1, "Body", -1, 7, "01-JAN-2020", 0, st);
    go(3);
    RSBDIR("RAFT", st);
    EXPECT_EQ(st, kDirectoryNotOpen);
    EXPECT_EQ(current(), 3);
}

TEST_F(DataSets, RecordsHoldTheirFieldsWithoutTrailingBlanks) {
    std::int32_t t = 0, nam = 0, txt = 0, dds = 0, typ = 0, k = 0, st = 0, pos = 0, rec = -1;
    RQFNAM("SUP.NAM", t, nam, k, st);
    RQFNAM("SUP.TXT", t, txt, k, st);
    RQFNAM("SUP.DDS", t, dds, k, st);
    RQFNAM("SUP.TYP", t, typ, k, st);
    // The key is looked up at its padded width: 4 letters and 12 blanks make 16 characters.
    RQFNDC(t, nam, std::string("SHIP") + std::string(12, ' '), pos, rec);
    ASSERT_GT(rec, 0);
    // The '?' filler proves that the read rewrites the tail: left in place it would give a trimmed
    // length of 72 instead of 4.
    std::string text(72, '?');
    std::int32_t n = 72;
    RQXC1(JGET, t, rec, txt, text, n);
    // Stored without its trailing blanks: what follows in the field is not text.
    EXPECT_EQ(text.substr(0, 4), "Body");
    EXPECT_EQ(services::trimmed_length(text), 4);
    std::int32_t d = 0, type = 0;
    RQXI1(JGET, t, rec, dds, d);
    RQXI1(JGET, t, rec, typ, type);
    EXPECT_EQ(d, 2);
    EXPECT_EQ(type, -1);
    // Outside the root directory the table is not found: the lookup's status.
    go(2);
    RSCSUP("TUG", -1, -1, "Body", -1, 4, "", 0, st);
    EXPECT_EQ(st, -1);
}

TEST_F(DataSets, CountByTypeMatchesTheLeadingCharacters) {
    // A small table with a text type field, as the transfer-function table has.
    constexpr FieldSchema kFields[] = {{"TRC.NAM", JCKEY, 0, 8, "Transfer function name (JCKEY)"},
                                       {"TRC.TYP", JCVAF, 0, 16, "Transfer function type (JCVAF)"}};
    // The table is defined, filled and counted with directory 2 current, since table lookups work
    // on the current directory.
    go(2);
    std::int32_t st = 0;
    DEDIDT(st);
    define_table({"TRC", "Transfer function table name is TRC", kFields}, st);
    ASSERT_EQ(st, 0);
    DEDCID(st);
    std::int32_t t = 0, nam = 0, typ = 0, k = 0;
    RQFNAM("TRC.NAM", t, nam, k, st);
    RQFNAM("TRC.TYP", t, typ, k, st);
    const std::pair<const char*, const char*> records[] = {
        {"A1", "RES-VAR"}, {"A2", "RES-VAR-GENERAL"}, {"A3", "RIGID-MOTION"}, {"A4", "RES-VARX"}};
    for (const auto& [name, type] : records) {
        std::int32_t rec = 0;
        RQRECN(t, rec, st);
        std::string n8 = padded_text(name, 8), t16 = padded_text(type, 16);
        std::int32_t c8 = 8, c16 = 16;
        RQXC1(JPUT, t, rec, nam, n8, c8);
        RQXC1(JPUT, t, rec, typ, t16, c16);
    }
    // The type is compared as a prefix, not as a whole word: RES-VAR matches A1, A2 and A4, RIGID
    // matches RIGID-MOTION, and an empty type matches the four records.
    const std::pair<const char*, std::int32_t> cases[] = {
        {"RES-VAR", 3}, {"RES-VAR-GENERAL", 1}, {"RIGID", 1}, {"", 4}, {"NONE", 0}};
    for (const auto& [type, count] : cases) {
        std::int32_t n = -1;
        RSNTYP("TRC.NAM", type, n);
        EXPECT_EQ(n, count) << type;
    }
    // An unknown key field counts as 0 records; starting at -1 tells that answer from an untouched
    // argument.
    std::int32_t n = -1;
    RSNTYP("XYZ.NAM", "", n);
    EXPECT_EQ(n, 0);
}

TEST_F(DataSets, BodyListLosesTheCommonAreaAndGainsPairs) {
    struct Case {
        std::int32_t multiple;
        std::int32_t capacity;
        std::vector<std::string> expected;
        std::int32_t overflow;
    };
    // Without COMMON three names become two. Setting 1 adds both ordered pairs, 2 + 2 = 4; a
    // capacity of 3 has room for one pair and reports overflow 1; settings 0 and 2 add no pairs.
    const Case cases[] = {
        {1, 10, {"SHIP", "BARGE", "SHIP-BARGE", "BARGE-SHIP"}, 0},
        {0, 10, {"SHIP", "BARGE"}, 0},
        {1, 3, {"SHIP", "BARGE", "SHIP-BARGE"}, 1},
        {2, 10, {"SHIP", "BARGE"}, 0},
    };
    std::int32_t st = 0;
    // The setting is created here once because HXCHIC in the loop changes an existing one.
    HXCRIC("MULTIPLE BODY", 0, " ", st);
    for (const Case& c : cases) {
        HXCHIC("MULTIPLE BODY", c.multiple);
        // The vector holds 10 names even for the capacity of 3, so the limit tested is the
        // argument and not the size of the vector.
        std::vector<std::string> names(10, std::string(72, ' '));
        names[0] = padded_text("COMMON", 72);
        names[1] = padded_text("SHIP", 72);
        names[2] = padded_text("BARGE", 72);
        std::int32_t n = 3, overflow = -1;
        RSRCOM(c.capacity, names, n, overflow);
        ASSERT_EQ(n, static_cast<std::int32_t>(c.expected.size())) << c.multiple << " " << c.capacity;
        for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(names[i], padded_text(c.expected[i], 72));
        EXPECT_EQ(overflow, c.overflow);
    }
    // Without a COMMON entry the count stays.
    std::vector<std::string> names = {padded_text("SHIP", 8), padded_text("BARGE", 8)};
    std::int32_t n = 2, overflow = 0;
    HXCHIC("MULTIPLE BODY", 0);
    RSRCOM(2, names, n, overflow);
    EXPECT_EQ(n, 2);
}

TEST_F(DataSets, VersionTextsOfTheModule) {
    VersionRecord r;
    versions::fill_version_record(VERSION_5, r);
    auto text = [](std::span<const char> t) { return std::string(services::trim_trailing(services::view_of(t))); };
    EXPECT_EQ(text(r.module_name), "KAVENTOR");
    EXPECT_EQ(text(r.subtitle), "Postprocessor for General Response Statistics");
    EXPECT_EQ(text(r.version), "D6.7-00");
    EXPECT_EQ(text(r.impl_update), "");
    EXPECT_EQ(text(r.further_text), "");
    EXPECT_EQ(text(r.version_date), "31-OCT-2018");
}
