// bench/model_scale_bench.cpp
//
// How the per-element steps of the program grow with the model: each step is run by
// the program itself (a child process, line mode on a command file) on generated
// plates of four-node shells with 12 wave directions of 30 frequencies, at two sizes
// (10^4 and 3 x 10^4 shells by default), and its growth exponent between them,
// log(t2 / t1) / log(n2 / n1), is printed beside its times (1.0: linear in the model),
// for its wall time and for its processor time (user and system, of the program's
// process: the figure that the machine's other work disturbs the least).
//
// Each size is made once: the ".BXN" file from the generator (seed 1), then a session
// that transfers it, assigns "ZRV-NA" on every direction, runs every element (run R1,
// its usage factors kept, not its detailed results) and saves the run R2 of its first
// tenth of elements, with long-term statistics, for the steps that read saved results
// (the VTF and long-term writers, the dump) and for the deletions. With
// TARVIK_BENCH_SCALE_SAVED=all the rest of the model is saved too, by runs S1, S2, ...
// of at most 10,000 shells each (a saved run holds some 13,000 at these sea states;
// 3 x 10^4 shells saved take some 17 GB), so that DELETE RUN of the unsaved R1 meets
// saved results of every shell.
// A step is timed as the session that opens the model again (/STATUS=Old, which opens
// its results file again), sets the print file and gives the step's commands, less the
// same session without them; FILE TRANSFER as a new model's session with the transfer less
// one without it. Each session is the least of three (TARVIK_BENCH_SCALE_REPEATS);
// DELETE RUN starts each time from a copy of the model.
//
// The hot-spot results print and the set step of FILE TRANSFER are timed on a second
// plate of each size, the two-level model with the natural coordinates of its stress-point
// levels that a hot-spot check takes, in 12 directions of 5 frequencies: a hundredth as many
// hot spots as shells are checked (run H1, kept) and printed; the set step is the transfer of
// that plate with its named sets (modelgen --sets: set 1 holds every shell of the plate, 200
// a record) less the transfer of the same plate without them.
//
// TARVIK_BENCH_SCALE_SIZES sets the two sizes ("10000,29929" by default; each is made
// a square plate); TARVIK_THREADS the threads of the run (6 by default);
// TARVIK_BENCH_SCALE_STEPS the steps measured, by name, comma-separated ("ElementResultsPrint,
// SelectedElementsPrint", say, or HotspotResultsPrint and TransferSetStep of the hot-spot
// plate; all of them by default).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "bench/program_child.hpp"
#include "bench/session_commands.hpp"

namespace {

constexpr int kDirections = 12, kFrequencies = 30;

std::vector<int> sizes() {
    std::vector<int> n = {10000, 29929};
    if (const char* e = std::getenv("TARVIK_BENCH_SCALE_SIZES")) {
        int a = 0, b = 0;
        if (std::sscanf(e, "%d,%d", &a, &b) == 2 && a > 0 && b > a) n = {a, b};
    }
    return n;
}

std::filesystem::path folder(int shells) {
    auto p = std::filesystem::temp_directory_path() / ("tarvik_model_scale_" + std::to_string(shells));
    std::filesystem::create_directories(p);
    return p;
}

const char* kOpen = "FILE OPEN BXN-DIRECT-ACCESS './' 'model'\n";

// ASSIGN WAVE-DIRECTION-PROBABILITY and ASSIGN WAVE-STATISTICS "ZRV-NA" for each of the
// model's directions 0, 30, ... 330 degrees, all equally probable.
std::string wave_data() {
    std::string c;
    for (int d = 0; d < kDirections; ++d) {
        char line[160];
        std::snprintf(line, sizeof line, "ASSIGN WAVE-DIRECTION-PROBABILITY %.1f %.6f\nASSIGN WAVE-STATISTICS %.1f ZRV-NA\n",
                      360.0 * d / kDirections, 1.0 / kDirections, 360.0 * d / kDirections);
        c += line;
    }
    return c;
}

constexpr double kFailed = std::numeric_limits<double>::quiet_NaN();

// One session of the program in the folder on the commands; its wall seconds, or
// kFailed when it did not end with status 0 (its screen output is kept as
// output-<log>.txt).
struct Times {
    double wall = 0.0, cpu = 0.0;
};

Times session(const std::filesystem::path& dir, const std::string& commands, bool fresh, const std::string& log = "") {
    std::ofstream(dir / "input.txt", std::ios::trunc) << commands << "FILE EXIT\n";
    const int threads = bench_support::count_from_environment("TARVIK_THREADS", 6);
    const auto r = bench_support::run_program_child(
        dir, {"tarvik", "-L", "/PREFIX=" + dir.string() + "/", "/NAME=bench", fresh ? "/STATUS=New" : "/STATUS=Old"}, {},
        [threads] { ::setenv("TARVIK_THREADS", std::to_string(threads).c_str(), 1); });
    if (!log.empty()) std::filesystem::copy_file(dir / "output.txt", dir / ("output-" + log + ".txt"),
                                                 std::filesystem::copy_options::overwrite_existing);
    return r.ok ? Times{r.seconds, r.cpu_seconds} : Times{kFailed, kFailed};
}

constexpr int kHotFrequencies = 5;

std::filesystem::path hot_folder(int shells) {
    auto p = std::filesystem::temp_directory_path() / ("tarvik_model_scale_hot_" + std::to_string(shells));
    std::filesystem::create_directories(p);
    return p;
}

// The elements of the saved run R2: a tenth of the model.
int saved_elements(int shells) { return std::max(shells / 10, 1); }

// Whether the rest of the model is saved too (TARVIK_BENCH_SCALE_SAVED=all).
bool all_saved() {
    const char* e = std::getenv("TARVIK_BENCH_SCALE_SAVED");
    return e != nullptr && std::string(e) == "all";
}

// The saved runs S1, S2, ... of the elements after R2's, of at most 10,000 each.
std::string saved_rest(int shells) {
    std::string c;
    for (int k = 1, at = saved_elements(shells) + 1; at <= shells; ++k, at += 10000) {
        const int last = std::min(shells, at + 9999);
        c += "SELECT ELEMENTS EXCLUDE ALL\nSELECT ELEMENTS INCLUDE GROUP " + std::to_string(5000 + at) + " " +
             std::to_string(5000 + last) + " 1\nRUN FATIGUE-CHECK S" + std::to_string(k) +
             " 'saved' ELEMENT-FATIGUE-CHECK YES ALL\n";
    }
    return c;
}

// Whether the step is measured (TARVIK_BENCH_SCALE_STEPS).
bool step_wanted(const std::string& name) {
    const char* e = std::getenv("TARVIK_BENCH_SCALE_STEPS");
    if (e == nullptr || *e == '\0') return true;
    std::string list(1, ',');
    list.append(e).append(1, ',');
    std::string item(1, ',');
    item.append(name).append(1, ',');
    return list.find(item) != std::string::npos;
}

// The model of that many shells with its saved run; false when it could not be made.
bool model_ready(int shells) {
    static std::map<int, bool> ready;
    if (auto it = ready.find(shells); it != ready.end()) return it->second;
    const auto dir = folder(shells);
    bool ok = std::filesystem::exists(dir / "model.BXN") ||
              bench_support::write_plate_model(dir / "model.BXN", shells, kDirections, kFrequencies, false);
    if (ok) {
        // Whatever an earlier round left (model, journal, prints, exports) goes first.
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().filename() != "model.BXN") std::filesystem::remove_all(entry.path());
        ok = session(dir,
                     std::string(kOpen) + "FILE TRANSFER 1 MODEL LOADS 'None'\n" +
                         wave_data() +
                         "SELECT ELEMENTS INCLUDE ALL\nRUN FATIGUE-CHECK R1 'bench' ELEMENT-FATIGUE-CHECK NO ALL\n"
                         "SELECT ELEMENTS EXCLUDE ALL\nSELECT ELEMENTS INCLUDE GROUP 5001 " +
                         std::to_string(5000 + saved_elements(shells)) + " 1\n"
                         "DEFINE LONG-TERM-PROBABILITY ON 10 ( ONLY 2 4 6 ) WEIBULL-FIT\n"
                         "DEFINE LONG-TERM-STRESS ON ( ONLY Sp1 ) SCF-NO LOCAL STATIC-NO\n"
                         "RUN FATIGUE-CHECK R2 'dump' ELEMENT-FATIGUE-CHECK YES ALL\n" +
                         (all_saved() ? saved_rest(shells) : std::string()),
                     true, "setup").wall >= 0.0;
    }
    return ready[shells] = ok;
}

// The hot-spot plate of that many shells with its run H1 of a hundredth as many hot
// spots as shells; false when it could not be made.
bool hot_model_ready(int shells) {
    static std::map<int, bool> ready;
    if (auto it = ready.find(shells); it != ready.end()) return it->second;
    const auto dir = hot_folder(shells);
    const auto plate = [&](const char* name, bool sets) {
        return std::filesystem::exists(dir / name) ||
               bench_support::write_plate_model(dir / name, shells, kDirections, kHotFrequencies, true, sets);
    };
    bool ok = plate("model.BXN", true) && plate("nosets.BXN", false);
    if (ok) {
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.path().extension() != ".BXN") std::filesystem::remove_all(entry.path());
        ok = session(dir,
                     std::string(kOpen) + "FILE TRANSFER 1 MODEL LOADS 'None'\n" +
                         bench_support::hotspot_creations(shells, std::max(shells / 100, 1)) + wave_data() +
                         "RUN FATIGUE-CHECK H1 'bench' HOTSPOT-FATIGUE-CHECK NO ALL\n",
                     true, "setup").wall >= 0.0;
    }
    return ready[shells] = ok;
}

struct Step {
    const char* name;
    const char* commands;   // after the results file is open and the print file set
    bool changes = false;   // the step changes the model: each session starts from a copy
};

// The steps, each on the model as the setup left it.
const Step kSteps[] = {
    {"ElementResultsPrint", "PRINT FATIGUE-CHECK-RESULTS R1 ELEMENT WORST-USAGE-FACTOR FULL ABOVE 0 : : :\n"},
    {"SelectedElementsPrint", "PRINT FATIGUE-CHECK-RESULTS R1 ELEMENT SELECTED-ELEMENTS FULL ABOVE 0 : : :\n"},
    {"PrintRun", "PRINT RUN\n"},
    {"RunOverviewAll", "PRINT RUN-OVERVIEW ALL\n"},
    {"VtfElementResults", "PRINT FATIGUE-RESULTS-VTF-FILE ( R2 ) 'RES' NEW ELEMENT-RESULTS MAX-USAGE-FACTOR\n"},
    {"VtfPointResults",
     "PRINT FATIGUE-RESULTS-VTF-FILE ( R2 ) 'PTS' NEW ELEMENT-FATIGUE-POINT-RESULTS ACCUMULATED-DAMAGE USAGE-FACTOR\n"},
    {"ResultsDump", "DEFINE FATIGUE-RESULTS-DUMP 'DMP' NEW ON ON ON ON ON ON 1 ON 1\nPRINT FATIGUE-RESULTS-DUMP R2 ELEMENT 5005\n"},
    {"UsageFactorDisplay", "DISPLAY FATIGUE-CHECK-RESULTS R1 MAX-USAGE-FACTOR ABOVE 0 : : :\n"},
    {"LongTermFile", "PRINT LONG-TERM-RESPONSE 'LTR' NEW ( R2 ) ELEMENT ELEMENT-RESULTS PROBABILITY-LEVELS ( ALL ) "
                     "( ONLY Sp1 ) ( ONLY 'Max Stress' )\n"},
    {"DeleteRun", "DELETE RUN ( R1 )\n", true},
    {"DeleteSavedRun", "DELETE RUN ( R2 )\n", true},
};

// Seconds of the steps (and of FILE TRANSFER) at each size, wall and processor: the
// step's session less the bare one; NaN when a session failed.
std::map<std::string, std::map<int, Times>>& figures() {
    static std::map<std::string, std::map<int, Times>> f;
    return f;
}

Times operator-(const Times& a, const Times& b) { return {a.wall - b.wall, a.cpu - b.cpu}; }

// A session the least of a few (TARVIK_BENCH_SCALE_REPEATS), wall and processor time
// apart (the machine's other work makes single ones scatter by more than a step
// takes); a failed one fails the figure.
Times least(const std::function<Times()>& one) {
    const int repeats = bench_support::count_from_environment("TARVIK_BENCH_SCALE_REPEATS", 3);
    Times t{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    for (int k = 0; k < repeats; ++k) {
        const Times s = one();
        if (std::isnan(s.wall)) return Times{kFailed, kFailed};
        t = {std::min(t.wall, s.wall), std::min(t.cpu, s.cpu)};
    }
    return t;
}

// Whether a step of the hot-spot plate is measured.
bool hot_steps_wanted() { return step_wanted("HotspotResultsPrint") || step_wanted("TransferSetStep"); }

// The steps on the hot-spot plate: its results print, and the set step of its transfer.
void measure_hot(int shells) {
    auto& f = figures();
    const auto dir = hot_folder(shells);
    if (step_wanted("HotspotResultsPrint")) {
        const std::string prefix = "SET PRINT FILE 60 24 './' 'print' LANDSCAPE\n";
        const Times bare = least([&] { return session(dir, prefix, false); });
        f["HotspotResultsPrint"][shells] =
            least([&] {
                return session(dir,
                               prefix + "PRINT FATIGUE-CHECK-RESULTS H1 HOTSPOT WORST-USAGE-FACTOR "
                                        "HOTSPOTS-AND-INTERPOLATION-POINTS FULL ABOVE 0 : : :\n",
                               false, "HotspotResultsPrint");
            }) - bare;
    }
    if (step_wanted("TransferSetStep")) {
        // Each plate transferred as a new model of its own folder.
        const auto transfer = [&](const char* bxn) {
            const auto tdir = dir / (std::string("transfer-") + bxn);
            std::filesystem::create_directories(tdir);
            std::filesystem::remove(tdir / "model.BXN");
            std::filesystem::create_symlink(dir / (std::string(bxn) + ".BXN"), tdir / "model.BXN");
            return least([&] {
                std::filesystem::remove(tdir / "bench.MOD");
                return session(tdir, std::string(kOpen) + "FILE TRANSFER 1 MODEL LOADS 'None'\n", true);
            });
        };
        f["TransferSetStep"][shells] = transfer("model") - transfer("nosets");
    }
}

void measure(int shells) {
    auto& f = figures();
    if (f["Measured"].count(shells)) return;
    f["Measured"][shells] = {};
    const auto dir = folder(shells);
    // An old model opens its results file again by itself.
    const std::string prefix = "SET PRINT FILE 60 24 './' 'print' LANDSCAPE\n";
    // FILE TRANSFER on a model of its own, beside the saved one.
    const auto tdir = dir / "transfer";
    std::filesystem::create_directories(tdir);
    std::filesystem::remove(tdir / "model.BXN");
    std::filesystem::create_symlink(dir / "model.BXN", tdir / "model.BXN");
    const auto fresh = [&](const std::string& commands) {
        return least([&] {
            std::filesystem::remove(tdir / "bench.MOD");
            return session(tdir, commands, true);
        });
    };
    if (step_wanted("FileTransfer"))
        f["FileTransfer"][shells] = fresh(std::string(kOpen) + "FILE TRANSFER 1 MODEL LOADS 'None'\n") - fresh(kOpen);
    const Times bare = least([&] { return session(dir, prefix, false); });
    const auto copy = [&](const char* from, const char* to) {
        for (const char* ext : {".MOD", ".JNL"})
            std::filesystem::copy_file(dir / (std::string(from) + ext), dir / (std::string(to) + ext),
                                       std::filesystem::copy_options::overwrite_existing);
    };
    copy("bench", "kept");
    for (const Step& s : kSteps) {
        if (!step_wanted(s.name)) continue;
        f[s.name][shells] = least([&] {
                                if (s.changes) copy("kept", "bench");
                                return session(dir, prefix + s.commands, false, s.name);
                            }) - bare;
    }
    copy("kept", "bench");
    if (hot_steps_wanted()) measure_hot(shells);
}

void BM_ModelScale(benchmark::State& state) {
    const auto n = sizes();
    for (auto _ : state) {
        for (const int shells : n) {
            if (!model_ready(shells) || (hot_steps_wanted() && !hot_model_ready(shells))) {
                state.SkipWithError("the model could not be made or run");
                return;
            }
            measure(shells);
        }
    }
    const double growth = std::log(static_cast<double>(n[1]) / n[0]);
    // Below a hundredth of a second the difference of two sessions is noise.
    const auto exponent = [growth](double a, double b) {
        return std::log(std::max(b, 0.01) / std::max(a, 0.01)) / growth;
    };
    const std::string a = std::to_string(n[0]), b = std::to_string(n[1]);
    std::printf("\n%-22s %10s %10s %8s %10s %10s %8s\n", "step", (a + " s").c_str(), (b + " s").c_str(), "exponent",
                (a + " cpu").c_str(), (b + " cpu").c_str(), "exponent");
    for (const auto& [name, t] : figures()) {
        if (name == "Measured") continue;
        const Times x = t.at(n[0]), y = t.at(n[1]);
        if (std::isnan(x.wall) || std::isnan(y.wall)) {
            std::printf("%-22s failed\n", name.c_str());
            state.counters[name + "_exponent"] = -1.0;
            continue;
        }
        const double e = exponent(x.wall, y.wall), c = exponent(x.cpu, y.cpu);
        std::printf("%-22s %10.3f %10.3f %8.2f %10.3f %10.3f %8.2f\n", name.c_str(), x.wall, y.wall, e, x.cpu, y.cpu, c);
        state.counters[name + "_exponent"] = e;
        state.counters[name + "_cpu_exponent"] = c;
        state.counters[name + "_s"] = y.wall;
    }
    std::fflush(stdout);
}
BENCHMARK(BM_ModelScale)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
