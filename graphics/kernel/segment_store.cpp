// graphics/kernel/segment_store.cpp
//
// The router G1SEGS and the records of the segment store: begin, end, delete, delete
// all of a device entry, compaction; the buffer chain, the record notices, the
// registration of a buffer and the room inquiry.
#include "graphics/kernel/segment_store.hpp"

#include <algorithm>
#include <limits>

#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/error_reports.hpp"
#include "graphics/kernel/input_requests.hpp"
#include "graphics/kernel/order_store.hpp"
#include "graphics/kernel/order_vocabulary.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/picture_buffer.hpp"
#include "graphics/kernel/segment_picking.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/plotfile/plot_files.hpp"

namespace {

using graphics::buffer_word;
using graphics::set_buffer_word;

constexpr std::int32_t kMaxSegment = graphics::kSegmentNumberMask;
constexpr std::int32_t kMinimumAvailable = 10;
constexpr std::int32_t kStoringDeviceKind = 4;  // its segment orders go only into the record
constexpr std::int32_t kMovePiece = 30;         // words moved at a time by the compaction
// More buffers than any chain can hold: a longer chain is a broken link.
constexpr std::int32_t kMaxChain = 100000;

ZelgPackageState& state() { return graphics::zelg_state(); }

std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i); }

std::int32_t device_kind(std::int32_t entry) {
    if (entry < 1 || entry > kZelgOpenDeviceCount) return 0;
    return state().deviceRecord[at(entry)][kDeviceKind];
}

// Control request "D" about a record of a buffer.
void send_record_request(std::int32_t buffer, std::int32_t start, std::int32_t operation) {
    ZelgPackageState& s = state();
    s.controlData(1) = buffer;
    s.controlData(2) = operation;
    s.controlData(3) = buffer;
    s.controlData(4) = start;
    G1CTRL(4, kControlSegmentStore);
}

// The end-marker check before a buffer's directory is used.
void check_end_marker(std::int32_t handle) {
    const std::int32_t n = buffer_word(handle, graphics::kBufferLength);
    if (n < graphics::kMinimumBufferLength) G1ERRS(194, n);
    const std::int32_t anchor = buffer_word(handle, n - 1);
    if (anchor < graphics::kFirstRecordWord || anchor + 4 > n) G1ERRS(194, anchor);
    if (buffer_word(handle, anchor + 4) != graphics::kBufferEndMarker) G1ERRS(194, anchor);
}

// The free count that a record begun at top may use: the free count less the
// directory's growth reserve.
std::int32_t available_words(std::int32_t handle, std::int32_t free_count) {
    return free_count - graphics::SegmentDirectory(handle).growth_reserve();
}

// Moves every live record after a deleted one down over it.
void compact(std::int32_t handle) {
    ZelgPackageState& s = state();
    const std::int32_t storing = s.bufferStoring, also = s.bufferAlsoDevice, to = s.bufferToDevice;
    const std::int32_t top = buffer_word(handle, graphics::kBufferTop);
    graphics::SegmentDirectory directory(handle);
    std::array<std::int32_t, kMovePiece> piece{};
    std::int32_t gap = 0;
    for (std::int32_t pos = graphics::kFirstRecordWord; pos < top;) {
        const std::int32_t length = buffer_word(handle, pos);
        const std::int32_t header = buffer_word(handle, pos + 1);
        if (length < 2 || pos + length > top) G1ERRS(194, pos);
        if (header == 0) {
            gap += length;
        } else if (gap > 0) {
            const std::int32_t target = pos - gap;
            const std::int32_t entry = graphics::header_entry(header);
            graphics::RecordNotice away = graphics::begin_record_notice(handle, pos, 1, entry);
            for (std::int32_t done = 0; done < length; done += kMovePiece) {
                const std::int32_t n = std::min(kMovePiece, length - done);
                graphics::move_buffer_words(handle, pos + done, piece, n, 0);
                graphics::move_buffer_words(handle, target + done, piece, n, 1);
            }
            if (away.sent) send_record_request(handle, target, 2);
            graphics::end_record_notice(away);
            // A live record that its directory does not know is a broken buffer.
            if (!directory.replace(graphics::segment_key(entry, graphics::header_segment(header)), target))
                G1ERRS(194, pos);
        }
        pos += length;
    }
    const std::int32_t free_count = buffer_word(handle, top) + gap;
    set_buffer_word(handle, top - gap, free_count);
    set_buffer_word(handle, graphics::kBufferTop, top - gap);
    set_buffer_word(handle, graphics::kBufferGarbage, 0);
    s.bufferStoring = storing;
    s.bufferAlsoDevice = also;
    s.bufferToDevice = to;
}

// Deletes a stored segment of the current device (router code 3).
void delete_segment(std::int32_t segment) {
    ZelgPackageState& s = state();
    graphics::StoredRecord record;
    if (!graphics::find_stored_segment(s.currentDevice, segment, record)) {
        G1ERRS(92, segment);
        return;
    }
    graphics::RecordNotice notice = graphics::begin_record_notice(record.buffer, record.start, 0, 0);
    G1ORDR(kOrderDeleteSegment, segment);
    const std::int32_t length = buffer_word(record.buffer, record.start);
    set_buffer_word(record.buffer, graphics::kBufferGarbage,
                    buffer_word(record.buffer, graphics::kBufferGarbage) + length);
    set_buffer_word(record.buffer, record.start + 1, 0);
    graphics::end_record_notice(notice);
    if (!graphics::SegmentDirectory(record.buffer).remove(graphics::segment_key(s.currentDevice, segment)))
        G1ERRS(194, record.start);
}

// Begins the record of a segment of the current device (router code 1).
void begin_record(std::int32_t segment) {
    ZelgPackageState& s = state();
    const std::int32_t entry = s.currentDevice;
    graphics::StoredRecord old;
    if (graphics::find_stored_segment(entry, segment, old)) {
        G1ERRS(102, segment);
        delete_segment(segment);
    }
    const std::int32_t block = s.segmentStoreBlock;
    if (block == 0) return;
    check_end_marker(block);
    std::int32_t top = buffer_word(block, graphics::kBufferTop);
    std::int32_t free_count = buffer_word(block, top);
    if (buffer_word(block, graphics::kBufferGarbage) > free_count) {
        compact(block);
        top = buffer_word(block, graphics::kBufferTop);
        free_count = buffer_word(block, top);
    }
    const std::int32_t available = available_words(block, free_count);
    if (available < kMinimumAvailable) G1ERRS(13, segment);

    set_buffer_word(block, top + 1, graphics::begun_header_word(entry, segment));
    s.segmentStoreIndex = top;
    const std::int32_t fresh = graphics::SegmentDirectory(block).insert(graphics::segment_key(entry, segment), top);
    if (fresh > 0) {
        free_count -= fresh;
        set_buffer_word(block, top, free_count);
        set_buffer_word(block, graphics::kBufferLowestFree,
                        std::min(buffer_word(block, graphics::kBufferLowestFree), free_count));
    }
    // The record leaves at least the word for the next free count: without it a
    // record that filled its capacity after the insertion took the whole reserve
    // would end on the directory's lowest word.
    const std::int32_t capacity = std::min(available, free_count - 1);
    s.controlData(1) = block;
    s.controlData(2) = capacity;
    s.controlData(3) = 2;
    s.controlData(4) = 2;
    s.controlData(5) = block;
    s.controlData(6) = top;
    if (device_kind(entry) == kStoringDeviceKind) {
        s.bufferStoring = kZelgTrue;
        s.bufferAlsoDevice = kZelgFalse;
    }
}

// Ends the open record with the length the order store answered (router code 2).
void end_record() {
    ZelgPackageState& s = state();
    const std::int32_t start = s.segmentStoreIndex;
    if (start <= 0) return;
    const std::int32_t block = s.segmentStoreBlock;
    std::int32_t used = s.controlData(1);
    if (used < 2) used = 2;
    const std::int32_t record_free = buffer_word(block, start);
    used = std::min(used, record_free - 1);
    const std::int32_t free_count = record_free - used;
    set_buffer_word(block, start + used, free_count);
    set_buffer_word(block, start, used);
    set_buffer_word(block, graphics::kBufferTop, start + used);
    set_buffer_word(block, graphics::kBufferLowestFree,
                    std::min(buffer_word(block, graphics::kBufferLowestFree), free_count));
    s.segmentStoreIndex = 0;
    s.bufferStoring = kZelgFalse;
    s.bufferAlsoDevice = kZelgTrue;
    s.bufferToDevice = kZelgFalse;
}

// Deletes every stored segment of a device entry, without orders or requests
// (router code 4).
void delete_device_segments(std::int32_t entry) {
    const std::int32_t first = graphics::segment_key(entry, 0);
    const std::int32_t beyond = graphics::segment_key(entry + 1, 0);
    for (const std::int32_t handle : graphics::picture_buffers()) {
        graphics::SegmentDirectory directory(handle);
        std::vector<graphics::DirectoryCursor> found;
        for (graphics::DirectoryCursor c = directory.lower_bound(first); c.node != 0 && c.key < beyond;
             directory.advance(c))
            found.push_back(c);
        std::int32_t garbage = buffer_word(handle, graphics::kBufferGarbage);
        for (const graphics::DirectoryCursor& c : found) {
            garbage += buffer_word(handle, c.value);
            set_buffer_word(handle, c.value + 1, 0);
            if (!directory.remove(c.key)) G1ERRS(194, c.value);
        }
        set_buffer_word(handle, graphics::kBufferGarbage, garbage);
    }
}

}  // namespace

void G1SEGS(std::int32_t code, std::int32_t argument) {
    ZelgPackageState& s = state();
    switch (code) {
        case 1: begin_record(argument); break;
        case 2: end_record(); break;
        case 3:
            s.errorRecord.argumentNumber = 1;
            delete_segment(G1CHKI(argument, 1, kMaxSegment));
            break;
        case 4: delete_device_segments(argument); break;
        case 5: G2STOR(argument); break;
        default: break;
    }
}

void G1BFND(std::int32_t handle, std::int32_t& previous, std::int32_t& found) {
    previous = 0;
    found = 0;
    std::int32_t before = 0;
    std::int32_t buffer = state().segmentStoreRoot;
    for (std::int32_t n = 0; buffer != 0 && n < kMaxChain; ++n) {
        if (buffer == handle) {
            previous = before;
            found = 1;
            return;
        }
        before = buffer;
        buffer = buffer_word(buffer, graphics::kBufferLink);
    }
}

namespace graphics {

std::vector<std::int32_t> picture_buffers() {
    std::vector<std::int32_t> out;
    std::int32_t buffer = state().segmentStoreRoot;
    while (buffer != 0) {
        if (static_cast<std::int32_t>(out.size()) >= kMaxChain) G1ERRS(194, buffer);
        check_end_marker(buffer);
        out.push_back(buffer);
        buffer = buffer_word(buffer, kBufferLink);
    }
    return out;
}

bool find_stored_segment(std::int32_t entry, std::int32_t segment, StoredRecord& record) {
    const std::int32_t key = segment_key(entry, segment);
    for (const std::int32_t handle : picture_buffers()) {
        std::int32_t start = 0;
        if (SegmentDirectory(handle).find(key, start)) {
            record = {handle, start};
            return true;
        }
    }
    return false;
}

RecordNotice begin_record_notice(std::int32_t buffer, std::int32_t start, std::int32_t operation,
                                 std::int32_t entry) {
    ZelgPackageState& s = state();
    RecordNotice notice;
    notice.storing = s.bufferStoring;
    notice.also_device = s.bufferAlsoDevice;
    notice.to_device = s.bufferToDevice;
    notice.previous_type = s.currentType;
    if (entry > 0 && entry != s.currentDevice) {
        const std::int32_t slot = s.deviceSlot[at(entry)];
        if (slot <= 0) return notice;
        std::int32_t type = s.deviceType[at(slot)];
        G1SELD(type);
        notice.selected = true;
    }
    if (s.currentDevice <= 0) return notice;
    if (device_kind(s.currentDevice) == kStoringDeviceKind) {
        s.bufferStoring = kZelgTrue;
        s.bufferAlsoDevice = kZelgFalse;
    }
    send_record_request(buffer, start, operation);
    notice.sent = true;
    return notice;
}

void end_record_notice(const RecordNotice& notice) {
    ZelgPackageState& s = state();
    s.bufferStoring = notice.storing;
    s.bufferAlsoDevice = notice.also_device;
    s.bufferToDevice = notice.to_device;
    if (notice.selected) {
        std::int32_t type = notice.previous_type;
        G1SELD(type);
    }
}

void register_picture_buffer(std::span<std::int32_t> buffer, std::int32_t length) {
    ZelgPackageState& s = state();
    s.errorRecord.argumentNumber = 1;
    const std::int32_t handle = ZGADDR(buffer);
    std::int32_t previous = 0, found = 0;
    G1BFND(handle, previous, found);
    if (found != 0) {
        G1ERRS(22, 0);
        return;
    }
    s.errorRecord.argumentNumber = 2;
    const auto words = static_cast<std::int32_t>(
        std::min<std::size_t>(buffer.size(), static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())));
    length = G1CHKI(length, kMinimumBufferLength, words);
    lay_out_picture_buffer(handle, length, s.segmentStoreRoot);
    s.segmentStoreMode = 1;
    s.segmentStoreRoot = handle;
    s.segmentStoreBlock = handle;
}

bool segment_store_room(std::span<std::int32_t> buffer, SegmentStoreRoom& room) {
    room = SegmentStoreRoom{};
    const std::int32_t handle = ZGADDR(buffer);
    std::int32_t previous = 0, found = 0;
    G1BFND(handle, previous, found);
    if (found == 0) return false;
    check_end_marker(handle);
    const std::int32_t top = buffer_word(handle, kBufferTop);
    room.free_at_top = buffer_word(handle, top);
    room.reserve = SegmentDirectory(handle).growth_reserve();
    room.available = std::max(0, std::min(room.free_at_top - room.reserve, room.free_at_top - 1));
    room.garbage = buffer_word(handle, kBufferGarbage);
    return true;
}

void bind_kept_segments() {
    bind_picture_buffers(&register_picture_buffer);
    bind_stored_segment_search(&stored_segment_search);
}

}  // namespace graphics
