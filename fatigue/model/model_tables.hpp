// fatigue/model/model_tables.hpp
//
// Tables of a superelement directory that describe where fatigue is checked and
// what a run found: MEM (one record per member, that is per finite element taken
// over from the results interface file), HOT (one per user-defined hot spot), WNL
// (one per weld normal line), USE (one per checked point of a run, with its usage
// factor), RUN (one per run, with its settings, its lists of checked objects and
// the saved run state) and DMR (the head table of stress-block damage results).
// The field order and the texts are part of the stored format.
#pragma once
#include <cstdint>

#include "storage/schema/table_definitions.hpp"

// Each defines its table (HOT, then WNL) in the current directory; status 0, or
// the definer's failure status. The stress-block head table takes no status.
void TVDefineMemberTable(std::int32_t& status);
void TVDefineHotspotTables(std::int32_t& status);
void TVDefineUsageTable(std::int32_t& status);
void TVDefineRunTable(std::int32_t& status);
void TVDefineStressBlockTable();

namespace fatigue {
const storage::TableSchema& member_table();
const storage::TableSchema& hotspot_table();
const storage::TableSchema& weld_normal_line_table();
const storage::TableSchema& usage_table();
const storage::TableSchema& run_table();
const storage::TableSchema& stress_block_table();
}  // namespace fatigue
