// femdb/record_reading.hpp
//
// Reading records of the current input file by their reference values: GRES73
// (one record into a single-precision buffer), GNRC73 (how many records a data
// group holds and over which range), RWND73 (positions the sequential reading of
// GREC73), and GREM73 with its toolkit twins GREM73_R / GREM73_D (the words of a
// record from a word position on, or the continuation of a card begun by GREC73).
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "femdb/record_words.hpp"

void GRES73(std::string_view CNAME, std::int32_t& NW, std::span<const std::int32_t> IREF, std::int32_t NREF,
            std::span<Word32> BUF, std::int32_t NWMAX, std::int32_t& IERR);
void GNRC73(std::string_view CNAME, std::int32_t& NREC, std::span<std::int32_t> IREF, std::int32_t& NREF,
            std::int32_t& IERR);
void RWND73(std::string_view CNAME, std::int32_t IPOS, std::int32_t& ITYPE, std::int32_t& IERR);

void GREM73(std::string_view IDGR, std::int32_t& NW, std::span<const std::int32_t> IREF, std::int32_t NREF,
            std::int32_t IPOS, std::span<Word32> RECARR, std::int32_t& NWR, std::int32_t& IERR);
void GREM73_R(std::string_view IDGR, std::int32_t& NW, std::span<const std::int32_t> IREF, std::int32_t NREF,
              std::int32_t IPOS, std::span<Word32> RECARR, std::int32_t& NWR, std::int32_t& IERR);
void GREM73_D(std::string_view IDGR, std::int32_t& NW, std::span<const std::int32_t> IREF, std::int32_t NREF,
              std::int32_t IPOS, std::span<Word64> RECARR, std::int32_t& NWR, std::int32_t& IERR);
// Clears the first N1 x N2 words of A when both are positive.
void CLRW73(std::span<double> A, std::int32_t N1, std::int32_t N2);

namespace femdb {
// A scope in which the library prints nothing: for the keyed reads of a read-ahead
// that leaves a record it cannot read out, so that the reader that uses the record
// reads it again and the library reports it once, where the record is used. The
// statuses are those of any read.
class QuietReads {
public:
    QuietReads();
    ~QuietReads();
    QuietReads(const QuietReads&) = delete;
    QuietReads& operator=(const QuietReads&) = delete;
};

// The direct-access path of GREC73: the next record of data group name.
void read_result_file_sequential(std::string_view name, std::int32_t& NW, std::span<Word32> BUF,
                                 std::int32_t MAXBUF, std::int32_t& IERR);
}  // namespace femdb
