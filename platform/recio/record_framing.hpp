// platform/recio/record_framing.hpp
//
// The framing of unformatted sequential records: each record is stored as a 4-byte
// little-endian byte count, the bytes, and the same count again. The trailing count
// lets a reader step backwards over a record. This is the one implementation of
// the framing; the unit layer uses it for unformatted sequential units, and file
// readers and writers that handle such files themselves use it too.
//
// Records are limited to 2^31 - 1 bytes (one count word); longer records are
// refused rather than split.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

#include "platform/recio/io_status.hpp"

namespace platform {

inline constexpr std::size_t kRecordMarkerBytes = 4;
inline constexpr std::size_t kMaxFramedRecordBytes = 0x7fffffff;

// Appends one framed record (count, data, count) to a byte buffer.
void append_framed_record(std::vector<std::byte>& out, std::span<const std::byte> data);

// Writes one framed record at the current position of the file. 0, or
// kIoWriteError / kIoNoSpace / kIoRecordOverflow (record too long).
std::int32_t write_framed_record(std::FILE* file, std::span<const std::byte> data);

// Reads the framed record at the current position into data (resized to the
// record). 0; kIoEnd when the file ends before the record starts; kIoEndDuringRead
// when it ends inside the record; kIoBadUnformatted when the two counts differ
// (the position is then left after the damaged record's leading count).
std::int32_t read_framed_record(std::FILE* file, std::vector<std::byte>& data);

// Steps back over the record that ends at the current position. 0 (also at the
// start of the file, where nothing moves); kIoBadUnformatted when the counts do
// not fit the file.
std::int32_t backspace_framed_record(std::FILE* file);

}  // namespace platform
