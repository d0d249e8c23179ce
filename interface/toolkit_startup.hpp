// interface/toolkit_startup.hpp
//
// Start-up of the interface-file toolkit and its array registry. BXFTOL starts the
// toolkit once: it prints the version line, fixes the MD-files and their units
// (MdFileUnits), sets up the registry of the file store's CD-arrays (ArrayRegistry)
// and starts the direct-access file store. The registry lends CD-arrays to callers:
// BXFREG takes a free slot, BXFFND finds a used slot again by owner and
// description, BXFFRE gives slots back. The result-file interface takes a slot for
// each temporary pointer table; BXFTOL binds it to this registry.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr std::int32_t kArrayRegistrySlots = 99;
inline constexpr std::int32_t kMaxMdFiles = 99;

// State of one registry slot.
enum ArraySlotState : std::int32_t {
    kSlotNotOpened = -2,
    kSlotFree = 0,
    kSlotUsed = 1,
    kSlotInternal = 2,
};

// The table of CD-arrays of the file store and who holds them; slot k is CD-array k.
struct ArrayRegistry {
    struct Slot {
        std::int32_t state = kSlotNotOpened;       // -2 not opened, 0 free, 1 used, 2 internal
        std::string owner = "<NONE>";              // 6 characters, blank-padded
        std::string description = std::string(50, ' ');  // 50 characters, blank-padded
    };
    std::array<Slot, kArrayRegistrySlots> slots;   // slots 1..99 at 0..98
    std::int32_t last_found = 0;                   // slot found last by BXFFND
};

// The MD-files of the result-file interface: MD-file k is opened on unit(k).
struct MdFileUnits {
    std::int64_t NMD = 0;                          // number of MD-files
    std::array<std::int64_t, kMaxMdFiles> units{}; // unit of MD-file 1..NMD
    std::array<std::int64_t, kMaxMdFiles> block_codes{};  // block-size code of each, 1
};

// Starts the toolkit (see toolkit_startup.cpp for the steps).
void BXFTOL(std::int32_t& IMSG, std::int32_t& IPRINT, std::int32_t& NCDA, std::span<std::int32_t, 2> ICDU,
            std::int32_t& NMD, std::span<const std::int32_t> IMDU, std::int32_t& IERR);
// Version texts of the toolkit, each blank-padded or cut to its span.
void BXFVER(std::span<char> PRGNAM, std::span<char> TITLE, std::span<char> VERSN, std::span<char> TEXT1,
            std::span<char> TEXT2, std::span<char> VDATE);
// Takes the lowest free slot for owner / description.
void BXFREG(std::string_view OWNER, std::string_view DESCR, std::int32_t& ISLOT, std::int32_t& IERR);
// Finds a used slot of the owner whose description begins with DESCR.
void BXFFND(std::string_view OWNER, std::span<char> DESCR, std::int32_t& ISLOT, std::int32_t& IERR);
// Frees one slot, or every used slot for ISLOT -1.
void BXFFRE(std::int32_t ISLOT, std::int32_t& IERR);

namespace interface {
// Read-only views of the toolkit's state.
const ArrayRegistry& array_registry();
const MdFileUnits& md_file_units();
// Sets the registry, the MD-file table and the start flag afresh (for tests).
void reset_toolkit();
}  // namespace interface
