// fatigue/exports/vtf_command.hpp
//
// TVDVTF, the command routine of DEFINE FATIGUE-RESULTS-VTF-FILE (dialog
// TvDefFatVtf, action texts "Def+Vtf+...") and PRINT FATIGUE-RESULTS-VTF-FILE
// (dialog TvPriFatVtf, "Pri+Vtf+..."), which share their fields under the prefixes
// "DefVtf" and "PriVtf". The Define records in VtfOutputOptions which element
// results the next fatigue run writes to the VTF file; the Print writes them at once
// for executed runs through TVVTFF, once per run, or once per stress component and
// long-term parameter. The long-term definitions call it with "Def+LTP+Par+Acc" and
// "Def+LTR+Par+Acc" to offer or hide the long-term choice of both dialogs.
//
// An accept that is refused (status 1) changes nothing: the choice is read and
// checked in full before any of it is recorded. A Print leaves the output choice of
// the last accepted Define (and its VTF file settings) as it found them, so a later
// run writes what that Define asked for; it stops at the first output that fails.
#pragma once
#include <cstdint>
#include <string_view>

void TVDVTF(std::string_view ACTION, std::int32_t& STATUS);
