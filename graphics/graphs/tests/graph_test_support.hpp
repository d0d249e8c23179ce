// graphics/graphs/tests/graph_test_support.hpp
//
// Test support of the graph module: a fixture that starts every test with the
// package and the graph module in their state before the first call, the recording
// device (type 90, its own colour table) open with picture 1, and a decoder that
// turns the orders the device was sent into what they draw in page coordinates:
// polylines (a move and the draws after it, with the pen and the colour), markers,
// filled polygons (between the area brackets, with their fill code) and texts (with
// their start, direction and characters). Checks compare this geometry, never order
// bytes. It also runs the independent Python checks on exported data.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/graphs/graph_module.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/tests/drawing_test_support.hpp"

namespace graph_test {

struct Pt {
    float x = 0, y = 0;
};

struct Polyline {
    std::vector<Pt> points;
    std::int32_t pen = 1;
    std::int32_t colour = 1;
};

struct Polygon {
    std::vector<Pt> points;
    std::int32_t code = 0;
    std::int32_t colour = 1;
};

struct Text {
    Pt start;
    Pt end;  // end of its baseline
    std::string characters;
    std::int32_t colour = 1;
};

struct Marker {
    Pt at;
    std::int32_t symbol = 0;
};

// What the recorded orders draw.
struct Picture {
    std::vector<Polyline> lines;
    std::vector<Polygon> polygons;
    std::vector<Text> texts;
    std::vector<Marker> markers;
    Pt current;  // the device's current point at the end

    // Every drawn segment (pairs of points) of the polylines.
    std::vector<std::array<Pt, 2>> segments() const {
        std::vector<std::array<Pt, 2>> out;
        for (const Polyline& l : lines)
            for (std::size_t i = 1; i < l.points.size(); ++i) out.push_back({l.points[i - 1], l.points[i]});
        return out;
    }
    std::string all_text() const {
        std::string out;
        for (const Text& t : texts) {
            if (!out.empty()) out.push_back('|');
            out += t.characters;
        }
        return out;
    }
};

inline Picture decode(const std::vector<graphics_test::DriverCall>& calls) {
    Picture p;
    Pt cur;
    std::int32_t pen = 1, colour = 1;
    bool in_polygon = false;
    bool line_open = false;
    Pt text_start;
    for (const graphics_test::DriverCall& c : calls) {
        if (c.kind != 2) continue;
        const std::int32_t w = c.orderWord;
        const std::int32_t group = w & 15, sub = (w >> 4) & 15;
        auto real = [&](std::int32_t i) { return std::bit_cast<float>(c.orderData[static_cast<std::size_t>(i)]); };
        if (group == 5) {
            const Pt q{real(1), real(2)};
            if (sub == 1) {
                cur = q;
                line_open = false;
                if (in_polygon) p.polygons.back().points.push_back(q);
            } else if (sub == 3) {
                if (in_polygon) {
                    p.polygons.back().points.push_back(q);
                } else {
                    if (!line_open || p.lines.back().pen != pen || p.lines.back().colour != colour) {
                        p.lines.push_back({{cur}, pen, colour});
                        line_open = true;
                    }
                    p.lines.back().points.push_back(q);
                }
                cur = q;
            } else if (sub == 9) {
                text_start = cur;
            } else if (sub == 5) {
                cur = q;
                line_open = false;
                p.texts.push_back({text_start, q, "", colour});
            }
        } else if (group == 7) {
            const std::int32_t n = w >> 8;
            std::string chars;
            for (std::int32_t i = 0; i < n; ++i) {
                const std::int32_t word = c.orderData[static_cast<std::size_t>(i / 2 + 1)];
                chars.push_back(static_cast<char>((i % 2 == 0 ? word >> 8 : word) & 255));
            }
            if (!p.texts.empty()) p.texts.back().characters += chars;
        } else if (group == 8 && sub == 1) {
            pen = w >> 8;
            line_open = false;
        } else if (group == 8 && sub == 11) {
            const std::int32_t code = w >> 8;
            in_polygon = code != 0;
            if (in_polygon) p.polygons.push_back({{}, code, colour});
            line_open = false;
        } else if (group == 8 && sub == 0) {
            p.markers.push_back({cur, w >> 8});
        } else if (group == 11 && sub == 0) {
            colour = c.orderData[1];
            line_open = false;
        }
    }
    p.current = cur;
    return p;
}

inline float distance(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Distance of the point from the segment a-b.
inline float segment_distance(Pt p, Pt a, Pt b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float l2 = dx * dx + dy * dy;
    float t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0.0f;
    t = std::fmax(0.0f, std::fmin(1.0f, t));
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The interpreter with the Debian packages of the independent checks.
inline std::string python() {
    return std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
}

// Runs a check script of this folder on the file; returns its output, and its exit
// status in status.
inline std::string run_check(const std::string& script, const std::string& data, int& status) {
    const std::string command =
        python() + " -B " + std::string(TARVIK_SOURCE_DIR) + "/graphics/graphs/tests/" + script + " " + data + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    if (pipe == nullptr) {
        status = -1;
        return out;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) out += buffer;
    status = ::pclose(pipe);
    return out;
}

inline std::string temp_file(const std::string& name) { return ::testing::TempDir() + "/tarvik_graphs_" + name; }

// The package and the graph module fresh, the recording device open with picture 1.
class GraphTest : public graphics_test::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        graphs::reset_graph_module();
        open_picture(1);
        TXFONT(0);  // texts as device texts, which the decoder reads as such
    }
    void TearDown() override {
        graphs::reset_graph_module();
        DrawingTest::TearDown();
    }
    Picture picture() const { return decode(graphics_test::recording_driver().calls); }
    void forget() { graphics_test::recording_driver().calls.clear(); }

    // A plain graph: page 0.15..0.85 in both kinds, x 0..10 step 2, y 0..1 step 0.2.
    void plain_axes(float x0 = 0, float x1 = 10, float xs = 2, float y0 = 0, float y1 = 1, float ys = 0.2f) {
        DEFPAG(0.15f, 0.85f, 1);
        DEFPAG(0.15f, 0.85f, 2);
        DEFAX(x0, x1, xs, 1);
        DEFAX(y0, y1, ys, 2);
        forget();
    }
};

}  // namespace graph_test
