// toolkit/tests/definition_constructs_test.cpp
//
// The constructs of the definition language and what they build: the label and the
// start declaration, menu bars and pull-downs, items with labels and attributes,
// layout variables, bounds, references copied and jumped to, the legality table,
// and the exact messages of each error before the report.
#include <gtest/gtest.h>

#include "toolkit/core/entry.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/items/item_classes.hpp"
#include "toolkit/items/lists.hpp"
#include "definition_fixture.hpp"

namespace {

using Constructs = DefinitionTest;
using toolkit::items::InputFieldItem;
using toolkit::items::PFListBoxItem;

std::vector<std::string> menu(const std::vector<std::string>& body) {
    std::vector<std::string> lines{"TEST:", "MenuBar {"};
    lines.insert(lines.end(), body.begin(), body.end());
    lines.push_back("}");
    return lines;
}

TEST_F(Constructs, LabelStartDeclarationAndMenuBar) {
    // One text covers three things at once: the label before the colon goes to the root, the start
    // declaration becomes an item of its own, and the text after MenuBar serves both as label and
    // as prompt of the bar. SetState takes effect during the read, which is why the current state
    // can be checked right after it.
    Item* bar = read({"TARVIK:", "BrexoDbs ActTxt \"Initiate\" UpperCase CbkUpd TVINIT CbkAcc TVINIT",
                      "MenuBar \"# \" SetState \"All\" { PullDownMenu \"File\" { PushButton \"Exit\" Exit } }"});
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(root_->definition_label, "TARVIK");
    EXPECT_EQ(bar->parent, main_);
    EXPECT_EQ(bar->label, TextList{"# "});
    EXPECT_EQ(bar->prompt, TextList{"# "});
    ASSERT_TRUE(toolkit::app_states().current.has_value());
    EXPECT_EQ(*toolkit::app_states().current, "All");
    Item* start = nullptr;
    // The start declaration hangs on the root beside the main window, not under the bar, so it has
    // to be looked for by type among the children of the root.
    for (Item* c = root_->first_child; c; c = c->next)
        if (c->type == kBrexoDbs) start = c;
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->act_txt, std::optional<std::string>("Initiate"));
    EXPECT_EQ(start->cbk_acc, std::optional<std::string>("TVINIT"));
    // Compares pointers, not labels: the startup state must hold the very item that stands in the
    // tree.
    Item* exit = child(child(bar, "File"), "Exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(toolkit::startup_state().exit_item, exit);
}

TEST_F(Constructs, LayoutVariablesAndExpressions) {
    // The values are chosen to tell the rules of precedence apart. x2 is 20 + 24 = 44. In y the
    // minus binds to the 1 alone, giving 1 and not -3. z groups from the left, (1 - 2) - 3 = -4,
    // where grouping from the right would give 2. w negates the whole bracket before it adds hop.
    Item* bar = read({"T:", "x1 = 20  x2 = x1 + 24", "y = -1 + 2  z = 1 - 2 - 3  w = -(2 + 1) + hop",
                      "MenuBar { PullDownMenu \"P\" { PushButton \"B\" PosLab (x2,1)",
                      " PushButton \"C\" PosLab (y, z) PushButton \"D\" PosLab (w, .5e1) } }"});
    Item* p = child(bar, "P");
    EXPECT_EQ(child(p, "B")->pos_lab, (std::array<float, 2>{44, 1}));
    EXPECT_EQ(child(p, "C")->pos_lab, (std::array<float, 2>{1, -4}));
    // The comparison is exact, so the expected value is built in float like the stored one: -3
    // plus the 1.1 of the predefined hop. The second coordinate shows that .5e1 is read as 5.
    EXPECT_EQ(child(p, "D")->pos_lab, (std::array<float, 2>{static_cast<float>(-3 + 1.1f), 5}));
    // A name that is no variable cannot stand in an expression.
    toolkit::reset_definition();
    EXPECT_EQ(read_status({"T:", "a = b"}), 1);
    EXPECT_EQ(toolkit::definition_last_report(),
              "syntax error\nError near line 2 in menu description (C source)\n");
}

TEST_F(Constructs, BoundsListsAndKinds) {
    // The texts cover each form of a limit: "<" or "[" before the lower one, ">" or "]" after the
    // upper one, and "*" for a side without limit. A field of several values takes a bracketed
    // list with one pair of bounds for each value, here three.
    Item* bar = read({"T:", "MenuBar { PullDownMenu \"P\" { PushButton \"B\" {",
                      "DialogBox \"D\" { PFListBox \"L\" Bounds (<0:*,<0:*,[0:1])",
                      "  Real \"R\" Bounds *:2.5>  Integer \"I\" Bounds [-1+3:*", "} } } }"});
    // The step from the pull-down goes through the push button to its dialog, the only child of
    // each.
    Item* dialog = child(bar, "P")->first_child->first_child;
    auto* pf = dynamic_cast<PFListBoxItem*>(child(dialog, "L"));
    ASSERT_NE(pf, nullptr);
    ASSERT_EQ(pf->bounds.size(), 3u);
    // The kinds follow from the marks in the text: "<" gives 1 and "[" gives 2 for a lower limit,
    // ">" gives 3 and "]" gives 4 for an upper one, and "*" gives 0 on either side. Other code
    // that compares kinds by number relies on the same values.
    EXPECT_EQ(pf->bounds[0].lower_kind, 1);
    EXPECT_EQ(pf->bounds[0].lower, 0.0);
    EXPECT_EQ(pf->bounds[0].upper_kind, 0);
    EXPECT_EQ(pf->bounds[2].lower_kind, 2);
    EXPECT_EQ(pf->bounds[2].upper_kind, 4);
    EXPECT_EQ(pf->bounds[2].upper, 1.0);
    auto* r = dynamic_cast<InputFieldItem*>(child(dialog, "R"));
    EXPECT_EQ(r->bounds->lower_kind, 0);
    EXPECT_EQ(r->bounds->upper_kind, 3);
    EXPECT_EQ(r->bounds->upper, 2.5);
    auto* i = dynamic_cast<InputFieldItem*>(child(dialog, "I"));
    // A limit may be an expression: -1+3 is worked out to 2 before it is stored.
    EXPECT_EQ(i->bounds->lower, 2.0);
    EXPECT_EQ(i->bounds->upper_kind, 0);
}

TEST_F(Constructs, PullDownsOfTheSameLabelAreOne) {
    // The two labels differ only in case, so the second declaration adds its button to the first
    // pull-down and creates none. The lookup by "Print" is exact, which shows that the spelling of
    // the first declaration is kept.
    Item* bar = read(menu({"PullDownMenu \"Print\" { PushButton \"A\" }", "PullDownMenu \"print\" { PushButton \"B\" }"}));
    EXPECT_EQ(count_children(bar), 1);
    Item* print = child(bar, "Print");
    EXPECT_EQ(count_children(print), 2);
}

TEST_F(Constructs, DialogsHangOnButtons) {
    // Neither a pull-down nor the bar holds a dialog directly. The reader puts a button in
    // between, a push button in the pull-down and a menu button on the bar, and the dialog becomes
    // the child of that button. The button takes the place of the dialog among its siblings, so
    // "After" still comes second.
    Item* bar = read(menu({"PullDownMenu \"P\" { DialogBox \"Inline\" { Label \"x\" } PushButton \"After\" }",
                           "DialogBox \"OnBar\" { Label \"y\" }"}));
    Item* p = child(bar, "P");
    ASSERT_EQ(count_children(p), 2);
    EXPECT_EQ(p->first_child->type, kPushButton);
    EXPECT_EQ(p->first_child->first_child->type, kDialogBox);
    EXPECT_EQ(p->first_child->next->label.front(), "After");
    Item* on_bar = p->next;
    EXPECT_EQ(on_bar->type, kMenuButton);
    EXPECT_EQ(on_bar->first_child->label.front(), "OnBar");
}

TEST_F(Constructs, ReferencesAreCopiedIntoTheirSites) {
    // The three sites all come before the definition of Open, so the copies can be made only once
    // the label has been read. The sites differ in parent and attributes: in a pull-down with
    // "+Opn", on the bar with "Opn", and in a second pull-down without any attribute.
    Item* bar = read({"T:", "MenuBar {", " PullDownMenu \"P\" { RefCopy DialogBox Open ActTxt \"+Opn\" PushButton \"X\" }",
                      " RefCopy DialogBox Open ActTxt \"Opn\"", " PullDownMenu \"Q\" { RefCopy DialogBox Open }",
                      "}", "Open: { DialogBox \"Open\" IfFlag \"Model\" { Name \"File\" Ident \"Nam\" } }"});
    Item* p = child(bar, "P");
    // Under a pull-down the site got a push button, on the bar a menu button.
    Item* b1 = p->first_child;
    ASSERT_EQ(b1->type, kPushButton);
    Item* d1 = b1->first_child;
    ASSERT_NE(d1, nullptr);
    EXPECT_EQ(d1->type, kDialogBox);
    EXPECT_EQ(d1->act_txt, std::optional<std::string>("+Opn"));  // the first site's attributes
    EXPECT_EQ(b1->next->label.front(), "X");                     // the copy stands at the site
    Item* b2 = p->next;
    ASSERT_EQ(b2->type, kMenuButton);
    Item* d2 = b2->first_child;
    ASSERT_NE(d2, nullptr);
    // Each site owns a copy. With one shared dialog the ActTxt of one site would overwrite that of
    // the other. The copy is deep, as the field "File" below it shows.
    EXPECT_NE(d2, d1);
    EXPECT_EQ(d2->act_txt, std::optional<std::string>("Opn"));
    EXPECT_EQ(d2->first_child->label.front(), "File");
    // A dialog copied under a menu button or a push button outside dialogs passes its
    // conditions on to it; the defined item's button does not take them.
    EXPECT_EQ(b2->if_flag, TextList{"Model"});
    // The same passing on of conditions holds in a pull-down, for a site that gives no attributes
    // of its own.
    Item* d3 = child(bar, "Q")->first_child->first_child;
    EXPECT_EQ(d3->parent->if_flag, TextList{"Model"});
    EXPECT_EQ(count_children(child(bar, "Q")), 1);  // no placeholder left
    // The lookup by name answers the copy on the bar, although the one in the first pull-down
    // comes earlier in the tree. The count of 3 matches the three sites.
    EXPECT_EQ(UxDialogFind("Open"), d2);            // the first pair of the name
    EXPECT_EQ(UxDialogCount(), 3u);
    EXPECT_NE(UxItemShownLabel(*b1).find("..."), std::string::npos);
}

TEST_F(Constructs, ReferencesInsideReferencesResolveForEveryCopy) {
    // Outer contains a reference itself and is copied twice, and Inner is defined only after it.
    // Both copies must end up with their own resolved Inner; resolving the nested reference for
    // one copy alone would leave the other button without its dialog.
    Item* bar = read({"T:", "MenuBar { PullDownMenu \"P\" { RefCopy PushButton Outer RefCopy PushButton Outer } }",
                      "Outer: { PushButton \"Outer\" { RefCopy DialogBox Inner } }",
                      "Inner: { DialogBox \"Inner\" { Label \"l\" } }"});
    Item* p = child(bar, "P");
    ASSERT_EQ(count_children(p), 2);
    for (Item* outer = p->first_child; outer; outer = outer->next) {
        ASSERT_EQ(outer->label.front(), "Outer");
        // The push button holds the dialog directly.
        Item* inner = outer->first_child;
        ASSERT_NE(inner, nullptr);
        EXPECT_EQ(inner->type, kDialogBox);
        EXPECT_EQ(inner->label.front(), "Inner");
        EXPECT_EQ(inner->next, nullptr);
    }
}

TEST_F(Constructs, RefJumpTargetsTheDialog) {
    // A jump is named by the definition label Sel, not by the label "Select" of the dialog behind
    // it. The button gets a pointer to that dialog and no child, yet its shown label ends in "..."
    // as for a button that holds a dialog.
    Item* bar = read({"T:", "MenuBar { PullDownMenu \"S\" {", " PushButton \"Element Set\" { RefJump DialogBox Sel }",
                      " RefCopy DialogBox Sel } }", "Sel: { DialogBox \"Select\" { Label \"l\" } }"});
    Item* jump = child(child(bar, "S"), "Element Set");
    ASSERT_NE(jump, nullptr);
    ASSERT_NE(jump->ref_jump, nullptr);
    EXPECT_EQ(jump->ref_jump->label.front(), "Select");
    EXPECT_EQ(UxItemShownLabel(*jump), "Element Set...");
}

TEST_F(Constructs, ReferenceErrors) {
    struct Case {
        std::vector<std::string> lines;
        std::string report;
        std::string stream;  // the text on standard error or output before the report
    } cases[] = {
        {{"T:", "MenuBar { PullDownMenu \"P\" { PushButton \"x\" } }", "Nowhere: { Label \"x\" }"},
         "There is no RefCopy to: Nowhere\n\nError near line 3 in menu description (C source)\n", ""},
        {{"T:", "MenuBar { PullDownMenu \"P\" { RefJump DialogBox B } }"},
         "Error near line 2 in menu description (C source)\n",
         "Cannot set a RefJump on a menuitem of type: PullDown\n"},
        {{"T:", "MenuBar { PullDownMenu \"P\" { PushButton \"J\" { RefJump DialogBox B } RefCopy PushButton B } }",
          "B: { PushButton \"b\" }"},
         "RefJump can only refer to a DialogBox\nError near line 3 in menu description (C source)\n", ""},
    };
    // The fixture appends to its captured streams and never empties them between cases, so they
    // are cleared here along with the state of the reader. Otherwise the text of one case would
    // show up in the comparison of the next.
    for (const auto& c : cases) {
        toolkit::reset_definition();
        out_.clear();
        err_.clear();
        EXPECT_EQ(read_status(c.lines), 1);
        EXPECT_EQ(toolkit::definition_last_report(), c.report);
        // Both streams are joined, so the test fixes the text but not which of the two carries it.
        // An empty string means that nothing may be printed outside the report.
        EXPECT_EQ(out_ + err_, c.stream);
    }
}

TEST_F(Constructs, TwentyFirstAttributeOnARefCopySite) {
    std::string attrs;
    // One repetition is exactly 8 characters long, counting the leading space and the two quotes.
    // The cut further down relies on this: taking 8 off the end leaves 20 whole attributes, the
    // largest number accepted.
    for (int k = 0; k < 21; ++k) attrs += " Tip \"t\"";
    EXPECT_EQ(read_status(menu({"PullDownMenu \"P\" { RefCopy PushButton B" + attrs + " }"})), 1);
    EXPECT_EQ(err_, "Too many attributes on Ref: B\nOnly 20 attributes allowed.\n");
    // Twenty are stored and applied.
    toolkit::reset_definition();
    attrs.resize(attrs.size() - 8);
    // This read goes through read and not read_status, so a stop would leave the test as an
    // exception and fail it. That B has no definition in this text does not end the reading
    // either.
    Item* bar = read(menu({"PullDownMenu \"P\" { RefCopy PushButton B" + attrs + " }"}));
    (void)bar;
}

TEST_F(Constructs, AttributeFromACopySiteThatTheTypeRefuses) {
    EXPECT_EQ(read_status({"T:", "MenuBar { PullDownMenu \"P\" { RefCopy PushButton B RefCopy PushButton B Height 3 } }",
                           "B: { PushButton \"b\" }"}),
              1);
    EXPECT_EQ(err_, "Cannot set attribute from Ref: Height at approx. line number 2\n");
}

TEST_F(Constructs, LabelRules) {
    struct Case {
        std::string item;
        std::string box;
    } cases[] = {
        {"Label", "Label must have a label.\n"},
        {"Integer", "Integer must have a label.\n"},
        {"Separator \"s\"", "Separator cannot have a label.\n"},
        {"FinalButtons \"f\"", "FinalButtons cannot have a label.\n"},
    };
    for (const auto& c : cases) {
        toolkit::reset_definition();
        boxes_.clear();
        // The item is followed by Line, so the reader sees the next keyword where a label could
        // have stood and knows that "Label" and "Integer" have none.
        EXPECT_EQ(read_status(menu({"PullDownMenu \"P\" { PushButton \"B\" { DialogBox \"D\" { " + c.item +
                                    " Line } } }"})),
                  1)
            << c.item;
        // The broken rule is shown in a box of its own, ahead of a second box. That is why the
        // count is fixed at two and the message is looked for at the front.
        ASSERT_EQ(boxes_.size(), 2u) << c.item;
        EXPECT_EQ(boxes_.front(), c.box);
    }
}

TEST_F(Constructs, LegalityOfChildren) {
    // The messages use the names of the item types, not the keywords of the text: Integer is
    // reported as InputField and PullDownMenu as PullDown. The last case goes through an attached
    // dialog, to show that a push button inside a dialog still takes no Label.
    struct Case {
        std::string body;
        std::string box;
    } cases[] = {
        {"PushButton \"B\"", "PushButton cannot be a child of: MenuBar\n"},
        {"PullDownMenu \"P\" { Integer \"I\" }", "InputField cannot be a child of: PullDown\n"},
        {"PullDownMenu \"P\" { RadioButton \"R\" }", "RadioButton cannot be a child of: PullDown\n"},
        {"PullDownMenu \"P\" { PushButton \"B\" { AttDialogBox { PushButton \"C\" { Label \"x\" } } } }",
         "Label cannot be a child of: PushButton\n"},
    };
    for (const auto& c : cases) {
        toolkit::reset_definition();
        boxes_.clear();
        EXPECT_EQ(read_status(menu({c.body})), 1) << c.body;
        ASSERT_FALSE(boxes_.empty());
        EXPECT_EQ(boxes_.front(), c.box);
    }
    // Items that are never children name the routine that refused them.
    EXPECT_EQ(read_status({"T:", "MenuBar { PullDownMenu \"P\" { PushButton \"B\" } }", "DefineList \"L\" Ident \"L\""}), 0);
}

TEST_F(Constructs, AttributeErrors) {
    // Where an argument is at fault, the cause and the attribute it belongs to arrive as two lines
    // in a single box. The Type list of the matrix has 11 entries, one above the limit of 10, and
    // in the second ListBox a valid first Type does not hide the bad one after it.
    struct Case {
        std::string body;
        std::string box;
    } cases[] = {
        {"Label \"x\" Length 5", "The Length attribute cannot be used with Label\n"},
        {"Label \"x\" Nolog", "The NoLog attribute cannot be used with Label\n"},
        {"Name \"n\" Bounds [0:1]", "The Bounds attribute cannot be used with InputField\n"},
        {"ListBox \"l\" List \"Nope\"",
         "There is no List with Ident: Nope\nError in the argument for the List attribute in ListBox declaration\n"},
        {"ListBox \"l\" Type \"Real\" Type \"Complex\"",
         "Illegal type given: Complex\nError in the argument for the Type attribute in ListBox declaration\n"},
        {"Matrix (\"m\",\"a\") Type (\"Real\",\"Real\",\"Real\",\"Real\",\"Real\",\"Real\",\"Real\",\"Real\",\"Real\","
         "\"Real\",\"Real\")",
         "Too many arguments to Type attribute. Max allowed: 10\n"
         "Error in the argument for the Type attribute in Matrix declaration\n"},
    };
    for (const auto& c : cases) {
        toolkit::reset_definition();
        boxes_.clear();
        EXPECT_EQ(read_status(menu({"PullDownMenu \"P\" { PushButton \"B\" { DialogBox \"D\" { " + c.body +
                                    " } } }"})),
                  1)
            << c.body;
        ASSERT_FALSE(boxes_.empty()) << c.body;
        EXPECT_EQ(boxes_.front(), c.box);
    }
}

TEST_F(Constructs, ListsAndTypes) {
    // Lists are found by their Ident, not by the quoted label: "FroudeList" and not "Froude
    // number". They are children of the root, so they can stand ahead of the menu bar and be named
    // by any box below it.
    Item* bar = read({"T:", "DefineList \"Froude number\" Ident \"FroudeList\" Type \"Real\" ActTxt \"Froude\" CbkFil PCLSTF",
                      "DefineList \"Sets\" Ident \"Sets\" Type \"name\"",
                      "MenuBar { PullDownMenu \"P\" { PushButton \"B\" { DialogBox \"D\" {",
                      "  ListBox \"L\" List (\"FroudeList\", \"Sets\")  Filename \"F\" Type (\"*.JNL\", \"Journal\")",
                      "} } } }"});
    Item* froude = UxDefListFind("FroudeList");
    ASSERT_NE(froude, nullptr);
    EXPECT_EQ(froude->parent, root_);
    EXPECT_EQ(UxDefListValueType(froude), kValueReal);
    EXPECT_EQ(UxDefListValueType(UxDefListFind("Sets")), kValueName);
    Item* dialog = child(bar, "P")->first_child->first_child;
    auto* box = dynamic_cast<toolkit::items::ListBoxItem*>(child(dialog, "L"));
    ASSERT_NE(box, nullptr);
    // A box that draws on a Real list and a name list cannot keep either type and falls back to
    // text.
    EXPECT_EQ(box->content.value_type, kValueText);  // lists of two types
    auto* file = dynamic_cast<InputFieldItem*>(child(dialog, "F"));
    // On a Filename field the arguments of Type are not value types but a pattern and its
    // description, kept in the order given.
    EXPECT_EQ(file->file_types, (TextList{"*.JNL", "Journal"}));
}

TEST_F(Constructs, UnimplementedAndSyntaxErrors) {
    struct Case {
        std::vector<std::string> lines;
        std::string report;
    } cases[] = {
        {menu({"FixedMenu \"F\""}), "The menu item FixedMenu is not yet implemented\nError near line 3 in menu description (C source)\n"},
        {menu({"PullDownMenu \"P\" { Slider \"S\" }"}), "The menu item Slider is not yet implemented\nError near line 3 in menu description (C source)\n"},
        {{"T:", "PopUp \"x\" { }"}, "The menu item PopUp is not yet implemented\nError near line 2 in menu description (C source)\n"},
        {{"T:", "MenuBar { }"}, "syntax error\nError near line 2 in menu description (C source)\n"},
        {{"T:", "MenuBar { PullDownMenu \"P\" { PushButton \"B\" Height \"x\" } }"},
         "syntax error\nError near line 2 in menu description (C source)\n"},
        {{"T"}, "syntax error\nError near line 2 in menu description (C source)\n"},
    };
    for (const auto& c : cases) {
        toolkit::reset_definition();
        EXPECT_EQ(read_status(c.lines), 1) << c.lines.back();
        EXPECT_EQ(toolkit::definition_last_report(), c.report);
    }
    std::vector<std::string> deep{"T:", "MenuBar { PullDownMenu \"P\" { PushButton \"B\""};
    // Each brace opens a further level and none is closed, so 600 of them run the parser out of
    // its stack. This must end as an ordinary report with status 1. Only the message is searched
    // for, so the depth at which it happens can change without breaking the test.
    for (int k = 0; k < 600; ++k) deep.push_back("{");
    toolkit::reset_definition();
    EXPECT_EQ(read_status(deep), 1);
    EXPECT_NE(toolkit::definition_last_report().find("yacc stack overflow\n"), std::string::npos);
}

TEST_F(Constructs, DefinitionWithoutMenuBarIsReported) {
    EXPECT_EQ(read_status({"T:", "DefineList \"L\" Ident \"L\""}), 1);
    const std::string report = "The menu definition ends without a menu bar (MenuBar): it offers no command\n"
                               "Error near line 3 in menu description (C source)\n";
    EXPECT_EQ(toolkit::definition_last_report(), report);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_.front(), report);
}

}  // namespace
