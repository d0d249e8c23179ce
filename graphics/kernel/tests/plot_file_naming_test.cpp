// graphics/kernel/tests/plot_file_naming_test.cpp
//
// Plot-file naming (PLTFIL) and the header texts of plot files (G1HTXT): titles
// for the types that take one, whole file names with blanks and of any length, and
// the clock texts from a fixed clock.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/tests/graphics_test_support.hpp"
#include "graphics/plotfile/plot_files.hpp"
#include "platform/sys/system.hpp"

using namespace graphics_test;

namespace {

// No test here opens a device: PLTFIL and G1HTXT are called directly, and the files go below the
// fixture's folder dir_.
class PlotFileNaming : public GraphicsTest {};

TEST_F(PlotFileNaming, TitleTypesKeepTheTitle) {
    const std::string title = "A title of more than forty characters for the command store   ";
    // 99 is the answer for a type that takes a title instead of a file name. Type 3 keeps the
    // first 40 characters in optionText; type 8 keeps the title in plotTitle without its trailing
    // blanks. The reference s is live, so the last check sees the state after the second call.
    EXPECT_EQ(PLTFIL(3, title), 99);
    const ZelgPackageState& s = graphics::zelg_state();
    EXPECT_EQ(s.optionTextLength[1], 40);
    EXPECT_EQ(std::string(s.optionText[1].data(), 40), title.substr(0, 40));
    EXPECT_EQ(PLTFIL(8, title), 99);
    EXPECT_EQ(s.plotTitle, "A title of more than forty characters for the command store");  // whole
}

TEST_F(PlotFileNaming, FileNamesAreOpenedWhole) {
    const std::filesystem::path folder = dir_ / "plots with blanks";
    std::filesystem::create_directories(folder);
    const std::string with_blank = (folder / "first plot.eps").string();
    const std::string long_name = (folder / (std::string(140, 'n') + ".eps")).string();
    for (const std::string& name : {with_blank, long_name}) {
        SCOPED_TRACE(name);
        const std::int32_t handle = PLTFIL(90, name + "    ");  // trailing blanks are not part of it
        ASSERT_GE(handle, 0);
        EXPECT_EQ(ZGCLOS(handle), 0);
        EXPECT_TRUE(std::filesystem::exists(name));
    }
    // Exactly two entries show that no extra file with a cut-off name was made, which matters for
    // the long name of 144 characters. A missing folder gives a negative handle and no program
    // stop.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
    EXPECT_LT(PLTFIL(90, (dir_ / "no such folder" / "x.eps").string()), 0);
}

TEST_F(PlotFileNaming, HeaderTextsByKind) {
    platform::SystemFacts facts;
    facts.local_time = platform::LocalDateTime{2027, 12, 24, 18, 30, 0, 0};  // a Friday
    // The clock has to be fixed before G1HTXT is called, since kinds 3 to 5 are expected to show
    // this time. The text comes back as characters plus a length, so the comparison does not rely
    // on a terminating zero.
    platform::ScopedSystemFacts fixed(facts);
    struct Case {
        std::int32_t kind;
        std::string text;
    };
    const Case cases[] = {{1, "BREXO(ZELG-F)"}, {2, "?"}, {3, "Fri Dec 24 2027"}, {4, "18:30:00"},
                          {5, "Fri Dec 24 18:30:00 2027"}, {9, "?"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::array<char, 40> text{};
        std::int32_t length = 0;
        G1HTXT(c.kind, text, length);
        EXPECT_EQ(std::string(text.data(), static_cast<std::size_t>(length)), c.text);
    }
}

}  // namespace
