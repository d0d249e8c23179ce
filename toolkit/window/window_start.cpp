// toolkit/window/window_start.cpp
//
// The start and the run of the window interface.
#include "toolkit/window/window_start.hpp"

#include <algorithm>

#include "platform/stop/program_stop.hpp"
#include "services/environment/interface_tick.hpp"
#include "toolkit/core/arguments.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/entry.hpp"
#include "toolkit/core/hooks.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/output.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/core/strings.hpp"
#include "toolkit/items/item_types.hpp"
#include "toolkit/linemode/command_handling.hpp"
#include "toolkit/linemode/journal.hpp"
#include "toolkit/linemode/output_queue.hpp"
#include "toolkit/linemode/start_dialog.hpp"
#include "toolkit/window/common_dialogs.hpp"
#include "toolkit/window/dialogs.hpp"
#include "toolkit/window/item_windows.hpp"
#include "toolkit/window/main_window.hpp"
#include "toolkit/window/message_loop.hpp"
#include "toolkit/window/text_windows.hpp"

namespace toolkit {

using window_layer::ControlKind;
using window_layer::ControlSpec;
using window_layer::Handle;
using window_layer::Notice;
using window_layer::NoticeKind;
using window_layer::WindowSystem;

namespace {

// While a modal dialog runs, its own handling of a notice comes first (true: handled).
std::function<bool(const Notice&)>& modal_filter() {
    static std::function<bool(const Notice&)> filter;
    return filter;
}

WindowInterface& interface_state() {
    static WindowInterface state;
    return state;
}

std::string without_line_end(std::string_view text) {
    std::string line(text);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    return line;
}

bool app_state_set(std::string_view name) {
    for (const std::string& s : app_states().app_states)
        if (equal_no_case(s, name)) return true;
    return false;
}

std::string folder_of(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

// The hooks of the main window: line mode, the command-file dialog, the program's end.
MainWindowHooks main_window_hooks(WindowSystem& system) {
    MainWindowHooks h;
    h.run_line = [](std::string_view text) {
        // The line is the window interface's command line (and so are the lines of a
        // command file it reads): a mistake is reported and the program goes on.
        bool& window_line = linemode::line_state().window_command_line;
        struct Restore {
            bool& flag;
            bool before;
            ~Restore() { flag = before; }
        } restore{window_line, window_line};
        window_line = true;
        return UxTtyReadLine(without_line_end(text));
    };
    h.alternatives = [] {
        std::int32_t chosen = -1;
        const TextList list = UxTtyCurrentAlternatives(chosen);
        return std::vector<std::string>(list.begin(), list.end());
    };
    h.default_alternative = [] {
        std::int32_t chosen = -1;
        (void)UxTtyCurrentAlternatives(chosen);
        return chosen;
    };
    h.command_file_open = [] { return UxTtyFileOpen() != 0; };
    h.line_dialog_pending = [] {
        Item* current = UxTtyCurrentItem();
        return current != nullptr && current != startup_state().menu_bar;
    };
    h.interrupt_pending = [] { return UxInterruptPending() != 0; };
    h.app_state = app_state_set;
    h.choose_command_file = [&system](std::string_view folder) {
        std::string start(folder);
        // Without a remembered folder the journal's folder is the first offered.
        const auto& start_dialog = linemode::start_dialog_state();
        if (start.empty() && start_dialog.dialog) start = folder_of(UxJnlDbsFilename(start_dialog.start_item));
        WindowSystem::FileChoice choice;
        choice.owner = interface_state().main ? interface_state().main->window() : 0;
        choice.title = "Command Input File";
        choice.filter = filter_pairs("Journal file (*.JNL)|*.jnl|All files (*.*)|*.*");
        choice.folder = start;
        choice.default_extension = "jnl";
        choice.must_exist = true;
        choice.path_must_exist = true;
        return system.choose_file(choice);
    };
    h.close = [] {
        // The close is the exit item's command: the journal gets that command (a command
        // left unfinished in the command panel is dropped), so that the journal read back
        // ends as the session did; then the exit item's callbacks fire with accept and
        // the program ends in order.
        if (Item* exit = startup_state().exit_item) {
            linemode::journal_state().elements.clear();
            log_window_action(*exit);
        }
        (void)UxExitViaItem(0);
    };
    h.focus_edit = [](std::int32_t id) {
        ItemWindows& w = item_windows();
        w.clipboard_dialog = w.main_window;
        w.clipboard_control = id;
    };
    return h;
}

// Measures the units on a hidden one-pixel drop-down list: the character width and
// text height of the dialog font and of the fixed-pitch font, and the list's height.
LayoutUnits measure_main_window(WindowSystem& system, Handle main) {
    const window_layer::ScreenInfo screen = system.screen();
    // The controls show their texts in the fonts the units are measured with.
    const window_layer::Font dialog = interface_font(FontRole::Dialog, screen);
    const window_layer::Font fixed_pitch = interface_font(FontRole::FixedPitch, screen);
    system.set_control_fonts(dialog, fixed_pitch);
    // Without the list its height is unknown (0), and the initial units stand in.
    window_layer::Size list;
    if (system.create_control(main, ControlSpec{ControlKind::ComboBox, kMeasureList, {0, 0}, {1, 1}, ""})) {
        system.show_control(main, kMeasureList, false);
        list = system.preferred_size(main, kMeasureList);
    }
    auto measure = [&](const window_layer::Font& font) {
        const CharSize size = measure_font(system, font);
        return FontMeasure{size.width, size.height, list.height};
    };
    return measure_units(measure(dialog), measure(fixed_pitch));
}

Item* find_start_button(Item* dialog, bool ok) {
    if (dialog == nullptr) return nullptr;
    for (Item* c = dialog->first_child; c != nullptr; c = c->next) {
        if (c->type != kFinalButtons || c->first_child == nullptr) continue;
        if (ok) return c->first_child;
        return c->first_child->next;
    }
    return nullptr;
}

// The control of a start-dialog button: the one its create-control slot made, or,
// when its family made none, a plain push button with the next identifier.
std::int32_t start_button_control(WindowSystem& system, Handle dialog, Item& button, std::int32_t row) {
    if (button.control != 0) return static_cast<std::int32_t>(button.control);
    ItemWindows& w = item_windows();
    const std::int32_t id = w.identifiers.next();
    const std::string label = button.label.empty() ? std::string("?Label?") : button.label.front();
    const window_layer::Point at{units_to_pixels(1 + 12.0 * row, w.units.char_width),
                                 units_to_pixels(9.5, w.units.row_height)};
    const window_layer::Size size{static_cast<std::int32_t>(label.size() + 2) * w.units.char_width + kExtraButtonWidth,
                                  w.units.row_height};
    if (!system.create_control(dialog, ControlSpec{ControlKind::PushButton, id, at, size, label})) return 0;
    button.control = id;
    w.tracker.track({at.x, at.y, size.width, size.height});
    return id;
}

enum class StartAnswer { Open, Done, Exit };

// A start refused in the window interface (a model in use, a damaged model) stays on
// the screen for a person who started the program from a desktop: the main window,
// whose text area holds the messages that say why, stays until it is closed; the
// program then ends (with status 1). A run of a command file, or one asked to end at
// once, ends at once, as before.
void show_refused_start() {
    WindowInterface& wi = interface_state();
    if (!wi.system || !wi.main || UxArgGiven("COMMAND-FILE") || UxArgGiven("FORCED-EXIT")) return;
    issue_message(kChannelError, "The program could not start. Close this window to end it.\n");
    WindowSystem& system = *wi.system;
    const Handle main = wi.main->window();
    system.set_dispatch_handler([&system, main](const Notice& notice) {
        if (notice.window == main && (notice.kind == NoticeKind::CloseRequest || notice.kind == NoticeKind::Destroyed))
            system.quit();
    });
    system.run_loop();
    system.set_dispatch_handler({});
}

// The OK of the start dialog: the button's click handling; with its routine's 0 (or
// no routine) the journal is opened, and a journal that cannot be opened ends the
// program. False when the dialog stays open.
bool start_ok() {
    auto& s = linemode::start_dialog_state();
    Item* ok = find_start_button(s.dialog, true);
    if (ok == nullptr) return false;
    // A field without a control of its own (its family made none) gives its default,
    // as its control would show it.
    for (Item* c = s.dialog->first_child; c != nullptr; c = c->next)
        if (c->type == kInputField && c->control == 0 && !UxMenuItemGetValueText(c) && !c->default_values.empty() &&
            UxMenuItemSetValueText(c, c->default_values.front()) != 1)
            issue_message(kChannelWarning, "The start dialog's field " + (c->label.empty() ? std::string() : c->label.front()) +
                                               " did not take its default.\n");
    const bool has_routine = ok->cbk_acc.has_value() || ok->cbk_upd.has_value();
    const std::int32_t answer = UxItemActivate(0, ok);
    if (has_routine && answer != 0) return false;
    // What the start dialog left pending (its messages before a journal was open) is
    // not the journal's, as in line mode.
    UxJnlDiscard(0);
    linemode::report_missing_start_routine();
    if (UxJnlOpen(s.start_item) == 0) {
        (void)UxExit(1);
        platform::stop_program(1, "journal");
    }
    return true;
}

// The STATUS argument chooses the start dialog's file status, as it answers the
// status question in line mode.
void take_status_argument() {
    if (!UxArgGiven("STATUS")) return;
    std::int32_t st = 0;
    const auto status = UxArgText("STATUS", st);
    if (st != 0 || !status) return;
    auto& s = linemode::start_dialog_state();
    s.answering = true;
    UxJnlDbsSetStatus(*status);
    s.answering = false;
}

// The modal start dialog "UXSTARTUP": false when it ended without OK.
bool run_start_window(std::string_view title) {
    WindowInterface& wi = interface_state();
    WindowSystem& system = *wi.system;
    ItemWindows& w = item_windows();
    auto& s = linemode::start_dialog_state();
    Item& dialog = *s.dialog;
    const Handle main = wi.main->window();
    // The template's size in dialog units (a quarter character wide, an eighth row high).
    const Handle h = system.create_dialog(
        title, {kStartDialog.width * w.units.char_width / 4, kStartDialog.height * w.units.row_height / 8});
    if (h == 0) return false;
    dialog.control = h;
    w.modal_start_dialog = true;
    w.tracker.reset();
    // A child whose control cannot be made is left without one: its default stands
    // in for its value when OK is clicked. The device field is not shown.
    for (Item* c = dialog.first_child; c != nullptr; c = c->next) {
        if (c->graphics) continue;
        if (ItemSlot create = c->slots[kSlotCreateControl]; create && create(*c) != 0) c->control = 0;
    }
    UxItemChildrenSlot(dialog, kSlotSensitivity);
    Item* ok = find_start_button(&dialog, true);
    Item* exit = find_start_button(&dialog, false);
    StartAnswer answer = StartAnswer::Open;
    const std::int32_t ok_id = start_button_control(system, h, *ok, 0);
    const std::int32_t exit_id = start_button_control(system, h, *exit, 1);
    w.bindings.bind(h, ok, ok_id, ControlRole::PushButton, EventKind::Click, [&answer](EventRecord&) {
        if (start_ok()) answer = StartAnswer::Done;
    });
    auto exit_run = [&answer, &system, main] {
        answer = StartAnswer::Exit;
        system.destroy_dialog(main);
        (void)UxExit(0);
    };
    w.bindings.bind(h, exit, exit_id, ControlRole::PushButton, EventKind::Click, [exit_run](EventRecord&) { exit_run(); });
    w.defaults->make_default(h, &dialog, ok_id);

    // Sized to its contents and centred on the main window.
    window_layer::Point corner;
    window_layer::Size client{kStartDialog.width * w.units.char_width / 4, kStartDialog.height * w.units.row_height / 8};
    if (!system.dialog_place(h, corner, client)) corner = {};
    WindowRect rect = fit_to_contents({corner.x, corner.y, client.width, client.height}, w.tracker, w.units,
                                      system.screen());
    window_layer::Point main_corner;
    window_layer::Size main_client;
    if (system.dialog_place(main, main_corner, main_client))
        rect = centre_on(rect, {main_corner.x, main_corner.y, main_client.width, main_client.height});
    system.place_dialog(h, {rect.x, rect.y}, {rect.width, rect.height});
    system.set_dialog_title(h, title);
    system.show_dialog(h, true);
    system.enable_dialog(main, false);

    // The modal run: a close request of the dialog is the exit; its other notices go
    // to the dispatch as every dialog's do.
    modal_filter() = [&](const Notice& notice) {
        if (notice.window != h || notice.kind != NoticeKind::CloseRequest) return false;
        exit_run();
        return true;
    };
    // The filter and the buttons' handlers point at this run: they go with it.
    struct RunEnd {
        ItemWindows& w;
        Handle h;
        const Item* ok;
        const Item* exit;
        ~RunEnd() {
            modal_filter() = {};
            w.bindings.unbind(h, ok, EventKind::Click);
            w.bindings.unbind(h, exit, EventKind::Click);
        }
    } run_end{w, h, ok, exit};
    while (answer == StartAnswer::Open && system.wait_for_notice()) {
    }
    w.modal_start_dialog = false;
    if (answer != StartAnswer::Exit) {
        system.enable_dialog(main, true);
        system.show_dialog(h, false);
        system.focus_control(main, kCommandInput);
    }
    system.rethrow_stop();
    return answer == StartAnswer::Done;
}

}  // namespace

WindowInterface& window_interface() { return interface_state(); }

void reset_window_interface() {
    WindowInterface& wi = interface_state();
    services::bind_interface_tick({});
    ToolkitHooks& h = hooks();
    h.item_made = {};
    h.open_dialog = {};
    h.update_dialog = {};
    h.item_shown = {};
    h.journal_write_command = {};
    UxMsgBoxHook({});
    stop_text_windows();
    reset_item_windows();
    wi.main.reset();
    if (wi.owned && window_layer::active_window_system() == wi.owned.get()) window_layer::bind_window_system(nullptr);
    wi.owned.reset();
    wi.system = nullptr;
    wi.program_title.clear();
}

void WiStart(WindowSystem& system, const std::vector<std::string>& argv) {
    WindowInterface& wi = interface_state();
    StartupState& s = startup_state();
    wi.system = &system;
    wi.program_title = s.title;
    wi.main = std::make_unique<MainWindow>(system, main_window_hooks(system));
    MainWindow& main = *wi.main;
    main.create(argv.empty() ? std::string_view() : std::string_view(argv.front()));
    const LayoutUnits units = measure_main_window(system, main.window());
    main.set_units(units);
    if (s.root)
        for (Item* c = s.root->first_child; c != nullptr; c = c->next)
            if (c->type == kMainWindow) {
                c->control = main.window();
                if (c->first_child) c->first_child->control = main.window();
            }
    UxArgSetPointer("HWND", main.window());
    UxArgSetPointer("HINST", reinterpret_cast<std::intptr_t>(&system));
    // Every issued message is shown in the text area too.
    UxMsgBoxHook([](std::string_view text) {
        if (interface_state().main) interface_state().main->echo(text);
    });
    UxMsgBoxInit(wi.program_title, 1);
    // While a routine runs, long work in the model keeps the windows painted.
    services::bind_interface_tick([] {
        if (interface_state().main && UxCbkInCallback()) interface_state().main->keep_painted();
    });
    (void)start_text_windows(system, main.window(), wi.program_title);
    start_item_windows(system, &main, main.window(), units);
    // Dialogs named by commands open and update; a dialog's accept is journalled.
    bind_dialog_window_hooks();
    if (s.root) install_window_slots(*s.root, true);
    // Items made from now on get theirs when they are made.
    hooks().item_made = [](Item& item) { install_window_slots(item, false); };

    ToolkitHooks& h = hooks();
    h.set_title = [](std::string_view title) {
        WindowInterface& now = interface_state();
        now.program_title = std::string(title);
        if (now.main) now.main->set_title(title, "");
    };
    h.menu_bar_refresh = [] {
        if (Item* bar = item_windows().menu_bar)
            if (ItemSlot refresh = bar->slots[kSlotSensitivity]) (void)refresh(*bar);
    };
    h.tool_bar_refresh = [] {
        if (interface_state().main) interface_state().main->lay_out();
    };
}

std::int32_t UxCreateJnlDbs(std::string_view program_title) {
    auto& s = linemode::start_dialog_state();
    StartDialogHooks h;
    h.exists = s.dialog != nullptr;
    h.has_ok = find_start_button(s.dialog, true) != nullptr;
    h.has_exit = find_start_button(s.dialog, false) != nullptr;
    h.skip_dialog = s.arguments_given;
    h.fire_accept = [&s] { return UxCbkUpdate(0, s.dialog); };
    // A start that the program refuses ends the program from within its accept: the
    // refusal is shown before the stop goes on.
    const auto shown_if_refused = [](auto&& start) {
        try {
            return start();
        } catch (const platform::ProgramStop& stop) {
            if (stop.exit_code() != 0) show_refused_start();
            throw;
        }
    };
    h.run_modal = [program_title, shown_if_refused] {
        return shown_if_refused([program_title] { return run_start_window(program_title); });
    };
    h.click_ok = [shown_if_refused] {
        take_status_argument();
        return shown_if_refused([] { return start_ok(); });
    };
    h.issue_error = [](const std::string& text) { issue_message(kChannelError, text); };
    h.abort_program = [] {
        show_refused_start();
        (void)UxExit(1);
        platform::stop_program(1, "start dialog");
    };
    return run_start_dialog(h);
}

void window_dispatch(const Notice& notice) {
    WindowInterface& wi = interface_state();
    if (modal_filter() && modal_filter()(notice)) return;
    if (wi.main && notice.window == wi.main->window()) {
        if (notice.kind == NoticeKind::MenuCommand || notice.kind == NoticeKind::MenuOpening) {
            (void)handle_menu_notice(notice);
            return;
        }
        if (notice.kind == NoticeKind::Control && notice.code == window_layer::kButtonClicked) {
            if (notice.control == kCut) (void)clipboard_action(WindowSystem::EditRequest::Cut);
            if (notice.control == kCopy) (void)clipboard_action(WindowSystem::EditRequest::Copy);
            if (notice.control == kPaste) (void)clipboard_action(WindowSystem::EditRequest::Paste);
            if (notice.control >= kCut && notice.control <= kPaste) return;
        }
    }
    if (text_window_notice(notice)) return;
    (void)dispatch_dialog_notice(notice);
}

void UxWindowEventLoop() {
    WindowInterface& wi = interface_state();
    if (!wi.system || !wi.main) return;
    LoopSteps steps;
    steps.program_title = wi.program_title;
    steps.start_dialog = [] {
        item_windows().modal_start_dialog = true;
        (void)UxCreateJnlDbs(interface_state().program_title);
        item_windows().modal_start_dialog = false;
    };
    steps.start_application = [] { return UxStartApplication() == 0; };
    std::int32_t st = 0;
    if (UxArgGiven("COMMAND-FILE"))
        if (auto file = UxArgText("COMMAND-FILE", st); st == 0 && file) steps.command_file = *file;
    steps.forced_exit = UxArgGiven("FORCED-EXIT") && UxArgFlag("FORCED-EXIT", st) == 1;
    steps.exit_program = [](int status) {
        (void)UxExit(status);
        platform::stop_program(status, "window interface");
    };
    steps.dispatch = window_dispatch;
    // The menu bar is made from its item before the contents are built.
    if (Item* bar = startup_state().menu_bar)
        if (ItemSlot create = bar->slots[kSlotCreateControl]) (void)create(*bar);
    if (TextWindows* texts = running_text_windows()) texts->stack();
    run_main_window(*wi.system, *wi.main, steps);
}

void UxBusyCursor() {
    if (WindowSystem* system = interface_state().system) system->set_wait_cursor(true);
}

void UxNormalCursor() {
    if (WindowSystem* system = interface_state().system) system->set_wait_cursor(false);
}

bool clipboard_action(WindowSystem::EditRequest request) {
    ItemWindows& w = item_windows();
    if (w.system == nullptr || w.clipboard_dialog == 0 || w.clipboard_control == 0) return false;
    if (!w.system->control_usable(w.clipboard_dialog, w.clipboard_control)) return false;
    if (request == WindowSystem::EditRequest::Paste && w.system->clipboard_text().empty()) return false;
    return w.system->edit_request(w.clipboard_dialog, w.clipboard_control, request);
}

void bind_window_interface(WindowSystemOpener open) {
    ToolkitHooks& h = hooks();
    h.window_open = [open] {
        WindowInterface& wi = interface_state();
        if (!open) return false;
        wi.owned = open();
        if (!wi.owned) return false;
        wi.system = wi.owned.get();
        window_layer::bind_window_system(wi.system);
        return true;
    };
    h.window_run = [] {
        WindowInterface& wi = interface_state();
        if (!wi.system) return;
        std::vector<std::string> argv{startup_state().program_name};
        // The windows and the application object go before the program's end, while
        // the libraries they stand on are still there.
        try {
            WiStart(*wi.system, argv);
            UxWindowEventLoop();
        } catch (const platform::ProgramStop&) {
            reset_window_interface();
            throw;
        }
        reset_window_interface();
    };
    h.busy_cursor = [](bool busy) {
        if (busy) UxBusyCursor();
        else UxNormalCursor();
    };
}

}  // namespace toolkit
