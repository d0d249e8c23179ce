// graphics/kernel/stroke_characters.cpp
//
// The fixed-pitch stroke interpreter and the proportional glyph reader.
#include "graphics/kernel/stroke_characters.hpp"

#include <algorithm>
#include <array>

#include "graphics/kernel/glyph_tables.hpp"
#include "graphics/kernel/number_helpers.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/text_generator.hpp"

namespace {

// Turns character codes into pen strokes by running two small stroke programs, each with
// subroutine calls and a bounded return stack. G1STRK reads bytes and strokes a fixed-pitch
// character at once; G1PRGL reads glyph words and only fills arrays, which lets G1PRWD ask for
// advances alone and G1PRCH draw the points afterwards. Every stroke goes through stroke_to, which
// turns positions relative to the character origin into displacements, so textPenOffset has to be
// reset at the start of each character.
constexpr std::int32_t kFixedCallDepth = 3;
constexpr std::int32_t kGlyphCallDepth = 2;
// Indexed by style - 1; directory_entry sends codes above the limit to entry 1.
constexpr std::array<std::int32_t, 7> kHighestCode = {255, 255, 255, 255, 127, 241, 127};

ZelgPackageState& state() { return graphics::zelg_state(); }

// Decodes a four-bit grid coordinate: 0..10 stand for themselves, 11..15 mean -1..-5.
std::int32_t grid_value(std::int32_t v) { return v <= 10 ? v : 10 - v; }

// National character set of the stroke characters (textAttr[17]); 2 outside 1..11.
std::int32_t stroke_set(const ZelgPackageState& s) {
    const auto set = static_cast<std::int32_t>(s.textAttr[17]);
    return (set >= 1 && set <= 11) ? set : 2;
}

// Passes the displacement from textPenOffset to (X, Y) with the pen code.
void stroke_to(float X, float Y, std::int32_t pen) {
    ZelgPackageState& s = state();
    s.penCode = pen;
    s.point[0] = X - s.textPenOffset[0];
    s.point[1] = Y - s.textPenOffset[1];
    G1TVEC();
    // Updated only after the displacement has been taken, so the next stroke is measured from
    // here.
    s.textPenOffset = {X, Y};
}

// Directory entry (1-based within the style) of a code.
std::int32_t directory_entry(std::int32_t style, std::int32_t code) {
    // Entry 1 is that of code 32, so codes without a glyph share the entry of the space.
    if (code < 32 || code > kHighestCode[static_cast<std::size_t>(style - 1)]) return 1;
    if (style == 6) return code > 175 ? code - 79 : code - 31;
    // Code 127 gives entry 96 and 160 gives 97; codes 128..159 therefore share entries 65..96 with
    // codes 96..127.
    return code > 127 ? code - 63 : code - 31;
}

}  // namespace

void G1STRK(std::int32_t code) {
    ZelgPackageState& s = state();
    const float w = s.textAttr[2];
    const float h = s.textAttr[3];
    const float sx = s.textAttr[4] * 0.25f * w;
    const float sy = s.textAttr[5] * (1.0f / 6.0f) * h;
    const float dx = s.textAttr[7];
    const float dy = s.textAttr[6];
    s.textPenOffset = {0.0f, 0.0f};
    // Both coordinates persist between strokes, because a byte may change only one of them.
    std::int32_t x = 0, y = 0;
    std::int32_t position = G1CWID(code, stroke_set(s));
    std::array<std::int32_t, kFixedCallDepth + 1> returns{};
    std::int32_t depth = 0;
    for (;;) {
        const std::int32_t b = G1SFNT(position);
        // Bit 4 is the pen in all three stroke forms. Byte 52, for instance, draws to x = 4 and
        // leaves y as it was.
        const std::int32_t pen = (b >> 4) & 1;
        ++position;
        if (b >= 128) {
            if (depth >= kFixedCallDepth) break;  // deeper than the data ever nests
            // position already points at the low byte of the target, so the return address is one
            // beyond it. Bytes 129 and 32 call position 1 * 256 + 32 = 288.
            returns[static_cast<std::size_t>(depth++)] = position + 1;
            position = (b & 15) * 256 + G1SFNT(position);
            continue;
        }
        // Ends a subroutine, or the character itself when no call is pending.
        if (b < 32) {
            if (depth == 0) break;
            position = returns[static_cast<std::size_t>(--depth)];
            continue;
        }
        if (b < 64) {
            x = grid_value(b & 15);
        } else if (b < 96) {
            y = grid_value(b & 15);
        } else {
            // The two-byte form changes both coordinates, y from this byte and x from the next,
            // which has to be skipped afterwards.
            y = grid_value(b & 15);
            x = grid_value(G1SFNT(position) & 15);
            ++position;
        }
        const float fx = static_cast<float>(x) * sx;
        const float fy = static_cast<float>(y) * sy;
        // Rotates the scaled point by the text direction, with dx as cosine and dy as sine.
        stroke_to(dx * fx - dy * fy, dy * fx + dx * fy, pen);
    }
}

void G1PRGL(std::int32_t code, bool widthOnly, std::span<float> xs, std::span<float> ys,
            std::span<std::int32_t> pens, std::int32_t& count, float& advance) {
    using namespace graphics::glyphs;
    const ZelgPackageState& s = state();
    count = 0;
    advance = 0.0f;
    const auto style = static_cast<std::int32_t>(s.textAttr[19]);
    if (style < 1 || style > 7) return;
    const float w = s.textAttr[2];
    const float h = s.textAttr[3];
    const float sx = (s.textAttr[4] * w / 21.0f) / 0.7f;
    const float sy = h * s.textAttr[5] / 21.0f;
    const float dx = s.textAttr[7];
    const float dy = s.textAttr[6];
    const auto index = static_cast<std::size_t>(kStyleFirstEntry[static_cast<std::size_t>(style - 1)] +
                                                directory_entry(style, code) - 1);
    std::int32_t start = kDirectoryStart[index];
    std::int32_t width = kDirectoryWidth[index];
    // In styles 1 to 4 a negative start is a reference to a national character: -1 selects column
    // 0, -2 column 1, in the row of the current set.
    if (start < 0 && style <= 4) {
        const auto k = static_cast<std::size_t>(-start - 1);
        const auto row = static_cast<std::size_t>(stroke_set(s) - 1);
        start = kNationalStart[static_cast<std::size_t>(style - 1)][row][k];
        width = kNationalWidth[static_cast<std::size_t>(style - 1)][row][k];
    }
    // Set before the early return, so a glyph without strokes still takes up its width.
    advance = w * static_cast<float>(width) / 21.0f;
    if (widthOnly || start < 0) return;
    const std::int32_t first = kStyleFirstElement[static_cast<std::size_t>(style - 1)];
    std::int32_t element = first + start;
    std::array<std::int32_t, kGlyphCallDepth + 1> returns{};
    std::int32_t depth = 0;
    // Bounded by the shortest array as well; a glyph that does not fit is cut off at the capacity.
    const std::int32_t capacity = std::min<std::int32_t>(
        kGlyphArraySize, static_cast<std::int32_t>(std::min({xs.size(), ys.size(), pens.size()})));
    while (element >= 1 && element < static_cast<std::int32_t>(kElements.size())) {
        const std::int32_t v = kElements[static_cast<std::size_t>(element)];
        const std::int32_t kind = v / 4096;
        ++element;
        if (kind == 1) {
            if (depth >= kGlyphCallDepth) break;
            returns[static_cast<std::size_t>(depth++)] = element;
            // Call targets count from the style's first element, not from the start of the table.
            element = first + (v & 4095);
            continue;
        }
        if (kind == 0) {
            if (depth == 0) break;
            element = returns[static_cast<std::size_t>(--depth)];
            continue;
        }
        if (count >= capacity) break;
        // Each coordinate has six bits with its origin shifted by 10 or 11: the word 9108 (2 *
        // 4096 + 14 * 64 + 20) draws to x = 4, y = 9.
        const float x = static_cast<float>(((v / 64) & 63) - 10) * sx;
        const float y = static_cast<float>((v & 63) - 11) * sy;
        xs[static_cast<std::size_t>(count)] = dx * x - dy * y;
        ys[static_cast<std::size_t>(count)] = dx * y + dy * x;
        pens[static_cast<std::size_t>(count)] = kind == 2 ? 1 : 0;
        ++count;
    }
}

void G1PRWD(float& width) {
    const ZelgPackageState& s = state();
    if (s.textAttr[21] == 1.0f && s.textAttr[19] > 0.0f) {
        width = 0.0f;
        std::array<float, 1> none{};
        std::array<std::int32_t, 1> nopen{};
        // Chunk characters are stored from index 1. One-element arrays are enough here because a
        // width-only call writes no points.
        for (std::int32_t i = 1; i <= s.textChunkCount; ++i) {
            std::int32_t count = 0;
            float advance = 0.0f;
            G1PRGL(s.textChunk[static_cast<std::size_t>(i)], true, none, none, nopen, count, advance);
            width += advance;
        }
        return;
    }
    width = static_cast<float>(s.textChunkCount) * s.textAttr[2];
}

void G1PRCH() {
    ZelgPackageState& s = state();
    std::array<float, kGlyphArraySize> xs{}, ys{};
    std::array<std::int32_t, kGlyphArraySize> pens{};
    const float dx = s.textAttr[7];
    const float dy = s.textAttr[6];
    for (std::int32_t i = 1; i <= s.textChunkCount; ++i) {
        std::int32_t count = 0;
        float advance = 0.0f;
        G1PRGL(s.textChunk[static_cast<std::size_t>(i)], false, xs, ys, pens, count, advance);
        s.textPenOffset = {0.0f, 0.0f};
        // Only the first count entries belong to this glyph; the rest may be left from an earlier
        // one.
        for (std::int32_t p = 0; p < count; ++p)
            stroke_to(xs[static_cast<std::size_t>(p)], ys[static_cast<std::size_t>(p)], pens[static_cast<std::size_t>(p)]);
        // Moves from the end of the last stroke to the next origin, which lies the advance along
        // the text direction.
        graphics::text_pen_up(dx * advance - s.textPenOffset[0], dy * advance - s.textPenOffset[1]);
    }
    graphics::advance_by_chunk();
}
