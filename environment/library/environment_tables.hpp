// environment/library/environment_tables.hpp
//
// Definitions of the environment module's eight tables in the current directory of
// the model database: results interface files (RIF), loadsets (LST), load cases and
// combinations (RES), functions (FUN), deterministic and frequency-domain wave
// directions (DWD, FWD), S-N curves (SNC) and wave statistics (WST). The fields are
// declared in a fixed order, which is part of the stored format. Each routine sets
// its status to 0; the kernel reports its own definition errors.
#pragma once
#include <cstdint>

void QVRIFT(std::int32_t& STATUS);
void QVLSTT(std::int32_t& STATUS);
void QVREST(std::int32_t& STATUS);
void QVFUNT(std::int32_t& STATUS);
void QVDWDT(std::int32_t& STATUS);
void QVFWDT(std::int32_t& STATUS);
void QVSNCT(std::int32_t& STATUS);
void QVWSTT(std::int32_t& STATUS);
