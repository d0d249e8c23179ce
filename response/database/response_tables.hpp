// response/database/response_tables.hpp
//
// The eighteen tables in which the response-statistics part keeps the data of one
// data set: body characteristics, transfer functions of first and second order with
// their data records, global matrices, specific and relative-motion points, time
// domain control data, long-term response, long-term fatigue, workability analyses
// and speed-reduction curves. RSDTAB defines them all, in one fixed order, in the
// root directory of a new model and in each new body directory, so every data set
// holds the same layout (its field handles still differ per directory).
#pragma once
#include <cstdint>
#include <span>

#include "storage/schema/table_definitions.hpp"

// Defines the eighteen tables in the current directory: BOD, LTC, LTD, MAC, MAD,
// SPP, RMP, TIC, TRC, TRD, 2TC, 2TD, WAC, WAD, FAC, FAD, SPD, SPC. A refused
// definition does not stop the others; STATUS 0, or the first failure status.
void RSDTAB(std::int32_t& STATUS);
// One table each (SPC is defined by RSDTAB itself).
void RSDBOD(std::int32_t& STATUS);
void RSDLTC(std::int32_t& STATUS);
void RSDLTD(std::int32_t& STATUS);
void RSDMAC(std::int32_t& STATUS);
void RSDMAD(std::int32_t& STATUS);
void RSDSPP(std::int32_t& STATUS);
void RSDRMP(std::int32_t& STATUS);
void RSDTIC(std::int32_t& STATUS);
void RSDTRC(std::int32_t& STATUS);
void RSDTRD(std::int32_t& STATUS);
void RSD2TC(std::int32_t& STATUS);
void RSD2TD(std::int32_t& STATUS);
void RSDWAC(std::int32_t& STATUS);
void RSDWAD(std::int32_t& STATUS);
void RSDFAC(std::int32_t& STATUS);
void RSDFAD(std::int32_t& STATUS);
void RSDSPD(std::int32_t& STATUS);

namespace response {
// The eighteen schemas in the order of RSDTAB.
std::span<const storage::TableSchema* const> response_tables();
}  // namespace response
