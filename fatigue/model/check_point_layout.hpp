// fatigue/model/check_point_layout.hpp
//
// Which result points of an element a fatigue check visits. The element driver, the
// element checks, the stress extraction, the dump and result writers and the result
// display all ask TVCheckPointLayout before they loop over an element's points: from
// the element type, the run's check position (setting "FATIGUE CHECK POINTS") and,
// for shells, the checked side, it gives the element's number of result points, the
// number of points to check and their indices.
//
// Result points of the thin shells are numbered surface by surface, each surface
// with its corners and its centre: FQUS24 bottom 1 2 3 4 5 (3 the centre), top
// 6 7 8 9 10 (8 the centre); FTRS25 bottom 1 2 3 4 (3 the centre), top 5 6 7 8
// (7 the centre).
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

// position: one of "STRS-PNT", "SURF-PNT", "CORN-PNT", "MID-PLAN", "MEMBRANE",
//           "CENT-STRS", "CENT-SURF", "CENT-MIDP", "CENT-MEMB" (15 characters,
//           compared blank-padded; a position containing "CENT-" is a centre kind)
// type:     element type number
// kind:     out; 2 first. Shells: the surface of the selected points (1 bottom,
//           2 top, 2 also for both); solids: the family code handed to the stress
//           extraction (6 IHEX20, 1 LHEX21, 5 IPRI30 and TPRI32, 2 ITET31 and TETR33)
// side:     "BOTTOM", "TOP" or "BOTH" (8 characters, compared blank-padded)
// total:    out; result points of the element type
// count:    out; points to check
// indices:  out; up to 8 point numbers (from 1); for the centre kinds the points
//           whose values form the centre points (only count matters otherwise)
// A type without a layout (any type outside the ten of the fatigue check) sets
// kind only and leaves total, count and indices as the caller had them.
void TVCheckPointLayout(std::string_view position, std::int32_t type, std::int32_t& kind, std::string_view side,
                        std::int32_t& total, std::int32_t& count, std::span<std::int32_t> indices);

namespace fatigue {
// Room of the indices of TVCheckPointLayout.
inline constexpr std::int32_t kLayoutIndices = 8;
}  // namespace fatigue
