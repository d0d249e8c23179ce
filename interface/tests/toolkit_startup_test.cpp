// interface/tests/toolkit_startup_test.cpp
//
// Start-up of the toolkit and the array registry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "interface/tests/interface_test_support.hpp"
#include "services/environment/environment_store.hpp"

namespace {

using interface_test::ToolkitFixture;

// The toolkit numbers its slots from 1 and the registry array starts at 0. k must be at least 1,
// because 0 would become a huge unsigned index.
std::int32_t state_of(std::int32_t k) { return interface::array_registry().slots[static_cast<std::size_t>(k - 1)].state; }

class ToolkitStartup : public ToolkitFixture {};

TEST_F(ToolkitStartup, NcdaTenBecomesThirtyWithItsInternalSlots) {
    EXPECT_EQ(start_toolkit(10), 0);
    // last_ncda_ shows the number of arrays as the start left it. A request for 10 is raised to
    // 30, while 5 and 11 are kept as given in the next test.
    EXPECT_EQ(last_ncda_, 30);
    for (std::int32_t k = 1; k <= 99; ++k) {
        // Of the 30 slots, 7 to 10 belong to the toolkit and the other 26 are free. Slots 31 to 99
        // exist in the registry but are not opened.
        const std::int32_t expected = (k >= 7 && k <= 10) ? kSlotInternal : (k <= 30 ? kSlotFree : kSlotNotOpened);
        EXPECT_EQ(state_of(k), expected) << "slot " << k;
    }
    // Index 9 is slot 10, the last of the four internal ones.
    EXPECT_EQ(interface::array_registry().slots[9].owner, "BXFTOL");
    EXPECT_EQ(dhs_parameters().IW, kPrintUnit);
    EXPECT_EQ(dhs_parameters().IPSWAL, -1);
}

TEST_F(ToolkitStartup, ReservedSlotsDependOnTheNumberOfArrays) {
    struct Case {
        std::int32_t ncda;
        std::vector<std::int32_t> internal_toolkit;
        std::int32_t library_first, library_last;  // 0, 0 when none
    };
    // Below 50 arrays only slots 7 to 10 are reserved. From 50 on the toolkit takes 10 and 45 to
    // 50, and the library takes 11 to 44. With 60 arrays this leaves 1 to 9 and 51 to 60 free.
    const std::vector<Case> cases = {
        {11, {7, 8, 9, 10}, 0, 0},
        {49, {7, 8, 9, 10}, 0, 0},
        {50, {10, 45, 46, 47, 48, 49, 50}, 11, 44},
        {60, {10, 45, 46, 47, 48, 49, 50}, 11, 44},
        {5, {7, 8, 9, 10}, 0, 0},
    };
    for (const Case& c : cases) {
        // A second start in the same process changes nothing, so each case needs a reset before it
        // can start with its own number.
        interface::reset_toolkit();
        ASSERT_EQ(start_toolkit(c.ncda), 0) << c.ncda;
        EXPECT_EQ(last_ncda_, c.ncda);
        for (std::int32_t k = 1; k <= 99; ++k) {
            const auto& slot = interface::array_registry().slots[static_cast<std::size_t>(k - 1)];
            const bool toolkit = std::find(c.internal_toolkit.begin(), c.internal_toolkit.end(), k) != c.internal_toolkit.end();
            const bool library = k >= c.library_first && k <= c.library_last && c.library_first > 0;
            std::int32_t expected = k <= c.ncda ? kSlotFree : kSlotNotOpened;
            // The reservation goes before the number of arrays: with ncda 5, slots 7 to 10 lie
            // above the limit and are internal all the same.
            if (toolkit || library) expected = kSlotInternal;
            EXPECT_EQ(slot.state, expected) << "ncda " << c.ncda << " slot " << k;
            if (toolkit) {
                EXPECT_EQ(slot.owner, "BXFTOL");
            }
            if (library && !toolkit) {
                EXPECT_EQ(slot.owner, "VEBLAN");
            }
        }
    }
}

TEST_F(ToolkitStartup, TooManyMdFilesAreRefused) {
    // 100 units are one more than the limit of 99.
    std::vector<std::int32_t> units(100, 0);
    EXPECT_EQ(start_toolkit(10, units), -1);
    EXPECT_TRUE(shown_has("*****   TOO MANY MD-FILES SPECIFIED     *****"));
    EXPECT_TRUE(shown_has("*****      NMD=     100, MAX=    99     *****"));
    EXPECT_TRUE(shown_has("ERROR RETURN FROM BXFTOL, ERROR FLAG =     -1"));
    // A refused start takes over neither the units nor the slots, so the registry still looks as
    // it did before the call.
    EXPECT_EQ(interface::md_file_units().NMD, 0);
    EXPECT_EQ(state_of(1), kSlotNotOpened);

    interface::reset_toolkit();
    // The messages of the refused start are dropped here, otherwise the checks for absent text
    // below would find them.
    shown_.clear();
    units.resize(99);
    // The toolkit accepts 99, and the store starts with 99 MD-files.
    EXPECT_EQ(start_toolkit(10, units), 0);
    EXPECT_EQ(interface::md_file_units().NMD, 99);
    EXPECT_FALSE(shown_has("TOO MANY MD-FILES"));
    EXPECT_FALSE(shown_has("CANNOT INITIATE I/O SYSTEM"));
    std::string status = "NEW";
    // OPEN73 writes its answer back into status, so the string is padded to 20 characters to give
    // the reply room. "NEW" goes in and "EMPTY" comes out.
    status.resize(20, ' ');
    // Opening file 99 shows that the last of the accepted files can really be used, not only that
    // the count was stored.
    OPEN73(99, "", path("last.BXN"), "", status);
    EXPECT_EQ(status.substr(0, 5), "EMPTY");
    std::int32_t ierr = 0;
    CLOS73(0, ierr);
    EXPECT_EQ(ierr, 0);
}

TEST_F(ToolkitStartup, VersionLineUnlessQuiet) {
    // The third argument gives a unit for the version line. Without it the start prints nothing,
    // which the next test relies on when it expects shown_ to be empty.
    EXPECT_EQ(start_toolkit(10, {0}, kPrintUnit), 0);
    EXPECT_TRUE(shown_has("Bxftool    version 8.3-10   14-JUN-2018"));
    // BXFVER fills fixed-width fields and pads them with blanks, so each string gets its full
    // width beforehand. The x characters in t1 prove that it is overwritten with blanks and not
    // just left alone.
    std::string name(7, ' '), title(40, ' '), version(11, ' '), t1(4, 'x'), t2(4, 'x'), date(11, ' ');
    BXFVER(name, title, version, t1, t2, date);
    EXPECT_EQ(name, "BXFTOOL");
    EXPECT_EQ(title, "Brexo Interface File Toolkit            ");
    EXPECT_EQ(version, "8.3-10     ");
    EXPECT_EQ(t1, "    ");
    EXPECT_EQ(date, "14-JUN-2018");
}

TEST_F(ToolkitStartup, SecondCallChangesNothingButReportsAStatusPassedIn) {
    ASSERT_EQ(start_toolkit(10), 0);
    std::int32_t slot = 0, st = 0;
    // The registered slot is the witness: a second start that set up the registry again would no
    // longer show it as used.
    BXFREG("TESTER", "MINE", slot, st);
    ASSERT_EQ(st, 0);
    std::int32_t msg = kPrintUnit, print = -1, ncda = 10, nmd = 1, ierr = 0;
    std::array<std::int32_t, 2> cd{10, 11};
    std::vector<std::int32_t> md{12};
    BXFTOL(msg, print, ncda, cd, nmd, md, ierr);
    EXPECT_EQ(ierr, 0);
    // The first start raised 10 to 30, but the repeated call leaves its argument at 10.
    EXPECT_EQ(ncda, 10);
    EXPECT_EQ(state_of(slot), kSlotUsed);
    EXPECT_TRUE(shown_.empty());
    // ierr is read on entry as well as set: a negative value passed in is reported and handed back
    // unchanged. Callers therefore have to set it to 0 before a normal call.
    ierr = -5;
    BXFTOL(msg, print, ncda, cd, nmd, md, ierr);
    EXPECT_EQ(ierr, -5);
    EXPECT_TRUE(shown_has("ERROR RETURN FROM BXFTOL, ERROR FLAG =     -5"));
}

TEST_F(ToolkitStartup, NegativeMdUnitsKeepTheirNumbers) {
    ASSERT_EQ(start_toolkit(10, {12, -13}), 0);
    EXPECT_EQ(interface::md_file_units().units[0], 12);
    // The minus sign is not kept in the unit number. Unit -13 is stored as 13, and the block code
    // 1 is recorded beside it.
    EXPECT_EQ(interface::md_file_units().units[1], 13);
    EXPECT_EQ(interface::md_file_units().block_codes[1], 1);
}

class ArrayRegistryTest : public ToolkitFixture {
protected:
    // The base SetUp has to run before the toolkit is started. Each test then has 26 free slots: 1
    // to 6 and 11 to 30.
    void SetUp() override {
        ToolkitFixture::SetUp();
        ASSERT_EQ(start_toolkit(10), 0);
    }
};

TEST_F(ArrayRegistryTest, TakesTheLowestFreeSlotsUntilNoneIsLeft) {
    std::vector<std::int32_t> taken;
    for (;;) {
        // The value -99 shows that a failed registration leaves the slot argument untouched.
        std::int32_t slot = -99, st = 0;
        BXFREG("PTAB73", "POINTER TABLE", slot, st);
        if (st != 0) {
            EXPECT_EQ(st, -1);
            EXPECT_EQ(slot, -99);
            break;
        }
        taken.push_back(slot);
    }
    std::vector<std::int32_t> expected;
    for (std::int32_t k = 1; k <= 30; ++k) {
        if (k < 7 || k > 10) expected.push_back(k);
    }
    // The order is compared too, so the lowest free slot must be given out first and the internal
    // slots 7 to 10 stepped over.
    EXPECT_EQ(taken, expected);
    EXPECT_EQ(interface::array_registry().slots[0].owner, "PTAB73");
    EXPECT_EQ(interface::array_registry().slots[0].description.substr(0, 14), "POINTER TABLE ");
}

TEST_F(ArrayRegistryTest, FindWalksRoundTheMatchingSlots) {
    std::int32_t a = 0, b = 0, c = 0, st = 0;
    BXFREG("PTAB73", "POINTER TABLE", a, st);
    BXFREG("OTHER", "POINTER TABLE", b, st);
    BXFREG("PTAB73", "POINTER TABLE 2", c, st);
    // The description is both input and output. Its trailing blanks are ignored, so "POINTER
    // TABLE" also matches "POINTER TABLE 2", and the full text of the slot found is written back.
    std::string d(50, ' ');
    d.replace(0, 13, "POINTER TABLE");
    std::int32_t slot = 0;
    BXFFND("PTAB73", d, slot, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(slot, a);
    // Slot 0 asks the search to go on after the last hit. From slot 1 it passes slot 2, whose
    // owner differs, and stops at slot 3.
    slot = 0;
    BXFFND("PTAB73", d, slot, st);
    EXPECT_EQ(slot, c);
    EXPECT_EQ(d.substr(0, 16), "POINTER TABLE 2 ");
    slot = 0;
    std::string blank(50, ' ');
    // A blank description matches any text of this owner, and after slot 3 the search wraps round
    // to slot 1.
    BXFFND("PTAB73", blank, slot, st);
    EXPECT_EQ(slot, a);
    // A given start slot starts the search there.
    slot = c;
    std::string d2 = "POINTER";
    BXFFND("PTAB73", d2, slot, st);
    EXPECT_EQ(slot, c);
    // Only one match: the same slot again and again.
    std::int32_t fr = 0;
    BXFFRE(c, fr);
    // d was overwritten with "POINTER TABLE 2" by the second search and would no longer match slot
    // a, so it is set again.
    d = "POINTER TABLE";
    slot = 0;
    BXFFND("PTAB73", d, slot, st);
    slot = 0;
    BXFFND("PTAB73", d, slot, st);
    EXPECT_EQ(slot, a);
    std::string none = "NOTHING";
    slot = 5;
    BXFFND("PTAB73", none, slot, st);
    // When nothing matches, the status is 1 and the slot argument keeps its value.
    EXPECT_EQ(st, 1);
    EXPECT_EQ(slot, 5);
}

TEST_F(ArrayRegistryTest, FreeStatusesFollowTheSlotState) {
    std::int32_t a = 0, b = 0, st = 0;
    BXFREG("X", "ONE", a, st);
    BXFREG("X", "TWO", b, st);
    BXFFRE(a, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(state_of(a), kSlotFree);
    EXPECT_EQ(interface::array_registry().slots[static_cast<std::size_t>(a - 1)].owner, "<NONE>");
    BXFFRE(a, st);
    // Freeing a slot that is already free gives 1, an internal slot gives -2 and stays internal,
    // and a number outside the registry, such as 0 or 100, gives -1.
    EXPECT_EQ(st, 1);
    BXFFRE(8, st);
    EXPECT_EQ(st, -2);
    EXPECT_EQ(state_of(8), kSlotInternal);
    BXFFRE(0, st);
    EXPECT_EQ(st, -1);
    BXFFRE(100, st);
    EXPECT_EQ(st, -1);
    // Slot -1 frees the slots in use all at once. Internal and not-opened slots keep their state.
    BXFFRE(-1, st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(state_of(b), kSlotFree);
    EXPECT_EQ(state_of(9), kSlotInternal);
    EXPECT_EQ(state_of(40), kSlotNotOpened);
    BXFFRE(40, st);  // a not-opened slot is set free
    EXPECT_EQ(st, 1);
    EXPECT_EQ(state_of(40), kSlotFree);
}

}  // namespace

// A folder in which the store cannot make its scratch files (a work folder where no
// file can be created, and a temporary folder that does not exist): the start is
// refused with a message that names the file and the folder, not only with the
// store's banner.
TEST_F(ToolkitStartup, ScratchFileThatCannotBeCreatedIsNamedWithItsFolder) {
    const std::filesystem::path here = std::filesystem::current_path();
    const char* old_tmpdir = std::getenv("TMPDIR");
    // The text is copied because a later setenv may change or release the memory that getenv
    // points to.
    const std::string saved = old_tmpdir != nullptr ? old_tmpdir : "";
    ::setenv("TMPDIR", (dir_ / "no-such-folder").c_str(), 1);
    // The store is reset after both changes of TMPDIR, here and after the old value is back, so
    // that no value read before a change is used after it.
    environment::reset_environment_store();
    // On Linux no ordinary file can be created in /proc, even by the superuser, so this works
    // whatever rights the test runs with.
    std::filesystem::current_path("/proc");
    const std::int32_t status = start_toolkit(10, {12});
    // The work folder and TMPDIR belong to the whole process, so both are put back before any
    // check and later tests start from the usual state.
    std::filesystem::current_path(here);
    // An unset variable is not the same as an empty one, so TMPDIR is set again only if it existed
    // before. The old pointer is only compared with null here, not read.
    if (old_tmpdir != nullptr) ::setenv("TMPDIR", saved.c_str(), 1);
    else ::unsetenv("TMPDIR");
    environment::reset_environment_store();
    EXPECT_LT(status, 0);
    EXPECT_TRUE(shown_has("CANNOT INITIATE I/O SYSTEM"));
    EXPECT_TRUE(shown_has("The scratch file SCR0012 cannot be created in the folder"));
    EXPECT_TRUE(shown_has("/proc: "));
}
