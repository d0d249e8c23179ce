// fatigue/displays/member_pick.hpp
//
// The pick routine of the "Element Name" field of the element selection dialog: a
// pick in the graphics window becomes the names of the picked members, put under
// "PickHitValue" (names) and "PickHitDesc" ("Member: " and the name); a pick that
// hits no member clears both. In line mode nobody picks, so a pick answers at once
// with nothing picked.
#pragma once
#include <cstdint>
#include <string_view>

// Answers a pick action (its last three characters "PCK", any case); status 1 for
// another action or a failing dialog call, with a message, else 0.
void FCXMEM(std::string_view ACTION, std::int32_t& STATUS);
