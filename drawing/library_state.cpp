// drawing/library_state.cpp
//
// The library state, the state checker, start-up and shutdown, the device list of the
// library and the page-size, workstation-window and text-escape options.
#include "drawing/library_state.hpp"

#include <algorithm>
#include <string>

#include "drawing/colours.hpp"
#include "drawing/device_list.hpp"
#include "drawing/displays.hpp"
#include "drawing/graph_store.hpp"
#include "drawing/hidden_display.hpp"
#include "drawing/library_messages.hpp"
#include "drawing/model_primitives.hpp"
#include "drawing/picking.hpp"
#include "drawing/views.hpp"
#include "graphics/drivers/driver_table.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/transformations.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"

namespace drawing {
namespace {

constexpr std::int32_t kStartDevice = 21;
constexpr std::array<float, 3> kDefaultEye = {0.6f, -1.0f, 0.5f};
constexpr std::array<std::int32_t, 4> kDefaultWorkstationWindow = {50, 120, 30, 100};
constexpr std::array<std::int32_t, 8> kPlotDeviceTypes = {6, 9, 13, 35, 80, 87, 90, 93};

// The options of the state checker, with the texts shown when the state is true and
// when it is false.
struct CheckOption {
    std::string_view name;
    std::string_view when_true;
    std::string_view when_false;
};
constexpr std::array<CheckOption, 12> kCheckOptions = {{
    {"Initialized", "KolTra has already been initialized", "KolTra has not been initialized"},
    {"Drawing", "KTBDRW has already been called", "KTBDRW has not been called"},
    {"Drawing DIS", "A display is currently being drawn", "A display is not being drawn"},
    {"Drawing 2D", "A 2D display is currently being drawn", "Not drawing in a 2D display"},
    {"Drawing 3D", "A 3D display is currently being drawn", "Not drawing in a 3D display"},
    {"Drawing GRA", "A graph display is currently being drawn", "Not drawing in a graph display"},
    {"Selected DIS", "A display is currently selected", "No display is currently selected"},
    {"Selected 2D", "A 2D display is currently selected", "No 2D display is selected"},
    {"Selected 3D", "A 3D display is currently selected", "No 3D display is selected"},
    {"Selected GRA", "A graph display is currently selected", "No graph display is selected"},
    {"Device Init", "A display device has been initialized", "No display device has been initialized"},
    {"Colour Init", "The colour table has been initialized", "The colour table has not been initialized"},
}};

// The state of a checker option (1-based position in kCheckOptions).
bool option_state(std::int32_t option) {
    const KoltraLibraryState& s = library_state();
    switch (option) {
        case 1: return s.init_flag;
        case 2: return s.drawing_state >= 0;
        case 3: return s.drawing_state > 0;
        case 4: return s.drawing_state == kKind2D;
        case 5: return s.drawing_state == kKind3D;
        case 6: return s.drawing_state == kKindGraph;
        case 7: return s.selected_kind > 0;
        case 8: return s.selected_kind == kKind2D;
        case 9: return s.selected_kind == kKind3D;
        case 10: return s.selected_kind == kKindGraph;
        case 11: {
            bool flag = false;
            KTWDEV("GETini", flag);
            return flag;
        }
        default: return colours().table.count > 0;
    }
}

char first_letter(std::string_view option) { return option.empty() ? ' ' : option[0]; }

// Copies a text into a blank-padded field.
template <std::size_t N>
void set_text(std::array<char, N>& field, std::string_view text) {
    services::copy_padded(field, text);
}

// Position of the device in the library's device list, 0 when absent.
std::int32_t find_device(std::int32_t device) {
    const KoltraLibraryState& s = library_state();
    for (std::int32_t i = 1; i <= s.device_count; ++i)
        if (s.device_list[static_cast<std::size_t>(i)] == device) return i;
    return 0;
}

// Clears and releases an initialised device in the graphics package.
void release_device(std::int32_t device) {
    const std::int32_t type = device % 100;
    SELDEV(type);
    CLRDEV(type, 0);
    RLSDEV(type);
}

// Appends the device to the list with its init flag false and returns its position.
// When the list is full the new device takes entry 10; a device initialised there is
// released first, so that no device is left open without an entry.
std::int32_t add_device(std::int32_t device) {
    KoltraLibraryState& s = library_state();
    const std::int32_t entry = std::min(s.device_count + 1, kDeviceListSize);
    if (entry == s.device_count && s.device_init_flag[static_cast<std::size_t>(entry)])
        release_device(s.device_list[static_cast<std::size_t>(entry)]);
    s.device_count = entry;
    s.device_list[static_cast<std::size_t>(entry)] = device;
    s.device_init_flag[static_cast<std::size_t>(entry)] = false;
    return entry;
}

}  // namespace

KoltraLibraryState& library_state() {
    static KoltraLibraryState state;
    return state;
}

void reset_library() {
    library_state() = KoltraLibraryState{};
    reset_displays();
    reset_views();
    reset_colours();
    reset_graph_state();
    reset_primitive_state();
    reset_hidden_state();
    reset_pick_state();
}

bool is_plot_device(std::int32_t device) {
    const std::int32_t type = device % 100;
    return std::find(kPlotDeviceTypes.begin(), kPlotDeviceTypes.end(), type) != kPlotDeviceTypes.end();
}

}  // namespace drawing

using namespace drawing;

bool KTWCHK(std::string_view option, bool bad, bool report, std::string_view routine) {
    std::array<std::string_view, kCheckOptions.size()> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = kCheckOptions[i].name;
    const std::int32_t found = TXTFND(option, names, static_cast<std::int32_t>(names.size()));
    if (found <= 0) {
        message_line({"Illegal OPTION used in call to KTWCHK:", option});
        MSGUSE(2);
        return true;
    }
    const bool state = option_state(found);
    const bool result = state == bad;
    if (result && report) {
        MSGPUT("Programming error using KolTra");
        if (services::trimmed_length(routine) > 0) message_append({"routine:", routine});
        const CheckOption& o = kCheckOptions[static_cast<std::size_t>(found - 1)];
        MSGPUT(state ? o.when_true : o.when_false);
        MSGUSE(2);
    }
    return result;
}

void KTWINI(std::int32_t mode, std::int32_t& status) {
    KoltraLibraryState& s = library_state();
    if (mode == 1) {
        s.init_flag = true;
        status = 0;
        return;
    }
    status = s.init_flag ? 0 : -1;
}

void KTWDEV(std::string_view option, bool& value) {
    KoltraLibraryState& s = library_state();
    const std::string_view o = services::trim_trailing(option);
    if (o == "PUTini") {
        std::int32_t entry = find_device(s.current_device);
        if (entry == 0) entry = add_device(s.current_device);
        s.device_init_flag[static_cast<std::size_t>(entry)] = value;
    } else if (o == "GETini") {
        const std::int32_t entry = find_device(s.current_device);
        value = entry != 0 && s.device_init_flag[static_cast<std::size_t>(entry)];
    } else {
        MSGPUT("Error in KTWDEV:");
        message_line({"Unknown option :", option});
        MSGUSE(2);
    }
}

void KTSDEV(std::int32_t device, std::int32_t& status) {
    if (KTWCHK("Initialized", false, true, "KTSDEV") || KTWCHK("Drawing", true, true, "KTSDEV")) {
        status = -2;
        return;
    }
    KoltraLibraryState& s = library_state();
    status = 0;
    s.current_device = device;
    const std::int32_t entry = find_device(device);
    if (entry != 0) {
        if (s.device_init_flag[static_cast<std::size_t>(entry)]) SELDEV(device % 100);
    } else {
        add_device(device);
    }
    s.plot_device_flag = is_plot_device(device);
}

void KTOPSC(std::string_view option, std::int32_t& code) {
    KoltraLibraryState& s = library_state();
    const char letter = first_letter(option);
    if (letter == 'G' || letter == 'g') {
        code = s.page_size_code;
    } else if (letter == 'P' || letter == 'p') {
        if (code == 0) {
            s.page_size_code = 4;
        } else if (code >= 1 && code <= 5) {
            s.page_size_code = code;
        } else {
            MSGPUT("KTOPSC called with illegal plot scale:");
            MSGINT(1, code);
            MSGUSE(2);
        }
    } else {
        message_line({"KTOPSC called with unimplemented option:", option});
        MSGUSE(2);
    }
}

void KTOWWS(std::string_view option, std::span<std::int32_t, 4> window, std::int32_t& status) {
    KoltraLibraryState& s = library_state();
    const char letter = first_letter(option);
    status = 0;
    if (letter == 'G' || letter == 'g') {
        std::copy(s.workstation_window.begin(), s.workstation_window.end(), window.begin());
    } else if (letter == 'P' || letter == 'p') {
        const std::int32_t left = window[0], right = window[1], bottom = window[2], top = window[3];
        if (top <= bottom) {
            status = -6;
        } else if (right <= left) {
            status = -5;
        } else if (top < 0 || top > 100) {
            status = -4;
        } else if (bottom < 0 || bottom > 100) {
            status = -3;
        } else if (right < 0 || right > 120) {
            status = -2;
        } else if (left < 0 || left > 120) {
            status = -1;
        } else {
            std::copy(window.begin(), window.end(), s.workstation_window.begin());
        }
    } else {
        message_line({"KTOWWS called with unimplemented option:", option});
        MSGUSE(2);
    }
}

void KTOESC(std::string_view option, char& character) {
    KoltraLibraryState& s = library_state();
    const char letter = first_letter(option);
    if (letter == 'G' || letter == 'g') {
        character = s.text_escape_character;
    } else if (letter == 'P' || letter == 'p') {
        s.text_escape_character = character;
        // The character read as a word: its code in the first byte, blanks after it.
        const char word[4] = {character, ' ', ' ', ' '};
        TXCSET(std::string_view(word, 4));
    } else {
        message_line({"KTOESC called with unimplemented option:", option});
        MSGUSE(2);
    }
}

void KTINIT(std::string_view program, std::string_view version, std::string_view keywords,
            std::int32_t unit, std::int32_t& status) {
    KoltraLibraryState& s = library_state();
    KTCOLN("Default", 0, {}, {});
    reset_label_state();
    if (!s.package_started) {
        graphics::install_drivers();
        ZELG();
        s.package_started = true;
    }
    char escape = '@';
    KTOESC("PUT", escape);

    set_text(s.plot_file_prefix, "");
    const std::string_view trimmed_program = services::trim_trailing(program);
    set_text(s.plot_file_name,
             trimmed_program.find(' ') == std::string_view::npos ? trimmed_program : std::string_view("KOLTRA"));
    set_text(s.company_name, "");
    for (auto& title : s.user_titles) title.fill(' ');
    set_text(s.program_name, program);
    set_text(s.program_version, version);
    set_text(s.frame_keywords, keywords);

    if (unit < 1 || unit > 99) {
        MSGPUT("Error in KTINIT: ");
        MSGPUT("Illegal plot file unit specified : $$$");
        MSIINT(unit);
        MSGPUT("Unit should be in range [1,99].");
        MSGUSE(0);
        status = -1;
        return;
    }
    s.plot_file_unit = unit;
    s.selected_kind = 0;
    s.selected_number = 0;
    s.drawing_state = -1;
    s.next_display_number = {0, 1, 1, 1};

    KTKCUR(-1);
    KTDOBJ(-1);
    for (std::int32_t kind : {kKind2D, kKind3D}) {
        for (std::int32_t n = 1; n <= display_capacity(kind); ++n) {
            KoltraDisplay& d = display(kind, n);
            d.eye_vector = kDefaultEye;
            d.position_pending = true;
        }
    }

    s.workstation_window = kDefaultWorkstationWindow;
    std::int32_t page = 0;
    KTOPSC("PUT", page);

    s.current_device = kStartDevice;
    s.device_list.fill(0);
    s.device_init_flag.fill(false);
    s.device_list[1] = kStartDevice;
    s.device_count = 1;
    s.display_colour_mode = 1;
    s.plot_colour_mode = 0;
    s.page_size_table = KoltraLibraryState{}.page_size_table;
    s.plot_device_flag = false;

    s.colour_drawing = true;
    clear_object_texts();
    s.character_font = 1;
    s.font_size_code = 2;
    s.font_millimetres = 2.0f;
    s.font_factor = 1.0f;
    s.fill_defaults = {-1, -1, -1};
    clear_hidden_store();
    pick_state().pick_state = 0;
    CLICTL(1);

    KTWINI(1, status);
    s.viewport_factors = {1.0f, 0.97f};
    KTNDIS("GRAPH", kReservedDisplayName, status);
    s.reserved_display_number = 1;
    s.selected_kind = 0;
    s.selected_number = 0;
}

void KTEXIT() {
    if (KTWCHK("Initialized", false, true, "KTEXIT")) return;
    KoltraLibraryState& s = library_state();
    for (std::int32_t i = 1; i <= s.device_count; ++i) {
        s.current_device = s.device_list[static_cast<std::size_t>(i)];
        if (!s.device_init_flag[static_cast<std::size_t>(i)]) continue;
        // The plot file of a plot device is closed here once the plot files exist.
        release_device(s.current_device);
        s.device_init_flag[static_cast<std::size_t>(i)] = false;
    }
    release_pick_buffer();
}
