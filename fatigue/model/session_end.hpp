// fatigue/model/session_end.hpp
//
// What every command and every program stop leaves behind. At the end of each
// command the model database reaches its commit point (the file then holds the work
// of every completed command) and the print file is flushed, so that a program
// killed later loses at most the command in progress. A program stop, whatever
// stopped it, first closes the model: at a command boundary with a commit point and
// the close counted; in the middle of a command without saving anything of it, the
// file keeping its journal, so that the next opening finds it as after the last
// completed command. The command journal and the print file are closed too.
#pragma once
#include <cstdint>

namespace fatigue {

// The commit point of the model database: the work done so far reaches the file
// whole. A failure is reported and counts as a failed command.
void commit_model();
// The end of a command (bound to the toolkit's command end at start-up): the commit
// point and the print file flushed.
void end_of_command();
// The wind-up of a program stop (bound to the program stop at start-up).
void wind_up_at_stop();
// A write of the model database that failed on a full disk ends the program, said
// once (storage::disk_full_stop): a routine that met the status calls this before it
// reports the failure in words of its own. Nothing for another status.
void stop_on_full_disk(std::int32_t status);

}  // namespace fatigue
