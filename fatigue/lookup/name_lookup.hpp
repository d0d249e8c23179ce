// fatigue/lookup/name_lookup.hpp
//
// The record of a named object of the model database: a member, section, joint,
// material, element type or S-N curve found by its name. Members, joints and element
// types are looked for in the current directory only; sections and materials in the
// current directory and then in directory 1 (the common data, where the environment
// data lives); S-N curves in directory 1 only. A found section or material also
// tells whether it is marked deleted. The caller's directory is current again on
// every return.
#pragma once
#include <cstdint>
#include <string_view>

// Statuses of TVCADR.
inline constexpr std::int32_t kNameFound = 0;
inline constexpr std::int32_t kNameDeleted = -1;
inline constexpr std::int32_t kNameNotFound = -2;

// Finds the record of kind KIND ("MEM", "SEC", "JNT", "MAT", "TYP" or "SNC") whose
// key equals NAME exactly (with NAME's length). DIRECTORY: the directory that holds
// it (the caller's current one, or 1); ADDRESS: its record address, -1 when not
// found; STATUS 0 found, -1 found but marked deleted (sections and materials), -2
// not found. A key field that does not exist in a directory counts as not found
// there. Any other kind is a programming error and stops the program.
void TVCADR(std::string_view KIND, std::string_view NAME, std::int32_t& DIRECTORY, std::int32_t& ADDRESS,
            std::int32_t& STATUS);
