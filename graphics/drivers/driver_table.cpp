// graphics/drivers/driver_table.cpp
//
// Binding the drivers of this program into the package's slots.
#include "graphics/drivers/driver_table.hpp"

#include <array>

#include "graphics/drivers/cgm/cgm_driver.hpp"
#include "graphics/drivers/command_store/command_store_driver.hpp"
#include "graphics/drivers/hpgl2/hpgl2_driver.hpp"
#include "graphics/drivers/memory/memory_device.hpp"
#include "graphics/drivers/neutral/neutral_driver.hpp"
#include "graphics/drivers/penplotter/penplotter_driver.hpp"
#include "graphics/drivers/postscript/postscript_driver.hpp"
#include "graphics/drivers/printer/printer_driver.hpp"
#include "graphics/drivers/screen/screen_driver.hpp"
#include "graphics/drivers/stubs/driver_stubs.hpp"
#include "graphics/drivers/svg/svg_driver.hpp"
#include "graphics/kernel/orders.hpp"

namespace graphics {
namespace {

// Chooses a driver entry for each device type and binds it into the package's slots.
// install_drivers walks the slots, takes each one's type from ZelgDeviceTypeTable and asks
// entry_for for the function to bind. The constants here are therefore device types, not slot
// numbers: type 8, for example, sits in slot 9.
constexpr std::int32_t kMemoryDeviceType = 0;
constexpr std::int32_t kNullDeviceType = 1;
constexpr std::int32_t kCommandStoreType = 8;
constexpr std::int32_t kNeutralDeviceType = 13;
constexpr std::int32_t kCgmDeviceType = 35;
constexpr std::int32_t kSvgDeviceType = 95;
constexpr std::int32_t kPostScriptDeviceType = 90;
constexpr std::int32_t kHpgl2DeviceType = 93;
constexpr std::int32_t kScreenDeviceType = 72;
constexpr std::int32_t kPrinterDeviceType = 6;
// The pen plotters 7475, 7470, 7580, 7550 and 7440.
constexpr std::array<std::int32_t, 5> kPenPlotterTypes = {4, 9, 18, 80, 83};

ZelgDriverEntry entry_for(std::int32_t type) {
    if (type == kMemoryDeviceType) return &memory_device_entry;
    if (type == kNullDeviceType) return &null_device_entry;
    if (type == kCommandStoreType) return &command_store_entry;
    if (type == kNeutralDeviceType) return &neutral_driver_entry;
    if (type == kCgmDeviceType) return &cgm_driver_entry;
    if (type == kSvgDeviceType) return &svg_driver_entry;
    if (type == kPostScriptDeviceType) return &PSDRVR;
    if (type == kHpgl2DeviceType) return &HG2DRV;
    if (type == kScreenDeviceType) return &WSDRV;
    if (type == kPrinterDeviceType) return &printer_driver_entry;
    // The pen plotter types share one entry, so PLTDRV is bound into several slots.
    for (std::int32_t pen_type : kPenPlotterTypes)
        if (type == pen_type) return &PLTDRV;
    // A type matched by none of the tests above gets a stub, so a new driver needs its own test
    // before this line.
    return stub_entry(type);
}

}  // namespace

// Changes neither the request nor the package state, so a reply field keeps whatever the caller
// put there.
void null_device_entry(std::int32_t& /*kind*/) {}

void install_drivers() {
    for (std::int32_t slot = 1; slot <= kZelgDeviceTypeCount; ++slot) {
        // Skipping bound slots lets an entry installed earlier win over the table's choice.
        if (driver_entry(slot) != nullptr) continue;
        // Slots count from 1 but the table from 0, so slot 9 reads element 8.
        bind_driver_entry(slot, entry_for(ZelgDeviceTypeTable[static_cast<std::size_t>(slot - 1)]));
    }
}

}  // namespace graphics
