// drawing/tests/library_state_test.cpp
//
// The state checker over its twelve options, the library's device list, and the
// page-size, workstation-window and text-escape options.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "drawing/colours.hpp"
#include "drawing/library_state.hpp"
#include "drawing/tests/drawing_test_support.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/package_state.hpp"

using namespace drawing_test;

namespace {

using LibraryState = DrawingTest;

// KTWCHK compares the named state with the one wanted in its second argument and returns whether
// they agree. On a mismatch, with the third argument true, it writes a heading with the routine's
// name and then the text of the state actually found.
TEST_F(LibraryState, StateCheckerEvaluatesEachOptionAndReportsWithItsText) {
    struct Case {
        const char* option;
        void (*arrange)();  // makes the option's state true
        const char* when_true;
        const char* when_false;
    };
    using drawing::library_state;
    // The DIS options accept a display of more than one kind: drawing_state 3 satisfies both
    // "Drawing DIS" and "Drawing 3D", and selected_kind 2 both "Selected DIS" and "Selected 2D".
    // drawing_state 0 already counts as KTBDRW called.
    const Case cases[] = {
        {"Initialized", [] { library_state().init_flag = true; }, "KolTra has already been initialized",
         "KolTra has not been initialized"},
        {"Drawing", [] { library_state().drawing_state = 0; }, "KTBDRW has already been called",
         "KTBDRW has not been called"},
        {"Drawing DIS", [] { library_state().drawing_state = 3; }, "A display is currently being drawn",
         "A display is not being drawn"},
        {"Drawing 2D", [] { library_state().drawing_state = 2; }, "A 2D display is currently being drawn",
         "Not drawing in a 2D display"},
        {"Drawing 3D", [] { library_state().drawing_state = 3; }, "A 3D display is currently being drawn",
         "Not drawing in a 3D display"},
        {"Drawing GRA", [] { library_state().drawing_state = 1; }, "A graph display is currently being drawn",
         "Not drawing in a graph display"},
        {"Selected DIS", [] { library_state().selected_kind = 2; }, "A display is currently selected",
         "No display is currently selected"},
        {"Selected 2D", [] { library_state().selected_kind = 2; }, "A 2D display is currently selected",
         "No 2D display is selected"},
        {"Selected 3D", [] { library_state().selected_kind = 3; }, "A 3D display is currently selected",
         "No 3D display is selected"},
        {"Selected GRA", [] { library_state().selected_kind = 1; }, "A graph display is currently selected",
         "No graph display is selected"},
        {"Device Init",
         [] {
             bool flag = true;
             KTWDEV("PUTini", flag);
         },
         "A display device has been initialized", "No display device has been initialized"},
        {"Colour Init", [] { KTCOLN("Default", 0, {}, {}); }, "The colour table has been initialized",
         "The colour table has not been initialized"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // Each case must start from the false state. Without the reset, "Selected 2D" would find
        // selected_kind 2 left by "Selected DIS", and its first check would fail.
        drawing::reset_library();
        clear_messages();
        // False state: demanding it fails, forbidding it passes.
        EXPECT_TRUE(KTWCHK(c.option, false, true, "KTTEST"));
        EXPECT_FALSE(KTWCHK(c.option, true, true, "KTTEST"));
        std::vector<std::string> lines = message_lines();
        // Two calls but one report of two lines: the check that passed wrote nothing.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "Programming error using KolTra routine: KTTEST");
        EXPECT_EQ(lines[1], c.when_false);

        c.arrange();
        clear_messages();
        // An empty routine name shortens the heading to the words before the colon.
        EXPECT_TRUE(KTWCHK(c.option, true, true, ""));
        EXPECT_FALSE(KTWCHK(c.option, false, true, ""));
        // The same mismatch with reporting off still returns false but adds no lines, so the count
        // below stays at two.
        EXPECT_FALSE(KTWCHK(c.option, false, false, ""));
        lines = message_lines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], "Programming error using KolTra");
        EXPECT_EQ(lines[1], c.when_true);

        clear_messages();
        EXPECT_TRUE(KTWCHK(c.option, true, false, "KTTEST"));
        EXPECT_TRUE(message_lines().empty());
    }
    clear_messages();
    // An unknown option returns true, and it is reported even though the third argument is false.
    EXPECT_TRUE(KTWCHK("Printing", false, false, "KTTEST"));
    EXPECT_EQ(message_lines(), std::vector<std::string>{"Illegal OPTION used in call to KTWCHK: Printing"});
}

TEST_F(LibraryState, RoutinesBeforeTheStartAreRefused) {
    std::int32_t status = 0;
    KTSDEV(72, status);
    EXPECT_EQ(status, -2);
    EXPECT_EQ(message_lines().back(), "KolTra has not been initialized");
    // The 7 is neither expected answer, so -1 before the start and 0 after it must both have been
    // written by KTWINI.
    std::int32_t ini = 7;
    KTWINI(0, ini);
    EXPECT_EQ(ini, -1);
    start_library();
    KTWINI(0, ini);
    EXPECT_EQ(ini, 0);
    // Both refusals give status -2; only the message tells a library not started from a drawing
    // already begun.
    drawing::library_state().drawing_state = 0;
    KTSDEV(72, status);
    EXPECT_EQ(status, -2);
    EXPECT_EQ(message_lines().back(), "KTBDRW has already been called");
}

TEST_F(LibraryState, DevicesJoinTheListInOrderOfFirstUse) {
    start_library();
    drawing::KoltraLibraryState& s = drawing::library_state();
    std::int32_t status = 9;
    KTSDEV(90, status);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(s.plot_device_flag);
    KTSDEV(1, status);
    EXPECT_FALSE(s.plot_device_flag);
    KTSDEV(90, status);
    // Entries count from 1 and the start has filled the first, so 90 takes entry 2 and device 1
    // entry 3. Selecting 90 again adds nothing.
    EXPECT_EQ(s.device_count, 3);
    EXPECT_EQ(s.device_list[2], 90);
    bool flag = true;
    KTWDEV("PUTini", flag);
    // Cleared first, so that the true read back can only come from the entry of the current
    // device, 90. Device 1 has its own flag, still false.
    flag = false;
    KTWDEV("GETini", flag);
    EXPECT_TRUE(flag);
    KTSDEV(1, status);
    KTWDEV("GETini", flag);
    EXPECT_FALSE(flag);
    // KTWDEV distinguishes upper and lower case in its options, unlike KTOPSC.
    clear_messages();
    KTWDEV("getini", flag);
    const std::vector<std::string> lines = message_lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Error in KTWDEV:");
    EXPECT_EQ(lines[1], "Unknown option : getini");

    // An eleventh distinct device takes the tenth entry.
    for (std::int32_t d = 2; d <= 8; ++d) KTSDEV(100 * d + 13, status);
    // Three entries and the seven devices 213 to 813 fill the list: 713 lands in entry 9 and 813
    // in entry 10, the one overwritten by 1113.
    EXPECT_EQ(s.device_count, 10);
    KTSDEV(413, status);  // already listed
    KTSDEV(1113, status);
    EXPECT_EQ(s.device_count, 10);
    EXPECT_EQ(s.device_list[10], 1113);
    EXPECT_EQ(s.device_list[9], 713);
    // Setting the flag of a device that is not listed adds it in the same way.
    s.current_device = 1213;
    flag = true;
    KTWDEV("PUTini", flag);
    EXPECT_EQ(s.device_list[10], 1213);
    EXPECT_TRUE(s.device_init_flag[10]);
}

// The start's entry and the nine devices 201 to 1001 fill the list, so selecting device 5 has to
// reuse entry 10.
TEST_F(LibraryState, ReplacingAnInitialisedTenthDeviceReleasesItFirst) {
    graphics_test::bind_recording(90);
    start_library();
    drawing::KoltraLibraryState& s = drawing::library_state();
    std::int32_t status = 0;
    for (std::int32_t d = 2; d <= 10; ++d) KTSDEV(100 * d + 1, status);
    // Entry 10 is device 90, initialised.
    s.device_list[10] = 90;
    // PUTini works on the current device, so this must match entry 10 for the flag to land there.
    s.current_device = 90;
    NITDEV(90);
    bool flag = true;
    KTWDEV("PUTini", flag);
    // Forget the calls made while initialising, so that the counts below cover the release alone.
    graphics_test::recording_driver().calls.clear();

    KTSDEV(5, status);
    EXPECT_EQ(s.device_list[10], 5);
    // The flag goes with the old device; otherwise 5 would pass for initialised.
    EXPECT_FALSE(s.device_init_flag[10]);
    const std::vector<std::int32_t> orders = graphics_test::recording_driver().orders();
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0], 8 + 64);              // clear, mode 0
    // 8 + 64 + 65280 is 65352: the low byte is 72 as in the clear before it, and the next byte
    // holds 255.
    EXPECT_EQ(orders[1], 8 + 64 + 256 * 255);  // release: last page end
    EXPECT_EQ(graphics_test::recording_driver().of_kind(3).size(), 1u);
    EXPECT_EQ(graphics::zelg_state().deviceSlot[1], 0);
}

TEST_F(LibraryState, EndReleasesTheInitialisedDevices) {
    graphics_test::bind_recording(90);
    start_library();
    std::int32_t status = 0;
    KTSDEV(190, status);
    NITDEV(190);
    bool flag = true;
    KTWDEV("PUTini", flag);
    // Device 1 is now current, so KTEXIT must find 190 through its flag in entry 2, not through
    // the current device.
    KTSDEV(1, status);
    graphics_test::recording_driver().calls.clear();
    KTEXIT();
    EXPECT_EQ(graphics_test::recording_driver().of_kind(3).size(), 1u);
    EXPECT_FALSE(drawing::library_state().device_init_flag[2]);
    EXPECT_EQ(graphics::zelg_state().currentDevice, 0);
}

TEST_F(LibraryState, PageSizeAndWorkstationWindowOptions) {
    std::int32_t code = 0;
    KTOPSC("PUT", code);
    // Case does not matter and the first letter is enough: "get" and "p" work like "GET" and
    // "PUT". After a PUT of 0, the code read is 4.
    KTOPSC("get", code);
    EXPECT_EQ(code, 4);
    code = 2;
    KTOPSC("p", code);
    code = 6;
    // 6 is reported and not stored, so the GET below still finds 2.
    KTOPSC("PUT", code);
    code = 0;
    KTOPSC("GET", code);
    EXPECT_EQ(code, 2);
    KTOPSC("X", code);
    EXPECT_EQ(message_lines(), (std::vector<std::string>{"KTOPSC called with illegal plot scale: 6",
                                                         "KTOPSC called with unimplemented option: X"}));

    struct Case {
        std::array<std::int32_t, 4> window;
        std::int32_t status;
    };
    // Statuses -1 to -4 each have one bound just outside 0..120 or 0..100, taken in order; -5 has
    // the first pair reversed, and -6 has both pairs empty. The full window passes, so the limits
    // themselves are allowed. It stands last because the GET after the loop reads it back.
    const Case cases[] = {
        {{10, 10, 0, 0}, -6}, {{20, 10, 0, 5}, -5},  {{50, 120, 30, 101}, -4}, {{50, 120, -1, 100}, -3},
        {{50, 121, 30, 100}, -2}, {{-1, 120, 30, 100}, -1}, {{0, 120, 0, 100}, 0},
    };
    for (const Case& c : cases) {
        // KTOWWS also writes through this argument on a GET, so it needs a copy that can be
        // changed.
        std::array<std::int32_t, 4> w = c.window;
        std::int32_t status = 9;
        KTOWWS("PUT", w, status);
        EXPECT_EQ(status, c.status) << c.window[0] << " " << c.window[1] << " " << c.window[2] << " " << c.window[3];
    }
    std::array<std::int32_t, 4> got{};
    std::int32_t status = 9;
    KTOWWS("G", got, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(got, (std::array<std::int32_t, 4>{0, 120, 0, 100}));
}

TEST_F(LibraryState, TextEscapeCharacterBecomesThePackagesControlCharacter) {
    char c = '#';
    KTOESC("PUT", c);
    // The character is kept as its code in a float: '#' is 35, and GET turns it back into a
    // character.
    EXPECT_EQ(graphics::zelg_state().textAttr[1], 35.0f);
    c = ' ';
    KTOESC("GET", c);
    EXPECT_EQ(c, '#');
    KTOESC("Z", c);
    EXPECT_EQ(message_lines().back(), "KTOESC called with unimplemented option: Z");
}

}  // namespace
