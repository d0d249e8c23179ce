// graphics/drivers/cgm/cgm_driver.hpp
//
// The CGM driver, device type 35: a Computer Graphics Metafile in the binary
// encoding (variant 3, CGM-BINARY 335), the character encoding (variants 0 to 2)
// or a clear-text listing (variant 4), chosen by device option 3. The plot file is
// opened and closed by the caller: option 1 is the handle of PLTFIL for the binary
// and character encodings, written through ZGWRIT (a failed write is latched there
// and reported by ZGCLOS), and the record-layer unit of the listing, written as
// formatted records (a failed write is latched here, cgm_listing_write_status).
// Option 2 positive gives metric scaling (VDC in centimetres, options 6 and 7 the
// page size), options 4 and 5 the raster resolution, option 8 the colour
// inversion. One metafile runs from the initialisation to the final new-frame order
// (8/4 with 255); the driver keeps no segments and answers no pick.
#pragma once
#include <cstdint>

namespace graphics {

// The driver entry of device type 35 (CGMDRV).
void cgm_driver_entry(std::int32_t& kind);

// The first failed record write of the current listing (a record-layer status), 0
// when every write succeeded.
std::int32_t cgm_listing_write_status();

// Forgets the driver state. For tests.
void reset_cgm_driver();

}  // namespace graphics
