// filestore/cio_primitives.hpp
//
// The lowest layer of the file store ("CIO"): open, close, rename, word transfer and
// commit of flat files of 8-byte words on the low-level descriptors of the system,
// and the byte-order flag of each open descriptor. Only the file catalogue calls
// these. No routine prints or stops: failures come back as the error number and a
// result. A descriptor 0 is a valid descriptor; only a negative one is a failure.
//
// Transfers move the bytes as they lie on disk. The byte-order flag of a descriptor
// is bookkeeping for the layers above: a file in the foreign byte order is turned
// into native values by the typed word transfers, element by element, so that
// cached pages always hold the file's own bytes.
#pragma once
#include <cstdint>
#include <string_view>

// Largest number of words one transfer moves (2,147,450,880 bytes).
inline constexpr std::int64_t kCioMaxTransferWords = 268431360;
// Longest file name after trailing blanks are cut.
inline constexpr std::size_t kCioMaxName = 512;

// Opens name in mode 1 NEW, 2 OLD, 3 UNKNOWN, 5 SCRATCH, 6 READ. On success fd is
// the descriptor (>= 0) and size the length in whole words; on failure fd is -1 and
// err the error number (0 for a name that is too long, EINVAL for an undefined
// mode).
void CioOpen(std::int64_t mode, std::int64_t& err, std::int64_t& fd, std::int64_t& size,
             std::string_view name);
// Closes fd; result 0 or -1.
void CioClose(std::int64_t fd, std::int64_t& err, std::int64_t& result);
// Renames old_name to new_name: 0 renamed, 1 the old file does not exist, -1 the
// rename (or the look at the old file) failed, -16 an existing file of the new name
// could not be removed, -17 a name is too long, -18 the old file is not writable.
void CioRename(std::string_view old_name, std::string_view new_name, std::int64_t& err,
               std::int64_t& status);
// Moves count words between buf and the file at word address addr: direction 1
// writes, any other value reads. moved = whole words moved, 0 for count 0 or at the
// end of the file, -1 on failure (err = errno).
void CioTransfer(std::int64_t fd, std::int64_t direction, std::int64_t addr, std::int64_t count,
                 void* buf, std::int64_t& err, std::int64_t& moved);
// Flushes the file's data to disk; result 0 or -1.
void CioCommit(std::int64_t fd, std::int64_t& err, std::int64_t& result);
// Sets the byte-order flag of fd (0 native, non-zero swapped).
void CioSetSwap(std::int64_t fd, std::int64_t flag);
// The byte-order flag of fd (0 for a descriptor never flagged).
std::int64_t CioGetSwap(std::int64_t fd);
