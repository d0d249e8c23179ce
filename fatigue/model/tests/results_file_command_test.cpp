// fatigue/model/tests/results_file_command_test.cpp
//
// FILE OPEN and FILE TRANSFER called as the toolkit calls them, with the dialog
// values in the toolkit's buffer: the refusals that the built-in menus never let a
// line command reach (an unknown action, a transfer before an open, a formatted
// file, an undefined or a second superelement key), the listing and its list fill,
// a transfer and the refusals after it; the start dialog's and EXIT's answers to
// action texts they do not know; and the keys of the wave directions.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "fatigue/model/initiate.hpp"
#include "fatigue/model/model_transfer.hpp"
#include "fatigue/model/results_directories.hpp"
#include "fatigue/model/results_file_commands.hpp"
#include "fatigue/model/tests/model_db_fixture.hpp"
#include "fatigue/model/wave_direction_data.hpp"
#include "fatigue/model/wave_direction_grouping.hpp"
#include "femdb/result_files.hpp"
#include "interface/bxf_conversion.hpp"
#include "interface/model_generator.hpp"
#include "response/directories/directory_bracket.hpp"
#include "services/utility/text_trim.hpp"
#include "toolkit/buffers/dialog_values.hpp"

namespace {

// The process id in the name keeps test programs that run at the same time out of each other's
// files. The path is built once, on the first call.
const std::filesystem::path& results_folder() {
    static const std::filesystem::path p =
        std::filesystem::path(::testing::TempDir()) / ("tarvik_resf_" + std::to_string(::getpid()));
    return p;
}

// The interface files are written once for the whole suite and then opened by the tests, while the
// model database and the module states are made anew for each test.
class ResultsFileCommand : public fatigue_test::ModelDatabase {
protected:
    // Used both to write a file and, in the static component test, to generate the expected model
    // again, so the two cannot drift apart.
    static interface::ModelOptions options(std::string_view name) {
        interface::ModelOptions o;
        o.directions = 2;
        o.frequencies = 2;
        if (name == "statics") o.static_components = 3;
        return o;
    }
    // Writes a formatted file for each of the two names and converts it to the direct access form
    // that FILE OPEN accepts. The result interface is reset after each conversion, so the next one
    // starts without a connected file.
    static void SetUpTestSuite() {
        std::filesystem::create_directories(results_folder());
        for (const char* name : {"plate", "statics"}) {
            interface::ModelOptions o = options(name);
            const std::string bxf = (results_folder() / (std::string(name) + ".BXF")).string();
            ASSERT_EQ(interface::write_bxf(o, bxf), 0);
            std::string report;
            ASSERT_EQ(interface::convert_bxf_to_bxn(bxf, (results_folder() / (std::string(name) + ".BXN")).string(),
                                                    report),
                      0)
                << report;
            femdb::reset_result_interface();
        }
    }
    // The base set-up must come first, since it starts the kernel and opens the database that
    // create_common_directory fills. The default settings are needed because the commands store
    // names and choices in them. Directory 1 is made current as the starting point that the
    // refusal tests check against.
    void SetUp() override {
        ModelDatabase::SetUp();
        fatigue::reset_results_file_commands();
        fatigue::reset_wave_direction_data();
        fatigue::reset_results_directories();
        fatigue::reset_model_summary();
        femdb::reset_result_interface();
        create_common_directory(true);
        enter(1);
    }
    void TearDown() override {
        // The interface is reset before the base class takes the database down.
        femdb::reset_result_interface();
        ModelDatabase::TearDown();
    }
    std::int32_t resf(std::string_view action) {
        // A start value that no test expects shows when a command leaves the status unset.
        std::int32_t st = -99;
        TVRESF(action, st);
        return st;
    }
    void dialog_file(std::string_view format, std::string_view name = "plate") {
        std::int32_t st = 0;
        // Puts the values in the dialog buffer, where the open command looks for them. The prefix
        // carries its own final slash, and the name is given without an extension because the
        // format choice determines it.
        XSPTXT("Prefix", results_folder().string() + "/", st);
        XSPTXT("Name", name, st);
        XSPALT("Format", format, st);
    }
    std::string setting(std::string_view key) {
        std::string v(80, ' ');
        HXGETC(key, v);
        // The value comes back padded with blanks. It is copied into a new string because the
        // trimmed view points into the local buffer.
        return std::string(services::trim_trailing(v));
    }
    std::int32_t current_directory() {
        std::int32_t d = 0;
        RSGDIR(d);
        return d;
    }
};

TEST_F(ResultsFileCommand, UnknownActionAndTransferBeforeAnOpenAreRefused) {
    EXPECT_EQ(resf("Fil+Xyz+Acc"), 1);
    EXPECT_TRUE(shown("Sorry, feature not implemented"));
    EXPECT_EQ(resf("Fil+Tra+Acc"), 1);
    EXPECT_TRUE(shown("No interface file is open."));
    EXPECT_EQ(resf("Fil+Tra+Upd"), 1);
    // A refused command must leave the current directory as it was.
    EXPECT_EQ(current_directory(), 1);
}

TEST_F(ResultsFileCommand, FormattedFileIsRefusedBeforeAnythingIsStored) {
    // Kept so that the test can show that the refused open did not replace the stored file name.
    const std::string before = setting("FIL RIF NAME");
    dialog_file("BXF Formatted");
    EXPECT_EQ(resf("Fil+Opn+Acc"), 1);
    EXPECT_TRUE(shown("Please convert the file to .BXN first"));
    EXPECT_EQ(setting("FIL RIF NAME"), before);
    // The refused file must not count as open either, so the transfer gives the same answer as
    // with no open at all.
    EXPECT_EQ(resf("Fil+Tra+Acc"), 1);
    EXPECT_TRUE(shown("No interface file is open."));
}

TEST_F(ResultsFileCommand, OpenListTransferAndTheRefusalsAfterIt) {
    dialog_file("BXN Direct Access");
    ASSERT_EQ(resf("Fil+Opn+Acc"), 0);
    EXPECT_EQ(setting("FIL RIF EXT"), ".BXN");
    // No key chosen; two keys chosen.
    EXPECT_EQ(resf("Fil+Tra+Acc"), 1);
    EXPECT_TRUE(shown("Superelement is undefined."));
    // The same key twice is still refused, so the number of entries in the selection is what
    // counts.
    const std::vector<std::int32_t> two = {1, 1};
    std::int32_t nout = 0, st = 0;
    XSPIVC("Super", two, 2, nout, st);
    EXPECT_EQ(resf("Fil+Tra+Acc"), 1);
    EXPECT_TRUE(shown("Only ONE superelement can be transferred into a model database."));
    EXPECT_EQ(current_directory(), 1);
    // The listing and its list fill.
    EXPECT_EQ(resf("Fil+Tra+Upd"), 0);
    EXPECT_TRUE(shown("First level superelement"));
    // Fills the dialog list from the file and so replaces the two keys put there above; a single
    // entry with key 1 remains.
    EXPECT_EQ(resf("Fil+Tra+Sup+Fil"), 0);
    std::vector<std::int32_t> keys(4, 0);
    std::int32_t n = 0;
    XSGIVC("Super", keys, 4, n, st);
    ASSERT_EQ(st, 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(keys[0], 1);
    // One key chosen in the list: the transfer, after which the superelement's
    // directory is current.
    const std::vector<std::int32_t> one = {1};
    XSPIVC("Super", one, 1, nout, st);
    XSPTXT("SupNam", "MODEL", st);
    XSPTXT("Text", "None", st);
    ASSERT_EQ(resf("Fil+Tra+Acc"), 0);
    EXPECT_EQ(current_directory(), 2);
    // The superelement is in directory 2 and its results directories follow it: the first stress
    // results are in 2 + 1 = 3, and the component moments are counted from 2 + 9 = 11.
    EXPECT_EQ(fatigue::run_state().results_directories.FS1, 3);
    EXPECT_EQ(fatigue::run_state().results_directories.moment_base, 11);
    enter(1);
    EXPECT_EQ(setting("SUPERELEMENT"), "MODEL") << ::testing::PrintToString(shown_);
    EXPECT_EQ(setting("LOADSET"), "NONE");
    EXPECT_EQ(setting("FATIGUE CHECK"), "STOCHASTIC");
    EXPECT_EQ(fatigue::run_state().NWDIR, 2);
    EXPECT_EQ(fatigue::run_state().NFREQ, 2);
    // The model's one superelement is there: neither the listing nor a transfer runs.
    enter(2);
    // Directory 2 was made current again just before, so the check after these refusals can show
    // that they do not move it.
    EXPECT_EQ(resf("Fil+Tra+Upd"), 1);
    EXPECT_TRUE(shown("A Superelement is already present in database."));
    EXPECT_EQ(resf("Fil+Tra+Acc"), 1);
    EXPECT_EQ(current_directory(), 2);
    // A second file is not connected.
    EXPECT_EQ(resf("Fil+Opn+Upd"), 1);
    EXPECT_TRUE(shown("have just issued is ignored"));
}

TEST_F(ResultsFileCommand, WaveDirectionsOfAnOldModelAreReadBack) {
    dialog_file("BXN Direct Access");
    ASSERT_EQ(resf("Fil+Opn+Acc"), 0);
    ASSERT_EQ(resf("Fil+Tra+Upd"), 0);
    std::int32_t st = 0;
    XSPINT("Super", 1, st);
    XSPTXT("SupNam", "MODEL", st);
    ASSERT_EQ(resf("Fil+Tra+Acc"), 0);
    auto& data = fatigue::wave_direction_data();
    // These are copies because data refers to the module's own state, which is cleared below.
    // Comparing through the reference alone would set the values read back against themselves.
    const std::vector<float> angles(data.angles.values().begin(), data.angles.values().end());
    const std::vector<float> omegas(data.frequencies.values().begin(), data.frequencies.values().end());
    const std::vector<std::int32_t> refs(data.references.values().begin(), data.references.values().end());
    fatigue::reset_wave_direction_data();
    // The counts are part of the run state and not of the wave data, so they are cleared
    // separately. After that, correct values can come only from the model database through TVDIRM.
    fatigue::run_state().NWDIR = fatigue::run_state().NFREQ = 0;
    TVDIRM(st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(fatigue::run_state().NWDIR, 2);
    EXPECT_EQ(fatigue::run_state().NFREQ, 2);
    EXPECT_EQ(std::vector<float>(data.angles.values().begin(), data.angles.values().end()), angles);
    EXPECT_EQ(std::vector<float>(data.frequencies.values().begin(), data.frequencies.values().end()), omegas);
    EXPECT_EQ(std::vector<std::int32_t>(data.references.values().begin(), data.references.values().end()), refs);
    EXPECT_EQ(current_directory(), 2);
}

TEST_F(ResultsFileCommand, ModelWithoutWaveDirectionsHasNoWaveData) {
    std::int32_t st = 0;
    // The database holds nothing but directory 1 here, so there is no superelement to read from.
    // The status is 1 and the current directory stays the same.
    TVDIRM(st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(shown("Reading OLD file. No Wave Data found."));
    EXPECT_TRUE(shown("You may NOT perform a fatigue"));
    EXPECT_EQ(current_directory(), 1);
}

TEST_F(ResultsFileCommand, StartAndExitAnswerActionTextsTheyDoNotKnow) {
    std::int32_t st = -99;
    TVINIT("Initiate+Xyz", st);
    EXPECT_EQ(st, 1);
    EXPECT_TRUE(shown("Illegal action text in S/R TVINIT:"));
    TVINIT("Initiate+Upd", st);
    EXPECT_EQ(st, 0);
    // Reset because the call before left 0, which is also the answer expected from TVEXIT.
    st = -99;
    TVEXIT("Fil+Plot+Acc", st);
    EXPECT_EQ(st, 0);
    EXPECT_FALSE(shown("Your TARVIK session is terminated"));
}

TEST(WaveDirectionKey, DegreesTimesOneHundredPlus36000) {
    struct Case {
        double degrees;
        std::int32_t key;
    };
    // The offset of 36000 keeps the key positive for negative angles: -90 gives -9000 + 36000 =
    // 27000. The last two cases show rounding to the nearest whole number rather than cutting off:
    // 0.006 gives 36000.6 and so 36001, and 12.346 gives 37234.6 and so 37235.
    for (const Case& c : {Case{0, 36000}, Case{90, 45000}, Case{-90, 27000}, Case{180, 54000}, Case{0.006, 36001},
                          Case{12.346, 37235}}) {
        const float radians = static_cast<float>(c.degrees * std::numbers::pi / 180.0);
        EXPECT_EQ(fatigue::direction_key(radians), c.key) << c.degrees;
    }
}

// The distinct-thickness list of the model summary keeps the values in the order
// met, each once; a full list keeps its values and warns once.
using ThicknessList = fatigue_test::ModelDatabase;

TEST_F(ThicknessList, DistinctValuesInOrderAndAFullListWarnsOnce) {
    fatigue::reset_model_summary();
    for (float t : {0.02f, 0.03f, 0.02f, 0.025f}) fatigue::add_thickness(t);
    EXPECT_EQ(fatigue::model_summary().thicknesses, (std::vector<float>{0.02f, 0.03f, 0.025f}));
    fatigue::reset_model_summary();
    // The step of 0.001 makes the values distinct, so the last five find the list full. They must
    // add nothing and lead to one warning together, not five.
    for (std::int32_t k = 0; k < fatigue::kMaxThicknesses + 5; ++k) fatigue::add_thickness(1.0f + 0.001f * k);
    EXPECT_EQ(static_cast<std::int32_t>(fatigue::model_summary().thicknesses.size()), fatigue::kMaxThicknesses);
    EXPECT_TRUE(fatigue::model_summary().thickness_list_full);
    std::int32_t warnings = 0;
    for (const auto& l : shown_) warnings += l.find("distinct element thicknesses") != std::string::npos;
    EXPECT_EQ(warnings, 1);
    // The summary is module state, so it is left empty for the tests that follow.
    fatigue::reset_model_summary();
}

// The static cases with attribute 11 form one component node of the static
// component list; they are not wave cases.
TEST_F(ResultsFileCommand, StaticComponentsFormOneNodeOfTheList) {
    dialog_file("BXN Direct Access", "statics");
    ASSERT_EQ(resf("Fil+Opn+Acc"), 0);
    ASSERT_EQ(resf("Fil+Tra+Upd"), 0);
    std::int32_t st = 0;
    XSPINT("Super", 1, st);
    XSPTXT("SupNam", "MODEL", st);
    ASSERT_EQ(resf("Fil+Tra+Acc"), 0);
    // The file has two wave directions besides its three static components, so a count of 2 shows
    // that the static cases were not taken as waves.
    EXPECT_EQ(fatigue::run_state().NWDIR, 2);
    const auto& data = fatigue::wave_direction_data();
    ASSERT_EQ(data.static_component_count, 1);
    const auto model = interface::generate_model(options("statics"));
    const auto& node = data.static_components.front();
    for (const auto& c : model.cases) {
        // Component 0 marks the cases that are not static components.
        if (c.component == 0) continue;
        // The component cases share one external number, which is why they end up in a single
        // node.
        EXPECT_EQ(node.identification, c.external);
        // Components count from 1 and the node's arrays from 0, so component 3 is found at index
        // 2.
        const auto k = static_cast<std::size_t>(c.component - 1);
        EXPECT_EQ(node.slot[k], c.component);
        EXPECT_EQ(node.value[k], c.component_value);
        EXPECT_EQ(node.load_case[k], c.reference);
    }
}

}  // namespace
