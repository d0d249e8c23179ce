// graphics/drivers/memory/memory_device.hpp
//
// The memory device (device type 0, driver slot 1), which the dispatcher also reaches
// whenever no valid slot is current.
//
// Placeholder: the memory device that keeps orders in memory for the picture
// segments comes with the displays' pick support. Until then this entry answers the
// presence probe as a present driver (it leaves an order word of 0 at 0) and ignores
// every other request; nothing is stored.
#pragma once
#include <cstdint>

namespace graphics {

// The driver entry of the memory-device slot.
void memory_device_entry(std::int32_t& kind);

}  // namespace graphics
