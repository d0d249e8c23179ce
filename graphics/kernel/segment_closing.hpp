// graphics/kernel/segment_closing.hpp
//
// Closing the open picture segment (G1CLSP), called by the prologue when a routine
// that must not run inside a segment finds one open, and by CLSPIC.
//
// Built so far: no routine of this program opens a picture segment yet (OPNPIC
// comes with the picture segments), so openSegment is never positive and G1CLSP is
// never reached with an open segment. Until then it only marks the segment closed
// (openSegment 0) and allows the next "no open segment" warning (segmentErrorReported
// -1); the group ends, the end-of-segment order, the segment-store requests and the
// attribute reset come with the picture segments.
#pragma once

// Closes the open picture segment.
void G1CLSP();
