// interface/typed_records.hpp
//
// The toolkit's typed entries of the library's sequential reader and record
// writer: GREC73_R / GREC73_D read the next record into a single- or
// double-precision record array, PRES73_R / PRES73_D write one record from such an
// array, converting word by word where the stored precision differs. They serve
// the copy between file forms (result_copy.hpp).
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "femdb/record_words.hpp"

void GREC73_R(std::span<char> DGNAME, std::int32_t& NW, std::span<femdb::Word32> BUF, std::int32_t MAXBUF,
              std::int32_t& IERR);
void GREC73_D(std::span<char> DGNAME, std::int32_t& NW, std::span<femdb::Word64> BUF, std::int32_t MAXBUF,
              std::int32_t& IERR);
void PRES73_R(std::string_view IDGR, std::int32_t NW, std::span<const femdb::Word32> RECARR, std::int32_t NWR,
              std::int32_t& IERR);
void PRES73_D(std::string_view IDGR, std::int32_t NW, std::span<const femdb::Word64> RECARR, std::int32_t NWR,
              std::int32_t& IERR);
