// fatigue/startup/tests/response_numbers_session_test.cpp
//
// Numbers that single precision cannot hold, in the response part's analyses, in
// line-mode sessions of the whole program with the shipped menu file: a wave spectrum
// created or changed with an Hs, a Tz or a shape whose spectral moments are beyond
// single precision or below its normal numbers, or typed as a number beyond it; a
// response spectrum, a short-term response, a long-term response (with
// and without the Weibull fit) and a long-term fatigue of a response variable whose
// values square beyond it. Each is refused with its message and the values, the
// program ends with exit status 1, the command is not journalled, and the model
// holds what it held: the prints of its overview are the same before and after, the
// wave spectrum keeps its values, and the model opened again still makes the sound
// analyses.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "environment/library/function_table.hpp"
#include "environment/library/table_access.hpp"
#include "interface/hydro_generator.hpp"
#include "menu_file_session.hpp"
#include "model_session_support.hpp"

namespace {

using model_session::has;
using model_session::Session;

// The vessel of one forward speed: headings 0, 90 and 180 degrees, five frequencies;
// the directions a quarter, a quarter and half of the time in the North Atlantic.
// HEAVE at Froude number 0 made 1E25 at every frequency: its square is beyond single
// precision. PM1 (Hs 4, Tz 8) and the series NS1 to NS4 (Tz 5 to 12).
constexpr char kSetUp[] =
    "RESPONSE FILE READ './' 'vessel' BXF-FORMATTED\n"
    "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.25\n"
    "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.25\n"
    "ASSIGN WAVE-DIRECTION-PROBABILITY 180 0.5\n"
    "ASSIGN WAVE-STATISTICS 0 ZRV-NA\n"
    "ASSIGN WAVE-STATISTICS 90 ZRV-NA\n"
    "ASSIGN WAVE-STATISTICS 180 ZRV-NA\n"
    "RESPONSE CREATE WAVE-SPECTRUM 'PM1' 'Pierson Moskowitz' PIERSON-MOSKOWITZ SINGLE 4.0 8.0\n"
    "RESPONSE CREATE WAVE-SPECTRUM 'NS' 'Series' PIERSON-MOSKOWITZ FULL-RANGE 5 12 3\n"
    "RESPONSE CREATE RESPONSE-VARIABLE 'BIG' 'Heave of 1E25' FIRST-DERIVATED 'HEAVE'\n";

std::string huge_values(std::int32_t direction) {
    return "RESPONSE CHANGE RESPONSE-VARIABLE VALUES 'BIG' 'Heave of 1E25' " + std::to_string(direction) +
           "\n    (ONLY 0.1 1E25 0 0.575 1E25 0 1.05 1E25 0 1.525 1E25 0 2.0 1E25 0)\n";
}

// The overview of the model: its counts of spectra and results, and its long-term
// results by name.
constexpr char kOverview[] =
    "RESPONSE PRINT OVERVIEW ALL\n"
    "RESPONSE PRINT OVERVIEW LONG-TERM-RESPONSES\n";

class ResponseNumbers : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = model_session::folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        interface::HydroOptions o;
        o.headings = {0.0, 3.14159265358979 / 2, 3.14159265358979};
        o.frequencies = {0.1, 0.575, 1.05, 1.525, 2.0};
        o.bodies.front().name = "Vessel";
        ASSERT_EQ(interface::write_hydro_bxf(o, (folder_ / "vessel.BXF").string()), 0);
        std::filesystem::copy_file(TARVIK_MENU_FILE, folder_ / "tarvik.mnu",
                                   std::filesystem::copy_options::overwrite_existing);
        const Session s = run(std::string(kSetUp) + huge_values(0) + huge_values(90) + huge_values(180), "NEW");
        ASSERT_EQ(s.exit_status, 0) << s.output;
    }
    Session run(const std::string& commands, const std::string& status = "OLD") {
        return model_session::run(folder_, "NUM", status, commands + "FILE EXIT\n", {}, {"/MENUFILE=tarvik.mnu"});
    }
    // Hs and Tz of a wave spectrum of directory 1; empty when there is none.
    std::vector<float> spectrum(std::string_view name) {
        model_session::Database db(folder_ / "NUM.MOD");
        if (QVRCEX("FUN.NAM", " ", name) == 0) return {};
        std::string type(16, ' '), text(3 * 72, ' ');
        std::array<std::int32_t, 2> scales{};
        std::array<float, 10> p{};
        std::int32_t n = 10, st = 0;
        QVFUNC("GET", name, type, text, scales, n, p, st);
        return {p[1], p[2]};
    }
    std::filesystem::path folder_;
};

TEST_F(ResponseNumbers, WaveSpectraWhoseMomentsSinglePrecisionCannotHoldAreRefusedWithNothingStored) {
    lmtest::terminal_session() = false;
    struct Case {
        std::string command;
        std::vector<std::string> message;
        std::vector<std::string> absent;  // spectra that must not exist after it
    };
    const Case cases[] = {
        {"RESPONSE CREATE WAVE-SPECTRUM 'B7' 'x' PIERSON-MOSKOWITZ SINGLE 1E30 8.0",
         {"Wave spectrum B7 is not created: with Hs = 1E+30 and Tz = 8 its spectral",
          "moments m0 = 6.25E+58 and m2 = 3.855E+58 lie beyond single precision."},
         {"B7"}},
        {"RESPONSE CREATE WAVE-SPECTRUM 'B8' 'x' PIERSON-MOSKOWITZ SINGLE 1 1E-30",
         {"with Hs = 1 and Tz = 1E-30 its spectral", "m0 = 0.0625 and m2 = 2.467E+60"},
         {"B8"}},
        {"RESPONSE CREATE WAVE-SPECTRUM 'I1' 'x' ISSC SINGLE 1E30 8.0", {"with Hs = 1E+30 and T1 = 8"}, {"I1"}},
        // A series with a member beyond single precision: no member is created.
        {"RESPONSE CREATE WAVE-SPECTRUM 'TS' 'x' PIERSON-MOSKOWITZ FULL-RANGE 1E-30 8 4",
         {"Wave spectrum TS1 is not created:", "No wave spectrum of the series is created"},
         {"TS1", "TS2", "TS3"}},
        // The small end: moments that single precision holds only as zeros or
        // subnormals, from the Hs and period or from the ordinates themselves.
        {"RESPONSE CREATE WAVE-SPECTRUM 'S1' 'x' PIERSON-MOSKOWITZ SINGLE 4.0 1E30",
         {"Wave spectrum S1 is not created: with Hs = 4 and Tz = 1E+30 its spectral",
          "moments m0 = 1 and m2 = 3.948E-59 are not normal positive", "single-precision numbers."},
         {"S1"}},
        {"RESPONSE CREATE WAVE-SPECTRUM 'S2' 'x' PIERSON-MOSKOWITZ SINGLE 1E-30 8.0",
         {"with Hs = 1E-30 and Tz = 8 its spectral", "moments m0 = 6.25E-62 and m2 = 3.855E-62 are not normal positive"},
         {"S2"}},
        {"RESPONSE CREATE WAVE-SPECTRUM 'S3' 'x' JONSWAP SINGLE HS-TZ 5.0 9.0 1E30 0.07 0.09",
         {"Wave spectrum S3 is not created: the spectral moments of its ordinates",
          "rad/s, m0 = 0 and m2 = 0 are not normal positive", "single-precision numbers."},
         {"S3"}},
        {"RESPONSE CREATE WAVE-SPECTRUM 'TS' 'x' PIERSON-MOSKOWITZ FULL-RANGE 8 1E30 1E29",
         {"are not normal positive", "No wave spectrum of the series is created"},
         {"TS1", "TS2", "TS3"}},
        // Numbers typed beyond single precision, at either end, are refused as such;
        // the command file then ends as at every refused value.
        {"RESPONSE CREATE WAVE-SPECTRUM 'B1' 'x' PIERSON-MOSKOWITZ SINGLE 1E39 8.0",
         {"Hs: 1E39 is beyond single precision, whose largest size is 3.40282E+38."}, {"B1"}},
        {"RESPONSE CREATE WAVE-SPECTRUM 'B2' 'x' PIERSON-MOSKOWITZ SINGLE 4.0 1E39",
         {"Tz: 1E39 is beyond single precision, whose largest size is 3.40282E+38."}, {"B2"}},
        {"RESPONSE CREATE WAVE-SPECTRUM 'B3' 'x' JONSWAP SINGLE HS-TZ 5.0 9.0 -1E39 0.07 0.09",
         {"Gamma: -1E39 is beyond single precision, whose largest size is 3.40282E+38."}, {"B3"}},
        // A change keeps the spectrum as it was, at both ends.
        {"RESPONSE CHANGE WAVE-SPECTRUM 'PM1' 'Changed' 1E30 8.0", {"Wave spectrum PM1 is not changed:"}, {}},
        {"RESPONSE CHANGE WAVE-SPECTRUM 'PM1' 'Changed' 1E-30 8.0",
         {"Wave spectrum PM1 is not changed: with Hs = 1E-30 and Tz = 8 its spectral"}, {}},
        {"RESPONSE CHANGE WAVE-SPECTRUM 'PM1' 'Changed' 4.0 1E30",
         {"Wave spectrum PM1 is not changed: with Hs = 4 and Tz = 1E+30 its spectral"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const Session s = run(c.command + "\n");
        EXPECT_EQ(s.exit_status, 1) << s.output;
        for (const std::string& m : c.message) EXPECT_TRUE(has(s.output, m)) << m << "\n" << s.output;
        EXPECT_FALSE(has(s.output, "Created Pierson Moskowitz"));
        EXPECT_FALSE(has(s.journal, c.command));
        for (const std::string& name : c.absent) EXPECT_TRUE(spectrum(name).empty()) << name;
        EXPECT_EQ(spectrum("PM1"), (std::vector<float>{4.0f, 8.0f}));
    }
    // A sound spectrum is still created, and a sound change still made.
    const Session sound = run(
        "RESPONSE CREATE WAVE-SPECTRUM 'OK' 'x' JONSWAP SINGLE HS-TZ 5.0 9.0 3.3 0.07 0.09\n"
        "RESPONSE CHANGE WAVE-SPECTRUM 'PM1' 'Changed' 4.0 9.0\n");
    EXPECT_EQ(sound.exit_status, 0) << sound.output;
    EXPECT_EQ(spectrum("OK"), (std::vector<float>{5.0f, 9.0f}));
    EXPECT_EQ(spectrum("PM1"), (std::vector<float>{4.0f, 9.0f}));
    lmtest::terminal_session() = true;
}

TEST_F(ResponseNumbers, ResultsWhoseNumbersAreNotFiniteAreRefusedWithNothingStored) {
    lmtest::terminal_session() = false;
    struct Case {
        std::string command;
        std::vector<std::string> message;
    };
    const Case cases[] = {
        {"RESPONSE CREATE RESPONSE-SPECTRUM ('BIG') (0) ('PM1') NONE",
         {"Response spectrum BIG  Dir=0  PM1 is not stored:", "Moment0 = ",
          "these numbers are not finite in single precision."}},
        {"RESPONSE CREATE SHORT-TERM-RESPONSE ('BIG') (0 90) 'NS' 1 4 NONE",
         {"Short term response BIG  Dir=0  NS1-NS4 is not stored:", "4 values (the first, 1, = +Inf);"}},
        {"RESPONSE CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ('BIG') (0 90 180)",
         {"Long term response for BIG is not stored:",
          "its short term response in a sea state of wave direction 0 holds +Inf,"}},
        {"RESPONSE CREATE LONG-TERM-RESPONSE NO-WEIBULL-FIT ('BIG') (0 90 180)",
         {"Long term response for BIG is not stored:"}},
        {"RESPONSE CREATE LONG-TERM-FATIGUE ('BIG') (0 90 180) 'ZRVC-I'",
         {"Long term fatigue for BIG is not stored:",
          "its significant response in a sea state of wave direction 0 is +Inf,"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const Session s = run("SET PRINT FILE 60 24 './' 'before' LANDSCAPE\n" + std::string(kOverview) + c.command +
                              "\nSET PRINT FILE 60 24 './' 'after' LANDSCAPE\n" + kOverview);
        EXPECT_EQ(s.exit_status, 1) << s.output;
        for (const std::string& m : c.message) EXPECT_TRUE(has(s.output, m)) << m << "\n" << s.output;
        EXPECT_FALSE(has(s.output, "Created response spectrum"));
        EXPECT_FALSE(has(s.output, "Created short term response"));
        EXPECT_FALSE(has(s.journal, c.command));
        const std::vector<std::string> before = model_session::pages(folder_ / "before.LIS");
        EXPECT_FALSE(before.empty());
        EXPECT_EQ(model_session::pages(folder_ / "after.LIS"), before);
    }
    // The model opened again makes the same analyses of the sound HEAVE.
    const Session sound = run(
        "RESPONSE CREATE RESPONSE-SPECTRUM ('HEAVE') (0) ('PM1') NONE\n"
        "RESPONSE CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ('HEAVE') (0 90 180)\n"
        "RESPONSE CREATE LONG-TERM-FATIGUE ('HEAVE') (0 90 180) 'ZRVC-I'\n");
    EXPECT_EQ(sound.exit_status, 0) << sound.output;
    EXPECT_TRUE(has(sound.output, "Created response spectrum"));
    lmtest::terminal_session() = true;
}

}  // namespace
