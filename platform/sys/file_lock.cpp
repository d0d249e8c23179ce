// platform/sys/file_lock.cpp
//
// Whole-file locks by open-file-description locks, and their holders from the
// tables of open files.
#include "platform/sys/file_lock.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

namespace {

// The state of the locks: the failure a test gives an attempt.
struct FileLockState {
    std::function<int(std::string_view)> failure;
};

FileLockState& lock_state() {
    static FileLockState s;
    return s;
}

// The process that has the file of the device and number open with a lock: the first
// whose table of open files lists a lock of the file on one of its descriptors (a line
// "lock:\t1: OFDLCK ADVISORY  WRITE -1 fe:00:1234 0 EOF"); 0 when none is listed. The
// lock of an open file description names no process in the system's table of locks,
// so the descriptors are searched.
std::int32_t listed_holder(dev_t device, ino_t inode) {
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, " %02x:%02x:%llu ", major(device), minor(device),
                  static_cast<unsigned long long>(inode));
    std::error_code ec;
    for (std::filesystem::directory_iterator p("/proc", ec), end; !ec && p != end; p.increment(ec)) {
        const std::string process = p->path().filename().string();
        char* stop = nullptr;
        const long pid = std::strtol(process.c_str(), &stop, 10);
        if (process.empty() || *stop != '\0' || pid <= 0) continue;
        std::error_code fd_ec;
        for (std::filesystem::directory_iterator f(p->path() / "fdinfo", fd_ec), fend; !fd_ec && f != fend;
             f.increment(fd_ec)) {
            std::ifstream info(f->path());
            for (std::string line; std::getline(info, line);)
                if (line.rfind("lock:", 0) == 0 && line.find(wanted) != std::string::npos)
                    return static_cast<std::int32_t>(pid);
        }
    }
    return 0;
}

// Sets the lock of the whole file on the descriptor, without waiting: 0, or the errno.
int set_lock(int fd, short type) {
    struct flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // to the end of the file, however it grows
    int r = 0;
    do {
        r = ::fcntl(fd, F_OFD_SETLK, &lock);
    } while (r != 0 && errno == EINTR);
    return r == 0 ? 0 : errno;
}

}  // namespace

FileLockAttempt lock_file(std::string_view path, bool writable) {
    FileLockAttempt out;
    if (lock_state().failure)
        if (const int error = lock_state().failure(path); error != 0) {
            out.error = error;
            return out;
        }
    const std::string name(path);
    short type = F_WRLCK;
    int fd = -1;
    if (writable) {
        fd = ::open(name.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    } else {
        fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
            // A file that may only be read is only ever read: a shared lock keeps a
            // writer out and lets another reader in.
            fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
            type = F_RDLCK;
        }
    }
    if (fd < 0) {
        out.error = errno;
        return out;
    }
    struct stat st{};
    const int error = ::fstat(fd, &st) == 0 ? set_lock(fd, type) : errno;
    if (error == 0) {
        out.fd = fd;
        out.device = static_cast<std::uint64_t>(st.st_dev);
        out.inode = static_cast<std::uint64_t>(st.st_ino);
        return out;
    }
    if (error == EAGAIN || error == EACCES) {
        out.held_elsewhere = true;
        out.holder = listed_holder(st.st_dev, st.st_ino);
    } else {
        out.error = error;
    }
    ::close(fd);
    return out;
}

void unlock_file(int fd) {
    // The lock goes with the last descriptor of its open file: a process forked while
    // it was held closes its copy without taking the lock from its parent.
    if (fd >= 0) ::close(fd);
}

void set_lock_failure(std::function<int(std::string_view)> failure) { lock_state().failure = std::move(failure); }

}  // namespace platform
