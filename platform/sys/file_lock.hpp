// platform/sys/file_lock.hpp
//
// Exclusive locks of whole files between processes, in place of the operating
// system's own call (flock on a descriptor): a lock belongs to the open file, is kept
// when other descriptors of the file are closed, and goes with the process that held
// it, so the lock of a process that ended is no lock. The process that holds a lock
// is found in the system's table of locks (/proc/locks). It does not do: shared
// locks, waiting for a lock, locks of parts of a file.
#pragma once
#include <cstdint>
#include <string_view>

namespace platform {

// What an attempt to lock a file came to.
struct FileLockAttempt {
    int fd = -1;                // the locked descriptor (open for reading and writing when asked), -1 when not locked
    std::int32_t holder = 0;    // when held by another: its process (0 when the table does not name it)
    bool held_elsewhere = false;  // the file is locked by another open file
    int error = 0;              // when neither locked nor held: the errno of the failure
};

// Opens the file (for reading; for appending and reading with writable, created when
// it does not exist) and takes its exclusive lock without waiting.
FileLockAttempt lock_file(std::string_view path, bool writable);
// Closes the descriptor, and with its last copy the lock goes.
void unlock_file(int fd);

}  // namespace platform
