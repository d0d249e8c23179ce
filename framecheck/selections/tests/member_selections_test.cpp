// framecheck/selections/tests/member_selections_test.cpp
//
// The member and joint walks against a plain reference on random models and sets,
// the selection text forms, the pinned behaviours of a failed lookup and of ALL, and
// the copy of a selection into a named set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <random>
#include <set>

#include "framecheck/selections/tests/selection_fixture.hpp"

namespace {

using selection_test::SelectionDatabase;

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

class MemberSelections : public SelectionDatabase {};

TEST_F(MemberSelections, WalksMatchAPlainReferenceOnRandomModels) {
    std::mt19937 rng(20261231);
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-";
    std::set<std::string> used;
    std::map<std::int32_t, std::string> name_of;
    std::vector<std::int32_t> storage_order, live;
    for (int i = 0; i < 60; ++i) {
        std::string name;
        do {
            name.clear();
            const int len = 1 + static_cast<int>(rng() % 8);
            for (int k = 0; k < len; ++k) name += alphabet[rng() % alphabet.size()];
        } while (!used.insert(upper(selection_test::SelectionDatabase::right8(name))).second);
        const std::int32_t key = (rng() % 5 == 0) ? -1 : static_cast<std::int32_t>(rng() % 50);
        const std::int32_t r = member(name, key);
        name_of[r] = right8(name);
        storage_order.push_back(r);
        if (key >= 0) live.push_back(r);
    }
    // ALL: every member with a non-negative index, in storage order; twice over.
    EXPECT_EQ(walk("     ALL"), live);
    EXPECT_EQ(walk("     All"), live);
    // CURRENT without a selection and without " DEFAULT": all members as well.
    EXPECT_EQ(walk(" CURRENT"), live);
    EXPECT_EQ(walk("        "), live);
    for (int trial = 0; trial < 8; ++trial) {
        SCOPED_TRACE(trial);
        std::set<std::int32_t> chosen;
        std::vector<std::int32_t> added;
        for (std::int32_t r : storage_order) {
            if (rng() % 3 == 0 && chosen.insert(r).second) added.push_back(r);
        }
        std::shuffle(added.begin(), added.end(), rng);
        const std::string set_name = "SET" + std::to_string(trial);
        set_of(set_name, "MEM.NAM", added);
        // By the set: every member of it (whatever its index), in upper-cased name order.
        std::vector<std::int32_t> expected(chosen.begin(), chosen.end());
        std::sort(expected.begin(), expected.end(),
                  [&](std::int32_t a, std::int32_t b) { return upper(name_of[a]) < upper(name_of[b]); });
        EXPECT_EQ(walk(right8(set_name)), expected);
        // The set is now the current selection: CURRENT walks it again.
        EXPECT_EQ(walk(" Current"), expected);
        // A single member, handed out once.
        const std::int32_t one = storage_order[rng() % storage_order.size()];
        EXPECT_EQ(walk(name_of[one]), std::vector<std::int32_t>{one});
    }
    // ALL clears the current selection.
    walk("     ALL");
    EXPECT_EQ(frame_selection_state().member.current_selection, 0);
}

TEST_F(MemberSelections, SelectionTextFormsAndFailedLookups) {
    const std::int32_t a = member("B20"), b = member("a10"), c = member("C5", -3);
    // The default set is the current selection when none is chosen.
    const std::int32_t def = set_of("DEFAULT", "MEM.NAM", {a, c});
    (void)def;
    EXPECT_EQ(walk("        "), (std::vector<std::int32_t>{c, a}));
    frame_selection_state().member.current_selection = 0;
    // A name that is both a member and a set: the member.
    set_of("B20", "MEM.NAM", {b, c});
    EXPECT_EQ(walk("     B20"), std::vector<std::int32_t>{a});
    // "current" in lower case is a name, and a mistyped name leaves the selection
    // undefined until the next selection.
    forget_shown();
    EXPECT_EQ(walk(" current"), std::vector<std::int32_t>{-1});
    EXPECT_TRUE(shown("Member  current does not exist."));
    EXPECT_EQ(frame_selection_state().member.current_selection, -1);
    forget_shown();
    EXPECT_EQ(walk(" CURRENT"), std::vector<std::int32_t>{-1});
    EXPECT_TRUE(shown("A Selection of Members is not defined."));
    // A walk step with an undefined selection reports it as well.
    frame_selection_state().member.set_mode = true;
    forget_shown();
    std::int32_t r = 0;
    QVMSNX(r);
    EXPECT_EQ(r, -1);
    EXPECT_TRUE(shown("A Selection of Members is not defined."));
    // ALL makes the selection defined again.
    EXPECT_EQ(walk("     ALL"), (std::vector<std::int32_t>{a, b}));
    EXPECT_EQ(walk(" CURRENT"), (std::vector<std::int32_t>{c, a}));
}

TEST_F(MemberSelections, AnOpenWalkIsClosedByTheNextOpening) {
    const std::int32_t a = member("1"), b = member("2");
    set_of("S", "MEM.NAM", {a, b});
    std::int32_t first = 0, r = 0;
    QVMSBG("       S", first);
    QVMSNX(r);
    EXPECT_EQ(r, a);
    // Left open: the next opening starts the walk afresh.
    forget_shown();
    EXPECT_EQ(walk("       S"), (std::vector<std::int32_t>{a, b}));
    EXPECT_FALSE(shown("OPENED"));
}

TEST_F(MemberSelections, CopyIntoANamedSet) {
    const std::int32_t a = member("3"), b = member("1", -1), c = member("2");
    // ALL into a new set: the members with a non-negative index.
    std::int32_t status = 9;
    QVMSNM("     ALL", "    RUN1", status);
    EXPECT_EQ(status, 0);
    std::int32_t run1 = -1, found = 0;
    DMFNAM("    RUN1", table_of("MEM.NAM"), run1, found);
    ASSERT_EQ(found, -1);
    std::vector<std::int32_t> held = members_of(run1, "MEM.NAM");
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<std::int32_t>{a, c}));
    // A set into another (existing) set replaces what it held.
    set_of("PAIR", "MEM.NAM", {b, c});
    QVMSNM("    PAIR", "    RUN1", status);
    EXPECT_EQ(status, 0);
    held = members_of(run1, "MEM.NAM");
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<std::int32_t>{b, c}));
    // The current selection's own set: nothing changes.
    walk("    RUN1");
    ASSERT_EQ(frame_selection_state().member.current_selection, run1);
    QVMSNM("        ", "    RUN1", status);
    EXPECT_EQ(status, 0);
    held = members_of(run1, "MEM.NAM");
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<std::int32_t>{b, c}));
    // The current selection into a new set.
    QVMSNM(" CURRENT", "    RUN2", status);
    EXPECT_EQ(status, 0);
    std::int32_t run2 = -1;
    DMFNAM("    RUN2", table_of("MEM.NAM"), run2, found);
    ASSERT_EQ(found, -1);
    held = members_of(run2, "MEM.NAM");
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<std::int32_t>{b, c}));
    // One member.
    QVMSNM("       3", "    RUN3", status);
    EXPECT_EQ(status, 0);
    std::int32_t run3 = -1;
    DMFNAM("    RUN3", table_of("MEM.NAM"), run3, found);
    EXPECT_EQ(members_of(run3, "MEM.NAM"), std::vector<std::int32_t>{a});
    // An unknown name: status -1 and the message.
    forget_shown();
    QVMSNM("   NOSET", "    RUN4", status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(shown("Member    NOSET does not exist."));
    // No selection defined: CURRENT cannot be copied.
    QVMSNM(" CURRENT", "    RUN5", status);
    EXPECT_EQ(status, -1);
}

TEST_F(MemberSelections, JointWalks) {
    const std::int32_t j1 = joint("20", 0, 0, 0), j2 = joint("10", 1, 0, 0), j3 = joint("30", 2, 0, 0, -1);
    EXPECT_EQ(joint_walk("     ALL"), (std::vector<std::int32_t>{j1, j2}));
    EXPECT_EQ(joint_walk("      10"), std::vector<std::int32_t>{j2});
    // CURRENT has no fall-back to all joints.
    frame_selection_state().joint.current_selection = 0;
    forget_shown();
    EXPECT_EQ(joint_walk(" CURRENT"), std::vector<std::int32_t>{-1});
    EXPECT_TRUE(shown("A Selection of Joints is not defined."));
    set_of("DEFAULT", "JNT.NAM", {j3, j1, j2});
    EXPECT_EQ(joint_walk(" CURRENT"), (std::vector<std::int32_t>{j2, j1, j3}));
    forget_shown();
    EXPECT_EQ(joint_walk("      99"), std::vector<std::int32_t>{-1});
    EXPECT_TRUE(shown("Joint       99 does not exist."));
}

TEST(NameKeys, UpperCaseWordsFirstCharacterMostSignificant) {
    const auto k = framecheck::name_key("  ab{CD1");
    EXPECT_EQ(k[0], (0x20 << 24) | (0x20 << 16) | ('A' << 8) | 'B');
    EXPECT_EQ(k[1], ('[' << 24) | ('C' << 16) | ('D' << 8) | '1');
}

}  // namespace
