// toolkit/window/controls.cpp
//
// The rules of the item types' controls (see the header).
#include "toolkit/window/controls.hpp"

#include <unistd.h>

#include <algorithm>
#include <cctype>

namespace toolkit {
namespace {

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(' ');
    return std::string(s.substr(first, last - first + 1));
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// The folder part of a path, up to and including its last "/"; empty without one.
std::string folder_part(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// The base name: after the last "/", up to its first full stop.
std::string base_name(std::string_view path) {
    const auto slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return std::string(name.substr(0, name.find('.')));
}

std::string with_final_slash(std::string s) {
    if (!s.empty() && s.back() != '/') s += '/';
    return s;
}

}  // namespace

FieldGeometry field_geometry(double input_x, double input_y, std::int32_t width, std::int32_t length,
                             const LayoutUnits& units) {
    FieldGeometry g;
    g.rect.x = units_to_pixels(input_x, units.char_width);
    g.rect.y = units_to_pixels(input_y, units.row_height);
    g.rect.width = 2 * kControlPadding + width * units.char_width;
    g.rect.height = static_cast<std::int32_t>(units.row_height * units.line_factor) + 2 * kControlPadding;
    g.scrolls = width < length;
    return g;
}

double default_input_x(double label_x, std::int32_t label_length) { return label_x + label_length + 3; }

BrowseRequest browse_request(const BrowseField& field) {
    BrowseRequest r;
    r.folder = field.directory;
    r.title = field.top_label.empty() ? field.label : field.top_label;
    const std::string own = trimmed(field.text);
    const std::string initial = field.companion ? trimmed(*field.companion) + own : own;
    // Without a folder part the folder stays empty, which the dialogs take as the
    // current folder (with a companion too: the companion names the folder).
    r.initial_folder = folder_part(initial);
    r.proposed_name = base_name(initial);

    std::size_t first = 0;
    if (!field.types.empty() && same_ignoring_case(trimmed(field.types[0]), "OLD")) {
        r.must_exist = true;
        first = 1;
    }
    std::vector<std::string> patterns;
    for (std::size_t i = first; i < field.types.size(); i += 2) {
        std::string pattern = trimmed(field.types[i]);
        if (field.upper_case) pattern = upper(pattern);
        const std::string description = i + 1 < field.types.size() ? trimmed(field.types[i + 1]) : pattern;
        if (!r.filter.empty()) r.filter += '|';
        r.filter += description + '|' + pattern;
        patterns.push_back(pattern);
    }
    if (!patterns.empty()) {
        const std::string& p = patterns.front();
        if (p.size() >= 3 && p.size() <= 5 && p.compare(0, 2, "*.") == 0 && p.find('*', 2) == std::string::npos)
            r.default_extension = p.substr(2);
    }
    return r;
}

BrowseResult browse_result(const BrowseField& field, const std::string& chosen, const std::string& current) {
    std::string path = chosen;
    const std::string current_folder = with_final_slash(current);
    // A file in the current folder is taken without its folder.
    if (!field.directory && !current_folder.empty() && folder_part(path) == current_folder)
        path = path.substr(current_folder.size());
    BrowseResult result;
    if (field.companion) {
        result.companion = folder_part(path);
        result.field = base_name(path);
        return result;
    }
    result.field = path;
    return result;
}

std::string start_file_status(const std::string& path) {
    return ::access(path.c_str(), R_OK | W_OK) == 0 ? "Old" : "New";
}

MatrixRows::MatrixRows(std::int32_t columns, std::int32_t separator)
    : separator_(separator), widths_(static_cast<std::size_t>(std::max(columns, 1)), 0) {}

bool MatrixRows::usable(const std::vector<std::string>& fields) const {
    if (fields.size() != widths_.size()) return false;
    return std::none_of(fields.begin(), fields.end(), [](const std::string& f) { return trimmed(f).empty(); });
}

void MatrixRows::widen(const std::vector<std::string>& fields) {
    for (std::size_t c = 0; c < widths_.size(); ++c)
        widths_[c] = std::max(widths_[c], static_cast<std::int32_t>(trimmed(fields[c]).size()));
}

bool MatrixRows::add_at(std::size_t at, const std::vector<std::string>& fields) {
    if (!usable(fields)) return false;
    widen(fields);
    std::vector<std::string> row;
    for (const std::string& f : fields) row.push_back(trimmed(f));
    values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
    const std::size_t next = at + 1 < values_.size() ? at + 1 : at;
    selected_ = {static_cast<std::int32_t>(next)};
    cleared_ = true;
    return true;
}

void MatrixRows::include(const std::vector<std::string>& fields) {
    cleared_ = false;
    if (add_at(values_.size(), fields)) last_ = last_insertion_ = Insertion::Include;
}

void MatrixRows::insert_before(const std::vector<std::string>& fields) {
    cleared_ = false;
    const std::size_t at =
        selected_.empty() ? values_.size() : static_cast<std::size_t>(*std::min_element(selected_.begin(), selected_.end()));
    if (add_at(at, fields)) last_ = last_insertion_ = Insertion::InsertBefore;
}

std::string MatrixRows::overwrite(const std::vector<std::string>& fields) {
    cleared_ = false;
    if (selected_.empty()) return "Cannot Overwrite: No item is selected\n";
    if (selected_.size() > 1) return "Cannot Overwrite: More than one item is selected\n";
    if (!usable(fields)) return {};
    widen(fields);
    const auto row = static_cast<std::size_t>(selected_.front());
    values_[row].clear();
    for (const std::string& f : fields) values_[row].push_back(trimmed(f));
    if (row + 1 < values_.size()) {
        selected_ = {static_cast<std::int32_t>(row + 1)};
        last_ = Insertion::Overwrite;
    } else {
        selected_.clear();
        last_ = last_insertion_ = Insertion::Include;
    }
    cleared_ = true;
    return {};
}

std::string MatrixRows::apply_last(const std::vector<std::string>& fields) {
    if (last_ == Insertion::Overwrite) return overwrite(fields);
    if (last_insertion_ == Insertion::InsertBefore)
        insert_before(fields);
    else
        include(fields);
    return {};
}

void MatrixRows::exclude() {
    std::vector<std::int32_t> rows = selected_;
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (std::int32_t r : rows)
        if (r >= 0 && r < count()) values_.erase(values_.begin() + r);
    selected_.clear();
}

void MatrixRows::clear() {
    values_.clear();
    selected_.clear();
}

void MatrixRows::assign(const std::vector<std::vector<std::string>>& rows) {
    clear();
    std::fill(widths_.begin(), widths_.end(), 0);
    for (const auto& row : rows) {
        std::vector<std::string> kept;
        for (std::size_t c = 0; c < widths_.size(); ++c) kept.push_back(c < row.size() ? trimmed(row[c]) : std::string());
        widen(kept);
        values_.push_back(std::move(kept));
    }
}

void MatrixRows::select(std::vector<std::int32_t> rows) {
    std::erase_if(rows, [this](std::int32_t r) { return r < 0 || r >= count(); });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    selected_ = std::move(rows);
}

std::vector<std::string> MatrixRows::rows() const {
    std::vector<std::string> shown;
    for (const auto& row : values_) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) line.append(static_cast<std::size_t>(separator_), ' ');
            line += row[c];
            if (c + 1 < row.size()) line.append(static_cast<std::size_t>(widths_[c]) - row[c].size(), ' ');
        }
        shown.push_back(std::move(line));
    }
    return shown;
}

ListFill fill_list(const std::vector<std::string>& entries, const std::function<bool(std::string_view)>& passes,
                   const std::vector<std::string>& selection, std::int32_t visible_rows, bool matrix,
                   std::int32_t scroll_bar_width, const LayoutUnits& units) {
    ListFill fill;
    std::size_t longest = 0;
    for (const std::string& e : entries) {
        if (passes && !passes(e)) continue;
        if (std::find(selection.begin(), selection.end(), e) != selection.end())
            fill.selected_rows.push_back(static_cast<std::int32_t>(fill.shown.size()));
        longest = std::max(longest, e.size());
        fill.shown.push_back(e);
    }
    fill.width = static_cast<std::int32_t>(longest) * units.char_width + 2 * kControlPadding + 2;
    if (static_cast<std::int32_t>(fill.shown.size()) >= visible_rows || matrix) fill.width += scroll_bar_width;
    return fill;
}

std::int32_t scroll_top_row(std::int32_t row, std::int32_t rows, std::int32_t visible_rows) {
    std::int32_t top = row > 0 && visible_rows > 1 ? row - 1 : row;
    top = std::min(top, std::max(rows - std::max(visible_rows, 1), 0));
    return std::max(top, 0);
}

std::int32_t list_height(std::int32_t visible_rows, const LayoutUnits& units) {
    return static_cast<std::int32_t>(visible_rows * units.row_height * units.line_factor) + 2 * kControlPadding;
}

ButtonLabel push_button_label(std::string_view label, std::string_view parent_label, bool tool_bar) {
    if (!trimmed(label).empty()) return {std::string(label), {}};
    ButtonLabel b;
    b.warning = "WARNING: PushButton has no label. Parent is: ";
    b.warning += parent_label;
    b.warning += '\n';
    if (!tool_bar) b.label = "?Label?";
    return b;
}

std::vector<UnitPoint> final_button_row(UnitPoint row, const std::vector<std::int32_t>& label_lengths) {
    std::vector<UnitPoint> places;
    UnitPoint at{row.x, row.y + 0.2};
    for (std::int32_t length : label_lengths) {
        places.push_back(at);
        at.x += length + 6;
    }
    return places;
}

UnitPoint radio_button_place(UnitPoint box_input, std::int32_t index) {
    return {box_input.x, box_input.y - 0.05 + 0.95 * index};
}

std::int32_t option_menu_width(const std::vector<Alternative>& alternatives, std::int32_t arrow_width,
                               const LayoutUnits& units) {
    std::int32_t by_length = 0, by_extent = 0;
    for (const Alternative& a : alternatives) {
        const std::int32_t more_chars = a.opens_dialog ? 3 : 0;
        by_length = std::max(by_length, (a.length + more_chars) * units.char_width);
        by_extent = std::max(by_extent, a.extent + 2 + more_chars * units.char_width);
    }
    return std::max(by_length, by_extent) + 2 * kControlPadding + arrow_width;
}

std::int32_t prompt_list_next_row(std::int32_t selected, std::int32_t rows) {
    if (rows <= 0) return -1;
    const std::int32_t stored = selected < 0 || selected >= rows ? 0 : selected;
    return (stored + 1) % rows;
}

std::vector<std::string> text_edit_lines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            continue;
        }
        line += c;
    }
    lines.push_back(std::move(line));
    return lines;
}

}  // namespace toolkit
