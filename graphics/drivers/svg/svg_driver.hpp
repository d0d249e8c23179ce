// graphics/drivers/svg/svg_driver.hpp
//
// The SVG driver, device type 95: Scalable Vector Graphics 1.1 documents. Every
// picture of the kernel is a group; polylines are path elements with relative
// steps (batches of 100 points, about 500 points an element), filled areas are
// paths with solid colour, hatch patterns or gradients defined once per document,
// symbols are small groups or circles, arcs elliptical-arc commands and texts
// groups holding a text element placed by a transform.
//
// Output: a handle in device option 1 is written to as it is, and holds one document:
// the frames after the first are more groups of it (an XML file holds one root, so a
// second document after the first would make the file unreadable). Without a handle,
// the first device-option name followed by ".svg" is opened through PLTFIL; each new
// frame then begins a new document in a new file, the character before ".svg"
// advancing (0-9, A-Z, a-z; after "z", or after a character that is neither letter
// nor digit, the name is lengthened by "0"), so that no document overwrites
// another. A file that cannot be opened, or no file at all, makes the device write
// nothing, with a message; the next status request then answers error 23 with
// severity 2. The driver keeps no segments and answers no pick.
#pragma once
#include <cstdint>
#include <string>

namespace graphics {

// The driver entry of device type 95.
void svg_driver_entry(std::int32_t& kind);

// The file name that follows the given one ("plot1.svg" -> "plot2.svg").
std::string next_svg_name(const std::string& name);

// The result of the last failed close of a file the driver opened by name (0 when
// every close succeeded).
std::int32_t svg_close_status();

// Forgets the driver state. For tests.
void reset_svg_driver();

}  // namespace graphics
