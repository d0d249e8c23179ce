// toolkit/tests/definition_shipped_test.cpp
//
// The menu definition file that the build ships beside the program: it is the
// built-in text with the additions joined in, it reads without any message, its
// Response menu offers FILE READ and the prints with their routines and action
// texts, the dialogs it makes reachable are offered, and every dialog its menus
// offer opens in a line-mode session that names the file with /MENUFILE=.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "resources/builtin_definition.hpp"
#include "services/utility/text_trim.hpp"
#include "toolkit/core/callbacks.hpp"
#include "definition_fixture.hpp"
#include "definition_walk.hpp"

namespace {

using Shipped = DefinitionTest;

// Reads the file anew on every call, without line ends. A file that cannot be opened gives an
// empty list and no error here; the size check of the first test is what reports it.
std::vector<std::string> shipped_lines() {
    std::vector<std::string> lines;
    std::ifstream in(TARVIK_MENU_FILE);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Looks at the item's own states only, not at those of the items above or below it. The state can
// stand on the menu entry or on the dialog under it, so the callers ask for both. One "NotUsed"
// among several states is enough.
bool offered_by_no_state(const Item& item) {
    for (const auto& s : item.if_state)
        if (s == "NotUsed") return true;
    return false;
}

// The dialog of a menu entry: the entry itself or the copied dialog below it.
Item* dialog_of(Item* entry) {
    // An entry with a label stands for itself even when it is a plain button, such as Plot in the
    // Response menu. Only an entry without a label that is no dialog box passes on to its first
    // child, and that is null when the entry has no children, so callers check the result before
    // using it.
    return entry->type == kDialogBox || !entry->label.empty() ? entry : entry->first_child;
}

// The sections of the additions file by their marker names, and the names listed in
// a section of names (comment and blank lines left out).
std::map<std::string, std::vector<std::string>> addition_sections() {
    // Lines before the first marker belong to no section and are dropped. Blank and comment lines
    // inside a section are kept, because MENUS and DIALOGS are compared line by line with the
    // shipped file; names_of leaves them out where a section is a list of names.
    std::map<std::string, std::vector<std::string>> sections;
    std::ifstream in(std::filesystem::path(TARVIK_SOURCE_DIR) / "resources/menu_additions.def");
    std::string section;
    for (std::string l; std::getline(in, l);) {
        // The marker is four percent signs and a blank, five characters, so "%%%% MENUS" opens the
        // section "MENUS". The name is the whole rest of the line, a trailing blank included. A
        // marker that comes again goes on filling the same section.
        if (l.starts_with("%%%% ")) section = l.substr(5);
        else if (!section.empty()) sections[section].push_back(l);
    }
    return sections;
}

// A name listed twice counts once, which matters where the number of reachable names is compared
// with the number of changed lines. No empty name gets in, and the skipping in the join test
// relies on that.
std::set<std::string> names_of(const std::vector<std::string>& section) {
    std::set<std::string> names;
    for (const std::string& l : section) {
        const std::string t(services::trim_white(l));
        if (!t.empty() && t.front() != '%') names.insert(t);
    }
    return names;
}

TEST_F(Shipped, IsTheBuiltInTextWithTheAdditionsJoinedIn) {
    const auto lines = shipped_lines();
    const auto builtin = resources::builtin_definition_lines();
    ASSERT_GT(lines.size(), builtin.size());
    auto sections = addition_sections();
    // Indexing the map makes an empty section when the marker is missing, so a lost REACHABLE
    // section shows up as an empty set in the check below. REPLACED may be empty: then no built-in
    // dialog is skipped.
    const std::set<std::string> reachable = names_of(sections["REACHABLE"]);
    const std::set<std::string> replaced = names_of(sections["REPLACED"]);
    ASSERT_FALSE(reachable.empty());
    // Every built-in line in its order, but for the definitions of the replaced
    // dialogs, which are gone; the changed lines are the menu entries of the dialogs
    // made reachable, which lose their state.
    const std::string hidden = " IfState \"NotUsed\"";
    // The position in the shipped file only moves forward. Lines that the additions put in between
    // are passed over, while a built-in line that has moved ahead of its place is no longer found.
    std::size_t at = 0, changed = 0;
    // Holds the name of the replaced dialog being passed over, and is empty outside of one; the
    // name itself serves as the flag.
    std::string skipping;
    for (const std::string_view b : builtin) {
        if (!skipping.empty()) {
            // Only a brace alone in the first column ends the definition; indented braces and
            // braces with other text belong to its body. The closing line is left out too, since
            // the loop goes on to the next line either way.
            if (b == "}") skipping.clear();
            continue;
        }
        // A definition header is a name followed by ": {" at the very end of the line. For "Abc:
        // {" the colon is at 3, and 3 + 3 equals the length of 6. A line with text after the brace
        // is not taken as a header.
        if (const auto colon = b.find(": {"); colon != std::string_view::npos && colon + 3 == b.size() &&
                                               replaced.count(std::string(b.substr(0, colon)))) {
            skipping = b.substr(0, colon);
            continue;
        }
        std::string expected(b);
        for (const std::string& name : reachable)
            if (b.find("RefCopy DialogBox " + name + " ") != std::string_view::npos) {
                // The name was searched for with a blank after it, so that "Abc" does not match an
                // entry that copies "AbcDef". An entry found this way must carry the state in the
                // built-in text; otherwise there is nothing to make reachable and the test stops.
                const auto h = expected.find(hidden);
                ASSERT_NE(h, std::string::npos) << b;
                // The erased text begins with its blank, so the rest of the line closes up and can
                // be compared character for character with the shipped line.
                expected.erase(h, hidden.size());
                ++changed;
            }
        while (at < lines.size() && lines[at] != expected) ++at;
        // The search runs to the end of the file when a line is absent, so the test stops at the
        // first missing line; every later one would fail as well.
        ASSERT_LT(at, lines.size()) << "built-in line missing or out of order: " << b;
        // Steps past the matched line so that equal lines, such as closing braces, each need a
        // match of their own.
        ++at;
    }
    EXPECT_EQ(changed, reachable.size());
    // Each replaced dialog is defined once in the joined file: by the additions.
    for (const std::string& name : replaced)
        EXPECT_EQ(std::count(lines.begin(), lines.end(), name + ": {"), 1) << name;
    // The menus section of the additions as one block, the dialogs section as the
    // file's end.
    ASSERT_FALSE(sections["MENUS"].empty());
    ASSERT_FALSE(sections["DIALOGS"].empty());
    const auto& menus = sections["MENUS"];
    // The block is looked for by its first line, and the comparison starts at the first place
    // where that line occurs. The opening line of the MENUS section must therefore not occur
    // earlier in the joined file.
    const auto first = std::find(lines.begin(), lines.end(), menus.front());
    ASSERT_NE(first, lines.end());
    EXPECT_TRUE(std::equal(menus.begin(), menus.end(), first));
    const auto& dialogs = sections["DIALOGS"];
    // Without this check the start of the comparison, counted back from the end, could lie before
    // the beginning of the file.
    ASSERT_GE(lines.size(), dialogs.size());
    EXPECT_TRUE(std::equal(dialogs.begin(), dialogs.end(), lines.end() - static_cast<std::ptrdiff_t>(dialogs.size())));
}

TEST_F(Shipped, ReadsWithoutAnyMessageAndAddsTheResponseMenuLast) {
    Item* bar = read(shipped_lines());
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(out_.empty()) << out_;
    EXPECT_TRUE(err_.empty()) << err_;
    EXPECT_TRUE(shown_.empty());
    std::vector<std::string> menus;
    for (Item* c = bar->first_child; c; c = c->next) menus.push_back(c->label.front());
    // The order counts as well as the names: Response follows Set, and Frame Check still comes
    // after it.
    EXPECT_EQ(menus, (std::vector<std::string>{"File", "Task", "Assign", "Change", "Create", "Define", "Delete",
                                               "Display", "Plot", "View", "Print", "Run", "Select", "Set", "Response",
                                               "Frame Check"}));
}

TEST_F(Shipped, TheResponseMenuAndItsActionTexts) {
    Item* response = child(read(shipped_lines()), "Response");
    ASSERT_NE(response, nullptr);
    // "label:routine:accept action text" of every entry, sub-menus walked in place.
    std::function<void(Item*, std::vector<std::string>&)> entries = [&](Item* menu, std::vector<std::string>& out) {
        for (Item* e = menu->first_child; e; e = e->next) {
            if (e->type == kPullDown) {
                entries(e, out);
                continue;
            }
            Item* d = dialog_of(e);
            // A fatal assertion returns from this lambda only, and for that the lambda must return
            // void. The entries after a null dialog are then missing from the list, so the
            // comparison at the end fails too.
            ASSERT_NE(d, nullptr);
            EXPECT_FALSE(offered_by_no_state(*e) || offered_by_no_state(*d)) << d->label.front();
            // A dialog is accepted through its final buttons, which are looked for among its
            // direct children. An entry without them, such as a plain print button, keeps its own
            // routine and action text.
            Item* accept = d;
            for (Item* f = d->first_child; f; f = f->next)
                if (f->type == kFinalButtons) accept = f;
            // A dialog box gets a fourth part, its update action text. Read gives
            // "Read:PCREAD:Fil+Rea+Acc:Fil+Rea+Upd", while the plain entry Plot ends after
            // "Plot:PCPLOT:Fil+Plo+Acc". An entry without an accepting routine leaves the second
            // part empty.
            out.push_back(d->label.front() + ":" + accept->cbk_acc.value_or("") + ":" +
                          UxCbkActionTxt(*accept, kFireAccept) +
                          (d->type == kDialogBox ? ":" + UxCbkActionTxt(*d, kFireUpdate) : ""));
        }
    };
    std::vector<std::string> found;
    entries(response, found);
    // Labels repeat across the sub-menus, so routine and action text tell the entries apart: Wave
    // Spectrum appears with PCCREF and Cre+WSP, then with PCCHAF and Cha+WSP. The routine does not
    // follow from the action text: Cha+LTR and Cha+LTF name PCCREF, unlike the other Cha entries.
    EXPECT_EQ(found, (std::vector<std::string>{
                         "Read:PCREAD:Fil+Rea+Acc:Fil+Rea+Upd",
                         "Plot:PCPLOT:Fil+Plo+Acc",
                         "Wave Spectrum:PCCREF:Cre+WSP+Acc:Cre+WSP+Upd",
                         "Response Variable:PCCREF:Cre+RVa+Acc:Cre+RVa+Upd",
                         "Response Spectrum:PCCREF:Cre+RSp+Acc:Cre+RSp+Upd",
                         "Response Cross Spectrum:PCCREF:Cre+RCS+Acc:Cre+RCS+Upd",
                         "Short Term Response:PCCREF:Cre+STR+Acc:Cre+STR+Upd",
                         "Specific Point:PCCREF:Cre+SPP+Acc:Cre+SPP+Upd",
                         "Speed Reduction Curve:PCCREF:Cre+SPR+Acc:Cre+SPR+Upd",
                         "Long Term Response:PCCREF:Cre+LTR+Acc:Cre+LTR+Upd",
                         "Long Term Fatigue:PCCREF:Cre+LTF+Acc:Cre+LTF+Upd",
                         "Workability Analysis:PCCREF:Cre+Wor+Acc:Cre+Wor+Upd",
                         "Wave Spectrum:PCCHAF:Cha+WSP+Acc:Cha+WSP+Upd",
                         "Response Variable:PCCHAF:Cha+RVa+Acc:Cha+RVa+Upd",
                         "Body Matrix:PCCHAF:Cha+Mat+Acc:Cha+Mat+Upd",
                         "Specific Point:PCCHAF:Cha+SPP+Acc:Cha+SPP+Upd",
                         "Long Term Response:PCCREF:Cha+LTR+Acc:Cha+LTR+Upd",
                         "Long Term Fatigue:PCCREF:Cha+LTF+Acc:Cha+LTF+Upd",
                         "Equations of Motion:PCRUNF:Run+Equ+Acc:Run+Equ+Upd",
                         "Probability Levels:PCDEFF:Def+LTP+Acc:Def+LTP+Upd",
                         "Return Periods:PCDEFF:Def+ReP+Acc:Def+ReP+Upd",
                         "Speed Reduction:PCDEFF:Def+SpR+Acc:Def+SpR+Upd",
                         "Structure Orientation:PCDEFF:Def+SOr+Acc:Def+SOr+Upd",
                         "Long Term Responses:PCDELF:Del+LTR+RVa+Acc:Del+LTR+RVa+Upd",
                         "Long Term Slamming:PCDELF:Del+LTR+Sla+Acc:Del+LTR+Sla+Upd",
                         "Long Term Fatigue:PCDELF:Del+LTF+Acc:Del+LTF+Upd",
                         "Response Spectra:PCDELF:Del+RSp+Acc:Del+RSp+Upd",
                         "Response Co Spectra:PCDELF:Del+RCS+Acc:Del+RCS+Upd",
                         "Short Term Responses:PCDELF:Del+STR+Acc:Del+STR+Upd",
                         "Response Variables:PCDELF:Del+RVa+Acc:Del+RVa+Upd",
                         "Specific Points:PCDELF:Del+SPP+Acc:Del+SPP+Upd",
                         "Workability Analyses:PCDELF:Del+Wor+Acc:Del+Wor+Upd",
                         "All:TVPRIF:Pri+Ovv+All+Acc",
                         "Long Term Responses:TVPRIF:Pri+Ovv+LTR+Acc",
                         "Matrices:TVPRIF:Pri+Ovv+Mat+Acc",
                         "Response Co Spectra:TVPRIF:Pri+Ovv+RCS+Acc",
                         "Response Spectra:TVPRIF:Pri+Ovv+RSp+Acc",
                         "Response Variables:TVPRIF:Pri+Ovv+RVa+Acc",
                         "Short Term Responses:TVPRIF:Pri+Ovv+STR+Acc",
                         "Specific Points:TVPRIF:Pri+Ovv+SPP+Acc",
                         "Wave Spectra:TVPRIF:Pri+Ovv+WSP+Acc",
                         "Wave Spreading Functions:TVPRIF:Pri+Ovv+WSF+Acc",
                         "Wave Statistics:TVPRIF:Pri+Ovv+WSt+Acc",
                         "Workability Analysis:TVPRIF:Pri+Ovv+Wor+Acc",
                         "Data Sets:TVPRIF:Pri+Dat+Acc",
                         "Specific Points:TVPRIF:Pri+SPP+Acc:Pri+SPP+Upd",
                         "Response Variables:TVPRIF:Pri+RVa+Acc:Pri+RVa+Upd",
                         "Response Spectra:TVPRIF:Pri+RSp+Acc:Pri+RSp+Upd",
                         "Response Co Spectra:TVPRIF:Pri+RCS+Acc:Pri+RCS+Upd",
                         "Workability Analysis:TVPRIF:Pri+Wor+Acc:Pri+Wor+Upd",
                         "Response Variables:PCDISF:Dis+LTR+RVa+Acc:Dis+LTR+RVa+Upd",
                         "Slamming:PCDISF:Dis+LTR+Sla+Acc:Dis+LTR+Sla+Upd",
                         "Sectional Forces:PCDISF:Dis+LTR+SFD+Acc:Dis+LTR+SFD+Upd",
                         "Added Mass:PCDISF:Dis+Mat+AdM+Acc:Dis+Mat+AdM+Upd",
                         "Potential Damping:PCDISF:Dis+Mat+Pot+Acc:Dis+Mat+Pot+Upd",
                         "Total Damping:PCDISF:Dis+Mat+Tot+Acc:Dis+Mat+Tot+Upd",
                         "Response Variables:PCDISF:Dis+RVa+Acc:Dis+RVa+Upd",
                         "Sectional Forces:PCDISF:Dis+SFD+Acc:Dis+SFD+Upd",
                         "Specific Points:PCDISF:Dis+SPP+Acc:Dis+SPP+Upd",
                         "Response Spectra:PCDISF:Dis+RSp+Acc:Dis+RSp+Upd",
                         "Response Co Spectra:PCDISF:Dis+RCS+Acc:Dis+RCS+Upd",
                         "Short Term Responses:PCDISF:Dis+STR+Acc:Dis+STR+Upd",
                         "Speed Reduction Curves:PCDISF:Dis+SPC+Acc:Dis+SPC+Upd",
                         "Refresh:PCPLOT:Dis+Ref+Acc",
                         "Plot:PCPLOT:Plo+Acc",
                     }));
}

TEST_F(Shipped, TheDataSetSelectionIsOfferedWhereTheBuiltInMenusKeepItAway) {
    // Answers the menu entry and not the dialog, because the caller has to look at the states of
    // both. A missing Select menu gives null, as a missing dialog does.
    auto data_set_entry = [&](const std::vector<std::string>& lines) -> Item* {
        Item* select = child(read(lines), "Select");
        for (Item* e = select ? select->first_child : nullptr; e; e = e->next) {
            Item* d = dialog_of(e);
            if (d != nullptr && d->type == kDialogBox && !d->label.empty() && d->label.front() == "Data Set") return e;
        }
        return nullptr;
    };
    std::vector<std::string> builtin;
    for (const std::string_view l : resources::builtin_definition_lines()) builtin.emplace_back(l);
    Item* hidden = data_set_entry(builtin);
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(offered_by_no_state(*hidden) || offered_by_no_state(*dialog_of(hidden)));
    // The second text is read into a fresh root and main window, so that what is found there comes
    // from the shipped file alone. The entry found in the built-in menus is not used after this
    // point.
    toolkit::reset_definition();
    root_ = UxItemCreate(kRoot, nullptr);
    main_ = UxItemCreate(kMainWindow, root_);
    Item* offered = data_set_entry(shipped_lines());
    ASSERT_NE(offered, nullptr);
    EXPECT_FALSE(offered_by_no_state(*offered) || offered_by_no_state(*dialog_of(offered)));
}

TEST_F(Shipped, TheWaveSpectrumDialogsOfTheBuiltInMenusAreOfferedByTheFile) {
    // The entries of the built-in Create and Change menus that open the dialog.
    auto entry = [&](const std::vector<std::string>& lines, const char* menu) -> Item* {
        Item* m = child(read(lines), menu);
        for (Item* e = m ? m->first_child : nullptr; e; e = e->next) {
            Item* d = dialog_of(e);
            // The dialog is recognised by its update routine and not by its label, and the first
            // match in the menu is taken. The label is checked separately at the end for the
            // shipped file.
            if (d != nullptr && d->type == kDialogBox && d->cbk_upd && (*d->cbk_upd == "PCCREF" || *d->cbk_upd == "PCCHAF"))
                return e;
        }
        return nullptr;
    };
    std::vector<std::string> builtin;
    for (const std::string_view l : resources::builtin_definition_lines()) builtin.emplace_back(l);
    for (const char* menu : {"Create", "Change"}) {
        SCOPED_TRACE(menu);
        // Needed at the top of the loop too: the pass for Change would otherwise start with the
        // tree that the pass for Create left behind.
        toolkit::reset_definition();
        root_ = UxItemCreate(kRoot, nullptr);
        main_ = UxItemCreate(kMainWindow, root_);
        Item* hidden = entry(builtin, menu);
        ASSERT_NE(hidden, nullptr);
        EXPECT_TRUE(offered_by_no_state(*hidden) || offered_by_no_state(*dialog_of(hidden)));
        toolkit::reset_definition();
        root_ = UxItemCreate(kRoot, nullptr);
        main_ = UxItemCreate(kMainWindow, root_);
        Item* offered = entry(shipped_lines(), menu);
        ASSERT_NE(offered, nullptr);
        EXPECT_FALSE(offered_by_no_state(*offered) || offered_by_no_state(*dialog_of(offered)));
        EXPECT_EQ(dialog_of(offered)->label.front(), "Wave Spectrum");
    }
}

TEST_F(Shipped, EveryOfferedDialogOpensInLineMode) {
    using namespace definition_walk;
    // Kept in a variable because the plan needs the text besides the tree: the fill routines of
    // the list definitions are taken from the lines themselves.
    const auto lines = shipped_lines();
    make_plan(read(lines), lines);
    // With an empty plan the session would get no commands and its checks per dialog would pass
    // without testing anything.
    ASSERT_FALSE(plan().dialogs.empty());
    // More dialogs than the built-in menus offer: the Response menu's, the data-set
    // selection and the wave spectra of the built-in Create and Change menus.
    std::size_t response = 0, spectra = 0;
    for (const auto& d : plan().dialogs) {
        response += d.words.starts_with("RESPONSE ") ? 1 : 0;
        // The whole command is compared, so the Wave Spectrum dialogs of the Response menu, whose
        // words begin with RESPONSE, are not counted here.
        spectra += d.words == "CREATE WAVE-SPECTRUM" || d.words == "CHANGE WAVE-SPECTRUM" ? 1 : 0;
    }
    // The same 49 as the entries with an update action text in the list of the Response menu test:
    // 1 read, 10 create, 6 change, 1 run, 4 define, 9 delete, 5 print and 13 display. Plain
    // buttons are not in the plan, so a dialog added to that menu changes both tests.
    EXPECT_EQ(response, 49u);
    EXPECT_EQ(spectra, 2u);
    // The session reads its menus from the file alone.
    toolkit::set_definition_text(std::nullopt);
    // The extra argument is appended straight to the program's other arguments, so it needs its
    // leading blank. The copy is made after the session's folder has been set up and before the
    // program starts, and the file name given there has no path.
    const WalkRun run = run_walk("shipped_walk", " /MENUFILE=tarvik.mnu", [](const std::filesystem::path& folder) {
        std::filesystem::copy_file(TARVIK_MENU_FILE, folder / "tarvik.mnu",
                                   std::filesystem::copy_options::overwrite_existing);
    });
    // Dialogs with an update routine must have fired it with their action text. One without is
    // covered only by the session's exit status and output.
    expect_walk_in_order(run);
}

}  // namespace
