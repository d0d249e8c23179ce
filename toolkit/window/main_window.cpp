// toolkit/window/main_window.cpp
//
// The main window on the window layer: creation, tool bar, text area, command panel,
// title and the notices of its own controls; and the menu bar model with its lazy
// pull-downs.
#include "toolkit/window/main_window.hpp"

#include <algorithm>
#include <array>
#include <chrono>

#include "resources/bitmaps.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/strings.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit/window/text_windows.hpp"

namespace toolkit {

using window_layer::ControlKind;
using window_layer::ControlSpec;
using window_layer::Notice;
using window_layer::NoticeKind;
using window_layer::Point;
using window_layer::Size;

namespace {

// The command buttons: label, the text they execute, whether the prompt is refreshed.
struct CommandButton {
    std::string_view label;
    std::string_view text;
    bool refresh;
    std::string_view tip;
};
constexpr std::array<CommandButton, 8> kCommandButtons{{
    {"..", "..", true, "Abort current command"},
    {"#", "#", true, "Insert new command"},
    {"//", ":", true, "Select current default"},
    {";", ";", true, "Select default repeatedly"},
    {"?", "?", false, "Simple help"},
    {"??", "??", false, "Extended help"},
    {"@", "@", true, "Read current command input file"},
    {"@1", "@ 1", true, "Read one line from file"},
}};

constexpr std::string_view kLineEnd = "\r\n";

bool ends_with_line_end(std::string_view text) { return !text.empty() && text.back() == '\n'; }

// The entry with the identifier among the entries and their cascades' (nullptr: none).
template <typename Entries>
auto entry_in(Entries& entries, std::int32_t id) -> decltype(&*entries.begin()) {
    for (auto& e : entries) {
        if (e.id == id) return &e;
        if (auto* below = entry_in(e.entries, id)) return below;
    }
    return nullptr;
}

}  // namespace

MainWindow::MainWindow(window_layer::WindowSystem& system, MainWindowHooks hooks)
    : system_(system), hooks_(std::move(hooks)) {}

bool MainWindow::state(std::string_view name) const { return hooks_.app_state && hooks_.app_state(name); }

void MainWindow::create(std::string_view program_name) {
    program_name_ = std::string(program_name);
    const window_layer::ScreenInfo screen = system_.screen();
    const WindowRect place = main_window_placement(screen.width);
    client_ = {0, 0, place.width, place.height};
    window_ = system_.create_dialog("Wenlox Application", {place.width, place.height});
    system_.place_dialog(window_, {place.x, place.y}, {place.width, place.height});
    // The icon named by the program (the family manager's for MANAGER, which this
    // program does not carry: no icon then).
    if (UxStrUpper(program_name) != "MANAGER")
        (void)system_.set_window_icon(window_, resources::bitmap_png(program_name));
}

std::string status_list_tip(std::string_view program_name) {
    const std::string upper = UxStrUpper(program_name);
    if (upper.find_first_not_of(' ') == std::string::npos || upper == "BREXO MANAGER") return "BREXO Status Lists";
    return "Status List for " + std::string(program_name);
}

void MainWindow::build_contents() {
    // Owner-drawn tool-bar buttons: the normal and the pressed bitmap; every button is
    // as large as the bitmap loaded last (a pair that cannot be loaded leaves the
    // button without picture).
    auto button = [&](std::int32_t id, std::string_view bitmap, std::string tip) {
        system_.create_control(window_, ControlSpec{ControlKind::PushButton, id, {}, {bitmap_width_, bitmap_height_}, ""});
        const std::string name(bitmap);
        window_layer::Size size;
        if (system_.set_button_pictures(window_, id, resources::bitmap_png(name + "U"), resources::bitmap_png(name + "D"),
                                        size)) {
            bitmap_width_ = size.width;
            bitmap_height_ = size.height;
        }
        system_.set_tooltip(window_, id, tip);
    };
    button(kCommandModeToggle, "TTYINP", "Toggle command input mode");
    status_button_ = UxStrUpper(program_name_) != "STATUS";
    if (status_button_) button(kStatusListButton, "STATUS", status_list_tip(program_name_));
    button(kReadCommandFile, "JNLO", "Read command input file");
    button(kCloseCommandFile, "JNLC", "Close command input file");
    button(kCut, "CUT", "Cut selected text to clipboard");
    button(kCopy, "COPY", "Copy selected text to clipboard");
    button(kPaste, "PASTE", "Paste text from clipboard");
    // The text area shows messages and tables in the fixed-pitch font, so that their
    // columns line up.
    ControlSpec area{ControlKind::MultiLineEdit, kMainTextArea, {}, {}, ""};
    area.fixed_pitch = true;
    system_.create_control(window_, area);
    // The messages are read, selected and copied, never edited there.
    system_.set_read_only(window_, kMainTextArea);
    file_open_ = hooks_.command_file_open && hooks_.command_file_open();
    lay_out();
}

void MainWindow::build_panel() {
    if (panel_built_) return;
    panel_built_ = true;
    system_.create_control(window_, ControlSpec{ControlKind::Label, kPromptLabel, {}, {}, prompt_});
    system_.create_control(window_, ControlSpec{ControlKind::MultiLineEdit, kCommandInput, {}, {}, ""});
    for (std::size_t i = 0; i < kCommandButtons.size(); ++i) {
        const std::int32_t id = kFirstCommandButton + static_cast<std::int32_t>(i);
        system_.create_control(window_, ControlSpec{ControlKind::PushButton, id, {}, {},
                                                    std::string(kCommandButtons[i].label)});
        system_.set_tooltip(window_, id, kCommandButtons[i].tip);
    }
    system_.create_control(window_, ControlSpec{ControlKind::List, kCommandList, {}, {}, ""});
}

void MainWindow::lay_out() {
    MainLayoutInput in;
    in.client = client_;
    in.units = units_;
    in.status_button = status_button_;
    in.bitmap_width = bitmap_width_;
    in.bitmap_height = bitmap_height_;
    in.no_linemode_toolbar = state("NoLinemodeToolbar");
    in.no_clipboard_toolbar = state("NoClipboardToolbar");
    in.command_file_open = file_open_;
    in.command_mode = command_mode_;
    in.graphics = graphics_ != 0;
    in.command_list_needs = list_needs_;
    layout_ = lay_out_main_window(in);
    place_graphics_window();
    auto place = [&](std::int32_t id, const WindowRect& r, bool shown) {
        system_.place_control(window_, id, Point{r.x, r.y}, Size{r.width, r.height}, shown);
    };
    for (const PlacedControl& c : layout_.toolbar) place(c.id, c.rect, c.shown);
    place(kMainTextArea, layout_.text_area, true);
    // A text area made smaller (the graphics area taken in, command mode switched) keeps
    // its newest line in view.
    system_.show_last_line(window_, kMainTextArea);
    if (!panel_built_) return;
    place(kPromptLabel, layout_.prompt_label, layout_.panel_shown);
    place(kCommandInput, layout_.input_line, layout_.panel_shown);
    for (const PlacedControl& c : layout_.panel_buttons) place(c.id, c.rect, layout_.panel_shown && c.shown);
    place(kCommandList, layout_.command_list, layout_.panel_shown);
}

void MainWindow::echo(std::string_view text) {
    std::string added(text);
    if (!ends_with_line_end(added)) added += kLineEnd;
    const TextChange change = append_text(text_, added, kMainTextLimit);
    if (window_ == 0) return;
    show_text_change(system_, window_, kMainTextArea, text_, change);
    system_.show_last_line(window_, kMainTextArea);
    // A command that runs long writes its lines as it goes: they are shown as it goes.
    keep_painted();
}

void MainWindow::keep_painted() {
    if (window_ == 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_painted_ >= std::chrono::milliseconds(100)) {
        last_painted_ = now;
        system_.paint_pending();
    }
}

void MainWindow::set_title(std::string_view program_title, std::string_view suffix) {
    std::string title(program_title);
    if (suffix.find_first_not_of(' ') != std::string_view::npos) {
        title += "  ";
        title += suffix;
    }
    system_.set_dialog_title(window_, title);
}

void MainWindow::refresh_prompt(std::string_view prompt) {
    prompt_ = std::string(prompt);
    system_.set_text(window_, kPromptLabel, prompt_);
    if (!panel_built_) return;
    const std::vector<std::string> alternatives = hooks_.alternatives ? hooks_.alternatives() : std::vector<std::string>{};
    list_lines_ = command_list_lines(alternatives);
    system_.clear_items(window_, kCommandList);
    for (const std::string& line : list_lines_) system_.add_item(window_, kCommandList, line);
    const std::int32_t chosen = hooks_.default_alternative ? hooks_.default_alternative() : -1;
    std::vector<std::int32_t> selected;
    if (chosen >= 0 && static_cast<std::size_t>(chosen) < alternatives.size()) {
        // The lines keep the alternatives' order except the EXIT one, moved to the end.
        const auto at = std::find(list_lines_.begin(), list_lines_.end(), alternatives[chosen]);
        if (at != list_lines_.end()) selected.push_back(static_cast<std::int32_t>(at - list_lines_.begin()));
    }
    system_.set_selection(window_, kCommandList, selected);
    // At the command level the list grows (and never shrinks again, so that the window
    // keeps its layout) to show its longest keyword whole; the longer lines of the
    // prompts inside a command scroll.
    if (hooks_.line_dialog_pending && hooks_.line_dialog_pending()) return;
    const std::int32_t needs = system_.preferred_size(window_, kCommandList).width;
    if (needs > list_needs_) {
        list_needs_ = needs;
        lay_out();
    }
}

void MainWindow::execute_command_line(bool refresh, std::string_view text) {
    const bool interrupt = hooks_.interrupt_pending && hooks_.interrupt_pending();
    const std::string line = interrupt ? std::string("..") + std::string(kLineEnd) : std::string(text);
    std::string prompt = hooks_.run_line ? hooks_.run_line(line) : std::string();
    if (prompt.empty()) prompt.assign(1, ' ');
    const bool open = hooks_.command_file_open && hooks_.command_file_open();
    if (open != file_open_) {
        file_open_ = open;
        lay_out();
    }
    if (refresh) {
        if (command_mode_) {
            refresh_prompt(prompt);
        } else if (hooks_.line_dialog_pending && hooks_.line_dialog_pending()) {
            command_mode_ = true;
            build_panel();
            lay_out();
            refresh_prompt(prompt);
        }
    } else {
        prompt_ = prompt;
    }
    // The input line is cleared after every run (else its line would run again with
    // the next one typed) and keeps the keys: a window the command opened for output
    // does not take them.
    if (!panel_built_) return;
    system_.set_text(window_, kCommandInput, "");
    if (command_mode_) system_.focus_control(window_, kCommandInput);
}

void MainWindow::echo_and_execute(std::string_view line, bool refresh) {
    std::string text(line);
    text += kLineEnd;
    echo(text);
    execute_command_line(refresh, text);
}

void MainWindow::toggle_command_mode() {
    if (command_mode_) {
        if (hooks_.line_dialog_pending && hooks_.line_dialog_pending()) echo_and_execute("..", true);
        command_mode_ = false;
    } else {
        command_mode_ = true;
        build_panel();
    }
    if (panel_built_) refresh_prompt(prompt_);
    lay_out();
    // Typing goes on in the command input line.
    if (command_mode_) system_.focus_control(window_, kCommandInput);
}

void MainWindow::take_keys() {
    system_.activate_dialog(window_);
    if (command_mode_ && panel_built_) system_.focus_control(window_, kCommandInput);
}

void MainWindow::command_list_chosen() {
    const std::vector<std::int32_t> chosen = system_.selection(window_, kCommandList);
    if (chosen.empty() || static_cast<std::size_t>(chosen.front()) >= list_lines_.size()) return;
    const std::string line = list_lines_[static_cast<std::size_t>(chosen.front())];
    if (!executable_list_line(line)) {
        system_.set_selection(window_, kCommandList, {});
        return;
    }
    echo_and_execute(line, true);
}

bool MainWindow::handle(const Notice& notice) {
    if (window_ == 0 || notice.window != window_) return false;
    switch (notice.kind) {
    case NoticeKind::CloseRequest:
        if (hooks_.close) hooks_.close();
        return true;
    case NoticeKind::Resized:
        if (notice.size.width > 0 && notice.size.height > 0) {
            client_ = {0, 0, notice.size.width, notice.size.height};
            lay_out();
        }
        return true;
    case NoticeKind::Control:
        break;
    case NoticeKind::User:
        if (notice.code != window_layer::kHandOverMessage) return false;
        take_graphics_window(notice.control);
        return true;
    default:
        return false;
    }
    const std::int32_t id = notice.control;
    if ((id == kCommandInput || id == kMainTextArea) && notice.code == window_layer::kEditSetFocus) {
        // The focus the text area is given goes on to the input line, so that what is
        // typed next is a command; the text area stays the one Copy copies from.
        if (id == kCommandInput && focus_moved_) {
            focus_moved_ = false;
            return true;
        }
        if (hooks_.focus_edit) hooks_.focus_edit(id);
        if (id == kMainTextArea && command_mode_ && panel_built_) {
            focus_moved_ = true;
            system_.focus_control(window_, kCommandInput);
        }
        return true;
    }
    if (id == kCommandInput) {
        if (notice.code != window_layer::kEditChange) return true;
        const std::string typed = system_.text(window_, kCommandInput);
        if (executes_now(typed)) {
            echo(typed);
            execute_command_line(true, typed);
        }
        return true;
    }
    if (id == kCommandList) {
        if (notice.code == window_layer::kListSelectionChange) command_list_chosen();
        return true;
    }
    if (notice.code != window_layer::kButtonClicked) return id >= kCommandModeToggle && id <= kCut + 2;
    if (id == kCommandModeToggle) {
        toggle_command_mode();
    } else if (id == kStatusListButton) {
        // A placeholder: the status lists have no action of their own here.
    } else if (id == kReadCommandFile) {
        const std::string name = hooks_.choose_command_file ? hooks_.choose_command_file(command_folder_) : "";
        if (!name.empty()) {
            execute_command_line(true, "@" + name + std::string(kLineEnd));
            const std::size_t slash = name.rfind('/');
            if (slash != std::string::npos) command_folder_ = name.substr(0, slash + 1);
        }
    } else if (id == kCloseCommandFile) {
        echo_and_execute("@..", true);
    } else if (id >= kFirstCommandButton && id < kFirstCommandButton + static_cast<std::int32_t>(kCommandButtons.size())) {
        if (!command_mode_) return true;
        const CommandButton& b = kCommandButtons[static_cast<std::size_t>(id - kFirstCommandButton)];
        echo_and_execute(b.text, b.refresh);
    } else {
        return false;
    }
    return true;
}

// ---- The embedded graphics window ---------------------------------------------------------

bool MainWindow::take_graphics_window(window_layer::Handle graphics) {
    if (graphics_ != 0 || graphics == 0 || window_ == 0 || !system_.surface_exists(graphics)) return false;
    graphics_ = graphics;
    press_keys_ = 0;
    // Room for the square area: the main window grows (keeping at least its width)
    // and moves so that it stays on the screen.
    Point top_left;
    Size client{client_.width, client_.height};
    if (!system_.dialog_place(window_, top_left, client) || client.width <= 0 || client.height <= 0) {
        top_left = {};
        client = {client_.width, client_.height};
    }
    const window_layer::ScreenInfo screen = system_.screen();
    const WindowRect placed = hand_over_window({top_left.x, top_left.y, client.width, client.height},
                                               {0, 0, screen.width, screen.height},
                                               hand_over_space(units_, command_mode_, list_needs_));
    system_.place_dialog(window_, {placed.x, placed.y}, {placed.width, placed.height});
    // The window system keeps the window's frame on the screen and may have made it
    // smaller for that: the layout takes the client area it has.
    Size now;
    if (!system_.dialog_place(window_, top_left, now) || now.width <= 0 || now.height <= 0)
        now = {placed.width, placed.height};
    client_ = {0, 0, now.width, now.height};
    system_.set_window_observer(graphics_, [this](const Notice& n) { graphics_notice(n); });
    lay_out();
    system_.show_surface(graphics_, true, false);
    return true;
}

void MainWindow::place_graphics_window() {
    if (graphics_ == 0) return;
    const WindowRect& r = layout_.graphics_area;
    system_.move_surface(graphics_, {r.x, r.y});
    system_.resize_surface(graphics_, {std::max(r.width, 1), std::max(r.height, 1)});
}

void MainWindow::graphics_notice(const Notice& n) {
    // The key state of a pick: 1 plain, 2 with Shift, 3 with Ctrl.
    const auto key_state = [this] {
        const window_layer::Modifiers m = system_.modifiers();
        return m.control ? 3 : (m.shift ? 2 : 1);
    };
    switch (n.kind) {
    case NoticeKind::Destroyed:
        system_.set_window_observer(graphics_, {});
        graphics_ = 0;
        press_keys_ = 0;
        lay_out();
        return;
    case NoticeKind::MousePress:
        if (n.button != 1) return;
        press_ = n.position;
        press_keys_ = key_state();
        return;
    case NoticeKind::MouseRelease: {
        if (n.button != 1 || press_keys_ == 0) return;
        const std::int32_t keys = key_state();
        const std::int32_t pressed = press_keys_;
        press_keys_ = 0;
        if (!counts_as_pick(press_.x, press_.y, pressed, n.position.x, n.position.y, keys)) return;
        const Size size = system_.client_size(graphics_);
        UxGraPointPicked(graphics_, n.position.x, size.height - 1 - n.position.y, 1, keys);
        return;
    }
    default:
        return;
    }
}

// ---- Menu bar ---------------------------------------------------------------------------

MenuBarModel::MenuBarModel(ControlIdentifiers& identifiers, MenuHooks hooks)
    : identifiers_(identifiers), hooks_(std::move(hooks)) {}

void MenuBarModel::build(Item& menu_bar) {
    pull_downs_.clear();
    for (Item* child = menu_bar.first_child; child != nullptr; child = child->next) {
        if (child->type != kPullDown || !(hooks_.active && hooks_.active(*child))) continue;
        pull_downs_.push_back(PullDownMenu{child, UxItemShownLabel(*child), !child->insensitive, {}});
    }
}

bool MenuBarModel::fill(Item& pull_down, std::vector<MenuEntry>& entries) {
    if (hooks_.update && !hooks_.update(pull_down)) return false;
    std::vector<MenuEntry> made;
    for (Item* child = pull_down.first_child; child != nullptr; child = child->next) {
        const std::int32_t type = child->type;
        if (type != kMenuButton && type != kPushButton && type != kToggleButton && type != kSeparator &&
            type != kPullDown)
            continue;
        if (!(hooks_.active && hooks_.active(*child))) continue;  // an inactive child loses its entry
        const auto kept = std::find_if(entries.begin(), entries.end(), [&](const MenuEntry& e) { return e.item == child; });
        MenuEntry entry;
        if (kept != entries.end()) {
            entry = std::move(*kept);
        } else {
            entry.item = child;
            entry.id = identifiers_.next();
            entry.label = UxItemShownLabel(*child);
            entry.separator = type == kSeparator;
        }
        entry.cascade = type == kPullDown;
        entry.enabled = !child->insensitive;
        entry.checked = type == kToggleButton && hooks_.toggled_on && hooks_.toggled_on(*child);
        made.push_back(std::move(entry));
    }
    entries = std::move(made);
    return true;
}

void MenuBarModel::about_to_open(std::size_t position) {
    if (position >= pull_downs_.size()) return;
    PullDownMenu& menu = pull_downs_[position];
    if (!fill(*menu.item, menu.entries)) return;
    menu.enabled = !menu.item->insensitive;
}

bool MenuBarModel::about_to_open_cascade(std::int32_t id) {
    MenuEntry* cascade = nullptr;
    for (PullDownMenu& menu : pull_downs_)
        if ((cascade = entry_in(menu.entries, id)) != nullptr) break;
    if (cascade == nullptr || !cascade->cascade) return false;
    if (fill(*cascade->item, cascade->entries)) cascade->enabled = !cascade->item->insensitive;
    return true;
}

const MenuEntry* MenuBarModel::entry(std::int32_t id) const {
    for (const PullDownMenu& menu : pull_downs_)
        if (const MenuEntry* e = entry_in(menu.entries, id)) return e;
    return nullptr;
}

Item* MenuBarModel::find(std::int32_t id) const {
    const MenuEntry* e = entry(id);
    return e == nullptr ? nullptr : e->item;
}

}  // namespace toolkit
