// fatigue/model/stress_block_tables.hpp
//
// The stress-block input of the fatigue model: long-term distributions of stress
// ranges, Weibull or histogram (LTD), fatigue loads that scale one (FLO), and the
// assignment of up to six fatigue loads with a number of cycles to each external
// load (LC_SBM). The three tables, their record accessors, the building of a
// long-term distribution from its dialog, the directory guard of those dialogs, two
// stress-block setting getters and the warning of the command routines that are not
// offered. Names are texts of 15 characters.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "storage/schema/table_definitions.hpp"

// Define LTD, FLO and LC_SBM in the current directory; status 0, or the definer's
// failure status.
void TVLTDDefine(std::int32_t& status);
void TVFLODefine(std::int32_t& status);
void TVLCSBMDefine(std::int32_t& status);

// FLO records.
void TVFLOGet(std::int32_t record, std::span<char> name, float& acf, std::int32_t& ltd);
// Creates a FLO record and stores the three fields; record: its address; status the
// kernel's status of the creation (nothing is stored unless it is 0).
void TVFLOPut(std::string_view name, float acf, std::int32_t ltd, std::int32_t& record, std::int32_t& status);

// LC_SBM records.
void TVLCSBMGet(std::int32_t record, std::int32_t& load_id, std::span<std::int32_t, 6> fatigue_loads,
                float& log10_cycles);
// Stores the number of cycles of the external load and the FLO record address of
// fatigue_load in its slot (1 to 6), creating the load's record when it has none.
// Status 0; 1 for a slot outside 1 to 6 (refused with a message, nothing changed);
// the kernel's status of a failed creation.
void TVLCSBMAddLoad(std::int32_t load_id, std::int32_t fatigue_load, std::int32_t slot, float log10_cycles,
                    std::int32_t& status);
// record := the LC_SBM record of the load id, or -1; found: whether there is one.
void TVLCSBMFind(std::int32_t load_id, std::int32_t& record, bool& found);

// LTD records.
// record := the record of the name when the table has one; otherwise a new record
// with its dynamic fields registered (status: the status of that creation).
void TVLTDFindOrCreate(std::string_view name, std::int32_t& record, std::int32_t& status);
void TVLTDGetHeader(std::int32_t record, std::span<char> name, std::span<char> type);
void TVLTDPutWeibull(std::int32_t record, std::string_view name, std::string_view description, float h);
// Stores entries 1..count of the cycles and values.
void TVLTDPutHistogram(std::int32_t record, std::string_view name, std::string_view description,
                       std::int32_t count, std::span<const float> cycles, std::span<const float> values);
void TVLTDCount(std::int32_t& count);
// names(i) := the name of the i-th record in key order, i = 1..count.
void TVLTDNames(std::int32_t count, std::span<std::string> names);
// The first record in key order whose name equals the one given, or -1.
void TVLTDFind(std::string_view name, std::int32_t& record);

// Builds a long-term distribution from the fields of its dialog ("DstName",
// "DstDescr", "DstType", "WeibH", "Xhist", "Yhist") and asks for the list
// "LngTrmDst" to be filled again. A histogram keeps at most 200 points; X and Y
// lists of different lengths keep the shorter length, with a warning.
void TVLTDCreateFromDialog(std::int32_t& status);
// The directory guard of the long-term distribution dialogs: enter remembers the
// current directory and makes directory 2 current; leave goes back when enter had
// switched. Status 1 when a switch fails; enter answers the superelement check's
// status when the model has no superelement.
void TVLTDDialogEnter(std::int32_t& directory, std::int32_t& status);
void TVLTDDialogLeave(std::int32_t directory, std::int32_t& status);
// The settings "WEIBULL SHAPE PA" and "WEIBULL NUM CYCLE".
void TVSBMWeibullShape(float& value);
void TVSBMWeibullCycles(float& value);
// The warnings of command routines: kind 1 not implemented, 2 no results file
// opened, 3 an illegal callback; other kinds issue nothing.
void TVCallbackWarning(std::int32_t kind, std::string_view action, std::string_view routine);

namespace fatigue {
const storage::TableSchema& long_term_distribution_table();  // LTD
const storage::TableSchema& fatigue_load_table();            // FLO
const storage::TableSchema& external_load_table();           // LC_SBM
// Most points of a histogram distribution.
inline constexpr std::int32_t kHistogramPoints = 200;
// Fatigue-load slots of an external load.
inline constexpr std::int32_t kFatigueLoadSlots = 6;
}  // namespace fatigue
