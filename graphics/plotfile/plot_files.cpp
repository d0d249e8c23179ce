// graphics/plotfile/plot_files.cpp
//
// The plot-file services, the output-file table and the word registry.
#include "graphics/plotfile/plot_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sys/system.hpp"
#include "services/messages/fatal_stops.hpp"
#include "services/messages/message_module.hpp"

namespace {

// Carries the package's files, pauses and word arrays on plain POSIX calls, with one process-wide
// state object behind them. A write goes from caller words through an 80-byte buffer to the
// replaceable write call; a failure does not stop the caller but sets a flag on the handle, which
// the close turns into its result. Word arrays sit in a growing list whose position plus one is
// the handle, and moves look the handle up and check bounds before copying. Tables and list
// outlive single calls, so handles stay usable until closed, freed or reset.
constexpr std::size_t kWriteBuffer = 80;
constexpr std::size_t kReadBuffer = 80;
constexpr std::int32_t kStandardOutputHandle = 0;
// Handles 0 and 1 do not follow the POSIX descriptor numbers: 0 means standard output when
// writing, 1 means standard input when reading. Other handles are used as descriptors unchanged.
constexpr std::int32_t kStandardInputHandle = 1;

void default_sleep(std::int32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// One open plot file of the output-file table.
struct PlotFileEntry {
    // Once set it stays set for the life of the entry; only a new ZGOPEN on the same number or
    // ZGCLOS gets rid of it.
    bool write_failed = false;
};

// One registered word array: borrowed from the caller or owned (ZGALOC).
struct WordArray {
    // Null marks a freed slot, which find_array treats like an unknown handle. For a ZGADDR array
    // this is the caller's own memory, so that array must outlive its use through the handle.
    std::int32_t* data = nullptr;
    std::size_t size = 0;
    // Filled only for ZGALOC blocks, where data points into this vector. Moving a WordArray keeps
    // that pointer valid because a moved vector hands over its buffer; a copy would still point at
    // the source's buffer.
    std::vector<std::int32_t> owned;
};

// The state of the services: the output-file table, the read buffers of the reply
// channels, the word registry and the replaceable system calls.
struct PlotFileServices {
    // Also holds handles that never came from ZGOPEN, such as standard output or a pipe, once a
    // write on them has failed.
    std::map<std::int32_t, PlotFileEntry> files;
    std::vector<WordArray> words;                      // handle k is words[k - 1]
    graphics::PlotWriteCall write_call = &::write;
    graphics::PlotSleepCall sleep_call = &default_sleep;
};

PlotFileServices& services_state() {
    static PlotFileServices state;
    return state;
}

constexpr std::array<std::string_view, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Day of the week (0 Sunday) of a civil date.
int weekday(int year, int month, int day) {
    // Month offsets for a year counted from March, so that a leap day falls at its end. For 7
    // March 2026: 2026 + 506 - 20 + 5 + 2 + 7 = 2526, and 2526 % 7 = 6, Saturday. The month must
    // be 1..12, as it indexes this table.
    static constexpr int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3) year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + offsets[month - 1] + day) % 7;
}

// Gives null for a handle out of range or freed. The pointer leads into the words vector, so it
// must not be kept across a call that adds an array.
WordArray* find_array(std::int32_t handle) {
    PlotFileServices& s = services_state();
    if (handle < 1 || static_cast<std::size_t>(handle) > s.words.size()) return nullptr;
    WordArray& a = s.words[static_cast<std::size_t>(handle - 1)];
    return a.data == nullptr ? nullptr : &a;
}

// The file descriptor of a handle: handle 0 is standard output.
int descriptor_of(std::int32_t handle) { return handle == kStandardOutputHandle ? STDOUT_FILENO : handle; }

// ZGMOVW uses its pointer and indexes unguarded after calling this, so control must not come back
// from here.
[[noreturn]] void bad_word_access(std::string_view what, std::int32_t value) {
    MSGPUT(what);
    MSGINT(1, value);
    SYSERR("ZGMOVW");
}

}  // namespace

namespace graphics {

std::string clock_text() {
    const platform::LocalDateTime t = platform::local_date_time();
    // Keeps both table lookups in range whatever month the clock delivers.
    const int month = std::clamp(t.month, 1, 12);
    // The remainders below bound the field widths, which keeps the text at 24 characters; ZGDATE
    // cuts it at fixed columns and relies on that.
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%s %s %2d %02d:%02d:%02d %04d",
                  kDays[static_cast<std::size_t>(weekday(t.year, month, t.day))].data(),
                  kMonths[static_cast<std::size_t>(month - 1)].data(), t.day % 100, t.hour % 100, t.minute % 100,
                  t.second % 100, t.year % 10000);
    return std::string(text.data());
}

PlotWriteCall set_plot_write_call(PlotWriteCall call) {
    // Answers the previous call so that it can be put back; null selects the system write again.
    return std::exchange(services_state().write_call, call == nullptr ? &::write : call);
}

PlotSleepCall set_plot_sleep_call(PlotSleepCall call) {
    return std::exchange(services_state().sleep_call, call == nullptr ? &default_sleep : call);
}

bool plot_write_failed(std::int32_t handle) {
    const auto& files = services_state().files;
    // A lookup with find, since operator[] would create an entry for each handle merely asked
    // about.
    const auto it = files.find(handle);
    return it != files.end() && it->second.write_failed;
}

void reset_word_registry() { services_state().words.clear(); }

std::int64_t plot_file_position(std::int32_t handle) {
    const int fd = descriptor_of(handle);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    const int flags = ::fcntl(fd, F_GETFL);
    // In append mode a write goes to the end of the file whatever the current offset is, so the
    // offset would not tell where the next bytes land.
    if (flags < 0 || (flags & O_APPEND) != 0 || (flags & O_ACCMODE) == O_RDONLY) return -1;
    const off_t at = ::lseek(fd, 0, SEEK_CUR);
    return at < 0 ? -1 : static_cast<std::int64_t>(at);
}

bool plot_file_overwrite(std::int32_t handle, std::int64_t position, std::string_view bytes) {
    const int fd = descriptor_of(handle);
    std::size_t done = 0;
    while (position >= 0 && done < bytes.size()) {
        // pwrite takes its own offset and leaves the descriptor's alone, so a following ZGWRIT
        // continues where it was. Unlike ZGWRIT, a partial write is resumed here from the bytes
        // already done.
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(position) +
                                                                                     static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        // Zero ends the loop as well, otherwise a write without progress would repeat forever.
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // A negative position skips the loop and counts as a failure, even for empty bytes; empty
    // bytes at a valid position succeed.
    if (done == bytes.size() && position >= 0) return true;
    services_state().files[handle].write_failed = true;
    return false;
}

}  // namespace graphics

std::int32_t ZGOPEN(std::span<const std::int32_t> name, std::int32_t length) {
    std::string path;
    const std::size_t n = std::min(name.size(), static_cast<std::size_t>(std::max(length, 0)));
    for (std::size_t i = 0; i < n; ++i) path.push_back(static_cast<char>(name[i] & 255));
    // A zero byte inside the name would end the C string early and open a file with a shortened
    // name, so such a name is refused.
    if (path.empty() || path.find('\0') != std::string::npos) return -1;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    PlotFileServices& s = services_state();
    // The system reuses descriptor numbers, so the entry is overwritten to start without an
    // earlier file's failure.
    s.files[fd] = PlotFileEntry{};
    return fd;
}

std::int32_t ZGWRIT(std::int32_t handle, std::span<const std::int32_t> chars, std::int32_t count) {
    if (count <= 0) return 0;
    PlotFileServices& s = services_state();
    const int fd = descriptor_of(handle);
    const std::size_t total = std::min(chars.size(), static_cast<std::size_t>(count));
    // Fewer words than count means that part of the output cannot be written, which is latched
    // like a short write.
    bool failed = total < static_cast<std::size_t>(count);
    std::array<char, kWriteBuffer> buffer{};
    for (std::size_t start = 0; start < total; start += kWriteBuffer) {
        const std::size_t piece = std::min(kWriteBuffer, total - start);
        for (std::size_t i = 0; i < piece; ++i) buffer[i] = static_cast<char>(chars[start + i] & 255);
        ssize_t written = -1;
        do {
            written = s.write_call(fd, buffer.data(), piece);
        } while (written < 0 && errno == EINTR);
        // The rest of a short piece is not retried; later pieces are still sent, and the handle is
        // marked failed.
        if (written != static_cast<ssize_t>(piece)) failed = true;
    }
    if (failed) s.files[handle].write_failed = true;
    return count;
}

std::int32_t ZGREAD(std::int32_t handle, std::span<std::int32_t> chars, std::int32_t maximum) {
    const int fd = handle == kStandardInputHandle ? STDIN_FILENO : handle;
    std::int32_t stored = 0;
    std::array<char, kReadBuffer> buffer{};
    for (;;) {
        ssize_t got = -1;
        do {
            got = ::read(fd, buffer.data(), buffer.size());
        } while (got < 0 && errno == EINTR);
        // End of input and a read error both end the line with what has been stored so far.
        if (got <= 0) return stored;
        for (ssize_t i = 0; i < got; ++i) {
            const char c = buffer[static_cast<std::size_t>(i)];
            if (c == '\n') return stored;  // the rest of this read is dropped
            // Characters past the limit are still consumed, so an overlong line does not leave its
            // tail for the next call.
            if (stored < maximum && static_cast<std::size_t>(stored) < chars.size())
                chars[static_cast<std::size_t>(stored++)] = static_cast<unsigned char>(c);
        }
    }
}

std::int32_t ZGCLOS(std::int32_t handle) {
    PlotFileServices& s = services_state();
    // Must be read before the erase, which removes the flag.
    const bool write_failed = graphics::plot_write_failed(handle);
    s.files.erase(handle);
    // Standard output stays open for the rest of the process; only its latch is reported and
    // cleared.
    if (handle == kStandardOutputHandle) return write_failed ? -1 : 0;
    const int closed = ::close(handle);
    return (closed != 0 || write_failed) ? -1 : 0;
}

void ZGDATE(std::int32_t kind, std::span<std::int32_t> chars, std::int32_t& length) {
    const std::string whole = graphics::clock_text();
    std::string text;
    // Columns of "Sat Mar  7 09:05:07 2026": 0..10 hold the date with its trailing blank, 11..18
    // the time, 20..23 the year. The date text is thus 11 + 4 = 15 characters.
    if (kind == 3) text = whole.substr(0, 11) + whole.substr(20, 4);
    else if (kind == 4) text = whole.substr(11, 8);
    else if (kind == 5) text = whole;
    // A short array receives a cut text, and length reports what was stored.
    const std::size_t n = std::min(text.size(), chars.size());
    for (std::size_t i = 0; i < n; ++i) chars[i] = static_cast<unsigned char>(text[i]);
    length = static_cast<std::int32_t>(n);
}

void ZGSLEP(std::int32_t milliseconds) {
    std::int32_t pause = milliseconds;
    if (milliseconds == 0) pause = 1000;
    else if (milliseconds < 0 || milliseconds > 10000) pause = 10000;
    services_state().sleep_call(pause);
}

std::int32_t ZGADDR(std::span<std::int32_t> words) {
    PlotFileServices& s = services_state();
    // Both start and size must match, so a shorter view of the same array gets a handle of its
    // own.
    for (std::size_t i = 0; i < s.words.size(); ++i)
        if (s.words[i].data == words.data() && s.words[i].size == words.size())
            return static_cast<std::int32_t>(i + 1);
    s.words.push_back(WordArray{words.data(), words.size(), {}});
    return static_cast<std::int32_t>(s.words.size());
}

void ZGALOC(std::int32_t bytes, std::int32_t& handle) {
    handle = 0;
    if (bytes <= 0) return;
    PlotFileServices& s = services_state();
    WordArray block;
    // Rounds up to whole words: 10 bytes give (10 + 3) / 4 = 3. Widening before the addition keeps
    // a count near the 32-bit maximum from overflowing.
    block.owned.assign((static_cast<std::size_t>(bytes) + 3) / 4, 0);
    block.data = block.owned.data();
    block.size = block.owned.size();
    s.words.push_back(std::move(block));
    handle = static_cast<std::int32_t>(s.words.size());
}

void ZGFREE(std::int32_t handle) {
    WordArray* a = find_array(handle);
    // The slot is emptied rather than removed, because handles are positions and erasing it would
    // shift all later ones.
    if (a != nullptr) *a = WordArray{};
}

void ZGMOVW(std::int32_t handle, std::int32_t index, std::span<std::int32_t> caller, std::int32_t count,
            std::int32_t direction) {
    // Comes before the lookup, so an empty move is accepted even with a bad handle or index.
    if (count <= 0) return;
    WordArray* a = find_array(handle);
    if (a == nullptr) bad_word_access("Word access through an unknown memory handle", handle);
    const auto n = static_cast<std::size_t>(count);
    // The index test comes first, so the subtraction cannot go negative before the cast. With 4
    // words, index 3 and count 3 give 2 + 3 = 5 > 4 and stop; index 3 and count 2 just fit.
    if (index < 1 || static_cast<std::size_t>(index - 1) + n > a->size)
        bad_word_access("Word access outside its memory block at word", index);
    if (n > caller.size()) bad_word_access("Word access beyond the caller's array, count", count);
    std::int32_t* memory = a->data + (index - 1);
    if (direction != 0) std::copy_n(caller.begin(), n, memory);
    else std::copy_n(memory, n, caller.begin());
}
