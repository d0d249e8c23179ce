// graphics/kernel/order_vocabulary.hpp
//
// The vocabulary between the routines that generate graphics and the device drivers:
// the order groups and subtypes, the control-request codes and their data words, and
// how the device record is derived from a driver's answer to the initialisation. The
// format of orders and control requests is in orders.hpp; what a driver makes of an
// order is the driver's business, and a driver ignores every order and control code
// it has no use for.
#pragma once
#include <cstdint>

#include "graphics/kernel/orders.hpp"

// Order groups. Groups 3, 9, 10 and 14 carry a parameter from bit 4 up; the others a
// subtype in bits 4-7 and a parameter or data count from bit 8 up.
inline constexpr std::int32_t kOrderInquiry = 0;        // the whole word 0: presence probe
inline constexpr std::int32_t kOrderDeviceOption = 2;   // 2/3: select a device window
inline constexpr std::int32_t kOrderGroup = 3;          // begin group p (> 0) / end group (0)
inline constexpr std::int32_t kOrderGeometry = 4;       // 4/4, 4/6, 4/7, 4/9, 4/11, 4/12, 4/14
inline constexpr std::int32_t kOrderCoordinates = 5;    // 5/1 move, 5/3 draw, 5/5, 5/9 text points
inline constexpr std::int32_t kOrderText = 7;           // 7/1 device-font text, 7/2 under the matrix
inline constexpr std::int32_t kOrderPen = 8;            // 8/0 marker ... 8/4 page end ... 8/13
inline constexpr std::int32_t kOrderDeleteSegment = 9;  // delete stored segment p
inline constexpr std::int32_t kOrderPicture = 10;       // begin segment p (> 0) / end segment (0)
inline constexpr std::int32_t kOrderColour = 11;        // 11/0 select ... 11/8 area data
inline constexpr std::int32_t kOrderFill = 12;          // 12/0 fill bracket, 12/1, 12/2 line width
inline constexpr std::int32_t kOrderBuffer = 13;        // picture-buffer and segment-store orders
inline constexpr std::int32_t kOrderDetectable = 14;    // segment detectability

// Subtypes used by the device management.
inline constexpr std::int32_t kSubtypeSelectWindow = 3;   // with group 2
inline constexpr std::int32_t kSubtypeWindow = 11;        // with group 4: six windowSizeCentre words
inline constexpr std::int32_t kSubtypeViewport = 9;       // with group 4: six viewportSizeCentre words
inline constexpr std::int32_t kSubtypeMove = 1;           // with group 5
inline constexpr std::int32_t kSubtypeDraw = 3;           // with group 5
inline constexpr std::int32_t kSubtypePageEnd = 4;        // with group 8
inline constexpr std::int32_t kPageEndLast = 255;         // parameter of the last page end

// Control-request codes ("@" to "J").
inline constexpr std::int32_t kControlInitialise = 64;    // "@", 16 words
inline constexpr std::int32_t kControlDescribe = 65;      // "A", 4 words
inline constexpr std::int32_t kControlBeginSegment = 66;  // "B", 6 words
inline constexpr std::int32_t kControlStatus = 67;        // "C", 1 word: the status answer
inline constexpr std::int32_t kControlSegmentStore = 68;  // "D", 4 words
inline constexpr std::int32_t kControlEndSegment = 69;    // "E", 1 word
inline constexpr std::int32_t kControlPick = 70;          // "F", 5 words
inline constexpr std::int32_t kControlUpdate = 71;        // "G", no words
inline constexpr std::int32_t kControlInput = 72;         // "H", 5 words
inline constexpr std::int32_t kControlInputTool = 73;     // "I", 5 words
inline constexpr std::int32_t kControlTextExtent = 74;    // "J", 5 words

// A device-pattern or hatch limit from its 4-bit field of the capability word: the
// field + 2, stored as 127 when it comes out as 2 or 17.
constexpr std::int32_t zelg_caps_limit(std::int32_t caps, std::int32_t shift) {
    const std::int32_t limit = ((caps >> shift) & 15) + 2;
    return (limit == 2 || limit == 17) ? 127 : limit;
}
constexpr std::int32_t zelg_pattern_limit(std::int32_t caps) { return zelg_caps_limit(caps, 7); }
constexpr std::int32_t zelg_hatch_limit(std::int32_t caps) { return zelg_caps_limit(caps, 11); }

// The pinned encodings.
static_assert(zelg_data_order_word(kOrderCoordinates, kSubtypeMove, 3) == 21);
static_assert(zelg_data_order_word(kOrderCoordinates, kSubtypeDraw, 3) == 53);
static_assert(zelg_data_order_word(kOrderGeometry, kSubtypeWindow, 6) == 1716);
static_assert(zelg_parameter_order_word(kOrderPicture, 7) == 122);
static_assert(zelg_parameter_order_word(kOrderPicture, 0) == 10);
static_assert(zelg_control_word(16, kControlInitialise) == 4160);
static_assert(zelg_control_word(0, kControlUpdate) == 71);
static_assert(zelg_pattern_limit(1033) == 10 && zelg_hatch_limit(1033) == 127);
