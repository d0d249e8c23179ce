// toolkit/tests/definition_builtin_test.cpp
//
// The built-in definition compiled into the program: it reads without any message,
// keeps the layout of its text (menus, lists, start declaration), every dialog it
// defines is walked item by item, and every dialog that the menus offer is opened
// in a line-mode session by its command words. The test grows with the text.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <set>

#include "resources/builtin_definition.hpp"
#include "services/messages/message_bridge.hpp"
#include "services/print/print_bridge.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/core/arguments.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/hooks.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/items/lists.hpp"
#include "toolkit/linemode/line_mode.hpp"
#include "toolkit/linemode/start_dialog.hpp"
#include "toolkit/linemode/tokens.hpp"
#include "definition_fixture.hpp"
#include "definition_walk.hpp"
#include "linemode_harness.hpp"

namespace {

using BuiltIn = DefinitionTest;

bool never_shown_item(const Item& item) {
    // Only the item's own states are searched, not those of the items above it, so a caller
    // walking a menu must pass a hidden parent down itself. An item without states counts as
    // shown.
    for (const auto& s : item.if_state)
        if (s == "NotUsed") return true;
    return false;
}

TEST_F(BuiltIn, ReadsWithoutAnyMessage) {
    Item* bar = UxDefRead(*main_);
    ASSERT_NE(bar, nullptr);
    // Reading must leave every message channel of the fixture empty, so a warning that still
    // returns a menu bar fails here too.
    EXPECT_TRUE(boxes_.empty());
    EXPECT_TRUE(out_.empty());
    EXPECT_TRUE(err_.empty());
    EXPECT_TRUE(issued_.empty());
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(root_->definition_label, "TARVIK");
    EXPECT_EQ(bar->prompt, TextList{"# "});
    EXPECT_EQ(*toolkit::app_states().current, "All");
}

TEST_F(BuiltIn, StartDeclarationListsAndMenus) {
    Item* bar = UxDefRead(*main_);
    Item* start = nullptr;
    // The loop does not stop at the first match, so with several start declarations the last one
    // would be checked.
    for (Item* c = root_->first_child; c; c = c->next)
        if (c->type == kBrexoDbs) start = c;
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->act_txt, std::optional<std::string>("Initiate"));
    EXPECT_EQ(start->cbk_upd, std::optional<std::string>("TVINIT"));
    EXPECT_EQ(start->cbk_acc, std::optional<std::string>("TVINIT"));

    Item* froude = UxDefListFind("FroudeList");
    ASSERT_NE(froude, nullptr);
    EXPECT_EQ(froude->label, TextList{"Froude number"});
    EXPECT_EQ(froude->act_txt, std::optional<std::string>("Froude"));
    EXPECT_EQ(froude->cbk_fil, std::optional<std::string>("PCLSTF"));
    EXPECT_EQ(UxDefListValueType(froude), kValueReal);
    EXPECT_EQ(UxDefListValueType(UxDefListFind("ElementSet")), kValueName);
    // The lists of the fatigue dialogs: each filled by TVCLST under its identifier,
    // its action text the identifier.
    std::size_t fatigue_lists = 0;
    // The lists are siblings, so the walk goes up from one known list to the parent and starts
    // again at its first child.
    for (Item* c = UxDefListFind("ElementSet")->parent->first_child; c; c = c->next) {
        // An item without a fill routine holds no value and so compares unequal to "TVCLST", which
        // skips it without a separate test.
        if (c->cbk_fil != std::optional<std::string>("TVCLST")) continue;
        ++fatigue_lists;
        EXPECT_EQ(c->act_txt, std::optional<std::string>(c->ident.front()));
    }
    // The count is exact: adding or removing a list filled by TVCLST in the definition text means
    // changing this number as well.
    EXPECT_EQ(fatigue_lists, 47u);
    struct ListCase {
        const char* ident;
        std::int32_t type;
    };
    // The value type is checked list by list, since lists with the same kind of name can differ:
    // ElMat holds texts and ElThc reals.
    for (const ListCase& c : {ListCase{"ElMat", kValueText}, ListCase{"ElThc", kValueReal},
                              ListCase{"ElTyp", kValueText}, ListCase{"SnCrv", kValueText},
                              ListCase{"WNLine", kValueText}, ListCase{"AllWNLine", kValueText},
                              ListCase{"HotLst", kValueText}, ListCase{"AllHot", kValueText},
                              ListCase{"ExeRuns", kValueText}, ListCase{"SeaStates", kValueInteger},
                              ListCase{"AngFrq", kValueReal}, ListCase{"UsrRtnPrd", kValueReal}}) {
        SCOPED_TRACE(c.ident);
        Item* list = UxDefListFind(c.ident);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(UxDefListValueType(list), c.type);
    }

    std::vector<std::string> menus;
    // Taking the first label requires that every child of the bar has one; front() on an empty
    // label list is undefined.
    for (Item* c = bar->first_child; c; c = c->next) menus.push_back(c->label.front());
    EXPECT_EQ(menus, (std::vector<std::string>{"File", "Task", "Assign", "Change", "Create", "Define", "Delete",
                                               "Display", "Plot", "View", "Print", "Run", "Select", "Set"}));
    Item* plot = child(bar, "Plot");
    EXPECT_EQ(plot->type, kMenuButton);
    EXPECT_EQ(UxCbkActionTxt(*plot, kFireAccept), "Plot+Acc");
    Item* exit = child(child(bar, "File"), "Exit");
    // The action text joins the parts along the path and ends with the event: "Fil" from the menu,
    // "Exit" from the button, "Acc" for accept.
    EXPECT_EQ(UxCbkActionTxt(*exit, kFireAccept), "Fil+Exit+Acc");
    EXPECT_TRUE(exit->exit);
    Item* runs = child(child(child(bar, "Print"), "Run Overview"), "Runs");
    ASSERT_NE(runs, nullptr);
    // The button lies three items below the bar, but only two parts stand before "Acc", so not
    // every level adds a part of its own.
    EXPECT_EQ(UxCbkActionTxt(*runs, kFireAccept), "Pri+OvR+Acc");
    EXPECT_EQ(runs->cbk_acc, std::optional<std::string>("TVPRIU"));
    std::vector<std::string> states;
    // The state is dereferenced without a test, so each entry of the Task menu must set one. The
    // order of the entries is checked too.
    for (Item* c = child(bar, "Task")->first_child; c; c = c->next) states.push_back(*c->set_state);
    EXPECT_EQ(states, (std::vector<std::string>{"TarVik", "DetFat", "SBMFat", "TimFat", "All"}));
}

// The item of the identifier below an item, or null.
Item* with_ident(Item* item, std::string_view ident) {
    // The search goes depth first: a child's whole subtree is tried before its next sibling, so
    // the first match in text order wins. The starting item is not tested itself, and only the
    // first identifier of an item is compared.
    for (Item* c = item->first_child; c; c = c->next) {
        if (!c->ident.empty() && c->ident.front() == ident) return c;
        if (Item* found = with_ident(c, ident)) return found;
    }
    return nullptr;
}
std::vector<std::string> labels_below(Item* item) {
    std::vector<std::string> out;
    // Only direct children count, and those without a label are left out, so the result may be
    // shorter than the list of children.
    for (Item* c = item->first_child; c; c = c->next)
        if (!c->label.empty()) out.push_back(c->label.front());
    return out;
}

// The damage-file dialog of the Define menu and the dump print of the Print menu
// hold every identifier their routines read, the file formats as alternatives and
// the second format hidden.
TEST_F(BuiltIn, DamageFileAndDumpPrintDialogsHoldTheirFields) {
    Item* bar = UxDefRead(*main_);
    Item* define = child(bar, "Define");
    Item* print = child(bar, "Print");
    ASSERT_NE(define, nullptr);
    ASSERT_NE(print, nullptr);
    // Each search starts at the menu and not at the bar, so a dialog found under the wrong menu
    // does not pass.
    Item* damage = with_ident(define, "PriFTDamageToFile");
    Item* dump = with_ident(print, "TvPriFatDmp");
    ASSERT_NE(damage, nullptr);
    ASSERT_NE(dump, nullptr);
    EXPECT_EQ(damage->label.front(), "Fatigue Damage to File");
    EXPECT_EQ(dump->label.front(), "Fatigue Results Dump");
    for (const char* ident : {"THToFile", "Type", "Prefix", "Name", "Format1", "Format2", "fpdfile"})
        EXPECT_NE(with_ident(damage, ident), nullptr) << ident;
    // The alternatives are the children of the field, so their labels come out in the order in
    // which they are defined.
    EXPECT_EQ(labels_below(with_ident(damage, "Format1")),
              (std::vector<std::string>{"BXF Formatted", "BXN Direct Access", "BXU Unformatted"}));
    EXPECT_EQ(labels_below(with_ident(damage, "Type")), (std::vector<std::string>{"Brexo Format", "Part Damage"}));
    EXPECT_TRUE(never_shown_item(*with_ident(damage, "Format2")));
    for (const char* ident : {"PriDmpRunNam", "PriDmpEle", "MemNam", "PriDmpHot", "PriDmpHotNam"})
        EXPECT_NE(with_ident(dump, ident), nullptr) << ident;
    // The element and hotspot fields depend on different application states, ElementRun and
    // HotspotRun, so each is tied to its own kind of run.
    EXPECT_EQ(with_ident(dump, "PriDmpEle")->if_app_state, TextList{"ElementRun"});
    EXPECT_EQ(with_ident(dump, "PriDmpHot")->if_app_state, TextList{"HotspotRun"});
    EXPECT_EQ(dump->cbk_upd, std::optional<std::string>("TVDUMR"));
}

TEST_F(BuiltIn, FileMenuOffersOpenAndTransferUnderTheirFlags) {
    Item* file = child(UxDefRead(*main_), "File");
    std::vector<std::string> entries;
    ASSERT_NE(file, nullptr);
    // A copied dialog hangs below an entry of its own.
    auto dialog_of = [](Item* entry) {
        // An entry that is neither a dialog nor labelled stands for its first child. That child
        // may be null, so callers test the result before using it.
        return entry->type == kDialogBox || !entry->label.empty() ? entry : entry->first_child;
    };
    std::vector<Item*> dialogs;
    for (Item* c = file->first_child; c; c = c->next) {
        Item* d = dialog_of(c);
        // An entry without a dialog or label adds an empty string instead of being skipped, which
        // keeps this list in step with the dialogs vector and makes the comparison below fail
        // visibly.
        entries.push_back(d && !d->label.empty() ? d->label.front() : "");
        dialogs.push_back(c);
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"Open", "Transfer", "Plot", "Exit"}));
    struct Case {
        const char* dialog;
        const char* flag;
        const char* update;
        std::vector<std::string> idents;
    };
    // The size is asserted because the code below indexes the vector directly.
    ASSERT_EQ(dialogs.size(), 4u);
    std::size_t k = 0;
    for (const Case& c : {Case{"Open", "BxnOpen", "Fil+Opn+Upd", {"Format", "Prefix", "Name"}},
                          Case{"Transfer", "BxnTran", "Fil+Tra+Upd", {"Super", "SupNam", "Loadset", "Text"}}}) {
        SCOPED_TRACE(c.dialog);
        // The index advances with the cases, so they must stand in menu order: Open takes entry 0
        // and Transfer entry 1.
        Item* entry = dialogs[k++];
        Item* d = dialog_of(entry);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->type, kDialogBox);
        // The flag may stand on the entry or on the dialog below it; either place satisfies the
        // check.
        EXPECT_TRUE(entry->if_flag == TextList{c.flag} || d->if_flag == TextList{c.flag});
        EXPECT_EQ(d->cbk_upd, std::optional<std::string>("TVRESF"));
        EXPECT_EQ(UxCbkActionTxt(*d, kFireUpdate), c.update);
        std::vector<std::string> idents;
        // Buttons and other items without an identifier are passed over, so only the named fields
        // have to match in order.
        for (Item* f = d->first_child; f; f = f->next)
            if (!f->ident.empty()) idents.push_back(f->ident.front());
        EXPECT_EQ(idents, c.idents);
    }
    Item* super = child(dialog_of(dialogs[1]), "Superelements");
    ASSERT_NE(super, nullptr);
    EXPECT_EQ(super->cbk_fil, std::optional<std::string>("TVRESF"));
    EXPECT_EQ(super->default_values, TextList{"1"});
    // " All " accepts the transfer as OK does, offered only in the state "Ph2".
    Item* all = child(dialog_of(dialogs[1]), " All ");
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->type, kPushButton);
    EXPECT_EQ(all->cbk_acc, std::optional<std::string>("TVRESF"));
    EXPECT_EQ(all->if_state, TextList{"Ph2"});
    EXPECT_EQ(UxCbkActionTxt(*all, kFireAccept), "Fil+Tra+Acc");
}

TEST_F(BuiltIn, EnvironmentMenusAndTheirLists) {
    Item* bar = UxDefRead(*main_);
    auto dialog_of = [](Item* entry) {
        return entry->type == kDialogBox || !entry->label.empty() ? entry : entry->first_child;
    };
    // The accept routine of an entry: its own, else that of the first final buttons
    // inside it.
    std::function<std::string(Item*)> routine_of = [&](Item* item) -> std::string {
        // This line also serves the recursive calls, so an accept routine on any kind of item
        // inside the entry counts, not just one on final buttons. The first in depth-first order
        // is taken.
        if (item->cbk_acc) return *item->cbk_acc;
        for (Item* f = item->first_child; f; f = f->next) {
            if (f->type == kFinalButtons && f->cbk_acc) return *f->cbk_acc;
            // A nested pull-down is not entered, as its routines belong to its own entries and
            // would otherwise be credited to the item above.
            if (f->type == kPullDown) continue;
            const std::string r = routine_of(f);
            if (!r.empty()) return r;
        }
        // The empty string means that nothing was found, which lets the caller's loop go on to the
        // next sibling.
        return "";
    };
    // "label:routine" of every entry, sub-menus walked in place; "-" for the label
    // of an entry that no menu state offers.
    std::function<void(Item*, bool, std::vector<std::string>&)> entries = [&](Item* menu, bool hidden_above,
                                                                              std::vector<std::string>& out) {
        for (Item* e = menu->first_child; e; e = e->next) {
            Item* d = dialog_of(e);
            // A fatal assertion returns only from this lambda, which is why it has no return
            // value. The caller goes on with the entries gathered so far.
            ASSERT_NE(d, nullptr);
            // An entry is hidden if a menu above it is, or if the entry or its dialog is. Testing
            // all three matters because a copied dialog can carry the state on either item.
            const bool hidden = hidden_above || never_shown_item(*e) || never_shown_item(*d);
            if (e->type == kPullDown) {
                // The sub-menu writes into the same list, so its entries appear at its place and
                // the sub-menu itself adds no line.
                entries(e, hidden, out);
                continue;
            }
            // A hidden entry keeps its routine and loses only its label: an unused dialog accepted
            // by QVCASS becomes "-:QVCASS". Its label is not read, so it may be missing.
            out.push_back((hidden ? std::string("-") : d->label.front()) + ":" + routine_of(d));
        }
    };
    struct Case {
        const char* menu;
        std::vector<std::string> entries;
    };
    // The tables are exact in order and number, hidden entries included, so a change to one of
    // these menus in the definition text needs the same change here. Blanks inside a label count,
    // as in "Long Term Stress :TVDFPA".
    const Case cases[] = {
        {"Assign",
         {"-:QVCASS", "-:QVCASS", "-:QVCASS", "Thickness correction:QVCASS", "Wave Direction Probability:QVCASS",
          "Wave Spectrum Shape:QVCASS", "Wave Spreading Function:QVCASS", "Wave Statistics:QVCASS",
          "K-factors:TVMSCF", "Stress Type K-factors:TVMSCF", "SN Curve:TVMSNC", "SN Curve Sorted:TVMSNC", "Weld Normal Line:TVWLDA",
          "Weld Normal Line Method:TVWLDA", "-:TVDTRF", "-:TVDTRF", "-:TVLTDAssign"}},
        {"Change", {"SN curve:QVCCRE", "-:PCCHAF", "Wave Spreading Function:QVCCRE", "Wave Statistics:QVCCRE", "-:TVDTRF"}},
        {"Create",
         {"-:QVCCRE", "-:QVCCRE", "SN curve:QVCCRE", "-:PCCREF", "Wave Spreading Function:QVCCRE", "Wave Statistics:QVCCRE",
          "Hotspot Check:TVHOTS", "Element Check:TVHOTS", "Weld Normal Line:TVWLDC", "-:TVDTRF", "-:TVDTRF",
          "-:TVLTDCreate"}},
        {"Define",
         {"-:PCDEFF", "-:PCDEFF", "-:PCDEFF", "Fatigue Rainflow Counting:QVCASS", "Shell Fatigue Constants:TVSDEF",
          "Weibull Parameters:TVDFPA",
          "Long Term Probability:TVDFPA", "Long Term Return Period:TVDFPA", "Long Term Stress :TVDFPA",
          "Long Term Stress Amplitude:TVDFPA", "Wide Band Correction Factor:TVDFPA",
          "Time History Fatigue Time:TVDFPA", "Fatigue Damage to File:TVDFPA", "Static Load Case:TVDFPA", "-:TVDFPA",
          "Fatigue Results Dump:TVDUMP", "Fatigue Results VTF File:TVDVTF", "-:TVSBMDefPar", "-:TVSBMDefPar", "-:FCSDEF"}},
        {"Delete",
         {"-:QVCDEL", "-:QVCDEL", "SN curve:QVCDEL", "-:PCDELF", "Wave Spreading Function:QVCDEL",
          "Wave Statistics:QVCDEL", "Run:TVDELU", "Hotspot:TVDELU", "Weld Normal Line:TVDELU", "-:TVDELU", "-:FCDELU"}},
        // The S-N curve displays and the spreading function are offered; the spectra
        // and the wave statistics only by a menu definition file.
        {"Display",
         {"Superelement:TVDISP", "Fatigue Check Results:TVDISP", "SN Curve:QVCDIS", "SN Curve Library:QVCDIS",
          "-:QVCDIS", "Wave Spreading Function:QVCDIS", "-:QVCDIS", "-:QVCDIS", "Stress Transfer Function:TVDISP",
          "Label:TVDISP", "Presentation:TVDISP",
          "Refresh:TVDISP", "Plot:TVDISP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu);
        Item* menu = child(bar, c.menu);
        ASSERT_NE(menu, nullptr);
        std::vector<std::string> found;
        entries(menu, false, found);
        EXPECT_EQ(found, c.entries);
    }
    // The fatigue check types of the Select menu, all offered by no state.
    Item* types = child(child(bar, "Select"), "Fatigue Check Type");
    ASSERT_NE(types, nullptr);
    EXPECT_TRUE(never_shown_item(*types));
    std::vector<std::string> type_buttons;
    // The walk starts below the hidden menu, so the hidden mark is passed in as true; otherwise
    // buttons without a state of their own would show their labels.
    entries(types, true, type_buttons);
    EXPECT_EQ(type_buttons, std::vector<std::string>(8, "-:TVCLCOM"));
    // The accept texts of two dialogs and the lists that QVCLST fills.
    Item* wdp = dialog_of(child(bar, "Assign")->first_child->next->next->next->next);
    ASSERT_NE(wdp, nullptr);
    Item* buttons = nullptr;
    for (Item* f = wdp->first_child; f; f = f->next)
        if (f->type == kFinalButtons) buttons = f;
    EXPECT_EQ(UxCbkActionTxt(*buttons, kFireAccept), "Ass+WDP+Acc");
    // The display dialogs take the action texts that QVCDIS dispatches on.
    Item* spreading = nullptr;
    // This dialog is looked up by label rather than by position, so entries may move within the
    // Display menu without breaking the lookup.
    for (Item* e = child(bar, "Display")->first_child; e; e = e->next) {
        Item* d = dialog_of(e);
        if (d != nullptr && !d->label.empty() && d->label.front() == "Wave Spreading Function") spreading = d;
    }
    ASSERT_NE(spreading, nullptr);
    // The update event is asked of the dialog and the accept event of its final buttons, yet both
    // texts begin with "Dis+WSF"; only the last part tells the events apart.
    EXPECT_EQ(UxCbkActionTxt(*spreading, kFireUpdate), "Dis+WSF+Upd");
    for (Item* f = spreading->first_child; f; f = f->next)
        if (f->type == kFinalButtons) { EXPECT_EQ(UxCbkActionTxt(*f, kFireAccept), "Dis+WSF+Acc"); }
    // These lists all share the routine QVCLST, so the action text, equal to the identifier, is
    // what differs from one list to the next.
    for (const char* list : {"WaveSpr", "WaveSprN", "WaveStat", "WaveScat", "WaveDirec", "WaveDirD", "SNCurve",
                             "SNCuser", "SNCurveNew", "SNCrvABS", "SNCrvAll"}) {
        Item* l = UxDefListFind(list);
        ASSERT_NE(l, nullptr) << list;
        EXPECT_EQ(l->cbk_fil, std::optional<std::string>("QVCLST")) << list;
        EXPECT_EQ(l->act_txt, std::optional<std::string>(list)) << list;
    }
    EXPECT_EQ(UxDefListValueType(UxDefListFind("WaveDirec")), kValueReal);
}

TEST_F(BuiltIn, EveryDialogIsWalked) {
    Item* bar = UxDefRead(*main_);
    // Every named dialog hangs on a button of the menus and every item in it has a
    // type of its own (no placeholder of an unresolved reference is left).
    std::size_t walked = 0;
    // The lambda calls itself, so it needs a named std::function captured by reference. The count
    // lives outside it and adds up over all levels.
    std::function<void(Item*)> walk = [&](Item* item) {
        for (Item* c = item->first_child; c; c = c->next) {
            // The cast gives null for an item that is not a TypedItem. The check does not stop the
            // walk, so one run reports every placeholder together with the label of its parent.
            EXPECT_NE(dynamic_cast<TypedItem*>(c), nullptr) << "placeholder under " << UxItemShownLabel(*item);
            if (c->type == kDialogBox) ++walked;
            walk(c);
        }
    };
    walk(bar);
    // The two counts must agree: a dialog that is defined but hangs nowhere below the bar makes
    // the walked number too small.
    EXPECT_EQ(walked, UxDialogCount());
}

TEST_F(BuiltIn, TextHoldsNoIncludeToolBarPopUpOrAttachedDialog) {
    const auto lines = resources::builtin_definition_lines();
    // The check is fatal because front() on the next line needs at least one line.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "TARVIK:");
    for (auto line : lines) {
        // Text from the first percent sign on is cut off, so the words may appear in comments.
        // Without a percent sign, find gives npos and substr keeps the whole line.
        const auto code = line.substr(0, line.find('%'));
        // The search is case-sensitive, hence the two spellings of the include word, and it also
        // matches inside longer words.
        for (const char* word : {"#include", "#INCLUDE", "ToolBar", "PopUp", "AttDialogBox"})
            EXPECT_EQ(code.find(word), std::string_view::npos) << line;
    }
}

TEST_F(BuiltIn, EveryOfferedDialogOpensInLineMode) {
    using namespace definition_walk;
    // The plan is built from both the item tree and the source lines and must exist before the
    // walk runs, since the later calls work from this shared plan.
    make_plan(UxDefRead(*main_), resources::builtin_definition_lines());
    // With an empty plan there would be no dialog to open and the walk would prove nothing, so the
    // test stops here.
    ASSERT_FALSE(plan().dialogs.empty());
    expect_walk_in_order(run_walk("builtin_walk"));
}

}  // namespace
