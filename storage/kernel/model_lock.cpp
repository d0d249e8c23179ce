// storage/kernel/model_lock.cpp
//
// The locks of the model files of this process, by unit.
#include "storage/kernel/model_lock.hpp"

#include <map>
#include <string>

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

}  // namespace

ModelLockAttempt lock_model_file(std::int32_t unit, std::string_view path) {
    LockState& s = locks();
    // A unit's lock goes with the unit; one kept for a unit that a caller closed past
    // the kernel (or for this unit, opened again) is no longer wanted.
    for (auto it = s.held.begin(); it != s.held.end();) {
        if (it->first == unit || !recfile::is_open(it->first)) {
            platform::unlock_file(it->second);
            it = s.held.erase(it);
        } else {
            ++it;
        }
    }
    const platform::FileLockAttempt lock = platform::lock_file(path, false);
    ModelLockAttempt out;
    if (lock.fd >= 0) {
        s.held[unit] = lock.fd;
        out.taken = true;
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
