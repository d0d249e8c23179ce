// storage/settings/settings_tables.hpp
//
// The settings store: named settings kept as records of eight tables of the model
// database (DIC, DRC, DDC, DCC for integer, real, double and text values; DIA, DRA,
// DDA, DCA for arrays), the administration table ADM with one record per opening of
// the database, and the switch to and from the settings directory that every
// settings routine makes for the length of its call.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// State of the switch to the settings directory (one per run).
struct HxDirectoryState {
    std::int32_t settings_directory = -1;  // directory of the settings; -1 until "INSTALL"
    std::int32_t saved_unit = 0;           // unit of the directory current before the switch
    std::int32_t saved_directory = 0;      // number of that directory
    bool switched = false;                 // a switch is in force
};
HxDirectoryState& hx_directory_state();

// Defines table ADM in the current directory; status 0.
void HXDADM(std::int32_t& status);
// Defines the eight settings tables in the current directory; status 0.
void HXDCTB(std::int32_t& status);
// Keeps the administration record: option "INIT", "ENTER", "CHANGE", "LAST" or
// "EXIT". ENTER and LAST fill the application name, version, data-structure version
// and title; status 0, -1 ADM undefined, -2 INIT with records, -3 no record, -4
// another option.
void HXCADM(std::string_view option, std::span<char> application, std::span<char> version,
            std::int32_t& structure_version, std::span<char> title, std::int32_t& status);
// "INSTALL" (value: the settings directory), "HX" and "RESET" (value: status out).
void HXSDIR(std::string_view option, std::int32_t& value);
// The module's version texts.
void VERSION_6(std::span<char> name, std::span<char> description, std::span<char> version,
               std::span<char> text4, std::span<char> text5, std::span<char> date);

namespace storage {
// Lengths of the setting keys and of a text value.
inline constexpr std::size_t kValueKeyLength = 16;
inline constexpr std::size_t kArrayKeyLength = 24;
inline constexpr std::size_t kTextValueLength = 80;
// Forgets the settings directory and any switch in force (a new run, tests).
void reset_settings_directory();
}  // namespace storage
