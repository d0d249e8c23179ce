// bench/wamit_bench.cpp
//
// FILE READ of a generated WAMIT set into a fresh model: 100 periods x 36 headings,
// one body of 6 modes (".3", ".4", ".8", ".9"), an added-mass and damping file of
// 36 coefficient pairs per period (".1"), and 500 field points (".fpt", ".6", ".7x",
// ".7y", ".7z": 1.8 million lines each). The read is the program itself in a child
// process (line mode with the shipped menu file on a command file that reads the set
// and exits), so that its peak memory is its own.
//
// Counters: lines read per second for each file kind (the first-order file twice:
// for the result references and for the excitation forces), records the WAMIT
// readers wrote per second, and the command's time with its split between the WAMIT
// transfer (the files into the scratch result file) and FILE READ's transfer of that
// file into the data set; the whole program's time and peak memory. The files are
// generated on first use into a folder of the temporary directory (about 900 MB) and
// left there for later runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "program_child.hpp"
#include "hydro/transfer_driver.hpp"
#include "hydro/wamit_generator.hpp"
#include "response/transfer/hydro_records.hpp"

namespace {

constexpr int kPeriods = 100, kHeadings = 36, kPoints = 500;
constexpr std::size_t kSteps = static_cast<std::size_t>(hydro::TransferStep::kCount);

// The step's name and the file whose lines it reads (velocities: the three files).
struct Step {
    const char* name;
    std::vector<const char*> files;
};
const std::array<Step, kSteps> kStepFiles = {{{"references", {".3"}},
                                              {"forces", {".3"}},
                                              {"matrices", {".1"}},
                                              {"motions", {".4"}},
                                              {"panels", {}},
                                              {"points", {".fpt"}},
                                              {"pressures", {".6"}},
                                              {"velocities", {".7x", ".7y", ".7z"}},
                                              {"horizontal_drift", {".8"}},
                                              {"drift", {".9"}}}};

std::filesystem::path folder() {
    auto p = std::filesystem::temp_directory_path() / "tarvik_wamit_bench";
    std::filesystem::create_directories(p);
    return p;
}

std::int64_t lines_of(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n');
}

// The set, written on first use, and the lines of each step's files.
bool files_ready(std::array<std::int64_t, kSteps>& lines) {
    const auto base = folder() / "bench";
    if (!std::filesystem::exists(folder() / "bench.7z")) {
        hydro::WamitOptions o;
        o.periods.clear();
        for (int p = 1; p <= kPeriods; ++p) o.periods.push_back(2.0 + 0.2 * p);
        o.headings.clear();
        for (int h = 0; h < kHeadings; ++h) o.headings.push_back(10.0 * h);
        o.limits = false;
        o.field_points = kPoints;
        const std::string problem = hydro::write_wamit_files(o, base.string());
        if (!problem.empty()) {
            std::fprintf(stderr, "wamit_bench: %s\n", problem.c_str());
            return false;
        }
    }
    for (std::size_t s = 0; s < kSteps; ++s) {
        lines[s] = 0;
        for (const char* e : kStepFiles[s].files) lines[s] += lines_of(base.string() + e);
    }
    std::filesystem::copy_file(TARVIK_MENU_FILE, folder() / "tarvik.mnu",
                               std::filesystem::copy_options::overwrite_existing);
    return true;
}

struct ReadFigures {
    bool ok = false;
    double program_s = 0.0, peak_mb = 0.0;
    response::TransferFigures transfer;
    hydro::TransferFigures wamit;
};

// Reads the set in a child process running the program.
ReadFigures read_in_program() {
    ReadFigures f;
    const auto dir = folder();
    for (const char* ext : {".MOD", ".JNL", ".MLG"}) std::filesystem::remove(dir / (std::string("BENCH") + ext));
    std::ofstream(dir / "input.txt") << "RESPONSE FILE READ './' 'bench' WAMIT\nFILE EXIT\n";
    const auto figures_file = dir / "figures.txt";
    std::filesystem::remove(figures_file);
    const bench_support::ChildRun run = bench_support::run_program_child(
        dir, {"tarvik", "-L", "/NAME=BENCH", "/STATUS=NEW", "/MENUFILE=tarvik.mnu"}, [] {
            const response::TransferFigures& t = response::transfer_figures();
            const hydro::TransferFigures& w = hydro::transfer_figures();
            if (std::FILE* o = std::fopen("figures.txt", "w")) {
                std::fprintf(o, "%.9g %.9g %.9g %lld", t.open_s, t.read_s, t.total_s,
                             static_cast<long long>(w.records));
                for (const double s : w.seconds) std::fprintf(o, " %.9g", s);
                std::fprintf(o, "\n");
                std::fclose(o);
            }
        });
    f.program_s = run.seconds;
    f.peak_mb = run.peak_mb;
    f.ok = run.ok;
    if (std::FILE* i = std::fopen(figures_file.c_str(), "r")) {
        long long records = 0;
        f.ok = f.ok && std::fscanf(i, "%lf %lf %lf %lld", &f.transfer.open_s, &f.transfer.read_s,
                                   &f.transfer.total_s, &records) == 4;
        f.wamit.records = records;
        for (double& s : f.wamit.seconds) f.ok = f.ok && std::fscanf(i, "%lf", &s) == 1;
        std::fclose(i);
    } else {
        f.ok = false;
    }
    return f;
}

void WamitFileRead(benchmark::State& state) {
    std::array<std::int64_t, kSteps> lines{};
    if (!files_ready(lines)) {
        state.SkipWithError("the WAMIT set could not be generated");
        return;
    }
    ReadFigures f;
    for (auto _ : state) {
        f = read_in_program();
        if (!f.ok || f.wamit.records == 0) {
            state.SkipWithError("the program failed; see output.txt in the benchmark folder");
            return;
        }
        state.SetIterationTime(f.program_s);
    }
    for (std::size_t s = 0; s < kSteps; ++s) {
        if (lines[s] == 0) continue;
        const double seconds = f.wamit.seconds[s];
        state.counters[std::string(kStepFiles[s].name) + "_lines_per_s"] =
            seconds > 0 ? static_cast<double>(lines[s]) / seconds : 0.0;
        state.counters[std::string(kStepFiles[s].name) + "_s"] = seconds;
    }
    const double wamit_s = f.transfer.open_s;
    state.counters["records"] = static_cast<double>(f.wamit.records);
    state.counters["records_per_s"] = wamit_s > 0 ? static_cast<double>(f.wamit.records) / wamit_s : 0.0;
    state.counters["command_s"] = f.transfer.total_s;
    state.counters["wamit_s"] = wamit_s;
    state.counters["file_read_s"] = f.transfer.total_s - wamit_s;
    state.counters["program_s"] = f.program_s;
    state.counters["peak_MB"] = f.peak_mb;
}
BENCHMARK(WamitFileRead)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
