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
#include "fatigue/commands/element_selection_command.hpp"
#include "fatigue/commands/list_fills.hpp"
#include "fatigue/commands/run_lists.hpp"
#include "fatigue/model/tests/transferred_model_fixture.hpp"
#include "framecheck/selections/member_selections.hpp"
#include "storage/sets/set_operations.hpp"
#include "storage/sets/set_tables.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

using fatigue_test::field_id;
using fatigue_test::member_name;

class InputCommands : public fatigue_test::TransferredModel {
protected:
    void SetUp() override {
        TransferredModel::SetUp();
        fatigue_commands::reset_element_selection();
        load(default_options());
        enter(2);
    }
    void TearDown() override {
        fatigue_commands::reset_element_selection();
        TransferredModel::TearDown();
    }
    static void put_text(std::string_view key, std::string_view value) {
        std::int32_t st = 0;
        XSPTXT(key, value, st);
        ASSERT_EQ(st, 0) << key;
    }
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
    std::int32_t set_records() {
        std::int32_t n = 0;
        RQNREC(dm_definitions().set_table, n);
        return n;
    }
    std::int32_t accept(std::string_view action) {
        std::int32_t status = -9;
        TVSELE(action, status);
        return status;
    }
    std::int32_t count_of(std::string_view name) {
        std::int32_t set = -1, found = 0;
        DMFNAM(fatigue_commands::right_adjusted(name, 8), framecheck::member_table(), set, found);
        return found == -1 ? fatigue_commands::element_count_of(set) : -1;
    }
    std::vector<std::string> list_texts(std::string_view key, std::int32_t width) {
        std::int32_t n = 0, len = 0, st = 0;
        XSGNVL(key, n, len, st);
        std::vector<std::string> out(static_cast<std::size_t>(std::max(n, 0)), std::string(width, ' '));
        if (n > 0) XSGTVC(key, out, n, n, st);
        for (auto& t : out) t = fatigue_commands::trimmed(t);
        return out;
    }
};

TEST_F(InputCommands, IntersectionIsRefusedForEveryOptionBeforeASetIsMade) {
    const std::int32_t before = set_records();
    for (const char* option : {"All", "Element", "Set", "Group", "Current", "With Material"}) {
        SCOPED_TRACE(option);
        put_alt("MemOpt", option);
        put_text("Element", "1");
        put_text("SelNam", "A");
        put_text("SetNam", "NEWSET");
        shown_.clear();
        EXPECT_EQ(accept("Sel+Set+Sel+Intersect+Acc"), 1);
        EXPECT_TRUE(shown("Set intersection not implemented."));
        EXPECT_EQ(set_records(), before);
    }
}

TEST_F(InputCommands, GroupWithAStepOfZeroIsRefused) {
    put_alt("MemOpt", "Group");
    put_int("FirstM", 1);
    put_int("LastM", 10);
    put_int("StepM", 0);
    EXPECT_EQ(accept("Sel+Sel+Include+Acc"), 1);
    EXPECT_TRUE(shown("TVSELE: Step of Group must be greater than 0."));
    EXPECT_EQ(count_of("DEFAULT"), 0);
}

TEST_F(InputCommands, GroupTakesEveryStepAndSkipsMissingNumbers) {
    // The generated elements carry the numbers of the generator; a group over
    // them with step 3 takes every third number that exists.
    std::vector<std::int32_t> numbers;
    for (const auto& e : model_.elements) numbers.push_back(e.external);
    std::sort(numbers.begin(), numbers.end());
    const std::int32_t first = numbers.front(), last = numbers.back();
    std::int32_t expected = 0;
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
    EXPECT_EQ(accept("Sel+Sel+Only+Acc"), 0);
    EXPECT_EQ(count_of("DEFAULT"), 0);
}

TEST_F(InputCommands, ElementNamesWinOverSetNamesAndTheListKeepsDefaultOut) {
    const std::int32_t one = model_.elements[0].external, two = model_.elements[1].external;
    // A set named like the first element, holding the second one.
    put_alt("MemOpt", "Element");
    put_text("Element", std::to_string(two));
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
    EXPECT_EQ(list_texts("ElementSet", 8), std::vector<std::string>{std::to_string(one)});
}

TEST_F(InputCommands, FirstIncludeFromAnotherDialogReplacesTheSet) {
    put_alt("MemOpt", "All");
    EXPECT_EQ(accept("Sel+Sel+Include+Acc"), 0);
    const std::int32_t all = count_of("DEFAULT");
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
        if (!l.empty() && std::find(labels.begin(), labels.end(), l) == labels.end()) labels.push_back(l);
    }
    std::int32_t status = -1;
    TVCLST("ElTyp+Fil", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(list_texts("ElTyp", 8), labels);
    TVCLST("ElMat+Fil", status);
    // The fixture gives every member the material "STEEL", which is no number.
    EXPECT_TRUE(list_texts("ElMat", 8).empty());
    // Thicknesses of the shells, ascending and each once.
    std::set<float> thicknesses;
    for (const auto& e : model_.elements) {
        if (e.type != 24 && e.type != 25 && e.type != 26 && e.type != 28) continue;
        for (std::size_t k = 0; k < e.nodes.size(); ++k) thicknesses.insert(static_cast<float>(thickness_of(e, k)));
    }
    TVCLST("ElThc+Fil", status);
    std::vector<float> got(thicknesses.size() + 2);
    std::int32_t n = 0, st = 0;
    XSGRVC("ElThc", got, static_cast<std::int32_t>(got.size()), n, st);
    got.resize(static_cast<std::size_t>(std::max(n, 0)));
    EXPECT_EQ(got, std::vector<float>(thicknesses.begin(), thicknesses.end()));
}

TEST_F(InputCommands, WeldLineAndHotSpotListsWithoutRecords) {
    std::vector<std::string> texts(3, std::string(30, ' '));
    std::vector<float> reals(3);
    std::vector<std::int32_t> ints(3);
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
    struct Case {
        const char* id;
        bool with_static;
        std::size_t entries;
    };
    for (const Case& c : {Case{"LtrPrbVtfPar", false, 9}, Case{"LtrPrbVtfPar", true, 10},
                          Case{"LtrRtnPrtPar", false, 8}, Case{"LtrRtnPrtPar", true, 9}}) {
        SCOPED_TRACE(c.id);
        fatigue::run_state().long_term.StaticCaseOn = fatigue::logical_word(c.with_static);
        TVCLST(std::string(c.id) + "+Fil", status);
        EXPECT_EQ(list_texts(c.id, 30).size(), c.entries);
    }
    TVCLST("UsrRtnPrd+Fil", status);
    std::vector<float> periods(6);
    std::int32_t n = 0, st = 0;
    XSGRVC("UsrRtnPrd", periods, 6, n, st);
    periods.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(periods, (std::vector<float>{0.5f, 1.0f, 5.0f, 20.0f, 50.0f}));
    // Identifiers without content, and unknown ones, leave everything as it was.
    for (const char* id : {"TimRng+Fil", "BasicLoads+Fil", "Nothing+Fil"}) {
        TVCLST(id, status);
        EXPECT_EQ(status, 0);
    }
}

// RUN records as the run engine writes them, with the fields the lists read.
class RunLists : public InputCommands {
protected:
    void add_run(std::string_view name, std::string_view check, bool saved, bool long_term) {
        std::int32_t t = 0;
        const std::int32_t fnam = field_id("RUN.NAM", &t), fchk = field_id("RUN.CHK"), flrs = field_id("RUN.LRS");
        ASSERT_GT(fnam, 0);
        const std::array<std::int32_t, 1> sizes{1}, fields{field_id("RUN.IRS")};
        std::int32_t rec = JNOADR, ierr = 0;
        RQRECV(t, 1, sizes, fields, rec, ierr);
        ASSERT_EQ(ierr, 0);
        std::string n = fatigue_commands::right_adjusted(name, 8), c(check);
        c.resize(8, ' ');
        std::int32_t n8 = 8;
        RQXC1(JPUT, t, rec, fnam, n, n8);
        n8 = 8;
        RQXC1(JPUT, t, rec, fchk, c, n8);
        std::vector<std::int32_t> logicals(100, 1);
        logicals[9] = saved ? 0 : 1;
        logicals[90] = long_term ? 0 : 1;
        std::int32_t nl = 100;
        RQXIA1(JPUT, t, rec, flrs, logicals, 100, nl);
    }
    std::vector<std::string> names(std::string_view kind) {
        std::vector<std::string> out(6, std::string(8, ' '));
        std::int32_t count = 0, status = 0;
        TVCLRS(kind, 6, count, out, status);
        out.resize(static_cast<std::size_t>(count));
        for (auto& s : out) s = fatigue_commands::trimmed(s);
        return out;
    }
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
        EXPECT_TRUE(list_texts(std::string_view(id).substr(0, std::string_view(id).size() - 4), 8).empty());
    }
    // The lists of the current run need a run.
    TVCLST("WavDirRun+Fil", status);
    EXPECT_EQ(status, 0);
}

TEST_F(InputCommands, UnknownEnvironmentKindWritesNothing) {
    std::vector<float> reals(4, 7.0f);
    std::vector<std::int32_t> ints(4, 7);
    std::int32_t count = -1, left = -1;
    TVFENV("Xyz", 4, count, reals, ints, left);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(reals[0], 7.0f);
}

}  // namespace
