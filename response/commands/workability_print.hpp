// response/commands/workability_print.hpp
//
// RSPWOR, the print of one workability analysis of the current data set (PRINT
// WORKABILITY): a table of the wave directions with the scatter diagram assigned to
// each and its total (an occurrence count when above 1, else a probability), then
// the workability of every response variable of the analysis per direction as a
// percentage of the occurrences, with the combination of all variables last under
// "Combined" when there are several. The directions go into blocks of nine (PRINT
// ORIENT 1), six (2) or all of them (3), one percentage table per block.
//
// The analysis keeps its workabilities as shares of 1; the print shows them times 100.
#pragma once
#include <cstdint>
#include <string_view>

// STATUS 0 printed; -1 when the analysis or its data cannot be fetched (reported by
// the store), a table cannot be printed, or the user stopped the print.
void RSPWOR(std::string_view NAME, std::int32_t& STATUS);
