// fatigue/engine/hotspot_points.hpp
//
// The read-out points of the active hot spots, one at a time (TVNXHP): each hot spot
// of the HOT table that is not "INACTIVE" yields its point at t/2 (read-out point
// kind 2), at 3t/2 (kind 3) and the hot spot itself (kind 1), each with the member
// record of the element that holds it. The kind is the run state's RDOKND.
#pragma once
#include <cstdint>
#include <span>

// MEMREC -1 starts a new pass. Out: the hot spot's record HOTREC, its name, the count
// of hot spots handed out, and the member record of the point's element. The end of
// the hot spots gives MEMREC -1, HOTREC -1 and COUNT 0 (status 0); a point whose
// element is not a member gives MEMREC -1 with HOTREC and COUNT kept and status 1;
// an empty HOT table or no "ACTIVE" hot spot gives status -1 and its message.
void TVNXHP(std::int32_t& MEMREC, std::span<char> NAME, std::int32_t& HOTREC, std::int32_t& COUNT,
            std::int32_t& STATUS);
