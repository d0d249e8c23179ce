// toolkit/tests/replay_session_test.cpp
//
// Journal replay of dialog values: a scripted line-mode session fills dialogs of
// every value type (whole numbers, reals, texts, file names, blank defaults, option
// menus, toggles, radio boxes, lists, multiple selections, matrices with actions,
// groups and LIST), and its journal, read back by a second run, must give the same
// calls, stored values and command lines (replay_session.hpp).
#include "replay_session.hpp"

namespace {

// The dialogs of the session.
replay::Script session_script() {
    replay::Script s;
    s.lists = {{"SetList", "Name", {"A1", "A12", "A2", "B7", "C1"}},
               {"NumList", "Integer", {"1", "2", "4", "7", "8", "10", "13"}}};
    s.dialogs.push_back({"Values", "+Val",
                         {"Values: {",
                          "  DialogBox \"Values\" {",
                          "    Integer \"Count\" Ident \"Count\" Bounds [1:*",
                          "    Real \"Factor\" Ident \"Factor\" Bounds [0:1]",
                          "    Double \"Scale\" Ident \"Scale\"",
                          "    Name \"Model\" Ident \"Model\" Length 8 UpperCase",
                          "    Text \"Title\" Ident \"Title\"",
                          "    Filename \"File\" Ident \"File\"",
                          "    Filename \"Prefix\" Ident \"Prefix\" Default \" \"",
                          "    Dirname \"Folder\" Ident \"Folder\" Default \" \"",
                          "    Text \"Note\" Ident \"Note\" Default \" \"",
                          "    FinalButtons CbkAcc RPLACC Action (\"OK\", \"Apply\", \"Cancel\")",
                          "  }",
                          "}"},
                         {"Count", "Factor", "Scale", "Model", "Title", "File", "Prefix", "Folder", "Note"}});
    s.dialogs.push_back({"Choices", "+Cho",
                         {"Choices: {",
                          "  DialogBox \"Choices\" {",
                          "    OptionMenu \"Kind\" Ident \"Kind\" Default \"Linear\" { OptionButton \"Linear\" OptionButton \"Bi Linear\" }",
                          "    ToggleButton \"Plot\" Ident \"Plot\"",
                          "    RadioBox \"Status\" Ident \"Status\" Default \"Old\" {",
                          "      RadioButton \"New\" RadioButton \"Old\"",
                          "    }",
                          "    FinalButtons CbkAcc RPLACC Action (\"OK\", \"Cancel\")",
                          "  }",
                          "}"},
                         {"Kind", "Plot", "Status"}});
    s.dialogs.push_back({"Lists", "+Lst",
                         {"Lists: {",
                          "  DialogBox \"Lists\" {",
                          "    ListBox \"Set\" Ident \"Set\" List \"SetList\" Default \"B7\"",
                          "    MListBox \"Elements\" Ident \"Elements\" List \"SetList\"",
                          "    MListBox \"Numbers\" Ident \"Numbers\" List \"NumList\"",
                          "    FinalButtons CbkAcc RPLACC Action (\"OK\", \"Cancel\")",
                          "  }",
                          "}"},
                         {"Set", "Elements", "Numbers"}});
    s.dialogs.push_back({"Table", "+Tab",
                         {"Table: {",
                          "  DialogBox \"Table\" {",
                          "    Matrix (\"Periods\", \"Period\") Ident \"Per\" Type \"Real\"",
                          "    Matrix (\"Names\", \"Name\") Ident \"Nam\" Type \"Text\"",
                          "    Matrix (\"Curve\", \"Stress\", \"Cycles\") Ident (\"Str\", \"Cyc\") Type (\"Real\", \"Integer\")",
                          "    FinalButtons CbkAcc RPLACC Action (\"OK\", \"Cancel\")",
                          "  }",
                          "}"},
                         {"Per", "Nam", "Str", "Cyc"}});
    s.dialogs.push_back({"Needs", "+Req",
                         {"Needs: {",
                          "  DialogBox \"Needs\" {",
                          "    Matrix (\"Heights\", \"Height\") Ident \"Hei\" Type \"Real\" Action \"REQUIRED\"",
                          "    FinalButtons CbkAcc RPLACC Action (\"OK\", \"Cancel\")",
                          "  }",
                          "}"},
                         {"Hei"}});
    return s;
}

TEST(ReplaySession, EveryValueTypeReplaysFromTheJournal) {
    replay::Script s = session_script();
    s.input =
        // Typed values, an abbreviation and blank defaults taken with ":" and typed as ''.
        "DEFINE VALUES 3 0.25 1.5e-3 abc 'Two words' model.dat : '' :\n"
        "DEF VAL 2.0 1 -7 m2 'It''s' run.dat ' ' : ''\n"
        "DEF VAL 5 0.5 2 x y z.dat ;\n"
        // Option menu, toggle and radio box, typed and by default.
        "DEF CHO BI-LINEAR ON NEW\n"
        "DEF CHO : OF :\n"
        // A list by default and typed; multiple selections with actions and groups.
        "DEF LISTS : ( A* EXCL A1 ) GROUP 1 10 3\n"
        "DEF LISTS C1 B7 ( 2 INCLUDE 13 )\n"
        // Matrices: parentheses, a group, LIST, actions with abbreviations, a multi-column
        // table and the empty default.
        "DEF TAB ( 0.5 0.7 ) ( 'a b' x ) ( 100 1000 50 1e6 )\n"
        "DEF TAB GROUP 0 1 0.25 LIST ( 'a1' 'b1' EXCL A* ) :\n"
        "DEF TAB ( ONLY 1 2 3 4 OVERW 2 20 INS 1 0.5 ) 'q' ( 1 2 LIST )\n"
        "DEF TAB ;\n"
        // A matrix whose action must be typed first, and taken by default.
        "DEF NEEDS INCLUDE 5\n"
        "DEF NEEDS : 7\n"
        "DEF NEEDS ( ONLY 1 2 EXCLUDE 1 )\n";
    const replay::Run first = replay::expect_replay("session", s);
    ASSERT_EQ(first.calls.size(), 14u) << first.output;
    // Each typed token is journalled once, with the default action the matrix took
    // before it; LIST is not journalled; a blank default is journalled as ' ' and
    // stored as a blank.
    const std::string lines = replay::command_lines(first.journal);
    for (const char* expected : {
             "DEFINE VALUES 3 0.25 1.5e-3 ABC 'Two words' model.dat ' ' ' ' ' '\n",
             "DEF TAB ( INCLUDE 0.5 0.7 ) ( INCLUDE 'a b' x ) (\n    INCLUDE 100 1000\n    50 1e6 )\n",
             "DEF TAB INCLUDE GROUP 0 1 0.25 ( INCLUDE 'a1' 'b1' EXCLUDE A* ) ( )\n",
             "DEF NEEDS INCLUDE 7\n"})
        EXPECT_NE(lines.find(expected), std::string::npos) << expected << "\nin\n" << lines;
    std::istringstream words(lines);
    for (std::string w; words >> w;) EXPECT_NE(w, "LIST") << lines;
    EXPECT_NE(first.calls[0].find("    Prefix = TXT [ ]\n    Folder = TXT [ ]\n    Note = TXT [ ]"), std::string::npos)
        << first.calls[0];
}

}  // namespace

namespace {

// Alternatives with items of their own, not the last of their choice: after the
// chosen alternative's items the dialog goes on after the choice, never into the
// items of the alternatives that were not chosen.
TEST(ReplaySession, NestedAlternativesAskOnlyForTheChosenOnesItems) {
    replay::Script s;
    s.dialogs.push_back({"Nested", "+Nes",
                         {"Nested: {",
                          "  DialogBox \"Nested\" {",
                          "    OptionMenu \"Kind\" Ident \"Kind\" {",
                          "      OptionButton \"First\" {",
                          "        OptionMenu \"Input\" Ident \"Input\" {",
                          "          OptionButton \"Values\" { Matrix (\"Table\", \"A\", \"B\") Ident (\"A\", \"B\") Type (\"Real\", \"Real\") }",
                          "          OptionButton \"Counts\" { Matrix (\"Counts\", \"C\") Ident \"C\" Type \"Integer\" }",
                          "        }",
                          "      }",
                          "      OptionButton \"Second\" { Integer \"Number\" Ident \"Number\" }",
                          "    }",
                          "    RadioBox \"Part\" Ident \"Part\" {",
                          "      RadioButton \"Some\" { Real \"Low\" Ident \"Low\" }",
                          "      RadioButton \"Other\" { Real \"High\" Ident \"High\" }",
                          "    }",
                          "    Text \"Note\" Ident \"Note\"",
                          "    FinalButtons CbkAcc RPLACC Action (\"OK\", \"Cancel\")",
                          "  }",
                          "}"},
                         {"Kind", "Input", "A", "B", "C", "Number", "Part", "Low", "High", "Note"}});
    s.input =
        "DEFINE NESTED FIRST VALUES ( ONLY 1 2 3 4 ) SOME 0.5 'end'\n"
        "DEFINE NESTED SECOND 7 OTHER 9 'end'\n"
        "EXIT\n";
    const replay::Run first = replay::expect_replay("nested", s);
    ASSERT_EQ(first.calls.size(), 2u) << first.output;
    EXPECT_NE(first.calls[0].find("Note = TXT [end]"), std::string::npos) << first.calls[0];
    EXPECT_NE(first.calls[0].find("Low = REA 0.5"), std::string::npos) << first.calls[0];
    EXPECT_NE(first.calls[1].find("High = REA 9"), std::string::npos) << first.calls[1];
    EXPECT_EQ(first.output.find("Counts"), std::string::npos) << first.output;
}

}  // namespace

namespace {

// The value that a recorded call shows for the list box ("(none)", "TVC [A1] ...").
std::string selected_in(const std::string& call) {
    const std::string key = "ElemSel = ";
    const std::size_t at = call.find(key);
    if (at == std::string::npos) return "?";
    const std::size_t from = at + key.size();
    return call.substr(from, std::min(call.find('\n', from), call.size()) - from);
}

// A Selection item of a menu file (the built-in menus have none): its action buttons
// call the accept with the action, and the objects go to the list box after it, which
// applies them with the Selection's action. What
// was typed is journalled, each action once, so that the replay makes the same calls
// with the same values.
TEST(ReplaySession, ASelectionItemJournalsWhatWasTyped) {
    replay::Script s;
    s.lists = {{"SetList", "Name", {"A1", "A12", "A2", "B7", "C1"}}};
    s.dialogs.push_back({"Selecting", "+Sel",
                         {"Selecting: {",
                          "  DialogBox \"Selecting\" {",
                          "    Selection \"Elements\" CbkAcc RPLACC Action (\"Clear\", \"Include\", \"Exclude\", \"Only\")",
                          "    MListBox \"Element\" Ident \"ElemSel\" List \"SetList\"",
                          "    FinalButtons CbkAcc RPLACC Action (\"OK\", \"Cancel\")",
                          "  }",
                          "}"},
                         {"ElemSel"}});
    s.input =
        "DEFINE SELECT EXCLUDE A1\n"
        "DEFINE SELECT INCLUDE A*\n"
        "DEFINE SELECT ( ONLY A* EXCLUDE A12 )\n"
        "DEFINE SELECT CLEAR\n"
        "DEFINE SELECT B7\n";
    const replay::Run first = replay::expect_replay("selection", s);
    // Each command journalled as it was typed (the list box's action taken by default
    // is not added to the Selection's), and the next command starts its Selection
    // afresh: a "(" opens it.
    EXPECT_EQ(replay::command_lines(first.journal),
              "DEFINE SELECT EXCLUDE A1\n"
              "DEFINE SELECT INCLUDE A*\n"
              "DEFINE SELECT ( ONLY A* EXCLUDE A12 )\n"
              "DEFINE SELECT CLEAR\n"
              "DEFINE SELECT B7\n")
        << first.output;
    // Each operation applied with its own action: EXCLUDE takes A1 out of nothing.
    const std::vector<std::string> selected = {"(none)", "TVC [A1] [A2] [A12]", "TVC [A1] [A2]", "",
                                               "TVC [A1] [A2]", "TVC [A1] [A2] [B7]"};
    ASSERT_EQ(first.calls.size(), selected.size()) << first.output;
    for (std::size_t k = 0; k < selected.size(); ++k) {
        if (!selected[k].empty()) {
            EXPECT_EQ(selected_in(first.calls[k]), selected[k]) << k << ": " << first.calls[k];
        }
    }
    EXPECT_NE(first.calls[3].find("Def+Sel+Clear+Acc"), std::string::npos) << first.calls[3];
}

// Every action of a Selection with objects applies them to the list box after it,
// in the session and in its replay alike (expect_replay): one operation, or several
// in parentheses, each on the selection that the commands before left.
TEST(ReplaySession, ASelectionAppliesItsOwnActionToTheObjects) {
    replay::Script s;
    s.lists = {{"SetList", "Name", {"A1", "A12", "A2", "B7", "C1"}}};
    s.dialogs.push_back({"Selecting", "+Sel",
                         {"Selecting: {",
                          "  DialogBox \"Selecting\" {",
                          "    Selection \"Elements\" CbkAcc RPLACC Action (\"Include\", \"Exclude\", \"Intersect\", "
                          "\"Only\")",
                          "    MListBox \"Element\" Ident \"ElemSel\" List \"SetList\"",
                          "    FinalButtons CbkAcc RPLACC Action (\"OK\", \"Cancel\")",
                          "  }",
                          "}"},
                         {"ElemSel"}});
    const struct {
        const char* command;
        const char* selected;
    } cases[] = {
        {"DEFINE SELECT ONLY A*", "TVC [A1] [A2] [A12]"},
        {"DEFINE SELECT EXCLUDE A1*", "TVC [A2]"},
        {"DEFINE SELECT ( INCLUDE B7 C1 )", "TVC [A2] [B7] [C1]"},
        {"DEFINE SELECT ( INTERSECT A* B* )", "TVC [A2] [B7]"},
        {"DEFINE SELECT ( EXCLUDE B7 INCLUDE A1 )", "TVC [A1] [A2]"},
        {"DEFINE SELECT ( ONLY C1 A12 )", "TVC [A12] [C1]"},
        {"DEFINE SELECT B7", "TVC [A12] [B7] [C1]"},
        {"DEFINE SELECT ( EXCLUDE C1 EXCLUDE A12 )", "TVC [B7]"},
    };
    for (const auto& c : cases) s.input += std::string(c.command) + "\n";
    const replay::Run first = replay::expect_replay("selection_actions", s);
    ASSERT_EQ(first.calls.size(), std::size(cases)) << first.output;
    for (std::size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(selected_in(first.calls[k]), cases[k].selected) << cases[k].command << ": " << first.calls[k];
}

}  // namespace
