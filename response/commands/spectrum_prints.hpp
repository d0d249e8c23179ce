// response/commands/spectrum_prints.hpp
//
// Two phased prints of the response-statistics part through the print tables: the
// statistics of response spectra or cross spectra (RSPSPC, table "RSPFUN") and the
// values of second-order transfer functions (RSPTRF, table "RESVAR"). Phase 1 defines
// and opens the table, phase 2 prints one object, phase 3 deletes the definition;
// STATUS -1 for another phase or when the user stopped the output, the fetch status
// of a missing object (nothing printed for it).
#pragma once
#include <cstdint>
#include <string_view>

// KIND 1 response spectra ("IRS" records), 2 cross spectra ("IRC") of the current
// data set; NUMBER the record number.
void RSPSPC(std::int32_t PHASE, std::int32_t KIND, std::int32_t NUMBER, std::int32_t& STATUS);
// The second-order transfer function NAME of the current data set for the two
// directions (degrees) and the Froude number.
void RSPTRF(std::int32_t PHASE, std::string_view NAME, float FIRST, float SECOND, float FROUDE,
            std::int32_t& STATUS);
