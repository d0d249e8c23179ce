// storage/tests/sets_operations_test.cpp
//
// Set operations checked against std::set on random cases (also over reused record
// space, where creation order and address order differ), sorted walks with equal
// keys and extreme values, the slot rules and the name search.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "storage/kernel/field_access.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/kernel/schema.hpp"
#include "storage/sets/set_operations.hpp"
#include "storage/sets/set_tables.hpp"
#include "storage/tests/settings_fixture.hpp"
#include "storage/variables/named_variables.hpp"

using namespace storage;

namespace {

// Builds a store with two small record tables and drives the set routines over it, mirroring each
// random operation in a std::set and comparing the two. Helpers create objects and named sets and
// read a set back through the open, find, next, close walk, so most checks rest on that walk being
// right. In these tests DMREMO puts an object in and DMADDO takes it out, while DMDIFF unites and
// DMUNIO subtracts; go by the effect and not the name. The open-set slots and the captured
// messages are shared by all the steps of a test, so a set left open or a line shown earlier
// affects later checks.
class Sets : public storage_test::StoreTest {
protected:
    // The base set-up comes first because it creates the database that the tables are defined in.
    // The set tables and the two object tables are all defined between DEDIDT and DEDCID, and the
    // one status check at the end expects 0.
    void SetUp() override {
        StoreTest::SetUp();
        std::int32_t istat = 0;
        DEDIDT(istat);
        DEDYDT(istat);
        DMDEFT("INIT");
        DMDEFB("INIT");
        std::int32_t iktab = JNONE;
        RQTAB(objects_, "OBJ", JINIT, "objects");
        RQFLD(value_, "OBJ.VAL", JIVAR, iktab, JNONE, JNONE, JNONE, "value");
        RQTAB(other_, "OTH", JINIT, "other objects");
        // The variable is set to JNONE again so that nothing from the first table's field
        // definition can carry over into this one.
        iktab = JNONE;
        RQFLD(other_value_, "OTH.VAL", JIVAR, iktab, JNONE, JNONE, JNONE, "value");
        DEDCID(istat);
        EXPECT_EQ(istat, 0);
    }
    // Each call makes a new record, also for a value that is already stored, so equal values give
    // distinct objects.
    std::int32_t make_object(std::int32_t value) {
        std::int32_t a = 0, ierr = 0;
        RQRECN(objects_, a, ierr);
        EXPECT_EQ(ierr, 0);
        RQXI1(JPUT, objects_, a, value_, value);
        return a;
    }
    // DMCLEA makes the set record and hands back its address in s, which is why s starts at -1.
    // The name is padded to its eight characters before it is stored. The DMADDT entry lets the
    // set hold records of objects_; a second such call for the same set and type ends the run, so
    // tests must not repeat it.
    std::int32_t make_set(const std::string& name = "S") {
        std::int32_t s = -1;
        DMCLEA(s);
        EXPECT_NE(s, -1);
        std::string n = name;
        n.resize(8, ' ');
        std::int32_t nchar = 8;
        RQXC1(JPUT, dm_definitions().set_table, s, dm_definitions().setnam, n, nchar);
        DMADDT(s, 1, 0, objects_);
        return s;
    }
    // Returns the members in walk order, with repeats kept, so callers can check both order and
    // duplicates. The set must not be open already, and one slot must be free; it is given back at
    // the end.
    std::vector<std::int32_t> members(std::int32_t set) {
        std::vector<std::int32_t> out;
        DMOPEN(set);
        DMFIND(set, objects_);
        for (;;) {
            std::int32_t d = 0, d2 = 0, t = 0, o = 0;
            DMNEXT(set, d, d2, t, o);
            if (o == -1) break;
            out.push_back(o);
            // A walk that never reports its end would loop for ever; this guard leaves the loop
            // once more than 100000 members have come.
            if (out.size() > 100000) break;
        }
        DMCLOS(set);
        return out;
    }
    // The walk starts from JNOADR and gives JNOADR again after the last record, so one variable
    // serves as both start and end mark. The result is sorted by address and says nothing about
    // walk order.
    std::set<std::int32_t> live_objects() {
        std::set<std::int32_t> all;
        std::int32_t r = JNOADR;
        for (RQADAD(objects_, JALLNX, r); r != JNOADR; RQADAD(objects_, JALLNX, r)) all.insert(r);
        return all;
    }
    std::int32_t objects_ = 0, value_ = 0, other_ = 0, other_value_ = 0;
};

// The key routine of the sorts: the object's stored value.
void value_key(std::int32_t, std::int32_t, std::int32_t type, std::int32_t object, void* data, std::int32_t* key) {
    // The caller's data pointer carries the address of the field number, not the value itself, so
    // one routine can sort on any integer field.
    const auto field = *static_cast<std::int32_t*>(data);
    RQXI1(JGET, type, object, field, key[0]);
}

// Three sets and three std::set mirrors go through the same 900 steps. The seed is fixed, so a
// failing step number can be reproduced.
TEST_F(Sets, RandomOperationsMatchStdSetOverReusedRecordSpace) {
    std::mt19937 rng(2024);
    std::vector<std::int32_t> objs;
    for (std::int32_t i = 0; i < 300; ++i) objs.push_back(make_object(i));
    // Free a third of the records and create new ones in the released space, so that
    // the record walk no longer runs in ascending address order.
    std::shuffle(objs.begin(), objs.end(), rng);
    for (std::int32_t i = 0; i < 100; ++i) RQRECD(objects_, objs[static_cast<std::size_t>(i)]);
    objs.erase(objs.begin(), objs.begin() + 100);
    for (std::int32_t i = 0; i < 120; ++i) objs.push_back(make_object(1000 + i));
    const std::set<std::int32_t> all = live_objects();
    // 300 records less 100 deleted plus 120 new ones leaves 320.
    ASSERT_EQ(all.size(), 320u);
    {
        std::vector<std::int32_t> walk_order;
        std::int32_t r = JNOADR;
        for (RQADAD(objects_, JALLNX, r); r != JNOADR; RQADAD(objects_, JALLNX, r)) walk_order.push_back(r);
        // This guards the test itself: if the walk still ran in address order, the case with
        // reused space would not be exercised and the rest would prove less.
        ASSERT_FALSE(std::is_sorted(walk_order.begin(), walk_order.end())) << "no reuse happened";
    }

    std::vector<std::int32_t> sets;
    std::vector<std::set<std::int32_t>> ref;
    for (int i = 0; i < 3; ++i) {
        std::string name = "S";
        name += std::to_string(i);
        sets.push_back(make_set(name));
        ref.emplace_back();
    }
    auto pick_obj = [&] { return objs[rng() % objs.size()]; };
    for (int step = 0; step < 900; ++step) {
        const std::size_t a = rng() % 3, b = rng() % 3;
        const std::int32_t o = pick_obj();
        // The weights favour single changes: four draws in twelve add an object and three remove
        // one, so sets drift between the rarer operations on whole sets.
        switch (rng() % 12) {
            case 0: case 1: case 2: case 3:
                DMREMO(sets[a], 1, 0, objects_, o);  // adds
                ref[a].insert(o);
                break;
            case 4: case 5: case 6:
                DMADDO(sets[a], -1, 0, objects_, o);  // removes
                ref[a].erase(o);
                break;
            case 7:
                DMADDA(sets[a], 1, 0, objects_);
                ref[a] = all;
                break;
            case 8:
                // Clearing needs a second draw of one in three, so it comes about once in 36
                // steps, or some 25 times in 900. More frequent clearing would keep the sets
                // small.
                if (rng() % 3 == 0) {
                    DMREMT(sets[a], -1, 0, objects_);
                    ref[a].clear();
                }
                break;
            case 9: case 10:
                DMDIFF(sets[a], sets[b]);  // union
                ref[a].insert(ref[b].begin(), ref[b].end());
                break;
            case 11:
                DMUNIO(sets[a], sets[b]);  // difference
                // A set less itself is empty. The case stands apart because erasing from the
                // std::set that the loop is walking would invalidate its iterator.
                if (a == b) ref[a].clear();
                else for (auto x : ref[b]) ref[a].erase(x);
                break;
        }
        // Comparing at steps 0, 30 and so on to 870, and again at 899, gives 31 full checks, the
        // last one on the final state.
        if (step % 30 == 0 || step == 899) {
            for (std::size_t i = 0; i < 3; ++i) {
                const auto got = members(sets[i]);
                const std::set<std::int32_t> got_set(got.begin(), got.end());
                // The sizes are compared before the contents because a std::set would silently
                // swallow a member that the walk returned twice.
                ASSERT_EQ(got.size(), got_set.size()) << "a member came twice, step " << step;
                ASSERT_EQ(got_set, ref[i]) << "set " << i << " step " << step;
                std::int32_t comp = 0, count = 0;
                DMLOOK(sets[i], 1, 0, objects_, comp, count);
                // With comp 0 the count is the number of members; otherwise it is the number of
                // records left out. A set of all 320 records less two therefore reports 2, not
                // 318.
                if (comp == 0) EXPECT_EQ(count, static_cast<std::int32_t>(ref[i].size()));
                else EXPECT_EQ(count, static_cast<std::int32_t>(all.size() - ref[i].size()));
            }
        }
    }
    // The text is part of both slot messages, so this shows that no operation or walk in the 900
    // steps ran out of slots.
    EXPECT_FALSE(shown("TOO MANY"));
}

TEST_F(Sets, SortedWalksReturnEveryMemberAlsoWithEqualAndExtremeKeys) {
    // Twelve values with 5 and 3 three times each, both ends of the integer range and the two
    // values just above INT_MIN, where a sort that negates keys or keeps a sentinel would go
    // wrong.
    const std::vector<std::int32_t> values = {5, 3, 5, INT_MIN, -2147483646, 9, 3, 5, INT_MAX, -2147483647, 0, 3};
    std::int32_t s = make_set();
    std::map<std::int32_t, std::int32_t> value_of;
    for (std::int32_t v : values) {
        const std::int32_t o = make_object(v);
        value_of[o] = v;
        DMREMO(s, 1, 0, objects_, o);
    }
    for (std::int32_t ascending : {-1, 0}) {
        // The flag -1 asks for rising order and 0 for falling. The last argument reaches value_key
        // as its data pointer; value_ is a fixture member, so it outlives the walk.
        DMFILT(s, 1, 0, objects_, 1, ascending, 0, value_key, &value_);
        const auto got = members(s);
        ASSERT_EQ(got.size(), values.size()) << "ascending " << ascending;
        std::vector<std::int32_t> got_values;
        // Objects are turned into their values because the order among equal keys is left open;
        // comparing addresses would demand more than the sort promises.
        for (auto o : got) got_values.push_back(value_of[o]);
        std::vector<std::int32_t> expect = values;
        if (ascending) std::sort(expect.begin(), expect.end());
        else std::sort(expect.begin(), expect.end(), std::greater<>());
        EXPECT_EQ(got_values, expect) << "ascending " << ascending;
        // A change of membership releases the sort; the plain walk takes over.
        const std::int32_t extra = make_object(4);
        value_of[extra] = 4;
        // Adding the extra object and taking it out again leaves the same twelve members, so the
        // second pass of the loop can expect the same values.
        DMREMO(s, 1, 0, objects_, extra);
        DMADDO(s, 1, 0, objects_, extra);
        std::int32_t v = 0;
        RQXI1(JGET, dm_definitions().set_table, s, dm_definitions().dmstyp, v);
        EXPECT_EQ(v, 0);
    }
}

// A set filled with DMADDA is held as the whole table less its exceptions, so DMLOOK reports -1
// and a count of 0 while the walk still yields ten members.
TEST_F(Sets, ComplementModeListsOnlyTheExceptions) {
    std::vector<std::int32_t> objs;
    for (int i = 0; i < 10; ++i) objs.push_back(make_object(i));
    std::int32_t s = make_set();
    DMADDA(s, 1, 0, objects_);
    std::int32_t comp = 0, count = 0;
    DMLOOK(s, 1, 0, objects_, comp, count);
    EXPECT_EQ(comp, -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(members(s).size(), 10u);
    // Removing the last records of the table: the walk skips them all.
    DMADDO(s, 1, 0, objects_, objs[9]);
    DMADDO(s, 1, 0, objects_, objs[8]);
    DMLOOK(s, 1, 0, objects_, comp, count);
    EXPECT_EQ(count, 2);
    auto got = members(s);
    // No record was released here, so the walk follows creation order and the result can be
    // compared as a vector.
    EXPECT_EQ(got, std::vector<std::int32_t>(objs.begin(), objs.begin() + 8));
    // Putting an excepted object back removes its exception, so the count falls from 2 to 0
    // instead of rising.
    DMREMO(s, 1, 0, objects_, objs[9]);
    DMREMO(s, 1, 0, objects_, objs[8]);
    DMLOOK(s, 1, 0, objects_, comp, count);
    EXPECT_EQ(count, 0);
    DMREMT(s, 1, 0, objects_);
    EXPECT_TRUE(members(s).empty());
}

TEST_F(Sets, AddingTwiceAndRemovingANonMemberChangeNothing) {
    const std::int32_t o = make_object(1), p = make_object(2);
    std::int32_t s = make_set();
    DMREMO(s, 1, 0, objects_, o);
    // The second call finds the object already in the set, so the count below stays 1.
    DMREMO(s, 1, 0, objects_, o);
    DMADDO(s, 1, 0, objects_, p);
    std::int32_t comp = 0, count = 0;
    DMLOOK(s, 1, 0, objects_, comp, count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(members(s), std::vector<std::int32_t>{o});
}

TEST_F(Sets, SetWithoutEntryHoldsNothingAndChangesNothing) {
    const std::int32_t o = make_object(1);
    std::int32_t bare = -1;
    DMCLEA(bare);
    DMREMO(bare, 1, 0, objects_, o);
    // Both start at 5 so that the zeros below show that DMLOOK writes its results even for a set
    // without an entry.
    std::int32_t comp = 5, count = 5;
    DMLOOK(bare, 1, 0, objects_, comp, count);
    EXPECT_EQ(comp, 0);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(members(bare).empty());
    std::int32_t s = make_set();
    DMREMO(s, 1, 0, objects_, o);
    // The bare set stands on the right for a union and a difference, then on the left for a
    // difference; in each case s keeps its one member.
    DMDIFF(s, bare);
    DMUNIO(s, bare);
    DMUNIO(bare, s);
    EXPECT_EQ(members(s), std::vector<std::int32_t>{o});
    // A union into the bare set of a whole table gives it the entry.
    std::int32_t whole = make_set();
    DMADDA(whole, 1, 0, objects_);
    DMDIFF(bare, whole);
    // One object exists in the table, so the whole table is a single member.
    EXPECT_EQ(members(bare).size(), 1u);
}

// There are three slots, and b, a and c take them all. Captured lines are not cleared between
// steps, so each check looks for a text that no earlier step has shown.
TEST_F(Sets, SlotRules) {
    std::int32_t a = make_set(), b = make_set(), c = make_set(), d = make_set();
    std::int32_t dd = 0, d2 = 0, t = 0, o = 0;
    DMOPEN(b);
    DMNEXT(b, dd, d2, t, o);  // before any DMFIND
    EXPECT_EQ(o, -1);
    EXPECT_EQ(dd, -1);
    EXPECT_EQ(t, 0);
    DMOPEN(a);
    DMOPEN(c);
    DMCLOS(a);
    // One slot is free at this point, so the refusal comes from c being open already and not from
    // a lack of slots.
    DMOPEN(c);
    EXPECT_TRUE(shown("SET ALREADY OPENED"));
    DMOPEN(a);
    DMOPEN(d);
    EXPECT_TRUE(shown("TOO MANY OPENED SETS"));
    // The slots are all taken, yet -1 gets its own message, so the set number is judged before the
    // slots are counted.
    DMOPEN(-1);
    EXPECT_TRUE(shown("CANNOT OPEN NONE-SET"));
    DMNEXT(d, dd, d2, t, o);
    EXPECT_TRUE(shown("SET NOT OPEN"));
    EXPECT_EQ(o, -1);
    // With every slot taken, an operation that needs one does nothing.
    const std::int32_t obj = make_object(1);
    DMREMO(d, 1, 0, objects_, obj);
    // This wording differs from the OPENED text that DMOPEN gave above, so the earlier line cannot
    // satisfy the check.
    EXPECT_TRUE(shown("TOO MANY OPEN SETS"));
    DMCLOS(a);
    DMCLOS(b);
    DMCLOS(c);
    // The walk is possible again once the slots are given back, and the empty result shows that
    // the refused DMREMO left nothing behind.
    EXPECT_TRUE(members(d).empty());
}

// Two sets share the name PLATES but hold different tables, so the name alone cannot decide. The
// first one has its name and entry written by hand because make_set always enters objects_.
TEST_F(Sets, NameSearchFindsTheSetOfTheAskedType) {
    const std::int32_t other = other_;
    std::int32_t first = -1;
    DMCLEA(first);
    std::string n = "PLATES  ";
    std::int32_t nchar = 8;
    RQXC1(JPUT, dm_definitions().set_table, first, dm_definitions().setnam, n, nchar);
    DMADDT(first, 1, 0, other);
    std::int32_t second = make_set("PLATES");
    make_set("OTHERS");
    std::int32_t found = 0, set = 0;
    DMFNAM("PLATES", objects_, set, found);
    EXPECT_EQ(found, -1);
    EXPECT_EQ(set, second);
    DMFNAM("PLATES", other, set, found);
    EXPECT_EQ(set, first);
    // The name exists but no set of that name has type 99, so the search fails on the type alone.
    DMFNAM("PLATES", 99, set, found);
    EXPECT_EQ(found, 0);
    DMFNAM("NOTHERE", objects_, set, found);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(set, -1);
}

TEST_F(Sets, SecondTypeEntryEndsTheRun) {
    std::int32_t s = make_set();
    try {
        DMADDT(s, 1, 0, objects_);
        // Reached only when DMADDT returns; without it the test would pass silently if the stop
        // never came.
        ADD_FAILURE() << "no stop";
    } catch (const platform::ProgramStop& stop) {
        EXPECT_EQ(stop.exit_code(), 1);
    }
}

TEST_F(Sets, RestartRebindsTheTablesAndAnyModeFreesTheSlots) {
    // This must be a copy, as the next statement blanks the shared definitions; a reference would
    // compare them with themselves.
    const DmDefinitions before = dm_definitions();
    dm_definitions() = DmDefinitions{};
    DMDEFT("RESTART");
    DMDEFB("RESTART");
    const DmDefinitions& after = dm_definitions();
    EXPECT_EQ(after.set_table, before.set_table);
    EXPECT_EQ(after.dmutyp, before.dmutyp);
    EXPECT_EQ(after.dmntyp, before.dmntyp);
    EXPECT_EQ(after.node_table, before.node_table);
    EXPECT_EQ(after.d1baad, before.d1baad);
    EXPECT_EQ(after.setnam, before.setnam);
    // Creating a set here also shows that the rebound table and field numbers work, not just that
    // they compare equal.
    std::int32_t s = make_set();
    DMOPEN(s);
    // The mode is neither INIT nor RESTART. The set opened just before holds a slot, so the loop
    // below would fail if the slots were kept.
    DMDEFT("SOMETHING");
    for (const auto& slot : dm_slot_table().slots) EXPECT_EQ(slot.set, -1);
    EXPECT_EQ(dm_definitions().set_table, before.set_table);
}

}  // namespace
