// graphics/kernel/segment_replay.cpp
//
// G2REPL, G2SHOW, G2WALK, G2PWLK, G2REGN and the reading of record halves.
#include "graphics/kernel/segment_replay.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "graphics/kernel/error_reports.hpp"
#include "graphics/kernel/order_store.hpp"
#include "graphics/kernel/order_vocabulary.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/picture_buffer.hpp"
#include "graphics/kernel/segment_store.hpp"
#include "graphics/kernel/software_fill.hpp"

namespace {

constexpr double kStoreUnits = 8192.0;
constexpr std::int32_t kLongFormFlag = 1024;
// The most record words fetched from the picture buffer at a time. The window is used from index 1
// to this value.
constexpr std::int32_t kReadWindow = 50;
// The most records one pass of the walk keeps for sorting; with more, the walk goes round again.
constexpr std::int32_t kBatchSize = 50;
constexpr std::int32_t kTopPriority = 32767;
constexpr std::int32_t kRemovalRedrawBit = 32;  // deviceValue2: the device redraws one segment

ZelgPackageState& package() { return graphics::zelg_state(); }

std::int32_t signed_half(std::int32_t half) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(half)); }

// A real to a whole number, truncated and clamped (NaN gives 0).
std::int32_t truncated(double value) {
    if (!(value == value)) return 0;
    // The clamp must come before the conversion, since a double outside the 32-bit range has no
    // defined result.
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

// Inconsistent record data: error 23 (severity 3, which ends the program) with 0 for
// an unknown group or subtype, 1 for an order cut off by the end of the record.
std::int32_t inconsistent(std::int32_t value) {
    G1ERRS(233, value);
    // The 1 lets G2REPL return this call directly, with the same answer as after a complete
    // replay.
    return 1;
}

void send_geometry(std::int32_t subtype, const std::array<float, 6>& words) {
    ZelgPackageState& s = package();
    s.orderWord() = zelg_data_order_word(kOrderGeometry, subtype, 6);
    for (std::int32_t i = 1; i <= 6; ++i) s.setOrderReal(i, words[static_cast<std::size_t>(i - 1)]);
    // The length counts the order word as well as its six reals.
    s.orderLength = 7;
    s.driverStatus = 0;
    G1DRVR(2);
}

// One record met by the walk and kept for later in its pass.
struct BatchEntry {
    std::int32_t base;
    std::int32_t start;
    std::int32_t priority;
};

// Calls the routine for the matching records of one entry in rising sort priority, and in
// directory order among equals. Instead of sorting them all, each pass keeps the fifty lowest
// still to do and notes in next where the following pass must resume. A negative answer from the
// routine ends the walk at once.
void walk(std::int32_t entry, SegmentRoutine routine, bool pick) {
    ZelgPackageState& s = package();
    if (s.segmentStoreRoot == 0) return;
    const ZelgOrderStore& st = graphics::order_store_state();
    const std::vector<std::int32_t> buffers = graphics::picture_buffers();
    // The keys of one entry run from its segment 0 up to, but not including, segment 0 of the next
    // entry.
    const std::int32_t first = graphics::segment_key(entry, 0);
    const std::int32_t beyond = graphics::segment_key(entry + 1, 0);
    std::uint32_t wanted = graphics::kVisibleBit;
    if (pick) wanted |= graphics::kDetectableBit;

    std::int32_t threshold = 0;  // sort priorities below it are done
    std::int32_t same_done = 0;  // records of sort priority `threshold` handled in a pass
    std::vector<BatchEntry> batch;
    batch.reserve(kBatchSize + 1);
    for (;;) {
        batch.clear();
        bool overflow = false;
        std::int32_t next = kTopPriority;
        for (const std::int32_t handle : buffers) {
            const graphics::SegmentDirectory directory(handle);
            for (graphics::DirectoryCursor c = directory.lower_bound(first); c.node != 0 && c.key < beyond;
                 directory.advance(c)) {
                std::array<std::int32_t, 3> words{};
                // The three words after the length word are the segment header, the device value
                // and the priority.
                graphics::move_buffer_words(handle, c.value + 1, words, 3, 0);
                const auto header = static_cast<std::uint32_t>(words[0]);
                if ((header & wanted) != wanted) continue;
                // The record still being written is passed over; it has no length word yet, and
                // the routines need one.
                if (st.openRecordSegment != 0 &&
                    graphics::header_segment(words[0]) == st.openRecordSegment)
                    continue;
                if (words[1] != st.curValue) continue;
                // Picking turns the order round: priority 5 sorts as 32762 and priority 0 as
                // 32767, so the higher one is tried first. In a replay the higher priority is
                // drawn later. The subtraction is done in 64 bits so that no stored priority can
                // overflow it.
                const auto q = static_cast<std::int32_t>(std::clamp<std::int64_t>(
                    pick ? std::int64_t{kTopPriority} - words[2] : words[2], -kTopPriority - 1, kTopPriority * 2));
                if (q < threshold) continue;
                if (q == threshold) {
                    // Records at the threshold that the last batch already handled are the first
                    // ones met again, so that many are skipped. The others run directly, without a
                    // place in the batch, because everything in the batch sorts after them.
                    if (same_done > 0) {
                        --same_done;
                        continue;
                    }
                    if (routine(handle, c.value) < 0) return;
                    continue;
                }
                // After the entries of equal priority; a full batch keeps the lowest.
                const auto place = std::upper_bound(batch.begin(), batch.end(), q,
                                                    [](std::int32_t v, const BatchEntry& e) { return v < e.priority; });
                if (static_cast<std::int32_t>(batch.size()) == kBatchSize) {
                    overflow = true;
                    // When the batch is full, either this record or the last one in it must wait.
                    // On equal priority the newcomer waits, so the records kept are the ones met
                    // first, which the skipping by same_done relies on. In both cases next takes
                    // the lowest priority left out.
                    if (batch.back().priority <= q) {
                        next = std::min(next, q);
                        continue;
                    }
                    next = std::min(next, batch.back().priority);
                    batch.pop_back();
                }
                batch.insert(place, BatchEntry{handle, c.value, q});
            }
        }
        same_done = 0;
        for (const BatchEntry& e : batch) {
            const std::int32_t answer = routine(e.base, e.start);
            // With sixty records of priority 7, the first pass runs fifty and leaves next = 7 and
            // same_done = 50; the second skips those fifty and runs the other ten.
            if (e.priority == next) ++same_done;
            if (answer < 0) return;
        }
        if (!overflow) return;
        threshold = next;
    }
}

}  // namespace

namespace graphics {

void start_record_reading(std::int32_t base, std::int32_t start, std::int32_t lastWord) {
    ZelgOrderStore& st = order_store_state();
    st.refBase = base;
    // This is the last header word; G2GETH steps forward before it reads, so the first half comes
    // from the word after the header.
    st.readPos = start + kRecordHeaderWords - 1;
    st.readEnd = lastWord;
    st.readStatus = 0;
    st.readHalf = -1;
    // An index past the window forces G2GETH to load it at the first read, whatever an earlier
    // record left there.
    st.readIndex = kReadWindow + 1;
}

// Sends an order made of its word alone. It overwrites orderWord and orderLength, so a caller that
// still needs them must save them first.
void send_device_order(std::int32_t group, std::int32_t subtype, std::int32_t value) {
    ZelgPackageState& s = package();
    s.orderLength = 0;
    s.orderWord() = zelg_subtype_order_word(group, subtype, value);
    s.driverStatus = 0;
    G1DRVR(2);
}

}  // namespace graphics

// Delivers the low half of each record word first and then the high half, both as 0 to 65535: the
// word 0x00050003 gives 3, then 5. The position lives in the order store, so only one record can
// be read at a time.
bool G2GETH(std::int32_t k, std::span<std::int32_t> halves) {
    ZelgOrderStore& st = graphics::order_store_state();
    for (std::int32_t i = 1; i <= k; ++i) {
        std::int32_t half = 0;
        // A readHalf of 0 means that the high half of the current word is still to come; it needs
        // no end test, as its word is already loaded.
        if (st.readHalf == 0) {
            half = static_cast<std::int32_t>(static_cast<std::uint32_t>(st.readWindow[static_cast<std::size_t>(st.readIndex)]) >> 16);
            ++st.readIndex;
            st.readHalf = -1;
        } else {
            if (st.readPos >= st.readEnd) {
                // The status tells whether only the last of the k halves was missing (-1) or more
                // than that (1). Halves delivered before the failure stay in the caller's span.
                st.readStatus = i == k ? -1 : 1;
                return false;
            }
            ++st.readPos;
            if (st.readIndex > kReadWindow) {
                // readPos already points at the wanted word, hence the + 1: at position 10 of a
                // record that ends at 12, three words are loaded.
                const std::int32_t n = std::min(kReadWindow, st.readEnd - st.readPos + 1);
                graphics::move_buffer_words(st.refBase, st.readPos, std::span<std::int32_t>(st.readWindow).subspan(1), n,
                                            0);
                st.readIndex = 1;
            }
            half = st.readWindow[static_cast<std::size_t>(st.readIndex)] & 0xFFFF;
            st.readHalf = 0;
        }
        // Halves beyond the caller's span are read and dropped, so the position still moves on by
        // k.
        if (static_cast<std::size_t>(i - 1) < halves.size()) halves[static_cast<std::size_t>(i - 1)] = half;
    }
    return true;
}

std::int32_t G2REPL(std::int32_t base, std::int32_t start) {
    ZelgPackageState& s = package();
    ZelgOrderStore& st = graphics::order_store_state();
    // The record being written (its redisplay when it ends) has no length word yet.
    const bool open = st.openRecordSegment != 0 && base == st.storeBase && start == st.storeStart;
    // While the record is open, its end is the position written so far instead of one derived from
    // the length word.
    const std::int32_t last = open ? st.storePos : start + graphics::buffer_word(base, start) - 1;
    graphics::start_record_reading(base, start, last);

    if (s.openSegment == 0) {
        // The coordinate mapping below is computed from these same two arrays.
        if (s.viewportKind > 0) send_geometry(kSubtypeViewport, s.viewportSizeCentre);
        if (s.windowKind > 0) send_geometry(kSubtypeWindow, s.windowSizeCentre);
    }
    graphics::send_device_order(kOrderBuffer, 1, 0);

    // The displacement is in stored units, so it is added to a point before scaling. G2PSEG takes
    // the same two words for picking.
    const double dx = graphics::buffer_word(base, start + 4);
    const double dy = graphics::buffer_word(base, start + 5);
    const auto& w = s.windowSizeCentre;
    const auto& v = s.viewportSizeCentre;
    // Stored points are carried back from the viewport to the window. With a window of size 100
    // centred on 50 and a viewport of size 1 centred on 0.5, fx is 100/8192 and ox is 0, so a
    // stored 4096 becomes 50. The viewport sizes must not be 0.
    const double fx = (static_cast<double>(w[0]) / v[0]) / kStoreUnits;
    const double fy = (static_cast<double>(w[2]) / v[2]) / kStoreUnits;
    const double ox = w[1] - v[1] * kStoreUnits * fx;
    const double oy = w[3] - v[3] * kStoreUnits * fy;
    bool described = false;
    float unit_x = 1.0f, unit_y = 1.0f;

    std::array<std::int32_t, kZelgOrderDataWords> halves{};
    for (;;) {
        if (!G2GETH(1, halves)) break;  // the record has ended
        std::int32_t word = halves[0];
        s.orderWord() = word;
        s.driverStatus = 0;
        const std::int32_t group = word & 15;
        const std::int32_t subtype = (word >> 4) & 15;
        switch (group) {
            case 0:
            // Groups matter only to picking. The continue also skips the driver call at the end of
            // the loop, so nothing is sent for them.
            case kOrderGroup: continue;
            case kOrderGeometry: {
                const std::int32_t n = subtype == 6 ? 1 : (subtype == 4 || subtype == 7) ? 2 : 0;
                if (n == 0) return inconsistent(0);
                if (!G2GETH(n, halves)) return inconsistent(1);
                for (std::int32_t i = 0; i < n; ++i) {
                    const std::int32_t h = halves[static_cast<std::size_t>(i)];
                    // Only subtype 4 takes its halves as signed: there 65535 stands for -1/8192,
                    // elsewhere for almost 8.
                    s.setOrderReal(i + 1, static_cast<float>((subtype == 4 ? signed_half(h) : h) / kStoreUnits));
                }
                s.orderLength = n + 1;
                break;
            }
            case kOrderCoordinates: {
                if (subtype > 9) return inconsistent(0);
                double X = 0.0, Y = 0.0;
                if (word <= kLongFormFlag) {
                    if (!G2GETH(2, halves)) return inconsistent(1);
                    X = halves[0];
                    Y = halves[1];
                } else {
                    // The long-form flag belongs to the stored record only; it is taken off so
                    // that the driver gets the plain order word.
                    word -= kLongFormFlag;
                    s.orderWord() = word;
                    if (!G2GETH(4, halves)) return inconsistent(1);
                    X = signed_half(halves[0]) * 16384.0 + halves[1];
                    Y = signed_half(halves[2]) * 16384.0 + halves[3];
                }
                s.setOrderReal(1, static_cast<float>((X + dx) * fx + ox));
                s.setOrderReal(2, static_cast<float>((Y + dy) * fy + oy));
                s.setOrderReal(3, 0.0f);
                s.orderLength = 4;
                break;
            }
            case kOrderText: {
                if (subtype != 1) return inconsistent(0);
                const std::int32_t n = word >> 8;
                // One for the order word and one for each started pair of characters: 5 characters
                // give (5 + 3) / 2 = 4.
                s.orderLength = (n + 3) / 2;
                const std::int32_t k = std::min(s.orderLength - 1, kZelgOrderDataWords);
                if (!G2GETH(k, halves)) return inconsistent(1);
                for (std::int32_t i = 1; i <= k; ++i) s.orderData(i) = halves[static_cast<std::size_t>(i - 1)];
                break;
            }
            case kOrderPen:
            case kOrderFill: s.orderLength = 1; break;
            case kOrderColour: {
                const std::int32_t n = std::min(word >> 8, kZelgOrderDataWords);
                // Raster positions are in device units: the displacement is too.
                const bool raster = subtype >= 4 && subtype <= 8;
                if (raster && !described) {
                    graphics::device_raster_step(unit_x, unit_y);
                    described = true;
                    // The order word is set again after the raster step query, so the driver call
                    // below sends this order.
                    s.orderWord() = word;
                }
                if (!G2GETH(n, halves)) return inconsistent(1);
                for (std::int32_t i = 1; i <= n; ++i) s.orderData(i) = halves[static_cast<std::size_t>(i - 1)];
                if (raster && n >= 2) {
                    // The displacement is turned into device steps: 80 stored units at a step of
                    // 1/1024 make 80 / 8192 * 1024 = 10.
                    s.orderData(1) += truncated((dx / kStoreUnits) / unit_x);
                    s.orderData(2) += truncated((dy / kStoreUnits) / unit_y);
                }
                s.orderLength = n + 1;
                break;
            }
            default: return inconsistent(0);
        }
        s.driverStatus = 0;
        G1DRVR(2);
    }
    // A positive answer lets a walk go on to the next record.
    return 1;
}

// Expects refBase and refStart to point at the record. The device value it selects and the
// suspension it starts are both undone before the final update request.
void G2SHOW(std::int32_t segment, std::int32_t mode) {
    ZelgPackageState& s = package();
    ZelgOrderStore& st = graphics::order_store_state();
    const bool suspend = s.openSegment != 0 && s.openSegment != segment;
    if (suspend) graphics::send_device_order(kOrderBuffer, 2, 1);
    // Both are copied because start_record_reading overwrites refBase during a replay.
    const std::int32_t base = st.refBase, start = st.refStart;
    // G2REGN depends on this value, as its walk replays only records whose device value equals
    // curValue.
    st.curValue = graphics::buffer_word(base, start + 2);
    const std::int32_t own = s.deviceOptionValue[static_cast<std::size_t>(s.currentDevice)];
    if (st.curValue != own) graphics::send_device_order(kOrderDeviceOption, kSubtypeSelectWindow, st.curValue);
    const std::int32_t value2 = s.deviceRecord[static_cast<std::size_t>(s.currentDevice)][kDeviceValue2];
    // The replay answers 1 whatever it met (an inconsistent record ends the program).
    if (mode == 1) {
        (void)G2REPL(base, start);
    } else if ((value2 & kRemovalRedrawBit) == 0) {
        // This device cannot redraw one segment alone, so all visible segments of the window are
        // replayed. A segment that should vanish must have lost its visible bit before this, or
        // the walk draws it again.
        graphics::send_device_order(kOrderBuffer, 0, st.curValue);
        G2REGN();
    } else {
        // Here the one record is replayed between the orders 3/1 and 3/0, and the other segments
        // are left alone.
        graphics::send_device_order(kOrderBuffer, 3, 1);
        (void)G2REPL(base, start);
        graphics::send_device_order(kOrderBuffer, 3, 0);
    }
    if (own != st.curValue) graphics::send_device_order(kOrderDeviceOption, kSubtypeSelectWindow, own);
    if (suspend) graphics::send_device_order(kOrderBuffer, 2, 0);
    s.controlWord = zelg_control_word(0, kControlUpdate);
    G1DRVR(4);
}

void G2WALK(std::int32_t entry, SegmentRoutine routine) { walk(entry, routine, false); }

// Differs from G2WALK in two ways: a record must also be detectable, and the highest priority
// comes first.
void G2PWLK(std::int32_t entry, SegmentRoutine routine) { walk(entry, routine, true); }

// The caller sets curValue first. G2REPL never answers below 0, so the walk reaches every matching
// record, except the open one, which it passes over.
void G2REGN() {
    const ZelgPackageState& s = package();
    const bool open = graphics::order_store_state().openRecordSegment > 0;
    if (open) graphics::send_device_order(kOrderBuffer, 2, 1);
    G2WALK(s.currentDevice, &G2REPL);
    if (open) graphics::send_device_order(kOrderBuffer, 2, 0);
}
