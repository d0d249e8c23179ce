// bench/program_child.hpp
//
// The program run by a benchmark in a child process, so that its peak memory is its
// own: in the folder, in line mode with the arguments given (the program's name
// first), standard input from the folder's input.txt and standard output and error
// into its output.txt. `before` runs in the child before the program (to set its
// environment); after the program ends, `after` runs in the child (to write the
// figures that the program's modules kept into a file of the folder) before the
// child exits with the program's status.
#pragma once
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fatigue/startup/registration.hpp"
#include "platform/stop/program_stop.hpp"
#include "toolkit/core/entry.hpp"

namespace bench_support {

// The positive count that the environment variable name gives, else fallback.
inline int count_from_environment(const char* name, int fallback) {
    const char* e = std::getenv(name);
    const int n = e ? std::atoi(e) : fallback;
    return n > 0 ? n : fallback;
}

struct ChildRun {
    bool ok = false;         // the child ran and ended with status 0
    double seconds = 0.0;    // wall seconds of the child
    double peak_mb = 0.0;    // its peak resident memory
    double cpu_seconds = 0.0;  // its processor time, user and system
};

// In a child process: the folder becomes the current one, standard input comes from
// its input.txt and standard output and error go to its output.txt (the child exits
// with status 3 where it cannot).
inline void enter_child_folder(const std::filesystem::path& dir) {
    if (::chdir(dir.c_str()) != 0) ::_exit(3);
    const int in = ::open("input.txt", O_RDONLY), out = ::open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) ::_exit(3);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
}

inline ChildRun run_program_child(const std::filesystem::path& dir, std::vector<std::string> words,
                                  const std::function<void()>& after = {}, const std::function<void()>& before = {}) {
    ChildRun f;
    std::fflush(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) return f;
    if (pid == 0) {
        enter_child_folder(dir);
        if (before) before();
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        int rc = 0;
        try {
            rc = toolkit::run_program(static_cast<int>(words.size()), argv.data(), &TVREGI);
        } catch (const platform::ProgramStop& stop) {
            rc = stop.exit_code();
        } catch (...) {
            rc = 2;
        }
        if (after) after();
        std::fflush(nullptr);
        ::_exit(rc);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) return f;
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    f.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    f.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    f.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return f;
}

}  // namespace bench_support
