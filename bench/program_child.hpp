// bench/program_child.hpp
//
// The program itself run once in a child process, for the benchmarks that measure a
// whole command: in line mode in a folder, its standard input the file "input.txt"
// there and its output written to "output.txt", so that its peak memory is its own.
// After the program has ended, the child calls the caller's hook (which writes the
// figures the program kept to a file of the folder) before it exits.
#pragma once
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fatigue/startup/registration.hpp"
#include "platform/stop/program_stop.hpp"
#include "toolkit/core/entry.hpp"

namespace bench_support {

struct ChildRun {
    bool ok = false;         // the program ended with exit status 0
    double seconds = 0.0;    // wall time from the fork to the end of the child
    double peak_mb = 0.0;    // the child's peak resident memory
};

// Runs the program with the arguments (words[0] the program's name) in the folder.
inline ChildRun run_program_in_child(const std::filesystem::path& dir, std::vector<std::string> words,
                                     const std::function<void()>& after) {
    ChildRun r;
    std::fflush(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) return r;
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(3);
        const int in = ::open("input.txt", O_RDONLY), out = ::open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0) ::_exit(3);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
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
    if (::wait4(pid, &status, 0, &usage) != pid) return r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

}  // namespace bench_support
