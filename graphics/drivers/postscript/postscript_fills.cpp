// graphics/drivers/postscript/postscript_fills.cpp
//
// The PostScript driver's area fills (solid, the 26 standard 8 x 8 patterns in 28
// colour pairs, five user cell patterns), its image blocks of cell rows and its single
// pixel rows. A fill polygon is collected whole while the fill is open and painted once
// at its end: as one path written in pieces of at most 99 steps that rlineto joins, so
// no piece is painted on its own. Cells travel as run-length-encoded hexadecimal
// strings that the prolog's UnP decodes.
#include <algorithm>
#include <cmath>
#include <span>

#include "graphics/drivers/postscript/postscript_state.hpp"

namespace {

constexpr std::size_t kPieceSteps = 99;
constexpr std::int32_t kMaxRun = 127;
constexpr std::int32_t kBlockBytes = 10000;

std::size_t at(std::int32_t i) { return static_cast<std::size_t>(i); }

std::int32_t cell_index(std::int32_t index) { return (index > 255 || index < 0) ? 1 : index; }

void count_byte(PsDriverState& d, std::int32_t byte) {
    ps_hex_byte(byte);
    ++d.psImageBytes;
}

// The run-length hexadecimal form of the cells (colour indices), one call's runs.
void encode_cells(std::span<const std::int32_t> cells) {
    PsDriverState& d = ps_state();
    if (!d.psColourMode) {
        std::int32_t previous = -1, run = 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const std::int32_t value = d.psRed[at(cell_index(cells[i]))] / 200;
            if (i > 0 && value == previous) {
                if (++run == kMaxRun) {
                    count_byte(d, 128 + run);
                    run = 0;
                }
            } else {
                if (run > 0) count_byte(d, 128 + run);
                run = 0;
                count_byte(d, value);
                previous = value;
            }
            ps_break_after(70);
        }
        if (run > 0) count_byte(d, 128 + run);
        return;
    }
    const std::array<const std::array<std::int32_t, 256>*, 3> channels = {&d.psRed, &d.psGreen, &d.psBlue};
    std::array<std::int32_t, 3> pending{0, 0, 0};
    std::array<std::int32_t, 3> last{-1, -1, -1};
    auto channel_value = [&](std::size_t cell, std::size_t c) {
        return (*channels[c])[at(cell_index(cells[cell]))] / 2;
    };
    for (std::size_t i = 0; i < cells.size(); ++i) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (pending[c] > 0) {
                --pending[c];
                continue;
            }
            const std::int32_t value = channel_value(i, c);
            if (value == last[c]) {
                std::int32_t run = 1;
                while (run < kMaxRun && i + static_cast<std::size_t>(run) < cells.size() &&
                       channel_value(i + static_cast<std::size_t>(run), c) == value)
                    ++run;
                count_byte(d, 128 + run);
                pending[c] = run - 1;
            } else {
                count_byte(d, value);
                last[c] = value;
            }
        }
        ps_break_after(70);
    }
}

void write_user_pattern(PsDriverState& d, std::int32_t k) {
    const std::int32_t cells = d.psPatternWidth[at(k)] * d.psPatternHeight[at(k)];
    PSWINT(k - 1);
    ps_text("<");
    encode_cells(std::span<const std::int32_t>(d.psPatternCells[at(k)].data(), at(cells)));
    ps_text("> ");
    PSWINT(cells);
    ps_text("UdP^");
}

// Writes the collected polygon as one path: every piece but the last leaves the path
// open (flag 0); the last closes and fills it when fill is set.
void write_polygon(PsDriverState& d, bool fill) {
    const std::size_t n = d.psPointX.size();
    std::size_t first = 0;
    std::int32_t mode = 10;
    while (first + 1 < n) {
        const std::size_t last = std::min(n - 1, first + kPieceSteps);
        ps_write_piece(first, last, (fill && last == n - 1) ? 1 : 0, mode);
        mode = 11;
        first = last;
    }
    d.psPointX.clear();
    d.psPointY.clear();
    d.psPathMode = -1;
    d.psPathTotal = 0;
}

// The fill box kept within the paper (ink beyond it is never seen), in drawing units:
// the drawing's origin lies a margin inside the paper's lower left corner (portrait)
// or its lower right corner, turned (landscape), so the drawing's x runs along the
// paper's width, or its height when turned.
void clamp_to_paper(const PsDriverState& d, PsBox& b) {
    const double margin_x = (d.psLandscape ? d.psMarginY : d.psMarginX) / 0.24;
    const double margin_y = (d.psLandscape ? d.psMarginX : d.psMarginY) / 0.24;
    const double paper_x = (d.psLandscape ? d.psPaperAlong : d.psPaperAcross) / 0.24;
    const double paper_y = (d.psLandscape ? d.psPaperAcross : d.psPaperAlong) / 0.24;
    b.xmin = std::clamp(b.xmin, -margin_x, paper_x - margin_x);
    b.xmax = std::clamp(b.xmax, -margin_x, paper_x - margin_x);
    b.ymin = std::clamp(b.ymin, -margin_y, paper_y - margin_y);
    b.ymax = std::clamp(b.ymax, -margin_y, paper_y - margin_y);
}

// The three pattern indices of a standard colour pattern i (red, green, blue).
std::array<std::int32_t, 3> colour_pattern(std::int32_t i) {
    // The eight colours white, black, red, green, blue, cyan, magenta, yellow as
    // whether they have the red, green and blue channel.
    static constexpr std::array<std::array<bool, 3>, 8> kHas = {{{true, true, true}, {false, false, false},
                                                                 {true, false, false}, {false, true, false},
                                                                 {false, false, true}, {false, true, true},
                                                                 {true, false, true}, {true, true, false}}};
    const std::int32_t p = i % 24, q = i / 24;
    std::int32_t j = 1;
    while ((j + 1) * j / 2 <= q) ++j;
    const std::int32_t k = q - j * (j - 1) / 2;
    std::array<std::int32_t, 3> out{};
    for (std::size_t c = 0; c < 3; ++c) {
        const bool ones = kHas[at(k)][c], zeros = kHas[at(std::min(j, 7))][c];
        if (ones && zeros) out[c] = 25;
        else if (ones) out[c] = p;
        else if (zeros) out[c] = p < 12 ? p + 12 : p - 12;
        else out[c] = 24;
    }
    return out;
}

}  // namespace

void ps_fill_order(std::int32_t value) {
    PsDriverState& d = ps_state();
    if (d.psFillStyle != 0) {
        if (d.psPointX.size() > 2) PSFILL();
        d.psPointX.clear();
        d.psPointY.clear();
        d.psPathMode = -1;
        d.psContinuity = 2;
        d.psFillStyle = 0;
        d.segmentKnown = false;
        return;
    }
    std::int32_t style = 0;
    if (value == 1 || (value >= 3 && value <= 7)) {
        style = value;
    } else if (value >= 128) {
        const std::int32_t extended = value + 128 * d.psFillExtension;
        if (extended - 127 <= d.psPatternLimit) style = extended;
    }
    if (style == 0) return;
    ps_close_pending();
    d.psPointX.clear();
    d.psPointY.clear();
    d.psPathMode = 10;
    if (style >= 3 && style <= 7) {
        const std::int32_t k = style - 2;
        if (!d.psUserPatternDefined[at(k)] && d.psPatternWidth[at(k)] > 0) {
            write_user_pattern(d, k);
            d.psUserPatternDefined[at(k)] = true;
        }
    }
    d.psFillStyle = style;
    d.psFillBox = PsBox{};
}

void PSFILL() {
    PsDriverState& d = ps_state();
    const std::int32_t style = d.psFillStyle;
    const bool user = style >= 3 && style <= 7;
    // A user pattern with no cells is painted solid (it has no cell size).
    if (style == 1 || (user && d.psPatternWidth[at(style - 2)] <= 0) || d.psFillBox.empty) {
        write_polygon(d, true);
        return;
    }
    const double dot = d.psDotSize;
    double c = 8.0 * dot, b = 8.0 * dot;
    if (user) {
        c = d.psPatternWidth[at(style - 2)] * dot;
        b = d.psPatternHeight[at(style - 2)] * dot;
    }
    write_polygon(d, false);
    PsBox box = d.psFillBox;
    clamp_to_paper(d, box);
    const double x0 = std::floor(box.xmin / c) * c;
    const std::int64_t count = static_cast<std::int64_t>((box.xmax + 1.0 - x0) / c) + 1;
    double y0 = 0.0;
    std::int64_t ny = 0;
    if (user) {
        y0 = (std::floor(box.ymax / b) + 1.0) * b;
        ny = static_cast<std::int64_t>((y0 - box.ymin) / dot) + 1;
    } else {
        y0 = std::floor(box.ymin / b) * b;
        ny = static_cast<std::int64_t>((1.0 + box.ymax - y0) / dot) + 1;
    }
    ps_text("ClP ");
    PSWINT(count);
    PSWREA(x0, 1);
    PSWREA(y0, 1);
    if (user) {
        PSWINT(style - 3);
        PSWINT(d.psPatternWidth[at(style - 2)]);
    } else if (d.psColourMode) {
        for (std::int32_t index : colour_pattern(style - 128)) PSWINT(index);
    } else {
        PSWINT(style - 128);
    }
    PSWINT(ny);
    ps_text(user ? "Fudf^" : "Fpdf^");
}

void ps_pattern_cells() {
    PsDriverState& d = ps_state();
    const ZelgPackageState& s = graphics::zelg_state();
    const std::int32_t p = s.orderData(1) & 255;
    const std::int32_t more = s.orderData(1) / 256;
    if (p < 3 || p > 7) return;
    const std::int32_t k = p - 2;
    if (!d.patternOpen[at(k)]) {
        const std::int32_t width = std::clamp(s.orderData(2), 0, kPsPatternCells);
        d.psPatternWidth[at(k)] = width;
        d.psPatternHeight[at(k)] = width > 0 ? std::clamp(s.orderData(3), 0, kPsPatternCells / width) : 0;
        d.psUserPatternDefined[at(k)] = false;
        d.patternCellCount[at(k)] = 0;
        d.psPatternCells[at(k)].fill(0);
    }
    for (std::int32_t i = 4; i <= s.orderLength - 1 && i <= kZelgOrderDataWords; ++i) {
        if (d.patternCellCount[at(k)] >= kPsPatternCells) break;
        d.psPatternCells[at(k)][at(d.patternCellCount[at(k)]++)] = cell_index(s.orderData(i));
    }
    d.patternOpen[at(k)] = more != 0;
}

void ps_image_start() {
    PsDriverState& d = ps_state();
    const ZelgPackageState& s = graphics::zelg_state();
    ps_close_pending();
    if (d.psImageOpen) ps_image_end();
    const double dot = d.psDotSize;
    const std::int32_t x = s.orderData(1), y = s.orderData(2), columns = s.orderData(3), rows = s.orderData(4);
    const std::int32_t cw = s.orderData(5), ch = s.orderData(6);
    const std::int64_t x0 = static_cast<std::int64_t>(std::trunc(x * dot + 0.5));
    const double yb = y * dot;
    const double dy = ch * dot;
    const double ytop = rows * dy + yb;
    const std::int64_t y1 = static_cast<std::int64_t>(std::trunc(0.5 - dy + ytop));
    const double width = static_cast<double>(cw) * columns * dot;
    PSWREA(width, 3);
    PSWREA(dy, 3);
    PSWINT(x0);
    PSWINT(y1);
    PSWINT(columns);
    ps_text("PhS^");
    d.psImageOpen = true;
    d.psImageColumns = columns;
    d.psImageCells = 0;
    d.psBox.widen(static_cast<double>(x0), yb);
    d.psBox.widen(static_cast<double>(x0) + width, ytop);
}

void ps_image_end() {
    PsDriverState& d = ps_state();
    if (!d.psImageOpen) return;
    if (d.psImageCells > 0) {
        ps_text("> PhP^");
        d.psImageCells = 0;
    }
    ps_text("PxE^");
    d.psImageOpen = false;
    d.psContinuity = 2;
}

void PSROWS(std::int32_t x, std::int32_t y, std::int32_t first, std::int32_t n) {
    PsDriverState& d = ps_state();
    const ZelgPackageState& s = graphics::zelg_state();
    n = std::clamp(n, 0, kZelgOrderDataWords - first + 1);
    const std::span<const std::int32_t> cells(s.orderBuffer.data() + first, at(n));
    if (d.psImageOpen) {
        if (d.psImageCells == 0) ps_text("<");
        encode_cells(cells);
        d.psImageCells += n;
        if (d.psImageCells >= d.psImageColumns) {
            ps_text("> PhP^");
            d.psImageCells = 0;
        }
        return;
    }
    if (x < 0) return;  // cells of no row
    const double dot = d.psDotSize;
    if (!d.psImagePending) {
        if (d.psPointX.size() >= 2) {
            PSPATH(1);
        } else if (d.psStrokePending) {
            ps_text("ZgE^");
            d.psStrokePending = false;
        }
        ps_text("PsS^");
        d.psImagePending = true;
        d.psImageBytes = 0;
    } else if (d.psImageBytes > kBlockBytes) {
        ps_text("PxE PsS^");
        d.psImageBytes = 0;
    }
    PSWREA(x * dot, 1);
    PSWREA(y * dot, 1);
    ps_text("<");
    encode_cells(cells);
    ps_text("> ");
    PSWINT(n);
    ps_text("PxW^");
    d.psBox.widen(x * dot, y * dot);
    d.psBox.widen((x + n) * dot, (y + 1) * dot);
    d.psContinuity = 2;
}
