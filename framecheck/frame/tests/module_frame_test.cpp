// framecheck/frame/tests/module_frame_test.cpp
//
// The frame of the environment-and-fatigue module: its version texts, the warning
// that no superelement is there yet, the switch into and out of the module's
// directory (with a second model in one program run and a directory that is not
// open) and the stop when the settings store is not installed.
#include <gtest/gtest.h>

#include <string>

#include "framecheck/frame/module_frame.hpp"
#include "platform/stop/program_stop.hpp"
#include "services/utility/text_trim.hpp"
#include "services/versions/version_registry.hpp"
#include "storage/kernel/directory_switch.hpp"
#include "storage/settings/settings_tables.hpp"
#include "storage/tests/settings_fixture.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/entry.hpp"

namespace {

using namespace storage;

// The store's directory 1 holds the settings (installed), directory 2 stands for a
// superelement directory and is current.
class ModuleFrame : public storage_test::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        framecheck::reset_module_directory();
        reset_settings_directory();
        open_directory(21, 2);
        std::int32_t dir = 1;
        HXSDIR("INSTALL", dir);
        go(21, 2);
    }
    void TearDown() override {
        framecheck::reset_module_directory();
        reset_settings_directory();
        StoreTest::TearDown();
    }
    void open_directory(std::int32_t unit, std::int32_t d) {
        std::string title(80, ' ');
        std::int32_t mxtab = 8, mxfld = 16, ms = 4096 * 16, ierr = 0;
        RQDIRO(unit, d, JNEWRW, 0, JCOMON, title, mxtab, mxfld, ms, ierr);
        ASSERT_EQ(ierr, 0);
    }
    void go(std::int32_t unit, std::int32_t d) { ASSERT_EQ(switch_directory(unit, d), 0); }
    std::int32_t current() {
        std::int32_t unit = 0, d = 0;
        RQDIRG(unit, d);
        return d;
    }
    // A shown line without its star prefix.
    static std::string body(const std::string& line) {
        const std::size_t start = line.find_first_not_of(" *");
        return start == std::string::npos ? "" : std::string(services::trim_trailing(line.substr(start)));
    }
    std::int32_t select(std::string_view option) {
        std::int32_t st = -9;
        QVSDIR(option, st);
        return st;
    }
};

}  // namespace

TEST_F(ModuleFrame, VersionTextsOfTheModule) {
    VersionRecord r;
    versions::fill_version_record(VERSION_3, r);
    auto text = [](std::span<const char> t) { return std::string(services::trim_trailing(services::view_of(t))); };
    EXPECT_EQ(text(r.module_name), "OKLAV");
    EXPECT_EQ(text(r.subtitle), "Environment and Fatigue module");
    EXPECT_EQ(text(r.version), "3.5-12");
    EXPECT_EQ(text(r.impl_update), "");
    EXPECT_EQ(text(r.further_text), "");
    EXPECT_EQ(text(r.version_date), "31-OCT-2018");
}

TEST_F(ModuleFrame, SuperelementCheckWarnsInTheCommonDirectoryOnly) {
    std::int32_t st = -1;
    QVCHSE(st);
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(shown_.empty());
    go(21, 1);
    QVCHSE(st);
    EXPECT_EQ(st, 1);
    ASSERT_EQ(shown_.size(), 4u);
    EXPECT_EQ(body(shown_[0]), "");
    EXPECT_EQ(body(shown_[1]), "WARNING - This database does not contain any superelements.");
    EXPECT_EQ(body(shown_[2]), "Use commands FILE OPEN and FILE TRANSFER to read .BXN file.");
    EXPECT_EQ(body(shown_[3]), "");
}

TEST_F(ModuleFrame, SelectInstallsOnceAndPairsWithItsReset) {
    EXPECT_EQ(select("RESET"), 0);  // without a select: nothing
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(select("QV"), 0);  // installs and selects in one call
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(qv_directory_state().module_directory, 1);
    go(21, 2);
    EXPECT_EQ(select("QV "), 0);  // nested: nothing changes, trailing blanks do not count
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(qv_directory_state().caller_directory, 2);
    go(21, 1);
    EXPECT_EQ(select("RESET"), 0);
    EXPECT_EQ(current(), 2);
    EXPECT_FALSE(qv_directory_state().inside);
    const QvDirectoryState before = qv_directory_state();
    EXPECT_EQ(select("Select"), -2);
    EXPECT_EQ(qv_directory_state().module_directory, before.module_directory);
    EXPECT_EQ(qv_directory_state().inside, before.inside);
    // Called from the module's own directory no switch is needed either way.
    go(21, 1);
    EXPECT_EQ(select("QV"), 0);
    EXPECT_EQ(select("RESET"), 0);
    EXPECT_EQ(current(), 1);
    EXPECT_TRUE(shown_.empty());
}

TEST_F(ModuleFrame, FailedSwitchIsReportedWithTheKernelsStatus) {
    EXPECT_EQ(select("INSTALL"), 0);  // module directory 0, which no database holds
    EXPECT_EQ(select("QV"), kDirectoryNotOpen);
    EXPECT_TRUE(shown("DIRECTORY is NOT OPEN"));
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(qv_directory_state().switch_status, kDirectoryNotOpen);
}

TEST_F(ModuleFrame, SecondModelSwitchesToItsOwnModuleDirectory) {
    EXPECT_EQ(select("QV"), 0);
    EXPECT_EQ(select("RESET"), 0);
    std::int32_t ierr = 0;
    RQDBFS(21, 1, ierr);
    ASSERT_EQ(ierr, 0);
    // The second model keeps its settings in directory 3 and works in directory 1.
    std::int32_t mxdir = 10;
    RQDBFO(22, JNEW, path("second.MOD"), mxdir, ierr);
    ASSERT_EQ(ierr, 0);
    open_directory(22, 1);
    open_directory(22, 3);
    std::int32_t dir = 3;
    HXSDIR("INSTALL", dir);
    go(22, 1);
    EXPECT_EQ(select("QV"), 0);
    EXPECT_EQ(current(), 3);
    EXPECT_EQ(select("RESET"), 0);
    EXPECT_EQ(current(), 1);
    EXPECT_TRUE(shown_.empty());
}

TEST_F(ModuleFrame, SelectBeforeTheSettingsStoreIsInstalledStopsTheProgram) {
    reset_settings_directory();
    std::int32_t st = 0;
    EXPECT_THROW(QVSDIR("QV", st), platform::ProgramStop);
    EXPECT_TRUE(shown("SYSTEM ERROR IN ROUTINE: QVSDIR"));
    EXPECT_TRUE(shown("PROGRAMMING ERROR:"));
}

