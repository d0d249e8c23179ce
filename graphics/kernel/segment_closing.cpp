// graphics/kernel/segment_closing.cpp
//
// G1CLSP as far as this program opens segments (see the header).
#include "graphics/kernel/segment_closing.hpp"

#include "graphics/kernel/package_state.hpp"

void G1CLSP() {
    ZelgPackageState& s = graphics::zelg_state();
    s.openSegment = 0;
    s.segmentErrorReported = -1;
}
