// platform/sys/file_lock.hpp
//
// Exclusive locks of whole files between processes, in place of the operating
// system's own call: an open-file-description lock (fcntl F_OFD_SETLK) on a
// descriptor of its own. Such a lock belongs to the open file, not to the process: it
// is kept when other descriptors of the file are closed, and goes with the last
// descriptor of its open file, so the lock of a process that ended is no lock. An
// exclusive lock needs the file open for writing, which is also what a network file
// system asks of it (there the lock is the server's). The process that holds a lock is
// found in the system's tables of open files (/proc/<process>/fdinfo), where the
// processes of the same user are listed. It does not do: waiting for a lock, locks of
// parts of a file.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {

// What an attempt to lock a file came to.
struct FileLockAttempt {
    int fd = -1;                // the locked descriptor, -1 when not locked
    std::int32_t holder = 0;    // when held by another: its process (0 when the tables do not name it)
    bool held_elsewhere = false;  // the file is locked by another open file
    int error = 0;              // when neither locked nor held: the errno of the failure
    std::uint64_t device = 0, inode = 0;  // when locked: the file that is locked
};

// Takes the exclusive lock of the file without waiting. With writable, the file is
// opened for appending and reading, and made when it does not exist. Without it, the
// file must exist and is opened for reading and writing; a file that may only be read
// gets a shared lock instead (a second reader is let in, a writer is not).
FileLockAttempt lock_file(std::string_view path, bool writable);
// Closes the descriptor, and with its last copy the lock goes.
void unlock_file(int fd);

// For tests: before each lock attempt the function is asked with the path; an errno
// it answers (ENOLCK, as on a file system that gives no locks) is the attempt's
// failure, 0 lets the attempt go on. An empty function (the default) asks nothing.
void set_lock_failure(std::function<int(std::string_view path)> failure);

}  // namespace platform
