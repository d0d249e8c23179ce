// toolkit/tests/definition_walk.hpp
//
// The line-mode walk of a definition: what the walk learns from the tree (the
// routines the text names, the identifiers that ask for validation or are filled,
// every dialog the menus offer with its command words and its update action text),
// a stand-in for every routine, and a session that opens every offered dialog by
// its command words.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/hooks.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/items/item_types.hpp"
#include "toolkit/linemode/line_mode.hpp"
#include "toolkit/linemode/tokens.hpp"
#include "linemode_harness.hpp"

namespace definition_walk {

// What the walk learns from the tree before the session: the routines the text
// names, the identifiers that ask for validation or are filled, and every dialog
// the menus offer with its command words and its update action text.
struct WalkPlan {
    std::set<std::string> routines;
    std::vector<std::string> validated, filled;
    std::vector<std::string> flags;  // the application flags that items ask for (IfFlag)
    struct Dialog {
        std::string words;   // the command words that open it
        std::string update;  // its update action text (empty: no update routine)
    };
    std::vector<Dialog> dialogs;
};
inline WalkPlan& plan() {
    static WalkPlan p;
    return p;
}
inline std::vector<std::string>& walk_calls() {
    static std::vector<std::string> c;
    return c;
}

// Stands in for every routine of the text: marks every validated item available,
// fills every list field with two values and answers 0.
inline void walk_routine(std::string_view action, std::int32_t& status) {
    walk_calls().emplace_back(action);
    std::int32_t st = 0;
    // The start sets every flag that items of the text ask for, so that all are offered.
    if (action == "Initiate+Acc" && !plan().flags.empty()) {
        std::int32_t nout = 0;
        XSAPST("SetAppFlag", plan().flags, static_cast<std::int32_t>(plan().flags.size()), nout, st);
    }
    for (const auto& ident : plan().validated) XSPAPV(ident, -1, st);
    if (action.ends_with("+Fil")) {
        const std::vector<std::string> values = {"First Value", "Second Value"};
        std::int32_t nout = 0;
        for (const auto& ident : plan().filled) XSAPST(ident, values, 2, nout, st);
    }
    status = 0;
}

inline bool never_shown(const Item& item) {
    // A graphics-only item is not offered in line mode.
    if (item.graphics) return true;
    for (const auto& s : item.if_state)
        if (s == "NotUsed") return true;
    return false;
}

// lines: the definition text that the tree was read from (for its list definitions).
template <typename Lines>
void make_plan(Item* bar, const Lines& lines) {
    WalkPlan& p = plan();
    p = WalkPlan{};
    std::function<void(Item*, std::vector<Item*>&)> walk = [&](Item* item, std::vector<Item*>& path) {
        for (Item* c = item->first_child; c; c = c->next) {
            for (const auto* r : {&c->cbk_acc, &c->cbk_upd, &c->cbk_fil, &c->cbk_hlp, &c->cbk_pck, &c->cbk_ech})
                if (*r) p.routines.insert(**r);
            if (c->validate && !c->ident.empty()) p.validated.push_back(c->ident.front());
            if (c->cbk_fil && !c->ident.empty()) p.filled.push_back(c->ident.front());
            for (const auto& f : c->if_flag)
                if (std::find(p.flags.begin(), p.flags.end(), f) == p.flags.end()) p.flags.push_back(f);
            path.push_back(c);
            if (c->type == kDialogBox) {
                bool hidden = false;
                std::string words;
                for (Item* step : path) {
                    hidden = hidden || never_shown(*step);
                    if (step == c) break;
                    const Item* named = step->label.empty() ? c : step;
                    if (!words.empty()) words += ' ';
                    words += linemode::alternative_name(named->label.front());
                }
                if (!hidden)
                    p.dialogs.push_back({words, c->cbk_upd ? UxCbkActionTxt(*c, kFireUpdate) : std::string()});
            }
            walk(c, path);
            path.pop_back();
        }
    };
    std::vector<Item*> path;
    walk(bar, path);
    // The start dialog's and the program's own routines, and the fill routines of
    // the list definitions.
    p.routines.insert({"TVINIT", "TVEXIT"});
    for (const std::string_view line : lines) {
        if (!line.starts_with("DefineList")) continue;
        const auto at = line.find("CbkFil ");
        if (at == std::string_view::npos) continue;
        const auto name = line.substr(at + 7);
        p.routines.insert(std::string(name.substr(0, name.find(' '))));
    }
}


// The outcome of the walk session.
struct WalkRun {
    int exit_status = -1;
    std::string output, journal;
};

// The session: the program's start-up with the definition (the built-in one, or
// the menu file that the extra arguments name), the start dialog answered from the
// arguments, each dialog of the plan opened by its words, its first item asked for
// "?" and "??", and the command aborted. prepare, when given, puts files into the
// session's folder first.
inline WalkRun run_walk(const std::string& folder_name, const std::string& extra_arguments = "",
                        const std::function<void(const std::filesystem::path&)>& prepare = {}) {
    std::string input;
    for (const auto& d : plan().dialogs) input += d.words + "\n?\n??\n..\n";
    const auto folder = lmtest::fresh_folder(folder_name);
    if (prepare) prepare(folder);
    lmtest::write_file(folder / "input.txt", input);
    WalkRun run;
    run.exit_status = lmtest::run_toolkit(folder, {"tarvik", "-L /NAME=WALK /STATUS=NEW" + extra_arguments}, [] {
        walk_calls().clear();
        for (const auto& r : plan().routines) (void)UxCbkInstall(walk_routine, r);
        toolkit::install_definition_hooks(toolkit::hooks());
        linemode::bind_line_mode();
    }, run.output);
    run.journal = lmtest::read_file(folder / "WALK.JNL");
    return run;
}

// What every walk expects of its session.
inline void expect_walk_in_order(const WalkRun& run) {
    SCOPED_TRACE(run.output);
    // Any word the menus did not take would have ended the run with the input-file
    // error; the end of the input ends it in order.
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output.find("INPUT FILE ERROR"), std::string::npos);
    EXPECT_EQ(run.output.find("Not installed"), std::string::npos);
    EXPECT_EQ(run.output.find("not valid"), std::string::npos);
    // Each dialog was reached: its update routine fired with its action text.
    for (const auto& d : plan().dialogs) {
        if (d.update.empty()) continue;
        EXPECT_NE(std::find(walk_calls().begin(), walk_calls().end(), d.update), walk_calls().end())
            << d.words << " did not reach its dialog";
    }
    // Aborted commands leave nothing in the journal but its header and closing lines.
    EXPECT_NE(run.journal.find("%% Opened   : 07-MAR-2026  09:05:31"), std::string::npos);
    EXPECT_EQ(run.journal.find("\nSET"), std::string::npos);
}

}  // namespace definition_walk
