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

namespace environment {
// Registers with the storage kernel the tables whose record writes are inputs of a
// run's wave environment and damage (their writes raise the model-change count): the
// environment's own and the directional spectra, second S-N curves and earthquake
// data it reads. Every definer above calls it before its table is defined, and the
// program's start-up calls it once (for a model whose tables already exist); calling
// it again changes nothing.
void register_run_input_tables();
}  // namespace environment
