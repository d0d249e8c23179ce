// environment/library/tests/function_print_test.cpp
//
// The print of a function: layout by destination, rows of pairs under their column
// headings, the gamma spectrum
// line and the titles of numbered response objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "environment/library/function_table.hpp"
#include "environment/library/tests/env_db_fixture.hpp"
#include "environment/library/tests/screen_print.hpp"
#include "services/print/print_bridge.hpp"
#include "services/print/print_destinations.hpp"
#include "services/print/print_module.hpp"

namespace {

// Stores small functions through the function table routines, prints them with QVPRFN and checks
// the lines captured from the screen. SetUp needs the database before it starts the capture, and
// TearDown undoes the two in reverse order. The captured lines gather in one vector that printed
// searches, so a test that prints more than once must clear it before expecting silence.
class FunctionPrint : public env_test::EnvironmentDatabase {
protected:
    void SetUp() override {
        EnvironmentDatabase::SetUp();
        env_test::start_screen_print(screen_);
    }
    void TearDown() override {
        env_test::stop_screen_print();
        EnvironmentDatabase::TearDown();
    }
    // Stores the control data first and the points second, since QVFUNV fails for a name that has
    // no record yet. The points are easy to recognise: frequencies 0.1, 0.2, ... with ordinates 1,
    // 2, ...
    void make(const std::string& name, const std::string& type, std::int32_t points) {
        // Three text lines of 72 characters in one blank-filled string; only the first gets text.
        std::string typ = type, txt(3 * 72, ' ');
        typ.resize(16, ' ');
        txt.replace(0, 14, "Sea state text");
        std::vector<std::int32_t> scl = {1, 1};
        std::vector<float> par = {float(points)};
        std::int32_t npar = 1, ierr = 0;
        QVFUNC("PUT", name, typ, txt, scl, npar, par, ierr);
        std::vector<float> f, a;
        for (int i = 0; i < points; ++i) {
            f.push_back(0.1f * (i + 1));
            a.push_back(float(i + 1));
        }
        QVFUNV(name, points, f, a, ierr);
    }
    bool printed(std::string_view text) const {
        for (const auto& l : screen_)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> screen_;
};

TEST_F(FunctionPrint, ScreenLayoutPrintsThreePairsARow) {
    make("PM1", "WAV-SPC-PM", 7);
    // Starts at a value that is neither success nor failure, so the zero checked below must come
    // from the call.
    std::int32_t ierr = 5;
    QVPRFN(1, 1, "PM1", ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(printed("   Print of wave spectrum: PM1"));
    EXPECT_TRUE(printed("   Sea state text"));
    int rows = 0;
    // Counts a line once however many numbers it holds; an exponent marks it as a data row.
    for (const auto& l : screen_)
        if (l.find("E+") != std::string::npos || l.find("E-") != std::string::npos) ++rows;
    // Seven pairs at three a row fill rows of 3, 3 and 1.
    EXPECT_EQ(rows, 3);
    // The column headings of the three pairs and their rule, above the first row.
    const auto heading = std::find(screen_.begin(), screen_.end(),
                                   "   Freq     Ordinate     Freq     Ordinate     Freq     Ordinate");
    ASSERT_NE(heading, screen_.end());
    ASSERT_LT(heading + 2, screen_.end());
    EXPECT_EQ(*(heading + 1), std::string(65, '-'));
    // The first frequency, 0.1 * (0 + 1), in the print's exponent form.
    EXPECT_EQ((heading + 2)->substr(0, 11), " 1.000E-01 ");
}

TEST_F(FunctionPrint, GammaSpectrumHasNoOrdinates) {
    // With zero points both value vectors are empty, and the print must give the message instead
    // of rows.
    make("GAM", "WAV-SPC-GAMMA", 0);
    std::int32_t ierr = 5;
    QVPRFN(1, 1, "GAM", ierr);
    EXPECT_TRUE(printed("No spectrum ordinates exist for a general gamma spectrum"));
}

TEST_F(FunctionPrint, NumberedObjectsAndMissingFunctions) {
    make("IRC00012", "RES-SPC-CROSS", 2);
    std::int32_t ierr = 5;
    QVPRFN(4, 1, "IRC00012", ierr);
    EXPECT_EQ(ierr, 0);
    // The digits after IRC are printed as a number, so 00012 appears as 12.
    EXPECT_TRUE(printed("   Print of cross response spectrum: 12"));
    // Letters where the number should stand give -1.
    QVPRFN(4, 1, "IRCABCDE", ierr);
    EXPECT_EQ(ierr, -1);
    // Drops the lines of the earlier prints, so the emptiness check covers the missing function
    // alone.
    screen_.clear();
    QVPRFN(1, 1, "NONE", ierr);
    EXPECT_TRUE(screen_.empty());
    // The name is blank-padded to eight characters in the message, hence the five blanks after
    // NONE.
    EXPECT_TRUE(shown("Function named NONE     does not exist"));
}

}  // namespace
