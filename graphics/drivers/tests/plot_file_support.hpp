// graphics/drivers/tests/plot_file_support.hpp
//
// Test support of the byte-stream plot drivers (PostScript, HP-GL/2, pen plotter): a
// fixture that starts with the package, the drivers and the clock fixed, opens a device
// on a plot file named through PLTFIL with the initialisation options set directly,
// sends orders through the kernel's order encoders, releases the device and reads the
// file back; and the running of the independent tools (Ghostscript, hp2xx) with their
// rasters read back as grey levels.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/drivers/driver_table.hpp"
#include "graphics/drivers/hpgl2/hpgl2_driver.hpp"
#include "graphics/drivers/penplotter/penplotter_driver.hpp"
#include "graphics/drivers/postscript/postscript_driver.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/segments.hpp"
#include "graphics/kernel/tests/graphics_test_support.hpp"
#include "graphics/kernel/transformations.hpp"
#include "graphics/plotfile/plot_files.hpp"
#include "platform/sys/system.hpp"

namespace plot_test {

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Number of non-overlapping occurrences of the piece.
inline std::size_t occurrences(const std::string& text, const std::string& piece) {
    std::size_t n = 0;
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + piece.size())) ++n;
    return n;
}

// What a command wrote and how it ended.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs a shell command line with standard output and standard error in files.
inline ToolRun run_tool(const std::string& command, const std::string& scratch) {
    const std::string out = scratch + ".out", err = scratch + ".err";
    ToolRun r;
    r.status = std::system((command + " >" + out + " 2>" + err).c_str());
    r.out = read_file(out);
    r.err = read_file(err);
    return r;
}

// A raster of grey levels (0 black .. 255 white), row 0 at the top.
struct Raster {
    int width = 0, height = 0;
    std::vector<unsigned char> grey;
    std::vector<std::array<unsigned char, 3>> rgb;
    unsigned char at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 255;
        return grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
    std::array<unsigned char, 3> colour(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return {255, 255, 255};
        return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
    // Fraction of dark pixels (grey below 200) in the square of half size h about (x, y).
    double ink(int x, int y, int h = 2) const {
        int dark = 0, total = 0;
        for (int yy = y - h; yy <= y + h; ++yy)
            for (int xx = x - h; xx <= x + h; ++xx) {
                ++total;
                dark += at(xx, yy) < 200;
            }
        return static_cast<double>(dark) / total;
    }
};

// Reads a binary PPM (P6) or PBM (P4) file.
inline Raster read_pnm(const std::string& path) {
    const std::string data = read_file(path);
    Raster r;
    std::size_t pos = 0;
    auto token = [&]() {
        while (pos < data.size()) {
            if (data[pos] == '#') {
                while (pos < data.size() && data[pos] != '\n') ++pos;
            } else if (std::isspace(static_cast<unsigned char>(data[pos]))) {
                ++pos;
            } else {
                break;
            }
        }
        std::string t;
        while (pos < data.size() && !std::isspace(static_cast<unsigned char>(data[pos]))) t.push_back(data[pos++]);
        return t;
    };
    const std::string magic = token();
    if (magic != "P6" && magic != "P4") return r;
    r.width = std::stoi(token());
    r.height = std::stoi(token());
    if (magic == "P6") (void)token();
    ++pos;  // the single white space before the samples
    const std::size_t n = static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height);
    r.grey.assign(n, 255);
    r.rgb.assign(n, {255, 255, 255});
    if (magic == "P6") {
        for (std::size_t i = 0; i < n && pos + 3 * i + 2 < data.size(); ++i) {
            const auto* p = reinterpret_cast<const unsigned char*>(data.data() + pos + 3 * i);
            r.rgb[i] = {p[0], p[1], p[2]};
            r.grey[i] = static_cast<unsigned char>((p[0] + p[1] + p[2]) / 3);
        }
    } else {
        const std::size_t stride = (static_cast<std::size_t>(r.width) + 7) / 8;
        for (int y = 0; y < r.height; ++y)
            for (int x = 0; x < r.width; ++x) {
                const std::size_t byte = pos + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) / 8;
                const bool black = byte < data.size() && ((static_cast<unsigned char>(data[byte]) >> (7 - x % 8)) & 1);
                const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(r.width) +
                                      static_cast<std::size_t>(x);
                r.grey[i] = black ? 0 : 255;
                r.rgb[i] = black ? std::array<unsigned char, 3>{0, 0, 0} : std::array<unsigned char, 3>{255, 255, 255};
            }
    }
    return r;
}

// Orders through the kernel's encoders.
inline void point(std::int32_t kind, float x, float y) {
    const std::array<float, 3> p = {x, y, 0.0f};
    G1ORDD(5, kind, std::span<const float>(p), 3);
}
inline void move(float x, float y) { point(1, x, y); }
inline void draw(float x, float y) { point(3, x, y); }
inline void pen(std::int32_t subtype, std::int32_t parameter) { G1ORD3(8, subtype, parameter); }
inline void reals(std::int32_t group, std::int32_t subtype, std::vector<float> values) {
    G1ORDD(group, subtype, std::span<const float>(values), static_cast<std::int32_t>(values.size()));
}
inline void ints(std::int32_t group, std::int32_t subtype, std::vector<std::int32_t> values) {
    G1ORDD(group, subtype, std::span<const std::int32_t>(values), static_cast<std::int32_t>(values.size()));
}
// A text order of the characters, two to a word.
inline void text(const std::string& t) {
    std::vector<std::int32_t> words((t.size() + 1) / 2, 0);
    for (std::size_t i = 0; i < t.size(); ++i)
        words[i / 2] |= (static_cast<unsigned char>(t[i]) & 255) << (i % 2 == 0 ? 8 : 0);
    ZelgPackageState& s = graphics::zelg_state();
    for (std::size_t i = 0; i < words.size(); ++i) s.orderData(static_cast<std::int32_t>(i) + 1) = words[i];
    s.orderLength = static_cast<std::int32_t>(words.size()) + 1;
    s.orderWord() = 7 + 16 * 1 + 256 * static_cast<std::int32_t>(t.size());
    G1SEND();
}

// The package with its drivers, the clock fixed, and a plot file per test.
class PlotFileTest : public graphics_test::GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        platform::SystemFacts facts;
        facts.local_time = platform::LocalDateTime{2026, 3, 7, 9, 5, 7, 0};  // a Saturday
        fixed_ = std::make_unique<platform::ScopedSystemFacts>(facts);
        graphics::install_drivers();
        graphics::reset_postscript_driver();
        graphics::reset_hpgl2_driver();
        graphics::reset_penplotter_driver();
        path_ = (dir_ / "plot.out").string();
    }
    void TearDown() override {
        if (handle_ >= 0) (void)ZGCLOS(handle_);
        graphics::reset_postscript_driver();
        graphics::reset_hpgl2_driver();
        graphics::reset_penplotter_driver();
        fixed_.reset();
        GraphicsTest::TearDown();
    }

    // Opens the device on the test's plot file with options 2.. (option 1 is the handle).
    void open_device(std::int32_t device, std::vector<std::int32_t> options = {}) {
        handle_ = PLTFIL(device % 100, path_);
        ASSERT_GE(handle_, 0);
        options.insert(options.begin(), handle_);
        NITOPT(options, static_cast<std::int32_t>(options.size()));
        NITDEV(device);
        device_ = device;
    }
    // A window of 0..1 in both directions and picture 1 opened.
    void open_picture() {
        const std::array<float, 4> window = {0.0f, 1.0f, 0.0f, 1.0f};
        WINDW(window);
        OPNPIC(1);
    }
    // Releases the device, closes the file and answers its bytes.
    std::string finish() {
        ZelgPackageState& s = graphics::zelg_state();
        if (s.openSegment > 0) CLSPIC();
        RLSDEV(device_);
        EXPECT_EQ(ZGCLOS(handle_), 0);
        handle_ = -1;
        return read_file(path_);
    }
    // The bytes written so far (the drivers' buffers brought up to date).
    std::string so_far() {
        UPDAT(0);
        return read_file(path_);
    }

    std::unique_ptr<platform::ScopedSystemFacts> fixed_;
    std::string path_;
    std::int32_t handle_ = -1;
    std::int32_t device_ = 0;
};

}  // namespace plot_test
