// toolkit/tests/linemode_app_defaults_test.cpp
//
// Refreshing application defaults into items, and defaults offered at menus.
#include "linemode_fixture.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit/items/item_types.hpp"
#include "toolkit/linemode/app_defaults.hpp"

TEST_F(LineModeTest, OnlyValidAppDefItemsTakeTheStoredValue) {
    Item* dialog = UxItemCreate(kDialogBox, nullptr);
    // Each field's ident is also the key under which "stored" is put, so the flags alone decide
    // which fields change.
    auto field = [&](const char* ident, bool app_def, const char* value) {
        Item* f = UxMenuItemNew(dialog, kInputField, kValueText);
        f->ident = {ident};
        f->app_def = app_def;
        (void)UxMenuItemSetValueText(f, value);
        (void)UxAiPutText(ident, "stored");
        return f;
    };
    Item* typed = field("A", false, "typed");
    Item* app = field("B", true, "old");
    Item* invalid = field("C", true, "old");
    // With validate set, the refresh looks up UxValidate_ followed by the ident. The 0 stored
    // there marks C as invalid, so it keeps "old" although app_def is set.
    invalid->validate = true;
    (void)UxAiPutInt("UxValidate_C", 0);
    UxRefreshAppDefaults(dialog);
    EXPECT_EQ(UxMenuItemGetValueText(typed).value_or(""), "typed");
    EXPECT_EQ(UxMenuItemGetValueText(app).value_or(""), "stored");
    EXPECT_EQ(UxMenuItemGetValueText(invalid).value_or(""), "old");
    EXPECT_EQ(invalid->validate_state, 0);
    // Refresh mode is still on after the call returns.
    EXPECT_TRUE(linemode::refresh_mode());
}

TEST_F(LineModeTest, MenuDefaultsFollowDefaultLastAsDefAndOffering) {
    Item* menu = UxItemCreate(kPullDown, nullptr);
    menu->label = {"Define"};
    Item* point = UxItemCreate(kMenuButton, menu);
    point->label = {"Point"};
    Item* line = UxItemCreate(kMenuButton, menu);
    line->label = {"Line Set"};
    // With neither a default value nor last_as_def there is nothing to offer.
    EXPECT_FALSE(UxTtyDefault(*menu).has_value());
    // The default is matched without regard to case and may be shortened. The answer is the
    // alternative's full name, in capitals with hyphens for blanks.
    menu->default_values = {"line"};
    EXPECT_EQ(UxTtyDefault(*menu).value_or(""), "LINE-SET");
    line->if_flag = {"NeverSet"};  // no longer offered: no default
    EXPECT_FALSE(UxTtyDefault(*menu).has_value());
    menu->last_as_def = true;
    // The written default still says "line", but that child is not offered, so last_as_def falls
    // back to Point.
    EXPECT_EQ(UxTtyDefault(*menu).value_or(""), "POINT");  // the first offered child
    const auto alts = linemode::offered_alternatives(*menu);
    ASSERT_EQ(alts.size(), 1u);
    EXPECT_EQ(alts[0].name, "POINT");
}

// A default written as a label of several words names its alternative (it once
// matched no alternative, and ":" at such a choice was refused).
TEST_F(LineModeTest, MenuDefaultsOfSeveralWordsNameTheirAlternative) {
    Item* menu = UxItemCreate(kRadioBox, nullptr);
    menu->label = {"Format"};
    for (const char* label : {"BXF Formatted", "BXN Direct Access", "BXU Unformatted"}) {
        Item* b = UxItemCreate(kRadioButton, menu);
        b->label = {label};
    }
    struct Case {
        const char* written;
        const char* name;
    };
    // The four spellings are the label itself, the label in lower case, a first word that fits one
    // label, and the hyphenated name.
    for (const Case& c : {Case{"BXN Direct Access", "BXN-DIRECT-ACCESS"}, Case{"bxu unformatted", "BXU-UNFORMATTED"},
                          Case{"BXF", "BXF-FORMATTED"}, Case{"BXN-DIRECT-ACCESS", "BXN-DIRECT-ACCESS"}}) {
        menu->default_values = {c.written};
        // The names are in capitals, so "none" cannot equal one and a missing default fails the
        // comparison.
        EXPECT_EQ(UxTtyDefault(*menu).value_or("none"), c.name) << c.written;
    }
    // The second word occurs in a label, but the first fits none of them, so a partial match gives
    // no default.
    menu->default_values = {"XML Formatted"};
    EXPECT_FALSE(UxTtyDefault(*menu).has_value());
}
