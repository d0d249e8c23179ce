// bench/program_child.hpp
//
// The part of a benchmark that runs the program itself in a child process: in the
// child, the program in line mode in the folder, its input the command file
// input.txt and its output (screen and errors) output.txt.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fatigue/startup/registration.hpp"
#include "platform/stop/program_stop.hpp"
#include "toolkit/core/entry.hpp"

namespace bench_support {

// Runs the program with the words as its arguments (the first the program's name)
// in dir; its exit code, 3 when the folder or the files cannot be opened. For the
// child process only: it changes the folder and the standard streams.
inline int run_program_in_child(const std::filesystem::path& dir, std::vector<std::string> words) {
    if (::chdir(dir.c_str()) != 0) return 3;
    const int in = ::open("input.txt", O_RDONLY), out = ::open("output.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) return 3;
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
    return rc;
}

}  // namespace bench_support
