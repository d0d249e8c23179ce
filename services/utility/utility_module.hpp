// services/utility/utility_module.hpp
//
// The utility module (NUBRAK): the current date and time as text, the identity of the
// computer and the user, upper-case conversion and the trimmed length of a text. The
// identity values come from the system services (system_services.hpp), are asked for
// once per run and then kept. The installation configuration (keyed lists of short
// texts that describe the installation) is kept here as well; without any loaded
// data every lookup answers none.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Changes the letters a..z of the whole text to A..Z in place.
void UPCASE(std::span<char> text);
// Length of the text without trailing blanks and NUL characters.
std::int32_t LENTRM(std::string_view text);
// The current date as DD-MON-YYYY (text longer than 10 characters; else blank).
void DATSTR(std::span<char> text);
// The current date as the eight digits YYYYMMDD.
void DATYMD(std::span<char> text);
// The current time as HH:MM:SS (the text holds at least 8 characters).
void TIMSTR(std::span<char> text);
// The login name of the current user (at most 20 characters; a blank when none).
void USRNAM(std::span<char> text);
// The system identity: installation text, processor text, operating-system text,
// numeric computer identifier and the installation's upper-case preference.
void SYSIDS(std::span<char> installation, std::span<char> processor, std::span<char> os_text,
            std::int32_t& identifier, bool& upper_case);

namespace services {

// The installation configuration: keyed lists of texts of at most 50 characters, at
// most 30 values a key. Keys used: "NAME" (the installation's name), "UPPERCASE"
// ("YES"/"TRUE"/"ON" asks for upper-case text), "MSIZE", "MSIZE-<program>",
// "MSIZE-<program>-<use>", "LOCAL-ADDRESSES".
std::vector<std::string> installation_values(std::string_view key);
// Sets the values of a key (texts cut at 50 characters, at most 30 values; an empty
// list removes the key).
void set_installation_values(std::string_view key, std::vector<std::string> values);
// Forgets the kept identity values and the installation configuration (for tests).
void reset_utility_module();

}  // namespace services
