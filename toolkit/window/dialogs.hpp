// toolkit/window/dialogs.hpp
//
// The dialog side of the window interface, apart from the item tree: where a dialog
// is placed and how it is pulled onto the screen, the size it takes from the controls
// shown in it, the list of open dialogs, the default push button of each dialog and of
// its attached boxes, the binding table that turns control notices into the item
// handlers' events, the keys each control forwards, and the start dialog's run with
// its fatal message. The item-tree side calls these with the item's window, control
// identifier and type.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/window/main_window_layout.hpp"
#include "window/layer/window_system.hpp"

namespace toolkit {

// The empty dialog templates every dialog is made from (position and size in dialog units).
struct DialogTemplate {
    const char* name;
    const char* caption;
    std::int32_t x, y, width, height;
    bool modal;
};
inline constexpr DialogTemplate kGeneralDialog{"UXDIALOG", "General", 50, 50, 86, 33, false};
inline constexpr DialogTemplate kStartDialog{"UXSTARTUP", "Dialog", 0, 0, 183, 92, true};

// The background of every dialog and control (light grey).
inline constexpr window_layer::Rgb kDialogBackground{192, 192, 192};

// The rectangle moved so that it lies wholly on the screen: the left edge at most
// screen right - width and at least the screen's left, the top likewise.
WindowRect pull_onto_screen(WindowRect rect, const window_layer::ScreenInfo& screen);

// A dialog placed at its global position (screen pixels, truncated), keeping its size,
// then pulled onto the screen.
WindowRect place_at_global(WindowRect rect, double x, double y, const window_layer::ScreenInfo& screen);

// The largest right and bottom edges (screen coordinates) of the controls shown since
// the last reset.
class SizeTracker {
public:
    void reset() { right_ = 0, bottom_ = 0, any_ = false; }
    void track(const WindowRect& control);
    bool any() const { return any_; }
    std::int32_t right() const { return right_; }
    std::int32_t bottom() const { return bottom_; }

private:
    std::int32_t right_ = 0, bottom_ = 0;
    bool any_ = false;
};

// The dialog sized to its contents: its right edge at the tracked right edge + the
// right margin + 3, its bottom at the tracked bottom + the bottom margin + 3, its
// top-left corner kept, then pulled onto the screen. Nothing tracked keeps the rectangle.
WindowRect fit_to_contents(WindowRect dialog, const SizeTracker& tracker, const LayoutUnits& units,
                           const window_layer::ScreenInfo& screen);

// The same dialog centred on another window (same centre point, its own size).
WindowRect centre_on(WindowRect dialog, const WindowRect& owner);

// The dialogs whose windows are open, in the order they were opened; adding one that
// is there, or removing one that is not, does nothing.
class OpenDialogs {
public:
    void add(window_layer::Handle dialog);
    void remove(window_layer::Handle dialog);
    bool contains(window_layer::Handle dialog) const;
    const std::vector<window_layer::Handle>& in_order() const { return list_; }

private:
    std::vector<window_layer::Handle> list_;
};

// What a control is, as far as the dispatch and key forwarding tell them apart.
enum class ControlRole : std::int32_t { Field, List, OptionMenu, PushButton, Radio, Toggle, TextEdit, Label };

// The event kinds of the binding table.
enum class EventKind : std::int32_t {
    Click = 1,
    DoubleClick = 2,
    HelpKey = 3,
    ReturnKey = 4,
    Change = 5,
    Selection = 6,
    FocusGained = 7,
    FocusLost = 8,
    Draw = 9,
};

// The program's own notice code of an owner-draw request (its control is the control).
inline constexpr std::int32_t kOwnerDrawCode = 0x2B;

// The keys a control of that role forwards to its dialog: fields Return and F1, every
// other control F1 only, labels none.
std::vector<std::int32_t> forwarded_keys(ControlRole role);

// Whether the notice is an event of that kind for a control of that role (key-ups only
// count when the control has the focus; `focused` is the focused control's identifier).
bool notice_fits(EventKind kind, ControlRole role, const window_layer::Notice& notice, std::int32_t focused);

// The shared record of the event being handled: valid only while a handler runs.
struct EventRecord {
    window_layer::Handle window = 0;
    window_layer::Notice notice{};
    EventKind kind = EventKind::Click;
    std::int32_t result = 0;
};

// The binding table. A binding is named by its window, its item and its kind; binding
// again replaces the handler, binding with no handler removes it. The dispatch runs the
// handler of the first binding, in binding order, that fits the notice.
class Bindings {
public:
    using Handler = std::function<void(EventRecord&)>;

    void bind(window_layer::Handle window, const void* item, std::int32_t control, ControlRole role,
              EventKind kind, Handler handler);
    void unbind(window_layer::Handle window, const void* item, EventKind kind) {
        bind(window, item, 0, ControlRole::Label, kind, nullptr);
    }
    std::size_t size() const { return list_.size(); }

    // The control's forwarded keys (replacing what it had).
    void forward_keys(window_layer::Handle window, std::int32_t control, std::vector<std::int32_t> keys);

    // Returns the event result (1 unless the handler changed it), 0 when no binding
    // fits. A key-up the control does not forward fits nothing.
    std::int32_t dispatch(const window_layer::Notice& notice, std::int32_t focused);

    // The record of the running handler, or none outside a handler.
    const EventRecord* current() const { return current_; }

private:
    struct Binding {
        window_layer::Handle window;
        const void* item;
        std::int32_t control;
        ControlRole role;
        EventKind kind;
        Handler handler;
    };
    std::vector<Binding> list_;
    std::map<std::pair<window_layer::Handle, std::int32_t>, std::vector<std::int32_t>> forwarding_;
    const EventRecord* current_ = nullptr;
};

// The default push buttons. Each dialog level (the dialog or one of its attached
// boxes, named by any stable key) records its default button; the dialog window shows
// one at a time.
class DefaultButtons {
public:
    explicit DefaultButtons(window_layer::WindowSystem& ws) : ws_(ws) {}

    // Records the button as the level's default and applies it to the dialog.
    void make_default(window_layer::Handle dialog, const void* level, std::int32_t button);
    // Sets the button as the dialog's default; nothing when it already is.
    void set(window_layer::Handle dialog, std::int32_t button);
    // With `on`, the level's recorded default is set again; without, the dialog has none.
    void restore_or_clear(window_layer::Handle dialog, const void* level, bool on);
    // The dialog's default identifier (0 when it has none).
    std::int32_t current(window_layer::Handle dialog) const;
    std::int32_t recorded(const void* level) const;
    // The press of the default: the click notice of the dialog's default button, none
    // when it has no default.
    std::optional<window_layer::Notice> press(window_layer::Handle dialog) const;

private:
    window_layer::WindowSystem& ws_;
    std::map<window_layer::Handle, std::int32_t> current_;
    std::map<const void*, std::int32_t> recorded_;
};

// The controls an attached dialog box disables while it is open: the parent level's
// children before the box in child order, descending into their children, each walk
// stopping at the first child that is a dialog level of its own. The nodes are the
// item tree's, seen as their controls.
struct ControlNode {
    std::int32_t control = 0;        // 0: an item without a control of its own
    bool dialog_level = false;       // an attached or a dialog box
    std::vector<const ControlNode*> children;
};
std::vector<std::int32_t> controls_before_attached(const ControlNode& parent, const ControlNode* attached);

// The start dialog's run. The hooks are the item tree's and the program's.
struct StartDialogHooks {
    bool exists = false;             // the start dialog's item exists
    bool has_ok = false;             // its OK button
    bool has_exit = false;           // its exit button
    bool skip_dialog = false;        // start without showing the dialog
    std::function<std::int32_t()> fire_accept;   // the dialog's callbacks with accept: 0 goes on
    std::function<bool()> run_modal;             // the modal dialog; false when OK was refused
    std::function<bool()> click_ok;              // as if OK were clicked; false when refused
    std::function<void(const std::string&)> issue_error;  // an error message (kind 102)
    std::function<void()> abort_program;         // the program's termination
};

// Shows the start dialog: 0 when it does not exist, 1 when it ran. A start that failed
// writes "Program aborted" and ends the program through `abort_program`.
std::int32_t run_start_dialog(const StartDialogHooks& hooks);

// The built-in help of the lists and of the list filters, line by line.
std::vector<std::string> masking_help();
std::vector<std::string> list_help(bool multiple, bool filter);
std::string matrix_help_heading(std::int32_t columns);
// The matrix's whole help, heading first; the prompt list's lines (after its heading);
// the lines that follow a field's own help text in a dialog.
std::vector<std::string> matrix_help(std::int32_t columns);
std::vector<std::string> prompt_list_help();
std::vector<std::string> field_window_help(bool in_prompt_list, bool in_matrix);

}  // namespace toolkit
