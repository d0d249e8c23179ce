// graphics/kernel/segment_store.hpp
//
// The segment store: the picture segments of devices that keep them are stored as
// records of the picture buffers that the application lends (NITBUF), laid out as
// picture_buffer.hpp says. The kernel reaches it through the router G1SEGS: a
// record is begun when a storing device opens a segment, ended when the segment
// closes (the order store answers "E" with its length), deleted when the segment
// is opened again, and every record of a device entry is deleted when the device is
// cleared or released.
//
// The registered buffers form a chain through word 1 of each, from
// segmentStoreRoot (the most recently registered, searched first); new records go
// into segmentStoreBlock. Buffers, records and the data words of the segment
// requests are named by (buffer handle, word index) on the word registry, never by
// machine addresses: "B" carries [1] the buffer handle, [2] the record's capacity,
// [3] 2, [4] 2, [5] the buffer handle, [6] the record's first word index; "D" [1]
// the buffer handle, [2] the operation (0 deleted, 1 about to move away, 2 moved
// here), [3] the buffer handle, [4] the record's first word index.
//
// A full buffer is the kernel's check: fewer than 10 free words at a segment begin
// is error 1 with severity 3, which ends the program. A caller that lends a buffer
// can ask beforehand how much room is left (segment_store_room) and size or replace
// the buffer before it draws.
//
// Picture buffers are bound at start-up (bind_kept_segments): NITBUF lays out and
// registers a buffer, and REQCHR searches the stored segments when a device leaves
// the picking to the package. Until then NITBUF answers that picture buffers are
// not available.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

// Router: code 1 begins the record of segment `argument` on the current device,
// 2 ends the open record, 3 deletes the stored segment `argument` of the current
// device, 4 deletes every stored segment of device entry `argument`, 5 hands
// `argument` to the order store as its request kind.
void G1SEGS(std::int32_t code, std::int32_t argument);
// Finds the registered buffer of a handle: found 1 and the buffer registered after
// it in the chain (0 when it is the first), found 0 when it is not registered.
void G1BFND(std::int32_t handle, std::int32_t& previous, std::int32_t& found);

namespace graphics {

// Registers the caller's array as picture buffer (NITBUF after its prologue): error
// 2 when it is registered already, error 11 (severity 3) for a length below 500
// or beyond the array.
void register_picture_buffer(std::span<std::int32_t> buffer, std::int32_t length);

// Where a stored segment's record is: the buffer handle and its first word index.
struct StoredRecord {
    std::int32_t buffer = 0;
    std::int32_t start = 0;
};
// Looks a segment of a device entry up in every registered buffer (error 19 when a
// buffer's end marker is missing). False when it is not stored.
bool find_stored_segment(std::int32_t entry, std::int32_t segment, StoredRecord& record);

// The registered buffers from segmentStoreRoot on, each checked for its end marker
// (error 19, severity 4, fatal, when it is missing).
std::vector<std::int32_t> picture_buffers();

// A record notice: control request "D" about a record, with the routing switches of
// G1SEND saved and set as for a record being written on the record's device until
// end_record_notice. With `entry` positive that device entry is made current first
// (and the previous device again at the end); a notice about a record of a device
// entry that is no longer open is not sent (sent false).
struct RecordNotice {
    std::int32_t storing = 0, also_device = 0, to_device = 0;
    std::int32_t previous_type = -1;
    bool selected = false;
    bool sent = false;
};
RecordNotice begin_record_notice(std::int32_t buffer, std::int32_t start, std::int32_t operation,
                                 std::int32_t entry);
void end_record_notice(const RecordNotice& notice);

// The room left in a registered buffer: the free count at top, the directory's
// growth reserve, the part of the free count that the next record may use and the
// garbage (which a begin reclaims first when it exceeds the free count).
struct SegmentStoreRoom {
    std::int32_t free_at_top = 0;
    std::int32_t reserve = 0;    // the directory's growth reserve
    std::int32_t available = 0;  // what the next record may use, 0 at least
    std::int32_t garbage = 0;
};
// False when the array is not a registered picture buffer.
bool segment_store_room(std::span<std::int32_t> buffer, SegmentStoreRoom& room);

// Binds the picture buffers and the stored-segment search of REQCHR (start-up).
void bind_kept_segments();

}  // namespace graphics
