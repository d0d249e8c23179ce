// bench/whole_run_bench.cpp
//
// The whole fatigue run of the program on a generated model: 4-node shells with 36
// wave directions x 30 frequencies of single-degree-of-freedom transfer functions,
// "ZRV-NA" (197 cells) on every direction, an element run at "STRS-PNT" in closed
// form with and without saving the results, and a smaller case with rainflow
// counting; each on one thread and on all cores. Every run is the program itself,
// started in a child process of the benchmark (line mode on a command file that
// opens and transfers the ".BXN" file, assigns the wave data, selects all elements
// and runs the check), so that its peak memory is its own.
//
// Counters: the element loop's own time (loop_s) and the whole program's (total_s);
// the reader's rate over the interface file (read_MB_per_s: the file's megabytes per
// second of the reader's reading; every record of it is read once) and what the model
// database holds per check point after the run (model_KB_per_point);
// the longest rollback journal of the program's commit points (journal_MB, the run's
// own unless a command before it had a longer one), the records journalled in all and
// the size of the model file at the end (model_MB);
// check points per second and nanoseconds per check point and sea-state cell of the
// loop; the split of the loop's time (member set-up, reading the stresses, transfer
// functions, the checks of the positions with their moments and damage, storing the
// results; the worker parts summed over the threads); the speed-up of the all-core
// run over the one-thread run of the same case; the peak memory of the program; the
// reader's microseconds per stress record (read_us_per_record: the reader's own
// reading on a run with workers, the extraction of every record too on one thread),
// those of the bulk reads on the reader threads (bulk_us_per_record), the records the
// keyed read took (keyed_records), the reader's waits for its batches, and the
// pipeline's fill (until the window is first full) and drain (after the last element
// read).
//
// OneThreadSession runs the program itself (a process of its own, TARVIK_THREADS=1)
// on the run without saving: the most threads it had and the most running at once,
// and its processor time over its wall time.
//
// bench/interleaved_rounds.py runs the no-save case in rounds beside a numpy program
// of the same formulas.
//
// The default model has 10^3 elements; TARVIK_BENCH_ELEMENTS sets another count
// (10^4 is the size run by hand, an interface file of about 3 GB).
//
// The hot-spot run (HotspotRun) checks TARVIK_BENCH_HOTSPOTS hot spots (2,000 by
// default) on a plate of 1,024 shells with the level coordinates that the hot
// spots' extrapolation reads, each hot spot's three read-out points on two
// neighbouring shells of a row, on one thread and on all cores, without saving.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/program_child.hpp"
#include "bench/session_commands.hpp"
#include "fatigue/engine/element_loop.hpp"
#include "program_child.hpp"
#include "storage/kernel/commit_points.hpp"

namespace {

constexpr int kDirections = 36, kFrequencies = 30, kCells = 197;

int element_count() { return bench_support::count_from_environment("TARVIK_BENCH_ELEMENTS", 1000); }

// The rainflow case is a tenth of the size.
int rainflow_elements() { return std::max(element_count() / 10, 10); }

int all_cores() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

// The hot-spot model's folder is told apart by a negative element count.
std::filesystem::path folder(int elements) {
    auto p = std::filesystem::temp_directory_path() /
             (elements < 0 ? "tarvik_hotspot_run_" + std::to_string(-elements) : "tarvik_whole_run_" + std::to_string(elements));
    std::filesystem::create_directories(p);
    return p;
}

// The model's ".BXN" file, written on first use (elements < 0: the hot-spot model of
// -elements shells).
bool model_ready(int elements) {
    static std::map<int, bool> ready;
    if (auto it = ready.find(elements); it != ready.end()) return it->second;
    const auto bxn = folder(elements) / "model.BXN";
    const bool ok = std::filesystem::exists(bxn) ||
                    bench_support::write_plate_model(bxn, elements, kDirections, kFrequencies, elements < 0);
    return ready[elements] = ok;
}

constexpr int kHotspotElements = 1024;

int hotspot_count() { return bench_support::count_from_environment("TARVIK_BENCH_HOTSPOTS", 2000); }

std::string hotspot_commands() { return bench_support::hotspot_creations(kHotspotElements, hotspot_count()); }

std::string commands(bool run, bool save, bool rainflow, bool hotspots = false) {
    std::string c = "FILE OPEN BXN-DIRECT-ACCESS './' 'model'\nFILE TRANSFER 1 MODEL LOADS 'None'\n";
    if (hotspots) c += hotspot_commands();
    if (run) {
        c += bench_support::wave_data_assignments(kDirections);
        if (rainflow) c += "DEFINE FATIGUE-RAINFLOW-COUNTING On 0.5 12 1\n";
        if (hotspots) {
            c += std::string("RUN FATIGUE-CHECK R1 'bench' HOTSPOT-FATIGUE-CHECK ") + (save ? "YES" : "NO") + " ALL\n";
        } else {
            c += "SELECT ELEMENTS INCLUDE ALL\n";
            c += std::string("RUN FATIGUE-CHECK R1 'bench' ELEMENT-FATIGUE-CHECK ") + (save ? "YES" : "NO") + " ALL\n";
        }
    }
    return c + "FILE EXIT\n";
}

struct RunFigures {
    bool ok = false;
    double total = 0.0;            // wall seconds of the program
    double peak_mb = 0.0;          // peak resident memory of the program
    double journal_mb = 0.0;       // the longest rollback journal of the program's commit points
    double journal_entries = 0.0;  // records journalled in all
    double model_mb = 0.0;         // the model file at the end
    engine::ElementLoopTimes loop; // the element loop's times
};

// Runs the program once in the folder, in a child process, on the thread count
// (elements < 0: the hot-spot run on the hot-spot model).
RunFigures run_program(int elements, bool run, bool save, bool rainflow, int threads) {
    RunFigures f;
    const auto dir = folder(elements);
    for (const char* ext : {".MOD", ".JNL", ".MLG"}) std::filesystem::remove(dir / (std::string("BENCH") + ext));
    std::ofstream(dir / "input.txt") << commands(run, save, rainflow, elements < 0);
    const auto times_file = dir / "times.txt";
    std::filesystem::remove(times_file);
    const bench_support::ChildRun child = bench_support::run_program_child(
        dir, {"tarvik", "-L", "/NAME=BENCH", "/STATUS=NEW"},
        [] {
            const engine::ElementLoopTimes& t = engine::element_loop_times();
            const storage::JournalFigures j = storage::journal_figures();
            if (std::FILE* o = std::fopen("times.txt", "w")) {
                std::fprintf(o, "%.9g %.9g %.9g %.9g %.9g %.9g %.9g %lld %lld %d %lld %lld %.9g %.9g %.9g %.9g %.9g %.9g %lld %lld\n",
                             t.set_up, t.reading, t.transfer, t.checks, t.outputs, t.waiting, t.wall,
                             static_cast<long long>(t.elements), static_cast<long long>(t.points), t.threads,
                             static_cast<long long>(j.longest_bytes), static_cast<long long>(j.entries), t.extraction,
                             t.hotspot_wall, t.fill, t.drain, t.bulk_reading, t.reader_waiting,
                             static_cast<long long>(t.records), static_cast<long long>(t.keyed_records));
                std::fclose(o);
            }
        },
        [threads] { ::setenv("TARVIK_THREADS", std::to_string(threads).c_str(), 1); });
    f.total = child.seconds;
    f.peak_mb = child.peak_mb;
    f.ok = child.ok;
    std::error_code size_error;
    f.model_mb = static_cast<double>(std::filesystem::file_size(dir / "BENCH.MOD", size_error)) / (1024.0 * 1024.0);
    if (std::FILE* i = std::fopen(times_file.c_str(), "r")) {
        engine::ElementLoopTimes& t = f.loop;
        long long elements_done = 0, points = 0, journal = 0, entries = 0, records = 0, keyed = 0;
        if (std::fscanf(i, "%lf %lf %lf %lf %lf %lf %lf %lld %lld %d %lld %lld %lf %lf %lf %lf %lf %lf %lld %lld", &t.set_up,
                        &t.reading, &t.transfer, &t.checks, &t.outputs, &t.waiting, &t.wall, &elements_done, &points,
                        &t.threads, &journal, &entries, &t.extraction, &t.hotspot_wall, &t.fill, &t.drain,
                        &t.bulk_reading, &t.reader_waiting, &records, &keyed) != 20)
            f.ok = false;
        t.records = records;
        t.keyed_records = keyed;
        f.journal_mb = static_cast<double>(journal) / (1024.0 * 1024.0);
        f.journal_entries = static_cast<double>(entries);
        t.elements = elements_done;
        t.points = points;
        std::fclose(i);
    } else {
        f.ok = false;
    }
    return f;
}

// The loop time of the one-thread run of each case, for the speed-up.
std::map<std::string, double>& one_thread_loop() {
    static std::map<std::string, double> m;
    return m;
}

void WholeRun(benchmark::State& state) {
    const bool save = state.range(0) != 0;
    const bool rainflow = state.range(1) != 0;
    const int threads = state.range(2) == 0 ? 1 : all_cores();
    const int elements = rainflow ? rainflow_elements() : element_count();
    if (!model_ready(elements)) {
        state.SkipWithError("the model could not be generated");
        return;
    }
    RunFigures f;
    for (auto _ : state) {
        f = run_program(elements, true, save, rainflow, threads);
        if (!f.ok || f.loop.elements == 0) {
            state.SkipWithError("the program failed; see output.txt in the benchmark folder");
            return;
        }
        state.SetIterationTime(f.total);
    }
    const engine::ElementLoopTimes& t = f.loop;
    const double points = static_cast<double>(t.points);
    const std::string key = std::to_string(save) + std::to_string(rainflow);
    if (threads == 1) one_thread_loop()[key] = t.wall;
    state.counters["elements"] = static_cast<double>(t.elements);
    state.counters["threads"] = t.threads;
    state.counters["total_s"] = f.total;
    state.counters["loop_s"] = t.wall;
    state.counters["points_per_s"] = t.wall > 0.0 ? points / t.wall : 0.0;
    state.counters["ns_per_cell"] = points > 0.0 ? t.wall * 1e9 / (points * kCells * kDirections) : 0.0;
    state.counters["setup_s"] = t.set_up;
    state.counters["read_s"] = t.reading;
    state.counters["extract_s"] = t.extraction;
    state.counters["tf_s"] = t.transfer;
    state.counters["checks_s"] = t.checks;
    state.counters["store_s"] = t.outputs;
    state.counters["peak_MB"] = f.peak_mb;
    state.counters["journal_MB"] = f.journal_mb;
    state.counters["journal_records"] = f.journal_entries;
    state.counters["model_MB"] = f.model_mb;
    // What the model holds per check point, and the reader's rate over the interface file.
    if (points > 0.0) state.counters["model_KB_per_point"] = f.model_mb * 1024.0 / points;
    std::error_code size_error;
    const double file_mb =
        static_cast<double>(std::filesystem::file_size(folder(elements) / "model.BXN", size_error)) / 1e6;
    if (t.reading > 0.0 && !size_error) state.counters["read_MB_per_s"] = file_mb / t.reading;
    // The reader: its microseconds per stress record (on a run with workers the
    // reader's own reading; on one thread the extraction of every record as well), the
    // bulk reads' (on the reader threads) and the records the keyed read took; the
    // pipeline's fill and drain.
    if (t.records > 0) {
        state.counters["read_us_per_record"] = t.reading * 1e6 / static_cast<double>(t.records);
        state.counters["bulk_us_per_record"] = t.bulk_reading * 1e6 / static_cast<double>(t.records);
    }
    state.counters["keyed_records"] = static_cast<double>(t.keyed_records);
    state.counters["reader_wait_s"] = t.reader_waiting;
    state.counters["fill_s"] = t.fill;
    state.counters["drain_s"] = t.drain;
    if (const auto it = one_thread_loop().find(key); it != one_thread_loop().end() && t.wall > 0.0)
        state.counters["speedup"] = it->second / t.wall;
}
// The hot-spot run: its whole time and the hot-spot loop's own (loop_s, from the
// first hot spot read to the last committed; the creation of the 2,000 hot spots
// before it takes most of the program's time and is left out of the speed-up).
void HotspotRun(benchmark::State& state) {
    const int threads = state.range(0) == 0 ? 1 : all_cores();
    if (!model_ready(-kHotspotElements)) {
        state.SkipWithError("the model could not be generated");
        return;
    }
    RunFigures f;
    for (auto _ : state) {
        f = run_program(-kHotspotElements, true, false, false, threads);
        if (!f.ok || f.loop.hotspot_wall <= 0.0) {
            state.SkipWithError("the program failed; see output.txt in the benchmark folder");
            return;
        }
        state.SetIterationTime(f.total);
    }
    static double one_thread = 0.0;
    const double loop_s = f.loop.hotspot_wall;
    if (threads == 1) one_thread = loop_s;
    state.counters["hotspots"] = hotspot_count();
    state.counters["threads"] = threads;
    state.counters["total_s"] = f.total;
    state.counters["loop_s"] = loop_s;
    state.counters["peak_MB"] = f.peak_mb;
    if (one_thread > 0.0) state.counters["speedup"] = one_thread / loop_s;
}
BENCHMARK(HotspotRun)->Arg(0)->Arg(1)->ArgName("all_cores")->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

#ifdef TARVIK_PROGRAM
// The threads of process pid that the system lists, and how many of them are running.
void count_tasks(pid_t pid, int& tasks, int& running) {
    tasks = running = 0;
    std::error_code ec;
    for (const auto& t : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
        ++tasks;
        std::ifstream stat(t.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'R') ++running;
    }
}

// A one-thread session (TARVIK_THREADS=1) of the whole run without saving, the program
// itself started as a process of its own: the most threads it had and the most that
// ran at once (looked at every 5 ms), and its processor time over its wall time.
void OneThreadSession(benchmark::State& state) {
    const int elements = element_count();
    if (!model_ready(elements)) {
        state.SkipWithError("the model could not be generated");
        return;
    }
    const auto dir = folder(elements);
    int most_tasks = 0, most_running = 0;
    double wall = 0.0, cpu = 0.0;
    for (auto _ : state) {
        for (const char* ext : {".MOD", ".JNL", ".MLG"}) std::filesystem::remove(dir / (std::string("BENCH") + ext));
        std::ofstream(dir / "input.txt") << commands(true, false, false);
        std::fflush(nullptr);
        const auto t0 = std::chrono::steady_clock::now();
        const pid_t pid = ::fork();
        if (pid == 0) {
            bench_support::enter_child_folder(dir);
            ::setenv("TARVIK_THREADS", "1", 1);
            ::execl(TARVIK_PROGRAM, "tarvik", "-L", "/NAME=BENCH", "/STATUS=NEW", static_cast<char*>(nullptr));
            ::_exit(3);
        }
        int status = 0;
        rusage usage{};
        for (;;) {
            const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
            if (done == pid) break;
            if (done < 0) {
                state.SkipWithError("the program could not be waited for");
                return;
            }
            int tasks = 0, running = 0;
            count_tasks(pid, tasks, running);
            most_tasks = std::max(most_tasks, tasks);
            most_running = std::max(most_running, running);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed; see output.txt in the benchmark folder");
            return;
        }
        cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              1e-6 * static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
        state.SetIterationTime(wall);
    }
    state.counters["threads_most"] = most_tasks;
    state.counters["running_most"] = most_running;
    state.counters["wall_s"] = wall;
    state.counters["cpu_s"] = cpu;
    state.counters["cpu_over_wall"] = wall > 0.0 ? cpu / wall : 0.0;
}
BENCHMARK(OneThreadSession)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
#endif

// Arguments: save, rainflow, all cores.
BENCHMARK(WholeRun)
    ->Args({0, 0, 0})
    ->Args({0, 0, 1})
    ->Args({1, 0, 0})
    ->Args({1, 0, 1})
    ->Args({0, 1, 0})
    ->Args({0, 1, 1})
    ->ArgNames({"save", "rainflow", "all_cores"})
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
