// storage/settings/graphics_devices.hpp
//
// The crossing to the drawing library's graphics device list. The drawing library
// lies above data storage, so the program binds its device routine here at
// start-up; the default settings of a new model and the SET command's display and
// plot dialogs ask through this crossing. Unbound, the list is empty: every list
// request answers count 0 with status 1, every default or name request answers
// "UNKNOWN" with a negative status.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace storage {

// The device service: (request, names out (20 characters each), device numbers in
// and out, maximum count, count out, status out), with the requests "DISPLAY-LIST",
// "HARDCOPY-LIST", "DISPLAY-DEFAULT", "HARDCOPY-DEFAULT" and "DEVICE-NAME".
using GraphicsDeviceService =
    std::function<void(std::string_view request, std::span<std::string> names,
                       std::span<std::int32_t> numbers, std::int32_t max_count,
                       std::int32_t& count, std::int32_t& status)>;

// Binds the drawing library's device routine (an empty function unbinds it).
void bind_graphics_devices(GraphicsDeviceService service);

// Asks the bound device service; names and numbers hold at least one entry.
void graphics_devices(std::string_view request, std::span<std::string> names,
                      std::span<std::int32_t> numbers, std::int32_t max_count,
                      std::int32_t& count, std::int32_t& status);

// Width of a device name.
inline constexpr std::size_t kDeviceNameLength = 20;

}  // namespace storage
