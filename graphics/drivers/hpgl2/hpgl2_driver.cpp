// graphics/drivers/hpgl2/hpgl2_driver.cpp
//
// The HP-GL/2 driver's entry, control requests, initialisation (the PCL 5 and HP-GL/2
// preamble, paper sizes, colour modes), the device-description inquiry, the character
// pass-through and the page end.
#include "graphics/drivers/hpgl2/hpgl2_driver.hpp"

#include <algorithm>
#include <cmath>

#include "graphics/drivers/hpgl2/hpgl2_state.hpp"
#include "graphics/kernel/package_state.hpp"
#include "services/messages/message_module.hpp"

namespace {

// Drives an HP-GL/2 output stream, either plain or wrapped in PCL 5 for a printer. HG2DRV receives
// the kernel's requests and sends drawing orders to HG2ORD and control requests to HG2CTL, which
// picks initialisation, inquiry, flush or pass-through. They all work on the package state and on
// the one Hg2DriverState. HG2INI must come first, because it opens the output and sets the sizes,
// pen counts and modes that the inquiry and the page end rely on.
constexpr std::int32_t kEscape = 27;
constexpr std::int32_t kFormFeed = 12;
constexpr std::int32_t kLabelTerminator = 7;
constexpr std::int32_t kLastPage = 255;
constexpr std::int32_t kPassThroughTool = 2324;  // input tool 920: class 9, number 20
constexpr std::int32_t kOutputLimit = 228;

// The PCL page sizes of the wrapper and their extents in decipoints (1/720 inch).
struct PclPage {
    std::int32_t code, shorter, longer;
};
// From the smallest: the wrapper takes the first that holds the picture frame.
constexpr std::array<PclPage, 3> kPclPages = {{{25, 4195, 5952}, {26, 5952, 8418}, {27, 8418, 11905}}};
constexpr std::string_view kLargerThanA3 =
    "HPGL-2: the drawing is larger than the A3 page of the PCL wrapper and will be cut.";

constexpr std::array<std::array<std::int32_t, 3>, 8> kDefaultColours = {
    {{255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 255, 255}, {255, 0, 255}, {255, 255, 0}}};

std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i); }

// Drawing size by paper code: colour modes 0, 1, 3 and colour mode 2.
void paper_size(std::int32_t code, std::int32_t mode, std::int32_t& x, std::int32_t& y) {
    // Colour mode 2 changes the size only for code 3 and the default; a code not listed gets the
    // default size.
    switch (code) {
        case 10: x = 46080, y = 33200; return;
        case 1: x = 32160, y = 22280; return;
        case 2: x = 23320, y = 15320; return;
        case 3:
            if (mode == 2) x = 15320, y = 11440;
            else x = 16000, y = 11200;
            return;
        default:
            if (mode == 2) x = 10440, y = 7800;
            else x = 11200, y = 7800;
            return;
    }
}

// Whether a picture frame of X by Y decipoints fits a page of the two extents in the
// orientation of the wrapper (landscape: X along the long side).
bool fits(std::int32_t X, std::int32_t Y, bool landscape, std::int32_t shorter, std::int32_t longer) {
    return landscape ? (X <= longer && Y <= shorter) : (X <= shorter && Y <= longer);
}

void pcl_preamble(Hg2DriverState& d, std::int32_t source_option) {
    auto& out = d.out;
    // Undoes the normalisation of HG2INI, so unitSize, descReal and the rotation must be set
    // before this call. When rotated, px is the shorter or longer side that clipY holds, not
    // clipX.
    const float px = d.unitSize * d.descReal[1];
    const float py = d.unitSize * d.descReal[2];
    // Plotter units are 1/1016 inch and decipoints 1/720 inch, hence 0.709; 180 adds a quarter
    // inch. The default 11200 by 7800 gives X = 8121 and Y = 5710, which in landscape is too long
    // for the first page but fits the second, code 26.
    const auto X = static_cast<std::int32_t>(std::trunc(px * 0.709f + 0.5f)) + 180;
    const auto Y = static_cast<std::int32_t>(std::trunc(py * 0.709f + 0.5f)) + 180;
    const bool landscape = !d.rotated;
    std::int32_t page = 0;
    for (const PclPage& p : kPclPages) {
        if (fits(X, Y, landscape, p.shorter, p.longer)) {
            page = p.code;
            break;
        }
    }
    // An oversized drawing is only warned about; output goes on with the largest page.
    if (page == 0) {
        page = kPclPages.back().code;
        MSGPUT(kLargerThanA3);
        MSGUSE(1);
    }
    // The reset comes first because it would discard the page settings. Page size, orientation,
    // source and picture frame follow, and the last sequence switches the printer from PCL to
    // HP-GL/2. Lower-case letters continue a combined sequence and a capital ends it.
    out.put_raw(kEscape);
    out.text("E");
    out.put_raw(kEscape);
    out.text("&l");
    out.integer(page);
    out.text(landscape ? "a1o" : "a0o");
    out.text(source_option == 0 ? "1h0E" : "2h0E");
    out.put_raw(kEscape);
    out.text("*p0x0Y");
    out.put_raw(kEscape);
    out.text("*c");
    out.integer(X);
    out.text("x");
    out.integer(Y);
    out.text("y0T");
    out.put_raw(kEscape);
    out.text("%0B");
}

}  // namespace

Hg2DriverState& hg2_state() {
    static Hg2DriverState state;
    return state;
}

void HG2DRV(std::int32_t& kind) {
    ZelgPackageState& s = graphics::zelg_state();
    if (kind == 2) {
        // An order word of 0 carries no order. Kinds other than 2 and 4 do nothing here.
        if (s.orderWord() != 0) HG2ORD();
    } else if (kind == 4) {
        HG2CTL();
    }
}

void HG2CTL() {
    ZelgPackageState& s = graphics::zelg_state();
    Hg2DriverState& d = hg2_state();
    switch (s.controlWord % 64) {
        case 0:
            HG2INI();
            break;
        case 1:
            HG2INQ();
            break;
        case 7:
            d.out.flush();
            break;
        case 9:
            HG2ESC();
            break;
        default:
            break;
    }
}

void HG2INI() {
    ZelgPackageState& s = graphics::zelg_state();
    Hg2DriverState& d = hg2_state();
    // Option k lies in controlData(6 + k), so the replies written to elements 4 to 6 below
    // overwrite no option.
    auto option = [&s](std::int32_t k) { return s.controlData(6 + k); };
    d.pclWrap = option(3) == 0;
    d.colourMode = (option(5) >= 0 && option(5) <= 3) ? option(5) : 0;
    d.rotated = option(8) > 0;
    // Both extents must be given, or the paper code decides. They are in millimetres at 40 plotter
    // units each, less 600 units: 297 by 210 gives 11280 by 7800.
    if (option(6) > 0 && option(7) > 0) {
        d.clipX = 40 * option(6) - 600;
        d.clipY = 40 * option(7) - 600;
    } else {
        paper_size(option(4), d.colourMode, d.clipX, d.clipY);
    }
    s.controlData(4) = 0;
    s.controlData(5) = 0;
    s.controlData(6) = d.colourMode == 2 ? 1 : 1033;
    // A handle given in option 1 is the file; the device variant names one only when
    // option 1 gives none.
    const std::int32_t variant = s.controlData(1) & 255;
    const std::int32_t handle = option(1) > 0 ? option(1) : std::max(1, variant);
    d.symbolSetIndex = s.controlData(3) & 255;

    d.devViewport = {1.0f, 0.5f, 1.0f, 0.5f};
    d.devWindow = {1.0f, 0.5f, 1.0f, 0.5f};
    d.mappingValid = false;
    // The -1 values match no real pen, line type or width, so the first use of each attribute
    // counts as a change; hg2_page_end sets several of them again for the same reason.
    d.penCur = -1;
    d.lineTypeCur = -1;
    d.fillCodeCur = -1;
    d.widthCur = -1.0f;
    d.patternCur = -1.0f;
    d.lastSymbolSet = d.lastTypeface = d.lastWeight = d.lastPosture = -1;
    d.lastWidth = d.lastHeight = 0.0f;
    d.lastRun = d.lastRise = -1.0f;
    d.lastSpacing = 0.0f;
    d.lastSlant = 0.0f;
    d.peOpen = false;
    d.penDown = false;
    d.penState = 0;
    d.widthDefault = 0.2f;
    d.charWidthFactor = 0.67f;
    d.charHeightFactor = 0.5f;
    // Must precede the preamble, which already writes to this output.
    d.out.reset(handle, kOutputLimit);

    // The shorter side becomes 1.0, so 11200 by 7800 is described as about 1.436 by 1. The
    // fallback to 1 keeps the divisions below away from zero when an extent is not positive.
    d.unitSize = static_cast<float>(std::min(d.clipX, d.clipY));
    if (d.unitSize <= 0.0f) d.unitSize = 1.0f;
    const float rx = static_cast<float>(d.clipX) / d.unitSize, ry = static_cast<float>(d.clipY) / d.unitSize;
    d.descReal[1] = d.rotated ? ry : rx;
    d.descReal[2] = d.rotated ? rx : ry;
    d.descReal[3] = 10000.0f;
    d.descReal[4] = d.unitSize / 40000.0f;
    d.descReal[5] = 1.0f / d.unitSize;
    d.descReal[6] = 5.0f;

    if (d.pclWrap) pcl_preamble(d, option(2));
    auto& out = d.out;
    // IN restores the HP-GL/2 defaults, so the pen count, terminator and colours have to follow
    // it.
    out.text("IN");
    // Inside the wrapper the PCL page orientation already does the turning.
    if (!d.pclWrap && d.rotated) out.text("RO90;IP;");
    if (d.colourMode == 1 || d.colourMode == 3) {
        out.text("NP256");
        // Pen 0 is not counted: NP256 leaves 255 pens and NP8 leaves 7.
        d.penCount = 255;
        d.shadeCodes = 49;
    } else if (d.colourMode == 2) {
        out.text("NP8;");
        d.penCount = 7;
    } else {
        d.penCount = 1;
        d.greyMax = 255;
        d.shadeCodes = 7;
    }
    if (d.colourMode != 2) out.text("TR0AC;");
    out.text("DT");
    out.put_raw(kLabelTerminator);
    if (d.colourMode != 2) {
        std::array<std::int32_t, 24> triples{};
        // Flattens the table to red, green, blue per index, so the green of colour 2 is element 7.
        for (std::size_t i = 0; i < kDefaultColours.size(); ++i)
            for (std::size_t c = 0; c < 3; ++c) triples[3 * i + c] = kDefaultColours[i][c];
        HG2COL(0, triples.data(), 8);
    }
    out.flush();
}

void HG2INQ() {
    ZelgPackageState& s = graphics::zelg_state();
    const Hg2DriverState& d = hg2_state();
    std::array<std::int32_t, 25> items{};  // [1..24]
    items[10] = 1;
    items[12] = 1;
    items[13] = 33;
    items[14] = 8;
    items[15] = 1;
    items[16] = d.colourMode == 2 ? 1 : 3;
    items[17] = (d.colourMode == 0 || d.colourMode == 3) ? 1 : 0;
    items[18] = d.penCount;
    items[19] = d.colourMode == 2 ? 0 : 1;
    items[20] = 1;
    items[21] = 8;
    const std::int32_t n = std::clamp(s.controlData(1), 0, 24);
    const std::int32_t m = std::clamp(s.controlData(3), 0, 6);
    // Items count from 1 and the order buffer from 0. Requested counts are clamped to the array
    // sizes, and items not set above answer 0.
    for (std::int32_t k = 1; k <= n; ++k) s.orderBuffer[at(k - 1)] = items[at(k)];
    for (std::int32_t k = 1; k <= m; ++k) s.setReplyReal(k, d.descReal[at(k)]);
}

void HG2ESC() {
    ZelgPackageState& s = graphics::zelg_state();
    Hg2DriverState& d = hg2_state();
    // Pending attributes go out and any open PE data is closed first, so the passed bytes cannot
    // land inside an encoded polyline.
    if (d.attrChanged) HG2FLS();
    hg2_close_pe();
    if (s.controlData(1) == kPassThroughTool && s.controlData(2) > 0) {
        // The caller's count is capped at the buffer size, so a larger one is cut short.
        const std::int32_t n = std::min(s.controlData(2), static_cast<std::int32_t>(s.orderBuffer.size()));
        for (std::int32_t i = 0; i < n; ++i) d.out.put_raw(s.orderBuffer[at(i)]);
        d.out.flush();
    }
    // The passed bytes may have moved the pen, so the old position no longer serves for relative
    // moves. This is set even when nothing was passed.
    d.penState = 2;
    d.needAbsolute = true;
}

void hg2_page_end(std::int32_t p) {
    Hg2DriverState& d = hg2_state();
    auto& out = d.out;
    if (!d.pclWrap) {
        HG2PNT(0, 0, 0);
        // The semicolon ends any PE data, which is why peOpen is cleared directly here.
        out.text(";");
        d.peOpen = false;
        if (p >= kLastPage) out.text("SP");
        out.text("PG;");
    } else {
        // No page ends inside PE data. The picture ends with its page advance, which a
        // reader of the plain HP-GL/2 stream needs to tell the pictures apart; in the
        // PCL printer's HP-GL/2 context the form feed below advances the page.
        hg2_close_pe();
        out.text("PG;");
        // Returns to PCL, where the form feed is understood. A page below 255 then enters HP-GL/2
        // again for the next one; 255 or more ends the job with a printer reset.
        out.put_raw(kEscape);
        out.text("%0A");
        if (p < kLastPage) {
            out.put_raw(kFormFeed);
            out.put_raw(kEscape);
            out.text("%0B");
        } else {
            out.put_raw(kEscape);
            out.text("E");
        }
    }
    d.penCur = -1;
    d.fillCodeCur = -1;
    d.lineTypeCur = -1;
    d.widthCur = -1.0f;
    d.patternCur = -1.0f;
    d.attrChanged = true;  // all of them are sent again before the next output
    out.put_raw(13);
    out.put_raw(10);
    out.flush();
}

namespace graphics {

void reset_hpgl2_driver() { hg2_state() = Hg2DriverState{}; }

}  // namespace graphics
