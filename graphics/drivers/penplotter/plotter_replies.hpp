// graphics/drivers/penplotter/plotter_replies.hpp
//
// The replies of a pen plotter on a port: one line at a time, read within a time
// bound, and the numbers in it. A plotter's replies are outside input: a reply may be
// missing, cut short, longer than the reply buffer or full of noise, and a plotter may
// stop answering or hang up. Reading never blocks past its deadline, never stores more
// than the reply buffer holds, and keeps the bytes that arrive after a line end for the
// next reply.
//
// Numbers: characters are taken modulo 128; acknowledgement characters (code 6) are
// skipped; digits and "-" build numbers (a "-" starts a negative number), any other
// character ends one. A number beyond the 32-bit range keeps its sign at the limit.
//
// The clock of the waits is replaceable, so that tests and fuzzing run a silent or slow
// plotter without waiting: now() in milliseconds and wait_readable(fd, ms), which
// answers whether the descriptor has something to read (or has hung up) within the
// time, advancing the clock by what it waited.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace graphics {

inline constexpr std::int32_t kReplyBufferLength = 80;
inline constexpr std::int32_t kReplyNumbers = 8;

// The numbers of one reply line (at most kReplyNumbers are kept).
struct PlotterNumbers {
    std::array<std::int32_t, kReplyNumbers> value{};
    std::int32_t count = 0;
};

// The numbers of the first n characters of a reply.
PlotterNumbers parse_plotter_reply(std::span<const std::int32_t> chars, std::int32_t n);

// The clock of the waits.
struct PlotterClock {
    std::int64_t (*now)() = nullptr;
    bool (*wait_readable)(int fd, std::int32_t milliseconds) = nullptr;
};
// Replaces the clock (a null member keeps the real one) and returns the one before.
PlotterClock set_plotter_clock(const PlotterClock& clock);
std::int64_t plotter_now();

// The reply channel of one plotter: its descriptor and the bytes read beyond the last
// line end.
class ReplyChannel {
public:
    // Reading from the descriptor; handle 1 (the terminal) reads standard input.
    void open(std::int32_t handle);
    // What a read of one line found.
    enum class Result { kLine, kTimeOut, kHungUp };
    // Reads one line (without its line end) into the reply buffer, at most
    // kReplyBufferLength characters kept, before the deadline (plotter_now() time).
    Result read_line(std::int64_t deadline);
    std::span<const std::int32_t> chars() const { return {line_.data(), static_cast<std::size_t>(length_)}; }
    std::int32_t length() const { return length_; }

private:
    int fd_ = -1;
    std::array<std::int32_t, kReplyBufferLength> line_{};
    std::int32_t length_ = 0;
    std::vector<unsigned char> carry_;  // bytes after the last line end
    bool hung_up_ = false;
};

}  // namespace graphics
