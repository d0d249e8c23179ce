// filestore/word_transfers.hpp
//
// Word transfers between a caller's buffer and an open MD-file. Single-precision
// values and control-packet units are 4 bytes, two to an 8-byte word, and are
// addressed in half-word units (unit 2w - 1 is the first half of word w); doubles
// and 8-byte words are one to a word; integers follow the file's integer-width code
// (1: 4-byte integers in half-word units, 2 or 0: 8-byte integers in words scaled by
// the integers per real k). Paged files go through the page cache, direct files
// (negative sector size) by whole sectors through the catalogue.
//
// A file in the foreign byte order is read with each value's bytes reversed by its
// width: 4 bytes for single words and 4-byte integers, 8 for doubles and 8-byte
// integers. Such files are read-only.
//
// Each routine advances IPT past the units transferred and returns at once while the
// error flag IERR is negative; failures set IERR.
#pragma once
#include <cstdint>
#include <span>

void MARS02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, std::span<float> buf);
void MARS02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, std::span<std::int32_t> buf);
void MARI02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, std::span<std::int64_t> ibuf);
void MARD02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, std::span<double> dbuf);
void MAWS02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, std::span<const float> buf);
void MAWS02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, std::span<const std::int32_t> buf);
void MAWI02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, std::span<const std::int64_t> ibuf);
void MAWT02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, std::span<const double> wbuf);
void MAWT02(std::int64_t ifile, std::int64_t& ipt, std::int64_t nw, std::span<const std::int64_t> wbuf);

namespace filestore {
// True when MD-file ifile is read in the foreign byte order.
bool md_file_swapped(std::int64_t ifile);
// The single-precision words of MD-file ifile from half-word unit ipt on as they lie
// in the cached page that holds ipt (read in first when it is not cached), without a
// copy: a pointer to them, with the count of words that the page holds from there
// (no further than the data written) in count. nullptr where the words cannot be had
// so (a direct file, a file in the foreign byte order, an address outside the
// written data: nothing reported, the caller reads them by MARS02, which reports; a
// page that cannot be read: reported and the error flag set, as by MARS02). The
// pointer serves until the next transfer of the file store.
const std::int32_t* view_singles(std::int64_t ifile, std::int64_t ipt, std::int64_t& count);
// The same for the 8-byte integers of a file of integer-width code 0 or 2 with one
// integer to a real, from word ipt on (nullptr for any other file).
const std::int64_t* view_ints(std::int64_t ifile, std::int64_t ipt, std::int64_t& count);

// Where the words of MD-file ifile lie for a reader on another thread, with a
// descriptor of its own (the store itself serves one thread): byte b of the file's
// words is byte b of the file under descriptor, which holds written 8-byte words.
struct OwnReading {
    std::int64_t descriptor = -1;
    std::int64_t written = 0;
};
// False where the words cannot be read so (nothing is reported): where view_singles
// would decline them (a direct file, a file in the foreign byte order, a traced
// store), integers other than one 8-byte word to a real, or a page of the file in
// the cache that holds changes not yet written.
bool own_reading(std::int64_t ifile, OwnReading& out);
}  // namespace filestore
