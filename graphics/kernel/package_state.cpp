// graphics/kernel/package_state.cpp
//
// The package state record, the prologue, the argument check, the initialisation
// with its defaults and the shutdown.
#include "graphics/kernel/package_state.hpp"

#include <algorithm>
#include <numbers>

#include "graphics/kernel/error_reports.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/segment_closing.hpp"

namespace graphics {

ZelgPackageState& zelg_state() {
    static ZelgPackageState state;
    return state;
}

// Assigns over the same object, so references from zelg_state stay valid. With packageInitialised
// back to false, the next G1ENTR runs G1INIT again.
void reset_package() { zelg_state() = ZelgPackageState{}; }

}  // namespace graphics

namespace {

// Pattern cells (pen numbers) of fill styles 3 to 10 that are not empty.
struct PatternCell {
    std::int32_t style;
    // Counted from 1 to width times height. Style 3 is 2 x 2, so its cells 2 and 3 form a
    // diagonal.
    std::int32_t cell;
    std::int32_t pen;
};
constexpr PatternCell kPatternCells[] = {
    {3, 2, 1},  {3, 3, 1},  {4, 2, 1},  {4, 4, 1},  {5, 1, 1},  {5, 2, 2},  {5, 3, 3},
    {5, 4, 4},  {6, 1, 1},  {6, 6, 1},  {6, 8, 1},  {6, 11, 1}, {7, 1, 1},  {7, 6, 1},
    {7, 11, 1}, {7, 14, 1}, {8, 3, 1},  {8, 7, 1},  {8, 9, 1},  {8, 10, 1}, {8, 11, 1},
    {8, 12, 1}, {8, 15, 1}, {9, 1, 1},  {9, 11, 1}, {10, 6, 1}, {10, 9, 1}, {10, 10, 1},
    {10, 11, 1}, {10, 14, 1},
};
constexpr std::int32_t kPatternSize[] = {2, 2, 2, 4, 4, 4, 4, 4};  // styles 3..10
// Hatch angles of styles 3..10 in eighths of pi: 135, 90, 45, 0, 157.5, 112.5, 67.5,
// 22.5 degrees.
constexpr std::int32_t kHatchEighths[] = {6, 4, 2, 0, 7, 5, 3, 1};
// Indexed like textAttr itself, so word 0 is only a filler.
constexpr float kTextAttrDefaults[22] = {0.0f,   42.0f, 0.0125f, 0.025f, 0.7f, 0.5f, 0.0f, 1.0f,
                                         0.0f,   0.0f,  1.0f,    0.0f,   0.0f, 0.0f, 0.0f, 0.0f,
                                         2.0f,   2.0f,  0.0f,    0.0f,   0.0f, 1.0f};
constexpr std::int32_t kTextAttrUntouched = 11;

// Size 1 and centre 0.5 on each axis describe the range 0 to 1, the same as the default window.
void set_size_centre(std::array<float, 6>& sc) { sc = {1.0f, 0.5f, 1.0f, 0.5f, 1.0f, 0.5f}; }

// Clears stopInProgress when the shutdown ends, also when it ends by a stop.
struct StopGuard {
    ZelgPackageState& s;
    ~StopGuard() { s.stopInProgress = false; }
};

}  // namespace

bool G1ENTR(std::int32_t routineNumber, std::int32_t mode) {
    ZelgPackageState& s = graphics::zelg_state();
    if (!zelg_is_true(s.packageInitialised)) {
        // Set here because G1INIT only carries the flag across its clearing of the record and
        // never sets it.
        s.packageInitialised = kZelgTrue;
        G1INIT();
    }
    ++s.errorRecord.callCounter;
    s.errorRecord.routineNumber = routineNumber;
    s.errorRecord.argumentNumber = 0;
    s.errorRecord.errorNumber = 0;

    if (mode < 0) return true;
    // Mode 0 is settled here whatever the device state. Without an open segment each call returns
    // false, but the flag lets only the first one report error 8.
    if (mode == 0) {
        if (s.openSegment > 0) return true;
        if (s.segmentErrorReported != 1) G1ERRS(82, 0);
        s.segmentErrorReported = 1;
        return false;
    }
    // Negative modes and mode 0 have already returned, so mode 3 is the only one left that may run
    // without a current device.
    if (mode != 3 && s.currentDevice <= 0) G1ERRS(43, s.currentDevice);
    // Mode 1 leaves an open segment alone. The other modes report error 7 with its number and then
    // close it, and the routine still goes on.
    if (mode != 1 && s.openSegment > 0) {
        G1ERRS(72, s.openSegment);
        G1CLSP();
    }
    return true;
}

std::int32_t G1CHKI(std::int32_t value, std::int32_t low, std::int32_t high) {
    std::int32_t word = value;
    // Severity 3 ends the program, so the loop body runs at most once.
    while (word < low || word > high) G1ERRS(113, word);
    return word;
}

void G1INIT() {
    ZelgPackageState& s = graphics::zelg_state();
    // Fields that the initialisation leaves as they are.
    const float fill3 = s.fillParam[3];
    // These values must be read before the record is cleared. They matter when the package starts
    // again after G1STOP, since on a first start they are zero.
    const float fill9 = s.fillParam[9];
    const float text11 = s.textAttr[kTextAttrUntouched];
    const std::int32_t initialised = s.packageInitialised;

    // Wipes the whole record, so anything stored in it before the first numbered routine is lost,
    // device options included, apart from the values saved above. Cells and words not set below
    // rely on being zero from here.
    s = ZelgPackageState{};
    s.packageInitialised = initialised;
    s.fillParam[3] = fill3;
    s.fillParam[9] = fill9;

    for (std::int32_t i = 0; i < 128; ++i) s.charCode[static_cast<std::size_t>(i)] = i;
    for (const PatternCell& c : kPatternCells)
        s.fillPatternCell[static_cast<std::size_t>(c.style)][static_cast<std::size_t>(c.cell)] = c.pen;
    for (std::size_t style = 3; style <= 10; ++style) {
        s.fillPatternWidth[style] = kPatternSize[style - 3];
        s.fillPatternHeight[style] = kPatternSize[style - 3];
        // Style 3 gives 6 * pi / 8, that is 135 degrees in radians. The product is formed in
        // double and narrowed once.
        s.fillHatchAngle[style] =
            static_cast<float>(kHatchEighths[style - 3] * std::numbers::pi / 8.0);
    }
    s.fillParam[0] = 1.0f;
    s.fillParam[4] = 0.01f;
    s.fillParam[5] = 0.01f;
    s.fillParam[8] = 0.01f;
    s.fillParam[10] = -1.0f;

    for (std::size_t i = 1; i <= 21; ++i) s.textAttr[i] = kTextAttrDefaults[i];
    // The loop above has just overwritten word 11 with its table value, so the saved one goes back
    // afterwards.
    s.textAttr[kTextAttrUntouched] = text11;
    s.lineAttr = {0.0f, 0.5f, 0.0f, 0.0f, 0.0f, 1.0f};
    s.groupAttr = {0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
    s.colourIndex = 1;
    s.lastPen = 1;
    // Any value but 1 lets G1ENTR give its first warning about a missing segment.
    s.segmentErrorReported = -1;

    G1IDNT(s.transform);
    s.window = {0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f};
    set_size_centre(s.windowSizeCentre);
    set_size_centre(s.viewportSizeCentre);
    s.pointTolerance = 1.0e-6f;
    s.errorRecord.packageVersion = kZelgPackageVersion;

    // With both flags below false, G1SEND goes straight to the driver. This one counts only once
    // bufferStoring is on.
    s.bufferAlsoDevice = kZelgTrue;
    s.bufferStoring = kZelgFalse;
    s.bufferToDevice = kZelgFalse;
    s.backgroundType = -1;
    G1DTAB();
}

void G1DTAB() {
    ZelgPackageState& s = graphics::zelg_state();
    s.currentSlot = 0;
    // Type code 0 is a valid entry of the table, so "none" has to be -1.
    s.currentType = -1;
    s.deviceSlot.fill(0);
    s.deviceTypeCount = kZelgDeviceTypeCount;
    for (std::size_t i = 0; i < ZelgDeviceTypeTable.size(); ++i) s.deviceType[i + 1] = ZelgDeviceTypeTable[i];
}

void G1STOP() {
    ZelgPackageState& s = graphics::zelg_state();
    // Does nothing before initialisation, after a finished shutdown, or when an error during the
    // shutdown calls it again.
    if (!zelg_is_true(s.packageInitialised) || s.stopInProgress) return;
    s.stopInProgress = true;
    StopGuard guard{s};

    if (s.openSegment > 0) {
        // Must come before the device loop: the order goes through G1SEND, which needs the current
        // device still in place.
        G1ORDR(10, 0);
        s.openSegment = 0;
    }
    for (std::int32_t i = 1; i <= kZelgOpenDeviceCount; ++i) {
        const std::int32_t slot = s.deviceSlot[static_cast<std::size_t>(i)];
        if (slot <= 0) continue;
        // Each open device is made current first, because G1SEND checks currentDevice and G1DRVR
        // picks the driver from currentSlot.
        s.currentSlot = slot;
        s.currentDevice = i;
        s.currentType = s.deviceType[static_cast<std::size_t>(slot)];
        // The last page end has to reach the driver before request 3 releases the device. Its word
        // is 8 + 64 + 65280 = 65352.
        G1ORD3(8, 4, 255);
        G1DRVR(3);
        s.deviceSlot[static_cast<std::size_t>(i)] = 0;
    }
    s.currentDevice = 0;
    s.currentSlot = 0;
    s.currentType = -1;
    // The next numbered routine will therefore initialise the package afresh through G1ENTR.
    s.packageInitialised = kZelgFalse;
    s.segmentStoreRoot = 0;
}

void G1CPYW(std::span<const std::int32_t> source, std::span<std::int32_t> target, std::int32_t n) {
    if (n <= 0) return;
    // The shorter span also limits the copy, so an n that is too large copies fewer words instead
    // of running past either end.
    const std::size_t count = std::min({static_cast<std::size_t>(n), source.size(), target.size()});
    std::copy_n(source.begin(), count, target.begin());
}

void G1CPYW(std::span<const float> source, std::span<float> target, std::int32_t n) {
    if (n <= 0) return;
    const std::size_t count = std::min({static_cast<std::size_t>(n), source.size(), target.size()});
    std::copy_n(source.begin(), count, target.begin());
}

void G1IDNT(ZelgMatrix& matrix) {
    matrix.fill(0.0f);
    // In column order the diagonal lies at indices 0, 5, 10 and 15, five apart.
    for (std::size_t k = 0; k < 4; ++k) matrix[k * 5] = 1.0f;
}
