// toolkit/linemode/line_mode.cpp
//
// The line-mode hooks of the toolkit and the reset of all line-mode state.
#include "toolkit/linemode/line_mode.hpp"

#include "toolkit/core/hooks.hpp"
#include "toolkit/core/items.hpp"
#include "toolkit/items/item_types.hpp"
#include "toolkit/linemode/app_defaults.hpp"
#include "toolkit/linemode/command_files.hpp"
#include "toolkit/linemode/command_handling.hpp"
#include "toolkit/linemode/help.hpp"
#include "toolkit/linemode/journal.hpp"
#include "toolkit/linemode/output_queue.hpp"
#include "toolkit/linemode/programming.hpp"
#include "toolkit/linemode/start_dialog.hpp"

namespace linemode {

// Connects the line-mode modules to the toolkit and takes them back to their start. Binding stores
// small lambdas in the toolkit's hook table and in three bundles for the item types (output,
// journal and services), through which toolkit code reaches the queue, the journal, the help and
// the command reader. Some entries, such as the message output setup, carry out their own binding
// only when the toolkit calls them. The reset clears the modules' state and puts empty bundles in
// place of the three, but leaves the hook table as it is.
void bind_line_mode() {
    auto& h = toolkit::hooks();
    h.message_output_setup = [] { bind_output_queue(); };
    h.journal_comment_hook_setup = [] {
        // With this hook in place UxMsgQueueFlush passes an issued text of level 0 or more to the
        // journal and returns the journal's answer. reset_output_queue drops the hook, so this
        // setup has to run again after a reset.
        output_queue().hook = [](std::int32_t level, std::string_view text) { return UxJnlCommentBlock(level, text); };
    };
    h.help_file_find = [](std::string_view name) { return UxHelpFileFind(name) != 0; };
    h.help_menu_setup = [](Item& bar) { UxHelpMenuBuild(&bar); };
    h.programming_mode_setup = [] { install_programming_mode(); };
    h.command_path_setup = [](Item* bar) { set_base_item(bar); };
    h.line_mode_run = [] { UxTtyLineModeRun(); };
    h.journal_close = [] { UxJnlClose(); };
    h.journal_replace = [](std::string_view text) {
        UxJnlAdd(kJnlInsert, "#", nullptr);
        UxJnlAdd(kJnlQuoted, UxJnlQuote(text), nullptr);
    };
    h.journal_open_path = [](std::string_view path, std::int32_t overwrite) { UxJnlOpenPath(path, overwrite); };
    h.line_command_unfinished = [] {
        auto& s = line_state();
        // An empty path or a path of one entry counts as no command begun; from two entries on the
        // command is unfinished.
        return s.path.size() > 1;
    };
    h.commands_from_batch_input = [] { return commands_from_batch_input(); };
    h.dialog_on_command_path = [](Item& dialog) { return UxTtyOnPath(&dialog) != 0; };
    h.help_show_key = [](Item& item) { return UxHelpShowKey(true, item.help_key); };
    h.pick_to_line_mode = [](std::string_view value) { (void)UxTtyReadLine(value); };
    h.interrupt_begin = [](std::string_view text) { UxInterruptBegin(text); };
    h.interrupt_end = [] { UxInterruptEnd(); };

    // The item types' messages and journal elements go through line mode.
    toolkit::ItemOutput out;
    out.add = [](std::string_view text) { (void)UxMsgQueueAdd(text); };
    // The owner is read at the time of the flush, not at binding, so the text goes to the owner
    // that is firing then.
    out.flush = [](std::int32_t channel) { return UxMsgQueueFlush(channel, toolkit::firing_state().owner); };
    out.clear = [] { UxMsgQueueClear(); };
    toolkit::bind_item_output(std::move(out));
    toolkit::ItemJournal journal;
    journal.element = [](std::string_view text) { UxJnlAdd(kJnlWord, text, UxTtyCurrentItem()); };
    journal.line_break = [] { UxJnlAdd(kJnlNewline, "", UxTtyCurrentItem()); };
    journal.undo_operation = [] { UxJnlDiscard(1); };
    toolkit::bind_item_journal(std::move(journal));
    toolkit::ItemServices services;
    services.jnl_dbs_build = [](Item& item) { (void)UxJnlDbsBuild(&item); };
    services.brexo_set_attrib = [](Item& item, std::int32_t code, const UxAttrValue& value) {
        // A value without a text is passed on as an empty string.
        return UxSetBrexoJnlDbsAttrib(&item, code, value.text ? *value.text : std::string());
    };
    services.command_form = [](std::string_view label) { return alternative_name(label); };
    // "??" with a text at a list: the help-file topics keyed by the matching values;
    // without such topics the matching values are listed.
    services.value_help = [](Item&, std::string_view, const TextList& values) {
        // The columns are only queued here; they appear with the next flush.
        if (UxHelpShowKey(true, values) == 1) UxMsgColumns(values);
    };
    // "??" at a list without a text: the selection help (a list takes abbreviations,
    // not wildcards).
    services.list_help = [](Item&) { UxHelpSelectionText(false); };
    toolkit::bind_item_services(std::move(services));
}

// Afterwards the item types have no bound output, journal or services until bind_line_mode runs
// again.
void reset_line_mode() {
    reset_command_files();
    reset_journal();
    reset_line_state();
    reset_output_queue();
    reset_programming_mode();
    reset_help();
    reset_start_dialog();
    refresh_mode() = false;
    set_terminal_input(nullptr);
    // The item types' crossings that bind_line_mode set.
    toolkit::bind_item_output(toolkit::ItemOutput{});
    toolkit::bind_item_journal(toolkit::ItemJournal{});
    toolkit::bind_item_services(toolkit::ItemServices{});
}

}  // namespace linemode
