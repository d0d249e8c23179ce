// hydro/tests/transfer_driver_test.cpp
//
// The transfer driver on sets of WAMIT files: the steps a set's files call, the ones
// a missing file skips, the failures that end the transfer (the force and matrix
// steps, damage in any step) and those it goes on past, and every unit closed on
// every way out; the panel pressures matched and not stored.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "hydro/panel_pressures.hpp"
#include "hydro/tests/record_layouts.hpp"
#include "hydro/tests/wamit_fixture.hpp"
#include "hydro/transfer_driver.hpp"
#include "hydro/wamit_generator.hpp"

namespace {

using wamit_test::WamitTest;

class Driver : public WamitTest {
protected:
    // Copies fixtures of tests/data under the name "set" (barge.3 as set.3, ...).
    void copy(std::initializer_list<std::string> fixtures) {
        for (const std::string& f : fixtures) {
            const std::string extension = f.substr(f.find('.'));
            write("set" + extension, wamit_test::read_text(wamit_test::data_file(f)));
        }
    }
    // The field points of the generator for the fixtures' periods and headings.
    void field_points(std::int32_t n) {
        hydro::WamitOptions o;
        o.forces = o.motions = o.matrices = o.drift = false;
        o.field_points = n;
        ASSERT_EQ(hydro::write_wamit_files(o, (dir_ / "set").string()), "");
    }
    hydro::TransferCounts run(std::string_view excitation, std::int32_t& status) {
        prefix_ = dir_.string() + "/";
        hydro::TransferFiles in;
        in.prefix = prefix_;
        in.name = "set";
        in.units = {36, 37, 38};
        in.excitation = excitation;
        in.match = match();
        in.density = 1025.0f;
        in.gravity = 9.81f;
        in.length = 1.0f;
        hydro::TransferCounts counts;
        RWTRAN(in, counts, status);
        for (const std::int32_t u : {36, 37, 38}) EXPECT_FALSE(platform::unit_is_open(u)) << u;
        return counts;
    }
    std::string prefix_;
};

TEST_F(Driver, AWholeSetCallsEveryStep) {
    copy({"barge.3", "barge.1", "barge.4", "barge.8", "twobody.9"});
    field_points(3);
    write("set.5p", "10.0 0.0 4 0 1 0 1 0\n5.0 90.0 7 0 1 0 1 0\n");
    std::int32_t status = 1;
    const hydro::TransferCounts c = run(".3", status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(c.failed_steps, 0);
    EXPECT_EQ(c.bodies, 2);  // of the six-degree-of-freedom drift file
    EXPECT_EQ(c.panels, 7);
    EXPECT_EQ(c.field_points, 3);
    struct Count {
        std::string card;
        std::int32_t records;
    };
    for (const Count& n : {Count{"W1EXFORC", 4}, Count{"W1MATRIX", 4}, Count{"W1MOTION", 4}, Count{"WFKPOINT", 3},
                           Count{"WFLUIDKN", 12}, Count{"W2HDRIFT", 2}, Count{"W2MDRIFT", 8}, Count{"W1PANPRE", 0}})
        EXPECT_EQ(layouts::count(n.card), n.records) << n.card;
    // The velocities filled the pressure records.
    EXPECT_NE(layouts::fluid(4, 3)->velocity[2], std::complex<float>{});
    // The transfer sets up the scaling unit itself.
    EXPECT_TRUE(hydro::scaling_unit().initialised);
    EXPECT_EQ(hydro::scaling_unit().amplitude, 1.0f);
}

TEST_F(Driver, MissingFilesSkipTheirSteps) {
    struct Case {
        std::string name;
        std::vector<std::string> fixtures, remove;
        std::string_view excitation;
        std::vector<std::pair<std::string, std::int32_t>> counts;
    };
    const Case cases[] = {
        // Motions alone (no excitation file chosen; a ".3" there is not read).
        {"motions only", {"barge.4", "barge.3"}, {".6", ".fpt", ".7x", ".7y", ".7z"}, " ",
         {{"W1MOTION", 4}, {"W1EXFORC", 0}, {"WFLUIDKN", 0}}},
        // The pressures without their coordinates.
        {"no coordinates", {"barge.4"}, {".fpt"}, " ", {{"WFKPOINT", 0}, {"WFLUIDKN", 12}}},
        // Two of the three velocity files: no velocity.
        {"no z", {"barge.4"}, {".7z"}, " ", {{"WFKPOINT", 3}, {"WFLUIDKN", 12}}},
        // Nothing at all opens: nothing written, status 0.
        {"nothing", {}, {".6", ".fpt", ".7x", ".7y", ".7z"}, ".2", {{"W1MOTION", 0}, {"WFLUIDKN", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store_.open_files.erase(wamit_test::kFile);
        SetUp();
        field_points(3);
        for (const std::string& f : c.fixtures) copy({f});
        for (const std::string& r : c.remove) std::filesystem::remove(dir_ / ("set" + r));
        std::int32_t status = 1;
        const hydro::TransferCounts counts = run(c.excitation, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(counts.failed_steps, 0);
        for (const auto& [card, n] : c.counts) EXPECT_EQ(layouts::count(card), n) << card;
        if (c.name == "no z") {
            for (std::int32_t k = 1; k <= 3; ++k) EXPECT_EQ(layouts::fluid(1, k)->velocity[0], std::complex<float>{});
        }
    }
}

TEST_F(Driver, AFailingForceOrMatrixStepEndsTheTransfer) {
    for (const std::string failing : {".3", ".1"}) {
        SCOPED_TRACE(failing);
        store_.open_files.erase(wamit_test::kFile);
        SetUp();
        copy({"barge.3", "barge.1", "barge.4", "barge.8"});
        write("set" + failing, "10.0 0.0 1 1 0 1 0\n20.0 0.0 1 1 0 1 0\n");
        std::int32_t status = 0;
        const hydro::TransferCounts c = run(".3", status);
        EXPECT_EQ(status, -10);
        EXPECT_EQ(c.failed_steps, 0);
        // No later file was read.
        EXPECT_EQ(layouts::count("W1MOTION"), 0);
        EXPECT_EQ(layouts::count("W2HDRIFT"), 0);
    }
}

TEST_F(Driver, ALaterFailingStepIsCountedAndTheTransferGoesOn) {
    copy({"barge.3", "barge.4", "barge.8"});
    field_points(3);
    // A pressure file and a motion file whose headings match no reference.
    write("set.6", "10.0 33.0 1 1 0 1 0\n");
    write("set.4", "10.0 33.0 1 1 0 1 0\n");
    std::int32_t status = 1;
    const hydro::TransferCounts c = run(".3", status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(c.failed_steps, 2);  // the motions and the pressures
    // The velocities found no pressure record and were passed over.
    EXPECT_TRUE(shown("12 lines of the velocity files have no field-point pressure record"));
    EXPECT_EQ(layouts::count("W1EXFORC"), 4);
    EXPECT_EQ(layouts::count("W2HDRIFT"), 2);
    EXPECT_TRUE(shown("motions from WAMIT files."));
    EXPECT_TRUE(shown("fluid pressures from WAMIT files."));
}

// A line of fewer numbers than its record in any file, or a value that scaling makes
// too large for single precision, is damage: the transfer ends at once with -10 and
// no later file is read.
TEST_F(Driver, DamageInAnyStepEndsTheTransfer) {
    struct Case {
        std::string file, text;  // the damaged file of the set
        std::string message;
        std::vector<std::string> unread;  // cards of later steps that stay empty
    };
    const Case cases[] = {
        {".3", "10.0 0.0 1 1 0 1\n", "It lacks the imaginary part.", {"W1MATRIX", "W1MOTION", "W2HDRIFT"}},
        {".1", "10.0 1 1 2.0\n", "It lacks the damping.", {"W1MOTION", "W2HDRIFT"}},
        {".4", "10.0 0.0 1 1 0\n", "It lacks the real part and imaginary part.", {"WFKPOINT", "W2HDRIFT"}},
        {".5p", "10.0 0.0 4 0 1 0 1\n", "It lacks the imaginary part.", {"WFKPOINT", "W2HDRIFT"}},
        {".fpt", "1 1.0 -1.0\n", "It lacks the z.", {"WFLUIDKN", "W2HDRIFT"}},
        {".6", "10.0 0.0 1 1 0 1\n", "It lacks the imaginary part.", {"W2HDRIFT", "W2MDRIFT"}},
        {".7y", "10.0 0.0 1\n", "It lacks the modulus, phase, real part and imaginary part.", {"W2HDRIFT"}},
        {".8", "10.0 0.0 0.0 1 1 0\n", "It lacks the real part.", {"W2HDRIFT", "W2MDRIFT"}},
        {".9", "10.0 0.0 0.0 1 1 0\n", "It lacks the real part.", {"W2MDRIFT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        store_.open_files.erase(wamit_test::kFile);
        messages_.clear();
        SetUp();
        copy({"barge.3", "barge.1", "barge.4", "barge.8", "twobody.9"});
        field_points(3);
        write("set" + c.file, c.text);
        std::int32_t status = 0;
        run(".3", status);
        EXPECT_EQ(status, -10);
        EXPECT_TRUE(hydro::wamit_damage().found);
        EXPECT_TRUE(shown("set" + c.file + "\n"));
        EXPECT_TRUE(shown("holds fewer than"));
        EXPECT_TRUE(shown(c.message));
        for (const std::string& card : c.unread) EXPECT_EQ(layouts::count(card), 0) << card;
    }
    // Values scaled beyond single precision: a WAMIT length of 1E20 makes the force
    // factor rho g Lw^2 about 1E44.
    store_.open_files.erase(wamit_test::kFile);
    messages_.clear();
    SetUp();
    copy({"barge.3", "barge.4"});
    prefix_ = dir_.string() + "/";
    hydro::TransferFiles in;
    in.prefix = prefix_;
    in.name = "set";
    in.units = {36, 37, 38};
    in.excitation = ".3";
    in.match = match();
    in.density = 1025.0f;
    in.gravity = 9.81f;
    in.length = 1e20f;
    in.wamit_length = 1e20f;
    hydro::TransferCounts counts;
    std::int32_t status = 0;
    RWTRAN(in, counts, status);
    EXPECT_EQ(status, -10);
    EXPECT_TRUE(shown("The values of the WAMIT files made dimensional do not fit in single precision:"));
    EXPECT_TRUE(shown("word 5 of the W1EXFORC record numbered 1 1 is +Inf."));
    EXPECT_TRUE(shown("excitation forces from WAMIT files."));
    EXPECT_EQ(layouts::count("W1EXFORC"), 0);
    EXPECT_EQ(layouts::count("W1MOTION"), 0);
}

class PanelPressures : public WamitTest {};

TEST_F(PanelPressures, LinesAreMatchedAndNothingIsStored) {
    struct Case {
        std::string text;
        std::int32_t status, panels;
        std::string message;
    };
    const Case cases[] = {
        {"", 0, 0, ""},
        {"10.0 0.0 3 0 1 0 1 0\n5.0 90.0 12 1 1 0 1 0\n10.0 90.0 4 0 1 0 1 0\n", 0, 12, ""},
        {"10.0 0.0 3 0 1 0 1 0\n7.0 90.0 12 1 1 0 1 0\n", -1, 12, "panel pressures from WAMIT files."},
        {"10.0 0.0 x 0 1 0 1 0\n", -1, 0, "cannot be read as numbers."},
    };
    for (const Case& c : cases) {
        messages_.clear();
        put(36, "set.5p", c.text);
        std::int32_t panels = -1, status = 9;
        RW1PAP(36, "W1PANPRE", match(), panels, status);
        platform::close_unit(36);
        EXPECT_EQ(status, c.status) << c.text;
        EXPECT_EQ(panels, c.panels) << c.text;
        if (!c.message.empty()) {
            EXPECT_TRUE(shown(c.message)) << c.text;
        }
        EXPECT_EQ(layouts::count("W1PANPRE"), 0);
    }
    std::int32_t status = 5;
    RW1PAP_TNK(36, "./", "set", "W1PANPRE", match(), 12, status);
    EXPECT_EQ(status, 0);
}

}  // namespace
