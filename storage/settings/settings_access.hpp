// storage/settings/settings_access.hpp
//
// Reading, changing and creating named settings. A value setting (integer, real,
// double, text of 80 characters) is named by a key of 16 characters, an array
// setting (integers, reals, texts) by one of 24; keys are cut or blank-padded to
// that length and upper-cased, so case and anything past the length do not count.
// Every routine works in the settings directory and switches back before it returns.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Current value of a setting; a missing key is reported and the value left as it was.
void HXGEIC(std::string_view key, std::int32_t& value);
void HXGERC(std::string_view key, float& value);
void HXGEDC(std::string_view key, double& value);
// The 80 stored characters, cut or blank-padded to the text's length.
void HXGETC(std::string_view key, std::span<char> value);

// Changes the current value; a missing key is reported and nothing is created.
void HXCHIC(std::string_view key, std::int32_t value);
void HXCHRC(std::string_view key, float value);
void HXCHDC(std::string_view key, double value);
void HXCHTC(std::string_view key, std::string_view value);

// Creates a setting with an initial value unless the key exists; option "RESET"
// marks it to be reset at start. Status: the kernel's status of the creation.
void HXCRIC(std::string_view key, std::int32_t value, std::string_view option, std::int32_t& status);
void HXCRRC(std::string_view key, float value, std::string_view option, std::int32_t& status);
void HXCRDC(std::string_view key, double value, std::string_view option, std::int32_t& status);
void HXCRTC(std::string_view key, std::string_view value, std::string_view option, std::int32_t& status);

// Reads up to nmax entries from position ifirst (n on entry: how many wanted, 0 all);
// n the number delivered, imore how many more there were (-1: no such key).
void HXGEIA(std::string_view key, std::int32_t nmax, std::int32_t ifirst, std::int32_t& n,
            std::span<std::int32_t> array, std::int32_t& imore);
void HXGERA(std::string_view key, std::int32_t nmax, std::int32_t ifirst, std::int32_t& n,
            std::span<float> array, std::int32_t& imore);
// Texts: each string's size is the element length.
void HXGETA(std::string_view key, std::int32_t nmax, std::int32_t ifirst, std::int32_t& n,
            std::span<std::string> array, std::int32_t& imore);

// Writes n values so that the first lands at position ipos (past the end: appended);
// creates the setting when the key is missing.
void HXPUIA(std::string_view key, std::int32_t n, std::span<const std::int32_t> array,
            std::int32_t ipos, std::int32_t& status);
void HXPURA(std::string_view key, std::int32_t n, std::span<const float> array,
            std::int32_t ipos, std::int32_t& status);
void HXPUTA(std::string_view key, std::int32_t n, std::span<const std::string> array,
            std::int32_t ipos, std::int32_t& status);

// Deletes every array setting whose key matches the pattern ("*" any run, "&" one
// character).
void HXDEIA(std::string_view pattern);
void HXDERA(std::string_view pattern);
void HXDETA(std::string_view pattern);
// Deletes the records of a table with a 24-character key that match the pattern.
void HXDELP(std::string_view pattern, std::int32_t idtab, std::int32_t idfld);

// Whether the key exists in the table of the code "IC", "RC", "DC", "TC", "IA", "RA",
// "DA" or "TA".
bool HXEXIS(std::string_view code, std::string_view key);

namespace storage {
// Makes the array setting of the key (no pattern) hold exactly the values, as a
// deletion and a write from position 1 do (no values: the setting is deleted), and
// writes nothing when it holds them already, so that a command that stores what it
// showed leaves the model file as it was when it shows the same again. Status: that
// of the write.
void replace_integer_array(std::string_view key, std::span<const std::int32_t> values, std::int32_t& status);
void replace_real_array(std::string_view key, std::span<const float> values, std::int32_t& status);
// The texts are compared and written at the length of the first.
void replace_text_array(std::string_view key, std::span<const std::string> values, std::int32_t& status);
// The key as stored: cut or blank-padded to the length and upper-cased.
std::string setting_key(std::string_view key, std::size_t length);
// Forgets the table and field ids resolved by the settings routines (a new database).
void reset_settings_access();
}  // namespace storage
