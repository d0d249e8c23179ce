// graphics/kernel/orders.hpp
//
// Orders, sending and the driver interface of the graphics package. Everything the
// package draws reaches a device as a device-independent order built in the order
// buffer of ZelgPackageState (orderLength, orderWord, orderData), and everything it
// asks of a device beyond drawing is a control request (controlWord, controlData).
// Both reach the driver of the current device through one dispatcher, G1DRVR, which
// calls the driver entry of the device's slot with a request kind:
//   1 the device has been given an entry (the "@" control request follows),
//   2 interpret the order in the order buffer (orderWord 0: the presence probe),
//   3 release the device (after the page-end order 8/4),
//   4 the control request in controlWord and controlData.
//
// The slots are the positions of the 62 type codes in ZelgDeviceTypeTable. The
// kernel knows no driver itself: the drivers subsystem binds one entry into every
// slot at start-up (graphics/drivers/driver_table.hpp). A request to a slot that has
// no entry bound is a programming error and stops the program.
#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "graphics/kernel/package_state.hpp"

// The entry of one device driver, called with the request kind.
using ZelgDriverEntry = void (*)(std::int32_t& kind);

// The 62 device-type codes in slot order (slot n holds the n-th code).
inline constexpr std::array<std::int32_t, kZelgDeviceTypeCount> ZelgDeviceTypeTable = {
    0,  1,  2,  3,  4,  5,  6,  94, 8,  9,  10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21,
    22, 95, 33, 40, 41, 51, 52, 53, 54, 55, 57, 58, 59, 61, 62, 63, 64, 65, 66, 67, 68,
    69, 80, 81, 82, 83, 84, 85, 86, 87, 70, 88, 71, 89, 35, 72, 90, 74, 92, 91, 93};

// Order words: group in bits 0-3; groups 3, 9, 10 and 14 carry one parameter from
// bit 4 up, the other groups a subtype in bits 4-7 and a value from bit 8 up.
// An order with data words: the value is the data count, except for group 5
// (coordinates), whose word carries no count.
constexpr std::int32_t zelg_data_order_word(std::int32_t group, std::int32_t subtype, std::int32_t n) {
    return group == 5 ? group + 16 * subtype : group + 16 * subtype + 256 * n;
}
// An order of a group with one parameter from bit 4 up. The parameter is a 28-bit
// unsigned value (segment numbers reach 268435455), so the word is formed unsigned
// and read back with an unsigned shift (zelg_order_parameter).
constexpr std::int32_t zelg_parameter_order_word(std::int32_t group, std::int32_t parameter) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(group) + 16u * static_cast<std::uint32_t>(parameter));
}
constexpr std::int32_t zelg_order_parameter(std::int32_t word) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(word) >> 4);
}
// An order with a subtype and a parameter from bit 8 up, no data.
constexpr std::int32_t zelg_subtype_order_word(std::int32_t group, std::int32_t subtype,
                                               std::int32_t parameter) {
    return group + 16 * subtype + 256 * parameter;
}
// A control word: number of data words * 256 + code (64..74).
constexpr std::int32_t zelg_control_word(std::int32_t count, std::int32_t code) {
    return count * 256 + code;
}

// Copies n data words into orderData, sets orderLength = n + 1 and the order word,
// then sends the order. With n <= 0 no data is copied.
void G1ORDD(std::int32_t group, std::int32_t subtype, std::span<const std::int32_t> data, std::int32_t n);
// The same for data words that are reals.
void G1ORDD(std::int32_t group, std::int32_t subtype, std::span<const float> data, std::int32_t n);
// Sends the order group + 16 * parameter (no data).
void G1ORDR(std::int32_t group, std::int32_t parameter);
// Sends the order group + 16 * subtype + 256 * parameter (no data).
void G1ORD3(std::int32_t group, std::int32_t subtype, std::int32_t parameter);
// Sends the order now in the order buffer.
void G1SEND();
// Sends a control request whose data the caller has put in controlData[1..count].
void G1CTRL(std::int32_t count, std::int32_t code);
// Calls the driver entry of currentSlot (slot 1, the memory device, when currentSlot
// is outside 1..62) with the request kind.
void G1DRVR(std::int32_t kind);

namespace graphics {

// Binds the entry of a driver slot (1..62) and returns the entry it replaces; a null
// entry unbinds the slot.
ZelgDriverEntry bind_driver_entry(std::int32_t slot, ZelgDriverEntry entry);
// The entry bound to the slot (null when none, or when the slot is outside 1..62).
ZelgDriverEntry driver_entry(std::int32_t slot);
// The slot of a device-type code (1..62), 0 when the code is not in the table.
std::int32_t slot_of_type(std::int32_t type);

}  // namespace graphics
