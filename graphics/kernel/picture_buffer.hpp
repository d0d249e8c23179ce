// graphics/kernel/picture_buffer.hpp
//
// The words of a picture buffer and the segment directory inside it. A picture
// buffer is an integer array that the application lends with NITBUF; the package
// names it by its handle on the word registry (ZGADDR) and reaches every word of it
// through ZGMOVW, by word index from 1. Its layout (n = its length, at least 500):
//
//   1        link to the buffer registered before this one (0 = none)
//   2        top: the word where the next record begins (9 in an empty buffer)
//   3        n
//   4        smallest free count seen
//   5        garbage: words held by deleted records, not yet reclaimed
//   6, 7, 8  reserved, 0
//   9..top-1 segment records, one after the other
//   top      free count: the words that the next record may fill, from top on
//   ...      the directory's header and nodes, growing down from n - 4
//   n-4      directory anchor: the reference of the directory header (-9)
//   n-3      head of the list of freed directory nodes (0 = empty)
//   n-2      allocation offset: the lowest word handed out, as an offset from n - 4
//            (-63 in an empty buffer)
//   n-1      the anchor's word index, n - 4
//   n        end marker 12345
//
// A fresh 500-word buffer thus has top 9 and the free count 424 (n - 76).
//
// A segment record: [1] its length in words (while it is open: the free count that
// it may use), [2] the header word (bits 0-27 the segment number, bits 28-29 the
// device entry - 1, bit 30 visible, bit 31 detectable; 0 for a deleted record),
// [3] the device value, [4] the priority, [5], [6] the displacement, [7..] the
// stored orders (order_store.hpp).
//
// The directory is an ordered index of the stored segments: key (device entry - 1)
// x 2^28 + segment number, value the index of the record's first word. It is a
// balanced tree of 53-word nodes: a 5-word node header (level, 1 = leaf; entry
// count; the previous and next node of the same level; the link of the list of
// freed nodes) and 24 entries of two words (key, value) in ascending key order. A
// leaf's values are record indices, an inner node's values are child nodes, each
// inner entry keyed by a key at or below the smallest key under it. The 10-word
// directory header holds the root, the first and last leaf, the key and value
// sizes (1 and 1), the tree height, the number of freed nodes and the number of
// keys. Nodes and the header are named by references: the node with reference r
// begins at word n - 5 + r. New nodes come from the list of freed nodes first,
// otherwise from the words just below the lowest one handed out; a node that
// becomes empty is unlinked and freed (nodes are never merged). A full node (24
// entries) is split into two nodes of 12 before the insertion; a full root moves
// its entries into two new nodes below it and becomes one level higher.
#pragma once
#include <array>
#include <cstdint>
#include <span>

namespace graphics {

inline constexpr std::int32_t kBufferLink = 1;
inline constexpr std::int32_t kBufferTop = 2;
inline constexpr std::int32_t kBufferLength = 3;
inline constexpr std::int32_t kBufferLowestFree = 4;
inline constexpr std::int32_t kBufferGarbage = 5;
inline constexpr std::int32_t kFirstRecordWord = 9;
inline constexpr std::int32_t kBufferEndMarker = 12345;
inline constexpr std::int32_t kMinimumBufferLength = 500;
inline constexpr std::int32_t kDirectoryNodeWords = 53;
inline constexpr std::int32_t kDirectoryNodeEntries = 24;
inline constexpr std::int32_t kDirectoryHeaderWords = 10;

// Record words and header bits.
inline constexpr std::int32_t kRecordHeaderWords = 6;         // [1]..[6] before the orders
inline constexpr std::int32_t kSegmentNumberMask = 268435455;  // bits 0-27
inline constexpr std::uint32_t kVisibleBit = 1u << 30;
inline constexpr std::uint32_t kDetectableBit = 1u << 31;

// The directory key of a segment of a device entry (1..4).
constexpr std::int32_t segment_key(std::int32_t entry, std::int32_t segment) {
    return (entry - 1) * (kSegmentNumberMask + 1) + segment;
}
// The header word of a record begun for a segment of a device entry (visible, not
// detectable).
constexpr std::int32_t begun_header_word(std::int32_t entry, std::int32_t segment) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(entry + 3) << 28 |
                                     static_cast<std::uint32_t>(segment));
}
// The device entry (1..4) of a header word.
constexpr std::int32_t header_entry(std::int32_t header) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(header) >> 28) & 3u) + 1;
}
constexpr std::int32_t header_segment(std::int32_t header) { return header & kSegmentNumberMask; }

// One word of a buffer, and a word written.
std::int32_t buffer_word(std::int32_t handle, std::int32_t index);
void set_buffer_word(std::int32_t handle, std::int32_t index, std::int32_t value);
// Moves count words between the buffer, from word index on, and words (direction
// non-zero writes into the buffer).
void move_buffer_words(std::int32_t handle, std::int32_t index, std::span<std::int32_t> words,
                       std::int32_t count, std::int32_t direction);

// Lays out an empty buffer of n words linked to the buffer `link`.
void lay_out_picture_buffer(std::int32_t handle, std::int32_t n, std::int32_t link);

// A place in the directory: a leaf and an entry position in it (node 0: the end).
struct DirectoryCursor {
    std::int32_t node = 0;
    std::int32_t position = 0;
    std::int32_t key = 0;
    std::int32_t value = 0;
};

// The directory of one buffer. The caller has checked the buffer's end marker.
class SegmentDirectory {
public:
    explicit SegmentDirectory(std::int32_t handle);

    // The value stored under the key; false when the key is not there.
    bool find(std::int32_t key, std::int32_t& value) const;
    // Replaces the value of a stored key; false when the key is not there.
    bool replace(std::int32_t key, std::int32_t value);
    // Inserts a key that is not stored yet; answers the words of fresh nodes it
    // took from below the lowest allocated word (0 when it took none).
    std::int32_t insert(std::int32_t key, std::int32_t value);
    // Removes a key; false when it is not there.
    bool remove(std::int32_t key);
    // The first entry with a key at or above the key (node 0 when none).
    DirectoryCursor lower_bound(std::int32_t key) const;
    // The entry after the cursor's (node 0 when none).
    void advance(DirectoryCursor& cursor) const;

    std::int32_t height() const;
    std::int32_t freed_nodes() const;
    std::int32_t key_count() const;
    // Words that an insertion may take at most from below the lowest allocated word.
    std::int32_t growth_reserve() const;

private:
    using Node = std::array<std::int32_t, kDirectoryNodeWords>;
    using Header = std::array<std::int32_t, kDirectoryHeaderWords>;

    std::int32_t word_of(std::int32_t reference) const { return anchor_ - 1 + reference; }
    void read_node(std::int32_t reference, Node& node) const;
    void write_node(std::int32_t reference, Node& node);
    void read_header(Header& header) const;
    std::int32_t header_word(std::size_t k) const;
    void write_header(Header& header);
    // A node taken from the freed list or from fresh words; fresh words are added
    // to `fresh`.
    std::int32_t allocate(Header& header, std::int32_t& fresh);
    void free_node(Header& header, std::int32_t reference);
    // The leaf that holds or would hold the key, the leaf and the key's position in
    // it; true when the key is there.
    bool locate(std::int32_t key, std::int32_t& leaf, Node& node, std::int32_t& position) const;
    // The leaf that holds or would hold the key, with the path of inner nodes and
    // child positions from the root.
    std::int32_t descend(std::int32_t key, std::span<std::int32_t> path_nodes, std::span<std::int32_t> path_positions,
                         std::int32_t& depth) const;

    std::int32_t handle_;
    std::int32_t anchor_;
};

}  // namespace graphics
