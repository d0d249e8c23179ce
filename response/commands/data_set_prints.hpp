// response/commands/data_set_prints.hpp
//
// The overview and data-set prints of the response-statistics part, through the
// print tables to the destination of PRINT DESTIN: the data sets (or superelements)
// with the current one and, for a body, its description and dates; the global
// overview of what the current data set holds and the overviews by kind; the table
// of specific points. Each makes the root current where it reads SUP, SPP, FUN
// spectra and WST and restores the caller's directory before it returns.
#pragma once
#include <cstdint>
#include <string_view>

// "Dat" (data sets and the current body's description) or "Sup" (superelements).
// STATUS 0; 1 when the print could not be made (reported).
void RSPSUP(std::string_view KIND, std::int32_t& STATUS);
// The global overview ("All") or the overview of one kind ("LTR", "Mat", "RCS",
// "RSp", "RVa", "STR", "SPP", "WSP", "WSF", "WSt", "Wor"); another kind prints
// nothing. STATUS as RSPSUP's.
void RSPOVW(std::string_view KIND, std::int32_t& STATUS);
// The specific points: PHASE 1 opens the table, 2 prints the point NAME (its fetch
// status when it is missing), 3 closes the table; another phase gives -1, as does
// output stopped by the user.
void RSPSPP(std::int32_t PHASE, std::string_view NAME, std::int32_t& STATUS);
