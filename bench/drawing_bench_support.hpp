// bench/drawing_bench_support.hpp
//
// Support of the drawing-library benchmarks: a temporary folder of the benchmark for
// its plot files, and the library started afresh on a device with the plot file
// named in that folder (messages below errors not shown).
#pragma once
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "drawing/device_list.hpp"
#include "drawing/library_state.hpp"
#include "graphics/drivers/driver_table.hpp"
#include "graphics/graphs/graph_state.hpp"
#include "graphics/kernel/package_state.hpp"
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

}  // namespace drawing_bench
