// toolkit/linemode/command_files.hpp
//
// Command input files: line-mode input read with "@" followed by a file name and an
// optional line count (default extension ".jnl", ".JNL" with UpperCase). Several may
// be open at once and a file may open another; a file that is already being read
// further out is refused. Every line read is echoed and handled like typed input,
// so it is journalled again.
#pragma once
#include <cstdint>
#include <cstdio>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/linemode/tokens.hpp"

// Handles an "@" token whose payload is the rest of the line; 5 when reading ended
// normally, 3 when an error ended it.
std::int32_t UxCmdFileRead(const UxTtyToken& token);

namespace linemode {

struct CommandFile {
    std::string name;            // as given, with the default extension added
    std::FILE* file = nullptr;
    std::int32_t line_number = 1;  // number of the next line to read
    bool opened_now = false;       // opened during the present reading
    std::optional<std::string> unread;  // a line read ahead and left to the command reader
};

struct CommandFileState {
    std::vector<CommandFile> stack;  // innermost last
    std::int32_t lines_to_read = 0;  // 0: no limit
    bool interrupted = false;        // an interrupt broke the reading of a file off
};
CommandFileState& command_file_state();
// Closes every open file (tests and the program's end).
void reset_command_files();
// "@?": the open files and their line numbers.
void show_command_files();
// "@..": closes the innermost file.
void close_innermost_file();
// Reads one line whole (without its newline); false at the end of the file.
bool read_whole_line(std::FILE* file, std::string& line);
// The next line of a command file (the one put back first), counted; false at its end.
bool next_file_line(CommandFile& file, std::string& line);
// Leaves a line read ahead to be the file's next line again.
void put_back_line(CommandFile& file, std::string line);

}  // namespace linemode
