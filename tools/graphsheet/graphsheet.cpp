// tools/graphsheet/graphsheet.cpp
//
// Draws one review page of the graph module on any plot device, for looking at what
// the graph routines draw and for the rendering checks: linear and logarithmic axes
// with both label kinds, grids, titles, curves and legends (page "axes"), bars with
// their legends (page "bars"), every marker symbol (page "markers"), a pie chart
// (page "pie"), a hidden-line surface in its box (page "surface"), a labelled contour
// map (page "contour") and the maker's mark (page "mark").
//
// Usage: graphsheet --page NAME --device N --output FILE [--options A,B,...]
// The neutral plot file (type 13) is written on a record unit; every other plot
// device gets its file from PLTFIL and the handle as its first option, followed by
// the options of --options (2, 3, ...). The exit
// status is 0 only when the page was drawn and the file closed without a failure.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/graphs/graph_module.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/kernel/transformations.hpp"
#include "platform/stop/program_stop.hpp"
#include "tools/plot_session.hpp"

namespace {


void text_at(float x, float y, const std::string& t) {
    PNTC2(x, y, 0);
    TXTOUT(t, static_cast<std::int32_t>(t.size()));
}

void title(const std::string& t) {
    TXPAIR(0.016f, 0.032f);
    text_at(0.05f, 0.95f, t);
    TXPAIR(0.0125f, 0.025f);
}

// Linear x axis with automatic labels, logarithmic y axis with decade labels, both
// with grids and titles, two curves with markers and their legend.
void axes_page() {
    title("GRAPH AXES, LABELS, GRIDS, CURVES");
    DEFPAG(0.15f, 0.80f, 1);
    DEFPAG(0.15f, 0.80f, 2);
    std::vector<float> x(41), y1(41), y2(41);
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = 0.25f * static_cast<float>(i);
        y1[i] = std::log10(2.0f + 50.0f * std::exp(-0.3f * x[i]));
        y2[i] = std::log10(1.5f + 0.8f * x[i] * x[i]);
    }
    DEFAXA(x, 41, 1);
    std::vector<float> all(y1);
    all.insert(all.end(), y2.begin(), y2.end());
    DEFAXX(all, 82, 2);
    AXIS(1, 1);
    AXALAB();
    AXGRD(1, 1);
    AXTIT("PERIOD (S)", 10);
    CHROTD(-90.0f);
    AXIS(1, 2);
    AXXLAB();
    CHROTD(0.0f);
    AXGGRD(9, 1);
    AXTIT("RESPONSE", 8);
    PLOTAB(x, y1, 41, 1);
    std::vector<float> xm, ym;
    for (std::size_t i = 0; i < x.size(); i += 4) {
        xm.push_back(x[i]);
        ym.push_back(y2[i]);
    }
    PLOTAB(x, y2, 41, 2);
    PLOMAR(xm, ym, static_cast<std::int32_t>(xm.size()), 3);
    PNTC2(0.55f, 0.76f, 0);
    TABLEG(1, -1, "DECAYING", 8);
    TABLEG(2, 3, "GROWING", 7);
}

void bars_page() {
    title("BARS AND BAR LEGENDS");
    DEFPAG(0.15f, 0.85f, 1);
    DEFPAG(0.15f, 0.85f, 2);
    DEFAX(0, 10, 1, 1);
    DEFAX(-1, 4, 1, 2);
    AXIS(1, 1);
    AXLAB(1, 2, 0);
    AXIS(1, 2);
    CHROTD(-90.0f);
    AXLAB(1, 2, 0);
    CHROTD(0.0f);
    const std::array<float, 3> p1 = {1, 4, 7}, b = {0, 0, 0}, v1 = {3, 2.2f, -0.6f};
    const std::array<float, 3> p2 = {2, 5, 8}, v2 = {1.5f, 3.5f, 2};
    const std::array<float, 3> p3 = {3, 6, 9}, v3 = {2.5f, 1, 3};
    PLOBAR(p1, b, v1, 3, 0.8f, 1);
    HACBAR(p2, b, v2, 3, 0.8f, 45.0f, 1);
    FILBAR(p3, b, v3, 3, 0.8f, 1, 1);
    PNTC2(0.2f, 0.78f, 0);
    BARLEG(0.0f, -1.0f, "OUTLINED", 8);
    BARLEG(0.0f, 45.0f, "HATCHED", 7);
    FILLEG(0.0f, 1, "FILLED", 6);
}

void markers_page() {
    title("MARKERS 0-89, 100-107, 140-149, 195");
    DEFPAG(0.05f, 0.95f, 1);
    DEFPAG(0.05f, 0.85f, 2);
    DEFAX(0, 10, 1, 1);
    DEFAX(0, 11, 1, 2);
    CHSIZE(0.025f);
    std::vector<std::int32_t> markers;
    for (int m = 0; m < 90; ++m) markers.push_back(m);
    for (int m = 100; m < 108; ++m) markers.push_back(m);
    for (int m = 140; m < 150; ++m) markers.push_back(m);
    markers.push_back(195);
    TXPAIR(0.008f, 0.016f);
    for (std::size_t k = 0; k < markers.size(); ++k) {
        const std::array<float, 1> x = {static_cast<float>(k % 10) + 0.5f};
        const std::array<float, 1> y = {10.5f - static_cast<float>(k / 10)};
        PLOMAR(x, y, 1, markers[k]);
        float px = 0, py = 0;
        PLOPAG(x[0], y[0], px, py);
        text_at(px + 0.02f, py - 0.02f, std::to_string(markers[k]));
    }
}

void pie_page() {
    title("PIE CHART");
    const std::array<float, 5> values = {35, 20, 15, 25, 5};
    DEFPIE(0.5f, 0.45f, 0.25f);
    PIEDEF(values, 5);
    PIESET("DEFAULT", {}, {}, 7);
    PIESET("SUM", std::array<std::int32_t, 1>{1}, {}, 3);
    const char* labels[] = {"STEEL", "WELDS", "PAINT", "LABOUR", "OTHER"};
    for (std::int32_t s = 1; s <= 5; ++s) {
        const std::array<std::int32_t, 1> explode = {s == 2 ? 1 : 0};
        const std::array<float, 1> distance = {0.04f};
        PIESET("EXPLODE", explode, distance, 7);
        if (s % 2 == 1) {
            HACREP(s == 3 ? 2 : 1, 0.3f, s == 5 ? 1 : 0, 0.0f);
            HACSEG(s, labels[s - 1], 30.0f + 15.0f * static_cast<float>(s - 1), 6);
        } else {
            FILSEG(s, labels[s - 1], 1, 6);
        }
    }
}

// A smooth surface of two peaks over -2..2 in both directions, n x n nodes.
std::vector<float> two_peaks(std::int32_t n) {
    std::vector<float> m(static_cast<std::size_t>(n * n));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float x = static_cast<float>(i) / static_cast<float>(n - 1) * 4 - 2;
            const float y = static_cast<float>(j) / static_cast<float>(n - 1) * 4 - 2;
            m[static_cast<std::size_t>(i + n * j)] =
                std::exp(-((x - 0.6f) * (x - 0.6f) + y * y)) +
                0.7f * std::exp(-((x + 0.8f) * (x + 0.8f) + (y - 0.7f) * (y - 0.7f)) / 0.5f);
        }
    return m;
}

void surface_page() {
    title("SURFACE WITH HIDDEN LINES");
    const std::int32_t n = 41;
    const std::vector<float> m = two_peaks(n);
    for (int k = 1; k <= 3; ++k) DEFPAG(0.12f, 0.88f, k);
    DEFAX(-2, 2, 1, 1);
    DEFAX(-2, 2, 1, 2);
    DEFAX(0, 1.2f, 0.4f, 3);
    VUSCA(1.0f, 2);
    VUSCA(0.5f * 4.0f / 1.2f, 3);
    VUAND(50, 40, 1.0f / (5.0f * std::sqrt(16.0f + 16.0f + 1.44f)));
    std::vector<std::int32_t> work(static_cast<std::size_t>(n * n + 100));
    AXIS3(1);
    AXLAB(1, 2, 0);
    AXIS3(2);
    AXLAB(1, 2, 0);
    AXIS3(3);
    AXLAB(2, 3, 1);
    PLOMA3(m, n, n, -2, 2, -2, 2, work, static_cast<std::int32_t>(work.size()));
    M3GRID(32, 1, 1, 1, 1, 1, m, n, work);
}

void contour_page() {
    title("CONTOUR MAP");
    const std::int32_t n = 60;
    const std::vector<float> m = two_peaks(n);
    DEFPAG(0.15f, 0.85f, 1);
    DEFPAG(0.15f, 0.85f, 2);
    DEFAX(-2, 2, 1, 1);
    DEFAX(-2, 2, 1, 2);
    AXIS(1, 1);
    AXLAB(1, 2, 0);
    AXIS(1, 2);
    CHROTD(-90.0f);
    AXLAB(1, 2, 0);
    CHROTD(0.0f);
    PLOREC(0.15f, 0.85f, 0.15f, 0.85f, 1);
    std::vector<std::int32_t> work(50000);
    PLOCON(m, n, n, 0.1f, 1.0f, 0.1f, 1, work, static_cast<std::int32_t>(work.size()));
}

void mark_page() {
    title("MAKER'S MARK");
    KTMCOL(20, 21);
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    ZRVSIZ("C", 0.5f, 0.47f, "H", 0.8f, x1, x2, y1, y2);
    CLSPIC();
    KTMDRW(x1, x2, y1, y2, 20, 21, 0);
    OPNPIC(1);
}

int usage() {
    std::fprintf(stderr, "usage: graphsheet --page axes|bars|markers|pie|surface|contour|mark --device N --output FILE\n"
                         "       [--options A,B,...]  initialisation options 2, 3, ... of the device\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::int32_t device = tools::kNeutralType;
    std::vector<std::int32_t> options;
    std::string output, page;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--options" && i + 1 < argc) {
            if (!tools::parse_options(argv[++i], options)) return usage();
        } else if (a == "--device" && i + 1 < argc) device = std::atoi(argv[++i]);
        else if (a == "--output" && i + 1 < argc) output = argv[++i];
        else if (a == "--page" && i + 1 < argc) page = argv[++i];
        else return usage();
    }
    void (*draw)() = page == "axes" ? axes_page : page == "bars" ? bars_page : page == "markers" ? markers_page
                   : page == "pie" ? pie_page : page == "surface" ? surface_page : page == "contour" ? contour_page
                   : page == "mark" ? mark_page : nullptr;
    if (output.empty() || draw == nullptr) return usage();
    try {
        tools::PlotSession session;
        session.program = "graphsheet";
        session.device = device;
        session.output = output;
        session.options = options;
        if (!tools::open_plot_device(session)) return 1;
        const std::array<float, 4> window = {0.0f, 1.0f, 0.0f, 1.0f};
        WINDW(window);
        OPNPIC(1);
        draw();
        CLSPIC();
        if (!tools::close_plot_device(session)) return 1;
    } catch (const platform::ProgramStop& stop) {
        std::fprintf(stderr, "graphsheet: the graphics package stopped (exit %d)\n", stop.exit_code());
        return stop.exit_code() == 0 ? 1 : stop.exit_code();
    }
    return 0;
}
