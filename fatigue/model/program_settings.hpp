// fatigue/model/program_settings.hpp
//
// The default settings of a new model and TVINCO, which installs them: the
// program's named settings (texts, reals, integers, real arrays and the lookup
// table of the element types the program checks), the long-term response
// definition of the run state, the environment module's settings with the built-in
// S-N curve libraries and standard scatter diagrams, the display window of the
// settings store and the menu's Tarvik state. A setting that exists already keeps
// its value.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "fatigue/model/run_state.hpp"

// Installs the defaults of a new model in the current model database. Status 0, or
// the status of the first step that failed (the steps after it are not run).
void TVINCO(std::int32_t& status);

namespace fatigue {

enum class SettingKind : std::int32_t { Text, Real, Integer };

// One value setting in the order of creation; mark "RESET" or five blanks.
struct ProgramSetting {
    std::string_view key;
    SettingKind kind;
    std::int32_t ivalue;     // Integer
    double rvalue;           // Real (stored in single precision)
    std::string_view text;   // Text (80-character value)
    std::string_view mark;
};
std::span<const ProgramSetting> program_settings();

// One real-array setting, stored (not appended) in the order of creation.
struct ProgramArraySetting {
    std::string_view key;
    std::span<const float> values;
};
std::span<const ProgramArraySetting> program_array_settings();

// The element types the program checks; "TARVIK ELEMENTS" holds entry t = t for
// each of them and 0 in the other of its 200 entries.
inline constexpr std::int32_t kFatigueElementTypes[] = {20, 21, 24, 25, 26, 28, 30, 31, 32, 33};
inline constexpr std::int32_t kElementTableLength = 200;

// The steps of TVINCO, in its order; each answers the status of the first call
// that failed.
void create_program_settings(std::int32_t& status);       // the value and real-array settings
void set_run_state_defaults(RunStateCommon& state);       // the long-term response definition
void install_environment_defaults(std::int32_t& status);  // environment settings, S-N curves, scatter diagrams
void adjust_display_settings(std::int32_t& status);       // display window, "TARVIK ELEMENTS"

}  // namespace fatigue
