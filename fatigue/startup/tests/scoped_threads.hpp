// fatigue/startup/tests/scoped_threads.hpp
//
// Sets the thread count of the program's runs (TARVIK_THREADS) for the lifetime of an
// object and puts back what was there before, for session tests that run the same
// job on one and on several threads.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace session_threads {

class ScopedThreads {
public:
    explicit ScopedThreads(const char* value) {
        if (const char* v = std::getenv("TARVIK_THREADS")) previous_ = v;
        setenv("TARVIK_THREADS", value, 1);
    }
    ~ScopedThreads() {
        if (previous_) setenv("TARVIK_THREADS", previous_->c_str(), 1);
        else unsetenv("TARVIK_THREADS");
    }
    ScopedThreads(const ScopedThreads&) = delete;
    ScopedThreads& operator=(const ScopedThreads&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace session_threads
