// fatigue/startup/tests/long_term_session_test.cpp
//
// CREATE and CHANGE of long-term responses and long-term fatigue in line-mode
// sessions with the shipped menu file, on a data set made by FILE READ of a
// generated result file with a scatter diagram: the results stored per direction
// and for all directions, the temporary wave spectra removed after a long-term
// response and kept by a long-term fatigue, the journal replaying the same results
// on a fresh model, a reopened model changing its results, and refusals that leave
// the model and the journal as they were; the long-term responses over a parametric
// (Nordenstroem) model, which long-term fatigue and workability refuse, replayed and
// changed on the reopened model.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "interface/hydro_generator.hpp"
#include "model_session_support.hpp"
#include "plate_session_fixture.hpp"
#include "response/stores/result_stores.hpp"

namespace {

using model_session::has;
using model_session::Session;

constexpr double kPi = 3.14159265358979;

// One body in head, beam and following seas with a three-cell scatter diagram and
// texts; the ship's heave and pitch from the generator's single-degree-of-freedom motions.
interface::HydroOptions ship() {
    interface::HydroOptions o;
    o.headings = {0.0, kPi / 2, kPi};
    o.frequencies = {0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0, 1.2};
    o.length = 100.0;
    interface::HydroBody b;
    b.number = 1;
    b.name = "Ship";
    b.description = "The ship of the long-term sessions";
    b.speeds = {0.0f};
    b.length = 100.0;
    o.bodies = {b};
    // A file with texts, as the analysis programs write them.
    o.texts = {"Generated for the long-term sessions", "", "after an empty line"};
    o.scatters = {{"", "", interface::first_order_reference(o, 2, 1), true,
                   {{1.5f, 5.5f, 2}, {2.5f, 6.5f, 3}, {3.5f, 7.5f, 5}}, 3, 0}};
    return o;
}

// The data set, its directions and their probabilities and statistics.
const std::string kSetUp =
    "RESPONSE FILE READ './' 'ship' BXF-FORMATTED\n"
    "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.25\n"
    "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.25\n"
    "ASSIGN WAVE-DIRECTION-PROBABILITY 180 0.5\n"
    "ASSIGN WAVE-STATISTICS 0 SCAT1\n"
    "ASSIGN WAVE-STATISTICS 90 SCAT1\n"
    "ASSIGN WAVE-STATISTICS 180 SCAT1\n";
const std::string kResponse = "RESPONSE CREATE LONG-TERM-RESPONSE RESPONSE-VARIABLE ('HEAVE') (0 90 180)\n";
const std::string kNoFit = "RESPONSE CREATE LONG-TERM-RESPONSE NO-WEIBULL-FIT ('PITCH') (0 90 180)\n";
const std::string kFatigue = "RESPONSE CREATE LONG-TERM-FATIGUE ('HEAVE') (0 90 180) 'ZRVC-I'\n";

// What a session stored: the long-term records of HEAVE and PITCH per direction (361
// for all directions), the fatigue totals of HEAVE and the temporary spectra of
// directory 1.
struct Stored {
    std::vector<std::vector<float>> heave, pitch;
    std::vector<float> fatigue;
    std::int32_t temporary = 0;
    bool operator==(const Stored&) const = default;
};

class LongTermSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(interface::write_hydro_bxf(ship(), (files() / "ship.BXF").string()), 0);
    }
    static const std::filesystem::path& files() {
        static const std::filesystem::path p = lmtest::fresh_folder("long_term_suite");
        return p;
    }
    void SetUp() override {
        folder_ = model_session::folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::copy_file(files() / "ship.BXF", folder_ / "ship.BXF");
        std::filesystem::copy_file(TARVIK_MENU_FILE, folder_ / "tarvik.mnu");
    }
    void TearDown() override { lmtest::terminal_session() = true; }
    Session run(const std::string& commands, const std::string& status = "NEW") {
        return model_session::run(folder_, "LTR", status, commands + "FILE EXIT\n", {}, {"/MENUFILE=tarvik.mnu"});
    }
    Stored stored() {
        model_session::Database db(folder_ / "LTR.MOD");
        Stored s;
        for (const std::int32_t f : db.records("FUN.NAM"))
            if (db.text("FUN.NAM", f, 8).starts_with("L_") || db.text("FUN.NAM", f, 8).starts_with("H_")) ++s.temporary;
        db.open(2);
        db.enter(2);
        for (const auto& [name, into] : {std::pair{"HEAVE", &s.heave}, {"PITCH", &s.pitch}})
            for (const float d : {0.0f, 90.0f, 180.0f, 361.0f}) {
                std::vector<float> axis(20), values(20), par(12);
                std::int32_t nprob = 20, npar = 12, st = 0;
                RSLTDF(name, d, 0.0f, nprob, axis, values, npar, par, st);
                if (st != 0) continue;
                values.resize(static_cast<std::size_t>(nprob));
                values.insert(values.begin(), d);
                values.insert(values.end(), par.begin(), par.begin() + npar);
                into->push_back(values);
            }
        std::string text(72, ' '), sn(16, ' ');
        std::vector<float> tdm(10);
        std::int32_t n = 10, st = 0;
        RSFACA("GET", "HEAVE", text, sn, n, tdm, st);
        if (st == 0) s.fatigue.assign(tdm.begin(), tdm.begin() + n);
        return s;
    }
    // What the journal stores when it is the command file of a fresh model.
    Stored replayed(const std::string& journal) {
        lmtest::write_file(folder_ / "replay.jnl", journal);
        std::filesystem::remove(folder_ / "LTR.MOD");
        std::filesystem::remove(folder_ / "LTR.JNL");
        const Session replay = run("@replay.jnl\n");
        EXPECT_EQ(replay.exit_status, 0) << replay.output;
        return stored();
    }
    std::filesystem::path folder_;
};

TEST_F(LongTermSession, AnalysesFromTheMenuFileAndTheirJournalReplayed) {
    const Session s = run(kSetUp + kResponse + kNoFit);
    ASSERT_EQ(s.exit_status, 0) << s.output;
    EXPECT_TRUE(has(s.output, "Establishing environmental data for  3 wave directions"));
    const Stored responses = stored();
    // Three directions and all directions together, with and without the fit.
    ASSERT_EQ(responses.heave.size(), 4u);
    ASSERT_EQ(responses.pitch.size(), 4u);
    for (const auto& r : responses.heave) EXPECT_GT(r[3], r[1]) << r[0];  // 10^-6 above 10^-2
    // The temporary spectra went with the analyses.
    EXPECT_EQ(responses.temporary, 0);
    // A long-term fatigue keeps them for the graphs of its result.
    const Session f = run(kFatigue, "OLD");
    ASSERT_EQ(f.exit_status, 0) << f.output;
    const Stored all = stored();
    EXPECT_EQ(all.heave, responses.heave);
    ASSERT_EQ(all.fatigue.size(), 1u);
    EXPECT_GT(all.fatigue[0], 0.0f);
    EXPECT_EQ(all.temporary, 9);  // three pairs in each of the three directions
    // The journals of both sessions as the command file of a fresh model.
    ASSERT_TRUE(has(f.journal, "LONG-TERM-FATIGUE"));
    ASSERT_TRUE(has(f.journal, "NO-WEIBULL-FIT"));
    EXPECT_EQ(replayed(f.journal), all);
}

TEST_F(LongTermSession, AReopenedModelChangesItsResultsAndRefusalsChangeNothing) {
    ASSERT_EQ(run(kSetUp + kResponse + kFatigue).exit_status, 0);
    const Stored before = stored();
    ASSERT_EQ(before.heave.size(), 4u);
    lmtest::terminal_session() = false;
    struct Case {
        std::string command, message;
    } cases[] = {
        {kResponse, "Long term response already exist for HEAVE"},
        {kFatigue, "Long term fatigue already exist for HEAVE"},
        {"RESPONSE CHANGE LONG-TERM-RESPONSE NO-WEIBULL-FIT ('PITCH') (0 90)\n",
         "Long term response does not exist for PITCH"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Session s = run(c.command, "OLD");
        EXPECT_TRUE(has(s.output, c.message)) << s.output;
        EXPECT_FALSE(has(s.journal, c.command.substr(0, c.command.size() - 1))) << s.journal;
        EXPECT_EQ(stored(), before);
    }
    lmtest::terminal_session() = true;
    // A change recomputes the response over the directions given: two of them, whose
    // probabilities no longer sum to 1, so there is no all-directions record; the
    // fatigue stays, and the run removes the temporary spectra of its two directions
    // (those of the third, kept by the fatigue, stay).
    const Session s = run("RESPONSE CHANGE LONG-TERM-RESPONSE RESPONSE-VARIABLE ('HEAVE') (0 90)\n", "OLD");
    ASSERT_EQ(s.exit_status, 0) << s.output;
    EXPECT_TRUE(has(s.output, "Sum of wave direction probabilities is"));
    const Stored after = stored();
    ASSERT_EQ(after.heave.size(), 2u);
    EXPECT_EQ(after.heave[0], before.heave[0]);
    EXPECT_EQ(after.heave[1], before.heave[1]);
    EXPECT_EQ(after.fatigue, before.fatigue);
    EXPECT_EQ(after.temporary, 3);
}

TEST_F(LongTermSession, NordenstroemModelsGiveLongTermResponsesOnly) {
    // Two weather data rows, 3 Tz classes over 3 standard deviations of a normal
    // scatter, 11 Hs classes up to 21 m, in every direction.
    const std::string set_up =
        "RESPONSE FILE READ './' 'ship' BXF-FORMATTED\n"
        "CREATE WAVE-STATISTICS NORD 'Nordenstroem model' NORDENSTROM ( ONLY 5 0.4 1 0.5 1.5 7 0.6 2 0.5 1.6 ) "
        "3 3 NORMAL 2.83 0.44 0.12 11 21 1.68 0.75 0.143\n"
        "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.25\n"
        "ASSIGN WAVE-DIRECTION-PROBABILITY 90 0.25\n"
        "ASSIGN WAVE-DIRECTION-PROBABILITY 180 0.5\n"
        "ASSIGN WAVE-STATISTICS 0 NORD\n"
        "ASSIGN WAVE-STATISTICS 90 NORD\n"
        "ASSIGN WAVE-STATISTICS 180 NORD\n";
    const Session s = run(set_up + kResponse + kNoFit);
    ASSERT_EQ(s.exit_status, 0) << s.output;
    EXPECT_FALSE(has(s.output, "is a Nordenstroems")) << s.output;
    EXPECT_FALSE(has(s.output, "Error in Tvgenv")) << s.output;
    const Stored responses = stored();
    ASSERT_EQ(responses.heave.size(), 4u);
    ASSERT_EQ(responses.pitch.size(), 4u);
    for (const auto& r : responses.heave) EXPECT_GT(r[3], r[1]) << r[0];
    EXPECT_EQ(responses.temporary, 0);
    // Long-term fatigue and workability refuse the model and change nothing.
    lmtest::terminal_session() = false;
    for (const std::string& command :
         {kFatigue, std::string("RESPONSE CREATE WORKABILITY-ANALYSIS 'W1' 'Heave' ('HEAVE' 12) (0 90 180)\n")}) {
        SCOPED_TRACE(command);
        const Session r = run(command, "OLD");
        EXPECT_TRUE(has(r.output, "Wave statistics with name NORD     is a Nordenstroems")) << r.output;
        EXPECT_TRUE(has(r.output, "model. It cannot be used in a workability analysis")) << r.output;
        EXPECT_FALSE(has(r.journal, command.substr(0, command.size() - 1))) << r.journal;
        EXPECT_EQ(stored(), responses);
    }
    lmtest::terminal_session() = true;
    // The reopened model computes the same responses again.
    const Session c = run("RESPONSE CHANGE LONG-TERM-RESPONSE RESPONSE-VARIABLE ('HEAVE') (0 90 180)\n", "OLD");
    ASSERT_EQ(c.exit_status, 0) << c.output;
    EXPECT_EQ(stored(), responses);
    // The journal as the command file of a fresh model.
    ASSERT_TRUE(has(c.journal, "NORDENSTROM"));
    EXPECT_EQ(replayed(c.journal), responses);
}

TEST_F(LongTermSession, AFileWithoutScatterDiagramTextsNamesItsDiagramAndSaysThatTheyAreMissing) {
    // The text read of the result file reports a missing pointer table at every trace
    // level; the diagram then takes the name SCAT and its number.
    const Session s = run(kSetUp);
    ASSERT_EQ(s.exit_status, 0) << s.output;
    EXPECT_TRUE(has(s.output, "     Pointer table does not exist, IDGR:TDSCATTE")) << s.output;
    EXPECT_TRUE(has(s.journal, "ASSIGN WAVE-STATISTICS 0.0 SCAT1")) << s.journal;
}

TEST_F(LongTermSession, SlammingInAPointLeavesNoInternalVariablesBehind) {
    const Session s = run(kSetUp + "RESPONSE CREATE SPECIFIC-POINT 'BOW' 'Bow bottom' 40 0 -2\n"
                                   "RESPONSE CREATE LONG-TERM-RESPONSE SLAMMING 'BOW' 1.0 0.15 (0 90 180)\n");
    ASSERT_EQ(s.exit_status, 0) << s.output;
    EXPECT_TRUE(has(s.output, "Creating long term slamming in station BOW"));
    model_session::Database db(folder_ / "LTR.MOD");
    db.open(2);
    db.enter(2);
    for (const std::int32_t r : db.records("TRC.NAM")) EXPECT_FALSE(db.text("TRC.NAM", r, 8).starts_with("SLAM__")) << r;
    std::string type(16, ' '), text(3 * 72, ' ');
    std::int32_t st = 0;
    RSLTCA("GET", "BOW", type, text, st);
    ASSERT_EQ(st, 0);
    EXPECT_EQ(type.substr(0, 8), "SLAMMING");
    EXPECT_EQ(text.substr(0, 47), "Long term slamming in: BOW       using long cre");
    for (const float d : {0.0f, 90.0f, 180.0f}) {
        std::vector<float> axis(20), values(20), par(12);
        std::int32_t nprob = 20, npar = 12;
        RSLTDF("BOW", d, 0.0f, nprob, axis, values, npar, par, st);
        ASSERT_EQ(st, 0) << d;
        ASSERT_EQ(npar, 9);
        // Slamming pressures: a three-parameter fit, normalised by 10000 g.
        EXPECT_FLOAT_EQ(par[8], 2.0f);
        EXPECT_NEAR(par[0], 10000.0f * 9.81f, 1.0f);
        ASSERT_GE(nprob, 2);
        EXPECT_GE(values[1], values[0]) << d;
    }
}

}  // namespace
