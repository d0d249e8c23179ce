// filestore/filestore_startup.hpp
//
// Start-up of the file store: OPEN00 runs once before any MD-file, CD-array or save
// file is used. It builds the library identification, prints the banner, checks
// the counts, reserves and opens the MD-files and save files given a unit, opens
// the control-data storage, sets up the page buffers and the allocation accounts and
// leaves every MD-file table entry closed. Every state of the store is set afresh
// here (the parameter block keeps its values; the error flag is cleared).
//
// Per-file tables handed to OPEN00 (one word per file):
//   mnws   block-size code of each MD-file (1 the default page size, above 1 that size;
//          positive also makes the file an allocation file),
//   mnwsr  sector length of each save file, msfu its unit,
//   mmdfu  unit of each MD-file (0: no file is opened for it at start-up),
//   mcdfu  the master-file and CD-file units (negative master unit: control data in
//          memory; either 0: no control-data storage).
#pragma once
#include <cstdint>
#include <span>

// Starts the store. nwr 0 keeps the default page size and returns it; a negative
// value is taken by its absolute value.
void OPEN00(std::int64_t ncda, std::int64_t nmdf, std::int64_t& nwr, std::int64_t nsf,
            std::span<const std::int64_t> mnws, std::span<const std::int64_t> mnwsr,
            std::span<const std::int64_t> msfu, std::span<const std::int64_t> mmdfu,
            std::span<const std::int64_t> mcdfu);
// Library identification "VEBLAN " version "/" date "/SP" or "/DP", blank-padded.
void LVER00(std::span<char> text);
// Reserve and open the MD-files, the save files; initialise the MD-file entries.
void MDOP00(std::span<const std::int64_t> mnws, std::span<const std::int64_t> mmdfu);
void SAOP00(std::span<const std::int64_t> mnwsr, std::span<const std::int64_t> msfu);
void MDIN00();
// Start counter and restart flag of the toolkit's start-up.
void OPNC00();
std::int64_t OPNG00();
void FLGS00(std::int64_t flag);
std::int64_t FLGG00();

namespace filestore {
// The block-size code given to OPEN00 for MD-file ifile (0 when none): the value the
// result-file interface passes to MAOP02 as its allocation request.
std::int64_t md_file_size_entry(std::int64_t ifile);
}  // namespace filestore
