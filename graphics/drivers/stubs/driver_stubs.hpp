// graphics/drivers/stubs/driver_stubs.hpp
//
// Driver stubs: the device types of the package's device-type table that have no
// driver in this program are served by stub entries. Each stub carries the
// four-letter code of its device family and hands every request to DRVNIL, which
// answers the presence probe of INQDRV with "not available" and makes every other use
// of the device fail with package error 13.
//
// The stub table (in the order of the device-type table):
//   SNAP 2, META 3, HP20 5, TX63 10, HP21 11, TX62 12, KING 14, VERS 15, PRIN 16,
//   CC81 19 and 86, TX14 20 and 21, TX44 22, APOL 33, C600 40, ALTK 41, HP48 51,
//   RAMT 52, TX27 53, TX25 54, TD22 55, REGI 57, 64 and 74, TX42 58, TX43 59, IRGW 61,
//   TX05 62, TDGO 63, WW32 65 and 66, TX29 67, TPAZ 68 and 70, WWGM 69, RUBY 71,
//   CPCI 81, CNA2 82, TA10 84, VCOL 85, LASR 87, CCOL 88, TX45 89, GTEC 92, NDLA 91,
//   ZGPM 94.
// The device types whose drivers this program will have but does not have yet are
// served by stubs too, under codes of our own, so that no device list offers a
// device that cannot draw:
//   WPRT 6 (Windows printer), WSCR 72 (Windows screen).
// When a driver lands, its types leave this table.
#pragma once
#include <cstdint>
#include <string_view>

#include "graphics/kernel/orders.hpp"

// The common routine of the stubs. Kind 1 writes "<code>-Driver not impl. or at
// least not loaded" through G1WLIN and answers status 133; kind 2 with order word 0
// (the presence probe) sets the order word to -1; kind 2 with any other order
// answers 133 and raises error 13 severity 4 (fatal); other kinds answer 133.
void DRVNIL(std::int32_t& kind, std::string_view code, std::int32_t length);

namespace graphics {

// The stub entry of a device type, null when the type has no stub.
ZelgDriverEntry stub_entry(std::int32_t type);
// The four-letter code of the type's stub, empty when it has none.
std::string_view stub_code(std::int32_t type);

}  // namespace graphics
