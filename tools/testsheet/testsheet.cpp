// tools/testsheet/testsheet.cpp
//
// Draws one page of every primitive of the graphics package on any device, for
// looking at a driver's output and for the rendering checks of the drivers: line
// types, widths and colours, clipping, markers, texts in device and stroke
// characters (all seven proportional styles), alignment and rotation, outline,
// hatched and patterned areas (device or software fill) and a clipped area. With
// --glyphs it draws the glyph review sheet instead: every code of the fixed-pitch
// characters and of the seven proportional styles, sixteen codes a row.
//
// Usage: testsheet --device N --output FILE [--glyphs] [--options A,B,...]
// The neutral plot file (type 13) is written on a record unit; every other plot
// device gets its file from PLTFIL and the handle as its first option, followed by the
// initialisation options of --options (2, 3, ...). The exit status is 0 only when the
// page was drawn and the file closed without a failure.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/colour_table.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/kernel/transformations.hpp"
#include "platform/stop/program_stop.hpp"
#include "tools/plot_session.hpp"

namespace {


void move(float x, float y) { PNTC2(x, y, 0); }
void draw(float x, float y, std::int32_t pen = 1) { PNTC2(x, y, pen); }

// Text at (x, y) with cell width w and line height h; "*" is the control character.
void text(float x, float y, const std::string& t, float w = 1.2f, float h = 2.4f) {
    TXPAIR(w, h);
    move(x, y);
    TXTOUT(t, static_cast<std::int32_t>(t.size()));
}

// A text of the codes first..last (the control character doubled).
std::string codes(int first, int last) {
    std::string out;
    for (int c = first; c <= last; ++c) {
        out.push_back(static_cast<char>(c));
        if (c == '*') out.push_back('*');
    }
    return out;
}

void polygon(const std::vector<float>& x, const std::vector<float>& y, std::int32_t style) {
    PLYTBR(x, y, static_cast<std::int32_t>(x.size()), style);
}

void square(float x, float y, float size, std::int32_t style) {
    polygon({x, x + size, x + size, x}, {y, y, y + size, y + size}, style);
}

void primitive_sheet(std::int32_t device) {
    text(4, 95, "TARVIK TEST SHEET  DEVICE " + std::to_string(device), 1.6f, 3.2f);

    // Line types 1..5 and 0, and line widths.
    for (int t = 0; t <= 5; ++t) {
        const float y = 88.0f - 2.5f * static_cast<float>(t);
        text(4, y - 0.6f, "LT" + std::to_string(t), 0.8f, 1.6f);
        move(10, y);
        draw(45, y, t == 0 ? 1 : t);
    }
    PNTC2(45, 75, 0);
    const float widths[] = {0.5f, 1.0f, 2.0f, 4.0f};
    for (int i = 0; i < 4; ++i) {
        LWIDTH(widths[i]);
        move(50, 88.0f - 2.5f * static_cast<float>(i));
        draw(70, 88.0f - 2.5f * static_cast<float>(i));
    }
    LWIDTH(1.0f);

    // Colours 1..7.
    for (int c = 1; c <= 7; ++c) {
        COLSEL(c);
        move(74, 89.0f - 2.0f * static_cast<float>(c));
        draw(96, 89.0f - 2.0f * static_cast<float>(c));
    }
    COLSEL(1);

    // Markers 0..9 with their numbers.
    CHSIZE(0.012f);
    for (int m = 0; m <= 9; ++m) {
        const float x = 6.0f + 5.0f * static_cast<float>(m);
        move(x, 71);
        MRKDRW(m);
        text(x - 0.5f, 67.5f, std::to_string(m), 0.8f, 1.6f);
    }

    // Clipping: a star that leaves the window on the right is cut at its edge.
    CLICTL(1);
    move(88, 66);
    for (int k = 1; k <= 5; ++k) {
        const double a = 3.14159265358979 / 2.0 + k * 4.0 * 3.14159265358979 / 5.0;
        draw(static_cast<float>(88.0 + 16.0 * std::cos(a)), static_cast<float>(66.0 + 16.0 * std::sin(a)));
    }
    CLICTL(0);

    // Texts: device characters, fixed-pitch strokes, rotation, alignment, control
    // sequences.
    TXFONT(0);
    text(4, 61, "DEVICE CHARACTERS 0123456789");
    TXFONT(1);
    text(4, 57, "FIXED PITCH ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789");
    text(4, 54, "*Llower case *Uand *Lmixed *UText: ()[]{}<>=+-**/.,;:!?");
    text(4, 51, "LATIN-1 \xc4\xd6\xdc\xe4\xf6\xfc\xdf \xc5\xe5\xc6\xe6\xd8\xf8 \xe9\xe8\xea\xe7\xf1 \xa9\xae\xb0\xb1");
    CHROTD(30.0f);
    text(70, 40, "ROTATED 30");
    CHROTD(0.0f);
    move(80, 54);
    MRKDRW(3);
    TXTVEC(0.5f, 0.5f);
    text(80, 54, "CENTRED");
    TXTVEC(0.0f, 0.0f);
    text(60, 48, "TWO*NLINES");

    // The seven proportional styles.
    for (int s = 1; s <= 7; ++s) {
        TXATRB(s);
        const float y = 46.0f - 3.2f * static_cast<float>(s);
        std::string sample = "Style " + std::to_string(s) + ": ABCabc 123 ";
        if (s == 6) sample += "\x80\x81\x82\x83 \xa0\xa1\xa2\xa3 \xe0\xef\xf0\xf1";
        else if (s <= 4) sample += "\xc4\xd6\xe5\xe6\xdf";
        else sample += codes('a', 'j');
        text(4, y, sample, 1.3f, 3.0f);
    }
    TXATRB(0);

    // Areas: outline styles 1 and 2, hatch styles 3..10, a concave outline hatched,
    // a comb, and a square cut at the window's lower edge with clipping on.
    square(4, 14, 6, 1);
    square(12, 14, 6, 2);
    for (int s = 3; s <= 10; ++s) square(20.0f + 7.0f * static_cast<float>(s - 3), 14, 6, s);
    polygon({4, 20, 20, 12, 4}, {2, 2, 12, 6, 12}, 5);
    std::vector<float> cx, cy;
    for (int t = 0; t < 10; ++t) {
        cx.push_back(24.0f + 3.0f * static_cast<float>(t));
        cy.push_back(2);
        cx.push_back(25.5f + 3.0f * static_cast<float>(t));
        cy.push_back(11);
    }
    cx.push_back(54);
    cy.push_back(2);
    cx.push_back(54);
    cy.push_back(1);
    cx.push_back(24);
    cy.push_back(1);
    polygon(cx, cy, 6);
    CLICTL(1);
    polygon({70, 90, 90, 70}, {-6, -6, 10, 10}, 8);
    CLICTL(0);
    square(60, 2, 6, 11);
}

void glyph_sheet() {
    TXFONT(1);
    float y = 96.0f;
    auto rows = [&](int style, int first, int last, const char* label) {
        TXATRB(style);
        text(1, y, label, 0.8f, 1.6f);
        y -= 2.2f;
        for (int c = first; c <= last; c += 16) {
            TXATRB(0);
            text(1, y, std::to_string(c), 0.7f, 1.4f);
            TXATRB(style);
            text(6, y, codes(c, std::min(c + 15, last)), 5.0f, 5.0f);
            y -= 4.2f;
        }
    };
    rows(0, 32, 127, "FIXED PITCH");
    rows(0, 160, 255, "FIXED PITCH LATIN-1");
    TXATRB(0);
    (void)y;
}

void glyph_sheet_styles(int first_style, int last_style) {
    TXFONT(1);
    float y = 97.0f;
    for (int s = first_style; s <= last_style; ++s) {
        TXATRB(0);
        text(1, y, "STYLE " + std::to_string(s), 0.8f, 1.6f);
        y -= 3.0f;
        std::vector<std::pair<int, int>> ranges = {{32, 127}};
        if (s <= 4) ranges.push_back({160, 255});
        if (s == 6) ranges = {{32, 127}, {128, 175}, {224, 241}};
        for (const auto& [a, b] : ranges) {
            for (int c = a; c <= b; c += 32) {
                TXATRB(0);
                text(1, y, std::to_string(c), 0.6f, 1.2f);
                TXATRB(s);
                text(6, y, codes(c, std::min(c + 31, b)), 2.9f, 3.0f);
                y -= 3.0f;
            }
        }
    }
    TXATRB(0);
}

int usage() {
    std::fprintf(stderr, "usage: testsheet --device N --output FILE [--glyphs | --styles A-B] [--options A,B,...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::int32_t device = tools::kNeutralType;
    std::string output;
    bool glyphs = false;
    int style_first = 0, style_last = 0;
    std::vector<std::int32_t> options;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--options" && i + 1 < argc) {
            if (!tools::parse_options(argv[++i], options)) return usage();
        } else if (a == "--device" && i + 1 < argc) device = std::atoi(argv[++i]);
        else if (a == "--output" && i + 1 < argc) output = argv[++i];
        else if (a == "--glyphs") glyphs = true;
        else if (a == "--styles" && i + 1 < argc && std::sscanf(argv[++i], "%d-%d", &style_first, &style_last) == 2) {}
        else return usage();
    }
    if (output.empty()) return usage();
    try {
        tools::PlotSession session;
        session.program = "testsheet";
        session.device = device;
        session.output = output;
        session.options = options;
        if (!tools::open_plot_device(session)) return 1;
        // The page is drawn in units of 0..100 scaled onto the window 0..1, so that the
        // package's hatch spacing (0.01 window units) shows as 100 lines a page.
        const std::array<float, 4> window = {0.0f, 1.0f, 0.0f, 1.0f};
        WINDW(window);
        SCAL(0.01f, 0);
        OPNPIC(1);
        if (style_first > 0) glyph_sheet_styles(style_first, style_last);
        else if (glyphs) glyph_sheet();
        else primitive_sheet(device);
        CLSPIC();
        if (!tools::close_plot_device(session)) return 1;
    } catch (const platform::ProgramStop& stop) {
        std::fprintf(stderr, "testsheet: the graphics package stopped (exit %d)\n", stop.exit_code());
        return stop.exit_code() == 0 ? 1 : stop.exit_code();
    }
    return 0;
}
