// graphics/drivers/driver_table.cpp
//
// Binding the drivers of this program into the package's slots.
#include "graphics/drivers/driver_table.hpp"

#include "graphics/drivers/cgm/cgm_driver.hpp"
#include "graphics/drivers/memory/memory_device.hpp"
#include "graphics/drivers/neutral/neutral_driver.hpp"
#include "graphics/drivers/stubs/driver_stubs.hpp"
#include "graphics/drivers/svg/svg_driver.hpp"
#include "graphics/kernel/orders.hpp"

namespace graphics {
namespace {

constexpr std::int32_t kMemoryDeviceType = 0;
constexpr std::int32_t kNullDeviceType = 1;
constexpr std::int32_t kNeutralDeviceType = 13;
constexpr std::int32_t kCgmDeviceType = 35;
constexpr std::int32_t kSvgDeviceType = 95;

ZelgDriverEntry entry_for(std::int32_t type) {
    if (type == kMemoryDeviceType) return &memory_device_entry;
    if (type == kNullDeviceType) return &null_device_entry;
    if (type == kNeutralDeviceType) return &neutral_driver_entry;
    if (type == kCgmDeviceType) return &cgm_driver_entry;
    if (type == kSvgDeviceType) return &svg_driver_entry;
    return stub_entry(type);
}

}  // namespace

void null_device_entry(std::int32_t& /*kind*/) {}

void install_drivers() {
    for (std::int32_t slot = 1; slot <= kZelgDeviceTypeCount; ++slot) {
        if (driver_entry(slot) != nullptr) continue;
        bind_driver_entry(slot, entry_for(ZelgDeviceTypeTable[static_cast<std::size_t>(slot - 1)]));
    }
}

}  // namespace graphics
