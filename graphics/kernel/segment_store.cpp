// graphics/kernel/segment_store.cpp
//
// G1SEGS while no picture buffer can be registered (see the header).
#include "graphics/kernel/segment_store.hpp"

void G1SEGS(std::int32_t /*code*/, std::int32_t /*argument*/) {}
