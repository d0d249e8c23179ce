// window/qt/qt_dialogs.hpp
//
// Dialog windows and their controls on Qt Widgets, with the behaviours the window
// interface takes from its platform bent into place: radio buttons and check boxes
// that only the layer checks, one default push button that Return presses (none when
// cleared), key-ups of F1 and Return forwarded from every control, Escape and the
// title bar's close turned into close requests, control notices with the control
// class's codes, and the busy mode that holds user input back while a callback runs.
// Qt types stay inside the source file.
#pragma once
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "window/layer/window_system.hpp"

class QFont;
class QWidget;

namespace window_qt {

class QtDialogs {
public:
    using Notify = std::function<void(const window_layer::Notice&)>;
    explicit QtDialogs(Notify notify);
    ~QtDialogs();

    bool owns(window_layer::Handle h) const;
    void create_dialog(window_layer::Handle h, std::string_view title, window_layer::Size client);
    // The dialog stays above its owner and its controls scroll where the screen is
    // smaller than it (see WindowSystem::set_dialog_owner).
    void set_owner(window_layer::Handle h, window_layer::Handle owner);
    void show_dialog(window_layer::Handle h, bool shown);
    void show_without_keys(window_layer::Handle h);
    void destroy_dialog(window_layer::Handle h);
    bool create_control(window_layer::Handle h, const window_layer::ControlSpec& spec);
    // The fonts of the controls made from now on (see WindowSystem::set_control_fonts).
    void set_control_fonts(const QFont& dialog, const QFont& fixed_pitch);
    void set_default_button(window_layer::Handle h, std::int32_t id);
    void set_check(window_layer::Handle h, std::int32_t id, bool on);
    bool checked(window_layer::Handle h, std::int32_t id);
    void place_control(window_layer::Handle h, std::int32_t id, window_layer::Point position,
                       window_layer::Size size, bool shown);
    void set_title(window_layer::Handle h, std::string_view title);
    void set_text(window_layer::Handle h, std::int32_t id, std::string_view text);
    // Adds the text at the end of a text area (see WindowSystem::append_text); false for
    // a control that is none.
    bool append_text(window_layer::Handle h, std::int32_t id, std::string_view added, std::size_t drop);
    std::string text(window_layer::Handle h, std::int32_t id);
    void add_item(window_layer::Handle h, std::int32_t id, std::string_view item);
    std::vector<std::int32_t> selection(window_layer::Handle h, std::int32_t id);
    void set_selection(window_layer::Handle h, std::int32_t id, const std::vector<std::int32_t>& positions);
    void begin_busy(window_layer::Handle h, std::int32_t stop_id);
    void end_busy();
    bool stop_pressed() const;

    // Text windows and common dialogs.
    void place_dialog(window_layer::Handle h, window_layer::Point top_left, window_layer::Size client);
    bool dialog_place(window_layer::Handle h, window_layer::Point& top_left, window_layer::Size& client);
    std::string selected_text(window_layer::Handle h, std::int32_t id);
    QWidget* window_of(window_layer::Handle h);
    // The widget that holds the dialog's children: the client area below its menu bar
    // when it has one, else the window itself.
    QWidget* client_of(window_layer::Handle h);

    // Rows of lists and option menus.
    std::int32_t item_count(window_layer::Handle h, std::int32_t id);
    std::string item_text(window_layer::Handle h, std::int32_t id, std::int32_t row);
    void insert_item(window_layer::Handle h, std::int32_t id, std::int32_t row, std::string_view item);
    bool remove_item(window_layer::Handle h, std::int32_t id, std::int32_t row);
    void clear_items(window_layer::Handle h, std::int32_t id);
    std::int32_t visible_items(window_layer::Handle h, std::int32_t id);
    void set_top_item(window_layer::Handle h, std::int32_t id, std::int32_t row);

    // Control state.
    void show_control(window_layer::Handle h, std::int32_t id, bool shown);
    void enable_control(window_layer::Handle h, std::int32_t id, bool enabled);
    bool control_place(window_layer::Handle h, std::int32_t id, window_layer::Point& position,
                       window_layer::Size& size);
    void set_tooltip(window_layer::Handle h, std::int32_t id, std::string_view tip);
    void focus_control(window_layer::Handle h, std::int32_t id);
    std::int32_t focused_control(window_layer::Handle h);
    window_layer::Handle active_dialog();
    void activate_dialog(window_layer::Handle h);
    void enable_dialog(window_layer::Handle h, bool enabled);

    // Text areas of text windows.
    void set_read_only(window_layer::Handle h, std::int32_t id);
    void show_last_line(window_layer::Handle h, std::int32_t id);

    // The main window's needs: preferred sizes, edit requests, usable controls, menus.
    window_layer::Size preferred_size(window_layer::Handle h, std::int32_t id);
    bool edit_request(window_layer::Handle h, std::int32_t id, window_layer::WindowSystem::EditRequest request);
    bool control_usable(window_layer::Handle h, std::int32_t id);
    void set_menu(window_layer::Handle h, std::int32_t position, std::string_view label, bool enabled,
                  const std::vector<window_layer::WindowSystem::MenuEntrySpec>& entries);
    void set_submenu(window_layer::Handle h, std::int32_t cascade,
                     const std::vector<window_layer::WindowSystem::MenuEntrySpec>& entries);
    void truncate_menus(window_layer::Handle h, std::int32_t count);
    bool set_button_pictures(window_layer::Handle h, std::int32_t id, std::span<const std::uint8_t> normal,
                             std::span<const std::uint8_t> pressed, window_layer::Size& size);
    bool set_window_icon(window_layer::Handle h, std::span<const std::uint8_t> picture);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace window_qt
