// storage/kernel/kernel_dump.hpp
//
// The kernel dump: a readable picture of the kernel's state (parameters, control
// table, frames, directory slots, and for every directory in the work area its
// header, tables, fields, record access entries, record space and names). Written
// before every fatal kernel message; nothing reads it back. A positive unit opens
// the dump file "rqdump.dmp" on a stream of its own; a zero or negative unit writes
// to the record-I/O unit of that number, which is already open.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

// Writes section SECTION (1..8), or the whole dump (0 or negative), to UNIT.
void RQDUMP(std::int32_t UNIT, std::int32_t SECTION);
// Writes one section to the already open UNIT; other codes write nothing.
void RQIDMP(std::int32_t UNIT, std::int32_t SECTION);

namespace storage {
// Sets the path of the dump file written for a positive unit ("rqdump.dmp").
void set_dump_path(std::string path);
// Writes the dump (section as for RQDUMP) to the stream.
void dump_to(std::ostream& out, std::int32_t section);
}  // namespace storage
