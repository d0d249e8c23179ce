// platform/sys/system.hpp
//
// System information and services for the program, in place of the operating
// system's own calls: the clock, processor time, the user and computer names,
// the process id, processor and operating-system texts, a numeric computer
// identifier, environment variables, file rename / remove / access tests,
// running an operating-system command, and sleeping.
//
// The system facts (clock, processor time, names, identifiers, whether the command
// input is a terminal) can be fixed for
// tests with set_system_facts(), so that expected output holds no dates or
// machine names. Environment, files and commands are always the real ones.
//
// Sources on Linux: the user database (getpwuid) for the user name, the host name,
// uname for the processor and the operating-system text, the hardware address of
// the first network interface (in name order) that has one for the computer
// identifier. It does not do: message boxes, beeps, a window system, accounts.
#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Local date and time, broken into fields.
struct LocalDateTime {
    std::int32_t year = 1970;     // four digits
    std::int32_t month = 1;       // 1..12
    std::int32_t day = 1;         // 1..31
    std::int32_t hour = 0;        // 0..23
    std::int32_t minute = 0;      // 0..59
    std::int32_t second = 0;      // 0..59 (60 in a leap second)
    std::int32_t millisecond = 0; // 0..999
};

// Fixed values that replace the real system facts; an empty field keeps the real one.
struct SystemFacts {
    std::optional<LocalDateTime> local_time;      // the clock
    std::optional<std::int64_t> calendar_seconds; // seconds since 1970-01-01 UTC
    std::optional<double> processor_seconds;      // processor time of the process
    std::optional<std::string> user_name;
    std::optional<std::string> computer_name;
    std::optional<std::int32_t> process_id;
    std::optional<std::string> processor_type;    // decimal digits
    std::optional<std::string> os_text;
    std::optional<std::int32_t> computer_id;
    std::optional<bool> terminal_input;           // whether command input is a terminal
};

// Replaces the system facts given in facts (all earlier replacements are dropped).
void set_system_facts(const SystemFacts& facts);
// Back to the real system facts.
void clear_system_facts();
// The replacements in force.
const SystemFacts& system_facts_override();

// Sets facts for the lifetime of the object and restores the previous ones after.
class ScopedSystemFacts {
public:
    explicit ScopedSystemFacts(const SystemFacts& facts);
    ~ScopedSystemFacts();
    ScopedSystemFacts(const ScopedSystemFacts&) = delete;
    ScopedSystemFacts& operator=(const ScopedSystemFacts&) = delete;

private:
    SystemFacts previous_;
};

// The clock: local date and time now.
LocalDateTime local_date_time();
// Seconds of the calendar clock (since 1970-01-01 UTC).
std::int64_t calendar_seconds();
// Processor (CPU) time used by the process, in seconds.
double processor_seconds();

// Login name of the user; empty when the system gives none.
std::string user_name();
// Name of the computer (host name); empty when not available.
std::string computer_name();
// Process id with the top bit cleared.
std::int32_t process_id();
// What tells a running process from a later one of the same id: the boot's
// identifier and the process's start time, as one text ("" when the system gives
// neither); none when no process of the id runs. These are always the real ones:
// they are for finding the files of processes that ended, never shown.
std::optional<std::string> process_start_mark(std::int32_t pid);
// The real id of this process (never the one the system facts fix for tests).
std::int32_t own_process_id();
// Processor type as a number in decimal digits: 8664 for x86-64, 586 for 32-bit
// x86, 0 for a processor of another kind.
std::string processor_type();
// Operating-system text: system name, major.minor version and the build (patch)
// number, e.g. "Linux 6.1 [0]".
std::string os_text();
// A 31-bit computer identifier that stays the same for one computer (folded from
// a network hardware address); 0 when no interface has an address.
std::int32_t computer_id();

// Whether the stream reads from a terminal (an interactive user), as opposed to a
// file or a pipe.
bool is_terminal(std::FILE* stream);

// Environment variables. get_env: the value, std::nullopt when the variable is not
// set. set_env / unset_env: true on success (false for an empty name or one with "=").
std::optional<std::string> get_env(std::string_view name);
bool set_env(std::string_view name, std::string_view value);
bool unset_env(std::string_view name);

// Files. rename_file replaces an existing file of the new name. Both answer 0 on
// success, else the operating-system error number (errno).
int rename_file(std::string_view old_name, std::string_view new_name);
int remove_file(std::string_view name);
bool file_exists(std::string_view name);
bool file_readable(std::string_view name);
bool file_writable(std::string_view name);
// Syncs the folder that holds the path's name (the current folder for a name without
// one), so that the name's coming or going lasts: 0, or the error number of the
// folder's opening or sync.
int sync_folder_of(std::string_view path);
// The C run time's text for an error number.
std::string error_text(int error_number);

// Running a program. argv[0] is the program, looked up on PATH when it has no "/";
// the arguments are passed as they are, without any interpretation. With wait the
// call waits for the end and exit_code receives the exit status (128 + the signal
// number when the program was killed by a signal); without wait it returns once the
// program has started, and the finished program is reaped without the caller.
struct CommandResult {
    int error = 0;          // 0 started; else errno of the failed start (e.g. ENOENT)
    int exit_code = 0;      // with wait: the exit status; without wait: 0
};
CommandResult run_program(std::span<const std::string> argv, bool wait);
// Runs an operating-system command line: "/bin/sh" "-c" text, the text as one
// argument (the shell reads it, nothing else does).
CommandResult run_command(std::string_view text, bool wait);
// Puts a stand-in in the place of run_command (a fuzz harness or a test that must run
// no command at all); an empty function restores the shell.
using CommandRunner = std::function<CommandResult(std::string_view text, bool wait)>;
void set_command_runner(CommandRunner runner);

// Sleeps for the number of milliseconds (nothing for 0 or less).
void sleep_milliseconds(std::int64_t milliseconds);

}  // namespace platform
