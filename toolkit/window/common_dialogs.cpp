// toolkit/window/common_dialogs.cpp
#include "toolkit/window/common_dialogs.hpp"

#include <algorithm>
#include <cmath>

#include "window/layer/printer_entry.hpp"

namespace toolkit {

using window_layer::WindowSystem;

// Cuts the filter at each "|" and joins the parts two by two, so "Text|*.txt|All|*" gives (Text,
// *.txt) and (All, *). Empty parts in the middle are kept, since dropping one would shift each
// later pair.
std::vector<std::pair<std::string, std::string>> filter_pairs(std::string_view filter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // After a final "|" start equals the filter's size, so the bound is <=: that pass adds the
    // empty part removed below.
    while (start <= filter.size() && !filter.empty()) {
        const std::size_t bar = filter.find('|', start);
        const std::size_t end = bar == std::string_view::npos ? filter.size() : bar;
        parts.emplace_back(filter.substr(start, end - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    // A filter written with a final "|" leaves an empty last part.
    if (!parts.empty() && parts.back().empty()) parts.pop_back();
    std::vector<std::pair<std::string, std::string>> pairs;
    // A last part without a partner is left out: "A|*.a|B" gives one pair.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) pairs.emplace_back(parts[i], parts[i + 1]);
    return pairs;
}

// Finds the folder and extension by position in the path. For "/a/b.c/file.txt" folder_length is 6
// and extension_stop is 11. An empty choice, or one of kMaxPathLength characters or more, returns
// the default answer with no path set.
FileAnswer file_answer_of(std::string_view chosen) {
    FileAnswer answer;
    if (chosen.empty() || chosen.size() >= kMaxPathLength) return answer;
    answer.path = std::string(chosen);
    const std::size_t slash = chosen.rfind('/');
    const std::size_t name = slash == std::string_view::npos ? 0 : slash + 1;
    answer.folder_length = slash == std::string_view::npos ? 0 : slash;
    const std::size_t stop = chosen.rfind('.');
    // The stop must lie after the name's first character: in "/a/b.c/file" the last stop belongs
    // to the folder, and in "/a/.rc" it begins the name, so neither sets an extension.
    if (stop != std::string_view::npos && stop > name) answer.extension_stop = stop;
    return answer;
}

FileAnswer open_file_dialog(WindowSystem& system, const FileOpenRequest& request) {
    WindowSystem::FileChoice choice;
    choice.owner = request.owner;
    choice.title = request.title;
    choice.filter = filter_pairs(request.filter);
    choice.folder = request.folder;
    choice.name = request.name;
    choice.default_extension = request.default_extension;
    choice.must_exist = request.must_exist;
    // Asking for an existing file implies an existing path, whatever the request says about the
    // path.
    choice.path_must_exist = request.must_exist || request.path_must_exist;
    return file_answer_of(system.choose_file(choice));
}

// Ends the folder with a single "/" so that a file name can be appended. An empty choice stays
// empty rather than becoming the root, and a folder longer than 258 characters is returned
// unchanged.
std::string folder_result(std::string_view chosen) {
    std::string folder(chosen);
    if (!folder.empty() && folder.size() <= 258 && folder.back() != '/') folder.push_back('/');
    return folder;
}

std::string browse_folder(WindowSystem& system, window_layer::Handle owner, std::string_view title,
                          std::string_view initial) {
    return folder_result(system.choose_folder(owner, title, initial));
}

// True only when a printer was chosen and its "device,driver,port" entry was written; a dismissed
// dialog leaves the entry untouched.
bool printer_setup(WindowSystem& system, window_layer::Handle owner) {
    window_layer::PrinterSpec chosen;
    if (!system.choose_printer(owner, chosen)) return false;
    // An answer without a printer's name names no printer: the entry is kept.
    if (chosen.device.empty()) return false;
    return window_layer::write_printer_entry(chosen.device + "," + chosen.driver + "," + chosen.port);
}

// A height of exactly 1024 is not tall. The fixed pitch font drops to 7 points only on a tall
// screen with 120 dots per inch both ways.
std::int32_t font_points(FontRole role, std::int32_t screen_height, std::int32_t dpi_x, std::int32_t dpi_y) {
    const bool tall = screen_height > 1024;
    if (role == FontRole::FixedPitch) return tall && dpi_x == 120 && dpi_y == 120 ? 7 : 8;
    return tall ? 9 : 8;
}

// A point is 1/72 inch: 8 points at 96 dots per inch is 10.67, rounded to 11 pixels.
std::int32_t font_pixel_height(std::int32_t points, std::int32_t dpi) {
    return static_cast<std::int32_t>(std::lround(static_cast<double>(points) * dpi / 72.0));
}

window_layer::Font interface_font(FontRole role, const window_layer::ScreenInfo& screen) {
    // Dots per inch from the screen's width in millimetres; 96 when it is unknown.
    const std::int32_t dpi = screen.width_mm > 0 && screen.width > 0
                                 ? static_cast<std::int32_t>(std::lround(screen.width * 25.4 / screen.width_mm))
                                 : 96;
    window_layer::Font font;
    font.family = role == FontRole::FixedPitch ? window_layer::FontFamily::Mono : window_layer::FontFamily::Sans;
    // The one horizontal density serves both axes. The lower bound of 1 keeps the height positive
    // when a very low density rounds it to 0.
    font.cell_height = std::max(1, font_pixel_height(font_points(role, screen.height, dpi, dpi), dpi));
    return font;
}

// With a measured sample the width is the mean per character, cut to a whole pixel, and the height
// excludes the leading. Without one, the average width is raised by a tenth for a proportional
// font (7 becomes 8) and the leading is added.
CharSize char_size(std::int32_t sample_width, const FontFacts& facts) {
    if (sample_width > 0) return {sample_width / static_cast<std::int32_t>(kMeasureSample.size()), facts.height};
    std::int32_t width = facts.average_width;
    if (facts.average_width != facts.maximum_width)
        width = static_cast<std::int32_t>(std::lround(facts.average_width * 1.1));
    return {width, facts.height + facts.external_leading};
}

CharSize measure_font(WindowSystem& system, const window_layer::Font& font) {
    const std::int32_t sample = system.measure_text(font, kMeasureSample).width;
    FontFacts facts;
    facts.height = font.cell_height;
    // The single letters are measured only when the sample gave no width; "x" stands for the
    // average and "W" for the widest character, and equal widths mark a fixed pitch font.
    if (sample <= 0) {
        facts.average_width = system.measure_text(font, "x").width;
        facts.maximum_width = system.measure_text(font, "W").width;
    }
    return char_size(sample, facts);
}

ScreenRect screen_rectangle(WindowSystem& system) {
    const window_layer::ScreenInfo s = system.screen();
    if (s.width <= 0 || s.height <= 0) return {0, 0, 1024, 768};
    return {0, 0, s.width, s.height};
}

// The right and bottom edges are corrected first and the left and top last, so a rectangle larger
// than the screen keeps its top left corner visible: 1200 wide on a screen of 1000 at 0 moves to
// -200, then back to 0.
ScreenRect pull_onto_screen(ScreenRect r, const ScreenRect& screen) {
    if (r.x + r.width > screen.x + screen.width) r.x = screen.x + screen.width - r.width;
    if (r.y + r.height > screen.y + screen.height) r.y = screen.y + screen.height - r.height;
    r.x = std::max(r.x, screen.x);
    r.y = std::max(r.y, screen.y);
    return r;
}

ScreenRect move_to(ScreenRect r, std::int32_t x, std::int32_t y) {
    r.x = x;
    r.y = y;
    return r;
}

// A rectangle larger than the reference gets a negative offset and sticks out on both sides;
// nothing here keeps it on the screen.
ScreenRect centre_on(ScreenRect r, const ScreenRect& ref) {
    r.x = ref.x + (ref.width - r.width) / 2;
    r.y = ref.y + (ref.height - r.height) / 2;
    return r;
}

// Puts the row at the top unless that would leave blank space below the last one. With 10 rows and
// 4 visible, row 3 gives 3 but row 8 gives 6. No value means there is nothing to scroll to.
std::optional<std::int32_t> list_top_row(std::int32_t row, std::int32_t count, std::int32_t visible) {
    if (row < 0 || visible <= 0) return std::nullopt;
    if (count - row < visible) return std::max(0, count - visible);
    return row;
}

std::optional<std::string> ControlRef::window_text() {
    std::string t = system_.text(dialog_, id_);
    if (t.empty()) return std::nullopt;
    return t;
}

std::optional<std::string> ControlRef::selected_text() {
    std::string t = system_.selected_text(dialog_, id_);
    if (t.empty()) return std::nullopt;
    return t;
}

// An absent text adds nothing, whereas an empty one is still inserted as a row.
void ControlRef::add(std::optional<std::string_view> text) {
    if (text) system_.insert_item(dialog_, id_, -1, *text);
}

// An empty row gives no value, just as a negative row does.
std::optional<std::string> ControlRef::row_text(std::int32_t row) {
    if (row < 0) return std::nullopt;
    std::string t = system_.item_text(dialog_, id_, row);
    if (t.empty()) return std::nullopt;
    return t;
}

// Returns the number of rows afterwards, not the place of the new one.
std::int32_t ControlRef::insert(std::int32_t row, std::optional<std::string_view> text) {
    if (text) system_.insert_item(dialog_, id_, row, *text);
    return count();
}

// The search includes from itself, so a caller stepping through the selection passes the last
// result plus one, until -1 comes back.
std::int32_t ControlRef::next_selected(std::int32_t from) {
    for (std::int32_t row : system_.selection(dialog_, id_))
        if (row >= from) return row;
    return -1;
}

std::vector<std::string> ControlRef::selected_texts() {
    std::vector<std::string> texts;
    for (std::int32_t row : system_.selection(dialog_, id_)) texts.push_back(system_.item_text(dialog_, id_, row));
    return texts;
}

bool ControlRef::is_selected(std::int32_t row) {
    const std::vector<std::int32_t> sel = system_.selection(dialog_, id_);
    return std::find(sel.begin(), sel.end(), row) != sel.end();
}

// Row -1 means all rows, selected or cleared together; another row outside the list changes
// nothing.
void ControlRef::set_selected(std::int32_t row, bool on) {
    std::vector<std::int32_t> sel;
    if (row == -1) {
        if (on)
            for (std::int32_t r = 0; r < count(); ++r) sel.push_back(r);
    } else {
        if (row < 0 || row >= count()) return;
        sel = system_.selection(dialog_, id_);
        // Taking the row out first keeps it from appearing twice when it was already selected.
        std::erase(sel, row);
        if (on) {
            sel.push_back(row);
            std::sort(sel.begin(), sel.end());
        }
    }
    system_.set_selection(dialog_, id_, sel);
}

void ControlRef::scroll(std::int32_t row) {
    const std::optional<std::int32_t> top = list_top_row(row, count(), system_.visible_items(dialog_, id_));
    if (top) system_.set_top_item(dialog_, id_, *top);
}

void ControlRef::replace(std::int32_t row, std::string_view text) {
    // The removal runs before the insertion, so the new text takes the old row's place; if nothing
    // was removed, the text is inserted at -1, as add does.
    system_.insert_item(dialog_, id_, system_.remove_item(dialog_, id_, row) ? row : -1, text);
}

// Selects this row alone; a row outside the list, such as the -1 from current, clears the
// selection.
void ControlRef::set_current(std::int32_t row) {
    if (row < 0 || row >= count()) system_.set_selection(dialog_, id_, {});
    else system_.set_selection(dialog_, id_, {row});
}

// An empty or all-blank text clears the selection. Otherwise the first row with exactly this text
// is selected, and without a match the selection stays as it was.
void ControlRef::select_text(std::string_view text) {
    if (text.find_first_not_of(' ') == std::string_view::npos) {
        system_.set_selection(dialog_, id_, {});
        return;
    }
    for (std::int32_t row = 0; row < count(); ++row)
        if (system_.item_text(dialog_, id_, row) == text) {
            system_.set_selection(dialog_, id_, {row});
            return;
        }
}

std::int32_t ControlRef::current() {
    const std::vector<std::int32_t> sel = system_.selection(dialog_, id_);
    return sel.empty() ? -1 : sel.front();
}

}  // namespace toolkit
