// drawing/tests/colours_test.cpp
//
// The colour table sets, the object colours of the selected display and the
// primitive bindings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/colours.hpp"
#include "drawing/displays.hpp"
#include "drawing/library_state.hpp"
#include "drawing/tests/drawing_test_support.hpp"

using namespace drawing_test;

namespace {

using Colours = DrawingTest;

// Names are stored padded with blanks. For an all-blank name the search finds nothing, and adding
// 1 to its result wraps to 0, which gives an empty string.
std::string name_of(std::int32_t k) {
    const auto& n = drawing::colours().table.names[static_cast<std::size_t>(k)];
    std::string s(n.data(), n.size());
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

// Colour 0 is the background, 1 the foreground, and a grey ramp starts at colour 3, so its count
// is the ramp length plus 2.
TEST_F(Colours, SetsGiveTheirCountsRampsAndExtraIndices) {
    struct Case {
        const char* set;
        std::int32_t n;
        std::int32_t count;
        std::vector<float> lightness;  // of colours 3, 4, ...
        std::array<std::int32_t, 2> extra;
    };
    // The ramp falls in equal steps from 86 to 14: ten colours have nine steps of 8. The two extra
    // indices follow the last colour, as 13 and 14 after 12. A request for 300 is cut to 256, and
    // the extra indices are then -1. The 99 asked of the default set does not change its 34.
    const Case cases[] = {
        {"Default", 99, 34, {50, 50}, {35, 36}},
        {"Mono-Grey", 1, 3, {86}, {4, 5}},
        {"Mono-Grey", 10, 12, {86, 78, 70, 62, 54, 46, 38, 30, 22, 14}, {13, 14}},
        {"Mono-Grey", 300, 258, {86}, {-1, -1}},
        {"Mono-Grey", 0, 2, {}, {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.set) + " " + std::to_string(c.n));
        // Starting each case from the default set keeps the values of the case before from
        // satisfying its checks.
        KTCOLN("Default", 0, {}, {});
        KTCOLN(c.set, c.n, {}, {});
        const drawing::KoltraColourTable& t = drawing::colours().table;
        EXPECT_EQ(t.count, c.count);
        for (std::size_t i = 0; i < c.lightness.size(); ++i)
            EXPECT_NEAR(t.values[i + 3][1], c.lightness[i], 1e-4) << "colour " << i + 3;
        EXPECT_EQ(t.extra_indices, c.extra);
        EXPECT_EQ(t.foreground, 1);
        EXPECT_EQ(t.background, 0);
    }
    // The last ramp colour of 256 is at 14; names and the first two colours stay.
    KTCOLN("Mono-Grey", 256, {}, {});
    // Colour 258 is the last one, 3 + 255.
    EXPECT_NEAR(drawing::colours().table.values[258][1], 14.0f, 1e-3);
    EXPECT_EQ(name_of(3), "RED");
    EXPECT_EQ(drawing::colours().table.values[2][1], 100.0f);
}

// A colour's values are hue, lightness and saturation, with hue 0 for blue, 120 for red and 240
// for green. An unknown word after "Mono-" gives grey.
TEST_F(Colours, MonoWordChoosesHueAndSaturation) {
    struct Case {
        const char* set;
        float hue, saturation;
    };
    for (const Case c : {Case{"Mono-Red", 120, 100}, Case{"Mono-Green", 240, 100}, Case{"Mono-Blue", 0, 100},
                         Case{"Mono-Grey", 0, 0}, Case{"Mono-Pink", 0, 0}}) {
        // Two ramp colours make colour 4 the last one, so it shows that the hue reaches the end of
        // the ramp.
        KTCOLN(c.set, 2, {}, {});
        EXPECT_EQ(drawing::colours().table.values[4][0], c.hue) << c.set;
        EXPECT_EQ(drawing::colours().table.values[4][2], c.saturation) << c.set;
    }
    // Another set name leaves the table as it was.
    KTCOLN("Rainbow", 5, {}, {});
    // The 4 is left from the last two-colour ramp; a ramp of five would have given 7.
    EXPECT_EQ(drawing::colours().table.count, 4);
}

TEST_F(Colours, SpecifiedColoursTakeTheCallersNamesAndValues) {
    const std::vector<std::string> names = {"sea", "Sand"};
    const std::vector<float> values = {10, 20, 30, 40, 50, 60};
    KTCOLN("Specified", 5, names, values);  // only two were given
    // Two given colours plus the two fixed ones make 4, whatever number was asked for. Names are
    // stored in capitals.
    EXPECT_EQ(drawing::colours().table.count, 4);
    EXPECT_EQ(name_of(3), "SEA");
    EXPECT_EQ(name_of(4), "SAND");
    // Colour 4 takes the second triple, 40, 50, 60, so its third value is 60.
    EXPECT_EQ(drawing::colours().table.values[4][2], 60.0f);
}

TEST_F(Colours, ObjectColoursOfTheSelectedDisplay) {
    start_library();
    std::int32_t status = 0;
    KTNDIS("2D", "PLATE", status);
    KTSDIS("2D", "PLATE", status);
    ASSERT_EQ(status, 0);
    // Messages from creating and selecting the display must not mix with the exact list compared
    // below.
    clear_messages();
    // A reference, so the checks below see each change that KTOCOL makes.
    const drawing::KoltraObjectColours& c = drawing::colours().settings[drawing::kKind2D][1];
    std::string colour(20, ' ');

    std::string red = "red";
    KTOCOL("PUT", "LINE", 0, red);
    EXPECT_EQ(c.line, 2);
    KTOCOL("GET", "Line", 0, colour);
    EXPECT_EQ(colour.substr(0, 4), "RED ");

    std::string blue = "BLUE";
    KTOCOL("PUT", "POLYGON-EDGE", 0, blue);
    // Edge number 0 sets all ten edges at once.
    for (std::size_t e = 1; e <= 10; ++e) EXPECT_EQ(c.polygon_edge[e], 4);
    std::string cyan = "CYAN";
    KTOCOL("PUT", "Polygon-Edge", 3, cyan);
    // Storing to edge 11 changes nothing and gives no message, while reading it blanks the
    // caller's string and gives one. The list below therefore holds a single line about edge 11.
    KTOCOL("PUT", "POLYGON-EDGE", 11, red);
    EXPECT_EQ(c.polygon_edge[3], 5);
    EXPECT_EQ(c.polygon_edge[10], 4);
    KTOCOL("GET", "POLYGON-EDGE", 11, colour);
    EXPECT_EQ(colour, std::string(20, ' '));
    // An object whose colour was not set reads back as DEFAULT.
    KTOCOL("GET", "ELEMENT-NODE", 0, colour);
    EXPECT_EQ(colour.substr(0, 8), "DEFAULT ");

    std::string bad = "PLAID";
    KTOCOL("PUT", "LINE", 0, bad);
    KTOCOL("PUT", "CIRCLE", 0, red);
    EXPECT_EQ(c.line, 2);
    EXPECT_EQ(message_lines(),
              (std::vector<std::string>{"KTOCOL called with GET and illegal polygon edge number: 11",
                                        "KTOCOL called with illegal COLOUR: PLAID",
                                        "KTOCOL called with illegal OBJECT: CIRCLE"}));

    // Curves belong to graph displays only.
    clear_messages();
    // The selected display is a 2D one, so the request is refused although CURVE is a known
    // object.
    KTOCOL("GET", "CURVE", 1, colour);
    EXPECT_EQ(message_lines().back(), "No graph display is selected");
}

// Bindings are held per primitive and display number. SECOND is display 2, and display 1 must keep
// its unbound -1.
TEST_F(Colours, PrimitiveBindingsOfTheSelectedDisplay) {
    start_library();
    std::int32_t status = 0;
    KTNDIS("3D", "MODEL", status);
    KTNDIS("3D", "SECOND", status);
    KTSDIS("3D", "SECOND", status);
    clear_messages();
    KTWCIN("Polygon-Edge", "Element-Edge");
    KTWCIN("TEXT", "element-node");
    EXPECT_EQ(drawing::colours().bindings[4][2], 7);
    EXPECT_EQ(drawing::colours().bindings[8][2], 6);
    EXPECT_EQ(drawing::colours().bindings[4][1], -1);
    // Each of the two calls gives one message, which names the word refused.
    KTWCIN("SURFACE", "DEFAULT");
    KTWCIN("LINE", "NODE");
    EXPECT_EQ(message_lines(), (std::vector<std::string>{"KTWCIN called with illegal primitive: SURFACE",
                                                         "KTWCIN called with illegal high-level object: NODE"}));
}

}  // namespace
