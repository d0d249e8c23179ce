// toolkit/linemode/start_dialog.cpp
//
// The start dialog, the line-mode run and the endless input loop.
#include "toolkit/linemode/start_dialog.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <utility>

#include "platform/stop/program_stop.hpp"
#include "platform/sys/stop_signals.hpp"
#include "platform/sys/system.hpp"
#include "toolkit/buffers/data_buffer.hpp"
#include "toolkit/buffers/process_talk.hpp"
#include "toolkit/core/arguments.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/entry.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/items/item_classes.hpp"
#include "toolkit/core/output.hpp"
#include "toolkit/core/values.hpp"
#include "toolkit/items/item_types.hpp"
#include "toolkit/linemode/command_files.hpp"
#include "toolkit/linemode/command_handling.hpp"
#include "toolkit/linemode/journal.hpp"
#include "toolkit/linemode/output_queue.hpp"

namespace linemode {

StartDialogState& start_dialog_state() {
    static StartDialogState s;
    return s;
}
void reset_start_dialog() { start_dialog_state() = StartDialogState{}; }

std::string journal_extension() { return start_dialog_state().upper_case ? ".JNL" : ".jnl"; }

namespace {
std::FILE*& terminal_input() {
    static std::FILE* input = nullptr;
    return input;
}

Item* find_child(Item* dialog, std::string_view ident) {
    if (!dialog) return nullptr;
    for (Item* c = dialog->first_child; c; c = c->next)
        if (!c->ident.empty() && c->ident.front() == ident) return c;
    return nullptr;
}

void fatal(std::string_view routine, std::string_view what) {
    issue(toolkit::kChannelError, "FATAL ERROR found in " + std::string(routine) + "\n" + std::string(what) +
                                      " in BrexoJnl/Dbs dialog box\n");
    (void)UxExit(1);
    platform::stop_program(1, "start dialog");
}

// The value text of a start-dialog field: its current choice or its first default.
std::string field_text(Item* field) {
    if (!field) return {};
    if (field->type == kInputField)
        if (auto v = UxMenuItemGetValueText(field)) return *v;
    if (field->current_child && !field->current_child->label.empty()) return field->current_child->label.front();
    std::int32_t status = 0;
    if (!field->ident.empty() && UxValueGiven(field->ident.front())) {
        auto v = UxAiGetValAsText(field->ident.front(), kValueText, status);
        if (status == 0 && v) return *v;
    }
    return field->default_values.empty() ? std::string() : field->default_values.front();
}

const char kEndOfInput[] = "%%%% END OF PARENT PROGRAM INPUT %%";  // 35 characters

void end_of_input_banner() {
    issue(toolkit::kChannelError, std::string("\n\n") + " ***************************************************\n" +
                                      " *     END OF INPUT  --  FORCED EXIT OF PROGRAM    *\n" +
                                      " ***************************************************\n");
}

}  // namespace

void end_of_input() {
    // A command left unfinished is not done: said, with its words so far, and counted
    // as a failed command of batch input.
    if (line_state().path.size() > 1) {
        issue(toolkit::kChannelError, "\nThe input ended inside a command, which is not done:\n");
        UxJnlShowCurrent();
        (void)count_command_failure();
    }
    // Batch input that ends without FILE EXIT: the hint of the forgotten exit.
    if (commands_from_batch_input())
        issue(toolkit::kChannelError,
              std::string("\nForgot Exit at end of input file or\n") + "FORCED-EXIT on command line?\n");
    end_of_input_banner();
    exit_program(0);
}

std::optional<std::string> receive(const std::string& prompt) {
    if (toolkit::startup_state().parent_link && toolkit::process_open("Parent")) return PrTlkReceiveCommand(prompt);
    return read_terminal_line(prompt);
}

void set_terminal_input(std::FILE* input) { terminal_input() = input; }

bool input_is_terminal() {
    if (toolkit::startup_state().parent_link) return true;
    return platform::is_terminal(terminal_input() ? terminal_input() : stdin);
}

std::optional<std::string> read_terminal_line(std::string_view prompt) {
    std::fwrite(prompt.data(), 1, prompt.size(), stdout);
    std::fflush(stdout);
    std::FILE* in = terminal_input() ? terminal_input() : stdin;
    std::string line;
    for (;;) {
        bool read = false;
        {
            // A stop signal breaks the wait for the line off.
            const platform::InterruptibleRead interruptible;
            errno = 0;
            read = read_whole_line(in, line);
        }
        if (!std::ferror(in) || errno != EINTR) return read ? std::optional<std::string>(line) : std::nullopt;
        std::clearerr(in);
        // A termination ends the program in order (the caller says so); an interrupt
        // at the prompt drops what it broke into and asks again.
        if (platform::termination_signal() != 0) return std::nullopt;
        (void)platform::take_interrupt_signal();
        UxInterruptClear();
        std::fputc('\n', stdout);
        std::fwrite(prompt.data(), 1, prompt.size(), stdout);
        std::fflush(stdout);
    }
}

void end_if_terminated() {
    const int signal_number = platform::termination_signal();
    if (signal_number == 0) return;
    issue(toolkit::kChannelError, std::string("\nThe program received the signal SIGTERM: it ends in order after the "
                                              "command in progress,\nwith the model database, the journal and the "
                                              "print file closed.\n"));
    exit_program(128 + signal_number);
}

std::string_view end_of_input_marker() { return kEndOfInput; }

void start_not_completed(std::string_view why) {
    const auto& s = start_dialog_state();
    const bool database = s.start_item && s.start_item->type == kBrexoDbs;
    issue(toolkit::kChannelError, "The " + std::string(database ? "database" : "journal") + " file dialog " +
                                      std::string(why) + ": no " + (database ? "database" : "journal") +
                                      " file is open and the program ends.\n");
}

void report_missing_start_routine() {
    auto& s = start_dialog_state();
    Item* ok = nullptr;
    if (s.dialog)
        for (Item* c = s.dialog->first_child; c; c = c->next)
            if (c->type == kFinalButtons && c->first_child) ok = c->first_child;
    if (!ok || !ok->cbk_acc || UxCbkFind(*ok->cbk_acc)) return;
    // The accept was refused with "Not installed"; say what that means for the run.
    const bool database = s.start_item && s.start_item->type == kBrexoDbs;
    issue(toolkit::kChannelWarning, "The start dialog's routine " + *ok->cbk_acc + " is not installed" +
                                        (database ? ": no database file is open.\n" : ".\n"));
}

}  // namespace linemode

using linemode::start_dialog_state;

Item* UxJnlDbsBuild(Item* item) {
    auto& s = start_dialog_state();
    if (!item) return nullptr;
    const bool journal = item->type == kBrexoJnl;
    s.start_item = item;
    s.default_name = item->default_values.empty() ? std::string() : item->default_values.front();
    auto make = [](Item* parent, std::int32_t type, std::int32_t value_type = kValueText) {
        Item* made = UxMenuItemNew(parent, type, value_type);
        return made ? made : UxItemCreate(type, parent);
    };
    Item* dialog = make(item, kDialogBox);
    dialog->label = {"JnlDbs"};
    Item* heading = make(dialog, kLabel);
    heading->label = {journal ? "Please specify the Journal File" : "Please specify the Database File"};
    std::int32_t st = 0;
    Item* prefix = make(dialog, kInputField, kValueFilename);
    prefix->label = {"Prefix"};
    prefix->prompt = {journal ? "Journal File Prefix" : "Database File Prefix"};
    prefix->ident = {"Prefix"};
    auto pre = UxArgText("PREFIX", st);
    prefix->default_values = {UxArgGiven("PREFIX") && pre ? *pre : std::string(" ")};
    Item* name = make(dialog, kInputField, kValueFilename);
    name->label = {"Name"};
    name->prompt = {journal ? "Journal File Name" : "Database File Name"};
    name->ident = {"Model", "Prefix"};
    name->select = true;
    auto nm = UxArgText("NAME", st);
    name->default_values = {UxArgGiven("NAME") && nm ? *nm : s.default_name};
    Item* device = make(dialog, kInputField, kValueText);
    device->label = {"Device"};
    device->ident = {"Device"};
    device->default_values = {toolkit::interface_is_window() ? "X Window System" : "Unknown"};
    device->graphics = true;  // not shown and never prompted
    Item* status = make(dialog, kRadioBox);
    status->label = {"Status"};
    status->prompt = {journal ? "Journal File Status" : "Database File Status"};
    status->ident = {"Status"};
    status->nolog = true;
    Item* fresh = make(status, kRadioButton);
    fresh->label = {"New"};
    Item* old = make(status, kRadioButton);
    old->label = {"Old"};
    status->default_values = {"Old"};
    if (UxMenuItemSetCurrentChild(status, old) != 1) status->current_child = old;
    Item* buttons = make(dialog, kFinalButtons);
    buttons->nolog = true;
    if (UxMenuItemSetAttrib(buttons, kAttrAction, UxAttrValue::List({"OK", "Cancel"})) != 1 || !buttons->first_child) {
        for (const char* l : {"OK", "Cancel"}) {
            Item* b = make(buttons, kPushButton);
            b->label = {l};
            b->nolog = true;
        }
    }
    // The places of the items in the window: labels in column 1, inputs in column 10.
    auto place = [](Item* it, float row, bool input) {
        it->pos_lab = std::array<float, 2>{1, row};
        if (!input) return;
        const toolkit::items::Position at = std::array<float, 2>{10, row};
        if (auto* f = dynamic_cast<toolkit::items::InputFieldItem*>(it)) f->pos_inp = at;
        if (auto* c = dynamic_cast<toolkit::items::ChoiceItem*>(it)) c->pos_inp = at;
    };
    place(heading, 1, false);
    place(prefix, 3, true);
    place(name, 4.5f, true);
    place(status, 6.5f, true);
    place(buttons, 9.5f, false);
    s.arguments_given = UxArgGiven("PREFIX") || UxArgGiven("NAME") || UxArgGiven("STATUS");
    s.dialog = dialog;
    return dialog;
}

std::int32_t UxSetBrexoJnlDbsAttrib(Item* item, std::int32_t code, std::string_view value) {
    auto& s = start_dialog_state();
    Item* dialog = item ? item->first_child : nullptr;
    Item* ok = nullptr;
    if (dialog)
        for (Item* c = dialog->first_child; c; c = c->next)
            if (c->type == kFinalButtons && c->first_child) ok = c->first_child;
    switch (code) {
        case 2:  // ActTxt
            if (dialog) dialog->act_txt = std::string(value);
            return 1;
        case 11:  // CbkUpd
            if (dialog) dialog->cbk_upd = std::string(value);
            return 1;
        case 6:  // CbkAcc
            if (!ok) {
                linemode::issue(toolkit::kChannelError, std::string("FATAL ERROR found in UxSetBrexoJnlDbsAttrib\n") +
                                                           "Cannot find OK button in BrexoJnl/Dbs dialog box\n");
                (void)UxExit(1);
            }
            ok->cbk_acc = std::string(value);
            return 1;
        case 51:  // UpperCase
            s.upper_case = true;
            return 1;
        default:
            return 0;
    }
}

std::string UxJnlDbsFilename(Item* item) {
    auto& s = start_dialog_state();
    Item* dialog = item && item->first_child && item->first_child->type == kDialogBox ? item->first_child : nullptr;
    if (!dialog) return item && !item->default_values.empty() ? item->default_values.front() : s.default_name;
    Item* prefix = linemode::find_child(dialog, "Prefix");
    Item* name = linemode::find_child(dialog, "Model");
    if (!prefix) linemode::fatal("UxJnlDbsFilename", "Cannot find Prefix MenuItem");
    if (!name) linemode::fatal("UxJnlDbsFilename", "Cannot find Name MenuItem");
    std::string p = linemode::field_text(prefix);
    const std::string n = linemode::field_text(name);
    if (UxStrBlank(p)) p.clear();
    return p + n;
}

std::string UxJnlDbsStatus(Item* item) {
    Item* dialog = item && item->first_child && item->first_child->type == kDialogBox ? item->first_child : nullptr;
    Item* status = linemode::find_child(dialog, "Status");
    if (!status) {
        if (!dialog) return "Old";
        linemode::fatal("UxJnlDbsStatus", "Cannot find Status MenuItem");
    }
    return linemode::field_text(status);
}

void UxJnlDbsSetStatus(std::string_view text) {
    auto& s = start_dialog_state();
    if (!s.answering || !s.dialog) return;
    Item* status = linemode::find_child(s.dialog, "Status");
    if (!status) return;
    for (Item* c = status->first_child; c; c = c->next)
        if (!c->label.empty() && toolkit::equal_no_case(c->label.front(), text)) {
            status->current_child = c;
            return;
        }
    linemode::issue(toolkit::kChannelWarning, "Attempt to set illegal file status using UxJnlDbsSetStatus: " +
                                                  std::string(text) + "\n" + "Setting ignored.\n");
}

std::int32_t UxTtyStartArgs(Item* dialog) {
    auto& ls = linemode::line_state();
    auto& s = start_dialog_state();
    if (!dialog || !dialog->parent) return 0;
    Item* parent = dialog->parent;
    const std::int32_t parent_type = parent->type;
    Item* main = ls.main_item;
    parent->type = kMenuBar;  // acts as a menu bar meanwhile
    linemode::set_base_item(parent);
    s.answering = true;
    std::vector<std::string> given;
    std::int32_t st = 0;
    const bool has_prefix = UxArgGiven("PREFIX"), has_name = UxArgGiven("NAME"), has_status = UxArgGiven("STATUS");
    if (has_prefix || has_name || has_status) {
        auto value = [&](const char* n, bool has) {
            auto v = has ? UxArgText(n, st) : std::nullopt;
            if (!has || !v) return std::string(":");
            std::string quoted = "'";
            for (char c : *v) {
                if (c == '\'') quoted += '\'';
                quoted += c;
            }
            return quoted + "'";
        };
        given = {value("PREFIX", has_prefix), value("NAME", has_name), value("STATUS", has_status)};
    }
    ls.startup_args = true;
    std::string prompt = UxTtyReadLine(dialog->label.front());
    std::int32_t result = 0;
    std::size_t next_arg = 0;
    for (int attempt = 0; attempt < 1000; ++attempt) {
        if (ls.path.size() <= 1 && attempt > 0) {
            result = 1;
            break;
        }
        std::optional<std::string> line;
        bool from_argument = false;
        if (next_arg < given.size()) {
            line = given[next_arg++];
            from_argument = true;
        } else {
            line = linemode::receive(prompt);
        }
        // The end of the input (or the parent's end marker) ends the answer.
        if (!line || *line == linemode::end_of_input_marker() || line->empty()) {
            linemode::end_of_input_banner();
            break;
        }
        if (UxInterruptPending()) {
            linemode::start_not_completed("was interrupted");
            break;
        }
        Item* before = UxTtyCurrentItem();
        const std::uint64_t dropped = ls.dropped;
        prompt = UxTtyReadLine(*line);
        // An answer that ends the dialog says so before the run ends.
        if (ls.last_token_kind == kTokAbort) {
            linemode::start_not_completed("was aborted by ..");
            break;
        }
        // An answer refused with the dialog (a text the model cannot keep) ends the start
        // before anything is made: the dialog was not completed.
        if (ls.dropped != dropped) {
            linemode::start_not_completed("was refused");
            break;
        }
        if (from_argument && UxTtyCurrentItem() == before && ls.path.size() > 1) {
            static constexpr const char* kArguments[] = {"PREFIX", "NAME", "STATUS"};
            linemode::start_not_completed(std::string("was not answered by the argument ") +
                                          kArguments[std::min<std::size_t>(next_arg, 3) - 1] + "=" + *line);
            break;
        }
        if (ls.path.size() <= 1) {
            result = 1;
            break;
        }
        if (attempt == 999) {
            linemode::issue(toolkit::kChannelError,
                            std::string("\n\n") + "Command line argument: Specify database/journal file" +
                                " prefix, name and status" + "\n\n" + " *********************************\n" +
                                " *     FORCED EXIT OF PROGRAM    *\n" + " *********************************\n");
        }
    }
    parent->type = parent_type;
    ls.startup_args = false;
    s.answering = false;
    linemode::set_base_item(main);
    return result;
}

void UxTtyInputLoop(std::string prompt) {
    for (;;) {
        linemode::end_if_terminated();
        // The interrupt of the command that is over is done with. One that is still
        // pending came when nothing was left to interrupt (after a run's last element,
        // a second Ctrl-C during a run): it is forgotten, and said, so that it never
        // costs the next line.
        UxInterruptClear();
        if (platform::take_interrupt_signal())
            linemode::issue(toolkit::kChannelInformation, "\nInterrupt ignored: no command was running.\n");
        PrTlkSet("Parent");
        // A line read ahead (by a point request that it was not for) is the next one.
        auto& unread = linemode::line_state().unread_line;
        std::optional<std::string> line = unread ? std::exchange(unread, std::nullopt) : linemode::receive(prompt);
        linemode::end_if_terminated();
        if (!line || *line == linemode::end_of_input_marker()) linemode::end_of_input();
        // An interrupt that a parent program's line came with aborts the command it
        // answers; a line typed at the prompt is never dropped so (an interrupt while it
        // is typed breaks the reading off and the prompt is given again).
        if (toolkit::startup_state().parent_link && UxInterruptPending()) *line = "..";
        prompt = UxTtyReadLine(*line);
        PrTlkSet("Parent");
        if (toolkit::startup_state().parent_link) {
            // The parent learns the next prompt and whether a dialog was refused.
            (void)UxAiPutText("Prompt", prompt);
            (void)PrTlkSendEvent(toolkit::firing_state().refused ? 1 : 0, 1);
            BfBufClear();
        }
    }
}

namespace {
// The stop signals of a line-mode run, handled while it lasts.
struct StopSignals {
    StopSignals() { platform::install_stop_signals(); }
    ~StopSignals() { platform::restore_stop_signals(); }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
};
}  // namespace

void UxTtyLineModeRun() {
    const StopSignals signals;
    auto& s = start_dialog_state();
    std::int32_t st = 0;
    if (s.dialog) {
        if (UxTtyStartArgs(s.dialog) != 1) {
            // A start dialog that was not completed ends the run with a failure status.
            (void)UxExit(1);
            platform::stop_program(1, "start dialog not completed");
        }
        linemode::report_missing_start_routine();
        if (UxJnlOpen(s.start_item) == 0) {
            (void)UxExit(1);
            platform::stop_program(1, "journal");
        }
    }
    if (UxStartApplication() != 0) {
        (void)UxExit(1);
        platform::stop_program(1, "StartApplication");
    }
    if (toolkit::startup_state().parent_link) {
        PrTlkSet("Parent");
        PrTlkOpen();
    }
    std::string prompt;
    bool have_prompt = false;
    if (UxArgGiven("COMMAND-FILE")) {
        auto file = UxArgText("COMMAND-FILE", st);
        if (file) {
            linemode::line_state().startup_command_file = true;
            prompt = UxTtyReadLine("@'" + *file + "'");
            linemode::line_state().startup_command_file = false;
            have_prompt = true;
            linemode::end_if_terminated();
            // A batch run whose command file is missing, or whose reading was cut short
            // by an error (a nested file that cannot be read, a misplaced LOOP or END),
            // must not go on past the skipped lines and end as if it had succeeded: it
            // ends as an input-file error. A refused command does not cut the reading
            // short: the rest runs, and the failure decides the exit status.
            if (linemode::line_state().abort) linemode::input_error_exit();
            // An interrupted command file ends the run in order, as a failure: the
            // program does not wait for input after the lines it left unread.
            if (linemode::command_file_state().interrupted) {
                linemode::issue(toolkit::kChannelError, "The command file was interrupted: the program ends.\n");
                linemode::exit_program(1);
            }
        }
    }
    if (UxArgGiven("FORCED-EXIT") && UxArgFlag("FORCED-EXIT", st) == 1) {
        linemode::issue(toolkit::kChannelInformation, "\nProgram exit requested from command line\n");
        linemode::exit_program(0);
    }
    if (!have_prompt) prompt = UxTtyPrompt();
    UxTtyInputLoop(prompt);
}
