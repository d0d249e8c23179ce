// response/commands/tests/run_command_test.cpp
//
// PCRUNF, the RUN command of the equations of motion: the update, the direction list
// of the root whichever data set is current, the accept's choice of the frequencies
// (the specified ones only with "Specified Frequency"), no directions solving
// nothing, a failed solution answering 1 with its message, and an illegal action.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "response/commands/run_command.hpp"
#include "response/commands/tests/commands_fixture.hpp"
#include "response/database/data_set_lists.hpp"
#include "response/stores/result_stores.hpp"

namespace {

constexpr const char* kModes[] = {"SURGE", "SWAY", "HEAVE", "ROLL", "PITCH", "YAW"};

class RunCommand : public commands_test::CommandsTest {
protected:
    static std::int32_t call(std::string_view action) {
        std::int32_t st = -9;
        PCRUNF(action, st);
        return st;
    }
    static void diagonal(const std::string& kind, float w, float value) {
        std::array<float, 36> m{};
        for (std::size_t k = 0; k < 6; ++k) m[k + 6 * k] = value;
        std::string text(2 * 72, ' ');
        std::array<float, 8> par{};
        std::int32_t npar = 0, st = 0;
        RSMACA("PUT", "", kind, text, par, npar, st);
        ASSERT_EQ(st, 0);
        RSMADS("", kind, w, 6, 6, m, st);
        ASSERT_EQ(st, 0);
    }
    // A body of uncoupled degrees of freedom with its forces at 0.5 and 1.0 rad/s from
    // 0 degrees (forces of the given count) and its motion records.
    void body(std::int32_t forces = 6) {
        const std::vector<float> w = {0.5f, 1.0f};
        for (std::int32_t k = 0; k < forces; ++k)
            variable("FORCE" + std::to_string(k + 1), "EXCITATION-FORCE", 0.0f, 0.0f, w, {100.0f, 120.0f}, {0, 0});
        for (const char* m : kModes) {
            std::string type = "RIGID-MOTION", text = stores_test::lines3(m);
            type.resize(16, ' ');
            std::int32_t cpx = 1, st = 0;
            float depth = 0;
            RSTRCA("PUT", m, type, text, cpx, depth, st);
            ASSERT_EQ(st, 0);
        }
        diagonal(std::string(response::kBodyMass), 0.0f, 100.0f);
        diagonal(std::string(response::kRestoring), 0.0f, 60.0f);
        for (const float f : w) {
            diagonal(std::string(response::kAddedMass), f, 20.0f);
            diagonal(std::string(response::kPotentialDamping), f, 8.0f);
        }
    }
    // The frequencies of HEAVE from 0 degrees; empty when it has none.
    static std::vector<float> heave_frequencies() {
        std::vector<float> f(201), re(201), im(201);
        std::int32_t n = 0, st = 0;
        RSTRDF("HEAVE", 0.0f, 0.0f, n, f, re, im, st);
        f.resize(st == 0 ? static_cast<std::size_t>(n) : 0);
        return f;
    }
};

TEST_F(RunCommand, TheUpdateAndTheDirectionsOfTheRoot) {
    reals("WavDir", {45.0f});
    reals("Freq", {0.3f});
    ASSERT_EQ(call("Run+Equ+Upd"), 0);
    EXPECT_EQ(get_text("AltFrq", 30), "Specified Frequency");
    EXPECT_TRUE(get_reals("WavDir").empty());
    EXPECT_TRUE(get_reals("Freq").empty());
    go(1);
    std::array<char, 72> t{};
    std::array<char, 8> s{};
    float p = 0.5f;
    std::int32_t st = 0;
    for (const float d : {0.0f, 180.0f}) RSFWDA("PUT", d, t, p, s, st);
    go(2);
    ASSERT_EQ(call("Run+Equ+Dir+Fil"), 0);
    EXPECT_EQ(get_reals("WavDir"), (std::vector<float>{0, 180}));
    EXPECT_EQ(current(), 2);
}

// The accept: which frequencies are solved, by the alternative and the directions.
TEST_F(RunCommand, TheAcceptSolvesAtTheChosenFrequencies) {
    struct Case {
        const char* name;
        const char* alternative;
        std::vector<float> directions, freqs, solved;
        std::int32_t answer;
        const char* message;
    };
    const Case cases[] = {
        // The force frequencies, whatever "Freq" holds.
        {"force frequencies", "Force Frequencies", {0.0f}, {0.75f}, {0.5f, 1.0f}, 0, nullptr},
        {"specified", "Specified Frequency", {0.0f}, {0.75f}, {0.75f}, 0, nullptr},
        // A run that would solve nothing is refused, as every other command of the
        // part refuses an empty list: no directions, or no frequencies specified.
        {"no directions", "Force Frequencies", {}, {}, {}, 1, "No wave directions selected."},
        {"no frequencies", "Specified Frequency", {0.0f}, {}, {}, 1, "No frequencies selected."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        body();
        reals("WavDir", c.directions);
        text("AltFrq", c.alternative);
        reals("Freq", c.freqs);
        EXPECT_EQ(call("Run+Equ+Acc"), c.answer);
        if (c.message) {
            EXPECT_TRUE(shown_line(c.message));
        }
        EXPECT_EQ(heave_frequencies(), c.solved);
        EXPECT_EQ(current(), 2);
    }
}

TEST_F(RunCommand, AFailedSolutionAndAnIllegalActionAnswerOne) {
    body(5);
    reals("WavDir", {0.0f});
    text("AltFrq", "Force Frequencies");
    EXPECT_EQ(call("Run+Equ+Acc"), 1);
    EXPECT_TRUE(shown_line("Number of excitation forces is not 6"));
    EXPECT_TRUE(heave_frequencies().empty());
    shown_.clear();
    EXPECT_EQ(call("Run+Xyz+Acc"), 1);
    EXPECT_TRUE(shown_line("Callback to S/R PCRUNF is illegal"));
}

}  // namespace
