// graphics/drivers/memory/memory_device.cpp
//
// The memory device: recording orders into a segment record.
#include "graphics/drivers/memory/memory_device.hpp"

#include <algorithm>
#include <array>

#include "graphics/kernel/order_vocabulary.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/plotfile/plot_files.hpp"

namespace {

// Stores the orders it is given as words in a segment record and answers control requests about
// that record. An order is first built in the state's order array, then copied word by word
// through a small staging batch into the buffer. When the record fills, the copy stops with its
// place remembered in pending, and the next order request resumes it. A begin request has to set
// mode, area and limits before orders are recorded.
constexpr std::int32_t kStagingWords = 50;
constexpr std::array<float, 6> kDescription = {1.0f, 1.0f, 10000.0f, 1.0f, 0.00001f, 1.0f};

// The device's one state.
struct MemoryDeviceState {
    std::int32_t mode = 0;      // 0 not recording; 1..7 recording
    std::int32_t area = 0;      // buffer handle of the record
    std::int32_t base = 0;      // the record's first word
    std::int32_t limit = 0;     // recording stops when the position reaches it
    std::int32_t position = 0;  // next free word
    std::array<std::int32_t, kStagingWords> staging{};
    std::int32_t staged = 0;
    std::int32_t pending = 0;   // next word (from 1) of the order being copied; 0 none
    std::array<std::int32_t, kZelgOrderDataWords + 1> order{};  // the order as it is recorded
    std::int32_t order_length = 0;
    std::int32_t order_group = 0;
    // Kept as bit patterns so that equality is exact: 0.0 and -0.0 count as different coordinates.
    std::array<std::int32_t, 3> last{};  // the last stored coordinates, as bit patterns
};

MemoryDeviceState& device() {
    static MemoryDeviceState state;
    return state;
}

ZelgPackageState& package() { return graphics::zelg_state(); }

void write_staged(MemoryDeviceState& d) {
    if (d.staged == 0) return;
    // The position already counts the staged words, so the batch belongs at position - staged:
    // with position 130 and 30 staged it starts at word 100.
    ZGMOVW(d.area, d.position - d.staged, d.staging, d.staged, 1);
    d.staged = 0;
}

// The picture order and a group-1 order start the coordinates afresh.
void restart(MemoryDeviceState& d) {
    d.last = {0, 0, 0};
    write_staged(d);
}

// Copies the words of the order from the pending one on; stops with the retry flag
// when the record is full.
void copy_order(MemoryDeviceState& d) {
    while (d.pending <= d.order_length) {
        if (d.position >= d.limit || d.staged == kStagingWords) {
            write_staged(d);
            // A full batch alone also leads here, so the limit is tested again. When the record is
            // full, pending keeps the first word not yet copied.
            if (d.position >= d.limit) {
                package().driverStatus = 1;
                return;
            }
        }
        d.staging[static_cast<std::size_t>(d.staged++)] = d.order[static_cast<std::size_t>(d.pending - 1)];
        ++d.position;
        ++d.pending;
    }
    d.pending = 0;
    // Done only after the last word has been copied, possibly in a later request, which is why the
    // group is kept in the state.
    if (d.order_group == 1) restart(d);
}

void take_whole(MemoryDeviceState& d) {
    const ZelgPackageState& s = package();
    // The length counts the order word itself, so at least one word is copied, and the clamp keeps
    // the copy inside the order array.
    d.order_length = std::clamp(s.orderLength, 1, kZelgOrderDataWords + 1);
    d.order[0] = s.orderWord();
    for (std::int32_t i = 1; i < d.order_length; ++i) d.order[static_cast<std::size_t>(i)] = s.orderData(i);
}

void take_shortened(MemoryDeviceState& d) {
    const ZelgPackageState& s = package();
    std::int32_t word = s.orderWord();
    d.order_length = 1;
    const std::int32_t coordinates = std::clamp(s.orderLength - 1, 0, 3);
    for (std::int32_t k = 0; k < 3; ++k) {
        const auto at = static_cast<std::size_t>(k);
        if (k < coordinates && s.orderData(k + 1) != d.last[at]) {
            d.last[at] = s.orderData(k + 1);
            d.order[static_cast<std::size_t>(d.order_length++)] = d.last[at];
        } else {
            // A coordinate the order does not carry is marked like an unchanged one. If only y
            // differs from the last values, the word grows by 256 + 1024 = 1280 and a single data
            // word follows.
            word += 256 << k;
        }
    }
    d.order[0] = word;
}

void record_order(MemoryDeviceState& d) {
    // An interrupted order is finished from the saved copy before anything else; the order now in
    // the package state is not looked at in this call.
    if (d.pending != 0) {
        copy_order(d);
        return;
    }
    const ZelgPackageState& s = package();
    const std::int32_t word = s.orderWord();
    if (d.mode == 0 || word == 0) return;
    const std::int32_t group = word & 15;
    const std::int32_t subtype = (word >> 4) & 15;
    bool whole = false;
    switch (group) {
        case 1:
        case kOrderDeviceOption:
        case kOrderGroup:
        case kOrderGeometry:
        case kOrderText:
        case kOrderFill: whole = true; break;
        case kOrderCoordinates:
            // The omission marks are added from bit 8 up, so a word that already has a parameter
            // there is recorded whole. The last coordinates are not updated in that case.
            if ((word >> 8) == 0 && subtype < 12) {
                d.order_group = group;
                take_shortened(d);
                d.pending = 1;
                copy_order(d);
                return;
            }
            whole = true;
            break;
        case kOrderPen: whole = subtype != 10; break;
        case kOrderColour: whole = subtype == 0 || subtype == 2 || subtype == 3; break;
        case kOrderPicture: restart(d); return;
        default: break;
    }
    if (!whole) return;
    d.order_group = group;
    take_whole(d);
    d.pending = 1;
    copy_order(d);
}

void control_request(MemoryDeviceState& d) {
    ZelgPackageState& s = package();
    switch (s.controlWord & 127) {
        case kControlInitialise:
            s.controlData(4) = 1;
            s.controlData(5) = 0;
            s.controlData(6) = 1;
            d.mode = 0;
            d.base = 0;
            d.pending = 0;
            d.staged = 0;
            break;
        case kControlDescribe: {
            s.orderBuffer[7] = 1;
            s.orderBuffer[15] = 5;
            const std::int32_t n = std::clamp(s.controlData(3), 0, 6);
            for (std::int32_t i = 1; i <= n; ++i) s.setReplyReal(i, kDescription[static_cast<std::size_t>(i - 1)]);
            break;
        }
        case kControlBeginSegment:
            // Must run before area and position change, because the staged words belong to the
            // previous record.
            write_staged(d);
            d.mode = s.controlData(4) & 7;
            d.area = s.controlData(5);
            d.base = s.controlData(6);
            // Capacity and used words count from the base: base 100, capacity 500 and 20 used give
            // limit 600 and position 120.
            d.limit = s.controlData(2) + s.controlData(6);
            d.position = s.controlData(3) + s.controlData(6);
            break;
        // The answer includes words still waiting in the staging batch.
        case kControlEndSegment: s.controlData(1) = d.position - d.base; break;
        default: break;
    }
}

}  // namespace

namespace graphics {

// Kind 2 records an order and kind 4 answers a control request; other kinds leave the state as it
// is.
void memory_device_entry(std::int32_t& kind) {
    MemoryDeviceState& d = device();
    if (kind == 2) record_order(d);
    else if (kind == 4) control_request(d);
}

void reset_memory_device() { device() = MemoryDeviceState{}; }

}  // namespace graphics
