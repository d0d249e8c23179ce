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

// The threads (at most `wanted`) of a run's element or hot-spot loop whose products of
// matrices can have their memory; 0 when not even a one-thread run can. OpenBLAS, when
// it is the linear-algebra library, takes a buffer for every thread that multiplies
// matrices at the same time, once, and waits without end on a buffer that the system
// will not give: the buffers of the loop's threads (and of its committer, which checks
// an element again now and then) are taken here, each only after the memory of one
// was had and given back, before any thread of the loop starts.
std::int32_t threads_with_product_memory(std::int32_t wanted);
// The bytes of OpenBLAS's buffer of a thread (its BUFFER_SIZE, 32 << 22, and a page),
// 0 when another library is the linear-algebra library.
std::int64_t product_buffer_bytes();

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
