// graphics/drivers/memory/memory_device.cpp
//
// The placeholder entry of the memory-device slot (see the header).
#include "graphics/drivers/memory/memory_device.hpp"

namespace graphics {

void memory_device_entry(std::int32_t& /*kind*/) {}

}  // namespace graphics
