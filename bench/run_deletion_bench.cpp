// bench/run_deletion_bench.cpp
//
// What the removal of a run's results costs as the model and the run grow. Every step
// is a session of the program itself (a child process, line mode on a command file) on
// generated plates of four-node shells with wave directions of 30 frequencies (the
// scatter diagram "ZRV-NA" on every direction), as model_scale_bench makes them; a
// step's times are its session's less those of the bare session (the same model opened
// and closed) just before it:
//
//   UnsavedDeletion  DELETE RUN of an unsaved run of every shell (R1) beside saved
//                    runs of none, a tenth and all of the model, at two sizes (10^4 and
//                    3 x 10^4 shells by default, TARVIK_BENCH_DELETION_SIZES), in 2
//                    directions (394 sea states: a directory holds the results of some
//                    60,000 shells, so all of the larger model can be saved); the saved
//                    runs are of at most 10,000 shells each. R1 is run again after each.
//   SavedRun,        on a plate of the first size in 12 directions (2,364 sea states, as
//   SavedDeletion    a user's): the runs that save 1,000 and 3,000 shells
//                    (TARVIK_BENCH_DELETION_SAVED), and DELETE RUN of each, with the
//                    ratio of the deletion's time to its run's.
//   StoppedRun       a run sent SIGINT once its progress reaches half: the seconds from
//                    the signal to the end of the program (the run fails and leaves
//                    nothing), for the unsaved run of every shell at both model sizes and
//                    the saved runs of 3,000 and of every shell of the 12-direction plate;
//                    beside it the seconds of the run before the signal.
//   RoomReused       on the 12-direction plate: DELETE RUN of the saved run of every
//                    shell, then the same run again; whether it saves, and the model
//                    file's size before the deletion and after the run.
//   HotspotCreation  CREATE FATIGUE-CHECK-POINTS HOTSPOT-CHECK one by one, 3,000 and
//                    9,000 hot spots (TARVIK_BENCH_DELETION_HOTSPOTS) on the two-level
//                    plate of the first size (12 directions of 5 frequencies), less the
//                    session that only opens the model.
//
// The figures of each step: wall and processor seconds (user and system, of the
// program's process) less the bare session's; the syncs, page writes and records
// journalled of the step's session itself and of its bare session (the opening and
// closing of a model make syncs of their own), the longest journal and the peak memory
// of the step's session (from the program's kernel: storage::fault_counts and
// storage::journal_figures); and between the two sizes of a step the growth exponent
// log(t2 / t1) / log(n2 / n1) of its wall and processor time. The machine's load
// (1-minute average) is printed with each table.
//
// The models go to TARVIK_BENCH_DELETION_FOLDER (else the system's temporary folder),
// one folder a plate, and are made again by each run of the benchmark and removed
// after: the largest takes some 9 GB. TARVIK_THREADS sets the threads of the runs (6 by
// default). TARVIK_BENCH_DELETION_STEPS names the tables to make (UnsavedDeletion,
// SavedDeletion, StoppedRun, RoomReused, HotspotCreation; all by default).
#include <benchmark/benchmark.h>

#include <signal.h>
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
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/program_child.hpp"
#include "bench/session_commands.hpp"
#include "storage/kernel/commit_points.hpp"
#include "storage/kernel/fault_injection.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kFrequencies = 30;
constexpr int kFewDirections = 2, kUsersDirections = 12;
constexpr int kLargestSavedRun = 10000;

std::vector<int> pair_from_environment(const char* name, std::vector<int> fallback) {
    if (const char* e = std::getenv(name)) {
        int a = 0, b = 0;
        if (std::sscanf(e, "%d,%d", &a, &b) == 2 && a > 0 && b > a) return {a, b};
    }
    return fallback;
}
std::vector<int> sizes() { return pair_from_environment("TARVIK_BENCH_DELETION_SIZES", {10000, 29929}); }
std::vector<int> saved_sizes() { return pair_from_environment("TARVIK_BENCH_DELETION_SAVED", {1000, 3000}); }

bool step_wanted(const std::string& name) {
    const char* e = std::getenv("TARVIK_BENCH_DELETION_STEPS");
    if (e == nullptr || *e == '\0') return true;
    return ("," + std::string(e) + ",").find("," + name + ",") != std::string::npos;
}

fs::path root() {
    const char* e = std::getenv("TARVIK_BENCH_DELETION_FOLDER");
    return e && *e ? fs::path(e) : fs::temp_directory_path();
}

fs::path folder(const std::string& name) {
    const fs::path p = root() / ("tarvik_run_deletion_" + name);
    fs::create_directories(p);
    return p;
}

double load_average() {
    double l = 0.0;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &l) != 1) l = 0.0;
        std::fclose(f);
    }
    return l;
}

// What one session of the program came to.
struct Figures {
    bool ok = false;
    double wall = 0.0, cpu = 0.0, peak_mb = 0.0;
    double syncs = 0.0, page_writes = 0.0, entries = 0.0, journal_mb = 0.0;
    double bare_syncs = 0.0, bare_page_writes = 0.0, bare_entries = 0.0;  // of the bare session
    // The times less the bare session's; the counts the session's own, the bare
    // session's beside them.
    Figures operator-(const Figures& b) const {
        Figures d = *this;
        d.wall -= b.wall;
        d.cpu -= b.cpu;
        d.bare_syncs = b.syncs;
        d.bare_page_writes = b.page_writes;
        d.bare_entries = b.entries;
        d.ok = ok && b.ok;
        return d;
    }
};

std::vector<std::string> program_words(const fs::path& dir, bool fresh) {
    return {"tarvik", "-L", "/PREFIX=" + dir.string() + "/", "/NAME=bench", fresh ? "/STATUS=New" : "/STATUS=Old"};
}

void set_threads() {
    const int threads = bench_support::count_from_environment("TARVIK_THREADS", 6);
    ::setenv("TARVIK_THREADS", std::to_string(threads).c_str(), 1);
}

// In the child, after the program: the kernel's figures into figures.txt.
void write_kernel_figures() {
    const storage::FaultCounts c = storage::fault_counts();
    const storage::JournalFigures j = storage::journal_figures();
    if (std::FILE* o = std::fopen("figures.txt", "w")) {
        std::fprintf(o, "%lld %lld %lld %lld\n", static_cast<long long>(c.syncs), static_cast<long long>(c.page_writes),
                     static_cast<long long>(j.entries), static_cast<long long>(j.longest_bytes));
        std::fclose(o);
    }
}

void read_kernel_figures(const fs::path& dir, Figures& f) {
    long long sy = 0, pw = 0, en = 0, lo = 0;
    std::FILE* i = std::fopen((dir / "figures.txt").c_str(), "r");
    if (!i || std::fscanf(i, "%lld %lld %lld %lld", &sy, &pw, &en, &lo) != 4) f.ok = false;
    if (i) std::fclose(i);
    f.syncs = static_cast<double>(sy);
    f.page_writes = static_cast<double>(pw);
    f.entries = static_cast<double>(en);
    f.journal_mb = static_cast<double>(lo) / (1024.0 * 1024.0);
}

// One session on the commands (FILE EXIT added); its screen output is kept as
// output-<log>.txt.
Figures session(const fs::path& dir, const std::string& commands, bool fresh, const std::string& log) {
    std::ofstream(dir / "input.txt", std::ios::trunc) << commands << "FILE EXIT\n";
    fs::remove(dir / "figures.txt");
    const auto r = bench_support::run_program_child(dir, program_words(dir, fresh), write_kernel_figures, set_threads);
    fs::copy_file(dir / "output.txt", dir / ("output-" + log + ".txt"), fs::copy_options::overwrite_existing);
    Figures f;
    f.ok = r.ok;
    f.wall = r.seconds;
    f.cpu = r.cpu_seconds;
    f.peak_mb = r.peak_mb;
    read_kernel_figures(dir, f);
    return f;
}

// The session of the commands less the bare session before it.
Figures step(const fs::path& dir, const std::string& commands, const std::string& log) {
    const Figures bare = session(dir, "", false, log + "-bare");
    return session(dir, commands, false, log) - bare;
}

// A session whose run is sent SIGINT once the progress of its run reaches the moment
// (per cent): the seconds from the signal to the end of the program, and from the
// start of the run's check to the signal.
struct Stopped {
    bool ok = false;        // the run was stopped and the program ended with status 1
    double after_signal = 0.0, before_signal = 0.0, peak_mb = 0.0;
};

Stopped stopped_session(const fs::path& dir, const std::string& commands, int moment, const std::string& log) {
    Stopped s;
    std::ofstream(dir / "input.txt", std::ios::trunc) << commands << "FILE EXIT\n";
    std::ofstream(dir / "commands.cmd", std::ios::trunc) << commands << "FILE EXIT\n";
    std::vector<std::string> words = program_words(dir, false);
    words.push_back("/COMMAND-FILE=commands.cmd");
    // The output of the session before is not this one's progress.
    fs::remove(dir / "output.txt");
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return s;
    if (pid == 0) {
        bench_support::enter_child_folder(dir);
        // Each line reaches the file as it is written, so that the progress is seen
        // when it is made.
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        set_threads();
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
        std::fflush(nullptr);
        ::_exit(rc);
    }
    using clock = std::chrono::steady_clock;
    const std::regex progress(R"(\(\s*(\d+)%\))");
    const std::string first_line = "Performing fatigue check";
    clock::time_point started{}, signalled{};
    bool began = false, sent = false;
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t w = ::wait4(pid, &status, WNOHANG, &usage);
        if (w == pid) break;
        if (!sent) {
            std::ifstream in(dir / "output.txt");
            std::stringstream text;
            text << in.rdbuf();
            const std::string out = text.str();
            if (!began && out.find(first_line) != std::string::npos) {
                began = true;
                started = clock::now();
            }
            for (auto it = std::sregex_iterator(out.begin(), out.end(), progress); it != std::sregex_iterator(); ++it)
                if (std::stoi((*it)[1]) >= moment) {
                    ::kill(pid, SIGINT);
                    signalled = clock::now();
                    sent = true;
                    break;
                }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(sent ? 2 : 20));
    }
    const auto ended = clock::now();
    fs::copy_file(dir / "output.txt", dir / ("output-" + log + ".txt"), fs::copy_options::overwrite_existing);
    s.ok = sent && began && WIFEXITED(status) && WEXITSTATUS(status) == 1;
    s.after_signal = std::chrono::duration<double>(ended - signalled).count();
    s.before_signal = std::chrono::duration<double>(signalled - started).count();
    s.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return s;
}

const char* kOpen = "FILE OPEN BXN-DIRECT-ACCESS './' 'model'\n";

std::string wave_data(int directions) {
    std::string c;
    for (int d = 0; d < directions; ++d) {
        char line[160];
        std::snprintf(line, sizeof line, "ASSIGN WAVE-DIRECTION-PROBABILITY %.1f %.6f\nASSIGN WAVE-STATISTICS %.1f ZRV-NA\n",
                      360.0 * d / directions, 1.0 / directions, 360.0 * d / directions);
        c += line;
    }
    return c;
}

// The commands of a run of the elements first .. first + count - 1 (numbered from 5001).
std::string run_of(const std::string& name, int first, int count, bool saved) {
    return "SELECT ELEMENTS EXCLUDE ALL\nSELECT ELEMENTS INCLUDE GROUP " + std::to_string(5000 + first) + " " +
           std::to_string(5000 + first + count - 1) + " 1\nRUN FATIGUE-CHECK " + name + " '" + name +
           "' ELEMENT-FATIGUE-CHECK " + (saved ? "YES" : "NO") + " ALL\n";
}
std::string unsaved_run(int shells) { return run_of("R1", 1, shells, false); }

// The saved runs that cover the elements from..to of the plate, of at most
// kLargestSavedRun shells each, named S<k> from k = first on.
std::string saved_runs(int from, int to, int first, std::vector<std::string>& names) {
    std::string c;
    for (int k = first, at = from; at <= to; ++k, at += kLargestSavedRun) {
        std::string name = "S";
        name += std::to_string(k);
        names.push_back(name);
        c += run_of(names.back(), at, std::min(kLargestSavedRun, to - at + 1), true);
    }
    return c;
}

// The plate of that many shells in its folder (its ".BXN" file made once), transferred
// as a new model with its wave data; false when it could not be made.
bool new_model(const fs::path& dir, int shells, int directions) {
    const bool bxn = fs::exists(dir / "model.BXN") ||
                     bench_support::write_plate_model(dir / "model.BXN", shells, directions, kFrequencies, false);
    if (!bxn) return false;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename() != "model.BXN") fs::remove_all(entry.path());
    return session(dir, std::string(kOpen) + "FILE TRANSFER 1 MODEL LOADS 'None'\n" + wave_data(directions), true,
                   "transfer").ok;
}

double exponent(double a, double b, double n1, double n2) {
    return std::log(std::max(b, 0.01) / std::max(a, 0.01)) / std::log(n2 / n1);
}

void print_heading(const char* title) {
    std::printf("\n%s (load %.2f)\n%-34s %9s %9s %8s %15s %17s %17s %8s\n", title, load_average(), "step", "wall s",
                "cpu s", "peak MB", "syncs (bare)", "pages (bare)", "entries (bare)", "jnl MB");
}
void print_row(const std::string& name, const Figures& f) {
    if (!f.ok) {
        std::printf("%-34s failed\n", name.c_str());
        return;
    }
    std::printf("%-34s %9.3f %9.3f %8.0f %7.0f (%5.0f) %8.0f (%6.0f) %8.0f (%6.0f) %8.1f\n", name.c_str(), f.wall, f.cpu,
                f.peak_mb, f.syncs, f.bare_syncs, f.page_writes, f.bare_page_writes, f.entries, f.bare_entries,
                f.journal_mb);
}
void print_exponent(const std::string& name, const Figures& a, const Figures& b, double n1, double n2) {
    if (!a.ok || !b.ok) return;
    std::printf("%-34s exponent %.2f wall, %.2f processor (%g to %g)\n", name.c_str(), exponent(a.wall, b.wall, n1, n2),
                exponent(a.cpu, b.cpu, n1, n2), n1, n2);
}
void print_stopped(const std::string& name, const Stopped& s) {
    if (!s.ok) {
        std::printf("%-34s failed (not stopped, or not ended with status 1)\n", name.c_str());
        return;
    }
    std::printf("%-34s %9.3f s from the signal to the end (%.1f s of the run before it; peak %.0f MB)\n", name.c_str(),
                s.after_signal, s.before_signal, s.peak_mb);
}

// UnsavedDeletion and the stopped unsaved run at one size.
struct UnsavedFigures {
    Figures none, tenth, all;
    Stopped stopped;
};
UnsavedFigures unsaved_deletion(int n) {
    UnsavedFigures u;
    const fs::path dir = folder(std::to_string(n));
    if (!new_model(dir, n, kFewDirections)) return u;
    if (!session(dir, unsaved_run(n), false, "R1").ok) return u;
    u.none = step(dir, "DELETE RUN ( R1 )\n", "delete-none");
    if (step_wanted("StoppedRun")) u.stopped = stopped_session(dir, run_of("STOP", 1, n, false), 50, "stopped");
    std::vector<std::string> names;
    const int tenth = std::max(n / 10, 1);
    if (!session(dir, unsaved_run(n) + saved_runs(1, tenth, 1, names), false, "tenth").ok) return u;
    u.tenth = step(dir, "DELETE RUN ( R1 )\n", "delete-tenth");
    if (!session(dir, unsaved_run(n) + saved_runs(tenth + 1, n, 2, names), false, "all").ok) return u;
    u.all = step(dir, "DELETE RUN ( R1 )\n", "delete-all");
    fs::remove_all(dir);
    return u;
}

// The saved runs of two sizes on the 12-direction plate of the first model size: their
// runs, their deletions, the stops of saved runs at half-way, and the room reused.
struct SavedFigures {
    Figures run[2], deletion[2];
    Stopped stopped[2];
};
SavedFigures saved_deletion(int n, const std::vector<int>& saved) {
    SavedFigures s;
    const fs::path dir = folder("saved");
    if (!new_model(dir, n, kUsersDirections)) return s;
    if (step_wanted("StoppedRun")) {
        s.stopped[0] = stopped_session(dir, run_of("STOP", 1, saved[1], true), 50, "stopped-part");
        s.stopped[1] = stopped_session(dir, run_of("STOP", 1, n, true), 50, "stopped-all");
    }
    const int first[2] = {1, saved[0] + 1};
    for (int k = 0; k < 2; ++k) {
        const std::string name = "K" + std::to_string(saved[static_cast<std::size_t>(k)]);
        s.run[k] = step(dir, run_of(name, first[k], saved[static_cast<std::size_t>(k)], true), "run-" + name);
    }
    for (int k = 0; k < 2; ++k)
        s.deletion[k] = step(dir, "DELETE RUN ( K" + std::to_string(saved[static_cast<std::size_t>(k)]) + " )\n",
                             "delete-K" + std::to_string(saved[static_cast<std::size_t>(k)]));
    fs::remove_all(dir);
    return s;
}

// RoomReused at the first size.
void room_reused(int n) {
    const fs::path dir = folder("room");
    std::vector<std::string> names;
    const std::string runs = saved_runs(1, n, 1, names);
    Figures first;
    if (!new_model(dir, n, kUsersDirections) || !(first = step(dir, runs, "saved")).ok) {
        std::printf("RoomReused: the model could not be made\n");
        return;
    }
    const auto before = fs::file_size(dir / "bench.MOD");
    std::string deletion = "DELETE RUN (";
    for (const auto& name : names) deletion += " " + name;
    deletion += " )\n";
    print_heading("RoomReused");
    print_row("the saved runs", first);
    print_row("DELETE RUN of all saved runs", step(dir, deletion, "delete-saved"));
    const Figures again = step(dir, runs, "again");
    print_row("the same runs again", again);
    std::ifstream out(dir / "output-again.txt");
    std::stringstream text;
    text << out.rdbuf();
    const std::string screen = text.str();
    std::size_t completed = 0;
    for (const auto& name : names) completed += screen.find("Run " + name + " completed.") != std::string::npos ? 1 : 0;
    std::printf("the same saved runs again: %zu of %zu completed; the model file %.2f GB before the deletion, %.2f GB "
                "after the runs (load %.2f)\n",
                completed, names.size(), static_cast<double>(before) / 1e9,
                static_cast<double>(fs::file_size(dir / "bench.MOD")) / 1e9, load_average());
    fs::remove_all(dir);
}

// HotspotCreation: the creations of two counts on the two-level plate of that size.
void hotspot_creation(int n) {
    const std::vector<int> counts = pair_from_environment("TARVIK_BENCH_DELETION_HOTSPOTS", {3000, 9000});
    const fs::path dir = folder("hotspots");
    const bool bxn = fs::exists(dir / "model.BXN") ||
                     bench_support::write_plate_model(dir / "model.BXN", n, kUsersDirections, 5, true);
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename() != "model.BXN") fs::remove_all(entry.path());
    if (!bxn || !session(dir, std::string(kOpen) + "FILE TRANSFER 1 MODEL LOADS 'None'\n", true, "transfer").ok) {
        std::printf("HotspotCreation: the model could not be made\n");
        return;
    }
    for (const char* ext : {".MOD", ".JNL"}) fs::copy_file(dir / (std::string("bench") + ext), dir / (std::string("kept") + ext));
    print_heading("Hot spots created one by one");
    Figures f[2];
    for (int k = 0; k < 2; ++k) {
        for (const char* ext : {".MOD", ".JNL"})
            fs::copy_file(dir / (std::string("kept") + ext), dir / (std::string("bench") + ext),
                          fs::copy_options::overwrite_existing);
        f[k] = step(dir, bench_support::hotspot_creations(n, counts[static_cast<std::size_t>(k)]),
                    "hotspots-" + std::to_string(counts[static_cast<std::size_t>(k)]));
        print_row("created " + std::to_string(counts[static_cast<std::size_t>(k)]), f[k]);
    }
    print_exponent("created", f[0], f[1], counts[0], counts[1]);
    std::printf("(load %.2f)\n", load_average());
    fs::remove_all(dir);
}

void BM_RunDeletion(benchmark::State& state) {
    const auto n = sizes();
    const auto saved = saved_sizes();
    for (auto _ : state) {
        if (step_wanted("UnsavedDeletion") || step_wanted("StoppedRun")) {
            UnsavedFigures u[2];
            for (int k = 0; k < 2; ++k) u[k] = unsaved_deletion(n[static_cast<std::size_t>(k)]);
            print_heading("DELETE RUN of an unsaved run of every shell, beside saved runs (2 directions)");
            for (int k = 0; k < 2; ++k) {
                const std::string at = " at " + std::to_string(n[static_cast<std::size_t>(k)]);
                print_row("beside none" + at, u[k].none);
                print_row("beside a tenth" + at, u[k].tenth);
                print_row("beside all" + at, u[k].all);
            }
            print_exponent("beside none", u[0].none, u[1].none, n[0], n[1]);
            print_exponent("beside a tenth", u[0].tenth, u[1].tenth, n[0], n[1]);
            print_exponent("beside all", u[0].all, u[1].all, n[0], n[1]);
            if (step_wanted("StoppedRun"))
                for (int k = 0; k < 2; ++k)
                    print_stopped("unsaved run stopped at " + std::to_string(n[static_cast<std::size_t>(k)]),
                                  u[k].stopped);
            std::printf("(load %.2f)\n", load_average());
        }
        if (step_wanted("SavedDeletion") || step_wanted("StoppedRun")) {
            const SavedFigures s = saved_deletion(n[0], saved);
            print_heading("Saved runs and their DELETE RUN (12 directions)");
            for (int k = 0; k < 2; ++k) {
                const std::string at = " of " + std::to_string(saved[static_cast<std::size_t>(k)]);
                print_row("RUN saving" + at, s.run[k]);
                print_row("DELETE RUN" + at, s.deletion[k]);
                if (s.run[k].ok && s.deletion[k].ok && s.run[k].wall > 0.0)
                    std::printf("%-34s %9.2f wall, %.2f processor\n", ("deletion / run" + at).c_str(),
                                s.deletion[k].wall / s.run[k].wall, s.deletion[k].cpu / std::max(s.run[k].cpu, 1e-9));
            }
            print_exponent("RUN saving", s.run[0], s.run[1], saved[0], saved[1]);
            print_exponent("DELETE RUN", s.deletion[0], s.deletion[1], saved[0], saved[1]);
            if (step_wanted("StoppedRun")) {
                print_stopped("saved run of " + std::to_string(saved[1]) + " stopped", s.stopped[0]);
                print_stopped("saved run of " + std::to_string(n[0]) + " stopped", s.stopped[1]);
            }
            std::printf("(load %.2f)\n", load_average());
        }
        if (step_wanted("RoomReused")) room_reused(n[0]);
        if (step_wanted("HotspotCreation")) hotspot_creation(n[0]);
    }
    std::fflush(stdout);
}
BENCHMARK(BM_RunDeletion)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
