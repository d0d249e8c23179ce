// fatigue/engine/hotspot_points.hpp
//
// The read-out points of the active hot spots, one at a time (TVNXHP): each hot spot
// of the HOT table that is not "INACTIVE" yields its point at t/2 (read-out point
// kind 2), at 3t/2 (kind 3) and the hot spot itself (kind 1), each with the member
// record of the element that holds it. The kind is the run state's RDOKND.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// MEMREC -1 starts a new pass. Out: the hot spot's record HOTREC, its name, the count
// of hot spots handed out, and the member record of the point's element. The end of
// the hot spots gives MEMREC -1, HOTREC -1 and COUNT 0 (status 0); a point whose
// element is not a member gives MEMREC -1 with HOTREC and COUNT kept and status 1;
// an empty HOT table or no "ACTIVE" hot spot gives status -1 and its message.
//
// WALK, when given, keeps the HOT records of the pass, taken at its start, and where
// the walk is among them, so that a run's walk over many hot spots does not look at
// every record of the table for each point: the caller's HOT table must not change
// during the pass (a run's does not). Without it each call takes them afresh.
namespace engine {
struct HotspotWalk {
    std::vector<std::int32_t> records;
    bool taken = false;
    std::size_t at = 0;   // the place of the hot spot handed out last
};
}  // namespace engine
void TVNXHP(std::int32_t& MEMREC, std::span<char> NAME, std::int32_t& HOTREC, std::int32_t& COUNT,
            std::int32_t& STATUS, engine::HotspotWalk* WALK = nullptr);
