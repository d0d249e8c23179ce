// bench/print_window_bench.cpp
//
// The element results print of a large run in the window interface's print window
// against the same print in line mode. The model is a generated plate of 130 x 130
// four-node shells (16,900 elements; TARVIK_BENCH_SHELLS sets another count) in two
// wave directions of three frequencies, with a saved run BIG of every element, made
// once by the program in line mode. Each case is the program itself, started as a
// process of its own on a copy of that model with a command file:
//   PRINT FATIGUE-CHECK-RESULTS BIG ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :
// in line mode to standard output (LineModeScreen), in line mode to a print file
// (LineModeFile), and in the window interface to the print window (PrintWindow, on
// Qt's offscreen platform, which draws as a screen does but shows nothing). The time
// of a case is the program's time with the print less its time with the same command
// file without the print (both measured in each iteration), so that the start and
// the opening of the model are not counted.
//
// Counters: print_s (the print's own wall seconds), cpu_s (its processor seconds),
// lines (of the print, as line mode writes them to standard output), and the machine's
// load average (load_before, load_after) on both sides of the case; PrintWindow also
// reports window_over_screen and window_over_file, its time over the line-mode ones
// measured just before (the goal is at most 3).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/program_child.hpp"
#include "bench/session_commands.hpp"

extern char** environ;

namespace {

constexpr int kDirections = 2, kFrequencies = 3;
constexpr char kPrint[] = "PRINT FATIGUE-CHECK-RESULTS BIG ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :\n";

int shells() { return bench_support::count_from_environment("TARVIK_BENCH_SHELLS", 16900); }

std::filesystem::path folder() {
    auto p = std::filesystem::temp_directory_path() / ("tarvik_print_window_" + std::to_string(shells()));
    std::filesystem::create_directories(p);
    return p;
}

struct Run {
    bool ok = false;
    double seconds = 0.0;      // wall
    double cpu_seconds = 0.0;  // user and system
};

// The program on the command file in the folder, its output into output.txt; with
// `window` in the window interface on Qt's offscreen platform.
Run run_program(const std::filesystem::path& dir, const std::string& commands, bool window, bool new_model = false) {
    Run r;
    std::ofstream(dir / "run.cmd") << commands;
    std::vector<std::string> words{TARVIK_PROGRAM};
    if (!window) words.emplace_back("-L");
    else words.emplace_back("/INTERFACE=WINDOWS");
    for (const char* w : {"/PREFIX=./", "/NAME=BIG", "/COMMAND-FILE=run.cmd"}) words.emplace_back(w);
    words.emplace_back(new_model ? "/STATUS=New" : "/STATUS=Old");
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string_view(*e).rfind("QT_QPA_PLATFORM=", 0) != 0) env_text.emplace_back(*e);
    if (window) env_text.emplace_back("QT_QPA_PLATFORM=offscreen");
    std::vector<char*> envp;
    for (auto& e : env_text) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string in = (dir / "input.txt").string(), out = (dir / "output.txt").string();
    std::ofstream(in).close();
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    std::filesystem::current_path(here);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return r;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) return r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                    static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

// The model with its saved run, made once: BIG.MOD kept as BIG.MOD.keep, copied back
// before every session.
bool model_ready() {
    static const bool ready = [] {
        const auto dir = folder();
        if (std::filesystem::exists(dir / "BIG.MOD.keep")) return true;
        if (!bench_support::write_plate_model(dir / "plate.BXN", shells(), kDirections, kFrequencies, false))
            return false;
        const std::string make =
            "FILE OPEN BXN-DIRECT-ACCESS './' 'plate'\nFILE TRANSFER 1 MODEL LOADS 'None'\n"
            "ASSIGN WAVE-DIRECTION-PROBABILITY 0 0.5\nASSIGN WAVE-DIRECTION-PROBABILITY 180 0.5\n"
            "ASSIGN WAVE-STATISTICS 0 ZRV-NA\nASSIGN WAVE-STATISTICS 180 ZRV-NA\nSELECT ELEMENTS INCLUDE ALL\n"
            "RUN FATIGUE-CHECK BIG 'big' ELEMENT-FATIGUE-CHECK YES ALL\nFILE EXIT\n";
        if (!run_program(dir, make, false, true).ok) return false;
        std::error_code ec;
        std::filesystem::copy_file(dir / "BIG.MOD", dir / "BIG.MOD.keep", ec);
        return !ec;
    }();
    return ready;
}

double load_average() {
    double load[1] = {0.0};
    return getloadavg(load, 1) == 1 ? load[0] : -1.0;
}

// The print's own time of the case, the last measured per case.
std::map<std::string, double>& print_seconds() {
    static std::map<std::string, double> m;
    return m;
}

void PrintCase(benchmark::State& state, const std::string& name, const std::string& before, bool window) {
    if (!model_ready()) {
        state.SkipWithError("the model could not be made");
        return;
    }
    const auto dir = folder();
    const double load_before = load_average();
    double print_s = 0.0, cpu_s = 0.0;
    for (auto _ : state) {
        std::error_code ec;
        std::filesystem::copy_file(dir / "BIG.MOD.keep", dir / "BIG.MOD", std::filesystem::copy_options::overwrite_existing, ec);
        const Run without = run_program(dir, before + "FILE EXIT\n", window);
        std::filesystem::copy_file(dir / "BIG.MOD.keep", dir / "BIG.MOD", std::filesystem::copy_options::overwrite_existing, ec);
        const Run with = run_program(dir, before + kPrint + "FILE EXIT\n", window);
        if (!without.ok || !with.ok || ec) {
            state.SkipWithError("the program failed; see output.txt in the benchmark folder");
            return;
        }
        print_s = with.seconds - without.seconds;
        cpu_s = with.cpu_seconds - without.cpu_seconds;
        state.SetIterationTime(print_s);
    }
    print_seconds()[name] = print_s;
    state.counters["print_s"] = print_s;
    state.counters["cpu_s"] = cpu_s;
    state.counters["load_before"] = load_before;
    state.counters["load_after"] = load_average();
    if (window) {
        if (const double screen = print_seconds()["screen"]; screen > 0) state.counters["window_over_screen"] = print_s / screen;
        if (const double file = print_seconds()["file"]; file > 0) state.counters["window_over_file"] = print_s / file;
    }
}

void LineModeScreen(benchmark::State& state) {
    PrintCase(state, "screen", "", false);
    std::ifstream out(folder() / "output.txt");
    std::string line;
    std::int64_t lines = 0;
    while (std::getline(out, line)) ++lines;
    state.counters["lines"] = static_cast<double>(lines);
}
void LineModeFile(benchmark::State& state) { PrintCase(state, "file", "SET PRINT FILE 60 24 './' 'BIG' LANDSCAPE\n", false); }
void PrintWindow(benchmark::State& state) { PrintCase(state, "window", "", true); }

BENCHMARK(LineModeScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LineModeFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PrintWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
