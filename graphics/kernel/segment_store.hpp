// graphics/kernel/segment_store.hpp
//
// The segment-store router G1SEGS, through which the kernel reaches the picture
// segments stored in the picture buffers lent by the application.
//
// Built so far: the application cannot lend a picture buffer yet (NITBUF comes with
// the picture buffer), so no segment is ever stored and every request of the router
// finds nothing to do. The device clear of device management calls code 4 (delete
// all segments of a device entry) for the device kinds that keep segments; it has
// no effect until the segment store lands.
#pragma once
#include <cstdint>

// Codes: 1 begin the record of segment `argument` on the current device, 2 end the
// open record, 3 delete stored segment `argument` of the current device, 4 delete
// all stored segments of device entry `argument`.
void G1SEGS(std::int32_t code, std::int32_t argument);
