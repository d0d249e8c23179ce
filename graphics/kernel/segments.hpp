// graphics/kernel/segments.hpp
//
// Picture segments: all drawing happens inside a numbered picture segment that OPNPIC
// opens on the current device and CLSPIC closes. Opening sends the viewport and
// window orders (when they were given), "B" and the begin-segment order (10, n), and
// resets the attributes that every segment carries on its own (line width, pen, text
// pending states, colour 1, the current point at the transformed origin).
//
// Picture buffers come with the kept segments: until their store is bound, NITBUF
// answers "Picture buffers are not available in this version." (severity 2) and
// registers nothing. Every driver of this program reports device kind 0, so no
// segment is ever stored and the segment-store router is never reached.
#pragma once
#include <cstdint>
#include <span>

// Opens picture segment number 1..268435455 on the current device (routine 60).
void OPNPIC(std::int32_t number);
// Closes the open segment (routine 61).
void CLSPIC();
// Registers the caller's array as picture buffer (routine 6); see the header note.
void NITBUF(std::span<std::int32_t> buffer, std::int32_t length);
