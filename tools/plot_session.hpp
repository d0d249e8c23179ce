// tools/plot_session.hpp
//
// The plot device of a developer tool that draws pages (testsheet, graphsheet): the
// neutral plot file (type 13) is written on a record unit, every other plot device
// gets its file from PLTFIL and the handle as its first option, followed by the
// session's initialisation options 2, 3, ... (CGM, type 35, without options of its own
// takes the options the drawing library passes it). Closing releases the
// device and reports whether the file was written and closed without a failure, so
// that the tool's exit status can be trusted.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "graphics/drivers/driver_table.hpp"
#include "graphics/drivers/neutral/neutral_driver.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/plotfile/plot_files.hpp"
#include "platform/recio/record_io.hpp"

namespace tools {

inline constexpr std::int32_t kNeutralType = 13;
inline constexpr std::int32_t kNeutralUnit = 31;
inline constexpr std::int32_t kCgmType = 35;

struct PlotSession {
    const char* program = "";  // for the messages
    std::int32_t device = kNeutralType;
    std::string output;
    std::int32_t handle = -1;  // the plot file's handle (not for the neutral file)
    std::vector<std::int32_t> options;  // initialisation options 2, 3, ... (not for the neutral file)
};

// The initialisation options 2, 3, ... of a comma-separated list of integers (at most
// nine); false when one is not a number.
inline bool parse_options(const std::string& list, std::vector<std::int32_t>& options) {
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        const std::string item = list.substr(start, end - start);
        char* rest = nullptr;
        const long value = std::strtol(item.c_str(), &rest, 10);
        if (item.empty() || rest == nullptr || *rest != '\0') return false;
        options.push_back(static_cast<std::int32_t>(value));
        start = end + 1;
    }
    return options.size() <= 9;
}

// Installs the drivers, resets the package and opens the device on the output file.
inline bool open_plot_device(PlotSession& p) {
    graphics::install_drivers();
    ZELG();
    const std::int32_t type = p.device % 100;
    std::int32_t option = kNeutralUnit;
    if (type == kNeutralType) {
        platform::OpenSpec spec;
        spec.name = p.output;
        spec.status = platform::FileStatus::kReplace;
        spec.form = platform::FileForm::kUnformatted;
        if (platform::open_unit(kNeutralUnit, spec) != 0) {
            std::fprintf(stderr, "%s: cannot open %s\n", p.program, p.output.c_str());
            return false;
        }
    } else {
        p.handle = PLTFIL(type, p.output);
        if (p.handle < 0) {
            std::fprintf(stderr, "%s: cannot open %s\n", p.program, p.output.c_str());
            return false;
        }
        option = p.handle;
    }
    if (type == kCgmType && p.options.empty()) {
        // Metric scaling, the variant as the encoding (at least 2), the page in
        // centimetres and colour 0 white, as the drawing library passes them. The page
        // is 28 x 15, so that the whole square of the normalised unit shows also in
        // importers that open a metafile as a wide slide.
        const std::int32_t variant = p.device / 100 > 2 ? p.device / 100 : 2;
        const std::int32_t options[8] = {option, 1, variant, 0, 0, 28, 15, 1};
        NITOPT(std::span<const std::int32_t>(options, 8), 8);
    } else {
        std::vector<std::int32_t> options = {option};
        if (type != kNeutralType) options.insert(options.end(), p.options.begin(), p.options.end());
        NITOPT(options, static_cast<std::int32_t>(options.size()));
    }
    NITDEV(p.device);
    return true;
}

// Releases the device; true when the file was written and closed without a failure.
inline bool close_plot_device(PlotSession& p) {
    RLSDEV(p.device);
    if (p.device % 100 == kNeutralType) {
        const std::int32_t written = graphics::neutral_write_status();
        const std::int32_t closed = platform::close_unit(kNeutralUnit);
        if (written != 0 || closed != 0) {
            std::fprintf(stderr, "%s: writing %s failed (%d, %d)\n", p.program, p.output.c_str(), written, closed);
            return false;
        }
    } else if (ZGCLOS(p.handle) != 0) {
        std::fprintf(stderr, "%s: writing %s failed\n", p.program, p.output.c_str());
        return false;
    }
    return true;
}

}  // namespace tools
