// platform/sys/system.cpp
//
// Linux implementation of the system information and services, with the test
// replacements of the system facts.
#include "platform/sys/system.hpp"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

// All replacements live in this one static, built at the first call and handed out by reference,
// so that the setters below assign straight into it. No lock guards it: replace facts while no
// other thread reads them.
SystemFacts& facts_override() {
    static SystemFacts facts;
    return facts;
}

std::string to_string(std::string_view text) { return std::string(text); }

// 32-bit FNV-1a of the bytes.
std::uint32_t fnv1a(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

std::int32_t real_computer_id() {
    namespace fs = std::filesystem;
    // With the error code passed in, a folder that can't be opened gives an empty range instead of
    // an exception, and the function ends with 0.
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("/sys/class/net", ec)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting makes the same interface win on each run.
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
        if (name == "lo") continue;
        std::ifstream in("/sys/class/net/" + name + "/address");
        std::string address;
        if (!(in >> address)) continue;
        // An address of zeros, such as 00:00:00:00:00:00, belongs to no particular computer and is
        // passed over.
        if (address.empty() || address.find_first_not_of("0:") == std::string::npos) continue;
        // The mask keeps the id non-negative. A hash that comes out as 0 is turned into 1, since 0
        // means that no address was found.
        std::int32_t id = static_cast<std::int32_t>(fnv1a(address) & 0x7fffffffu);
        return id == 0 ? 1 : id;
    }
    return 0;
}

// Parses "6.1.0-13-amd64" into 6, 1, 0.
void parse_release(const char* release, unsigned& major, unsigned& minor, unsigned& build) {
    major = minor = build = 0;
    unsigned* parts[3] = {&major, &minor, &build};
    int part = 0;
    for (const char* p = release; *p && part < 3; ++p) {
        if (*p >= '0' && *p <= '9') {
            *parts[part] = *parts[part] * 10 + static_cast<unsigned>(*p - '0');
        } else if (*p == '.') {
            ++part;
        } else {
            break;
        }
    }
}

// The environment holds name=value texts, so "=" cannot be part of a name, and a zero byte would
// cut the C string short and address another variable.
bool valid_env_name(std::string_view name) {
    return !name.empty() && name.find('=') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

void set_system_facts(const SystemFacts& facts) { facts_override() = facts; }
void clear_system_facts() { facts_override() = SystemFacts{}; }
const SystemFacts& system_facts_override() { return facts_override(); }

// The former facts are copied before the body overwrites them. Nested objects must end in reverse
// order, as block scopes do, for each to put back the right state.
ScopedSystemFacts::ScopedSystemFacts(const SystemFacts& facts) : previous_(facts_override()) {
    facts_override() = facts;
}
ScopedSystemFacts::~ScopedSystemFacts() { facts_override() = previous_; }

LocalDateTime local_date_time() {
    if (facts_override().local_time) return *facts_override().local_time;
    // One reading gives both the seconds and the milliseconds; two readings could straddle a
    // second.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm tm{};
    time_t seconds = now.tv_sec;
    localtime_r(&seconds, &tm);
    LocalDateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.millisecond = static_cast<std::int32_t>(now.tv_nsec / 1000000);
    return t;
}

std::int64_t calendar_seconds() {
    if (facts_override().calendar_seconds) return *facts_override().calendar_seconds;
    return static_cast<std::int64_t>(std::time(nullptr));
}

double processor_seconds() {
    if (facts_override().processor_seconds) return *facts_override().processor_seconds;
    timespec t{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) {
        return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
    }
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string user_name() {
    if (facts_override().user_name) return *facts_override().user_name;
    // getpwuid_r puts the texts that pw points to in this buffer, so the name is copied into the
    // returned string before the buffer goes.
    std::vector<char> buffer(16384);
    passwd pw{};
    passwd* result = nullptr;
    // An unknown user is reported as success with a null result, hence both tests. After either
    // failure the environment is tried, where an empty variable counts as unset.
    if (getpwuid_r(geteuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result &&
        result->pw_name) {
        return result->pw_name;
    }
    for (const char* var : {"LOGNAME", "USER"}) {
        if (const char* value = std::getenv(var); value && *value) return value;
    }
    return {};
}

std::string computer_name() {
    if (facts_override().computer_name) return *facts_override().computer_name;
    // One byte is held back from gethostname, so the last zero stays and a cut name is still
    // terminated.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

std::int32_t process_id() {
    if (facts_override().process_id) return *facts_override().process_id & 0x7fffffff;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(getpid()) & 0x7fffffffu);
}

std::optional<std::string> process_start_mark(std::int32_t pid) {
    if (pid <= 0) return std::nullopt;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!stat || !std::getline(stat, line)) return std::nullopt;
    // The start time is field 22; the command name (field 2) may hold blanks and is
    // closed by the last ")".
    const std::size_t close = line.rfind(')');
    std::string start;
    if (close != std::string::npos) {
        std::istringstream fields(line.substr(close + 1));
        std::string field;
        // The text after the parenthesis starts at field 3, so k counts from there and the
        // twentieth word is the start time. A shorter line leaves start empty.
        for (int k = 3; k <= 22 && fields >> field; ++k)
            if (k == 22) start = field;
    }
    // The start time is counted from the boot, so equal ids and times can occur in two boots; the
    // boot's identifier in front keeps the marks apart.
    std::ifstream boot("/proc/sys/kernel/random/boot_id");
    std::string boot_id;
    if (boot) std::getline(boot, boot_id);
    return boot_id + " " + start;
}

std::int32_t own_process_id() { return static_cast<std::int32_t>(getpid()); }

std::string processor_type() {
    if (facts_override().processor_type) return *facts_override().processor_type;
    utsname u{};
    if (uname(&u) != 0) return "0";
    std::string_view machine = u.machine;
    if (machine == "x86_64" || machine == "amd64") return "8664";
    if (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86") return "586";
    return "0";
}

std::string os_text() {
    if (facts_override().os_text) return *facts_override().os_text;
    utsname u{};
    if (uname(&u) != 0) return {};
    unsigned major = 0, minor = 0, build = 0;
    parse_release(u.release, major, minor, build);
    char text[128];
    std::snprintf(text, sizeof text, "%s %u.%u [%u]", u.sysname, major, minor, build);
    return text;
}

std::int32_t computer_id() {
    if (facts_override().computer_id) return *facts_override().computer_id;
    // Computed at the first call that finds no replacement and kept from then on, so a change of
    // interfaces while the program runs does not alter the id.
    static const std::int32_t id = real_computer_id();
    return id;
}

bool is_terminal(std::FILE* stream) {
    if (facts_override().terminal_input) return *facts_override().terminal_input;
    return stream && ::isatty(::fileno(stream)) == 1;
}

std::optional<std::string> get_env(std::string_view name) {
    if (!valid_env_name(name)) return std::nullopt;
    const char* value = std::getenv(to_string(name).c_str());
    if (!value) return std::nullopt;
    // Copied at once, because a later set_env or unset_env may invalidate the text getenv points
    // to.
    return std::string(value);
}

bool set_env(std::string_view name, std::string_view value) {
    if (!valid_env_name(name) || value.find('\0') != std::string_view::npos) return false;
    return setenv(to_string(name).c_str(), to_string(value).c_str(), 1) == 0;
}

bool unset_env(std::string_view name) {
    if (!valid_env_name(name)) return false;
    return unsetenv(to_string(name).c_str()) == 0;
}

int rename_file(std::string_view old_name, std::string_view new_name) {
    if (std::rename(to_string(old_name).c_str(), to_string(new_name).c_str()) != 0) {
        return errno != 0 ? errno : EIO;
    }
    return 0;
}

int remove_file(std::string_view name) {
    if (std::remove(to_string(name).c_str()) != 0) return errno != 0 ? errno : EIO;
    return 0;
}

int sync_folder_of(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    // The slash is kept, so /a gives / and not an empty name; dir/a gives dir/.
    const std::string folder = slash == std::string_view::npos ? std::string(".") : to_string(path.substr(0, slash + 1));
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno != 0 ? errno : EIO;
    int r = 0;
    do {
        r = ::fsync(fd);
    } while (r != 0 && errno == EINTR);
    // The error is saved before close, which may set errno itself.
    const int error = r != 0 ? (errno != 0 ? errno : EIO) : 0;
    ::close(fd);
    return error;
}

bool file_exists(std::string_view name) {
    return !name.empty() && access(to_string(name).c_str(), F_OK) == 0;
}
bool file_readable(std::string_view name) {
    return !name.empty() && access(to_string(name).c_str(), R_OK) == 0;
}
bool file_writable(std::string_view name) {
    return !name.empty() && access(to_string(name).c_str(), W_OK) == 0;
}

std::string error_text(int error_number) {
    char buffer[256] = {};
    // The GNU strerror_r may return a static text instead of filling the buffer.
    const char* text = strerror_r(error_number, buffer, sizeof buffer);
    return text ? std::string(text) : std::string(buffer);
}

CommandResult run_program(std::span<const std::string> argv, bool wait) {
    CommandResult result;
    if (argv.empty() || argv[0].empty()) {
        result.error = EINVAL;
        return result;
    }
    // Everything the child needs is prepared before the fork: after it only
    // async-signal-safe calls are made.
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow from the caller's strings, which must stay unchanged until the fork; the
    // cast only meets execvp's signature.
    for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    // The exec failure of the program is reported through a pipe that closes on a
    // successful exec.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        result.error = errno;
        return result;
    }
    // Buffered output goes out first, so that it comes before what the program prints to the same
    // file.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) {
        result.error = errno;
        close(report[0]);
        close(report[1]);
        return result;
    }
    if (child == 0) {
        close(report[0]);
        if (!wait) {
            // Without wait the program runs as a grandchild: this child ends at
            // once and is reaped below, and the grandchild, left to the init
            // process, is reaped there when it ends.
            pid_t grandchild = fork();
            if (grandchild < 0) {
                int error = errno;
                (void)!write(report[1], &error, sizeof error);
                _exit(127);
            }
            // The grandchild keeps its copy of the pipe's write end, so the parent still waits for
            // the outcome of its exec.
            if (grandchild > 0) _exit(0);
        }
        execvp(args[0], args.data());
        int error = errno;
        (void)!write(report[1], &error, sizeof error);
        _exit(127);
    }
    // With its own write end left open, the parent would never see the end of the pipe and the
    // read below would block for good.
    close(report[1]);
    int exec_error = 0;
    ssize_t got;
    do {
        got = read(report[0], &exec_error, sizeof exec_error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    // The end of the pipe with no bytes is a successful exec; anything short of a whole int is
    // taken as no error.
    if (got != static_cast<ssize_t>(sizeof exec_error)) exec_error = 0;

    int status = 0;
    pid_t done;
    do {
        // This reaps the direct child in both modes, also after a failed exec, so no zombie
        // remains. With wait it is the program itself, without wait the short-lived child in
        // between.
        done = waitpid(child, &status, 0);
    } while (done < 0 && errno == EINTR);
    if (exec_error != 0) {
        result.error = exec_error;
        return result;
    }
    if (wait) {
        if (done < 0) {
            result.error = errno;
        } else if (WIFEXITED(status)) {
            result.exit_code = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            result.exit_code = 128 + WTERMSIG(status);
        }
    }
    return result;
}

namespace {
CommandRunner& command_runner() {
    static CommandRunner runner;
    return runner;
}
}  // namespace

void set_command_runner(CommandRunner runner) { command_runner() = std::move(runner); }

CommandResult run_command(std::string_view text, bool wait) {
    // An empty runner converts to false and leaves the shell in use. run_program does not look at
    // the runner.
    if (command_runner()) return command_runner()(text, wait);
    // The started program is the shell, so an unknown command leaves error at 0 and shows with
    // wait as the shell's exit status 127.
    const std::string argv[] = {"/bin/sh", "-c", to_string(text)};
    return run_program(argv, wait);
}

void sleep_milliseconds(std::int64_t milliseconds) {
    if (milliseconds <= 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace platform
