// storage/tests/setcmd_dialogs_test.cpp
//
// The SET command's pull-down and dialogs in the program's built-in definition,
// read by the toolkit's definition reader: the text must read without error, build
// the "Set" pull-down with its dialogs, and give the action texts that HXCSET
// dispatches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/stop/program_stop.hpp"
#include "services/messages/message_module.hpp"
#include "toolkit/core/entry.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/definition/definition_reader.hpp"

namespace {

// Each test works on a fresh item tree: the setup clears the toolkit, collects the reader's
// messages in one string and creates a root item with a main window. The definition is then read
// under that window, and the lookups search the result by label, by dialog title or by ident. The
// table in the test pairs a dialog and one of its fields with a firing and the action text
// expected for it.
class SetDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        toolkit::reset_toolkit();
        toolkit::reset_definition();
        toolkit::DefinitionDiagnostics d;
        d.out = [this](std::string_view t) { diagnostics_ += std::string(t); };
        d.err = [this](std::string_view t) { diagnostics_ += std::string(t); };
        d.box = [this](std::string_view t) { diagnostics_ += std::string(t); };
        // The three sinks capture the fixture, so TearDown has to replace them with empty ones
        // before the object goes away.
        toolkit::bind_definition_diagnostics(std::move(d));
        root_ = UxItemCreate(kRoot, nullptr);
        main_ = UxItemCreate(kMainWindow, root_);
    }
    void TearDown() override {
        toolkit::set_definition_text(std::nullopt);
        toolkit::bind_definition_diagnostics({});
        toolkit::reset_definition();
        toolkit::reset_toolkit();
    }
    // Reads the built-in definition.
    Item* read() {
        toolkit::set_definition_text(std::nullopt);
        return UxDefRead(*main_);
    }
    static Item* child(Item* parent, std::string_view label) {
        // A null parent gives a null result, so lookups can be chained. Only direct children are
        // compared, by the first entry of their label and with blanks counting.
        for (Item* c = parent ? parent->first_child : nullptr; c; c = c->next)
            if (!c->label.empty() && c->label.front() == label) return c;
        return nullptr;
    }
    // The dialog of the given title anywhere under the item.
    static Item* dialog(Item* under, std::string_view title) {
        for (Item* c = under ? under->first_child : nullptr; c; c = c->next) {
            // An item is tested before its own subtree, and the subtree before the next sibling,
            // so the first match in tree order wins. An item of another type with the same label
            // is not returned, but the search still goes down into it.
            if (c->type == kDialogBox && !c->label.empty() && c->label.front() == title) return c;
            if (Item* found = dialog(c, title)) return found;
        }
        return nullptr;
    }
    static Item* by_ident(Item* dlg, std::string_view ident) { return UxItemFindByIdent(dlg, ident); }
    std::string diagnostics_;
    Item* root_ = nullptr;
    Item* main_ = nullptr;
};

TEST_F(SetDialogs, DefinitionReadsAndGivesTheDispatchedActionTexts) {
    Item* bar = nullptr;
    try {
        bar = read();
    } catch (const platform::ProgramStop&) {
        // A failed read ends in a program stop; catching it here turns it into a test failure that
        // carries the reader's own messages.
        FAIL() << "the definition did not read: " << diagnostics_ << toolkit::definition_last_report();
    }
    ASSERT_NE(bar, nullptr);
    Item* set = child(bar, "Set");
    ASSERT_NE(set, nullptr) << diagnostics_;
    ASSERT_NE(child(set, "Graph"), nullptr);
    struct Case { std::string_view title, ident; int firing; std::string_view action; };
    const Case cases[] = {
        {"Title", "Line1", kFireAccept, "Set+Tit+Acc"},
        {"Company Name", "Name", kFireUpdate, "Set+Cmp+Upd"},
        {"Print", "Dest", kFireAccept, "Set+Pri+Acc"},
        {"Display", "Devic", kFireFill, "Set+Dis+Dev+Fil"},
        {"Drawing", "Grid", kFireUpdate, "Set+Dra+Upd"},
        {"Plot", "Form", kFireFill, "Set+Plo+For+Fil"},
        {"Histogram", "Col", kFireAccept, "Set+Gra+His+Acc"},
        {"Line Options", "LLiNo", kFireUpdate, "Set+Gra+LOp+Upd"},
        {"Pie Chart", "Expl", kFireAccept, "Set+Gra+Pie+Acc"},
        {"XAxis Attributes", "Xmin", kFireAccept, "Set+Gra+Xax+Acc"},
        {"YAxis Attributes", "Ymax", kFireUpdate, "Set+Gra+Yax+Upd"},
        {"ZAxis Attributes", "Title", kFireAccept, "Set+Gra+Zax+Acc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title));
        Item* dlg = dialog(set, c.title);
        ASSERT_NE(dlg, nullptr);
        Item* field = by_ident(dlg, c.ident);
        ASSERT_NE(field, nullptr);
        // Each firing is asked of a different item: the fill text of the field, the update text of
        // the dialog itself, the accept text of the buttons. For update and accept the ident only
        // proves that the field exists.
        if (c.firing == kFireFill) {
            EXPECT_EQ(UxCbkActionTxt(*field, c.firing), c.action);
        } else if (c.firing == kFireAccept) {
            // The accept comes from the OK and Apply buttons of the final row.
            Item* row = nullptr;
            // The loop runs on after a hit, so with several button rows the last one is taken.
            for (Item* i = dlg->first_child; i; i = i->next)
                if (i->type == kFinalButtons) row = i;
            ASSERT_NE(row, nullptr);
            for (std::string_view button : {"  OK  ", " Apply "}) {
                Item* b = child(row, button);
                ASSERT_NE(b, nullptr) << button;
                EXPECT_EQ(UxCbkActionTxt(*b, c.firing), c.action);
                // This must be an assertion that ends the test, because the next line dereferences
                // the optional.
                ASSERT_TRUE(b->cbk_acc.has_value());
                EXPECT_EQ(*b->cbk_acc, "HXCSET");
            }
        } else {
            EXPECT_EQ(UxCbkActionTxt(*dlg, c.firing), c.action);
        }
    }
}

}  // namespace
