// graphics/drivers/postscript/postscript_driver.cpp
//
// The PostScript driver's entry, its control requests (initialise, inquiry, status,
// update, escapes), the device set-up and the page changes with the trailer.
#include "graphics/drivers/postscript/postscript_driver.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "graphics/drivers/postscript/postscript_state.hpp"
#include "graphics/plotfile/plot_files.hpp"

namespace {

constexpr std::int32_t kCodeInitialise = 0;
constexpr std::int32_t kCodeInquire = 1;
constexpr std::int32_t kCodeStatus = 3;
constexpr std::int32_t kCodeUpdate = 7;
constexpr std::int32_t kCodeEscape = 9;
constexpr std::int32_t kEscapeLineCap = 2335;
constexpr std::int32_t kEscapeLineJoin = 2336;
constexpr std::int32_t kDefaultMarginX = 20;
// The ISO papers A0 to A5: short and long side in millimetres.
constexpr std::array<std::array<float, 2>, 6> kIsoPapers = {
    {{841.0f, 1189.0f}, {594.0f, 841.0f}, {420.0f, 594.0f}, {297.0f, 420.0f}, {210.0f, 297.0f}, {148.0f, 210.0f}}};
constexpr std::int32_t kDefaultMarginY = 25;
constexpr std::int32_t kLastPage = 255;

constexpr std::array<std::array<std::int32_t, 3>, 16> kDefaultColours = {{
    {255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 255, 255},
    {255, 0, 255}, {255, 255, 0}, {219, 147, 112}, {35, 107, 142}, {255, 127, 0}, {219, 112, 219},
    {204, 127, 50}, {204, 50, 50}, {142, 35, 107}, {165, 42, 42}}};

std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i); }

// The device description of the inquiry (24 integers); word 17 is the grey flag.
std::array<std::int32_t, 24> description(const PsDriverState& d) {
    return {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 33, 20, 1, 3, d.psColourMode ? 0 : 1, 255, 1, 2, 5, 0, 1, 0};
}

std::int32_t points_of_mm(float mm) { return static_cast<std::int32_t>(mm / 25.4f * 72.0f); }

void initialise(ZelgPackageState& s) {
    PsDriverState& d = ps_state();
    const std::int32_t variant = s.controlData(1) & 127;
    auto option = [&s](std::int32_t k) { return s.controlData(6 + k); };
    // A handle given in option 1 is the file; the device variant names one only when
    // option 1 gives none.
    d.psFile = option(1) > 0 ? option(1) : std::max(1, variant);
    d.psCharSet = s.controlData(3) & 255;
    s.controlData(4) = 0;
    s.controlData(5) = 0;
    s.controlData(6) = 683;
    d.psShowPage = option(2) == 1;
    d.psColourMode = option(3) == 1;
    std::int32_t form = option(4);
    if (form > 3) form = 0;
    d.psLandscape = form == 0 || form == 2;
    d.psDotSize = option(5) != 0 ? 300.0f / static_cast<float>(option(5)) : 2.0f;

    d.psRed.fill(0);
    d.psGreen.fill(0);
    d.psBlue.fill(0);
    for (std::size_t i = 0; i < kDefaultColours.size(); ++i) {
        const auto& c = kDefaultColours[i];
        if (d.psColourMode) {
            d.psRed[i] = c[0];
            d.psGreen[i] = c[1];
            d.psBlue[i] = c[2];
        } else {
            d.psRed[i] = 30 * c[0] + 59 * c[1] + 11 * c[2];
        }
    }
    d.psPatternLimit = d.psColourMode ? 672 : 24;

    d.psMarginX = option(8) > 0 ? static_cast<std::int32_t>(static_cast<float>(option(8)) / 25.4f * 72.0f + 0.5f)
                                : kDefaultMarginX;
    d.psMarginY = option(9) > 0 ? static_cast<std::int32_t>(static_cast<float>(option(9)) / 25.4f * 72.0f + 0.5f)
                                : kDefaultMarginY;
    float W = 297.0f, H = 420.0f;
    if (option(6) > 0 && option(7) > 0) {
        W = static_cast<float>(option(6));
        H = static_cast<float>(option(7));
    } else if (form == 0) {
        W = 297.0f, H = 210.0f;
    } else if (form == 1) {
        W = 210.0f, H = 297.0f;
    } else if (form == 2) {
        W = 420.0f, H = 297.0f;
    }
    const std::int32_t w = points_of_mm(W), h = points_of_mm(H);
    // The paper the page lies on: its short side is the one a landscape drawing is
    // turned about, and the fills are kept within it.
    std::size_t paper = form == 0 || form == 1 ? 4 : 3;
    if (option(10) == 10) paper = 0;
    else if (option(10) >= 1 && option(10) <= 5) paper = static_cast<std::size_t>(option(10));
    d.psPaperAcross = points_of_mm(kIsoPapers[paper][0]);
    d.psPaperAlong = points_of_mm(kIsoPapers[paper][1]);
    const std::int32_t width = d.psLandscape ? w - 2 * d.psMarginY : w - 2 * d.psMarginX;
    const std::int32_t height = d.psLandscape ? h - 2 * d.psMarginX : h - 2 * d.psMarginY;
    d.psDrawWidth = width;
    d.psDrawHeight = height;
    const std::int32_t m = std::max(1, std::min(width, height));
    d.psExtent[1] = static_cast<float>(width) / static_cast<float>(m);
    d.psExtent[2] = static_cast<float>(height) / static_cast<float>(m);
    d.psScale = std::trunc(static_cast<float>(m) / 72.0f * 300.0f);
    d.psExtent[3] = 10000.0f;
    d.psExtent[4] = d.psScale / 300.0f * 0.0254f;
    d.psExtent[5] = d.psDotSize / (d.psScale + 0.1f);
    d.psExtent[6] = 5.0f;

    ps_reset_orders();
    d.psBuffer.clear();
    d.psLineLength = 0;
    d.psStatus = 0;
    d.psLineCap = 0;
    d.psLineJoin = 0;
    d.psMiterLimit = 2.613f;
    d.psBox = PsBox{};
    d.begun = true;
    d.finished = false;
    PSPROL();
    PSENDP(-1);
}

void inquire(ZelgPackageState& s) {
    const PsDriverState& d = ps_state();
    const auto words = description(d);
    const std::int32_t n = std::clamp(s.controlData(1), 0, 24);
    const std::int32_t m = std::clamp(s.controlData(3), 0, 6);
    for (std::int32_t i = 0; i < n; ++i) s.orderBuffer[at(i)] = words[at(i)];
    for (std::int32_t i = 1; i <= m; ++i) s.setReplyReal(i, d.psExtent[at(i)]);
}

void escape(ZelgPackageState& s) {
    PsDriverState& d = ps_state();
    ps_close_pending();
    d.psStatus = 0;
    const std::int32_t integers = s.controlData(2);
    const std::int32_t reals = s.controlData(4);
    const std::int32_t which = s.controlData(1);
    if (which == kEscapeLineCap) {
        if (integers > 0) {
            d.psLineCap = std::clamp(s.orderWord(), 0, 2);
            PSWINT(d.psLineCap);
            ps_text("SlC^");
        }
    } else if (which == kEscapeLineJoin) {
        if (integers > 0) {
            d.psLineJoin = std::clamp(s.orderWord(), 0, 2);
            PSWINT(d.psLineJoin);
            ps_text("SlJ^");
        }
        if (reals > 0) {
            d.psMiterLimit = s.replyReal(1);
            PSWREA(d.psMiterLimit, 3);
            ps_text("SmL^");
        }
    }
}

void control(ZelgPackageState& s) {
    PsDriverState& d = ps_state();
    const std::int32_t code = s.controlWord % 64;
    if (code == kCodeInitialise) {
        initialise(s);
        return;
    }
    if (code == kCodeInquire) {
        inquire(s);
    } else if (code == kCodeStatus) {
        s.controlData(1) = d.psStatus;
        d.psStatus = 0;
    } else if (!d.begun || d.finished) {
        return;  // nothing to bring up to date before a file begins or after its trailer
    } else if (code == kCodeUpdate) {
        ps_close_pending();
        d.psContinuity = 2;
        ps_flush();
    } else if (code == kCodeEscape) {
        escape(s);
    }
}

std::int32_t t_low(double v) { return static_cast<std::int32_t>(std::floor(0.24 * v)); }
std::int32_t t_high(double v) { return static_cast<std::int32_t>(std::trunc(0.24 * v)) + 1; }

// The bounding box in points, "llx lly urx ury": the box of the drawing units about the
// page origin of PgSta (its coordinates kept within the far limit, so every value
// fits); "0 0 0 0" when nothing was drawn.
std::string box_text(const PsDriverState& d) {
    std::int64_t box[4] = {0, 0, 0, 0};
    const PsBox& b = d.psBox;
    if (!b.empty) {
        if (d.psLandscape) {
            const std::int64_t left = landscape_origin(d);
            box[0] = left - static_cast<std::int32_t>(std::ceil(0.24 * b.ymax));
            box[1] = d.psMarginY + t_low(b.xmin);
            box[2] = left - t_low(b.ymin);
            box[3] = d.psMarginY + t_high(b.xmax);
        } else {
            box[0] = d.psMarginX + t_low(b.xmin);
            box[1] = d.psMarginY + t_low(b.ymin);
            box[2] = d.psMarginX + t_high(b.xmax);
            box[3] = d.psMarginY + t_high(b.ymax);
        }
    }
    char text[96];
    std::snprintf(text, sizeof text, "%lld %lld %lld %lld", static_cast<long long>(box[0]),
                  static_cast<long long>(box[1]), static_cast<long long>(box[2]), static_cast<long long>(box[3]));
    return text;
}

void trailer() {
    PsDriverState& d = ps_state();
    const std::string box = box_text(d);
    ps_text("%%Trailer^Zg$End Zg$Ps restore^%%BoundingBox: ");
    ps_text(box);
    char last[24];
    std::snprintf(last, sizeof last, "^%%%%Pages: %d^", d.psPageCount);
    ps_text(last);
    ps_flush();
    d.finished = true;
    // A file of several drawings is no EPS file: its first line loses the EPSF word.
    if (d.psVersionField >= 0 && d.psPageCount != 1) {
        std::string line(kPsPlainVersion);
        line.resize(kPsEpsVersion.size(), ' ');
        (void)graphics::plot_file_overwrite(d.psFile, d.psVersionField, line);
    }
    d.psVersionField = -1;
    // The header's field, now that the box is known. A failed write is latched in the
    // file's entry, as ZGWRIT's are, and reported by the close of the file.
    if (d.psBoxField >= 0 && box.size() <= kPsBoxFieldWidth) {
        std::string field = box;
        field.resize(kPsBoxFieldWidth, ' ');
        (void)graphics::plot_file_overwrite(d.psFile, d.psBoxField, field);
    }
    d.psBoxField = -1;
}

}  // namespace

void PSENDP(std::int32_t value) {
    PsDriverState& d = ps_state();
    if (value < 0) {
        d.psPageCount = 0;
    } else {
        ps_text("PgEnd^");
        if (value == kLastPage) {
            trailer();
            return;
        }
    }
    d.psPageCount += 1;
    char page[40];
    std::snprintf(page, sizeof page, "%%%%Page: ? %d^PgSta^", d.psPageCount);
    ps_text(page);
    PSWINT(d.psLineCap);
    ps_text("SlC ");
    PSWINT(d.psLineJoin);
    ps_text("SlJ ");
    PSWREA(d.psMiterLimit, 3);
    ps_text("SmL^");
    d.psColourSent = kPsUnsent;
    d.psLineTypeSent = 999;
    d.psLineWidthSent = -1.0f;
    d.psDashSent = -1.0f;
    d.psFontDefined.fill(false);
    d.psUserPatternDefined.fill(false);
    d.psLastFont = -1;
    // The page's restore forgets where the last text ended: the next one is placed anew.
    d.psContinuity = 2;
    ps_flush();
}

void PSDRVR(std::int32_t& kind) {
    ZelgPackageState& s = graphics::zelg_state();
    if (kind == 2) {
        PsDriverState& d = ps_state();
        if (s.orderWord() == 0 || !d.begun || d.finished) return;  // the probe; no file open
        PSORDR();
    } else if (kind == 4) {
        control(s);
    }
}

namespace graphics {

void reset_postscript_driver() { ps_state() = PsDriverState{}; }

}  // namespace graphics
