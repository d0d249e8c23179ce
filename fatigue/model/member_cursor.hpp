// fatigue/model/member_cursor.hpp
//
// The walk over the current member selection one member at a time, with the
// member's first element: the element-at-point search tries the elements of the
// selection one after the other. The selection is opened by the member-selection
// routines (QVMSBG, TVSelectSetArg), which set its cursor; this walk advances the
// state they share (FrameSelectionState's member entry). It works in directory 2,
// the model's data directory, and restores the caller's directory.
#pragma once
#include <cstdint>

// RECORD: the next member's record address, -1 when the selection is exhausted or
// undefined; ELEMENT: its first MEM.CON value (unchanged when RECORD is -1); STATUS
// 0, or 1 when no member selection is defined (reported). The member's MEM.NSP is
// stored as the number of result points of the current member. After the end of a
// walk over all members the next call starts it anew; a single member is handed out
// once.
void TVNXEL(std::int32_t& RECORD, std::int32_t& ELEMENT, std::int32_t& STATUS);
