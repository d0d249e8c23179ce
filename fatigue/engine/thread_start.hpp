// fatigue/engine/thread_start.hpp
//
// The start of the threads of a run's pools: the element loop's workers, the ordered
// loop's workers, the stress records' readers and the time-history bulk readers. A
// thread that the system cannot start (its limit of threads or of memory) throws
// std::system_error from start_thread; each pool then goes on with the threads that
// did start, and with none on the calling thread, so that a run gives the same
// results on however many threads it got. Tests make chosen starts fail through
// ThreadStartFailures.
#pragma once
#include <cstdint>
#include <thread>
#include <utility>

namespace engine {

// Throws std::system_error when a test has made this start fail.
void check_thread_start();

// Starts a thread running body (with its stop token when it takes one).
template <class Body>
std::jthread start_thread(Body&& body) {
    check_thread_start();
    return std::jthread(std::forward<Body>(body));
}

// For tests: while the object lives, the thread starts after the first `allowed` ones
// (counted from its making) fail as a start the system refuses fails.
class ThreadStartFailures {
public:
    explicit ThreadStartFailures(std::int32_t allowed);
    ~ThreadStartFailures();
    ThreadStartFailures(const ThreadStartFailures&) = delete;
    ThreadStartFailures& operator=(const ThreadStartFailures&) = delete;
    // The starts refused so far.
    std::int32_t refused() const;
};

}  // namespace engine
