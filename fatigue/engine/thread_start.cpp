// fatigue/engine/thread_start.cpp
//
// The check of a thread start, and the failures a test asks for.
#include "fatigue/engine/thread_start.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <vector>

#include <dlfcn.h>
#include <system_error>

namespace engine {
namespace {

// The starts still allowed while failures are asked for (-1: every start is allowed),
// and the starts refused.
std::atomic<std::int32_t> g_allowed{-1};
std::atomic<std::int32_t> g_refused{0};

}  // namespace

void check_thread_start() {
    std::int32_t allowed = g_allowed.load();
    while (allowed > 0 && !g_allowed.compare_exchange_weak(allowed, allowed - 1)) {
    }
    if (allowed == 0) {
        ++g_refused;
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "thread start refused");
    }
}

ThreadStartFailures::ThreadStartFailures(std::int32_t allowed) {
    g_refused = 0;
    g_allowed = allowed < 0 ? 0 : allowed;
}

ThreadStartFailures::~ThreadStartFailures() { g_allowed = -1; }

std::int32_t ThreadStartFailures::refused() const { return g_refused.load(); }

namespace {

// The buffer calls of OpenBLAS (exported by its library): a buffer taken, and given
// back to its table of buffers, where it stays for the next call.
using BufferTake = void* (*)(int);
using BufferGive = void (*)(void*);

struct BufferCalls {
    BufferTake take = nullptr;
    BufferGive give = nullptr;
};

BufferCalls buffer_calls() {
    BufferCalls c;
    c.take = reinterpret_cast<BufferTake>(dlsym(RTLD_DEFAULT, "blas_memory_alloc"));
    c.give = reinterpret_cast<BufferGive>(dlsym(RTLD_DEFAULT, "blas_memory_free"));
    if (!c.take || !c.give) c = BufferCalls{};
    return c;
}

}  // namespace

std::int64_t product_buffer_bytes() { return buffer_calls().take ? (std::int64_t{32} << 22) + 4096 : 0; }

std::int32_t threads_with_product_memory(std::int32_t wanted) {
    wanted = std::max(wanted, 1);
    const BufferCalls calls = buffer_calls();
    if (!calls.take) return wanted;
    const auto bytes = static_cast<std::size_t>(product_buffer_bytes());
    // The threads that multiply at the same time: the workers and the committer, or the
    // calling thread alone.
    const std::int32_t needed = wanted > 1 ? wanted + 1 : 1;
    std::vector<void*> held;
    held.reserve(static_cast<std::size_t>(needed));
    for (std::int32_t k = 0; k < needed; ++k) {
        // A buffer that the table holds is given again without a new one; a new one is
        // only asked for once the system has given that much memory and had it back.
        void* probe = std::malloc(bytes + 4096);
        if (!probe) break;
        std::free(probe);
        held.push_back(calls.take(0));
    }
    for (void* b : held) calls.give(b);
    const auto got = static_cast<std::int32_t>(held.size());
    if (got >= needed) return wanted;
    return got >= 3 ? got - 1 : (got >= 1 ? 1 : 0);
}

}  // namespace engine
