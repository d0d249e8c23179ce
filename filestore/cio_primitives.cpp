// filestore/cio_primitives.cpp
//
// File primitives on POSIX descriptors.
#include "filestore/cio_primitives.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "services/utility/text_trim.hpp"

namespace {

// Byte-order flag per descriptor number, grown as descriptors appear.
struct CioState {
    // Indexed by descriptor number; a number past the end counts as native order.
    std::vector<std::uint8_t> swap;
};

CioState& cio_state() {
    static CioState state;
    return state;
}

// Grows the table 64 entries past the descriptor, so that a run of rising numbers does not resize
// it each time. A negative descriptor is ignored.
void set_flag(std::int64_t fd, std::uint8_t flag) {
    if (fd < 0) return;
    auto& swap = cio_state().swap;
    if (static_cast<std::size_t>(fd) >= swap.size()) swap.resize(static_cast<std::size_t>(fd) + 64, 0);
    swap[static_cast<std::size_t>(fd)] = flag;
}

// The trimmed name as a terminated string; false when it is too long.
bool c_name(std::string_view name, std::string& out) {
    const std::string_view trimmed = services::trim_keep_first(name);
    if (trimmed.size() > kCioMaxName) return false;
    out.assign(trimmed);
    return true;
}

// Answers a system call's return value: 0 and no error, or -1 and the errno.
void answer_call(int returned, std::int64_t& err, std::int64_t& result) {
    // errno is read straight after the call, before another library call can change it.
    err = returned < 0 ? errno : 0;
    result = returned < 0 ? -1 : returned;
}

}  // namespace

void CioOpen(std::int64_t mode, std::int64_t& err, std::int64_t& fd, std::int64_t& size,
             std::string_view name) {
    err = 0;
    fd = 0;
    size = 0;
    std::string path;
    if (!c_name(name, path)) {
        fd = -1;
        return;
    }
    int flags = 0;
    switch (mode) {
        // O_EXCL makes the open fail when the name already exists, so modes 1 and 5 never take
        // over an existing file.
        case 1: flags = O_RDWR | O_CREAT | O_EXCL; break;
        case 2: flags = O_RDWR; break;
        case 3: flags = O_RDWR | O_CREAT; break;
        case 5: flags = O_RDWR | O_CREAT | O_EXCL; break;
        case 6: flags = O_RDONLY; break;
        default:
            err = EINVAL;
            fd = -1;
            return;
    }
    int d;
    do {
        // The open is repeated when a signal interrupts it. O_CLOEXEC keeps the descriptor out of
        // programs started by exec.
        d = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (d < 0 && errno == EINTR);
    if (d < 0) {
        err = errno;
        fd = -1;
        return;
    }
    // A scratch file lives as long as its descriptor: its name goes at once.
    if (mode == 5) ::unlink(path.c_str());
    // Only whole words count: a file of 20 bytes has size 2. Moving the file offset to the end
    // does no harm, because the transfers pass their own offsets.
    const off_t end = ::lseek(d, 0, SEEK_END);
    size = end > 0 ? static_cast<std::int64_t>(end) / 8 : 0;
    // The system reuses descriptor numbers, so a swapped flag left by a file closed earlier must
    // be cleared before the new file is used.
    set_flag(d, 0);
    fd = d;
}

// Leaves the byte-order flag of fd as it is; the next CioOpen that gets the same number clears it.
void CioClose(std::int64_t fd, std::int64_t& err, std::int64_t& result) {
    answer_call(::close(static_cast<int>(fd)), err, result);
}

void CioRename(std::string_view old_name, std::string_view new_name, std::int64_t& err,
               std::int64_t& status) {
    err = 0;
    std::string from, to;
    if (!c_name(old_name, from) || !c_name(new_name, to)) {
        status = -17;
        return;
    }
    if (::access(from.c_str(), F_OK) != 0) {
        // A missing file is no failure; any other reason the file cannot be seen is.
        if (errno == ENOENT) {
            status = 1;
        } else {
            err = errno;
            status = -1;
        }
        return;
    }
    // The system's rename asks for rights on the directory, not on the file, so a write-protected
    // file is refused by this separate test.
    if (::access(from.c_str(), W_OK) != 0) {
        err = errno;
        status = -18;
        return;
    }
    if (::access(to.c_str(), F_OK) == 0 && ::unlink(to.c_str()) != 0) {
        err = errno;
        status = -16;
        return;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        err = errno;
        status = -1;
        return;
    }
    status = 0;
}

void CioTransfer(std::int64_t fd, std::int64_t direction, std::int64_t addr, std::int64_t count,
                 void* buf, std::int64_t& err, std::int64_t& moved) {
    err = 0;
    moved = 0;
    if (count <= 0) return;
    // A longer request is cut, not refused; the caller learns of it from moved being less than
    // count and has to ask for the rest.
    if (count >= kCioMaxTransferWords) count = kCioMaxTransferWords;
    // The bound keeps addr * 8 within 64 bits.
    if (addr < 0 || addr > (INT64_MAX / 8)) {
        err = EINVAL;
        moved = -1;
        return;
    }
    const off_t offset = static_cast<off_t>(addr * 8);
    const std::size_t bytes = static_cast<std::size_t>(count) * 8;
    auto* p = static_cast<char*>(buf);
    std::size_t done = 0;
    // One system call may move fewer bytes than asked, so the loop goes on from done until all
    // bytes are moved, the file ends or an error occurs.
    while (done < bytes) {
        const ssize_t r =
            direction == 1
                ? ::pwrite(static_cast<int>(fd), p + done, bytes - done, offset + static_cast<off_t>(done))
                : ::pread(static_cast<int>(fd), p + done, bytes - done, offset + static_cast<off_t>(done));
        if (r < 0) {
            if (errno == EINTR) continue;
            err = errno;
            // An error after some bytes have moved still reports the whole words done, with err
            // set. A caller must therefore look at err even when moved is not negative.
            if (done == 0) {
                moved = -1;
                return;
            }
            break;
        }
        if (r == 0) break;
        done += static_cast<std::size_t>(r);
    }
    // A trailing part of a word is not counted: 20 bytes read give 2, though the 4 extra bytes are
    // already in buf.
    moved = static_cast<std::int64_t>(done / 8);
}

void CioCommit(std::int64_t fd, std::int64_t& err, std::int64_t& result) {
    answer_call(::fsync(static_cast<int>(fd)), err, result);
}

void CioSetSwap(std::int64_t fd, std::int64_t flag) { set_flag(fd, flag != 0 ? 1 : 0); }

// Looks up without growing the table.
std::int64_t CioGetSwap(std::int64_t fd) {
    const auto& swap = cio_state().swap;
    if (fd < 0 || static_cast<std::size_t>(fd) >= swap.size()) return 0;
    return swap[static_cast<std::size_t>(fd)];
}
