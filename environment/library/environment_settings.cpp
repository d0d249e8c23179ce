// environment/library/environment_settings.cpp
//
// QVISET and the binding of the settings store. The time-step count of an interface
// file has a key of its own, "TIME NOF STEPS": the older name "RAINFLOW NOF STEPS
// TIME" agrees with "RAINFLOW NOF STEPS" in its first 16 characters, so a transfer
// writing it would change the rainflow series length of stochastic runs.
#include "environment/library/environment_settings.hpp"

#include <string>
#include <variant>

#include "storage/settings/settings_access.hpp"
#include "storage/settings/settings_tables.hpp"

namespace environment {

namespace {

bool settings_installed() { return hx_directory_state().settings_directory >= 0; }

// The settings store of the model database.
SettingsStore database_store() {
    SettingsStore s;
    s.create_text = [](std::string_view key, std::string_view value, std::string_view option, std::int32_t& st) {
        HXCRTC(key, value, option, st);
    };
    s.create_integer = [](std::string_view key, std::int32_t value, std::string_view option, std::int32_t& st) {
        HXCRIC(key, value, option, st);
    };
    s.create_real = [](std::string_view key, float value, std::string_view option, std::int32_t& st) {
        HXCRRC(key, value, option, st);
    };
    s.get_real = [](std::string_view key, float& value) {
        if (!settings_installed()) return false;
        HXGERC(key, value);
        return true;
    };
    return s;
}

}  // namespace

SettingsStore& settings_store() {
    static SettingsStore store = database_store();
    return store;
}

void bind_database_settings() { settings_store() = database_store(); }

float setting_real(std::string_view key, float fallback) {
    auto& store = settings_store();
    float value = fallback;
    if (store.get_real && store.get_real(key, value)) return value;
    return fallback;
}

}  // namespace environment

namespace {

struct Setting {
    std::string_view key;
    std::variant<std::string_view, std::int32_t, float> initial;
};

// The settings in their order of creation.
constexpr Setting kSettings[] = {
    {"DISPLAY ID Name", std::string_view(" ")},
    {"SN CURVE SOCIETY", std::string_view("ZRV")},
    {"SN CURVE GROUP", std::string_view("Older")},
    {"ABSCISSA AXIS", std::int32_t{1}},
    {"ORDINATE VALUES", std::int32_t{1}},
    {"RAINFLOW OPTION", std::int32_t{0}},
    {"RAINFLOW NOF STEPS", std::int32_t{14}},
    {"RAINFLOW SEED", std::int32_t{123456}},
    {"TIME NOF STEPS", std::int32_t{0}},
    {"TIME HISTORY LOAD CASES", std::int32_t{0}},
    {"RAINFLOW TIME STEPS", 0.2f},
    {"GRAVITY", 9.81f},
    {"WATER DENSITY", 1025.0f},
    {"TOLERANCE HS", 0.01f},
    {"TOLERANCE TZ", 0.01f},
    {"TOLERANCE FR", 0.001f},
    {"TOLER DIR DEG", 0.005f},
    {"TOLER FROUDE", 0.0005f},
    {"DISPLAY ID Space", 1.0f},
};

}  // namespace

std::int32_t environment::initial_integer_setting(std::string_view key) {
    for (const Setting& s : kSettings)
        if (s.key == key)
            if (const auto* v = std::get_if<std::int32_t>(&s.initial)) return *v;
    return 0;
}

void QVISET(std::int32_t& STATUS) {
    STATUS = 0;
    auto& store = environment::settings_store();
    if (!store.create_text || !store.create_integer || !store.create_real) {
        STATUS = 1;
        return;
    }
    constexpr std::string_view kOption = "     ";
    for (const Setting& s : kSettings) {
        std::int32_t status = 0;
        if (const auto* text = std::get_if<std::string_view>(&s.initial)) {
            std::string value(*text);
            value.resize(80, ' ');
            store.create_text(s.key, value, kOption, status);
        } else if (const auto* ival = std::get_if<std::int32_t>(&s.initial)) {
            store.create_integer(s.key, *ival, kOption, status);
        } else {
            store.create_real(s.key, std::get<float>(s.initial), kOption, status);
        }
        if (status != 0) {
            STATUS = 1;
            return;
        }
    }
}
