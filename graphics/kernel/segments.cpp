// graphics/kernel/segments.cpp
//
// OPNPIC, CLSPIC and NITBUF.
#include "graphics/kernel/segments.hpp"

#include <utility>

#include "graphics/kernel/error_reports.hpp"
#include "graphics/kernel/order_vocabulary.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/segment_closing.hpp"
#include "graphics/kernel/segment_store.hpp"
#include "services/messages/message_module.hpp"

namespace {

constexpr std::int32_t kMaxSegment = 268435455;
constexpr std::int32_t kSubtypePen = 3;

void no_picture_buffers(std::span<std::int32_t> /*buffer*/, std::int32_t /*length*/) {
    MSGPUT("Picture buffers are not available in this version.");
    MSGUSE(2);
}

graphics::PictureBufferLending& lending_hook() {
    static graphics::PictureBufferLending hook = &no_picture_buffers;
    return hook;
}

}  // namespace

namespace graphics {

PictureBufferLending bind_picture_buffers(PictureBufferLending lending) {
    return std::exchange(lending_hook(), lending == nullptr ? &no_picture_buffers : lending);
}

}  // namespace graphics

void OPNPIC(std::int32_t number) {
    if (!G1ENTR(60, 2)) return;
    ZelgPackageState& s = graphics::zelg_state();
    s.errorRecord.argumentNumber = 1;
    s.openSegment = G1CHKI(number, 1, kMaxSegment);
    if (s.viewportKind > 0)
        G1ORDD(kOrderGeometry, kSubtypeViewport, std::span<const float>(s.viewportSizeCentre), 6);
    if (s.windowKind > 0) G1ORDD(kOrderGeometry, kSubtypeWindow, std::span<const float>(s.windowSizeCentre), 6);

    for (std::int32_t i = 1; i <= 6; ++i) s.controlData(i) = 0;
    const auto& record = s.deviceRecord[static_cast<std::size_t>(s.currentDevice)];
    const std::int32_t kind = record[kDeviceKind];
    const bool retained = s.segmentRetain == 1;
    if (kind == 1 || (kind >= 3 && retained)) {
        if (s.segmentStoreMode == 0) G1ERRS(53, s.openSegment);
        G1SEGS(1, s.openSegment);
    } else if (kind == 2 && retained) {
        s.controlData(4) = 2;
    }
    G1CTRL(6, kControlBeginSegment);
    G1ORDR(kOrderPicture, s.openSegment);
    if (kind == 2 && retained) {
        s.controlData(1) = 0;
        G1CTRL(1, kControlStatus);
        if (s.controlData(1) != 0) G1ERRS(s.controlData(1), s.openSegment);
    }

    s.lineWidth = 10;
    s.lastPen = 1;
    s.penUpPending = kZelgTrue;
    s.segmentErrorReported = 0;
    s.textAttr[11] = 1.0f;
    s.textAttr[20] = 1.0f;
    s.textAttr[15] = 1.0f;
    s.markerSymbol = 1;
    if ((record[kDeviceCaps] & 1) == 0) {
        const std::int32_t pen = s.deviceColourMap[static_cast<std::size_t>(s.currentDevice)][1];
        if (pen != 0) G1ORD3(kOrderPen, kSubtypePen, pen);
    }
    s.colourIndex = 1;
    s.userPoint = {0.0f, 0.0f, 0.0f};
    s.lastPoint = {s.transform[12], s.transform[13], s.transform[14], s.transform[15]};
}

void CLSPIC() {
    if (!G1ENTR(61, 0)) return;
    G1CLSP();
}

void NITBUF(std::span<std::int32_t> buffer, std::int32_t length) {
    if (!G1ENTR(6, 3)) return;
    graphics::zelg_state().bufferKind = 1;
    lending_hook()(buffer, length);
}
