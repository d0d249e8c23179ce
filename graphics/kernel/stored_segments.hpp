// graphics/kernel/stored_segments.hpp
//
// The application routines that act on kept picture segments and on the picture
// buffers that keep them: RLSBUF gives a buffer back (the devices forget every
// segment it kept), PICATR sets whether the next segments are retained, BGNGRP and
// ENDGRP bracket nested groups (at most ten levels; their identifiers are what a
// pick in a stored segment answers), and PICCTL switches a stored segment's
// detectability (only detectable segments are searched when the user picks).
#pragma once
#include <cstdint>
#include <span>

// Gives a registered picture buffer back to the application (routine 7).
void RLSBUF(std::span<std::int32_t> buffer);
// Retain flag 0 or 1 of the next picture segments (routine 166).
void PICATR(std::int32_t value);
// Opens a group with an identifier 1..4095 inside the open segment (routine 186).
void BGNGRP(std::int32_t identifier);
// Closes the innermost group (routine 187).
void ENDGRP();
// Makes a stored segment detectable (1) or not (0) (routine 66).
void PICCTL(std::int32_t segment, std::int32_t value);
// The stored-segment worker behind PICCTL (operation 2).
void G1SCTL(std::int32_t segment, std::int32_t value, std::int32_t operation);
