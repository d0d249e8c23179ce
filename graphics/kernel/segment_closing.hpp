// graphics/kernel/segment_closing.hpp
//
// Closing the open picture segment (G1CLSP), called by CLSPIC and by the prologue
// when a routine that must not run inside a segment finds one open. It ends the
// groups still open (warning 16), sends the end-of-segment order (10, 0), lets a
// device that keeps the segment finish it (control request "E" and, while segments
// are stored in a picture buffer, the segment-store router), puts the segment
// attributes back to their defaults and sends "B" with six zero words.
#pragma once

// Closes the open picture segment.
void G1CLSP();
