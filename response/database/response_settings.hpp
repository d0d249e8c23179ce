// response/database/response_settings.hpp
//
// The settings of the response-statistics part in the settings store of the model
// database: the current data set, the display choices, the options and limits of
// the analyses and the per-data-set arrays (one place per possible data set). RSINCD
// installs them with their defaults when a new model is created.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// Installs the environment module's settings (QVISET), then the response part's
// settings with their defaults, "SCRATCH RIF" taking UNIT. A key that exists keeps
// its value. STATUS 0; QVISET's status when that fails; 1 when a creation fails (the
// keys created so far stay).
void RSINCD(std::int32_t UNIT, std::int32_t& STATUS);

namespace response {

// Kind of a response setting.
enum class SettingKind : std::int32_t { Text, Integer, Real, IntegerArray, RealArray };

// One setting in the order of installation. Arrays hold count values: the leading
// ones of `head`, the rest `fill`.
struct ResponseSetting {
    std::string_view key;
    SettingKind kind;
    std::string_view text;         // Text (blank-padded to 72)
    double value;                  // Integer, Real; the fill value of an array
    bool from_unit;                // the value is the caller's unit
    std::int32_t count;            // arrays: number of values
    std::span<const double> head;  // arrays: the leading values
};

std::span<const ResponseSetting> response_settings();

// Length of a text value of the response settings.
inline constexpr std::size_t kResponseTextLength = 72;

}  // namespace response
