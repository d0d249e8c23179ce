// graphics/kernel/input_requests.hpp
//
// Input requests and picking. REQPCK (223) asks the current device for a pick with
// a pick tool (201..299), REQCHR (226) for character codes from the character tool 3.
// Both answer at once where nobody can pick: the pick request's answer k > 0 names
// the tool that picked; -1 and 0 both mean no pick (REQPCK returns 0 and 0); an empty
// tool list is error 40 and any other negative answer error 19 (both severity 3).
// Before an "H" exchange the integer words and the reals are cleared, so a device
// that answers nothing returns zeros, never the words of an earlier order.
//
// A tool number holds the tool in its low 10 bits and an optional device number in
// bits 10..15, which makes that device current for the request (the old one is
// current again afterwards). Devices see a tool as (tool / 100) * 256 + tool % 100.
//
// A device that leaves the search to the package answers the character tool's "H"
// exchange with -1 as its first integer; REQCHR then asks the stored-segment search
// (segment_picking.hpp), which the start-up binds with the picture buffers
// (graphics::bind_kept_segments); unbound, it reports that picking in stored
// segments is not available and returns no codes.
#pragma once
#include <cstdint>
#include <span>

// Pick request with the pick tool; a and b receive the two words of the pick, 0 and
// 0 without a pick (routine 223).
void REQPCK(std::int32_t tool, float& a, float& b);
// Character request with the character tool (3): up to wanted (1..10) non-zero codes
// and their count (routine 226).
void REQCHR(std::int32_t tool, std::int32_t wanted, std::span<std::int32_t> codes, std::int32_t& count);

// The prologue of the input routines: a current device is required; the tool is
// checked against the class range. False when the prologue refused.
bool G1INPR(std::int32_t routineNumber, std::int32_t tool, std::int32_t inputClass);
// Splits a tool number; a device part selects that device at position 1 (error 41
// elsewhere). Returns the device form of the tool.
std::int32_t G1TOOL(std::int32_t tool, std::int32_t position);
// Pick request with the tools of the list (ended by -1): the position of the tool
// that picked, 0 without a pick; the pick data in ints and words.
std::int32_t G1PICK(float waitTime, std::span<const std::int32_t> tools, std::span<std::int32_t> ints,
                    std::int32_t nInts, std::span<float> words, std::int32_t nWords);
// One exchange with an input tool: code 73 initialises it, 72 requests input.
void G1INRQ(std::int32_t code, std::int32_t argumentBase, std::int32_t tool, std::span<std::int32_t> ints,
            std::int32_t n, std::span<float> reals, std::int32_t m);

namespace graphics {

// The search of the stored segments for REQCHR: fills up to wanted codes and
// answers their count.
using StoredSegmentSearch = std::int32_t (*)(std::span<std::int32_t> codes, std::int32_t wanted);
StoredSegmentSearch bind_stored_segment_search(StoredSegmentSearch search);
// Whether the last REQPCK delivered a pick.
bool last_pick_delivered();

// Points given besides the device. A pick request of two words a point (REQPCK: one
// point; G1PICK with four words: the two corners of a rubber band, its anchor first)
// asks the bound point input first: read answers 1 with the points in xy (X and Y of
// each in the order given), 0 when it refused them (no pick is delivered), -1 when it
// has none, and then the device is asked; device_picks tells whether the current
// device is one a person picks on. Every point the device delivers goes to record
// (in the same order), which may change it in place before the request hands it on.
// Unbound, the device alone answers.
struct PointInput {
    std::int32_t (*read)(std::int32_t count, std::span<float> xy, bool device_picks) = nullptr;
    void (*record)(std::span<float> xy) = nullptr;
};
PointInput bind_point_input(PointInput input);

}  // namespace graphics
