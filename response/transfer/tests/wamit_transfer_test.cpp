// response/transfer/tests/wamit_transfer_test.cpp
//
// The command worker of the WAMIT transfer: the geometry file (none, read, refused),
// the choice of the first-order file, every record of the scratch file read back by
// its layout and compared with values worked by hand (rho = 1025, g = 9.81, A = 1)
// for WAMIT lengths 1 and 2, a library that answers a positive or negative status at
// each of its steps (the abort message, status -1, unit 36 and the scratch file
// closed), several bodies, and units already in use.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hydro/tests/record_layouts.hpp"
#include "hydro/wamit_generator.hpp"
#include "numerics/table_lookup.hpp"
#include "platform/recio/record_io.hpp"
#include "response/transfer/interface_file_open.hpp"
#include "response/transfer/tests/hydro_fixture.hpp"
#include "response/transfer/wamit_transfer.hpp"

namespace {

constexpr std::int32_t kScratch = 2;  // file 1 is the fixture's own

// Takes the file's bytes unchanged. A file that cannot be opened gives an empty string and no
// error, so a misspelt fixture name shows up only as an empty input file in the test's folder.
std::string fixture_text(const std::string& name) {
    std::ifstream in(std::string(TARVIK_SOURCE_DIR) + "/hydro/tests/data/" + name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fixture drives whole transfers in the test's own folder. A test puts input files under the
// name "barge", calls run, then reads the scratch file back through the layouts helpers while it
// is still open. A test whose transfer succeeds has to close file_ itself before
// expect_nothing_open can hold.
class WamitTransfer : public hydro_test::HydroTest {
protected:
    // Copies fixtures under the name "barge" into the test's folder.
    void copy(std::initializer_list<std::string> fixtures) {
        // Only the part from the first dot is kept, so "twobody.4" is stored as "barge.4". A
        // fixture name therefore needs exactly one dot, in front of its extension; a name without
        // a dot makes substr throw.
        for (const std::string& f : fixtures) write("barge" + f.substr(f.find('.')), fixture_text(f));
    }
    // The stream is a temporary that is flushed and closed at the end of the statement, so the
    // text is complete on disk before a transfer reads it. An existing file of that name is
    // replaced.
    void write(const std::string& name, const std::string& text) { std::ofstream(path(name)) << text; }
    // The full set: forces, matrices, motions and drift of the fixtures, the six-degree
    // drift and three field points of the generator.
    void full_set(double ulen) {
        // The generator is told to leave out forces, motions and matrices because the hand-worked
        // values below belong to the fixtures copied afterwards. The function returns void because
        // ASSERT_EQ needs that; a failure there ends this helper, not the test that called it.
        hydro::WamitOptions o;
        o.forces = o.motions = o.matrices = false;
        o.field_points = 3;
        o.ulen = ulen;
        ASSERT_EQ(hydro::write_wamit_files(o, path("barge")), "");
        copy({"barge.3", "barge.1", "barge.4", "barge.8"});
    }
    // The file number and status start at values that no successful transfer returns (-1 and 9),
    // so a transfer that forgot to set them cannot pass for a success. The prefix is kept in a
    // member because the transfer takes it as a view.
    std::int32_t run(const response::WamitSteps& steps = response::library_wamit_steps()) {
        prefix_ = path("");
        file_ = -1;
        std::int32_t status = 9;
        response::transfer_wamit(prefix_, "barge", file_, status, steps);
        return status;
    }
    // Nothing left open: the units and any file beyond the fixture's.
    void expect_nothing_open() {
        // Unit 36 serves the geometry and first-order files in turn, and all three units are
        // handed to the transfer driver, so each must be free again. The scratch file is looked up
        // by its expected number, 2.
        for (const std::int32_t u : {36, 37, 38}) EXPECT_FALSE(platform::unit_is_open(u)) << u;
        EXPECT_EQ(store_.open_files.count(kScratch), 0u);
    }
    float setting(std::string_view key) {
        float v = 0;
        HXGERC(key, v);
        return v;
    }
    // "CHAR LENGTH" is a list of values; only its first is asked for, the one that the transfer
    // reads and stores.
    float char_length() {
        std::array<float, 1> v{};
        std::int32_t n = 1, more = 0;
        HXGERA("CHAR LENGTH", 1, 1, n, v, more);
        return v[0];
    }
    std::string prefix_;
    std::int32_t file_ = 0;
};

// The inputs hold two periods and two headings, so four references. Each input value encodes its
// own indices, which makes a swapped mode, period or heading visible as a wrong number. The second
// pass with length 2 separates the powers of the length, which all equal 1 in the first pass.
TEST_F(WamitTransfer, EveryRecordOfTheScratchFileByHandForWamitLengthsOneAndTwo) {
    for (const double ulen : {1.0, 2.0}) {
        SCOPED_TRACE(ulen);
        full_set(ulen);
        // Lines shown in the pass for length 1 must not satisfy the checks of the pass for length
        // 2.
        shown_.clear();
        ASSERT_EQ(run(), 0);
        EXPECT_EQ(file_, kScratch);
        EXPECT_TRUE(shown_line("Gravity and characteristic length read from WAMIT files."));
        EXPECT_TRUE(shown_line(ulen == 1 ? "WAMIT reference length:     1.00" : "WAMIT reference length:     2.00"));
        const double lw = ulen, rho_g = 10055.25;
        // The header records.
        EXPECT_EQ(layouts::words("IDENT", {1}), (std::vector<float>{5, 1, 1, 0, 0}));
        EXPECT_EQ(layouts::first_in_sequence("WGLOBDEF"), (std::vector<float>{5, 9.81f, 1025, 0, 0}));
        EXPECT_EQ(layouts::words("WBODCON", {1}), (std::vector<float>{7, 1, 1, 1, 1, 1, 0}));
        // The record is 32 words long with its own length in front. Index 2 is the characteristic
        // length, which equals the WAMIT length here because a geometry file is present.
        std::vector<float> body(32, 0.0f);
        body[0] = 32;
        body[1] = 1;
        body[2] = static_cast<float>(ulen);
        body[6] = 1;
        EXPECT_EQ(layouts::words("WBODY", {1}), body);
        // The references in the order of the first-order file.
        const float periods[2] = {10, 5}, headings[2] = {0, 90};
        ASSERT_EQ(layouts::count("WDRESREF"), 4);
        for (std::int32_t p = 1; p <= 2; ++p) {
            for (std::int32_t h = 1; h <= 2; ++h) {
                // The heading runs fastest: period 2 with heading 1 is reference 2 * (2 - 1) + 1 =
                // 3.
                const std::int32_t n = 2 * (p - 1) + h;
                EXPECT_EQ(layouts::words("WDRESREF", {n}),
                          (std::vector<float>{10, float(n), 1, 2, 1, float(h), ANGCNV("D2R", headings[h - 1]), 2,
                                              float(p), OMEGAT(periods[p - 1])}))
                    << n;
            }
        }
        // Forces, motions, matrices, drift, field points.
        ASSERT_EQ(layouts::count("W1EXFORC"), 4);
        // The counts follow from 2 periods, 2 headings and 3 points: one force, motion and mean
        // drift record per reference, a mass and a damping matrix per period (4), one horizontal
        // drift per period (2), and 4 * 3 = 12 fluid records.
        ASSERT_EQ(layouts::count("W1MOTION"), 4);
        ASSERT_EQ(layouts::count("W1MATRIX"), 4);
        ASSERT_EQ(layouts::count("W2HDRIFT"), 2);
        ASSERT_EQ(layouts::count("W2MDRIFT"), 4);
        ASSERT_EQ(layouts::count("WFKPOINT"), 3);
        ASSERT_EQ(layouts::count("WFLUIDKN"), 12);
        for (std::int32_t p = 1; p <= 2; ++p) {
            const double w = OMEGAT(periods[p - 1]);
            for (std::int32_t h = 1; h <= 2; ++h) {
                const std::int32_t n = 2 * (p - 1) + h;
                const auto force = layouts::first_order("W1EXFORC", 1, n);
                const auto motion = layouts::first_order("W1MOTION", 1, n);
                const auto drift = layouts::drift(1, n);
                ASSERT_TRUE(force && motion && drift) << n;
                for (std::int32_t m = 1; m <= 6; ++m) {
                    const bool t = m <= 3;
                    const std::size_t k = static_cast<std::size_t>(m - 1);
                    // Forces scale with rho g L^2 and moments with rho g L^3. For length 2 that is
                    // 10055.25 * 4 = 40221 and 10055.25 * 8 = 80442.
                    const double ff = t ? rho_g * lw * lw : rho_g * lw * lw * lw;
                    // The real part in the file is mode + 0.1 period + 0.01 heading: mode 2,
                    // period 1, heading 2 gives 2.12 before scaling.
                    EXPECT_FLOAT_EQ(force->value[k].real(), static_cast<float>((m + 0.1 * p + 0.01 * h) * ff));
                    EXPECT_FLOAT_EQ(force->value[k].imag(), static_cast<float>(-0.5 * m * ff));
                    // Translations are taken as they stand and rotations are divided by the
                    // length: mode 5 of period 1 with length 2 gives (0.5 + 1) / 2 = 0.75.
                    const double fm = t ? 1.0 : 1.0 / lw;
                    EXPECT_FLOAT_EQ(motion->value[k].real(), static_cast<float>((0.1 * m + p) * fm));
                    EXPECT_FLOAT_EQ(motion->value[k].imag(), static_cast<float>(0.01 * h * fm));
                    // Drift carries one power of the length less than the first-order loads: rho g
                    // L for forces and rho g L^2 for moments.
                    const double fd = t ? rho_g * lw : rho_g * lw * lw;
                    EXPECT_FLOAT_EQ((*drift)[k], static_cast<float>((20 + m + 0.1 * p + 0.01 * h) * fd));
                }
                for (std::int32_t pt = 1; pt <= 3; ++pt) {
                    const auto fluid = layouts::fluid(n, pt);
                    ASSERT_TRUE(fluid);
                    EXPECT_FLOAT_EQ(fluid->pressure.real(), static_cast<float>((pt + 0.1 * p + 0.01 * h) * rho_g));
                    // The velocity factor g / (L w) falls with the frequency and with the length,
                    // while the pressure above scales with rho g alone.
                    const double fv = double(static_cast<float>(9.81 / (lw * w)));
                    for (std::int32_t c = 1; c <= 3; ++c) {
                        const std::complex<float> v = fluid->velocity[static_cast<std::size_t>(c - 1)];
                        // The expected velocity is i times the number (c + 0.01 pt) + i (0.1 p +
                        // 0.01 h): multiplying by i moves the imaginary part to the real one with
                        // its sign turned. Taking the parts straight across would fail both
                        // checks.
                        EXPECT_FLOAT_EQ(v.real(), static_cast<float>(-(0.1 * p + 0.01 * h) * fv));
                        EXPECT_FLOAT_EQ(v.imag(), static_cast<float>((c + 0.01 * pt) * fv));
                    }
                }
            }
            // The matrices of the frequency under its first reference; damping times w.
            const auto mass = layouts::matrix(2 * p - 1), damp = layouts::matrix(2 * p);
            // The matrices lie in pairs, mass at 2p - 1 and damping at 2p. Both belong to a
            // frequency and not to a heading, so they are tied to the first reference of the
            // period: reference 3 for period 2.
            ASSERT_TRUE(mass && damp);
            EXPECT_EQ(mass->reference, 2 * p - 1);
            // The power of the length depends on the block of the matrix: L^4 for the coupling of
            // translation and rotation, L^5 for rotation with rotation. For period 1 and length 1,
            // term (1,4) is 101.04 * 1025 = 103566; with length 2 the factor is 1025 * 16 = 16400.
            const double fa = 1025 * lw * lw * lw * lw;  // translation-rotation
            EXPECT_FLOAT_EQ(mass->at(1, 4), static_cast<float>((100 * p + 1 + 0.04) * fa));
            EXPECT_FLOAT_EQ(damp->at(6, 5),
                            static_cast<float>((10 * p + 0.6 + 0.005) * double(static_cast<float>(1025 * w * lw * lw * lw * lw * lw))));
            const auto hdrift = layouts::horizontal_drift(2 * p - 1);
            ASSERT_TRUE(hdrift);
            // Index 2 is the moment, hence L^2: period 1 has 61.1 in the file.
            EXPECT_FLOAT_EQ((*hdrift)[2], static_cast<float>((60 + p + 0.1) * rho_g * lw * lw));
        }
        // The coordinates are the same for both lengths, so a transfer that multiplied them by the
        // WAMIT length would fail in the second pass.
        for (std::int32_t pt = 1; pt <= 3; ++pt)
            EXPECT_EQ(*layouts::field_point(pt), (std::array<float, 3>{float(pt), -float(pt), -0.5f * pt}));
        // The settings keep the geometry file's values.
        EXPECT_EQ(setting("GRAVITY"), 9.81f);
        EXPECT_EQ(char_length(), static_cast<float>(ulen));
        // The next pass expects the scratch file under number 2 again, which needs this one
        // closed.
        response::close_result_file(file_);
        expect_nothing_open();
    }
}

// Gravity 9 and length 4 differ from the built-in 9.81 and 1, so the test can tell the settings
// from the defaults of the code. The length 4 reaches the body record only; the files are still
// scaled with length 1.
TEST_F(WamitTransfer, WithoutAGeometryFileTheDefaultsScale) {
    HXCHRC("GRAVITY", 9.0f);
    const float lengths[1] = {4.0f};
    std::int32_t st = 0;
    HXPURA("CHAR LENGTH", 1, lengths, 1, st);
    copy({"barge.3"});
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(shown_line("Default values for gravity and characteristic length used."));
    EXPECT_TRUE(shown_line("Gravity:                   9.00"));
    EXPECT_TRUE(shown_line("Characteristic length:     4.00"));
    EXPECT_TRUE(shown_line("WAMIT reference length:     1.00"));
    EXPECT_EQ(layouts::first_in_sequence("WGLOBDEF"), (std::vector<float>{5, 9.0f, 1025, 0, 0}));
    // Index 4 of the force is a moment, which would scale with L^3. The expected value is 5.11 *
    // 1025 * 9 = 47139.75; using the characteristic length 4 for the scaling would give 64 times
    // as much.
    EXPECT_EQ(layouts::words("WBODY", {1})[2], 4.0f);
    // The WAMIT length is 1: the forces are rho g A times the file's values.
    EXPECT_FLOAT_EQ(layouts::first_order("W1EXFORC", 1, 1)->value[4].real(),
                    static_cast<float>((5 + 0.1 + 0.01) * 1025 * 9.0));
    EXPECT_EQ(setting("GRAVITY"), 9.0f);
    EXPECT_EQ(char_length(), 4.0f);
}

TEST_F(WamitTransfer, AGeometryFileWithoutTwoPositiveNumbersOnItsSecondLineIsRefused) {
    // The cases are a single number, a word in place of a number, a zero length, a negative
    // gravity, no second line at all, and an infinite value. The results file is present each
    // time, so the geometry file alone can cause the refusal.
    for (const std::string second : {"2.0", "two 9.81", "0.0 9.81", "2.0 -9.81", "", "2.0 inf"}) {
        SCOPED_TRACE(second);
        shown_.clear();
        copy({"barge.3"});
        write("barge.GDF", second.empty() ? std::string("title only\n") : "title\n" + second + "\n");
        EXPECT_EQ(run(), -1);
        EXPECT_TRUE(shown_line("The WAMIT geometry file"));
        EXPECT_TRUE(shown_line("barge.GDF"));
        EXPECT_TRUE(shown_line("the WAMIT files are not transferred."));
        // Both settings must still hold their starting values: "2.0 -9.81" has a good length, yet
        // it must not be stored when its partner is refused.
        EXPECT_EQ(setting("GRAVITY"), 9.81f);
        EXPECT_EQ(char_length(), 1.0f);
        expect_nothing_open();
    }
}

TEST_F(WamitTransfer, TheFirstOrderFileIsTheDiffractionElseTheHaskindElseTheMotionFile) {
    struct Case {
        std::vector<std::string> files;
        std::int32_t status;
        float force;  // the surge force of reference 1; 0 when none
        std::int32_t motions;
    };
    // Each case drops the file that won the case before. The forces tell the sources apart: 1.11
    // (1 + 0.1 + 0.01) comes from ".3" and 51 from ".2", each times rho g. With ".4" alone there
    // are motions but no force record.
    const Case cases[] = {
        {{"barge.3", "barge.2", "barge.4"}, 0, static_cast<float>(1.11 * 10055.25), 4},
        {{"barge.2", "barge.4"}, 0, static_cast<float>(51 * 10055.25), 4},
        {{"barge.4"}, 0, 0.0f, 4},
        {{}, -1, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files.size());
        // Files left by the case before would otherwise be found first. Removing a file that does
        // not exist is no error.
        for (const char* e : {".3", ".2", ".4"}) std::filesystem::remove(path(std::string("barge") + e));
        for (const std::string& f : c.files) copy({f});
        shown_.clear();
        ASSERT_EQ(run(), c.status);
        if (c.status != 0) {
            EXPECT_TRUE(shown_line("Error locating WAMIT results file:"));
            // The message names the last extension tried.
            EXPECT_TRUE(shown_line("barge.4"));
            EXPECT_TRUE(shown_line("Transfer of data requires that FORCES or MOTIONS exist"));
            expect_nothing_open();
            continue;
        }
        const auto force = layouts::first_order("W1EXFORC", 1, 1);
        EXPECT_EQ(force.has_value(), c.force != 0.0f);
        if (force) {
            EXPECT_FLOAT_EQ(force->value[0].real(), c.force);
        }
        EXPECT_EQ(layouts::count("W1MOTION"), c.motions);
        // The references number four whichever file they are made from, the motion file included.
        EXPECT_EQ(layouts::count("WDRESREF"), 4);
        response::close_result_file(file_);
        expect_nothing_open();
    }
}

TEST_F(WamitTransfer, AFailingStatusAtAnyStepAbortsAndClosesEverything) {
    copy({"barge.3", "barge.4"});
    // The numbers are the step numbers given in WamitSteps. Each step is tried with a positive and
    // a negative answer, since a check for one sign only would let the other pass.
    for (const std::int32_t failing : {5, 6, 7, 8, 9, 10}) {
        for (const std::int32_t answer : {7301, -7315}) {
            SCOPED_TRACE(std::to_string(failing) + " " + std::to_string(answer));
            response::WamitSteps steps = response::library_wamit_steps();
            const response::WamitSteps real = response::library_wamit_steps();
            // The library's step runs first and its status is replaced afterwards, so the abort
            // has to clean up after work that was really done.
            if (failing == 5) steps.select = [&](std::int32_t f, std::int32_t& s) { real.select(f, s), s = answer; };
            if (failing == 6) steps.declare = [&](std::int32_t& s) { real.declare(s), s = answer; };
            // Steps 7 and 10 share one function and are told apart by the card. "WBODCON" is the
            // third of four header records, so that failure falls in the middle of the header.
            if (failing == 7 || failing == 10)
                steps.write = [&, failing](std::string_view card, std::span<const float> w, std::int32_t& s) {
                    real.write(card, w, s);
                    if ((failing == 7 && card == "WBODCON") || (failing == 10 && card == "IEND")) s = answer;
                };
            if (failing == 8)
                steps.references = [&](std::int32_t u, float d, float f, std::int32_t c, std::int32_t& n,
                                       std::span<response::ResultReference> r, std::int32_t& s) {
                    real.references(u, d, f, c, n, r, s);
                    s = answer > 0 ? 1 : -1;
                };
            if (failing == 9)
                steps.transfer = [&](const hydro::TransferFiles& in, hydro::TransferCounts& c, std::int32_t& s) {
                    real.transfer(in, c, s);
                    s = answer > 0 ? 1 : -10;
                };
            shown_.clear();
            // The caller gets -1 whatever number the step answered.
            EXPECT_EQ(run(steps), -1);
            EXPECT_TRUE(shown_line("Error detected when transferring"));
            EXPECT_TRUE(shown_line("data from WAMIT files."));
            EXPECT_TRUE(shown_line("The operation has been aborted."));
            expect_nothing_open();
        }
    }
    // The library's own steps succeed on the same files, and a second transfer in
    // the same session finds the units and the file number free again.
    for (int k = 0; k < 2; ++k) {
        // A unit or file number left behind by one of the twelve aborts, or by the first of these
        // two transfers, would show here as a refusal or another number.
        ASSERT_EQ(run(), 0);
        EXPECT_EQ(file_, kScratch);
        response::close_result_file(file_);
        expect_nothing_open();
    }
}

TEST_F(WamitTransfer, SeveralBodiesAreReportedAndBody1IsKept) {
    // This is stored as "barge.4", so the motion file is also the source of the references. More
    // than one body is a warning and not a failure: the status stays 0 and a single body condition
    // is written.
    copy({"twobody.4"});
    ASSERT_EQ(run(), 0);
    EXPECT_TRUE(shown_line("* The WAMIT results hold 2 bodies; only body 1 is read."));
    EXPECT_TRUE(shown_line("converted. Mode number   7 is skipped"));
    EXPECT_EQ(layouts::count("WBODCON"), 1);
    EXPECT_EQ(layouts::count("W1MOTION"), 8);
}

TEST_F(WamitTransfer, AUnitInUseRefusesTheTransfer) {
    copy({"barge.3"});
    platform::OpenSpec spec;
    spec.name = path("other.txt");
    spec.status = platform::FileStatus::kUnknown;
    // Unit 37 is not the one the first files are read on, so the test shows that all units are
    // checked at the start and not only when they are needed.
    ASSERT_EQ(platform::open_unit(37, spec), 0);
    EXPECT_EQ(run(), -1);
    EXPECT_TRUE(shown_line("Unit 37 that the WAMIT files are read on is in use:"));
    EXPECT_EQ(store_.open_files.count(kScratch), 0u);
    // The unit belongs to the test; the transfer must leave it open, and the next test needs it
    // free.
    platform::close_unit(37);
}

}  // namespace
