// storage/kernel/model_lock.hpp
//
// The lock of a model database file: one session at a time. The opening of a
// database file takes an exclusive lock on the file before it looks at its journal,
// and holds it until the file's unit is closed, so that a second session can neither
// write the file nor write a live journal back into it. The lock is the operating
// system's lock of an open file (platform/sys/file_lock.hpp), taken on a descriptor
// of its own that is open for reading and writing: it belongs to that open file, is
// not lost when other descriptors of the file are closed, and goes with the process
// that held it, so the lock of a process that ended is no lock. On a network file
// system it is the server's lock. Every opening of a model file takes it, so it
// guards the file's journal as well.
#pragma once
#include <cstdint>
#include <string_view>

namespace storage {

// What an attempt to lock a model file came to.
struct ModelLockAttempt {
    bool taken = false;         // the lock is held for the unit
    std::int32_t holder = 0;    // when not taken: the process holding the lock (0: not known)
    int error = 0;              // when not taken and not held elsewhere: the errno of the failure
    std::uint64_t device = 0, inode = 0;  // when taken: the file that is locked
};

// Takes the lock of the file for the unit. A lock that this process kept for a unit
// that is no longer open is let go first. The unit's own lock of another file (the
// file of the name before a new one replaced it) is kept until the new lock is
// taken, and let go then; one of the same file is let go first.
ModelLockAttempt lock_model_file(std::int32_t unit, std::string_view path);
// Lets go of the unit's lock (nothing when it holds none).
void release_model_lock(std::int32_t unit);

}  // namespace storage
