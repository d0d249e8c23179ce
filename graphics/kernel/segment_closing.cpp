// graphics/kernel/segment_closing.cpp
//
// G1CLSP.
#include "graphics/kernel/segment_closing.hpp"

#include "graphics/kernel/error_reports.hpp"
#include "graphics/kernel/order_vocabulary.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/segment_store.hpp"

namespace {

// Whether the current device keeps the segment that is closing.
bool device_keeps_segment(const ZelgPackageState& s) {
    // currentDevice is tested first because it indexes deviceRecord; a number outside 1 to
    // kZelgOpenDeviceCount counts as a device that keeps nothing.
    if (s.currentDevice < 1 || s.currentDevice > kZelgOpenDeviceCount) return false;
    const std::int32_t kind = s.deviceRecord[static_cast<std::size_t>(s.currentDevice)][kDeviceKind];
    if (kind == 1) return true;
    if (kind >= 3) return s.segmentRetain == 1;
    if (kind == 2) return s.segmentRetain == 1 && s.backgroundType >= 0;
    return false;
}

}  // namespace

void G1CLSP() {
    ZelgPackageState& s = graphics::zelg_state();
    if (s.groupDepth > 0) {
        G1ERRS(161, s.groupDepth);
        // One zero group order goes out for each open level, so a depth of 3 sends three. The
        // depth is cleared only after the loop that counts against it.
        for (std::int32_t g = 0; g < s.groupDepth; ++g) G1ORDR(kOrderGroup, 0);
        s.groupDepth = 0;
    }
    G1ORDR(kOrderPicture, 0);
    if (device_keeps_segment(s)) {
        s.controlData(1) = 0;
        G1CTRL(1, kControlEndSegment);
        if (s.segmentStoreMode == 1) G1SEGS(2, 0);
    }
    // The end request and G1SEGS above run while openSegment and segmentStoreIndex still hold
    // their values; both are cleared only after them.
    s.segmentStoreIndex = 0;
    s.openSegment = 0;
    s.lineAttr = {0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 1.0f};
    s.pickId = 0;
    s.segmentErrorReported = -1;
    for (std::int32_t i = 1; i <= 6; ++i) s.controlData(i) = 0;
    G1CTRL(6, kControlBeginSegment);
}
