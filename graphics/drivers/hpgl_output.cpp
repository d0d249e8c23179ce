// graphics/drivers/hpgl_output.cpp
//
// The HP-GL output buffer and number formats.
#include "graphics/drivers/hpgl_output.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "graphics/kernel/package_state.hpp"
#include "graphics/plotfile/plot_files.hpp"

namespace graphics {

// Gathers HP-GL characters one per word and passes them to the plot file in blocks. The number
// writers build their digits first and send them through text(), so digits, signs and points get
// the same code translation as other characters. The limit is tested after a whole item, and
// flush() empties the buffer. reset() drops what is waiting, so a flush() has to come first if
// those characters are to be kept.
void HpglOutput::reset(std::int32_t handle, std::int32_t limit) {
    chars_.clear();
    handle_ = handle;
    limit_ = limit;
}

void HpglOutput::check_limit() {
    // The buffer may run past the limit: with limit 228 and 226 characters waiting, a text of 6
    // makes 232, and all of them go out in one write.
    if (count() >= limit_) flush();
}

void HpglOutput::put(std::int32_t code) {
    const ZelgPackageState& s = zelg_state();
    append(code >= 0 && code < 128 ? s.charCode[static_cast<std::size_t>(code)] : code & 255);
    check_limit();
}

void HpglOutput::put_raw(std::int32_t code) {
    append(code & 255);
    check_limit();
}

void HpglOutput::text(std::string_view text) {
    const ZelgPackageState& s = zelg_state();
    for (char c : text) {
        const auto code = static_cast<std::int32_t>(static_cast<unsigned char>(c));
        append(code < 128 ? s.charCode[static_cast<std::size_t>(code)] : code);
    }
    check_limit();
}

void HpglOutput::integer(std::int64_t value) {
    std::array<char, 24> room{};
    std::size_t at = room.size();
    // Negating in unsigned arithmetic also covers the most negative 64-bit value, whose magnitude
    // does not fit the signed type.
    std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        room[--at] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0) room[--at] = '-';
    text(std::string_view(room.data() + at, room.size() - at));
}

void HpglOutput::real(float value) {
    std::vector<char> out;
    hpgl_real_text(value, out);
    text(std::string_view(out.data(), out.size()));
}

void HpglOutput::flush() {
    if (chars_.empty()) return;
    // A failed write is latched by the plot-file services and reported when the
    // caller closes the file.
    (void)ZGWRIT(handle_, chars_, count());
    chars_.clear();
}

void hpgl_direction(float x, float y, float& run, float& rise) {
    const float m = std::max(std::fabs(x), std::fabs(y));
    run = x;
    rise = y;
    if (m > 127.0f) {
        // Both components get the same factor, so the direction is kept: (254, -127) has m = 254
        // and becomes (127, -63.5).
        run = x * 127.0f / m;
        rise = y * 127.0f / m;
    }
}

void hpgl_real_text(float value, std::vector<char>& out) {
    out.clear();
    if (!std::isfinite(value)) value = 0.0f;
    if (value < 0.0f) out.push_back('-');
    // Adding half a thousandth before cutting rounds the value, and the carry reaches the whole
    // part: 0.9996 gives v = 1.0001 and the text 1.0.
    const float v = std::fabs(value) + 0.0005f;
    const float i = std::trunc(v);
    if (i > 0.0f) {
        char digits[64];
        const int n = std::snprintf(digits, sizeof digits, "%.0f", static_cast<double>(i));
        out.insert(out.end(), digits, digits + std::max(n, 0));
    }
    out.push_back('.');
    const auto f = static_cast<std::int32_t>(std::trunc((v - i) * 1000.0f)) % 1000;
    out.push_back(static_cast<char>('0' + f / 100));
    // The middle digit is written even when it is 0 if a third one follows: f = 305 gives 305,
    // while f = 300 gives just 3.
    if (f % 100 != 0) out.push_back(static_cast<char>('0' + (f % 100) / 10));
    if (f % 10 != 0) out.push_back(static_cast<char>('0' + f % 10));
}

}  // namespace graphics
