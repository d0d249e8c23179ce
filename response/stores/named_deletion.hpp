// response/stores/named_deletion.hpp
//
// RSDELF: deletes one named object of the current directory with all its data
// records: a long-term response or slamming result (LTC with its LTD records), a
// response, cross or short-term response spectrum or a wave spectrum (function
// records of FUN), a response variable (TRC with its TRD records), a specific point
// (SPP), a workability analysis (WAC with its WAD records) or a long-term fatigue
// result (FAC with its FAD records). Second-order transfer functions, matrices,
// speed-reduction curves and data sets are not deleted here.
//
// Deleting a response spectrum lowers the data set's response-spectrum counter
// "MAX_RE_SPEC", deleting a cross spectrum its cross-spectrum counter "MAX_CO_SPEC"
// (the entries at the current directory number), so that the next spectrum made
// takes the number that became free.
#pragma once
#include <cstdint>
#include <string_view>

// TYPE: "RESPONSE", "SLAMMING", "RES-SPC-CROSS", "RES-SPC-AUTO", "SHO-TRM-RESP",
// "SPEC-POINT", "WORK-ANALY", "FAT-CALC", or any type beginning with "RES-VAR" or
// "WAV-SPC". NAME is taken as 8 characters. STATUS 0 deleted; 1 no object of that
// name (nothing reported, nothing changed); -1 TYPE is none of these ("RSDELF called
// with illegal type:" at star level 5, nothing deleted).
void RSDELF(std::string_view TYPE, std::string_view NAME, std::int32_t& STATUS);
