// storage/kernel/kernel_services.cpp
//
// The kernel's crossings to the common services and the record-I/O units.
#include "storage/kernel/kernel_services.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>
#include <iostream>
#include <map>

#include "platform/recio/io_status.hpp"
#include "platform/recio/record_io.hpp"
#include "services/environment/file_helpers.hpp"
#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_module.hpp"
#include "services/utility/numeric_utilities.hpp"
#include "services/utility/utility_module.hpp"
#include "storage/kernel/fault_injection.hpp"
#include "storage/kernel/model_lock.hpp"

namespace storage {

namespace {

// The hook for the command in progress is left empty, so a caller must test it first: calling an
// empty std::function throws.
KernelHooks default_hooks() {
    KernelHooks h;
    h.message = [](std::string_view line, std::int32_t severity) {
        MSGPUT(line);
        MSGUSE(severity);
    };
    h.message_lines = [](std::span<const std::string> lines, std::int32_t severity) {
        for (const std::string& line : lines) MSGPUT(line);
        MSGUSE(severity);
    };
    h.error_box = [](std::string_view text) { std::cerr << trim_trailing_blanks(text) << '\n'; };
    h.walk = [] { WALK(); };
    return h;
}

}  // namespace

// The hooks are built at the first call and then shared; assigning through the reference changes
// them for the whole program.
KernelHooks& kernel_hooks() {
    static KernelHooks hooks = default_hooks();
    return hooks;
}

// Replaces the whole set, so a message box bound at start-up and a command hook are dropped as
// well and must be bound again.
void reset_kernel_hooks() { kernel_hooks() = default_hooks(); }

void pack_text(std::span<std::int32_t> words, std::string_view text) {
    TXTINT(words, text, static_cast<std::int32_t>(words.size()));
}

void unpack_text(std::span<char> text, std::span<const std::int32_t> words) {
    INTTXT(text, words, static_cast<std::int32_t>(words.size()));
}

std::string unpack_text(std::span<const std::int32_t> words, std::size_t length) {
    std::string s(length, ' ');
    unpack_text(std::span<char>(s), words);
    return s;
}

// The result is a view into the caller's text and is valid as long as that text is. A text of
// blanks alone gives an empty view; tabs are kept.
std::string_view trim_trailing_blanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

std::string io_error_text(std::int32_t status) {
    std::string text(80, ' ');
    FIOERR(status, text);
    return std::string(trim_trailing_blanks(text));
}

std::string date_text() {
    std::string d(11, ' ');
    DATSTR(d);
    return d;
}

std::string time_text() {
    std::string t(8, ' ');
    TIMSTR(t);
    return t;
}

namespace recfile {
namespace {

// Names of the database files the kernel has open, for its messages.
std::map<std::int32_t, std::string>& names() {
    static std::map<std::int32_t, std::string> map;
    return map;
}

}  // namespace

bool is_end_of_file(std::int32_t status) {
    return status == kRecordEndOfFile || status == platform::kIoEnd || status == platform::kIoEndDuringRead;
}

bool is_open(std::int32_t unit) { return platform::unit_is_open(unit); }

std::int32_t open(std::int32_t unit, std::string_view path, std::string_view status,
                  std::int32_t record_words) {
    std::int32_t ierr = 0;
    FOPENS(unit, " ", path, " ", status, record_words, "UNFORMATTED", ierr);
    // Entered only after a successful open, so close_all has no failed unit to deal with. A later
    // open on the same unit replaces the name.
    if (ierr == 0) names()[unit] = std::string(trim_trailing_blanks(path));
    return ierr;
}

std::int32_t read(std::int32_t unit, std::int32_t record, std::span<std::int32_t> words) {
    std::int32_t ierr = 0;
    FOPENW("R", unit, record, words, static_cast<std::int32_t>(words.size()), ierr);
    return ierr;
}

std::int32_t write(std::int32_t unit, std::int32_t record, std::span<const std::int32_t> words) {
    std::int32_t ierr = 0;
    // Asked before the transfer, so a write refused for lack of space changes nothing in the file.
    if (disk_space_exhausted_by(static_cast<std::int64_t>(words.size_bytes()))) return platform::kIoNoSpace;
    // The transfer only reads the words it writes.
    std::span<std::int32_t> data(const_cast<std::int32_t*>(words.data()), words.size());
    FOPENW("W", unit, record, data, static_cast<std::int32_t>(words.size()), ierr);
    return ierr;
}

std::int32_t close(std::int32_t unit, bool keep) {
    // The name goes first, whatever the close returns: close_all repeats until no name is left and
    // would not end if a failing close kept its entry.
    names().erase(unit);
    // The file's lock goes with its unit, whatever ends it.
    release_model_lock(unit);
    if (keep) {
        std::int32_t ierr = 0;
        FCLOS3(unit, ierr);
        return ierr;
    }
    return platform::close_unit(unit, platform::CloseDisposition::kDelete);
}

std::int32_t record_count(std::int32_t unit) {
    // The records of a file are 1..n with no gaps, so the last one that can be read
    // is found by doubling and halving.
    std::vector<std::int32_t> buffer(4096);
    // The buffer holds a full record, so a short last record fails to read and is not counted.
    // With five records, 1, 2 and 4 can be read and 8 cannot; then 6 fails and 5 succeeds, which
    // gives 5.
    auto readable = [&](std::int64_t r) { return read(unit, static_cast<std::int32_t>(r), buffer) == 0; };
    if (!readable(1)) return 0;
    std::int64_t lo = 1, hi = 2;
    // The bounds are kept in 64 bits so that doubling cannot overflow before it is cut to the
    // largest record number.
    while (hi < INT32_MAX && readable(hi)) {
        lo = hi;
        hi = std::min<std::int64_t>(2 * hi, INT32_MAX);
    }
    while (hi - lo > 1) {
        std::int64_t mid = lo + (hi - lo) / 2;
        (readable(mid) ? lo : hi) = mid;
    }
    return static_cast<std::int32_t>(lo);
}

// The reference points into the table of names and ends with the unit's close; copy the name to
// keep it longer. A unit without a name gives an empty string.
const std::string& file_name(std::int32_t unit) {
    static const std::string none;
    auto it = names().find(unit);
    return it == names().end() ? none : it->second;
}

void close_all() {
    while (!names().empty()) close(names().begin()->first, true);
}

}  // namespace recfile
}  // namespace storage
