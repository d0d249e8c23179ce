// graphics/kernel/orders.cpp
//
// The order encoders, the sender, the control requests, the dispatcher and the
// table of driver entries.
#include "graphics/kernel/orders.hpp"

#include <algorithm>
#include <bit>
#include <string>
#include <utility>

#include "graphics/kernel/error_reports.hpp"
#include "graphics/kernel/order_store.hpp"
#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_module.hpp"

namespace {

// The driver entries of slots 1..62 (index 0 unused). Kept outside the package
// state: a reset of the package does not unbind the drivers.
std::array<ZelgDriverEntry, kZelgDeviceTypeCount + 1>& driver_entries() {
    // Built on the first call with null entries, so a slot counts as unbound until
    // bind_driver_entry fills it.
    static std::array<ZelgDriverEntry, kZelgDeviceTypeCount + 1> entries{};
    return entries;
}

bool valid_slot(std::int32_t slot) { return slot >= 1 && slot <= kZelgDeviceTypeCount; }

// The order word sits in front of the data, so the length is one more than n. Order 4/11 with 6
// data words gets length 7 and word 4 + 176 + 1536 = 1716.
void set_order(std::int32_t group, std::int32_t subtype, std::int32_t n) {
    ZelgPackageState& s = graphics::zelg_state();
    s.orderLength = n + 1;
    s.orderWord() = zelg_data_order_word(group, subtype, n);
}

// The number of data words that fit the order buffer.
std::size_t data_count(std::int32_t n, std::size_t available) {
    // Tested before the cast, because a negative n would become a huge unsigned value and min
    // would then take the whole span.
    if (n <= 0) return 0;
    return std::min({static_cast<std::size_t>(n), available, static_cast<std::size_t>(kZelgOrderDataWords)});
}

}  // namespace

namespace graphics {

ZelgDriverEntry bind_driver_entry(std::int32_t slot, ZelgDriverEntry entry) {
    if (!valid_slot(slot)) return nullptr;
    return std::exchange(driver_entries()[static_cast<std::size_t>(slot)], entry);
}

ZelgDriverEntry driver_entry(std::int32_t slot) {
    return valid_slot(slot) ? driver_entries()[static_cast<std::size_t>(slot)] : nullptr;
}

// The position counts from 0 and slots from 1: code 94 stands at position 7, so it has slot 8.
// Code 0 is a real type in slot 1, while a result of 0 means not found.
std::int32_t slot_of_type(std::int32_t type) {
    const auto* at = std::find(ZelgDeviceTypeTable.begin(), ZelgDeviceTypeTable.end(), type);
    return at == ZelgDeviceTypeTable.end() ? 0 : static_cast<std::int32_t>(at - ZelgDeviceTypeTable.begin()) + 1;
}

}  // namespace graphics

void G1ORDD(std::int32_t group, std::int32_t subtype, std::span<const std::int32_t> data, std::int32_t n) {
    ZelgPackageState& s = graphics::zelg_state();
    const std::size_t count = data_count(n, data.size());
    // Word 0 belongs to the order word, so data starts at word 1.
    for (std::size_t i = 0; i < count; ++i) s.orderBuffer[i + 1] = data[i];
    set_order(group, subtype, n);
    G1SEND();
}

void G1ORDD(std::int32_t group, std::int32_t subtype, std::span<const float> data, std::int32_t n) {
    ZelgPackageState& s = graphics::zelg_state();
    const std::size_t count = data_count(n, data.size());
    // Keeps the bit pattern of the real, which orderReal turns back. A plain conversion would cut
    // 0.5 to 0.
    for (std::size_t i = 0; i < count; ++i) s.orderBuffer[i + 1] = std::bit_cast<std::int32_t>(data[i]);
    set_order(group, subtype, n);
    G1SEND();
}

void G1ORDR(std::int32_t group, std::int32_t parameter) {
    ZelgPackageState& s = graphics::zelg_state();
    s.orderWord() = zelg_parameter_order_word(group, parameter);
    s.orderLength = 1;
    G1SEND();
}

void G1ORD3(std::int32_t group, std::int32_t subtype, std::int32_t parameter) {
    ZelgPackageState& s = graphics::zelg_state();
    s.orderWord() = zelg_subtype_order_word(group, subtype, parameter);
    s.orderLength = 1;
    G1SEND();
}

void G1SEND() {
    ZelgPackageState& s = graphics::zelg_state();
    if (s.currentDevice == 0) G1ERRS(43, 0);
    // Cleared first, so that a non-zero status below comes from this order and not from an earlier
    // one.
    s.driverStatus = 0;
    // The picture buffer takes the order before the device does, and a failed store keeps it from
    // the device. With bufferStoring alone the order is stored and not drawn.
    if (zelg_is_true(s.bufferStoring) || zelg_is_true(s.bufferToDevice)) {
        G2STOR(2);
        if (s.driverStatus == 0) {
            if (zelg_is_true(s.bufferToDevice) || zelg_is_true(s.bufferAlsoDevice)) G1DRVR(2);
            return;
        }
    } else {
        G1DRVR(2);
        if (s.driverStatus == 0) return;
    }
    // Codes are ten times the error number plus the severity. Here 13 is error 1 and 233 is error
    // 23, both of severity 3, which ends the program. Status 1 gets its own report, naming the
    // open segment, only while segments go to the picture buffers.
    if (s.driverStatus == 1 && s.segmentStoreMode == 1) G1ERRS(13, s.openSegment);
    G1ERRS(233, s.driverStatus);
}

void G1CTRL(std::int32_t count, std::int32_t code) {
    ZelgPackageState& s = graphics::zelg_state();
    s.controlWord = zelg_control_word(count, code);
    if (s.currentDevice == 0) G1ERRS(43, 0);
    // The segment requests "B" to "E" reach the segment store before the driver. Others, such as
    // "G" (71), go to the driver alone.
    if (code >= 66 && code <= 69) G2STOR(4);
    G1DRVR(4);
}

void G1DRVR(std::int32_t kind) {
    const ZelgPackageState& s = graphics::zelg_state();
    // The fallback to slot 1 keeps the lookup inside the table even when currentSlot is 0.
    const std::int32_t slot = valid_slot(s.currentSlot) ? s.currentSlot : 1;
    ZelgDriverEntry entry = graphics::driver_entry(slot);
    if (entry == nullptr) {
        MSGPUT("No graphics driver entry is bound to device slot");
        MSGINT(1, slot);
        SYSERR("G1DRVR");
    }
    // The entry takes the kind by reference and may change it. The change ends with this local.
    std::int32_t request = kind;
    entry(request);
}
