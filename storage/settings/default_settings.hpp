// storage/settings/default_settings.hpp
//
// The default settings of a new model database: the settings vocabulary of the
// whole program, kept as one data table, and HXINCD, which creates every setting of
// it with its initial value (a setting that exists keeps its value).
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace storage {

// Kind of a default setting.
enum class DefaultKind : std::int32_t { Integer, Real, Double, Text, IntegerArray };

// Where an initial value comes from when it is not the fixed value of the row.
enum class DefaultSource : std::int32_t {
    Fixed,          // the row's value
    DatabaseUnit,   // the database unit argument
    DumpUnit,       // the standard punch unit (7)
    FilePrefix,     // the file prefix argument
    FileName,       // the file name argument
    ProgramName,    // the program name argument
    VersionId,      // the version identification argument
    VersionDate,    // the version date argument
    ScreenHeight,   // the screen height (24)
    DisplayDevice,  // the display device of the drawing library (created only if missing)
    PlotDevice,     // the hard-copy device of the drawing library (created only if missing)
};

// One row of the default settings.
struct DefaultSetting {
    std::string_view key;
    DefaultKind kind;
    std::int32_t ivalue;      // Integer; IntegerArray: every one of the 20 values
    double dvalue;            // Real (stored in single precision) and Double
    std::string_view text;    // Text
    std::string_view option;  // "", "RESET" or "KEEP"
    DefaultSource source;
    bool goes_on_after_failure;  // the creation's status does not stop the run of defaults
};

// The default settings in the order of creation.
std::span<const DefaultSetting> default_settings();

// Number of values of each integer-array default.
inline constexpr std::int32_t kDefaultArrayLength = 20;

}  // namespace storage

// Creates the default settings; texts as passed; status 0 when all were created.
void HXINCD(std::string_view file_prefix, std::string_view file_name, std::string_view program_name,
            std::string_view version_id, std::string_view version_date, std::string_view unused,
            std::int32_t database_unit, std::int32_t& status);
