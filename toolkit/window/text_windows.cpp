// toolkit/window/text_windows.cpp
#include "toolkit/window/text_windows.hpp"

#include <algorithm>
#include <cctype>

#include "toolkit/window/common_dialogs.hpp"
#include "toolkit/window/hardcopy.hpp"
#include "services/messages/message_module.hpp"
#include "toolkit/core/hooks.hpp"
#include "toolkit/core/strings.hpp"
#include "toolkit/core/text_format.hpp"

namespace toolkit {

using window_layer::Handle;
using window_layer::Notice;
using window_layer::NoticeKind;

// Worked example with limit 10: old text "ab\ncd\nef" (8 characters) and new text "xyz" would make
// 11. The search from index 4 finds the line end at 5, so 6 characters are dropped and "efxyz"
// remains, with the change {6, 3}.
TextChange append_text(std::string& content, std::string_view raw, std::size_t limit) {
    // Text areas end their lines with a line feed alone.
    std::string plain;
    plain.reserve(raw.size());
    // A carriage return is dropped when its line feed follows in this same piece; one that stands
    // alone or ends the piece is kept. The limit is then compared with the converted length.
    for (std::size_t i = 0; i < raw.size(); ++i)
        if (raw[i] != '\r' || i + 1 >= raw.size() || raw[i + 1] != '\n') plain.push_back(raw[i]);
    const std::string_view text = plain;
    // A text of at least the limit is taken whole, so the content can end up longer than the
    // limit. The old size must be read into the change before assign overwrites it.
    if (content.empty() || (limit > 0 && text.size() >= limit)) {
        const TextChange change{content.size(), text.size()};
        content.assign(text);
        return change;
    }
    TextChange change{0, text.size()};
    if (limit > 0 && content.size() + text.size() > limit) {
        const std::size_t end = content.find('\n', content.size() / 2);
        // Without a line end in the second half there is no clean place to cut, so all of the old
        // text goes. Otherwise the area begins with a whole line again.
        change.dropped = end == std::string::npos ? content.size() : end + 1;
        content.erase(0, change.dropped);
    }
    content.append(text);
    return change;
}

void show_text_change(window_layer::WindowSystem& system, Handle dialog, std::int32_t id, const std::string& content,
                      const TextChange& change) {
    // The added characters are the tail of the content, so append_text must have run first. The
    // minimum keeps the subtraction from wrapping below zero if the content is shorter than the
    // change says.
    const std::size_t added = std::min(change.added, content.size());
    system.append_text(dialog, id, std::string_view(content).substr(content.size() - added), change.dropped);
}

void report_hardcopy(const HardcopyResult& result) {
    if (result.complete) return;
    // Zero lines per page is taken as the sign that no printer was opened; any other incomplete
    // result stopped between pages.
    if (result.lines_per_page == 0) {
        MSGPUT(kNoPrinterMessage);
    } else {
        MSGPUT(format_text("The hardcopy stopped after %d page(s): the next page could not be started.",
                           static_cast<int>(result.pages)));
    }
    MSGUSE(2);
}

// Example with an 8 by 16 font and a 400 by 300 client area: the row is 24, the text area 268
// high, and the buttons start at y 272. " Clear " is 7 * 8 + 10 = 66 wide at x 4, so the next
// button starts at x 74.
TextWindowLayout lay_out_text_window(std::int32_t client_width, std::int32_t client_height,
                                     const std::vector<std::string>& labels, CharSize font) {
    TextWindowLayout out;
    out.text_area = {0, 0, client_width, client_height};
    // The height test also protects the division by the font height below.
    if (labels.empty() || font.height <= 0) return out;
    const std::int32_t row = font.height + 8;
    // Whole text lines that fit above the button row. A very low window makes this negative, which
    // the next test catches too; with a 16 pixel font the buttons need a client height of at least
    // 96.
    const std::int32_t lines = (client_height - 2 * kTextWindowMargin - row) / font.height;
    if (lines < 4) return out;  // too low: the text area fills the window, the buttons stay
    // The 8 is the margin above and below the button row, twice kTextWindowMargin; stack()
    // reserves the same amount, so the two must change together.
    out.text_area.height = client_height - 8 - row;
    std::int32_t x = kTextWindowMargin;
    const std::int32_t y = out.text_area.height + kTextWindowMargin;
    for (const std::string& label : labels) {
        const std::int32_t width = static_cast<std::int32_t>(label.size()) * font.width + 10;
        out.buttons.push_back({x, y, width, row});
        x += width + kTextWindowMargin;
    }
    return out;
}

TextWindows::TextWindows(window_layer::WindowSystem& system) : system_(system) {
    // The member hides the function of the same name, hence the qualified call. Capturing this is
    // sound because the class can be neither copied nor assigned.
    hardcopy = [this](std::string_view document, std::string_view text) {
        report_hardcopy(toolkit::hardcopy(system_, document, text));
    };
}

// Windows the user closed have frame 0 and nothing left to destroy. The window system must outlive
// this object.
TextWindows::~TextWindows() {
    for (auto& w : windows_)
        if (w->frame != 0) system_.destroy_dialog(w->frame);
}

bool TextWindows::register_button(std::string label, std::string tooltip, TextButtonHandler handler) {
    if (pending_.size() >= kMaxTextButtons || label.empty() || !handler) return false;
    // The identifier stays 0 until make() numbers the buttons of the new window.
    pending_.push_back({std::move(label), std::move(tooltip), 0, std::move(handler)});
    return true;
}

TextWindow* TextWindows::make(std::string short_name, std::string caption, std::string icon, std::int32_t columns,
                              std::int32_t rows, std::size_t limit) {
    // The registered buttons are taken before the window count is checked, so a refused window
    // does not leave them behind for the next one.
    std::vector<TextButton> buttons = std::move(pending_);
    pending_.clear();
    if (windows_.size() >= kMaxTextWindows) return nullptr;
    auto window = std::make_unique<TextWindow>();
    window->short_name = std::move(short_name);
    window->caption = std::move(caption);
    window->icon = std::move(icon);
    window->columns = columns > 0 ? columns : 80;
    window->rows = rows > 0 ? rows : 24;
    window->limit = limit > 0 ? limit : kDefaultTextLimit;
    window->buttons = std::move(buttons);
    // Identifiers follow the order of registration: the third button gets 1002. They need to be
    // unique within one window only, since notices are matched by frame first.
    for (std::size_t i = 0; i < window->buttons.size(); ++i)
        window->buttons[i].id = kFirstTextButtonId + static_cast<std::int32_t>(i);
    // Each window is held by its own pointer, so the address returned here stays valid when the
    // list grows.
    windows_.push_back(std::move(window));
    TextWindow& made = *windows_.back();
    // If the frame cannot be created the window is still returned, with frame 0, and the next
    // append tries again.
    open_frame(made);
    return &made;
}

CharSize TextWindows::button_font() {
    return measure_font(system_, interface_font(FontRole::Dialog, system_.screen()));
}

// Builds the frame hidden, at the saved rectangle and with the current content. Callers that want
// it visible must show it and set shown themselves.
void TextWindows::open_frame(TextWindow& w) {
    const ScreenRect& r = w.saved;
    w.frame = system_.create_dialog(w.caption, {r.width, r.height});
    if (w.frame == 0) return;
    system_.place_dialog(w.frame, {r.x, r.y}, {r.width, r.height});
    const TextWindowLayout layout = layout_of(w, r.width, r.height);
    const ScreenRect& a = layout.text_area;
    window_layer::ControlSpec area{window_layer::ControlKind::MultiLineEdit, kTextAreaId, {a.x, a.y},
                                   {a.width, a.height}, w.content};
    area.fixed_pitch = true;  // the print's columns line up
    system_.create_control(w.frame, area);
    system_.set_read_only(w.frame, kTextAreaId);
    for (std::size_t i = 0; i < w.buttons.size(); ++i) {
        // The initial 10 by 10 rectangle is too low for a button row, so the layout has no places.
        // The buttons are created all the same, with an empty rectangle, so that a later lay_out()
        // has controls to place.
        const ScreenRect b = i < layout.buttons.size() ? layout.buttons[i] : ScreenRect{};
        system_.create_control(w.frame, {window_layer::ControlKind::PushButton, w.buttons[i].id, {b.x, b.y},
                                         {b.width, b.height}, w.buttons[i].label});
    }
    w.shown = false;
}

TextWindowLayout TextWindows::layout_of(const TextWindow& w, std::int32_t width, std::int32_t height) {
    std::vector<std::string> labels;
    for (const TextButton& b : w.buttons) labels.push_back(b.label);
    return lay_out_text_window(width, height, labels, button_font());
}

void TextWindows::lay_out(TextWindow& w, std::int32_t width, std::int32_t height) {
    if (w.frame == 0) return;
    const TextWindowLayout layout = layout_of(w, width, height);
    const ScreenRect& a = layout.text_area;
    system_.place_control(w.frame, kTextAreaId, {a.x, a.y}, {a.width, a.height}, true);
    // A window too low for the buttons leaves them where they were.
    for (std::size_t i = 0; i < w.buttons.size() && i < layout.buttons.size(); ++i) {
        const ScreenRect& b = layout.buttons[i];
        system_.place_control(w.frame, w.buttons[i].id, {b.x, b.y}, {b.width, b.height}, true);
    }
}

void TextWindows::set_names(TextWindow& window, std::string short_name, std::string caption) {
    window.short_name = std::move(short_name);
    window.caption = std::move(caption);
    if (window.frame == 0) return;
    // The layer names a window when it is made: an open frame is made again with the
    // new caption at its place, keeping its text.
    Handle old = window.frame;
    window_layer::Point at;
    window_layer::Size size;
    // The place must be read while the old frame still exists. If the layer cannot give it, the
    // rectangle saved earlier is used.
    if (system_.dialog_place(old, at, size)) window.saved = {at.x, at.y, size.width, size.height};
    // Kept aside because open_frame() clears the flag.
    const bool shown = window.shown;
    system_.destroy_dialog(old);
    open_frame(window);
    if (shown && window.frame != 0) {
        system_.show_dialog(window.frame, true);
        window.shown = true;
    }
}

void TextWindows::append(TextWindow& window, std::string_view text) {
    // A frame made again shows the content it is made with.
    const bool made = window.frame == 0;
    if (made) open_frame(window);
    // The content changes even when no frame could be made, so the text appears once a frame can
    // be opened. Until trimming is turned on the limit passed is 0 and the content grows freely.
    const TextChange change = append_text(window.content, text, window.trimming ? window.limit : 0);
    if (window.frame == 0) return;
    // Only the lines added (and those dropped at the limit) change in the text area.
    if (made) system_.set_text(window.frame, kTextAreaId, window.content);
    else show_text_change(system_, window.frame, kTextAreaId, window.content, change);
    system_.show_last_line(window.frame, kTextAreaId);
    // A window opened for output leaves the keys where the person was typing.
    if (!window.shown) {
        system_.show_dialog_without_keys(window.frame);
        window.shown = true;
    }
}

// Case is ignored but blanks count: " Stop " is found, "Stop" is not. The result points into the
// window's own button list.
TextButton* TextWindows::find_button(TextWindow& window, std::string_view label) {
    auto same = [label](const TextButton& b) {
        return std::equal(b.label.begin(), b.label.end(), label.begin(), label.end(), [](char x, char y) {
            // toupper is undefined for negative values, so characters beyond ASCII must pass
            // through unsigned char.
            return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
        });
    };
    auto it = std::find_if(window.buttons.begin(), window.buttons.end(), same);
    return it == window.buttons.end() ? nullptr : &*it;
}

// Scroll bars of the text area, pixels.
constexpr std::int32_t kScrollBar = 16;

void TextWindows::stack() {
    const ScreenRect screen = screen_rectangle(system_);
    const CharSize fixed = measure_font(system_, interface_font(FontRole::FixedPitch, system_.screen()));
    const CharSize buttons = button_font();
    std::int32_t n = 0;
    for (auto& w : windows_) {
        if (w->frame == 0) break;
        ++n;
        // The same row and margins that lay_out_text_window() takes off, so the text area keeps
        // its full number of rows. With a 16 pixel button font this is 16 + 8 + 8 = 32.
        const std::int32_t row = w->buttons.empty() ? 0 : buttons.height + 8 + 2 * kTextWindowMargin;
        const std::int32_t width = w->columns * fixed.width + kScrollBar;
        const std::int32_t height = w->rows * fixed.height + kScrollBar + row;
        // Windows of equal height stand on top of each other: on a screen 1080 high starting at 0,
        // with windows 400 high, the first is at y 680 and the second at 280.
        w->saved = {screen.x, screen.y + screen.height - n * height, width, height};
        system_.place_dialog(w->frame, {w->saved.x, w->saved.y}, {width, height});
        lay_out(*w, width, height);
    }
}

// Every notice from an open text window's frame counts as handled, even of a kind that needs no
// action. Closed windows are skipped, since their frame 0 would match a notice without a window.
bool TextWindows::handle_notice(const Notice& notice) {
    auto it = std::find_if(windows_.begin(), windows_.end(),
                           [&](const auto& w) { return w->frame != 0 && w->frame == notice.window; });
    if (it == windows_.end()) return false;
    TextWindow& w = **it;
    // The layout follows every resize.
    if (notice.kind == NoticeKind::Resized) {
        lay_out(w, notice.size.width, notice.size.height);
        return true;
    }
    if (notice.kind == NoticeKind::CloseRequest) {
        window_layer::Point at;
        window_layer::Size size;
        // The rectangle is read before the frame goes. The window itself stays in the list with
        // its text and buttons, so pointers to it remain valid and the next append can reopen it.
        if (system_.dialog_place(w.frame, at, size)) w.saved = {at.x, at.y, size.width, size.height};
        system_.destroy_dialog(w.frame);
        w.frame = 0;
        w.shown = false;
        return true;
    }
    if (notice.kind == NoticeKind::Control && notice.code == window_layer::kButtonClicked) {
        for (TextButton& b : w.buttons)
            if (b.id == notice.control && b.handler) {
                b.handler(w);
                return true;
            }
    }
    return true;
}

int TextWindows::create_or_rename_print_window(std::string_view title, Handle owner) {
    if (print_ != nullptr) {
        // The short name is passed by value, so this is a copy and moving it back into the same
        // window is harmless.
        set_names(*print_, print_->short_name, std::string(title) + "    Print");
        return 1;
    }
    if (owner == 0) return 1;
    owner_ = owner;
    register_button(" Clear ", "Remove all text from window", [this](TextWindow& w) {
        // Content and text area are emptied together, because later appends work out their change
        // from the content.
        w.content.clear();
        if (w.frame != 0) system_.set_text(w.frame, kTextAreaId, "");
    });
    register_button(" Stop ", "Stop adding text to window", [this](TextWindow& w) {
        // print_ is still null when this is registered; it is looked up at the click, as the
        // hardcopy member is in the handlers below.
        if (&w == print_) stop_ = true;
    });
    register_button(" Print All ", "Hardcopy of all text", [this](TextWindow& w) {
        if (hardcopy && !w.content.empty()) hardcopy(w.short_name, w.content);
    });
    register_button(" Print Selected ", "Hardcopy of selected text", [this](TextWindow& w) {
        if (w.frame == 0) return;
        const std::string selected = system_.selected_text(w.frame, kTextAreaId);
        if (hardcopy && !selected.empty()) hardcopy(w.short_name, selected);
    });
    print_ = make("Print", std::string(title), "PRINTWIN", 80, 24, kPrintTextLimit);
    return 1;
}

// Example: Stop is still reported pressed when a job begins, so the press is ignored. Once the
// system reports it released the mark is cleared, and the next press stops the job. The flag then
// holds until begin_print_output().
bool TextWindows::stop_seen() {
    // A press on Stop while a long operation holds the input sets the flag at once.
    // A press seen before the job began belongs to the job before.
    const bool pressed = system_.stop_pressed();
    if (!pressed) stop_of_last_job_ = false;
    if (pressed && !stop_of_last_job_) stop_ = true;
    return stop_;
}

int TextWindows::print_text(std::optional<std::string_view> text) {
    if (!text) return 1;
    // Counted before the stop test, so a job whose first piece is already refused still counts as
    // printed in print_stopped().
    ++job_lines_;
    if (stop_seen()) return 2;
    if (print_ == nullptr) return 0;
    std::string piece(*text);
    // An empty text thus prints as a blank line.
    if (piece.empty() || piece.back() != '\n') piece.push_back('\n');
    append(*print_, piece);
    // The first piece of a job shows the window again even if it was already shown; later pieces
    // leave it where the user put it.
    if (restore_ && print_->frame != 0) system_.show_dialog_without_keys(print_->frame);
    restore_ = false;
    // Repaints the window and lets the Stop button be seen between lines, at most every
    // tenth of a second (a long print is not held up by painting each of its lines).
    // Only while busy mode holds the user's input: otherwise a click could enter a
    // callback again in the middle of this one's print.
    const auto now = std::chrono::steady_clock::now();
    if (busy_ && now - last_processed_ >= std::chrono::milliseconds(100)) {
        // Set before the pending input is processed, so a print made from within it does not at
        // once process input again. A Stop seen here takes effect at the next piece, as this one
        // still returns 1.
        last_processed_ = now;
        system_.process_pending();
    }
    return 1;
}

int TextWindows::query_stop() {
    if (stop_seen()) return 2;
    return print_ != nullptr ? 1 : 0;
}

int TextWindows::begin_print_output() {
    if (print_ != nullptr) print_->trimming = true;
    stop_ = false;
    // Remembers a press left over from the previous job, so that stop_seen() does not end the new
    // job with it.
    stop_of_last_job_ = system_.stop_pressed();
    restore_ = true;
    job_lines_ = 0;
    return 1;
}

void TextWindows::begin_busy() {
    // Without a print window both values are 0, so busy mode starts with no Stop button to watch.
    const Handle frame = print_ != nullptr ? print_->frame : 0;
    const TextButton* stop = print_ != nullptr ? find_button(*print_, " Stop ") : nullptr;
    system_.begin_busy(frame, stop != nullptr ? stop->id : 0);
    busy_ = true;
}

void TextWindows::end_busy() {
    system_.end_busy();
    busy_ = false;
}

void bind_print_window(TextWindows* windows) {
    if (windows == nullptr) {
        UxMsgLineBindPrintWindow({});
        return;
    }
    // The binding holds a plain pointer, so it must be removed before the text windows are
    // destroyed, as stop_text_windows() does.
    UxMsgLineBindPrintWindow([windows](std::string_view line) { return windows->print_text(line); });
}

// ---- The text windows of the running window interface ------------------------------

namespace {

struct TextWindowsRun {
    std::unique_ptr<TextWindows> windows;
    // The hooks as they were bound before the start.
    std::function<void()> pager_reset;
    std::function<void(std::string_view)> interrupt_begin;
    std::function<void()> interrupt_end;
    // Interrupts can nest; busy mode begins with the outermost and ends with it.
    std::int32_t busy_depth = 0;
    bool stop_reported = false;
};

TextWindowsRun& run_state() {
    static TextWindowsRun run;
    return run;
}

}  // namespace

TextWindows& start_text_windows(window_layer::WindowSystem& system, Handle owner, std::string_view title) {
    // A run already active must end first: otherwise the hooks saved below would be this run's
    // own, and each would call itself without end.
    stop_text_windows();
    TextWindowsRun& run = run_state();
    run.windows = std::make_unique<TextWindows>(system);
    TextWindows& windows = *run.windows;
    (void)windows.create_or_rename_print_window(title, owner);
    // Replaces the initial 10 by 10 rectangle with the real size, so it has to follow the making
    // of the print window.
    windows.stack();
    bind_print_window(&windows);
    UxPrintWindowBindStop([&windows] { return windows.query_stop(); });

    ToolkitHooks& h = hooks();
    run.pager_reset = h.pager_reset;
    run.interrupt_begin = h.interrupt_begin;
    run.interrupt_end = h.interrupt_end;
    // Every command fired begins a print job: Stop holds until the next one.
    h.pager_reset = [] {
        // The hooks reach the run through run_state(), and the hook bound earlier still runs, here
        // before the new job begins.
        TextWindowsRun& r = run_state();
        if (r.pager_reset) r.pager_reset();
        r.windows->begin_print_output();
        r.stop_reported = false;
    };
    h.interrupt_begin = [](std::string_view text) {
        TextWindowsRun& r = run_state();
        if (r.interrupt_begin) r.interrupt_begin(text);
        if (r.busy_depth++ == 0) r.windows->begin_busy();
    };
    h.interrupt_end = [] {
        TextWindowsRun& r = run_state();
        // An end without a matching begin leaves the depth at 0 and does not touch busy mode.
        if (r.busy_depth > 0 && --r.busy_depth == 0) {
            r.windows->end_busy();
            // A print ended by Stop says so once; nothing reports it done.
            if (r.windows->print_stopped() && !r.stop_reported) {
                r.stop_reported = true;
                MSGPUT(kPrintStoppedMessage);
                MSGUSE(1);
            }
        }
        // The earlier hook ends last, mirroring the begin, where it runs first.
        if (r.interrupt_end) r.interrupt_end();
    };
    return windows;
}

void stop_text_windows() {
    TextWindowsRun& run = run_state();
    if (!run.windows) return;
    ToolkitHooks& h = hooks();
    // The hooks and bindings go back before the windows are destroyed, because they refer to them.
    h.pager_reset = std::move(run.pager_reset);
    h.interrupt_begin = std::move(run.interrupt_begin);
    h.interrupt_end = std::move(run.interrupt_end);
    // An interrupt still open would otherwise leave the system holding the user's input, since its
    // end no longer reaches this run.
    if (run.busy_depth > 0) run.windows->end_busy();
    bind_print_window(nullptr);
    UxPrintWindowBindStop({});
    // Destroys the text windows and their frames, and resets the depth and the report mark for the
    // next start.
    run = TextWindowsRun{};
}

TextWindows* running_text_windows() { return run_state().windows.get(); }

// False as well when no text windows run, so the caller can pass the notice on.
bool text_window_notice(const Notice& notice) {
    TextWindows* windows = running_text_windows();
    return windows != nullptr && windows->handle_notice(notice);
}

}  // namespace toolkit
