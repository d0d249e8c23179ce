// fatigue/startup/tests/response_define_delete_session_test.cpp
//
// DEFINE and DELETE of the response-statistics part in line-mode sessions with the
// shipped menu file, on a model made by FILE READ of a generated result file: the
// settings each DEFINE object stores and the objects each DELETE removes (response
// spectra from the top of their numbering, the others by name, specific points in
// the COMMON area); the journal of the session replayed on a new model giving the
// same model; refusals on the model opened again leaving it as it was and staying
// out of the journal; the rest of the spectra deleted in a later session.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "interface/hydro_generator.hpp"
#include "model_session_support.hpp"
#include "storage/settings/settings_access.hpp"

namespace {

using model_session::has;
using model_session::Session;

// One body, headings 0, 90 and 180 degrees, five frequencies.
interface::HydroOptions ship_options() {
    interface::HydroOptions o;
    o.bodies.front().name = "Ship";
    o.bodies.front().description = "The ship of the DEFINE and DELETE sessions";
    return o;
}

class ResponseDefineDelete : public ::testing::Test {
protected:
    void SetUp() override { folder_ = fresh("define_delete"); }
    static std::filesystem::path fresh(const std::string& name) {
        const auto folder = model_session::folder(name);
        EXPECT_EQ(interface::write_hydro_bxf(ship_options(), (folder / "ship.BXF").string()), 0);
        std::filesystem::copy_file(TARVIK_MENU_FILE, folder / "tarvik.mnu",
                                   std::filesystem::copy_options::overwrite_existing);
        return folder;
    }
    static Session run(const std::filesystem::path& folder, const std::string& commands, const std::string& status) {
        return model_session::run(folder, "HYD", status, commands + "FILE EXIT\n", {}, {"/MENUFILE=tarvik.mnu"});
    }
    // The commands of a journal without its comment lines.
    static std::string commands_of(const std::string& journal) {
        std::istringstream in(journal);
        std::string out;
        for (std::string l; std::getline(in, l);)
            if (!l.empty() && l[0] != '%') out += l + "\n";
        return out;
    }
    // What DEFINE and DELETE leave in the model: settings, and the names of the
    // variables, points and functions of the tables.
    static std::vector<std::string> state(const std::filesystem::path& folder) {
        model_session::Database db(folder / "HYD.MOD");
        std::vector<std::string> out;
        for (const char* key : {"GRAVITY", "WATER DENSITY", "TOLERANCE HS", "TOLERANCE TZ", "TOLERANCE FR",
                                "STRUCT ORIENT", "RVAR CONTOUR LOW", "RVAR CONTOUR HIGH", "RVAR CONTOUR STEP"}) {
            float v = 0;
            HXGERC(key, v);
            out.push_back(std::string(key) + " " + std::to_string(v));
        }
        for (const char* key : {"BODY ON PLOT", "ABSCISSA AXIS", "ORDINATE VALUES", "ORDINATE UNITS",
                                "SECOND ORDER FIXED", "SECOND ORDER SUMX", "SECOND ORDER DIFX"})
            out.push_back(std::string(key) + " " + std::to_string(db.setting(key)));
        for (const char* key : {"L_T_PROBABILITY", "SPEED_REDUCT", "MAX_RE_SPEC"}) {
            std::array<std::int32_t, 6> v{};
            std::int32_t n = 6, more = 0;
            HXGEIA(key, 6, 1, n, v, more);
            std::string row = key;
            for (std::int32_t k = 0; k < n; ++k) row += " " + std::to_string(v[static_cast<std::size_t>(k)]);
            out.push_back(row);
        }
        for (const char* key : {"RETURN PERIOD", "LOWER FREQ", "UPPER FREQ"}) {
            std::array<float, 6> v{};
            std::int32_t n = 6, more = 0;
            HXGERA(key, 6, 1, n, v, more);
            std::string row = key;
            for (std::int32_t k = 0; k < std::min(n, 2); ++k) row += " " + std::to_string(v[static_cast<std::size_t>(k)]);
            out.push_back(row);
        }
        for (const std::int32_t r : db.records("SPP.NAM")) out.push_back("1 SPP " + db.text("SPP.NAM", r, 8));
        for (const std::int32_t r : db.records("FUN.NAM")) out.push_back("1 FUN " + db.text("FUN.NAM", r, 8));
        db.open(2);
        db.enter(2);
        for (const std::int32_t r : db.records("TRC.NAM")) out.push_back("2 TRC " + db.text("TRC.NAM", r, 8));
        for (const std::int32_t r : db.records("FUN.NAM")) out.push_back("2 FUN " + db.text("FUN.NAM", r, 8));
        return out;
    }
    static bool holds(const std::vector<std::string>& rows, const std::string& row) {
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }
    std::filesystem::path folder_;
};

const std::string kFirstSession =
    "RESPONSE FILE READ './' 'ship' BXF-FORMATTED\n"
    "DEFINE CONSTANTS 9.80665 1025.5 0.05 0.2 0.002\n"
    "DEFINE FREQUENCY-RANGE 0.25 2.5\n"
    "RESPONSE DEFINE PROBABILITY-LEVELS (3 5 7)\n"
    "RESPONSE DEFINE RETURN-PERIODS (1 25)\n"
    "RESPONSE DEFINE SPEED-REDUCTION ON\n"
    "RESPONSE DEFINE STRUCTURE-ORIENTATION 30\n"
    "DEFINE PRESENTATION-OPTION ALL PERIOD REAL-IMAGINARY DEGREES SUM DIFFERENCE SECOND-DIRECTION -2 2 0.5\n"
    "RESPONSE CREATE RESPONSE-VARIABLE 'HEAVEV' 'Heave velocity' FIRST-DERIVATED 'HEAVE'\n"
    "RESPONSE CREATE RESPONSE-VARIABLE 'HEAVEA' 'Heave acceleration' SECOND-DERIVATED 'HEAVE'\n"
    "RESPONSE DELETE RESPONSE-VARIABLES ('HEAVEV')\n"
    "RESPONSE CREATE SPECIFIC-POINT 'P1' 'Bow point' 50 0 10\n"
    "RESPONSE CREATE SPECIFIC-POINT 'P2' 'Stern point' -50 0 10\n"
    "RESPONSE DELETE SPECIFIC-POINTS ('P1')\n"
    "RESPONSE CREATE WAVE-SPECTRUM 'PM1' 'Pierson Moskowitz' PIERSON-MOSKOWITZ SINGLE 4.0 8.0\n"
    "RESPONSE CREATE WAVE-SPECTRUM 'PM2' 'Pierson Moskowitz' PIERSON-MOSKOWITZ SINGLE 2.0 6.0\n"
    "RESPONSE CREATE RESPONSE-SPECTRUM ('HEAVE' 'PITCH') (0 90) ('PM1') NONE\n"
    "RESPONSE DELETE RESPONSE-SPECTRA (3 4)\n"
    "DELETE WAVE-SPECTRUM ('PM2')\n";

void expect_first_session(const std::vector<std::string>& s) {
    for (const char* row : {"GRAVITY 9.806650", "WATER DENSITY 1025.500000", "TOLERANCE HS 0.050000",
                            "TOLERANCE TZ 0.200000", "TOLERANCE FR 0.002000", "STRUCT ORIENT 30.000000",
                            "RVAR CONTOUR LOW -2.000000", "RVAR CONTOUR STEP 0.500000", "BODY ON PLOT 2",
                            "ABSCISSA AXIS 2", "ORDINATE VALUES 3", "ORDINATE UNITS 2", "SECOND ORDER FIXED 4",
                            "SECOND ORDER SUMX 3", "SECOND ORDER DIFX 2", "L_T_PROBABILITY 3 5 7 0 0 0",
                            "SPEED_REDUCT 1", "RETURN PERIOD 1.000000 25.000000", "LOWER FREQ 0.100000 0.250000",
                            "UPPER FREQ 1.000000 2.500000", "1 SPP P2", "1 FUN PM1", "2 TRC HEAVEA",
                            "2 FUN IRS    1", "2 FUN IRS    2"})
        EXPECT_TRUE(std::find(s.begin(), s.end(), row) != s.end()) << row;
    for (const char* row : {"1 SPP P1", "1 FUN PM2", "2 TRC HEAVEV", "2 FUN IRS    3", "2 FUN IRS    4"})
        EXPECT_TRUE(std::find(s.begin(), s.end(), row) == s.end()) << row;
    const auto max = std::find_if(s.begin(), s.end(), [](const std::string& r) { return r.starts_with("MAX_RE_SPEC"); });
    ASSERT_NE(max, s.end());
    EXPECT_TRUE(max->starts_with("MAX_RE_SPEC 0 2")) << *max;
}

TEST_F(ResponseDefineDelete, SessionStoresAndDeletesAndItsJournalReplays) {
    const Session s = run(folder_, kFirstSession, "NEW");
    ASSERT_EQ(s.exit_status, 0) << s.output;
    EXPECT_TRUE(has(s.output, "Deleted Response Variable: HEAVEV"));
    EXPECT_TRUE(has(s.output, "Deleted Specific Point: P1"));
    EXPECT_TRUE(has(s.output, "Deleted Response Spectrum:        4"));
    EXPECT_TRUE(has(s.journal, "RESPONSE DELETE RESPONSE-SPECTRA"));
    const auto first = state(folder_);
    expect_first_session(first);

    // The journal on a new model of the same file makes the same model.
    const auto again = fresh("define_delete_replay");
    const Session r = run(again, commands_of(s.journal), "NEW");
    ASSERT_EQ(r.exit_status, 0) << r.output;
    EXPECT_EQ(state(again), first);
}

TEST_F(ResponseDefineDelete, RefusalsOnTheReopenedModelChangeNothing) {
    ASSERT_EQ(run(folder_, kFirstSession, "NEW").exit_status, 0);
    const auto before = state(folder_);
    // Not from the top, a spectrum by a number that is not there, a lower frequency
    // above the upper one, a variable that is not there, and a delete with nothing
    // to list: each refused.
    const Session s = run(folder_,
                          "RESPONSE DELETE RESPONSE-SPECTRA (1)\n"
                          "DEFINE FREQUENCY-RANGE 3.0 2.0\n"
                          "RESPONSE DELETE WORKABILITY-ANALYSES ('W1')\n",
                          "OLD");
    EXPECT_TRUE(has(s.output, "Cannot perform this delete operation."));
    EXPECT_TRUE(has(s.output, "The frequency range is not changed."));
    EXPECT_TRUE(has(s.output, "No Workability Analysis exist, thus none can be deleted.")) << s.output;
    // The journal of this session, after the first session's.
    const std::string last = s.journal.substr(s.journal.rfind("%% Opened"));
    EXPECT_FALSE(has(last, "RESPONSE DELETE")) << last;
    EXPECT_FALSE(has(last, "DEFINE FREQUENCY-RANGE")) << last;
    EXPECT_EQ(state(folder_), before);

    // A later session deletes the rest from the top down: the counter goes to 0.
    const Session t = run(folder_,
                          "RESPONSE DELETE RESPONSE-SPECTRA (2)\n"
                          "RESPONSE DELETE RESPONSE-SPECTRA (1)\n",
                          "OLD");
    ASSERT_EQ(t.exit_status, 0) << t.output;
    const auto after = state(folder_);
    EXPECT_FALSE(holds(after, "2 FUN IRS    1"));
    EXPECT_FALSE(holds(after, "2 FUN IRS    2"));
    EXPECT_TRUE(holds(after, "2 TRC HEAVEA"));
    const auto max = std::find_if(after.begin(), after.end(), [](const std::string& r) { return r.starts_with("MAX_RE_SPEC"); });
    ASSERT_NE(max, after.end());
    EXPECT_TRUE(max->starts_with("MAX_RE_SPEC 0 0")) << *max;
}

}  // namespace
