// femdb/record_writing.hpp
//
// Writing records to the current output file: PRES73 stores one record of a data
// group (on the direct-access result file through the group's pointer table, on an
// interface file as a card); PREM73 and its toolkit twins PREM73_R / PREM73_D
// write further words of a record from a word position on, moving a record that
// must grow to a larger area.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "femdb/record_words.hpp"

void PRES73(std::string_view IDGR, std::int32_t NW, std::span<const Word32> DATA, std::int32_t LBUF,
            std::int32_t& IERR);
void PREM73(std::string_view IDGR, std::int32_t NW, std::span<const std::int32_t> IREF, std::int32_t NREF,
            std::int32_t IPOS, std::span<const Word32> RECARR, std::int32_t& NWR, std::int32_t& IERR);
void PREM73_R(std::string_view IDGR, std::int32_t NW, std::span<const std::int32_t> IREF, std::int32_t NREF,
              std::int32_t IPOS, std::span<const Word32> RECARR, std::int32_t& NWR, std::int32_t& IERR);
void PREM73_D(std::string_view IDGR, std::int32_t NW, std::span<const std::int32_t> IREF, std::int32_t NREF,
              std::int32_t IPOS, std::span<const Word64> RECARR, std::int32_t& NWR, std::int32_t& IERR);

namespace femdb {
// The body of PRES73 on a record array of either precision (PRES73 and the
// toolkit's typed entries).
template <typename W>
void write_record(std::string_view routine, std::string_view IDGR, std::int32_t NW, std::span<const W> DATA,
                  std::int32_t LBUF, std::int32_t& IERR);
}  // namespace femdb
