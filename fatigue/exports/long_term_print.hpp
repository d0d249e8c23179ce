// fatigue/exports/long_term_print.hpp
//
// PRINT LONG-TERM-RESPONSE (dialog TvPriLtrRsp, action texts "Pri+Ltr+..."): the
// long-term stress response of executed runs, per stress component, wave direction
// and probability level or return period, written to the long-term response file
// (the settings "LTR FIL PRFX", "LTR FIL NAME" and "LTR FIL EXT"; "TarvikLtr.lis"
// by default). TVDLTR is the command routine; it sets the dialog's input cases and
// hands every call to the hot-spot print TVDLH or the element print TVDLE, whose
// accept reads and checks the page's choices and then has the file written
// (long_term_file.hpp): the run's stored long-term component data of each point,
// its long-term values from TVLongTermResponse, which the VTF file's long-term
// blocks read too.
//
// The file is opened by every accepted print ("New" keeps an existing file as
// ".bak", "Old" appends) and closed at its end on every way out. An accept that
// ends on an error answers 1 (nothing of it is journalled); the settings of the
// file are recorded only once the dialog's choices have passed their checks.
#pragma once
#include <cstdint>
#include <string_view>

void TVDLTR(std::string_view ACTION, std::int32_t& STATUS);
void TVDLH(std::string_view ACTION, std::int32_t& STATUS);
void TVDLE(std::string_view ACTION, std::int32_t& STATUS);
