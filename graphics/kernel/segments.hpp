// graphics/kernel/segments.hpp
//
// Picture segments: all drawing happens inside a numbered picture segment that OPNPIC
// opens on the current device and CLSPIC closes. Opening sends the viewport and
// window orders (when they were given), "B" and the begin-segment order (10, n), and
// resets the attributes that every segment carries on its own (line width, pen, text
// pending states, colour 1, the current point at the transformed origin).
//
// A device that keeps segments (device kind 1, or 3 and more for a retained segment)
// has each segment stored in a picture buffer that the application lends with
// NITBUF (segment_store.hpp). The buffers are bound at start-up
// (graphics::bind_kept_segments); until they are, NITBUF answers "Picture buffers
// are not available in this version." (severity 2) and registers nothing.
#pragma once
#include <cstdint>
#include <span>

// Opens picture segment number 1..268435455 on the current device (routine 60).
void OPNPIC(std::int32_t number);
// Closes the open segment (routine 61).
void CLSPIC();
// Registers the caller's array, of which the first length words are used, as
// picture buffer (routine 6): it is searched first and receives the next segments.
void NITBUF(std::span<std::int32_t> buffer, std::int32_t length);

namespace graphics {

// What NITBUF does after its prologue with the caller's array and length.
using PictureBufferLending = void (*)(std::span<std::int32_t> buffer, std::int32_t length);
// Binds it and returns the one it replaces; null binds the "not available" answer.
PictureBufferLending bind_picture_buffers(PictureBufferLending lending);

}  // namespace graphics
