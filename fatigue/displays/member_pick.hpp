// fatigue/displays/member_pick.hpp
//
// The pick routine of the element-name fields (the element selection's "Element
// Name", and through TVSELE the fields of the assignment, deletion and dump dialogs):
// a pick in the graphics window becomes the name of the picked member, without its
// leading blanks, put under "PickHitValue" (names) and "PickHitDesc" ("Member: " and
// the name); a pick that hits no member clears both. The member is the one the kept
// pick structure of the display finds at the point or, for a display that keeps
// none (the superelement's), the one it draws within 0.005 of the point (see
// framecheck::element_shown_near). In line mode nobody picks, so a pick answers at
// once with nothing picked.
#pragma once
#include <cstdint>
#include <string_view>

// Answers a pick action (its last three characters "PCK", any case); status 1 for
// another action or a failing dialog call, with a message, else 0.
void FCXMEM(std::string_view ACTION, std::int32_t& STATUS);
