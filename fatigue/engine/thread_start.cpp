// fatigue/engine/thread_start.cpp
//
// The check of a thread start, and the failures a test asks for.
#include "fatigue/engine/thread_start.hpp"

#include <atomic>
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

}  // namespace engine
