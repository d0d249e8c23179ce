// graphics/kernel/segment_replay.hpp
//
// Redisplay and replay of kept segments. A device whose segments the order store
// keeps (device kind 4) sees each segment drawn from its record: when the segment
// ends, when a stored segment is removed (the picture is drawn again without it, or
// on a device with bit 5 of its second device word only the removed segment is
// drawn over in the background colour), and whenever the stored segments of a
// device are regenerated. Replayed orders go straight to the driver (request kind 2
// of the dispatcher), never through the sender, so they are not stored again; the
// group orders of a record are kept for the pick search and are not replayed.
//
// Device-only orders (order length 0): (2, 3, v) selects device window v, (13, 0, v)
// clears it, (13, 1, 0) a record's replay begins, (13, 2, 1) and (13, 2, 0) bracket a
// regeneration while a segment is open, (13, 3, 1) and (13, 3, 0) the redraw of a
// removed segment.
//
// The walk visits the visible records of one device entry whose device value is
// curValue, in ascending priority (ties in directory order: buffers from the most
// recently registered on, within a buffer in ascending segment number), holding at
// most 50 records at a time. The pick walk takes the records that are also
// detectable, highest priority first.
//
// Records are read 16-bit half by half (G2GETH) from the read state of the order
// store, in blocks of at most 50 words. Only records of the order store are ever
// read: a memory-device record (device kind 1) has its own format and is neither
// replayed nor searched.
#pragma once
#include <cstdint>
#include <span>

// A routine called for a record (buffer handle, first word index); a negative
// answer stops the walk.
using SegmentRoutine = std::int32_t (*)(std::int32_t base, std::int32_t start);

// Replays a record to the current device; answers 1.
std::int32_t G2REPL(std::int32_t base, std::int32_t start);
// Redisplays a segment whose record the last "D" named: mode 1 draws it over, mode
// 0 draws the picture again without it.
void G2SHOW(std::int32_t segment, std::int32_t mode);
// Calls the routine for each visible record of the device entry with device value
// curValue, in ascending priority.
void G2WALK(std::int32_t entry, SegmentRoutine routine);
// The pick walk: records visible and detectable, highest priority first.
void G2PWLK(std::int32_t entry, SegmentRoutine routine);
// Regenerates the current device from its stored segments.
void G2REGN();
// Reads the next k halves of the record being read into halves[0..k-1]; false when
// the record ended first (readStatus -1 when it ended at the k-th half, 1 earlier).
bool G2GETH(std::int32_t k, std::span<std::int32_t> halves);

namespace graphics {

// Starts reading the record at (base, start) after its word [6], up to word
// lastWord.
void start_record_reading(std::int32_t base, std::int32_t start, std::int32_t lastWord);
// Sends a device-only order (group, subtype, value) straight to the driver.
void send_device_order(std::int32_t group, std::int32_t subtype, std::int32_t value);

}  // namespace graphics
