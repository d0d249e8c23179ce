// toolkit/window/text_windows.hpp
//
// Text windows of the window interface: top-level windows with a read-only text area
// (identifier 900) and a row of up to ten push buttons (identifiers 1000, 1001, ...).
// One of them, the print window, shows the paged print output that goes to the
// screen; its Stop button stops further text from being added until the next print
// job begins. At most ten text windows exist, kept in creation order. A window the
// user closes keeps its last rectangle and is made again there by the next append.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "window/layer/window_system.hpp"

namespace toolkit {

inline constexpr std::int32_t kTextAreaId = 900;
inline constexpr std::int32_t kFirstTextButtonId = 1000;
inline constexpr std::size_t kMaxTextWindows = 10;
inline constexpr std::size_t kMaxTextButtons = 10;
inline constexpr std::size_t kDefaultTextLimit = 10000;
inline constexpr std::size_t kPrintTextLimit = 30000;
inline constexpr std::int32_t kTextWindowMargin = 4;

struct TextWindow;
using TextButtonHandler = std::function<void(TextWindow&)>;

struct TextButton {
    std::string label;
    std::string tooltip;
    std::int32_t id = 0;
    TextButtonHandler handler;
};

struct ScreenRect {
    std::int32_t x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct TextWindow {
    std::string short_name;  // the document name of its hardcopies
    std::string caption;
    std::string icon;
    window_layer::Handle frame = 0;  // 0 while the window is closed
    std::vector<TextButton> buttons;
    std::size_t limit = kDefaultTextLimit;
    std::int32_t rows = 24;
    std::int32_t columns = 80;
    bool trimming = false;
    bool shown = false;
    ScreenRect saved{10, 10, 10, 10};
    std::string content;  // what the text area shows
};

// The append rule of text areas: line ends become "\n" (a carriage return before a line
// feed is dropped); `limit` 0 means no trimming.
// An empty area, or a text at least the limit, is replaced by the text; otherwise,
// when old and new would exceed the limit, the old text loses its first half (up to
// and including the first line end at or after its middle) before the text is added.
// What changed: the characters dropped from the front of the old text (all of it when
// it was replaced), and the characters added at the end, so that a text area is given
// only the change (WindowSystem::append_text).
struct TextChange {
    std::size_t dropped = 0;
    std::size_t added = 0;
};
TextChange append_text(std::string& content, std::string_view text, std::size_t limit);
// Gives the text area the change that append_text made to its content.
void show_text_change(window_layer::WindowSystem& system, window_layer::Handle dialog, std::int32_t id,
                      const std::string& content, const TextChange& change);

struct HardcopyResult;
// Reports a hardcopy that printed nothing (no default printer) or stopped early; a
// complete one says nothing.
void report_hardcopy(const HardcopyResult& result);
inline constexpr std::string_view kNoPrinterMessage =
    "No default printer could be opened: the hardcopy was not printed.";

// The character size of the buttons' font (width and height in pixels).
struct CharSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const CharSize&, const CharSize&) = default;
};

// Places of a text window's text area and buttons in a client area of that size.
struct TextWindowLayout {
    ScreenRect text_area;
    std::vector<ScreenRect> buttons;  // empty: the buttons keep their places
};
TextWindowLayout lay_out_text_window(std::int32_t client_width, std::int32_t client_height,
                                     const std::vector<std::string>& labels, CharSize font);

class TextWindows {
public:
    explicit TextWindows(window_layer::WindowSystem& system);
    ~TextWindows();
    TextWindows(const TextWindows&) = delete;
    TextWindows& operator=(const TextWindows&) = delete;

    // A button for the next text window made; an eleventh, or one without label or
    // handler, is ignored (false).
    bool register_button(std::string label, std::string tooltip, TextButtonHandler handler);
    // Makes a text window with the registered buttons; none when ten exist already
    // (the registered buttons are dropped then).
    TextWindow* make(std::string short_name, std::string caption, std::string icon, std::int32_t columns,
                     std::int32_t rows, std::size_t limit);
    void set_names(TextWindow& window, std::string short_name, std::string caption);
    // Appends by the append rule, making the frame again when it was closed.
    void append(TextWindow& window, std::string_view text);
    void trimming_on(TextWindow& window) { window.trimming = true; }
    static TextButton* find_button(TextWindow& window, std::string_view label);
    // Sizes the windows by their rows and columns and stacks them up from the
    // screen's bottom-left corner, in creation order.
    void stack();
    // Button commands and close requests of text windows; false for other notices.
    bool handle_notice(const window_layer::Notice& notice);
    std::size_t count() const { return windows_.size(); }
    TextWindow* at(std::size_t index) { return index < windows_.size() ? windows_[index].get() : nullptr; }

    // The print window.
    // Makes the print window with its four buttons, or renames it when it exists; 1.
    int create_or_rename_print_window(std::string_view title, window_layer::Handle owner);
    // Shows one piece of print output: 1 without a text, 2 after Stop, 0 without a
    // print window, else 1 (a line end is added when the text lacks one).
    int print_text(std::optional<std::string_view> text);
    // 2 after Stop; else 1 with a print window, 0 without.
    int query_stop();
    // Starts a print job: trimming on, the stop flag cleared, restore on the next print.
    int begin_print_output();
    TextWindow* print_window() { return print_; }
    bool stopped() const { return stop_; }
    // Whether the current print job printed and was then stopped.
    bool print_stopped() const { return stop_ && job_lines_ > 0; }
    // Busy mode while a command runs: other input is held, a press on the print
    // window's Stop button is seen at once.
    void begin_busy();
    void end_busy();

    // Prints a text as hardcopy: on the default printer unless replaced.
    std::function<void(std::string_view document, std::string_view text)> hardcopy;

private:
    void open_frame(TextWindow& window);
    // Places the text area and the buttons in a client area of that size.
    void lay_out(TextWindow& window, std::int32_t width, std::int32_t height);
    // The places of its text area and buttons in a client area of that size.
    TextWindowLayout layout_of(const TextWindow& window, std::int32_t width, std::int32_t height);
    CharSize button_font();
    bool stop_seen();

    window_layer::WindowSystem& system_;
    std::vector<std::unique_ptr<TextWindow>> windows_;
    std::vector<TextButton> pending_;
    TextWindow* print_ = nullptr;
    window_layer::Handle owner_ = 0;
    bool stop_ = false;
    bool stop_of_last_job_ = false;
    bool restore_ = false;
    std::size_t job_lines_ = 0;  // pieces of print text since the job began
    bool busy_ = false;
    // When the print window last let the windows paint and Stop be pressed.
    std::chrono::steady_clock::time_point last_processed_{};
};

// Sends the toolkit's screen print lines to the print window of these text windows
// (nullptr: back to line mode, where they are not shown).
void bind_print_window(TextWindows* windows);

// The text windows of the running window interface. Starting them makes the print
// window (owned by `owner`, captioned `title`, hidden until the first print) and
// routes the screen prints to it: the print lines, the Stop answer of the pager,
// the start of a print job at every command fired, busy mode with the Stop button
// while a command runs, and one message when a command's print was stopped. Line
// mode never starts them, so its prints stay as they are.
TextWindows& start_text_windows(window_layer::WindowSystem& system, window_layer::Handle owner,
                                std::string_view title);
// Ends the routing (the hooks as they were before the start) and closes the windows.
void stop_text_windows();
// The running text windows; none in line mode.
TextWindows* running_text_windows();
// Hands a notice of a text window to the running text windows; false when it is not
// one of theirs (the dispatch of the window interface asks this first).
bool text_window_notice(const window_layer::Notice& notice);
// The message given when a print was stopped by the print window's Stop button.
inline constexpr std::string_view kPrintStoppedMessage =
    "The print was stopped in the print window; the rest of it was not shown.";

}  // namespace toolkit
