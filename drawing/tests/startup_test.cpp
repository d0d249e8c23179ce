// drawing/tests/startup_test.cpp
//
// The start of graphics as the initiate step of the fatigue model runs it (the
// display device from the device list, the drawing library, the two graph displays of
// the program) and its end, with the refusals of the display table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "drawing/colours.hpp"
#include "drawing/device_list.hpp"
#include "drawing/displays.hpp"
#include "drawing/graph_store.hpp"
#include "drawing/library_state.hpp"
#include "drawing/model_primitives.hpp"
#include "drawing/tests/drawing_test_support.hpp"
#include "graphics/kernel/package_state.hpp"

using namespace drawing_test;

namespace {

using Startup = DrawingTest;

// The whole line must equal the text, so a message with trailing blanks or extra words does not
// count as found.
bool has_line(const std::vector<std::string>& lines, std::string_view text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

// The calls build on one another: GRDVCE gives the display device, KTINIT starts the library, and
// KTNDIS can then add displays. One status variable serves them all, so each check has to follow
// its own call directly.
TEST_F(Startup, InitiateSequenceStartsGraphicsOnDummy) {
    // The display device.
    std::vector<std::string> names(1, std::string(15, ' '));
    std::vector<std::int32_t> numbers(1, 1);
    // Status starts at 99 so that the zero expected below must have been written by GRDVCE.
    std::int32_t count = 0, status = 99;
    GRDVCE("DISPLAY-DEFAULT", names, numbers, 1, count, status);
    EXPECT_EQ(status, 0);
    // The name comes back padded to the fifteen characters of the buffer: five letters and ten
    // blanks.
    EXPECT_EQ(names[0], "DUMMY          ");

    // The drawing library and the program's two graph displays.
    KTINIT("TARVIK", "1.0-01", "BREXO PROG VERS DATE", 18, status);
    EXPECT_EQ(status, 0);
    KTNDIS("GRAPH", "TARVIK GRAPH", status);
    EXPECT_EQ(status, 0);
    KTNDIS("GRAPH", "PHASE", status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(message_lines().empty());

    const drawing::KoltraLibraryState& s = drawing::library_state();
    EXPECT_TRUE(s.init_flag);
    EXPECT_EQ(s.drawing_state, -1);
    EXPECT_EQ(s.selected_kind, 0);
    // The library's reserved display holds number 1, so TARVIK GRAPH takes 2, PHASE takes 3 and
    // the next free number is 4. The two KTWFND lookups below check the ends of that row.
    EXPECT_EQ(s.next_display_number[drawing::kKindGraph], 4);
    EXPECT_EQ(s.plot_file_unit, 18);
    EXPECT_EQ(std::string(s.plot_file_name.data(), 6), "TARVIK");
    EXPECT_EQ(s.current_device, 21);
    EXPECT_EQ(s.device_count, 1);
    std::int32_t code = 0, number = 0;
    status = 0;
    KTWFND("GRAPH", "KOLTRA RESERVED", code, number, status);
    EXPECT_EQ(number, 1);
    KTWFND("GRAPH", "PHASE", code, number, status);
    EXPECT_EQ(number, 3);
    EXPECT_EQ(status, 0);

    // The graphics package is started, with the library's text control character and
    // clipping; no device is open.
    const ZelgPackageState& p = graphics::zelg_state();
    EXPECT_TRUE(zelg_is_true(p.packageInitialised));
    EXPECT_EQ(p.textAttr[1], 64.0f);
    EXPECT_TRUE(zelg_is_true(p.clipEnabled));
    EXPECT_EQ(p.currentDevice, 0);
    EXPECT_EQ(drawing::colours().table.count, 34);

    // The end releases nothing and says nothing.
    KTEXIT();
    EXPECT_TRUE(message_lines().empty());
    EXPECT_TRUE(unit6().empty());
}

TEST_F(Startup, DisplayTableRefusesWhatItCannotHold) {
    // With the reserved display at number 1, the five names below take 2 to 6 and fill the GRAPH
    // kind.
    start_library();
    std::int32_t status = 0;
    for (const char* name : {"TARVIK GRAPH", "PHASE", "THIRD", "FOURTH", "FIFTH"}) {
        status = 0;
        KTNDIS("GRAPH", name, status);
        EXPECT_EQ(status, 0) << name;
    }
    EXPECT_TRUE(message_lines().empty());

    struct Case {
        const char* kind;
        const char* name;
        std::int32_t status;
        const char* message;
    };
    // The GRAPH kind is full when these run. PHASE still gives 6 and not 1, so a duplicate name is
    // refused ahead of a lack of room. The lower-case kind gives 4, which shows that kinds are
    // matched by case, while the blanks after GRAPH and PHASE make no difference.
    const Case cases[] = {
        {"GRAPH", "SEVENTH", 1, "No more GRAPH displays available. Cannot initialize new display."},
        {"GRAPH", "PHASE", 6, "Cannot initialize new GRAPH display with name: PHASE"},
        {"graph", "OTHER", 4, "ERROR: KTNDIS called with illegal display type: graph"},
        {"GRAPH ", "PHASE   ", 6, "There is another display with the same name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a line left by the case before could satisfy the search for this case's
        // message.
        clear_messages();
        status = 0;
        KTNDIS(c.kind, c.name, status);
        EXPECT_EQ(status, c.status);
        EXPECT_TRUE(has_line(message_lines(), c.message));
    }
    // Refused calls use up no number: after five accepted displays the counter stands at 7, one
    // past the last place.
    EXPECT_EQ(drawing::library_state().next_display_number[drawing::kKindGraph], 7);

    // The fifth model display of a kind has no room either.
    for (const char* name : {"A", "B", "C", "D"}) {
        status = 0;
        KTNDIS("2D", name, status);
        EXPECT_EQ(status, 0);
    }
    status = 0;
    KTNDIS("2D", "E", status);
    EXPECT_EQ(status, 1);
}

TEST_F(Startup, IllegalPlotFileUnitStopsTheStartAndTheEndIsRefused) {
    std::int32_t status = 0;
    KTINIT("TARVIK", "1.0-01", "BREXO PROG VERS DATE", 100, status);
    EXPECT_EQ(status, -1);
    const std::vector<std::string> lines = message_lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Error in KTINIT:");
    EXPECT_EQ(lines[1], "Illegal plot file unit specified : 100");
    EXPECT_EQ(lines[2], "Unit should be in range [1,99].");

    // The start's three lines are removed so that the two lines of the refused end can be counted
    // alone.
    clear_messages();
    KTEXIT();
    const std::vector<std::string> exit_lines = message_lines();
    ASSERT_EQ(exit_lines.size(), 2u);
    EXPECT_EQ(exit_lines[0], "Programming error using KolTra routine: KTEXIT");
    EXPECT_EQ(exit_lines[1], "KolTra has not been initialized");
    EXPECT_EQ(graphics::zelg_state().currentDevice, 0);
}

TEST_F(Startup, ProgramNameWithABlankGivesTheLibrarysPlotFileName) {
    std::int32_t status = 0;
    KTINIT("MY PROGRAM", "v", "", 5, status);
    // Seven characters are compared, so the blank after KOLTRA also shows that the name ends
    // there.
    EXPECT_EQ(std::string(drawing::library_state().plot_file_name.data(), 7), "KOLTRA ");
}

TEST_F(Startup, StartSetsTheStateOfTheOtherPartsOfTheLibrary) {
    // These values all differ from the ones a start sets, so a start that skipped one of the parts
    // would fail the checks below.
    drawing::primitive_state().label_mode = 1;
    drawing::primitive_state().object_text_owner = 12;
    drawing::primitive_state().object_texts[20].count = 2;
    drawing::graph_state().records.next_free = 9;
    drawing::graph_state().store.set_count = 3;
    start_library();
    EXPECT_EQ(drawing::primitive_state().label_mode, 0);
    EXPECT_EQ(drawing::primitive_state().node_label_mode, 1);
    EXPECT_EQ(drawing::primitive_state().object_text_owner, -1);
    EXPECT_EQ(drawing::primitive_state().object_texts[20].count, 0);
    EXPECT_EQ(drawing::graph_state().records.next_free, 1);
    EXPECT_EQ(drawing::graph_state().store.set_count, 0);
    // The eye vector of every model display waits for its first selection.
    for (std::int32_t kind : {drawing::kKind2D, drawing::kKind3D}) {
        for (std::int32_t n = 1; n <= 4; ++n) {
            EXPECT_TRUE(drawing::display(kind, n).position_pending);
            EXPECT_EQ(drawing::display(kind, n).eye_vector[1], -1.0f);
        }
    }
    // The reserved display has its defaults: graph options, automatic colours.
    EXPECT_EQ(drawing::graph_state().options[1].grid_option, 3);
    EXPECT_EQ(drawing::graph_state().options[1].axes[1].title[0], 'Y');
    EXPECT_EQ(drawing::colours().settings[drawing::kKindGraph][1].polygon_edge[10], -1);
    EXPECT_EQ(drawing::colours().bindings[8][1], -1);
    // A second start repeats everything but the package's initialisation.
    graphics::zelg_state().textAttr[5] = 3.0f;
    start_library();
    EXPECT_EQ(graphics::zelg_state().textAttr[5], 3.0f);
    // The counter is back at 2, because after the second start just the reserved display holds a
    // number.
    EXPECT_EQ(drawing::library_state().next_display_number[drawing::kKindGraph], 2);
}

}  // namespace
