// platform/sys/stop_signals.cpp
//
// The handlers of SIGINT and SIGTERM and the flags they set.
#include "platform/sys/stop_signals.hpp"

#include <atomic>
#include <cerrno>
#include <csignal>

#include <sys/syscall.h>
#include <unistd.h>

namespace platform {
namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the signal flags must be lock-free");

std::atomic<int> g_interrupt{0};    // an interrupt waits to be taken
std::atomic<int> g_terminate{0};    // the termination signal received, 0 none
std::atomic<int> g_ending{0};       // the orderly end of the program has begun
std::atomic<int> g_installed{0};    // the handlers are installed
std::atomic<long> g_process{0};     // the process and the thread that installed them
std::atomic<long> g_thread{0};
struct sigaction g_previous[2];     // the dispositions the install replaced (SIGINT, SIGTERM)

long this_thread() { return static_cast<long>(::syscall(SYS_gettid)); }

void on_signal(int signal_number) {
    const int saved = errno;
    const long process = g_process.load(), thread = g_thread.load();
    if (this_thread() != thread) {
        // Another thread of the process took it: the installing thread is told, so
        // that its blocking read is broken off and its flags are set there alone.
        (void)::syscall(SYS_tgkill, process, thread, signal_number);
        errno = saved;
        return;
    }
    // Once the program ends in order, nothing more is asked of it: a signal then
    // would only cut the closing of the model, the journal and the print file short.
    // So is a signal after a termination that the program has taken (its interrupt
    // polled), and an interrupt after any termination: the end asked for is coming.
    if (g_ending.load() != 0 || (g_terminate.load() != 0 && (signal_number == SIGINT || g_interrupt.load() == 0))) {
        errno = saved;
        return;
    }
    std::atomic<int>& flag = signal_number == SIGTERM ? g_terminate : g_interrupt;
    if (flag.load() != 0) {
        // The first one was not taken yet: this one has the default action.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        (void)::sigaction(signal_number, &fallback, nullptr);
        (void)::raise(signal_number);
        errno = saved;
        return;
    }
    flag.store(signal_number == SIGTERM ? signal_number : 1);
    g_interrupt.store(1);
    errno = saved;
}

// Sets the handler of both signals, restarting interrupted system calls or not.
void set_handlers(bool restart) {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    action.sa_flags = restart ? SA_RESTART : 0;
    for (int signal_number : {SIGINT, SIGTERM}) (void)::sigaction(signal_number, &action, nullptr);
}

}  // namespace

void install_stop_signals() {
    g_interrupt.store(0);
    g_terminate.store(0);
    g_ending.store(0);
    g_process.store(static_cast<long>(::getpid()));
    g_thread.store(this_thread());
    if (g_installed.load() == 0) {
        (void)::sigaction(SIGINT, nullptr, &g_previous[0]);
        (void)::sigaction(SIGTERM, nullptr, &g_previous[1]);
    }
    set_handlers(true);
    g_installed.store(1);
}

void restore_stop_signals() {
    if (g_installed.exchange(0) != 0) {
        (void)::sigaction(SIGINT, &g_previous[0], nullptr);
        (void)::sigaction(SIGTERM, &g_previous[1], nullptr);
    }
    g_interrupt.store(0);
    g_terminate.store(0);
    g_ending.store(0);
}

void begin_orderly_end() { g_ending.store(1); }

bool take_interrupt_signal() { return g_interrupt.exchange(0) != 0; }

int termination_signal() { return g_terminate.load(); }

InterruptibleRead::InterruptibleRead() {
    if (g_installed.load() == 0 || this_thread() != g_thread.load()) return;
    set_handlers(false);
    active_ = true;
}

InterruptibleRead::~InterruptibleRead() {
    if (active_ && g_installed.load() != 0) set_handlers(true);
}

}  // namespace platform
