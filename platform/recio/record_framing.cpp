// platform/recio/record_framing.cpp
//
// Unformatted sequential record framing: 4-byte little-endian counts around each
// record.
#include "platform/recio/record_framing.hpp"

#include <algorithm>
#include <array>
#include <cerrno>

#include <sys/types.h>

namespace platform {
namespace {

using Marker = std::array<unsigned char, kRecordMarkerBytes>;

// Built with shifts, so the bytes in the file do not depend on the host's byte order. A count of
// 300 (0x12c) becomes 2c 01 00 00.
Marker encode_marker(std::uint32_t count) {
    return {static_cast<unsigned char>(count & 0xffu), static_cast<unsigned char>((count >> 8) & 0xffu),
            static_cast<unsigned char>((count >> 16) & 0xffu),
            static_cast<unsigned char>((count >> 24) & 0xffu)};
}

// Each byte is widened before its shift: an unsigned char alone would be promoted to int, where a
// top byte of 0x80 or more shifted by 24 does not fit.
std::uint32_t decode_marker(const Marker& m) {
    return static_cast<std::uint32_t>(m[0]) | (static_cast<std::uint32_t>(m[1]) << 8) |
           (static_cast<std::uint32_t>(m[2]) << 16) | (static_cast<std::uint32_t>(m[3]) << 24);
}

// Has to run straight after the failed write, while errno still holds the cause; an errno of 0
// ends up as kIoWriteError.
std::int32_t write_failure() { return io_status_from_errno(errno, kIoWriteError); }

}  // namespace

// The buffer grows by data.size() + 8 bytes, so an empty record still adds its two counts.
void append_framed_record(std::vector<std::byte>& out, std::span<const std::byte> data) {
    const Marker m = encode_marker(static_cast<std::uint32_t>(data.size()));
    const auto* mb = reinterpret_cast<const std::byte*>(m.data());
    out.insert(out.end(), mb, mb + m.size());
    out.insert(out.end(), data.begin(), data.end());
    out.insert(out.end(), mb, mb + m.size());
}

std::int32_t write_framed_record(std::FILE* file, std::span<const std::byte> data) {
    // Tested before the first byte goes out, so a refused record leaves the file untouched.
    if (data.size() > kMaxFramedRecordBytes) return kIoRecordOverflow;
    const Marker m = encode_marker(static_cast<std::uint32_t>(data.size()));
    // Clears a value left by earlier calls, which write_failure would otherwise report as the
    // cause.
    errno = 0;
    if (std::fwrite(m.data(), 1, m.size(), file) != m.size()) return write_failure();
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), file) != data.size()) {
        return write_failure();
    }
    if (std::fwrite(m.data(), 1, m.size(), file) != m.size()) return write_failure();
    return kIoOk;
}

std::int32_t read_framed_record(std::FILE* file, std::vector<std::byte>& data) {
    data.clear();
    Marker head{};
    std::size_t got = std::fread(head.data(), 1, head.size(), file);
    // No byte at all means the file ended between two records; one to three bytes mean it ended
    // inside a count.
    if (got == 0) return std::ferror(file) ? kIoReadError : kIoEnd;
    if (got != head.size()) return std::ferror(file) ? kIoReadError : kIoEndDuringRead;
    const std::uint32_t count = decode_marker(head);
    if (count > kMaxFramedRecordBytes) return kIoBadUnformatted;
    // Read in pieces so that a damaged count does not ask for a huge buffer at once.
    constexpr std::size_t kPiece = 1u << 20;
    std::size_t done = 0;
    while (done < count) {
        // A record of 2,500,000 bytes arrives as two pieces of 1,048,576 bytes and one of 402,848.
        const std::size_t piece = std::min<std::size_t>(kPiece, count - done);
        data.resize(done + piece);
        const std::size_t n = std::fread(data.data() + done, 1, piece, file);
        done += n;
        if (n != piece) {
            // Drops the unfilled rest of the piece, so data holds just the bytes that arrived.
            data.resize(done);
            return std::ferror(file) ? kIoReadError : kIoEndDuringRead;
        }
    }
    Marker tail{};
    got = std::fread(tail.data(), 1, tail.size(), file);
    if (got != tail.size()) return std::ferror(file) ? kIoReadError : kIoEndDuringRead;
    if (decode_marker(tail) != count) return kIoBadUnformatted;
    return kIoOk;
}

std::int32_t backspace_framed_record(std::FILE* file) {
    const off_t position = ftello(file);
    if (position < 0) return kIoBackspaceError;
    if (position == 0) return kIoOk;
    // Even an empty record takes 8 bytes, so no whole record can end before that.
    if (position < static_cast<off_t>(2 * kRecordMarkerBytes)) return kIoBadUnformatted;
    Marker tail{};
    if (fseeko(file, position - static_cast<off_t>(kRecordMarkerBytes), SEEK_SET) != 0 ||
        std::fread(tail.data(), 1, tail.size(), file) != tail.size()) {
        fseeko(file, position, SEEK_SET);
        return kIoBackspaceError;
    }
    const std::uint32_t count = decode_marker(tail);
    // At position 120 with a trailing count of 100 the record starts at 120 - 100 - 8 = 12. A
    // count too large for the file makes start negative, which the next test catches.
    const off_t start = position - static_cast<off_t>(count) - static_cast<off_t>(2 * kRecordMarkerBytes);
    Marker head{};
    if (count > kMaxFramedRecordBytes || start < 0 || fseeko(file, start, SEEK_SET) != 0 ||
        std::fread(head.data(), 1, head.size(), file) != head.size() || decode_marker(head) != count) {
        fseeko(file, position, SEEK_SET);
        return kIoBadUnformatted;
    }
    // Comparing the leading count moved the position 4 bytes into the record.
    if (fseeko(file, start, SEEK_SET) != 0) return kIoBackspaceError;
    return kIoOk;
}

}  // namespace platform
