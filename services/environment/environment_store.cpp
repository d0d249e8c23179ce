// services/environment/environment_store.cpp
//
// The environment store, the run-mode decision, the program-name slot, the
// temporary file, environment variables, the memory-size setting and the date
// conversions of the numeric code.
#include "services/environment/environment_store.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/sys/system.hpp"
#include "services/environment/system_services.hpp"
#include "services/utility/text_trim.hpp"
#include "services/utility/utility_module.hpp"

namespace {

constexpr std::string_view kMonths = "JANFEBMARAPRMAYJUNJULAUGSEPOCTNOVDEC";
// Longest environment-variable name and value handed over.
constexpr std::size_t kMaxVariableText = 255;
// Longest temporary file name.
constexpr std::size_t kMaxTempName = 80;

// A store as at program start: no entries, blank slot, undecided run mode.
EnvironmentStore fresh_store() {
    EnvironmentStore state;
    services::blank(state.program_slot);
    for (auto& key : state.keys) services::blank(key);
    for (auto& value : state.values) services::blank(value);
    return state;
}

EnvironmentStore& store() {
    static EnvironmentStore state = fresh_store();
    return state;
}

std::string_view trimmed(std::string_view text) { return services::trim_trailing(text); }

std::string upper(std::string_view text) {
    std::string out(text);
    UPCASE(out);
    return out;
}

// Index of the stored key equal to key (trailing blanks ignored), or -1.
int find_key(std::string_view key) {
    const auto& s = store();
    const std::string_view wanted = trimmed(key.substr(0, EnvironmentStore::kTextLength));
    for (int i = 0; i < s.count; ++i) {
        if (trimmed(services::view_of(s.keys[static_cast<std::size_t>(i)])) == wanted) return i;
    }
    return -1;
}

void put_value(std::string_view key, std::string_view value) {
    auto& s = store();
    int index = find_key(key);
    if (index < 0) {
        if (s.count >= EnvironmentStore::kMaxEntries) return;  // full: dropped silently
        index = s.count++;
        services::copy_padded(s.keys[static_cast<std::size_t>(index)], key);
    }
    services::copy_padded(s.values[static_cast<std::size_t>(index)], value);
}

// A whole-field integer: blanks around it allowed, an optional sign, digits.
std::optional<std::int64_t> read_integer(std::string_view text, bool allow_sign) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    std::size_t end = text.size();
    while (end > i && text[end - 1] == ' ') --end;
    if (i == end) return std::nullopt;
    bool negative = false;
    if (allow_sign && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == end || end - i > 10) return std::nullopt;
    std::int64_t value = 0;
    for (; i < end; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// One date of DATCNV read from its text: the form kind (1 YYYYMMDD, 2
// DD-MON-YYYY), the date as YYYYMMDD and its day number; std::nullopt when bad.
struct ReadDate {
    std::int32_t kind = 0;
    std::string digits;  // YYYYMMDD
    std::int64_t day_number = 0;
};

std::optional<ReadDate> read_date(std::span<const char> source) {
    std::string text(11, ' ');
    std::copy_n(source.begin(), std::min<std::size_t>(source.size(), 11), text.begin());
    UPCASE(text);
    const std::size_t first_blank = text.find(' ');
    if (first_blank != std::string::npos && first_blank >= 2) {
        std::fill(text.begin() + static_cast<std::ptrdiff_t>(first_blank), text.end(), ' ');
    }
    const std::size_t length = trimmed(text).size();
    std::optional<std::int64_t> day, month, year;
    ReadDate date;
    if (length == 11) {
        date.kind = 2;
        day = read_integer(std::string_view(text).substr(0, 2), false);
        year = read_integer(std::string_view(text).substr(7, 4), false);
        // Only a whole month name counts (a match across two names is no month).
        const std::size_t p = kMonths.find(std::string_view(text).substr(3, 3));
        month = (p != std::string_view::npos && p % 3 == 0)
                    ? std::optional<std::int64_t>(static_cast<std::int64_t>(p / 3 + 1))
                    : std::optional<std::int64_t>(0);
    } else if (length == 8) {
        date.kind = 1;
        year = read_integer(std::string_view(text).substr(0, 4), false);
        month = read_integer(std::string_view(text).substr(4, 2), false);
        day = read_integer(std::string_view(text).substr(6, 2), false);
    } else {
        return std::nullopt;
    }
    if (!day || !month || !year) return std::nullopt;
    const std::int64_t d = *day, m = *month, y = *year;
    if (d < 1 || d > 31 || m < 1 || m > 12) return std::nullopt;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d%02d%02d", static_cast<int>(y), static_cast<int>(m),
                  static_cast<int>(d));
    date.digits = digits;
    date.day_number = d + (275 * m) / 9 + 367 * y - (7 * (y + (m + 9) / 12)) / 4 + 1721014;
    return date;
}

// Writes the date text back into the caller's date (blank-padded, cut).
void rewrite(std::span<char> target, const ReadDate& date) { services::copy_padded(target, date.digits); }

// The first value of a configuration key read as an integer (0 when it does not
// read) and the number after "=" of the first value that begins with the computer
// name and "=".
void memory_values(std::string_view key, std::string_view computer, std::int64_t& plain,
                   std::int64_t& by_computer) {
    plain = 0;
    by_computer = 0;
    const auto values = services::installation_values(key);
    if (values.empty()) return;
    plain = read_integer(values.front(), true).value_or(0);
    if (computer.empty()) return;
    const std::string prefix = std::string(computer) + "=";
    for (const auto& value : values) {
        if (value.compare(0, prefix.size(), prefix) == 0) {
            by_computer = read_integer(std::string_view(value).substr(prefix.size()), true).value_or(0);
            return;
        }
    }
}

// The created temporary files. The file only reserves its name, which the file
// store uses as the prefix of its scratch files; it is removed when the program
// ends so that runs leave nothing behind in the folder.
struct ReservedNames {
    std::vector<std::string> names;
    ~ReservedNames() {
        for (const auto& name : names) (void)platform::remove_file(name);
    }
};
ReservedNames& reserved_names() {
    static ReservedNames reserved;
    return reserved;
}

// The first words of a temporary file: the file names the process that made it and
// when that process started, so that a later start can tell the file of a process
// that was killed (and could not remove its file) from that of one that runs.
constexpr std::string_view kOwnerMark = "tarvik temporary name of process ";

std::string owner_line() {
    const std::int32_t pid = platform::own_process_id();
    return std::string(kOwnerMark) + std::to_string(pid) + " " + platform::process_start_mark(pid).value_or("") + "\n";
}

// Whether the name is one that create_temporary makes for the user of any process:
// the user's name, four digits of a process id and the six characters of the random
// part.
bool temporary_of(std::string_view name, std::string_view user) {
    if (name.size() != user.size() + 10 || name.substr(0, user.size()) != user) return false;
    const auto tail = name.substr(user.size());
    return std::all_of(tail.begin(), tail.begin() + 4, [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }) &&
           std::all_of(tail.begin() + 4, tail.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

// Removes the temporary files of the user in the folder whose process no longer
// runs: files of this user that begin with the owner line of a process that has
// ended (no process of its id, or one that started at another time). Any other file
// is left as it is.
void remove_abandoned_temporaries(const std::string& directory, const std::string& user) {
    const std::filesystem::path folder = directory.empty() ? std::filesystem::path(".") : std::filesystem::path(directory);
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return;
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        if (!temporary_of(name, user)) continue;
        struct stat info {};
        if (::lstat(entry.path().c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid() ||
            info.st_size > 256)
            continue;
        std::FILE* file = std::fopen(entry.path().c_str(), "r");
        if (!file) continue;
        char text[260] = {};
        const std::size_t n = std::fread(text, 1, sizeof text - 1, file);
        std::fclose(file);
        const auto owner = environment::temporary_owner(std::string_view(text, n));
        if (!owner) continue;
        const auto running = platform::process_start_mark(owner->pid);
        if (running && *running == owner->mark) continue;
        (void)platform::remove_file(entry.path().string());
    }
}

// Creates the temporary file exclusively from the folder, the user, the process
// digits and a random part, holding its owner line; the created name, or empty on
// failure. The files that killed runs of the user left in the folder are removed
// first.
std::string create_temporary(const std::string& directory, const std::string& user, const std::string& digits) {
    std::string pattern = directory + user + digits + "XXXXXX";
    if (pattern.size() > kMaxTempName) return {};
    remove_abandoned_temporaries(directory, user);
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkstemp(buffer.data());
    if (fd < 0) return {};
    const std::string owner = owner_line();
    const bool written = ::write(fd, owner.data(), owner.size()) == static_cast<ssize_t>(owner.size());
    ::close(fd);
    std::string made(buffer.data());
    if (!written) {
        (void)platform::remove_file(made);
        return {};
    }
    reserved_names().names.push_back(made);
    return made;
}

}  // namespace

void ENVKEY(std::string_view operation, std::string_view key, std::span<char> value) {
    const std::string_view op = trimmed(operation);
    if (op == "PUT") {
        put_value(key, services::view_of(value));
    } else if (op == "GET") {
        services::blank(value);
        const int index = find_key(key);
        if (index >= 0) services::copy_padded(value, services::view_of(store().values[static_cast<std::size_t>(index)]));
    }
}

bool RUNMOD() {
    auto& s = store();
    if (s.run_mode != -1) return s.run_mode == 1;
    s.run_mode = 0;
    struct Check {
        std::string_view argument;
        std::string_view value;
    };
    static constexpr Check kChecks[] = {
        {"RUN-MODE", "BATCH"}, {"BATCH", "ON"}, {"INTERFACE", "LINE"}, {"INTER", "LINE"}};
    for (const auto& check : kChecks) {
        std::array<char, 10> text{};
        services::blank(text);
        std::int32_t status = 0;
        UxArgTextF(check.argument, text, status);
        if (status != 0 && status != -4) continue;
        UPCASE(text);
        if (trimmed(services::view_of(text)) == check.value) s.run_mode = 1;
    }
    std::array<char, 10> batch{};
    ENVKEY("GET", "BATCH", batch);
    UPCASE(batch);
    if (trimmed(services::view_of(batch)) == "ON") s.run_mode = 1;
    return s.run_mode == 1;
}

void PRGSLT(std::string_view operation, std::span<char> text) {
    auto& s = store();
    if (!operation.empty() && (operation.front() == 'P' || operation.front() == 'p')) {
        if (services::trimmed_length(services::view_of(text)) > 0) {
            services::copy_padded(s.program_slot, services::view_of(text));
        }
        return;
    }
    services::copy_padded(text, services::view_of(s.program_slot));
}

void ENVVAR(std::string_view name, std::span<char> value) {
    services::blank(value);
    const std::string_view wanted = trimmed(name);
    if (wanted.empty() || wanted.size() > kMaxVariableText) return;
    const auto found = platform::get_env(wanted);
    if (!found) return;
    services::copy_padded(value, std::string_view(*found).substr(0, kMaxVariableText));
}

void TMPDIR(std::span<char> name) {
    auto& s = store();
    if (s.temp_name.empty()) {
        std::array<char, 80> folder{};
        ENVVAR("TMPDIR", folder);
        std::string directory(trimmed(services::view_of(folder)));
        // Without the variable the system's temporary folder, never the work folder:
        // a killed run leaves nothing beside the user's files.
        if (directory.empty()) {
            std::error_code error;
            directory = std::filesystem::temp_directory_path(error).string();
            if (error) directory.clear();
        }
        if (!directory.empty() && directory.back() != '/') directory += '/';

        std::array<char, 20> user{};
        USRNAM(user);
        std::string user_name(trimmed(services::view_of(user)));
        if (user_name.empty()) user_name = "TMP";

        std::int32_t pid = 0;
        UxPidF(pid);
        char digits[16];
        std::snprintf(digits, sizeof digits, "%010d", static_cast<int>(pid));
        const std::string last_four(digits + 6, 4);

        // The random part makes the name unguessable; the exclusive creation means
        // the program never writes into a file that someone else placed there.
        std::string made = create_temporary(directory, user_name, last_four);
        if (made.empty() && !directory.empty()) made = create_temporary("", user_name, last_four);
        s.temp_name = made;
    }
    services::copy_padded(name, s.temp_name);
}

void DATTIM(std::span<char> date) { DATYMD(date); }

void DATCNV(std::string_view operation, std::span<char> date1, std::span<char> text2,
            std::int32_t& result) {
    result = -1;
    const std::string op = upper(trimmed(operation.substr(0, std::min<std::size_t>(operation.size(), 20))));
    const auto first = read_date(date1);
    if (!first) return;
    rewrite(date1, *first);
    std::optional<ReadDate> second;
    if (op == "DIF") {
        second = read_date(text2);
        if (!second) return;
        rewrite(text2, *second);
    }
    if (op == "FORMAT") {
        result = first->kind;
    } else if (op == "LONG") {
        services::blank(text2);
        if (text2.size() <= 10) return;
        const std::string& d = first->digits;
        const int month = (d[4] - '0') * 10 + (d[5] - '0');
        std::string text = d.substr(6, 2) + "-" +
                           std::string(kMonths.substr(static_cast<std::size_t>(month - 1) * 3, 3)) +
                           "-" + d.substr(0, 4);
        services::copy_padded(text2, text);
        result = 0;
    } else if (op == "SHORT") {
        services::copy_padded(text2, first->digits);
        result = text2.size() > 7 ? 0 : -1;
    } else if (op == "JULIAN") {
        result = static_cast<std::int32_t>(first->day_number);
    } else if (op == "DIF") {
        result = static_cast<std::int32_t>(first->day_number - second->day_number);
    }
}

void MSIZEG(std::string_view name, std::int32_t& size) {
    auto& s = store();
    const std::string use(trimmed(name));
    if (const auto kept = s.memory_sizes.find(use); kept != s.memory_sizes.end()) {
        size = kept->second;
        return;
    }
    const std::string slot(trimmed(services::view_of(s.program_slot)));

    std::array<std::int32_t, 80> words{};
    std::int32_t length = static_cast<std::int32_t>(words.size());
    UxComputerNameF(words, length);
    std::string computer;
    for (std::int32_t i = 0; i < std::min<std::int32_t>(length, 20); ++i) {
        computer += static_cast<char>(words[static_cast<std::size_t>(i)] & 0xFF);
    }
    computer = std::string(trimmed(computer));

    std::vector<std::string> keys;
    if (!use.empty()) keys.push_back("MSIZE-" + slot + "-" + use);
    keys.push_back("MSIZE-" + slot);
    keys.push_back("MSIZE");
    std::int64_t answer = 0;
    for (const auto& key : keys) {
        std::int64_t plain = 0, by_computer = 0;
        memory_values(key, computer, plain, by_computer);
        if (by_computer != 0) {
            answer = by_computer;
            break;
        }
        if (plain != 0) {
            answer = plain;
            break;
        }
    }
    size = static_cast<std::int32_t>(std::clamp<std::int64_t>(answer, INT32_MIN, INT32_MAX));
    s.memory_sizes.emplace(use, size);
}

namespace environment {

void put_environment_value(std::string_view key, std::string_view value) { put_value(key, value); }

std::string environment_value(std::string_view key) {
    std::array<char, EnvironmentStore::kTextLength> value{};
    ENVKEY("GET", key, value);
    return std::string(trimmed(services::view_of(value)));
}

EnvironmentStore& environment_store() { return store(); }

std::optional<TemporaryOwner> temporary_owner(std::string_view text) {
    if (text.size() <= kOwnerMark.size() || text.substr(0, kOwnerMark.size()) != kOwnerMark || text.back() != '\n')
        return std::nullopt;
    const std::string_view rest = text.substr(kOwnerMark.size(), text.size() - kOwnerMark.size() - 1);
    const std::size_t blank = rest.find(' ');
    if (blank == std::string_view::npos || rest.find('\n') != std::string_view::npos) return std::nullopt;
    const auto pid = read_integer(rest.substr(0, blank), false);
    if (!pid || *pid <= 0 || *pid > 0x7fffffff) return std::nullopt;
    return TemporaryOwner{static_cast<std::int32_t>(*pid), std::string(rest.substr(blank + 1))};
}

void reset_environment_store() {
    auto& s = store();
    if (!s.temp_name.empty()) platform::remove_file(s.temp_name);
    s = fresh_store();
}

}  // namespace environment
