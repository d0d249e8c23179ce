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
}  // namespace filestore
