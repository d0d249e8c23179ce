// toolkit/window/dialogs.cpp
//
// Placing, sizing and dispatching of the window interface's dialogs (see the header).
#include "toolkit/window/dialogs.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace toolkit {

using window_layer::Handle;
using window_layer::Notice;
using window_layer::NoticeKind;

// Moves the corner and leaves the size alone. On a screen 1000 wide, a dialog 300 wide at 900 goes
// to 700; one 1200 wide at 50 is first taken to -200 and then to 0, so its right part hangs over.
WindowRect pull_onto_screen(WindowRect rect, const window_layer::ScreenInfo& screen) {
    // The right/bottom limit first, then the left/top one, so that a dialog larger than
    // the screen keeps its top-left corner on it.
    rect.x = std::max(std::min(rect.x, screen.width - rect.width), 0);
    rect.y = std::max(std::min(rect.y, screen.height - rect.height), 0);
    return rect;
}

WindowRect place_at_global(WindowRect rect, double x, double y, const window_layer::ScreenInfo& screen) {
    // Truncation towards zero, as a conversion of the stored reals to pixels; values far
    // outside any screen are held to the integer range before the pull.
    const auto to_pixel = [](double v) {
        // An infinite value or one that is not a number has no pixel to go to and becomes 0; the
        // clamp below would let a NaN through to the conversion.
        if (!std::isfinite(v)) return std::int32_t{0};
        // Converting a real outside the integer range is undefined, so the value is limited first.
        // For example, -3.7 becomes -3 and 1e12 becomes 1000000000; the pull then brings both onto
        // the screen.
        return static_cast<std::int32_t>(std::clamp(std::trunc(v), -1.0e9, 1.0e9));
    };
    rect.x = to_pixel(x);
    rect.y = to_pixel(y);
    return pull_onto_screen(rect, screen);
}

void SizeTracker::track(const WindowRect& control) {
    // The first control sets the extent outright instead of being compared with a starting value:
    // a control at -50 with width 20 gives -30, where a maximum with 0 would be wrong. any_ is
    // therefore set after both lines have read it.
    right_ = any_ ? std::max(right_, control.x + control.width) : control.x + control.width;
    bottom_ = any_ ? std::max(bottom_, control.y + control.height) : control.y + control.height;
    any_ = true;
}

WindowRect fit_to_contents(WindowRect dialog, const SizeTracker& tracker, const LayoutUnits& units,
                           const window_layer::ScreenInfo& screen) {
    // With no control tracked there is nothing to measure, so the dialog keeps its size.
    if (!tracker.any()) return pull_onto_screen(dialog, screen);
    const std::int32_t right = tracker.right() + units.right_margin() + kControlPadding;
    const std::int32_t bottom = tracker.bottom() + units.bottom_margin() + kControlPadding;
    // The tracked edges and the dialog's corner must share one origin, as the width is their
    // difference: a corner at 100 and a right edge of 400, margin and padding included, give 300.
    // Controls left of or above the corner could make it negative, hence the floor of 1.
    dialog.width = std::max(right - dialog.x, 1);
    dialog.height = std::max(bottom - dialog.y, 1);
    return pull_onto_screen(dialog, screen);
}

// Half of the spare room goes on each side: an owner at 100, 800 wide, puts a dialog 300 wide at
// 100 + 250 = 350. A dialog wider than its owner sticks out on both sides, and the result is not
// pulled onto the screen here.
WindowRect centre_on(WindowRect dialog, const WindowRect& owner) {
    dialog.x = owner.x + (owner.width - dialog.width) / 2;
    dialog.y = owner.y + (owner.height - dialog.height) / 2;
    return dialog;
}

// A handle is kept once, in the order of first opening; adding it again does not move it. This
// lets the creating, showing and reopening of a dialog each add it without counting.
void OpenDialogs::add(Handle dialog) {
    if (!contains(dialog)) list_.push_back(dialog);
}

// Removing a handle that is not listed changes nothing.
void OpenDialogs::remove(Handle dialog) { std::erase(list_, dialog); }

bool OpenDialogs::contains(Handle dialog) const {
    return std::find(list_.begin(), list_.end(), dialog) != list_.end();
}

// Gives the keys that a control of this role should pass on. Bindings::dispatch drops a key that
// was not registered through forward_keys, so a return-key binding on a role without that key here
// would stay silent if this list is what was registered.
std::vector<std::int32_t> forwarded_keys(ControlRole role) {
    switch (role) {
    case ControlRole::Field:
        return {window_layer::kKeyReturn, window_layer::kKeyF1};
    case ControlRole::Label:
        return {};
    default:
        return {window_layer::kKeyF1};
    }
}

// Tells whether a notice is an event of this kind for a control of this role. Window and control
// id are compared by Bindings::dispatch; here just the key kinds look at the control, to see that
// it has the focus.
bool notice_fits(EventKind kind, ControlRole role, const Notice& notice, std::int32_t focused) {
    const bool option = role == ControlRole::OptionMenu;
    const std::int32_t code = notice.code;
    switch (kind) {
    case EventKind::HelpKey:
    case EventKind::ReturnKey:
        return notice.kind == NoticeKind::KeyUp && notice.control == focused &&
               notice.key == (kind == EventKind::HelpKey ? window_layer::kKeyF1 : window_layer::kKeyReturn);
    case EventKind::Draw:
        // Owner-draw requests come as the program's own notice with the draw code.
        return notice.kind == NoticeKind::User && code == kOwnerDrawCode;
    default:
        break;
    }
    // The key and draw kinds have been answered above. What is left comes as control notices, so
    // other notices end here.
    if (notice.kind != NoticeKind::Control) return false;
    // The control classes' codes do not overlap where it matters (edit codes are their
    // own), except that an option menu's 3, 4 and 5 mean other things than a list's.
    switch (kind) {
    case EventKind::Click:
        return code == window_layer::kButtonClicked;
    case EventKind::DoubleClick:
        // An option menu has no double click here, because the same code carries another meaning
        // for it.
        return !option && code == window_layer::kListDoubleClick;
    case EventKind::Change:
        // The edit code counts for every role, the combo code for an option menu alone; on a list
        // that number would be mistaken for a change of text.
        return code == window_layer::kEditChange || (option && code == window_layer::kComboEditChange);
    case EventKind::Selection:
        return option ? code == window_layer::kComboSelectionEnd : code == window_layer::kListSelectionChange;
    case EventKind::FocusGained:
        // A field reports through the edit code, while lists and option menus have codes of their
        // own, so the role picks which of the two is compared.
        return code == window_layer::kEditSetFocus ||
               code == (option ? window_layer::kComboSetFocus : window_layer::kListSetFocus);
    case EventKind::FocusLost:
        return code == window_layer::kEditKillFocus ||
               code == (option ? window_layer::kComboKillFocus : window_layer::kListKillFocus);
    default:
        return false;
    }
}

void Bindings::bind(Handle window, const void* item, std::int32_t control, ControlRole role, EventKind kind,
                    Handler handler) {
    // Window, item and kind together identify a binding; the control id is not part of it. An item
    // whose control has got a new id can thus be bound again without leaving the old entry behind.
    auto it = std::find_if(list_.begin(), list_.end(), [&](const Binding& b) {
        return b.window == window && b.item == item && b.kind == kind;
    });
    // An empty handler takes the binding away, and does nothing when there is none.
    if (!handler) {
        if (it != list_.end()) list_.erase(it);
        return;
    }
    if (it != list_.end()) {
        // Replaced in place, so the binding keeps its position in the table, which decides who
        // comes first in dispatch.
        it->control = control;
        it->role = role;
        it->handler = std::move(handler);
        return;
    }
    list_.push_back(Binding{window, item, control, role, kind, std::move(handler)});
}

void Bindings::forward_keys(Handle window, std::int32_t control, std::vector<std::int32_t> keys) {
    // The new list replaces the earlier one for this control; keys are not added up, and an empty
    // list stops the forwarding.
    forwarding_[{window, control}] = std::move(keys);
}

// Runs the first binding that fits and returns its result; later ones that would fit as well are
// not called. The answer is 0 when nothing fits.
std::int32_t Bindings::dispatch(const Notice& notice, std::int32_t focused) {
    if (notice.kind == NoticeKind::KeyUp) {
        // A key is dropped unless this very control asked for it, even if a binding for the key
        // exists.
        auto f = forwarding_.find({notice.window, notice.control});
        if (f == forwarding_.end() ||
            std::find(f->second.begin(), f->second.end(), notice.key) == f->second.end())
            return 0;
    }
    for (std::size_t i = 0; i < list_.size(); ++i) {
        const Binding& b = list_[i];
        if (b.window != notice.window) continue;
        if (notice.kind == NoticeKind::KeyUp || notice.kind == NoticeKind::Control ||
            (notice.kind == NoticeKind::User && notice.code == kOwnerDrawCode)) {
            if (notice.control != b.control) continue;
        }
        if (!notice_fits(b.kind, b.role, notice, focused)) continue;
        // The result starts at 1, so a notice counts as handled unless the handler changes the
        // record.
        EventRecord record{notice.window, notice, b.kind, 1};
        // The handler may bind again, which may move the table: run a copy.
        const Handler handler = b.handler;
        // Handlers can nest: one that presses the default button comes back into dispatch. The
        // outer record is kept and put back, also after an exception, because current_ would
        // otherwise point to a record that has left the stack.
        const EventRecord* outer = current_;
        current_ = &record;
        try {
            handler(record);
        } catch (...) {
            current_ = outer;
            throw;
        }
        current_ = outer;
        return record.result;
    }
    return 0;
}

void DefaultButtons::set(Handle dialog, std::int32_t button) {
    auto it = current_.find(dialog);
    // The window system is called just when the button changes. A dialog without an entry still
    // gets the call, even for button 0, so its first clearing does reach the window.
    if (it != current_.end() && it->second == button) return;
    current_[dialog] = button;
    ws_.set_default_button(dialog, button);
}

void DefaultButtons::make_default(Handle dialog, const void* level, std::int32_t button) {
    // The record outlives later changes of the window's current button; restore_or_clear reads it
    // to bring this one back.
    recorded_[level] = button;
    set(dialog, button);
}

void DefaultButtons::restore_or_clear(Handle dialog, const void* level, bool on) {
    if (on) {
        const std::int32_t button = recorded(level);
        // A level with no button recorded leaves the window's present default as it is; this is
        // not the same as clearing it.
        if (button != 0) set(dialog, button);
        return;
    }
    set(dialog, 0);
}

std::int32_t DefaultButtons::current(Handle dialog) const {
    auto it = current_.find(dialog);
    return it == current_.end() ? 0 : it->second;
}

std::int32_t DefaultButtons::recorded(const void* level) const {
    // Levels are compared by address alone and the pointer is not followed. 0 stands for no
    // button, so it cannot serve as a control id here.
    auto it = recorded_.find(level);
    return it == recorded_.end() ? 0 : it->second;
}

// Makes the notice a click on the button would cause but does not send it; the caller passes it to
// the dispatch. Without a current default there is no notice.
std::optional<Notice> DefaultButtons::press(Handle dialog) const {
    const std::int32_t button = current(dialog);
    if (button == 0) return std::nullopt;
    Notice n;
    n.kind = NoticeKind::Control;
    n.window = dialog;
    n.control = button;
    n.code = window_layer::kButtonClicked;
    return n;
}

namespace {
// Marks the children up to `stop` (or all), returning false once a dialog level ended the walk.
bool disable_children(const ControlNode& node, const ControlNode* stop, std::vector<std::int32_t>& out) {
    for (const ControlNode* child : node.children) {
        // Both the attached box itself and another dialog level met earlier end the walk. Given
        // field 10, a closed box, field 11 and then the box being opened, the result is 10 alone.
        if (child == stop || child->dialog_level) return false;
        // The node goes in before its children, so a group comes ahead of its contents. A node
        // with control 0 is skipped, but its children are still visited.
        if (child->control != 0) out.push_back(child->control);
        // An end met deeper down must end the outer loops too: for a group 20 holding field 21 and
        // a dialog level, followed by field 22, the result is 20 and 21. The stop node is not
        // passed down; a nested attached box ends the walk by being a dialog level.
        if (!disable_children(*child, nullptr, out)) return false;
    }
    return true;
}
}  // namespace

std::vector<std::int32_t> controls_before_attached(const ControlNode& parent, const ControlNode* attached) {
    std::vector<std::int32_t> disabled;
    // The answer of the walk is not needed: ending early is the normal case, and when no dialog
    // level is met the list holds every control below the parent.
    disable_children(parent, attached, disabled);
    return disabled;
}

// Returns 0 when there is no start dialog and 1 otherwise, also after a failure; the caller learns
// of a failure through the error and abort hooks. issue_error is called without a test and must be
// set whenever an error can arise.
std::int32_t run_start_dialog(const StartDialogHooks& hooks) {
    if (!hooks.exists) return 0;
    bool failed = false;
    if (!hooks.has_ok || !hooks.has_exit) {
        hooks.issue_error("FATAL ERROR found in UxCreateJnlDbs\nBrexoJnl/Dbs dialog box has not been initialized\n");
        failed = true;
    }
    // The accept hook runs even when a button is missing, but the dialog is not run after that. A
    // hook left empty counts as the answer 0.
    const std::int32_t answer = hooks.fire_accept ? hooks.fire_accept() : 0;
    if (answer != 0) {
        failed = true;
    } else if (!failed) {
        // Either the OK button is pressed directly or the dialog is run, not both. Here an empty
        // hook counts as a failure, unlike the accept hook above.
        const bool ran = hooks.skip_dialog ? (hooks.click_ok && hooks.click_ok())
                                           : (hooks.run_modal && hooks.run_modal());
        if (!ran) failed = true;
    }
    if (failed) {
        hooks.issue_error("Program aborted\n");
        if (hooks.abort_program) hooks.abort_program();
    }
    return 1;
}

// The first line is a sub-heading recognised by its exact text when the help is queued. The list
// help appends these lines and a mask field shows them alone.
std::vector<std::string> masking_help() {
    return {"Masking out values",
            "The Mask field can be used to mask out some values in the box, by",
            "typing a mask followed by <Return>. Wildcards or abbreviation can be",
            "used to define the mask.",
            "",
            "Values that are masked out will, if selected, remain so until a new",
            "selection is made."};
}

std::vector<std::string> list_help(bool multiple, bool filter) {
    std::vector<std::string> lines;
    const auto add = [&](std::initializer_list<const char*> more) { lines.insert(lines.end(), more.begin(), more.end()); };
    // The first line becomes the title, so it must stay in front of whatever is added below.
    add({multiple ? "Multiple selection in list of items - Point and Click"
                  : "Single selection in list of items - Point and Click",
         "The selected item is highlighted. Click on the scrollbar or drag it",
         "with the mouse to see hidden parts of the list."});
    if (!multiple) {
        add({"", "Click on an item to select it and deselect all other items."});
    } else {
        // The two lines "Making an initial selection" and "Modifying a selection" are printed as
        // sub-headings because their text is known to the queueing code; change them in both
        // places.
        add({"Making an initial selection", "To select a single item and deselect other items, click on the item.",
             "To select a series of items and deselect other items, click on an item",
             "drag the pointer through the list. When the mouse button is released,",
             "the highlighted items are selected and all other items are deselected.", "Modifying a selection",
             "To add/remove individual items to/from the selection, press and hold",
             "the <Ctrl> key while clicking or clicking and dragging, as described", "above.", "",
             "To add all items between the start point of the selection and another",
             "item, press and hold the <Shift> key while clicking on the last item.",
             "All items between the two are added to the selection."});
    }
    if (filter) {
        // Kept in a variable so that both iterators belong to one vector; two calls of
        // masking_help would give a begin and an end of different ones.
        const std::vector<std::string> mask = masking_help();
        lines.insert(lines.end(), mask.begin(), mask.end());
    }
    return lines;
}

std::string matrix_help_heading(std::int32_t columns) {
    if (columns == 1) return "Matrix with 1 column";
    // The longest 32-bit number has 11 characters, so the text needs 12 + 11 + 8 and the closing
    // zero, 32 in all, and fits.
    char text[48];
    std::snprintf(text, sizeof text, "Matrix with %d columns", static_cast<int>(columns));
    return text;
}

std::vector<std::string> matrix_help(std::int32_t columns) {
    static const std::vector<std::string> kMatrixLines{
        "A matrix has a fixed number of columns and any number of rows. You may",
        "include, insert, overwrite or exclude rows in the matrix by typing",
        "<Return> in the last input field or by pushing any of the buttons:",
        "",
        "   Exclude        Exclude the selected row(s). NOTE: You cannot get",
        "                  them back. There is no Undo facility here.",
        "   Include        Include the value in the input field(s) after the",
        "                  last row.",
        "   Insert before  Insert the value in the input field(s) before the",
        "                  first selected row.",
        "   Overwrite      Overwrite the selected row with the value in the",
        "                  input field(s).",
        "   Clear          Clear the contents of the matrix.",
        "",
        "Click on the scrollbar or drag it with the mouse to see hidden parts",
        "of the list.",
        "",
        "Click on a row to select it. Doubleclick on a row to transfer the row",
        "to the input field(s). Edit the value(s) in the input field(s) and",
        "transfer the value(s) to the highlighted row in the box by typing:",
        "<Return> in the bottom field, or by pushing a button. When typing",
        "<Return> in the bottom field, the last used of the Include, Insert",
        "before and Overwrite buttons will be used. Note that the default",
        "pushbutton in the dialogbox will NOT be activated from the input",
        "field(s) belonging to the matrix.",
        "",
        "Several rows can be selected and excluded from the matrix at the same",
        "time. To select a series of rows and deselect all other rows, click on",
        "a row and drag the pointer through the list. When the mouse button is",
        "released, the highlighted rows are selected and all other rows are",
        "deselected. To add/remove individual rows to/from the selection, press",
        "and hold the <Ctrl> key while clicking or clicking and dragging, as",
        "described above. To add all rows between the start point of the selec-",
        "tion and another row, press and hold the <Shift> key while clicking on",
        "the last row. All rows between the two are added to the selection."};
    // The heading depends on the column count and is made for each call, while the fixed text is
    // built once and copied behind it.
    std::vector<std::string> lines{matrix_help_heading(columns)};
    lines.insert(lines.end(), kMatrixLines.begin(), kMatrixLines.end());
    return lines;
}

// These lines have no title of their own; the caller puts one in front, or the first sentence
// would be printed as the heading.
std::vector<std::string> prompt_list_help() {
    static const std::vector<std::string> kPromptListLines{
        "The selected item is highlighted. Click on the scrollbar or drag it",
        "with the mouse to see hidden parts of the list. ",
        "",
        "The first (left) part of the list is a prompt. The second part can be",
        "changed using the input field below the box. ",
        "",
        "Click on an item to select it. Doubleclick on an item to transfer the",
        "value to the input field. Edit the value in the input field and",
        "transfer it to the highlighted entry in the box by typing: <Return>.",
        "The next value in the box will then be highlighted, wrapping around to",
        "the first item if necessary. Note that the default pushbutton will NOT",
        "be activated from this input field. "};
    return kPromptListLines;
}

std::vector<std::string> field_window_help(bool in_prompt_list, bool in_matrix) {
    // The empty first line separates this text from the field's own help, which is queued before
    // it.
    std::vector<std::string> lines{"",
                                   "Click on the field to activate it, or navigate through the dialog box",
                                   "using the UpArrow, DownArrow, Tab and ShiftTab. When inside the field,",
                                   "edit the field using the keyboard and/or the mouse. "};
    // In a matrix or prompt list <Return> moves the value into the box instead of pressing the
    // default button, so the sentence is left out there, in line with what their own help says.
    if (!in_prompt_list && !in_matrix) lines.push_back("If you type <Return>, you will activate the default pushbutton.");
    if (in_prompt_list) lines.push_back("");
    return lines;
}

}  // namespace toolkit
