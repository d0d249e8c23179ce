// storage/tests/variables_test.cpp
//
// The name catalogue and RQFNAM, dynamic arrays, sorting and a randomised check of
// the key index against a plain model.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/record_sort.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/schema.hpp"
#include "storage/tests/kernel_fixture.hpp"
#include "storage/variables/named_variables.hpp"

using namespace storage;
using storage_test::KernelTest;
using RC = RqRecordControl;
using FD = RqFieldDescriptor;

namespace {

// Exercises name lookup, dynamic arrays and key access through the storage calls, on a database
// that the fixture creates for each test. SetUp defines the catalogue and the VAR table, then MEM
// with a key, a plain field and three dynamic arrays, and last has DEDCID enter the names. That
// order matters: DEDYDT clears the table of dynamic kinds, and DEDCID reads it along with the
// descriptors. The tests compare record counts, returned lengths and messages with expected
// values. The random index test runs on the plain kernel fixture against a std::map.
class Catalogue : public KernelTest {
protected:
    void SetUp() override {
        KernelTest::SetUp();
        init(64);
        create_database(21, "v.MOD", 4096 * 512, 16, 64);
        std::int32_t ierr = 0;
        DEDIDT(ierr);
        DEDYDT(ierr);
        std::int32_t none = JNONE, iktab = 0;
        RQTAB(mem_, "MEM", JINIT, "Member table name is MEM");
        RQFLD(nam_, "MEM.NAM", JCKEY, iktab, 1000, JNONE, 8, "Member external name (JCKEY)");
        RQFLD(typ_, "MEM.TYP", JIVAR, none, JNONE, JNONE, JNONE, "Member type");
        RQFLDD(ra_, "MEM.RA", JRARD, "Real dynamic array");
        RQFLDD(ia_, "MEM.IA", JIARD, "Integer dynamic array");
        RQFLDD(ca_, "MEM.CA", JCARD, "Text dynamic array");
        DEDCID(ierr);
        EXPECT_EQ(ierr, 0);
        RQDIRU(21, 1, 0, " ", ierr);
        EXPECT_EQ(ierr, 0);
    }
    std::int32_t mem_ = 0, nam_ = 0, typ_ = 0, ra_ = 0, ia_ = 0, ca_ = 0;
};

}  // namespace

// A table answers with field -1 and kind 0, a plain field with kind -1 and a dynamic field with
// its kind; these are the numbers DEDCID stores in ID.TBL.
TEST_F(Catalogue, NamesResolveToTheirIds) {
    std::int32_t t = 0, f = 0, k = 0, s = 0;
    RQFNAM("MEM", t, f, k, s);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(t, mem_);
    EXPECT_EQ(f, -1);
    EXPECT_EQ(k, 0);
    RQFNAM("MEM.TYP", t, f, k, s);
    EXPECT_EQ(t, mem_);
    EXPECT_EQ(f, typ_);
    EXPECT_EQ(k, -1);
    RQFNAM("MEM.IA", t, f, k, s);
    EXPECT_EQ(k, JIARD);
    // This name fills the 16 characters exactly, so it is compared whole and differs from MEM.NAM
    // padded with blanks.
    RQFNAM("MEM.NAM.ANYTHING", t, f, k, s);  // only 16 characters count
    EXPECT_EQ(s, -1);
    RQFNAM("MEM.NOPE", t, f, k, s);
    EXPECT_EQ(s, -1);
    std::int32_t before = rq_common().rca(catalogue_ids().table, RC::NOREC), ierr = 0;
    DEDCID(ierr);  // a second run adds nothing
    EXPECT_EQ(rq_common().rca(catalogue_ids().table, RC::NOREC), before);
    std::int32_t unit = 0, iddir = 0;
    std::string title(80, ' ');
    RQTABI(1, unit, iddir, title);
    EXPECT_EQ(unit, 21);
    EXPECT_EQ(title.substr(0, 14), "test directory");
    RQTABI(5, unit, iddir, title);
    EXPECT_EQ(unit, 0);
    std::int32_t iarec = RQSCAN("MEM.NAM", 0, {}, "NOSUCH", ierr);
    EXPECT_EQ(iarec, -1);
    EXPECT_EQ(ierr, 1);
    iarec = RQSCAN("XXX.NAM", 0, {}, "A", ierr);
    EXPECT_EQ(ierr, 2);
}

// One array is taken through its whole life: read while empty, refused a put that does not start
// at 1, appended twice, read and overwritten across a block border, replaced with nothing and
// deleted with its record. Position i first holds the value i, so a slice shows by its values
// where it came from.
TEST_F(Catalogue, NumericDynamicArraysInBlocks) {
    std::int32_t rec = 0, ierr = 0;
    DEVFND(mem_, rec, ierr);
    ASSERT_EQ(ierr, 0);
    std::vector<float> v(12000);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>(i + 1);
    std::int32_t n = 0;
    DEDYAR(JGET, mem_, rec, ra_, 1, n, v);
    EXPECT_EQ(n, 0);
    n = 3;
    DEDYAR(JPUT, mem_, rec, ra_, 2, n, v);
    EXPECT_TRUE(said("ERROR: JPUT, Creating a new record with wrong IPOS"));
    n = 12000;
    DEDYAR(JAPP, mem_, rec, ra_, 1, n, v);
    std::int32_t var_table = 0, f = 0, k = 0, s = 0;
    RQFNAM("VAR", var_table, f, k, s);
    EXPECT_EQ(rq_common().rca(var_table, RC::NOREC), 3);  // 5000, 5000, 2000
    std::vector<float> tail(10, 99.0f);
    n = 10;
    // An append opens a block of its own and does not fill up the last one, which holds 2000
    // values; hence a fourth VAR record for ten values.
    DEDYAR(JAPP, mem_, rec, ra_, 1, n, tail);
    EXPECT_EQ(rq_common().rca(var_table, RC::NOREC), 4);
    std::vector<float> got(4);
    n = 4;
    // Positions 4999 and 5000 end the first block, 5001 and 5002 open the second, so this read
    // joins two partial copies.
    DEDYAR(JGET, mem_, rec, ra_, 4999, n, got);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(got, (std::vector<float>{4999, 5000, 5001, 5002}));
    std::vector<float> put = {-1, -2, -3};
    n = 3;
    // The put changes two elements of the first block and one of the second; 5002 must come back
    // untouched although its block is rewritten.
    DEDYAR(JPUT, mem_, rec, ra_, 4999, n, put);
    n = 4;
    DEDYAR(JGET, mem_, rec, ra_, 4999, n, got);
    EXPECT_EQ(got, (std::vector<float>{-1, -2, -3, 5002}));
    lines_.clear();
    n = 3;
    DEDYAR(JPUT, mem_, rec, ra_, 12009, n, put);
    EXPECT_TRUE(said("ERROR: JPUT, Storing beyond the allocated area"));
    std::vector<float> all(13000);
    n = 5;
    DEDYAR(JGET, mem_, rec, ra_, 0, n, all);
    EXPECT_EQ(n, 12010);
    EXPECT_EQ(all[12009], 99.0f);
    lines_.clear();
    n = 12010;
    // From position 3 there are 12008 elements left, fewer than the 12010 asked for, and the read
    // ends in the message instead of a shorter count.
    DEDYAR(JGET, mem_, rec, ra_, 3, n, all);
    EXPECT_TRUE(said("ERROR: REQUESTED LENGTH OF DATA IS TOO BIG"));
    std::int32_t la, lu, sa, su;
    DEVLKP(mem_, rec, ra_, la, lu, sa, su);
    EXPECT_EQ(la, 12010);
    DEVLKP(mem_, rec, ia_, la, lu, sa, su);
    EXPECT_EQ(la, 0);
    EXPECT_EQ(lu, -1);
    std::vector<std::int32_t> ints = {1, 2, 3, 4, 5, 6, 7};
    n = 7;
    DEDYIA(JAPP, mem_, rec, ia_, 1, n, ints);
    DEVLKP(mem_, rec, ia_, la, lu, sa, su);
    EXPECT_EQ(la, 7);
    EXPECT_EQ(lu, 7);
    lines_.clear();
    DEDYIA(JGET, mem_, rec, ra_, 1, n, ints);
    EXPECT_TRUE(said("ERROR: DEDYIA can only access integer fields"));
    n = 0;
    DEDYAR(5, mem_, rec, ra_, 1, n, v);  // replace with nothing: empty
    DEVLKP(mem_, rec, ra_, la, lu, sa, su);
    EXPECT_EQ(lu, -1);
    DEDELV(mem_, rec);
    EXPECT_EQ(rq_common().rca(var_table, RC::NOREC), 0);
    EXPECT_EQ(rq_common().rca(mem_, RC::NOREC), 0);
}

// Records with dynamic arrays deleted together: their arrays go with them (the VAR
// table keeps only the arrays of the others), the others keep theirs whole, and the
// key index finds every record left and none of those gone.
// The blank-padded name of the test's member number i: M100, M101, ...
static std::string member_name(int i) {
    // Eight characters match the declared length of MEM.NAM, so i = 5 gives M105 and four blanks.
    std::string name(8, ' ');
    const std::string number = std::to_string(100 + i);
    name[0] = 'M';
    name.replace(1, number.size(), number);
    return name;
}

// Twelve records are made, the six at even indexes are deleted in one call and the others are read
// back. With three VAR records each, the table goes from 36 to 18. Record i holds 6000 + i reals
// of value i, so mixed-up chains would show in the length as well as in the values.
TEST_F(Catalogue, RecordsDeletedTogetherTakeTheirDynamicArraysWithThem) {
    std::vector<std::int32_t> recs;
    for (std::int32_t i = 0; i < 12; ++i) {
        std::int32_t rec = 0, ierr = 0;
        DEVFND(mem_, rec, ierr);
        ASSERT_EQ(ierr, 0);
        std::string name = member_name(static_cast<int>(i));
        std::int32_t nc = 8;
        RQXC1(JPUT, mem_, rec, nam_, name, nc);
        std::vector<float> v(static_cast<std::size_t>(6000 + i), static_cast<float>(i));
        std::int32_t n = static_cast<std::int32_t>(v.size());
        DEDYAR(JAPP, mem_, rec, ra_, 1, n, v);
        std::vector<std::int32_t> ints(3, i);
        n = 3;
        DEDYIA(JAPP, mem_, rec, ia_, 1, n, ints);
        recs.push_back(rec);
    }
    std::int32_t var_table = 0, f = 0, k = 0, s = 0;
    RQFNAM("VAR", var_table, f, k, s);
    const std::int32_t var_before = rq_common().rca(var_table, RC::NOREC);
    std::vector<std::int32_t> doomed;
    for (std::size_t i = 0; i < recs.size(); i += 2) doomed.push_back(recs[i]);
    storage::delete_variable_records(mem_, doomed);
    EXPECT_EQ(rq_common().rca(mem_, RC::NOREC), 6);
    // Each record held two VAR blocks of reals (5000 + the rest) and one of integers.
    EXPECT_EQ(rq_common().rca(var_table, RC::NOREC), var_before / 2);
    for (std::size_t i = 0; i < recs.size(); ++i) {
        std::string name = member_name(static_cast<int>(i));
        std::int32_t pos = 0, rec = 0;
        RQFNDC(mem_, nam_, name, pos, rec);
        if (i % 2 == 0) {
            EXPECT_LT(rec, 0) << name;
            continue;
        }
        ASSERT_EQ(rec, recs[i]) << name;
        std::vector<float> got(7000);
        // Position 0 returns the stored count in n. The second read asks for exactly that many,
        // and its last element sits at index 5999 + i, which is 6010 for i = 11.
        std::int32_t n = 0;
        DEDYAR(JGET, mem_, rec, ra_, 0, n, got);
        EXPECT_EQ(n, static_cast<std::int32_t>(6000 + i));
        n = static_cast<std::int32_t>(6000 + i);
        DEDYAR(JGET, mem_, rec, ra_, 1, n, got);
        EXPECT_EQ(got[static_cast<std::size_t>(5999 + i)], static_cast<float>(i));
    }
}

// Each text gets a VAR record with the length it was appended with, 8 here. The entry length of
// the caller's array is checked against it later: a shorter one is refused on a get, a longer one
// on a put.
TEST_F(Catalogue, TextDynamicArraysKeepTheirEntryLengths) {
    std::int32_t rec = 0, ierr = 0;
    DEVFND(mem_, rec, ierr);
    std::string eight = "ABCDEFGHIJKLMNOP";
    std::int32_t n = 2;
    DEDYAC(JAPP, mem_, rec, ca_, 1, n, TextArray{eight, 8});
    std::string four(8, ' ');
    n = 2;
    DEDYAC(JGET, mem_, rec, ca_, 1, n, TextArray{four, 4});
    EXPECT_TRUE(said("ERROR: JGET, An entry in the array is too short"));
    std::string twelve(24, '.');
    // The entries are 12 wide but 8 characters are stored, so the last four of each keep the dots
    // they had before the call.
    n = 2;
    DEDYAC(JGET, mem_, rec, ca_, 1, n, TextArray{twelve, 12});
    EXPECT_EQ(twelve, "ABCDEFGH....IJKLMNOP....");
    EXPECT_EQ(n, 2);
    lines_.clear();
    n = 1;
    DEDYAC(JPUT, mem_, rec, ca_, 1, n, TextArray{twelve, 12});
    EXPECT_TRUE(said("ERROR: JPUT, An entry in the array has wrong length"));
    n = 5;
    DEDYAC(JGET, mem_, rec, ca_, 2, n, TextArray{twelve, 12});
    EXPECT_EQ(n, 1);  // cut to the entries there are
}

TEST_F(Catalogue, CachedHandlesFollowTheOpenDatabase) {
    std::int32_t t1 = 0, f = 0, k = 0, s = 0;
    RQFNAM("MEM.TYP", t1, f, k, s);
    ASSERT_EQ(s, 0);
    // A second directory without a catalogue: the same names are not found there.
    std::string title(80, ' ');
    std::int32_t mxtab = 4, mxfld = 8, ms = 4096 * 4, ierr = 0;
    // The new directory becomes the current one and name lookup follows it. RQDIRM then goes back
    // to the first, where the same name must resolve again.
    RQDIRO(0, 7, JNEWRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr);
    RQFNAM("MEM.TYP", t1, f, k, s);
    EXPECT_EQ(s, -1);
    RQDIRM(21, 1, ierr);
    RQFNAM("MEM.TYP", t1, f, k, s);
    EXPECT_EQ(s, 0);
}

TEST_F(Catalogue, SortingABulkLoad) {
    std::int32_t none = JNONE, iktab = 0, t = 0, key = 0, ierr = 0;
    RQTAB(t, "BULK", JINIT, "bulk");
    RQFLD(key, "BULK.K", JIKEY, iktab, 16, JNONE, JNONE, "key");
    (void)none;
    RQSORT(t, key, JNONE, JSTOFF);
    std::vector<std::int32_t> keys;
    // The fixed seed gives the same 500 keys in every run, drawn from -500 to 499 with room for
    // duplicates; that is why keys are compared below and not record numbers.
    std::mt19937 rng(7);
    for (int i = 0; i < 500; ++i) {
        std::int32_t a = 0;
        RQRECN(t, a, ierr);
        std::int32_t v = static_cast<std::int32_t>(rng() % 1000) - 500;
        RQXI1(JPUT, t, a, key, v);
        keys.push_back(v);
    }
    RQSORT(t, key, JNONE, JSTON);
    std::sort(keys.begin(), keys.end());
    for (int i = 1; i <= 500; ++i) {
        std::int32_t a = 0, v = 0;
        RQADIX(t, key, JNONE, i, a);
        RQXI1(JGET, t, a, key, v);
        ASSERT_EQ(v, keys[static_cast<std::size_t>(i - 1)]);
    }
    std::int32_t pos = 0, a = 0;
    RQFNDI(t, key, keys[250], pos, a);
    EXPECT_NE(a, -1);
}

// Out of ten draws about five add a record, three change a key and two delete, and the model takes
// the same step. Keys come from 0 to 199, so many records end up with equal keys, and each of them
// must still have its own entry in the index.
TEST_F(KernelTest, KeyIndexStaysExactUnderRandomChanges) {
    init(12);  // frames are reused all the time
    create_database(21, "r.MOD", 4096 * 256, 4, 8);
    std::int32_t t = 0, key = 0, iktab = 0;
    RQTAB(t, "RND", JINIT, "random");
    RQFLD(key, "RND.K", JIKEY, iktab, 4, JNONE, JNONE, "key");
    std::mt19937 rng(12345);
    std::map<std::int32_t, std::int32_t> model;  // record -> key
    for (int step = 0; step < 3000; ++step) {
        int op = static_cast<int>(rng() % 10);
        // With fewer than three records a step becomes an insert, which keeps the model from being
        // empty when the other branches take a remainder by its size.
        if (op < 5 || model.size() < 3) {
            std::int32_t a = 0, ierr = 0;
            RQRECN(t, a, ierr);
            ASSERT_EQ(ierr, 0);
            std::int32_t v = static_cast<std::int32_t>(rng() % 200);
            RQXI1(JPUT, t, a, key, v);
            model[a] = v;
        } else if (op < 8) {
            auto it = std::next(model.begin(), static_cast<long>(rng() % model.size()));
            std::int32_t v = static_cast<std::int32_t>(rng() % 200);
            RQXI1(JPUT, t, it->first, key, v);
            it->second = v;
        } else {
            auto it = std::next(model.begin(), static_cast<long>(rng() % model.size()));
            RQRECD(t, it->first);
            model.erase(it);
        }
    }
    std::int32_t n = 0;
    RQNREC(t, n);
    ASSERT_EQ(n, static_cast<std::int32_t>(model.size()));
    // Equal keys leave the order of their records open, so keys are compared as a sequence and
    // records are counted apart: one record missing and another of the same key listed twice would
    // leave the sequence unchanged.
    std::vector<std::int32_t> expected;
    for (auto [a, v] : model) expected.push_back(v);
    std::sort(expected.begin(), expected.end());
    std::vector<std::int32_t> seen;
    std::map<std::int32_t, int> in_index;
    for (std::int32_t i = 1; i <= n; ++i) {
        std::int32_t a = 0, v = 0;
        RQADIX(t, key, JNONE, i, a);
        RQXI1(JGET, t, a, key, v);
        seen.push_back(v);
        in_index[a] += 1;
    }
    EXPECT_EQ(seen, expected);
    for (auto [a, v] : model) EXPECT_EQ(in_index[a], 1);
    // Everything survives closing and opening under a small work area.
    std::int32_t ierr = 0;
    RQDBFS(0, 0, ierr);
    init(8);
    reopen_database(21, "r.MOD");
    for (auto [a, v] : model) {
        std::int32_t got = 0;
        RQXI1(JGET, t, a, key, got);
        ASSERT_EQ(got, v);
    }
}

// A table defined after the catalogue was first used: registering it again makes its
// dynamic fields known, so its new records get their empty descriptors.
TEST_F(Catalogue, TableRegisteredLaterGetsItsDynamicFieldsInitialised) {
    std::int32_t rec = 0, ierr = 0;
    DEVFND(mem_, rec, ierr);  // the field lookup of the catalogue is now in use
    ASSERT_EQ(ierr, 0);
    std::int32_t later = 0, arr = 0;
    RQTAB(later, "LATE", JINIT, "Table defined later");
    RQFLDD(arr, "LATE.RA", JRARD, "Real dynamic array");
    DEDCID(ierr);
    ASSERT_EQ(ierr, 0);
    std::int32_t first = -1;
    DEIDFT(later, first);
    EXPECT_NE(first, -1);
    std::int32_t late_rec = 0;
    DEVFND(later, late_rec, ierr);
    ASSERT_EQ(ierr, 0);
    std::vector<float> v = {1.5f, 2.5f};
    std::int32_t n = 2;
    // Without an empty descriptor in the new record, begin_slice would not find the real kind
    // there and would refuse the append.
    DEDYAR(JAPP, later, late_rec, arr, 1, n, v);
    std::vector<float> got(2);
    n = 0;
    DEDYAR(JGET, later, late_rec, arr, 1, n, got);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(got, v);
}
