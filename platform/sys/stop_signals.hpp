// platform/sys/stop_signals.hpp
//
// The two signals that ask a line-mode program to stop, in place of their default
// action (the process ended at once, the model left unclosed): SIGINT, the user's
// interrupt, which the program takes at its next poll of the interrupt (a run ends
// after the element or hot spot at hand), and SIGTERM, which asks for the same
// interrupt and for the end of the program in order once the command in progress is
// over (model, journal and print file closed, exit status 128 + 15).
//
// The handlers only set flags, with lock-free atomics, and are async-signal-safe. A
// signal delivered to another thread of the process (a worker of a run, a BLAS
// thread) is passed on to the thread that installed the handlers, so that a read of
// the command input that this thread is blocked in can be broken off
// (InterruptibleRead). A second signal of a kind that arrives before the first was
// taken has the default action: a program that no longer polls can still be ended.
// After a termination that was taken, and once the orderly end has begun, further
// signals are ignored until the program is done; so is an interrupt after a
// termination.
// It does not do: other signals, the window interface (which keeps the defaults).
#pragma once

namespace platform {

// Installs the handlers of SIGINT and SIGTERM for the calling thread's program.
void install_stop_signals();
// Gives both signals the dispositions they had before the install and clears the
// flags.
void restore_stop_signals();

// Marks the beginning of the program's orderly end: signals are ignored from then on.
void begin_orderly_end();
// True once for each interrupt signalled (SIGINT, or SIGTERM) since the last call.
bool take_interrupt_signal();
// The termination signal received (SIGTERM), or 0; it stays set until the program
// ends.
int termination_signal();

// While an object lives, the two signals break off a blocking read of the calling
// thread (the read fails with EINTR) instead of letting it go on; everywhere else a
// system call that a signal meets is restarted.
class InterruptibleRead {
public:
    InterruptibleRead();
    ~InterruptibleRead();
    InterruptibleRead(const InterruptibleRead&) = delete;
    InterruptibleRead& operator=(const InterruptibleRead&) = delete;

private:
    bool active_ = false;
};

}  // namespace platform
