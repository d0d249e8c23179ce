// storage/settings/graphics_devices.cpp
//
// The bound graphics device service and its unbound answers.
#include "storage/settings/graphics_devices.hpp"

#include <utility>

namespace storage {
namespace {

// Holds the one binding of the program. As a local static it is built on first use, so it can be
// bound even while other static objects are being set up; it starts empty, which means unbound.
GraphicsDeviceService& bound_service() {
    static GraphicsDeviceService service;
    return service;
}

// Answers of a drawing library that knows no device.
void no_devices(std::string_view request, std::span<std::string> names,
                std::span<std::int32_t> numbers, std::int32_t& count, std::int32_t& status) {
    // Numbers stay as the caller set them, so a caller that ignores the status reads its own
    // preset back.
    count = 0;
    if (request == "DISPLAY-LIST" || request == "HARDCOPY-LIST") {
        status = 1;
    } else if (request == "DISPLAY-DEFAULT" || request == "HARDCOPY-DEFAULT") {
        // Names may be an empty span here, hence the test.
        if (!names.empty()) names[0] = "UNKNOWN";
        status = -2;
    } else if (request == "DEVICE-NAME") {
        if (!names.empty()) names[0] = "UNKNOWN";
        status = -3;
    } else {
        status = -99;
    }
    (void)numbers;
}

}  // namespace

// Replaces any earlier binding; the next request already uses the new one.
void bind_graphics_devices(GraphicsDeviceService service) { bound_service() = std::move(service); }

void graphics_devices(std::string_view request, std::span<std::string> names,
                      std::span<std::int32_t> numbers, std::int32_t max_count,
                      std::int32_t& count, std::int32_t& status) {
    auto& service = bound_service();
    if (service) {
        service(request, names, numbers, max_count, count, status);
    } else {
        no_devices(request, names, numbers, count, status);
    }
}

}  // namespace storage
