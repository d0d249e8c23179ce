"""A line-mode session typed at the program's prompt on a pseudo-terminal.

typed(ARGV, FOLDER, LINES) starts the program (ARGV, ARGV[0] its path) in FOLDER on a
pseudo-terminal, as a person starts it at a terminal, and types each line after the
program has answered the one before (its output quiet for a moment, or its end).
It answers the exit status and everything the terminal showed; a program that has
not ended within the limit after the last line is killed.
"""
import os
import pty
import select
import time


def typed(argv, folder, lines, quiet=0.4, limit=120.0):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(folder)
        os.execv(argv[0], argv)
    shown = bytearray()

    def answered():
        """Reads until the output is quiet (True) or the program has ended (False)."""
        end = time.time() + limit
        while time.time() < end:
            ready, _, _ = select.select([fd], [], [], quiet)
            if not ready:
                return True
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                return False
            if not chunk:
                return False
            shown.extend(chunk)
        return True

    running = answered()
    for line in lines:
        if not running:
            break
        os.write(fd, (line + "\r").encode())
        running = answered()
    # After the last line the program ends; one that does not within the limit is
    # stopped (and its status says so).
    end = time.time() + limit
    while running and time.time() < end:
        running = answered()
    if running:
        os.kill(pid, 9)
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    return os.waitstatus_to_exitcode(status), shown.decode(errors="replace")
