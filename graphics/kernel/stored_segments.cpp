// graphics/kernel/stored_segments.cpp
//
// RLSBUF, PICATR, BGNGRP, ENDGRP, PICCTL and G1SCTL.
#include "graphics/kernel/stored_segments.hpp"

#include "graphics/kernel/error_reports.hpp"
#include "graphics/kernel/order_vocabulary.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/picture_buffer.hpp"
#include "graphics/kernel/segment_store.hpp"
#include "graphics/plotfile/plot_files.hpp"

namespace {

// Acts on segments already kept in picture buffers and on the flags and groups that affect later
// ones. Each application routine first passes G1ENTR and returns at once when that refuses. RLSBUF
// and G1SCTL work directly on the records of a buffer and wrap the orders they send in a record
// notice, while BGNGRP and ENDGRP share the depth counter in the package state that keeps groups
// paired.
constexpr std::int32_t kMaxGroupDepth = 10;
constexpr std::int32_t kMaxGroupIdentifier = 4095;
constexpr std::int32_t kSelfKeepingKind = 2;  // the device keeps its segments itself

ZelgPackageState& state() { return graphics::zelg_state(); }

}  // namespace

void RLSBUF(std::span<std::int32_t> buffer) {
    if (!G1ENTR(7, 3)) return;
    ZelgPackageState& s = state();
    s.errorRecord.argumentNumber = 1;
    if (s.bufferKind == 0) {
        G1ERRS(22, 0);
        return;
    }
    const std::int32_t handle = ZGADDR(buffer);
    std::int32_t previous = 0, found = 0;
    G1BFND(handle, previous, found);
    if (found == 0) {
        G1ERRS(22, 0);
        return;
    }
    // The buffer leaves the chain first: its successor is linked to the predecessor, or becomes
    // the root when there is none.
    const std::int32_t link = graphics::buffer_word(handle, graphics::kBufferLink);
    if (previous == 0) s.segmentStoreRoot = link;
    else graphics::set_buffer_word(previous, graphics::kBufferLink, link);

    // The devices forget every segment that the buffer kept.
    const std::int32_t top = graphics::buffer_word(handle, graphics::kBufferTop);
    // Records lie end to end up to the top word. Each starts with its own length, which leads to
    // the next record, followed by its header.
    for (std::int32_t pos = graphics::kFirstRecordWord; pos < top;) {
        const std::int32_t length = graphics::buffer_word(handle, pos);
        if (length < 2) G1ERRS(194, pos);
        const std::int32_t header = graphics::buffer_word(handle, pos + 1);
        // A zero header names no segment, so the record is passed over without an order.
        if (header != 0) {
            // The delete order goes out only if the notice was sent, but the notice is ended in
            // either case.
            const graphics::RecordNotice notice =
                graphics::begin_record_notice(handle, pos, 0, graphics::header_entry(header));
            if (notice.sent) G1ORDR(kOrderDeleteSegment, graphics::header_segment(header));
            graphics::end_record_notice(notice);
        }
        pos += length;
    }
    // The store must not go on writing to a buffer that is being given back.
    if (s.segmentStoreBlock == handle) {
        s.segmentStoreBlock = 0;
        s.segmentStoreMode = 0;
    }
    // Comes last because every buffer_word call above still needs the handle.
    ZGFREE(handle);
}

void PICATR(std::int32_t value) {
    if (!G1ENTR(166, 3)) return;
    ZelgPackageState& s = state();
    s.errorRecord.argumentNumber = 1;
    s.segmentRetain = G1CHKI(value, 0, 1);
}

void BGNGRP(std::int32_t identifier) {
    if (!G1ENTR(186, 0)) return;
    ZelgPackageState& s = state();
    // Tested before the increment, so a tenth level is accepted and an eleventh is refused with
    // the depth unchanged.
    if (s.groupDepth >= kMaxGroupDepth) {
        G1ERRS(212, s.groupDepth);
        return;
    }
    ++s.groupDepth;
    s.errorRecord.argumentNumber = 1;
    G1ORDR(kOrderGroup, G1CHKI(identifier, 1, kMaxGroupIdentifier));
}

void ENDGRP() {
    if (!G1ENTR(187, 0)) return;
    ZelgPackageState& s = state();
    if (s.groupDepth < 1) {
        G1ERRS(161, 0);
        return;
    }
    --s.groupDepth;
    // Identifier 0 marks the end of a group, which is why BGNGRP accepts identifiers only from 1.
    G1ORDR(kOrderGroup, 0);
}

void PICCTL(std::int32_t segment, std::int32_t value) {
    if (!G1ENTR(66, 1)) return;
    G1SCTL(segment, value, 2);
}

void G1SCTL(std::int32_t segment, std::int32_t value, std::int32_t /*operation*/) {
    ZelgPackageState& s = state();
    s.errorRecord.argumentNumber = 1;
    segment = G1CHKI(segment, 1, graphics::kSegmentNumberMask);
    s.errorRecord.argumentNumber = 2;
    value = G1CHKI(value, 0, 1);
    const std::int32_t kind = s.deviceRecord[static_cast<std::size_t>(s.currentDevice)][kDeviceKind];

    graphics::RecordNotice notice;
    if (kind != kSelfKeepingKind) {
        graphics::StoredRecord record;
        // The segment still being written is reached through the store's current position; any
        // other is looked up for the current device.
        if (s.openSegment == segment && s.segmentStoreIndex > 0 && s.segmentStoreMode == 1) {
            record = {s.segmentStoreBlock, s.segmentStoreIndex};
        } else if (!graphics::find_stored_segment(s.currentDevice, segment, record)) {
            // Returning here leaves both the stored headers and the device untouched.
            G1ERRS(92, segment);
            return;
        }
        // Unsigned, so that the bit operations do not involve the sign. Only the detectable bit
        // changes; the rest of the header is written back as it was.
        auto header = static_cast<std::uint32_t>(graphics::buffer_word(record.buffer, record.start + 1));
        header = value == 1 ? header | graphics::kDetectableBit : header & ~graphics::kDetectableBit;
        graphics::set_buffer_word(record.buffer, record.start + 1, static_cast<std::int32_t>(header));
        notice = graphics::begin_record_notice(record.buffer, record.start, 0, 0);
    }

    s.orderWord() = zelg_parameter_order_word(kOrderDetectable, segment);
    // The flag sits above the low nine bits: value 1 gives 514, value 0 gives 2.
    s.orderData(1) = 512 * value + 2;
    s.orderLength = 2;
    G1SEND();

    if (kind == kSelfKeepingKind) {
        // Cleared before the query so that an old value is not taken for an error; a nonzero
        // answer is reported as the error number itself.
        s.controlData(1) = 0;
        G1CTRL(1, kControlStatus);
        if (s.controlData(1) != 0) G1ERRS(s.controlData(1), segment);
    } else {
        graphics::end_record_notice(notice);
    }
}
