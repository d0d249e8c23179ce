// storage/kernel/model_lock.cpp
//
// The locks of the model files of this process, by unit.
#include "storage/kernel/model_lock.hpp"

#include <map>
#include <string>

#include <sys/stat.h>

#include "platform/sys/file_lock.hpp"
#include "storage/kernel/kernel_services.hpp"

namespace storage {

namespace {

// The locks held: the descriptor that holds each unit's lock.
struct LockState {
    std::map<std::int32_t, int> held;
};

LockState& locks() {
    static LockState s;
    return s;
}

// Whether the descriptor is open on the file of the path.
bool same_file(int fd, const std::string& path) {
    struct stat a{}, b{};
    return ::fstat(fd, &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

ModelLockAttempt lock_model_file(std::int32_t unit, std::string_view path) {
    LockState& s = locks();
    const std::string name(path);
    // A unit's lock goes with the unit; one kept for a unit that a caller closed past
    // the kernel is no longer wanted. The unit's own lock of this file keeps a second
    // lock of it out, even in this process: it is let go first.
    for (auto it = s.held.begin(); it != s.held.end();) {
        if ((it->first == unit && same_file(it->second, name)) || (it->first != unit && !recfile::is_open(it->first))) {
            platform::unlock_file(it->second);
            it = s.held.erase(it);
        } else {
            ++it;
        }
    }
    const platform::FileLockAttempt lock = platform::lock_file(name, false);
    ModelLockAttempt out;
    if (lock.fd >= 0) {
        release_model_lock(unit);
        s.held[unit] = lock.fd;
        out.taken = true;
        out.device = lock.device;
        out.inode = lock.inode;
    } else if (lock.held_elsewhere) {
        out.holder = lock.holder;
    } else {
        out.error = lock.error;
    }
    return out;
}

void release_model_lock(std::int32_t unit) {
    LockState& s = locks();
    const auto it = s.held.find(unit);
    if (it == s.held.end()) return;
    platform::unlock_file(it->second);
    s.held.erase(it);
}

}  // namespace storage
