// graphics/drivers/driver_table.hpp
//
// The drivers behind the 62 slots of the graphics package: the memory device in slot
// 1 (type 0, graphics/drivers/memory/memory_device.hpp), the null device DUMMY (type
// 1), whose entry returns at once whatever the request, the command-store file (type
// 8, graphics/drivers/command_store/command_store_driver.hpp), the neutral plot file
// (type 13, graphics/drivers/neutral/neutral_driver.hpp), the CGM driver (type 35,
// graphics/drivers/cgm/cgm_driver.hpp), the SVG driver (type 95,
// graphics/drivers/svg/svg_driver.hpp), the screen (type 72,
// graphics/drivers/screen/screen_driver.hpp), the printer (type 6,
// graphics/drivers/printer/printer_driver.hpp), and the driver stubs for every other type
// (graphics/drivers/stubs/driver_stubs.hpp). install_drivers binds them into the
// kernel's slots; the drawing library calls it before it first asks the package
// about devices, so every slot has an entry before any request reaches a driver.
#pragma once
#include <cstdint>

namespace graphics {

// Binds the program's driver into every slot that has no entry yet (an entry bound
// before, for example by a test, is kept).
void install_drivers();

// The entry of the null device: returns at once.
void null_device_entry(std::int32_t& kind);

}  // namespace graphics
