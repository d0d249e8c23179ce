// drawing/device_list.hpp
//
// The list of graphics devices the program offers: display devices (the screen, the
// dummy device) and plot devices (files and the printer), each with its name and its
// graphics device number (type + 100 x variant). A device is offered only when the
// graphics package has a driver for it (its presence probe succeeds). The list is
// built once per program run at the first request, whatever the request.
//
// GRDVCE is bound at start-up to the settings store's device crossing
// (storage/settings/graphics_devices.hpp) and is called directly by the initiate
// step of the fatigue model.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace drawing {

inline constexpr std::int32_t kMaxDisplayDevices = 2;
inline constexpr std::int32_t kMaxPlotDevices = 9;
inline constexpr std::int32_t kDeviceNameLength = 20;

// The offered devices (one instance for the program run).
struct KoltraDeviceList {
    std::array<std::array<char, kDeviceNameLength>, kMaxDisplayDevices> display_names{};
    std::array<std::int32_t, kMaxDisplayDevices> display_numbers{};
    std::int32_t display_count = 0;
    std::int32_t display_default = 0;  // first offered display device after building
    std::array<std::array<char, kDeviceNameLength>, kMaxPlotDevices> plot_names{};
    std::array<std::int32_t, kMaxPlotDevices> plot_numbers{};
    std::int32_t plot_count = 0;
    std::int32_t plot_default = 0;     // first offered plot device after building (0 when none)
    bool built = false;
    std::int32_t last_position = 0;    // position of the last entry found (10 after building)
    bool screen_replacement_said = false;  // the line-mode replacement of the screen was reported
};

KoltraDeviceList& device_list();
// Forgets the list, so that the next request builds it again. For tests.
void reset_device_list();

// The display device to use for a stored display device setting: the screen (72)
// when it is not offered (line mode: no window layer runs) is used as DUMMY for this
// program run, said once; the stored setting is left as it is. Any other number is
// returned as it is.
std::int32_t display_device_in_use(std::int32_t stored);
// A display to the screen drawn on DUMMY where the graphics window could show it:
// says that nothing is shown and how to show it.
void report_display_on_dummy(std::int32_t device);

}  // namespace drawing

// The device list. Requests (whole keyword, blank-padded, case exact):
// "DISPLAY-LIST" / "HARDCOPY-LIST": up to capacity names and numbers, count; status the
//   position of the default in the list (1 when it is not among those copied), -1 when
//   the capacity is below the number offered;
// "DISPLAY-DEFAULT" / "HARDCOPY-DEFAULT": numbers[0] > 0 becomes the default; names[0]
//   and numbers[0] answer the default; status 0, or -2 with "UNKNOWN" when the default
//   is not an offered device;
// "DEVICE-NAME": names[0] = the name of device numbers[0]; status 1 display device,
//   2 plot device, -3 with "UNKNOWN" when neither;
// any other request: status -99.
// Names are copied into the caller's elements, cut or blank-padded to their length.
void GRDVCE(std::string_view request, std::span<std::string> names, std::span<std::int32_t> numbers,
            std::int32_t capacity, std::int32_t& count, std::int32_t& status);
