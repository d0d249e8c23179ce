// toolkit/tests/replay_session.hpp
//
// The scripted replay session: a line-mode session on a definition of dialogs whose
// accept routine records every call with the values it finds in the value store, and
// a second run that reads the first run's journal back as a command file. A journal
// must repeat the work it records: the second run makes the same calls, in the same
// order, with the same stored values, and journals the same command lines.
//
// How to add a dialog (a new value type or item, a new way of typing a value):
//   1. add a `replay::Dialog` to the session's table: its name (the dialog's label and
//      reference name), the ActTxt of its menu entry, its definition block (a reference
//      definition "Name: { DialogBox ... }" whose FinalButtons call RPLACC) and the
//      value keys its accept records;
//   2. give a list it names in `Script::lists` (filled by RPLFIL);
//   3. add to the script the lines that fill it: typed values, defaults (":" and ";"),
//      abbreviations and the item's own keywords.
// `expect_replay` runs the script, replays its journal and compares the two runs.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "linemode_harness.hpp"
#include "toolkit/buffers/data_buffer.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/definition/definition_reader.hpp"

namespace replay {

// One dialog of the session, reached as DEFINE <name>.
struct Dialog {
    std::string name;                // its label and reference name
    std::string act;                 // ActTxt of its menu entry; the accept gets "Def" + act + "+Acc"
    std::vector<std::string> block;  // its reference definition
    std::vector<std::string> keys;   // the value keys its accept records
};

// A list of values named by DefineList, filled by RPLFIL.
struct List {
    std::string ident;
    std::string type;  // "Name", "Integer", "Real", "Text"
    std::vector<std::string> values;
};

struct Script {
    std::vector<Dialog> dialogs;
    std::vector<List> lists;
    std::string input;  // the typed lines of the first run
};

// What one run gave.
struct Run {
    int exit_status = -1;
    std::string output;                // standard output and standard error
    std::string journal;               // the journal file
    std::vector<std::string> calls;    // per accept: its action text and the stored values
};

// The session being run (the routines below read it).
inline const Script*& current_script() {
    static const Script* s = nullptr;
    return s;
}
inline std::vector<std::string>& recorded_calls() {
    static std::vector<std::string> c;
    return c;
}

// One value-store entry as text: its type and values, texts in brackets, reals with
// enough digits to tell every stored value apart; "(none)" when there is no entry.
inline std::string entry_text(std::string_view key) {
    toolkit::select_wenlox();
    const DataEntry* e = BfFindEntry(key);
    std::string out(key);
    out += " = ";
    if (!e) return out + "(none)";
    out += BfTypeName(e->type).value_or("?");
    char number[40];
    for (std::int32_t k = 0; k < e->count; ++k) {
        const auto i = static_cast<std::size_t>(k);
        out += ' ';
        if (i < e->ints.size()) out += std::to_string(e->ints[i]);
        if (i < e->reals.size()) {
            std::snprintf(number, sizeof number, "%.9g", static_cast<double>(e->reals[i]));
            out += number;
        }
        if (i < e->doubles.size()) {
            std::snprintf(number, sizeof number, "%.17g", e->doubles[i]);
            out += number;
        }
        if (i < e->texts.size()) out += e->texts[i] ? "[" + *e->texts[i] + "]" : std::string("(absent)");
    }
    return out;
}

// The accept routine of every dialog: the call and the dialog's stored values.
inline void RPLACC(std::string_view action, std::int32_t& status) {
    std::string call(action);
    if (const Script* s = current_script())
        for (const Dialog& d : s->dialogs)
            if (action == "Def" + d.act + "+Acc")
                for (const std::string& key : d.keys) call += "\n    " + entry_text(key);
    recorded_calls().push_back(call);
    status = 0;
}

// The fill routine of the lists.
inline void RPLFIL(std::string_view, std::int32_t& status) {
    if (const Script* s = current_script())
        for (const List& l : s->lists) {
            const std::int32_t type = l.type == "Integer" ? kValueInteger
                                      : l.type == "Real"  ? kValueReal
                                      : l.type == "Name"  ? kValueName
                                                          : kValueText;
            (void)UxAiPutTextsAsVec(l.ident, type, l.values);
        }
    status = 0;
}

inline void RPLEXIT(std::string_view, std::int32_t& status) { status = 0; }

inline void RPLSTART(std::string_view, std::int32_t& status) {
    (void)UxAiPutText("JnlFilename", "SESSION.jnl");
    (void)UxAiPutInt("JnlOverwrite", 1);
    status = 0;
}

// The definition: the lists, a menu Define with one entry per dialog and Exit, then
// the dialogs' blocks.
inline std::vector<std::string> definition_lines(const Script& script) {
    std::vector<std::string> lines{"REPLAY:"};
    for (const List& l : script.lists)
        lines.push_back("DefineList \"" + l.ident + "\" Ident \"" + l.ident + "\" Type \"" + l.type +
                        "\" CbkFil RPLFIL");
    lines.push_back("MenuBar \"# \" SetState \"All\" {");
    lines.push_back("  PullDownMenu \"Define\" ActTxt \"Def\" {");
    for (const Dialog& d : script.dialogs)
        lines.push_back("    RefCopy DialogBox " + d.name + " ActTxt \"" + d.act + "\"");
    lines.push_back("  }");
    lines.push_back("  MenuButton \"Exit\" ActTxt \"Exi\" CbkAcc RPLEXIT Exit");
    lines.push_back("}");
    for (const Dialog& d : script.dialogs) lines.insert(lines.end(), d.block.begin(), d.block.end());
    return lines;
}

// One run of the script's definition in the folder with the input lines.
inline Run run(const std::filesystem::path& folder, const Script& script, const std::string& input) {
    lmtest::write_file(folder / "input.txt", input);
    current_script() = &script;
    recorded_calls().clear();
    Run r;
    const std::vector<std::string> definition = definition_lines(script);
    r.exit_status = lmtest::run_toolkit(folder, {"tarvik", "-L"}, [&definition] {
        (void)UxCbkInstall(RPLACC, "RPLACC");
        (void)UxCbkInstall(RPLFIL, "RPLFIL");
        (void)UxCbkInstall(RPLEXIT, "RPLEXIT");
        (void)UxCbkInstall(RPLSTART, "StartApplication");
        (void)UxCbkInstall(lmtest::cbk_startup_info, "STARTUPINFO");
        linemode::bind_line_mode();
        toolkit::install_definition_hooks(toolkit::hooks());
        toolkit::hooks().read_definition = [&definition](Item& main_window) {
            toolkit::set_definition_text(definition);
            return UxDefRead(main_window);
        };
    }, r.output);
    toolkit::set_definition_text(std::nullopt);
    current_script() = nullptr;
    r.calls = recorded_calls();
    if (std::filesystem::exists(folder / "SESSION.jnl")) r.journal = lmtest::read_file(folder / "SESSION.jnl");
    return r;
}

// The command lines of a journal (its header, closing and comment lines left out).
inline std::string command_lines(const std::string& journal) {
    std::string out;
    std::istringstream in(journal);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '%') out += line + "\n";
    return out;
}

// Runs the script, then replays its journal in a second run, and checks that both
// runs end in order with the same calls, stored values and command lines. Answers
// the first run for checks of its own.
inline Run expect_replay(const std::string& name, const Script& script) {
    const std::filesystem::path folder = lmtest::fresh_folder("replay_" + name);
    const Run first = run(folder, script, script.input);
    EXPECT_EQ(first.exit_status, 0) << first.output;
    if (!std::filesystem::exists(folder / "SESSION.jnl")) {
        ADD_FAILURE() << "the first run wrote no journal\n" << first.output;
        return first;
    }
    std::filesystem::rename(folder / "SESSION.jnl", folder / "replay.jnl");
    const Run second = run(folder, script, "@replay\n");
    EXPECT_EQ(second.exit_status, 0) << second.output << "\njournal replayed:\n" << first.journal;
    EXPECT_EQ(second.calls, first.calls) << second.output;
    EXPECT_EQ(command_lines(second.journal), command_lines(first.journal)) << second.output;
    return first;
}

}  // namespace replay
