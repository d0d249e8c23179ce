// fatigue/model/tests/model_db_fixture.hpp
//
// A model database as the program lays it out, made by calling the table definers
// directly: the kernel started as the initiate step starts it, the file on unit 9,
// directory 1 with the common tables (and, when asked, the default settings of a new
// model), a superelement directory and the block of results directories that
// follows it. The message lines are captured (StoreTest); every module state that a
// model database leaves behind is reset around each test.
#pragma once
#include <string>

#include "fatigue/model/model_schema.hpp"
#include "fatigue/model/program_settings.hpp"
#include "fatigue/model/results_tables.hpp"
#include "fatigue/model/run_state.hpp"
#include "fatigue/model/work_arrays.hpp"
#include "framecheck/frame/module_frame.hpp"
#include "response/database/response_settings.hpp"
#include "response/directories/data_sets.hpp"
#include "storage/kernel/directories.hpp"
#include "storage/schema/schema_listing.hpp"
#include "storage/settings/default_settings.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/settings/settings_tables.hpp"
#include "storage/tests/settings_fixture.hpp"
#include "storage/variables/named_variables.hpp"
#include "toolkit/core/entry.hpp"

namespace fatigue_test {

class ModelDatabase : public storage_test::StoreTest {
protected:
    static constexpr std::int32_t kUnit = 9;
    static constexpr std::int32_t kTables = 96;
    static constexpr std::int32_t kFields = 288;
    static constexpr std::int32_t kLargestDirectory = 268435456;

    void SetUp() override {
        StoreTest::SetUp();
        reset_modules();
        // The kernel as the initiate step starts it; the store of the base fixture
        // is closed with it.
        RQINIT(40, 4, 4, 8, 3, 6, 6, 8388608);
        std::int32_t mxdir = 40, ierr = 0;
        RQDBFO(kUnit, storage::JNEW, path("model.MOD"), mxdir, ierr);
        ASSERT_EQ(ierr, 0);
    }
    void TearDown() override {
        reset_modules();
        StoreTest::TearDown();
    }
    void reset_modules() {
        toolkit::reset_toolkit();
        storage::reset_settings_directory();
        storage::reset_settings_access();
        framecheck::reset_module_directory();
        fatigue::reset_run_state();
        fatigue::reset_run_result_arrays();
    }

    // Opens directory d anew with the title and runs the definitions between the
    // catalogue tables and the completion of the directory.
    template <class Define>
    void create_directory(std::int32_t d, const std::string& title, bool dynamic_arrays, Define&& define) {
        std::string text = title;
        text.resize(80, ' ');
        std::int32_t mxtab = kTables, mxfld = kFields, msdir = kLargestDirectory, ierr = 0;
        RQDIRO(kUnit, d, storage::JNEWRW, 0, storage::JCOMON, text, mxtab, mxfld, msdir, ierr);
        ASSERT_EQ(ierr, 0) << title;
        std::int32_t st = 0;
        DEDIDT(st);
        if (dynamic_arrays) DEDYDT(st);
        define(st);
        ASSERT_EQ(st, 0) << title;
        RQDIRU(kUnit, d, 0, " ", ierr);
        ASSERT_EQ(ierr, 0) << title;
        DEDCID(st);
        ASSERT_EQ(st, 0) << title;
    }

    // Directory 1 of a new model; with defaults the settings steps of the initiate
    // step and the COMMON data set follow.
    void create_common_directory(bool defaults) {
        create_directory(1, "Directory 1 for Common Data", true, [](std::int32_t& st) {
            HXDADM(st);
            HXDCTB(st);
            TVINTB(st);
        });
        std::string app = "TARVIK", ver = "4.0-03", title = "NONE";
        std::int32_t dbv = 1, st = 0;
        HXCADM("INIT", app, ver, dbv, title, st);
        ASSERT_EQ(st, 0);
        std::int32_t dir = 1;
        HXSDIR("INSTALL", dir);
        if (!defaults) return;
        HXINCD("", "model", "TARVIK", "4.0-03", "31-OCT-2018", "", kUnit, st);
        ASSERT_EQ(st, 0);
        TVINCO(st);
        ASSERT_EQ(st, 0);
        RSINCD(14, st);
        ASSERT_EQ(st, 0);
        RSCSUP("COMMON", 0, 0, "Directory 1 for Common Data", 0, 1, "31-OCT-2018", 0, st);
        ASSERT_EQ(st, 0);
    }

    void create_superelement_directory(std::int32_t d) {
        create_directory(d, "Superelement directory", true, [](std::int32_t& st) { TVIUST(st); });
    }

    // The results directories b+1 .. b+29 of the superelement in directory b.
    void create_results_block(std::int32_t b) {
        using Definer = void (*)(std::int32_t&);
        const std::pair<const char*, Definer> per_point[] = {
            {"Stress results data I", TVDFS1},      {"Stress results data II", TVDFS2},
            {"Part Cycles of Sea states", TVDPCS},  {"Part Damages of Sea states", TVDPDS},
            {"Spectral moments M0", TVDMM0},        {"Spectral moments M1", TVDMM1},
            {"Spectral moments M2", TVDMM2},        {"Spectral moments M4", TVDMM4},
            {"Components of static stress", TVDSTA}};
        std::int32_t d = b + 1;
        for (const auto& [title, define] : per_point) create_directory(d++, title, false, define);
        for (std::size_t i = 0; i < 10; ++i) {
            const std::string name(fatigue::kStressComponentNames[i]);
            const std::int32_t m0 = b + 9 + 2 * static_cast<std::int32_t>(i) + 1;
            create_directory(m0, "Spectral moments M0 of component stress " + name, false, [&](std::int32_t& st) {
                TVDMXX(m0, b + 9, fatigue::kMomentM0Codes[i], st);
            });
            create_directory(m0 + 1, "Spectral moments M2 of component stress " + name, false,
                             [&](std::int32_t& st) { TVDMXX(m0 + 1, b + 9, fatigue::kMomentM2Codes[i], st); });
        }
    }

    // Makes directory d current.
    void enter(std::int32_t d) {
        std::int32_t ierr = 0;
        RQDIRM(kUnit, d, ierr);
        ASSERT_EQ(ierr, 0);
    }

    // "directory N | TITLE" and the schema listing of directory d.
    std::string listing_of(std::int32_t d) {
        enter(d);
        std::string title(80, ' '), stamp(18, ' ');
        std::int32_t mxtab = 0, mxfld = 0, msdir = 0, szdir = 0, sddir = 0, nddir = 0;
        RQDIRQ(title, stamp, stamp, stamp, stamp, mxtab, mxfld, msdir, szdir, sddir, nddir);
        title.erase(title.find_last_not_of(' ') + 1);
        return "directory " + std::to_string(d) + " | " + title + "\n" + storage::schema_listing();
    }
};

}  // namespace fatigue_test
