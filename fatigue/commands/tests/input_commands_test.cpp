// fatigue/commands/tests/input_commands_test.cpp
//
// The input commands called as the toolkit calls them, with their dialog values put
// directly, on a generated model as the transfer leaves it: the refusals of the
// element selection that change nothing, the names it prefers and keeps out of its
// list, the element, hot-spot and weld-line lists, and the run lists and counts on
// RUN records written here.
#include <gtest/gtest.h>

#include <set>

#include "fatigue/commands/check_point_commands.hpp"
#include "fatigue/commands/command_support.hpp"
#include "fatigue/commands/data_set_selection.hpp"
#include "fatigue/commands/hotspot_points.hpp"
#include "fatigue/commands/element_selection_command.hpp"
#include "fatigue/commands/list_fills.hpp"
#include "fatigue/commands/run_lists.hpp"
#include "fatigue/commands/stress_lists.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/commands/weld_lines.hpp"
#include "fatigue/engine/run_record.hpp"
#include "fatigue/commands/factor_assignment.hpp"
#include "fatigue/model/default_positions.hpp"
#include "storage/settings/settings_access.hpp"
#include "fatigue/model/tests/transferred_model_fixture.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "storage/sets/set_operations.hpp"
#include "storage/sets/set_tables.hpp"
#include "storage/variables/named_variables.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/callbacks.hpp"

namespace {

using fatigue_test::field_id;
using fatigue_test::member_name;

// Base for the tests of the input commands. A test puts the dialog values a command reads, calls
// it through accept() or directly, then checks three things: the status, the message collected in
// shown_, and what the set table, the value buffer or the run state holds afterwards.
class InputCommands : public fatigue_test::TransferredModel {
protected:
    // The order matters: the base builds the model first, the selection state is reset before
    // load(), and enter(2) comes last so that each test starts with directory 2 current. Tests
    // that need directory 1 enter it themselves.
    void SetUp() override {
        TransferredModel::SetUp();
        fatigue_commands::reset_element_selection();
        load(default_options());
        enter(2);
    }
    // The selection state lies outside the fixture object and would outlive it, so it is reset
    // here as well as in SetUp. A later test then starts without a current selection from this
    // one.
    void TearDown() override {
        fatigue_commands::reset_element_selection();
        TransferredModel::TearDown();
    }
    // A fatal assertion leaves just the function it stands in. When the put fails, this helper
    // returns and the calling test goes on, so the failure prints the key to show which value was
    // not stored.
    static void put_text(std::string_view key, std::string_view value) {
        std::int32_t st = 0;
        XSPTXT(key, value, st);
        ASSERT_EQ(st, 0) << key;
    }
    // For keys that hold the chosen alternative of a switch, such as "MemOpt" or "WNLMSwt". They
    // go through XSPALT, while free text such as a name goes through XSPTXT.
    static void put_alt(std::string_view key, std::string_view value) {
        std::int32_t st = 0;
        XSPALT(key, value, st);
        ASSERT_EQ(st, 0) << key;
    }
    static void put_int(std::string_view key, std::int32_t value) {
        std::int32_t st = 0;
        XSPINT(key, value, st);
        ASSERT_EQ(st, 0) << key;
    }
    // The number of records in the set table. Taken before and after a refused accept, it shows a
    // set left behind under whatever name, which a look-up by one name would miss.
    std::int32_t set_records() {
        std::int32_t n = 0;
        RQNREC(dm_definitions().set_table, n);
        return n;
    }
    // Runs one TVSELE action on the values put so far and returns its status. The start value -9
    // is neither the 0 of success nor the 1 of a refusal, so a command that leaves the status
    // unwritten fails either expectation.
    std::int32_t accept(std::string_view action) {
        std::int32_t status = -9;
        TVSELE(action, status);
        return status;
    }
    // Members of the named set, with two different answers for nothing: 0 is a set that exists and
    // is empty, -1 is no set of that name. The name is right-adjusted to 8 characters for the
    // look-up, and a found word of -1 means it was found.
    std::int32_t count_of(std::string_view name) {
        std::int32_t set = -1, found = 0;
        DMFNAM(fatigue_commands::right_adjusted(name, 8), framecheck::member_table(), set, found);
        return found == -1 ? fatigue_commands::element_count_of(set) : -1;
    }
    // Reads a text list in two steps: XSGNVL gives the number of entries, then XSGTVC fills that
    // many strings, blank and already of the full width. A count of zero or less gives an empty
    // vector without the second call. The entries come back trimmed, so tests compare names
    // without their padding.
    std::vector<std::string> list_texts(std::string_view key, std::int32_t width) {
        std::int32_t n = 0, len = 0, st = 0;
        XSGNVL(key, n, len, st);
        std::vector<std::string> out(static_cast<std::size_t>(std::max(n, 0)), std::string(width, ' '));
        if (n > 0) XSGTVC(key, out, n, n, st);
        for (auto& t : out) t = fatigue_commands::trimmed(t);
        return out;
    }
};

// The same refusal is expected whatever the option, and the record count is compared after each
// one. Since the values for the different options are put together, no option can be refused
// merely because its own field is empty.
TEST_F(InputCommands, IntersectionIsRefusedForEveryOptionBeforeASetIsMade) {
    const std::int32_t before = set_records();
    for (const char* option : {"All", "Element", "Set", "Group", "Current", "With Material"}) {
        SCOPED_TRACE(option);
        put_alt("MemOpt", option);
        put_text("Element", "1");
        put_text("SelNam", "A");
        put_text("SetNam", "NEWSET");
        // Without this, the message of the first option would still be there and would satisfy the
        // check for the five that follow.
        shown_.clear();
        EXPECT_EQ(accept("Sel+Set+Sel+Intersect+Acc"), 1);
        EXPECT_TRUE(shown("Set intersection not implemented."));
        EXPECT_EQ(set_records(), before);
    }
}

// With a step of 0 the walk from 1 would never get to 10. The action has no "Set" part, so the set
// concerned is DEFAULT, and the -1 expected at the end says that it does not exist, not that it is
// empty.
TEST_F(InputCommands, GroupWithAStepOfZeroIsRefused) {
    put_alt("MemOpt", "Group");
    put_int("FirstM", 1);
    put_int("LastM", 10);
    put_int("StepM", 0);
    EXPECT_EQ(accept("Sel+Sel+Include+Acc"), 1);
    EXPECT_TRUE(shown("TVSELE: Step of Group must be greater than 0."));
    // The refused accept does not leave the set it would have made.
    EXPECT_EQ(count_of("DEFAULT"), -1);
}

TEST_F(InputCommands, GroupTakesEveryStepAndSkipsMissingNumbers) {
    // The generated elements carry the numbers of the generator; a group over
    // them with step 3 takes every third number that exists.
    std::vector<std::int32_t> numbers;
    for (const auto& e : model_.elements) numbers.push_back(e.external);
    // Sorted because the first and last number bound the group; the order of the elements in the
    // model need not be that of their numbers.
    std::sort(numbers.begin(), numbers.end());
    const std::int32_t first = numbers.front(), last = numbers.back();
    std::int32_t expected = 0;
    // The expected count is worked out independently of the command. With numbers 1, 2, 4, 5 and
    // 8, for instance, step 3 visits 1, 4 and 7; 7 does not exist and is passed over, so the count
    // is 2.
    for (std::int32_t n = first; n <= last; n += 3)
        if (std::find(numbers.begin(), numbers.end(), n) != numbers.end()) ++expected;
    put_alt("MemOpt", "Group");
    put_int("FirstM", first);
    put_int("LastM", last);
    put_int("StepM", 3);
    EXPECT_EQ(accept("Sel+Sel+Include+Acc"), 0);
    EXPECT_EQ(count_of("DEFAULT"), expected);
    // Last below First adds nothing.
    put_int("FirstM", last);
    put_int("LastM", first);
    put_int("StepM", 1);
    // Only replaces the members, so the count falls to 0. With Include the members of the first
    // accept would stay and hide that the reversed range added nothing. The status is 0: a range
    // that runs backwards is accepted, not refused.
    EXPECT_EQ(accept("Sel+Sel+Only+Acc"), 0);
    EXPECT_EQ(count_of("DEFAULT"), 0);
}

TEST_F(InputCommands, ElementNamesWinOverSetNamesAndTheListKeepsDefaultOut) {
    const std::int32_t one = model_.elements[0].external, two = model_.elements[1].external;
    // A set named like the first element, holding the second one.
    put_alt("MemOpt", "Element");
    put_text("Element", std::to_string(two));
    // The set gets a name made of digits, the number of the first element, so the same text can
    // mean an element or a set in the next accept.
    put_text("SetNam", std::to_string(one));
    EXPECT_EQ(accept("Sel+Set+Sel+Include+Acc"), 0);
    // Selecting that name adds the element, not the set's member.
    put_text("Element", std::to_string(one));
    EXPECT_EQ(accept("Sel+Sel+Include+Acc"), 0);
    EXPECT_EQ(count_of("DEFAULT"), 1);
    EXPECT_EQ(frame_selection_state().member.current_selection > 0, true);
    // The toolkit empties its value buffer between calls; the accept's integer under
    // the list's key goes with it.
    std::int32_t status = -1;
    XSPTVL("ElementSet", status);
    TVSELE("Mem+Fil", status);
    EXPECT_EQ(status, 0);
    // DEFAULT exists by now, made by the accept without a set name, yet the list has a single
    // entry, the set named with digits.
    EXPECT_EQ(list_texts("ElementSet", 8), std::vector<std::string>{std::to_string(one)});
}

// The member pick as the registry holds it: it answers the element 5002.
std::vector<std::string>& picks_seen() {
    // The stub is a plain function without an object to write to, so what it sees is kept in a
    // static behind this accessor. It lives as long as the program, which is why the test clears
    // it before use.
    static std::vector<std::string> seen;
    return seen;
}
// Stores the action text it is called with and answers status 0. It writes no dialog value and
// touches no set, so a change of either in the test comes from TVSELE itself.
void PICKSTUB(std::string_view action, std::int32_t& status) {
    picks_seen().emplace_back(action);
    status = 0;
}

// A pick in an element-name field (with or without the field's "+Nam") goes to the
// member pick and changes no set, neither the current one nor the set DEFAULT.
TEST_F(InputCommands, APickInAnElementNameFieldGoesToTheMemberPick) {
    // Has to come before the first pick: the stub is registered under the name FCXMEM, and the
    // picks below are expected to arrive there.
    ASSERT_EQ(UxCbkInstall(PICKSTUB, "FCXMEM"), 0);
    picks_seen().clear();
    put_alt("MemOpt", "Element");
    put_text("Element", std::to_string(model_.elements[0].external));
    ASSERT_EQ(accept("Sel+Sel+Include+Acc"), 0);
    // Taken after the first accept, so there is a real selection and a set with members that a
    // pick could disturb.
    const std::int32_t current = frame_selection_state().member.current_selection, members = count_of("DEFAULT");
    // A new name is put in the set-name field, so a pick that was treated like an accept and made
    // a set from the dialog values would show up as OTHER.
    put_text("SetNam", "OTHER");
    for (const char* action : {"Ass+Fat+Mem+Nam+Pck", "Del+Mem+Pck"}) {
        EXPECT_EQ(accept(action), 0) << action;
        EXPECT_EQ(frame_selection_state().member.current_selection, current) << action;
    }
    // Both actions arrive whole and in order, with and without "+Nam"; the pick gets the text as
    // the dialog sent it.
    EXPECT_EQ(picks_seen(), (std::vector<std::string>{"Ass+Fat+Mem+Nam+Pck", "Del+Mem+Pck"}));
    EXPECT_EQ(count_of("DEFAULT"), members);
    EXPECT_EQ(count_of("OTHER"), -1);
    EXPECT_FALSE(shown("TVSELE Action not implemented"));
}

TEST_F(InputCommands, FirstIncludeFromAnotherDialogReplacesTheSet) {
    put_alt("MemOpt", "All");
    EXPECT_EQ(accept("Sel+Sel+Include+Acc"), 0);
    const std::int32_t all = count_of("DEFAULT");
    // The set must start with more than one member, otherwise the drop to 1 below could not be
    // told from an Include that added nothing.
    ASSERT_GT(all, 1);
    // From the K-factor dialog's Select: the first Include is an Only.
    put_int("FirstSelectn", 1);
    put_alt("MemOpt", "Element");
    put_text("Element", std::to_string(model_.elements[0].external));
    EXPECT_EQ(accept("Ass+Fat+Mem+Sel+Include+Acc"), 0);
    EXPECT_EQ(count_of("DEFAULT"), 1);
    put_int("FirstSelectn", 0);
    put_text("Element", std::to_string(model_.elements[1].external));
    EXPECT_EQ(accept("Ass+Fat+Mem+Sel+Include+Acc"), 0);
    EXPECT_EQ(count_of("DEFAULT"), 2);
}

// Only empties the target before it fills it. With A as source and target, the members would be
// gone before they could be read, so the names have to be compared first. The unchanged count
// shows that they were.
TEST_F(InputCommands, SetNamedAsItselfIsRefusedBeforeItIsEmptied) {
    put_alt("MemOpt", "All");
    put_text("SetNam", "A");
    EXPECT_EQ(accept("Sel+Set+Sel+Include+Acc"), 0);
    const std::int32_t all = count_of("A");
    put_alt("MemOpt", "Set");
    put_text("SelNam", "A");
    EXPECT_EQ(accept("Sel+Set+Sel+Only+Acc"), 1);
    EXPECT_TRUE(shown("Selection Name and Set Name are identical:"));
    EXPECT_EQ(count_of("A"), all);
}

// Every refused accept leaves the sets, the current selection and the count as they
// were: an existing set keeps its members in each mode, and a set the accept would
// make is not left behind.
TEST_F(InputCommands, RefusedSelectionsLeaveEverySetAsItWas) {
    const std::int32_t one = model_.elements[0].external, two = model_.elements[1].external;
    put_alt("MemOpt", "Group");
    put_int("FirstM", one);
    put_int("LastM", two);
    put_int("StepM", 1);
    ASSERT_EQ(accept("Sel+Sel+Include+Acc"), 0);
    const std::int32_t members = count_of("DEFAULT");
    // The group runs from the first element's number to the second's. If the second were the lower
    // one, the set would be empty and the comparisons below would prove nothing, so this stops the
    // test.
    ASSERT_GT(members, 0);
    // The state to compare with is taken once, after the set has been made. Each case must return
    // to exactly this state, so a case that leaked a change would also show in the cases after it.
    const std::int32_t current = frame_selection_state().member.current_selection, sets = set_records();
    std::int32_t so_far = -1;
    HXGEIC("ELEMENTS SO FAR", so_far);
    // One refused accept: the action, the option, and the dialog texts that make this option fail.
    struct Case {
        const char* action;
        const char* option;
        std::vector<std::pair<const char*, const char*>> texts;
    };
    // The cases fail in different ways: an element, set, node or type that is looked up and not
    // found, a plane whose third point is missing, and a plane given the point 1 three times,
    // which has no direction. The last two would have to make NEWSET first, so they check that
    // none is left.
    const Case cases[] = {
        {"Sel+Sel+Only+Acc", "Element", {{"Element", "99999"}}},
        {"Sel+Sel+Exclude+Acc", "Element", {{"Element", "99999"}}},
        {"Sel+Sel+Only+Acc", "Set", {{"SelNam", "NOSUCH"}}},
        {"Sel+Sel+Only+Acc", "Plane", {{"Pnt1", "1"}, {"Pnt2", "2"}, {"Pnt3", "99999"}}},
        {"Sel+Sel+Only+Acc", "Connected to Node", {{"JntCon", "99999"}}},
        {"Sel+Sel+Only+Acc", "Element Type", {{"Typ", "BEAM99"}}},
        {"Sel+Set+Sel+Only+Acc", "Element", {{"SetNam", "NEWSET"}, {"Element", "99999"}}},
        {"Sel+Set+Sel+Include+Acc", "Plane", {{"SetNam", "NEWSET"}, {"Pnt1", "1"}, {"Pnt2", "1"}, {"Pnt3", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + c.option);
        put_alt("MemOpt", c.option);
        // Put before the texts of the case, in that order: it takes away a NEWSET left by an
        // earlier case, and a case with its own "SetNam" then overrides it.
        put_text("SetNam", "DEFAULT");
        for (const auto& [key, value] : c.texts) put_text(key, value);
        // Status 1 shows the refusal; the checks that follow compare each part of the state on its
        // own, because a refusal could restore the members and still leave a changed current
        // selection, a new record or a different count.
        EXPECT_EQ(accept(c.action), 1);
        EXPECT_EQ(count_of("DEFAULT"), members);
        EXPECT_EQ(count_of("NEWSET"), -1);
        EXPECT_EQ(set_records(), sets);
        EXPECT_EQ(frame_selection_state().member.current_selection, current);
        std::int32_t now = -1;
        HXGEIC("ELEMENTS SO FAR", now);
        EXPECT_EQ(now, so_far);
    }
}

// An S-N curve assignment refused because the elements have no check positions
// leaves every element pointing at the position record it had.
TEST_F(InputCommands, RefusedCurveAssignmentKeepsThePositionRecords) {
    // Every element on the record of the three member positions, which names no curve.
    const std::int32_t fck = field_id("MEM.FCK"), fpos = field_id("POS.VAL");
    std::int32_t mt = 0, pt = 0;
    // These two calls are made for their second argument, the table number of MEM and of POS,
    // which the record calls below need beside the field number.
    field_id("MEM.NAM", &mt);
    field_id("POS.VAL", &pt);
    ASSERT_GT(fpos, 0);
    // The default positions make two records; the first holds no S-N curves.
    std::int32_t made = 0;
    TVDefaultPositions(made);
    ASSERT_EQ(made, 0);
    std::int32_t first = JNOADR;
    // Each call steps on from the address handed in, beginning with JNOADR, so two calls stop at
    // the second record of the walk. The assertion after them confirms that it is the record
    // without S-N curves.
    RQADAD(pt, JALLPV, first);
    RQADAD(pt, JALLPV, first);
    ASSERT_GT(first, 0);
    ASSERT_TRUE(fatigue_commands::texts_of(fatigue_commands::field("POS.SNC"), first, 16).empty());
    const std::vector<std::int32_t> members = fatigue_commands::records_of(fatigue_commands::field("MEM.NAM"));
    ASSERT_GT(members.size(), 1u);
    // All elements are pointed at the one record before the command runs, so the check at the end
    // needs a single address to compare with, and one element moved to another record is enough to
    // fail it.
    for (std::int32_t r : members) RQXI1(JPUT, mt, r, fck, first);
    put_text("Name", "ZRVC-I");
    put_text("MemNam", "ALL");
    std::int32_t status = -9;
    TVMSNC("Ass+Fat+Mem+Acc", status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(shown("has no Fatigue check positions."));
    // The status and the message alone would not tell whether the command had already redirected
    // some elements before it met one it had to refuse, so the pointer of each is read back.
    for (std::int32_t r : members) {
        std::int32_t pos = 0;
        RQXI1(JGET, mt, r, fck, pos);
        EXPECT_EQ(pos, first) << r;
    }
}

// An unknown action or option is a message with status 0, unlike the refusals of known options,
// which give 1. A caller that looks at the status alone does not notice it.
TEST_F(InputCommands, UnknownActionAndOptionAreReported) {
    std::int32_t status = -1;
    TVSELE("Sel+Xyz", status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(shown("TVSELE Action not implemented:"));
    put_alt("MemOpt", "Sideways");
    EXPECT_EQ(accept("Sel+Sel+Include+Acc"), 0);
    EXPECT_TRUE(shown("TVSELE Option not implemented: Sideways"));
}

TEST_F(InputCommands, ElementListsHoldEachValueOnce) {
    // The types of the model, each once, in the order of their first element.
    std::vector<std::string> labels;
    for (const auto& e : model_.elements) {
        const std::string l = fatigue_commands::trimmed(fatigue_commands::element_type_label(e.type));
        // The expected list is built by first occurrence, not sorted: types met in the order 25,
        // 24, 25 would give the label of 25, then that of 24. Types with a blank label are left
        // out.
        if (!l.empty() && std::find(labels.begin(), labels.end(), l) == labels.end()) labels.push_back(l);
    }
    std::int32_t status = -1;
    TVCLST("ElTyp+Fil", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(list_texts("ElTyp", 8), labels);
    // Materials 12, 3, 12, ... are listed ascending, each once.
    std::int32_t mt = 0;
    const std::int32_t fmat = field_id("MEM.MAT", &mt);
    for (std::size_t k = 0; k < records_.size(); ++k) {
        // The second element gets material 3 and the others 12, so the stored order starts 12, 3,
        // 12. The names are right-adjusted in 8 characters, where the blank before 3 sorts ahead
        // of the 1 of 12; as trimmed texts, "12" would come before "3".
        std::string mat = k == 1 ? "       3" : "      12";
        std::int32_t one = 1, c8 = 8;
        RQXCA1(JPUT, mt, records_[k], fmat, storage::TextArray{mat, 8}, 1, one, c8);
    }
    TVCLST("ElMat+Fil", status);
    EXPECT_EQ(list_texts("ElMat", 8), (std::vector<std::string>{"3", "12"}));
    // Thicknesses of the shells, ascending and each once.
    std::set<float> thicknesses;
    for (const auto& e : model_.elements) {
        if (e.type != 24 && e.type != 25 && e.type != 26 && e.type != 28) continue;
        // Thicknesses are taken per node, since one shell may have several. They are rounded to
        // float before the set merges them, because the list is read back as float: two values
        // that differ only beyond that precision count as one.
        for (std::size_t k = 0; k < e.nodes.size(); ++k) thicknesses.insert(static_cast<float>(thickness_of(e, k)));
    }
    TVCLST("ElThc+Fil", status);
    // Two places more than expected, so a list with repeated values comes back longer and fails,
    // where an exact size could cut it to a length that looks right.
    std::vector<float> got(thicknesses.size() + 2);
    std::int32_t n = 0, st = 0;
    XSGRVC("ElThc", got, static_cast<std::int32_t>(got.size()), n, st);
    got.resize(static_cast<std::size_t>(std::max(n, 0)));
    EXPECT_EQ(got, std::vector<float>(thicknesses.begin(), thicknesses.end()));
}

TEST_F(InputCommands, CountsOfTheElementLists) {
    std::set<std::int32_t> types;
    for (const auto& e : model_.elements)
        if (!fatigue_commands::trimmed(fatigue_commands::element_type_label(e.type)).empty()) types.insert(e.type);
    std::int32_t count = -1, status = -1;
    // "Typ" counts the distinct types that have a label, not the elements. "Wnl" has nothing to
    // count here and answers status 1 together with the count 0.
    TVCLMX("Typ", count, status);
    EXPECT_EQ(count, static_cast<std::int32_t>(types.size()));
    TVCLMX("Wnl", count, status);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(status, 1);
}

TEST_F(InputCommands, WeldLineAndHotSpotListsWithoutRecords) {
    std::vector<std::string> texts(3, std::string(30, ' '));
    std::vector<float> reals(3);
    std::vector<std::int32_t> ints(3);
    // The four kinds read tables that hold no records in this test. The count must be written as 0
    // and the status as 1; both start at -1, so values left alone do not pass.
    for (const char* kind : {"Wnl", "AWn", "Hot", "AHt"}) {
        SCOPED_TRACE(kind);
        std::int32_t count = -1, status = -1;
        TVCLEL(kind, 3, count, texts, reals, ints, status);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(count, 0);
    }
}

TEST_F(InputCommands, FixedListsAndTheReturnPeriodDefaults) {
    std::int32_t status = -1;
    TVCLST("HotStrPnt+Fil", status);
    EXPECT_EQ(list_texts("HotStrPnt", 30), (std::vector<std::string>{"Hotspot", "1t/2", "3t/2"}));
    TVCLST("VtfStrRngPar+Fil", status);
    EXPECT_EQ(list_texts("VtfStrRngPar", 30).size(), 5u);
    // A list identifier with the number of entries it should have; with the static case switched
    // on, each of the two lists has one entry more, 9 to 10 and 8 to 9.
    struct Case {
        const char* id;
        bool with_static;
        std::size_t entries;
    };
    for (const Case& c : {Case{"LtrPrbVtfPar", false, 9}, Case{"LtrPrbVtfPar", true, 10},
                          Case{"LtrRtnPrtPar", false, 8}, Case{"LtrRtnPrtPar", true, 9}}) {
        SCOPED_TRACE(c.id);
        // Set before the fill, because the command reads the switch from the run state when it
        // builds the list. logical_word turns the bool into the word form kept there.
        fatigue::run_state().long_term.StaticCaseOn = fatigue::logical_word(c.with_static);
        TVCLST(std::string(c.id) + "+Fil", status);
        EXPECT_EQ(list_texts(c.id, 30).size(), c.entries);
    }
    // The probability exponents: the defaults go under "Prob" as well, the first time.
    auto integers = [](std::string_view key) {
        std::vector<std::int32_t> v(6);
        std::int32_t n = 0, st = 0;
        XSGIVC(key, v, 6, n, st);
        v.resize(static_cast<std::size_t>(st == 0 ? n : 0));
        return v;
    };
    fatigue::run_state().long_term.ProbabilityCount = 0;  // none defined
    TVCLST("UsrPrbExp+Fil", status);
    EXPECT_EQ(integers("UsrPrbExp"), (std::vector<std::int32_t>{2, 4, 6, 7, 8}));
    EXPECT_EQ(integers("Prob"), (std::vector<std::int32_t>{2, 4, 6, 7, 8}));
    // Emptied so that a second write under "Prob" would be visible. The next fill still lists five
    // exponents under its own key but leaves "Prob" alone, so a choice the user has made there is
    // not overwritten when the list is opened again.
    XSPTVL("Prob", status);
    TVCLST("UsrPrbExp+Fil", status);
    EXPECT_EQ(integers("UsrPrbExp").size(), 5u);
    EXPECT_TRUE(integers("Prob").empty());
    // A count of 0 means that no return periods have been defined, and the fill then offers the
    // five defaults.
    fatigue::run_state().long_term.ReturnPeriodCount = 0;
    TVCLST("UsrRtnPrd+Fil", status);
    std::vector<float> periods(6);
    std::int32_t n = 0, st = 0;
    XSGRVC("UsrRtnPrd", periods, 6, n, st);
    periods.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(periods, (std::vector<float>{0.5f, 1.0f, 5.0f, 20.0f, 50.0f}));
    // With nothing shown by the stress-transfer-function display the stress lists
    // are empty.
    for (const char* id : {"ElStrCmp", "HotStrCmp", "ElStrPnt"}) {
        // Two entries are put under the key first. The list must be empty afterwards, which shows
        // that the command clears old content and does not simply skip writing.
        std::vector<std::string> two = {"a", "b"};
        std::int32_t nout = 0;
        XSAPST(id, two, 2, nout, status);
        TVCLST(std::string(id) + "+Fil", status);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(list_texts(id, 8).empty()) << id;
    }
    // Identifiers without content, and unknown ones, leave everything as it was.
    for (const char* id : {"TimRng+Fil", "BasicLoads+Fil", "Nothing+Fil"}) {
        TVCLST(id, status);
        EXPECT_EQ(status, 0);
    }
}

// RUN records as the run engine writes them, with the fields the lists read.
// The stress component names follow the object the stress-transfer-function display
// shows; a capacity or a text length too small cuts them with a message each.
TEST_F(InputCommands, StressComponentNamesByTheObjectShown) {
    // A reference into the run state, so the values set in the loop are the ones TVFTXT reads.
    auto& display = fatigue::run_state().stress_display;
    // The first three values say what the display shows, the next two how long and how many the
    // texts may be. The rest is expected: the index of the name set, the names returned, and the
    // status, which is the number of values or characters cut.
    struct Case {
        std::int32_t kind, reference, type;
        std::int32_t length, capacity;
        std::int32_t set, count, status;
        const char* message;  // the cut told, or none
    };
    // Two rows cut something. A hot spot has 24 names; with room for 10 the other 14 are dropped
    // and the status is 14. With texts of 5 characters, the five names like "PhaSyz" lose one
    // letter each, so the status is 5 while the count stays 15.
    const Case cases[] = {
        {1, 0, 0, 8, 24, 0, 0, 0, nullptr},                   // nothing chosen yet: no names
        {2, 0, 0, 8, 24, 3, 24, 0, nullptr},                  // a hot spot
        {1, 0, 25, 8, 24, 1, 15, 0, nullptr},                 // a thin triangle, local system
        {1, 0, 0, 8, 24, 1, 15, 0, nullptr},                  // no type known: the set chosen last
        {1, 0, 28, 8, 24, 2, 21, 0, nullptr},                 // a thick shell
        {1, 1, 24, 8, 24, 3, 24, 0, nullptr},                 // the global system
        {1, 0, 20, 8, 24, 3, 24, 0, nullptr},                 // a brick
        {2, 0, 0, 8, 10, 3, 10, 14, "14 values ignored."},    // capacity 10
        {1, 0, 24, 5, 24, 1, 15, 5, "5 characters ignored."},  // five PhaS.. names lose one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.type) + " " + std::to_string(c.capacity));
        display.object_kind = c.kind;
        display.reference = c.reference;
        display.element_type = c.type;
        // Filled with "x" so that places the command leaves unwritten differ from the blanks
        // expected between the count and the capacity.
        std::vector<std::string> names(30, "x");
        std::int32_t count = -1, status = -1;
        shown_.clear();
        TVFTXT("Str", c.length, c.capacity, count, names, status);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(status, c.status);
        const auto expected = fatigue_commands::stress_component_names(c.set);
        for (std::int32_t k = 0; k < c.capacity; ++k) {
            // The expected text is blank to the full length and then overwritten by as much of the
            // name as fits: "Sp1" at length 8 gets five blanks behind it, "PhaSyz" at length 5
            // becomes "PhaSy". Places past the count stay blank.
            std::string want(static_cast<std::size_t>(c.length), ' ');
            if (k < c.count) {
                const std::string_view n = expected[static_cast<std::size_t>(k)];
                want.replace(0, std::min<std::size_t>(n.size(), want.size()), n.substr(0, want.size()));
            }
            EXPECT_EQ(names[static_cast<std::size_t>(k)], want) << k;
        }
        if (c.message) EXPECT_TRUE(shown(c.message));
        else EXPECT_TRUE(shown_.empty());
    }
    EXPECT_EQ(fatigue_commands::stress_component_names(3).size(), 24u);
    EXPECT_EQ(fatigue_commands::stress_component_names(3)[9], "SzzIm");
    std::vector<std::string> none(3, "x");
    std::int32_t count = -1, status = -1;
    TVFTXT("Xyz", 8, 3, count, none, status);
    EXPECT_EQ(none, std::vector<std::string>(3, "x"));  // only "Str" does anything
    EXPECT_EQ(status, 0);
}

// The stress lists of the dialog: the names through TVFTXT, the stress-point numbers
// through TVCLSP (at most 10).
TEST_F(InputCommands, StressListsFillTheDialog) {
    auto& display = fatigue::run_state().stress_display;
    // Sets the whole display back, so the first fill finds no object kind and lists nothing. It
    // also leaves the reference at 0, the local system, which is why the shell of type 24 further
    // down has 15 names and not 24.
    display = {};
    std::int32_t status = -1;
    TVCLST("HotStrCmp+Fil", status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(list_texts("HotStrCmp", 8).empty());
    display.object_kind = 2;
    TVCLST("HotStrCmp+Fil", status);
    const auto hot = list_texts("HotStrCmp", 8);
    ASSERT_EQ(hot.size(), 24u);
    EXPECT_EQ(hot.front(), "Sp1");
    EXPECT_EQ(hot.back(), "PhaSyz");
    display.object_kind = 1;
    display.element_type = 24;
    TVCLST("ElStrCmp+Fil", status);
    EXPECT_EQ(list_texts("ElStrCmp", 8).size(), 15u);
    // The number of stress points, and how many numbers the list should hold. 12 points give 1 to
    // 10, because the list stops at ten; 0 points give an empty list, which also has to replace
    // the ten entries before it.
    for (const auto& [points, expected] : std::vector<std::pair<std::int32_t, std::int32_t>>{{8, 8}, {12, 10}, {0, 0}}) {
        display.stress_points = points;
        status = -1;
        TVCLST("ElStrPnt+Fil", status);
        EXPECT_EQ(status, 0);
        // Room for 12, more than the limit of ten, so that numbers past the limit would be read
        // back and not cut off by the test itself.
        std::vector<std::int32_t> got(12, 0);
        std::int32_t n = 0, st = 0;
        XSGIVC("ElStrPnt", got, 12, n, st);
        got.resize(static_cast<std::size_t>(std::max(n, 0)));
        std::vector<std::int32_t> want;
        for (std::int32_t k = 1; k <= expected; ++k) want.push_back(k);
        EXPECT_EQ(got, want) << points;
    }
}

// Adds RUN records to the fixture and reads them through the two commands that must agree on the
// kinds: TVCLRS for the names, TVNRUN for the counts.
class RunLists : public InputCommands {
protected:
    // Writes one RUN record with the fields the lists look at: the name, the kind of check and the
    // logical words. Records are listed in the reverse of the order of these calls.
    void add_run(std::string_view name, std::string_view check, bool saved, bool long_term) {
        std::int32_t t = 0;
        const std::int32_t fnam = field_id("RUN.NAM", &t), fchk = field_id("RUN.CHK"), flrs = field_id("RUN.LRS");
        ASSERT_GT(fnam, 0);
        // The record is made with RUN.IRS at a size of one, enough for lists that do not read its
        // integers. The tests of the current run's own data make their records differently.
        const std::array<std::int32_t, 1> sizes{1}, fields{field_id("RUN.IRS")};
        std::int32_t rec = JNOADR, ierr = 0;
        RQRECV(t, 1, sizes, fields, rec, ierr);
        ASSERT_EQ(ierr, 0);
        // The two texts are laid out differently: the name is right-adjusted in 8 characters, the
        // check starts at the left and is filled with blanks.
        std::string n = fatigue_commands::right_adjusted(name, 8), c(check);
        c.resize(8, ' ');
        std::int32_t n8 = 8;
        RQXC1(JPUT, t, rec, fnam, n, n8);
        // Set again before the second write, so that its length does not depend on what the first
        // call left in the variable.
        n8 = 8;
        RQXC1(JPUT, t, rec, fchk, c, n8);
        std::vector<std::int32_t> logicals(100, 1);
        // Here 0 marks a run as saved and 1 as not saved, the reverse of the bool passed in. The
        // same holds for the long-term word, number 91 counted from one; the saved word is number
        // 10.
        logicals[9] = saved ? 0 : 1;
        logicals[90] = long_term ? 0 : 1;
        std::int32_t nl = 100;
        RQXIA1(JPUT, t, rec, flrs, logicals, 100, nl);
    }
    // The names listed for a kind, trimmed, in the order the command gives them. There is room for
    // 6 runs, and the vector is cut to the count returned, so a kind without runs gives an empty
    // one.
    std::vector<std::string> names(std::string_view kind) {
        std::vector<std::string> out(6, std::string(8, ' '));
        std::int32_t count = 0, status = 0;
        TVCLRS(kind, 6, count, out, status);
        out.resize(static_cast<std::size_t>(count));
        for (auto& s : out) s = fatigue_commands::trimmed(s);
        return out;
    }
    // Starts at -1, so a count that is not written differs from the 0 of a kind without runs.
    std::int32_t count(std::string_view kind) {
        std::int32_t n = -1, status = 0;
        TVNRUN(kind, n, status);
        return n;
    }
};

TEST_F(RunLists, EmptyTableListsAndCountsNothing) {
    for (const char* kind : {"Exe", "SEx", "Ele", "Hot"}) {
        EXPECT_TRUE(names(kind).empty()) << kind;
        EXPECT_EQ(count(kind), 0) << kind;
    }
}

TEST_F(RunLists, KindsInReverseStorageOrder) {
    add_run("A", "ELEMENT", true, false);
    add_run("B", "HOTSPOT", true, true);
    add_run("C", "ELEMENT", false, false);
    struct Case {
        const char* kind;
        std::vector<std::string> listed;
        std::int32_t counted;
    };
    // A is a saved element run, B a saved hot-spot run with long-term results, C an element run
    // not saved. "SEx" therefore drops C, "Ele" drops B and "SEl" keeps A alone. Listing and
    // counting differ for "SEr" and "SHt": TVCLRS names B, TVNRUN answers 0. An unknown kind gives
    // nothing in both.
    for (const Case& c : {Case{"Exe", {"C", "B", "A"}, 3}, Case{"SEx", {"B", "A"}, 2}, Case{"SEr", {"B"}, 0},
                          Case{"Ele", {"C", "A"}, 2}, Case{"SEl", {"A"}, 1}, Case{"SEt", {}, 0},
                          Case{"Hot", {"B"}, 1}, Case{"SHo", {"B"}, 1}, Case{"SHt", {"B"}, 0},
                          Case{"Xyz", {}, 0}}) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(names(c.kind), c.listed);
        EXPECT_EQ(count(c.kind), c.counted);
    }
    std::int32_t status = -1;
    TVCLST("ExeRuns+Fil", status);
    EXPECT_EQ(list_texts("ExeRuns", 8), (std::vector<std::string>{"C", "B", "A"}));
    // The update after a deletion writes under the same key as the fill. The list already holds
    // three names, and three are expected again, so the update replaces the entries and does not
    // append to them.
    TVCLST("Del+Run+Upd", status);
    EXPECT_EQ(list_texts("ExeRuns", 8), (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(InputCommands, EnvironmentListsAreEmptiedWithoutUsedDirections) {
    // The directions of the fixture carry no probability: the lists show nothing.
    std::int32_t status = -1;
    for (const char* id : {"WavDirUse+Fil", "SeaStates+Fil", "WavDirUseSRD+Fil"}) {
        SCOPED_TRACE(id);
        TVCLST(id, status);
        EXPECT_EQ(status, 0);
        // The value key is the identifier without its last four characters, "+Fil":
        // "WavDirUse+Fil" is read under "WavDirUse".
        EXPECT_TRUE(list_texts(std::string_view(id).substr(0, std::string_view(id).size() - 4), 8).empty());
    }
    // The lists of the current run need a run.
    TVCLST("WavDirRun+Fil", status);
    EXPECT_EQ(status, 0);
}

TEST_F(InputCommands, UnknownEnvironmentKindWritesNothing) {
    // Recognisable values, to see that an unknown kind leaves the caller's array alone while the
    // count and the number left over are still set to 0.
    std::vector<float> reals(4, 7.0f);
    std::vector<std::int32_t> ints(4, 7);
    std::int32_t count = -1, left = -1;
    TVFENV("Xyz", 4, count, reals, ints, left);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(reals[0], 7.0f);
}

}  // namespace

namespace {

// The range check of element coordinates, with the dialog values put directly.
class HotspotPoint : public InputCommands {
protected:
    // Puts an element number and three coordinates under the keys of its shape and returns the
    // error of TVHPNT. A result of -9 means that the command did not write it, -1 that the model
    // has no fitting element.
    std::int32_t evaluate(std::int32_t type, std::string_view shape, std::array<double, 3> values) {
        // The first element of the shape's family (the type given or another of it).
        const interface::ModelElementData* found = nullptr;
        // The first element of the given type is taken. One of another type with the same shape is
        // accepted only when the model has none of the given type, which first_of_type tells by an
        // external number of 0.
        for (const auto& m : model_.elements)
            if (m.type == type || (!found && fatigue_commands::hotspot_shape(m.type) == shape &&
                                   first_of_type(type).external == 0))
                if (!found) found = &m;
        // A fatal assertion needs a function that returns void, and this one returns the error, so
        // the missing element is reported here and the function is left by hand.
        EXPECT_NE(found, nullptr) << type;
        if (!found) return -1;
        const auto& e = *found;
        std::int32_t st = 0;
        XSPINT("EleN-hot", e.external, st);
        const char* keys[3][3] = {{"Xi-hot", "Eta-hot", "Zeta-hot"}, {"A1-hot", "A2-hot", "Zeta -hot"},
                                  {"V1-hot", "V2-hot", "V3-hot"}};
        // Each shape has its own three keys: the first row for "Quadri", the second for "Triang",
        // the third for other shapes, here "Tetra".
        const std::size_t row = shape == "Quadri" ? 0 : shape == "Triang" ? 1 : 2;
        for (std::size_t k = 0; k < 3; ++k) XSPDBL(keys[row][k], values[k], st);
        std::int32_t node = 0, element = 0, internal = 0, error = -9;
        std::string text(15, ' ');
        std::array<double, 3> xyz{};
        std::array<double, 4> natural{};
        TVHPNT("Id-hot", "Element Coordinates", node, -1, shape, text, element, internal, xyz, natural, error);
        return error;
    }
};

TEST_F(HotspotPoint, RangeOfElementCoordinatesWithItsTolerance) {
    struct Case {
        std::int32_t type;
        const char* shape;
        std::array<double, 3> values;
        bool accepted;
    };
    // The tolerance is 0.001. On a quadrilateral 1.001 still passes and 1.0011 does not. For the
    // triangle 0.6 + 0.5 = 1.1 is too large, and -0.0011 lies too far below zero. For the
    // tetrahedron the sum counts: 0.5 + 0.25 + 0.2505 = 1.0005 passes, 0.5 + 0.25 + 0.252 = 1.002
    // is refused.
    for (const Case& c : {Case{24, "Quadri", {1.001, 0.0, 0.0}, true}, Case{24, "Quadri", {1.0011, 0.0, 0.0}, false},
                          Case{24, "Quadri", {0.0, -1.001, 0.0}, true}, Case{25, "Triang", {0.6, 0.5, 0.0}, false},
                          Case{25, "Triang", {0.2, 0.3, 0.0}, true}, Case{25, "Triang", {-0.0011, 0.5, 0.0}, false},
                          Case{31, "Tetra", {0.5, 0.25, 0.2505}, true}, Case{31, "Tetra", {0.5, 0.25, 0.252}, false}}) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.values[0]) + " " + std::to_string(c.values[1]) +
                     " " + std::to_string(c.values[2]));
        shown_.clear();
        // The range check passes or refuses; a value it passes within its tolerance
        // may still lie outside the element for the location, which has its own.
        const std::int32_t error = evaluate(c.type, c.shape, c.values);
        if (!c.accepted) {
            EXPECT_EQ(error, 1);
        }
        // Checked in both directions: a refused value must give the message, and an accepted one
        // must not, even if the location then fails for a reason of its own.
        EXPECT_EQ(shown("out of range"), !c.accepted);
    }
}

TEST_F(HotspotPoint, ElementOfAnotherTypeIsRefused) {
    // A beam of the model is no element the hot-spot points accept.
    const interface::ModelElementData* other = nullptr;
    for (const auto& m : model_.elements)
        if (!other && fatigue_commands::hotspot_shape(m.type).empty()) other = &m;
    ASSERT_NE(other, nullptr);
    const auto& beam = *other;
    std::int32_t st = 0;
    // With "Coordinates" the element number is put under "Elco-hot" and the point under the X, Y
    // and Z keys, not under those used for element coordinates. The shape passed is "Quadri",
    // though the chosen element has no hot-spot shape, so the refusal has to come from the
    // element.
    XSPINT("Elco-hot", beam.external, st);
    for (const char* k : {"X-hot", "Y-hot", "Z-hot"}) XSPDBL(k, 0.0, st);
    std::int32_t node = 0, element = 0, internal = 0, error = -9;
    std::string text(15, ' ');
    std::array<double, 3> xyz{};
    std::array<double, 4> natural{};
    TVHPNT("Id-hot", "Coordinates", node, -1, "Quadri", text, element, internal, xyz, natural, error);
    EXPECT_EQ(error, 1);
    EXPECT_TRUE(shown("is not in the model or is not a TARVIK element."));
}

}  // namespace

namespace {

TEST_F(InputCommands, WeldLineMethodGoesToTheSetting) {
    struct Case {
        const char* alternative;
        std::int32_t method;
    };
    // Two alternatives are recognised, and another text falls back to 0, the value of "Sector
    // Stress". The order lets the last two rows also show that a method set earlier, 2, is
    // replaced by 0.
    for (const Case& c : {Case{"Area Stress", 1}, Case{"ZRV-RP-K518_2012", 2}, Case{"Sector Stress", 0},
                          Case{"Anything", 0}}) {
        SCOPED_TRACE(c.alternative);
        put_alt("WNLMSwt", c.alternative);
        std::int32_t status = -1;
        TVWLDA("Ass+WNL+Met+Acc", status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(fatigue_commands::weld_line_method(), c.method);
        // Read from the settings as well as through weld_line_method(), so the stored value and
        // the one the other commands ask for are known to agree.
        std::int32_t stored = -9;
        HXGEIC("WELD NORMAL LINE METHOD", stored);
        EXPECT_EQ(stored, c.method);
    }
}

}  // namespace

namespace {

// Tests of the choice of a data set, which makes a directory current. They add SUP records in
// directory 1 and read back the name the dialog shows.
class DataSetSelection : public InputCommands {
protected:
    // Enters directory 1 to write the record and leaves it current. The callers rely on that: a
    // selection made right afterwards starts from COMMON. The number given as directory is the one
    // that becomes current when the name is chosen.
    void add_data_set(std::string_view name, std::int32_t directory, std::int32_t reference) {
        enter(1);
        std::int32_t t = 0;
        const std::int32_t fnam = field_id("SUP.NAM", &t), fdds = field_id("SUP.DDS"), fhie = field_id("SUP.HIE");
        ASSERT_GT(fnam, 0);
        std::int32_t rec = JNOADR, ierr = 0;
        RQRECN(t, rec, ierr);
        // When the plain call cannot make the record, it is made with a size for the field
        // SUP.HIE. Just the result of the last attempt is asserted, so a failure of the first is
        // no error.
        if (ierr != 0) {
            const std::array<std::int32_t, 1> sizes{1}, fields{field_id("SUP.HIE")};
            RQRECV(t, 1, sizes, fields, rec, ierr);
        }
        ASSERT_EQ(ierr, 0);
        std::string n(name);
        n.resize(16, ' ');
        std::int32_t n16 = 16;
        RQXC1(JPUT, t, rec, fnam, n, n16);
        RQXI1(JPUT, t, rec, fdds, directory);
        RQXI1(JPUT, t, rec, fhie, reference);
    }
    std::string shown_name() {
        std::string v(16, ' ');
        std::int32_t st = 0;
        XSGTXT("Name", v, st);
        return fatigue_commands::trimmed(v);
    }
};

TEST_F(DataSetSelection, CommonWhileDirectoryOneIsCurrentAndTheListOfDataSets) {
    enter(1);
    std::int32_t status = -1;
    TVSELF("Sel+Dat+Upd", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(shown_name(), "COMMON");
    add_data_set("MODEL", 2, 1);
    // The update has left COMMON under this key. It is emptied so that the list read next comes
    // from the fill alone.
    XSPTVL("Name", status);
    TVSELF("Sel+Dat+Nam+Fil", status);
    EXPECT_EQ(status, 0);
    const std::vector<std::string> names = list_texts("Name", 16);
    EXPECT_NE(std::find(names.begin(), names.end(), "MODEL"), names.end());
    TVSELF("Sel+Dat+Xyz", status);
    // An unknown action gives status 1 here, whereas TVSELE reports one with status 0.
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(shown("Callback to S/R TVSELF is illegal. Action code:"));
}

TEST_F(DataSetSelection, NameInLowerCaseMakesItsDirectoryCurrent) {
    add_data_set("MODEL", 2, 1);
    std::int32_t status = -1;
    // The record holds the name in capitals; the text typed in small letters must still find it,
    // and the message and the stored body name then show the capitals.
    put_text("Name", "model");
    TVSELF("Sel+Dat+Acc", status);
    EXPECT_EQ(status, 0);
    std::int32_t unit = 0, directory = 0;
    RQDIRG(unit, directory);
    EXPECT_EQ(directory, 2);
    // The old name is padded with blanks in the message, so the text is compared with those blanks
    // in it.
    EXPECT_TRUE(shown("COMMON            to  MODEL"));
    std::string body(16, ' ');
    HXGETC("BODY NAME", body);
    EXPECT_EQ(fatigue_commands::trimmed(body), "MODEL");
    // The next opening shows the data set of the current directory.
    TVSELF("Sel+Dat+Upd", status);
    EXPECT_EQ(shown_name(), "MODEL");
    put_text("Name", "NOSUCH");
    TVSELF("Sel+Dat+Acc", status);
    EXPECT_EQ(status, 1);
    // The refused name must leave directory 2 current, the one chosen before, and not fall back to
    // directory 1.
    RQDIRG(unit, directory);
    EXPECT_EQ(directory, 2);
}

}  // namespace

namespace {

TEST_F(RunLists, LongTermComponentsOfTheCurrentRun) {
    std::int32_t t = 0;
    const std::int32_t firs = field_id("RUN.IRS", &t), firz = field_id("RUN.IRZ"), ftrs = field_id("RUN.TRS");
    // Unlike add_run, this record gets RUN.IRS at its full 440 integers, since the command reads
    // the component data from them.
    const std::array<std::int32_t, 1> sizes{440}, fields{firs};
    std::int32_t rec = JNOADR, ierr = 0;
    RQRECV(t, 1, sizes, fields, rec, ierr);
    ASSERT_EQ(ierr, 0);
    // The sizes stored with the record have to fit the arrays written below: the first is the 440
    // integers, the last the 100 texts. The test later expects the same four back in saved_sizes.
    std::array<std::int32_t, 4> irz{440, 44, 108, 100};
    std::int32_t n = 4;
    RQXIA1(JPUT, t, rec, firz, irz, 4, n);
    std::vector<std::int32_t> irs(440, 0);
    irs[2] = 2;    // integer 3: the component count
    irs[3] = 418;  // integer 4: where the second component list starts
    n = 440;
    RQXIA1(JPUT, t, rec, firs, irs, 440, n);
    std::string texts(100 * 72, ' ');
    // The texts lie one after another, 72 characters each, so text k counted from zero starts at k
    // * 72. The two names go into 68 and 69, while the others stay blank; a command that read from
    // another place would find blanks.
    texts.replace(68 * 72, 3, "Sp1");
    texts.replace(69 * 72, 3, "Seq");
    std::int32_t nt = 100, nc = 72;
    RQXCA1(JPUT, t, rec, ftrs, storage::TextArray{texts, 72}, 100, nt, nc);
    auto& rs = fatigue::run_state();
    // No current run: nothing changes.
    std::int32_t status = -1;
    TVLRUN("GET", status);
    EXPECT_EQ(rs.NCOMP, 0);
    // The command takes the run from CURREC. Until this is set it leaves NCOMP at 0, as the call
    // before shows; afterwards the same call loads two components.
    rs.CURREC = rec;
    TVLRUN("GET", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(rs.NCOMP, 2);
    EXPECT_EQ(rs.LTCNAM.view(0), "Sp1");
    EXPECT_EQ(rs.LTCNAM.view(1), "Seq");
    EXPECT_EQ(rs.saved_sizes, irz);
    TVCLST("LngTrmStrPrtRun+Fil", status);
    EXPECT_EQ(list_texts("LngTrmStrPrtRun", 3), (std::vector<std::string>{"Sp1", "Seq"}));
}

}  // namespace

namespace {

TEST_F(RunLists, HotSpotsOfTheCurrentRun) {
    std::int32_t ht = 0;
    const std::int32_t hnme = field_id("HOT.NME", &ht);
    std::vector<std::int32_t> hot;
    // Three hot spots, their addresses kept in the order they were made so that the run can refer
    // to them by position. The names are filled with blanks to 15 characters.
    for (const char* name : {"HA", "HB", "HC"}) {
        std::int32_t rec = JNOADR, ierr = 0;
        RQRECN(ht, rec, ierr);
        ASSERT_EQ(ierr, 0);
        std::string n(name);
        n.resize(15, ' ');
        std::int32_t n15 = 15;
        RQXC1(JPUT, ht, rec, hnme, n, n15);
        hot.push_back(rec);
    }
    add_run("E", "ELEMENT", true, false);
    std::int32_t t = 0;
    const std::int32_t fnam = field_id("RUN.NAM", &t), fchk = field_id("RUN.CHK"), fhot = field_id("RUN.HOT");
    const std::array<std::int32_t, 1> sizes{1}, fields{field_id("RUN.IRS")};
    std::int32_t rec = JNOADR, ierr = 0;
    // Made as a run makes its record, with its dynamic lists set up.
    DEVREC(t, 1, sizes, fields, rec, ierr);
    ASSERT_EQ(ierr, 0);
    // The name is written out in the stored layout, right-adjusted to 8 characters. RUNNAM below
    // is given exactly the same text, because the run is looked up by it.
    std::string name = "       H", check = "HOTSPOT ";
    std::int32_t n8 = 8;
    RQXC1(JPUT, t, rec, fnam, name, n8);
    n8 = 8;
    RQXC1(JPUT, t, rec, fchk, check, n8);
    // The addresses as the run stores them, a dynamic list appended by TVRUNT: the
    // first twice, a gap, one more after it. (The test once wrote the words of the
    // field plainly, a layout no run writes, and the list of a real run came out
    // empty.)
    (void)fhot;
    // In names this is HA, HA, HC, a zero, HB. The list shows HA once although it is stored twice,
    // goes on to HC, and ends at the zero, so HB behind it does not appear.
    const std::array<std::int32_t, 5> addresses{hot[0], hot[0], hot[2], 0, hot[1]};
    TVRUNT("HOT", rec, 5, addresses);
    auto& rs = fatigue::run_state();
    rs.RUNNAM.assign("       H");
    std::int32_t status = -1;
    TVCLST("RunHot+Fil", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(list_texts("RunHot", 30), (std::vector<std::string>{"HA", "HC"}));
    // An element run lists nothing.
    rs.RUNNAM.assign("       E");
    // The key still holds HA and HC from the fill before, so an empty result also shows that the
    // command removed them.
    TVCLST("RunHot+Fil", status);
    EXPECT_TRUE(list_texts("RunHot", 30).empty());
}

}  // namespace
