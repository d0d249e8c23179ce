// drawing/library_state.hpp
//
// The drawing library KOLTRA sits between the program's displays and the graphics
// package. This unit holds the library's global state (library states, settings and
// devices), the state checker KTWCHK that every public library routine calls before
// it acts, start-up (KTINIT) and shutdown (KTEXIT), the device choice (KTSDEV,
// KTWDEV), the init flag (KTWINI) and the page-size, workstation-window and
// text-escape options (KTOPSC, KTOWWS, KTOESC).
//
// Calling order required of callers: KTINIT once at program start; then drawings
// (KTSDEV when the device changes, KTRSET, KTBDRW, displays, KTEDRW); KTEXIT once at
// the end. KTRSET reads the settings of the current model into the library; KTBDRW
// begins a drawing on the current device (opening its plot file, initialising the
// device at its first drawing) and KTEDRW ends it with the drawing frame.
//
// A device setting that names no device of the device list (GRDVCE) is refused by
// KTRSET with its warning, so that no drawing starts on a device without a driver.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace drawing {

inline constexpr std::int32_t kDeviceListSize = 10;
inline constexpr std::int32_t kUserTitles = 8;

// The library state, settings and devices; one instance.
struct KoltraLibraryState {
    // --- Library states ----------------------------------------------------------------
    bool init_flag = false;              // set once by KTINIT; never cleared
    std::int32_t drawing_state = -1;     // -1 no drawing; 0 drawing begun; 1..3 a GRAPH/2D/3D display open
    std::int32_t selected_kind = 0;      // 0 none, 1 GRAPH, 2 2D, 3 3D
    std::int32_t selected_number = 0;    // number of the selected display within its kind, 0 none
    std::array<std::int32_t, 4> next_display_number{0, 1, 1, 1};  // [1..3]: 1 + displays of the kind
    std::int32_t reserved_display_number = 1;  // the GRAPH display "KOLTRA RESERVED"
    std::array<float, 2> viewport_factors{1.0f, 0.97f};  // fx, fy of ordinary displays

    // --- Settings ---------------------------------------------------------------------------
    std::array<char, 50> program_name{};
    std::array<char, 50> program_version{};
    std::array<char, 60> frame_keywords{};
    std::int32_t plot_file_unit = 0;                 // 1..99
    std::array<char, 72> plot_file_prefix{};         // "FIL PLO PRFX"
    std::array<char, 72> plot_file_name{};           // "FIL PLO NAME"
    std::array<char, 60> company_name{};             // "COMPANY NAME"
    std::array<std::array<char, 60>, kUserTitles + 1> user_titles{};  // [1..8]; "TITLE USER 1".."4"
    std::int32_t character_font = 1;                 // "DRAW CHARACT"
    std::int32_t font_size_code = 2;                 // "DRAW FONT SZ"
    float font_factor = 1.0f;                        // "DRAW FONT FA"
    float font_millimetres = 2.0f;                   // "DRAW FONT MM"
    std::int32_t display_colour_mode = 1;            // "DISP COLOUR "
    std::int32_t plot_colour_mode = 0;               // "PLOT COLOUR "
    std::array<std::int32_t, 3> fill_defaults{-1, -1, -1};  // histogram, bar, pie
    std::int32_t page_size_code = 4;                 // 1..5; "PLOT PAGE-SI"
    std::array<std::int32_t, 4> workstation_window{50, 120, 30, 100};  // left, right, bottom, top
    char text_escape_character = '@';
    // Page sizes in millimetres (long side, short side) of paper A0..A5: the size of
    // the drawing made for each paper, a little smaller than the paper.
    std::array<std::array<std::int32_t, 2>, 6> page_size_table{
        {{1128, 780}, {780, 564}, {564, 390}, {390, 282}, {282, 195}, {195, 141}}};

    // --- Devices ----------------------------------------------------------------------------
    std::int32_t current_device = 21;  // graphics-package device number
    std::array<std::int32_t, kDeviceListSize + 1> device_list{};  // [1..10], in order of first use
    std::int32_t device_count = 0;
    std::array<bool, kDeviceListSize + 1> device_init_flag{};     // [1..10]
    bool plot_device_flag = false;      // the current device's type is a plot device type
    std::array<float, 4> device_viewport{};  // x0, x1, y0, y1
    bool colour_drawing = true;

    // The graphics package has been initialised in this program run (KTINIT runs ZELG once).
    bool package_started = false;
    // The last KTRSET refused the device setting (it names no offered device).
    bool device_setting_refused = false;
};

// The library state.
KoltraLibraryState& library_state();

// Puts every part of the drawing library back to its state at program start: library
// state, displays, views, colours, graph store, model-drawing, hidden-display and pick
// state (the device list keeps its own reset, reset_device_list). For tests.
void reset_library();

// Whether the device type (number mod 100) is a plot device: 6, 9, 13, 35, 80, 87, 90, 93.
bool is_plot_device(std::int32_t device);
// The device init flag of a device of the list (false when it is not in the list),
// and its setting (nothing when it is not in the list).
bool device_initialised(std::int32_t device);
void set_device_initialised(std::int32_t device, bool flag);

}  // namespace drawing

// Start of the drawing library. Status 0, or -1 when the plot-file unit is outside 1..99.
void KTINIT(std::string_view program, std::string_view version, std::string_view keywords,
            std::int32_t unit, std::int32_t& status);
// Releases every device that was initialised; nothing when KTINIT has not run.
void KTEXIT();
// The state checker: true when the state of the option equals bad (then, with report,
// the programming-error message is issued). Options: "Initialized", "Drawing",
// "Drawing DIS", "Drawing 2D", "Drawing 3D", "Drawing GRA", "Selected DIS",
// "Selected 2D", "Selected 3D", "Selected GRA", "Device Init", "Colour Init".
bool KTWCHK(std::string_view option, bool bad, bool report, std::string_view routine);
// Init flag: mode 1 sets it (status 0); any other mode: status 0 when set, -1 when not.
void KTWINI(std::int32_t mode, std::int32_t& status);
// Device init flag of the current device: "GETini" returns it, "PUTini" stores it.
void KTWDEV(std::string_view option, bool& value);
// Makes the device current. Status 0, or -2 when the library is not initialised or a
// drawing is in progress.
void KTSDEV(std::int32_t device, std::int32_t& status);
// Page-size code: "G..." returns it, "P..." stores 1..5 (0 stores 4).
void KTOPSC(std::string_view option, std::int32_t& code);
// Workstation window (left, right, bottom, top): "G..." returns it, "P..." checks and
// stores it (status 0, or -1..-6 for the first check that fails).
void KTOWWS(std::string_view option, std::span<std::int32_t, 4> window, std::int32_t& status);
// Text escape character: "G..." returns it, "P..." stores it and makes it the text
// control character of the graphics package.
void KTOESC(std::string_view option, char& character);
// Reads the drawing and graph settings of the current model into the library.
// Status is set to 1 when a warning was issued (a device setting that names no
// offered device, a refused workstation window), else left as it was.
void KTRSET(std::int32_t& status);
// The initialisation options of a device (for NITOPT): at most maxn, the array
// cleared for maxn words first; n their number.
void KTWNIO(std::int32_t device, std::int32_t maxn, std::span<std::int32_t> options, std::int32_t& n);
// The device viewport (x0, x1, y0, y1) of a device.
void KTWDVP(std::int32_t device, std::span<float, 4> viewport);
// Begins a drawing on the current device. Status 0, or -2 when the library is not
// initialised, a drawing is in progress or the plot file cannot be opened.
void KTBDRW(std::int32_t& status);
// Ends the drawing with the drawing frame. Status -2 while a display is open, -1 when
// no drawing is in progress, else 0.
void KTEDRW(std::int32_t& status);
