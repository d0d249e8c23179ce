// drawing/library_state.cpp
//
// The library state, the state checker, start-up and shutdown, the settings reader,
// the device list of the library, the device options and viewport, the page-size,
// workstation-window and text-escape options, and the begin and end of a drawing.
#include "drawing/library_state.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "drawing/colours.hpp"
#include "drawing/device_list.hpp"
#include "drawing/displays.hpp"
#include "drawing/graph_store.hpp"
#include "drawing/hidden_display.hpp"
#include "drawing/library_messages.hpp"
#include "drawing/model_primitives.hpp"
#include "drawing/picking.hpp"
#include "drawing/plot_files.hpp"
#include "drawing/text_escape.hpp"
#include "drawing/views.hpp"
#include "graphics/graphs/graph_state.hpp"
#include "graphics/drivers/driver_table.hpp"
#include "graphics/kernel/attributes.hpp"
#include "graphics/kernel/device_management.hpp"
#include "graphics/kernel/transformations.hpp"
#include "services/environment/system_services.hpp"
#include "services/utility/utility_module.hpp"
#include "storage/settings/settings_access.hpp"
#include "toolkit/core/command_status.hpp"
#include "toolkit/linemode/output_queue.hpp"
#include "services/messages/message_module.hpp"
#include "services/messages/message_templates.hpp"
#include "services/utility/text_routines.hpp"
#include "services/utility/text_trim.hpp"

namespace drawing {
namespace {

// Holds the one library state that the drawing routines share and checks that they are called in a
// workable order. KTINIT sets the defaults, KTRSET lays the stored settings over them, KTSDEV
// chooses a device, KTBDRW and KTEDRW enclose each drawing, and KTEXIT releases the devices. The
// drawing state carries this order: -1 outside a drawing, 0 inside one with no display open, and
// the display's kind while one is open. Each device in the list has an init flag, which decides
// whether KTBDRW initialises the device or just clears it.
constexpr std::int32_t kStartDevice = 21;
constexpr std::array<float, 3> kDefaultEye = {0.6f, -1.0f, 0.5f};
constexpr std::array<std::int32_t, 4> kDefaultWorkstationWindow = {50, 120, 30, 100};
// Compared with the last two digits of a device number, so 290 counts as type 90. Type 6 is a plot
// device as well, although KTWNIO has no options for it.
constexpr std::array<std::int32_t, 8> kPlotDeviceTypes = {6, 9, 13, 35, 80, 87, 90, 93};

// The options of the state checker, with the texts shown when the state is true and
// when it is false.
struct CheckOption {
    std::string_view name;
    std::string_view when_true;
    std::string_view when_false;
};
// The position in this table, counted from 1, is the case number in option_state, so both must be
// changed together. The last entry is answered by the default case there.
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
        // Cases 2 to 6 read one number: 0 or more means that a drawing is open, above 0 that a
        // display is open in it, and the exact value tells its kind.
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
            // Asks about the current device, not about the devices in general.
            KTWDEV("GETini", flag);
            return flag;
        }
        default: return colours().table.count > 0;
    }
}

// An empty option becomes a blank, which matches neither G nor P and so ends in the callers'
// message about an unimplemented option.
char first_letter(std::string_view option) { return option.empty() ? ' ' : option[0]; }

// Copies a text into a blank-padded field.
template <std::size_t N>
void set_text(std::array<char, N>& field, std::string_view text) {
    services::copy_padded(field, text);
}

// Position of the device in the library's device list, 0 when absent.
std::int32_t find_device(std::int32_t device) {
    const KoltraLibraryState& s = library_state();
    // Entries are counted from 1, which leaves 0 free to mean absent.
    for (std::int32_t i = 1; i <= s.device_count; ++i)
        if (s.device_list[static_cast<std::size_t>(i)] == device) return i;
    return 0;
}

// Clears and releases an initialised device in the graphics package.
void release_device(std::int32_t device) {
    // The hundreds are dropped, so device 290 is released as type 90.
    const std::int32_t type = device % 100;
    SELDEV(type);
    CLRDEV(type, 0);
    RLSDEV(type);
}

// Appends the device to the list with its init flag false and returns its position.
// When the list is full the new device takes entry 10; a device initialised there is
// released first (with its plot file when it owns the open one), so that no device
// is left open without an entry.
std::int32_t add_device(std::int32_t device) {
    KoltraLibraryState& s = library_state();
    const std::int32_t entry = std::min(s.device_count + 1, kDeviceListSize);
    // The two are equal just when the list is full: with 10 places, a count of 3 gives entry 4,
    // while a count of 10 gives 10 again.
    if (entry == s.device_count && s.device_init_flag[static_cast<std::size_t>(entry)]) {
        const std::int32_t replaced = s.device_list[static_cast<std::size_t>(entry)];
        // An open plot file that belongs to the replaced device is closed by its own routine;
        // release_device is called in the other case alone.
        if (!plot_file().open_name.empty() && plot_file().file_device == replaced) {
            std::int32_t status = 0;
            close_plot_file(status);
            // A plot file that could not be closed whole fails the command that
            // replaced its device (its message is out).
            if (status == -4) toolkit::mark_command_failure();
        } else {
            release_device(replaced);
        }
    }
    s.device_count = entry;
    s.device_list[static_cast<std::size_t>(entry)] = device;
    // The flag must be cleared, since the entry may still carry that of the device it replaces,
    // and KTBDRW would then skip the initialisation.
    s.device_init_flag[static_cast<std::size_t>(entry)] = false;
    return entry;
}

}  // namespace

KoltraLibraryState& library_state() {
    static KoltraLibraryState state;
    return state;
}

void reset_library() {
    // The device list is overwritten without release_device being called, so devices still open
    // have to be released by KTEXIT beforehand.
    library_state() = KoltraLibraryState{};
    reset_displays();
    reset_views();
    reset_colours();
    reset_graph_state();
    reset_primitive_state();
    reset_hidden_state();
    reset_pick_state();
    reset_plot_file();
}

bool device_initialised(std::int32_t device) {
    const std::int32_t entry = find_device(device);
    // A device that is not in the list counts as not initialised.
    return entry != 0 && library_state().device_init_flag[static_cast<std::size_t>(entry)];
}

void set_device_initialised(std::int32_t device, bool flag) {
    const std::int32_t entry = find_device(device);
    // An unlisted device is ignored here, whereas KTWDEV adds the current device when it is
    // missing.
    if (entry != 0) library_state().device_init_flag[static_cast<std::size_t>(entry)] = flag;
}

bool is_plot_device(std::int32_t device) {
    const std::int32_t type = device % 100;
    return std::find(kPlotDeviceTypes.begin(), kPlotDeviceTypes.end(), type) != kPlotDeviceTypes.end();
}

}  // namespace drawing

using namespace drawing;

// Returns true when the caller must stop. The argument bad is the state that counts as the error:
// "Initialized" with false objects to a library that has not been started, "Drawing" with true to
// a drawing already open.
bool KTWCHK(std::string_view option, bool bad, bool report, std::string_view routine) {
    std::array<std::string_view, kCheckOptions.size()> names{};
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = kCheckOptions[i].name;
    const std::int32_t found = TXTFND(option, names, static_cast<std::int32_t>(names.size()));
    if (found <= 0) {
        message_line({"Illegal OPTION used in call to KTWCHK:", option});
        MSGUSE(2);
        // An unknown option counts as an error and is reported even when report is false.
        return true;
    }
    const bool state = option_state(found);
    const bool result = state == bad;
    if (result && report) {
        MSGPUT("Programming error using KolTra");
        if (services::trimmed_length(routine) > 0) message_append({"routine:", routine});
        const CheckOption& o = kCheckOptions[static_cast<std::size_t>(found - 1)];
        // The text follows the state found, so it states what is the case and not what was
        // expected.
        MSGPUT(state ? o.when_true : o.when_false);
        MSGUSE(2);
    }
    return result;
}

void KTWINI(std::int32_t mode, std::int32_t& status) {
    KoltraLibraryState& s = library_state();
    // Mode 1 sets the flag; other modes just ask, with status 0 for started and -1 for not.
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
        // KTBDRW sets the flag of the current device through this branch, so a device missing from
        // the list is entered first.
        if (entry == 0) entry = add_device(s.current_device);
        s.device_init_flag[static_cast<std::size_t>(entry)] = value;
    } else if (o == "GETini") {
        const std::int32_t entry = find_device(s.current_device);
        // The device must be listed before its flag is read; otherwise index 0, which stands for
        // no device, would be looked up.
        value = entry != 0 && s.device_init_flag[static_cast<std::size_t>(entry)];
    } else {
        MSGPUT("Error in KTWDEV:");
        message_line({"Unknown option :", option});
        MSGUSE(2);
    }
}

void KTSDEV(std::int32_t device, std::int32_t& status) {
    // The device may not change inside a drawing, because KTBDRW has already taken the viewport
    // and colour mode from it.
    if (KTWCHK("Initialized", false, true, "KTSDEV") || KTWCHK("Drawing", true, true, "KTSDEV")) {
        status = -2;
        return;
    }
    KoltraLibraryState& s = library_state();
    status = 0;
    s.current_device = device;
    const std::int32_t entry = find_device(device);
    if (entry != 0) {
        // Just an initialised device is selected in the graphics package now; for another one
        // KTBDRW does so after initialising it.
        if (s.device_init_flag[static_cast<std::size_t>(entry)]) SELDEV(device % 100);
    } else {
        add_device(device);
    }
    // Kept in step with the current device, as KTBDRW chooses between the plot and display colour
    // modes by this flag.
    s.plot_device_flag = is_plot_device(device);
}

void KTOPSC(std::string_view option, std::int32_t& code) {
    KoltraLibraryState& s = library_state();
    // The first letter alone decides, in either case, so "GET" and "g" are the same.
    const char letter = first_letter(option);
    if (letter == 'G' || letter == 'g') {
        code = s.page_size_code;
    } else if (letter == 'P' || letter == 'p') {
        // Code 0 asks for the default and stores 4, while 1 to 5 are stored as given. Another code
        // is reported and leaves the old page size in force.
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
        // The checks run in this order and the first failure sets the status: 60, 50, 40, 30 gives
        // -6 although left and right are also the wrong way round. A window of 0, 130, 0, 100
        // gives -2.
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
            // Stored once the four values have passed, so a refused window leaves the earlier one
            // whole.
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
        // The character is kept in the state and also handed to the text routines through TXCSET,
        // so that both use the same one.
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
    // The graph module's long loops poll the user's interrupt as a run does.
    graphs::graph_state().interrupt_poll = [] { return UxInterruptPending() != 0; };
    // The drivers and the package are started once; a repeated KTINIT resets the settings below
    // without starting them again.
    if (!s.package_started) {
        graphics::install_drivers();
        ZELG();
        s.package_started = true;
    }
    char escape = '@';
    KTOESC("PUT", escape);

    set_text(s.plot_file_prefix, "");
    const std::string_view trimmed_program = services::trim_trailing(program);
    // A program name with a blank inside it is not used as the plot file name; the fixed name
    // takes its place.
    set_text(s.plot_file_name,
             trimmed_program.find(' ') == std::string_view::npos ? trimmed_program : std::string_view("KOLTRA"));
    set_text(s.company_name, "");
    for (auto& title : s.user_titles) title.fill(' ');
    set_text(s.program_name, program);
    set_text(s.program_version, version);
    set_text(s.frame_keywords, keywords);

    // Returns before the init flag is set, so after a first call with a bad unit the routines that
    // check "Initialized" still refuse. The texts above have been changed by then.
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
    // Indexed by display kind with entry 0 unused; a next number of 1 means that the kind has no
    // displays yet.
    s.next_display_number = {0, 1, 1, 1};

    KTKCUR(-1);
    KTDOBJ(-1);
    for (std::int32_t kind : {kKind2D, kKind3D}) {
        // Runs over the full capacity, not just the existing displays, so that places filled later
        // have a viewing direction too.
        for (std::int32_t n = 1; n <= display_capacity(kind); ++n) {
            KoltraDisplay& d = display(kind, n);
            d.eye_vector = kDefaultEye;
            d.position_pending = true;
        }
    }

    s.workstation_window = kDefaultWorkstationWindow;
    // Page code 0 makes KTOPSC store its default, 4.
    std::int32_t page = 0;
    KTOPSC("PUT", page);

    // The list starts again with a single device that is not yet initialised; entries from an
    // earlier run are forgotten here, not released.
    s.current_device = kStartDevice;
    s.device_list.fill(0);
    s.device_init_flag.fill(false);
    s.device_list[1] = kStartDevice;
    s.device_count = 1;
    s.display_colour_mode = 1;
    s.plot_colour_mode = 0;
    // Taken from a freshly made state, which brings back the built-in page sizes without listing
    // them a second time.
    s.page_size_table = KoltraLibraryState{}.page_size_table;
    s.plot_device_flag = false;

    s.colour_drawing = true;
    clear_object_texts();
    s.character_font = 1;
    s.font_size_code = 2;
    s.font_millimetres = 2.0f;
    s.font_factor = 1.0f;
    s.fill_defaults = {-1, -1, -1};
    // Also switches the hidden display off; with the pick state set to 0 on the next line, the
    // shared store is no longer recording.
    clear_hidden_store();
    pick_state().pick_state = 0;
    CLICTL(1);

    KTWINI(1, status);
    s.viewport_factors = {1.0f, 0.97f};
    // Since the numbering was reset above, this display becomes graph display 1. KTBDRW measures
    // its characters and KTEDRW writes the title line in it.
    KTNDIS("GRAPH", kReservedDisplayName, status);
    s.reserved_display_number = 1;
    // The selection is cleared once more after the reserved display is made, so the program starts
    // with no display selected. The status returned is that of KTNDIS.
    s.selected_kind = 0;
    s.selected_number = 0;
}

void KTEXIT() {
    if (KTWCHK("Initialized", false, true, "KTEXIT")) return;
    KoltraLibraryState& s = library_state();
    for (std::int32_t i = 1; i <= s.device_count; ++i) {
        // KTOFIL takes no device argument, so the device in turn is made the current one, with its
        // plot flag, before the file is closed.
        s.current_device = s.device_list[static_cast<std::size_t>(i)];
        s.plot_device_flag = is_plot_device(s.current_device);
        // A device that was listed but never drawn on has nothing to release.
        if (!s.device_init_flag[static_cast<std::size_t>(i)]) continue;
        std::int32_t status = 0;
        KTOFIL("CLOSE", status);
        // A plot file that could not be closed whole fails the command that ends the
        // program (its message is out).
        if (status == -4) toolkit::mark_command_failure();
        // A device without a plot file of its own (not a plot device, or one whose
        // file is not open) is released here.
        if (s.device_init_flag[static_cast<std::size_t>(i)]) release_device(s.current_device);
        s.device_init_flag[static_cast<std::size_t>(i)] = false;
    }
    release_pick_buffer();
}

namespace {

// A text setting cut or blank-padded into the field.
template <std::size_t N>
void read_text_setting(std::string_view key, std::array<char, N>& field) {
    std::array<char, N> value{};
    // Blanks are put in first, so a setting that is not delivered leaves a blank field and not the
    // previous text.
    value.fill(' ');
    HXGETC(key, value);
    field = value;
}

// Whether the device list offers the device (as a display or a plot device).
bool offered_device(std::int32_t device) {
    std::array<std::string, 1> names{std::string(kDeviceNameLength, ' ')};
    std::array<std::int32_t, 1> numbers{device};
    // Status 1 and 2 are the two answers that count as offered; with another one KTRSET refuses
    // the device setting.
    std::int32_t count = 0, status = 0;
    GRDVCE("DEVICE-NAME", names, numbers, 1, count, status);
    return status == 1 || status == 2;
}

// The graph options of the settings, copied to every existing graph display.
void read_graph_settings() {
    KoltraLibraryState& s = library_state();
    KoltraGraphState& g = graph_state();
    // The next free number less one is the count of graph displays, the reserved display included:
    // a next number of 2 means one graph.
    const std::int32_t graphs = s.next_display_number[static_cast<std::size_t>(kKindGraph)] - 1;
    // These starting values stand when a setting is not delivered, as do the others set before
    // their reads below.
    std::int32_t grid = 1, markers = 1;
    float marker_size = 2.0f;
    HXGEIC("DRAW GRID", grid);
    HXGEIC("GRA LIN MARK", markers);
    HXGERC("GRA LIN M-SI", marker_size);
    for (std::int32_t number = 1; number <= graphs; ++number) {
        KoltraGraphOptions& o = g.options[static_cast<std::size_t>(number)];
        // Setting 1 is stored as option 3; other values are passed on as they are.
        o.grid_option = grid == 1 ? 3 : grid;
        o.markers_on = markers == 1;
        o.marker_size_factor = marker_size;
        std::array<std::int32_t, kMaxCurves> values{};
        std::int32_t n = 0, more = 0;
        HXGEIA("GRA LIN L-TY", kMaxCurves, 1, n, values, more);
        // The list counts from 0 and the curves from 1. Curves beyond the n values read keep the
        // line type they had.
        for (std::int32_t k = 0; k < n && k < kMaxCurves; ++k)
            o.curves[static_cast<std::size_t>(k + 1)].line_type = values[static_cast<std::size_t>(k)];
        // Cleared so that the count from the line types cannot be taken for that of the marker
        // types.
        n = 0;
        HXGEIA("GRA LIN M-TY", kMaxCurves, 1, n, values, more);
        for (std::int32_t k = 0; k < n && k < kMaxCurves; ++k)
            o.curves[static_cast<std::size_t>(k + 1)].marker = values[static_cast<std::size_t>(k)];
    }
    static constexpr std::array<std::string_view, 3> kFillKeys = {"GRA HIS FILL", "GRA BAR FILL", "GRA PIE FILL"};
    for (std::size_t k = 0; k < 3; ++k) {
        std::int32_t v = 0;
        HXGEIC(kFillKeys[k], v);
        // The sign of the setting chooses the default: negative gives 0, zero gives 2 and positive
        // gives 1. These defaults belong to the library, not to one graph.
        s.fill_defaults[k] = v < 0 ? 0 : (v == 0 ? 2 : 1);
    }
    static constexpr std::array<std::string_view, 3> kAxes = {"X", "Y", "Z"};
    for (std::size_t a = 0; a < 3; ++a) {
        // Builds the common start of the keys, so that the X axis reads "GRA X DEC-FO", "GRA X
        // MIN" and so on.
        const std::string axis = "GRA " + std::string(kAxes[a]) + " ";
        std::int32_t format = 0, fixed = 0, scale = 1, title_flag = 1;
        float minimum = 0.0f, maximum = 1.0f;
        std::array<char, 60> title{};
        HXGEIC(axis + "DEC-FO", format);
        HXGEIC(axis + "FIX/FR", fixed);
        // The limits are read for a fixed axis alone; otherwise the limits in the graph options
        // are left untouched below.
        if (fixed == 1) {
            HXGERC(axis + "MIN", minimum);
            HXGERC(axis + "MAX", maximum);
        }
        HXGEIC(axis + "LOGLIN", scale);
        HXGEIC(axis + "TITLE", title_flag);
        // The same key is read first as a number and then, unless that number is 1, as the title
        // text.
        if (title_flag != 1) read_text_setting(axis + "TITLE", title);
        for (std::int32_t number = 1; number <= graphs; ++number) {
            KoltraAxisOptions& x = g.options[static_cast<std::size_t>(number)].axes[a];
            x.label_format = format;
            x.fixed_limits = fixed == 1;
            // The third value is a tenth of the range: limits 0 and 50 give 5.
            if (x.fixed_limits) x.limits = {minimum, maximum, (maximum - minimum) * 0.1f};
            x.logarithmic = scale == 2;
            x.title_locked = title_flag != 1;
            // An axis whose title is not locked keeps the title it has.
            if (x.title_locked) x.title = title;
        }
    }
    std::int32_t explode = 1, visible = 2, orientation = 1, values = 2, position = 2;
    std::array<char, 60> segment{};
    segment.fill(' ');
    HXGEIC("GRA PIE EXPL", explode);
    // The segment stays blank unless the setting is 2, and the blank is copied too, so an earlier
    // choice does not linger in existing graphs.
    if (explode == 2) read_text_setting("GRA PIE SEGM", segment);
    HXGEIC("GRA PIE LAB VIS", visible);
    HXGEIC("GRA PIE LAB ORI", orientation);
    HXGEIC("GRA PIE LAB VAL", values);
    HXGEIC("GRA PIE LAB POS", position);
    for (std::int32_t number = 1; number <= graphs; ++number) {
        KoltraGraphOptions& o = g.options[static_cast<std::size_t>(number)];
        o.pie_exploded_segment = segment;
        o.pie_labels_visible = visible == 2;
        // The settings count from 1 and the options from 0, so 1 and 2 become 0 and 1; the
        // position below is treated the same way.
        o.pie_labels_rotated = orientation - 1;
        o.pie_labels_inside = position - 1;
        o.pie_label_values = values == 2;
    }
}

// The kind text and name of the selected display, empty when none is selected.
std::pair<std::string, std::string> remembered_display() {
    const KoltraLibraryState& s = library_state();
    if (s.selected_kind < 1 || s.selected_number < 1) return {};
    const KoltraDisplay& d = display(s.selected_kind, s.selected_number);
    return {std::string(kind_text(s.selected_kind)),
            std::string(services::trim_trailing(std::string_view(d.name.data(), d.name.size())))};
}

void select_again(const std::pair<std::string, std::string>& remembered) {
    // An empty kind means that nothing was selected before, so there is nothing to select again.
    if (remembered.first.empty()) return;
    std::int32_t status = 0;
    KTSDIS(remembered.first, remembered.second, status);
}

bool blank_text(std::span<const char> text) { return services::trimmed_length(services::view_of(text)) == 0; }

}  // namespace

// Reads each group of settings and applies it even when an earlier group was wrong. The status is
// set to 1 on a warning and otherwise left as the caller gave it, so the caller has to set it
// first.
void KTRSET(std::int32_t& status) {
    KoltraLibraryState& s = library_state();
    std::int32_t display_device = 0, plot_device = 0, destination = 1;
    HXGEIC("DISP DEVICE", display_device);
    HXGEIC("PLOT DEVICE", plot_device);
    HXGEIC("DISP DESTINA", destination);
    const std::int32_t device = destination == 1 ? drawing::display_device_in_use(display_device) : plot_device;
    // Starts as a failure, so a device that is not offered leads to the warning below without
    // KTSDEV being called. KTSDEV also fails inside a drawing.
    std::int32_t device_status = -1;
    s.device_setting_refused = !offered_device(device);
    if (!s.device_setting_refused) KTSDEV(device, device_status);
    if (destination == 1 && device_status == 0) drawing::report_display_on_dummy(device);
    if (device_status != 0) {
        MSGPUT("WARNING: Display device setting is in error");
        MSGUSE(1);
        status = 1;
    }

    // If none of the four settings is delivered, the zeros are refused by KTOWWS with -6, and the
    // window in force stays.
    std::array<std::int32_t, 4> window{};
    HXGEIC("DISP WI LEFT", window[0]);
    HXGEIC("DISP WI RIGH", window[1]);
    HXGEIC("DISP WI BOTT", window[2]);
    HXGEIC("DISP WI TOP ", window[3]);
    std::int32_t window_status = 0;
    KTOWWS("PUT", window, window_status);
    if (window_status != 0) {
        MSGPUT("WARNING: Workstation-Window setting is in error");
        MSGUSE(1);
        status = 1;
    }

    std::array<float, 3> eye{};
    HXGERC("DRAW EYE X", eye[0]);
    HXGERC("DRAW EYE Y", eye[1]);
    HXGERC("DRAW EYE Z", eye[2]);
    // A vector of almost no length gives no viewing direction, so the present eye is kept. The
    // default eye has a squared length of 0.36 + 1 + 0.25 = 1.61.
    if (eye[0] * eye[0] + eye[1] * eye[1] + eye[2] * eye[2] > 1.0e-5f) {
        for (std::int32_t kind : {kKind2D, kKind3D})
            for (std::int32_t n = 1; n <= display_capacity(kind); ++n) display(kind, n).eye_vector = eye;
    }

    HXGEIC("DRAW CHARACT", s.character_font);
    HXGEIC("DRAW FONT SZ", s.font_size_code);
    HXGERC("DRAW FONT FA", s.font_factor);
    HXGERC("DRAW FONT MM", s.font_millimetres);
    // Starts from the page size in force, and goes through KTOPSC so that an illegal code is
    // reported and not stored.
    std::int32_t page = s.page_size_code;
    HXGEIC("PLOT PAGE-SI", page);
    KTOPSC("PUT", page);
    HXGEIC("DISP COLOUR ", s.display_colour_mode);
    HXGEIC("PLOT COLOUR ", s.plot_colour_mode);
    read_text_setting("FIL PLO PRFX", s.plot_file_prefix);
    read_text_setting("FIL PLO NAME", s.plot_file_name);
    read_text_setting("COMPANY NAME", s.company_name);

    std::int32_t font = 0;
    HXGEIC("DRAW FONT", font);
    // Relies on the three kinds having consecutive numbers with graph first and 3D last. Unlike
    // the eye vector, the font is set for existing displays alone.
    for (std::int32_t kind = kKindGraph; kind <= kKind3D; ++kind)
        for (std::int32_t n = 1; n < s.next_display_number[static_cast<std::size_t>(kind)]; ++n)
            display(kind, n).text_font = font;

    read_graph_settings();

    static constexpr std::array<std::string_view, 4> kTitles = {"TITLE USER 1", "TITLE USER 2", "TITLE USER 3",
                                                                "TITLE USER 4"};
    // The titles are kept from index 1, so setting k goes to k + 1; the remaining titles are
    // blanked below.
    for (std::size_t k = 0; k < 4; ++k) read_text_setting(kTitles[k], s.user_titles[k + 1]);
    for (std::size_t k = 5; k <= kUserTitles; ++k) s.user_titles[k].fill(' ');
}

void KTWNIO(std::int32_t device, std::int32_t maxn, std::span<std::int32_t> options, std::int32_t& n) {
    const KoltraLibraryState& s = library_state();
    // The hundreds of the device number, but at least 2: device 335 gives 3 and plain 35 gives 2.
    const std::int32_t variant = std::max(device / 100, 2);
    const std::int32_t type = device % 100;
    // The page of the paper size chosen, A5 included: a plot made for a larger page
    // would not fit the paper.
    const auto p = static_cast<std::size_t>(std::clamp(s.page_size_code, 0, 5));
    const std::int32_t W = s.page_size_table[p][0];
    const std::int32_t H = s.page_size_table[p][1];
    // The paper of the page size as the drivers code it: 10 for A0, n for An.
    const std::int32_t paper = p == 0 ? 10 : static_cast<std::int32_t>(p);
    // This handle is the first option of the plot types below, so KTBDRW opens the plot file
    // before it asks for the options.
    const std::int32_t u = plot_file().file_handle;
    const std::array<std::int32_t, 4>& ws = s.workstation_window;
    std::vector<std::int32_t> o;
    switch (type) {
        case 13: o = {u}; break;
        case 35: o = {u, 1, variant, 0, 0, W / 10, H / 10, 1}; break;
        case 9:
        case 87: o = {u, 0, 1}; break;
        case 72: o = {0, 0, ws[0], ws[1], ws[2], ws[3], 0, 1, 0, 15}; break;
        case 80: o = {u, 0, 1, s.page_size_code}; break;
        // Every page of a PostScript plot file ends with showpage, so that a viewer or a
        // printer shows each drawing on a page of its own; a file of one drawing still
        // places as an EPS (an importer disables showpage). The driver is told the
        // paper of the page size, which its landscape page is turned about.
        case 90: o = {u, 1, s.plot_colour_mode, 0, 0, W, H, 0, 0, paper}; break;
        case 93: o = {u, 0, 0, 0, s.plot_colour_mode, W, H, 0}; break;
        // Other types get no options; n becomes 0 and KTBDRW then leaves NITOPT out.
        default: break;
    }
    // The entries the caller allows are zeroed first, but never past the end of the span. For type
    // 72 and a maximum of 50, ten values are followed by 40 zeros.
    const auto clear = std::min(static_cast<std::size_t>(std::max(maxn, 0)), options.size());
    std::fill_n(options.begin(), clear, 0);
    // A maximum below the number of values cuts the list short, and n tells how many were really
    // copied.
    n = std::min(static_cast<std::int32_t>(o.size()), static_cast<std::int32_t>(clear));
    std::copy_n(o.begin(), n, options.begin());
}

void KTWDVP(std::int32_t device, std::span<float, 4> viewport) {
    const std::int32_t type = device % 100;
    if (type == 72) {
        viewport[0] = 0.0f, viewport[1] = 1.0f, viewport[2] = 0.0f, viewport[3] = 1.0f;
        return;
    }
    std::array<std::int32_t, 1> ints{};
    std::array<float, 4> reals{};
    // No device number is passed, so the device must be selected already; KTBDRW calls this after
    // SELDEV.
    DEVESC(ints, 0, reals, 4);
    float a = reals[0];
    const float b = reals[1], scale = reals[3];
    // Limits the width to 1.3 times the height: with b at 1, a width of 1.6 becomes 1.3.
    if (type == 13) a = std::min(a, 1.3f * b);
    if (!is_plot_device(device)) {
        // The unit square is placed against the right and upper ends: a 1.3 and b 1 give 0.3 to
        // 1.3 across and 0 to 1 up.
        viewport[0] = a - 1.0f, viewport[1] = a, viewport[2] = b - 1.0f, viewport[3] = b;
        return;
    }
    float top = 0.94f, bottom = 0.03f;
    if (type == 13) top = 1.0f, bottom = 0.0f;
    if (type == 93) top = 0.86f, bottom = 0.0f;
    const KoltraLibraryState& s = library_state();
    const std::int32_t row = std::clamp(s.page_size_code, 0, 5);
    // The second number of the page row, divided by 1000: 210 gives 0.21. The four limits are
    // multiplied by it and divided by the device's scale.
    const float g = static_cast<float>(s.page_size_table[static_cast<std::size_t>(row)][1]) / 1000.0f;
    // Half the height also serves as half the width, so the viewport is square and centred across:
    // with top 0.94 and bottom 0.03 the side is 0.91 before scaling.
    const float half = (top - bottom) / 2.0f;
    const float c = a / 2.0f;
    viewport[0] = (c - half) * g / scale;
    viewport[1] = (c + half) * g / scale;
    viewport[2] = bottom * g / scale;
    viewport[3] = top * g / scale;
}

void KTBDRW(std::int32_t& status) {
    status = 0;
    if (KTWCHK("Initialized", false, true, "KTBDRW") || KTWCHK("Drawing", true, true, "KTBDRW")) {
        status = -2;
        return;
    }
    std::int32_t file_status = 0;
    // Opened before the drawing state changes, so a failure returns with no drawing begun.
    KTOFIL("OPEN", file_status);
    if (file_status < 0) {
        status = -2;
        return;
    }
    KoltraLibraryState& s = library_state();
    const std::int32_t device = s.current_device;
    bool initialised = false;
    KTWDEV("GETini", initialised);
    if (!initialised) {
        std::array<std::int32_t, 50> options{};
        std::int32_t n = 0;
        KTWNIO(device, 50, options, n);
        // The options must reach the package before NITDEV below, which initialises the device
        // with them.
        if (n > 0) NITOPT(options, n);
        if (device % 100 == 72) {
            const std::string program(services::trim_trailing(services::view_of(s.program_name)));
            const std::string version(services::trim_trailing(services::view_of(s.program_version)));
            std::string first = program + " " + version;
            // Each of the two texts is cut or padded to exactly 20 characters.
            first.resize(20, ' ');
            std::string second = program;
            second.resize(20, ' ');
            const std::array<std::string, 2> texts = {first, second};
            DEVOPT({}, 0, {}, 0, texts, 2);
            std::int32_t hwnd = 0, st = 0;
            // The window handle comes from the program's arguments and starts at 0. Both DEVOPT
            // calls that follow are made before the device is initialised.
            UxArgIntF("HWND", hwnd, st);
            const std::array<std::int32_t, 1> host = {hwnd};
            DEVOPT(host, -14, {}, 0, {}, 0);
            std::int32_t instance = 0;
            UxArgFlagF("HINST", instance, st);
            G1SHWN(instance);
            const std::array<std::int32_t, 1> child = {1};
            DEVOPT(child, -16, {}, 0, {}, 0);
        }
        NITDEV(device);
        SELDEV(device);
        // The colour table is written after the device has been initialised and selected, as there
        // is no device to take it before.
        KTWCTB();
        bool flag = true;
        KTWDEV("PUTini", flag);
    } else {
        // A device used before is cleared for the new drawing and keeps its options, so settings
        // read by KTWNIO have no effect here.
        SELDEV(device);
        CLRDEV(device, 0);
        // Clearing a display device also drops a picture buffer still held for picking; a plot
        // device leaves that buffer alone.
        if (!s.plot_device_flag && !pick_state().picture_buffer.empty()) release_pick_buffer();
    }
    s.colour_drawing = (s.plot_device_flag ? s.plot_colour_mode : s.display_colour_mode) == 1;
    KTWDVP(device, s.device_viewport);
    VPORT(s.device_viewport);
    display_table().display_viewport = s.device_viewport;
    // Set before the reserved display is opened below, so that the display is opened inside a
    // drawing.
    s.drawing_state = 0;
    TXFONT(s.character_font);
    if (!blank_text(s.company_name) || !blank_text(s.frame_keywords)) {
        const auto remembered = remembered_display();
        std::int32_t st = 0;
        KTBDIS("GRAPH", kReservedDisplayName, st);
        const std::array<float, 6>& w = display(kKindGraph, s.reserved_display_number).current_window;
        // Leaves a strip of 1.5 character heights at the top for the title line: a character
        // height of 0.02 in a window 1 high gives 0.97. The size is taken while the reserved
        // display is open.
        s.viewport_factors[1] = 1.0f - 1.5f * character_size().height / (w[3] - w[2]);
        KTEDIS(st);
        // Opening the reserved display took over the selection, so the program's own display is
        // selected again.
        select_again(remembered);
    } else {
        s.viewport_factors[1] = 1.0f;
    }
    // Each drawing starts with an empty store; whether the hidden display is on does not change
    // here.
    free_hidden_store_arrays();
}

void KTEDRW(std::int32_t& status) {
    // The status is set ahead of each check, so an early return carries the right code: -2 while a
    // display is still open, -1 when no drawing is.
    status = -2;
    if (KTWCHK("Drawing DIS", true, true, "KTEDRW")) return;
    status = -1;
    if (KTWCHK("Drawing", false, true, "KTEDRW")) return;
    status = 0;
    KoltraLibraryState& s = library_state();
    const auto remembered = remembered_display();
    std::int32_t st = 0;
    KTBDIS("GRAPH", kReservedDisplayName, st);
    KTDFRM();

    const std::string_view keywords = services::view_of(s.frame_keywords);
    // Looks for the word anywhere in the keywords, so their order and separators do not matter.
    auto has = [&](std::string_view word) { return keywords.find(word) != std::string_view::npos; };
    std::string title(80, ' ');
    std::size_t p = 0;  // 0-based position of the next part
    // Writes the part at p and moves p one past the text so far, which leaves one blank between
    // parts: after "ABC" the next part starts at index 4. What runs beyond 80 characters is cut
    // off.
    auto put = [&](std::string_view part) {
        part = services::trim_trailing(part);
        if (p < title.size()) title.replace(p, std::min(part.size(), title.size() - p), part.substr(0, title.size() - p));
        p = static_cast<std::size_t>(services::trimmed_length(title)) + 1;
    };
    if (has("BREXO")) {
        title.replace(0, 5, "BREXO");
        // The word fills indexes 0 to 4, and index 5 stays blank before the next part.
        p = 6;
    }
    if (has("PROG")) put(services::view_of(s.program_name));
    if (has("VERS")) put(services::view_of(s.program_version));

    std::string date;
    // The date is written even when the keywords ask for the time alone, since the time is
    // appended to it.
    if (has("DATE") || has("TIME")) {
        std::array<char, 11> day{};
        DATSTR(day);
        date = std::string(services::trim_trailing(services::view_of(day)));
        std::replace(date.begin(), date.end(), '-', ' ');
        if (has("TIME")) {
            std::array<char, 8> clock{};
            TIMSTR(clock);
            if (!date.empty()) date.push_back(' ');
            date.append(clock.data(), 5);  // HH:MM: the seconds are dropped
        }
    }

    const KoltraCharacterSize size = character_size();
    const float w = size.width, h = size.height;
    float x = w;
    const float y = 1.0f - 1.1f * h;
    if (has("ZRV")) {
        float x0 = 0.0f, x1 = 0.0f, y0 = 0.0f, y1 = 0.0f;
        std::int32_t zrv = 0;
        KTDZRV("UL", w, 1.0f - 0.1f * h, "H", 1.3f * h, x0, x1, y0, y1, zrv);
        // The title starts one character width to the right of what KTDZRV drew; without it the
        // title starts at one width from the left edge.
        x = x1 + w;
    }
    auto write = [&](float at, const std::string& text) {
        const std::array<float, 3> point = {at, y, 0.0f};
        const std::array<std::string, 1> lines = {text};
        std::int32_t mark = 0;
        KTDMRK(0, point, lines, 1, mark);
    };
    const std::string_view title_text = services::trim_trailing(title);
    if (!title_text.empty()) write(x, std::string(title_text));
    // Set against the right edge with one character width to spare: 11 characters of width 0.01
    // start at 0.88.
    if (!date.empty()) write(1.0f - (static_cast<float>(date.size()) + 1.0f) * w, date);
    const std::string_view company = services::trim_trailing(services::view_of(s.company_name));
    // Centred by the number of characters before escaped_text changes the text: 10 characters of
    // width 0.01 start at 0.45.
    if (!company.empty())
        write((1.0f - static_cast<float>(company.size()) * w) / 2.0f, escaped_text(company));
    if (!blank_text(s.frame_keywords) || !company.empty()) {
        // The line lies 1.5 character heights below the top, the same distance that KTBDRW takes
        // off the viewport factor, so the two must be changed together.
        const float line_y = 1.0f - 1.5f * h;
        const std::array<float, 2> lx = {0.0f, 1.0f}, ly = {line_y, line_y}, lz = {0.0f, 0.0f};
        std::int32_t line = 0;
        KTDLIN(0, lx, ly, lz, -1, line);
    }
    // The reserved display is closed before the program's own display is selected again.
    KTEDIS(st);
    select_again(remembered);
    // Cleared last, so the title line is still drawn as part of the drawing; after this KTBDRW and
    // KTSDEV are accepted again.
    s.drawing_state = -1;
}
