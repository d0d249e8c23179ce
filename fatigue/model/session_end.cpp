// fatigue/model/session_end.cpp
//
// The end of a command and the wind-up of a program stop.
#include "fatigue/model/session_end.hpp"

#include <cstdint>

#include "fatigue/model/initiate.hpp"
#include "fatigue/model/run_state.hpp"
#include "platform/recio/io_status.hpp"
#include "services/environment/file_helpers.hpp"
#include "services/messages/message_module.hpp"
#include "services/print/print_destinations.hpp"
#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/database_epoch.hpp"
#include "storage/kernel/error_handler.hpp"
#include "storage/kernel/kernel_services.hpp"
#include "toolkit/core/callbacks.hpp"
#include "toolkit/core/command_status.hpp"
#include "toolkit/core/hooks.hpp"
#include "toolkit/linemode/journal.hpp"

namespace fatigue {

namespace {

// What the end of a command remembers: the commit points the command journal's last
// sync followed.
struct SessionEndState {
    std::uint64_t journal_synced_commits = 0;
};

SessionEndState& session_end_state() {
    static SessionEndState s;
    return s;
}

// The print file's records out of the program's buffers; a failure is said once per
// command (by the file's name, unless the command has said it), as a failed command.
void flush_print_file() {
    const std::int32_t st = services::write_out_print_files();
    services::new_print_command();
    if (st != 0) toolkit::mark_command_failure();
}

}  // namespace

void stop_on_full_disk(std::int32_t status) {
    if (status != platform::kIoNoSpace) return;
    leave_model();
    storage::disk_full_stop(run_state().DBSUNI);
}

void commit_model() {
    if (const std::int32_t st = storage::commit_databases(); st != 0) {
        const std::int32_t unit = storage::uncommitted_unit();
        if (st == platform::kIoNoSpace) {
            // A full disk ends the program, said once: every later command would meet it
            // again. The model is left at its last commit point, which the next start
            // finds (the journal undoes the rest).
            leave_model();
            storage::disk_full_stop(unit);
        }
        MSGPUT("The changes could not be written to the model file");
        if (unit > 0) MSGADD(1, storage::recfile::file_name(unit));
        MSGPUT(storage::io_error_text(st));
        MSGPUT("They are written at the end of the next command that succeeds in it;");
        MSGADD(1, "a program that ends before undoes them at the next opening.");
        MSGUSE(2);
        toolkit::mark_command_failure();
    }
}

void end_of_command() {
    commit_model();
    // The command journal keeps the commands of what the model committed: a command
    // that brought the model (or an earlier one of its commands) to a commit point has
    // its lines synced when they are written.
    std::uint64_t& synced = session_end_state().journal_synced_commits;
    if (const std::uint64_t commits = storage::commit_point_count(); commits != synced) {
        synced = commits;
        UxJnlSyncWithCommand();
    }
    flush_print_file();
    // The estimate of a run's space is its own.
    storage::note_space_needed(0);
}

void wind_up_at_stop() {
    if (UxCbkInCallback()) {
        // A command was stopped half-way: nothing of its work is kept.
        storage::abandon_databases();
        leave_model();
        auto& units = run_state().units;
        std::int32_t st = 0;
        if (units.print > 0) FCLOS2(units.print, st);
        units.print = 0;
    } else if (model_is_open()) {
        TVCLOS();
    }
    if (toolkit::hooks().journal_close) toolkit::hooks().journal_close();
}

}  // namespace fatigue
