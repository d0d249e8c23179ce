// femdb/record_deletion.hpp
//
// Deleting data from the direct-access result file: DTAB73 removes a whole data
// group (its records, its pointer table and its header), DREC73 one record given
// by its reference values. The freed space goes back to the file's allocation
// accounts. Neither works on interface files.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

void DTAB73(std::string_view IDGR, std::int32_t& IERR);
void DREC73(std::string_view IDGR, std::int32_t& NW, std::span<const std::int32_t> IREF, std::int32_t NIREF,
            std::int32_t& IERR);
