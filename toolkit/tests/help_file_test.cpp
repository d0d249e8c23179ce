// toolkit/tests/help_file_test.cpp
//
// Help: topics of a help file with their display directives, the fixed help texts
// and the Help menu added to the menu bar.
#include <unistd.h>

#include <fstream>

#include "linemode_fixture.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/output.hpp"
#include "toolkit/items/item_types.hpp"
#include "toolkit/linemode/help.hpp"

namespace {

// Writes a small help file for the tests and checks what the help functions print from it. Lookups
// print through the captured output, which take_output() returns and empties, so each check sees
// just the text since the last one. A topic lookup needs UxHelpFileFind to have found a file
// first. The menu and builtin tests need no help file, and the list item test reaches the same
// topics through the bound item services.
class HelpTest : public LineModeTest {
protected:
    void SetUp() override {
        LineModeTest::SetUp();
        // The process id keeps test processes that run at the same time from writing or removing
        // each other's file.
        path_ = testing::TempDir() + "help_test_" + std::to_string(::getpid()) + ".hlp";
        std::ofstream out(path_);
        out << "text before any key\n"
               "..KEY..RUN\n"
               "% a comment line\n"
               "Runs the analysis.\n"
               "..ONLYGRAPHICS..\n"
               "Click the button.\n"
               "..ONLYOFF..\n"
               "..HEADER.. Running\n"
               "..SUBHEADER.. Notes\n"
               "Both interfaces.\n"
               "..key..STOP\n"
               "Stops.\n"
               "..NO MORE..\n";
    }
    void TearDown() override {
        std::remove(path_.c_str());
        LineModeTest::TearDown();
    }
    std::string path_;
};

}  // namespace

TEST_F(HelpTest, TopicLinesFollowDirectivesForTheInterface) {
    ASSERT_EQ(UxHelpFileFind(path_), 1);
    // A further name answers 2, and the lookups below still read the fixture's file.
    EXPECT_EQ(UxHelpFileFind("other.hlp"), 2);
    // Keys match in any case: "run" finds ..KEY..RUN here, and STOP is found below under ..key..
    // in lower case.
    EXPECT_EQ(UxHelpShowKey(true, {"run"}), 0);
    const std::string shown = take_output();
    // The header fills 70 columns after the margin of 5: " Running " takes 9, and the other 61 are
    // dashes, 30 on the left and 31 on the right.
    EXPECT_EQ(shown, "     Runs the analysis.\n"
                     "     " + std::string(30, '-') + " Running " + std::string(31, '-') + "\n\n"
                     "\n     ----  Notes\n\n"
                     "     Both interfaces.\n");
    EXPECT_EQ(UxHelpShowKey(false, {"RUN"}), 0);
    EXPECT_NE(take_output().find("Click the button."), std::string::npos);
    // STOP is closed by ..NO MORE.. and not by another key; its text is shown, but the result is
    // -1 where RUN gave 0.
    EXPECT_EQ(UxHelpShowKey(true, {"STOP"}), -1);
    EXPECT_EQ(take_output(), "     Stops.\n");
    EXPECT_EQ(UxHelpShowKey(true, {"NONE"}), 1);
    EXPECT_EQ(take_output(), "");
}

TEST_F(HelpTest, WithoutHelpFileLookupsFindNothing) {
    EXPECT_EQ(UxHelpFileFind("/nonexistent/none.hlp"), 0);
    // The fixture's file does hold RUN, but its path is not given here, so the answer is the 1 of
    // an unknown topic.
    EXPECT_EQ(UxHelpShowKey(true, {"RUN"}), 1);
}

TEST_F(HelpTest, HelpMenuIsAddedToTheMenuBarOrToItsHelpPullDown) {
    Item* bar = UxItemCreate(kMenuBar, nullptr);
    UxHelpMenuBuild(bar);
    ASSERT_NE(bar->first_child, nullptr);
    Item* help = bar->first_child;
    EXPECT_EQ(help->label.front(), "Help");
    std::vector<std::string> labels;
    for (Item* c = help->first_child; c; c = c->next) labels.push_back(c->label.front());
    EXPECT_EQ(labels, (std::vector<std::string>{"About Help", "Command Input File", "Line Mode", "Programming Mode"}));
    EXPECT_NE(UxCbkFind("HelpProgBuiltinCbk"), nullptr);

    Item* bar2 = UxItemCreate(kMenuBar, nullptr);
    Item* own = UxItemCreate(kPullDown, bar2);
    own->label = {"Help"};
    UxItemCreate(kMenuButton, own)->label = {"Mine"};
    UxHelpMenuBuild(bar2);
    // The existing Help pull-down is reused: no second one follows it, and the standard entries
    // come after its own "Mine".
    EXPECT_EQ(own->next, nullptr);
    EXPECT_EQ(own->first_child->next->label.front(), "About Help");
}

TEST_F(HelpTest, BuiltinHelpListsConstantsFunctionsAndProcedures) {
    // Starts at 1 so that the 0 checked below must have been set by the callback.
    std::int32_t status = 1;
    HelpProgBuiltinCbk(std::nullopt, status);
    EXPECT_EQ(status, 0);
    const std::string text = take_output();
    EXPECT_NE(text.find("Programming mode - Builtin facilities"), std::string::npos);
    // Names stand in columns of 8 after a margin of 5, and the last one is not padded: "pi" is
    // followed by 6 blanks, "deg" by 5.
    EXPECT_NE(text.find("  The following constants are available:\n     pi      e       deg     goldr\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("setseed"), std::string::npos);
    HelpProgVarCbk(std::nullopt, status);
    EXPECT_NE(take_output().find("  No variables have been defined\n"), std::string::npos);
}

// "??" at a list item reaches the help module through the item types' services that
// line mode binds: without a text the selection help (no wildcard paragraph), with a
// text the help-file topics of the matching values, or the values when none has one.
TEST_F(HelpTest, ListItemHelpComesFromTheHelpModule) {
    linemode::bind_line_mode();
    Item* list = UxMenuItemNew(UxItemCreate(kDialogBox, nullptr), kListBox);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(UxItemHelp(list, std::nullopt));
    (void)UxMsgQueueFlush(toolkit::kChannelInformation, 0);
    // Item help waits in the message queue, so it reaches the output only after the flush on the
    // information channel.
    std::string shown = take_output();
    EXPECT_NE(shown.find("Line mode selection"), std::string::npos);
    EXPECT_NE(shown.find("Abbreviation:"), std::string::npos);
    EXPECT_EQ(shown.find("Wildcards:"), std::string::npos);

    auto& value_help = toolkit::item_services().value_help;
    ASSERT_TRUE(value_help);
    ASSERT_EQ(UxHelpFileFind(path_), 1);
    // REST has no topic and adds nothing as long as RUN has one; the exact text below would show
    // any extra line.
    value_help(*list, "R*", {"RUN", "REST"});
    (void)UxMsgQueueFlush(toolkit::kChannelInformation, 0);
    EXPECT_EQ(take_output(), "     Runs the analysis.\n"
                             "     " + std::string(30, '-') + " Running " + std::string(31, '-') + "\n\n"
                             "\n     ----  Notes\n\n"
                             "     Both interfaces.\n");
    value_help(*list, "RE*", {"REST"});
    (void)UxMsgQueueFlush(toolkit::kChannelInformation, 0);
    EXPECT_NE(take_output().find("REST"), std::string::npos);
}
