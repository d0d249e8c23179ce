// storage/tests/settings_db_fixture.hpp
//
// A new model database as the program's start-up makes it: the catalogue and value
// tables, the administration and settings tables, the catalogue entries, the first
// administration record, the settings directory installed and (optionally) the
// default settings created.
#pragma once
#include <string>

#include "storage/kernel/field_access.hpp"
#include "storage/kernel/field_names.hpp"
#include "storage/kernel/key_index.hpp"
#include "storage/kernel/records.hpp"
#include "storage/kernel/rq_common.hpp"
#include "storage/settings/default_settings.hpp"
#include "storage/settings/settings_access.hpp"
#include "storage/settings/settings_tables.hpp"
#include "storage/tests/settings_fixture.hpp"
#include "storage/variables/named_variables.hpp"

namespace storage_test {

class SettingsTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        storage::reset_settings_directory();
        storage::reset_settings_access();
        new_model();
    }
    void TearDown() override {
        storage::reset_settings_directory();
        storage::reset_settings_access();
        StoreTest::TearDown();
    }
    void new_model(bool defaults = true) {
        std::int32_t st = 0;
        DEDIDT(st);
        DEDYDT(st);
        HXDADM(st);
        HXDCTB(st);
        DEDCID(st);
        ASSERT_EQ(st, 0);
        std::string app = "FATIGUE", ver = "1.0", title = "a model";
        std::int32_t dbv = 3;
        HXCADM("INIT", app, ver, dbv, title, st);
        ASSERT_EQ(st, 0);
        std::int32_t dir = 1;
        HXSDIR("INSTALL", dir);
        if (defaults) {
            HXINCD("abc", "model", "TARVIK", "V1", "31-DEC-2026", "", 21, st);
            ASSERT_EQ(st, 0);
        }
    }
    // An integer field of the setting's record (e.g. "DCC.RES"); -99 when missing.
    std::int32_t record_int(const std::string& table, const std::string& field, const std::string& key,
                            std::size_t key_length = 16) {
        std::int32_t t = 0, f = 0, kd = 0, st = 0, kf = 0, pos = 0, rec = -1;
        RQFNAM(table + ".KEY", t, kf, kd, st);
        RQFNAM(table + "." + field, t, f, kd, st);
        RQFNDC(t, kf, storage::setting_key(key, key_length), pos, rec);
        if (rec == -1) return -99;
        std::int32_t v = 0;
        RQXI1(storage::JGET, t, rec, f, v);
        return v;
    }
    std::int32_t get_int(std::string_view key) {
        std::int32_t v = -12345;
        HXGEIC(key, v);
        return v;
    }
    std::string get_text(std::string_view key, std::size_t n = 80) {
        std::string v(n, '?');
        HXGETC(key, v);
        while (!v.empty() && v.back() == ' ') v.pop_back();
        return v;
    }
};

}  // namespace storage_test
