// graphics/drivers/penplotter/plotter_replies.cpp
//
// Reading and parsing pen-plotter replies.
#include "graphics/drivers/penplotter/plotter_replies.hpp"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>

namespace graphics {
namespace {

constexpr std::int32_t kAcknowledge = 6;
constexpr std::size_t kReadPiece = 80;

std::int64_t real_now() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Hang-up and error conditions also make poll return a positive count, so they answer true and the
// read that follows finds out.
bool real_wait_readable(int fd, std::int32_t milliseconds) {
    pollfd p{fd, POLLIN, 0};
    int r = -1;
    do {
        // A negative timeout would make poll wait without limit, so it is raised to 0.
        r = ::poll(&p, 1, std::max(milliseconds, 0));
    } while (r < 0 && errno == EINTR);
    return r > 0;
}

PlotterClock& clock() {
    static PlotterClock c{&real_now, &real_wait_readable};
    return c;
}

}  // namespace

// Digits gather in value until finish() stores them, so "12,-7" gives 12 and -7. A "-" with no
// digit after it stores 0.
PlotterNumbers parse_plotter_reply(std::span<const std::int32_t> chars, std::int32_t n) {
    PlotterNumbers out;
    const std::size_t count = std::min(chars.size(), static_cast<std::size_t>(std::max(n, 0)));
    bool in_number = false, negative = false;
    std::int64_t value = 0;
    auto finish = [&] {
        if (!in_number) return;
        if (out.count < kReplyNumbers) {
            const std::int64_t v = negative ? -value : value;
            out.value[static_cast<std::size_t>(out.count)] = static_cast<std::int32_t>(
                std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                         std::numeric_limits<std::int32_t>::max()));
        }
        // Numbers past the array are still counted here; the count is cut back to kReplyNumbers at
        // the end.
        ++out.count;
        in_number = false;
        negative = false;
        value = 0;
    };
    for (std::size_t i = 0; i < count; ++i) {
        // The remainder of a negative character is negative in C++, so 128 is added: -1 becomes
        // 127.
        const std::int32_t c = chars[i] % 128 < 0 ? chars[i] % 128 + 128 : chars[i] % 128;
        // Skipping does not end a number: digits on either side of an acknowledgement join into
        // one.
        if (c == kAcknowledge) continue;
        if (c == '-') {
            finish();
            in_number = true;
            negative = true;
        } else if (c >= '0' && c <= '9') {
            in_number = true;
            // The cap keeps a long run of digits from overflowing 64 bits, yet stays above the
            // 32-bit range so that finish() still clamps to the limit.
            value = std::min<std::int64_t>(value * 10 + (c - '0'), std::int64_t{1} << 40);
        } else {
            finish();
        }
    }
    // A number that runs up to the last character has no terminator to store it.
    finish();
    out.count = std::min(out.count, kReplyNumbers);
    return out;
}

// The returned clock can be passed back to restore the earlier one.
PlotterClock set_plotter_clock(const PlotterClock& replacement) {
    PlotterClock before = clock();
    clock().now = replacement.now != nullptr ? replacement.now : &real_now;
    clock().wait_readable = replacement.wait_readable != nullptr ? replacement.wait_readable : &real_wait_readable;
    return before;
}

std::int64_t plotter_now() { return clock().now(); }

void ReplyChannel::open(std::int32_t handle) {
    fd_ = handle == 1 ? STDIN_FILENO : handle;
    carry_.clear();
    length_ = 0;
    hung_up_ = false;
}

// Buffered bytes are used before the deadline is checked, so a complete line already in carry_ is
// returned even when time is up. An empty line is kLine with length 0.
ReplyChannel::Result ReplyChannel::read_line(std::int64_t deadline) {
    length_ = 0;
    bool got_any = false;
    std::size_t used = 0;
    for (;;) {
        // The bytes already read come first.
        while (used < carry_.size()) {
            const unsigned char c = carry_[used++];
            got_any = true;
            if (c == '\n') {
                carry_.erase(carry_.begin(), carry_.begin() + static_cast<std::ptrdiff_t>(used));
                return Result::kLine;
            }
            // Characters beyond the buffer are dropped but still consumed up to the line end, so
            // they cannot appear in the next reply.
            if (length_ < kReplyBufferLength) line_[static_cast<std::size_t>(length_++)] = c;
        }
        carry_.clear();
        used = 0;
        if (hung_up_ || fd_ < 0) return got_any ? Result::kLine : Result::kHungUp;
        const std::int64_t left = deadline - clock().now();
        if (left <= 0) return got_any ? Result::kLine : Result::kTimeOut;
        // Waiting at most 1000 ms at a time keeps the cast in range; each pass works out the
        // remaining time again.
        if (!clock().wait_readable(fd_, static_cast<std::int32_t>(std::min<std::int64_t>(left, 1000)))) continue;
        std::array<unsigned char, kReadPiece> piece{};
        ssize_t got = -1;
        do {
            got = ::read(fd_, piece.data(), piece.size());
        } while (got < 0 && errno == EINTR);
        if (got <= 0) {
            if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            // Looping back returns an unfinished line as kLine first; the next call then gives
            // kHungUp, until open() clears the flag.
            hung_up_ = true;
            continue;
        }
        carry_.assign(piece.begin(), piece.begin() + got);
    }
}

}  // namespace graphics
