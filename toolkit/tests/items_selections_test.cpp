// toolkit/tests/items_selections_test.cpp
//
// The selection languages of line mode: multiple-selection list boxes (actions,
// wildcards, parentheses, groups, defaults), matrices (rows, actions, groups, row
// selection, set-up checks and the value exchange of their columns) and Selection
// items with their action buttons.
#include <gtest/gtest.h>

#include "toolkit/buffers/dialog_values.hpp"
#include "items_fixture.hpp"

namespace {

using toolkit::items::MatrixItem;
using toolkit::items::MListBoxItem;
using toolkit::items::SelectionItem;

using MultipleSelection = ItemsTest;
using Matrices = ItemsTest;
using Selections = ItemsTest;

using Results = std::vector<std::int32_t>;

TEST_F(MultipleSelection, ParenthesesWildcardsAndExclude) {
    auto* box = as<MListBoxItem>("Lists", "Elements");
    EXPECT_EQ(words(box, {"(", "A*", "EXCL", "A1", ")"}), (Results{4, 4, 4, 4, 5}));
    EXPECT_EQ(box->selection, (TextList{"A2", "A12"}));
    // A single value ends the input at once.
    EXPECT_EQ(words(box, {"B7"}), (Results{5}));
    EXPECT_EQ(box->selection, (TextList{"A2", "A12", "B7"}));
    EXPECT_EQ(words(box, {"ONLY"}), (Results{4}));
    EXPECT_EQ(UxItemPromptSuffix(box), std::optional<std::string>("Elements (ONLY)"));
    EXPECT_EQ(words(box, {"C1"}), (Results{5}));
    EXPECT_EQ(box->selection, TextList{"C1"});
    journal_.clear();
    EXPECT_TRUE(UxItemJournalText(box));
    EXPECT_EQ(journal_, (std::vector<std::string>{"(", "ONLY", "C1", ")"}));
    EXPECT_EQ(MListBoxItemToAi(*box), 0);
    TextList stored;
    EXPECT_EQ(UxAiGetTextVec("Elements", stored), 0);
    EXPECT_EQ(stored, TextList{"C1"});
}

TEST_F(MultipleSelection, MessagesAndDefaults) {
    auto* box = as<MListBoxItem>("Lists", "Elements");
    EXPECT_EQ(words(box, {":"}), (Results{3}));
    EXPECT_EQ(queued(), "There is no default.\n");
    EXPECT_EQ(words(box, {"Q9"}), (Results{3}));
    EXPECT_EQ(queued(), "Elements: Cannot match: Q9\n");
    EXPECT_EQ(words(box, {"(", "B7", "("}), (Results{4, 4, 4}));
    ASSERT_FALSE(issued_.empty());
    EXPECT_EQ(issued_.back().second, "Repeated use of selection start ignored: (\n");
    EXPECT_EQ(words(box, {")"}), (Results{5}));
    EXPECT_EQ(box->selection, TextList{"B7"});
    EXPECT_EQ(words(box, {":"}), (Results{5}));  // the current selection is the default
    EXPECT_EQ(box->selection, TextList{"B7"});
    EXPECT_EQ(words(box, {"GROUP", "x"}), (Results{4, 3}));
    EXPECT_EQ(queued(), "Cannot understand: x. Please finish the group entry.\n");
    EXPECT_EQ(type(box, kTokAbort, ".."), 5);
    // A name list wants names.
    EXPECT_EQ(words(box, {"1.5"}), (Results{3}));
    EXPECT_EQ(queued(), "Cannot understand: 1.5. Please give a name.\n");
}

TEST_F(MultipleSelection, GroupsOfWholeNumbers) {
    auto* box = as<MListBoxItem>("Lists", "Numbers");
    EXPECT_EQ(words(box, {"GROUP", "1", "10", "3"}), (Results{4, 4, 4, 5}));
    EXPECT_EQ(box->selection, (TextList{"1", "4", "7", "10"}));
    EXPECT_EQ(words(box, {"ONLY", "GROUP", "10", "1", "3"}), (Results{4, 4, 4, 4, 5}));
    EXPECT_EQ(box->selection, (TextList{"1", "4", "7", "10"}));
    EXPECT_EQ(words(box, {"GROUP", "1", "2", "0"}), (Results{4, 4, 4, 3}));
    EXPECT_EQ(queued(), "The step cannot be 0\n");
    EXPECT_EQ(words(box, {"2.5"}), (Results{3}));
    EXPECT_EQ(queued(), "Cannot understand: 2.5. Please give a whole number.\n");
}

TEST_F(MultipleSelection, RequiredAction) {
    auto* box = as<MListBoxItem>("Lists", "Required");
    EXPECT_EQ(words(box, {"B7"}), (Results{3}));
    EXPECT_EQ(queued(), "Cannot understand: B7. Please select an action.\n");
    EXPECT_EQ(UxItemPromptSuffix(box), std::optional<std::string>("Required (Select Action)"));
    EXPECT_EQ(words(box, {"ONLY", "B7"}), (Results{4, 5}));
    EXPECT_EQ(box->selection, TextList{"B7"});
}

// A word that abbreviates several values is refused inside parentheses as it is alone
// (a mistake in the words: a command-file run ends there); one that matches no value
// only says so there, and the selection goes on.
TEST_F(MultipleSelection, AnAmbiguousWordIsRefusedInsideParenthesesToo) {
    auto* box = as<MListBoxItem>("Lists", "Elements");
    EXPECT_EQ(words(box, {"A"}), (Results{3}));
    EXPECT_EQ(queued(), "Elements: Cannot match: A\n");
    issued_.clear();
    EXPECT_EQ(words(box, {"(", "ONLY", "A"}), (Results{4, 4, 3}));
    EXPECT_EQ(queued(), "Elements: Cannot match: A\n");
    ASSERT_FALSE(issued_.empty());
    EXPECT_EQ(issued_.front().second, "Ambiguous input: A\n");
    // The selection goes on with the next word (a person at a terminal types it again).
    EXPECT_EQ(words(box, {"A1", ")"}), (Results{4, 5}));
    EXPECT_EQ(box->selection, TextList{"A1"});
    EXPECT_EQ(words(box, {"(", "ONLY", "Q9", "C1", ")"}), (Results{4, 4, 4, 4, 5}));
    EXPECT_EQ(box->selection, TextList{"C1"});
    EXPECT_EQ(type(box, kTokAbort, ".."), 5);
}

// ONLY sets the selection to its objects: a word of it that matches no value is left
// out, and what the selection held before never stays in its place (none left: the
// selection is empty, and the command that needs one refuses). INCLUDE adds to the
// selection as it was, and a word that matches nothing adds nothing.
TEST_F(MultipleSelection, OnlyOfAWordThatMatchesNothingLeavesNothingSelected) {
    auto* box = as<MListBoxItem>("Lists", "Elements");
    const struct {
        std::vector<std::string> words;
        Results results;
        TextList selection;
    } cases[] = {
        {{"(", "ONLY", "Q9", ")"}, {4, 4, 4, 5}, {}},
        {{"(", "ONLY", "Q9", "C1", ")"}, {4, 4, 4, 4, 5}, {"C1"}},
        {{"(", "ONLY", "C1", "Q9", ")"}, {4, 4, 4, 4, 5}, {"C1"}},
        {{"(", "Q9", ")"}, {4, 4, 5}, {"B7"}},
        {{"(", "INCLUDE", "Q9", "C1", ")"}, {4, 4, 4, 4, 5}, {"B7", "C1"}},
        {{"(", "EXCLUDE", "Q9", ")"}, {4, 4, 4, 5}, {"B7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words.size() > 2 ? c.words[1] + " " + c.words[2] : std::string());
        EXPECT_EQ(words(box, {"ONLY", "B7"}), (Results{4, 5}));
        ASSERT_EQ(box->selection, TextList{"B7"});
        EXPECT_EQ(words(box, c.words), c.results);
        EXPECT_EQ(box->selection, c.selection);
    }
    // A box whose own action is ONLY takes a word alone in parentheses the same way.
    box->default_action = 3;
    EXPECT_EQ(words(box, {"(", "B7", ")"}), (Results{4, 4, 5}));
    EXPECT_EQ(words(box, {"(", "Q9", ")"}), (Results{4, 4, 5}));
    EXPECT_EQ(box->selection, TextList{});
}

TEST_F(MultipleSelection, DefaultsBecomeTheSelectionAfterARefresh) {
    auto* box = as<MListBoxItem>("Lists", "Elements");
    box->default_values = {"A1", "C1"};
    (void)MListBoxVecAiToItem(*box);
    EXPECT_EQ(box->selection, (TextList{"A1", "C1"}));
    box->selection.clear();
    (void)MListBoxVecAiToItem(*box);
    EXPECT_EQ(box->selection, (TextList{"A1", "C1"}));
}

TEST_F(Matrices, GroupsInAOneColumnMatrix) {
    auto* m = as<MatrixItem>("Table", "Periods");
    EXPECT_EQ(words(m, {"GROUP", "0", "1", "0.25"}), (Results{4, 4, 4, 5}));
    EXPECT_EQ(m->column_values[0], (TextList{"0.0", "0.25", "0.5", "0.75", "1.0"}));
    EXPECT_EQ(words(m, {"ONLY", "GROUP", "10", "1", "-3"}), (Results{4, 4, 4, 4, 5}));
    EXPECT_EQ(m->column_values[0], (TextList{"1.0", "4.0", "7.0", "10.0"}));
    EXPECT_EQ(words(m, {"GROUP", "1", "1"}), (Results{4, 4, 3}));
    EXPECT_EQ(queued(), "The group TO value: 1 must be different from the group  FROM value: 1\n");
    EXPECT_EQ(type(m, kTokAbort, ".."), 5);
    EXPECT_EQ(words(m, {"GROUP", "0", "10", "-1"}), (Results{4, 4, 4, 3}));
    EXPECT_EQ(queued(),
              "The group STEP value: -1 will create an infinite number of values\nGroup FROM: 0    Group TO: 10\n");
}

TEST_F(Matrices, OverwriteAndExclude) {
    auto* m = as<MatrixItem>("Table", "Names");
    EXPECT_EQ(words(m, {"(", "'a1'", "'b1'", "'a2'", "'c1'", ")"}), (Results{4, 4, 4, 4, 4, 5}));
    EXPECT_EQ(m->column_values[0], (TextList{"a1", "b1", "a2", "c1"}));
    EXPECT_EQ(words(m, {"(", "OVERWRITE", "'a2'", "'x'", "'y'", ")"}), (Results{4, 4, 4, 4, 4, 5}));
    EXPECT_EQ(m->column_values[0], (TextList{"a1", "b1", "x", "y"}));
    EXPECT_EQ(words(m, {"EXCLUDE", "A*"}), (Results{4, 5}));
    EXPECT_EQ(m->column_values[0], (TextList{"b1", "x", "y"}));
    EXPECT_EQ(words(m, {"OVERWRITE", "'zz'"}), (Results{4, 3}));
    EXPECT_EQ(queued(), "'zz' does not match anything.\n");
    EXPECT_EQ(type(m, kTokAbort, ".."), 5);
    journal_.clear();
    EXPECT_TRUE(UxItemJournalText(m));
    EXPECT_EQ(journal_, (std::vector<std::string>{"(", "ONLY", "b1", "x", "y", ")"}));
    EXPECT_EQ(MatrixItemToAi(*m), 0);
    TextList stored;
    EXPECT_EQ(UxAiGetTextVec("Nam", stored), 0);
    EXPECT_EQ(stored, (TextList{"b1", "x", "y"}));
}

TEST_F(Matrices, RowsOfSeveralColumnsAndTheirExchange) {
    auto* m = as<MatrixItem>("Table", "Curve");
    EXPECT_EQ(words(m, {"(", "100", "1000", "50", "1e6", ")"}), (Results{4, 4, 4, 4, 4, 5}));
    EXPECT_EQ(m->rows, 2);
    EXPECT_EQ(m->column_values[1], (TextList{"1000", "1e6"}));
    EXPECT_EQ(words(m, {"x"}), (Results{3}));  // not a number for the REAL column
    EXPECT_EQ(queued(), "Stress: x is not a numerical value.\n");
    EXPECT_EQ(MatrixItemToAi(*m), 0);
    std::vector<std::int32_t> cycles;
    EXPECT_EQ(UxAiGetIntVec("Cyc", cycles), 0);
    EXPECT_EQ(cycles, (std::vector<std::int32_t>{1000, 1000000}));
    EXPECT_EQ(MatrixAiToItem(*m), 0);  // AppDef: read back
    EXPECT_EQ(m->rows, 2);
    // Columns of different lengths leave the matrix empty.
    (void)UxAiPutIntVec("Cyc", {1, 2, 3});
    issued_.clear();
    EXPECT_EQ(MatrixAiToItem(*m), 0);
    EXPECT_EQ(m->rows, 0);
    ASSERT_FALSE(issued_.empty());
    EXPECT_EQ(issued_[0].second,
              "Error in Matrix: Cycles.     Ident: Cyc\nAll columns in a matrix must have same length");
    m->list_print();
    ASSERT_FALSE(issued_.empty());
    EXPECT_EQ(issued_.back().second, "No values have been entered.");
}

// Line mode journals each token a matrix takes, in the form the matrix leaves in it;
// the matrix adds only what line mode cannot know (a default action, a row's line
// break). The journal of a run of tokens, as line mode composes it ("|" a line break).
TEST_F(Matrices, EachTokenIsJournalledOnce) {
    auto journal_of = [this](Item* m, const std::vector<std::string>& texts) {
        std::string out;
        for (const auto& t : texts) {
            UxTtyToken token = t.size() >= 2 && t.front() == '\''
                                   ? UxTtyTokenOf(kTokQuoted, t.substr(1, t.size() - 2))
                                   : UxTtyTokenOf(kind_of(t), t);
            journal_.clear();
            EXPECT_NE(UxItemTtyInput(m, token), 3) << t << "\n" << queued();
            for (const auto& e : journal_) out += e == "\n" ? std::string("| ") : e + " ";
            if (!token.unlogged) out += (token.journal.empty() ? token.typed : token.journal) + " ";
        }
        return out;
    };
    Item* periods = at("Table", "Periods");
    Item* names = at("Table", "Names");
    Item* curve = at("Table", "Curve");
    const struct {
        Item* matrix;
        std::vector<std::string> tokens;
        std::string journal;
    } cases[] = {
        {periods, {"(", "0.5", "0.7", ")"}, "( INCLUDE 0.5 0.7 ) "},
        {periods, {"GROUP", "0", "1", "0.25"}, "INCLUDE GROUP 0 1 0.25 "},
        {periods, {"LIST"}, ""},
        {periods, {":"}, "( ) "},
        {periods, {"(", "ONLY", "1", "INS", "1", "0.5", "LIST", ")"}, "( ONLY 1 INSERT-BEFORE 1 0.5 ) "},
        {periods, {"(", "OVERW", "0.5", "9", ":"}, "( OVERWRITE 0.5 9 ) "},
        {names, {"(", "'a b'", "x", ")"}, "( INCLUDE 'a b' x ) "},
        {names, {"EXCL", "A*"}, "EXCLUDE A* "},
        {curve, {"(", "1", "2", "INC", "3", "4", ")"}, "( | INCLUDE 1 2 | INCLUDE 3 4 ) "},
    };
    for (const auto& c : cases) {
        std::string all;
        for (const auto& t : c.tokens) all += t + " ";
        EXPECT_EQ(journal_of(c.matrix, c.tokens), c.journal) << all;
    }
    EXPECT_EQ(dynamic_cast<MatrixItem*>(periods)->column_values[0], (TextList{"9", "1"}));
}

TEST_F(Matrices, LabelsMustMatchIdents) {
    auto* m = as<MatrixItem>("Table", "Odd");
    issued_.clear();
    m->set_up();
    EXPECT_EQ(m->columns, 2);
    ASSERT_EQ(issued_.size(), 1u);
    EXPECT_EQ(issued_[0].first, 102);
    EXPECT_EQ(issued_[0].second,
              "The number of Idents and Labels do not match in Matrix\n"
              "The first Label identifies is assigned to the box itself\n"
              "The remaining Labels must match Idents one for one\n"
              "Ident   0 :   A\nIdent   1 :   B\nIdent   2 :   C\n"
              "Label   0 :   Odd\nLabel   1 :   A\nLabel   2 :   B\n");
}

TEST_F(Selections, ActionButtonsAndInput) {
    auto* sel = as<SelectionItem>("Picking", "Elements");
    EXPECT_EQ(sel->actions, (TextList{"Clear", "Include", "Exclude", "List"}));
    Item* clear = sel->first_child;
    EXPECT_EQ(clear->act_txt, std::optional<std::string>("+Clear"));
    EXPECT_EQ(clear->tip, std::optional<std::string>("Clear the selection"));
    EXPECT_TRUE(child(sel, "List")->nolog);
    // CLEAR outside parentheses fires Clear and ends the input.
    EXPECT_EQ(type(sel, kTokName, "CLEAR"), 5);
    EXPECT_EQ(items_test::data().calls, std::vector<std::string>{"SELACC(Tst+Clear+Acc)"});
    // (, CL, INC, A* and ) fire Clear, then give A* to the following list box.
    items_test::data().calls.clear();
    EXPECT_EQ(words(sel, {"(", "CL", "INC", "A*", ")"}), (Results{4, 4, 4, 4, 5}));
    EXPECT_EQ(items_test::data().calls,
              (std::vector<std::string>{"SELACC(Tst+Clear+Acc)", "FILLSETS(Set+Fil)"}));
    auto* box = as<MListBoxItem>("Picking", "Element");
    EXPECT_EQ(box->selection, (TextList{"A1", "A2", "A12"}));
    EXPECT_EQ(UxItemPromptSuffix(sel), std::optional<std::string>("Elements (Include)"));
    // "(" after an action word is refused with a warning.
    EXPECT_EQ(words(sel, {"EXC", "("}), (Results{4, 3}));
    ASSERT_FALSE(issued_.empty());
    EXPECT_EQ(issued_.back(),
              (std::pair<std::int32_t, std::string>{101, "Selection start: ( cannot be set after first input.\n"}));
    EXPECT_EQ(words(sel, {"C*"}), (Results{5}));  // objects go to the following box
}

TEST_F(Selections, IllegalActionName) {
    Item* sel = at("Picking", "Elements");
    issued_.clear();
    EXPECT_EQ(UxMenuItemSetAction(sel, {"Include", "Foo"}), 0);
    ASSERT_EQ(issued_.size(), 1u);
    EXPECT_EQ(issued_[0], (std::pair<std::int32_t, std::string>{102, "Illegal Action label: Foo   in Selection item\n"}));
    EXPECT_EQ(dynamic_cast<SelectionItem*>(sel)->actions.size(), 4u);
}

}  // namespace
