// graphics/kernel/order_store.cpp
//
// G2STOR and G2PUTH: packing the orders of a kept segment into its record.
#include "graphics/kernel/order_store.hpp"

#include <algorithm>
#include <cmath>

#include "graphics/kernel/order_vocabulary.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/picture_buffer.hpp"
#include "graphics/kernel/segment_picking.hpp"
#include "graphics/kernel/segment_replay.hpp"

namespace {

// Packs the orders of a segment into a record in the picture buffer, through a small window of
// words that is written out when full or when the segment ends. A "B" request must first say where
// the record lies; the begin order then fixes the coordinate scale and writes the leading words,
// the following orders are appended as halves, and the end order flushes the window and works out
// the length that "E" answers. A "D" request names the record that a later delete order changes.
// All steps share one state object, which lasts between calls.
constexpr std::int32_t kStoreUnits = 8192;      // units of the normalised square
constexpr std::int32_t kLongFormFlag = 1024;    // added to the word of a long coordinate
constexpr std::int32_t kShortLimit = 32767;
constexpr std::int32_t kLongSplit = 16384;
// Keeps the high part of a long coordinate, X >> 14, within -32768..32767, so that it fits a
// signed 16-bit half.
constexpr std::int32_t kCoordinateLimit = 1 << 29;
// The window array has one element more, since its slot 0 stays unused and words start at slot 1.
constexpr std::int32_t kWindowWords = 50;
constexpr std::size_t kOrderStoreFlag = 1;      // moduleInitFlags word of the order store

ZelgPackageState& package() { return graphics::zelg_state(); }

// A real to a whole number, clamped into a range (NaN gives the low end).
std::int32_t clamped(double value, std::int32_t low, std::int32_t high) {
    // Written as a negated comparison so that NaN takes this exit too. The conversion below is
    // then reached only by values inside the range, where it is well defined.
    if (!(value > static_cast<double>(low))) return low;
    if (value >= static_cast<double>(high)) return high;
    return static_cast<std::int32_t>(value);
}

// trunc(value x 8192) of an attribute value.
std::int32_t scaled_attribute(float value) {
    return clamped(std::trunc(static_cast<double>(value) * kStoreUnits), -kCoordinateLimit, kCoordinateLimit - 1);
}

// Elements 0 and 1 are the size and centre in X, 2 and 3 those in Y. A window of size 100 around
// 50 on a viewport of size 1 around 0.5 gives scale 81.92 and offset 0.5, so x = 25 is stored as
// 2048.
void compute_scale(ZelgOrderStore& st) {
    const ZelgPackageState& s = package();
    const auto& w = s.windowSizeCentre;
    const auto& v = s.viewportSizeCentre;
    st.storeScaleX = kStoreUnits * (static_cast<double>(v[0]) / w[0]);
    st.storeOffsetX = kStoreUnits * static_cast<double>(v[1]) + 0.5 - w[1] * st.storeScaleX;
    st.storeScaleY = kStoreUnits * (static_cast<double>(v[2]) / w[2]);
    st.storeOffsetY = kStoreUnits * static_cast<double>(v[3]) + 0.5 - w[3] * st.storeScaleY;
}

void flush_window(ZelgOrderStore& st) {
    if (st.writeCount > 0)
        graphics::move_buffer_words(st.storeBase, st.writeFirst, std::span<std::int32_t>(st.writeWindow).subspan(1),
                                    st.writeCount, 1);
    // -1 makes the next G2PUTH start a new window at the then current storePos.
    st.writeCount = -1;
}

void begin_segment(ZelgOrderStore& st, std::int32_t segment) {
    const ZelgPackageState& s = package();
    compute_scale(st);
    st.writeCount = -1;
    st.halfState = -1;
    st.closeAction = -st.storeMode;
    // The scale above is set even when nothing is stored; the record itself needs a "B" with a
    // nonzero mode and a start index.
    if (st.storeMode == 0 || st.storeStart <= 0) return;
    st.openRecordSegment = segment;
    std::array<std::int32_t, 4> words{s.deviceOptionValue[static_cast<std::size_t>(s.currentDevice)], 0, 0, 0};
    // These words go straight to the buffer, past the window. storePos must move on behind them
    // before the first G2PUTH, which takes its window's start from it.
    graphics::move_buffer_words(st.storeBase, st.storePos + 1, words, 4, 1);
    st.storePos += 4;
}

void end_segment(ZelgOrderStore& st) {
    if (st.storeMode == 0 || st.storeStart <= 0) {
        st.storedLength = 0;
    } else {
        // The last words must be in the buffer before G2SHOW below is called for this record.
        flush_window(st);
        // Both ends count: a start of 101 and a last word at 108 give 8. A last word with only its
        // low half used counts in full, its high half being zero.
        st.storedLength = st.storePos - st.storeStart + 1;
        // Mode 2 makes the finished record the reference record and shows it at once.
        if (st.closeAction == -2) {
            st.refBase = st.storeBase;
            st.refStart = st.storeStart;
            G2SHOW(st.openRecordSegment, 1);
        }
    }
    st.openRecordSegment = 0;
    st.closeAction = 0;
    st.storeStart = 0;
    st.storeMode = 0;
}

// Group 9: the record named by the last "D" loses its visible and detectable bits
// and the picture is drawn again without it.
void remove_segment(ZelgOrderStore& st, std::int32_t segment) {
    // The record comes from the last "D", not from the segment number, so that request must come
    // before the delete order.
    if (st.refBase == 0 || st.refStart <= 0) return;
    const auto header = static_cast<std::uint32_t>(graphics::buffer_word(st.refBase, st.refStart + 1));
    // A segment that is already invisible needs no new drawing, and its header stays as it is.
    if ((header & graphics::kVisibleBit) == 0) return;
    graphics::set_buffer_word(st.refBase, st.refStart + 1,
                              static_cast<std::int32_t>(header & ~(graphics::kVisibleBit | graphics::kDetectableBit)));
    G2SHOW(segment, 0);
}

void store_coordinates(ZelgOrderStore& st, std::int32_t word) {
    const ZelgPackageState& s = package();
    const double x = s.orderReal(1), y = s.orderReal(2);
    const std::int32_t X = clamped(std::floor(x * st.storeScaleX + st.storeOffsetX), -kCoordinateLimit,
                                   kCoordinateLimit - 1);
    const std::int32_t Y = clamped(std::floor(y * st.storeScaleY + st.storeOffsetY), -kCoordinateLimit,
                                   kCoordinateLimit - 1);
    // If either coordinate falls outside the short range both are stored long, so one flag in the
    // order word tells the form of the pair. X = 40000 becomes the halves 2 and 7232, X = -5
    // becomes -1 and 16379.
    if (X >= 0 && X <= kShortLimit && Y >= 0 && Y <= kShortLimit) {
        const std::array<std::int32_t, 3> halves{word, X, Y};
        G2PUTH(halves, 3);
    } else {
        // Arithmetic shifts and masks: floor division by 16384 and its remainder.
        const std::array<std::int32_t, 5> halves{word + kLongFormFlag, X >> 14, X & (kLongSplit - 1), Y >> 14,
                                                 Y & (kLongSplit - 1)};
        G2PUTH(halves, 5);
    }
}

// The order word followed by the order's data words.
void store_with_data(std::int32_t word) {
    const ZelgPackageState& s = package();
    // orderLength counts the order word as well, so a length of 3 means two data words. The clamp
    // keeps the copy inside the array.
    const std::int32_t n = std::clamp(s.orderLength - 1, 0, kZelgOrderDataWords);
    std::array<std::int32_t, kZelgOrderDataWords + 1> halves{};
    halves[0] = word;
    for (std::int32_t i = 1; i <= n; ++i) halves[static_cast<std::size_t>(i)] = s.orderData(i);
    G2PUTH(halves, n + 1);
}

void store_order(ZelgOrderStore& st) {
    ZelgPackageState& s = package();
    const std::int32_t word = s.orderWord();
    const std::int32_t group = word & 15;
    const std::int32_t parameter = zelg_order_parameter(word);  // groups 3 and 9 to 15
    // The group is in bits 0-3 and the subtype in bits 4-7: word 101 = 6 * 16 + 5 is group 5,
    // subtype 6.
    const std::int32_t subtype = (word >> 4) & 15;
    // Begin, end and delete come before the test of storeMode: an end without storing must still
    // set the length to 0, and a delete concerns an earlier record.
    if (group == kOrderPicture) {
        if (parameter > 0) begin_segment(st, parameter);
        else end_segment(st);
        return;
    }
    if (group == kOrderDeleteSegment) {
        remove_segment(st, parameter);
        return;
    }
    // Window orders are not stored themselves. They change the scale of the points that follow,
    // which enter the record already transformed.
    if (group == kOrderGeometry && (subtype == 10 || subtype == 11)) compute_scale(st);
    if (st.storeMode == 0) return;
    switch (group) {
        case kOrderGroup: {
            const std::array<std::int32_t, 1> halves{word};
            G2PUTH(halves, 1);
            break;
        }
        case kOrderGeometry:
            if (subtype == 6) {
                const std::array<std::int32_t, 2> halves{word, scaled_attribute(s.orderReal(1))};
                G2PUTH(halves, 2);
            } else if (subtype == 4 || subtype == 7) {
                const std::array<std::int32_t, 3> halves{word, scaled_attribute(s.orderReal(1)),
                                                         scaled_attribute(s.orderReal(2))};
                G2PUTH(halves, 3);
            }
            break;
        case kOrderCoordinates:
            if (subtype <= 9) store_coordinates(st, word);
            break;
        case kOrderText:
            if (subtype == 1) store_with_data(word);
            break;
        case kOrderPen:
            if (subtype != 10) {
                const std::array<std::int32_t, 1> halves{word};
                G2PUTH(halves, 1);
            }
            break;
        case kOrderColour:
            if (subtype != 1) store_with_data(word);
            break;
        case kOrderFill:
            if (subtype <= 3) store_with_data(word);
            break;
        default: break;
    }
}

void control_request(ZelgOrderStore& st) {
    ZelgPackageState& s = package();
    switch (s.controlWord % 256) {
        case kControlBeginSegment:
            st.storeBase = s.controlData(5);
            st.storeStart = s.controlData(6);
            // The request gives counts relative to the record, turned here into buffer indices:
            // start 101, room for 50 words and 2 used give storeEnd = 150 and storePos = 102.
            st.storeEnd = s.controlData(2) + s.controlData(6) - 1;
            st.storePos = s.controlData(3) + s.controlData(6) - 1;
            st.storeMode = s.controlData(4) & 7;
            // Cleared so that an "E" with no ended segment since this request answers 0.
            st.storedLength = 0;
            break;
        case kControlSegmentStore:
            st.refBase = s.controlData(3);
            st.refStart = s.controlData(4);
            break;
        case kControlEndSegment: s.controlData(1) = st.storedLength; break;
        default: break;
    }
}

}  // namespace

namespace graphics {

ZelgOrderStore& order_store_state() {
    static ZelgOrderStore store;
    ZelgPackageState& s = zelg_state();
    // A cleared flag word means the package was initialised again, and the whole state goes back
    // to its defaults, dropping any open record and pick result.
    if (!zelg_is_true(s.moduleInitFlags[kOrderStoreFlag])) {
        s.moduleInitFlags[kOrderStoreFlag] = kZelgTrue;
        store = ZelgOrderStore{};
    }
    return store;
}

}  // namespace graphics

void G2STOR(std::int32_t kind) {
    ZelgOrderStore& st = graphics::order_store_state();
    if (kind == 2) store_order(st);
    else if (kind == 4) control_request(st);
    else if (kind == 5) G2PICK();
}

void G2PUTH(std::span<const std::int32_t> values, std::int32_t n) {
    ZelgOrderStore& st = graphics::order_store_state();
    // Done at the first half after a begin or a flush, when storePos is the last word already in
    // the buffer.
    if (st.writeCount == -1) {
        st.writeFirst = st.storePos + 1;
        st.writeCount = 0;
    }
    const std::int32_t count = std::min(n, static_cast<std::int32_t>(values.size()));
    for (std::int32_t i = 0; i < count; ++i) {
        const auto half = static_cast<std::uint32_t>(values[static_cast<std::size_t>(i)]) & 0xFFFFu;
        // Orders follow each other without padding: after one of three halves, the next order's
        // word fills bits 16-31 of the second word. The sum is unsigned because a half of 0x8000
        // or more would overflow a signed word.
        if (st.halfState == 0) {
            auto& word = st.writeWindow[static_cast<std::size_t>(st.writeCount)];
            word = static_cast<std::int32_t>(static_cast<std::uint32_t>(word) + (half << 16));
            st.halfState = -1;
            continue;
        }
        // Checked only when a new word is needed, so a half that completes the last word is still
        // accepted.
        if (st.storePos + 1 > st.storeEnd) {
            // The record is full: what is written stays, nothing more of this order.
            flush_window(st);
            package().driverStatus = 1;
            return;
        }
        ++st.storePos;
        // A full window is written only when a further word starts, so its last word has received
        // its high half by then. storePos has already moved on and is the index of the word going
        // to slot 1.
        if (st.writeCount == kWindowWords) {
            graphics::move_buffer_words(st.storeBase, st.writeFirst, std::span<std::int32_t>(st.writeWindow).subspan(1),
                                        kWindowWords, 1);
            st.writeFirst = st.storePos;
            st.writeCount = 0;
        }
        st.writeWindow[static_cast<std::size_t>(++st.writeCount)] = static_cast<std::int32_t>(half);
        st.halfState = 0;
    }
}
