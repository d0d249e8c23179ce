// fatigue/model/model_schema.hpp
//
// The program's database schema. TVINTB defines the tables of directory 1 when a
// new model is created: the data sets (SUP), results interface files (RIF),
// loadsets (LST), the response-statistics tables of the COMMON area, load cases
// (RES), functions (FUN), wave directions (DWD, FWD), S-N curves (SNC), wave
// statistics (WST) and the environment of a run (ENV). TVIUST defines the tables of
// a new superelement directory at FILE TRANSFER: materials, members, joints,
// positions, the sets library's tables, usage factors, hot spots and weld normal
// lines, runs, the stress-block input and the stress-block damage tables.
//
// Both work in the current directory and neither opens nor completes it. A table
// that cannot be defined (the kernel reports why) stops the routine with a
// non-zero status, so that the step that called it fails instead of leaving a model
// with a table missing.
#pragma once
#include <cstdint>

#include "storage/schema/table_definitions.hpp"

// Status 0, or the failure status of the first definition that failed.
void TVINTB(std::int32_t& status);
void TVIUST(std::int32_t& status);

namespace fatigue {
const storage::TableSchema& environment_table();     // ENV
const storage::TableSchema& element_damage_table();  // DMD
const storage::TableSchema& hotspot_damage_table();  // DMDH
}  // namespace fatigue
