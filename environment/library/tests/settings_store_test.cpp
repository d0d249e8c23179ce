// environment/library/tests/settings_store_test.cpp
//
// QVISET on the settings store of a new model database.
#include <gtest/gtest.h>

#include "environment/library/environment_settings.hpp"
#include "storage/tests/settings_db_fixture.hpp"

namespace {

class EnvironmentSettingsStore : public storage_test::SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        environment::bind_database_settings();
    }
};

TEST_F(EnvironmentSettingsStore, InitialValuesAndASeparateTimeStepKey) {
    std::int32_t st = -1;
    QVISET(st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(get_int("RAINFLOW NOF STEPS"), 14);
    EXPECT_EQ(get_int("TIME NOF STEPS"), 0);
    EXPECT_EQ(get_int("RAINFLOW SEED"), 123456);
    // Writing the interface file's step count leaves the rainflow series length.
    HXCHIC("TIME NOF STEPS", 3);
    EXPECT_EQ(get_int("RAINFLOW NOF STEPS"), 14);
    EXPECT_EQ(get_text("SN CURVE GROUP"), "Older");
    EXPECT_EQ(get_text("display id name"), "");
    float g = 0;
    HXGERC("GRAVITY", g);
    EXPECT_EQ(g, 9.81f);
    EXPECT_EQ(environment::setting_real("TOLER DIR DEG", 0.0f), 0.005f);
    // A second run changes nothing, also values that commands have changed.
    HXCHIC("RAINFLOW SEED", 77);
    QVISET(st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(get_int("RAINFLOW SEED"), 77);
    EXPECT_EQ(get_int("TIME NOF STEPS"), 3);
}

}  // namespace
