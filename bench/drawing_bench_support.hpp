// bench/drawing_bench_support.hpp
//
// Support of the drawing-library benchmarks: a temporary folder of the benchmark for
// its plot files, and the library started afresh on a device with the plot file
// named in that folder (messages below errors not shown); and the pick structure
// of a plate of four-node shells built on a screen that keeps its segments.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "drawing/device_list.hpp"
#include "drawing/displays.hpp"
#include "drawing/element_drawing.hpp"
#include "drawing/hidden_display.hpp"
#include "drawing/library_state.hpp"
#include "drawing/picking.hpp"
#include "drawing/views.hpp"
#include "graphics/drivers/driver_table.hpp"
#include "graphics/graphs/graph_state.hpp"
#include "graphics/kernel/orders.hpp"
#include "graphics/kernel/package_state.hpp"
#include "graphics/kernel/segment_store.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/text_trim.hpp"

namespace drawing_bench {

// The folder tarvik_<name>_<pid> in the temporary directory, made at the first call.
inline std::filesystem::path folder(const std::string& name) {
    auto p = std::filesystem::temp_directory_path() / ("tarvik_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    return p;
}

// The graphics package and the drawing library started afresh; bind runs between
// the drivers' installation and the library's start (a driver of the test's own);
// the device's plot file is folder/file.
template <typename Bind>
void start_library(std::int32_t device, const std::filesystem::path& folder, const std::string& file, Bind bind) {
    static const bool messages = [] {
        TALVUN(0, 5, 2);
        MSGDSU(2);
        return true;
    }();
    (void)messages;
    graphics::reset_package();
    graphics::install_drivers();
    bind();
    drawing::reset_library();
    drawing::reset_device_list();
    graphs::reset_graph_module();
    std::int32_t status = 0;
    KTINIT("TARVIK", "bench", "BREXO PROG VERS DATE", 18, status);
    services::copy_padded(drawing::library_state().plot_file_prefix, folder.string() + "/");
    services::copy_padded(drawing::library_state().plot_file_name, file);
    KTSDEV(device, status);
}

// A screen that keeps its segments in the picture buffers and draws nothing.
inline constexpr std::int32_t kKeepingScreen = 72;

inline void keeping_entry(std::int32_t& kind) {
    ZelgPackageState& s = graphics::zelg_state();
    if (kind == 4 && s.controlWord % 256 == 64) s.controlData(4) = 4;  // keeps segments
}

// The library started on the device with the 3-D display "M" framing a plate of
// side n, turned so that its faces are seen at an angle; the keeping screen is bound.
inline void start_plate_display(std::int32_t device, const std::filesystem::path& folder, const std::string& file,
                                std::int32_t n) {
    start_library(device, folder, file, [] {
        graphics::bind_driver_entry(graphics::slot_of_type(kKeepingScreen), &keeping_entry);
        graphics::bind_kept_segments();
    });
    std::int32_t status = 0;
    KTNDIS("3D", "M", status);
    const float side = static_cast<float>(n);
    const std::array<float, 6> window = {-0.1f * side, 1.1f * side, -0.1f * side, 1.1f * side, -side, side};
    KTSWIN("3D", "M", window, status);
    KTSDIS("3D", "M", status);
    KTWROT(0, 30.0f, 20.0f, 0.0f);
}

// A plate of n x n four-node shells of side 1 with a gentle bulge (so that the
// shades vary): 4 nodes per element, x, y, z each.
struct Plate {
    std::int32_t n = 0;
    std::vector<float> xyz;
};

inline Plate plate(std::int32_t n) {
    Plate p;
    p.n = n;
    p.xyz.reserve(static_cast<std::size_t>(12 * n * n));
    for (std::int32_t j = 0; j < n; ++j)
        for (std::int32_t i = 0; i < n; ++i) {
            const auto x = static_cast<float>(i), y = static_cast<float>(j);
            const auto h = [n](float a, float b) { return 0.02f * (a * (n - a) + b * (n - b)) / n; };
            for (const auto& c : {std::array<float, 2>{x, y}, {x + 1, y}, {x + 1, y + 1}, {x, y + 1}})
                for (const float v : {c[0], c[1], h(c[0], c[1])}) p.xyz.push_back(v);
        }
    return p;
}

// The bytes the primitive store holds now: the records with their arrays, and the
// key and record arrays.
inline std::size_t store_bytes() {
    const drawing::KoltraHiddenState& h = drawing::hidden_state();
    std::size_t bytes = h.keys.capacity() * sizeof(std::int32_t) + h.records.capacity() * sizeof(void*);
    for (const auto& r : h.records)
        bytes += sizeof(*r) + (r->x.capacity() + r->y.capacity() + r->z.capacity()) * sizeof(float) +
                 (r->edge_colours.capacity() + r->edge_line_types.capacity()) * sizeof(std::int32_t) +
                 r->texts.capacity() * sizeof(std::string);
    return bytes;
}

// What one pick-structure build held: the records in the store, the store's bytes
// just before the build, the picture buffer's words after it.
struct PickBuild {
    std::int64_t records = 0;
    std::size_t store_bytes = 0;
    std::size_t buffer_words = 0;
};

// One drawing of the plate with picking on (the elements with their identifiers
// and node identifiers), and the pick structure built into the kept segment.
inline PickBuild build_pick_structure(const Plate& p) {
    PickBuild b;
    std::int32_t status = 0;
    KTBDRW(status);
    KTBDIS("3D", "M", status);
    KTSPIK("ON", status);
    std::vector<float> element(12);
    const std::vector<std::int32_t> nodes = {1000001, 1000002, 1000003, 1000004};
    for (std::int32_t k = 0; k < p.n * p.n; ++k) {
        std::copy(p.xyz.begin() + 12 * k, p.xyz.begin() + 12 * (k + 1), element.begin());
        KTDELE(k + 1, 4, nodes, element, 24, status);
    }
    b.records = drawing::store_record_count();
    b.store_bytes = store_bytes();
    KTBPCK();
    b.buffer_words = drawing::pick_state().picture_buffer.size();
    KTEDIS(status);
    KTEDRW(status);
    return b;
}

}  // namespace drawing_bench
