// toolkit/tests/controls_test.cpp
//
// The item types' control rules: an input field's edit control, the browse button's
// request and answer with and without a companion directory field, a matrix's buttons
// with their warnings and insertion kinds, the prompt list's next row, and a text
// edit's lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "toolkit/window/controls.hpp"

namespace {

using namespace toolkit;
using Rows = std::vector<std::string>;

TEST(FieldControl, SizeAndScrollingFollowWidthAndLength) {
    const LayoutUnits units;  // 7 x 21, factor 0.6
    const FieldGeometry narrow = field_geometry(default_input_x(2, 10), 3, 10, 80, units);
    EXPECT_EQ(narrow.rect, (WindowRect{105, 63, 76, 18}));
    EXPECT_TRUE(narrow.scrolls);
    EXPECT_FALSE(field_geometry(1, 1, 80, 10, units).scrolls);
    EXPECT_FALSE(field_geometry(1, 1, 10, 10, units).scrolls);
}

TEST(BrowseButton, RequestFromTheFieldAndItsTypes) {
    BrowseField journal;
    journal.text = "  runs/MODEL.JNL ";
    journal.label = "Journal file";
    journal.types = {"old", "*.JNL"};
    BrowseRequest r = browse_request(journal);
    EXPECT_FALSE(r.folder);
    EXPECT_TRUE(r.must_exist);
    EXPECT_EQ(r.title, "Journal file");
    EXPECT_EQ(r.initial_folder, "runs/");
    EXPECT_EQ(r.proposed_name, "MODEL");
    EXPECT_EQ(r.filter, "*.JNL|*.JNL");
    EXPECT_EQ(r.default_extension, "JNL");

    // Pairs of pattern and description; the companion names the folder; no "OLD".
    BrowseField model;
    model.text = "MODEL.MDB";
    model.companion = "/data/";
    model.top_label = "Model database";
    model.upper_case = true;
    model.types = {"*.mdb", "Model files", "*.*", "All files", "*.tmp"};
    r = browse_request(model);
    EXPECT_FALSE(r.must_exist);
    EXPECT_EQ(r.title, "Model database");
    EXPECT_EQ(r.initial_folder, "/data/");
    EXPECT_EQ(r.proposed_name, "MODEL");
    EXPECT_EQ(r.filter, "Model files|*.MDB|All files|*.*|*.TMP|*.TMP");
    EXPECT_EQ(r.default_extension, "MDB");

    struct Case {
        const char* pattern;
        const char* extension;
    };
    const Case cases[] = {{"*.J", "J"}, {"*.JNLX", ""}, {"*.J*", ""}, {"A*.JNL", ""}, {"*.", ""}};
    for (const Case& c : cases) {
        BrowseField f;
        f.types = {c.pattern};
        EXPECT_EQ(browse_request(f).default_extension, c.extension) << c.pattern;
    }
    BrowseField folder;
    folder.directory = true;
    EXPECT_TRUE(browse_request(folder).folder);
    EXPECT_EQ(browse_request(folder).initial_folder, "");  // the current folder
}

TEST(BrowseButton, AnswerGoesIntoTheFieldAndItsCompanion) {
    BrowseField with_companion;
    with_companion.companion = "";
    BrowseResult r = browse_result(with_companion, "/data/MODEL.JNL", "/home/user");
    ASSERT_TRUE(r.companion.has_value());
    EXPECT_EQ(*r.companion, "/data/");
    EXPECT_EQ(r.field, "MODEL");
    r = browse_result(with_companion, "/home/user/MODEL.JNL", "/home/user/");
    EXPECT_EQ(*r.companion, "");  // the current folder
    EXPECT_EQ(r.field, "MODEL");

    BrowseField alone;
    EXPECT_EQ(browse_result(alone, "/home/user/MODEL.JNL", "/home/user").field, "MODEL.JNL");
    EXPECT_EQ(browse_result(alone, "/data/MODEL.JNL", "/home/user").field, "/data/MODEL.JNL");
    EXPECT_FALSE(browse_result(alone, "/data/MODEL.JNL", "/home/user").companion.has_value());
}

TEST(BrowseButton, StartDialogFileStatus) {
    const auto path = std::filesystem::temp_directory_path() / ("tarvik_browse_" + std::to_string(::getpid()));
    std::filesystem::remove(path);
    EXPECT_EQ(start_file_status(path.string()), "New");
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(start_file_status(path.string()), "Old");
    std::filesystem::remove(path);
}

TEST(MatrixButtons, IncludeInsertOverwriteExcludeAndClear) {
    MatrixRows m(2, 2);
    m.include({"1", "A"});
    m.include({"22", "B"});
    EXPECT_EQ(m.rows(), (Rows{"1   A", "22  B"}));
    EXPECT_EQ(m.selected(), (std::vector<std::int32_t>{1}));  // the inserted row, being last
    EXPECT_TRUE(m.fields_cleared());

    // An empty column field adds nothing and keeps the fields.
    m.include({"3", " "});
    EXPECT_EQ(m.count(), 2);
    EXPECT_FALSE(m.fields_cleared());

    // Insert before the first selected row; the row after it is selected; a wider
    // value widens its column and every row.
    m.select({1});
    m.insert_before({"333", "C"});
    EXPECT_EQ(m.rows(), (Rows{"1    A", "333  C", "22   B"}));
    EXPECT_EQ(m.selected(), (std::vector<std::int32_t>{2}));

    // Overwrite needs exactly one selected row.
    m.select({});
    EXPECT_EQ(m.overwrite({"9", "Z"}), "Cannot Overwrite: No item is selected\n");
    m.select({0, 2});
    EXPECT_EQ(m.overwrite({"9", "Z"}), "Cannot Overwrite: More than one item is selected\n");
    EXPECT_EQ(m.rows(), (Rows{"1    A", "333  C", "22   B"}));
    m.select({0});
    EXPECT_EQ(m.overwrite({"9", "Z"}), "");
    EXPECT_EQ(m.rows()[0], "9    Z");
    EXPECT_EQ(m.selected(), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(m.last(), MatrixRows::Insertion::Overwrite);

    m.select({0, 1});
    m.exclude();
    EXPECT_EQ(m.rows(), (Rows{"22   B"}));
    m.clear();
    EXPECT_EQ(m.count(), 0);
}

TEST(MatrixButtons, ReturnInTheLastColumnRepeatsTheLastInsertion) {
    MatrixRows m(1, 2);
    m.include({"a"});
    m.include({"b"});
    m.include({"c"});
    // Overwrite walks down the rows; after the last row the kind becomes Include.
    m.select({1});
    m.overwrite({"B"});
    EXPECT_EQ(m.last(), MatrixRows::Insertion::Overwrite);
    m.apply_last({"C"});
    EXPECT_EQ(m.rows(), (Rows{"a", "B", "C"}));
    EXPECT_EQ(m.last(), MatrixRows::Insertion::Include);
    m.apply_last({"d"});
    EXPECT_EQ(m.rows(), (Rows{"a", "B", "C", "d"}));
    // After an Insert before, Return inserts before the selection again.
    m.select({0});
    m.insert_before({"x"});
    m.apply_last({"y"});
    EXPECT_EQ(m.rows(), (Rows{"x", "y", "a", "B", "C", "d"}));
    EXPECT_EQ(m.values(1), (Rows{"y"}));
}

TEST(PromptList, ReturnMovesToTheNextRowWrappingAround) {
    struct Case {
        std::int32_t selected, rows, next;
    };
    const Case cases[] = {{0, 3, 1}, {1, 3, 2}, {2, 3, 0}, {-1, 3, 1}, {0, 1, 0}, {0, 0, -1}};
    for (const Case& c : cases) EXPECT_EQ(prompt_list_next_row(c.selected, c.rows), c.next) << c.selected;
}

TEST(TextEditControl, LinesSplitAtEveryKindOfLineEnd) {
    EXPECT_EQ(text_edit_lines("one\r\ntwo\n\nthree\rfour"), (Rows{"one", "two", "", "three", "four"}));
    EXPECT_EQ(text_edit_lines(""), (Rows{""}));
    EXPECT_EQ(text_edit_lines("last\r\n"), (Rows{"last", ""}));
}

}  // namespace

namespace {

TEST(ListControl, FillFiltersSizesAndKeepsTheSelection) {
    const LayoutUnits units;
    const std::vector<std::string> entries{"A1", "A22", "B3", "A4"};
    const auto only_a = [](std::string_view v) { return !v.empty() && v[0] == 'A'; };
    ListFill fill = fill_list(entries, only_a, {"B3", "A4"}, 5, false, 16, units);
    EXPECT_EQ(fill.shown, (Rows{"A1", "A22", "A4"}));
    EXPECT_EQ(fill.selected_rows, (std::vector<std::int32_t>{2}));  // B3 is masked out, not lost
    EXPECT_EQ(fill.width, 3 * 7 + 6 + 2);                          // fewer rows than the box: no scroll bar
    EXPECT_EQ(fill_list(entries, only_a, {}, 3, false, 16, units).width, 3 * 7 + 6 + 2 + 16);
    EXPECT_EQ(fill_list(entries, only_a, {}, 5, true, 16, units).width, 3 * 7 + 6 + 2 + 16);
    EXPECT_EQ(fill_list(entries, nullptr, {}, 5, false, 16, units).shown.size(), 4u);
    EXPECT_EQ(list_height(5, units), 63 + 6);

    struct Case {
        std::int32_t row, rows, visible, top;
    };
    const Case cases[] = {{0, 20, 5, 0}, {1, 20, 5, 0}, {7, 20, 5, 6}, {19, 20, 5, 15}, {7, 20, 1, 7}, {3, 2, 5, 0}};
    for (const Case& c : cases) EXPECT_EQ(scroll_top_row(c.row, c.rows, c.visible), c.top) << c.row;
}

TEST(PushButtonControl, AMissingLabelIsWarnedAbout) {
    EXPECT_EQ(push_button_label("OK", "Open", false).label, "OK");
    EXPECT_EQ(push_button_label("OK", "Open", false).warning, "");
    const ButtonLabel missing = push_button_label("  ", "Open", false);
    EXPECT_EQ(missing.label, "?Label?");
    EXPECT_EQ(missing.warning, "WARNING: PushButton has no label. Parent is: Open\n");
    EXPECT_EQ(push_button_label("", "", true).label, "");
}

}  // namespace

namespace {

TEST(ControlPlaces, FinalButtonsRadioButtonsAndOptionMenus) {
    const std::vector<UnitPoint> row = final_button_row({1, 1}, {2, 6, 4});
    ASSERT_EQ(row.size(), 3u);
    EXPECT_DOUBLE_EQ(row[0].x, 1);
    EXPECT_DOUBLE_EQ(row[0].y, 1.2);
    EXPECT_DOUBLE_EQ(row[1].x, 9);
    EXPECT_DOUBLE_EQ(row[2].x, 21);
    EXPECT_DOUBLE_EQ(radio_button_place({4, 2}, 0).y, 1.95);
    EXPECT_DOUBLE_EQ(radio_button_place({4, 2}, 2).y, 3.85);

    const LayoutUnits units;
    // The longest label by characters wins over a narrow extent...
    EXPECT_EQ(option_menu_width({{10, 50, false}, {4, 30, false}}, 16, units), 70 + 6 + 16);
    // ...a wide extent over the characters, and a dialog alternative counts 3 more.
    EXPECT_EQ(option_menu_width({{4, 90, false}}, 16, units), 92 + 6 + 16);
    EXPECT_EQ(option_menu_width({{10, 50, true}}, 16, units), 91 + 6 + 16);
}

}  // namespace
