// platform/tests/stop_signals_test.cpp
//
// The handlers of SIGINT and SIGTERM: the flags they set and how they are taken, a
// signal that another thread receives reaching the installing thread, a blocking
// read broken off while an InterruptibleRead lives, and a second signal before the
// first was taken having the default action, and the signals that the orderly end
// ignores.
#include <gtest/gtest.h>

#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

#include "platform/sys/stop_signals.hpp"

namespace {

class StopSignals : public ::testing::Test {
protected:
    void SetUp() override { platform::install_stop_signals(); }
    void TearDown() override { platform::restore_stop_signals(); }
};

TEST_F(StopSignals, AnInterruptIsTakenOnceAndATerminationStays) {
    EXPECT_FALSE(platform::take_interrupt_signal());
    EXPECT_EQ(platform::termination_signal(), 0);
    ASSERT_EQ(::raise(SIGINT), 0);
    EXPECT_EQ(platform::termination_signal(), 0);
    EXPECT_TRUE(platform::take_interrupt_signal());
    EXPECT_FALSE(platform::take_interrupt_signal());
    // Taken, the interrupt can come again without ending the process.
    ASSERT_EQ(::raise(SIGINT), 0);
    EXPECT_TRUE(platform::take_interrupt_signal());

    ASSERT_EQ(::raise(SIGTERM), 0);
    EXPECT_EQ(platform::termination_signal(), SIGTERM);
    EXPECT_TRUE(platform::take_interrupt_signal());   // a termination asks for the interrupt too
    EXPECT_EQ(platform::termination_signal(), SIGTERM);
}

TEST_F(StopSignals, ASignalOfAnotherThreadReachesTheInstallingOne) {
    std::thread worker([] { (void)::pthread_kill(::pthread_self(), SIGINT); });
    worker.join();
    // The forwarded signal is handled by this thread (at the latest at its next
    // system call).
    for (int k = 0; k < 100 && !platform::take_interrupt_signal(); ++k) {
        if (k == 99) FAIL() << "the interrupt did not arrive";
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST_F(StopSignals, AnInterruptibleReadIsBrokenOff) {
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    std::thread sender([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        (void)::kill(::getpid(), SIGTERM);
    });
    char c = 0;
    ssize_t got = 0;
    int error = 0;
    {
        const platform::InterruptibleRead interruptible;
        got = ::read(pipe_ends[0], &c, 1);
        error = errno;
    }
    sender.join();
    EXPECT_EQ(got, -1);
    EXPECT_EQ(error, EINTR);
    EXPECT_EQ(platform::termination_signal(), SIGTERM);
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
}

using StopSignalsDeathTest = StopSignals;

TEST_F(StopSignalsDeathTest, ASecondSignalBeforeTheFirstWasTakenEndsTheProcess) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int signal_number : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal_number);
        EXPECT_EXIT(
            {
                platform::install_stop_signals();
                (void)::raise(signal_number);
                (void)::raise(signal_number);
                std::_Exit(0);
            },
            ::testing::KilledBySignal(signal_number), "");
    }
}

// Signals that must not cut the program's orderly end short: any signal once the
// orderly end has begun, a second termination after the first was taken, and an
// interrupt after a termination. The child ends with status 0 when it survives them.
TEST_F(StopSignalsDeathTest, SignalsDuringTheOrderlyEndAreIgnored) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        const char* what;
        void (*signals)();
    } cases[] = {
        {"both signals after the orderly end began",
         [] {
             platform::begin_orderly_end();
             for (int k = 0; k < 2; ++k) {
                 (void)::raise(SIGTERM);
                 (void)::raise(SIGINT);
             }
         }},
        {"a second termination after the first was taken",
         [] {
             (void)::raise(SIGTERM);
             (void)platform::take_interrupt_signal();
             (void)::raise(SIGTERM);
         }},
        {"an interrupt after a termination not yet taken",
         [] {
             (void)::raise(SIGTERM);
             (void)::raise(SIGINT);
             (void)::raise(SIGINT);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                platform::install_stop_signals();
                c.signals();
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
