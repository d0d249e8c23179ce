// fatigue/model/tests/element_selection_test.cpp
//
// Element-set arguments and the walk over the selection (TVSelectSetArg, TVNXEL)
// against a plain reference on random sets, and the criteria of the element
// selection with their modes, on a transferred generated model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <random>
#include <set>

#include "fatigue/model/element_selection.hpp"
#include "fatigue/model/member_cursor.hpp"
#include "fatigue/model/tests/transferred_model_fixture.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "storage/sets/set_operations.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using fatigue_test::field_id;
using fatigue_test::member_name;

// Gives each test a loaded model with no selection made yet, and helpers that build named sets and
// walk the selection through TVNXEL.
class ElementSelection : public fatigue_test::TransferredModel {
protected:
    void SetUp() override {
        TransferredModel::SetUp();
        // The selection state is global and would outlast a test, so it is reset here before the
        // load and again in TearDown.
        framecheck::reset_selections();
        load(default_options());
        member_table_ = 0;
        // Called only for the table number it writes through the pointer; the field number it
        // returns is not needed here.
        field_id("MEM.NAM", &member_table_);
    }
    void TearDown() override {
        framecheck::reset_selections();
        TransferredModel::TearDown();
    }

    // A new named set of members.
    std::int32_t set_of(const std::string& name, const std::vector<std::int32_t>& members) {
        // The set number goes in as -1 and must come back positive, as the number of the newly
        // made set.
        std::int32_t s = -1;
        DMCLEA(s);
        EXPECT_GT(s, 0);
        DMADDT(s, 2, 0, member_table_);
        std::int32_t t = 0;
        const std::int32_t f = field_id("SET.NAM", &t);
        // Right-aligns the name in the first eight characters, so "R0" becomes six blanks and R0,
        // the same form in which the tests pass it to TVSelectSetArg. A name of eight characters
        // or more gets no padding.
        std::string key = member_name(0).replace(0, 8, std::string(8 - std::min<std::size_t>(8, name.size()), ' ') + name);
        std::int32_t n = 8;
        RQXC1(JPUT, t, s, f, key, n);
        for (std::int32_t m : members) DMREMO(s, 2, 0, member_table_, m);  // adds
        return s;
    }
    std::vector<std::int32_t> members_of(std::int32_t set) {
        std::vector<std::int32_t> out;
        DMOPEN(set);
        DMFIND(set, member_table_);
        for (;;) {
            std::int32_t d = 0, d2 = 0, t = 0, o = -1;
            DMNEXT(set, d, d2, t, o);
            if (o <= 0) break;
            out.push_back(o);
        }
        DMCLOS(set);
        std::sort(out.begin(), out.end());
        return out;
    }
    // Every record TVNXEL hands out until it reports the end (status checked 0).
    std::vector<std::int32_t> next_all() {
        // Walks until record -1 marks the end. The start values -7 and -1 are there so that an
        // element or status the call did not write fails the checks.
        std::vector<std::int32_t> out;
        for (;;) {
            std::int32_t record = 0, element = -7, status = -1;
            TVNXEL(record, element, status);
            EXPECT_EQ(status, 0);
            if (record == -1) break;
            EXPECT_EQ(element, element_of(record));
            out.push_back(record);
            // Bounds the loop, so a walk that never reports its end fails the comparison instead
            // of hanging the test.
            if (out.size() > 10000) break;
        }
        return out;
    }
    std::string name_of(std::int32_t record) {
        std::int32_t t = 0;
        const std::int32_t f = field_id("MEM.NAM", &t);
        // The buffer must already have its eight characters, as the name is read into it with that
        // length.
        std::string s(8, ' ');
        std::int32_t n = 8;
        RQXC1(JGET, t, record, f, s, n);
        return s;
    }
    void set_key(std::int32_t record, std::int32_t key) {
        std::int32_t t = 0;
        const std::int32_t f = field_id("MEM.KEY", &t);
        RQXI1(JPUT, t, record, f, key);
    }
    bool shown_text(std::string_view part) const { return shown(part); }

    std::int32_t member_table_ = 0;
};

// Before any selection the walk reports its end with status 0 and leaves the element argument
// alone, which is why 99 must survive.
TEST_F(ElementSelection, NextElementBeforeAnySelectionGivesNothing) {
    std::int32_t record = 0, element = 99, status = -1;
    TVNXEL(record, element, status);
    EXPECT_EQ(record, -1);
    EXPECT_EQ(element, 99);
    EXPECT_EQ(status, 0);
}

// Compares the walk with lists built here: first all members, then six random sets, each followed
// by its reuse as the current selection and by a single member.
TEST_F(ElementSelection, SetArgumentsAgainstAReferenceOnRandomSets) {
    ASSERT_GE(records_.size(), 10u);
    // One member skipped by every walk over all members.
    set_key(records_[3], -1);
    std::vector<std::int32_t> live = records_;
    live.erase(live.begin() + 3);
    // Blank, CURRENT and ALL, in either letter case, give all members here because no set has been
    // chosen or named DEFAULT. Member 0 means that the selection is not a single member.
    for (const char* arg : {"        ", " CURRENT", " Current", "     ALL", "     All"}) {
        SCOPED_TRACE(arg);
        std::int32_t member = -5;
        TVSelectSetArg(arg, member);
        EXPECT_EQ(member, 0);
        EXPECT_EQ(next_all(), live);
        // After the end the walk starts again.
        EXPECT_EQ(next_all(), live);
    }
    // The fixed seed gives the same random draws in each run, so a failing trial can be repeated.
    std::mt19937 rng(7);
    for (int trial = 0; trial < 6; ++trial) {
        SCOPED_TRACE(trial);
        std::set<std::int32_t> chosen;
        // Draws from all records, including the one with key -1. If drawn, it stays in the
        // expected list, since the skip applies to walks over all members and not to a named set.
        for (std::int32_t r : records_)
            if (rng() % 2) chosen.insert(r);
        std::vector<std::int32_t> added(chosen.begin(), chosen.end());
        // The members are added in random order, while the walk must hand them out sorted by name.
        // The order of adding must have no effect.
        std::shuffle(added.begin(), added.end(), rng);
        std::string name = "R";
        name += std::to_string(trial);
        set_of(name, added);
        std::vector<std::int32_t> expected(chosen.begin(), chosen.end());
        std::sort(expected.begin(), expected.end(),
                  [&](std::int32_t a, std::int32_t b) { return name_of(a) < name_of(b); });
        std::int32_t member = -5;
        TVSelectSetArg(std::string(8 - name.size(), ' ') + name, member);
        EXPECT_EQ(member, 0);
        EXPECT_EQ(next_all(), expected);
        // The set is the current selection now.
        TVSelectSetArg(" CURRENT", member);
        EXPECT_EQ(member, 0);
        EXPECT_EQ(next_all(), expected);
        // A single member, selected before the walk: handed out once.
        const std::int32_t one = records_[rng() % records_.size()];
        TVSelectSetArg(name_of(one), member);
        EXPECT_EQ(member, one);
        EXPECT_EQ(next_all(), std::vector<std::int32_t>{one});
        // A single member is handed out once and the next walk is empty, whereas the walk over a
        // set starts again after its end.
        EXPECT_EQ(next_all(), std::vector<std::int32_t>{});
    }
}

// Covers the DEFAULT set, a name shared by a member and a set, an unknown name, and the state with
// no selection. The later steps build on the state left by the earlier ones.
TEST_F(ElementSelection, DefaultSetMembersBeforeSetsAndErrors) {
    const std::int32_t a = records_[0], b = records_[1];
    // Once a set named DEFAULT exists, a blank argument picks it instead of all members. It is
    // filled with b first, so the expected order has to come from the names.
    set_of("DEFAULT", {b, a});
    std::int32_t member = -5;
    TVSelectSetArg("        ", member);
    EXPECT_EQ(member, 0);
    std::vector<std::int32_t> expected{a, b};
    std::sort(expected.begin(), expected.end(), [&](std::int32_t x, std::int32_t y) { return name_of(x) < name_of(y); });
    EXPECT_EQ(next_all(), expected);
    // A name that is both a member and a set selects the member.
    const std::string plain = name_of(a).substr(name_of(a).find_first_not_of(' '));
    // The set holds only b, so a walk that returned b would show that the set had won over the
    // member of the same name.
    set_of(plain, {b});
    TVSelectSetArg(name_of(a), member);
    EXPECT_EQ(member, a);
    EXPECT_EQ(next_all(), std::vector<std::int32_t>{a});
    // Unknown name.
    TVSelectSetArg("   99999", member);
    EXPECT_EQ(member, -1);
    EXPECT_TRUE(shown_text("Element    99999 does not exist."));
    // No selection defined: reported, except in a hot-spot run.
    frame_selection_state().member.current_selection = -1;
    shown_.clear();
    TVSelectSetArg(" CURRENT", member);
    EXPECT_EQ(member, -1);
    EXPECT_TRUE(shown_text("A Selection of Elements is not defined."));
    // In a hot-spot run the result is still -1; only the message is left out.
    fatigue::run_state().CHKKND.assign("HOTSPOT");
    shown_.clear();
    TVSelectSetArg(" CURRENT", member);
    EXPECT_EQ(member, -1);
    EXPECT_FALSE(shown_text("A Selection of Elements is not defined."));
    // The walk with no selection defined: status 1 and the message, every time.
    frame_selection_state().member.set_mode = true;
    // The second call checks that the error does not turn into a quiet end of the walk.
    for (int call = 0; call < 2; ++call) {
        shown_.clear();
        std::int32_t record = 0, element = 0, status = 0;
        TVNXEL(record, element, status);
        EXPECT_EQ(record, -1);
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(shown_text("A Selection of Members is not defined."));
    }
}

// Stores known values on one member and checks that the walk reads them back while the caller
// works in another directory.
TEST_F(ElementSelection, NextElementGivesTheFirstElementAndResultPointsInTheCallersDirectory) {
    std::int32_t t = 0;
    const std::int32_t fcon = field_id("MEM.CON", &t), fnsp = field_id("MEM.NSP");
    std::array<std::int32_t, 1> con{4711};
    std::int32_t one = 1, nsp = 17;
    RQXIA1(JPUT, t, records_[2], fcon, con, 1, one);
    RQXI1(JPUT, t, records_[2], fnsp, nsp);
    std::int32_t member = 0;
    TVSelectSetArg(name_of(records_[2]), member);
    // Changes directory after the selection is made, so the walk has to reach the member's data
    // from elsewhere. The directory read at the end must be 1 again.
    enter(1);
    std::int32_t record = 0, element = 0, status = -1;
    TVNXEL(record, element, status);
    EXPECT_EQ(record, records_[2]);
    EXPECT_EQ(element, 4711);
    EXPECT_EQ(status, 0);
    // The number of result points is not an argument of TVNXEL; the walk leaves it in the shared
    // data of the current member.
    EXPECT_EQ(fatigue::current_member_data().NSP, 17);
    std::int32_t d = 0;
    RSGDIR(d);
    EXPECT_EQ(d, 1);
}

}  // namespace
