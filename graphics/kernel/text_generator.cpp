// graphics/kernel/text_generator.cpp
//
// Chunk reading, measuring, placing and drawing of texts.
#include "graphics/kernel/text_generator.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "graphics/kernel/error_reports.hpp"
#include "graphics/kernel/order_vocabulary.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/point_path.hpp"
#include "graphics/kernel/stroke_characters.hpp"
#include "graphics/kernel/transformations.hpp"

namespace {

// The reader fills textChunk from index 1, so that array needs an element 80. A longer line is
// handled as several chunks, each but the last ending with kStatusFull.
constexpr std::int32_t kChunkSize = 80;
// The one status after which the same line goes on. Return, new line and end close a line; an
// error closes the text.
constexpr std::int32_t kStatusFull = 1;
constexpr std::int32_t kStatusEnd = 2;
constexpr std::int32_t kStatusReturn = 3;
constexpr std::int32_t kStatusNewLine = 4;
constexpr std::int32_t kStatusError = 6;
constexpr std::int32_t kTextError = 172;  // error 17, severity 2
constexpr std::int32_t kSubtypeAlignment = 4;
constexpr std::int32_t kSubtypeCharacterBox = 7;
// Subtypes are numbered within their order group: 12 is the text matrix under kOrderGeometry but
// the character set under kOrderPen.
constexpr std::int32_t kSubtypeTextMatrix = 12;
constexpr std::int32_t kSubtypeTextEnd = 14;
constexpr std::int32_t kSubtypeCharacterSet = 12;
constexpr std::int32_t kSubtypeFont = 13;
constexpr std::int32_t kSubtypeLineType = 1;
constexpr std::int32_t kSubtypeDeviceText = 1;
constexpr std::int32_t kSubtypeMatrixText = 2;
constexpr std::int32_t kMeasureRoutine = 316;

ZelgPackageState& state() { return graphics::zelg_state(); }

float cell_width(const ZelgPackageState& s) { return s.textAttr[2]; }
float line_height(const ZelgPackageState& s) { return s.textAttr[3]; }
bool proportional(const ZelgPackageState& s) { return s.textAttr[10] == 1.0f && s.textAttr[19] > 0.0f; }

// A relative pen-up move of the current point by (dx, dy) through G1TMOV.
void move_by(float dx, float dy) {
    ZelgPackageState& s = state();
    s.penCode = 0;
    s.pointKind = 1;
    s.point[0] = dx;
    s.point[1] = dy;
    G1TMOV();
}

// A pending state after its orders were sent: 2 when no picture buffer took part.
float sent_state(const ZelgPackageState& s) {
    // The pending words hold 1 while an order is still to be sent, 2 when it was sent with both
    // flags off, and 0 when nothing is left to do. G1TXHW reacts to 1 alone;
    // send_pending_for_measure also sends a 2 again.
    return (zelg_is_true(s.bufferToDevice) || zelg_is_true(s.bufferAlsoDevice)) ? 0.0f : 2.0f;
}

void send_style_pair(ZelgPackageState& s) {
    G1ORD3(kOrderPen, kSubtypeCharacterSet, static_cast<std::int32_t>(s.textAttr[16]));
    G1ORD3(kOrderPen, kSubtypeFont, static_cast<std::int32_t>(s.textAttr[18]));
}

void send_box_pair(ZelgPackageState& s) {
    const std::array<float, 2> box = {s.textAttr[4], s.textAttr[5]};
    G1ORDD(kOrderGeometry, kSubtypeCharacterBox, std::span<const float>(box), 2);
}

void send_alignment_pair(ZelgPackageState& s) {
    const std::array<float, 2> pair = {s.textAttr[13], s.textAttr[14]};
    G1ORDD(kOrderGeometry, kSubtypeAlignment, std::span<const float>(pair), 2);
}

// Width of one chunk measured by the device (text extent request "J").
float device_chunk_width(ZelgPackageState& s) {
    const float w = cell_width(s);
    const float h = line_height(s);
    const float dx = s.textAttr[7], dy = s.textAttr[6];
    const float W = static_cast<float>(s.textChunkCount) * w;
    float ox, oy, oz, bx, by, bz, ux, uy, uz;
    float nox, noy, noz, nbx, nby, nbz, nux, nuy, nuz;
    // The origin and the ends of the base and up vectors are mapped as points. Subtracting the
    // mapped origin further down takes out the translation and the viewport offset, which leaves
    // pure displacements for the request.
    TRFPNT(0.0f, 0.0f, 0.0f, ox, oy, oz);
    TRFPNT(W * dx, W * dy, 0.0f, bx, by, bz);
    TRFPNT(-h * dy, h * dx, 0.0f, ux, uy, uz);
    // Whatever the name suggests, NDCWND maps window to viewport coordinates, and WNDNDC below is
    // the way back.
    NDCWND(ox, oy, oz, nox, noy, noz);
    NDCWND(bx, by, bz, nbx, nby, nbz);
    NDCWND(ux, uy, uz, nux, nuy, nuz);
    for (std::int32_t i = 1; i <= s.textChunkCount; ++i)
        s.orderBuffer[static_cast<std::size_t>(i - 1)] = s.textChunk[static_cast<std::size_t>(i)];
    // The request carries the negated count, then the base vector in words 2 and 3 and the up
    // vector in words 4 and 5. Words 2 and 3 are read again after G1CTRL as the measured advance,
    // so nothing may write them in between.
    s.controlData(1) = -s.textChunkCount;
    s.setControlReal(2, nbx - nox);
    s.setControlReal(3, nby - noy);
    s.setControlReal(4, nux - nox);
    s.setControlReal(5, nuy - noy);
    G1CTRL(5, kControlTextExtent);
    float ex, ey, ez, rx, ry, rz, r0x, r0y, r0z, wx0, wy0, wz0;
    WNDNDC(nox + s.controlReal(2), noy + s.controlReal(3), noz, ex, ey, ez);
    // This call, with 1, computes the inverse of the current transformation; the call for the
    // origin, with 0, reuses it. Swapping the two would map the origin through an older inverse.
    INVPNT(1, ex, ey, ez, rx, ry, rz);
    WNDNDC(nox, noy, noz, wx0, wy0, wz0);
    INVPNT(0, wx0, wy0, wz0, r0x, r0y, r0z);
    return std::hypot(rx - r0x, ry - r0y);
}

// Sends the pending attribute pairs before device measuring, with the orders
// reaching the device also while a picture buffer stores.
void send_pending_for_measure(ZelgPackageState& s) {
    const std::int32_t also = s.bufferAlsoDevice;
    const std::int32_t storing = s.bufferStoring;
    auto send = [&](std::size_t word, void (*sender)(ZelgPackageState&)) {
        if (s.textAttr[word] <= 0.0f) return;
        s.bufferAlsoDevice = kZelgTrue;
        // A word in state 2 is sent with storing off, a word in state 1 with storing as it was.
        // Either way it ends at 0, so G1TXHW does not send it once more.
        if (s.textAttr[word] == 2.0f) s.bufferStoring = kZelgFalse;
        sender(s);
        s.bufferAlsoDevice = also;
        s.bufferStoring = storing;
        s.textAttr[word] = 0.0f;
    };
    send(20, send_style_pair);
    send(11, send_box_pair);
    send(15, send_alignment_pair);
}

}  // namespace

namespace graphics {

// Position, case mode and NUL run live in the reader, so a chunk boundary changes none of them. A
// chunk can come back empty: a text of exactly 80 plain codes gives a full chunk, then one with
// count 0 and kStatusEnd.
void G1TXCH(TextReader& r) {
    ZelgPackageState& s = state();
    s.textChunkCount = 0;
    const auto control = static_cast<std::int32_t>(s.textAttr[1]);
    const bool cyrillic = s.textAttr[10] == 1.0f && s.textAttr[19] == 6.0f;
    // The step through unsigned char keeps codes from 128 up positive. Where char is signed they
    // would otherwise be negative and end as blanks in the test against 32.
    auto next = [&]() { return static_cast<std::int32_t>(static_cast<unsigned char>(r.text[static_cast<std::size_t>(r.position++)])); };
    // The smaller of the stated length and the real size wins; a length of zero or less reads
    // nothing and ends the text at once.
    const std::int32_t end = std::min(r.length, static_cast<std::int32_t>(r.text.size()));
    while (r.position < end) {
        std::int32_t c = next();
        if (c == control) {
            // A control character with nothing after it is dropped, and the text ends normally.
            if (r.position >= end) break;
            const std::int32_t n = next();
            if (n == control) {
                // the control character itself, stored as an ordinary code
            } else if (n == '.') {
                r.position = end;
                s.textStatus = kStatusEnd;
                return;
            } else if (n == 'C') {
                s.textStatus = kStatusReturn;
                return;
            } else if (n == 'N') {
                s.textStatus = kStatusNewLine;
                return;
            } else if (n == 'U') {
                r.lower_case = false;
                continue;
            } else if (n == 'L') {
                r.lower_case = true;
                continue;
            } else if (n == 'P') {
                continue;
            } else if (n == 'S') {
                if (r.position >= end) break;
                // For example 'A' (65) becomes 193, which is kept in general but turned into a
                // blank below when the cyrillic test holds, since 193 lies in 176 to 223.
                c = next() + 128;
            } else {
                G1ERRS(kTextError, 0);
                s.textStatus = kStatusError;
                return;
            }
        }
        if (c == 0) {
            // NULs are counted before they become blanks, so one or two in a row are stored as
            // blanks and the third stops the text. Sequences that store nothing, such as cU, do
            // not reset the run.
            if (++r.nul_run >= 3) {
                G1ERRS(kTextError, 0);
                s.textStatus = kStatusError;
                return;
            }
        } else {
            r.nul_run = 0;
        }
        // Codes 65 to 93 become 97 to 125. Codes made by cS are 128 or more, so the case mode does
        // not touch them.
        if (r.lower_case && c >= 65 && c <= 93) c += 32;
        if (c < 32) c = 32;
        if (cyrillic ? (c >= 176 && c <= 223) : (c >= 128 && c <= 159)) c = 32;
        s.textChunk[static_cast<std::size_t>(++s.textChunkCount)] = c;
        if (s.textChunkCount == kChunkSize) {
            s.textStatus = kStatusFull;
            return;
        }
    }
    s.textStatus = kStatusEnd;
}

// pointKind is left as the caller set it; G1TXSK sets it to 1 before it comes here.
void text_pen_up(float dx, float dy) {
    ZelgPackageState& s = state();
    s.penCode = 0;
    s.point[0] = dx;
    s.point[1] = dy;
    G1TVEC();
}

// Strokes move the pen through G1TVEC, which leaves userPoint behind. This brings userPoint level
// with the pen, so the next chunk or line starts from the right place.
void advance_by_chunk() {
    ZelgPackageState& s = state();
    s.userPoint[0] += s.textAdvance[0];
    s.userPoint[1] += s.textAdvance[1];
}

}  // namespace graphics

// An aligned text is read twice, first by G1TXMS for its width and then for drawing. A bad control
// sequence therefore stops an aligned text before any chunk is drawn, while an unaligned one still
// gets the codes in front of it.
void G1TEXT(std::string_view text, std::int32_t length) {
    ZelgPackageState& s = state();
    s.textStatus = kStatusEnd;
    s.pointAux = 1;
    const std::int32_t pick = s.pickId;
    if (pick > 0) G1ORDR(kOrderGroup, pick);
    const float a = s.textAttr[13];
    const float b = s.textAttr[14];
    const bool aligned = std::fabs(a) + std::fabs(b) >= 1.0e-6f;
    const auto saved_user = s.userPoint;
    const auto saved_last = s.lastPoint;
    bool draw = true;
    if (aligned) {
        float W = 0.0f;
        std::int32_t lines = 0;
        G1TXMS(text, length, W, lines);
        if (s.textStatus == kStatusError) {
            draw = false;
        } else {
            const float dx = s.textAttr[7], dy = s.textAttr[6], h = line_height(s);
            // Moves back by the fraction a of the longest line and down by the fraction b of one
            // line height, both along the text direction. With a = b = 0.5, W = 10, h = 2 and
            // direction (1, 0) the shift is (-5, -1).
            move_by(b * h * dy - a * W * dx, -a * W * dy - b * h * dx);
        }
    }
    if (draw) {
        graphics::TextReader reader{text, length};
        s.textStatus = kStatusEnd;
        do {
            // The offset is cleared at the start of a line but kept after a full chunk, because
            // G1TXBX gathers in it the way back to the line start over all chunks of the line.
            if (s.textStatus != kStatusFull) s.textLineOffset = {0.0f, 0.0f};
            graphics::G1TXCH(reader);
            // The chunk is drawn before its status is acted on, since the codes read ahead of a
            // return, a new line or an error still belong to the current line.
            if (s.textChunkCount > 0) {
                if (s.textAttr[10] == 0.0f) G1TXHW();
                else G1TXSK();
            }
            if (s.textStatus == kStatusError) break;
            if (s.textStatus == kStatusNewLine) {
                const float h = line_height(s);
                // Adds one line height at right angles to the text direction. After 10 cells of
                // width 1 with direction (1, 0) and h = 2, the offset goes from (-10, 0) to (-10,
                // -2).
                s.textLineOffset[0] += s.textAttr[6] * h;
                s.textLineOffset[1] -= s.textAttr[7] * h;
            }
            if (s.textStatus == kStatusReturn || s.textStatus == kStatusNewLine)
                move_by(s.textLineOffset[0], s.textLineOffset[1]);
        } while (s.textStatus != kStatusEnd);
    }
    if (aligned) {
        s.userPoint = saved_user;
        s.lastPoint = saved_last;
        // The device's pen is at the end of the text: the next draw must start with a
        // move to the restored point.
        s.penUpPending = kZelgTrue;
    }
    // The group is closed even when an error kept the text from being drawn, and the pick
    // identifier is used up by this one text.
    if (pick > 0) {
        s.pickId = 0;
        G1ORDR(kOrderGroup, 0);
    }
}

void G1TXMS(std::string_view text, std::int32_t length, float& width, std::int32_t& lineCount) {
    ZelgPackageState& s = state();
    width = 0.0f;
    lineCount = 1;
    const float w = cell_width(s);
    const bool prop = proportional(s);
    const float r = prop ? s.textAttr[4] / 0.7f : s.textAttr[4];
    // The device measures only when TXTBOX is the routine being executed. An aligned TXTOUT text
    // in font 0 is measured by cell widths instead.
    const bool device = s.errorRecord.routineNumber == kMeasureRoutine && s.openSegment > 0 &&
                        s.textAttr[10] == 0.0f && s.currentDevice > 0 &&
                        (s.deviceRecord[static_cast<std::size_t>(s.currentDevice)][kDeviceValue2] & 256) != 0;
    if (device) send_pending_for_measure(s);
    graphics::TextReader reader{text, length};
    float line = 0.0f;
    s.textStatus = kStatusEnd;
    do {
        graphics::G1TXCH(reader);
        // On an error the width keeps the longest line finished so far; the line being read is not
        // counted.
        if (s.textStatus == kStatusError) return;
        float chunk = 0.0f;
        if (device && s.textChunkCount > 0) {
            // The nested point mappings run their own prologues: they are not counted,
            // and the measuring routine stays the one being executed.
            const ZelgErrorRecord saved = s.errorRecord;
            chunk = device_chunk_width(s);
            s.errorRecord.callCounter = saved.callCounter;
            s.errorRecord.routineNumber = saved.routineNumber;
            s.errorRecord.argumentNumber = saved.argumentNumber;
        } else if (prop) {
            G1PRWD(chunk);
        } else {
            chunk = static_cast<float>(s.textChunkCount) * w;
        }
        line += chunk;
        // In a do-while loop continue goes to the condition, which holds for a full chunk, so a
        // line of 100 codes adds up 80 and then 20 before it is compared.
        if (s.textStatus == kStatusFull) continue;
        // Takes off the gap behind the last glyph, (1 - r) of a cell. Five cells of width 2 with r
        // = 0.7 give 10 - 0.6 = 9.4. A width measured by the device is used unchanged.
        const float finished = device ? line : line - (1.0f - r) * w;
        width = std::max(width, finished);
        line = 0.0f;
        if (s.textStatus == kStatusNewLine) ++lineCount;
    } while (s.textStatus != kStatusEnd);
}

void G1TXBX(std::int32_t& visibility) {
    ZelgPackageState& s = state();
    float W = 0.0f;
    G1PRWD(W);
    if (s.textAttr[10] != 1.0f) W = static_cast<float>(s.textChunkCount) * cell_width(s);
    const float dx = s.textAttr[7], dy = s.textAttr[6], h = line_height(s);
    s.textAdvance = {W * dx, W * dy};
    s.textUpVector = {-h * dy, h * dx};
    // Every chunk takes its advance off the line offset, so at the end of the line the offset
    // leads back to its start.
    s.textLineOffset[0] -= s.textAdvance[0];
    s.textLineOffset[1] -= s.textAdvance[1];
    // Without clipping the caller's starting value stands: G1TXHW passes 0, which counts as
    // inside, and G1TXSK passes 2, which matches neither of its cases.
    if (!zelg_is_true(s.clipEnabled)) return;
    const float x = s.userPoint[0], y = s.userPoint[1];
    const std::array<std::array<float, 2>, 4> corners = {{
        {x, y},
        {x + s.textAdvance[0], y + s.textAdvance[1]},
        {x + s.textUpVector[0], y + s.textUpVector[1]},
        {x + s.textAdvance[0] + s.textUpVector[0], y + s.textAdvance[1] + s.textUpVector[1]},
    }};
    visibility = G1TXVS(corners, 4);
}

std::int32_t G1TXVS(std::span<const std::array<float, 2>> corners, std::int32_t n) {
    const ZelgPackageState& s = state();
    std::int32_t any = 0;
    std::int32_t all = 63;
    for (std::int32_t i = 0; i < n && static_cast<std::size_t>(i) < corners.size(); ++i) {
        // Corners are taken relative to userPoint with fourth component 0, so the matrix adds no
        // translation. Adding lastPoint then places them in homogeneous coordinates.
        std::array<float, 4> d = {corners[static_cast<std::size_t>(i)][0] - s.userPoint[0],
                                  corners[static_cast<std::size_t>(i)][1] - s.userPoint[1], 0.0f, 0.0f};
        std::array<float, 4> t = d;
        if (zelg_is_true(s.transformActive)) G1MVEC(std::span<const float, 4>(d), s.transform, t);
        for (std::size_t k = 0; k < 4; ++k) t[k] += s.lastPoint[k];
        std::int32_t code = 63;
        if (s.windowKind == 2 || t[3] >= 1.0e-6f) {
            const std::array<float, 3> p = {t[0] / t[3], t[1] / t[3], t[2] / t[3]};
            code = G1OUTC(std::span<const float, 3>(p));
        }
        any |= code;
        all &= code;
    }
    // No bit set in any corner means inside. A bit shared by all corners means they lie outside on
    // the same side. Corner codes 1 and 2 share no bit and give 1, because the box may still cross
    // the window.
    if (any == 0) return 0;
    return all != 0 ? 4 : 1;
}

void G1TXHW() {
    ZelgPackageState& s = state();
    std::int32_t visibility = 0;
    G1TXBX(visibility);
    const std::int32_t clip = s.clipEnabled;
    // Clipping is off while the moves and vectors below go out, as visibility is already settled
    // here. Each way out of the routine must restore the saved flag.
    s.clipEnabled = kZelgFalse;
    const float w = cell_width(s);
    const float dx = s.textAttr[7], dy = s.textAttr[6];
    const std::int32_t n = s.textChunkCount;
    std::int32_t first = 1, last = n;
    if (visibility == 4) {
        move_by(s.textAdvance[0], s.textAdvance[1]);
        s.clipEnabled = clip;
        return;
    }
    if (visibility == 1) {
        // The run of wholly visible glyph boxes from the first wholly visible one.
        // Boxes are tested with clipping back on (G1OUTC looks at the window only).
        first = 0;
        // Partly visible glyphs are left out, and the run ends at the first glyph that is not
        // inside. If glyphs 3 to 7 of 10 are inside, the pen skips 2 cells, 5 codes are sent and 3
        // cells are skipped after them.
        for (std::int32_t i = 1; i <= n; ++i) {
            const float ox = s.userPoint[0] + static_cast<float>(i - 1) * w * dx;
            const float oy = s.userPoint[1] + static_cast<float>(i - 1) * w * dy;
            const float gx = s.textAttr[4] * w * dx, gy = s.textAttr[4] * w * dy;
            const float ux = s.textAttr[5] * s.textUpVector[0], uy = s.textAttr[5] * s.textUpVector[1];
            const std::array<std::array<float, 2>, 4> box = {
                {{ox, oy}, {ox + gx, oy + gy}, {ox + ux, oy + uy}, {ox + gx + ux, oy + gy + uy}}};
            const bool inside = G1TXVS(box, 4) == 0;
            if (first == 0 && inside) first = i;
            if (first != 0 && !inside) {
                last = i - 1;
                break;
            }
        }
        if (first == 0) {
            move_by(s.textAdvance[0], s.textAdvance[1]);
            s.clipEnabled = clip;
            return;
        }
        if (first > 1) move_by(static_cast<float>(first - 1) * w * dx, static_cast<float>(first - 1) * w * dy);
    }
    const std::int32_t count = last - first + 1;
    if (s.textAttr[20] == 1.0f) {
        send_style_pair(s);
        s.textAttr[20] = sent_state(s);
    }
    s.penCode = 1;
    s.pointKind = 3;
    s.point[0] = s.textUpVector[0];
    s.point[1] = s.textUpVector[1];
    // The up vector goes through G1TVEC because it must not shift userPoint; the base vector after
    // it goes through G1TMOV, which moves userPoint along the run.
    G1TVEC();
    s.penCode = 1;
    s.pointKind = 2;
    const float run = static_cast<float>(count) * w;
    s.point[0] = count == n ? s.textAdvance[0] : run * dx;
    s.point[1] = count == n ? s.textAdvance[1] : run * dy;
    G1TMOV();
    if (s.textAttr[11] == 1.0f) {
        send_box_pair(s);
        s.textAttr[11] = sent_state(s);
    }
    if (s.textAttr[15] == 1.0f) {
        send_alignment_pair(s);
        s.textAttr[15] = sent_state(s);
    }
    G1TXOR(kOrderText, kSubtypeDeviceText,
           std::span<const std::int32_t>(s.textChunk).subspan(static_cast<std::size_t>(first)), count);
    const std::int32_t remaining = n - last;
    if (remaining > 0) move_by(static_cast<float>(remaining) * w * dx, static_cast<float>(remaining) * w * dy);
    s.clipEnabled = clip;
}

void G1TXSK() {
    ZelgPackageState& s = state();
    s.pointKind = 1;
    std::int32_t visibility = 2;
    G1TXBX(visibility);
    const std::int32_t clip = s.clipEnabled;
    const bool clipping = zelg_is_true(clip);
    // G1PRCH takes over the whole chunk, and this path returns without advance_by_chunk.
    if (proportional(s)) {
        if (visibility == 0) s.clipEnabled = kZelgFalse;
        G1PRCH();
        s.clipEnabled = clip;
        return;
    }
    const float w = cell_width(s);
    const float dx = s.textAttr[7], dy = s.textAttr[6];
    if (clipping && visibility == 4) {
        graphics::text_pen_up(s.textAdvance[0], s.textAdvance[1]);
    } else {
        if (clipping && visibility == 0) s.clipEnabled = kZelgFalse;
        const bool whole = !clipping || visibility == 0;
        const std::int32_t value2 = s.currentDevice > 0
                                        ? s.deviceRecord[static_cast<std::size_t>(s.currentDevice)][kDeviceValue2]
                                        : 0;
        // The single matrix order needs an unclipped chunk of at least 3 codes and a device with
        // bit 2 set in its record; other chunks are drawn stroke by stroke, with clipping still on
        // when partly visible.
        if (whole && s.textChunkCount >= 3 && (value2 & 2) != 0) {
            if (s.textAttr[11] == 1.0f) {
                send_box_pair(s);
                s.textAttr[11] = 0.0f;
            }
            // The text orders below bypass the point path, so a move still pending must be sent
            // here, or the text would start at the device's old position.
            if (zelg_is_true(s.penUpPending)) {
                const float lw = s.lastPoint[3];
                const std::array<float, 3> at = {s.lastPoint[0] / lw, s.lastPoint[1] / lw, s.lastPoint[2] / lw};
                G1ORDD(kOrderCoordinates, kSubtypeMove, std::span<const float>(at), 3);
                s.penUpPending = kZelgFalse;
            }
            if (s.lastPen != 1) {
                G1ORD3(kOrderPen, kSubtypeLineType, 1);
                s.lastPen = 1;
            }
            ZelgMatrix m{};
            G1IDNT(m);
            // Column 1 is one cell along the base line and column 2 the up vector, so a unit
            // square becomes one character cell before the user's transformation is applied.
            m[0] = w * dx;
            m[1] = w * dy;
            m[4] = s.textUpVector[0];
            m[5] = s.textUpVector[1];
            if (zelg_is_true(s.transformActive)) {
                ZelgMatrix product{};
                G1MMUL(s.transform, m, product);
                m = product;
            }
            G1ORDD(kOrderGeometry, kSubtypeTextMatrix, std::span<const float>(m), 16);
            G1TXOR(kOrderText, kSubtypeMatrixText, std::span<const std::int32_t>(s.textChunk).subspan(1),
                   s.textChunkCount);
            G1ORD3(kOrderGeometry, kSubtypeTextEnd, 0);
            graphics::text_pen_up(s.textAdvance[0], s.textAdvance[1]);
        } else {
            for (std::int32_t i = 1; i <= s.textChunkCount; ++i) {
                G1STRK(s.textChunk[static_cast<std::size_t>(i)]);
                // textPenOffset is taken off the cell step, so the move ends at the next cell's
                // origin wherever the strokes left the pen.
                graphics::text_pen_up(w * dx - s.textPenOffset[0], w * dy - s.textPenOffset[1]);
            }
        }
    }
    graphics::advance_by_chunk();
    s.clipEnabled = clip;
}

void G1TXOR(std::int32_t group, std::int32_t subtype, std::span<const std::int32_t> values, std::int32_t n) {
    ZelgPackageState& s = state();
    const std::int32_t count = std::clamp(n, 0, static_cast<std::int32_t>(std::min<std::size_t>(values.size(), 2 * kZelgOrderDataWords)));
    // Codes 65, 66, 67 in group 7, subtype 1 give the order word 7 + 16 + 768 = 791, the data
    // words 16706 and 17152, and length 3. The unused low half of an odd count is 0.
    s.orderWord() = group + 16 * subtype + 256 * count;
    for (std::int32_t i = 0; i < count; i += 2) {
        const std::int32_t high = values[static_cast<std::size_t>(i)] & 255;
        const std::int32_t low = i + 1 < count ? values[static_cast<std::size_t>(i + 1)] & 255 : 0;
        s.orderData(i / 2 + 1) = high * 256 + low;
    }
    s.orderLength = 1 + (count + 1) / 2;
    G1SEND();
}

void G1TMOV() {
    ZelgPackageState& s = state();
    if (s.pointKind == 0) {
        s.point[2] = s.userPoint[2];
        s.point[3] = 1.0f;
        s.userPoint[0] = s.point[0];
        s.userPoint[1] = s.point[1];
    } else {
        // A fourth component of 0 marks a displacement: the translation part of a matrix does not
        // act on it, as it does on an absolute point with 1.
        s.point[2] = 0.0f;
        s.point[3] = 0.0f;
        s.userPoint[0] += s.point[0];
        s.userPoint[1] += s.point[1];
    }
    G1TPNT();
}

void G1TVEC() {
    ZelgPackageState& s = state();
    s.point[2] = 0.0f;
    s.point[3] = 0.0f;
    G1TPNT();
}
