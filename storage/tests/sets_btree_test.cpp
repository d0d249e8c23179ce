// storage/tests/sets_btree_test.cpp
//
// The B-tree engine on D1BTRE records, checked against std::set / std::multiset on
// random insertions and deletions, and its split and deletion edge cases.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <set>
#include <vector>

#include "storage/kernel/field_access.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/database_file.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/sets/set_operations.hpp"
#include "storage/sets/set_tables.hpp"
#include "storage/tests/settings_fixture.hpp"

using namespace storage;

namespace {

// The tests grow and shrink trees through the put and del helpers, then compare them with a
// reference container, with the structure check, or with node fields read directly from the
// records. A tree is known by the number of its root node, which stays the same when the root
// splits or shrinks back to a leaf. The result flags differ: an insertion reports 1, a deletion or
// search reports -1, and 0 means that nothing was done or found. A second fixture repeats the work
// in a database small enough to run out of room.
class BTree : public storage_test::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        DMDEFT("INIT");
        DMDEFB("INIT");
    }
    // Level 1 is a leaf; a root with nodes below it has level 2 or more.
    std::int32_t level(std::int32_t node) {
        std::int32_t v = 0;
        RQXI1(JGET, dm_definitions().node_table, node, dm_definitions().d1blev, v);
        return v;
    }
    std::int32_t count(std::int32_t node) {
        std::int32_t v = 0;
        RQXI1(JGET, dm_definitions().node_table, node, dm_definitions().d1bnum, v);
        return v;
    }
    // The number asked for counts words, not entries. In a sort tree an entry takes two words, key
    // and tie word, so three entries need n = 6.
    std::vector<std::int32_t> keys(std::int32_t node, std::int32_t n) {
        std::vector<std::int32_t> k(static_cast<std::size_t>(n));
        std::int32_t nval = 0;
        RQXIA1(JGET, dm_definitions().node_table, node, dm_definitions().d1baky, k, n, nval);
        return k;
    }
    // Reads all 22 slots of the node; only the first count(node) of them belong to entries.
    std::vector<std::int32_t> links(std::int32_t node) {
        std::vector<std::int32_t> a(22);
        std::int32_t nval = 0;
        RQXIA1(JGET, dm_definitions().node_table, node, dm_definitions().d1baad, a, 22, nval);
        return a;
    }
    // Every entry in order by successor search, passing back the tie word.
    std::vector<std::pair<std::int32_t, std::int32_t>> walk(std::int32_t root) {
        std::vector<std::pair<std::int32_t, std::int32_t>> out;
        std::int32_t key[1] = {0}, tie = 0, addr = 0, found = 0;
        d1b_first(root, key, tie, addr, found);
        while (found == -1) {
            out.emplace_back(key[0], addr);
            std::int32_t next[1] = {0};
            // The successor is sought from key and tie word together, so the tie word found by one
            // step must go into the next. The new key comes back in a separate array and is copied
            // afterwards.
            D1BNXT(root, key, tie, next, addr, found);
            key[0] = next[0];
        }
        return out;
    }
    static std::int32_t put(std::int32_t root, std::int32_t k, std::int32_t a) {
        std::int32_t key[1] = {k}, inserted = 0;
        D1BPUT(root, key, a, inserted);
        return inserted;
    }
    // The tie word matters only in trees that hold equal keys; the default of 0 serves the others.
    static std::int32_t del(std::int32_t root, std::int32_t k, std::int32_t tie = 0) {
        std::int32_t key[1] = {k}, deleted = 0;
        D1BDEL(root, key, tie, deleted);
        return deleted;
    }
};

TEST_F(BTree, MemberTreeMatchesStdSetOnRandomInsertsAndDeletes) {
    std::int32_t root = -1;
    D1BNEW(0, 1, root);
    ASSERT_NE(root, -1);
    std::mt19937 rng(7);
    // 6000 rounds over 6001 possible keys bring both repeated insertions and deletions of missing
    // keys, so the refusals are tested as well.
    std::uniform_int_distribution<std::int32_t> pick(-3000, 3000);
    std::set<std::int32_t> ref;
    for (int round = 0; round < 6000; ++round) {
        const std::int32_t k = pick(rng);
        // Two rounds in three insert on average, so the tree keeps growing while deletions are
        // mixed in.
        if (rng() % 3 != 0) {
            const bool fresh = ref.insert(k).second;
            EXPECT_EQ(put(root, k, 0), fresh ? 1 : 0);
        } else {
            const bool had = ref.erase(k) > 0;
            EXPECT_EQ(del(root, k), had ? -1 : 0);
        }
        // Checks rounds 0, 997, 1994 and so on up to 5982, so damage is noticed near the round
        // that caused it without walking the tree every time.
        if (round % 997 == 0) {
            const auto check = d1b_check(root);
            ASSERT_TRUE(check.sound) << "round " << round;
            ASSERT_EQ(check.entries, static_cast<std::int32_t>(ref.size()));
        }
    }
    const auto check = d1b_check(root);
    EXPECT_TRUE(check.sound);
    // Makes sure the load was large enough to put inner nodes above inner nodes; a lower tree
    // would leave those splits untested.
    EXPECT_GE(check.height, 3);
    std::vector<std::int32_t> got;
    for (auto& e : walk(root)) got.push_back(e.first);
    EXPECT_EQ(got, std::vector<std::int32_t>(ref.begin(), ref.end()));
    // -3001 and 3001 lie just outside the drawn range and must be missed; 0 and 17 may be in the
    // tree or not, as the reference set says.
    for (std::int32_t k : {-3001, 0, 17, 3001}) {
        std::int32_t key[1] = {k}, leaf = 0, pos = 0, found = 0;
        D1BFND(root, key, 0, leaf, pos, found);
        EXPECT_EQ(found == -1, ref.count(k) == 1) << k;
    }
    D1BKIL(root);
}

TEST_F(BTree, SortTreeKeepsEveryEqualKeyWithRisingTieWords) {
    std::int32_t root = -1;
    // A first argument of 1 makes a tree that accepts equal keys, where 0 makes one that refuses
    // them.
    D1BNEW(1, 1, root);
    std::mt19937 rng(11);
    std::multiset<std::pair<std::int32_t, std::int32_t>> ref;  // (key, address)
    for (std::int32_t a = 1; a <= 1500; ++a) {
        // Keys run from -20 to 19. 1500 entries over 40 keys give 37.5 on average, so at least one
        // key has more entries than the 22 a leaf holds.
        const std::int32_t k = static_cast<std::int32_t>(rng() % 40) - 20;
        // The addresses rise with each insertion (9, 17, 25 and so on), so they later show the
        // order in which equal keys went in.
        EXPECT_EQ(put(root, k, 8 * a + 1), 1);
        ref.emplace(k, 8 * a + 1);
    }
    // Delete some entries of equal keys by their tie words (the last of a key with 0).
    for (std::int32_t k = -20; k < 20; k += 3) {
        // The element before the upper bound of the largest possible address is the newest pair of
        // key k. It is looked up only after the tree has reported a deletion.
        if (del(root, k) == -1) ref.erase(std::prev(ref.upper_bound({k, INT32_MAX})));
    }
    const auto check = d1b_check(root);
    EXPECT_TRUE(check.sound);
    auto got = walk(root);
    // Must end the test on a mismatch, since the comparisons below rely on both sequences having
    // the same length.
    ASSERT_EQ(got.size(), ref.size());
    // Keys ascend; within a key the addresses come in insertion order (tie words).
    std::vector<std::int32_t> got_keys, ref_keys;
    for (auto& e : got) got_keys.push_back(e.first);
    for (auto& e : ref) ref_keys.push_back(e.first);
    EXPECT_EQ(got_keys, ref_keys);
    for (std::size_t i = 1; i < got.size(); ++i) {
        if (got[i].first == got[i - 1].first) {
            EXPECT_LT(got[i - 1].second, got[i].second);
        }
    }
}

TEST_F(BTree, ThreeEqualKeysGetTieWordsOneTwoThree) {
    std::int32_t root = -1;
    D1BNEW(1, 1, root);
    for (int i = 0; i < 3; ++i) put(root, 5, 10 + i);
    auto k = keys(root, 6);
    EXPECT_EQ(k, (std::vector<std::int32_t>{5, 1, 5, 2, 5, 3}));
    // A walk that passes 0 as tie word skips the remaining equal keys.
    std::int32_t key[1] = {5}, tie = 0, out[1] = {0}, addr = 0, found = 0;
    // Starting below the key finds the first 5 and sets the tie word to 1. Starting at 5 with tie
    // word 0 finds nothing, while walk(), which carries 1, 2 and 3 along, sees all three entries.
    key[0] = 4;
    D1BNXT(root, key, tie, out, addr, found);
    EXPECT_EQ(found, -1);
    EXPECT_EQ(tie, 1);
    tie = 0;
    key[0] = 5;
    D1BNXT(root, key, tie, out, addr, found);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(walk(root).size(), 3u);
}

TEST_F(BTree, RootLeafSplitsIntoTwoHalvesUnderAnInnerRoot) {
    std::int32_t root = -1;
    D1BNEW(0, 1, root);
    // The keys 10 to 220 fill the root leaf with its 22 entries, so the next insertion has to
    // split it.
    for (std::int32_t k = 1; k <= 22; ++k) put(root, 10 * k, 0);
    EXPECT_EQ(level(root), 1);
    EXPECT_EQ(count(root), 22);
    put(root, 5, 0);
    EXPECT_EQ(level(root), 2);
    ASSERT_EQ(count(root), 2);
    auto k = keys(root, 2);
    // The first separator is the low key and not 5, the smallest key present, so a new smallest
    // key never needs a change above its leaf.
    EXPECT_EQ(k[0], kD1bLowKey);
    // The halves are 10 to 110 and 120 to 220, eleven keys each, so 120 separates them and the new
    // key 5 goes to the left.
    EXPECT_EQ(k[1], 120);
    auto a = links(root);
    EXPECT_EQ(count(a[0]), 12);  // 11 and the new key
    EXPECT_EQ(count(a[1]), 11);
    EXPECT_EQ(keys(a[0], 1)[0], 5);
    EXPECT_TRUE(d1b_check(root).sound);
}

TEST_F(BTree, EmptiedInnerRootBecomesALeafAndTakesNewKeys) {
    std::int32_t root = -1;
    D1BNEW(0, 1, root);
    for (std::int32_t k = 1; k <= 600; ++k) put(root, k, 0);
    EXPECT_GE(level(root), 2);
    // Deleting from the largest key down empties the leaves from the right, until the tree is a
    // single empty node again.
    for (std::int32_t k = 600; k >= 1; --k) EXPECT_EQ(del(root, k), -1);
    EXPECT_EQ(count(root), 0);
    EXPECT_EQ(level(root), 1);
    EXPECT_EQ(d1b_check(root).nodes, 1);
    // 30 keys are more than one leaf holds, so the reused root must also split again.
    for (std::int32_t k = 1; k <= 30; ++k) EXPECT_EQ(put(root, k, 0), 1);
    EXPECT_TRUE(d1b_check(root).sound);
    EXPECT_EQ(walk(root).size(), 30u);
}

TEST_F(BTree, DeletingFirstEntryOfALaterLeafRewritesItsSeparator) {
    std::int32_t root = -1;
    D1BNEW(0, 1, root);
    // The 23rd key, 230, splits the full leaf; the right half then begins with 120.
    for (std::int32_t k = 1; k <= 23; ++k) put(root, 10 * k, 0);
    ASSERT_EQ(keys(root, 2)[1], 120);
    del(root, 120);
    // With 120 gone the right leaf begins with 130, and the separator in the root has to follow.
    EXPECT_EQ(keys(root, 2)[1], 130);
    del(root, 10);  // the leftmost leaf: nothing above it changes
    EXPECT_EQ(keys(root, 2)[0], kD1bLowKey);
    EXPECT_TRUE(d1b_check(root).sound);
}

TEST_F(BTree, EmptyTreeAndLastEntryHaveNoSuccessor) {
    std::int32_t root = -1;
    D1BNEW(0, 1, root);
    std::int32_t key[1] = {0}, tie = 0, out[1] = {0}, addr = 0, found = 0;
    D1BNXT(root, key, tie, out, addr, found);
    EXPECT_EQ(found, 0);
    put(root, 3, 0);
    key[0] = 3;
    D1BNXT(root, key, tie, out, addr, found);
    EXPECT_EQ(found, 0);
    // Deleting a key that is not there reports 0.
    EXPECT_EQ(del(root, 4), 0);
    std::int32_t nrec = 0;
    RQNREC(dm_definitions().node_table, nrec);
    // Even an empty tree owns one node record, its root; only killing the tree brings the count to
    // zero.
    EXPECT_EQ(nrec, 1);
    D1BKIL(root);
    RQNREC(dm_definitions().node_table, nrec);
    EXPECT_EQ(nrec, 0);
}

TEST_F(BTree, VersionTexts) {
    // The texts have fixed widths and start as blanks: a shorter value such as the five-letter
    // name is padded to 8, and the subname and the four-character text are expected to be all
    // blank.
    std::string name(8, ' '), sub(8, ' '), vers(8, ' '), t4(4, ' '), t5(4, ' '), date(11, ' ');
    VERSION_15(name, sub, vers, t4, t5, date);
    EXPECT_EQ(name, "LUMRA   ");
    EXPECT_EQ(vers, "1.2-03  ");
    EXPECT_EQ(sub, "        ");
    EXPECT_EQ(t4, "    ");
    // The build date as DD-MON-YYYY, the month upper-cased.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(date[0])) && std::isdigit(static_cast<unsigned char>(date[1])));
    EXPECT_EQ(date[2], '-');
    EXPECT_EQ(date[6], '-');
    for (int i = 3; i < 6; ++i) EXPECT_TRUE(std::isupper(static_cast<unsigned char>(date[i]))) << date;
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(date[10]))) << date;
}

}  // namespace

namespace {

// A directory too small for the tree: a split that finds no room reports failure.
class FullDirectory : public storage_test::StoreTest {
protected:
    // Replaces the store's database by one of two pages and starts an empty tree in it.
    void SetUp() override {
        storage_test::StoreTest::SetUp();
        std::int32_t ierr = 0;
        RQDBFS(0, 0, ierr);
        init(64, 4, 3);
        create_database(22, "small.MOD", 4096 * 2, 8, 40);
        // The definitions made by the base setup went with the replaced database, so they are made
        // again before a tree can be created.
        DMDEFT("INIT");
        DMDEFB("INIT");
        D1BNEW(0, 1, root);
        ASSERT_NE(root, -1);
    }
    std::int32_t root = -1;
};

TEST_F(FullDirectory, FailedSplitReportsFailureAndLeavesNoOrphan) {
    std::set<std::int32_t> ref;
    std::int32_t refused = 0;
    for (std::int32_t k = 1; k <= 20000 && refused < 3; ++k) {
        // 20011 is prime, so the keys for k from 1 to 20000 are all different: 7, 14, up to 20006
        // for k = 2858, then 2 for k = 2859. A refusal therefore means lack of room and never a
        // duplicate.
        std::int32_t key[1] = {k * 7 % 20011}, inserted = 0;
        D1BPUT(root, key, 0, inserted);
        if (inserted == 1) ref.insert(key[0]);
        else ++refused;
    }
    ASSERT_GT(refused, 0) << "the directory never filled up";
    const auto check = d1b_check(root);
    EXPECT_TRUE(check.sound);
    EXPECT_EQ(check.entries, static_cast<std::int32_t>(ref.size()));
    std::int32_t nrec = 0;
    RQNREC(dm_definitions().node_table, nrec);
    // This tree is the only one in the database, so a node record beyond those the check reaches
    // would be left over from a failed split.
    EXPECT_EQ(nrec, check.nodes);
    // What is in the tree can still be found and deleted.
    for (std::int32_t k : ref) {
        std::int32_t key[1] = {k}, tie = 0, deleted = 0;
        D1BDEL(root, key, tie, deleted);
        ASSERT_EQ(deleted, -1) << k;
    }
    EXPECT_EQ(d1b_check(root).entries, 0);
}

TEST_F(FullDirectory, RootSplitWithRoomForOneNodeLeavesTheTreeAsItWas) {
    // Fills the root leaf exactly, so that the next key forces a root split.
    for (std::int32_t k = 1; k <= 22; ++k) {
        std::int32_t key[1] = {k}, inserted = 0;
        D1BPUT(root, key, 0, inserted);
    }
    // Fill the directory with empty trees, then free room for exactly one node.
    std::vector<std::int32_t> fillers;
    for (;;) {
        std::int32_t t = -1;
        D1BNEW(0, 1, t);
        if (t == -1) break;
        fillers.push_back(t);
        // Ends the test if the directory never fills, instead of looping forever.
        ASSERT_LT(fillers.size(), 100000u);
    }
    // An empty tree is one node, so killing a filler frees room for one. A root split needs two,
    // because the root keeps its number as the inner node and both halves move into new nodes.
    D1BKIL(fillers.back());
    fillers.pop_back();
    std::int32_t nrec_before = 0, nrec = 0;
    RQNREC(dm_definitions().node_table, nrec_before);
    // The flag starts at a value that is neither result, so the 0 expected below must have been
    // written by the call.
    std::int32_t key[1] = {100}, inserted = -5;
    D1BPUT(root, key, 0, inserted);
    EXPECT_EQ(inserted, 0);
    RQNREC(dm_definitions().node_table, nrec);
    EXPECT_EQ(nrec, nrec_before);  // the left half made first was taken back
    auto check = d1b_check(root);
    EXPECT_TRUE(check.sound);
    EXPECT_EQ(check.entries, 22);
    EXPECT_EQ(check.height, 1);
    // With room for both halves the insertion goes through.
    D1BKIL(fillers.back());
    fillers.pop_back();
    // The same key is tried again; it succeeds as a new entry because the refused attempt left
    // nothing of it behind. The tree goes from 22 to 23 entries and from one level to two.
    D1BPUT(root, key, 0, inserted);
    EXPECT_EQ(inserted, 1);
    check = d1b_check(root);
    EXPECT_TRUE(check.sound);
    EXPECT_EQ(check.entries, 23);
    EXPECT_EQ(check.height, 2);
}

}  // namespace
