// graphics/kernel/segment_picking.hpp
//
// Picking in kept segments. A device that leaves the picking to the package answers
// the character tool's "H" exchange with -1 as its first integer; REQCHR then asks
// this search (bound at start-up), which walks the visible and detectable stored
// segments of the current device, highest priority first (every priority is 0 in
// this program, so buffers from the most recently registered on and segments in
// ascending number), and runs each record's orders against the pick aperture. The
// first primitive hit inside at least one group wins: the answer is the segment
// number followed by the group identifiers that enclose the primitive, outermost
// first (at most nine levels).
//
// The aperture is a box in 1/8192 units of the normalised square around the pick
// point: a line is hit when it crosses the box (with line kind 2 only its end
// point counts), a marker when it lies in the box, a filled area when an edge
// crosses the box or the box centre lies inside it by the even-odd rule, a text
// when the box centre lies inside the box of the text that the device measures
// ("J"), raster runs of a software fill when they meet the box. Only the box
// aperture is built: a third input value below -10 asks for a polygon aperture,
// whose vertex list nothing in this program fills, and finds nothing.
//
// A record holding an order the search does not know (a page end 8/4, an update
// mode 8/10, a group of its own) or cut inside an order ends the whole search
// without a result.
#pragma once
#include <cstdint>
#include <span>

// G2STOR kind 5: the pick search. In: replyData[1..4] (pick x, y in normalised
// units, aperture width and height), orderWord (the device value whose segments are
// searched). Out: orderWord and orderData[1..9], the segment and the group
// identifiers, zeros after them.
void G2PICK();
// Tests one record: -1 stops the walk (a hit, or an order the search does not
// know), 1 goes on.
std::int32_t G2PSEG(std::int32_t base, std::int32_t start);
// Interprets the record being read against the aperture: count receives the group
// depth at a hit, 0 without one, -1 for an order it does not know.
void G2INTP(std::int32_t& count);
// Box outcode of a point: 1 left, 8 right, plus 2 below, 4 above.
std::int32_t G2BOXC(std::int64_t x, std::int64_t y);
// Toggles parity when the edge a-b crosses the horizontal ray from t towards
// smaller x.
void G2CROS(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by, std::int64_t tx, std::int64_t ty,
            std::int32_t& parity);

namespace graphics {

// The stored-segment search of REQCHR: up to wanted non-zero codes and their count.
std::int32_t stored_segment_search(std::span<std::int32_t> codes, std::int32_t wanted);

}  // namespace graphics
