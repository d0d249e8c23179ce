// fatigue/startup/tests/external_loads_session_test.cpp
//
// Sessions of the long-term distributions of external loads on a transferred plate
// whose static cases name three external loads (slots 1-6, 1-3 and 1-2; the last is
// not an external load since it lacks slot 3). The built-in menus keep CREATE and
// ASSIGN LONG-TERM-DISTRIBUTION out of reach, so the sessions read a menu file that
// offers them: the built-in text with those two items made reachable. Checked: the
// external loads and fatigue loads the lists offer, the records that CREATE and
// ASSIGN store, the "ELOASS" print against its expected file (before and after
// assignments, on a model opened again without a transfer, and on a model without
// external loads), and the journal replayed to the same records.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fatigue/commands/long_term_distributions.hpp"
#include "menu_file_session.hpp"
#include "storage/variables/named_variables.hpp"

namespace {

using model_session::Database;
using model_session::has;
using model_session::expect_print;
using model_session::pages;
using model_session::run_in;

interface::ModelOptions plate() {
    interface::ModelOptions o;
    o.nx = 2;
    o.ny = 2;
    o.directions = 2;
    o.frequencies = 2;
    o.external_loads = {6, 3, 2};
    return o;
}

// The external numbers of the generated loads: that of the first case of each.
constexpr std::int32_t kFirstLoad = 105, kSecondLoad = 111;

const std::filesystem::path& files() {
    static const std::filesystem::path f = model_session::folder("external_load_files");
    return f;
}

// What the stress-block tables hold, as text.
struct Tables {
    std::vector<std::string> distributions;  // name type shape-or-points
    std::vector<std::string> fatigue_loads;  // name factor distribution-name
    std::vector<std::string> assignments;    // load number cycles slot addresses by name
    bool operator==(const Tables&) const = default;
};

// The number of values in a dynamic array field of a record.
std::int32_t array_length(std::string_view name, std::int32_t record) {
    std::int32_t t = 0, f = 0, k = 0, st = 0, allocated = 0, used = 0, sa = 0, su = 0;
    RQFNAM(name, t, f, k, st);
    DEVLKP(t, record, f, allocated, used, sa, su);
    return used;
}

Tables tables(const std::filesystem::path& file) {
    Database db(file);
    db.open(2);
    Tables t;
    std::map<std::int32_t, std::string> ltd_names, flo_names;
    for (std::int32_t r : db.records("LTD.NAM")) {
        const std::string name = db.text("LTD.NAM", r, 15), type = db.text("LTD.TYP", r, 15);
        ltd_names[r] = name;
        std::ostringstream s;
        s << name << ' ' << type << ' ';
        if (type == "Weibull") s << db.real("LTD.WBH", r);
        else s << array_length("LTD.HCY", r) << ' ' << array_length("LTD.HHV", r);
        t.distributions.push_back(s.str());
    }
    for (std::int32_t r : db.records("FLO.NAM")) {
        std::ostringstream s;
        s << db.text("FLO.NAM", r, 15) << ' ' << db.real("FLO.ACF", r) << ' ' << ltd_names[db.integer("FLO.LTD", r)];
        flo_names[r] = s.str();
        t.fatigue_loads.push_back(s.str());
    }
    for (std::int32_t r : db.records("LC_SBM.NUM")) {
        std::ostringstream s;
        s << db.integer("LC_SBM.NUM", r) << ' ' << db.real("LC_SBM.LN0", r);
        for (std::int32_t a : db.integers("LC_SBM.FLO", r, 6)) s << " [" << (a > 0 ? flo_names[a] : "-") << ']';
        t.assignments.push_back(s.str());
    }
    return t;
}

std::string histogram(std::size_t points) {
    std::ostringstream s;
    s << "( ";
    // Five points a line: a command continues over lines inside its parentheses.
    for (std::size_t k = 1; k <= points; ++k) s << 0.05 * k << ' ' << 200 - k << (k % 5 == 0 ? "\n" : " ");
    s << ")";
    return s.str();
}

const std::string kOpen = model_session::kOpenAndTransfer;
const std::string kPrintFile = "SET PRINT FILE 60 24 './' 'ELOASS' LANDSCAPE\n";
const std::string kDistributions =
    "CREATE LONG-TERM-DISTRIBUTION W1 'weibull' WEIBULL 0.9\n"
    "CREATE LONG-TERM-DISTRIBUTION H200 'two hundred points' HISTOGRAM " +
    histogram(200) + "\n";
const std::string kAssignments =
    "ASSIGN LONG-TERM-DISTRIBUTION 105 A_Y W1 7.5\n"
    "ASSIGN LONG-TERM-DISTRIBUTION 105 A_Y H200 6.5\n"
    "ASSIGN LONG-TERM-DISTRIBUTION 105 A_MBZ W1 5.25\n";

class ExternalLoadsSession : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        model_session::write_results_file(files(), "plate", plate());
        interface::ModelOptions none = plate();
        none.external_loads.clear();
        model_session::write_results_file(files(), "plain", none);
    }
    void SetUp() override {
        folder_ = model_session::folder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        copy_to(folder_);
    }
    void copy_to(const std::filesystem::path& folder, const char* name = "plate") const {
        std::filesystem::copy_file(files() / (std::string(name) + ".BXN"), folder / "plate.BXN",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::path folder_;
};

TEST_F(ExternalLoadsSession, TheTransferNamesTheLoadsWithTheFirstThreeSlots) {
    std::vector<fatigue_commands::ExternalLoad> loads;
    const auto s = run_in(folder_, "NEW", kOpen + "FILE EXIT\n", [&] { loads = fatigue_commands::external_loads(); });
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].number, kFirstLoad);
    EXPECT_EQ(loads[1].number, kSecondLoad);
    // Reference values 10 x load + slot; the result cases in file order.
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_TRUE(loads[0].present[k]) << k;
        EXPECT_EQ(loads[0].reference[k], 11.0f + static_cast<float>(k)) << k;
        EXPECT_EQ(loads[0].load_case[k], 5 + static_cast<std::int32_t>(k)) << k;
        EXPECT_EQ(loads[1].present[k], k < 3) << k;
        if (k < 3) {
            EXPECT_EQ(loads[1].reference[k], 21.0f + static_cast<float>(k)) << k;
        }
    }
}

TEST_F(ExternalLoadsSession, DistributionsAndAssignmentsAreStored) {
    const auto s = run_in(folder_, "NEW", kOpen + kDistributions +
                                              "CREATE LONG-TERM-DISTRIBUTION W1 'again' WEIBULL 1.1\n" + kAssignments +
                                              "FILE EXIT\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    const Tables t = tables(folder_ / "PLATE.MOD");
    // A name created twice is one record with the newer values.
    EXPECT_EQ(t.distributions, (std::vector<std::string>{"W1 Weibull 1.1", "H200 Histogram 200 200"}));
    // Every assignment a new fatigue-load record; the slot holds the newer one.
    EXPECT_EQ(t.fatigue_loads, (std::vector<std::string>{"A_Y 12 W1", "A_Y 12 H200", "A_MBZ 16 W1"}));
    EXPECT_EQ(t.assignments, (std::vector<std::string>{"105 5.25 [-] [A_Y 12 H200] [-] [-] [-] [A_MBZ 16 W1]"}));
}

TEST_F(ExternalLoadsSession, TheDialogOffersTheDefaultNumberOfCycles) {
    // The number of cycles taken as the dialog offers it ("WEIBULL NUM CYCLE").
    const auto s =
        run_in(folder_, "NEW", kOpen + kDistributions + "ASSIGN LONG-TERM-DISTRIBUTION 105 A_Z W1 :\nFILE EXIT\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    const Tables t = tables(folder_ / "PLATE.MOD");
    EXPECT_EQ(t.assignments, (std::vector<std::string>{"105 8 [-] [-] [A_Z 13 W1] [-] [-] [-]"}));
}

// The default ":" of the external load takes the first load of the list and, as a
// value typed there does, fills the list of its fatigue loads.
TEST_F(ExternalLoadsSession, TheDefaultExternalLoadFillsItsFatigueLoads) {
    const auto s = run_in(folder_, "NEW", kOpen + kDistributions + "ASSIGN LONG-TERM-DISTRIBUTION : A_Y W1 7.5\nFILE EXIT\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    const Tables t = tables(folder_ / "PLATE.MOD");
    EXPECT_EQ(t.assignments, (std::vector<std::string>{"105 7.5 [-] [A_Y 12 W1] [-] [-] [-] [-]"}));
    // The journal names the load taken and replays to the same records.
    EXPECT_NE(s.journal.find("ASSIGN LONG-TERM-DISTRIBUTION 105 A_Y"), std::string::npos) << s.journal;
    const auto again = model_session::folder("replay_of_default_external_load");
    copy_to(again);
    const auto replay = run_in(again, "NEW", s.journal + "FILE EXIT\n");
    EXPECT_EQ(replay.exit_status, 0) << replay.output;
    EXPECT_EQ(tables(again / "PLATE.MOD"), t);
}

TEST_F(ExternalLoadsSession, RefusedAssignmentsStoreNothing) {
    const auto s = run_in(folder_, "NEW", kOpen + kDistributions +
                                              "ASSIGN LONG-TERM-DISTRIBUTION 105 A_Y NOSUCH 7.5\n"
                                              "FILE EXIT\n");
    SCOPED_TRACE(s.output);
    const Tables t = tables(folder_ / "PLATE.MOD");
    EXPECT_TRUE(t.fatigue_loads.empty());
    EXPECT_TRUE(t.assignments.empty());
    EXPECT_EQ(s.journal.find("ASSIGN LONG-TERM-DISTRIBUTION"), std::string::npos) << s.journal;
}

TEST_F(ExternalLoadsSession, PrintBeforeAndAfterAssignments) {
    const auto s = run_in(folder_, "NEW", kOpen + kPrintFile + kDistributions +
                                              "ASSIGN LONG-TERM-PRINT\n" + kAssignments +
                                              "ASSIGN LONG-TERM-PRINT\n"
                                              "FILE EXIT\n");
    SCOPED_TRACE(s.output);
    EXPECT_EQ(s.exit_status, 0);
    expect_print(folder_ / "ELOASS.LIS", "external_loads_print.lis");
}

TEST_F(ExternalLoadsSession, AModelOpenedAgainListsNoStoredAssignments) {
    const auto first = run_in(folder_, "NEW", kOpen + kDistributions + kAssignments + "FILE EXIT\n");
    ASSERT_EQ(first.exit_status, 0) << first.output;
    const auto s = run_in(folder_, "OLD", kPrintFile + "ASSIGN LONG-TERM-PRINT\nFILE EXIT\n");
    SCOPED_TRACE(s.output);
    const auto got = pages(folder_ / "ELOASS.LIS");
    bool told = false;
    for (const auto& l : got)
        told = told || has(l, "* External loads are known only after FILE TRANSFER in this session; stored "
                              "assignments are not listed.");
    EXPECT_TRUE(told);
}

TEST_F(ExternalLoadsSession, AModelWithoutExternalLoadsHasNoAssignments) {
    copy_to(folder_, "plain");
    const auto s = run_in(folder_, "NEW", kOpen + kPrintFile + "ASSIGN LONG-TERM-PRINT\nFILE EXIT\n");
    SCOPED_TRACE(s.output);
    const auto got = pages(folder_ / "ELOASS.LIS");
    bool told = false;
    for (const auto& l : got) told = told || has(l, "* No assignments has been made.");
    EXPECT_TRUE(told);
}

TEST_F(ExternalLoadsSession, JournalReplaysToTheSameRecords) {
    const auto first = run_in(folder_, "NEW", kOpen + kDistributions + kAssignments + "FILE EXIT\n");
    ASSERT_EQ(first.exit_status, 0) << first.output;
    const auto again = model_session::folder("replay_of_external_loads");
    copy_to(again);
    const auto replay = run_in(again, "NEW", first.journal + "FILE EXIT\n");
    SCOPED_TRACE(replay.output);
    EXPECT_EQ(replay.exit_status, 0);
    const Tables a = tables(folder_ / "PLATE.MOD"), b = tables(again / "PLATE.MOD");
    EXPECT_FALSE(a.assignments.empty());
    EXPECT_EQ(a, b);
}

}  // namespace
