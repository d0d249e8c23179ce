// graphics/drivers/postscript/postscript_text.cpp
//
// A text order as a PostScript string shown with one of the prolog's show procedures:
// the geometry from the current point (baseline start), the baseline end (point kind 5)
// and the up point (kind 9); one of twenty fonts, defined on first use on a page (the
// outline fonts after their base); the font matrix written only when it changes; the
// national characters of the 7-bit sets as ISO Latin-1 codes.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graphics/drivers/national_sets.hpp"
#include "graphics/drivers/postscript/postscript_state.hpp"

namespace {

constexpr double kDegrees = 57.29577951308232;

// One font of the table: the entry written when it is defined (or used directly),
// its size and width factors, and the base of an outline font (-1 none).
struct PsFont {
    std::string_view entry;
    double size;
    double width;
    std::int32_t base;
};

constexpr std::array<PsFont, kPsFonts> kFonts = {{
    {"/Courier /GfA ", 1.71526, 0.87, -1},
    {"/Helvetica /GfB ", 1.37174, 0.8, -1},
    {"/Times-Roman /GfC ", 1.51057, 0.72, -1},
    {"/Times-Italic /GfD ", 1.51515, 0.72, -1},
    {"/Helvetica-Bold /GfE ", 1.37174, 0.8, -1},
    {"/Bookman-Light /GfF ", 1.46843, 0.89, -1},
    {"/Times-Bold /GfG ", 1.46843, 0.72, -1},
    {"/GfH ", 1.37174, 0.8, 4},
    {"/AvantGarde-Book /GfI ", 1.35318, 0.8, -1},
    {"/NewCenturySchlbk-Roman /GfJ ", 1.38504, 0.8, -1},
    {"/Palatino-Roman /GfK ", 1.44092, 0.72, -1},
    {"/Bookman-Demi /GfL ", 1.46843, 0.94, -1},
    {"/AvantGarde-Demi /GfM ", 1.35318, 0.8, -1},
    {"/NewCenturySchlbk-Bold /GfN ", 1.38504, 0.81, -1},
    {"/Palatino-Bold /GfO ", 1.46413, 0.72, -1},
    {"/GfP ", 1.46843, 0.94, 11},
    {"/GfQ ", 1.35318, 0.8, 12},
    {"/ZapfChancery-MediumItalic /GfR ", 1.70358, 0.63, -1},
    {"/Symbol", 1.48588, 0.71, -1},
    {"/ZapfDingbats", 1.33511, 1.15, -1},
}};

constexpr std::int32_t kFirstDirectFont = 18;

std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i); }

// Defines the font on the page when it is not yet; true when it was defined now.
bool define_font(PsDriverState& d, std::int32_t font) {
    if (font >= kFirstDirectFont || d.psFontDefined[at(font)]) return false;
    const PsFont& f = kFonts[at(font)];
    if (f.base >= 0) {
        if (!d.psFontDefined[at(f.base)]) {
            ps_text(kFonts[at(f.base)].entry);
            PSWINT(f.base);
            ps_text("Cfont ");
            d.psFontDefined[at(f.base)] = true;
        }
        ps_text(f.entry);
        PSWINT(font);
        PSWINT(f.base);
        ps_text("MfO^");
    } else {
        ps_text(f.entry);
        PSWINT(font);
        ps_text("Cfont^");
    }
    d.psFontDefined[at(font)] = true;
    return true;
}

// The character code as written inside a PostScript string.
void string_character(const PsDriverState& d, std::int32_t c) {
    char octal[8];
    if (c > 128) {
        std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(c));
        ps_text(octal);
        return;
    }
    if (d.psCharSet >= 2 && d.psFont < kFirstDirectFont) {
        const std::int32_t replaced = graphics::national_character(c, d.psCharSet);
        if (replaced != c) {
            std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(replaced));
            ps_text(octal);
            return;
        }
    }
    if (c == '(' || c == ')' || c == '\\') ps_put('\\');
    ps_put(c);
}

}  // namespace

void PSTEXT(std::int32_t n) {
    PsDriverState& d = ps_state();
    const ZelgPackageState& s = graphics::zelg_state();
    const double px = d.psCurrentX, py = d.psCurrentY;
    const double ex = d.psTextEndX, ey = d.psTextEndY;
    if (n <= 0) {
        // No characters: nothing is written, the current point moves to the end.
        d.psCurrentX = ex;
        d.psCurrentY = ey;
        d.psContinuity = 2;
        return;
    }
    ps_close_pending();
    const std::int32_t font = d.psFont;
    const bool forced = define_font(d, font) || font != d.psLastFont;

    const double ux = ex - px, uy = ey - py;
    const double vx = d.psAuxX - px, vy = d.psAuxY - py;
    const double L = std::hypot(ux, uy);
    const double pitch = L / n;
    const double w = d.psTextWidthFactor * pitch;
    const double cross = ux * vy - uy * vx;
    const double h = L > 0.0 ? cross / L * d.psTextHeightFactor : 0.0;
    const double slant = cross != 0.0 ? (ux * vx + uy * vy) / cross : 0.0;
    double angle = std::atan2(uy, ux) * kDegrees;
    if (angle < 0.0) angle += 360.0;
    if (angle > 359.995 || angle >= 360.0) angle = 0.0;

    if (w >= 1.0 && h >= 1.0) {
        const PsFont& f = kFonts[at(font)];
        if (forced || std::fabs(w - d.psLastWidth) >= 0.1 || std::fabs(h - d.psLastHeight) >= 0.1 ||
            std::fabs(slant - d.psLastSlant) >= 0.01) {
            const double a = w * f.size / 0.7, dd = h * f.size, c = slant * dd;
            if (font >= kFirstDirectFont) {
                ps_text(f.entry);
                ps_text(" findfont ");
            }
            ps_text("[");
            PSWREA(a, 2);
            ps_text("0 ");
            PSWREA(c, 2);
            PSWREA(dd, 2);
            ps_text("0 0] ");
            if (font < kFirstDirectFont) {
                PSWINT(font);
                ps_text("Sfont^");
            } else {
                ps_text("makefont setfont^");
            }
            d.psLastFont = font;
            d.psLastWidth = static_cast<float>(w);
            d.psLastHeight = static_cast<float>(h);
            d.psLastSlant = static_cast<float>(slant);
        }
        const bool spacing = std::fabs(0.7 - d.psTextWidthFactor) > 0.01;
        double dx = 0.0;
        if (spacing) {
            dx = (0.7 - d.psTextWidthFactor) * pitch * f.size * f.width;
            PSWREA(dx, 2);
        }
        if (60 - n < d.psLineLength) ps_text("^");
        ps_text("(");
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t word = s.orderData(i / 2 + 1);
            const std::int32_t c = (i % 2 == 0 ? word >> 8 : word) & 255;
            if (d.psLineLength > 70) ps_text("\\^");
            string_character(d, c);
        }
        ps_text(") ");
        if (d.psLineLength >= 45) ps_text("^");
        if (d.psContinuity == 1) {
            PSWREA(angle - d.psLastAngle, 2);
            PSWREA(d.psLastAngle, 2);
            ps_text(spacing ? "Gax2^" : "Gtx2^");
        } else if (d.psJustify != 0.0f) {
            PSWREA(angle, 1);
            if (spacing) PSWREA((n - 1) * dx, 1);
            PSWREA(d.psJustify, 2);
            const double span = L - pitch + w;
            PSWREA(px + d.psJustify * ux * span / L, 1);
            PSWREA(py + d.psJustify * uy * span / L, 1);
            ps_text(spacing ? "GaxJ^" : "GtxJ^");
        } else {
            PSWREA(angle, 1);
            PSWREA(px, 1);
            PSWREA(py, 1);
            ps_text(spacing ? "GaX^" : "GtX^");
        }
        const double half = ps_half_width();
        d.psBox.widen(ex, ey, half);
        d.psBox.widen(d.psAuxX, d.psAuxY, half);
        d.psBox.widen(ex + d.psAuxX - px, ey + d.psAuxY - py, half);
        d.psLastAngle = static_cast<float>(angle);
    }
    d.psCurrentX = ex;
    d.psCurrentY = ey;
    // A text shown left-aligned is continued by the next one; one too small to show
    // leaves nothing to continue from.
    d.psContinuity = (d.psJustify == 0.0f && w >= 1.0 && h >= 1.0) ? 1 : 2;
    d.segmentKnown = false;
}
