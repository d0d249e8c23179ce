// graphics/drivers/command_store/command_store_driver.hpp
//
// The command-store file, device type 8 (driver slot 9). It draws nothing: it
// stores the kernel's order stream in a file, unchanged but for dropping the third
// coordinate, so that the picture can be read back and replayed elsewhere. The
// device list offers no device of this type; a caller names the file with PLTFIL
// (type 8 keeps the whole name) or as the first device option text.
//
// The file: an unformatted sequential file of records of 280 32-bit words (1120
// bytes, little-endian), each framed by its byte length (1120) before and after.
// Word 1 of every record is the four characters "SZEL"; words 2 to 280 carry the
// order stream, which runs on from record to record regardless of order ends. Each
// order is its order word followed by its data words (the count is not stored; the
// order word tells it). With coordinate trimming on (the default; the third integer
// initialisation option 1 switches it off) a coordinate order (group 5) whose word
// has bit 10 clear is stored with 1024 added to its word and without z. On release
// the last record is written whole, filled with zeros after the last order (order
// word 0 is nothing), and the file is closed.
//
// Without a name the device asks for one on standard output and reads it from
// standard input, but only when standard input is a terminal; in a run that is not
// interactive, and when the file cannot be opened, it writes "Error when opening
// file" and answers status 133 to the "C" request, so that the kernel gives the
// device up. A record that cannot be written sets the retry flag -1 (driverStatus)
// and drops the order, which the kernel raises as error 23; the first failed write
// is also latched (command_store_write_status) and reported when the file closes.
#pragma once
#include <cstdint>
#include <string>

namespace graphics {

// The driver entry of device type 8.
void command_store_entry(std::int32_t& kind);

// The first failed record write or close of the current file (a record-layer
// status), 0 when every write succeeded.
std::int32_t command_store_write_status();

// Closes a file still open without writing its record and forgets the driver state.
// For tests.
void reset_command_store();

}  // namespace graphics
