// toolkit/tests/definition_builtin_test.cpp
//
// The built-in definition compiled into the program: it reads without any message,
// keeps the layout of its text (menus, lists, start declaration), and every dialog it
// defines is walked item by item. The test grows with the text.
#include <gtest/gtest.h>

#include <set>

#include "resources/builtin_definition.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/items/lists.hpp"
#include "definition_fixture.hpp"

namespace {

using BuiltIn = DefinitionTest;

TEST_F(BuiltIn, ReadsWithoutAnyMessage) {
    Item* bar = UxDefRead(*main_);
    ASSERT_NE(bar, nullptr);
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

    std::vector<std::string> menus;
    for (Item* c = bar->first_child; c; c = c->next) menus.push_back(c->label.front());
    EXPECT_EQ(menus, (std::vector<std::string>{"File", "Task", "Display", "Plot", "Print"}));
    Item* plot = child(bar, "Plot");
    EXPECT_EQ(plot->type, kMenuButton);
    EXPECT_EQ(UxCbkActionTxt(*plot, kFireAccept), "Plot+Acc");
    Item* exit = child(child(bar, "File"), "Exit");
    EXPECT_EQ(UxCbkActionTxt(*exit, kFireAccept), "Fil+Exit+Acc");
    EXPECT_TRUE(exit->exit);
    Item* runs = child(child(child(bar, "Print"), "Run Overview"), "Runs");
    ASSERT_NE(runs, nullptr);
    EXPECT_EQ(UxCbkActionTxt(*runs, kFireAccept), "Pri+OvR+Acc");
    EXPECT_EQ(runs->cbk_acc, std::optional<std::string>("TVPRIU"));
    std::vector<std::string> states;
    for (Item* c = child(bar, "Task")->first_child; c; c = c->next) states.push_back(*c->set_state);
    EXPECT_EQ(states, (std::vector<std::string>{"TarVik", "DetFat", "SBMFat", "TimFat", "All"}));
}

TEST_F(BuiltIn, EveryDialogIsWalked) {
    Item* bar = UxDefRead(*main_);
    // Every named dialog hangs on a button of the menus and every item in it has a
    // type of its own (no placeholder of an unresolved reference is left).
    std::size_t walked = 0;
    std::function<void(Item*)> walk = [&](Item* item) {
        for (Item* c = item->first_child; c; c = c->next) {
            EXPECT_NE(dynamic_cast<TypedItem*>(c), nullptr) << "placeholder under " << UxItemShownLabel(*item);
            if (c->type == kDialogBox) ++walked;
            walk(c);
        }
    };
    walk(bar);
    EXPECT_EQ(walked, UxDialogCount());
}

TEST_F(BuiltIn, TextHoldsNoIncludeToolBarPopUpOrAttachedDialog) {
    const auto lines = resources::builtin_definition_lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "TARVIK:");
    for (auto line : lines) {
        const auto code = line.substr(0, line.find('%'));
        for (const char* word : {"#include", "#INCLUDE", "ToolBar", "PopUp", "AttDialogBox"})
            EXPECT_EQ(code.find(word), std::string_view::npos) << line;
    }
}

}  // namespace
