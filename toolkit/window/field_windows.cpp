// toolkit/window/field_windows.cpp
//
// The input field in a dialog: its edit control with the label and, for file and
// directory fields with Select, the browse button; the field handler that checks an
// edited text on Return and when the field loses the focus; reading the control back
// before a firing (rejected texts reported while an accept reads the values), and
// showing the value. Filter, column and value fields of the list types are made here
// too (create_field_control).
#include <filesystem>
#include <system_error>

#include "toolkit/core/items.hpp"
#include "toolkit/core/output.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit/items/item_classes.hpp"
#include "toolkit/linemode/start_dialog.hpp"
#include "toolkit/window/common_dialogs.hpp"
#include "toolkit/window/control_windows.hpp"
#include "toolkit/window/item_windows.hpp"

namespace toolkit {

using items::InputFieldItem;
using window_layer::ControlKind;
using window_layer::ControlSpec;
using window_layer::Handle;

namespace {

std::string trimmed(std::string_view text) { return UxStrTrim(text).value_or(std::string()); }

// The control's text without a final carriage return and line feed.
std::string control_text(const Item& item) {
    ItemWindows& w = item_windows();
    const Handle dialog = dialog_window_of(item);
    if (w.system == nullptr || dialog == 0 || item.control == 0) return {};
    std::string text = w.system->text(dialog, static_cast<std::int32_t>(item.control));
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
    return text;
}

bool keeps_blanks(const InputFieldItem& f) { return f.value_type == kValueText; }

// A field of a matrix or a prompt list: its rejections do not block the dialog's accept.
bool in_list_type(const InputFieldItem& f) {
    if (f.in_matrix) return true;
    for (const Item* p = f.parent; p != nullptr; p = p->parent)
        if (p->type == kMatrix || p->type == kPFListBox) return true;
    return false;
}

// The field's text as the validation takes it.
std::string field_text(const InputFieldItem& f) {
    const std::string raw = control_text(f);
    return keeps_blanks(f) ? raw : trimmed(raw);
}

// Issues the field's refusal of the text as an error owned by its dialog.
void report_refusal(InputFieldItem& f, std::string& text, std::int32_t code) {
    FiringState& fs = firing_state();
    const std::intptr_t owner = fs.owner;
    fs.owner = dialog_window_of(f);
    f.report(text, code);
    (void)item_flush(kChannelError);
    fs.owner = owner;
}

std::string initial_text(const InputFieldItem& f) {
    if (f.value && (f.app_def || f.last_as_def)) return *f.value;
    if (!f.app_def && !f.default_values.empty()) {
        std::string text = f.default_values.front();
        if (f.upper_case) UxStrCase(text, 'U');
        return text;
    }
    return f.value.value_or(std::string());
}

// Return and focus lost: an edited text is checked; an accepted one fires the field.
void check_edited(InputFieldItem& f, bool focus_lost) {
    ItemWindows& w = item_windows();
    ItemWindows::ControlWindow& cw = control_window(f);
    if (!cw.edited) return;
    cw.edited = false;
    std::string text = field_text(f);
    const std::int32_t code = f.validate(text);
    if (code == 1) {
        if (!text.empty()) (void)fire_item(f);
        return;
    }
    if (!(focus_lost && (text.empty() || UxStrBlank(text)))) report_refusal(f, text, code);
    if (code == -3) {
        (void)fire_item(f);
    } else if (!in_list_type(f)) {
        w.field_error = true;
    }
}

void field_event(Item& item, EventRecord& event) {
    auto* f = dynamic_cast<InputFieldItem*>(&item);
    if (f == nullptr) return;
    ItemWindows& w = item_windows();
    ItemWindows::ControlWindow& cw = control_window(item);
    switch (event.kind) {
        case EventKind::Change: {
            const std::string text = trimmed(control_text(item));
            const std::string value = f->value.value_or(std::string());
            const bool same_as_value = f->upper_case ? equal_no_case(text, value) : text == value;
            const bool same_as_last = f->upper_case ? equal_no_case(text, cw.last_text) : text == cw.last_text;
            if (!same_as_value && !same_as_last) cw.edited = true;
            cw.last_text = text;
            w.field_error = false;
            break;
        }
        case EventKind::FocusGained:
            radio_follow(item);
            w.field_error = false;
            // A field with a pick routine takes the next point picked in the graphics
            // window (the pick state's armed item).
            if (item.cbk_pck) {
                if (auto* d = dynamic_cast<items::DialogItem*>(UxItemDialog(&item))) d->armed = &item;
                UxPickArm(&item, 0);
            }
            set_clipboard_target(item);
            break;
        case EventKind::ReturnKey:
            check_edited(*f, false);
            break;
        case EventKind::FocusLost:
            check_edited(*f, true);
            break;
        default:
            break;
    }
}

// Errors are reported while an accept reads the values (a completing firing).
bool reporting_errors() { return item_windows().report_errors || firing_state().completing; }

std::int32_t field_read(Item& item) {
    auto* f = dynamic_cast<InputFieldItem*>(&item);
    if (f == nullptr || item.control == 0) return 0;
    ItemWindows& w = item_windows();
    const bool report = reporting_errors() && item_in_effect(item);
    // Checked (and reported) here, the text is not checked again by a later key-up.
    if (report) control_window(item).edited = false;
    std::string text = field_text(*f);
    // An empty field has no value (the empty text for texts, file and directory
    // names); whether one is needed is the accepting routine's to say, as in line mode.
    if (text.empty() || (!keeps_blanks(*f) && UxStrBlank(text))) {
        f->leave_empty();
        if (report && w.field_error) firing_state().abort = true;
        return 0;
    }
    const std::int32_t code = f->validate(text);
    if (code == 1) {
        if (f->upper_case) UxStrCase(text, 'U');
        f->value = text;
        if (report && w.field_error) firing_state().abort = true;
        return 0;
    }
    if (report) {
        report_refusal(*f, text, code);
        if (code != -3) {
            w.field_error = true;
            firing_state().abort = true;
            w.system->focus_control(dialog_window_of(item), static_cast<std::int32_t>(item.control));
        }
    }
    if (code == -3) {
        // The text cut to the field's length is taken (the report cut it).
        f->value = f->upper_case ? UxStrUpper(text) : text;
        return 0;
    }
    if (text.empty()) f->value.reset();
    return 0;
}

std::int32_t field_show_value(Item& item) {
    auto* f = dynamic_cast<InputFieldItem*>(&item);
    const Handle dialog = dialog_window_of(item);
    if (f == nullptr || dialog == 0 || item.control == 0) return 0;
    const std::string value = f->value && !UxStrBlank(*f->value) ? *f->value : std::string();
    item_windows().system->set_text(dialog, static_cast<std::int32_t>(item.control), value);
    ItemWindows::ControlWindow& cw = control_window(item);
    cw.last_text = trimmed(value);
    cw.edited = false;
    return 0;
}

std::int32_t field_create(Item& item) {
    (void)create_field_control(item);
    return 0;
}

std::int32_t field_refresh(Item& item) {
    (void)refresh_controls(item, own_controls(item));
    return 0;
}

std::int32_t field_hide(Item& item) {
    hide_controls(item, own_controls(item));
    return 0;
}

void browse_click(Item& item, EventRecord&) {
    auto* f = dynamic_cast<InputFieldItem*>(&item);
    ItemWindows& w = item_windows();
    const Handle dialog = dialog_window_of(item);
    if (f == nullptr || w.system == nullptr || dialog == 0) return;
    ItemWindows::ControlWindow& cw = control_window(item);
    BrowseField field;
    field.directory = f->value_type == kValueDirname;
    field.text = trimmed(control_text(item));
    if (cw.companion != nullptr) field.companion = trimmed(control_text(*cw.companion));
    field.top_label = f->top_label.value_or(std::string());
    field.label = first_label(item);
    field.types = f->file_types;
    field.upper_case = f->upper_case;
    const BrowseRequest request = browse_request(field);
    std::string chosen;
    if (request.folder) {
        chosen = w.system->choose_folder(dialog, request.title, request.initial_folder);
    } else {
        window_layer::WindowSystem::FileChoice choice;
        choice.owner = dialog;
        choice.title = request.title;
        choice.filter = filter_pairs(request.filter);
        choice.folder = request.initial_folder;
        choice.name = request.proposed_name;
        choice.default_extension = request.default_extension;
        choice.must_exist = request.must_exist;
        choice.path_must_exist = request.path_must_exist;
        chosen = w.system->choose_file(choice);
    }
    if (chosen.empty()) return;  // cancelled: the field and its companion keep what was typed
    std::error_code error;
    const std::string current = std::filesystem::current_path(error).string();
    const BrowseResult result = browse_result(field, chosen, error ? std::string() : current);
    w.system->set_text(dialog, static_cast<std::int32_t>(item.control), result.field);
    cw.edited = true;
    cw.last_text = result.field;
    if (cw.companion != nullptr && result.companion && cw.companion->control != 0) {
        w.system->set_text(dialog_window_of(*cw.companion), static_cast<std::int32_t>(cw.companion->control),
                           *result.companion);
        control_window(*cw.companion).edited = true;
        if (w.modal_start_dialog) UxJnlDbsSetStatus(start_file_status(chosen));
    }
}

inline constexpr const char* kBrowseLabel = "...";

void create_browse_button(InputFieldItem& f, double input_x, double input_y) {
    ItemWindows& w = item_windows();
    ItemWindows::ControlWindow& cw = control_window(f);
    const std::int32_t id =
        make_control(f, ControlKind::PushButton, unit_point(input_x + f.width + 2, input_y),
                     window_layer::Size{label_width(kBrowseLabel) + kExtraButtonWidth, w.units.row_height}, kBrowseLabel);
    if (id == 0) return;
    cw.browse = id;
    const bool directory = f.value_type == kValueDirname;
    w.system->set_tooltip(dialog_window_of(f), id, directory ? "Browse for directory" : "Browse for file");
    bind_item_event(f, id, ControlRole::PushButton, EventKind::Click, browse_click);
    if (!directory && f.ident.size() >= 2)
        if (Item* box = UxItemDialogBox(&f)) cw.companion = UxItemFindByIdent(box, f.ident[1]);
}

}  // namespace

std::int32_t create_field_control(Item& item) {
    auto* f = dynamic_cast<InputFieldItem*>(&item);
    if (f == nullptr) return 0;
    if (item.slots[kSlotCreateControl] == nullptr) install_field_window_slots(item);
    if (item.control != 0) return static_cast<std::int32_t>(item.control);
    ItemWindows& w = item_windows();
    if (w.system == nullptr || dialog_window_of(item) == 0) return 0;
    const UnitPoint at = label_place(item);
    const std::string label = first_label(item);
    if (!label.empty()) (void)create_label_control(item, at);
    double x = default_input_x(at.x, static_cast<std::int32_t>(label.size()));
    double y = at.y;
    if (f->pos_inp) x = (*f->pos_inp)[0], y = (*f->pos_inp)[1];
    const FieldGeometry g = field_geometry(x, y, f->width, f->length, w.units);
    ControlSpec spec;
    spec.kind = ControlKind::Edit;
    spec.id = w.identifiers.next();
    spec.position = {g.rect.x, g.rect.y};
    spec.size = {g.rect.width, g.rect.height};
    spec.text = initial_text(*f);
    spec.fixed_pitch = true;
    spec.upper_case = f->upper_case;
    spec.limit = g.scrolls ? 0 : f->length;
    const std::int32_t id = make_control(item, spec);
    if (id == 0) return 0;
    item.control = id;
    control_window(item).last_text = trimmed(spec.text);
    for (EventKind kind : {EventKind::FocusGained, EventKind::Change, EventKind::FocusLost, EventKind::ReturnKey})
        bind_item_event(item, id, ControlRole::Field, kind, field_event);
    bind_help_key(item, id, ControlRole::Field);
    if ((f->value_type == kValueFilename || f->value_type == kValueDirname) && item.select)
        create_browse_button(*f, x, y);
    return id;
}

void install_field_window_slots(Item& field) {
    field.slots[kSlotCreateControl] = field_create;
    field.slots[kSlotSensitivity] = field_refresh;
    field.slots[kSlotShowHide] = field_hide;
    field.slots[kSlotReadControl] = field_read;
    field.slots[kSlotShowValue] = field_show_value;
}

}  // namespace toolkit
