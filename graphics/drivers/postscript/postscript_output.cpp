// graphics/drivers/postscript/postscript_output.cpp
//
// The PostScript driver's output buffer, line breaking and number formats. Characters
// are collected one per word and handed to ZGWRIT whenever the buffer reaches its limit
// after a literal character or a complete number; lines end with a single line feed and
// an empty line is never written.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graphics/drivers/far_points.hpp"
#include "graphics/drivers/postscript/postscript_state.hpp"
#include "graphics/plotfile/plot_files.hpp"

namespace {

constexpr std::int32_t kLineFeed = 10;
constexpr std::array<double, 4> kRounding = {0.5, 0.05, 0.005, 0.0005};

void limit_check() {
    PsDriverState& d = ps_state();
    if (static_cast<std::int32_t>(d.psBuffer.size()) >= kPsBufferLimit) ps_flush();
}

// Appends without the limit check (the pieces of one number).
void append(std::int32_t code) {
    PsDriverState& d = ps_state();
    const ZelgPackageState& s = graphics::zelg_state();
    d.psBuffer.push_back(code >= 0 && code < 128 ? s.charCode[static_cast<std::size_t>(code)] : code & 255);
    if (code == kLineFeed) d.psLineLength = 0;
    else ++d.psLineLength;
}

void append_text(std::string_view text) {
    for (char c : text) append(static_cast<unsigned char>(c));
}

// The decimal digits of a magnitude below 10^18 into the end of room; answers where
// they start.
std::size_t digits_of(std::uint64_t magnitude, std::array<char, 64>& room) {
    std::size_t at = room.size();
    do {
        room[--at] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    return at;
}

}  // namespace

PsDriverState& ps_state() {
    static PsDriverState state;
    return state;
}

void ps_put(std::int32_t code) {
    append(code);
    limit_check();
}

void PSWTXT(std::string_view text, std::int32_t n) {
    PsDriverState& d = ps_state();
    const std::size_t count = std::min(text.size(), static_cast<std::size_t>(std::max(n, 0)));
    for (std::size_t i = 0; i < count; ++i) {
        if (text[i] == '^') {
            if (d.psLineLength > 0) append(kLineFeed);
        } else {
            append(static_cast<unsigned char>(text[i]));
        }
        limit_check();
    }
}

void ps_text(std::string_view text) { PSWTXT(text, static_cast<std::int32_t>(text.size())); }

void PSWINT(std::int64_t value) {
    std::array<char, 64> room{};
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (value < 0) append('-');
    const std::size_t at = digits_of(magnitude, room);
    append_text(std::string_view(room.data() + at, room.size() - at));
    append(' ');
    limit_check();
}

std::string_view ps_real_text(double value, std::int32_t n, std::array<char, 64>& room) {
    n = std::clamp(n, 1, 3);
    if (!std::isfinite(value)) value = 0.0;
    const double c = std::fabs(value) + kRounding[static_cast<std::size_t>(n)];
    const double t = std::trunc(c);
    std::size_t k = 0;
    if (value < 0.0) room[k++] = '-';
    // The integer part with all its digits (a double's integer value prints exactly).
    if (t < 1.0e18) {
        std::array<char, 64> digits{};
        const std::size_t at = digits_of(static_cast<std::uint64_t>(t), digits);
        for (std::size_t i = at; i < digits.size(); ++i) room[k++] = digits[i];
    } else {
        const int written = std::snprintf(room.data() + k, room.size() - k, "%.0f", t);
        k += static_cast<std::size_t>(std::max(written, 0));
    }
    std::array<char, 3> decimals{};
    double rest = c - t;
    std::int32_t kept = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        rest *= 10.0;
        const double digit = std::trunc(rest);
        rest -= digit;
        decimals[static_cast<std::size_t>(i)] = static_cast<char>('0' + static_cast<int>(digit));
        if (digit != 0.0) kept = i + 1;
    }
    if (kept > 0 && k + 1 + static_cast<std::size_t>(kept) < room.size()) {
        room[k++] = '.';
        for (std::int32_t i = 0; i < kept; ++i) room[k++] = decimals[static_cast<std::size_t>(i)];
    }
    return std::string_view(room.data(), k);
}

void PSWREA(double value, std::int32_t n) {
    std::array<char, 64> room{};
    append_text(ps_real_text(value, n, room));
    append(' ');
    limit_check();
}

void ps_break_after(std::int32_t count) {
    PsDriverState& d = ps_state();
    if (d.psLineLength > count) {
        append(kLineFeed);
        limit_check();
    }
}

void ps_hex_byte(std::int32_t byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    append(kDigits[(byte >> 4) & 15]);
    append(kDigits[byte & 15]);
    limit_check();
}

void ps_flush() {
    PsDriverState& d = ps_state();
    if (d.psBuffer.empty()) return;
    (void)ZGWRIT(d.psFile, d.psBuffer, static_cast<std::int32_t>(d.psBuffer.size()));
    d.psBuffer.clear();
}

void PsBox::widen(double x, double y, double half) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    // A far point counts where the far limit holds it, so that the box stays within
    // what the file draws and every value of it fits its integer.
    x = graphics::bound_coordinate(x, kPsFarLimit);
    y = graphics::bound_coordinate(y, kPsFarLimit);
    if (empty) {
        xmin = x - half;
        xmax = x + half;
        ymin = y - half;
        ymax = y + half;
        empty = false;
        return;
    }
    xmin = std::min(xmin, x - half);
    xmax = std::max(xmax, x + half);
    ymin = std::min(ymin, y - half);
    ymax = std::max(ymax, y + half);
}
