// storage/kernel/directory_switch.hpp
//
// A switch of the current directory that fails softly. The kernel's own switch
// (RQDIRM) stops the program when the directory asked for is not open; the routines
// that bracket their work in another directory (the data-set bracket, the module
// directory of the environment module) ask here instead, so that a directory that
// is not open is reported as an error and its status passed back to the caller.
#pragma once
#include <cstdint>

namespace storage {

// The kernel's number of the condition "directory is not open", returned as status.
inline constexpr std::int32_t kDirectoryNotOpen = -67;

// True when directory IDDIR of the file on DBUNI is open in a slot of the kernel.
bool directory_open(std::int32_t dbuni, std::int32_t iddir);

// Makes the open directory current (RQDIRM) and returns the kernel's status; a
// directory that is not open leaves the current one as it is, issues the kernel's
// two lines with severity 2 and returns kDirectoryNotOpen.
std::int32_t switch_directory(std::int32_t dbuni, std::int32_t iddir);

}  // namespace storage
