// environment/library/environment_settings.hpp
//
// The environment module's settings in the keyed settings store of the model
// database: QVISET creates them with their initial values (gravity and sea water,
// matching tolerances, rainflow and time-simulation options, presentation of
// response data, the S-N curve society and group of the dialogs, the last display
// identifiers).
//
// The settings store lies in the storage subsystem and is reached through the small
// interface SettingsStore: its create routines (text, integer, real: a key that
// exists already is left unchanged with status 0) and its reader of reals. It is
// bound to the model database's settings routines (HXCRTC, HXCRIC, HXCRRC, HXGERC);
// tests may bind their own store. Without a binding QVISET fails with status 1, and
// before the settings directory is installed the reader gives the caller's fallback.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

// Creates the environment settings; STATUS 0, or 1 when a create call failed (the
// settings after it are not created).
void QVISET(std::int32_t& STATUS);

namespace environment {

struct SettingsStore {
    std::function<void(std::string_view key, std::string_view value, std::string_view option,
                       std::int32_t& status)>
        create_text;
    std::function<void(std::string_view key, std::int32_t value, std::string_view option,
                       std::int32_t& status)>
        create_integer;
    std::function<void(std::string_view key, float value, std::string_view option, std::int32_t& status)>
        create_real;
    // Current value; false when the setting does not exist.
    std::function<bool(std::string_view key, float& value)> get_real;
};

// The bound settings store.
SettingsStore& settings_store();
// Binds the store to the model database's settings routines again.
void bind_database_settings();

// The current value of a real setting, or the fallback when the store is unbound or
// the setting is absent.
float setting_real(std::string_view key, float fallback);

// The value QVISET gives an integer setting in a new model (0 for a key it does not
// create as an integer).
std::int32_t initial_integer_setting(std::string_view key);

}  // namespace environment
