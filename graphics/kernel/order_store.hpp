// graphics/kernel/order_store.hpp
//
// The order store G2STOR: the package-side receiver of the orders of a segment that
// a storing device (device kind 4) keeps in the picture buffer. While the segment
// store has bufferStoring on, the sender hands it every order before (or instead
// of) the device; the control-request routine hands it the segment requests "B",
// "D" and "E". It packs each order into the record as 16-bit halves, two to a word
// (the first in bits 0-15), in a device-independent form: coordinates in units of
// 1/8192 of the normalised device square, attribute values times 8192.
//
// Stored forms (word = the order word):
//   group 3                     word
//   4/6                         word, trunc(size x 8192)
//   4/4, 4/7                    word, trunc(a x 8192), trunc(b x 8192)
//   5/s, s <= 9                 word, X, Y when both lie in 0..32767; otherwise
//                               word + 1024, X div 16384, X mod 16384, Y div
//                               16384, Y mod 16384 (floor division, the remainder
//                               in 0..16383; X and Y clamped to -2^29..2^29-1)
//   7/1                         word, the data words (two characters each)
//   8/s, s other than 10        word
//   11/s, s other than 1        word, the data words
//   12/s, s <= 3                word, the data words
//   10/p                        a begin writes the record's words [3] to [6]
//   group 9                     removes the record named by the last "D"
// Nothing else is stored. X = floor(x * storeScaleX + storeOffsetX), the offset
// holding the 0.5 that rounds to the nearest unit, from the window and viewport at
// the segment begin and at every window order. Halves read back unsigned, except
// the high half of a long coordinate and the halves of the text alignment 4/4,
// which read back as signed 16-bit values, so that points left of or below the
// normalised square and negative alignments survive the store.
//
// "E" answers the length of the record ended since the last "B" (0 when none was).
// The same entry runs the pick search in the stored segments (kind 5,
// segment_picking.hpp).
#pragma once
#include <array>
#include <cstdint>
#include <span>

// Kinds: 2 store the order in the order buffer, 4 the control request, 5 the pick
// search; others no effect.
void G2STOR(std::int32_t kind);
// Appends the low 16 bits of values[0..n-1] to the record being written.
void G2PUTH(std::span<const std::int32_t> values, std::int32_t n);

// The order store's state, kept between calls; one instance in the package, set
// afresh at the first call after the package was initialised. It also holds the
// read state of the replay and of the pick interpreter and the pick result.
struct ZelgOrderStore {
    // Writing a record.
    std::int32_t storeBase = 0;          // buffer handle of the record being written
    std::int32_t storeStart = 0;         // its first word index; 0 = none
    std::int32_t storePos = 0;           // index of the last word used so far
    std::int32_t storeEnd = 0;           // index of the last word the record may use
    std::int32_t storeMode = 0;          // 0..7 from "B"; 0 = store nothing
    std::int32_t closeAction = 0;        // -storeMode at a begin; -2 redisplays at the end
    std::int32_t openRecordSegment = 0;  // segment whose record is being written; 0 = none
    std::int32_t storedLength = 0;       // words of the record ended since the last "B"
    std::int32_t refBase = 0;            // buffer handle of the record named by the last "D"
    std::int32_t refStart = 0;           // its first word index
    double storeScaleX = 0.0, storeOffsetX = 0.0, storeScaleY = 0.0, storeOffsetY = 0.0;
    std::array<std::int32_t, 51> writeWindow{};  // [1..50]: words waiting to be written
    std::int32_t writeCount = -1;        // words in writeWindow; -1 = no window started
    std::int32_t writeFirst = 0;         // buffer index that writeWindow[1] goes to
    std::int32_t halfState = -1;         // -1 next half starts a word; 0 it fills bits 16-31

    // Reading a record (replay and pick interpreter).
    std::int32_t readPos = 0;            // index of the last word fetched
    std::int32_t readEnd = 0;            // index of the record's last word
    std::array<std::int32_t, 51> readWindow{};  // [1..50]: words fetched
    std::int32_t readIndex = 51;         // next word of readWindow; 51 = exhausted
    std::int32_t readHalf = -1;          // -1 next half starts a word; 0 bits 16-31 next
    std::int32_t readStatus = 0;         // 0 going on; -1 ended at the last half asked; 1 earlier
    std::int32_t curValue = 0;           // device value of the segments redisplayed or searched

    // Pick search.
    std::array<std::int32_t, 11> pickResult{};  // [1] segment, [2..] group identifiers
    std::int32_t pickCount = 0;
    std::array<std::int32_t, 2> textBase{};     // last 5/5 point (B), kept across segments
    std::array<std::int32_t, 2> textUp{};       // last 5/9 point (U), kept across segments
    std::array<std::int32_t, 2> pickCentre{};   // aperture centre in 1/8192 units
    std::array<std::int32_t, 2> pickHalfSize{}; // half width and half height
    std::array<std::int32_t, 2> pickDisplacement{};  // of the record being searched
};

namespace graphics {

// The order store's state (initialised on first use after a package initialisation).
ZelgOrderStore& order_store_state();

}  // namespace graphics
