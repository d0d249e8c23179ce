// graphics/kernel/picture_buffer.cpp
//
// Buffer words through the word registry, the layout of an empty buffer and the
// segment directory.
#include "graphics/kernel/picture_buffer.hpp"

#include <algorithm>

#include "graphics/kernel/error_reports.hpp"
#include "graphics/plotfile/plot_files.hpp"

namespace graphics {
namespace {

// Node words (0-based in a Node array).
constexpr std::size_t kLevel = 0;
constexpr std::size_t kCount = 1;
constexpr std::size_t kPrevious = 2;
constexpr std::size_t kNext = 3;
// Meaningful only while the node is on the freed list; nodes in the tree carry 0 here.
constexpr std::size_t kFreeLink = 4;
// Entry i takes words 5 + 2i and 6 + 2i, so the last one, i = 23, ends at word 52 and fills the
// 53-word node exactly.
constexpr std::size_t kFirstEntry = 5;
// Header words.
constexpr std::size_t kRoot = 0;
constexpr std::size_t kFirstLeaf = 1;
constexpr std::size_t kLastLeaf = 2;
constexpr std::size_t kKeySize = 3;
constexpr std::size_t kValueSize = 4;
constexpr std::size_t kHeight = 5;
// Must equal the length of the freed list, because growth_reserve() subtracts it instead of
// walking the list.
constexpr std::size_t kFreed = 6;
constexpr std::size_t kKeys = 7;
// Words after the anchor: the freed list, the allocation offset, the anchor index,
// the end marker.
constexpr std::int32_t kFreedHead = 1;
constexpr std::int32_t kAllocation = 2;
// Deeper than any tree that fits a buffer: a longer path is a broken directory.
constexpr std::int32_t kMaxDepth = 40;
constexpr std::int32_t kHalfNode = kDirectoryNodeEntries / 2;

using Node = std::array<std::int32_t, kDirectoryNodeWords>;

std::int32_t& key_of(Node& node, std::int32_t i) { return node[kFirstEntry + 2 * static_cast<std::size_t>(i)]; }
std::int32_t& value_of(Node& node, std::int32_t i) { return node[kFirstEntry + 2 * static_cast<std::size_t>(i) + 1]; }
std::int32_t key_of(const Node& node, std::int32_t i) { return node[kFirstEntry + 2 * static_cast<std::size_t>(i)]; }
// The clamp keeps a damaged count from driving the searches and shifts past the end of the node
// array.
std::int32_t count_of(const Node& node) {
    return std::clamp(node[kCount], 0, kDirectoryNodeEntries);
}

// The position of the last entry whose key is at or below the key (0 when none):
// the child to descend into.
std::int32_t child_position(const Node& node, std::int32_t key) {
    // With keys 10, 20, 30 and key 25, mid 1 raises low to 1, mid 2 lowers high to 2, and the
    // answer is 1. Key 5 gives 0: a key below all entries still goes to the first child.
    std::int32_t low = 0, high = count_of(node);  // answer in [0, count)
    while (high - low > 1) {
        const std::int32_t mid = (low + high) / 2;
        if (key_of(node, mid) <= key) low = mid;
        else high = mid;
    }
    return low;
}

// The position of the first entry whose key is at or above (strict: above) the key.
std::int32_t bound_position(const Node& node, std::int32_t key, bool strict) {
    // The answer may equal the count, meaning past the last entry. With keys 10, 20, 30, key 20
    // gives 1, or 2 when strict; key 35 gives 3 either way.
    std::int32_t low = 0, high = count_of(node);
    while (low < high) {
        const std::int32_t mid = (low + high) / 2;
        const bool before = strict ? key_of(node, mid) <= key : key_of(node, mid) < key;
        if (before) low = mid + 1;
        else high = mid;
    }
    return low;
}

// The node must hold fewer than 24 entries, since a 25th would lie outside the array; insert()
// splits a full node first. The shift runs from the top down so that no entry is overwritten
// before it has been copied.
void insert_entry(Node& node, std::int32_t position, std::int32_t key, std::int32_t value) {
    const std::int32_t n = count_of(node);
    for (std::int32_t i = n; i > position; --i) {
        key_of(node, i) = key_of(node, i - 1);
        value_of(node, i) = value_of(node, i - 1);
    }
    key_of(node, position) = key;
    value_of(node, position) = value;
    node[kCount] = n + 1;
}

// Needs a position below the count. The vacated last slot is zeroed, so words beyond the count
// hold no old entry.
void erase_entry(Node& node, std::int32_t position) {
    const std::int32_t n = count_of(node);
    for (std::int32_t i = position; i + 1 < n; ++i) {
        key_of(node, i) = key_of(node, i + 1);
        value_of(node, i) = value_of(node, i + 1);
    }
    key_of(node, n - 1) = 0;
    value_of(node, n - 1) = 0;
    node[kCount] = n - 1;
}

// Moves the upper half of a full node into an empty one.
void move_upper_half(Node& from, Node& to) {
    // Only correct for a full node of 24: entries 12 to 23 move to 0 to 11 and both counts are set
    // to 12 without looking at the old ones. Level and links are left to the caller.
    for (std::int32_t i = 0; i < kHalfNode; ++i) {
        key_of(to, i) = key_of(from, kHalfNode + i);
        value_of(to, i) = value_of(from, kHalfNode + i);
        key_of(from, kHalfNode + i) = 0;
        value_of(from, kHalfNode + i) = 0;
    }
    to[kCount] = kHalfNode;
    from[kCount] = kHalfNode;
}

}  // namespace

std::int32_t buffer_word(std::int32_t handle, std::int32_t index) {
    std::int32_t word = 0;
    ZGMOVW(handle, index, std::span<std::int32_t>(&word, 1), 1, 0);
    return word;
}

void set_buffer_word(std::int32_t handle, std::int32_t index, std::int32_t value) {
    ZGMOVW(handle, index, std::span<std::int32_t>(&value, 1), 1, 1);
}

void move_buffer_words(std::int32_t handle, std::int32_t index, std::span<std::int32_t> words,
                       std::int32_t count, std::int32_t direction) {
    ZGMOVW(handle, index, words, count, direction);
}

void lay_out_picture_buffer(std::int32_t handle, std::int32_t n, std::int32_t link) {
    const std::int32_t anchor = n - 4;
    // Words 1 to 8. The lowest free count in word 4 starts as 0 here and gets its real value at
    // the end, once the directory's size is known.
    std::array<std::int32_t, 8> head{link, kFirstRecordWord, n, 0, 0, 0, 0, 0};
    move_buffer_words(handle, 1, head, 8, 1);

    // The header first, then one empty leaf below it.
    std::int32_t allocation = -kDirectoryHeaderWords;
    const std::int32_t header_reference = allocation + 1;
    allocation -= kDirectoryNodeWords;
    const std::int32_t leaf_reference = allocation + 1;

    std::array<std::int32_t, kDirectoryHeaderWords> header{};
    header[kRoot] = leaf_reference;
    header[kFirstLeaf] = leaf_reference;
    header[kLastLeaf] = leaf_reference;
    header[kKeySize] = 1;
    header[kValueSize] = 1;
    header[kHeight] = 1;
    // For n = 500 the anchor is 496, so the header fills words 486 to 495 and the leaf below it
    // words 433 to 485.
    move_buffer_words(handle, anchor - 1 + header_reference, header, kDirectoryHeaderWords, 1);
    Node leaf{};
    leaf[kLevel] = 1;
    move_buffer_words(handle, anchor - 1 + leaf_reference, leaf, kDirectoryNodeWords, 1);

    // Words n - 4 to n in one move: header reference, empty freed list, allocation offset, anchor
    // index and end marker.
    std::array<std::int32_t, 5> tail{header_reference, 0, allocation, anchor, kBufferEndMarker};
    move_buffer_words(handle, anchor, tail, 5, 1);

    // The count includes the top word that stores it. For n = 500 it is 496 - 63 - 9 = 424, which
    // covers words 9 to 432, right up to the leaf.
    const std::int32_t free_count = anchor + allocation - kFirstRecordWord;
    set_buffer_word(handle, kFirstRecordWord, free_count);
    set_buffer_word(handle, kBufferLowestFree, free_count);
}

// The length in word 3 leads to word n - 1, which holds the anchor's index. Both words must
// therefore be laid out before a directory is constructed. Handle and anchor are all the object
// keeps; nodes and header are read from the buffer again in each call.
SegmentDirectory::SegmentDirectory(std::int32_t handle)
    : handle_(handle), anchor_(buffer_word(handle, buffer_word(handle, kBufferLength) - 1)) {}

void SegmentDirectory::read_node(std::int32_t reference, Node& node) const {
    move_buffer_words(handle_, word_of(reference), node, kDirectoryNodeWords, 0);
}

void SegmentDirectory::write_node(std::int32_t reference, Node& node) {
    move_buffer_words(handle_, word_of(reference), node, kDirectoryNodeWords, 1);
}

void SegmentDirectory::read_header(Header& header) const {
    move_buffer_words(handle_, word_of(buffer_word(handle_, anchor_)), header, kDirectoryHeaderWords, 0);
}

void SegmentDirectory::write_header(Header& header) {
    move_buffer_words(handle_, word_of(buffer_word(handle_, anchor_)), header, kDirectoryHeaderWords, 1);
}

std::int32_t SegmentDirectory::header_word(std::size_t k) const {
    Header header{};
    read_header(header);
    return header[k];
}

std::int32_t SegmentDirectory::height() const { return header_word(kHeight); }

std::int32_t SegmentDirectory::freed_nodes() const { return header_word(kFreed); }

std::int32_t SegmentDirectory::key_count() const { return header_word(kKeys); }

// In the worst case each level splits: one new node for each level below the root and two for the
// root, so height + 1 in total. Freed nodes are used up first. With height 1 and none freed this
// is 2 x 53 = 106 words. Neither insert() nor allocate() compares against the free count, so the
// room has to be ensured before inserting.
std::int32_t SegmentDirectory::growth_reserve() const {
    return std::max(0, height() + 1 - freed_nodes()) * kDirectoryNodeWords;
}

// The list head and the allocation offset change in the buffer at once, but the freed count
// changes only in the caller's header copy, which the caller must write back. The caller also has
// to write the whole node.
std::int32_t SegmentDirectory::allocate(Header& header, std::int32_t& fresh) {
    const std::int32_t head = buffer_word(handle_, anchor_ + kFreedHead);
    if (head != 0) {
        Node node{};
        read_node(head, node);
        set_buffer_word(handle_, anchor_ + kFreedHead, node[kFreeLink]);
        header[kFreed] -= 1;
        return head;
    }
    // From -63 the offset drops to -116 and the reference is -115; that node's last word has
    // reference -63, directly below the first leaf at -62.
    const std::int32_t allocation = buffer_word(handle_, anchor_ + kAllocation) - kDirectoryNodeWords;
    set_buffer_word(handle_, anchor_ + kAllocation, allocation);
    fresh += kDirectoryNodeWords;
    return allocation + 1;
}

// Pushes the node on the front of the freed list, with all its other words cleared. As in
// allocate(), the new freed count reaches the buffer only through the caller's write_header().
void SegmentDirectory::free_node(Header& header, std::int32_t reference) {
    Node node{};
    node[kFreeLink] = buffer_word(handle_, anchor_ + kFreedHead);
    write_node(reference, node);
    set_buffer_word(handle_, anchor_ + kFreedHead, reference);
    header[kFreed] += 1;
}

std::int32_t SegmentDirectory::descend(std::int32_t key, std::span<std::int32_t> path_nodes,
                                       std::span<std::int32_t> path_positions, std::int32_t& depth) const {
    Header header{};
    read_header(header);
    std::int32_t reference = header[kRoot];
    // Ends as the number of inner nodes passed, so path index depth - 1 is the leaf's parent and
    // index 0 the root. It stays 0 when the root is itself a leaf.
    depth = 0;
    Node node{};
    for (;;) {
        read_node(reference, node);
        if (node[kLevel] <= 1) return reference;
        // The path arrays of insert() and remove() have kMaxDepth places, so the depth is tested
        // before the stores below. An inner node without entries has no child to follow and is
        // reported the same way.
        if (depth >= kMaxDepth || count_of(node) == 0) G1ERRS(194, anchor_);
        const std::int32_t c = child_position(node, key);
        // Lookups that need no way back up pass empty spans.
        if (!path_nodes.empty()) {
            path_nodes[static_cast<std::size_t>(depth)] = reference;
            path_positions[static_cast<std::size_t>(depth)] = c;
        }
        ++depth;
        reference = value_of(node, c);
    }
}

// The node handed back is a copy; a caller that changes it has to write it to the leaf itself, as
// replace() does.
bool SegmentDirectory::locate(std::int32_t key, std::int32_t& leaf, Node& node, std::int32_t& position) const {
    std::int32_t depth = 0;
    leaf = descend(key, {}, {}, depth);
    read_node(leaf, node);
    position = bound_position(node, key, false);
    return position < count_of(node) && key_of(node, position) == key;
}

bool SegmentDirectory::find(std::int32_t key, std::int32_t& value) const {
    std::int32_t leaf = 0, position = 0;
    Node node{};
    if (!locate(key, leaf, node, position)) return false;
    value = value_of(node, position);
    return true;
}

bool SegmentDirectory::replace(std::int32_t key, std::int32_t value) {
    std::int32_t leaf = 0, position = 0;
    Node node{};
    if (!locate(key, leaf, node, position)) return false;
    // The key stays as it is, so the order in the leaf and the keys in the inner nodes above
    // remain valid.
    value_of(node, position) = value;
    write_node(leaf, node);
    return true;
}

// There is no test for a key already stored: a second entry would go in after the first and be
// counted. Callers that may meet a duplicate have to use find() or replace() first.
std::int32_t SegmentDirectory::insert(std::int32_t key, std::int32_t value) {
    Header header{};
    read_header(header);
    std::array<std::int32_t, kMaxDepth> path_nodes{}, path_positions{};
    std::int32_t depth = 0;
    std::int32_t reference = descend(key, path_nodes, path_positions, depth);

    // A key below every key of a subtree becomes that subtree's key on the path.
    Node node{};
    // Only a path through child 0 can have a key below the node's first one. Without this step a
    // split could break the parent's order: under a child keyed 10 that had taken smaller keys, a
    // new node keyed 5 would be placed after the 10.
    for (std::int32_t d = 0; d < depth; ++d) {
        const auto at = static_cast<std::size_t>(d);
        if (path_positions[at] != 0) continue;
        read_node(path_nodes[at], node);
        if (key < key_of(node, 0)) {
            key_of(node, 0) = key;
            write_node(path_nodes[at], node);
        }
    }

    std::int32_t fresh = 0;
    std::int32_t entry_key = key, entry_value = value;
    std::int32_t level_index = depth;  // path index of the node's parent + 1
    std::int32_t position = -1;        // -1: by key (the leaf); else after the split child
    for (;;) {
        read_node(reference, node);
        const std::int32_t p = position < 0 ? bound_position(node, entry_key, true) : position;
        // Room in this node ends the climb; the levels above need no new entry.
        if (count_of(node) < kDirectoryNodeEntries) {
            insert_entry(node, p, entry_key, entry_value);
            write_node(reference, node);
            break;
        }
        if (reference == header[kRoot]) {
            // The root's entries go into two new nodes below it.
            const std::int32_t left = allocate(header, fresh);
            const std::int32_t right = allocate(header, fresh);
            Node l = node, r{};
            l[kPrevious] = 0;
            l[kNext] = right;
            l[kFreeLink] = 0;
            r[kLevel] = node[kLevel];
            r[kPrevious] = left;
            move_upper_half(l, r);
            // The slot p counts from the full node's 24 entries. Slot 12 appends to the left half,
            // and slot 13 becomes slot 1 on the right, so the new entry is never the first of the
            // right node.
            if (p <= kHalfNode) insert_entry(l, p, entry_key, entry_value);
            else insert_entry(r, p - kHalfNode, entry_key, entry_value);
            // Splitting an inner root leaves the leaf chain alone, so its two ends change only
            // when the root was a leaf.
            if (node[kLevel] == 1) {
                header[kFirstLeaf] = left;
                header[kLastLeaf] = right;
            }
            Node root{};
            root[kLevel] = node[kLevel] + 1;
            // Both keys are read after the insertion, so a new smallest key is already the left
            // node's first key.
            insert_entry(root, 0, key_of(l, 0), left);
            insert_entry(root, 1, key_of(r, 0), right);
            write_node(left, l);
            write_node(right, r);
            write_node(reference, root);
            header[kHeight] += 1;
            break;
        }
        // Split into this node and a new one after it on its level.
        const std::int32_t added = allocate(header, fresh);
        Node r{};
        r[kLevel] = node[kLevel];
        r[kPrevious] = reference;
        r[kNext] = node[kNext];
        // The old right neighbour must point back to the new node; otherwise a later remove() of
        // that neighbour would relink the wrong node.
        if (node[kNext] != 0) {
            Node next{};
            read_node(node[kNext], next);
            next[kPrevious] = added;
            write_node(node[kNext], next);
        }
        node[kNext] = added;
        if (node[kLevel] == 1 && header[kLastLeaf] == reference) header[kLastLeaf] = added;
        move_upper_half(node, r);
        if (p <= kHalfNode) insert_entry(node, p, entry_key, entry_value);
        else insert_entry(r, p - kHalfNode, entry_key, entry_value);
        write_node(reference, node);
        write_node(added, r);
        // The new node's entry goes into the parent, after the node's own.
        --level_index;
        const auto at = static_cast<std::size_t>(level_index);
        reference = path_nodes[at];
        position = path_positions[at] + 1;
        entry_key = key_of(r, 0);
        entry_value = added;
    }
    // The header copy also carries the height, leaf ends and freed count changed along the way, so
    // this single write has to follow all of them.
    header[kKeys] += 1;
    write_header(header);
    return fresh;
}

// Inner keys are not raised when a leaf loses its smallest key: they only need to be at or below
// it for descend() to work. The height drops only when the whole tree becomes empty.
bool SegmentDirectory::remove(std::int32_t key) {
    Header header{};
    read_header(header);
    std::array<std::int32_t, kMaxDepth> path_nodes{}, path_positions{};
    std::int32_t depth = 0;
    std::int32_t reference = descend(key, path_nodes, path_positions, depth);
    Node node{};
    read_node(reference, node);
    std::int32_t position = bound_position(node, key, false);
    if (position >= count_of(node) || key_of(node, position) != key) return false;

    for (;;) {
        erase_entry(node, position);
        // A node with even one entry left stays in place, so the climb to the parent happens only
        // for an emptied node.
        if (count_of(node) > 0) {
            write_node(reference, node);
            break;
        }
        if (reference == header[kRoot]) {
            // An empty root is an empty leaf again.
            node = Node{};
            node[kLevel] = 1;
            write_node(reference, node);
            header[kHeight] = 1;
            header[kFirstLeaf] = reference;
            header[kLastLeaf] = reference;
            break;
        }
        // Unlink the empty node from its level and free it.
        Node other{};
        // The neighbours are joined to each other using the links in the local copy, before
        // free_node() clears the node's words in the buffer.
        if (node[kPrevious] != 0) {
            read_node(node[kPrevious], other);
            other[kNext] = node[kNext];
            write_node(node[kPrevious], other);
        }
        if (node[kNext] != 0) {
            read_node(node[kNext], other);
            other[kPrevious] = node[kPrevious];
            write_node(node[kNext], other);
        }
        if (node[kLevel] == 1) {
            if (header[kFirstLeaf] == reference) header[kFirstLeaf] = node[kNext];
            if (header[kLastLeaf] == reference) header[kLastLeaf] = node[kPrevious];
        }
        free_node(header, reference);
        // The parent's entry for the freed child is at the recorded position; the next round
        // erases it, and the parent may become empty in turn.
        --depth;
        const auto at = static_cast<std::size_t>(depth);
        reference = path_nodes[at];
        position = path_positions[at];
        read_node(reference, node);
    }
    header[kKeys] -= 1;
    write_header(header);
    return true;
}

DirectoryCursor SegmentDirectory::lower_bound(std::int32_t key) const {
    std::int32_t depth = 0;
    DirectoryCursor cursor;
    cursor.node = descend(key, {}, {}, depth);
    Node node{};
    read_node(cursor.node, node);
    cursor.position = bound_position(node, key, false);
    // The leaf reached can end below the key. If it ends at 20 and the next begins at 30, key 25
    // lands past its last entry and the walk goes on to 30. An empty directory has one leaf with
    // no entries and no next, which gives node 0.
    while (cursor.node != 0 && cursor.position >= count_of(node)) {
        cursor.node = node[kNext];
        cursor.position = 0;
        if (cursor.node != 0) read_node(cursor.node, node);
    }
    if (cursor.node != 0) {
        cursor.key = key_of(node, cursor.position);
        cursor.value = value_of(node, cursor.position);
    }
    return cursor;
}

// The cursor names a leaf and a slot in it, so an insert() or remove() in between can shift or
// free what it points to; lower_bound() with a key finds the place again. At the end only the node
// becomes 0 and the position is reset, while key and value keep those of the last entry.
void SegmentDirectory::advance(DirectoryCursor& cursor) const {
    if (cursor.node == 0) return;
    Node node{};
    read_node(cursor.node, node);
    ++cursor.position;
    while (cursor.node != 0 && cursor.position >= count_of(node)) {
        cursor.node = node[kNext];
        cursor.position = 0;
        if (cursor.node != 0) read_node(cursor.node, node);
    }
    if (cursor.node != 0) {
        cursor.key = key_of(node, cursor.position);
        cursor.value = value_of(node, cursor.position);
    }
}

}  // namespace graphics
