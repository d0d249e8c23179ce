// toolkit/core/entry.cpp
//
// The entry point, UxInit, UxStart, the start-up information and title, the File
// menu entries and the one termination routine.
#include "toolkit/core/entry.hpp"

#include <cstdio>

#include "platform/stop/program_stop.hpp"
#include "services/environment/system_services.hpp"
#include "services/print/print_bridge.hpp"
#include "services/versions/version_registry.hpp"
#include "toolkit/buffers/data_buffer.hpp"
#include "toolkit/buffers/dialog_values.hpp"
#include "toolkit/buffers/process_talk.hpp"
#include "toolkit/core/arguments.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/command_status.hpp"
#include "toolkit/core/hooks.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/core/output.hpp"
#include "toolkit/core/states.hpp"
#include "toolkit/core/text_format.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit/definition/definition_reader.hpp"
#include "toolkit/linemode/line_mode.hpp"

namespace toolkit {

StartupState& startup_state() {
    static StartupState s;
    return s;
}

bool interface_is_window() { return startup_state().window; }
void reset_startup() { startup_state() = StartupState{}; }

namespace {

// The services of the toolkit that the numeric code's system services reach.
void bind_services() {
    services::ToolkitServices s;
    s.find_routine = [](std::string_view name) -> services::InstalledRoutine {
        return UxCbkFindEntry(name);
    };
    s.call_text = [](services::InstalledRoutine routine, std::span<char> text,
                     std::int32_t* value) -> std::int32_t {
        const auto* e = static_cast<const CallbackEntry*>(routine);
        if (!e) return 1;
        std::int32_t status = 0;
        std::int32_t& v = value ? *value : status;
        if (e->kind == 1) {
            reinterpret_cast<CbkNumericRoutine>(e->routine)(std::string_view(text.data(), text.size()), v);
            return 0;
        }
        if (e->kind == 2) {
            std::string copy = CF77StrFromF77(std::string_view(text.data(), text.size()));
            reinterpret_cast<CbkToolkitRoutine>(e->routine)(copy, v);
            (void)UxF77StrFromC(copy, text);
            return 0;
        }
        return 1;
    };
    s.call_six = [](services::InstalledRoutine routine, const std::array<std::span<char>, 6>& t) {
        const auto* e = static_cast<const CallbackEntry*>(routine);
        if (!e || !e->routine) return;
        reinterpret_cast<VersionRoutine>(e->routine)(t[0], t[1], t[2], t[3], t[4], t[5]);
    };
    s.arg_int = [](std::string_view name, std::int32_t& value) {
        std::int32_t status = 0;
        value = UxArgInt(name, status);
        return status;
    };
    s.arg_flag = [](std::string_view name, std::int32_t& value) {
        std::int32_t status = 0;
        value = UxArgFlag(name, status);
        return status;
    };
    s.arg_text = [](std::string_view name, std::string& value) {
        std::int32_t status = 0;
        auto text = UxArgText(name, status);
        value = text ? *text : std::string();
        return status;
    };
    s.str_match = [](std::string_view text, std::string_view pattern, std::int32_t mode) {
        return UxStrMatch(pattern, text, mode);
    };
    services::bind_toolkit_services(std::move(s));

    versions::StartupInfoPuts puts;
    puts.put_text = [](std::string_view key, std::string_view text) {
        std::int32_t status = 0;
        XSPTXT(key, text, status);
    };
    puts.put_int = [](std::string_view key, std::int32_t value) {
        std::int32_t status = 0;
        XSPINT(key, value, status);
    };
    puts.mark_undefined = [](std::string_view key) {
        std::int32_t status = 0;
        XSPTVL(key, status);
    };
    versions::bind_startup_info_puts(std::move(puts));
}

// The command line as one text, as the platform of the product family passes it.
// A value after "=" that holds a "/" (a path of this system) or a blank is quoted,
// so that the parse takes it whole.
std::string command_line(int argc, char** argv) {
    std::string line;
    for (int k = 1; k < argc; ++k) {
        std::string word = argv[k];
        const auto eq = word.find('=');
        if (word.size() > 1 && word[0] == '/' && eq != std::string::npos && eq + 1 < word.size()) {
            const std::string value = word.substr(eq + 1);
            const bool quoted = value[0] == '\'' || value[0] == '"';
            if (!quoted && value.find_first_of("/ \t") != std::string::npos) {
                const char quote = value.find('"') == std::string::npos ? '"' : '\'';
                word = word.substr(0, eq + 1) + quote + value + quote;
            }
        }
        if (k > 1) line += ' ';
        line += word;
    }
    return line;
}

void take_text(std::string_view key, std::string& into) {
    std::int32_t status = 0;
    auto text = UxAiGetValAsText(key, kValueText, status);
    into = (status == 0 && text) ? *text : std::string();
}

}  // namespace

int run_program(int argc, char** argv, RegistrationRoutine registration) {
    bind_services();
    // The definition reader and the item types, then the line-mode loop, journal and
    // output queue plug into the start-up hooks, unless a caller (a test) has bound
    // its own definition or event handler.
    if (!hooks().read_definition) install_definition_hooks(hooks());
    if (!hooks().line_mode_run) linemode::bind_line_mode();
    if (registration) (void)registration();
    std::vector<std::string> args;
    auto program = UxVersionText("Version_0", "PROGRAM");
    args.push_back(program ? *program : std::string());
    if (argc > 1) args.push_back(command_line(argc, argv));
    (void)UxArgParse(std::nullopt, args);
    UxInit(args);
    UxStart(args);
}

}  // namespace toolkit

using toolkit::hooks;
using toolkit::startup_state;

void UxInit(std::vector<std::string>& argv) {
    auto& s = startup_state();
    auto& h = hooks();
    s.program_name = argv.empty() ? std::string() : argv[0];
    std::int32_t status = 0;
    bool window_asked = false;
    if (UxArgGiven("INTERFACE")) {
        auto value = UxArgText("INTERFACE", status);
        if (value && UxAbbrevMatch(*value, "LINE") != 0) s.window = false;
        window_asked = value && UxAbbrevMatch(*value, "WINDOWS") != 0;
    }
    if (UxArgGiven("PARENT-NETADDR")) s.window = false;
    // The window interface starts only when asked for by name and a display opens;
    // otherwise the line interface stands in.
    if (s.window && !(window_asked && h.window_open && h.window_open() && h.window_run)) {
        s.window = false;
        if (!s.window_notice_given) {
            s.window_notice_given = true;
            toolkit::issue_message(toolkit::kChannelInformation,
                                   "The window interface is not available; using line mode.\n");
        }
    }
    PrTlkSet("Parent");
    if (!s.window) {
        std::int32_t st1 = 0, st2 = 0, st3 = 0;
        const std::int32_t address = UxArgInt("PARENT-NETADDR", st1);
        const auto address_text = UxArgText("PARENT-NETADDR", st2);
        const auto node = UxArgText("PARENT-NODE", st3);
        if (st1 == 0 && st2 == 0 && st3 == 0 && address_text && node) {
            PrTlkSetInt("net-address", address);
            PrTlkSetText("parent-node", *node);
            if (UxArgGiven("NETDBG")) PrTlkSetText("debug-file", *address_text + ".dbg");
            s.parent_link = true;
        }
    }
    (void)UxCbkInstall(CBKMsgErr, "CBKMsgErr");
    (void)UxCbkInstall(CBKMsgOK, "CBKMsgOK");
    (void)UxCbkInstall(CBKDumErr, "CBKDumErr");
    (void)UxCbkInstall(CBKDumOK, "CBKDumOK");
    (void)UxCbkInstall(UxDebugVisCbk, "UxDebugVisCbk");
    (void)UxCbkInstall(UxDebugCbkCbk, "UxDebugCbkCbk");
    UxStartupInfo();
    (void)UxArgFileRead(s.program_name);
    {
        services::PrintArguments print;
        std::int32_t st = 0;
        if (UxArgGiven("PRINT-PAGESIZE")) print.page_size = UxArgText("PRINT-PAGESIZE", st);
        if (UxArgGiven("PRINT-FORMFEED")) print.form_feed = UxArgText("PRINT-FORMFEED", st);
        services::set_print_arguments(std::move(print));
    }
    if (h.message_output_setup) h.message_output_setup();
    UxMsgBoxInit(s.program_name, 1);
    if (h.journal_comment_hook_setup) h.journal_comment_hook_setup();
    UxNumberFormatsSet();
    bool found = false;
    if (UxArgGiven("HELPFILE")) {
        auto help = UxArgText("HELPFILE", status);
        if (help) {
            s.help_file = *help;
            found = h.help_file_find && h.help_file_find(*help);
        }
    }
    if (!found) {
        std::string name = s.program_name;
        if (name.size() > 7) {
            const int at = UxStrFindNoCase(".exe", name);
            if (at >= 0) name.resize(static_cast<std::size_t>(at));
        }
        s.help_file = name + ".hlp";
        if (h.help_file_find) (void)h.help_file_find(s.help_file);
    }
    UxSetState("None", 0);
    UxAppFlagSet({"AlwaysActive"}, 0);
    s.root = UxRootNew();
    if (!s.root_name.empty() && !argv.empty()) argv[0] = s.root_name;
    if (h.programming_mode_setup) h.programming_mode_setup();
    if (h.command_path_setup) h.command_path_setup(s.menu_bar);
    if (!s.window && h.pager_setup) h.pager_setup(s.program_name);
    s.initialised = true;
}

void UxStart(std::vector<std::string>& argv) {
    (void)argv;
    auto& s = startup_state();
    auto& h = hooks();
    if (!s.initialised) {
        std::fputs("PROGRAMMING ERROR: UxInit has not been called before", stdout);
        std::fputs(" UxStart.\n", stdout);
        std::fflush(stdout);
        platform::stop_program(1, "UxStart before UxInit");
    }
    if (s.window) {
        if (h.window_run) h.window_run();
    } else if (h.line_mode_run) {
        h.line_mode_run();
    } else {
        // No line-mode command handler is bound: the run ends in order.
        (void)UxExit(0);
    }
    std::fputs("STARTUP ERROR: The event handler did not get control.\n", stderr);
    platform::stop_program(1, "event handler returned");
}

void UxStartupInfo() {
    auto& s = startup_state();
    const CallbackEntry* version = UxCbkFindEntry("VERSION_0");
    if (version && version->routine) {
        toolkit::select_wenlox();
        BfBufClear();
        VERINF(0, reinterpret_cast<VersionRoutine>(version->routine));
    } else if (UxCbkFind("STARTUPINFO")) {
        toolkit::select_wenlox();
        BfBufClear();
        std::int32_t status = 0;
        (void)UxCbkCall("STARTUPINFO", " ", status);
        if (status != 0) return;
    } else {
        s.title = s.program_name;
        return;
    }
    toolkit::take_text("Module", s.module);
    toolkit::take_text("Version ID", s.version_id);
    toolkit::take_text("Version Date", s.version_date);
    toolkit::take_text("Subtitle", s.subtitle);
    toolkit::take_text("Impl Update", s.impl_update);
    toolkit::take_text("Access Time", s.access_time);
    toolkit::take_text("Computer", s.computer);
    toolkit::take_text("Oper System", s.oper_system);
    toolkit::take_text("Installation", s.installation);
    toolkit::take_text("User Name", s.user_name);
    s.cpu_id = 0;
    if (UxValueGiven("CPU Id")) (void)UxAiGetInt("CPU Id", s.cpu_id);
    if (s.module.empty()) {
        s.title = s.program_name;
    } else {
        s.title = s.module;
        if (!s.version_id.empty()) s.title += "  " + s.version_id;
    }
}

Item* UxRootNew() {
    auto& s = startup_state();
    auto& h = hooks();
    Item* root = UxItemCreate(kRoot, nullptr);
    Item* main_window = UxItemCreate(kMainWindow, root);
    s.menu_bar = h.read_definition ? h.read_definition(*main_window) : nullptr;
    s.root_name = root->definition_label;
    toolkit::collect_tested_names(*root);
    if (s.menu_bar) {
        if (h.help_menu_setup) h.help_menu_setup(*s.menu_bar);
        s.root = root;
        UxFileMenuSetup();
        for (Item* c = s.menu_bar->first_child; c; c = c->next) {
            if (c->type == kPullDown && !c->label.empty() && toolkit::equal_no_case(c->label.front(), "Debug")) {
                toolkit::debug_pulldown() = c;
                break;
            }
        }
    }
    if (!s.root_name.empty() && h.help_file_find) (void)h.help_file_find(s.root_name + ".hlp");
    return root;
}

void UxFileMenuSetup() {
    auto& s = startup_state();
    Item* bar = s.menu_bar;
    if (!bar) return;
    Item* file = nullptr;
    for (Item* c = bar->first_child; c; c = c->next)
        if (c->type == kPullDown && !c->label.empty() && c->label.front() == "File") {
            file = c;
            break;
        }
    if (file) {
        (void)UxItemCreate(kSeparator, file);
    } else {
        file = UxItemCreate(kPullDown, nullptr);
        file->label = {"File"};
        file->parent = bar;
        file->next = bar->first_child;
        bar->first_child = file;
    }
    (void)UxCbkInstall(FileMenuCbk, "FileMenuCbk");
    auto button = [&](const char* label, const char* act, const char* if_app_state) {
        Item* b = UxItemCreate(kMenuButton, file);
        b->label = {label};
        b->act_txt = act;
        if (if_app_state) b->if_app_state = {if_app_state};
        b->cbk_acc = "FileMenuCbk";
        b->nolog = true;
        b->graphics = true;
    };
    button("Select Printer...", "Fil+Pri+Set", nullptr);
    Item* separator = UxItemCreate(kSeparator, file);
    separator->if_app_state = {"NoLinemodeToolbar", "NoClipboardToolbar"};
    button("Enable Command Line Input", "Fil+Linemode+On", "NoLinemodeToolbar");
    button("Show Clipboard Buttons", "Fil+Clipboard+On", "NoClipboardToolbar");
}

void FileMenuCbk(std::optional<std::string_view> action_text, std::int32_t& status) {
    status = 0;
    if (!action_text) return;
    if (*action_text == "Fil+Linemode+On+Acc") UxRequestClearAppState("NoLinemodeToolbar");
    else if (*action_text == "Fil+Clipboard+On+Acc") UxRequestClearAppState("NoClipboardToolbar");
    else if (*action_text == "Fil+Pri+Set+Acc" && hooks().printer_select) hooks().printer_select();
}

std::int32_t UxExit(std::int32_t exit_status) {
    auto& s = startup_state();
    if (s.terminated) return 0;
    s.terminated = true;
    // A batch run with failed commands is not an orderly success: it says so, and
    // ends with status 1.
    const std::int32_t status = toolkit::final_exit_status(exit_status);
    if (status != exit_status) {
        const std::int32_t n = toolkit::command_failures();
        toolkit::issue_message(toolkit::kChannelError,
                               toolkit::format_text("%d command%s of the command input failed", static_cast<int>(n),
                                                    n == 1 ? "" : "s") +
                                   "; the program ends with exit status 1.\n");
        exit_status = status;
    }
    if (hooks().journal_close) hooks().journal_close();
    if (s.parent_link) {
        PrTlkSet("Parent");
        (void)PrTlkSendEvent(-1, 0);
        if (toolkit::process_open("Parent")) PrTlkClose();
        PrTlkDelete("Parent");
    }
    platform::stop_program(exit_status, "UxExit");
}

std::int32_t UxExitViaItem(std::int32_t exit_status) {
    auto& s = startup_state();
    if (s.exit_item && !s.exiting_via_item) {
        // The exit item fires once as a line firing; the command is complete, so its
        // accept goes straight to its routine.
        s.exiting_via_item = true;
        s.exit_status = exit_status;
        toolkit::firing_state().journal_pending = false;
        (void)UxItemActivate(1, s.exit_item);
    }
    return UxExit(exit_status);
}

void UxSetExitItem(Item* item) { startup_state().exit_item = item; }

namespace toolkit {

void reset_toolkit() {
    reset_startup();
    reset_callbacks();
    reset_arguments();
    reset_items();
    reset_states();
    reset_values();
    reset_data_buffers();
    reset_dialog_values();
    reset_process_talk();
    reset_command_status();
    reset_message_boxes();
    // The named dialogs and the list root point into the item arena just cleared.
    reset_definition();
    unbind_message_output();
    bind_hooks(ToolkitHooks{});
}

}  // namespace toolkit
