// graphics/drivers/memory/memory_device.hpp
//
// The memory device (device type 0, driver slot 1; the dispatcher also reaches it
// whenever no valid slot is current). It draws nothing: it records the kernel's
// orders into the record that the segment store gives it, so that a picture segment
// can be kept and replayed elsewhere. It reports device kind 1 (every segment is
// stored), so the segment store begins a record for each segment it opens; "B" says
// where to write (word 4 the mode, 0 = ignore orders; word 5 the buffer handle;
// word 6 the record's first word; words 2 and 3 the capacity and the words already
// used), "E" answers the words used, and the device answers the retry flag 1
// (driverStatus) when the record is full, keeping the rest of the order for the
// next request.
//
// The record it writes is its own format, apart from the order store's halves: the
// orders one after another, each its order word followed by its data words, except
// that a coordinate order (group 5, no parameter, subtype below 12) is shortened:
// every coordinate equal to the last stored one (compared bit for bit) is left out
// and 256 (x), 512 (y) or 1024 (z) added to the order word; a reader restores it
// from the last value it saw. The last coordinates start at 0 at every picture
// order and after every group-1 order. Recorded: groups 1, 2, 3, 4, 7 and 12, group
// 5, group 8 but for 8/10, and 11/0, 11/2, 11/3; the rest is dropped. Words go to
// the buffer in batches of up to 50, written out at picture orders, after group-1
// orders, when 50 are waiting and when the record is full ("E" does not write them
// out).
#pragma once
#include <cstdint>

namespace graphics {

// The driver entry of the memory-device slot.
void memory_device_entry(std::int32_t& kind);

// Forgets the device state (not recording, nothing staged). For tests.
void reset_memory_device();

}  // namespace graphics
