// toolkit/window/common_dialogs.hpp
//
// The small services of the window interface: the file-open dialog, the folder
// browser and the printer set-up; the two fonts of the interface (the fixed-pitch font
// and the dialog font) and the measuring of a font's characters; the screen-rectangle
// operations and the scrolling rule of lists. Paths use "/" as their separator.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/window/text_windows.hpp"
#include "window/layer/window_system.hpp"

namespace toolkit {

// A filter written "description|pattern|description|pattern..." as its pairs; a last
// description without a pattern is dropped.
std::vector<std::pair<std::string, std::string>> filter_pairs(std::string_view filter);

// The answer of the file-open dialog: the path (none when cancelled), the length of
// its folder part without the final "/", and the position of the full stop before its
// extension (0 when it has none). Both are 0 when cancelled.
struct FileAnswer {
    std::optional<std::string> path;
    std::size_t folder_length = 0;
    std::size_t extension_stop = 0;
};
FileAnswer file_answer_of(std::string_view chosen);

struct FileOpenRequest {
    window_layer::Handle owner = 0;
    std::string title;
    std::string filter;  // "|"-separated
    std::string folder;
    std::string name;
    std::string default_extension;
    bool must_exist = false;
    bool path_must_exist = false;
};
inline constexpr std::size_t kMaxPathLength = 260;
// Runs the file-open dialog; a path longer than the path buffer counts as cancelled.
FileAnswer open_file_dialog(window_layer::WindowSystem& system, const FileOpenRequest& request);

// A chosen folder ends with "/" (added for results of 1 to 258 characters).
std::string folder_result(std::string_view chosen);
// Runs the folder browser; "" when cancelled.
std::string browse_folder(window_layer::WindowSystem& system, window_layer::Handle owner, std::string_view title,
                          std::string_view initial);
// Runs the printer set-up; on confirmation the default-printer entry is written as
// "device,driver,port". False when cancelled or the entry could not be written.
bool printer_setup(window_layer::WindowSystem& system, window_layer::Handle owner);

// Fonts: points by role and screen, and the pixel height of a font of that size.
enum class FontRole { FixedPitch, Dialog };
std::int32_t font_points(FontRole role, std::int32_t screen_height, std::int32_t dpi_x, std::int32_t dpi_y);
// points x dots per inch / 72, rounded to the nearest.
std::int32_t font_pixel_height(std::int32_t points, std::int32_t dpi);
// The layer's font of the role on that screen.
window_layer::Font interface_font(FontRole role, const window_layer::ScreenInfo& screen);

// What is known of a font when the sample text cannot be measured.
struct FontFacts {
    std::int32_t average_width = 0;
    std::int32_t maximum_width = 0;
    std::int32_t height = 0;
    std::int32_t external_leading = 0;
};
inline constexpr std::string_view kMeasureSample = "abcdefghIJKLMNOP";
// The character size: the sample's width / 16 and the font's height; when the sample's
// width is unknown (0), the average width (x 1.1 when it differs from the maximum
// width) and the height plus the external leading.
CharSize char_size(std::int32_t sample_width, const FontFacts& facts);
// The character size of a layer font, measured.
CharSize measure_font(window_layer::WindowSystem& system, const window_layer::Font& font);

// Screen rectangles.
ScreenRect screen_rectangle(window_layer::WindowSystem& system);  // 0, 0, 1024, 768 when unknown
ScreenRect pull_onto_screen(ScreenRect rect, const ScreenRect& screen);
ScreenRect move_to(ScreenRect rect, std::int32_t x, std::int32_t y);
ScreenRect centre_on(ScreenRect rect, const ScreenRect& reference);

// The top row that makes `row` visible in a list of `count` rows with `visible` rows
// shown; none for a negative row or no visible rows.
std::optional<std::int32_t> list_top_row(std::int32_t row, std::int32_t count, std::int32_t visible);

// Thin wrappers over a control of a dialog (lists, option menus, buttons, edits); a
// missing window or control reads as empty and takes no change.
class ControlRef {
public:
    ControlRef(window_layer::WindowSystem& system, window_layer::Handle dialog, std::int32_t id)
        : system_(system), dialog_(dialog), id_(id) {}

    std::optional<std::string> window_text();    // none when empty
    std::optional<std::string> selected_text();  // none when nothing is selected
    bool check() { return system_.checked(dialog_, id_); }
    void set_check(std::int32_t value) { system_.set_check(dialog_, id_, value != 0); }

    // Lists (the option-menu wrappers are the same calls on an option menu).
    void add(std::optional<std::string_view> text);
    void reset() { system_.clear_items(dialog_, id_); }
    bool remove(std::int32_t row) { return system_.remove_item(dialog_, id_, row); }
    std::optional<std::string> row_text(std::int32_t row);  // none for a negative row or an empty one
    // Inserts before the row (a row out of range appends); the row count after it.
    std::int32_t insert(std::int32_t row, std::optional<std::string_view> text);
    std::int32_t next_selected(std::int32_t from);  // -1 when none
    std::vector<std::string> selected_texts();
    bool is_selected(std::int32_t row);
    std::int32_t selected_count() { return static_cast<std::int32_t>(system_.selection(dialog_, id_).size()); }
    void set_selected(std::int32_t row, bool on);  // row -1: every row
    std::int32_t count() { return system_.item_count(dialog_, id_); }
    void scroll(std::int32_t row);
    void replace(std::int32_t row, std::string_view text);
    void set_current(std::int32_t row);  // -1: none
    void select_text(std::string_view text);  // exact; an empty or blank text selects none
    std::int32_t current();  // -1 when none

private:
    window_layer::WindowSystem& system_;
    window_layer::Handle dialog_;
    std::int32_t id_;
};

}  // namespace toolkit
