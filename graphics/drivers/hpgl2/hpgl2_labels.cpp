// graphics/drivers/hpgl2/hpgl2_labels.cpp
//
// HP-GL/2 labels, colour definitions and fills: a label in the device's fonts (SD, SS)
// sized, turned and slanted to the text generator's geometry (SI, DI, ES, SL, LB),
// its Latin-1 letters written at their national codes of the chosen symbol set;
// colours as PC commands or, on a monochrome device, as grey percentages; fills as FT,
// polygon mode (PM) and FP, with raster patterns defined by RF.
#include <algorithm>
#include <cmath>

#include "graphics/drivers/hpgl2/hpgl2_state.hpp"
#include "graphics/drivers/national_sets.hpp"
#include "graphics/kernel/package_state.hpp"

namespace {

constexpr std::int32_t kLabelTerminator = 7;
constexpr std::int32_t kRasterCells = 64;

// HP-GL/2 symbol set of each symbol-set index 1..11.
constexpr std::array<std::int32_t, 12> kSymbolSets = {21, 21, 4, 19, 39, 38, 37, 9, 83, 21, 4, 19};
// The national character set (graphics/drivers/national_sets.hpp) whose letters the
// symbol set of each index holds in place of the twelve national codes: those
// symbol sets are 7-bit national variants (ISO 6 ASCII, ISO 60 Norwegian, ISO 11
// Swedish, ISO 21 German, ISO 69 French, ISO 4 United Kingdom, ISO 15 Italian, ISO
// 17 Spanish), so index 9 has no letters beyond ASCII and 10 and 11 repeat 2 and 11.
constexpr std::array<std::int32_t, 12> kHeldSets = {0, 0, 2, 11, 4, 5, 6, 7, 8, 0, 2, 11};
// What a character that the symbol set does not hold is written as: not a letter.
constexpr std::int32_t kNotHeld = '?';

struct Hg2Font {
    std::int32_t typeface, weight, posture, spacing;
};
constexpr std::array<Hg2Font, 8> kFonts = {
    {{48, 0, 0, 1}, {52, 0, 0, 1}, {5, 0, 0, 1}, {5, 0, 1, 1}, {52, 3, 0, 1}, {101, 0, 0, 1}, {5, 3, 0, 1}, {3, 0, 0, 0}}};

// Shading levels of the fill styles from 128 on, by (style - 128) mod 7.
constexpr std::array<std::int32_t, 7> kShading = {2, 5, 15, 30, 40, 60, 90};

std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i); }

std::int32_t effective_index(const Hg2DriverState& d) {
    return (d.symbolSetIndex >= 1 && d.symbolSetIndex <= 11) ? d.symbolSetIndex : 1;
}

// The code the symbol set of the index writes a character with. Codes below 128 are
// the set's own (the twelve national codes show its national letters, as on the
// screen); a Latin-1 character goes to the national code where the set holds it,
// a no-break space to a space, and any other to a character that is no letter.
std::int32_t device_code(std::int32_t code, std::int32_t index) {
    if (code < 128) return code;
    if (code == 160) return ' ';
    const std::int32_t set = kHeldSets[at(index)];
    for (std::int32_t c = ' '; c < 127; ++c)
        if (graphics::national_character(c, set) == code) return c;
    return kNotHeld;
}

void font_selection(Hg2DriverState& d) {
    const std::int32_t S = kSymbolSets[at(effective_index(d))];
    const Hg2Font& f = kFonts[at(std::clamp(d.fontIndex, 0, 7))];
    if (S == d.lastSymbolSet && f.typeface == d.lastTypeface && f.weight == d.lastWeight &&
        f.posture == d.lastPosture)
        return;
    d.lastSymbolSet = S;
    d.lastTypeface = f.typeface;
    d.lastWeight = f.weight;
    d.lastPosture = f.posture;
    auto& out = d.out;
    out.text("SD1,");
    out.integer(S);
    out.text(",2,");
    out.integer(f.spacing);
    out.text(",5,");
    out.integer(f.posture);
    out.text(",6,");
    out.integer(f.weight);
    out.text(",7,");
    out.integer(f.typeface);
    out.text("SS");
}

}  // namespace

void HG2TXT(std::int32_t n) {
    Hg2DriverState& d = hg2_state();
    const ZelgPackageState& s = graphics::zelg_state();
    auto& out = d.out;
    if (n > 0) {
        if (d.attrChanged) HG2FLS();
        hg2_close_pe();
        if (d.penState == 2) {
            d.needAbsolute = true;
            HG2PNT(d.pointX, d.pointY, 0);
        }
        font_selection(d);
        const float bx = d.auxPoint5.x - d.pointRealX, by = d.auxPoint5.y - d.pointRealY;
        const float ux = d.auxPoint9.x - d.pointRealX, uy = d.auxPoint9.y - d.pointRealY;
        const float L = std::hypot(bx, by);
        if (L >= 1.0f) {
            const float cross = bx * uy - by * ux;
            const float H = std::fabs(cross / L) * d.charHeightFactor / 400.0f;
            const float Wd = d.charWidthFactor * L / static_cast<float>(n) / 400.0f;
            if (std::fabs(H - d.lastHeight) > 0.0005f || std::fabs(Wd - d.lastWidth) > 0.0005f) {
                d.lastHeight = H;
                d.lastWidth = Wd;
                out.text("SI");
                out.real(Wd);
                out.text(",");
                out.real(H);
            }
            float run = 0.0f, rise = 0.0f;
            graphics::hpgl_direction(bx, by, run, rise);
            if (std::fabs(run - d.lastRun) > 1.0f || std::fabs(rise - d.lastRise) > 1.0f) {
                d.lastRun = run;
                d.lastRise = rise;
                out.text("DI");
                out.real(run);
                out.text(",");
                out.real(rise);
            }
            const float e = (0.7f - d.charWidthFactor) / d.charWidthFactor;
            if (std::fabs(e - d.lastSpacing) > 0.0005f) {
                d.lastSpacing = e;
                out.text("ES");
                out.real(e);
            }
            const float slant = cross != 0.0f ? (bx * ux + by * uy) / cross : 0.0f;
            if (slant != d.lastSlant) {
                d.lastSlant = slant;
                out.text("SL");
                if (std::fabs(slant) >= 0.01f) out.real(slant);
            }
            if (out.count() + n + 6 >= out.limit() && out.count() > 0) out.flush();
            out.text("LB");
            const std::int32_t index = effective_index(d);
            for (std::int32_t i = 0; i < n; ++i) {
                const std::int32_t word = s.orderData(i / 2 + 1);
                out.put(device_code(((i % 2 == 0) ? (word >> 8) : word) & 255, index));
            }
            out.put_raw(kLabelTerminator);
        }
    }
    // The label (or a label of no characters) leaves the current point at its end.
    d.penState = 1;
    d.needAbsolute = true;
    d.pointRealX = d.auxPoint5.x;
    d.pointRealY = d.auxPoint5.y;
    d.pointX = hg2_coordinate(d.auxPoint5.x);
    d.pointY = hg2_coordinate(d.auxPoint5.y);
}

void HG2COL(std::int32_t first, const std::int32_t* triples, std::int32_t count) {
    Hg2DriverState& d = hg2_state();
    if (d.colourMode == 2 || count <= 0 || first < 0) return;
    hg2_close_pe();
    if (d.colourMode == 1 || d.colourMode == 3) {
        if (first > d.penCount) return;
        for (std::int32_t i = first; i <= std::min(first + count - 1, d.penCount); ++i) {
            const std::int32_t* t = triples + 3 * (i - first);
            d.out.text("PC");
            d.out.integer(i);
            for (std::int32_t c = 0; c < 3; ++c) {
                d.out.text(",");
                d.out.integer(t[c]);
            }
        }
    } else if (d.colourMode == 0 && first <= d.greyMax) {
        for (std::int32_t i = first; i <= std::min(first + count - 1, d.greyMax); ++i) {
            const std::int32_t* t = triples + 3 * (i - first);
            d.greyLevel[at(i)] = 100 - (30 * t[0] + 59 * t[1] + 11 * t[2]) / 255;
        }
    }
}

void hg2_fill_order(std::int32_t f) {
    Hg2DriverState& d = hg2_state();
    auto& out = d.out;
    if (d.fillMode > 0) {
        out.text(";");
        d.peOpen = false;
        out.text("PM2FP");
        d.fillMode = 0;
        d.penState = 2;
        d.needAbsolute = true;
        if (d.savedPen != -1) {
            d.penReq = d.savedPen;
            if (d.penReq != d.penCur) d.attrChanged = true;
        }
        return;
    }
    if (f == 0 || d.colourMode == 2) return;
    d.savedPen = -1;
    if (f == 1) {
        if (d.colourMode == 0 && d.penReq > 0) {
            d.fillMode = 10;
            d.fillLevel = d.greyLevel[at(std::clamp(d.greyIndex, 0, 255))];
        } else {
            d.fillMode = 1;
            d.fillLevel = 0;
        }
    } else if (f == 2 || (f >= 11 && f <= 127) || f < 0) {
        d.fillMode = 0;
        return;
    } else if (f >= 3 && f <= 10) {
        d.fillMode = 11;
        d.fillLevel = f - 2;
    } else {
        if (f - 127 > d.shadeCodes) {
            d.fillMode = 0;
            return;
        }
        const std::int32_t k = f - 128;
        d.fillMode = 10;
        d.fillLevel = kShading[at(k % 7)];
        d.savedPen = d.penReq;
        d.penReq = k / 7 + 1;
        if (d.penReq != d.penCur) d.attrChanged = true;
    }
    if (d.lineTypeReq != 1) {
        d.lineTypeReq = 1;
        d.attrChanged = true;
    }
    if (d.attrChanged) HG2FLS();
    hg2_close_pe();
    const std::int32_t code = d.fillMode * 100 + d.fillLevel;
    if (code != d.fillCodeCur) {
        d.fillCodeCur = code;
        out.text("FT");
        out.integer(d.fillMode);
        if (d.fillMode == 10 || d.fillMode == 11) {
            out.text(",");
            out.integer(d.fillLevel);
        }
    }
}

void hg2_raster_pattern() {
    Hg2DriverState& d = hg2_state();
    const ZelgPackageState& s = graphics::zelg_state();
    auto& out = d.out;
    if (d.colourMode == 2) return;
    const std::int32_t c = s.orderData(1) % 256;
    if (c > 10 || c < 3) return;
    hg2_close_pe();
    if (!d.rasterOpen) {
        out.text("RF");
        out.integer(c - 2);
        out.text(",");
        out.integer(std::min(s.orderData(2), kRasterCells));
        out.text(",");
        out.integer(std::min(s.orderData(3), kRasterCells));
    }
    for (std::int32_t i = 4; i <= s.orderLength - 1 && i <= kZelgOrderDataWords; ++i) {
        const std::int32_t v = s.orderData(i);
        out.text(",");
        out.integer(v > d.penCount ? 1 : v);
    }
    if (s.orderData(1) / 256 != 0) {
        d.rasterOpen = true;
    } else {
        out.text(";");
        d.rasterOpen = false;
    }
}
