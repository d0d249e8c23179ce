// platform/sys/file_lock.cpp
//
// Whole-file locks by flock, and their holders from /proc/locks.
#include "platform/sys/file_lock.hpp"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

namespace {

// The process of the first lock that the system's table lists for the file of the
// device and number, 0 when none is listed. A line reads "1: FLOCK  ADVISORY  WRITE
// 4711 fe:00:1234 0 EOF"; lines of waiters ("1: -> FLOCK ...") are passed over.
std::int32_t listed_holder(dev_t device, ino_t inode) {
    std::ifstream table("/proc/locks");
    char wanted[64];
    std::snprintf(wanted, sizeof wanted, "%02x:%02x:%llu", major(device), minor(device),
                  static_cast<unsigned long long>(inode));
    for (std::string line; std::getline(table, line);) {
        std::istringstream in(line);
        std::string number, kind, mode, access, pid, file;
        in >> number >> kind;
        if (kind == "->") continue;
        in >> mode >> access >> pid >> file;
        if (file != wanted) continue;
        char* end = nullptr;
        const long value = std::strtol(pid.c_str(), &end, 10);
        if (end != pid.c_str() && value > 0) return static_cast<std::int32_t>(value);
    }
    return 0;
}

}  // namespace

FileLockAttempt lock_file(std::string_view path, bool writable) {
    FileLockAttempt out;
    const std::string name(path);
    const int flags = writable ? O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC : O_RDONLY | O_CLOEXEC;
    const int fd = ::open(name.c_str(), flags, 0666);
    if (fd < 0) {
        out.error = errno;
        return out;
    }
    int r = 0;
    do {
        r = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (r != 0 && errno == EINTR);
    if (r == 0) {
        out.fd = fd;
        return out;
    }
    const int error = errno;
    struct stat st{};
    if (error == EWOULDBLOCK) {
        out.held_elsewhere = true;
        if (::fstat(fd, &st) == 0) out.holder = listed_holder(st.st_dev, st.st_ino);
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

}  // namespace platform
